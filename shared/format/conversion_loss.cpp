#include "shared/format/conversion_loss.hpp"

namespace {

// The words with the place of their '#' found once, by the compiler.
constexpr LossWords Words(std::string_view text, std::string_view plural = {}) {
  return {text, plural, text.find('#')};
}

constexpr LossWords kWords[] = {
    Words("title cut to # characters"),
    Words("title not read, written as Untitled"),
    Words("category cut to # characters"),
    Words("category dropped, # are already waiting"),
    Words("no category line, the conversion stops here and the rest of the export is lost"),
    Words("servings not read, written as 1"),
    Words("note cut at column #"),
    Words("note cut at column #"),
    Words("direction cut to # characters"),
    Words("text outside the columns read is passed over"),
    Words("ingredient text cut to # characters"),
    Words("unit cut to # characters"),
    Words("unit cut to # characters"),
    Words("unit not known, written as ea"),
    Words("amount cut to # characters"),
    Words("note cut to # characters"),
    Words("quantity not read, written as 1"),
    Words("quantity 0 written as 1"),
    Words("quantity out of range, written as +++++"),
    Words("quantity too wide for its field, its fraction dropped"),
    Words("quantity's number cut to its first # characters"),
    Words("quantity replaced by the amount in the unit"),
    Words("line dropped, the recipe's # places are full"),
    Words("not read as a recipe start, the recipe is passed over"),
    Words("the export ends inside this recipe"),
    Words("ingredient before the first recipe dropped"),
    Words("record of no known kind passed over"),
    Words("the recipe before has no end marker; this recipe becomes its directions"),
    Words("a Ctrl-Z ends the export here; lines after it not read: #"),
    Words("text outside double quotes not read"),
    Words("field not read"),
    Words("category dropped, no recipe follows"),
    Words("amount in the unit not read"),
    Words("time", "times"),
    Words("difficulty", "difficulties"),
    Words("oven", "ovens"),
    Words("source", "sources"),
    Words("course", "courses"),
};
static_assert(sizeof kWords / sizeof kWords[0] == static_cast<std::size_t>(LossKind::kCount),
              "words for every kind");

}  // namespace

LossWords WordsOf(LossKind kind) {
  return kWords[static_cast<std::size_t>(kind)];
}
