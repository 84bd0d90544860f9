// Sending an operation by name to a neighbour whose class is built
// elsewhere (the page widget's layers, the attachment list, the shared
// inspector): the receiver's own argument and result widths are taken as
// they are declared, numbers are converted to them, and nothing is
// reported when the receiver does not answer the operation.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <cstdint>

struct KOT_Loose_Value {
  // 'n' a whole number, 'o' an object (or nil).
  char kind = 'n';
  uint64_t number = 0;
  ZQ_Root *object = nullptr;
};

inline KOT_Loose_Value kot_number(uint64_t value) {
  KOT_Loose_Value v;
  v.number = value;
  return v;
}
inline KOT_Loose_Value kot_object(ZQ_Root *value) {
  KOT_Loose_Value v;
  v.kind = 'o';
  v.object = value;
  return v;
}

// True when the receiver answers `name` with `count` arguments of fitting
// kinds; the result, when asked for, is stored as a number or an object.
bool kot_loose_send(ZQ_Root *receiver, const char *name, const KOT_Loose_Value *args, unsigned count,
                    KOT_Loose_Value *result);

// The common forms.
ZQ_Root *kot_loose_object(ZQ_Root *receiver, const char *name);
// The layers of a page widget, reached through the view master it is (nil
// when the widget is none). Their operations are called on the layer's
// class; their plain fields (animating, state, counts, opacity, template
// type) are still read and set by name, which a layer subclass answers
// under those names.
KOT_Page_Layer *kot_widget_page_layer(ZQ_Root *widget);
KOT_Animation_Layer *kot_widget_animation_layer(ZQ_Root *widget);
KOT_Display_Layer *kot_widget_display_layer(ZQ_Root *widget);
KOT_Page_Swapping_Layer *kot_widget_page_swapping_layer(ZQ_Root *widget);
KOT_Control_Layer *kot_widget_control_layer(ZQ_Root *widget);
uint64_t kot_loose_number(ZQ_Root *receiver, const char *name, uint64_t otherwise);
bool kot_loose_void(ZQ_Root *receiver, const char *name);
bool kot_loose_with_object(ZQ_Root *receiver, const char *name, ZQ_Root *object);
bool kot_loose_with_number(ZQ_Root *receiver, const char *name, uint64_t number);
// An object result of a one-object operation (nil when not answered).
ZQ_Root *kot_loose_object_with_object(ZQ_Root *receiver, const char *name, ZQ_Root *object);
// A number result of a one-object operation (`otherwise` when not answered).
uint64_t kot_loose_number_with_object(ZQ_Root *receiver, const char *name, ZQ_Root *object, uint64_t otherwise);
