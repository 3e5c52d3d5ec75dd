#include "skimo/skimo_check.hpp"

#include <cstdio>

#include "shared/cli/error_reasons.hpp"
#include "shared/cli/loss_report.hpp"
#include "shared/files/text_file.hpp"
#include "skimo/cc_conversion.hpp"

namespace {

// The export, and the import file and the messages of the conversion on
// /dev/null (the check writes no recipe; the titles go nowhere): large
// buffers, kept out of the stack.
TextReader g_input;
TextWriter g_nowhere;
TextWriter g_nowhere_too;

}  // namespace

int RunSkimoCheck(const SkimoOptions& options) {
  if (options.name_count != 1) {
    char text[64];
    std::snprintf(text, sizeof text, "--check takes one CC file, not %d names", options.name_count);
    ErrorReasons::WriteLine(text);
    ErrorReasons::WriteHelpHint();
    return LossReport::kExportUnreadable;
  }
  if (!LossReport::Open(options.input_name, g_input, g_nowhere, g_nowhere_too)) {
    return LossReport::kExportUnreadable;
  }
  LossReport::Start(options.input_name, options.quiet);
  CcLossWatch watch = {LossReport::kListener, 0, false};
  int recipes = 0;
  ConvertCcExport(g_input, g_nowhere, g_nowhere_too, &recipes, &watch);
  return LossReport::Finish(recipes);
}
