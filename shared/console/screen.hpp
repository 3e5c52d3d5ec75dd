// The console's screen: 80 columns by 25 rows of cells held in memory, the
// cursor and the current attribute.  No I/O: the ends that show the screen
// (the terminal, the test double) read it from here.
//
// A cell holds an 8-bit character and an attribute byte as the PC text
// screen does: foreground colour in the low four bits (0-15), background in
// the next three (0-7), blink in the top bit.  Every byte is a character;
// nothing written is taken as a control code (byte 1 shows as a smiling
// face, byte 13 as a note).
//
// A cell also remembers whether it was written while the console stood in
// the terminal's own colours (see Console::SetAttribute): such cells are
// shown in the terminal's default colours, not in their attribute's colours.
//
// Edges: a character written in column 80 moves the cursor to column 1 of
// the next row; a line end, or such a wrap, on row 25 scrolls the whole
// screen up one row, the new row 25 blank in the current attribute, and the
// cursor stays on row 25.
#ifndef LADLE_SHARED_CONSOLE_SCREEN_HPP
#define LADLE_SHARED_CONSOLE_SCREEN_HPP

namespace Console {

constexpr int kColumns = 80;
constexpr int kRows = 25;

constexpr unsigned char kForegroundBits = 0x0F;
constexpr unsigned char kBackgroundBits = 0x70;
constexpr unsigned char kBlinkBit = 0x80;

struct Cell {
  unsigned char character;
  unsigned char attribute;
  bool terminal_colours;  // shown in the terminal's own colours
};

struct Screen {
  Cell cells[kRows][kColumns];  // cells[row - 1][column - 1]
  int column;                   // cursor, 1 to 80
  int row;                      // cursor, 1 to 25
  unsigned char attribute;      // what the next character is written in
  bool terminal_colours;        // the current attribute means the terminal's own colours
  bool touched;                 // anything written, cleared or moved since ResetScreen
};

// All cells blank (character 32) in `attribute` and the terminal's own
// colours, the cursor at column 1, row 1, nothing touched.
void ResetScreen(Screen& screen, unsigned char attribute);

// Every cell blank in the current attribute; the cursor to column 1, row 1.
void BlankScreen(Screen& screen);
// From the cursor to the end of its row blank in the current attribute; the
// cursor stays.
void BlankToLineEnd(Screen& screen);
// The cursor to `column`, `row`; a place off the screen changes nothing.
void PlaceCursor(Screen& screen, int column, int row);
// `character` into the cell at the cursor, in the current attribute; the
// cursor one column right (wrapping and scrolling as described above).
void PutCharacter(Screen& screen, unsigned char character);
// The cursor to column 1 of the next row, scrolling on row 25.
void PutLineEnd(Screen& screen);

}  // namespace Console

#endif  // LADLE_SHARED_CONSOLE_SCREEN_HPP
