// Fuzz target: any bytes as a CC export, through the batch converter's
// reader, recipe writer and conversion loop, into memory.
//
// The import file must be a row of complete recipe blocks,
//   header line, blank line, title line, categories line, servings line,
//   blank line, ingredient lines, blank line, direction lines, "-----"
// every line ending CR LF with no CR or LF elsewhere, each line within its
// kind's layout and length: the title at most 60 characters, the three
// category slots at most 11 each, servings 1 to 9999, every ingredient line
// a quantity field of exactly 7 characters, a blank, a unit code of the 28,
// a blank and at most 28 characters of tidied text, at most 100 ingredient
// and direction lines together, every direction line two blanks and at most
// 75 characters.
//
// The messages (LF line ends) must tell the same story: each block's title as
// it stands in the block, invalid-unit warnings whose second line is one of
// the block's ingredient lines, " Recipe too long" only for a block that uses
// all 100 places, "Unexpected end of file" only after the last block, and at
// the end "End of File!" (exit code 0) or, after one more title, the
// category-line error (exit code 1).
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
#include "shared/format/import_format.hpp"
#include "skimo/cc_conversion.hpp"
#include "tests/support/memory_file.hpp"

namespace {

using ImportLines::StartsWith;
using Lines = std::vector<std::string_view>;

// The reader and writers hold large buffers: kept out of the stack.
TextReader g_input;
TextWriter g_import_file;
TextWriter g_messages;

bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

// First character not a small letter, no capital after it.
bool TidyCase(std::string_view text) {
  if (text.empty()) return true;
  if (IsLower(text[0])) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (IsUpper(text[i])) return false;
  }
  return true;
}

// The ingredient text is tidied as a whole, or a prefix that the writer puts
// before a tidied text stands in front of it (cut to 28 characters).
bool IngredientTextTidy(std::string_view text) {
  if (TidyCase(text)) return true;
  for (std::string_view prefix : {"Med ", "Lg ", "Sm ", "Jars ", "Sl ", "cl "}) {
    if (StartsWith(text, prefix) && TidyCase(text.substr(prefix.size()))) return true;
  }
  return false;
}

struct Block {
  std::string_view title;
  Lines ingredients;
  std::size_t places = 0;  // ingredient and direction lines
};

// Reads one recipe block from `lines` at `at`; aborts when it is not whole.
Block ReadBlock(const Lines& lines, std::size_t& at) {
  auto next = [&](const char* what) {
    Require(at < lines.size(), what);
    return lines[at++];
  };
  Block block;
  std::string_view header = next("recipe block cut short before its header line");
  Require(header == ImportFormat::kSkimoDialect.header_line,
          "block does not start with the header line", header);
  Require(next("block cut short after the header line").empty(), "no blank after the header");
  block.title = ImportLines::CheckTitleLine(next("block cut short before the title line"), 0);

  std::string_view categories = next("block cut short before the categories line");
  Require(StartsWith(categories, ImportFormat::kCategoriesLabel), "categories line without label",
          categories);
  std::string_view slots = categories.substr(ImportFormat::kCategoriesLabel.size());
  Require(slots.size() >= 2 && slots.size() <= 3 * ImportFormat::kCategoryMax + 2,
          "categories line of the wrong length", categories);

  ImportLines::CheckServingsLine(next("block cut short before the servings line"), 1, 9999);
  Require(next("block cut short after the servings line").empty(), "no blank after servings");

  for (;;) {
    std::string_view line = next("block cut short in its ingredient lines");
    if (line.empty()) break;
    ImportLines::IngredientLine parts = ImportLines::CheckIngredientLine(line, 7);
    double value;
    QuantityFields::CheckFractionField(parts.quantity_field, value);
    Require(IngredientTextTidy(parts.text), "ingredient text not in tidy letter case", line);
    block.ingredients.push_back(line);
  }
  std::size_t directions = 0;
  for (;;) {
    std::string_view line = next("block cut short in its direction lines");
    if (line == ImportFormat::kSkimoDialect.end_line) break;
    ImportLines::CheckDirectionLine(line);
    ++directions;
  }
  block.places = block.ingredients.size() + directions;
  Require(block.places <= 100, "more than 100 ingredient and direction lines", block.title);
  return block;
}

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// " Invalid unit (U) changed to "ea"." with a unit of at most 2 characters.
// No title can read so: a title ends with a blank unless cut to 60.
constexpr std::string_view kWarningStart = " Invalid unit (";
constexpr std::string_view kWarningEnd = ") changed to \"ea\".";
bool IsUnitWarning(std::string_view line) {
  return line.size() <= kWarningStart.size() + 2 + kWarningEnd.size() &&
         StartsWith(line, kWarningStart) && ImportLines::EndsWith(line, kWarningEnd);
}

// " Recipe too long, N lines dropped!"
bool IsTooLongNotice(std::string_view line) {
  constexpr std::string_view kStart = " Recipe too long, ";
  constexpr std::string_view kEnd = " lines dropped!";
  return StartsWith(line, kStart) && ImportLines::EndsWith(line, kEnd) &&
         line.size() > kStart.size() + kEnd.size() &&
         IsDigits(line.substr(kStart.size(), line.size() - kStart.size() - kEnd.size()));
}

// The messages of one block from `at`: its title, then its warnings.
// What the messages told of, for the check's run.
struct Told {
  bool unit_warning = false;
  bool too_long = false;
};

void CheckBlockMessages(const Lines& messages, std::size_t& at, const Block& block, Told& told) {
  Require(at < messages.size() && messages[at] == block.title, "title message missing or changed",
          block.title);
  ++at;
  std::size_t ingredient = 0;
  while (at < messages.size() && IsUnitWarning(messages[at])) {
    std::string_view warning = messages[at];
    std::string_view unit = warning.substr(
        kWarningStart.size(), warning.size() - kWarningStart.size() - kWarningEnd.size());
    Require(unit.size() <= 2 && !ImportLines::IsUnitCode(unit), "warning about a unit code",
            warning);
    Require(at + 1 < messages.size(), "warning without its ingredient line", warning);
    std::string_view shown = messages[at + 1];
    while (ingredient < block.ingredients.size() && block.ingredients[ingredient] != shown) {
      ++ingredient;
    }
    Require(ingredient < block.ingredients.size(), "warning shows no ingredient line", shown);
    Require(ImportLines::CheckIngredientLine(shown, 7).unit_code == "ea",
            "warned ingredient not written with ea", shown);
    ++ingredient;
    at += 2;
    told.unit_warning = true;
  }
  if (at < messages.size() && IsTooLongNotice(messages[at])) {
    told.too_long = true;
    Require(block.places == 100, "lines dropped from a block that has room", messages[at]);
    ++at;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static MemoryFile input, import_bytes, message_bytes;
  input.Hold(bytes);
  import_bytes.Hold("");
  message_bytes.Hold("");
  Require(g_input.OpenDescriptor(input.Descriptor()) == 0, "the export read");
  g_import_file.OpenDescriptor(import_bytes.Descriptor(), LineEnd::kCrLf);
  g_messages.OpenDescriptor(message_bytes.Descriptor(), LineEnd::kLf);
  int exit_code = ConvertCcExport(g_input, g_import_file, g_messages);
  std::string import_file = import_bytes.Bytes();
  std::string messages = message_bytes.Bytes();
  Require(exit_code == 0 || exit_code == 1, "exit code neither 0 nor 1");

  Lines lines = ImportLines::SplitCrLf(import_file);
  Lines message_lines = ImportLines::SplitLf(messages);
  std::size_t at = 0;
  Told told;
  std::size_t message = 0;
  while (at < lines.size()) {
    Block block = ReadBlock(lines, at);
    CheckBlockMessages(message_lines, message, block, told);
  }

  if (message < message_lines.size() &&
      message_lines[message] == "Unexpected end of file, last recipe may be incomplete!") {
    Require(!lines.empty(), "unexpected end without a recipe");
    ++message;
  }
  if (exit_code == 0) {
    Require(message + 1 == message_lines.size() && message_lines[message] == "End of File!",
            "messages do not end with End of File!", messages);
  } else {
    // The title of the damaged recipe, then the error.
    Require(message + 2 == message_lines.size() &&
                message_lines[message + 1] == "Error at category line, processing terminated!",
            "messages do not end with the category-line error", messages);
  }

  // The check (--check) is the same conversion with a listener: the same
  // bytes, every place told on a line of the export, and the losses the
  // messages tell of among them.
  input.Hold(bytes);
  import_bytes.Hold("");
  message_bytes.Hold("");
  Require(g_input.OpenDescriptor(input.Descriptor()) == 0, "the export read again");
  g_import_file.OpenDescriptor(import_bytes.Descriptor(), LineEnd::kCrLf);
  g_messages.OpenDescriptor(message_bytes.Descriptor(), LineEnd::kLf);
  LossCheck::Heard heard;
  heard.lines_in_export = LossCheck::LinesOf(bytes);
  CcLossWatch watch = {{LossCheck::Check, &heard}, 0, true};
  Require(ConvertCcExport(g_input, g_import_file, g_messages, nullptr, &watch) == exit_code,
          "the check ends otherwise than the conversion");
  Require(import_bytes.Bytes() == import_file, "the check converts otherwise");
  Require(message_bytes.Bytes() == messages, "the check tells otherwise");
  Require(watch.lines_read <= heard.lines_in_export, "more lines read than the export holds");
  Require(!told.unit_warning || heard.HeardOf(LossKind::kUnitUnknown), "an invalid unit not heard");
  Require(!told.too_long || heard.HeardOf(LossKind::kLineDropped), "a dropped line not heard");
  Require(exit_code == 0 || heard.HeardOf(LossKind::kCategoryLineMissing),
          "a damaged category line not heard");
  Require(heard.listed > 0 || !LossCheck::TextAfterCtrlZ(bytes), "text after a Ctrl-Z not heard");
  Require(heard.listed > 0 || !LossCheck::FirstStarLineIsNoStart(bytes),
          "a line that reads as a recipe start not heard");
  return 0;
}
