// The import file read back by the fuzz targets: its lines, and one check
// for each line kind that both converters write.  A line that breaks its
// kind's layout aborts through Require.
#ifndef LADLE_FUZZ_IMPORT_LINES_HPP
#define LADLE_FUZZ_IMPORT_LINES_HPP

#include <cstddef>
#include <string_view>
#include <vector>

namespace ImportLines {

// The lines of `file`, without their line ends.  Every line must end CR LF,
// no CR or LF may stand anywhere else, and nothing may follow the last line
// end.
std::vector<std::string_view> SplitCrLf(std::string_view file);
// The same for a message stream, whose lines end with LF alone.
std::vector<std::string_view> SplitLf(std::string_view text);

bool StartsWith(std::string_view text, std::string_view start);
bool EndsWith(std::string_view text, std::string_view end);

// One of the 28 unit codes, exactly.
bool IsUnitCode(std::string_view code);

// "     Title: " and a title of `min_title` to 60 characters.  Gives the title.
std::string_view CheckTitleLine(std::string_view line, std::size_t min_title);
// "  Servings: " and a whole number without padding or leading zeros, "-"
// first for a negative one, from `lowest` to `highest`.
long CheckServingsLine(std::string_view line, long lowest, long highest);
// Two blanks and at most 75 characters of direction text.
void CheckDirectionLine(std::string_view line);

struct IngredientLine {
  std::string_view quantity_field;
  std::string_view unit_code;
  std::string_view text;
};
// The quantity field, a blank, a unit code of the 28, a blank and at most 28
// characters of text.  The field is the first `field_width` characters; the
// caller checks its form.
IngredientLine CheckIngredientLine(std::string_view line, std::size_t field_width);

}  // namespace ImportLines

#endif  // LADLE_FUZZ_IMPORT_LINES_HPP
