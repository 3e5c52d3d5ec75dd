// The frame renderer: what brings a terminal from the picture it shows to
// the console's screen, as bytes, free of I/O.  The terminal end
// (terminal.hpp) sends the frames; tests read them back.
//
// Every byte a frame holds comes from this vocabulary:
//
//   kBell           BEL           the tone: rings the terminal bell
//   kHideCursor     ESC [ ? 25 l  cursor hidden while a frame draws
//   kShowCursor     ESC [ ? 25 h  cursor shown again at the end of a frame
//   kWrapOff        ESC [ ? 7 l   auto-wrap off while a frame draws, so the
//                                 cell in the last row and column never scrolls
//   kWrapOn         ESC [ ? 7 h   auto-wrap back on at the end of a frame
//   kResetColours   ESC [ 0 m     the terminal's own colours, no blink
//   kCursorHome     ESC [ H       cursor to the top left
//   kClearAll       ESC [ 2 J     the whole terminal blank (first frame, resize)
//   move            ESC [ r ; c H cursor to row r, column c (decimal)
//   colours         ESC [ 0 ; f ; b m      or   ESC [ 0 ; f ; b ; 5 m
//                                 f: 30-37 or bright 90-97, b: 40-47, 5 blink;
//                                 black is 30/40 like every other colour
//   glyphs          each cell's code page 437 glyph, in UTF-8 or as its
//                   ASCII stand-in (terminal_text.hpp)
//   line end        CR LF, only after the last row, to leave the screen
//
// Every frame leaves the terminal as it found it (colours reset, auto-wrap
// on, cursor shown, at the console's cursor), so the terminal is in order
// between frames, whatever ends the program.  kRestoreModes is that order
// in one piece, for an end that cannot wait for a frame.
#ifndef LADLE_SHARED_CONSOLE_RENDER_HPP
#define LADLE_SHARED_CONSOLE_RENDER_HPP

#include <cstddef>
#include <string_view>

#include "shared/console/screen.hpp"
#include "shared/console/terminal_text.hpp"

namespace Console {

namespace Escape {

constexpr std::string_view kBell = "\x07";
constexpr std::string_view kHideCursor = "\x1B[?25l";
constexpr std::string_view kShowCursor = "\x1B[?25h";
constexpr std::string_view kWrapOff = "\x1B[?7l";
constexpr std::string_view kWrapOn = "\x1B[?7h";
constexpr std::string_view kResetColours = "\x1B[0m";
constexpr std::string_view kCursorHome = "\x1B[H";
constexpr std::string_view kClearAll = "\x1B[2J";
// The pieces of a move and of a colour change around their numbers.
constexpr std::string_view kMoveStart = "\x1B[";
constexpr std::string_view kMoveEnd = "H";
constexpr std::string_view kColoursStart = "\x1B[0;";
constexpr std::string_view kBlinkParameter = ";5";
constexpr std::string_view kColoursEnd = "m";
constexpr std::string_view kParameterSeparator = ";";
// Colours reset, auto-wrap on, cursor shown.
constexpr std::string_view kRestoreModes = "\x1B[0m\x1B[?7h\x1B[?25h";
// After the terminal's last row: the shell's next line scrolls up into view.
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace Escape

// What the terminal shows, as far as the renderer knows.
struct Picture {
  bool valid;   // false: unknown, the next frame clears the terminal and draws all
  bool notice;  // the terminal shows the small-window notice, not the screen
  int columns, rows;
  int rows_left_out;  // screen rows above the terminal's first row (1 on 24 rows)
  int cursor_column, cursor_row;
  unsigned char glyph[kRows][kColumns];
  unsigned short look[kRows][kColumns];  // attribute, or 0x100 for defaults
};

// Enough for the largest frame (every cell moved to and recoloured).
constexpr std::size_t kFrameCapacity = 64 * 1024;

struct Frame {
  std::size_t length;
  char bytes[kFrameCapacity];
};

// The terminal's content is unknown (at start, or after someone else wrote).
void ForgetPicture(Picture& shown);

// The terminal a frame is for.
struct TerminalView {
  int columns, rows;  // 0 for unknown: 80x25
  GlyphSet glyphs;
  // Not empty: a terminal smaller than 80x24 shows the small-window notice
  // naming this program instead of the screen.  Empty: it shows the top
  // left part of the screen.
  std::string_view program_name;
};

// Fills `frame` with what brings the terminal of `view` from `shown` to
// `screen`, ringing the bell first when `bell`, and updates `shown`.  An
// empty frame means nothing to send.
//
// A terminal of 24 rows shows screen rows 2 to 25 on its rows 1 to 24 (row
// 1, which the programs keep blank, is left out; the cursor goes with the
// text).  A terminal smaller than 80x24 shows the small-window notice (or
// the top left part of the screen, the cursor clipped into it; with 24 rows
// rows 2 on); a change of size redraws everything.  Only cells that changed are sent; nothing at
// all before the screen is first touched.
void RenderFrame(const Screen& screen, const TerminalView& view, bool bell, Picture& shown,
                 Frame& frame);

// The small-window notice: "NAME needs a window of at least 80x24 (this one
// is 60x20). Enlarge it, or press Esc to quit." into `out`, cut at
// `capacity`; gives its length.  The frame wraps it at its blanks to the
// window's width and centres it.
std::size_t SmallWindowNotice(std::string_view program_name, int columns, int rows, char* out,
                              std::size_t capacity);

// The bytes that leave the terminal of `shown` for the shell: the cursor to
// column 1 of the row below the last row that shows text (or where the
// cursor stands, when that is column 1 of a row further down), so that what
// the shell writes next stands below the screen.  Below the terminal's last
// row a line end scrolls.  Empty when nothing was drawn.
struct LeavingMove {
  std::size_t length;
  char bytes[16];
};
void RenderLeavingMove(const Picture& shown, LeavingMove& move);

}  // namespace Console

#endif  // LADLE_SHARED_CONSOLE_RENDER_HPP
