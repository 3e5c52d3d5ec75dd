// Properties the fuzz targets check.  A broken one prints what broke and the
// text it broke on, then aborts; libFuzzer keeps the input that did it as a
// crash artifact.
#ifndef LADLE_FUZZ_FUZZ_CHECK_HPP
#define LADLE_FUZZ_FUZZ_CHECK_HPP

#include <string_view>

// Aborts with `property` and `detail` unless `holds`.
void Require(bool holds, const char* property, std::string_view detail = std::string_view());

#endif  // LADLE_FUZZ_FUZZ_CHECK_HPP
