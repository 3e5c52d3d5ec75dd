#include "shared/format/decimal_digits.hpp"

std::size_t WriteDecimalDigits(unsigned long long n, char* out) {
  // Counted first, then written from the last digit back, in place.
  std::size_t count = 1;
  for (unsigned long long rest = n / 10; rest > 0; rest /= 10) ++count;
  for (std::size_t i = count; i > 0; --i, n /= 10) out[i - 1] = static_cast<char>('0' + n % 10);
  return count;
}
