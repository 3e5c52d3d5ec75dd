// Fuzz target: terminal bytes through the key decoder into EditField, on the
// console's in-memory screen.
//
// The input: the field's column, row (its byte's top bit: the keyboard is
// UTF-8) and width, the starting text, then the
// key bytes in groups of up to eight, each group after a byte of flags that
// say after which of its bytes the keyboard falls silent (so that a lone ESC
// becomes Esc and an unfinished sequence is dropped).  When the bytes run
// out the input has ended and every further key is Esc, as on a terminal
// whose input closed.  EditField is called again while keys are left, as the
// file-name prompts call it again after an end key.
//
// Properties, before every key the editor reads:
// - the decoder gives at most four codes a step (a UTF-8 character cut
//   short by a byte that starts none: two keys the PC set lacks), every 0 followed at once
//   by one of the ten scan codes, the code of an unmapped key or that of a
//   character the PC set lacks, no plain 0, 10 or 127, and a code from 128
//   up (a PC character) only from a UTF-8 keyboard;
// - the cursor stands on the field's row, at most one cell past the text and
//   never past the cell after the field (the edit position's bounds);
// - the text is at most the field's width, and the field's cells show it,
//   then blanks, all in colour role 2; a tone sounds only at 800 Hz, with
//   the cursor past a full field or for a character the PC set lacks.
// On return: an exit key of Enter, Esc, "H", "I", "P" or "Q", a text without
// trailing blanks that is the field's cells without theirs, and every cell
// outside the field as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "shared/console/console.hpp"
#include "shared/console/key_codes.hpp"
#include "shared/console/key_decoder.hpp"
#include "sievo/field_editor.hpp"

namespace {

constexpr unsigned char kRole2Attribute = 0x0E;  // yellow on black, the default of role 2
constexpr unsigned char kOutsideAttribute = 0x17;

struct Field {
  int column;
  int row;
  int width;
};

// The keyboard: key bytes and their silence flags, decoded as they are read.
struct Keyboard {
  std::string_view bytes;
  std::size_t next = 0;  // index into bytes of the next byte to feed
  Console::KeyDecoder decoder;
  unsigned char queue[8];
  int queued = 0;
  int taken = 0;
  bool ended = false;
  bool utf8 = false;
  bool last_was_no_pc = false;  // the last key read: a character the PC set lacks
};

Keyboard g_keyboard;
Field g_field;
FieldText* g_text = nullptr;

// The screen checks run at every key: they are left out of the coverage
// that steers the fuzzer, whose loops they would only slow down without
// adding anything to find.
#define NOT_STEERING __attribute__((no_sanitize("coverage")))

bool IsScanCode(int code) {
  for (int scan :
       {ScanCode::kUp, ScanCode::kPageUp, ScanCode::kLeft, ScanCode::kRight, ScanCode::kDown,
        ScanCode::kPageDown, ScanCode::kInsert, ScanCode::kDelete, ScanCode::kCtrlLeft,
        ScanCode::kCtrlRight, ScanCode::kUnmapped, ScanCode::kNoPcCharacter}) {
    if (code == scan) return true;
  }
  return false;
}

void Take(const Console::DecodedKeys& keys) {
  Require(keys.count >= 0 && keys.count <= 4, "decoder gave more than four codes a step");
  for (int i = 0; i < keys.count; ++i) {
    int code = keys.codes[i];
    if (code == KeyCode::kExtended) {
      Require(i + 1 < keys.count && IsScanCode(keys.codes[i + 1]),
              "extended key without one of the known scan codes after it");
      g_keyboard.queue[g_keyboard.queued++] = keys.codes[i];
      g_keyboard.queue[g_keyboard.queued++] = keys.codes[++i];
      continue;
    }
    Require(code != 10 && code != 127 && (code < 128 || g_keyboard.utf8),
            "decoder gave a plain code it must map");
    g_keyboard.queue[g_keyboard.queued++] = static_cast<unsigned char>(code);
  }
}

// Feeds bytes until the decoder gives codes or the input ends.  Bytes come
// in groups: a flag byte, then up to eight key bytes.
void Refill() {
  g_keyboard.queued = g_keyboard.taken = 0;
  Keyboard& k = g_keyboard;
  while (k.queued == 0 && !k.ended) {
    if (k.next >= k.bytes.size()) {
      Take(Console::FinishKeyInput(k.decoder));
      Require(Console::KeyWaitLimit(k.decoder) < 0, "decoder holds bytes after the input ended");
      k.ended = true;
      break;
    }
    std::size_t group = k.next / 9 * 9;
    if (k.next == group) ++k.next;  // the flag byte
    if (k.next >= k.bytes.size()) continue;
    unsigned char flags = static_cast<unsigned char>(k.bytes[group]);
    std::size_t index = k.next - group - 1;
    Take(Console::FeedKeyByte(k.decoder, static_cast<unsigned char>(k.bytes[k.next++])));
    int limit = Console::KeyWaitLimit(k.decoder);
    if ((flags >> index & 1) != 0 && limit >= 0) Take(Console::KeySilence(k.decoder, limit));
  }
}

int Position() {
  return Console::CursorColumn() - g_field.column + 1;
}

NOT_STEERING void CheckField() {
  const Console::Screen& screen = Console::CurrentScreen();
  FieldText& text = *g_text;
  Require(Console::CursorRow() == g_field.row, "cursor left the field's row");
  int position = Position();
  Require(position >= 1, "cursor before the field");
  Require(position <= g_field.width + 1, "edit position past the cell after the field");
  Require(position <= static_cast<int>(text.Length()) + 1, "edit position past the text's end");
  Require(static_cast<int>(text.Length()) <= g_field.width, "text longer than the field",
          text.View());
  // The cells the field must show: the text, then blanks, in role 2.
  Console::Cell shown[Console::kColumns];
  std::string_view characters = text.View();
  std::size_t width = static_cast<std::size_t>(g_field.width);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    shown[i] = {static_cast<unsigned char>(characters[i]), kRole2Attribute, false};
  }
  for (std::size_t i = characters.size(); i < width; ++i) shown[i] = {' ', kRole2Attribute, false};
  Require(std::memcmp(&screen.cells[g_field.row - 1][g_field.column - 1], shown,
                      width * sizeof *shown) == 0,
          "field does not show the text, then blanks, in colour role 2", text.View());
}

void Show(const Console::Screen&) {}

int WaitKey() {
  CheckField();
  if (g_keyboard.taken == g_keyboard.queued) Refill();
  if (g_keyboard.taken == g_keyboard.queued) return KeyCode::kEsc;  // the input has ended
  int code = g_keyboard.queue[g_keyboard.taken++];
  g_keyboard.last_was_no_pc = code == ScanCode::kNoPcCharacter && g_keyboard.taken >= 2 &&
                              g_keyboard.queue[g_keyboard.taken - 2] == KeyCode::kExtended;
  return code;
}

int PeekKey() {
  return g_keyboard.taken < g_keyboard.queued ? g_keyboard.queue[g_keyboard.taken]
                                              : Console::kNoKey;
}

void BreakCheckChanged(bool) {}

void ToneOn(int hertz) {
  Require(hertz == 800, "tone not of 800 Hz");
  Require(Position() == g_field.width + 1 || g_keyboard.last_was_no_pc,
          "tone with room left in the field");
}

void ToneOff() {}
void Pause(int) {}
long long Now() {
  return 0;
}

constexpr Console::ConsoleEnd kCheckingEnd = {
    Show, WaitKey, PeekKey, BreakCheckChanged, ToneOn, ToneOff, Pause, Now, Console::ExitProgram};

// The screen as it stood cleared before the first input: every cell blank in
// kOutsideAttribute.  Every cell outside the field must still be as here.
Console::Screen g_cleared;
bool g_console_ready = false;

NOT_STEERING void CheckOutside() {
  const Console::Cell* now = &Console::CurrentScreen().cells[0][0];
  const Console::Cell* cleared = &g_cleared.cells[0][0];
  constexpr std::size_t kCells = Console::kRows * Console::kColumns;
  std::size_t first =
      static_cast<std::size_t>((g_field.row - 1) * Console::kColumns + g_field.column - 1);
  std::size_t after = first + static_cast<std::size_t>(g_field.width);
  Require(std::memcmp(now, cleared, first * sizeof *now) == 0 &&
              std::memcmp(now + after, cleared + after, (kCells - after) * sizeof *now) == 0,
          "a cell outside the field changed");
}

// One console for every input: plugged in and cleared once; after an input
// only the row its field stood on is cleared again, since every other cell
// was found unchanged.
void ReadyConsole() {
  if (!g_console_ready) {
    Console::UseEnd(kCheckingEnd);
    Console::SetBreakCheck(false);  // as the interactive converter runs: Ctrl-C is a key
    Console::SetBackground(1);
    Console::SetForeground(7);
    Console::ClearScreen();
    g_cleared = Console::CurrentScreen();
    for (int row = 1; row <= Console::kRows; ++row) {
      for (int column = 1; column <= Console::kColumns; ++column) {
        const Console::Cell& cell = g_cleared.cells[row - 1][column - 1];
        Require(cell.character == ' ' && cell.attribute == kOutsideAttribute,
                "the cleared screen is not blank in the outside colours");
      }
    }
    g_console_ready = true;
    return;
  }
  Console::SetBackground(1);
  Console::SetForeground(7);
  Console::MoveCursor(1, g_field.row);
  Console::ClearToLineEnd();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.size() < 4) return 0;
  ReadyConsole();  // before the new field is taken: clears the last one's row
  // The field fits its row with a cell to spare, where the cursor goes past
  // a full field (the prompts' fields run from column 58 to 77).
  g_field.column = 1 + static_cast<unsigned char>(bytes[0]) % 79;
  g_field.row = 1 + static_cast<unsigned char>(bytes[1]) % Console::kRows;
  const bool utf8 = (static_cast<unsigned char>(bytes[1]) & 0x80) != 0;
  g_field.width = static_cast<unsigned char>(bytes[2]) % (81 - g_field.column);
  std::size_t start_length =
      static_cast<unsigned char>(bytes[3]) % (static_cast<std::size_t>(g_field.width) + 1);
  bytes.remove_prefix(4);
  if (start_length > bytes.size()) start_length = bytes.size();

  static FieldText text;
  text.Assign(bytes.substr(0, start_length));
  bytes.remove_prefix(start_length);
  g_text = &text;

  g_keyboard.bytes = bytes;
  g_keyboard.next = 0;
  g_keyboard.queued = g_keyboard.taken = 0;
  g_keyboard.ended = false;
  g_keyboard.utf8 = utf8;
  g_keyboard.last_was_no_pc = false;
  Console::ResetKeyDecoder(g_keyboard.decoder, Console::KeyInput{Console::kLoneEscapeMs, utf8});

  // Again while keys are left, as a prompt asks again after an end key.
  for (int call = 0; call < 1000; ++call) {
    Console::MoveCursor(g_field.column, g_field.row);
    Console::SetBackground(1);
    Console::SetForeground(7);
    char exit_key = 0;
    EditField(static_cast<std::int16_t>(g_field.width), text, exit_key);
    Require(exit_key == 13 || exit_key == 27 || exit_key == 'H' || exit_key == 'I' ||
                exit_key == 'P' || exit_key == 'Q',
            "edit ended with another exit key");
    Require(text.Empty() || text.Last() != ' ', "text kept a trailing blank", text.View());
    std::string shown;
    const Console::Screen& screen = Console::CurrentScreen();
    for (int i = 0; i < g_field.width; ++i) {
      shown += static_cast<char>(screen.cells[g_field.row - 1][g_field.column - 1 + i].character);
    }
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    Require(shown == text.View(), "text differs from what the field shows", text.View());
    CheckOutside();
    if (g_keyboard.ended && g_keyboard.taken == g_keyboard.queued) break;
  }
  return 0;
}
