#include "sievo/sievo_screens.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shared/cli/error_reasons.hpp"
#include "shared/cli/no_recipe_notice.hpp"
#include "shared/console/console.hpp"
#include "shared/console/terminal.hpp"
#include "shared/console/terminal_text.hpp"
#include "shared/files/file_calls.hpp"
#include "shared/files/run_error.hpp"
#include "shared/files/text_file.hpp"
#include "shared/files/way_out.hpp"
#include "shared/format/bounded_text.hpp"
#include "sievo/colours.hpp"
#include "sievo/file_name_prompts.hpp"
#include "sievo/mcb_records.hpp"
#include "sievo/screen_layout.hpp"

namespace {

// The title box: three blanks, "*" in column 4, 70 columns of content, "*"
// in column 75, blanks after it (lines of 79 characters, the blank one 76).
constexpr std::string_view kBanner[] = {
    "   *   SIEVO - Micro Cookbook(tm) to Ladlewright(tm) Conversion Utility   *    ",
    "   *   (c) 1994, 2026 Quillfen Systems.  MIT licence.                     *    ",
    "   *                                                                      * ",
    "   *   Micro Cookbook is a trademark of its owner.                        *    ",
    "   *   Ladlewright is a trademark of its owner.                           *    ",
};
constexpr std::size_t kBannerLength = 79;
constexpr std::size_t kBlankBannerLength = 76;
constexpr bool BoxLine(std::string_view line, std::size_t length) {
  return line.size() == length && line[ScreenLayout::kBoxLeftColumn - 1] == '*' &&
         line[ScreenLayout::kBoxRightColumn - 1] == '*';
}
static_assert(BoxLine(kBanner[0], kBannerLength) && BoxLine(kBanner[1], kBannerLength) &&
                  BoxLine(kBanner[2], kBlankBannerLength) && BoxLine(kBanner[3], kBannerLength) &&
                  BoxLine(kBanner[4], kBannerLength),
              "the banner keeps its box");

// Rows 7 to 24 of the instruction screen, each written with a line end.
constexpr std::string_view kInstructions[] = {
    "",
    "",
    " This utility will convert Micro Cookbook(tm) EXPORT files into Ladlewright(tm)",
    " IMPORT files.  This allows recipes to be moved from a Micro Cookbook(tm) v3.0",
    " database into a Ladlewright(tm) v6.1+ database without retyping them.",
    " SIEVO is free software under the MIT licence: use it, change it, pass it on.",
    "",
    "INSTRUCTIONS:",
    " First, use Micro Cookbook(tm) to export the desired recipes into a disk file.",
    " Next, use SIEVO to read the exported file, and create a file of recipes that ",
    " can be imported into Ladlewright(tm).  Finally, run Ladlewright(tm) and use ",
    " the Import option to load the converted recipes into your database.",
    "",
    " Note that recipe formats in Micro Cookbook(tm) and Ladlewright(tm) differ",
    " significantly.  SIEVO tries to translate recipe information in the way it ",
    " thinks best.  You should always review each converted recipe to ensure that",
    " it has been translated to your satisfaction.",
    "",
};
// Row 25, without a line end.
constexpr std::string_view kPressAnyKey = "                      ...press any key to continue...";

constexpr std::string_view kProcessing = "Processing: ";
// The screen needs a terminal on standard output (keys may come from a pipe).
constexpr std::string_view kNotATerminal =
    "standard output is not a terminal; to convert without a screen: sievo EXPORTFILE "
    "IMPORTFILE";
// A terminal that cannot show the screen (TERM unset, or "dumb", as in an
// editor's shell buffer): the message on standard error, nothing on the
// terminal.  TERM's value is shown as a name, so that it cannot drive the
// terminal either.
constexpr std::string_view kDumbTerminal = "dumb";
constexpr std::string_view kCannotShowBefore = "this terminal (TERM=";
constexpr std::string_view kCannotShowAfter =
    ") cannot show the screen; to convert without a screen: sievo EXPORTFILE IMPORTFILE";
constexpr std::string_view kTermUnset =
    "this terminal (TERM unset) cannot show the screen; to convert without a screen: sievo "
    "EXPORTFILE IMPORTFILE";
constexpr std::string_view kComplete = "  Conversion complete.";
constexpr std::string_view kReadyBefore = "  File ";
constexpr std::string_view kReadyAfter = " ready for import to Ladlewright(tm)!";
constexpr std::string_view kWaitingFor = "Waiting for ";
constexpr std::string_view kWaitingAfter = " ...";
// The no-recipe notice under the completion lines: "NAME: " and the words of
// the scripted mode's warning, in lines of at most kNoticeWidth after the
// indent, from row kNoticeRow on.
constexpr std::string_view kIndent = "  ";
constexpr std::size_t kNoticeWidth = 76;
constexpr int kNoticeRow = ScreenLayout::kEndCursorRow;

// The progress line reaches the terminal at most this often while the
// records run through, so a large file converts at the speed of the files.
constexpr int kProgressRefreshMs = 40;
// The clock is read once in this many records.
constexpr int kRecordsPerClockLook = 64;

constexpr std::uint32_t kOpenExportPlace = ErrorPlace::kInteractiveMain + 1;
constexpr std::uint32_t kOpenImportPlace = ErrorPlace::kInteractiveMain + 2;

// Everything the screens keep for the run, in one record.
struct Run {
  unsigned char saved_attribute = Console::kStartAttribute;  // the console's, given back at the end
  FileName input_name;                                       // the export file's name, as typed
  FileName output_name;                                      // the import file's name, as typed
  bool append = false;                                       // the answer was A(ppend)
  long recipes = 0;                                          // recipes converted
  const FileName* opening = nullptr;                         // the file being opened, while it is
  bool waited = false;  // an open waited for a FIFO's other end
  TextReader export_file;
  TextWriter import_file;
  // The title of the recipe being converted is kept for each record; the
  // progress line is written into the screen only when the screen is shown:
  // every kProgressRefreshMs, while a file keeps sievo waiting, and before a
  // run-time error report.
  BoundedText<255> progress_title;  // a field of a line of at most 256 bytes
  bool progress_kept = false;       // a recipe title is kept for the progress line
  int records_since_look = 0;       // records since the clock was last read
};

Run g_run;

void ClearRows(int first, int last) {
  for (int row = first; row <= last; ++row) {
    Console::MoveCursor(ScreenLayout::kFirstColumn, row);
    Console::ClearToLineEnd();
  }
}

// The steps of RunSievoOnConsole, in their order.

// Break checking off (Ctrl-C reads as a key); the console's current
// attribute is kept as the saved text attribute.
void StartUp() {
  Console::SetBreakCheck(false);
  g_run.saved_attribute = Console::GetAttribute();
}

// An empty row 1 and the five banner lines on rows 2 to 6, from row 1 of a
// cleared screen; the cursor ends on row 7.
void DrawBanner() {
  Console::WriteText("", true);
  for (std::string_view line : kBanner) Console::WriteText(line, true);
}

// Clears the screen and draws the instruction screen under the banner.
void ShowInstructions() {
  Console::ClearScreen();
  DrawBanner();
  for (std::string_view line : kInstructions) Console::WriteText(line, true);
  Console::WriteText(kPressAnyKey);
}

// Waits for any key (keys typed ahead are dropped first); an extended key
// is taken whole, so its scan code is not left for the field editor.
void WaitForAnyKey() {
  while (Console::KeyWaiting()) Console::ReadKeyCode();
  if (Console::ReadKeyCode() == KeyCode::kExtended) Console::ReadKeyCode();
}

// The saved text attribute back in force, rows 10 to 25 cleared in it and
// the cursor to column 1, row 11.
void ClearLowerScreen() {
  Console::SetAttribute(g_run.saved_attribute);
  ClearRows(ScreenLayout::kLowerScreenFirstRow, Console::kRows);
  Console::MoveCursor(ScreenLayout::kFirstColumn, ScreenLayout::kEndCursorRow);
}

void DrawProgress() {
  if (!g_run.progress_kept) return;
  Console::MoveCursor(ScreenLayout::kProgressColumn, ScreenLayout::kMessageRow);
  Console::ClearToLineEnd();
  Console::WriteText(kProcessing);
  Console::WriteText(g_run.progress_title.View());
}

void ShowProgress(std::string_view title, void*) {
  ++g_run.recipes;
  g_run.progress_title.Assign(title);
  g_run.progress_kept = true;
  if (++g_run.records_since_look < kRecordsPerClockLook) return;
  g_run.records_since_look = 0;
  DrawProgress();
  Console::RefreshIfDue(kProgressRefreshMs);
}

// Esc while an open waits ends the run as Esc at a prompt does: nothing
// has been written (the export file opens first, the import file after it).
[[noreturn]] void QuitWhileWaiting() {
  ClearLowerScreen();
  std::exit(1);
}

// "Waiting for NAME ..." on the progress row; Esc typed meanwhile quits,
// every other key is dropped.
void WaitForOtherEnd(int fd) {
  g_run.waited = true;
  Console::MoveCursor(ScreenLayout::kProgressColumn, ScreenLayout::kMessageRow);
  Console::ClearToLineEnd();
  Console::WriteText(kWaitingFor);
  if (g_run.opening != nullptr) Console::WriteText(g_run.opening->View());
  Console::WriteText(kWaitingAfter);
  while (Console::KeyWaiting()) {
    int code = Console::ReadKeyCode();
    if (code == KeyCode::kExtended) {
      Console::ReadKeyCode();
    } else if (code == KeyCode::kEsc) {
      QuitWhileWaiting();
    }
  }
  Terminal::WaitForFile(fd, false);
}

void WaitForFileShowingProgress(int fd, FileWait wait) {
  if (wait == FileWait::kOtherEnd || wait == FileWait::kLock) {
    WaitForOtherEnd(fd);
    return;
  }
  DrawProgress();
  Terminal::WaitForFile(fd, wait == FileWait::kWriting);
}

void OpenFiles() {
  // The paths live on: the files' run-time error reports name them.
  static FileNamePath export_path;
  static FileNamePath import_path;
  g_run.opening = &g_run.input_name;
  export_path = PathOf(g_run.input_name);
  int failure = g_run.export_file.Open(export_path.bytes);
  if (failure != 0) {
    ReportRunError(RunErrorNumber(failure, export_path.bytes), kOpenExportPlace, export_path.bytes);
  }
  g_run.opening = &g_run.output_name;
  import_path = PathOf(g_run.output_name);
  failure = g_run.append ? g_run.import_file.OpenAppend(import_path.bytes)
                         : g_run.import_file.Create(import_path.bytes);
  if (failure != 0) {
    ReportRunError(RunErrorNumber(failure, import_path.bytes), kOpenImportPlace, import_path.bytes);
  }
  g_run.opening = nullptr;
  if (g_run.waited) ClearRows(ScreenLayout::kMessageRow, ScreenLayout::kMessageRow);
}

// Calls `put` with each line of the no-recipe notice ("NAME: no recipe
// found ..."), cut at blanks to kNoticeWidth; nothing when recipes were found.
template <typename Put>
void ForEachNoticeLine(Put put) {
  if (g_run.recipes > 0) return;
  std::string_view reason =
      NoRecipeReason(ExportLook::MicroCookbook, g_run.export_file.FirstBytes());
  BoundedText<kFileNameMax + 2 + 160> text;
  text.Append(g_run.input_name.View());
  text.Append(": ");
  text.Append(reason);
  std::string_view rest = text.View();
  while (!rest.empty()) {
    std::size_t cut = rest.size();
    if (cut > kNoticeWidth) {
      cut = rest.rfind(' ', kNoticeWidth);
      if (cut == std::string_view::npos || cut == 0) cut = kNoticeWidth;
    }
    put(rest.substr(0, cut));
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
}

// The notice on the screen from row kNoticeRow, in the terminal's own
// colours; the cursor then on the row below it.
void ShowNoRecipeNotice() {
  int row = kNoticeRow;
  ForEachNoticeLine([&row](std::string_view line) {
    Console::MoveCursor(ScreenLayout::kFirstColumn, row++);
    Console::WriteText(kIndent);
    Console::WriteText(line);
  });
  if (row > kNoticeRow) Console::MoveCursor(ScreenLayout::kFirstColumn, row);
}

void WriteToStandardOutput(std::string_view text) {
  Console::WriteTerminalText(STDOUT_FILENO, text);  // a failure has nowhere to be told
}

// The lines that tell the outcome, on the user's own screen after the
// program's screen is gone, so that they stay in the scrollback: the
// completion lines and the no-recipe notice, as the screen showed them.
void WriteOutcomeLines() {
  WriteToStandardOutput(kComplete);
  WriteToStandardOutput("\n");
  WriteToStandardOutput(kReadyBefore);
  WriteToStandardOutput(g_run.output_name.View());
  WriteToStandardOutput(kReadyAfter);
  WriteToStandardOutput("\n");
  ForEachNoticeLine([](std::string_view line) {
    WriteToStandardOutput(kIndent);
    WriteToStandardOutput(line);
    WriteToStandardOutput("\n");
  });
}

void ShowCompletion() {
  ClearRows(ScreenLayout::kBannerLastRow, ScreenLayout::kLastClearedRow);
  Console::MoveCursor(ScreenLayout::kFirstColumn, ScreenLayout::kCompletionRow);
  Console::WriteText(kComplete, true);
  Console::WriteText(kReadyBefore);
  Console::WriteText(g_run.output_name.View());
  Console::WriteText(kReadyAfter, true);
}

// The screens' step of the way out, taken before the terminal end's when a
// file operation fails (the run-time error report): the last screen is drawn as it
// stood and the terminal end stops, leaving the alternate screen, so the
// report goes out on the user's own screen.  On a terminal without an
// alternate screen the report goes out at the cursor, so it is moved to the
// start of the next row first, where the report stands on a line of its own
// instead of running on from the progress line.  A screen not drawn yet is
// not drawn at all.
void BeforeRunErrorReport(WayOutFrom from) {
  if (from != WayOutFrom::kRunError) return;
  DrawProgress();
  if (Console::CurrentScreen().touched && Console::CursorColumn() > ScreenLayout::kFirstColumn) {
    Console::MoveCursor(ScreenLayout::kFirstColumn, Console::CursorRow() + 1);
  }
  Terminal::Stop();
}

// Esc at the small-window notice ends the program as Esc in a file-name
// field does.
void QuitFromSmallWindow() {
  ClearLowerScreen();
  std::exit(1);
}

// True when TERM names a terminal that can show the screen; otherwise the
// message goes to standard error.
bool TerminalCanShowTheScreen() {
  const char* term = std::getenv("TERM");
  std::string_view name = term == nullptr ? std::string_view() : std::string_view(term);
  if (!name.empty() && name != kDumbTerminal) return true;
  if (name.empty()) {
    ErrorReasons::WriteLine(kTermUnset);
  } else {
    ErrorReasons::WriteNamed(kCannotShowBefore, name, kCannotShowAfter);
  }
  return false;
}

}  // namespace

int RunSievoOnConsole() {
  StartUp();
  LoadColours();
  SelectColourRole(ColourRole::kScreen);
  ShowInstructions();
  WaitForAnyKey();

  Console::ClearScreen();
  DrawBanner();
  SelectColourRole(ColourRole::kText);
  g_run.input_name = "WORKFILE.TXT";
  if (AskExportFileName(g_run.input_name) == PromptOutcome::Quit) {
    ClearLowerScreen();
    return 1;
  }
  ClearRows(ScreenLayout::kExportHintRow, ScreenLayout::kLastClearedRow);
  g_run.output_name = "IMPORT.TXT";
  if (AskImportFileName(g_run.input_name, g_run.output_name, g_run.append) == PromptOutcome::Quit) {
    ClearLowerScreen();
    return 1;
  }
  ClearRows(ScreenLayout::kExportHintRow, ScreenLayout::kLastClearedRow);

  // The progress line is drawn at most every kProgressRefreshMs, but at
  // once when a file keeps sievo waiting (a pipe whose other end is slow);
  // meanwhile it answers a resize, a stop and the ending signals.
  SetFileWaitHook(WaitForFileShowingProgress);
  g_run.recipes = 0;
  g_run.waited = false;
  OpenFiles();
  Mcb::ConvertExport(g_run.export_file, g_run.import_file, ShowProgress, nullptr);
  SetFileWaitHook(nullptr);
  DrawProgress();
  g_run.progress_kept = false;
  Console::Refresh();
  ShowCompletion();
  ClearLowerScreen();
  ShowNoRecipeNotice();
  return 0;
}

int RunSievo() {
  if (!Console::IsTerminal(1)) {
    ErrorReasons::WriteLine(kNotATerminal);
    return 1;
  }
  if (!TerminalCanShowTheScreen()) return 1;
  Terminal::Start("SIEVO");
  Terminal::SetQuitFromNotice(QuitFromSmallWindow);
  AddWayOutStep(BeforeRunErrorReport);
  const int exit_code = RunSievoOnConsole();
  if (exit_code != 0) {
    Terminal::Stop();
    return exit_code;
  }
  // The outcome lines follow on the user's own screen: the picture is
  // cleared first, so that a terminal without an alternate screen shows
  // them once, on a clear screen.
  Terminal::StopClearing();
  WriteOutcomeLines();
  return 0;
}
