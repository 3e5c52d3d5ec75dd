#include "tests/support/console_double.hpp"

#include <deque>

#include "shared/console/key_decoder.hpp"

namespace ConsoleDouble {
namespace {

// A point in the key script where the user stops typing (PauseTyping).
constexpr int kTypingPause = -2;

std::deque<int> g_keys;
std::string g_events;
int g_refreshes = 0;
long long g_clock = 0;

void Record(const std::string& event) {
  if (!g_events.empty()) g_events += ", ";
  g_events += event;
}

void Show(const Console::Screen&) {
  ++g_refreshes;
}

int WaitKey() {
  while (!g_keys.empty() && g_keys.front() == kTypingPause) g_keys.pop_front();
  if (g_keys.empty()) return KeyCode::kEsc;
  int code = g_keys.front();
  g_keys.pop_front();
  return code;
}

int PeekKey() {
  return g_keys.empty() || g_keys.front() == kTypingPause ? Console::kNoKey : g_keys.front();
}
void BreakCheckChanged(bool) {}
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

constexpr Console::ConsoleEnd kDoubleEnd = {Show,   WaitKey, PeekKey,  BreakCheckChanged,
                                            ToneOn, ToneOff, PauseFor, Now};

void Add(const Console::DecodedKeys& keys) {
  for (int i = 0; i < keys.count; ++i) g_keys.push_back(keys.codes[i]);
}

}  // namespace

void Start(unsigned char start_attribute) {
  g_keys.clear();
  g_events.clear();
  g_refreshes = 0;
  g_clock = 0;
  Console::UseEnd(kDoubleEnd, start_attribute);
}

void TypeKeys(std::initializer_list<int> codes) {
  for (int code : codes) g_keys.push_back(code);
}

void TypeExtended(int scan_code) {
  TypeKeys({KeyCode::kExtended, scan_code});
}

void TypeText(std::string_view text) {
  for (char c : text) g_keys.push_back(static_cast<unsigned char>(c));
}

void TypeBytes(std::string_view bytes) {
  Console::KeyDecoder decoder;
  Console::ResetKeyDecoder(decoder);
  for (char c : bytes) Add(Console::FeedKeyByte(decoder, static_cast<unsigned char>(c)));
  Add(Console::FinishKeyInput(decoder));
}

void PauseTyping() {
  g_keys.push_back(kTypingPause);
}

int KeysLeft() {
  int left = 0;
  for (int code : g_keys) left += code != kTypingPause ? 1 : 0;
  return left;
}

std::string EventLog() {
  return g_events;
}
int Refreshes() {
  return g_refreshes;
}
void AdvanceClock(long long milliseconds) {
  g_clock += milliseconds;
}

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

unsigned char Character(int column, int row) {
  return Console::CellAt(Console::CurrentScreen(), column, row).character;
}

unsigned char Attribute(int column, int row) {
  return Console::CellAt(Console::CurrentScreen(), column, row).attribute;
}

bool InTerminalColours(int column, int row) {
  return Console::CellAt(Console::CurrentScreen(), column, row).terminal_colours;
}

}  // namespace ConsoleDouble
