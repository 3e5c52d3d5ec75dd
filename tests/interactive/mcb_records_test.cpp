/*
 * Runs the record operations of the conversion one at a time on a single shared state and compares
 * the bytes they write, or the fields they leave in the state, with worked cases. The fixture puts
 * the state back to its start values before each test; inside a test it carries over from one call
 * to the next. Tests therefore set the flags and servings they depend on before they call an
 * operation.
 */
#include "interactive/mcb_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/memory_file.hpp"

namespace {

// The conversion state every test works on, kept out of the stack like the run's.
Mcb::ConversionState state;

// Runs `operation` on `record` (after the run's first "REC," unless
// `in_recipe` is false) and gives what it wrote.
template <typename Operation>
std::string Written(std::string_view record, Operation operation, bool in_recipe = true) {
  // The flag is only cleared here, never set: passing false leaves it as it stands, so a test that
  // wants the state before the first recipe needs fresh start values.
  if (in_recipe) state.first_recipe = false;
  state.record = record;
  MemoryFile file;
  TextWriter out;
  out.OpenDescriptor(file.Descriptor(), LineEnd::kCrLf);
  operation(state, out);
  out.Close();
  return file.Bytes();
}

class McbRecords : public ::testing::Test {
 protected:
  void SetUp() override { Mcb::SetStartValues(state); }
};

// A title needs a closing quote with something after it: when the second quote ends the record the
// title falls back to Untitled, while one blank behind it is enough. The 70 x's come back as 60.
TEST_F(McbRecords, TitleIsBetweenTheFirstTwoQuotesNeitherOfThemLast) {
  struct Case {
    std::string record;
    std::string title;
  } cases[] = {
      {R"(REC,"Apple Pie","","12")", "Apple Pie"},
      {R"(REC,"A","4")", "A"},
      {R"(REC,"","4")", "Untitled"},         // nothing between the quotes
      {R"(REC,"Apple Pie)", "Untitled"},     // never closed
      {R"(REC,"Apple Pie")", "Untitled"},    // closing quote is the last character
      {R"(REC,"Apple Pie" )", "Apple Pie"},  // ... but not here
      {"REC,Apple Pie", "Untitled"},
      {"REC,\"" + std::string(70, 'x') + "\",\"2\"", std::string(60, 'x')},
  };
  for (const Case& c : cases) {
    Written(c.record, Mcb::StartRecipe, false);
    EXPECT_EQ(state.title, c.title) << c.record;
  }
}

TEST_F(McbRecords, StartRecipeClosesThePreviousRecipeOnlyAfterTheFirst) {
  const std::string head =
      "-------------- Recipe Converted for Ladlewright Importing -------------------\r\n"
      "\r\n"
      "     Title: Soup\r\n";
  EXPECT_EQ(Written(R"(REC,"Soup","2")", Mcb::StartRecipe, false), head);
  // With first_recipe now false, the line of 77 hyphens that ends a recipe comes before the new
  // heading.
  EXPECT_EQ(Written(R"(REC,"Soup","2")", Mcb::StartRecipe), std::string(77, '-') + "\r\n" + head);
}

TEST_F(McbRecords, ServingsComeFromTheLastQuotedFieldAsASigned16BitNumber) {
  // A dollar sign marks hexadecimal and a minus goes before it: -$10 gives -16, $-10 is rejected.
  // The range is checked with the sign, so $8000 (32768) falls back to 1 while -$8000 gives
  // -32768.
  struct Case {
    std::string_view record;
    int servings;
  } cases[] = {
      {R"(REC,"Pie","","12")", 12},
      {R"(REC,"Pie","4")", 4},
      {R"(REC,"Pie"," 4")", 4},
      {R"(REC,"Pie","4 ")", 1},
      {R"(REC,"Pie","four")", 1},
      {R"(REC,"Pie","")", 1},
      {R"(REC,"Pie","0")", 0},
      {R"(REC,"Pie","-2")", -2},
      {R"(REC,"Pie","+5")", 5},
      {R"(REC,"Pie","0007")", 7},
      {R"(REC,"Pie","1.5")", 1},
      {R"(REC,"Pie","-")", 1},
      {R"(REC,"Pie","32767")", 32767},
      {R"(REC,"Pie","32768")", 1},
      {R"(REC,"Pie","-32768")", -32768},
      {R"(REC,"Pie","-32769")", 1},
      {R"(REC,"Pie","99999999999999999999")", 1},
      {R"(REC,"Pie","$10")", 16},
      {R"(REC,"Pie","$ff")", 255},
      {R"(REC,"Pie","-$10")", -16},
      {R"(REC,"Pie","$7FFF")", 32767},
      {R"(REC,"Pie","$8000")", 1},
      {R"(REC,"Pie","-$8000")", -32768},
      {R"(REC,"Pie","$")", 1},
      {R"(REC,"Pie","$-10")", 1},
      {R"(REC,"Pie","$1G")", 1},
      {R"(REC,"12")", 12},  // the one field is title and servings text
      {R"(REC,"Pie")", 1},
      {R"(REC,"Pie)", 1},  // text from the record start
      {"REC,Pie", 1},      // no quote at all
  };
  for (const Case& c : cases) {
    state.record = c.record;
    // No case expects 99, so a rejected text must really set servings to 1 and not leave the old
    // number.
    state.servings = 99;
    Mcb::ReadServings(state);
    EXPECT_EQ(state.servings, c.servings) << c.record;
  }
}

TEST_F(McbRecords, CategoriesJoinQuotedTextsCutAt11AndFoldTheirCase) {
  // Blanks become hyphens except in the first position. "Vegetarian dishes" keeps ten letters and
  // the blank, which turns into the closing hyphen. A record without quotes still adds an empty
  // category, seen as two blanks after the colon.
  struct Case {
    std::string_view record;
    std::string_view written;
  } cases[] = {
      {R"(CLA,"MAIN DISH")", "Main-dish"},
      {R"(CLA,"bbq")", "Bbq"},
      {R"(CLA,"Main","Dish")", "Maindish"},  // fields joined without separator
      {R"(CLA,"a"xyz"b)", "Ab"},             // text outside quotes is dropped
      {R"(CLA,"Vegetarian dishes")", "Vegetarian-"},
      {R"(CLA,"  pasta")", " -pasta"},
      {"CLA,\"\xE9T\xC9 S\xDBR\"", "\xE9t\xC9-s\xDBr"},  // 8-bit characters never change
      {"CLA,nothing", ""},
  };
  for (const Case& c : cases) {
    Mcb::SetStartValues(state);
    state.servings = 3;
    state.record = c.record;
    Mcb::AddCategory(state);
    // The record is empty because the lines come from the state; the count must then be back at 0,
    // or the same categories would be pending again.
    EXPECT_EQ(Written("", Mcb::WriteCategoriesAndServings),
              "Categories: " + std::string(c.written) + " \r\n  Servings: 3\r\n\r\n")
        << c.record;
    EXPECT_EQ(state.category_count, 0);
  }
}

TEST_F(McbRecords, ASixthCategoryWhileFiveArePendingIsIgnored) {
  // Nothing is written between the seven records, so f and g find all five places taken.
  for (const char* record : {R"(CLA,"a")", R"(CLA,"b")", R"(CLA,"c")", R"(CLA,"d")", R"(CLA,"e")",
                             R"(CLA,"f")", R"(CLA,"g")"}) {
    state.record = record;
    Mcb::AddCategory(state);
  }
  state.servings = -2;
  EXPECT_EQ(Written("", Mcb::WriteCategoriesAndServings),
            "Categories: A B C D E \r\n  Servings: -2\r\n\r\n");
}

TEST_F(McbRecords, IngredientLinesCarryQuantityUnitCodeAndBuiltText) {
  // Unit names match by case: cup gives c, but Cup gives ea and is appended to the text. The text
  // is cut at 28: "X;" and the 20 characters kept of the preparation make 22, the next semicolon
  // 23, which leaves five for "table". The amount 1234567890123 is first cut to ten characters, of
  // which the parser keeps five, giving 12345.
  struct Case {
    std::string_view record;
    std::string_view line;
  } cases[] = {
      {R"(ING,"1 1/2","cup","chopped","onion")", "   1.50 c  Onion;chopped"},
      {R"(ING,"1","Cup","chopped","onion")", "   1.00 ea Onion;chopped;Cup"},
      {R"(ING,"1","","chopped","onion")", "   1.00 x  Onion;chopped;"},
      {R"(ING,"2","Taste","","salt")", "   2.00 x  Salt;Taste"},
      {R"(ING,"some","cup","","flour")", "   1.00 c  Flour"},  // rejected amount: 1
      {R"(ING,"3/4","8 oz can","","tomatoes")", "   8.00 oz Tomatoes"},
      {R"(ING,"1","lb","","")", "   1.00 lb "},  // empty text ends with the blank
      {R"(ING,"1","Cup","","")", "   1.00 ea ;Cup"},
      {"ING,\"1\",\"cup\",\"\",\"\xE9"
       "clair\"",
       "   1.00 c  \xE9"
       "clair"},
      // The name fills all 28 characters: nothing more is appended.
      {R"(ING,"1","pinch","fine","abcdefghijklmnopqrstuvwxyzab")",
       "   1.00 ea Abcdefghijklmnopqrstuvwxyzab"},
      {R"(ING,"1","pinch","","abcdefghijklmnopqrstuvwxy")",
       "   1.00 ea Abcdefghijklmnopqrstuvwxy;pi"},
      // Fields keep 10, 10, 20 and 28 characters.
      {R"(ING,"1234567890123","tablespoons","very finely chopped up","x")",
       "12345.00 ea X;very finely chopped ;table"},
      {R"(ING,"1","table spoons","","x")", "   1.00 ea X;table spoo"},
      // The number before "oz" replaces the quantity; the two-decimal field
      // rounds half away from zero and widens for large values.
      {R"(ING,"1","12345.5oz","","x")", "12345.50 oz X"},
      {R"(ING,"1","0.125 oz","","x")", "   0.13 oz X"},
      {R"(ING,"1","1.005 oz","","x")", "   1.00 oz X"},
      {R"(ING,"1","-0.001oz","","x")", "  -0.00 oz X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written(c.record, Mcb::WriteIngredient), std::string(c.line) + "\r\n") << c.record;
  }
}

// Amounts the quantity parser takes and rejects (a zero byte among them):
// the quantity is the parser's, 1 for a rejected text.
TEST_F(McbRecords, TheQuantityIsTheAmountsOrOneWhenTheParserRejectsIt) {
  using namespace std::string_view_literals;
  // The amount with a zero byte is split into two literals, since \02 in one would be read as a
  // single octal escape; the sv suffix keeps the bytes after the zero.
  struct Case {
    std::string_view amount;
    std::string_view field;
  } cases[] = {
      {"1"sv, "   1.00"sv},
      {"1 1/2"sv, "   1.50"sv},
      {"1-1/4"sv, "   1.25"sv},
      {".5"sv, "   0.50"sv},
      {"2/3 "sv, "   0.67"sv},
      {"  4"sv, "   4.00"sv},
      {"0"sv, "   0.00"sv},
      {"12345678"sv, "12345.00"sv},
      {"some"sv, "   1.00"sv},
      {""sv, "   1.00"sv},
      {"1/0"sv, "   1.00"sv},
      {"1/"sv, "   1.00"sv},
      {"-1"sv, "   1.00"sv},
      {"1 1/2 cup"sv, "   1.00"sv},
      {"1\0"
       "2"sv,
       "   1.00"sv},
  };
  for (const Case& c : cases) {
    std::string record = "ING,\"" + std::string(c.amount) + "\",\"cup\",\"\",\"x\"";
    EXPECT_EQ(Written(record, Mcb::WriteIngredient), std::string(c.field) + " c  X\r\n")
        << "'" << c.amount << "' (" << c.amount.size() << " bytes)";
  }
}

TEST_F(McbRecords, IngredientsAreWrittenWhateverTheServingsButOnlyInsideARecipe) {
  state.servings = 0;
  EXPECT_EQ(Written(R"(ING,"1","cup","","milk")", Mcb::WriteIngredient), "   1.00 c  Milk\r\n");
  state.servings = -2;
  EXPECT_EQ(Written(R"(ING,"1","cup","","milk")", Mcb::WriteIngredient), "   1.00 c  Milk\r\n");
  // The calls above cleared first_recipe, and passing false does not set it again; without these
  // start values the ingredient would be written.
  Mcb::SetStartValues(state);
  state.servings = 4;
  EXPECT_EQ(Written(R"(ING,"1","cup","","milk")", Mcb::WriteIngredient, false), "");
}

TEST_F(McbRecords, OnlyTheFirstDirectionOfARecipeHasABlankLineBeforeIt) {
  // No recipe is started in this test, so the flag is set by hand. The first direction clears it,
  // and the later ones get no blank line.
  state.first_direction = true;
  EXPECT_EQ(Written(R"(DIR,"Mix well.")", Mcb::WriteDirection), "\r\n  Mix well.\r\n");
  // Without a closing quote the text runs to the end of the record; with no quote at all the line
  // is still written, holding just its two blanks.
  EXPECT_EQ(Written(R"(DIR,"Bake.)", Mcb::WriteDirection), "  Bake.\r\n");
  EXPECT_EQ(Written("DIR,", Mcb::WriteDirection), "  \r\n");
  // The 80 characters are cut to 75, which with the two leading blanks makes a line of 77.
  std::string long_text(80, 'd');
  EXPECT_EQ(Written("DIR,\"" + long_text + "\"", Mcb::WriteDirection),
            "  " + long_text.substr(0, 75) + "\r\n");
}

}  // namespace
