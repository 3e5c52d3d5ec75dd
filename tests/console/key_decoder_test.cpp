#include "shared/console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/console/key_codes.hpp"

namespace {

using Codes = std::vector<int>;

// Feeds `bytes` at once, then ends the input.
Codes Decode(const std::string& bytes) {
  Console::KeyDecoder decoder;
  Console::ResetKeyDecoder(decoder);
  Codes codes;
  auto take = [&codes](const Console::DecodedKeys& keys) {
    for (int i = 0; i < keys.count; ++i) codes.push_back(keys.codes[i]);
  };
  for (char c : bytes) take(Console::FeedKeyByte(decoder, static_cast<unsigned char>(c)));
  take(Console::FinishKeyInput(decoder));
  return codes;
}

Codes Extended(int scan_code) {
  return {KeyCode::kExtended, scan_code};
}

struct Case {
  const char* what;
  std::string bytes;
  Codes codes;
};

TEST(KeyDecoder, TurnsTerminalBytesIntoKeyCodes) {
  const Case cases[] = {
      {"plain letters", "aZ}~", {'a', 'Z', '}', '~'}},
      {"Backspace as DEL and as BS", "\x7F\b", {8, 8}},
      {"Enter as CR and as LF", "\r\n", {13, 13}},
      {"control codes keep their code", std::string("\x03\x09\x1A", 3), {3, 9, 26}},
      {"NUL is dropped, it would read as an extended key", std::string("a\0b", 3), {'a', 'b'}},
      {"UTF-8 letters type nothing",
       "a\xC3\xA9"
       "b\xE2\x82\xAC",
       {'a', 'b'}},
      {"CSI arrows", "\x1B[A\x1B[B\x1B[C\x1B[D", {0, 72, 0, 80, 0, 77, 0, 75}},
      {"SS3 arrows", "\x1BOA\x1BOB\x1BOC\x1BOD", {0, 72, 0, 80, 0, 77, 0, 75}},
      {"an explicit no-modifier", "\x1B[1;1D", Extended(75)},
      {"PgUp PgDn Ins Del", "\x1B[5~\x1B[6~\x1B[2~\x1B[3~", {0, 73, 0, 81, 0, 82, 0, 83}},
      {"xterm Ctrl-arrows", "\x1B[1;5D\x1B[1;5C", {0, 115, 0, 116}},
      {"older Ctrl-arrows", "\x1B[5D\x1BO5C", {0, 115, 0, 116}},
      {"rxvt Ctrl-arrows", "\x1BOd\x1BOc\x1B[d\x1B[c", {0, 115, 0, 116, 0, 115, 0, 116}},
      {"keypad Enter in application mode", "\x1BOM", {13}},
      {"Home, End and F-keys are swallowed", "\x1B[H\x1B[F\x1B[1~\x1B[4~\x1BOP\x1B[15~x", {'x'}},
      {"Linux console F1 is swallowed", "\x1B[[Ay", {'y'}},
      {"Shift, Alt and Ctrl give the plain key",
       "\x1B[1;2D\x1B[1;3C\x1B[5;5~\x1B[1;5A\x1B[2D\x1B[3;2~\x1B[1;2B",
       {0, 75, 0, 77, 0, 73, 0, 72, 0, 75, 0, 83, 0, 80}},
      {"Ctrl with Shift or Alt on Left and Right is still Ctrl",
       "\x1B[1;6D\x1B[1;7C",
       {0, 115, 0, 116}},
      {"private and odd sequences are swallowed", "\x1B[?1;2c\x1B[<0;3;4M\x1B[1;2;3D\x1B[ q", {}},
      {"a huge parameter matches nothing", "\x1B[99999999999~z", {'z'}},
      {"Alt and a key (Esc and a printable byte) is swallowed", "\x1Bq\x1B x", {'x'}},
      {"Esc Esc", "\x1B\x1B", {27, 27}},
      {"Esc before Enter", "\x1B\r", {27, 13}},
      {"lone Esc at the end of the input", "\x1B", {27}},
      {"unfinished sequence at the end is dropped", "\x1B[1;", {}},
      {"a control code cuts a sequence short and counts", "\x1B[2\r", {13}},
      {"an ESC inside a sequence starts a new one", "\x1B[1\x1B[A", Extended(72)},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.codes) << c.what;
}

TEST(KeyDecoder, LoneEscapeWaitsForFiftyMillisecondsOfSilence) {
  Console::KeyDecoder decoder;
  Console::ResetKeyDecoder(decoder);
  EXPECT_EQ(Console::KeyWaitLimit(decoder), -1);
  EXPECT_EQ(Console::FeedKeyByte(decoder, 27).count, 0);
  EXPECT_EQ(Console::KeyWaitLimit(decoder), 50);
  EXPECT_EQ(Console::KeySilence(decoder, 49).count, 0);
  Console::DecodedKeys keys = Console::KeySilence(decoder, 50);
  ASSERT_EQ(keys.count, 1);
  EXPECT_EQ(keys.codes[0], 27);
  EXPECT_EQ(Console::KeyWaitLimit(decoder), -1);
}

TEST(KeyDecoder, SlowSequenceStillDecodesAndStaleOneIsDropped) {
  Console::KeyDecoder decoder;
  Console::ResetKeyDecoder(decoder);
  Console::FeedKeyByte(decoder, 27);
  Console::FeedKeyByte(decoder, '[');
  // Past the lone-ESC limit the sequence is still awaited...
  EXPECT_EQ(Console::KeySilence(decoder, 100).count, 0);
  Console::DecodedKeys keys = Console::FeedKeyByte(decoder, 'D');
  ASSERT_EQ(keys.count, 2);
  EXPECT_EQ(keys.codes[1], ScanCode::kLeft);
  // ...but not for ever, and it never turns into typed text.
  Console::FeedKeyByte(decoder, 27);
  Console::FeedKeyByte(decoder, '[');
  EXPECT_EQ(Console::KeySilence(decoder, Console::kUnfinishedSequenceMs).count, 0);
  keys = Console::FeedKeyByte(decoder, 'D');
  ASSERT_EQ(keys.count, 1);
  EXPECT_EQ(keys.codes[0], 'D');
}

}  // namespace
