// Test ground for the video system's own memory blocks (bitmaps have
// osd_bitmap_fail_countdown): when set to n > 0, the n-th block from now is
// refused.
#pragma once

extern int video_memory_fail_countdown;

// True when the block about to be allocated is to be refused.
inline bool video_memory_fails() { return video_memory_fail_countdown > 0 && --video_memory_fail_countdown == 0; }
