/*
 * Writes a number's decimal digits, with no closing NUL.
 */
#include "shared/decimal_digits.hpp"

std::size_t WriteDecimalDigits(unsigned long long n, char* out) {
  char reversed[kDecimalDigitsMax];
  std::size_t count = 0;
  // Runs once even for 0, giving "0".
  do {
    reversed[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  for (std::size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}
