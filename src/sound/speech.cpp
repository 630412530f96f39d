// Speech by samples.
#include "sound/speech.h"

#include "common.h"
#include "osdepend.h"
#include "sound/mixer.h"

// A code indexes both this list and the sample set loaded from it, so reordering names changes
// which recording a code plays. Six bits reach entries 0 to 63, never the closing null.
const char* const speech_phoneme_names[SPEECH_PHONEMES + 1] = {
    "EH3", "EH2", "EH1", "PA0", "DT",  "A1",  "A2",  "ZH",  "AH2", "I3",  "I2",  "I1",  "M",  "N",   "B",   "V",
    "CH",  "SH",  "Z",   "AW1", "NG",  "AH1", "OO1", "OO",  "L",   "K",   "J",   "H",   "G",  "F",   "D",   "S",
    "A",   "AY",  "Y1",  "UH3", "AH",  "P",   "O",   "I",   "U",   "Y",   "T",   "R",   "E",  "W",   "AE",  "AE1",
    "AW2", "UH2", "UH1", "UH",  "O2",  "O1",  "IU",  "U1",  "THV", "TH",  "ER",  "EH",  "E1", "AW",  "PA1", "STOP",
    nullptr,
};

namespace {

GameSampleSet* samples;
int speech_channel;

}  // namespace

void speech_start(int channel) {
  speech_channel = channel;
  samples = sample_set_load(speech_phoneme_names, "votrax");
}

void speech_stop() {
  sample_set_free(samples);
  // With the pointer cleared, a later speech_write logs its phoneme but plays nothing.
  samples = nullptr;
}

void speech_write(int data) {
  const int phoneme = data & 63;
  const int intonation = data >> 6;
  errorlog_printf("Speech : %s at intonation %d\n", speech_phoneme_names[phoneme], intonation);
  // Handled ahead of the sample checks, so stopping works even when no set was loaded.
  if (phoneme == SPEECH_STOP) {
    sndmix_stop_sample(speech_channel);
    return;
  }
  if (samples == nullptr || phoneme >= samples->total) return;
  const GameSample* s = samples->sample[static_cast<size_t>(phoneme)].get();
  // A phoneme without a recording leaves the previous one sounding.
  if (s == nullptr) return;
  // Intonations 0 to 3 add 0, 3, 6 and 9 to the volume after integer division; intonation 3 also
  // raises the frequency to 8768 Hz.
  sndmix_set_volume(speech_channel, SPEECH_BASE_VOLUME + intonation * 800 / 255);
  const int frequency = SPEECH_BASE_FREQUENCY + intonation * 256;
  if (s->resolution == 16)
    sndmix_play_sample_16(speech_channel, reinterpret_cast<const int16_t*>(s->data.data()), s->length, frequency, 0);
  else
    sndmix_play_sample(speech_channel, reinterpret_cast<const int8_t*>(s->data.data()), s->length, frequency, 0);
}

int speech_busy() { return sndmix_is_sample_playing(speech_channel); }
