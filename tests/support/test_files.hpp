// Whole files as byte strings, for tests that compare what a program wrote.
#ifndef LADLE_TESTS_SUPPORT_TEST_FILES_HPP
#define LADLE_TESTS_SUPPORT_TEST_FILES_HPP

#include <string>
#include <vector>

// The bytes of `path`; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Creates or replaces `path` with `bytes`.
void WriteFile(const std::string& path, const std::string& bytes);
// True when a directory entry `path` exists (a dangling link counts).
bool Exists(const std::string& path);

// The names in folder `dir`, sorted, without "." and ".." (hidden names
// such as a converter's temporary ".out.lw.a1B2c3" included).
std::vector<std::string> FolderNames(const std::string& dir);

// Opens the writing end of the FIFO `path` once a reader has opened it
// (a program under test, started just before); -1 when none does within
// ten seconds.
int OpenFifoForWriting(const std::string& path);

// A fresh empty folder /tmp/STEM_XXXXXX that is the working directory while
// the object lives; the destructor goes back and removes the folder with
// everything in it.
class WorkFolder {
 public:
  explicit WorkFolder(const std::string& stem);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// A test fixture (`Base`: ::testing::Test, or TestWithParam<...>) working
// in a fresh folder: names of files in it, and their bytes put, got and
// looked for.
template <typename Base>
class InWorkFolder : public Base {
 protected:
  explicit InWorkFolder(const std::string& stem) : folder_(stem) {}
  std::string Path(const std::string& name) const { return folder_.Path() + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) { WriteFile(Path(name), bytes); }
  std::string Get(const std::string& name) const { return ReadFile(Path(name)); }
  bool Has(const std::string& name) const { return Exists(Path(name)); }

  WorkFolder folder_;
};

#endif  // LADLE_TESTS_SUPPORT_TEST_FILES_HPP
