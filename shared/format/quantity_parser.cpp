#include "shared/format/quantity_parser.hpp"

#include <cstddef>

#include "shared/format/double_rounding.hpp"

namespace {

// True when cutting `number` to its first `keep` characters changes its
// value: a digit other than a trailing 0 after the point is dropped.
bool CutChangesValue(std::string_view number, std::size_t keep) {
  std::string_view dropped = number.substr(keep);
  if (number.substr(0, keep).find('.') == std::string_view::npos) {
    if (dropped.front() != '.') return true;  // whole digits dropped
    dropped.remove_prefix(1);
  }
  return dropped.find_first_not_of('0') != std::string_view::npos;
}

// The number that runs from index `from` up to index `to` of `text`, its
// first five characters; `value_cut` (when given) is set when the cut
// changes the number's value.
std::string_view NumberAt(std::string_view text, std::size_t from, std::size_t to,
                          bool* value_cut) {
  std::size_t length = to - from;
  if (length <= kQuantityNumberMax) return text.substr(from, length);
  std::string_view number = text.substr(from, length);
  if (value_cut != nullptr && CutChangesValue(number, kQuantityNumberMax)) *value_cut = true;
  return number.substr(0, kQuantityNumberMax);
}

// An ordinary decimal number of digits with at most one point ('12', '1.5',
// '3.', '.25').  An empty text, or one with a second point, is 0.
double DecimalValue(std::string_view text) {
  double digits = 0;
  double scale = 1;
  bool point = false;
  for (char c : text) {
    if (c == '.') {
      if (point) return 0;
      point = true;
    } else {
      digits = digits * 10 + (c - '0');
      if (point) scale *= 10;
    }
  }
  // The digits and the scale are whole numbers of a few digits, exact in
  // any precision; the quotient is rounded once (shared/format/double_rounding.hpp).
  return Quotient(digits, scale);
}

}  // namespace

double ParseQuantity(std::string_view input, bool& error, bool* value_cut) {
  error = true;
  if (value_cut != nullptr) *value_cut = false;
  std::string_view text = input.substr(0, 255);  // the longest text looked at
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return 0;
  if (text.front() == '-' || text.front() == '/') return 0;

  // One pass: a "-" without a "/" ends as a separator with no fraction
  // after it; "-/" and "/-" are rejected as they stand.  Each number is the
  // run of digits and points since the last separator or slash.
  std::string_view whole, numerator, denominator;
  std::size_t number_start = 0;
  bool separator = false;
  bool slash = false;
  char previous = '\0';
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if ((c >= '0' && c <= '9') || c == '.') {
      // part of the current number
    } else if (c == '/') {
      if (slash || previous == '-') return 0;
      numerator = NumberAt(text, number_start, i, value_cut);
      number_start = i + 1;
      slash = true;
    } else if (c == ' ' || c == '-') {
      if (slash || separator) return 0;
      whole = NumberAt(text, number_start, i, value_cut);
      number_start = i + 1;
      separator = true;
    } else {
      return 0;
    }
    previous = c;
  }
  std::string_view last = NumberAt(text, number_start, text.size(), value_cut);
  if (slash) {
    denominator = last;
  } else {
    if (separator) return 0;  // '1 2': a second number but no fraction
    whole = last;
  }

  // A "0" goes before a leading point: it adds nothing to the value but
  // takes one of the five places.
  if (!whole.empty() && whole.front() == '.') {
    if (value_cut != nullptr && whole.size() == kQuantityNumberMax &&
        CutChangesValue(whole, kQuantityNumberMax - 1))
      *value_cut = true;
    whole = whole.substr(0, kQuantityNumberMax - 1);
  }

  double result = DecimalValue(whole);
  if (slash) {
    double den = DecimalValue(denominator);
    if (den == 0) return 0;
    result = Sum(result, Quotient(DecimalValue(numerator), den));
  }
  error = false;
  return result;
}
