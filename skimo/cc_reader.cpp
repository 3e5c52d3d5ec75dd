#include "skimo/cc_reader.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "shared/format/bounded_text.hpp"
#include "shared/format/cc_recipe_start.hpp"
#include "shared/format/import_format.hpp"
#include "shared/format/quantity_parser.hpp"
#include "shared/format/whole_number.hpp"
#include "skimo/ingredient_normalisation.hpp"
#include "skimo/recipe_writer.hpp"

namespace {

constexpr std::string_view kCategoriesMarker = "Categories:";
constexpr std::string_view kDirectionsMarker = "DIRECTIONS";
constexpr std::string_view kEndMarker = "*** Rec";
constexpr std::string_view kFourBlanks = "    ";
static_assert(kFourBlanks.size() >= 4 && kCategoriesMarker.size() <= 16,
              "MarkerAt compares markers of 4 to 16 characters");

// The `n` bytes at `a` and at `b` are the same, `n` from 4 to 16: the first
// and the last 4 or 8 of them compared as two words that overlap in the
// middle.  With a marker's length known where it is called, this is two
// loads and compares; memcmp of 7 or 10 bytes is a library call on every
// line the reader looks at.
bool SameBytes(const char* a, const char* b, std::size_t n) {
  if (n >= 8) {
    std::uint64_t a1, a2, b1, b2;
    std::memcpy(&a1, a, 8);
    std::memcpy(&b1, b, 8);
    std::memcpy(&a2, a + n - 8, 8);
    std::memcpy(&b2, b + n - 8, 8);
    return ((a1 ^ b1) | (a2 ^ b2)) == 0;
  }
  std::uint32_t a1, a2, b1, b2;
  std::memcpy(&a1, a, 4);
  std::memcpy(&b1, b, 4);
  std::memcpy(&a2, a + n - 4, 4);
  std::memcpy(&b2, b + n - 4, 4);
  return ((a1 ^ b1) | (a2 ^ b2)) == 0;
}

// True when `marker` (4 to 16 characters) stands in `line` from column
// `from` on, whole: the same as comparing the columns it would fill.
bool MarkerAt(std::string_view line, std::size_t from, std::string_view marker) {
  return line.size() >= from - 1 + marker.size() &&
         SameBytes(line.data() + from - 1, marker.data(), marker.size());
}

// Columns 31 to 34; a short line is never four blanks.
bool NoteColumnsBlank(std::string_view line) {
  return MarkerAt(line, 31, kFourBlanks);
}

// One ingredient line: quantity in columns 8 to 15 (0 for a text the
// quantity parser rejects, which sets `rejected`; the parser passes over the
// blanks around the number), the unit in 17 to 18 (18 to 19 when column 17
// is blank), the text from column 23 (24 when column 23 is blank).  False
// when the recipe's places are full.  `value_cut`, when given, tells whether
// the parser cut a number's digits.
bool AddIngredientLine(RecipeBuffer& recipe, std::string_view line, bool& rejected,
                       bool* value_cut) {
  double quantity = ParseQuantity(Columns(line, 8, 15), rejected, value_cut);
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
// `close` is the place of the start line's closing marker (IsStart).
struct Reading {
  TextReader& input;
  RecipeBuffer& recipe;
  CcLossWatch* watch;
  std::string_view line;
  std::string_view whole;
  std::size_t close;
};

// The next line, good until the next read.  A line read at the end of the
// input is empty and counts for no line of the export.  Always inlined: a
// call for every line of the export costs about 3 % of the conversion's
// time, and each loop that reads lines then keeps its state in registers.
[[gnu::always_inline]] inline void ReadLine(Reading& r) {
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

void Tell(const Reading& r, Loss loss) {
  loss.line = r.watch->lines_read;
  loss.title = r.recipe.title.View();
  loss.text = WithoutTrailingBlanks(loss.text);
  r.watch->listener.heard(loss, r.watch->listener.context);
}

void Tell(const Reading& r, LossKind kind, std::string_view text, bool in_recipe = true) {
  Tell(r, Loss{kind, 0, in_recipe, {}, text});
}

// A field of `width` characters that the export fills from `text`.
void TellCut(const Reading& r, LossKind kind, std::string_view text, std::size_t width) {
  if (LosesText(text, width)) Tell(r, Loss{kind, 0, true, {}, text, width});
}

void TellDropped(const Reading& r) {
  Tell(r,
       Loss{LossKind::kLineDropped, 0, true, {}, r.whole, static_cast<std::size_t>(kRecipePlaces)});
}

// Text in columns 1 to 4 of the current line, which no field reads.
void TellLeftColumns(const Reading& r) {
  if (LosesText(Columns(r.whole, 1, 4), 0)) Tell(r, LossKind::kColumnsPassedOver, r.whole);
}

// Once the input has ended: the lines a Ctrl-Z kept from being read, told
// on the line where it stands.
void TellRestAfterCtrlZ(const Reading& r, bool in_recipe) {
  long lines = r.input.LinesAfterCtrlZ();
  if (lines == 0) return;
  Loss loss = {LossKind::kRestNotRead, 0, in_recipe, {}, {}, static_cast<std::size_t>(lines)};
  loss.title = r.recipe.title.View();
  loss.line = r.watch->lines_read + (r.input.CtrlZInLine() ? 0 : 1);
  r.watch->listener.heard(loss, r.watch->listener.context);
}

// A recipe start line inside a recipe: the recipe it begins is read as the
// open recipe's lines.
void TellStartInsideRecipe(const Reading& r) {
  std::size_t close;
  if (CcRecipeStart::IsStart(r.line, close)) Tell(r, LossKind::kRecipeMerged, r.whole);
}

// A line of the ingredient section, after AddIngredientLine.
void TellIngredientLosses(const Reading& r, bool added, bool rejected, bool value_cut) {
  if (!added) return TellDropped(r);
  std::string_view line = r.line;
  std::string_view whole = r.whole;
  if (LosesText(Columns(whole, 1, 7), 0) || (whole.size() >= 16 && whole[15] != ' ')) {
    Tell(r, LossKind::kColumnsPassedOver, whole);
  }
  std::size_t unit_from = line.size() >= 17 && line[16] == ' ' ? 18 : 17;
  std::size_t text_from = line.size() >= 23 && line[22] == ' ' ? 24 : 23;
  TellCut(r, LossKind::kUnitCut, Columns(whole, unit_from, 22), ImportFormat::kUnitCodeLength);

  // The text from where the row's text begins (its leading blanks passed
  // over as AddIngredientLine passes them over), against what the row keeps.
  const IngredientRow& row = r.recipe.ingredients[r.recipe.ingredient_count - 1];
  std::string_view kept = Columns(line, text_from, text_from + 27);
  while (kept.size() > 1 && kept.front() == ' ') kept.remove_prefix(1);
  std::string_view text = kept.empty()
                              ? std::string_view()
                              : whole.substr(static_cast<std::size_t>(kept.data() - line.data()));
  NormalisedIngredient written = NormaliseIngredient(row);
  if (LosesText(text, row.text.Length()) || written.text_cut) {
    Tell(r, Loss{LossKind::kIngredientTextCut,
                 0,
                 true,
                 {},
                 text,
                 ImportFormat::kIngredientTextMax,
                 written.text.View()});
  }
  if (written.unit_invalid)
    Tell(r, LossKind::kUnitUnknown, Columns(whole, unit_from, unit_from + 1));

  std::string_view quantity = Columns(whole, 8, 15);
  if (LosesText(quantity, 0)) {
    while (quantity.front() == ' ') quantity.remove_prefix(1);
    if (rejected) {
      Tell(r, LossKind::kQuantityUnread, quantity);
    } else if (value_cut) {
      Tell(r, Loss{LossKind::kQuantityDigitsCut, 0, true, {}, quantity, kQuantityNumberMax});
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
// AddDirection: it keeps `width` characters from column 5.
void TellDirectionLosses(const Reading& r, bool added, LossKind cut, std::size_t width) {
  if (!added) return TellDropped(r);
  TellLeftColumns(r);
  if (LosesText(ColumnsFrom(r.whole, 5), width)) {
    // A note is told by the column it ends at, a direction by its width.
    std::size_t number = cut == LossKind::kDirectionCut ? width : width + 4;
    Tell(r, Loss{cut, 0, true, {}, ColumnsFrom(r.whole, 5), number});
  }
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

// The fields of lines 6 to 8 that the import file has no place for: a label
// in column 5 or column 35 and its value, up to the next field.
struct PlainField {
  std::size_t column;
  std::string_view label;
  std::size_t last_column;
  LossKind kind;
};
constexpr PlainField kLine6Fields[] = {
    {5, "Prep time:", 34, LossKind::kTimeNotCarried},
    {35, "Cook time:", 52, LossKind::kTimeNotCarried},
};
constexpr PlainField kLine7Fields[] = {
    {5, "Difficulty:", 34, LossKind::kDifficultyNotCarried},
    {35, "Oven:", TextReader::kLineMax, LossKind::kOvenNotCarried},
};
constexpr PlainField kLine8Fields[] = {
    {5, "Source:", 34, LossKind::kSourceNotCarried},
    {35, "Course:", TextReader::kLineMax, LossKind::kCourseNotCarried},
};

// A time of nothing but zeros ("0:00") is no time.
bool HoldsValue(std::string_view value, LossKind kind) {
  for (char c : value) {
    if (c == ' ') continue;
    if (kind != LossKind::kTimeNotCarried || (c != '0' && c != ':')) return true;
  }
  return false;
}

// A line of lines 6 to 8 that holds no note: each of its fields with a value.
void TellPlainFields(const Reading& r, const PlainField (&fields)[2]) {
  for (const PlainField& field : fields) {
    if (!MarkerAt(r.whole, field.column, field.label)) continue;
    std::string_view value = Columns(r.whole, field.column + field.label.size(), field.last_column);
    if (HoldsValue(value, field.kind)) Tell(r, field.kind, value);
  }
}

// ---------------------------------------------------------------- sections

// Passes over every line up to a recipe start line, with the lines a person
// would read as one told.  False when the input ends first (a start line
// that is the input's last line opens no recipe).
bool FindStartLine(Reading& r) {
  bool start;
  do {
    ReadLine(r);
    start = CcRecipeStart::IsStart(r.line, r.close);
    if (r.watch != nullptr && !start && CcRecipeStart::LooksLikeStart(r.whole)) {
      Tell(r, LossKind::kRecipeStartMissed, r.whole, false);
    }
  } while (!start && !r.input.AtEnd());
  if (!r.input.AtEnd()) return true;
  if (r.watch != nullptr) {
    if (start) Tell(r, LossKind::kRecipeStartMissed, r.whole, false);
    TellRestAfterCtrlZ(r, false);
  }
  return false;
}

// The start line's title: columns 11 up to and including the blank that
// begins the closing marker.
void ReadTitle(const Reading& r, TextWriter* titles) {
  std::string_view title = Columns(r.line, CcRecipeStart::kTitleColumn, r.close + 5);
  r.recipe.title.Assign(title);
  if (titles != nullptr) titles->WriteLine(r.recipe.title.View());
  if (r.watch == nullptr) return;
  TellCut(r, LossKind::kTitleCut, title, ImportFormat::kTitleMax);
  // After the closing marker (and any more stars of it) nothing is read.
  std::string_view after = ColumnsFrom(r.whole, r.close + 5 + CcRecipeStart::kCloseMarker.size());
  while (!after.empty() && after.front() == '*') after.remove_prefix(1);
  if (LosesText(after, 0)) Tell(r, LossKind::kColumnsPassedOver, r.whole);
}

// Lines 2 and 3 are passed over; line 4 is the category line, with three
// slots of 11 characters from columns 17, 33 and 49.  Lines past the end of
// the input read as empty lines.  False for a bad category line.
bool ReadCategoryLine(Reading& r) {
  for (int i = 0; i < 3; ++i) ReadLine(r);
  std::string_view categories = r.line;
  if (!MarkerAt(categories, 5, kCategoriesMarker)) {
    if (r.watch != nullptr) Tell(r, LossKind::kCategoryLineMissing, r.whole);
    return false;
  }
  std::size_t length = categories.size();
  RecipeBuffer& recipe = r.recipe;
  recipe.categories[0].Assign(length > 16 ? Columns(categories, 17, 32) : std::string_view());
  recipe.categories[1].Assign(length > 32 ? Columns(categories, 33, 47) : std::string_view());
  recipe.categories[2].Assign(length > 48 ? ColumnsFrom(categories, 49) : std::string_view());
  if (r.watch != nullptr) {
    // Columns 1 to 4 and the one between the marker and the first slot.
    if (LosesText(Columns(r.whole, 1, 4), 0) || LosesText(Columns(r.whole, 16, 16), 0)) {
      Tell(r, LossKind::kColumnsPassedOver, r.whole);
    }
    // Each slot as far as the next one begins.
    TellCut(r, LossKind::kCategoryCut, Columns(r.whole, 17, 32), ImportFormat::kCategoryMax);
    TellCut(r, LossKind::kCategoryCut, Columns(r.whole, 33, 48), ImportFormat::kCategoryMax);
    TellCut(r, LossKind::kCategoryCut, ColumnsFrom(r.whole, 49), ImportFormat::kCategoryMax);
  }
  return true;
}

// Line 5 is passed over.  Line 6: a note left of column 31, and the
// servings in columns 63 to 66.  Line 7: a note anywhere but the servings
// columns.  Line 8: a note up to column 34.  A line without a note holds
// fields the import file has no place for.
void ReadNotesAndServings(Reading& r) {
  RecipeBuffer& recipe = r.recipe;
  for (int i = 0; i < 2; ++i) ReadLine(r);
  if (!NoteColumnsBlank(r.line)) {
    bool added = AddDirection(recipe, Columns(r.line, 5, 33));
    if (r.watch != nullptr) {
      // The note runs up to the servings columns.
      Reading note = r;
      note.whole = Columns(r.whole, 1, 62);
      TellDirectionLosses(note, added, LossKind::kNoteCutAt33, 29);
    }
  } else if (r.watch != nullptr) {
    TellPlainFields(r, kLine6Fields);
  }
  recipe.servings = ServingsFromLine(r.line);
  if (r.watch != nullptr) TellServingsLoss(r);

  ReadLine(r);
  if (!NoteColumnsBlank(r.line) || (r.line.size() > 62 && !MarkerAt(r.line, 63, kFourBlanks))) {
    bool added = AddDirection(recipe, ColumnsFrom(r.line, 5));
    if (r.watch != nullptr) {
      TellDirectionLosses(r, added, LossKind::kDirectionCut, ImportFormat::kDirectionTextMax);
    }
  } else if (r.watch != nullptr) {
    TellPlainFields(r, kLine7Fields);
  }

  ReadLine(r);
  if (!NoteColumnsBlank(r.line)) {
    bool added = AddDirection(recipe, Columns(r.line, 5, 34));
    if (r.watch != nullptr) TellDirectionLosses(r, added, LossKind::kNoteCutAt34, 30);
  } else if (r.watch != nullptr) {
    TellPlainFields(r, kLine8Fields);
  }
}

// The input ended inside the recipe.
void EndEarly(const Reading& r) {
  r.recipe.ended_early = true;
  if (r.watch == nullptr) return;
  Tell(r, LossKind::kRecipeUnended, r.whole);
  TellRestAfterCtrlZ(r, true);
}

// Lines 9 and 10 are passed over; line 11 opens the ingredient section,
// which runs up to the "DIRECTIONS" line.  False when the input ends first.
bool ReadIngredients(Reading& r) {
  for (int i = 0; i < 3; ++i) ReadLine(r);
  for (;;) {
    if (MarkerAt(r.line, 5, kDirectionsMarker)) break;
    if (r.line.size() > 0) {
      bool rejected;
      bool value_cut = false;
      bool added =
          AddIngredientLine(r.recipe, r.line, rejected, r.watch != nullptr ? &value_cut : nullptr);
      if (r.watch != nullptr) {
        TellStartInsideRecipe(r);
        TellIngredientLosses(r, added, rejected, value_cut);
      }
    }
    if (r.input.AtEnd()) {
      EndEarly(r);
      return false;
    }
    ReadLine(r);
  }
  if (r.watch != nullptr) {
    TellLeftColumns(r);
    if (LosesText(ColumnsFrom(r.whole, 5 + kDirectionsMarker.size()), 0)) {
      Tell(r, LossKind::kColumnsPassedOver, r.whole);
    }
  }
  return true;
}

// The direction lines up to the "*** Rec" line.
void ReadDirections(Reading& r) {
  for (;;) {
    if (r.input.AtEnd()) return EndEarly(r);
    ReadLine(r);
    if (MarkerAt(r.line, 5, kEndMarker)) return;
    if (r.line.size() > 0) {
      bool added = AddDirection(r.recipe, ColumnsFrom(r.line, 5));
      if (r.watch != nullptr) {
        TellStartInsideRecipe(r);
        TellDirectionLosses(r, added, LossKind::kDirectionCut, ImportFormat::kDirectionTextMax);
      }
    }
  }
}

}  // namespace

ReadOutcome ReadNextRecipe(TextReader& input, RecipeBuffer& recipe, TextWriter* titles,
                           CcLossWatch* watch) {
  Reading r = {input, recipe, watch, std::string_view(), std::string_view(), 0};
  if (input.AtEnd()) {
    if (watch != nullptr) TellRestAfterCtrlZ(r, false);
    return ReadOutcome::InputEnded;
  }
  if (!FindStartLine(r)) return ReadOutcome::InputEnded;
  recipe.ended_early = false;
  ReadTitle(r, titles);
  if (!ReadCategoryLine(r)) return ReadOutcome::BadCategoryLine;
  ReadNotesAndServings(r);
  if (ReadIngredients(r)) ReadDirections(r);
  return ReadOutcome::RecipeRead;
}
