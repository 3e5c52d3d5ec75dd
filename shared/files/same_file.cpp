#include "shared/files/same_file.hpp"

#include <sys/stat.h>

bool SameFile(const char* first, const char* second) {
  struct stat a;
  struct stat b;
  if (::stat(first, &a) != 0 || ::stat(second, &b) != 0) return false;
  return IsOneFile(a, b);
}

bool IsFileOf(const char* name, int fd, struct stat& status) {
  struct stat open_file;
  if (::stat(name, &status) != 0 || ::fstat(fd, &open_file) != 0) return false;
  return IsOneFile(status, open_file);
}
