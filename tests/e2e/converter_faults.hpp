// The fault cases both converters meet alike, written once: disks that fill
// up, folders and inputs that refuse, reads that fail, inputs that stop,
// shrink or vanish while read.  Each program's suite describes itself in a
// ConverterProfile and instantiates ConverterFaults with it:
//
//   INSTANTIATE_TEST_SUITE_P(Skimo, ConverterFaults, testing::Values(SkimoProfile()),
//                            ProfileName);
//
// Every run must end with the message and exit code of its fault and never
// report a cut import file as a success.
#ifndef LADLE_TESTS_E2E_CONVERTER_FAULTS_HPP
#define LADLE_TESTS_E2E_CONVERTER_FAULTS_HPP

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "tests/support/child_process.hpp"
#include "tests/support/test_files.hpp"

// What the shared cases need to know of one converter.
struct ConverterProfile {
  const char* name;        // "skimo", for the test names
  const char* program;     // the binary
  const char* input;       // the input's file name in the work folder ("in.cc")
  const char* output;      // the import file's name ("out.lw")
  std::string sample;      // a small input of several recipes
  std::string big;         // an input whose import file is well over 100 KB
  std::string big_titles;  // standard output of a whole run on `big`, before its last line
  // The standard error of a run that opened both files, of one whose input
  // does not open, and of one whose import file cannot be created.
  std::string (*console)(const std::string& input, const std::string& output);
  std::string (*input_refused)(const std::string& input);
  std::string (*output_refused)(const std::string& output);
  // How standard output ends when the input ended inside a recipe.
  std::string cut_input_end;
  // The line that ends every recipe of the import file.
  std::string recipe_end;
  // The pipe case: the bytes sent, where the first write stops, and where
  // the writer goes away.
  std::string pipe_input;
  std::size_t pipe_split;
  std::size_t pipe_stop;
  // Where a cut falls inside a copy of `sample` (in the middle of a recipe).
  std::size_t cut_in_sample;
  // The option that lets a run replace an existing import file, and the one
  // that adds to it (nullptr: none needed, none there).
  const char* replace_option = nullptr;
  const char* append_option = nullptr;
};

class ConverterFaults : public InWorkFolder<testing::TestWithParam<ConverterProfile>> {
 protected:
  ConverterFaults() : InWorkFolder("converter_faults") {}
  ChildOutcome Run(const std::vector<std::string>& args) {
    return ChildProcess(GetParam().program, args, folder_.Path()).Run();
  }
};

// The line that gives the system's reason after a file-name message:
// "skimo: NAME: REASON".
inline std::string ReasonLine(const ConverterProfile& p, const std::string& name,
                              const std::string& reason) {
  return std::string(p.name) + ": " + name + ": " + reason + "\n";
}

// The line after the run-time error report, with the report in front when
// standard output goes to a file: "skimo: Runtime error 101 at 0002:0002:
// out.lw: File too large".
inline std::string EchoLine(const ConverterProfile& p, const std::string& report,
                            const std::string& file, const std::string& reason) {
  return std::string(p.name) + ": " + report.substr(0, report.size() - 2) + ": " + file + ": " +
         reason + "\n";
}

// Test logs name the profile instead of dumping its bytes.
inline void PrintTo(const ConverterProfile& profile, std::ostream* os) {
  *os << profile.name;
}

inline std::string ProfileName(const testing::TestParamInfo<ConverterProfile>& info) {
  return info.param.name;
}

#endif  // LADLE_TESTS_E2E_CONVERTER_FAULTS_HPP
