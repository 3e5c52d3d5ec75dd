// The conversion loop of the batch converter: every recipe of a CC export,
// read by the CC reader and written by the recipe writer.  The run
// (skimo.hpp) and the check (skimo_check.hpp) both call it.
#ifndef LADLE_SKIMO_CC_CONVERSION_HPP
#define LADLE_SKIMO_CC_CONVERSION_HPP

#include <string_view>

#include "shared/files/text_file.hpp"
#include "skimo/cc_reader.hpp"

// The message of a bad category line, which ends the conversion.
constexpr std::string_view kCategoryLineError = "Error at category line, processing terminated!";

// The conversion loop on open files: every recipe of `input` to
// `import_file`, each title and warning to `messages`, the category-line
// error; closes all three, and writes "End of File!" once the import file
// is closed and in place.  Gives 0, or 1 after a bad category line;
// `recipes`, when given, counts the recipes written.  A failed read or
// write ends the process with the run-time error report (memory readers
// and writers never fail).  With a `watch`, the reader tells every loss of
// the conversion to its listener (cc_reader.hpp).  When `quiet`, the titles
// and "End of File!" are left out: only what tells of changed or lost data
// and the category-line error remain.
int ConvertCcExport(TextReader& input, TextWriter& import_file, TextWriter& messages,
                    int* recipes = nullptr, CcLossWatch* watch = nullptr, bool quiet = false);

#endif  // LADLE_SKIMO_CC_CONVERSION_HPP
