/*
 * Builds perspective graphs and their plane graphs from nine classes passed in one fixed order.
 * The public makers all end in assemble, which checks the classes, makes the master and then wires
 * mappings, layers, grids, axes and template, each step using parts made before it. The plane kind
 * steers that path: a value below RP_PLANE_COUNT gives a plane graph, RP_PLANE_COUNT itself the
 * perspective graph. The full maker runs assemble once for the graph and once for each of the
 * three minimum planes, then refreshes the draw part. Titles and wall colours come from the lists
 * that KOF_init fills, so it has to run first.
 */
#include "depthgraphs/graph/rp_depth_planes.h"

#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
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
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <cstring>
#include <string>

namespace {

constexpr const char *k_plane_titles[RP_PLANE_COUNT] = {"Y-Z Direction", "X-Z Direction", "X-Y Direction", "", "", ""};
// Sized like the plane titles but read by axis: assemble takes 0 for x, 1 for y and 2 for z.
constexpr const char *k_axis_direction_titles[RP_PLANE_COUNT] = {"X Direction", "Y Direction", "Z Direction", "", "", ""};
constexpr float k_wall_alpha = 0.05f;

// The standard classes, in the assembly's order.
constexpr const char *k_standard_classes[9] = {
    "RP_Perspective_Mapping",         "HK_X_Axis", "HK_Number_Tick_Label_Formatter", "HK_Linear_Axis_Autoscaler",
    "HK_Y_Axis", "HK_Number_Tick_Label_Formatter", "HK_Linear_Axis_Autoscaler", "HK_X_Grid", "HK_Y_Grid"};

// Looks the names up afresh at each call. A null result is passed on as it is; assemble refuses it
// with a report.
void standard_classes(ZQ_Class *out[9]) {
  for (int i = 0; i < 9; ++i) out[i] = KOF_class_from_name(k_standard_classes[i]);
}

void planes_report(const ZQ_Root *assembler, const char *selector, const std::string &note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(selector), assembler, KOF_note(note.c_str()));
}

// With a parent the layer is made inside it; without one it is made for the widget alone, which is
// how the data layers come about. The mapping is given twice, as the layer's own coordinate and as
// a subcoordinate. Parts the new layer lacks are passed over, so the result may be a layer with
// some of these settings missing, or null when no layer could be made.
KOT_Graphic_Master *planes_new_layer(KOT_Graphic_Master *parent, ZQ_Root *widget, HK_Graph *owning,
                                     HK_Coordinate_Mapping *mapping, const char *help) {
  HK_Class_Information *info = HK_Layer::HK_class_information();
  KOT_Graphic_Master *layer = parent ? info->HK_new_graphic_with_parent(parent) : info->HK_new_graphic_with_widget(widget);
  if (!layer) return nullptr;
  layer->set_KOT_owning_graph(owning);
  if (layer->bounds_part) layer->bounds_part->set_KOT_bounds_mode(2);
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(layer->draw_part)) draw->set_HK_coordinate_mapping(mapping);
  if (auto *layer_draw = dynamic_cast<HK_Layer_Draw_Interface *>(layer->draw_part)) layer_draw->HK_add_subcoordinate(mapping);
  if (auto *edit = dynamic_cast<HK_Layer_Edit *>(layer->edit_part))
    if (KOF_Widestring *text = edit->get_HK_layer_label())
      text->KOF_copy_characters_length(help, static_cast<uint32_t>(std::strlen(help)));
  return layer;
}

// Accepts null and a graphic without an edit part, so callers can pass on whatever the grid and
// axis makers returned.
void planes_lock(KOT_Graphic_Master *g) {
  if (!g || !g->edit_part) return;
  g->edit_part->set_KOT_is_locked(1);
  g->edit_part->set_KOT_is_geometry_editable(0);
}

}  // namespace

// Gives each list one entry per plane kind, so that any kind below RP_PLANE_COUNT is a valid index
// in assemble. The ZQ_Ref lets go of the local reference at the end of each turn, leaving the
// entry to its list. Every kind gets a colour object of its own, so one wall can be recoloured
// without touching the other five.
RP_Perspective_Planes *RP_Perspective_Planes::KOF_init() {
  if (!HK_Graph_Assembler::KOF_init()) return nullptr;
  plane_titles = (new KOF_Widestring_List)->KOF_init();
  axis_direction_titles = (new KOF_Widestring_List)->KOF_init();
  plane_colors = (new KOF_Object_Array)->KOF_init();
  for (uint32_t k = 0; k < RP_PLANE_COUNT; ++k) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
    title->KOF_set_from_utf8(k_plane_titles[k]);
    plane_titles->KOF_widestring_list_append_element(title.get());
    ZQ_Ref<KOF_Widestring> direction((new KOF_Widestring)->KOF_init());
    direction->KOF_set_from_utf8(k_axis_direction_titles[k]);
    axis_direction_titles->KOF_widestring_list_append_element(direction.get());
    ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0, k_wall_alpha));
    plane_colors->KOF_object_array_append_element(color.get());
  }
  return this;
}

RP_Perspective_Planes::~RP_Perspective_Planes() {
  ZQ_RELEASE(plane_titles);
  ZQ_RELEASE(axis_direction_titles);
  ZQ_RELEASE(plane_colors);
}

KOT_Graphic_Master *RP_Perspective_Planes::HK_make_graph_of_type_parent(uint32_t, KOT_Graphic_Master *parent) {
  return RP_make_perspective_graph(parent);
}

KOT_Graphic_Master *RP_Perspective_Planes::RP_make_perspective_graph(KOT_Graphic_Master *parent) {
  ZQ_Class *classes[9];
  standard_classes(classes);
  // RP_PLANE_COUNT is one past the last plane kind, which makes assemble take its perspective
  // branch.
  KOT_Graphic_Master *made = assemble(parent, classes, 0, RP_PLANE_COUNT);
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(made);
  if (!graph) return made;
  // The three maximum planes are not made here; they have to be asked for by kind. A plane that
  // could not be made is still stored, as null, and just the owner link is skipped.
  for (uint32_t kind : {RP_PLANE_YZ_MINIMUM, RP_PLANE_XZ_MINIMUM, RP_PLANE_XY_MINIMUM}) {
    KOT_Graphic_Master *plane = RP_make_plane_graph_graph_kind(parent, graph, kind);
    graph->RP_set_plane_of_kind_plane(kind, plane);
    if (plane) plane->set_KOT_owning_graph(graph);
  }
  // Comes after the loop because the plane layers can be refreshed from the stored planes only
  // once all three are in the graph.
  if (auto *draw = dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part)) {
    draw->RP_refresh_plane_layers();
    draw->HK_pull_source_data();
  }
  return graph;
}

KOT_Graphic_Master *RP_Perspective_Planes::
    RP_make_graph_mapping_class_x_axis_class_x_formatter_class_x_autoscaler_class_y_axis_class_y_formatter_class_y_autoscaler_class_x_grid_class_y_grid_class_variant(
        KOT_Graphic_Master *parent, ZQ_Class *mapping_class, ZQ_Class *x_axis_class, ZQ_Class *x_formatter_class,
        ZQ_Class *x_autoscaler_class, ZQ_Class *y_axis_class, ZQ_Class *y_formatter_class,
        ZQ_Class *y_autoscaler_class, ZQ_Class *x_grid_class, ZQ_Class *y_grid_class, uint32_t variant) {
  ZQ_Class *const classes[9] = {mapping_class, x_axis_class, x_formatter_class, x_autoscaler_class, y_axis_class,
                                y_formatter_class, y_autoscaler_class, x_grid_class, y_grid_class};
  return assemble(parent, classes, variant, RP_PLANE_COUNT);
}

// Passes variant 0 with the standard classes, the same pair the full perspective graph is made
// from.
KOT_Graphic_Master *RP_Perspective_Planes::RP_make_plane_graph_graph_kind(KOT_Graphic_Master *parent,
                                                                          KOT_Graphic_Master *graph, uint32_t kind) {
  ZQ_Class *c[9];
  standard_classes(c);
  return RP_make_plane_graph_graph_kind_mapping_class_x_axis_class_x_formatter_class_x_autoscaler_class_y_axis_class_y_formatter_class_y_autoscaler_class_x_grid_class_y_grid_class_variant(
      parent, graph, kind, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], 0);
}

// The graph argument is not read, so the new plane has no link to it yet. The caller stores the
// plane and sets its owning graph, as RP_make_perspective_graph does.
KOT_Graphic_Master *RP_Perspective_Planes::
    RP_make_plane_graph_graph_kind_mapping_class_x_axis_class_x_formatter_class_x_autoscaler_class_y_axis_class_y_formatter_class_y_autoscaler_class_x_grid_class_y_grid_class_variant(
        KOT_Graphic_Master *parent, KOT_Graphic_Master *, uint32_t kind, ZQ_Class *mapping_class,
        ZQ_Class *x_axis_class, ZQ_Class *x_formatter_class, ZQ_Class *x_autoscaler_class, ZQ_Class *y_axis_class,
        ZQ_Class *y_formatter_class, ZQ_Class *y_autoscaler_class, ZQ_Class *x_grid_class, ZQ_Class *y_grid_class,
        uint32_t variant) {
  // Without this test a kind of 6 or more would reach assemble, count as no plane there and come
  // back as a perspective graph.
  if (kind >= RP_PLANE_COUNT) {
    planes_report(this,
                  "RP_make_plane_graph:graph:kind:mapping_class:x_axis_class:x_formatter_class:x_autoscaler_class:"
                  "y_axis_class:y_formatter_class:y_autoscaler_class:x_grid_class:y_grid_class:variant:",
                  "Plane kind " + std::to_string(kind) + " is not one of the six plane kinds (0 to 5); no plane was made.");
    return nullptr;
  }
  ZQ_Class *const classes[9] = {mapping_class, x_axis_class, x_formatter_class, x_autoscaler_class, y_axis_class,
                                y_formatter_class, y_autoscaler_class, x_grid_class, y_grid_class};
  return assemble(parent, classes, variant, kind);
}

// Nothing is made until all nine classes have passed the check, so a refusal leaves no half-built
// graph in the parent. On success the caller receives the reference that the local ZQ_Ref held.
KOT_Graphic_Master *RP_Perspective_Planes::assemble(KOT_Graphic_Master *parent, ZQ_Class *const classes[9],
                                                    uint32_t variant, uint32_t plane_kind) {
  static const char *const roles[9] = {"mapping", "X axis", "X formatter", "X autoscaler", "Y axis",
                                       "Y formatter", "Y autoscaler", "X grid", "Y grid"};
  // Runs parallel to `roles` and `classes`: slot 0 is the mapping, 1 to 3 the x axis group, 4 to 6
  // the y axis group, 7 and 8 the grids. The static casts further down rely on this check, so a
  // new slot needs its entry in all three arrays.
  ZQ_Class *const kinds[9] = {HK_Coordinate_Mapping::KOF_class_record(), HK_Axis::KOF_class_record(),
                              HK_Tick_Label_Formatter::KOF_class_record(), HK_Axis_Autoscaler::KOF_class_record(),
                              HK_Axis::KOF_class_record(), HK_Tick_Label_Formatter::KOF_class_record(),
                              HK_Axis_Autoscaler::KOF_class_record(), HK_Grid::KOF_class_record(),
                              HK_Grid::KOF_class_record()};
  // Stops at the first class that fails. A null in slot 2, for instance, reports "The X formatter
  // class (none) is not loaded or not of its kind; no graph was made."
  for (int i = 0; i < 9; ++i)
    if (!classes[i] || !classes[i]->KOF_is_subclass_of_class(kinds[i])) {
      planes_report(this, "RP_make_perspective_graph:",
                    std::string("The ") + roles[i] + " class " + (classes[i] ? classes[i]->name : "(none)") +
                        " is not loaded or not of its kind; no graph was made.");
      return nullptr;
    }
  // A missing parent gives null without a report, unlike a bad class.
  if (!parent) return nullptr;
  const bool is_plane = plane_kind < RP_PLANE_COUNT;
  HK_Class_Information *info =
      is_plane ? HK_Single_Coordinate_Graph::HK_class_information() : RP_Perspective_Graph::HK_class_information();
  // Held by a ZQ_Ref so that the early return below drops the new master.
  ZQ_Ref<KOT_Graphic_Master> made(info->HK_new_graphic_with_parent(parent));
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(made.get());
  if (!graph) return nullptr;
  auto *edit = dynamic_cast<HK_Graph_Edit *>(graph->edit_part);
  ZQ_Root *widget = parent->get_KOT_widget();
  HK_Position_Readout *unit_scale = nullptr;
  // The edit part is optional. Without it the unit scale stays null, and the data layers get
  // neither a scale nor a magnifier.
  if (edit) {
    edit->set_KOT_editor_variant(variant);
    // A plane is locked, keeps a fixed size and takes the ordinary magnifier, while the
    // perspective graph stays editable and gets the perspective one.
    if (is_plane) {
      edit->set_KOT_skips_child_walk(1);
      edit->set_KOT_is_locked(1);
      edit->set_KOT_is_geometry_editable(0);
      edit->set_KOT_size_state(KOT_SIZE_STATE_FIXED);
      ZQ_Ref<HK_Single_Coordinate_Graph_Magnifier> magnifier(
          (new HK_Single_Coordinate_Graph_Magnifier)->init_HK_with_graph(graph));
      edit->set_HK_graph_magnifier(magnifier.get());
    } else {
      ZQ_Ref<RP_Perspective_Graph_Magnifier> magnifier((new RP_Perspective_Graph_Magnifier)->HK_init_with_graph(graph));
      edit->set_HK_graph_magnifier(magnifier.get());
    }
    unit_scale = edit->get_HK_unit_scale();
  }
  HK_Single_Coordinate_Graph_Template *graph_template =
      is_plane ? (new HK_Single_Coordinate_Graph_Template)->KOF_init() : (new RP_Perspective_Graph_Template)->KOF_init();
  graph->set_HK_graph_template(graph_template);
  auto *graph_draw = dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part);
  auto *parent_draw = dynamic_cast<HK_Graphic_Draw *>(parent->draw_part);
  HK_Coordinate_Mapping *parent_mapping = parent_draw ? parent_draw->get_HK_coordinate_mapping() : nullptr;
  // Made through the runtime class, since the caller may have chosen another mapping than the
  // standard one. The parent's mapping becomes its device mapping, so data coordinates are placed
  // relative to the parent.
  auto *data_mapping = static_cast<HK_Coordinate_Mapping *>(classes[0]->KOF_alloc()->KOF_init());
  data_mapping->set_HK_device_mapping(parent_mapping);
  data_mapping->set_HK_page_point_mapping(parent_mapping ? parent_mapping->page_point_mapping : nullptr);
  // The graph itself draws in the parent's coordinates and keeps the data mapping beside them.
  // With no draw part to take the new mapping it is released and the pointer cleared, because the
  // unit scale and the data layers below still use that pointer.
  if (graph_draw) {
    graph_draw->set_HK_coordinate_mapping(parent_mapping);
    graph_draw->set_HK_data_coordinate(data_mapping);
  } else {
    data_mapping->KOF_release();
    data_mapping = nullptr;
  }
  if (unit_scale) unit_scale->set_HK_readout_mapping(data_mapping);
  // The wall colour is set into the attributes' own colour object, made first if there is none, so
  // the graph does not share the object in plane_colors.
  if (is_plane && graph_draw && graph_draw->attributes) {
    graph_draw->attributes->set_HK_fill_mode(HK_FILL_WINDING);
    auto *wall = static_cast<KOT_Color_Value *>(plane_colors->elements[plane_kind]);
    if (!graph_draw->attributes->fill_color)
      graph_draw->attributes->fill_color = (new KOT_Color_Value)->KOF_init();
    graph_draw->attributes->fill_color->KOT_set_from_color(wall);
  }
  // These two layers lie in the parent and use its mapping. The background has to exist before the
  // grids and axes, which are made inside it.
  graph->set_HK_foreground_layer(planes_new_layer(parent, widget, graph, parent_mapping, "Graph Foreground Layer"));
  graph->set_HK_background_layer(planes_new_layer(parent, widget, graph, parent_mapping, "Graph Background Layer"));
  KOT_Graphic_Master *background = graph->background_layer;
  // The grids come before the axes because each axis's autoscaler is given its grid.
  graph->set_HK_x_grid(HK_new_grid_of_class_named(classes[7]->name, background));
  graph->set_HK_y_grid(HK_new_grid_of_class_named(classes[8]->name, background));
  planes_lock(graph->x_grid);
  planes_lock(graph->y_grid);
  // Makes one axis with its formatter and autoscaler, both tied to the axis before the draw part
  // receives them. The autoscaler also learns the graph and the grid of the same direction. An
  // axis without a draw part gets neither helper and is just locked.
  auto make_axis = [&](ZQ_Class *axis_class, ZQ_Class *formatter_class, ZQ_Class *autoscaler_class,
                       KOT_Graphic_Master *grid) -> KOT_Graphic_Master * {
    KOT_Graphic_Master *axis = HK_new_axis_of_class_named(axis_class->name, background);
    if (HK_Axis_Draw *draw = HK_axis_draw_of(axis)) {
      auto *formatter = static_cast<HK_Tick_Label_Formatter *>(formatter_class->KOF_alloc());
      formatter->init_HK_with_axis(axis);
      auto *scaler = static_cast<HK_Axis_Autoscaler *>(autoscaler_class->KOF_alloc());
      scaler->init_HK_with_axis(axis);
      scaler->set_HK_autoscaled_graph(graph);
      scaler->set_HK_autoscaled_grid(grid);
      draw->set_HK_axis_autoscaler(scaler);
      draw->set_HK_tick_label_formatter(formatter);
    }
    planes_lock(axis);
    return axis;
  };
  graph->set_HK_x_axis(make_axis(classes[1], classes[2], classes[3], graph->x_grid));
  graph->set_HK_y_axis(make_axis(classes[4], classes[5], classes[6], graph->y_grid));
  // The data layers are made without a parent and use the data mapping, so what they hold is
  // placed in data coordinates. Their edit parts share the graph's unit scale and magnifier.
  auto make_data_layer = [&](const char *help) {
    KOT_Graphic_Master *layer = planes_new_layer(nullptr, widget, graph, data_mapping, help);
    if (auto *layer_edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr) {
      layer_edit->set_HK_unit_scale(unit_scale);
      layer_edit->set_HK_enclosing_graph(graph);
      layer_edit->set_HK_graph_magnifier(edit ? edit->get_HK_graph_magnifier() : nullptr);
    }
    return layer;
  };
  graph->set_HK_data_background_layer(make_data_layer("Graph Data Background Layer"));
  graph->set_HK_data_foreground_layer(make_data_layer("Graph Data Foreground Layer"));
  // Left until now so that the template meets a graph that already has its layers, grids and axes.
  graph_template->HK_set_graph(graph);
  if (is_plane) {
    // Only the minimum planes label their axes: the X-Y plane y and x with
    // titles, the Y-Z plane z (without its first label, which would sit on
    // the X-Y plane's corner).
    HK_Axis_Draw *x_draw = HK_axis_draw_of(graph->x_axis);
    HK_Axis_Draw *y_draw = HK_axis_draw_of(graph->y_axis);
    auto direction = [this](uint32_t k) {
      return static_cast<KOF_Widestring *>(axis_direction_titles->KOF_widestring_list_element_at_index(k));
    };
    // The X-Y plane is turned: its x axis runs along the graph's y and so takes "Y Direction",
    // while its y axis takes "X Direction". On the five other kinds the x axis shows neither
    // labels nor title.
    if (plane_kind == RP_PLANE_XY_MINIMUM) {
      graph_template->set_HK_x_axis_title(direction(1));
    } else if (x_draw) {
      x_draw->set_HK_does_draw_labels(0);
      x_draw->set_HK_does_draw_title(0);
    }
    // The Y-Z plane's y axis stands for z and takes "Z Direction". The X-Z plane and the three
    // maximum planes end in the last branch, without labels or title.
    if (plane_kind == RP_PLANE_XY_MINIMUM) {
      graph_template->set_HK_y_axis_title(direction(0));
    } else if (plane_kind == RP_PLANE_YZ_MINIMUM) {
      if (y_draw) y_draw->set_HK_does_draw_first_label(0);
      graph_template->set_HK_y_axis_title(direction(2));
    } else if (y_draw) {
      y_draw->set_HK_does_draw_labels(0);
      y_draw->set_HK_does_draw_title(0);
    }
    // A plane's title is created and given its text, but its drawing is switched off, so the text
    // is there without being shown.
    if (shows_title) {
      if (KOT_Graphic_Master *title = graph_template->HK_show_title()) {
        graph_template->set_HK_graph_title(plane_titles->KOF_widestring_list_element_at_index(plane_kind));
        if (title->draw_part) title->draw_part->set_KOT_does_draw(0);
      }
    }
    // A plane pulls its source data here, once everything is set. The perspective graph does not:
    // RP_make_perspective_graph pulls for it after storing the planes, and after a master-alone
    // make that is left to the caller.
    if (graph->draw_part) graph->draw_part->HK_pull_source_data();
  } else if (shows_title) {
    graph_template->HK_show_title();
  }
  return made.take();
}

// Phases other than 1 do nothing.
extern "C" void RP_perspective_planes_class_setup(int32_t phase) {
  if (phase == 1) RP_Perspective_Planes::KOF_class_record();
}

ZQ_DEFINE_CLASS(RP_Perspective_Planes, HK_Graph_Assembler, {}, {})
