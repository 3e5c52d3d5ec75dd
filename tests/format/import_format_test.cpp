/*
 * Compares, byte for byte, what the ImportFormat writers send through a TextWriter into a
 * MemoryFile. The tests go from single lines, to a whole recipe block in each dialect, to
 * ingredient lines placed around the end of the writer's buffer. In each, the writer is closed
 * before the file is read, because lines may still be waiting in its buffer until then.
 */
#include "shared/format/import_format.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "tests/support/memory_file.hpp"

namespace {

using IngredientLineWriter = void(TextWriter&, double, std::string_view, std::string_view);

TEST(ImportLines, LabelsAlignValuesInColumnThirteen) {
  MemoryFile file;
  TextWriter out;
  out.OpenDescriptor(file.Descriptor(), LineEnd::kCrLf);
  ImportFormat::WriteTitleLine(out, "Apple Pie ");
  // The empty third category still gets the blank that joins it to "Beef", which is why the
  // expected line ends in a blank although kBlankBetween puts none after the last name.
  std::string_view three[] = {"Main dish", "Beef", ""};
  ImportFormat::WriteCategoriesLine(out, three, 3, ImportFormat::CategoryJoin::kBlankBetween);
  std::string_view two[] = {"Dessert", "Pie"};
  ImportFormat::WriteCategoriesLine(out, two, 2, ImportFormat::CategoryJoin::kBlankAfterEach);
  ImportFormat::WriteServingsLine(out, -2);
  ImportFormat::WriteIngredientLine(out, "  1 1/2", "c ", "Flour");
  // The unit code is followed by its blank even when there is no text, so this line ends in "ea"
  // and a blank.
  ImportFormat::WriteIngredientLine(out, "      1", "ea", "");
  ImportFormat::WriteDirectionLine(out, "Bake.");
  ImportFormat::WriteBlankLine(out);
  out.Close();
  EXPECT_EQ(file.Bytes(),
            "     Title: Apple Pie \r\n"
            "Categories: Main dish Beef \r\n"
            "Categories: Dessert Pie \r\n"
            "  Servings: -2\r\n"
            "  1 1/2 c  Flour\r\n"
            "      1 ea \r\n"
            "  Bake.\r\n"
            "\r\n");
}

// Runs the same recipe through both dialects, so the expected bytes differ just where the dialects
// do: header, end line, the blank after the last category, and 1.5 written as "1 1/2" or "1.50",
// each right-aligned in seven characters.
TEST(BlockDialects, GiveEachConverterItsHeaderEndLineJoinAndQuantityField) {
  using namespace ImportFormat;
  struct Case {
    const BlockDialect& dialect;
    IngredientLineWriter* write_ingredient;
    std::string bytes;
  } cases[] = {
      {kSkimoDialect, WriteFractionIngredientLine,
       "----- Recipe in Ladlewright v6.2 Importable Format\r\n"
       "\r\n"
       "     Title: Pie\r\n"
       "Categories: Main dish Beef\r\n"
       "  Servings: 4\r\n"
       "\r\n"
       "  1 1/2 c  Flour\r\n"
       "-----\r\n"},
      {kSievoDialect, WriteTwoDecimalIngredientLine,
       std::string(14, '-') + " Recipe Converted for Ladlewright Importing " +
           std::string(19, '-') +
           "\r\n"
           "\r\n"
           "     Title: Pie\r\n"
           "Categories: Main dish Beef \r\n"
           "  Servings: 4\r\n"
           "\r\n"
           "   1.50 c  Flour\r\n" +
           std::string(77, '-') + "\r\n"},
  };
  for (const Case& c : cases) {
    MemoryFile file;
    TextWriter out;
    out.OpenDescriptor(file.Descriptor(), LineEnd::kCrLf);
    WriteBlockStart(out, c.dialect, "Pie");
    std::string_view two[] = {"Main dish", "Beef"};
    // The calls must follow the order of the block. This one also writes the empty line that parts
    // the servings from the ingredients; the ingredient writers add none.
    WriteCategoriesAndServings(out, c.dialect, two, 2, 4);
    c.write_ingredient(out, 1.5, "c ", "Flour");
    WriteEndLine(out, c.dialect);
    out.Close();
    EXPECT_EQ(file.Bytes(), c.bytes);
  }
}

// The ingredient line is written in place in the writer's buffer; around
// the buffer's 64 KB end it goes through a spare array instead.  Every
// filler length from well before that end to past it, with both fields and
// with a field wider than 7, gives the same bytes.
TEST(IngredientLines, SameBytesWhereverTheWriteBufferStands) {
  using namespace ImportFormat;
  struct Case {
    IngredientLineWriter* write_ingredient;
    double quantity;
    std::string line;
  } cases[] = {
      {WriteFractionIngredientLine, 1.5, "  1 1/2 c  Flour\r\n"},
      {WriteTwoDecimalIngredientLine, 1.5, "   1.50 c  Flour\r\n"},
      {WriteTwoDecimalIngredientLine, -1234567.891, "-1234567.89 c  Flour\r\n"},
      // The text written into the room first, then the rest of the line around it.
      {[](TextWriter& out, double quantity, std::string_view unit_code, std::string_view text) {
         char* line = out.Room(kIngredientLineRoom);
         // The text goes in first, past the space kept for quantity and unit code. In the expected
         // line that head is 11 characters: seven of quantity, a blank, two of unit code and a
         // blank. The finishing call is told the text's length because it gets only the start of
         // the line.
         std::memcpy(line + kIngredientHeadLength, text.data(), text.size());
         FinishFractionIngredientLine(out, line, quantity, unit_code, text.size());
       },
       1.5, "  1 1/2 c  Flour\r\n"},
  };
  constexpr std::size_t kBuffer = 1 << 16;
  for (const Case& c : cases) {
    // Runs from 65496 to 65538 bytes. The longest line here is 22 bytes, so it fits whole at
    // first, then meets the end of the buffer at each of its bytes, and at last comes after the
    // buffer has been filled.
    for (std::size_t filler = kBuffer - 40; filler <= kBuffer + 2; ++filler) {
      MemoryFile file;
      TextWriter out;
      out.OpenDescriptor(file.Descriptor(), LineEnd::kCrLf);
      std::string bytes(filler, 'x');
      out.Write(bytes);
      c.write_ingredient(out, c.quantity, "c ", "Flour");
      out.Close();
      ASSERT_EQ(file.Bytes(), bytes + c.line) << "after " << filler << " bytes";
    }
  }
}

}  // namespace
