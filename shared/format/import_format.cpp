#include "shared/format/import_format.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "shared/format/decimal_digits.hpp"
#include "shared/format/double_rounding.hpp"

namespace ImportFormat {

void FinishIngredientLine(TextWriter& out, char* head, std::size_t length,
                          std::string_view unit_code, std::string_view text) {
  out.Wrote(head, static_cast<std::size_t>(PutUnitCode(head + length, unit_code) - head));
  out.WriteLine(text);
}

std::size_t FormatTwoDecimalField(double quantity, char* field) {
  // Rounded to double before the rounding to hundredths: the same
  // hundredths on every machine (shared/format/double_rounding.hpp).
  double scaled = AsDouble(quantity * 100.0);
  std::size_t sign = quantity < 0 ? 1 : 0;
  if (std::fabs(scaled) < 1e18) {
    // The common case: the whole number of hundredths fits an integer.
    long long rounded = WholeNearest(scaled);
    unsigned long long hundredths =
        static_cast<unsigned long long>(rounded < 0 ? -rounded : rounded);
    // Written from the right end of `text`, whose last 7 characters are
    // blanks first: the two decimals, the point, the whole number's digits
    // and the sign, one by one, so that no digit needs counting first.
    char text[kQuantityFieldWidth + kDecimalDigitsMax + 4];
    char* const end = text + sizeof text;
    std::memset(end - kQuantityFieldWidth, ' ', kQuantityFieldWidth);
    char* p = end;
    *--p = static_cast<char>('0' + hundredths % 10);
    hundredths /= 10;
    *--p = static_cast<char>('0' + hundredths % 10);
    hundredths /= 10;
    *--p = '.';
    do {
      *--p = static_cast<char>('0' + hundredths % 10);
      hundredths /= 10;
    } while (hundredths > 0);
    if (sign != 0) *--p = '-';
    // Padded to 7, the common case in one fixed-size copy.
    if (p >= end - kQuantityFieldWidth) {
      std::memcpy(field, end - kQuantityFieldWidth, kQuantityFieldWidth);
      return kQuantityFieldWidth;
    }
    std::size_t length = static_cast<std::size_t>(end - p);
    std::memcpy(field, p, length);
    return length;
  }

  // Huge values, infinities and NaN: the library's digits.
  char number[kTwoDecimalFieldMax + 1];  // and the library's closing 0
  std::size_t length = 0;
  if (sign != 0) number[length++] = '-';
  if (std::isfinite(scaled)) {
    // A whole number of hundredths, 19 digits or more: a point before its
    // last two digits.
    char digits[kTwoDecimalFieldMax];
    std::size_t d =
        static_cast<std::size_t>(std::snprintf(digits, sizeof digits, "%.0f", std::fabs(scaled)));
    std::memcpy(number + length, digits, d - 2);
    length += d - 2;
    number[length++] = '.';
    std::memcpy(number + length, digits + d - 2, 2);
    length += 2;
  } else {
    // Beyond a hundred times the largest double: the value is a whole number.
    length = static_cast<std::size_t>(std::snprintf(number, sizeof number, "%.2f", quantity));
  }
  std::size_t pad = length < kQuantityFieldWidth ? kQuantityFieldWidth - length : 0;
  std::memset(field, ' ', pad);
  std::memcpy(field + pad, number, length);
  return pad + length;
}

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
  if (quantity_field.size() == kQuantityFieldWidth && unit_code.size() == kUnitCodeLength) {
    // The common case: the field and the unit code between their blanks in
    // place, in fixed-size stores.
    char* head = out.Room(kIngredientHeadLength);
    std::memcpy(head, quantity_field.data(), kQuantityFieldWidth);
    return FinishIngredientLine(out, head, kQuantityFieldWidth, unit_code, text);
  }
  out.Write(quantity_field);
  if (unit_code.size() == kUnitCodeLength) {
    // The unit code between its blanks, in one piece.
    const char middle[] = {' ', unit_code[0], unit_code[1], ' '};
    out.Write(std::string_view(middle, sizeof middle));
  } else {
    out.Write(' ');
    out.Write(unit_code);
    out.Write(' ');
  }
  out.WriteLine(text);
}

void WriteTwoDecimalIngredientLine(TextWriter& out, double quantity, std::string_view unit_code,
                                   std::string_view text) {
  if (unit_code.size() != kUnitCodeLength) {
    return WriteIngredientLine(out, FormatTwoDecimalField(quantity).View(), unit_code, text);
  }
  constexpr std::size_t kHeadMax = kTwoDecimalFieldMax + 2 + kUnitCodeLength;
  static_assert(kHeadMax <= TextWriter::kRoomMax, "the widest field and its unit code fit");
  char* head = out.Room(kHeadMax);
  FinishIngredientLine(out, head, FormatTwoDecimalField(quantity, head), unit_code, text);
}

void WriteDirectionLine(TextWriter& out, std::string_view text) {
  out.Write(kDirectionIndent);
  out.WriteLine(text);
}

void WriteEndLine(TextWriter& out, const BlockDialect& dialect) {
  out.WriteLine(dialect.end_line);
}

}  // namespace ImportFormat
