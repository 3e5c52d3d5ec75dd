#include "interactive/mcb_numbers.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "shared/whole_number.hpp"

namespace Mcb {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// A number of at most 15 digits and no exponent is its digits as a whole
// number (exact in a double) divided by a power of ten (exact up to 10^22):
// one correctly rounded division, the very value strtod reads.
bool ConvertShortDecimal(std::string_view text, double& value) {
  constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  std::int64_t digits = 0;
  std::size_t count = 0, after_point = 0;
  bool point = false;
  for (char c : text) {
    if (c == '.') {
      point = true;
    } else if (IsDigit(c)) {
      if (++count > 15) return false;
      digits = digits * 10 + (c - '0');
      if (point) ++after_point;
    } else {
      return false;  // an exponent
    }
  }
  double magnitude = static_cast<double>(digits) / kPowersOfTen[after_point];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool ConvertServings(std::string_view text, std::int16_t& value) {
  long whole = 0;
  // Tested on the long: narrowing first would let 65537 pass as 1.
  if (!ConvertWholeNumber(text, whole) || whole < INT16_MIN || whole > INT16_MAX) return false;
  value = static_cast<std::int16_t>(whole);
  return true;
}

bool ConvertDecimalNumber(std::string_view text, double& value) {
  std::size_t start = SkipBlanks(text);
  std::size_t i = start;
  auto digits = [&]() {
    std::size_t from = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != text.size()) return false;
  if (ConvertShortDecimal(text.substr(start), value)) return true;
  // The grammar above is a subset of what strtod reads in the "C" locale.
  char number[512];
  std::size_t length = text.size() - start;
  if (length >= sizeof number) return false;  // far beyond any bounded text
  std::memcpy(number, text.data() + start, length);
  number[length] = '\0';
  double converted = std::strtod(number, nullptr);
  if (std::isinf(converted)) return false;
  value = converted;
  return true;
}

}  // namespace Mcb
