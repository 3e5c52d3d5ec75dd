/*
 * Cuts converter output into lines and checks the layout of single lines, aborting through Require
 * at the first broken rule. A caller splits a whole text first, then passes each line to the check
 * for its kind, which hands back the parsed parts where there are any. Lines and parts are views
 * into the caller's buffer, so that buffer must outlive them. No state is kept between calls.
 */
#include "fuzz/import_lines.hpp"

#include "fuzz/fuzz_check.hpp"
#include "shared/format/import_format.hpp"

namespace ImportLines {
namespace {

// Empty text gives no lines and passes; two line ends in a row give an empty line.
std::vector<std::string_view> Split(std::string_view text, bool crlf) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      Require(crlf, "a message line holds a CR", text.substr(start, i + 1 - start));
      Require(i + 1 < text.size() && text[i + 1] == '\n', "a CR without its LF",
              text.substr(start, i + 1 - start));
      lines.push_back(text.substr(start, i - start));
      start = i + 2;
      // Steps over the LF just matched; otherwise the next turn would take it for a bare LF and
      // abort.
      ++i;
    } else if (c == '\n') {
      Require(!crlf, "an LF without a CR before it", text.substr(start, i + 1 - start));
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // start stands just past the last line end, so any unfinished line leaves it short of the size.
  Require(start == text.size(), "text after the last line end", text.substr(start));
  return lines;
}

}  // namespace

std::vector<std::string_view> SplitCrLf(std::string_view file) {
  return Split(file, true);
}

std::vector<std::string_view> SplitLf(std::string_view text) {
  return Split(text, false);
}

// substr clamps at the end of the text, so a text shorter than start simply compares unequal.
bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool EndsWith(std::string_view text, std::string_view end) {
  // The size test must come first: the unsigned subtraction would wrap and substr would throw.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsUnitCode(std::string_view code) {
  for (std::string_view entry : ImportFormat::kUnitCodes) {
    if (code == entry) return true;
  }
  return false;
}

std::string_view CheckTitleLine(std::string_view line, std::size_t min_title) {
  Require(StartsWith(line, ImportFormat::kTitleLabel), "title line without its label", line);
  std::string_view title = line.substr(ImportFormat::kTitleLabel.size());
  Require(title.size() >= min_title, "title too short", line);
  Require(title.size() <= ImportFormat::kTitleMax, "title line longer than 72", line);
  return title;
}

long CheckServingsLine(std::string_view line, long lowest, long highest) {
  Require(StartsWith(line, ImportFormat::kServingsLabel), "servings line without its label", line);
  std::string_view number = line.substr(ImportFormat::kServingsLabel.size());
  bool negative = !number.empty() && number[0] == '-';
  std::string_view digits = number.substr(negative ? 1 : 0);
  // Five digits at most keep the sum below within a long; the empty test also guards digits[0] on
  // the next line.
  Require(!digits.empty() && digits.size() <= 5, "servings not a short number", line);
  Require(digits[0] != '0' || digits.size() == 1, "servings with a leading zero", line);
  Require(!(negative && digits == "0"), "servings of minus zero", line);
  long value = 0;
  for (char c : digits) {
    Require(c >= '0' && c <= '9', "servings not decimal digits", line);
    // For "-12" the digits give 1, then 12, and the sign makes it -12 before the range test.
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  Require(value >= lowest && value <= highest, "servings out of range", line);
  return value;
}

void CheckDirectionLine(std::string_view line) {
  Require(StartsWith(line, ImportFormat::kDirectionIndent), "direction line without its indent",
          line);
  Require(line.size() <= 2 + ImportFormat::kDirectionTextMax, "direction line longer than 77",
          line);
}

IngredientLine CheckIngredientLine(std::string_view line, std::size_t field_width) {
  // The 4 covers blank, two-character code and blank, so the indexing below stays in range and the
  // text may be empty. With a field width of 7, the code stands at 8 and 9 and the text starts at
  // 11.
  Require(line.size() >= field_width + 4, "ingredient line shorter than its columns", line);
  IngredientLine parts;
  parts.quantity_field = line.substr(0, field_width);
  Require(line[field_width] == ' ', "no blank after the quantity field", line);
  parts.unit_code = line.substr(field_width + 1, 2);
  Require(IsUnitCode(parts.unit_code), "unit code not one of the 28", line);
  Require(line[field_width + 3] == ' ', "no blank after the unit code", line);
  parts.text = line.substr(field_width + 4);
  Require(parts.text.size() <= ImportFormat::kIngredientTextMax, "ingredient text longer than 28",
          line);
  return parts;
}

}  // namespace ImportLines
