// The renderer's frames, read back through the test terminal emulator.
#include "shared/console/render.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/console/console.hpp"
#include "shared/console/terminal_text.hpp"
#include "tests/support/ansi_grid.hpp"
#include "tests/support/console_double.hpp"

namespace {

// A UTF-8 terminal of `columns` x `rows` that clips (names no program).
Console::TerminalView Utf8View(int columns, int rows) {
  return Console::TerminalView{columns, rows, Console::GlyphSet::kUtf8, std::string_view()};
}

// The code point of the UTF-8 form of byte `byte`'s glyph.
char32_t GlyphCodePoint(unsigned char byte) {
  char out[Console::kMaxGlyphBytes];
  int length = Console::AppendGlyphIn(Console::GlyphSet::kUtf8, byte, out);
  auto at = [&out](int i) { return static_cast<char32_t>(static_cast<unsigned char>(out[i])); };
  if (length == 1) return at(0);
  if (length == 2) return (at(0) & 0x1F) << 6 | (at(1) & 0x3F);
  return (at(0) & 0x0F) << 12 | (at(1) & 0x3F) << 6 | (at(2) & 0x3F);
}

// Renders the console's screen into a grid the way the terminal end does.
class Renderer {
 public:
  explicit Renderer(int columns = 80, int rows = 25) : grid_(columns, rows) {
    Console::ForgetPicture(*picture_);
  }
  // One frame; returns its bytes.
  std::string Frame(bool bell = false) {
    Console::RenderFrame(Console::CurrentScreen(), Utf8View(grid_.Columns(), grid_.Rows()), bell,
                         *picture_, *frame_);
    std::string bytes(frame_->bytes, frame_->length);
    grid_.Feed(bytes);
    return bytes;
  }
  void Resize(int columns, int rows) { grid_.Resize(columns, rows); }
  const AnsiGrid& Grid() const { return grid_; }

 private:
  AnsiGrid grid_;
  std::unique_ptr<Console::Picture> picture_ = std::make_unique<Console::Picture>();
  std::unique_ptr<Console::Frame> frame_ = std::make_unique<Console::Frame>();
};

class FrameRender : public testing::Test {
 protected:
  void SetUp() override { ConsoleDouble::Start(); }
};

TEST_F(FrameRender, ScreenArrivesWithPcColoursGlyphsAndCursor) {
  Console::SetForeground(14);  // yellow on blue
  Console::SetBackground(1);
  Console::ClearScreen();
  Console::MoveCursor(3, 2);
  Console::WriteText(std::string("\x01\xC9\xCD\x7F", 4));
  Console::SetForeground(0);  // black on red: explicit colours, not defaults
  Console::SetBackground(4);
  Console::WriteText("K");
  Console::SetForeground(4 + 16);  // blinking red on black
  Console::SetBackground(0);
  Console::WriteText("B");
  Console::MoveCursor(10, 5);
  Renderer renderer;
  std::string bytes = renderer.Frame();
  const AnsiGrid& grid = renderer.Grid();

  EXPECT_EQ(grid.TrimmedRow(2), "  \u263A\u2554\u2550\u2302KB");
  const GridCell& face = grid.Cell(3, 2);
  EXPECT_EQ(face.foreground, 14);
  EXPECT_EQ(face.background, 1);
  EXPECT_EQ(grid.Cell(80, 25).background, 1);  // the whole cleared screen
  EXPECT_EQ(grid.Cell(7, 2).foreground, 0);
  EXPECT_EQ(grid.Cell(7, 2).background, 4);
  EXPECT_FALSE(grid.Cell(7, 2).blink);
  EXPECT_EQ(grid.Cell(8, 2).foreground, 4);
  EXPECT_TRUE(grid.Cell(8, 2).blink);
  EXPECT_EQ(grid.CursorColumn(), 10);
  EXPECT_EQ(grid.CursorRow(), 5);
  EXPECT_TRUE(grid.CursorVisible());
  EXPECT_TRUE(grid.AutoWrap());  // back on after the frame
  EXPECT_TRUE(grid.UnknownSequences().empty());
  EXPECT_EQ(grid.StrayControls(), 0);
  EXPECT_NE(bytes.find("\x1B[0;93;44m"), std::string::npos);  // bright yellow, blue
  EXPECT_NE(bytes.find("\x1B[0;30;41m"), std::string::npos);  // black sent as 30
  EXPECT_EQ(bytes.find("\x1B[?1049"), std::string::npos);     // no alternate screen
  // Auto-wrap is off before the first cell, so the last cell never scrolls.
  EXPECT_EQ(bytes.rfind("\x1B[?25l\x1B[?7l", 0), 0u);
}

TEST_F(FrameRender, NoControlByteOfACellReachesTheTerminal) {
  for (int b = 0; b < 256; ++b) {
    Console::MoveCursor(b % 80 + 1, b / 80 + 1);
    Console::WriteText(static_cast<char>(b));
  }
  Renderer renderer;
  std::string bytes = renderer.Frame();
  for (unsigned char c : bytes) {
    EXPECT_TRUE(c >= 0x20 || c == 0x1B) << "raw control byte " << int(c);
  }
  EXPECT_EQ(renderer.Grid().StrayControls(), 0);
  EXPECT_TRUE(renderer.Grid().UnknownSequences().empty());
  // Every glyph is printable: no C0 or C1 control code point.
  for (int b = 0; b < 256; ++b) {
    char32_t glyph = GlyphCodePoint(static_cast<unsigned char>(b));
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << b;
    EXPECT_EQ(renderer.Grid().Cell(b % 80 + 1, b / 80 + 1).glyph, glyph) << b;
  }
}

TEST_F(FrameRender, OnlyChangedCellsAreSentAgain) {
  Console::WriteText("hello");
  Renderer renderer;
  renderer.Frame();
  EXPECT_EQ(renderer.Frame(), "");  // nothing changed, nothing sent
  Console::MoveCursor(2, 1);
  EXPECT_EQ(renderer.Frame(), "\x1B[1;2H");  // only the cursor moved
  Console::WriteText("a");
  std::string bytes = renderer.Frame();
  // The terminal's cursor already stands on the cell: no move before it.
  EXPECT_EQ(bytes, "\x1B[?25l\x1B[?7la\x1B[?7h\x1B[1;3H\x1B[?25h");
  EXPECT_EQ(renderer.Grid().TrimmedRow(1), "hallo");
  EXPECT_EQ(renderer.Grid().CursorColumn(), 3);
}

TEST_F(FrameRender, TerminalColoursRenderAsItsDefaults) {
  unsigned char saved = Console::GetAttribute();
  Console::SetForeground(15);
  Console::SetBackground(0);
  Console::WriteText("W");
  Console::SetAttribute(saved);
  Console::WriteText("d");
  Renderer renderer;
  renderer.Frame();
  EXPECT_EQ(renderer.Grid().Cell(1, 1).foreground, 15);
  EXPECT_EQ(renderer.Grid().Cell(1, 1).background, 0);
  EXPECT_EQ(renderer.Grid().Cell(2, 1).foreground, -1);
  EXPECT_EQ(renderer.Grid().Cell(2, 1).background, -1);
}

TEST_F(FrameRender, BellRingsOnceAndUntouchedScreenDrawsNothing) {
  Renderer renderer;
  EXPECT_EQ(renderer.Frame(), "");  // the program has drawn nothing yet
  EXPECT_EQ(renderer.Frame(true), "\x07");
  Console::WriteText("x");
  renderer.Frame(true);
  renderer.Frame();
  EXPECT_EQ(renderer.Grid().Bells(), 2);
}

TEST_F(FrameRender, SmallTerminalShowsTheTopLeftAndResizeRedrawsAll) {
  Console::MoveCursor(1, 3);
  Console::WriteText(std::string(80, 'a'));  // wraps onto row 4
  Console::MoveCursor(70, 24);
  Console::WriteText("far corner");
  Renderer renderer(40, 10);
  renderer.Frame();
  EXPECT_EQ(renderer.Grid().TrimmedRow(3), std::string(40, 'a'));
  EXPECT_EQ(renderer.Grid().TrimmedRow(4), "");
  EXPECT_FALSE(renderer.Grid().Contains("far"));
  EXPECT_EQ(renderer.Grid().CursorColumn(), 40);  // clipped into the terminal
  EXPECT_EQ(renderer.Grid().CursorRow(), 10);
  renderer.Resize(100, 30);
  renderer.Frame();
  EXPECT_EQ(renderer.Grid().TrimmedRow(3), std::string(80, 'a'));
  EXPECT_EQ(renderer.Grid().TrimmedRow(24), std::string(69, ' ') + "far corner");
  EXPECT_EQ(renderer.Grid().CursorColumn(), 80);
  EXPECT_EQ(renderer.Grid().CursorRow(), 24);
}

// Renders into a grid through a view that names the program, as the terminal
// end does while the program runs.
std::string FrameFor(const Console::TerminalView& view, AnsiGrid& grid, Console::Picture& picture) {
  auto frame = std::make_unique<Console::Frame>();
  Console::RenderFrame(Console::CurrentScreen(), view, false, picture, *frame);
  std::string bytes(frame->bytes, frame->length);
  grid.Feed(bytes);
  return bytes;
}

TEST_F(FrameRender, SmallWindowShowsTheWrappedNoticeThenTheScreenAgain) {
  Console::MoveCursor(3, 2);
  Console::WriteText("screen text");
  auto picture = std::make_unique<Console::Picture>();
  Console::ForgetPicture(*picture);
  AnsiGrid grid(60, 20);
  Console::TerminalView view{60, 20, Console::GlyphSet::kUtf8, "SIEVO"};
  FrameFor(view, grid, *picture);
  // Cut at the blanks into lines of at most 60, each centred, the two rows
  // in the middle of the window.
  const std::string first = "SIEVO needs a window of at least 80x24 (this one is 60x20).";
  const std::string second = "Enlarge it, or press Esc to quit.";
  EXPECT_EQ(grid.RowText(10), first + " ");
  EXPECT_EQ(grid.RowText(11), std::string(13, ' ') + second + std::string(14, ' '));
  for (int row = 1; row <= 20; ++row) {
    if (row != 10 && row != 11) {
      EXPECT_EQ(grid.TrimmedRow(row), "") << row;
    }
  }
  EXPECT_EQ(grid.CursorRow(), 11);
  EXPECT_EQ(grid.CursorColumn(), 14 + static_cast<int>(second.size()));
  EXPECT_EQ(FrameFor(view, grid, *picture), "");  // nothing new while it stands

  // A window of 40x10 and one of 20x7: every word whole, nothing cut at the edge.
  struct Case {
    int columns, rows;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {40,
       10,
       {"SIEVO needs a window of at least 80x24", "(this one is 40x10). Enlarge it, or",
        "press Esc to quit."}},
      {20,
       7,
       {"SIEVO needs a window", "of at least 80x24", "(this one is 20x7).", "Enlarge it, or press",
        "Esc to quit."}},
  };
  for (const Case& c : cases) {
    AnsiGrid small(c.columns, c.rows);
    FrameFor({c.columns, c.rows, Console::GlyphSet::kUtf8, "SIEVO"}, small, *picture);
    const int first_row = (c.rows - static_cast<int>(c.lines.size())) / 2 + 1;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const int row = first_row + static_cast<int>(i);
      const int column = (c.columns - static_cast<int>(c.lines[i].size())) / 2 + 1;
      EXPECT_EQ(small.TrimmedRow(row),
                std::string(static_cast<std::size_t>(column - 1), ' ') + c.lines[i])
          << c.columns << "x" << c.rows << " row " << row << "\n"
          << small.Dump();
    }
  }
  AnsiGrid tall(79, 40);
  FrameFor({79, 40, Console::GlyphSet::kUtf8, "SIEVO"}, tall, *picture);
  EXPECT_TRUE(tall.Contains("SIEVO needs a window of at least 80x24 (this one is 79x40). Enlarge"));

  // Large enough again: the whole screen, the notice gone.
  AnsiGrid large(80, 25);
  FrameFor({80, 25, Console::GlyphSet::kUtf8, "SIEVO"}, large, *picture);
  EXPECT_EQ(large.TrimmedRow(2), "  screen text");
  EXPECT_FALSE(large.Contains("needs a window"));
}

TEST_F(FrameRender, TwentyFourRowsShowRowsTwoToTwentyFiveWithTheCursor) {
  Console::MoveCursor(3, 2);
  Console::WriteText("second row");
  Console::MoveCursor(70, 25);
  Console::WriteText("bottom");
  Console::MoveCursor(58, 15);
  auto picture = std::make_unique<Console::Picture>();
  Console::ForgetPicture(*picture);
  AnsiGrid grid(80, 24);
  FrameFor({80, 24, Console::GlyphSet::kUtf8, "SIEVO"}, grid, *picture);
  EXPECT_FALSE(grid.Contains("needs a window"));
  EXPECT_EQ(grid.TrimmedRow(1), "  second row");
  EXPECT_EQ(grid.TrimmedRow(24), std::string(69, ' ') + "bottom");
  EXPECT_EQ(grid.CursorColumn(), 58);
  EXPECT_EQ(grid.CursorRow(), 14);
  // A change goes to its row one higher.
  Console::MoveCursor(1, 20);
  Console::WriteText("message");
  std::string bytes = FrameFor({80, 24, Console::GlyphSet::kUtf8, "SIEVO"}, grid, *picture);
  EXPECT_NE(bytes.find("\x1B[19;1H"), std::string::npos) << bytes;
  EXPECT_EQ(grid.TrimmedRow(19), "message");
  EXPECT_EQ(grid.CursorRow(), 19);
  // The shell's next line keeps its place relative to the text.
  Console::LeavingMove move{};
  Console::RenderLeavingMove(*picture, move);
  EXPECT_EQ(std::string(move.bytes, move.length), "\x1B[24;1H\r\n");
  // And 80x25 is as it always was.
  AnsiGrid full(80, 25);
  FrameFor({80, 25, Console::GlyphSet::kUtf8, "SIEVO"}, full, *picture);
  EXPECT_EQ(full.TrimmedRow(2), "  second row");
  EXPECT_EQ(full.TrimmedRow(20), "message");
  EXPECT_EQ(full.CursorRow(), 20);
}

TEST_F(FrameRender, AsciiTerminalIsSentNoByteAbove0x7E) {
  for (int b = 0; b < 256; ++b) {
    Console::MoveCursor(b % 80 + 1, b / 80 + 1);
    Console::WriteText(static_cast<char>(b));
  }
  auto picture = std::make_unique<Console::Picture>();
  Console::ForgetPicture(*picture);
  AnsiGrid grid(80, 25);
  std::string bytes = FrameFor({80, 25, Console::GlyphSet::kAscii, "SIEVO"}, grid, *picture);
  for (unsigned char c : bytes) EXPECT_TRUE(c == 0x1B || (c >= 0x20 && c <= 0x7E)) << int(c);
  EXPECT_EQ(grid.RowText(2).substr(48, 4), "Cuea");  // bytes 0x80 to 0x83 start at column 49
}

TEST_F(FrameRender, LeavingPutsTheCursorBelowTheLastRowOfText) {
  struct Case {
    int text_row;                   // last row written on (0: none)
    int cursor_column, cursor_row;  // where the program left its cursor
    int terminal_rows;
    std::string expected;
  };
  const Case cases[] = {
      {15, 58, 15, 25, "\x1B[16;1H"},  // in a prompt's field
      {9, 1, 11, 25, "\x1B[11;1H"},    // already below, at column 1: it stays
      {20, 5, 21, 25, "\x1B[21;1H"},
      {25, 10, 25, 25, "\x1B[25;1H\r\n"},  // the last row: a line end scrolls
      {25, 10, 25, 40, "\x1B[26;1H"},      // a taller terminal has room
      {20, 5, 3, 20, "\x1B[20;1H\r\n"},    // the last row of a smaller terminal
      {15, 58, 15, 24, "\x1B[15;1H"},      // 24 rows: screen row 16 is the terminal's 15
      {9, 1, 11, 24, "\x1B[10;1H"},        // ...and the cursor's row 11 its 10
  };
  for (const Case& c : cases) {
    ConsoleDouble::Start();
    if (c.text_row > 0) {
      Console::MoveCursor(1, c.text_row);
      Console::WriteText("text");
    }
    Console::MoveCursor(c.cursor_column, c.cursor_row);
    Console::LeavingMove move{};
    std::unique_ptr<Console::Picture> picture = std::make_unique<Console::Picture>();
    Console::ForgetPicture(*picture);
    auto frame = std::make_unique<Console::Frame>();
    Console::RenderFrame(Console::CurrentScreen(), Utf8View(80, c.terminal_rows), false, *picture,
                         *frame);
    Console::RenderLeavingMove(*picture, move);
    EXPECT_EQ(std::string(move.bytes, move.length), c.expected) << c.text_row;
  }
  auto nothing = std::make_unique<Console::Picture>();
  Console::ForgetPicture(*nothing);
  Console::LeavingMove move{};
  Console::RenderLeavingMove(*nothing, move);
  EXPECT_EQ(move.length, 0u);  // nothing drawn: the terminal is left alone
}

}  // namespace
