#include "shared/cli/stream_console.hpp"

#include <locale.h>

#include <cwchar>
#include <cwctype>

#include "shared/console/terminal_text.hpp"
#include "shared/file_calls.hpp"

namespace StreamConsole {
namespace {

constexpr int kConsoleFd = 2;
// Cursor home, then erase the whole display.
constexpr std::string_view kHomeAndClear = "\x1B[H\x1B[2J";

// A failed write to the console has nowhere to be told.
void PutOn(int fd, std::string_view bytes) {
  WriteAll(fd, bytes.data(), bytes.size());
}

void Put(std::string_view bytes) {
  PutOn(kConsoleFd, bytes);
}

// The user's character set, from the environment, taken once; 0 when the
// environment names none that exists (the C locale's ASCII then).
locale_t UserLocale() {
  static const locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  return user;
}

// Asked once: standard error stays what it was at start for the whole run.
bool OnTerminal() {
  static const bool on_terminal = Console::IsTerminal(kConsoleFd);
  return on_terminal;
}

void WriteNameOnTerminal(int fd, std::string_view name) {
  locale_t user = UserLocale();
  locale_t before = ::uselocale(user != static_cast<locale_t>(0) ? user : LC_GLOBAL_LOCALE);
  char shown[256];
  std::size_t used = 0;
  std::mbstate_t state{};
  std::size_t i = 0;
  while (i < name.size()) {
    wchar_t wide = 0;
    std::size_t n = std::mbrtowc(&wide, name.data() + i, name.size() - i, &state);
    bool valid = n != static_cast<std::size_t>(-1) && n != static_cast<std::size_t>(-2) && n != 0;
    if (!valid) {
      state = std::mbstate_t{};
      n = 1;
    }
    if (used + n > sizeof shown) {
      PutOn(fd, std::string_view(shown, used));
      used = 0;
    }
    if (valid && std::iswprint(static_cast<std::wint_t>(wide))) {
      for (std::size_t k = 0; k < n; ++k) shown[used++] = name[i + k];
    } else {
      shown[used++] = '?';
    }
    i += n;
  }
  PutOn(fd, std::string_view(shown, used));
  ::uselocale(before);
}

}  // namespace

void WriteName(std::string_view name, bool line_end) {
  if (OnTerminal()) {
    WriteNameOnTerminal(kConsoleFd, name);
  } else {
    Put(name);
  }
  if (line_end) Put("\n");
}

void ClearScreen() {
  if (OnTerminal()) Put(kHomeAndClear);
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
