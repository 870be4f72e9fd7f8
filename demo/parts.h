// The steps that end every frame of a demo part.
#pragma once

// Composites the frame, reads and handles one key, then either takes a pending skip
// request (true: the part ends now, unmeasured) or measures the frame and sleeps the
// rest of its period (false).
bool parts_end_frame();
