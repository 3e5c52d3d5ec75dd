#include "shared/import_format.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "shared/decimal_digits.hpp"

namespace ImportFormat {

namespace {

// What the fraction field makes of the hundredths (0 to 99) of a quantity
// rounded to hundredths: a carry into the whole number or a fraction.
struct FractionOutcome {
  bool carry;           // the hundredths round up to the next whole number
  std::uint8_t length;  // of the fraction, 0 for none
  // The first whole number whose digits leave no room for the fraction
  // after a blank: 1000 for '1/2', 100 for '3/16', 10 for '11/16'.
  std::int32_t whole_too_wide;
  char text[5];  // the fraction right-justified: '  1/2' to '15/16'
};

// Rounds `n` / `d` (both positive) half away from zero.
constexpr int RoundedQuotient(int n, int d) {
  return (2 * n + d) / (2 * d);
}

// The rule of the fraction field for `h` hundredths, in whole numbers.  A
// fraction within half the tolerance (a sixteenth below 1, an eighth from 1
// on) of 0 or 1 is dropped or carried; otherwise the denominators 2, 3, 4, 8
// and (below 1 only) 16 are tried in this order, each giving its nearest
// fraction, and the first with the smallest error wins; the search stops
// once an error lies within half the tolerance.  The thirds are counted in
// steps of 0.3333, not of a third.  Errors are counted in 4800ths (100
// times 48, the least common multiple of the denominators), so each
// compare is exact; no hundredths lie near enough to a tie for a decimal
// step to tip it.
constexpr FractionOutcome Outcome(int h, bool below_one) {
  constexpr int kWhole = 4800;
  const int half = below_one ? kWhole / 32 : kWhole / 16;
  FractionOutcome o = {false, 0, 0, {' ', ' ', ' ', ' ', ' '}};
  if (h * 48 < half) return o;
  if (h * 48 > kWhole - half) {
    o.carry = true;
    return o;
  }
  constexpr int kDenominators[] = {2, 3, 4, 8, 16};
  int best = kWhole;
  int denominator = 0;
  for (int d : kDenominators) {
    if (d != 2 && best <= 0) break;
    if (d == 16 && !below_one) break;
    int k = d == 3 ? RoundedQuotient(100 * h, 3333) : RoundedQuotient(h * d, 100);
    int gap = h * d - 100 * k;
    int error = (gap < 0 ? -gap : gap) * (48 / d);
    if (error < best) {
      best = error;
      denominator = d;
      if (d != 16 && best < half) best = 0;
    }
  }
  int numerator = RoundedQuotient(h * denominator, 100);
  char* p = o.text + sizeof o.text;
  do {
    *--p = static_cast<char>('0' + denominator % 10);
    denominator /= 10;
  } while (denominator > 0);
  *--p = '/';
  do {
    *--p = static_cast<char>('0' + numerator % 10);
    numerator /= 10;
  } while (numerator > 0);
  o.length = static_cast<std::uint8_t>(o.text + sizeof o.text - p);
  o.whole_too_wide = 1;
  for (int digits = 1 + o.length; digits < static_cast<int>(kQuantityFieldWidth); ++digits) {
    o.whole_too_wide *= 10;
  }
  return o;
}

// The outcomes of every hundredths, from 1 on ([0]) and below 1 ([1]),
// worked out by the compiler.
struct OutcomeTable {
  FractionOutcome of[2][100];
};
constexpr OutcomeTable MakeOutcomeTable() {
  OutcomeTable table = {};
  for (int below_one = 0; below_one < 2; ++below_one) {
    for (int h = 0; h < 100; ++h) table.of[below_one][h] = Outcome(h, below_one != 0);
  }
  return table;
}
constexpr OutcomeTable kOutcomes = MakeOutcomeTable();

// An ingredient line up to its text: the quantity field, a blank, the unit
// code and a blank.
constexpr std::size_t kIngredientHeadLength = kQuantityFieldWidth + 1 + kUnitCodeLength + 1;

// The unit code between its blanks at `at`, after the quantity field.
void PutUnitCode(char* at, std::string_view unit_code) {
  at[0] = ' ';
  std::memcpy(at + 1, unit_code.data(), kUnitCodeLength);
  at[kUnitCodeLength + 1] = ' ';
}

}  // namespace

// One rounding to hundredths, then the table: a quantity's field depends
// only on its whole number of hundredths, and the table holds what the
// fraction rule makes of the last two digits.  The field is written from
// its right end in fixed-size steps.  (The rule in floating point, three
// library roundings and a search per quantity, took a third of the batch
// converter's time; this gives the same field for every quantity.)
void FormatQuantity(double quantity, char* field, bool* fraction_dropped) {
  if (!InFractionRange(quantity)) {
    std::memcpy(field, kOutOfRangeMark.data(), kQuantityFieldWidth);
    return;
  }

  // At most 50,000,000: exact in both types.
  std::int32_t hundredths = static_cast<std::int32_t>(std::round(quantity * 100.0));
  std::int32_t whole = hundredths / 100;
  const FractionOutcome& outcome = kOutcomes.of[whole == 0][hundredths % 100];
  whole += outcome.carry;

  std::memset(field, ' ', kQuantityFieldWidth);
  char* digits_end = field + kQuantityFieldWidth;
  if (outcome.length > 0) {
    if (whole < outcome.whole_too_wide) {
      std::memcpy(digits_end - sizeof outcome.text, outcome.text, sizeof outcome.text);
      digits_end -= outcome.length + 1;  // and the blank before the fraction
    } else if (fraction_dropped != nullptr) {
      // The whole number alone ('1234 1/2' is written '   1234').
      *fraction_dropped = true;
    }
  }
  // The whole number, none for 0; at most 500001, so it always fits.
  for (; whole > 0; whole /= 10) *--digits_end = static_cast<char>('0' + whole % 10);
}

std::size_t FormatTwoDecimalField(double quantity, char* field) {
  double scaled = quantity * 100.0;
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
    PutUnitCode(head + kQuantityFieldWidth, unit_code);
    out.Wrote(head, kIngredientHeadLength);
    return out.WriteLine(text);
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

void WriteIngredientLine(TextWriter& out, const BlockDialect& dialect, double quantity,
                         std::string_view unit_code, std::string_view text) {
  bool fraction = dialect.quantity_style == QuantityStyle::kFraction;
  if (unit_code.size() != kUnitCodeLength) {
    std::string_view field =
        fraction ? FormatQuantity(quantity).View() : FormatTwoDecimalField(quantity).View();
    return WriteIngredientLine(out, field, unit_code, text);
  }
  // The field and the unit code between their blanks written in place,
  // straight into the writer's buffer.
  constexpr std::size_t kHeadMax = kTwoDecimalFieldMax + 2 + kUnitCodeLength;
  static_assert(kHeadMax <= TextWriter::kRoomMax, "the widest field and its unit code fit");
  char* head = out.Room(kHeadMax);
  std::size_t length = kQuantityFieldWidth;
  if (fraction) {
    FormatQuantity(quantity, head);
  } else {
    length = FormatTwoDecimalField(quantity, head);
  }
  PutUnitCode(head + length, unit_code);
  out.Wrote(head, length + 2 + kUnitCodeLength);
  out.WriteLine(text);
}

void WriteDirectionLine(TextWriter& out, std::string_view text) {
  out.Write(kDirectionIndent);
  out.WriteLine(text);
}

void WriteEndLine(TextWriter& out, const BlockDialect& dialect) {
  out.WriteLine(dialect.end_line);
}

}  // namespace ImportFormat
