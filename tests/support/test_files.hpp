// Whole files as byte strings, for tests that compare what a program wrote.
#ifndef LADLE_TESTS_SUPPORT_TEST_FILES_HPP
#define LADLE_TESTS_SUPPORT_TEST_FILES_HPP

#include <string>

// The bytes of `path`; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Creates or replaces `path` with `bytes`.
void WriteFile(const std::string& path, const std::string& bytes);
// True when a directory entry `path` exists (a dangling link counts).
bool Exists(const std::string& path);

#endif  // LADLE_TESTS_SUPPORT_TEST_FILES_HPP
