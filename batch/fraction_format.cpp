/*
 * Rounds a quantity to hundredths, splits off the whole part and searches a short table for a
 * fraction close to the rest. The search ends at the first denominator that is near enough, so the
 * table's order matters. The result is built in a scratch text, then padded.
 */
#include "batch/fraction_format.hpp"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kLowest = 0.036;
constexpr double kHighest = 500000.0;

struct Candidate {
  int denominator;
  double step;
};
// Tried in this order; sixteenths only below 1.  The step of thirds is the
// constant 0.3333, not a third.
constexpr Candidate kCandidates[] = {{2, 0.5}, {3, 0.3333}, {4, 0.25}, {8, 0.125}, {16, 0.0625}};

void AppendNumber(BoundedText<8>& text, std::int32_t n) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) text.Append(digits[--count]);
}

}  // namespace

QuantityField FormatQuantity(double quantity) {
  // Both bounds belong to the range; a NaN lies outside it.
  if (!(quantity >= kLowest && quantity <= kHighest)) return QuantityField(kOutOfRangeMark);

  double q = std::round(quantity * 100.0) / 100.0;
  std::int32_t whole = static_cast<std::int32_t>(q);  // cut towards zero
  double fraction = q - whole;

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
    // For 1.67, halves give 1/2 with an error of 0.17; thirds give round(0.67 / 0.3333) = 2, so
    // 2/3 with an error near 0.003. That is below half (0.0625), so best becomes 0 and ends the
    // search.
    for (const Candidate& c : kCandidates) {
      if (c.denominator != 2 && !(best > 0.0)) break;
      if (c.denominator == 16 && tolerance != 1.0 / 16.0) break;
      double approximation = std::round(fraction / c.step) / c.denominator;
      double error = std::fabs(fraction - approximation);
      if (error < best) {
        best = error;
        denominator = c.denominator;
        if (c.denominator != 16 && best < half) best = 0.0;
      }
    }
  }

  BoundedText<8> text;
  if (whole > 0) AppendNumber(text, whole);
  if (fraction > 0.0) {
    if (whole > 0) text.Append(' ');
    double unit = 1.0 / denominator;
    AppendNumber(text, static_cast<std::int32_t>(std::round(fraction / unit)));
    text.Append('/');
    AppendNumber(text, denominator);
  }
  // From 1000 up, a whole number with a fraction needs at least 8 characters ("1000 1/2"), so the
  // fraction is dropped, not rounded: 1000.5 gives "   1000".
  if (text.Length() > 7) {
    text.Clear();
    AppendNumber(text, whole);
  }

  QuantityField field;
  for (std::size_t pad = text.Length(); pad < 7; ++pad) field.Append(' ');
  field.Append(text.View());
  return field;
}
