// Letter case of the import file's texts and of typed answers: only the
// letters "A" to "Z" and "a" to "z" change; every other byte, the high ones
// included, stays as it is (no locale is consulted).
#ifndef LADLE_SHARED_TEXT_CASE_HPP
#define LADLE_SHARED_TEXT_CASE_HPP

#include <cstddef>
#include <string_view>

#include "shared/bounded_text.hpp"

// "a" to "z" become "A" to "Z"; every other character or key code stays.
constexpr int UpperCaseLetter(int c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}
constexpr char UpperCaseLetter(char c) {
  return static_cast<char>(UpperCaseLetter(static_cast<int>(c)));
}

// "A" to "Z" become "a" to "z"; every other character stays.
constexpr char LowerCaseLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Copies `n` characters from `from` to `to` with "A" to "Z" made lower case.
// The first form works on eight bytes at a time in a 64-bit word (16 where
// the processor has 16-byte compares); the plain form, one byte at a time,
// gives the same bytes (the tests run both).
void CopyLowerCase(const char* from, std::size_t n, char* to);
void CopyLowerCasePlain(const char* from, std::size_t n, char* to);

// `to` becomes `from` (as much as it holds) with the first character upper
// case and the rest lower case ('MAIN DISH' becomes 'Main dish').  The bytes
// go straight from `from` into place: read back at once, a copy that has just
// been written stalls the processor.
template <std::size_t N>
void CapitaliseFirstOnly(std::string_view from, BoundedText<N>& to) {
  to.AssignWritten(from.size(), [from](char* place, std::size_t n) {
    CopyLowerCase(from.data(), n, place);
    if (n > 0) place[0] = UpperCaseLetter(from[0]);
  });
}

#endif  // LADLE_SHARED_TEXT_CASE_HPP
