/*
 * Logs device traffic and passes opens, voice calls, updates and master volume to an inner device.
 * Waves stop here: the inner device gets no wave call, and buffers holds the bytes instead,
 * numbered through device_data. Voice entries refer to those buffers by index, so an index has to
 * stay valid for as long as its wave is in use.
 */
#include "support/audio_devices.h"

#include <cstring>

namespace vorn_test {

namespace {
// device_data holds the index plus one, so a wave with null there gives -1.
int index_of(const AudioWave* wave) { return static_cast<int>(reinterpret_cast<intptr_t>(wave->device_data)) - 1; }
}  // namespace

RecordingAudioDevice::RecordingAudioDevice(const char* name, AudioDevice* inner) : name_(name), inner_(inner) {}

std::vector<int16_t> RecordingAudioDevice::samples16(int buffer) const {
  const std::vector<uint8_t>& card = buffers.at(buffer).card;
  std::vector<int16_t> out(card.size() / 2);
  std::memcpy(out.data(), card.data(), out.size() * 2);
  return out;
}

int RecordingAudioDevice::buffer_of(const AudioVoiceRec& voice) const {
  auto it = voices.find(&voice);
  return it == voices.end() ? -1 : it->second.buffer;
}

// Numbering restarts at 0, but a wave created earlier keeps its old number in device_data. The
// failure flags, reported_rate and position stay as set.
void RecordingAudioDevice::clear() {
  opens.clear();
  closes = 0;
  buffers.clear();
  writes.clear();
  voices.clear();
  master_values.clear();
  updates = 0;
}

void RecordingAudioDevice::caps(AudioCaps* caps) const {
  caps->product_id = 99;
  std::strncpy(caps->product_name, name_.c_str(), AUDIO_PRODUCT_NAME_LENGTH - 1);
}

int RecordingAudioDevice::open(AudioInfo* info) {
  // Recorded first, so a refused open is logged too, with the values asked for before the inner
  // device can alter them.
  opens.push_back(*info);
  if (fail_open) return AUDIO_ERROR_NODEVICE;
  const int result = inner_->open(info);
  // Replaced only after the inner open succeeded, so that device still saw the rate asked for.
  if (result == AUDIO_OK && reported_rate != 0) info->frequency = reported_rate;
  return result;
}

void RecordingAudioDevice::close() {
  closes++;
  inner_->close();
}

int RecordingAudioDevice::open_voices(int count) {
  if (fail_voices) return AUDIO_ERROR_NOVOICES;
  return inner_->open_voices(count);
}

int RecordingAudioDevice::wave_create(AudioWave* wave) {
  // Bytes start as 0xAA, so samples16() shows a sample that was never written as -21846 rather
  // than as silence.
  buffers.push_back(Buffer{wave->length, wave->loop_start, wave->loop_end, wave->frequency, wave->format,
                           std::vector<uint8_t>(wave->length, 0xAA), false});
  // The size after the push: the first buffer stores 1, which index_of() turns back into 0.
  wave->device_data = reinterpret_cast<void*>(static_cast<intptr_t>(buffers.size()));
  return AUDIO_OK;
}

void RecordingAudioDevice::wave_destroy(AudioWave* wave) {
  const int i = index_of(wave);
  // Marked rather than erased, which keeps later indices right and the contents readable.
  if (i >= 0 && i < static_cast<int>(buffers.size())) buffers[i].destroyed = true;
}

void RecordingAudioDevice::wave_write(AudioWave* wave, uint32_t offset, uint32_t count) {
  const int i = index_of(wave);
  // Logged even when no buffer matches. The copy below uses the same offset in wave data and card,
  // so offset + count must not exceed the wave's length.
  writes.push_back(Write{i, offset, count});
  if (i >= 0 && i < static_cast<int>(buffers.size()))
    std::memcpy(buffers[i].card.data() + offset, static_cast<const uint8_t*>(wave->data) + offset, count);
}

void RecordingAudioDevice::note(const AudioVoiceRec& v) {
  VoiceSettings& s = voices[&v];
  s.buffer = v.wave != nullptr ? index_of(v.wave) : -1;
  s.frequency = v.frequency;
  s.volume = v.volume;
  s.panning = v.panning;
  s.playing = v.playing;
}

int RecordingAudioDevice::voice_prime(AudioVoiceRec& v) {
  note(v);
  return inner_->voice_prime(v);
}

void RecordingAudioDevice::voice_changed(AudioVoiceRec& v) {
  note(v);
  inner_->voice_changed(v);
}

void RecordingAudioDevice::voice_release(AudioVoiceRec& v) {
  // Without its entry the voice reads as -1 in buffer_of().
  voices.erase(&v);
  inner_->voice_release(v);
}

void RecordingAudioDevice::voice_start(AudioVoiceRec& v) {
  note(v);
  inner_->voice_start(v);
}

void RecordingAudioDevice::voice_stop(AudioVoiceRec& v) {
  inner_->voice_stop(v);
  note(v);
  // Set after note(), so the voice is recorded as stopped whatever v.playing holds.
  voices[&v].playing = false;
}

int32_t RecordingAudioDevice::voice_position(AudioVoiceRec& v) {
  // The inner device is asked even when position replaces the answer, as the function receives its
  // value.
  const int32_t p = inner_->voice_position(v);
  return position ? position(v, p) : p;
}

void RecordingAudioDevice::update(int samples) {
  updates++;
  inner_->update(samples);
}

void RecordingAudioDevice::master_volume(int value) {
  master_values.push_back(value);
  inner_->master_volume(value);
}

AudioDeviceList::AudioDeviceList(std::initializer_list<AudioDevice*> devices) : devices_(devices) {
  audio_close();
  audio_set_device_list(devices_.data(), static_cast<int>(devices_.size()));
}

AudioDeviceList::~AudioDeviceList() {
  // The list is replaced here, before devices_, whose array it was given, is destroyed.
  audio_close();
  audio_set_device_list(nullptr, 0);
}

}  // namespace vorn_test
