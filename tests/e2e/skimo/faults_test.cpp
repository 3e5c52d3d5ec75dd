// Fault injection around the real skimo binary: the cases both converters
// share (converter_faults_test.cpp) with skimo's profile, and a standard
// output on a full disk.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/all_or_nothing.hpp"
#include "tests/e2e/converter_faults.hpp"
#include "tests/e2e/shared_machine.hpp"
#include "tests/e2e/skimo/skimo_texts.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/test_files.hpp"

namespace {

const std::string kEndOfFile = "End of File!\n";
const std::string kUnexpectedEnd = "Unexpected end of file, last recipe may be incomplete!\n";

std::string Sample() {
  return ReadFile(std::string(SAMPLES_DIR) + "/recipes.cc");
}

std::string Fixture(const std::string& name) {
  return ReadFile(std::string(FIXTURE_DIR) + "/skimo/" + name);
}

// The console lines of a run that opened both files.
std::string Console(const std::string& in, const std::string& out) {
  return kSkimoBanner + "Converting " + in + " -----> " + out + "\n\n";
}

// A recipe of `ingredients` ingredient lines: about 40 bytes of import file each.
std::string LongRecipe(int number, int ingredients) {
  std::string t = "    ***** Batch " + std::to_string(number) +
                  " *****\r\n\r\n\r\n    Categories: Big\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  for (int i = 0; i < ingredients; ++i) t += "       1 1/2    c     rice, long grain\r\n";
  return t + "    DIRECTIONS\r\n    Cook.\r\n    *** Rec\r\n";
}

ConverterProfile SkimoProfile() {
  ConverterProfile p;
  p.name = "skimo";
  p.program = SKIMO_BIN;
  p.input = "in.cc";
  p.output = "out.lw";
  p.sample = Sample();
  // 40 recipes give about 140 KB of import file.
  for (int i = 1; i <= 40; ++i) {
    p.big += LongRecipe(i, 90);
    p.big_titles += "Batch " + std::to_string(i) + " \n";
  }
  p.console = Console;
  p.input_refused = [](const std::string& in) {
    return kSkimoBanner + "CC file name (" + in + ") invalid!\n";
  };
  p.output_refused = [](const std::string& out) {
    return kSkimoBanner + "LW file name (" + out + ") invalid!\n";
  };
  p.cut_input_end = kUnexpectedEnd + kEndOfFile;
  p.recipe_end = "-----\r\n";
  // A whole recipe and half of the next, split inside a line.
  p.pipe_input = Fixture("unexpected_end.cc");
  p.pipe_split = p.pipe_input.size() / 2 + 3;
  p.pipe_stop = p.pipe_input.size();
  p.cut_in_sample = 700;  // in "Apple Crumble"
  return p;
}

INSTANTIATE_TEST_SUITE_P(Skimo, ConverterFaults, testing::Values(SkimoProfile()), ProfileName);
INSTANTIATE_TEST_SUITE_P(Skimo, AllOrNothing, testing::Values(SkimoProfile()), ProfileName);
INSTANTIATE_TEST_SUITE_P(Skimo, SharedMachine, testing::Values(SkimoProfile()), ProfileName);

TEST(SkimoFaults, StandardOutputOnAFullDiskEndsWithErrorCode101) {
  WorkFolder folder("skimo_faults");
  WriteFile(folder.Path() + "/in.cc", Sample());
  ChildProcess child(SKIMO_BIN, {"in.cc", "out.lw"}, folder.Path());
  child.options.stdout_path = "/dev/full";
  ChildOutcome outcome = child.Run();
  EXPECT_EQ(outcome.exit_code, 101);
  EXPECT_EQ(outcome.err,
            Console("in.cc", "out.lw") +
                "skimo: Runtime error 101 at 0002:0002: standard output: No space left on "
                "device\n");
}

}  // namespace
