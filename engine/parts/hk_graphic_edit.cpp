/*
 * Lets a graphic on a page be edited: hit tests, resize handles, creation and resizing with the
 * mouse, menus, cached drawing and the link to the inspector. A mouse event enters through
 * KOT_resize_with_event_record, which sends it to point editing or to KOT_resize_with_event; the
 * latter makes a snapped data point of it and hands it to resize_press, resize_drag or resize_end.
 * Those three share resize_state, drag_rect, last_point, active_handle and did_change, so a press
 * has to come first and a release has to close the sequence. The helpers at the top walk from the
 * master to its draw part, view, page, document and owner layer, and answer null where a link is
 * missing, so callers can skip that step.
 */
#include "engine/parts/hk_graphic_edit.h"

#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_data_text.h"
#include "engine/parts/hk_frame_adapter_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/parts/hk_page_image_cache_interface.h"
#include "engine/parts/hk_vertex_index_helper_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <string_view>

namespace {

std::once_flag edit_descriptor_once;
HK_Kind_Descriptor *edit_descriptor = nullptr;

// The once flag makes the first call decide: its finish and run_mode values go into the
// descriptor, and those of later calls are ignored. So a class setup that is to pass finish 1 has
// to run before HK_kind_descriptor is first asked.
void edit_describe(uint8_t finish, uint32_t run_mode) {
  std::call_once(edit_descriptor_once,
                 [&] { edit_descriptor = HK_describe_kind("HK_Graphic_Edit", finish, run_mode); });
}

// The descriptor of the receiver's own class (each edit class answers its
// own), sent by name.
HK_Kind_Descriptor *edit_descriptor_of(const ZQ_Root *part) {
  const ZQ_Class *cls = part->get_KOF_class();
  ZQ_Selector selector = ZQ_SEL("HK_kind_descriptor");
  ZQ_Root *answer = nullptr;
  // A class without the operation gives null instead of a failed send, so callers must test the
  // answer.
  if (!cls->KOF_responds_to_selector(selector)) return nullptr;
  if (!cls->KOF_perform_selector_with_arguments(selector, "@", nullptr, &answer)) return nullptr;
  return dynamic_cast<HK_Kind_Descriptor *>(answer);
}

// Null in gives null out, here and in the lookups below, which lets them be chained without tests
// between. A draw part of another class also counts as missing.
HK_Graphic_Draw *edit_draw_of(KOT_Graphic_Master *m) { return m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr; }

HK_Coordinate_Mapping *edit_mapping_of(KOT_Graphic_Master *m) {
  HK_Graphic_Draw *draw = edit_draw_of(m);
  return draw ? draw->coordinate_mapping : nullptr;
}

KOT_View_Master *edit_view_of(KOT_Graphic_Master *m) {
  return m ? dynamic_cast<KOT_View_Master *>(m->widget) : nullptr;
}

KOT_Page_Layer *edit_page_layer_of(KOT_Graphic_Master *m) {
  KOT_View_Master *view = edit_view_of(m);
  return view ? view->get_KOT_page_layer() : nullptr;
}

// Goes master, widget, page layer, document. A graphic that is not yet in a view has no document,
// and with it no cursor set, user facility or inspector.
KOT_Controls_Holder *edit_document_of(KOT_Graphic_Master *m) {
  KOT_Page_Layer *layer = edit_page_layer_of(m);
  return layer ? dynamic_cast<KOT_Controls_Holder *>(layer->get_KOT_document()) : nullptr;
}

KOT_Cursor_Set *edit_cursor_set_of(KOT_Graphic_Master *m) {
  KOT_Controls_Holder *document = edit_document_of(m);
  return document ? dynamic_cast<KOT_Cursor_Set *>(document->get_KOT_cursor_set()) : nullptr;
}

// The layer is the edit part of the owning graphic, so a root graphic has none and gets no
// snapping, status text or edit highlight.
HK_Layer_Edit_Interface *edit_owner_layer_of(KOT_Graphic_Master *m) {
  KOT_Graphic_Master *owner = m ? m->owner_graphic : nullptr;
  return owner ? dynamic_cast<HK_Layer_Edit_Interface *>(owner->edit_part) : nullptr;
}

// The owner layer's read-out panel when it is shown (dismiss kind not 0).
KOT_Cursor_Selector *edit_shown_readout_of(KOT_Graphic_Master *m) {
  HK_Layer_Edit_Interface *layer = edit_owner_layer_of(m);
  KOT_Cursor_Selector *readout = layer ? layer->get_HK_message_selector() : nullptr;
  return readout && readout->get_KOT_dismiss_kind() != 0 ? readout : nullptr;
}

// The tolerance (device pixels) in the mapping's units, both axes.
KOG_Point edit_tolerance_in_data(HK_Coordinate_Mapping *mapping, double tolerance) {
  KOG_Point t{tolerance, tolerance};
  mapping->HK_scale_view_size_from_device(&t);
  // A mapping with a reversed axis can turn a size negative. Callers subtract the tolerance from
  // the minimum and add it to the maximum, so a negative value would shrink the target instead of
  // widening it.
  return KOG_Point{std::fabs(t.x), std::fabs(t.y)};
}

// An event that is null or of another class falls back to 3 pixels.
double edit_event_tolerance(ZQ_Root *event) {
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  return record ? record->hit_tolerance : 3.0;
}

// Orders the corners axis by axis: (5, 2)-(1, 8) becomes (1, 2)-(5, 8). The information that an
// axis was crossed is lost here, so a caller that needs it has to compare the corners first.
KOT_Rectangle edit_normalized(KOT_Rectangle r) {
  if (r.minimum.x > r.maximum.x) std::swap(r.minimum.x, r.maximum.x);
  if (r.minimum.y > r.maximum.y) std::swap(r.minimum.y, r.maximum.y);
  return r;
}

// The texts of the resize modes, mode by mode.
const char *const k_edit_status_texts[] = {"Resize Undertermined",  "Resize Horizontally",    "Resize Vertically",
                                           "Resize Horizontally",   "Resize Vertically",      "Resize From Lower Left",
                                           "Resize From Upper Left", "Resize From Upper Right", "Resize From Lower Right"};

// The mode a flip leads to: edges swap sides, corners move to the corner
// the flipped axes give.
uint32_t edit_flipped_mode(uint32_t mode, bool fx, bool fy) {
  switch (mode) {
    case HK_RESIZE_LEFT: return fx ? HK_RESIZE_RIGHT : mode;
    case HK_RESIZE_RIGHT: return fx ? HK_RESIZE_LEFT : mode;
    case HK_RESIZE_TOP: return fy ? HK_RESIZE_BOTTOM : mode;
    case HK_RESIZE_BOTTOM: return fy ? HK_RESIZE_TOP : mode;
    default: break;
  }
  // The range test needs the four corner modes to be numbered in a row, from lower left to lower
  // right. The undetermined mode falls outside it and comes back unchanged.
  if (mode < HK_RESIZE_LOWER_LEFT || mode > HK_RESIZE_LOWER_RIGHT) return mode;
  bool left = mode == HK_RESIZE_LOWER_LEFT || mode == HK_RESIZE_UPPER_LEFT;
  bool lower = mode == HK_RESIZE_LOWER_LEFT || mode == HK_RESIZE_LOWER_RIGHT;
  // Side and height flip independently. A lower-left handle with fx alone becomes lower right;
  // with both fx and fy it becomes upper right.
  if (fx) left = !left;
  if (fy) lower = !lower;
  if (left) return lower ? HK_RESIZE_LOWER_LEFT : HK_RESIZE_UPPER_LEFT;
  return lower ? HK_RESIZE_LOWER_RIGHT : HK_RESIZE_UPPER_RIGHT;
}

// The localised title of a menu entry: the table of the user facility's
// default loader, else the English text.
// Localises a menu title: the engine's own bundle holds the table; a table
// of the same name in the facility's default (main) bundle overrides it.
void edit_menu_title(KOF_Widestring *out, const char *english, const char *key_text, KOT_Bundle_Loader *engine,
                     KOT_Bundle_Loader *main_loader) {
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  text->KOF_append_characters_length(english, static_cast<uint32_t>(std::strlen(english)));
  ZQ_Ref<KOF_String> key((new KOF_String)->KOF_init());
  key->KOF_append_characters_length(key_text, static_cast<uint32_t>(std::strlen(key_text)));
  ZQ_Ref<KOF_String> table((new KOF_String)->KOF_init());
  table->KOF_append_characters_length("HKB_peak_menu", 13);
  // Both loaders work on the same text, the engine's first, so a translation found by the main
  // loader is the one that stays. A null loader is skipped, and with neither present the English
  // text is used.
  for (KOT_Bundle_Loader *loader : {engine, main_loader})
    if (loader) loader->KOT_localize_string_key_table(text.get(), key.get(), table.get());
  out->KOF_set_from_utf8(std::string_view(text->characters, text->length));
}

}  // namespace

// The base initialiser runs first; if it fails, null is returned before a field of this class is
// touched.
HK_Graphic_Edit *HK_Graphic_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!KOT_Graphic_Edit::KOT_init_with_master(master_object)) return nullptr;
  rotation_angle = 0;
  does_force_alternate_edit = does_force_shift_edit = 0;
  resize_state = HK_RESIZE_STATE_NONE;
  highlight_style = HK_HIGHLIGHT_DEFAULT;
  // A null cursor means "not chosen yet": the next resize event then calls choose_cursor. Code
  // that changes the handle or the draw state resets it to null for that reason.
  cursor = nullptr;
  press_point = last_point = KOT_Point{0, 0};
  did_change = 0;
  drag_rect = KOT_Rectangle{};
  highlight_mode = 0;
  saved_stroke_color = saved_fill_color = saved_gradient_end_color = KOT_Color_Record{};
  saved_gradient_type = 0;
  emphasis_mode = 0;
  does_draw_edit_highlight = 0;
  // In frame mode mouse events resize the graphic; they reach HK_edit_points_with_mouse once the
  // mode is set to points.
  edit_mode = HK_EDIT_MODE_FRAME;
  return this;
}

KOT_Graphic_Master *HK_Graphic_Edit::hk_master() const { return dynamic_cast<KOT_Graphic_Master *>(master); }

HK_Graphic_Attributes *HK_Graphic_Edit::hk_attributes() const {
  HK_Graphic_Draw *draw = edit_draw_of(hk_master());
  return draw ? draw->attributes : nullptr;
}

// ---- Class operations ----

HK_Kind_Descriptor *HK_Graphic_Edit::HK_kind_descriptor() {
  // Asks for the descriptor on demand, in case the class setup has not made it yet. After the
  // first description this call has no further effect.
  edit_describe(0, static_cast<uint32_t>(KOT_run_mode()));
  return edit_descriptor;
}

KOF_String *HK_Graphic_Edit::HK_help_page() {
  HK_Kind_Descriptor *d = HK_kind_descriptor();
  return d ? d->get_HK_help_page_path() : nullptr;
}

uint32_t HK_Graphic_Edit::HK_drag_create_restriction() { return HK_DRAG_CREATE_ANYWHERE; }

// All 32 permission bits are set, whatever the argument, so the base holds no kind of move back.
uint32_t HK_Graphic_Edit::KOT_move_permission_for(ZQ_Root *) { return 0xFFFFFFFFu; }

// Makes the graphic through its kind's class information and puts its edit part straight into the
// edited state. A parent that is not a graphic master is passed on as null, and null is returned
// if the kind has no information or makes no graphic.
KOT_Graphic_Master *HK_new_edited_graphic_of_kind(ZQ_Class *kind, ZQ_Root *parent) {
  HK_Class_Information *information = HK_class_information_of(kind);
  if (!information) return nullptr;
  KOT_Graphic_Master *graphic =
      information->HK_new_graphic_with_parent(dynamic_cast<KOT_Graphic_Master *>(parent));
  if (!graphic) return nullptr;
  if (KOT_Graphic_Edit *edit = graphic->edit_part) {
    // KOT_resize_with_event turns away a graphic that is not both inspectable and selected, so
    // without these flags the new graphic could not be sized by the drag that follows.
    edit->is_inspectable = 1;
    edit->is_being_edited = 1;
    edit->is_selected = 1;
    edit->does_show_selection = 1;
  }
  return graphic;
}

ZQ_Root *HK_Graphic_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t, ZQ_Root *parent) {
  KOT_Graphic_Master *graphic = HK_new_edited_graphic_of_kind(kind, parent);
  if (!graphic) return nullptr;
  HK_Graphic_Draw *draw = edit_draw_of(graphic);
  // The variant is ignored here. A graphic without an attributes record is still returned, with
  // its paint as its kind made it; one without a fill color gets the fill mode alone.
  if (HK_Graphic_Attributes *a = draw ? draw->attributes : nullptr) {
    a->fill_mode = HK_FILL_WINDING;
    if (a->fill_color)
      HK_set_color_record(a->fill_color, KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0, 0, 1, 1, 0, 0, -1});
  }
  return graphic;
}

// ---- Hit tests ----

uint8_t HK_Graphic_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // The three flags are cleared before the first early return, so a failed test cannot leave the
  // hit of an earlier one standing.
  was_hit = hit_flag_one = hit_flag_two = 0;
  KOT_Graphic_Master *m = hk_master();
  HK_Graphic_Draw *draw = edit_draw_of(m);
  if (!draw || !draw->does_draw || !context) return 0;
  // Without the precheck a graphic that draws counts as hit wherever the point lies; the bounds
  // are compared just when the context asks for it.
  if (context->bounds_precheck) {
    HK_Coordinate_Mapping *mapping = draw->coordinate_mapping;
    if (!mapping || !m->bounds_part) return 0;
    const KOG_Point t = edit_tolerance_in_data(mapping, context->hit_tolerance);
    const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
    const KOG_Point p = context->hit_point;
    // The graphic bounds are widened by the tolerance, edges included. With x from 10 to 20 and a
    // tolerance of 2 data units, points from 8 to 22 pass.
    if (p.x < g.minimum.x - t.x || p.y < g.minimum.y - t.y || p.x > g.maximum.x + t.x || p.y > g.maximum.y + t.y)
      return 0;
  }
  was_hit = hit_flag_one = hit_flag_two = 1;
  return 1;
}

// Tests a rectangle instead of a point: the hit is its overlap with the widened graphic bounds.
// Unlike KOT_hit_test it needs the mapping and the bounds part in each case, and takes the
// tolerance from the event.
uint8_t HK_Graphic_Edit::HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) {
  was_hit = hit_flag_one = hit_flag_two = 0;
  KOT_Graphic_Master *m = hk_master();
  HK_Graphic_Draw *draw = edit_draw_of(m);
  if (!draw || !draw->does_draw || !draw->coordinate_mapping || !m->bounds_part) return 0;
  const KOG_Point t = edit_tolerance_in_data(draw->coordinate_mapping, edit_event_tolerance(event));
  // A selection dragged up or to the left arrives with its corners reversed, and the overlap test
  // below needs ordered ones.
  const KOT_Rectangle q = edit_normalized(query);
  const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
  // Two ranges overlap when the smaller maximum reaches the larger minimum. For a query of 21 to
  // 25, bounds of 10 to 20 and a tolerance of 2, this is 22 >= 21, a hit. Touching counts, and a
  // query of no size works as a point.
  const bool x = std::fmin(q.maximum.x, g.maximum.x + t.x) >= std::fmax(q.minimum.x, g.minimum.x - t.x);
  const bool y = std::fmin(q.maximum.y, g.maximum.y + t.y) >= std::fmax(q.minimum.y, g.minimum.y - t.y);
  was_hit = x && y;
  if (was_hit) hit_flag_one = hit_flag_two = 1;
  return was_hit;
}

// Finds the handle under the pointer, or 0 for none. The comparison is made in device pixels, so a
// handle keeps the same grab size at each zoom. A graphic that is not selected or does not draw
// offers no handles.
uint32_t HK_Graphic_Edit::HK_resize_mode_at_point(ZQ_Root *event, KOT_Point point) {
  KOT_Graphic_Master *m = hk_master();
  HK_Graphic_Draw *draw = edit_draw_of(m);
  if (!is_selected || !draw || !draw->does_draw || !draw->coordinate_mapping || !m->bounds_part) return 0;
  HK_Coordinate_Mapping *mapping = draw->coordinate_mapping;
  const KOT_Bounds_Record &b = m->bounds_part->bounds;
  KOG_Rect indicator{{b.indicator.minimum.x, b.indicator.minimum.y}, {b.indicator.maximum.x, b.indicator.maximum.y}};
  KOG_Rect frame{{b.frame.minimum.x, b.frame.minimum.y}, {b.frame.maximum.x, b.frame.maximum.y}};
  KOG_Point p{point.x, point.y};
  mapping->HK_rect_to_device(&indicator);
  mapping->HK_rect_to_device(&frame);
  mapping->HK_point_to_device(&p);
  const double t = edit_event_tolerance(event);
  const double ix0 = std::fmin(indicator.first.x, indicator.second.x), ix1 = std::fmax(indicator.first.x, indicator.second.x);
  const double iy0 = std::fmin(indicator.first.y, indicator.second.y), iy1 = std::fmax(indicator.first.y, indicator.second.y);
  // The indicator rectangle, widened by the tolerance, rejects distant points before the handles
  // are worked out. The handles themselves sit on the frame rectangle.
  if (p.x < ix0 - t || p.x > ix1 + t || p.y < iy0 - t || p.y > iy1 + t) return 0;
  // The reach is rounded down and compared with a strict "less than": a tolerance of 3.7 gives 3,
  // so an offset of 2.9 grabs the handle and one of 3 does not. Below 1 the reach is 0 and no
  // handle can be grabbed.
  const double T = std::floor(t);
  // The mapping may reverse an axis, so the corners are ordered again in device space. The upper
  // handles take y1, the larger y, which treats device y as growing upwards.
  const double x0 = std::fmin(frame.first.x, frame.second.x), x1 = std::fmax(frame.first.x, frame.second.x);
  const double y0 = std::fmin(frame.first.y, frame.second.y), y1 = std::fmax(frame.first.y, frame.second.y);
  const double w = x1 - x0, h = y1 - y0;
  // The order decides between handles that overlap on a small frame, as the first match wins. On a
  // frame 4 pixels wide with a reach of 3, a pointer 1 pixel from the left at the top lies on both
  // the corner and the top handle, and the corner is answered.
  struct Handle {
    uint32_t mode;
    double x, y;
  } const handles[] = {{HK_RESIZE_LOWER_LEFT, x0, y0}, {HK_RESIZE_UPPER_LEFT, x0, y1},
                       {HK_RESIZE_UPPER_RIGHT, x1, y1}, {HK_RESIZE_LOWER_RIGHT, x1, y0},
                       {HK_RESIZE_LEFT, x0, y0 + h / 2}, {HK_RESIZE_TOP, x0 + w / 2, y1},
                       {HK_RESIZE_RIGHT, x1, y0 + h / 2}, {HK_RESIZE_BOTTOM, x0 + w / 2, y0}};
  const uint32_t mask = get_KOT_handle_flags();
  for (const Handle &handle : handles) {
    // A handle that the mask leaves out is passed over, so another one close to the pointer can
    // still match.
    if (!(mask & HK_handle_bit(handle.mode))) continue;
    if (std::fabs(p.x - handle.x) < T && std::fabs(p.y - handle.y) < T) return handle.mode;
  }
  return 0;
}

uint32_t HK_Graphic_Edit::get_KOT_handle_flags() { return handle_mask; }

// ---- Resizing ----

const char *HK_Graphic_Edit::HK_resize_status_text_draws(uint32_t mode, uint8_t draws) {
  // While the graphic does not draw yet it is being created, and the mode has no say in the text.
  if (!draws) return "Drag To Create";
  // The mode is the index into the table, so the modes have to be numbered in the order of the
  // texts, with lower right last. A larger mode gives null.
  return mode <= HK_RESIZE_LOWER_RIGHT ? k_edit_status_texts[mode] : nullptr;
}

// The aspect type is kept in the container part, not here. Without a container the answer is 0,
// which resize_drag takes as a free aspect, and the setter does nothing.
uint32_t HK_Graphic_Edit::get_HK_maintain_aspect_type() {
  KOT_Graphic_Master *m = hk_master();
  return m && m->container_part ? m->container_part->maintain_aspect_type : 0;
}

void HK_Graphic_Edit::set_HK_maintain_aspect_type(uint32_t type) {
  KOT_Graphic_Master *m = hk_master();
  if (m && m->container_part) m->container_part->maintain_aspect_type = type;
}

// A flip changes nothing a graphic keeps of its own beside its frame.
void HK_Graphic_Edit::HK_did_flip_vertically(uint8_t, uint8_t) {}

uint32_t HK_Graphic_Edit::KOT_compute_size_state(ZQ_Root *) {
  KOT_Graphic_Master *m = hk_master();
  if (!m || !m->bounds_part) return KOT_SIZE_STATE_UNSIZED;
  const KOT_Rectangle &r = m->bounds_part->bounds.reference;
  // A reference rectangle whose minimum x is not a number stands for a graphic that has no frame
  // yet. It has to be caught before the size is computed from it.
  if (std::isnan(r.minimum.x)) return KOT_SIZE_STATE_UNSIZED;
  KOG_Point size{r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
  if (HK_Coordinate_Mapping *mapping = edit_mapping_of(m)) mapping->HK_scale_size_to_device(&size);
  // One side longer than 2 device pixels is enough, so a flat line of 10 by 0 is sized, while 2 by
  // 2 is not. Without a mapping the size is compared in its own units.
  return (std::fabs(size.x) > 2.0 || std::fabs(size.y) > 2.0) ? KOT_SIZE_STATE_SIZED : KOT_SIZE_STATE_UNSIZED;
}

// Keeps the status text and the cursor in step with active_handle: the text goes to the owner
// layer's message buffer, the cursor to the document's cursor set. Either can be missing without
// stopping the other.
void HK_Graphic_Edit::choose_cursor() {
  KOT_Graphic_Master *m = hk_master();
  HK_Graphic_Draw *draw = edit_draw_of(m);
  const uint8_t draws = draw && draw->does_draw;
  const uint32_t mode = active_handle;
  if (HK_Layer_Edit_Interface *layer = edit_owner_layer_of(m)) {
    if (KOF_String *buffer = layer->get_HK_message_text_buffer()) {
      const char *text = HK_resize_status_text_draws(mode, draws);
      // The old text is dropped first, so a mode without a text leaves the buffer empty rather
      // than showing the previous one.
      buffer->set_KOF_length(0);
      if (text) buffer->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
    }
  }
  KOT_Cursor_Set *cursors = edit_cursor_set_of(m);
  // Returning here leaves the cursor field as it was; if it is null, the next resize event tries
  // again.
  if (!cursors) return;
  // The lower-left and upper-right corners move along the rising diagonal,
  // the upper-left and lower-right ones along the falling diagonal.
  if (!draws) {
    cursor = cursors->get_KOT_nesw_resize_cursor();
  } else {
    switch (mode) {
      case HK_RESIZE_UNDETERMINED: cursor = cursors->get_KOT_resize_cursor(); break;
      case HK_RESIZE_LEFT: case HK_RESIZE_RIGHT: cursor = cursors->get_KOT_horizontal_resize_cursor(); break;
      case HK_RESIZE_TOP: case HK_RESIZE_BOTTOM: cursor = cursors->get_KOT_vertical_resize_cursor(); break;
      case HK_RESIZE_LOWER_LEFT: case HK_RESIZE_UPPER_RIGHT: cursor = cursors->get_KOT_nesw_resize_cursor(); break;
      case HK_RESIZE_UPPER_LEFT: case HK_RESIZE_LOWER_RIGHT: cursor = cursors->get_KOT_nwse_resize_cursor(); break;
      default: cursor = nullptr; break;
    }
  }
  cursors->KOT_set_cursor_or_arrow(cursor);
}

void HK_Graphic_Edit::HK_show_status_text(ZQ_Root *event_source) {
  if (KOT_Cursor_Set *cursors = edit_cursor_set_of(hk_master())) cursors->KOT_set_cursor_or_arrow(cursor);
  // With no cursor of its own the graphic leaves the event unmarked. Otherwise the event source is
  // told that the cursor is handled, provided its class has such an operation.
  if (!cursor) return;
  // The argument is passed by address and its type has to match the "C" of the signature, an
  // unsigned byte.
  uint8_t handled = 1;
  void *args[] = {&handled};
  if (event_source && event_source->KOF_responds_to_selector(ZQ_SEL("set_KOT_cursor_handled:")))
    event_source->KOF_perform_selector_with_arguments(ZQ_SEL("set_KOT_cursor_handled:"), "vC", args, nullptr);
}

uint8_t HK_Graphic_Edit::KOT_resize_with_event_record(ZQ_Root *record) {
  if (edit_mode == HK_EDIT_MODE_POINTS) return HK_edit_points_with_mouse(record);
  return KOT_resize_with_event(record);
}

uint8_t HK_Graphic_Edit::HK_edit_points_with_mouse(ZQ_Root *) {
  // Reaching the base means that a kind entered point mode without its own version of this method.
  // That is reported on the console, and 0 tells the caller that nothing changed.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("HK_edit_points_with_mouse:"), this, KOF_note("This kind has no points to edit."));
  return 0;
}

// Runs one step of the press, drag and release sequence and answers whether the frame has changed
// since the press. Locked, uninspectable and unselected graphics are turned away before any state
// changes.
uint8_t HK_Graphic_Edit::KOT_resize_with_event(ZQ_Root *event) {
  KOT_Graphic_Master *m = hk_master();
  HK_Graphic_Draw *draw = edit_draw_of(m);
  if (is_locked || !is_inspectable || !is_selected) return 0;
  if (!draw || !m->bounds_part) return 0;
  // A fixed-size graphic is resized from a frame it already has, so it must be drawing; other
  // graphics may still be in creation here.
  if (size_state == KOT_SIZE_STATE_FIXED && !draw->does_draw) return 0;
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  if (!record || !draw->coordinate_mapping) return 0;
  if (!cursor) choose_cursor();
  KOG_Point p{record->location.x, record->location.y};
  // The point is first brought from view to data units and then snapped. Press and drags go
  // through the same steps, so the differences taken in resize_drag are between snapped points.
  draw->coordinate_mapping->HK_point_from_view(&p);
  if (HK_Layer_Edit_Interface *layer = edit_owner_layer_of(m))
    if (HK_Position_Readout *snap = layer->get_HK_unit_scale()) snap->HK_snap_point(&p);
  const KOT_Point point{p.x, p.y};
  // The first event after rest is taken as the press, whatever its type. It changes no frame yet,
  // hence the 0.
  if (resize_state == HK_RESIZE_STATE_NONE) {
    resize_press(point, record);
    return 0;
  }
  if (record->type == HK_EDIT_EVENT_MOUSE_DRAGGED) {
    // Forcing the alternate edit adds the Alternate key's bit, so resize_drag needs one test for
    // both ways of keeping the aspect.
    resize_drag(point, record->modifier_flags | (does_force_alternate_edit ? uint32_t(HK_EDIT_EVENT_ALTERNATE_KEY) : 0u),
                record);
  } else if (record->type == HK_EDIT_EVENT_MOUSE_UP) {
    resize_end();
  }
  // resize_end leaves did_change alone, so the release event still reports the outcome of the
  // whole drag. The next press clears it.
  return did_change;
}

void HK_Graphic_Edit::resize_press(KOT_Point p, ZQ_Root *event) {
  KOT_Graphic_Master *m = hk_master();
  // The state is settled once, at the press, and stays for the whole drag: resize_drag uses it to
  // tell a graphic being made from one that had a frame before.
  resize_state = size_state != KOT_SIZE_STATE_UNSIZED ? HK_RESIZE_STATE_RESIZING : HK_RESIZE_STATE_CREATING;
  if (KOT_Cursor_Selector *readout = edit_shown_readout_of(m))
    readout->KOT_show_pointer_readout_graphic(dynamic_cast<KOT_Event_Record *>(event), m);
  press_point = last_point = p;
  KOT_Page_Layer *page = edit_page_layer_of(m);
  // A fixed-size graphic starts from its reference rectangle, so the drag moves the edges of that
  // frame. In the other states the rectangle starts empty at the pressed point and grows from
  // there.
  if (size_state == KOT_SIZE_STATE_FIXED) {
    drag_rect = m->bounds_part->bounds.reference;
    HK_page_set_pending_display_rect(page, m->bounds_part->bounds.indicator);
  } else {
    drag_rect = KOT_Rectangle{p, p};
    KOG_Point view{p.x, p.y};
    // The page layer is given view coordinates, while p is in data units, so the point is mapped
    // back.
    if (HK_Coordinate_Mapping *mapping = edit_mapping_of(m)) mapping->HK_point_to_view(&view);
    HK_page_set_pending_display_rect(page, KOT_Rectangle{{view.x, view.y}, {view.x, view.y}});
  }
  // Clearing this makes the next accepted drag the first one, which records history, fills the
  // cache and opens the inspector.
  did_change = 0;
}

// Moves the dragged edges of drag_rect by the distance from last_point, puts them in order and
// gives the result to the graphic. drag_rect and last_point advance only when a frame has been
// applied, so the movement of a refused step is not lost but added to the next one.
void HK_Graphic_Edit::resize_drag(KOT_Point p, uint32_t modifiers, ZQ_Root *event) {
  KOT_Graphic_Master *m = hk_master();
  // The read-out is updated before the test for movement, so it gets the event even when snapping
  // leaves the point where it was.
  if (KOT_Cursor_Selector *readout = edit_shown_readout_of(m))
    readout->KOT_update_readout_graphic(dynamic_cast<KOT_Event_Record *>(event), m);
  if (p.x == last_point.x && p.y == last_point.y) return;
  HK_Graphic_Draw *draw = edit_draw_of(m);
  const uint32_t aspect_type = get_HK_maintain_aspect_type();
  const bool keep_aspect = aspect_type != 0 || (modifiers & HK_EDIT_EVENT_ALTERNATE_KEY);
  const KOT_Rectangle snapped = edit_normalized(drag_rect);
  const double sw = snapped.maximum.x - snapped.minimum.x, sh = snapped.maximum.y - snapped.minimum.y;
  double w = 1;
  // Type 4 takes width over height, type 3 height over width; the others keep 1, equal steps on
  // both axes. The size test avoids a division by zero at the start of a creation, when the
  // rectangle is still empty.
  if (sw > 1e-6 && sh > 1e-6) {
    if (aspect_type == 4) w = sw / sh;
    else if (aspect_type == 3) w = sh / sw;
  }
  double dx = p.x - last_point.x, dy = p.y - last_point.y;
  uint32_t mode = active_handle;
  // With no handle chosen, the pointer's position relative to the press picks the corner. Pressed
  // at (10, 10) and now at (15, 4), the pointer is to the right and not above, which gives lower
  // right. Equal coordinates count as left and lower.
  if (mode == HK_RESIZE_UNDETERMINED) {
    const bool right = p.x > press_point.x, above = p.y > press_point.y;
    mode = right ? (above ? HK_RESIZE_UPPER_RIGHT : HK_RESIZE_LOWER_RIGHT)
                 : (above ? HK_RESIZE_UPPER_LEFT : HK_RESIZE_LOWER_LEFT);
  }
  KOT_Rectangle r = drag_rect;
  if (mode >= HK_RESIZE_LEFT && mode <= HK_RESIZE_BOTTOM) {
    // An edge moves one axis alone and cannot keep the aspect, so the step is dropped. As
    // last_point stays, the skipped distance is made up if the Alternate key is released during
    // the drag.
    if (keep_aspect) return;
    if (mode == HK_RESIZE_LEFT) r.minimum.x += dx;
    if (mode == HK_RESIZE_RIGHT) r.maximum.x += dx;
    if (mode == HK_RESIZE_TOP) r.maximum.y += dy;
    if (mode == HK_RESIZE_BOTTOM) r.minimum.y += dy;
  } else if (mode >= HK_RESIZE_LOWER_LEFT && mode <= HK_RESIZE_LOWER_RIGHT) {
    const bool same_sign = mode == HK_RESIZE_LOWER_LEFT || mode == HK_RESIZE_UPPER_RIGHT;
    if (keep_aspect) {
      // Types 1 and 3 let x lead, the others y. With a 40 by 20 frame and type 3, w is 0.5 and a
      // dx of 10 gives a dy of 5; with type 4, w is 2 and a dy of 5 gives a dx of 10. On the
      // upper-left and lower-right corners the sign turns, so both sides still grow or shrink
      // together.
      if (aspect_type == 1 || aspect_type == 3) dy = same_sign ? w * dx : -w * dx;
      else dx = same_sign ? w * dy : -w * dy;
    }
    if (mode == HK_RESIZE_LOWER_LEFT || mode == HK_RESIZE_UPPER_LEFT) r.minimum.x += dx;
    else r.maximum.x += dx;
    if (mode == HK_RESIZE_LOWER_LEFT || mode == HK_RESIZE_LOWER_RIGHT) r.minimum.y += dy;
    else r.maximum.y += dy;
  } else {
    return;
  }
  // Crossing has to be noted before the corners are put in order. With x from 10 to 20, a left
  // edge moved by 15 lands at 25: fx is set and the ordered range is 20 to 25.
  const bool fx = r.minimum.x > r.maximum.x, fy = r.minimum.y > r.maximum.y;
  const KOT_Rectangle n = edit_normalized(r);
  // A frame without width or height is refused, and the negated form refuses values that are not
  // numbers as well. Pressed at (0, 0), a drag to (5, 0) is dropped here; the next one to (5, 3)
  // still counts from the press and gives 5 by 3.
  if (!(n.maximum.x - n.minimum.x > 1e-6 && n.maximum.y - n.minimum.y > 1e-6)) return;
  const bool first = !did_change;
  // A frame that was there before the press (one made this session, or
  // one read from the book) records its state before the resize; a
  // graphic being made records nothing of its own.
  const bool existing = size_state == KOT_SIZE_STATE_SIZED ||
                        (size_state == KOT_SIZE_STATE_FIXED && resize_state == HK_RESIZE_STATE_RESIZING);
  if (first && existing) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
    title->KOF_append_c_string(KOF_note("Resize"));
    HK_record_history_type(title.get(), HK_HISTORY_SOURCE_PART);
  }
  // The refusals above come before this line on purpose: from here on there is no return until
  // HK_end_change, so the two calls stay paired.
  HK_begin_change();
  // A graphic being made runs from the press to the pointer: a kind with a
  // direction of its own (a line's rising or falling slope) takes the one
  // of the first drag, so a line drawn down and to the right falls.
  if (first && resize_state == HK_RESIZE_STATE_CREATING && m->source_part &&
      m->source_part->KOF_responds_to_selector(ZQ_SEL("set_HK_slope_positive:"))) {
    uint8_t rising = mode == HK_RESIZE_UPPER_RIGHT || mode == HK_RESIZE_LOWER_LEFT ? 1 : 0;
    if (fx != fy) rising = rising ? 0 : 1;  // the flip below turns it back
    void *args[] = {&rising};
    m->source_part->KOF_perform_selector_with_arguments(ZQ_SEL("set_HK_slope_positive:"), "vC", args, nullptr);
  }
  // Despite its name the hook hears of both axes, the horizontal crossing first. It runs before
  // the new frame is set, so a kind that overrides it still finds the old frame.
  if (fx || fy) HK_did_flip_vertically(fx, fy);
  {
    // The adapter is used for this one assignment and released at the end of the block, before the
    // draw part pulls the new frame.
    ZQ_Ref<HK_Frame_Adapter_Interface> adapter(HK_new_frame_adapter());
    adapter->HK_bind_to_graphic(m);
    adapter->HK_adapter_set_frame(n);
  }
  // The draw part takes the new frame at once: a graphic being created has
  // no drawn bounds before this, and neither its drawing nor its markers
  // may wait for a later pass.
  if (draw) draw->HK_pull_source_data();
  HK_end_change(1);
  KOT_Page_Layer *page = edit_page_layer_of(m);
  HK_page_display_graphic_frame(page, m);
  // Caching the graphic and showing it in the inspector are done once per drag, at the first frame
  // applied; later steps merely refresh the controls of an attached editor.
  if (first) {
    if (page) page->KOT_cache_graphic_with_data(m, nullptr);
    KOT_Controls_Holder *document = edit_document_of(m);
    ZQ_Root *inspector = nullptr;
    if (KOT_send_for(document, "get_KOTN_inspector_controller_field", '@', &inspector) && inspector)
      KOT_show_in_inspector(inspector);
    did_change = 1;
  } else if (attached_editor && attached_editor->KOF_responds_to_selector(ZQ_SEL("KOT_update_controls"))) {
    attached_editor->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_update_controls"), "v", nullptr, nullptr);
  }
  // After a crossing the pointer holds the opposite side: a left edge pulled past the right one
  // goes on as the right edge. Without the change the next step would move the wrong edge. The
  // undetermined mode needs no change, as its corner is derived anew at each step.
  if ((fx || fy) && active_handle != HK_RESIZE_UNDETERMINED) {
    const uint32_t next = edit_flipped_mode(active_handle, fx, fy);
    if (next != active_handle) {
      active_handle = next;
      cursor = nullptr;
    }
  }
  drag_rect = n;
  last_point = p;
  if (size_state != KOT_SIZE_STATE_FIXED && did_change) {
    // The first applied frame turns drawing on for a graphic in creation. Clearing the cursor
    // makes the next event replace the "Drag To Create" text and its cursor.
    if (draw && !draw->does_draw) {
      draw->does_draw = 1;
      cursor = nullptr;
    }
    // A sized graphic keeps the handle that was found; in creation the mode goes back to
    // undetermined, so the next drag picks its corner from the pointer again.
    active_handle = size_state == KOT_SIZE_STATE_SIZED ? mode : HK_RESIZE_UNDETERMINED;
  }
}

// Returns to rest, so the next event counts as a press. The status text and the cursor are cleared
// here because both belong to the drag that is ending.
void HK_Graphic_Edit::resize_end() {
  KOT_Graphic_Master *m = hk_master();
  resize_state = HK_RESIZE_STATE_NONE;
  if (KOT_Cursor_Selector *readout = edit_shown_readout_of(m)) readout->KOT_show_pointer_readout_graphic(nullptr, m);
  if (HK_Layer_Edit_Interface *layer = edit_owner_layer_of(m))
    if (KOF_String *buffer = layer->get_HK_message_text_buffer()) buffer->set_KOF_length(0);
  cursor = nullptr;
  KOT_Page_Layer *page = edit_page_layer_of(m);
  if (page) page->KOT_apply_page_cache_mode();
  // The document is marked once per drag and not at each step; a click that applied no frame
  // leaves it unmarked.
  if (did_change)
    if (KOT_Controls_Holder *document = edit_document_of(m)) document->KOTN_mark_changed();
}

// ---- Vertex index helper and label font ----

void HK_Graphic_Edit::HK_ensure_vertex_index_helper() {
  HK_Graphic_Draw *draw = edit_draw_of(hk_master());
  // An existing helper is kept, so repeated calls are harmless to its state. The draw part owns
  // the one made here.
  if (!draw || draw->vertex_index_helper) return;
  draw->vertex_index_helper = HK_new_vertex_index_helper(master);
}

ZQ_Root *HK_Graphic_Edit::helper_edited_graphic() const {
  HK_Graphic_Draw *draw = edit_draw_of(hk_master());
  ZQ_Root *edited = nullptr;
  if (!draw || !KOT_send_for(draw->vertex_index_helper, "get_HK_edited_graphic", '@', &edited)) return nullptr;
  return edited;
}

// The font belongs to the graphic the helper is editing, so it is read from that graphic's source
// part and not from this one's. Null is returned if a link on the way is missing.
ZQ_Root *HK_Graphic_Edit::HK_vertex_index_helper_font() {
  auto *edited = dynamic_cast<KOT_Graphic_Master *>(helper_edited_graphic());
  ZQ_Root *font = nullptr;
  if (!edited || !KOT_send_for(edited->source_part, "get_HK_font", '@', &font)) return nullptr;
  return font;
}

void HK_Graphic_Edit::HK_set_label_font_refit(ZQ_Root *font, uint8_t refit) {
  HK_Graphic_Draw *draw = edit_draw_of(hk_master());
  // Without a helper, or with one that edits no graphic, the font is dropped silently: there is no
  // label to give it to.
  if (!draw || !draw->vertex_index_helper) return;
  ZQ_Root *edited = helper_edited_graphic();
  if (!edited) return;
  ZQ_Ref<HK_Data_Text> coder(HK_new_label_text_coder(dynamic_cast<KOT_Graphic_Master *>(edited)));
  if (coder) coder->HK_set_label_font_refit(dynamic_cast<KOT_Font *>(font), refit);
}

void HK_Graphic_Edit::HK_set_label_font(ZQ_Root *font) { HK_set_label_font_refit(font, 0); }

// ---- Context menu ----

HK_Context_Menu *HK_Graphic_Edit::HK_build_context_menu(ZQ_Root *) {
  KOT_Graphic_Master *m = hk_master();
  KOT_Controls_Holder *document = edit_document_of(m);
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  ZQ_Ref<HK_Context_Menu> menu((new HK_Context_Menu)->KOF_init());
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  HK_prototypes_menu_title(title.get());
  // The first item serves as a heading: it has no key and is disabled.
  menu->HK_add_item_key_enabled(title.get(), nullptr, 0);
  ZQ_Ref<KOF_Widestring> probe((new KOF_Widestring)->KOF_init());
  // The call fills a text that is not used here; what counts is its answer, which decides whether
  // the two edit entries can be shown.
  const uint8_t direct_edit = KOT_describe_missing_edit_capability_event(probe.get(), nullptr);
  ZQ_Root *inspector = nullptr;
  KOT_send_for(document, "get_KOTN_inspector_controller_field", '@', &inspector);
  uint32_t inspector_kind = 0;
  const bool has_inspector = KOT_send_for(inspector, "get_KOT_inspector_kind", 'I', &inspector_kind) &&
                             (inspector_kind == 2 || inspector_kind == 3);
  // A hidden entry is left out, while a disabled one stays in the menu: a locked graphic still
  // lists Cut and Delete but offers just Copy of the three. "Edit" and "Stop Edit" depend on
  // opposite values of is_tracking, so they cannot appear together.
  struct Entry {
    const char *english, *key;
    bool shown, enabled;
  } const entries[] = {{"Cut", "cut_title", true, !is_locked},
                       {"Copy", "copy_title", true, true},
                       {"Delete", "delete_title", true, !is_locked},
                       {"Stop Edit", "stop_edit_title", direct_edit && is_tracking, true},
                       {"Edit", "edit_title", direct_edit && !is_tracking, true},
                       {"Inspector", "inspector_title", has_inspector, true}};
  ZQ_Ref<KOT_Bundle_Loader> engine_loader;
  // Without a user facility neither loader exists, and the titles stay in English.
  if (facility) {
    ZQ_Ref<KOF_String> bundle((new KOF_String)->KOF_init());
    bundle->KOF_append_characters_length("Quorvel_HK", 10);
    engine_loader.reset((new KOT_Bundle_Loader)->KOT_init_with_user_facility_bundle_name(facility, bundle.get()));
  }
  KOT_Bundle_Loader *main_loader = facility ? facility->KOT_nib_loader_for_bundle(nullptr) : nullptr;
  for (const Entry &entry : entries) {
    if (!entry.shown) continue;
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
    edit_menu_title(text.get(), entry.english, entry.key, engine_loader.get(), main_loader);
    // The ellipsis is added after the translation, so the tables hold this title without it.
    if (std::strcmp(entry.key, "inspector_title") == 0) KOF_widestring_append(text.get(), 0x2026);
    ZQ_Ref<KOF_String> key((new KOF_String)->KOF_init());
    key->KOF_append_characters_length(entry.key, static_cast<uint32_t>(std::strlen(entry.key)));
    menu->HK_add_item_key_enabled(text.get(), key.get(), entry.enabled);
  }
  // The popup is attached for the owner graphic, which is null for a root graphic.
  menu->HK_attach_popup_for_graphic(m ? m->owner_graphic : nullptr);
  return menu.take();
}

KOT_Page_Layer *HK_Graphic_Edit::edit_page_layer() const { return edit_page_layer_of(hk_master()); }

KOT_Controls_Holder *HK_Graphic_Edit::edit_document() const { return edit_document_of(hk_master()); }

void HK_Graphic_Edit::update_inspector_controls() const {
  KOT_Controls_Holder *document = edit_document_of(hk_master());
  ZQ_Root *inspector = document ? document->KOTN_inspector_controller(hk_master()) : nullptr;
  // The controller is reached by name, and one without this operation is left alone.
  if (inspector && inspector->KOF_responds_to_selector(ZQ_SEL("KOT_update_controls")))
    inspector->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_update_controls"), "v", nullptr, nullptr);
}

ZQ_Root *HK_Graphic_Edit::document_cursor_set() const {
  KOT_Controls_Holder *document = edit_document_of(hk_master());
  return document ? document->get_KOT_cursor_set() : nullptr;
}

HK_Layer_Edit_Interface *HK_Graphic_Edit::edit_owner_layer() const { return edit_owner_layer_of(hk_master()); }

KOT_Cursor_Selector *HK_Graphic_Edit::edit_shown_readout() const { return edit_shown_readout_of(hk_master()); }

// Runs the hit test for its effect on was_hit and the two other flags; the answer itself is
// dropped, so callers read the flags afterwards.
void HK_Graphic_Edit::hit_test_at(KOT_Point view_point) {
  ZQ_Ref<HK_Hit_Test_Context> context((new HK_Hit_Test_Context)->KOF_init());
  context->HK_begin_hit_test_in_at(nullptr, KOG_Point{view_point.x, view_point.y});
  KOT_hit_test(context.get());
}

// Opens a change with HK_begin_change and leaves it open, so the caller has to close it when the
// point edit ends. The page layer is returned for the display calls that follow and can be null.
KOT_Page_Layer *HK_Graphic_Edit::begin_point_edit() {
  KOT_Graphic_Master *m = hk_master();
  if (KOT_Controls_Holder *document = edit_document()) {
    ZQ_Root *inspector = nullptr;
    if (KOT_send_for(document, "get_KOTN_inspector_controller_field", '@', &inspector) && inspector)
      KOT_show_in_inspector(inspector);
  }
  HK_begin_change();
  KOT_Page_Layer *page = edit_page_layer();
  if (page) page->KOT_cache_graphic_with_data(m, nullptr);
  return page;
}

// The record must not be null and the part must have its graphic master, as both are used without
// a test; the read-out may be null.
void HK_Graphic_Edit::show_point_edit_start(KOT_Page_Layer *page, KOT_Event_Record *record,
                                            KOT_Cursor_Selector *readout) {
  KOT_Graphic_Master *m = hk_master();
  if (readout) readout->KOT_show_cursor_readout_graphic(record, m);
  // The indicator rectangle is handed to the page before the graphic's frame is displayed, so the
  // area it covers at the start is known to the page.
  if (m->bounds_part) HK_page_set_pending_display_rect(page, m->bounds_part->get_KOT_indicator_rectangle());
  HK_page_display_graphic_frame(page, m);
  record->is_handled = 1;
}

// The short menu used during a point edit: the disabled heading and "Stop Edit", which here is
// offered without the checks made in HK_build_context_menu.
HK_Context_Menu *HK_Graphic_Edit::point_edit_context_menu() {
  ZQ_Ref<HK_Context_Menu> menu((new HK_Context_Menu)->KOF_init());
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  HK_prototypes_menu_title(title.get());
  menu->HK_add_item_key_enabled(title.get(), nullptr, 0);
  ZQ_Ref<KOF_Widestring> stop((new KOF_Widestring)->KOF_init());
  localize_menu_title(stop.get(), "Stop Edit", "stop_edit_title");
  ZQ_Ref<KOF_String> key((new KOF_String)->KOF_init());
  key->KOF_append_characters_length("stop_edit_title", 15);
  menu->HK_add_item_key_enabled(stop.get(), key.get(), 1);
  KOT_Graphic_Master *m = hk_master();
  menu->HK_attach_popup_for_graphic(m ? m->owner_graphic : nullptr);
  return menu.take();
}

uint8_t HK_Graphic_Edit::resize_or_edit_points(ZQ_Root *record) {
  if (edit_mode == HK_EDIT_MODE_POINTS) return HK_edit_points_with_mouse(record);
  // A resize is reported only if the graphic's size state, computed after it, is not 0. Point
  // edits are passed through with their own answer.
  const uint8_t resized = KOT_resize_with_event(record);
  return resized && KOT_compute_size_state(hk_master() ? hk_master()->owner_graphic : nullptr) ? resized : 0;
}

void HK_Graphic_Edit::localize_menu_title(KOF_Widestring *out, const char *english, const char *key) {
  KOT_Controls_Holder *document = edit_document_of(hk_master());
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  ZQ_Ref<KOT_Bundle_Loader> engine_loader;
  if (facility) {
    ZQ_Ref<KOF_String> bundle((new KOF_String)->KOF_init());
    bundle->KOF_append_characters_length("Quorvel_HK", 10);
    // A loader is made for this one title and released on return; without a facility it stays null
    // and the English text is used.
    engine_loader.reset((new KOT_Bundle_Loader)->KOT_init_with_user_facility_bundle_name(facility, bundle.get()));
  }
  edit_menu_title(out, english, key, engine_loader.get(), facility ? facility->KOT_nib_loader_for_bundle(nullptr) : nullptr);
}

// ---- Drawing and caching ----

void HK_Graphic_Edit::HK_draw_in_context(ZQ_Root *context) {
  // The base draws first, so that the highlight lies on top of the graphic.
  KOT_Graphic_Edit::HK_draw_in_context(context);
  draw_edit_highlight(context);
}

void HK_Graphic_Edit::draw_edit_highlight(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  // The highlight is an editing aid: it is kept out of print and out of drawing for a purpose
  // other than 1.
  if (!c || !does_draw_edit_highlight || c->is_printing || c->render_purpose != 1) return;
  KOT_Graphic_Master *m = hk_master();
  if (HK_Layer_Edit_Interface *layer = edit_owner_layer_of(m)) layer->HK_draw_edit_highlight_context(m, c);
}

// Answers 1 when the cached image was drawn and 0 when it was not, for whatever reason, so the
// caller can tell whether the graphic still has to be drawn.
uint8_t HK_Graphic_Edit::KOT_draw_from_cache(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = hk_master();
  if (!c || !m || !m->bounds_part || !c->draws_from_image_caches) return 0;
  const uint8_t highlight = get_KOT_is_highlighted();
  if (!m->bounds_part->KOT_draw_cached_image_flag(c, highlight)) return 0;
  // The image path does not pass through HK_draw_in_context, so the highlight has to be added
  // here. It depends on the highlighted state and not on does_draw_edit_highlight.
  if (highlight && !c->is_printing && c->render_purpose == 1)
    if (HK_Layer_Edit_Interface *layer = edit_owner_layer_of(m)) layer->HK_draw_edit_highlight_context(m, c);
  return 1;
}

void HK_Graphic_Edit::HK_cache_all_in(ZQ_Root *cache) {
  // A graphic with this role stays out of the page's image cache. A cache object of another class
  // is ignored as well.
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  if (auto *c = dynamic_cast<HK_Page_Image_Cache_Interface *>(cache)) c->KOT_cache_graphic_async(master);
}

// The base makes no difference between a changed graphic and a full caching; HK_cache_stale_in is
// the pass that looks at the image's state.
void HK_Graphic_Edit::HK_cache_changed_in(ZQ_Root *cache) { HK_cache_all_in(cache); }

void HK_Graphic_Edit::HK_cache_stale_in(ZQ_Root *cache) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  KOT_Graphic_Master *m = hk_master();
  if (!m || !m->bounds_part || m->bounds_part->image_cache_state != KOT_IMAGE_CACHE_STALE) return;
  if (auto *c = dynamic_cast<HK_Page_Image_Cache_Interface *>(cache)) c->KOT_cache_graphic_async(master);
}

uint32_t HK_Graphic_Edit::HK_paint_kind() {
  HK_Graphic_Attributes *a = hk_attributes();
  if (!a) return 0;
  // Fill takes precedence: 2 for a filled graphic even if it is stroked too, 1 for a stroke alone,
  // 0 for neither.
  return a->fill_mode != 0 ? 2 : a->stroke_mode != 0 ? 1 : 0;
}

KOT_Color_Value *HK_Graphic_Edit::HK_paint_color() {
  HK_Graphic_Attributes *a = hk_attributes();
  if (!a) return nullptr;
  // The tests have to keep the order used in HK_paint_kind, so that the color answered belongs to
  // the kind of paint answered.
  return a->fill_mode != 0 ? a->fill_color : a->stroke_mode != 0 ? a->stroke_color : nullptr;
}

void HK_Graphic_Edit::HK_size_to_fit() {}
void HK_Graphic_Edit::KOT_add_cursor_rectangles() {}

// An empty name counts as none. The kind's title for the current variant comes next, and the
// base's name is used when the class has no descriptor.
KOF_Widestring *HK_Graphic_Edit::get_HK_name() {
  KOT_Graphic_Master *m = hk_master();
  KOF_Widestring *name = m && m->name_part ? m->name_part->get_HK_name() : nullptr;
  if (name && name->length > 0) return name;
  HK_Kind_Descriptor *d = edit_descriptor_of(this);
  return d ? d->HK_title_at(editor_variant) : KOT_Graphic_Edit::get_HK_name();
}

ZQ_Root *HK_Graphic_Edit::HK_next_navigable_child() { return nullptr; }

// Appends to the title and does not clear it, so the caller passes an empty one. A prototype of a
// kind titled "Axis", named "Left" and with the widget name "w1", gives "Axis Prototypes (Left) ;
// w1"; parts that are missing or empty are left out with their punctuation.
void HK_Graphic_Edit::HK_prototypes_menu_title(KOF_Widestring *title) {
  if (!title) return;
  HK_Kind_Descriptor *d = edit_descriptor_of(this);
  if (KOF_Widestring *kind = d ? d->HK_title_at(editor_variant) : nullptr) title->KOF_widestring_append_array(kind);
  if (is_prototype == 1) title->KOF_append_c_string(KOF_note(" Prototypes"));
  KOT_Graphic_Master *m = hk_master();
  KOF_Widestring *name = m && m->name_part ? m->name_part->get_HK_name() : nullptr;
  if (name && name->length > 0) {
    title->KOF_append_c_string(KOF_note(" ("));
    title->KOF_widestring_append_array(name);
    title->KOF_append_c_string(KOF_note(")"));
  }
  KOF_Widestring *widget_name = m && m->name_part ? m->name_part->get_KOT_widget_name() : nullptr;
  if (widget_name && widget_name->length > 0) {
    title->KOF_append_c_string(KOF_note(" ; "));
    title->KOF_widestring_append_array(widget_name);
  }
}

// ---- Inspector ----

ZQ_Root *HK_Graphic_Edit::KOT_editor_for_inspector(ZQ_Root *inspector) {
  ZQ_Root *facility = nullptr;
  if (!KOT_send_for(inspector, "get_KOT_user_facility", '@', &facility)) return nullptr;
  auto *users = dynamic_cast<KOT_User_Facility *>(facility);
  HK_Kind_Descriptor *d = edit_descriptor_of(this);
  ZQ_Class *editor = d ? d->HK_editor_class_at(editor_variant) : nullptr;
  // The editor class comes from this part's descriptor, the editor object from the inspector's
  // user facility; if either is missing there is no editor.
  return users && editor ? users->KOT_editor_of_class_for_object(editor, inspector) : nullptr;
}

uint8_t HK_Graphic_Edit::KOT_show_in_inspector(ZQ_Root *inspector) {
  if (!inspector) return 0;
  const ZQ_Method_Entry *entry =
      inspector->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOT_inspect:"));
  // The declared signature is checked before the call, because args holds exactly one object
  // pointer and a method expecting something else would misread it.
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != '@') return 0;
  ZQ_Root *graphic = master;
  void *args[] = {&graphic};
  // The controller answers 1 when it shows an editor (an unsigned number
  // of whatever width its operation declares).
  switch (entry->result_type()) {
    // The answer is written through a pointer, so the variable has to be as wide as the declared
    // result. Other result types are refused without making the call.
    case 'C': {
      uint8_t answer = 0;
      entry->invoke(inspector, args, &answer);
      return answer ? 1 : 0;
    }
    case 'I': {
      uint32_t answer = 0;
      entry->invoke(inspector, args, &answer);
      return answer ? 1 : 0;
    }
    default:
      return 0;
  }
}

void HK_Graphic_Edit::KOT_update_editor() {
  KOT_Graphic_Master *m = hk_master();
  // Which editor opens depends on the class's descriptor and the variant; without a master there
  // is no graphic to open it for, and nothing happens.
  if (HK_Kind_Descriptor *d = m ? edit_descriptor_of(this) : nullptr) d->HK_open_editor_for_variant(m, editor_variant);
}

void HK_graphic_edit_class_setup(int32_t mode, uint32_t run_mode) {
  // Other setup modes do nothing here. The finish value of 1 takes effect if no earlier call has
  // already made the descriptor.
  if (mode == 1) edit_describe(1, run_mode);
}

ZQ_DEFINE_CLASS(HK_Graphic_Edit, KOT_Graphic_Edit, {}, {})
