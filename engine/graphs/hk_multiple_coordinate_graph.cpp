/*
 * Keeps a graph's x and y grids and its lists of x and y axes, on top of what the base graph
 * holds. Arranger lookups and data-update notices go to the base first and then to the x axes and
 * the y axes. The graph owns one reference to each grid and each axis, which the setters take over
 * and the destructor gives back. Decoding replaces grids and lists, ties the axes' autoscalers to
 * this graph and the matching grid, locks parts that are still editable, and binds the template
 * last.
 */
#include "engine/graphs/hk_multiple_coordinate_graph.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <mutex>

namespace {

// Positions in the key table below, so both orders must change together: k_multiple_graph_x_axes
// is 2 and picks "x_axes".
enum { k_multiple_graph_x_grid, k_multiple_graph_y_grid, k_multiple_graph_x_axes, k_multiple_graph_y_axes };

KOF_String_List *multiple_graph_keys() {
  // Built on first use, even when several threads arrive together, and then shared by all graphs.
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"x_grid", "y_grid", "x_axes", "y_axes"}); });
  return keys;
}

// Each number is the length of the name beside it (28 for "HK_Multiple_Coordinate_Graph"), so a
// renamed class needs a new count. Rows are told apart by position; the nil rows hold their places
// and cannot be removed.
HK_Class_Information *multiple_graph_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Multiple_Coordinate_Graph", 28},
      {"HK_Multiple_Coordinate_Graph_Source", 35},
      {"HK_Multiple_Coordinate_Graph_Draw", 33},
      {nullptr, 0},
      {nullptr, 0},
      {"HK_Graph_Container", 18},
      {"HK_Graph_Script_Part", 20},
      {"HK_Multiple_Coordinate_Graph_Edit", 33},
      HK_UNDEFINED_CLASS(HK_Multiple_Coordinate_Graph_Control),
      {nullptr, 0},
      {"ZQPUBLIC_MultipleCoordinateGraph", 32}};
  return HK_engine_class_information_for_run_mode(table);
}

KOF_Object_Array *multiple_graph_new_axes() {
  auto *axes = (new KOF_Object_Array)->KOF_init_with_capacity(16);
  // The same mode that settling gives a decoded list, so new and decoded lists are treated alike.
  axes->set_KOF_ownership_mode(0);
  return axes;
}

// Takes the pointer by reference to clear the caller's field, which makes a second drop harmless.
// The axes are released while the list still exists.
void multiple_graph_drop_axes(KOF_Object_Array *&axes) {
  if (!axes) return;
  axes->KOF_object_array_release_all();
  axes->KOF_release();
  axes = nullptr;
}

// A decoded axis list holds one reference to each graphic master in it
// (the master's); anything else read into it is dropped.
void multiple_graph_settle_axes(KOF_Object_Array *axes) {
  if (!axes) return;
  axes->set_KOF_ownership_mode(0);
  uint32_t kept = 0;
  for (uint32_t i = 0; i < axes->length; ++i) {
    ZQ_Root *element = axes->elements[i];
    if (dynamic_cast<KOT_Graphic_Master *>(element)) {
      // Compacts in place: kept never passes i, so no unread element is overwritten. With axis A,
      // a string and axis B, the string is released, B moves to slot 1 and the length becomes 2.
      // Nil elements just disappear.
      axes->elements[kept++] = element;
    } else if (element) {
      element->KOF_release();
    }
  }
  axes->length = kept;
}

// Nil for a missing list, an index past the end or an element that is no graphic, so callers need
// one test.
KOT_Graphic_Master *multiple_graph_axis(KOF_Object_Array *axes, uint32_t i) {
  return axes && i < axes->length ? dynamic_cast<KOT_Graphic_Master *>(axes->elements[i]) : nullptr;
}

void multiple_graph_lock(KOT_Graphic_Master *g) {
  if (!g || !g->edit_part) return;
  g->edit_part->set_KOT_is_locked(1);
  // Decoding looks at this switch on the first x axis to tell whether a graph still needs locking.
  g->edit_part->set_KOT_is_geometry_editable(0);
}

}  // namespace

HK_Multiple_Coordinate_Graph *HK_Multiple_Coordinate_Graph::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  multiple_graph_keys();
  if (!HK_Graph::KOT_init_with_owner_graphic(owner)) return nullptr;
  // A list that is already there is kept; only a missing one is made.
  if (!x_axes) x_axes = multiple_graph_new_axes();
  if (!y_axes) y_axes = multiple_graph_new_axes();
  return this;
}

HK_Multiple_Coordinate_Graph::~HK_Multiple_Coordinate_Graph() {
  ZQ_RELEASE(x_grid);
  ZQ_RELEASE(y_grid);
  multiple_graph_drop_axes(x_axes);
  multiple_graph_drop_axes(y_axes);
}

HK_Class_Information *HK_Multiple_Coordinate_Graph::HK_class_information() { return multiple_graph_record(); }

void HK_Multiple_Coordinate_Graph::set_HK_x_grid(KOT_Graphic_Master *grid) {
  // The same grid must leave early, since releasing it could destroy the very object about to be
  // stored. A new grid is stored without a retain: the caller's reference passes to the graph.
  if (grid == x_grid) return;
  ZQ_RELEASE(x_grid);
  x_grid = grid;
}
void HK_Multiple_Coordinate_Graph::set_HK_y_grid(KOT_Graphic_Master *grid) {
  if (grid == y_grid) return;
  ZQ_RELEASE(y_grid);
  y_grid = grid;
}
void HK_Multiple_Coordinate_Graph::set_HK_x_axes(KOF_Object_Array *axes) {
  if (axes == x_axes) return;
  multiple_graph_drop_axes(x_axes);
  x_axes = axes;
  // Changes the list that was passed in: elements that are no graphics are released and removed. A
  // nil list stays nil, which is why the loops over the axes test for it.
  multiple_graph_settle_axes(x_axes);
}
void HK_Multiple_Coordinate_Graph::set_HK_y_axes(KOF_Object_Array *axes) {
  if (axes == y_axes) return;
  multiple_graph_drop_axes(y_axes);
  y_axes = axes;
  multiple_graph_settle_axes(y_axes);
}

ZQ_Root *HK_Multiple_Coordinate_Graph::KOT_arranger_with_identifier(uint64_t identifier) {
  // The first match wins, so an identifier found in the base graph hides the same one in an axis.
  if (ZQ_Root *found = HK_Graph::KOT_arranger_with_identifier(identifier)) return found;
  for (KOF_Object_Array *axes : {x_axes, y_axes})
    for (uint32_t i = 0; axes && i < axes->length; ++i)
      if (KOT_Graphic_Master *axis = multiple_graph_axis(axes, i))
        if (ZQ_Root *found = axis->KOT_arranger_with_identifier(identifier)) return found;
  return nullptr;
}

void HK_Multiple_Coordinate_Graph::KOT_resolve_arranger_references(KOF_Object_Array *graphics) {
  HK_Graph::KOT_resolve_arranger_references(graphics);
  for (KOF_Object_Array *axes : {x_axes, y_axes})
    for (uint32_t i = 0; axes && i < axes->length; ++i)
      if (KOT_Graphic_Master *axis = multiple_graph_axis(axes, i)) axis->KOT_resolve_arranger_references(graphics);
}

void HK_Multiple_Coordinate_Graph::HK_will_update_data() {
  HK_Graph::HK_will_update_data();
  for (KOF_Object_Array *axes : {x_axes, y_axes})
    for (uint32_t i = 0; axes && i < axes->length; ++i)
      if (KOT_Graphic_Master *axis = multiple_graph_axis(axes, i)) axis->HK_will_update_data();
}

void HK_Multiple_Coordinate_Graph::HK_did_update_data(uint32_t change) {
  HK_Graph::HK_did_update_data(change);
  for (KOF_Object_Array *axes : {x_axes, y_axes})
    for (uint32_t i = 0; axes && i < axes->length; ++i)
      if (KOT_Graphic_Master *axis = multiple_graph_axis(axes, i)) axis->HK_did_update_data(change);
}

KOF_String_List *HK_Multiple_Coordinate_Graph::get_KOF_key_table() { return multiple_graph_keys(); }

void HK_Multiple_Coordinate_Graph::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graph::KOF_encode_with_coder(coder);
  KOF_String_List *keys = multiple_graph_keys();
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_object_for_key(x_grid, keys->elements[k_multiple_graph_x_grid]);
  coder->KOF_encode_object_for_key(y_grid, keys->elements[k_multiple_graph_y_grid]);
  coder->KOF_encode_object_for_key(x_axes, keys->elements[k_multiple_graph_x_axes]);
  coder->KOF_encode_object_for_key(y_axes, keys->elements[k_multiple_graph_y_axes]);
}

void HK_Multiple_Coordinate_Graph::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  // Has to come first, as the nested coder below is prepared with the inherited background layer.
  HK_Graph::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // With any other coder only the base's values are read; the grids, the axes and the template
  // binding stay as they were.
  if (!c) return;
  KOF_String_List *keys = multiple_graph_keys();
  c->KOF_prepare_nested_coder_for(background_layer);
  uint32_t status = 0;
  auto read_grid = [&](KOT_Graphic_Master *current, int key) {
    return static_cast<KOT_Graphic_Master *>(c->KOT_decode_object_of_class_for_key_status(
        current, KOT_Graphic_Master::KOF_class_record(), keys->elements[key], &status));
  };
  x_grid = read_grid(x_grid, k_multiple_graph_x_grid);
  y_grid = read_grid(y_grid, k_multiple_graph_y_grid);
  // The axis lists are read as new lists (the ones before go with their
  // axes), each settled to hold one reference per axis.
  auto read_axes = [&](KOF_Object_Array *&axes, int key) {
    multiple_graph_drop_axes(axes);
    axes = static_cast<KOF_Object_Array *>(c->KOT_decode_object_of_class_for_key_status(
        nullptr, KOF_Object_Array::KOF_class_record(), keys->elements[key], &status));
    // Guarantees a list even when the key gave none, so the loops below can read the length
    // without a nil test.
    if (!axes) axes = multiple_graph_new_axes();
    multiple_graph_settle_axes(axes);
  };
  read_axes(x_axes, k_multiple_graph_x_axes);
  read_axes(y_axes, k_multiple_graph_y_axes);
  KOT_Graphic_Master *first = multiple_graph_axis(x_axes, 0);
  // The first x axis decides for the whole graph. No x axis, or one with editable geometry, means
  // lock everything; a first axis without an edit part, or already locked, means leave all as
  // read, even if a y axis is still editable.
  const bool upgrade = !first || (first->edit_part && first->edit_part->get_KOT_is_geometry_editable());
  for (uint32_t i = 0; i < x_axes->length; ++i) {
    HK_Axis_Draw *draw = HK_axis_draw_of(x_axes->elements[i]);
    if (HK_Axis_Autoscaler *scaler = draw ? draw->get_HK_axis_autoscaler() : nullptr) {
      // Needs the grids decoded above; x scalers get the x grid and y scalers the y grid, which
      // may be nil.
      scaler->set_HK_autoscaled_graph(this);
      scaler->set_HK_autoscaled_grid(x_grid);
    }
  }
  for (uint32_t i = 0; i < y_axes->length; ++i) {
    HK_Axis_Draw *draw = HK_axis_draw_of(y_axes->elements[i]);
    if (HK_Axis_Autoscaler *scaler = draw ? draw->get_HK_axis_autoscaler() : nullptr) {
      scaler->set_HK_autoscaled_graph(this);
      scaler->set_HK_autoscaled_grid(y_grid);
    }
  }
  if (upgrade) {
    for (KOF_Object_Array *axes : {x_axes, y_axes})
      for (uint32_t i = 0; i < axes->length; ++i) {
        KOT_Graphic_Master *axis = multiple_graph_axis(axes, i);
        HK_Axis_Draw *draw = HK_axis_draw_of(axis);
        multiple_graph_lock(draw ? draw->get_HK_axis_title_graphic() : nullptr);
        multiple_graph_lock(axis);
      }
    multiple_graph_lock(x_grid);
    multiple_graph_lock(y_grid);
  }
  // Runs last so that the template meets the graph with its new axes and grids in place.
  if (graph_template) graph_template->HK_bind_template_to_graph(this);
}

extern "C" void HK_multiple_coordinate_graph_class_setup(int32_t phase) {
  if (phase != 1) return;
  // Builds the key table and the class record during setup, so later calls only fetch them.
  multiple_graph_keys();
  multiple_graph_record();
}

ZQ_DEFINE_CLASS(HK_Multiple_Coordinate_Graph, HK_Graph, {}, {})
ZQ_DEFINE_CLASS(HK_Multiple_Coordinate_Graph_Source, HK_Graph_Source, {}, {})
