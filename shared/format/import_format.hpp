// The import file: the one definition of its fields and lines, shared by
// both converters.
//
// A file is a sequence of recipe blocks.  Labels of the title, categories
// and servings lines are 12 characters wide, so their values start in
// column 13.  An ingredient line is the quantity field (7 characters,
// right-justified), a blank, a two-character unit code, a blank and the
// ingredient text.  What differs between the blocks the two converters
// write (header line, end line and how the categories follow their label)
// is a block dialect, one constant per converter; which quantity field
// opens an ingredient line is which of the two ingredient-line writers it
// calls (below).
#ifndef LADLE_SHARED_FORMAT_IMPORT_FORMAT_HPP
#define LADLE_SHARED_FORMAT_IMPORT_FORMAT_HPP

#include <cfloat>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "shared/files/text_file.hpp"
#include "shared/format/bounded_text.hpp"

namespace ImportFormat {

// The widest text each field of the import file holds.
constexpr std::size_t kTitleMax = 60;
constexpr std::size_t kCategoryMax = 11;
constexpr std::size_t kUnitCodeLength = 2;
constexpr std::size_t kIngredientTextMax = 28;
constexpr std::size_t kDirectionTextMax = 75;
constexpr std::size_t kQuantityFieldWidth = 7;

// The fields, held in place and cut silently at their widths.
using TitleText = BoundedText<kTitleMax>;
using CategoryText = BoundedText<kCategoryMax>;
using UnitCode = BoundedText<kUnitCodeLength>;
using IngredientText = BoundedText<kIngredientTextMax>;
using DirectionText = BoundedText<kDirectionTextMax>;

constexpr std::string_view kTitleLabel = "     Title: ";
constexpr std::string_view kCategoriesLabel = "Categories: ";
constexpr std::string_view kServingsLabel = "  Servings: ";
constexpr std::string_view kDirectionIndent = "  ";

// The 28 unit codes, in their fixed order.  One-letter codes carry their blank.
constexpr std::size_t kUnitCodeCount = 28;
constexpr std::string_view kUnitCodes[kUnitCodeCount] = {
    "ml", "cc", "cl", "dl", "l ", "t ", "ts", "T ", "tb", "fl", "c ", "pt", "qt", "ga",
    "mg", "cg", "dg", "g ", "kg", "oz", "lb", "ea", "cn", "pk", "pn", "dr", "ds", "x "};

// How the categories follow their label.
enum class CategoryJoin {
  kBlankBetween,   // 'Categories: A B C'
  kBlankAfterEach  // 'Categories: A B C '
};

// What one converter's recipe blocks look like.
struct BlockDialect {
  std::string_view header_line;
  std::string_view end_line;
  CategoryJoin category_join;
};

// The batch converter's blocks: three category slots.
constexpr BlockDialect kSkimoDialect = {
    "----- Recipe in Ladlewright v6.2 Importable Format",
    "-----",
    CategoryJoin::kBlankBetween,
};

// The interactive converter's blocks: up to five category entries.
constexpr BlockDialect kSievoDialect = {
    "-------------- Recipe Converted for Ladlewright Importing -------------------",
    "-----------------------------------------------------------------------------",
    CategoryJoin::kBlankAfterEach,
};

// The quantity fields that open an ingredient line.
//
// FormatQuantity, the batch converter's fraction field: a quantity becomes a
// whole number, a fraction with the denominator 2, 3, 4, 8 or 16, or both,
// right-justified in exactly 7 characters ('      2', '    3/4', '  1 1/2').
// A quantity above 500000 or below 0.036 gives the out-of-range mark
// " +++++ ".  The quantity is rounded to hundredths by one library call,
// every step after it is on whole numbers, so that every quantity gets the
// same field on every machine.
//
// FormatTwoDecimalField, the interactive converter's field: the quantity
// rounded to hundredths (half away from zero), with exactly two decimals, at
// least one digit before the point and "-" before a negative value; padded
// with blanks on the left to 7 characters, or wider when the number needs
// more.
constexpr std::string_view kOutOfRangeMark = " +++++ ";

// The fraction field: always exactly kQuantityFieldWidth characters.
struct QuantityField {
  char text[kQuantityFieldWidth];
  std::string_view View() const { return std::string_view(text, kQuantityFieldWidth); }
};

// Writes the field into the kQuantityFieldWidth characters at `field`.
// `fraction_dropped`, when given, is set when the whole number and its
// fraction are too wide for the field, so that the field keeps the whole
// number alone ('1234 1/2' is written '   1234'): only from 1000 on.
void FormatQuantity(double quantity, char* field, bool* fraction_dropped = nullptr);
// The same, as a value.
inline QuantityField FormatQuantity(double quantity, bool* fraction_dropped = nullptr) {
  QuantityField field;
  FormatQuantity(quantity, field.text, fraction_dropped);
  return field;
}

// True when FormatQuantity gives `quantity` a number, not the out-of-range
// mark: from 0.036 to 500000, both included (a NaN lies outside).
inline bool InFractionRange(double quantity) {
  return quantity >= 0.036 && quantity <= 500000.0;
}

// The two-decimal field: room for the widest double, a sign, 309 digits, a
// point and two decimals.
constexpr std::size_t kTwoDecimalFieldMax = 1 + (DBL_MAX_10_EXP + 1) + 3;
struct TwoDecimalField {
  char text[kTwoDecimalFieldMax];
  std::size_t length;
  std::string_view View() const { return std::string_view(text, length); }
};

// Writes the field at `field`, which has room for kTwoDecimalFieldMax
// characters; returns its length.
std::size_t FormatTwoDecimalField(double quantity, char* field);
// The same, as a value.
inline TwoDecimalField FormatTwoDecimalField(double quantity) {
  TwoDecimalField field;
  field.length = FormatTwoDecimalField(quantity, field.text);
  return field;
}

void WriteBlankLine(TextWriter& out);
// The header line, a blank line and the title line that open a block.
void WriteBlockStart(TextWriter& out, const BlockDialect& dialect, std::string_view title);
void WriteTitleLine(TextWriter& out, std::string_view title);
void WriteCategoriesLine(TextWriter& out, const std::string_view* categories, std::size_t count,
                         CategoryJoin join);
void WriteServingsLine(TextWriter& out, long servings);
// The categories line, the servings line and the blank line before the ingredients.
void WriteCategoriesAndServings(TextWriter& out, const BlockDialect& dialect,
                                const std::string_view* categories, std::size_t count,
                                long servings);
void WriteIngredientLine(TextWriter& out, std::string_view quantity_field,
                         std::string_view unit_code, std::string_view text);
// An ingredient line up to its text when its quantity field is 7
// characters: the field, a blank, the unit code and a blank.
constexpr std::size_t kIngredientHeadLength = kQuantityFieldWidth + 1 + kUnitCodeLength + 1;
// The two-character unit code between its blanks, put at `at`; gives the
// place after them.
inline char* PutUnitCode(char* at, std::string_view unit_code) {
  at[0] = ' ';
  std::memcpy(at + 1, unit_code.data(), kUnitCodeLength);
  at[kUnitCodeLength + 1] = ' ';
  return at + kUnitCodeLength + 2;
}
// The rest of an ingredient line whose quantity field of `length`
// characters the caller wrote at `head`, in room the writer gave
// (TextWriter::Room, `length` + 4 bytes at least): the two-character unit
// code between its blanks after the field, in place, then the text.
void FinishIngredientLine(TextWriter& out, char* head, std::size_t length,
                          std::string_view unit_code, std::string_view text);
// A whole ingredient line with the fraction field written in place: the
// caller gives room of kIngredientLineRoom bytes (TextWriter::Room) and
// writes the text, of `text_length` characters, at its
// kIngredientHeadLength-th byte; this puts the field, the unit code between
// its blanks and the line end around it and writes the line.
constexpr std::size_t kIngredientLineRoom = kIngredientHeadLength + kIngredientTextMax + 2;
void FinishFractionIngredientLine(TextWriter& out, char* line, double quantity,
                                  std::string_view unit_code, std::size_t text_length);
// The ingredient line with the fraction field (the batch converter's) or
// the two-decimal field (the interactive converter's) for `quantity`, each
// written in place in the writer's buffer.  Two functions, so that neither
// program carries the other's field.
void WriteFractionIngredientLine(TextWriter& out, double quantity, std::string_view unit_code,
                                 std::string_view text);
void WriteTwoDecimalIngredientLine(TextWriter& out, double quantity, std::string_view unit_code,
                                   std::string_view text);
void WriteDirectionLine(TextWriter& out, std::string_view text);
void WriteEndLine(TextWriter& out, const BlockDialect& dialect);

}  // namespace ImportFormat

#endif  // LADLE_SHARED_FORMAT_IMPORT_FORMAT_HPP
