/*
 * Implements a graphic that stands for a list of child graphics and passes on to them what is
 * asked of it: layout, drawing, hit tests, highlight, caching and update notices. The source part
 * owns the child list and the cell grid; the draw and edit parts reach that list through the
 * master they share. Geometry runs upward: the children are laid out or scaled, their union
 * becomes the group's reference rectangle, and the draw part then derives the view boxes and
 * places the title label. An arranger on the source part, when there is one, takes the place of
 * the cell grid and of the direct walk for edits and update notices. A hit test leaves a child
 * index which, once saved, directs later font requests to that child.
 */
#include "engine/kinds/hk_group.h"

#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_page_image_cache_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_attachment.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_image_cache.h"

#include <cmath>

namespace {

// These values index the elements of the key tables built below, so each enum must keep the same
// order as its table: k_group_layout_cells is 1 because "group_layout_cells" is the second string.
enum Group_Source_Key { k_group_graphics, k_group_layout_cells };
enum Group_Draw_Key { k_group_title_label, k_group_uses_network_passes };

KOF_String_List *group_source_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"group_graphics", "group_layout_cells"}); });
}

KOF_String_List *group_draw_keys() {
  return hk_kinds::kept(
      [] { return hk_kinds::make_key_table({"group_title_label", "group_uses_network_passes"}); });
}

KOF_String_List *group_placeholder_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_placeholder_table(); });
}

HK_Kind_Descriptor *group_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Group_Edit", finish); });
}

// The place of an entry in the table decides which part it names, and an entry of nullptr and 0
// names no class. The number is the length of the name and must change with it: "HK_Group" has 8
// characters, "HK_Group_Source" 15.
HK_Class_Information *group_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Group", 8},          {"HK_Group_Source", 15},       {"HK_Group_Draw", 13},
      {nullptr, 0},             {nullptr, 0},                  {"HK_Group_Container", 18},
      {"HK_Group_Script", 15}, {"HK_Group_Edit", 13},     HK_UNDEFINED_CLASS(HK_Group_Control),
      {nullptr, 0},             {"ZQPUBLIC_Group", 14}};
  return HK_engine_class_information_for_run_mode(table);
}

KOT_Graphic_Master *group_master_of(ZQ_Root *master) { return dynamic_cast<KOT_Graphic_Master *>(master); }

// A graphic that is null or has no bounds part counts as an empty rectangle at the origin, so
// callers can do their arithmetic without a test of their own.
KOT_Rectangle reference_of(KOT_Graphic_Master *g) {
  return g && g->bounds_part ? g->bounds_part->bounds.reference : KOT_Rectangle{};
}

// Each child's engine edit part, in list order (children without one are
// skipped).
template <class Each>
void each_child_edit(HK_Graphic_List *list, Each each) {
  // The list is tested in the loop condition, so a null list visits nothing. The count is read
  // again on each turn, which keeps the index in range if a callback shortens the list.
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    if (auto *e = g ? dynamic_cast<HK_Graphic_Edit *>(g->edit_part) : nullptr) each(e);
  }
}

// Each child's engine draw part, in list order.
template <class Each>
void each_child_draw(HK_Graphic_List *list, Each each) {
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    if (auto *d = g ? dynamic_cast<HK_Graphic_Draw *>(g->draw_part) : nullptr) each(d);
  }
}

// Null when the master, its source part or the arranger is missing. Callers use the answer as a
// switch: with an arranger they hand the whole request to it, without one they walk the children.
KOT_Arranger *arranger_of(KOT_Graphic_Master *m) { return m && m->source_part ? m->source_part->arranger : nullptr; }

}  // namespace

// ---- Source ----

HK_Group_Source *HK_Group_Source::KOT_init_with_master(ZQ_Root *master_object) {
  // The list comes before the grid because the grid is built on it. A list or grid that is already
  // set is kept, and the list made here has no frame adapter.
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  if (!graphics) graphics = (new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(HK_GROUP_LIST_CAPACITY, 0);
  if (!layout_cells) layout_cells = (new HK_Cell_Grid)->HK_init_with_graphic_list(graphics);
  return this;
}

// Accepts any object and answers null for one that is not a group source, so callers need not
// check the kind first.
HK_Cell_Grid *HK_layout_cells_of(ZQ_Root *source) {
  auto *group = dynamic_cast<HK_Group_Source *>(source);
  return group ? group->get_HK_layout_cells() : nullptr;
}

// Sets up the grid for a two-column arrangement, with its own alignment code for column 0 and for
// column 1. It changes settings and does not itself call HK_layout_cells; HK_update_geometry does
// that. The spacing is column_spacing in x and 2 in y. A source without a grid is left as it is.
void HK_layout_legend_columns(ZQ_Root *source, double column_spacing) {
  HK_Cell_Grid *grid = HK_layout_cells_of(source);
  if (!grid) return;
  grid->HK_align_column_code(0, 6);
  grid->HK_align_column_code(1, 4);
  grid->set_HK_layout_mode(2);
  grid->set_HK_cell_margin(KOT_Point{0, 0});
  grid->set_HK_cell_spacing(KOT_Point{column_spacing, 2});
  grid->set_HK_creates_cells(0);
}

HK_Group_Source::~HK_Group_Source() {
  // The list's array does not retain its graphics, so releasing the list alone would leak the
  // children. They must go first, while the list still exists to name them.
  if (graphics) graphics->HK_release_all_graphics();
  ZQ_RELEASE(graphics);
  ZQ_RELEASE(layout_cells);
}

// Takes over the caller's reference: the new grid is stored without a retain, and the destructor
// releases it later. The early return matters because, with the same grid passed again, the
// release would drop the very object about to be stored.
void HK_Group_Source::set_HK_layout_cells(HK_Cell_Grid *grid) {
  if (grid == layout_cells) return;
  ZQ_RELEASE(layout_cells);
  layout_cells = grid;
}

// Copies just the reference rectangle of the children's union into the group's bounds. The frame,
// graphic, hit and indicator boxes are left to HK_Group_Draw::HK_update_view_frame, so that has to
// run after the reference geometry has settled.
void HK_Group_Source::take_union_reference() {
  if (!graphics) return;
  graphics->HK_recompute_reference_bounds();
  if (KOT_Graphic_Master *m = group_master_of(master); m && m->bounds_part)
    m->bounds_part->bounds.reference = graphics->get_HK_union_reference_rect();
}

// An arranger replaces the cell grid altogether: when one is set, the grid is not laid out, even
// if the arranger is skipped.
void HK_Group_Source::HK_update_geometry() {
  if (!arranger) {
    if (layout_cells) layout_cells->HK_layout_cells();
  } else if (list_index != 0xFFFFFFFFu) {
    arranger->HK_update_listing();
  }
  // Has to follow the layout, since laying out can move the children whose union is read here.
  take_union_reference();
}

// Fits the group into a new frame. An arranger that understands the selector does the placing
// itself; otherwise each child's reference rectangle is scaled and shifted by the one mapping that
// carries the group's old reference rectangle onto the frame.
void HK_Group_Source::HK_set_frame(KOT_Rectangle frame) {
  KOT_Graphic_Master *m = group_master_of(master);
  if (!m || !graphics) return;
  // The arranger is asked through the selector because not every arranger need have this method.
  // One that lacks it falls through to the scaling below.
  if (arranger && arranger->KOF_responds_to_selector(ZQ_SEL("HK_set_frame:"))) {
    void *args[] = {&frame};
    arranger->KOF_perform_selector_with_arguments(ZQ_SEL("HK_set_frame:"), "vR", args, nullptr);
    // The arranger decides where the children go, so the result is read back from them and the
    // requested frame is not assumed.
    take_union_reference();
    return;
  }
  // A copy of the old rectangle, taken before any child moves, so that all children use the same
  // scale. In x, from 0..100 to 50..250, sx is 200 / 100 = 2 and tx is 50 - 0 * 2 = 50; a child at
  // 10..20 lands at 70..90.
  const KOT_Rectangle r = reference_of(m);
  const double rw = r.maximum.x - r.minimum.x, rh = r.maximum.y - r.minimum.y;
  // Each axis is handled by itself. Where the old extent is 0 the scale becomes 0 and the offset
  // the frame's minimum, which avoids a division by zero: the children then sit at that minimum
  // with no extent on that axis.
  const double fw = frame.maximum.x - frame.minimum.x, fh = frame.maximum.y - frame.minimum.y;
  // A NaN extent counts as not 0.
  const double sx = rw != 0 || std::isnan(rw) ? fw / rw : 0;
  const double tx = rw != 0 || std::isnan(rw) ? frame.minimum.x - r.minimum.x * sx : frame.minimum.x;
  const double sy = rh != 0 || std::isnan(rh) ? fh / rh : 0;
  const double ty = rh != 0 || std::isnan(rh) ? frame.minimum.y - r.minimum.y * sy : frame.minimum.y;
  for (uint32_t i = 0; i < graphics->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *child = graphics->HK_graphic_at_index(i);
    if (!child || !child->source_part) continue;
    const KOT_Rectangle c = reference_of(child);
    // The child's own source part applies the rectangle, so a nested group repeats the same
    // mapping for its children.
    child->source_part->HK_set_frame(KOT_Rectangle{{c.minimum.x * sx + tx, c.minimum.y * sy + ty},
                                                   {c.maximum.x * sx + tx, c.maximum.y * sy + ty}});
  }
  graphics->HK_recompute_reference_bounds();
  // The requested frame is stored as it is, not the recomputed union, so the next resize starts
  // from exactly this rectangle. The list's cached union was refreshed just before and may differ
  // from it.
  if (m->bounds_part) m->bounds_part->bounds.reference = frame;
}

// The map goes unchanged to each child that has a source part. The group has no path of its own to
// map, so its rectangle is simply read back from the children afterwards.
void HK_Group_Source::KOT_compute_linear_mapping(KOT_Transform map) {
  for (uint32_t i = 0; graphics && i < graphics->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *child = graphics->HK_graphic_at_index(i); child && child->source_part)
      child->source_part->KOT_compute_linear_mapping(map);
  take_union_reference();
}

void HK_Group_Source::KOT_reverse_path_direction() {
  if (graphics) graphics->HK_reverse_all_path_directions();
}

KOF_String_List *HK_Group_Source::get_KOF_key_table() { return group_source_keys(); }

// Writes the base values, then the child list, then the grid. The nested coder is prepared for the
// owner graphic before the list and for the list before the grid; KOF_decode_values_from_coder
// prepares it in the same order, so the two must change together.
void HK_Group_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String **k = group_source_keys()->elements;
  KOT_Graphic_Master *m = group_master_of(master);
  c->KOF_prepare_nested_coder_for(m ? m->owner_graphic : nullptr);
  if (graphics) c->KOF_encode_object_for_key(graphics, k[k_group_graphics]);
  c->KOF_prepare_nested_coder_for(graphics);
  // The bare interface has nothing to keep.
  if (layout_cells)
    c->KOF_encode_object_for_key(layout_cells, k[k_group_layout_cells]);
}

// Reads the children, takes ownership of a new list if the coder made one, ties each child to this
// group and then reads the grid against the final list. A coder that is not a dictionary coder
// gets no further than the base values.
void HK_Group_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String **k = group_source_keys()->elements;
  KOT_Graphic_Master *m = group_master_of(master);
  // The children are decoded for the group's own owner, not for the group: they share its owner
  // graphic, as KOT_move_to_owner_graphic also arranges.
  KOT_Graphic_Master *owner = m ? m->owner_graphic : nullptr;
  KOT_Dictionary_Coder *nested = c->KOF_prepare_nested_coder_for(owner);
  // Without an owner graphic the children decode into the group's view
  // through a temporary attachment.
  ZQ_Ref<KOT_Graphic_Attachment> attachment;
  // Remembered here so that the coder can be given back its context once the children have been
  // read.
  ZQ_Root *saved_context = nested ? nested->get_KOT_context() : nullptr;
  if (!owner && nested) {
    attachment.reset((new KOT_Graphic_Attachment)->KOF_init());
    attachment->set_KOT_page_widget(m ? m->widget : nullptr);
    nested->set_KOT_context(attachment.get());
  }
  uint32_t s = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(graphics, HK_Graphic_List::KOF_class_record(),
                                                               k[k_group_graphics], &s);
  // The present list is offered to the coder, which may fill it and answer the same pointer; then
  // nothing changes hands. A different list replaces it after the old children are released, an
  // object of another class is released, and null leaves the present list in place.
  if (read != graphics) {
    if (auto *list = dynamic_cast<HK_Graphic_List *>(read)) {
      if (graphics) graphics->HK_release_all_graphics();
      ZQ_RELEASE(graphics);
      graphics = list;
    } else if (read) {
      read->KOF_release();
    }
  }
  // The temporary attachment lives only until this method returns, so the saved context goes back
  // before the coder is used for the grid. An attachment exists only if nested was not null, hence
  // no second test.
  if (attachment) nested->set_KOT_context(saved_context);
  if (!graphics) graphics = (new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(HK_GROUP_LIST_CAPACITY, 0);
  for (uint32_t i = 0; i < graphics->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *child = graphics->HK_graphic_at_index(i);
    if (!child) continue;
    // The list archive alone does not tie a child to this group. The owning graph is set to the
    // group's master, and each part that exists is given the child's position in the list, the
    // number later used to find it there.
    child->set_KOT_owning_graph(m);
    for (KOT_Edit_Object *part : {static_cast<KOT_Edit_Object *>(child->source_part),
                                  static_cast<KOT_Edit_Object *>(child->script_part),
                                  static_cast<KOT_Edit_Object *>(child->container_part),
                                  static_cast<KOT_Edit_Object *>(child->draw_part),
                                  static_cast<KOT_Edit_Object *>(child->edit_part)})
      if (part) part->set_KOT_list_index(i);
  }
  // The grid works on the decoded list.
  c->KOF_prepare_nested_coder_for(graphics);
  // Read only now because the list may have been replaced above. The reference answered by the
  // coder passes on to set_HK_layout_cells; an object that is not a grid is released, and a grid
  // is made only if none is present.
  ZQ_Root *grid = c->KOF_decode_object_for_key_status(nullptr, k[k_group_layout_cells], &s);
  if (auto *cells = dynamic_cast<HK_Cell_Grid *>(grid)) {
    set_HK_layout_cells(cells);
  } else {
    if (grid) grid->KOF_release();
    if (!layout_cells) layout_cells = (new HK_Cell_Grid)->HK_init_with_graphic_list(graphics);
  }
  // With an arranger the reference rectangle is taken afresh from the decoded children. Without
  // one this method leaves the rectangle as it stands.
  if (arranger) take_union_reference();
}

// ---- Draw ----

HK_Group_Draw *HK_Group_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  if (attributes) attributes->set_HK_stroke_mode(0);
  return this;
}

HK_Group_Draw::~HK_Group_Draw() { ZQ_RELEASE(title_label); }

// Looked up on every call and not kept, because decoding can replace the source part's list and a
// stored pointer would then be stale.
HK_Graphic_List *HK_Group_Draw::children() const {
  KOT_Graphic_Master *m = group_master_of(master);
  return m ? HK_graphic_list_of(m->source_part) : nullptr;
}

void HK_Group_Draw::HK_apply_default_frame() {
  each_child_draw(children(), [](HK_Graphic_Draw *d) { d->HK_apply_default_frame(); });
}

// The children go first: their view boxes have to be current before HK_update_view_frame unites
// them.
void HK_Group_Draw::HK_pull_source_data() {
  if (HK_Graphic_List *list = children()) list->HK_pull_all_source_data();
  HK_update_view_frame();
}

// Rebuilds the group's view boxes from the drawn children, then sets the title label against the
// graphic box and widens the boxes by it. The reference rectangle is not touched, so a label does
// not affect how HK_set_frame scales the group.
void HK_Group_Draw::HK_update_view_frame() {
  KOT_Graphic_Master *m = group_master_of(master);
  HK_Graphic_List *list = children();
  if (!m || !m->bounds_part || !list) return;
  list->HK_recompute_outer_bounds();
  KOT_Bounds_Record &b = m->bounds_part->bounds;
  // While the union is valid this overwrites the boxes, which drops the label's share from the
  // last call. Without that the label would be placed against a box that already includes it and
  // move further out each time.
  list->HK_copy_union_bounds_to(&b);
  if (!title_label || !title_label->draw_part || !title_label->draw_part->does_draw) return;
  const KOT_Rectangle label = reference_of(title_label);
  const double w = label.maximum.x - label.minimum.x, h = label.maximum.y - label.minimum.y;
  const KOT_Rectangle &g = b.graphic;
  // Centres the label in x and starts it at the box's maximum y. For a graphic box of 0..100 by
  // 0..80 and a label of 40 by 12, x is (0 + 100 - 40) / 2 = 30, so the label gets 30..70 by
  // 80..92.
  const double x = (g.minimum.x + g.maximum.x - w) / 2;
  const KOT_Rectangle frame{{x, g.maximum.y}, {x + w, g.maximum.y + h}};
  if (title_label->source_part) title_label->source_part->HK_set_frame(frame);
  else if (title_label->bounds_part) title_label->bounds_part->set_KOT_reference_rectangle(frame);
  // The label's view boxes follow from its new frame, so they are refreshed before being united
  // with the group's.
  title_label->draw_part->HK_pull_source_data();
  if (title_label->bounds_part) title_label->bounds_part->KOT_union_bounds_into(&b);
}

// Tries the cheapest way first: leave out a hidden or non-printing group, then one outside the
// visible area, then use a cached image, then the edit part, and only then draw child by child.
void HK_Group_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = group_master_of(master);
  if (!c || !m || !does_draw || (c->is_printing && !does_print)) return;
  if (!c->KOT_graphic_is_visible(m)) return;
  // The cache and the edit part are passed over when printing, so a printed group is drawn from
  // its children.
  if (KOT_Graphic_Edit *edit = m->edit_part; edit && !c->is_printing) {
    if (edit->KOT_draw_from_cache(c)) return;
    if (edit->does_draw_through_edit_part) {
      edit->HK_draw_in_context(c);
      return;
    }
  }
  // Done just before drawing and at most once per request. It can switch uses_network_passes off,
  // which is why the flag is read again below to choose the way of drawing.
  if (uses_network_passes && needs_network_reset) HK_reset_network_passes();
  if (HK_Graphic_List *list = children()) {
    if (uses_network_passes) list->HK_draw_graphics_with_network_passes(c);
    else list->HK_draw_graphics(c);
  }
  // Drawn after the children and therefore on top of them. The label is not in the child list, so
  // no list walk reaches it.
  if (title_label && title_label->draw_part) title_label->draw_part->HK_draw_in_context(c);
}

void HK_Group_Draw::HK_reset_network_state() {
  HK_Graphic_Draw::HK_reset_network_state();
  each_child_draw(children(), [](HK_Graphic_Draw *d) { d->HK_reset_network_state(); });
}

// The group itself is marked against the list it belongs to, but its children against their own
// list, since their neighbours are the other children of this group.
void HK_Group_Draw::HK_mark_networked_in(KOF_Object_Array *list_graphics) {
  HK_Graphic_Draw::HK_mark_networked_in(list_graphics);
  HK_Graphic_List *list = children();
  KOF_Object_Array *own = list ? list->get_HK_graphic_array() : nullptr;
  each_child_draw(list, [own](HK_Graphic_Draw *d) { d->HK_mark_networked_in(own); });
}

// The group answers its own mapping for its own index. Any other index goes to the owner graphic's
// draw part if that offers subcoordinates; if it does not, the group's mapping is the fallback.
HK_Coordinate_Mapping *HK_Group_Draw::HK_subcoordinate_at_index(int32_t index) {
  if (index != subcoordinate_index) {
    auto *group = dynamic_cast<KOT_Graphic_Master *>(master);
    KOT_Graphic_Master *owner = group ? group->owner_graphic : nullptr;
    if (auto *offer = dynamic_cast<HK_Subcoordinate_Interface *>(owner ? owner->draw_part : nullptr))
      return offer->HK_subcoordinate_at_index(index);
  }
  return coordinate_mapping;
}

// Rebuilds the network marks of the direct children. The request flag is cleared first. Resetting
// and marking are separate walks so that no reset comes after a mark and wipes it out.
void HK_Group_Draw::HK_reset_network_passes() {
  needs_network_reset = 0;
  HK_Graphic_List *list = children();
  KOF_Object_Array *own = list ? list->get_HK_graphic_array() : nullptr;
  each_child_draw(list, [](HK_Graphic_Draw *d) { d->HK_reset_network_state(); });
  each_child_draw(list, [own](HK_Graphic_Draw *d) { d->HK_mark_networked_in(own); });
  bool any = false;
  each_child_draw(list, [&any](HK_Graphic_Draw *d) { any = any || d->get_KOT_is_networked(); });
  // With no networked child the special passes have nothing to do, so drawing goes back to the
  // plain order. This method switches the passes off but never on.
  if (!any) uses_network_passes = 0;
}

KOF_String_List *HK_Group_Draw::get_KOF_key_table() { return group_draw_keys(); }

void HK_Group_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_encode_with_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String **k = group_draw_keys()->elements;
  KOT_Graphic_Master *m = group_master_of(master);
  c->KOF_prepare_nested_coder_for(m ? m->owner_graphic : nullptr);
  if (title_label) c->KOF_encode_object_for_key(title_label, k[k_group_title_label]);
  c->KOF_encode_bool_for_key_default(uses_network_passes, k[k_group_uses_network_passes], 0);
}

// A decoded label replaces the present one, whose reference is released first; the reference from
// the coder is kept without a retain. If nothing is read, the present label stays.
void HK_Group_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String **k = group_draw_keys()->elements;
  KOT_Graphic_Master *m = group_master_of(master);
  c->KOF_prepare_nested_coder_for(m ? m->owner_graphic : nullptr);
  uint32_t s = 0;
  ZQ_Root *read = c->KOF_decode_object_for_key_status(nullptr, k[k_group_title_label], &s);
  if (auto *label = dynamic_cast<KOT_Graphic_Master *>(read)) {
    ZQ_RELEASE(title_label);
    title_label = label;
  } else if (read) {
    read->KOF_release();
  }
  uses_network_passes = c->KOF_decode_bool_for_key_status(uses_network_passes, k[k_group_uses_network_passes], &s);
}

// ---- Edit ----

HK_Group_Edit *HK_Group_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Edit::KOT_init_with_master(master_object)) return nullptr;
  // These two values gate HK_next_child_edit_part: it answers nil while the state is 1 or the
  // toggle is absent, so a new group starts with its children open to the walk.
  navigator_toggle_state = 0;
  has_navigator_toggle = 1;
  return this;
}

HK_Kind_Descriptor *HK_Group_Edit::HK_kind_descriptor() { return group_descriptor(0); }

HK_Graphic_List *HK_Group_Edit::children() const {
  KOT_Graphic_Master *m = group_master_of(master);
  return m ? HK_graphic_list_of(m->source_part) : nullptr;
}

// An index at or past the count gives null. This matters for saved_child_index, which can outlast
// its child when the list becomes shorter.
HK_Graphic_Edit *HK_Group_Edit::child_edit(uint32_t index) const {
  HK_Graphic_List *list = children();
  KOT_Graphic_Master *g = list && index < list->get_HK_graphic_count() ? list->HK_graphic_at_index(index) : nullptr;
  return g ? dynamic_cast<HK_Graphic_Edit *>(g->edit_part) : nullptr;
}

// An arranger takes the notice in place of the children, so they are not told twice.
void HK_Group_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  if (KOT_Arranger *arranger = arranger_of(group_master_of(master))) {
    arranger->HK_did_edit(resolver);
    return;
  }
  each_child_edit(children(), [resolver](HK_Graphic_Edit *e) { e->HK_did_edit(resolver); });
}

// Answers 1 if any child did, otherwise the base class's answer. The child is asked before any is
// looked at, because the other order would stop at the first child that agreed and leave the rest
// without the new mode.
uint8_t HK_Group_Edit::HK_set_highlight(uint32_t mode) {
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  const uint8_t base = HK_Graphic_Edit::HK_set_highlight(mode);
  uint8_t any = 0;
  each_child_edit(children(), [&](HK_Graphic_Edit *e) { any = static_cast<uint8_t>(e->HK_set_highlight(mode) == 1 || any); });
  return any ? 1 : base;
}

// Passes an emphasis mode on and answers whether a child took it. Modes 4 to 7 go to child 0
// alone, while 1 to 3 and 8 go to all children.
uint8_t HK_Group_Edit::HK_set_emphasis(uint32_t mode) {
  KOT_Graphic_Master *m = group_master_of(master);
  // Happens before the mode is checked, so an existing cached image changes state even for mode 0
  // or one above 8, which answer 0. A group without an image stays without one.
  if (m && m->bounds_part && m->bounds_part->image_cache_state != KOT_IMAGE_CACHE_NONE)
    m->bounds_part->image_cache_state = KOT_IMAGE_CACHE_RENDERING;
  if (mode == 0 || mode > 8) return 0;
  if (mode >= 4 && mode <= 7) {
    HK_Graphic_Edit *first = child_edit(0);
    return first && first->HK_set_emphasis(mode) == 1 ? 1 : 0;
  }
  uint8_t any = 0;
  each_child_edit(children(), [&](HK_Graphic_Edit *e) { any = static_cast<uint8_t>(e->HK_set_emphasis(mode) == 1 || any); });
  return any;
}

void HK_Group_Edit::HK_set_user_facility(ZQ_Root *facility) {
  each_child_edit(children(), [facility](HK_Graphic_Edit *e) { e->HK_set_user_facility(facility); });
}

// The group opens before its children and HK_end_change closes them before the group, so the
// children's changes lie inside the group's own.
void HK_Group_Edit::HK_begin_change() {
  HK_Graphic_Edit::HK_begin_change();
  each_child_edit(children(), [](HK_Graphic_Edit *e) { e->HK_begin_change(); });
}

void HK_Group_Edit::HK_end_change(uint32_t flag) {
  // A flag of 0 ends nothing: neither the children nor the base class hear of it.
  if (flag == 0) return;
  each_child_edit(children(), [flag](HK_Graphic_Edit *e) { e->HK_end_change(flag); });
  HK_Graphic_Edit::HK_end_change(flag);
}

// Clears the last result before anything else, so a test that stops early cannot leave an old hit
// behind. It answers whether the group is drawn at all; true also guarantees a master, which
// KOT_hit_test relies on.
bool HK_Group_Edit::begin_hit_test() {
  was_hit = hit_flag_one = hit_flag_two = 0;
  hit_child_index = -1;
  KOT_Graphic_Master *m = group_master_of(master);
  return m && m->draw_part && m->draw_part->does_draw;
}

// The tolerance in view units, as the graphic rectangle is kept.
KOT_Point HK_Group_Edit::tolerance_in_mapping(double pixels) const {
  KOT_Graphic_Master *m = group_master_of(master);
  auto *draw = m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
  // The tolerance is given in device pixels and scaled to view units. The absolute value is needed
  // because a mapping that flips an axis could give a negative size, which would shrink the test
  // box where it should widen it.
  KOG_Point t{pixels, pixels};
  if (draw && draw->coordinate_mapping) draw->coordinate_mapping->HK_scale_view_size_from_device(&t);
  return KOT_Point{std::fabs(t.x), std::fabs(t.y)};
}

template <class Test>
uint8_t HK_Group_Edit::hit_children(Test test) {
  HK_Graphic_List *list = children();
  // Runs from the last child to the first, because the last is drawn in front and should win where
  // children overlap. With three children the order is 2, 1, 0. The first hit ends the walk, and
  // its flags and index become the group's.
  for (uint32_t i = list ? list->get_HK_graphic_count() : 0; i-- > 0;) {
    HK_Graphic_Edit *e = child_edit(i);
    if (!e || !test(e)) continue;
    was_hit = 1;
    hit_flag_one = e->get_KOT_hit_flag_one();
    hit_flag_two = e->get_KOT_hit_flag_two();
    hit_child_index = static_cast<int32_t>(i);
    return 1;
  }
  return 0;
}

uint8_t HK_Group_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // begin_hit_test stands first so that the old result is cleared even when the context is null.
  if (!begin_hit_test() || !context) return 0;
  KOT_Graphic_Master *m = group_master_of(master);
  // A quick rejection that spares the children's tests. With a graphic box of 10..50 in x and a
  // tolerance of 3, x = 7 still goes on to the children and x = 6.9 is turned away.
  if (context->bounds_precheck && m->bounds_part) {
    const KOT_Point t = tolerance_in_mapping(context->hit_tolerance);
    const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
    const KOG_Point p = context->hit_point;
    if (p.x < g.minimum.x - t.x || p.y < g.minimum.y - t.y || p.x > g.maximum.x + t.x || p.y > g.maximum.y + t.y)
      return 0;
  }
  return hit_children([context](HK_Graphic_Edit *e) { return e->KOT_hit_test(context) != 0; });
}

uint8_t HK_Group_Edit::HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) {
  if (!begin_hit_test()) return 0;
  // The base test works on the group as a whole and serves only as a filter. Whatever hit flags it
  // leaves are cleared in both cases, so they can come only from a child.
  if (!HK_Graphic_Edit::HK_hit_test_point(query, event)) {
    was_hit = hit_flag_one = hit_flag_two = 0;
    return 0;
  }
  was_hit = hit_flag_one = hit_flag_two = 0;
  // The rectangle meets the group but no child: nothing was hit, and the
  // hit flag says so.
  return hit_children([&](HK_Graphic_Edit *e) { return e->HK_hit_test_point(query, event) != 0; });
}

// Keeps the child index apart from hit_child_index, which the next hit test resets. The hit child
// saves its own result too, so nested groups remember the whole path down to the graphic that was
// hit. An index of -1 means no child was hit.
void HK_Group_Edit::KOT_save_hit_results() {
  HK_Graphic_Edit::KOT_save_hit_results();
  saved_child_index = hit_child_index;
  if (saved_child_index < 0) return;
  if (HK_Graphic_Edit *e = child_edit(static_cast<uint32_t>(saved_child_index))) e->KOT_save_hit_results();
}

void HK_Group_Edit::HK_size_to_fit() {
  // A group takes its size from its children.
}

// If a child was hit when the results were saved, it alone answers, even with null. Otherwise the
// children are asked from front to back and the first font found is used.
ZQ_Root *HK_Group_Edit::HK_vertex_index_helper_font() {
  if (saved_child_index >= 0) {
    HK_Graphic_Edit *e = child_edit(static_cast<uint32_t>(saved_child_index));
    return e ? e->HK_vertex_index_helper_font() : nullptr;
  }
  HK_Graphic_List *list = children();
  for (uint32_t i = list ? list->get_HK_graphic_count() : 0; i-- > 0;)
    if (HK_Graphic_Edit *e = child_edit(i))
      if (ZQ_Root *font = e->HK_vertex_index_helper_font()) return font;
  return nullptr;
}

// Follows the saved child as HK_vertex_index_helper_font does, but without one it sets the font on
// all children.
void HK_Group_Edit::HK_set_label_font(ZQ_Root *font) {
  if (saved_child_index >= 0) {
    if (HK_Graphic_Edit *e = child_edit(static_cast<uint32_t>(saved_child_index))) e->HK_set_label_font(font);
  } else {
    each_child_edit(children(), [font](HK_Graphic_Edit *e) { e->HK_set_label_font(font); });
  }
  // A new font can change the size of the labels, so the draw part pulls again and the group's
  // boxes follow.
  if (KOT_Graphic_Master *m = group_master_of(master); m && m->draw_part) m->draw_part->HK_pull_source_data();
}

// Sums the group's count and those of its children, except for the one command that concerns the
// group alone. An own count of 1 and three children with 2 each give 7.
uint32_t HK_Group_Edit::KOT_history_command_count(uint32_t command, uint32_t count) {
  const uint32_t own = HK_Graphic_Edit::KOT_history_command_count(command, count);
  if (command == HK_GROUP_OWN_HISTORY_COMMAND) return own;
  uint32_t sum = own;
  each_child_edit(children(), [&](HK_Graphic_Edit *e) { sum += e->KOT_history_command_count(command, count); });
  return sum;
}

// Decides whether the group is cached as one image or child by child. A group whose cache state is
// not NONE is queued whole; otherwise the request goes down to the children. The role chosen here
// later steers KOT_draw_from_cache, and the role NEVER is left alone.
void HK_Group_Edit::HK_cache_all_in(ZQ_Root *cache) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  KOT_Graphic_Master *m = group_master_of(master);
  if (m && m->bounds_part && m->bounds_part->image_cache_state != KOT_IMAGE_CACHE_NONE) {
    cache_role = KOT_CACHE_ROLE_CACHING;
    if (auto *c = dynamic_cast<HK_Page_Image_Cache_Interface *>(cache)) c->KOT_cache_graphic_async(m);
    return;
  }
  cache_role = KOT_CACHE_ROLE_CHILDREN;
  each_child_edit(children(), [cache](HK_Graphic_Edit *e) { e->HK_cache_all_in(cache); });
}

// As HK_cache_all_in, but only a stale image is queued again as a whole. In any other state the
// group's image is cleared and the children look for stale images of their own.
void HK_Group_Edit::HK_cache_stale_in(ZQ_Root *cache) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  KOT_Graphic_Master *m = group_master_of(master);
  if (m && m->bounds_part && m->bounds_part->image_cache_state == KOT_IMAGE_CACHE_STALE) {
    cache_role = KOT_CACHE_ROLE_CACHING;
    if (auto *c = dynamic_cast<HK_Page_Image_Cache_Interface *>(cache)) c->KOT_cache_graphic_async(m);
    return;
  }
  cache_role = KOT_CACHE_ROLE_CHILDREN;
  if (m && m->bounds_part) m->bounds_part->KOT_clear_image_cache();
  each_child_edit(children(), [cache](HK_Graphic_Edit *e) { e->HK_cache_stale_in(cache); });
}

// Adapts the role to the cache chain of the page. Images of the old role are cleared before the
// new role is set, so the group's image and those of its children are not kept side by side.
void HK_Group_Edit::HK_cache_changed_in(ZQ_Root *cache) {
  if (cache_role == KOT_CACHE_ROLE_NEVER) return;
  KOT_Graphic_Master *m = group_master_of(master);
  auto *page_cache = dynamic_cast<KOT_Page_Image_Cache *>(cache);
  KOF_Object_Array *chain = page_cache ? page_cache->get_KOT_cache_chain() : nullptr;
  int32_t position = -1;
  for (uint32_t i = 0; chain && i < chain->length && position < 0; ++i)
    if (chain->elements[i] == m) position = static_cast<int32_t>(i);
  // Position is -1 for a group outside the chain and 0 for its first entry; both are cached as one
  // image. From 1 on, the children are cached instead. In a chain of A, B, group, the group has
  // position 2 and so hands caching down.
  const uint32_t role = position <= 0 ? KOT_CACHE_ROLE_CACHING : KOT_CACHE_ROLE_CHILDREN;
  // An unchanged role ends here, so images that are still good are neither cleared nor queued
  // again.
  if (role == cache_role) return;
  if (cache_role == KOT_CACHE_ROLE_CACHING && m && m->bounds_part) m->bounds_part->KOT_clear_image_cache();
  if (cache_role == KOT_CACHE_ROLE_CHILDREN)
    each_child_edit(children(), [cache](HK_Graphic_Edit *e) { e->KOT_clear_cached_image(cache); });
  cache_role = role;
  if (role == KOT_CACHE_ROLE_CACHING) {
    if (auto *c = dynamic_cast<HK_Page_Image_Cache_Interface *>(cache)) c->KOT_cache_graphic_async(m);
    return;
  }
  if (m && m->bounds_part) m->bounds_part->KOT_clear_image_cache();
  each_child_edit(children(), [cache](HK_Graphic_Edit *e) { e->HK_cache_changed_in(cache); });
}

// In the children role the answer 0 makes HK_Group_Draw::HK_draw_in_context go on to the children,
// where each can use its own image.
uint8_t HK_Group_Edit::KOT_draw_from_cache(ZQ_Root *context) {
  if (cache_role == KOT_CACHE_ROLE_CHILDREN) return 0;
  return HK_Graphic_Edit::KOT_draw_from_cache(context);
}

void HK_Group_Edit::KOT_invalidate_cached_image(ZQ_Root *cache) {
  HK_Graphic_Edit::KOT_invalidate_cached_image(cache);
  each_child_edit(children(), [cache](HK_Graphic_Edit *e) { e->KOT_invalidate_cached_image(cache); });
}

void HK_Group_Edit::KOT_clear_cached_image(ZQ_Root *cache) {
  HK_Graphic_Edit::KOT_clear_cached_image(cache);
  each_child_edit(children(), [cache](HK_Graphic_Edit *e) { e->KOT_clear_cached_image(cache); });
  // Back to no role, so the next caching request chooses afresh. NEVER is a lasting exclusion and
  // survives the clearing.
  if (cache_role != KOT_CACHE_ROLE_NEVER) cache_role = KOT_CACHE_ROLE_NONE;
}

// Answers one edit part per call and keeps its place in iteration_phase and iteration_index, so
// two walks over the same group at once would disturb each other. With two inspectable children
// and a drawn title the calls give child 0, child 1, the title, nil, then child 0 again.
KOT_Graphic_Edit *HK_Group_Edit::HK_next_child_edit_part() {
  if (navigator_toggle_state == 1 || has_navigator_toggle == 0) return nullptr;
  // After the title label the walk answers nil once, so that a walk asked
  // until nil ends; the call after that starts again.
  if (iteration_phase == HK_GROUP_WALK_FINISHED) {
    iteration_phase = HK_GROUP_WALK_ENDED;
    return nullptr;
  }
  if (iteration_phase > HK_GROUP_WALK_FINISHED) {
    iteration_phase = HK_GROUP_WALK_CHILDREN;
    iteration_index = 0;
  }
  if (iteration_phase == HK_GROUP_WALK_CHILDREN) {
    HK_Graphic_List *list = children();
    while (list && iteration_index < list->get_HK_graphic_count()) {
      // The index moves on before the child is checked, so a child that is skipped or answered is
      // not met again in this walk.
      KOT_Graphic_Master *g = list->HK_graphic_at_index(iteration_index++);
      if (KOT_Graphic_Edit *e = g ? g->edit_part : nullptr; e && e->get_KOT_is_inspectable()) return e;
    }
    iteration_phase = HK_GROUP_WALK_TITLE;
    iteration_index = 0;
  }
  KOT_Graphic_Master *m = group_master_of(master);
  auto *draw = m ? dynamic_cast<HK_Group_Draw *>(m->draw_part) : nullptr;
  KOT_Graphic_Master *label = draw ? draw->title_label : nullptr;
  if (label && label->draw_part && label->draw_part->does_draw && label->edit_part) {
    iteration_phase = HK_GROUP_WALK_FINISHED;
    return label->edit_part;
  }
  // Without a drawn title this call itself is the nil that ends the walk, so the phase goes
  // straight to ended and the next call starts again.
  iteration_phase = HK_GROUP_WALK_ENDED;
  return nullptr;
}

// Appends to the title without clearing it. A prototype of kind K named A with widget name w adds
// "K Prototypes (A) ; w". If the graphic has no name, the arranger's display name goes in the
// brackets; with neither, the brackets are left out.
void HK_Group_Edit::HK_prototypes_menu_title(KOF_Widestring *title) {
  if (!title) return;
  // A kind built on the group (a data table) is titled by its own kind.
  HK_Kind_Descriptor *d = HK_kind_descriptor_of_class(get_KOF_class());
  if (!d) d = group_descriptor(0);
  if (KOF_Widestring *kind = d ? d->HK_title_at(editor_variant) : nullptr) title->KOF_widestring_append_array(kind);
  if (is_prototype == 1) title->KOF_append_c_string(KOF_note(" Prototypes"));
  KOT_Graphic_Master *m = group_master_of(master);
  KOF_Widestring *name = m && m->name_part ? m->name_part->get_HK_name() : nullptr;
  if (name && name->length > 0) {
    title->KOF_append_c_string(KOF_note(" ("));
    title->KOF_widestring_append_array(name);
    title->KOF_append_c_string(KOF_note(")"));
  } else if (KOT_Arranger *arranger = arranger_of(m)) {
    ZQ_Ref<KOF_Widestring> description((new KOF_Widestring)->KOF_init());
    arranger->KOT_copy_display_name_into(description.get());
    title->KOF_append_c_string(KOF_note(" ("));
    title->KOF_widestring_append_array(description.get());
    title->KOF_append_c_string(KOF_note(")"));
  }
  KOF_Widestring *widget_name = m && m->name_part ? m->name_part->get_KOT_widget_name() : nullptr;
  if (widget_name && widget_name->length > 0) {
    title->KOF_append_c_string(KOF_note(" ; "));
    title->KOF_widestring_append_array(widget_name);
  }
}

KOF_String_List *HK_Group_Edit::get_KOF_key_table() { return group_placeholder_keys(); }

// ---- Master ----

HK_Class_Information *HK_Group::HK_class_information() { return group_record(); }

HK_Group *HK_Group::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  group_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  container_kind = HK_CONTAINER_GROUP;
  return this;
}

// The children share the group's owner graphic and do not have the group as theirs, so they have
// to move along with it.
void HK_Group::KOT_move_to_owner_graphic(KOT_Graphic_Master *owner) {
  HK_Graphic_Master::KOT_move_to_owner_graphic(owner);
  if (HK_Graphic_List *list = HK_graphic_list_of(source_part)) list->HK_move_all_to_owner(owner);
}

// With an arranger its answer is final, even when null. Otherwise the children are searched in
// list order, nested groups through this same method, and the first match wins.
ZQ_Root *HK_Group::KOT_arranger_with_identifier(uint64_t identifier) {
  if (KOT_Arranger *arranger = arranger_of(this)) return arranger->KOT_arranger_with_identifier(identifier);
  HK_Graphic_List *list = HK_graphic_list_of(source_part);
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i))
      if (ZQ_Root *found = g->KOT_arranger_with_identifier(identifier)) return found;
  return nullptr;
}

// An arranger that does not understand the selector still ends the request: the children are not
// asked in its place. Without an arranger, children that lack the method are skipped.
void HK_Group::KOT_arrange_with_graphics(HK_Graphic_List *list_graphics) {
  const ZQ_Selector selector = ZQ_SEL("KOT_arrange_with_graphics:");
  if (KOT_Arranger *arranger = arranger_of(this)) {
    if (arranger->KOF_responds_to_selector(selector)) arranger->KOF_perform_selector_with_object(selector, list_graphics);
    return;
  }
  HK_Graphic_List *list = HK_graphic_list_of(source_part);
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i); g && g->KOF_responds_to_selector(selector))
      g->KOF_perform_selector_with_object(selector, list_graphics);
}

// Paired with HK_did_update_data. Both choose between arranger and children in the same way, so
// the same receivers hear of the start and the end as long as the arranger does not change in
// between.
void HK_Group::HK_will_update_data() {
  if (KOT_Arranger *arranger = arranger_of(this)) {
    arranger->HK_will_update_data();
    return;
  }
  HK_Graphic_List *list = HK_graphic_list_of(source_part);
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i)) g->HK_will_update_data();
}

void HK_Group::HK_did_update_data(uint32_t change) {
  if (KOT_Arranger *arranger = arranger_of(this)) {
    arranger->HK_did_update_data(change);
    return;
  }
  HK_Graphic_List *list = HK_graphic_list_of(source_part);
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i)) g->HK_did_update_data(change);
}

KOF_String_List *HK_Group::get_KOF_key_table() { return group_placeholder_keys(); }

void HK_Group::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Master::KOF_decode_values_from_coder(coder);
  // Graphics archived before the grouping kinds had a container class of
  // their own: a plain container becomes the one the kind's record names
  // (the group container; the data table's auto-resizing one).
  HK_Class_Information *record = HK_class_information_of(get_KOF_class());
  ZQ_Class *own = record ? record->get_HK_container_class() : nullptr;
  // The classes are compared exactly, so a container that is already of a derived class is kept. A
  // kind whose record names no container class is left alone as well.
  if (!own || !container_part || container_part->get_KOF_class() != HK_Graphic_Container::KOF_class_record()) return;
  // The reference holder releases the new container on each early return below; take() ends that
  // once the slot has accepted the part.
  ZQ_Ref<ZQ_Root> made(own->KOF_alloc());
  auto *replacement = dynamic_cast<KOT_Graphic_Container *>(made.get());
  if (!replacement || !replacement->KOT_init_with_master(this)) return;
  // Kept in a local variable because the old part is still needed after the slot has been given
  // the new one. The resizing flags, insets, aspect type and reference bounds are carried over
  // first, so the group resizes as it was archived.
  KOT_Graphic_Container *old = container_part;
  replacement->flexible_min_x_margin = old->flexible_min_x_margin;
  replacement->flexible_width = old->flexible_width;
  replacement->flexible_max_x_margin = old->flexible_max_x_margin;
  replacement->flexible_min_y_margin = old->flexible_min_y_margin;
  replacement->flexible_height = old->flexible_height;
  replacement->flexible_max_y_margin = old->flexible_max_y_margin;
  replacement->margin_insets = old->margin_insets;
  replacement->maintain_aspect_type = old->maintain_aspect_type;
  replacement->reference_bounds = old->reference_bounds;
  if (!KOT_set_part_for_slot(KOT_SLOT_CONTAINER, replacement)) return;
  (void)made.take();
  // The group held the old part, made or decoded; it goes.
  old->KOF_release();
}

// Acts in phase 1 only. It builds the key tables, the class record and the descriptor through the
// same functions the rest of the code calls, so they exist before the first group is made or
// decoded.
extern "C" void HK_group_class_setup(int32_t phase) {
  if (phase != 1) return;
  group_source_keys();
  group_draw_keys();
  group_placeholder_keys();
  group_record();
  group_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Group_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Group_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Group_Edit, HK_Graphic_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Group, HK_Graphic_Master, {}, {})
