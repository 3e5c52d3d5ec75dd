// The shared-machine cases both converters share (see shared_machine.hpp).
#include "tests/e2e/shared_machine.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/line_diff.hpp"
#include "tests/support/test_files.hpp"

std::vector<std::string> SharedMachine::Replacing(const std::string& output) const {
  const ConverterProfile& p = GetParam();
  std::vector<std::string> args;
  if (p.replace_option != nullptr) args.push_back(p.replace_option);
  args.push_back(p.input);
  args.push_back(output);
  return args;
}

namespace {

const std::string kOldFile = "old recipe\r\n" + std::string(77, '-') + "\r\n";

// Who the runs are made as: the tests' own user, and, when that is root, an
// unprivileged one too ("nobody", kUnprivilegedUid).
std::vector<bool> Runners() {
  return ::geteuid() == 0 ? std::vector<bool>{false, true} : std::vector<bool>{false};
}
const char* RunnerName(bool unprivileged) {
  return unprivileged ? "as an unprivileged user" : "as the tests' user";
}

// The files of the work folder handed to the user the run is made as.
void HandOver(const std::string& folder, bool unprivileged) {
  if (!unprivileged) return;
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  for (const std::string& name : FolderNames(folder)) {
    ASSERT_EQ(::lchown((folder + "/" + name).c_str(), kUnprivilegedUid, kUnprivilegedGid), 0);
  }
}

// The program as a shell that `unprivileged` runs can start it: the
// binary itself, or for an unprivileged user (whom the build's folders may
// keep out) a copy of it in the work folder.
std::string ProgramFor(bool unprivileged, const std::string& program, const std::string& folder) {
  if (!unprivileged) return program;
  const std::string copy = folder + "/program";
  WriteFile(copy, ReadFile(program));
  EXPECT_EQ(::chmod(copy.c_str(), 0755), 0);
  return copy;
}

// A run of `program` with `args` in `folder`, as `unprivileged` says.
ChildOutcome RunAs(bool unprivileged, const std::string& program,
                   const std::vector<std::string>& args, const std::string& folder) {
  ChildProcess child(program, args, folder);
  child.options.unprivileged = unprivileged;
  return child.Run();
}

// A shell command line running `program` with `args`, each quoted.
std::string CommandLine(const std::string& program, const std::vector<std::string>& args) {
  std::string line = "exec '" + program + "'";
  for (const std::string& arg : args) line += " '" + arg + "'";
  return line;
}

// Sets one of the kernel's rules (/proc/sys/fs/protected_symlinks, say) for
// the life of the object, and puts the old value back; `set` tells whether
// it holds the value asked for.  The rules are the whole machine's: a lock
// keeps every other test that sets one (of this suite or another run of
// it) waiting meanwhile, so that none puts a rule back under another.
class KernelRule {
 public:
  KernelRule(const char* path, const std::string& value) : path_(path) {
    lock_ = ::open("/tmp/ladle_kernel_rules.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock_ >= 0) ::flock(lock_, LOCK_EX);
    old_ = ReadFile(path_);
    if (old_.empty()) return;
    if (old_.substr(0, value.size()) == value) {
      set = true;
      old_.clear();  // nothing to put back
      return;
    }
    std::ofstream out(path_);
    out << value << "\n";
    out.close();
    set = out.good() && ReadFile(path_).substr(0, value.size()) == value;
  }
  ~KernelRule() {
    if (!old_.empty()) {
      std::ofstream out(path_);
      out << old_;
    }
    if (lock_ >= 0) ::close(lock_);
  }
  KernelRule(const KernelRule&) = delete;
  KernelRule& operator=(const KernelRule&) = delete;

  bool set = false;

 private:
  const char* path_;
  std::string old_;
  int lock_ = -1;
};

struct PlantedLink {
  const char* what;
  const char* leads_to;  // in the work folder unless absolute
};

TEST_P(SharedMachine, ALinkPlantedByAnotherUserInAStickyFolderIsRefusedAsTheShellRefusesIt) {
  // Another user's link in sticky /tmp, with protected_symlinks on: the
  // kernel refuses to follow it for root, so "> LINK" fails, and so must
  // the run, before anything is written wherever the link leads.
  if (::geteuid() != 0)
    GTEST_SKIP() << "planting another user's link and setting the rule need root";
  KernelRule rule("/proc/sys/fs/protected_symlinks", "1");
  if (!rule.set) GTEST_SKIP() << "fs.protected_symlinks cannot be set here (no writable /proc/sys)";
  const ConverterProfile& p = GetParam();
  const PlantedLink links[] = {
      {"a root-only file", "secret.conf"},
      {"a device", "/dev/null"},
      {"a link that leads nowhere", "private/new.lw"},
  };
  Put(p.input, p.sample);
  Put("secret.conf", kOldFile);
  ASSERT_EQ(::chmod(Path("secret.conf").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(Path("private").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(Path("sticky").c_str(), 0777), 0);
  ASSERT_EQ(::chmod(Path("sticky").c_str(), 01777), 0);
  for (const PlantedLink& planted : links) {
    const std::string target =
        planted.leads_to[0] == '/' ? planted.leads_to : Path(planted.leads_to);
    const std::string link = std::string("sticky/") + p.output;
    ::unlink(Path(link).c_str());
    ASSERT_EQ(::symlink(target.c_str(), Path(link).c_str()), 0) << planted.what;
    ASSERT_EQ(::lchown(Path(link).c_str(), kUnprivilegedUid, kUnprivilegedGid), 0) << planted.what;
    ChildOutcome shell =
        ChildProcess("/bin/sh", {"-c", "echo x > '" + link + "'"}, folder_.Path()).Run();
    ASSERT_NE(shell.exit_code, 0) << planted.what << ": the shell itself is refused";

    ChildOutcome outcome = ChildProcess(p.program, Replacing(link), folder_.Path()).Run();
    EXPECT_EQ(outcome.exit_code, 1) << planted.what;
    EXPECT_EQ(outcome.err, p.output_refused(link) + ReasonLine(p, link, "Permission denied"))
        << planted.what;
    EXPECT_PRED_FORMAT2(SameBytes, Get("secret.conf"), kOldFile) << planted.what;
    EXPECT_FALSE(Has("private/new.lw")) << planted.what;
    EXPECT_EQ(FolderNames(Path("sticky")), std::vector<std::string>{p.output}) << planted.what;
  }
}

TEST_P(SharedMachine, AnotherUsersFileInAStickyFolderIsRefusedAsTheShellRefusesIt) {
  // With protected_regular on, root's "> FILE" is refused for another
  // user's file in a world-writable sticky folder (a file planted in /tmp
  // under a name root is known to write), and so is the run.
  if (::geteuid() != 0)
    GTEST_SKIP() << "planting another user's file and setting the rule need root";
  KernelRule rule("/proc/sys/fs/protected_regular", "1");
  if (!rule.set) GTEST_SKIP() << "fs.protected_regular cannot be set here (no writable /proc/sys)";
  const ConverterProfile& p = GetParam();
  Put(p.input, p.sample);
  ASSERT_EQ(::mkdir(Path("sticky").c_str(), 0777), 0);
  ASSERT_EQ(::chmod(Path("sticky").c_str(), 01777), 0);
  const std::string planted = std::string("sticky/") + p.output;
  Put(planted, kOldFile);
  ASSERT_EQ(::chmod(Path(planted).c_str(), 0666), 0);
  ASSERT_EQ(::chown(Path(planted).c_str(), kUnprivilegedUid, kUnprivilegedGid), 0);
  ChildOutcome shell =
      ChildProcess("/bin/sh", {"-c", "echo x > '" + planted + "'"}, folder_.Path()).Run();
  ASSERT_NE(shell.exit_code, 0) << "the shell itself is refused";

  ChildOutcome outcome = ChildProcess(p.program, Replacing(planted), folder_.Path()).Run();
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, p.output_refused(planted) + ReasonLine(p, planted, "Permission denied"));
  EXPECT_PRED_FORMAT2(SameBytes, Get(planted), kOldFile);
  EXPECT_EQ(FolderNames(Path("sticky")), std::vector<std::string>{p.output});
}

// What a trace of the run tells of the temporary: the mode it was created
// with, whether a mode was set on it before its last write, and whether it
// went to the disk between its last write and the rename.
struct TemporaryTrace {
  bool created = false;
  std::string creation_mode;
  bool mode_before_last_write = false;
  bool synced_before_rename = false;
};

TemporaryTrace ReadTrace(const std::string& trace, const std::string& output) {
  TemporaryTrace t;
  std::istringstream lines(trace);
  std::string fd;
  std::vector<std::string> calls;  // on the temporary, in order
  for (std::string line; std::getline(lines, line);) {
    // openat(5, ".out.lw.a1B2c3", O_WRONLY|O_CREAT|O_EXCL|O_CLOEXEC, 0600) = 6
    const std::size_t name = line.find("openat(");
    const std::size_t result = line.rfind(") = ");
    if (fd.empty() && name != std::string::npos && result != std::string::npos &&
        line.find("\"." + output + ".", name) != std::string::npos &&
        line.find("O_EXCL", name) != std::string::npos) {
      const std::size_t mode = line.rfind(", ", result);
      t.created = true;
      t.creation_mode = line.substr(mode + 2, result - mode - 2);
      fd = line.substr(result + 4);
      continue;
    }
    if (fd.empty()) continue;
    for (const char* call : {"write(", "fchmod(", "fsync(", "fdatasync("}) {
      if (line.find(std::string(call) + fd + ",") != std::string::npos ||
          line.find(std::string(call) + fd + ")") != std::string::npos) {
        calls.push_back(call);
      }
    }
    if (line.find("rename") != std::string::npos) calls.push_back("rename");
  }
  bool written_after = false;
  for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
    if (*call == "write(") written_after = true;
    if (*call == "fchmod(" && written_after) t.mode_before_last_write = true;
  }
  bool after_last_write = false;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] == "write(") after_last_write = false;
    if (calls[i] == "fsync(" || calls[i] == "fdatasync(") after_last_write = true;
    if (calls[i] == "rename") {
      t.synced_before_rename = after_last_write;
      break;
    }
  }
  return t;
}

TEST_P(SharedMachine, TheTemporaryIsPrivateFromItsBirthAndSyncedOnlyWhenItReplacesAFile) {
  // Under umask 000, over a file of mode 0644 and for a new name: strace
  // shows the temporary created 0600, no other mode set on it before its
  // last write, and an fsync between that write and the rename exactly when
  // an old file is replaced.
  if (ChildProcess("/bin/sh", {"-c", "command -v strace"}, "/").Run().exit_code != 0) {
    GTEST_SKIP() << "strace is not installed";
  }
  const ConverterProfile& p = GetParam();
  for (bool unprivileged : Runners()) {
    for (bool replacing : {true, false}) {
      ::unlink(Path(p.output).c_str());
      Put(p.input, p.big);
      if (replacing) {
        Put(p.output, kOldFile);
        ASSERT_EQ(::chmod(Path(p.output).c_str(), 0644), 0);
      }
      HandOver(folder_.Path(), unprivileged);
      const std::string run =
          CommandLine(ProgramFor(unprivileged, p.program, folder_.Path()), Replacing(p.output));
      ChildOutcome outcome =
          RunAs(unprivileged, "/bin/sh",
                {"-c",
                 "umask 000; "
                 // A sanitized program's leak check cannot run under strace.
                 "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"; exec "
                 "strace -f -o trace.txt -e trace=openat,write,fchmod,"
                 "fsync,fdatasync,rename,renameat,renameat2 sh -c \"" +
                     run + "\""},
                folder_.Path());
      const std::string what =
          std::string(replacing ? "replacing, " : "a new name, ") + RunnerName(unprivileged);
      ASSERT_EQ(outcome.exit_code, 0) << what << ": " << outcome.err;
      const TemporaryTrace t = ReadTrace(Get("trace.txt"), p.output);
      ::unlink(Path("trace.txt").c_str());
      ::unlink(Path("program").c_str());
      ASSERT_TRUE(t.created) << what;
      EXPECT_EQ(t.creation_mode, "0600") << what;
      EXPECT_FALSE(t.mode_before_last_write) << what;
      EXPECT_EQ(t.synced_before_rename, replacing) << what;
      struct stat st;
      ASSERT_EQ(::stat(Path(p.output).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, replacing ? 0644u : 0666u) << what;
    }
  }
}

// A POSIX ACL as the kernel keeps it (system.posix_acl_access): owner rw,
// user `uid` rw, group r, mask rw, others nothing.
std::string AclGivingUser(std::uint32_t uid) {
  std::string acl;
  auto add = [&acl](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    acl.append(reinterpret_cast<const char*>(&tag), 2);
    acl.append(reinterpret_cast<const char*>(&perm), 2);
    acl.append(reinterpret_cast<const char*>(&id), 4);
  };
  const std::uint32_t version = 2;
  acl.append(reinterpret_cast<const char*>(&version), 4);
  add(0x01, 6, 0xFFFFFFFF);  // the owner
  add(0x02, 6, uid);         // one named user
  add(0x04, 4, 0xFFFFFFFF);  // the group
  add(0x10, 6, 0xFFFFFFFF);  // the mask
  add(0x20, 0, 0xFFFFFFFF);  // others
  return acl;
}

std::string Attribute(const std::string& path, const char* name) {
  char value[1024];
  ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? std::string("(none: ") + std::strerror(errno) + ")"
               : std::string(value, static_cast<std::size_t>(n));
}

TEST_P(SharedMachine, AReplacedFileKeepsItsAclAndItsUserAttribute) {
  const ConverterProfile& p = GetParam();
  for (bool unprivileged : Runners()) {
    Put(p.input, p.sample);
    Put(p.output, kOldFile);
    HandOver(folder_.Path(), unprivileged);
    const std::string output = Path(p.output);
    ASSERT_EQ(::chmod(output.c_str(), 0640), 0);
    const std::string acl = AclGivingUser(kUnprivilegedUid);
    if (::setxattr(output.c_str(), "user.origin", "kitchen", 7, 0) != 0 ||
        ::setxattr(output.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
      GTEST_SKIP() << "this file system takes no user attributes or ACLs: " << std::strerror(errno);
    }
    struct stat before;
    ASSERT_EQ(::stat(output.c_str(), &before), 0);
    ChildOutcome outcome = RunAs(unprivileged, p.program, Replacing(p.output), folder_.Path());
    SCOPED_TRACE(RunnerName(unprivileged));
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    struct stat after;
    ASSERT_EQ(::stat(output.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
    EXPECT_EQ(Attribute(output, "user.origin"), "kitchen");
    EXPECT_EQ(Attribute(output, "system.posix_acl_access"), acl);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << "the mask in the group bits";
    EXPECT_EQ(outcome.err.find("attributes"), std::string::npos) << outcome.err;
    EXPECT_EQ(after.st_uid, before.st_uid);
  }
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The shell's descriptors past the standard three closed (a make that runs
// the tests hands its own down), so that a limit counts the program's alone.
const std::string kOnlyTheStandardStreams = "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ";

struct TightSpot {
  const char* what;
  std::string name;    // the import file's name
  const char* limits;  // the shell's ulimit commands
  int exit_code;       // the run-time error's number (0: any failure)
};

TEST_P(SharedMachine, ANameOrASystemWithoutRoomForATemporaryKeepsTheOldFile) {
  // A name of 250 bytes (a temporary ".NAME.XXXXXX" would pass the longest
  // name), or five or six descriptors in all (none left for the temporary):
  // under a file-size limit of 8 KB the run fails and the old file stays as
  // it was.  Without the limit the long
  // name still gets its whole file, and no temporary stays.
  const ConverterProfile& p = GetParam();
  const TightSpot spots[] = {
      {"a 250-byte name", std::string(243, 'n') + ".out.lw", "ulimit -f 16", 101},
      {"five descriptors", p.output, "ulimit -n 5; ulimit -f 16", 0},
      {"six descriptors, none for the temporary", p.output, "ulimit -n 6; ulimit -f 16", 4},
  };
  for (bool unprivileged : Runners()) {
    for (const TightSpot& spot : spots) {
      const std::string what = std::string(spot.what) + ", " + RunnerName(unprivileged);
      Put(p.input, p.big);
      Put(spot.name, kOldFile);
      HandOver(folder_.Path(), unprivileged);
      const std::string run =
          CommandLine(ProgramFor(unprivileged, p.program, folder_.Path()), Replacing(spot.name));
      ChildOutcome outcome =
          RunAs(unprivileged, "/bin/sh", {"-c", kOnlyTheStandardStreams + spot.limits + "; " + run},
                folder_.Path());
      if (spot.exit_code != 0) {
        EXPECT_EQ(outcome.exit_code, spot.exit_code) << what << ": " << outcome.err;
      } else {
        EXPECT_NE(outcome.exit_code, 0) << what;
      }
      ::unlink(Path("program").c_str());
      EXPECT_PRED_FORMAT2(SameBytes, Get(spot.name), kOldFile) << what;
      EXPECT_EQ(FolderNames(folder_.Path()), Sorted({spot.name, p.input})) << what;
      ::unlink(Path(spot.name).c_str());
    }
    const std::string long_name = spots[0].name;
    Put(long_name, kOldFile);
    HandOver(folder_.Path(), unprivileged);
    ChildOutcome outcome = RunAs(unprivileged, p.program, Replacing(long_name), folder_.Path());
    EXPECT_EQ(outcome.exit_code, 0) << RunnerName(unprivileged) << ": " << outcome.err;
    EXPECT_GT(Get(long_name).size(), 100000u) << RunnerName(unprivileged);
    EXPECT_EQ(FolderNames(folder_.Path()), Sorted({long_name, p.input}))
        << RunnerName(unprivileged);
    ::unlink(Path(long_name).c_str());
  }
}

TEST_P(SharedMachine, ALockHeldByAnotherProgramIsWaitedForAndTold) {
  // "flock out.lw sleep 2" while a run adds to the file: the run says once
  // that it waits, then adds its recipes when the lock is let go.
  const ConverterProfile& p = GetParam();
  if (p.append_option == nullptr) GTEST_SKIP() << p.name << " never adds to a file";
  Put(p.input, p.sample);
  Put(p.output, kOldFile);
  int holder = ::open(Path(p.output).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_SH), 0);
  ChildProcess child(p.program, {p.append_option, p.input, p.output}, folder_.Path());
  ASSERT_GT(child.Start(), 0);
  ::usleep(1600000);
  EXPECT_PRED_FORMAT2(SameBytes, Get(p.output), kOldFile) << "nothing added while the lock is held";
  ::close(holder);
  ChildOutcome outcome = child.Wait();
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_EQ(outcome.err, p.console(p.input, p.output) + p.name + ": waiting for " + p.output +
                             ": another program is using it\n");
  EXPECT_GT(Get(p.output).size(), kOldFile.size());
  EXPECT_EQ(Get(p.output).substr(0, kOldFile.size()), kOldFile);
}

}  // namespace
