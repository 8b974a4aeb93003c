// The game's one source of chance: MT19937, seeded like the 1998 reference code.
#pragma once

#include <cstdint>

inline constexpr int kRandomStateWords = 624;

// The 624 state words, then the copy of the new word 0 that each refill sets before it computes
// words 227 to 623.
extern uint32_t g_RandomState[kRandomStateWords + 1];
// The tempered outputs of the last refill.
extern uint32_t g_RandomOutput[kRandomStateWords];
// The next output to hand out; 624 when all are used.
extern int32_t g_RandomIndex;
// Set when the processor has MMX: the refill then takes its packed form.
extern int32_t g_RandomUseMmx;

void SeedRandom(uint32_t seed);
uint32_t GetNextRandom();
// A number from 0 to n: the next output modulo n + 1.
uint32_t GetRandom(uint32_t n);
// 1 when the processor identification instruction reports MMX.
int HasMmx();
// The standard refill; hands over to the packed one when g_RandomUseMmx is set.
void RefillRandom();
// The same state words and outputs computed with packed 64-bit integer instructions.
void RefillRandomMmx();
// The same again with the matrix term taken from a two-entry table.
void RefillRandomByTable();
