// The recipe start line of a CC export, and the lines a person would read as
// one.
//
// A start line holds "***** " in columns 5 to 10 and " *****" somewhere from
// column 6 on; the title stands between them.  The batch converter's reader
// takes a recipe on such a line alone; the no-recipe notice counts such
// lines to tell what a file looks like.
#ifndef LADLE_SHARED_FORMAT_CC_RECIPE_START_HPP
#define LADLE_SHARED_FORMAT_CC_RECIPE_START_HPP

#include <cstddef>
#include <string_view>

namespace CcRecipeStart {

constexpr std::string_view kOpenMarker = "***** ";
constexpr std::string_view kCloseMarker = " *****";
// The columns the opening marker fills and where the title begins.
constexpr std::size_t kOpenColumn = 5;
constexpr std::size_t kTitleColumn = kOpenColumn + kOpenMarker.size();

// True when `line` is a recipe start line; `close` is then the place of
// its first " *****" counted from column 6 (1 there), and 0 otherwise.
bool IsStart(std::string_view line, std::size_t& close);

// True when `line` holds "*****" with more than blanks and tabs after it (a
// start line that a tab, other blanks or a missing blank keep from being
// one, or a title that runs past the columns read): the reader takes no
// recipe on it unless IsStart says so.
bool LooksLikeStart(std::string_view line);

}  // namespace CcRecipeStart

#endif  // LADLE_SHARED_FORMAT_CC_RECIPE_START_HPP
