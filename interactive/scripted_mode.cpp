/*
 * Turns the command line's two names into an open reader and writer and hands both to
 * Mcb::ConvertExport. Convert opens the export first and the import file last, so a run refused by
 * the checks between them leaves an existing import file as it was. Those later refusals close the
 * export again before returning 1.
 */
#include "interactive/scripted_mode.hpp"

#include <string_view>

#include "interactive/mcb_conversion.hpp"
#include "interactive/sievo_options.hpp"
#include "shared/cli/command_line.hpp"
#include "shared/cli/error_reasons.hpp"
#include "shared/same_file.hpp"
#include "shared/cli/stream_console.hpp"
#include "shared/text_file.hpp"

namespace {

// Large buffers: kept out of the stack, like every record of the program.
TextReader g_export_file;
TextWriter g_import_file;

void ShowMessage(std::string_view before, const char* name, std::string_view after) {
  StreamConsole::WriteText(before);
  StreamConsole::WriteText(name);
  StreamConsole::WriteText(after, true);
}

// The import file on its name, or on standard output for "-"; 0 or errno.
int OpenImportFile(const char* import_name, bool append) {
  // `append` counts only for a named file; Convert has already turned it down for "-".
  if (!IsStandardStreamName(import_name)) {
    return append ? g_import_file.OpenAppend(import_name) : g_import_file.Create(import_name);
  }
  g_import_file.OpenDescriptor(1, LineEnd::kCrLf);
  ErrorReasons::KeepReportsOffStandardOutput();
  return 0;
}

int Convert(const char* export_name, const char* import_name, bool append) {
  int failure = IsStandardStreamName(export_name) ? g_export_file.OpenDescriptor(0)
                                                  : g_export_file.Open(export_name);
  if (failure != 0) {
    ShowMessage("File ", export_name, " not found");
    ErrorReasons::WriteSystemReason(export_name, failure);
    return 1;
  }
  // Has to come before OpenImportFile: Create empties an existing file, so one file under both
  // names would lose its records before they were read. A "-" is compared by its stream's device
  // path.
  if (SameFile(PathToCompare(export_name, "/dev/stdin"),
               PathToCompare(import_name, "/dev/stdout"))) {
    g_export_file.Close();
    ShowMessage("File ", import_name, " is the export file");
    return 1;
  }
  if (append && IsStandardStreamName(import_name)) {
    g_export_file.Close();
    ShowMessage("File ", import_name, " cannot be created");
    ErrorReasons::WriteReason(import_name, kAppendNotToStandardOutput);
    return 1;
  }
  failure = OpenImportFile(import_name, append);
  if (failure != 0) {
    g_export_file.Close();
    ShowMessage("File ", import_name, " cannot be created");
    ErrorReasons::WriteSystemReason(import_name, failure);
    return 1;
  }
  // No result is checked here: a later failure ends the run with the run-time error report.
  Mcb::ConvertExport(g_export_file, g_import_file, nullptr, nullptr);
  return 0;
}

void ShowUsageOnError() {
  StreamConsole::WriteText(kSievoUsage);
}

}  // namespace

int RunSievoScripted(int argc, char** argv) {
  SievoOptions options;
  // Returned as it stands when ReadSievoOptions gives false, so 1 holds unless that call changes
  // it.
  int exit_code = 1;
  if (!ReadSievoOptions(argc, argv, options, exit_code)) return exit_code;
  if (options.name_count != 2) {
    ShowUsageOnError();
    return 1;
  }
  return Convert(options.export_name, options.import_name, options.append);
}
