// The listener of the conversion fuzz targets (--check's road): every
// place a conversion tells of must lie on a line of the export (1 to the
// number of lines the reader hands out), be of a known kind, and carry a
// text of one line, no longer than the reader's longest line.
#ifndef LADLE_FUZZ_LOSS_CHECK_HPP
#define LADLE_FUZZ_LOSS_CHECK_HPP

#include <string_view>

#include "shared/conversion_loss.hpp"

namespace LossCheck {

// The lines of `bytes` as TextReader hands them out: each ends at CR LF, CR
// or LF; a last line without its end counts; a Ctrl-Z ends the bytes.
long LinesOf(std::string_view bytes);

struct Heard {
  long lines_in_export = 0;
  long places = 0;
  unsigned long kinds = 0;  // bit k: a place of LossKind k was heard

  bool HeardOf(LossKind kind) const { return (kinds >> static_cast<int>(kind) & 1) != 0; }
};

// A LossListener function; its context is a Heard.
void Check(const Loss& loss, void* context);

}  // namespace LossCheck

#endif  // LADLE_FUZZ_LOSS_CHECK_HPP
