/*
 * Plays the keyboard, display, speaker and clock for the console code under test, through the
 * function table kDoubleEnd that Start hands to Console::UseEnd. The typing functions put codes at
 * the back of one queue, and the console takes them from the front through WaitKey and PeekKey.
 * Tones and pauses come back as text in the event log, while the screen readers look at
 * Console::CurrentScreen directly. This state is shared by the whole test program, so Start comes
 * first in a test: it drops whatever was typed before it.
 */
#include "tests/support/console_double.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <utility>

#include "shared/console/key_codes.hpp"
#include "shared/console/key_decoder.hpp"

namespace ConsoleDouble {
namespace {

// A point in the key script where the user stops typing (PauseTyping).
constexpr int kTypingPause = -2;

std::deque<int> g_keys;
std::string g_events;
int g_refreshes = 0;
long long g_clock = 0;
bool g_break_check = true;
std::function<void()> g_look;

void Record(const std::string& event) {
  if (!g_events.empty()) g_events += ", ";
  g_events += event;
}

void Show(const Console::Screen&) {
  ++g_refreshes;
}

// The look runs before the queue is touched, so KeysLeft called from it still counts the code
// about to be given. Pause marks at the front are dropped here, not in PeekKey, which is what ends
// a pause. An extended key takes two calls, and the look runs at both.
int WaitKey() {
  if (g_look) g_look();
  while (!g_keys.empty() && g_keys.front() == kTypingPause) g_keys.pop_front();
  if (g_keys.empty()) return KeyCode::kEsc;
  int code = g_keys.front();
  g_keys.pop_front();
  return code;
}

int PeekKey() {
  return g_keys.empty() || g_keys.front() == kTypingPause ? Console::kNoKey : g_keys.front();
}
void BreakCheckChanged(bool on) {
  g_break_check = on;
}
void ToneOn(int hertz) {
  Record("tone " + std::to_string(hertz));
}
void ToneOff() {
  Record("tone off");
}
void PauseFor(int milliseconds) {
  Record("pause " + std::to_string(milliseconds));
  g_clock += milliseconds;
}
long long Now() {
  return g_clock;
}

// Entries go by position, and some share a signature (WaitKey and PeekKey, ToneOn and PauseFor),
// so swapping those would still compile.
constexpr Console::ConsoleEnd kDoubleEnd = {Show,    WaitKey,  PeekKey, BreakCheckChanged,   ToneOn,
                                            ToneOff, PauseFor, Now,     Console::ExitProgram};

void Add(const Console::DecodedKeys& keys) {
  for (int i = 0; i < keys.count; ++i) g_keys.push_back(keys.codes[i]);
}

}  // namespace

void Start(unsigned char start_attribute) {
  g_keys.clear();
  g_events.clear();
  g_refreshes = 0;
  g_clock = 0;
  g_look = nullptr;
  Console::UseEnd(kDoubleEnd, start_attribute);
}

void TypeKeys(std::initializer_list<int> codes) {
  for (int code : codes) g_keys.push_back(code);
}

void TypeExtended(int scan_code) {
  TypeKeys({KeyCode::kExtended, scan_code});
}

void TypeText(std::string_view text) {
  // Without the cast a byte such as 0xFE would be -2 where char is signed, the same value as
  // kTypingPause.
  for (char c : text) g_keys.push_back(static_cast<unsigned char>(c));
}

void TypeBytes(std::string_view bytes) {
  // The decoder lasts for one call, so an escape sequence must not be split over two calls.
  Console::KeyDecoder decoder;
  Console::ResetKeyDecoder(decoder);
  for (char c : bytes) Add(Console::FeedKeyByte(decoder, static_cast<unsigned char>(c)));
  Add(Console::FinishKeyInput(decoder));
}

void PauseTyping() {
  g_keys.push_back(kTypingPause);
}

void TypeScript(std::string_view script) {
  struct Named {
    std::string_view name;
    int scan_code;  // 0: the plain code
    int code;
  };
  static const Named kNames[] = {
      {"L", ScanCode::kLeft, 0},
      {"R", ScanCode::kRight, 0},
      {"CL", ScanCode::kCtrlLeft, 0},
      {"CR", ScanCode::kCtrlRight, 0},
      {"INS", ScanCode::kInsert, 0},
      {"DEL", ScanCode::kDelete, 0},
      {"UP", ScanCode::kUp, 0},
      {"PGUP", ScanCode::kPageUp, 0},
      {"DN", ScanCode::kDown, 0},
      {"PGDN", ScanCode::kPageDown, 0},
      {"HOME", 71, 0},
      {"F1", 59, 0},
      {"BS", 0, KeyCode::kBackspace},
      {"ENTER", 0, KeyCode::kEnter},
      {"ESC", 0, KeyCode::kEsc},
      {"TAB", 0, 9},
      {"DEL127", 0, 127},
      {"HIGH", 0, 200},
      {"NOPC", ScanCode::kNoPcCharacter, 0},
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '|') {
      PauseTyping();
      continue;
    }
    if (script[i] != '{') {
      TypeText(script.substr(i, 1));
      continue;
    }
    std::size_t end = script.find('}', i);
    // For "{CL}" at i = 0, end is 3 and the name is the 2 characters from 1; i then moves to the
    // brace at 3 and the loop steps past it.
    std::string_view name = script.substr(i + 1, end - i - 1);
    const Named* named = nullptr;
    for (const Named& n : kNames) {
      if (n.name == name) named = &n;
    }
    if (named == nullptr) {
      // The failure does not stop the test, and keys queued before the unknown name stay in the
      // queue.
      ADD_FAILURE() << "unknown key name in a script: " << name;
      return;
    }
    if (named->scan_code != 0) {
      TypeExtended(named->scan_code);
    } else {
      TypeKeys({named->code});
    }
    i = end;
  }
}

// Counts codes, not key presses: an extended key that is still unread counts as 2, a pause mark as
// 0.
int KeysLeft() {
  int left = 0;
  for (int code : g_keys) left += code != kTypingPause ? 1 : 0;
  return left;
}

std::string EventLog() {
  return g_events;
}
bool BreakCheckOn() {
  return g_break_check;
}

void LookAtEachKeyWait(std::function<void()> look) {
  g_look = std::move(look);
}

int Refreshes() {
  return g_refreshes;
}
// Unlike PauseFor, this leaves no entry in the event log.
void AdvanceClock(long long milliseconds) {
  g_clock += milliseconds;
}

// Takes the row first, whereas Character takes the column first. Cells past the last column are
// left out, so the text can be shorter than `count`.
std::string RowText(int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count && c <= Console::kColumns; ++c) {
    text += static_cast<char>(Character(c, row));
  }
  return text;
}

std::string TrimmedRow(int row) {
  std::string text = RowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

namespace {

// The console's cell at 1-based `column`, `row`.
const Console::Cell& CellAt(int column, int row) {
  return Console::CurrentScreen().cells[row - 1][column - 1];
}

}  // namespace

unsigned char Character(int column, int row) {
  return CellAt(column, row).character;
}

unsigned char Attribute(int column, int row) {
  return CellAt(column, row).attribute;
}

bool InTerminalColours(int column, int row) {
  return CellAt(column, row).terminal_colours;
}

}  // namespace ConsoleDouble
