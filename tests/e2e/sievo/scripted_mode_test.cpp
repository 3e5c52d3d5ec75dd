// sievo run from the command line, without any screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/line_diff.hpp"
#include "tests/support/test_files.hpp"

namespace {

// Runs sievo as a child process with two file names, or with arguments it must turn down, and
// compares exit code, both output streams and the files left behind. Each test goes through Run,
// which starts the program inside the test's own folder, so a plain name given to sievo and Path()
// of that name mean the same file. Expected messages are built by Reason and kUsage and compared
// whole, so a changed word or line end fails. Converted results are compared byte for byte with
// the stored fixture.
class ScriptedMode : public InWorkFolder<::testing::Test> {
 protected:
  ScriptedMode() : InWorkFolder("sievo_scripted") {}
  // Runs sievo with `args` in the test folder.
  ChildOutcome Run(const std::vector<std::string>& args) {
    return ChildProcess(SIEVO_BIN, args, folder_.Path()).Run();
  }
};

// The line after a file-name message that says why, in the system's words.
std::string Reason(const std::string& name, const std::string& reason) {
  // The name stands as given, even when empty: "" with "No such file or directory" makes "sievo: :
  // No such file or directory".
  return "sievo: " + name + ": " + reason + "\n";
}

// The synopsis of --help, then the hint.
const std::string kSynopsis =
    "Usage: sievo\n"
    "       sievo [--append | --overwrite] EXPORTFILE IMPORTFILE\n"
    "       sievo --check [-q] EXPORTFILE\n";
// Built from kSynopsis at start-up, so it must stay below it in this file.
const std::string kUsage = kSynopsis + "Try 'sievo --help'.\n";

const std::string kSample = std::string(SAMPLES_DIR) + "/recipes.mcb";
const std::string kExpected = std::string(FIXTURE_DIR) + "/mcb/recipes.txt";

TEST_F(ScriptedMode, ConvertsTheSampleExportSilently) {
  ChildOutcome outcome = Run({kSample, "IMPORT.TXT"});
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(Path("IMPORT.TXT")), ReadFile(kExpected));
}

TEST_F(ScriptedMode, ReplacesAnExistingImportFileOnlyWhenToldHow) {
  const std::string old_lines = "old recipe\r\n" + std::string(77, '-') + "\r\n";
  // Neither --overwrite nor --append: the question the screens ask, as a refusal.
  WriteFile(Path("IMPORT.TXT"), old_lines);
  ChildOutcome refused = Run({kSample, "IMPORT.TXT"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "sievo: IMPORT.TXT exists; add --append to add to it or --overwrite to replace it\n");
  EXPECT_EQ(ReadFile(Path("IMPORT.TXT")), old_lines);

  // Three copies make 273 bytes of old text; a tail of them left behind the new result would fail
  // the comparison.
  WriteFile(Path("IMPORT.TXT"), old_lines + old_lines + old_lines);
  ASSERT_EQ(Run({"--overwrite", kSample, "IMPORT.TXT"}).exit_code, 0);
  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(Path("IMPORT.TXT")), ReadFile(kExpected));

  // The overwrite run replaced the old lines, so they are put back before appending.
  WriteFile(Path("IMPORT.TXT"), old_lines);
  ChildOutcome outcome = Run({"--append", kSample, "IMPORT.TXT"});
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.err, "");
  // These old lines end without Ctrl-Z marks, so they are expected back in full, followed directly
  // by the new result.
  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(Path("IMPORT.TXT")), old_lines + ReadFile(kExpected));

  // Appending to a file that does not exist yet creates it.
  ASSERT_EQ(Run({"--append", kSample, "NEW.TXT"}).exit_code, 0);
  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(Path("NEW.TXT")), ReadFile(kExpected));
}

TEST_F(ScriptedMode, AnExportFileThatDoesNotOpenCreatesNothing) {
  ::mkdir(Path("folder").c_str(), 0755);
  for (const auto& [name, reason] : std::vector<std::pair<std::string, std::string>>{
           {"WORKFILE.TXT", "No such file or directory"},
           {"folder", "Is a directory"},
           {"no/such/dir/x.mcb", "No such file or directory"}}) {
    ChildOutcome outcome = Run({name, "IMPORT.TXT"});
    EXPECT_EQ(outcome.exit_code, 1) << name;
    EXPECT_EQ(outcome.err, Reason(name, reason));
    EXPECT_EQ(outcome.out, "");
    // Checked in every round, and the name must stay free for the next one.
    EXPECT_FALSE(Exists(Path("IMPORT.TXT"))) << name;
  }
}

TEST_F(ScriptedMode, AnImportFileThatCannotBeCreatedIsNamed) {
  ::mkdir(Path("folder").c_str(), 0755);
  for (const auto& [name, reason] : std::vector<std::pair<std::string, std::string>>{
           {"no/such/dir/IMPORT.TXT", "No such file or directory"},
           {"folder", "Is a directory"},
           {"", "No such file or directory"}}) {
    // With --overwrite an existing name is no ground for refusal by itself, so the message has to
    // carry the system's reason.
    ChildOutcome outcome = Run({"--overwrite", kSample, name});
    EXPECT_EQ(outcome.exit_code, 1) << name;
    EXPECT_EQ(outcome.err, Reason(name, reason));
    EXPECT_EQ(outcome.out, "");
  }
}

TEST_F(ScriptedMode, RefusesToWriteOverTheExportFile) {
  const std::string bytes = ReadFile(kSample);
  WriteFile(Path("export.mcb"), bytes);
  // The target is relative and resolves in the link's own folder, so link.mcb leads to export.mcb
  // beside it.
  ASSERT_EQ(::symlink("export.mcb", Path("link.mcb").c_str()), 0);
  // Three spellings of one file; comparing the names as text would catch just the first.
  for (const char* name : {"export.mcb", "./export.mcb", "link.mcb"}) {
    for (const char* option : {"--overwrite", "--append"}) {
      ChildOutcome outcome = Run({option, "export.mcb", name});
      EXPECT_EQ(outcome.exit_code, 1) << name;
      // The message repeats the import name as typed, such as ./export.mcb.
      EXPECT_EQ(outcome.err, Reason(name, "is the export file"));
      EXPECT_EQ(ReadFile(Path("export.mcb")), bytes) << name;
    }
  }
}

TEST_F(ScriptedMode, AFullDiskEndsWithTheRunTimeErrorReport) {
  // /dev/full opens normally but fails each write for lack of space, so the error comes during
  // output.
  ChildOutcome outcome = Run({kSample, "/dev/full"});
  EXPECT_EQ(outcome.exit_code, 101);
  EXPECT_EQ(outcome.out, "Runtime error 101 at 0002:0002.\n");
}

TEST_F(ScriptedMode, HelpGoesToStandardOutputAndWrongArgumentsToStandardError) {
  ChildOutcome help = Run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.substr(0, kSynopsis.size()), kSynopsis);
  // Further synopsis lines would be indented, so a space here means kSynopsis lacks one; help
  // ending exactly there gives an empty string and passes.
  EXPECT_NE(help.out.substr(kSynopsis.size(), 1), " ");  // the synopsis ends there
  EXPECT_EQ(help.err, "");

  // Not two names: the synopsis of --help and the hint on standard error.
  const std::vector<std::vector<std::string>> wrong = {
      {"only.mcb"}, {"a.mcb", "b.txt", "c.txt"}, {"--append", "a.mcb"}, {"--append"}, {"--"},
  };
  // Every row needs at least one argument: args[0] labels failures, and sievo without arguments is
  // the screen mode.
  for (const std::vector<std::string>& args : wrong) {
    ChildOutcome outcome = Run(args);
    EXPECT_EQ(outcome.exit_code, 1) << args[0];
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, kUsage) << args[0];
  }
  EXPECT_FALSE(Exists(Path("b.txt")));
  EXPECT_FALSE(Exists(Path("c.txt")));
}

}  // namespace
