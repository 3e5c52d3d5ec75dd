// Text files as both converters read and write them: bytes, no locale.
//
// TextReader reads lines.  A line ends at CR LF, at a lone CR or at a lone
// LF; a Ctrl-Z (26) is the end of the input, also in the middle of a line.
// Each ReadLine has a line limit: a longer line keeps its first characters
// and the rest of it is skipped.  A line read when the input is already at
// its end is empty.
//
// TextWriter writes through a fixed buffer.  Every write is checked: a
// failure, found at a write, a flush or the close, ends the program with the
// run-time error report.  Import-file lines end with CR LF, console and
// standard-output lines with LF.
//
// Both can work on memory instead of a file, for tests and fuzzing.
#ifndef LADLE_SHARED_TEXT_FILE_HPP
#define LADLE_SHARED_TEXT_FILE_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "shared/bounded_text.hpp"
#include "shared/line_stop.hpp"
#include "shared/short_copy.hpp"

constexpr char kCtrlZ = 26;

class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  // Opens `path` for reading.  Returns 0 or the errno of the failure; a
  // folder does not open (EISDIR).
  int Open(const char* path);
  // Reads a copy of the open descriptor `fd` (standard input, say).
  // Returns 0 or the errno of the failure, as Open does.
  int OpenDescriptor(int fd);
  // Reads from `bytes`, which must outlive the reader.
  void OpenMemory(std::string_view bytes);
  bool IsOpen() const { return fd_ >= 0 || memory_; }

  // True at the physical end of the data or at a Ctrl-Z.
  bool AtEnd() {
    if (!ctrl_z_ && pos_ < end_ && data_[pos_] != kCtrlZ) return false;  // the common case
    return Peek() < 0;
  }

  // Reads the next line into `line`, keeping at most `limit` characters
  // (never more than the line can hold).
  template <std::size_t N>
  void ReadLine(BoundedText<N>& line, std::size_t limit = N) {
    char text[N];
    std::size_t n = ReadLineInto(text, limit < N ? limit : N);
    line.Assign(std::string_view(text, n));
  }

  // Reads up to `limit` characters of the next line into `out`; returns how many.
  std::size_t ReadLineInto(char* out, std::size_t limit);

  // The next line, at most `limit` characters of it (never more than
  // kViewLimit).  The view stays good until the next read of a line; AtEnd
  // leaves it alone.  A line that lies inside the current block, with the
  // first byte after its end, is handed out in place; any other is copied.
  static constexpr std::size_t kViewLimit = 256;
  std::string_view ReadLineView(std::size_t limit) {
    // The common case: a file's line whose end is marked in the block, with
    // two bytes after its stop (enough for a CR LF and the byte after it).
    if (marks_of_data_ != nullptr && !ctrl_z_) {
      std::size_t at = NextLineStop(marks_of_data_, pos_);
      if (at + 2 < end_ && data_[at] != kCtrlZ) {
        const char* start = data_ + pos_;
        std::size_t length = at - pos_;
        pos_ = at + 1 + (data_[at] == '\r' && data_[at + 1] == '\n');
        if (limit > kViewLimit) limit = kViewLimit;
        return std::string_view(start, length < limit ? length : limit);
      }
    }
    return ReadLineViewSlowly(limit);
  }

  // Read-ahead for a file: from now on a second thread reads the next block
  // while this one is read (io_thread.hpp).  A failed read is reported where
  // the reader needs that block, as before.  Nothing changes when no thread
  // can be had, or for a pipe, a terminal, a device, memory, or a descriptor
  // given to OpenDescriptor (its position is another's too).
  void ReadAhead();

  // Closes the file; a failure is a run-time error.  Memory readers just stop.
  void Close();

  // The first bytes the reader got since it was opened (at most
  // kFirstBytesKept), also after Close: what a program may tell of a file
  // in which it found nothing it knows.
  static constexpr std::size_t kFirstBytesKept = 1024;
  std::string_view FirstBytes() const { return std::string_view(first_, first_size_); }

 private:
  static constexpr std::size_t kBlockSize = 1 << 16;
  static constexpr std::size_t kMarkWords = kBlockSize / 64 + 1;
  struct Ahead;

  // Next byte without taking it, or -1 at the physical end.
  int Peek();
  bool Refill();
  int Adopt(int fd);                                       // 0 or errno; closes `fd` on failure
  std::string_view ReadLineViewSlowly(std::size_t limit);  // any other line
  void ReadNextAhead();                                    // hands the thread its next block
  void EndReadAhead();  // waits for the read in flight and stops the thread
  // The first line stop at or after pos_ in the data, or its end.
  const char* NextStop() const {
    return marks_of_data_ != nullptr ? data_ + NextLineStop(marks_of_data_, pos_)
                                     : FindLineStop(data_ + pos_, data_ + end_);
  }

  int fd_ = -1;
  bool memory_ = false;
  bool ctrl_z_ = false;
  bool physical_end_ = false;
  // A regular file opened by name.  Not so for a descriptor given (standard
  // input, say), whose position another reader shares: it must find it where
  // a reader without read-ahead leaves it.
  bool may_read_ahead_ = false;
  const char* data_ = nullptr;  // buffer_ or the memory
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  Ahead* ahead_ = nullptr;  // set by ReadAhead, owned
  // The line stops of a block read from the file (line_stop.hpp), or null
  // for memory.
  const std::uint64_t* marks_of_data_ = nullptr;
  std::size_t first_size_ = 0;  // of first_, the data's start
  char first_[kFirstBytesKept];
  char line_[kViewLimit];            // a line ReadLineView cannot hand out in place
  std::uint64_t marks_[kMarkWords];  // those of buffer_
  char buffer_[kBlockSize];
};

enum class LineEnd { kCrLf, kLf };

class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  // Creates `path` new (an existing file is emptied).  Returns 0 or errno.
  int Create(const char* path, LineEnd line_end = LineEnd::kCrLf);
  // Opens `path` for writing at its end, creating it when missing; Ctrl-Z
  // marks at the old end are cut off and an unfinished last line gets its
  // line end first (append_file.hpp).
  int OpenAppend(const char* path, LineEnd line_end = LineEnd::kCrLf);
  // Writes to an open descriptor (standard output, say); Close leaves it open.
  void OpenDescriptor(int fd, LineEnd line_end);
  // From now on the buffer goes to the descriptor through `send` (which
  // gives 0 or the errno of its failure) instead of a plain write: the
  // batch converter's messages on a terminal go out as terminal text.
  using Send = int (*)(int fd, std::string_view bytes);
  void SendThrough(Send send) { send_ = send; }
  // Appends everything to `sink` (tests and fuzzing).
  void OpenMemory(std::string* sink, LineEnd line_end = LineEnd::kCrLf);
  bool IsOpen() const { return fd_ >= 0 || sink_ != nullptr; }

  // Write-behind for a file: from now on a full buffer goes to the file from
  // a second thread while the next one fills (io_thread.hpp); a write that
  // fails is reported where the writer next hands on a block, flushes or
  // closes, or where any other run-time error is reported, whichever comes
  // first: as it would have been at the write itself.  A `companion` (the
  // messages, when the run writes any while it converts) never gets ahead of
  // this file: it waits for the block in flight before it writes out, and
  // goes back to what it held when that block was handed on when the block's
  // write failed.  One writer in a program at a time; nothing changes when no
  // thread can be had, or for a pipe, a device, memory or a sending writer.
  void WriteBehind(TextWriter* companion = nullptr);

  void Write(std::string_view text) {
    std::size_t used = used_;
    if (text.size() > kBufferSize - used) return WriteThroughFlushes(text);
    CopyShort<kBufferSize>(buffer_ + used, text.data(), text.size());
    used_ = used + text.size();
  }
  void Write(char c) {
    if (used_ == kBufferSize) PassOn();
    std::size_t used = used_;  // held, not read again after the byte's store
    buffer_[used] = c;
    used_ = used + 1;
  }
  // `text` and a line end.
  void WriteLine(std::string_view text = std::string_view()) {
    Write(text);
    if (kBufferSize - used_ < 2) return WriteLineEndThroughFlush();
    PutLineEnd(used_);
  }

  // The pieces (texts) one after the other and a line end, with one look at
  // the room for the common case: the same bytes as a Write of each piece
  // and a WriteLine.
  template <typename... Pieces>
  void WriteLineOf(const Pieces&... pieces) {
    std::size_t used = used_;
    if ((std::string_view(pieces).size() + ... + 2) > kBufferSize - used) {
      (Write(std::string_view(pieces)), ...);
      return WriteLine();
    }
    (CopyPiece(std::string_view(pieces), used), ...);
    PutLineEnd(used);
  }

  // Hands the buffer to the file, and waits for it there; a failure is a
  // run-time error.
  void Flush();
  // The same, but a failure only gives false (for use on the way out).
  bool FlushQuietly();
  // Flushes and closes; a failure is a run-time error.
  void Close();

 private:
  int OpenPath(const char* path, int flags, LineEnd line_end);        // 0 or errno
  int WriteOut(const char* data, std::size_t size);                   // 0 or errno
  [[gnu::noinline]] void WriteThroughFlushes(std::string_view text);  // more than the room left
  [[gnu::noinline]] void WriteLineEndThroughFlush();                  // less room than two bytes
  // The line end at `used`, where there is room for two bytes: CR LF, or the
  // LF alone over the CR.
  void PutLineEnd(std::size_t used) {
    std::size_t length = line_end_ == LineEnd::kCrLf ? 2 : 1;
    buffer_[used] = '\r';
    buffer_[used + length - 1] = '\n';
    used_ = used + length;
  }
  void CopyPiece(std::string_view piece, std::size_t& used) {  // there is room
    CopyShort<kBufferSize>(buffer_ + used, piece.data(), piece.size());
    used += piece.size();
  }
  [[gnu::noinline]] void PassOn();  // the buffer to the file, written now or behind
  void SettleBehind();              // waits for the block in flight; its failure is reported
  void EndWriteBehind();            // stops the thread after the block in flight
  static void SettleTheWriterBehind();

  static constexpr std::size_t kBufferSize = 1 << 16;
  struct Behind;

  int fd_ = -1;
  bool owns_fd_ = false;
  std::string* sink_ = nullptr;
  Send send_ = nullptr;
  LineEnd line_end_ = LineEnd::kCrLf;
  std::size_t used_ = 0;
  char* buffer_ = own_buffer_;    // the block being filled
  Behind* behind_ = nullptr;      // set by WriteBehind, owned
  TextWriter* leader_ = nullptr;  // the writer behind that this one waits for
  char own_buffer_[kBufferSize];
};

#endif  // LADLE_SHARED_TEXT_FILE_HPP
