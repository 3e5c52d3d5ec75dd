/*
 * Compares a name with an open descriptor; a failed status call gives false.
 */
#include "shared/files/same_file.hpp"

#include <sys/stat.h>

bool IsFileOf(const char* name, int fd, struct stat& status) {
  struct stat open_file;
  if (::stat(name, &status) != 0 || ::fstat(fd, &open_file) != 0) return false;
  return IsOneFile(status, open_file);
}
