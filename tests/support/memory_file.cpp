/*
 * Wraps a memfd whose contents are written and read at explicit positions, so the file offset that
 * a reader of the descriptor depends on stays where Hold put it, at 0.
 */
#include "tests/support/memory_file.hpp"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

// A file that cannot be made or filled leaves nothing to test: the run stops.
MemoryFile::MemoryFile() : fd_(memfd_create("ladle_test_file", MFD_CLOEXEC)) {
  if (fd_ < 0) std::abort();
}

MemoryFile::MemoryFile(std::string_view bytes) : MemoryFile() {
  Hold(bytes);
}

MemoryFile::~MemoryFile() {
  ::close(fd_);
}

void MemoryFile::Hold(std::string_view bytes) {
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) std::abort();
  for (std::size_t done = 0; done < bytes.size();) {
    // A short write is carried on from `done`; pwrite leaves the offset alone.
    ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
}

std::string MemoryFile::Bytes() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) std::abort();
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::pread(fd_, &bytes[done], bytes.size() - done, static_cast<off_t>(done));
    // A result of 0 stops the run too, since the loop would otherwise never advance.
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}
