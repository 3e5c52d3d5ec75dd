// skimo --check and sievo --check on the real binaries: for each kind of
// loss of each program a small export with that one loss, the line it gives
// (file, line number, title, kind, text) and exit code 1; clean exports exit
// 0 and write nothing but the summary; a missing export exits 2; the summary
// counts places and kinds; "-" reads standard input; -q keeps only the
// summary; the texts reach a file as the export's bytes and a terminal as
// glyphs; and the check writes no file.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/failing_call.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/test_files.hpp"

namespace {

// ---------------------------------------------------------------- CC exports

std::string Pad(std::string text, std::size_t width) {
  // Text that is already `width` long or longer comes back whole, so an overlong field is not cut
  // but pushes what follows it to the right. `width` counts the characters in front of the next
  // field: padding to 16 makes that field begin in column 17.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// An ingredient line: quantity from column 8, unit from 17, text from 23.
std::string CcIngredient(const std::string& quantity, const std::string& unit,
                         const std::string& text) {
  // Seven blanks put the quantity in column 8. The quantity has nine columns and the unit six, so
  // "tbsp" still leaves the ingredient text in column 23, while a quantity of ten characters would
  // move both later fields.
  return Pad(Pad("       " + quantity, 16) + unit, 22) + text;
}

// Line 6: times, and the servings right-aligned in columns 63 to 66.
std::string CcLine6(const std::string& servings) {
  // The second part starts in column 35 and is 27 characters long, so it ends in column 61 and the
  // last padding brings `servings` to column 63. Callers pass four characters: "   2" puts the
  // digit in column 66, while "4   " leaves it in column 63, which is the CcServingsUnread case.
  return Pad(Pad("    Prep time:  0:05", 34) + "Cook time:  0:03  Servings:", 62) + servings;
}

// The lines of one clean recipe, numbered from 1 as a CC export's recipe is
// (lines[0] is line 1).
std::vector<std::string> CcRecipe() {
  return {
      "    ***** Toast *****",
      "",
      "    ============================================================",
      "    Categories: BREAKFAST       bread",
      "",
      CcLine6("   2"),
      "    Difficulty: easy              Oven: grill",
      "    Source: our kitchen           Course: see categories",
      "    Amount      Unit  Ingredient",
      "    ----------- ----  ----------------------------",
      CcIngredient("2", "ea", "slices of bread"),
      CcIngredient("1", "T", "butter"),
      "",
      "    DIRECTIONS",
      "",
      "    Toast the bread and butter it.",
      "",
      "    *** Recipe exported from CC v1.5s ***",
  };
}

// The last line gets its CR LF too, so two joined exports can be put one after the other and the
// second starts on a line of its own. No lines give an empty text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// `lines` with line `number` replaced by `line`.
std::string With(std::vector<std::string> lines, int number, const std::string& line) {
  // `lines` is the function's own copy, so the caller's recipe stays as it was. `number` counts
  // from 1 and is not checked: it must lie between 1 and the number of lines.
  lines[number - 1] = line;
  return Joined(lines);
}

// `lines` with `extra` lines put in before line `number`.
std::string Inserting(std::vector<std::string> lines, int number,
                      const std::vector<std::string>& extra) {
  // The first extra line takes the number `number`, and the old line of that number moves down by
  // the size of `extra`. One more than the number of lines is still a valid `number` and appends.
  lines.insert(lines.begin() + (number - 1), extra.begin(), extra.end());
  return Joined(lines);
}

// The clean recipe with line `number` replaced, or with lines put in before it.
std::string CcWith(int number, const std::string& line) {
  return With(CcRecipe(), number, line);
}
// Used with 1 it puts text in front of the recipe, outside any recipe, and the title "Toast" then
// starts on a later line.
std::string CcInserting(int number, const std::vector<std::string>& extra) {
  return Inserting(CcRecipe(), number, extra);
}

// ---------------------------------------------------------------- Micro Cookbook exports

std::vector<std::string> McbRecipe() {
  return {
      "REC,\"Toast\",\"Kitchen\",\"2\"", "CLA,\"Breakfast\"",
      "ING,\"2\",\"cup\",\"\",\"milk\"", "ING,\"1\",\"tsp\",\"\",\"butter\"",
      "DIR,\"Toast the bread.\"",
  };
}

// The replacement takes the place of a whole record, so the records after it keep their numbers.
std::string McbWith(int number, const std::string& line) {
  return With(McbRecipe(), number, line);
}
std::string McbInserting(int number, const std::vector<std::string>& extra) {
  return Inserting(McbRecipe(), number, extra);
}

// ---------------------------------------------------------------- the table

struct LossCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as googletest asks.
  const char* name;
  // The path of the binary to run, not the name that the program gives itself in its messages.
  const char* program;
  std::string file;  // x.cc or x.mcb
  std::string bytes;
  // Where an export gives several lines they are joined here with "\n", and the test works out the
  // expected number of places from those line ends. A line end after the last one would make that
  // number one too high.
  std::string line;  // the one line listed, without its line end
};

// Builds the form that both programs list, for example x.cc:4: Toast: category cut to 11
// characters: 'MAINCOURSEDISHES'. `text` is what the export says; `written` is given when the
// listing also shows what became of it.
std::string Listed(const std::string& file, int line, const std::string& title,
                   const std::string& what, const std::string& text,
                   const std::string& written = "") {
  // An empty `written` leaves the last part off altogether. An example with it: "apples - peeled
  // and sliced" with the unit "me" becomes "Med Apples; peeled and sliced", 29 characters, so 'Med
  // Apples; peeled and slice' is what is written.
  return file + ":" + std::to_string(line) + ": " + title + ": " + what + ": '" + text + "'" +
         (written.empty() ? "" : " written '" + written + "'");
}

// The lines a Ctrl-Z keeps from being read, told on its own line.
std::string RestNotRead(const std::string& file, int line, const std::string& title, int lines) {
  // This form quotes no text and ends in a number, which leaves blank lines out. A whole CC recipe
  // after the Ctrl-Z has 18 lines, 5 of them blank, and so counts 13; the five records of the
  // Micro Cookbook recipe count 5. For a Ctrl-Z in the middle of a line, the rest of that line
  // counts as one.
  return file + ":" + std::to_string(line) + ": " + title +
         ": a Ctrl-Z ends the export here; lines after it not read: " + std::to_string(lines);
}

// Some rows of the table spell this text and the next one out in full, so a change of the wording
// has to reach those rows as well as these constants.
const char* const kStartMissed = "not read as a recipe start, the recipe is passed over";
const char* const kPassedOver = "text outside the columns read is passed over";
const char* const kOutsideQuotes = "text outside double quotes not read";

// Makes the rows at run time, since many of them are put together from the recipe helpers. A row
// owns its export and its expected lines as strings, so nothing in it refers to the locals below
// once the function returns.
std::vector<LossCase> LossCases() {
  // 38 characters, ten more than the 28 an ingredient text may have. What remains is "Finely
  // chopped fresh flat-le", with its first letter made a capital, so the expected lines give the
  // written text too.
  const std::string long_text = "finely chopped fresh flat-leaf parsley";
  // 81 characters, so it is over the limit of 75 by itself, without the four blanks or the "Note:
  // " that some rows put before it.
  const std::string long_direction =
      "Toast the bread on both sides until golden, then butter it while it is still hot.";
  // With the two rows and the direction line of the recipe: 102 lines.
  std::vector<std::string> hundred_and_one;
  for (int i = 0; i < 99; ++i) hundred_and_one.push_back(CcIngredient("1", "c", "milk"));
  // Records as long as their fields with one character between two of them:
  // a blank or a tab there is a separator, a letter is text outside quotes.
  std::vector<std::string> one_between = McbRecipe();
  one_between[2] = "ING,\"2\" \"cup\"\t\"\" \"milk\"";
  one_between[3] = "ING,\"1\"x\"tsp\",\"\",\"butter\"";
  std::vector<std::string> six_categories;
  for (const char* c : {"A", "B", "C", "D", "E"}) {
    six_categories.push_back(std::string("CLA,\"") + c + "\"");
  }
  const std::string title70 = std::string(58, 'A') + " and more words";
  // As long as a title can be that still closes within 80 columns.
  const std::string title63 = std::string(58, 'A') + " more";

  // Sets the program and the file name for the skimo rows. The expected lines spell "x.cc"
  // themselves, so the name here and the name there have to agree.
  auto cc = [](const char* name, std::string bytes, std::string line) {
    return LossCase{name, SKIMO_BIN, "x.cc", std::move(bytes), std::move(line)};
  };
  // The same for sievo. Some of its rows lose text that would fit alone: "thick white bread" has
  // 17 characters, ";buttered" brings it to 26, and of the unknown unit ";slices" just ";s" fits
  // within 28.
  auto mcb = [](const char* name, std::string bytes, std::string line) {
    return LossCase{name, SIEVO_BIN, "x.mcb", std::move(bytes), std::move(line)};
  };
  // A new row needs one loss and the number of the line where it shows. Replacing a line keeps the
  // recipe's numbers and inserting lines moves those that follow. The test compares the whole
  // listing, so a second loss that the changed line causes by the way must be in the row too, in
  // the order in which it is listed.
  return {
      // skimo
      cc("CcTitleCut", CcWith(1, "    ***** " + title63 + " *****"),
         Listed("x.cc", 1, title63.substr(0, 60), "title cut to 60 characters", title63)),
      cc("CcTitlePastColumn80", CcWith(1, "    ***** " + title70 + " *****"),
         Listed("x.cc", 1, "(outside a recipe)",
                "not read as a recipe start, the recipe is passed over",
                "    ***** " + title70 + " *****")),
      cc("CcCategoryCut", CcWith(4, "    Categories: MAINCOURSEDISHES"),
         Listed("x.cc", 4, "Toast", "category cut to 11 characters", "MAINCOURSEDISHES")),
      cc("CcCategoryLineMissing", CcWith(4, "    Kategories: BREAKFAST"),
         Listed("x.cc", 4, "Toast",
                "no category line, the conversion stops here and the rest of the export is lost",
                "    Kategories: BREAKFAST")),
      cc("CcServingsUnread", CcWith(6, CcLine6("4   ")),
         Listed("x.cc", 6, "Toast", "servings not read, written as 1", "4")),
      cc("CcServingsOutOfRange", CcWith(6, CcLine6("   0")),
         Listed("x.cc", 6, "Toast", "servings not read, written as 1", "0")),
      cc("CcNoteOfLine6Cut", CcWith(6, "    Note: soak the beans in cold water overnight first"),
         Listed("x.cc", 6, "Toast", "note cut at column 33",
                "Note: soak the beans in cold water overnight first")),
      cc("CcNoteOfLine8Cut", CcWith(8, "    Source: the big book of breakfasts, page 12"),
         Listed("x.cc", 8, "Toast", "note cut at column 34",
                "Source: the big book of breakfasts, page 12")),
      cc("CcNoteOfLine7Cut", CcWith(7, "    Note: " + long_direction),
         Listed("x.cc", 7, "Toast", "direction cut to 75 characters", "Note: " + long_direction)),
      cc("CcDirectionCut", CcWith(16, "    " + long_direction),
         Listed("x.cc", 16, "Toast", "direction cut to 75 characters", long_direction)),
      cc("CcDirectionLeftOfColumn5", CcWith(16, "Toast the bread and butter it."),
         Listed("x.cc", 16, "Toast", "text outside the columns read is passed over",
                "Toast the bread and butter it.")),
      cc("CcIngredientLeftOfTheQuantity",
         CcWith(11, "   x" + CcIngredient("2", "ea", "bread").substr(4)),
         Listed("x.cc", 11, "Toast", "text outside the columns read is passed over",
                "   x   2        ea    bread")),
      cc("CcIngredientTextCut", CcWith(11, CcIngredient("1", "c", long_text)),
         Listed("x.cc", 11, "Toast", "ingredient text cut to 28 characters", long_text,
                "Finely chopped fresh flat-le")),
      cc("CcIngredientTextAfterBlanksCutAtColumn50",
         CcWith(11, CcIngredient("1", "c", "   " + std::string(26, 'b') + "cd")),
         Listed("x.cc", 11, "Toast", "ingredient text cut to 28 characters",
                std::string(26, 'b') + "cd", "B" + std::string(25, 'b'))),
      cc("CcIngredientTextPushedOutByItsPrefix",
         CcWith(11, CcIngredient("6", "me", "apples - peeled and sliced")),
         Listed("x.cc", 11, "Toast", "ingredient text cut to 28 characters",
                "apples - peeled and sliced", "Med Apples; peeled and slice")),
      cc("CcUnitCut", CcWith(12, CcIngredient("1", "tbsp", "butter")),
         Listed("x.cc", 12, "Toast", "unit cut to 2 characters", "tbsp")),
      cc("CcUnitUnknown", CcWith(12, CcIngredient("2", "bx", "stock cubes")),
         Listed("x.cc", 12, "Toast", "unit not known, written as ea", "bx")),
      cc("CcQuantityUnread", CcWith(12, CcIngredient("some", "c", "milk")),
         Listed("x.cc", 12, "Toast", "quantity not read, written as 1", "some")),
      cc("CcQuantityDigitsCut", CcWith(12, CcIngredient("123456", "c", "milk")),
         Listed("x.cc", 12, "Toast", "quantity's number cut to its first 5 characters", "123456")),
      cc("CcQuantityOfALeadingPointCut", CcWith(12, CcIngredient(".6219", "c", "milk")),
         Listed("x.cc", 12, "Toast", "quantity's number cut to its first 5 characters", ".6219")),
      cc("CcQuantityZero", CcWith(12, CcIngredient("0", "c", "milk")),
         Listed("x.cc", 12, "Toast", "quantity 0 written as 1", "0")),
      cc("CcQuantityOutOfRange", CcWith(12, CcIngredient(".01", "c", "milk")),
         Listed("x.cc", 12, "Toast", "quantity out of range, written as +++++", ".01")),
      cc("CcQuantityFractionDropped", CcWith(12, CcIngredient("1234 1/2", "c", "milk")),
         Listed("x.cc", 12, "Toast", "quantity too wide for its field, its fraction dropped",
                "1234 1/2")),
      cc("CcLinesPastTheHundredPlaces", CcInserting(13, hundred_and_one),
         Listed("x.cc", 111, "Toast", "line dropped, the recipe's 100 places are full",
                CcIngredient("1", "c", "milk")) +
             "\n" +
             Listed("x.cc", 115, "Toast", "line dropped, the recipe's 100 places are full",
                    "    Toast the bread and butter it.")),
      cc("CcRecipeStartNotRecognised", CcInserting(1, {"    ***** Broken title", ""}),
         Listed("x.cc", 1, "(outside a recipe)",
                "not read as a recipe start, the recipe is passed over", "    ***** Broken title")),
      cc(
          "CcExportEndsInsideTheRecipe",
          [] {
            std::vector<std::string> lines = CcRecipe();
            lines.resize(16);
            return Joined(lines);
          }(),
          Listed("x.cc", 16, "Toast", "the export ends inside this recipe",
                 "    Toast the bread and butter it.")),
      // Lines a person reads as a recipe start that the reader does not take.
      cc("CcStartAfterFiveBlanks", CcInserting(1, {"     ***** BEEF STEW *****"}),
         Listed("x.cc", 1, "(outside a recipe)", kStartMissed, "     ***** BEEF STEW *****")),
      cc("CcStartAfterThreeBlanks", CcInserting(1, {"   ***** Stew *****"}),
         Listed("x.cc", 1, "(outside a recipe)", kStartMissed, "   ***** Stew *****")),
      cc("CcStartAfterATab", CcInserting(1, {"\t***** Stew *****"}),
         Listed("x.cc", 1, "(outside a recipe)", kStartMissed, "\t***** Stew *****")),
      cc("CcStartWithoutItsBlank", CcInserting(1, {"    *****No blank after"}),
         Listed("x.cc", 1, "(outside a recipe)", kStartMissed, "    *****No blank after")),
      cc(
          "CcEndMarkerMissing",
          [] {
            std::vector<std::string> lines = CcRecipe();
            lines.pop_back();
            return Joined(lines) + Joined(CcRecipe());
          }(),
          Listed("x.cc", 18, "Toast",
                 "the recipe before has no end marker; this recipe becomes its directions",
                 "    ***** Toast *****")),
      cc("CcCtrlZBeforeTheEnd", Joined(CcRecipe()) + "\x1A" + Joined(CcRecipe()),
         RestNotRead("x.cc", 19, "(outside a recipe)", 13)),
      cc("CcCtrlZInsideTheDirections", CcWith(16, "    Toast\x1Athe bread."),
         Listed("x.cc", 16, "Toast", "the export ends inside this recipe", "    Toast") + "\n" +
             RestNotRead("x.cc", 16, "Toast", 2)),
      cc("CcTextAfterTheClosingMarker", CcWith(1, "    ***** Toast ***** (serves two)"),
         Listed("x.cc", 1, "Toast", kPassedOver, "    ***** Toast ***** (serves two)")),
      cc("CcCategoryLineLeftOfItsMarker", CcWith(4, "  x Categories: BREAKFAST       bread"),
         Listed("x.cc", 4, "Toast", kPassedOver, "  x Categories: BREAKFAST       bread")),
      cc("CcCategoryLineColumn16", CcWith(4, "    Categories:XBREAKFAST       bread"),
         Listed("x.cc", 4, "Toast", kPassedOver, "    Categories:XBREAKFAST       bread")),
      cc("CcNoteLeftOfColumn5", CcWith(8, "  x Note: from grandmother"),
         Listed("x.cc", 8, "Toast", kPassedOver, "  x Note: from grandmother")),
      cc("CcTextAfterDirections", CcWith(14, "    DIRECTIONS (for two)"),
         Listed("x.cc", 14, "Toast", kPassedOver, "    DIRECTIONS (for two)")),

      // sievo
      mcb("McbTitleCut", McbWith(1, "REC,\"" + title70 + "\",\"Kitchen\",\"2\""),
          Listed("x.mcb", 1, title70.substr(0, 60), "title cut to 60 characters", title70)),
      mcb("McbTitleUnread", McbWith(1, "REC,\"Toast\""),
          Listed("x.mcb", 1, "Untitled", "title not read, written as Untitled", "Toast")),
      mcb("McbServingsUnread", McbWith(1, "REC,\"Toast\",\"Kitchen\",\"four\""),
          Listed("x.mcb", 1, "Toast", "servings not read, written as 1", "four")),
      mcb("McbServingsPastTheRecordLength",
          McbWith(1, "REC,\"Toast\",\"" + std::string(95, 'k') + "\",\"2\""),
          Listed("x.mcb", 1, "Toast", "servings not read, written as 1", "2")),
      mcb("McbCategoryCut", McbWith(2, "CLA,\"fruit dishes and bakes\""),
          Listed("x.mcb", 2, "Toast", "category cut to 11 characters", "fruit dishes and bakes")),
      mcb("McbSixthCategory", McbInserting(3, six_categories),
          Listed("x.mcb", 7, "Toast", "category dropped, 5 are already waiting", "E")),
      mcb("McbSixthCategoryOfTwoFields",
          McbInserting(
              3, {"CLA,\"A\"", "CLA,\"B\"", "CLA,\"C\"", "CLA,\"D\"", "CLA,\"Main\",\"Dish\""}),
          Listed("x.mcb", 7, "Toast", "category dropped, 5 are already waiting",
                 "\"Main\",\"Dish\"")),
      mcb("McbAmountCut", McbWith(3, "ING,\"1.5000000001\",\"cup\",\"\",\"milk\""),
          Listed("x.mcb", 3, "Toast", "amount cut to 10 characters", "1.5000000001")),
      mcb("McbQuantityUnread", McbWith(3, "ING,\"some\",\"cup\",\"\",\"milk\""),
          Listed("x.mcb", 3, "Toast", "quantity not read, written as 1", "some")),
      mcb("McbQuantityDigitsCut", McbWith(3, "ING,\"1/123456\",\"cup\",\"\",\"milk\""),
          Listed("x.mcb", 3, "Toast", "quantity's number cut to its first 5 characters",
                 "1/123456")),
      mcb("McbAmountOfALeadingPointCut", McbWith(3, "ING,\".6219\",\"cup\",\"\",\"milk\""),
          Listed("x.mcb", 3, "Toast", "quantity's number cut to its first 5 characters", ".6219")),
      mcb("McbQuantityFromTheUnit", McbWith(3, "ING,\"1\",\"16-oz\",\"\",\"can pears\""),
          Listed("x.mcb", 3, "Toast", "quantity replaced by the amount in the unit", "16-oz")),
      mcb("McbUnitCut", McbWith(3, "ING,\"1\",\"cup, heaped\",\"\",\"flour\""),
          Listed("x.mcb", 3, "Toast", "unit cut to 10 characters", "cup, heaped")),
      mcb("McbUnitUnknown", McbWith(4, "ING,\"4\",\"Tbsp\",\"cold\",\"butter\""),
          Listed("x.mcb", 4, "Toast", "unit not known, written as ea", "Tbsp")),
      mcb("McbNoteCut", McbWith(3, "ING,\"1\",\"cup\",\"chopped very finely indeed\",\"onion\""),
          Listed("x.mcb", 3, "Toast", "note cut to 20 characters", "chopped very finely indeed")),
      mcb("McbIngredientTextCut", McbWith(3, "ING,\"1\",\"cup\",\"\",\"" + long_text + "\""),
          Listed("x.mcb", 3, "Toast", "ingredient text cut to 28 characters", long_text,
                 "Finely chopped fresh flat-le")),
      mcb("McbIngredientTextCutByTheUnitAdded",
          McbWith(3, "ING,\"1\",\"slices\",\"buttered\",\"thick white bread\""),
          Listed("x.mcb", 3, "Toast", "unit not known, written as ea", "slices") + "\n" +
              Listed("x.mcb", 3, "Toast", "ingredient text cut to 28 characters",
                     "thick white bread", "Thick white bread;buttered;s")),
      mcb("McbIngredientBeforeTheFirstRecipe", McbInserting(1, {"ING,\"1\",\"cup\",\"\",\"milk\""}),
          Listed("x.mcb", 1, "(outside a recipe)", "ingredient before the first recipe dropped",
                 "ING,\"1\",\"cup\",\"\",\"milk\"")),
      mcb("McbDirectionCut", McbWith(5, "DIR,\"" + long_direction + "\""),
          Listed("x.mcb", 5, "Toast", "direction cut to 75 characters", long_direction)),
      mcb("McbRecordOfNoKnownKind", McbInserting(5, {"NOTE,\"serve at once\""}),
          Listed("x.mcb", 5, "Toast", "record of no known kind passed over",
                 "NOTE,\"serve at once\"")),
      mcb("McbRecordsWithoutQuotes",
          Joined({"REC,Apple Pie,4", "CLA,Desserts", "ING,1,cup,,flour", "DIR,Mix well and bake."}),
          Listed("x.mcb", 1, "Untitled", kOutsideQuotes, "REC,Apple Pie,4") + "\n" +
              Listed("x.mcb", 2, "Untitled", kOutsideQuotes, "CLA,Desserts") + "\n" +
              Listed("x.mcb", 3, "Untitled", kOutsideQuotes, "ING,1,cup,,flour") + "\n" +
              Listed("x.mcb", 4, "Untitled", kOutsideQuotes, "DIR,Mix well and bake.")),
      mcb("McbIngredientsOneCharacterBetweenFields", Joined(one_between),
          Listed("x.mcb", 4, "Toast", kOutsideQuotes, one_between[3])),
      mcb("McbDirectionsLetterBeforeAnUnclosedField", McbWith(5, "DIR,x\"Toast the bread."),
          Listed("x.mcb", 5, "Toast", kOutsideQuotes, "DIR,x\"Toast the bread.")),
      mcb("McbDirectionsSecondField", McbWith(5, "DIR,\"Toast the bread.\",\"and eat it\""),
          Listed("x.mcb", 5, "Toast", "field not read", "and eat it")),
      mcb("McbIngredientsFifthField", McbWith(3, "ING,\"2\",\"cup\",\"\",\"milk\",\"warm\""),
          Listed("x.mcb", 3, "Toast", "field not read", "warm")),
      mcb("McbHalfOunceUnit", McbWith(3, "ING,\"1\",\"1/2 oz\",\"\",\"cheese\""),
          Listed("x.mcb", 3, "Toast", "amount in the unit not read", "1/2 oz")),
      mcb("McbCategoryWithoutARecipe", Joined({"CLA,\"Main\",\"Dish\""}),
          Listed("x.mcb", 1, "(outside a recipe)", "category dropped, no recipe follows",
                 "\"Main\",\"Dish\"")),
      mcb("McbCtrlZBeforeTheEnd", Joined(McbRecipe()) + "\x1A" + Joined(McbRecipe()),
          RestNotRead("x.mcb", 6, "Toast", 5)),
  };
}

// A parameterised test on top of the work folder helper; googletest makes a new object of it for
// each row. The comparison of the folder's entries needs a folder that holds nothing but what the
// test puts there.
class CheckListsEachLoss : public InWorkFolder<testing::TestWithParam<LossCase>> {
 protected:
  // The base can be named without its template arguments here because this class is not a template
  // itself.
  CheckListsEachLoss() : InWorkFolder("check_loss") {}
};

// Gives the names in the order of the directory, which is not a sorted one; a caller that expects
// more than one name would have to sort them first. Hidden files are included.
std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.c_str());
  // A folder that cannot be opened gives an empty list. The caller compares with a list of one
  // name, so this fails the test instead of passing unnoticed.
  if (dir == nullptr) return names;
  // A null ends the loop, at the end of the folder and on a read error alike.
  while (dirent* entry = readdir(dir)) {
    // Copied at once, because the entry belongs to the directory stream and the next readdir may
    // overwrite it.
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// Counts line ends, not lines: a last line without its "\n" is not counted, so "a\nb" gives 1 and
// "a\nb\n" gives 2.
int LinesIn(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// The output is split in front of its last line: what comes before must be the row's text to the
// byte, and the last line is the summary, of which just the count of places is compared.
TEST_P(CheckListsEachLoss, WithItsFileLineTitleKindAndText) {
  const LossCase& c = GetParam();
  Put(c.file, c.bytes);
  ChildProcess child(c.program, {"--check", c.file}, folder_.Path());
  ChildOutcome outcome = child.Run();
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, "");
  // The row's text has no line end after its last line, hence the 1 added. McbRecordsWithoutQuotes
  // holds three line ends and so stands for four places.
  int places = LinesIn(c.line) + 1;
  // Starting two from the end steps over the summary's own line end, so the one found is the line
  // end before the summary. In "a\nsum\n", of 6 characters, the search starts at 4 and finds 1,
  // and the first 1 character is the listing.
  std::size_t summary = outcome.out.rfind('\n', outcome.out.size() - 2);
  // Output of a single line, or none at all, has no such line end. The test stops here then, since
  // there is no listing to compare.
  ASSERT_NE(summary, std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.out.substr(0, summary), c.line);
  // The comma and blank in front keep the number from matching the end of a longer one, so "1
  // place" is not found in "11 places". The word is in the singular for one place.
  EXPECT_NE(outcome.out.find(", " + std::to_string(places) +
                             (places == 1 ? " place listed, of " : " places listed, of ")),
            std::string::npos)
      << outcome.out;
  // The check writes no file: the folder holds the export alone.
  EXPECT_EQ(FolderEntries(folder_.Path()), std::vector<std::string>{c.file});
}

// The rows' names replace the running numbers googletest would give, so a failing test reads
// Kinds/CheckListsEachLoss.WithItsFileLineTitleKindAndText/CcTitleCut, and one loss can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Kinds, CheckListsEachLoss, testing::ValuesIn(LossCases()),
                         [](const testing::TestParamInfo<LossCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------- the rest

class Check : public InWorkFolder<testing::Test> {
 protected:
  // The fixture for tests that need several runs or exports; a test that puts more than one export
  // in the folder gives them different names.
  Check() : InWorkFolder("check") {}
  // The program runs in the work folder, so `args` can name exports without a path, and the listed
  // lines then show those short names. `stdin_name` is a file of the same folder.
  ChildOutcome Run(const char* program, std::vector<std::string> args,
                   const std::string& stdin_name = "") {
    ChildProcess child(program, std::move(args), folder_.Path());
    // Has to be set before the child runs. With an empty name the option keeps its default.
    if (!stdin_name.empty()) child.options.stdin_path = Path(stdin_name);
    return child.Run();
  }
};

// What the summary says of the fields the import file has no place for.
const std::string kNotCarried = "; not carried, the import file has no place for them: ";
// Those of the clean CC recipe, two of them, and of the Micro Cookbook one.
const std::string kTwoCcRecipesNotCarried =
    kNotCarried + "4 times, 2 difficulties, 2 ovens, 2 sources, 2 courses";
const std::string kOneCcRecipeNotCarried =
    kNotCarried + "2 times, 1 difficulty, 1 oven, 1 source, 1 course";

// The fields the import file has no place for are counted in the summary,
// not listed, and leave the exit code 0.
TEST_F(Check, CleanExportsExitZeroWithTheSummaryAlone) {
  // Two recipes in one export and one in the other, so the summaries are checked with plural and
  // singular words.
  Put("clean.cc", Joined(CcRecipe()) + Joined(CcRecipe()));
  Put("clean.mcb", Joined(McbRecipe()));
  ChildOutcome cc = Run(SKIMO_BIN, {"--check", "clean.cc"});
  EXPECT_EQ(cc.exit_code, 0);
  EXPECT_EQ(cc.out, "2 recipes read, 0 places listed, of 0 kinds" + kTwoCcRecipesNotCarried + "\n");
  EXPECT_EQ(cc.err, "");
  ChildOutcome mcb = Run(SIEVO_BIN, {"--check", "clean.mcb"});
  EXPECT_EQ(mcb.exit_code, 0);
  EXPECT_EQ(mcb.out, "1 recipe read, 0 places listed, of 0 kinds" + kNotCarried + "1 source\n");
  EXPECT_EQ(mcb.err, "");
  // No file is given for standard input, so the zero recipes expected here rest on the child then
  // reading an empty input. With no recipe there are no fields left behind either, and the summary
  // ends after the kinds.
  ChildOutcome empty = Run(SIEVO_BIN, {"--check", "-"});
  EXPECT_EQ(empty.exit_code, 0);
  EXPECT_EQ(empty.out, "0 recipes read, 0 places listed, of 0 kinds\n");
}

// The reason goes to standard error under the program's own name, and standard output stays empty:
// there is no summary for an export that could not be opened.
TEST_F(Check, AMissingExportExitsTwoWithItsReason) {
  ChildOutcome cc = Run(SKIMO_BIN, {"--check", "missing.cc"});
  EXPECT_EQ(cc.exit_code, 2);
  EXPECT_EQ(cc.out, "");
  EXPECT_EQ(cc.err, "skimo: missing.cc: No such file or directory\n");
  ChildOutcome mcb = Run(SIEVO_BIN, {"--check", "missing.mcb"});
  EXPECT_EQ(mcb.exit_code, 2);
  EXPECT_EQ(mcb.out, "");
  EXPECT_EQ(mcb.err, "sievo: missing.mcb: No such file or directory\n");
}

// The README's first example: the bundled recipes.cc lists its two places;
// clean.cc beside it checks clean and then converts.
TEST_F(Check, TheBundledSamplesOneWithItsPlacesTheOtherConvertingWithoutLoss) {
  // The samples are copied into the work folder, so the conversion below writes its clean.lw there
  // and not beside the samples.
  Put("recipes.cc", ReadFile(std::string(SAMPLES_DIR) + "/recipes.cc"));
  Put("clean.cc", ReadFile(std::string(SAMPLES_DIR) + "/clean.cc"));
  ChildOutcome listing = Run(SKIMO_BIN, {"--check", "recipes.cc"});
  EXPECT_EQ(listing.exit_code, 1);
  // Two listed lines and the summary.
  EXPECT_EQ(LinesIn(listing.out), 3) << listing.out;
  EXPECT_NE(listing.out.find("4 recipes read, 2 places listed"), std::string::npos);
  ChildOutcome clean = Run(SKIMO_BIN, {"--check", "-q", "clean.cc"});
  EXPECT_EQ(clean.exit_code, 0);
  // A search for the text at position 0 alone, which asks whether the output begins with it. The
  // fields not carried, which follow, are left open here.
  EXPECT_EQ(clean.out.rfind("2 recipes read, 0 places listed, of 0 kinds", 0), 0u) << clean.out;
  // Without --check this is a conversion, from the first name to the second, and -q leaves its
  // standard output empty.
  ChildOutcome converted = Run(SKIMO_BIN, {"-q", "clean.cc", "clean.lw"});
  EXPECT_EQ(converted.exit_code, 0);
  EXPECT_EQ(converted.out, "");
  EXPECT_NE(Get("clean.lw").find("     Title: Tomato Salad \r\n"), std::string::npos);
}

// Exports whose import file keeps all they say: nothing listed, exit 0.
TEST_F(Check, NothingIsListedThatTheImportFileKeeps) {
  // Local to this test. `summary` is given without its line end, which the comparison adds.
  struct Kept {
    const char* program;
    std::string file;
    std::string bytes;
    std::string summary;
  };
  const std::string cc_summary =
      "1 recipe read, 0 places listed, of 0 kinds" + kOneCcRecipeNotCarried;
  const std::string mcb_summary =
      "1 recipe read, 0 places listed, of 0 kinds" + kNotCarried + "1 source";
  const std::vector<Kept> cases = {
      // A line of stars between recipes is no recipe start.
      {SKIMO_BIN, "stars.cc", CcInserting(1, {"    " + std::string(40, '*')}), cc_summary},
      // A Ctrl-Z with nothing but line ends after it.
      {SKIMO_BIN, "ctrlz.cc", Joined(CcRecipe()) + "\x1A\r\n\x1A", cc_summary},
      {SIEVO_BIN, "ctrlz.mcb", Joined(McbRecipe()) + "\x1A", mcb_summary},
      // The amount in an "oz" unit in place of an empty amount.
      {SIEVO_BIN, "ounces.mcb", McbWith(3, "ING,\"\",\"16-oz\",\"\",\"can pears\""), mcb_summary},
      // Only the ";" that the conversion puts before an empty unit is cut.
      {SIEVO_BIN, "semicolon.mcb",
       McbWith(3, "ING,\"1\",\"\",\"\",\"" + std::string(28, 'p') + "\""), mcb_summary},
      // Fields joined into one category, the comma between them outside quotes.
      {SIEVO_BIN, "fields.mcb", McbWith(2, "CLA,\"Main\",\"Dish\""), mcb_summary},
  };
  // The exports share one folder, so each row has a file name of its own, and that name in the
  // messages tells which row failed.
  for (const Kept& c : cases) {
    Put(c.file, c.bytes);
    ChildOutcome outcome = Run(c.program, {"--check", c.file});
    EXPECT_EQ(outcome.exit_code, 0) << c.file;
    EXPECT_EQ(outcome.out, c.summary + "\n") << c.file;
  }
}

// A read of the export that fails is the run-time error report, whose
// reason line names the export, also standard input's "-".
TEST_F(Check, AFailedReadNamesTheExportInTheReasonLine) {
  Put("x.cc", Joined(CcRecipe()));
  Put("x.mcb", Joined(McbRecipe()));
  // This path lies beside the work folder, not in it, so the test removes the file itself at the
  // end.
  const std::string mark = folder_.Path() + ".failed";
  // `program` is the path of the binary and `prog` the name that its messages on standard error
  // begin with.
  struct Road {
    const char* program;
    const char* prog;
    std::string file;
    bool from_stdin;
  };
  // Both programs, each once with the export named and once with it on standard input.
  for (const Road& road :
       {Road{SKIMO_BIN, "skimo", "x.cc", false}, Road{SKIMO_BIN, "skimo", "x.cc", true},
        Road{SIEVO_BIN, "sievo", "x.mcb", false}, Road{SIEVO_BIN, "sievo", "x.mcb", true}}) {
    // Both the argument given to the program and the name its reason line must show.
    const std::string name = road.from_stdin ? "-" : road.file;
    ChildOutcome outcome;
    {
      // The inner block bounds the life of `failing` to this one run, so it is gone before the
      // results are checked and before the next round makes its own.
      FailingCall failing("read", 1, EIO, mark);
      outcome = Run(road.program, {"--check", name}, road.from_stdin ? road.file : "");
    }
    // The same number is expected in the exit code, in the report on standard output and in the
    // reason on standard error. Just the last of these names the export.
    EXPECT_EQ(outcome.exit_code, 162) << road.prog << " " << name;
    EXPECT_EQ(outcome.out, "Runtime error 162 at 0001:0002.\n") << road.prog << " " << name;
    EXPECT_EQ(outcome.err, std::string(road.prog) + ": Runtime error 162 at 0001:0002: " + name +
                               ": Input/output error\n");
  }
  ::unlink(mark.c_str());
}

// Two recipes, three places of two kinds; the same from standard input
// (named "-"); -q keeps the summary alone.
TEST_F(Check, TheSummaryCountsRecipesPlacesAndKindsAlsoFromStandardInputAndQuiet) {
  std::vector<std::string> second = CcRecipe();
  second[10] = CcIngredient("1", "zz", "salt");
  second[11] = CcIngredient("2", "bx", "stock cubes");
  Put("two.cc", CcWith(4, "    Categories: MAINCOURSEDISHES") + Joined(second));
  // The two unknown units are one kind and the cut category is the other: three places, two kinds.
  const std::string expected =
      "two.cc:4: Toast: category cut to 11 characters: 'MAINCOURSEDISHES'\n"
      "two.cc:29: Toast: unit not known, written as ea: 'zz'\n"
      "two.cc:30: Toast: unit not known, written as ea: 'bx'\n"
      "2 recipes read, 3 places listed, of 2 kinds" +
      kTwoCcRecipesNotCarried + "\n";
  ChildOutcome named = Run(SKIMO_BIN, {"--check", "two.cc"});
  EXPECT_EQ(named.exit_code, 1);
  EXPECT_EQ(named.out, expected);

  ChildOutcome piped = Run(SKIMO_BIN, {"--check", "-"}, "two.cc");
  EXPECT_EQ(piped.exit_code, 1);
  std::string from_stdin = expected;
  // Takes the six characters of "two.cc" out and leaves the colon, so "two.cc:29:" becomes
  // "-:29:". The search goes on from the place just changed, and as "-" cannot form the name
  // again, the loop ends.
  for (std::size_t at = from_stdin.find("two.cc:"); at != std::string::npos;
       at = from_stdin.find("two.cc:", at)) {
    from_stdin.replace(at, 6, "-");
  }
  EXPECT_EQ(piped.out, from_stdin);

  ChildOutcome quiet = Run(SKIMO_BIN, {"--check", "-q", "two.cc"});
  // -q takes the listed lines away but not the exit code, so a script can still tell that there
  // were losses.
  EXPECT_EQ(quiet.exit_code, 1);
  EXPECT_EQ(quiet.out,
            "2 recipes read, 3 places listed, of 2 kinds" + kTwoCcRecipesNotCarried + "\n");

  // A cut category in the first recipe and an unknown unit in the second. The REC line is taken
  // from the vector without a line end, so one is added by hand, and as both recipes carry
  // "Kitchen" the summary counts 2 sources.
  Put("two.mcb", McbWith(2, "CLA,\"fruit dishes and bakes\"") + McbRecipe()[0] + "\r\n" +
                     "ING,\"4\",\"Tbsp\",\"cold\",\"butter\"\r\n");
  ChildOutcome mcb = Run(SIEVO_BIN, {"--check", "-q", "-"}, "two.mcb");
  EXPECT_EQ(mcb.exit_code, 1);
  EXPECT_EQ(mcb.out, "2 recipes read, 2 places listed, of 2 kinds" + kNotCarried + "2 sources\n");
}

// Every listed line keeps its form whatever its length, also past the 512
// bytes of a line the listing puts together in place, and wherever the
// output buffer ends: listings of more than 64 KB under names of several
// lengths (the export in folders of long names).  Each line is 128 bytes,
// its line number's digits and the name: under the middle name of 381
// characters the lines up to 999 are 512 bytes at most, those from 1000 on
// longer.
TEST_F(Check, LongLinesAndLongListingsKeepTheirForm) {
  const std::string text = "finely chopped fresh flat-leaf parsley";
  // Even under the shortest name a line has more than 130 bytes, so 1500 of them come to over
  // 195,000 bytes, well past 64 KB.
  const int kPlaces = 1500;
  std::vector<std::string> lines = {"REC,\"Toast\",\"Kitchen\",\"2\""};
  for (int i = 0; i < kPlaces; ++i) lines.push_back("ING,\"1\",\"cup\",\"\",\"" + text + "\"");
  const std::string bytes = Joined(lines);
  // The names are 5, 381 and 507 characters long with "x.mcb" and the slashes: 240 + 1 + 134 + 1 +
  // 5 is 381, and with the 128 bytes and three digits that makes 512. The length is spread over
  // two folders because one name in a path is commonly limited to 255 bytes.
  const std::vector<std::vector<std::string>> folders = {
      {},
      {std::string(240, 'f'), std::string(134, 'g')},
      {std::string(250, 'h'), std::string(250, 'i')}};
  for (const std::vector<std::string>& path : folders) {
    std::string name;
    for (const std::string& folder : path) {
      name += folder;
      // Each folder is made before the slash and the next name are added, since mkdir makes one
      // level at a time and needs its parent to exist.
      ASSERT_EQ(mkdir(Path(name).c_str(), 0700), 0) << name;
      name += "/";
    }
    name += "x.mcb";
    Put(name, bytes);
    std::string expected;
    for (int i = 0; i < kPlaces; ++i) {
      expected += Listed(name, i + 2, "Toast", "ingredient text cut to 28 characters", text,
                         "Finely chopped fresh flat-le") +
                  "\n";
    }
    expected += "1 recipe read, " + std::to_string(kPlaces) + " places listed, of 1 kind" +
                kNotCarried + "1 source\n";
    ChildOutcome outcome = Run(SIEVO_BIN, {"--check", name});
    EXPECT_EQ(outcome.exit_code, 1);
    // The length of the name tells the three rounds apart better than the name itself, which is
    // mostly one letter repeated.
    EXPECT_EQ(outcome.out, expected) << name.size();
  }
}

// A title and a text holding escape sequences and 8-bit bytes: to a file the
// export's bytes, on a terminal glyphs that cannot drive it.
const std::string kHostileTitle =
    "Stew \x1B[2J \x9B"
    "2J Cr\x8Ame";

// The title's literal is split after \x9B because a hex escape takes as many hex digits as follow,
// and the 2 of "2J" would otherwise become part of it.
TEST_F(Check, TextsToAFileAreTheExportsBytes) {
  // The unit is two characters long, so it is not cut and gives one place, as an unknown unit.
  std::string bytes = CcWith(12, CcIngredient("1", "b\x1B", "milk"));
  bytes.replace(bytes.find("Toast"), 5, kHostileTitle);
  Put("x.cc", bytes);
  ChildOutcome outcome = Run(SKIMO_BIN, {"--check", "x.cc"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.out, "x.cc:12: " + kHostileTitle +
                             ": unit not known, written as ea: 'b\x1B'\n"
                             "1 recipe read, 1 place listed, of 1 kind" +
                             kOneCcRecipeNotCarried + "\n");
}

// On a terminal the export's bytes are glyphs; the file name is the user's
// own text, as the locale prints it.
TEST_F(Check, TextsOnATerminalAreGlyphsAndTheNameAsTyped) {
  std::string bytes = CcWith(12, CcIngredient("1", "b\x1B", "milk"));
  bytes.replace(bytes.find("Toast"), 5, kHostileTitle);
  // The è is written as its two UTF-8 bytes. The title has an è too, but as the single byte 0x8A,
  // so the screen shows whether the name and the export's text are each treated in their own way.
  const std::string name = "cr\xC3\xA8me.cc";
  Put(name, bytes);
  PtySession session;
  ASSERT_TRUE(session.Start(SKIMO_BIN, {"--check", name}, folder_.Path()));
  // Waits for the program to end before the output is looked at, so that the checks below see the
  // whole of it.
  EXPECT_EQ(session.WaitForExit(), 1);
  // Unsigned, because where plain char is signed the bytes from 0x80 up would be negative: they
  // would fail the test against 0x20 and could never equal 0x9B.
  for (unsigned char byte : session.Output()) {
    EXPECT_TRUE(byte >= 0x20 || byte == '\r' || byte == '\n') << "control byte " << int(byte);
    // 0x9B is the one-byte form of ESC [ on terminals that take 8-bit control codes. The UTF-8
    // bytes of the glyphs expected here do not contain it.
    EXPECT_NE(byte, 0x9B);
  }
  // The bytes are shown as code page 437 has them: 0x1B as a left arrow, 0x9B as a cent sign and
  // 0x8A as è. The "[2J" after the arrow is then plain text and clears nothing.
  EXPECT_TRUE(
      session.Screen().Contains("cr\u00E8me.cc:12: Stew \u2190[2J \u00A22J Cr\u00E8me: "
                                "unit not known, written as ea: 'b\u2190'"))
      << session.Screen().Dump();
  EXPECT_TRUE(session.Screen().Contains("1 recipe read, 1 place listed, of 1 kind"));
  // Looks at the same output from the terminal's side: the session met no escape sequence that it
  // does not know.
  EXPECT_TRUE(session.Screen().UnknownSequences().empty());
}

}  // namespace
