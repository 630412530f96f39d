// Sound output: the device choice and open, the optional measurement of the
// rate the card really plays at, and the host audio stream: one looping voice
// per channel into which each frame's samples are copied.  When the game is
// throttled, copying a frame waits for the card's play position to leave the
// region about to be written, so that the audio clock paces the emulation.
//
// The stream start, update and stop, the library start and the device open
// and close are reached through host_audio_ops (msdos/host.h).
#pragma once

#include <cstdint>
#include <cstdio>

// From the frame update: lets the library update and flushes the frame given
// to the stream; 1 when it did (sound on, a buffer pending), else 0.
int osd_audio_frame();

// Master volume as attenuation in dB, -32 to 0.
void osd_volume_set(int attenuation);
int osd_volume_get();
// Mutes (0) or restores the master volume.
void osd_sound_enable(int enable);

// Test hook: the device prompt reads from this stream (null: the keyboard).
void sound_set_prompt_input(std::FILE* input);
