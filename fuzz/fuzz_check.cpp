#include "fuzz/fuzz_check.hpp"

#include <cstdio>
#include <cstdlib>

void Require(bool holds, const char* property, std::string_view detail) {
  if (holds) return;
  std::fprintf(stderr, "\nBROKEN: %s\n", property);
  if (!detail.empty()) {
    // Shown with C escapes, so a stray CR or control byte can be seen.
    std::fprintf(stderr, "  at: \"");
    for (char c : detail) {
      unsigned char u = static_cast<unsigned char>(c);
      if (u == '\\' || u == '"') {
        std::fprintf(stderr, "\\%c", c);
      } else if (u >= 32 && u < 127) {
        std::fputc(c, stderr);
      } else {
        std::fprintf(stderr, "\\x%02X", u);
      }
    }
    std::fprintf(stderr, "\" (%zu bytes)\n", detail.size());
  }
  std::abort();
}
