#include "sievo/sievo_check.hpp"

#include <cstdio>
#include <string_view>

#include "shared/cli/error_reasons.hpp"
#include "shared/cli/loss_report.hpp"
#include "shared/files/text_file.hpp"
#include "sievo/mcb_records.hpp"

namespace {

// The export, and the import file of the conversion on /dev/null, which the
// check leaves unwritten: large buffers, kept out of the stack.
TextReader g_export_file;
TextWriter g_nowhere;
TextWriter g_nowhere_too;

void CountRecipe(std::string_view, void* context) {
  ++*static_cast<long*>(context);
}

void Refuse(std::string_view text) {
  ErrorReasons::WriteLine(text);
  ErrorReasons::WriteHelpHint();
}

}  // namespace

int RunSievoCheck(const SievoOptions& options) {
  if (options.append || options.overwrite) {
    Refuse("--check writes no import file: no --append or --overwrite");
    return LossReport::kExportUnreadable;
  }
  if (options.name_count != 1) {
    char text[64];
    std::snprintf(text, sizeof text, "--check takes one export file, not %d names",
                  options.name_count);
    Refuse(text);
    return LossReport::kExportUnreadable;
  }
  if (!LossReport::Open(options.export_name, g_export_file, g_nowhere, g_nowhere_too)) {
    return LossReport::kExportUnreadable;
  }
  g_nowhere_too.Close();  // the conversion writes only the import file
  LossReport::Start(options.export_name, options.quiet);
  long recipes = 0;
  const Mcb::McbLossWatch watch = {LossReport::kListener, false};
  Mcb::ConvertExport(g_export_file, g_nowhere, CountRecipe, &recipes, &watch);
  return LossReport::Finish(recipes);
}
