#include "shared/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "shared/append_file.hpp"
#include "shared/io_thread.hpp"
#include "shared/line_stop.hpp"
#include "shared/retried_calls.hpp"
#include "shared/run_error.hpp"

namespace {

bool IsRegularFile(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// A new `Part` (the reader's read-ahead or the writer's write-behind) with
// its thread started, or null when there is no memory or no thread for it.
template <typename Part>
Part* NewWithThread() {
  Part* part = new (std::nothrow) Part;
  if (part != nullptr && !part->thread.Start()) {
    delete part;
    part = nullptr;
  }
  return part;
}

}  // namespace

// ---------------------------------------------------------------- reader

// The thread and the second block; the thread reads into whichever of the
// two blocks the reader is not reading.
struct TextReader::Ahead {
  IoThread thread;
  char* reading = nullptr;  // the block the thread reads into
  std::uint64_t spare_marks[kMarkWords];
  char spare[kBlockSize];
};

namespace {
// The thread marks the line stops of each block it reads.
void MarkBlock(const char* block, std::size_t size, void* marks) {
  MarkLineStops(block, size, static_cast<std::uint64_t*>(marks));
}
}  // namespace

TextReader::~TextReader() {
  EndReadAhead();
  if (fd_ >= 0) ::close(fd_);
}

void TextReader::ReadAhead() {
  if (fd_ < 0 || ahead_ != nullptr || physical_end_ || !may_read_ahead_) return;
  ahead_ = NewWithThread<Ahead>();
  if (ahead_ == nullptr) return;
  // Into the block not in hand (the first one when nothing was read yet).
  ahead_->reading = end_ > 0 ? ahead_->spare : buffer_;
  ReadNextAhead();
}

void TextReader::ReadNextAhead() {
  char* block = ahead_->reading;
  ahead_->thread.Read(fd_, block, kBlockSize, &MarkBlock,
                      block == buffer_ ? marks_ : ahead_->spare_marks);
}

void TextReader::EndReadAhead() {
  if (ahead_ == nullptr) return;
  ahead_->thread.Wait();
  ahead_->thread.Stop();
  delete ahead_;
  ahead_ = nullptr;
}

int TextReader::Open(const char* path) {
  int fd = OpenRetrying(path, O_RDONLY);
  if (fd < 0) return errno;
  return Adopt(fd);
}

int TextReader::OpenDescriptor(int fd) {
  int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return errno;
  int failure = Adopt(copy);
  may_read_ahead_ = false;  // its position is another's too
  return failure;
}

int TextReader::Adopt(int fd) {
  struct stat st;
  int err = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (err != 0) {
    ::close(fd);
    return err;
  }
  EndReadAhead();
  fd_ = fd;
  may_read_ahead_ = S_ISREG(st.st_mode);
  memory_ = false;
  ctrl_z_ = physical_end_ = false;
  data_ = buffer_;
  marks_of_data_ = nullptr;
  pos_ = end_ = 0;
  first_size_ = 0;
  return 0;
}

void TextReader::OpenMemory(std::string_view bytes) {
  EndReadAhead();
  marks_of_data_ = nullptr;
  fd_ = -1;
  memory_ = true;
  ctrl_z_ = false;
  physical_end_ = true;  // nothing to refill from
  data_ = bytes.data();
  pos_ = 0;
  end_ = bytes.size();
  first_size_ = bytes.size() < kFirstBytesKept ? bytes.size() : kFirstBytesKept;
  std::memcpy(first_, bytes.data(), first_size_);
}

bool TextReader::Refill() {
  if (physical_end_ || fd_ < 0) return false;
  long n;
  char* block = buffer_;
  if (ahead_ != nullptr) {
    block = ahead_->reading;
    n = ahead_->thread.Wait();
  } else {
    n = ReadRetrying(fd_, buffer_, sizeof buffer_);
  }
  if (n < 0) {
    errno = static_cast<int>(-n);
    ReportRunError(RunErrorNumber(errno), ErrorPlace::kTextReaderRead);
  }
  if (n == 0) {
    physical_end_ = true;
    return false;
  }
  if (ahead_ != nullptr) {
    marks_of_data_ = block == buffer_ ? marks_ : ahead_->spare_marks;
    // The block read through goes back to the thread for the one after.
    ahead_->reading = block == buffer_ ? ahead_->spare : buffer_;
    ReadNextAhead();
  } else {
    MarkLineStops(buffer_, static_cast<std::size_t>(n), marks_);
    marks_of_data_ = marks_;
  }
  data_ = block;
  pos_ = 0;
  end_ = static_cast<std::size_t>(n);
  if (first_size_ < kFirstBytesKept) {
    std::size_t take = kFirstBytesKept - first_size_ < end_ ? kFirstBytesKept - first_size_ : end_;
    std::memcpy(first_ + first_size_, block, take);
    first_size_ += take;
  }
  return true;
}

int TextReader::Peek() {
  if (ctrl_z_) return -1;
  if (pos_ >= end_ && !Refill()) return -1;
  unsigned char c = static_cast<unsigned char>(data_[pos_]);
  if (c == kCtrlZ) {
    ctrl_z_ = true;
    return -1;
  }
  return c;
}

std::size_t TextReader::ReadLineInto(char* out, std::size_t limit) {
  std::size_t n = 0;
  for (;;) {
    // Take a run of ordinary characters straight from the buffer.
    if (Peek() < 0) return n;
    const char* start = data_ + pos_;
    const char* stop = data_ + end_;
    const char* p = NextStop();
    std::size_t run = static_cast<std::size_t>(p - start);
    if (n < limit) {
      std::size_t take = run < limit - n ? run : limit - n;
      std::memcpy(out + n, start, take);
      n += take;
    }
    pos_ += run;
    if (p == stop) continue;  // the line goes on in the next block
    if (*p == kCtrlZ) {
      ctrl_z_ = true;
      return n;
    }
    bool cr = *p == '\r';
    ++pos_;
    if (cr && Peek() == '\n') ++pos_;
    return n;
  }
}

std::string_view TextReader::ReadLineViewSlowly(std::size_t limit) {
  if (limit > kViewLimit) limit = kViewLimit;
  if (!ctrl_z_ && pos_ < end_) {
    const char* start = data_ + pos_;
    const char* stop = data_ + end_;
    const char* p = NextStop();
    // The line end and one byte after it (the LF of a CR LF, or the next
    // line) in this block: no refill can come before the next read.
    const char* after = p + (p + 1 < stop && p[0] == '\r' && p[1] == '\n' ? 2 : 1);
    if (p < stop && *p != kCtrlZ && after < stop) {
      pos_ = static_cast<std::size_t>(after - data_);
      std::size_t length = static_cast<std::size_t>(p - start);
      return std::string_view(start, length < limit ? length : limit);
    }
  }
  return std::string_view(line_, ReadLineInto(line_, limit));
}

void TextReader::Close() {
  EndReadAhead();
  if (fd_ >= 0) {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
      ReportRunError(RunErrorNumber(errno), ErrorPlace::kTextReaderClose);
    }
  }
  memory_ = false;
}

// ---------------------------------------------------------------- writer

// The thread, the second block, and what the companion held when the block
// in flight was handed on.
struct TextWriter::Behind {
  IoThread thread;
  TextWriter* companion = nullptr;
  std::size_t companion_used = 0;
  char spare[kBufferSize];
};

namespace {
TextWriter* g_writer_behind = nullptr;  // the one writer with a block in flight, if any
}  // namespace

TextWriter::~TextWriter() {
  EndWriteBehind();
  // A companion that goes first leaves its writer behind without one.
  if (leader_ != nullptr && leader_->behind_ != nullptr) leader_->behind_->companion = nullptr;
  if (fd_ >= 0 && owns_fd_) ::close(fd_);
}

void TextWriter::WriteBehind(TextWriter* companion) {
  if (fd_ < 0 || send_ != nullptr || sink_ != nullptr || behind_ != nullptr) return;
  if (!IsRegularFile(fd_)) return;  // a pipe or a device is written as before
  behind_ = NewWithThread<Behind>();
  if (behind_ == nullptr) return;
  behind_->companion = companion;
  if (companion != nullptr) companion->leader_ = this;
  g_writer_behind = this;
  SetRunErrorEarlier(&TextWriter::SettleTheWriterBehind);
}

void TextWriter::EndWriteBehind() {
  if (behind_ == nullptr) return;
  behind_->thread.Stop();
  if (behind_->companion != nullptr) behind_->companion->leader_ = nullptr;
  delete behind_;
  behind_ = nullptr;
  if (g_writer_behind == this) g_writer_behind = nullptr;
}

void TextWriter::SettleTheWriterBehind() {
  if (g_writer_behind != nullptr) g_writer_behind->SettleBehind();
}

void TextWriter::SettleBehind() {
  if (behind_ == nullptr || !behind_->thread.Busy()) return;
  long result = behind_->thread.Wait();
  if (result == 0) return;
  int err = static_cast<int>(-result);
  // The run ends as it would have at that write: the messages as they were then.
  if (behind_->companion != nullptr) behind_->companion->used_ = behind_->companion_used;
  errno = err;
  ReportRunError(RunErrorNumber(err), ErrorPlace::kTextWriterWrite);
}

void TextWriter::PassOn() {
  if (behind_ == nullptr) {
    if (used_ == 0) return;
    int err = WriteOut(buffer_, used_);
    used_ = 0;
    if (err != 0) ReportRunError(RunErrorNumber(err), ErrorPlace::kTextWriterWrite);
    return;
  }
  SettleBehind();
  if (used_ == 0) return;
  if (behind_->companion != nullptr) behind_->companion_used = behind_->companion->used_;
  behind_->thread.Write(fd_, buffer_, used_);
  buffer_ = buffer_ == own_buffer_ ? behind_->spare : own_buffer_;
  used_ = 0;
}

int TextWriter::Create(const char* path, LineEnd line_end) {
  return OpenPath(path, O_WRONLY | O_CREAT | O_TRUNC, line_end);
}

int TextWriter::OpenAppend(const char* path, LineEnd line_end) {
  bool line_end_first = false;
  int fd = OpenForAppend(path, &line_end_first);
  if (fd < 0) return errno;
  OpenDescriptor(fd, line_end);
  owns_fd_ = true;
  if (line_end_first) Write("\r\n");  // the old last line gets its line end
  return 0;
}

int TextWriter::OpenPath(const char* path, int flags, LineEnd line_end) {
  int fd = OpenRetrying(path, flags);
  if (fd < 0) return errno;
  OpenDescriptor(fd, line_end);
  owns_fd_ = true;
  return 0;
}

void TextWriter::OpenDescriptor(int fd, LineEnd line_end) {
  fd_ = fd;
  owns_fd_ = false;
  sink_ = nullptr;
  send_ = nullptr;
  line_end_ = line_end;
  used_ = 0;
}

void TextWriter::OpenMemory(std::string* sink, LineEnd line_end) {
  fd_ = -1;
  owns_fd_ = false;
  sink_ = sink;
  send_ = nullptr;
  line_end_ = line_end;
  used_ = 0;
}

int TextWriter::WriteOut(const char* data, std::size_t size) {
  if (sink_ != nullptr) {
    sink_->append(data, size);
    return 0;
  }
  if (fd_ < 0) return EBADF;
  if (leader_ != nullptr) leader_->SettleBehind();  // never ahead of that file
  if (send_ != nullptr) return send_(fd_, std::string_view(data, size));
  return WriteAll(fd_, data, size);
}

void TextWriter::WriteThroughFlushes(std::string_view text) {
  while (!text.empty()) {
    if (used_ == kBufferSize) PassOn();
    std::size_t room = kBufferSize - used_;
    std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(buffer_ + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

void TextWriter::WriteLineEndThroughFlush() {
  if (line_end_ == LineEnd::kCrLf) Write('\r');
  Write('\n');
}

bool TextWriter::FlushQuietly() {
  if (behind_ != nullptr && behind_->thread.Wait() != 0) {  // the block before failed
    used_ = 0;
    return false;
  }
  if (used_ == 0) return true;
  int err = WriteOut(buffer_, used_);
  used_ = 0;
  return err == 0;
}

void TextWriter::Flush() {
  PassOn();
  SettleBehind();
}

void TextWriter::Close() {
  Flush();
  EndWriteBehind();
  if (fd_ >= 0 && owns_fd_) {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
      ReportRunError(RunErrorNumber(errno), ErrorPlace::kTextWriterClose);
    }
  }
  fd_ = -1;
  sink_ = nullptr;
}
