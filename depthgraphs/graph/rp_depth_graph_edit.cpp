/*
 * Runs the interactive side of the perspective graph: kind registration, highlight, focus, fonts,
 * mouse events, child walking and image caching. The graph's parts are reached through the master
 * on every call, with planes addressed by kind k and drawing slots by k + 2. Drawing and
 * hit-testing go to the draw part, while most editing state is passed on to the planes' edit
 * parts. Caching turns on cache_role, which says whether the graph is cached as one image or slot
 * by slot; the cache methods move between these roles and drop the images of the one they leave.
 */
#include "depthgraphs/graph/internal/rp_depth_kind_support.h"
#include "depthgraphs/graph/rp_depth_graph_edit.h"

#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

constexpr const char *k_kind_bundle = "Quorvel_RP";
constexpr const char *k_kind_title = "Perspective Linear Single Coordinate Graph";
constexpr const char *k_kind_identifier = "RPA_Single_Coordinate_Graph";
constexpr const char *k_kind_help_page = "Data3DGraphics/Graph/index.html";
constexpr const char *k_kind_inspector = "RPE_Perspective_Graph_Inspector";
// The run mode whose edit parts open inspectors.
constexpr uint32_t k_editor_run_mode = 2;

// Handed to the helpers by both the one-time setup and HK_kind_descriptor, so the two work on one
// descriptor pointer; it is atomic because they share no lock.
std::atomic<HK_Kind_Descriptor *> depth_edit_descriptor{nullptr};
const RP_Depth_Kind_Texts k_kind_texts = {k_kind_bundle, k_kind_title, k_kind_identifier, k_kind_help_page, k_kind_inspector, k_editor_run_mode};
std::once_flag depth_edit_setup_once;

// Builds the one-entry key table on the first call and returns the same pointer afterwards. The
// once flag makes it harmless for class setup, init and the key table getter to call it in any
// order.
KOF_String_List *depth_edit_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"reserved"}); });
  return keys;
}

// Null for a null graphic, for one without an edit part and for an edit part of another type, so
// callers can pass a plane lookup straight in and test only the result.
HK_Graphic_Edit *depth_edit_of(KOT_Graphic_Master *g) { return g ? dynamic_cast<HK_Graphic_Edit *>(g->edit_part) : nullptr; }

}  // namespace

HK_Kind_Descriptor *RP_describe_perspective_graph_kind(int32_t phase, uint32_t run_mode) {
  return rp_depth_describe_kind(k_kind_texts, phase, run_mode);
}

// Acts in phase 1 only. The once flag means the run mode of the first such call is the one that
// counts; later calls with another mode change nothing.
extern "C" void RP_setup_graph_edit_class(int32_t phase, uint32_t run_mode) {
  if (phase != 1) return;
  std::call_once(depth_edit_setup_once, [run_mode] {
    depth_edit_keys();
    rp_depth_finish_kind(depth_edit_descriptor, k_kind_texts, run_mode);
  });
}

RP_Perspective_Graph_Edit *RP_Perspective_Graph_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  depth_edit_keys();
  if (!HK_Single_Coordinate_Graph_Edit::KOT_init_with_master(master_object)) return nullptr;
  // 1 lies below the first plane slot (2), so no single plane has the focus and HK_set_focus_mode
  // addresses all of them.
  focus_component_index = 1;
  for (KOT_Graphic_Master *&entry : walk_list) entry = nullptr;
  // A cursor of 0 makes the first KOT_next_child_edit_part call fill the list before reading it.
  walk_cursor = 0;
  return this;
}

HK_Kind_Descriptor *RP_Perspective_Graph_Edit::HK_kind_descriptor() {
  return rp_depth_kind_descriptor(depth_edit_descriptor, k_kind_texts);
}

// The class argument is ignored; the variant alone picks the graph. The assembler lives only for
// this call, held by the reference, and a parent that is not a graphic master is passed on as
// null.
ZQ_Root *RP_Perspective_Graph_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *, uint32_t variant, ZQ_Root *parent) {
  ZQ_Ref<RP_Perspective_Planes> assembler((new RP_Perspective_Planes)->KOF_init());
  KOT_Graphic_Master *graph = assembler->HK_make_graph_of_type_parent(variant, dynamic_cast<KOT_Graphic_Master *>(parent));
  if (graph && graph->edit_part) {
    graph->edit_part->set_KOT_is_being_edited(1);
    graph->edit_part->set_KOT_is_selected(1);
    graph->edit_part->set_KOT_does_show_selection(1);
  }
  return graph;
}

// The prototype is the first graphic of the data foreground layer, and the flag is set on its edit
// part rather than here. Only when that layer, its list or its contents are missing does the graph
// mark and return itself.
ZQ_Root *RP_Perspective_Graph_Edit::KOT_prototype_graphic() {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  HK_Graphic_List *list = graph && graph->data_foreground_layer ? HK_graphic_list_of(graph->data_foreground_layer) : nullptr;
  KOF_Object_Array *graphics = list ? list->get_HK_graphic_array() : nullptr;
  if (graphics && graphics->length > 0) {
    auto *first = dynamic_cast<KOT_Graphic_Master *>(static_cast<ZQ_Root *>(graphics->elements[0]));
    if (first && first->edit_part) first->edit_part->set_KOT_is_prototype(1);
    return first;
  }
  set_KOT_is_prototype(1);
  return master;
}

// Returns 1 if at least one plane accepted the mode. The loop does not stop at the first success,
// because each plane has to receive the mode. A highlight style of 0 leaves the planes untouched.
uint8_t RP_Perspective_Graph_Edit::HK_set_highlight(uint32_t mode) {
  if (highlight_style == 0) return 0;
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (!graph) return 0;
  uint8_t any = 0;
  for (uint32_t k = 0; k < RP_PLANE_COUNT; ++k)
    if (HK_Graphic_Edit *edit = depth_edit_of(graph->RP_plane_of_kind(k)))
      if (edit->HK_set_highlight(mode)) any = 1;
  return any;
}

void RP_Perspective_Graph_Edit::HK_set_user_facility(ZQ_Root *facility) {
  HK_Single_Coordinate_Graph_Edit::HK_set_user_facility(facility);
  if (RP_Perspective_Graph *graph = RP_perspective_graph_of(master))
    for (uint32_t k = 0; k < RP_PLANE_COUNT; ++k)
      if (HK_Graphic_Edit *edit = depth_edit_of(graph->RP_plane_of_kind(k))) edit->HK_set_user_facility(facility);
}

// A zero flag skips even the base class. The slots' images are invalidated only while they are
// cached separately and the page is in cache mode 2; in the other roles there are no slot images
// to refresh here.
void RP_Perspective_Graph_Edit::HK_end_change(uint32_t flag) {
  if (flag == 0) return;
  HK_Graphic_Edit::HK_end_change(flag);
  KOT_Page_Layer *page = edit_page_layer();
  if (cache_role != KOT_CACHE_ROLE_CHILDREN || !page || page->get_KOT_page_cache_mode() != 2) return;
  ZQ_Root *image_cache = page->get_KOT_page_image_cache();
  each_slot(image_cache, false, [image_cache](HK_Graphic_Edit *edit) { edit->KOT_invalidate_cached_image(image_cache); });
}

// Clears the results of the previous test first, so a miss or a graph without its draw part leaves
// no old hit behind.
uint8_t RP_Perspective_Graph_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  set_KOT_was_hit(0);
  set_KOT_hit_flag_one(0);
  set_KOT_hit_flag_two(0);
  set_HK_hit_child(nullptr);
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  return draw ? draw->KOT_hit_test(context) : 0;
}

// Asks the last hit child first. Without one, or if its edit part is of another type, the answer
// is the font of the x axis tick labels, or null if a link in that chain is missing.
ZQ_Root *RP_Perspective_Graph_Edit::HK_vertex_index_helper_font() {
  if (saved_hit_child)
    if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(saved_hit_child->edit_part)) return edit->HK_vertex_index_helper_font();
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  HK_Axis_Draw *draw = graph ? HK_axis_draw_of(graph->x_axis) : nullptr;
  HK_Tick_Label_Formatter *formatter = draw ? draw->get_HK_tick_label_formatter() : nullptr;
  return formatter ? formatter->get_HK_label_font() : nullptr;
}

// With a saved hit child only that child gets the font, otherwise all planes do. Edit parts that
// are not single-coordinate graph edits are passed over.
void RP_Perspective_Graph_Edit::set_HK_vertex_index_helper_font(ZQ_Root *font) {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (!graph) return;
  auto give = [font](KOT_Graphic_Master *g) {
    if (auto *edit = g ? dynamic_cast<HK_Single_Coordinate_Graph_Edit *>(g->edit_part) : nullptr)
      edit->HK_set_vertex_index_helper_font(font);
  };
  if (saved_hit_child) {
    give(saved_hit_child);
  } else {
    for (uint32_t k = 0; k < RP_PLANE_COUNT; ++k) give(graph->RP_plane_of_kind(k));
  }
  // The planes' layout is computed in the pull, so it has to run after the fonts are set.
  if (graph->draw_part) graph->draw_part->HK_pull_source_data();
}

void RP_Perspective_Graph_Edit::HK_release_copy_service_target() {
  HK_release_clipboard_ownership();
  if (RP_Perspective_Graph *graph = RP_perspective_graph_of(master))
    for (uint32_t k = 0; k < RP_PLANE_COUNT; ++k)
      if (auto *edit = dynamic_cast<HK_Graph_Edit *>(depth_edit_of(graph->RP_plane_of_kind(k))))
        edit->HK_release_clipboard_ownership();
}

// Calls f for the edit part of each filled slot, in slot order rather than drawing order. With
// slot_contexts set, the cache's context prototype is swapped for the slot's own before each call,
// so planes are cached through the projecting context and data layers through the plain one.
template <class F>
void RP_Perspective_Graph_Edit::each_slot(ZQ_Root *cache, bool slot_contexts, F &&f) {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  if (!draw) return;
  auto *page_cache = slot_contexts ? dynamic_cast<KOT_Page_Image_Cache *>(cache) : nullptr;
  // Retained because the loop replaces the prototype in the cache, which could otherwise drop the
  // last reference before it is put back.
  ZQ_Ref<KOT_Image_Data> saved = page_cache ? ZQ_Ref<KOT_Image_Data>::retaining(page_cache->get_KOT_drawing_context_prototype())
                                            : ZQ_Ref<KOT_Image_Data>();
  for (uint32_t i = 0; i < RP_SLOT_COUNT; ++i) {
    KOT_Graphic_Master *g = draw->RP_slot_at(i);
    auto *edit = depth_edit_of(g);
    if (!edit) continue;
    if (page_cache) page_cache->set_KOT_drawing_context_prototype(dynamic_cast<KOT_Image_Data *>(draw->RP_slot_context_at(i)));
    f(edit);
  }
  // Without this, graphics cached later would be drawn through the context of the last slot
  // visited.
  if (page_cache) page_cache->set_KOT_drawing_context_prototype(saved.get());
}

// Picks the role from the image state of the graph's bounds part: KOT_IMAGE_CACHE_NONE caches the
// slots one by one, any other state queues the graph as a single image.
void RP_Perspective_Graph_Edit::KOT_cache_in(ZQ_Root *cache) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (!graph || !graph->bounds_part) return;
  if (graph->bounds_part->image_cache_state == KOT_IMAGE_CACHE_NONE) {
    cache_role = KOT_CACHE_ROLE_CHILDREN;
    each_slot(cache, true, [cache](HK_Graphic_Edit *edit) { edit->HK_cache_all_in(cache); });
    return;
  }
  cache_role = KOT_CACHE_ROLE_CACHING;
  if (auto *page_cache = dynamic_cast<KOT_Page_Image_Cache *>(cache)) page_cache->KOT_cache_graphic_async(graph);
}

// Unlike KOT_cache_in, the single image is kept only for the stale state. In all other states the
// graph's own image is cleared before the slots take over, so the two do not coexist.
void RP_Perspective_Graph_Edit::KOT_recache_in(ZQ_Root *cache) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (!graph || !graph->bounds_part) return;
  if (graph->bounds_part->image_cache_state != KOT_IMAGE_CACHE_STALE) {
    cache_role = KOT_CACHE_ROLE_CHILDREN;
    graph->bounds_part->KOT_clear_image_cache();
    each_slot(cache, true, [cache](HK_Graphic_Edit *edit) { edit->HK_cache_stale_in(cache); });
    return;
  }
  cache_role = KOT_CACHE_ROLE_CACHING;
  if (auto *page_cache = dynamic_cast<KOT_Page_Image_Cache *>(cache)) page_cache->KOT_cache_graphic_async(graph);
}

// Chooses the role from the graph's place in the cache chain and, if it differs from the current
// one, tears down the old images before building the new.
void RP_Perspective_Graph_Edit::KOT_update_cache_in(ZQ_Root *cache) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (!graph) return;
  auto *page_cache = dynamic_cast<KOT_Page_Image_Cache *>(cache);
  KOF_Object_Array *chain = page_cache ? page_cache->get_KOT_cache_chain() : nullptr;
  // Stays -1 when the graph is not in the chain or the cache is not a page cache.
  int32_t position = -1;
  for (uint32_t i = 0; chain && i < chain->length && position < 0; ++i)
    if (chain->elements[i] == graph) position = static_cast<int32_t>(i);
  // Not found (-1) or first (0) gives one image for the whole graph; a later place, say 2, gives
  // separate slot images.
  const uint32_t role = position <= 0 ? KOT_CACHE_ROLE_CACHING : KOT_CACHE_ROLE_CHILDREN;
  // A move from place 1 to 3 keeps the same role, so nothing is rebuilt.
  if (role == cache_role) return;
  // Teardown depends on the old role, so it must run before cache_role is overwritten below.
  if (cache_role == KOT_CACHE_ROLE_CACHING && graph->bounds_part) graph->bounds_part->KOT_clear_image_cache();
  if (cache_role == KOT_CACHE_ROLE_CHILDREN) {
    each_slot(cache, false, [cache](HK_Graphic_Edit *edit) { edit->KOT_clear_cached_image(cache); });
    ZQ_RELEASE(background_pass_proxy);
    ZQ_RELEASE(foreground_pass_proxy);
  }
  cache_role = role;
  if (role == KOT_CACHE_ROLE_CACHING) {
    if (page_cache) page_cache->KOT_cache_graphic_async(graph);
    return;
  }
  each_slot(cache, true, [cache](HK_Graphic_Edit *edit) { edit->HK_cache_changed_in(cache); });
  // Also needed when the old role was not the children role, since the block above was then
  // skipped and the assignments below would overwrite owned proxies.
  ZQ_RELEASE(background_pass_proxy);
  ZQ_RELEASE(foreground_pass_proxy);
  const KOT_Rectangle area = graph->bounds_part ? graph->bounds_part->bounds.graphic : KOT_Rectangle{};
  // The data layers have slot images of their own, so the planes behind and in front of them are
  // drawn by two proxies that call back into the draw part, each covering the graph's bounds.
  background_pass_proxy = (new KOT_Bounds_Draw_Pair)
                              ->KOT_init_with_target_selector_bounds(graph->draw_part, ZQ_SEL("HK_draw_under_data_in_context:"), area);
  foreground_pass_proxy = (new KOT_Bounds_Draw_Pair)
                              ->KOT_init_with_target_selector_bounds(graph->draw_part, ZQ_SEL("HK_draw_over_data_in_context:"), area);
  if (page_cache) {
    page_cache->KOT_cache_graphic_async(background_pass_proxy);
    page_cache->KOT_cache_graphic_async(foreground_pass_proxy);
  }
}

void RP_Perspective_Graph_Edit::KOT_clear_cached_image(ZQ_Root *cache) {
  HK_Graphic_Edit::KOT_clear_cached_image(cache);
  each_slot(cache, false, [cache](HK_Graphic_Edit *edit) { edit->KOT_clear_cached_image(cache); });
  ZQ_RELEASE(background_pass_proxy);
  ZQ_RELEASE(foreground_pass_proxy);
  // KOT_update_cache_in never computes the NONE role, so its next call sees a change and rebuilds.
  // The NEVER role is kept, as it switches caching off for good.
  if (cache_role != KOT_CACHE_ROLE_NEVER) cache_role = KOT_CACHE_ROLE_NONE;
}

// A component index of 0 or 1, or mode 0, sends the mode to all planes. Otherwise one plane gets
// it and the rest get 0: with index 4, plane kind 2 receives the mode.
void RP_Perspective_Graph_Edit::HK_set_focus_mode(uint32_t mode) {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (!graph) return;
  const bool all = focus_component_index <= 1 || mode == 0;
  for (uint32_t k = 0; k < RP_PLANE_COUNT; ++k) {
    auto *edit = dynamic_cast<HK_Single_Coordinate_Graph_Edit *>(depth_edit_of(graph->RP_plane_of_kind(k)));
    if (!edit) continue;
    const bool focused = k + RP_SLOT_FIRST_PLANE == focus_component_index;
    edit->HK_set_focus_layer_index(all || focused ? mode : 0);
  }
}

// A double click while a plane has the focus goes to that plane's edit part, and 0 is returned if
// it has none. Single clicks and an unfocused graph take the base class path.
uint8_t RP_Perspective_Graph_Edit::KOT_window_mouse_down_using_record(KOT_Event_Record *record) {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (record && graph && record->click_count >= 2 && focus_component_index > 1 &&
      focus_component_index < RP_SLOT_FIRST_PLANE + RP_PLANE_COUNT) {
    KOT_Graphic_Master *owner = graph->owner_graphic;
    auto *owner_edit = owner ? dynamic_cast<HK_Layer_Edit *>(owner->edit_part) : nullptr;
    // True when the owner's focused layer is the one this edit part holds; the base class then
    // handles the double click instead of the plane.
    const bool leaving = focused_layer && owner_edit && owner_edit->get_HK_focused_layer() == focused_layer;
    if (!leaving) {
      auto *plane_edit = dynamic_cast<HK_Graph_Edit *>(
          depth_edit_of(graph->RP_plane_of_kind(focus_component_index - RP_SLOT_FIRST_PLANE)));
      return plane_edit ? plane_edit->KOT_window_mouse_down_using_record(record) : 0;
    }
  }
  return HK_Single_Coordinate_Graph_Edit::KOT_window_mouse_down_using_record(record);
}

// Returns one child per call and null at the end of a pass, which also rewinds the cursor so that
// the next call starts again. Callers should therefore run a pass through to null.
ZQ_Root *RP_Perspective_Graph_Edit::KOT_next_child_edit_part() {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (!graph || skips_child_walk || !walks_children) return nullptr;
  // Reached when the previous call returned the last entry and left the cursor past the end.
  if (walk_cursor >= RP_WALK_COUNT) {
    walk_cursor = 0;
    return nullptr;
  }
  // The list is filled only at the start of a pass, so a plane replaced midway shows up in the
  // next one.
  if (walk_cursor == 0) {
    walk_list[0] = graph->data_foreground_layer;
    walk_list[1] = graph->data_background_layer;
    for (uint32_t k = 0; k < RP_PLANE_COUNT; ++k) walk_list[2 + k] = graph->RP_plane_of_kind(k);
    walk_list[8] = graph->background_layer;
    walk_list[9] = graph->foreground_layer;
  }
  while (walk_cursor < RP_WALK_COUNT) {
    KOT_Graphic_Master *entry = walk_list[walk_cursor++];
    // Children whose draw part is switched off are skipped along with those lacking a draw or edit
    // part.
    if (entry && entry->draw_part && entry->draw_part->get_KOT_does_draw() && entry->edit_part) return entry->edit_part;
  }
  walk_cursor = 0;
  return nullptr;
}

void RP_Perspective_Graph_Edit::HK_draw_in_context(ZQ_Root *context) {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  if (!draw) return;
  draw->RP_draw_slots_in_context(context);
  // In state 1 the flat graph is drawn over the slots. That call does not hand the drawing back to
  // the edit part, which would otherwise recurse into this method.
  if (draw->get_RP_projection_graph_state() == 1) draw->RP_draw_flat_graph_in_context(context);
}

KOF_String_List *RP_Perspective_Graph_Edit::get_KOF_key_table() { return depth_edit_keys(); }

ZQ_DEFINE_CLASS(RP_Perspective_Graph_Edit, HK_Single_Coordinate_Graph_Edit, {}, {})
