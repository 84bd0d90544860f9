/*
 * Builds a complete graph from a kind number. The kind picks a row of class names, assemble_row
 * turns the names into classes, and the core assembly method checks them before it makes anything.
 * The order of the core steps matters: the data mapping comes before the data layers that map
 * through it, the background layer before the grids and axes placed in it, and each grid before
 * the axis that receives it. The polar kinds get a last adjustment after the core returns. The
 * member shows_title is the one setting read from the assembler itself, at the very end of the
 * core.
 */
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"

#include "engine/axes/hk_axis_class_makers.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_grid.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/graphs/hk_single_coordinate_graph_magnifier.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "engine/graphs/internal/hk_assembly_steps.h"

#include <cstring>
#include <string>

namespace {

// The classes of one graph kind, by name, in the core assembly's order.
struct Single_Graph_Assembler_Row {
  // Class of the data coordinate, which the core chains under the parent graphic's mapping.
  const char *mapping;
  // The polar rows put the angle in the X slots and the radius in the Y slots.
  const char *x_axis, *x_formatter, *x_autoscaler;
  const char *y_axis, *y_formatter, *y_autoscaler;
  const char *x_grid, *y_grid;
};

// These names are resolved at run time, so a misspelled one still compiles and shows up only as a
// refused assembly.
constexpr const char *k_assembler_numbers = "HK_Number_Tick_Label_Formatter";
constexpr const char *k_assembler_logs = "HK_Log_Tick_Label_Formatter";
constexpr const char *k_assembler_dates = "HK_Date_Tick_Label_Formatter";
constexpr const char *k_assembler_linear = "HK_Linear_Axis_Autoscaler";
constexpr const char *k_assembler_log = "HK_Log_Axis_Autoscaler";
constexpr const char *k_assembler_date = "HK_Date_Axis_Autoscaler";

// Indexed directly by kind, so the rows must stand in enum order: kind 5, polar, reads the sixth
// row and gets HK_Angular_Mapping. A new kind needs its row at the matching place and a higher
// HK_GRAPH_KIND_COUNT. With too few rows the language fills the rest with null names.
const Single_Graph_Assembler_Row k_single_graph_assembler_rows[HK_GRAPH_KIND_COUNT] = {
    {"HK_Linear_Mapping",
     "HK_X_Axis", k_assembler_numbers, k_assembler_linear,
     "HK_Y_Axis", k_assembler_numbers, k_assembler_linear,
     "HK_X_Grid", "HK_Y_Grid"},
    {"HK_X_Log_Mapping",
     "HK_X_Log_Axis", k_assembler_logs, k_assembler_log,
     "HK_Y_Axis", k_assembler_numbers, k_assembler_linear,
     "HK_X_Log_Grid", "HK_Y_Grid"},
    {"HK_Y_Log_Mapping",
     "HK_X_Axis", k_assembler_numbers, k_assembler_linear,
     "HK_Y_Log_Axis", k_assembler_logs, k_assembler_log,
     "HK_X_Grid", "HK_Y_Log_Grid"},
    {"HK_Log_Log_Mapping",
     "HK_X_Log_Axis", k_assembler_logs, k_assembler_log,
     "HK_Y_Log_Axis", k_assembler_logs, k_assembler_log,
     "HK_X_Log_Grid", "HK_Y_Log_Grid"},
    {"HK_Coordinate_Mapping_Variant",
     "HK_Date_Axis", k_assembler_dates, k_assembler_date,
     "HK_Y_Axis", k_assembler_numbers, k_assembler_linear,
     "HK_Date_Grid", "HK_Y_Grid"},
    {"HK_Angular_Mapping",
     "HK_Angle_Axis", k_assembler_numbers, k_assembler_linear,
     "HK_Radius_Axis", k_assembler_numbers, k_assembler_linear,
     "HK_Angle_Grid", "HK_Radius_Grid"},
    {"HK_Log_Angular_Mapping",
     "HK_Angle_Axis", k_assembler_numbers, k_assembler_linear,
     "HK_Log_Radius_Axis", k_assembler_logs, k_assembler_log,
     "HK_Angle_Grid", "HK_Log_Radius_Grid"},
    {"HK_Date_Y_Log_Mapping",
     "HK_Date_Axis", k_assembler_dates, k_assembler_date,
     "HK_Y_Log_Axis", k_assembler_logs, k_assembler_log,
     "HK_Date_Grid", "HK_Y_Log_Grid"},
};

// Reports one class that failed the check. A null name prints as "(none)", so for a class that was
// not found the role is what tells the slot, as in "The X grid class (none) is not loaded".
void assembler_refuse(const ZQ_Root *assembler, const char *role, const char *name) {
  const std::string note = std::string("The ") + role + " class " + (name ? name : "(none)") +
                           " is not loaded or not of its kind; no graph was assembled.";
  // The report carries the core method's selector whichever entry point was called, since the
  // check sits in the core.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("HK_assemble_graph_with_parent:mapping_class:x_axis_class:x_formatter_class:x_autoscaler_class:"
             "y_axis_class:y_formatter_class:y_autoscaler_class:x_grid_class:y_grid_class:kind:"),
      assembler, KOF_note(note.c_str()));
}

// A new layer (under the parent, or with the widget and no parent) whose
// draw part maps through `mapping`, with its help text.
KOT_Graphic_Master *assembler_new_layer(KOT_Graphic_Master *parent, ZQ_Root *widget, HK_Graph *graph,
                                        HK_Coordinate_Mapping *mapping, const char *help) {
  // The mapping goes in twice: to the layer's maker and, when the layer has a draw part of the
  // right interface, to that part's list of subcoordinates.
  KOT_Graphic_Master *layer = hk_graphs::new_graph_layer(parent, widget, graph, mapping, help);
  // A missing layer and a draw part of another type both end as null here, and the layer is then
  // returned without the extra mapping.
  if (auto *layer_draw = layer ? dynamic_cast<HK_Layer_Draw_Interface *>(layer->draw_part) : nullptr)
    layer_draw->HK_add_subcoordinate(mapping);
  return layer;
}

}  // namespace

// Adds no state of its own; a failed base initialiser is passed on as null.
HK_Single_Coordinate_Graph_Assembler *HK_Single_Coordinate_Graph_Assembler::KOF_init() {
  if (!HK_Graph_Assembler::KOF_init()) return nullptr;
  return this;
}

// Maps an outside number to one of the named entry points, so the number itself does not reach the
// table.
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Assembler::HK_assemble_graph_of_kind_parent(uint32_t kind,
                                                                                         KOT_Graphic_Master *parent) {
  switch (kind) {
    case HK_GRAPH_KIND_X_LOG: return HK_assemble_x_log_graph(parent);
    case HK_GRAPH_KIND_Y_LOG: return HK_assemble_y_log_graph(parent);
    case HK_GRAPH_KIND_LOG_LOG: return HK_assemble_log_log_graph(parent);
    case HK_GRAPH_KIND_DATE: return HK_assemble_date_graph(parent);
    case HK_GRAPH_KIND_POLAR: return HK_assemble_polar_graph(parent);
    case HK_GRAPH_KIND_R_LOG: return HK_assemble_r_log_graph(parent);
    case HK_GRAPH_KIND_X_DATE_Y_LOG: return HK_assemble_x_date_y_log_graph(parent);
    // Takes kind 0 as well as values outside the enum: 9 would lie past the table's last row, but
    // here it builds a linear graph.
    default: return HK_assemble_linear_graph(parent);
  }
}

KOT_Graphic_Master *HK_Single_Coordinate_Graph_Assembler::HK_assemble_grid_in_overlay_frame(KOT_Graphic_Master *overlay,
                                                                                          KOT_Rectangle frame) {
  // The core reads shows_title from the assembler, not from an argument, so the flag is cleared
  // for this one build and put back afterwards.
  const uint8_t titled = shows_title;
  shows_title = 0;
  KOT_Graphic_Master *grid = HK_assemble_linear_graph(overlay);
  // Restored ahead of the null check, so that a refused build does not leave later graphs without
  // titles.
  shows_title = titled;
  if (!grid) return nullptr;
  // The frame goes in before the pull, because the pull lays out the axes and grids from the
  // graph's bounds.
  if (grid->source_part) grid->source_part->HK_set_frame(frame);
  if (grid->draw_part) grid->draw_part->HK_pull_source_data();
  return grid;
}

// Does no range check: kind must be below HK_GRAPH_KIND_COUNT, which holds because the callers
// pass enum constants. The kind is also handed to the core, which uses it to set up the edit part.
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Assembler::assemble_row(uint32_t kind, KOT_Graphic_Master *parent) {
  const Single_Graph_Assembler_Row &row = k_single_graph_assembler_rows[kind];
  KOT_Graphic_Master *graph =
      HK_assemble_graph_with_parent_mapping_class_x_axis_class_x_formatter_class_x_autoscaler_class_y_axis_class_y_formatter_class_y_autoscaler_class_x_grid_class_y_grid_class_kind(
          parent, KOF_class_from_name(row.mapping), KOF_class_from_name(row.x_axis),
          KOF_class_from_name(row.x_formatter), KOF_class_from_name(row.x_autoscaler), KOF_class_from_name(row.y_axis),
          KOF_class_from_name(row.y_formatter), KOF_class_from_name(row.y_autoscaler), KOF_class_from_name(row.x_grid),
          KOF_class_from_name(row.y_grid), kind);
  // Leaves early for a refused build and for the six kinds that need no finish. Past this point
  // the graph has come through the core's own dynamic_cast, which is what the static_cast below
  // relies on.
  if (!graph || (kind != HK_GRAPH_KIND_POLAR && kind != HK_GRAPH_KIND_R_LOG)) return graph;
  // The polar finish: a round frame kept round, and a fixed angle range.
  auto *single = static_cast<HK_Single_Coordinate_Graph *>(graph);
  // The draw part picks its plot rectangle by frame shape, so this also moves the axes, grids and
  // data into the centred square.
  if (auto *draw = dynamic_cast<HK_Graph_Draw *>(graph->draw_part)) draw->set_HK_frame_shape(HK_FRAME_CIRCLE);
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(graph->edit_part)) {
    edit->set_KOT_does_keep_aspect_ratio(1);
    // The mask 480 is 32 + 64 + 128 + 256, so four handle bits are on.
    edit->set_KOT_handle_mask(HK_POLAR_GRAPH_HANDLE_MASK);
  }
  // In both polar rows the X slot holds the angle axis. The radius axis is left with the autoscale
  // mode it was made with.
  if (HK_Axis_Draw *angle = HK_axis_draw_of(single->x_axis))
    if (HK_Axis_Autoscaler *scaler = angle->get_HK_axis_autoscaler()) scaler->set_HK_autoscale_mode(0);
  return graph;
}

// Like the seven entries after it, this only names a table row. The overlay grid and
// HK_make_linear_graph_in also come through here.
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Assembler::HK_assemble_linear_graph(KOT_Graphic_Master *parent) {
  return assemble_row(HK_GRAPH_KIND_LINEAR, parent);
}
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Assembler::HK_assemble_x_log_graph(KOT_Graphic_Master *parent) {
  return assemble_row(HK_GRAPH_KIND_X_LOG, parent);
}
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Assembler::HK_assemble_y_log_graph(KOT_Graphic_Master *parent) {
  return assemble_row(HK_GRAPH_KIND_Y_LOG, parent);
}
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Assembler::HK_assemble_log_log_graph(KOT_Graphic_Master *parent) {
  return assemble_row(HK_GRAPH_KIND_LOG_LOG, parent);
}
// The date sits on X alone; Y keeps the linear axis, formatter and autoscaler.
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Assembler::HK_assemble_date_graph(KOT_Graphic_Master *parent) {
  return assemble_row(HK_GRAPH_KIND_DATE, parent);
}
// Besides its row, this kind gets the round frame and fixed angle range that assemble_row applies.
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Assembler::HK_assemble_polar_graph(KOT_Graphic_Master *parent) {
  return assemble_row(HK_GRAPH_KIND_POLAR, parent);
}
// Shares the polar finish, but its radius axis is logarithmic while the angle stays linear.
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Assembler::HK_assemble_r_log_graph(KOT_Graphic_Master *parent) {
  return assemble_row(HK_GRAPH_KIND_R_LOG, parent);
}
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Assembler::HK_assemble_x_date_y_log_graph(KOT_Graphic_Master *parent) {
  return assemble_row(HK_GRAPH_KIND_X_DATE_Y_LOG, parent);
}

// Checks, creates, then wires. Until the last line the new graph is held by a local reference, so
// an early return gives it up and success hands it to the caller. A class failure is reported; a
// null parent or a graphic of the wrong type gives null without a report.
KOT_Graphic_Master *HK_Single_Coordinate_Graph_Assembler::
    HK_assemble_graph_with_parent_mapping_class_x_axis_class_x_formatter_class_x_autoscaler_class_y_axis_class_y_formatter_class_y_autoscaler_class_x_grid_class_y_grid_class_kind(
        KOT_Graphic_Master *parent, ZQ_Class *mapping_class, ZQ_Class *x_axis_class, ZQ_Class *x_formatter_class,
        ZQ_Class *x_autoscaler_class, ZQ_Class *y_axis_class, ZQ_Class *y_formatter_class,
        ZQ_Class *y_autoscaler_class, ZQ_Class *x_grid_class, ZQ_Class *y_grid_class, uint32_t kind) {
  // Every class is checked before anything is made: a missing one never
  // leaves a half-built graph behind.
  const struct {
    // Wording for the report, naming the slot that failed.
    const char *role;
    // Null when the lookup by name found nothing.
    ZQ_Class *cls;
    // The base class that cls must descend from. Inside this struct the name hides the method's
    // numeric kind parameter.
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
  // Stops at the first failure, so when several classes are missing the report names just the
  // earliest in this list.
  for (const auto &check : checks) {
    if (!check.cls || !check.cls->KOF_is_subclass_of_class(check.kind)) {
      assembler_refuse(this, check.role, check.cls ? check.cls->name : nullptr);
      return nullptr;
    }
  }
  // Tested after the classes, so a bad class is reported even when there is no parent.
  if (!parent) return nullptr;
  // Holding the new graphic in a reference lets the type check below return without releasing it
  // by hand.
  ZQ_Ref<KOT_Graphic_Master> made(HK_Single_Coordinate_Graph::HK_class_information()->HK_new_graphic_with_parent(parent));
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(made.get());
  if (!graph) return nullptr;
  auto *edit = dynamic_cast<HK_Graph_Edit *>(graph->edit_part);
  ZQ_Root *widget = parent->get_KOT_widget();
  // The position readout that comes back is used twice more: it receives the data mapping, and it
  // is tied to both data layers.
  HK_Position_Readout *unit_scale =
      hk_graphs::set_up_graph_edit<HK_Single_Coordinate_Graph_Magnifier>(edit, kind, graph);
  // The template is attached now but learns its graph near the end, when the layers, grids and
  // axes are in place.
  auto *graph_template = (new HK_Single_Coordinate_Graph_Template)->KOF_init();
  graph->set_HK_graph_template(graph_template);
  auto *graph_draw = dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part);
  auto *parent_draw = dynamic_cast<HK_Graphic_Draw *>(parent->draw_part);
  // May be null when the parent has no such draw part or no mapping yet; the draw part's pull
  // hangs the data coordinate again once the graph has a mapping.
  HK_Coordinate_Mapping *parent_mapping = parent_draw ? parent_draw->get_HK_coordinate_mapping() : nullptr;
  // Chained under the parent's mapping, so data values pass through the graph's coordinate first
  // and then the parent's.
  HK_Coordinate_Mapping *data_mapping = hk_graphs::new_chained_mapping(mapping_class, parent_mapping);
  if (graph_draw) {
    // The graph's frame is measured in the parent's coordinates; only its data goes through the
    // new mapping.
    graph_draw->set_HK_coordinate_mapping(parent_mapping);
    // The setter keeps the pointer without adding a reference, so ownership moves to the draw part
    // and nothing is released here.
    graph_draw->set_HK_data_coordinate(data_mapping);
  } else {
    // With no draw part to take ownership, the mapping is released here. The pointer is cleared
    // because the readout and the data layers are given it further down.
    data_mapping->KOF_release();
    data_mapping = nullptr;
  }
  if (unit_scale) unit_scale->set_HK_readout_mapping(data_mapping);
  // The foreground and background layers lie under the parent and share its mapping, unlike the
  // data layers, which have no parent and use the data mapping.
  graph->set_HK_foreground_layer(assembler_new_layer(parent, widget, graph, parent_mapping, "Graph Foreground Layer"));
  graph->set_HK_background_layer(assembler_new_layer(parent, widget, graph, parent_mapping, "Graph Background Layer"));
  KOT_Graphic_Master *background = graph->background_layer;
  // The maker goes by name, so the class already checked is passed on through its name. Both grids
  // go into the background layer and so need it made first.
  graph->set_HK_x_grid(HK_new_grid_of_class_named(x_grid_class->name, background));
  graph->set_HK_y_grid(HK_new_grid_of_class_named(y_grid_class->name, background));
  hk_graphs::lock_member(graph->x_grid);
  hk_graphs::lock_member(graph->y_grid);
  // Makes one axis in the background layer and gives it its own autoscaler and formatter. An axis
  // without an axis draw part skips the helpers but is still locked and returned.
  auto make_axis = [&](ZQ_Class *axis_class, ZQ_Class *formatter_class, ZQ_Class *autoscaler_class,
                       KOT_Graphic_Master *grid) -> KOT_Graphic_Master * {
    KOT_Graphic_Master *axis = HK_new_axis_of_class_named(axis_class->name, background);
    HK_Axis_Draw *draw = HK_axis_draw_of(axis);
    if (draw) {
      const hk_graphs::Axis_Helpers made =
        hk_graphs::new_axis_helpers(axis, formatter_class, autoscaler_class, graph, grid);
      draw->set_HK_axis_autoscaler(made.scaler);
      draw->set_HK_tick_label_formatter(made.formatter);
      draw->set_HK_does_draw_tickbase(0);
    }
    hk_graphs::lock_member(axis);
    return axis;
  };
  // The grids are read from the graph here, so this must stay below the lines that set them.
  graph->set_HK_x_axis(make_axis(x_axis_class, x_formatter_class, x_autoscaler_class, graph->x_grid));
  graph->set_HK_y_axis(make_axis(y_axis_class, y_formatter_class, y_autoscaler_class, graph->y_grid));
  // Both data layers are made alike: no parent, the data mapping as coordinate, and a tie to the
  // readout, graph and edit part.
  auto make_data_layer = [&](const char *help) {
    KOT_Graphic_Master *layer = assembler_new_layer(nullptr, widget, graph, data_mapping, help);
    hk_graphs::tie_data_layer(layer, unit_scale, graph, edit);
    return layer;
  };
  graph->set_HK_data_background_layer(make_data_layer("Graph Data Background Layer"));
  graph->set_HK_data_foreground_layer(make_data_layer("Graph Data Foreground Layer"));
  // The template needs its graph before it is asked to show a title.
  graph_template->HK_set_graph(graph);
  // Off while HK_assemble_grid_in_overlay_frame is building, which is how the page grid comes
  // without a title.
  if (shows_title) graph_template->HK_show_title();
  // Gives the held reference to the caller; returning made.get() instead would hand out a graph
  // about to be released.
  return made.take();
}

// Acts in phase 1 alone, where asking for the class record is the whole setup.
extern "C" void HK_single_coordinate_graph_assembler_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Single_Coordinate_Graph_Assembler::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Single_Coordinate_Graph_Assembler, HK_Graph_Assembler, {}, {})
