// The place of the lowest bit set in a word: the processor's instruction
// where the compiler offers it, a plain count otherwise.
#ifndef LADLE_SHARED_LOWEST_BIT_HPP
#define LADLE_SHARED_LOWEST_BIT_HPP

#include <cstddef>
#include <cstdint>

// 0 for bit 0; `bits` must not be 0.
inline std::size_t LowestBit(std::uint64_t bits) {
#if defined(__GNUC__)
  return static_cast<std::size_t>(__builtin_ctzll(bits));
#else
  std::size_t bit = 0;
  while ((bits >> bit & 1) == 0) ++bit;
  return bit;
#endif
}

#endif  // LADLE_SHARED_LOWEST_BIT_HPP
