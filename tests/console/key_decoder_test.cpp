/*
 * Feeds raw terminal bytes to the key decoder and compares the key codes that come out. Decode
 * sends a whole string through FeedKeyByte and closes it with FinishKeyInput, so the table of
 * cases involves no time; the two tests after it report silence through KeySilence instead. A key
 * gives one code, or 0 and a scan code, and Decode joins them into one flat list. The decoder
 * carries an unfinished sequence from one byte to the next, so ResetKeyDecoder has to come before
 * the first byte.
 */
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
  // Where char is signed, a byte such as 0xC3 is negative; the cast passes it on as 195.
  for (char c : bytes) take(Console::FeedKeyByte(decoder, static_cast<unsigned char>(c)));
  // The end of the input settles what is still pending: a lone ESC becomes 27, while a sequence
  // that has begun, such as ESC [ 1 ;, gives nothing.
  take(Console::FinishKeyInput(decoder));
  return codes;
}

Codes Extended(int scan_code) {
  return {KeyCode::kExtended, scan_code};
}

// Codes of `keys` in a row.
Codes Repeated(const Codes& keys, int times) {
  Codes codes;
  for (int i = 0; i < times; ++i) codes.insert(codes.end(), keys.begin(), keys.end());
  return codes;
}

// Stands for a key that is taken in whole but has no PC code, so the reader sees one extended key
// and none of its bytes as typed text.
const Codes kUnmapped = Extended(ScanCode::kUnmapped);

Codes Then(Codes first, const Codes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct Case {
  const char* what;
  // Bytes with a NUL inside need an explicit length, or the string would stop at it. Some literals
  // are split in two because a hex escape takes in each hex digit that follows: "\xA9b" would be a
  // single escape.
  std::string bytes;
  Codes codes;
};

// A plain letter at the end of a case, such as the x after ESC [ Z, shows that the sequence
// stopped where it should and did not swallow the next key. In ESC [ 1 ; 5 D the 5 stands for Ctrl
// and gives 115 for Left, while 2, for Shift, falls back to the plain arrow, 75. The mouse report
// ESC [ M takes the next three bytes whatever they are, even ESC, CR and DEL, so the y after them
// is a key again.
TEST(KeyDecoder, TurnsTerminalBytesIntoKeyCodes) {
  const Case cases[] = {
      {"plain letters", "aZ}~", {'a', 'Z', '}', '~'}},
      {"Backspace as DEL and as BS", "\x7F\b", {8, 8}},
      {"Enter as CR and as LF", "\r\n", {13, 13}},
      {"control codes keep their code", std::string("\x03\x09\x1A", 3), {3, 9, 26}},
      {"NUL is dropped, it would read as an extended key", std::string("a\0b", 3), {'a', 'b'}},
      {"a non-ASCII character is one key that types nothing",
       "a\xC3\xA9"
       "b\xE2\x82\xAC",
       Then(Then({'a'}, kUnmapped), Then({'b'}, kUnmapped))},
      {"a Latin-1 letter is one key too", "\xE9x", Then(kUnmapped, {'x'})},
      {"CSI arrows", "\x1B[A\x1B[B\x1B[C\x1B[D", {0, 72, 0, 80, 0, 77, 0, 75}},
      {"SS3 arrows", "\x1BOA\x1BOB\x1BOC\x1BOD", {0, 72, 0, 80, 0, 77, 0, 75}},
      {"an explicit no-modifier", "\x1B[1;1D", Extended(75)},
      {"PgUp PgDn Ins Del", "\x1B[5~\x1B[6~\x1B[2~\x1B[3~", {0, 73, 0, 81, 0, 82, 0, 83}},
      {"xterm Ctrl-arrows", "\x1B[1;5D\x1B[1;5C", {0, 115, 0, 116}},
      {"older Ctrl-arrows", "\x1B[5D\x1BO5C", {0, 115, 0, 116}},
      {"rxvt Ctrl-arrows", "\x1BOd\x1BOc", {0, 115, 0, 116}},
      {"rxvt Shift-arrows are the plain arrows", "\x1B[d\x1B[c", {0, 75, 0, 77}},
      {"keypad Enter in application mode", "\x1BOM", {13}},
      {"Home, End and F-keys are keys without a PC code",
       "\x1B[H\x1B[F\x1B[1~\x1B[4~\x1BOP\x1B[15~\x1B[1;2P\x1B[Zx",
       Then(Repeated(kUnmapped, 8), {'x'})},
      {"Linux console F1 is one key", "\x1B[[Ay", Then(kUnmapped, {'y'})},
      {"Shift, Alt and Ctrl give the plain key",
       "\x1B[1;2D\x1B[1;3C\x1B[5;5~\x1B[1;5A\x1B[2D\x1B[3;2~\x1B[1;2B",
       {0, 75, 0, 77, 0, 73, 0, 72, 0, 75, 0, 83, 0, 80}},
      {"Ctrl with Shift or Alt on Left and Right is still Ctrl",
       "\x1B[1;6D\x1B[1;7C",
       {0, 115, 0, 116}},
      {"private and odd sequences are consumed whole", "\x1B[?1;2c\x1B[<0;3;4M\x1B[1;2;3D\x1B[ q",
       Repeated(kUnmapped, 4)},
      {"an X10 mouse report is consumed whole, whatever its bytes",
       "\x1B[M\x20\x7E\xC3z\x1B[M\x1B\r\x7Fy",
       Then(Then(kUnmapped, {'z'}), Then(kUnmapped, {'y'}))},
      {"a huge parameter matches nothing", "\x1B[99999999999~z", Then(kUnmapped, {'z'})},
      {"Alt and a printable key is a key, never Esc", "\x1Bq\x1B x",
       Then(Repeated(kUnmapped, 2), {'x'})},
      {"Alt and Backspace, Enter, Tab, Esc and an accented letter",
       "\x1B\x7F\x1B\r\x1B\t\x1B\x1B\x1B\xC3\xA9", Repeated(kUnmapped, 4)},
      {"rxvt Alt-Left is Left", "\x1B\x1B[D", Extended(75)},
      {"Esc Esc at the end of the input is one Esc", "\x1B\x1B", {27}},
      {"lone Esc at the end of the input", "\x1B", {27}},
      {"unfinished sequence at the end is dropped", "\x1B[1;", {}},
      {"a control code cuts a sequence short and counts", "\x1B[2\r", {13}},
      {"an ESC inside a sequence starts a new one", "\x1B[1\x1B[A", Extended(72)},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.codes) << c.what;
}

// ESC is also the first byte of the longer sequences, so it is held back at first. The wait limit
// goes from -1, nothing pending, to 100; a silence of 99 yields no key, and one of 100 yields 27
// and puts the limit back to -1.
TEST(KeyDecoder, LoneEscapeWaitsForAHundredMillisecondsOfSilence) {
  Console::KeyDecoder decoder;
  Console::ResetKeyDecoder(decoder);
  EXPECT_EQ(Console::KeyWaitLimit(decoder), -1);
  EXPECT_EQ(Console::FeedKeyByte(decoder, 27).count, 0);
  EXPECT_EQ(Console::KeyWaitLimit(decoder), 100);
  EXPECT_EQ(Console::KeySilence(decoder, 99).count, 0);
  Console::DecodedKeys keys = Console::KeySilence(decoder, 100);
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
  EXPECT_EQ(Console::KeySilence(decoder, 150).count, 0);
  // After the "[" the ESC is no longer alone, so a silence of 150 did not turn it into an Esc key,
  // and D completes the arrow as 0 and kLeft.
  Console::DecodedKeys keys = Console::FeedKeyByte(decoder, 'D');
  ASSERT_EQ(keys.count, 2);
  EXPECT_EQ(keys.codes[1], ScanCode::kLeft);
  // ...but not for ever, and it never turns into typed text.
  Console::FeedKeyByte(decoder, 27);
  Console::FeedKeyByte(decoder, '[');
  // This longer silence drops ESC [ without giving a key. The decoder starts afresh, so the next D
  // is a typed letter: one code, not two.
  EXPECT_EQ(Console::KeySilence(decoder, Console::kUnfinishedSequenceMs).count, 0);
  keys = Console::FeedKeyByte(decoder, 'D');
  ASSERT_EQ(keys.count, 1);
  EXPECT_EQ(keys.codes[0], 'D');
}

}  // namespace
