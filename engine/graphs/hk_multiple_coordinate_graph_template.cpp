/*
 * Builds and rearranges the axes, grids and coordinate mappings of a graph that has one shared X
 * axis and a list of Y axes. The lists run in step: Y axis i, coordinate i and the two axis-index
 * entries at i belong together. The class setters check their arguments, make a locked axis and
 * pass it to the kind setters, which swap it in and build new mappings. A swap moves the data
 * layers, their graphics, the focus and the read-out to the new mapping before the old one is
 * released. Autoscaling and fitting then work from the same lists.
 */
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"

#include "engine/axes/hk_axis_class_makers.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_grid.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The titles of X axes 0 to 15, then of Y axes 0 to 15.
const char *const k_mcg_tpl_titles[2 * HK_MULTIPLE_GRAPH_TITLED_AXES] = {
    "X Axis One",    "X Axis Two",      "X Axis Three",    "X Axis Four",    "X Axis Five",   "X Axis Six",
    "X Axis Seven",  "X Axis Eight",    "X Axis Nine",     "X Axis Ten",     "X Axis Eleven", "X Axis Twelve",
    "X Axis Thirteen", "X Axis Fourteen", "X Axis Fifteen", "X Axis Sixteen", "Y Axis One",    "Y Axis Two",
    "Y Axis Three",  "Y Axis Four",     "Y Axis Five",     "Y Axis Six",     "Y Axis Seven",  "Y Axis Eight",
    "Y Axis Nine",   "Y Axis Ten",      "Y Axis Eleven",   "Y Axis Twelve",  "Y Axis Thirteen", "Y Axis Fourteen",
    "Y Axis Fifteen", "Y Axis Sixteen"};

// The mapping classes by x kind (1 linear, 2 logarithmic, 3 date) and y
// kind (1 linear, 2 logarithmic), resolved once through the decodable-class
// list.
const char *const k_mcg_tpl_mapping_names[3][2] = {
    {"HK_Linear_Mapping", "HK_Y_Log_Mapping"},
    {"HK_X_Log_Mapping", "HK_Log_Log_Mapping"},
    {"HK_Coordinate_Mapping_Variant", "HK_Date_Y_Log_Mapping"},
};

// The row is the x kind minus 1 and the column the y kind minus 1. Entries start null, so a pair
// that was never filled reads as no class.
struct Mcg_Tpl_Mapping_Table {
  ZQ_Class *classes[3][2] = {};
};

// The first caller fills the table and concurrent callers wait in call_once until it is full, so
// readers need no lock afterwards. The look-up is not repeated: what it gave for a name the first
// time stays for the rest of the process.
const Mcg_Tpl_Mapping_Table &mcg_tpl_mapping_table() {
  static std::once_flag once;
  static Mcg_Tpl_Mapping_Table table;
  std::call_once(once, [] {
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 2; ++y) {
        const char *name = k_mcg_tpl_mapping_names[x][y];
        table.classes[x][y] = KOT_registered_class_named(name, static_cast<uint32_t>(std::strlen(name)));
      }
  });
  return table;
}

// The scale kind a mapping's class answers (0 for nil or a class without
// the operation).
uint32_t mcg_tpl_scale_kind(const ZQ_Root *mapping, const char *selector) {
  // The kind is asked of the class, not of the mapping object. A null mapping gives 0, which the
  // mapping table has no entry for, so the 0 passes through new_mapping as a null mapping.
  if (!mapping) return 0;
  ZQ_Class *cls = mapping->get_KOF_class();
  const ZQ_Selector sel = KOF_selector_from_name(selector);
  const ZQ_Method_Entry *entry = cls->KOF_class_method_for_selector(sel);
  uint32_t kind = 0;
  // The signature is checked before the call because the result is written straight into a 32-bit
  // variable; a method with another result type or with arguments must not be performed here.
  if (!entry || entry->result_type() != 'I' || entry->argument_count() != 0) return 0;
  return cls->KOF_perform_selector_with_arguments(sel, "I", nullptr, &kind) ? kind : 0;
}

// Null array, index past the end, null entry and an entry that is not a graphic all give null.
// Callers rely on this, since removing a Y axis leaves a null entry in the list.
KOT_Graphic_Master *mcg_tpl_axis(KOF_Object_Array *axes, uint32_t i) {
  return axes && i < axes->length ? dynamic_cast<KOT_Graphic_Master *>(axes->elements[i]) : nullptr;
}

uint32_t mcg_tpl_count(const KOF_Object_Array *a) { return a ? a->length : 0; }

HK_Axis_Autoscaler *mcg_tpl_autoscaler(KOT_Graphic_Master *axis) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  return draw ? draw->get_HK_axis_autoscaler() : nullptr;
}

void mcg_tpl_report(const ZQ_Root *object, const char *selector, const std::string &note) {
  hk_parts::fix_algorithm(KOF_selector_from_name(selector), object, note.c_str());
}

// A null class is of no kind, so the setters' checks refuse a missing class and a wrong one with
// the same test.
bool mcg_tpl_is_kind(ZQ_Class *cls, ZQ_Class *kind) { return cls && cls->KOF_is_subclass_of_class(kind); }

// The graph edit part forgets a member that is about to go (it may be the
// child a hit found).
void mcg_tpl_forget_member(KOT_Graphic_Master *graph, KOT_Graphic_Master *member) {
  // Both the current and the saved hit child are raw pointers compared by address, so this has to
  // run while the member still exists, before its release.
  auto *edit = graph ? dynamic_cast<HK_Graph_Edit *>(graph->edit_part) : nullptr;
  if (!edit || !member) return;
  if (edit->get_HK_hit_child() == member) edit->set_HK_hit_child(nullptr);
  if (edit->get_HK_saved_hit_child() == member) edit->set_HK_saved_hit_child(nullptr);
}

// A layer's draw part's mapping list becomes a copy of the list.
void mcg_tpl_copy_mappings(KOT_Graphic_Master *layer, KOF_Object_Array *mappings) {
  auto *draw = layer ? dynamic_cast<HK_Layer_Draw *>(layer->draw_part) : nullptr;
  // The same-list test matters: setting the length to 0 would empty the source as well, and
  // nothing would be left to copy.
  if (!draw || !draw->subcoordinates || !mappings || draw->subcoordinates == mappings) return;
  draw->subcoordinates->length = 0;
  for (uint32_t i = 0; i < mappings->length; ++i) KOF_object_array_append(draw->subcoordinates, mappings->elements[i]);
}

HK_Graphic_Draw *mcg_tpl_draw_of(KOT_Graphic_Master *g) { return g ? dynamic_cast<HK_Graphic_Draw *>(g->draw_part) : nullptr; }

// Grows the array to `length` entries of `value` (nothing when it is that
// long already).
void mcg_tpl_grow(KOF_Unsigned_Array *a, uint32_t length) {
  while (a && a->length < length) KOF_unsigned_array_append(a, 0);
}
// Added entries are null, which the readers here take as "no axis" or "no mapping". A list that is
// already long enough is left alone; it is never shortened.
void mcg_tpl_grow(KOF_Object_Array *a, uint32_t length) {
  while (a && a->length < length) KOF_object_array_append(a, nullptr);
}

}  // namespace

HK_Multiple_Coordinate_Graph_Template *HK_Multiple_Coordinate_Graph_Template::KOF_init() {
  if (!HK_Graph_Template::KOF_init()) return nullptr;
  return this;
}

// The cast is done on each call, so a missing graph or one of another kind gives null. The other
// methods start with this test and do nothing in that case.
HK_Multiple_Coordinate_Graph *HK_Multiple_Coordinate_Graph_Template::get_HK_multiple_coordinate_graph() const {
  return dynamic_cast<HK_Multiple_Coordinate_Graph *>(graph);
}

HK_Multiple_Coordinate_Graph_Draw *HK_Multiple_Coordinate_Graph_Template::graph_draw() const {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  return g ? dynamic_cast<HK_Multiple_Coordinate_Graph_Draw *>(g->draw_part) : nullptr;
}

KOT_Graphic_Master *HK_Multiple_Coordinate_Graph_Template::background_layer() const {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  return g ? g->background_layer : nullptr;
}

// Kinds count from 1, the table from 0: x kind 3 with y kind 2 reads classes[2][1],
// HK_Date_Y_Log_Mapping. Kind 0, the answer for a mapping whose scale kind is unknown, falls
// outside the range and gives null.
ZQ_Class *HK_Multiple_Coordinate_Graph_Template::HK_mapping_class_for_x_kind_y_kind(uint32_t x_kind, uint32_t y_kind) {
  if (x_kind < 1 || x_kind > 3 || y_kind < 1 || y_kind > 2) return nullptr;
  return mcg_tpl_mapping_table().classes[x_kind - 1][y_kind - 1];
}

const char *HK_Multiple_Coordinate_Graph_Template::HK_x_axis_title_text(uint32_t index) {
  return index < HK_MULTIPLE_GRAPH_TITLED_AXES ? k_mcg_tpl_titles[index] : nullptr;
}

// The Y titles follow the X titles in one table: index 2 reads entry 16 + 2 = 18, "Y Axis Three".
// An index past the titled axes gives null, which new_axis turns into an empty title.
const char *HK_Multiple_Coordinate_Graph_Template::HK_y_axis_title_text(uint32_t index) {
  return index < HK_MULTIPLE_GRAPH_TITLED_AXES ? k_mcg_tpl_titles[HK_MULTIPLE_GRAPH_TITLED_AXES + index] : nullptr;
}

// The index is ignored: all coordinates share X axis 0, and the Y setter writes 0 into
// x_axis_indices to match.
KOT_Graphic_Master *HK_Multiple_Coordinate_Graph_Template::HK_x_axis_at(uint32_t) {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  return g ? mcg_tpl_axis(g->x_axes, 0) : nullptr;
}

KOT_Graphic_Master *HK_Multiple_Coordinate_Graph_Template::HK_y_axis_at(uint32_t index) {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  return g ? mcg_tpl_axis(g->y_axes, index) : nullptr;
}

HK_Coordinate_Mapping *HK_Multiple_Coordinate_Graph_Template::HK_subcoordinate_at(uint32_t index) {
  HK_Multiple_Coordinate_Graph_Draw *draw = graph_draw();
  return draw ? draw->HK_coordinate_at(index) : nullptr;
}

// The object is not looked at; the index alone picks the coordinate.
HK_Coordinate_Mapping *HK_Multiple_Coordinate_Graph_Template::HK_subcoordinate_for_at(ZQ_Root *, uint32_t index) {
  return HK_subcoordinate_at(index);
}

// ---- Titles ----

void HK_Multiple_Coordinate_Graph_Template::set_axis_title(KOT_Graphic_Master *axis, KOF_Widestring *title) {
  // An axis without an axis draw part or a title label is passed over silently, so callers may
  // hand in the result of a failed look-up.
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  KOT_Graphic_Master *label = draw ? draw->get_HK_axis_title_graphic() : nullptr;
  if (!label || !label->draw_part) return;
  // A null title hides the label and leaves its old text in place; a later title that is not null
  // shows it again.
  if (!title) {
    label->draw_part->set_KOT_does_draw(0);
    return;
  }
  // The text goes in first, then the label's draw part pulls it, and the title is laid out last,
  // so that the layout works from the new text and not from the one before. With relayout_titles
  // off, the title keeps its position.
  if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) source->HK_set_text(title);
  label->draw_part->set_KOT_does_draw(1);
  label->draw_part->HK_pull_source_data();
  if (relayout_titles) draw->HK_layout_title();
}

// Unlike HK_x_axis_at, this looks the index up in the list itself. With one X axis, index 1 finds
// nothing and the title of axis 0 does not change.
void HK_Multiple_Coordinate_Graph_Template::HK_set_x_axis_title_at(KOF_Widestring *title, uint32_t index) {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  set_axis_title(g ? mcg_tpl_axis(g->x_axes, index) : nullptr, title);
}

void HK_Multiple_Coordinate_Graph_Template::HK_set_y_axis_title_at(KOF_Widestring *title, uint32_t index) {
  set_axis_title(HK_y_axis_at(index), title);
}

void HK_Multiple_Coordinate_Graph_Template::set_axis_title_color(KOT_Graphic_Master *axis, KOT_Color_Value *color) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  KOT_Graphic_Master *label = draw ? draw->get_HK_axis_title_graphic() : nullptr;
  auto *label_draw = label ? dynamic_cast<HK_Label_Draw *>(label->draw_part) : nullptr;
  // The colour is copied into the label's own colour value, so the label does not depend on the
  // caller's object afterwards. A null colour changes nothing.
  if (!label_draw || !color) return;
  if (KOT_Color_Value *text_color = label_draw->get_HK_text_color()) text_color->KOT_copy_from_color(color);
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(label->edit_part)) edit->HK_set_highlight(0);
}

void HK_Multiple_Coordinate_Graph_Template::HK_set_x_axis_title_color_at(KOT_Color_Value *color, uint32_t index) {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  set_axis_title_color(g ? mcg_tpl_axis(g->x_axes, index) : nullptr, color);
}

void HK_Multiple_Coordinate_Graph_Template::HK_set_y_axis_title_color_at(KOT_Color_Value *color, uint32_t index) {
  set_axis_title_color(HK_y_axis_at(index), color);
}

// Hands over the text alone: the colour and the drawn state of the target label stay as they are,
// and no pull or layout is asked for here. If either side lacks a label, or both are the same
// label, nothing happens.
void HK_Multiple_Coordinate_Graph_Template::HK_copy_axis_title_from_to(KOT_Graphic_Master *from, KOT_Graphic_Master *to) {
  HK_Axis_Draw *from_draw = HK_axis_draw_of(from);
  HK_Axis_Draw *to_draw = HK_axis_draw_of(to);
  KOT_Graphic_Master *from_label = from_draw ? from_draw->get_HK_axis_title_graphic() : nullptr;
  KOT_Graphic_Master *to_label = to_draw ? to_draw->get_HK_axis_title_graphic() : nullptr;
  auto *from_source = from_label ? dynamic_cast<HK_Label_Source *>(from_label->source_part) : nullptr;
  auto *to_source = to_label ? dynamic_cast<HK_Label_Source *>(to_label->source_part) : nullptr;
  if (!from_source || !to_source || from_source == to_source) return;
  to_source->HK_set_text(from_source->get_HK_text());
}

// ---- Making mappings and axes ----

HK_Coordinate_Mapping *HK_Multiple_Coordinate_Graph_Template::new_mapping(uint32_t x_kind, uint32_t y_kind) {
  // Gives a new mapping that the caller owns, or null when the kinds have no class or the class
  // found is not a coordinate mapping. The check comes before the static_cast, which would not
  // notice a wrong class.
  ZQ_Class *cls = HK_mapping_class_for_x_kind_y_kind(x_kind, y_kind);
  if (!mcg_tpl_is_kind(cls, HK_Coordinate_Mapping::KOF_class_record())) return nullptr;
  auto *mapping = static_cast<HK_Coordinate_Mapping *>(cls->KOF_alloc()->KOF_init());
  if (!mapping) return nullptr;
  // Hung under the graph's enclosing mapping.
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  // The mapping of the graphic that owns the graph is preferred; the graph's own mapping is the
  // fallback when there is no owner or the owner has none. With neither, the new mapping gets null
  // for both links.
  HK_Graphic_Draw *owner_draw = g ? mcg_tpl_draw_of(g->owner_graphic) : nullptr;
  HK_Coordinate_Mapping *enclosing = owner_draw ? owner_draw->coordinate_mapping : nullptr;
  if (!enclosing && g && mcg_tpl_draw_of(g)) enclosing = mcg_tpl_draw_of(g)->coordinate_mapping;
  mapping->set_HK_device_mapping(enclosing);
  mapping->set_HK_page_point_mapping(enclosing ? enclosing->page_point_mapping : nullptr);
  return mapping;
}

// Makes an axis on the background layer with its formatter, autoscaler and title, and returns it
// for a kind setter to put in the list. The classes are cast without a test here, so callers must
// have checked them; the grid may be null.
KOT_Graphic_Master *HK_Multiple_Coordinate_Graph_Template::new_axis(ZQ_Class *axis_class, ZQ_Class *formatter_class,
                                                                   ZQ_Class *autoscaler_class,
                                                                   KOT_Graphic_Master *grid, const char *title) {
  KOT_Graphic_Master *axis = HK_new_axis_of_class_named(axis_class->name, background_layer());
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  if (draw) {
    auto *formatter = static_cast<HK_Tick_Label_Formatter *>(formatter_class->KOF_alloc());
    formatter->init_HK_with_axis(axis);
    auto *scaler = static_cast<HK_Axis_Autoscaler *>(autoscaler_class->KOF_alloc());
    scaler->init_HK_with_axis(axis);
    // The autoscaler is given its graph and grid before the draw part takes it, so it is complete
    // by the time the axis can use it.
    scaler->set_HK_autoscaled_graph(graph);
    scaler->set_HK_autoscaled_grid(grid);
    draw->set_HK_tick_label_formatter(formatter);
    draw->set_HK_axis_autoscaler(scaler);
    // Past the titled axes the title is empty.
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title ? title : ""));
    set_axis_title(axis, text.get());
  }
  HK_lock_graph_member(axis);
  return axis;
}

// The two data layers keep their own mapping lists, not a shared one. Any change to the graph's
// list must be followed by this call, and before the old mappings are released, or the layers
// would still hold pointers to them.
void HK_Multiple_Coordinate_Graph_Template::copy_mappings_to_data_layers() {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  HK_Multiple_Coordinate_Graph_Draw *draw = graph_draw();
  if (!g || !draw) return;
  mcg_tpl_copy_mappings(g->data_background_layer, draw->subcoordinates);
  mcg_tpl_copy_mappings(g->data_foreground_layer, draw->subcoordinates);
}

// ---- The X axis ----

void HK_Multiple_Coordinate_Graph_Template::HK_set_x_axis_class_grid_class_formatter_class_autoscaler_class_kind(
    ZQ_Class *axis_class, ZQ_Class *grid_class, ZQ_Class *formatter_class, ZQ_Class *autoscaler_class,
    uint32_t x_kind) {
  // Everything is checked before anything is made, so a refused call leaves the graph as it was.
  // The grid class is optional; the other three are required.
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  if (!g) return;
  const char *selector = "HK_set_x_axis_class:grid_class:formatter_class:autoscaler_class:kind:";
  if (!mcg_tpl_is_kind(axis_class, HK_Axis::KOF_class_record()) ||
      !mcg_tpl_is_kind(formatter_class, HK_Tick_Label_Formatter::KOF_class_record()) ||
      !mcg_tpl_is_kind(autoscaler_class, HK_Axis_Autoscaler::KOF_class_record()) ||
      (grid_class && !mcg_tpl_is_kind(grid_class, HK_Grid::KOF_class_record()))) {
    mcg_tpl_report(this, selector, "An axis, formatter, autoscaler or grid class is missing or not of its kind.");
    return;
  }
  KOT_Graphic_Master *first = mcg_tpl_axis(g->x_axes, 0);
  // An axis of this very class stays, and the other arguments, the kind among them, are then not
  // used. To change the scale kind alone, pass the axis already in place to HK_set_x_axis_kind.
  if (first && first->get_KOF_class() == axis_class) return;
  KOT_Graphic_Master *grid = nullptr;
  if (grid_class) {
    grid = HK_new_grid_of_class_named(grid_class->name, background_layer());
    HK_lock_graph_member(grid);
    g->set_HK_x_grid(grid);
    // The grid before is gone: no autoscaler keeps pointing at it.
    for (uint32_t i = 0; i < mcg_tpl_count(g->x_axes); ++i)
      if (HK_Axis_Autoscaler *scaler = mcg_tpl_autoscaler(mcg_tpl_axis(g->x_axes, i))) scaler->set_HK_autoscaled_grid(grid);
  }
  // The axis starts with the default title of index 0; HK_set_x_axis_kind then copies the text of
  // the axis it replaces over it, so a title set earlier survives the change of class.
  KOT_Graphic_Master *axis = new_axis(axis_class, formatter_class, autoscaler_class, grid, HK_x_axis_title_text(0));
  if (HK_Axis_Draw *draw = HK_axis_draw_of(axis)) draw->set_HK_axis_offset(0);
  HK_set_x_axis_kind(axis, x_kind);
}

// Takes over the caller's reference to the axis: it ends up in the list or, when the graph or its
// draw part is missing, is released here. The caller must not release it again.
void HK_Multiple_Coordinate_Graph_Template::HK_set_x_axis_kind(KOT_Graphic_Master *axis, uint32_t x_kind) {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  HK_Multiple_Coordinate_Graph_Draw *draw = graph_draw();
  if (!g || !draw || !axis) {
    if (axis) axis->KOF_release();
    return;
  }
  KOT_Graphic_Master *old_axis = mcg_tpl_axis(g->x_axes, 0);
  // Passing the axis that is already in place skips the swap, so it is not released, and just the
  // mappings are rebuilt for the new x kind.
  if (old_axis != axis) {
    // The title is copied and the edit part forgets the old axis while that axis still exists; its
    // release has to come last.
    HK_copy_axis_title_from_to(old_axis, axis);
    if (g->x_axes->length == 0) KOF_object_array_append(g->x_axes, axis);
    else g->x_axes->elements[0] = axis;
    mcg_tpl_forget_member(g, old_axis);
    if (old_axis) old_axis->KOF_release();
  }
  // The old mappings are collected and released after the loop, since the data layers' lists and
  // the layers' draw parts may point at them until the two calls below have run.
  std::vector<HK_Coordinate_Mapping *> olds;
  for (uint32_t i = 0; i < mcg_tpl_count(draw->subcoordinates); ++i) {
    HK_Coordinate_Mapping *old = draw->HK_coordinate_at(i);
    // A coordinate whose Y axis was removed has a null entry; it stays null and gets no mapping.
    if (!old) continue;
    // The x kind is new, the y kind is read from the mapping being replaced. With x kind 3 and an
    // old y kind of 2, the coordinate gets a mapping of class HK_Date_Y_Log_Mapping.
    HK_Coordinate_Mapping *replacement = new_mapping(x_kind, mcg_tpl_scale_kind(old, "HK_y_scale_type"));
    draw->subcoordinates->elements[i] = replacement;
    HK_replace_mapping_with(old, replacement);
    olds.push_back(old);
  }
  // Nothing keeps an old mapping when it goes.
  copy_mappings_to_data_layers();
  HK_sync_focus_mapping();
  for (HK_Coordinate_Mapping *old : olds) old->KOF_release();
}

// ---- The Y axes ----

void HK_Multiple_Coordinate_Graph_Template::HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
    uint32_t index, ZQ_Class *axis_class, ZQ_Class *grid_class, ZQ_Class *formatter_class,
    ZQ_Class *autoscaler_class, uint32_t y_kind) {
  // Works like the X axis setter, but for one index of the list. The index is tested first, so one
  // past the limit is reported before any axis or grid is made.
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  if (!g) return;
  const char *selector = "HK_set_y_axis_class_at:axis_class:grid_class:formatter_class:autoscaler_class:kind:";
  if (index > HK_MULTIPLE_GRAPH_LAST_AXIS_INDEX) {
    mcg_tpl_report(this, selector, "The Y axis index " + std::to_string(index) + " is past the last one (" +
                                       std::to_string(HK_MULTIPLE_GRAPH_LAST_AXIS_INDEX) + "); nothing was changed.");
    return;
  }
  if (!mcg_tpl_is_kind(axis_class, HK_Axis::KOF_class_record()) ||
      !mcg_tpl_is_kind(formatter_class, HK_Tick_Label_Formatter::KOF_class_record()) ||
      !mcg_tpl_is_kind(autoscaler_class, HK_Axis_Autoscaler::KOF_class_record()) ||
      (grid_class && !mcg_tpl_is_kind(grid_class, HK_Grid::KOF_class_record()))) {
    mcg_tpl_report(this, selector, "An axis, formatter, autoscaler or grid class is missing or not of its kind.");
    return;
  }
  KOT_Graphic_Master *there = mcg_tpl_axis(g->y_axes, index);
  // The same class at this index means nothing to build. A null entry, as left by
  // HK_remove_y_axis_at, never matches, so a removed axis can be made again at its index.
  if (there && there->get_KOF_class() == axis_class) return;
  KOT_Graphic_Master *grid = nullptr;
  if (grid_class) {
    grid = HK_new_grid_of_class_named(grid_class->name, background_layer());
    HK_lock_graph_member(grid);
    g->set_HK_y_grid(grid);
    for (uint32_t i = 0; i < mcg_tpl_count(g->y_axes); ++i)
      if (HK_Axis_Autoscaler *scaler = mcg_tpl_autoscaler(mcg_tpl_axis(g->y_axes, i))) scaler->set_HK_autoscaled_grid(grid);
  }
  // Integer division puts the axes in pairs, one on each side: indices 0 and 1 get no offset, 2
  // and 3 one spacing, 4 and 5 two. HK_fit_plot_area_to_rect later replaces these offsets with
  // ones taken from the real widths.
  const float offset = static_cast<float>(index / 2) * HK_MULTIPLE_GRAPH_AXIS_SPACING;
  KOT_Graphic_Master *axis = new_axis(axis_class, formatter_class, autoscaler_class, grid, HK_y_axis_title_text(index));
  // new_axis has just given the autoscaler the grid; an axis past the first gives it up again.
  if (index > 0) HK_autoscaler_release_grid(mcg_tpl_autoscaler(axis));
  if (HK_Axis_Draw *draw = HK_axis_draw_of(axis)) {
    // Odd indices go to the maximum edge and move outwards with a positive offset; even ones keep
    // their placement and move with a negative one. Index 3 gets +1 spacing, index 4 gets -2
    // spacings.
    if (index % 2 == 1) {
      draw->set_HK_axis_placement(HK_AXIS_AT_MAXIMUM_EDGE);
      draw->set_HK_axis_offset(offset);
    } else {
      draw->set_HK_axis_offset(-offset);
    }
  }
  HK_set_y_axis_at_axis_kind(index, axis, y_kind);
}

// Takes over the caller's reference, as HK_set_x_axis_kind does: the axis is stored or, on any
// early return, released. It also gives the index a new mapping, even when the axis was already in
// place.
void HK_Multiple_Coordinate_Graph_Template::HK_set_y_axis_at_axis_kind(uint32_t index, KOT_Graphic_Master *axis,
                                                                     uint32_t y_kind) {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  HK_Multiple_Coordinate_Graph_Draw *draw = graph_draw();
  if (!g || !draw || !axis || index > HK_MULTIPLE_GRAPH_LAST_AXIS_INDEX) {
    if (axis && index > HK_MULTIPLE_GRAPH_LAST_AXIS_INDEX)
      mcg_tpl_report(this, "HK_set_y_axis_at:axis:kind:",
                     "The Y axis index " + std::to_string(index) + " is past the last one; the axis was released.");
    if (axis) axis->KOF_release();
    return;
  }
  HK_Coordinate_Mapping *old = nullptr;
  if (index < g->y_axes->length) {
    // The old axis gives its title and is forgotten by the edit part before its release. If the
    // caller passes the axis already there, it is not released, as it goes back into the same
    // entry below.
    if (KOT_Graphic_Master *there = mcg_tpl_axis(g->y_axes, index); there && there != axis) {
      HK_copy_axis_title_from_to(there, axis);
      mcg_tpl_forget_member(g, there);
      there->KOF_release();
    }
    g->y_axes->elements[index] = nullptr;
  }
  // Every list holds the index (a hand-made graph may have fewer
  // coordinates than Y axes).
  mcg_tpl_grow(g->y_axes, index + 1);
  mcg_tpl_grow(draw->subcoordinates, index + 1);
  mcg_tpl_grow(draw->x_axis_indices, index + 1);
  mcg_tpl_grow(draw->y_axis_indices, index + 1);
  // Read after the lists have grown, so the index is in range; an entry that was just added gives
  // null, and the steps for an old mapping are then left out.
  old = draw->HK_coordinate_at(index);
  HK_Coordinate_Mapping *first = index == 0 ? old : draw->HK_coordinate_at(0);
  // All coordinates share the X axis, so the x kind comes from coordinate 0, whichever Y axis is
  // being set. For index 0 that is the mapping about to be replaced, so it must be read before the
  // entry is overwritten.
  const uint32_t x_kind = mcg_tpl_scale_kind(first, "HK_x_scale_type");
  HK_Coordinate_Mapping *replacement = new_mapping(x_kind, y_kind);
  draw->subcoordinates->elements[index] = replacement;
  draw->x_axis_indices->elements[index] = 0;
  draw->y_axis_indices->elements[index] = index;
  g->y_axes->elements[index] = axis;
  copy_mappings_to_data_layers();
  // The order counts: the lists already hold the replacement, then the graphics and the focus
  // leave the old mapping, and the release comes when they no longer point at it.
  if (old) HK_replace_mapping_with(old, replacement);
  HK_sync_focus_mapping();
  if (old) old->KOF_release();
}

// Empties the entry instead of closing the gap, so the axes after it keep their indices: after
// removing 1 of 0, 1, 2, axis 2 is still at 2. The graphics drawn in the removed coordinate go
// with it. An index without an axis changes nothing.
void HK_Multiple_Coordinate_Graph_Template::HK_remove_y_axis_at(uint32_t index) {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  HK_Multiple_Coordinate_Graph_Draw *draw = graph_draw();
  KOT_Graphic_Master *axis = g ? mcg_tpl_axis(g->y_axes, index) : nullptr;
  if (!draw || !axis) return;
  g->y_axes->elements[index] = nullptr;
  HK_Coordinate_Mapping *old = draw->HK_coordinate_at(index);
  if (index < mcg_tpl_count(draw->subcoordinates)) draw->subcoordinates->elements[index] = nullptr;
  if (index < draw->x_axis_indices->length) draw->x_axis_indices->elements[index] = 0;
  if (index < draw->y_axis_indices->length) draw->y_axis_indices->elements[index] = 0;
  copy_mappings_to_data_layers();
  // The mapping is still alive here, because the graphics to remove are found by comparing their
  // mapping with it; its release is the last step.
  if (old) HK_remove_mapping(old);
  HK_sync_focus_mapping();
  mcg_tpl_forget_member(g, axis);
  axis->KOF_release();
  if (old) old->KOF_release();
}

// ---- Mappings of the data graphics ----

void HK_Multiple_Coordinate_Graph_Template::HK_replace_mapping_with(HK_Coordinate_Mapping *old,
                                                                  HK_Coordinate_Mapping *replacement) {
  // Moves everything that reads through the old mapping to the replacement without releasing
  // either; the caller releases the old one afterwards. Mappings are compared by address, so
  // graphics of other coordinates are not touched.
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  if (!g || !old) return;
  auto *edit = dynamic_cast<HK_Graph_Edit *>(g->edit_part);
  KOT_Graphic_Master *focused = edit ? edit->get_HK_focused_layer() : nullptr;
  if (HK_Graphic_Draw *focused_draw = mcg_tpl_draw_of(focused); focused_draw && focused_draw->coordinate_mapping == old) {
    if (edit->get_HK_unit_scale()) edit->get_HK_unit_scale()->set_HK_readout_mapping(replacement);
    focused_draw->set_HK_coordinate_mapping(replacement);
  }
  // Without a focus the read-out may still read through the old mapping.
  if (HK_Position_Readout *readout = edit ? edit->get_HK_unit_scale() : nullptr)
    if (readout->get_HK_readout_mapping() == old) readout->set_HK_readout_mapping(replacement);
  for (KOT_Graphic_Master *layer : {g->data_background_layer, g->data_foreground_layer}) {
    HK_Graphic_List *list = layer ? HK_graphic_list_of(layer) : nullptr;
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
      KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
      HK_Graphic_Draw *draw = mcg_tpl_draw_of(graphic);
      if (!draw || draw->coordinate_mapping != old) continue;
      // The new mapping has to be set before the geometry is updated, and the geometry before the
      // draw part pulls it; in another order the graphic would be drawn from positions of the old
      // mapping.
      draw->set_HK_coordinate_mapping(replacement);
      if (graphic->source_part) graphic->source_part->HK_update_geometry();
      draw->HK_pull_source_data();
    }
  }
}

// The counterpart of HK_replace_mapping_with for a coordinate that goes away: the focus and the
// read-out are set to null, and the graphics in that coordinate are taken out of both data layers
// and released.
void HK_Multiple_Coordinate_Graph_Template::HK_remove_mapping(HK_Coordinate_Mapping *old) {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  if (!g || !old) return;
  auto *edit = dynamic_cast<HK_Graph_Edit *>(g->edit_part);
  KOT_Graphic_Master *focused = edit ? edit->get_HK_focused_layer() : nullptr;
  if (HK_Graphic_Draw *focused_draw = mcg_tpl_draw_of(focused); focused_draw && focused_draw->coordinate_mapping == old) {
    if (edit->get_HK_unit_scale()) edit->get_HK_unit_scale()->set_HK_readout_mapping(nullptr);
    focused_draw->set_HK_coordinate_mapping(nullptr);
  }
  if (HK_Position_Readout *readout = edit ? edit->get_HK_unit_scale() : nullptr)
    if (readout->get_HK_readout_mapping() == old) readout->set_HK_readout_mapping(nullptr);
  for (KOT_Graphic_Master *layer : {g->data_background_layer, g->data_foreground_layer}) {
    HK_Graphic_List *list = layer ? HK_graphic_list_of(layer) : nullptr;
    if (!list) continue;
    std::vector<KOT_Graphic_Master *> removed;
    // Runs from the last graphic down, so taking one out does not shift those still to be visited:
    // removing index 4 leaves 3 to 0 where they were.
    for (uint32_t i = list->get_HK_graphic_count(); i-- > 0;) {
      KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
      HK_Graphic_Draw *draw = mcg_tpl_draw_of(graphic);
      if (!draw || draw->coordinate_mapping != old) continue;
      list->HK_remove_graphic_at_index(i);
      removed.push_back(graphic);
    }
    // A layer that lost nothing is spared the rebuild of its part lists.
    if (removed.empty()) continue;
    // The part lists forget the graphics before they go.
    if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
    for (KOT_Graphic_Master *graphic : removed) graphic->KOF_release();
  }
}

// Brings both data layers' draw parts back in line with their current coordinate index after the
// graph's list has changed, and with them the read-out and the focus kind. The setters call it
// before releasing old mappings, since a layer may still draw through one.
void HK_Multiple_Coordinate_Graph_Template::HK_sync_focus_mapping() {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  HK_Multiple_Coordinate_Graph_Draw *draw = graph_draw();
  if (!g || !draw) return;
  auto *edit = dynamic_cast<HK_Graph_Edit *>(g->edit_part);
  KOT_Graphic_Master *focused = edit ? edit->get_HK_focused_layer() : nullptr;
  bool focus_found = false;
  const struct {
    KOT_Graphic_Master *layer;
    uint32_t kind;
  } layers[] = {{g->data_background_layer, HK_GRAPH_LAYER_DATA_BACKGROUND},
                {g->data_foreground_layer, HK_GRAPH_LAYER_DATA_FOREGROUND}};
  for (const auto &entry : layers) {
    auto *layer_draw = entry.layer ? dynamic_cast<HK_Layer_Draw *>(entry.layer->draw_part) : nullptr;
    if (!layer_draw) continue;
    const int32_t index = layer_draw->get_HK_current_subcoordinate_index();
    // The sign is tested first, because a negative index cast to unsigned would turn into a huge
    // one. A layer skipped here keeps the mapping it had, and the other layer is still handled.
    if (index < 0 || static_cast<uint32_t>(index) >= draw->HK_coordinate_count()) {
      mcg_tpl_report(this, "HK_sync_focus_mapping",
                     "The layer's coordinate " + std::to_string(index) + " is not one of the graph's; it was skipped.");
      continue;
    }
    HK_Coordinate_Mapping *mapping = draw->HK_coordinate_at(static_cast<uint32_t>(index));
    layer_draw->set_HK_coordinate_mapping(mapping);
    if (edit && focused == entry.layer) {
      focus_found = true;
      if (edit->get_HK_unit_scale()) edit->get_HK_unit_scale()->set_HK_readout_mapping(mapping);
      edit->HK_note_focus_layer_kind(entry.kind);
    }
  }
  // Without a focused layer the selection flags are cleared and the focus kind goes to 0. A
  // focused layer that is neither of the two data layers is left as it is.
  if (edit && !focused) {
    edit->KOT_clear_selection_flags();
    edit->HK_note_focus_layer_kind(0);
  }
  (void)focus_found;
}

// ---- Data extents and autoscaling ----

uint8_t HK_Multiple_Coordinate_Graph_Template::pass_data_ranges(bool autoscale) {
  // Gathers the extent of the drawn graphics per coordinate and hands it to the axes' autoscalers:
  // Y axis i gets coordinate i's range, the X axis the range over all coordinates. Just the
  // foreground data layer counts. The result is 1 when autoscaling changed an axis, so it is 0
  // whenever autoscale is false.
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  HK_Multiple_Coordinate_Graph_Draw *draw = graph_draw();
  KOT_Graphic_Master *layer = g ? g->data_foreground_layer : nullptr;
  HK_Graphic_List *list = layer ? HK_graphic_list_of(layer) : nullptr;
  if (!draw || !list || list->get_HK_graphic_count() == 0) return 0;
  const uint32_t n = draw->HK_coordinate_count();
  std::vector<KOG_Rect> extents(n);
  std::vector<uint8_t> has(n, 0);
  for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
    HK_Graphic_Draw *graphic_draw = mcg_tpl_draw_of(graphic);
    // Hidden graphics and ones without bounds do not widen a range, nor does a graphic whose
    // coordinate index is outside the graph's.
    if (!graphic_draw || !graphic_draw->does_draw || !graphic->bounds_part) continue;
    const int32_t index = graphic_draw->subcoordinate_index;
    if (index < 0 || static_cast<uint32_t>(index) >= n) continue;
    const KOT_Rectangle r = graphic->bounds_part->bounds.reference;
    KOG_Rect &e = extents[static_cast<uint32_t>(index)];
    // The first graphic of a coordinate sets the extent instead of being merged with the
    // zero-filled rectangle, which would pull 0 into the range: data from 5 to 8 must not become 0
    // to 8.
    if (!has[static_cast<uint32_t>(index)]) {
      e = KOG_Rect{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}};
      has[static_cast<uint32_t>(index)] = 1;
    } else {
      e.first.x = std::fmin(e.first.x, r.minimum.x);
      e.first.y = std::fmin(e.first.y, r.minimum.y);
      e.second.x = std::fmax(e.second.x, r.maximum.x);
      e.second.y = std::fmax(e.second.y, r.maximum.y);
    }
  }
  bool any = false;
  for (uint32_t i = 0; i < n; ++i) {
    if (!has[i]) continue;
    // Done once per coordinate, on the merged extent, and in place. A coordinate without a mapping
    // keeps its extent as it was gathered.
    if (HK_Coordinate_Mapping *mapping = draw->HK_coordinate_at(i)) mapping->HK_unwarp_rect(&extents[i]);
    any = true;
  }
  if (!any) return 0;
  uint8_t changed = 0;
  auto hand = [&](HK_Axis_Autoscaler *scaler, double low, double high) {
    // When autoscaling, an axis in mode 0 is skipped altogether and does not even get the new data
    // range; without autoscaling the mode is not asked and the range is stored in any case.
    if (!scaler || (autoscale && scaler->get_HK_autoscale_mode() == 0)) return;
    scaler->set_HK_data_minimum(low);
    scaler->set_HK_data_maximum(high);
    if (autoscale && scaler->HK_perform_autoscale()) changed = 1;
  };
  // The range starts inside out, so the first extent replaces both ends; at least one exists, as
  // the method has returned otherwise. With x from 0 to 10 in coordinate 0 and from -5 to 3 in
  // coordinate 1, the X axis gets -5 to 10.
  double x_low = INFINITY, x_high = -INFINITY;
  for (uint32_t i = 0; i < n; ++i)
    if (has[i]) {
      // Both corners are compared at each end, so it does not matter which of them is the larger
      // after the mapping has rewritten the rectangle.
      x_low = std::fmin(x_low, std::fmin(extents[i].first.x, extents[i].second.x));
      x_high = std::fmax(x_high, std::fmax(extents[i].first.x, extents[i].second.x));
    }
  hand(mcg_tpl_autoscaler(mcg_tpl_axis(g->x_axes, 0)), x_low, x_high);
  // The bound by n keeps the loop inside the two vectors when there are more Y axes than
  // coordinates. A coordinate without drawn data leaves its axis's range unchanged.
  for (uint32_t i = 0; i < mcg_tpl_count(g->y_axes) && i < n; ++i) {
    if (!has[i]) continue;
    hand(mcg_tpl_autoscaler(mcg_tpl_axis(g->y_axes, i)), std::fmin(extents[i].first.y, extents[i].second.y),
         std::fmax(extents[i].first.y, extents[i].second.y));
  }
  return changed;
}

void HK_Multiple_Coordinate_Graph_Template::HK_set_autoscaler_data_ranges() { pass_data_ranges(false); }

// The fitting mode is applied only when some axis really changed its scale, so a call that finds
// nothing to do does not lay the graph out again.
uint8_t HK_Multiple_Coordinate_Graph_Template::HK_autoscale() {
  if (!pass_data_ranges(true)) return 0;
  HK_apply_fitting_mode();
  return 1;
}

// Stacks the Y axes outwards by their measured widths, then leaves the placing of the plot area to
// the base. The graph is fitted to its reference once before the widths are measured and once more
// after the offsets have moved the axes.
void HK_Multiple_Coordinate_Graph_Template::HK_fit_plot_area_to_rect(KOT_Rectangle target) {
  HK_Multiple_Coordinate_Graph *g = get_HK_multiple_coordinate_graph();
  if (!g) return;
  HK_fit_graph_to_reference();
  // Even axes out on the near side, odd ones on the far side, each beyond
  // the one before by its width and 5.
  float near_offset = 0, far_offset = 0;
  for (uint32_t i = 0; i < mcg_tpl_count(g->y_axes); ++i) {
    KOT_Graphic_Master *axis = mcg_tpl_axis(g->y_axes, i);
    HK_Axis_Draw *draw = HK_axis_draw_of(axis);
    if (!draw) continue;
    const bool far = i % 2 == 1;
    // With widths 40, 30 and 35 for axes 0, 1 and 2, axis 0 sits at 0, axis 1 at 0 on the far side
    // and axis 2 at -45; a fourth axis would go to 35 on the far side. Null entries are skipped
    // and take no room, but still count for which side an index is on.
    draw->set_HK_axis_offset(far ? far_offset : near_offset);
    if (axis->source_part && axis->bounds_part) axis->source_part->HK_set_frame(axis->bounds_part->bounds.reference);
    draw->HK_pull_source_data();
    // Measured after the offset, frame and pull above, so the graphic bounds belong to the axis as
    // it now stands. Without a bounds part the width counts as 0 and just the gap of 5 is added.
    const double width =
        axis->bounds_part ? axis->bounds_part->bounds.graphic.maximum.x - axis->bounds_part->bounds.graphic.minimum.x : 0;
    if (far) far_offset += static_cast<float>(width + 5);
    else near_offset -= static_cast<float>(width + 5);
  }
  HK_fit_graph_to_reference();
  HK_Graph_Template::HK_fit_plot_area_to_rect(target);
}

// Acts in phase 1 alone: it makes the class record and fills the mapping table then, so later
// look-ups find the table ready.
extern "C" void HK_multiple_coordinate_graph_template_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Multiple_Coordinate_Graph_Template::KOF_class_record();
  mcg_tpl_mapping_table();
}

ZQ_DEFINE_CLASS(HK_Multiple_Coordinate_Graph_Template, HK_Graph_Template, {}, {})
