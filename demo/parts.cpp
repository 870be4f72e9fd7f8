#include "demo/parts.h"

#include "demo/demo.h"
#include "demo/frame.h"
#include "platform/fps.h"
#include "platform/winkbd.h"

bool parts_end_frame() {
  demo_composite();
  winkbd_read(keyboard);
  demo_handle_key(keyboard);
  if (control & 2) {
    control &= static_cast<unsigned char>(~2);
    return true;
  }
  fps_measure(fps);
  fps_wait(fps);
  return false;
}
