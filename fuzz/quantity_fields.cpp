/*
 * Reads quantity fields back strictly, character by character, so that a formatter's output is
 * judged by its exact form and not just by its value. Both checks move a position along the text
 * and demand that each part ends where the next must begin.
 */
#include "fuzz/quantity_fields.hpp"

#include "fuzz/fuzz_check.hpp"
#include "shared/format/import_format.hpp"

namespace QuantityFields {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A run of digits from `pos`; gives its value and moves `pos` past it.
bool ReadNumber(std::string_view text, std::size_t& pos, long& value) {
  std::size_t start = pos;
  value = 0;
  while (pos < text.size() && IsDigit(text[pos])) value = value * 10 + (text[pos++] - '0');
  // A lone "0" fails too, so a number that was read is at least 1. Nothing here guards against
  // overflow: the caller's 7-character check keeps the value small.
  return pos > start && text[start] != '0';
}

}  // namespace

bool CheckFractionField(std::string_view field, double& value) {
  Require(field.size() == ImportFormat::kQuantityFieldWidth,
          "batch quantity field not 7 characters", field);
  // The mark leaves `value` untouched.
  if (field == ImportFormat::kOutOfRangeMark) return false;
  std::size_t pos = 0;
  while (pos < field.size() && field[pos] == ' ') ++pos;
  std::string_view text = field.substr(pos);
  Require(!text.empty(), "batch quantity field all blanks", field);

  std::size_t at = 0;
  long whole = 0;
  long numerator = 0;
  long denominator = 0;
  // "  1 1/2" becomes "1 1/2": the blank at 1 ends the whole part, the slash at 3 ends the
  // numerator, and the value is 1.5.
  std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    Require(ReadNumber(text, at, whole) && at == text.size(), "batch whole number malformed",
            field);
  } else {
    std::size_t blank = text.find(' ');
    if (blank != std::string_view::npos) {
      Require(ReadNumber(text, at, whole) && at == blank, "batch whole part malformed", field);
      at = blank + 1;
    }
    Require(ReadNumber(text, at, numerator) && at == slash, "batch numerator malformed", field);
    ++at;
    Require(ReadNumber(text, at, denominator) && at == text.size(), "batch denominator malformed",
            field);
    Require(denominator == 2 || denominator == 3 || denominator == 4 || denominator == 8 ||
                denominator == 16,
            "batch denominator not 2, 3, 4, 8 or 16", field);
    Require(numerator < denominator, "batch fraction not below 1", field);
    // A whole part that was read is never 0, so 0 means there was none.
    Require(denominator != 16 || whole == 0, "sixteenths with a whole number", field);
  }
  // The denominator stays 0 without a slash, which must not reach the division.
  value = static_cast<double>(whole) +
          (denominator > 0 ? static_cast<double>(numerator) / static_cast<double>(denominator) : 0);
  return true;
}

std::string_view CheckTwoDecimalField(std::string_view line) {
  std::size_t pos = 0;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  std::size_t start = pos;
  if (pos < line.size() && line[pos] == '-') ++pos;
  std::size_t digit_start = pos;
  while (pos < line.size() && IsDigit(line[pos])) ++pos;
  Require(pos > digit_start, "two-decimal field without a digit before the point", line);
  Require(pos - digit_start == 1 || line[digit_start] != '0',
          "two-decimal field with a leading zero", line);
  // The bound comes first, as it covers all three characters read after it.
  Require(
      pos + 2 < line.size() && line[pos] == '.' && IsDigit(line[pos + 1]) && IsDigit(line[pos + 2]),
      "two-decimal field without a point and two decimals", line);
  std::string_view number = line.substr(start, pos + 3 - start);
  // "-1.25" has 5 characters and must start at index 2; "12345.67" has 8 and must start at 0. Text
  // after the decimals is left to the caller.
  Require(start == (number.size() < 7 ? 7 - number.size() : 0), "two-decimal field padded wrongly",
          line);
  // The result points into `line`, so it lives only as long as the caller's text.
  return number;
}

}  // namespace QuantityFields
