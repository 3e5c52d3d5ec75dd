#include "shared/conversion_loss.hpp"

namespace {

constexpr std::string_view kWords[] = {
    "title cut to 60 characters",
    "title not read, written as Untitled",
    "category cut to 11 characters",
    "category dropped, five are already waiting",
    "no category line, the conversion stops here and the rest of the export is lost",
    "servings not read, written as 1",
    "note cut at column 33",
    "note cut at column 34",
    "direction cut to 75 characters",
    "text outside the columns read is passed over",
    "ingredient text cut to 28 characters",
    "unit cut to 2 characters",
    "unit cut to 10 characters",
    "unit not known, written as ea",
    "amount cut to 10 characters",
    "note cut to 20 characters",
    "quantity not read, written as 1",
    "quantity 0 written as 1",
    "quantity out of range, written as +++++",
    "quantity too wide for its field, its fraction dropped",
    "quantity's number cut to its first 5 characters",
    "quantity replaced by the amount in the unit",
    "line dropped, the recipe's 100 places are full",
    "not read as a recipe start, the recipe is passed over",
    "the export ends inside this recipe",
    "ingredient before the first recipe dropped",
    "record of no known kind passed over",
};
static_assert(sizeof kWords / sizeof kWords[0] == static_cast<std::size_t>(LossKind::kCount),
              "words for every kind");

}  // namespace

std::string_view LossWords(LossKind kind) {
  return kWords[static_cast<std::size_t>(kind)];
}
