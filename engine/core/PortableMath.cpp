// The same float trigonometry on every platform. The C library's sinf,
// cosf, sincosf, tanf, asinf, acosf, atanf, atan2f and tanhf differ in
// their last bits from one library to another (the desktop's and the web
// build's do), and one bit of a sight cone's angle is enough for a recorded
// play to end elsewhere. The program defines these functions itself
// for its own code and for the libraries
// it links alike: each is evaluated in double precision with additions,
// multiplications, divisions and square roots only, which every IEEE 754
// platform rounds the same, and rounded once to float; results are within
// a unit in the last place of the exact value for arguments up to 1e6 in
// size (beyond that the angle reduction loses bits, the same everywhere).

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr double kPi = 3.141592653589793116;           // the double nearest pi
constexpr double kHalfPiHigh = 1.5707963267341256e+00;  // pi/2 in 33 bits
constexpr double kHalfPiLow = 6.0771005065061922e-11;   // the rest of pi/2
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kPiOver6 = 0.52359877559829881566;

// sin and cos of r, |r| <= pi/4 (a little more is harmless): Taylor series
// to the 17th power, far below float's resolution in error.
double SinSmall(double r) {
  const double r2 = r * r;
  double s = 1.0 / 355687428096000.0;  // 1/17!
  s = s * r2 - 1.0 / 1307674368000.0;
  s = s * r2 + 1.0 / 6227020800.0;
  s = s * r2 - 1.0 / 39916800.0;
  s = s * r2 + 1.0 / 362880.0;
  s = s * r2 - 1.0 / 5040.0;
  s = s * r2 + 1.0 / 120.0;
  s = s * r2 - 1.0 / 6.0;
  return r + r * r2 * s;
}

double CosSmall(double r) {
  const double r2 = r * r;
  double c = 1.0 / 6402373705728000.0;  // 1/18!
  c = c * r2 - 1.0 / 20922789888000.0;
  c = c * r2 + 1.0 / 87178291200.0;
  c = c * r2 - 1.0 / 479001600.0;
  c = c * r2 + 1.0 / 3628800.0;
  c = c * r2 - 1.0 / 40320.0;
  c = c * r2 + 1.0 / 720.0;
  c = c * r2 - 1.0 / 24.0;
  c = c * r2 + 0.5;
  return 1.0 - r2 * c;
}

// sin and cos of any finite x: x = k * pi/2 + r.
void SinCos(double x, double& s, double& c) {
  const double k = std::nearbyint(x * kTwoOverPi);
  const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
  const double sr = SinSmall(r), cr = CosSmall(r);
  switch (static_cast<long long>(std::fmod(k, 4.0) + 4.0) % 4) {
    case 0: s = sr, c = cr; break;
    case 1: s = cr, c = -sr; break;
    case 2: s = -sr, c = -cr; break;
    default: s = -cr, c = sr; break;
  }
}

// atan of x >= 0.
double AtanPositive(double x) {
  bool inverted = false, shifted = false;
  if (x > 1) {
    x = 1 / x;
    inverted = true;
  }
  if (x > 0.2679491924311227) {  // tan(pi/12)
    x = (x * kSqrt3 - 1) / (x + kSqrt3);
    shifted = true;
  }
  // |x| <= tan(pi/12): the series to the 29th power.
  const double x2 = x * x;
  double a = 1.0 / 29;
  for (int n = 27; n >= 1; n -= 2) a = 1.0 / n - x2 * a;
  double r = x * a;
  if (shifted) r += kPiOver6;
  if (inverted) r = kPi / 2 - r;
  return r;
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (y == 0) {
    if (std::signbit(x)) return std::copysign(kPi, y);
    return y;  // +-0
  }
  if (x == 0) return std::copysign(kPi / 2, y);
  if (std::isinf(x)) {
    if (std::isinf(y)) return std::copysign(std::signbit(x) ? 3 * kPi / 4 : kPi / 4, y);
    return std::signbit(x) ? std::copysign(kPi, y) : std::copysign(0.0, y);
  }
  if (std::isinf(y)) return std::copysign(kPi / 2, y);
  const double a = AtanPositive(std::fabs(y / x));
  const double r = std::signbit(x) ? kPi - a : a;
  return std::copysign(r, y);
}

// e^z - 1 for |z| <= 1.2, without the cancellation of exp(z) - 1.
double Expm1Small(double z) {
  double t = 1.0 / 20922789888000.0;  // 1/16!
  for (int n = 15; n >= 2; --n) {
    double f = 1;
    for (int i = 2; i <= n; ++i) f *= i;
    t = 1 / f + z * t;
  }
  return z + z * z * t;
}

double Exp(double z) {  // |z| small enough not to overflow
  const double k = std::nearbyint(z / 0.69314718055994530942);
  const double r = (z - k * 6.93147180369123816490e-01) - k * 1.90821492927058770002e-10;
  return std::ldexp(1 + Expm1Small(r), static_cast<int>(k));
}

}  // namespace

}  // namespace engine

extern "C" {

float sinf(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  if (std::fabs(x) < 1e-4f) return x - x * x * x / 6;  // keeps tiny and signed zeros
  double s, c;
  engine::SinCos(x, s, c);
  return static_cast<float>(s);
}

float cosf(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  double s, c;
  engine::SinCos(x, s, c);
  return static_cast<float>(c);
}

void sincosf(float x, float* s, float* c) {
  *s = sinf(x);
  *c = cosf(x);
}

float tanf(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  if (std::fabs(x) < 1e-4f) return x + x * x * x / 3;
  double s, c;
  engine::SinCos(x, s, c);
  return static_cast<float>(s / c);
}

float atanf(float x) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) < 1e-4f) return x - x * x * x / 3;
  return static_cast<float>(std::copysign(engine::AtanPositive(std::fabs(static_cast<double>(x))), x));
}

float atan2f(float y, float x) { return static_cast<float>(engine::Atan2(y, x)); }

float asinf(float x) {
  if (std::isnan(x) || std::fabs(x) > 1) return std::numeric_limits<float>::quiet_NaN();
  if (std::fabs(x) < 1e-4f) return x + x * x * x / 6;
  const double d = x;
  return static_cast<float>(engine::Atan2(d, std::sqrt((1 - d) * (1 + d))));
}

float acosf(float x) {
  if (std::isnan(x) || std::fabs(x) > 1) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return static_cast<float>(engine::Atan2(std::sqrt((1 - d) * (1 + d)), d));
}

float tanhf(float x) {
  if (std::isnan(x)) return x;
  const double a = std::fabs(static_cast<double>(x));
  if (a > 10) return std::copysign(1.0f, x);
  if (a < 1e-4) return x - x * x * x / 3;
  // tanh(a) = (e^2a - 1) / (e^2a + 1)
  const double m = a <= 0.6 ? engine::Expm1Small(2 * a) : engine::Exp(2 * a) - 1;
  return static_cast<float>(std::copysign(m / (m + 2), static_cast<double>(x)));
}

}  // extern "C"
