// The import file: the one definition of its lines, shared by both
// converters.
//
// A file is a sequence of recipe blocks.  Labels of the title, categories
// and servings lines are 12 characters wide, so their values start in
// column 13.  An ingredient line is the quantity field (7 characters,
// right-justified), a blank, a two-character unit code, a blank and the
// ingredient text.  The batch converter opens a block with its header line
// and closes it with five "-"; the interactive converter has its own header
// line and closes blocks with 77 "-".
#ifndef LADLE_SHARED_IMPORT_FORMAT_HPP
#define LADLE_SHARED_IMPORT_FORMAT_HPP

#include <cstddef>
#include <string_view>

#include "shared/text_file.hpp"

namespace ImportFormat {

constexpr std::string_view kSkimoHeaderLine = "----- Recipe in Ladlewright v6.2 Importable Format";
constexpr std::string_view kSievoHeaderLine =
    "-------------- Recipe Converted for Ladlewright Importing -------------------";
constexpr std::string_view kSkimoEndLine = "-----";
constexpr std::string_view kSievoEndLine =
    "-----------------------------------------------------------------------------";
constexpr std::string_view kTitleLabel = "     Title: ";
constexpr std::string_view kCategoriesLabel = "Categories: ";
constexpr std::string_view kServingsLabel = "  Servings: ";
constexpr std::string_view kDirectionIndent = "  ";

constexpr std::size_t kQuantityFieldWidth = 7;
constexpr std::size_t kTitleMax = 60;
constexpr std::size_t kIngredientTextMax = 28;
constexpr std::size_t kDirectionTextMax = 75;

// The 28 unit codes, in their fixed order.  One-letter codes carry their blank.
constexpr std::size_t kUnitCodeCount = 28;
constexpr std::string_view kUnitCodes[kUnitCodeCount] = {
    "ml", "cc", "cl", "dl", "l ", "t ", "ts", "T ", "tb", "fl", "c ", "pt", "qt", "ga",
    "mg", "cg", "dg", "g ", "kg", "oz", "lb", "ea", "cn", "pk", "pn", "dr", "ds", "x "};

// How the categories follow their label.
enum class CategoryJoin {
  kBlankBetween,   // 'Categories: A B C' (the batch converter's three slots)
  kBlankAfterEach  // 'Categories: A B C ' (the interactive converter's entries)
};

void WriteBlankLine(TextWriter& out);
void WriteTitleLine(TextWriter& out, std::string_view title);
void WriteCategoriesLine(TextWriter& out, const std::string_view* categories, std::size_t count,
                         CategoryJoin join);
void WriteServingsLine(TextWriter& out, long servings);
void WriteIngredientLine(TextWriter& out, std::string_view quantity_field,
                         std::string_view unit_code, std::string_view text);
void WriteDirectionLine(TextWriter& out, std::string_view text);

// The interactive converter's quantity field: the quantity rounded to
// hundredths (half away from zero), with exactly two decimals, at least one
// digit before the point and "-" before a negative value; padded with blanks
// on the left to 7 characters, or wider when the number needs more.
struct TwoDecimalField {
  char text[400];
  std::size_t length;
  std::string_view View() const { return std::string_view(text, length); }
};
TwoDecimalField FormatTwoDecimalField(double quantity);

}  // namespace ImportFormat

#endif  // LADLE_SHARED_IMPORT_FORMAT_HPP
