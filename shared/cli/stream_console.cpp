#include "shared/cli/stream_console.hpp"

#include "shared/console/terminal_text.hpp"
#include "shared/files/file_calls.hpp"

namespace StreamConsole {
namespace {

constexpr int kConsoleFd = 2;

// A failed write to the console has nowhere to be told.
void PutOn(int fd, std::string_view bytes) {
  WriteAll(fd, bytes.data(), bytes.size());
}

void Put(std::string_view bytes) {
  PutOn(kConsoleFd, bytes);
}

// Asked once: standard error stays what it was at start for the whole run.
bool OnTerminal() {
  static const bool on_terminal = Console::IsTerminal(kConsoleFd);
  return on_terminal;
}

}  // namespace

void WriteName(std::string_view name, bool line_end) {
  if (OnTerminal()) {
    Console::WriteTerminalName(kConsoleFd, name);
  } else {
    Put(name);
  }
  if (line_end) Put("\n");
}

void WriteText(std::string_view text, bool line_end) {
  if (OnTerminal()) {
    Console::WriteTerminalText(kConsoleFd, text);
  } else {
    Put(text);
  }
  if (line_end) Put("\n");
}

}  // namespace StreamConsole
