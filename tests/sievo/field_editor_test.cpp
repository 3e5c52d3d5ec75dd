/*
 * Drives the field editor with scripted keys on a console double and compares what it leaves
 * behind: the returned text, the key that ended the edit, the screen cells, the cursor and the
 * sounds. EditField is given a width but no position, so the cursor must be placed at the field's
 * start before each call. The fixture puts marks beside the field and selects other colours, so
 * that a write outside the field or a missing colour choice shows.
 */
#include "sievo/field_editor.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "shared/console/console.hpp"
#include "sievo/colours.hpp"
#include "tests/support/console_double.hpp"
#include "tests/support/test_files.hpp"

namespace {

// The field covers columns 58 to 77. Column 78, where the cursor rests after a full text, is
// already the cell of the right-hand mark.
constexpr int kColumn = 58;  // the file-name fields of the converter
constexpr int kRow = 15;
constexpr int kWidth = 20;

// Loads the default colours (no settings file in an empty folder).
void LoadDefaultColours() {
  WorkFolder empty("field_editor");
  LoadColours();
}

struct Outcome {
  std::string text;
  char exit_key;
};

// The table test also calls SetUp itself, so it has to be repeatable and bring the console to the
// same start each time.
class EditFieldTest : public testing::Test {
 protected:
  void SetUp() override {
    LoadDefaultColours();
    ConsoleDouble::Start();
    // Marks just outside the field show that it stays within its cells.
    Console::MoveCursor(kColumn - 1, kRow);
    Console::WriteText('#');
    Console::MoveCursor(kColumn + kWidth, kRow);
    Console::WriteText('#');
    // Foreground 15 on background 4 is attribute 0x4F, unlike the 0x0E the field must get, so
    // cells drawn without selecting role two would be noticed.
    Console::SetForeground(15);
    Console::SetBackground(4);
  }

  Outcome Edit(const std::string& start, const std::string& script) {
    FieldText text(start);
    // No case expects '?', so an exit key that was never set fails the comparison.
    char exit_key = '?';
    // The keys must be queued before EditField, which reads until a key ends the edit. A script
    // that runs out reads as Esc, so the call still returns.
    ConsoleDouble::TypeScript(script);
    Console::MoveCursor(kColumn, kRow);
    EditField(kWidth, text, exit_key);
    return {std::string(text.View()), exit_key};
  }
};

// Twenty characters, exactly kWidth, for the cases where no more text fits.
constexpr const char* kFull = "abcdefghijklmnopqrst";

// One row of the key table. Enter and Esc come back as 13 and 27; Up, PgUp, Down and PgDn come
// back as the letters 'H', 'I', 'P' and 'Q', which are their PC scan codes.
struct Case {
  const char* what;
  const char* start;
  const char* keys;
  const char* text;  // returned
  char exit_key;
  const char* field;  // the 20 cells afterwards, trailing blanks left out
  // A screen column, not an offset in the text: two characters typed from the start leave it at 58
  // + 2 = 60.
  int cursor_column;
  const char* events;
};

// Trailing blanks are dropped from the text but do not move the cursor: three blanks typed into an
// empty field return "" with the cursor at 61.
TEST_F(EditFieldTest, FollowsItsKeyTable) {
  const Case cases[] = {
      {"Enter at once keeps the default", "WORKFILE.TXT", "{ENTER}", "WORKFILE.TXT", 13,
       "WORKFILE.TXT", 58, ""},
      {"typing overwrites", "WORKFILE.TXT", "ab{ENTER}", "abRKFILE.TXT", 13, "abRKFILE.TXT", 60,
       ""},
      {"typing fills the field, the 21st character only sounds", "", "abcdefghijklmnopqrstX{ENTER}",
       kFull, 13, kFull, 78, "tone 800, pause 50, tone off"},
      {"Right stops at the last cell", kFull, "{CR}{L}{R}{R}{ENTER}", kFull, 13, kFull, 77, ""},
      {"Ctrl-Right goes past a full text", kFull, "{CR}{ENTER}", kFull, 13, kFull, 78, ""},
      {"Right stops one past the end of the text", "ab", "{R}{R}{R}{R}c{ENTER}", "abc", 13, "abc",
       61, ""},
      {"Left and Backspace stop at the start", "WORKFILE.TXT", "{R}{L}{BS}{L}X{ENTER}",
       "XORKFILE.TXT", 13, "XORKFILE.TXT", 59, ""},
      {"Backspace deletes nothing", "WORKFILE.TXT", "{R}{R}{R}{BS}{ENTER}", "WORKFILE.TXT", 13,
       "WORKFILE.TXT", 60, ""},
      {"Ctrl-Left goes to the start", "WORKFILE.TXT", "{CR}{CL}Z{ENTER}", "ZORKFILE.TXT", 13,
       "ZORKFILE.TXT", 59, ""},
      {"Del past the end does nothing", "ab", "{CR}{DEL}{ENTER}", "ab", 13, "ab", 60, ""},
      {"Del in the last cell of a full field does nothing", kFull, "{CR}{DEL}{ENTER}", kFull, 13,
       kFull, 78, ""},
      {"Del on the last character", "abc", "{CR}{L}{DEL}{ENTER}", "ab", 13, "ab", 60, ""},
      {"Del before the last character closes the gap", "abcd", "{R}{DEL}{ENTER}", "acd", 13, "acd",
       59, ""},
      {"Ins opens a blank and keeps the place", "abc", "{R}{INS}{ENTER}", "a bc", 13, "a bc", 59,
       ""},
      {"Ins then typing fills the blank", "abc", "{R}{INS}X{ENTER}", "aXbc", 13, "aXbc", 60, ""},
      {"Ins with a full text does nothing", kFull, "{INS}{ENTER}", kFull, 13, kFull, 58, ""},
      {"Ins at the end adds a blank that the end drops", "ab", "{CR}{INS}{ENTER}", "ab", 13, "ab",
       60, ""},
      {"Ins at the end typed over", "ab", "{CR}{INS}c{ENTER}", "abc", 13, "abc", 61, ""},
      {"tilde and keys outside the table are ignored", "ab", "~{TAB}{DEL127}{HOME}{F1}{ENTER}",
       "ab", 13, "ab", 58, ""},
      {"a PC character beyond ASCII is typed as itself", "ab", "{HIGH}{ENTER}",
       "\xC8"
       "b",
       13,
       "\xC8"
       "b",
       59, ""},
      {"a character the PC set lacks only sounds", "ab", "{NOPC}{ENTER}", "ab", 13, "ab", 58,
       "tone 800, pause 50, tone off"},
      {"blanks only come back empty", "", "   {ENTER}", "", 13, "", 61, ""},
      {"a single blank comes back empty", "", " {ENTER}", "", 13, "", 59, ""},
      {"leading and inner blanks stay", "", "  a b  {ENTER}", "  a b", 13, "  a b", 65, ""},
      {"Esc keeps the edit without trailing blanks", "ab", "{CR}x {ESC}", "abx", 27, "abx", 62, ""},
      {"Up ends the edit", "ab", "{R}{UP}", "ab", 'H', "ab", 59, ""},
      {"PgUp ends the edit", "ab", "{PGUP}", "ab", 'I', "ab", 58, ""},
      {"Down ends the edit", "ab", "{DN}", "ab", 'P', "ab", 58, ""},
      {"PgDn ends the edit", "ab", "{PGDN}", "ab", 'Q', "ab", 58, ""},
      {"the end of the keys reads as Esc", "ab", "c", "cb", 27, "cb", 59, ""},
  };
  for (const Case& c : cases) {
    // Starts each case afresh, so that cells, cursor and sounds of the case before cannot reach
    // this one.
    SetUp();
    Outcome outcome = Edit(c.start, c.keys);
    // This is read from the screen, apart from the returned text, so a right result drawn wrongly
    // still fails.
    std::string field = ConsoleDouble::RowText(kRow, kColumn, kWidth);
    while (!field.empty() && field.back() == ' ') field.pop_back();
    EXPECT_EQ(outcome.text, c.text) << c.what;
    EXPECT_EQ(outcome.exit_key, c.exit_key) << c.what;
    EXPECT_EQ(field, c.field) << c.what;
    EXPECT_EQ(Console::CursorColumn(), c.cursor_column) << c.what;
    EXPECT_EQ(Console::CursorRow(), kRow) << c.what;
    EXPECT_EQ(ConsoleDouble::EventLog(), c.events) << c.what;
    EXPECT_EQ(ConsoleDouble::RowText(kRow, kColumn - 1, 1), "#") << c.what;
    EXPECT_EQ(ConsoleDouble::RowText(kRow, kColumn + kWidth, 1), "#") << c.what;
    // Shows that the edit ran to the end of its script and that no earlier key ended it.
    EXPECT_EQ(ConsoleDouble::KeysLeft(), 0) << c.what;
  }
}

TEST_F(EditFieldTest, DrawsTheWholeFieldInRoleTwoAndLeavesRoleTwoSelected) {
  Edit("WORKFILE.TXT", "{ENTER}");
  // Covers all 20 cells, so the eight blanks after the twelve characters must have the field's
  // colour too.
  for (int column = kColumn; column < kColumn + kWidth; ++column) {
    EXPECT_EQ(ConsoleDouble::Attribute(column, kRow), 0x0E) << column;  // yellow on black
  }
  // The mark was written before SetUp changed the colours, so it must still have the start
  // attribute.
  EXPECT_EQ(ConsoleDouble::Attribute(kColumn - 1, kRow), Console::kStartAttribute);
  EXPECT_EQ(Console::GetAttribute(), 0x0E);
}

TEST_F(EditFieldTest, CursorStartsOnTheFirstCharacter) {
  // The screen is shown before the first key wait: by then the field is
  // drawn and the cursor back at its start.
  FieldText text("WORKFILE.TXT");
  char exit_key = 0;
  Console::MoveCursor(kColumn, kRow);
  EditField(kWidth, text, exit_key);  // no keys: the first read gives Esc
  EXPECT_EQ(exit_key, 27);
  EXPECT_EQ(Console::CursorColumn(), kColumn);
  // The field is padded to its full width: twelve characters and eight blanks.
  EXPECT_EQ(ConsoleDouble::RowText(kRow, kColumn, kWidth), "WORKFILE.TXT        ");
}

}  // namespace
