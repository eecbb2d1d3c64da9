/*
 * Keeps the voices in one vector and sums them into the output buffer on each Mix. A voice leaves
 * in two steps: Mix, Stop or StopOwner marks it done, then Collect erases it and gives up its
 * share of the samples. The vector has no lock of its own, so calls must not overlap.
 */
#include "platform/sdl/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

uint64_t VoiceMixer::Start(const void* owner, Samples samples, double step, bool loop, float gain) {
  Collect();
  // Collecting first frees the places of ended voices. Written as !(step > 0.0), the test also
  // turns away NaN. Ids count from 1, so 0 can mean failure.
  if (!samples || samples->empty() || !(step > 0.0) || static_cast<int>(_voices.size()) >= kMaxVoices) return 0;
  Voice voice;
  voice.id = _nextId++;
  voice.owner = owner;
  voice.samples = std::move(samples);
  voice.step = step;
  voice.loop = loop;
  voice.gain = gain;
  _voices.push_back(std::move(voice));
  return _voices.back().id;
}

void VoiceMixer::Stop(uint64_t id) {
  for (Voice& v : _voices)
    if (v.id == id) v.done = true;
  Collect();
}

void VoiceMixer::StopOwner(const void* owner) {
  for (Voice& v : _voices)
    if (v.owner == owner) v.done = true;
  Collect();
}

void VoiceMixer::SetGain(const void* owner, float gain) {
  for (Voice& v : _voices)
    if (v.owner == owner) v.gain = gain;
}

// A voice marked done but not yet collected already counts as stopped.
bool VoiceMixer::IsPlaying(uint64_t id) const {
  if (id == 0) return false;
  for (const Voice& v : _voices)
    if (v.id == id) return !v.done;
  return false;
}

bool VoiceMixer::HasBegun(uint64_t id) const {
  if (id == 0) return false;
  for (const Voice& v : _voices)
    if (v.id == id) return v.done || v.position > 0.0;
  return true;  // ended and let go
}

int VoiceMixer::Voices(const void* owner) const {
  int count = 0;
  for (const Voice& v : _voices) count += v.owner == owner && !v.done ? 1 : 0;
  return count;
}

void VoiceMixer::Collect() {
  _voices.erase(std::remove_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.done; }), _voices.end());
}

void VoiceMixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : _voices) {
    if (v.done) continue;
    const float* s = v.samples->data();
    const size_t size = v.samples->size();
    const double length = static_cast<double>(size);
    const float gain = v.gain;
    int i = 0;
    // The position must be whole as well, since this path copies samples without interpolating.
    if (v.step == 1.0 && v.position == std::floor(v.position)) {
      // The usual case, a clip at the device's rate: a straight run of samples.
      size_t pos = static_cast<size_t>(v.position);
      while (i < frames) {
        if (pos >= size) {
          if (!v.loop) break;
          pos = 0;
        }
        // With 10 samples, position 8 and 6 frames, a looping voice adds runs of 2 and 4; one that
        // does not loop stops after 2.
        const size_t run = std::min(size - pos, static_cast<size_t>(frames - i));
        for (size_t k = 0; k < run; ++k) out[i + static_cast<int>(k)] += gain * s[pos + k];
        i += static_cast<int>(run);
        pos += run;
      }
      v.position = static_cast<double>(pos);
    } else {
      // Another rate: read between samples, the last one held (or the first, when looping).
      double pos = v.position;
      for (; i < frames; ++i) {
        if (pos >= length) {
          if (!v.loop) break;
          // The fraction survives the wrap: 4.5 in a clip of 4 continues at 0.5.
          pos = std::fmod(pos, length);
        }
        const size_t at = static_cast<size_t>(pos);
        const float t = static_cast<float>(pos - static_cast<double>(at));
        const float a = s[at];
        const float b = at + 1 < size ? s[at + 1] : (v.loop ? s[0] : a);
        // At position 2.25, between samples 0.4 and 0.8, this reads 0.5 before the gain.
        out[i] += gain * (a + (b - a) * t);
        pos += v.step;
      }
      v.position = pos;
    }
    // Only a voice that ran out leaves frames unfilled. One ending exactly with the buffer is
    // marked by the next Mix, to which it adds nothing.
    if (i < frames) v.done = true;
  }
  // Limited once after the full sum, so loud voices of opposite sign can still cancel; 0.8 + 0.7
  // comes out as 1.
  for (int i = 0; i < frames; ++i) out[i] = out[i] > 1.0f ? 1.0f : (out[i] < -1.0f ? -1.0f : out[i]);
}

}  // namespace platform::sdl
