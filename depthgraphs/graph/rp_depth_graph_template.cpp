/*
 * Autoscaling runs as a chain: the bounds of the data graphics are united into one box, the box is
 * offered to the axes carried by two of the planes, and the ranges those axes settle on, not the
 * raw bounds, go to the graph's source and out to the six planes. Axes and planes are looked up
 * through the graph on every call, so no pointer to them is kept here. Title text and limits are
 * written to source parts first and then pulled into the draw part. The magnifier's operations end
 * in a console note, and at most a factor is stored.
 */
#include "depthgraphs/graph/rp_depth_graph_template.h"

#include "depthgraphs/graph/rp_depth_graph.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/kof_console.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <mutex>

namespace {

// Built once on first use, even with concurrent callers, and the same list is returned from then
// on.
KOF_String_List *depth_magnifier_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"reserved"}); });
  return keys;
}

// A null graph or one without a draw part is passed over, so callers need no check of their own.
void depth_template_pull(RP_Perspective_Graph *graph) {
  if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
}

// Autoscales the axis to the range when its autoscaler is on; the flag
// answers whether it changed. The axis's resulting range and increment.
uint8_t depth_template_autoscale(KOT_Graphic_Master *axis, double low, double high, double *minimum, double *maximum,
                                 double *increment) {
  uint8_t changed = 0;
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  HK_Axis_Autoscaler *scaler = draw ? draw->get_HK_axis_autoscaler() : nullptr;
  // Mode 0 leaves the axis's range as it is. The data bounds must be set before the autoscale that
  // works from them.
  if (scaler && scaler->get_HK_autoscale_mode() != 0) {
    scaler->set_HK_data_minimum(low);
    scaler->set_HK_data_maximum(high);
    changed = scaler->HK_perform_autoscale();
  }
  // Read back even when nothing was autoscaled, so the caller also gets the current range of an
  // axis whose autoscaler is off. Without a source the three outputs keep the caller's values.
  if (HK_Axis_Source *source = HK_axis_source_of(axis)) {
    *minimum = source->get_HK_axis_minimum();
    *maximum = source->get_HK_axis_maximum();
    *increment = source->get_HK_tick_increment();
  }
  return changed;
}

}  // namespace

KOG_Box3D RP_Point_Bounds_Source::get_RP_point_bounds() {
  // This class does not derive from ZQ_Root, so the object to report is reached by a cross-cast
  // from the full object.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("get_RP_point_bounds"), dynamic_cast<ZQ_Root *>(this), KOF_note("The 3-D data kinds give their point bounds."));
  return KOG_Box3D{{0, 0, 0}, {0, 0, 0}};
}

// ---- RP_Perspective_Graph_Template ----

RP_Perspective_Graph_Template *RP_Perspective_Graph_Template::KOF_init() {
  if (!HK_Single_Coordinate_Graph_Template::KOF_init()) return nullptr;
  return this;
}

// The planes do not name their axes as the 3-D graph does: the xy plane has y along its x_axis and
// x along its y_axis, and z is the y_axis of the yz plane. Only the minimum planes are consulted.
// The boxes in RP_apply_limits_increments follow the same layout, so the two must change together.
KOT_Graphic_Master *RP_Perspective_Graph_Template::axis_for_number(int32_t axis) {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(this->graph);
  if (!graph) return nullptr;
  auto *xy = dynamic_cast<HK_Single_Coordinate_Graph *>(graph->get_RP_xy_minimum_plane());
  auto *yz = dynamic_cast<HK_Single_Coordinate_Graph *>(graph->get_RP_yz_minimum_plane());
  switch (axis) {
    case RP_AXIS_X: return xy ? xy->y_axis : nullptr;
    case RP_AXIS_Y: return xy ? xy->x_axis : nullptr;
    case RP_AXIS_Z: return yz ? yz->y_axis : nullptr;
    default: return nullptr;
  }
}

void RP_Perspective_Graph_Template::RP_set_axis_title_text(int32_t axis, KOF_Widestring *text) {
  KOT_Graphic_Master *target = axis_for_number(axis);
  HK_Axis_Draw *draw = HK_axis_draw_of(target);
  KOT_Graphic_Master *title = draw ? draw->get_HK_axis_title_graphic() : nullptr;
  if (!title) return;
  // Text goes to the source, the pull carries it to the draw part, and only then is the title laid
  // out, so that the layout works with the new text.
  if (auto *source = dynamic_cast<HK_Label_Source *>(title->source_part)) source->HK_set_text(text);
  if (title->draw_part) title->draw_part->HK_pull_source_data();
  if (relayout_titles) draw->HK_layout_title();
}

void RP_Perspective_Graph_Template::RP_set_axis_title_color_color(int32_t axis, KOT_Color_Value *color) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis_for_number(axis));
  KOT_Graphic_Master *title = draw ? draw->get_HK_axis_title_graphic() : nullptr;
  auto *label = title ? dynamic_cast<HK_Label_Draw *>(title->draw_part) : nullptr;
  // The colour is copied into the label's existing colour object; a label without one, or a null
  // colour, changes nothing.
  if (label && color && label->get_HK_text_color()) label->get_HK_text_color()->KOT_copy_from_color(color);
}

void RP_Perspective_Graph_Template::RP_apply_limits_increments(KOG_Box3D l, KOG_Point3D increments) {
  const double ix = increments.x, iy = increments.y, iz = increments.z;
  RP_Perspective_Graph *graph = RP_perspective_graph_of(this->graph);
  if (!graph) return;
  if (auto *source = dynamic_cast<RP_Perspective_Graph_Source *>(graph->source_part)) source->set_RP_axis_limits(l);
  struct Plane_Range {
    uint32_t kind;
    KOT_Rectangle box;
    KOT_Point increments;
  };
  // Each box holds a plane's horizontal values first and vertical second. With limits x 0 to 10, y
  // 0 to 5 and z 0 to 2, yz is (0,0)-(5,2), xz is (0,0)-(2,10) with z horizontal, and xy is
  // (0,0)-(5,10).
  const KOT_Rectangle yz = {{l.first.y, l.first.z}, {l.second.y, l.second.z}};
  const KOT_Rectangle xz = {{l.first.z, l.first.x}, {l.second.z, l.second.x}};
  const KOT_Rectangle xy = {{l.first.y, l.first.x}, {l.second.y, l.second.x}};
  // Increments follow the axis order of their box, and both planes of a pair get identical values,
  // so opposite sides agree.
  const Plane_Range ranges[6] = {{RP_PLANE_YZ_MINIMUM, yz, {iy, iz}}, {RP_PLANE_YZ_MAXIMUM, yz, {iy, iz}},
                                 {RP_PLANE_XZ_MINIMUM, xz, {iz, ix}}, {RP_PLANE_XZ_MAXIMUM, xz, {iz, ix}},
                                 {RP_PLANE_XY_MINIMUM, xy, {iy, ix}}, {RP_PLANE_XY_MAXIMUM, xy, {iy, ix}}};
  for (const Plane_Range &range : ranges) {
    auto *plane = dynamic_cast<HK_Graph *>(graph->RP_plane_of_kind(range.kind));
    // A missing plane, or one with another kind of template, is skipped and the rest are still
    // set.
    auto *plane_template = plane ? dynamic_cast<HK_Single_Coordinate_Graph_Template *>(plane->graph_template) : nullptr;
    if (plane_template) plane_template->HK_set_ranges_increments(range.box, range.increments);
  }
  depth_template_pull(graph);
}

uint8_t RP_Perspective_Graph_Template::RP_autoscale_to_box(KOG_Box3D d) {
  double z0 = 0, z1 = 0, zi = 0, y0 = 0, y1 = 0, yi = 0, x0 = 0, x1 = 0, xi = 0;
  uint8_t changed = 0;
  // The |= does not short-circuit, so all three axes are autoscaled even after one has changed. If
  // only z changes, x and y still carry their axes' current ranges into the limits applied below.
  changed |= depth_template_autoscale(axis_for_number(RP_AXIS_Z), d.first.z, d.second.z, &z0, &z1, &zi);
  changed |= depth_template_autoscale(axis_for_number(RP_AXIS_Y), d.first.y, d.second.y, &y0, &y1, &yi);
  changed |= depth_template_autoscale(axis_for_number(RP_AXIS_X), d.first.x, d.second.x, &x0, &x1, &xi);
  if (!changed) return 0;
  RP_apply_limits_increments(KOG_Box3D{{x0, y0, z0}, {x1, y1, z1}}, KOG_Point3D{xi, yi, zi});
  return 1;
}

uint8_t RP_Perspective_Graph_Template::HK_autoscale_x_from_to_y_from_to(double x0, double x1, double y0, double y1) {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(this->graph);
  if (!graph) return 0;
  double a = 0, b = 0, c = 0;
  // This works on the graph's own x and y axes, not those of the planes, and the resulting ranges
  // are not passed on.
  uint8_t changed = depth_template_autoscale(graph->x_axis, x0, x1, &a, &b, &c);
  changed |= depth_template_autoscale(graph->y_axis, y0, y1, &a, &b, &c);
  if (!changed) return 0;
  depth_template_pull(graph);
  HK_refresh_graph_frame();
  return 1;
}

uint8_t RP_Perspective_Graph_Template::RP_auto_scale() {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(this->graph);
  HK_Graphic_List *list = graph && graph->data_foreground_layer ? HK_graphic_list_of(graph->data_foreground_layer) : nullptr;
  KOF_Object_Array *graphics = list ? list->get_HK_graphic_array() : nullptr;
  if (!graphics || graphics->length == 0) return 0;
  bool found = false;
  KOG_Box3D united = {};
  for (uint32_t i = 0; i < graphics->length; ++i) {
    auto *g = dynamic_cast<KOT_Graphic_Master *>(static_cast<ZQ_Root *>(graphics->elements[i]));
    auto *source = g ? dynamic_cast<RP_Point_Bounds_Source *>(g->source_part) : nullptr;
    // Graphics whose source gives no point bounds do not take part in the union.
    if (!source) continue;
    const KOG_Box3D box = source->get_RP_point_bounds();
    // The first box is taken whole, because growing from the zeroed box would draw in the origin:
    // x ranges 5 to 8 and 7 to 12 unite to 5 to 12, not 0 to 12.
    if (!found) {
      united = box;
      found = true;
      continue;
    }
    if (united.first.x > box.first.x) united.first.x = box.first.x;
    if (united.first.y > box.first.y) united.first.y = box.first.y;
    if (united.first.z > box.first.z) united.first.z = box.first.z;
    if (box.second.x > united.second.x) united.second.x = box.second.x;
    if (box.second.y > united.second.y) united.second.y = box.second.y;
    if (box.second.z > united.second.z) united.second.z = box.second.z;
  }
  if (!found) return 0;
  // The result is dropped: the 1 returned here means that bounds were found, not that an axis
  // changed.
  RP_autoscale_to_box(united);
  return 1;
}

// ---- RP_Perspective_Graph_Magnifier ----

RP_Perspective_Graph_Magnifier *RP_Perspective_Graph_Magnifier::KOF_init() {
  depth_magnifier_keys();
  if (!HK_Single_Coordinate_Graph_Magnifier::KOF_init()) return nullptr;
  return this;
}

RP_Perspective_Graph_Magnifier *RP_Perspective_Graph_Magnifier::HK_init_with_graph(ZQ_Root *graph) {
  depth_magnifier_keys();
  if (!HK_Single_Coordinate_Graph_Magnifier::init_HK_with_owner(graph)) return nullptr;
  return this;
}

void RP_Perspective_Graph_Magnifier::HK_magnify_by_factor(double f, uint32_t) {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // A refused factor leaves the stored one untouched.
  if (f <= 0) {
    console->KOF_report_need_to_fix_algorithm_object_note(ZQ_SEL("HK_magnify:by_factor:"), this,
                                                          KOF_note("Check that magnification > 0 at the UI controller level."));
    return;
  }
  factor = f;
  console->KOF_report_need_to_implement_object_note(ZQ_SEL("HK_magnify:by_factor:"), this, KOF_note(""));
}

// Each expansion defines one operation that only reports; the selector string is what the console
// note names.
#define RP_MAGNIFIER_REFUSES(operation, selector)                                                   \
  void RP_Perspective_Graph_Magnifier::operation() {                                                \
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(ZQ_SEL(selector), \
                                                                                   this, KOF_note("")); \
  }
RP_MAGNIFIER_REFUSES(HK_magnify_to_first, "HK_magnify_to_first")
RP_MAGNIFIER_REFUSES(HK_reset_magnification, "HK_reset_magnification")
RP_MAGNIFIER_REFUSES(HK_magnify_back, "HK_magnify_back")
RP_MAGNIFIER_REFUSES(HK_magnify_to_selection, "HK_magnify_to_selection")
RP_MAGNIFIER_REFUSES(HK_magnify_to_data, "HK_magnify_to_data")
#undef RP_MAGNIFIER_REFUSES

void RP_Perspective_Graph_Magnifier::HK_set_magnification_remember(double magnification, uint8_t) {
  // The remember flag is ignored, and the factor passes the same check as in a direct call.
  HK_magnify_by_factor(magnification, 0);
}

// The rectangle and flag are ignored, and the note names HK_magnify_to_data.
void RP_Perspective_Graph_Magnifier::HK_magnify_to_rect_remember(KOT_Rectangle, uint8_t) { HK_magnify_to_data(); }

KOF_String_List *RP_Perspective_Graph_Magnifier::get_KOF_key_table() { return depth_magnifier_keys(); }

extern "C" void RP_perspective_graph_template_class_setup(int32_t phase) {
  // Phases other than 1 do nothing.
  if (phase != 1) return;
  RP_Perspective_Graph_Template::KOF_class_record();
  depth_magnifier_keys();
}

ZQ_DEFINE_CLASS(RP_Perspective_Graph_Template, HK_Single_Coordinate_Graph_Template, {}, {})
ZQ_DEFINE_CLASS(RP_Perspective_Graph_Magnifier, HK_Single_Coordinate_Graph_Magnifier, {}, {})
