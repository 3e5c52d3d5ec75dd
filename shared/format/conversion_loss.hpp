// What a conversion loses or changes, told as it happens.
//
// The import file's fields have fixed widths and its units a fixed list, so
// a conversion cuts, drops and replaces: a title past 60 characters, a
// seventh category, a unit that becomes "ea".  Both converters can tell
// each such place to a listener, a plain function and its context: the
// check (--check) is the conversion with a listener and no import file.
// Without a listener a conversion pays one test of a null pointer where a
// loss can happen, and nothing else.
//
// A cut that drops only blanks loses nothing and is not told.
#ifndef LADLE_SHARED_FORMAT_CONVERSION_LOSS_HPP
#define LADLE_SHARED_FORMAT_CONVERSION_LOSS_HPP

#include <cstddef>
#include <string_view>

enum class LossKind : unsigned char {
  kTitleCut,
  kTitleUntitled,
  kCategoryCut,
  kCategoryDropped,
  kCategoryLineMissing,
  kServingsUnread,
  kNoteCutAt33,
  kNoteCutAt34,
  kDirectionCut,
  kColumnsPassedOver,
  kIngredientTextCut,
  kUnitCut,
  kUnitTextCut,
  kUnitUnknown,
  kAmountCut,
  kNoteFieldCut,
  kQuantityUnread,
  kQuantityZero,
  kQuantityOutOfRange,
  kQuantityFractionDropped,
  kQuantityDigitsCut,
  kQuantityFromUnit,
  kLineDropped,
  kRecipeStartMissed,
  kRecipeUnended,
  kIngredientOutsideRecipe,
  kRecordPassedOver,
  kRecipeMerged,
  kRestNotRead,
  kTextOutsideQuotes,
  kFieldPassedOver,
  kCategoryWithoutRecipe,
  kUnitAmountUnread,
  // Fields the import file has no place for: not a loss a user can mend, so
  // a report counts them once instead of listing each (IsNotCarried).
  kTimeNotCarried,
  kDifficultyNotCarried,
  kOvenNotCarried,
  kSourceNotCarried,
  kCourseNotCarried,
  kCount
};

// What happens at a place of that kind, in words: `text`, in which a '#'
// stands for the loss's number ("title cut to # characters": the width
// the conversion cut at); `mark` is the place of that '#' in `text`, or
// npos.  For a field the import file has no place for, `text` is its name
// and `plural` the name of more than one.
struct LossWords {
  std::string_view text;
  std::string_view plural;
  std::size_t mark;
};
LossWords WordsOf(LossKind kind);

// True for the fields the import file has no place for.
inline bool IsNotCarried(LossKind kind) {
  return kind >= LossKind::kTimeNotCarried && kind < LossKind::kCount;
}

// One place: the 1-based line of the export where the text stands (the
// recipe start line for the title), the title of the recipe it belongs to
// as the import file holds it (`in_recipe` false before the first recipe),
// and the text as the export has it.  The texts are good only during the
// call.  `number` is what the words' '#' stands for: the width of the field
// cut, the places of a recipe, the lines after a Ctrl-Z.  `written`, when not
// empty, is what the import file gets in the text's place.
struct Loss {
  LossKind kind;
  long line;
  bool in_recipe;
  std::string_view title;
  std::string_view text;
  std::size_t number = 0;
  std::string_view written = std::string_view();
};

struct LossListener {
  void (*heard)(const Loss& loss, void* context);
  void* context;
};

// True when `text` holds a character other than a blank from index `from`
// on: a cut there loses something.
inline bool LosesText(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] != ' ') return true;
  }
  return false;
}

// `text` without its trailing blanks.
inline std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

#endif  // LADLE_SHARED_FORMAT_CONVERSION_LOSS_HPP
