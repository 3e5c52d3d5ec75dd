/*
 * Feeds terminal bytes to the key decoder one at a time and checks the PC key codes that come
 * back. All state sits in a KeyDecoder, which ResetKeyDecoder sets up before FeedKeyByte advances
 * it, KeySilence tells it how long nothing came and FinishKeyInput ends the input. The byte tables
 * without timing go through Decode, while the timing tests drive the decoder step by step and pass
 * the milliseconds themselves, so no test really waits. Between steps they read KeyWaitLimit, the
 * silence after which the decoder's state would change, or -1 when nothing is pending.
 */
#include "shared/console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/console/key_codes.hpp"

namespace {

using Codes = std::vector<int>;

// Feeds `bytes` at once, then ends the input.
Codes Decode(const std::string& bytes, const Console::KeyInput& input = Console::KeyInput()) {
  Console::KeyDecoder decoder;
  Console::ResetKeyDecoder(decoder, input);
  Codes codes;
  // One byte can give no code or several: in UTF-8, an x after a lone \xC3 brings the two codes of
  // kNoPc and then its own.
  auto take = [&codes](const Console::DecodedKeys& keys) {
    for (int i = 0; i < keys.count; ++i) codes.push_back(keys.codes[i]);
  };
  // Where char is signed, a byte such as \xC3 would be negative; the cast keeps it within 0 to
  // 255.
  for (char c : bytes) take(Console::FeedKeyByte(decoder, static_cast<unsigned char>(c)));
  // Settles what is still pending: a lone ESC becomes 27, an unfinished sequence gives nothing,
  // and a UTF-8 character cut short gives kNoPc.
  take(Console::FinishKeyInput(decoder));
  return codes;
}

// An extended key is two codes in a row, so Extended(75), Left, is the pair the tables also write
// as 0, 75.
Codes Extended(int scan_code) {
  return {KeyCode::kExtended, scan_code};
}

// Codes of `keys` in a row.
Codes Repeated(const Codes& keys, int times) {
  // The count is of keys, not codes: Repeated(kUnmapped, 8) holds sixteen numbers.
  Codes codes;
  for (int i = 0; i < times; ++i) codes.insert(codes.end(), keys.begin(), keys.end());
  return codes;
}

// Two answers are kept apart: kUnmapped for a key or sequence without a PC code, such as Home or
// Alt-q, and kNoPc for a typed character the PC set lacks.
const Codes kUnmapped = Extended(ScanCode::kUnmapped);
const Codes kNoPc = Extended(ScanCode::kNoPcCharacter);

// Takes the first list by value, so appending leaves shared constants such as kNoPc unchanged.
Codes Then(Codes first, const Codes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct Case {
  const char* what;
  // A plain literal converts only up to its first NUL, which is why the case with \0 in it gives
  // its length.
  std::string bytes;
  Codes codes;
};

// In xterm's form the modifier is one plus the sum of Shift 1, Alt 2 and Ctrl 4. So 1;6 on Left is
// Ctrl with Shift and gives 115, while 1;3 on Right is Alt alone and gives the plain 77. An X10
// mouse report takes exactly three bytes after ESC [ M, even an ESC or a CR among them; the letter
// behind them is typed again.
TEST(KeyDecoder, TurnsTerminalBytesIntoKeyCodes) {
  // A literal is split before the b because a hex escape takes in every hex digit that follows it.
  // In the Enter case five bytes give four codes: only the LF right after the first CR is
  // swallowed.
  const Case cases[] = {
      {"plain letters", "aZ}~", {'a', 'Z', '}', '~'}},
      {"Backspace as DEL and as BS", "\x7F\b", {8, 8}},
      {"Enter as CR and as LF, CR LF one Return", "\r\n\n\r\r", {13, 13, 13, 13}},
      {"an LF after a CR with a key between is an Enter of its own", "\ra\n", {13, 'a', 13}},
      {"control codes keep their code", std::string("\x03\x09\x1A", 3), {3, 9, 26}},
      {"NUL is dropped, it would read as an extended key", std::string("a\0b", 3), {'a', 'b'}},
      {"from a terminal that is not UTF-8, a non-ASCII character is one key the PC set lacks",
       "a\xC3\xA9"
       "b\xE2\x82\xAC",
       Then(Then({'a'}, kNoPc), Then({'b'}, kNoPc))},
      {"a Latin-1 letter is one key too", "\xE9x", Then(kNoPc, {'x'})},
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

TEST(KeyDecoder, UtfEightCharactersGiveTheirPcCodes) {
  // The second field marks the terminal as UTF-8: the bytes C3 A9, one kNoPc in the table above,
  // give 130 here.
  const Console::KeyInput utf8{Console::kLoneEscapeMs, true};
  // Malformed input still gives one key per broken piece: C0, AF, E0 80 AF and ED A0 80 are eight
  // bytes but four keys. A byte that cuts a character short is not lost with it.
  const Case cases[] = {
      {"letters of the PC set", "\xC3\xA9\xC3\xBC\xC3\xB1\xC3\x87", {130, 129, 164, 128}},
      {"signs of the PC set", "\xC2\xA3\xC2\xBD\xE2\x96\x91\xCE\xB1", {156, 171, 176, 224}},
      {"the no-break space", "\xC2\xA0", {255}},
      {"a character the PC set lacks", "\xE2\x82\xAC\xF0\x9F\x98\x80x",
       Then(Then(kNoPc, kNoPc), {'x'})},
      {"a picture the PC shows for a control code is no typed control code",
       "\xE2\x98\xBA\xE2\x8C\x82", Then(kNoPc, kNoPc)},
      {"a stray continuation byte", "\xA9x", Then(kNoPc, {'x'})},
      {"a character cut short, the next byte a key of its own", "\xC3x\xE2\x82\r",
       Then(Then(kNoPc, {'x'}), Then(kNoPc, {13}))},
      {"overlong forms and surrogates (C0 starts nothing, its AF stands alone)",
       "\xC0\xAF\xE0\x80\xAF\xED\xA0\x80", Repeated(kNoPc, 4)},
      {"a character cut by the end of the input", "a\xE2\x82", Then({'a'}, kNoPc)},
      {"Alt and a character beyond ASCII is one key", "\x1B\xC3\xA9x", Then(kUnmapped, {'x'})},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes, utf8), c.codes) << c.what;
}

TEST(KeyDecoder, LoneEscapeWaitsForAHundredMillisecondsOfSilence) {
  Console::KeyDecoder decoder;
  Console::ResetKeyDecoder(decoder);
  EXPECT_EQ(Console::KeyWaitLimit(decoder), -1);
  // An ESC gives nothing at once, since it may be the start of a longer sequence.
  EXPECT_EQ(Console::FeedKeyByte(decoder, 27).count, 0);
  EXPECT_EQ(Console::KeyWaitLimit(decoder), 100);
  // The limit is inclusive: 99 ms leaves the ESC pending, and exactly 100 ms makes it the Esc key.
  EXPECT_EQ(Console::KeySilence(decoder, 99).count, 0);
  Console::DecodedKeys keys = Console::KeySilence(decoder, 100);
  ASSERT_EQ(keys.count, 1);
  EXPECT_EQ(keys.codes[0], 27);
  // The rest of its key may still come for a second after the ESC.
  EXPECT_EQ(Console::KeyWaitLimit(decoder), Console::kLateRestMs);
  // This silence gives no code but ends the wait for late bytes, so the limit goes back to -1.
  EXPECT_EQ(Console::KeySilence(decoder, Console::kLateRestMs).count, 0);
  EXPECT_EQ(Console::KeyWaitLimit(decoder), -1);
}

TEST(KeyDecoder, AnLfIsPartOfTheReturnOnlyWhenItComesWithItsCr) {
  struct Case {
    const char* what;
    int silence_ms;  // between the CR and the LF; -1: none told
    int enters;      // key codes the LF gives
  };
  const Case cases[] = {
      {"in the same read", -1, 0},
      {"just inside the wait", Console::kReturnLfMs - 1, 0},
      {"once the wait is over", Console::kReturnLfMs, 1},
      {"five seconds later", 5000, 1},
  };
  for (const Case& c : cases) {
    Console::KeyDecoder decoder;
    Console::ResetKeyDecoder(decoder);
    // The Return is given with the CR itself and not held back; the wait that follows only decides
    // whether an LF still belongs to it.
    Console::DecodedKeys cr = Console::FeedKeyByte(decoder, 13);
    ASSERT_EQ(cr.count, 1) << c.what;
    EXPECT_EQ(cr.codes[0], 13) << c.what;
    EXPECT_EQ(Console::KeyWaitLimit(decoder), Console::kReturnLfMs) << c.what;
    if (c.silence_ms >= 0) {
      // Silence gives no code of its own here, whether or not it is long enough to end the wait.
      EXPECT_EQ(Console::KeySilence(decoder, c.silence_ms).count, 0) << c.what;
    }
    Console::DecodedKeys lf = Console::FeedKeyByte(decoder, 10);
    ASSERT_EQ(lf.count, c.enters) << c.what;
    if (c.enters == 1) {
      EXPECT_EQ(lf.codes[0], 13) << c.what;
    }
    // The LF ends the wait either way, swallowed or given as an Enter.
    EXPECT_EQ(Console::KeyWaitLimit(decoder), -1) << c.what;
  }
}

TEST(KeyDecoder, EscapeWaitIsSetAndEveryLongerWaitFollowsIt) {
  Console::KeyDecoder decoder;
  Console::ResetKeyDecoder(decoder, Console::KeyInput{300, false});
  Console::FeedKeyByte(decoder, 27);
  EXPECT_EQ(Console::KeyWaitLimit(decoder), 300);
  // With the default limit of 100, a silence of 150 would already have given Esc; under 300 the
  // ESC stays pending and still becomes part of Up.
  EXPECT_EQ(Console::KeySilence(decoder, 150).count, 0);
  Console::FeedKeyByte(decoder, '[');
  Console::DecodedKeys keys = Console::FeedKeyByte(decoder, 'A');
  ASSERT_EQ(keys.count, 2);
  EXPECT_EQ(keys.codes[1], ScanCode::kUp);
  // An unfinished sequence waits at least as long as a lone ESC.
  Console::ResetKeyDecoder(decoder, Console::KeyInput{800, false});
  Console::FeedKeyByte(decoder, 27);
  Console::FeedKeyByte(decoder, '[');
  EXPECT_EQ(Console::KeyWaitLimit(decoder), 800);
}

// After an Esc taken by silence, a [ or O is held as the possible rest of its key. For [1;5Dx
// everything up to the D is swallowed and x is typed, whereas the q of qx starts no such rest and
// is typed at once. A silence of 1000 ms ends this, and then [ and A are ordinary keys.
TEST(KeyDecoder, RestOfAKeyAfterAnEscTakenAloneIsNeverTyped) {
  struct Late {
    const char* what;
    std::string after;  // the bytes that come after the ESC was taken
    int silence_ms;     // silence after the ESC before they come
    Codes codes;        // what they give
  };
  const Late cases[] = {
      {"a CSI arrow's rest", "[Ax", 150, {'x'}},
      {"a CSI key with parameters", "[1;5Dx", 400, {'x'}},
      {"an SS3 arrow's rest", "OBx", 150, {'x'}},
      {"a letter is typed", "qx", 150, {'q', 'x'}},
      {"a control code cuts the rest short and counts", "[1\r", 150, {13}},
      {"after a second, the bytes are typed", "[A", 1000, {'[', 'A'}},
  };
  for (const Late& c : cases) {
    Console::KeyDecoder decoder;
    Console::ResetKeyDecoder(decoder);
    Console::FeedKeyByte(decoder, 27);
    Console::DecodedKeys esc = Console::KeySilence(decoder, Console::kLoneEscapeMs);
    ASSERT_EQ(esc.count, 1) << c.what;
    EXPECT_EQ(esc.codes[0], KeyCode::kEsc) << c.what;
    Console::KeySilence(decoder, c.silence_ms);
    Codes codes;
    for (char byte : c.after) {
      Console::DecodedKeys keys = Console::FeedKeyByte(decoder, static_cast<unsigned char>(byte));
      for (int i = 0; i < keys.count; ++i) codes.push_back(keys.codes[i]);
    }
    EXPECT_EQ(codes, c.codes) << c.what;
  }
}

// A refused value falls back to 100 and is not clamped: 10000 is taken, but 10001 gives 100. Zero
// is a valid setting, and leading zeros are allowed, so 00250 is 250.
TEST(KeyDecoder, EscapeWaitFromEscDelayTakesOnlyDigitsWithinItsBound) {
  struct Setting {
    const char* value;
    int escape_ms;
  };
  const Setting settings[] = {
      {nullptr, 100}, {"", 100},       {"300", 300}, {"0", 0},     {"00250", 250}, {"10000", 10000},
      {"10001", 100}, {"123456", 100}, {"-5", 100},  {"3e2", 100}, {" 300", 100},  {"300ms", 100},
  };
  for (const Setting& s : settings) {
    EXPECT_EQ(Console::EscapeWaitFrom(s.value), s.escape_ms) << (s.value ? s.value : "unset");
  }
}

TEST(KeyDecoder, SlowSequenceStillDecodesAndStaleOneIsDropped) {
  Console::KeyDecoder decoder;
  Console::ResetKeyDecoder(decoder);
  Console::FeedKeyByte(decoder, 27);
  Console::FeedKeyByte(decoder, '[');
  // Past the lone-ESC limit the sequence is still awaited...
  EXPECT_EQ(Console::KeySilence(decoder, 150).count, 0);
  Console::DecodedKeys keys = Console::FeedKeyByte(decoder, 'D');
  ASSERT_EQ(keys.count, 2);
  EXPECT_EQ(keys.codes[1], ScanCode::kLeft);
  // ...but not for ever, and it never turns into typed text.
  Console::FeedKeyByte(decoder, 27);
  Console::FeedKeyByte(decoder, '[');
  // Unlike a lone ESC, a stale sequence gives no 27: both of its bytes are dropped without a code.
  EXPECT_EQ(Console::KeySilence(decoder, Console::kUnfinishedSequenceMs).count, 0);
  keys = Console::FeedKeyByte(decoder, 'D');
  // One code, not two: with ESC [ gone, the D completes no arrow and is a letter of its own.
  ASSERT_EQ(keys.count, 1);
  EXPECT_EQ(keys.codes[0], 'D');
}

}  // namespace
