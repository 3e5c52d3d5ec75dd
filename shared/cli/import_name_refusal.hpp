// The names an import file may not have, in every program and mode that
// asks for one: the export file it is made from (writing it would empty
// the export before it is read, or read back the import file's own lines)
// and the file standard output goes to, by any name (the import file would
// be mixed with the messages, or its bytes would reach the terminal raw).
// Each caller tells the refusal in its own words.
#ifndef LADLE_SHARED_CLI_IMPORT_NAME_REFUSAL_HPP
#define LADLE_SHARED_CLI_IMPORT_NAME_REFUSAL_HPP

enum class ImportNameRefusal {
  kNone,
  kIsTheExport,       // the export file, by any name
  kIsStandardOutput,  // the file, pipe, FIFO or terminal standard output goes to
};

// Why the import file may not be `import_path`, made from `export_path`
// (both as the file calls take them: "-" already turned into the stream's
// path by the caller).  With `to_standard_output` the import file is
// standard output by choice ("-"), and only the export is refused.
ImportNameRefusal RefusalOfImportName(const char* export_path, const char* import_path,
                                      bool to_standard_output = false);

#endif  // LADLE_SHARED_CLI_IMPORT_NAME_REFUSAL_HPP
