// The decimal digits of a whole number, written without any library call.
#ifndef LADLE_SHARED_FORMAT_DECIMAL_DIGITS_HPP
#define LADLE_SHARED_FORMAT_DECIMAL_DIGITS_HPP

#include <cstddef>

// Room for the digits of every unsigned long long.
constexpr std::size_t kDecimalDigitsMax = 20;

// Writes the decimal digits of `n` ('0' for 0, no sign, no leading zeros)
// to `out`, which has room for kDecimalDigitsMax characters; returns how
// many were written.
std::size_t WriteDecimalDigits(unsigned long long n, char* out);

#endif  // LADLE_SHARED_FORMAT_DECIMAL_DIGITS_HPP
