#include "shared/files/line_stop.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

bool IsStop(char c) {
  return c == '\r' || c == '\n' || c == '\x1A';
}

// Both forms, on every start and length of buffers with stops and other
// control bytes (no stops) at random places among bytes of every value.
TEST(LineStop, FastAndPlainFormsFindTheSameFirstStop) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(150, 'x');  // two rounds of 64, a step of 16 and a plain end
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    for (char& c : bytes) c = IsStop(c) ? 'x' : c;
    int stops = static_cast<int>(random() % 3);
    for (int i = 0; i < stops; ++i)
      bytes[random() % bytes.size()] = "\r\n\x1A\x01\t\x1B"[random() % 6];
    const char* data = bytes.data();
    for (std::size_t from = 0; from < bytes.size(); ++from) {
      for (std::size_t to = from; to <= bytes.size(); ++to) {
        const char* plain = FindLineStopPlain(data + from, data + to);
        ASSERT_EQ(FindLineStop(data + from, data + to), plain) << from << " " << to;
        for (const char* p = data + from; p < plain; ++p) ASSERT_FALSE(IsStop(*p));
        if (plain < data + to) {
          ASSERT_TRUE(IsStop(*plain));
        }
      }
    }
  }
}

TEST(LineStop, EachOfTheThreeStopsAndNoStop) {
  for (const char* text : {"abc\rdef", "abc\ndef",
                           "abc\x1A"
                           "def"}) {
    std::string bytes(text);
    for (auto find : {FindLineStop, FindLineStopPlain}) {
      EXPECT_EQ(find(bytes.data(), bytes.data() + bytes.size()), bytes.data() + 3);
    }
  }
  std::string none = std::string(20, '\t') + std::string(20, '\x80');
  EXPECT_EQ(FindLineStop(none.data(), none.data() + none.size()), none.data() + none.size());
}

}  // namespace
