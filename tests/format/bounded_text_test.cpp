/*
 * Checks that BoundedText cuts at its maximum length and that its positions, like the columns of
 * Columns and ColumnsFrom, count from 1 and tolerate places outside the text.
 */
#include "shared/format/bounded_text.hpp"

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

TEST(BoundedText, PositionsCountFromOne) {
  BoundedText<10> t("hello");
  EXPECT_EQ(t.At(1), 'h');
  EXPECT_EQ(t.At(5), 'o');
  EXPECT_EQ(t.At(0), '\0');
  EXPECT_EQ(t.At(6), '\0');
  t.Insert(1, '>');
  EXPECT_EQ(t, ">hello");
  // One past the sixth and last character is still a valid place, and appends.
  t.Insert(7, '<');
  EXPECT_EQ(t, ">hello<");
  t.Erase(1);
  t.Erase(6);
  EXPECT_EQ(t, "hello");
  t.Set(1, 'j');
  // Position 9 is beyond the five characters, so nothing changes.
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
