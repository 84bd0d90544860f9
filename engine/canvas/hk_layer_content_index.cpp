/*
 * Keeps the book on a layer's graphics: the master list holds them, active or not, and the layer's
 * parts hold lists derived from it. state_flags is a snapshot of state bits parallel to the master
 * list, and pending_order names master indices in a new sequence; either may be empty, meaning no
 * snapshot or an unchanged order. Ordering calls change pending_order alone, and
 * HK_rebuild_part_lists or HK_commit_pending_order carries it into the lists. Grouping and
 * ungrouping leave the replaced graphics in the master list, inactive, until a purge marks them
 * transient and the next rebuild drops them.
 */
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_draw_interface.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// The values index the names in content_index_keys, so both must keep the same order.
enum { k_content_states, k_content_order, k_content_history_position };

// Built under call_once, so concurrent first callers share one table. The length given to
// make_key_table has to follow the number of names.
KOF_String_List *content_index_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"content_index_states", "content_index_order",
                                        "content_index_history_position"};
    table = hk_parts::make_key_table(names, 3);
  });
  return table;
}

KOF_String *content_index_key(int i) { return content_index_keys()->elements[i]; }

KOF_Unsigned_Array *content_index_new_array() { return (new KOF_Unsigned_Array)->KOF_init_with_capacity(0); }

// Reads the live flags of the graphic, not the snapshot. A graphic without an edit part can only
// contribute the active bit.
uint32_t content_index_state_of(KOT_Graphic_Master *g) {
  uint32_t state = g->get_KOT_is_active() ? uint32_t(HK_CONTENT_STATE_ACTIVE) : 0u;
  if (KOT_Graphic_Edit *edit = g->get_KOT_edit_part()) {
    if (edit->get_KOT_is_selected()) state |= HK_CONTENT_STATE_SELECTED;
    if (edit->get_KOT_is_being_edited()) state |= HK_CONTENT_STATE_BEING_EDITED;
  }
  return state;
}

bool content_index_draws(KOT_Graphic_Master *g) { return g->get_HK_draw_part() && g->get_HK_draw_part()->get_KOT_does_draw(); }

// Asks for more than the name says: the graphic must be selected now as well as inspectable. This
// is the test for a place in the edit part's list.
bool content_index_selectable(KOT_Graphic_Master *g) {
  KOT_Graphic_Edit *edit = g->get_KOT_edit_part();
  return edit && edit->get_KOT_is_inspectable() && edit->get_KOT_is_selected();
}

// A master that is not an HK_Graphic_Master counts as plain. The range from the table group kind
// up to 203 includes both ends.
bool content_index_is_group(KOT_Graphic_Master *g) {
  auto *m = dynamic_cast<HK_Graphic_Master *>(g);
  const uint32_t kind = m ? m->get_HK_container_kind() : HK_CONTAINER_PLAIN;
  return kind == HK_CONTAINER_GROUP || (kind >= HK_CONTAINER_TABLE_GROUP && kind <= 203);
}

// Graphics may lack a part, so nil is accepted here and the callers need not test for it.
void content_index_set_index(KOT_Edit_Object *part, uint32_t index) {
  if (part) part->set_KOT_list_index(index);
}

// Each copy resolves its references among the new children, then hears
// that its data was refreshed.
void content_index_settle_copies(KOF_Object_Array *copies) {
  // Both steps run copy by copy, so an early copy hears of its refresh before later ones have
  // resolved their references. The array must already hold every copy, because a reference may
  // point at a sibling further on.
  for (uint32_t i = 0; copies && i < copies->length; ++i) {
    KOT_Graphic_Master *copy = HK_graphic_master_of(copies->elements[i]);
    if (!copy) continue;
    if (copy->KOF_responds_to_selector(ZQ_SEL("HK_resolve_references_in:")))
      copy->KOF_perform_selector_with_object(ZQ_SEL("HK_resolve_references_in:"), copies);
    copy->HK_did_update_data(3);
  }
}

// The fixed format keeps a percent sign in the text from being read as a conversion.
void content_index_print(const char *text) { KOF_console_printf("%s", text); }

}  // namespace

// ---- Creation and binding ----

HK_Layer_Content_Index *HK_Layer_Content_Index::KOF_init() {
  content_index_keys();
  if (!ZQ_Root::KOF_init()) return nullptr;
  snapshot_history_position = 0xFFFFFFFFu;
  active_count = 0;
  graphic = nullptr;
  source_part = nullptr;
  draw_part = nullptr;
  script_part = nullptr;
  container_part = nullptr;
  edit_part = nullptr;
  // Arrays already held are kept, so a repeated call does not replace them. The other methods read
  // both arrays without a nil test and rely on them being here.
  if (!state_flags) state_flags = content_index_new_array();
  if (!pending_order) pending_order = content_index_new_array();
  return this;
}

HK_Layer_Content_Index *HK_Layer_Content_Index::init_HK_with_graphic(KOT_Graphic_Master *layer) {
  if (!KOF_init()) return nullptr;
  HK_rebind_to_graphic(layer);
  return this;
}

// Only the two arrays are released; the layer and its parts are borrowed pointers.
HK_Layer_Content_Index::~HK_Layer_Content_Index() {
  ZQ_RELEASE(state_flags);
  ZQ_RELEASE(pending_order);
}

// Caches the layer's parts, so it has to run again whenever the layer gets different ones. Nil
// clears the pointers; the snapshot and the pending order are left alone.
void HK_Layer_Content_Index::HK_rebind_to_graphic(KOT_Graphic_Master *layer) {
  graphic = layer;
  source_part = layer ? layer->get_KOT_source_part() : nullptr;
  draw_part = layer ? layer->get_HK_draw_part() : nullptr;
  script_part = layer ? layer->get_KOT_script_part() : nullptr;
  container_part = layer ? layer->get_KOT_container_part() : nullptr;
  edit_part = layer ? layer->get_KOT_edit_part() : nullptr;
}

// May answer nil, for instance while no layer is bound, so callers test the list before using it.
HK_Graphic_List *HK_Layer_Content_Index::master_list() const { return HK_graphic_list_of(graphic); }
HK_Graphic_List *HK_Layer_Content_Index::list_of_part(ZQ_Root *part) const { return HK_graphic_list_of(part); }

// ---- Adding and removing ----

void HK_Layer_Content_Index::HK_register_graphic(KOT_Graphic_Master *g) {
  HK_Graphic_List *master = master_list();
  if (!g || !master) return;
  // Read before the graphic is added, so the count is the index it will get: in a list of 5 it
  // becomes index 5.
  const uint32_t index = master->get_HK_graphic_count();
  // A filled array must grow with the master list to stay parallel to it. An empty one stays
  // empty, since a single entry would turn "no order pending" or "no snapshot" into a wrong one.
  if (pending_order->length) KOF_unsigned_array_append(pending_order, index);
  if (state_flags->length) KOF_unsigned_array_append(state_flags, content_index_state_of(g));
  master->HK_add_graphic(g);
  g->set_KOT_list_index(index);
  // An inactive graphic is held by the master list alone and takes no place in the part lists or
  // the active count.
  if (!g->get_KOT_is_active()) return;
  ++active_count;
  // The part's index is set from the count before the add, which makes it the graphic's position
  // in that particular list; the same graphic can have different indices in its source and draw
  // parts.
  auto put = [g](HK_Graphic_List *list, KOT_Edit_Object *part) {
    if (!list) return;
    content_index_set_index(part, list->get_HK_graphic_count());
    list->HK_add_graphic(g);
  };
  put(list_of_part(source_part), g->get_KOT_source_part());
  put(list_of_part(container_part), g->get_KOT_container_part());
  if (content_index_draws(g)) put(list_of_part(draw_part), g->get_HK_draw_part());
  if (g->get_KOT_script_part() && g->get_KOT_script_part()->get_KOT_is_animating())
    put(list_of_part(script_part), g->get_KOT_script_part());
  if (edit_part && content_index_selectable(g)) put(list_of_part(edit_part), g->get_KOT_edit_part());
}

void HK_Layer_Content_Index::HK_unregister_graphic(KOT_Graphic_Master *g) {
  if (!g) return;
  for (ZQ_Root *part : {static_cast<ZQ_Root *>(container_part), static_cast<ZQ_Root *>(source_part),
                        static_cast<ZQ_Root *>(draw_part), static_cast<ZQ_Root *>(script_part)})
    if (HK_Graphic_List *list = list_of_part(part)) list->HK_remove_graphic(g);
  if (edit_part)
    if (HK_Graphic_List *list = list_of_part(edit_part)) list->HK_remove_graphic(g);
  HK_Graphic_List *master = master_list();
  // Removing and releasing are separate steps: the master's reference is given up here, and only
  // when the removal succeeded, so a graphic the layer does not hold is not released.
  if (master && master->HK_remove_graphic(g)) g->KOF_release();
}

// Takes the graphic out of the part lists, then either drops it for good or keeps it in the master
// list as inactive, depending on whether a snapshot exists.
void HK_Layer_Content_Index::HK_retire_graphic(KOT_Graphic_Master *g) {
  if (!g) return;
  for (ZQ_Root *part : {static_cast<ZQ_Root *>(container_part), static_cast<ZQ_Root *>(source_part),
                        static_cast<ZQ_Root *>(draw_part), static_cast<ZQ_Root *>(script_part),
                        static_cast<ZQ_Root *>(edit_part)})
    if (HK_Graphic_List *list = list_of_part(part)) list->HK_remove_graphic(g);
  HK_Graphic_List *master = master_list();
  const uint32_t index = master ? master->HK_index_of_graphic(g) : KOF_NOT_FOUND;
  // The part lists have already let go of the graphic by now; a graphic unknown to the master list
  // is reported and not released.
  if (index == KOF_NOT_FOUND) {
    content_index_print("Active graphic index is invalid.\n");
    return;
  }
  // Without a snapshot there is no recorded state to bring the graphic back, so it leaves the
  // master list. With one it must keep its slot, or the later indices in state_flags and
  // pending_order would point at the wrong graphics.
  if (state_flags->length == 0) {
    master->HK_remove_graphic_at_index(index);
    g->KOF_release();
    return;
  }
  const uint32_t count = master->get_HK_graphic_count();
  // Entries past the end of the master list belong to no graphic: 7 states for 5 graphics are cut
  // to 5.
  if (state_flags->length > count) {
    KOF_console_printf("Trimming state array length from %d to %d.\n", static_cast<int>(state_flags->length),
                 static_cast<int>(count));
    state_flags->KOF_truncate_to_length(count);
  }
  // Raised to 1 so that the decrement below ends at 0; the unsigned count would otherwise wrap to
  // 4294967295.
  if (active_count == 0) {
    content_index_print("No active graphics.\n");
    active_count = 1;
  }
  --active_count;
  // The snapshot may be shorter than the master list, hence the range test. Only the active bit is
  // cleared, so the selected and being-edited bits stay as recorded.
  if (index < state_flags->length) state_flags->elements[index] &= ~static_cast<uint32_t>(HK_CONTENT_STATE_ACTIVE);
  g->set_KOT_is_active(0);
}

void HK_Layer_Content_Index::HK_discard_last_graphic() {
  HK_Graphic_List *master = master_list();
  KOT_Graphic_Master *last = master ? master->get_HK_last_graphic() : nullptr;
  if (!master || master->get_HK_graphic_count() == 0) return;
  // Takes back a registration just made. It relies on the graphic still being the newest entry, so
  // it has to come before any reordering.
  master->HK_remove_last_graphic();
  if (last && last->get_KOT_is_active() && active_count) --active_count;
  // Registration appends, so a part list that took the graphic ends with it. A list ending in
  // another graphic did not take it and is left as it is.
  for (ZQ_Root *part : {static_cast<ZQ_Root *>(container_part), static_cast<ZQ_Root *>(source_part),
                        static_cast<ZQ_Root *>(draw_part), static_cast<ZQ_Root *>(script_part),
                        static_cast<ZQ_Root *>(edit_part)})
    if (HK_Graphic_List *list = list_of_part(part))
      if (last && list->get_HK_last_graphic() == last) list->HK_remove_last_graphic();
  // Released only now, because the active flag and the comparisons above still needed the graphic.
  if (last) last->KOF_release();
  // Registration added one entry to each filled array, and that entry is taken off again; an empty
  // array had none added.
  if (state_flags->length) state_flags->KOF_remove_last_element();
  if (pending_order->length) pending_order->KOF_remove_last_element();
}

void HK_Layer_Content_Index::HK_transfer_graphics_to(KOF_Object_Array *graphics) {
  HK_Graphic_List *master = master_list();
  if (master && graphics) {
    KOF_Object_Array *m = master->get_HK_graphic_array();
    for (uint32_t i = 0; i < m->length; ++i) KOF_object_array_append(graphics, m->elements[i]);
  }
  // Unlike HK_empty_part_lists, which empties the master list by releasing its graphics, this only
  // removes them: they live on in the caller's array.
  if (master) master->HK_remove_all_graphics();
  for (ZQ_Root *part : {static_cast<ZQ_Root *>(container_part), static_cast<ZQ_Root *>(source_part),
                        static_cast<ZQ_Root *>(draw_part), static_cast<ZQ_Root *>(script_part),
                        static_cast<ZQ_Root *>(edit_part)})
    if (HK_Graphic_List *list = list_of_part(part)) list->HK_remove_all_graphics();
  state_flags->KOF_remove_all_elements();
  pending_order->KOF_remove_all_elements();
}

void HK_Layer_Content_Index::HK_empty_part_lists() {
  for (ZQ_Root *part : {static_cast<ZQ_Root *>(container_part), static_cast<ZQ_Root *>(source_part),
                        static_cast<ZQ_Root *>(draw_part), static_cast<ZQ_Root *>(script_part),
                        static_cast<ZQ_Root *>(edit_part)})
    if (HK_Graphic_List *list = list_of_part(part)) list->HK_remove_all_graphics();
  // The part lists are emptied before this release, so none of them is left pointing at a graphic
  // that may be gone.
  if (HK_Graphic_List *master = master_list()) master->HK_release_all_graphics();
  state_flags->KOF_remove_all_elements();
  pending_order->KOF_remove_all_elements();
  // Back to the value KOF_init sets and the encoder takes as its default.
  snapshot_history_position = 0xFFFFFFFFu;
  active_count = 0;
}

// ---- State ----

void HK_Layer_Content_Index::HK_rebuild_part_lists() {
  HK_Graphic_List *source = list_of_part(source_part);
  HK_Graphic_List *container = list_of_part(container_part);
  HK_Graphic_List *draw = list_of_part(draw_part);
  HK_Graphic_List *script = list_of_part(script_part);
  HK_Graphic_List *selection = edit_part ? list_of_part(edit_part) : nullptr;
  // The derived lists are emptied before anything else, even when there is no master list to
  // refill them from. Everything below builds them again from the live flags and the pending
  // order.
  for (HK_Graphic_List *list : {source, draw, script, container, selection})
    if (list) list->HK_remove_all_graphics();
  HK_Graphic_List *master = master_list();
  if (!master) return;
  KOF_Object_Array *m = master->get_HK_graphic_array();
  // Transient masters (made by programs) leave for good; the pending order
  // loses their entries and the others are renumbered to the new indices.
  std::vector<uint32_t> dropped;
  for (uint32_t i = 0; i < m->length; ++i) {
    KOT_Graphic_Master *g = HK_graphic_master_of(m->elements[i]);
    if (!g || !g->get_KOT_is_transient()) continue;
    dropped.push_back(i);
    // Slots are only blanked in this pass and closed up together afterwards, so the indices
    // gathered in dropped all refer to the list as it was, which the renumbering below depends on.
    m->elements[i] = nullptr;
    g->KOF_release();
  }
  if (!dropped.empty()) {
    m->KOF_object_array_remove_occurrences_of(nullptr);
    uint32_t kept = 0;
    // Each surviving entry falls by the number of dropped indices below it. With index 1 dropped,
    // the order 3, 0, 2, 1 becomes 2, 0, 1. Writing in place works because kept never runs ahead
    // of k.
    for (uint32_t k = 0; k < pending_order->length; ++k) {
      const uint32_t entry = pending_order->elements[k];
      uint32_t below = 0;
      bool gone = false;
      for (uint32_t d : dropped) {
        if (d == entry) gone = true;
        if (d < entry) ++below;
      }
      if (!gone) pending_order->elements[kept++] = entry - below;
    }
    pending_order->KOF_truncate_to_length(kept);
  }
  // The snapshot is recorded afresh from the live flags, so whatever it held before is lost.
  // States that are to be restored must be put onto the graphics before a rebuild.
  state_flags->KOF_remove_all_elements();
  active_count = 0;
  const uint32_t count = m->length;
  if (count == 0) return;
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *g = HK_graphic_master_of(m->elements[i]);
    if (!g) {
      // An empty slot still gets an entry, or the states after it would shift to the wrong
      // graphics.
      KOF_unsigned_array_append(state_flags, 0);
      continue;
    }
    g->set_KOT_list_index(i);
    const uint32_t state = content_index_state_of(g);
    KOF_unsigned_array_append(state_flags, state);
    if (state & HK_CONTENT_STATE_ACTIVE) ++active_count;
  }
  const bool ordered = pending_order->length != 0;
  uint32_t j = 0;
  uint32_t first_renumbered = KOF_NOT_FOUND;
  for (uint32_t k = 0; k < count; ++k) {
    // Where the pending order is shorter than the list, the index becomes KOF_NOT_FOUND, and the
    // range test below reports and skips that position.
    const uint32_t index = ordered ? (k < pending_order->length ? pending_order->elements[k] : KOF_NOT_FOUND) : k;
    if (index >= count) {
      KOF_console_printf("index %d/%d reordered to %d out of bounds.\n", static_cast<int>(k),
                   static_cast<int>(count), static_cast<int>(index));
      continue;
    }
    KOT_Graphic_Master *g = HK_graphic_master_of(m->elements[index]);
    // Inactive graphics are passed over without advancing j, so the part lists have no gaps: with
    // masters 0, 2 and 4 active out of five, they get positions 0, 1 and 2.
    if (!g || !g->get_KOT_is_active()) continue;
    if (KOT_Graphic_Source *s = g->get_KOT_source_part()) {
      if (s->get_KOT_list_index() != j) {
        // The source part is asked while it still has its old index. Only the first position whose
        // part answers yes is remembered, as the notice at the end covers everything from there
        // on.
        const uint8_t asks = s->KOT_will_change_list_index();
        s->set_KOT_list_index(j);
        if (asks && first_renumbered == KOF_NOT_FOUND) first_renumbered = j;
      }
    }
    if (source) source->HK_add_graphic(g);
    // The source and container lists gain one entry per active graphic, so j serves as the index
    // in both. The script, draw and selection lists are shorter and use their own counts.
    content_index_set_index(g->get_KOT_container_part(), j);
    if (container) container->HK_add_graphic(g);
    KOT_Graphic_Script *sp = g->get_KOT_script_part();
    if (sp && sp->get_KOT_is_animating()) {
      content_index_set_index(sp, script ? script->get_HK_graphic_count() : 0);
      if (script) script->HK_add_graphic(g);
    } else {
      // KOF_NOT_FOUND marks a part that has no place in its list, so an index from an earlier
      // rebuild cannot linger.
      content_index_set_index(sp, KOF_NOT_FOUND);
    }
    if (content_index_draws(g)) {
      content_index_set_index(g->get_HK_draw_part(), draw ? draw->get_HK_graphic_count() : 0);
      if (draw) draw->HK_add_graphic(g);
      // The selection list is filled from graphics that draw: a selected graphic that is hidden
      // gets KOF_NOT_FOUND for its draw and edit parts and drops out of the list, though its
      // selected flag stays set.
      if (edit_part) {
        if (content_index_selectable(g) && selection) {
          content_index_set_index(g->get_KOT_edit_part(), selection->get_HK_graphic_count());
          selection->HK_add_graphic(g);
        } else {
          content_index_set_index(g->get_KOT_edit_part(), KOF_NOT_FOUND);
        }
      }
    } else {
      content_index_set_index(g->get_HK_draw_part(), KOF_NOT_FOUND);
      content_index_set_index(g->get_KOT_edit_part(), KOF_NOT_FOUND);
    }
    ++j;
  }
  // Told only after every list and index is final, so a source part can look up its neighbours.
  // The notice goes to each graphic from the first renumbered position to the end: with 7 entries
  // and position 4 remembered, 4, 5 and 6 hear it.
  if (source && first_renumbered != KOF_NOT_FOUND) {
    const uint32_t n = source->get_HK_graphic_count();
    for (uint32_t p = first_renumbered; p < n; ++p)
      if (KOT_Graphic_Master *g = source->HK_graphic_at_index(p))
        if (g->get_KOT_source_part()) g->get_KOT_source_part()->KOT_did_change_list_indices();
  }
}

void HK_Layer_Content_Index::HK_capture_states() {
  // The recording half of the pair with HK_trim_state_array: live flags go into the snapshot here
  // and are put back onto the graphics there. An empty slot is recorded as 0 to keep the indices
  // aligned.
  active_count = 0;
  state_flags->KOF_remove_all_elements();
  HK_Graphic_List *master = master_list();
  const uint32_t n = master ? master->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = master->HK_graphic_at_index(i);
    const uint32_t state = g ? content_index_state_of(g) : 0;
    KOF_unsigned_array_append(state_flags, state);
    if (state & HK_CONTENT_STATE_ACTIVE) ++active_count;
  }
}

void HK_Layer_Content_Index::HK_trim_state_array() {
  // Does more than trim: it puts the recorded states back onto the graphics. The part lists are
  // not touched, so HK_rebuild_part_lists has to follow before they show the restored state.
  HK_Graphic_List *master = master_list();
  const uint32_t count = master ? master->get_HK_graphic_count() : 0;
  // Graphics the order does not reach yet are added at its end: the order 1, 0 with four graphics
  // becomes 1, 0, 2, 3, and an empty order becomes the identity.
  for (uint32_t i = pending_order->length; i < count; ++i) KOF_unsigned_array_append(pending_order, i);
  if (state_flags->length > count) {
    KOF_console_printf("Trimming state array length from %d to %d.\n", static_cast<int>(state_flags->length),
                 static_cast<int>(count));
    state_flags->KOF_truncate_to_length(count);
  }
  active_count = 0;
  // Fixed before the loop, because the loop appends to state_flags and the growing length would
  // make new entries look like recorded ones. With 3 states and 5 graphics, 0 to 2 are restored
  // while 3 and 4 are added as inactive.
  const uint32_t known = state_flags->length;
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *g = master->HK_graphic_at_index(i);
    if (!g) {
      if (i >= known) KOF_unsigned_array_append(state_flags, 0);
      continue;
    }
    KOT_Graphic_Edit *edit = g->get_KOT_edit_part();
    if (i < known) {
      const uint32_t state = state_flags->elements[i];
      g->set_KOT_is_active(state & HK_CONTENT_STATE_ACTIVE ? 1 : 0);
      if (edit) {
        edit->set_KOT_is_selected(state & HK_CONTENT_STATE_SELECTED ? 1 : 0);
        edit->set_KOT_is_being_edited(state & HK_CONTENT_STATE_BEING_EDITED ? 1 : 0);
      }
      if (state & HK_CONTENT_STATE_ACTIVE) ++active_count;
      continue;
    }
    // Added after the snapshot: kept, but not active in the older state.
    uint32_t state = 0;
    if (edit && edit->get_KOT_is_selected()) state |= HK_CONTENT_STATE_SELECTED;
    if (edit && edit->get_KOT_is_being_edited()) state |= HK_CONTENT_STATE_BEING_EDITED;
    KOF_unsigned_array_append(state_flags, state);
    g->set_KOT_is_active(0);
  }
}

void HK_Layer_Content_Index::HK_activate_all() {
  HK_Graphic_List *master = master_list();
  const uint32_t count = master ? master->get_HK_graphic_count() : 0;
  // A mismatch is only reported; the rebuild below records one state per graphic again.
  if (count != state_flags->length)
    KOF_console_printf("master and state array length out of synch (%d vs %d).\n", static_cast<int>(count),
                 static_cast<int>(state_flags->length));
  for (uint32_t i = 0; i < count; ++i)
    if (KOT_Graphic_Master *g = master->HK_graphic_at_index(i)) g->set_KOT_is_active(1);
  for (uint32_t i = 0; i < state_flags->length; ++i) state_flags->elements[i] |= HK_CONTENT_STATE_ACTIVE;
  // The rebuild must come before the bounds, which are computed over the lists it fills.
  HK_rebuild_part_lists();
  HK_recompute_all_bounds();
}

void HK_Layer_Content_Index::HK_recompute_all_bounds() {
  for (ZQ_Root *part : {static_cast<ZQ_Root *>(source_part), static_cast<ZQ_Root *>(container_part),
                        static_cast<ZQ_Root *>(draw_part), static_cast<ZQ_Root *>(script_part)})
    if (HK_Graphic_List *list = list_of_part(part)) list->HK_recompute_bounds();
  if (edit_part)
    if (HK_Graphic_List *list = list_of_part(edit_part)) list->HK_recompute_bounds();
  HK_recompute_master_bounds();
}

void HK_Layer_Content_Index::HK_recompute_master_bounds() {
  if (HK_Graphic_List *master = master_list()) master->HK_recompute_bounds();
}

// ---- Order ----

uint32_t HK_Layer_Content_Index::order_position_of(uint32_t master_index) const {
  // An empty order means the identity, so the index is its own position. An index missing from a
  // filled order gets the same answer, which is why callers test the result against the order's
  // length.
  for (uint32_t k = 0; k < pending_order->length; ++k)
    if (pending_order->elements[k] == master_index) return k;
  return master_index;
}

// A move needs a complete order to work on, so an empty one becomes 0, 1, 2 and so on. An order
// already pending is kept, which lets several moves add up.
void HK_Layer_Content_Index::fill_identity_order() {
  if (pending_order->length) return;
  HK_Graphic_List *master = master_list();
  const uint32_t count = master ? master->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < count; ++i) KOF_unsigned_array_append(pending_order, i);
}

// The front is the last position. With the order 0, 1, 2, 3, bringing graphic 1 to the front gives
// 0, 2, 3, 1. The master and part lists keep their old order until a commit or rebuild.
void HK_Layer_Content_Index::HK_order_graphic_front(KOT_Graphic_Master *g) {
  HK_Graphic_List *master = master_list();
  const uint32_t index = master ? master->HK_index_of_graphic(g) : KOF_NOT_FOUND;
  if (index == KOF_NOT_FOUND) return;
  const uint32_t last = master->get_HK_graphic_count() - 1;
  const uint32_t position = order_position_of(index);
  // Leaving before the fill keeps an empty order empty when nothing would move.
  if (position == last) return;
  fill_identity_order();
  if (position < pending_order->length && last < pending_order->length)
    pending_order->KOF_move_element_from_to(position, last);
}

// The counterpart of HK_order_graphic_front: the back is position 0, and a graphic already there
// leaves the pending order as it was.
void HK_Layer_Content_Index::HK_order_graphic_back(KOT_Graphic_Master *g) {
  HK_Graphic_List *master = master_list();
  const uint32_t index = master ? master->HK_index_of_graphic(g) : KOF_NOT_FOUND;
  if (index == KOF_NOT_FOUND) return;
  const uint32_t position = order_position_of(index);
  if (position == 0) return;
  fill_identity_order();
  if (position < pending_order->length) pending_order->KOF_move_element_from_to(position, 0);
}

// Steps past the next drawn graphic, not the next master, so hidden or inactive masters between
// them are passed in one go. With A, hidden B and C at 0, 1 and 2, moving A forward gives 1, 2, 0.
// The draw list shows the last rebuild, so a further step needs a rebuild first.
void HK_Layer_Content_Index::HK_order_graphic_forward(KOT_Graphic_Master *g) {
  HK_Graphic_List *draw = list_of_part(draw_part);
  HK_Graphic_List *master = master_list();
  const uint32_t d = draw ? draw->HK_index_of_graphic(g) : KOF_NOT_FOUND;
  if (!master || d == KOF_NOT_FOUND || d + 1 >= draw->get_HK_graphic_count()) return;
  KOT_Graphic_Master *neighbour = draw->HK_graphic_at_index(d + 1);
  const uint32_t own = master->HK_index_of_graphic(g), other = master->HK_index_of_graphic(neighbour);
  if (own == KOF_NOT_FOUND || other == KOF_NOT_FOUND) return;
  fill_identity_order();
  const uint32_t from = order_position_of(own), to = order_position_of(other);
  if (from < pending_order->length && to < pending_order->length) pending_order->KOF_move_element_from_to(from, to);
}

void HK_Layer_Content_Index::HK_order_graphic_backward(KOT_Graphic_Master *g) {
  HK_Graphic_List *draw = list_of_part(draw_part);
  HK_Graphic_List *master = master_list();
  const uint32_t d = draw ? draw->HK_index_of_graphic(g) : KOF_NOT_FOUND;
  if (!master || d == KOF_NOT_FOUND || d == 0) return;
  KOT_Graphic_Master *neighbour = draw->HK_graphic_at_index(d - 1);
  const uint32_t own = master->HK_index_of_graphic(g), other = master->HK_index_of_graphic(neighbour);
  if (own == KOF_NOT_FOUND || other == KOF_NOT_FOUND) return;
  fill_identity_order();
  // The drawn neighbour is moved up past the graphic instead of the graphic being moved down. With
  // A, hidden B and C at 0, 1 and 2, sending C backward moves A from 0 to 2 and gives 1, 2, 0, the
  // same order as moving A forward.
  const uint32_t from = order_position_of(other), to = order_position_of(own);
  if (from < pending_order->length && to < pending_order->length) pending_order->KOF_move_element_from_to(from, to);
}

void HK_Layer_Content_Index::HK_commit_pending_order(uint32_t flag) {
  // A flag other than 1 drops the pending order; the master list stays as it is.
  if (flag != 1) {
    pending_order->KOF_remove_all_elements();
    return;
  }
  HK_Graphic_List *master = master_list();
  const uint32_t count = master ? master->get_HK_graphic_count() : 0;
  if (count == 0 || pending_order->length == 0) return;
  if (count != pending_order->length)
    KOF_console_printf("master and order array length out of synch (%d vs %d).\n", static_cast<int>(count),
                 static_cast<int>(pending_order->length));
  // The order is applied as a permutation: entries out of range or seen
  // before are skipped and masters it leaves out follow in their order, so
  // no master is lost or held twice.
  KOF_Object_Array *m = master->get_HK_graphic_array();
  // The pointers are rearranged from a copy without retaining or releasing, which balances because
  // each master is written back exactly once. With 4 masters, the order 2, 0, 2, 9 gives 2, 0, 1,
  // 3.
  std::vector<ZQ_Root *> old(m->elements, m->elements + count);
  std::vector<bool> placed(count, false);
  uint32_t k = 0;
  for (uint32_t p = 0; p < pending_order->length; ++p) {
    const uint32_t i = pending_order->elements[p];
    if (i >= count || placed[i]) continue;
    placed[i] = true;
    m->elements[k++] = old[i];
  }
  for (uint32_t i = 0; i < count; ++i)
    if (!placed[i]) m->elements[k++] = old[i];
  // Emptied before the rebuild, because its entries name the old indices; left in place, they
  // would make the rebuild apply the same order a second time.
  pending_order->KOF_remove_all_elements();
  HK_rebuild_part_lists();
}

// ---- Grouping ----

void HK_Layer_Content_Index::HK_copy_selection_into_group(KOF_Object_Array *children, KOT_Graphic_Master *group) {
  HK_Graphic_List *selection = edit_part ? list_of_part(edit_part) : nullptr;
  HK_Graphic_List *master = master_list();
  if (!selection || !master) return;
  const uint32_t n = selection->get_HK_graphic_count();
  // The selection is copied out first, so the work below does not depend on the list while flags
  // are being changed.
  std::vector<KOT_Graphic_Master *> originals;
  for (uint32_t i = 0; i < n; ++i) originals.push_back(selection->HK_graphic_at_index(i));
  uint32_t first_index = KOF_NOT_FOUND;
  KOF_Object_Array *copies = (new KOF_Object_Array)->KOF_init_with_capacity(n);
  copies->set_KOF_ownership_mode(0);
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = originals[i];
    if (!g) continue;
    // Remembers where the first selected graphic found in the master list stands, so that the
    // group can take its place in the order.
    if (first_index == KOF_NOT_FOUND) first_index = master->HK_index_of_graphic(g);
    // The flags are cleared before copying, so the copy is made from an unselected original.
    if (KOT_Graphic_Edit *edit = g->get_KOT_edit_part()) {
      edit->set_KOT_is_selected(0);
      edit->set_KOT_is_being_edited(0);
    }
    KOT_Graphic_Master *copy = HK_copy_graphic_for_owner(g, graphic);
    if (copy) {
      copy->set_KOT_owning_graph(group);
      // The copy's parts get its place in the selection as their list index, so the children keep
      // the order of the selection list.
      for (KOT_Edit_Object *part :
           {static_cast<KOT_Edit_Object *>(copy->get_KOT_source_part()),
            static_cast<KOT_Edit_Object *>(copy->get_KOT_script_part()),
            static_cast<KOT_Edit_Object *>(copy->get_KOT_container_part()),
            static_cast<KOT_Edit_Object *>(copy->get_HK_draw_part()),
            static_cast<KOT_Edit_Object *>(copy->get_KOT_edit_part())})
        content_index_set_index(part, i);
      KOF_object_array_append(copies, copy);
      if (children) KOF_object_array_append(children, copy);
      else copy->KOF_release();
    }
    // The original stays, hidden and inactive, for undo.
    g->set_KOT_is_active(0);
    if (g->get_HK_draw_part()) g->get_HK_draw_part()->set_KOT_does_draw(0);
  }
  // Without a children array the copies were released in the loop, so their pointers must not be
  // used here. Settling waits until all copies exist, since they may refer to one another.
  if (children) content_index_settle_copies(copies);
  copies->KOF_release();
  if (group) {
    const uint32_t group_index = master->get_HK_graphic_count();
    master->HK_add_graphic(group);
    // With an order pending, the group moves to the place of the first selected graphic: in the
    // order 2, 0, 1, with graphic 0 selected first and the group at index 3, the result is 2, 3,
    // 0, 1. With no order pending it stays last.
    if (pending_order->length) {
      KOF_unsigned_array_append(pending_order, group_index);
      const uint32_t target = first_index == KOF_NOT_FOUND ? group_index : order_position_of(first_index);
      if (target < pending_order->length) pending_order->KOF_move_element_from_to(pending_order->length - 1, target);
    }
  }
  HK_rebuild_part_lists();
  HK_recompute_all_bounds();
}

// Replaces a group by active, selected copies of its children at the group's place. The caller
// must have filled the pending order, because an index is appended for every copy, and must
// rebuild the part lists afterwards.
void HK_Layer_Content_Index::ungroup_one(KOT_Graphic_Master *group, bool *vertex_passes) {
  HK_Graphic_List *master = master_list();
  HK_Graphic_List *children = HK_graphic_list_of(group->get_KOT_source_part());
  const uint32_t group_index = master ? master->HK_index_of_graphic(group) : KOF_NOT_FOUND;
  if (!children || group_index == KOF_NOT_FOUND) return;
  uint8_t flag = 0;
  // The second name is sent only when the first send fails; a first answer of 0 stands. The result
  // is added to vertex_passes and never clears it, so one call can serve several groups.
  if ((KOT_send_for(group->get_HK_draw_part(), "get_HK_has_vertex_index_passes", 'C', &flag) ||
       KOT_send_for(group->get_HK_draw_part(), "get_HK_vertex_index_enabled", 'C', &flag)) &&
      flag)
    *vertex_passes = true;
  KOT_Graphic_Bounds_Part *bounds = group->get_KOT_bounds_part();
  uint32_t cache_state = bounds ? bounds->get_KOT_image_cache_state() : 0;
  // The copies inherit the group's cache state, but a valid one is lowered to stale so that no
  // copy starts out claiming a valid image.
  if (cache_state == KOT_IMAGE_CACHE_VALID) cache_state = KOT_IMAGE_CACHE_STALE;
  const uint32_t position = order_position_of(group_index);
  const uint32_t c = children->get_HK_graphic_count();
  KOF_Object_Array *copies = (new KOF_Object_Array)->KOF_init_with_capacity(c);
  copies->set_KOF_ownership_mode(0);
  // Children go in from last to first, each at the same position, so each pushes the earlier ones
  // up and their order survives. With the order 0, 1, 2, group 1 and children a, b: b gets index
  // 3, giving 0, 3, 1, 2, then a gets 4, giving 0, 4, 3, 1, 2.
  for (uint32_t k = c; k > 0; --k) {
    KOT_Graphic_Master *child = children->HK_graphic_at_index(k - 1);
    KOT_Graphic_Master *copy = HK_copy_graphic_for_owner(child, graphic);
    if (!copy) continue;
    // The count is read before the copy is added below, so it is the index the copy will have.
    KOF_unsigned_array_append(pending_order, master->get_HK_graphic_count());
    if (position < pending_order->length) pending_order->KOF_move_element_from_to(pending_order->length - 1, position);
    copy->set_KOT_owning_graph(nullptr);
    copy->set_KOT_is_active(1);
    if (KOT_Graphic_Bounds_Part *b = copy->get_KOT_bounds_part()) b->set_KOT_image_cache_state(cache_state);
    if (KOT_Graphic_Draw *draw = copy->get_HK_draw_part()) draw->set_KOT_does_draw(1);
    if (KOT_Graphic_Edit *edit = copy->get_KOT_edit_part()) {
      edit->set_KOT_is_selected(1);
      edit->set_KOT_is_being_edited(0);
    }
    if (KOT_Graphic_Draw *draw = copy->get_HK_draw_part()) draw->HK_pull_source_data();
    master->HK_add_graphic(copy);
    // Taken after the flags above are set, so the snapshot shows the copy as active and selected.
    if (state_flags->length) KOF_unsigned_array_append(state_flags, content_index_state_of(copy));
    KOF_object_array_append(copies, copy);
  }
  content_index_settle_copies(copies);
  copies->KOF_release();
  // The group keeps its slot in the master list, inactive and hidden, as grouped originals do; its
  // own children are untouched because the layer received copies.
  group->set_KOT_is_active(0);
  if (KOT_Graphic_Draw *draw = group->get_HK_draw_part()) draw->set_KOT_does_draw(0);
  if (KOT_Graphic_Edit *edit = group->get_KOT_edit_part()) {
    edit->set_KOT_is_selected(0);
    edit->set_KOT_is_being_edited(0);
  }
}

void HK_Layer_Content_Index::mark_vertex_passes() {
  // A nil draw part, or one without this interface, is left alone: the cast then gives nil.
  if (auto *layer_draw = dynamic_cast<HK_Layer_Draw_Interface *>(draw_part)) {
    layer_draw->set_HK_has_vertex_index_passes(1);
    layer_draw->set_HK_vertex_index_passes_stale(1);
  }
}

void HK_Layer_Content_Index::HK_ungroup_selected_groups_children(uint32_t, uint32_t child_count) {
  HK_Graphic_List *master = master_list();
  if (!master) return;
  fill_identity_order();
  // The child count only reserves room and does not limit how many children are added; the first
  // argument is ignored.
  master->get_HK_graphic_array()->KOF_ensure_capacity_for_more(child_count);
  pending_order->KOF_ensure_capacity_for_more(child_count);
  // The groups are gathered before any is taken apart, since ungroup_one appends to the master
  // list. A group nested in one of them comes out as a selected copy and stays whole.
  std::vector<KOT_Graphic_Master *> groups;
  const uint32_t n = master->get_HK_graphic_count();
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = master->HK_graphic_at_index(i);
    if (g && g->get_KOT_is_active() && content_index_selectable(g) && content_index_is_group(g) &&
        HK_graphic_list_of(g->get_KOT_source_part()))
      groups.push_back(g);
  }
  bool vertex_passes = false;
  for (KOT_Graphic_Master *g : groups) ungroup_one(g, &vertex_passes);
  // One rebuild serves all the groups. It follows the pending order without committing it, so the
  // copies already show at their groups' places while the order remains pending.
  HK_rebuild_part_lists();
  HK_recompute_all_bounds();
  if (vertex_passes) mark_vertex_passes();
}

void HK_Layer_Content_Index::HK_ungroup_group(KOT_Graphic_Master *group) {
  HK_Graphic_List *master = master_list();
  // Unlike the command on the selection, this does not ask whether the group is selected or
  // active; it must be a group held by this layer and have a list of children.
  if (!group || !master || !content_index_is_group(group) || !master->HK_contains_graphic(group) ||
      !HK_graphic_list_of(group->get_KOT_source_part()))
    return;
  fill_identity_order();
  bool vertex_passes = false;
  ungroup_one(group, &vertex_passes);
  HK_rebuild_part_lists();
  HK_recompute_all_bounds();
  if (vertex_passes) mark_vertex_passes();
}

// ---- History ----

uint32_t HK_Layer_Content_Index::HK_apply_history_command_count(uint32_t command, uint32_t) {
  HK_Graphic_List *master = master_list();
  const uint32_t c = master ? master->get_HK_graphic_count() : 0;
  // The number of inactive masters: 7 graphics with 5 active give 2. The comparison keeps the
  // unsigned difference from wrapping when the active count is larger.
  const uint32_t kept = c >= active_count ? c - active_count : 0;
  switch (command) {
    case HK_CONTENT_HISTORY_IGNORED:
    case HK_CONTENT_HISTORY_IGNORED_ALSO:
    case HK_CONTENT_HISTORY_IS_ACTIVE:
    case HK_CONTENT_HISTORY_IGNORED_LAST:
      return 0;
    case HK_CONTENT_HISTORY_COUNT_DELETED:
    case HK_CONTENT_HISTORY_COUNT_DELETED_ALSO:
      return kept;
    default:
      break;
  }
  // Commands not answered above commit the pending order first, purge or not. The number returned
  // was worked out before this, so after a purge it still tells how many were inactive.
  if (c && pending_order->length) HK_commit_pending_order(1);
  if (command == HK_CONTENT_HISTORY_PURGE || command == HK_CONTENT_HISTORY_PURGE_ALSO) {
    // Inactive masters are only marked here; the rebuild below removes and releases the transient
    // ones and renumbers those that remain.
    for (uint32_t i = 0; i < c; ++i)
      if (KOT_Graphic_Master *g = master->HK_graphic_at_index(i))
        if (!g->get_KOT_is_active()) g->set_KOT_is_transient(1);
    state_flags->KOF_remove_all_elements();
    HK_rebuild_part_lists();
    HK_recompute_all_bounds();
  }
  return kept;
}

// ---- Archive ----

KOF_String_List *HK_Layer_Content_Index::get_KOF_key_table() { return content_index_keys(); }

// The active count and the part pointers are not written: the count is worked out again from the
// graphics or their states, and the pointers come from HK_rebind_to_graphic.
void HK_Layer_Content_Index::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_object_for_key(state_flags, content_index_key(k_content_states));
  coder->KOF_encode_object_for_key(pending_order, content_index_key(k_content_order));
  coder->KOF_encode_unsigned_for_key_default(snapshot_history_position, content_index_key(k_content_history_position),
                                             0xFFFFFFFFu);
}

void HK_Layer_Content_Index::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // With a coder that is no dictionary coder the arrays stay as they are. Decoded contents are not
  // compared with the master list here; HK_trim_state_array cuts surplus states and
  // HK_commit_pending_order skips entries out of range.
  if (KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder)) {
    state_flags = static_cast<KOF_Unsigned_Array *>(c->KOT_decode_object_of_class_for_key_status(
        state_flags, KOF_Unsigned_Array::KOF_class_record(), content_index_key(k_content_states), &status));
    pending_order = static_cast<KOF_Unsigned_Array *>(c->KOT_decode_object_of_class_for_key_status(
        pending_order, KOF_Unsigned_Array::KOF_class_record(), content_index_key(k_content_order), &status));
  }
  // An array may be nil after decoding, and the other methods use both without testing.
  if (!state_flags) state_flags = content_index_new_array();
  if (!pending_order) pending_order = content_index_new_array();
  snapshot_history_position = coder->KOF_decode_unsigned_for_key_status(
      snapshot_history_position, content_index_key(k_content_history_position), &status);
}

// ---- Reading order ----

int32_t HK_compare_reading_order(KOT_Graphic_Master *const *first, KOT_Graphic_Master *const *second) {
  // Answers 0 when the two cannot be compared, 1 for a tie, 2 when the first reads before the
  // second and 3 when it reads after it.
  if (!first || !second || !*first || !*second) return 0;
  KOT_Graphic_Bounds_Part *a_bounds = (*first)->get_KOT_bounds_part();
  KOT_Graphic_Bounds_Part *b_bounds = (*second)->get_KOT_bounds_part();
  if (!a_bounds || !b_bounds) return 0;
  const KOT_Rectangle a = a_bounds->bounds.frame, b = b_bounds->bounds.frame;
  // The comparisons are strict, so rectangles that merely share an edge do not overlap: x from 0
  // to 10 and from 10 to 20 are apart.
  const bool overlap = std::max(a.minimum.x, b.minimum.x) < std::min(a.maximum.x, b.maximum.x) &&
                       std::max(a.minimum.y, b.minimum.y) < std::min(a.maximum.y, b.maximum.y);
  if (overlap) {
    const double area_a = (a.maximum.x - a.minimum.x) * (a.maximum.y - a.minimum.y);
    const double area_b = (b.maximum.x - b.minimum.x) * (b.maximum.y - b.minimum.y);
    // Of two overlapping graphics the larger reads first, wherever their corners lie.
    return area_a < area_b ? 3 : area_a > area_b ? 2 : 1;
  }
  // Centres within 2 units count as one row, where the left edge decides; otherwise the greater
  // centre y reads first. Centres at 100 and 101 with left edges at 20 and 50 give 2, while a
  // second centre at 110 gives 3 whatever the left edges are.
  const double dy = (b.minimum.y + b.maximum.y) * 0.5 - (a.minimum.y + a.maximum.y) * 0.5;
  if (dy > 2) return 3;
  if (b.minimum.x > a.minimum.x || dy < -2) return 2;
  if (b.minimum.x < a.minimum.x) return 3;
  return 1;
}

extern "C" void HK_layer_content_index_class_setup(int32_t mode) {
  // Mode 1 builds the key table ahead of first use; other modes do nothing.
  if (mode == 1) content_index_keys();
}

ZQ_DEFINE_CLASS(HK_Layer_Content_Index, ZQ_Root, {}, {})
