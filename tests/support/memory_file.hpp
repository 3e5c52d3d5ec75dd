// A file without a name that lives in memory (memfd): what a test or a fuzz
// target hands a TextReader to read, or a TextWriter to write, through its
// descriptor, as the programs do with their files.
#ifndef LADLE_TESTS_SUPPORT_MEMORY_FILE_HPP
#define LADLE_TESTS_SUPPORT_MEMORY_FILE_HPP

#include <string>
#include <string_view>

class MemoryFile {
 public:
  // An empty file; a file holding `bytes`, to be read from its start.
  MemoryFile();
  explicit MemoryFile(std::string_view bytes);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  int Descriptor() const { return fd_; }
  // Replaces what the file holds with `bytes`, to be read from its start.
  void Hold(std::string_view bytes);
  // Everything the file holds.
  std::string Bytes() const;

 private:
  int fd_;
};

#endif  // LADLE_TESTS_SUPPORT_MEMORY_FILE_HPP
