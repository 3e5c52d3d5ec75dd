#include "shared/cli/command_line.hpp"

#include <getopt.h>

#include <cstring>

#include "shared/cli/error_reasons.hpp"
#include "shared/files/text_file.hpp"

namespace {

enum class Answer { kNone, kHelp, kVersion, kUnknown };

// What getopt_long gives back besides the options' own letters.
constexpr int kName = 1;  // a name, in the order given (the "-" of the option string)
constexpr int kHelp = 'h';
constexpr int kVersion = 'V';
constexpr int kFirstLongOnly = 0x101;  // + the option's place in the syntax

// The options of a program and the three every program knows, with room for
// the table's closing entry.
constexpr std::size_t kMaxOptions = 8;

// Writes `text` on standard output; a failed write is a run-time error.
void WriteStandardOutput(std::string_view first, std::string_view second = std::string_view()) {
  static TextWriter standard_output;
  standard_output.OpenDescriptor(1, LineEnd::kLf);
  standard_output.Write(first);
  standard_output.Write(second);
  standard_output.Close();
}

// After the program's name, the answer to --version: the package and its
// version, then the copyright, licence and warranty lines (LICENSE).
constexpr const char* kVersionText =
    " (ladle-converters) " LADLE_VERSION
    "\n"
    "Copyright (C) 1994, 2026 Quillfen Systems\n"
    "License MIT: the MIT licence <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// "--quiet" without its dashes, or nullptr.
const char* LongOf(const char* long_name) {
  return long_name != nullptr && long_name[0] == '-' && long_name[1] == '-' ? long_name + 2
                                                                            : nullptr;
}

// The code getopt_long gives for option `k` of the syntax.
int CodeOf(const OptionSpec& option, std::size_t k) {
  if (option.short_name != nullptr && option.short_name[0] == '-' && option.short_name[1] != '\0')
    return static_cast<unsigned char>(option.short_name[1]);
  return kFirstLongOnly + static_cast<int>(k);
}

// "unknown option '--bogus'" and the hint, on the console.
void WriteUnknown(std::string_view before, std::string_view option, std::string_view after) {
  ErrorReasons::WriteNamed(before, option, after);
  ErrorReasons::WriteHelpHint();
}

// The tables getopt_long reads for `syntax`.
struct OptionTables {
  char short_options[3 + 1 + kMaxOptions + 1] = "-hV";
  struct option long_options[kMaxOptions + 3] = {};
};

// The option string: names come back in order (code 1), whatever
// POSIXLY_CORRECT says; then h and every short option.
void FillOptionTables(const CommandSyntax& syntax, OptionTables& tables) {
  std::size_t shorts = 3;
  std::size_t longs = 0;
  tables.long_options[longs++] = {"help", no_argument, nullptr, kHelp};
  tables.long_options[longs++] = {"version", no_argument, nullptr, kVersion};
  for (std::size_t k = 0; k < syntax.option_count && k < kMaxOptions; ++k) {
    const OptionSpec& option = syntax.options[k];
    int code = CodeOf(option, k);
    if (code < kFirstLongOnly) tables.short_options[shorts++] = static_cast<char>(code);
    if (LongOf(option.long_name) != nullptr)
      tables.long_options[longs++] = {LongOf(option.long_name), no_argument, nullptr, code};
  }
  tables.short_options[shorts] = '\0';
}

// The refusal of the unknown option that `argument` stands in.
void WriteUnknownOption(std::string_view argument) {
  if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
    // A known option given a value ("--quiet=x") leaves its code in optopt.
    std::size_t equals = argument.find('=');
    if (optopt != 0 && equals != std::string_view::npos) {
      WriteUnknown("option '", argument.substr(0, equals), "' takes no value");
    } else {
      WriteUnknown("unknown option '", argument, "'");
    }
  } else {
    char letter[3] = {'-', static_cast<char>(optopt), '\0'};
    WriteUnknown("unknown option '", letter, "'");
  }
}

}  // namespace

bool ReadCommandLine(const CommandSyntax& syntax, int argc, const char* const* argv,
                     CommandLine& line, int& exit_code) {
  line = CommandLine();
  OptionTables tables;
  FillOptionTables(syntax, tables);

  // getopt_long never changes the texts; in this order it does not move the
  // pointers either.
  char* const* arguments = const_cast<char* const*>(argv);
  Answer answer = Answer::kNone;
  int bad = 0;  // the argument an unknown option stands in
  optind = 0;   // a fresh start, also for a second reading in one process
  opterr = 0;   // our own messages
  while (answer == Answer::kNone) {
    int at = optind > 0 ? optind : 1;
    // getopt_long is GNU's (the BSDs have it too), not POSIX's.
    int code = getopt_long(argc, arguments, tables.short_options, tables.long_options, nullptr);
    if (code == -1) break;
    if (code == kName) {
      if (line.name_count < CommandLine::kMaxNames) line.names[line.name_count] = optarg;
      ++line.name_count;
    } else if (code == kHelp) {
      answer = Answer::kHelp;
    } else if (code == kVersion) {
      answer = Answer::kVersion;
    } else if (code == '?') {
      answer = Answer::kUnknown;
      bad = at;
    } else {
      for (std::size_t k = 0; k < syntax.option_count; ++k) {
        if (CodeOf(syntax.options[k], k) == code) line.flags |= syntax.options[k].flag;
      }
    }
  }
  if (answer == Answer::kNone) {
    // Everything after "--" is a name.
    for (int i = optind; i < argc; ++i) {
      if (line.name_count < CommandLine::kMaxNames) line.names[line.name_count] = argv[i];
      ++line.name_count;
    }
    return true;
  }
  exit_code = 0;
  if (answer == Answer::kHelp) {
    WriteStandardOutput(syntax.help);
    return false;
  }
  if (answer == Answer::kVersion) {
    WriteStandardOutput(ErrorReasons::Program(), kVersionText);
    return false;
  }
  exit_code = 1;
  WriteUnknownOption(bad < argc ? argv[bad] : "");
  return false;
}
