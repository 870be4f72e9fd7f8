// The soundtrack's bank of 96 synthesized patterns: seven groups of sines,
// squares and noise on the notes of the compiled-in note table.
#pragma once

struct MUSIC;
struct SAMPLE;

// Bank position of the first pattern of each group.
inline constexpr int bank_group_first[7] = {0, 24, 36, 48, 60, 72, 84};

// Synthesizes the 96 patterns in bank order into music's bank, calling
// shown(pattern) after each one is added (null: nothing is shown).
void bank_compose(MUSIC* music, void (*shown)(SAMPLE* pattern));
