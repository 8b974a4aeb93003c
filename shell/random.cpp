#include "shell/random.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <emmintrin.h>
#define VANTORRA_PACKED_RANDOM 1
#endif

uint32_t g_RandomState[kRandomStateWords + 1];
uint32_t g_RandomOutput[kRandomStateWords];
int32_t g_RandomIndex = kRandomStateWords;
int32_t g_RandomUseMmx = 0;

namespace {

constexpr int kN = kRandomStateWords;
constexpr int kM = 397;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kMatrix = 0x9908B0DFu;

uint32_t Twist(uint32_t word, uint32_t next, uint32_t far) {
    const uint32_t y = (word & kUpperMask) | (next & kLowerMask);
    return far ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrix : 0u);
}

uint32_t Temper(uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void TemperAll() {
    for (int k = 0; k < kN; ++k)
        g_RandomOutput[k] = Temper(g_RandomState[k]);
    g_RandomIndex = 0;
}

#ifdef VANTORRA_PACKED_RANDOM
// Two words at once: y = (word i & upper) | (word i+1 & lower); word i = far ^ (y >> 1) ^ mag.
inline __m128i TwistPair(__m128i word, __m128i next, __m128i far) {
    const __m128i upper = _mm_set1_epi32(static_cast<int>(kUpperMask));
    const __m128i lower = _mm_set1_epi32(static_cast<int>(kLowerMask));
    const __m128i one = _mm_set1_epi32(1);
    const __m128i matrix = _mm_set1_epi32(static_cast<int>(kMatrix));
    const __m128i y = _mm_or_si128(_mm_and_si128(word, upper), _mm_and_si128(next, lower));
    const __m128i odd = _mm_cmpeq_epi32(_mm_and_si128(y, one), one);
    return _mm_xor_si128(_mm_xor_si128(far, _mm_srli_epi32(y, 1)), _mm_and_si128(odd, matrix));
}

inline __m128i Load2(const uint32_t* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

inline void Store2(uint32_t* p, __m128i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}
#endif

}  // namespace

void SeedRandom(uint32_t x) {
    for (int i = 0; i < kN; ++i) {
        g_RandomState[i] = x & 0xFFFF0000u;
        x = 69069u * x + 1u;
        g_RandomState[i] |= x >> 16;
        x = 69069u * x + 1u;
    }
    g_RandomUseMmx = HasMmx();
    RefillRandom();
}

int HasMmx() {
#ifndef VANTORRA_PACKED_RANDOM
    return 0;
#else
    // On x86-64 the identification instruction always exists, so the flags-register toggle test
    // that older processors need holds by definition.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0 || eax == 0) return 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return 0;
    return (edx & (1u << 23)) != 0 ? 1 : 0;
#endif
}

void RefillRandom() {
    if (g_RandomUseMmx != 0) {
        RefillRandomMmx();
        return;
    }
    uint32_t* mt = g_RandomState;
    for (int i = 0; i < kN - kM; ++i)
        mt[i] = Twist(mt[i], mt[i + 1], mt[i + kM]);
    mt[kN] = mt[0];
    for (int i = kN - kM; i < kN; ++i)
        mt[i] = Twist(mt[i], mt[i + 1], mt[i + kM - kN]);
    TemperAll();
}

void RefillRandomMmx() {
#ifndef VANTORRA_PACKED_RANDOM
    // Without packed instructions the standard refill gives the same words.
    g_RandomUseMmx = 0;
    RefillRandom();
#else
    uint32_t* mt = g_RandomState;
    // Words 0 to 225 two at a time, then word 226 alone.
    for (int i = 0; i < 226; i += 2)
        Store2(&mt[i], TwistPair(Load2(&mt[i]), Load2(&mt[i + 1]), Load2(&mt[i + kM])));
    mt[226] = Twist(mt[226], mt[227], mt[226 + kM]);
    mt[kN] = mt[0];
    // Words 227 to 624 two at a time: the pair 623, 624 reads the copy of the new word 0 and
    // overwrites the copy, which the next refill sets again before it reads it.
    for (int i = 227; i < kN - 1; i += 2)
        Store2(&mt[i], TwistPair(Load2(&mt[i]), Load2(&mt[i + 1]), Load2(&mt[i + kM - kN])));
    // The last pair's second word would read past the state; its upper half is never used.
    const __m128i next = _mm_cvtsi32_si128(static_cast<int>(mt[kN]));
    Store2(&mt[kN - 1], TwistPair(Load2(&mt[kN - 1]), next, Load2(&mt[kN - 1 + kM - kN])));
    // Tempering four outputs at a time.
    const __m128i b = _mm_set1_epi32(static_cast<int>(0x9D2C5680u));
    const __m128i c = _mm_set1_epi32(static_cast<int>(0xEFC60000u));
    for (int k = 0; k < kN; k += 4) {
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&mt[k]));
        y = _mm_xor_si128(y, _mm_srli_epi32(y, 11));
        y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi32(y, 7), b));
        y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi32(y, 15), c));
        y = _mm_xor_si128(y, _mm_srli_epi32(y, 18));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&g_RandomOutput[k]), y);
    }
    g_RandomIndex = 0;
#endif
}

void RefillRandomByTable() {
    static const uint32_t kMagnitude[2] = {0u, kMatrix};
    uint32_t* mt = g_RandomState;
    for (int i = 0; i < kN - kM; ++i) {
        const uint32_t y = (mt[i] & kUpperMask) | (mt[i + 1] & kLowerMask);
        mt[i] = mt[i + kM] ^ (y >> 1) ^ kMagnitude[y & 1u];
    }
    mt[kN] = mt[0];
    for (int i = kN - kM; i < kN; ++i) {
        const uint32_t y = (mt[i] & kUpperMask) | (mt[i + 1] & kLowerMask);
        mt[i] = mt[i + kM - kN] ^ (y >> 1) ^ kMagnitude[y & 1u];
    }
    TemperAll();
}

uint32_t GetNextRandom() {
    if (g_RandomIndex >= kN) RefillRandom();
    return g_RandomOutput[g_RandomIndex++];
}

uint32_t GetRandom(uint32_t n) {
    // n + 1 wraps to 0 for n = 0xFFFFFFFF, where every output is already in range.
    const uint32_t range = n + 1u;
    const uint32_t value = GetNextRandom();
    return range == 0 ? value : value % range;
}
