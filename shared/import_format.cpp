#include "shared/import_format.hpp"

#include <cstdio>

#include "shared/quantity_field.hpp"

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
  out.Write(kTitleLabel);
  out.WriteLine(title);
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
  char digits[24];
  int n = std::snprintf(digits, sizeof digits, "%ld", servings);
  out.Write(kServingsLabel);
  out.WriteLine(std::string_view(digits, static_cast<std::size_t>(n)));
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
  out.Write(quantity_field);
  out.Write(' ');
  out.Write(unit_code);
  out.Write(' ');
  out.WriteLine(text);
}

void WriteIngredientLine(TextWriter& out, const BlockDialect& dialect, double quantity,
                         std::string_view unit_code, std::string_view text) {
  if (dialect.quantity_style == QuantityStyle::kFraction) {
    WriteIngredientLine(out, FormatQuantity(quantity).View(), unit_code, text);
  } else {
    WriteIngredientLine(out, FormatTwoDecimalField(quantity).View(), unit_code, text);
  }
}

void WriteDirectionLine(TextWriter& out, std::string_view text) {
  out.Write(kDirectionIndent);
  out.WriteLine(text);
}

void WriteEndLine(TextWriter& out, const BlockDialect& dialect) {
  out.WriteLine(dialect.end_line);
}

}  // namespace ImportFormat
