#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "shared/decimal_digits.hpp"
#include "shared/recent_texts.hpp"
#include "shared/same_file.hpp"
#include "shared/text_case.hpp"
#include "tests/support/test_files.hpp"

namespace {

TEST(LetterCase, ChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(LowerCaseLetter('A'), 'a');
  EXPECT_EQ(LowerCaseLetter('Z'), 'z');
  EXPECT_EQ(UpperCaseLetter('a'), 'A');
  EXPECT_EQ(UpperCaseLetter('z'), 'Z');
  // '@', '[', '`' and '{' stand directly beside the two letter ranges, so a bound wrong by one
  // shows here; the bytes above 127 are negative where char is signed.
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
  // The width is 11 and "Soups and s" fills it exactly.
  EXPECT_EQ(text, "Soups and s") << "cut at the text's width";
}

// Both forms on every length up to 40 from every start, over bytes of every
// value: the letters and their neighbours '@', '[', '`', '{', high bytes
// whose low seven bits are letters, and the rest.
TEST(LetterCase, WordAndPlainFormsLowerTheSameBytes) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
  for (std::size_t from = 0; from + 40 <= bytes.size(); from += 3) {
    for (std::size_t n = 0; n <= 40; ++n) {
      std::string word(n, '\0'), plain(n, '\0');
      CopyLowerCase(bytes.data() + from, n, word.data());
      CopyLowerCasePlain(bytes.data() + from, n, plain.data());
      ASSERT_EQ(word, plain) << from << " " << n;
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(plain[i], LowerCaseLetter(bytes[from + i])) << from << " " << i;
      }
    }
  }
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
    char out[kDecimalDigitsMax];
    // The digits are read back by the returned length, so no terminating zero is expected.
    std::size_t n = WriteDecimalDigits(c.n, out);
    EXPECT_EQ(std::string(out, n), c.digits);
  }
}

TEST(SameFile, TellsOneFileReachedTwoWaysFromTwoFiles) {
  WorkFolder folder("same_file");
  WriteFile("a", "");
  WriteFile("b", "");
  ASSERT_EQ(::symlink("a", "link"), 0);
  EXPECT_TRUE(SameFile("a", "a"));
  EXPECT_TRUE(SameFile("a", "link"));
  EXPECT_TRUE(SameFile("./a", (folder.Path() + "/a").c_str()));
  EXPECT_FALSE(SameFile("a", "b"));
  EXPECT_FALSE(SameFile("a", "missing"));
  // Equal names are not enough: the file must exist.
  EXPECT_FALSE(SameFile("missing", "missing"));
}

// Texts are told apart by every byte and by their length ("a" and "a" with a
// zero byte); a longer text than eight bytes is never kept; a text that
// lands on a place taken gets it.
TEST(RecentTexts, FindsWhatWasKeptForTheSameTextOnly) {
  using namespace std::string_view_literals;
  RecentTexts<int> table;
  EXPECT_EQ(table.Find("a"), nullptr) << "an empty table";
  table.Keep("a"sv, 1);
  table.Keep("a\0"sv, 2);
  table.Keep("12345678"sv, 3);
  table.Keep("123456789"sv, 4);
  table.Keep(""sv, 5);
  ASSERT_NE(table.Find("a"), nullptr);
  EXPECT_EQ(*table.Find("a"), 1);
  ASSERT_NE(table.Find("a\0"sv), nullptr);
  EXPECT_EQ(*table.Find("a\0"sv), 2);
  ASSERT_NE(table.Find("12345678"), nullptr);
  EXPECT_EQ(*table.Find("12345678"), 3);
  EXPECT_EQ(table.Find("123456789"), nullptr);
  ASSERT_NE(table.Find(""), nullptr);
  EXPECT_EQ(*table.Find(""), 5);
  EXPECT_EQ(table.Find("b"), nullptr);
  EXPECT_EQ(table.Find("1234567"), nullptr);
  // Many texts: each found is the one kept last for it.
  for (int i = 0; i < 2000; ++i) table.Keep(std::to_string(i), i);
  int found = 0;
  for (int i = 0; i < 2000; ++i) {
    const int* kept = table.Find(std::to_string(i));
    if (kept != nullptr) {
      EXPECT_EQ(*kept, i);
      ++found;
    }
  }
  EXPECT_GT(found, 100) << "the texts spread over the places";
}

}  // namespace
