/*
 * Checks the case change of single letters, the capitalising of a first letter into a text of
 * fixed width, and the writing of a number's decimal digits, each by direct calls with no state
 * shared between the tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "shared/format/decimal_digits.hpp"
#include "shared/format/text_case.hpp"
#include "tests/support/test_files.hpp"

namespace {

TEST(LetterCase, ChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(LowerCaseLetter('A'), 'a');
  EXPECT_EQ(LowerCaseLetter('Z'), 'z');
  EXPECT_EQ(UpperCaseLetter('a'), 'A');
  EXPECT_EQ(UpperCaseLetter('z'), 'Z');
  // The first four stand next to A, Z, a and z in ASCII, so a letter range one too wide would
  // change them.
  for (char c : {'@', '[', '`', '{', '0', ' ', '\xC4', '\xE9', '\xFF'}) {
    EXPECT_EQ(LowerCaseLetter(c), c);
    EXPECT_EQ(UpperCaseLetter(c), c);
  }
  EXPECT_EQ(UpperCaseLetter('A'), 'A');
  EXPECT_EQ(LowerCaseLetter('a'), 'a');
  EXPECT_EQ(UpperCaseLetter(0x10F), 0x10F) << "a key code beyond the bytes stays";
}

TEST(LetterCase, CapitaliseFirstOnlyLowersEveryLaterLetter) {
  BoundedText<11> text("old text");
  CapitaliseFirstOnly("mAIN DISH", text);
  EXPECT_EQ(text, "Main dish");
  CapitaliseFirstOnly("", text);
  EXPECT_EQ(text, "");
  CapitaliseFirstOnly("sOUPS AND STEWS", text);
  EXPECT_EQ(text, "Soups and s") << "cut at the text's width";
}

TEST(DecimalDigits, WritesEveryDigitWithoutLeadingZeros) {
  struct Case {
    unsigned long long n;
    const char* digits;
  } cases[] = {{0, "0"},
               {7, "7"},
               {10, "10"},
               {500000, "500000"},
               {18446744073709551615ull, "18446744073709551615"}};
  for (const Case& c : cases) {
    // The returned count, not a closing zero byte, marks the end of the digits; the largest value
    // takes 20.
    char out[kDecimalDigitsMax];
    std::size_t n = WriteDecimalDigits(c.n, out);
    EXPECT_EQ(std::string(out, n), c.digits);
  }
}

}  // namespace
