// The warning after a run that found no recipe in its export file.
//
// Mixing up the two converters is the likeliest mistake, so the warning
// says so when the file's first lines look like the other program's export:
//
//   skimo: recipes.mcb: no recipe found; it looks like a Micro Cookbook export: try sievo
//   sievo: recipes.cc: no recipe found; it looks like a CC export: try skimo
//
// and otherwise how the program's own export marks a recipe.  The run's
// import file and exit code stay as they are.
#ifndef LADLE_SHARED_CLI_NO_RECIPE_NOTICE_HPP
#define LADLE_SHARED_CLI_NO_RECIPE_NOTICE_HPP

#include <string_view>

enum class ExportLook {
  Neither,
  CcExport,       // lines such as '    *****  Title  *****'
  MicroCookbook,  // lines that begin with "REC,", "ING," or "DIR,"
};

// What the first bytes of a file look like, by its complete and cut lines
// (a line ends at CR or LF, a Ctrl-Z ends the data): the kind that more of
// its lines have the marks of; Neither when no line has any.
ExportLook LookOfExport(std::string_view first_bytes);

// The words after "PROGRAM: NAME: " of the warning: "no recipe found..."
// for a program that reads `own` exports, about a file whose first bytes are
// `first_bytes` (also for a screen that tells the same).
std::string_view NoRecipeReason(ExportLook own, std::string_view first_bytes);

// "PROGRAM: NAME: no recipe found..." on standard error, for a program that
// reads `own` exports and found none in the file `name`, whose first bytes
// are `first_bytes`.
void WarnNoRecipeFound(const char* name, ExportLook own, std::string_view first_bytes);

#endif  // LADLE_SHARED_CLI_NO_RECIPE_NOTICE_HPP
