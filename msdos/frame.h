// The host's per-frame step: frame skipping, pacing, the frame-rate text,
// the palette upload, the blit and the input poll.
#pragma once

// 1 while the game is held to its frame rate.
extern int throttle;
