#include "shared/console/console.hpp"

#include <chrono>
#include <cstdlib>

namespace Console {
namespace {

// The end in force before any is plugged in: shows nothing, reads Esc.
void ShowNothing(const Screen&) {}
int EndOfInput() {
  return KeyCode::kEsc;
}
int NoKeyWaiting() {
  return kNoKey;
}
void IgnoreBreakCheck(bool) {}
void NoTone(int) {}
void Silent() {}
void NoPause(int) {}

constexpr ConsoleEnd kNoEnd = {ShowNothing, EndOfInput, NoKeyWaiting, IgnoreBreakCheck,
                               NoTone,      Silent,     NoPause,      SteadyMilliseconds,
                               ExitProgram};

Screen g_screen;
const ConsoleEnd* g_end = &kNoEnd;
unsigned char g_start_attribute = kStartAttribute;
bool g_break_check = true;
long long g_last_shown = 0;
bool g_screen_ready = false;

// A first use before UseEnd resets the screen here; UseEnd sets the flag itself, so its own reset
// isn't repeated.
Screen& ActiveScreen() {
  if (!g_screen_ready) {
    ResetScreen(g_screen, g_start_attribute);
    g_screen_ready = true;
  }
  return g_screen;
}

// Ctrl-C with break checking on ends the program at once, the way the end
// in force ends it.
int CheckBreak(int code) {
  if (code == KeyCode::kCtrlC && g_break_check) g_end->end_program(kBreakExitCode);
  return code;
}

}  // namespace

long long SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ExitProgram(int exit_code) {
  std::exit(exit_code);
}

void UseEnd(const ConsoleEnd& end, unsigned char start_attribute) {
  g_end = &end;
  g_start_attribute = start_attribute;
  ResetScreen(g_screen, start_attribute);
  g_screen_ready = true;
  g_break_check = true;
  g_end->break_check_changed(true);
  // Counts from now, so the first RefreshIfDue after plugging in waits its full interval.
  g_last_shown = g_end->now_milliseconds();
}

void DropEnd() {
  g_end = &kNoEnd;
}

const Screen& CurrentScreen() {
  return ActiveScreen();
}

void ClearScreen() {
  BlankScreen(ActiveScreen());
}
void ClearToLineEnd() {
  BlankToLineEnd(ActiveScreen());
}
void MoveCursor(int column, int row) {
  PlaceCursor(ActiveScreen(), column, row);
}
int CursorColumn() {
  return ActiveScreen().column;
}
int CursorRow() {
  return ActiveScreen().row;
}

void WriteText(std::string_view text, bool line_end) {
  Screen& screen = ActiveScreen();
  for (char c : text) PutCharacter(screen, static_cast<unsigned char>(c));
  if (line_end) PutLineEnd(screen);
}

void WriteText(char character, bool line_end) {
  WriteText(std::string_view(&character, 1), line_end);
}

void SetForeground(int colour) {
  Screen& screen = ActiveScreen();
  unsigned int value = static_cast<unsigned int>(colour) & 0xFFu;
  // Colour 20 is 0x14: blink plus red, so attribute 0x17 becomes 0x94, its background kept.
  unsigned int blink = value >= 16 ? kBlinkBit : 0u;
  screen.attribute =
      static_cast<unsigned char>((screen.attribute & kBackgroundBits) | blink | (value & 0x0Fu));
  screen.terminal_colours = false;
}

void SetBackground(int colour) {
  Screen& screen = ActiveScreen();
  unsigned int value = static_cast<unsigned int>(colour) & 0x07u;
  // Colour 9 is cut to 1, so attribute 0x07 becomes 0x17; a blink bit already set stays.
  screen.attribute =
      static_cast<unsigned char>((screen.attribute & (kForegroundBits | kBlinkBit)) | (value << 4));
  screen.terminal_colours = false;
}

unsigned char GetAttribute() {
  return ActiveScreen().attribute;
}

void SetAttribute(unsigned char attribute) {
  Screen& screen = ActiveScreen();
  screen.attribute = attribute;
  // Compares with the start attribute last given to UseEnd; SetForeground and SetBackground clear
  // the flag even when they arrive at that same value.
  screen.terminal_colours = attribute == g_start_attribute;
}

int ReadKeyCode() {
  Refresh();
  return CheckBreak(g_end->wait_key());
}

bool KeyWaiting() {
  Refresh();
  return CheckBreak(g_end->peek_key()) != kNoKey;
}

int NextKeyCode() {
  // Unlike KeyWaiting, this doesn't show the screen first.
  return CheckBreak(g_end->peek_key());
}

void SetBreakCheck(bool on) {
  g_break_check = on;
  g_end->break_check_changed(on);
}

void ToneOn(int hertz) {
  g_end->tone_on(hertz);
  Refresh();
}

void ToneOff() {
  g_end->tone_off();
}

void Tone(int hertz, int milliseconds) {
  ToneOn(hertz);
  Pause(milliseconds);
  ToneOff();
}

void Pause(int milliseconds) {
  Refresh();
  // Zero or less still shows the screen but never reaches the end's pause.
  if (milliseconds > 0) g_end->pause(milliseconds);
}

void Refresh() {
  g_end->show(ActiveScreen());
  g_last_shown = g_end->now_milliseconds();
}

void RefreshIfDue(int milliseconds) {
  if (g_end->now_milliseconds() - g_last_shown >= milliseconds) Refresh();
}

}  // namespace Console
