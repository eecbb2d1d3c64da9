#include "presentation/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace game::synth {

namespace {

constexpr int kTableSize = 2048;
constexpr float kTwoPi = 6.28318530718f;

enum InstrumentId { kBell, kLead, kPluck, kBass, kPop, kBlipUp, kPlopDown, kSwish, kShaker, kJingle, kHorn, kSoft, kSparkle };

// One period of the instrument's wave, levelled to a peak of 1.
std::vector<float> BuildTable(const Instrument& inst) {
  std::vector<float> table(kTableSize, 0.0f);
  for (int h = 0; h < 8; ++h) {
    if (inst.harmonics[h] == 0.0f) continue;
    for (int i = 0; i < kTableSize; ++i)
      table[static_cast<size_t>(i)] += inst.harmonics[h] * std::sin(kTwoPi * static_cast<float>((h + 1) * i) / kTableSize);
  }
  float peak = 0.0f;
  for (float v : table) peak = std::max(peak, std::fabs(v));
  if (peak > 0.0f)
    for (float& v : table) v /= peak;
  return table;
}

// The wave tables, one per instrument, built the first time a voice needs one (the main thread
// only, like all of the synth's making).
const std::vector<float>& TableFor(int instrument) {
  static std::vector<std::vector<float>> tables;
  const std::vector<Instrument>& instruments = Instruments();
  if (tables.empty()) tables.resize(instruments.size());
  std::vector<float>& table = tables[static_cast<size_t>(instrument)];
  if (table.empty()) table = BuildTable(instruments[static_cast<size_t>(instrument)]);
  return table;
}

float MidiToHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// A voice being made, carried from one slice to the next: how far it has come, its envelope and
// its oscillators.
struct Voice {
  long long at = 0;      // samples made so far
  bool ended = false;    // it has fallen silent (or filled its room): `at` is its length
  float level = 0.0f;
  float above = 1.0f;    // the decaying part of the level, above the sustain level
  float phase = 0.0f;
  float increment = 0.0f;
  float vs = 0.0f;       // the vibrato's rotating pair
  float vc = 1.0f;
  float low = 0.0f;      // the noise filter's two stages
  float rumble = 0.0f;
  float bright = 0.0f;
};

Voice StartVoice(const Instrument& inst, int midi, int sampleRate) {
  Voice v;
  v.above = 1.0f - inst.sustain;
  v.increment = MidiToHz(midi) * kTableSize / static_cast<float>(sampleRate);
  v.bright = inst.noiseBrightFrom;
  return v;
}

// Takes one note, as the instrument sounds it at full level (held for `held` samples, then
// released), up to `count` samples further, written to `dst` (room for `room` samples: the held
// part and a full tail); true once the voice has ended. The note is played in stretches (rising,
// held, released) whose envelope has one rule each, and an instrument only pays for the parts of
// the voice it has (tone, noise, vibrato, glide): every sample is the same number it would be with
// all of them tested per sample, however the voice is sliced.
template <bool kTone, bool kNoise, bool kVibrato, bool kGlide>
bool RenderVoice(const Instrument& inst, const float* wave, long long held, int sampleRate, uint32_t& noiseState,
                 float* dst, long long room, Voice& voice, long long count) {
  const float sr = static_cast<float>(sampleRate);
  const long long attack = std::max<long long>(1, std::lround(inst.attack * sr));
  const float decayMul = std::exp(-1.0f / (std::max(inst.decay, 0.001f) * sr));
  const float releaseMul = std::exp(-1.0f / (std::max(inst.release, 0.001f) * sr));
  const float glideMul = std::pow(inst.glide, 1.0f / static_cast<float>(held));
  const float w = kTwoPi * inst.vibratoRate / sr;
  const float brightStep = (inst.noiseBrightTo - inst.noiseBrightFrom) / static_cast<float>(held);
  // Locals, not the instrument's or the voice's fields: the stores into `dst` could otherwise
  // alias them.
  const float tone = 1.0f - inst.noise;
  const float noise = inst.noise;
  const float sustain = inst.sustain;
  const float vibratoDepth = inst.vibratoDepth;
  float level = voice.level;
  float above = voice.above;
  float phase = voice.phase;
  float increment = voice.increment;
  // The vibrato's sine comes from a rotating pair, cheaper than a sine call per sample.
  float vs = voice.vs;
  float vc = voice.vc;
  float low = voice.low;
  float rumble = voice.rumble;
  float bright = voice.bright;
  uint32_t state = noiseState;

  // One sample of the voice before its envelope; `holding` while the note is held (the pitch
  // glides and the noise brightens only then).
  auto next = [&](bool holding) -> float {
    float sample = 0.0f;
    if constexpr (kTone) {
      const int idx = static_cast<int>(phase);
      const float frac = phase - static_cast<float>(idx);
      const float a = wave[idx & (kTableSize - 1)];
      const float b = wave[(idx + 1) & (kTableSize - 1)];
      sample = a + (b - a) * frac;
      // A pure tone's share is exactly 1: no need to scale by it.
      if constexpr (kNoise) sample *= tone;
      float inc = increment;
      if constexpr (kVibrato) {
        vs += w * vc;
        vc -= w * vs;
        inc *= 1.0f + vibratoDepth * vs;
      }
      phase += inc;
      if (phase >= kTableSize) phase -= kTableSize;
      if constexpr (kGlide) {
        if (holding) increment *= glideMul;
      }
    }
    if constexpr (kNoise) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
      low += bright * (white - low);
      rumble += 0.02f * (low - rumble);
      sample += (low - rumble) * noise;
      if (holding) bright += brightStep;
    }
    return sample;
  };

  long long i = voice.at;
  const long long stop = std::min(room, i + std::max<long long>(1, count));
  bool ended = false;
  // Rising while held, then (for a note shorter than its attack) rising after its release.
  const long long risingHeld = std::min({attack, held, stop});
  for (; i < risingHeld; ++i) {
    level = static_cast<float>(i) / static_cast<float>(attack);
    dst[i] = next(true) * level;
  }
  const long long rising = std::min(attack, stop);
  for (; i < rising; ++i) {
    level = static_cast<float>(i) / static_cast<float>(attack);
    dst[i] = next(false) * level;
  }
  // The voice ends once it has fallen below -60 dB (never on the attack's last sample).
  const long long holdEnd = std::min(held, stop);
  for (; i < holdEnd; ++i) {
    // Flushed to zero once inaudible: tiny floats are slow to multiply.
    above = above > 1e-6f ? above * decayMul : 0.0f;
    level = sustain + above;
    if (level < 1e-3f && i > attack) {
      ended = true;
      break;
    }
    dst[i] = next(true) * level;
  }
  if (!ended && i >= held) {
    for (; i < stop; ++i) {
      level *= releaseMul;
      if (level < 1e-3f && i > attack) {
        ended = true;
        break;
      }
      dst[i] = next(false) * level;
    }
  }
  voice.at = i;
  voice.ended = ended || i >= room;
  voice.level = level;
  voice.above = above;
  voice.phase = phase;
  voice.increment = increment;
  voice.vs = vs;
  voice.vc = vc;
  voice.low = low;
  voice.rumble = rumble;
  voice.bright = bright;
  noiseState = state;
  return voice.ended;
}

using VoiceRenderer = bool (*)(const Instrument&, const float*, long long, int, uint32_t&, float*, long long, Voice&, long long);

// The voice maker for an instrument's parts.
VoiceRenderer RendererFor(const Instrument& inst) {
  static constexpr VoiceRenderer kRenderers[16] = {
      &RenderVoice<false, false, false, false>, &RenderVoice<false, false, false, true>,
      &RenderVoice<false, false, true, false>,  &RenderVoice<false, false, true, true>,
      &RenderVoice<false, true, false, false>,  &RenderVoice<false, true, false, true>,
      &RenderVoice<false, true, true, false>,   &RenderVoice<false, true, true, true>,
      &RenderVoice<true, false, false, false>,  &RenderVoice<true, false, false, true>,
      &RenderVoice<true, false, true, false>,   &RenderVoice<true, false, true, true>,
      &RenderVoice<true, true, false, false>,   &RenderVoice<true, true, false, true>,
      &RenderVoice<true, true, true, false>,    &RenderVoice<true, true, true, true>,
  };
  const bool tone = 1.0f - inst.noise > 0.0f;
  const bool noise = inst.noise > 0.0f;
  // Vibrato and glide bend the tone only; a glide of 1 keeps the pitch exactly.
  const bool vibrato = tone && inst.vibratoDepth > 0.0f;
  const bool glide = tone && inst.glide != 1.0f;
  return kRenderers[(tone ? 8 : 0) + (noise ? 4 : 0) + (vibrato ? 2 : 0) + (glide ? 1 : 0)];
}

// dst[i] += src[i] * gain over n samples, four at a time so the compiler can pair them up.
void MixInto(float* __restrict dst, const float* __restrict src, size_t n, float gain) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    dst[i] += src[i] * gain;
    dst[i + 1] += src[i + 1] * gain;
    dst[i + 2] += src[i + 2] * gain;
    dst[i + 3] += src[i + 3] * gain;
  }
  for (; i < n; ++i) dst[i] += src[i] * gain;
}

// samples[i] *= gain over n samples.
void ScaleBy(float* __restrict samples, size_t n, float gain) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    samples[i] *= gain;
    samples[i + 1] *= gain;
    samples[i + 2] *= gain;
    samples[i + 3] *= gain;
  }
  for (; i < n; ++i) samples[i] *= gain;
}

// The largest |sample| of n samples, or `peak` if that is larger.
float PeakOf(const float* samples, size_t n, float peak) {
  float p[4] = {peak, peak, peak, peak};
  size_t i = 0;
  for (; i + 4 <= n; i += 4)
    for (int k = 0; k < 4; ++k) p[k] = std::max(p[k], std::fabs(samples[i + static_cast<size_t>(k)]));
  for (; i < n; ++i) p[0] = std::max(p[0], std::fabs(samples[i]));
  return std::max(std::max(p[0], p[1]), std::max(p[2], p[3]));
}

// The theme's harmony, one chord per half bar: bass root (MIDI) and the three chord notes.
struct Chord {
  int root;
  int notes[3];
};
constexpr Chord kC{48, {60, 64, 67}};
constexpr Chord kG{43, {59, 62, 67}};
constexpr Chord kAm{45, {60, 64, 69}};
constexpr Chord kF{41, {60, 65, 69}};

// Two entries per bar (beats 1–2 and 3–4), sixteen bars.
constexpr Chord kThemeHarmony[32] = {
    kC, kC, kG, kG, kAm, kAm, kF, kF,   // bars 1–4
    kC, kC, kG, kG, kF, kF, kC, kC,     // bars 5–8
    kF, kF, kC, kC, kF, kF, kG, kG,     // bars 9–12
    kC, kC, kAm, kAm, kF, kG, kC, kG,   // bars 13–16: back to the start through G
};

// The theme's melody: {beat, length, MIDI}; a cheerful tune in C, sixteen bars of four beats.
constexpr float kThemeMelody[][3] = {
    // bar 1–4
    {0, 1, 72}, {1, 1, 76}, {2, 1.5f, 79}, {3.5f, 0.5f, 76},
    {4, 1, 74}, {5, 1, 79}, {6, 1.5f, 83}, {7.5f, 0.5f, 79},
    {8, 1, 76}, {9, 1, 81}, {10, 1, 84}, {11, 1, 81},
    {12, 1.5f, 77}, {13.5f, 0.5f, 76}, {14, 2, 74},
    // bar 5–8
    {16, 1, 72}, {17, 1, 76}, {18, 1.5f, 79}, {19.5f, 0.5f, 76},
    {20, 1, 74}, {21, 1, 79}, {22, 1, 83}, {23, 1, 86},
    {24, 1, 84}, {25, 1, 81}, {26, 1, 77}, {27, 1, 74},
    {28, 3, 72},
    // bar 9–12
    {32, 0.5f, 81}, {32.5f, 0.5f, 81}, {33, 1, 81}, {34, 1, 79}, {35, 1, 77},
    {36, 0.5f, 79}, {36.5f, 0.5f, 79}, {37, 1, 79}, {38, 1, 76}, {39, 1, 72},
    {40, 1, 77}, {41, 1, 81}, {42, 1, 84}, {43, 1, 81},
    {44, 2, 79}, {46, 1, 74}, {47, 1, 71},
    // bar 13–16
    {48, 1, 72}, {49, 1, 76}, {50, 1.5f, 79}, {51.5f, 0.5f, 76},
    {52, 1, 76}, {53, 1, 81}, {54, 1.5f, 84}, {55.5f, 0.5f, 81},
    {56, 1, 77}, {57, 1, 81}, {58, 1, 79}, {59, 1, 74},
    {60, 2, 72}, {62, 1, 74}, {63, 0.75f, 71},
};

Tune Theme() {
  Tune tune{"TolvenarixTheme", 116.0f, 64.0f, true, 0.55f, {}};
  Track melody{kLead, 0.50f, {}};
  for (const auto& n : kThemeMelody) melody.notes.push_back({n[0], n[1] * 0.92f, static_cast<int>(n[2]), 0.9f});
  Track bass{kBass, 0.42f, {}};
  Track plucks{kPluck, 0.16f, {}};
  for (int half = 0; half < 32; ++half) {
    const Chord& chord = kThemeHarmony[half];
    const float beat = static_cast<float>(half) * 2.0f;
    // Bass on the strong beat, its octave lightly on the weak one; the chord on the off-beat.
    bass.notes.push_back({beat, 0.9f, chord.root, 1.0f});
    bass.notes.push_back({beat + 1.0f, 0.45f, chord.root + 12, 0.55f});
    for (int k = 0; k < 3; ++k) {
      plucks.notes.push_back({beat + 1.0f, 0.3f, chord.notes[k], 0.9f});
      plucks.notes.push_back({beat + 1.5f, 0.2f, chord.notes[k], 0.55f});
    }
  }
  Track shaker{kShaker, 0.10f, {}};
  for (int eighth = 0; eighth < 128; ++eighth)
    shaker.notes.push_back({static_cast<float>(eighth) * 0.5f, 0.05f, 60, (eighth % 2) ? 0.9f : 0.45f});
  // A little chime at the top of every four bars.
  Track sparkle{kBell, 0.10f, {}};
  for (int phrase = 0; phrase < 4; ++phrase) {
    const float beat = static_cast<float>(phrase) * 16.0f + 14.0f;
    sparkle.notes.push_back({beat, 0.3f, 91, 0.8f});
    sparkle.notes.push_back({beat + 0.5f, 0.3f, 96, 0.7f});
  }
  tune.tracks = {melody, bass, plucks, shaker, sparkle};
  tune.halfRate = true;
  return tune;
}

}  // namespace

const std::vector<Instrument>& Instruments() {
  //                          harmonics                         att    dec    sus   rel   glide vibD    vibR  noise bFrom bTo
  static const std::vector<Instrument> table = {
      /* kBell     */ {{1, 0.25f, 0, 0.3f, 0, 0.1f, 0, 0.05f}, 0.003f, 0.40f, 0.0f, 0.30f, 1.0f, 0.0f, 0.0f, 0, 0, 0},
      /* kLead     */ {{1, 0.3f, 0.12f, 0.05f, 0.02f, 0, 0, 0}, 0.02f, 0.30f, 0.55f, 0.07f, 1.0f, 0.004f, 5.5f, 0, 0, 0},
      /* kPluck    */ {{1, 0.5f, 0.3f, 0.15f, 0.08f, 0.04f, 0, 0}, 0.004f, 0.16f, 0.0f, 0.08f, 1.0f, 0.0f, 0.0f, 0, 0, 0},
      /* kBass     */ {{1, 0.35f, 0.12f, 0.04f, 0, 0, 0, 0}, 0.01f, 0.25f, 0.5f, 0.06f, 1.0f, 0.0f, 0.0f, 0, 0, 0},
      /* kPop      */ {{1, 0.1f, 0, 0, 0, 0, 0, 0}, 0.002f, 0.035f, 0.0f, 0.03f, 0.55f, 0.0f, 0.0f, 0, 0, 0},
      /* kBlipUp   */ {{1, 0, 0.2f, 0, 0.05f, 0, 0, 0}, 0.004f, 0.09f, 0.0f, 0.04f, 1.9f, 0.0f, 0.0f, 0, 0, 0},
      /* kPlopDown */ {{1, 0.15f, 0, 0, 0, 0, 0, 0}, 0.003f, 0.09f, 0.0f, 0.05f, 0.42f, 0.0f, 0.0f, 0, 0, 0},
      /* kSwish    */ {{0, 0, 0, 0, 0, 0, 0, 0}, 0.16f, 0.10f, 0.0f, 0.05f, 1.0f, 0.0f, 0.0f, 1, 0.05f, 0.45f},
      /* kShaker   */ {{0, 0, 0, 0, 0, 0, 0, 0}, 0.002f, 0.022f, 0.0f, 0.02f, 1.0f, 0.0f, 0.0f, 1, 0.75f, 0.75f},
      /* kJingle   */ {{1, 0, 0.3f, 0, 0.15f, 0, 0.07f, 0}, 0.004f, 0.16f, 0.3f, 0.08f, 1.0f, 0.003f, 6.0f, 0, 0, 0},
      /* kHorn     */ {{1, 0.7f, 0.5f, 0.35f, 0.22f, 0.12f, 0.06f, 0.03f}, 0.03f, 0.20f, 0.7f, 0.08f, 1.0f, 0.005f, 5.0f, 0, 0, 0},
      /* kSoft     */ {{1, 0.12f, 0.04f, 0, 0, 0, 0, 0}, 0.025f, 0.22f, 0.25f, 0.06f, 0.97f, 0.0f, 0.0f, 0, 0, 0},
      /* kSparkle  */ {{1, 0.25f, 0, 0.3f, 0, 0.1f, 0, 0.05f}, 0.003f, 0.12f, 0.0f, 0.08f, 1.0f, 0.0f, 0.0f, 0, 0, 0},
  };
  return table;
}

std::vector<std::pair<ZorvikAudio, Tune>> GameTunes() {
  std::vector<std::pair<ZorvikAudio, Tune>> tunes;
  // Timings of the cues are in seconds: 60 beats a minute.
  tunes.push_back({ZorvikAudio::AfterProcess,
                   {"AfterProcess", 60.0f, 0.0f, false, 0.50f,
                    {{kBell, 1.0f, {{0.00f, 0.5f, 84, 0.8f}, {0.08f, 0.5f, 88, 0.85f}, {0.16f, 0.5f, 91, 0.9f},
                                    {0.24f, 0.8f, 96, 1.0f}}},
                     {kBell, 0.35f, {{0.24f, 0.8f, 103, 0.6f}}}}}});
  tunes.push_back({ZorvikAudio::GamePlayStart,
                   {"GamePlayStart", 60.0f, 0.0f, false, 0.50f,
                    {{kJingle, 1.0f, {{0.00f, 0.11f, 67, 0.8f}, {0.12f, 0.11f, 72, 0.85f}, {0.24f, 0.11f, 76, 0.9f},
                                      {0.36f, 0.45f, 79, 1.0f}, {0.60f, 0.40f, 84, 0.9f}}},
                     {kBass, 0.6f, {{0.36f, 0.5f, 48, 1.0f}}},
                     {kBell, 0.3f, {{0.60f, 0.5f, 96, 0.7f}}}}}});
  tunes.push_back({ZorvikAudio::ButtonPress,
                   {"ButtonPress", 60.0f, 0.0f, false, 0.38f, {{kPop, 1.0f, {{0.0f, 0.06f, 81, 1.0f}}}}}});
  tunes.push_back({ZorvikAudio::PickNumber,
                   {"PickNumber", 60.0f, 0.0f, false, 0.40f, {{kBlipUp, 1.0f, {{0.0f, 0.12f, 72, 1.0f}}}}}});
  tunes.push_back({ZorvikAudio::DropNumber,
                   {"DropNumber", 60.0f, 0.0f, false, 0.45f, {{kPlopDown, 1.0f, {{0.0f, 0.14f, 76, 1.0f}}}}}});
  tunes.push_back({ZorvikAudio::SlideNumberLine,
                   {"SlideNumberLine", 60.0f, 0.0f, false, 0.35f, {{kSwish, 1.0f, {{0.0f, 0.30f, 60, 1.0f}}}}}});
  tunes.push_back({ZorvikAudio::TolvenarixTheme, Theme()});
  // Two soft, falling notes after the drop's own plop: "not there, once more", never a buzzer.
  tunes.push_back({ZorvikAudio::TryAgain,
                   {"TryAgain", 60.0f, 0.0f, false, 0.30f,
                    {{kSoft, 1.0f, {{0.12f, 0.14f, 76, 0.9f}, {0.30f, 0.22f, 72, 0.8f}}}}}});
  // Brass calling up the C major chord, a held chord with a bass under it and bells sparkling on
  // top; it comes in as the step's chime rings and has rung out within two seconds.
  tunes.push_back({ZorvikAudio::Fanfare,
                   {"Fanfare", 60.0f, 0.0f, false, 0.55f,
                    {{kHorn, 1.0f, {{0.20f, 0.10f, 67, 0.8f}, {0.32f, 0.10f, 67, 0.8f}, {0.44f, 0.12f, 72, 0.9f},
                                    {0.58f, 0.12f, 76, 0.9f}, {0.72f, 0.45f, 79, 1.0f}}},
                     {kHorn, 0.45f, {{0.72f, 0.45f, 72, 0.9f}, {0.72f, 0.45f, 76, 0.9f}}},
                     {kBass, 0.55f, {{0.44f, 0.25f, 48, 1.0f}, {0.72f, 0.45f, 36, 1.0f}}},
                     {kSparkle, 0.35f, {{0.80f, 0.2f, 96, 0.7f}, {0.92f, 0.2f, 100, 0.7f}, {1.04f, 0.3f, 103, 0.8f}}}}}});
  // A soft, low "mm-mm", quieter than every other cue: this one is not now.
  tunes.push_back({ZorvikAudio::TileAsleep,
                   {"TileAsleep", 60.0f, 0.0f, false, 0.22f,
                    {{kPlopDown, 1.0f, {{0.0f, 0.08f, 67, 0.8f}, {0.11f, 0.10f, 62, 0.7f}}}}}});
  return tunes;
}

namespace {

// Work is counted in units of about one sample synthesised; mixing a made voice in, doubling the
// rate and the levelling passes are far cheaper per sample; so is clearing fresh memory, though
// touching it the first time costs more than the clearing itself.
constexpr size_t kSamplesMixedPerUnit = 8;
constexpr size_t kSamplesPassedPerUnit = 8;
constexpr size_t kSamplesDoubledPerUnit = 2;
constexpr size_t kSamplesClearedPerUnit = 2;

// How many samples `units` of work cover, at `perUnit` a unit (at least one; never wrapping).
size_t SamplesFor(size_t units, size_t perUnit) {
  if (units == 0) return perUnit;
  return units > static_cast<size_t>(-1) / perUnit ? static_cast<size_t>(-1) : units * perUnit;
}

// A tune being made, a slice at a time: its notes, then (made at half rate) doubled up, then
// levelled. Nothing is allocated until its first slice.
struct RenderJob {
  Tune tune;
  int rate = kSampleRate;
  float secondsPerBeat = 0.5f;
  enum class Stage { Begin, Clearing, Notes, Growing, Doubling, Peak, Level, Done } stage = Stage::Begin;
  std::vector<float> out;
  size_t total = 0;  // samples at the making rate
  size_t track = 0;
  size_t note = 0;
  // Voices heard more than once in the track, kept until their last use, with the uses left.
  std::map<std::pair<int, long long>, std::vector<float>> voices;
  std::map<std::pair<int, long long>, int> usesLeft;
  bool trackBegun = false;
  std::vector<float> scratch;  // the voice being made; grows to the track's longest note
  bool voiceOpen = false;      // a voice is part made in `scratch`
  Voice voice;
  long long room = 0;          // the room the voice being made has
  uint32_t noiseState = 0x9E3779B9u;
  size_t position = 0;
  float peak = 0.0f;
  float head[3] = {0, 0, 0};  // the loop's first and last samples, kept while doubling in place
  float last = 0.0f;
};

RenderJob BeginRender(const Tune& tune) {
  RenderJob job;
  job.tune = tune;
  // Long tunes are made at half rate and doubled up at the end: it halves the work, and nearly all
  // their partials lie below the half rate's limit (only the chime's faintest top ones fold down).
  job.rate = tune.halfRate ? kSampleRate / 2 : kSampleRate;
  job.secondsPerBeat = 60.0f / tune.bpm;
  return job;
}

long long HeldSamples(const RenderJob& job, const Note& n) {
  return std::max<long long>(1, std::lround(n.length * job.secondsPerBeat * static_cast<float>(job.rate)));
}

// Works out the job's length and takes room for its output (touched later, a slice at a time).
void Allocate(RenderJob& job) {
  const std::vector<Instrument>& instruments = Instruments();
  if (job.tune.loop) {
    job.total = static_cast<size_t>(std::lround(job.tune.beats * job.secondsPerBeat * static_cast<float>(job.rate)));
  } else {
    float end = 0.0f;
    for (const Track& track : job.tune.tracks)
      for (const Note& n : track.notes)
        end = std::max(end, (n.beat + n.length) * job.secondsPerBeat +
                                instruments[static_cast<size_t>(track.instrument)].release * 6.9f);
    job.total = static_cast<size_t>(std::ceil(end * static_cast<float>(job.rate))) + 1;
  }
  // Room for the doubled tune from the start, so that doubling in place never moves it.
  job.out.reserve(job.tune.halfRate ? job.total * 2 : job.total);
  job.stage = RenderJob::Stage::Clearing;
}

// Grows the output with silence towards `size`, a slice of up to `budget` units (fresh memory is
// slow to touch the first time); returns the work done.
size_t GrowSome(RenderJob& job, size_t size, size_t budget) {
  const size_t count = std::min(size - std::min(size, job.out.size()), SamplesFor(budget, kSamplesClearedPerUnit));
  job.out.resize(job.out.size() + count);
  return count / kSamplesClearedPerUnit + 1;
}

// Takes the next note up to about `budget` units further: makes its voice (a long one over
// several slices), then mixes it in; or moves to the next track. Returns the work done.
size_t RenderNote(RenderJob& job, size_t budget) {
  const std::vector<Instrument>& instruments = Instruments();
  if (job.track >= job.tune.tracks.size()) {
    job.voices.clear();
    job.usesLeft.clear();
    job.scratch = {};
    job.position = 0;
    job.stage = job.tune.halfRate ? RenderJob::Stage::Growing : RenderJob::Stage::Peak;
    return 0;
  }
  const Track& track = job.tune.tracks[job.track];
  if (!job.trackBegun) {
    // Tunes repeat their notes: each (pitch, length) is synthesised once and mixed in at every
    // use; those heard again are kept until their last use.
    job.trackBegun = true;
    job.voices.clear();
    job.usesLeft.clear();
    for (const Note& n : track.notes) ++job.usesLeft[std::make_pair(n.midi, HeldSamples(job, n))];
  }
  if (job.note >= track.notes.size()) {
    ++job.track;
    job.note = 0;
    job.trackBegun = false;
    return 0;
  }
  const Instrument& inst = instruments[static_cast<size_t>(track.instrument)];
  const Note& n = track.notes[job.note];
  const long long held = HeldSamples(job, n);
  const auto key = std::make_pair(n.midi, held);
  size_t work = 0;
  const float* src = nullptr;
  size_t length = 0;
  auto kept = job.voices.find(key);
  if (kept != job.voices.end()) {
    src = kept->second.data();
    length = kept->second.size();
  } else {
    if (!job.voiceOpen) {
      // The tail ends where the release has fallen below -60 dB.
      job.room = held + std::lround(inst.release * 6.9f * static_cast<float>(job.rate));
      if (job.scratch.size() < static_cast<size_t>(job.room)) job.scratch.resize(static_cast<size_t>(job.room));
      job.voice = StartVoice(inst, n.midi, job.rate);
      job.voiceOpen = true;
    }
    const long long from = job.voice.at;
    const long long count = budget > static_cast<size_t>(job.room) ? job.room : static_cast<long long>(budget);
    const bool ended = RendererFor(inst)(inst, TableFor(track.instrument).data(), held, job.rate, job.noiseState,
                                         job.scratch.data(), job.room, job.voice, count);
    work += static_cast<size_t>(job.voice.at - from);
    // A long voice goes on in the next slice, where it stopped.
    if (!ended) return work;
    job.voiceOpen = false;
    length = static_cast<size_t>(job.voice.at);
    src = job.scratch.data();
    if (job.usesLeft[key] > 1) {
      kept = job.voices.emplace(key, std::vector<float>(job.scratch.begin(), job.scratch.begin() + job.voice.at)).first;
      src = kept->second.data();
    }
  }
  ++job.note;
  const int usesLeft = --job.usesLeft[key];
  const float amplitude = track.gain * n.velocity;
  const size_t total = job.total;
  const size_t start = static_cast<size_t>(std::lround(n.beat * job.secondsPerBeat * static_cast<float>(job.rate)));
  // Straight runs (before the end, then folded onto the start) so the mix stays simple.
  const size_t first = start < total ? std::min(length, total - start) : 0;
  if (first > 0) MixInto(job.out.data() + start, src, first, amplitude);
  if (job.tune.loop && total > 0) {
    // A looping tune folds its ringing end onto its start; a one-shot simply ends.
    size_t i = first;
    size_t at = (start + i) % total;
    while (i < length) {
      const size_t run = std::min(length - i, total - at);
      MixInto(job.out.data() + at, src + i, run, amplitude);
      i += run;
      at = 0;
    }
  }
  work += length / kSamplesMixedPerUnit;
  if (usesLeft == 0 && kept != job.voices.end()) job.voices.erase(kept);
  return work + 1;
}

// Doubles the rate in place, from the end backwards, a slice of up to `budget` units; returns the
// work done. The new samples between two old ones come from a four-point cubic through their
// neighbours (round the seam for a loop, so it stays smooth); the peak is found on the way.
size_t DoubleSome(RenderJob& job, size_t budget) {
  std::vector<float>& s = job.out;
  const size_t n = job.total;
  if (job.position == 0) {
    // Writing sample k's pair overwrites samples from 2k on; the few read after that are kept.
    for (size_t j = 0; j < 3 && j < n; ++j) job.head[j] = s[j];
    job.last = n > 0 ? s[n - 1] : 0.0f;
    job.position = n;
  }
  const long long len = static_cast<long long>(n);
  auto at = [&](long long k) -> float {
    if (job.tune.loop) {
      k = (k % len + len) % len;
    } else if (k < 0 || k >= len) {
      return 0.0f;
    }
    if (k < 3) return job.head[k];
    if (k == len - 1) return job.last;
    return s[static_cast<size_t>(k)];
  };
  const size_t count = std::min(job.position, SamplesFor(budget, kSamplesDoubledPerUnit));
  const size_t stop = job.position - count;
  float peak = job.peak;
  for (size_t k = job.position; k-- > stop;) {
    float x0, x1, x2, x3;
    if (k >= 1 && k + 2 < n) {
      x0 = s[k - 1];
      x1 = s[k];
      x2 = s[k + 1];
      x3 = s[k + 2];
    } else {
      const long long i = static_cast<long long>(k);
      x0 = at(i - 1);
      x1 = at(i);
      x2 = at(i + 1);
      x3 = at(i + 2);
    }
    const float between = (9.0f * (x1 + x2) - x0 - x3) / 16.0f;
    s[2 * k] = x1;
    s[2 * k + 1] = between;
    peak = std::max(peak, std::max(std::fabs(x1), std::fabs(between)));
  }
  job.peak = peak;
  job.position = stop;
  if (stop == 0) {
    job.position = 0;
    job.stage = RenderJob::Stage::Level;
  }
  return count / kSamplesDoubledPerUnit;
}

// Takes the job further by about `budget` units of work (mixing a note in is never split, so a
// slice may run over by that); returns the work done.
size_t Advance(RenderJob& job, size_t budget) {
  using Stage = RenderJob::Stage;
  size_t done = 0;
  while (job.stage != Stage::Done && done < budget) {
    const size_t left = budget - done;
    switch (job.stage) {
      case Stage::Begin:
        Allocate(job);
        break;
      case Stage::Clearing:
        done += GrowSome(job, job.total, left);
        if (job.out.size() == job.total) job.stage = Stage::Notes;
        break;
      case Stage::Notes:
        done += RenderNote(job, left);
        break;
      case Stage::Growing:
        done += GrowSome(job, job.total * 2, left);
        if (job.out.size() == job.total * 2) job.stage = Stage::Doubling;
        break;
      case Stage::Doubling:
        done += DoubleSome(job, left);
        break;
      case Stage::Peak: {
        const size_t count = std::min(job.out.size() - job.position, SamplesFor(left, kSamplesPassedPerUnit));
        job.peak = PeakOf(job.out.data() + job.position, count, job.peak);
        job.position += count;
        done += count / kSamplesPassedPerUnit + 1;
        if (job.position == job.out.size()) {
          job.position = 0;
          job.stage = Stage::Level;
        }
        break;
      }
      case Stage::Level: {
        const float scale = job.peak > 0.0f ? job.tune.peak / job.peak : 1.0f;
        const size_t count = std::min(job.out.size() - job.position, SamplesFor(left, kSamplesPassedPerUnit));
        ScaleBy(job.out.data() + job.position, count, scale);
        job.position += count;
        done += count / kSamplesPassedPerUnit + 1;
        if (job.position < job.out.size()) break;
        // A one-shot ends on silence (its last samples fade) so it never clicks off.
        if (!job.tune.loop) {
          std::vector<float>& out = job.out;
          const size_t total = out.size();
          const size_t fade = std::min<size_t>(total, 220);
          for (size_t i = 0; i < fade; ++i) out[total - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
        job.stage = Stage::Done;
        break;
      }
      case Stage::Done:
        break;
    }
  }
  return done;
}

std::vector<float> FinishRender(RenderJob& job) {
  Advance(job, static_cast<size_t>(-1));
  return std::move(job.out);
}

// Clips still being made, in the order they are made: the menu's cues first (the first a child
// can ask for), then the exercises', then the theme (due three seconds after start-up).
struct PendingClip {
  std::shared_ptr<platform::AudioClip> clip;
  RenderJob job;
};

std::vector<PendingClip>& Pending() {
  static std::vector<PendingClip> pending;
  return pending;
}

constexpr ZorvikAudio kBakingOrder[] = {ZorvikAudio::ButtonPress,     ZorvikAudio::GamePlayStart,
                                        ZorvikAudio::PickNumber,      ZorvikAudio::DropNumber,
                                        ZorvikAudio::SlideNumberLine, ZorvikAudio::TileAsleep,
                                        ZorvikAudio::AfterProcess,    ZorvikAudio::TryAgain,
                                        ZorvikAudio::Fanfare,         ZorvikAudio::TolvenarixTheme};

int BakingRank(ZorvikAudio cue) {
  int rank = 0;
  for (ZorvikAudio c : kBakingOrder) {
    if (c == cue) return rank;
    ++rank;
  }
  return rank;
}

using ClipList = std::vector<std::pair<ZorvikAudio, std::shared_ptr<const platform::AudioClip>>>;

const ClipList& SharedClips() {
  static const ClipList clips = [] {
    ClipList made;
    std::vector<std::pair<int, PendingClip>> queue;
    for (auto& [cue, tune] : GameTunes()) {
      auto clip = std::make_shared<platform::AudioClip>();
      clip->name = tune.name;
      clip->sampleRate = kSampleRate;
      // Named now, made later: nothing is synthesised until the first slice.
      queue.push_back({BakingRank(cue), PendingClip{clip, BeginRender(tune)}});
      made.emplace_back(cue, std::move(clip));
    }
    std::stable_sort(queue.begin(), queue.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [rank, pending] : queue) Pending().push_back(std::move(pending));
    return made;
  }();
  return clips;
}

}  // namespace

std::vector<float> Render(const Tune& tune) {
  RenderJob job = BeginRender(tune);
  return FinishRender(job);
}

bool BakeSome(int work) {
  std::vector<PendingClip>& pending = Pending();
  size_t left = work > 0 ? static_cast<size_t>(work) : 0;
  while (left > 0 && !pending.empty()) {
    PendingClip& next = pending.front();
    const size_t done = Advance(next.job, left);
    left = done < left ? left - done : 0;
    if (next.job.stage == RenderJob::Stage::Done) {
      next.clip->samples = std::move(next.job.out);
      pending.erase(pending.begin());
    }
  }
  return !pending.empty();
}

void Finish(const platform::AudioClip* clip) {
  std::vector<PendingClip>& pending = Pending();
  auto it = std::find_if(pending.begin(), pending.end(), [clip](const PendingClip& p) { return p.clip.get() == clip; });
  if (it == pending.end()) return;
  it->clip->samples = FinishRender(it->job);
  pending.erase(it);
}

bool InTheMaking(const platform::AudioClip* clip) {
  const std::vector<PendingClip>& pending = Pending();
  return std::any_of(pending.begin(), pending.end(), [clip](const PendingClip& p) { return p.clip.get() == clip; });
}

void FinishBaking() {
  for (PendingClip& p : Pending()) p.clip->samples = FinishRender(p.job);
  Pending().clear();
}

const ClipList& GameClipsInTheMaking() { return SharedClips(); }

const ClipList& GameClips() {
  const ClipList& clips = SharedClips();
  FinishBaking();
  return clips;
}

}  // namespace game::synth
