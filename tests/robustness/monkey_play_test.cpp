// Seeded monkey play over every screen, every skip-counting variant and both languages.
//   NUMBERPATH_MONKEY_SEEDS   seeds per variant (default 2; the full run is 20)
//   NUMBERPATH_MONKEY_EVENTS  events per seed (default 5000; the full run is 50000)
//   NUMBERPATH_MONKEY_SEED    the first seed (default 1); variant v plays the seeds from
//                             first + v × seeds on, so that no two variants play the same list
//   NUMBERPATH_MONKEY_ONLY_SEED  plays that one seed (with a --gtest_filter for the variant)
//   NUMBERPATH_MONKEY_SHRINK_PLAYS  plays spent shrinking a failing list (default 80)
//   NUMBERPATH_MONKEY_SHRINK_SECONDS  and about how long (default 180)
// A failing seed prints the seed, the shortest event list found that still fails (pasteable into
// a pinning test) and what each of its events touched.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/robustness/monkey.h"

namespace {

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  return (end && *end == '\0' && v > 0) ? static_cast<int>(v) : fallback;
}

struct Variant {
  const char* culture;
  const char* rhythm;
  int index;  // each variant plays seeds of its own
};

class MonkeyPlay : public ::testing::TestWithParam<Variant> {};

TEST_P(MonkeyPlay, RandomPlayKeepsEveryInvariant) {
  const int seeds = EnvInt("NUMBERPATH_MONKEY_SEEDS", 2);
  const int events = EnvInt("NUMBERPATH_MONKEY_EVENTS", 5000);
  const int firstSeed = EnvInt("NUMBERPATH_MONKEY_SEED", 1);
  const int shrinkPlays = EnvInt("NUMBERPATH_MONKEY_SHRINK_PLAYS", 80);
  const int shrinkSeconds = EnvInt("NUMBERPATH_MONKEY_SHRINK_SECONDS", 180);
  const int onlySeed = EnvInt("NUMBERPATH_MONKEY_ONLY_SEED", 0);
  monkey::Config config;
  config.culture = GetParam().culture;
  config.rhythm = GetParam().rhythm;
  config.fileStore = true;
  config.evenScreens = true;
  monkey::Figures total;
  for (int s = 0; s < seeds; ++s) {
    config.seed = static_cast<uint32_t>(firstSeed + GetParam().index * seeds + s);
    if (onlySeed > 0) {
      if (s > 0) break;
      config.seed = static_cast<uint32_t>(onlySeed);
    }
    const std::vector<monkey::Event> list = monkey::MakeEvents(config.seed, events);
    const monkey::Outcome outcome = monkey::PlayInChild(config, list);
    const monkey::Figures& f = monkey::LastFigures();
    total.events += f.events;
    total.screensOpened += f.screensOpened;
    total.menuReturns += f.menuReturns;
    total.tilesDropped += f.tilesDropped;
    total.checks += f.checks;
    for (int screen = 0; screen < monkey::kPlayedScreenCount; ++screen) total.eventsOn[screen] += f.eventsOn[screen];
    if (!outcome.failed) continue;

    std::printf("monkey: seed %u (%s, --rhythm %s) failed after event %ld: %s\nthe events before it:\n",
                config.seed, config.culture.c_str(), config.rhythm.c_str(), outcome.failedAt, outcome.what.c_str());
    std::vector<monkey::Event> played(list.begin(), list.begin() + std::min<long>(outcome.failedAt + 1, events));
    monkey::PlayInChild(config, played, std::max<long>(0, outcome.failedAt - 30));
    std::printf("monkey: shrinking (at most %d plays, about %d s)…\n", shrinkPlays, shrinkSeconds);
    monkey::Config shrunkConfig = config;
    std::vector<monkey::Event> shrunk = monkey::Shrink(shrunkConfig, list, outcome, shrinkPlays, shrinkSeconds);
    std::printf("monkey: the shortest list found (%zu events) for seed %u (%s, --rhythm %s):\n%s\n%s\n",
                shrunk.size(), config.seed, config.culture.c_str(), config.rhythm.c_str(),
                monkey::Describe(shrunkConfig).c_str(), monkey::Describe(shrunk).c_str());
    std::printf("monkey: what it does:\n");
    const monkey::Outcome again = monkey::PlayInChild(shrunkConfig, shrunk, 0);
    ADD_FAILURE() << "seed " << config.seed << " (" << config.culture << ", --rhythm " << config.rhythm
                  << "): " << outcome.what << "\nshrunk to " << shrunk.size() << " events: "
                  << (again.failed ? again.what : std::string("(the shrunk list no longer fails alone)"));
    return;
  }
  std::printf("monkey (%s, --rhythm %s): %d seeds from %d, %ld events, %ld screens opened, %ld returns to the "
              "menu, %ld drags, %ld invariant checks, 0 crashes, 0 invariant breaks\n",
              config.culture.c_str(), config.rhythm.c_str(), onlySeed > 0 ? 1 : seeds,
              onlySeed > 0 ? onlySeed : firstSeed + GetParam().index * seeds, total.events, total.screensOpened,
              total.menuReturns, total.tilesDropped, total.checks);
  // Every screen had about the same share of the play.
  std::string perScreen;
  long fewest = -1, most = 0;
  for (int screen = 0; screen < monkey::kPlayedScreenCount; ++screen) {
    const long n = total.eventsOn[screen];
    perScreen += std::string(screen ? ", " : "") + monkey::kPlayedScreens[screen] + " " + std::to_string(n);
    fewest = fewest < 0 ? n : std::min(fewest, n);
    most = std::max(most, n);
  }
  std::printf("monkey (%s, --rhythm %s): events per screen: %s (the most %.2f times the fewest)\n",
              config.culture.c_str(), config.rhythm.c_str(), perScreen.c_str(),
              fewest > 0 ? static_cast<double>(most) / static_cast<double>(fewest) : 0.0);
  if (total.events >= 2000) {
    EXPECT_LE(most, 2 * fewest) << "events per screen: " << perScreen;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryVariant, MonkeyPlay,
                         ::testing::Values(Variant{"en-US", "skip", 0}, Variant{"en-US", "range", 1},
                                           Variant{"en-US", "remainder", 2}, Variant{"tr-TR", "skip", 3},
                                           Variant{"tr-TR", "range", 4}, Variant{"tr-TR", "remainder", 5}),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                           std::string name = std::string(info.param.culture) + "_" + info.param.rhythm;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
