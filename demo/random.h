#pragma once
// The generator's random numbers: xoshiro256** seeded through splitmix64, with
// its own range functions, so the same seed gives the same database on every
// platform and standard library (std:: distributions are not specified
// bit for bit).
#include <cstdint>
#include <vector>

namespace quarnel::demo {

class DemoRandom {
public:
    explicit DemoRandom(std::uint64_t seed) {
        for (auto& s : state_) {
            seed += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            s = z ^ (z >> 31);
        }
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

    // 0 .. n-1 (n > 0); the tiny modulo bias does not matter here.
    long below(long n) { return static_cast<long>(next() % static_cast<std::uint64_t>(n)); }
    // lo .. hi inclusive.
    long between(long lo, long hi) { return lo + below(hi - lo + 1); }
    // True with probability p (0..1).
    bool chance(double p) { return unit() < p; }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(below(static_cast<long>(items.size())))];
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t state_[4];
};

}  // namespace quarnel::demo
