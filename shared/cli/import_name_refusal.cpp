#include "shared/cli/import_name_refusal.hpp"

#include <sys/stat.h>

#include "shared/cli/standard_streams.hpp"
#include "shared/files/same_file.hpp"

ImportNameRefusal RefusalOfImportName(const char* export_path, const char* import_path,
                                      bool to_standard_output) {
  // The import name is looked up once: a name that leads to no file yet,
  // the usual case, is neither of the two.
  struct stat import;
  if (::stat(import_path, &import) != 0) return ImportNameRefusal::kNone;
  struct stat exported;
  if (::stat(export_path, &exported) == 0 && IsOneFile(exported, import)) {
    return ImportNameRefusal::kIsTheExport;
  }
  if (!to_standard_output && StandardStreams::IsStandardOutput(import)) {
    return ImportNameRefusal::kIsStandardOutput;
  }
  return ImportNameRefusal::kNone;
}
