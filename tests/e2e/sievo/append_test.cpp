// sievo --append on old import files of every ending: the Ctrl-Z marks a
// DOS program left at the end go, an unfinished last line gets its line end,
// and nothing else of the old file changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/line_diff.hpp"
#include "tests/support/test_files.hpp"

namespace {

const std::string kSample = std::string(SAMPLES_DIR) + "/recipes.mcb";
const std::string kExpected = std::string(FIXTURE_DIR) + "/mcb/recipes.txt";
const std::string kEndLine = std::string(77, '-') + "\r\n";
const std::string kZ = "\x1A";

class Append : public InWorkFolder<testing::Test> {
 protected:
  Append() : InWorkFolder("sievo_append") {}
};

TEST_F(Append, OldFileEndingsAreMendedBeforeTheNewRecipes) {
  const std::string recipe = "old recipe\r\n" + kEndLine;
  struct Case {
    const char* what;
    std::string old_file;
    std::string kept;  // what stands before the new recipes
  } cases[] = {
      {"an empty file", "", ""},
      {"a finished file", recipe, recipe},
      {"one Ctrl-Z after the last line end", recipe + kZ, recipe},
      {"a run of Ctrl-Z", recipe + std::string(3, '\x1A'), recipe},
      {"a record's worth of Ctrl-Z and more", recipe + std::string(5000, '\x1A'), recipe},
      {"nothing but Ctrl-Z", std::string(2, '\x1A'), ""},
      {"no line end on the last line", "old recipe", "old recipe\r\n"},
      {"no line end, then Ctrl-Z", "old recipe" + kZ, "old recipe\r\n"},
      {"a lone CR ends the last line", "old recipe\r", "old recipe\r"},
      {"a lone LF ends the last line", "old recipe\n", "old recipe\n"},
      {"a line end alone, then Ctrl-Z", "\r\n" + kZ, "\r\n"},
      {"Ctrl-Z inside is left alone", recipe + kZ + "x", recipe + kZ + "x\r\n"},
      {"Ctrl-Z before a line end is left alone", recipe + kZ + "\r\n", recipe + kZ + "\r\n"},
      {"Ctrl-Z inside a line, more at the end", "a" + kZ + "b" + kZ + kZ, "a" + kZ + "b\r\n"},
  };
  const std::string added = ReadFile(kExpected);
  for (const Case& c : cases) {
    WriteFile(Path("IMPORT.TXT"), c.old_file);
    ChildOutcome outcome =
        ChildProcess(SIEVO_BIN, {"--append", kSample, "IMPORT.TXT"}, folder_.Path()).Run();
    EXPECT_EQ(outcome.exit_code, 0) << c.what;
    EXPECT_EQ(outcome.out, "") << c.what;
    EXPECT_EQ(outcome.err, "") << c.what;
    EXPECT_PRED_FORMAT2(SameBytes, ReadFile(Path("IMPORT.TXT")), c.kept + added) << c.what;
  }
}

TEST_F(Append, TheOldFilesModeBitsDecideAsTheyBindAnUnprivilegedUser) {
  ReadableByOthers files;  // for the user the program runs as
  // The program runs as an unprivileged user, whom the bits bind even when
  // the tests run as root.  A file that user may not write is refused at the
  // open; one it may write but not read opens, and when it holds lines, the
  // end that cannot be looked at ends the run before anything is added.
  const std::string old_file = "old recipe\r\n" + kEndLine + kZ;
  const std::string added = ReadFile(kExpected);
  WriteFile(Path("export.mcb"), ReadFile(kSample));
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0777), 0);
  struct Case {
    const char* what;
    mode_t mode;
    std::string old_file;
    int exit_code;
    std::string out;
    std::string err;
    std::string import_file;
  } cases[] = {
      {"read-only", 0444, old_file, 1, "", "sievo: IMPORT.TXT: Permission denied\n", old_file},
      {"write-only with lines", 0222, old_file, 5, "Runtime error 005 at 0002:0004.\n",
       "sievo: Runtime error 005 at 0002:0004: IMPORT.TXT: Permission denied\n", old_file},
      {"write-only and empty", 0222, "", 0, "", "", added},
      {"readable and writable", 0666, old_file, 0, "", "", "old recipe\r\n" + kEndLine + added},
  };
  for (const Case& c : cases) {
    WriteFile(Path("IMPORT.TXT"), c.old_file);
    ASSERT_EQ(::chmod(Path("IMPORT.TXT").c_str(), c.mode), 0);
    ChildProcess child(SIEVO_BIN, {"--append", "export.mcb", "IMPORT.TXT"}, folder_.Path());
    child.options.unprivileged = true;
    ChildOutcome outcome = child.Run();
    EXPECT_EQ(outcome.exit_code, c.exit_code) << c.what;
    EXPECT_EQ(outcome.out, c.out) << c.what;
    EXPECT_EQ(outcome.err, c.err) << c.what;
    ASSERT_EQ(::chmod(Path("IMPORT.TXT").c_str(), 0644), 0);  // readable for the check
    EXPECT_PRED_FORMAT2(SameBytes, ReadFile(Path("IMPORT.TXT")), c.import_file) << c.what;
  }
}

TEST_F(Append, AnOldEndThatCannotBeCutEndsWithTheReportAndChangesNothing) {
  // A sealed in-memory file takes writes but refuses to shrink; the program
  // reaches it through this process's descriptor.  The new recipes go over
  // the Ctrl-Z marks, and the marks left after them cannot be cut off.
  const std::string old_file =
      "old recipe\r\n" + kEndLine + std::string(ReadFile(kExpected).size() + 1000, '\x1A');
  int fd = ::memfd_create("import", MFD_ALLOW_SEALING | MFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, old_file.data(), old_file.size()), static_cast<ssize_t>(old_file.size()));
  ASSERT_EQ(::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK), 0);
  const std::string name = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);

  ChildOutcome outcome = ChildProcess(SIEVO_BIN, {"--append", kSample, name}, folder_.Path()).Run();
  EXPECT_EQ(outcome.exit_code, 5);
  EXPECT_EQ(outcome.out, "Runtime error 005 at 0002:0005.\n");
  EXPECT_EQ(outcome.err,
            "sievo: Runtime error 005 at 0002:0005: " + name + ": Operation not permitted\n");
  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(name), old_file);
  ::close(fd);
}

}  // namespace
