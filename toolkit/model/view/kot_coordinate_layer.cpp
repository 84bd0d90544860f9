/*
 * Implements two view layers: one that stores a page rectangle and its view-unit counterpart, and
 * one that runs the root graphic's draw pass and forwards redisplay requests to a host view. Both
 * archive by letting the base layer code its part first and then using their own two-entry key
 * table, addressed by index. The tables are built once, on first need, and shared by all
 * instances. The draw part is looked up again on each draw or update, and a missing draw part or
 * host view turns the matching step into a no-op.
 */
#include "toolkit/model/view/kot_coordinate_layer.h"

#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_drawing_device.h"
#include "toolkit/model/image/kot_image_data.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/view/internal/kot_view_support.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <mutex>

namespace {

KOT_Once coordinate_layer_once("KOT_Coordinate_Layer");
std::once_flag coordinate_once, display_once;
KOF_String_List *coordinate_keys_ = nullptr;
KOF_String_List *display_keys_ = nullptr;

KOF_String_List *coordinate_keys() {
  // The class setup, the initializer and the coders can each be the first caller; call_once builds
  // the table a single time and makes the pointer visible to other threads before they return it.
  std::call_once(coordinate_once, [] {
    // Order matters: index 0 is view_rectangle and index 1 is page_rectangle in both encode and
    // decode, so a reordering here must be matched there.
    const KOF_C_String records[] = {kot_key_record("view_rectangle"), kot_key_record("page_rectangle")};
    coordinate_keys_ = KOF_string_list_from_records(records, 2);
  });
  return coordinate_keys_;
}

KOF_String_List *display_keys() {
  std::call_once(display_once, [] {
    const KOF_C_String records[] = {kot_key_record("is_opaque"), kot_key_record("forces_full_display")};
    display_keys_ = KOF_string_list_from_records(records, 2);
  });
  return display_keys_;
}

// The root graphic's draw part.
KOT_Graphic_Draw *root_draw_part(ZQ_Root *view_master) {
  // The cast gives null when the slot yields nothing or a part of another type, so callers test
  // the result before using it.
  return dynamic_cast<KOT_Graphic_Draw *>(kot_view_part_of(kot_view_root_layer(view_master), KOT_SLOT_DRAW));
}

// The two families of drawing contexts a draw pass meets: the image-data
// contexts (the graph engine's drawing contexts and page writers) and the
// interface kit's drawing devices. Anything else is drawn into unclipped.
template <class F>
void with_drawing_context(ZQ_Root *context, F &&call) {
  // The callable is instantiated for both pointer types, so a method it uses must exist on both. A
  // null context matches neither cast and the call is skipped.
  if (auto *image_data = dynamic_cast<KOT_Image_Data *>(context)) call(image_data);
  else if (auto *device = dynamic_cast<KOT_Drawing_Device *>(context)) call(device);
}

}  // namespace

extern "C" void KOT_coordinate_layer_class_setup(int32_t mode) {
  // Modes other than 1 do nothing. Instances do not depend on this setup, because coordinate_keys
  // and display_keys also build their tables on demand.
  if (mode == 1) KOT_run_once(coordinate_layer_once, [] {
    coordinate_keys();
    display_keys();
  });
}

ZQ_DEFINE_CLASS(KOT_Coordinate_Layer, KOT_View_Layer, {}, {})
ZQ_DEFINE_CLASS(KOT_Display_Layer, KOT_View_Layer, {}, {})

// ---------------------------------------------------------------------------
// Coordinate layer.

KOT_Coordinate_Layer *KOT_Coordinate_Layer::KOT_init_with_view_master(ZQ_Root *v) {
  coordinate_keys();
  KOT_View_Layer::KOT_init_with_view_master(v);
  page_rectangle = {};
  view_rectangle = {};
  return this;
}

void KOT_Coordinate_Layer::KOT_update_coordinate_mapping_to(KOT_Rectangle, KOT_Rectangle) {
  kot_report_overload(ZQ_SEL("KOT_update_coordinate_mapping:to:"), this, "Need to update coordinate mapping.");
}

void KOT_Coordinate_Layer::KOT_host_view_will_move_to_window(ZQ_Root *) {}
void KOT_Coordinate_Layer::KOT_host_view_did_move_to_window() {}

KOF_String_List *KOT_Coordinate_Layer::get_KOF_key_table() { return coordinate_keys(); }

void KOT_Coordinate_Layer::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Layer::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = kot_dictionary_coder(coder);
  // Without a dictionary coder the base's values are already written and the two rectangles are
  // left out.
  if (!c) return;
  c->KOT_encode_box_for_key(&view_rectangle, kot_key_at(coordinate_keys(), 0));
  c->KOT_encode_box_for_key(&page_rectangle, kot_key_at(coordinate_keys(), 1));
}

void KOT_Coordinate_Layer::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Layer::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = kot_dictionary_coder(coder);
  if (!c) return;
  uint32_t status = 0;
  c->KOT_decode_box_for_key_status(&view_rectangle, kot_key_at(coordinate_keys(), 0), &status);
  c->KOT_decode_box_for_key_status(&page_rectangle, kot_key_at(coordinate_keys(), 1), &status);
}

// ---------------------------------------------------------------------------
// Display layer.

KOT_Display_Layer *KOT_Display_Layer::KOT_init_with_view_master(ZQ_Root *v) {
  display_keys();
  KOT_View_Layer::KOT_init_with_view_master(v);
  is_opaque = 0;
  forces_full_display = 0;
  // Neither this initializer nor decoding supplies a host view; until set_KOT_host_view is called,
  // redisplay requests have no view to reach.
  host_view = nullptr;
  return this;
}

void KOT_Display_Layer::KOT_update_drawing_data() {
  if (KOT_Graphic_Draw *draw = root_draw_part(view_master)) draw->KOT_update_drawing_data();
}

void KOT_Display_Layer::HK_draw_in_context(ZQ_Root *context) {
  ZQ_Root *root = kot_view_root_layer(view_master);
  KOT_Graphic_Draw *draw = root_draw_part(view_master);
  // Opening and closing the root graphic depend only on the context's type, not on the draw part,
  // so the two calls stay paired even when there is nothing to paint.
  with_drawing_context(context, [root](auto *drawing) {
    drawing->HK_clip_to_bounds();
    drawing->KOT_begin_graphic(root);
  });
  if (draw) draw->HK_draw_in_context(context);
  with_drawing_context(context, [](auto *drawing) { drawing->KOT_end_graphic(); });
}

void KOT_Display_Layer::KOT_draw_with_focus_lock(ZQ_Root *context) {
  KOT_Graphic_Draw *draw = root_draw_part(view_master);
  // Resolved once into a local, so the unlock goes to the same view as the lock even if host_view
  // changes while drawing.
  KOI_View *view = kot_view_as_view(host_view);
  if (view) view->KOI_lock_focus();
  with_drawing_context(context, [](auto *drawing) {
    // The clip follows the reset so that it belongs to the state the draw part paints with. Unlike
    // HK_draw_in_context, this pass does not open or close the root graphic.
    drawing->HK_reset_graphics_state();
    drawing->HK_clip_to_bounds();
  });
  if (draw) draw->HK_draw_in_context(context);
  if (view) view->KOI_unlock_focus();
}

void KOT_Display_Layer::KOT_display_in_rectangle(KOT_Rectangle rectangle) {
  // The rectangle is a by-value copy, scaled in place for a widget host; a host view of another
  // kind gets it unscaled.
  if (KOT_Widget_Host_View *host = kot_view_as_host(host_view)) host->KOT_scale_rectangle_to_view(&rectangle);
  if (KOI_View *view = kot_view_as_view(host_view)) view->KOI_display_in_rect(rectangle);
}

void KOT_Display_Layer::KOT_set_needs_display() {
  if (KOI_View *view = kot_view_as_view(host_view)) view->KOI_does_need_displayed = 1;
}

// forces_full_display is not consulted here or in the other display methods; the caller chooses
// between marking the whole view and asking for a part.
void KOT_Display_Layer::KOT_deferred_display_in_rectangle(KOT_Rectangle rectangle) {
  if (KOT_Widget_Host_View *host = kot_view_as_host(host_view)) host->KOT_scale_rectangle_to_view(&rectangle);
  if (KOI_View *view = kot_view_as_view(host_view)) view->KOI_deferred_display_in_rect(rectangle);
}

KOF_String_List *KOT_Display_Layer::get_KOF_key_table() { return display_keys(); }

void KOT_Display_Layer::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Layer::KOF_encode_with_coder(coder);
  if (!coder) return;
  // The default given is 0, the value the initializer sets for both flags; keep the two in step.
  coder->KOF_encode_bool_for_key_default(is_opaque, kot_key_at(display_keys(), 0), 0);
  coder->KOF_encode_bool_for_key_default(forces_full_display, kot_key_at(display_keys(), 1), 0);
}

void KOT_Display_Layer::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Layer::KOF_decode_values_from_coder(coder);
  if (!coder) return;
  uint32_t status = 0;
  is_opaque = coder->KOF_decode_bool_for_key_status(is_opaque, kot_key_at(display_keys(), 0), &status);
  forces_full_display =
      coder->KOF_decode_bool_for_key_status(forces_full_display, kot_key_at(display_keys(), 1), &status);
}
