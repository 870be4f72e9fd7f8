// Layers shared by the parts: scroller, raster background, sine bars, pointer, frame rate.
#pragma once

// Frees the layers' objects and restarts the bar phase: the next inits create them anew.
void overlay_reset();

void overlay_scroller_init();
void overlay_scroller_exit();
void overlay_scroller_draw();
void overlay_rasters_init();
void overlay_rasters_draw();
void overlay_bars_init();
void overlay_bars_draw();
void overlay_pointer();
void overlay_draw_fps();
