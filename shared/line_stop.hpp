// Finding where a line stops: the first CR, LF or Ctrl-Z (26) in a run of
// bytes.  Every other byte, tab and the other control bytes too, belongs
// to the line.
//
// FindLineStop and MarkLineStops use the processor's 16-byte compares where
// the compiler offers them (SSE2) and are otherwise their plain forms, the
// portable ones that give the same answers; the tests run both.
#ifndef LADLE_SHARED_LINE_STOP_HPP
#define LADLE_SHARED_LINE_STOP_HPP

#include <cstddef>
#include <cstdint>

#include "shared/lowest_bit.hpp"

// The first CR, LF or Ctrl-Z in [p, stop), or stop.
const char* FindLineStop(const char* p, const char* stop);
const char* FindLineStopPlain(const char* p, const char* stop);

// The line stops of a whole block at once: bit i % 64 of word i / 64 of
// `marks` is set when byte i of the `size` bytes at `p` is a stop, and so is
// the bit of byte `size`, which stands for the block's end.  `marks` holds
// size / 64 + 1 words.
void MarkLineStops(const char* p, std::size_t size, std::uint64_t* marks);
void MarkLineStopsPlain(const char* p, std::size_t size, std::uint64_t* marks);

// The place of the first mark at or after `from` (the block's end at the latest).
inline std::size_t NextLineStop(const std::uint64_t* marks, std::size_t from) {
  std::size_t word = from / 64;
  std::uint64_t bits = marks[word] & (~std::uint64_t{0} << (from % 64));
  while (bits == 0) bits = marks[++word];
  return word * 64 + LowestBit(bits);
}

#endif  // LADLE_SHARED_LINE_STOP_HPP
