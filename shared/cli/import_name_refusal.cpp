#include "shared/cli/import_name_refusal.hpp"

#include "shared/cli/standard_streams.hpp"
#include "shared/files/same_file.hpp"

ImportNameRefusal RefusalOfImportName(const char* export_path, const char* import_path,
                                      bool to_standard_output) {
  if (SameFile(export_path, import_path)) return ImportNameRefusal::kIsTheExport;
  if (!to_standard_output && StandardStreams::IsStandardOutput(import_path)) {
    return ImportNameRefusal::kIsStandardOutput;
  }
  return ImportNameRefusal::kNone;
}
