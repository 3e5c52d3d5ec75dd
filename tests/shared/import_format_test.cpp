/*
 * Compares number fields and whole recipe lines with their exact text. The field tests format one
 * value at a time, while the line test sends every line through one TextWriter into a string and
 * compares blanks, order and CR LF ends together after Close.
 */
#include "shared/import_format.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TwoDecimalField, RoundsToHundredthsHalfAwayFromZeroAndPadsToSeven) {
  // Seven is a minimum width: 1234.5 fills it exactly and 12345.5 takes eight characters. 0.125 is
  // exact in binary and rounds up to 0.13, while 1.005 is stored just below the half and gives
  // 1.00. A small negative keeps its sign as -0.00.
  struct Case {
    double quantity;
    const char* field;
  } cases[] = {
      {0.5, "   0.50"},      {1.5, "   1.50"},   {0.75, "   0.75"},      {12, "  12.00"},
      {0.125, "   0.13"},    {1.005, "   1.00"}, {-0.001, "  -0.00"},    {-1.5, "  -1.50"},
      {0, "   0.00"},        {0.004, "   0.00"}, {0.005, "   0.01"},     {1234.5, "1234.50"},
      {12345.5, "12345.50"}, {2.675, "   2.68"}, {1e9, "1000000000.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImportFormat::FormatTwoDecimalField(c.quantity).View(), c.field) << c.quantity;
  }
}

TEST(TwoDecimalField, HugeValuesWidenTheFieldAsFarAsTheyNeed) {
  ImportFormat::TwoDecimalField huge = ImportFormat::FormatTwoDecimalField(1e300);
  std::string_view field = huge.View();
  // 1e300 has 301 digits before the point; the point and two decimals make 304.
  EXPECT_EQ(field.size(), 304u);
  EXPECT_EQ(field.substr(0, 2), "10");
  EXPECT_EQ(field[field.size() - 3], '.');
  ImportFormat::TwoDecimalField top = ImportFormat::FormatTwoDecimalField(1.7e308);
  EXPECT_EQ(top.length, 312u);
  EXPECT_EQ(top.View().substr(top.length - 3), ".00");
}

TEST(ImportLines, LabelsAlignValuesInColumnThirteen) {
  std::string bytes;
  TextWriter out;
  out.OpenMemory(&bytes);
  ImportFormat::WriteTitleLine(out, "Apple Pie ");
  // The empty third entry adds no characters, but the blank before it is still written, hence the
  // trailing blank after "Beef".
  std::string_view three[] = {"Main dish", "Beef", ""};
  ImportFormat::WriteCategoriesLine(out, three, 3, ImportFormat::CategoryJoin::kBlankBetween);
  std::string_view two[] = {"Dessert", "Pie"};
  ImportFormat::WriteCategoriesLine(out, two, 2, ImportFormat::CategoryJoin::kBlankAfterEach);
  ImportFormat::WriteServingsLine(out, -2);
  ImportFormat::WriteIngredientLine(out, "  1 1/2", "c ", "Flour");
  ImportFormat::WriteIngredientLine(out, "      1", "ea", "");
  ImportFormat::WriteDirectionLine(out, "Bake.");
  ImportFormat::WriteBlankLine(out);
  out.Close();
  EXPECT_EQ(bytes,
            "     Title: Apple Pie \r\n"
            "Categories: Main dish Beef \r\n"
            "Categories: Dessert Pie \r\n"
            "  Servings: -2\r\n"
            "  1 1/2 c  Flour\r\n"
            "      1 ea \r\n"
            "  Bake.\r\n"
            "\r\n");
  EXPECT_EQ(ImportFormat::kSievoEndLine.size(), 77u);
  EXPECT_EQ(ImportFormat::kSievoHeaderLine.size(), 77u);
}

}  // namespace
