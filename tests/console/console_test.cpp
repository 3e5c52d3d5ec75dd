// The console operations on the test double: cells, attributes, cursor,
// edges, keys and refreshes.
#include "shared/console/console.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/console_double.hpp"

namespace {

using ConsoleDouble::Attribute;
using ConsoleDouble::RowText;

class ConsoleOperations : public testing::Test {
 protected:
  // The tests count on Start for a cursor at column 1 of row 1, kStartAttribute as the current
  // attribute, break checking on and a refresh count of 0.
  void SetUp() override { ConsoleDouble::Start(); }
};

// An attribute holds the background in its high hex digit and the foreground in its low one, so 14
// on 1 is 0x1E. The `true` passed with 'c' ends the line, which takes the cursor to column 1 of
// row 4.
TEST_F(ConsoleOperations, TextGoesOutAtTheCursorInTheCurrentColours) {
  Console::SetForeground(14);
  Console::SetBackground(1);
  Console::MoveCursor(5, 3);
  Console::WriteText("ab");
  Console::WriteText('c', true);
  EXPECT_EQ(RowText(3, 5, 4), "abc ");
  EXPECT_EQ(Attribute(5, 3), 0x1E);
  EXPECT_EQ(Attribute(8, 3), Console::kStartAttribute);  // untouched cell
  EXPECT_EQ(Console::CursorColumn(), 1);
  EXPECT_EQ(Console::CursorRow(), 4);
}

// CR and LF fill cells just as letters do: six bytes take the cursor from column 1 to 7 on the
// same row. A line end is asked for with WriteText's second argument instead.
TEST_F(ConsoleOperations, EveryByteIsACellNeverAControlCode) {
  Console::WriteText(std::string("\x01\r\n\x1B\x7F\xFF", 6));
  EXPECT_EQ(RowText(1, 1, 6), std::string("\x01\r\n\x1B\x7F\xFF", 6));
  EXPECT_EQ(Console::CursorColumn(), 7);
  EXPECT_EQ(Console::CursorRow(), 1);
}

TEST_F(ConsoleOperations, WritingInColumnEightyWrapsToTheNextRow) {
  Console::MoveCursor(79, 2);
  Console::WriteText("xyz");
  EXPECT_EQ(RowText(2, 79, 2), "xy");
  EXPECT_EQ(RowText(3, 1, 1), "z");
  EXPECT_EQ(Console::CursorColumn(), 2);
  EXPECT_EQ(Console::CursorRow(), 3);
}

// The line end on row 25 moves the rows up by one: "top" is lost, "second" goes from row 2 to 1
// and "bottom" from 25 to 24, while the cursor stays on row 25.
TEST_F(ConsoleOperations, LineEndOnTheBottomRowScrollsUpOneRow) {
  Console::MoveCursor(1, 1);
  Console::WriteText("top");
  Console::MoveCursor(1, 2);
  Console::WriteText("second");
  Console::MoveCursor(1, 25);
  Console::SetBackground(4);
  Console::WriteText("bottom", true);
  EXPECT_EQ(ConsoleDouble::TrimmedRow(1), "second");
  EXPECT_EQ(ConsoleDouble::TrimmedRow(24), "bottom");
  EXPECT_EQ(ConsoleDouble::TrimmedRow(25), "");
  // The mask keeps the three background bits, so background 4 reads as 0x40 whatever the
  // foreground is.
  EXPECT_EQ(Attribute(1, 25) & 0x70, 0x40);  // the new row takes the current background
  EXPECT_EQ(Console::CursorColumn(), 1);
  EXPECT_EQ(Console::CursorRow(), 25);
  // The last cell of the screen scrolls too.
  Console::MoveCursor(80, 25);
  // One byte in column 80 is enough: the wrap happens at once and is not held back until the next
  // write, so the "!" is already on row 24.
  Console::WriteText("!");
  EXPECT_EQ(RowText(24, 80, 1), "!");
  EXPECT_EQ(Console::CursorRow(), 25);
}

// A move with either coordinate outside columns 1 to 80 or rows 1 to 25 is ignored as a whole, not
// clipped: column 5 with row 26 changes neither the column nor the row.
TEST_F(ConsoleOperations, MovingOffTheScreenLeavesTheCursor) {
  Console::MoveCursor(10, 12);
  for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}, {-1, -1}}) {
    Console::MoveCursor(column, row);
    EXPECT_EQ(Console::CursorColumn(), 10);
    EXPECT_EQ(Console::CursorRow(), 12);
  }
  Console::MoveCursor(80, 25);
  EXPECT_EQ(Console::CursorColumn(), 80);
  EXPECT_EQ(Console::CursorRow(), 25);
}

TEST_F(ConsoleOperations, ClearsTakeTheCurrentBackground) {
  Console::WriteText("keep this part");
  Console::SetForeground(15);
  Console::SetBackground(2);
  Console::MoveCursor(6, 1);
  // The clear includes the cursor's own cell, column 6, where "this" begins, and leaves the cursor
  // there. ClearScreen below differs in that it sends the cursor to column 1 of row 1.
  Console::ClearToLineEnd();
  EXPECT_EQ(ConsoleDouble::TrimmedRow(1), "keep");
  EXPECT_EQ(Attribute(80, 1), 0x2F);
  EXPECT_EQ(Console::CursorColumn(), 6);
  Console::SetBackground(3);
  Console::MoveCursor(9, 9);
  Console::ClearScreen();
  EXPECT_EQ(ConsoleDouble::TrimmedRow(1), "");
  EXPECT_EQ(Attribute(1, 1), 0x3F);
  EXPECT_EQ(Attribute(80, 25), 0x3F);
  EXPECT_EQ(Console::CursorColumn(), 1);
  EXPECT_EQ(Console::CursorRow(), 1);
}

TEST_F(ConsoleOperations, ForegroundsFromSixteenUpBlinkAndBackgroundsUseThreeBits) {
  struct Case {
    int foreground, background;
    unsigned char attribute;
  };
  // Foreground 14 + 16 on 1 gives 0x80 for the blink, 0x10 and 0x0E, together 0x9E. Background 12
  // loses its top bit and becomes 4. Of foreground 0x10E the low byte counts, 0x0E, which is below
  // 16 and so does not blink.
  const Case cases[] = {{7, 0, 0x07},   {15, 7, 0x7F}, {14 + 16, 1, 0x9E}, {16, 0, 0x80},
                        {255, 0, 0x8F}, {3, 12, 0x43}, {0x10E, 0, 0x0E}};
  for (const Case& c : cases) {
    Console::SetForeground(c.foreground);
    Console::SetBackground(c.background);
    EXPECT_EQ(Console::GetAttribute(), c.attribute) << c.foreground << " on " << c.background;
  }
  // A foreground below 16 switches the blink off again.
  Console::SetForeground(30);
  Console::SetForeground(2);
  EXPECT_EQ(Console::GetAttribute() & Console::kBlinkBit, 0);
}

// Colours 7 on 0 set by number are not the terminal's own colours, so setting them does not bring
// those back. A program has to save GetAttribute before it changes colours and hand that value to
// SetAttribute afterwards.
TEST_F(ConsoleOperations, StartAttributeStandsForTheTerminalsOwnColours) {
  unsigned char saved = Console::GetAttribute();
  EXPECT_EQ(saved, Console::kStartAttribute);
  Console::SetForeground(7);  // the same numbers, set as colours
  Console::SetBackground(0);
  Console::WriteText("a");
  Console::SetAttribute(0x1E);
  Console::WriteText("b");
  Console::SetAttribute(saved);
  Console::WriteText("c");
  EXPECT_FALSE(ConsoleDouble::InTerminalColours(1, 1));
  EXPECT_FALSE(ConsoleDouble::InTerminalColours(2, 1));
  EXPECT_TRUE(ConsoleDouble::InTerminalColours(3, 1));
  EXPECT_EQ(Attribute(3, 1), saved);
  EXPECT_EQ(Attribute(2, 1), 0x1E);
}

// The arrow is one key but takes two reads, 0 and then the scan code. Once the script is used up,
// KeyWaiting is false while ReadKeyCode returns Esc on each call, so a loop that reads keys needs
// Esc as a way out.
TEST_F(ConsoleOperations, ExtendedKeysComeAsZeroThenScanCodeAndEndOfScriptIsEsc) {
  ConsoleDouble::TypeBytes("a\x1B[D");
  EXPECT_TRUE(Console::KeyWaiting());
  EXPECT_TRUE(Console::KeyWaiting());  // reads nothing
  EXPECT_EQ(Console::ReadKeyCode(), 'a');
  EXPECT_EQ(Console::ReadKeyCode(), 0);
  EXPECT_EQ(Console::ReadKeyCode(), ScanCode::kLeft);
  EXPECT_FALSE(Console::KeyWaiting());
  EXPECT_EQ(Console::ReadKeyCode(), KeyCode::kEsc);
  EXPECT_EQ(Console::ReadKeyCode(), KeyCode::kEsc);
}

TEST_F(ConsoleOperations, CtrlCReadsAsThreeOnlyWithBreakCheckingOff) {
  Console::SetBreakCheck(false);
  ConsoleDouble::TypeKeys({KeyCode::kCtrlC});
  EXPECT_EQ(Console::ReadKeyCode(), KeyCode::kCtrlC);
}

// There is no fixture here, so each statement starts the double itself; the exit ends just the
// child process that GoogleTest runs it in. KeyWaiting must end the program as well, so that a
// loop which polls without reading can be broken off.
TEST(ConsoleOperationsDeathTest, CtrlCWithBreakCheckingOnEndsWithExitCode255) {
  EXPECT_EXIT(
      {
        ConsoleDouble::Start();
        ConsoleDouble::TypeKeys({KeyCode::kCtrlC});
        Console::ReadKeyCode();
      },
      testing::ExitedWithCode(255), "");
  EXPECT_EXIT(
      {
        ConsoleDouble::Start();
        ConsoleDouble::TypeKeys({KeyCode::kCtrlC});
        Console::KeyWaiting();
      },
      testing::ExitedWithCode(255), "");
}

TEST_F(ConsoleOperations, ScreenIsShownBeforeEveryWaitAndToneButNotPerWrite) {
  Console::WriteText("lots of text");
  Console::ClearScreen();
  // Writing and clearing change the screen in memory alone, so the count is still 0; the five
  // calls below bring it to 4.
  EXPECT_EQ(ConsoleDouble::Refreshes(), 0);
  Console::ReadKeyCode();
  Console::KeyWaiting();
  Console::ToneOn(700);
  Console::Pause(50);
  Console::ToneOff();
  EXPECT_EQ(ConsoleDouble::Refreshes(), 4);
  EXPECT_EQ(ConsoleDouble::EventLog(), "tone 700, pause 50, tone off");
}

// At 99 the interval has not passed, at 100 it has. The refresh then made starts a new interval,
// so the second call at the same clock time adds nothing and the total is 2.
TEST_F(ConsoleOperations, RefreshIfDueWaitsForItsInterval) {
  Console::Refresh();
  ConsoleDouble::AdvanceClock(99);
  Console::RefreshIfDue(100);
  EXPECT_EQ(ConsoleDouble::Refreshes(), 1);
  ConsoleDouble::AdvanceClock(1);
  Console::RefreshIfDue(100);
  Console::RefreshIfDue(100);
  EXPECT_EQ(ConsoleDouble::Refreshes(), 2);
}

}  // namespace
