// A small linear congruential generator whose sequences are fixed by the seed: the geometry reseeds one for
// reproducible retries, the language's random built-ins keep one, object identifiers draw their start from one.
#pragma once

#include <cstdint>

class HVQuickUniformDistributionRandomGenerator
{
public:
    explicit HVQuickUniformDistributionRandomGenerator(uint32_t aSeed) : Seed(aSeed) {}

    void SetSeed(uint32_t aSeed) { Seed = aSeed; }
    // Seed = the system's millisecond tick count.
    void SeedFromTickCount();
    uint32_t GetSeed() const { return Seed; }

    // Seed = Seed x 134775813 + 1, modulo 2^32.
    void Step() { Seed = Seed * 134775813u + 1u; }

    // Steps, then floor(Seed x N / 2^32): 0 .. N - 1 for N >= 1. N <= 0 has no meaningful range; it gives a
    // number from N to 0.
    long GetNextInteger(long N);

    // Steps, then Seed / (2^32 - 1): a double in [0, 1], both ends possible. Inline: the geometry's
    // perturbation draws two for every vertex.
    double GetNextDouble()
    {
        Step();
        return Seed / 4294967295.0;
    }

private:
    uint32_t Seed;
};
