#include "shared/console/render.hpp"

#include "shared/console/terminal_text.hpp"
#include "shared/format/decimal_digits.hpp"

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

// A frame or a leaving move: bytes and their length, cut at the capacity.
template <typename Out>
void Append(Out& out, std::string_view text) {
  for (char c : text) {
    if (out.length < sizeof out.bytes) out.bytes[out.length++] = c;
  }
}

template <typename Out>
void AppendNumber(Out& frame, int value) {
  char digits[kDecimalDigitsMax];
  std::size_t n =
      WriteDecimalDigits(static_cast<unsigned long long>(value < 0 ? 0 : value), digits);
  Append(frame, std::string_view(digits, n));
}

template <typename Out>
void AppendMove(Out& frame, int row, int column) {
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

void AppendGlyph(Frame& frame, GlyphSet glyphs, unsigned char character) {
  char glyph[kMaxGlyphBytes];
  int n = AppendGlyphIn(glyphs, character, glyph);
  Append(frame, std::string_view(glyph, static_cast<std::size_t>(n)));
}

unsigned short LookOf(const Cell& cell) {
  return cell.terminal_colours ? kTerminalLook : cell.attribute;
}

int Smaller(int a, int b) {
  return a < b ? a : b;
}

bool ShowsBlank(unsigned char glyph) {
  return glyph == ' ' || glyph == 0 || glyph == 0xFF;
}

void BlankPicture(Picture& shown, int columns, int rows) {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      shown.glyph[r][c] = ' ';
      shown.look[r][c] = kTerminalLook;
    }
  }
  shown.valid = true;
  shown.columns = columns;
  shown.rows = rows;
  shown.rows_left_out = 0;
}

void StartFullFrame(Frame& frame) {
  Append(frame, kHideCursor);
  Append(frame, kWrapOff);
  Append(frame, kResetColours);  // the blank terminal is in its own colours
  Append(frame, kCursorHome);
  Append(frame, kClearAll);
}

// The smallest terminal that shows the screen: 80x24 shows rows 2 to 25.
constexpr int kLeastRows = kRows - 1;

// How many rows at the top of the screen a terminal of `rows` leaves out:
// one of 24 rows leaves out row 1, which the programs keep blank.
int RowsLeftOut(int rows) {
  return rows == kLeastRows ? 1 : 0;
}

// The notice's text cut into lines of at most `width` characters at its
// blanks (a word longer than a line is cut where the line ends).
struct NoticeLines {
  int count;
  std::size_t start[kRows];
  std::size_t length[kRows];
};

void WrapNotice(const char* text, std::size_t length, std::size_t width, int max_lines,
                NoticeLines& lines) {
  lines.count = 0;
  std::size_t at = 0;
  while (at < length && lines.count < max_lines) {
    while (at < length && text[at] == ' ') ++at;
    if (at >= length) break;
    std::size_t end = at + width < length ? at + width : length;
    if (end < length && text[end] != ' ') {
      std::size_t blank = end;
      while (blank > at && text[blank] != ' ') --blank;
      if (blank > at) end = blank;
    }
    std::size_t trimmed = end;
    while (trimmed > at && text[trimmed - 1] == ' ') --trimmed;
    lines.start[lines.count] = at;
    lines.length[lines.count] = trimmed - at;
    ++lines.count;
    at = end;
  }
}

// The notice alone on a cleared terminal, wrapped to its width and centred;
// the picture holds it too, so that leaving knows where the text ends.
void RenderNotice(const TerminalView& view, int columns, int rows, Picture& shown, Frame& frame) {
  if (shown.valid && shown.notice && shown.columns == columns && shown.rows == rows) return;
  char text[2 * kColumns];
  std::size_t length = SmallWindowNotice(view.program_name, columns, rows, text, sizeof text);
  NoticeLines lines;
  const int width = Smaller(columns, kColumns);
  WrapNotice(text, length, static_cast<std::size_t>(width), Smaller(rows, kRows), lines);
  StartFullFrame(frame);
  BlankPicture(shown, columns, rows);
  shown.notice = true;
  shown.rows_left_out = 0;
  const int first_row = (rows - lines.count) / 2 + 1;
  int cursor_row = first_row;
  int cursor_column = 1;
  for (int line = 0; line < lines.count; ++line) {
    const int row = first_row + line;
    const int line_length = static_cast<int>(lines.length[line]);
    const int column = (columns - line_length) / 2 + 1;
    AppendMove(frame, row, column);
    for (int i = 0; i < line_length; ++i) {
      std::size_t at = lines.start[line] + static_cast<std::size_t>(i);
      unsigned char c = static_cast<unsigned char>(text[at]);
      AppendGlyph(frame, view.glyphs, c);
      // On a terminal wider or taller than the screen the notice may stand
      // outside the 80x25 cells: its row still counts as one that shows text.
      shown.glyph[Smaller(row, kRows) - 1][Smaller(column - 1 + i, kColumns - 1)] = c;
    }
    cursor_row = row;
    cursor_column = Smaller(column + line_length, columns);
  }
  Append(frame, kWrapOn);
  AppendMove(frame, cursor_row, cursor_column);
  Append(frame, kShowCursor);
  shown.cursor_row = cursor_row;
  shown.cursor_column = cursor_column;
}

void AppendText(char* out, std::size_t capacity, std::size_t& length, std::string_view text) {
  for (char c : text) {
    if (length < capacity) out[length++] = c;
  }
}

void AppendDecimal(char* out, std::size_t capacity, std::size_t& length, int value) {
  char digits[kDecimalDigitsMax];
  std::size_t n =
      WriteDecimalDigits(static_cast<unsigned long long>(value < 0 ? 0 : value), digits);
  AppendText(out, capacity, length, std::string_view(digits, n));
}

}  // namespace

void ForgetPicture(Picture& shown) {
  shown.valid = false;
  shown.notice = false;
}

std::size_t SmallWindowNotice(std::string_view program_name, int columns, int rows, char* out,
                              std::size_t capacity) {
  std::size_t length = 0;
  AppendText(out, capacity, length, program_name);
  AppendText(out, capacity, length, " needs a window of at least ");
  AppendDecimal(out, capacity, length, kColumns);
  AppendText(out, capacity, length, "x");
  AppendDecimal(out, capacity, length, kLeastRows);
  AppendText(out, capacity, length, " (this one is ");
  AppendDecimal(out, capacity, length, columns);
  AppendText(out, capacity, length, "x");
  AppendDecimal(out, capacity, length, rows);
  AppendText(out, capacity, length, "). Enlarge it, or press Esc to quit.");
  return length;
}

void RenderFrame(const Screen& screen, const TerminalView& view, bool bell, Picture& shown,
                 Frame& frame) {
  frame.length = 0;
  if (bell) Append(frame, kBell);
  const int columns = view.columns > 0 ? view.columns : kColumns;
  const int rows = view.rows > 0 ? view.rows : kRows;
  // The terminal keeps what it had until the program draws something.
  if (!screen.touched && !shown.valid) return;
  if (!view.program_name.empty() && (columns < kColumns || rows < kLeastRows)) {
    RenderNotice(view, columns, rows, shown, frame);
    return;
  }

  // Screen rows left_out + 1 to last_row show on terminal rows 1 on.
  const int left_out = RowsLeftOut(rows);
  const int visible_columns = Smaller(columns, kColumns);
  const int last_row = Smaller(rows + left_out, kRows);
  const int cursor_column = Smaller(screen.column, visible_columns);
  const int cursor_row =
      Smaller(screen.row, last_row) - left_out < 1 ? 1 : Smaller(screen.row, last_row) - left_out;
  const bool full = !shown.valid || shown.notice || shown.columns != columns || shown.rows != rows;

  bool drawing = false;
  int at_row = shown.cursor_row;  // where the terminal's cursor is
  int at_column = shown.cursor_column;
  bool at_known = !full;
  unsigned short look_now = kTerminalLook;  // every frame starts in the defaults

  if (full) {
    StartFullFrame(frame);
    drawing = true;
    at_row = 1;
    at_column = 1;
    at_known = true;
    BlankPicture(shown, columns, rows);
    shown.notice = false;
    shown.rows_left_out = left_out;
  }

  for (int row = left_out + 1; row <= last_row; ++row) {
    const int terminal_row = row - left_out;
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
      if (!at_known || at_row != terminal_row || at_column != column) {
        AppendMove(frame, terminal_row, column);
      }
      if (look != look_now) {
        AppendLook(frame, look);
        look_now = look;
      }
      AppendGlyph(frame, view.glyphs, cell.character);
      glyph_shown = cell.character;
      look_shown = look;
      at_row = terminal_row;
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

void RenderLeavingMove(const Picture& shown, LeavingMove& move) {
  move.length = 0;
  if (!shown.valid) return;
  // In terminal rows: screen row r shows on row r - rows_left_out.
  const int left_out = shown.rows_left_out;
  int last_text_row = 0;
  for (int r = left_out + 1; r <= Smaller(shown.rows + left_out, kRows); ++r) {
    for (int c = 1; c <= Smaller(shown.columns, kColumns); ++c) {
      if (!ShowsBlank(shown.glyph[r - 1][c - 1])) last_text_row = r - left_out;
    }
  }
  int row = last_text_row + 1;
  if (shown.cursor_column == 1 && shown.cursor_row > row) row = shown.cursor_row;
  if (row <= shown.rows) {
    AppendMove(move, row, 1);
  } else {
    AppendMove(move, shown.rows, 1);
    Append(move, kLineEnd);
  }
}

}  // namespace Console
