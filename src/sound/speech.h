// Speech by samples: a phoneme speech chip imitated by playing one recorded
// sample per phoneme (sample set "votrax") on a mixer channel.  Bits 0-5 of
// a write pick the phoneme, bits 6-7 its intonation, which raises pitch and
// volume.
#pragma once

constexpr int SPEECH_PHONEMES = 64;
constexpr int SPEECH_STOP = 63;
constexpr int SPEECH_BASE_FREQUENCY = 8000;  // Hz
constexpr int SPEECH_BASE_VOLUME = 230;

// The phoneme names by code, ended by a null; also the set's file names.
extern const char* const speech_phoneme_names[SPEECH_PHONEMES + 1];

// Loads the set and keeps the mixer channel.
void speech_start(int channel);
void speech_stop();
void speech_write(int data);
// 1 while the last phoneme still sounds.
int speech_busy();
