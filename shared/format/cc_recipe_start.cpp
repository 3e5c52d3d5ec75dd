#include "shared/format/cc_recipe_start.hpp"

#include <cstring>

namespace CcRecipeStart {

bool IsStart(std::string_view line, std::size_t& close) {
  close = 0;
  // The opening marker first: a fixed compare that almost every line fails.
  if (line.size() < kOpenColumn - 1 + kOpenMarker.size() ||
      std::memcmp(line.data() + kOpenColumn - 1, kOpenMarker.data(), kOpenMarker.size()) != 0) {
    return false;
  }
  constexpr std::size_t kSearchFrom = kOpenColumn;  // index of column 6
  std::size_t found = line.find(kCloseMarker, kSearchFrom);
  if (found == std::string_view::npos) return false;
  close = found - kSearchFrom + 1;
  return true;
}

bool LooksLikeStart(std::string_view line) {
  std::size_t stars = line.find("*****");
  if (stars == std::string_view::npos) return false;
  std::size_t i = stars;
  while (i < line.size() && line[i] == '*') ++i;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i < line.size();
}

}  // namespace CcRecipeStart
