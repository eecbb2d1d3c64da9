// The desktop voice, measured on the real game: libespeak-ng synthesising on its worker thread and
// the game's mixer playing on SDL's dummy audio driver (no sound card needed; the driver asks for
// a buffer of 1,024 samples every 23 ms, as a real device does).
//   - BM_MemoryAdded: resident memory added to the booted game, which has said nothing yet, once an
//     exercise screen has opened (the library loaded, the screen's phrases made and kept), and
//     (/EveryWord) once every number word from 0 to 100 in both languages is kept as well;
//   - BM_NumberWords/en, /tr: synthesis of every number word from 0 to 100 (those the screen had
//     not made yet) on the worker, wall time until the worker is idle;
//   - BM_PickUpToFirstSample/prepared: from the frame that delivers a tile's pick-up to the moment
//     the device reads the first sample of its spoken number (made when the screen opened);
//     /unprepared: the same for a phrase said before it was made (a cell's number never heard).
//
//   cmake --build build-bench --target game_sdl_voice_bench && build-bench/bench/game_sdl_voice_bench
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/game_scenes.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_speech_output.h"
#include "platform/world.h"
#include "presentation/voice/number_words.h"
#include "screens/screen_builders.h"
#include "testing/resident_memory.h"

namespace {

using Clock = std::chrono::steady_clock;
using game_bench::Player;

using testing_support::ResidentKilobytes;

struct VoiceGame {
  platform::sdl::SdlAudioOutput audio;
  std::unique_ptr<platform::sdl::SdlSpeechOutput> speech;
  std::unique_ptr<platform::World> world;
  std::unique_ptr<Player> player;
  std::string problem;

  VoiceGame() {
    if (std::string why = audio.Open(); !why.empty()) {
      problem = why;
      return;
    }
    speech = std::make_unique<platform::sdl::SdlSpeechOutput>(audio);
    platform::WorldServices services;
    services.audio = &audio;
    services.speech = speech.get();
    world = std::make_unique<platform::World>(std::move(services));
    world->GetLog().SetKeep(false);
    speech->SetLog(&world->GetLog());
    game::RegisterGameScreens(world->Screens(), game::GameConfig{});
    player = std::make_unique<Player>(*world, [this] { world->Tick(game_bench::kFrame); });
    if (!player->Boot()) {
      problem = "the main menu did not open";
      return;
    }
    game_bench::SettleStartUp(*player);
  }
  // Opens the screen with every tutorial seen and lets its pieces slide in.
  void Open(const char* screen) {
    player->Open(game_bench::ScreenCase{screen, screen, "skip", game_bench::Kind::Additive}, true, 1.5f);
  }
};
VoiceGame& TheGame() {
  static VoiceGame game;
  return game;
}

bool Ready(benchmark::State& state) {
  VoiceGame& g = TheGame();
  if (!g.problem.empty()) state.SkipWithError(g.problem.c_str());
  return g.problem.empty();
}

// Resident memory of the booted game before it has said anything.
long s_residentBefore = 0;

void BM_MemoryAdded(benchmark::State& state) {
  if (!Ready(state)) return;
  VoiceGame& g = TheGame();
  for (auto _ : state) {
    s_residentBefore = ResidentKilobytes();
    g.Open("Addition_2");
    g.speech->WaitUntilIdle(30.0);
    state.counters["rss_before_kb"] = static_cast<double>(s_residentBefore);
    state.counters["rss_added_kb"] = static_cast<double>(ResidentKilobytes() - s_residentBefore);
    state.counters["kept_kb"] = static_cast<double>(g.speech->KeptBytes()) / 1024.0;
  }
}

// After BM_NumberWords: every number word from 0 to 100 in both languages kept as well.
void BM_MemoryAddedWithEveryWord(benchmark::State& state) {
  if (!Ready(state)) return;
  VoiceGame& g = TheGame();
  for (auto _ : state) {
    state.counters["rss_added_kb"] = static_cast<double>(ResidentKilobytes() - s_residentBefore);
    state.counters["kept_kb"] = static_cast<double>(g.speech->KeptBytes()) / 1024.0;
  }
}

void BM_NumberWords(benchmark::State& state, game::Language language) {
  if (!Ready(state)) return;
  VoiceGame& g = TheGame();
  const char* code = language == game::Language::TR ? "tr" : "en";
  for (auto _ : state) {
    // Made afresh: a speech output of its own would share the library's one state, so the game's
    // output makes them, and those it keeps already are counted out.
    int made = 0;
    double audioSeconds = 0;
    std::vector<std::string> words;
    for (int n = 0; n <= 100; ++n)
      if (!g.speech->IsReady(game::NumberWords(n, language), code)) words.push_back(game::NumberWords(n, language));
    const auto t0 = Clock::now();
    for (const std::string& w : words) g.speech->Prepare(w, code);
    g.speech->WaitUntilIdle(60.0);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(seconds);
    for (const std::string& w : words) {
      made += g.speech->IsReady(w, code) ? 1 : 0;
      audioSeconds += static_cast<double>(g.speech->SamplesOf(w, code).size()) / g.speech->SampleRate();
    }
    state.counters["words_made"] = made;
    state.counters["ms_per_word"] = made ? seconds * 1000.0 / made : 0.0;
    state.counters["audio_s"] = audioSeconds;
  }
}

// Waits until the device has read the first sample of what the voice says; seconds since t0.
double UntilHeard(VoiceGame& g, Clock::time_point t0) {
  while (!g.speech->Heard()) {
    g.speech->Update();  // a phrase that was not ready starts here, as in a frame
    if (Clock::now() - t0 > std::chrono::seconds(2)) return -1.0;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_PickUpToFirstSample(benchmark::State& state, bool prepared) {
  if (!Ready(state)) return;
  VoiceGame& g = TheGame();
  g.Open("Addition_2");
  g.speech->WaitUntilIdle(30.0);
  std::vector<double> times;
  int unprepared = 200;  // a new cell number each time: never made before it is said
  std::minstd_rand phase(7);
  for (auto _ : state) {
    g.speech->Stop();
    g.player->Frames(2);
    double seconds = -1.0;
    if (prepared) {
      game::DragButton* tile = game_bench::DraggableTile(*g.player);
      if (!tile) {
        state.SkipWithError("no draggable tile");
        return;
      }
      const platform::Vec2 at = Player::CenterOf(tile->GetNode());
      g.player->Down(at);
      g.player->Frames(1);
      g.player->Move({at.x, at.y + 60.0f});
      // The pick-up falls anywhere in the device's 23 ms period, as a child's would.
      std::this_thread::sleep_for(std::chrono::microseconds(phase() % 23000));
      const auto t0 = Clock::now();
      g.player->Frames(1);  // the drag begins in this frame: the tile's number is said
      seconds = UntilHeard(g, t0);
      g.player->Up(at);
      g.player->Seconds(0.8f);  // the tile flies home
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(phase() % 23000));
      const auto t0 = Clock::now();
      g.speech->Say(game::NumberWords(unprepared++, game::Language::EN), "en");
      seconds = UntilHeard(g, t0);
    }
    if (seconds < 0) {
      state.SkipWithError("the phrase was never heard");
      return;
    }
    state.SetIterationTime(seconds);
    times.push_back(seconds * 1000.0);
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) {
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
  }
}

const bool registered = [] {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::RegisterBenchmark("BM_MemoryAdded", BM_MemoryAdded)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_NumberWords/en", BM_NumberWords, game::Language::EN)
      ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_NumberWords/tr", BM_NumberWords, game::Language::TR)
      ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_MemoryAdded/EveryWord", BM_MemoryAddedWithEveryWord)
      ->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PickUpToFirstSample/prepared", BM_PickUpToFirstSample, true)
      ->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PickUpToFirstSample/unprepared", BM_PickUpToFirstSample, false)
      ->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
