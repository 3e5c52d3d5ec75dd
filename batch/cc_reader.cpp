#include "batch/cc_reader.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "batch/ingredient_normalisation.hpp"
#include "batch/recipe_writer.hpp"
#include "shared/bounded_text.hpp"
#include "shared/import_format.hpp"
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
// quantity parser rejects, which sets `rejected`; the parser passes over the
// blanks around the number), the unit in 17 to 18 (18 to 19 when column 17
// is blank), the text from column 23 (24 when column 23 is blank).  False
// when the recipe's places are full.
bool AddIngredientLine(RecipeBuffer& recipe, std::string_view line, bool& rejected) {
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

  return AddIngredient(recipe, quantity, unit.View(), text);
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

// What one call of ReadNextRecipe works on.  `line` is the current line as
// the conversion uses it; with a watch, `whole` is the same line as the
// export holds it (its first TextReader::kLineMax characters), `line` its
// first kCcLineLimit.
struct Reading {
  TextReader& input;
  RecipeBuffer& recipe;
  CcLossWatch* watch;
  std::string_view line;
  std::string_view whole;
};

// The next line, good until the next read.  A line read at the end of the
// input is empty and counts for no line of the export.
void ReadLine(Reading& r) {
  if (r.watch == nullptr) {
    r.line = r.input.ReadLine(kCcLineLimit);
    return;
  }
  if (!r.input.AtEnd()) ++r.watch->lines_read;
  r.whole = r.input.ReadLine(TextReader::kLineMax);
  r.line = r.whole.substr(0, kCcLineLimit);
}

// ---------------------------------------------------------------- losses
//
// Only with a watch: each compares what the conversion keeps of the current
// line with what the line holds, and tells the listener of a loss.

void Tell(const Reading& r, LossKind kind, std::string_view text, bool in_recipe = true) {
  Loss loss = {kind, r.watch->lines_read, in_recipe, r.recipe.title.View(),
               WithoutTrailingBlanks(text)};
  r.watch->listener.heard(loss, r.watch->listener.context);
}

// A field of `width` characters that the export fills from `text`.
void TellCut(const Reading& r, LossKind kind, std::string_view text, std::size_t width) {
  if (LosesText(text, width)) Tell(r, kind, text);
}

void TellDropped(const Reading& r) {
  Tell(r, LossKind::kLineDropped, r.whole);
}

// A line of the ingredient section, after AddIngredientLine.
void TellIngredientLosses(const Reading& r, bool added, bool rejected) {
  if (!added) return TellDropped(r);
  std::string_view line = r.line;
  std::string_view whole = r.whole;
  if (LosesText(Columns(whole, 1, 7), 0) || (whole.size() >= 16 && whole[15] != ' ')) {
    Tell(r, LossKind::kColumnsPassedOver, whole);
  }
  std::size_t unit_from = line.size() >= 17 && line[16] == ' ' ? 18 : 17;
  std::size_t text_from = line.size() >= 23 && line[22] == ' ' ? 24 : 23;
  TellCut(r, LossKind::kUnitCut, Columns(whole, unit_from, 22), 2);

  // The text from where the row's text begins (its leading blanks passed
  // over as AddIngredientLine passes them over), against what the row keeps.
  const IngredientRow& row = r.recipe.ingredients[r.recipe.ingredient_count - 1];
  std::string_view kept = Columns(line, text_from, text_from + 27);
  while (kept.size() > 1 && kept.front() == ' ') kept.remove_prefix(1);
  std::string_view text = kept.empty()
                              ? std::string_view()
                              : whole.substr(static_cast<std::size_t>(kept.data() - line.data()));
  bool text_cut = LosesText(text, row.text.Length());
  if (text_cut) Tell(r, LossKind::kIngredientTextCut, text);

  NormalisedIngredient written = NormaliseIngredient(row);
  if (written.text_cut && !text_cut) Tell(r, LossKind::kIngredientTextCut, text);
  if (written.unit_invalid)
    Tell(r, LossKind::kUnitUnknown, Columns(whole, unit_from, unit_from + 1));

  std::string_view quantity = Columns(whole, 8, 15);
  if (LosesText(quantity, 0)) {
    while (quantity.front() == ' ') quantity.remove_prefix(1);
    // The parser read again, to hear whether it cut a number's digits.
    bool value_cut = false;
    if (!rejected) ParseQuantity(quantity, rejected, &value_cut);
    if (rejected) {
      Tell(r, LossKind::kQuantityUnread, quantity);
    } else if (value_cut) {
      Tell(r, LossKind::kQuantityDigitsCut, quantity);
    } else if (row.quantity == 0) {
      Tell(r, LossKind::kQuantityZero, quantity);
    }
  }
  if (!ImportFormat::InFractionRange(written.quantity)) {
    Tell(r, LossKind::kQuantityOutOfRange, quantity);
  } else if (written.quantity >= 1000) {
    // Only a whole number of four digits or more leaves no room for its fraction.
    bool fraction_dropped = false;
    ImportFormat::FormatQuantity(written.quantity, &fraction_dropped);
    if (fraction_dropped) Tell(r, LossKind::kQuantityFractionDropped, quantity);
  }
}

// A line of the direction section, or a note of lines 6 to 8, after
// AddDirection: the direction keeps 75 characters from column 5.
void TellDirectionLosses(const Reading& r, bool added, LossKind cut, std::size_t width) {
  if (!added) return TellDropped(r);
  if (cut == LossKind::kDirectionCut && LosesText(Columns(r.whole, 1, 4), 0)) {
    Tell(r, LossKind::kColumnsPassedOver, r.whole);
  }
  TellCut(r, cut, ColumnsFrom(r.whole, 5), width);
}

// The servings of line 6 as the servings line will hold them, against the
// number its columns 63 on say, blanks around it left out.
void TellServingsLoss(const Reading& r) {
  std::string_view text = r.whole.size() > 62 ? ColumnsFrom(r.whole, 63) : std::string_view();
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  text = WithoutTrailingBlanks(text);
  if (text.empty()) return;
  long value = 0;
  if (!ConvertWholeNumber(text, value) || value != WrittenServings(r.recipe.servings)) {
    Tell(r, LossKind::kServingsUnread, text);
  }
}

}  // namespace

ReadOutcome ReadNextRecipe(TextReader& input, RecipeBuffer& recipe, TextWriter* titles,
                           CcLossWatch* watch) {
  Reading r = {input, recipe, watch, std::string_view(), std::string_view()};
  std::string_view& line = r.line;
  if (input.AtEnd()) return ReadOutcome::InputEnded;

  // Pass over everything up to a recipe start line.
  std::int16_t position = 0;
  bool start;
  do {
    ReadLine(r);
    start = IsRecipeStart(line, position);
    if (watch != nullptr && !start && MarkerAt(line, 5, kStartMarker)) {
      Tell(r, LossKind::kRecipeStartMissed, r.whole, false);
    }
  } while (!start && !input.AtEnd());
  // A start line that is the last line of the input opens no recipe.
  if (input.AtEnd()) {
    if (watch != nullptr && start) Tell(r, LossKind::kRecipeStartMissed, r.whole, false);
    return ReadOutcome::InputEnded;
  }

  recipe.ended_early = false;
  // Columns 11 up to and including the blank that begins the closing marker.
  std::string_view title = Columns(line, 11, static_cast<std::size_t>(position) + 5);
  recipe.title.Assign(title);
  if (titles != nullptr) titles->WriteLine(recipe.title.View());
  if (watch != nullptr) TellCut(r, LossKind::kTitleCut, title, ImportFormat::kTitleMax);

  // Lines 2 and 3 are passed over; line 4 is the category line.  Lines past
  // the end of the input read as empty lines.
  for (int i = 0; i < 3; ++i) ReadLine(r);
  std::string_view categories = line;
  if (!MarkerAt(categories, 5, kCategoriesMarker)) {
    if (watch != nullptr) Tell(r, LossKind::kCategoryLineMissing, r.whole);
    return ReadOutcome::BadCategoryLine;
  }
  std::size_t length = categories.size();
  // Three slots of 11 characters, from columns 17, 33 and 49.
  recipe.categories[0].Assign(length > 16 ? Columns(categories, 17, 32) : std::string_view());
  recipe.categories[1].Assign(length > 32 ? Columns(categories, 33, 47) : std::string_view());
  recipe.categories[2].Assign(length > 48 ? ColumnsFrom(categories, 49) : std::string_view());
  if (watch != nullptr) {
    // Each slot as far as the next one begins.
    TellCut(r, LossKind::kCategoryCut, Columns(r.whole, 17, 32), ImportFormat::kCategoryMax);
    TellCut(r, LossKind::kCategoryCut, Columns(r.whole, 33, 48), ImportFormat::kCategoryMax);
    TellCut(r, LossKind::kCategoryCut, ColumnsFrom(r.whole, 49), ImportFormat::kCategoryMax);
  }

  // Line 6: a note left of column 31, and the servings in columns 63 to 66.
  for (int i = 0; i < 2; ++i) ReadLine(r);
  if (!NoteColumnsBlank(line)) {
    bool added = AddDirection(recipe, Columns(line, 5, 33));
    if (watch != nullptr) {
      // The note runs up to the servings columns.
      Reading note = r;
      note.whole = Columns(r.whole, 1, 62);
      TellDirectionLosses(note, added, LossKind::kNoteCutAt33, 29);
    }
  }
  recipe.servings = ServingsFromLine(line);
  if (watch != nullptr) TellServingsLoss(r);

  // Line 7: a note anywhere but the servings columns.
  ReadLine(r);
  if (!NoteColumnsBlank(line) || (line.size() > 62 && !MarkerAt(line, 63, kFourBlanks))) {
    bool added = AddDirection(recipe, ColumnsFrom(line, 5));
    if (watch != nullptr) {
      TellDirectionLosses(r, added, LossKind::kDirectionCut, ImportFormat::kDirectionTextMax);
    }
  }

  // Line 8: a note up to column 34.
  ReadLine(r);
  if (!NoteColumnsBlank(line)) {
    bool added = AddDirection(recipe, Columns(line, 5, 34));
    if (watch != nullptr) TellDirectionLosses(r, added, LossKind::kNoteCutAt34, 30);
  }

  // Lines 9 and 10 are passed over; line 11 opens the ingredient section.
  for (int i = 0; i < 3; ++i) ReadLine(r);
  for (;;) {
    if (MarkerAt(line, 5, kDirectionsMarker)) break;
    if (line.size() > 0) {
      bool rejected;
      bool added = AddIngredientLine(recipe, line, rejected);
      if (watch != nullptr) TellIngredientLosses(r, added, rejected);
    }
    if (input.AtEnd()) {
      recipe.ended_early = true;
      if (watch != nullptr) Tell(r, LossKind::kRecipeUnended, r.whole);
      return ReadOutcome::RecipeRead;
    }
    ReadLine(r);
  }

  for (;;) {
    if (input.AtEnd()) {
      recipe.ended_early = true;
      if (watch != nullptr) Tell(r, LossKind::kRecipeUnended, r.whole);
      return ReadOutcome::RecipeRead;
    }
    ReadLine(r);
    if (MarkerAt(line, 5, kEndMarker)) return ReadOutcome::RecipeRead;
    if (line.size() > 0) {
      bool added = AddDirection(recipe, ColumnsFrom(line, 5));
      if (watch != nullptr) {
        TellDirectionLosses(r, added, LossKind::kDirectionCut, ImportFormat::kDirectionTextMax);
      }
    }
  }
}
