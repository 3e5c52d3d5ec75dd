/*
 * Compares two byte strings line by line and words the first differences for a test failure.
 * SameBytes settles equality on the whole strings and calls LineDiff only for unequal ones.
 * LineDiff splits both sides with Lines, skips their common start and prints each differing pair
 * through LineOrEnd, which escapes the bytes.
 */
#include "tests/support/line_diff.hpp"

#include <cstdio>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // The newline stays with its line, so a missing final newline shows as a difference: "a\nb"
    // gives "a\n" and "b". Empty input gives no lines.
    end = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

// `line` in double quotes, with control bytes, quotes, backslashes and
// bytes from 0x7F up escaped.
std::string Escaped(const std::string& line) {
  std::string text = "\"";
  // Unsigned, so that bytes from 0x80 up compare as large values and print as two hex digits.
  for (unsigned char c : line) {
    switch (c) {
      case '\r':
        text += "\\r";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\t':
        text += "\\t";
        break;
      case '"':
        text += "\\\"";
        break;
      case '\\':
        text += "\\\\";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          text += hex;
        } else {
          text += static_cast<char>(c);
        }
    }
  }
  return text + "\"";
}

std::string LineOrEnd(const std::vector<std::string>& lines, std::size_t index) {
  return index < lines.size() ? Escaped(lines[index]) : "(end of file)";
}

}  // namespace

std::string LineDiff(const std::string& actual, const std::string& expected, int shown) {
  if (actual == expected) return "";
  std::vector<std::string> got = Lines(actual);
  std::vector<std::string> want = Lines(expected);
  std::size_t first = 0;
  while (first < got.size() && first < want.size() && got[first] == want[first]) ++first;
  std::string diff;
  int listed = 0;
  for (std::size_t i = first; listed < shown && (i < got.size() || i < want.size()); ++i) {
    // Lines are paired by index, not realigned: after one inserted line, the later ones differ too
    // unless neighbours happen to be equal.
    if (i < got.size() && i < want.size() && got[i] == want[i]) continue;
    diff += "  line " + std::to_string(i + 1) + "\n    actual:   " + LineOrEnd(got, i) +
            "\n    expected: " + LineOrEnd(want, i) + "\n";
    ++listed;
  }
  return diff;
}

testing::AssertionResult SameBytes(const char* actual_text, const char* expected_text,
                                   const std::string& actual, const std::string& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << actual_text << " (" << actual.size() << " bytes) differs from " << expected_text << " ("
         << expected.size() << " bytes):\n"
         << LineDiff(actual, expected);
}
