/*
 * Turns 4-bit ADPCM nibbles from a memory region into 16-bit streams, one per voice, for two front
 * ends that share a single engine object. A start function wipes the engine, opens the streams and
 * registers the state. After that, triggers and command bytes only set up a voice's fields, and
 * adpcm_decode pulls nibbles through decode_one when the stream wants samples. The engine has one
 * kind at a time, so calls for the other front end have no effect beyond a log line. Calls that
 * change a voice catch its stream up first, so that output already due is made with the old
 * settings.
 */
#include "sound/adpcm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "sound/sndintrf.h"
#include "sound/streams.h"
#include "state.h"

namespace {

constexpr int FRAC_BITS = 14;
constexpr int FRAC_ONE = 1 << FRAC_BITS;
constexpr int STEPS = 49;
constexpr uint32_t SAMPLE_LIMIT = 0x40000;  // table addresses are valid below this

struct Tables {
  std::array<std::array<int16_t, 16>, STEPS> diff{};
};

// The change for nibble n is s / 8 plus s, s / 2 and s / 4 for bits 2, 1 and 0, negated when bit 3
// is set. Each part is cut to an integer by itself, so the terms cannot be merged: at step 2, s is
// 19 and nibble 7 gives 19 + 9 + 4 + 2 = 34, while 19 * 15 / 8 is 35. The largest entry, 2910 at
// step 48, fits int16_t.
Tables build_tables() {
  Tables t;
  for (int i = 0; i < STEPS; i++) {
    const int s = static_cast<int>(std::floor(16.0 * std::pow(1.1, i)));
    for (int n = 0; n < 16; n++) {
      const int d = s * ((n >> 2) & 1) + (s / 2) * ((n >> 1) & 1) + (s / 4) * (n & 1) + s / 8;
      t.diff[i][n] = static_cast<int16_t>((n & 8) ? -d : d);
    }
  }
  return t;
}
Tables tables = build_tables();

// Indexed by the nibble without its sign: magnitudes 0-3 shrink the next differences by one step,
// 4-7 enlarge them faster.
constexpr int step_adjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
// Each index is about 3 dB quieter than the one before, a factor of 0.708 rounded down; 256 is
// full volume.
constexpr int volume_table[16] = {256, 181, 128, 90, 64, 45, 32, 22, 16, 11, 8, 5, 4, 2, 2, 1};

enum class Kind { none, adpcm, oki };

// State registration hands out pointers to these fields, so the one Engine object is reset in
// place and must not move.
struct Engine {
  Kind kind = Kind::none;
  int voices = 0;  // in use
  int chips = 0;   // OKIM6295 chips, or ADPCM channels
  AdpcmVoice voice[ADPCM_MAX_VOICES]{};
  // -1 means no sample number is pending; 0-127 is the number waiting for its second byte. Zero
  // would be a valid pending sample, hence the explicit initial values.
  int32_t command[OKIM6295_MAX_CHIPS] = {-1, -1};
  int32_t bank_offset[ADPCM_MAX_VOICES]{};
  // Not saved in state files; source_step is worked out from it again after a load.
  int32_t frequency[ADPCM_MAX_VOICES]{};
};
Engine engine;

bool sound_off() { return Machine->sample_rate == 0; }

// Decoded samples per output sample in 1/16384 units: 8000 Hz into 48000 Hz gives 2730. The
// product needs 64 bits, since from 131072 Hz on it no longer fits an int32_t.
int32_t source_step_for(int frequency) {
  const int rate = Machine->sample_rate;
  if (rate == 0) return 0;
  return static_cast<int32_t>(int64_t{frequency} * FRAC_ONE / rate);
}

// One decoded sample; 0 beyond the end or while the voice is silent.
int16_t decode_one(AdpcmVoice& v) {
  if (!v.playing) return 0;
  // Also ends a voice started with count 0, which is marked as playing until the first decode gets
  // here.
  if (v.sample >= v.count) {
    v.playing = 0;
    return 0;
  }
  const uint32_t byte = v.base_offset + static_cast<uint32_t>(v.sample) / 2;
  if (v.region == nullptr || byte >= v.region_size) {
    v.playing = 0;
    return 0;
  }
  // Even nibbles are the high half of a byte, odd ones the low half.
  const int n = (v.sample & 1) ? v.region[byte] & 0x0f : v.region[byte] >> 4;
  // The difference uses the step from before this nibble; the step is adjusted only afterwards, so
  // these two lines must keep their order.
  v.signal = std::clamp(v.signal + tables.diff[v.step][n], -2048, 2047);
  v.step = std::clamp(v.step + step_adjust[n & 7], 0, STEPS - 1);
  if (++v.sample >= v.count) v.playing = 0;
  // At volume 256 the 12-bit signal spans exactly the 16-bit range: -2048 * 256 >> 4 is -32768.
  return static_cast<int16_t>((int64_t{v.signal} * v.volume) >> 4);
}

void catch_up(int v) { sndstream_catch_up(engine.voice[v].stream, 0); }

// A state file may hold anything: bring every field back into the range the
// decoder relies on.
void after_state_load() {
  for (int i = 0; i < engine.voices; i++) {
    AdpcmVoice& v = engine.voice[i];
    v.playing = v.playing ? 1 : 0;
    // Must come before the nibble count below: an offset past the region would make the unsigned
    // subtraction wrap to a huge length. Likewise count is bounded before sample, which is clamped
    // against it.
    v.base_offset = std::min(v.base_offset, v.region_size);
    const int64_t nibbles = 2 * int64_t{v.region_size - v.base_offset};
    v.count = static_cast<int32_t>(std::clamp<int64_t>(v.count, 0, nibbles));
    v.sample = std::clamp(v.sample, 0, v.count);
    v.signal = std::clamp(v.signal, -2048, 2047);
    v.step = std::clamp(v.step, 0, STEPS - 1);
    // Derived from this run's output rate, which need not be the one the state was saved at.
    v.source_step = source_step_for(engine.frequency[i]);
    v.source_pos = std::clamp(v.source_pos, 0, FRAC_ONE - 1);
    engine.bank_offset[i] = std::clamp<int64_t>(engine.bank_offset[i], 0, v.region_size);
  }
  for (int32_t& c : engine.command) c = std::clamp(c, -1, 127);
}

// The signed fields are registered through uint32_t pointers, which may alias int32_t; the bits
// are stored unchanged.
void register_voice_state(int i) {
  AdpcmVoice& v = engine.voice[i];
  const auto u32 = [](int32_t* p) { return reinterpret_cast<uint32_t*>(p); };
  state_save_add_u8("ADPCM", i, "playing", &v.playing, 1);
  state_save_add_u32("ADPCM", i, "base_offset", &v.base_offset, 1);
  state_save_add_u32("ADPCM", i, "sample", u32(&v.sample), 1);
  state_save_add_u32("ADPCM", i, "count", u32(&v.count), 1);
  state_save_add_u32("ADPCM", i, "signal", u32(&v.signal), 1);
  state_save_add_u32("ADPCM", i, "step", u32(&v.step), 1);
  state_save_add_u32("ADPCM", i, "volume", u32(&v.volume), 1);
  state_save_add_u32("ADPCM", i, "source_step", u32(&v.source_step), 1);
  state_save_add_u32("ADPCM", i, "source_pos", u32(&v.source_pos), 1);
  state_save_add_s16("ADPCM", i, "last_sample", &v.last_sample, 1);
  state_save_add_s16("ADPCM", i, "curr_sample", &v.curr_sample, 1);
}

// Voice i on its own stream, at the sample frequency, from the region.
int start_voice(int i, const char* name, MixingLevel level, int frequency, int region) {
  AdpcmVoice& v = engine.voice[i];
  v = AdpcmVoice{};
  // The voice index is passed along as the callback's parameter, by which adpcm_decode finds its
  // voice.
  v.stream = sndstream_create(name, level, Machine->sample_rate, i, adpcm_decode);
  if (v.stream < 0) return 1;
  v.region = mem_region_base(region);
  // A missing region gets size 0, so the bounds checks refuse or empty every sample and the null
  // base is never read.
  v.region_size = v.region != nullptr ? mem_region_size(region) : 0;
  v.volume = 255;
  v.signal = -2;
  engine.frequency[i] = frequency;
  v.source_step = source_step_for(frequency);
  engine.bank_offset[i] = 0;
  return 0;
}

void begin(Kind kind, int chips, int voices) {
  tables = build_tables();
  engine = Engine{};
  engine.kind = kind;
  engine.chips = chips;
  engine.voices = voices;
  // A fresh voice has stream 0, which could be a real stream; -1 marks voices that have none.
  for (AdpcmVoice& v : engine.voice) v.stream = -1;
}

// Runs only after every voice has started, so a failed start registers nothing.
void finish_start() {
  for (int i = 0; i < engine.voices; i++) register_voice_state(i);
  state_save_postload_add(after_state_load);
}

uint32_t read24(const uint8_t* p) { return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]; }

// Voice v on sample number n of its chip's table, at volume index vol.
void oki_play(int vi, int n, int vol) {
  AdpcmVoice& v = engine.voice[vi];
  catch_up(vi);
  if (sound_off()) return;
  const int64_t bank = engine.bank_offset[vi];
  const int64_t entry = bank + 8 * int64_t{n};
  // Both addresses begin at the limit, so an entry that does not lie wholly inside the region
  // fails the same test as a bad one.
  uint32_t start = SAMPLE_LIMIT, end = SAMPLE_LIMIT;
  if (v.region != nullptr && entry + 6 <= v.region_size) {
    start = read24(v.region + entry);
    end = read24(v.region + entry + 3);
  }
  if (start >= SAMPLE_LIMIT || end >= SAMPLE_LIMIT || bank + std::max(start, end) >= v.region_size) {
    errorlog_printf("OKIM6295: requested to play invalid sample %02x\n", n);
    v.playing = 0;
    return;
  }
  v.playing = 1;
  v.base_offset = static_cast<uint32_t>(bank + start);
  v.sample = 0;
  // The end address is inclusive and each byte holds two nibbles: start 0x400 and end 0x4ff give
  // 255 * 2 + 2 = 512. An end below the start gives 0, and the voice stops at its first decode.
  v.count = std::max(0, (static_cast<int32_t>(end) - static_cast<int32_t>(start)) * 2 + 2);
  v.signal = -2;
  v.step = 0;
  v.volume = volume_table[vol & 0x0f];
}

bool oki_chip(int chip) { return engine.kind == Kind::oki && chip >= 0 && chip < engine.chips; }

// The generic player's channel c, or null after the log line.
AdpcmVoice* adpcm_channel(int c, const char* function) {
  if (engine.kind != Kind::adpcm || c < 0 || c >= engine.chips) {
    errorlog_printf("error: %s() called with channel = %d, but only %d channels allocated\n", function, c,
                    engine.kind == Kind::adpcm ? engine.chips : 0);
    return nullptr;
  }
  // Callers rely on this: they read or change the voice right after the call without catching up
  // themselves.
  catch_up(c);
  return &engine.voice[c];
}

}  // namespace

// The stream callback: interpolates between the last two decoded samples,
// decoding the next one each time the position passes a whole sample.
void adpcm_decode(int param, int16_t* buffer, int length) {
  AdpcmVoice& v = engine.voice[param];
  // A stopped voice is not silent at once: it has to run until zeros have replaced both stored
  // samples, which lets the interpolation fade out instead of cutting off.
  if (!v.playing && v.last_sample == 0 && v.curr_sample == 0) {
    std::fill(buffer, buffer + length, int16_t{0});
    return;
  }
  int64_t pos = v.source_pos;
  int last = v.last_sample, curr = v.curr_sample;
  const int64_t step = v.source_step;
  for (int i = 0; i < length; i++) {
    // ((1 - pos) x last + pos x curr) >> 14, with one product: last << 14 drops out of the shift whole.
    buffer[i] = static_cast<int16_t>(last + ((pos * (curr - last)) >> FRAC_BITS));
    pos += step;
    // One output sample may need several decodes: 32000 Hz into 16000 Hz makes the step 32768, and
    // the loop runs twice.
    while (pos >= FRAC_ONE) {
      pos -= FRAC_ONE;
      last = curr;
      curr = decode_one(v);
    }
  }
  v.source_pos = static_cast<int32_t>(pos);
  v.last_sample = static_cast<int16_t>(last);
  v.curr_sample = static_cast<int16_t>(curr);
}

int adpcm_diff(int step, int nibble) { return tables.diff[std::clamp(step, 0, STEPS - 1)][nibble & 15]; }
int adpcm_step_adjust(int nibble) { return step_adjust[nibble & 7]; }
int adpcm_volume(int index) { return volume_table[index & 15]; }

// Points into the live engine, so what it shows changes with playback and the next start wipes it.
const AdpcmVoice* adpcm_voice(int v) { return v >= 0 && v < ADPCM_MAX_VOICES ? &engine.voice[v] : nullptr; }

int adpcm_start(const SoundEntry* entry) {
  const auto* cfg = static_cast<const ADPCMConfig*>(entry->config);
  // Only the low byte counts. Zero channels is accepted and starts an engine without voices.
  const int num = cfg != nullptr ? cfg->num & 0xff : 0;
  if (cfg == nullptr || num > ADPCM_MAX_VOICES) {
    errorlog_printf("ADPCM: %d channels asked for, at most %d exist\n", num, ADPCM_MAX_VOICES);
    return 1;
  }
  begin(Kind::adpcm, num, num);
  for (int c = 0; c < num; c++) {
    char name[MIXER_NAME_LENGTH];
    std::snprintf(name, sizeof name, "%s #%d", sndintrf_type_name(entry), c);
    if (start_voice(c, name, static_cast<MixingLevel>(cfg->level[c]), cfg->frequency, cfg->region) != 0) return 1;
  }
  finish_start();
  return 0;
}

int okim6295_start(const SoundEntry* entry) {
  const auto* cfg = static_cast<const OKIM6295Config*>(entry->config);
  if (cfg == nullptr || cfg->num < 1 || cfg->num > OKIM6295_MAX_CHIPS) {
    errorlog_printf("OKIM6295: %d chips asked for, 1 or 2 exist\n", cfg != nullptr ? cfg->num : 0);
    return 1;
  }
  begin(Kind::oki, cfg->num, cfg->num * OKIM6295_VOICES);
  // Chip c owns voices 4c to 4c + 3; the command, status and bank functions use the same
  // numbering.
  for (int c = 0; c < cfg->num; c++) {
    for (int j = 0; j < OKIM6295_VOICES; j++) {
      char name[MIXER_NAME_LENGTH];
      std::snprintf(name, sizeof name, "%s #%d (voice %d)", sndintrf_type_name(entry), c, j);
      if (start_voice(OKIM6295_VOICES * c + j, name, static_cast<MixingLevel>(cfg->level[c]), cfg->frequency[c],
                      cfg->region[c]) != 0)
        return 1;
    }
  }
  finish_start();
  for (int c = 0; c < cfg->num; c++) {
    state_save_add_s32("OKIM6295", c, "command", &engine.command[c], 1);
    for (int j = 0; j < OKIM6295_VOICES; j++) {
      char name[16];
      std::snprintf(name, sizeof name, "base_voice_%1i", j);
      state_save_add_s32("OKIM6295", c, name, &engine.bank_offset[OKIM6295_VOICES * c + j], 1);
    }
  }
  return 0;
}

void ADPCM_trigger(int channel, int offset, int count) {
  if (sound_off()) return;
  AdpcmVoice* v = adpcm_channel(channel, "ADPCM_trigger");
  if (v == nullptr) return;
  // Nothing past the region is ever read: the count ends where it ends.
  const uint32_t at = offset < 0 ? v->region_size : std::min(static_cast<uint32_t>(offset), v->region_size);
  v->base_offset = at;
  v->playing = 1;
  v->sample = 0;
  // Counted in nibbles: with 16 bytes left in the region, a count of 100 becomes 32. A negative
  // offset was moved to the region's end, so it leaves 0.
  v->count = static_cast<int32_t>(std::clamp<int64_t>(count, 0, 2 * int64_t{v->region_size - at}));
  v->signal = -2;
  v->step = 0;
}

void ADPCM_setvol(int channel, int volume) {
  if (sound_off()) return;
  // Applies from the next decoded nibble on. A trigger does not reset it, so it also holds for
  // later samples.
  if (AdpcmVoice* v = adpcm_channel(channel, "ADPCM_setvol")) v->volume = volume;
}

void ADPCM_stop(int channel) {
  if (sound_off()) return;
  if (AdpcmVoice* v = adpcm_channel(channel, "ADPCM_stop")) v->playing = 0;
}

int ADPCM_playing(int channel) {
  if (sound_off()) return 0;
  const AdpcmVoice* v = adpcm_channel(channel, "ADPCM_playing");
  return v != nullptr ? v->playing : 0;
}

void OKIM6295_data_w(int chip, int data) {
  if (!oki_chip(chip)) {
    errorlog_printf("error: OKIM6295_data_w() called with chip = %d, but only %d chips allocated\n", chip,
                    engine.kind == Kind::oki ? engine.chips : 0);
    return;
  }
  int32_t& command = engine.command[chip];
  const int base = OKIM6295_VOICES * chip;
  // Playing takes two bytes: 0x85 stores sample 5, then 0x21 starts it on voice 1 (bit 5) at
  // volume index 1. While a number is pending, the next byte is the second one even if its bit 7
  // is set.
  if (command == -1 && (data & 0x80)) {
    command = data & 0x7f;
  } else if (command == -1) {
    // With nothing pending and bit 7 clear, bits 3-6 stop voices 0-3.
    for (int j = 0; j < OKIM6295_VOICES; j++) {
      if (!(data & (0x08 << j))) continue;
      catch_up(base + j);
      engine.voice[base + j].playing = 0;
    }
  } else {
    for (int j = 0; j < OKIM6295_VOICES; j++)
      if (data & (0x10 << j)) oki_play(base + j, command, data);
    command = -1;
  }
}

int okim6295_status(int chip) {
  if (!oki_chip(chip)) {
    errorlog_printf("error: OKIM6295_status_r() called with chip = %d, but only %d chips allocated\n", chip,
                    engine.kind == Kind::oki ? engine.chips : 0);
    return 0xff;
  }
  int result = 0xf0;
  for (int j = 0; j < OKIM6295_VOICES; j++) {
    catch_up(OKIM6295_VOICES * chip + j);
    // Voices 0 and 2 playing read as 0xf5. Catching up first lets a sample that has just ended
    // clear its bit.
    if (engine.voice[OKIM6295_VOICES * chip + j].playing) result |= 1 << j;
  }
  return result;
}

void okim6295_set_bank_offset(int chip, int offset) {
  if (!oki_chip(chip)) return;
  for (int j = 0; j < OKIM6295_VOICES; j++) {
    catch_up(OKIM6295_VOICES * chip + j);
    // Used when the next sample starts; one already playing keeps the base_offset it began with.
    engine.bank_offset[OKIM6295_VOICES * chip + j] = offset;
  }
}

// The handlers below carry no chip argument, so the chip number is fixed as a template parameter.
template <int N>
void okim6295_data_w(uint32_t, uint8_t data) {
  OKIM6295_data_w(N, data);
}
template <int N>
void okim6295_data_lsb_16_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  // A set mask bit marks a bit that is not being written, so the chip sees the write only when its
  // whole byte lane is driven.
  if ((mem_mask & 0xff) == 0) OKIM6295_data_w(N, data & 0xff);
}
template <int N>
void okim6295_data_msb_16_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  if ((mem_mask & 0xff00) == 0) OKIM6295_data_w(N, data >> 8);
}
template <int N>
uint8_t okim6295_status_r(uint32_t) {
  return static_cast<uint8_t>(okim6295_status(N));
}
template <int N>
uint16_t okim6295_status_16_r(uint32_t, uint16_t) {
  return static_cast<uint16_t>(okim6295_status(N));
}
template <int N>
uint16_t okim6295_status_msb_16_r(uint32_t, uint16_t) {
  return static_cast<uint16_t>(okim6295_status(N) << 8);
}

// The header only declares these templates, so the chips it names must be instantiated here;
// another chip number would fail to link.
#define VORN_OKIM6295_CHIP(N)                                                \
  template void okim6295_data_w<N>(uint32_t, uint8_t);                       \
  template void okim6295_data_lsb_16_w<N>(uint32_t, uint16_t, uint16_t);     \
  template void okim6295_data_msb_16_w<N>(uint32_t, uint16_t, uint16_t);     \
  template uint8_t okim6295_status_r<N>(uint32_t);                           \
  template uint16_t okim6295_status_16_r<N>(uint32_t, uint16_t);             \
  template uint16_t okim6295_status_msb_16_r<N>(uint32_t, uint16_t);
VORN_OKIM6295_CHIP(0)
VORN_OKIM6295_CHIP(1)
#undef VORN_OKIM6295_CHIP
