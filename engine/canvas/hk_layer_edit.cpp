/*
 * Handles editing for a layer: it turns mouse events into selecting, moving, resizing, creating
 * and magnifying, and keeps the layer's selection, history steps and archived label. A press picks
 * the gesture and leaves it in tracking_state; later drags and the release are sent on by that
 * state, so press, drag and release must arrive in that order. Two child pointers steer most of
 * the work: active_graphic, the one being edited, and saved_hit_graphic, the one last clicked.
 * Children come from the draw part's list, while selection_list holds the chosen ones, and the
 * content index rebuilds its lists from the layer after flags change. Images take a detour: the
 * drawn frame waits in a request object until a file has been chosen and checked, and then joins
 * the layer.
 */
#include "engine/canvas/hk_layer_edit.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_last_state_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_page_display_interface.h"

#include "engine/canvas/hk_drag_and_drop.h"

#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_pasteboard.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_image.h"
#include "engine/canvas/hk_page_layer_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_user_facility.h"
#include "platform/images/zqp_images.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace {

// The values index the names array in layer_edit_keys directly, so the order here and there must
// stay the same. For example, k_layer_edit_label_old is 2 and picks "layer_label_old".
enum Layer_Edit_Key : uint32_t { k_layer_edit_label = 0, k_layer_edit_content_index = 1, k_layer_edit_label_old = 2 };

// The table is built once under call_once, so concurrent first callers wait for the same finished
// table. It is shared for the life of the program and callers must not release it. The count
// passed with the names has to follow the array when a key is added.
KOF_String_List *layer_edit_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"layer_label", "layer_content_index", "layer_label_old"};
    table = hk_parts::make_key_table(names, 3);
  });
  return table;
}

KOF_String *layer_edit_key(uint32_t k) { return layer_edit_keys()->elements[k]; }

// Gives null for a null graphic, for one without an edit part and for an edit part of another
// class, so loops over children can skip all three cases with a single test.
HK_Graphic_Edit *layer_edit_child_edit(KOT_Graphic_Master *g) {
  return g ? dynamic_cast<HK_Graphic_Edit *>(g->edit_part) : nullptr;
}

bool layer_edit_draws(KOT_Graphic_Master *g) { return g && g->draw_part && g->draw_part->does_draw; }

// The being-edited flag is cleared first, so the editor updates itself as one that is no longer
// editing. Without an edit part nothing happens.
void layer_edit_update_editor(KOT_Graphic_Master *g) {
  if (!g || !g->edit_part) return;
  g->edit_part->set_KOT_is_being_edited(0);
  g->edit_part->KOT_update_editor();
}

// Whether the graphic's edit part takes presses itself (a graph's or a
// layer's does: a double click there focuses).
bool layer_edit_takes_presses(KOT_Graphic_Master *g) {
  return g && g->edit_part && g->edit_part->KOF_responds_to_selector(ZQ_SEL("KOT_window_mouse_down_using_record:"));
}

// Empties the buffer and refills the same object instead of replacing it, so whoever holds the
// pointer from get_HK_message_text_buffer reads the new text.
void layer_edit_set_text(KOF_String *buffer, const char *text) {
  if (!buffer) return;
  buffer->set_KOF_length(0);
  buffer->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
}

}  // namespace

// ---- Life ----

HK_Layer_Edit *HK_Layer_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  layer_edit_keys();
  // A failed base init returns before the selection list, hit test context and label are made.
  if (!HK_Graphic_Edit::KOT_init_with_master(master_object)) return nullptr;
  selection_list = (new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(0, 0);
  hit_test_context = (new HK_Hit_Test_Context)->KOF_init();
  label_text = (new KOF_Widestring)->KOF_init();
  interaction_mode = HK_INTERACTION_EDITING;
  emphasis_limit = 60;
  drag_type = 0;  // a layer is never dragged by the layer around it
  size_state = KOT_SIZE_STATE_FIXED;
  // Listed in the navigator, its children shown.
  navigator_toggle_state = 0;
  has_navigator_toggle = 1;
  KOT_Graphic_Master *m = hk_master();
  // A nested layer takes its scale, enclosing graph and magnifier from the layer around it, as
  // plain pointers without a retain. An owner of another class that answers the layer edit
  // interface hands over just the scale and the magnifier. A layer with no owner gets none of them
  // here; when it is read from an archive, KOF_decode_values_from_coder fetches them from the
  // coder's context.
  if (auto *owner = m && m->owner_graphic ? dynamic_cast<HK_Layer_Edit *>(m->owner_graphic->edit_part) : nullptr) {
    unit_scale = owner->unit_scale;
    enclosing_graph = owner->enclosing_graph;
    graph_magnifier = owner->graph_magnifier;
  } else if (auto *other = m && m->owner_graphic
                               ? dynamic_cast<HK_Layer_Edit_Interface *>(m->owner_graphic->edit_part)
                               : nullptr) {
    unit_scale = other->get_HK_unit_scale();
    graph_magnifier = other->get_HK_graph_magnifier();
  }
  return this;
}

// Releases what this object owns. The graphics it merely points at (active, hit, pressed, focused)
// and the values taken over from the owner layer are not released, because no reference to them
// was taken. The pasteboard provider is detached before its release, as the release gives up no
// more than this layer's own reference.
HK_Layer_Edit::~HK_Layer_Edit() {
  ZQ_RELEASE(drag_helper);
  ZQ_RELEASE(selection_list);
  ZQ_RELEASE(hit_test_context);
  ZQ_RELEASE(label_text);
  ZQ_RELEASE(message_text);
  ZQ_RELEASE(status_text);
  ZQ_RELEASE(content_index);
  ZQ_RELEASE(last_state);
  drop_timer(emphasis_timer);
  drop_timer(emphasis_end_timer);
  ZQ_RELEASE(highlight_graphic);
  ZQ_RELEASE(rubber_band_graphic);
  ZQ_RELEASE(layer_commands);
  ZQ_RELEASE(edit_commands);
  if (pasteboard_provider) pasteboard_provider->HK_detach();
  ZQ_RELEASE(pasteboard_provider);
  release_draw_pairs();
}

// Makes the helpers that are still missing and leaves existing ones alone, so repeated calls cost
// little and a content index read from an archive survives. The press, drag, move and release
// handlers call it first because later steps use content_index, last_state and edit_commands
// without testing them.
void HK_Layer_Edit::HK_ensure_edit_helpers() {
  if (!content_index) content_index = (new HK_Layer_Content_Index)->init_HK_with_graphic(hk_master());
  if (!last_state) last_state = HK_new_last_state(hk_master());
  if (!message_text) message_text = (new KOF_String)->KOF_init();
  get_HK_status_text_buffer();
  if (!layer_commands) layer_commands = (new HK_Layer_Commands)->init_HK_with_graphic(hk_master());
  if (!edit_commands) edit_commands = (new HK_Edit_Commands)->init_HK_with_graphic(hk_master());
}

// Takes over the caller's reference: the old list is released and the new one stored without a
// retain. The early return matters, since setting the list it already has would otherwise release
// the very object being kept. The list meant here is the selection; the layer's children are in
// the draw part's list.
void HK_Layer_Edit::set_HK_graphic_list(HK_Graphic_List *list) {
  if (list == selection_list) return;
  ZQ_RELEASE(selection_list);
  selection_list = list;
}

ZQ_Root *HK_Layer_Edit::get_HK_content_index() { return content_index; }

KOF_String *HK_Layer_Edit::get_HK_message_text_buffer() {
  if (!message_text) message_text = (new KOF_String)->KOF_init();
  return message_text;
}

KOF_String *HK_Layer_Edit::get_HK_status_text_buffer() {
  if (!status_text) status_text = (new KOF_String)->KOF_init_with_capacity(128);
  return status_text;
}

// ---- Helpers ----

HK_Graphic_List *HK_Layer_Edit::children() const {
  KOT_Graphic_Master *m = hk_master();
  return m ? HK_graphic_list_of(m->draw_part) : nullptr;
}

HK_Coordinate_Mapping *HK_Layer_Edit::layer_mapping() const {
  KOT_Graphic_Master *m = hk_master();
  auto *draw = m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
  return draw ? draw->coordinate_mapping : nullptr;
}

// Converts from view to layer coordinates and, on request, moves the point onto the unit scale's
// grid. Dragging a selection asks for snapping and the rubber band does not. Without a mapping the
// view point comes back as it was, and without a unit scale snapping is skipped.
KOT_Point HK_Layer_Edit::map_point(KOT_Point view_point, bool snap) const {
  KOG_Point p{view_point.x, view_point.y};
  if (HK_Coordinate_Mapping *mapping = layer_mapping()) mapping->HK_point_from_view(&p);
  if (snap && unit_scale) unit_scale->HK_snap_point(&p);
  return KOT_Point{p.x, p.y};
}

// Run at the start of a hit test so that a miss does not leave the previous hit behind. An index
// of -1 stands for no hit, as 0 is a valid child.
void HK_Layer_Edit::clear_hit_results() {
  was_hit = hit_flag_one = hit_flag_two = 0;
  hit_graphic = nullptr;
  hit_index = -1;
}

// The child's two flags are copied up, so a caller that asks the layer learns what the child
// found. They are read right after the child's own hit test, before another test can change them.
void HK_Layer_Edit::record_hit(KOT_Graphic_Master *child, int32_t index) {
  was_hit = 1;
  if (child->edit_part) {
    hit_flag_one = child->edit_part->get_KOT_hit_flag_one();
    hit_flag_two = child->edit_part->get_KOT_hit_flag_two();
  }
  hit_graphic = child;
  hit_index = index;
}

// Lets an attached qualifier refuse an event before the layer acts. With no qualifier the answer
// is 1, so the event goes ahead; 0 makes the handlers return early.
uint8_t HK_Layer_Edit::ask_qualifier(uint32_t kind, KOT_Event_Record *record) {
  auto *qualifier = dynamic_cast<HK_Event_Qualifier_Protocol *>(event_qualifier);
  return qualifier ? qualifier->HK_handle_event_edit_event(kind, this, record) : 1;
}

// The kind is offset by HK_QUALIFIER_NOTICE, so the notice after an event carries a different
// number from the question asked before it.
void HK_Layer_Edit::notify_qualifier(uint32_t kind, KOT_Event_Record *record) {
  if (auto *qualifier = dynamic_cast<HK_Event_Qualifier_Protocol *>(event_qualifier))
    qualifier->HK_did_handle_event_edit_event(HK_QUALIFIER_NOTICE + kind, this, record);
}

// The graphic's editor is updated while active_graphic still points at it, and then both pointers
// go. The graphic's selected flag and its place in selection_list stay, so callers that want those
// cleared also call HK_deselect_all.
void HK_Layer_Edit::forget_active_graphic() {
  layer_edit_update_editor(active_graphic);
  active_graphic = nullptr;
  walk_active_graphic = nullptr;
}

// Brings active_graphic back in line with the selection. 0xFFFFFFFF is the list's answer for a
// graphic it does not hold, and in that case the active one is dropped. With no active graphic
// left and exactly one selected, that one becomes active; with two selected and neither active,
// nothing is chosen. After a history walk the choice is also noted in walk_active_graphic, so it
// can be told from a click.
void HK_Layer_Edit::follow_selection(bool after_walk) {
  const uint32_t count = selection_list->get_HK_graphic_count();
  if (active_graphic && selection_list->HK_index_of_graphic(active_graphic) == 0xFFFFFFFFu) forget_active_graphic();
  if (active_graphic || count != 1) return;
  KOT_Graphic_Master *only = selection_list->HK_graphic_at_index(0);
  if (!only || !only->edit_part) return;
  active_graphic = only;
  walk_active_graphic = after_walk ? only : nullptr;
  only->edit_part->set_KOT_is_being_edited(1);
}

// The argument is passed to the document when asking for the inspector. What is then displayed is
// decided by KOT_show_in_inspector from this layer's state, so active_graphic and the selection
// have to be up to date before this is called.
void HK_Layer_Edit::show_layer_in_inspector(KOT_Graphic_Master *for_graphic) {
  KOT_Controls_Holder *document = edit_document();
  ZQ_Root *inspector = document ? document->KOTN_inspector_controller(for_graphic) : nullptr;
  if (inspector) KOT_show_in_inspector(inspector);
}

void HK_Layer_Edit::redisplay_page() {
  if (KOT_Page_Layer *page = edit_page_layer()) page->KOT_display_all();
}

// Rebuilds the content index's lists and then recomputes bounds over the rebuilt lists.
// HK_drag_select depends on it: that method sets selected flags on children and reads
// selection_list's count right after this call.
void HK_Layer_Edit::refresh_selection_list() {
  HK_ensure_edit_helpers();
  content_index->HK_rebuild_part_lists();
  content_index->HK_recompute_all_bounds();
}

// ---- Forwarding ----

void HK_Layer_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  if (HK_Graphic_List *list = children())
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
      if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i); g && g->edit_part) g->edit_part->HK_did_edit(resolver);
}

void HK_Layer_Edit::HK_set_user_facility(ZQ_Root *facility) {
  if (HK_Graphic_List *list = children())
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
      if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i); g && g->edit_part)
        g->edit_part->HK_set_user_facility(facility);
}

// Drops the pointers and indices of editing in progress, goes down into nested layers, and
// rebuilds the lists last. It clears pointers without calling the graphics they point at, so no
// editor is updated along the way.
void HK_Layer_Edit::KOT_reset_edit_state() {
  active_layer = nullptr;
  active_graphic = walk_active_graphic = pressed_graphic = nullptr;
  hit_graphic = saved_hit_graphic = nullptr;
  hit_index = saved_hit_index = -1;
  previous_active_graphic = nullptr;
  rubber_band_count = 0;
  if (HK_Graphic_List *list = children())
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
      if (auto *edit = dynamic_cast<HK_Layer_Edit *>(layer_edit_child_edit(list->HK_graphic_at_index(i))))
        edit->KOT_reset_edit_state();
  refresh_selection_list();
}

// A nonzero value skips children whose drag type is not 0, while 0 reaches them too, so a
// highlight can be taken off whatever the child's drag type. With the style switched off nothing
// is sent to the children and the answer is 0.
uint8_t HK_Layer_Edit::HK_set_highlight(uint32_t value) {
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  if (HK_Graphic_List *list = children())
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
      KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
      if (!g || !g->edit_part) continue;
      if (value != 0 && g->edit_part->get_KOT_drag_type() != 0) continue;
      g->edit_part->HK_set_highlight(value);
    }
  return 1;
}

// Answers 1 as soon as one child has answered exactly 1, but still visits the rest, so the value
// reaches the whole list. In palette mode children with a nonzero drag type are left out.
uint8_t HK_Layer_Edit::HK_set_emphasis(uint32_t value) {
  uint8_t any = 0;
  if (HK_Graphic_List *list = children())
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
      KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
      if (!g || !g->edit_part) continue;
      if (interaction_mode == HK_INTERACTION_PALETTE && g->edit_part->get_KOT_drag_type() != 0) continue;
      if (g->edit_part->HK_set_emphasis(value) == 1) any = 1;
    }
  return any;
}

void HK_Layer_Edit::HK_begin_change() {
  for (uint32_t i = 0; i < selection_list->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = selection_list->HK_graphic_at_index(i); g && g->edit_part) g->edit_part->HK_begin_change();
}

// Kinds other than 1 are ignored, so a change that came to nothing is not passed on to the
// selection from here.
void HK_Layer_Edit::HK_end_change(uint32_t kind) {
  if (kind != 1) return;
  for (uint32_t i = 0; i < selection_list->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = selection_list->HK_graphic_at_index(i); g && g->edit_part)
      g->edit_part->HK_end_change(kind);
}

// A clicked graphic takes the font alone, even when more are selected; the selection gets it when
// there is no clicked graphic or its edit part is of another class. After a refit the layer pulls
// its source data again, since the children's sizes may have changed.
void HK_Layer_Edit::HK_set_label_font_refit(ZQ_Root *font, uint8_t refit) {
  if (HK_Graphic_Edit *picked = layer_edit_child_edit(saved_hit_graphic)) {
    picked->HK_set_label_font_refit(font, refit);
  } else {
    for (uint32_t i = 0; i < selection_list->get_HK_graphic_count(); ++i)
      if (HK_Graphic_Edit *edit = layer_edit_child_edit(selection_list->HK_graphic_at_index(i)))
        edit->HK_set_label_font_refit(font, refit);
  }
  KOT_Graphic_Master *m = hk_master();
  if (refit == 1 && m && m->draw_part) m->draw_part->HK_pull_source_data();
}

// When there is a clicked graphic its answer is final, even a null one; the selection is consulted
// just when nothing was clicked. There the search runs from the last selected graphic to the first
// and stops at the first font found.
ZQ_Root *HK_Layer_Edit::HK_vertex_index_helper_font() {
  if (saved_hit_graphic) {
    HK_Graphic_Edit *picked = layer_edit_child_edit(saved_hit_graphic);
    return picked ? picked->HK_vertex_index_helper_font() : nullptr;
  }
  // The test compares k before lowering it, so the body sees count - 1 down to 0: a count of 3
  // visits 2, 1, 0, and a count of 0 visits nothing although k is unsigned. The other backward
  // loops here work the same way.
  for (uint32_t k = selection_list->get_HK_graphic_count(); k-- > 0;)
    if (HK_Graphic_Edit *edit = layer_edit_child_edit(selection_list->HK_graphic_at_index(k)))
      if (ZQ_Root *font = edit->HK_vertex_index_helper_font()) return font;
  return nullptr;
}

// ---- Selection ----

void HK_Layer_Edit::HK_select_all() {
  // Starting from an empty selection keeps graphics that were already selected from being added a
  // second time.
  HK_deselect_all();
  HK_Graphic_List *list = children();
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    if (!g || !g->edit_part || !g->edit_part->get_KOT_is_inspectable()) continue;
    g->edit_part->set_KOT_is_selected(1);
    g->edit_part->set_KOT_is_being_edited(0);
    selection_list->HK_add_graphic(g);
  }
  // A single selected graphic also becomes the active one, and its being-edited flag, cleared in
  // the loop, is set again. With none or several selected, no graphic stays active.
  if (selection_list->get_HK_graphic_count() == 1) {
    KOT_Graphic_Master *only = selection_list->HK_graphic_at_index(0);
    if (active_graphic && active_graphic != only) layer_edit_update_editor(active_graphic);
    active_graphic = only;
    only->edit_part->set_KOT_is_being_edited(1);
  } else if (active_graphic) {
    forget_active_graphic();
  }
}

// The flags are cleared before the list is emptied, because the list is the way to the graphics
// that carry them. active_graphic is not touched; callers that want it gone call
// forget_active_graphic as well.
void HK_Layer_Edit::HK_deselect_all() {
  for (uint32_t i = 0; i < selection_list->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = selection_list->HK_graphic_at_index(i); g && g->edit_part)
      g->edit_part->set_KOT_is_selected(0);
  selection_list->HK_remove_all_graphics();
}

// Makes one child the whole selection and the active graphic. A graphic whose owner is not this
// layer is ignored, because the selection is meant to hold the layer's own children.
void HK_Layer_Edit::HK_pick_graphic(KOT_Graphic_Master *graphic) {
  if (!graphic || !graphic->edit_part || graphic->owner_graphic != hk_master()) return;
  HK_deselect_all();
  forget_active_graphic();
  selection_list->HK_add_graphic(graphic);
  graphic->edit_part->set_KOT_is_selected(1);
  active_graphic = graphic;
  graphic->edit_part->set_KOT_is_being_edited(1);
}

// Locked graphics are passed over. The lists are rebuilt once after the loop, not inside it, so
// the selection is not rebuilt while it is being walked; if nothing was deactivated the rebuild is
// skipped.
void HK_Layer_Edit::HK_deactivate_selection() {
  uint32_t deactivated = 0;
  for (uint32_t i = 0; i < selection_list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = selection_list->HK_graphic_at_index(i);
    if (!g || !g->edit_part || g->edit_part->get_KOT_is_locked()) continue;
    g->edit_part->KOT_deactivate();
    ++deactivated;
  }
  if (deactivated) refresh_selection_list();
  cursor = nullptr;
}

// The nested layer and the active graphic clear their own flags while they can still be reached,
// and then the pointers go. selection_list itself keeps its contents.
void HK_Layer_Edit::KOT_clear_selection_flags() {
  HK_Graphic_Edit::KOT_clear_selection_flags();
  if (active_layer && active_layer->edit_part) active_layer->edit_part->KOT_clear_selection_flags();
  if (active_graphic && active_graphic->edit_part) active_graphic->edit_part->KOT_clear_selection_flags();
  active_graphic = active_layer = focus_graph = previous_active_graphic = walk_active_graphic = nullptr;
  pressed_graphic = nullptr;
}

// The child may come as any object HK_graphic_master_of can resolve. The lists are rebuilt just
// when the active graphic really changes and the content index already exists; the index is not
// created for this. The owner's edit part is then told that this layer is the active one.
void HK_Layer_Edit::KOT_child_did_become_active(ZQ_Root *child) {
  KOT_Graphic_Master *g = HK_graphic_master_of(child);
  previous_active_graphic = nullptr;
  const bool changed = g != active_graphic;
  active_graphic = g;
  walk_active_graphic = nullptr;
  if (changed && content_index) refresh_selection_list();
  KOT_Graphic_Master *m = hk_master();
  if (m && m->owner_graphic && m->owner_graphic->edit_part) m->owner_graphic->edit_part->set_KOT_active_layer(m);
  // A page that caches graphic by graphic hears which child became active.
  KOT_Page_Layer *page = edit_page_layer();
  if (g && page && page->get_KOT_page_cache_mode() == 2)
    if (auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(page->get_KOT_page_image_cache()))
      cache->KOT_request_focus_caching_for(g, m);
}

// Called by a nested layer that became active, so this layer has no active graphic of its own any
// more. It then reports itself to its own owner: with C inside B inside A, B stores C and A stores
// B, which leaves a path from the outermost layer down to the active one.
void HK_Layer_Edit::set_KOT_active_layer(ZQ_Root *layer) {
  active_graphic = walk_active_graphic = nullptr;
  active_layer = HK_graphic_master_of(layer);
  previous_active_graphic = nullptr;
  KOT_Graphic_Master *m = hk_master();
  if (m && m->owner_graphic && m->owner_graphic->edit_part) m->owner_graphic->edit_part->set_KOT_active_layer(m);
}

// Offers the inspector one candidate after another and stops at the first that is accepted: the
// active graphic, this layer when something is selected, the focused graph, and the page view. If
// none takes it, the inspector is asked to inspect nothing and the answer is 0. The navigator part
// comes before the null test, so it runs even without an inspector.
uint8_t HK_Layer_Edit::KOT_show_in_inspector(ZQ_Root *inspector) {
  // A shown navigator lists what the inspector is about to show: the pulse
  // over the graphic it emphasised ends first.
  if (ZQ_Root *navigator = shown_navigator()) {
    if (auto *owners = dynamic_cast<HK_Page_Layer_Interface *>(edit_page_layer()))
      if (KOT_Graphic_Master *owner = owners->get_HK_emphasis_owner())
        if (auto *owner_edit = dynamic_cast<HK_Layer_Edit *>(owner->edit_part)) owner_edit->HK_stop_emphasis(nullptr);
    if (navigator->KOF_responds_to_selector(ZQ_SEL("HK_clear_bounds")))
      navigator->KOF_perform_selector_with_arguments(ZQ_SEL("HK_clear_bounds"), "v", nullptr, nullptr);
  }
  if (!inspector) return 0;
  if (active_graphic && active_graphic->edit_part && active_graphic->edit_part->KOT_show_in_inspector(inspector))
    return 1;
  if (selection_list->get_HK_graphic_count() > 0) {
    KOT_Graphic_Master *m = hk_master();
    ZQ_Root *argument = m;
    // Calls by selector take a type string with the return type first and the arguments after it:
    // "I@" returns a uint32_t and takes one object. Each slot of args holds the address of a
    // variable with the argument, not the argument itself, so those variables must stay alive
    // until the call returns.
    void *args[] = {&argument};
    if (inspector->KOF_responds_to_selector(ZQ_SEL("KOT_inspect:"))) {
      uint32_t done = 0;
      inspector->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_inspect:"), "I@", args, &done);
      if (done) return 1;
    }
  }
  if (focus_graph && focus_graph->edit_part && focus_graph->edit_part->KOT_show_in_inspector(inspector)) return 1;
  // Nothing of the layer to show: the page view the layer is drawn in
  // shows itself, else the inspector shows nothing.
  KOT_Graphic_Master *m = hk_master();
  auto *widget = m ? dynamic_cast<KOT_View_Master *>(m->get_KOT_widget()) : nullptr;
  if (KOT_View_Edit_Part *view_edit = widget ? widget->get_KOT_edit_part() : nullptr)
    if (view_edit->KOT_show_in_inspector(inspector)) return 1;
  if (inspector->KOF_responds_to_selector(ZQ_SEL("KOT_inspect:"))) {
    ZQ_Root *nothing = nullptr;
    void *args[] = {&nothing};
    uint32_t done = 0;
    inspector->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_inspect:"), "I@", args, &done);
  }
  return 0;
}

namespace {
// The descriptor of the receiver's own class.
HK_Kind_Descriptor *layer_edit_descriptor_of(const ZQ_Root *part) {
  return HK_kind_descriptor_of_class(part->get_KOF_class());
}
}  // namespace

// Appends to whatever the title already holds. The graphic's name is preferred, and the layer's
// label is used when the name is missing or empty; if both are empty the parentheses are left out
// too. With kind title K, a prototype named Main and a widget name w, the result is "K Prototypes
// (Main) ; w".
void HK_Layer_Edit::HK_prototypes_menu_title(KOF_Widestring *title) {
  if (!title) return;
  // The kind's title, " Prototypes", the name (or the layer's label) in
  // parentheses, then the widget name after " ; ".
  HK_Kind_Descriptor *d = layer_edit_descriptor_of(this);
  if (KOF_Widestring *kind = d ? d->HK_title_at(editor_variant) : nullptr) title->KOF_widestring_append_array(kind);
  if (is_prototype == 1) title->KOF_append_c_string(KOF_note(" Prototypes"));
  KOT_Graphic_Master *m = hk_master();
  KOF_Widestring *name = m && m->name_part ? m->name_part->get_HK_name() : nullptr;
  if (!(name && name->length > 0)) name = label_text && label_text->length > 0 ? label_text : nullptr;
  if (name) {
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

// Hands out one child per call and keeps its place in navigator_index. With two children the calls
// return the first, the second, and then null, which also sets the index back to 0 for the next
// walk. A walk broken off halfway resumes where it stopped.
ZQ_Root *HK_Layer_Edit::KOT_next_navigator_child() {
  // A layer whose children the navigator hides, or that it does not list,
  // has none to walk.
  if (navigator_toggle_state == 1 || has_navigator_toggle == 0) return nullptr;
  HK_Graphic_List *list = children();
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  if (navigator_index >= n) {
    navigator_index = 0;
    return nullptr;
  }
  KOT_Graphic_Master *g = list->HK_graphic_at_index(navigator_index++);
  return g ? g->edit_part : nullptr;
}

// The drag destination is made on the first request and kept for later ones; the destructor
// releases it. The argument is not used.
ZQ_Root *HK_Layer_Edit::KOT_handle_dragging_info(ZQ_Root *) {
  if (drag_helper) return drag_helper;
  auto *made = static_cast<HK_Drag_Destination *>((new HK_Drag_Destination)->KOF_init());
  made->set_HK_layer_edit(this);
  drag_helper = made;
  return drag_helper;
}

// Flattens nested layers into one walk: a nested layer is not returned itself, its children are.
// For children a, a layer holding b and c, then d, the calls give a, b, c, d and null.
// navigator_inner remembers the layer being walked between calls and is dropped when that layer
// has no more, so an empty nested layer is stepped over. The test against this stops the walk from
// descending into itself.
ZQ_Root *HK_Layer_Edit::HK_next_navigable_child() {
  for (;;) {
    if (navigator_inner) {
      if (ZQ_Root *inner = navigator_inner->HK_next_navigable_child()) return inner;
      navigator_inner = nullptr;
    }
    ZQ_Root *child = KOT_next_navigator_child();
    if (!child) return nullptr;
    auto *layer = dynamic_cast<HK_Layer_Edit *>(child);
    if (!layer || layer == this) return child;
    navigator_inner = layer;
  }
}

// ---- Hit tests ----

uint8_t HK_Layer_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // Tests the children twice: first with tolerance 0, then with the caller's tolerance. A graphic
  // directly under the point so wins over one further up that is merely close to it. With a
  // tolerance of 3, a point inside child 0 and 2 units beside child 4 gives child 0. Within a pass
  // the last child, drawn on top, is tried first. The layer itself is not hit where it has no
  // children, and a layer that does not draw is not hit either.
  clear_hit_results();
  KOT_Graphic_Master *m = hk_master();
  HK_Graphic_List *list = children();
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  if (!context || !layer_edit_draws(m) || n == 0) return 0;
  const double tolerance = context->get_HK_hit_tolerance();
  context->set_HK_hit_tolerance(0);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      if (!(tolerance > 0)) break;
      context->set_HK_hit_tolerance(tolerance);
    }
    for (uint32_t k = n; k-- > 0;) {
      KOT_Graphic_Master *g = list->HK_graphic_at_index(k);
      HK_Graphic_Edit *edit = layer_edit_child_edit(g);
      if (!edit || !edit->KOT_hit_test(context)) continue;
      // The context belongs to the caller and may be reused, so its tolerance is put back before
      // leaving, here as well as after a miss.
      context->set_HK_hit_tolerance(tolerance);
      record_hit(g, static_cast<int32_t>(k));
      return 1;
    }
  }
  context->set_HK_hit_tolerance(tolerance);
  return 0;
}

uint8_t HK_Layer_Edit::HK_hit_test_event(KOT_Event_Record *event) {
  if (!event) return 0;
  // The children test in view coordinates (their view points and graphic
  // rectangles), so the hit point is the event's view location: mapped
  // into a graph's data layer it would miss every child there.
  hit_test_context->HK_begin_hit_test_in_at(event, KOG_Point{event->location.x, event->location.y});
  return KOT_hit_test(hit_test_context);
}

// Tests a rectangle, which may be a single point, and first compares it with the layer's own
// bounds so that a distant query skips the children. Children are then asked from the topmost
// down, and the first that accepts is recorded.
uint8_t HK_Layer_Edit::HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) {
  clear_hit_results();
  KOT_Graphic_Master *m = hk_master();
  if (!layer_edit_draws(m) || !m->bounds_part) return 0;
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  // The tolerance comes from the event, or is 3 when there is none, and is then scaled from device
  // units through the mapping. The mapping may flip an axis and make the scaled value negative, so
  // the absolute value is used below: -0.5 still widens the bounds by 0.5 on both sides.
  KOG_Point t{record ? record->hit_tolerance : 3.0, record ? record->hit_tolerance : 3.0};
  if (HK_Coordinate_Mapping *mapping = layer_mapping()) mapping->HK_scale_size_from_device(&t);
  KOT_Rectangle r = m->bounds_part->bounds.graphic;
  r.minimum.x -= std::abs(t.x), r.minimum.y -= std::abs(t.y);
  r.maximum.x += std::abs(t.x), r.maximum.y += std::abs(t.y);
  // The comparisons are strict, so a query that just touches the widened bounds still counts as
  // overlapping.
  if (query.maximum.x < r.minimum.x || query.minimum.x > r.maximum.x || query.maximum.y < r.minimum.y ||
      query.minimum.y > r.maximum.y)
    return 0;
  HK_Graphic_List *list = children();
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  for (uint32_t k = n; k-- > 0;) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(k);
    HK_Graphic_Edit *edit = layer_edit_child_edit(g);
    if (!edit || !edit->HK_hit_test_point(query, event)) continue;
    record_hit(g, static_cast<int32_t>(k));
    return 1;
  }
  return 0;
}

// Looks among the selected graphics for one with a handle at the point, where a handle code of 0
// means none. The later entries of the list are asked first, and a miss clears
// selection_hit_graphic so that an older answer cannot linger.
uint8_t HK_Layer_Edit::HK_hit_test_selection_at(KOT_Event_Record *event, KOT_Point point) {
  for (uint32_t k = selection_list->get_HK_graphic_count(); k-- > 0;) {
    KOT_Graphic_Master *g = selection_list->HK_graphic_at_index(k);
    HK_Graphic_Edit *edit = layer_edit_child_edit(g);
    if (!edit || !edit->get_KOT_is_inspectable() || edit->HK_handle_at_event_point(event, point) == 0) continue;
    selection_hit_graphic = g;
    return 1;
  }
  selection_hit_graphic = nullptr;
  return 0;
}

// Keeps the current hit apart from the hit_ fields, which the next hit test clears. The call goes
// on into the hit child, so for nested layers the whole chain down to the innermost graphic is
// saved.
void HK_Layer_Edit::KOT_save_hit_results() {
  HK_Graphic_Edit::KOT_save_hit_results();
  saved_hit_graphic = hit_graphic;
  saved_hit_index = hit_index;
  if (saved_hit_graphic && saved_hit_graphic->edit_part) saved_hit_graphic->edit_part->KOT_save_hit_results();
}

// ---- Graph focus ----

void HK_Layer_Edit::HK_end_graph_focus(KOT_Event_Record *record) {
  // Gives the focus back from the graph to the layer that contains it. The graph and its owner are
  // held in locals because focus_graph is cleared halfway, while the owner is still needed for the
  // page cache, the pointer readout and the inspector. Without a focused graph the call does
  // nothing. record may be null, in which case nothing is marked handled.
  KOT_Graphic_Master *graph = focus_graph;
  if (!graph) return;
  KOT_Graphic_Master *owner = graph->owner_graphic;
  // The graph's edit part leaves the focus: no focus kind, no focused
  // layer; its owner layer no longer has a focused layer.
  if (ZQ_Root *graph_edit = graph->edit_part) {
    uint32_t none = 0;
    void *kind_args[] = {&none};
    graph_edit->KOF_perform_selector_with_arguments(ZQ_SEL("HK_note_focus_layer_kind:"), "vI", kind_args, nullptr);
    ZQ_Root *no_layer = nullptr;
    void *layer_args[] = {&no_layer};
    graph_edit->KOF_perform_selector_with_arguments(ZQ_SEL("HK_bind_focused_layer:"), "v@", layer_args, nullptr);
  }
  auto *owner_edit = owner ? dynamic_cast<HK_Layer_Edit *>(owner->edit_part) : nullptr;
  if (owner_edit) owner_edit->set_HK_focused_layer(nullptr);
  KOT_Page_Layer *page = edit_page_layer();
  // A page with the engine's interface gets the owner as its root layer; another page is told
  // which layer is active instead.
  if (auto *engine_page = dynamic_cast<HK_Page_Layer_Interface *>(page)) engine_page->set_HK_root_layer(owner);
  else if (page) page->set_KOT_active_layer(owner);
  focus_graph = nullptr;
  active_layer = nullptr;
  forget_active_graphic();
  HK_deselect_all();
  if (page && page->get_KOT_page_cache_mode() == 2)
    if (auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(page->get_KOT_page_image_cache()))
      cache->KOT_request_focus_caching_for(owner, owner);
  if (page) page->KOT_display_all();
  if (message_selector) {
    message_selector->KOT_show_pointer_readout_graphic(record, owner);
    HK_forget_selector(message_selector);
  }
  if (record) record->is_handled = HK_EVENT_HANDLED;
  // The inspector shows what the owner layer has active (the graph).
  if (owner_edit) owner_edit->show_layer_in_inspector(owner_edit->active_graphic);
}

// ---- Events ----

// The page's own click tracking (long press, context menu), when the page
// layer has one.
static HK_Page_Layer_Interface *layer_edit_press_tracker(KOT_Page_Layer *page) {
  return dynamic_cast<HK_Page_Layer_Interface *>(page);
}

// The tests run from outside in: the qualifier may refuse the press, two modes hand it to the
// qualifier alone, palette mode has its own handler, and a read-only document lets just the page
// track it. After that a press goes to a graphic in its own editing, then to a double click on a
// graph or layer, and finally to the ordinary press handling. The qualifier's notice follows at
// the end.
uint8_t HK_Layer_Edit::KOT_window_mouse_down_using_record(KOT_Event_Record *record) {
  HK_ensure_edit_helpers();
  if (!record) return 0;
  HK_Page_Layer_Interface *tracker = layer_edit_press_tracker(edit_page_layer());
  // Even a refused press reaches the page's tracking, so long presses and the context menu do not
  // depend on the qualifier.
  if (!ask_qualifier(HK_QUALIFIER_MOUSE_DOWN, record)) {
    if (tracker) tracker->HK_track_press_edit(record, this);
    return hit_graphic != nullptr;
  }
  KOT_Controls_Holder *document = edit_document();
  const bool read_only = document && document->get_KOTN_is_read_only();
  if (interaction_mode == HK_INTERACTION_QUALIFIER_ONLY || interaction_mode == HK_INTERACTION_QUALIFIER_ONLY_TOO) {
    // Remembered until the release, so that a pointer leaving the page during the press is treated
    // as part of it (see KOT_window_mouse_exited_using_record).
    press_seen = 1;
    if (!event_qualifier) return 0;
    notify_qualifier(HK_QUALIFIER_MOUSE_DOWN, record);
    if (tracker) tracker->HK_track_press_edit(record, this);
    return hit_graphic != nullptr;
  }
  if (interaction_mode == HK_INTERACTION_PALETTE) {
    if (tracker) tracker->HK_track_press_drag(nullptr);
    return HK_palette_mouse_down(record);
  }
  press_seen = 1;
  HK_stop_emphasis(nullptr);
  if (read_only) {
    if (tracker) tracker->HK_track_press_edit(record, this);
  } else {
    // Saved because the block below may set the state back to idle. Further down it decides
    // whether this press, having closed an old creation, is kept from starting a press on the
    // page.
    const uint32_t tracking_at_entry = tracking_state;
    // A creation still waiting for its release (the release went
    // elsewhere: the pointer left the page meanwhile) ends here as that
    // release would have ended it, so no unsized graphic stays behind.
    if (tracking_state == HK_TRACKING_DRAG_CREATE) {
      // The event is passed off as a release for one call, which sends HK_drag_create down its
      // release path. The real type is put back afterwards, so the rest of this method still sees
      // a press.
      const uint32_t type = record->type;
      record->set_KOT_type(KOT_EVENT_LEFT_MOUSE_UP);
      HK_drag_create(record);
      record->set_KOT_type(type);
      tracking_state = HK_TRACKING_IDLE;
    }
    // This mode lasts for a single press: it turns into HK_INTERACTION_GRAPHIC_EDIT at once, and
    // the state set here sends the same press to the active graphic just below.
    if (interaction_mode == HK_INTERACTION_ENTER_GRAPHIC_EDIT) {
      press_seen = 0;
      tracking_state = HK_TRACKING_GRAPHIC_EDITING;
      interaction_mode = HK_INTERACTION_GRAPHIC_EDIT;
    }
    if (tracking_state == HK_TRACKING_GRAPHIC_EDITING) {
      bool edit_mode_ended = false;
      if (active_graphic && active_graphic->edit_part) {
        note_pressed_graphic(active_graphic);
        active_graphic->edit_part->KOT_resize_with_event_record(record);
        // The graphic itself decides when its editing is over. Once it no longer tracks, the layer
        // returns to ordinary editing; until then further presses keep going to it.
        if (!active_graphic->edit_part->get_KOT_is_tracking()) {
          tracking_state = HK_TRACKING_IDLE;
          interaction_mode = HK_INTERACTION_EDITING;
          cursor = nullptr;
          edit_mode_ended = true;
        }
      }
      if (tracker) tracker->HK_track_press_drag(nullptr);
      if (edit_mode_ended) {
        // The pointer is told what a press does now, and the tool panels
        // leave the graphic's own editing.
        if (message_selector) message_selector->KOT_show_pointer_readout_graphic(record, hk_master());
        else HK_describe_pointer_for_event(nullptr, record);
        redisplay_page();
        edit_commands->HK_refresh_tool_panels(0);
      }
    } else if (record->click_count >= 2 && (focus_graph || layer_edit_takes_presses(active_graphic))) {
      // A double click ends the focus of the graph that focused this
      // layer, or goes to the active graph (or layer), which focuses.
      if (tracker) tracker->HK_track_press_drag(nullptr);
      if (focus_graph) {
        HK_end_graph_focus(record);
        notify_qualifier(HK_QUALIFIER_MOUSE_DOWN, record);
        return 1;
      }
      ZQ_Root *argument = record;
      void *args[] = {&argument};
      uint8_t answer = 0;
      active_graphic->edit_part->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_window_mouse_down_using_record:"),
                                                                    "C@", args, &answer);
      return answer;
    } else {
      // The pointer message panel of the mode follows the press.
      if (KOT_Cursor_Selector *panel = panel_for_mode(); panel && panel->get_KOT_dismiss_kind() != 0)
        message_selector = panel;
      // Read before the press is handled, so the refresh of the tool panels below goes by the mode
      // the press began in.
      const bool graphic_edit_press = interaction_mode == HK_INTERACTION_GRAPHIC_EDIT;
      if (graphic_edit_press) HK_edit_graphic_mouse_down(record);
      else if (interaction_mode == HK_INTERACTION_EDITING && record->type == KOT_EVENT_LEFT_MOUSE_DOWN)
        HK_edit_mouse_down(record);
      // Other buttons (the right one) only reach the page's click tracking.
      if (tracker) {
        if (tracking_at_entry == HK_TRACKING_DRAG_CREATE) tracker->HK_track_press_drag(nullptr);
        else tracker->HK_track_press_edit(record, this);
      }
      if (graphic_edit_press) edit_commands->HK_refresh_tool_panels(1);
    }
  }
  notify_qualifier(HK_QUALIFIER_MOUSE_DOWN, record);
  return selection_list->get_HK_graphic_count() > 0;
}

// Finishes the gesture the press began. The gesture methods receive the release itself and
// recognise it by its type, and the state goes idle after they return, because HK_drag_select,
// HK_drag_create and HK_drag_move_selection would take an idle state as the start of a new
// gesture.
uint8_t HK_Layer_Edit::KOT_window_mouse_up_using_record(KOT_Event_Record *record) {
  HK_ensure_edit_helpers();
  if (!ask_qualifier(HK_QUALIFIER_MOUSE_UP, record)) return hit_graphic != nullptr;
  press_seen = 0;
  // The page's click tracking sees the release: it takes it while the
  // context menu it opened is up, else the press ends.
  uint8_t page_took = 0;
  if (HK_Page_Layer_Interface *tracker = layer_edit_press_tracker(edit_page_layer())) {
    page_took = tracker->HK_track_press_edit(record, this);
    if (page_took && record) record->is_handled = HK_EVENT_HANDLED;
    else tracker->HK_track_press_drag(record);
    tracker->HK_remove_scroll_indicators();
  }
  switch (tracking_state) {
    case HK_TRACKING_RESIZING:
      if (active_graphic && active_graphic->edit_part) active_graphic->edit_part->KOT_resize_with_event(record);
      // Comes after the last resize call, so the history steps recorded during the whole gesture
      // are counted.
      name_pressed_graphic_steps();
      tracking_state = HK_TRACKING_IDLE;
      break;
    case HK_TRACKING_MOVING:
      HK_drag_move_selection(record);
      move_rectangles.clear();
      tracking_state = HK_TRACKING_IDLE;
      break;
    case HK_TRACKING_RUBBER_BAND:
      HK_drag_select(record);
      tracking_state = HK_TRACKING_IDLE;
      redisplay_page();
      break;
    case HK_TRACKING_DRAG_CREATE:
      HK_drag_create(record);
      tracking_state = HK_TRACKING_IDLE;
      redisplay_page();
      break;
    case HK_TRACKING_MAGNIFYING:
      HK_magnify(record);
      if (HK_Tool_Source *tools = tool_source()) tools->HK_tool_was_used();
      tracking_state = HK_TRACKING_IDLE;
      redisplay_page();
      break;
    case HK_TRACKING_GRAPHIC_EDITING:
      if (active_graphic && active_graphic->edit_part) {
        active_graphic->edit_part->KOT_resize_with_event_record(record);
        name_pressed_graphic_steps();
        // Unlike the other gestures, a graphic's own editing may go on over several presses and
        // releases. The state is left as it is while the graphic says it is still tracking.
        if (!active_graphic->edit_part->get_KOT_is_tracking()) {
          interaction_mode = HK_INTERACTION_EDITING;
          tracking_state = HK_TRACKING_IDLE;
          redisplay_page();
        }
      }
      break;
    default:
      tracking_state = HK_TRACKING_IDLE;
      break;
  }
  // The value 2 was set when the pointer left the page during the press; the release completes
  // that delayed exit.
  if (pointer_inside == 2) pointer_inside = 0;
  notify_qualifier(HK_QUALIFIER_MOUSE_UP, record);
  return page_took || selection_list->get_HK_graphic_count() > 0;
}

// The page tracks the drag before the qualifier is asked. A refused event returns with its handled
// mark as it came, while an accepted one is marked handled before the gesture runs. With no
// gesture under way, for example after a press on a locked graphic, just the pointer readout
// moves.
uint8_t HK_Layer_Edit::KOT_window_mouse_dragged_using_record(KOT_Event_Record *record) {
  HK_ensure_edit_helpers();
  if (!record) return 0;
  HK_Page_Layer_Interface *tracker = layer_edit_press_tracker(edit_page_layer());
  if (tracker) tracker->HK_track_press_drag(record);
  if (!ask_qualifier(HK_QUALIFIER_MOUSE_DRAGGED, record)) return record->is_handled != 0;
  record->is_handled = HK_EVENT_HANDLED;
  switch (tracking_state) {
    case HK_TRACKING_RESIZING:
      if (active_graphic && active_graphic->edit_part) active_graphic->edit_part->KOT_resize_with_event(record);
      break;
    case HK_TRACKING_MOVING: HK_drag_move_selection(record); break;
    case HK_TRACKING_RUBBER_BAND: HK_drag_select(record); break;
    case HK_TRACKING_DRAG_CREATE: HK_drag_create(record); break;
    case HK_TRACKING_MAGNIFYING: HK_magnify(record); break;
    case HK_TRACKING_GRAPHIC_EDITING:
      if (active_graphic && active_graphic->edit_part) active_graphic->edit_part->KOT_resize_with_event_record(record);
      break;
    default:
      if (message_selector && message_selector->get_KOT_dismiss_kind() != 0)
        message_selector->KOT_show_move_readout_graphic(record, hk_master());
      break;
  }
  notify_qualifier(HK_QUALIFIER_MOUSE_DRAGGED, record);
  return hit_graphic != nullptr;
}

// A null record is accepted and ends the pointer readout: the selector is shown with nothing and
// then forgotten. During a graphic's own editing the move goes to that graphic, since its editing
// can continue with no button held.
void HK_Layer_Edit::KOT_window_mouse_moved_using_record(KOT_Event_Record *record) {
  HK_ensure_edit_helpers();
  if (!ask_qualifier(HK_QUALIFIER_MOUSE_MOVED, record)) return;
  if (record) {
    if (tracking_state == HK_TRACKING_GRAPHIC_EDITING && active_graphic && active_graphic->edit_part) {
      active_graphic->edit_part->KOT_resize_with_event_record(record);
    } else {
      if (message_selector) message_selector->KOT_show_cursor_readout_graphic(record, hk_master());
      else HK_describe_pointer_for_event(nullptr, record);
      record->is_handled = HK_EVENT_HANDLED;
    }
  } else if (message_selector) {
    message_selector->KOT_show_pointer_readout_graphic(nullptr, nullptr);
    message_selector = nullptr;
  }
  notify_qualifier(HK_QUALIFIER_MOUSE_MOVED, record);
}

// Takes up the panel that belongs to the current mode, or closes the old readout when that mode
// has none. Setting pointer_inside to 0 also cancels an exit that was waiting for a release.
void HK_Layer_Edit::KOT_window_mouse_entered_using_record(KOT_Event_Record *record) {
  if (!ask_qualifier(HK_QUALIFIER_MOUSE_ENTERED, record)) return;
  if (KOT_Cursor_Selector *panel = panel_for_mode(); panel && panel->get_KOT_dismiss_kind() != 0) {
    message_selector = panel;
  } else if (message_selector) {
    message_selector->KOT_show_pointer_readout_graphic(nullptr, nullptr);
    message_selector = nullptr;
  }
  if (record) record->is_handled = HK_EVENT_HANDLED;
  pointer_inside = 0;
  notify_qualifier(HK_QUALIFIER_MOUSE_ENTERED, record);
}

void HK_Layer_Edit::KOT_window_mouse_exited_using_record(KOT_Event_Record *record) {
  if (!ask_qualifier(HK_QUALIFIER_MOUSE_EXITED, record)) return;
  // Without a press the readout closes at once. During a press the selector is kept, so a drag
  // that goes outside the page still reports, and the value 2 leaves the exit to be finished by
  // the release.
  if (!press_seen) {
    if (message_selector) message_selector->KOT_show_pointer_readout_graphic(nullptr, nullptr);
    message_selector = nullptr;
    pointer_inside = 0;
  } else {
    pointer_inside = 2;
  }
  if (record) record->is_handled = HK_EVENT_HANDLED;
  notify_qualifier(HK_QUALIFIER_MOUSE_EXITED, record);
}

void HK_Layer_Edit::KOT_window_scroll_wheel_using_record(KOT_Event_Record *record) {
  // The layer never handles the wheel itself.
  if (event_qualifier && ask_qualifier(HK_QUALIFIER_SCROLL_WHEEL, record))
    notify_qualifier(HK_QUALIFIER_SCROLL_WHEEL, record);
}

// ---- Gestures ----

void HK_Layer_Edit::HK_edit_mouse_down(KOT_Event_Record *record) {
  // Tries the meanings of a press in a fixed order: the magnifier, a creation tool, a resize
  // handle, a graphic to select and move, and finally a rubber band. Handles come before bodies,
  // so a handle can be grabbed even where another graphic lies over it. The first call of each
  // gesture method prepares the gesture; the drags that follow carry it out.
  HK_Tool_Source *tools = tool_source();
  if (tools && tools->get_HK_tool_index() == HK_TOOL_MAGNIFIER) {
    record->is_handled = HK_EVENT_TRACKED;
    tracking_state = HK_TRACKING_MAGNIFYING;
    HK_magnify(record);
    return;
  }
  if (HK_tool_creation_edit_class(HK_tool_creation_kind(tools))) {
    record->is_handled = HK_EVENT_TRACKED;
    HK_drag_create(record);
    return;
  }
  HK_grab_hit_handle(record);
  // did_focus is the answer of HK_grab_hit_handle: 1 means a handle was taken and the resize has
  // already begun.
  if (did_focus) {
    record->is_handled = HK_EVENT_TRACKED;
    return;
  }
  HK_select_at_event(record);
  if (saved_hit_graphic && selection_list->get_HK_graphic_count() > 0) {
    // A locked graphic can be selected but not moved. The separate state keeps the following drags
    // from starting a move or a rubber band, and the release sets it back to idle.
    if (saved_hit_graphic->edit_part && saved_hit_graphic->edit_part->get_KOT_is_locked()) {
      tracking_state = HK_TRACKING_LOCKED_PRESS;
    } else {
      record->is_handled = HK_EVENT_TRACKED;
      HK_drag_move_selection(record);
    }
    return;
  }
  HK_drag_select(record);
}

// Asks the graphic's edit class where it may be created; a class that does not answer may be
// created anywhere. The limit for graphs counts just when this layer belongs to a graph, so the
// same class is refused in a graph's layer and allowed in a free one.
uint32_t HK_Layer_Edit::creation_restriction(ZQ_Class *edit_class) const {
  uint32_t restriction = HK_DRAG_CREATE_ANYWHERE;
  if (edit_class && edit_class->KOF_responds_to_selector(ZQ_SEL("HK_creation_restriction")))
    edit_class->KOF_perform_selector_with_arguments(ZQ_SEL("HK_creation_restriction"), "I", nullptr, &restriction);
  KOT_Graphic_Master *graph = nullptr;
  KOT_send_for(hk_master(), "get_HK_owning_graph", '@', &graph);
  if (restriction == HK_DRAG_CREATE_FROM_PALETTE_ONLY || (restriction == HK_DRAG_CREATE_NOT_IN_GRAPH && graph))
    return restriction;
  return HK_DRAG_CREATE_ANYWHERE;
}

HK_Tool_Source *HK_Layer_Edit::tool_source() const { return HK_tool_source_of_document(edit_document()); }

void HK_Layer_Edit::refuse_drag_create(KOT_Event_Record *record, uint32_t restriction) {
  // Starts at 1, so the notice appears unless the document's answer turns it off.
  uint8_t cautions = 1;
  KOT_send_for(edit_document(), "get_KOT_shows_caution_notices", 'C', &cautions);
  if (!cautions) return;
  present_caution(record, "Can Not Drag Create",
                  restriction == HK_DRAG_CREATE_FROM_PALETTE_ONLY
                      ? "This graphic type can not be drag created and can only be created from a palette (Use the "
                        "Graphic View > Tools Editor to turn this Caution Notice off)."
                      : "This graphic type can not be created within a graph (a non-overlay layer).");
}

// Shows nothing when the page has no selector manager or the manager gives no alert. With an event
// the alert is anchored where the event happened; without one it is placed at the layer in the
// page's host view, as when a file is refused after the press is long over.
void HK_Layer_Edit::present_caution(KOT_Event_Record *record, const char *title, const char *message) {
  KOT_Page_Layer *page = edit_page_layer();
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  if (!manager) return;
  auto *alert = dynamic_cast<KOT_Alert_Selector *>(
      manager->KOT_selector_of_class_variant(KOT_Alert_Selector::KOF_class_record(), 1));
  if (!alert) return;
  alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HK_alert_did_end:"));
  // The alert owns its strings, so the old one in each field is released before the new one is
  // stored. The manager may hand out the same alert again, with texts of an earlier notice still
  // in it.
  for (auto [field, text] : {std::pair<KOF_Widestring **, const char *>{&alert->title_string, title},
                             {&alert->message_string, message},
                             {&alert->first_button_title, "OK"}}) {
    ZQ_RELEASE(*field);
    *field = (new KOF_Widestring)->KOF_init_from_utf8(text);
  }
  if (record) alert->KOT_present_anchored_at_event(record);
  else alert->KOT_present_at_graphic_in_view(hk_master(), page->get_KOT_host_view());
}

// The alert needs a target and an action; there is nothing to do once it has been dismissed.
void HK_Layer_Edit::HK_alert_did_end(ZQ_Root *) {}

// Serves the whole gesture. Called while idle it makes the graphic and then goes straight on to
// the sizing below, so the press also gives the graphic its first point. Later calls just size it.
// A release keeps the graphic if it reached a size and abandons it if not.
void HK_Layer_Edit::HK_drag_create(KOT_Event_Record *record) {
  if (!record) return;
  KOT_Graphic_Master *m = hk_master();
  if (tracking_state == HK_TRACKING_IDLE) {
    HK_Tool_Source *tools = tool_source();
    ZQ_Class *kind_class = HK_tool_creation_kind(tools);
    ZQ_Class *edit_class = HK_tool_creation_edit_class(kind_class);
    if (!edit_class) {
      if (tools) tools->HK_reset_tool();
      KOF_console_printf("The graphic selector has an empty graphic mode.\n");
      return;
    }
    HK_Kind_Descriptor *descriptor = HK_kind_descriptor_of_class(edit_class);
    uint32_t variant = tools->get_HK_tool_variant();
    const uint32_t restriction = creation_restriction(edit_class);
    // A refused creation also puts the tool back, so the next press does not run into the same
    // notice.
    if (restriction != HK_DRAG_CREATE_ANYWHERE) {
      tools->HK_reset_tool();
      refuse_drag_create(record, restriction);
      return;
    }
    previous_active_graphic = active_graphic;
    ZQ_Root *parent = m;
    void *args[] = {&kind_class, &variant, &parent};
    ZQ_Root *made = nullptr;
    // The new graphic arrives with a reference that this method owns. Registering it in the
    // content index hands that reference over, and an object that turns out not to be a graphic is
    // released here instead.
    if (!edit_class->KOF_perform_selector_with_arguments(ZQ_SEL("HK_new_graphic_of_kind:variant:parent:"), "@#I@",
                                                         args, &made))
      return;
    KOT_Graphic_Master *g = HK_graphic_master_of(made);
    if (!g) {
      if (made) made->KOF_release();
      return;
    }
    HK_ensure_edit_helpers();
    std::string title = "Create ";
    if (KOF_Widestring *variant_title = descriptor ? descriptor->HK_title_at(variant) : nullptr)
      title += variant_title->KOF_utf8_value();
    ZQ_Ref<KOF_Widestring> step((new KOF_Widestring)->KOF_init_from_utf8(title.c_str()));
    // The layer's step is recorded before the graphic is registered, so undoing it returns to the
    // layer without the graphic. abandon_drag_create relies on this being the newest step.
    HK_record_history_type(step.get(), HK_LAYER_HISTORY_SORT);
    content_index->HK_register_graphic(g);  // takes the new graphic's reference
    if (previous_active_graphic && previous_active_graphic->edit_part)
      previous_active_graphic->edit_part->set_KOT_is_being_edited(0);
    active_graphic = g;
    show_layer_in_inspector(g);
    tracking_state = HK_TRACKING_DRAG_CREATE;
    // The graphic stays hidden while it is dragged out and is switched on when the release accepts
    // its size.
    if (g->draw_part) g->draw_part->set_KOT_does_draw(0);
    tools->HK_tool_was_used();
  }
  KOT_Graphic_Master *g = active_graphic;
  KOT_Graphic_Edit *edit = g ? g->edit_part : nullptr;
  if (!edit) return;
  const uint8_t sized = edit->KOT_resize_with_event_record(record);
  const bool release = record->type == KOT_EVENT_LEFT_MOUSE_UP;
  if (sized) {
    const uint32_t size = edit->KOT_compute_size_state(m);
    // The navigator is refreshed when the size state changes, not on each drag event.
    if (size != edit->get_KOT_size_state()) {
      edit->set_KOT_size_state(size);
      refresh_shown_navigator();
    }
    if (!release) return;
    // A release in another size state falls through to the abandoning code at the end, just as a
    // release with no size does.
    if (size == KOT_SIZE_STATE_SIZED) {
      // An image still needs a file. When the facility can ask for one, the request takes the
      // image over and the creation ends here; otherwise the image is finished like the other
      // kinds.
      if (dynamic_cast<HK_Image *>(g) && ask_file_for_image(g)) return;
      if (g->draw_part) g->draw_part->set_KOT_does_draw(1);
      edit->set_KOT_size_state(KOT_SIZE_STATE_FIXED);
      // A page that caches its graphics whole renders the new one anew.
      KOT_Page_Layer *page = edit_page_layer();
      if (page && g->bounds_part && page->get_KOT_page_cache_mode() == KOT_PAGE_CACHE_ALL)
        g->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_STALE);
      edit->HK_end_change(1);
      if (KOT_Controls_Holder *document = edit_document()) document->KOTN_mark_changed();
      refresh_shown_navigator();
      tracking_state = HK_TRACKING_IDLE;
      previous_active_graphic = nullptr;
      return;
    }
  }
  if (!release) return;
  // A release without a size abandons the creation.
  edit->KOT_update_editor();
  abandon_drag_create(g);
}

// Null unless the document has a navigator, the navigator can say whether it is shown, and it is.
// The tests run in that order, so the navigator is not asked before it is known to exist.
ZQ_Root *HK_Layer_Edit::shown_navigator() const {
  ZQ_Root *navigator = nullptr;
  uint8_t shown = 0;
  KOT_send_for(edit_document(), "get_HK_graphic_navigator", '@', &navigator);
  return navigator && KOT_send_for(navigator, "get_KOT_is_shown", 'C', &shown) && shown ? navigator : nullptr;
}

void HK_Layer_Edit::refresh_shown_navigator() {
  ZQ_Root *navigator = shown_navigator();
  if (navigator && navigator->KOF_responds_to_selector(ZQ_SEL("HK_clear_bounds")))
    navigator->KOF_perform_selector_with_arguments(ZQ_SEL("HK_clear_bounds"), "v", nullptr, nullptr);
}

// Undoes a creation: the graphic that was active before becomes active again, the new one leaves
// the layer and the step recorded for it is dropped.
void HK_Layer_Edit::abandon_drag_create(KOT_Graphic_Master *made) {
  active_graphic = previous_active_graphic;
  if (active_graphic && active_graphic->edit_part) active_graphic->edit_part->set_KOT_is_being_edited(1);
  previous_active_graphic = nullptr;
  tracking_state = HK_TRACKING_IDLE;
  HK_ensure_edit_helpers();
  HK_Graphic_List *list = children();
  // HK_discard_last_graphic takes no argument and removes the newest graphic, so this test makes
  // sure that the newest one is really the graphic being abandoned.
  if (!made || !list || list->get_HK_last_graphic() != made) return;
  // The inspector showed the graphic being made: it lets it go (and shows
  // the selection) while the graphic still lives, held here until then.
  ZQ_Ref<KOT_Graphic_Master> keep(made);
  // ZQ_Ref takes over a reference without adding one, so this retain supplies the one that it
  // gives back when the method ends.
  made->KOF_retain();
  content_index->HK_discard_last_graphic();
  show_layer_in_inspector(active_graphic);
  // The four history lists run in parallel and have to be shortened together. With three steps,
  // history_index becomes 2 and a last_history_index of 2 becomes 1. With a single step nothing is
  // left to point at, so last_history_index becomes HK_HISTORY_REFUSED.
  if (const uint32_t n = KOT_history_step_count()) {
    history_types->KOF_remove_last_element();
    history_titles->KOF_remove_last_element();
    history_times->KOF_remove_last_element();
    history_archives->KOF_remove_last_element();
    history_index = n - 1;
    if (last_history_index != HK_HISTORY_REFUSED && last_history_index >= n - 1)
      last_history_index = n >= 2 ? n - 2 : HK_HISTORY_REFUSED;
  }
  tracking_state = HK_TRACKING_IDLE;
}

// Returns true when the request has taken over the image, and false when there is no facility that
// can ask for a file, in which case nothing has been changed.
bool HK_Layer_Edit::ask_file_for_image(KOT_Graphic_Master *image) {
  KOT_Controls_Holder *document = edit_document();
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  const ZQ_Selector ask = ZQ_SEL("KOT_request_file_for_import_target:");
  if (!facility || !facility->KOF_responds_to_selector(ask)) return false;
  ZQ_Ref<HK_Image_File_Request> request((new HK_Image_File_Request)->HK_init_with_layer(this));
  // This reference belongs to the request. It must be taken before abandon_drag_create, which
  // removes the image from the layer and with it the layer's own hold on it.
  image->KOF_retain();
  request->image = image;
  request->facility = facility;
  // The image is made ready now, visible and with a fixed size, since HK_place_waiting_image does
  // not set these again.
  if (image->draw_part) image->draw_part->set_KOT_does_draw(1);
  if (image->edit_part) image->edit_part->set_KOT_size_state(KOT_SIZE_STATE_FIXED);
  // The inspector lets the waiting image go: it may never be placed.
  abandon_drag_create(image);
  redisplay_page();
  ZQ_Root *target = request.get();
  void *args[] = {&target};
  // The local reference to the request ends with this method, so the request lives on through the
  // facility that keeps it as its target. The answer may come much later or not at all; in the
  // latter case the request's destructor releases the image and the layer.
  facility->KOF_perform_selector_with_arguments(ask, "v@", args, nullptr);
  return true;
}

// Puts the image into the layer once its file has been read, as a new step of its own, because the
// step of the original drag was dropped. The image becomes the whole selection and the active
// graphic. The caller's reference passes to the content index, so the caller must not release the
// image afterwards.
void HK_Layer_Edit::HK_place_waiting_image(KOT_Graphic_Master *image) {
  if (!image) return;
  HK_ensure_edit_helpers();
  previous_active_graphic = active_graphic;
  ZQ_Ref<KOF_Widestring> step((new KOF_Widestring)->KOF_init_from_utf8("Create Image"));
  HK_record_history_type(step.get(), HK_LAYER_HISTORY_SORT);
  content_index->HK_register_graphic(image);  // takes the caller's reference
  if (image->edit_part) {
    image->edit_part->HK_end_change(1);
    // What the drag recorded in the image's own history is the creation's,
    // which the layer's step holds: Undo goes to the layer.
    image->edit_part->KOT_history_command_count(KOT_HISTORY_TRIM, 0);
  }
  if (previous_active_graphic && previous_active_graphic->edit_part)
    previous_active_graphic->edit_part->set_KOT_is_being_edited(0);
  HK_deselect_all();
  active_graphic = image;
  if (image->edit_part) {
    image->edit_part->set_KOT_is_selected(1);
    image->edit_part->set_KOT_is_being_edited(1);
    selection_list->HK_add_graphic(image);
  }
  previous_active_graphic = nullptr;
  show_layer_in_inspector(image);
  if (KOT_Controls_Holder *document = edit_document()) document->KOTN_mark_changed();
  redisplay_page();
}

// The first call, made on the press, prepares the rubber band; drags select what it touches; the
// release hides the band and ends the page's caching. The return to idle is left to the release
// handler.
void HK_Layer_Edit::HK_drag_select(KOT_Event_Record *record) {
  if (!record) return;
  KOT_Graphic_Master *m = hk_master();
  KOT_Page_Layer *page = edit_page_layer();
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(document_cursor_set());
  const bool shown = message_selector && message_selector->get_KOT_dismiss_kind() != 0;
  HK_Graphic_List *list = children();
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  if (tracking_state == HK_TRACKING_IDLE) {
    layer_edit_set_text(get_HK_message_text_buffer(), n ? "Continue Dragging To Select" : "Nothing To Select");
    if (cursors) cursor = n ? cursors->get_KOT_grabbing_cursor() : cursors->get_KOT_default_cursor();
    if (shown) message_selector->KOT_show_pointer_readout_graphic(record, m);
    // With Shift held the existing selection is kept and the band adds to it; otherwise it starts
    // from nothing.
    if (!(record->modifier_flags & KOT_SHIFT_KEY_MASK)) {
      forget_active_graphic();
      HK_deselect_all();
      redisplay_page();
    }
    if (cursors) cursors->KOT_set_cursor_or_arrow(cursor);
    drag_start = drag_last = map_point(record->location, false);
    rubber_band_count = selection_list->get_HK_graphic_count();
    tracking_state = HK_TRACKING_RUBBER_BAND;
    did_move = 0;
    // The band keeps the frame of its last use, so it stays hidden until the first drag gives it a
    // new one.
    if (KOT_Graphic_Master *band = get_HK_rubber_band_graphic(); band && band->draw_part)
      band->draw_part->set_KOT_does_draw(0);
    if (page) page->KOT_cache_graphic_with_data(m, nullptr);
    return;
  }
  KOT_Graphic_Master *band = get_HK_rubber_band_graphic();
  if (record->type == KOT_EVENT_LEFT_MOUSE_DRAGGED) {
    if (band && band->draw_part) band->draw_part->set_KOT_does_draw(1);
    const KOT_Point p = map_point(record->location, false);
    if (shown) message_selector->KOT_show_move_readout_graphic(record, m);
    // Events that do not change the mapped point are dropped here, which saves testing all the
    // children again.
    if (p.x == drag_last.x && p.y == drag_last.y) return;
    ZQ_Autorelease_Scope scope;
    // The corners are sorted, so dragging in any direction gives a proper rectangle: from (10, 20)
    // to (4, 30) it runs from (4, 20) to (10, 30).
    const KOT_Rectangle r{{std::min(drag_start.x, p.x), std::min(drag_start.y, p.y)},
                          {std::max(drag_start.x, p.x), std::max(drag_start.y, p.y)}};
    if (band && band->source_part) {
      band->source_part->HK_set_frame(r);
      if (band->draw_part) band->draw_part->HK_pull_source_data();
    }
    KOG_Rect view{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}};
    // The band's frame is in layer coordinates, but the children are tested in view coordinates.
    // The mapping may turn an axis round, so the corners are sorted again after the conversion.
    if (HK_Coordinate_Mapping *mapping = layer_mapping()) mapping->HK_rect_to_view(&view);
    const KOT_Rectangle query{{std::min(view.first.x, view.second.x), std::min(view.first.y, view.second.y)},
                              {std::max(view.first.x, view.second.x), std::max(view.first.y, view.second.y)}};
    const bool option = record->modifier_flags & KOT_ALTERNATE_KEY_MASK;
    const bool shift = record->modifier_flags & KOT_SHIFT_KEY_MASK;
    for (uint32_t i = 0; i < n; ++i) {
      KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
      HK_Graphic_Edit *edit = layer_edit_child_edit(g);
      if (!edit || edit->get_KOT_is_locked() || !edit->get_KOT_is_inspectable() || !layer_edit_draws(g)) continue;
      if (edit->HK_hit_test_point(query, record)) {
        // With Option held, graphics under the band are deselected instead of selected. Those
        // outside lose their selection unless Shift is held, so shrinking the band lets go of
        // graphics it had caught. Locked, uninspectable and hidden children were skipped above and
        // keep their flags.
        edit->set_KOT_is_selected(option ? 0 : 1);
      } else if (!shift) {
        edit->set_KOT_is_being_edited(0);
        edit->set_KOT_is_selected(0);
      }
    }
    // The loop changes flags and not the list; the count read below is right because the lists are
    // rebuilt first.
    refresh_selection_list();
    redisplay_page();
    const uint32_t count = selection_list->get_HK_graphic_count();
    // The inspector and the message are renewed on the first step of the drag and after that just
    // when the number of selected graphics changes.
    if (!did_move || count != rubber_band_count) {
      show_layer_in_inspector(m);
      did_move = 1;
      const std::string text = "Selected " + std::to_string(count) + " graphics";
      layer_edit_set_text(get_HK_message_text_buffer(), text.c_str());
    }
    drag_last = p;
    rubber_band_count = count;
    return;
  }
  if (record->type == KOT_EVENT_LEFT_MOUSE_UP) {
    if (page) page->KOT_apply_page_cache_mode();
    if (cursors) cursors->KOT_set_cursor_or_arrow(nullptr);
    cursor = nullptr;
    if (shown) {
      get_HK_message_text_buffer()->set_KOF_length(0);
      message_selector->KOT_show_pointer_readout_graphic(nullptr, nullptr);
    }
    if (band && band->draw_part) band->draw_part->set_KOT_does_draw(0);
  }
}

void HK_Layer_Edit::HK_edit_graphic_mouse_down(KOT_Event_Record *record) {
  HK_select_at_event(record);
  if (!active_graphic || !active_graphic->edit_part) return;
  record->is_handled = HK_EVENT_TRACKED;
  // The graphic gets the press in the editing state. If it does not start tracking, the earlier
  // state returns, so the following drags are not sent to a graphic that is not expecting them.
  const uint32_t remembered = tracking_state;
  tracking_state = HK_TRACKING_GRAPHIC_EDITING;
  note_pressed_graphic(active_graphic);
  active_graphic->edit_part->KOT_resize_with_event_record(record);
  if (!active_graphic->edit_part->get_KOT_is_tracking()) tracking_state = remembered;
}

// Notes how many history steps the graphic has before the press reaches it. It must be called
// ahead of the resize call, which may record a step; name_pressed_graphic_steps compares against
// this number.
void HK_Layer_Edit::note_pressed_graphic(KOT_Graphic_Master *graphic) {
  pressed_graphic = graphic;
  pressed_graphic_steps = graphic && graphic->edit_part ? graphic->edit_part->KOT_history_step_count() : 0;
}

// When a press made the graphic record a step in its own history, the layer records a step that
// names it, so Undo on the layer can find it. If the graphic had 4 steps at the press and has 5
// now, the step in question is number 4, the last one. No new step, or another active graphic by
// now, means nothing is written.
void HK_Layer_Edit::name_pressed_graphic_steps() {
  KOT_Graphic_Master *g = pressed_graphic;
  // Cleared before the tests, so a press is accounted for at most once, whichever way this method
  // returns.
  pressed_graphic = nullptr;
  if (!g || g != active_graphic || !g->edit_part) return;
  const uint32_t count = g->edit_part->KOT_history_step_count();
  if (count <= pressed_graphic_steps) return;
  // A step of the layer that already names it (an editor that records the
  // change on both) is not written twice.
  HK_Graphic_List *list = children();
  const uint32_t place = list ? list->HK_index_of_graphic(g) : UINT32_MAX;
  KOF_Unsigned_Array *named = last_state ? last_state->get_HK_graphic_indices() : nullptr;
  KOF_Unsigned_Array *steps = last_state ? last_state->get_HK_history_steps() : nullptr;
  // The two arrays are read in parallel, graphic index beside step number, up to the shorter
  // length. A pair matching both the graphic's place and its newest step means the layer has
  // already named it.
  for (uint32_t j = 0; named && steps && j < named->length && j < steps->length; ++j)
    if (named->elements[j] == place && steps->elements[j] == count - 1) return;
  // The graphic's step holds it as it was before the press changed it.
  KOF_Widestring_List *titles = g->edit_part->get_KOT_history_titles();
  KOF_Widestring *title = titles && count - 1 < titles->length ? titles->elements[count - 1] : nullptr;
  ZQ_Ref<KOF_Widestring> edit((new KOF_Widestring)->KOF_init_from_utf8(title ? title->KOF_utf8_value().c_str() : "Edit"));
  HK_record_step_naming_graphic_titled(g, edit.get());
  pressed_graphic_steps = count;
}

// Looks for a resize handle under the press, from the topmost child down, and starts the resize if
// there is one. The graphic is added to the selection without deselecting the others.
void HK_Layer_Edit::HK_grab_hit_handle(KOT_Event_Record *record) {
  did_focus = 0;
  HK_Graphic_List *list = children();
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  for (uint32_t k = n; k-- > 0;) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(k);
    HK_Graphic_Edit *edit = layer_edit_child_edit(g);
    if (!edit || !edit->get_KOT_is_inspectable()) continue;
    const uint32_t handle = edit->HK_handle_at_event_point(record, record->location);
    // Codes outside the range from left to lower right are not resize handles, and that includes 0
    // for nothing hit, so the search goes on with the next child.
    if (handle < HK_RESIZE_LEFT || handle > HK_RESIZE_LOWER_RIGHT) continue;
    if (active_graphic && active_graphic->edit_part) active_graphic->edit_part->set_KOT_is_being_edited(0);
    active_graphic = g;
    edit->set_KOT_is_being_edited(1);
    if (!edit->get_KOT_is_selected()) {
      edit->set_KOT_is_selected(1);
      selection_list->HK_add_graphic(g);
    }
    // The handle has to be set before the press is passed on below, because KOT_resize_with_event
    // is not told which handle was taken.
    edit->set_KOT_grabbed_handle(handle);
    redisplay_page();
    did_focus = 1;
    tracking_state = HK_TRACKING_RESIZING;
    note_pressed_graphic(g);
    edit->KOT_resize_with_event(record);
    return;
  }
}

// Finds the topmost inspectable child under the press and updates selection, active graphic, font
// panel and inspector. Callers read saved_hit_graphic afterwards to learn whether a graphic is
// there to be dragged.
void HK_Layer_Edit::HK_select_at_event(KOT_Event_Record *record) {
  HK_Graphic_List *list = children();
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  if (n == 0) return;
  const bool shift = record->modifier_flags & KOT_SHIFT_KEY_MASK;
  // A click chooses the graphic whose history Undo walks.
  walk_active_graphic = nullptr;
  // The hit point in view coordinates, as the children test (see
  // HK_hit_test_event).
  hit_test_context->HK_begin_hit_test_in_at(record, KOG_Point{record->location.x, record->location.y});
  KOT_Graphic_Master *h = nullptr;
  for (uint32_t k = n; k-- > 0 && !h;) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(k);
    HK_Graphic_Edit *edit = layer_edit_child_edit(g);
    if (edit && edit->get_KOT_is_inspectable() && edit->KOT_hit_test(hit_test_context)) h = g;
  }
  if (!h) {
    // A press on empty ground clears the selection, but with Shift it is kept, since a rubber band
    // that adds to it may follow.
    if (!shift) {
      forget_active_graphic();
      HK_deselect_all();
      redisplay_page();
      show_layer_in_inspector(nullptr);
    }
    saved_hit_graphic = nullptr;
    return;
  }
  HK_Graphic_Edit *edit = layer_edit_child_edit(h);
  // An unselected graphic replaces the selection, or joins it with Shift, and becomes active. The
  // old active graphic is let go before the list is emptied.
  if (!edit->get_KOT_is_selected()) {
    if (active_graphic && active_graphic != h) forget_active_graphic();
    if (!shift) HK_deselect_all();
    saved_hit_graphic = active_graphic = h;
    edit->KOT_save_hit_results();
    edit->set_KOT_is_being_edited(1);
    edit->set_KOT_is_selected(1);
    selection_list->HK_add_graphic(h);
  } else if (shift) {
    if (h == active_graphic) forget_active_graphic();
    edit->set_KOT_is_being_edited(0);
    edit->set_KOT_is_selected(0);
    selection_list->HK_remove_graphic(h);
    saved_hit_graphic = nullptr;
  } else {
    // A plain click on a graphic that is already selected leaves the whole selection alone, so a
    // group can be dragged by one of its members.
    saved_hit_graphic = h;
    edit->KOT_save_hit_results();
    // A graphic selected by a history walk rather than a click becomes the
    // active one when it is the only one selected.
    follow_selection(false);
  }
  redisplay_page();
  // The active graphic's label font becomes the font panel's selection.
  if (auto *edit = active_graphic ? dynamic_cast<HK_Graphic_Edit *>(active_graphic->edit_part) : nullptr) {
    KOT_Controls_Holder *document = edit_document();
    KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
    KOT_Font_Family_Set *fonts = facility ? facility->get_KOT_font_family_set() : nullptr;
    if (auto *font = dynamic_cast<KOT_Font *>(edit->HK_vertex_index_helper_font()); font && fonts)
      fonts->KOI_set_selected_font_is_multiple(font, 0);
  }
  show_layer_in_inspector(active_graphic);
}

// Whether the graphic's edit class lets the selection drag move it (bit 0
// of its move permission; a class that does not say allows every move).
static bool layer_edit_may_move(KOT_Graphic_Master *graphic) {
  if (!graphic) return false;
  ZQ_Class *edit_class = graphic->edit_part ? graphic->edit_part->get_KOF_class() : nullptr;
  // Starts with all bits set, so a class without the method allows moving. Only bit 0 counts here:
  // an answer of 6 (binary 110) refuses the drag and 7 (binary 111) allows it.
  uint32_t permission = 0xFFFFFFFFu;
  if (edit_class && edit_class->KOF_responds_to_selector(ZQ_SEL("KOT_move_permission_for:"))) {
    ZQ_Root *argument = graphic;
    void *args[] = {&argument};
    edit_class->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_move_permission_for:"), "I@", args, &permission);
  }
  return (permission & 1u) != 0;
}

// Works in three stages by state and event type: an idle press prepares the move, drags shift the
// selection and the release closes it. did_move says whether anything has actually been shifted
// and is the return value throughout. A locked, uninspectable or hidden layer does not move its
// children.
uint8_t HK_Layer_Edit::HK_drag_move_selection(KOT_Event_Record *record) {
  KOT_Graphic_Master *m = hk_master();
  if (!record || is_locked || !is_inspectable || !layer_edit_draws(m)) return did_move;
  KOT_Page_Layer *page = edit_page_layer();
  const uint32_t count = selection_list->get_HK_graphic_count();
  if (tracking_state == HK_TRACKING_IDLE) {
    did_move = 0;
    move_rectangles.clear();
    bool movable = false;
    // One movable graphic in the selection is enough for the gesture to begin.
    for (uint32_t i = 0; i < count && !movable; ++i) movable = layer_edit_may_move(selection_list->HK_graphic_at_index(i));
    if (!movable) return 0;
    layer_edit_set_text(get_HK_message_text_buffer(), "Move Selection");
    if (message_selector && message_selector->get_KOT_dismiss_kind() != 0)
      message_selector->KOT_show_pointer_readout_graphic(record, m);
    if (auto *cursors = dynamic_cast<KOT_Cursor_Set *>(document_cursor_set())) cursor = cursors->get_KOT_move_cursor();
    drag_start = drag_last = map_point(record->location, true);
    tracking_state = HK_TRACKING_MOVING;
    return 0;
  }
  if (record->type == KOT_EVENT_LEFT_MOUSE_DRAGGED) {
    ZQ_Autorelease_Scope scope;
    // Filled on the first drag, when the sizes differ, so a click without a drag does not open a
    // change on the graphics. A graphic without bounds still gets an empty entry, because the
    // rectangles are matched to the selection by index.
    if (move_rectangles.size() != count) {
      move_rectangles.clear();
      for (uint32_t i = 0; i < count; ++i) {
        KOT_Graphic_Master *g = selection_list->HK_graphic_at_index(i);
        move_rectangles.push_back(g && g->bounds_part ? g->bounds_part->bounds.reference : KOT_Rectangle{});
        if (g && g->edit_part) g->edit_part->HK_begin_change();
      }
      if (page) page->KOT_cache_graphic_with_data(m, m);
    }
    HK_ensure_edit_helpers();
    // The bounds are computed before the move so that the page notes the area the graphics now
    // cover. After the move the new area is displayed, and together the two repaint both the place
    // they left and the place they reached.
    content_index->HK_recompute_all_bounds();
    selection_list->HK_recompute_bounds();
    HK_page_set_pending_display_rect(page, selection_list->get_HK_union_indicator_rect());
    const KOT_Point p = map_point(record->location, true);
    if (message_selector && message_selector->get_KOT_dismiss_kind() != 0)
      message_selector->KOT_show_move_readout_graphic(record, m);
    if (p.x == drag_last.x && p.y == drag_last.y) return did_move;
    // The distance is measured from the start of the drag and applied to the rectangles saved
    // then, not to the current ones, so small errors do not add up. With a start at x 10 and a
    // left edge at 100, pointer positions 14 and 17 give 104 and 107.
    const double dx = p.x - drag_start.x, dy = p.y - drag_start.y;
    ZQ_Ref<KOF_Widestring> history_name;
    bool moved_any = false;
    for (uint32_t i = 0; i < count; ++i) {
      KOT_Graphic_Master *g = selection_list->HK_graphic_at_index(i);
      if (!g || !g->edit_part || g->edit_part->get_KOT_is_locked() || !g->source_part) continue;
      // History is written on the first drag that really moves something. history_name is then set
      // for this one event, which both resets the snapshot a single time and makes the graphics
      // that follow record their step under the same name.
      if (!did_move && !history_name) {
        last_state->HK_reset_snapshot();
        history_name.reset((new KOF_Widestring)->KOF_init_from_utf8("Move"));
      }
      // The step is recorded before the new frame is set, so it holds the old position. Graphics
      // that recorded one are registered in last_state, and the layer's own step after the loop
      // covers them together.
      if (history_name && g->edit_part->HK_record_history_type(history_name.get(), HK_HISTORY_SOURCE_PART))
        last_state->HK_register_graphic(g);
      KOT_Rectangle r = move_rectangles[i];
      r.minimum.x += dx, r.maximum.x += dx, r.minimum.y += dy, r.maximum.y += dy;
      g->source_part->HK_set_frame(r);
      if (g->draw_part) g->draw_part->HK_pull_source_data();
      moved_any = true;
    }
    if (history_name) {
      ZQ_Ref<KOF_Widestring> step((new KOF_Widestring)->KOF_init_from_utf8("Selection Move"));
      HK_record_history_type(step.get(), HK_LAYER_HISTORY_ELEMENT);
    }
    if (moved_any) {
      content_index->HK_recompute_all_bounds();
      selection_list->HK_recompute_bounds();
      if (auto *display = dynamic_cast<HK_Page_Display_Interface *>(page))
        display->HK_display_rect(selection_list->get_HK_union_indicator_rect());
      else if (page)
        page->KOT_count_display_request();
    }
    // On the first real movement a selection of several loses its active graphic and the inspector
    // is switched to the layer. Later movements just update the controls already shown.
    if (!did_move) {
      if (active_graphic && count > 1) forget_active_graphic();
      show_layer_in_inspector(m);
      did_move = 1;
    } else {
      update_inspector_controls();
    }
    drag_last = p;
    return did_move;
  }
  if (record->type == KOT_EVENT_LEFT_MOUSE_UP) {
    // The graphics are told to end the change even when nothing moved, but then with 0, so they
    // can tell a click from a move.
    for (uint32_t i = 0; i < count; ++i)
      if (KOT_Graphic_Master *g = selection_list->HK_graphic_at_index(i); g && g->edit_part)
        g->edit_part->HK_end_change(did_move);
    if (page) page->KOT_apply_page_cache_mode();
    if (message_selector && message_selector->get_KOT_dismiss_kind() != 0) {
      get_HK_message_text_buffer()->set_KOF_length(0);
      message_selector->KOT_show_pointer_readout_graphic(nullptr, nullptr);
    }
    move_rectangles.clear();
    if (did_move) {
      if (KOT_Controls_Holder *document = edit_document()) document->KOTN_mark_changed();
    }
    return did_move;
  }
  return did_move;
}

// ---- Archive ----

KOF_String_List *HK_Layer_Edit::get_KOF_key_table() { return layer_edit_keys(); }

// Writes the label and the content index after the base's values. The key for the old label is not
// written, just read, so a label saved again goes under the current key.
void HK_Layer_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Edit::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
  if (label_text) coder->KOF_encode_object_for_key(label_text, layer_edit_key(k_layer_edit_label));
  if (content_index) coder->KOF_encode_object_for_key(content_index, layer_edit_key(k_layer_edit_content_index));
}

void HK_Layer_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Edit::KOF_decode_values_from_coder(coder);
  // The base may have read another drag type, so the rule that a layer is not dragged by the layer
  // around it is set again here.
  drag_type = 0;
  coder->KOF_prepare_nested_coder_for(this);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  uint32_t status = 0;
  // The older key is read first and copied into the existing label. The current key is read after
  // it with that label passed in, so where an archive holds both, the current one is read last.
  ZQ_Ref<ZQ_Root> old(c->KOT_decode_object_of_class_for_key_status(nullptr, KOF_Widestring::KOF_class_record(),
                                                                    layer_edit_key(k_layer_edit_label_old), &status));
  if (auto *old_label = dynamic_cast<KOF_Widestring *>(old.get()); old_label && label_text) {
    label_text->set_KOF_length(0);
    label_text->KOF_widestring_append_array(old_label);
  }
  ZQ_Root *label = c->KOT_decode_object_of_class_for_key_status(label_text, KOF_Widestring::KOF_class_record(),
                                                                layer_edit_key(k_layer_edit_label), &status);
  // A missing label becomes an empty string, so label_text is not null in the code below.
  label_text = label ? static_cast<KOF_Widestring *>(label) : (new KOF_Widestring)->KOF_init();
  KOT_Graphic_Master *m = hk_master();
  // A layer with an owner took these values over at init. One without an owner depends on whoever
  // set the coder's context; a single answer out of the three is enough to accept it, and the
  // others then become null. If none answers, the values stay as they are and a line goes to the
  // console.
  if (m && !m->owner_graphic) {
    ZQ_Root *attachment = c->get_KOT_context();
    ZQ_Root *scale = nullptr, *graph = nullptr, *magnifier = nullptr;
    const bool has_scale = KOT_send_for(attachment, "get_HK_unit_scale", '@', &scale);
    const bool has_graph = KOT_send_for(attachment, "get_HK_enclosing_graph", '@', &graph);
    const bool has_magnifier = KOT_send_for(attachment, "get_HK_graph_magnifier", '@', &magnifier);
    if (has_scale || has_graph || has_magnifier) {
      unit_scale = dynamic_cast<HK_Position_Readout *>(scale);
      enclosing_graph = HK_graphic_master_of(graph);
      graph_magnifier = magnifier;
    } else {
      const std::string label_utf8 = label_text->KOF_utf8_value();
      KOF_console_printf("Attachment references was not set for the layer edit called:%s. That will cause trouble.\n",
                         label_utf8.c_str());
    }
  }
  // May be null when the archive has no index; HK_ensure_edit_helpers then makes one later. An
  // index that was read is tied to this layer's master, because it was decoded apart from it.
  ZQ_Root *index = c->KOT_decode_object_of_class_for_key_status(
      content_index, HK_Layer_Content_Index::KOF_class_record(), layer_edit_key(k_layer_edit_content_index), &status);
  content_index = static_cast<HK_Layer_Content_Index *>(index);
  if (content_index) content_index->HK_rebind_to_graphic(m);
}

// Mode 1 builds the key table ahead of its first use; other modes do nothing.
extern "C" void HK_layer_edit_class_setup(int32_t mode) {
  if (mode == 1) layer_edit_keys();
}

ZQ_DEFINE_CLASS(HK_Layer_Edit, HK_Graphic_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Image_File_Request, ZQ_Root, {}, {})

// ---- An image waiting for its file ----

HK_Image_File_Request *HK_Image_File_Request::HK_init_with_layer(HK_Layer_Edit *owner) {
  // The layer is retained because the answer may come long after the gesture has ended, and the
  // image has to have a layer to go into.
  KOF_init();
  if (owner) owner->KOF_retain();
  layer = owner;
  return this;
}

HK_Image_File_Request::~HK_Image_File_Request() {
  ZQ_RELEASE(image);
  ZQ_RELEASE(layer);
}

// Returns the reason for refusing the bytes, or an empty string when they can be used. The cheap
// tests come first: the length, then the size given in the header, and the picture itself is built
// last.
std::string HK_image_file_refusal(const KOF_Bytes *bytes, uint32_t limit) {
  if (!bytes || bytes->length == 0) return "The chosen file is empty, so no image was placed.";
  // A limit of 0 means no limit. The limit itself is still allowed: with 1000, a file of 1000
  // bytes passes and one of 1001 is refused.
  if (limit && bytes->length > limit)
    return "The chosen file is larger than " + std::to_string(limit) + " bytes, so no image was placed.";
  // The file's own header says what it is and how large its picture is,
  // before anything of it is decoded.
  const int32_t claimed = KOT_image_type_for_bytes(const_cast<KOF_Bytes *>(bytes));
  // JPEG here is just the other value of the pair; for bytes that are neither PNG nor JPEG the
  // condition below is false and the header is not read with it.
  const ZQP_Image_Format format = claimed == KOT_IMAGE_TYPE_PNG ? ZQP_IMAGE_PNG : ZQP_IMAGE_JPEG;
  uint32_t width = 0, height = 0;
  const bool sized = (claimed == KOT_IMAGE_TYPE_PNG || claimed == KOT_IMAGE_TYPE_JPEG) &&
                     ZQP_image_read_size(bytes->elements, bytes->length, format, &width, &height);
  const uint64_t budget = KOI_picture_pixel_budget();
  // The product is formed in 64 bits because it can exceed 32: 70000 x 70000 is 4,900,000,000,
  // which would wrap to 605,032,704 and could slip under the budget. Without a readable size, as
  // with SVG, this test does not apply.
  if (sized && uint64_t(width) * height > budget)
    return "The chosen picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the " + std::to_string(budget) + " pixels a picture may have, so no image was placed.";
  ZQ_Ref<KOF_Bytes> copy((new KOF_Bytes)->KOF_bytes_init_with_elements_count(bytes->elements, bytes->length));
  ZQ_Ref<KOI_Image> picture((new KOI_Image)->KOI_init_with_bytes_type(copy.get(), 0));
  const int32_t type = picture.get() ? picture->get_KOI_data_type() : 0;
  // An image that ends up with none of the three types is refused. If its header gave a size, it
  // is called damaged; otherwise the file is described as not being an image of a supported kind.
  if (type != KOT_IMAGE_TYPE_PNG && type != KOT_IMAGE_TYPE_JPEG && type != KOT_IMAGE_TYPE_SVG)
    return sized ? std::string("The chosen ") + (claimed == KOT_IMAGE_TYPE_PNG ? "PNG" : "JPEG") +
                       " image is damaged and cannot be read, so no image was placed."
                 : "The chosen file is not a PNG, JPEG or SVG image, so no image was placed.";
  return std::string();
}

void HK_Image_File_Request::KOT_perform_import_action() {
  // Makes a second answer after a successful placement harmless. A refusal leaves placed false and
  // the image still held, so the same request can be tried again with another file.
  if (placed || !layer || !image) return;
  KOF_String *text = nullptr;
  KOT_send_for(facility, "get_KOT_import_text", '@', &text);
  uint32_t limit = 0;
  KOT_send_for(facility, "get_KOT_import_byte_limit", 'I', &limit);
  // The bytes are copied out of the facility's text, using its length and not a terminator, as
  // image data may contain zero bytes. No text gives null, which the refusal check reports as an
  // empty file.
  ZQ_Ref<KOF_Bytes> bytes(text && text->length ? (new KOF_Bytes)->KOF_bytes_init_with_elements_count(
                                                     reinterpret_cast<const uint8_t *>(text->characters), text->length)
                                               : nullptr);
  const std::string refusal = HK_image_file_refusal(bytes.get(), limit);
  if (!refusal.empty()) {
    KOF_console_printf("%s\n", refusal.c_str());
    // A session that shows messages in its page tells it there, else the
    // page's caution alert does.
    const ZQ_Selector tell = ZQ_SEL("KOT_tell_page_message:");
    if (facility && facility->KOF_responds_to_selector(tell)) {
      ZQ_Ref<KOF_String> text(KOF_new_string(refusal));
      KOF_String *argument = text.get();
      void *args[] = {&argument};
      facility->KOF_perform_selector_with_arguments(tell, "v@", args, nullptr);
    } else {
      layer->present_caution(nullptr, "Image Not Placed", refusal.c_str());
    }
    return;
  }
  auto *source = dynamic_cast<HK_Image_Source *>(image->source_part);
  auto *draw = dynamic_cast<HK_Image_Draw *>(image->draw_part);
  if (!source || !draw) return;
  KOT_Document_Link *link = source->get_HK_image_link();
  // An image without a link gets an empty one, which is then read back from the source so that the
  // code goes on with the link the source really has.
  if (!link) {
    source->set_HK_image_link((new KOT_Document_Link)->KOT_init_with_owner_document(nullptr, nullptr));
    link = source->get_HK_image_link();
  }
  link->set_KOTN_link_data(bytes.get());
  ZQ_Ref<KOF_String> name(KOF_new_string("content"));
  link->set_KOTN_internal_link_target(name.get());
  link->set_KOTN_link_kind(KOT_LINK_UNSET);  // embedded: the bytes travel with the book
  // If the draw part cannot load the picture from the link, the method stops before placed is set,
  // and the request still owns the image.
  if (!draw->HK_reload_image_from_link()) return;
  draw->HK_pull_source_data();
  placed = true;
  // The request's reference is handed on: the field is cleared first, so the destructor does not
  // release an image that now belongs to the layer.
  KOT_Graphic_Master *taken = image;
  image = nullptr;
  layer->HK_place_waiting_image(taken);
}

// Made on the first call and shared by all layer edits afterwards. The run mode is read at that
// moment, so a later change of mode does not alter the descriptor.
HK_Kind_Descriptor *HK_Layer_Edit::HK_kind_descriptor() {
  static std::once_flag once;
  static HK_Kind_Descriptor *descriptor = nullptr;
  std::call_once(once, [] { descriptor = HK_describe_kind("HK_Layer_Edit", 1, uint32_t(KOT_run_mode())); });
  return descriptor;
}
