/*
 * Drives OpenRetrying, ReadRetrying and WriteAll on a FIFO, a plain file and a socket, with one
 * thread playing both ends of the FIFO. Each FIFO test sets g_record.other_end before it opens;
 * the open then calls the installed hook, which acts as the other end and returns, so the open can
 * finish. The hook is a plain function, so its orders and its counts pass through the global
 * g_record, which SetUp resets for each test.
 */
#include "shared/files/file_calls.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/support/test_files.hpp"

namespace {

// What the hook was called for, and what it does for the FIFO's other end
// at its first call.
enum class OtherEnd { kWriterWritesAndGoes, kWriterGoesAtOnce, kReaderComes };

struct HookRecord {
  std::string fifo;
  OtherEnd other_end;
  int calls = 0;
  int other_end_calls = 0;
  // Starts at -2 because -1 is a value the hook can be given, when the open has no descriptor to
  // wait on.
  int last_fd = -2;
  int reader = -1;  // the reader kReaderComes opened
};
HookRecord g_record;

// Counts every wait, but plays the other end only at the first kOtherEnd one. A second such wait
// raises other_end_calls to 2 without bringing another writer or reader, so a test that expects 1
// notices it.
void RecordingHook(int fd, FileWait wait) {
  ++g_record.calls;
  g_record.last_fd = fd;
  if (wait != FileWait::kOtherEnd) return;
  if (g_record.other_end_calls++ > 0) return;
  if (g_record.other_end == OtherEnd::kReaderComes) {
    // Opening for reading with O_NONBLOCK succeeds without a writer. The descriptor stays open
    // past the hook, since closing it would leave the FIFO without a reader again.
    g_record.reader = ::open(g_record.fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return;
  }
  // With O_NONBLOCK this fails with ENXIO unless some reader has the FIFO open, so success shows
  // that the waiting open already holds its reading end.
  int writer = ::open(g_record.fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0) << std::strerror(errno);
  if (g_record.other_end == OtherEnd::kWriterWritesAndGoes) {
    ASSERT_EQ(::write(writer, "abc", 3), 3);
  }
  ::close(writer);
}

class FileCalls : public InWorkFolder<testing::Test> {
 protected:
  FileCalls() : InWorkFolder("file_calls") {}
  void SetUp() override {
    g_record = HookRecord();
    g_record.fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(g_record.fifo.c_str(), 0644), 0);
    SetFileWaitHook(RecordingHook);
  }
  void TearDown() override {
    SetFileWaitHook(nullptr);
    if (g_record.reader >= 0) ::close(g_record.reader);
  }

  static std::string ReadToTheEnd(int fd) {
    std::string bytes;
    char piece[16];
    for (long n; (n = ReadRetrying(fd, piece, sizeof piece)) > 0;) bytes.append(piece, n);
    return bytes;
  }
};

TEST_F(FileCalls, FifoOpenedForReadingWaitsThroughTheHookForAWriterAndKeepsItsFirstByte) {
  g_record.other_end = OtherEnd::kWriterWritesAndGoes;
  int fd = OpenRetrying(g_record.fifo.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(g_record.other_end_calls, 1);
  EXPECT_EQ(g_record.last_fd, fd);  // waited on the FIFO itself
  char first = 0;
  EXPECT_EQ(ReadRetrying(fd, &first, 8), 1);  // the byte kept while the open waited
  EXPECT_EQ(first, 'a');
  // The writer put in "abc" and closed. With 'a' handed out, "bc" is left, and then the closed
  // writer makes the read return 0.
  EXPECT_EQ(ReadToTheEnd(fd), "bc");
  ::close(fd);
}

TEST_F(FileCalls, WriterThatCameAndWentBeforeAnyByteIsTheEndNotAWaitForEver) {
  g_record.other_end = OtherEnd::kWriterGoesAtOnce;
  int fd = OpenRetrying(g_record.fifo.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(g_record.other_end_calls, 1);
  EXPECT_EQ(ReadToTheEnd(fd), "");
  ::close(fd);
}

TEST_F(FileCalls, FifoOpenedForWritingTriesAgainThroughTheHookUntilAReaderComes) {
  g_record.other_end = OtherEnd::kReaderComes;
  int fd = OpenRetrying(g_record.fifo.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(g_record.other_end_calls, 1);
  EXPECT_EQ(g_record.last_fd, -1);  // nothing to wait on but time
  ASSERT_GE(g_record.reader, 0);
  EXPECT_EQ(WriteAll(fd, "xyz", 3), 0);
  ::close(fd);
  // Zero-filled, so the three bytes read are followed by the terminator that EXPECT_STREQ needs.
  char bytes[8] = {};
  EXPECT_EQ(::read(g_record.reader, bytes, sizeof bytes), 3);
  EXPECT_STREQ(bytes, "xyz");
}

TEST_F(FileCalls, OtherFilesOpenAsBeforeAndASocketIsRefusedWithoutAWait) {
  WriteFile(Path("plain"), "plain bytes");
  int fd = OpenRetrying(Path("plain").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(ReadToTheEnd(fd), "plain bytes");
  ::close(fd);
  // A socket's name opens with ENXIO too, but no reader will ever come.
  int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listening, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string name = Path("socket");
  // Strictly less, because the copy below takes the terminator too.
  ASSERT_LT(name.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(OpenRetrying(name.c_str(), O_WRONLY), -1);
  EXPECT_EQ(errno, ENXIO);
  ::close(listening);
  // Counts waits of every kind, over both the plain file and the socket.
  EXPECT_EQ(g_record.calls, 0);
}

}  // namespace
