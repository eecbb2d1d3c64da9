#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>

namespace platform::sdl {

namespace {

// The synth makes mono floats at this rate; the device is asked for exactly that, and SDL
// converts for hardware that wants something else.
constexpr int kDeviceRate = 44100;
constexpr Uint16 kDeviceSamples = 1024;

}  // namespace

SdlAudioOutput::Locked::Locked(const SdlAudioOutput& output) : _device(output._open ? output._device : 0) {
  if (_device) SDL_LockAudioDevice(_device);
}

SdlAudioOutput::Locked::~Locked() {
  if (_device) SDL_UnlockAudioDevice(_device);
}

SdlAudioOutput::~SdlAudioOutput() {
  if (_open) SDL_CloseAudioDevice(_device);  // waits for the device's thread to finish
  if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int length) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  output->_mixer.Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

std::string SdlAudioOutput::Open() {
  if (_open) return {};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio (") + SDL_GetError() + ")";
  _subsystemStarted = true;
  SDL_AudioSpec want{};
  want.freq = kDeviceRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kDeviceSamples;
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    std::string why = std::string("no audio device (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystemStarted = false;
    return why;
  }
  _frequency = have.freq > 0 ? have.freq : kDeviceRate;
  _open = true;
  // Main voices asked for before the device was there start now (looping music, mostly).
  for (auto& [source, state] : _sources) {
    if (!state.pendingClip) continue;
    std::shared_ptr<const AudioClip> clip = std::move(state.pendingClip);
    bool stillDue = state.pendingLoop || Now() < state.mainStartedAt + state.mainSeconds;
    if (stillDue) StartMain(*source, state, *clip, state.pendingLoop);
  }
  SDL_PauseAudioDevice(_device, 0);
  return {};
}

double SdlAudioOutput::Now() const { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

float SdlAudioOutput::Gain(const SourceState& state) const {
  if (state.muted || !(state.volume > 0.0f)) return 0.0f;
  return state.volume >= 1.0f ? 1.0f : state.volume;
}

VoiceMixer::Samples SdlAudioOutput::SamplesFor(const AudioSource& source, const AudioClip& clip) {
  if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
  // The source's own clip is played where it lies; the voice keeps the clip alive.
  if (source.clip.get() == &clip) return VoiceMixer::Samples(source.clip, &source.clip->samples);
  // A clip passed only by reference may be gone before its voice ends: the voice plays a copy,
  // kept for the next time.
  auto it = _clips.find(&clip);
  if (it != _clips.end()) {
    const CachedClip& c = it->second;
    if (c.name == clip.name && c.sampleCount == clip.samples.size() && c.sampleRate == clip.sampleRate) return c.samples;
    // Another clip now lives at that address: the old one is gone.
    _clips.erase(it);
  }
  CachedClip cached;
  cached.name = clip.name;
  cached.sampleCount = clip.samples.size();
  cached.sampleRate = clip.sampleRate;
  cached.samples = std::make_shared<const std::vector<float>>(clip.samples);
  return _clips.emplace(&clip, std::move(cached)).first->second.samples;
}

void SdlAudioOutput::StartMain(const AudioSource& source, SourceState& state, const AudioClip& clip, bool loop) {
  state.mainClip = &clip;
  state.mainLoop = loop;
  state.mainStartedAt = Now();
  state.mainSeconds = clip.Seconds();
  if (!_open) return;
  VoiceMixer::Samples samples = SamplesFor(source, clip);
  Locked lock(*this);
  _mixer.Stop(state.mainVoice);
  // The gain is set as the voice starts, so a muted source never clicks in loud.
  state.mainVoice = samples ? _mixer.Start(&source, std::move(samples), static_cast<double>(clip.sampleRate) / _frequency,
                                           loop, Gain(state))
                            : 0;
}

void SdlAudioOutput::Play(const AudioSource& source, const AudioClip& clip, bool loop) {
  SourceState& state = _sources[&source];
  if (!_open) {
    // Kept until the device opens (when the source holds the clip, so it stays alive).
    state.pendingClip = source.clip.get() == &clip ? source.clip : nullptr;
    state.pendingLoop = loop;
  }
  StartMain(source, state, clip, loop);
}

void SdlAudioOutput::PlayOneShot(const AudioSource& source, const AudioClip& clip) {
  SourceState& state = _sources[&source];
  if (!_open) return;
  VoiceMixer::Samples samples = SamplesFor(source, clip);
  if (!samples) return;
  Locked lock(*this);
  // With every voice busy this cue is skipped rather than cutting another.
  _mixer.Start(&source, std::move(samples), static_cast<double>(clip.sampleRate) / _frequency, false, Gain(state));
}

void SdlAudioOutput::Stop(const AudioSource& source) {
  auto it = _sources.find(&source);
  if (it == _sources.end()) return;
  SourceState& state = it->second;
  if (_open) {
    Locked lock(*this);
    _mixer.Stop(state.mainVoice);
  }
  state.mainVoice = 0;
  state.mainClip = nullptr;
  state.mainLoop = false;
  state.mainSeconds = 0;
  state.pendingClip.reset();
}

void SdlAudioOutput::SetVolume(const AudioSource& source, float volume, bool muted) {
  SourceState& state = _sources[&source];
  state.volume = volume;
  state.muted = muted;
  if (!_open) return;
  Locked lock(*this);
  _mixer.SetGain(&source, Gain(state));
}

bool SdlAudioOutput::IsPlaying(const AudioSource& source) const {
  auto it = _sources.find(&source);
  if (it == _sources.end()) return false;
  const SourceState& state = it->second;
  if (_open && !state.pendingClip) {
    Locked lock(*this);
    return _mixer.IsPlaying(state.mainVoice);
  }
  if (!state.mainClip) return false;
  return state.mainLoop || Now() < state.mainStartedAt + state.mainSeconds;
}

int SdlAudioOutput::Voices(const AudioSource& source) const {
  if (!_open) return 0;
  Locked lock(*this);
  return _mixer.Voices(&source);
}

uint64_t SdlAudioOutput::StartVoice(const void* owner, VoiceMixer::Samples samples, int sampleRate, float gain) {
  if (!_open || !samples || sampleRate <= 0) return 0;
  Locked lock(*this);
  return _mixer.Start(owner, std::move(samples), static_cast<double>(sampleRate) / _frequency, false, gain);
}

void SdlAudioOutput::StopVoice(uint64_t id) {
  if (!_open || id == 0) return;
  Locked lock(*this);
  _mixer.Stop(id);
}

bool SdlAudioOutput::VoicePlaying(uint64_t id) const {
  if (!_open || id == 0) return false;
  Locked lock(*this);
  return _mixer.IsPlaying(id);
}

bool SdlAudioOutput::VoiceBegun(uint64_t id) const {
  if (!_open || id == 0) return false;
  Locked lock(*this);
  return _mixer.HasBegun(id);
}

void SdlAudioOutput::Forget(const AudioSource& source) {
  if (_open) {
    Locked lock(*this);
    _mixer.StopOwner(&source);
  }
  _sources.erase(&source);
}

}  // namespace platform::sdl
