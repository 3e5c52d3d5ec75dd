#include "shared/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shared/append_file.hpp"
#include "shared/line_stop.hpp"
#include "shared/run_error.hpp"

namespace {

int OpenChecked(const char* path, int flags) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

// ---------------------------------------------------------------- reader

TextReader::~TextReader() {
  if (fd_ >= 0) ::close(fd_);
}

int TextReader::Open(const char* path) {
  int fd = OpenChecked(path, O_RDONLY);
  if (fd < 0) return errno;
  return Adopt(fd);
}

int TextReader::OpenDescriptor(int fd) {
  int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return errno;
  return Adopt(copy);
}

int TextReader::Adopt(int fd) {
  struct stat st;
  int err = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (err != 0) {
    ::close(fd);
    return err;
  }
  fd_ = fd;
  memory_ = false;
  ctrl_z_ = physical_end_ = false;
  data_ = buffer_;
  pos_ = end_ = 0;
  return 0;
}

void TextReader::OpenMemory(std::string_view bytes) {
  fd_ = -1;
  memory_ = true;
  ctrl_z_ = false;
  physical_end_ = true;  // nothing to refill from
  data_ = bytes.data();
  pos_ = 0;
  end_ = bytes.size();
}

bool TextReader::Refill() {
  if (physical_end_ || fd_ < 0) return false;
  ssize_t n;
  do {
    n = ::read(fd_, buffer_, sizeof buffer_);
  } while (n < 0 && errno == EINTR);
  if (n < 0) ReportRunError(RunErrorNumber(errno), ErrorPlace::kTextReaderRead);
  if (n == 0) {
    physical_end_ = true;
    return false;
  }
  data_ = buffer_;
  pos_ = 0;
  end_ = static_cast<std::size_t>(n);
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
    const char* p = FindLineStop(start, stop);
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

std::string_view TextReader::ReadLineView(std::size_t limit) {
  if (limit > kViewLimit) limit = kViewLimit;
  if (!ctrl_z_ && pos_ < end_) {
    const char* start = data_ + pos_;
    const char* stop = data_ + end_;
    const char* p = FindLineStop(start, stop);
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

TextWriter::~TextWriter() {
  if (fd_ >= 0 && owns_fd_) ::close(fd_);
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
  int fd = OpenChecked(path, flags);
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
  if (send_ != nullptr) return send_(fd_, std::string_view(data, size));
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // the disk took nothing more
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

void TextWriter::WriteThroughFlushes(std::string_view text) {
  while (!text.empty()) {
    if (used_ == sizeof buffer_) Flush();
    std::size_t room = sizeof buffer_ - used_;
    std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(buffer_ + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

bool TextWriter::FlushQuietly() {
  if (used_ == 0) return true;
  int err = WriteOut(buffer_, used_);
  used_ = 0;
  return err == 0;
}

void TextWriter::Flush() {
  if (used_ == 0) return;
  int err = WriteOut(buffer_, used_);
  used_ = 0;
  if (err != 0) ReportRunError(RunErrorNumber(err), ErrorPlace::kTextWriterWrite);
}

void TextWriter::Close() {
  Flush();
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
