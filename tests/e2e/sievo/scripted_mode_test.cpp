// sievo run from the command line, without any screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/test_files.hpp"

namespace {

struct Outcome {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

class ScriptedMode : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/sievo_scripted_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs sievo with `args` in the test folder; standard output and error
  // go to files there.
  Outcome Run(const std::vector<std::string>& args) {
    std::string out_path = Path(".stdout");
    std::string err_path = Path(".stderr");
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir_.c_str()) != 0) ::_exit(126);
      int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(SIEVO_BIN));
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      ::execv(SIEVO_BIN, argv.data());
      ::_exit(127);
    }
    Outcome outcome;
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
    outcome.out = ReadFile(out_path);
    outcome.err = ReadFile(err_path);
    ::unlink(out_path.c_str());
    ::unlink(err_path.c_str());
    return outcome;
  }

  std::string dir_;
};

const std::string kSample = std::string(SAMPLES_DIR) + "/recipes.mcb";
const std::string kExpected = std::string(FIXTURE_DIR) + "/mcb/recipes.txt";

TEST_F(ScriptedMode, ConvertsTheSampleExportSilently) {
  Outcome outcome = Run({kSample, "IMPORT.TXT"});
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(ReadFile(Path("IMPORT.TXT")), ReadFile(kExpected));
}

TEST_F(ScriptedMode, CreatesTheImportFileNewUnlessAppending) {
  const std::string old_lines = "old recipe\r\n" + std::string(77, '-') + "\r\n";
  WriteFile(Path("IMPORT.TXT"), old_lines + old_lines + old_lines);
  ASSERT_EQ(Run({kSample, "IMPORT.TXT"}).exit_code, 0);
  EXPECT_EQ(ReadFile(Path("IMPORT.TXT")), ReadFile(kExpected));

  WriteFile(Path("IMPORT.TXT"), old_lines);
  Outcome outcome = Run({"--append", kSample, "IMPORT.TXT"});
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(ReadFile(Path("IMPORT.TXT")), old_lines + ReadFile(kExpected));

  // Appending to a file that does not exist yet creates it.
  ASSERT_EQ(Run({"--append", kSample, "NEW.TXT"}).exit_code, 0);
  EXPECT_EQ(ReadFile(Path("NEW.TXT")), ReadFile(kExpected));
}

TEST_F(ScriptedMode, AnExportFileThatDoesNotOpenCreatesNothing) {
  ::mkdir(Path("folder").c_str(), 0755);
  for (const char* name : {"WORKFILE.TXT", "folder", "no/such/dir/x.mcb"}) {
    Outcome outcome = Run({name, "IMPORT.TXT"});
    EXPECT_EQ(outcome.exit_code, 1) << name;
    EXPECT_EQ(outcome.err, std::string("File ") + name + " not found\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(Exists(Path("IMPORT.TXT"))) << name;
  }
}

TEST_F(ScriptedMode, AnImportFileThatCannotBeCreatedIsNamed) {
  ::mkdir(Path("folder").c_str(), 0755);
  for (const char* name : {"no/such/dir/IMPORT.TXT", "folder", ""}) {
    Outcome outcome = Run({kSample, name});
    EXPECT_EQ(outcome.exit_code, 1) << name;
    EXPECT_EQ(outcome.err, std::string("File ") + name + " cannot be created\n");
    EXPECT_EQ(outcome.out, "");
  }
}

TEST_F(ScriptedMode, RefusesToWriteOverTheExportFile) {
  const std::string bytes = ReadFile(kSample);
  WriteFile(Path("export.mcb"), bytes);
  ASSERT_EQ(::symlink("export.mcb", Path("link.mcb").c_str()), 0);
  for (const char* name : {"export.mcb", "./export.mcb", "link.mcb"}) {
    for (bool append : {false, true}) {
      std::vector<std::string> args = {"export.mcb", name};
      if (append) args.insert(args.begin(), "--append");
      Outcome outcome = Run(args);
      EXPECT_EQ(outcome.exit_code, 1) << name;
      EXPECT_EQ(outcome.err, std::string("File ") + name + " is the export file\n");
      EXPECT_EQ(ReadFile(Path("export.mcb")), bytes) << name;
    }
  }
}

TEST_F(ScriptedMode, AFullDiskEndsWithTheRunTimeErrorReport) {
  Outcome outcome = Run({kSample, "/dev/full"});
  EXPECT_EQ(outcome.exit_code, 101);
  EXPECT_EQ(outcome.out, "Runtime error 101 at 0002:0002.\n");
}

TEST_F(ScriptedMode, HelpGoesToStandardOutputAndWrongArgumentsToStandardError) {
  Outcome help = Run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("sievo [--append] EXPORTFILE IMPORTFILE"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const std::vector<std::vector<std::string>> wrong = {
      {"only.mcb"},
      {"a.mcb", "b.txt", "c.txt"},
      {"--append", "a.mcb"},
      {"--append"},
      {"--bogus", "a.mcb", "b.txt"},
      {"a.mcb", "--append", "b.txt"},
      {"--help", "a.mcb"},
      {"-", "b.txt"},
  };
  for (const std::vector<std::string>& args : wrong) {
    Outcome outcome = Run(args);
    EXPECT_EQ(outcome.exit_code, 1) << args[0];
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, help.out) << args[0];
  }
  EXPECT_FALSE(Exists(Path("b.txt")));
}

}  // namespace
