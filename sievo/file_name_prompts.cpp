#include "sievo/file_name_prompts.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "shared/cli/import_name_refusal.hpp"
#include "shared/console/console.hpp"
#include "shared/console/terminal_text.hpp"
#include "shared/files/file_calls.hpp"
#include "shared/files/run_error.hpp"
#include "shared/format/text_case.hpp"
#include "sievo/colours.hpp"
#include "sievo/field_editor.hpp"
#include "sievo/screen_layout.hpp"

namespace {

constexpr std::string_view kExportPrompt = "Name of Micro Cookbook(tm) Export File to Convert: ";
constexpr std::string_view kImportPrompt = "Name of Ladlewright(tm) Import File to be Created: ";
constexpr std::string_view kHint = "      (Press RETURN when done, or ESC to Quit)";
constexpr std::string_view kNotFound = " not found -- Try again!";
constexpr std::string_view kIsExportFile = " is the export file -- Try again!";
constexpr std::string_view kIsTheScreen = " is the screen -- Try again!";
constexpr std::string_view kAlreadyExists = " already exists -- ";
constexpr std::string_view kFile = "File ";

using ScreenLayout::kExportRow;
using ScreenLayout::kFieldColumn;
using ScreenLayout::kImportRow;
using ScreenLayout::kMessageRow;
using ScreenLayout::kPromptColumn;
// The prompts end in the column before their field.
static_assert(kPromptColumn + static_cast<int>(kExportPrompt.size()) == kFieldColumn, "");
static_assert(kPromptColumn + static_cast<int>(kImportPrompt.size()) == kFieldColumn, "");

constexpr int kToneHertz = 700;
constexpr int kToneMs = 50;
constexpr int kMessageMs = 100;
// An exit key that is neither Enter nor Esc: the name is not taken, and the
// prompt comes again.
constexpr char kNameNotTaken = 'c';

// The text EditField works on; the names themselves hold at most 20.
FieldText g_field;

// Row 20 cleared, then "File ", NAME and `after` centred on it, with a line end.
void ShowMessage(const FileName& name, std::string_view after) {
  Console::MoveCursor(ScreenLayout::kFirstColumn, kMessageRow);
  Console::ClearToLineEnd();
  int length = static_cast<int>(kFile.size() + name.Length() + after.size());
  Console::MoveCursor(MessageColumn(length), kMessageRow);
  Console::WriteText(kFile);
  Console::WriteText(name.View());
  Console::WriteText(after, true);
}

void WritePromptLines(std::string_view prompt, int row) {
  Console::MoveCursor(kPromptColumn, row);
  Console::WriteText(prompt, true);
  Console::WriteText(kHint, true);
}

// Edits `name` in the field of `row` until it is not empty (clearing the
// row from the field on when `clear_field`); false when Esc ended the edit.
bool EditName(int row, bool clear_field, FileName& name, char& exit_key) {
  do {
    Console::MoveCursor(kFieldColumn, row);
    if (clear_field) Console::ClearToLineEnd();
    g_field.Assign(name.View());
    EditField(kFileNameMax, g_field, exit_key);
    name.Assign(g_field.View());
    SelectColourRole(ColourRole::kText);
    if (exit_key == KeyCode::kEsc) return false;
  } while (name.Empty());
  return true;
}

// True when `name` opens for reading (a folder does not), or is a FIFO.  A
// FIFO is not opened: the writer waiting at its other end would meet a
// reader that goes away at once, and die of SIGPIPE.  The open does not
// wait: a terminal line never holds the prompt.  A failed close is a
// run-time error.
bool Opens(const FileName& name) {
  FileNamePath path = PathOf(name);
  struct stat named;
  if (::stat(path.bytes, &named) == 0 && S_ISFIFO(named.st_mode)) return true;
  int fd = OpenRetrying(path.bytes, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool opens = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  if (CloseFile(fd) != 0) {
    ReportRunError(RunErrorNumber(errno), ErrorPlace::kTextReaderClose, path.bytes);
  }
  return opens;
}

// True when something that is not a folder has the name `name`: a file
// that can be written but not read, a device and a FIFO too, all without
// opening it.  Its creation may still fail later, with the run-time error
// report, but nothing is ever emptied without the question.
bool Exists(const FileName& name) {
  struct stat st;
  return ::stat(PathOf(name).bytes, &st) == 0 && !S_ISDIR(st.st_mode);
}

// The overwrite question after "File NAME": its pieces and their roles.
struct QuestionPiece {
  std::string_view text;
  ColourRole role;
};
constexpr QuestionPiece kQuestion[] = {
    {kAlreadyExists, ColourRole::kText}, {"O", ColourRole::kKeyLetter},
    {")verwrite, ", ColourRole::kText},  {"A", ColourRole::kKeyLetter},
    {")ppend, ", ColourRole::kText},     {"ESC", ColourRole::kKeyLetter},
    {": ", ColourRole::kText},
};

int QuestionLength(const FileName& name) {
  std::size_t length = kFile.size() + name.Length();
  for (const QuestionPiece& piece : kQuestion) length += piece.text.size();
  return static_cast<int>(length);
}

// "File NAME already exists -- O)verwrite, A)ppend, ESC: " on row 20, asked
// until the answer is "O", "A" or Esc; gives the answer, upper-cased.  The
// cursor stays after the question while it waits.
int AskOverwriteOrAppend(const FileName& name) {
  Console::Tone(kToneHertz, kToneMs);
  Console::MoveCursor(ScreenLayout::kFirstColumn, kMessageRow);
  Console::ClearToLineEnd();
  int answer = 0;
  do {
    Console::MoveCursor(MessageColumn(QuestionLength(name)), kMessageRow);
    SelectColourRole(ColourRole::kText);
    Console::WriteText(kFile);
    Console::WriteText(name.View());
    for (const QuestionPiece& piece : kQuestion) {
      SelectColourRole(piece.role);
      Console::WriteText(piece.text);
    }
    while (Console::KeyWaiting()) Console::ReadKeyCode();
    answer = UpperCaseLetter(Console::ReadKeyCode());
  } while (answer != 'O' && answer != 'A' && answer != KeyCode::kEsc);
  return answer;
}

}  // namespace

FileNamePath PathOf(const FileName& name) {
  FileNamePath path;
  const bool utf8 = Console::TerminalGlyphSet() == Console::GlyphSet::kUtf8;
  std::size_t length = 0;
  for (char c : name.View()) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && utf8) {
      length += static_cast<std::size_t>(
          Console::AppendGlyphIn(Console::GlyphSet::kUtf8, byte, path.bytes + length));
    } else {
      path.bytes[length++] = c;
    }
  }
  path.bytes[length] = '\0';
  return path;
}

int MessageColumn(int length) {
  return static_cast<int>((Console::kColumns - length) / 2.0);
}

PromptOutcome AskExportFileName(FileName& name) {
  char exit_key = 0;
  do {
    WritePromptLines(kExportPrompt, kExportRow);
    Console::ClearToLineEnd();  // the import prompt's row
    if (!EditName(kExportRow, false, name, exit_key)) return PromptOutcome::Quit;
    if (exit_key == KeyCode::kEnter && !Opens(name)) {
      Console::Tone(kToneHertz, kToneMs);
      ShowMessage(name, kNotFound);
      Console::Pause(kMessageMs);
      exit_key = kNameNotTaken;
    }
  } while (exit_key != KeyCode::kEnter);
  return PromptOutcome::NameTaken;
}

PromptOutcome AskImportFileName(const FileName& export_name, FileName& name, bool& append) {
  append = false;
  char exit_key = 0;
  do {
    WritePromptLines(kImportPrompt, kImportRow);
    if (!EditName(kImportRow, true, name, exit_key)) return PromptOutcome::Quit;
    const ImportNameRefusal refusal =
        exit_key == KeyCode::kEnter
            ? RefusalOfImportName(PathOf(export_name).bytes, PathOf(name).bytes)
            : ImportNameRefusal::kNone;
    if (refusal == ImportNameRefusal::kIsTheExport) {
      Console::Tone(kToneHertz, kToneMs);
      ShowMessage(name, kIsExportFile);
      Console::Pause(kMessageMs);
      exit_key = kNameNotTaken;
    } else if (refusal == ImportNameRefusal::kIsStandardOutput) {
      // The terminal the screens are drawn on ("/dev/tty", "/dev/stdout").
      Console::Tone(kToneHertz, kToneMs);
      ShowMessage(name, kIsTheScreen);
      Console::Pause(kMessageMs);
      exit_key = kNameNotTaken;
    } else if (exit_key == KeyCode::kEnter && Exists(name)) {
      // A name of nothing there is taken as a new file.
      int answer = AskOverwriteOrAppend(name);
      if (answer == 'A') append = true;
      if (answer == KeyCode::kEsc) exit_key = kNameNotTaken;
    }
  } while (exit_key != KeyCode::kEnter);
  return PromptOutcome::NameTaken;
}
