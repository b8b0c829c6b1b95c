// Random finite 32-bit reals for comparing an editor with the layout walk:
// drawn in turn from every bit pattern, a range of values in some unit, and
// the neighbours of a half hundredth (where the rounding decides).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace testing_support {

struct RealRange {
  std::uint32_t spread;       // values (rng % spread - shift) / divisor
  std::int32_t shift;
  float divisor;
  std::uint32_t half_spread;  // halves (rng % half_spread - half_shift + 0.5) / 100
  std::int32_t half_shift;
};

inline float random_finite_real(std::mt19937& rng, const RealRange& r) {
  constexpr float kMax = std::numeric_limits<float>::max();
  for (;;) {
    float x = 0;
    switch (rng() % 3) {
      case 0: {
        const std::uint32_t bits = rng();
        std::memcpy(&x, &bits, sizeof x);
        break;
      }
      case 1:
        x = static_cast<float>(static_cast<std::int32_t>(rng() % r.spread) - r.shift) / r.divisor;
        break;
      default: {
        const float half =
            (static_cast<float>(static_cast<std::int32_t>(rng() % r.half_spread) - r.half_shift) + 0.5f) / 100.0f;
        const int steps = static_cast<int>(rng() % 5) - 2;
        x = half;
        for (int i = 0; i < std::abs(steps); ++i) x = std::nextafter(x, steps < 0 ? -kMax : kMax);
        break;
      }
    }
    if (std::isfinite(x)) return x;
  }
}

}  // namespace testing_support
