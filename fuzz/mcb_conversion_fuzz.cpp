// Fuzz target: any bytes as a Micro Cookbook export, through the
// interactive converter's whole conversion into memory.
//
// The records are read again on their own (lines of at most 100
// characters), and the import file is walked beside them: each record must
// have given exactly the lines its tag calls for, each in its kind's layout.
//   REC,  [pending categories, servings, blank] [end line, when a recipe is
//         open] header line, blank line, title line
//   CLA,  nothing (one more pending category, five at most)
//   ING,  [pending categories, servings, blank] ingredient line, when a
//         recipe is open
//   DIR,  [pending categories, servings, blank] [blank before a recipe's
//         first direction] direction line
//   other nothing
// and at the end [pending categories, servings, blank] and the end line of
// 77 "-".  Pending categories are written only while a recipe is open.
// Every line ends CR LF with no CR or LF elsewhere; an ingredient line is a
// two-decimal quantity field (7 characters, wider only for a number that
// needs more), a blank, a unit code of the 28, a blank and at most 28
// characters; a categories line holds one word of at most 11 characters and
// a blank for each pending category, in folded letter case; no quoted text
// keeps a double quote.  The title of every recipe reaches the progress
// callback as it stands in its title line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "fuzz/import_lines.hpp"
#include "fuzz/loss_check.hpp"
#include "fuzz/quantity_fields.hpp"
#include "shared/files/text_file.hpp"
#include "shared/format/bounded_text.hpp"
#include "shared/format/import_format.hpp"
#include "sievo/mcb_records.hpp"
#include "tests/support/memory_file.hpp"

namespace {

using ImportLines::StartsWith;

// The reader and writer hold large buffers: kept out of the stack.
TextReader g_export_file;
TextReader g_records;
TextWriter g_import_file;

std::vector<std::string> g_titles;

void OnRecipe(std::string_view title, void*) {
  g_titles.emplace_back(title);
}

bool HasQuote(std::string_view text) {
  return text.find('"') != std::string_view::npos;
}

// The unit codes the interactive converter writes.
bool IsInteractiveUnitCode(std::string_view code) {
  for (std::string_view c :
       {"c ", "lb", "oz", "ts", "tb", "pt", "ds", "dr", "pk", "cn", "x ", "qt", "ea"}) {
    if (code == c) return true;
  }
  return false;
}

// A category as the categories line holds it: at most 11 characters, no
// double quote, the first not a small letter (it may be a blank, which is
// kept), the later ones neither capitals nor blanks (those became "-").
bool FoldedCategory(std::string_view entry) {
  if (entry.size() > ImportFormat::kCategoryMax || HasQuote(entry)) return false;
  if (!entry.empty() && entry[0] >= 'a' && entry[0] <= 'z') return false;
  for (std::size_t k = 1; k < entry.size(); ++k) {
    if ((entry[k] >= 'A' && entry[k] <= 'Z') || entry[k] == ' ') return false;
  }
  return true;
}

// True when `rest` is exactly `count` folded categories, each followed by a
// blank.  A category may begin with a blank, so every split is tried.
bool EntriesFollow(std::string_view rest, int count) {
  if (count == 0) return rest.empty();
  for (std::size_t length = 0; length <= ImportFormat::kCategoryMax && length < rest.size();
       ++length) {
    if (rest[length] == ' ' && FoldedCategory(rest.substr(0, length)) &&
        EntriesFollow(rest.substr(length + 1), count - 1)) {
      return true;
    }
  }
  return false;
}

class ImportWalk {
 public:
  explicit ImportWalk(std::string_view file) : lines_(ImportLines::SplitCrLf(file)) {}

  std::string_view Next(const char* what) {
    Require(at_ < lines_.size(), what);
    return lines_[at_++];
  }
  bool AtEnd() const { return at_ == lines_.size(); }

  void Blank(const char* what) { Require(Next(what).empty(), what); }

  void Exact(std::string_view expected, const char* what) {
    std::string_view line = Next(what);
    Require(line == expected, what, line);
  }

  // The categories line with `count` entries, the servings line, a blank.
  void Categories(int count) {
    std::string_view line = Next("pending categories not written");
    Require(StartsWith(line, ImportFormat::kCategoriesLabel), "categories line without label",
            line);
    Require(EntriesFollow(line.substr(ImportFormat::kCategoriesLabel.size()), count),
            "categories line does not hold its pending categories", line);
    ImportLines::CheckServingsLine(Next("servings line missing"), -32768, 32767);
    Blank("no blank after the servings line");
  }

  void Ingredient() {
    std::string_view line = Next("ingredient line missing");
    std::string_view number = QuantityFields::CheckTwoDecimalField(line);
    std::size_t width = number.size() < 7 ? 7 : number.size();
    Require(width <= 320, "two-decimal field wider than any double", line);
    ImportLines::IngredientLine parts = ImportLines::CheckIngredientLine(line, width);
    Require(IsInteractiveUnitCode(parts.unit_code),
            "unit code the interactive converter never "
            "writes",
            line);
    Require(!HasQuote(parts.text), "ingredient text keeps a double quote", line);
    Require(parts.text.empty() || !(parts.text[0] >= 'a' && parts.text[0] <= 'z'),
            "ingredient text not starting upper case", line);
  }

  std::string_view Title() {
    std::string_view title = ImportLines::CheckTitleLine(Next("title line missing"), 1);
    Require(!HasQuote(title), "title keeps a double quote", title);
    return title;
  }

  void Direction() {
    std::string_view line = Next("direction line missing");
    ImportLines::CheckDirectionLine(line);
    Require(!HasQuote(line), "direction keeps a double quote", line);
  }

 private:
  std::vector<std::string_view> lines_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static MemoryFile export_bytes, import_bytes;
  g_titles.clear();
  export_bytes.Hold(bytes);
  import_bytes.Hold("");
  Require(g_export_file.OpenDescriptor(export_bytes.Descriptor()) == 0, "the export read");
  g_import_file.OpenDescriptor(import_bytes.Descriptor(), LineEnd::kCrLf);
  Mcb::ConvertExport(g_export_file, g_import_file, OnRecipe, nullptr);
  std::string import_file = import_bytes.Bytes();

  ImportWalk walk(import_file);
  bool recipe_open = false;
  bool first_direction = false;
  int pending = 0;
  std::size_t recipes = 0;
  auto write_pending = [&] {
    if (recipe_open && pending > 0) walk.Categories(pending);
    if (recipe_open) pending = 0;
  };

  export_bytes.Hold(bytes);  // read again from its start
  Require(g_records.OpenDescriptor(export_bytes.Descriptor()) == 0, "the export read again");
  while (!g_records.AtEnd()) {
    std::string_view record = g_records.ReadLine(Mcb::kRecordMax);
    std::string_view tag = Columns(record, 1, 4);
    if (tag == "REC,") {
      write_pending();
      if (recipe_open)
        walk.Exact(ImportFormat::kSievoDialect.end_line, "end line before a recipe missing");
      walk.Exact(ImportFormat::kSievoDialect.header_line, "recipe header line missing");
      walk.Blank("no blank after the header line");
      std::string_view title = walk.Title();
      Require(recipes < g_titles.size() && g_titles[recipes] == title,
              "progress title differs from the title line", title);
      ++recipes;
      recipe_open = true;
      first_direction = true;
    } else if (tag == "CLA,") {
      if (pending < 5) ++pending;
    } else if (tag == "ING,") {
      write_pending();
      if (recipe_open) walk.Ingredient();
    } else if (tag == "DIR,") {
      write_pending();
      if (first_direction) walk.Blank("no blank before the first direction line");
      first_direction = false;
      walk.Direction();
    }
  }
  g_records.Close();
  write_pending();
  walk.Exact(ImportFormat::kSievoDialect.end_line, "closing end line missing");
  Require(walk.AtEnd(), "lines after the closing end line");
  Require(recipes == g_titles.size(), "progress called more often than recipes began");

  // The check (--check) is the same conversion with a listener: the same
  // bytes, every place told on a line of the export, and none of the whole
  // losses passing in silence.
  export_bytes.Hold(bytes);
  import_bytes.Hold("");
  Require(g_export_file.OpenDescriptor(export_bytes.Descriptor()) == 0, "the export read again");
  g_import_file.OpenDescriptor(import_bytes.Descriptor(), LineEnd::kCrLf);
  LossCheck::Heard heard;
  heard.lines_in_export = LossCheck::LinesOf(bytes);
  const Mcb::McbLossWatch watch = {{LossCheck::Check, &heard}, true};
  g_titles.clear();
  Mcb::ConvertExport(g_export_file, g_import_file, OnRecipe, nullptr, &watch);
  Require(import_bytes.Bytes() == import_file, "the check converts otherwise");
  Require(recipes == g_titles.size(), "the check tells other recipes");
  Require(heard.listed > 0 || !LossCheck::TextAfterCtrlZ(bytes), "text after a Ctrl-Z not heard");
  Require(heard.listed > 0 || !LossCheck::HoldsUnquotedRecord(bytes),
          "a record without quotes not heard");
  return 0;
}
