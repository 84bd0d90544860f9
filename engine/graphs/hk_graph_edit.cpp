/*
 * Lets a user focus, hit-test, highlight and cache a graph as one thing made of four layers. A
 * double-click moves focus into a data layer, or back out when that layer is already focused. The
 * link is held in three places (this part, the layer's edit part and the owner layer's edit part),
 * and the focus and defocus steps change them together. Hit testing asks the title and the layers
 * before the graph's own drawing. cache_role decides whether the graph has one image or leaves
 * caching to its layers, and drawing, invalidating and ending a change follow it. A thick coloured
 * frame is drawn as the overlay while focus_kind is not NONE.
 */
#include "engine/graphs/hk_graph_edit.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/canvas/hk_page_layer_interface.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_page_image_cache_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <cmath>
#include <mutex>

namespace {

// Positions in the key table below, used by both encoding and decoding. An entry added or moved
// here needs the same change in the names array and its count, or values are stored under another
// field's key.
enum {
  k_graph_edit_unit_scale,
  k_graph_edit_magnifier,
  k_graph_edit_crosshair_flag,
  k_graph_edit_crosshair_type,
  k_graph_edit_crosshair_color,
};

// Builds the table on the first call and returns the same one afterwards. call_once makes the
// first call safe from several threads.
KOF_String_List *graph_edit_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"unit_scale", "graph_magnifier", "crosshair_flag", "crosshair_type",
                                        "crosshair_color"};
    keys = hk_parts::make_key_table(names, 5);
  });
  return keys;
}

// The finish argument counts only in the call that creates the descriptor; later callers get that
// same object whatever they pass.
HK_Kind_Descriptor *graph_edit_descriptor(uint8_t finish) {
  static std::once_flag once;
  static HK_Kind_Descriptor *descriptor = nullptr;
  std::call_once(once, [finish] {
    descriptor = HK_describe_kind("HK_Graph_Edit", finish, static_cast<uint32_t>(KOT_run_mode()));
  });
  return descriptor;
}

// Null for a missing layer, for a layer without an edit part and for an edit part of another
// class, so callers need just one test.
HK_Layer_Edit *graph_layer_edit(KOT_Graphic_Master *layer) {
  return layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr;
}

// The page's root layer: the engine page layer's when it takes that on,
// else the layer the toolkit's page layer hands the events to.
void graph_set_root_layer(KOT_Page_Layer *page, KOT_Graphic_Master *layer) {
  if (auto *engine_page = dynamic_cast<HK_Page_Layer_Interface *>(page)) engine_page->set_HK_root_layer(layer);
  else if (page) page->set_KOT_active_layer(layer);
}

// The toolkit's cache class is tried first and the interface second, so an object that is both
// gets one request. A cache of neither kind, or null, is ignored.
void graph_cache_async(ZQ_Root *cache, ZQ_Root *graphic) {
  if (auto *page_cache = dynamic_cast<KOT_Page_Image_Cache *>(cache)) page_cache->KOT_cache_graphic_async(graphic);
  else if (auto *seam = dynamic_cast<HK_Page_Image_Cache_Interface *>(cache)) seam->KOT_cache_graphic_async(graphic);
}

// Setting the length to 0 first makes the text replace the message instead of following what it
// already held.
void graph_set_text(KOF_Widestring *message, const char *text) {
  message->set_KOF_length(0);
  message->KOF_append_c_string(KOF_note(text));
}

}  // namespace

// Runs the base set-up first and gives up with null if that fails. The readout and the colour are
// created only when absent, so a second call keeps the existing objects rather than losing their
// references.
HK_Graph_Edit *HK_Graph_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  graph_edit_keys();
  if (!HK_Graphic_Edit::KOT_init_with_master(master_object)) return nullptr;
  // The graph's children (its layers) are walked.
  has_navigator_toggle = 1;
  // These pointers are borrowed: they are set without a retain, and the destructor does not
  // release them.
  focused_layer = nullptr;
  event_qualifier = nullptr;
  crosshair_flag = 0;
  crosshair_type = 0;
  hit_child = saved_hit_child = nullptr;
  focus_kind = HK_GRAPH_FOCUS_NONE;
  child_walk_index = 0;
  if (!unit_scale) {
    unit_scale = (new HK_Position_Readout)->KOF_init();
    // Without a shared user facility the readout simply keeps the converter its own set-up gave
    // it.
    if (KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility())
      unit_scale->units_converter = facility->get_KOT_units();
  }
  if (!crosshair_color) crosshair_color = (new KOT_Color_Value)->KOF_init();
  return this;
}

// Releases what this part owns, including the lazily built focus frame and the two pass proxies.
// The focused layer, the qualifier and the hit children are left alone because they belong to
// others.
HK_Graph_Edit::~HK_Graph_Edit() {
  release_pass_proxies();
  ZQ_RELEASE(focus_frame);
  ZQ_RELEASE(crosshair_color);
  ZQ_RELEASE(graph_magnifier);
  ZQ_RELEASE(unit_scale);
}

// Retains the new object before releasing the old one. In the other order, passing the scale
// already held could destroy it before it is stored again. The two setters below keep the same
// order.
void HK_Graph_Edit::set_HK_unit_scale(HK_Position_Readout *scale) {
  if (scale) scale->KOF_retain();
  ZQ_RELEASE(unit_scale);
  unit_scale = scale;
}

void HK_Graph_Edit::set_HK_graph_magnifier(ZQ_Root *magnifier) {
  if (magnifier) magnifier->KOF_retain();
  ZQ_RELEASE(graph_magnifier);
  graph_magnifier = magnifier;
}

void HK_Graph_Edit::set_HK_crosshair_color(KOT_Color_Value *color) {
  if (color) color->KOF_retain();
  ZQ_RELEASE(crosshair_color);
  crosshair_color = color;
}

// ---- Class operations ----

HK_Kind_Descriptor *HK_Graph_Edit::HK_kind_descriptor() { return graph_edit_descriptor(0); }

uint32_t HK_Graph_Edit::HK_drag_create_restriction() { return HK_DRAG_CREATE_NOT_IN_GRAPH; }

// The variant is ignored; the kind and the parent alone go into the new graphic.
ZQ_Root *HK_Graph_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t, ZQ_Root *parent) {
  return HK_new_edited_graphic_of_kind(kind, parent);
}

// ---- Focus and selection ----

uint8_t HK_Graph_Edit::KOT_window_mouse_down_using_record(KOT_Event_Record *record) {
  if (!record) return 0;
  // An optional qualifier can veto the event: when its handler returns 0, neither focus nor the
  // record is touched and no notice follows. Without a qualifier the click goes straight on.
  auto *qualifier = dynamic_cast<HK_Event_Qualifier_Protocol *>(event_qualifier);
  if (qualifier && !qualifier->HK_handle_graph_event_edit_event(HK_QUALIFIER_MOUSE_DOWN, this, record)) return 0;
  uint8_t result = 0;
  // A single click is reported as unexpected and still passed to the focused layer, whose answer
  // becomes the result. From the second click on, the event is about focus and the result stays 0,
  // so is_handled on the record is what tells that it was taken.
  if (record->click_count < 2) {
    hk_parts::fix_algorithm(ZQ_SEL("KOT_window_mouse_down_using_record:"), this,
                            "Why did I get to a non-layer regular mouse-down?");
    if (HK_Layer_Edit *layer_edit = graph_layer_edit(focused_layer))
      result = layer_edit->KOT_window_mouse_down_using_record(record);
  } else {
    KOT_Graphic_Master *graph = hk_master();
    KOT_Graphic_Master *owner = graph ? graph->owner_graphic : nullptr;
    KOT_Page_Layer *page = edit_page_layer();
    record->is_handled = 1;
    HK_Layer_Edit *owner_edit = graph_layer_edit(owner);
    // Focus counts as standing only when this part and the owner's edit part name the same layer.
    // If the owner has moved on to another layer, the double-click focuses again instead of
    // defocusing.
    if (focused_layer && owner_edit && owner_edit->get_HK_focused_layer() == focused_layer) {
      defocus(owner, page);
      return 0;
    }
    focus(record, owner, page);
  }
  if (qualifier) qualifier->HK_did_handle_graph_event_edit_event(HK_QUALIFIER_NOTICE + HK_QUALIFIER_MOUSE_DOWN, this, record);
  return result;
}

// Undoes focus_layer_of_kind: the layer forgets the graph, the owner forgets the layer, and the
// owner becomes the page's root layer again. The layer's link is cleared first, while
// focused_layer still tells which layer it is. Kind 0 turns the overlay frame off before the page
// is redrawn.
void HK_Graph_Edit::defocus(KOT_Graphic_Master *owner, KOT_Page_Layer *page) {
  hk_parts::fix_algorithm(ZQ_SEL("KOT_window_mouse_down_using_record:"), this,
                          "Why did I get to a non-layer mouse-down defocus?");
  if (HK_Layer_Edit *layer_edit = graph_layer_edit(focused_layer)) layer_edit->set_HK_focusing_graph(nullptr);
  if (HK_Layer_Edit *owner_edit = graph_layer_edit(owner)) owner_edit->set_HK_focused_layer(nullptr);
  graph_set_root_layer(page, owner);
  HK_note_focus_layer_kind(0);
  HK_bind_focused_layer(nullptr);
  if (page) page->KOT_display_all();
}

// Picks the layer for a double-click: the data foreground, or the data background when the
// alternate key is down. The layer's pointer message is updated last, when the focus links are
// already in place.
void HK_Graph_Edit::focus(KOT_Event_Record *record, KOT_Graphic_Master *owner, KOT_Page_Layer *page) {
  HK_Graph *graph = HK_graph_of(master);
  if (!graph) return;
  const bool option = (record->modifier_flags & HK_EDIT_EVENT_ALTERNATE_KEY) != 0;
  KOT_Graphic_Master *target = option ? graph->data_background_layer : graph->data_foreground_layer;
  const uint32_t kind = option ? HK_GRAPH_LAYER_DATA_BACKGROUND : HK_GRAPH_LAYER_DATA_FOREGROUND;
  // A graph without that layer has nothing to focus.
  if (!target) return;
  focus_layer_of_kind(target, kind, owner, page);
  if (HK_Layer_Edit *target_edit = graph_layer_edit(target)) target_edit->HK_update_pointer_message(record);
}

// Focuses a data layer without a mouse event. Since there is no event page to use, the page layer
// is asked of the owner's edit part; if the owner has none, focus still changes but no page is
// redrawn.
void HK_Graph_Edit::HK_focus_data_layer(KOT_Graphic_Master *layer) {
  HK_Graph *graph = HK_graph_of(master);
  if (!graph || !layer) return;
  uint32_t kind = 0;
  if (layer == graph->data_foreground_layer) kind = HK_GRAPH_LAYER_DATA_FOREGROUND;
  else if (layer == graph->data_background_layer) kind = HK_GRAPH_LAYER_DATA_BACKGROUND;
  // Zero stands for a layer that is neither data layer of this graph, such as its plain
  // background, and such a call changes nothing. This works only while both data kinds are
  // nonzero.
  if (!kind) return;
  KOT_Graphic_Master *owner = graph->owner_graphic;
  HK_Layer_Edit *owner_edit = graph_layer_edit(owner);
  focus_layer_of_kind(layer, kind, owner, owner_edit ? owner_edit->HK_page_layer_of_layer() : nullptr);
}

// The common end of both ways into focus. Callers have already checked the graph and the target;
// owner and page may be null and are then skipped. The graph's and the owner's focused_layer must
// be set to the same target, because the next double-click compares them to decide between
// focusing and defocusing.
void HK_Graph_Edit::focus_layer_of_kind(KOT_Graphic_Master *target, uint32_t kind, KOT_Graphic_Master *owner,
                                        KOT_Page_Layer *page) {
  HK_Graph *graph = HK_graph_of(master);
  focused_layer = target;
  if (HK_Layer_Edit *target_edit = graph_layer_edit(target)) target_edit->set_HK_focusing_graph(graph);
  if (HK_Layer_Edit *owner_edit = graph_layer_edit(owner)) owner_edit->set_HK_focused_layer(target);
  graph_set_root_layer(page, target);
  HK_note_focus_layer_kind(kind);
  HK_bind_focused_layer(target);
  // Only in page cache mode 2 is the image cache asked for focus caching of the target, and this
  // is done before the redraw is requested.
  if (page && page->get_KOT_page_cache_mode() == 2)
    if (auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(page->get_KOT_page_image_cache()))
      cache->KOT_request_focus_caching_for(target, target);
  if (page) page->KOT_display_all();
}

// The result is 0 in every case. The qualifier gets its notice only if its own handler first
// accepted the event, and without a qualifier nothing happens.
uint8_t HK_Graph_Edit::KOT_window_mouse_up_using_record(KOT_Event_Record *record) {
  auto *qualifier = dynamic_cast<HK_Event_Qualifier_Protocol *>(event_qualifier);
  if (qualifier && qualifier->HK_handle_graph_event_edit_event(HK_QUALIFIER_MOUSE_UP, this, record))
    qualifier->HK_did_handle_graph_event_edit_event(HK_QUALIFIER_NOTICE + HK_QUALIFIER_MOUSE_UP, this, record);
  return 0;
}

// Takes a layer as the active one and tells the owner chain. An object that is not a graphic is
// stored as null. A graphic that is none of the graph's four layers is still stored in
// focused_layer, but with kind 0, so no focus frame is shown for it.
void HK_Graph_Edit::set_KOT_active_layer(ZQ_Root *layer_object) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(layer_object);
  HK_Graph *graph = HK_graph_of(master);
  is_selected = is_being_edited = 1;
  focused_layer = layer;
  uint32_t kind = 0;
  if (graph && layer) {
    if (layer == graph->data_background_layer) kind = HK_GRAPH_LAYER_DATA_BACKGROUND;
    else if (layer == graph->data_foreground_layer) kind = HK_GRAPH_LAYER_DATA_FOREGROUND;
    else if (layer == graph->background_layer) kind = HK_GRAPH_LAYER_BACKGROUND;
    else if (layer == graph->foreground_layer) kind = HK_GRAPH_LAYER_FOREGROUND;
  }
  // Only the data layers are bound here; for the plain background and foreground just the kind and
  // the links change.
  if (kind == HK_GRAPH_LAYER_DATA_BACKGROUND || kind == HK_GRAPH_LAYER_DATA_FOREGROUND) HK_bind_focused_layer(layer);
  HK_note_focus_layer_kind(kind);
  KOT_Graphic_Master *owner = graph ? graph->owner_graphic : nullptr;
  if (HK_Layer_Edit *owner_edit = graph_layer_edit(owner)) owner_edit->set_HK_focused_layer(layer);
  if (owner && owner->edit_part) owner->edit_part->KOT_child_did_become_active(graph);
}

// Called when something below this graph became active: the graph drops its own layer focus but
// counts as selected and being edited. The call then goes to the owner's edit part, so in nested
// graphs it climbs from the inner graph to the outer one.
void HK_Graph_Edit::KOT_child_did_become_active(ZQ_Root *) {
  is_selected = is_being_edited = 1;
  HK_note_focus_layer_kind(0);
  focused_layer = nullptr;
  KOT_Graphic_Master *graph = hk_master();
  KOT_Graphic_Master *owner = graph ? graph->owner_graphic : nullptr;
  if (owner && owner->edit_part) owner->edit_part->KOT_child_did_become_active(graph);
}

void HK_Graph_Edit::KOT_clear_selection_flags() {
  HK_Graphic_Edit::KOT_clear_selection_flags();
  is_selected = is_being_edited = 0;
  HK_note_focus_layer_kind(0);
  // The pointer is put aside and cleared before the layer is called, so focused_layer is already
  // null while the layer clears its own flags.
  KOT_Graphic_Master *previous = focused_layer;
  focused_layer = nullptr;
  if (previous && previous->edit_part) previous->edit_part->KOT_clear_selection_flags();
}

// Resets downwards through the four layers, whether focused or not. An edit part that is itself a
// graph edit gets this same method and so resets its own layers too; the others just clear their
// selection state.
void HK_Graph_Edit::KOT_reset_selection_state() {
  if (HK_Graph *graph = HK_graph_of(master)) {
    for (KOT_Graphic_Master *layer : {graph->background_layer, graph->foreground_layer, graph->data_background_layer,
                                      graph->data_foreground_layer}) {
      if (!layer || !layer->edit_part) continue;
      if (auto *nested = dynamic_cast<HK_Graph_Edit *>(layer->edit_part)) nested->KOT_reset_selection_state();
      else layer->edit_part->KOT_clear_selection_state();
    }
  }
  is_selected = is_being_edited = 0;
  HK_note_focus_layer_kind(0);
  focused_layer = nullptr;
}

void HK_Graph_Edit::KOT_deactivate() {
  HK_release_clipboard_ownership();
  HK_Graphic_Edit::KOT_deactivate();
}

// Callers pass an HK_GRAPH_LAYER_ value or 0, while the tests are against HK_GRAPH_FOCUS_ values,
// so the numbers of the two enums have to agree. A value matching neither test gives NONE, which
// hides the focus frame.
void HK_Graph_Edit::HK_note_focus_layer_kind(uint32_t layer_kind) {
  focus_kind = layer_kind == HK_GRAPH_FOCUS_BACKGROUND   ? HK_GRAPH_FOCUS_BACKGROUND
               : layer_kind == HK_GRAPH_FOCUS_FOREGROUND ? HK_GRAPH_FOCUS_FOREGROUND
                                                         : HK_GRAPH_FOCUS_NONE;
}

// Explains why focusing is not possible, taking the strongest reason first. Disabled focusing
// hides the lock messages, and a lock counts as permanent when the geometry is not editable
// either. An unlocked, inspectable graph gets the hint about double-clicking.
uint8_t HK_Graph_Edit::KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *) {
  if (!message) return 0;
  if (!is_inspectable) graph_set_text(message, "Graph focusing is disabled.");
  else if (is_locked && is_geometry_editable) graph_set_text(message, "Unlock to focus within the graph.");
  else if (is_locked) graph_set_text(message, "This graph is permanently locked and can not be focused.");
  else graph_set_text(message, "Graph focus (an edit modal state) is achieved by double-clicking on it.");
  return 0;
}

// ---- Hit testing ----

void HK_Graph_Edit::clear_hit_results() {
  was_hit = hit_flag_one = hit_flag_two = 0;
  hit_child = nullptr;
}

uint8_t HK_Graph_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  clear_hit_results();
  HK_Graph *graph = HK_graph_of(master);
  auto *draw = graph ? dynamic_cast<HK_Graphic_Draw *>(graph->draw_part) : nullptr;
  if (!context || !draw || !draw->does_draw) return 0;
  // A cheap rejection before any child is asked. The tolerance is made positive because a mapping
  // that flips an axis would give a negative size and shrink the rectangle instead of widening it.
  // With x from 10 to 110, a tolerance of 3 and a scale of -0.5, t.x becomes 1.5, so a point at x
  // = 9 passes and one at x = 8 is rejected.
  if (context->bounds_precheck) {
    if (!draw->coordinate_mapping || !graph->bounds_part) return 0;
    KOG_Point t{context->hit_tolerance, context->hit_tolerance};
    // The graphic rectangle is in view units: the page-point mapping
    // turns the pixels into them.
    draw->coordinate_mapping->HK_scale_view_size_from_device(&t);
    t = KOG_Point{std::fabs(t.x), std::fabs(t.y)};
    const KOT_Rectangle &g = graph->bounds_part->bounds.graphic;
    const KOG_Point p = context->hit_point;
    if (p.x < g.minimum.x - t.x || p.y < g.minimum.y - t.y || p.x > g.maximum.x + t.x || p.y > g.maximum.y + t.y)
      return 0;
  }
  // The first child that reports a hit wins, so this order is the priority: the title, then the
  // layers against the order in which the graph draws them. Something in front is therefore found
  // before what it covers.
  KOT_Graphic_Master *title = graph->graph_template ? graph->graph_template->get_HK_title_graphic() : nullptr;
  for (KOT_Graphic_Master *child :
       {title, graph->data_foreground_layer, graph->foreground_layer, graph->data_background_layer,
        graph->background_layer}) {
    auto *child_edit = child ? dynamic_cast<HK_Graphic_Edit *>(child->edit_part) : nullptr;
    if (child_edit && child_edit->KOT_hit_test(context)) {
      was_hit = hit_flag_one = hit_flag_two = 1;
      hit_child = child;
      return 1;
    }
  }
  // No child was hit, so the graph is drawn into the hit-test context, which reports whether the
  // drawing touched the point. Tracking and drawing through the edit part are off just for this
  // pass and get their former values back. A hit found here leaves hit_child null, which tells it
  // from a hit on a child.
  const uint8_t tracking = is_tracking;
  is_tracking = 0;
  context->HK_clear_bounds();
  const uint8_t previous = does_draw_through_edit_part;
  does_draw_through_edit_part = 0;
  draw->HK_draw_in_context(context);
  does_draw_through_edit_part = previous;
  was_hit = hit_flag_one = hit_flag_two = context->HK_was_hit() ? 1 : 0;
  is_tracking = tracking;
  return was_hit;
}

// Tests a query rectangle in view coordinates against the graph box alone, without asking the
// layers or drawing. The query's minimum must not exceed its maximum, or it cannot overlap
// anything.
uint8_t HK_Graph_Edit::HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) {
  clear_hit_results();
  HK_Graph *graph = HK_graph_of(master);
  auto *draw = graph ? dynamic_cast<HK_Graphic_Draw *>(graph->draw_part) : nullptr;
  auto *source = graph ? dynamic_cast<HK_Graph_Source *>(graph->source_part) : nullptr;
  if (!draw || !draw->does_draw || !source) return 0;
  const KOT_Rectangle box = source->graph_box;
  KOG_Rect view{{box.minimum.x, box.minimum.y}, {box.maximum.x, box.maximum.y}};
  // The tolerance is 3 unless the event is a record with its own. It is scaled through the
  // page-point mapping if there is one and otherwise used as it stands.
  double tolerance = 3.0;
  if (auto *record = dynamic_cast<KOT_Event_Record *>(event)) tolerance = record->hit_tolerance;
  KOG_Point t{tolerance, tolerance};
  if (draw->coordinate_mapping) {
    draw->coordinate_mapping->HK_rect_to_view(&view);
    if (HK_Coordinate_Mapping *page = draw->coordinate_mapping->get_HK_page_point_mapping())
      page->HK_scale_size_from_device(&t);
  }
  t = KOG_Point{std::fabs(t.x), std::fabs(t.y)};
  // The mapping can swap the corners, so the smaller and the larger are picked anew. A box mapped
  // to x from 200 to 50 with a tolerance of 3 covers 47 to 203. Touching counts: a query from 203
  // to 210 overlaps in x, because 203 <= 203.
  const double x0 = std::fmin(view.first.x, view.second.x) - t.x, x1 = std::fmax(view.first.x, view.second.x) + t.x;
  const double y0 = std::fmin(view.first.y, view.second.y) - t.y, y1 = std::fmax(view.first.y, view.second.y) + t.y;
  const bool x = std::fmax(query.minimum.x, x0) <= std::fmin(query.maximum.x, x1);
  const bool y = std::fmax(query.minimum.y, y0) <= std::fmin(query.maximum.y, y1);
  if (x && y) was_hit = hit_flag_one = hit_flag_two = 1;
  return was_hit;
}

// Saves along the path of the last hit: the child that was hit saves its own results in turn, so a
// nested hit can be found again level by level.
void HK_Graph_Edit::KOT_save_hit_results() {
  HK_Graphic_Edit::KOT_save_hit_results();
  saved_hit_child = hit_child;
  if (hit_child && hit_child->edit_part) hit_child->edit_part->KOT_save_hit_results();
}

// ---- Forwarding to the four layers ----

void HK_Graph_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  if (HK_Graph *graph = HK_graph_of(master))
    for (KOT_Graphic_Master *layer : {graph->background_layer, graph->foreground_layer, graph->data_background_layer,
                                      graph->data_foreground_layer})
      if (layer && layer->edit_part) layer->edit_part->HK_did_edit(resolver);
}

void HK_Graph_Edit::HK_set_user_facility(ZQ_Root *facility) {
  if (HK_Graph *graph = HK_graph_of(master))
    for (KOT_Graphic_Master *layer : {graph->background_layer, graph->foreground_layer, graph->data_background_layer,
                                      graph->data_foreground_layer})
      if (layer && layer->edit_part) layer->edit_part->HK_set_user_facility(facility);
}

// With highlighting off, neither the graph nor its layers change and the answer is 0. Otherwise
// the plain background and foreground layers follow the graph, and one changed layer is enough for
// the answer 1. The data layers are not passed the mode here.
uint8_t HK_Graph_Edit::HK_set_highlight(uint32_t mode) {
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  uint8_t changed = HK_Graphic_Edit::HK_set_highlight(mode);
  if (HK_Graph *graph = HK_graph_of(master))
    for (KOT_Graphic_Master *layer : {graph->background_layer, graph->foreground_layer})
      if (layer && layer->edit_part && layer->edit_part->HK_set_highlight(mode)) changed = 1;
  return changed;
}

void HK_Graph_Edit::HK_end_change(uint32_t flag) {
  if (flag == 0) return;
  HK_Graphic_Edit::HK_end_change(flag);
  HK_Graph *graph = HK_graph_of(master);
  // The layers are involved only when they do the caching themselves; in other roles the base's
  // step is the whole work. The plain layers end their change in full, while the data layers just
  // have their images invalidated, and only in page cache mode 2.
  if (!graph || cache_role != KOT_CACHE_ROLE_CHILDREN) return;
  for (KOT_Graphic_Master *layer : {graph->background_layer, graph->foreground_layer})
    if (layer && layer->edit_part) layer->edit_part->HK_end_change(flag);
  KOT_Page_Layer *page = edit_page_layer();
  if (page && page->get_KOT_page_cache_mode() == 2)
    for (KOT_Graphic_Master *layer : {graph->data_background_layer, graph->data_foreground_layer})
      if (layer && layer->edit_part) layer->edit_part->KOT_invalidate_cached_image(page->get_KOT_page_image_cache());
}

// The is-active question is about this graph, so the layers are not asked. For other commands the
// counts add up: layers answering 1, 0, 2 and 0 with 1 from the graph give 4.
uint32_t HK_Graph_Edit::KOT_history_command_count(uint32_t command, uint32_t count) {
  if (command == KOT_HISTORY_IS_ACTIVE) return HK_Graphic_Edit::KOT_history_command_count(command, count);
  uint32_t sum = 0;
  if (HK_Graph *graph = HK_graph_of(master))
    for (KOT_Graphic_Master *layer : {graph->background_layer, graph->foreground_layer, graph->data_background_layer,
                                      graph->data_foreground_layer})
      if (layer && layer->edit_part) sum += layer->edit_part->KOT_history_command_count(command, count);
  return sum + HK_Graphic_Edit::KOT_history_command_count(command, count);
}

// ---- Caching ----

void HK_Graph_Edit::release_pass_proxies() {
  ZQ_RELEASE(background_pass_proxy);
  ZQ_RELEASE(foreground_pass_proxy);
}

// A graph that has an image state of its own is cached whole and its layers are not visited. With
// none, the request goes down to the layers. The role is stored in both cases because drawing and
// the later cache calls read it.
void HK_Graph_Edit::HK_cache_all_in(ZQ_Root *cache) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  HK_Graph *graph = HK_graph_of(master);
  if (!graph) return;
  if (graph->bounds_part && graph->bounds_part->image_cache_state != KOT_IMAGE_CACHE_NONE) {
    cache_role = KOT_CACHE_ROLE_CACHING;
    graph_cache_async(cache, graph);
    return;
  }
  cache_role = KOT_CACHE_ROLE_CHILDREN;
  for (KOT_Graphic_Master *layer : {graph->background_layer, graph->foreground_layer, graph->data_background_layer,
                                    graph->data_foreground_layer})
    if (auto *edit = layer ? dynamic_cast<HK_Graphic_Edit *>(layer->edit_part) : nullptr) edit->HK_cache_all_in(cache);
}

void HK_Graph_Edit::HK_cache_stale_in(ZQ_Root *cache) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  HK_Graph *graph = HK_graph_of(master);
  if (!graph) return;
  // Only a stale image is made again for the whole graph. In any other state the role becomes
  // CHILDREN, the graph's own image is cleared and the layers look for stale images themselves.
  if (graph->bounds_part && graph->bounds_part->image_cache_state == KOT_IMAGE_CACHE_STALE) {
    cache_role = KOT_CACHE_ROLE_CACHING;
    graph_cache_async(cache, graph);
    return;
  }
  cache_role = KOT_CACHE_ROLE_CHILDREN;
  if (graph->bounds_part) graph->bounds_part->KOT_clear_image_cache();
  for (KOT_Graphic_Master *layer : {graph->background_layer, graph->foreground_layer, graph->data_background_layer,
                                    graph->data_foreground_layer})
    if (auto *edit = layer ? dynamic_cast<HK_Graphic_Edit *>(layer->edit_part) : nullptr) edit->HK_cache_stale_in(cache);
}

void HK_Graph_Edit::HK_cache_changed_in(ZQ_Root *cache) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  HK_Graph *graph = HK_graph_of(master);
  if (!graph) return;
  auto *page_cache = dynamic_cast<KOT_Page_Image_Cache *>(cache);
  KOF_Object_Array *chain = page_cache ? page_cache->get_KOT_cache_chain() : nullptr;
  // The graph's place in the cache chain chooses the role. At index 0, or when it is not in the
  // chain or there is no chain, the graph is cached whole. Further down, say at index 1, it hands
  // caching to its layers.
  int32_t position = -1;
  for (uint32_t i = 0; chain && i < chain->length && position < 0; ++i)
    if (chain->elements[i] == graph) position = static_cast<int32_t>(i);
  const uint32_t role = position <= 0 ? KOT_CACHE_ROLE_CACHING : KOT_CACHE_ROLE_CHILDREN;
  // An unchanged role ends the work here: nothing is cleared and nothing is cached again.
  if (role == cache_role) return;
  KOT_Graphic_Master *layers[] = {graph->background_layer, graph->foreground_layer, graph->data_background_layer,
                                  graph->data_foreground_layer};
  // The images of the old role have to go while cache_role still holds it, as these tests read it.
  // A whole-graph image is cleared on the graph's bounds part; layer images are cleared one by one
  // together with the pass proxies.
  if (cache_role == KOT_CACHE_ROLE_CACHING && graph->bounds_part) graph->bounds_part->KOT_clear_image_cache();
  if (cache_role == KOT_CACHE_ROLE_CHILDREN) {
    for (KOT_Graphic_Master *layer : layers)
      if (layer && layer->edit_part) layer->edit_part->KOT_clear_cached_image(cache);
    release_pass_proxies();
  }
  cache_role = role;
  if (role == KOT_CACHE_ROLE_CACHING) {
    graph_cache_async(cache, graph);
    return;
  }
  // Each layer works out its own role from the same cache. The graph's own drawing is then cached
  // as two separate images, one for the background pass and one for the foreground pass.
  for (KOT_Graphic_Master *layer : layers)
    if (auto *edit = layer ? dynamic_cast<HK_Graphic_Edit *>(layer->edit_part) : nullptr) edit->HK_cache_changed_in(cache);
  release_pass_proxies();
  // The proxies get the graphic rectangle as it is now, or an empty one without a bounds part.
  // They call the two passes of the draw part by selector and are owned here until
  // release_pass_proxies.
  const KOT_Rectangle area = graph->bounds_part ? graph->bounds_part->bounds.graphic : KOT_Rectangle{};
  background_pass_proxy = (new KOT_Bounds_Draw_Pair)
                              ->KOT_init_with_draw_part_selector_rect(graph->draw_part, ZQ_SEL("HK_draw_background_pass:"), area);
  foreground_pass_proxy = (new KOT_Bounds_Draw_Pair)
                              ->KOT_init_with_draw_part_selector_rect(graph->draw_part, ZQ_SEL("HK_draw_foreground_pass:"), area);
  graph_cache_async(cache, background_pass_proxy);
  graph_cache_async(cache, foreground_pass_proxy);
}

// Marks the images of the graph, its layers and both proxies as invalid but keeps the proxies and
// the role, unlike KOT_clear_cached_image, which drops both.
void HK_Graph_Edit::KOT_invalidate_cached_image(ZQ_Root *cache) {
  HK_Graphic_Edit::KOT_invalidate_cached_image(cache);
  if (HK_Graph *graph = HK_graph_of(master))
    for (KOT_Graphic_Master *layer : {graph->background_layer, graph->foreground_layer, graph->data_background_layer,
                                      graph->data_foreground_layer})
      if (layer && layer->edit_part) layer->edit_part->KOT_invalidate_cached_image(cache);
  for (KOT_Bounds_Draw_Pair *proxy : {background_pass_proxy, foreground_pass_proxy})
    if (proxy && proxy->get_KOT_bounds_part()) proxy->get_KOT_bounds_part()->KOT_invalidate_image_cache();
}

void HK_Graph_Edit::KOT_clear_cached_image(ZQ_Root *cache) {
  HK_Graphic_Edit::KOT_clear_cached_image(cache);
  if (HK_Graph *graph = HK_graph_of(master))
    for (KOT_Graphic_Master *layer : {graph->background_layer, graph->foreground_layer, graph->data_background_layer,
                                      graph->data_foreground_layer})
      if (layer && layer->edit_part) layer->edit_part->KOT_clear_cached_image(cache);
  release_pass_proxies();
  // NEVER survives clearing, so a graph barred from caching stays barred. Otherwise NONE differs
  // from both roles HK_cache_changed_in can choose, so its next call sets caching up anew.
  if (cache_role != KOT_CACHE_ROLE_NEVER) cache_role = KOT_CACHE_ROLE_NONE;
}

// Returns 0 when nothing was drawn, so that the caller can draw the graph the ordinary way. That
// is also the answer when the layers do the caching, since the graph then has no image of the
// whole. After a drawn image the owner adds the edit highlight, if marks are shown.
uint8_t HK_Graph_Edit::KOT_draw_from_cache(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *graph = hk_master();
  if (!c || !graph || !graph->bounds_part || !c->draws_from_image_caches || cache_role == KOT_CACHE_ROLE_CHILDREN)
    return 0;
  if (!graph->bounds_part->KOT_draw_cached_image_flag(c, does_draw_edit_highlight)) return 0;
  if (c->shows_edit_marks && does_draw_edit_highlight)
    if (auto *owner_edit = dynamic_cast<HK_Layer_Edit_Interface *>(graph->owner_graphic ? graph->owner_graphic->edit_part : nullptr))
      owner_edit->HK_draw_edit_highlight_context(graph, c);
  return 1;
}

// ---- Focus frame ----

KOT_Graphic_Master *HK_Graph_Edit::HK_focus_frame_graphic() {
  HK_Graph *graph = HK_graph_of(master);
  if (!graph) return nullptr;
  auto *graph_draw = dynamic_cast<HK_Graphic_Draw *>(graph->draw_part);
  // The polygon is built once and kept until the destructor; the steps after this block bring it
  // up to date on each call. If it cannot be made, the next call tries again.
  if (!focus_frame) {
    focus_frame = HK_Polygon::HK_class_information()->HK_new_graphic_with_widget(graph->widget);
    if (!focus_frame) return nullptr;
    // Flexible width and height only.
    if (focus_frame->container_part)
      focus_frame->container_part->set_KOT_auto_resize_flags((uint64_t{1} << 8) | (uint64_t{1} << 32));
    auto *frame_draw = dynamic_cast<HK_Graphic_Draw *>(focus_frame->draw_part);
    if (HK_Graphic_Attributes *a = frame_draw ? frame_draw->attributes : nullptr) {
      a->stroke_mode = 2;
      a->line_cap = 1;
      a->line_join = 1;
      a->line_width = 15.0f;
      a->is_closed = 1;
    }
    // The frame is only a mark, so it is locked, not inspectable and shows no selection of its
    // own.
    if (KOT_Graphic_Edit *edit = focus_frame->edit_part) {
      edit->size_state = KOT_SIZE_STATE_FIXED;
      edit->is_inspectable = 0;
      edit->is_being_edited = 0;
      edit->is_selected = 0;
      edit->does_show_selection = 0;
      edit->is_locked = 1;
      edit->is_geometry_editable = 0;
    }
  }
  auto *frame_draw = dynamic_cast<HK_Graphic_Draw *>(focus_frame->draw_part);
  // Taken over on each call, because the graph's mapping may have been replaced since the frame
  // was last drawn.
  if (frame_draw && graph_draw) frame_draw->coordinate_mapping = graph_draw->coordinate_mapping;
  if (HK_Graphic_Attributes *a = frame_draw ? frame_draw->attributes : nullptr; a && a->stroke_color) {
    // Red is full and blue is 0, so green alone sets the hue: 0.5 gives orange for background
    // focus and 1.0 gives yellow otherwise.
    const float green = focus_kind == HK_GRAPH_FOCUS_BACKGROUND ? 0.5f : 1.0f;
    HK_set_color_record(a->stroke_color, KOT_Color_Record{KOT_COLOR_MODEL_RGB, 1.0f, green, 0.0f, 0.5f, 0, 0, -1});
  }
  auto *graph_source = dynamic_cast<HK_Graph_Source *>(graph->source_part);
  if (auto *source = dynamic_cast<HK_Polygon_Source *>(focus_frame->source_part); source && source->points && graph_source) {
    const KOT_Rectangle b = graph_source->graph_box;
    // The list is emptied first so that the corners of an earlier box cannot remain. The geometry
    // is updated from the new corners, and the draw part pulls them only after that; pulling
    // earlier would draw the previous box.
    source->points->count = 0;
    source->points->KOG_set_to_box_corners(KOG_Rect{{b.minimum.x, b.minimum.y}, {b.maximum.x, b.maximum.y}});
    source->HK_update_geometry();
  }
  if (focus_frame->draw_part) focus_frame->draw_part->HK_pull_source_data();
  return focus_frame;
}

void HK_Graph_Edit::HK_draw_edit_overlay(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  if (!c || focus_kind == HK_GRAPH_FOCUS_NONE) return;
  KOT_Graphic_Master *frame = HK_focus_frame_graphic();
  if (frame && frame->draw_part) frame->draw_part->HK_draw_in_context(c);
}

// ---- Other ----

void HK_Graph_Edit::HK_prototypes_menu_title(KOF_Widestring *title) {
  if (!title) return;
  HK_Kind_Descriptor *d = HK_kind_descriptor();
  // Puts the title together from parts that may be missing. A kind titled Graph, marked as a
  // prototype, named Sales and with the widget name Main gives "Graph Prototypes (Sales) ; Main".
  if (KOF_Widestring *kind = d ? d->HK_title_at(editor_variant) : nullptr) title->KOF_widestring_append_array(kind);
  if (is_prototype == 1) title->KOF_append_c_string(KOF_note(" Prototypes"));
  HK_Graph *graph = HK_graph_of(master);
  KOF_Widestring *name = graph && graph->name_part ? graph->name_part->get_HK_name() : nullptr;
  // An unnamed graph borrows the text of its title label, fetched by method name from the label's
  // source part. If that is empty too, the brackets are left out.
  if (!name || name->length == 0) {
    KOT_Graphic_Master *label = graph && graph->graph_template ? graph->graph_template->get_HK_title_graphic() : nullptr;
    KOF_Widestring *text = nullptr;
    if (label && label->source_part) KOT_send_for(label->source_part, "get_HK_text", '@', &text);
    name = text;
  }
  if (name && name->length > 0) {
    title->KOF_append_c_string(KOF_note(" ("));
    title->KOF_widestring_append_array(name);
    title->KOF_append_c_string(KOF_note(")"));
  }
  KOF_Widestring *widget_name = graph && graph->name_part ? graph->name_part->get_KOT_widget_name() : nullptr;
  if (widget_name && widget_name->length > 0) {
    title->KOF_append_c_string(KOF_note(" ; "));
    title->KOF_widestring_append_array(widget_name);
  }
}

// Hands out one layer's edit part per call, front data layer first, with child_walk_index
// remembering the place between calls. Null ends a walk and sets the index back to 0, so a caller
// should go on until null for the next walk to start at the beginning. A missing layer ends the
// walk as well.
ZQ_Root *HK_Graph_Edit::HK_next_child_edit_part() {
  if (!has_navigator_toggle) return nullptr;
  HK_Graph *graph = HK_graph_of(master);
  KOT_Graphic_Master *order[] = {graph ? graph->data_foreground_layer : nullptr,
                                 graph ? graph->data_background_layer : nullptr,
                                 graph ? graph->background_layer : nullptr, graph ? graph->foreground_layer : nullptr};
  if (child_walk_index >= 4 || !order[child_walk_index] || !order[child_walk_index]->edit_part) {
    child_walk_index = 0;
    return nullptr;
  }
  return order[child_walk_index++]->edit_part;
}

// Clears the clipboard only when one of this graph's layers is its data provider, so contents put
// there by others stay. The copy service is reached by name through the document's user facility,
// and a break in that chain ends the method quietly.
void HK_Graph_Edit::HK_release_clipboard_ownership() {
  HK_Graph *graph = HK_graph_of(master);
  ZQ_Root *facility = nullptr, *service_object = nullptr;
  if (!graph || !KOT_send_for(edit_document(), "get_KOT_user_facility", '@', &facility)) return;
  if (!KOT_send_for(facility, "get_KOT_copy_service", '@', &service_object)) return;
  auto *service = dynamic_cast<KOT_Copy_Service *>(service_object);
  if (!service) return;
  for (KOT_Graphic_Master *layer : {graph->background_layer, graph->foreground_layer, graph->data_background_layer,
                                    graph->data_foreground_layer})
    if (layer && layer->edit_part && service->get_KOT_data_provider() == layer->edit_part) service->KOT_clear_contents();
}

// ---- Archive ----

KOF_String_List *HK_Graph_Edit::get_KOF_key_table() { return graph_edit_keys(); }

void HK_Graph_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Edit::KOF_encode_with_coder(coder);
  KOF_String_List *keys = graph_edit_keys();
  // The two plain values are written against a default of 0, the same value the set-up gives them,
  // so a file without these keys leaves a new part unchanged.
  coder->KOF_encode_bool_for_key_default(crosshair_flag, keys->elements[k_graph_edit_crosshair_flag], 0);
  coder->KOF_encode_unsigned_for_key_default(crosshair_type, keys->elements[k_graph_edit_crosshair_type], 0);
  coder->KOF_prepare_nested_coder_for(this);
  coder->KOF_encode_object_for_key(unit_scale, keys->elements[k_graph_edit_unit_scale]);
  coder->KOF_encode_object_for_key(graph_magnifier, keys->elements[k_graph_edit_magnifier]);
  coder->KOF_encode_object_for_key(crosshair_color, keys->elements[k_graph_edit_crosshair_color]);
}

void HK_Graph_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Edit::KOF_decode_values_from_coder(coder);
  KOF_String_List *keys = graph_edit_keys();
  uint32_t s = 0;
  crosshair_flag = coder->KOF_decode_bool_for_key_status(crosshair_flag, keys->elements[k_graph_edit_crosshair_flag], &s);
  crosshair_type =
      coder->KOF_decode_unsigned_for_key_status(crosshair_type, keys->elements[k_graph_edit_crosshair_type], &s);
  // Objects can be read only through a dictionary coder. With another coder the plain values above
  // are still taken and the objects stay as they were.
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  // The nested coder is prepared for a different object before each read: none for the readout,
  // the graph for the magnifier and this part for the colour. Each prepare call must stay directly
  // before its own read.
  c->KOF_prepare_nested_coder_for(nullptr);
  unit_scale = static_cast<HK_Position_Readout *>(c->KOT_decode_object_of_class_for_key_status(
      unit_scale, HK_Position_Readout::KOF_class_record(), keys->elements[k_graph_edit_unit_scale], &s));
  c->KOF_prepare_nested_coder_for(master);
  graph_magnifier = c->KOF_decode_object_for_key_status(graph_magnifier, keys->elements[k_graph_edit_magnifier], &s);
  c->KOF_prepare_nested_coder_for(this);
  crosshair_color = static_cast<KOT_Color_Value *>(c->KOT_decode_object_of_class_for_key_status(
      crosshair_color, KOT_Color_Value::KOF_class_record(), keys->elements[k_graph_edit_crosshair_color], &s));
  // Other methods may count on a readout and a colour being there, so an archive that yields null
  // gets new ones. The magnifier may stay null.
  if (!unit_scale) unit_scale = (new HK_Position_Readout)->KOF_init();
  if (!crosshair_color) crosshair_color = (new KOT_Color_Value)->KOF_init();
}

// Acts in phase 1 only. Since the descriptor is created once, asking with 1 here also settles what
// HK_kind_descriptor returns later, although that passes 0.
extern "C" void HK_graph_edit_class_setup(int32_t phase) {
  if (phase != 1) return;
  graph_edit_keys();
  graph_edit_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Graph_Edit, HK_Graphic_Edit, {}, {})
