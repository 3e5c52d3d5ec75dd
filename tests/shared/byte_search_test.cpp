#include "shared/byte_search.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Both forms on texts of every length up to 70 from every start, with the
// byte sought at random places (none, one, several) among bytes of every
// value.  Each text is a copy of its own, so that a read past its end shows
// under the address sanitizer.
TEST(ByteSearch, FastAndPlainFormsFindTheSameByte) {
  std::mt19937 random(3);
  for (std::size_t size = 0; size <= 70; ++size) {
    for (int round = 0; round < 20; ++round) {
      std::string bytes(size, 'x');
      for (char& c : bytes) c = static_cast<char>(random() % 256);
      for (char& c : bytes) c = c == '"' ? 'x' : c;
      for (int i = round % 4; i > 0 && size > 0; --i) bytes[random() % size] = '"';
      std::string_view text(bytes);
      for (std::size_t from = 0; from <= size + 1; ++from) {
        std::size_t plain = FindBytePlain(text, from, '"');
        ASSERT_EQ(FindByte(text, from, '"'), plain) << size << " " << from;
        if (plain < size) {
          ASSERT_EQ(text[plain], '"');
        }
        for (std::size_t i = from; i < plain && i < size; ++i) ASSERT_NE(text[i], '"');
      }
    }
  }
}

// Both marking forms on texts of every length up to 200, the quotes at
// random places among bytes of every value.
TEST(ByteSearch, FastAndPlainFormsMarkTheSameBytes) {
  std::mt19937 random(4);
  for (std::size_t size = 0; size <= 200; ++size) {
    std::string bytes(size, 'x');
    for (char& c : bytes) c = random() % 5 == 0 ? '"' : static_cast<char>(random() % 256);
    std::vector<std::uint64_t> fast(size / 64 + 1, ~std::uint64_t{0});
    std::vector<std::uint64_t> plain(size / 64 + 1, ~std::uint64_t{0});
    MarkByte(bytes, '"', fast.data());
    MarkBytePlain(bytes, '"', plain.data());
    ASSERT_EQ(fast, plain) << size;
    for (std::size_t i = 0; i < size; ++i) {
      ASSERT_EQ(plain[i / 64] >> (i % 64) & 1, bytes[i] == '"' ? 1u : 0u) << size << " " << i;
    }
  }
}

}  // namespace
