#include "shared/same_file.hpp"

#include <sys/stat.h>

bool SameFile(const char* first, const char* second) {
  struct stat a;
  struct stat b;
  if (::stat(first, &a) != 0 || ::stat(second, &b) != 0) return false;
  return IsOneFile(a, b);
}

bool IsStandardOutputFile(const char* name) {
  struct stat file;
  struct stat out;
  if (::stat(name, &file) != 0 || ::fstat(1, &out) != 0) return false;
  return S_ISREG(file.st_mode) && IsOneFile(file, out);
}
