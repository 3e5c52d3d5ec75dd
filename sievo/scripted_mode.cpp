#include "sievo/scripted_mode.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "shared/cli/command_line.hpp"
#include "shared/cli/error_reasons.hpp"
#include "shared/cli/export_file.hpp"
#include "shared/cli/import_name_refusal.hpp"
#include "shared/cli/no_recipe_notice.hpp"
#include "shared/cli/standard_streams.hpp"
#include "shared/files/run_error.hpp"
#include "shared/files/text_file.hpp"
#include "sievo/mcb_records.hpp"
#include "sievo/sievo_check.hpp"
#include "sievo/sievo_options.hpp"

namespace {

// Large buffers: kept out of the stack, like every record of the program.
TextReader g_export_file;
TextWriter g_import_file;

// The import file on its name, or on standard output for "-"; 0 or errno.
// Without --overwrite the name must still be free when the finished file is
// put in place (EEXIST now, or NameWasTaken after the conversion).
int OpenImportFile(const char* import_name, const SievoOptions& options) {
  if (!IsStandardStreamName(import_name)) {
    if (options.append) return g_import_file.OpenAppend(import_name);
    return options.overwrite ? g_import_file.Create(import_name)
                             : g_import_file.CreateNew(import_name);
  }
  if (StandardStreams::WasClosed(1)) return EBADF;
  g_import_file.OpenDescriptor(1, LineEnd::kCrLf);
  g_import_file.SetName(import_name);
  KeepRunErrorReportOffStandardOutput();
  return 0;
}

// True when `name` is a regular file: what the screens ask about before
// they replace it or add to it.
bool IsExistingFile(const char* name) {
  struct stat st;
  return ::stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

// The reason the import file cannot be `import_name`, or an empty text.
std::string_view RefusalOf(const char* export_name, const char* import_name,
                           const SievoOptions& options) {
  const bool to_standard_output = IsStandardStreamName(import_name);
  switch (RefusalOfImportName(PathToCompare(export_name, "/dev/stdin"),
                              PathToCompare(import_name, "/dev/stdout"), to_standard_output)) {
    case ImportNameRefusal::kIsTheExport:
      return "is the export file";
    case ImportNameRefusal::kIsStandardOutput:
      return "is standard output";
    case ImportNameRefusal::kNone:
      break;
  }
  if (to_standard_output) return std::string_view();
  if (!options.append && !options.overwrite && IsExistingFile(import_name)) {
    return kExistsWithoutAnswer;
  }
  return std::string_view();
}

// "sievo: NAME exists; add --append ...": the name in the sentence.
void RefuseExistingFile(const char* import_name) {
  ErrorReasons::WriteNamed(std::string_view(), import_name, kExistsWithoutAnswer);
}

void CountRecipe(std::string_view, void* context) {
  ++*static_cast<int*>(context);
}

int Convert(const char* export_name, const char* import_name, const SievoOptions& options) {
  if (options.append && IsStandardStreamName(import_name)) {
    ErrorReasons::WriteLine(kAppendNotToStandardOutput);
    return 1;
  }
  int failure = OpenExportFile(g_export_file, export_name);
  if (failure != 0) {
    ErrorReasons::WriteSystemReason(export_name, failure);
    return 1;
  }
  std::string_view refusal = RefusalOf(export_name, import_name, options);
  if (!refusal.empty()) {
    g_export_file.Close();
    if (refusal == kExistsWithoutAnswer) {
      RefuseExistingFile(import_name);
    } else {
      ErrorReasons::WriteReason(import_name, refusal);
    }
    return 1;
  }
  failure = OpenImportFile(import_name, options);
  if (failure != 0) {
    g_export_file.Close();
    if (failure == EEXIST && !options.overwrite && !options.append) {
      RefuseExistingFile(import_name);  // made by another run since the look above
    } else {
      ErrorReasons::WriteSystemReason(import_name, failure);
    }
    return 1;
  }
  int recipes = 0;
  Mcb::ConvertExport(g_export_file, g_import_file, CountRecipe, &recipes);
  if (g_import_file.NameWasTaken()) {
    RefuseExistingFile(import_name);  // another run put its file there first
    return 1;
  }
  if (recipes == 0)
    WarnNoRecipeFound(export_name, ExportLook::MicroCookbook, g_export_file.FirstBytes());
  return 0;
}

}  // namespace

int RunSievoScripted(int argc, char** argv) {
  SievoOptions options;
  int exit_code = 1;
  if (!ReadSievoOptions(argc, argv, options, exit_code)) return exit_code;
  if (options.check) return RunSievoCheck(options);
  if (options.append && options.overwrite) {
    ErrorReasons::WriteLine("--append and --overwrite exclude each other");
    ErrorReasons::WriteHelpHint();
    return 1;
  }
  if (options.name_count != 2) {
    WriteSievoUsage();
    return 1;
  }
  return Convert(options.export_name, options.import_name, options);
}
