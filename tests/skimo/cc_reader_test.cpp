/*
 * Builds CC export recipes as text, feeds them to ReadNextRecipe through a TextReader, and
 * compares the outcome, the shared `buffer` and the written messages with expected values.
 * CcRecipe supplies a valid recipe whose lines a test overrides, and Place puts texts at exact
 * columns, because the reader goes by column. In the fixture, Open loads bytes, Read takes one
 * recipe from them, and ReadWhole does both and demands a complete one. The buffer outlives each
 * read, so tests that compare the rows of several recipes clear both lists in between.
 */
#include "skimo/cc_reader.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/memory_file.hpp"

namespace {

// The recipe buffer every test reads into, kept out of the stack like the run's.
RecipeBuffer buffer;

// A line with each text placed at its 1-based column, blanks in between.
std::string Place(std::initializer_list<std::pair<std::size_t, std::string_view>> parts) {
  // Columns must be 1 or more, since `column - 1` is unsigned and would wrap for 0.
  std::string line;
  for (const auto& [column, text] : parts) {
    // Only lengthens: a part may start left of the end of the line, and a plain resize would then
    // cut off what already stands there.
    if (line.size() < column - 1) line.resize(column - 1, ' ');
    // The replaced length is clamped at the end of the line, so a text can overwrite and extend at
    // once. "Categories:" at 5 fills columns 5 to 15, the resize for 17 adds a blank, and
    // "Desserts" takes columns 17 to 24.
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

// Lines 6 to 8 that add no direction line: blanks past column 34.
const std::string kQuietLine(40, ' ');

// One CC export recipe; its parts can be changed before Text().
struct CcRecipe {
  std::string start = "    ***** Apple Pie *****";
  std::string categories = Place({{5, "Categories:"}, {17, "Desserts"}, {33, "Pies"}});
  // The servings stand right-aligned in columns 63 to 66; the blanks before them keep this line
  // from adding a direction line.
  std::string line6 = Place({{63, "   6"}});
  std::string line7 = kQuietLine;
  std::string line8 = kQuietLine;
  std::vector<std::string> ingredients;
  std::vector<std::string> directions;

  std::string Text() const {
    std::string t;
    auto add = [&t](const std::string& line) { t += line + "\r\n"; };
    for (const std::string& line :
         {start, std::string("line 2"), std::string("line 3"), categories, std::string("line 5"),
          line6, line7, line8, std::string("line 9"), std::string("line 10")}) {
      add(line);
    }
    for (const std::string& line : ingredients) add(line);
    add("    DIRECTIONS");
    for (const std::string& line : directions) add(line);
    add("    *** Recipe ends here");
    return t;
  }
};

class CcReader : public ::testing::Test {
 protected:
  // All tests share one buffer, so rows left by an earlier test have to go before the next one
  // counts its own.
  void SetUp() override {
    ClearIngredients(buffer);
    ClearDirections(buffer);
    messages_.OpenDescriptor(message_file_.Descriptor(), LineEnd::kLf);
  }

  void Open(std::string bytes) {
    // The reader lets go of the previous input before its bytes are replaced, which lets a test
    // call Open repeatedly. The first call closes a reader that was never opened.
    input_.Close();
    input_file_.Hold(bytes);
    ASSERT_EQ(input_.OpenDescriptor(input_file_.Descriptor()), 0);
  }
  // Forgets the messages written so far.
  void ClearMessages() {
    // Flushing comes first, so that text still pending in the writer cannot turn up after the file
    // has been emptied.
    messages_.Flush();
    message_file_.Hold("");
    message_text_.clear();
  }
  ReadOutcome Read() {
    ReadOutcome outcome = ReadNextRecipe(input_, buffer, &messages_);
    messages_.Flush();
    // Takes the whole file and not just the news of this read, so the text grows from read to read
    // until ClearMessages: two recipes give "Apple Pie \nBean Soup \n".
    message_text_ = message_file_.Bytes();
    return outcome;
  }
  // Reads `bytes` as one recipe that must come out whole.
  void ReadWhole(std::string bytes) {
    // The ASSERT macros return from the function they stand in, so this helper has to be void;
    // what was read is left in `buffer`.
    Open(std::move(bytes));
    ASSERT_EQ(Read(), ReadOutcome::RecipeRead);
    ASSERT_FALSE(buffer.ended_early);
  }
  // Copies the views into strings of their own, so the result no longer depends on the buffer and
  // can be compared with a list of literals.
  std::vector<std::string> Directions() const {
    std::vector<std::string> lines;
    for (int i = 0; i < buffer.direction_count; ++i) {
      lines.emplace_back(buffer.directions[i].View());
    }
    return lines;
  }

  // Each file is declared before the reader or writer that uses its descriptor. Members are
  // destroyed in reverse order, so the file outlasts its user.
  MemoryFile input_file_;
  TextReader input_;
  MemoryFile message_file_;
  TextWriter messages_;
  std::string message_text_;  // the messages written so far
};

using Lines = std::vector<std::string>;

// Lines as the reader must take them: ends at CR LF, CR or LF, the input
// ends at Ctrl-Z, each line keeps its first 80 characters.
Lines SplitByHand(std::string_view bytes) {
  Lines lines;
  std::string line;
  // Tells an unfinished last line from no line at all: "a\n" gives one line, "a\nb" gives two, and
  // empty input gives none.
  bool open = false;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1A'; ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one end, so its LF is stepped over; "a\r\n\nb" gives "a", an empty line
      // and "b".
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      // The cut is made only at the line end, so characters past the limit are dropped and do not
      // start a line of their own.
      lines.push_back(line.substr(0, kCcLineLimit));
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  // Text before a Ctrl-Z or the end of the bytes still counts as a line: "ab\x1A" followed by "cd"
  // gives just "ab".
  if (open) lines.push_back(line.substr(0, kCcLineLimit));
  return lines;
}

// Compares TextReader with SplitByHand on 500 pseudo-random inputs of 0 to 399 bytes.
TEST(CcLines, EndOnlyAtLineEndsWhateverBytesTheyHold) {
  // Tabs, other control bytes and 8-bit characters next to line ends, at
  // every offset, in lines shorter and longer than the limit.
  const char kFill[] = {'a',    ' ',    '\t',   '\x01', '\x19', '\x1B',
                        '\x7F', '\x80', '\x9B', '\xE5', '\xFF'};
  const char kStops[] = {'\r', '\n', '\x1A'};
  // The fixed seed gives the same bytes on every run, so the round number in a failure message is
  // enough to find the input again.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) & 0x7FFF;
  };
  for (int round = 0; round < 500; ++round) {
    std::string bytes;
    std::size_t size = next() % 400;
    unsigned stop_every = 2 + round % 50;  // from very short lines to lines past the limit
    for (std::size_t i = 0; i < size; ++i) {
      bool stop = next() % stop_every == 0;
      // Ctrl-Z is among the stops only in every fourth round. It ends the input, so in the other
      // rounds, with CR and LF alone, the bytes are read to their full length.
      bytes += stop ? kStops[next() % (round % 4 == 0 ? 3 : 2)] : kFill[next() % sizeof kFill];
    }
    MemoryFile file(bytes);
    TextReader reader;
    ASSERT_EQ(reader.OpenDescriptor(file.Descriptor()), 0);
    Lines lines;
    while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine(kCcLineLimit));
    reader.Close();
    ASSERT_EQ(lines, SplitByHand(bytes)) << "round " << round;
  }
}

// The title runs from column 11 to the blank that begins the closing marker,
// so it shows where the reader found that marker.
TEST_F(CcReader, AStartLineNeedsTheOpeningMarkerInColumnsFiveToTenAndAClosingMarker) {
  // The title keeps the blank that begins the closing marker, so "Apple Pie" comes out with ten
  // characters. For an empty title the blank in column 10 serves both markers and nothing is left
  // between them.
  struct Case {
    const char* line;
    const char* title;  // null: not a start line
  } cases[] = {
      {"    ***** Apple Pie *****", "Apple Pie "},
      {"    ***** *****", ""},                  // empty title
      {"XXXX***** Pie *****", "Pie "},          // columns 1 to 4 are not looked at
      {"    ***** Pie ***** *****", "Pie "},    // the first closing marker counts
      {"     ***** Apple Pie *****", nullptr},  // opening marker one column late
      {"    *****Apple Pie *****", nullptr},    // no blank after the opening marker
      {"    ***** Apple Pie", nullptr},         // no closing marker
      {"    ***** Apple Pie ****", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    ClearIngredients(buffer);
    ClearDirections(buffer);
    // Without this, the title written by an accepted case would still be in the text when a
    // rejected case expects none.
    ClearMessages();
    CcRecipe r;
    r.start = c.line;
    Open(r.Text());
    if (c.title == nullptr) {
      // Nothing else in the recipe passes for a start line, so the reader runs through to the end
      // of the input.
      EXPECT_EQ(Read(), ReadOutcome::InputEnded) << c.line;
      EXPECT_EQ(message_text_, "") << c.line;
    } else {
      EXPECT_EQ(Read(), ReadOutcome::RecipeRead) << c.line;
      EXPECT_EQ(buffer.title, c.title) << c.line;
    }
  }
}

TEST_F(CcReader, TitleRunsToTheBlankBeforeTheClosingMarkerAndGoesToTheMessages) {
  CcRecipe r;
  ReadWhole(r.Text());
  EXPECT_EQ(buffer.title, "Apple Pie ");
  EXPECT_EQ(message_text_, "Apple Pie \n");

  ClearIngredients(buffer);
  ClearDirections(buffer);
  r.start = "    ***** *****";
  ReadWhole(r.Text());
  EXPECT_EQ(buffer.title, "");

  ClearIngredients(buffer);
  ClearDirections(buffer);
  // 64 letters and the blank of the closing marker make 65 characters, of which the last five are
  // lost.
  r.start = "    ***** " + std::string(64, 'T') + " *****";
  ReadWhole(r.Text());
  EXPECT_EQ(buffer.title, std::string(60, 'T')) << "the title keeps 60 characters";
}

TEST_F(CcReader, PassesOverTextUntilAStartLineAndReadsRecipesInTurn) {
  CcRecipe first, second;
  second.start = "    ***** Bean Soup *****";
  // The second junk line has its marker one column too far right, so it is passed over like
  // ordinary text.
  Open("junk\r\n     ***** Not a start *****\r\n" + first.Text() + "between\r\n" + second.Text());
  ASSERT_EQ(Read(), ReadOutcome::RecipeRead);
  ClearIngredients(buffer);
  ClearDirections(buffer);
  ASSERT_EQ(Read(), ReadOutcome::RecipeRead);
  EXPECT_EQ(buffer.title, "Bean Soup ");
  EXPECT_EQ(Read(), ReadOutcome::InputEnded);
  EXPECT_EQ(message_text_, "Apple Pie \nBean Soup \n");
}

// A start line needs more input behind it to open a recipe. Once a single further line follows,
// the outcome is BadCategoryLine instead.
TEST_F(CcReader, InputEndsWithoutAFurtherRecipe) {
  for (const char* bytes : {"", "\x1A", "no recipe here\r\n", "    ***** Last line *****",
                            "    ***** Last line *****\r\n"}) {
    Open(bytes);
    EXPECT_EQ(Read(), ReadOutcome::InputEnded) << bytes;
  }
  // The loop never clears the messages, so this one check after it covers all five inputs.
  EXPECT_EQ(message_text_, "") << "a start line that is the last line opens no recipe";
}

// Each slot takes 11 columns: 17 to 27, 33 to 43 and 49 to 59. What stands between them is
// ignored, such as the x in column 16 and the y's in 44 to 48. Blanks inside the line are kept,
// while a slot the line does not fill stays shorter: "Winter" with two blanks behind it has 8
// characters.
TEST_F(CcReader, CategorySlotsComeFromColumns17And33And49) {
  struct Case {
    std::string line;
    const char* slots[3];
  } cases[] = {
      {Place({{5, "Categories:"}, {17, "Main dish"}, {33, "Beef"}, {49, "Quick"}}),
       {"Main dish  ", "Beef       ", "Quick"}},
      {"    Categories:", {"", "", ""}},
      {Place({{5, "Categories:"}, {17, "Soups"}, {33, "Winter"}}) + "  ",
       {"Soups      ", "Winter  ", ""}},
      {Place({{5, "Categories:"}, {16, "x"}, {17, "ABCDEFGHIJKLMNOP"}, {44, "yyyyy"}, {49, "Z"}}) +
           std::string(20, 'w'),
       {"ABCDEFGHIJK", "           ", "Zwwwwwwwwww"}},
  };
  for (const Case& c : cases) {
    ClearIngredients(buffer);
    ClearDirections(buffer);
    CcRecipe r;
    r.categories = c.line;
    ReadWhole(r.Text());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buffer.categories[i], c.slots[i]) << c.line;
  }
}

TEST_F(CcReader, CategoryLineWithoutItsLabelStopsTheReading) {
  CcRecipe r;
  r.categories = "    Category:   Desserts";
  Open(r.Text());
  EXPECT_EQ(Read(), ReadOutcome::BadCategoryLine);
  EXPECT_EQ(message_text_, "Apple Pie \n") << "the title is already written";
  // Both counts must be 0, which shows that the reading stopped before any row or note was stored.
  EXPECT_EQ(buffer.ingredient_count + buffer.direction_count, 0);

  // The input ending within the three lines after the start line too.
  Open("    ***** Short *****\r\nline 2\r\n");
  EXPECT_EQ(Read(), ReadOutcome::BadCategoryLine);
}

// Leading blanks are passed over, but the rest must be one whole number: "   4" gives 4, "4   "
// gives 1. Rejected texts and negative numbers become 1, while 0 stays 0. After a $ the digits are
// hexadecimal, so "$1F" is 1 * 16 + 15 = 31.
TEST_F(CcReader, ServingsAreColumns63To66OfALongLine6) {
  struct Case {
    std::string line6;
    int servings;
  } cases[] = {
      {Place({{63, "   4"}}), 4},
      {Place({{63, "  12"}}), 12},
      {Place({{63, "9999"}}), 9999},
      {Place({{63, "4   "}}), 1},
      {Place({{63, "    "}}), 1},
      {Place({{63, " 4 4"}}), 1},
      {Place({{63, "abc"}}), 1},
      {Place({{63, "+5"}}), 5},
      {Place({{63, "-3"}}), 1},
      {Place({{63, "-0"}}), 0},
      {Place({{63, "0"}}), 0},
      {Place({{63, "$1F"}}), 31},
      {Place({{63, "$ff"}}), 255},
      {Place({{63, "$"}}), 1},
      {Place({{63, "$G"}}), 1},
      {Place({{63, "1.5"}}), 1},
      {Place({{63, "   -"}}), 1},
      {Place({{60, "  8"}}), 1},  // a line of 62 characters
      {"", 1},
  };
  for (const Case& c : cases) {
    ClearIngredients(buffer);
    ClearDirections(buffer);
    CcRecipe r;
    r.line6 = c.line6;
    ReadWhole(r.Text());
    EXPECT_EQ(buffer.servings, c.servings) << "'" << c.line6 << "'";
  }
}

TEST_F(CcReader, NotesOfLines6To8BecomeTheFirstDirectionLines) {
  CcRecipe r;
  r.line6 = Place({{5, "Note six"}, {31, "ABCDEF"}, {63, "   2"}});
  r.line7 = Place({{5, "Note seven"}, {63, "x"}});
  r.line8 = Place({{5, "Note eight"}, {34, "Z"}, {40, "tail"}});
  r.directions = {"    Bake it."};
  ReadWhole(r.Text());
  EXPECT_EQ(Directions(),
            (Lines{Place({{1, "Note six"}, {27, "ABC"}}), Place({{1, "Note seven"}, {59, "x"}}),
                   Place({{1, "Note eight"}, {30, "Z"}}), "Bake it."}));
  EXPECT_EQ(buffer.servings, 2);
}

// Forty blanks, as in kQuietLine, add nothing, but a line that stops before column 34 is taken as
// a note even when it is empty. The 33 blanks lose their first four columns and leave 29.
TEST_F(CcReader, ShortOrEmptyLines6To8AddTheirTextAsDirectionLines) {
  CcRecipe r;
  r.line6 = "";
  r.line7 = "    Serve cold";
  r.line8 = std::string(33, ' ');  // ends inside columns 31 to 34
  ReadWhole(r.Text());
  EXPECT_EQ(Directions(), (Lines{"", "Serve cold", std::string(29, ' ')}));
  EXPECT_EQ(buffer.servings, 1);
}

// The unit may begin in column 17, 18 or 19: "c" in each of them gives "c ". The text begins at
// the first character from column 23 on that is not blank, so "salt" placed at 22 loses its s, and
// 40 letters are cut to 28.
TEST_F(CcReader, IngredientLinesFollowTheirColumns) {
  struct Case {
    std::string line;
    double quantity;
    const char* unit;
    const char* text;
  } cases[] = {
      {Place({{8, "1 1/2"}, {17, "c"}, {23, "flour"}}), 1.5, "c ", "flour"},
      {Place({{8, "1 1/2"}, {18, "c"}, {23, "flour"}}), 1.5, "c ", "flour"},
      {Place({{8, "1 1/2"}, {19, "c"}, {23, "flour"}}), 1.5, "c ", "flour"},
      {Place({{8, "2"}, {17, "tb"}, {23, "oil"}}), 2, "tb", "oil"},
      {Place({{8, "2"}, {18, "tb"}, {23, "oil"}}), 2, "tb", "oil"},
      {Place({{8, "2"}, {18, "t"}}), 2, "t", ""},    // ends at column 18
      {Place({{8, "3"}, {17, "  "}}), 3, "  ", ""},  // ends at column 18, both blank
      {Place({{8, "3"}, {17, " "}}), 3, "", ""},     // ends at column 17
      {Place({{8, "3"}, {23, "eggs"}}), 3, "  ", "eggs"},
      {Place({{8, "1/2"}, {17, "c"}, {24, "milk"}}), 0.5, "c ", "milk"},
      {Place({{8, "1/2"}, {17, "c"}, {27, "milk"}}), 0.5, "c ", "milk"},
      {Place({{8, "1/2"}, {17, "c"}, {22, "salt"}}), 0.5, "c ", "alt"},
      {Place({{8, "4"}, {17, "ea"}, {23, std::string(40, 'x')}}), 4, "ea",
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {Place({{8, "4"}, {17, "ea"}, {24, " "}}), 4, "ea", " "},
      {Place({{8, "1 2"}, {17, "ea"}, {23, "x"}}), 0, "ea", "x"},  // rejected quantity
      {Place({{7, "9"}, {8, "1/4"}, {16, "9"}, {17, "oz"}, {23, "x"}}), 0.25, "oz",
       "x"},  // columns 8 to 15
      {"   ", 0, "", ""},
      {"      5", 0, "", ""},  // ends before column 8
  };
  for (const Case& c : cases) {
    ClearIngredients(buffer);
    ClearDirections(buffer);
    CcRecipe r;
    r.ingredients = {c.line};
    ReadWhole(r.Text());
    // Even a line of three blanks makes a row, with quantity 0 and nothing else; only a line
    // without any characters makes none.
    ASSERT_EQ(buffer.ingredient_count, 1) << c.line;
    const IngredientRow& row = buffer.ingredients[0];
    EXPECT_DOUBLE_EQ(row.quantity, c.quantity) << c.line;
    EXPECT_EQ(row.unit, c.unit) << c.line;
    EXPECT_EQ(row.text, c.text) << c.line;
  }
}

TEST_F(CcReader, QuantityIsTheParsersReadingOfColumns8To15AndZeroForARejectedText) {
  struct Case {
    std::string columns;
    double quantity;
  } cases[] = {
      {"1 1/2   ", 1.5}, {"   2    ", 2}, {".5      ", 0.5}, {"2-1/4   ", 2.25},
      {"abc     ", 0},   {"        ", 0}, {"3/4", 0.75},     {"", 0},
  };
  for (const Case& c : cases) {
    for (bool line_ends_there : {false, true}) {
      ClearIngredients(buffer);
      ClearDirections(buffer);
      CcRecipe r;
      // For the empty text this is still a line of seven blanks and not an empty line, so a row is
      // added for it too.
      std::string line = Place({{8, c.columns}});
      if (!line_ends_there) line = Place({{8, c.columns}, {17, "c"}, {23, "x"}});
      r.ingredients = {line};
      ReadWhole(r.Text());
      ASSERT_EQ(buffer.ingredient_count, 1) << "'" << line << "'";
      // Exact comparison works here because halves and quarters have exact binary values.
      EXPECT_EQ(buffer.ingredients[0].quantity, c.quantity) << "'" << line << "'";
    }
  }
}

TEST_F(CcReader, EmptyLinesAddNothingAndShortDirectionLinesAddEmptyOnes) {
  CcRecipe r;
  r.ingredients = {"", Place({{8, "1"}, {17, "c"}, {23, "rice"}}), ""};
  // The two empty lines vanish, while "  " ends before column 5 and becomes an empty direction.
  // The last line has 80 characters; from column 5 on there are 76, and a direction line keeps 75.
  r.directions = {"", "    Cook.", "  ", "", std::string(4, 'x') + std::string(76, 'd')};
  ReadWhole(r.Text());
  EXPECT_EQ(buffer.ingredient_count, 1);
  EXPECT_EQ(Directions(), (Lines{"Cook.", "", std::string(75, 'd')}));
}

TEST_F(CcReader, MissingEndMarkerTakesTheNextRecipeAsDirections) {
  CcRecipe first, second;
  second.start = "    ***** Bean Soup *****";
  std::string text = first.Text();
  // Erases from the end marker to the end of the text, so the second recipe follows directly on
  // the DIRECTIONS line.
  text.erase(text.find("    *** Recipe"));
  Open(text + second.Text());
  ASSERT_EQ(Read(), ReadOutcome::RecipeRead);
  // Ten fixed lines and the DIRECTIONS line make 11; the second recipe's end marker then closes
  // the first recipe.
  EXPECT_EQ(buffer.direction_count, 11) << "the second recipe's lines from column 5";
  EXPECT_EQ(buffer.directions[0], "***** Bean Soup *****");
  EXPECT_EQ(Read(), ReadOutcome::InputEnded);
}

// 90 rows leave 10 of the 100 places for directions, so steps 11 to 20 are only counted.
TEST_F(CcReader, RowsAndLinesShareOneHundredPlacesAndTheRestIsCounted) {
  CcRecipe r;
  r.ingredients.assign(90, Place({{8, "1"}, {17, "c"}, {23, "rice"}}));
  for (int i = 1; i <= 20; ++i) r.directions.push_back("    Step " + std::to_string(i));
  ReadWhole(r.Text());
  EXPECT_EQ(buffer.ingredient_count, 90);
  EXPECT_EQ(buffer.direction_count, 10);
  EXPECT_EQ(buffer.directions[9], "Step 10");
  EXPECT_EQ(buffer.dropped_lines, 10);

  ClearIngredients(buffer);
  ClearDirections(buffer);
  EXPECT_EQ(buffer.dropped_lines, 0);
  r.line6 = r.line7 = r.line8 = "";
  r.ingredients.assign(100, Place({{8, "1"}, {17, "c"}, {23, "rice"}}));
  r.directions.clear();
  ReadWhole(r.Text());
  EXPECT_EQ(buffer.direction_count, 3) << "the notes of lines 6 to 8 come first";
  EXPECT_EQ(buffer.ingredient_count, 97);
  EXPECT_EQ(buffer.dropped_lines, 3);
}

TEST_F(CcReader, InputEndingInsideARecipeGivesWhatWasReadAndSaysSo) {
  CcRecipe r;
  r.ingredients = {Place({{8, "1"}, {17, "c"}, {23, "rice"}}),
                   Place({{8, "2"}, {17, "c"}, {23, "water"}})};
  r.directions = {"    Boil.", "    Simmer."};
  const std::string whole = r.Text();
  // Cuts right behind the first occurrence of `last`, which must occur in the recipe, as the
  // result of find is not checked.
  auto cut_after = [&whole](std::string_view last) {
    return whole.substr(0, whole.find(last) + last.size());
  };
  struct Case {
    std::string bytes;
    int ingredients;
    Lines directions;
  } cases[] = {
      {cut_after("water"), 2, {}},  // inside the ingredients, no line end
      {cut_after("water") + "\r\n", 2, {}},
      {cut_after("DIRECTIONS"), 2, {}},
      {cut_after("Simmer."), 2, {"Boil.", "Simmer."}},  // inside the directions
      {cut_after("Simmer.") + "\r\n\x1A    *** Rec", 2, {"Boil.", "Simmer."}},
      {cut_after("Pies") + "\r\n", 0, {"", "", ""}},  // lines 5 to 11 read as empty
  };
  for (const Case& c : cases) {
    ClearIngredients(buffer);
    ClearDirections(buffer);
    Open(c.bytes);
    ASSERT_EQ(Read(), ReadOutcome::RecipeRead) << c.bytes;
    // The outcome is RecipeRead as for a complete recipe, so this flag is what tells the two
    // apart.
    EXPECT_TRUE(buffer.ended_early) << c.bytes;
    EXPECT_EQ(buffer.ingredient_count, c.ingredients) << c.bytes;
    EXPECT_EQ(Directions(), c.directions) << c.bytes;
    // A recipe cut short uses up the input; the next read reports the end and does not give the
    // same recipe again.
    EXPECT_EQ(Read(), ReadOutcome::InputEnded) << c.bytes;
  }
}

}  // namespace
