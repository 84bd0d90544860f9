/*
 * Keeps a layer's master graphic list in step with the lists held by its source, draw, script,
 * container and edit parts. The layer must be set first, because the methods work on the part
 * pointers cached at that moment. Registering and unregistering edit the lists directly, while
 * grouping and ungrouping rewrite the master array, have the layer rebuild its part lists and then
 * recompute the bounds. References to the graphics go with the master list; the part lists are
 * derived from it. A separate walk flattens nested plain layers into an array of leaves.
 */
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <unordered_set>
#include <utility>
#include <vector>

namespace {

uint32_t simple_index_container_kind(KOT_Graphic_Master *g) {
  auto *m = dynamic_cast<HK_Graphic_Master *>(g);
  // A null graphic, or one that is not an HK_Graphic_Master, counts as plain, so callers need no
  // check of their own before asking for the kind.
  return m ? m->get_HK_container_kind() : HK_CONTAINER_PLAIN;
}

bool simple_index_is_group_kind(uint32_t kind) {
  // The range is inclusive at both ends, so table groups are dissolved by ungrouping just as
  // ordinary groups are.
  return kind == HK_CONTAINER_GROUP || (kind >= HK_CONTAINER_TABLE_GROUP && kind <= 203);
}

bool simple_index_selected(KOT_Graphic_Master *g) { return g && g->edit_part && g->edit_part->get_KOT_is_selected(); }

bool simple_index_draws(KOT_Graphic_Master *g) { return g && g->draw_part && g->draw_part->get_KOT_does_draw(); }

}  // namespace

HK_Simple_Content_Index *HK_Simple_Content_Index::KOF_init() {
  if (!ZQ_Root::KOF_init()) return nullptr;
  graphic = nullptr;
  source_part = nullptr;
  draw_part = nullptr;
  script_part = nullptr;
  container_part = nullptr;
  edit_part = nullptr;
  return this;
}

HK_Simple_Content_Index *HK_Simple_Content_Index::init_HK_with_graphic(KOT_Graphic_Master *layer) {
  if (!KOF_init()) return nullptr;
  set_HK_indexed_graphic(layer);
  return this;
}

void HK_Simple_Content_Index::set_HK_indexed_graphic(KOT_Graphic_Master *layer) {
  // The five part pointers are replaced together with the layer, and a null layer clears them all.
  // They are not fetched again later, so a layer that gets a new part has to be set here once
  // more.
  graphic = layer;
  source_part = layer ? layer->get_KOT_source_part() : nullptr;
  draw_part = layer ? layer->get_HK_draw_part() : nullptr;
  script_part = layer ? layer->get_KOT_script_part() : nullptr;
  container_part = layer ? layer->get_KOT_container_part() : nullptr;
  edit_part = layer ? layer->get_KOT_edit_part() : nullptr;
}

HK_Graphic_List *HK_Simple_Content_Index::master_list() const { return HK_graphic_list_of(graphic); }

void HK_Simple_Content_Index::HK_adopt_owner_coordinate_mapping() {
  KOT_Graphic_Master *owner = graphic ? graphic->get_KOT_owner_graphic() : nullptr;
  auto *owner_draw = dynamic_cast<HK_Graphic_Draw *>(owner ? owner->get_HK_draw_part() : nullptr);
  // Without an owner, or with an owner draw part of another class, the mapping is null and is
  // still handed on below, in place of whatever the layer had before.
  HK_Coordinate_Mapping *mapping = owner_draw ? owner_draw->get_HK_coordinate_mapping() : nullptr;
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->set_HK_coordinate_mapping(mapping);
  if (auto *layer_draw = dynamic_cast<HK_Layer_Draw_Interface *>(draw_part)) layer_draw->HK_add_subcoordinate(mapping);
  // The owner's edit part is a layer's or a graph's: both answer their
  // unit scale and magnifier by name.
  ZQ_Root *owner_edit = owner ? owner->get_KOT_edit_part() : nullptr;
  // Only the scale and magnifier depend on the owner's edit part. When it is missing, the mapping
  // has already been passed on and the layer's edit part is left alone.
  if (!owner_edit) return;
  // Both start as null, so a send that writes no answer leads to null being passed to the layer's
  // edit part and not to an uninitialized pointer.
  ZQ_Root *scale_object = nullptr, *magnifier = nullptr;
  KOT_send_for(owner_edit, "get_HK_unit_scale", '@', &scale_object);
  KOT_send_for(owner_edit, "get_HK_graph_magnifier", '@', &magnifier);
  auto *scale = dynamic_cast<HK_Position_Readout *>(scale_object);
  if (scale) scale->set_HK_readout_mapping(mapping);
  if (auto *edit = dynamic_cast<HK_Layer_Edit_Interface *>(edit_part)) {
    edit->set_HK_unit_scale(scale);
    edit->set_HK_graph_magnifier(magnifier);
  }
}

KOT_Graphic_Master *HK_Simple_Content_Index::get_HK_innermost_active_graphic() {
  KOT_Graphic_Master *current = graphic;
  // A cycle of active sub-layers ends the walk where it closes.
  std::unordered_set<KOT_Graphic_Master *> seen;
  // The insert fails when a layer comes up a second time. With A leading to B, B to C and C back
  // to B, the walk ends and returns B.
  while (current && seen.insert(current).second) {
    auto *edit = dynamic_cast<HK_Layer_Edit_Interface *>(current->get_KOT_edit_part());
    KOT_Graphic_Master *next = edit ? edit->get_HK_active_sublayer() : nullptr;
    if (!next || next == current) break;
    current = next;
  }
  return current;
}

void HK_Simple_Content_Index::HK_rebuild_part_lists() {
  // Bounds are not brought up to date by this call, so a caller that changed the master list
  // follows it with HK_recompute_all_bounds. A graphic that is not an HK_Layer is left as it is.
  if (auto *layer = dynamic_cast<HK_Layer *>(graphic)) layer->HK_rebuild_part_lists_recompute(0);
}

void HK_Simple_Content_Index::HK_recompute_all_bounds() {
  for (ZQ_Root *part : {static_cast<ZQ_Root *>(source_part), static_cast<ZQ_Root *>(container_part),
                        static_cast<ZQ_Root *>(draw_part), static_cast<ZQ_Root *>(script_part),
                        static_cast<ZQ_Root *>(edit_part)})
    if (HK_Graphic_List *list = HK_graphic_list_of(part)) list->HK_recompute_bounds();
  HK_recompute_master_bounds();
}

void HK_Simple_Content_Index::HK_recompute_master_bounds() {
  if (HK_Graphic_List *list = master_list()) list->HK_recompute_bounds();
}

void HK_Simple_Content_Index::HK_register_graphic(KOT_Graphic_Master *g) {
  HK_Graphic_List *master = master_list();
  if (!g || !master) return;
  master->HK_add_graphic(g);
  // An inactive graphic is kept in the master list but enters no part list.
  if (!g->get_KOT_is_active()) return;
  auto put = [g](ZQ_Root *layer_part, KOT_Edit_Object *child_part) {
    HK_Graphic_List *list = HK_graphic_list_of(layer_part);
    if (!list) return;
    // The count is read before the graphic is added, so it is the index of the slot about to be
    // filled: with three graphics in the list, the child part is given 3. Swapping this with the
    // add would store an index one too high.
    if (child_part) child_part->set_KOT_list_index(list->get_HK_graphic_count());
    list->HK_add_graphic(g);
  };
  put(source_part, g->source_part);
  if (simple_index_draws(g)) put(draw_part, g->draw_part);
  if (g->script_part && g->script_part->get_KOT_is_animating()) put(script_part, g->script_part);
  put(container_part, g->container_part);
  // The edit part's list holds the selection, so a graphic that is selected but not inspectable
  // stays out of it.
  if (edit_part && g->edit_part && g->edit_part->get_KOT_is_inspectable() && g->edit_part->get_KOT_is_selected())
    put(edit_part, g->edit_part);
}

void HK_Simple_Content_Index::HK_unregister_graphic(KOT_Graphic_Master *g) {
  if (!g) return;
  for (ZQ_Root *part : {static_cast<ZQ_Root *>(container_part), static_cast<ZQ_Root *>(source_part),
                        static_cast<ZQ_Root *>(draw_part), static_cast<ZQ_Root *>(script_part)})
    if (HK_Graphic_List *list = HK_graphic_list_of(part)) list->HK_remove_graphic(g);
  if (edit_part)
    if (HK_Graphic_List *list = HK_graphic_list_of(edit_part)) list->HK_remove_graphic(g);
  HK_Graphic_List *master = master_list();
  // The release comes last, after the graphic has left the part lists, since it may drop the final
  // reference. It depends on the master list having held the graphic, so unregistering the same
  // graphic twice does not release it twice.
  if (master && master->HK_remove_graphic(g)) g->KOF_release();
}

void HK_Simple_Content_Index::HK_transfer_graphics_to(KOF_Object_Array *graphics) {
  HK_Graphic_List *master = master_list();
  if (!master) return;
  const uint32_t n = master->get_HK_graphic_count();
  for (uint32_t i = 0; graphics && i < n; ++i) KOF_object_array_append(graphics, master->get_HK_graphic_array()->elements[i]);
  // The graphics are removed here without the releasing call that HK_empty_part_lists uses on the
  // master list, because they live on in the receiving array. They have to be copied out before
  // this point.
  master->HK_remove_all_graphics();
  for (ZQ_Root *part : {static_cast<ZQ_Root *>(container_part), static_cast<ZQ_Root *>(source_part),
                        static_cast<ZQ_Root *>(draw_part), static_cast<ZQ_Root *>(script_part),
                        static_cast<ZQ_Root *>(edit_part)})
    if (HK_Graphic_List *list = HK_graphic_list_of(part)) list->HK_remove_all_graphics();
}

void HK_Simple_Content_Index::HK_empty_part_lists() {
  for (ZQ_Root *part : {static_cast<ZQ_Root *>(container_part), static_cast<ZQ_Root *>(source_part),
                        static_cast<ZQ_Root *>(draw_part), static_cast<ZQ_Root *>(script_part),
                        static_cast<ZQ_Root *>(edit_part)})
    if (HK_Graphic_List *list = HK_graphic_list_of(part)) list->HK_remove_all_graphics();
  // The part lists are emptied before the master list releases its graphics, so none of them still
  // refers to a graphic that may be gone.
  if (HK_Graphic_List *master = master_list()) master->HK_release_all_graphics();
}

void HK_Simple_Content_Index::HK_group_selection_into_container(KOF_Object_Array *children, KOT_Graphic_Master *group) {
  HK_Graphic_List *master = master_list();
  if (!master) return;
  KOF_Object_Array *m = master->get_HK_graphic_array();
  const uint32_t n = m->length;
  // The graphics taken out, in their order: the children receive exactly
  // what leaves the layer, so nothing is lost whatever the selection list
  // holds.
  std::vector<KOT_Graphic_Master *> taken;
  bool placed = false;
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = HK_graphic_master_of(m->elements[i]);
    // A graphic that is selected but not drawn stays in the layer and keeps its selection.
    if (!simple_index_draws(g) || !simple_index_selected(g)) continue;
    g->edit_part->set_KOT_is_selected(0);
    g->edit_part->set_KOT_is_being_edited(0);
    taken.push_back(g);
    // The first graphic taken gives its slot to the group and later ones leave a null. With B and
    // D selected, A B C D becomes A, group, C, null, and the array is closed up only after the
    // loop so that the indices hold meanwhile.
    m->elements[i] = placed ? nullptr : group;
    placed = true;
  }
  // With nothing taken, the group has not been put into the master list and no list or bound has
  // changed.
  if (taken.empty()) return;
  m->KOF_object_array_remove_occurrences_of(nullptr);
  for (KOT_Graphic_Master *g : taken) {
    g->set_KOT_owning_graph(group);
    if (children) KOF_object_array_append(children, g);
  }
  HK_rebuild_part_lists();
  HK_recompute_all_bounds();
}

void HK_Simple_Content_Index::HK_ungroup_selection_children(uint32_t group_count, uint32_t child_count) {
  HK_Graphic_List *master = master_list();
  if (!master) return;
  KOF_Object_Array *m = master->get_HK_graphic_array();
  const uint32_t n = m->length;
  // The counts size the list; they must be those of the selected groups.
  uint32_t groups = 0, kids = 0;
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = HK_graphic_master_of(m->elements[i]);
    if (!g || !simple_index_is_group_kind(simple_index_container_kind(g)) || !simple_index_selected(g)) continue;
    ++groups;
    HK_Graphic_List *list = HK_graphic_list_of(g->get_KOT_source_part());
    kids += list ? list->get_HK_graphic_count() : 0;
  }
  // This test runs before the array is resized or a graphic is touched, which is what lets a
  // refusal leave the layer as it was.
  if (groups != group_count || kids != child_count) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_ungroup_selection:children:"), this,
                            "The counts do not match the selected groups; nothing was ungrouped.");
    return;
  }
  if (groups == 0) return;
  m->KOF_increase_length_by(kids - groups);
  int64_t w = static_cast<int64_t>(m->length) - 1;
  bool vertex_index = false;
  // Filling from the back lets the array expand in place. For A, G holding x and y, B, the length
  // grows from 3 to 4; B goes to slot 3, y to 2, x to 1 and A to 0. The counters are signed so
  // that the loop can end below zero.
  for (int64_t i = static_cast<int64_t>(n) - 1; i >= 0; --i) {
    KOT_Graphic_Master *g = HK_graphic_master_of(m->elements[i]);
    if (!g || !simple_index_is_group_kind(simple_index_container_kind(g)) || !simple_index_selected(g)) {
      m->elements[w--] = g;
      continue;
    }
    uint8_t flag = 0;
    // The flag is remembered across the groups because their draw parts may be gone by the time
    // the layer's own draw part is told.
    if (KOT_send_for(g->get_HK_draw_part(), "get_HK_vertex_index_enabled", 'C', &flag) && flag) vertex_index = true;
    HK_Graphic_List *list = HK_graphic_list_of(g->get_KOT_source_part());
    const uint32_t c = list ? list->get_HK_graphic_count() : 0;
    for (int64_t k = static_cast<int64_t>(c) - 1; k >= 0; --k) {
      KOT_Graphic_Master *child = list->HK_graphic_at_index(static_cast<uint32_t>(k));
      if (child) {
        child->set_KOT_owning_graph(nullptr);
        // The group goes away: the layer becomes the child's owner.
        child->KOT_move_to_owner_graphic(graphic);
        if (child->edit_part) child->edit_part->set_KOT_is_selected(1);
      }
      m->elements[w--] = child;
    }
    // The children now belong to the master list, so they leave the group's list before the
    // group's reference is dropped.
    if (list) list->HK_remove_all_graphics();
    g->KOF_release();
  }
  HK_rebuild_part_lists();
  HK_recompute_all_bounds();
  if (vertex_index)
    if (auto *layer_draw = dynamic_cast<HK_Layer_Draw_Interface *>(draw_part)) {
      layer_draw->set_HK_has_vertex_index_passes(1);
      layer_draw->set_HK_vertex_index_passes_stale(1);
    }
}

extern "C" void HK_collect_leaf_graphics(KOF_Object_Array *array, KOT_Graphic_Master *layer) {
  if (!array || !layer) return;
  HK_Graphic_List *top = HK_graphic_list_of(layer->get_HK_draw_part());
  if (!top) return;
  // An explicit stack of (list, next index): nesting depth costs heap, not
  // the call stack. A layer already being walked is not entered again.
  std::vector<std::pair<HK_Graphic_List *, uint32_t>> stack;
  std::unordered_set<const KOT_Graphic_Master *> open;
  stack.emplace_back(top, 0);
  open.insert(layer);
  std::vector<const KOT_Graphic_Master *> owners{layer};
  while (!stack.empty()) {
    // These are references into the top stack entry, so advancing next is remembered for when the
    // walk returns to this list. Neither may be used after emplace_back, which can move the
    // entries.
    auto &[list, next] = stack.back();
    if (next >= list->get_HK_graphic_count()) {
      // Closing a layer when its list is finished bars it only from appearing inside itself; it
      // can still be walked again at another place in the tree. The owners vector runs parallel to
      // the stack to tell which layer to close.
      open.erase(owners.back());
      owners.pop_back();
      stack.pop_back();
      continue;
    }
    KOT_Graphic_Master *child = list->HK_graphic_at_index(next++);
    if (!child) continue;
    if (HK_is_plain_layer(child)) {
      HK_Graphic_List *inner = HK_graphic_list_of(child->get_HK_draw_part());
      if (inner && open.insert(child).second) {
        owners.push_back(child);
        stack.emplace_back(inner, 0);
      }
      // A plain layer is replaced by its contents and is not appended itself: a, L holding b and
      // c, d gives a, b, c, d. One without a drawn list, or one already open, adds nothing.
      continue;
    }
    KOF_object_array_append(array, child);
  }
}

ZQ_DEFINE_CLASS(HK_Simple_Content_Index, ZQ_Root, {}, {})
