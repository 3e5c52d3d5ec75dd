// The glyphs a terminal is sent: the ASCII stand-ins of a terminal whose
// locale is not UTF-8, the character set names, and terminal text.
#include "shared/console/terminal_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The ASCII stand-in of `byte`: its glyph in the ASCII glyph set, one byte.
char AsciiStandIn(unsigned char byte) {
  char out[Console::kMaxGlyphBytes];
  EXPECT_EQ(Console::AppendGlyphIn(Console::GlyphSet::kAscii, byte, out), 1) << int(byte);
  return out[0];
}

TEST(AsciiStandIns, EveryByteStandsInAsPrintableAsciiAndAsciiAsItself) {
  for (int b = 0; b < 256; ++b) {
    char c = AsciiStandIn(static_cast<unsigned char>(b));
    EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << b;
    if (b >= 0x20 && b <= 0x7E) {
      EXPECT_EQ(c, static_cast<char>(b)) << b;
    }
  }
}

TEST(AsciiStandIns, LookAlikesForLettersBoxesAndArrowsElseAQuestionMark) {
  struct Case {
    unsigned char byte;
    char stand_in;
  };
  const Case cases[] = {
      {0x00, ' '}, {0x01, '?'}, {0x07, '*'}, {0x1A, '>'}, {0x1B, '<'}, {0x7F, '?'},
      {0x80, 'C'}, {0x82, 'e'}, {0x8A, 'e'}, {0x9A, 'U'}, {0x9B, 'c'}, {0xA4, 'n'},
      {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'}, {0xC9, '+'}, {0xCD, '='}, {0xDB, '#'},
      {0xE1, 'B'}, {0xEC, '?'}, {0xF8, 'o'}, {0xFD, '2'}, {0xFF, ' '},
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiStandIn(c.byte), c.stand_in) << int(c.byte);
}

TEST(TerminalGlyphs, Utf8CharacterSetsAreKnownWhateverTheirSpelling) {
  for (const char* name : {"UTF-8", "utf-8", "UTF8", "utf8", "Utf_8"})
    EXPECT_TRUE(Console::IsUtf8Codeset(name)) << name;
  for (const char* name : {"ANSI_X3.4-1968", "ISO-8859-1", "ISO-8859-15", "UTF-16", "", "UTF"})
    EXPECT_FALSE(Console::IsUtf8Codeset(name)) << name;
  EXPECT_FALSE(Console::IsUtf8Codeset(nullptr));
}

// The code point of a UTF-8 glyph of at most three bytes.
char32_t CodePointOf(const char* utf8, int length) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(utf8);
  if (length == 1) return b[0];
  if (length == 2) return static_cast<char32_t>((b[0] & 0x1F) << 6 | (b[1] & 0x3F));
  return static_cast<char32_t>((b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F));
}

TEST(PcCharacters, EveryPcCharacterBeyondAsciiIsFoundByItsGlyphAndNothingElse) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    char utf8[Console::kMaxGlyphBytes];
    int length =
        Console::AppendGlyphIn(Console::GlyphSet::kUtf8, static_cast<unsigned char>(byte), utf8);
    EXPECT_EQ(Console::PcCharacterOf(CodePointOf(utf8, length)), byte) << byte;
  }
  // ASCII, the pictures the PC shows for control codes and DEL, and what
  // the set lacks give none: a control byte is never typed.
  for (char32_t none :
       {U'A', U'~', U'\u263A', U'\u2302', U'\u25BA', U'\u20AC', U'\u0153', U'\U0001F600'}) {
    EXPECT_EQ(Console::PcCharacterOf(none), -1) << static_cast<unsigned long>(none);
  }
  EXPECT_EQ(Console::PcCharacterOf(U'\u00E9'), 0x82);
  EXPECT_EQ(Console::PcCharacterOf(U'\u00A3'), 0x9C);
}

std::string Shown(Console::GlyphSet set, const std::string& bytes) {
  std::string out(bytes.size() * Console::kMaxGlyphBytes, '\0');
  out.resize(Console::TerminalTextInto(set, bytes, out.data()));
  return out;
}

TEST(TerminalText, ControlsAndEightBitBytesBecomeGlyphsOnlyLineEndsStay) {
  const std::string title =
      "\x1B]0;owned\x07 \x1B[2J Cr\x8Ame \x9B"
      "2J\n";
  EXPECT_EQ(Shown(Console::GlyphSet::kUtf8, title),
            "\u2190]0;owned\u2022 \u2190[2J Cr\u00E8me \u00A2"
            "2J\n");
  EXPECT_EQ(Shown(Console::GlyphSet::kAscii, title), "<]0;owned* <[2J Creme c2J\n");
  EXPECT_EQ(Shown(Console::GlyphSet::kUtf8, "plain text, 1/2 cup"), "plain text, 1/2 cup");
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    for (unsigned char c : Shown(Console::GlyphSet::kAscii, one)) {
      EXPECT_TRUE((c >= 0x20 && c <= 0x7E) || (b == '\n' && c == '\n')) << b;
    }
    for (unsigned char c : Shown(Console::GlyphSet::kUtf8, one)) {
      EXPECT_FALSE(c < 0x20 && b != '\n') << b;  // no C0 control
      EXPECT_NE(c, 0x7F) << b;
    }
  }
}

}  // namespace
