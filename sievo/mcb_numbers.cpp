/*
 * Checks number texts strictly and reports failure through the return value, leaving the caller's
 * variable untouched unless the whole text converts.
 */
#include "sievo/mcb_numbers.hpp"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "shared/format/whole_number.hpp"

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

}  // namespace

bool ConvertServings(std::string_view text, std::int16_t& value) {
  long whole = 0;
  // The range test comes before the cast, which would otherwise wrap 40000 to -25536.
  if (!ConvertWholeNumber(text, whole) || whole < INT16_MIN || whole > INT16_MAX) return false;
  value = static_cast<std::int16_t>(whole);
  return true;
}

bool ConvertDecimalNumber(std::string_view text, double& value) {
  std::size_t start = SkipBlanks(text);
  std::size_t i = start;
  // Moves the shared index past a run of digits and returns how many it passed, possibly 0.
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
  // Digits on both sides of the point count together, so '5.' and '.5' pass with 1 while '.' and
  // '-' fail.
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != text.size()) return false;
  // The grammar above is a subset of what strtod reads in the "C" locale.
  char number[512];
  std::size_t length = text.size() - start;
  // Leaves room for the terminator strtod needs, since a view has none: 511 characters at most.
  if (length >= sizeof number) return false;  // far beyond any bounded text
  std::memcpy(number, text.data() + start, length);
  number[length] = '\0';
  double converted = std::strtod(number, nullptr);
  // Only overflow such as '1e999' gives infinity here; '1e-999' underflows and is accepted.
  if (std::isinf(converted)) return false;
  value = converted;
  return true;
}

}  // namespace Mcb
