/*
 * Moves text between descriptors and fixed buffers, for reading by lines and for gathered writing.
 * In the reader only Refill brings in bytes, and it overwrites the block, so a line that crosses
 * blocks is gathered in line_ first. In the writer, text waits in the buffer until WriteOut sends
 * it, and Close then closes the descriptor or hands it to CloseOutputFile. Failures to open come
 * back as errno values, while a failed read, Flush or Close ends the process.
 */
#include "shared/files/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shared/files/append_file.hpp"
#include "shared/files/file_calls.hpp"
#include "shared/files/output_file.hpp"
#include "shared/files/run_error.hpp"

// ---------------------------------------------------------------- reader

TextReader::~TextReader() {
  if (fd_ >= 0) CloseFile(fd_);
}

int TextReader::Open(const char* path) {
  int fd = OpenRetrying(path, O_RDONLY);
  if (fd < 0) return errno;
  int failure = Adopt(fd);
  // Set after Adopt, which clears name_.
  name_ = path;
  return failure;
}

int TextReader::OpenDescriptor(int fd) {
  int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return errno;
  return Adopt(copy);
}

int TextReader::Adopt(int fd) {
  struct stat st;
  // Opening a folder with O_RDONLY succeeds, so it is turned away here rather than at the first
  // read.
  int err = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (err != 0) {
    CloseFile(fd);
    return err;
  }
  fd_ = fd;
  name_ = nullptr;
  ctrl_z_ = ctrl_z_in_line_ = physical_end_ = false;
  pos_ = end_ = 0;
  first_size_ = 0;
  return 0;
}

bool TextReader::Refill() {
  if (physical_end_ || fd_ < 0) return false;
  long n = ReadRetrying(fd_, buffer_, sizeof buffer_);
  if (n < 0) {
    errno = static_cast<int>(-n);
    ReportRunError(RunErrorNumber(errno), ErrorPlace::kTextReaderRead, name_);
  }
  if (n == 0) {
    physical_end_ = true;
    return false;
  }
  pos_ = 0;
  end_ = static_cast<std::size_t>(n);
  // Short reads add up: blocks of 600 and 1000 bytes give 600 and then 424 of the 1024 kept.
  if (first_size_ < kFirstBytesKept) {
    std::size_t take = kFirstBytesKept - first_size_ < end_ ? kFirstBytesKept - first_size_ : end_;
    std::memcpy(first_ + first_size_, buffer_, take);
    first_size_ += take;
  }
  return true;
}

std::string_view TextReader::ReadLineAcrossBlocks(std::size_t limit) {
  std::size_t n = 0;  // characters gathered in line_
  for (;;) {
    // A run of the line's characters straight from the buffer, up to its
    // stop or the buffer's end.
    if (ctrl_z_ || (pos_ >= end_ && !Refill())) break;
    const char* start = buffer_ + pos_;
    const char* stop = buffer_ + end_;
    const char* p = FindLineStop(start, stop);
    std::size_t run = static_cast<std::size_t>(p - start);
    // n never exceeds limit, so the subtraction cannot wrap. With limit 256, n 250 and a run of
    // 20, 6 characters are kept, yet pos_ passes all 20, which skips the excess.
    std::size_t take = run < limit - n ? run : limit - n;
    pos_ += run;
    if (p < stop && *p != kCtrlZ) {
      ++pos_;
      bool cr_last = *p == '\r' && pos_ == end_;  // its LF, if any, comes later
      if (*p == '\r' && !cr_last && buffer_[pos_] == '\n') ++pos_;
      // A view into the buffer needs a byte left after the line; otherwise the next AtEnd would
      // refill the block under it.
      if (n == 0 && pos_ < end_) return std::string_view(start, take);
      std::memcpy(line_ + n, start, take);
      n += take;
      // Peek may refill the buffer, so the line had to be copied out before this.
      if (cr_last && Peek() == '\n') ++pos_;
      break;
    }
    std::memcpy(line_ + n, start, take);
    n += take;
    if (p == stop) continue;  // the line goes on in the next block
    // pos_ stays on the mark; LinesAfterCtrlZ steps over it from there.
    ctrl_z_ = true;
    ctrl_z_in_line_ = n > 0;
    break;
  }
  return std::string_view(line_, n);
}

int TextReader::Peek() {
  if (ctrl_z_) return -1;
  if (pos_ >= end_ && !Refill()) return -1;
  unsigned char c = static_cast<unsigned char>(buffer_[pos_]);
  if (c == kCtrlZ) {
    ctrl_z_ = true;
    return -1;
  }
  return c;
}

long TextReader::LinesAfterCtrlZ() {
  if (!ctrl_z_ || (physical_end_ && pos_ >= end_)) return 0;
  ++pos_;  // the Ctrl-Z itself
  long lines = 0;
  bool text = false;
  for (;;) {
    if (pos_ >= end_ && !Refill()) break;
    char c = buffer_[pos_++];
    if (c == '\r' || c == '\n') {
      // A line counts once, at its first end: for "a", CR, LF, "b" the CR counts one, the LF none,
      // and the end of the data counts "b", giving 2.
      lines += text ? 1 : 0;
      text = false;
    } else if (c != ' ' && c != '\t' && c != kCtrlZ) {
      text = true;
    }
  }
  return lines + (text ? 1 : 0);
}

void TextReader::Close() {
  if (fd_ >= 0) {
    int fd = fd_;
    fd_ = -1;
    if (CloseFile(fd) != 0) {
      ReportRunError(RunErrorNumber(errno), ErrorPlace::kTextReaderClose, name_);
    }
  }
}

// ---------------------------------------------------------------- writer

TextWriter::~TextWriter() {
  // Text still buffered is dropped and nothing is put in place; that takes Close.
  if (fd_ >= 0 && owns_fd_) CloseFile(fd_);
}

int TextWriter::Create(const char* path, LineEnd line_end) {
  return OpenWhole(path, false, line_end);
}

int TextWriter::CreateNew(const char* path, LineEnd line_end) {
  return OpenWhole(path, true, line_end);
}

int TextWriter::OpenAppend(const char* path, LineEnd line_end) {
  bool line_end_first = false;
  int fd = -1;
  int failure = OpenForAppend(path, &line_end_first, &fd);
  if (failure != 0) return failure;
  // Resets every field, the buffer count included, so ownership, name and flags are set only
  // afterwards.
  OpenDescriptor(fd, line_end);
  owns_fd_ = true;
  name_ = path;
  output_file_ = true;
  adding_ = true;
  if (line_end_first) Write("\r\n");  // the old last line gets its line end
  return 0;
}

// Copies the finished recipes from `kept` to the end of the file that now holds the name. The
// Close at the end goes the full way again, so a name that went missing and was taken once more
// leads back here.
void TextWriter::AddKept(int kept) {
  name_taken_ = false;
  if (kept < 0) ReportRunError(RunErrorNumber(errno), ErrorPlace::kTextWriterClose, name_);
  const char* name = name_;
  int failure = OpenAppend(name, line_end_);
  if (failure != 0) {
    errno = failure;
    ReportRunError(RunErrorNumber(failure), ErrorPlace::kTextWriterClose, name);
  }
  for (;;) {
    // A full buffer would ask for 0 bytes, and the 0 returned would pass for the end of the data.
    if (used_ == kBufferSize) Flush();
    long n = ReadRetrying(kept, buffer_ + used_, kBufferSize - used_);
    if (n < 0)
      ReportRunError(RunErrorNumber(static_cast<int>(-n)), ErrorPlace::kTextWriterClose, name);
    if (n == 0) break;
    used_ += static_cast<std::size_t>(n);
  }
  CloseFile(kept);
  Close();
}

int TextWriter::OpenWhole(const char* path, bool new_name_only, LineEnd line_end) {
  int fd = -1;
  int failure =
      OpenWholeOutputFile(path, new_name_only ? Replacing::kNewNameOnly : Replacing::kAnyFile, &fd);
  if (failure != 0) return failure;
  OpenDescriptor(fd, line_end);
  owns_fd_ = true;
  name_ = path;
  output_file_ = true;
  return 0;
}

void TextWriter::OpenDescriptor(int fd, LineEnd line_end) {
  fd_ = fd;
  owns_fd_ = false;
  name_ = nullptr;
  output_file_ = false;
  adding_ = false;
  name_taken_ = false;
  send_ = nullptr;
  line_end_ = line_end;
  used_ = 0;
}

int TextWriter::WriteOut() {
  std::string_view bytes(buffer_, used_);
  // Emptied before sending, so a flush made while a failure is being reported does not send the
  // same bytes again.
  used_ = 0;
  if (fd_ < 0) return EBADF;
  if (send_ != nullptr) return send_(fd_, bytes);
  return WriteAll(fd_, bytes.data(), bytes.size());
}

void TextWriter::WriteThroughFlushes(std::string_view text) {
  for (;;) {
    // Fills the buffer before each flush: with 65000 bytes held and 1000 to write, 536 go in, the
    // block goes out and 464 stay buffered.
    std::size_t room = kBufferSize - used_;
    std::size_t n = text.size() < room ? text.size() : room;
    if (n > 0) std::memcpy(buffer_ + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
    if (text.empty()) return;
    Flush();
  }
}

bool TextWriter::FlushQuietly() {
  return used_ == 0 || WriteOut() == 0;
}

void TextWriter::Flush() {
  if (used_ == 0) return;
  int err = WriteOut();
  if (err != 0) ReportRunError(RunErrorNumber(err), ErrorPlace::kTextWriterWrite, name_);
}

void TextWriter::Close() {
  Flush();
  if (fd_ >= 0 && owns_fd_) {
    int fd = fd_;
    fd_ = -1;
    int failure = 0;
    if (output_file_) {
      output_file_ = false;
      int kept = -1;
      failure =
          CloseOutputFile(fd, &name_taken_, adding_ ? &kept : nullptr);  // and puts it in place
      // AddKept opens and closes the file itself. Without adding_, name_taken_ stays set for
      // NameWasTaken.
      if (failure == 0 && name_taken_ && adding_) return AddKept(kept);
    } else if (CloseFile(fd) != 0) {
      failure = errno;
    }
    if (failure != 0) {
      // ReportRunError passes errno on as the cause, so it must hold this failure.
      errno = failure;
      ReportRunError(RunErrorNumber(failure), ErrorPlace::kTextWriterClose, name_);
    }
  }
  // A descriptor not owned is only forgotten, not closed; flushing later text gives EBADF.
  fd_ = -1;
}
