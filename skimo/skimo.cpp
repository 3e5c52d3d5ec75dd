#include "skimo/skimo.hpp"

#include <cstdio>
#include <string_view>

#include "shared/cli/command_line.hpp"
#include "shared/cli/error_reasons.hpp"
#include "shared/cli/export_file.hpp"
#include "shared/cli/import_name_refusal.hpp"
#include "shared/cli/no_recipe_notice.hpp"
#include "shared/cli/standard_streams.hpp"
#include "shared/cli/stream_console.hpp"
#include "shared/console/terminal_text.hpp"
#include "shared/files/run_error.hpp"
#include "shared/files/text_file.hpp"
#include "skimo/cc_conversion.hpp"
#include "skimo/skimo_check.hpp"
#include "skimo/skimo_options.hpp"

namespace {

constexpr std::uint32_t kPlaceStandardOutput = ErrorPlace::kBatchMain + 1;
// The messages' stream, as the run-time error report names it.
constexpr const char* kStandardOutput = "standard output";

constexpr std::string_view kBanner[] = {
    "",
    "CC to LW File Conversion Utility - v1.0",
    "     (c) 1994 Quillfen Systems",
    "",
};

constexpr std::string_view kUsage[] = {
    "Usage:   SKIMO ccfilename lwfilename",
    "         (Output can be redirected to a file with \">filename\"",
    "",
    "Purpose: Convert one or more recipes in CC Export format into",
    "         the format imported by Ladlewright.",
    "",
    "This program was designed and tested with CC v1.5s and LW v6.20.",
    "May not work with earlier or later versions of CC or LW!  Contact",
    "Quillfen Systems if you need assistance or updates to this program.",
    "",
};

// The files and the message stream live for the whole run (and hold large buffers).
TextReader g_input;
TextWriter g_import_file;
TextWriter g_messages;

void FlushMessagesQuietly() {
  g_messages.FlushQuietly();
}

void WriteConsoleLine(std::string_view text) {
  StreamConsole::WriteText(text, true);
}

void WriteNameError(std::string_view which, std::string_view name) {
  StreamConsole::WriteText(which);
  StreamConsole::WriteText(" file name (");
  StreamConsole::WriteName(name);
  WriteConsoleLine(") invalid!");
}

bool OpenInputFile(const char* name) {
  int failure = OpenExportFile(g_input, name);
  if (failure == 0) return true;
  WriteNameError("CC", name);
  ErrorReasons::WriteSystemReason(name, failure);
  return false;
}

// An export that standard output is added to (">> in.cc") would grow with
// the run's own messages while it is read.
bool RefuseInputOnStandardOutput(const char* name) {
  if (!StandardStreams::IsStandardOutputFile(PathToCompare(name, "/dev/stdin"))) return false;
  g_input.Close();
  WriteNameError("CC", name);
  ErrorReasons::WriteReason(name, "is standard output");
  return true;
}

// Creating the import file over the input would empty the input before it is
// read, so that name is refused like one that cannot be created; so is "-":
// standard output carries the titles.
bool CreateImportFile(const char* input_name, const char* name) {
  if (IsStandardStreamName(name)) {
    WriteNameError("LW", name);
    ErrorReasons::WriteReason(name, kImportFileNotStandardOutput);
    return false;
  }
  const ImportNameRefusal refusal =
      RefusalOfImportName(PathToCompare(input_name, "/dev/stdin"), name);
  if (refusal != ImportNameRefusal::kNone) {
    WriteNameError("LW", name);
    ErrorReasons::WriteReason(name, refusal == ImportNameRefusal::kIsTheExport
                                        ? "is the input file"
                                        : "is standard output");
    return false;
  }
  int failure = g_import_file.Create(name, LineEnd::kCrLf);
  if (failure == 0) return true;
  WriteNameError("LW", name);
  ErrorReasons::WriteSystemReason(name, failure);
  return false;
}

// More than two names is the shell's doing (a "*.cc" that matched three
// files, say): the second would be replaced and the rest left out.
void RefuseNames(int count) {
  char text[64];
  std::snprintf(text, sizeof text, "one CC file and one import file, not %d names", count);
  ErrorReasons::WriteLine(text);
  WriteSkimoUsage();
}

}  // namespace

int RunSkimo(int argc, const char* const* argv) {
  bool standard_output_open = !StandardStreams::WasClosed(1);
  SkimoOptions options;
  int exit_code = 1;
  if (!ReadSkimoOptions(argc, argv, options, exit_code)) return exit_code;
  if (options.check) return RunSkimoCheck(options);
  if (options.name_count > 2) {
    RefuseNames(options.name_count);
    return 1;
  }

  // The banner goes where the cursor is: what the terminal showed stays.
  if (!options.quiet) {
    for (std::string_view line : kBanner) WriteConsoleLine(line);
  }

  const char* input_name = options.input_name;
  const char* import_name = options.import_name;
  if (*input_name == '\0' || *import_name == '\0' || std::string_view(input_name) == "?") {
    for (std::string_view line : kUsage) WriteConsoleLine(line);
    return 1;
  }

  if (!OpenInputFile(input_name)) return 1;
  if (RefuseInputOnStandardOutput(input_name)) return 1;
  // The messages need standard output: a closed one is told before the
  // import file is touched.
  if (!standard_output_open) {
    ReportRunError(kErrInvalidHandle, kPlaceStandardOutput, kStandardOutput);
  }
  if (!CreateImportFile(input_name, import_name)) return 1;

  if (!options.quiet) {
    StreamConsole::WriteText("Converting ");
    StreamConsole::WriteName(input_name);
    StreamConsole::WriteText(" -----> ");
    StreamConsole::WriteName(import_name, true);
    WriteConsoleLine("");
  }

  // From here on every message goes to standard output.
  g_messages.OpenDescriptor(1, LineEnd::kLf);
  g_messages.SetName(kStandardOutput);
  if (Console::IsTerminal(1)) g_messages.SendThrough(Console::WriteTerminalText);
  SetStandardOutputFlush(FlushMessagesQuietly);

  int recipes = 0;
  exit_code = ConvertCcExport(g_input, g_import_file, g_messages, &recipes, nullptr, options.quiet);
  if (exit_code != 0) ErrorReasons::EchoFailure(kCategoryLineError);
  if (exit_code == 0 && recipes == 0)
    WarnNoRecipeFound(input_name, ExportLook::CcExport, g_input.FirstBytes());
  return exit_code;
}
