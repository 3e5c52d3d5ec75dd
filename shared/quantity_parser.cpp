#include "shared/quantity_parser.hpp"

#include "shared/bounded_text.hpp"

namespace {

using NumberText = BoundedText<5>;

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
  return digits / scale;
}

}  // namespace

double ParseQuantity(std::string_view input, bool& error) {
  error = true;
  std::string_view text = input.substr(0, 255);  // the longest text looked at
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return 0;
  if (text.front() == '-' || text.front() == '/') return 0;

  // One pass: a "-" without a "/" ends as a separator with no fraction
  // after it; "-/" and "/-" are rejected as they stand.
  NumberText current, whole, numerator, denominator;
  bool separator = false;
  bool slash = false;
  char previous = '\0';
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '.') {
      current.Append(c);
    } else if (c == '/') {
      if (slash || previous == '-') return 0;
      numerator = current;
      current.Clear();
      slash = true;
    } else if (c == ' ' || c == '-') {
      if (slash || separator) return 0;
      whole = current;
      current.Clear();
      separator = true;
    } else {
      return 0;
    }
    previous = c;
  }
  if (slash) {
    denominator = current;
  } else {
    if (separator) return 0;  // '1 2': a second number but no fraction
    whole = current;
  }

  if (whole.First() == '.') {
    NumberText padded("0");
    padded.Append(whole.View());
    whole = padded;
  }

  double result = DecimalValue(whole.View());
  if (slash) {
    double den = DecimalValue(denominator.View());
    if (den == 0) return 0;
    result += DecimalValue(numerator.View()) / den;
  }
  error = false;
  return result;
}
