// What the sievo screen tests run and look for: the binary, the sample export
// with the import file it gives, and the screens' own texts.
#ifndef LADLE_TESTS_E2E_SIEVO_SCREEN_TEXTS_HPP
#define LADLE_TESTS_E2E_SIEVO_SCREEN_TEXTS_HPP

#include <string>

namespace SievoScreen {

inline const std::string kSievo = SIEVO_BIN;
inline const std::string kSample = std::string(SAMPLES_DIR) + "/recipes.mcb";
inline const std::string kExpected = std::string(FIXTURE_DIR) + "/mcb/recipes.txt";

constexpr const char* kPressAnyKey = "...press any key to continue...";
constexpr const char* kExportPrompt = "Name of Micro Cookbook(tm) Export File to Convert: ";
constexpr const char* kImportPrompt = "Name of Ladlewright(tm) Import File to be Created: ";
constexpr const char* kTitle = "SIEVO - Micro Cookbook(tm) to Ladlewright(tm) Conversion Utility";

}  // namespace SievoScreen

#endif  // LADLE_TESTS_E2E_SIEVO_SCREEN_TEXTS_HPP
