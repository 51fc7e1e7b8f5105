// A stream of pseudo-random numbers that is the same on every processor and
// with every library: splitmix64, each seed its own independent stream.
#pragma once

#include <cstdint>

inline uint64_t next_random(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

// Requires bound > 0.
inline uint64_t below(uint64_t& state, uint64_t bound) { return next_random(state) % bound; }
