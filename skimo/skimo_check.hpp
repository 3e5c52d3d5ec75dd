// skimo --check CCFILE: the conversion of CCFILE with a listener of its
// losses and no import file (loss_report.hpp gives the output and the exit
// codes).
#ifndef LADLE_SKIMO_SKIMO_CHECK_HPP
#define LADLE_SKIMO_SKIMO_CHECK_HPP

#include "skimo/skimo_options.hpp"

int RunSkimoCheck(const SkimoOptions& options);

#endif  // LADLE_SKIMO_SKIMO_CHECK_HPP
