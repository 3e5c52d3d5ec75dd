#include "shared/import_format.hpp"

#include "shared/decimal_digits.hpp"
#include "shared/recent_quantity_fields.hpp"

namespace ImportFormat {

void WriteBlankLine(TextWriter& out) {
  out.WriteLine();
}

void WriteBlockStart(TextWriter& out, const BlockDialect& dialect, std::string_view title) {
  out.WriteLine(dialect.header_line);
  WriteBlankLine(out);
  WriteTitleLine(out, title);
}

void WriteTitleLine(TextWriter& out, std::string_view title) {
  out.WriteLineOf(kTitleLabel, title);
}

void WriteCategoriesLine(TextWriter& out, const std::string_view* categories, std::size_t count,
                         CategoryJoin join) {
  out.Write(kCategoriesLabel);
  for (std::size_t i = 0; i < count; ++i) {
    if (join == CategoryJoin::kBlankBetween && i > 0) out.Write(' ');
    out.Write(categories[i]);
    if (join == CategoryJoin::kBlankAfterEach) out.Write(' ');
  }
  out.WriteLine();
}

void WriteServingsLine(TextWriter& out, long servings) {
  // The magnitude as unsigned, so that the lowest long has one too.
  unsigned long long magnitude = static_cast<unsigned long long>(servings);
  if (servings < 0) magnitude = 0 - magnitude;
  char digits[kDecimalDigitsMax];
  std::size_t count = WriteDecimalDigits(magnitude, digits);
  out.Write(kServingsLabel);
  if (servings < 0) out.Write('-');
  out.WriteLine(std::string_view(digits, count));
}

void WriteCategoriesAndServings(TextWriter& out, const BlockDialect& dialect,
                                const std::string_view* categories, std::size_t count,
                                long servings) {
  WriteCategoriesLine(out, categories, count, dialect.category_join);
  WriteServingsLine(out, servings);
  WriteBlankLine(out);
}

void WriteIngredientLine(TextWriter& out, std::string_view quantity_field,
                         std::string_view unit_code, std::string_view text) {
  constexpr std::string_view kBlank = " ";
  out.WriteLineOf(quantity_field, kBlank, unit_code, kBlank, text);
}

void WriteIngredientLine(TextWriter& out, const BlockDialect& dialect, double quantity,
                         std::string_view unit_code, std::string_view text) {
  WriteIngredientLine(out, RecentQuantityField(quantity, dialect.quantity_style), unit_code, text);
}

void WriteDirectionLine(TextWriter& out, std::string_view text) {
  out.WriteLineOf(kDirectionIndent, text);
}

void WriteEndLine(TextWriter& out, const BlockDialect& dialect) {
  out.WriteLine(dialect.end_line);
}

}  // namespace ImportFormat
