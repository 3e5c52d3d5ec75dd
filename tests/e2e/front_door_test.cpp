// The command line around the conversion, on the real binaries: --help,
// --version, unknown options, skimo's quiet mode, "-" for the standard
// streams, the reasons after the file-name messages and the failure told on
// standard error when standard output goes to a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/skimo/skimo_texts.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/line_diff.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/test_files.hpp"

namespace {

// What one standard stream must hold: these bytes, or bytes that begin with them.
struct Expect {
  // When true, only the first text.size() bytes of the stream count, so whatever follows them may
  // change without failing a case; the help cases rely on this.
  bool prefix;
  std::string text;
};
// The braces fill Expect in member order, prefix first. Exact("") is the strictest use: the stream
// must stay silent.
Expect Exact(std::string text) {
  return {false, std::move(text)};
}
Expect StartsWith(std::string text) {
  return {true, std::move(text)};
}

// FIXTURE_DIR is set by the build, so the tests find their fixtures from whatever folder they are
// started in.
std::string Fixture(const std::string& name) {
  return ReadFile(std::string(FIXTURE_DIR) + "/" + name);
}

// The import file of bad_category.cc: the recipe before the damaged one.
const std::string kToastOnly =
    "----- Recipe in Ladlewright v6.2 Importable Format\r\n\r\n"
    "     Title: Toast \r\n"
    "Categories: Breakfast  \r\n"
    "  Servings: 1\r\n\r\n"
    "      2 ea Sl Bread\r\n\r\n"
    "  Toast the bread.\r\n"
    "-----\r\n";
// The newline at the end is part of the check: the usage line must end there, not merely begin
// this way.
const std::string kSkimoHelp = "Usage: skimo [-q] CCFILE LWFILE\n";
const std::string kSievoHelp =
    "Usage: sievo\n       sievo [--append | --overwrite] EXPORTFILE IMPORTFILE\n";
// The answer to --version, as GNU tools lay it out.
std::string Version(const std::string& program) {
  // Only the program's name varies, so both programs must give the same text after it, byte for
  // byte.
  return program +
         " (ladle-converters) 1.0\n"
         "Copyright (C) 1994, 2026 Quillfen Systems\n"
         "License MIT: the MIT licence <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// The first recipe of bad_category.cc, whole: an export that converts cleanly.
std::string ToastRecipe() {
  const std::string cc = Fixture("skimo/bad_category.cc");
  // The cut falls at the blanks before the second recipe's title line. If that marker were
  // missing, find would give npos and substr would return the whole file, damaged recipe included,
  // and the cases on clean.cc would meet the category error.
  return cc.substr(0, cc.find("    ***** Broken"));
}

// The message quotes the option as a case expects to see it, which for a bundle may be a single
// letter, and the hint is a second line of the same text.
std::string Unknown(const std::string& program, const std::string& option) {
  return program + ": unknown option '" + option + "'\nTry '" + program + " --help'.\n";
}
// What skimo puts on standard error in a run without -q: the banner, then the two names as typed,
// so a run from standard input shows "Converting - -----> new.lw".
std::string Converting(const std::string& in, const std::string& out) {
  return kSkimoBanner + "Converting " + in + " -----> " + out + "\n\n";
}

// One row of the table. Rows are filled by position, and the members from stdin_file on have
// defaults, so a short row can stop at exit_code. A row that needs a later member must spell out
// those before it: `"", "", "", "", true` passes over stdin_file, made, made_bytes and stdout_path
// to reach close_stdin.
struct Case {
  const char* behaviour;
  const char* program;
  std::vector<std::string> args;
  Expect out;
  Expect err;
  int exit_code;
  std::string stdin_file = "";  // a file of the work folder; empty: /dev/null
  // Naming a file here also lifts the ban on its existence that the test puts on new.lw and
  // new.txt.
  std::string made = "";        // a file the run writes, with `made_bytes`
  std::string made_bytes = "";
  // When set, nothing comes back to compare, so the row's `out` is not looked at.
  std::string stdout_path = "";  // empty: standard output caught
  bool close_stdin = false;
};

// The rows are built on each call because their expected bytes are read from fixture files. Each
// row describes one run in a fresh folder, and the file names in it are those that the test below
// writes there.
std::vector<Case> Cases() {
  // The import file expected from in.cc, and below it the one expected from in.mcb. Quiet runs and
  // runs from standard input are held to the same bytes as plain ones.
  const std::string lw = Fixture("skimo/recipes.expected.lw");
  const std::string txt = Fixture("mcb/recipes.txt");
  // What sievo writes when it finds no recipe: one line of 77 dashes. Such a run still ends with
  // exit code 0, and the warning goes to standard error.
  const std::string empty_import = std::string(77, '-') + "\r\n";
  // clang-format off
  return {
      // Help and version answer on standard output and end the run.
      {"skimo --help shows the usage summary", SKIMO_BIN, {"--help"},
       StartsWith(kSkimoHelp), Exact(""), 0},
      {"skimo -h is --help", SKIMO_BIN, {"-h"},
       StartsWith(kSkimoHelp), Exact(""), 0},
      {"skimo --help wins over names", SKIMO_BIN, {"in.cc", "new.lw", "--help"},
       StartsWith(kSkimoHelp), Exact(""), 0},
      {"skimo --version", SKIMO_BIN, {"--version"},
       Exact(Version("skimo")), Exact(""), 0},
      {"skimo -V is --version", SKIMO_BIN, {"-V"},
       Exact(Version("skimo")), Exact(""), 0},
      {"skimo --version converts nothing", SKIMO_BIN, {"--version", "in.cc", "new.lw"},
       Exact(Version("skimo")), Exact(""), 0},
      {"skimo -qV bundles", SKIMO_BIN, {"-qV", "in.cc", "new.lw"},
       Exact(Version("skimo")), Exact(""), 0},
      {"sievo --help shows the usage summary", SIEVO_BIN, {"--help"},
       StartsWith(kSievoHelp), Exact(""), 0},
      {"sievo -h is --help", SIEVO_BIN, {"-h"},
       StartsWith(kSievoHelp), Exact(""), 0},
      {"sievo --help wins over names", SIEVO_BIN, {"--help", "in.mcb", "new.txt"},
       StartsWith(kSievoHelp), Exact(""), 0},
      {"sievo --version", SIEVO_BIN, {"--version"},
       Exact(Version("sievo")), Exact(""), 0},
      {"sievo -V is --version", SIEVO_BIN, {"-V", "in.mcb", "new.txt"},
       Exact(Version("sievo")), Exact(""), 0},

      // An unknown option stops the run before anything is opened.
      {"skimo unknown long option", SKIMO_BIN, {"--bogus"},
       Exact(""), Exact(Unknown("skimo", "--bogus")), 1},
      {"skimo unknown option after the names", SKIMO_BIN, {"in.cc", "new.lw", "--bogus"},
       Exact(""), Exact(Unknown("skimo", "--bogus")), 1},
      {"skimo unknown short option", SKIMO_BIN, {"-x", "in.cc", "new.lw"},
       Exact(""), Exact(Unknown("skimo", "-x")), 1},
      {"skimo short options bundle", SKIMO_BIN, {"-qh"},
       StartsWith(kSkimoHelp), Exact(""), 0},
      {"skimo the first of help and unknown decides", SKIMO_BIN, {"--bogus", "--help"},
       Exact(""), Exact(Unknown("skimo", "--bogus")), 1},
      {"skimo --append is sievo's", SKIMO_BIN, {"--append", "in.cc", "new.lw"},
       Exact(""), Exact(Unknown("skimo", "--append")), 1},
      {"sievo unknown option", SIEVO_BIN, {"in.mcb", "new.txt", "--bogus"},
       Exact(""), Exact(Unknown("sievo", "--bogus")), 1},
      {"sievo a value for an option that takes none", SIEVO_BIN, {"--append=x", "in.mcb", "new.txt"},
       Exact(""), Exact("sievo: option '--append' takes no value\nTry 'sievo --help'.\n"), 1},
      {"sievo -q converts as quietly as without it", SIEVO_BIN, {"-q", "in.mcb", "new.txt"},
       Exact(""), Exact(""), 0, "", "new.txt", txt},

      // --check writes no import file, so it takes one name only; an export
      // that cannot be read gives exit code 2.
      {"skimo --check takes one name", SKIMO_BIN, {"--check", "in.cc", "new.lw"},
       Exact(""),
       Exact("skimo: --check takes one CC file, not 2 names\nTry 'skimo --help'.\n"), 2},
      {"skimo --check of a missing file", SKIMO_BIN, {"--check", "missing.cc"},
       Exact(""), Exact("skimo: missing.cc: No such file or directory\n"), 2},
      {"skimo --check of a folder", SKIMO_BIN, {"--check", "."},
       Exact(""), Exact("skimo: .: Is a directory\n"), 2},
      {"sievo --check takes one name", SIEVO_BIN, {"--check", "in.mcb", "new.txt"},
       Exact(""),
       Exact("sievo: --check takes one export file, not 2 names\nTry 'sievo --help'.\n"), 2},
      {"sievo --check takes no --overwrite", SIEVO_BIN, {"--check", "--overwrite", "in.mcb"},
       Exact(""),
       Exact("sievo: --check writes no import file: no --append or --overwrite\n"
             "Try 'sievo --help'.\n"), 2},
      {"sievo --check of a missing file", SIEVO_BIN, {"--check", "-q", "missing.mcb"},
       Exact(""), Exact("sievo: missing.mcb: No such file or directory\n"), 2},
      {"sievo --check of closed standard input", SIEVO_BIN, {"--check", "-"},
       Exact(""), Exact("sievo: -: Bad file descriptor\n"), 2, "", "", "", "", true},

      // skimo's quiet mode: nothing on a clean run; what tells of changed or
      // lost data stays.
      {"skimo -q is silent on a clean export", SKIMO_BIN, {"-q", "clean.cc", "new.lw"},
       Exact(""), Exact(""), 0, "", "new.lw", kToastOnly},
      {"skimo -q keeps the invalid-unit warning and its line", SKIMO_BIN, {"-q", "in.cc", "new.lw"},
       Exact(kSkimoSampleQuiet), Exact(""), 0, "", "new.lw", lw},
      {"skimo --quiet may follow the names", SKIMO_BIN, {"in.cc", "new.lw", "--quiet"},
       Exact(kSkimoSampleQuiet), Exact(""), 0, "", "new.lw", lw},
      {"skimo -q keeps the category-line error, under its recipe", SKIMO_BIN,
       {"-q", "bad.cc", "new.lw"},
       Exact("Broken \nError at category line, processing terminated!\n"),
       Exact("skimo: Error at category line, processing terminated!\n"), 1,
       "", "new.lw", kToastOnly},

      {"skimo -q keeps the usage text", SKIMO_BIN, {"-q", "in.cc"},
       Exact(""), Exact(kSkimoUsage), 1},
      {"skimo -q keeps the file-name errors", SKIMO_BIN, {"-q", "missing.cc", "new.lw"},
       Exact(""),
       Exact("CC file name (missing.cc) invalid!\n"
             "skimo: missing.cc: No such file or directory\n"), 1},

      // "-" is standard input (sievo's import file: standard output); "--" ends the options.
      {"skimo - reads standard input", SKIMO_BIN, {"-", "new.lw"},
       Exact(kSkimoSampleTitles), Exact(Converting("-", "new.lw")), 0, "in.cc", "new.lw", lw},
      {"skimo refuses - as its import file", SKIMO_BIN, {"in.cc", "-"},
       Exact(""),
       Exact(kSkimoBanner + "LW file name (-) invalid!\n"
             "skimo: -: standard output carries the titles; the import file needs a name\n"), 1},
      {"skimo refuses to write over its standard input", SKIMO_BIN, {"-", "in.cc"},
       Exact(""),
       Exact(kSkimoBanner + "LW file name (in.cc) invalid!\nskimo: in.cc: is the input file\n"), 1,
       "in.cc"},
      {"skimo - on a closed standard input", SKIMO_BIN, {"-", "new.lw"},
       Exact(""),
       Exact(kSkimoBanner + "CC file name (-) invalid!\nskimo: -: Bad file descriptor\n"), 1,
       "", "", "", "", true},
      {"skimo -- takes a name that starts with -", SKIMO_BIN, {"--", "-in.cc", "new.lw"},
       Exact(kSkimoSampleTitles), Exact(Converting("-in.cc", "new.lw")), 0, "", "new.lw", lw},
      {"sievo - reads standard input", SIEVO_BIN, {"-", "new.txt"},
       Exact(""), Exact(""), 0, "in.mcb", "new.txt", txt},
      {"sievo - on an empty standard input", SIEVO_BIN, {"-", "new.txt"},
       Exact(""),
       Exact("sievo: -: no recipe found (a Micro Cookbook export starts each recipe with a "
             "line that begins \"REC,\")\n"), 0, "", "new.txt", empty_import},
      {"sievo writes the import file to standard output", SIEVO_BIN, {"in.mcb", "-"},
       Exact(txt), Exact(""), 0},
      {"sievo from standard input to standard output", SIEVO_BIN, {"-", "-"},
       Exact(txt), Exact(""), 0, "in.mcb"},
      {"sievo refuses --append to standard output", SIEVO_BIN, {"--append", "in.mcb", "-"},
       Exact(""),
       Exact("sievo: --append needs a file, not standard output\n"), 1},
      {"sievo refuses to write over its standard input", SIEVO_BIN, {"-", "in.mcb"},
       Exact(""), Exact("sievo: in.mcb: is the export file\n"), 1, "in.mcb"},
      {"sievo -- takes a name that starts with -", SIEVO_BIN, {"--", "-x.mcb", "new.txt"},
       Exact(""), Exact(""), 0, "", "new.txt", txt},
      {"sievo options may follow the names", SIEVO_BIN, {"missing.mcb", "--append", "new.txt"},
       Exact(""),
       Exact("sievo: missing.mcb: No such file or directory\n"), 1},

      // A failure that standard output alone would tell is told on standard error too.
      {"skimo bad category line echoed", SKIMO_BIN, {"bad.cc", "new.lw"},
       Exact("Toast \nBroken \nError at category line, processing terminated!\n"),
       Exact(Converting("bad.cc", "new.lw") +
             "skimo: Error at category line, processing terminated!\n"), 1,
       "", "new.lw", kToastOnly},
      {"skimo full standard output echoed with its reason", SKIMO_BIN, {"-q", "in.cc", "new.lw"},
       Exact(""),
       Exact("skimo: Runtime error 101 at 0002:0002: standard output: No space left on device\n"),
       101, "", "new.lw", lw, "/dev/full"},
      {"sievo keeps the report off an import file on standard output", SIEVO_BIN, {"in.mcb", "-"},
       Exact(""), Exact("sievo: Runtime error 101 at 0002:0002: -: No space left on device\n"),
       101, "", "", "", "/dev/full"},
  };
  // clang-format on
}

// Compares one stream with its row. Failures are recorded without stopping the test, so a row with
// two wrong streams reports both.
void Check(const Expect& expect, const std::string& actual, const char* stream,
           const char* behaviour) {
  if (expect.prefix) {
    // compare takes at most as many bytes as `actual` has, so output shorter than the expected
    // beginning gives a nonzero result and fails instead of throwing.
    EXPECT_EQ(actual.compare(0, expect.text.size(), expect.text), 0)
        << behaviour << ": " << stream << " is\n"
        << actual;
  } else {
    EXPECT_EQ(actual, expect.text) << behaviour << ": " << stream;
  }
}

// Runs each row of Cases() by itself: fill a folder, start the program there, then compare exit
// code, streams and files. The checks are EXPECTs, so one bad row does not hide those after it,
// and each message carries the row's behaviour text to tell which row failed.
TEST(FrontDoor, EachArgumentListGivesItsStreamsExitCodeAndFiles) {
  for (const Case& c : Cases()) {
    // A new folder for each row keeps an import file left by one run from being taken for the work
    // of the next.
    WorkFolder folder("front_door");
    const std::string dir = folder.Path();
    WriteFile(dir + "/in.cc", ReadFile(std::string(SAMPLES_DIR) + "/recipes.cc"));
    // The same bytes as in.cc under a name that starts with "-", which the programs would read as
    // options unless "--" comes before it.
    WriteFile(dir + "/-in.cc", ReadFile(std::string(SAMPLES_DIR) + "/recipes.cc"));
    WriteFile(dir + "/bad.cc", Fixture("skimo/bad_category.cc"));
    // One sound recipe without a warning, so a quiet run on it must print nothing at all.
    WriteFile(dir + "/clean.cc", ToastRecipe());
    WriteFile(dir + "/in.mcb", ReadFile(std::string(SAMPLES_DIR) + "/recipes.mcb"));
    WriteFile(dir + "/-x.mcb", ReadFile(std::string(SAMPLES_DIR) + "/recipes.mcb"));

    // The program runs inside the work folder, which is why the rows can use bare names such as
    // "in.cc" and expect the same bare names in the messages.
    ChildProcess child(c.program, c.args, dir);
    // The full path is given here, and only when the row names a file; otherwise the option keeps
    // the value ChildProcess gave it.
    if (!c.stdin_file.empty()) child.options.stdin_path = dir + "/" + c.stdin_file;
    child.options.close_stdin = c.close_stdin;
    // Passed on as it stands, with no folder in front: the rows that set it use the device
    // /dev/full, where writes fail for lack of space.
    child.options.stdout_path = c.stdout_path;
    ChildOutcome outcome = child.Run();

    EXPECT_EQ(outcome.exit_code, c.exit_code) << c.behaviour;
    // Output that went to a path was never caught, so there is nothing to compare it with.
    // Standard error is caught in every row.
    if (c.stdout_path.empty()) Check(c.out, outcome.out, "stdout", c.behaviour);
    Check(c.err, outcome.err, "stderr", c.behaviour);
    if (!c.made.empty()) {
      EXPECT_PRED_FORMAT2(SameBytes, ReadFile(dir + "/" + c.made), c.made_bytes) << c.behaviour;
    }
    // These are the two import names the rows use. A run that only answers, refuses or fails early
    // must leave neither behind: "skimo --version in.cc new.lw" has an empty `made`, so both must
    // be absent.
    for (const char* unwanted : {"new.lw", "new.txt"}) {
      if (c.made != unwanted) {
        EXPECT_FALSE(Exists(dir + "/" + unwanted)) << c.behaviour;
      }
    }
    // The exports must come through every run unchanged, above all where a row names the input as
    // the import file too, as in "sievo - in.mcb" with in.mcb on standard input.
    EXPECT_EQ(ReadFile(dir + "/in.mcb"), ReadFile(std::string(SAMPLES_DIR) + "/recipes.mcb"))
        << c.behaviour;
    EXPECT_EQ(ReadFile(dir + "/in.cc"), ReadFile(std::string(SAMPLES_DIR) + "/recipes.cc"))
        << c.behaviour;
  }
}

// -q leaves out "End of File!" and the titles of the recipes nothing is
// told of, and only them: every line that tells of changed or lost data
// stays where it was, on standard output, under its recipe's title, and the
// import file is the same.
TEST(FrontDoor, QuietLeavesOutEndOfFileAndTheTitlesOfRecipesWithoutAWarning) {
  // Runs skimo twice on each input, with and without -q, and derives the expected quiet output
  // from the loud one instead of spelling it out. The rule is thus checked against what the
  // program really prints.
  std::string long_recipe = ToastRecipe();
  std::string directions;
  // The lines run from "Stir 0." to "Stir 102.", and their number belongs with the "5 lines
  // dropped!" expected below: change one and the other must follow.
  for (int i = 0; i < 103; ++i) directions += "    Stir " + std::to_string(i) + ".\r\n";
  // If the fixture lost this line, find would give npos and insert would throw, so the test cannot
  // go on with a recipe that was never lengthened.
  long_recipe.insert(long_recipe.find("    Toast the bread."), directions);
  struct Input {
    const char* name;
    std::string bytes;
    // Titles exactly as skimo prints them, with the blank at the end; they are compared with whole
    // lines, so "Toast" without it would never match.
    std::vector<std::string> titles;
    const char* kept;  // a line -q must keep
  } inputs[] = {
      {"sample",
       ReadFile(std::string(SAMPLES_DIR) + "/recipes.cc"),
       {"Apple Crumble ", "Garlic Bean Soup ", "Herb Omelette ", "Lemon Shortbread "},
       " Invalid unit (bx) changed to \"ea\"."},
      {"cut short",
       Fixture("skimo/unexpected_end.cc"),
       {"Tea ", "Half Recipe "},
       "Unexpected end of file, last recipe may be incomplete!"},
      {"too long", long_recipe, {"Toast "}, " Recipe too long, 5 lines dropped!"},
      {"bad category line",
       Fixture("skimo/bad_category.cc"),
       {"Toast ", "Broken "},
       "Error at category line, processing terminated!"},
  };
  for (const Input& input : inputs) {
    WorkFolder folder("front_door");
    WriteFile(folder.Path() + "/in.cc", input.bytes);
    // Both runs share the folder but write different import files, so the two can be compared at
    // the end.
    ChildOutcome loud = ChildProcess(SKIMO_BIN, {"in.cc", "loud.lw"}, folder.Path()).Run();
    ChildOutcome quiet = ChildProcess(SKIMO_BIN, {"-q", "in.cc", "quiet.lw"}, folder.Path()).Run();
    std::string expected;
    // The last title seen but not yet needed. It is added to the expected text only when a line
    // that must stay turns up under it.
    std::string title_owed;
    std::size_t from = 0;
    // Takes the loud output line by line; `from` moves past each newline, and the loop ends when
    // no newline is left.
    for (std::size_t end; (end = loud.out.find('\n', from)) != std::string::npos; from = end + 1) {
      std::string line = loud.out.substr(from, end - from);
      bool title = std::find(input.titles.begin(), input.titles.end(), line) != input.titles.end();
      if (title) {
        // Assigning, not appending, is what drops a quiet recipe's title. For "Toast ", "Broken ",
        // "Error at category line, ..." the second title replaces the first, and the expected text
        // becomes "Broken " and the error line.
        title_owed = line + "\n";
      } else if (line != "End of File!") {
        expected += title_owed + line + "\n";
        // A second message under the same recipe then adds no second title.
        title_owed.clear();
      }
    }
    EXPECT_EQ(quiet.out, expected) << input.name;
    // The comparison above would also pass if both runs had lost the warning; this makes sure the
    // line that matters for the input is really there.
    EXPECT_NE(quiet.out.find(std::string(input.kept) + "\n"), std::string::npos) << input.name;
    EXPECT_EQ(quiet.exit_code, loud.exit_code) << input.name;
    // Quiet mode may change the messages only, so the import files must be equal byte for byte.
    EXPECT_EQ(ReadFile(folder.Path() + "/quiet.lw"), ReadFile(folder.Path() + "/loud.lw"))
        << input.name;
  }
}

// A wrong number of names gives one usage text in both programs: the
// synopsis that opens --help, then the hint (skimo says first what is wrong
// with three names).
TEST(FrontDoor, AWrongNumberOfNamesGivesTheSynopsisOfHelpAndTheHint) {
  // Local to this test, where it hides the larger Case of the same name above.
  struct Case {
    const char* what;
    const char* program;
    std::vector<std::string> args;
    std::string before;  // the line before the usage text
  };
  const Case cases[] = {
      {"skimo, three names",
       SKIMO_BIN,
       {"a.cc", "b.cc", "c.cc"},
       "skimo: one CC file and one import file, not 3 names\n"},
      {"sievo, one name", SIEVO_BIN, {"only.mcb"}, ""},
      {"sievo, three names", SIEVO_BIN, {"a.mcb", "b.txt", "c.txt"}, ""},
  };
  for (const Case& c : cases) {
    WorkFolder folder("front_door");
    // The synopsis is taken from the program's own --help, so a new option in the usage line needs
    // no change here.
    const std::string help = ChildProcess(c.program, {"--help"}, folder.Path()).Run().out;
    // The part of the path after the last "/". With no "/" in it, npos + 1 wraps to 0 and the
    // whole string is kept.
    const std::string program =
        std::string(c.program).substr(std::string(c.program).rfind('/') + 1);
    // None of the names exists in the folder, so the exact text also shows that the count of names
    // is judged before a file is opened: otherwise a missing file would be reported.
    ChildOutcome outcome = ChildProcess(c.program, c.args, folder.Path()).Run();
    EXPECT_EQ(outcome.exit_code, 1) << c.what;
    EXPECT_EQ(outcome.out, "") << c.what;
    // This must stop the test on failure, since the next line cuts off c.before.size() characters
    // and would throw on a shorter text. For sievo the expected beginning is empty and the check
    // always holds.
    ASSERT_EQ(outcome.err.substr(0, c.before.size()), c.before) << c.what;
    const std::string usage = outcome.err.substr(c.before.size());
    const std::string hint = "Try '" + program + " --help'.\n";
    // Sizes are unsigned: with a text shorter than the hint, the subtraction below would wrap
    // round to a huge position.
    ASSERT_GE(usage.size(), hint.size()) << c.what;
    EXPECT_EQ(usage.substr(usage.size() - hint.size()), hint) << c.what;
    // What is left between the opening line and the hint. It must be the very beginning of the
    // help text.
    const std::string synopsis = usage.substr(0, usage.size() - hint.size());
    EXPECT_EQ(help.substr(0, synopsis.size()), synopsis) << c.what;
    EXPECT_NE(help.find(program + " --check"), std::string::npos) << c.what;
    // An empty synopsis would pass the prefix check, so it must be seen to hold the --check form
    // as well.
    EXPECT_NE(synopsis.find(program + " --check"), std::string::npos) << c.what;
    // A synopsis cut off after its first line would still be a prefix of the help. Requiring the
    // seven letters of "Convert" right after it shows that all of it was printed.
    EXPECT_EQ(help.substr(synopsis.size(), 7), "Convert") << c.what;  // the synopsis ends there
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{}) << c.what;
  }
}

// The counterpart of the table's bad.cc rows: there the streams are apart and the error is
// repeated on standard error with "skimo: " in front; here "2>&1" makes them one, and the repeat
// would show the reader the same error twice.
TEST(FrontDoor, NoEchoWhenStandardOutputIsWhereStandardErrorGoes) {
  WorkFolder folder("front_door");
  WriteFile(folder.Path() + "/bad.cc", Fixture("skimo/bad_category.cc"));
  // "exec" puts skimo in the shell's place, so the exit code seen is skimo's own.
  ChildOutcome outcome =
      ChildProcess("/bin/sh", {"-c", std::string("exec ") + SKIMO_BIN + " -q bad.cc new.lw 2>&1"},
                   folder.Path())
          .Run();
  EXPECT_EQ(outcome.exit_code, 1);
  // An exact match, so a repeated error line in the joined output would fail here.
  EXPECT_EQ(outcome.out, "Broken \nError at category line, processing terminated!\n");
  EXPECT_EQ(outcome.err, "");
}

// The same rule with both streams on one terminal: the error must show, but not a second time with
// the program's name in front.
TEST(FrontDoor, NoEchoWhenStandardOutputIsTheTerminal) {
  WorkFolder folder("front_door");
  WriteFile(folder.Path() + "/bad.cc", Fixture("skimo/bad_category.cc"));
  PtySession session;
  ASSERT_TRUE(session.Start(SKIMO_BIN, {"-q", "bad.cc", "new.lw"}, folder.Path()));
  EXPECT_EQ(session.WaitForExit(), 1);
  const std::string& shown = session.Output();
  // Only a part of the line is looked for, because a terminal session's text has "\r\n" line ends.
  EXPECT_NE(shown.find("Error at category line"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("skimo: Error at category line"), std::string::npos) << shown;
}

// Every run-time error report is followed on standard error by one line
// naming the file and the reason: on the terminal, where the report itself
// stands just above it, and beside a log, where the line carries the report.
TEST(FrontDoor, TheReasonLineFollowsEveryReportOnceOnATerminalAndBesideALog) {
  WorkFolder folder("front_door");
  // A recipe that brings no warning, and -q with it, so the report and its reason are all that can
  // appear on the terminal.
  WriteFile(folder.Path() + "/in.cc", ToastRecipe());
  WriteFile(folder.Path() + "/in.mcb", ReadFile(std::string(SAMPLES_DIR) + "/recipes.mcb"));
  struct Case {
    const char* program;
    std::vector<std::string> args;
    // The whole reason line without its line end, which differs between the terminal ("\r\n") and
    // the log ("\n").
    std::string reason;
  } cases[] = {
      {SKIMO_BIN, {"-q", "in.cc", "/dev/full"}, "skimo: /dev/full: No space left on device"},
      {SIEVO_BIN,
       {"--overwrite", "in.mcb", "/dev/full"},
       "sievo: /dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    // Standard output and standard error are the one terminal.
    PtySession session;
    ASSERT_TRUE(session.Start(c.program, c.args, folder.Path()));
    // /dev/full can be opened but refuses every write, so both programs get past their name checks
    // and end with the write error's code 101.
    EXPECT_EQ(session.WaitForExit(), 101);
    EXPECT_EQ(session.Output(), "Runtime error 101 at 0002:0002.\r\n" + c.reason + "\r\n");

    // Into a log: the report there, the line with the report in front on the terminal.
    PtySession logged;
    // Only the binary's path is quoted; the arguments in this table hold no blanks or other
    // characters the shell would act on.
    std::string command = "exec '" + std::string(c.program) + "'";
    for (const std::string& arg : c.args) command += " " + arg;
    ASSERT_TRUE(logged.StartShell(command + " > log", folder.Path()));
    EXPECT_EQ(logged.WaitForExit(), 101);
    // The log gets the bare report only; the reason belongs to standard error, which is still the
    // terminal here.
    EXPECT_EQ(ReadFile(folder.Path() + "/log"), "Runtime error 101 at 0002:0002.\n");
    // Cuts at the first blank, so `program` keeps its colon: "skimo:". The expected line is then
    // "skimo:" + " Runtime error 101 at 0002:0002: " + "/dev/full: No space left on device", where
    // the + 1 passes over the blank already supplied.
    const std::string program = c.reason.substr(0, c.reason.find(' '));
    EXPECT_EQ(logged.Output(), program + " Runtime error 101 at 0002:0002: " +
                                   c.reason.substr(program.size() + 1) + "\r\n");

    // Standard error into the log too: each once.
    ChildOutcome both =
        ChildProcess("/bin/sh", {"-c", command + " > log 2>&1"}, folder.Path()).Run();
    EXPECT_EQ(both.exit_code, 101);
    // The redirection empties the log of the run before. With both streams in it, the report
    // stands just above, so the reason line must not carry it again.
    EXPECT_EQ(ReadFile(folder.Path() + "/log"),
              "Runtime error 101 at 0002:0002.\n" + c.reason + "\n");
  }
}

// An import file that is the terminal standard output goes to is refused,
// by any name, as a regular file, a pipe or a FIFO are (safety_catches_test).
TEST(FrontDoor, AnImportFileThatIsTheTerminalOfStandardOutputIsRefused) {
  WorkFolder folder("front_door");
  WriteFile(folder.Path() + "/in.cc", ReadFile(std::string(SAMPLES_DIR) + "/recipes.cc"));
  WriteFile(folder.Path() + "/in.mcb", ReadFile(std::string(SAMPLES_DIR) + "/recipes.mcb"));
  struct Case {
    const char* program;
    std::vector<std::string> args;
    // Everything the terminal shows, not a part of it; it also serves as the label of a failing
    // case.
    std::string shown;
  } cases[] = {
      {SKIMO_BIN,
       {"-q", "in.cc", "/dev/stdout"},
       "LW file name (/dev/stdout) invalid!\r\nskimo: /dev/stdout: is standard output\r\n"},
      {SKIMO_BIN,
       {"-q", "in.cc", "/proc/self/fd/1"},
       "LW file name (/proc/self/fd/1) invalid!\r\n"
       "skimo: /proc/self/fd/1: is standard output\r\n"},
      {SIEVO_BIN, {"in.mcb", "/dev/stdout"}, "sievo: /dev/stdout: is standard output\r\n"},
      {SKIMO_BIN,
       {"-q", "in.cc", "/dev/tty"},
       "LW file name (/dev/tty) invalid!\r\nskimo: /dev/tty: is standard output\r\n"},
  };
  // Every spelling here must be known as the terminal that standard output already is. The
  // /dev/tty case also depends on the session's terminal being the program's controlling terminal.
  for (const Case& c : cases) {
    PtySession session;
    ASSERT_TRUE(session.Start(c.program, c.args, folder.Path()));
    EXPECT_EQ(session.WaitForExit(), 1) << c.shown;
    EXPECT_EQ(session.Output(), c.shown);
  }
  // The terminal's own name is the same file.
  PtySession named;
  // tty prints the name of the terminal on standard input. That name differs from run to run, so
  // only the end of the refusal can be looked for below.
  ASSERT_TRUE(
      named.StartShell(std::string("exec '") + SKIMO_BIN + "' -q in.cc \"$(tty)\"", folder.Path()));
  EXPECT_EQ(named.WaitForExit(), 1);
  EXPECT_NE(named.Output().find(": is standard output\r\n"), std::string::npos) << named.Output();
}

// The reasons name what the user typed; on a terminal each control byte of
// it shows as "?", so an argument cannot drive the terminal, in every line
// that names one.
TEST(FrontDoor, NamesInTheReasonsOnATerminalCannotDriveIt) {
  // In these strings "\x1B" and "\x07" are single bytes and each becomes one "?", while the
  // printable characters after them stay: ESC followed by "[2J" shows as "?[2J". A hex escape
  // takes in every hex digit that follows, so the next character must not be one.
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int exit_code;
    std::string shown;
  } cases[] = {
      {SKIMO_BIN, {"--bo\x1B[2Jgus"}, 1, "skimo: unknown option '--bo?[2Jgus'"},
      {SKIMO_BIN, {"--quiet\x07=x", "in.cc", "new.lw"}, 1, "skimo: unknown option '--quiet?=x'"},
      {SIEVO_BIN, {"-\x01"}, 1, "sievo: unknown option '-?'"},
      {SIEVO_BIN,
       {"in.mcb", "o\x1B[2Jld.txt"},
       1,
       "sievo: o?[2Jld.txt exists; add --append to add to it or --overwrite to replace it"},
      {SIEVO_BIN,
       {"no\x1B]0;x\x07.mcb", "new.txt"},
       1,
       "sievo: no?]0;x?.mcb: No such file or directory"},
  };
  for (const Case& c : cases) {
    WorkFolder folder("front_door");
    WriteFile(folder.Path() + "/in.mcb", ReadFile(std::string(SAMPLES_DIR) + "/recipes.mcb"));
    // An existing file with an escape byte in its name, there for the case in which sievo refuses
    // to replace it without being told to.
    WriteFile(folder.Path() + "/o\x1B[2Jld.txt", "old import\r\n");
    PtySession session;
    ASSERT_TRUE(session.Start(c.program, c.args, folder.Path()));
    EXPECT_EQ(session.WaitForExit(), c.exit_code) << c.shown;
    // A search, not an exact match: an unknown option is followed by the "Try ... --help" hint,
    // which is no part of `shown`.
    EXPECT_NE(session.Output().find(c.shown + "\r\n"), std::string::npos) << session.Output();
    // Read as unsigned char, because a plain char may be signed and a byte from 0x80 up would then
    // count as below 0x20.
    for (unsigned char byte : session.Output()) {
      // Looks at the whole output, so a raw control byte in some other line fails as well;
      // carriage return and newline are let through as the terminal's line ends.
      EXPECT_TRUE(byte >= 0x20 || byte == '\r' || byte == '\n') << c.shown << ": " << int(byte);
    }
  }
}

}  // namespace
