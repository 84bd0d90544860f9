// An image drag on the headless layer: where the image started, where it
// was let go, and the slide back of a refused drop. The slide back runs in
// eight steps, one per tick of a timer on the run loop's clock: steps 1 to
// 7 place the image 7/8 to 1/8 of the way from the start to the drop point,
// step 8 ends the session.
#pragma once

#include <cstdint>

constexpr uint32_t ZQP_DRAG_SLIDE_STEPS = 8;
// Seconds between two slide-back steps.
constexpr double ZQP_DRAG_SLIDE_INTERVAL = 0.1;

struct ZQP_Drag_Session {
  double start_x = 0, start_y = 0;  // the image centre at the start
  double drop_x = 0, drop_y = 0;    // the image centre where it was let go
  uint32_t step = 0;                // 0 .. ZQP_DRAG_SLIDE_STEPS
  bool is_dragging = false;
};

void ZQP_drag_session_begin(ZQP_Drag_Session *session, double start_x, double start_y);
// The drop: the session stops dragging and the slide back starts at step 0.
void ZQP_drag_session_drop(ZQP_Drag_Session *session, double drop_x, double drop_y);
// One slide-back step: the step count grows by one; while it is below the
// last step the image centre goes to `x`, `y` and the answer is true; the
// last step resets the count to 0 and answers false (the image goes away).
bool ZQP_drag_session_step(ZQP_Drag_Session *session, double *x, double *y);
