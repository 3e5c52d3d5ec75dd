// Fuzz target: the quantity parser and both quantity formatters.
//
// The first 8 bytes of the input, when there are so many, are a double of
// any bit pattern (NaN, infinities and subnormals included), and their first
// 4 also a count of 1/8192 and of 1/1000; the rest is a quantity text.  Properties:
// - ParseQuantity accepts only texts of digits, points, blanks, "-" and "/",
//   gives a finite value from 0 to below 10^9 for them, ignores blanks around
//   the text, and reads a plain number of up to 5 digits as that number (its
//   first 5 digits when longer).
// - FormatQuantity gives exactly 7 characters in the fraction form for every
//   quantity from 0.036 to 500000 and the out-of-range mark for every other
//   (NaN included), standing for the quantity within a sixteenth and the
//   rounding to hundredths (within 1 when a long whole number drops the
//   fraction).
// - FormatTwoDecimalField gives, for every finite quantity, the two-decimal
//   form padded to 7 characters, whose number is the quantity rounded to
//   hundredths, half away from zero.
// Both formatters are also fed what the parser gave.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "fuzz/quantity_fields.hpp"
#include "shared/format/import_format.hpp"
#include "shared/format/quantity_parser.hpp"

namespace {

std::string Shown(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

void CheckFractionFormat(double quantity) {
  ImportFormat::QuantityField field = ImportFormat::FormatQuantity(quantity);
  double value = 0;
  bool in_range = QuantityFields::CheckFractionField(field.View(), value);
  bool should_be = quantity >= 0.036 && quantity <= 500000.0;
  Require(in_range == should_be, "out-of-range mark for the wrong quantities", Shown(quantity));
  if (!in_range) return;
  double q = std::round(quantity * 100.0) / 100.0;
  bool fraction_dropped =
      q - std::trunc(q) >= 1.0 / 16.0 && field.View().find('/') == std::string_view::npos;
  double allowed = fraction_dropped ? 1.0 : 1.0 / 16.0;
  Require(std::fabs(value - q) <= allowed + 1e-9, "batch quantity field far from the quantity",
          Shown(quantity) + " -> '" + std::string(field.View()) + "'");
}

void CheckTwoDecimalFormat(double quantity) {
  if (!std::isfinite(quantity)) return;  // no reader of quantities gives one
  ImportFormat::TwoDecimalField field = ImportFormat::FormatTwoDecimalField(quantity);
  std::string_view text = field.View();
  std::string_view number = QuantityFields::CheckTwoDecimalField(text);
  Require(number.data() + number.size() == text.data() + text.size(),
          "two-decimal field with text after the number", text);

  double hundredths = std::round(quantity * 100.0);
  Require((number[0] == '-') == (quantity < 0), "two-decimal field with the wrong sign",
          Shown(quantity) + " -> '" + std::string(text) + "'");
  if (std::fabs(hundredths) < 1e15) {
    // Small enough to hold as a whole count of hundredths.
    long long count = static_cast<long long>(std::fabs(hundredths));
    char expected[64];
    std::snprintf(expected, sizeof expected, "%s%lld.%02lld", quantity < 0 ? "-" : "", count / 100,
                  count % 100);
    Require(number == expected, "two-decimal field not rounded half away from zero",
            Shown(quantity) + " -> '" + std::string(text) + "'");
  } else {
    std::string copy(number);
    double read = std::strtod(copy.c_str(), nullptr);
    double meant = std::isfinite(hundredths) ? hundredths / 100.0 : quantity;
    Require(std::fabs(read - meant) <= std::fabs(meant) * 1e-12,
            "two-decimal field of a large quantity is another number", Shown(quantity));
  }
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void CheckParser(std::string_view text) {
  bool error = true;
  double value = ParseQuantity(text, error);
  if (error) return;
  for (char c : text) {
    Require((c >= '0' && c <= '9') || c == '.' || c == ' ' || c == '-' || c == '/',
            "parser accepted a character it must reject", text);
  }
  Require(text.find_first_not_of(' ') != std::string_view::npos, "parser accepted blanks", text);
  Require(std::isfinite(value) && value >= 0 && value < 1e9, "parsed quantity out of bounds", text);
  if (text.size() <= 200) {
    std::string padded = "  " + std::string(text) + " ";
    bool padded_error = true;
    double padded_value = ParseQuantity(padded, padded_error);
    Require(!padded_error && padded_value == value, "blanks around the text change the quantity",
            text);
  }
  if (AllDigits(text)) {
    double expected = std::strtod(std::string(text.substr(0, 5)).c_str(), nullptr);
    Require(value == expected, "a plain number is not its first five digits", text);
  }
  CheckFractionFormat(value);
  CheckTwoDecimalFormat(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.size() >= sizeof(double)) {
    double quantity;
    std::memcpy(&quantity, bytes.data(), sizeof quantity);
    CheckFractionFormat(quantity);
    CheckTwoDecimalFormat(quantity);
    // Most bit patterns are huge or tiny; the first four bytes also give
    // quantities of the formatter's range, in eighths of a thousandth (exact
    // halves of a hundredth among them) and in thousandths.
    std::uint32_t count;
    std::memcpy(&count, bytes.data(), sizeof count);
    for (double scaled : {count / 8192.0, count / 1000.0}) {
      CheckFractionFormat(scaled);
      CheckTwoDecimalFormat(scaled);
      CheckTwoDecimalFormat(-scaled);
    }
    bytes.remove_prefix(sizeof quantity);
  }
  // No text of the converters is longer than 255 characters.
  CheckParser(bytes.substr(0, 255));
  return 0;
}
