#include "shared/files/text_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shared/files/run_error.hpp"
#include "tests/support/memory_file.hpp"

namespace {

using Lines = std::vector<std::string>;

// Every line of `bytes`, read from a file that holds them.
Lines ReadAll(std::string_view bytes, std::size_t limit) {
  MemoryFile file(bytes);
  TextReader reader;
  EXPECT_EQ(reader.OpenDescriptor(file.Descriptor()), 0);
  Lines lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine(limit));
  reader.Close();
  return lines;
}

// The lines of `bytes` split by hand, a byte at a time, each cut to `limit`.
Lines SplitByHand(std::string_view bytes, std::size_t limit) {
  Lines lines;
  std::string line;
  bool open = false;  // characters since the last line end
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1A'; ++i) {
    char c = bytes[i];
    if (c != '\r' && c != '\n') {
      line += c;
      open = true;
      continue;
    }
    lines.push_back(line.substr(0, limit));
    line.clear();
    open = false;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  if (open) lines.push_back(line.substr(0, limit));
  return lines;
}

TEST(TextReader, EndsLinesAtCrLfLoneCrAndLoneLf) {
  EXPECT_EQ(ReadAll("a\r\nb\rc\nd", 80), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(ReadAll("a\r\n\r\nb\n\nc\r\rd\r\n", 80), (Lines{"a", "", "b", "", "c", "", "d"}));
  EXPECT_EQ(ReadAll("a\n\rb", 80), (Lines{"a", "", "b"})) << "LF then CR is two line ends";
}

TEST(TextReader, EmptyInputHasNoLines) {
  EXPECT_EQ(ReadAll("", 80), Lines{});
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
  EXPECT_EQ(ReadAll(bytes, 80), (Lines{std::string(80, 'x'), "next"}));
}

TEST(TextReader, ALineReadAtTheEndIsEmpty) {
  MemoryFile file("only");
  TextReader reader;
  ASSERT_EQ(reader.OpenDescriptor(file.Descriptor()), 0);
  EXPECT_EQ(reader.ReadLine(80), "only");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_TRUE(reader.ReadLine(80).empty());
}

TEST(TextReader, ReadsLinesAcrossBufferBoundariesFromAFile) {
  char path[] = "/tmp/text_file_test_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);

  TextReader reader;
  ASSERT_EQ(reader.Open(path), 0);
  int count = 0;
  while (!reader.AtEnd()) {
    ASSERT_EQ(reader.ReadLine(80), "line " + std::to_string(count));
    ++count;
  }
  reader.Close();
  unlink(path);
  EXPECT_EQ(count, 20000);
}

// Every line of `bytes` read from a file, each taken after the AtEnd that
// follows it (the line must survive that look ahead).
Lines LinesFromFile(const std::string& bytes, std::size_t limit) {
  char path[] = "/tmp/text_file_test_XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  TextReader reader;
  EXPECT_EQ(reader.Open(path), 0);
  Lines lines;
  while (!reader.AtEnd()) {
    std::string_view line = reader.ReadLine(limit);
    reader.AtEnd();
    lines.emplace_back(line);
  }
  reader.Close();
  unlink(path);
  return lines;
}

TEST(TextReader, LinesStraddlingTheBlockEdgeReadAsSplitByHand) {
  constexpr std::size_t kBlock = 1 << 16;
  for (std::string_view end : {"\r\n", "\n", "\r", "\x1A", "\n\r", "\r\r\n", "\r\n\n"}) {
    for (std::size_t edge : {kBlock, 2 * kBlock}) {
      for (int shift = -4; shift <= 4; ++shift) {
        // Short lines up to the edge, then one whose end falls at edge + shift.
        std::string bytes;
        while (bytes.size() + 40 < edge)
          bytes += std::string(30, 'a' + bytes.size() % 26) += "\r\n";
        std::size_t fill = edge + static_cast<std::size_t>(shift) - bytes.size();
        bytes += std::string(fill, 'z');
        bytes += end;
        bytes += "after\r\n" + std::string(300, 'y') + "\r\nlast";
        for (std::size_t limit : {std::size_t{80}, TextReader::kLineMax}) {
          EXPECT_EQ(LinesFromFile(bytes, limit), SplitByHand(bytes, limit))
              << "end " << static_cast<int>(end[0]) << " at edge " << edge << " + " << shift;
        }
      }
    }
  }
}

// What a program tells of a file it found nothing in: the first bytes the
// reader got, gathered over the pieces a pipe hands in, kept after Close.
TEST(TextReader, KeepsTheFirstBytesItGot) {
  std::string bytes;
  for (int i = 0; i < 400; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  const std::string first = bytes.substr(0, TextReader::kFirstBytesKept);

  {
    MemoryFile file(bytes);
    TextReader whole;
    ASSERT_EQ(whole.OpenDescriptor(file.Descriptor()), 0);
    whole.ReadLine(80);
    EXPECT_EQ(whole.FirstBytes(), first);
    whole.Close();
  }

  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  TextReader reader;
  ASSERT_EQ(reader.OpenDescriptor(pipe_fds[0]), 0);
  close(pipe_fds[0]);
  EXPECT_EQ(reader.FirstBytes(), "");
  // Three pieces, each read before the next is written.
  for (std::size_t at : {std::size_t{0}, std::size_t{10}, std::size_t{700}}) {
    std::size_t to = at == 0 ? 10 : at == 10 ? 700 : bytes.size();
    ASSERT_EQ(write(pipe_fds[1], bytes.data() + at, to - at), static_cast<ssize_t>(to - at));
    if (to == bytes.size()) close(pipe_fds[1]);
    reader.ReadLine(80);
  }
  while (!reader.AtEnd()) reader.ReadLine(80);
  reader.Close();
  EXPECT_EQ(reader.FirstBytes(), first);

  MemoryFile file("REC,\"Toast\"\r\n");
  TextReader short_file;
  ASSERT_EQ(short_file.OpenDescriptor(file.Descriptor()), 0);
  while (!short_file.AtEnd()) short_file.ReadLine(80);
  short_file.Close();
  EXPECT_EQ(short_file.FirstBytes(), "REC,\"Toast\"\r\n");
}

TEST(TextReader, RefusesFoldersAndMissingFiles) {
  TextReader reader;
  EXPECT_NE(reader.Open("/tmp"), 0);
  EXPECT_NE(reader.Open("/nonexistent/file"), 0);
  EXPECT_TRUE(reader.AtEnd()) << "a reader that did not open has no lines";
  EXPECT_TRUE(reader.ReadLine(80).empty());
}

TEST(TextWriter, WritesLinesWithTheirLineEnd) {
  MemoryFile crlf, lf;
  TextWriter a, b;
  a.OpenDescriptor(crlf.Descriptor(), LineEnd::kCrLf);
  b.OpenDescriptor(lf.Descriptor(), LineEnd::kLf);
  for (TextWriter* w : {&a, &b}) {
    w->Write("x");
    w->WriteLine("y");
    w->WriteLine();
    w->Close();
  }
  EXPECT_EQ(crlf.Bytes(), "xy\r\n\r\n");
  EXPECT_EQ(lf.Bytes(), "xy\n\n");
  // A line end that meets the end of the buffer (none, one or two bytes of
  // room), and a line put together in the writer's room with its line end
  // after it there: each after a filler that leaves `room` bytes.
  auto after_filler = [](std::size_t room, LineEnd end, void (*write)(TextWriter&)) {
    MemoryFile file;
    TextWriter w;
    w.OpenDescriptor(file.Descriptor(), end);
    w.Write(std::string((1 << 16) - room, 'f'));
    write(w);
    w.Close();
    std::string bytes = file.Bytes();
    EXPECT_EQ(bytes.substr(0, (1 << 16) - room), std::string((1 << 16) - room, 'f'));
    return bytes.substr((1 << 16) - room);
  };
  for (std::size_t room = 0; room <= 4; ++room) {
    for (LineEnd end : {LineEnd::kCrLf, LineEnd::kLf}) {
      std::string line_end = end == LineEnd::kCrLf ? "\r\n" : "\n";
      EXPECT_EQ(after_filler(room, end,
                             [](TextWriter& w) {
                               w.WriteLine();
                               w.WriteLine("z");
                             }),
                line_end + "z" + line_end)
          << room;
      EXPECT_EQ(after_filler(room, end,
                             [](TextWriter& w) {
                               char* line = w.Room(4);
                               line[0] = 'z';
                               line[1] = 'z';
                               w.WroteLine(line, 2);
                               w.WriteLine("y");
                             }),
                "zz" + line_end + "y" + line_end)
          << room;
    }
  }
}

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

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct RunOutcome {
  int status = -1;
  std::string out;           // standard output of the run
  bool import_left = false;  // a file of the import file's name after the run
};

TextWriter* g_messages_of_run = nullptr;
void FlushMessagesOfRun() {
  g_messages_of_run->FlushQuietly();
}

// A run that writes a title line to standard output and 300 bytes to a file
// for each of 2000 recipes, under a file-size limit that the file's second
// block crosses.
RunOutcome RunPastTheFileSizeLimit() {
  std::string stem = "/tmp/text_file_test_limit_" + std::to_string(getpid());
  std::string out_path = stem + ".out", import_path = stem + ".lw";
  pid_t child = fork();
  if (child == 0) {
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || dup2(out, 1) < 0) _exit(120);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {100000, 100000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
    static TextWriter file, messages;
    if (file.Create(import_path.c_str()) != 0) _exit(122);
    messages.OpenDescriptor(1, LineEnd::kLf);
    g_messages_of_run = &messages;
    SetStandardOutputFlush(FlushMessagesOfRun);
    for (int i = 0; i < 2000; ++i) {
      messages.WriteLine("title " + std::to_string(i));
      for (int j = 0; j < 3; ++j) file.WriteLine(std::string(98, 'x'));
    }
    file.Close();
    messages.WriteLine("End of File!");
    messages.Close();
    _exit(0);
  }
  RunOutcome outcome;
  waitpid(child, &outcome.status, 0);
  outcome.out = FileBytes(out_path);
  outcome.import_left = access(import_path.c_str(), F_OK) == 0;
  unlink(out_path.c_str());
  unlink(import_path.c_str());
  return outcome;
}

TEST(TextWriter, AFailedWriteEndsTheRunWithTheMessagesOfThatMoment) {
  RunOutcome plain = RunPastTheFileSizeLimit();
  ASSERT_TRUE(WIFEXITED(plain.status));
  EXPECT_EQ(WEXITSTATUS(plain.status), 101);
  EXPECT_FALSE(plain.import_left) << "a new file that failed is not left cut short";
  const std::string report = "Runtime error 101 at 0002:0002.\n";
  ASSERT_GE(plain.out.size(), report.size());
  EXPECT_EQ(plain.out.substr(plain.out.size() - report.size()), report);
  // 300 bytes a recipe: recipe 436 fills the second block, whose write fails.
  EXPECT_EQ(plain.out.find("title 437\n"), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("title 436\n"), std::string::npos) << plain.out;
}

}  // namespace
