/*
 * Looks up the words for a kind of loss, with the kind's value as the index into one constant
 * table. The words come back as stored, any # still in them.
 */
#include "shared/conversion_loss.hpp"

namespace {

// Rows stand in the order of LossKind's values: value 2 gives "category cut to # characters". Rows
// with equal words are separate kinds, so merging them would shift every row after. From "time" on
// a row holds a singular and a plural; the rows above leave the second empty.
constexpr LossWords kWords[] = {
    {"title cut to # characters", {}},
    {"title not read, written as Untitled", {}},
    {"category cut to # characters", {}},
    {"category dropped, # are already waiting", {}},
    {"no category line, the conversion stops here and the rest of the export is lost", {}},
    {"servings not read, written as 1", {}},
    {"note cut at column #", {}},
    {"note cut at column #", {}},
    {"direction cut to # characters", {}},
    {"text outside the columns read is passed over", {}},
    {"ingredient text cut to # characters", {}},
    {"unit cut to # characters", {}},
    {"unit cut to # characters", {}},
    {"unit not known, written as ea", {}},
    {"amount cut to # characters", {}},
    {"note cut to # characters", {}},
    {"quantity not read, written as 1", {}},
    {"quantity 0 written as 1", {}},
    {"quantity out of range, written as +++++", {}},
    {"quantity too wide for its field, its fraction dropped", {}},
    {"quantity's number cut to its first # characters", {}},
    {"quantity replaced by the amount in the unit", {}},
    {"line dropped, the recipe's # places are full", {}},
    {"not read as a recipe start, the recipe is passed over", {}},
    {"the export ends inside this recipe", {}},
    {"ingredient before the first recipe dropped", {}},
    {"record of no known kind passed over", {}},
    {"the recipe before has no end marker; this recipe becomes its directions", {}},
    {"a Ctrl-Z ends the export here; lines after it not read: #", {}},
    {"text outside double quotes not read", {}},
    {"field not read", {}},
    {"category dropped, no recipe follows", {}},
    {"amount in the unit not read", {}},
    {"time", "times"},
    {"difficulty", "difficulties"},
    {"oven", "ovens"},
    {"source", "sources"},
    {"course", "courses"},
};
// Catches a missing or extra row, but not two rows swapped: the order has to be checked by hand.
static_assert(sizeof kWords / sizeof kWords[0] == static_cast<std::size_t>(LossKind::kCount),
              "words for every kind");

}  // namespace

LossWords WordsOf(LossKind kind) {
  // `kind` must lie below kCount, as its value is the index unchanged.
  return kWords[static_cast<std::size_t>(kind)];
}
