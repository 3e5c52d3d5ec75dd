#include "shared/cli/no_recipe_notice.hpp"

#include "shared/cli/error_reasons.hpp"
#include "shared/files/line_stop.hpp"
#include "shared/format/cc_recipe_start.hpp"

namespace {

bool BeginsWith(std::string_view line, std::string_view start) {
  return line.size() >= start.size() && line.compare(0, start.size(), start) == 0;
}

bool HasMicroCookbookTag(std::string_view line) {
  return BeginsWith(line, "REC,") || BeginsWith(line, "ING,") || BeginsWith(line, "DIR,");
}

}  // namespace

ExportLook LookOfExport(std::string_view first_bytes) {
  int cc_lines = 0;
  int mcb_lines = 0;
  // Line by line, as a reader takes them, up to a Ctrl-Z.
  const char* p = first_bytes.data();
  const char* end = p + first_bytes.size();
  while (p < end) {
    const char* stop = FindLineStop(p, end);
    std::string_view line(p, static_cast<std::size_t>(stop - p));
    std::size_t close;
    if (CcRecipeStart::IsStart(line, close)) ++cc_lines;
    if (HasMicroCookbookTag(line)) ++mcb_lines;
    if (stop == end || *stop == kCtrlZ) break;
    p = stop + 1;
  }
  if (cc_lines > mcb_lines) return ExportLook::CcExport;
  if (mcb_lines > cc_lines) return ExportLook::MicroCookbook;
  return ExportLook::Neither;
}

std::string_view NoRecipeReason(ExportLook own, std::string_view first_bytes) {
  ExportLook look = LookOfExport(first_bytes);
  if (own == ExportLook::CcExport && look == ExportLook::MicroCookbook) {
    return "no recipe found; it looks like a Micro Cookbook export: try sievo";
  }
  if (own == ExportLook::MicroCookbook && look == ExportLook::CcExport) {
    return "no recipe found; it looks like a CC export: try skimo";
  }
  if (own == ExportLook::CcExport) {
    return "no recipe found (a CC export marks each recipe with a line such as "
           "'*****  Title  *****')";
  }
  return "no recipe found (a Micro Cookbook export starts each recipe with a line that begins "
         "\"REC,\")";
}

void WarnNoRecipeFound(const char* name, ExportLook own, std::string_view first_bytes) {
  ErrorReasons::WriteReason(name, NoRecipeReason(own, first_bytes));
}
