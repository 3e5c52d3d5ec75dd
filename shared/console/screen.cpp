/*
 * Keeps the grid of cells that RenderFrame compares with what the terminal shows. Text goes in at
 * the cursor in the current colours, and the cursor wraps and scrolls the grid. Rows and columns
 * count from 1, array indexes from 0. ResetScreen comes first, since writing relies on a cursor
 * inside the grid.
 */
#include "shared/console/screen.hpp"

namespace Console {
namespace {

void BlankRow(Screen& screen, int row, int from_column) {
  for (int column = from_column; column <= kColumns; ++column) {
    screen.cells[row - 1][column - 1] = Cell{' ', screen.attribute, screen.terminal_colours};
  }
}

void ScrollUp(Screen& screen) {
  for (int row = 1; row < kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      screen.cells[row - 1][column - 1] = screen.cells[row][column - 1];
    }
  }
  BlankRow(screen, kRows, 1);
}

}  // namespace

void ResetScreen(Screen& screen, unsigned char attribute) {
  screen.attribute = attribute;
  screen.terminal_colours = true;
  for (int row = 1; row <= kRows; ++row) BlankRow(screen, row, 1);
  screen.column = 1;
  screen.row = 1;
  // While this is false and no picture is known, RenderFrame draws nothing.
  screen.touched = false;
}

void BlankScreen(Screen& screen) {
  for (int row = 1; row <= kRows; ++row) BlankRow(screen, row, 1);
  screen.column = 1;
  screen.row = 1;
  screen.touched = true;
}

void BlankToLineEnd(Screen& screen) {
  BlankRow(screen, screen.row, screen.column);
  screen.touched = true;
}

void PlaceCursor(Screen& screen, int column, int row) {
  // PutCharacter indexes the cells unchecked, so a position off the grid is ignored here.
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  screen.column = column;
  screen.row = row;
  screen.touched = true;
}

void PutCharacter(Screen& screen, unsigned char character) {
  screen.cells[screen.row - 1][screen.column - 1] =
      Cell{character, screen.attribute, screen.terminal_colours};
  screen.touched = true;
  if (screen.column < kColumns) {
    ++screen.column;
  } else {
    // The wrap comes at once: filling the last cell of the last row already scrolls.
    PutLineEnd(screen);
  }
}

void PutLineEnd(Screen& screen) {
  screen.column = 1;
  if (screen.row < kRows) {
    ++screen.row;
  } else {
    ScrollUp(screen);
  }
  screen.touched = true;
}

}  // namespace Console
