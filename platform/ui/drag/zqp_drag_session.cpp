/*
 * Keeps a drag in a record the caller owns and computes the slide back from its two points. Calls
 * go begin, drop, then one step per tick until it answers false; a further step would start the
 * slide again.
 */
#include "platform/ui/drag/zqp_drag_session.h"

void ZQP_drag_session_begin(ZQP_Drag_Session *session, double start_x, double start_y) {
  if (!session) return;
  *session = ZQP_Drag_Session{};
  session->start_x = session->drop_x = start_x;
  session->start_y = session->drop_y = start_y;
  session->is_dragging = true;
}

void ZQP_drag_session_drop(ZQP_Drag_Session *session, double drop_x, double drop_y) {
  if (!session) return;
  session->drop_x = drop_x;
  session->drop_y = drop_y;
  session->is_dragging = false;
  session->step = 0;
}

bool ZQP_drag_session_step(ZQP_Drag_Session *session, double *x, double *y) {
  if (!session) return false;
  session->step += 1;
  if (session->step >= ZQP_DRAG_SLIDE_STEPS) {
    session->step = 0;
    return false;
  }
  // With start 0 and drop 80, step 1 gives 70 and step 7 gives 10.
  const double left = double(ZQP_DRAG_SLIDE_STEPS - session->step) / double(ZQP_DRAG_SLIDE_STEPS);
  if (x) *x = session->start_x + (session->drop_x - session->start_x) * left;
  if (y) *y = session->start_y + (session->drop_y - session->start_y) * left;
  return true;
}
