#include "interactive/mcb_conversion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/memory_file.hpp"

namespace {

const std::string kHeader =
    "-------------- Recipe Converted for Ladlewright Importing -------------------";
const std::string kEnd(77, '-');

// The import-file bytes of `export_bytes`.
std::string Convert(std::string_view export_bytes) {
  static TextReader in;
  static TextWriter out;
  MemoryFile export_file(export_bytes), import_file;
  EXPECT_EQ(in.OpenDescriptor(export_file.Descriptor()), 0);
  out.OpenDescriptor(import_file.Descriptor(), LineEnd::kCrLf);
  Mcb::ConvertExport(in, out, nullptr, nullptr);
  return import_file.Bytes();
}

// Lines joined with CR LF, each ended by one.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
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

TEST(ConvertExport, IngredientsAreWrittenWhateverTheServings) {
  EXPECT_EQ(Convert("REC,\"Zero\",\"0\"\nCLA,\"a\"\nING,\"1\",\"cup\",\"\",\"milk\"\n"
                    "REC,\"Negative\",\"-2\"\nCLA,\"b\"\nING,\"1\",\"cup\",\"\",\"milk\"\n"),
            Lines({kHeader, "", "     Title: Zero", "Categories: A ", "  Servings: 0", "",
                   "   1.00 c  Milk", kEnd, kHeader, "", "     Title: Negative", "Categories: B ",
                   "  Servings: -2", "", "   1.00 c  Milk", kEnd}));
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
  std::vector<std::string> titles;
  auto collect = [](std::string_view title, void* context) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(title);
  };
  static TextReader in;
  static TextWriter out;
  MemoryFile export_file("REC,\"Soup\",\"2\"\nREM,\"x\"\nREC,\"\",\"2\"\nREC,\"Cake\",\"8\"\n");
  MemoryFile import_file;
  ASSERT_EQ(in.OpenDescriptor(export_file.Descriptor()), 0);
  out.OpenDescriptor(import_file.Descriptor(), LineEnd::kCrLf);
  Mcb::ConvertExport(in, out, collect, &titles);
  EXPECT_EQ(titles, (std::vector<std::string>{"Soup", "Untitled", "Cake"}));
}

}  // namespace
