// A small terminal emulator for tests: turns the ANSI byte stream a program
// sends into a grid of cells (glyph, colours, blink) with a cursor, so that a
// test can read back what a user would see.
//
// Understood: printable UTF-8, CR, LF (scrolling at the bottom), BS, TAB, BEL
// (counted), ESC [ r;c H / f, J (0, 1, 2), K (0, 1, 2), A B C D, m (0, 1, 5,
// 25, 30-37, 39, 40-47, 49, 90-97, 100-107), ? 7 h/l (auto-wrap, with the
// usual pending wrap in the last column), ? 25 h/l (cursor shown) and
// ? 1049 h/l (the alternate screen: entering it keeps the cursor and shows a
// blank screen of its own; leaving it shows the normal screen again with
// the cursor kept, and keeps a copy of the alternate screen as it was left,
// and one as it stood before it was last cleared whole).
// Anything else is recorded in UnknownSequences(); other control bytes in
// StrayControls().  Colours come back as PC palette numbers (0 black,
// 1 blue, 4 red, 14 yellow...), -1 for the terminal's default.
#ifndef LADLE_TESTS_SUPPORT_ANSI_GRID_HPP
#define LADLE_TESTS_SUPPORT_ANSI_GRID_HPP

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct GridCell {
  char32_t glyph = U' ';
  int foreground = -1;  // PC colour 0-15, -1: the terminal's default
  int background = -1;  // PC colour 0-7 (8-15 for bright), -1: default
  bool blink = false;
};

class AnsiGrid {
 public:
  explicit AnsiGrid(int columns = 80, int rows = 25);

  // Feeds the next bytes; sequences and UTF-8 characters may be split
  // across calls.
  void Feed(std::string_view bytes);
  // The terminal changes size: the top left part stays, the cursor is kept inside.
  void Resize(int columns, int rows);
  // From now on the terminal has no alternate screen (GNU screen with
  // "altscreen off", the Linux console): ESC [ ? 1049 h and l do nothing.
  void IgnoreAlternateScreen() { alternate_ignored_ = true; }

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Columns and rows from 1.
  const GridCell& Cell(int column, int row) const;
  // The row's glyphs as UTF-8, all columns.
  std::string RowText(int row) const;
  // The same without trailing blanks.
  std::string TrimmedRow(int row) const;
  // True when `text` stands on one of the rows.
  bool Contains(std::string_view text) const;
  // All rows, trimmed, one per line (for failure messages).
  std::string Dump() const;

  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  bool CursorVisible() const { return cursor_visible_; }
  bool AutoWrap() const { return auto_wrap_; }
  int Bells() const { return bells_; }
  int StrayControls() const { return stray_controls_; }
  const std::vector<std::string>& UnknownSequences() const { return unknown_; }

  // The alternate screen: shown now, how often it was entered and left, and
  // the screen as it stood (cells and cursor) when it was last left (a blank
  // grid before that).
  bool OnAlternateScreen() const { return alternate_; }
  int AlternateScreenEntries() const { return alternate_entries_; }
  int AlternateScreenExits() const { return alternate_exits_; }
  const AnsiGrid& AlternateScreenAsLeft() const;
  // The alternate screen as it stood (cells and cursor) right before it was
  // last cleared whole (ESC [ 2 J), a blank grid before that: the last
  // picture of a program that clears it before it leaves.
  const AnsiGrid& AlternateScreenAsCleared() const;

 private:
  void Ground(unsigned char byte);
  void Put(char32_t glyph);
  void LineFeed();
  void Erase(int row, int from_column, int to_column);
  void ExecuteCsi(unsigned char final_byte);
  void SelectGraphics();
  void EnterAlternateScreen();
  void LeaveAlternateScreen();
  int Parameter(std::size_t index, int fallback) const;

  int columns_;
  int rows_;
  std::vector<GridCell> cells_;
  int column_ = 1;
  int row_ = 1;
  bool pending_wrap_ = false;
  bool auto_wrap_ = true;
  bool cursor_visible_ = true;
  GridCell pen_;  // colours of what is written next
  int bells_ = 0;
  int stray_controls_ = 0;
  std::vector<std::string> unknown_;

  bool alternate_ = false;
  bool alternate_ignored_ = false;
  int alternate_entries_ = 0;
  int alternate_exits_ = 0;
  std::vector<GridCell> hidden_cells_;  // the normal screen while the alternate one shows
  int saved_column_ = 1;                // the cursor kept on entering the alternate screen
  int saved_row_ = 1;
  GridCell saved_pen_;
  std::shared_ptr<const AnsiGrid> left_alternate_;
  std::shared_ptr<const AnsiGrid> cleared_alternate_;

  enum { kGround, kEscape, kCsi } state_ = kGround;
  std::string sequence_;     // the CSI bytes after ESC [
  char32_t utf8_value_ = 0;  // a UTF-8 character in the making
  int utf8_left_ = 0;
};

#endif  // LADLE_TESTS_SUPPORT_ANSI_GRID_HPP
