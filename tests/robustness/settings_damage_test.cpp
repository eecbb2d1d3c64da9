// Damaged settings files: every file cut short, every single flipped bit and many random
// multi-bit flips of a good file, in the checked form the game writes and in the plain form it
// wrote before, each with and without a good copy beside it. For every one the store is opened,
// a value is saved, and the files are read back: no value that a readable line holds is lost,
// every key whose line is gone comes from the copy, the damaged bytes lie aside untouched, the
// copy is never replaced by them (the save makes the recovered values the copy), and the game
// says so once.
//   NUMBERPATH_FIRE_DAMAGED  damaged files in all (default 22,142)
//   NUMBERPATH_FIRE_SEED     seed of the random flips (default 20261223)

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/settings_store.h"
#include "tests/robustness/settings_fire.h"

namespace {

using fire::Values;

Values SampleValues(int base) {
  Values values;
  for (size_t i = 0; i < fire::kKeys.size(); ++i)
    values[fire::kKeys[i]] = base + (i % 3 == 0 ? static_cast<int>(i + 1) * 7 : 0);
  values["SelectedIcon"] = base + 3;
  return values;
}

// A good file and where each key's line lies in it.
struct Sample {
  const char* form;
  std::string bytes;
  Values values;
  std::map<std::string, size_t> lineAt;  // offset of "key=value\n"
};

Sample MakeSample(const char* form, std::string bytes, const Values& values) {
  Sample s{form, std::move(bytes), values, {}};
  for (auto& [key, value] : values) s.lineAt[key] = s.bytes.find(key + "=" + std::to_string(value) + "\n");
  return s;
}

std::string PlainForm(const Values& values) {
  std::string text;
  for (auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
  return text;
}

struct Tally {
  int cases = 0;
  int valueLost = 0;      // a readable value, or the copy's value of a key whose line is gone, not loaded or not saved
  int notKeptAside = 0;   // damaged bytes that no .bad file holds afterwards
  int copyReplaced = 0;   // the copy changed by a load, or made of anything but the values found, whole
  int warningsWrong = 0;  // not exactly one warning for a damaged file, or any for a good one
  int setAside = 0;
};

// Whether the line of `key` lies in `bytes` exactly where the good file had it, line end and all.
bool LineIntact(const Sample& sample, const std::string& bytes, const std::string& key) {
  const size_t at = sample.lineAt.at(key);
  const std::string line = key + "=" + std::to_string(sample.values.at(key)) + "\n";
  return at + line.size() <= bytes.size() && bytes.compare(at, line.size(), line) == 0 &&
         (at == 0 || bytes[at - 1] == '\n');
}

// Opens a store over one damaged file, saves once, reads everything back; returns what went wrong.
std::string CheckCase(const fire::TempFolder& folder, const Sample& sample, const std::string& bytes,
                      const std::string* copy, Tally& tally) {
  folder.Clear();
  const std::string path = folder.File("settings.txt");
  fire::WriteBytes(path, bytes);
  if (copy) fire::WriteBytes(path + ".bak", *copy);
  const platform::SettingsText read = platform::ReadSettingsText(bytes);
  const bool damaged = read.Damaged() || read.values.empty();
  Values expected = read.values;
  if (damaged && copy)
    for (auto& [key, value] : platform::ReadSettingsText(*copy).values) expected.try_emplace(key, value);

  std::string fault;
  platform::Log log;
  platform::FileSettingsStore store(path, log);
  const Values loaded = store.All();
  for (auto& [key, value] : sample.values)
    if (LineIntact(sample, bytes, key) && (!loaded.count(key) || loaded.at(key) != value))
      fault += " the intact line of " + key + " was not loaded;";
  if (loaded != expected) fault += " loaded " + fire::Describe(loaded) + ", not " + fire::Describe(expected) + ";";
  if (fire::WarningCount(log) != (damaged && !(read.blank && !copy && bytes.empty()) ? 1 : 0)) {
    ++tally.warningsWrong;
    fault += " " + std::to_string(fire::WarningCount(log)) + " warnings;";
  }

  // Until the next save the copy is as it was; that save makes the file it replaces (the values
  // just found, written whole) the copy: never the damaged bytes.
  if (damaged && copy && fire::ReadBytes(path + ".bak") != *copy) {
    ++tally.copyReplaced;
    fault += " the copy was replaced at the load;";
  }
  const Values found = expected;
  store.SetInt("Music", 1000 + tally.cases);
  expected["Music"] = 1000 + tally.cases;
  platform::Log reloadLog;
  if (platform::FileSettingsStore(path, reloadLog).All() != expected) fault += " the save lost a value;";
  if (!fault.empty()) ++tally.valueLost;
  if (damaged && !read.blank) {
    bool kept = false;
    for (auto& name : folder.Names()) kept = kept || (name.rfind("settings.txt.bad", 0) == 0 && fire::ReadBytes(folder.File(name)) == bytes);
    tally.setAside += kept;
    if (!kept) {
      ++tally.notKeptAside;
      fault += " the damaged bytes were not kept aside;";
    }
  }
  const platform::SettingsText copyAfter = platform::ReadSettingsText(fire::ReadBytes(path + ".bak"));
  if (damaged && !found.empty() && (copyAfter.Damaged() || copyAfter.values != found)) {
    ++tally.copyReplaced;
    fault += " the copy is not the values found, whole;";
  }
  ++tally.cases;
  return fault;
}

TEST(DamagedSettings, NoReadableValueIsEverLostAndTheDamagedBytesAreKeptAside) {
  const int total = fire::EnvInt("NUMBERPATH_FIRE_DAMAGED", 22142);
  const uint32_t seed = static_cast<uint32_t>(fire::EnvInt("NUMBERPATH_FIRE_SEED", 20261223));
  const Values values = SampleValues(0);
  const std::string copy = platform::FormatSettingsText(SampleValues(40));
  const std::vector<Sample> samples = {MakeSample("checked", platform::FormatSettingsText(values), values),
                                       MakeSample("plain", PlainForm(values), values)};
  fire::TempFolder folder;
  Tally tally;
  int shown = 0;
  auto check = [&](const Sample& sample, const std::string& bytes, const std::string& what) {
    const bool withCopy = tally.cases % 2 == 1;
    const std::string fault = CheckCase(folder, sample, bytes, withCopy ? &copy : nullptr, tally);
    if (!fault.empty() && shown++ < 3)
      ADD_FAILURE() << sample.form << " file, " << what << (withCopy ? ", with a copy" : ", no copy") << ":" << fault
                    << "\nthe file held \"" << fire::Printable(bytes) << "\"";
  };

  // Every cut and every single flip of both forms, then random flips of two or three bits.
  int cuts = 0, singleFlips = 0;
  for (const Sample& sample : samples) {
    for (size_t length = 0; length < sample.bytes.size() && tally.cases < total; ++length, ++cuts)
      check(sample, sample.bytes.substr(0, length), "cut to " + std::to_string(length) + " bytes");
    for (size_t bit = 0; bit < sample.bytes.size() * 8 && tally.cases < total; ++bit, ++singleFlips) {
      std::string bytes = sample.bytes;
      bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
      check(sample, bytes, "bit " + std::to_string(bit) + " flipped");
    }
  }
  std::mt19937 rng(seed);
  while (tally.cases < total) {
    const Sample& sample = samples[static_cast<size_t>(tally.cases) % samples.size()];
    std::string bytes = sample.bytes;
    std::string what = "bits";
    const int flips = 2 + static_cast<int>(rng() % 2);
    for (int f = 0; f < flips; ++f) {
      const size_t bit = rng() % (bytes.size() * 8);
      bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
      what += " " + std::to_string(bit);
    }
    check(sample, bytes, what + " flipped (seed " + std::to_string(seed) + ")");
  }

  std::printf("damaged settings: %d files (%d cut short, %d with one flipped bit, %d with two or three; seed %u): "
              "%d with a value lost, %d set aside, %d not kept aside, %d copies replaced, %d with a wrong count "
              "of warnings\n",
              tally.cases, cuts, singleFlips, tally.cases - cuts - singleFlips, seed, tally.valueLost, tally.setAside,
              tally.notKeptAside, tally.copyReplaced, tally.warningsWrong);
  EXPECT_EQ(tally.valueLost, 0);
  EXPECT_EQ(tally.notKeptAside, 0);
  EXPECT_EQ(tally.copyReplaced, 0);
  EXPECT_EQ(tally.warningsWrong, 0);
}

}  // namespace
