#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/BitCast.h"
#include "engine/core/FloatChars.h"

namespace {

using engine::FloatChars;

template <class T>
std::string Own(T v) {
  char buf[64];
  const auto r = FloatChars::Shortest(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// Texts the desktop's standard library writes, where a plain shortest-digits
// printer goes wrong: whole numbers are their own digits, the shorter of
// fixed and scientific wins (fixed on a tie), exponents have two digits.
TEST(FloatChars, WritesTheDesktopLibrarysText) {
  const struct {
    float v;
    const char* text;
  } floats[] = {
      {123456792.0f, "123456792"}, {16777216.0f, "16777216"}, {1234567.5f, "1234567.5"}, {1e20f, "1e+20"},
      {1e15f, "1e+15"}, {1.5e-5f, "1.5e-05"}, {0.001f, "0.001"}, {1e-4f, "1e-04"}, {0.1f, "0.1"},
      {3.4028235e38f, "3.4028235e+38"}, {1.17549435e-38f, "1.1754944e-38"}, {1e-45f, "1e-45"},
      {-2.5f, "-2.5"}, {-0.0f, "-0"}, {0.0f, "0"}, {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"}, {std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  for (const auto& c : floats) EXPECT_EQ(Own(c.v), c.text) << c.text;
  const struct {
    double v;
    const char* text;
  } doubles[] = {{123456789012345680000.0, "123456789012345683968"}, {1e21, "1e+21"}, {1e-7, "1e-07"},
                 {5e-324, "5e-324"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"}};
  for (const auto& c : doubles) EXPECT_EQ(Own(c.v), c.text) << c.text;
}

// The standard's general grammar, its range errors (value unchanged) and
// the subnormals, which read as themselves.
TEST(FloatChars, ReadsTheGeneralGrammar) {
  const struct {
    const char* text;
    std::errc ec;
    int consumed;
    float value;  // -7: unchanged
  } cases[] = {
      {"1.5", std::errc(), 3, 1.5f},       {"-0", std::errc(), 2, -0.0f},
      {"1e-45", std::errc(), 5, 1e-45f},   {"1.4e-45", std::errc(), 7, 1e-45f},
      {"1e-50", std::errc::result_out_of_range, 5, -7}, {"3.5e38", std::errc::result_out_of_range, 6, -7},
      {"1e400", std::errc::result_out_of_range, 5, -7}, {"0x10", std::errc(), 1, 0.0f},
      {"+1", std::errc::invalid_argument, 0, -7}, {" 1", std::errc::invalid_argument, 0, -7},
      {"1e", std::errc(), 1, 1.0f},        {"1e+", std::errc(), 1, 1.0f},
      {"1.", std::errc(), 2, 1.0f},        {"0.5e-2x", std::errc(), 6, 0.005f},
      {"infinity", std::errc(), 8, std::numeric_limits<float>::infinity()},
      {"inFx", std::errc(), 3, std::numeric_limits<float>::infinity()},
      {".", std::errc::invalid_argument, 0, -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    float v = -7;
    const auto r = FloatChars::Parse(c.text, c.text + std::strlen(c.text), v);
    EXPECT_EQ(r.ec, c.ec);
    EXPECT_EQ(r.ptr - c.text, c.consumed);
    EXPECT_EQ(engine::BitCast<uint32_t>(v), engine::BitCast<uint32_t>(c.value));
  }
  float nan = 0;
  const char* text = "nan(abc)";
  const auto r = FloatChars::Parse(text, text + 8, nan);
  EXPECT_EQ(r.ptr, text + 8);
  EXPECT_TRUE(std::isnan(nan));
  double tiny = -7;
  const char* denormal = "4.9e-324";
  EXPECT_EQ(FloatChars::Parse(denormal, denormal + 8, tiny).ec, std::errc());
  EXPECT_EQ(tiny, std::numeric_limits<double>::denorm_min());
}

// Every 16411th float bit pattern and 100000 random double patterns: the
// texts hash to what the desktop's standard library writes (the constants
// were taken from it, and where it has float to_chars each text is also
// compared with it), and every finite one reads back to its own bits.
TEST(FloatChars, GoldenOverLargeTablesOfBitPatterns) {
  auto mix = [](uint64_t h, const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return (h ^ '\n') * 1099511628211ull;
  };
  uint64_t hf = 1469598103934665603ull, hd = hf;
  int mismatches = 0;
  for (uint64_t i = 0; i < (1ull << 32); i += 16411) {
    const float f = engine::BitCast<float>(static_cast<uint32_t>(i));
    const std::string s = Own(f);
    hf = mix(hf, s);
#ifndef OMBREL_OWN_FLOAT_CHARS
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    if (std::string(buf, r.ptr) != s && ++mismatches <= 5) ADD_FAILURE() << i << ": " << s << " vs " << buf;
#endif
    if (std::isfinite(f)) {
      float back = 0;
      FloatChars::Parse(s.data(), s.data() + s.size(), back);
      if (engine::BitCast<uint32_t>(back) != static_cast<uint32_t>(i) && ++mismatches <= 5)
        ADD_FAILURE() << i << ": " << s << " reads back otherwise";
    }
  }
  uint64_t x = 88172645463325252ull;
  for (int i = 0; i < 100000; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    const double d = engine::BitCast<double>(x);
    const std::string s = Own(d);
    hd = mix(hd, s);
    if (std::isfinite(d)) {
      double back = 0;
      FloatChars::Parse(s.data(), s.data() + s.size(), back);
      if (engine::BitCast<uint64_t>(back) != x && ++mismatches <= 5) ADD_FAILURE() << s << " reads back otherwise";
    }
  }
  EXPECT_EQ(hf, 0xcacadc43b8362f83ull);
  EXPECT_EQ(hd, 0xf47ad45dcc883ccfull);
}

}  // namespace
