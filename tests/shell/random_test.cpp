/*
 * Checks the shell's random generator word for word against a plain MT19937, and its three refill
 * routines against each other. The reference class keeps its own state, while the shell's
 * generator lives in globals, so each comparison starts by seeding. DrawWith hands back whole
 * output blocks, which lets the refills be compared without going through GetNextRandom.
 */
#include "shell/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The 1998 reference MT19937: sgenrand's linear-congruential seeding and genrand.
class ReferenceMt {
  public:
    explicit ReferenceMt(uint32_t seed) {
        // Each word is put together from the upper halves of two successive seeds. With seed 1 the
        // first half is 0, the next seed is 69070 (0x10DCE) with upper half 1, and so mt_[0] is 1.
        for (int i = 0; i < kN; ++i) {
            mt_[i] = seed & 0xffff0000u;
            seed = 69069 * seed + 1;
            mt_[i] |= (seed & 0xffff0000u) >> 16;
            seed = 69069 * seed + 1;
        }
        // Marks the block as used up, so the first Next() regenerates it before reading.
        mti_ = kN;
    }
    uint32_t Next() {
        static const uint32_t mag01[2] = {0x0, 0x9908b0dfu};
        uint32_t y;
        if (mti_ >= kN) {
            int kk;
            for (kk = 0; kk < kN - kM; kk++) {
                y = (mt_[kk] & 0x80000000u) | (mt_[kk + 1] & 0x7fffffffu);
                mt_[kk] = mt_[kk + kM] ^ (y >> 1) ^ mag01[y & 0x1];
            }
            // From index 227 on, the word 397 ahead wraps round to the start of the array, which
            // this pass has already renewed.
            for (; kk < kN - 1; kk++) {
                y = (mt_[kk] & 0x80000000u) | (mt_[kk + 1] & 0x7fffffffu);
                mt_[kk] = mt_[kk + (kM - kN)] ^ (y >> 1) ^ mag01[y & 0x1];
            }
            y = (mt_[kN - 1] & 0x80000000u) | (mt_[0] & 0x7fffffffu);
            mt_[kN - 1] = mt_[kM - 1] ^ (y >> 1) ^ mag01[y & 0x1];
            mti_ = 0;
        }
        y = mt_[mti_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

  private:
    static constexpr int kN = 624, kM = 397;
    uint32_t mt_[kN];
    int mti_;
};

using Refill = void (*)();

// Seeds without the packed flag, then draws three refills' worth through `refill`.
std::vector<uint32_t> DrawWith(uint32_t seed, Refill refill) {
    SeedRandom(seed);
    g_RandomUseMmx = 0;
    SeedRandom(seed);  // the seeding refill itself
    std::vector<uint32_t> out(g_RandomOutput, g_RandomOutput + 624);
    // The seeding's block and three more make 4 * 624 = 2496 words.
    for (int turn = 0; turn < 3; ++turn) {
        refill();
        out.insert(out.end(), g_RandomOutput, g_RandomOutput + 624);
    }
    return out;
}

TEST(RandomTest, MatchesTheReferenceAlgorithmAcrossRefills) {
    for (uint32_t seed : {0u, 1u, 4357u, 19650218u, 0xFFFFFFFFu}) {
        ReferenceMt reference(seed);
        SeedRandom(seed);
        for (int i = 0; i < 624 * 4; ++i)
            ASSERT_EQ(GetNextRandom(), reference.Next()) << seed << " #" << i;
    }
}

TEST(RandomTest, AllThreeRefillsGiveTheSameOutputs) {
    for (uint32_t seed : {5489u, 123u, 0xDEADBEEFu}) {
        const auto portable = DrawWith(seed, [] {
            g_RandomUseMmx = 0;
            RefillRandom();
        });
        const auto packed = DrawWith(seed, RefillRandomMmx);
        const auto table = DrawWith(seed, RefillRandomByTable);
        EXPECT_EQ(portable, packed) << seed;
        EXPECT_EQ(portable, table) << seed;
    }
}

TEST(RandomTest, GetRandomStaysWithinItsRange) {
    SeedRandom(77);
    for (int i = 0; i < 2000; ++i) {
        // The argument is the largest value allowed, not a count, so 0 can only give 0.
        EXPECT_EQ(GetRandom(0), 0u);
        EXPECT_LE(GetRandom(3), 3u);
        EXPECT_LE(GetRandom(99), 99u);
    }
}

}  // namespace
