#include "shared/import_format.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "shared/decimal_digits.hpp"
#include "shared/double_rounding.hpp"

namespace ImportFormat {

namespace {

struct Candidate {
  int denominator;
  double step;
};
// Tried in this order; sixteenths only below 1.  The step of thirds is the
// constant 0.3333, not a third.
constexpr Candidate kCandidates[] = {{2, 0.5}, {3, 0.3333}, {4, 0.25}, {8, 0.125}, {16, 0.0625}};

// The fraction field's text before padding: room for a whole number, a
// blank and a fraction, each number with room for its widest digits.
constexpr std::size_t kFractionTextRoom = 3 * kDecimalDigitsMax + 2;

// Writes the digits of `n` at `text` + `length`; returns the new length.
std::size_t AppendNumber(char* text, std::size_t length, std::int32_t n) {
  return length + WriteDecimalDigits(static_cast<unsigned long long>(n), text + length);
}

}  // namespace

QuantityField FormatQuantity(double quantity, bool* fraction_dropped) {
  if (!InFractionRange(quantity)) return QuantityField(kOutOfRangeMark);

  // Each step rounded to double once (shared/double_rounding.hpp).  The
  // differences are of numbers within a factor of 32 of each other (or
  // exact: a number less its whole part), so AsDouble serves for them.
  double q = Quotient(std::round(AsDouble(quantity * 100.0)), 100.0);
  std::int32_t whole = static_cast<std::int32_t>(q);  // cut towards zero
  double fraction = AsDouble(q - whole);

  double tolerance = q < 1.0 ? 1.0 / 16.0 : 1.0 / 8.0;
  double half = tolerance / 2.0;

  if (fraction < half) {
    fraction = 0.0;
  } else if (fraction > 1.0 - half) {
    ++whole;
    fraction = 0.0;
  }

  int denominator = 0;
  if (fraction > 0.0) {
    double best = 1.0;
    for (const Candidate& c : kCandidates) {
      if (c.denominator != 2 && !(best > 0.0)) break;
      if (c.denominator == 16 && tolerance != 1.0 / 16.0) break;
      double approximation = Quotient(std::round(Quotient(fraction, c.step)), c.denominator);
      double error = std::fabs(AsDouble(fraction - approximation));
      if (error < best) {
        best = error;
        denominator = c.denominator;
        if (c.denominator != 16 && best < half) best = 0.0;
      }
    }
  }

  char text[kFractionTextRoom];
  std::size_t length = 0;
  if (whole > 0) length = AppendNumber(text, length, whole);
  if (fraction > 0.0) {
    if (whole > 0) text[length++] = ' ';
    double unit = Quotient(1.0, denominator);
    length =
        AppendNumber(text, length, static_cast<std::int32_t>(std::round(Quotient(fraction, unit))));
    text[length++] = '/';
    length = AppendNumber(text, length, denominator);
  }
  // A text too wide for the field keeps only the whole number.
  if (length > kQuantityFieldWidth) {
    if (fraction_dropped != nullptr) *fraction_dropped = true;
    length = AppendNumber(text, 0, whole);
  }

  // Right-justified; the field keeps its first characters of a text that
  // would still be too wide.  Either way it is the first 7 characters.
  char padded[kQuantityFieldWidth + kFractionTextRoom];
  std::size_t pad = length < kQuantityFieldWidth ? kQuantityFieldWidth - length : 0;
  std::memset(padded, ' ', kQuantityFieldWidth);
  std::memcpy(padded + pad, text, length);
  return QuantityField(std::string_view(padded, kQuantityFieldWidth));
}

TwoDecimalField FormatTwoDecimalField(double quantity) {
  TwoDecimalField field;
  // Rounded to double before the rounding to hundredths: the same
  // hundredths on every machine (shared/double_rounding.hpp).
  double scaled = AsDouble(quantity * 100.0);
  std::size_t sign = quantity < 0 ? 1 : 0;
  if (std::fabs(scaled) < 1e18) {
    // The common case: the whole number of hundredths fits an integer.
    // Rounded half away from zero: `scaled - cut` is exact, so the test on
    // it sees the true rest.
    long long cut = static_cast<long long>(scaled);  // towards zero
    double rest = scaled - static_cast<double>(cut);
    long long rounded = cut + (rest >= 0.5) - (rest <= -0.5);
    unsigned long long hundredths =
        static_cast<unsigned long long>(rounded < 0 ? -rounded : rounded);
    unsigned cents = static_cast<unsigned>(hundredths % 100);

    char digits[kDecimalDigitsMax] = {};
    std::size_t d = WriteDecimalDigits(hundredths / 100, digits);
    std::size_t length = sign + d + 3;
    std::size_t pad = length < kQuantityFieldWidth ? kQuantityFieldWidth - length : 0;
    // Fixed-size stores: the blanks, the sign (which the first digit
    // overwrites when there is none), all the room of the digits, and the
    // point and the two decimals after the digits actually used.
    std::memset(field.text, ' ', kQuantityFieldWidth);
    field.text[pad] = '-';
    std::memcpy(field.text + pad + sign, digits, sizeof digits);
    char* point = field.text + pad + sign + d;
    point[0] = '.';
    point[1] = static_cast<char>('0' + cents / 10);
    point[2] = static_cast<char>('0' + cents % 10);
    field.length = pad + length;
    return field;
  }

  // Huge values, infinities and NaN: the library's digits.
  char number[sizeof field.text + 1];  // and the library's closing 0
  std::size_t length = 0;
  if (sign != 0) number[length++] = '-';
  if (std::isfinite(scaled)) {
    // A whole number of hundredths, 19 digits or more: a point before its
    // last two digits.
    char digits[sizeof field.text];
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
  std::memset(field.text, ' ', pad);
  std::memcpy(field.text + pad, number, length);
  field.length = pad + length;
  return field;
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
