#include "presentation/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace game::synth {

namespace {

constexpr int kTableSize = 2048;
constexpr float kTwoPi = 6.28318530718f;

enum InstrumentId { kBell, kLead, kPluck, kBass, kPop, kBlipUp, kPlopDown, kSwish, kShaker, kJingle };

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

float MidiToHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// One note as the instrument sounds it, at full level: held for `held` samples, then released.
std::vector<float> RenderVoice(const Instrument& inst, const std::vector<float>& table, int midi, long long held,
                               int sampleRate, uint32_t& noiseState) {
  const float sr = static_cast<float>(sampleRate);
  const long long attack = std::max<long long>(1, std::lround(inst.attack * sr));
  // The tail ends where the release has fallen below -60 dB.
  const long long tail = std::lround(inst.release * 6.9f * sr);
  std::vector<float> voice(static_cast<size_t>(held + tail), 0.0f);

  const float decayMul = std::exp(-1.0f / (std::max(inst.decay, 0.001f) * sr));
  const float releaseMul = std::exp(-1.0f / (std::max(inst.release, 0.001f) * sr));
  const float glideMul = std::pow(inst.glide, 1.0f / static_cast<float>(held));
  float increment = MidiToHz(midi) * kTableSize / sr;
  // The vibrato's sine comes from a rotating pair, cheaper than a sine call per sample.
  const float w = kTwoPi * inst.vibratoRate / sr;
  float vs = 0.0f;
  float vc = 1.0f;

  float phase = 0.0f;
  float above = 1.0f - inst.sustain;
  float level = 0.0f;
  float low = 0.0f;
  float rumble = 0.0f;
  const float brightStep = (inst.noiseBrightTo - inst.noiseBrightFrom) / static_cast<float>(held);
  float bright = inst.noiseBrightFrom;
  // Locals, not the instrument's fields: the stores into `voice` could otherwise alias them.
  const float tone = 1.0f - inst.noise;
  const float noise = inst.noise;
  const float sustain = inst.sustain;
  const float vibratoDepth = inst.vibratoDepth;
  const float* wave = table.data();
  float* dst = voice.data();
  const long long length = static_cast<long long>(voice.size());
  long long end = length;

  for (long long i = 0; i < length; ++i) {
    if (i < attack) {
      level = static_cast<float>(i) / static_cast<float>(attack);
    } else if (i < held) {
      // Flushed to zero once inaudible: tiny floats are slow to multiply.
      above = above > 1e-6f ? above * decayMul : 0.0f;
      level = sustain + above;
    } else {
      level *= releaseMul;
    }
    if (i > attack && level < 1e-3f) {
      end = i;
      break;
    }
    float sample = 0.0f;
    if (tone > 0.0f) {
      const int idx = static_cast<int>(phase);
      const float frac = phase - static_cast<float>(idx);
      const float a = wave[idx & (kTableSize - 1)];
      const float b = wave[(idx + 1) & (kTableSize - 1)];
      sample = (a + (b - a) * frac) * tone;
      float inc = increment;
      if (vibratoDepth > 0.0f) {
        vs += w * vc;
        vc -= w * vs;
        inc *= 1.0f + vibratoDepth * vs;
      }
      phase += inc;
      if (phase >= kTableSize) phase -= kTableSize;
      if (i < held) increment *= glideMul;
    }
    if (noise > 0.0f) {
      noiseState ^= noiseState << 13;
      noiseState ^= noiseState >> 17;
      noiseState ^= noiseState << 5;
      const float white = static_cast<float>(noiseState) / 2147483648.0f - 1.0f;
      low += bright * (white - low);
      rumble += 0.02f * (low - rumble);
      sample += (low - rumble) * noise;
      if (i < held) bright += brightStep;
    }
    dst[i] = sample * level;
  }
  voice.resize(static_cast<size_t>(end));
  return voice;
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
  return tunes;
}

namespace {

// A tune being made, a few notes at a time, then doubled up and levelled.
struct RenderJob {
  Tune tune;
  int rate = kSampleRate;
  float secondsPerBeat = 0.5f;
  std::vector<float> out;
  size_t track = 0;
  size_t note = 0;
  bool notesDone = false;
  std::vector<float> table;
  std::map<std::pair<int, long long>, std::vector<float>> voices;
  uint32_t noiseState = 0x9E3779B9u;
  // After the notes: doubling the rate, finding the peak, levelling — each a slice at a time.
  enum class Stage { Notes, Doubling, Peak, Level, Done } stage = Stage::Notes;
  std::vector<float> finished;
  size_t position = 0;
  float peak = 0.0f;
};

RenderJob BeginRender(const Tune& tune) {
  const std::vector<Instrument>& instruments = Instruments();
  RenderJob job;
  job.tune = tune;
  // Long tunes are made at half rate and doubled up at the end: their partials lie far below the
  // half rate's limit, and it halves the work.
  job.rate = tune.halfRate ? kSampleRate / 2 : kSampleRate;
  job.secondsPerBeat = 60.0f / tune.bpm;
  size_t total = 0;
  if (tune.loop) {
    total = static_cast<size_t>(std::lround(tune.beats * job.secondsPerBeat * static_cast<float>(job.rate)));
  } else {
    float end = 0.0f;
    for (const Track& track : tune.tracks)
      for (const Note& n : track.notes)
        end = std::max(end, (n.beat + n.length) * job.secondsPerBeat +
                                instruments[static_cast<size_t>(track.instrument)].release * 6.9f);
    total = static_cast<size_t>(std::ceil(end * static_cast<float>(job.rate))) + 1;
  }
  job.out.assign(total, 0.0f);
  job.notesDone = total == 0;
  return job;
}

// Mixes up to `budget` notes into the job; true while notes remain.
bool RenderNotes(RenderJob& job, int budget) {
  const std::vector<Instrument>& instruments = Instruments();
  const size_t total = job.out.size();
  while (!job.notesDone && budget > 0) {
    if (job.track >= job.tune.tracks.size()) {
      job.notesDone = true;
      break;
    }
    const Track& track = job.tune.tracks[job.track];
    const Instrument& inst = instruments[static_cast<size_t>(track.instrument)];
    if (job.note == 0) {
      job.table = BuildTable(inst);
      job.voices.clear();
    }
    if (job.note >= track.notes.size()) {
      ++job.track;
      job.note = 0;
      continue;
    }
    const Note& n = track.notes[job.note++];
    --budget;
    const long long held = std::max<long long>(1, std::lround(n.length * job.secondsPerBeat * static_cast<float>(job.rate)));
    // Tunes repeat their notes: each (pitch, length) is synthesised once and mixed in at every use.
    auto key = std::make_pair(n.midi, held);
    auto it = job.voices.find(key);
    if (it == job.voices.end())
      it = job.voices.emplace(key, RenderVoice(inst, job.table, n.midi, held, job.rate, job.noiseState)).first;
    const std::vector<float>& voice = it->second;
    const float amplitude = track.gain * n.velocity;
    const size_t start = static_cast<size_t>(std::lround(n.beat * job.secondsPerBeat * static_cast<float>(job.rate)));
    // Two straight runs (before the end, and folded onto the start) so the mix vectorises.
    const size_t first = start < total ? std::min(voice.size(), total - start) : 0;
    float* dst = job.out.data() + start;
    const float* src = voice.data();
    for (size_t i = 0; i < first; ++i) dst[i] += src[i] * amplitude;
    if (job.tune.loop) {
      // A looping tune folds its ringing end onto its start; a one-shot simply ends.
      for (size_t i = first; i < voice.size(); ++i) job.out[(start + i) % total] += src[i] * amplitude;
    }
  }
  return !job.notesDone;
}

// Takes the job a step further after its notes, handling at most `budget` output samples; true
// while work remains.
bool FinishSome(RenderJob& job, size_t budget) {
  using Stage = RenderJob::Stage;
  if (job.stage == Stage::Notes) {
    if (RenderNotes(job, 1 << 30)) return true;
    job.voices.clear();
    job.position = 0;
    if (job.tune.halfRate) {
      job.finished.assign(job.out.size() * 2, 0.0f);
      job.stage = Stage::Doubling;
    } else {
      job.finished = std::move(job.out);
      job.stage = Stage::Peak;
    }
  }
  if (job.stage == Stage::Doubling) {
    const std::vector<float>& in = job.out;
    const size_t n = in.size();
    const size_t end = std::min(n, job.position + budget / 2);
    auto at = [&](long long k) -> float {
      const long long len = static_cast<long long>(n);
      if (job.tune.loop) return in[static_cast<size_t>((k % len + len) % len)];
      return (k < 0 || k >= len) ? 0.0f : in[static_cast<size_t>(k)];
    };
    // The new samples between two old ones come from a four-point cubic through their neighbours
    // (round the seam for a loop, so it stays smooth).
    for (size_t k = job.position; k < end; ++k) {
      job.finished[2 * k] = in[k];
      if (k >= 1 && k + 2 < n) {
        job.finished[2 * k + 1] = (9.0f * (in[k] + in[k + 1]) - in[k - 1] - in[k + 2]) / 16.0f;
      } else {
        const long long i = static_cast<long long>(k);
        job.finished[2 * k + 1] = (9.0f * (in[k] + at(i + 1)) - at(i - 1) - at(i + 2)) / 16.0f;
      }
    }
    job.position = end;
    if (end < n) return true;
    job.out.clear();
    job.out.shrink_to_fit();
    job.position = 0;
    job.stage = Stage::Peak;
    return true;
  }
  std::vector<float>& out = job.finished;
  if (job.stage == Stage::Peak) {
    const size_t end = std::min(out.size(), job.position + budget);
    for (size_t i = job.position; i < end; ++i) job.peak = std::max(job.peak, std::fabs(out[i]));
    job.position = end;
    if (end < out.size()) return true;
    job.position = 0;
    job.stage = Stage::Level;
    return true;
  }
  if (job.stage == Stage::Level) {
    const float scale = job.peak > 0.0f ? job.tune.peak / job.peak : 1.0f;
    const size_t end = std::min(out.size(), job.position + budget);
    for (size_t i = job.position; i < end; ++i) out[i] *= scale;
    job.position = end;
    if (end < out.size()) return true;
    // A one-shot ends on silence (its last samples fade) so it never clicks off.
    if (!job.tune.loop) {
      const size_t total = out.size();
      const size_t fade = std::min<size_t>(total, 220);
      for (size_t i = 0; i < fade; ++i) out[total - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    job.stage = Stage::Done;
  }
  return false;
}

std::vector<float> FinishRender(RenderJob& job) {
  while (FinishSome(job, static_cast<size_t>(-1) / 4)) {
  }
  return std::move(job.finished);
}

// Long tunes still being made for the shared clips.
struct PendingClip {
  std::shared_ptr<platform::AudioClip> clip;
  RenderJob job;
};

std::vector<PendingClip>& Pending() {
  static std::vector<PendingClip> pending;
  return pending;
}

using ClipList = std::vector<std::pair<ZorvikAudio, std::shared_ptr<const platform::AudioClip>>>;

const ClipList& SharedClips() {
  static const ClipList clips = [] {
    ClipList made;
    for (auto& [cue, tune] : GameTunes()) {
      auto clip = std::make_shared<platform::AudioClip>();
      clip->name = tune.name;
      clip->sampleRate = kSampleRate;
      if (tune.loop) {
        // The theme starts seconds after start-up: it is made in small steps meanwhile.
        Pending().push_back({clip, BeginRender(tune)});
      } else {
        clip->samples = Render(tune);
      }
      made.emplace_back(cue, std::move(clip));
    }
    return made;
  }();
  return clips;
}

}  // namespace

std::vector<float> Render(const Tune& tune) {
  RenderJob job = BeginRender(tune);
  return FinishRender(job);
}

bool BakeSome(int notes) {
  std::vector<PendingClip>& pending = Pending();
  if (pending.empty()) return false;
  PendingClip& next = pending.front();
  // Notes first; then the finishing passes, a slice of samples a call (as much work as a few notes).
  const bool working = next.job.stage == RenderJob::Stage::Notes ? RenderNotes(next.job, notes) || FinishSome(next.job, 0)
                                                                : FinishSome(next.job, static_cast<size_t>(notes) * 32768);
  if (!working) {
    next.clip->samples = std::move(next.job.finished);
    pending.erase(pending.begin());
  }
  return !pending.empty();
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
