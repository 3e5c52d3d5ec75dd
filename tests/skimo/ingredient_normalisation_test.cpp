/*
 * Runs tables of quantity, unit and text through NormaliseIngredient, joins the parts of each
 * result into one line, and compares that line and the unit warning with the expected ones. A
 * second table checks which texts IsUnitCode accepts.
 */
#include "skimo/ingredient_normalisation.hpp"

#include <gtest/gtest.h>

#include <string>

#include "shared/format/import_format.hpp"

namespace {

TEST(NormaliseIngredient, GivesTheLineOfEveryRow) {
  // Quantity 0 becomes 1, and a blank unit then gives "x " where other quantities give "ea". Sizes
  // such as "me" move into the text: "Lg " and the 26 characters of the eggplant row make 29, cut
  // to 28. "cl" depends on the text, staying a unit for wine but not for garlic. Only the first "
  // - " turns into "; ".
  struct Case {
    double quantity;
    const char* unit;
    const char* text;
    const char* line;
    const char* warning;  // the warning about the unit, if any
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
    IngredientRow row;
    row.quantity = c.quantity;
    row.unit = c.unit;
    row.text = c.text;
    NormalisedIngredient n = NormaliseIngredient(row);
    // FormatQuantity pads to seven places, so the unit code begins in the same column on every
    // line. An amount such as 0.01 shows as plus signs.
    std::string line = std::string(ImportFormat::FormatQuantity(n.quantity).View()) + " " +
                       std::string(n.unit_code.View()) + " " + std::string(n.text.View());
    EXPECT_EQ(line, c.line) << c.unit << " " << c.text;
    // The rejected unit is quoted in small letters, so "ZZ" is reported as (zz); an 8-bit
    // character stays as it is.
    std::string warning = n.unit_invalid ? " Invalid unit (" + std::string(n.invalid_unit.View()) +
                                               ") changed to \"ea\"."
                                         : "";
    EXPECT_EQ(warning, c.warning ? c.warning : "") << c.unit << " " << c.text;
  }
}

// One-letter codes include their blank, so "l " is a code and "l" is not. Characters after the
// second are ignored, which lets "ozs" pass as "oz", and letter case counts: "ML" fails where "ml"
// passes.
TEST(UnitCodes, AreComparedExactlyOnTheirFirstTwoCharacters) {
  for (const char* code : {"ml", "l ", "T ", "t ", "x ", "ea", "ds", "ozs"}) {
    EXPECT_TRUE(IsUnitCode(code)) << code;
  }
  for (const char* code : {"c", "l", "ML", "Ea", " c", "", "zz"}) {
    EXPECT_FALSE(IsUnitCode(code)) << code;
  }
}

}  // namespace
