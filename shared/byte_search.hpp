// Finding one byte value in a short text, such as the quotes around the
// fields of an export record.
//
// FindByte and MarkByte use the processor's 16-byte compares where the
// compiler offers them (SSE2), never reading outside the text, and are
// otherwise their plain forms, the portable ones that give the same answers;
// the tests run both.  On the short texts of a record either costs less than the start of
// a library search.
#ifndef LADLE_SHARED_BYTE_SEARCH_HPP
#define LADLE_SHARED_BYTE_SEARCH_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

// The index of the first `c` in `text` at or after index `from`, or the
// text's length when there is none (also for `from` past the end).
std::size_t FindByte(std::string_view text, std::size_t from, char c);
std::size_t FindBytePlain(std::string_view text, std::size_t from, char c);

// Every `c` of a text at once, for several searches in it: bit i % 64 of
// word i / 64 of `marks` is set when byte i is `c`, every other bit of the
// text.size() / 64 + 1 words is clear.
void MarkByte(std::string_view text, char c, std::uint64_t* marks);
void MarkBytePlain(std::string_view text, char c, std::uint64_t* marks);

#endif  // LADLE_SHARED_BYTE_SEARCH_HPP
