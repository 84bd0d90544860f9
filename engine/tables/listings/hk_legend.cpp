/*
 * Builds a legend as an arranger over a group of symbol and label graphics, one pair per listed
 * graphic of a data layer, with a rectangle behind them. A build makes the group and background
 * when missing, empties the old entries and adds new ones; the result is then laid out, placed and
 * registered, or dropped when no pair came out. The mask, the layout and the builders share one
 * entry order: symbols in the first half of the group's list, labels in the second. The fields
 * master, background and parent_layer record what is built and where, and the chosen corner
 * governs both placement and resizing.
 */
#include "engine/tables/listings/hk_legend.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_color.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Positions in the key table: the order must match the names in legend_keys, since legend_key
// indexes by it. A new key goes before legend_key_total in both places.
enum { legend_key_type, legend_key_reverses, legend_key_corner, legend_key_total };

// Built once under a once flag, so the first callers may come from different threads. The base
// initializer and the class setup both call it early, ahead of any coding.
KOF_String_List *legend_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"legend_type", "legend_reverses_entries", "legend_corner"};
    table = hk_parts::make_key_table(names, legend_key_total);
  });
  return table;
}

KOF_String *legend_key(int i) { return legend_keys()->elements[i]; }

// The class used for a legend's group; while it is null, HK_make_group_in_layer looks up HK_Group
// by name. It is atomic because HK_set_group_class may run on another thread than a build.
std::atomic<ZQ_Class *> legend_group_class{nullptr};

// The packed auto-resize value of a corner (group, background).
uint64_t legend_resize_flags(uint32_t corner) {
  // The default case serves the maximum-maximum corner and any unknown code. corner_target and
  // move_master_corner_to treat the same codes the same way, so a new corner has to be added to
  // all three switches.
  switch (corner) {
    case HK_LEGEND_CORNER_MIN_MAX: return 0x1010000;
    case HK_LEGEND_CORNER_MAX_MIN: return 0x10000000001;
    case HK_LEGEND_CORNER_MIN_MIN: return 0x10000010000;
    default: return 0x1000001;
  }
}

// Does nothing for a graphic without an edit part, so a legend can also be built from graphics
// made without them.
void legend_edit_flags(KOT_Graphic_Master *g) {
  KOT_Graphic_Edit *e = g ? g->edit_part : nullptr;
  if (!e) return;
  e->set_KOT_is_inspectable(1);
  e->set_KOT_is_being_edited(0);
  e->set_KOT_is_selected(0);
  e->set_KOT_does_show_selection(1);
  e->set_KOT_is_locked(0);
  e->set_KOT_size_state(2);
}

void legend_resize(KOT_Graphic_Master *g, uint64_t flags) {
  if (g && g->container_part) g->container_part->set_KOT_auto_resize_flags(flags);
}

// Returns the draw part's own attributes, not a copy, so writing to them changes the graphic. It
// is null for a null graphic or a draw part of another kind, which callers have to test.
HK_Graphic_Attributes *legend_attributes_of(KOT_Graphic_Master *g) {
  auto *draw = g ? dynamic_cast<HK_Graphic_Draw *>(g->draw_part) : nullptr;
  return draw ? draw->attributes : nullptr;
}

// Copies a colour into a slot of its own (made when missing).
void legend_set_color(KOT_Color_Value **slot, KOT_Color_Value *from) {
  // A missing source colour leaves the slot untouched, so whatever colour the new graphic came
  // with stays.
  if (!from) return;
  if (!*slot) *slot = HK_new_color();
  (*slot)->KOT_copy_from_color(from);
}

// The graphic's legend description: its own name, else its arranger's.
bool legend_description_of(KOT_Graphic_Master *g, KOF_Widestring *into) {
  // A null target turns the function into a plain test, which is how the first pass of
  // HK_collect_entries_from_layer uses it. An empty name counts as no name, and on a false result
  // the target has not been written.
  KOF_Widestring *name = g && g->name_part ? g->name_part->get_HK_name() : nullptr;
  if (name && name->length > 0) {
    if (into) into->KOF_set_from_utf8(name->KOF_utf8_value());
    return true;
  }
  KOT_Arranger *arranger = g && g->source_part ? g->source_part->get_KOT_arranger() : nullptr;
  if (!arranger) return false;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  if (!arranger->KOT_copy_display_name_into(text.get()) || text->length == 0) return false;
  if (into) into->KOF_set_from_utf8(text->KOF_utf8_value());
  return true;
}

// The content index that owns a layer's graphics: the layer's editing
// index, or (a layer made without edit parts) a plain index over it.
struct HK_Legend_Layer_Index {
  // Set only for the fallback case. It keeps the plain index alive as long as this struct is, so
  // the pointer below must not outlive the struct.
  ZQ_Ref<HK_Simple_Content_Index> plain;
  HK_Content_Index_Interface *index = nullptr;
  HK_Content_Index_Interface *operator->() const { return index; }
  explicit operator bool() const { return index != nullptr; }
};

// The result is empty only for a null layer. An HK_Layer_Edit part is first made to create its
// helpers, since its content index is read right after; if it still has none, the plain index is
// used.
HK_Legend_Layer_Index legend_index_of(KOT_Graphic_Master *layer) {
  HK_Legend_Layer_Index found;
  if (!layer) return found;
  if (auto *edit = dynamic_cast<HK_Layer_Edit *>(layer->edit_part)) {
    edit->HK_ensure_edit_helpers();
    found.index = static_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index());
    if (found.index) return found;
  }
  found.plain.reset((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  found.index = found.plain.get();
  return found;
}

}  // namespace

// ---- The base ----

HK_Legend_Base *HK_Legend_Base::KOF_init() {
  legend_keys();
  if (!KOT_Arranger::KOF_init()) return nullptr;
  // The guard keeps a repeated initialization from replacing, and so leaking, the adapter. One
  // adapter serves the placement of both group and background, bound to a graphic only for the
  // length of a single move.
  if (!placement_adapter) {
    placement_adapter = (new HK_Frame_Geometry_Adapter)->KOF_init();
    placement_adapter->set_HK_adapter_pulls_draw_data(1);
  }
  return this;
}

HK_Legend_Base::~HK_Legend_Base() { ZQ_RELEASE(placement_adapter); }

// Looked up through the master on each call and not stored, so it turns null as soon as the master
// is cleared. Callers have to allow for that.
HK_Graphic_List *HK_Legend_Base::get_HK_entry_list() const {
  return master ? HK_graphic_list_of(master->source_part) : nullptr;
}

// Writes one mark per entry and returns how many are set, relying on symbols filling the first
// half. With three pairs (c = 6) and the symbols as target the mask is 1 1 1 0 0 0 and the result
// 3; for the labels it is 0 0 0 1 1 1, also 3. The old contents of the mask are dropped even when
// there are no entries.
uint32_t HK_Legend_Base::HK_fill_attribute_mask(KOF_Unsigned_Array *mask) {
  HK_Graphic_List *entries = get_HK_entry_list();
  const uint32_t c = entries ? entries->get_HK_graphic_count() : 0;
  if (!mask) return 0;
  mask->KOF_remove_all_elements();
  for (uint32_t i = 0; i < c; ++i) {
    uint32_t mark = 1;
    if (attribute_target == HK_LEGEND_TARGET_SYMBOLS) mark = i < c / 2;
    else if (attribute_target == HK_LEGEND_TARGET_LABELS) mark = i >= c / 2;
    KOF_unsigned_array_append(mask, mark);
  }
  if (c == 0) return 0;
  return attribute_target == HK_LEGEND_TARGET_ALL ? c : c / 2;
}

// Expects the entries in halves, symbols then labels; alternating pairs must go through
// HK_interleave_entries first. Six entries give a grid of 3 rows by 2 columns.
void HK_Legend_Base::HK_layout_entries() {
  HK_Graphic_List *entries = get_HK_entry_list();
  if (!master || !entries) return;
  const uint32_t c = entries->get_HK_graphic_count();
  if (HK_Cell_Grid *grid = HK_layout_cells_of(master->source_part)) {
    grid->HK_set_rows_columns(c / 2, 2);
    grid->HK_layout_cells();
  }
  // The order matters: the union is recomputed after the grid has moved the cells, the group takes
  // it as its rectangle, and the draw part then pulls the new data. HK_place_in_rect measures its
  // move from that rectangle.
  entries->HK_recompute_bounds();
  if (master->bounds_part) master->bounds_part->bounds.reference = entries->get_HK_union_reference_rect();
  if (master->draw_part) master->draw_part->HK_pull_source_data();
}

// Turns alternating pairs into halves: S0 L0 S1 L1 S2 L2 becomes S0 S1 S2 L0 L1 L2. It must run
// once per build, on pairs only, because a list already in halves would be scrambled by it.
void HK_Legend_Base::HK_interleave_entries() {
  HK_Graphic_List *entries = get_HK_entry_list();
  if (!entries) return;
  const uint32_t n = entries->get_HK_graphic_count() / 2;
  // The new order is gathered in full before anything is written back; writing in place would
  // overwrite entries still to be read.
  std::vector<ZQ_Root *> reordered;
  for (uint32_t k = 0; k < n; ++k) reordered.push_back(entries->HK_graphic_at_index(2 * k));
  for (uint32_t k = 0; k < n; ++k) reordered.push_back(entries->HK_graphic_at_index(2 * k + 1));
  for (uint32_t i = 0; i < reordered.size(); ++i) entries->HK_set_graphic_at_index_to(i, reordered[i]);
}

// The point inside the rectangle where the legend's corner goes, the inset measured inwards on
// both axes. For a rectangle from (0, 0) to (100, 50) and an inset of 10, the default corner gives
// (90, 40) and the minimum-minimum corner (10, 10).
KOT_Point HK_Legend_Base::corner_target(KOT_Rectangle r, double inset) const {
  switch (legend_corner) {
    case HK_LEGEND_CORNER_MIN_MAX: return {r.minimum.x + inset, r.maximum.y - inset};
    case HK_LEGEND_CORNER_MAX_MIN: return {r.maximum.x - inset, r.minimum.y + inset};
    case HK_LEGEND_CORNER_MIN_MIN: return {r.minimum.x + inset, r.minimum.y + inset};
    default: return {r.maximum.x - inset, r.maximum.y - inset};
  }
}

// Moves the group by the difference between the target and its current corner, without resizing
// it. A group from (0, 0) to (40, 20) sent to (90, 40) by its maximum corner moves by (50, 20).
// The group's rectangle must be up to date, so layout comes first.
void HK_Legend_Base::move_master_corner_to(KOT_Point target) {
  if (!master || !master->bounds_part) return;
  const KOT_Rectangle r = master->bounds_part->bounds.reference;
  KOT_Point corner = r.maximum;
  switch (legend_corner) {
    case HK_LEGEND_CORNER_MIN_MAX: corner = {r.minimum.x, r.maximum.y}; break;
    case HK_LEGEND_CORNER_MAX_MIN: corner = {r.maximum.x, r.minimum.y}; break;
    case HK_LEGEND_CORNER_MIN_MIN: corner = r.minimum; break;
    default: break;
  }
  // The adapter is unbound right after the move, so it keeps no tie to a group that may later be
  // released.
  placement_adapter->HK_bind_to_graphic(master);
  placement_adapter->HK_adapter_translate_by(KOT_Point{target.x - corner.x, target.y - corner.y});
  placement_adapter->HK_bind_to_graphic(nullptr);
}

// The base places the corner flush with the rectangle; HK_Legend overrides this to leave room for
// its background.
void HK_Legend_Base::HK_place_in_rect(KOT_Rectangle rect) {
  move_master_corner_to(corner_target(rect, 0));
  if (master && master->edit_part) master->edit_part->HK_end_change(1);
}

void HK_Legend_Base::HK_copy_arranger_title_into(KOF_Widestring *title) {
  if (!title) return;
  title->KOF_set_from_utf8("Legend");
}

// Only clears the flag: arranging does not rebuild the entries, which happens through the explicit
// build methods.
void HK_Legend_Base::KOT_arrange() { needs_arranging = 0; }

void HK_Legend_Base::HK_set_frame(KOT_Rectangle frame) {
  KOT_Graphic_Source *source = master ? master->source_part : nullptr;
  if (!source) return;
  // The source part has no arranger while its frame is set, so the change cannot come back to this
  // object through it; the link is restored afterwards.
  source->set_KOT_arranger(nullptr);
  source->HK_set_frame(frame);
  source->set_KOT_arranger(this);
}

KOF_String_List *HK_Legend_Base::get_KOF_key_table() { return legend_keys(); }

// The defaults given here (0, 0 and 1) must stay equal to those in KOF_decode_values_from_coder,
// so that a value missing from an archive is read back as the one that was meant.
void HK_Legend_Base::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Arranger::KOF_encode_with_coder(coder);
  coder->KOF_encode_unsigned_for_key_default(legend_type, legend_key(legend_key_type), 0);
  coder->KOF_encode_bool_for_key_default(reverses_entries, legend_key(legend_key_reverses), 0);
  coder->KOF_encode_unsigned_for_key_default(legend_corner, legend_key(legend_key_corner), 1);
}

void HK_Legend_Base::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Arranger::KOF_decode_values_from_coder(coder);
  uint32_t s = 0;
  legend_type = coder->KOF_decode_unsigned_for_key_status(0, legend_key(legend_key_type), &s);
  reverses_entries = coder->KOF_decode_bool_for_key_status(0, legend_key(legend_key_reverses), &s);
  legend_corner = coder->KOF_decode_unsigned_for_key_status(1, legend_key(legend_key_corner), &s);
}

// ---- The legend ----

void HK_Legend::HK_set_group_class(ZQ_Class *cls) { legend_group_class = cls; }

HK_Legend *HK_Legend::KOF_init() {
  if (!HK_Legend_Base::KOF_init()) return nullptr;
  // The stroke colour draws symbol frames and lines whose sample has no stroke colour; the fill
  // colour is for swatches given no colour. Opaque black and opaque white are set only where
  // nothing is there yet.
  if (!stroke_default_color) stroke_default_color = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0, 1);
  if (!fill_default_color) fill_default_color = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 1, 1, 1);
  return this;
}

HK_Legend::~HK_Legend() {
  ZQ_RELEASE(stroke_default_color);
  ZQ_RELEASE(fill_default_color);
}

KOF_String_List *HK_Legend::get_KOF_key_table() {
  static KOF_String_List *table = hk_parts::make_key_table({"legend_reserved_key"});
  return table;
}

// On success sets master and parent_layer, which the background, the entries and the registration
// all depend on; on failure both stay as they were, so callers test master afterwards. The group
// is not registered in the layer's index here: settle_built_entries does that once it is known to
// have entries.
void HK_Legend::HK_make_group_in_layer(ZQ_Root *layer) {
  auto *parent = dynamic_cast<KOT_Graphic_Master *>(layer);
  ZQ_Class *cls = legend_group_class.load();
  if (!cls) cls = KOF_class_from_name("HK_Group");
  HK_Class_Information *information = cls ? HK_class_information_of(cls) : nullptr;
  KOT_Graphic_Master *group = information && parent ? information->HK_new_graphic_with_parent(parent) : nullptr;
  if (!group) return;
  if (!group->widget) group->widget = parent->widget;
  master = group;
  parent_layer = parent;
  // Called for its side effect, with the result dropped: a layer with an HK_Layer_Edit part gets
  // its edit helpers made here.
  legend_index_of(parent);
  if (group->source_part) {
    KOF_retain();  // the source part holds its arranger
    group->source_part->set_KOT_arranger(this);
  }
  if (HK_Cell_Grid *grid = HK_layout_cells_of(group->source_part)) {
    grid->HK_align_column_code(0, 6);  // right, vertically centred
    grid->HK_align_column_code(1, 4);  // left, vertically centred
    grid->set_HK_layout_mode(2);
    grid->set_HK_cell_margin(KOT_Point{0, 0});
    grid->set_HK_cell_spacing(KOT_Point{2, 2});
    grid->set_HK_creates_cells(0);
  }
  legend_resize(group, legend_resize_flags(legend_corner));
  legend_edit_flags(group);
}

// Needs parent_layer, so the group has to be made first. A failure leaves the background null, and
// the later steps then go on without one.
void HK_Legend::HK_make_background() {
  KOT_Graphic_Master *made = parent_layer ? HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(parent_layer)
                                          : nullptr;
  if (!made) return;
  if (!made->widget) made->widget = parent_layer->widget;
  background = made;
  legend_edit_flags(made);
  if (HK_Graphic_Attributes *a = legend_attributes_of(made)) {
    a->line_width = 0.25f;
    a->stroke_mode = HK_STROKE_DEVICE_PIXELS;
    a->fill_mode = HK_FILL_WINDING;
  }
  legend_resize(made, legend_resize_flags(legend_corner));
}

// Makes an existing legend ready for a rebuild: the resize flags are set again because the corner
// may have changed since the graphics were made, and the old entries are released so that the new
// ones do not add to them.
void HK_Legend::HK_prepare_entries() {
  legend_resize(master, legend_resize_flags(legend_corner));
  legend_resize(background, legend_resize_flags(legend_corner));
  if (HK_Graphic_List *entries = get_HK_entry_list()) entries->HK_release_all_graphics();
}

// Hands a finished symbol or label over to the group. Entries get resize flags of 0, unlike the
// group and background, whose flags follow the corner.
void HK_Legend::settle_entry(KOT_Graphic_Master *entry) {
  legend_resize(entry, 0);
  legend_edit_flags(entry);
  entry->set_KOT_owning_graph(master);
  if (!entry->widget && master) entry->widget = master->widget;
  if (HK_Graphic_List *entries = get_HK_entry_list()) entries->HK_add_graphic(entry);  // the group's now
}

// Makes one symbol, which belongs to the caller until settle_entry passes it on. Sample and colour
// may both be null: a line then takes the default stroke colour and a swatch the default fill.
// Null is returned when the graphic could not be made or a tag was asked for and the sample has
// none.
KOT_Graphic_Master *HK_Legend::new_symbol(uint32_t kind, KOT_Graphic_Master *sample, KOT_Color_Value *color) {
  KOT_Graphic_Master *owner = master ? master->owner_graphic : nullptr;
  HK_Graphic_Attributes *from = legend_attributes_of(sample);
  KOT_Graphic_Master *symbol = nullptr;
  if (kind == HK_LEGEND_SYMBOL_TAG) {
    ZQ_Root *tag = nullptr;
    // The tag is asked for by name, so the sample's draw part needs no particular class. The tag
    // itself stays with the sample; the legend gets a copy.
    KOT_send_for(sample ? sample->draw_part : nullptr, "get_HK_tag_graphic", '@', &tag);
    auto *tag_graphic = dynamic_cast<KOT_Graphic_Master *>(tag);
    return tag_graphic ? HK_copy_graphic_for_owner(tag_graphic, owner) : nullptr;
  }
  const bool line = kind == HK_LEGEND_SYMBOL_LINE;
  const bool circle = kind == HK_LEGEND_SYMBOL_FORCED_CIRCLE;
  HK_Class_Information *information = line     ? HK_Line::HK_class_information()
                                      : circle ? HK_Circle::HK_class_information()
                                               : HK_Rectangle::HK_class_information();
  symbol = information->HK_new_graphic_with_parent(owner);
  if (!symbol) return nullptr;
  HK_Graphic_Attributes *a = legend_attributes_of(symbol);
  // A line sample is 30 wide with no height, a swatch 15 by 15. The grid then sizes its cells from
  // these frames and the labels.
  const KOT_Rectangle frame = line ? KOT_Rectangle{{0, 0}, {30, 0}} : KOT_Rectangle{{0, 0}, {15, 15}};
  if (circle)
    if (auto *shape = dynamic_cast<HK_Circle_Source *>(symbol->source_part)) shape->set_HK_arc_closure(0);
  if (a && line) {
    if (from) {
      a->stroke_mode = from->stroke_mode;
      a->line_join = from->line_join;
      a->line_cap = from->line_cap;
      a->line_width = from->line_width;
      // The dash array is copied element by element, so the symbol and its sample do not share one
      // and can be changed or released apart.
      if (from->line_dash) {
        ZQ_RELEASE(a->line_dash);
        a->line_dash = (new KOF_Float_Array)->KOF_init();
        for (uint32_t k = 0; k < from->line_dash->length; ++k)
          a->line_dash->KOF_float_array_append_element(from->line_dash->elements[k]);
      }
    }
    legend_set_color(&a->stroke_color, from && from->stroke_color ? from->stroke_color : stroke_default_color);
  } else if (a) {
    // Swatches take no line attributes from the sample: they are filled, and framed only when
    // frames_symbols is set.
    a->fill_mode = HK_FILL_WINDING;
    if (frames_symbols) {
      a->stroke_mode = HK_STROKE_VIEW_POINTS;
      a->line_join = 0;
      a->line_cap = 0;
      a->line_width = symbol_frame_width;
      legend_set_color(&a->stroke_color, stroke_default_color);
    } else {
      a->stroke_mode = HK_STROKE_NONE;
    }
    legend_set_color(&a->fill_color, color ? color : fill_default_color);
  }
  // The frame is set before the draw part pulls from the source; the other way round it would draw
  // from the old geometry.
  symbol->source_part->HK_set_frame(frame);
  if (symbol->draw_part) symbol->draw_part->HK_pull_source_data();
  return symbol;
}

namespace {

// The default font of the user facility the graphic's page belongs to
// (through its view's page layer and document), else of the shared
// facility; nil without either.
KOT_Font *legend_default_font(KOT_Graphic_Master *graphic) {
  // Any missing link in this chain, from a null widget to a document of another kind, leads to the
  // shared facility and is no failure.
  auto *view = graphic ? dynamic_cast<KOT_View_Master *>(graphic->widget) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *document = page ? dynamic_cast<KOT_Controls_Holder *>(page->get_KOT_document()) : nullptr;
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  if (!facility) facility = KOT_User_Facility::get_KOT_shared_user_facility();
  KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
  return cover ? cover->get_KOT_default_font() : nullptr;
}

}  // namespace

KOT_Graphic_Master *HK_Legend::new_label(KOF_Widestring *text) {
  KOT_Graphic_Master *owner = master ? master->owner_graphic : nullptr;
  KOT_Graphic_Master *made = HK_Label::HK_class_information()->HK_new_graphic_with_parent(owner);
  if (!made) return nullptr;
  if (auto *draw = dynamic_cast<HK_Label_Draw *>(made->draw_part)) draw->set_HK_text_alignment(4);  // left, centred
  // The font first: the text is measured in it, and the entry's cell (so
  // the legend's frame) is sized to that measure.
  if (auto *source = dynamic_cast<HK_Label_Source *>(made->source_part)) {
    source->set_HK_font(legend_default_font(made));
    source->HK_set_text(text);
  }
  return made;
}

// Works in three passes: choose a symbol kind and text mode per graphic, add the symbols, then add
// the labels, so the list comes out in halves without interleaving. With three graphics, the
// second undescribed and includes_undescribed off, the order is S0 S2 L0 L2. The group must exist
// already.
void HK_Legend::HK_collect_entries_from_layer(ZQ_Root *data_layer) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(data_layer);
  HK_Graphic_List *graphics = layer ? HK_graphic_list_of(layer->draw_part) : nullptr;
  const uint32_t m = graphics ? graphics->get_HK_graphic_count() : 0;
  if (m == 0 || !master) return;
  // Mode 1 takes the graphic's own description, mode 2 a numbered text, and 0 leaves the graphic
  // out.
  std::vector<uint32_t> kinds(m, HK_LEGEND_SYMBOL_NONE), modes(m, 0);
  bool any = false;
  for (uint32_t i = 0; i < m; ++i) {
    KOT_Graphic_Master *g = graphics->HK_graphic_at_index(i);
    auto *e = g ? dynamic_cast<HK_Graphic_Edit *>(g->edit_part) : nullptr;
    uint32_t kind = legend_type == HK_LEGEND_CIRCLES   ? uint32_t(HK_LEGEND_SYMBOL_FORCED_CIRCLE)
                    : legend_type == HK_LEGEND_SQUARES ? uint32_t(HK_LEGEND_SYMBOL_FORCED_SQUARE)
                    : e                                ? e->HK_paint_kind()
                                                       : 0;
    // Graphics without an HK_Graphic_Edit part are left out. Being unpainted excludes a graphic
    // only when the kind is chosen by paint; with fixed circles or squares it is still listed.
    if (!e || (legend_type == HK_LEGEND_BY_PAINT && kind == 0)) continue;
    uint32_t mode = 0;
    if (legend_description_of(g, nullptr)) mode = 1;
    else if (includes_undescribed) mode = 2;
    else kind = 0;
    kinds[i] = kind;
    modes[i] = kind ? mode : 0;
    any = any || modes[i] > 0;
  }
  // With nothing to list the group stays empty, and settle_built_entries then drops the legend.
  if (!any) return;
  // Maps a display position to a graphic. With m = 3 and reversal on, positions 0, 1, 2 give
  // graphics 2, 1, 0; both passes have to use it, or labels would stand beside the wrong symbols.
  auto index_at = [&](uint32_t p) { return reverses_entries ? m - 1 - p : p; };
  for (uint32_t p = 0; p < m; ++p) {
    const uint32_t i = index_at(p);
    if (kinds[i] == HK_LEGEND_SYMBOL_NONE) continue;
    KOT_Graphic_Master *g = graphics->HK_graphic_at_index(i);
    HK_Graphic_Attributes *a = legend_attributes_of(g);
    KOT_Color_Value *color = nullptr;
    if (kinds[i] == HK_LEGEND_SYMBOL_SQUARE) color = a ? a->fill_color : nullptr;
    else if (kinds[i] >= HK_LEGEND_SYMBOL_FORCED_CIRCLE) color = static_cast<HK_Graphic_Edit *>(g->edit_part)->HK_paint_color();
    if (KOT_Graphic_Master *symbol = new_symbol(kinds[i], g, color)) settle_entry(symbol);
  }
  for (uint32_t p = 0; p < m; ++p) {
    const uint32_t i = index_at(p);
    if (kinds[i] == HK_LEGEND_SYMBOL_NONE) continue;
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
    if (modes[i] == 1) legend_description_of(graphics->HK_graphic_at_index(i), text.get());
    else text.reset((new KOF_Widestring)->KOF_init_from_utf8(("Data " + std::to_string(i + 1)).c_str()));
    if (KOT_Graphic_Master *label = new_label(text.get())) settle_entry(label);
  }
}

// Adds a circle and its label next to each other, so a list filled by this method alternates and
// needs HK_interleave_entries before layout. Empty or null text is turned away unless
// includes_undescribed is set; the label is then blank.
void HK_Legend::HK_add_entry_with_color_text(KOT_Color_Value *color, KOF_Widestring *text) {
  if ((!text || text->length == 0) && !includes_undescribed) return;
  if (!master) return;
  if (KOT_Graphic_Master *symbol = new_symbol(HK_LEGEND_SYMBOL_FORCED_CIRCLE, nullptr, color)) settle_entry(symbol);
  ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
  if (KOT_Graphic_Master *label = new_label(text ? text : empty.get())) settle_entry(label);
}

void HK_Legend::HK_place_in_rect(KOT_Rectangle rect) {
  if (!master) return;
  // The inset of 10 leaves room for the background, which reaches 5 beyond the entries. In a
  // rectangle ending at (100, 50) the default corner puts the entries' corner at (90, 40) and the
  // background's at (95, 45), 5 short of the edge.
  move_master_corner_to(corner_target(rect, 10));
  if (background && master->bounds_part) {
    // The group's rectangle is its entries' union (as the layout set it).
    KOT_Rectangle r = master->bounds_part->bounds.reference;
    // Measured after the group has moved, so the background is fitted around the final position of
    // the entries.
    if (HK_Graphic_List *entries = get_HK_entry_list(); entries && entries->get_HK_graphic_count() > 0) {
      entries->HK_recompute_bounds();
      r = entries->get_HK_union_reference_rect();
    }
    placement_adapter->HK_bind_to_graphic(background);
    placement_adapter->HK_adapter_set_frame({{r.minimum.x - 5, r.minimum.y - 5}, {r.maximum.x + 5, r.maximum.y + 5}});
    placement_adapter->HK_bind_to_graphic(nullptr);
  }
  if (master->edit_part) master->edit_part->HK_end_change(1);
  if (background && background->edit_part) background->edit_part->HK_end_change(1);
  // The layer's bounds come last, when both group and background have their final frames.
  if (HK_Legend_Layer_Index index = legend_index_of(master->owner_graphic)) index->HK_recompute_all_bounds();
}

void HK_Legend::HK_register_in_layer() {
  HK_Legend_Layer_Index index = legend_index_of(parent_layer);
  if (!index) return;
  if (background) index->HK_register_graphic(background);
  if (master) index->HK_register_graphic(master);
}

void HK_Legend::HK_unregister_from_layer() {
  HK_Legend_Layer_Index index = legend_index_of(parent_layer);
  if (!index) return;
  if (background) index->HK_unregister_graphic(background);
  if (master) index->HK_unregister_graphic(master);
}

// Builds or rebuilds the legend from the data layer. The parent counts only when there is no group
// yet; an existing group stays in the layer it was made in.
void HK_Legend::HK_make_legend_in_layer_from_layer_in_rect(ZQ_Root *parent, ZQ_Root *data_layer, KOT_Rectangle rect) {
  // Noted before the group is made, since afterwards master no longer tells a new group from an
  // old one. The same goes for the background, and settle_built_entries needs both answers.
  const bool new_group = master == nullptr;
  if (new_group) HK_make_group_in_layer(parent);
  if (!master) return;
  const bool new_background = background == nullptr;
  if (new_background) HK_make_background();
  HK_prepare_entries();
  HK_collect_entries_from_layer(data_layer);
  HK_finish_entries();
  settle_built_entries(new_group, new_background, rect);
}

// After the entries: an empty legend lets go of its graphics (made ones
// released, older ones out of the layer); otherwise it is laid out, placed,
// and what was made now registered, the background first.
void HK_Legend::settle_built_entries(bool new_group, bool new_background, KOT_Rectangle rect) {
  HK_Legend_Layer_Index index = legend_index_of(parent_layer);
  HK_Graphic_List *entries = get_HK_entry_list();
  // Fewer than two entries means not even one symbol with its label.
  if (!entries || entries->get_HK_graphic_count() < 2) {
    if (background) {
      if (new_background) background->KOF_release();
      else if (index) index->HK_unregister_graphic(background);
    }
    background = nullptr;
    // The field is cleared before the group is let go, so this object never holds a pointer to a
    // released group.
    KOT_Graphic_Master *group = master;
    master = nullptr;
    if (new_group) group->KOF_release();  // its source part lets go of this arranger
    else if (index) index->HK_unregister_graphic(group);
    return;
  }
  HK_layout_entries();
  HK_place_in_rect(rect);
  if (index) {
    if (new_background && background) index->HK_register_graphic(background);
    if (new_group) index->HK_register_graphic(master);
  }
}

// Only stores the corner. An existing legend takes it up at its next build, where
// HK_prepare_entries sets the resize flags and placement reads it.
void HK_Legend::HK_set_legend_position(uint32_t code) { legend_corner = code; }

// One swatch entry per graphic of the data layer, built from the graphics'
// own attributes and descriptions (the entries do not need edit parts, so
// graphics made without them are listed too).
void HK_Legend::HK_place_legend_in_data_layer_frame(ZQ_Root *root_layer, ZQ_Root *data_layer, KOT_Rectangle frame) {
  auto *root = dynamic_cast<KOT_Graphic_Master *>(root_layer);
  if (!root) return;
  // A legend standing in another layer is taken out there and built afresh, because its graphics
  // were made for that parent.
  if (master && parent_layer != root) HK_remove_legend();
  const bool new_group = master == nullptr;
  if (new_group) HK_make_group_in_layer(root);
  if (!master) return;
  const bool new_background = background == nullptr;
  if (new_background) HK_make_background();
  HK_prepare_entries();
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(data_layer);
  HK_Graphic_List *graphics = layer ? HK_graphic_list_of(layer->draw_part) : nullptr;
  const uint32_t m = graphics ? graphics->get_HK_graphic_count() : 0;
  for (uint32_t p = 0; p < m; ++p) {
    const uint32_t i = reverses_entries ? m - 1 - p : p;
    KOT_Graphic_Master *g = graphics->HK_graphic_at_index(i);
    HK_Graphic_Attributes *a = legend_attributes_of(g);
    // A graphic without attributes is passed over as well. One with both a fill and a stroke shows
    // its fill colour.
    if (!a || (a->fill_mode == 0 && a->stroke_mode == 0)) continue;  // nothing painted
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
    if (!legend_description_of(g, text.get())) {
      if (!includes_undescribed) continue;
      // Filled in here because HK_add_entry_with_color_text would make a blank label; the number
      // again follows the place in the data layer, not the row.
      text->KOF_set_from_utf8(("Data " + std::to_string(i + 1)).c_str());
    }
    HK_add_entry_with_color_text(a->fill_mode != 0 ? a->fill_color : a->stroke_color, text.get());
  }
  HK_finish_entries();
  // The loop added alternating pairs, and the layout inside settle_built_entries expects halves,
  // so this has to come between the two.
  HK_interleave_entries();
  settle_built_entries(new_group, new_background, frame);
}

void HK_Legend::HK_remove_legend() {
  // Has to come first: it finds the index through parent_layer and the graphics through the other
  // two fields, all of which are cleared below.
  HK_unregister_from_layer();
  // Unregistering released both graphics (the group let go of this arranger).
  background = nullptr;
  master = nullptr;
  parent_layer = nullptr;
}

extern "C" void HK_legend_class_setup(int32_t) { legend_keys(); }

ZQ_DEFINE_CLASS(HK_Legend_Base, HK_Legend_Maker_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Legend, HK_Legend_Base, {}, {})
ZQ_DEFINE_CLASS(HK_Attribute_Qualifier, ZQ_Root, {}, {})
