/*
 * Turns bytes into glyph text and writes it in bounded pieces: WriteTerminalText looks up the
 * glyph set once, then passes each piece through TerminalTextInto and on to WriteAll.
 */
#include "shared/console/terminal_text.hpp"

#include <unistd.h>

#include "shared/console/terminal_glyphs.hpp"
#include "shared/file_calls.hpp"

namespace Console {
namespace {

constexpr std::size_t kChunk = 1024;

}  // namespace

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

}  // namespace Console
