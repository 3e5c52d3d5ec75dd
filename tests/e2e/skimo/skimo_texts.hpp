// What skimo writes that its end-to-end tests expect: the banner and usage
// text on standard error, and what standard output gets for the bundled
// sample export.
#ifndef LADLE_TESTS_E2E_SKIMO_SKIMO_TEXTS_HPP
#define LADLE_TESTS_E2E_SKIMO_SKIMO_TEXTS_HPP

#include <string>

inline const std::string kSkimoBanner =
    "\n"
    "CC to LW File Conversion Utility - v1.0\n"
    "     (c) 1994 Quillfen Systems\n"
    "\n";

inline const std::string kSkimoUsage =
    "Usage:   SKIMO ccfilename lwfilename\n"
    "         (Output can be redirected to a file with \">filename\"\n"
    "\n"
    "Purpose: Convert one or more recipes in CC Export format into\n"
    "         the format imported by Ladlewright.\n"
    "\n"
    "This program was designed and tested with CC v1.5s and LW v6.20.\n"
    "May not work with earlier or later versions of CC or LW!  Contact\n"
    "Quillfen Systems if you need assistance or updates to this program.\n"
    "\n";

// The titles, the warning and "End of File!" of samples/recipes.cc.
inline const std::string kSkimoSampleTitles =
    "Apple Crumble \n"
    "Garlic Bean Soup \n"
    " Invalid unit (bx) changed to \"ea\".\n"
    "      2 ea Vegetable stock cubes\n"
    "Herb Omelette \n"
    "Lemon Shortbread \n"
    "End of File!\n";

// The synopsis of --help, in the usage text of a wrong number of names.
inline const std::string kSkimoSynopsis =
    "Usage: skimo [-q] CCFILE LWFILE\n"
    "       skimo --check [-q] CCFILE\n";

// What -q leaves of them: the warning and its line, under its recipe's title.
inline const std::string kSkimoSampleQuiet =
    "Garlic Bean Soup \n"
    " Invalid unit (bx) changed to \"ea\".\n"
    "      2 ea Vegetable stock cubes\n";

#endif  // LADLE_TESTS_E2E_SKIMO_SKIMO_TEXTS_HPP
