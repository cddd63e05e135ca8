#include "lib/core/HV_QuickRandom.h"

#include "lib/core/HV_Win32.h"

void HVQuickUniformDistributionRandomGenerator::SeedFromTickCount()
{
    Seed = GetTickCount();
}

long HVQuickUniformDistributionRandomGenerator::GetNextInteger(long N)
{
    Step();
    // A 64-bit product holds Seed x N exactly for every 32-bit N, so the result stays in range past N = 65536
    // as well; the shift floors, for negative products too.
    const int64_t Product = static_cast<int64_t>(Seed) * static_cast<int64_t>(N);
    return static_cast<long>(Product >> 32);
}
