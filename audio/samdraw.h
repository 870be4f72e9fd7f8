// SAMDRAW: an oscilloscope picture of the sound a SAM record holds. Each column of
// the target gets one vertical line from the middle row; positive items reach
// downwards, full scale +-32768 to the top and bottom rows.
#pragma once
#include <cstdint>
#include "core/info.h"

struct SAM;
struct IMG;

struct SAMDRAW {
  SAM* sam;             // the source (not owned)
  IMG* target;          // drawn from its top-left corner over its whole size (not owned)
  uint32_t background;  // 0x808080 on creation
  uint32_t wave;        // 0xFFFFFF on creation
  uint32_t marker;      // 0 on creation
  int32_t first;        // first item drawn
  int32_t last;         // last item drawn
};

extern const INFO samdraw_info;
extern const unsigned char samdraw_debug;

// A record with the default colours; when memory runs out the program ends with exit code -1.
SAMDRAW* samdraw_new();
// Frees the record only.
void samdraw_free(SAMDRAW** owner);
// Fills the target with the background and draws items first..last, one column
// each in 16.16 steps; the range is clamped to the sample and stored back.
void samdraw_draw(SAMDRAW* d);
// Marker lines at the columns of the largest and the smallest item.
void samdraw_draw_peaks(SAMDRAW* d);

void samdraw_error();
