/*
 * Holds a conversion to telling what it drops: the listener checks the form of each place it hears
 * and tallies it in the caller's Heard, while separate scans of the raw bytes find losses that
 * must not pass in silence. The scans split lines themselves instead of asking the reader. The
 * caller must set the line count in Heard before converting, since each place is bounded by it.
 */
#include "fuzz/loss_check.hpp"

#include <cstddef>

#include "fuzz/fuzz_check.hpp"
#include "shared/files/text_file.hpp"
#include "shared/format/cc_recipe_start.hpp"

namespace LossCheck {

long LinesOf(std::string_view bytes) {
  long lines = 0;
  bool open_line = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == 26) break;  // Ctrl-Z
    if (c == '\r' || c == '\n') {
      ++lines;
      open_line = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      open_line = true;
    }
  }
  // "a\r\n\nb" gives 3: the pair counts once, the lone LF once, and the open "b" adds one.
  return lines + (open_line ? 1 : 0);
}

namespace {

// Calls `each` with every line of `bytes` up to a Ctrl-Z, as far as the
// reader hands it out, until it gives false.
template <typename Each>
void ForEachLine(std::string_view bytes, Each each) {
  std::size_t start = 0;
  // Runs one past the last byte so that an unended last line is handed out too. CR LF yields an
  // extra empty line, which both callbacks pass over.
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    bool end = i == bytes.size() || bytes[i] == 26;
    if (!end && bytes[i] != '\r' && bytes[i] != '\n') continue;
    std::string_view line = bytes.substr(start, i - start);
    if (line.size() > TextReader::kLineMax) line = line.substr(0, TextReader::kLineMax);
    if (!each(line) || end) return;
    start = i + 1;
  }
}

}  // namespace

bool TextAfterCtrlZ(std::string_view bytes) {
  std::size_t ctrl_z = bytes.find('\x1A');
  if (ctrl_z == std::string_view::npos) return false;
  // The search starts on the Ctrl-Z itself, so the set must include it; further ones and blank
  // space are no text either.
  return bytes.find_first_not_of(std::string_view(" \t\r\n\x1A", 5), ctrl_z) !=
         std::string_view::npos;
}

bool FirstStarLineIsNoStart(std::string_view bytes) {
  bool found = false;
  ForEachLine(bytes, [&found](std::string_view line) {
    if (line.find("*****") == std::string_view::npos) return true;
    std::size_t close;
    found =
        CcRecipeStart::LooksLikeStart(line) && !CcRecipeStart::IsStart(line.substr(0, 80), close);
    // Stops at the first line with stars, whatever the verdict.
    return false;
  });
  return found;
}

bool HoldsUnquotedRecord(std::string_view bytes) {
  bool found = false;
  ForEachLine(bytes, [&found](std::string_view line) {
    std::string_view tag = line.substr(0, 4);
    if (tag != "REC," && tag != "CLA," && tag != "ING," && tag != "DIR,") return true;
    if (line.find('"') != std::string_view::npos) return true;
    // "ING,, " holds no text and the walk goes on; "ING,,2" ends it with true.
    found = line.find_first_not_of(std::string_view(", \t", 3), 4) != std::string_view::npos;
    return !found;
  });
  return found;
}

void Check(const Loss& loss, void* context) {
  Heard& heard = *static_cast<Heard*>(context);
  ++heard.places;
  if (!IsNotCarried(loss.kind)) ++heard.listed;
  heard.kinds |= 1ul << static_cast<int>(loss.kind);
  // A Ctrl-Z at the start of a line stands on the line after the last one.
  long last_line = heard.lines_in_export + (loss.kind == LossKind::kRestNotRead ? 1 : 0);
  Require(loss.line >= 1 && loss.line <= last_line, "a loss told on a line outside the export");
  Require(static_cast<int>(loss.kind) >= 0 && loss.kind < LossKind::kCount, "a loss of no kind");
  Require(!WordsOf(loss.kind).text.empty(), "a loss without its words");
  Require(loss.written.size() <= TextReader::kLineMax, "a written text longer than a line");
  Require(loss.text.size() <= TextReader::kLineMax, "a loss text longer than a line");
  Require(loss.text.find_first_of("\r\n") == std::string_view::npos,
          "a loss text holding a line end", loss.text);
  Require(loss.title.size() <= 60, "a title longer than the title field", loss.title);
}

}  // namespace LossCheck
