#include "tests/support/test_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(dir.c_str());
  if (folder == nullptr) return names;
  while (const struct dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(folder);
  std::sort(names.begin(), names.end());
  return names;
}

int OpenFifoForWriting(const std::string& path) {
  for (int i = 0; i < 2000; ++i) {
    // Without a reader a non-blocking open for writing fails at once instead of hanging, so it is
    // retried: 2000 times 5 ms is ten seconds. The descriptor returned is still non-blocking.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) return fd;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  return std::remove(path);
}

}  // namespace

WorkFolder::WorkFolder(const std::string& stem) {
  std::string pattern = "/tmp/" + stem + "_XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real name. On failure path_ stays
  // empty, which tells the destructor to do nothing.
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "no temporary folder for " << stem;
    return;
  }
  path_ = pattern;
  char* here = ::getcwd(nullptr, 0);
  previous_ = here != nullptr ? here : "/";
  std::free(here);
  EXPECT_EQ(::chdir(path_.c_str()), 0);
}

WorkFolder::~WorkFolder() {
  if (path_.empty()) return;
  EXPECT_EQ(::chdir(previous_.c_str()), 0);
  // FTW_DEPTH visits a folder's contents before the folder, which must be empty to be removed.
  // FTW_PHYS removes links themselves without following them.
  EXPECT_EQ(::nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS), 0);
}
