// Text files as both converters read and write them: bytes, no locale.
//
// TextReader reads lines.  A line ends at CR LF, at a lone CR or at a lone
// LF; a Ctrl-Z (26) is the end of the input, also in the middle of a line.
// ReadLine has a line limit: a longer line keeps its first characters and
// the rest of it is skipped.  A line read when the input is already at its
// end is empty.
//
// TextWriter writes through a fixed buffer.  Every write is checked: a
// failure, found at a write, a flush or the close, ends the program with the
// run-time error report, which names the file.  Import-file lines end with
// CR LF, console and standard-output lines with LF.  A file it creates or
// adds to by name is the whole result or what it was before
// (output_file.hpp): only Close puts it in place.
//
// Each reads or writes its file through one buffer of its own, in the order
// the caller asks.
#ifndef LADLE_SHARED_FILES_TEXT_FILE_HPP
#define LADLE_SHARED_FILES_TEXT_FILE_HPP

#include <cstddef>
#include <cstring>
#include <string_view>

#include "shared/files/line_stop.hpp"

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
  // The name the run-time error report gives the file (the path of Open;
  // none for a descriptor until given here).  It must outlive the reader.
  void SetName(const char* name) { name_ = name; }

  // True at the physical end of the data or at a Ctrl-Z.
  bool AtEnd() {
    if (!ctrl_z_ && pos_ < end_ && buffer_[pos_] != kCtrlZ) return false;  // the common case
    return Peek() < 0;
  }

  // The longest line ReadLine hands out.
  static constexpr std::size_t kLineMax = 256;

  // The next line, at most `limit` characters of it (never more than
  // kLineMax).  The view, into the reader's buffer or a copy, stays good
  // until the next ReadLine (AtEnd in between leaves it alone).
  std::string_view ReadLine(std::size_t limit) {
    if (limit > kLineMax) limit = kLineMax;
    // The common case: the whole line, its line end and at least one byte
    // after it lie in the buffer.  The line is handed out where it lies:
    // nothing refills the buffer before the next ReadLine, not even AtEnd.
    // Every other case is ReadLineAcrossBlocks, out of line, so that this
    // part is small enough to go into the callers' loops.
    if (!ctrl_z_ && pos_ < end_) {
      const char* start = buffer_ + pos_;
      const char* p = FindLineStop(start, buffer_ + end_);
      std::size_t after = static_cast<std::size_t>(p - buffer_) + 1;  // past its stop
      if (after < end_ && *p != kCtrlZ) {
        if (*p == '\r' && buffer_[after] == '\n') ++after;
        if (after < end_) {
          std::size_t run = static_cast<std::size_t>(p - start);
          pos_ = after;
          return std::string_view(start, run < limit ? run : limit);
        }
      }
    }
    return ReadLineAcrossBlocks(limit);
  }

  // After the Ctrl-Z that ended the input: whether it stood inside the line
  // read last (after some of its characters) rather than at a line's start.
  bool CtrlZInLine() const { return ctrl_z_in_line_; }
  // After the Ctrl-Z that ended the input: reads the rest of the data, to its
  // physical end, and gives how many of its lines hold more than blanks,
  // tabs and Ctrl-Z marks (what a check tells is not read).  0 when the
  // input did not end at a Ctrl-Z.
  long LinesAfterCtrlZ();

  // Closes the file; a failure is a run-time error.
  void Close();

  // The first bytes the reader got since it was opened (at most
  // kFirstBytesKept), also after Close: what a program may tell of a file
  // in which it found nothing it knows.
  static constexpr std::size_t kFirstBytesKept = 1024;
  std::string_view FirstBytes() const { return std::string_view(first_, first_size_); }

 private:
  // Next byte without taking it, or -1 at the physical end or a Ctrl-Z.
  int Peek();
  bool Refill();
  // ReadLine for every other case: the line, its line end or the byte
  // after it in a later block, a Ctrl-Z, the end of the data.  Never
  // inlined: inlined, it made ReadLine too big for the compiler to put
  // into the CC reader's loops (about 3 % of skimo's time).
  [[gnu::noinline]] std::string_view ReadLineAcrossBlocks(std::size_t limit);
  int Adopt(int fd);  // 0 or errno; closes `fd` on failure

  static constexpr std::size_t kBlockSize = 1 << 16;

  int fd_ = -1;
  const char* name_ = nullptr;  // for the run-time error report
  bool ctrl_z_ = false;
  bool ctrl_z_in_line_ = false;
  bool physical_end_ = false;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::size_t first_size_ = 0;  // of first_, the data's start
  char first_[kFirstBytesKept];
  char line_[kLineMax];
  char buffer_[kBlockSize];
};

enum class LineEnd { kCrLf, kLf };

class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  // Creates `path` new, replacing a file of that name once Close has
  // written all of it (output_file.hpp).  Returns 0 or errno.
  int Create(const char* path, LineEnd line_end = LineEnd::kCrLf);
  // The same for a name that must still be free when the file is put in
  // place: EEXIST when a regular file holds it now, and NameWasTaken after
  // Close when another run took it meanwhile.
  int CreateNew(const char* path, LineEnd line_end = LineEnd::kCrLf);
  // Opens `path` for writing at its end, creating it when missing; Ctrl-Z
  // marks at the old end are cut off and an unfinished last line gets its
  // line end first (append_file.hpp).  A failed run puts it back as it was.
  // A missing name is made whole; should another run put a file there
  // first, Close adds the recipes to that file.
  int OpenAppend(const char* path, LineEnd line_end = LineEnd::kCrLf);
  // Writes to an open descriptor (standard output, say); Close leaves it open.
  void OpenDescriptor(int fd, LineEnd line_end);
  // From now on the buffer goes to the descriptor through `send` (which
  // gives 0 or the errno of its failure) instead of a plain write: the
  // batch converter's messages on a terminal go out as terminal text.
  using Send = int (*)(int fd, std::string_view bytes);
  void SendThrough(Send send) { send_ = send; }
  // The name the run-time error report gives the file (the path it was
  // opened on; none for a descriptor until given here).  It must outlive
  // the writer.
  void SetName(const char* name) { name_ = name; }

  void Write(std::string_view text) {
    if (text.size() > kBufferSize - used_) return WriteThroughFlushes(text);
    if (text.empty()) return;  // an empty view may hold no data
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void Write(char c) { Write(std::string_view(&c, 1)); }
  // Room for `n` bytes (at most kRoomMax) after what is written so far, for
  // a caller to fill in place; Wrote(room, m), m <= n, then writes the first
  // m of them, as Write would, nothing else being written in between.  Near
  // the buffer's end the room is a spare array, which Wrote hands to Write,
  // so that the buffer goes out in the same pieces either way.
  static constexpr std::size_t kRoomMax = 512;
  char* Room(std::size_t n) { return n <= kBufferSize - used_ ? buffer_ + used_ : spare_; }
  void Wrote(const char* room, std::size_t n) {
    if (room == spare_) return Write(std::string_view(spare_, n));
    used_ += n;
  }
  // The same for a whole line: the first m bytes of the room, then the
  // line end, which goes in the room after them (m + 2 <= n).
  void WroteLine(char* room, std::size_t m) {
    if (line_end_ == LineEnd::kCrLf) room[m++] = '\r';
    room[m++] = '\n';
    Wrote(room, m);
  }
  // `text` and a line end.
  void WriteLine(std::string_view text = std::string_view()) {
    Write(text);
    if (line_end_ == LineEnd::kCrLf) {
      Write(std::string_view("\r\n", 2));
    } else {
      Write('\n');
    }
  }

  // Writes the buffer out; a failure is a run-time error.
  void Flush();
  // The same, but a failure only gives false (for use on the way out).
  bool FlushQuietly();
  // Flushes and closes, and puts a file of Create, CreateNew or OpenAppend
  // in place; a failure is a run-time error.
  void Close();
  // After Close of a file of CreateNew: another run took the name first, and
  // nothing of this file is left.
  bool NameWasTaken() const { return name_taken_; }

 private:
  int OpenWhole(const char* path, bool new_name_only, LineEnd line_end);  // 0 or errno
  void AddKept(int kept);  // recipes of a new name another run took first, added to its file
  int WriteOut();          // 0 or errno; empties the buffer
  void WriteThroughFlushes(std::string_view text);  // more than the room left

  static constexpr std::size_t kBufferSize = 1 << 16;

  int fd_ = -1;
  bool owns_fd_ = false;
  const char* name_ = nullptr;  // for the run-time error report
  bool output_file_ = false;    // Close puts it in place (output_file.hpp)
  bool adding_ = false;         // opened by OpenAppend
  bool name_taken_ = false;
  Send send_ = nullptr;
  LineEnd line_end_ = LineEnd::kCrLf;
  std::size_t used_ = 0;
  char buffer_[kBufferSize];
  char spare_[kRoomMax];  // the room near the buffer's end
};

#endif  // LADLE_SHARED_FILES_TEXT_FILE_HPP
