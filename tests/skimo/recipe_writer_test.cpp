/*
 * Fills a shared recipe buffer, has WriteRecipe write it to an import file held in memory, and
 * compares the bytes and messages with expected text. The fixture's Write opens fresh files and
 * writers for each call, returns the import bytes and leaves the messages in `messages_`. SetUp
 * restores a plain recipe without rows, and the table tests call it again for each case because
 * the buffer keeps its contents between writes.
 */
#include "skimo/recipe_writer.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "skimo/ingredient_normalisation.hpp"
#include "skimo/recipe_buffer.hpp"
#include "tests/support/memory_file.hpp"

namespace {

// The recipe buffer every test writes, kept out of the stack like the run's.
RecipeBuffer recipe;

class RecipeWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearIngredients(recipe);
    ClearDirections(recipe);
    // Ends in a blank, the form in which a title comes from the reader; the writer puts it out
    // unchanged.
    recipe.title = "Apple Pie ";
    for (auto& slot : recipe.categories) slot.Clear();
    recipe.servings = 4;
  }

  // Writes the recipe buffer; returns the import file's bytes, messages in `messages_`.
  std::string Write() {
    MemoryFile import_bytes, message_bytes;
    TextWriter import_file;
    import_file.OpenDescriptor(import_bytes.Descriptor(), LineEnd::kCrLf);
    TextWriter messages;
    messages.OpenDescriptor(message_bytes.Descriptor(), LineEnd::kLf);
    bool title_owed = false;
    WriteRecipe(recipe, import_file, messages, title_owed);
    // Both writers are closed before the bytes are taken, so that nothing is still waiting in
    // their buffers.
    import_file.Close();
    messages.Close();
    messages_ = message_bytes.Bytes();
    return import_bytes.Bytes();
  }

  // The line of the import file that starts at line `index` (0-based).
  static std::string Line(const std::string& bytes, int index) {
    // Steps over `index` line ends, each two characters long. The line must exist, as a failed
    // find is not checked.
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) start = bytes.find("\r\n", start) + 2;
    return bytes.substr(start, bytes.find("\r\n", start) - start);
  }

  std::string messages_;
};

// Each slot is written with a blank before it, so three empty slots leave three blanks after
// "Categories:".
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

// The blank line between the two lists appears only once there are rows. Directions are indented
// by two blanks, so an empty one is written as just those blanks.
TEST_F(RecipeWriter, WritesIngredientsThenABlankLineThenDirections) {
  AddIngredient(recipe, 1.5, "c ", "FLOUR");
  AddIngredient(recipe, 2, "  ", "EGGS");
  AddDirection(recipe, "Mix well.");
  AddDirection(recipe, "");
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

TEST_F(RecipeWriter, AnUnmappedUnitIsWarnedAboutWithTheLineAsWritten) {
  AddIngredient(recipe, 0, "ZZ", "something");
  AddIngredient(recipe, 1, "c ", "milk");
  std::string bytes = Write();
  EXPECT_EQ(Line(bytes, 6), "      1 ea Something");
  EXPECT_EQ(Line(bytes, 7), "      1 c  Milk");
  // The warning is followed by the finished line, with quantity 0 already turned into 1. The valid
  // second row adds no message.
  EXPECT_EQ(messages_, " Invalid unit (zz) changed to \"ea\".\n      1 ea Something\n");
}

// The writer puts each line together in the import file's buffer from the
// normalisation's steps; --check takes the whole of it as one record.  Both
// give the same lines, also where a shorter text takes the place of a longer
// one (the letter case runs over all 28 places of the text).
TEST_F(RecipeWriter, WritesEveryRowAsItsNormalisationGivesIt) {
  struct Row {
    double quantity;
    const char* unit;
    const char* text;
  } rows[] = {
      {1.5, "c ", "FLOUR"},
      {1, "me", "ONION - CHOPPED"},
      {2, "CL", "GARLIC - MINCED FINE, PEELED"},
      {1, "Lg", "eggplant, peeled and cubed"},
      {4, "sl", "x"},
      {0, "zz", "Something else - quite long"},
      {1, "ea", ""},
      {3, "TB", "a-b -c -d"},
      {1, "c", "\xC9PICE"},
  };
  for (const char* before : {"", "ABCDEFGHIJKLMNOPQRSTUVWXYZAB"}) {
    // Writes as many rows beforehand as the table holds, first with empty texts and then with 28
    // letters each, so the short texts of the table follow longer ones in the same rows.
    for (std::size_t i = 0; i < std::size(rows); ++i) AddIngredient(recipe, 1, "c ", before);
    Write();
    ClearIngredients(recipe);
    std::string expected_lines, expected_messages;
    for (const Row& row : rows) {
      AddIngredient(recipe, row.quantity, row.unit, row.text);
      // Normalises the row as the buffer stored it and not the table's own text, so both sides
      // start from the same data.
      NormalisedIngredient n = NormaliseIngredient(recipe.ingredients[recipe.ingredient_count - 1]);
      std::string line = std::string(ImportFormat::FormatQuantity(n.quantity).View()) + " " +
                         std::string(n.unit_code.View()) + " " + std::string(n.text.View());
      expected_lines += line + "\r\n";
      if (n.unit_invalid) {
        expected_messages += " Invalid unit (" + std::string(n.invalid_unit.View()) +
                             ") changed to \"ea\".\n" + line + "\n";
      }
    }
    std::string bytes = Write();
    // The first double line end after the servings closes that line and the blank one below it;
    // skipping its four characters leads to the first row.
    std::size_t from = bytes.find("\r\n\r\n", bytes.find("Servings")) + 4;
    EXPECT_EQ(bytes.substr(from, expected_lines.size()), expected_lines) << "after " << before;
    EXPECT_EQ(messages_, expected_messages) << "after " << before;
  }
}

// The written file shows quantity 1, "T " and "Butter", but these changes must stay out of the
// buffer.
TEST_F(RecipeWriter, LeavesTheRecipeBufferAsItWas) {
  AddIngredient(recipe, 0, "TB", "BUTTER");
  recipe.categories[0] = "MAIN DISH  ";
  recipe.servings = 0;
  Write();
  EXPECT_EQ(recipe.ingredients[0].quantity, 0);
  EXPECT_EQ(recipe.ingredients[0].unit, "TB");
  EXPECT_EQ(recipe.ingredients[0].text, "BUTTER");
  EXPECT_EQ(recipe.categories[0], "MAIN DISH  ");
  EXPECT_EQ(recipe.servings, 0);
}

// Blanks at the end of a slot are removed and those at the front kept, so " winter" also stays
// uncapitalised. With the blanks before the slots, an empty middle one leaves three blanks between
// "Soups" and "winter".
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
    for (int i = 0; i < 3; ++i) recipe.categories[i] = c.slots[i];
    EXPECT_EQ(Line(Write(), 3), c.line);
  }
}

// Both limits are tested from each side: 1 and 9999 are written as they are, 0 and 10000 become 1.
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
    recipe.servings = c.servings;
    EXPECT_EQ(Line(Write(), 4), c.line);
  }
}

}  // namespace
