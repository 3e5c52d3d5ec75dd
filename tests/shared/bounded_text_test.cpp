/*
 * Checks the fixed-capacity text type and its helpers against literal results: cutting at the
 * maximum, short copies, one-based positions and column slices. The copy test compares whole
 * target strings, so a stray byte beside the copied range fails it too.
 */
#include "shared/bounded_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BoundedText, AssignAndAppendCutSilentlyAtTheMaximum) {
  BoundedText<5> t("abcdefg");
  EXPECT_EQ(t, "abcde");
  t.Assign("ab");
  t.Append("cdefg");
  EXPECT_EQ(t, "abcde");
  t.Append('z');
  EXPECT_EQ(t, "abcde");
}

// Every length from 0 to 40, the word sizes 16, 8, 4, 2 and 1 and their overlaps:
// the bytes copied and not one byte beside them.
TEST(BoundedText, ShortCopiesTakeExactlyTheirBytes) {
  std::string source;
  for (int i = 0; i < 48; ++i) source += static_cast<char>('A' + i);
  for (std::size_t n = 0; n <= 40; ++n) {
    std::string target(48, '.');
    // Source starts at index 2, target at index 1: n = 3 must give ".CDE" followed by 44 dots.
    CopyShort<40>(target.data() + 1, source.data() + 2, n);
    EXPECT_EQ(target, "." + source.substr(2, n) + std::string(47 - n, '.')) << n;
    BoundedText<40> text(std::string_view(source).substr(0, n));
    EXPECT_EQ(text, std::string_view(source).substr(0, n));
  }
  for (std::size_t n = 0; n <= 3; ++n) {  // the 2-byte words of the smallest sizes
    std::string target(4, '.');
    CopyShort<3>(target.data(), "xyz", n);
    EXPECT_EQ(target, std::string("xyz").substr(0, n) + std::string(4 - n, '.')) << n;
  }
}

TEST(BoundedText, PositionsCountFromOne) {
  BoundedText<10> t("hello");
  EXPECT_EQ(t.At(1), 'h');
  EXPECT_EQ(t.At(5), 'o');
  EXPECT_EQ(t.At(0), '\0');
  EXPECT_EQ(t.At(6), '\0');
  t.Insert(1, '>');
  EXPECT_EQ(t, ">hello");
  // Position 7 is one past the six characters of ">hello", so this insert appends.
  t.Insert(7, '<');
  EXPECT_EQ(t, ">hello<");
  t.Erase(1);
  // Erase(1) has moved '<' from position 7 to 6.
  t.Erase(6);
  EXPECT_EQ(t, "hello");
  t.Set(1, 'j');
  // Position 9 is within the capacity of 10 but past the five characters, so nothing changes.
  t.Set(9, 'x');
  EXPECT_EQ(t, "jello");
}

TEST(BoundedText, ColumnsTakeWhatTheLineHas) {
  EXPECT_EQ(Columns("abcdef", 2, 4), "bcd");
  EXPECT_EQ(Columns("abcdef", 5, 9), "ef");
  EXPECT_EQ(Columns("abcdef", 7, 9), "");
  EXPECT_EQ(Columns("", 1, 1), "");
  EXPECT_EQ(ColumnsFrom("abcdef", 3), "cdef");
}

}  // namespace
