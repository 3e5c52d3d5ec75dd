// On a machine shared with other users, for both converters: the kernel's
// rules for links and files in shared folders hold for the import file's
// name, the temporary is private from its birth and goes to the disk before
// it replaces a file, a replaced file keeps its ACL and attributes, and a
// name or a system that leaves no room for a temporary keeps the old file.
// Each program's faults_test.cpp instantiates the cases with its profile:
//
//   INSTANTIATE_TEST_SUITE_P(Skimo, SharedMachine, testing::Values(SkimoProfile()),
//                            ProfileName);
#ifndef LADLE_TESTS_E2E_SHARED_MACHINE_HPP
#define LADLE_TESTS_E2E_SHARED_MACHINE_HPP

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/converter_faults.hpp"
#include "tests/support/test_files.hpp"

class SharedMachine : public InWorkFolder<testing::TestWithParam<ConverterProfile>> {
 protected:
  SharedMachine() : InWorkFolder("shared_machine") {}

  // The arguments of a run from the profile's input to `output`, replacing
  // whatever is there.
  std::vector<std::string> Replacing(const std::string& output) const;
};

#endif  // LADLE_TESTS_E2E_SHARED_MACHINE_HPP
