/*
 * Runs the recipe writer wholly in memory and compares its output with literal text. The fixture
 * puts a small recipe into the global buffer, a test adds rows or changes fields, and Write()
 * gives the import file's bytes while the messages land in a member. Tests with a table of cases
 * look at one line of the block by its index, so they depend on the fixed order of the block's
 * head. The last two tests check the unit code lookup and the letter case function directly,
 * without the fixture.
 */
#include "batch/recipe_writer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "batch/cc_reader.hpp"

namespace {

class RecipeWriter : public ::testing::Test {
 protected:
  // The recipe buffer is global and keeps its content between tests, so the rows, directions,
  // title, categories and servings are all set again here. The table tests also call this before
  // each case, since gtest itself runs it once per test.
  void SetUp() override {
    InitUnitCodes();
    ClearIngredients();
    ClearDirections();
    // The trailing blank shows up in the expected title lines: a title keeps it, while a category
    // slot loses its own.
    g_recipe.title = "Apple Pie ";
    for (auto& slot : g_recipe.categories) slot.Clear();
    g_recipe.servings = 4;
  }

  // Writes the recipe buffer; returns the import file's bytes, messages in `messages_`.
  std::string Write() {
    std::string import_bytes;
    TextWriter import_file;
    // The two streams end their lines differently, hence "\r\n" in the expected blocks and "\n" in
    // the expected warnings.
    import_file.OpenMemory(&import_bytes, LineEnd::kCrLf);
    // A test may call Write() many times; each call must leave only its own warnings.
    messages_.clear();
    TextWriter messages;
    messages.OpenMemory(&messages_, LineEnd::kLf);
    WriteRecipe(import_file, messages);
    // Both writers are closed before the strings are read, so that nothing they still hold is left
    // out.
    import_file.Close();
    messages.Close();
    return import_bytes;
  }

  // The line of the import file that starts at line `index` (0-based).
  static std::string Line(const std::string& bytes, int index) {
    std::size_t start = 0;
    // Each step moves past one "\r\n". The line asked for must exist: a failed find gives npos,
    // and npos + 2 wraps round to 1, back near the start of the text.
    for (int i = 0; i < index; ++i) start = bytes.find("\r\n", start) + 2;
    return bytes.substr(start, bytes.find("\r\n", start) - start);
  }

  std::string messages_;
};

// Three empty slots still give their two separating blanks after "Categories: ". The two empty
// lines are the one after the servings and the one that closes the ingredients, which meet when
// there are no rows.
TEST_F(RecipeWriter, WritesTheWholeBlockOfARecipeWithoutRows) {
  EXPECT_EQ(Write(),
            "----- Recipe in Ladlewright v6.2 Importable Format\r\n"
            "\r\n"
            "     Title: Apple Pie \r\n"
            "Categories:   \r\n"
            "  Servings: 4\r\n"
            "\r\n"
            "\r\n"
            "-----\r\n");
  EXPECT_EQ(messages_, "");
}

TEST_F(RecipeWriter, WritesIngredientsThenABlankLineThenDirections) {
  AddIngredient(1.5, "c ", "FLOUR");
  AddIngredient(2, "  ", "EGGS");
  AddDirection("Mix well.");
  // An empty direction still gets a line, made of the two-blank indent alone.
  AddDirection("");
  EXPECT_EQ(Write(),
            "----- Recipe in Ladlewright v6.2 Importable Format\r\n"
            "\r\n"
            "     Title: Apple Pie \r\n"
            "Categories:   \r\n"
            "  Servings: 4\r\n"
            "\r\n"
            "  1 1/2 c  Flour\r\n"
            "      2 ea Eggs\r\n"
            "\r\n"
            "  Mix well.\r\n"
            "  \r\n"
            "-----\r\n");
}

// Letter case decides among the tablespoon spellings: "TB" and "Tb" become "T ", but "tB" becomes
// "tb" and "T " becomes "t ". A prefix uses up text places: the eggplant text has 26 characters,
// "Lg " makes it 29, and the last one falls off at 28. Only the first " -" turns into ";", so "A -
// b - c" keeps its second hyphen.
TEST_F(RecipeWriter, NormalisesEveryIngredientRow) {
  struct Case {
    double quantity;
    const char* unit;
    const char* text;
    const char* line;
    const char* warning;  // the first warning line; the second repeats the line
  } cases[] = {
      {1.5, "c ", "FLOUR", "  1 1/2 c  Flour", nullptr},
      {2, "  ", "EGGS", "      2 ea Eggs", nullptr},
      {0, "  ", "salt to taste", "      1 x  Salt to taste", nullptr},
      {1, "TB", "butter", "      1 T  Butter", nullptr},
      {1, "Tb", "butter", "      1 T  Butter", nullptr},
      {1, "T ", "sugar", "      1 t  Sugar", nullptr},
      {1, "tB", "oil", "      1 tb Oil", nullptr},
      {2, "CL", "garlic, minced", "      2 ea cl Garlic, minced", nullptr},
      {2, "cl", "Crushed GARLIC", "      2 ea cl Crushed garlic", nullptr},
      {2, "cl", "wine", "      2 cl Wine", nullptr},
      {1, "me", "ONION - CHOPPED", "      1 ea Med Onion; chopped", nullptr},
      {1, "md", "onion", "      1 ea Med Onion", nullptr},
      {1, "Lg", "eggplant, peeled and cubed", "      1 ea Lg Eggplant, peeled and cube", nullptr},
      {3, "sm", "potatoes", "      3 ea Sm Potatoes", nullptr},
      {2, "ja", "pimentos", "      2 ea Jars Pimentos", nullptr},
      {4, "sl", "bacon", "      4 ea Sl Bacon", nullptr},
      {1, "cu", "milk", "      1 c  Milk", nullptr},
      {1, "C.", "milk", "      1 c  Milk", nullptr},
      {1, "ca", "tomatoes", "      1 cn Tomatoes", nullptr},
      {1, "pc", "salt", "      1 pn Salt", nullptr},
      {1, "pd", "ground beef", "      1 lb Ground beef", nullptr},
      {1, "0z", "cheese", "      1 oz Cheese", nullptr},
      {12, "OZ", "noodles", "     12 oz Noodles", nullptr},
      {0.33, "pi", "nutmeg", "    1/3 pn Nutmeg", nullptr},
      {1, "da", "tabasco", "      1 ds Tabasco", nullptr},
      {1, "pa", "yeast", "      1 pk Yeast", nullptr},
      {0, "ts", "vanilla", "      1 ts Vanilla", nullptr},
      {0.01, "g ", "saffron", " +++++  g  Saffron", nullptr},
      {1, "ea", "A - b - c", "      1 ea A; b - c", nullptr},
      {1, "ea", "", "      1 ea ", nullptr},
      {3, "zz", "Something", "      3 ea Something", " Invalid unit (zz) changed to \"ea\"."},
      {0, "ZZ", "Something", "      1 ea Something", " Invalid unit (zz) changed to \"ea\"."},
      {1, "c", "milk", "      1 ea Milk", " Invalid unit (c) changed to \"ea\"."},
      {1, "", "milk", "      1 ea Milk", " Invalid unit () changed to \"ea\"."},
      {1.25, "\xE9x", "\xC9PICE", "  1 1/4 ea \xC9pice",
       " Invalid unit (\xE9x) changed to \"ea\"."},
  };
  for (const Case& c : cases) {
    // Without this the rows of earlier cases would pile up, and the line looked at would stay that
    // of the first case.
    SetUp();
    AddIngredient(c.quantity, c.unit, c.text);
    std::string bytes = Write();
    EXPECT_EQ(Line(bytes, 6), c.line) << c.unit << " " << c.text;
    // A null warning expects no message at all, so a unit that is mapped must be mapped silently.
    std::string warnings = c.warning ? std::string(c.warning) + "\n" + c.line + "\n" : "";
    EXPECT_EQ(messages_, warnings) << c.unit << " " << c.text;
  }
}

// Trailing blanks go but leading ones stay: "SOUPS      ", "   " and " winter" give three blanks
// in a row, two that separate the slots and one of the last slot's own. Only a first letter from a
// to z is raised; a digit or a byte such as \xC4 stays.
TEST_F(RecipeWriter, TidiesCategorySlots) {
  struct Case {
    const char* slots[3];
    const char* line;
  } cases[] = {
      {{"MAIN DISH", "beef", ""}, "Categories: Main dish Beef "},
      {{"", "", ""}, "Categories:   "},
      {{"SOUPS      ", "   ", " winter"}, "Categories: Soups   winter"},
      {{"x", "9LIVES", "\xC4PFEL"}, "Categories: X 9lives \xC4pfel"},
  };
  for (const Case& c : cases) {
    SetUp();
    for (int i = 0; i < 3; ++i) g_recipe.categories[i] = c.slots[i];
    EXPECT_EQ(Line(Write(), 3), c.line);
  }
}

// The cases sit on both sides of each limit, and 65535 is the largest value the field can hold.
TEST_F(RecipeWriter, ServingsOutsideOneTo9999BecomeOne) {
  struct Case {
    std::uint16_t servings;
    const char* line;
  } cases[] = {{0, "  Servings: 1"},
               {1, "  Servings: 1"},
               {9999, "  Servings: 9999"},
               {10000, "  Servings: 1"},
               {65535, "  Servings: 1"}};
  for (const Case& c : cases) {
    SetUp();
    g_recipe.servings = c.servings;
    EXPECT_EQ(Line(Write(), 4), c.line);
  }
}

TEST(UnitCodes, AreComparedExactlyOnTheirFirstTwoCharacters) {
  // This test has no fixture whose SetUp would make this call.
  InitUnitCodes();
  // "ozs" passes because nothing after the second character is looked at.
  for (const char* code : {"ml", "l ", "T ", "t ", "x ", "ea", "ds", "ozs"}) {
    EXPECT_TRUE(IsUnitCode(code)) << code;
  }
  // "c" and "l" fail for want of their blank, as a code is always two characters; "ML" and "Ea"
  // fail on letter case alone.
  for (const char* code : {"c", "l", "ML", "Ea", " c", "", "zz"}) {
    EXPECT_FALSE(IsUnitCode(code)) << code;
  }
}

TEST(LowerCaseChar, ChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(LowerCaseChar('A'), 'a');
  EXPECT_EQ(LowerCaseChar('Z'), 'z');
  // '@' and '[' are the ASCII neighbours of 'A' and 'Z', so a range one too wide at either end
  // fails here. The last two are above 127, which is negative where char is signed.
  for (char c : {'a', 'z', '@', '[', '0', ' ', '\xC4', '\xE9'}) EXPECT_EQ(LowerCaseChar(c), c);
}

}  // namespace
