/*
 * Checks that the reader splits lines the same way from memory and from a file, and that the
 * writer ends lines as asked and reports a failed write. ReadAll and ViewsFromFile turn an input
 * into a list of lines through the two reading calls, ReadLine and ReadLineView, looping until
 * AtEnd. The block edge test sets their results against each other.
 */
#include "shared/text_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The line buffer holds 100 characters, so `limit` has to stay at or below 100 for the result to
// show the reader's own cut. The buffer is reused, which is why each line is copied into the list.
std::vector<std::string> ReadAll(std::string_view bytes, std::size_t limit) {
  TextReader reader;
  reader.OpenMemory(bytes);
  std::vector<std::string> lines;
  BoundedText<100> line;
  while (!reader.AtEnd()) {
    reader.ReadLine(line, limit);
    lines.emplace_back(line.View());
  }
  return lines;
}

using Lines = std::vector<std::string>;

TEST(TextReader, EndsLinesAtCrLfLoneCrAndLoneLf) {
  EXPECT_EQ(ReadAll("a\r\nb\rc\nd", 80), (Lines{"a", "b", "c", "d"}));
  // CR LF counts as one end, so the second pair makes one empty line. The end after "d" closes
  // that line and starts no further one.
  EXPECT_EQ(ReadAll("a\r\n\r\nb\n\nc\r\rd\r\n", 80), (Lines{"a", "", "b", "", "c", "", "d"}));
  EXPECT_EQ(ReadAll("a\n\rb", 80), (Lines{"a", "", "b"})) << "LF then CR is two line ends";
}

TEST(TextReader, EmptyInputHasNoLines) {
  EXPECT_EQ(ReadAll("", 80), Lines{});
  // The literal is split because a, b and c are hex digits and would otherwise be taken into the
  // escape.
  EXPECT_EQ(ReadAll("\x1A"
                    "abc",
                    80),
            Lines{});
}

TEST(TextReader, CtrlZEndsTheInputAlsoMidLine) {
  EXPECT_EQ(ReadAll("one\r\ntw\x1Ao\r\nthree\r\n", 80), (Lines{"one", "tw"}));
}

TEST(TextReader, LongLinesKeepTheirFirstCharacters) {
  std::string bytes = std::string(150, 'x') + "\r\nnext";
  // The 70 characters beyond the limit are dropped, not handed on as a second line.
  EXPECT_EQ(ReadAll(bytes, 80), (Lines{std::string(80, 'x'), "next"}));
}

TEST(TextReader, ALineReadAtTheEndIsEmpty) {
  TextReader reader;
  reader.OpenMemory("only");
  BoundedText<80> line;
  reader.ReadLine(line);
  EXPECT_EQ(line, "only");
  EXPECT_TRUE(reader.AtEnd());
  // The text still holds "only" here, so an empty result shows that the read clears it.
  reader.ReadLine(line);
  EXPECT_TRUE(line.Empty());
}

TEST(TextReader, ReadsLinesAcrossBufferBoundariesFromAFile) {
  char path[] = "/tmp/text_file_test_XXXXXX";
  // mkstemp writes the chosen name into `path`, so it must be a writable array.
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string bytes;
  // Even lines end in LF and odd ones in CR LF, about 219,000 bytes in all.
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);

  TextReader reader;
  ASSERT_EQ(reader.Open(path), 0);
  BoundedText<80> line;
  int count = 0;
  while (!reader.AtEnd()) {
    reader.ReadLine(line);
    ASSERT_EQ(line, "line " + std::to_string(count));
    ++count;
  }
  reader.Close();
  unlink(path);
  EXPECT_EQ(count, 20000);
}

// Every line of `bytes` read through ReadLineView, each taken after the
// AtEnd that follows it (the view must survive that look ahead).
Lines ViewsFromFile(const std::string& bytes, std::size_t limit) {
  char path[] = "/tmp/text_file_test_XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  TextReader reader;
  EXPECT_EQ(reader.Open(path), 0);
  Lines lines;
  while (!reader.AtEnd()) {
    std::string_view line = reader.ReadLineView(limit);
    reader.AtEnd();
    lines.emplace_back(line);
  }
  reader.Close();
  unlink(path);
  return lines;
}

TEST(TextReader, LinesStraddlingTheBlockEdgeReadAsInMemory) {
  constexpr std::size_t kBlock = 1 << 16;
  for (std::string_view end : {"\r\n", "\n", "\r", "\x1A", "\n\r", "\r\r\n"}) {
    for (std::size_t edge : {kBlock, 2 * kBlock}) {
      for (int shift = -4; shift <= 4; ++shift) {
        // Short lines up to the edge, then one whose end falls at edge + shift.
        std::string bytes;
        // Each line takes 32 bytes and the edge is a multiple of 32, so the loop stops at edge -
        // 32.
        while (bytes.size() + 40 < edge)
          bytes += std::string(30, 'a' + bytes.size() % 26) += "\r\n";
        // A negative shift wraps when cast, but the unsigned sum comes out right: the fill runs
        // from 28 characters at shift -4 to 36 at shift 4.
        std::size_t fill = edge + static_cast<std::size_t>(shift) - bytes.size();
        bytes += std::string(fill, 'z');
        bytes += end;
        bytes += "after\r\n" + std::string(300, 'y') + "\r\nlast";
        for (std::size_t limit : {std::size_t{80}, TextReader::kViewLimit}) {
          TextReader memory;
          memory.OpenMemory(bytes);
          Lines expected;
          while (!memory.AtEnd()) expected.emplace_back(memory.ReadLineView(limit));
          // ReadAll's buffer is too short for larger limits, so only the limit of 80 is also
          // compared with ReadLine.
          if (limit <= 100) {
            EXPECT_EQ(expected, ReadAll(bytes, limit));
          }
          EXPECT_EQ(ViewsFromFile(bytes, limit), expected)
              << "end " << static_cast<int>(end[0]) << " at edge " << edge << " + " << shift;
        }
      }
    }
  }
}

TEST(TextReader, RefusesFoldersAndMissingFiles) {
  TextReader reader;
  EXPECT_NE(reader.Open("/tmp"), 0);
  EXPECT_NE(reader.Open("/nonexistent/file"), 0);
  EXPECT_FALSE(reader.IsOpen());
}

TEST(TextWriter, WritesLinesWithTheirLineEnd) {
  std::string crlf, lf;
  TextWriter a, b;
  a.OpenMemory(&crlf);
  b.OpenMemory(&lf, LineEnd::kLf);
  for (TextWriter* w : {&a, &b}) {
    w->Write("x");
    w->WriteLine("y");
    w->WriteLine();
    w->Close();
  }
  EXPECT_EQ(crlf, "xy\r\n\r\n");
  EXPECT_EQ(lf, "xy\n\n");
}

// On Linux /dev/full opens normally but refuses every write with ENOSPC. Exit codes 1 and 0 keep a
// failed Create and an unnoticed loss apart from the expected 101.
TEST(TextWriter, AFullDiskIsARunTimeError101) {
  EXPECT_EXIT(
      {
        TextWriter w;
        if (w.Create("/dev/full") != 0) std::_Exit(1);
        w.WriteLine("lost");
        w.Close();
        std::_Exit(0);
      },
      testing::ExitedWithCode(101), "");
}

}  // namespace
