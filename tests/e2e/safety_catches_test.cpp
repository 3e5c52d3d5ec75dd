// The front door's safety catches, on the real binaries: argument lists and
// the files around them that a new user's slips make (a "*.txt" that
// matched an export too, the other program's export, "> out.lw", closed or
// vanishing standard streams), each with its standard output and error,
// its exit code and the bytes of every file afterwards.  A refusal creates
// and changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/skimo/skimo_texts.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/line_diff.hpp"
#include "tests/support/test_files.hpp"

namespace {

using Files = std::map<std::string, std::string>;

std::string Sample(const std::string& name) {
  return ReadFile(std::string(SAMPLES_DIR) + "/" + name);
}
std::string Fixture(const std::string& name) {
  return ReadFile(std::string(FIXTURE_DIR) + "/" + name);
}

const std::string kSkimo = SKIMO_BIN;
const std::string kSievo = SIEVO_BIN;
const std::string kEmptyImport = std::string(77, '-') + "\r\n";
const std::string kOld = "old import\r\n";

std::string Converting(const std::string& in, const std::string& out) {
  return kSkimoBanner + "Converting " + in + " -----> " + out + "\n\n";
}
std::string ExistsRefusal(const std::string& name) {
  return "sievo: " + name + " exists; add --append to add to it or --overwrite to replace it\n";
}
const std::string kNoCcRecipe =
    ": no recipe found (a CC export marks each recipe with a line such as "
    "'*****  Title  *****')\n";
const std::string kNoMcbRecipe =
    ": no recipe found (a Micro Cookbook export starts each recipe with a line that begins "
    "\"REC,\")\n";
const std::string kLooksMcb =
    ": no recipe found; it looks like a Micro Cookbook export: try sievo\n";
const std::string kLooksCc = ": no recipe found; it looks like a CC export: try skimo\n";

// A shell line run in the work folder; SKIMO and SIEVO stand for the binaries.
std::vector<std::string> Shell(std::string line) {
  for (const auto& [word, path] : {std::pair<std::string, std::string>{"SKIMO", kSkimo},
                                   std::pair<std::string, std::string>{"SIEVO", kSievo}}) {
    for (std::size_t at; (at = line.find(word)) != std::string::npos;) {
      line.replace(at, word.size(), "'" + path + "'");
    }
  }
  return {"-c", line};
}

// The left side of a pipe whose reader has gone before the program writes:
// the reader closes its end, then lets the program start; the program's
// exit code comes out on standard output.
std::vector<std::string> IntoAGoneReader(const std::string& command) {
  return Shell("mkfifo go; { read x < go; " + command +
               "; echo $? > rc; } | { exec 0<&-; echo > go; }; cat rc");
}

struct Situation {
  const char* behaviour;
  std::string program;  // a binary, or /bin/sh for Shell()
  std::vector<std::string> args;
  Files before;  // besides the standard files below
  std::string out;
  std::string err;
  int exit_code;
  Files after;  // the files that differ from `before` (or are new)
  std::string stdin_file = "";
  std::string stdout_file = "";  // where standard output goes: a file of the folder, or a path
  bool out_begins = false;       // `out` is how standard output begins
};

// In every folder: a CC export, a Micro Cookbook export, an empty file.
Files Standard() {
  return {{"in.cc", Sample("recipes.cc")}, {"in.mcb", Sample("recipes.mcb")}, {"empty", ""}};
}

std::vector<Situation> Situations() {
  const std::string lw = Fixture("skimo/recipes.expected.lw");
  const std::string txt = Fixture("mcb/recipes.txt");
  const std::string mcb = Sample("recipes.mcb");
  const std::string cc = Sample("recipes.cc");
  const std::string sh = "/bin/sh";
  // clang-format off
  return {
      // 1. Scripted sievo replaces or adds to an existing file only when told.
      {"sievo *.txt over two exports replaces nothing", kSievo, {"a.txt", "b.txt"},
       {{"a.txt", mcb}, {"b.txt", mcb}}, "", ExistsRefusal("b.txt"), 1, {}},
      {"sievo --overwrite replaces", kSievo, {"--overwrite", "in.mcb", "old.txt"},
       {{"old.txt", kOld}}, "", "", 0, {{"old.txt", txt}}},
      {"sievo --append adds", kSievo, {"in.mcb", "old.txt", "--append"},
       {{"old.txt", kOld}}, "", "", 0, {{"old.txt", kOld + txt}}},
      {"sievo --overwrite and --append together are refused", kSievo,
       {"--overwrite", "--append", "in.mcb", "old.txt"}, {{"old.txt", kOld}}, "",
       "sievo: --append and --overwrite exclude each other\nTry 'sievo --help'.\n", 1, {}},
      {"sievo a new file needs neither option", kSievo, {"in.mcb", "new.txt"},
       {}, "", "", 0, {{"new.txt", txt}}},
      {"sievo a device needs neither option", kSievo, {"in.mcb", "/dev/null"},
       {}, "", "", 0, {}},
      {"sievo a FIFO needs neither option", sh,
       Shell("mkfifo f.txt; cat f.txt > got & SIEVO in.mcb f.txt; echo $?; wait"),
       {}, "0\n", "", 0, {{"got", txt}}},
      {"sievo a refused name in a folder of that name", kSievo, {"in.mcb", "."},
       {}, "", "sievo: .: Is a directory\n", 1, {}},

      // 2. skimo takes two names, not what a glob made of three.
      {"skimo -q *.cc over three files", kSkimo, {"-q", "a.cc", "b.cc", "c.cc"},
       {{"a.cc", cc}, {"b.cc", cc}, {"c.cc", cc}}, "",
       "skimo: one CC file and one import file, not 3 names\n" + kSkimoSynopsis +
           "Try 'skimo --help'.\n",
       1, {}},
      {"skimo four names, no banner first", kSkimo, {"in.cc", "x.lw", "y", "z"},
       {}, "",
       "skimo: one CC file and one import file, not 4 names\n" + kSkimoSynopsis +
           "Try 'skimo --help'.\n",
       1, {}},
      {"skimo two names replace an existing import file", kSkimo, {"-q", "in.cc", "old.lw"},
       {{"old.lw", kOld}}, kSkimoSampleQuiet, "", 0, {{"old.lw", lw}}},

      // 3. No recipe found: a warning after the run's own messages, import and exit as ever.
      {"skimo on a Micro Cookbook export", kSkimo, {"in.mcb", "new.lw"},
       {}, "End of File!\n", Converting("in.mcb", "new.lw") + "skimo: in.mcb" + kLooksMcb, 0,
       {{"new.lw", ""}}},
      {"skimo -q keeps the warning", kSkimo, {"-q", "in.mcb", "new.lw"},
       {}, "", "skimo: in.mcb" + kLooksMcb, 0, {{"new.lw", ""}}},
      {"skimo on an empty file", kSkimo, {"-q", "empty", "new.lw"},
       {}, "", "skimo: empty" + kNoCcRecipe, 0, {{"new.lw", ""}}},
      {"skimo on a Micro Cookbook export from standard input", kSkimo, {"-q", "-", "new.lw"},
       {}, "", "skimo: -" + kLooksMcb, 0, {{"new.lw", ""}}, "in.mcb"},
      {"sievo on a CC export", kSievo, {"in.cc", "new.txt"},
       {}, "", "sievo: in.cc" + kLooksCc, 0, {{"new.txt", kEmptyImport}}},
      {"sievo on an empty file", kSievo, {"empty", "new.txt"},
       {}, "", "sievo: empty" + kNoMcbRecipe, 0, {{"new.txt", kEmptyImport}}},
      {"sievo to standard output warns on standard error", kSievo, {"in.cc", "-"},
       {}, kEmptyImport, "sievo: in.cc" + kLooksCc, 0, {}},

      // 4. An import file that is standard output is refused like the input file.
      {"skimo -q in.cc out.lw > out.lw", kSkimo, {"-q", "in.cc", "out.lw"},
       {{"out.lw", ""}}, "",
       "LW file name (out.lw) invalid!\nskimo: out.lw: is standard output\n", 1, {}, "", "out.lw"},
      {"skimo out.lw > out.lw through another spelling", kSkimo, {"-q", "in.cc", "./out.lw"},
       {{"out.lw", ""}}, "",
       "LW file name (./out.lw) invalid!\nskimo: ./out.lw: is standard output\n", 1, {}, "",
       "out.lw"},
      // The same open file by any name, whatever kind of file it is (a pipe, a
      // FIFO, a regular file; the terminal in skimo_e2e_test).
      {"skimo /dev/stdout > log", kSkimo, {"-q", "in.cc", "/dev/stdout"}, {}, "",
       "LW file name (/dev/stdout) invalid!\nskimo: /dev/stdout: is standard output\n", 1, {},
       "", "log"},
      {"skimo /dev/stdout | cat", sh,
       Shell("{ SKIMO -q in.cc /dev/stdout; echo $? > rc; } | cat; cat rc"), {}, "1\n",
       "LW file name (/dev/stdout) invalid!\nskimo: /dev/stdout: is standard output\n", 0,
       {{"rc", "1\n"}}},
      {"skimo /proc/self/fd/1 | cat", sh,
       Shell("{ SKIMO -q in.cc /proc/self/fd/1; echo $? > rc; } | cat; cat rc"), {}, "1\n",
       "LW file name (/proc/self/fd/1) invalid!\nskimo: /proc/self/fd/1: is standard output\n",
       0, {{"rc", "1\n"}}},
      {"skimo a FIFO that standard output goes to", sh,
       Shell("mkfifo f; cat f > got & SKIMO -q in.cc f > f; echo $?; wait"), {}, "1\n",
       "LW file name (f) invalid!\nskimo: f: is standard output\n", 0, {{"got", ""}}},
      {"sievo /dev/stdout | cat", sh,
       Shell("{ SIEVO in.mcb /dev/stdout; echo $? > rc; } | cat; cat rc"), {}, "1\n",
       "sievo: /dev/stdout: is standard output\n", 0, {{"rc", "1\n"}}},
      {"sievo /proc/self/fd/1 > log", kSievo, {"--overwrite", "in.mcb", "/proc/self/fd/1"},
       {}, "", "sievo: /proc/self/fd/1: is standard output\n", 1, {}, "", "log"},
      {"sievo a FIFO that standard output goes to", sh,
       Shell("mkfifo f; cat f > got & SIEVO in.mcb f > f; echo $?; wait"), {}, "1\n",
       "sievo: f: is standard output\n", 0, {{"got", ""}}},
      // An export that standard output is added to would grow while it is read.
      {"skimo in.cc out.lw >> in.cc", sh, Shell("SKIMO -q in.cc new.lw >> in.cc; echo $? > rc"),
       {}, "", "CC file name (in.cc) invalid!\nskimo: in.cc: is standard output\n", 0,
       {{"rc", "1\n"}}},
      {"skimo - out.lw < in.cc >> in.cc", sh,
       Shell("SKIMO -q - new.lw < in.cc >> in.cc; echo $? > rc"), {},
       "", "CC file name (-) invalid!\nskimo: -: is standard output\n", 0, {{"rc", "1\n"}}},
      {"skimo to /dev/null with standard output there too", kSkimo,
       {"-q", "in.cc", "/dev/null"}, {}, "", "", 0, {}, "", "/dev/null"},
      {"sievo --overwrite in.mcb out.txt > out.txt", kSievo,
       {"--overwrite", "in.mcb", "out.txt"}, {{"out.txt", ""}}, "",
       "sievo: out.txt: is standard output\n", 1, {}, "", "out.txt"},

      // 7. Scripted sievo: one line a fault.
      {"sievo missing export", kSievo, {"x.mcb", "new.txt"},
       {}, "", "sievo: x.mcb: No such file or directory\n", 1, {}},
      {"sievo a folder as export", kSievo, {".", "new.txt"},
       {}, "", "sievo: .: Is a directory\n", 1, {}},
      {"sievo the export as import", kSievo, {"--overwrite", "in.mcb", "./in.mcb"},
       {}, "", "sievo: ./in.mcb: is the export file\n", 1, {}},
      {"sievo --append to standard output", kSievo, {"--append", "in.mcb", "-"},
       {}, "", "sievo: --append needs a file, not standard output\n", 1, {}},

      // 8. Standard streams: closed ones take no file's place; a reader that goes.
      {"skimo with standard error closed keeps its messages out of the import file", sh,
       Shell("exec SKIMO in.cc new.lw 2>&-"), {}, kSkimoSampleTitles, "", 0, {{"new.lw", lw}}},
      {"skimo with standard output and error closed", sh,
       Shell("exec SKIMO in.cc new.lw >&- 2>&-"), {}, "", "", 6, {}},
      {"skimo with standard output closed: the report stays, the import file untouched", sh,
       Shell("exec SKIMO -q in.cc old.lw >&-"), {{"old.lw", kOld}}, "",
       "skimo: Runtime error 006 at 0010:0001: standard output: Bad file descriptor\n", 6, {}},
      {"sievo - with standard output closed", sh, Shell("exec SIEVO in.mcb - >&-"),
       {}, "", "sievo: -: Bad file descriptor\n", 1, {}},
      {"sievo with standard input closed reads no export from it", sh,
       Shell("exec SIEVO - new.txt <&-"), {}, "", "sievo: -: Bad file descriptor\n", 1, {}},
      {"skimo's reader goes away: the report and its reason", sh,
       IntoAGoneReader("SKIMO -q in.cc new.lw"), {}, "162\n",
       "skimo: Runtime error 162 at 0002:0002: standard output: Broken pipe\n", 0,
       {{"new.lw", lw}, {"rc", "162\n"}}},
      {"sievo - as a filter ends quietly when its reader goes", sh,
       IntoAGoneReader("SIEVO in.mcb -"), {}, "141\n", "", 0, {{"rc", "141\n"}}},
      // A check's listing that cannot be written is the report, never 0 or 1.
      {"skimo --check with standard output closed", sh, Shell("exec SKIMO --check in.cc >&-"),
       {}, "", "skimo: Runtime error 006 at 0005:0001: standard output: Bad file descriptor\n",
       6, {}},
      {"sievo --check with standard output closed", sh, Shell("exec SIEVO --check in.mcb >&-"),
       {}, "", "sievo: Runtime error 006 at 0005:0001: standard output: Bad file descriptor\n",
       6, {}},
      {"skimo --check's reader goes away", sh, IntoAGoneReader("SKIMO --check in.cc"), {},
       "162\n", "skimo: Runtime error 162 at 0002:0002: standard output: Broken pipe\n", 0,
       {{"rc", "162\n"}}},
      {"sievo --check's reader goes away", sh, IntoAGoneReader("SIEVO --check in.mcb"), {},
       "162\n", "sievo: Runtime error 162 at 0002:0002: standard output: Broken pipe\n", 0,
       {{"rc", "162\n"}}},

      // 9. Options as other GNU tools read them.
      {"skimo bundled short options", kSkimo, {"-qh"},
       {}, "Usage: skimo [-q] CCFILE LWFILE\n", "", 0, {}, "", "", true},
      {"skimo an abbreviated long option", kSkimo, {"--ver"},
       {}, "skimo (ladle-converters) 1.0\n", "", 0, {}, "", "", true},
      {"skimo --qui is --quiet", kSkimo, {"in.cc", "--qui", "new.lw"},
       {}, kSkimoSampleQuiet, "", 0, {{"new.lw", lw}}},
      {"skimo an unknown letter in a bundle", kSkimo, {"-qx", "in.cc", "new.lw"},
       {}, "", "skimo: unknown option '-x'\nTry 'skimo --help'.\n", 1, {}},
      {"skimo a value for an option that takes none", kSkimo, {"--quiet=yes", "in.cc", "new.lw"},
       {}, "", "skimo: option '--quiet' takes no value\nTry 'skimo --help'.\n", 1, {}},
      {"sievo an abbreviated --overwrite", kSievo, {"--over", "in.mcb", "old.txt"},
       {{"old.txt", kOld}}, "", "", 0, {{"old.txt", txt}}},
      {"sievo after -- a name that looks like an option", kSievo, {"--", "-o.txt", "new.txt"},
       {}, "", "sievo: -o.txt: No such file or directory\n", 1, {}},
  };
  // clang-format on
}

TEST(SafetyCatches, EachSlipGivesItsStreamsExitCodeAndLeavesTheFilesAsTheyShould) {
  for (const Situation& s : Situations()) {
    WorkFolder folder("safety_catches");
    const std::string dir = folder.Path();
    Files files = Standard();
    for (const auto& [name, bytes] : s.before) files[name] = bytes;
    for (const auto& [name, bytes] : files) WriteFile(dir + "/" + name, bytes);

    ChildProcess child(s.program, s.args, dir);
    if (!s.stdin_file.empty()) child.options.stdin_path = dir + "/" + s.stdin_file;
    if (!s.stdout_file.empty()) {
      child.options.stdout_path =
          s.stdout_file[0] == '/' ? s.stdout_file : dir + "/" + s.stdout_file;
    }
    ChildOutcome outcome = child.Run();

    EXPECT_EQ(outcome.exit_code, s.exit_code) << s.behaviour;
    if (s.stdout_file.empty()) {
      if (s.out_begins) {
        EXPECT_EQ(outcome.out.rfind(s.out, 0), 0u) << s.behaviour << ":\n" << outcome.out;
      } else {
        EXPECT_EQ(outcome.out, s.out) << s.behaviour;
      }
    }
    EXPECT_EQ(outcome.err, s.err) << s.behaviour;

    // Every file as it was, but those the run was to write; nothing else made.
    Files expected = files;
    for (const auto& [name, bytes] : s.after) expected[name] = bytes;
    for (const auto& [name, bytes] : expected) {
      EXPECT_PRED_FORMAT2(SameBytes, ReadFile(dir + "/" + name), bytes)
          << s.behaviour << ": " << name;
    }
    for (const char* unwanted : {"new.lw", "new.txt", "-o.txt"}) {
      if (expected.count(unwanted) == 0) {
        EXPECT_FALSE(Exists(dir + "/" + unwanted)) << s.behaviour << ": " << unwanted;
      }
    }
  }
}

// A write to a redirected standard output that took half its bytes and
// then failed: the report after the unfinished line stands on a line of its own.
TEST(SafetyCatches, AReportAfterAnUnfinishedLineStartsOnALineOfItsOwn) {
  WorkFolder folder("safety_catches");
  WriteFile(folder.Path() + "/in.cc", Sample("recipes.cc"));
  ChildOutcome outcome =
      ChildProcess(
          "/bin/sh",
          Shell(std::string("LD_PRELOAD='") + WRITE_FAILS_ONCE_LIB +
                "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
                "exec SKIMO in.cc new.lw > log"),
          folder.Path())
          .Run();
  EXPECT_EQ(outcome.exit_code, 162);
  EXPECT_EQ(outcome.err,
            Converting("in.cc", "new.lw") +
                "skimo: Runtime error 162 at 0002:0002: standard output: Input/output error\n");
  const std::string half = kSkimoSampleTitles.substr(0, kSkimoSampleTitles.size() / 2);
  ASSERT_NE(half.back(), '\n');
  EXPECT_EQ(ReadFile(folder.Path() + "/log"), half + "\nRuntime error 162 at 0002:0002.\n");
  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(folder.Path() + "/new.lw"),
                      Fixture("skimo/recipes.expected.lw"));
}

}  // namespace
