// The hash of object ids: ids that differ in any one of their words spread over the buckets of the map of live
// instances, so that a case whose ids were not made by one run (all but one word shared) reads in time
// proportional to its size.
#include "language/runtime/TAM_ObjectID.h"
#include "lib/core/HV_Map.h"
#include "tests/language/TAM_TestSupport.h"

#include <set>

TEST(TAMObjectID, IdsDifferingInAnyOneWordSpreadOverTheBuckets)
{
    const uint32_t Buckets = 2003;
    const uint32_t Count = 2000;
    for (int Varying = 0; Varying < 4; ++Varying)
    {
        std::set<uint32_t> Used;
        for (uint32_t Value = 1; Value <= Count; ++Value)
        {
            uint32_t Words[4] = {0x3d221892, 0xb1ab3da5, 0x00d6ca25, 0x477d68e0};
            Words[Varying] = Value;
            Used.insert(HVHash(TAMObjectID(Words[0], Words[1], Words[2], Words[3])) % Buckets);
        }
        // Scattered at random, 2000 keys would take about 1260 of 2003 buckets.
        EXPECT_GT(Used.size(), Count / 2) << "word " << Varying;
    }
}
