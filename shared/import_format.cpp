#include "shared/import_format.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ImportFormat {

void WriteBlankLine(TextWriter& out) {
  out.WriteLine();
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

void WriteIngredientLine(TextWriter& out, std::string_view quantity_field,
                         std::string_view unit_code, std::string_view text) {
  out.Write(quantity_field);
  out.Write(' ');
  out.Write(unit_code);
  out.Write(' ');
  out.WriteLine(text);
}

void WriteDirectionLine(TextWriter& out, std::string_view text) {
  out.Write(kDirectionIndent);
  out.WriteLine(text);
}

TwoDecimalField FormatTwoDecimalField(double quantity) {
  TwoDecimalField field;
  char number[sizeof field.text];
  int n;
  double hundredths = std::round(quantity * 100.0);
  if (std::isfinite(hundredths)) {
    // The whole number of hundredths, then a point before its last two digits.
    char digits[sizeof field.text];
    int d = std::snprintf(digits, sizeof digits, "%.0f", std::fabs(hundredths));
    std::string_view all(digits, static_cast<std::size_t>(d));
    char padded[sizeof field.text];
    std::size_t zeros = all.size() < 3 ? 3 - all.size() : 0;
    std::memset(padded, '0', zeros);
    std::memcpy(padded + zeros, all.data(), all.size());
    std::size_t len = zeros + all.size();
    n = std::snprintf(number, sizeof number, "%s%.*s.%.*s", quantity < 0 ? "-" : "",
                      static_cast<int>(len - 2), padded, 2, padded + len - 2);
  } else {
    // Beyond a hundred times the largest double: the value is a whole number.
    n = std::snprintf(number, sizeof number, "%.2f", quantity);
  }
  std::size_t length = static_cast<std::size_t>(n);
  std::size_t pad = length < kQuantityFieldWidth ? kQuantityFieldWidth - length : 0;
  std::memset(field.text, ' ', pad);
  std::memcpy(field.text + pad, number, length);
  field.length = pad + length;
  return field;
}

}  // namespace ImportFormat
