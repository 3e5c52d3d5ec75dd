// All or nothing, for both converters: whatever stops a run part-way (a
// file-size limit, a read, write or close that fails, an ending signal),
// the import file is afterwards the complete result of the run or exactly
// what it was before, with its mode, a symbolic link still a link, and no
// temporary left in the folder.  Each program's faults_test.cpp
// instantiates the cases with its profile (converter_faults.hpp):
//
//   INSTANTIATE_TEST_SUITE_P(Skimo, AllOrNothing, testing::Values(SkimoProfile()),
//                            ProfileName);
#ifndef LADLE_TESTS_E2E_ALL_OR_NOTHING_HPP
#define LADLE_TESTS_E2E_ALL_OR_NOTHING_HPP

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/e2e/converter_faults.hpp"
#include "tests/support/test_files.hpp"

// What stands at the import file's name before the run.
enum class Before { kNothing, kFile, kLinkToFile, kFileToAddTo, kNothingToAddTo };

struct Scenario {
  const char* name;
  Before before;
};

// What the folder holds after a run: every name, and the import file's
// bytes and mode where it is (through the link).
struct Disk {
  std::vector<std::string> names;
  bool output_is_link = false;
  bool has_file = false;
  std::string bytes;
  mode_t mode = 0;
};

class AllOrNothing : public InWorkFolder<testing::TestWithParam<ConverterProfile>> {
 protected:
  AllOrNothing() : InWorkFolder("all_or_nothing") {}

  // The scenarios this program has (skimo never adds to a file).
  std::vector<Scenario> Scenarios() const;
  // A fresh folder for one run in `scenario`, with `input` as the export
  // file, or a FIFO in its place; gives its path.
  std::string Arrange(const Scenario& scenario, const std::string& input, bool fifo = false);
  // The program's arguments in `scenario`.
  std::vector<std::string> Arguments(const Scenario& scenario) const;
  // The folder after an undisturbed run on `input`.
  Disk Whole(const Scenario& scenario, const std::string& input);

  int runs_ = 0;
};

#endif  // LADLE_TESTS_E2E_ALL_OR_NOTHING_HPP
