// The layer edit part's drawing: the children with the vertex-index passes
// around them, the markers of the selection, the pulsing highlight over an
// emphasised graphic (on a run-loop timer), and the caching role the
// page-image cache gives the layer.
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/canvas/hk_page_layer_interface.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include "toolkit/model/view/kot_page_layer.h"

namespace {

// The emphasis pulse: a tick every 0.1 s, 60 ticks, 10 more per repeat.
constexpr uint32_t k_layer_emphasis_ticks = 60;
// One repeat raises the limit from 60 to 70, so the pulse runs one second longer at 0.1 s a tick.
constexpr uint32_t k_layer_emphasis_extension = 10;
// Seconds, then nanoseconds: 100000000 ns is 0.1 s.
constexpr KOF_Time_Value k_layer_emphasis_interval = {0, 100000000};
// The wait between a call to end the pulse and the one-shot timer that stops it.
constexpr KOF_Time_Value k_layer_emphasis_ending = {1, 0};

// Marker styles of the selection.
enum Layer_Marker_Style : uint32_t {
  // The styles come in pairs, the even value for a graphic being edited and the odd one above it
  // for any other.
  k_layer_marker_edited = 0,
  k_layer_marker_other = 1,
  k_layer_marker_outline_edited = 4,
  k_layer_marker_outline_other = 5,
  k_layer_marker_locked_edited = 6,
  k_layer_marker_locked_other = 7,
};

}  // namespace

// Draws bottom to top: the layer's content, the selection markers, then the rubber band. The
// content comes from one cached image, from cached passes around live calls to the children, or
// entirely live. A context of another class, or a master without a layer draw part, draws nothing.
void HK_Layer_Edit::HK_draw_in_context(ZQ_Root *context_object) {
  auto *context = dynamic_cast<HK_Drawing_Context *>(context_object);
  KOT_Graphic_Master *m = hk_master();
  auto *draw = m ? dynamic_cast<HK_Layer_Draw *>(m->draw_part) : nullptr;
  if (!context || !draw) return;
  const bool cached = context->draws_from_image_caches != 0;
  // The whole layer from its cached image when it has a valid one.
  const uint8_t image_flag = is_inspectable ? emphasis_mode != 0 : 1;
  // An inspectable layer passes 1 only while emphasis_mode is non-zero; one that is not
  // inspectable passes 1 regardless. A false result, for whatever reason, falls through to the
  // live drawing below, so a missing image costs time but no content.
  const bool drew_cached = cached && m->bounds_part && m->bounds_part->KOT_draw_cached_image_flag(context, image_flag);
  if (!drew_cached) {
    if (draw->get_HK_has_vertex_index_passes() && draw->get_HK_vertex_index_passes_stale())
      draw->HK_prepare_vertex_index_passes();
    // Asked again rather than kept from the test above, so the branch follows the state after the
    // passes were prepared.
    if (draw->get_HK_has_vertex_index_passes()) {
      // Each pass around the children comes from its pair's cached image
      // when there is a valid one.
      auto pair_drew = [&](KOT_Bounds_Draw_Pair *pair) {
        return cached && pair && pair->get_KOT_bounds_part() &&
               pair->get_KOT_bounds_part()->KOT_draw_cached_image_flag(context, 1);
      };
      // The order is the stacking: this pass lies under the children and the other one over them.
      // Each falls back to live drawing on its own, so one valid image is still used when the
      // other is not.
      if (!pair_drew(before_draw_pair)) draw->HK_draw_children_before(context);
      draw->HK_draw_children(context);
      if (!pair_drew(after_draw_pair)) draw->HK_draw_children_after(context);
    } else {
      draw->HK_draw_children(context);
    }
  }
  // Markers and rubber band sit outside the cached branch, so they are drawn fresh even when the
  // layer itself came from its image.
  if (context->get_HK_shows_edit_marks() && interaction_mode == HK_INTERACTION_EDITING &&
      selection_list->get_HK_graphic_count() > 0)
    draw_selection_markers(context);
  if ((tracking_state == HK_TRACKING_RUBBER_BAND || tracking_state == HK_TRACKING_MAGNIFYING) && rubber_band_graphic &&
      rubber_band_graphic->draw_part)
    rubber_band_graphic->draw_part->HK_draw_in_context(context);
}

// Sorts each selected graphic by two questions: can its geometry be edited (handles) or not (a
// plain frame), and is it being edited. The lock matters only for handles; a locked graphic with
// fixed geometry gets the ordinary frame.
void HK_Layer_Edit::draw_selection_markers(HK_Drawing_Context *context) {
  KOT_Graphic_Master *m = hk_master();
  ZQ_Ref<HK_Marker_Painter> painters[4];
  // The order here is what the index in the loop relies on: 0 edited, 1 other, 2 locked and
  // edited, 3 locked and other.
  const uint32_t styles[4] = {k_layer_marker_edited, k_layer_marker_other, k_layer_marker_locked_edited,
                              k_layer_marker_locked_other};
  for (int i = 0; i < 4; ++i) {
    painters[i].reset((new HK_Marker_Painter)->HK_init_with_marker_style(styles[i]));
    painters[i]->HK_bind_to_context(m, context);
  }
  ZQ_Ref<HK_Marker_Painter> outlines[2];
  // Entered once for the whole loop and left after it. The loop skips graphics with continue; an
  // early return added there would leave the context in device space.
  painters[1]->HK_enter_device_space();
  for (uint32_t i = 0; i < selection_list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = selection_list->HK_graphic_at_index(i);
    KOT_Graphic_Edit *edit = g ? g->edit_part : nullptr;
    // Being in the selection list is not enough: the graphic must also be drawn, be flagged as
    // selected and want its selection shown.
    if (!edit || !g->draw_part || !g->draw_part->does_draw || !edit->get_KOT_is_selected() ||
        !edit->get_KOT_does_show_selection())
      continue;
    const bool edited = edit->get_KOT_is_being_edited();
    if (edit->get_KOT_is_geometry_editable()) {
      // A locked graphic that is not being edited gives 3, an unlocked one being edited gives 0.
      const int which = edit->get_KOT_is_locked() ? (edited ? 2 : 3) : (edited ? 0 : 1);
      painters[which]->HK_draw_handles_of(g);
    } else {
      // Frame painters are made at the first graphic that needs one and reused after that, so a
      // selection with only handles makes none.
      ZQ_Ref<HK_Marker_Painter> &outline = outlines[edited ? 0 : 1];
      if (!outline) {
        outline.reset((new HK_Marker_Painter)
                          ->HK_init_with_marker_style(edited ? k_layer_marker_outline_edited
                                                             : k_layer_marker_outline_other));
        outline->HK_bind_to_context(m, context);
      }
      outline->HK_draw_frame_of(g);
    }
  }
  painters[1]->HK_leave_device_space();
}

// Builds the translucent blue rectangle shared by the rubber band and the emphasis highlight. It
// starts with an empty frame, which the users set later. Returns null without a master or when the
// graphic cannot be made, so callers must test the result.
KOT_Graphic_Master *HK_Layer_Edit::new_overlay_rectangle(float alpha) {
  KOT_Graphic_Master *m = hk_master();
  KOT_Graphic_Master *g = m ? HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(m) : nullptr;
  if (!g) return nullptr;
  g->widget = m->widget;
  // The overlay follows the layer's size: flexible width and height, the
  // four margins fixed.
  if (KOT_Graphic_Container *container = g->container_part) {
    container->set_KOT_flexible_min_x_margin(0);
    container->set_KOT_flexible_width(1);
    container->set_KOT_flexible_max_x_margin(0);
    container->set_KOT_flexible_min_y_margin(0);
    container->set_KOT_flexible_height(1);
    container->set_KOT_flexible_max_y_margin(0);
  }
  // The overlay is a drawing aid, not content: locked, unselected, without markers and closed to
  // inspection and geometry editing.
  if (KOT_Graphic_Edit *edit = g->edit_part) {
    edit->set_KOT_size_state(KOT_SIZE_STATE_FIXED);
    edit->set_KOT_is_inspectable(0);
    edit->set_KOT_is_being_edited(0);
    edit->set_KOT_is_selected(0);
    edit->set_KOT_does_show_selection(0);
    edit->set_KOT_is_locked(1);
    edit->set_KOT_is_geometry_editable(0);
    edit->does_draw_through_edit_part = 0;
  }
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(g->draw_part); draw && draw->attributes) {
    draw->attributes->stroke_mode = 0;
    draw->attributes->fill_mode = HK_FILL_WINDING;
    if (draw->attributes->fill_color)
      HK_set_color_record(draw->attributes->fill_color,
                          KOT_Color_Record{0, 139.0f / 255, 199.0f / 255, 248.0f / 255, alpha, 0, 0, -1});
  }
  // The frame goes into the source part first, because the draw part then pulls its data from
  // there. HK_draw_edit_highlight_context keeps the same order.
  if (g->source_part) g->source_part->HK_set_frame(KOT_Rectangle{});
  if (g->draw_part) g->draw_part->HK_pull_source_data();
  return g;
}

// Made at the first request and kept; if making it fails, the next request tries again and this
// one returns null.
KOT_Graphic_Master *HK_Layer_Edit::get_HK_rubber_band_graphic() {
  if (!rubber_band_graphic) rubber_band_graphic = new_overlay_rectangle(0.15f);
  KOT_Graphic_Master *m = hk_master();
  auto *layer_draw = m ? dynamic_cast<HK_Layer_Draw *>(m->draw_part) : nullptr;
  auto *draw = rubber_band_graphic ? dynamic_cast<HK_Graphic_Draw *>(rubber_band_graphic->draw_part) : nullptr;
  // Chosen anew on each call, so the band follows a change of the current subcoordinate. With no
  // subcoordinates the mapping stays as it was.
  if (layer_draw && draw && layer_draw->get_HK_subcoordinates()->length > 0)
    draw->coordinate_mapping =
        layer_draw->HK_subcoordinate_at_index(layer_draw->get_HK_current_subcoordinate_index());
  return rubber_band_graphic;
}

// Opacity for a tick count, repeating every 20 ticks (2 s), so 60 ticks give three pulses. Count 1
// gives 0, count 6 gives 0.35, count 11 the peak of 0.7, count 12 gives 0.56 and count 20 is back
// at 0. Count 0, used while a pulse is ending, wraps as unsigned to t = 15 and holds a steady
// 0.28.
double HK_Layer_Edit::HK_emphasis_alpha(uint32_t counter) {
  const uint32_t t = (counter - 1u) % 20u;
  return t <= 10 ? 0.7 * t / 10.0 : 0.7 * (19.0 - t) / 10.0;
}

// Lays the highlight rectangle over the graphic's bounds with the opacity of the current tick. It
// draws only while the page's cache mode is none, the same condition under which HK_emphasis_tick
// asks for a redisplay.
void HK_Layer_Edit::HK_draw_edit_highlight_context(ZQ_Root *graphic, HK_Drawing_Context *context) {
  KOT_Graphic_Master *g = HK_graphic_master_of(graphic);
  KOT_Graphic_Master *m = hk_master();
  KOT_Page_Layer *page = edit_page_layer();
  if (!g || !g->bounds_part || !context || !m || (page && page->page_cache_mode != KOT_PAGE_CACHE_NONE)) return;
  // Alpha 0 is only a starting value; the colour is set again below on each draw.
  if (!highlight_graphic) highlight_graphic = new_overlay_rectangle(0);
  if (!highlight_graphic) return;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(highlight_graphic->draw_part);
  if (!draw || !draw->attributes || !highlight_graphic->source_part) return;
  // Set once, unlike the rubber band's mapping, which is looked up at each request.
  if (!draw->coordinate_mapping) draw->coordinate_mapping = layer_mapping();
  const KOT_Rectangle r = g->bounds_part->bounds.graphic;
  KOG_Rect frame{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}};
  // The bounds are in view coordinates while the overlay's source frame is in the layer's own, so
  // the rectangle is converted first. Without a mapping it is used unchanged.
  if (HK_Coordinate_Mapping *mapping = layer_mapping()) mapping->HK_rect_from_view(&frame);
  highlight_graphic->source_part->HK_set_frame(
      KOT_Rectangle{{frame.first.x, frame.first.y}, {frame.second.x, frame.second.y}});
  draw->HK_pull_source_data();
  draw->attributes->stroke_mode = 0;
  draw->attributes->fill_mode = HK_FILL_WINDING;
  const float alpha = static_cast<float>(HK_emphasis_alpha(emphasis_counter));
  if (draw->attributes->fill_color)
    HK_set_color_record(draw->attributes->fill_color,
                        KOT_Color_Record{0, 139.0f / 255, 199.0f / 255, 248.0f / 255, alpha, 0, 0, -1});
  draw->HK_draw_in_context(context);
}

// Switches the highlight flag on a graphic. HK_emphasis_tick reads the same flag, so clearing it
// on a child ends that child's pulse. Null is accepted, which lets callers pass an
// emphasized_graphic that was never set.
void HK_Layer_Edit::set_emphasized(KOT_Graphic_Master *graphic, uint8_t flag) {
  if (!graphic) return;
  // Emphasising the layer itself flags its direct children as well as the layer, and switching off
  // must cover the same set.
  if (graphic == hk_master()) {
    if (HK_Graphic_List *list = children())
      for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
        if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(
                list->HK_graphic_at_index(i) ? list->HK_graphic_at_index(i)->edit_part : nullptr))
          edit->set_KOT_does_draw_edit_highlight(flag);
  }
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(graphic->edit_part)) edit->set_KOT_does_draw_edit_highlight(flag);
}

// Takes the field by reference because other methods test the timer fields for null to learn
// whether a pulse is running. The timer is invalidated while the pointer is still held, so that it
// does not fire at this object later.
void HK_Layer_Edit::drop_timer(KOT_Timer_Source *&timer) {
  if (!timer) return;
  timer->KOF_invalidate();
  ZQ_RELEASE(timer);
}

// Three cases: the graphic already emphasised gets a longer pulse, null lets a running pulse end
// after a delay, and a different graphic takes the pulse over with a fresh count.
void HK_Layer_Edit::HK_emphasize_graphic(ZQ_Root *graphic_object) {
  KOT_Graphic_Master *g = HK_graphic_master_of(graphic_object);
  KOT_Graphic_Master *m = hk_master();
  if (g && g == emphasized_graphic) {
    emphasis_limit += k_layer_emphasis_extension;
    return;
  }
  KOT_Controls_Holder *document = edit_document();
  auto *driver = document ? dynamic_cast<KOT_Run_Loop_Driver *>(document->get_KOT_event_loop()) : nullptr;
  if (!g) {
    if (!emphasis_timer) return;
    // Count 0 marks the pulse as ending: ticks no longer advance it, and HK_stop_emphasis, when
    // called by the end timer, goes through only if the count is still 0.
    emphasis_counter = 0;
    drop_timer(emphasis_end_timer);
    if (driver)
      emphasis_end_timer = driver->KOT_add_timer_interval_target_action_argument_repeats(
          k_layer_emphasis_ending, this, ZQ_SEL("HK_stop_emphasis:"), nullptr, 0);
    return;
  }
  auto *owners = dynamic_cast<HK_Page_Layer_Interface *>(edit_page_layer());
  if (!emphasis_timer && owners) {
    // One pulse runs on a page: another layer's stops first.
    KOT_Graphic_Master *owner = owners->get_HK_emphasis_owner();
    if (auto *other = owner && owner != m ? dynamic_cast<HK_Layer_Edit *>(owner->edit_part) : nullptr)
      other->HK_stop_emphasis(nullptr);
  }
  // Must come before the field is overwritten, or the previous graphic would keep its highlight
  // flag.
  set_emphasized(emphasized_graphic, 0);
  emphasized_graphic = g;
  KOT_Page_Layer *page = edit_page_layer();
  if (g->bounds_part) HK_page_set_pending_display_rect(page, g->bounds_part->get_KOT_indicator_rectangle());
  set_emphasized(g, 1);
  // Starting at 1 makes the first opacity 0, so the highlight fades in. A non-zero count also
  // tells an end timer still pending from an earlier pulse to leave this one alone.
  emphasis_counter = 1;
  emphasis_limit = k_layer_emphasis_ticks;
  // When the pulse moves to another graphic of this layer, the running timer is kept and only the
  // count and limit start over.
  if (!emphasis_timer) {
    if (driver)
      emphasis_timer = driver->KOT_add_timer_interval_target_action_argument_repeats(
          k_layer_emphasis_interval, this, ZQ_SEL("HK_emphasis_tick:"), nullptr, 1);
    if (auto *draw = g == m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr) draw->HK_update_view_frame();
    if (page) page->KOT_cache_graphic_with_data(g, m);
  }
  // Lets another layer find and stop this pulse, and makes HK_assign_cache_role choose mode 1
  // while it is set. HK_stop_emphasis takes it back.
  if (owners) owners->set_HK_emphasis_owner(m);
  redisplay_page();
}

void HK_Layer_Edit::HK_emphasize_child_at_index(int32_t index) {
  HK_Graphic_List *list = children();
  // A missing list counts as empty, so no index is in range then.
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  if (index < 0 || static_cast<uint32_t>(index) >= n) {
    emphasized_graphic = nullptr;
    return;
  }
  HK_emphasize_graphic(list->HK_graphic_at_index(static_cast<uint32_t>(index)));
}

void HK_Layer_Edit::HK_emphasis_tick(ZQ_Root *) {
  if (!emphasized_graphic) {
    HK_emphasize_graphic(nullptr);
    return;
  }
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(emphasized_graphic->edit_part);
  // The layer itself needs no flag to go on; a child must still carry its highlight flag.
  const bool still = emphasized_graphic == hk_master() || (edit && edit->get_KOT_does_draw_edit_highlight());
  // With a limit of 60, counts 1 to 60 redisplay and move on, and the tick that finds 61 stops the
  // pulse. A repeat raises the limit to 70 and moves that to 71.
  if (emphasis_limit >= emphasis_counter && still) {
    KOT_Page_Layer *page = edit_page_layer();
    if (page && page->page_cache_mode == KOT_PAGE_CACHE_NONE) HK_page_display_graphic_frame(page, emphasized_graphic);
    // Zero is left alone: advancing it would make the end timer take the ending pulse for a new
    // one.
    if (emphasis_counter != 0) ++emphasis_counter;
  } else {
    HK_stop_emphasis(nullptr);
  }
}

// Called with the timer when the end timer fires, and with null to stop at once, from a tick or
// from another layer that starts a pulse. With nothing running it changes nothing beyond dropping
// the end timer.
void HK_Layer_Edit::HK_stop_emphasis(ZQ_Root *timer) {
  if (timer && timer == emphasis_end_timer) {
    drop_timer(emphasis_end_timer);
    if (emphasis_counter != 0) return;  // a new pulse began meanwhile
  } else {
    drop_timer(emphasis_end_timer);
  }
  if (!emphasis_timer && !emphasized_graphic) return;
  set_emphasized(emphasized_graphic, 0);
  if (KOT_Page_Layer *page = edit_page_layer()) page->KOT_apply_page_cache_mode();
  // Ownership is given up only if this layer still holds it, so a pulse owned by another layer is
  // not disturbed.
  if (auto *owners = dynamic_cast<HK_Page_Layer_Interface *>(edit_page_layer());
      owners && owners->get_HK_emphasis_owner() == hk_master())
    owners->set_HK_emphasis_owner(nullptr);
  drop_timer(emphasis_timer);
  emphasis_counter = 0;
  emphasis_limit = k_layer_emphasis_ticks;
  emphasized_graphic = nullptr;
  redisplay_page();
}

// The timers target this object, so they are dropped at closing. Only kinds 1 to 3 do so; the
// highlight flags, the count and the page's owner stay as they are.
void HK_Layer_Edit::KOT_release_timers_for_close(uint32_t kind) {
  if (kind < 1 || kind > 3) return;
  drop_timer(emphasis_timer);
  drop_timer(emphasis_end_timer);
}

void HK_Layer_Edit::release_draw_pairs() {
  ZQ_RELEASE(before_draw_pair);
  ZQ_RELEASE(after_draw_pair);
}

// Requests images from the top down: an empty layer has no role, a layer whose own image state is
// not none is cached as a whole, and any other passes the call to its children, nested layers
// included. The role "never" is left untouched here and in the other caching methods.
void HK_Layer_Edit::KOT_cache_all_with(ZQ_Root *cache_object) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(cache_object);
  HK_Graphic_List *list = children();
  KOT_Graphic_Master *m = hk_master();
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  if (n == 0) {
    cache_role = KOT_CACHE_ROLE_NONE;
    return;
  }
  if (m && m->bounds_part && m->bounds_part->image_cache_state != KOT_IMAGE_CACHE_NONE) {
    cache_role = KOT_CACHE_ROLE_CACHING;
    if (cache) cache->KOT_cache_graphic_async(m);
    return;
  }
  cache_role = KOT_CACHE_ROLE_CHILDREN;
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i); g && g->edit_part)
      g->edit_part->KOT_cache_all_with(cache_object);
}

// Follows the same path as KOT_cache_all_with, but renders the layer's own image only if it is
// stale. In any other state that image is cleared and the children are asked instead.
void HK_Layer_Edit::KOT_cache_stale_with(ZQ_Root *cache_object) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(cache_object);
  HK_Graphic_List *list = children();
  KOT_Graphic_Master *m = hk_master();
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  if (n == 0) {
    cache_role = KOT_CACHE_ROLE_NONE;
    if (m && m->bounds_part) m->bounds_part->KOT_invalidate_image_cache();
    return;
  }
  if (m && m->bounds_part && m->bounds_part->image_cache_state == KOT_IMAGE_CACHE_STALE) {
    cache_role = KOT_CACHE_ROLE_CACHING;
    // The view frame is brought up to date before the request, as HK_assign_cache_role does too.
    if (auto *draw = dynamic_cast<HK_Layer_Draw *>(m->draw_part)) draw->HK_update_view_frame();
    if (cache) cache->KOT_cache_graphic_async(m);
    return;
  }
  cache_role = KOT_CACHE_ROLE_CHILDREN;
  if (m && m->bounds_part) m->bounds_part->KOT_clear_image_cache();
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i); g && g->edit_part)
      g->edit_part->KOT_cache_stale_with(cache_object);
}

// Picks a caching role from what the user is doing and where the layer stands in the cache's list,
// then requests the matching images: one for the whole layer, or one per child plus two for the
// passes around them.
void HK_Layer_Edit::HK_assign_cache_role(ZQ_Root *cache_object) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(cache_object);
  HK_Graphic_List *list = children();
  KOT_Graphic_Master *m = hk_master();
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  if (n == 0) {
    if (m && m->bounds_part) m->bounds_part->KOT_invalidate_image_cache();
    release_draw_pairs();
    cache_role = KOT_CACHE_ROLE_NONE;
    return;
  }
  // Where this master stands in the cache's list: -1 when absent.
  KOF_Object_Array *chain = cache ? cache->get_KOT_cache_chain() : nullptr;
  auto chain_position = [chain](ZQ_Root *object) {
    for (uint32_t i = 0; chain && i < chain->length; ++i)
      if (chain->elements[i] == object) return int32_t(i);
    return int32_t(-1);
  };
  // These defaults hold while a graphic is being created, resized, moved or edited.
  uint32_t role = KOT_CACHE_ROLE_WHOLE;
  uint32_t mode = KOT_PAGE_CACHE_NONE;
  // In the default case the first match wins: a running pulse, then a layer that is not
  // inspectable or stands first in the list (one image), then a later place in the list (per
  // child), then absence from it (some children).
  switch (tracking_state) {
    case HK_TRACKING_DRAG_CREATE: case HK_TRACKING_RESIZING: case HK_TRACKING_MOVING:
    case HK_TRACKING_GRAPHIC_EDITING:
      break;
    case HK_TRACKING_RUBBER_BAND: case HK_TRACKING_MAGNIFYING:
      role = KOT_CACHE_ROLE_CACHING, mode = 2;
      break;
    default:
      if (emphasis_timer) role = KOT_CACHE_ROLE_CHILDREN, mode = 1;
      else if (!is_inspectable || chain_position(m) == 0) role = KOT_CACHE_ROLE_CACHING, mode = 2;
      else if (chain_position(m) > 0) role = KOT_CACHE_ROLE_CHILDREN, mode = 2;
      else role = KOT_CACHE_ROLE_SOME_CHILDREN, mode = 2;
      break;
  }
  // An unchanged role requests nothing, not even a new mode. To force a new round, call
  // KOT_clear_cached_image first: it resets the role to none, which the switch above does not
  // produce.
  if (role == cache_role) return;
  // A pulse anywhere on the page overrides the mode chosen above, even if it belongs to another
  // layer.
  if (auto *owners = dynamic_cast<HK_Page_Layer_Interface *>(edit_page_layer()); owners && owners->get_HK_emphasis_owner())
    mode = 1;
  if (cache) cache->KOT_set_caching_mode(mode);
  auto *draw = m ? dynamic_cast<HK_Layer_Draw *>(m->draw_part) : nullptr;
  if (role == KOT_CACHE_ROLE_CACHING) {
    if (draw) draw->HK_update_view_frame();
    if (cache) cache->KOT_cache_graphic_async(m);
  } else {
    // The layer's own image has to go, or HK_draw_in_context would draw the whole layer from it
    // and pass over the children's images.
    if (m && m->bounds_part) m->bounds_part->KOT_clear_image_cache();
    for (uint32_t i = 0; i < n; ++i) {
      KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
      if (!g) continue;
      // The active graphic changes during creating, resizing or editing, so it gets no image and
      // is drawn live. While moving it is cached like its siblings.
      const bool live = role == KOT_CACHE_ROLE_WHOLE && g == active_graphic && tracking_state != HK_TRACKING_MOVING;
      // Under the some-children role only children in the cache's list are entered as layers; a
      // nested layer outside it is cached as one image, like a plain graphic.
      const bool one_by_one = role != KOT_CACHE_ROLE_SOME_CHILDREN || chain_position(g) >= 0;
      if (live) {
        if (g->bounds_part) g->bounds_part->KOT_clear_image_cache();
      } else if (auto *edit = one_by_one ? dynamic_cast<HK_Layer_Edit *>(g->edit_part) : nullptr) {
        edit->HK_assign_cache_role(cache);
      } else if (cache) {
        cache->KOT_cache_graphic_async(g);
      }
    }
  }
  // Released before the fields are assigned again, since they hold the old pairs. With one image
  // for the whole layer no pairs are needed and they stay empty.
  release_draw_pairs();
  // A non-null draw implies a non-null m, so m needs no test of its own here.
  if (role != KOT_CACHE_ROLE_CACHING && draw && draw->get_HK_has_vertex_index_passes() && m->bounds_part) {
    // The links drawn under and over the children are cached apart.
    const KOT_Rectangle area = m->bounds_part->bounds.graphic;
    before_draw_pair = (new KOT_Bounds_Draw_Pair)
                           ->KOT_init_with_target_action_rect(draw, ZQ_SEL("HK_draw_children_before:"), area);
    after_draw_pair = (new KOT_Bounds_Draw_Pair)
                          ->KOT_init_with_target_action_rect(draw, ZQ_SEL("HK_draw_children_after:"), area);
    if (cache) {
      cache->KOT_cache_graphic_async(before_draw_pair);
      cache->KOT_cache_graphic_async(after_draw_pair);
    }
  }
  cache_role = role;
}

// The common walk behind invalidating and clearing. It reaches the images the current role put in
// use: the layer's own under the caching role, otherwise those of the children, and in both cases
// those of the two passes.
void HK_Layer_Edit::pass_cached_image_call(ZQ_Root *cache_object, bool clear) {
  KOT_Graphic_Master *m = hk_master();
  auto own = [clear](KOT_Graphic_Bounds_Part *bounds) {
    if (!bounds) return;
    if (clear) bounds->KOT_clear_image_cache();
    else bounds->KOT_invalidate_image_cache();
  };
  if (cache_role == KOT_CACHE_ROLE_CACHING) {
    own(m ? m->bounds_part : nullptr);
  } else if (HK_Graphic_List *list = children()) {
    auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(cache_object);
    KOF_Object_Array *chain = cache ? cache->get_KOT_cache_chain() : nullptr;
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
      KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
      if (!g || !g->edit_part) continue;
      // The list is searched only under the some-children role and with a cache at hand. In other
      // cases each child counts as listed and receives the call itself.
      bool listed = true;
      if (cache_role == KOT_CACHE_ROLE_SOME_CHILDREN && cache) {
        listed = false;
        for (uint32_t k = 0; chain && k < chain->length && !listed; ++k) listed = chain->elements[k] == g;
      }
      // Under the other roles null is passed on, so a nested layer with the some-children role
      // finds no cache and forwards the call to all its children without searching a list.
      ZQ_Root *passed = cache_role == KOT_CACHE_ROLE_SOME_CHILDREN ? cache_object : nullptr;
      if (!listed) own(g->bounds_part);
      else if (clear) g->edit_part->KOT_clear_cached_image(passed);
      else g->edit_part->KOT_invalidate_cached_image(passed);
    }
  }
  for (KOT_Bounds_Draw_Pair *pair : {before_draw_pair, after_draw_pair})
    if (pair) own(pair->get_KOT_bounds_part());
}

// Role and draw pairs stay, so the same images can be rendered again.
void HK_Layer_Edit::KOT_invalidate_cached_image(ZQ_Root *cache) { pass_cached_image_call(cache, false); }

// The walk comes first because it reads both the role and the pairs that the next steps reset.
void HK_Layer_Edit::KOT_clear_cached_image(ZQ_Root *cache) {
  pass_cached_image_call(cache, true);
  release_draw_pairs();
  if (cache_role != KOT_CACHE_ROLE_NEVER) cache_role = KOT_CACHE_ROLE_NONE;
}
