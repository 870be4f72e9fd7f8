// The soundtrack: a bank of 96 synthesized patterns, re-composed into a new
// one-second loop at every part start.
#pragma once

// Builds the pattern bank (showing each pattern's waveform) and starts the first loop.
void soundtrack_build();
// Mixes four new variations into the output second and plays it (nothing while muted).
void soundtrack_restart();
// One random variation of the bank into the music record's work buffer.
void soundtrack_vary();
