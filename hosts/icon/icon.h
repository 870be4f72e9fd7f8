// The program's icon: the logo picture's pastel letters across a black square, the demo's
// screen. The window program sets it on its window; render_icons writes it as files.
#pragma once
#include <cstdint>
#include <vector>

// The icon at size x size pixels (0x00RRGGBB, top row first); empty when the logo cannot be read.
std::vector<uint32_t> icon_render(int size);
