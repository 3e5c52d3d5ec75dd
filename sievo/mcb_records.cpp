#include "sievo/mcb_records.hpp"

#include <cstdint>
#include <cstring>

#include "shared/format/bounded_text.hpp"
#include "shared/format/conversion_loss.hpp"
#include "shared/format/import_format.hpp"
#include "shared/format/quantity_parser.hpp"
#include "shared/format/text_case.hpp"
#include "sievo/mcb_fields.hpp"
#include "sievo/mcb_numbers.hpp"
#include "sievo/mcb_units.hpp"

namespace Mcb {
namespace {

constexpr const ImportFormat::BlockDialect& kDialect = ImportFormat::kSievoDialect;

constexpr std::size_t kCategoryEntries = 5;
// The record tag ("ING,") fills the first four characters.
constexpr std::size_t kTagLength = 4;
// How much of the amount, unit and note fields of an "ING," record counts.
constexpr std::size_t kAmountTextMax = 10;
constexpr std::size_t kUnitTextMax = 10;
constexpr std::size_t kNoteTextMax = 20;

// What one record leaves for the records after it.  The run has one, kept
// out of the stack, and passes it to every record operation.
struct ConversionState {
  // Set by the run's first "REC," and never cleared.  Until then no recipe
  // is open: ingredients are not written and categories stay pending.
  bool recipe_open = false;
  // Set at every "REC,", cleared by the recipe's first direction line,
  // which gets a blank line before it.
  bool blank_before_direction = false;
  // The servings of the open recipe, for its categories line.
  std::int16_t servings = 0;
  // The categories read since the last categories line, waiting for the
  // next one: entries 0 to pending_count - 1, five at most.
  ImportFormat::CategoryText pending_categories[kCategoryEntries];
  std::int16_t pending_count = 0;
  // With a listener, before the first recipe: the record each pending
  // category came from, and its text there.
  long pending_records[kCategoryEntries] = {};
  BoundedText<255> pending_texts[kCategoryEntries];  // as much of it as a bounded text holds

  // A check's listener of the losses (null in a plain conversion), the
  // records read so far and, with a listener, the open recipe's title.
  const LossListener* listener = nullptr;
  long records_read = 0;
  ImportFormat::TitleText title;
  // False for the check, which writes no import file: the records are
  // weighed as they are converted, and no line is written.
  bool writes = true;
};

// ---------------------------------------------------------------- losses
//
// Only with a listener: `whole` is the record as the export holds it (its
// first TextReader::kLineMax characters), the record the conversion reads
// its first kRecordMax.

// `loss` on the current record, unless it names its own line.
void Tell(const ConversionState& state, Loss loss) {
  if (loss.line == 0) loss.line = state.records_read;
  loss.in_recipe = state.recipe_open;
  loss.title = state.title.View();
  loss.text = WithoutTrailingBlanks(loss.text);
  state.listener->heard(loss, state.listener->context);
}

void Tell(const ConversionState& state, LossKind kind, std::string_view text) {
  Tell(state, Loss{kind, 0, false, {}, text});
}

// A field of which the conversion keeps `kept` characters, out of the
// `width` it reads.
void TellCut(const ConversionState& state, LossKind kind, std::string_view field, std::size_t kept,
             std::size_t width) {
  if (LosesText(field, kept)) Tell(state, Loss{kind, 0, false, {}, field, width});
}

// True when [p, stop) holds more than the commas, blanks and tabs that
// stand between fields.
bool HoldsMoreThanSeparators(const char* p, const char* stop) {
  for (; p < stop; ++p) {
    if (*p != ',' && *p != ' ' && *p != '\t') return true;
  }
  return false;
}

// The text of a whole record that no field holds, and its fields from field
// `unread_from` on (1-based; 0: none) that no operation reads: each such
// field that holds text is told as not read, and text outside every field
// once for the record (a record written without its double quotes loses all
// of it).  `found` are the first `found_count` fields as NextField found
// them in `whole` (a view without data: no such field), so that only the
// gaps between them are looked at; the rest of the record is walked from
// quote to quote, as NextField would find its fields.
void TellUnreadText(const ConversionState& state, std::string_view whole,
                    const std::string_view* found, std::size_t found_count, int unread_from) {
  const char* p = whole.data() + kTagLength;
  const char* end = whole.data() + whole.size();
  bool outside = false;
  int field = 1;
  for (std::size_t i = 0; i < found_count && p < end; ++i, ++field) {
    if (found[i].data() == nullptr) break;
    if (!outside) outside = HoldsMoreThanSeparators(p, found[i].data() - 1);
    // Past its closing quote; a field without one runs to the end.
    std::size_t next = static_cast<std::size_t>(found[i].data() - whole.data()) + found[i].size();
    p = next < whole.size() ? whole.data() + next + 1 : end;
  }
  for (; p < end; ++field) {
    const char* quote = static_cast<const char*>(std::memchr(p, '"', end - p));
    if (!outside) outside = HoldsMoreThanSeparators(p, quote == nullptr ? end : quote);
    // A quote on the last position opens no field.
    if (quote == nullptr || quote == end - 1) break;
    const char* open = quote + 1;
    const char* close = static_cast<const char*>(std::memchr(open, '"', end - open));
    std::string_view text(open, static_cast<std::size_t>((close == nullptr ? end : close) - open));
    if (unread_from > 0 && field >= unread_from && LosesText(text, 0)) {
      Tell(state, LossKind::kFieldPassedOver, text);
    }
    if (close == nullptr) break;
    p = close + 1;
  }
  if (outside) Tell(state, LossKind::kTextOutsideQuotes, whole);
}

// True when `whole` is its tag and then the `count` fields found in it, each
// in its double quotes, one separator between two of them (a record as it is
// usually written): no text stands outside them and no field after them, so
// TellUnreadText would find nothing.  The length compare spares that call
// and its walk on nine ingredient and direction records in ten of the wide
// exports (bench/README.md).
bool FieldsFillRecord(std::string_view whole, const std::string_view* found, std::size_t count) {
  std::size_t size = kTagLength + 3 * count - 1;
  for (std::size_t i = 0; i < count; ++i) {
    if (found[i].data() == nullptr) return false;
    size += found[i].size();
  }
  if (whole.size() != size || whole.back() != '"') return false;
  // The length leaves one character before each later field's opening quote.
  for (std::size_t i = 1; i < count; ++i) {
    char gap = found[i].data()[-2];
    if (gap != ',' && gap != ' ' && gap != '\t') return false;
  }
  return true;
}

// Every field of `text`, a part of a record without its tag, that holds
// more than blanks, as a loss of `kind`.
void TellFields(const ConversionState& state, std::string_view text, LossKind kind) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::string_view field = NextField(text, pos);
    if (LosesText(field, 0)) Tell(state, kind, field);
  }
}

// True when `parts`, one after the other, hold more than blanks past their
// first `kept` characters.
bool PartsLose(const std::string_view* parts, std::size_t count, std::size_t kept) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (LosesText(parts[i], kept > offset ? kept - offset : 0)) return true;
    offset += parts[i].size();
  }
  return false;
}

// The same for the parts of an ingredient's text: its name field, then
// pairs of a ";" the conversion puts in and a field.  Only the fields count:
// a ";" cut off is none of the export's text.
bool IngredientPartsLose(const std::string_view* parts, std::size_t count, std::size_t kept) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 2 == 0 && LosesText(parts[i], kept > offset ? kept - offset : 0)) return true;
    offset += parts[i].size();
  }
  return false;
}

// The fields of `record` (at most the first 64, far more than a record of
// TextReader::kLineMax characters with any text in them holds).
constexpr std::size_t kFieldsLooked = 64;
std::size_t FieldsOf(std::string_view record, std::string_view* fields) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos <= record.size() && count < kFieldsLooked) fields[count++] = NextField(record, pos);
  return count;
}

// A "CLA," record's category as the export holds it: its one field, or
// the record after its tag when more than one field holds text.
std::string_view CategoryInExport(std::string_view whole, const std::string_view* fields,
                                  std::size_t count) {
  std::size_t used = 0;
  std::string_view field;
  for (std::size_t i = 0; i < count; ++i) {
    if (fields[i].empty()) continue;
    ++used;
    field = fields[i];
  }
  return used > 1 ? ColumnsFrom(whole, 5) : field;
}

// "CLA,": the category as the record's fields make it, against the
// `kept` characters of its entry (`width` of them at most).
void TellCategoryLoss(const ConversionState& state, LossKind kind, std::string_view whole,
                      std::size_t kept, std::size_t width) {
  std::string_view fields[kFieldsLooked];
  std::size_t count = FieldsOf(whole, fields);
  if (!PartsLose(fields, count, kept)) return;
  Tell(state, Loss{kind, 0, false, {}, CategoryInExport(whole, fields, count), width});
}

// "CLA," before the first recipe: its line and its text, told at the end
// when no recipe came to take it.
void KeepCategoryBeforeRecipes(ConversionState& state, std::string_view whole) {
  std::size_t i = static_cast<std::size_t>(state.pending_count - 1);
  state.pending_records[i] = state.records_read;
  std::string_view fields[kFieldsLooked];
  std::size_t count = FieldsOf(whole, fields);
  state.pending_texts[i].Assign(CategoryInExport(whole, fields, count));
}

bool HasTwoQuotedFields(std::string_view record) {
  int quotes = 0;
  for (char c : record) quotes += c == '"';
  return quotes >= 4;
}

// "REC,": the title and the servings the conversion took.
void TellRecipeLosses(const ConversionState& state, std::string_view title_field,
                      std::string_view whole) {
  if (title_field.empty()) {
    // The text after the first quote, closed or not.
    std::size_t pos = 0;
    std::string_view meant = NextField(whole, pos);
    if (LosesText(meant, 0)) Tell(state, LossKind::kTitleUntitled, meant);
  } else {
    TellCut(state, LossKind::kTitleCut, TitleField(whole), ImportFormat::kTitleMax,
            ImportFormat::kTitleMax);
  }
  // A record of one quoted field has no servings of its own.
  std::string_view servings = LastQuotedField(whole);
  std::int16_t value;
  if (HasTwoQuotedFields(whole) && LosesText(servings, 0) &&
      (!ConvertServings(servings, value) || value != state.servings)) {
    Tell(state, LossKind::kServingsUnread, servings);
  }
  // The fields between the title and the servings (the source) have no
  // place in the import file.
  std::string_view title = TitleField(whole);
  if (title.data() == nullptr || servings.data() == nullptr) return;
  std::size_t from = static_cast<std::size_t>(title.data() - whole.data()) + title.size() + 1;
  std::size_t to = static_cast<std::size_t>(servings.data() - whole.data());
  if (to > from + 1)
    TellFields(state, whole.substr(from, to - 1 - from), LossKind::kSourceNotCarried);
}

// 'MAIN DISH' to 'Main-dish': the first character upper case, the later
// letters lower case and later blanks "-", so every category is one word.
template <std::size_t N>
void FoldCategory(BoundedText<N>& entry) {
  entry.Set(1, UpperCaseLetter(entry.At(1)));
  for (std::size_t pos = 2; pos <= entry.Length(); ++pos) {
    char c = entry.At(pos);
    entry.Set(pos, c == ' ' ? '-' : LowerCaseLetter(c));
  }
}

// The categories line, the servings line and a blank line; empties the
// pending categories.
void WriteCategoriesAndServings(ConversionState& state, TextWriter& out) {
  std::string_view entries[kCategoryEntries];
  std::size_t count = static_cast<std::size_t>(state.pending_count);
  state.pending_count = 0;
  if (!state.writes) return;
  for (std::size_t i = 0; i < count; ++i) {
    FoldCategory(state.pending_categories[i]);
    entries[i] = state.pending_categories[i].View();
  }
  ImportFormat::WriteCategoriesAndServings(out, kDialect, entries, count, state.servings);
}

// WriteCategoriesAndServings when a recipe is open and categories are pending
// (most records have none pending, and the test is all they cost; the count
// is tested first, so that the compiler keeps that test inline).
inline void WritePendingCategories(ConversionState& state, TextWriter& out) {
  if (state.pending_count > 0 && state.recipe_open) WriteCategoriesAndServings(state, out);
}

// The servings of a "REC," record: its last quoted field as a whole number
// of the signed 16-bit range, or 1.
std::int16_t ServingsOf(std::string_view record) {
  std::string_view text = LastQuotedField(record);
  std::int16_t servings;
  return !text.empty() && ConvertServings(text, servings) ? servings : 1;
}

// "REC,": writes the end line of the open recipe (its pending categories
// first: those of a recipe without ingredients or directions still belong
// to it, under its own servings), then the header line, a blank line and
// the title line of the new one, and tells its title.
void StartRecipe(ConversionState& state, std::string_view record, std::string_view whole,
                 TextWriter& out, RecipeStarted on_recipe, void* context) {
  if (state.recipe_open) {
    WritePendingCategories(state, out);
    if (state.writes) ImportFormat::WriteEndLine(out, kDialect);
  }
  state.recipe_open = true;
  std::string_view field = TitleField(record);
  ImportFormat::TitleText title(field.empty() ? std::string_view("Untitled") : field);
  if (state.writes) ImportFormat::WriteBlockStart(out, kDialect, title);
  if (on_recipe != nullptr) on_recipe(title, context);
  state.servings = ServingsOf(record);
  state.blank_before_direction = true;
  if (state.listener != nullptr) {
    state.title = title;
    TellRecipeLosses(state, field, whole);
  }
}

// "CLA,": one more pending category, every field of the record joined; a
// sixth while five are pending is ignored.
void AddCategory(ConversionState& state, std::string_view record, std::string_view whole) {
  if (state.pending_count >= static_cast<std::int16_t>(kCategoryEntries)) {
    if (state.listener != nullptr) {
      TellCategoryLoss(state, LossKind::kCategoryDropped, whole, 0, kCategoryEntries);
    }
    return;
  }
  ImportFormat::CategoryText& entry = state.pending_categories[state.pending_count++];
  entry.Clear();
  // Every field of the record in turn, searched from its first character on.
  std::size_t pos = 0;
  while (pos <= record.size()) entry.Append(NextField(record, pos));
  if (state.listener != nullptr) {
    if (!state.recipe_open) KeepCategoryBeforeRecipes(state, whole);
    // An entry short of its width holds every field whole.
    if (entry.Length() == ImportFormat::kCategoryMax || whole.size() != record.size()) {
      TellCategoryLoss(state, LossKind::kCategoryCut, whole, entry.Length(),
                       ImportFormat::kCategoryMax);
    }
  }
}

// What WriteIngredient made of an "ING," record: its fields as far as they
// count, the parts of them it read, and what it writes.
struct Ingredient {
  const std::string_view* fields;  // the four of the record
  std::string_view amount_text;
  std::string_view unit_text;
  std::string_view note_text;
  bool rejected;
  bool value_cut;  // the parse cut a number's digits (told only with a listener)
  double amount;   // the quantity before an "oz" unit's own amount replaced it
  double quantity;
  std::string_view unit_code;
  bool unit_in_text;
  std::string_view text;
};

// "ING,": what the ingredient line holds against the record's fields.
void TellIngredientLosses(const ConversionState& state, std::string_view record,
                          std::string_view whole, const Ingredient& made) {
  // The fields as the export holds them: those of the record, unless the
  // record was cut.
  std::string_view fields[4] = {made.fields[0], made.fields[1], made.fields[2], made.fields[3]};
  if (whole.size() != record.size()) {
    std::size_t at = 1;
    for (std::string_view& field : fields) field = NextField(whole, at);
  }
  std::string_view amount_field = fields[0];
  std::string_view unit_field = fields[1];
  std::string_view note_field = fields[2];
  // The text as the conversion joins it, before the cut to 28 characters.
  std::string_view parts[5] = {fields[3]};
  std::size_t count = 1;
  if (!made.note_text.empty()) {
    parts[count++] = ";";
    parts[count++] = made.note_text;
  }
  if (made.unit_in_text) {
    parts[count++] = ";";
    parts[count++] = made.unit_text;
  }
  TellCut(state, LossKind::kAmountCut, amount_field, made.amount_text.size(), kAmountTextMax);
  if (made.rejected) {
    if (LosesText(amount_field, 0)) Tell(state, LossKind::kQuantityUnread, amount_field);
  } else if (made.value_cut) {
    Tell(state, Loss{LossKind::kQuantityDigitsCut, 0, false, {}, amount_field, kQuantityNumberMax});
  }
  TellCut(state, LossKind::kUnitTextCut, unit_field, made.unit_text.size(), kUnitTextMax);
  // An empty amount loses nothing to the amount in the unit.
  if (made.quantity != made.amount && LosesText(amount_field, 0)) {
    Tell(state, LossKind::kQuantityFromUnit, unit_field);
  }
  if (made.unit_code == "oz" && OunceAmountUnread(made.unit_text)) {
    Tell(state, LossKind::kUnitAmountUnread, unit_field);
  }
  if (made.unit_code == "ea" && !made.unit_text.empty())
    Tell(state, LossKind::kUnitUnknown, unit_field);
  TellCut(state, LossKind::kNoteFieldCut, note_field, made.note_text.size(), kNoteTextMax);
  if (IngredientPartsLose(parts, count, made.text.size())) {
    Tell(state, Loss{LossKind::kIngredientTextCut,
                     0,
                     false,
                     {},
                     fields[3],
                     ImportFormat::kIngredientTextMax,
                     made.text});
  }
  if (!FieldsFillRecord(whole, fields, 4)) TellUnreadText(state, whole, fields, 4, 5);
}

// "ING,": one ingredient line, whatever the servings, but only inside a
// recipe.
void WriteIngredient(const ConversionState& state, std::string_view record, std::string_view whole,
                     TextWriter& out) {
  if (!state.recipe_open) {
    if (state.listener != nullptr) Tell(state, LossKind::kIngredientOutsideRecipe, whole);
    return;
  }
  // The fields as far as they count: views of the record, good until the
  // next record is read.
  std::size_t pos = 1;
  std::string_view fields[4];
  for (std::string_view& field : fields) field = NextField(record, pos);
  std::string_view amount_text = Columns(fields[0], 1, kAmountTextMax);
  std::string_view unit_text = Columns(fields[1], 1, kUnitTextMax);
  std::string_view note_text = Columns(fields[2], 1, kNoteTextMax);
  ImportFormat::IngredientText text(fields[3]);

  bool rejected;
  // The check hears from this parse whether it cut a number's digits (a
  // second parse for the check alone cost it 4 % of its instructions).  Two
  // calls, so that the conversion's own is the parse without that question,
  // which the compiler builds for it (one call with the place or none made
  // the conversion 9 % slower).
  bool value_cut = false;
  double quantity = state.listener == nullptr ? ParseQuantity(amount_text, rejected)
                                              : ParseQuantity(amount_text, rejected, &value_cut);
  if (rejected) quantity = 1.0;
  double amount = quantity;
  std::string_view unit_code = UnitCodeFor(unit_text, quantity);

  bool unit_in_text = unit_code == "ea" || unit_code == "x ";
  if (!note_text.empty()) {
    text.Append(';');
    text.Append(note_text);
  }
  if (unit_in_text) {
    text.Append(';');
    text.Append(unit_text);
  }
  text.Set(1, UpperCaseLetter(text.At(1)));
  if (state.writes) ImportFormat::WriteTwoDecimalIngredientLine(out, quantity, unit_code, text);

  if (state.listener != nullptr) {
    const Ingredient made = {fields, amount_text, unit_text, note_text,    rejected,   value_cut,
                             amount, quantity,    unit_code, unit_in_text, text.View()};
    TellIngredientLosses(state, record, whole, made);
  }
}

// "DIR,": one direction line, after a blank line for a recipe's first one.
void WriteDirection(ConversionState& state, std::string_view record, std::string_view whole,
                    TextWriter& out) {
  std::size_t pos = 1;
  // The field cut at the import file's width, written as it stands in the record.
  std::string_view text = Columns(NextField(record, pos), 1, ImportFormat::kDirectionTextMax);
  if (state.writes) {
    if (state.blank_before_direction) ImportFormat::WriteBlankLine(out);
    ImportFormat::WriteDirectionLine(out, text);
  }
  state.blank_before_direction = false;
  if (state.listener != nullptr) {
    pos = 1;
    std::string_view field = NextField(whole, pos);
    TellCut(state, LossKind::kDirectionCut, field, text.size(), ImportFormat::kDirectionTextMax);
    if (!FieldsFillRecord(whole, &field, 1)) TellUnreadText(state, whole, &field, 1, 2);
  }
}

// Acts on `record` by its record tag, the first four characters, compared
// exactly; unknown tags are ignored.
void DispatchRecord(ConversionState& state, std::string_view record, std::string_view whole,
                    TextWriter& out, RecipeStarted on_recipe, void* context) {
  std::string_view tag = Columns(record, 1, kTagLength);
  // The tags in the order of how often they come: ingredients, directions,
  // categories, recipes.
  if (tag == "ING,") {
    WritePendingCategories(state, out);
    WriteIngredient(state, record, whole, out);
  } else if (tag == "DIR,") {
    WritePendingCategories(state, out);
    WriteDirection(state, record, whole, out);
  } else if (tag == "CLA,") {
    AddCategory(state, record, whole);
    if (state.listener != nullptr) TellUnreadText(state, whole, nullptr, 0, 0);
  } else if (tag == "REC,") {
    StartRecipe(state, record, whole, out, on_recipe, context);
    if (state.listener != nullptr) TellUnreadText(state, whole, nullptr, 0, 0);
  } else if (state.listener != nullptr && tag != "REM," && LosesText(whole, 0)) {
    Tell(state, LossKind::kRecordPassedOver, whole);
  }
  // "REM," and every other tag: nothing.
}

// At the end of the export: the categories no recipe took, and the lines
// after a Ctrl-Z.
void TellUnconverted(const ConversionState& state, TextReader& in) {
  if (!state.recipe_open) {
    for (std::int16_t i = 0; i < state.pending_count; ++i) {
      Tell(state, Loss{LossKind::kCategoryWithoutRecipe,
                       state.pending_records[i],
                       false,
                       {},
                       state.pending_texts[i].View()});
    }
  }
  long lines = in.LinesAfterCtrlZ();
  if (lines > 0) {
    Tell(state, Loss{LossKind::kRestNotRead,
                     state.records_read + (in.CtrlZInLine() ? 0 : 1),
                     false,
                     {},
                     {},
                     static_cast<std::size_t>(lines)});
  }
}

}  // namespace

void ConvertExport(TextReader& in, TextWriter& out, RecipeStarted on_recipe, void* context,
                   const McbLossWatch* watch) {
  // The run's one conversion state, kept out of the stack.
  static ConversionState state;
  state = ConversionState();
  const LossListener* listener = watch == nullptr ? nullptr : &watch->listener;
  state.listener = listener;
  state.writes = watch == nullptr || watch->writes_import_file;
  // With a listener each record is read whole, as far as the reader hands
  // lines out, and converted from its first kRecordMax characters.
  std::size_t limit = listener == nullptr ? kRecordMax : TextReader::kLineMax;
  while (!in.AtEnd()) {
    std::string_view whole = in.ReadLine(limit);
    ++state.records_read;
    DispatchRecord(state, whole.substr(0, kRecordMax), whole, out, on_recipe, context);
  }
  if (listener != nullptr) TellUnconverted(state, in);
  in.Close();
  WritePendingCategories(state, out);
  if (state.writes) ImportFormat::WriteEndLine(out, kDialect);
  out.Close();
}

}  // namespace Mcb
