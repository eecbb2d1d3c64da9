#pragma once
// The game's small synth: every sound is made at load from an instrument table (wave shape,
// envelope, pitch glide, noise) and tune tables (notes by beat). No sample files.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "presentation/zorvik_audio.h"

namespace game::synth {

inline constexpr int kSampleRate = 44100;

// One voice shape.
struct Instrument {
  float harmonics[8];   // amplitudes of partials 1..8 (the wave shape)
  float attack;         // seconds to full level
  float decay;          // seconds for the level to fall by 1/e towards the sustain level
  float sustain;        // level held while the note lasts (0: a plucked or struck sound)
  float release;        // seconds for the level to fall by 1/e after the note ends
  float glide;          // pitch at the note's end ÷ pitch at its start (1: steady)
  float vibratoDepth;   // pitch wobble, fraction of the pitch
  float vibratoRate;    // wobbles per second
  float noise;          // 0: pure tone; 1: filtered noise only (a swish or a shaker)
  float noiseBrightFrom;  // noise filter brightness (0..1) at the note's start …
  float noiseBrightTo;    // … and at its end
};

// One note of a track: when it starts and how long it is held, in beats.
struct Note {
  float beat;
  float length;
  int midi;       // 69 is A 440 Hz
  float velocity; // 0..1
};

struct Track {
  int instrument;  // index into Instruments()
  float gain;
  std::vector<Note> notes;
};

// A tune: with `loop` its length is exactly `beats`, and sound that rings past the end is folded
// onto the beginning, so the clip repeats without a seam or a click.
struct Tune {
  std::string name;
  float bpm;
  float beats;
  bool loop;
  float peak;  // the loudest sample after levelling
  std::vector<Track> tracks;
  bool halfRate = false;  // made at half the output rate, then doubled (long, mellow tunes)
};

// The instrument table.
const std::vector<Instrument>& Instruments();
// The tune tables: every cue, by cue.
std::vector<std::pair<ZorvikAudio, Tune>> GameTunes();
// Renders a tune to mono samples at kSampleRate, levelled to its peak.
std::vector<float> Render(const Tune& tune);
// The cues' clips, synthesised once per process and shared (each named after its cue), complete.
const std::vector<std::pair<ZorvikAudio, std::shared_ptr<const platform::AudioClip>>>& GameClips();
// The same clips at once, named but still empty: nothing is synthesised yet. BakeSome makes them
// in slices (the menu's cues first, the long theme last); Finish completes one at once when it is
// wanted sooner. All of the making happens on the main thread.
const std::vector<std::pair<ZorvikAudio, std::shared_ptr<const platform::AudioClip>>>& GameClipsInTheMaking();
// Does about `work` more units of the clips still in the making (a unit: about one sample
// synthesised; mixing a made note in is never split); true while some work remains.
bool BakeSome(int work);
// Completes the clip now if it is one still in the making (any other clip is left as it is).
void Finish(const platform::AudioClip* clip);
// Whether the clip is one still in the making.
bool InTheMaking(const platform::AudioClip* clip);
// Completes every clip still in the making (nothing to do once all are made).
void FinishBaking();

}  // namespace game::synth
