/*
 * Builds a complete graph with several Y axes over a shared X axis from one of two tables of class
 * names. The variant entry points pick a table, assemble_set turns its names into classes and lays
 * out the axis indices, and the long assembly method does the building. That method checks its
 * arguments first, then works in a fixed order: master, edit part, template, coordinate mappings,
 * outer layers, grids, axes, data layers, title. Later steps use what earlier ones made: grids and
 * axes go into the background layer, and the data layers take over the finished coordinate
 * mappings. The graph stays in a local reference until the end, so an early return drops it.
 */
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"

#include "engine/axes/hk_axis_class_makers.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_grid.h"
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/graphs/hk_multiple_coordinate_graph_magnifier.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "engine/graphs/internal/hk_assembly_steps.h"

#include <cstring>
#include <string>

namespace {

// The classes of one set, by name, in the assembly's order.
struct Mcg_Assembler_Set {
  // One mapping of this class is made for each coordinate, not one for the whole graph.
  const char *mapping;
  const char *x_axis, *x_formatter, *x_autoscaler;
  const char *y_axis, *y_formatter, *y_autoscaler;
  const char *x_grid, *y_grid;
  // Goes to the edit part set-up, so it tells the editor which set was built and not which variant
  // the caller asked for.
  uint32_t variant;
};

// Both directions use the same number formatter and linear autoscaler classes; only the axis and
// grid classes differ.
const Mcg_Assembler_Set k_mcg_assembler_linear = {
    "HK_Linear_Mapping",
    "HK_X_Axis", "HK_Number_Tick_Label_Formatter", "HK_Linear_Axis_Autoscaler",
    "HK_Y_Axis", "HK_Number_Tick_Label_Formatter", "HK_Linear_Axis_Autoscaler",
    "HK_X_Grid", "HK_Y_Grid", HK_MULTIPLE_GRAPH_MIXED};

// Only the X side and the mapping differ from the linear set; the Y side stays numeric and linear.
const Mcg_Assembler_Set k_mcg_assembler_date = {
    "HK_Coordinate_Mapping_Variant",
    "HK_Date_Axis", "HK_Date_Tick_Label_Formatter", "HK_Date_Axis_Autoscaler",
    "HK_Y_Axis", "HK_Number_Tick_Label_Formatter", "HK_Linear_Axis_Autoscaler",
    "HK_Date_Grid", "HK_Y_Grid", HK_MULTIPLE_GRAPH_DATE};

// Used by the variant entry point alone; with assemble_set's layout, two coordinates give one X
// axis and two Y axes.
constexpr uint32_t k_mcg_assembler_coordinates = 2;

// The class of the name on the decodable-class list (the list logs a name
// that is not on it); nil otherwise.
ZQ_Class *mcg_assembler_class(const char *name) {
  // A nil answer is passed on as it is; the checks table in the assembly method refuses it with a
  // report naming the role.
  return KOT_registered_class_named(name, static_cast<uint32_t>(std::strlen(name)));
}

// Every refusal is reported under the selector of the full assembly method, whichever entry point
// the caller used.
void mcg_assembler_refuse(const ZQ_Root *assembler, const std::string &note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("HK_assemble_graph:mapping:x_axis:x_formatter:x_autoscaler:y_axis:y_formatter:y_autoscaler:x_grid:"
             "y_grid:x_indices:y_indices:count:variant:"),
      assembler, KOF_note(note.c_str()));
}

// Reads the first count entries without looking at the length, so the caller must have checked
// that the array is that long. For {0, 0} it answers 0, for {0, 1} it answers 1; adding one gives
// the number of axes to make.
uint32_t mcg_assembler_largest(KOF_Unsigned_Array *indices, uint32_t count) {
  uint32_t largest = 0;
  for (uint32_t i = 0; i < count; ++i) largest = std::max(largest, indices->elements[i]);
  return largest;
}

}  // namespace

void HK_lock_graph_member(KOT_Graphic_Master *member) { hk_graphs::lock_member(member); }

// Each autoscaler class has its own switch for this, so the class is found by trying the casts in
// turn. A null scaler, or one of another class, fails every cast and nothing happens.
void HK_autoscaler_release_grid(HK_Axis_Autoscaler *scaler) {
  if (auto *log = dynamic_cast<HK_Log_Axis_Autoscaler *>(scaler)) log->set_HK_log_keeps_grid(0);
  else if (auto *linear = dynamic_cast<HK_Linear_Axis_Autoscaler *>(scaler)) linear->set_HK_does_update_grid(0);
  else if (auto *date = dynamic_cast<HK_Date_Axis_Autoscaler *>(scaler)) date->set_HK_keeps_grid(0);
}

HK_Multiple_Coordinate_Graph_Assembler *HK_Multiple_Coordinate_Graph_Assembler::KOF_init() {
  if (!HK_Graph_Assembler::KOF_init()) return nullptr;
  return this;
}

// The variant is used only to choose the class set. A strip chart (2) is built with the date set
// and so carries the date variant (1) into its edit part; a spectrum chart (3) is built as the
// linear graph with variant 0.
KOT_Graphic_Master *HK_Multiple_Coordinate_Graph_Assembler::HK_assemble_graph_variant_parent(uint32_t variant,
                                                                                          KOT_Graphic_Master *parent) {
  if (variant == HK_MULTIPLE_GRAPH_DATE || variant == HK_MULTIPLE_GRAPH_STRIP_CHART)
    return HK_assemble_date_graph_parent(k_mcg_assembler_coordinates, parent);
  return HK_assemble_linear_graph_parent(k_mcg_assembler_coordinates, parent);
}

KOT_Graphic_Master *HK_Multiple_Coordinate_Graph_Assembler::HK_assemble_linear_graph_parent(uint32_t count,
                                                                                         KOT_Graphic_Master *parent) {
  return assemble_set(false, count, parent);
}

KOT_Graphic_Master *HK_Multiple_Coordinate_Graph_Assembler::HK_assemble_date_graph_parent(uint32_t count,
                                                                                       KOT_Graphic_Master *parent) {
  return assemble_set(true, count, parent);
}

KOT_Graphic_Master *HK_Multiple_Coordinate_Graph_Assembler::assemble_set(bool date, uint32_t count,
                                                                        KOT_Graphic_Master *parent) {
  const Mcg_Assembler_Set &set = date ? k_mcg_assembler_date : k_mcg_assembler_linear;
  // Coordinate i pairs X axis 0 with Y axis i.
  ZQ_Ref<KOF_Unsigned_Array> x_indices((new KOF_Unsigned_Array)->KOF_init_with_capacity(16));
  ZQ_Ref<KOF_Unsigned_Array> y_indices((new KOF_Unsigned_Array)->KOF_init_with_capacity(16));
  // The loop stops at the titled-axis limit, but count is handed on uncut. A count above the limit
  // therefore leaves the arrays short and is refused by the assembly method, as is 0. For a count
  // of 2 the arrays are x {0, 0} and y {0, 1}.
  for (uint32_t i = 0; i < count && i < HK_MULTIPLE_GRAPH_TITLED_AXES; ++i) {
    KOF_unsigned_array_append(x_indices.get(), 0);
    KOF_unsigned_array_append(y_indices.get(), i);
  }
  return HK_assemble_graph_mapping_x_axis_x_formatter_x_autoscaler_y_axis_y_formatter_y_autoscaler_x_grid_y_grid_x_indices_y_indices_count_variant(
      parent, mcg_assembler_class(set.mapping), mcg_assembler_class(set.x_axis), mcg_assembler_class(set.x_formatter),
      mcg_assembler_class(set.x_autoscaler), mcg_assembler_class(set.y_axis), mcg_assembler_class(set.y_formatter),
      mcg_assembler_class(set.y_autoscaler), mcg_assembler_class(set.x_grid), mcg_assembler_class(set.y_grid),
      x_indices.get(), y_indices.get(), count, set.variant);
}

KOT_Graphic_Master *HK_Multiple_Coordinate_Graph_Assembler::
    HK_assemble_graph_mapping_x_axis_x_formatter_x_autoscaler_y_axis_y_formatter_y_autoscaler_x_grid_y_grid_x_indices_y_indices_count_variant(
        KOT_Graphic_Master *parent, ZQ_Class *mapping_class, ZQ_Class *x_axis_class, ZQ_Class *x_formatter_class,
        ZQ_Class *x_autoscaler_class, ZQ_Class *y_axis_class, ZQ_Class *y_formatter_class,
        ZQ_Class *y_autoscaler_class, ZQ_Class *x_grid_class, ZQ_Class *y_grid_class, KOF_Unsigned_Array *x_indices,
        KOF_Unsigned_Array *y_indices, uint32_t count, uint32_t variant) {
  // Everything is checked before anything is made: a missing class or a
  // bad layout never leaves a half-built graph behind.
  const struct {
    // The role is only the wording for the report; cls is the class to be used and kind is the
    // base class it has to descend from.
    const char *role;
    ZQ_Class *cls;
    ZQ_Class *kind;
  } checks[] = {
      {"mapping", mapping_class, HK_Coordinate_Mapping::KOF_class_record()},
      {"X axis", x_axis_class, HK_Axis::KOF_class_record()},
      {"X formatter", x_formatter_class, HK_Tick_Label_Formatter::KOF_class_record()},
      {"X autoscaler", x_autoscaler_class, HK_Axis_Autoscaler::KOF_class_record()},
      {"Y axis", y_axis_class, HK_Axis::KOF_class_record()},
      {"Y formatter", y_formatter_class, HK_Tick_Label_Formatter::KOF_class_record()},
      {"Y autoscaler", y_autoscaler_class, HK_Axis_Autoscaler::KOF_class_record()},
      {"X grid", x_grid_class, HK_Grid::KOF_class_record()},
      {"Y grid", y_grid_class, HK_Grid::KOF_class_record()},
  };
  for (const auto &check : checks) {
    // The null test comes first because the subclass question is asked of the class itself. The
    // first failing row ends the assembly, so one call reports one class.
    if (!check.cls || !check.cls->KOF_is_subclass_of_class(check.kind)) {
      mcg_assembler_refuse(this, std::string("The ") + check.role + " class " +
                                     (check.cls ? check.cls->name : "(none)") +
                                     " is not loaded or not of its kind; no graph was assembled.");
      return nullptr;
    }
  }
  // Both arrays may be longer than count; the surplus entries are ignored by every step below.
  if (count == 0 || count > HK_MULTIPLE_GRAPH_TITLED_AXES || !x_indices || !y_indices || x_indices->length < count ||
      y_indices->length < count) {
    mcg_assembler_refuse(this, "A graph has 1 to 16 coordinates, each with an X and a Y axis index; no graph was "
                               "assembled.");
    return nullptr;
  }
  // An axis index is also used as a coordinate number when the draw part shares X mappings, so it
  // has to stay below count and not merely below some number of axes. With a count of 2, the
  // indices {0, 2} are refused.
  for (uint32_t i = 0; i < count; ++i) {
    if (x_indices->elements[i] >= count || y_indices->elements[i] >= count) {
      mcg_assembler_refuse(this, "An axis index is not below the coordinate count; no graph was assembled.");
      return nullptr;
    }
  }
  // A missing parent gives nil without a report, and only after the class and layout checks, which
  // do report.
  if (!parent) return nullptr;
  // 1.
  ZQ_Ref<KOT_Graphic_Master> made(HK_Multiple_Coordinate_Graph::HK_class_information()->HK_new_graphic_with_parent(parent));
  // From here the reference in made owns the graph. If the record made some other kind of master,
  // the return releases it.
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(made.get());
  if (!graph) return nullptr;
  // 2.
  auto *edit = dynamic_cast<HK_Graph_Edit *>(graph->edit_part);
  ZQ_Root *widget = parent->get_KOT_widget();
  HK_Position_Readout *unit_scale =
      hk_graphs::set_up_graph_edit<HK_Multiple_Coordinate_Graph_Magnifier>(edit, variant, graph);
  // 3.
  auto *graph_template = (new HK_Multiple_Coordinate_Graph_Template)->KOF_init();
  graph->set_HK_graph_template(graph_template);
  // 4, 5.
  auto *graph_draw = dynamic_cast<HK_Multiple_Coordinate_Graph_Draw *>(graph->draw_part);
  auto *parent_draw = dynamic_cast<HK_Graphic_Draw *>(parent->draw_part);
  // Stays null when the parent has no draw part of this kind; the graph and its mappings are then
  // given a null enclosing mapping.
  HK_Coordinate_Mapping *enclosing = parent_draw ? parent_draw->get_HK_coordinate_mapping() : nullptr;
  if (graph_draw) {
    graph_draw->set_HK_coordinate_mapping(enclosing);
    // The three lists grow together, one entry each per coordinate, because the draw part counts
    // coordinates by the shortest of them. The mapping list does not retain: the reference of the
    // new mapping passes to it and is released by the draw part.
    for (uint32_t i = 0; i < count; ++i) {
      HK_Coordinate_Mapping *mapping = hk_graphs::new_chained_mapping(mapping_class, enclosing);
      KOF_object_array_append(graph_draw->subcoordinates, mapping);
      KOF_unsigned_array_append(graph_draw->x_axis_indices, x_indices->elements[i]);
      KOF_unsigned_array_append(graph_draw->y_axis_indices, y_indices->elements[i]);
    }
  }
  // 6.
  auto outer_layer = [&](const char *help) {
    // The outer layers work in the enclosing mapping, the same one the graph itself sits in, while
    // the data layers further down work in the graph's own coordinates.
    KOT_Graphic_Master *layer = hk_graphs::new_graph_layer(parent, widget, graph, enclosing, help);
    if (auto *layer_draw = layer ? dynamic_cast<HK_Layer_Draw_Interface *>(layer->draw_part) : nullptr)
      layer_draw->HK_add_subcoordinate(enclosing);
    return layer;
  };
  graph->set_HK_foreground_layer(outer_layer("Graph Foreground Layer"));
  graph->set_HK_background_layer(outer_layer("Graph Background Layer"));
  // Grids and axes are created inside this layer, so it has to exist before them.
  KOT_Graphic_Master *background = graph->background_layer;
  // 7.
  graph->set_HK_x_grid(HK_new_grid_of_class_named(x_grid_class->name, background));
  graph->set_HK_y_grid(HK_new_grid_of_class_named(y_grid_class->name, background));
  HK_lock_graph_member(graph->x_grid);
  HK_lock_graph_member(graph->y_grid);
  // 8, 9.
  auto make_axes = [&](bool y, ZQ_Class *axis_class, ZQ_Class *formatter_class, ZQ_Class *autoscaler_class,
                       KOT_Graphic_Master *grid, uint32_t n) {
    KOF_Object_Array *axes = y ? graph->y_axes : graph->x_axes;
    // Offset of the next axis on the far edge; only the odd-numbered axes use it and move it on.
    float far_offset = 0;
    for (uint32_t i = 0; i < n; ++i) {
      KOT_Graphic_Master *axis = HK_new_axis_of_class_named(axis_class->name, background);
      if (!axis) continue;
      if (HK_Axis_Draw *draw = HK_axis_draw_of(axis)) {
        const char *title = y ? HK_Multiple_Coordinate_Graph_Template::HK_y_axis_title_text(i)
                              : HK_Multiple_Coordinate_Graph_Template::HK_x_axis_title_text(i);
        KOT_Graphic_Master *label = draw->get_HK_axis_title_graphic();
        // With no title graphic, no text for this number or a source of another kind, the axis
        // keeps the title it was made with.
        if (auto *source = label && title ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr) {
          ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
          source->HK_set_text(text.get());
        }
        // This made is the formatter and autoscaler pair of one axis; inside the loop it hides the
        // graph reference of the same name.
        const hk_graphs::Axis_Helpers made =
          hk_graphs::new_axis_helpers(axis, formatter_class, autoscaler_class, graph, grid);
        draw->set_HK_tick_label_formatter(made.formatter);
        draw->set_HK_axis_autoscaler(made.scaler);
        // The first axis of each direction and the second Y axis draw no line of their own. The
        // second Y axis lies on the far edge at offset 0, along the box outline; a second X axis
        // keeps its line.
        if (i == 0 || (y && i == 1)) draw->set_HK_draws_axis_line(0);
        // All axes of one direction are given the same grid, so only the first one's autoscaler
        // may go on keeping it in step; otherwise several ranges would compete for one grid.
        if (i > 0) HK_autoscaler_release_grid(made.scaler);
        // Odd-numbered axes go to the far edge, each 50 further out than the last: axis 1 at 0,
        // axis 3 at 50, axis 5 at 100. Even-numbered axes keep the placement and offset they were
        // made with.
        if (i % 2 == 1) {
          draw->set_HK_axis_placement(HK_AXIS_AT_MAXIMUM_EDGE);
          draw->set_HK_axis_offset(far_offset);
          far_offset += 50;
        }
      }
      HK_lock_graph_member(axis);
      // The axis arrays do not retain, so the reference of the new axis passes to the graph here.
      KOF_object_array_append(axes, axis);
    }
  };
  // The number of axes is the largest index plus one, not the number of coordinates: {0, 0} makes
  // one X axis and {0, 1} two Y axes. An index that is skipped still gets its axis, so that
  // positions and indices agree.
  make_axes(false, x_axis_class, x_formatter_class, x_autoscaler_class, graph->x_grid,
            mcg_assembler_largest(x_indices, count) + 1);
  make_axes(true, y_axis_class, y_formatter_class, y_autoscaler_class, graph->y_grid,
            mcg_assembler_largest(y_indices, count) + 1);
  // 10.
  HK_Coordinate_Mapping *first = graph_draw ? graph_draw->HK_coordinate_at(0) : nullptr;
  // The readout follows coordinate 0 and does not change with the other Y axes.
  if (unit_scale) unit_scale->set_HK_readout_mapping(first);
  // 11.
  auto data_layer = [&](const char *help) {
    KOT_Graphic_Master *layer = hk_graphs::new_graph_layer(nullptr, widget, graph, first, help);
    if (auto *layer_draw = layer ? dynamic_cast<HK_Layer_Draw *>(layer->draw_part) : nullptr) {
      // Writing the length empties the list without releasing anything. It is then refilled in the
      // graph's order, so coordinate i of the layer is the very mapping object the graph updates
      // as its coordinate i.
      layer_draw->subcoordinates->length = 0;
      for (uint32_t i = 0; graph_draw && i < graph_draw->subcoordinates->length; ++i)
        KOF_object_array_append(layer_draw->subcoordinates, graph_draw->subcoordinates->elements[i]);
    }
    hk_graphs::tie_data_layer(layer, unit_scale, graph, edit);
    return layer;
  };
  graph->set_HK_data_background_layer(data_layer("Graph Data Background Layer"));
  graph->set_HK_data_foreground_layer(data_layer("Graph Data Foreground Layer"));
  // 12.
  graph_template->HK_bind_template_to_graph(graph);
  // Done last, when the template is bound and the axes and layers it may have to fit around exist.
  if (shows_title) graph_template->HK_show_title();
  // 13.
  return made.take();
}

// Asking for the class record in phase 1 is the whole set-up; other phases do nothing.
extern "C" void HK_multiple_coordinate_graph_assembler_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Multiple_Coordinate_Graph_Assembler::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Multiple_Coordinate_Graph_Assembler, HK_Graph_Assembler, {}, {})
