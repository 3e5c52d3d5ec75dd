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

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

double ParseQuantity(std::string_view input, bool& error) {
  error = true;
  BoundedText<255> copy(input);
  std::string_view text = copy.View();
  if (text.empty()) return 0;

  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  std::size_t last = text.find_last_not_of(' ');
  text = text.substr(first, last - first + 1);

  if (Contains(text, "-/") || Contains(text, "/-")) return 0;
  if (Contains(text, "-") && !Contains(text, "/")) return 0;
  if (text.front() == '-' || text.front() == '/') return 0;

  NumberText current, whole, numerator, denominator;
  bool separator = false;
  bool slash = false;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '.') {
      current.Append(c);
    } else if (c == '/') {
      if (slash) return 0;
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
