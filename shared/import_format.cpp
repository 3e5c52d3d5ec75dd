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

namespace {

// Writes the decimal digits of `n` into `out`; returns how many.
std::size_t DecimalDigits(unsigned long long n, char* out) {
  char reversed[24];
  std::size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  for (std::size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

}  // namespace

TwoDecimalField FormatTwoDecimalField(double quantity) {
  TwoDecimalField field;
  char number[sizeof field.text];
  std::size_t length = 0;
  double hundredths = std::round(quantity * 100.0);
  if (quantity < 0) number[length++] = '-';
  if (std::isfinite(hundredths)) {
    // The whole number of hundredths, with at least three digits so that one
    // stands before the point, then a point before its last two digits.
    char digits[sizeof field.text];
    double magnitude = std::fabs(hundredths);
    std::size_t zeros = 2;  // room for leading zeros in front of the digits
    std::size_t d;
    if (magnitude < 1e18) {
      d = DecimalDigits(static_cast<unsigned long long>(magnitude), digits + zeros);
    } else {
      d = static_cast<std::size_t>(
          std::snprintf(digits + zeros, sizeof digits - zeros, "%.0f", magnitude));
    }
    std::memset(digits, '0', zeros);
    std::size_t first = d < 3 ? 3 - d : 0;  // leading zeros actually used
    std::string_view all(digits + zeros - first, d + first);
    std::memcpy(number + length, all.data(), all.size() - 2);
    length += all.size() - 2;
    number[length++] = '.';
    std::memcpy(number + length, all.data() + all.size() - 2, 2);
    length += 2;
  } else {
    // Beyond a hundred times the largest double: the value is a whole number.
    length = static_cast<std::size_t>(std::snprintf(number, sizeof number, "%.2f", quantity));
  }
  std::size_t pad = length < kQuantityFieldWidth ? kQuantityFieldWidth - length : 0;
  std::memset(field.text, ' ', pad);
  std::memcpy(field.text + pad, number, length);
  field.length = pad + length;
  return field;
}

}  // namespace ImportFormat
