// The colour settings and the four colour roles every screen element of the
// interactive converter is drawn in (see ColourRole below).
//
// The settings file "colors.lwf" in the current directory holds the four
// foreground/background pairs in its first 8 bytes (role 0 foreground, role
// 0 background, role 1 foreground, ...); what follows is never read.
// Colour numbers go to the console as they are, without a range check
// (foregrounds from 16 up blink, backgrounds use their low three bits).
#ifndef LADLE_SIEVO_COLOURS_HPP
#define LADLE_SIEVO_COLOURS_HPP

// The roles, numbered as the settings record orders them.
enum class ColourRole : unsigned char {
  kUnused = 0,     // read and kept; no screen uses it           default 7 on 0
  kText = 1,       // prompts, messages, progress, completion    default 15 on 0
  kScreen = 2,     // cleared screen, title box, instructions,   default 14 on 0
                   // the input fields of EditField
  kKeyLetter = 3,  // the key letters of the overwrite question  default 0 on 7
};

namespace Colours {

constexpr int kRoleCount = 4;
// The name of the settings file, looked up in the current directory.
constexpr const char* kSettingsFileName = "colors.lwf";

}  // namespace Colours

// Fills the colour table from "colors.lwf", or with the defaults when that
// file cannot be opened (missing, a folder, no access).  A file shorter than
// 8 bytes, or one whose read fails, ends the program with the run-time error
// report (100 for a short file).  Call once, before the first screen.
void LoadColours();

// Roles 0 to 3: SetForeground with the role's foreground, then
// SetBackground with its background.  Any other number changes nothing.
void SelectColourRole(ColourRole role);

#endif  // LADLE_SIEVO_COLOURS_HPP
