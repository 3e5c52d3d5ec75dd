/*
 * Picks UTF-8 or ASCII glyphs from the codeset name of the environment's locale and keeps that
 * answer for the rest of the process.
 */
#include "shared/console/terminal_glyphs.hpp"

#include <langinfo.h>

#include <clocale>

#include "shared/text_case.hpp"

namespace Console {
namespace {

GlyphSet AskTheLocale() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return GlyphSet::kAscii;
  // Compared before the locale goes back to "C", because a later setlocale may overwrite the
  // string nl_langinfo returned.
  bool utf8 = IsUtf8Codeset(nl_langinfo(CODESET));
  std::setlocale(LC_CTYPE, "C");
  return utf8 ? GlyphSet::kUtf8 : GlyphSet::kAscii;
}

}  // namespace

bool IsUtf8Codeset(const char* codeset) {
  if (codeset == nullptr) return false;
  // "UTF-8", "utf8", "UTF8" ...: letters and digits compared, '-' and '_' skipped.
  const char* wanted = "utf8";
  for (const char* c = codeset; *c != '\0'; ++c) {
    if (*c == '-' || *c == '_') continue;
    if (*wanted == '\0' || LowerCaseLetter(*c) != *wanted) return false;
    ++wanted;
  }
  return *wanted == '\0';
}

GlyphSet TerminalGlyphSet() {
  static const GlyphSet kSet = AskTheLocale();
  return kSet;
}

}  // namespace Console
