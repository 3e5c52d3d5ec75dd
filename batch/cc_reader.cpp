#include "batch/cc_reader.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "shared/bounded_text.hpp"
#include "shared/quantity_parser.hpp"
#include "shared/whole_number.hpp"

namespace {

constexpr std::string_view kStartMarker = "***** ";
constexpr std::string_view kCloseMarker = " *****";
constexpr std::string_view kCategoriesMarker = "Categories:";
constexpr std::string_view kDirectionsMarker = "DIRECTIONS";
constexpr std::string_view kEndMarker = "*** Rec";
constexpr std::string_view kFourBlanks = "    ";

// True when `marker` stands in `line` from column `from` on, whole: the
// same as comparing the columns it would fill, in one fixed-size compare.
bool MarkerAt(std::string_view line, std::size_t from, std::string_view marker) {
  return line.size() >= from - 1 + marker.size() &&
         std::memcmp(line.data() + from - 1, marker.data(), marker.size()) == 0;
}

// Columns 31 to 34; a short line is never four blanks.
bool NoteColumnsBlank(std::string_view line) {
  return MarkerAt(line, 31, kFourBlanks);
}

// One ingredient line: quantity in columns 8 to 15 (0 for a text the
// quantity parser rejects; the parser passes over the blanks around the
// number), the unit in 17 to 18 (18 to 19 when column 17 is blank), the text
// from column 23 (24 when column 23 is blank).
void AddIngredientLine(RecipeBuffer& recipe, std::string_view line) {
  bool rejected = false;
  double quantity = ParseQuantity(Columns(line, 8, 15), rejected);
  if (rejected) quantity = 0;

  BoundedText<2> unit(line.size() >= 17 && line[16] == ' ' ? Columns(line, 18, 19)
                                                           : Columns(line, 17, 18));
  if (unit.First() == ' ') {
    // The unit moves left; a line that ends at column 18 leaves two blanks.
    char second = unit.Length() >= 2 ? unit.At(2) : ' ';
    unit.Clear();
    unit.Append(second);
    unit.Append(' ');
  }

  std::string_view text =
      line.size() >= 23 && line[22] == ' ' ? Columns(line, 24, 51) : Columns(line, 23, 50);
  while (text.size() > 1 && text.front() == ' ') text.remove_prefix(1);

  AddIngredient(recipe, quantity, unit.View(), text);
}

// True when columns 5 to 10 of `line` are "***** " and " *****" follows
// somewhere from column 6 on.  `position` is set in every case: the place
// of that closing " *****" counted from column 6 (1 there), or 0.
bool IsRecipeStart(std::string_view line, std::int16_t& position) {
  std::string_view tail = ColumnsFrom(line, 6);
  std::size_t found = tail.find(kCloseMarker);
  position = found == std::string_view::npos ? 0 : static_cast<std::int16_t>(found + 1);
  return position > 0 && MarkerAt(line, 5, kStartMarker);
}

// The servings of line 6: columns 63 to 66 when the line is longer than 62
// characters, without their leading blanks, as a whole number (optional
// sign, then decimal digits or "$" and hexadecimal digits, nothing after
// them).  A text that does not convert, a shorter line, and a number below 0
// or above 65535 give 1.
std::uint16_t ServingsFromLine(std::string_view line) {
  BoundedText<4> text(line.size() > 62 ? Columns(line, 63, 66) : std::string_view("1"));
  while (text.Length() > 1 && text.First() == ' ') text.DropFirst();
  long value = 0;
  if (!ConvertWholeNumber(text.View(), value) || value < 0 || value > 65535) return 1;
  return static_cast<std::uint16_t>(value);
}

// The next line, good until the next read.
void ReadLine(TextReader& input, std::string_view& line) {
  line = input.ReadLine(kCcLineLimit);
}

}  // namespace

ReadOutcome ReadNextRecipe(TextReader& input, RecipeBuffer& recipe, TextWriter* titles) {
  std::string_view line;
  if (input.AtEnd()) return ReadOutcome::InputEnded;

  // Pass over everything up to a recipe start line.
  std::int16_t position = 0;
  bool start;
  do {
    ReadLine(input, line);
    start = IsRecipeStart(line, position);
  } while (!start && !input.AtEnd());
  // A start line that is the last line of the input opens no recipe.
  if (input.AtEnd()) return ReadOutcome::InputEnded;

  recipe.ended_early = false;
  // Columns 11 up to and including the blank that begins the closing marker.
  recipe.title.Assign(Columns(line, 11, static_cast<std::size_t>(position) + 5));
  if (titles != nullptr) titles->WriteLine(recipe.title.View());

  // Lines 2 and 3 are passed over; line 4 is the category line.  Lines past
  // the end of the input read as empty lines.
  for (int i = 0; i < 3; ++i) ReadLine(input, line);
  std::string_view categories = line;
  if (!MarkerAt(categories, 5, kCategoriesMarker)) return ReadOutcome::BadCategoryLine;
  std::size_t length = categories.size();
  // Three slots of 11 characters, from columns 17, 33 and 49.
  recipe.categories[0].Assign(length > 16 ? Columns(categories, 17, 32) : std::string_view());
  recipe.categories[1].Assign(length > 32 ? Columns(categories, 33, 47) : std::string_view());
  recipe.categories[2].Assign(length > 48 ? ColumnsFrom(categories, 49) : std::string_view());

  // Line 6: a note left of column 31, and the servings in columns 63 to 66.
  for (int i = 0; i < 2; ++i) ReadLine(input, line);
  if (!NoteColumnsBlank(line)) AddDirection(recipe, Columns(line, 5, 33));
  recipe.servings = ServingsFromLine(line);

  // Line 7: a note anywhere but the servings columns.
  ReadLine(input, line);
  if (!NoteColumnsBlank(line) || (line.size() > 62 && !MarkerAt(line, 63, kFourBlanks))) {
    AddDirection(recipe, ColumnsFrom(line, 5));
  }

  // Line 8: a note up to column 34.
  ReadLine(input, line);
  if (!NoteColumnsBlank(line)) AddDirection(recipe, Columns(line, 5, 34));

  // Lines 9 and 10 are passed over; line 11 opens the ingredient section.
  for (int i = 0; i < 3; ++i) ReadLine(input, line);
  for (;;) {
    if (MarkerAt(line, 5, kDirectionsMarker)) break;
    if (line.size() > 0) AddIngredientLine(recipe, line);
    if (input.AtEnd()) {
      recipe.ended_early = true;
      return ReadOutcome::RecipeRead;
    }
    ReadLine(input, line);
  }

  for (;;) {
    if (input.AtEnd()) {
      recipe.ended_early = true;
      return ReadOutcome::RecipeRead;
    }
    ReadLine(input, line);
    if (MarkerAt(line, 5, kEndMarker)) return ReadOutcome::RecipeRead;
    if (line.size() > 0) AddDirection(recipe, ColumnsFrom(line, 5));
  }
}
