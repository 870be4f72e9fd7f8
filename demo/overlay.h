// Layers shared by the parts: scroller, raster background, sine bars, pointer, frame rate.
#pragma once

// Frees the layers' objects and restarts the bar phase: the next inits create them anew.
void overlay_reset();

void demo_scroller_init();
void demo_scroller_exit();
void demo_scroller_draw();
void demo_rasters_init();
void demo_rasters_draw();
void demo_bars_init();
void demo_bars_draw();
void demo_pointer();
void demo_draw_fps();
