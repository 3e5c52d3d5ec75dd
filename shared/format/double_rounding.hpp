// Every step of quantity arithmetic rounded to double, once, on every
// machine.
//
// The x87 unit of 32-bit x86 computes in 80-bit registers with a 64-bit
// mantissa, and a compiler for it may keep a result there, with its extra
// bits, into the next step, even across an assignment to a double.  Then
// 0.155 * 100 is 15.4999... there, while every machine that computes in
// double (SSE2, ARM, s390x, POWER) rounds it to 15.5, and the two-decimal
// field reads 0.15 instead of 0.16.  Storing the register as a double
// rounds it a second time, which is right where the first rounding was
// exact, and now and then one step off where it was not: a quotient, or a
// sum of numbers far apart in size.  So:
//
//   AsDouble   a result whose exact value fits 64 bits (a product of a
//              double and a number of a few bits such as 100, a difference
//              of numbers within a factor of 2^11 of each other), rounded
//              to double by a store through a volatile double
//   Sum        a + b rounded once: the fused multiply-add of a * 1 + b
//   Quotient   a / b rounded once: the quotient as computed, or its
//              neighbour when the exact remainder says that lies nearer
//
// and one rounding to a whole number, the same on every machine too:
//
//   WholeNearest  a double to the nearest whole number, halves away from
//              zero (what std::round gives), without a library call: the
//              only call of the maths library the programs would make, and
//              a program that needs none starts without loading it (about
//              70 microseconds a run, a tenth of converting a small file)
//
// Where the compiler computes double in double (FLT_EVAL_METHOD 0: SSE2,
// ARM, s390x, POWER, and 32-bit x86 built for SSE2) the plain operators are
// right already, and the three are just those, at no cost; wherever it may
// keep wider values (FLT_EVAL_METHOD 2 on the x87 unit, or -1, not known)
// they take the roads above.  So no flag a build is given can change a
// quantity, only the speed.
#ifndef LADLE_SHARED_FORMAT_DOUBLE_ROUNDING_HPP
#define LADLE_SHARED_FORMAT_DOUBLE_ROUNDING_HPP

#include <cfloat>
#include <cmath>

// True where the compiler may keep a double wider than a double.
constexpr bool kWiderThanDouble = FLT_EVAL_METHOD != 0;

inline double AsDouble(double value) {
  if (!kWiderThanDouble) return value;
  volatile double stored = value;
  return stored;
}

inline double Sum(double a, double b) {
  if (!kWiderThanDouble) return a + b;
  return std::fma(a, 1.0, b);
}

inline double Quotient(double a, double b) {
  if (!kWiderThanDouble) return a / b;
  double q = AsDouble(a / b);
  // a - q * b is exact for a q within one step of a / b.
  double rest = std::fma(-q, b, a);
  if (rest == 0 || !std::isfinite(q)) return q;
  double other = std::nextafter(q, (rest > 0) == (b > 0) ? HUGE_VAL : -HUGE_VAL);
  return std::fabs(std::fma(-other, b, a)) < std::fabs(rest) ? other : q;
}

// For |value| below 2^62, a double as stored (a result given through
// AsDouble first: with the x87 unit's extra bits a value just below a half
// would round down).  The cut towards zero and the rest are exact (the
// rest of a value of 2^52 or more is 0), so the test on the rest sees the
// true fraction.
inline long long WholeNearest(double value) {
  long long cut = static_cast<long long>(value);
  double rest = value - static_cast<double>(cut);
  return cut + (rest >= 0.5) - (rest <= -0.5);
}

#endif  // LADLE_SHARED_FORMAT_DOUBLE_ROUNDING_HPP
