// Whether two statuses, or a name and an open file, are of one file.
#ifndef LADLE_SHARED_FILES_SAME_FILE_HPP
#define LADLE_SHARED_FILES_SAME_FILE_HPP

#include <sys/stat.h>

// True when the two statuses are of one file: the same device and inode,
// however each was reached (through links or another spelling of a path).
inline bool IsOneFile(const struct stat& first, const struct stat& second) {
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// True when `name` exists and leads to the file that descriptor `fd` has
// open, through links too ("/dev/stdout", "/proc/self/fd/1"); `status` then
// holds the file's status.
bool IsFileOf(const char* name, int fd, struct stat& status);

#endif  // LADLE_SHARED_FILES_SAME_FILE_HPP
