// Seeded operator's days on the real main frame. CI runs the fixed seeds below and replays every
// action script kept in cases/; a longer hunt takes its seed and step count from
// KORVANE_SEQUENCE_SEED and KORVANE_SEQUENCE_STEPS (and KORVANE_SEQUENCE_RUNS further seeds after
// it), e.g.
//   KORVANE_SEQUENCE_SEED=77 KORVANE_SEQUENCE_STEPS=2000 test_sequence
//     --gtest_also_run_disabled_tests --gtest_filter='*Hunt*'
// Both are tools run by hand, so ctest and CI leave them out (disabled).
// A failure prints its action script: kept in cases/ as a file of its own (a comment on top
// saying what it shows), it replays exactly whatever the generator does later. A script whose
// mend is still to come waits in cases/pending/ and is run by hand:
//   KORVANE_SEQUENCE_CASE=cases/pending/name.txt test_sequence
//     --gtest_also_run_disabled_tests --gtest_filter='*ReplayScript*'
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "operator_day.h"

namespace {

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

std::vector<std::string> KeptCases() {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(SequenceCasesDir(), error))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST_F(OperatorDay, FixedSeedsKeepEveryInvariant) {
  for (std::uint64_t seed : {2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Run(seed, 300);
    Stop();
    if (HasFailure()) return;
  }
}

class KeptCase : public OperatorDay, public ::testing::WithParamInterface<std::string> {};

TEST_P(KeptCase, KeepsEveryInvariant) { ReplayCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Scripts, KeptCase, ::testing::ValuesIn(KeptCases()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.substr(0, info.param.rfind('.'));
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST_F(OperatorDay, DISABLED_Hunt) {
  const char* seed = std::getenv("KORVANE_SEQUENCE_SEED");
  if (!seed || !*seed) FAIL() << "KORVANE_SEQUENCE_SEED names the first seed of a hunt";
  const std::uint64_t first = EnvNumber("KORVANE_SEQUENCE_SEED", 0);
  const int steps = static_cast<int>(EnvNumber("KORVANE_SEQUENCE_STEPS", 1000));
  const std::uint64_t runs = EnvNumber("KORVANE_SEQUENCE_RUNS", 1);
  for (std::uint64_t s = first; s < first + runs && !HasFailure(); ++s) {
    Run(s, steps);
    Stop();
  }
}

TEST_F(OperatorDay, DISABLED_ReplayScript) {
  const char* file = std::getenv("KORVANE_SEQUENCE_CASE");
  if (!file || !*file) FAIL() << "KORVANE_SEQUENCE_CASE names an action script to replay";
  std::string path = file;
  if (!path.starts_with("/")) path = SequenceCasesDir() + "/../" + path;
  ReplayCase(path);
}
