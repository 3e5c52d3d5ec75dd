// The fraction field of the batch converter (import_format.hpp), in a file
// of its own so that the interactive converter, which never writes one,
// links none of it.
#include <cstdint>
#include <cstring>

#include "shared/format/double_rounding.hpp"
#include "shared/format/import_format.hpp"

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

}  // namespace

// One rounding to hundredths, then the table: a quantity's field depends
// only on its whole number of hundredths, and the table holds what the
// fraction rule makes of the last two digits.  The field is written from
// its right end in fixed-size steps.  (The rule worked in floating point
// for each quantity, three library roundings and a search, cost 8 % of the
// batch converter's time on wide exports; this gives the same field for
// every quantity.)
void FormatQuantity(double quantity, char* field, bool* fraction_dropped) {
  if (!InFractionRange(quantity)) {
    std::memcpy(field, kOutOfRangeMark.data(), kQuantityFieldWidth);
    return;
  }

  // At most 50,000,000: exact in both types.  The product is rounded to
  // double first, so that the x87 unit gives the same hundredths as every
  // other machine (shared/format/double_rounding.hpp); the rest is whole numbers.
  std::int32_t hundredths = static_cast<std::int32_t>(WholeNearest(AsDouble(quantity * 100.0)));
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

void WriteFractionIngredientLine(TextWriter& out, double quantity, std::string_view unit_code,
                                 std::string_view text) {
  if (unit_code.size() != kUnitCodeLength) {
    return WriteIngredientLine(out, FormatQuantity(quantity).View(), unit_code, text);
  }
  char* head = out.Room(kIngredientHeadLength);
  FormatQuantity(quantity, head);
  FinishIngredientLine(out, head, kQuantityFieldWidth, unit_code, text);
}

void FinishFractionIngredientLine(TextWriter& out, char* line, double quantity,
                                  std::string_view unit_code, std::size_t text_length) {
  FormatQuantity(quantity, line);
  PutUnitCode(line + kQuantityFieldWidth, unit_code);
  out.WroteLine(line, kIngredientHeadLength + text_length);
}

}  // namespace ImportFormat
