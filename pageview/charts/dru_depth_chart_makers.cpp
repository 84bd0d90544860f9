/*
 * Makes perspective charts of scattered points, of a surface and of a volume from a page request.
 * The common maker chooses the template, finds the graph and its prototype graphic, applies titles
 * and observer angles, scales the axes to the data and fits the picture to the image. Each of the
 * three kinds adds a data parser, an array for the parsed values and a fill step that hands them
 * to the prototype. The prototype must be found before it is filled, and filled before the axes
 * are scaled, because the limits come from its bounds. Fitting may widen tick increments and hide
 * axis titles in the template's graph, and ending the request undoes both, so it has to run before
 * that graph is used again.
 */
#include "pageview/charts/dru_depth_chart_makers.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_volume.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "depthgraphs/mapping/rp_plane_projection.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/axes/hk_axis.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/dru_bar_chart_maker.h"
#include "pageview/charts/dru_key_parsers.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_request_key_reader.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One reading of the observer angles looks at no more characters.
constexpr uint32_t dru_perspective_number_span = 31;

// The old name is released first, and a null text leaves the slot without a new one.
void dru_perspective_set_name(KOF_Widestring *&slot, const char *text) {
  ZQ_RELEASE(slot);
  if (text) slot = (new KOF_Widestring)->KOF_init_from_utf8(text);
}

// A missing layer, name or name part gives null, as does a named object of another type, so
// callers have one result to test.
KOT_Graphic_Master *dru_perspective_named(KOT_Graphic_Master *layer, KOF_Widestring *name) {
  if (!layer || !name || !layer->get_KOT_name_part()) return nullptr;
  return dynamic_cast<KOT_Graphic_Master *>(layer->get_KOT_name_part()->HK_graphic_named(name));
}

KOF_Double_Array *dru_perspective_new_values() {
  return static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
}

// Geometry, data and bounds of a filled data graphic.
void dru_perspective_refresh(KOT_Graphic_Master *graphic, HK_Simple_Content_Index *index) {
  // The order matters: the source computes its geometry, the draw part takes its data from the
  // source, and the bounds are measured last from what will be drawn.
  if (graphic->source_part) graphic->source_part->HK_update_geometry();
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  if (index) index->HK_recompute_all_bounds();
}

}  // namespace

// Rounds the root to the nearest whole number, so the square can hold more cells than there are
// values: 110 gives 10, while 111 has a root of about 10.54 and gives 11, a square of 121.
uint32_t DRU_perspective_square_side(uint32_t count) { return uint32_t(std::floor(std::sqrt(double(count)) + 0.5)); }
// Rounds likewise: 30 values give 3, but 43 have a cube root of about 3.503 and give 4, a cube of
// 64 cells. Adding a half also absorbs a root that comes out a hair below a whole number.
uint32_t DRU_perspective_cube_side(uint32_t count) { return uint32_t(std::floor(std::cbrt(double(count)) + 0.5)); }

// Reads three numbers one after another, each beginning where the one before stopped. The caller's
// angles are written only after the third has been read, so a text with two numbers changes
// nothing; text after the third is ignored.
uint8_t DRU_read_observer_angles(KOF_String *text, double angles[3]) {
  if (!text) return 0;
  const std::string_view all = KOF_view(text);
  size_t at = 0;
  double read[3];
  for (double &value : read) {
    if (at >= all.size()) return 0;
    // Also limited by what is left of the text, so that a reading cannot run past its end.
    const uint32_t span = uint32_t(std::min<size_t>(all.size() - at, dru_perspective_number_span));
    const uint32_t used = KOF_double_from_text(all.data() + at, span, &value);
    // No characters used means no number stands here, and going on would read the same place
    // again.
    if (!used) return 0;
    at += used;
  }
  for (int i = 0; i < 3; ++i) angles[i] = read[i];
  return 1;
}

// ---- DRU_Perspective_Chart_Maker --------------------------------------------

ZQ_DEFINE_CLASS(DRU_Perspective_Chart_Maker, DRU_Data_Graph_Image_Maker, {}, {})

DRU_Perspective_Chart_Maker::~DRU_Perspective_Chart_Maker() {
  // The title label and the prototype graphic are left alone: the maker holds them without a
  // reference, as parts of the view.
  ZQ_RELEASE(color_map_parser);
  ZQ_RELEASE(grid_parser);
  ZQ_RELEASE(main_title_label_name);
  ZQ_RELEASE(graph_name);
  ZQ_RELEASE(prototype_name);
}

DRU_Perspective_Chart_Maker *DRU_Perspective_Chart_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Data_Graph_Image_Maker::init_DRU_with_request(owner);
  phi = theta = psi = 0;
  has_observer_angles = 0;
  // Without a reader the key stays null, and the charts keep the template's own viewing angles.
  if (DRU_Request_Key_Reader *reader = get_DRU_key_reader()) {
    observer_angles_key = reader->DRU_key_named(KOF_C_String{"observer_angles", 15});
    reader->DRU_finish_keys();
  }
  return this;
}

void DRU_Perspective_Chart_Maker::set_DRU_color_map_parser(DRU_Color_Map_Parser *parser) {
  ZQ_assign_retained(color_map_parser, parser);
}
void DRU_Perspective_Chart_Maker::set_DRU_grid_parser(DRU_Grid_Parser *parser) { ZQ_assign_retained(grid_parser, parser); }

// The names exist just as long as there is a view; with null names the lookups find nothing.
void DRU_Perspective_Chart_Maker::DRU_load_template_named(KOF_String *name) {
  DRU_Data_Graph_Image_Maker::DRU_load_template_named(name);
  const bool shown = view != nullptr;
  dru_perspective_set_name(main_title_label_name, shown ? "DRU_main_title_label" : nullptr);
  dru_perspective_set_name(graph_name, shown ? "DRU_graph" : nullptr);
  dru_perspective_set_name(prototype_name, shown ? "DRU_graphic_prototype" : nullptr);
}

void DRU_Perspective_Chart_Maker::DRU_choose_template() {
  if (primary_template_name && primary_template_name->length) return;
  template_name->KOF_string_copy_from(default_template_name);
}

// For kinds with a single template. Any index but 0 means that it has not been chosen yet: the
// names are then set and the change flagged. Later calls find 0 and report no change, which keeps
// the loaded template in use. A primary template name bypasses all of this.
void DRU_Perspective_Chart_Maker::choose_only_template(const char *name) {
  if (primary_template_name && primary_template_name->length) return;
  if (get_DRU_template_index() != 0) {
    set_DRU_template_index(0);
    default_template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
    template_name->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
    template_changed = 1;
  } else {
    template_changed = 0;
  }
}

void DRU_Perspective_Chart_Maker::DRU_apply_template_keys() {
  DRU_Data_Graph_Image_Maker::DRU_apply_template_keys();
  DRU_Request_Key_Reader *reader = get_DRU_key_reader();
  // Not initialised here, which holds because it is read only after the reader has returned 1.
  double angles[3];
  if (reader && observer_angles_key &&
      DRU_read_observer_angles(reader->DRU_value_for_key(observer_angles_key), angles)) {
    has_observer_angles = 1;
    phi = angles[0];
    theta = angles[1];
    psi = angles[2];
  } else {
    // The old angles stay in their members, but with this flag down DRU_apply_titles does not use
    // them.
    has_observer_angles = 0;
  }
}

// Reads the template keys alone; the chart kinds override this, make the same first call and then
// parse their data.
uint32_t DRU_Perspective_Chart_Maker::DRU_read_request() {
  DRU_apply_template_keys();
  return 2;
}

// A missing or wrong graph is a severe error and ends the search, since nothing could be filled. A
// missing title label or prototype is reported too, but the graph stays set and the request can go
// on.
void DRU_Perspective_Chart_Maker::DRU_find_template_graphics() {
  if (!view) return;
  auto *root = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer());
  // Cleared before the search, so that an early return leaves no pointers into an earlier view.
  main_title_label = graphic_prototype = nullptr;
  KOT_Graphic_Master *found = dru_perspective_named(root, graph_name);
  set_DRU_graph(nullptr);
  if (!found) {
    DRU_report_maker_error(this, "DRU_graph is not in the template.", DRU_REPORT_SEVERE_ERROR);
    return;
  }
  auto *kinds = dynamic_cast<HK_Graphic_Master *>(found);
  auto *graph = dynamic_cast<HK_Graph *>(found);
  // The graphic must be a graph by type and also carry the graph container kind; a graphic that
  // merely bears the right name is turned down.
  if (!kinds || !graph || kinds->get_HK_container_kind() != DRU_CONTAINER_KIND_GRAPH) {
    DRU_report_maker_error(this, "DRU_graph not a graph group type.", DRU_REPORT_SEVERE_ERROR);
    return;
  }
  set_DRU_graph(found);
  main_title_label = dru_perspective_named(root, main_title_label_name);
  if (!main_title_label) DRU_report_maker_error(this, "The main title label can not be found.", DRU_REPORT_ERROR);
  // The prototype is searched in the graph's data foreground layer, not in the root, because that
  // is the layer the fill steps work on.
  graphic_prototype = dru_perspective_named(graph->get_HK_data_foreground_layer(), prototype_name);
  if (!graphic_prototype) DRU_report_maker_error(this, "The graphic prototype can not be found.", DRU_REPORT_ERROR);
}

// Texts the request leaves out or gives empty do not replace those of the template. Observer
// angles are applied here as well, after the axis titles.
void DRU_Perspective_Chart_Maker::DRU_apply_titles() {
  KOF_Widestring *title = get_DRU_title();
  if (main_title_label && title && title->length) {
    ZQ_Ref<HK_Label_Text_Coder> coder((new HK_Label_Text_Coder)->HK_init_with_graphic(main_title_label));
    coder->HK_set_text_wide(title);
  }
  auto *graph = dynamic_cast<HK_Graph *>(get_DRU_graph());
  if (!graph) return;
  if (auto *graph_template = dynamic_cast<RP_Perspective_Graph_Template *>(graph->get_HK_graph_template())) {
    const struct {
      int32_t axis;
      KOF_Widestring *text;
    } titles[] = {{RP_AXIS_X, get_DRU_x_title()}, {RP_AXIS_Y, get_DRU_y_title()}, {RP_AXIS_Z, get_DRU_z_title()}};
    for (const auto &t : titles)
      if (t.text && t.text->length) graph_template->RP_set_axis_title_at_text(t.axis, t.text);
  }
  if (!has_observer_angles) return;
  auto *draw = dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part);
  if (!draw) return;
  const KOG_Angles3D angles = {phi, theta, psi};
  // The data and the frame have mappings of their own. Both must get the same angles, or the
  // points would be turned against the planes around them; the draw part then pulls its data again
  // to show the new view.
  if (auto *data = dynamic_cast<RP_Perspective_Mapping *>(draw->get_HK_data_coordinate())) data->RP_set_observer_angles(angles);
  if (RP_Perspective_Mapping *frame = draw->get_RP_frame_mapping()) frame->RP_set_observer_angles(angles);
  draw->HK_pull_source_data();
}

void DRU_Perspective_Chart_Maker::DRU_apply_axis_limits() {
  auto *graph = dynamic_cast<HK_Graph *>(get_DRU_graph());
  auto *graph_template = graph ? dynamic_cast<RP_Perspective_Graph_Template *>(graph->get_HK_graph_template()) : nullptr;
  if (!graph_template) return;
  // The bounds are read from the prototype's source, so this has to follow the fill step. Without
  // a prototype, or with a source that has no point bounds, an empty box is passed on.
  auto *bounded = graphic_prototype ? dynamic_cast<RP_Point_Bounds_Source *>(graphic_prototype->source_part) : nullptr;
  graph_template->RP_autoscale_to_bounds(bounded ? bounded->get_RP_point_bounds() : KOG_Box3D{});
}

namespace {

// The room kept free at the image's sides and between the title and the
// graph's drawn box.
constexpr double dru_perspective_margin = 8;
constexpr double dru_perspective_title_gap = 6;
// The smallest side the graph's frame is given, however little room is left.
constexpr double dru_perspective_smallest_side = 8;
// The least white between two tick labels of one axis, in points.
constexpr double dru_perspective_label_gap = 3;

// A graphic without a draw part counts as drawn, but one without bounds does not, so callers may
// read the bounds after a true answer.
bool dru_perspective_draws(KOT_Graphic_Master *graphic) {
  return graphic && graphic->bounds_part && (!graphic->draw_part || graphic->draw_part->get_KOT_does_draw());
}

void dru_perspective_unite(KOT_Rectangle *into, bool *any, const KOT_Rectangle &box) {
  // Written as negated comparisons so that a box with a NaN side is turned away along with an
  // inverted one.
  if (!(box.maximum.x >= box.minimum.x) || !(box.maximum.y >= box.minimum.y)) return;
  // The first box is taken as it is. Uniting it with the zero rectangle would stretch the result
  // to the origin.
  if (!*any) {
    *into = box;
    *any = true;
    return;
  }
  into->minimum.x = std::min(into->minimum.x, box.minimum.x);
  into->minimum.y = std::min(into->minimum.y, box.minimum.y);
  into->maximum.x = std::max(into->maximum.x, box.maximum.x);
  into->maximum.y = std::max(into->maximum.y, box.maximum.y);
}

// The plane's axes that draw their tick labels or title.
void dru_perspective_plane_axes(KOT_Graphic_Master *plane, HK_Axis_Draw *axes[2]) {
  // Fills both entries in either case: null stands for a plane that is no flat graph, for an axis
  // that is not there and for one that does not draw.
  auto *flat = dynamic_cast<HK_Single_Coordinate_Graph *>(plane);
  axes[0] = flat ? HK_axis_draw_of(flat->x_axis) : nullptr;
  axes[1] = flat ? HK_axis_draw_of(flat->y_axis) : nullptr;
  for (int i = 0; i < 2; ++i)
    if (axes[i] && (!axes[i]->get_KOT_does_draw() || !dru_perspective_draws(dynamic_cast<KOT_Graphic_Master *>(
                                                          axes[i]->get_KOT_master()))))
      axes[i] = nullptr;
}

// What the graph draws on the image: each shown plane's frame and its
// axes' tick labels and titles, each projected onto the image by itself
// (the graph's own bounds project the plane's bounds as one box, which
// reaches well past the slanted labels, and hold the flat frame besides),
// and the data layers. The graph's bounds when it is no perspective graph.
KOT_Rectangle dru_perspective_drawn_box(HK_Graph *graph) {
  auto *draw = dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part);
  RP_Perspective_Mapping *mapping = draw ? draw->get_RP_view_mapping() : nullptr;
  if (!mapping) return graph->bounds_part->bounds.graphic;
  // The loop borrows the graph's own view mapping and gives it one plane's transform after
  // another, so the current state is kept for the end.
  const KOG_Affine3D kept = mapping->get_RP_transform(), kept_inverse = mapping->get_RP_inverse_transform();
  ZQ_Ref<KOG_Point3D_Array> corners((new KOG_Point3D_Array)->KOF_init_with_capacity(8));
  ZQ_Ref<KOG_Float_Point_Array> projected((new KOG_Float_Point_Array)->KOF_init_with_capacity(8));
  KOT_Rectangle drawn = {};
  bool any = false;
  auto project = [&](const KOT_Rectangle &flat) {
    // The flat rectangle is treated as a box of no depth, so its eight corners are four points
    // given twice, which does not alter the bounds.
    corners->KOG_set_to_box3d_corners({{flat.minimum.x, flat.minimum.y, 0}, {flat.maximum.x, flat.maximum.y, 0}});
    mapping->RP_project_points_into(corners.get(), projected.get());
    KOT_Float_Box box = {{0, 0}, {0, 0}};
    // A rectangle whose projection gives no finite bounds is left out, so that it cannot spoil the
    // measured size.
    if (RP_finite_bounds(projected->elements, projected->count, &box))
      dru_perspective_unite(&drawn, &any, {{box.minimum.x, box.minimum.y}, {box.maximum.x, box.maximum.y}});
  };
  for (uint32_t slot = 0; slot < RP_SLOT_COUNT; ++slot) {
    KOT_Graphic_Master *shown = draw->RP_slot_at(slot);
    if (!dru_perspective_draws(shown)) continue;
    if (slot < RP_SLOT_FIRST_PLANE) {
      // The data layers draw through the data mapping, in image space.
      if (auto *list = HK_graphic_list_of(shown))
        for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
          if (KOT_Graphic_Master *data = list->HK_graphic_at_index(i); dru_perspective_draws(data))
            dru_perspective_unite(&drawn, &any, data->bounds_part->bounds.graphic);
      continue;
    }
    // Must come before the projections below, since frame, labels and title are given in this
    // plane's own flat coordinates.
    mapping->set_RP_transform(draw->RP_plane_transform_at(slot));
    project(shown->bounds_part->bounds.frame);
    HK_Axis_Draw *axes[2];
    dru_perspective_plane_axes(shown, axes);
    for (HK_Axis_Draw *axis : axes) {
      if (!axis) continue;
      if (HK_Graphic_List *labels = axis->get_HK_draws_tick_labels() ? axis->get_HK_tick_label_graphics() : nullptr)
        for (uint32_t i = 0; i < labels->get_HK_graphic_count(); ++i)
          if (KOT_Graphic_Master *label = labels->HK_graphic_at_index(i); dru_perspective_draws(label))
            project(label->bounds_part->bounds.graphic);
      KOT_Graphic_Master *title = axis->get_HK_draws_title() ? axis->get_HK_axis_title_graphic() : nullptr;
      if (dru_perspective_draws(title)) project(title->bounds_part->bounds.graphic);
    }
  }
  // The inverse is put back after the transform, so that it ends as it was whatever setting the
  // transform does to it.
  mapping->set_RP_transform(kept);
  mapping->set_RP_inverse_transform(kept_inverse);
  return any ? drawn : graph->bounds_part->bounds.graphic;
}

// The graph's frame set to the square of the side about the centre, and
// what it then draws.
KOT_Rectangle dru_perspective_place(HK_Graph *graph, KOT_Point center, double side) {
  // For a centre at 150 and a side of 200 the frame runs from 50 to 250.
  const KOT_Rectangle frame = {{center.x - side / 2, center.y - side / 2}, {center.x + side / 2, center.y + side / 2}};
  graph->source_part->HK_set_frame(frame);
  // The graph has to lay itself out for the new frame before it is measured; without this the box
  // would still belong to the previous size.
  graph->draw_part->HK_pull_source_data();
  return dru_perspective_drawn_box(graph);
}

// How many times wider the tick labels' spacing along the axis must be for
// neighbours to keep a gap between them (1 or less: they do).
double dru_perspective_label_crowding(HK_Axis_Draw *axis) {
  // Measured on the flat plane, not on the image. The line from the first label's centre to the
  // last gives the axis direction, and each pair of neighbours is compared along it. Labels 30
  // wide and 20 apart on a level axis need 15 + 15 + 3 = 33, so the result is 33 / 20 = 1.65.
  HK_Graphic_List *labels = axis && axis->get_HK_draws_tick_labels() ? axis->get_HK_tick_label_graphics() : nullptr;
  if (!labels) return 0;
  std::vector<KOT_Rectangle> boxes;
  for (uint32_t i = 0; i < labels->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *label = labels->HK_graphic_at_index(i); dru_perspective_draws(label))
      boxes.push_back(label->bounds_part->bounds.graphic);
  // A single label has no neighbour, so it cannot be crowded.
  if (boxes.size() < 2) return 0;
  auto center = [](const KOT_Rectangle &r) {
    return KOT_Point{(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
  };
  const KOT_Point first = center(boxes.front()), last = center(boxes.back());
  const double length = std::hypot(last.x - first.x, last.y - first.y);
  // With the first and last centres in one place there is no direction to measure along.
  if (!(length > 0)) return 0;
  const double ux = (last.x - first.x) / length, uy = (last.y - first.y) / length;
  // Half a label's reach along the axis.
  auto reach = [&](const KOT_Rectangle &r) {
    // Takes the label's box as seen along the axis: its width counts fully on a level axis, its
    // height on an upright one, and both in part on a slanted one.
    return (std::fabs(ux) * (r.maximum.x - r.minimum.x) + std::fabs(uy) * (r.maximum.y - r.minimum.y)) / 2;
  };
  double crowding = 0;
  for (size_t i = 0; i + 1 < boxes.size(); ++i) {
    const KOT_Point a = center(boxes[i]), b = center(boxes[i + 1]);
    const double apart = std::fabs((b.x - a.x) * ux + (b.y - a.y) * uy);
    const double needed = reach(boxes[i]) + reach(boxes[i + 1]) + dru_perspective_label_gap;
    // Neighbours at the same spot have no usable ratio, so the number of labels stands in as a
    // large finite value.
    crowding = std::max(crowding, apart > 0 ? needed / apart : double(boxes.size()));
  }
  return crowding;
}

// Which data axis (x 0, y 1, z 2) each of a plane's two axes shows, by the
// plane's kind: the y-z planes show y and z, the x-z planes z and x, the
// x-y planes y and x.
void dru_perspective_plane_shows(uint32_t kind, int shows[2]) {
  // Working modulo 3 gives planes whose kinds lie three apart the same pair of axes.
  switch (kind % 3) {
    case RP_PLANE_YZ_MINIMUM: shows[0] = 1, shows[1] = 2; break;
    case RP_PLANE_XZ_MINIMUM: shows[0] = 2, shows[1] = 0; break;
    default: shows[0] = 1, shows[1] = 0; break;
  }
}

// The smallest whole number of steps that divides the axis's steps and is
// at least `crowding`: labels then stand on every that-many-th tick, the
// two ends still labelled.
double dru_perspective_thinning(double range, double increment, double crowding) {
  // Negated comparisons send NaN here too, and a factor of 1 leaves the ticks as they are.
  if (!(crowding > 1) || !(increment > 0) || !(range > 0)) return 1;
  // Rounded because the quotient may miss the whole number slightly: 0.3 / 0.1 comes out just
  // below 3 in floating point.
  const double steps = std::round(range / increment);
  // The limit is tested before the conversion to a whole number, which also keeps the search below
  // short.
  if (!(steps >= 2) || steps > HK_AXIS_TICK_LIMIT) return 1;
  const auto count = uint32_t(steps);
  // With 10 steps and a crowding of 2.4, 2 is too small, 3 and 4 do not divide 10, and 5 is
  // returned. With 7 steps no smaller factor divides, so 7 is returned and just the two ends keep
  // labels.
  for (uint32_t factor = 2; factor < count; ++factor)
    if (count % factor == 0 && factor >= crowding) return factor;
  return count;
}

// A rectangle of a plane as the image shows it: the four corners in turn.
struct Dru_Quad {
  KOT_Point corners[4];
};

bool dru_perspective_project_quad(RP_Perspective_Mapping *mapping, const KOT_Rectangle &flat, Dru_Quad *quad) {
  ZQ_Ref<KOG_Point3D_Array> points((new KOG_Point3D_Array)->KOF_init_with_capacity(4));
  ZQ_Ref<KOG_Float_Point_Array> projected((new KOG_Float_Point_Array)->KOF_init_with_capacity(4));
  // The corners go round the rectangle in turn, so that neighbours in the array are joined by a
  // side; dru_perspective_quads_meet takes its sides from this order.
  points->KOG_append_point3d({flat.minimum.x, flat.minimum.y, 0});
  points->KOG_append_point3d({flat.maximum.x, flat.minimum.y, 0});
  points->KOG_append_point3d({flat.maximum.x, flat.maximum.y, 0});
  points->KOG_append_point3d({flat.minimum.x, flat.maximum.y, 0});
  mapping->RP_project_points_into(points.get(), projected.get());
  if (projected->count != 4) return false;
  for (int i = 0; i < 4; ++i) {
    quad->corners[i] = {projected->elements[i].x, projected->elements[i].y};
    // One corner that is not finite rejects the whole quadrilateral, because comparisons with it
    // would mean nothing.
    if (!std::isfinite(quad->corners[i].x) || !std::isfinite(quad->corners[i].y)) return false;
  }
  return true;
}

// Whether two convex quadrilaterals share more than a touch: no side of
// either parts them.
bool dru_perspective_quads_meet(const Dru_Quad &a, const Dru_Quad &b) {
  // Tests the eight sides in turn: both shapes are projected onto the side's normal, and if the
  // two spans do not overlap there, that side's direction parts the shapes. For convex shapes, no
  // parting side means that they overlap.
  for (const Dru_Quad *q : {&a, &b})
    for (int i = 0; i < 4; ++i) {
      const KOT_Point p = q->corners[i], r = q->corners[(i + 1) % 4];
      const double nx = r.y - p.y, ny = p.x - r.x;
      double a_low = 1e300, a_high = -1e300, b_low = 1e300, b_high = -1e300;
      for (const KOT_Point &c : a.corners) {
        a_low = std::min(a_low, c.x * nx + c.y * ny);
        a_high = std::max(a_high, c.x * nx + c.y * ny);
      }
      for (const KOT_Point &c : b.corners) {
        b_low = std::min(b_low, c.x * nx + c.y * ny);
        b_high = std::max(b_high, c.x * nx + c.y * ny);
      }
      // The normal is as long as its side and the projections grow with it, so the tolerance is
      // scaled in the same way. Spans that just touch count as apart.
      const double slack = 1e-6 * (std::fabs(nx) + std::fabs(ny));
      if (a_high <= b_low + slack || b_high <= a_low + slack) return false;
    }
  return true;
}

// A tick label or axis title a shown plane draws, as the image shows it.
struct Dru_Shown_Text {
  HK_Axis_Draw *axis;
  KOT_Graphic_Master *graphic;
  bool title;
  Dru_Quad quad;
};

// Collects texts plane by plane in slot order, and for each axis its labels before its title. The
// thinning step relies on this list's order when two titles collide.
std::vector<Dru_Shown_Text> dru_perspective_shown_texts(RP_Perspective_Graph_Draw *draw) {
  std::vector<Dru_Shown_Text> shown;
  RP_Perspective_Mapping *mapping = draw ? draw->get_RP_view_mapping() : nullptr;
  if (!mapping) return shown;
  const KOG_Affine3D kept = mapping->get_RP_transform(), kept_inverse = mapping->get_RP_inverse_transform();
  for (uint32_t slot = RP_SLOT_FIRST_PLANE; slot < RP_SLOT_COUNT; ++slot) {
    KOT_Graphic_Master *plane = draw->RP_slot_at(slot);
    if (!dru_perspective_draws(plane)) continue;
    mapping->set_RP_transform(draw->RP_plane_transform_at(slot));
    HK_Axis_Draw *axes[2];
    dru_perspective_plane_axes(plane, axes);
    for (HK_Axis_Draw *axis : axes) {
      if (!axis) continue;
      auto add = [&](KOT_Graphic_Master *text, bool title) {
        Dru_Shown_Text one = {axis, text, title, {}};
        // Projected at once, while the mapping still holds this plane's transform; the stored
        // corners stay valid after it is replaced.
        if (dru_perspective_draws(text) && dru_perspective_project_quad(mapping, text->bounds_part->bounds.graphic, &one.quad))
          shown.push_back(one);
      };
      if (HK_Graphic_List *labels = axis->get_HK_draws_tick_labels() ? axis->get_HK_tick_label_graphics() : nullptr)
        for (uint32_t i = 0; i < labels->get_HK_graphic_count(); ++i) add(labels->HK_graphic_at_index(i), false);
      if (axis->get_HK_draws_title()) add(axis->get_HK_axis_title_graphic(), true);
    }
  }
  mapping->set_RP_transform(kept);
  mapping->set_RP_inverse_transform(kept_inverse);
  return shown;
}

}  // namespace

// Finds the frame side by measuring rather than by formula, placing the graph several times. It
// needs the laid-out title label, since the room for the graph ends below it, and it leaves the
// graph alone when no room remains.
void DRU_Perspective_Chart_Maker::DRU_fit_graph_to_image() {
  auto *graph = dynamic_cast<HK_Graph *>(get_DRU_graph());
  KOT_Coordinate_Layer *coordinates = view ? view->get_KOT_coordinate_layer() : nullptr;
  if (!graph || !graph->source_part || !graph->draw_part || !graph->bounds_part || !coordinates) return;
  const KOT_Rectangle shown = coordinates->get_KOT_view_rectangle();
  KOT_Rectangle room = {{shown.minimum.x + dru_perspective_margin, shown.minimum.y + dru_perspective_margin},
                        {shown.maximum.x - dru_perspective_margin, shown.maximum.y - dru_perspective_margin}};
  KOF_Widestring *title = get_DRU_title();
  if (main_title_label && main_title_label->bounds_part && title && title->length) {
    const KOT_Bounds_Record &label = main_title_label->bounds_part->bounds;
    // The y axis points up, so the title's lower edge is its minimum. The lower of its frame and
    // its drawn box counts, and the margin still applies when the title sits above it.
    room.maximum.y = std::min(room.maximum.y, std::min(label.frame.minimum.y, label.graphic.minimum.y) -
                                                  dru_perspective_title_gap);
  }
  const double room_width = room.maximum.x - room.minimum.x, room_height = room.maximum.y - room.minimum.y;
  if (!(room_width > 0) || !(room_height > 0)) return;
  const KOT_Point center = {(room.minimum.x + room.maximum.x) / 2, (room.minimum.y + room.maximum.y) / 2};
  // The projected planes grow with the frame's side; tick labels and axis
  // titles keep their size. Two placings give both parts of the drawn
  // width and height, from which the side that fills the room follows.
  // Labels too close for the side the room allows are thinned out, and
  // the graph placed again.
  for (int round = 0; round < 2; ++round) {
    // Held at 16 or more, so that the half-size placing below is still at least the smallest side
    // and the two sides differ.
    const double first = std::max(std::min(room_width, room_height), 2 * dru_perspective_smallest_side);
    const double second = first / 2;
    const KOT_Rectangle large = dru_perspective_place(graph, center, first);
    const KOT_Rectangle small = dru_perspective_place(graph, center, second);
    // The drawn width is taken as growth times side plus a fixed part. If a side of 200 draws 260
    // wide and one of 100 draws 150, the growth is 110 / 100 = 1.1 and the fixed part 150 - 110 =
    // 40. In a room 200 wide the side becomes (200 - 40) / 1.1, about 145.
    const double grow_x =
        ((large.maximum.x - large.minimum.x) - (small.maximum.x - small.minimum.x)) / (first - second);
    const double grow_y =
        ((large.maximum.y - large.minimum.y) - (small.maximum.y - small.minimum.y)) / (first - second);
    const double fixed_x = (small.maximum.x - small.minimum.x) - grow_x * second;
    const double fixed_y = (small.maximum.y - small.minimum.y) - grow_y * second;
    double side = first;
    // Capped at four times the first side, so that a growth close to zero cannot ask for an
    // enormous frame. The height can then only lower the result, so the tighter direction decides.
    if (grow_x > 0) side = std::min(side * 4, (room_width - fixed_x) / grow_x);
    if (grow_y > 0) side = std::min(side, (room_height - fixed_y) / grow_y);
    // Also catches a room smaller than the fixed part, where the computed side would be negative.
    if (!std::isfinite(side) || side < dru_perspective_smallest_side) side = dru_perspective_smallest_side;
    // The drawn box is centred in the room: the whole picture moves with
    // the frame.
    const KOT_Rectangle drawn = dru_perspective_place(graph, center, side);
    // The frame is moved by as much as the drawing is off centre. With the room's centre at 150
    // and the drawing's at 160, the new frame centre is 140.
    const KOT_Point moved = {center.x + center.x - (drawn.minimum.x + drawn.maximum.x) / 2,
                             center.y + center.y - (drawn.minimum.y + drawn.maximum.y) / 2};
    if (std::isfinite(moved.x) && std::isfinite(moved.y)) dru_perspective_place(graph, moved, side);
    else dru_perspective_place(graph, center, side);
    // Asked in the first round alone. If labels were thinned or titles hidden, the fixed part of
    // the size has changed, so the second round measures afresh; otherwise the first placing
    // stands.
    if (round == 0 && !DRU_thin_crowded_labels()) break;
  }
}

// Gathers tick increments and crowding per data axis from the planes, hides colliding titles, then
// widens the increments where labels are crowded. Returns 1 when the picture changed, so that the
// caller places the graph again. It must run after a placing, since it reads the labels' current
// boxes.
uint8_t DRU_Perspective_Chart_Maker::DRU_thin_crowded_labels() {
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(get_DRU_graph());
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  auto *source = graph ? dynamic_cast<RP_Perspective_Graph_Source *>(graph->source_part) : nullptr;
  auto *graph_template = graph ? dynamic_cast<RP_Perspective_Graph_Template *>(graph->get_HK_graph_template()) : nullptr;
  if (!draw || !source || !graph_template) return 0;
  double crowding[3] = {0, 0, 0}, increments[3] = {0, 0, 0};
  for (uint32_t kind = 0; kind < RP_PLANE_COUNT; ++kind) {
    KOT_Graphic_Master *plane = graph->RP_plane_of_kind(kind);
    auto *flat = dynamic_cast<HK_Single_Coordinate_Graph *>(plane);
    if (!flat) continue;
    int shows[2];
    dru_perspective_plane_shows(kind, shows);
    KOT_Graphic_Master *axes[2] = {flat->x_axis, flat->y_axis};
    HK_Axis_Draw *drawn[2];
    // A plane whose slot is empty is not drawn, so its labels do not count as crowded; its axes
    // can still supply the increment below.
    dru_perspective_plane_axes(draw->RP_slot_at(kind + RP_SLOT_FIRST_PLANE) ? plane : nullptr, drawn);
    for (int i = 0; i < 2; ++i) {
      // The first increment other than zero that is found for a data axis is kept; later planes do
      // not replace it.
      if (HK_Axis_Source *axis = HK_axis_source_of(axes[i]); axis && !increments[shows[i]])
        increments[shows[i]] = axis->get_HK_tick_increment();
      // A data axis can be labelled on more than one plane with a shared increment, so the most
      // crowded plane decides.
      if (drawn[i]) crowding[shows[i]] = std::max(crowding[shows[i]], dru_perspective_label_crowding(drawn[i]));
    }
  }
  // An axis title that runs into another axis's labels or title (the
  // corner of a small picture) is left out: the tick labels say more.
  bool hid = false;
  std::vector<Dru_Shown_Text> shown = dru_perspective_shown_texts(draw);
  for (size_t i = 0; i < shown.size(); ++i) {
    // Skips labels, which are never hidden here, and a title that an earlier turn of the loop has
    // already hidden.
    if (!shown[i].title || !shown[i].axis->get_HK_draws_title()) continue;
    for (size_t j = 0; j < shown.size(); ++j) {
      const bool other_shown = !shown[j].title || shown[j].axis->get_HK_draws_title();
      // Of two titles that meet, the later one in the list goes: a title is compared just with
      // titles before it, but with labels on either side of it. A text of its own axis does not
      // count, and neither does a title already hidden.
      if (shown[j].axis == shown[i].axis || !other_shown || (shown[j].title && j > i) ||
          !dru_perspective_quads_meet(shown[i].quad, shown[j].quad))
        continue;
      // A title is hidden only if it can be recorded, because DRU_end_request shows again what
      // this table lists. With the table full, the title stays.
      if (hidden_title_count < DRU_PERSPECTIVE_HIDDEN_TITLES) {
        shown[i].axis->set_HK_draws_title(0);
        hidden_titles[hidden_title_count++] = shown[i].axis;
        hid = true;
      }
      break;
    }
  }
  const KOG_Box3D limits = source->get_RP_axis_limits();
  const double ranges[3] = {limits.second.x - limits.first.x, limits.second.y - limits.first.y,
                            limits.second.z - limits.first.z};
  double factors[3];
  bool thinned = false;
  for (int a = 0; a < 3; ++a) {
    factors[a] = dru_perspective_thinning(ranges[a], increments[a], crowding[a]);
    thinned |= factors[a] > 1;
  }
  if (!thinned) {
    // Hiding alone changes the picture as well, so the graph is laid out again before the caller
    // measures it.
    if (hid) draw->HK_pull_source_data();
    return hid ? 1 : 0;
  }
  // Stored at the first thinning alone; a later one would otherwise record increments that are
  // already widened as the ones to return to.
  if (!labels_thinned) {
    labels_thinned = 1;
    autoscaled_increments = {increments[0], increments[1], increments[2]};
  }
  // The limits stay the same and just the increments grow: an increment of 10 with a factor of 2
  // puts ticks at every 20.
  graph_template->RP_apply_limits_increments(
      limits, {increments[0] * factors[0], increments[1] * factors[1], increments[2] * factors[2]});
  return 1;
}

void DRU_Perspective_Chart_Maker::DRU_render() {
  // Raised before the common rendering, not after it, so that a 0 left by that step still decides
  // below whether the graph draws.
  shows_graph = 1;
  DRU_Data_Graph_Image_Maker::DRU_render();
  if (get_DRU_failure_status()) return;  // the refusal's page alone
  auto *graph = dynamic_cast<HK_Graph *>(get_DRU_graph());
  if (graph && graph->draw_part) graph->draw_part->set_KOT_does_draw(shows_graph);
  // A hidden graph is not fitted, which also leaves its ticks and titles untouched.
  if (graph && shows_graph) DRU_fit_graph_to_image();
  DRU_Error_Report_Page *page = get_DRU_error_page();
  // Reports below the error level are not drawn by this step, and neither is a page without text.
  if (!page || !page->DRU_shown_text() || page->get_DRU_report_status() < DRU_REPORT_ERROR) return;
  // The reasons stand under the title.
  KOT_Coordinate_Layer *coordinates = view ? view->get_KOT_coordinate_layer() : nullptr;
  KOF_Widestring *title = get_DRU_title();
  if (coordinates && main_title_label && main_title_label->bounds_part && title && title->length) {
    const KOT_Bounds_Record &label = main_title_label->bounds_part->bounds;
    const double below = std::min(label.frame.minimum.y, label.graphic.minimum.y);
    // The inset is the distance from the top of the view to the lower edge of the title: 400 and
    // 370 give 30. A title that lies above the view would give a negative value, which becomes 0.
    page->set_DRU_top_inset(std::max(0.0, coordinates->get_KOT_view_rectangle().maximum.y - below));
    page->DRU_draw_on_view();
  }
}

// The undoing comes first because it works on the graph and its axes; the common maker ends the
// request last.
void DRU_Perspective_Chart_Maker::DRU_end_request() {
  // The next request starts from the autoscaled ticks: the autoscaler
  // applies them again only when the data change.
  if (labels_thinned) {
    auto *graph = dynamic_cast<RP_Perspective_Graph *>(get_DRU_graph());
    auto *source = graph ? dynamic_cast<RP_Perspective_Graph_Source *>(graph->source_part) : nullptr;
    auto *graph_template = graph ? dynamic_cast<RP_Perspective_Graph_Template *>(graph->get_HK_graph_template()) : nullptr;
    // The current limits are passed back unchanged, so just the increments return to their stored
    // values.
    if (source && graph_template) graph_template->RP_apply_limits_increments(source->get_RP_axis_limits(), autoscaled_increments);
    labels_thinned = 0;
  }
  // The table holds plain pointers to the axes, so it is emptied right after use and not carried
  // into a request with another template.
  for (uint32_t i = 0; i < hidden_title_count; ++i) hidden_titles[i]->set_HK_draws_title(1);
  hidden_title_count = 0;
  graphic_prototype = nullptr;
  shows_graph = 1;
  main_title_label = nullptr;
  if (color_map_parser) color_map_parser->DRU_end_request();
  if (grid_parser) grid_parser->DRU_end_request();
  has_observer_angles = 0;
  DRU_Data_Graph_Image_Maker::DRU_end_request();
}

// ---- DRU_Perspective_Scatter_Chart_Maker ------------------------------------

ZQ_DEFINE_CLASS(DRU_Perspective_Scatter_Chart_Maker, DRU_Perspective_Chart_Maker, {}, {})

DRU_Perspective_Scatter_Chart_Maker::~DRU_Perspective_Scatter_Chart_Maker() {
  ZQ_RELEASE(points3d);
  ZQ_RELEASE(scatter3d_data);
}

DRU_Perspective_Scatter_Chart_Maker *DRU_Perspective_Scatter_Chart_Maker::init_DRU_with_request(
    DRU_Page_View_Request *owner) {
  DRU_Perspective_Chart_Maker::init_DRU_with_request(owner);
  default_template_name->KOF_copy_characters_length(DRU_PERSPECTIVE_SCATTER_TEMPLATE,
                                                    uint32_t(std::strlen(DRU_PERSPECTIVE_SCATTER_TEMPLATE)));
  static const char attributes[] = "DRUT_Perspective_Scatter_Chart_attributes";
  attributes_file_name->KOF_copy_characters_length(attributes, uint32_t(std::strlen(attributes)));
  // A parser already set is kept, so initialising again does not replace it; the colour-map parser
  // and the two data objects below are treated alike.
  if (!get_DRU_data_parser()) {
    ZQ_Ref<DRU_Scatter3D_Data_Parser> parser(static_cast<DRU_Scatter3D_Data_Parser *>((new DRU_Scatter3D_Data_Parser)->KOF_init()));
    parser->init_DRU_with_image_maker(this);
    set_DRU_data_parser(parser.get());
  }
  if (!color_map_parser)
    color_map_parser = static_cast<DRU_Color_Map_Parser *>(
        static_cast<DRU_Color_Map_Parser *>((new DRU_Color_Map_Parser)->KOF_init())->init_DRU_with_image_maker(this));
  if (!points3d) points3d = static_cast<KOG_Point3D_Array *>((new KOG_Point3D_Array)->KOF_init());
  if (!scatter3d_data) scatter3d_data = static_cast<RP_Scatter3D_Data *>((new RP_Scatter3D_Data)->KOF_init());
  return this;
}

void DRU_Perspective_Scatter_Chart_Maker::DRU_choose_template() { choose_only_template(DRU_PERSPECTIVE_SCATTER_TEMPLATE); }

uint32_t DRU_Perspective_Scatter_Chart_Maker::DRU_read_request() {
  DRU_apply_template_keys();
  // Emptied first, so that a data parser of another type leaves no points of an earlier request to
  // be drawn.
  points3d->KOF_remove_all_elements();
  if (auto *parser = dynamic_cast<DRU_Scatter3D_Data_Parser *>(get_DRU_data_parser())) {
    parser->DRU_parse_keys();
    parser->DRU_parse_scatter3d_data_into(points3d);
  }
  color_map_parser->DRU_parse_keys();
  return 2;
}

void DRU_Perspective_Scatter_Chart_Maker::DRU_fill_data() {
  auto *graph = dynamic_cast<HK_Graph *>(get_DRU_graph());
  KOT_Graphic_Master *foreground = graph ? graph->get_HK_data_foreground_layer() : nullptr;
  // A prototype whose source is not a scatter source is not filled, so a template with the wrong
  // graphic keeps its own content.
  auto *source = graphic_prototype ? dynamic_cast<RP_Scatter3D_Source *>(graphic_prototype->source_part) : nullptr;
  if (!foreground || !source) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
  if (KOG_Point3D_Array *points = source->get_RP_points3d()) points->KOG_assign_point3d_array(points3d);
  // Bound after the points are in place and before the refresh, which computes the geometry and
  // bounds from them.
  scatter3d_data->HK_bind_to_graphic(graphic_prototype);
  dru_perspective_refresh(graphic_prototype, index.get());
}

void DRU_Perspective_Scatter_Chart_Maker::DRU_end_request() {
  // Let go of first, since the prototype belongs to the view and is not to be held between
  // requests.
  scatter3d_data->HK_bind_to_graphic(nullptr);
  points3d->KOF_remove_all_elements();
  DRU_Perspective_Chart_Maker::DRU_end_request();
}

void DRU_Perspective_Scatter_Chart_Maker::set_DRU_points3d(KOG_Point3D_Array *points) {
  // Null is ignored because the other methods use the array without a check.
  if (points) ZQ_assign_retained(points3d, points);
}
void DRU_Perspective_Scatter_Chart_Maker::set_DRU_scatter3d_data(RP_Scatter3D_Data *coder) {
  if (coder) ZQ_assign_retained(scatter3d_data, coder);
}

// ---- DRU_Perspective_Surface_Chart_Maker ------------------------------------

namespace {

// Shared by the surface and volume makers, which differ in the grid parser they need: the volume
// maker passes the three-dimensional one, whose z length its fill step reads. Parsers already
// present are kept.
template <class Maker, class Grid>
void dru_perspective_make_value_parsers(Maker *maker, const char *template_name, const char *attributes) {
  maker->default_template_name->KOF_copy_characters_length(template_name, uint32_t(std::strlen(template_name)));
  maker->attributes_file_name->KOF_copy_characters_length(attributes, uint32_t(std::strlen(attributes)));
  if (!maker->get_DRU_data_parser()) {
    ZQ_Ref<DRU_Point_Map_Data_Parser> parser(static_cast<DRU_Point_Map_Data_Parser *>((new DRU_Point_Map_Data_Parser)->KOF_init()));
    parser->init_DRU_with_image_maker(maker);
    maker->set_DRU_data_parser(parser.get());
  }
  if (!maker->get_DRU_color_map_parser()) {
    ZQ_Ref<DRU_Color_Map_Parser> parser(static_cast<DRU_Color_Map_Parser *>((new DRU_Color_Map_Parser)->KOF_init()));
    parser->init_DRU_with_image_maker(maker);
    maker->set_DRU_color_map_parser(parser.get());
  }
  if (!maker->get_DRU_grid_parser()) {
    ZQ_Ref<Grid> parser(static_cast<Grid *>((new Grid)->KOF_init()));
    parser->init_DRU_with_image_maker(maker);
    maker->set_DRU_grid_parser(parser.get());
  }
}

// The values of the request, then the grid (its default side from the
// count) and the colour-map keys.
void dru_perspective_read_values(DRU_Perspective_Chart_Maker *maker, KOF_Double_Array *values, bool cube) {
  // The values come first because the default grid side follows from their number, and that
  // default is set before the grid keys are parsed so that the keys can still override it. With no
  // grid keys, 100 values give a side of 10, and 1000 values read as a cube give 10 as well.
  values->set_KOF_length(0);
  if (auto *parser = dynamic_cast<DRU_Point_Map_Data_Parser *>(maker->get_DRU_data_parser())) {
    parser->DRU_parse_keys();
    parser->DRU_parse_point_map_data_into(values);
  }
  DRU_Grid_Parser *grid = maker->get_DRU_grid_parser();
  grid->set_DRU_default_grid_length(cube ? DRU_perspective_cube_side(values->length)
                                         : DRU_perspective_square_side(values->length));
  grid->DRU_parse_keys();
  maker->get_DRU_color_map_parser()->DRU_parse_keys();
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Perspective_Surface_Chart_Maker, DRU_Perspective_Chart_Maker, {}, {})

DRU_Perspective_Surface_Chart_Maker::~DRU_Perspective_Surface_Chart_Maker() {
  ZQ_RELEASE(z_values);
  ZQ_RELEASE(data_text_coder);
}

DRU_Perspective_Surface_Chart_Maker *DRU_Perspective_Surface_Chart_Maker::init_DRU_with_request(
    DRU_Page_View_Request *owner) {
  DRU_Perspective_Chart_Maker::init_DRU_with_request(owner);
  dru_perspective_make_value_parsers<DRU_Perspective_Surface_Chart_Maker, DRU_Grid_Parser>(
      this, DRU_PERSPECTIVE_SURFACE_TEMPLATE, "DRUT_Perspective_Surface_Chart_attributes");
  if (!z_values) z_values = dru_perspective_new_values();
  if (!data_text_coder) data_text_coder = static_cast<RP_Point_Map3D_Data *>((new RP_Point_Map3D_Data)->KOF_init());
  return this;
}

void DRU_Perspective_Surface_Chart_Maker::DRU_choose_template() { choose_only_template(DRU_PERSPECTIVE_SURFACE_TEMPLATE); }

uint32_t DRU_Perspective_Surface_Chart_Maker::DRU_read_request() {
  DRU_apply_template_keys();
  // A surface lays its values on a square, so the default side is the square root of their number.
  dru_perspective_read_values(this, z_values, false);
  return 2;
}

void DRU_Perspective_Surface_Chart_Maker::DRU_fill_data() {
  auto *graph = dynamic_cast<HK_Graph *>(get_DRU_graph());
  KOT_Graphic_Master *foreground = graph ? graph->get_HK_data_foreground_layer() : nullptr;
  auto *source = graphic_prototype ? dynamic_cast<RP_Point_Map3D_Source *>(graphic_prototype->source_part) : nullptr;
  if (!foreground || !source) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
  if (source->get_HK_values()) source->get_HK_values()->KOF_double_array_copy_from(z_values);
  // The grid is applied once the values are in the source and before the refresh, so that the
  // geometry is computed from values and side lengths of the same request.
  grid_parser->DRU_apply_grid_to(source);
  data_text_coder->HK_bind_to_graphic(graphic_prototype);
  dru_perspective_refresh(graphic_prototype, index.get());
}

void DRU_Perspective_Surface_Chart_Maker::DRU_end_request() {
  // The coder gives up the prototype before the common maker forgets it.
  data_text_coder->HK_bind_to_graphic(nullptr);
  z_values->set_KOF_length(0);
  DRU_Perspective_Chart_Maker::DRU_end_request();
}

void DRU_Perspective_Surface_Chart_Maker::set_DRU_z_values(KOF_Double_Array *values) {
  // Null leaves the present array in place, since reading and ending a request use it unchecked.
  if (values) ZQ_assign_retained(z_values, values);
}
void DRU_Perspective_Surface_Chart_Maker::set_DRU_data_text_coder(RP_Point_Map3D_Data *coder) {
  if (coder) ZQ_assign_retained(data_text_coder, coder);
}

// ---- DRU_Perspective_Volume_Chart_Maker -------------------------------------

ZQ_DEFINE_CLASS(DRU_Perspective_Volume_Chart_Maker, DRU_Perspective_Chart_Maker, {}, {})

DRU_Perspective_Volume_Chart_Maker::~DRU_Perspective_Volume_Chart_Maker() {
  ZQ_RELEASE(z_values);
  ZQ_RELEASE(volume_data);
}

DRU_Perspective_Volume_Chart_Maker *DRU_Perspective_Volume_Chart_Maker::init_DRU_with_request(
    DRU_Page_View_Request *owner) {
  DRU_Perspective_Chart_Maker::init_DRU_with_request(owner);
  dru_perspective_make_value_parsers<DRU_Perspective_Volume_Chart_Maker, DRU_Grid3D_Parser>(
      this, DRU_PERSPECTIVE_VOLUME_TEMPLATE, "DRUT_Perspective_Volume_Chart_attributes");
  if (!z_values) z_values = dru_perspective_new_values();
  if (!volume_data) volume_data = static_cast<RP_Volume3D_Data *>((new RP_Volume3D_Data)->KOF_init());
  return this;
}

void DRU_Perspective_Volume_Chart_Maker::DRU_choose_template() { choose_only_template(DRU_PERSPECTIVE_VOLUME_TEMPLATE); }

uint32_t DRU_Perspective_Volume_Chart_Maker::DRU_read_request() {
  DRU_apply_template_keys();
  // A volume spreads its values over three directions, so the default side is the cube root.
  dru_perspective_read_values(this, z_values, true);
  return 2;
}

void DRU_Perspective_Volume_Chart_Maker::DRU_fill_data() {
  auto *graph = dynamic_cast<HK_Graph *>(get_DRU_graph());
  KOT_Graphic_Master *foreground = graph ? graph->get_HK_data_foreground_layer() : nullptr;
  auto *source = graphic_prototype ? dynamic_cast<RP_Volume3D_Source *>(graphic_prototype->source_part) : nullptr;
  if (!foreground || !source) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(foreground));
  if (source->get_HK_values()) source->get_HK_values()->KOF_double_array_copy_from(z_values);
  // A grid that its values do not fill makes no cells: the picture says why
  // instead of showing an empty box.
  if (auto *grid = dynamic_cast<DRU_Grid3D_Parser *>(grid_parser)) {
    // Widened before multiplying, because three sides of 2000 already make 8000000000 cells, more
    // than 32 bits hold. For 43 values the default side is 4, so 64 cells are needed and the note
    // is written; extra values are accepted silently.
    const uint64_t cells = uint64_t(grid->get_DRU_x_length()) * grid->get_DRU_y_length() * grid->get_DRU_z_length();
    if (cells > z_values->length) {
      const std::string note = "The grid of " + std::to_string(grid->get_DRU_x_length()) + " by " +
                               std::to_string(grid->get_DRU_y_length()) + " by " +
                               std::to_string(grid->get_DRU_z_length()) + " cells needs " + std::to_string(cells) +
                               " values; the request gives " + std::to_string(z_values->length) + ".";
      DRU_report_maker_error(this, note.c_str(), DRU_REPORT_ERROR);
      // Only the drawing is switched off. The fill goes on, so the source and its companion are
      // still brought up to date, and DRU_render shows the reported reason instead of the graph.
      set_DRU_shows_graph(0);
    }
  }
  grid_parser->DRU_apply_grid_to(source);
  volume_data->HK_bind_to_graphic(graphic_prototype);
  // The same order as dru_perspective_refresh, with the companion updated after the draw part has
  // its data and before the bounds are recomputed, so that they are taken last.
  if (source) source->HK_update_geometry();
  if (graphic_prototype->draw_part) graphic_prototype->draw_part->HK_pull_source_data();
  volume_data->RP_update_volume_companion();
  index->HK_recompute_all_bounds();
}

void DRU_Perspective_Volume_Chart_Maker::DRU_end_request() {
  // Unbound while the prototype is still known, then the values are emptied so that the next
  // request starts with none.
  volume_data->HK_bind_to_graphic(nullptr);
  z_values->set_KOF_length(0);
  DRU_Perspective_Chart_Maker::DRU_end_request();
}

void DRU_Perspective_Volume_Chart_Maker::set_DRU_z_values(KOF_Double_Array *values) {
  // As with the surface maker, null is ignored so that the array is there whenever a request is
  // read.
  if (values) ZQ_assign_retained(z_values, values);
}
void DRU_Perspective_Volume_Chart_Maker::set_DRU_volume_data(RP_Volume3D_Data *coder) {
  if (coder) ZQ_assign_retained(volume_data, coder);
}
