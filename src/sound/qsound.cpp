/*
 * Turns register writes into the state of sixteen voices, then mixes their ROM bytes into a left
 * and a right buffer when the stream layer asks. The two data writes fill one shared word that the
 * register write applies, so both bytes must be latched before the register number is written.
 * qsound_start has to come first: it computes the pitch ratio and the pan table that
 * qsound_set_register reads, and hands qsound_update to the streams as their callback.
 */
#include "sound/qsound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "machine.h"
#include "region.h"
#include "state.h"
#include "sound/sndintrf.h"
#include "sound/streams.h"

QSoundVoice qsound_voices[QSOUND_VOICES];
int32_t qsound_data_word;
int32_t pan_factor_table[QSOUND_PAN_STEPS];
float frequency_ratio;

namespace {

struct Chip {
  const QSoundConfig* config = nullptr;
  const uint8_t* rom = nullptr;
  uint32_t rom_size = 0;
  int stream = -1;
};
Chip chip;

// Bytes outside the sample ROM read as 0.
int8_t fetch(int32_t bank, int32_t address) {
  // The sum is 64-bit and signed, so a negative position can't pass the test against the unsigned
  // ROM size as a large one.
  const int64_t at = int64_t{bank} + address;
  if (chip.rom == nullptr || at < 0 || at >= chip.rom_size) return 0;
  return static_cast<int8_t>(chip.rom[at]);
}

// The voice fields a state holds, one instance per voice.  Sub-registers 3
// and 9 and the pan register as written are read by nothing (the pan lives
// on in the two factors), so they are left out.
struct VoiceField {
  const char* name;
  int32_t QSoundVoice::*field;
};
constexpr VoiceField kVoiceFields[] = {
    {"bank", &QSoundVoice::bank},         {"address", &QSoundVoice::address},
    {"step", &QSoundVoice::step},         {"loop_length", &QSoundVoice::loop_length},
    {"end_address", &QSoundVoice::end_address}, {"volume", &QSoundVoice::volume},
    {"playing", &QSoundVoice::playing},   {"left_factor", &QSoundVoice::left_factor},
    {"right_factor", &QSoundVoice::right_factor}, {"sample", &QSoundVoice::sample},
    {"fraction", &QSoundVoice::fraction},
};
// Eleven fields listed and three left out make up the fourteen of a voice; a field added to
// QSoundVoice alone stops the build here.
static_assert(sizeof(kVoiceFields) / sizeof(kVoiceFields[0]) + 3 == sizeof(QSoundVoice) / sizeof(int32_t));

// A loaded voice keeps to the ranges the registers can give it.
void after_state_load() {
  for (QSoundVoice& v : qsound_voices) {
    v.bank &= 0x7f << 16;
    for (int32_t* f : {&v.address, &v.loop_length, &v.end_address, &v.volume})
      *f &= 0xffff;
    v.left_factor = std::clamp(v.left_factor, 0, 256);
    v.right_factor = std::clamp(v.right_factor, 0, 256);
    v.sample = static_cast<int8_t>(v.sample);
  }
}

void register_state() {
  // The load hook doubles as the mark that the voices are registered too, so a second start adds
  // nothing twice. The voices are static, so their addresses stay valid across restarts.
  if (state_save_postload_registered(after_state_load)) return;
  for (int n = 0; n < QSOUND_VOICES; n++)
    for (const VoiceField& f : kVoiceFields) state_save_add_s32("qsound", n, f.name, &(qsound_voices[n].*f.field), 1);
  state_save_add_s32("qsound", 0, "data", &qsound_data_word, 1);
  state_save_postload_add(after_state_load);
}

}  // namespace

int qsound_start(const SoundEntry* entry) {
  // With sound off the start succeeds without a stream, and the zero rate never becomes the
  // divisor below.
  if (Machine->sample_rate == 0) return 0;
  const auto* cfg = static_cast<const QSoundConfig*>(entry->config);
  chip.config = cfg;
  chip.rom = mem_region_base(cfg->region);
  chip.rom_size = chip.rom != nullptr ? mem_region_size(cfg->region) : 0;
  std::memset(qsound_voices, 0, sizeof qsound_voices);
  // Scales a pitch register so that 4096 moves one byte per 166 clocks. At 4000000 Hz and 48000
  // output samples a second the ratio is about 8.032, and 4096 gives a step of 32899, about half a
  // byte per output sample.
  frequency_ratio = static_cast<float>((cfg->clock / 166.0) / Machine->sample_rate * 16.0);
  // A square-root curve keeps the power about even across the pan: in the middle both sides get
  // entry 16, which is 181, and 181 squared twice is close to 256 squared.
  for (int i = 0; i < QSOUND_PAN_STEPS; i++)
    pan_factor_table[i] = static_cast<int32_t>((256.0L / std::sqrt(32.0L)) * std::sqrt(static_cast<long double>(i)));
  char name[2][MIXER_NAME_LENGTH];
  std::snprintf(name[0], sizeof name[0], "%s L", sndintrf_type_name(entry));
  std::snprintf(name[1], sizeof name[1], "%s R", sndintrf_type_name(entry));
  const char* names[2] = {name[0], name[1]};
  const MixingLevel levels[2] = {mixer_level(cfg->level[0] & 0xff, MIXER_PAN_LEFT),
                                 mixer_level(cfg->level[1] & 0xff, MIXER_PAN_RIGHT)};
  chip.stream = sndstream_create_multi(2, names, levels, Machine->sample_rate, 0, qsound_update);
  register_state();
  return 0;
}

void qsound_stop() {}

void QSound_data_high_w(uint32_t, uint8_t data) { qsound_data_word = (data & 0xff) << 8 | (qsound_data_word & 0xff); }
void QSound_data_low_w(uint32_t, uint8_t data) { qsound_data_word = (qsound_data_word & 0xff00) | (data & 0xff); }
// Register 0x0a, for example, splits into voice 1 and sub-register 2, so the latched word becomes
// the pitch of voice 1.
void QSound_register_w(uint32_t, uint8_t data) { qsound_set_register(data & 0xff, qsound_data_word); }
uint8_t QSound_status_r(uint32_t) { return 0x80; }

void qsound_set_register(int r, int value) {
  int voice, sub;
  if (r < 0x80) {
    voice = r >> 3;
    sub = r & 7;
  } else if (r <= 0x8f) {
    voice = r - 0x80;
    sub = 8;
  } else if (r >= 0xba && r <= 0xc9) {
    voice = r - 0xba;
    sub = 9;
  } else {
    return;
  }
  QSoundVoice& v = qsound_voices[voice];
  switch (sub) {
    case 0:  // the bank of the next voice
      // The mask wraps the last voice round: register 0x78, of voice 15, sets the bank of voice 0.
      qsound_voices[(voice + 1) & 15].bank = (value & 0x7f) << 16;
      break;
    case 1:
      v.address = value;
      break;
    case 2:
      v.step = static_cast<int32_t>(static_cast<float>(value) * frequency_ratio);
      // A zero pitch ends the voice, and a later nonzero pitch does not restart it; only a volume
      // write does.
      if (value == 0) v.playing = 0;
      break;
    case 3:
      v.extra3 = value;
      break;
    case 4:
      v.loop_length = value;
      break;
    case 5:
      v.end_address = value;
      break;
    case 6:
      if (value == 0) {
        v.playing = 0;
      } else if (!v.playing) {
        // A nonzero volume starts a stopped voice from whatever its address holds, silent until
        // the first whole step fetches a byte. On a playing voice it changes the level without a
        // restart.
        v.playing = 1;
        v.fraction = 0;
        v.sample = 0;
      }
      v.volume = value;
      break;
    case 8: {
      // Value 0x10 gives position 0, full left; 0x20 gives 16, the middle; 0x30 gives 32, full
      // right. Results past 32 are held there, which keeps both table indexes in range.
      const int p = std::min((value - 0x10) & 0x3f, 32);
      v.right_factor = pan_factor_table[p];
      v.left_factor = pan_factor_table[32 - p];
      v.pan_value = value;
      break;
    }
    case 9:
      v.extra9 = value;
      break;
    default:
      break;
  }
}

void qsound_update(int, int16_t** buffers, int length) {
  int16_t* left = buffers[0];
  int16_t* right = buffers[1];
  std::fill(left, left + length, int16_t{0});
  std::fill(right, right + length, int16_t{0});
  for (QSoundVoice& v : qsound_voices) {
    if (!v.playing) continue;
    // With 16-bit volumes and factors up to 256 the product stays within 16776960, and a sample of
    // -128 times the shifted result still fits 32 bits.
    const int32_t lf = (v.volume * v.left_factor) >> 8;
    const int32_t rf = (v.volume * v.right_factor) >> 8;
    // Locals: the byte reads of the ROM would otherwise reload the voice.
    int32_t address = v.address, sample = v.sample;
    uint32_t fraction = static_cast<uint32_t>(v.fraction);
    const uint32_t step = static_cast<uint32_t>(v.step);
    int i = 0;
    for (; i < length; i++) {
      // Whole bytes due from the previous output sample are taken here. With a step of 32899 the
      // sum is 65798 after two samples, so the third moves one byte on and keeps 262.
      const int32_t steps = static_cast<int32_t>(fraction >> 16);
      fraction &= 0xffff;
      if (steps != 0) {
        address += steps;
        if (address >= v.end_address) {
          if (v.loop_length == 0) {
            v.playing = 0;
            break;
          }
          // Any overshoot past the end is dropped. End 0x2000 with loop length 0x800 resumes at
          // 0x1800; a loop longer than the end address wraps within the 64K bank.
          address = (v.end_address - v.loop_length) & 0xffff;
        }
        sample = fetch(v.bank, address);
      }
      // The chip's sums are 16 bits wide and wrap.
      left[i] = static_cast<int16_t>(static_cast<uint16_t>(left[i]) + static_cast<uint16_t>((sample * lf) >> 6));
      right[i] = static_cast<int16_t>(static_cast<uint16_t>(right[i]) + static_cast<uint16_t>((sample * rf) >> 6));
      fraction += step;
    }
    v.address = address;
    v.sample = sample;
    // This may still hold a whole step not yet taken, so cutting it to 16 bits would lose bytes
    // between calls.
    v.fraction = static_cast<int32_t>(fraction);
  }
}
