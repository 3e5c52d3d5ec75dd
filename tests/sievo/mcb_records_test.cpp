#include "sievo/mcb_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/memory_file.hpp"

namespace {

const std::string kHeader =
    "-------------- Recipe Converted for Ladlewright Importing -------------------";
const std::string kEnd(77, '-');

// What a conversion gave: the import file and every title the run told.
struct Conversion {
  std::string import_file;
  std::vector<std::string> titles;
};

// Converts `export_bytes` as the run does.
Conversion ConvertTelling(std::string_view export_bytes) {
  // The reader and writer hold large buffers: kept out of the stack.
  static TextReader in;
  static TextWriter out;
  Conversion result;
  auto collect = [](std::string_view title, void* context) {
    static_cast<Conversion*>(context)->titles.emplace_back(title);
  };
  MemoryFile export_file(export_bytes), import_file;
  EXPECT_EQ(in.OpenDescriptor(export_file.Descriptor()), 0);
  out.OpenDescriptor(import_file.Descriptor(), LineEnd::kCrLf);
  Mcb::ConvertExport(in, out, collect, &result);
  result.import_file = import_file.Bytes();
  return result;
}

// The import-file bytes of `export_bytes`.
std::string Convert(std::string_view export_bytes) {
  return ConvertTelling(export_bytes).import_file;
}

// Lines joined with CR LF, each ended by one.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The start of a recipe block titled "R", as the import file has it.
const std::string kRecipeR = "REC,\"R\",\"3\"\r\n";
std::string BlockR(std::initializer_list<std::string> lines) {
  std::string bytes = Lines({kHeader, "", "     Title: R"});
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes + kEnd + "\r\n";
}

TEST(McbRecords, TitleIsBetweenTheFirstTwoQuotesNeitherOfThemLast) {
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
    Conversion run = ConvertTelling(c.record + "\r\n");
    EXPECT_EQ(run.import_file, Lines({kHeader, "", "     Title: " + c.title, kEnd})) << c.record;
    EXPECT_EQ(run.titles, std::vector<std::string>{c.title}) << c.record;
  }
}

TEST(McbRecords, ARecipeClosesThePreviousOneOnlyAfterTheFirst) {
  const std::string head = Lines({kHeader, "", "     Title: Soup"});
  EXPECT_EQ(Convert(R"(REC,"Soup","2")"), head + kEnd + "\r\n");
  EXPECT_EQ(Convert("REC,\"Soup\",\"2\"\r\nREC,\"Soup\",\"2\"\r\n"),
            head + kEnd + "\r\n" + head + kEnd + "\r\n");
}

TEST(McbRecords, ServingsComeFromTheLastQuotedFieldAsASigned16BitNumber) {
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
  // The servings show on the categories line of the recipe.
  const std::string kServings = "  Servings: ";
  for (const Case& c : cases) {
    std::string import_file = Convert(std::string(c.record) + "\r\nCLA,\"x\"\r\n");
    std::size_t at = import_file.find(kServings);
    ASSERT_NE(at, std::string::npos) << c.record;
    at += kServings.size();
    EXPECT_EQ(import_file.substr(at, import_file.find('\r', at) - at), std::to_string(c.servings))
        << c.record;
  }
}

TEST(McbRecords, CategoriesJoinQuotedTextsCutAt11AndFoldTheirCase) {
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
    // Written once, at the ingredient: none is left for the end of the file.
    EXPECT_EQ(Convert(kRecipeR + std::string(c.record) + "\r\nING,\"1\",\"cup\",\"\",\"x\"\r\n"),
              BlockR({"Categories: " + std::string(c.written) + " ", "  Servings: 3", "",
                      "   1.00 c  X"}))
        << c.record;
  }
}

TEST(McbRecords, ASixthCategoryWhileFiveArePendingIsIgnored) {
  EXPECT_EQ(Convert("REC,\"R\",\"-2\"\nCLA,\"a\"\nCLA,\"b\"\nCLA,\"c\"\nCLA,\"d\"\nCLA,\"e\"\n"
                    "CLA,\"f\"\nCLA,\"g\"\nING,\"1\",\"cup\",\"\",\"nuts\"\n"),
            BlockR({"Categories: A B C D E ", "  Servings: -2", "", "   1.00 c  Nuts"}));
}

TEST(McbRecords, IngredientLinesCarryQuantityUnitCodeAndBuiltText) {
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
    EXPECT_EQ(Convert(kRecipeR + std::string(c.record) + "\r\n"), BlockR({std::string(c.line)}))
        << c.record;
  }
}

// Amounts the quantity parser takes and rejects (a zero byte among them):
// the quantity is the parser's, 1 for a rejected text.
TEST(McbRecords, TheQuantityIsTheAmountsOrOneWhenTheParserRejectsIt) {
  using namespace std::string_view_literals;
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
    std::string record = "ING,\"" + std::string(c.amount) + "\",\"cup\",\"\",\"x\"\r\n";
    EXPECT_EQ(Convert(kRecipeR + record), BlockR({std::string(c.field) + " c  X"}))
        << "'" << c.amount << "' (" << c.amount.size() << " bytes)";
  }
}

TEST(McbRecords, OnlyTheFirstDirectionOfARecipeHasABlankLineBeforeIt) {
  std::string long_text(80, 'd');
  EXPECT_EQ(Convert(kRecipeR + "DIR,\"Mix well.\"\r\nDIR,\"Bake.\r\nDIR,\r\nDIR,\"" + long_text +
                    "\"\r\n" + kRecipeR + "DIR,\"Serve.\"\r\n"),
            Lines({kHeader, "", "     Title: R", "", "  Mix well.", "  Bake.", "  ",
                   "  " + long_text.substr(0, 75), kEnd, kHeader, "", "     Title: R", "",
                   "  Serve.", kEnd}));
}

TEST(ConvertExport, RecipesComeOutInTheImportFileOrder) {
  std::string export_bytes =
      "REM,\"Exported recipes\"\r\n"
      "REC,\"Apple Pie\",\"Grandma\",\"8\"\r\n"
      "CLA,\"DESSERT\"\r\n"
      "CLA,\"pie\"\r\n"
      "ING,\"2\",\"cup\",\"sliced\",\"apples\"\r\n"
      "ING,\"1/2\",\"tsp\",\"\",\"cinnamon\"\r\n"
      "DIR,\"Fill the crust.\"\r\n"
      "DIR,\"Bake 45 minutes.\"\r\n"
      "REC,\"Toast\",\"1\"\r\n"
      "ING,\"1\",\"slice\",\"\",\"bread\"\r\n";
  EXPECT_EQ(Convert(export_bytes),
            Lines({kHeader, "", "     Title: Apple Pie", "Categories: Dessert Pie ",
                   "  Servings: 8", "", "   2.00 c  Apples;sliced", "   0.50 ts Cinnamon", "",
                   "  Fill the crust.", "  Bake 45 minutes.", kEnd,
                   // no categories: no categories or servings line
                   kHeader, "", "     Title: Toast", "   1.00 ea Bread;slice", kEnd}));
}

TEST(ConvertExport, AnExportWithoutRecipesGivesOnlyTheClosingLine) {
  EXPECT_EQ(Convert(""), Lines({kEnd}));
  EXPECT_EQ(Convert("\x1A"
                    "REC,\"Lost\",\"1\"\r\n"),
            Lines({kEnd}));
  // Before the first "REC," ingredients are dropped and categories wait.
  EXPECT_EQ(Convert("REM,\"x\"\r\nCLA,\"Soup\"\r\nING,\"1\",\"cup\",\"\",\"water\"\r\n"),
            Lines({kEnd}));
}

TEST(ConvertExport, RecordsBeforeTheFirstRecipe) {
  // A direction is written all the same (no blank line before it); the
  // categories go to the first recipe.
  EXPECT_EQ(Convert("DIR,\"Stray\"\r\nCLA,\"Soup\"\r\nING,\"1\",\"cup\",\"\",\"water\"\r\n"
                    "REC,\"Broth\",\"2\"\r\nING,\"1\",\"qt\",\"\",\"stock\"\r\n"),
            Lines({"  Stray", kHeader, "", "     Title: Broth", "Categories: Soup ",
                   "  Servings: 2", "", "   1.00 qt Stock", kEnd}));
}

TEST(ConvertExport, IngredientsAreWrittenWhateverTheServingsButOnlyInsideARecipe) {
  EXPECT_EQ(Convert("REC,\"Zero\",\"0\"\nCLA,\"a\"\nING,\"1\",\"cup\",\"\",\"milk\"\n"
                    "REC,\"Negative\",\"-2\"\nCLA,\"b\"\nING,\"1\",\"cup\",\"\",\"milk\"\n"),
            Lines({kHeader, "", "     Title: Zero", "Categories: A ", "  Servings: 0", "",
                   "   1.00 c  Milk", kEnd, kHeader, "", "     Title: Negative", "Categories: B ",
                   "  Servings: -2", "", "   1.00 c  Milk", kEnd}));
  // Before the first recipe, whatever the servings of the one after it.
  EXPECT_EQ(Convert("ING,\"1\",\"cup\",\"\",\"milk\"\nREC,\"Four\",\"4\"\n"),
            Lines({kHeader, "", "     Title: Four", kEnd}));
}

TEST(ConvertExport, PendingCategoriesStayWithTheirOwnRecipe) {
  // No ingredient: written before the end line, under the recipe's own
  // servings, both at the next recipe and at the end of the file.
  EXPECT_EQ(Convert("REC,\"First\",\"3\"\r\nCLA,\"Salad\"\r\n"
                    "REC,\"Second\",\"5\"\r\nCLA,\"Side dish\"\r\n"),
            Lines({kHeader, "", "     Title: First", "Categories: Salad ", "  Servings: 3", "",
                   kEnd, kHeader, "", "     Title: Second", "Categories: Side-dish ",
                   "  Servings: 5", "", kEnd}));
  // A direction first: the categories come before the direction's blank line.
  EXPECT_EQ(Convert("REC,\"Tea\",\"1\"\r\nCLA,\"drink\"\r\nDIR,\"Steep.\"\r\nDIR,\"Pour.\"\r\n"),
            Lines({kHeader, "", "     Title: Tea", "Categories: Drink ", "  Servings: 1", "", "",
                   "  Steep.", "  Pour.", kEnd}));
  // Categories after the first ingredient are pending again.
  EXPECT_EQ(Convert("REC,\"Stew\",\"4\"\nCLA,\"main\"\nING,\"1\",\"lb\",\"\",\"beef\"\n"
                    "CLA,\"winter\"\nING,\"2\",\"\",\"\",\"carrots\"\n"),
            Lines({kHeader, "", "     Title: Stew", "Categories: Main ", "  Servings: 4", "",
                   "   1.00 lb Beef", "Categories: Winter ", "  Servings: 4", "",
                   "   2.00 x  Carrots;", kEnd}));
}

TEST(ConvertExport, ASixthCategoryIsIgnored) {
  EXPECT_EQ(Convert("REC,\"Mix\",\"2\"\nCLA,\"a\"\nCLA,\"b\"\nCLA,\"c\"\nCLA,\"d\"\nCLA,\"e\"\n"
                    "CLA,\"f\"\nING,\"1\",\"cup\",\"\",\"nuts\"\n"),
            Lines({kHeader, "", "     Title: Mix", "Categories: A B C D E ", "  Servings: 2", "",
                   "   1.00 c  Nuts", kEnd}));
}

TEST(ConvertExport, LineEndsCtrlZAndLongLines) {
  // LF, lone CR and CR LF all end a record.
  EXPECT_EQ(Convert("REC,\"A\",\"1\"\nDIR,\"one\"\rDIR,\"two\"\r\nDIR,\"three\""),
            Lines({kHeader, "", "     Title: A", "", "  one", "  two", "  three", kEnd}));
  // A Ctrl-Z ends the file, also in the middle of a record.
  EXPECT_EQ(Convert("REC,\"A\",\"1\"\r\nING,\"1\",\"cup\",\"\",\"fl\x1A"
                    "our\"\r\n"
                    "ING,\"2\",\"cup\",\"\",\"sugar\"\r\n"),
            Lines({kHeader, "", "     Title: A", "   1.00 c  Fl", kEnd}));
  // Only the first 100 characters of a record count; the rest is skipped,
  // not read as a record of its own.
  std::string long_title(120, 't');
  EXPECT_EQ(Convert("REM," + std::string(96, 'x') +
                    "REC,\"Ghost\",\"1\"\r\n"
                    "REC,\"" +
                    long_title +
                    "\",\"4\"\r\nCLA,\"x\"\r\n"
                    "ING,\"1\",\"cup\",\"\",\"rice\"\r\n"),
            Lines({kHeader, "", "     Title: Untitled", "Categories: X ", "  Servings: 1", "",
                   "   1.00 c  Rice", kEnd}));
}

TEST(ConvertExport, UnknownTagsAreIgnoredAndBytesPassUnchanged) {
  EXPECT_EQ(Convert("REC,\"Cr\xE8me\",\"2\"\r\nrec,\"x\"\r\nREC \"y\"\r\nING\r\nDIR\r\n"
                    "XYZ,\"z\"\r\n\r\nDIR,\"\xFF\t\x01\"\r\n"),
            Lines({kHeader, "", "     Title: Cr\xE8me", "", "  \xFF\t\x01", kEnd}));
}

TEST(ConvertExport, TellsEveryRecipeTitleAsItStarts) {
  EXPECT_EQ(
      ConvertTelling("REC,\"Soup\",\"2\"\nREM,\"x\"\nREC,\"\",\"2\"\nREC,\"Cake\",\"8\"\n").titles,
      (std::vector<std::string>{"Soup", "Untitled", "Cake"}));
}

}  // namespace
