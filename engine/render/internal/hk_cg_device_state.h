// What the cairo drawing context keeps of its device's state beside the
// cairo context: the stroke and fill colours (cairo has one source) and
// their copies for every open device save, so that a restore brings the
// colours back with the rest of the device state and no restore ever pops
// more than was saved (cairo refuses an unbalanced restore for good).
#pragma once

#include "engine/render/hk_cg_drawing_context.h"

#include <vector>

struct HK_CG_Device_State {
  HK_Device_Color stroke = {0, 0, 0, 1};
  HK_Device_Color fill = {0, 0, 0, 1};
  struct Saved {
    HK_Device_Color stroke;
    HK_Device_Color fill;
  };
  std::vector<Saved> saved;
  // The device's surface, referenced: a cairo context in its error state
  // no longer answers its target, and the replacement draws there.
  struct _cairo_surface *target = nullptr;
};

// cairo's matrix of an affine map (a11, a12, a21, a22, tx, ty), and back.
struct _cairo_matrix;
struct _cairo;
void HK_cairo_matrix_of_affine(const KOT_Affine &a, _cairo_matrix *m);
KOT_Affine HK_affine_of_cairo_matrix(const _cairo_matrix &m);
// True when cairo accepts the map as a transform and can draw with it:
// finite, invertible, and within the scales and offsets cairo handles.
bool HK_affine_is_sendable(const KOT_Affine &a);
// Applies the map before the device's transform (as cairo_transform)
// when both it and the result are finite and invertible, and answers
// true; otherwise the device keeps its transform (cairo would refuse it
// and stop drawing for good) and the answer is false.
bool HK_device_transform(_cairo *device, const KOT_Affine &a);
// Replaces a device cairo left in its error state when the scope ends: the
// operations that paint, clip and restore end with a device that draws.
struct HK_Device_Recovery {
  HK_CG_Drawing_Context *context;
  ~HK_Device_Recovery() { context->HK_recover_device(); }
};
// Reports a transform the device refused (not finite or not invertible).
void HK_report_unsendable_transform(ZQ_Root *context, const char *operation);

