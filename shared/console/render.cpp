#include "shared/console/render.hpp"

#include "shared/console/cp437.hpp"
#include "shared/decimal_digits.hpp"

namespace Console {
namespace {

using namespace Escape;

constexpr bool IsTheOrderAFrameLeaves(std::string_view restore) {
  const std::size_t wrap = kResetColours.size();
  const std::size_t cursor = wrap + kWrapOn.size();
  return restore.substr(0, wrap) == kResetColours &&
         restore.substr(wrap, kWrapOn.size()) == kWrapOn && restore.substr(cursor) == kShowCursor;
}
static_assert(IsTheOrderAFrameLeaves(kRestoreModes), "the restore is the order every frame leaves");

// PC colour order (blue = 1, red = 4) to ANSI order (red = 1, blue = 4).
constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr unsigned short kTerminalLook = 0x100;

// The largest pieces of a frame, for the capacity check below.
constexpr std::size_t kLongestMove = 8;      // ESC [ 2 5 ; 8 0 H
constexpr std::size_t kLongestColours = 12;  // ESC [ 0 ; 9 7 ; 4 7 ; 5 m
constexpr std::size_t kFrameOverhead = 64;
static_assert(kFrameOverhead + static_cast<std::size_t>(kRows * kColumns) *
                                   (kLongestMove + kLongestColours + kMaxGlyphBytes) <=
                  kFrameCapacity,
              "a frame that redraws every cell must fit");

void Append(Frame& frame, std::string_view text) {
  for (char c : text) {
    if (frame.length < kFrameCapacity) frame.bytes[frame.length++] = c;
  }
}

void AppendNumber(Frame& frame, int value) {
  char digits[kDecimalDigitsMax];
  std::size_t n =
      WriteDecimalDigits(static_cast<unsigned long long>(value < 0 ? 0 : value), digits);
  Append(frame, std::string_view(digits, n));
}

void AppendMove(Frame& frame, int row, int column) {
  Append(frame, kMoveStart);
  AppendNumber(frame, row);
  Append(frame, kParameterSeparator);
  AppendNumber(frame, column);
  Append(frame, kMoveEnd);
}

void AppendLook(Frame& frame, unsigned short look) {
  if (look == kTerminalLook) {
    Append(frame, kResetColours);
    return;
  }
  int foreground = look & kForegroundBits;
  int background = (look & kBackgroundBits) >> 4;
  Append(frame, kColoursStart);
  AppendNumber(frame, (foreground < 8 ? 30 : 90) + kAnsiOrder[foreground & 7]);
  Append(frame, kParameterSeparator);
  AppendNumber(frame, 40 + kAnsiOrder[background]);
  if ((look & kBlinkBit) != 0) Append(frame, kBlinkParameter);
  Append(frame, kColoursEnd);
}

void AppendGlyph(Frame& frame, unsigned char character) {
  char utf8[kMaxGlyphBytes];
  int n = AppendCp437Utf8(character, utf8);
  Append(frame, std::string_view(utf8, static_cast<std::size_t>(n)));
}

unsigned short LookOf(const Cell& cell) {
  return cell.terminal_colours ? kTerminalLook : cell.attribute;
}

int Smaller(int a, int b) {
  return a < b ? a : b;
}

}  // namespace

void ForgetPicture(Picture& shown) {
  shown.valid = false;
}

void RenderFrame(const Screen& screen, int columns, int rows, bool bell, Picture& shown,
                 Frame& frame) {
  frame.length = 0;
  if (bell) Append(frame, kBell);
  if (columns <= 0) columns = kColumns;
  if (rows <= 0) rows = kRows;
  // The terminal keeps what it had until the program draws something.
  if (!screen.touched && !shown.valid) return;

  const int visible_columns = Smaller(columns, kColumns);
  const int visible_rows = Smaller(rows, kRows);
  const int cursor_column = Smaller(screen.column, visible_columns);
  const int cursor_row = Smaller(screen.row, visible_rows);
  const bool full = !shown.valid || shown.columns != columns || shown.rows != rows;

  bool drawing = false;
  int at_row = shown.cursor_row;  // where the terminal's cursor is
  int at_column = shown.cursor_column;
  bool at_known = !full;
  unsigned short look_now = kTerminalLook;  // every frame starts in the defaults

  if (full) {
    Append(frame, kHideCursor);
    Append(frame, kWrapOff);
    Append(frame, kResetColours);  // the blank terminal is in its own colours
    Append(frame, kCursorHome);
    Append(frame, kClearAll);
    drawing = true;
    at_row = 1;
    at_column = 1;
    at_known = true;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        shown.glyph[r][c] = ' ';
        shown.look[r][c] = kTerminalLook;
      }
    }
    shown.valid = true;
    shown.columns = columns;
    shown.rows = rows;
  }

  for (int row = 1; row <= visible_rows; ++row) {
    for (int column = 1; column <= visible_columns; ++column) {
      const Cell& cell = screen.cells[row - 1][column - 1];
      const unsigned short look = LookOf(cell);
      unsigned char& glyph_shown = shown.glyph[row - 1][column - 1];
      unsigned short& look_shown = shown.look[row - 1][column - 1];
      if (glyph_shown == cell.character && look_shown == look) continue;
      if (!drawing) {
        Append(frame, kHideCursor);
        Append(frame, kWrapOff);
        drawing = true;
      }
      if (!at_known || at_row != row || at_column != column) AppendMove(frame, row, column);
      if (look != look_now) {
        AppendLook(frame, look);
        look_now = look;
      }
      AppendGlyph(frame, cell.character);
      glyph_shown = cell.character;
      look_shown = look;
      at_row = row;
      at_column = column + 1;
      at_known = column < columns;  // in the terminal's last column the cursor stays put
    }
  }

  if (drawing) {
    if (look_now != kTerminalLook) Append(frame, kResetColours);
    Append(frame, kWrapOn);
    AppendMove(frame, cursor_row, cursor_column);
    Append(frame, kShowCursor);
  } else if (cursor_row != shown.cursor_row || cursor_column != shown.cursor_column) {
    AppendMove(frame, cursor_row, cursor_column);
  }
  shown.cursor_row = cursor_row;
  shown.cursor_column = cursor_column;
}

}  // namespace Console
