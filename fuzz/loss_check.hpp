// The listener of the conversion fuzz targets (--check's road): every
// place a conversion tells of must lie on a line of the export (1 to the
// number of lines the reader hands out), be of a known kind, and carry a
// text of one line, no longer than the reader's longest line.
#ifndef LADLE_FUZZ_LOSS_CHECK_HPP
#define LADLE_FUZZ_LOSS_CHECK_HPP

#include <string_view>

#include "shared/format/conversion_loss.hpp"

namespace LossCheck {

// The lines of `bytes` as TextReader hands them out: each ends at CR LF, CR
// or LF; a last line without its end counts; a Ctrl-Z ends the bytes.
long LinesOf(std::string_view bytes);

// What must never pass without a place listed: text after a Ctrl-Z; for a
// CC export, a first line holding "*****" that is no recipe start but reads
// as one (it stands before every recipe, where the reader passes lines
// over); for a Micro Cookbook export, a record of a known tag without a
// double quote and with text after its tag.
bool TextAfterCtrlZ(std::string_view bytes);
bool FirstStarLineIsNoStart(std::string_view bytes);
bool HoldsUnquotedRecord(std::string_view bytes);

struct Heard {
  long lines_in_export = 0;
  long places = 0;
  long listed = 0;          // the places a report lists: not the fields it only counts
  unsigned long kinds = 0;  // bit k: a place of LossKind k was heard

  bool HeardOf(LossKind kind) const { return (kinds >> static_cast<int>(kind) & 1) != 0; }
};

// A LossListener function; its context is a Heard.
void Check(const Loss& loss, void* context);

}  // namespace LossCheck

#endif  // LADLE_FUZZ_LOSS_CHECK_HPP
