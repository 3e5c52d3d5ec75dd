#include "shared/console/terminal_text.hpp"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "shared/files/file_calls.hpp"
#include "shared/format/text_case.hpp"

namespace Console {
namespace {

// ---------------------------------------------------------------------------
// The glyphs

// The code point each byte shows as: the PC's code page 437 with its
// pictures for the control codes 1 to 31 and 127.  Byte 0 shows blank, byte
// 255 as a no-break space, as on the PC screen.
constexpr char16_t kGlyphs[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// The ASCII stand-ins of the glyphs of bytes 0 to 31 and 127 to 255, in the
// order of the table above; printable ASCII stands for itself.
constexpr char kControlStandIns[] =
    " ??????*?o?????*"   // 00: blank, faces, suits, bullet, circles, notes, sun
    "><|!PS-|^v><L-^v";  // 10: triangles, arrows, pilcrow, section sign
constexpr char kHighStandIns[] =
    "?"                   // 7F: house
    "CueaaaaceeeiiiAA"    // 80: accented letters
    "EaAooouuyOUcLYPf"    // 90: accented letters, currency
    "aiounNao?--?\?!<>"   // A0: accented letters, marks, fractions, quotes
    "###|++++++|+++++"    // B0: shades, box drawing
    "++++-++++++++=++"    // C0: box drawing
    "+++++++++++#####"    // D0: box drawing, blocks
    "aBGpSsutFOOd?fe?"    // E0: Greek letters, mathematical signs
    "=+><?\?/~o..?n2# ";  // F0: mathematical signs, no-break space
static_assert(sizeof kControlStandIns - 1 == 32, "a stand-in for each of bytes 0 to 31");
static_assert(sizeof kHighStandIns - 1 == 129, "a stand-in for each of bytes 127 to 255");

constexpr bool AllPrintableAscii(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text < 0x20 || *text > 0x7E) return false;
  }
  return true;
}
static_assert(AllPrintableAscii(kControlStandIns) && AllPrintableAscii(kHighStandIns),
              "every stand-in is printable ASCII");

// The printable ASCII character that stands in for `byte`'s glyph.
char AsciiStandIn(unsigned char byte) {
  if (byte < 0x20) return kControlStandIns[byte];
  if (byte < 0x7F) return static_cast<char>(byte);
  return kHighStandIns[byte - 0x7F];
}

// Writes the UTF-8 form of `byte`'s glyph to `out` and returns its length.
int AppendCp437Utf8(unsigned char byte, char* out) {
  unsigned int c = kGlyphs[byte];
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

// ---------------------------------------------------------------------------
// The locale, asked once

// The user's character set, from the environment; 0 when the environment
// names none that exists (the C locale's ASCII then).
locale_t UserLocale() {
  static const locale_t kUser = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  return kUser;
}

// The locale the environment names for the character set: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty (nullptr: none).
const char* NamedLocale() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

// True when a locale name such as "en_GB.UTF-8" or "de_DE.utf8@euro" names
// UTF-8 as its character set.
bool NamesUtf8(const char* name) {
  if (name == nullptr) return false;
  const char* dot = std::strchr(name, '.');
  if (dot == nullptr) return false;
  char codeset[16];
  std::size_t length = 0;
  for (const char* c = dot + 1; *c != '\0' && *c != '@'; ++c) {
    if (length + 1 >= sizeof codeset) return false;
    codeset[length++] = *c;
  }
  codeset[length] = '\0';
  return IsUtf8Codeset(codeset);
}

// A locale that is not installed cannot be set; its name still tells what
// the user's terminal speaks.
GlyphSet AskTheLocale() {
  locale_t user = UserLocale();
  if (user == static_cast<locale_t>(0)) {
    return NamesUtf8(NamedLocale()) ? GlyphSet::kUtf8 : GlyphSet::kAscii;
  }
  return IsUtf8Codeset(::nl_langinfo_l(CODESET, user)) ? GlyphSet::kUtf8 : GlyphSet::kAscii;
}

constexpr std::size_t kChunk = 1024;

// A failed write to the terminal has nowhere to be told.
void PutOn(int fd, std::string_view bytes) {
  WriteAll(fd, bytes.data(), bytes.size());
}

}  // namespace

int AppendGlyphIn(GlyphSet set, unsigned char byte, char* out) {
  if (set == GlyphSet::kUtf8) return AppendCp437Utf8(byte, out);
  out[0] = AsciiStandIn(byte);
  return 1;
}

int PcCharacterOf(char32_t code_point) {
  if (code_point < 0x80) return -1;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (kGlyphs[byte] == code_point) return byte;
  }
  return -1;
}

bool IsUtf8Codeset(const char* codeset) {
  if (codeset == nullptr) return false;
  // "UTF-8", "utf8", "UTF8" ...: letters and digits compared, '-' and '_' skipped.
  const char* wanted = "utf8";
  for (const char* c = codeset; *c != '\0'; ++c) {
    if (*c == '-' || *c == '_') continue;
    if (*wanted == '\0' || LowerCaseLetter(*c) != *wanted) return false;
    ++wanted;
  }
  return *wanted == '\0';
}

GlyphSet TerminalGlyphSet() {
  static const GlyphSet kSet = AskTheLocale();
  return kSet;
}

// ---------------------------------------------------------------------------
// Terminal text

bool IsTerminal(int fd) {
  return ::isatty(fd) == 1;
}

std::size_t TerminalTextInto(GlyphSet set, std::string_view bytes, char* out) {
  std::size_t length = 0;
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    if ((byte >= 0x20 && byte < 0x7F) || byte == '\n') {
      out[length++] = c;
    } else {
      length += static_cast<std::size_t>(AppendGlyphIn(set, byte, out + length));
    }
  }
  return length;
}

int WriteTerminalText(int fd, std::string_view bytes) {
  const GlyphSet set = TerminalGlyphSet();
  // Room for a full piece whose every byte becomes the widest glyph, so no piece can overrun it;
  // 2500 bytes go out as 1024, 1024 and 452.
  char shown[kChunk * kMaxGlyphBytes];
  while (!bytes.empty()) {
    std::string_view piece = bytes.substr(0, kChunk);
    bytes.remove_prefix(piece.size());
    int error = WriteAll(fd, shown, TerminalTextInto(set, piece, shown));
    if (error != 0) return error;
  }
  return 0;
}

namespace {

// The controls of the text direction (the marks, the embeddings and
// overrides, the isolates): printable to the C library, but they reorder
// the rest of the line on the terminal.
bool IsDirectionControl(wchar_t wide) {
  return wide == 0x061C || wide == 0x200E || wide == 0x200F || (wide >= 0x202A && wide <= 0x202E) ||
         (wide >= 0x2066 && wide <= 0x2069);
}

}  // namespace

void WriteTerminalName(int fd, std::string_view name) {
  locale_t user = UserLocale();
  locale_t before = ::uselocale(user != static_cast<locale_t>(0) ? user : LC_GLOBAL_LOCALE);
  char shown[256];
  std::size_t used = 0;
  std::mbstate_t state{};
  std::size_t i = 0;
  while (i < name.size()) {
    wchar_t wide = 0;
    std::size_t n = std::mbrtowc(&wide, name.data() + i, name.size() - i, &state);
    bool valid = n != static_cast<std::size_t>(-1) && n != static_cast<std::size_t>(-2) && n != 0;
    if (!valid) {
      state = std::mbstate_t{};
      n = 1;
    }
    if (used + n > sizeof shown) {
      PutOn(fd, std::string_view(shown, used));
      used = 0;
    }
    if (valid && std::iswprint(static_cast<std::wint_t>(wide)) && !IsDirectionControl(wide)) {
      for (std::size_t k = 0; k < n; ++k) shown[used++] = name[i + k];
    } else {
      shown[used++] = '?';
    }
    i += n;
  }
  PutOn(fd, std::string_view(shown, used));
  ::uselocale(before);
}

}  // namespace Console
