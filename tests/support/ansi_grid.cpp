/*
 * Turns fed bytes into screen contents one byte at a time. Feed runs a three-state machine whose
 * state, collected CSI bytes and half-built character live in the object, so a call may end in the
 * middle of either. Ground passes printable characters to Put, which writes at the cursor with the
 * pen's colours; ExecuteCsi moves the cursor, erases or changes the pen. Columns and rows count
 * from 1, but cells_ is one vector, row after row, so a cell's index is (row - 1) * columns_ +
 * (column - 1). While the alternate screen shows, its cells take over cells_ and the normal ones
 * wait in hidden_cells_, so drawing code need not tell them apart.
 */
#include "tests/support/ansi_grid.hpp"

#include <cstdlib>

namespace {

// ANSI colour order to PC order (the mapping is its own inverse).
constexpr int kPcOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The lead byte's high bits give the length and each following byte carries six bits: U+2588 takes
// the three-byte branch and becomes E2 96 88.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

AnsiGrid::AnsiGrid(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

namespace {

// The top left part of `cells` (`columns` x `rows`) in a grid of the new size.
std::vector<GridCell> Resized(const std::vector<GridCell>& cells, int columns, int rows,
                              int new_columns, int new_rows) {
  // Cells that no old cell is copied into stay default blanks, which is what a growing screen
  // shows at its right and bottom.
  std::vector<GridCell> resized(static_cast<std::size_t>(new_columns * new_rows));
  for (int r = 1; r <= new_rows && r <= rows; ++r) {
    for (int c = 1; c <= new_columns && c <= columns; ++c) {
      // The two indexes use different row widths: going from 80 to 100 columns, the first cell of
      // row 2 moves from index 80 to index 100.
      resized[static_cast<std::size_t>((r - 1) * new_columns + (c - 1))] =
          cells[static_cast<std::size_t>((r - 1) * columns + (c - 1))];
    }
  }
  return resized;
}

}  // namespace

void AnsiGrid::Resize(int columns, int rows) {
  // The copies need the old size, so columns_ and rows_ may change only after both are made.
  cells_ = Resized(cells_, columns_, rows_, columns, rows);
  // The hidden screen must follow the size too, since leaving the alternate screen puts it back
  // into cells_ as it is.
  if (alternate_) hidden_cells_ = Resized(hidden_cells_, columns_, rows_, columns, rows);
  if (saved_column_ > columns) saved_column_ = columns;
  if (saved_row_ > rows) saved_row_ = rows;
  columns_ = columns;
  rows_ = rows;
  if (column_ > columns_) column_ = columns_;
  if (row_ > rows_) row_ = rows_;
  pending_wrap_ = false;
}

// The position must lie on the grid, as the index is not checked. The reference points into
// cells_, so feeding or resizing can change or invalidate it.
const GridCell& AnsiGrid::Cell(int column, int row) const {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

std::string AnsiGrid::RowText(int row) const {
  std::string text;
  for (int c = 1; c <= columns_; ++c) AppendUtf8(text, Cell(c, row).glyph);
  return text;
}

// Coloured blanks are trimmed like plain ones, since only glyphs are compared.
std::string AnsiGrid::TrimmedRow(int row) const {
  std::string text = RowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Each row is searched alone, so text that wrapped onto the next row is not found.
bool AnsiGrid::Contains(std::string_view text) const {
  for (int r = 1; r <= rows_; ++r) {
    if (RowText(r).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string AnsiGrid::Dump() const {
  std::string text;
  for (int r = 1; r <= rows_; ++r) text += TrimmedRow(r) + "\n";
  return text;
}

void AnsiGrid::Feed(std::string_view bytes) {
  for (char ch : bytes) {
    unsigned char byte = static_cast<unsigned char>(ch);
    switch (state_) {
      case kGround:
        Ground(byte);
        break;
      case kEscape:
        if (byte == '[') {
          state_ = kCsi;
          sequence_.clear();
        } else {
          // Only ESC [ opens a longer sequence; ESC with another byte is recorded as a pair and
          // that byte is not printed.
          unknown_.push_back(std::string("\x1B") + static_cast<char>(byte));
          state_ = kGround;
        }
        break;
      case kCsi:
        // 0x40 to 0x7E ends a CSI sequence; the bytes from 0x20 to 0x3F before it are parameters
        // and intermediates, kept for ExecuteCsi.
        if (byte >= 0x40 && byte <= 0x7E) {
          state_ = kGround;
          ExecuteCsi(byte);
        } else if (byte >= 0x20 && byte <= 0x3F) {
          sequence_ += static_cast<char>(byte);
        } else {
          // A byte outside both ranges breaks the sequence off. It is recorded with it and not
          // acted on.
          unknown_.push_back("\x1B[" + sequence_ + static_cast<char>(byte));
          state_ = kGround;
        }
        break;
    }
  }
}

void AnsiGrid::Ground(unsigned char byte) {
  if (utf8_left_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
      if (--utf8_left_ == 0) Put(utf8_value_);
      return;
    }
    // The character broke off early: a replacement glyph stands for it, and the current byte is
    // then handled afresh. E2 followed by 41 gives U+FFFD and then A.
    utf8_left_ = 0;
    Put(U'\uFFFD');
  }
  if (byte >= 0x80) {
    if ((byte & 0xE0) == 0xC0) {
      utf8_value_ = byte & 0x1F;
      utf8_left_ = 1;
    } else if ((byte & 0xF0) == 0xE0) {
      utf8_value_ = byte & 0x0F;
      utf8_left_ = 2;
    } else if ((byte & 0xF8) == 0xF0) {
      utf8_value_ = byte & 0x07;
      utf8_left_ = 3;
    } else {
      // A continuation byte with no lead byte before it, or 0xF8 and above, which start no
      // character.
      Put(U'\uFFFD');
    }
    return;
  }
  switch (byte) {
    case 0x1B:
      state_ = kEscape;
      return;
    case 0x07:
      ++bells_;
      return;
    case '\r':
      column_ = 1;
      pending_wrap_ = false;
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      if (column_ > 1) --column_;
      pending_wrap_ = false;
      return;
    case '\t':
      // Tab stops stand at columns 9, 17, 25 and so on: column 8 goes to 9, column 9 to 17. On 80
      // columns, 75 gives 81 and is held at 80.
      column_ = ((column_ - 1) / 8 + 1) * 8 + 1;
      if (column_ > columns_) column_ = columns_;
      return;
    default:
      break;
  }
  if (byte < 0x20 || byte == 0x7F) {
    ++stray_controls_;
    return;
  }
  Put(byte);
}

void AnsiGrid::Put(char32_t glyph) {
  // The wrap put off by a glyph in the last column happens only when another glyph arrives, so
  // filling the bottom right cell does not scroll by itself.
  if (pending_wrap_) {
    pending_wrap_ = false;
    column_ = 1;
    LineFeed();
  }
  GridCell cell = pen_;
  cell.glyph = glyph;
  cells_[static_cast<std::size_t>((row_ - 1) * columns_ + (column_ - 1))] = cell;
  if (column_ < columns_) {
    ++column_;
  } else if (auto_wrap_) {
    pending_wrap_ = true;
  }
}

// Moves down and leaves the column alone; Put sets column 1 itself when it wraps.
void AnsiGrid::LineFeed() {
  pending_wrap_ = false;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // On the bottom row the top row is dropped and a blank one added, so cells_ keeps its size. The
  // new row takes the pen's background.
  cells_.erase(cells_.begin(), cells_.begin() + columns_);
  GridCell blank;
  blank.background = pen_.background;
  cells_.insert(cells_.end(), static_cast<std::size_t>(columns_), blank);
}

// Both ends are included, and nothing happens when from_column is past to_column. The cursor stays
// where it is.
void AnsiGrid::Erase(int row, int from_column, int to_column) {
  GridCell blank;
  blank.foreground = pen_.foreground;
  blank.background = pen_.background;
  for (int c = from_column; c <= to_column; ++c) {
    cells_[static_cast<std::size_t>((row - 1) * columns_ + (c - 1))] = blank;
  }
}

// Counts parameters from 0 and gives the fallback for one that is empty or absent: in "5;;7",
// index 0 is 5, index 2 is 7, and 1 and 3 give the fallback.
int AnsiGrid::Parameter(std::size_t index, int fallback) const {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    start = sequence_.find(';', start);
    if (start == std::string::npos) return fallback;
    ++start;
  }
  std::size_t end = sequence_.find(';', start);
  std::string text = sequence_.substr(start, end == std::string::npos ? end : end - start);
  if (text.empty()) return fallback;
  return std::atoi(text.c_str());
}

void AnsiGrid::EnterAlternateScreen() {
  ++alternate_entries_;
  saved_column_ = column_;
  saved_row_ = row_;
  saved_pen_ = pen_;
  // Entering again while already there must not overwrite the kept normal screen with the
  // alternate one.
  if (!alternate_) hidden_cells_ = cells_;
  cells_.assign(cells_.size(), GridCell());
  alternate_ = true;
  pending_wrap_ = false;
}

void AnsiGrid::LeaveAlternateScreen() {
  if (!alternate_) return;
  ++alternate_exits_;
  // The copy is taken before the normal screen returns. Its own links to earlier copies are cut,
  // or each copy would keep a chain of older ones alive.
  auto left = std::make_shared<AnsiGrid>(*this);
  left->left_alternate_.reset();
  left->cleared_alternate_.reset();
  left_alternate_ = left;
  cells_ = hidden_cells_;
  hidden_cells_.clear();
  column_ = saved_column_;
  row_ = saved_row_;
  pen_ = saved_pen_;
  alternate_ = false;
  pending_wrap_ = false;
}

const AnsiGrid& AnsiGrid::AlternateScreenAsLeft() const {
  // Static, so that the returned reference stays valid after the call.
  static const AnsiGrid kBlank;
  return left_alternate_ != nullptr ? *left_alternate_ : kBlank;
}

const AnsiGrid& AnsiGrid::AlternateScreenAsCleared() const {
  static const AnsiGrid kBlank;
  return cleared_alternate_ != nullptr ? *cleared_alternate_ : kBlank;
}

void AnsiGrid::ExecuteCsi(unsigned char final_byte) {
  std::string whole = "\x1B[" + sequence_ + static_cast<char>(final_byte);
  // Private modes are compared as whole strings, so a combined "?7;25" counts as unknown.
  if (!sequence_.empty() && sequence_[0] == '?') {
    bool on = final_byte == 'h';
    if (sequence_ == "?7" && (final_byte == 'h' || final_byte == 'l')) {
      auto_wrap_ = on;
      pending_wrap_ = false;
    } else if (sequence_ == "?25" && (final_byte == 'h' || final_byte == 'l')) {
      cursor_visible_ = on;
    } else if (sequence_ == "?1049" && (final_byte == 'h' || final_byte == 'l') &&
               alternate_ignored_) {
      // A terminal without an alternate screen.
    } else if (sequence_ == "?1049" && final_byte == 'h') {
      EnterAlternateScreen();
    } else if (sequence_ == "?1049" && final_byte == 'l') {
      LeaveAlternateScreen();
    } else {
      unknown_.push_back(whole);
    }
    return;
  }
  auto clamp = [](int v, int low, int high) { return v < low ? low : v > high ? high : v; };
  switch (final_byte) {
    case 'H':
    case 'f':
      // A missing parameter means 1, and the clamp turns 0 into 1 as well: on 80 columns, 0;200
      // lands at row 1, column 80.
      row_ = clamp(Parameter(0, 1), 1, rows_);
      column_ = clamp(Parameter(1, 1), 1, columns_);
      pending_wrap_ = false;
      return;
    case 'A':
      row_ = clamp(row_ - Parameter(0, 1), 1, rows_);
      return;
    case 'B':
      row_ = clamp(row_ + Parameter(0, 1), 1, rows_);
      return;
    case 'C':
      column_ = clamp(column_ + Parameter(0, 1), 1, columns_);
      return;
    case 'D':
      column_ = clamp(column_ - Parameter(0, 1), 1, columns_);
      pending_wrap_ = false;
      return;
    case 'J': {
      int mode = Parameter(0, 0);
      // The picture has to be copied before the erasing below destroys it.
      if (mode == 2 && alternate_) {
        auto cleared = std::make_shared<AnsiGrid>(*this);
        cleared->left_alternate_.reset();
        cleared->cleared_alternate_.reset();
        cleared_alternate_ = cleared;
      }
      // Mode 2 runs both blocks: this one clears the cursor's row and those below, the next one
      // the rows above.
      if (mode == 0 || mode == 2) {
        Erase(row_, mode == 2 ? 1 : column_, columns_);
        for (int r = row_ + 1; r <= rows_; ++r) Erase(r, 1, columns_);
      }
      if (mode == 1 || mode == 2) {
        for (int r = 1; r < row_; ++r) Erase(r, 1, columns_);
        Erase(row_, 1, mode == 2 ? columns_ : column_);
      }
      return;
    }
    case 'K': {
      int mode = Parameter(0, 0);
      if (mode == 0) Erase(row_, column_, columns_);
      if (mode == 1) Erase(row_, 1, column_);
      if (mode == 2) Erase(row_, 1, columns_);
      return;
    }
    case 'm':
      SelectGraphics();
      return;
    default:
      unknown_.push_back(whole);
      return;
  }
}

void AnsiGrid::SelectGraphics() {
  if (sequence_.empty()) {
    pen_ = GridCell();
    return;
  }
  for (std::size_t i = 0;; ++i) {
    // An absent first parameter means reset; further on, -1 marks the end of the list and stops
    // the loop.
    int p = Parameter(i, i == 0 ? 0 : -1);
    if (p < 0) break;
    if (p == 0) {
      pen_ = GridCell();
    } else if (p == 1) {
      // bold: not used by the programs, left as it is
    } else if (p == 5) {
      pen_.blink = true;
    } else if (p == 25) {
      pen_.blink = false;
    } else if (p >= 30 && p <= 37) {
      // 33 gives entry 3, which is 6; the bright 93 below gives 8 + 6 = 14.
      pen_.foreground = kPcOrder[p - 30];
    } else if (p == 39) {
      pen_.foreground = -1;
    } else if (p >= 40 && p <= 47) {
      pen_.background = kPcOrder[p - 40];
    } else if (p == 49) {
      pen_.background = -1;
    } else if (p >= 90 && p <= 97) {
      pen_.foreground = 8 + kPcOrder[p - 90];
    } else if (p >= 100 && p <= 107) {
      pen_.background = 8 + kPcOrder[p - 100];
    } else {
      // The whole sequence is recorded once for each parameter not understood; the others still
      // take effect.
      unknown_.push_back("\x1B[" + sequence_ + "m");
    }
  }
}
