#include "interactive/scripted_mode.hpp"

#include <cstring>
#include <string_view>

#include "interactive/mcb_conversion.hpp"
#include "shared/same_file.hpp"
#include "shared/stream_console.hpp"
#include "shared/text_file.hpp"

namespace {

constexpr std::string_view kUsage =
    "Usage: sievo [--append] EXPORTFILE IMPORTFILE\n"
    "       sievo --help\n"
    "       sievo\n"
    "Converts the Micro Cookbook export file EXPORTFILE into the Ladlewright\n"
    "import file IMPORTFILE, which is created new, or added to with --append.\n"
    "Without arguments the converter asks for both names on the screen.\n";

// Large buffers: kept out of the stack, like every record of the program.
TextReader g_export_file;
TextWriter g_import_file;

void ShowMessage(std::string_view before, const char* name, std::string_view after) {
  StreamConsole::WriteText(before);
  StreamConsole::WriteText(name);
  StreamConsole::WriteText(after, true);
}

int Convert(const char* export_name, const char* import_name, bool append) {
  if (g_export_file.Open(export_name) != 0) {
    ShowMessage("File ", export_name, " not found");
    return 1;
  }
  if (SameFile(export_name, import_name)) {
    g_export_file.Close();
    ShowMessage("File ", import_name, " is the export file");
    return 1;
  }
  int failure = append ? g_import_file.OpenAppend(import_name) : g_import_file.Create(import_name);
  if (failure != 0) {
    g_export_file.Close();
    ShowMessage("File ", import_name, " cannot be created");
    return 1;
  }
  Mcb::ConvertExport(g_export_file, g_import_file, nullptr, nullptr);
  return 0;
}

void ShowUsageOnError() {
  StreamConsole::WriteText(kUsage);
}

}  // namespace

int RunSievoScripted(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    static TextWriter standard_output;
    standard_output.OpenDescriptor(1, LineEnd::kLf);
    standard_output.Write(kUsage);
    standard_output.Close();
    return 0;
  }
  int first = 1;
  bool append = argc > 1 && std::strcmp(argv[1], "--append") == 0;
  if (append) ++first;
  bool names_only = argc - first == 2 && argv[first][0] != '-' && argv[first + 1][0] != '-';
  if (!names_only) {
    ShowUsageOnError();
    return 1;
  }
  return Convert(argv[first], argv[first + 1], append);
}
