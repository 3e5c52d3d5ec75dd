// The environment of a run of a program under test whose Nth read, write or
// close of its files fails once (tests/support/call_fails.cpp, preloaded):
// set while the object lives, for the children started meanwhile.  Needs
// CALL_FAILS_LIB, the shim's path, from the build.
#ifndef LADLE_TESTS_SUPPORT_FAILING_CALL_HPP
#define LADLE_TESTS_SUPPORT_FAILING_CALL_HPP

#include <cstdlib>
#include <string>

class FailingCall {
 public:
  FailingCall(const char* call, int at, int error, const std::string& mark) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    saved_asan_ = asan != nullptr ? asan : "";
    had_asan_ = asan != nullptr;
    ::setenv("LD_PRELOAD", CALL_FAILS_LIB, 1);
    // A sanitized program under test: the shim comes before its runtime.
    ::setenv("ASAN_OPTIONS",
             (saved_asan_ + (had_asan_ ? ":" : "") + "verify_asan_link_order=0").c_str(), 1);
    ::setenv("LADLE_FAIL_CALL", call, 1);
    ::setenv("LADLE_FAIL_AT", std::to_string(at).c_str(), 1);
    ::setenv("LADLE_FAIL_ERRNO", std::to_string(error).c_str(), 1);
    ::setenv("LADLE_FAIL_MARK", mark.c_str(), 1);
  }
  ~FailingCall() {
    for (const char* name : {"LD_PRELOAD", "LADLE_FAIL_CALL", "LADLE_FAIL_AT", "LADLE_FAIL_ERRNO",
                             "LADLE_FAIL_MARK"}) {
      ::unsetenv(name);
    }
    if (had_asan_) {
      ::setenv("ASAN_OPTIONS", saved_asan_.c_str(), 1);
    } else {
      ::unsetenv("ASAN_OPTIONS");
    }
  }
  FailingCall(const FailingCall&) = delete;
  FailingCall& operator=(const FailingCall&) = delete;

 private:
  std::string saved_asan_;
  bool had_asan_ = false;
};

#endif  // LADLE_TESTS_SUPPORT_FAILING_CALL_HPP
