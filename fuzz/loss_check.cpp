#include "fuzz/loss_check.hpp"

#include <cstddef>

#include "fuzz/fuzz_check.hpp"
#include "shared/text_file.hpp"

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
  return lines + (open_line ? 1 : 0);
}

void Check(const Loss& loss, void* context) {
  Heard& heard = *static_cast<Heard*>(context);
  ++heard.places;
  heard.kinds |= 1ul << static_cast<int>(loss.kind);
  Require(loss.line >= 1 && loss.line <= heard.lines_in_export,
          "a loss told on a line outside the export");
  Require(static_cast<int>(loss.kind) >= 0 && loss.kind < LossKind::kCount, "a loss of no kind");
  Require(!LossWords(loss.kind).empty(), "a loss without its words");
  Require(loss.text.size() <= TextReader::kLineMax, "a loss text longer than a line");
  Require(loss.text.find_first_of("\r\n") == std::string_view::npos,
          "a loss text holding a line end", loss.text);
  Require(loss.title.size() <= 60, "a title longer than the title field", loss.title);
}

}  // namespace LossCheck
