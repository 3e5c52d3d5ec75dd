// The interactive converter's screens and prompt loops on the console double.
#include "sievo/sievo_screens.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "shared/console/console.hpp"
#include "sievo/colours.hpp"
#include "sievo/file_name_prompts.hpp"
#include "tests/support/console_double.hpp"
#include "tests/support/test_files.hpp"

namespace {

// The default colour roles as attributes.
constexpr unsigned char kRole1 = 0x0F;  // white on black
// The high four bits of an attribute are the background and the low four the text colour: 0x70 is
// black (0) on light grey (7).
constexpr unsigned char kRole2 = 0x0E;  // yellow on black
constexpr unsigned char kRole3 = 0x70;  // black on light grey

// The screen starts with an empty row, so kBanner[i] stands on row i + 2. The texts are shorter
// than a row; comparisons fill them up with Padded.
const std::string kBanner[] = {
    "   *   SIEVO - Micro Cookbook(tm) to Ladlewright(tm) Conversion Utility   *    ",
    "   *   (c) 1994, 2026 Quillfen Systems.  MIT licence.                     *    ",
    "   *                                                                      * ",
    "   *   Micro Cookbook is a trademark of its owner.                        *    ",
    "   *   Ladlewright is a trademark of its owner.                           *    ",
};

// The text must not be longer than a row: the subtraction is unsigned, so a longer one would wrap
// to a huge count of blanks instead of giving none.
std::string Padded(const std::string& text) {
  return text + std::string(Console::kColumns - text.size(), ' ');
}

// A row of the screen: `column` - 1 blanks, then `text`, blanks to the end.
std::string RowFrom(int column, const std::string& text) {
  return Padded(std::string(static_cast<std::size_t>(column - 1), ' ') + text);
}

// Every test runs in a fresh empty folder (no "colors.lwf": default colours)
// on a fresh console double.
class SievoScreens : public testing::Test {
 protected:
  // The folder_ member is built before SetUp runs, so LoadColours already looks in the empty
  // folder. Tests that loop over cases call ConsoleDouble::Start again themselves, but the colours
  // loaded here stay in use.
  void SetUp() override {
    ConsoleDouble::Start();
    LoadColours();
  }

  // The file-name screen as the prompts find it.
  static void ShowFileNameScreen() {
    // Lets a test call AskExportFileName or AskImportFileName directly, without the instruction
    // screen and its key wait. Afterwards row 1 is empty and rows 2 to 6 hold the banner.
    SelectColourRole(ColourRole::kScreen);
    Console::ClearScreen();
    Console::WriteText("", true);
    for (const std::string& line : kBanner) Console::WriteText(line, true);
    SelectColourRole(ColourRole::kText);
  }

  // googletest builds a new fixture object for each test, so files do not pass from one test to
  // the next. The cases looped over inside one test do share the folder, and a file written for
  // one case is still there for those after it.
  WorkFolder folder_{"sievo_screens"};
};

// The instruction screen: the banner and the text in role 2, the cursor
// after "...press any key to continue...".
void ExpectTheInstructionScreen() {
  const std::string rows[] = {
      "",
      kBanner[0],
      kBanner[1],
      kBanner[2],
      kBanner[3],
      kBanner[4],
      "",
      "",
      " This utility will convert Micro Cookbook(tm) EXPORT files into Ladlewright(tm)",
      " IMPORT files.  This allows recipes to be moved from a Micro Cookbook(tm) v3.0",
      " database into a Ladlewright(tm) v6.1+ database without retyping them.",
      " SIEVO is free software under the MIT licence: use it, change it, pass it on.",
      "",
      "INSTRUCTIONS:",
      " First, use Micro Cookbook(tm) to export the desired recipes into a disk file.",
      " Next, use SIEVO to read the exported file, and create a file of recipes that ",
      " can be imported into Ladlewright(tm).  Finally, run Ladlewright(tm) and use ",
      " the Import option to load the converted recipes into your database.",
      "",
      " Note that recipe formats in Micro Cookbook(tm) and Ladlewright(tm) differ",
      " significantly.  SIEVO tries to translate recipe information in the way it ",
      " thinks best.  You should always review each converted recipe to ensure that",
      " it has been translated to your satisfaction.",
      "",
      "                      ...press any key to continue...",
  };
  for (int row = 1; row <= Console::kRows; ++row) {
    EXPECT_EQ(ConsoleDouble::RowText(row), Padded(rows[row - 1])) << "row " << row;
    for (int column = 1; column <= Console::kColumns; ++column) {
      // ASSERT leaves this helper at the first wrong cell, so a wrong colour gives one failure and
      // not one for each cell of the screen. The calling test still goes on.
      ASSERT_EQ(ConsoleDouble::Attribute(column, row), kRole2) << column << "," << row;
      ASSERT_FALSE(ConsoleDouble::InTerminalColours(column, row)) << column << "," << row;
    }
  }
  // The last text is 22 blanks and 31 characters, which end in column 53. The cursor waits right
  // behind it, so no line end may follow the text on the bottom row.
  EXPECT_EQ(Console::CursorColumn(), 54);
  EXPECT_EQ(Console::CursorRow(), 25);
}

// The instruction screen as the run shows it at its first key wait.
TEST_F(SievoScreens, InstructionScreenStandsUnderTheBannerInRoleTwo) {
  int waits = 0;
  // The screen has to be checked from inside the run, since the file-name screen has replaced it
  // by the time RunSievoOnConsole returns.
  ConsoleDouble::LookAtEachKeyWait([&waits] {
    if (++waits == 1) ExpectTheInstructionScreen();
  });
  EXPECT_EQ(RunSievoOnConsole(), 1);  // the script runs out: Esc at the prompt
  // Guards against a test that passes without looking: if the callback were not called, nothing
  // above would fail. The two waits are the one on the instruction screen and the one at the
  // export prompt.
  EXPECT_GE(waits, 2);
}

// Looked at when the export prompt first waits for a key: what the wait for
// any key left of the script.
TEST_F(SievoScreens, AnyKeyGoesOnAndAnExtendedKeyTakesItsScanCodeAlong) {
  struct Case {
    const char* what;
    const char* keys;  // "x" is the key after the wait
  } cases[] = {
      {"a plain key", "|qx"},
      {"Up: its scan code is not typed into the field as an H", "|{UP}x"},
      {"keys typed ahead are dropped", "ab{UP}|{DN}x"},
  };
  for (const Case& c : cases) {
    // Each case needs its own console, or keys, events and screen rows of the case before it would
    // mix into the result.
    ConsoleDouble::Start();
    ConsoleDouble::TypeScript(c.keys);
    // -1 means that the prompt has not been seen yet. Only the first wait with the prompt on row
    // 15 is recorded, because at later waits the field has already taken the "x" and the count
    // would be 0.
    int left_at_prompt = -1;
    ConsoleDouble::LookAtEachKeyWait([&left_at_prompt] {
      if (left_at_prompt < 0 && ConsoleDouble::RowText(15).find("Export File") != std::string::npos)
        left_at_prompt = ConsoleDouble::KeysLeft();
    });
    EXPECT_EQ(RunSievoOnConsole(), 1) << c.what;
    EXPECT_EQ(left_at_prompt, 1) << c.what;  // only the "x"
  }
}

// A run quit at the export prompt: break checking stayed off, and rows 10
// on are cleared in the colours the terminal had at start, the banner above
// them left as it was.
TEST_F(SievoScreens, ClearLowerScreenGivesRowsTenOnBackTheStartColours) {
  // Differs from the three role attributes, so a row given back the start colours cannot be
  // mistaken for one still in a colour of the program.
  constexpr unsigned char kStart = 0x1E;  // whatever the terminal had
  ConsoleDouble::Start(kStart);
  ConsoleDouble::TypeScript("|x|{ESC}");
  EXPECT_EQ(RunSievoOnConsole(), 1);
  EXPECT_FALSE(ConsoleDouble::BreakCheckOn());
  // Rows 1 to 5 must keep role 2, and of these rows 2 to 5 are compared with the banner text. Rows
  // 6 to 9 are not checked, and rows 10 to 25 must be blank in the start colours.
  for (int row = 1; row <= Console::kRows; ++row) {
    bool lower = row >= 10;
    if (row >= 2 && row <= 5) {
      EXPECT_EQ(ConsoleDouble::RowText(row), Padded(kBanner[row - 2]));
    }
    if (lower) {
      EXPECT_EQ(ConsoleDouble::TrimmedRow(row), "") << row;
    }
    if (!lower && row > 5) continue;  // the prompts' rows above 10 are theirs
    for (int column : {1, 3, 80}) {
      EXPECT_EQ(ConsoleDouble::Attribute(column, row), lower ? kStart : kRole2) << row;
      EXPECT_EQ(ConsoleDouble::InTerminalColours(column, row), lower) << row;
    }
  }
  EXPECT_EQ(Console::GetAttribute(), kStart);
  EXPECT_EQ(Console::CursorColumn(), 1);
  EXPECT_EQ(Console::CursorRow(), 11);
}

// ---------------------------------------------------------------------------
// The export file prompt

const std::string kExportPromptRow = "      Name of Micro Cookbook(tm) Export File to Convert: ";
const std::string kHintRow = "      (Press RETURN when done, or ESC to Quit)";
constexpr const char* kBeep = "tone 700, pause 50, tone off";
// The message for a refused name is followed by a further pause of 100. The import prompt gives
// the same events when the name is that of the export file, while the overwrite question has the
// beep alone.
constexpr const char* kNotFoundEvents = "tone 700, pause 50, tone off, pause 100";

// The prompt offers the name passed in, so Enter alone accepts it. The file must exist, because a
// name that does not open is refused and asked for again.
TEST_F(SievoScreens, EnterOnAnExportFileThatOpensTakesIt) {
  WriteFile("WORKFILE.TXT", "REM,\"x\"\r\n");
  ShowFileNameScreen();
  ConsoleDouble::TypeScript("{ENTER}");
  FileName name("WORKFILE.TXT");
  EXPECT_EQ(AskExportFileName(name), PromptOutcome::NameTaken);
  EXPECT_EQ(name, "WORKFILE.TXT");
  EXPECT_EQ(ConsoleDouble::RowText(15), Padded(kExportPromptRow + "WORKFILE.TXT"));
  EXPECT_EQ(ConsoleDouble::RowText(16), Padded(kHintRow));
  EXPECT_EQ(ConsoleDouble::TrimmedRow(17), "");
  EXPECT_EQ(ConsoleDouble::TrimmedRow(20), "");
  // Column 7 is the first letter of the prompt text and column 57 the blank just before the field.
  EXPECT_EQ(ConsoleDouble::Attribute(7, 15), kRole1);
  EXPECT_EQ(ConsoleDouble::Attribute(57, 15), kRole1);
  // The prompt text takes 57 columns, so the field of 20 runs from 58 to 77. Its colour must cover
  // the whole width, although the name fills only 12 of these columns.
  for (int column = 58; column <= 77; ++column) {
    EXPECT_EQ(ConsoleDouble::Attribute(column, 15), kRole2) << column;
  }
  EXPECT_EQ(ConsoleDouble::Attribute(1, 16), kRole1);
  EXPECT_EQ(ConsoleDouble::Attribute(80, 17), kRole1);  // row 17 cleared in role 1
  EXPECT_EQ(Console::GetAttribute(), kRole1);
  EXPECT_EQ(ConsoleDouble::EventLog(), "");
}

// Typing replaces the characters under the cursor, and each return to the field starts at its
// first column. With "X{UP}Y" the name becomes "XORKFILE.TXT", Up starts the field again, and Y
// replaces the X to give "YORKFILE.TXT". The twelve {DEL} remove the twelve characters of
// "WORKFILE.TXT".
TEST_F(SievoScreens, ExportPromptEditsOnWithoutATestForAnEmptyFieldAndTheEndKeys) {
  // No WORKFILE.TXT: a test would sound the tone.
  struct Case {
    const char* what;
    const char* keys;
    const char* name;  // when Esc ends it
  } cases[] = {
      {"Enter on an emptied field",
       "{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}"
       "{ENTER}AB{ESC}",
       "AB"},
      {"Enter on blanks only",
       "{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}"
       "   {ENTER}{UP}AB{ESC}",
       "AB"},
      {"Up keeps the edited name", "X{UP}Y{ESC}", "YORKFILE.TXT"},
      {"Down keeps the edited name", "X{DN}Y{ESC}", "YORKFILE.TXT"},
      {"PgUp keeps the edited name", "X{PGUP}Y{ESC}", "YORKFILE.TXT"},
      {"PgDn keeps the edited name", "X{PGDN}Y{ESC}", "YORKFILE.TXT"},
  };
  for (const Case& c : cases) {
    ConsoleDouble::Start();
    ShowFileNameScreen();
    ConsoleDouble::TypeScript(c.keys);
    FileName name("WORKFILE.TXT");
    EXPECT_EQ(AskExportFileName(name), PromptOutcome::Quit) << c.what;
    EXPECT_EQ(name, c.name) << c.what;
    EXPECT_EQ(ConsoleDouble::EventLog(), "") << c.what;
    // Compares all 20 columns of the field, so characters left over from a longer earlier name
    // would show.
    EXPECT_EQ(ConsoleDouble::RowText(15, 58, 20), Padded(c.name).substr(0, 20)) << c.what;
    // A prompt that ended before the closing Esc would leave keys in the script.
    EXPECT_EQ(ConsoleDouble::KeysLeft(), 0) << c.what;
  }
}

// The expected columns are half of what the message leaves free of 80 columns, rounded down: "File
// WORKFILE.TXT not found -- Try again!" has 41 characters, 39 remain, and the message starts in
// column 19. The blanks after "MISSING.MC" overwrite the last two letters of the offered name.
TEST_F(SievoScreens, NotFoundMessageStandsCentredOnRowTwentyAndThePromptComesAgain) {
  // An empty file is enough: the prompt asks whether the file opens, not what it holds.
  WriteFile("FOUND.TXT", "");
  struct Case {
    const char* keys;
    const char* name;
    int column;
  } cases[] = {
      {"", "WORKFILE.TXT", 19},                              // 41 characters
      {"MISSING.MC  ", "MISSING.MC", 20},                    // 10: 39 characters
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", 15},  // 20: 49 characters
  };
  for (const Case& c : cases) {
    ConsoleDouble::Start();
    ShowFileNameScreen();
    // "FOUND.TXT" and its 11 blanks fill the 20 columns of the field, so nothing is left of the
    // refused name, not even of the one with 20 characters.
    ConsoleDouble::TypeScript(std::string(c.keys) + "{ENTER}FOUND.TXT" + std::string(11, ' ') +
                              "{ENTER}");
    FileName name("WORKFILE.TXT");
    EXPECT_EQ(AskExportFileName(name), PromptOutcome::NameTaken) << c.name;
    EXPECT_EQ(name, "FOUND.TXT");
    // The message stays until the screen goes on.
    std::string message = std::string("File ") + c.name + " not found -- Try again!";
    EXPECT_EQ(ConsoleDouble::RowText(20), RowFrom(c.column, message)) << c.name;
    EXPECT_EQ(ConsoleDouble::Attribute(c.column, 20), kRole1);
    EXPECT_EQ(ConsoleDouble::Attribute(1, 20), kRole1);  // row 20 cleared in role 1
    EXPECT_EQ(ConsoleDouble::EventLog(), kNotFoundEvents) << c.name;
  }
  EXPECT_EQ(MessageColumn(39), 20);
  EXPECT_EQ(MessageColumn(49), 15);
}

// ---------------------------------------------------------------------------
// The import file prompt

const std::string kImportPromptRow = "      Name of Ladlewright(tm) Import File to be Created: ";

TEST_F(SievoScreens, ImportPromptTakesANewFileWithoutAQuestion) {
  ShowFileNameScreen();
  ConsoleDouble::TypeScript("{ENTER}");
  FileName name("IMPORT.TXT");
  // Starts as true, so the false expected below must have been stored by the prompt.
  bool append = true;
  EXPECT_EQ(AskImportFileName(FileName("WORKFILE.TXT"), name, append), PromptOutcome::NameTaken);
  EXPECT_EQ(name, "IMPORT.TXT");
  EXPECT_FALSE(append);
  EXPECT_EQ(ConsoleDouble::RowText(17), Padded(kImportPromptRow + "IMPORT.TXT"));
  EXPECT_EQ(ConsoleDouble::RowText(18), Padded(kHintRow));
  // This prompt text has 57 characters as well, so both name fields stand in the same columns.
  for (int column = 58; column <= 77; ++column) {
    EXPECT_EQ(ConsoleDouble::Attribute(column, 17), kRole2) << column;
  }
  EXPECT_EQ(ConsoleDouble::Attribute(78, 17), kRole1);  // cleared from the field on
  EXPECT_EQ(ConsoleDouble::TrimmedRow(20), "");
  EXPECT_EQ(ConsoleDouble::EventLog(), "");
  // The prompt settles the name and leaves creating the file to the conversion.
  EXPECT_FALSE(Exists("IMPORT.TXT"));
}

TEST_F(SievoScreens, OverwriteQuestionStandsCentredWithItsKeyLettersInRoleThree) {
  struct Case {
    const char* keys;
    const char* name;
    int column;
  } cases[] = {
      {"", "IMPORT.TXT", 10},                               // 10: 60 characters
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", 5},  // 20: 70 characters
  };
  for (const Case& c : cases) {
    ConsoleDouble::Start();
    // The file must exist before the name is entered, or the prompt would take the name without a
    // question.
    WriteFile(c.name, "old\r\n");
    ShowFileNameScreen();
    ConsoleDouble::TypeScript(std::string(c.keys) + "{ENTER}|o");
    FileName name("IMPORT.TXT");
    bool append = true;
    EXPECT_EQ(AskImportFileName(FileName("WORKFILE.TXT"), name, append), PromptOutcome::NameTaken);
    EXPECT_FALSE(append);
    std::string question =
        std::string("File ") + c.name + " already exists -- O)verwrite, A)ppend, ESC: ";
    EXPECT_EQ(ConsoleDouble::RowText(20), RowFrom(c.column, question)) << c.name;
    // "File " has 5 characters and " already exists -- " has 19. For "IMPORT.TXT", starting in
    // column 10, the O stands in column 10 + 5 + 10 + 19 = 44.
    const int o_column = c.column + 5 + static_cast<int>(name.Length()) + 19;
    std::string roles;
    // Turns the colours of the question into a text of one digit per column, so the highlighted
    // letters can be compared as a pattern. Whatever is not role 3 counts as '1'.
    for (int column = c.column; column < c.column + static_cast<int>(question.size()); ++column) {
      roles += ConsoleDouble::Attribute(column, 20) == kRole3 ? '3' : '1';
    }
    // From the O on: O, the 11 characters ")verwrite, ", A, the 8 characters ")ppend, ", the three
    // letters ESC, then ": ".
    EXPECT_EQ(roles.substr(static_cast<std::size_t>(o_column - c.column)),
              "3" + std::string(11, '1') + "3" + std::string(8, '1') + "333" + "11")
        << c.name;
    // The pattern above starts at the O; this rules out highlighted characters before it, in the
    // file name for instance.
    EXPECT_EQ(roles.find('3'), static_cast<std::size_t>(o_column - c.column));
    // The cursor waited after the question.
    EXPECT_EQ(Console::CursorColumn(), c.column + static_cast<int>(question.size()));
    EXPECT_EQ(Console::CursorRow(), 20);
    EXPECT_EQ(ConsoleDouble::EventLog(), kBeep) << c.name;
    // Even the answer "o" leaves the old content in place: the prompt reports the choice and does
    // not write.
    EXPECT_EQ(ReadFile(c.name), "old\r\n");
  }
}

// In "{ENTER}|xa" the "a" is typed together with the refused "x" and dropped before the question
// waits again. The used-up script then reads as Esc, first at the question and then in the field,
// which gives Quit.
TEST_F(SievoScreens, OverwriteQuestionTakesOAOrEscAndAsksAgainForAnyOtherKey) {
  WriteFile("IMPORT.TXT", "old\r\n");
  struct Case {
    const char* what;
    const char* keys;
    PromptOutcome outcome;
    bool append;
    // The beep belongs to putting up the question, not to each wait for an answer: a wrong key
    // adds no second tone, but Esc followed by Enter in the field does.
    const char* events;
  } cases[] = {
      {"o overwrites", "{ENTER}|o", PromptOutcome::NameTaken, false, kBeep},
      {"O overwrites", "{ENTER}|O", PromptOutcome::NameTaken, false, kBeep},
      {"a appends", "{ENTER}|a", PromptOutcome::NameTaken, true, kBeep},
      {"A appends", "{ENTER}|A", PromptOutcome::NameTaken, true, kBeep},
      {"another letter asks again", "{ENTER}|x|a", PromptOutcome::NameTaken, true, kBeep},
      {"Enter asks again", "{ENTER}|{ENTER}|o", PromptOutcome::NameTaken, false, kBeep},
      {"an extended key asks again, scan code and all", "{ENTER}|{UP}|a", PromptOutcome::NameTaken,
       true, kBeep},
      {"keys typed ahead of the answer are dropped", "{ENTER}|xa", PromptOutcome::Quit, false,
       kBeep},
      {"Esc goes back to the field", "{ENTER}|{ESC}{ESC}", PromptOutcome::Quit, false, kBeep},
      {"Esc, then Enter asks again", "{ENTER}|{ESC}{ENTER}|a", PromptOutcome::NameTaken, true,
       "tone 700, pause 50, tone off, tone 700, pause 50, tone off"},
  };
  for (const Case& c : cases) {
    ConsoleDouble::Start();
    ShowFileNameScreen();
    ConsoleDouble::TypeScript(c.keys);
    FileName name("IMPORT.TXT");
    // Starts as the opposite of the expected value, so the prompt has to store append in each
    // case, also when it ends with Quit.
    bool append = !c.append;
    EXPECT_EQ(AskImportFileName(FileName("WORKFILE.TXT"), name, append), c.outcome) << c.what;
    EXPECT_EQ(append, c.append) << c.what;
    EXPECT_EQ(name, "IMPORT.TXT") << c.what;
    EXPECT_EQ(ConsoleDouble::EventLog(), c.events) << c.what;
    EXPECT_EQ(ConsoleDouble::KeysLeft(), 0) << c.what;
    // The question still stands, also after Esc took the user back to the field.
    EXPECT_EQ(ConsoleDouble::TrimmedRow(20),
              "         File IMPORT.TXT already exists -- O)verwrite, A)ppend, ESC:")
        << c.what;
    EXPECT_EQ(ReadFile("IMPORT.TXT"), "old\r\n") << c.what;
  }
}

TEST_F(SievoScreens, AnImportNameThatIsTheExportFileIsRefusedAndAskedAgain) {
  WriteFile("WORKFILE.TXT", "REC,\"Soup\"\r\n");
  // A hard link is a second name for the same file, so comparing the typed names would miss it,
  // just as it would miss "./WORKFILE.TXT". Overwriting through such a name would destroy the
  // export being read.
  ASSERT_EQ(::link("WORKFILE.TXT", "LINK.TXT"), 0);
  for (const char* typed : {"WORKFILE.TXT", "./WORKFILE.TXT", "LINK.TXT  "}) {
    ConsoleDouble::Start();
    ShowFileNameScreen();
    // The refused name, then a new one over it.
    ConsoleDouble::TypeScript(std::string(typed) + "{ENTER}NEW.TXT" + std::string(13, ' ') +
                              "{ENTER}");
    FileName name("IMPORT.TXT");
    bool append = true;
    EXPECT_EQ(AskImportFileName(FileName("WORKFILE.TXT"), name, append), PromptOutcome::NameTaken)
        << typed;
    EXPECT_EQ(name, "NEW.TXT");
    EXPECT_FALSE(append);
    std::string refused = typed;
    // Drops the two blanks that overwrite the rest of "IMPORT.TXT" after "LINK.TXT". Without a
    // blank, find gives npos and the whole name stays.
    refused = refused.substr(0, refused.find(' '));
    std::string message = "File " + refused + " is the export file -- Try again!";
    // The text around the name has 38 characters: 5 in "File " and 33 in " is the export file --
    // Try again!".
    int column = MessageColumn(static_cast<int>(refused.size()) + 38);
    EXPECT_EQ(ConsoleDouble::RowText(20), RowFrom(column, message)) << typed;
    EXPECT_EQ(ConsoleDouble::Attribute(column, 20), kRole1);
    EXPECT_EQ(ConsoleDouble::EventLog(), kNotFoundEvents) << typed;
    EXPECT_EQ(ReadFile("WORKFILE.TXT"), "REC,\"Soup\"\r\n");
    EXPECT_FALSE(Exists("NEW.TXT"));
  }
  EXPECT_EQ(MessageColumn(50), 15);  // "WORKFILE.TXT"
}

// ---------------------------------------------------------------------------
// The whole run

const std::string kSample = std::string(SAMPLES_DIR) + "/recipes.mcb";
const std::string kExpected = std::string(FIXTURE_DIR) + "/mcb/recipes.txt";

// The "x" leaves the instruction screen, and the two Enter keys accept the offered names
// WORKFILE.TXT and IMPORT.TXT. The folder holds no IMPORT.TXT yet, so the overwrite question does
// not come up.
TEST_F(SievoScreens, WholeRunConvertsAndEndsWithTheCompletionLines) {
  WriteFile("WORKFILE.TXT", ReadFile(kSample));
  ConsoleDouble::TypeScript("|x|{ENTER}{ENTER}");
  EXPECT_EQ(RunSievoOnConsole(), 0);
  EXPECT_EQ(ReadFile("IMPORT.TXT"), ReadFile(kExpected));
  EXPECT_FALSE(ConsoleDouble::BreakCheckOn());
  for (int row = 2; row <= 5; ++row) {
    EXPECT_EQ(ConsoleDouble::RowText(row), Padded(kBanner[row - 2])) << row;
  }
  EXPECT_EQ(ConsoleDouble::TrimmedRow(6), "");  // the fifth banner line is cleared too
  EXPECT_EQ(ConsoleDouble::TrimmedRow(7), "");
  EXPECT_EQ(ConsoleDouble::TrimmedRow(8), "  Conversion complete.");
  EXPECT_EQ(ConsoleDouble::TrimmedRow(9), "  File IMPORT.TXT ready for import to Ladlewright(tm)!");
  EXPECT_EQ(ConsoleDouble::Attribute(3, 8), kRole1);
  EXPECT_EQ(ConsoleDouble::Attribute(3, 9), kRole1);
  for (int row = 10; row <= 25; ++row) {
    EXPECT_EQ(ConsoleDouble::TrimmedRow(row), "") << row;
    EXPECT_TRUE(ConsoleDouble::InTerminalColours(1, row)) << row;
  }
  EXPECT_EQ(Console::CursorColumn(), 1);
  EXPECT_EQ(Console::CursorRow(), 11);
  EXPECT_EQ(ConsoleDouble::KeysLeft(), 0);
}

TEST_F(SievoScreens, ProgressLineIsNotShownForEveryRecipe) {
  // The clock of the double stands still during the conversion: a screen
  // refresh per recipe would show as more refreshes for more recipes.
  auto refreshes_for = [](int recipes) {
    std::string export_bytes;
    for (int i = 0; i < recipes; ++i) {
      export_bytes += "REC,\"Recipe " + std::to_string(i) + "\",\"\",\"4\"\r\nDIR,\"Stir.\"\r\n";
    }
    // Both files are set back for each call. An IMPORT.TXT left by an earlier call would bring up
    // the overwrite question, for which the script has no key.
    WriteFile("WORKFILE.TXT", export_bytes);
    ::unlink("IMPORT.TXT");
    ConsoleDouble::Start();
    ConsoleDouble::TypeScript("|x|{ENTER}{ENTER}");
    EXPECT_EQ(RunSievoOnConsole(), 0);
    return ConsoleDouble::Refreshes();
  };
  // C++ does not fix which of the two calls runs first. Each sets up its own files and console, so
  // the counts do not depend on it.
  EXPECT_EQ(refreshes_for(500), refreshes_for(1));
  // The last title was shown at the end of the loop; the completion then
  // cleared the row.
  EXPECT_EQ(ConsoleDouble::TrimmedRow(20), "");
}

TEST_F(SievoScreens, EscInEitherFieldEndsWithExitCodeOneAndWritesNothing) {
  WriteFile("WORKFILE.TXT", ReadFile(kSample));
  // Existing content makes a write visible, and it is also what brings up the overwrite question
  // in the third script.
  WriteFile("IMPORT.TXT", "old\r\n");
  // The scripts quit at the export field, at the import field, and after the overwrite question,
  // where the first Esc goes back to the field and the second one ends the run.
  for (const char* keys : {"|x|{ESC}", "|x|{ENTER}{ESC}", "|x|{ENTER}{ENTER}|{ESC}{ESC}"}) {
    ConsoleDouble::Start();
    ConsoleDouble::TypeScript(keys);
    EXPECT_EQ(RunSievoOnConsole(), 1) << keys;
    EXPECT_EQ(ReadFile("IMPORT.TXT"), "old\r\n") << keys;
    // A run that is quit keeps the fifth banner line, unlike a completed one. The 75 characters
    // end with the closing "*", which leaves out the blanks that TrimmedRow does not return.
    EXPECT_EQ(ConsoleDouble::TrimmedRow(6), kBanner[4].substr(0, 75)) << keys;
    for (int row = 10; row <= 25; ++row) {
      EXPECT_EQ(ConsoleDouble::TrimmedRow(row), "") << keys << " row " << row;
      EXPECT_TRUE(ConsoleDouble::InTerminalColours(80, row)) << keys << " row " << row;
    }
    EXPECT_EQ(Console::CursorRow(), 11);
  }
}

}  // namespace
