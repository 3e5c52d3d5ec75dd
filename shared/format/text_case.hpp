// Letter case of the import file's texts and of typed answers: only the
// letters "A" to "Z" and "a" to "z" change; every other byte, the high ones
// included, stays as it is (no locale is consulted).
#ifndef LADLE_SHARED_FORMAT_TEXT_CASE_HPP
#define LADLE_SHARED_FORMAT_TEXT_CASE_HPP

#include <cstddef>
#include <string_view>

#include "shared/format/bounded_text.hpp"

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

// `to` becomes `from` (as much as it holds) with the first character upper
// case and the rest lower case ('MAIN DISH' becomes 'Main dish').
template <std::size_t N>
void CapitaliseFirstOnly(std::string_view from, BoundedText<N>& to) {
  char tidied[N];
  std::size_t n = from.size() < N ? from.size() : N;
  for (std::size_t i = 0; i < n; ++i) tidied[i] = LowerCaseLetter(from[i]);
  if (n > 0) tidied[0] = UpperCaseLetter(from[0]);
  to.Assign(std::string_view(tidied, n));
}

#endif  // LADLE_SHARED_FORMAT_TEXT_CASE_HPP
