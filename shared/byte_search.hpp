// Finding one byte value in a short text, such as the quote that ends a
// field of an export record.
//
// FindByte uses the processor's 16-byte compares where the compiler offers
// them (SSE2), never reading outside the text, and is otherwise
// FindBytePlain, the portable form that gives the same answer; the tests run
// both.  On the short texts of a record either costs less than the start of
// a library search.
#ifndef LADLE_SHARED_BYTE_SEARCH_HPP
#define LADLE_SHARED_BYTE_SEARCH_HPP

#include <cstddef>
#include <string_view>

// The index of the first `c` in `text` at or after index `from`, or the
// text's length when there is none (also for `from` past the end).
std::size_t FindByte(std::string_view text, std::size_t from, char c);
std::size_t FindBytePlain(std::string_view text, std::size_t from, char c);

#endif  // LADLE_SHARED_BYTE_SEARCH_HPP
