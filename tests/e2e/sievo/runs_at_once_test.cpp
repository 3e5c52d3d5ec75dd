// Scripted sievo runs on one import file at the same moment: of two runs
// racing for a new name exactly one gets it, and runs adding to one file
// take their turns, so that no block of one lands inside another's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/line_diff.hpp"
#include "tests/support/test_files.hpp"

namespace {

const std::string kSample = std::string(SAMPLES_DIR) + "/recipes.mcb";
const std::string kExists =
    "sievo: IMPORT.TXT exists; add --append to add to it or --overwrite to replace it\n";

class RunsAtOnce : public InWorkFolder<testing::Test> {
 protected:
  RunsAtOnce() : InWorkFolder("sievo_runs_at_once") {}
  // Adds the export `name` alone to alone.txt; gives the exit code.
  int AddAlone(const std::string& name) {
    return ChildProcess(SIEVO_BIN, {"--append", name, "alone.txt"}, folder_.Path()).Run().exit_code;
  }
};

// An export of `copies` copies of the sample whose titles say `run`, so
// that every run's recipes differ from every other's.
std::string ExportOfRun(int run, int copies) {
  std::string sample = ReadFile(kSample);
  std::string one;
  for (std::size_t at = 0; at < sample.size();) {
    std::size_t end = sample.find('\n', at);
    std::string line = sample.substr(at, end == std::string::npos ? end : end + 1 - at);
    at = end == std::string::npos ? sample.size() : end + 1;
    if (line.compare(0, 5, "REC,\"") == 0) line.insert(5, "Run " + std::to_string(run) + " ");
    one += line;
  }
  std::string all;
  for (int i = 0; i < copies; ++i) all += one;
  return all;
}

TEST_F(RunsAtOnce, OfTwoRunsForOneNewNameExactlyOneGetsIt) {
  // Each export comes through a FIFO: both runs have looked at the name
  // (free) and are converting before either can finish.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const std::string dir = Path("try" + std::to_string(attempt));
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    std::vector<std::unique_ptr<ChildProcess>> runs;
    std::vector<int> pipes;
    std::vector<std::string> whole;
    for (int run = 0; run < 2; ++run) {
      const std::string fifo = "export" + std::to_string(run) + ".mcb";
      ASSERT_EQ(::mkfifo((dir + "/" + fifo).c_str(), 0644), 0);
      runs.push_back(std::make_unique<ChildProcess>(
          SIEVO_BIN, std::vector<std::string>{fifo, "IMPORT.TXT"}, dir));
      runs.back()->Start();
    }
    for (int run = 0; run < 2; ++run) {
      pipes.push_back(OpenFifoForWriting(dir + "/export" + std::to_string(run) + ".mcb"));
      ASSERT_GE(pipes.back(), 0);
    }
    // Both have opened their export, then looked at the name; now both convert.
    for (int run = 0; run < 2; ++run) {
      const std::string bytes = ExportOfRun(run, 20);
      ASSERT_LT(bytes.size(), 65536u) << "fits in the FIFO at once";
      ASSERT_EQ(::write(pipes[run], bytes.data(), bytes.size()),
                static_cast<ssize_t>(bytes.size()));
    }
    for (int fd : pipes) ::close(fd);
    std::vector<ChildOutcome> outcomes;
    for (auto& run : runs) outcomes.push_back(run->Wait());

    int winner = outcomes[0].exit_code == 0 ? 0 : 1;
    int loser = 1 - winner;
    EXPECT_EQ(outcomes[winner].exit_code, 0) << outcomes[winner].err;
    EXPECT_EQ(outcomes[winner].err, "");
    EXPECT_EQ(outcomes[loser].exit_code, 1);
    EXPECT_EQ(outcomes[loser].err, kExists);
    // The file is the winner's whole result, and nothing else is left.
    const std::string alone = dir + "/alone";
    ASSERT_EQ(::mkdir(alone.c_str(), 0755), 0);
    WriteFile(alone + "/export.mcb", ExportOfRun(winner, 20));
    ASSERT_EQ(ChildProcess(SIEVO_BIN, {"export.mcb", "IMPORT.TXT"}, alone).Run().exit_code, 0);
    EXPECT_PRED_FORMAT2(SameBytes, ReadFile(dir + "/IMPORT.TXT"), ReadFile(alone + "/IMPORT.TXT"));
    EXPECT_EQ(FolderNames(dir),
              (std::vector<std::string>{"IMPORT.TXT", "alone", "export0.mcb", "export1.mcb"}));
  }
}

TEST_F(RunsAtOnce, RunsAddingToOneFileTakeTheirTurns) {
  constexpr int kRuns = 8;
  const std::string old_file = "old recipe\r\n" + std::string(77, '-') + "\r\n\x1A\x1A";
  // What each run adds on its own: several blocks of the import file.
  std::vector<std::string> pieces;
  for (int run = 0; run < kRuns; ++run) {
    const std::string name = "export" + std::to_string(run) + ".mcb";
    Put(name, ExportOfRun(run, 150));
    Put("alone.txt", "");
    ASSERT_EQ(AddAlone(name), 0);
    pieces.push_back(Get("alone.txt"));
    ASSERT_GT(pieces.back().size(), 3u * 65536u);
  }
  Put("IMPORT.TXT", old_file);
  std::vector<std::unique_ptr<ChildProcess>> runs;
  for (int run = 0; run < kRuns; ++run) {
    runs.push_back(std::make_unique<ChildProcess>(
        SIEVO_BIN,
        std::vector<std::string>{"--append", "export" + std::to_string(run) + ".mcb", "IMPORT.TXT"},
        folder_.Path()));
    runs.back()->Start();
  }
  for (auto& run : runs) {
    ChildOutcome outcome = run->Wait();
    EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  }
  // The old file's lines (its Ctrl-Z marks gone), then each run's whole
  // piece, in some order.
  const std::string result = Get("IMPORT.TXT");
  const std::string kept = old_file.substr(0, old_file.size() - 2);
  ASSERT_EQ(result.compare(0, kept.size(), kept), 0);
  std::size_t at = kept.size();
  std::vector<bool> used(kRuns, false);
  for (int n = 0; n < kRuns; ++n) {
    int found = -1;
    for (int run = 0; run < kRuns && found < 0; ++run) {
      if (!used[run] && result.compare(at, pieces[run].size(), pieces[run]) == 0) found = run;
    }
    ASSERT_GE(found, 0) << "at byte " << at << " no run's whole piece begins";
    used[found] = true;
    at += pieces[found].size();
  }
  EXPECT_EQ(at, result.size());
}

TEST_F(RunsAtOnce, AFailedRunAddingToANewNameNeverRemovesTheFileAnotherRunPutThere) {
  // Adding to a missing name makes a new name: the first run writes its
  // temporary, the second puts its whole file there meanwhile, and the
  // first then fails (a file-size limit): the second run's file stands.
  ASSERT_EQ(::mkfifo(Path("first.mcb").c_str(), 0644), 0);
  Put("second.mcb", ExportOfRun(2, 3));
  ChildProcess first(SIEVO_BIN, {"--append", "first.mcb", "IMPORT.TXT"}, folder_.Path());
  first.options.file_size_limit = 4096;
  first.Start();
  int fd = OpenFifoForWriting(Path("first.mcb"));
  ASSERT_GE(fd, 0);
  // Only this process writes the FIFO: the second run must not hold it open.
  ASSERT_EQ(::fcntl(fd, F_SETFD, FD_CLOEXEC), 0);
  EXPECT_FALSE(Has("IMPORT.TXT")) << "no file under the name while the first run works";
  ChildProcess second(SIEVO_BIN, {"--append", "second.mcb", "IMPORT.TXT"}, folder_.Path());
  ChildOutcome outcome = second.Run();
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::string more = ExportOfRun(1, 10);
  ASSERT_LT(more.size(), 65536u);
  ASSERT_EQ(::write(fd, more.data(), more.size()), static_cast<ssize_t>(more.size()));
  ::close(fd);
  EXPECT_EQ(first.Wait().exit_code, 101);

  Put("alone.txt", "");
  ASSERT_EQ(AddAlone("second.mcb"), 0);
  EXPECT_PRED_FORMAT2(SameBytes, Get("IMPORT.TXT"), Get("alone.txt"));
  EXPECT_EQ(FolderNames(folder_.Path()),
            (std::vector<std::string>{"IMPORT.TXT", "alone.txt", "first.mcb", "second.mcb"}));
}

TEST_F(RunsAtOnce, ARunAddingToANewNameThatAnotherRunTookFirstAddsItsRecipesToThatFile) {
  // Both runs add to a missing name; the second puts its whole file there
  // while the first still converts: the first's recipes then go at the end
  // of that file, as if it had been there from the start.
  ASSERT_EQ(::mkfifo(Path("first.mcb").c_str(), 0644), 0);
  const std::string first_export = ExportOfRun(1, 10);
  ASSERT_LT(first_export.size(), 65536u);
  Put("second.mcb", ExportOfRun(2, 3));
  ChildProcess first(SIEVO_BIN, {"--append", "first.mcb", "IMPORT.TXT"}, folder_.Path());
  first.Start();
  int fd = OpenFifoForWriting(Path("first.mcb"));
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::fcntl(fd, F_SETFD, FD_CLOEXEC), 0);
  auto has_temporary = [this] {
    for (const std::string& name : FolderNames(folder_.Path())) {
      if (name.compare(0, 12, ".IMPORT.TXT.") == 0) return true;
    }
    return false;
  };
  for (int i = 0; i < 2000 && !has_temporary(); ++i) ::usleep(1000);
  ASSERT_TRUE(has_temporary()) << "the first run writes its temporary";
  ChildOutcome second =
      ChildProcess(SIEVO_BIN, {"--append", "second.mcb", "IMPORT.TXT"}, folder_.Path()).Run();
  EXPECT_EQ(second.exit_code, 0) << second.err;
  ASSERT_EQ(::write(fd, first_export.data(), first_export.size()),
            static_cast<ssize_t>(first_export.size()));
  ::close(fd);
  ChildOutcome outcome = first.Wait();
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;

  Put("first-again.mcb", first_export);
  Put("alone.txt", "");
  ASSERT_EQ(AddAlone("second.mcb"), 0);
  ASSERT_EQ(AddAlone("first-again.mcb"), 0);
  EXPECT_PRED_FORMAT2(SameBytes, Get("IMPORT.TXT"), Get("alone.txt"));
  EXPECT_EQ(FolderNames(folder_.Path()),
            (std::vector<std::string>{"IMPORT.TXT", "alone.txt", "first-again.mcb", "first.mcb",
                                      "second.mcb"}));
}

}  // namespace
