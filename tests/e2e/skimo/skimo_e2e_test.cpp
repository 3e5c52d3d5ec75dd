// End-to-end tests: the real skimo binary on small CC exports.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/skimo/skimo_texts.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/line_diff.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/test_files.hpp"

namespace {

std::string Fixture(const std::string& name) {
  return ReadFile(std::string(FIXTURE_DIR) + "/skimo/" + name);
}

std::string Sample() {
  return ReadFile(std::string(SAMPLES_DIR) + "/recipes.cc");
}

// The line after a file-name message that says why, in the system's words.
std::string Reason(const std::string& name, const std::string& reason) {
  return "skimo: " + name + ": " + reason + "\n";
}

// Skimo writes this to standard error, after the banner, once both files are open. The tests for a
// refused name expect the banner and the refusal without it.
std::string Converting(const std::string& in, const std::string& out) {
  return "Converting " + in + " -----> " + out + "\n\n";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text, so a replacement that contains `from` is not
  // replaced again. With "a\r\nb" and "\r\n" to "\n", the match at 1 gives "a\nb" and the search
  // resumes at 2. `from` must not be empty: an empty string matches at every position and the loop
  // would never end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A recipe with `ingredients` lines of one cup of rice and `directions`
// numbered steps, optionally without its end marker line.
std::string BigRecipe(const std::string& title, int ingredients, int directions, bool end = true) {
  std::string t = "    ***** " + title + " *****\r\n\r\n\r\n    Categories: Big\r\n\r\n" +
                  std::string(62, ' ') + "   1\r\n" + std::string(40, ' ') + "\r\n" +
                  std::string(40, ' ') + "\r\n\r\n\r\n";
  // These lines and the numbered steps are what a test adds up against skimo's limit of 100 lines;
  // the DIRECTIONS heading does not count towards it.
  for (int i = 0; i < ingredients; ++i) t += "       1        c     rice\r\n";
  t += "    DIRECTIONS\r\n";
  for (int i = 1; i <= directions; ++i) t += "    Step " + std::to_string(i) + "\r\n";
  if (end) t += "    *** Recipe ends\r\n";
  return t;
}

// Each test gets a work folder of its own, and skimo runs with it as current directory. The bare
// names in the arguments are therefore the same files that Put, Get and Has reach.
class Skimo : public InWorkFolder<::testing::Test> {
 protected:
  Skimo() : InWorkFolder("skimo_e2e") {}
  ChildOutcome Run(const std::vector<std::string>& args) {
    return ChildProcess(SKIMO_BIN, args, folder_.Path()).Run();
  }
};

TEST_F(Skimo, MissingArgumentsOrAQuestionMarkShowTheUsage) {
  Put("in.cc", Sample());
  // A question mark asks for the usage even with a second argument present, and an empty name
  // counts as a missing one.
  const std::vector<std::vector<std::string>> cases = {{},    {"in.cc"},      {"?", "out.lw"},
                                                       {"?"}, {"", "out.lw"}, {"in.cc", ""}};
  for (const auto& args : cases) {
    ChildOutcome run = Run(args);
    EXPECT_EQ(run.exit_code, 1) << args.size();
    EXPECT_EQ(run.err, kSkimoBanner + kSkimoUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(Has("out.lw"));
  }
}

TEST_F(Skimo, InputThatCannotBeOpenedLeavesTheImportFileAlone) {
  Put("out.lw", "keep me");
  std::filesystem::create_directory(Path("folder.cc"));
  // "/?" is more than a lone question mark, so it is taken as a file name and not as a request for
  // the usage. On Linux a folder can be opened for reading and only the read fails, yet folder.cc
  // has to be refused like a name that does not open.
  for (const auto& [name, reason] : std::vector<std::pair<std::string, std::string>>{
           {"/?", "No such file or directory"},
           {"missing.cc", "No such file or directory"},
           {"folder.cc", "Is a directory"},
           {"nofolder/in.cc", "No such file or directory"}}) {
    ChildOutcome run = Run({name, "out.lw"});
    EXPECT_EQ(run.exit_code, 1) << name;
    EXPECT_EQ(run.err,
              kSkimoBanner + "CC file name (" + name + ") invalid!\n" + Reason(name, reason))
        << name;
    EXPECT_EQ(run.out, "") << name;
    // The old contents survive only if the input is checked before the import file is touched.
    EXPECT_EQ(Get("out.lw"), "keep me") << name;
  }
}

TEST_F(Skimo, ImportFileThatCannotBeCreatedIsAnInvalidName) {
  // An empty input is enough, since the output name is refused before anything is converted. The
  // file also stands in the middle of "in.cc/out.lw", where a plain file in place of a folder
  // gives "Not a directory".
  Put("in.cc", "");
  std::filesystem::create_directory(Path("folder.lw"));
  for (const auto& [name, reason] : std::vector<std::pair<std::string, std::string>>{
           {"nofolder/out.lw", "No such file or directory"},
           {"folder.lw", "Is a directory"},
           {"in.cc/out.lw", "Not a directory"}}) {
    ChildOutcome run = Run({"in.cc", name});
    EXPECT_EQ(run.exit_code, 1) << name;
    EXPECT_EQ(run.err,
              kSkimoBanner + "LW file name (" + name + ") invalid!\n" + Reason(name, reason))
        << name;
    EXPECT_EQ(run.out, "") << name;
  }
}

TEST_F(Skimo, ImportFileNamingTheInputIsRefusedAndNothingIsEmptied) {
  const std::string sample = Sample();
  Put("in.cc", sample);
  ASSERT_EQ(::link(Path("in.cc").c_str(), Path("hard.cc").c_str()), 0);
  // The link's target is read relative to the folder holding the link, so the bare name leads to
  // in.cc there.
  ASSERT_EQ(::symlink("in.cc", Path("soft.cc").c_str()), 0);
  // One file under five names: the same spelling, another spelling, a hard link, a symbolic link
  // and the full path. Comparing the names as text would catch only the first.
  for (const std::string& name : std::vector<std::string>{"in.cc", "./in.cc", "hard.cc", "soft.cc",
                                                          folder_.Path() + "/in.cc"}) {
    ChildOutcome run = Run({"in.cc", name});
    EXPECT_EQ(run.exit_code, 1) << name;
    EXPECT_EQ(run.err, kSkimoBanner + "LW file name (" + name + ") invalid!\n" +
                           Reason(name, "is the input file"))
        << name;
    // Opening the output for writing would have emptied the input before it was read.
    EXPECT_EQ(Get("in.cc"), sample) << name;
  }
}

TEST_F(Skimo, ConvertsTheSampleWithTitlesOnStandardOutputAndTheBannerOnTheConsole) {
  Put("recipes.cc", Sample());
  ChildOutcome run = Run({"recipes.cc", "recipes.lw"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, kSkimoBanner + Converting("recipes.cc", "recipes.lw"));
  EXPECT_EQ(run.out, kSkimoSampleTitles);
  EXPECT_PRED_FORMAT2(SameBytes, Get("recipes.lw"), Fixture("recipes.expected.lw"));
}

TEST_F(Skimo, InputLinesMayEndWithLfOrCrAlone) {
  const std::string sample = Sample();
  for (const std::string line_end : {"\n", "\r"}) {
    // The sample's CR LF pairs become a single LF or CR, while the expected import file stays the
    // same: the line ends of the input must not show in the output.
    Put("recipes.cc", Replace(sample, "\r\n", line_end));
    ChildOutcome run = Run({"recipes.cc", "recipes.lw"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, kSkimoSampleTitles);
    EXPECT_PRED_FORMAT2(SameBytes, Get("recipes.lw"), Fixture("recipes.expected.lw"));
  }
}

TEST_F(Skimo, BadCategoryLineStopsAfterTheRecipesBeforeIt) {
  Put("in.cc", Fixture("bad_category.cc"));
  ChildOutcome run = Run({"in.cc", "out.lw"});
  EXPECT_EQ(run.exit_code, 1);
  // The title goes out before the category line is checked, so "Broken" is listed here although
  // the import file below holds Toast alone. The run stops there, without "End of File!".
  EXPECT_EQ(run.out, "Toast \nBroken \nError at category line, processing terminated!\n");
  EXPECT_EQ(Get("out.lw"),
            "----- Recipe in Ladlewright v6.2 Importable Format\r\n\r\n"
            "     Title: Toast \r\n"
            "Categories: Breakfast  \r\n"
            "  Servings: 1\r\n\r\n"
            "      2 ea Sl Bread\r\n\r\n"
            "  Toast the bread.\r\n"
            "-----\r\n");
}

TEST_F(Skimo, InputWithoutRecipesGivesAnEmptyImportFile) {
  for (const std::string input : {"", "no recipes in here\r\n", "\x1A"}) {
    Put("in.cc", input);
    // Old contents are put back for each input, so an empty file afterwards shows that the run
    // replaced them.
    Put("out.lw", "old contents");
    ChildOutcome run = Run({"in.cc", "out.lw"});
    EXPECT_EQ(run.exit_code, 0);
    // After the run's own messages, a word that no recipe was there.
    EXPECT_EQ(run.err, kSkimoBanner + Converting("in.cc", "out.lw") +
                           "skimo: in.cc: no recipe found (a CC export marks each recipe with a "
                           "line such as '*****  Title  *****')\n");
    EXPECT_EQ(run.out, "End of File!\n");
    EXPECT_EQ(Get("out.lw"), "");
  }
}

TEST_F(Skimo, InputEndingInsideARecipeWritesItAndSaysSo) {
  Put("in.cc", Fixture("unexpected_end.cc"));
  ChildOutcome run = Run({"in.cc", "out.lw"});
  // An input cut short is reported on standard output but still counts as success, unlike a bad
  // category line.
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,
            "Tea \nHalf Recipe \n"
            "Unexpected end of file, last recipe may be incomplete!\n"
            "End of File!\n");
  EXPECT_PRED_FORMAT2(SameBytes, Get("out.lw"), Fixture("unexpected_end.expected.lw"));
}

TEST_F(Skimo, RecipeTooLongSaysHowManyLinesWereDropped) {
  // 95 ingredients and 10 steps make 105 lines: 100 stay and 5 are dropped. The kept ones end with
  // Step 5, which the end line of the recipe must follow directly. The small recipe after it shows
  // that the count starts again for each recipe.
  Put("in.cc", BigRecipe("Big", 95, 10) + BigRecipe("Small", 1, 1));
  ChildOutcome run = Run({"in.cc", "out.lw"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "Big \n Recipe too long, 5 lines dropped!\nSmall \nEnd of File!\n");
  std::string lw = Get("out.lw");
  EXPECT_NE(lw.find("  Step 5\r\n-----\r\n"), std::string::npos) << "the first 100 lines stay";

  // 99 ingredients and 3 steps make 102 lines, so Step 1 still fits and 2 are dropped. Without the
  // end marker both messages are due, the dropped lines first.
  Put("in.cc", BigRecipe("Big", 99, 3, false));
  run = Run({"in.cc", "out.lw"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,
            "Big \n Recipe too long, 2 lines dropped!\n"
            "Unexpected end of file, last recipe may be incomplete!\n"
            "End of File!\n");
}

TEST_F(Skimo, FullDiskIsARunTimeErrorAfterTheTitles) {
  Put("in.cc", Fixture("unexpected_end.cc"));
  // /dev/full opens like any file but fails every write with "no space left", so the name is
  // accepted and the error comes from writing.
  ChildOutcome run = Run({"in.cc", "/dev/full"});
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_EQ(run.out,
            "Tea \nHalf Recipe \n"
            "Unexpected end of file, last recipe may be incomplete!\n"
            "Runtime error 101 at 0002:0002.\n")
      << "a full disk never gets as far as \"End of File!\"";
}

TEST_F(Skimo, CtrlCEndsTheRunBySigintLeavingNoImportFile) {
  // A named pipe keeps skimo in the middle of its input: while our end stays open and sends
  // nothing more, its read waits and does not see the end of the file.
  ASSERT_EQ(::mkfifo(Path("pipe.cc").c_str(), 0644), 0);
  ChildProcess child(SKIMO_BIN, {"pipe.cc", "out.lw"}, folder_.Path());
  pid_t pid = child.Start();
  // Our end of the pipe opens once skimo has opened its end for reading.
  int fd = OpenFifoForWriting(Path("pipe.cc"));
  ASSERT_GE(fd, 0);
  std::string start = "    ***** Waiting *****\r\n";
  ASSERT_EQ(::write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
  ::kill(pid, SIGINT);
  // Wait comes before the close, because closing our end first would give skimo an end of file and
  // let it finish normally.
  ChildOutcome run = child.Wait();
  ::close(fd);
  EXPECT_EQ(run.exit_code, 128 + SIGINT) << "ended by the signal itself";
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(Has("out.lw"));
}

TEST_F(Skimo, CtrlCAtTheTerminalStopsAShellLoopAtTheFirstFile) {
  // A shell stops its loop only for a program that died by the signal.
  ASSERT_EQ(::mkfifo(Path("a.cc").c_str(), 0644), 0);
  // These two are complete inputs, so a loop that went on would convert them at once and leave
  // b.lw and c.lw behind.
  Put("b.cc", Sample());
  Put("c.cc", Sample());
  Put("loop.sh", std::string("for f in a b c; do '") + SKIMO_BIN +
                     "' -q \"$f.cc\" \"$f.lw\" >/dev/null; echo \"after $f: $?\"; done\n"
                     "echo 'loop done'\n");
  PtySession session;
  // With exec, bash takes the place of the shell that starts it, so the exit code seen below is
  // that of the loop's own shell.
  ASSERT_TRUE(session.StartShell("exec bash loop.sh", folder_.Path()));
  int fd = OpenFifoForWriting(Path("a.cc"));
  ASSERT_GE(fd, 0);
  const std::string start = "    ***** Waiting *****\r\n";
  ASSERT_EQ(::write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
  // Gives skimo time to take the line and settle into waiting for more before the key is sent.
  session.WaitForQuiet(300);
  session.Send("\x03");  // Ctrl-C: SIGINT to the shell and to skimo
  EXPECT_EQ(session.WaitForExit(), 128 + SIGINT) << session.Output();
  ::close(fd);
  EXPECT_EQ(session.Output().find("after"), std::string::npos) << session.Output();
  EXPECT_EQ(session.Output().find("loop done"), std::string::npos) << session.Output();
  // The exact list also rules out a partial a.lw or a temporary file under another name.
  EXPECT_EQ(FolderNames(folder_.Path()),
            (std::vector<std::string>{"a.cc", "b.cc", "c.cc", "loop.sh"}));
}

TEST_F(Skimo, StandardInputIsReadNoFurtherThanItsFirstBlocksNeed) {
  // Standard input's position is the shell's too: what runs after skimo reads
  // on from where skimo's own 64 KB reads stopped, here after the Ctrl-Z.
  std::string input = Sample() + "\x1A" + std::string(300'000, 'y');
  // The Ctrl-Z must lie inside the first 64 KB block, or skimo would rightly need a second read.
  ASSERT_LT(Sample().size(), 65536u);
  Put("in.cc", input);
  // Skimo and cat inherit the same open file and so share one position in it: cat starts where
  // skimo's last read ended.
  ChildProcess child("/bin/sh", {"-c", std::string(SKIMO_BIN) + " -q - out.lw >titles; cat >rest"},
                     folder_.Path());
  child.options.stdin_path = Path("in.cc");
  ChildOutcome run = child.Run();
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // One read takes 65536 bytes, well past the Ctrl-Z, and cat gets all the others. A second read
  // would make the rest start at 131072.
  EXPECT_PRED_FORMAT2(SameBytes, Get("rest"), input.substr(65536));
}

}  // namespace
