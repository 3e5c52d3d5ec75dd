/*
 * Tests a line for a recipe's opening, strictly by marker position or loosely by stars followed by
 * text.
 */
#include "shared/cc_recipe_start.hpp"

#include <cstring>

namespace CcRecipeStart {

bool IsStart(std::string_view line, std::size_t& close) {
  constexpr std::size_t kSearchFrom = kOpenColumn;  // index of column 6
  std::size_t found =
      line.size() > kSearchFrom ? line.find(kCloseMarker, kSearchFrom) : std::string_view::npos;
  // Counted from 1 at kSearchFrom, so 0 can mean no marker.
  close = found == std::string_view::npos ? 0 : found - kSearchFrom + 1;
  // The length test comes first, or memcmp could read past a short line.
  return close > 0 && line.size() >= kOpenColumn - 1 + kOpenMarker.size() &&
         std::memcmp(line.data() + kOpenColumn - 1, kOpenMarker.data(), kOpenMarker.size()) == 0;
}

bool LooksLikeStart(std::string_view line) {
  std::size_t stars = line.find("*****");
  if (stars == std::string_view::npos) return false;
  std::size_t i = stars;
  while (i < line.size() && line[i] == '*') ++i;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  // "***** " gives false, "***** x" true.
  return i < line.size();
}

}  // namespace CcRecipeStart
