#include "shared/cli/command_line.hpp"

#include <cstring>

#include "shared/cli/stream_console.hpp"
#include "shared/text_file.hpp"

namespace {

enum class Answer { kNone, kHelp, kVersion, kUnknown };

bool Is(const char* argument, const char* name) {
  return name != nullptr && std::strcmp(argument, name) == 0;
}

// Writes `text` on standard output; a failed write is a run-time error.
void WriteStandardOutput(std::string_view first, std::string_view second = std::string_view()) {
  static TextWriter standard_output;
  standard_output.OpenDescriptor(1, LineEnd::kLf);
  standard_output.Write(first);
  standard_output.Write(second);
  standard_output.Close();
}

}  // namespace

bool ReadCommandLine(const CommandSyntax& syntax, int argc, const char* const* argv,
                     CommandLine& line, int& exit_code) {
  line = CommandLine();
  Answer answer = Answer::kNone;
  const char* unknown = nullptr;
  bool options_ended = false;
  for (int i = 1; i < argc && answer == Answer::kNone; ++i) {
    const char* argument = argv[i];
    bool is_name = options_ended || argument[0] != '-' || IsStandardStreamName(argument);
    if (is_name) {
      if (line.name_count < CommandLine::kMaxNames) line.names[line.name_count] = argument;
      ++line.name_count;
      continue;
    }
    if (Is(argument, "--")) {
      options_ended = true;
    } else if (Is(argument, "-h") || Is(argument, "--help")) {
      answer = Answer::kHelp;
    } else if (Is(argument, "--version")) {
      answer = Answer::kVersion;
    } else {
      std::size_t k = 0;
      while (k < syntax.option_count && !Is(argument, syntax.options[k].short_name) &&
             !Is(argument, syntax.options[k].long_name)) {
        ++k;
      }
      if (k < syntax.option_count) {
        line.flags |= syntax.options[k].flag;
      } else {
        answer = Answer::kUnknown;
        unknown = argument;
      }
    }
  }
  switch (answer) {
    case Answer::kNone:
      return true;
    case Answer::kHelp:
      WriteStandardOutput(syntax.help);
      exit_code = 0;
      return false;
    case Answer::kVersion:
      WriteStandardOutput(syntax.program, " " LADLE_VERSION "\n");
      exit_code = 0;
      return false;
    case Answer::kUnknown:
      break;
  }
  StreamConsole::WriteText(syntax.program);
  StreamConsole::WriteText(": unknown option '");
  StreamConsole::WriteText(unknown);
  StreamConsole::WriteText("'", true);
  StreamConsole::WriteText("Try '");
  StreamConsole::WriteText(syntax.program);
  StreamConsole::WriteText(" --help'.", true);
  exit_code = 1;
  return false;
}
