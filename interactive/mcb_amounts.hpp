// The quantity of an ingredient record: its amount field read by the
// quantity parser, 1 when the parser rejects the text.
//
// The quantities of the amounts met last are kept (shared/recent_texts.hpp):
// a collection repeats few amounts, and parsing one costs more than looking
// it up.  The parser is pure, so a quantity found there is the one it gives.
#ifndef LADLE_INTERACTIVE_MCB_AMOUNTS_HPP
#define LADLE_INTERACTIVE_MCB_AMOUNTS_HPP

#include <string_view>

namespace Mcb {

double QuantityOfAmount(std::string_view amount);

}  // namespace Mcb

#endif  // LADLE_INTERACTIVE_MCB_AMOUNTS_HPP
