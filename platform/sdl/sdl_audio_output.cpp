#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

namespace platform::sdl {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;

}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
  if (_open) {
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : _chunks)
      if (chunk->chunk) Mix_FreeChunk(chunk->chunk);
    Mix_CloseAudio();
  }
  _chunks.clear();
  if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioOutput::Open() {
  if (_open) return {};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio (") + SDL_GetError() + ")";
  _subsystemStarted = true;
  // The synth makes mono floats: mixing in that format lets long clips play without a copy.
  if (Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 1, 1024, nullptr, 0) != 0) {
    std::string why = std::string("no audio device (") + Mix_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystemStarted = false;
    return why;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  _frequency = frequency;
  _format = format;
  _channels = channels;
  Mix_AllocateChannels(kInitialChannels);
  _channelOwner.assign(kInitialChannels, nullptr);
  _open = true;
  // Main voices asked for before the device was there start now (looping music, mostly).
  for (auto& [source, state] : _sources) {
    if (!state.pendingClip) continue;
    std::shared_ptr<const AudioClip> clip = std::move(state.pendingClip);
    bool stillDue = state.pendingLoop || Now() < state.mainStartedAt + state.mainSeconds;
    if (stillDue) StartMain(*source, state, *clip, state.pendingLoop);
  }
  return {};
}

double SdlAudioOutput::Now() const { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

int SdlAudioOutput::MixerVolume(const SourceState& state) const {
  if (state.muted) return 0;
  float v = state.volume;
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return MIX_MAX_VOLUME;
  return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

SdlAudioOutput::Chunk* SdlAudioOutput::ChunkFor(const AudioSource& source, const AudioClip& clip) {
  auto it = _chunks.find(&clip);
  if (it != _chunks.end()) {
    Chunk& c = *it->second;
    if (c.name == clip.name && c.sampleCount == clip.samples.size() && c.sampleRate == clip.sampleRate) return &c;
    // Another clip now lives at that address: the old one is gone.
    if (c.chunk) Mix_FreeChunk(c.chunk);
    _chunks.erase(it);
  }
  if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
  auto chunk = std::make_unique<Chunk>();
  chunk->name = clip.name;
  chunk->sampleCount = clip.samples.size();
  chunk->sampleRate = clip.sampleRate;
  chunk->seconds = clip.Seconds();
  if (source.clip.get() == &clip) chunk->keep = source.clip;

  const Uint8* bytes = reinterpret_cast<const Uint8*>(clip.samples.data());
  const size_t length = clip.samples.size() * sizeof(float);
  if (length > UINT32_MAX / 16) return nullptr;
  bool inPlace = chunk->keep && _format == AUDIO_F32SYS && _channels == 1 && _frequency == clip.sampleRate;
  if (inPlace) {
    // The mixer only reads the samples; the clip stays alive through `keep`.
    chunk->chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(bytes), static_cast<Uint32>(length));
  } else {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate, _format, static_cast<Uint8>(_channels), _frequency) < 0)
      return nullptr;
    chunk->converted.resize(length * static_cast<size_t>(cvt.len_mult));
    std::memcpy(chunk->converted.data(), bytes, length);
    cvt.buf = chunk->converted.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    chunk->converted.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    chunk->converted.shrink_to_fit();
    chunk->keep.reset();
    chunk->chunk = Mix_QuickLoad_RAW(chunk->converted.data(), static_cast<Uint32>(chunk->converted.size()));
  }
  if (!chunk->chunk) return nullptr;
  return _chunks.emplace(&clip, std::move(chunk)).first->second.get();
}

int SdlAudioOutput::FreeChannel() {
  int count = static_cast<int>(_channelOwner.size());
  for (int ch = 0; ch < count; ++ch)
    if (!Mix_Playing(ch)) return ch;
  if (count >= kMaxChannels) return -1;
  int grown = count * 2 > kMaxChannels ? kMaxChannels : count * 2;
  Mix_AllocateChannels(grown);
  _channelOwner.resize(static_cast<size_t>(grown), nullptr);
  return count;
}

void SdlAudioOutput::StartMain(const AudioSource& source, SourceState& state, const AudioClip& clip, bool loop) {
  state.mainClip = &clip;
  state.mainLoop = loop;
  state.mainStartedAt = Now();
  state.mainSeconds = clip.Seconds();
  if (!_open) return;
  if (state.mainChannel >= 0 && _channelOwner[static_cast<size_t>(state.mainChannel)] == &source)
    Mix_HaltChannel(state.mainChannel);
  state.mainChannel = -1;
  Chunk* chunk = ChunkFor(source, clip);
  if (!chunk) return;
  int ch = FreeChannel();
  if (ch < 0) return;
  // The volume is set before the voice starts, so a muted source never clicks in loud.
  Mix_Volume(ch, MixerVolume(state));
  if (Mix_PlayChannel(ch, chunk->chunk, loop ? -1 : 0) < 0) return;
  _channelOwner[static_cast<size_t>(ch)] = &source;
  state.mainChannel = ch;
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
  Chunk* chunk = ChunkFor(source, clip);
  if (!chunk) return;
  int ch = FreeChannel();
  if (ch < 0) return;  // every channel busy: this cue is skipped rather than cutting another
  Mix_Volume(ch, MixerVolume(state));
  if (Mix_PlayChannel(ch, chunk->chunk, 0) < 0) return;
  _channelOwner[static_cast<size_t>(ch)] = &source;
}

void SdlAudioOutput::Stop(const AudioSource& source) {
  auto it = _sources.find(&source);
  if (it == _sources.end()) return;
  SourceState& state = it->second;
  if (_open && state.mainChannel >= 0 && _channelOwner[static_cast<size_t>(state.mainChannel)] == &source)
    Mix_HaltChannel(state.mainChannel);
  state.mainChannel = -1;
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
  int v = MixerVolume(state);
  for (size_t ch = 0; ch < _channelOwner.size(); ++ch)
    if (_channelOwner[ch] == &source && Mix_Playing(static_cast<int>(ch))) Mix_Volume(static_cast<int>(ch), v);
}

bool SdlAudioOutput::IsPlaying(const AudioSource& source) const {
  auto it = _sources.find(&source);
  if (it == _sources.end()) return false;
  const SourceState& state = it->second;
  if (_open && !state.pendingClip) {
    return state.mainChannel >= 0 && _channelOwner[static_cast<size_t>(state.mainChannel)] == &source &&
           Mix_Playing(state.mainChannel) != 0;
  }
  if (!state.mainClip) return false;
  return state.mainLoop || Now() < state.mainStartedAt + state.mainSeconds;
}

int SdlAudioOutput::Voices(const AudioSource& source) const {
  if (!_open) return 0;
  int count = 0;
  for (size_t ch = 0; ch < _channelOwner.size(); ++ch)
    if (_channelOwner[ch] == &source && Mix_Playing(static_cast<int>(ch))) ++count;
  return count;
}

void SdlAudioOutput::Forget(const AudioSource& source) {
  if (_open) {
    for (size_t ch = 0; ch < _channelOwner.size(); ++ch) {
      if (_channelOwner[ch] != &source) continue;
      Mix_HaltChannel(static_cast<int>(ch));
      _channelOwner[ch] = nullptr;
    }
  }
  _sources.erase(&source);
}

}  // namespace platform::sdl
