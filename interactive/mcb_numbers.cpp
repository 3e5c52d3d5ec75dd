#include "interactive/mcb_numbers.hpp"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace Mcb {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The value of a hexadecimal digit, or -1.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::size_t SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

}  // namespace

bool ConvertWholeNumber(std::string_view text, std::int16_t& value) {
  std::size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return false;
  // Anything above 32768 is out of range whatever follows; stop growing there.
  constexpr long kBeyond = 32769;
  long magnitude = 0;
  for (; i < text.size(); ++i) {
    int digit = base == 16 ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > kBeyond) magnitude = kBeyond;
  }
  long signed_value = negative ? -magnitude : magnitude;
  if (signed_value < INT16_MIN || signed_value > INT16_MAX) return false;
  value = static_cast<std::int16_t>(signed_value);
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
