// sievo without arguments on a real 80x25 pseudo-terminal: keys sent, the
// screen read back as a user sees it, the files and exit code checked.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/sievo/screen_texts.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/line_diff.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/terminal_modes.hpp"
#include "tests/support/test_files.hpp"

namespace {

using SievoScreen::kExpected;
using SievoScreen::kExportPrompt;
using SievoScreen::kImportPrompt;
using SievoScreen::kPressAnyKey;
using SievoScreen::kSample;

constexpr const char* kEnter = "\r";
constexpr const char* kEsc = "\x1B";
constexpr const char* kUp = "\x1B[A";

constexpr const char* kHint = "      (Press RETURN when done, or ESC to Quit)";

const std::string kBanner[] = {
    "   *   SIEVO - Micro Cookbook(tm) to Ladlewright(tm) Conversion Utility   *",
    "   *   (c) 1994, 2026 Quillfen Systems.  MIT licence.                     *",
    "   *                                                                      *",
    "   *   Micro Cookbook is a trademark of its owner.                        *",
    "   *   Ladlewright is a trademark of its owner.                           *",
};

// `count` cells of `row` from `column` (1-based).
std::string Cells(const AnsiGrid& screen, int row, int column, int count) {
  return screen.RowText(row).substr(static_cast<std::size_t>(column - 1),
                                    static_cast<std::size_t>(count));
}

// Each test works in a fresh folder of its own (a test of several runs
// gives each run a fresh folder inside it).
class SievoInteractive : public testing::Test {
 protected:
  // The next run works in the new folder `name`.
  void UseFolder(const std::string& name) {
    work_ = folder_.Path() + "/" + name;
    ASSERT_EQ(::mkdir(work_.c_str(), 0755), 0);
  }

  std::string Path(const std::string& name) const { return work_ + "/" + name; }

  // The working folder's entries, sorted, one a line.
  std::string Listing() const {
    std::vector<std::string> names;
    DIR* folder = ::opendir(work_.c_str());
    if (folder == nullptr) return "?";
    while (dirent* entry = ::readdir(folder)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names) listing += name + "\n";
    return listing;
  }

  // Sends `keys` until `text` shows.  A key that reaches the program before
  // it waits for a key is dropped as typed ahead, as the program drops keys
  // pressed before its question: then it is sent again.
  static bool SendUntilText(PtySession& session, const char* keys, const std::string& text) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      session.Send(keys);
      if (session.WaitForText(text, 1500)) return true;
    }
    return false;
  }

  // Starts sievo and goes on from the instruction screen to the export prompt.
  void StartToExportPrompt(PtySession& session) {
    ASSERT_TRUE(session.StartThenShowModes(SIEVO_BIN, {}, work_));
    ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << session.Screen().Dump();
    ASSERT_TRUE(SendUntilText(session, " ", kExportPrompt)) << session.Screen().Dump();
  }

  WorkFolder folder_{"sievo_interactive"};
  std::string work_ = folder_.Path();
};

TEST_F(SievoInteractive, ConvertsWithTheDefaultNamesAsTheScriptedModeDoes) {
  WriteFile(Path("WORKFILE.TXT"), ReadFile(kSample));
  PtySession session;
  ASSERT_TRUE(session.StartThenShowModes(SIEVO_BIN, {}, work_));
  const AnsiGrid& screen = session.Screen();

  // The instruction screen under the banner, yellow on black.
  ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << screen.Dump();
  EXPECT_EQ(screen.TrimmedRow(1), "");
  for (int row = 2; row <= 6; ++row) EXPECT_EQ(screen.TrimmedRow(row), kBanner[row - 2]) << row;
  EXPECT_EQ(screen.TrimmedRow(14), "INSTRUCTIONS:");
  EXPECT_EQ(screen.TrimmedRow(25), "                      ...press any key to continue...");
  EXPECT_EQ(screen.Cell(4, 2).foreground, 14);
  EXPECT_EQ(screen.Cell(4, 2).background, 0);
  EXPECT_EQ(screen.Cell(80, 25).background, 0);  // the whole screen cleared in role 2

  // Up goes on like any key, and leaves no "H" in the field.
  ASSERT_TRUE(SendUntilText(session, kUp, kExportPrompt)) << screen.Dump();

  // The file-name screen: the banner again, the prompt from column 7, the
  // field from column 58 in role 2, the hint under it.
  ASSERT_TRUE(session.WaitForText("WORKFILE.TXT"));
  for (int row = 2; row <= 6; ++row) EXPECT_EQ(screen.TrimmedRow(row), kBanner[row - 2]) << row;
  EXPECT_EQ(Cells(screen, 15, 1, 77), std::string(6, ' ') + kExportPrompt + "WORKFILE.TXT        ");
  EXPECT_EQ(screen.TrimmedRow(16), kHint);
  EXPECT_EQ(screen.Cell(7, 15).foreground, 15);
  EXPECT_EQ(screen.Cell(58, 15).foreground, 14);
  EXPECT_EQ(screen.Cell(77, 15).foreground, 14);
  EXPECT_EQ(screen.CursorColumn(), 58);
  EXPECT_EQ(screen.CursorRow(), 15);

  session.Send(kEnter);
  ASSERT_TRUE(session.WaitForText(kImportPrompt)) << screen.Dump();
  ASSERT_TRUE(session.WaitForText("IMPORT.TXT"));
  EXPECT_EQ(screen.TrimmedRow(15), std::string(6, ' ') + kExportPrompt + "WORKFILE.TXT");
  EXPECT_EQ(screen.TrimmedRow(16), "");  // the hint went
  EXPECT_EQ(Cells(screen, 17, 1, 77), std::string(6, ' ') + kImportPrompt + "IMPORT.TXT          ");
  EXPECT_EQ(screen.TrimmedRow(18), kHint);
  EXPECT_EQ(screen.CursorColumn(), 58);
  EXPECT_EQ(screen.CursorRow(), 17);

  session.Send(kEnter);
  EXPECT_EQ(session.WaitForExit(), 0);
  // The completion screen, the last picture, which sievo then cleared so
  // that the outcome lines stand once on a terminal without the alternate
  // screen.
  const AnsiGrid& last = screen.AlternateScreenAsCleared();
  EXPECT_EQ(screen.AlternateScreenAsLeft().Dump().find_first_not_of('\n'), std::string::npos)
      << screen.AlternateScreenAsLeft().Dump();
  EXPECT_EQ(last.TrimmedRow(8), "  Conversion complete.") << last.Dump();
  EXPECT_EQ(last.TrimmedRow(9), "  File IMPORT.TXT ready for import to Ladlewright(tm)!");
  EXPECT_EQ(last.Cell(3, 8).foreground, 15);
  EXPECT_EQ(last.TrimmedRow(6), "");
  EXPECT_EQ(last.TrimmedRow(10), "");
  EXPECT_EQ(last.TrimmedRow(11), "");          // no recipe notice: recipes were found
  EXPECT_EQ(last.Cell(1, 10).background, -1);  // the lower screen in the terminal's colours
  EXPECT_EQ(last.CursorRow(), 11);
  ExpectTerminalModesRestored(session);
  EXPECT_TRUE(screen.UnknownSequences().empty()) << screen.UnknownSequences()[0];
  // The user's screen back, the completion lines on it, then the shell.
  EXPECT_FALSE(screen.OnAlternateScreen());
  EXPECT_EQ(screen.AlternateScreenEntries(), 1);
  EXPECT_EQ(screen.AlternateScreenExits(), 1);
  EXPECT_EQ(screen.TrimmedRow(1), "  Conversion complete.") << screen.Dump();
  EXPECT_EQ(screen.TrimmedRow(2), "  File IMPORT.TXT ready for import to Ladlewright(tm)!");
  EXPECT_EQ(screen.Cell(3, 1).foreground, -1);
  EXPECT_EQ(screen.TrimmedRow(3), "");
  EXPECT_EQ(screen.TrimmedRow(4), "==TERMINAL MODES==");

  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(Path("IMPORT.TXT")), ReadFile(kExpected));
  PtySession scripted;
  ASSERT_TRUE(scripted.Start(SIEVO_BIN, {"WORKFILE.TXT", "SCRIPTED.TXT"}, work_));
  EXPECT_EQ(scripted.WaitForExit(), 0);
  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(Path("SCRIPTED.TXT")), ReadFile(Path("IMPORT.TXT")));
}

TEST_F(SievoInteractive, ExportWithoutARecipeIsToldInTheWordsOfTheScriptedWarning) {
  struct Case {
    const char* what;  // also the run's folder
    std::string export_bytes;
    std::vector<std::string> notice;  // its lines, from row 11 on the screen
  };
  const Case cases[] = {
      {"a_CC_export",
       ReadFile(std::string(SAMPLES_DIR) + "/recipes.cc"),
       {"  WORKFILE.TXT: no recipe found; it looks like a CC export: try skimo"}},
      {"an_empty_file",
       "",
       {"  WORKFILE.TXT: no recipe found (a Micro Cookbook export starts each recipe",
        "  with a line that begins \"REC,\")"}},
  };
  for (const Case& c : cases) {
    UseFolder(c.what);
    WriteFile(Path("WORKFILE.TXT"), c.export_bytes);
    PtySession session;
    StartToExportPrompt(session);
    session.Send(kEnter);
    ASSERT_TRUE(session.WaitForText(kImportPrompt)) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForCursor(58, 17));
    session.Send(kEnter);
    EXPECT_EQ(session.WaitForExit(), 0) << c.what;
    ExpectTerminalModesRestored(session);
    const AnsiGrid& last = session.Screen().AlternateScreenAsCleared();
    EXPECT_EQ(last.TrimmedRow(8), "  Conversion complete.") << c.what;
    EXPECT_EQ(last.TrimmedRow(10), "") << c.what;
    const int rows = static_cast<int>(c.notice.size());
    for (int i = 0; i < rows; ++i) {
      EXPECT_EQ(last.TrimmedRow(11 + i), c.notice[i]) << c.what << "\n" << last.Dump();
      // ...and on the user's own screen, under the completion lines.
      EXPECT_EQ(session.Screen().TrimmedRow(3 + i), c.notice[i]) << c.what;
    }
    EXPECT_EQ(last.TrimmedRow(11 + rows), "") << c.what;
    EXPECT_EQ(last.CursorRow(), 11 + rows) << c.what;
    EXPECT_EQ(session.Screen().TrimmedRow(3 + rows), "") << c.what;
    EXPECT_EQ(session.Screen().TrimmedRow(4 + rows), "==TERMINAL MODES==") << c.what;
  }
}

TEST_F(SievoInteractive, MissingExportFileIsNamedOnRowTwentyAndEscEndsWithExitCodeOne) {
  PtySession session;
  StartToExportPrompt(session);
  const AnsiGrid& screen = session.Screen();
  int bells = screen.Bells();
  session.Send(kEnter);
  ASSERT_TRUE(session.WaitForText("not found -- Try again!")) << screen.Dump();
  EXPECT_EQ(screen.TrimmedRow(20),
            std::string(18, ' ') + "File WORKFILE.TXT not found -- Try again!");  // column 19
  EXPECT_EQ(screen.Cell(19, 20).foreground, 15);
  EXPECT_GT(screen.Bells(), bells);
  EXPECT_EQ(screen.TrimmedRow(16), kHint);  // the prompt again

  session.Send(kEsc);
  EXPECT_EQ(session.WaitForExit(), 1);
  ExpectTerminalModesRestored(session);
  const AnsiGrid& last = screen.AlternateScreenAsLeft();
  for (int row = 2; row <= 6; ++row) EXPECT_EQ(last.TrimmedRow(row), kBanner[row - 2]) << row;
  EXPECT_EQ(last.TrimmedRow(10), "");
  EXPECT_FALSE(last.Contains("not found"));  // rows 10 to 25 were cleared
  // Nothing on the user's screen after Esc: the shell goes on at once.
  EXPECT_EQ(screen.TrimmedRow(1), "") << screen.Dump();
  EXPECT_EQ(screen.TrimmedRow(2), "==TERMINAL MODES==");
  EXPECT_EQ(Listing(), "");
}

TEST_F(SievoInteractive, ExistingImportFileIsOverwrittenOrAppendedToAsAnswered) {
  const std::string old_lines = "old recipe\r\n" + std::string(77, '-') + "\r\n";
  const std::string question =
      "File IMPORT.TXT already exists -- O)verwrite, A)ppend, ESC: ";  // 60 characters
  // An old file left by DOS: its last line unfinished, a Ctrl-Z after it.
  const std::string dos_end = "old recipe\x1A";
  struct Case {
    const char* what;
    const char* folder;
    const char* answer;
    int exit_code;
    std::string old_file;
    std::string import_file;
  } cases[] = {
      {"o overwrites", "o", "o", 0, old_lines, ReadFile(kExpected)},
      {"a appends", "a", "a", 0, old_lines, old_lines + ReadFile(kExpected)},
      {"a appends after a DOS end", "dos", "a", 0, dos_end, "old recipe\r\n" + ReadFile(kExpected)},
      {"Esc, then Esc in the field, leaves it alone", "esc", "\x1B", 1, old_lines, old_lines},
  };
  for (const Case& c : cases) {
    UseFolder(c.folder);
    WriteFile(Path("WORKFILE.TXT"), ReadFile(kSample));
    WriteFile(Path("IMPORT.TXT"), c.old_file);
    PtySession session;
    StartToExportPrompt(session);
    const AnsiGrid& screen = session.Screen();
    session.Send(kEnter);
    ASSERT_TRUE(session.WaitForText(kImportPrompt)) << screen.Dump();
    session.Send(kEnter);
    ASSERT_TRUE(session.WaitForText(question)) << screen.Dump();
    EXPECT_EQ(screen.TrimmedRow(20), std::string(9, ' ') + question.substr(0, 59)) << c.what;
    EXPECT_EQ(screen.Cell(44, 20).glyph, U'O');  // the key letters black on light grey
    EXPECT_EQ(screen.Cell(44, 20).foreground, 0);
    EXPECT_EQ(screen.Cell(44, 20).background, 7);
    EXPECT_EQ(screen.Cell(45, 20).foreground, 15);
    EXPECT_EQ(screen.Cell(45, 20).background, 0);
    EXPECT_EQ(screen.CursorColumn(), 70);  // waiting after the question
    EXPECT_EQ(screen.CursorRow(), 20);

    if (c.exit_code == 1) {
      // Back in the output field, the question still standing.
      session.Send(c.answer);
      ASSERT_TRUE(session.WaitForCursor(58, 17)) << screen.Dump();
      EXPECT_EQ(screen.TrimmedRow(20), std::string(9, ' ') + question.substr(0, 59));
      session.Send(kEsc);
    } else {
      ASSERT_TRUE(SendUntilText(session, c.answer, "Conversion complete.")) << screen.Dump();
    }
    EXPECT_EQ(session.WaitForExit(), c.exit_code) << c.what;
    ExpectTerminalModesRestored(session);
    EXPECT_PRED_FORMAT2(SameBytes, ReadFile(Path("IMPORT.TXT")), c.import_file) << c.what;
  }
}

TEST_F(SievoInteractive, ImportNameThatIsTheExportFileIsRefused) {
  const std::string export_bytes = ReadFile(kSample);
  WriteFile(Path("WORKFILE.TXT"), export_bytes);
  PtySession session;
  StartToExportPrompt(session);
  const AnsiGrid& screen = session.Screen();
  session.Send(kEnter);
  ASSERT_TRUE(session.WaitForText(kImportPrompt)) << screen.Dump();
  session.Send("WORKFILE.TXT\r");
  ASSERT_TRUE(session.WaitForText("is the export file")) << screen.Dump();
  EXPECT_EQ(screen.TrimmedRow(20),
            std::string(14, ' ') + "File WORKFILE.TXT is the export file -- Try again!");
  session.Send(kEsc);  // the output field again
  EXPECT_EQ(session.WaitForExit(), 1);
  ExpectTerminalModesRestored(session);
  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(Path("WORKFILE.TXT")), export_bytes);
  EXPECT_EQ(Listing(), "WORKFILE.TXT\n");
}

// The terminal the screens are drawn on, by any of its names, would take the
// import file's bytes raw: the name is refused as the export file's is.
TEST_F(SievoInteractive, ImportNameThatIsTheScreenIsRefused) {
  const struct {
    const char* typed;  // over the default IMPORT.TXT, Del for what is left of it
    const char* name;
  } cases[] = {
      {"/dev/stdout\r", "/dev/stdout"},
      {"/proc/self/fd/1\r", "/proc/self/fd/1"},
      {"/dev/tty\x1B[3~\x1B[3~\r", "/dev/tty"},
  };
  WriteFile(Path("WORKFILE.TXT"), ReadFile(kSample));
  for (const auto& c : cases) {
    PtySession session;
    StartToExportPrompt(session);
    const AnsiGrid& screen = session.Screen();
    session.Send(kEnter);
    ASSERT_TRUE(session.WaitForText(kImportPrompt)) << screen.Dump();
    session.Send(c.typed);
    ASSERT_TRUE(session.WaitForText("is the screen")) << c.name << screen.Dump();
    std::string message = std::string("File ") + c.name + " is the screen -- Try again!";
    EXPECT_EQ(screen.TrimmedRow(20), std::string((80 - message.size()) / 2 - 1, ' ') + message);
    session.Send(kEsc);  // the output field again
    EXPECT_EQ(session.WaitForExit(), 1) << c.name;
    ExpectTerminalModesRestored(session);
    EXPECT_EQ(session.Output().find("Recipe Converted"), std::string::npos) << c.name;
  }
  EXPECT_EQ(Listing(), "WORKFILE.TXT\n");
}

// The existence checks only look: a file that can be written but not read
// gets the question before anything empties it, and no FIFO holds a prompt
// or the start (the conversion's own open would wait, as any program's does).
TEST_F(SievoInteractive, EveryExistingImportFileIsAskedAboutAndNoCheckWaits) {
  ReadableByOthers files;  // for the user the program runs as
  const std::string old_lines = "old recipe\r\n" + std::string(77, '-') + "\r\n";
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);

  // Write-only, for a user whom the bits bind (root reads anything).
  UseFolder("write_only");
  ASSERT_EQ(::chmod(work_.c_str(), 0777), 0);
  WriteFile(Path("WORKFILE.TXT"), ReadFile(kSample));
  WriteFile(Path("IMPORT.TXT"), old_lines);
  ASSERT_EQ(::chmod(Path("IMPORT.TXT").c_str(), 0200), 0);
  bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(Path("IMPORT.TXT").c_str(), kUnprivilegedUid, kUnprivilegedGid), 0);
  }
  {
    PtySession session;
    if (root) {
      ASSERT_TRUE(session.Start("/usr/bin/setpriv",
                                {"--reuid=" + std::to_string(kUnprivilegedUid),
                                 "--regid=" + std::to_string(kUnprivilegedGid), "--clear-groups",
                                 ProgramForAnotherUser(SIEVO_BIN)},
                                work_));
    } else {
      ASSERT_TRUE(session.Start(SIEVO_BIN, {}, work_));
    }
    const AnsiGrid& screen = session.Screen();
    ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << screen.Dump();
    ASSERT_TRUE(SendUntilText(session, " ", kExportPrompt)) << screen.Dump();
    session.Send(kEnter);
    ASSERT_TRUE(session.WaitForText(kImportPrompt)) << screen.Dump();
    session.Send(kEnter);
    ASSERT_TRUE(session.WaitForText("File IMPORT.TXT already exists")) << screen.Dump();
    ASSERT_TRUE(SendUntilText(session, "o", "Conversion complete.")) << screen.Dump();
    EXPECT_EQ(session.WaitForExit(), 0);
  }
  ASSERT_EQ(::chmod(Path("IMPORT.TXT").c_str(), 0644), 0);
  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(Path("IMPORT.TXT")), ReadFile(kExpected));

  // An import file that is a FIFO nobody reads: the question, at once.
  UseFolder("fifo_import");
  WriteFile(Path("WORKFILE.TXT"), ReadFile(kSample));
  ASSERT_EQ(::mkfifo(Path("IMPORT.TXT").c_str(), 0644), 0);
  {
    PtySession session;
    StartToExportPrompt(session);
    const AnsiGrid& screen = session.Screen();
    session.Send(kEnter);
    ASSERT_TRUE(session.WaitForText(kImportPrompt)) << screen.Dump();
    session.Send(kEnter);
    ASSERT_TRUE(session.WaitForText("File IMPORT.TXT already exists")) << screen.Dump();
    session.Send(kEsc);
    ASSERT_TRUE(session.WaitForCursor(58, 17)) << screen.Dump();
    session.Send(kEsc);
    EXPECT_EQ(session.WaitForExit(), 1);
    ExpectTerminalModesRestored(session);
  }

  // An export file that is a FIFO nobody writes: taken, the import prompt next.
  UseFolder("fifo_export");
  ASSERT_EQ(::mkfifo(Path("WORKFILE.TXT").c_str(), 0644), 0);
  {
    PtySession session;
    StartToExportPrompt(session);
    const AnsiGrid& screen = session.Screen();
    session.Send(kEnter);
    ASSERT_TRUE(session.WaitForText(kImportPrompt)) << screen.Dump();
    session.Send(kEsc);
    EXPECT_EQ(session.WaitForExit(), 1);
    ExpectTerminalModesRestored(session);
  }
  EXPECT_EQ(Listing(), "WORKFILE.TXT\n");

  // A colour settings file that is a FIFO: the default colours.
  UseFolder("fifo_colours");
  ASSERT_EQ(::mkfifo(Path("colors.lwf").c_str(), 0644), 0);
  {
    PtySession session;
    StartToExportPrompt(session);
    const AnsiGrid& screen = session.Screen();
    EXPECT_EQ(screen.Cell(4, 2).foreground, 14);  // the banner yellow on black
    EXPECT_EQ(screen.Cell(4, 2).background, 0);
    session.Send(kEsc);
    EXPECT_EQ(session.WaitForExit(), 1);
  }
}

TEST_F(SievoInteractive, FailedWriteLeavesTheLastScreenAndReportsOnTheUsersOwnScreen) {
  WriteFile(Path("WORKFILE.TXT"), ReadFile(kSample));
  PtySession session;
  StartToExportPrompt(session);
  const AnsiGrid& screen = session.Screen();
  session.Send(kEnter);
  ASSERT_TRUE(session.WaitForText(kImportPrompt)) << screen.Dump();
  session.Send("/dev/full \r");  // a device that takes no byte
  ASSERT_TRUE(session.WaitForText("already exists")) << screen.Dump();
  ASSERT_TRUE(SendUntilText(session, "o", "Runtime error")) << screen.Dump();
  EXPECT_EQ(session.WaitForExit(), 101);
  ExpectTerminalModesRestored(session);
  // The last screen shows the progress line, the last recipe's title from
  // column 5, the cursor left on the row below it...
  const AnsiGrid& last = screen.AlternateScreenAsLeft();
  EXPECT_EQ(last.TrimmedRow(20), "    Processing: Pantry Notes") << last.Dump();
  EXPECT_TRUE(last.Contains(std::string(6, ' ') + kExportPrompt + "WORKFILE.TXT")) << last.Dump();
  EXPECT_EQ(last.CursorRow(), 21);
  // ...and the report stands on the user's own screen, in the scrollback.
  EXPECT_EQ(screen.TrimmedRow(1), "Runtime error 101 at 0002:0002.") << screen.Dump();
  // Then the file and the reason in words, on standard error.
  EXPECT_EQ(screen.TrimmedRow(2), "sievo: /dev/full: No space left on device");
}

}  // namespace
