// sievo --check EXPORTFILE: the conversion of EXPORTFILE with a listener of
// its losses and no import file, and no screen (loss_report.hpp gives the
// output and the exit codes).
#ifndef LADLE_SIEVO_SIEVO_CHECK_HPP
#define LADLE_SIEVO_SIEVO_CHECK_HPP

#include "sievo/sievo_options.hpp"

int RunSievoCheck(const SievoOptions& options);

#endif  // LADLE_SIEVO_SIEVO_CHECK_HPP
