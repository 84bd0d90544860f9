/*
 * Computes an average curve and upper and lower range-limit curves from the points of the edited
 * graphic, taken in segments of a chosen length and increment, and shows them in two graphs of the
 * inspector page. The arithmetic sits in free functions that touch no controls; the surrogate
 * holds the two settings, the data count and the three curve arrays. A refresh from the inspector
 * or an accepted entry recomputes the curves first and then hands them to the graphs, because the
 * graphs are filled from the stored arrays. The variant class supplies the step that reads the
 * points, which also sets the count that entries are checked against and that bounds the steppers.
 */
#include "editors/datagraphics/hke_derived_surrogates.h"

#include "arrays/families/kog_point_array.h"
#include "editors/datagraphics/hke_statistics_surrogates.h"
#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_script_protection.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace {

// The derived curves are sent by name from the page's graphs.
const ZQ_Method_Entry k_hke_derived_methods[] = {
    ZQ_METHOD("calculateAverageCurve:", &HKE_Derived_Data_Editor_Surrogate::calculateAverageCurve),
    ZQ_METHOD("calculateUpperCurve:", &HKE_Derived_Data_Editor_Surrogate::calculateUpperCurve),
    ZQ_METHOD("calculateLowerCurve:", &HKE_Derived_Data_Editor_Surrogate::calculateLowerCurve),
};

}  // namespace

ZQ_DEFINE_CLASS(HKE_Derived_Data_Editor_Surrogate, HKE_Editor_Surrogate, k_hke_derived_methods, {})
ZQ_DEFINE_CLASS(HKE_Derived_Data_Editor_Surrogate_Variant, HKE_Derived_Data_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> hke_derived_base_ready{false}, hke_derived_variant_ready{false};

// The initializer runs once during static initialization, so the three curve operations are
// registered for scripts before any surrogate is used. The count 3 must follow the length of
// names, and each name must match an entry in k_hke_derived_methods.
const bool hke_derived_script_operations_listed = [] {
  static const char *const names[] = {"calculateAverageCurve:", "calculateUpperCurve:", "calculateLowerCurve:"};
  KOM_register_script_operations(HKE_Derived_Data_Editor_Surrogate::KOF_class_record(), names, 3, 0);
  return true;
}();

// Both coordinates must be finite, so a point with a valid x but a NaN y is left out of the sums
// altogether and x and y always cover the same points.
bool hke_derived_finite(const KOG_Point &p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Grows the array by one for each point; count is read again after the resize, so the last slot is
// the new one.
void hke_derived_append(KOG_Point_Array *curve, KOG_Point point) {
  curve->KOF_resize_to_length(curve->count + 1);
  curve->elements[curve->count - 1] = point;
}

// Walks from the facility to its companion to the edit object and gives null as soon as one link
// is absent or of another type, so callers need just one test.
KOT_Application_Edit_Object *hke_derived_application(ZQ_Root *facility_object) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  return companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
}

void hke_derived_report(ZQ_Root *facility_object, const char *message, ZQ_Root *view) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  // Without a companion the message is dropped silently; the caller still restores its controls.
  if (!companion) return;
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  companion->KOT_report_message_at_view(text.get(), view);
}

// Gives null when the control is absent or its behavior is not a stepper, which the callers test
// before use.
HK_Stepper_Behavior *hke_derived_stepper(ZQ_Root *control) {
  return dynamic_cast<HK_Stepper_Behavior *>(HKE_shape_behavior_of(control));
}

}  // namespace

// ---- The rules ----

uint32_t HKE_derived_check_length(uint32_t length, uint32_t increment, uint32_t count) {
  // The length is judged first because this form serves an edit of the length: with length 0 and
  // increment 0 the answer is the length error, while HKE_derived_check_increment gives the
  // increment error for the same pair. A length equal to count passes; with a count of 0 every
  // nonzero length fails here.
  if (length == 0) return HKE_DERIVED_LENGTH_ZERO;
  if (length > count) return HKE_DERIVED_LENGTH_ABOVE_COUNT;
  if (increment == 0) return HKE_DERIVED_INCREMENT_ZERO;
  if (increment > count) return HKE_DERIVED_INCREMENT_ABOVE_COUNT;
  // Length times count over increment approximates the points visited when each segment is summed
  // afresh: length 100, count 1000 and increment 10 give 10000. The product is taken in 64 bits
  // because two 32-bit factors can overflow. An increment of 1 is exempt; the average then keeps a
  // running sum instead. The zero test above must come first, as it guards this division.
  if (increment != 1 && uint64_t(length) * count / increment >= HKE_DERIVED_WORK_LIMIT) return HKE_DERIVED_TOO_MUCH_WORK;
  return HKE_DERIVED_ACCEPTED;
}

uint32_t HKE_derived_check_increment(uint32_t length, uint32_t increment, uint32_t count) {
  // The same rules as HKE_derived_check_length with the increment judged first, so that a bad
  // entry in the increment field is reported before a problem with the length. A limit changed in
  // one function must be changed in the other.
  if (increment == 0) return HKE_DERIVED_INCREMENT_ZERO;
  if (increment > count) return HKE_DERIVED_INCREMENT_ABOVE_COUNT;
  if (length == 0) return HKE_DERIVED_LENGTH_ZERO;
  if (length > count) return HKE_DERIVED_LENGTH_ABOVE_COUNT;
  if (increment != 1 && uint64_t(length) * count / increment >= HKE_DERIVED_WORK_LIMIT) return HKE_DERIVED_TOO_MUCH_WORK;
  return HKE_DERIVED_ACCEPTED;
}

const char *HKE_derived_check_message(uint32_t check) {
  switch (check) {
    case HKE_DERIVED_LENGTH_ZERO: return "The segment length must be greater than 0.\n";
    case HKE_DERIVED_LENGTH_ABOVE_COUNT: return "The segment length must be less than the number of data values.\n";
    case HKE_DERIVED_INCREMENT_ZERO: return "The segment increment must be greater than 0.\n";
    case HKE_DERIVED_INCREMENT_ABOVE_COUNT:
      return "The segment increment must be less than the number of data values.\n";
    case HKE_DERIVED_TOO_MUCH_WORK:
      return "The segment length * number of data points is too great. Either decrease segment length or increase "
             "segment increment (for example make them equal).\n";
    // An accepted check, or an unknown code, has no message and gives null.
    default: return nullptr;
  }
}

// The order of the tests matters: 1 and 1 must be caught as Identity before the equality test
// would call it a Moving Mean. With length 5, increment 1 is running, 3 partially running, 5
// moving and 8 skipping, since 8 leaves three points between segments unused.
const char *HKE_derivation_title(uint32_t length, uint32_t increment) {
  if (increment == 1 && length == 1) return "Identity";
  if (increment == 1) return "Running Mean";
  if (increment == length) return "Moving Mean";
  if (increment < length) return "Partially Running Mean";
  return "Skipping Running Mean";
}

// Writes one mean point, of x as well as y, for each full segment. The output is emptied first, so
// refused input leaves an empty curve, and average must therefore not be the array that owns
// points. A non-finite point adds nothing to the sum, while the divisor stays the segment length.
void HKE_compute_average_points(const KOG_Point *points, uint32_t count, uint32_t length, uint32_t increment,
                                KOG_Point_Array *average) {
  if (!average) return;
  average->KOF_resize_to_length(0);
  if (!points || length == 0 || increment == 0 || count < length) return;
  const double divisor = length;
  if (increment == 1) {
    // One mean for each possible start: 10 points with length 4 give 7. The guard above ensures
    // count is at least length, so the unsigned subtraction cannot wrap.
    average->KOF_resize_to_length(count - length + 1);
    KOG_Point sum = {0, 0};
    for (uint32_t i = 0; i < length; ++i)
      if (hke_derived_finite(points[i])) sum.x += points[i].x, sum.y += points[i].y;
    average->elements[0] = {sum.x / divisor, sum.y / divisor};
    // Each step drops one point and takes in one, so the cost does not depend on the length. The
    // leaving point must pass the same finite test it passed on entering; otherwise a NaN would
    // spoil the sum for all later means.
    for (uint32_t k = 1; k + length <= count; ++k) {
      const KOG_Point &leaving = points[k - 1], &entering = points[k + length - 1];
      if (hke_derived_finite(leaving)) sum.x -= leaving.x, sum.y -= leaving.y;
      if (hke_derived_finite(entering)) sum.x += entering.x, sum.y += entering.y;
      average->elements[k] = {sum.x / divisor, sum.y / divisor};
    }
    return;
  }
  // The division rounds down, so only full segments count and points left at the end are ignored.
  // With 10 points, length 4 and increment 3 there are 3 segments, starting at 0, 3 and 6; with
  // increment 4 there are 2, and the last two points are unused.
  const uint32_t segments = (count - length) / increment + 1;
  average->KOF_resize_to_length(segments);
  for (uint32_t k = 0; k < segments; ++k) {
    const uint64_t start = uint64_t(k) * increment;
    KOG_Point sum = {0, 0};
    for (uint64_t i = start; i < start + length; ++i)
      if (hke_derived_finite(points[i])) sum.x += points[i].x, sum.y += points[i].y;
    average->elements[k] = {sum.x / divisor, sum.y / divisor};
  }
}

// Builds the upper curve from local maxima and the lower curve from local minima, either of single
// points or of segment extremes. Both outputs are emptied before points is read, so neither may be
// the array that owns it.
void HKE_compute_range_limit_points(const KOG_Point *points, uint32_t count, uint32_t length, uint32_t increment,
                                    KOG_Point_Array *upper, KOG_Point_Array *lower) {
  if (!upper || !lower) return;
  upper->KOF_resize_to_length(0);
  lower->KOF_resize_to_length(0);
  // More than three lengths of data are required: with length 4, 12 points leave both curves empty
  // and 13 go on. This return also skips the fall-back line at the end. It ensures at least four
  // points below, so the first and last exist.
  if (!points || length == 0 || increment == 0 || uint64_t(count) <= 3 * uint64_t(length)) return;
  bool fall_back = false;
  if (length == 1 && increment == 1) {
    // Starts at 1 and stops before the last point, because each candidate needs a neighbour on
    // both sides.
    for (uint32_t k = 1; k + 1 < count; ++k) {
      const double before = points[k - 1].y, here = points[k].y, after = points[k + 1].y;
      if (!std::isfinite(before) || !std::isfinite(here) || !std::isfinite(after)) continue;
      // The test is strict on the left and loose on the right, so a flat stretch adds only its
      // first point: for y values 3, 1, 1, 2 the first 1 goes to the lower curve and the second
      // does not.
      if (before > here && after >= here) hke_derived_append(lower, points[k]);
      if (here > before && here >= after) hke_derived_append(upper, points[k]);
    }
  } else if (2 * uint64_t(increment) + length > count) {
    // Reached when fewer than three segments fit, so none has a neighbour on both sides. With 20
    // points and length 4, increment 8 still gives starts 0, 8 and 16, while increment 9 falls
    // back.
    fall_back = true;
  } else {
    const uint32_t segments = (count - length) / increment + 1;
    struct Extremes {
      KOG_Point minimum, maximum;
    };
    std::vector<Extremes> extremes(segments);
    for (uint32_t k = 0; k < segments; ++k) {
      const uint64_t start = uint64_t(k) * increment;
      // Both extremes start at the segment's first point, and the strict comparisons below keep
      // the earliest of equal values. Whole points are kept, so the curves show each extreme at
      // its own x.
      Extremes e{points[start], points[start]};
      for (uint64_t i = start + 1; i < start + length; ++i) {
        if (points[i].y < e.minimum.y) e.minimum = points[i];
        else if (points[i].y > e.maximum.y) e.maximum = points[i];
      }
      extremes[k] = e;
    }
    // Compares each inner segment's extremes with those of its neighbours. When overlapping
    // segments share one lowest or highest point, only the first of them is strictly beyond its
    // predecessor, so the point is added once.
    for (uint32_t k = 1; k + 1 < segments; ++k) {
      const Extremes &before = extremes[k - 1], &here = extremes[k], &after = extremes[k + 1];
      if (before.minimum.y > here.minimum.y && after.minimum.y >= here.minimum.y) hke_derived_append(lower, here.minimum);
      if (here.maximum.y > before.maximum.y && here.maximum.y >= after.maximum.y) hke_derived_append(upper, here.maximum);
    }
  }
  // Each curve is judged by itself: one without any extreme becomes a straight line from the first
  // to the last data point, while the other keeps its own. Steadily rising values such as 1, 2, 3,
  // 4 give this line for both.
  for (KOG_Point_Array *curve : {upper, lower})
    if (fall_back || curve->count == 0) {
      curve->KOF_resize_to_length(2);
      curve->elements[0] = points[0];
      curve->elements[1] = points[count - 1];
    }
}

// ---- Set-up and lifecycle ----

HKE_Derived_Data_Editor_Surrogate::~HKE_Derived_Data_Editor_Surrogate() {
  ZQ_RELEASE(average_curve);
  ZQ_RELEASE(lower_curve);
  ZQ_RELEASE(upper_curve);
  (void)hke_derived_script_operations_listed;
}

void HKE_Derived_Data_Editor_Surrogate::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  if (!control_registry) return;
  // A field and its stepper share one action, so take has to tell them apart by the sender. The
  // number passed with each outlet name is its length in characters and must change with the name.
  const ZQ_Selector length = ZQ_SEL("HKE_take_segment_length:"), increment = ZQ_SEL("HKE_take_segment_increment:");
  control_registry->KOI_register_component_length_outlet_action("segment_length_text_field", 25,
                                                                &segment_length_text_field, length);
  control_registry->KOI_register_component_length_outlet_action("segment_length_stepper", 22, &segment_length_stepper,
                                                                length);
  control_registry->KOI_register_component_length_outlet_action("segment_increment_text_field", 28,
                                                                &segment_increment_text_field, increment);
  control_registry->KOI_register_component_length_outlet_action("segment_increment_stepper", 25,
                                                                &segment_increment_stepper, increment);
  control_registry->KOI_register_component_length_outlet_action("average_graph", 13, &average_graph, nullptr);
  control_registry->KOI_register_component_length_outlet_action("range_limits_graph", 18, &range_limits_graph, nullptr);
}

void HKE_Derived_Data_Editor_Surrogate::HKE_configure_controls() {
  HKE_Editor_Surrogate::HKE_configure_controls();
  // The count stays 0 until the points are read, and every entry is refused while it is 0.
  number_of_data_values = 0;
  for (KOG_Point_Array **curve : {&average_curve, &lower_curve, &upper_curve}) {
    // The old array is released before it is replaced, so configuring again does not leak the
    // earlier curves.
    ZQ_RELEASE(*curve);
    *curve = static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init());
  }
  // Length 1 with increment 1 is the Identity derivation: each finite point is its own mean.
  segment_length = segment_increment = 1;
}

void HKE_Derived_Data_Editor_Surrogate::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  // The controls are set up only while the length field is in the host's view; the derivation
  // title below is updated either way.
  if (tab_host && tab_host->HKE_is_view_in_host(segment_length_text_field)) {
    KOT_Application_Edit_Object *application = hke_derived_application(user_facility);
    ZQ_Root *numbers = application ? application->get_KOT_number_formatter() : nullptr;
    for (ZQ_Root *control : {segment_length_text_field, segment_increment_text_field})
      if (auto *field = dynamic_cast<KOI_Text_Field *>(control))
        field->KOI_update_to_format_type_font_formatter(2, nullptr, numbers);
    graph_pair[0] = average_graph;
    graph_pair[1] = range_limits_graph;
    KOT_Graphic_Master *graph = HKE_data_graphic_master_of(average_graph);
    KOT_Graphic_Master *layer = graph ? graph->get_KOT_owner_graphic() : nullptr;
    if (HK_Graphic_List *list = layer ? HK_graphic_list_of(layer->draw_part) : nullptr)
      for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
        if (KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i))
          if (KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part()) edit->set_KOT_drag_type(0);
    // This pass must follow the one over the whole layer: a graph that is also in the layer's list
    // would otherwise have its 2 overwritten by 0.
    for (ZQ_Root *outlet : graph_pair)
      if (KOT_Graphic_Master *master = HKE_data_graphic_master_of(outlet))
        if (KOT_Graphic_Edit *edit = master->get_KOT_edit_part()) edit->set_KOT_drag_type(2);
    for (ZQ_Root *control : {segment_length_stepper, segment_increment_stepper})
      if (HK_Stepper_Behavior *stepper = hke_derived_stepper(control)) {
        stepper->set_HK_formatter(numbers);
        stepper->set_HK_control_minimum(1);
        // A provisional maximum; HKE_show_segment_length and HKE_show_segment_increment replace it
        // with the number of data values.
        stepper->set_HK_control_maximum(1000);
        stepper->set_HK_is_integer(1);
      }
  }
  HKE_update_derivation_title();
}

void HKE_Derived_Data_Editor_Surrogate::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor_Surrogate::HKE_collect_key_views(list);
  HKE_append_key_view(list, segment_length_text_field);
  HKE_append_key_view(list, segment_increment_text_field);
}

void HKE_Derived_Data_Editor_Surrogate::HKE_attach_to_graphic_inspector(ZQ_Root *graphic, ZQ_Root *host) {
  set_HKE_host_editor(dynamic_cast<HKE_Editor *>(host));
  // The host is also kept uncast, because HKE_begin_change and HKE_end_change look for a different
  // type, HKE_Graphic_Editor, in it. No points are read here; that waits for the curve
  // computation.
  host_inspector = host;
  edited_graphic = graphic;
}

// The layer is found as the owner graphic of the average graph. KOT_update_controls sets mode 2,
// and detaching or releasing the edit part sets it back to 0, so a new way of leaving the page
// must do the same.
void HKE_Derived_Data_Editor_Surrogate::set_layer_mode(uint32_t mode) {
  KOT_Graphic_Master *graph = HKE_data_graphic_master_of(average_graph);
  KOT_Graphic_Master *layer = graph ? graph->get_KOT_owner_graphic() : nullptr;
  if (auto *edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part()) : nullptr)
    edit->set_HK_interaction_mode(mode);
}

void HKE_Derived_Data_Editor_Surrogate::KOT_update_controls() {
  set_layer_mode(2);
  // The computation comes first because it sets the data count that the two show methods use as
  // the stepper maximum, and fills the arrays that the refresh copies into the graphs.
  HKE_compute_derived_curves();
  HKE_update_axis_titles();
  HKE_show_segment_length();
  HKE_show_segment_increment();
  HKE_refresh_derived_graphs();
}

void HKE_Derived_Data_Editor_Surrogate::KOT_detach_from_graphic() {
  set_layer_mode(0);
  HKE_Editor_Surrogate::KOT_detach_from_graphic();
}

void HKE_Derived_Data_Editor_Surrogate::KOT_release_edit_part() {
  set_layer_mode(0);
  HKE_Editor_Surrogate::KOT_release_edit_part();
}

void HKE_Derived_Data_Editor_Surrogate::HKE_begin_change() {
  // With a host of another type the change is simply not bracketed; the values are still applied.
  if (auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector)) host->HKE_begin_change();
}

void HKE_Derived_Data_Editor_Surrogate::HKE_end_change() {
  if (auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector)) host->HKE_end_change();
}

// ---- Curves and display ----

void HKE_Derived_Data_Editor_Surrogate::HKE_compute_average_curve(KOG_Point_Array *points) {
  HKE_compute_average_points(points ? points->elements : nullptr, points ? points->count : 0, segment_length,
                             segment_increment, average_curve);
}

void HKE_Derived_Data_Editor_Surrogate::HKE_compute_range_limit_curves(KOG_Point_Array *points) {
  HKE_compute_range_limit_points(points ? points->elements : nullptr, points ? points->count : 0, segment_length,
                                 segment_increment, upper_curve, lower_curve);
}

void HKE_Derived_Data_Editor_Surrogate::HKE_update_derivation_title() {
  auto *graph = dynamic_cast<HK_Graph *>(HKE_data_graphic_master_of(average_graph));
  HK_Graph_Template *layout = graph ? graph->get_HK_graph_template() : nullptr;
  if (!layout) return;
  ZQ_Ref<KOF_Widestring> title(
      (new KOF_Widestring)->KOF_init_from_utf8(HKE_derivation_title(segment_length, segment_increment)));
  // The title is set through the graph's template; the local reference gives up its hold at the
  // end of the scope.
  layout->set_HK_graph_title(title.get());
}

void HKE_Derived_Data_Editor_Surrogate::HKE_update_axis_titles() {
  // The derived graphs' axes keep the titles of their layout: the graph
  // templates offer no per-subcoordinate axis look-up to copy them from.
}

void HKE_Derived_Data_Editor_Surrogate::HKE_show_segment_length() {
  if (auto *field = dynamic_cast<KOI_Text_Field *>(segment_length_text_field))
    field->KOI_update_to_unsigned_value(segment_length);
  if (HK_Stepper_Behavior *stepper = hke_derived_stepper(segment_length_stepper)) {
    // The maximum is set before the value, so the value meets the range of the present data and
    // not the provisional or an earlier one.
    stepper->set_HK_control_maximum(number_of_data_values);
    stepper->set_HK_control_value(segment_length);
  }
}

void HKE_Derived_Data_Editor_Surrogate::HKE_show_segment_increment() {
  if (auto *field = dynamic_cast<KOI_Text_Field *>(segment_increment_text_field))
    field->KOI_update_to_unsigned_value(segment_increment);
  if (HK_Stepper_Behavior *stepper = hke_derived_stepper(segment_increment_stepper)) {
    stepper->set_HK_control_maximum(number_of_data_values);
    stepper->set_HK_control_value(segment_increment);
  }
}

// Can be called directly or sent by name with the graphic to fill. It copies the last computed
// curve and computes nothing itself, so the curves must be up to date beforehand.
void HKE_Derived_Data_Editor_Surrogate::calculateAverageCurve(ZQ_Root *graphic) {
  if (average_curve) HKE_replace_graphic_points(graphic, average_curve->elements, average_curve->count);
}

void HKE_Derived_Data_Editor_Surrogate::calculateUpperCurve(ZQ_Root *graphic) {
  if (upper_curve) HKE_replace_graphic_points(graphic, upper_curve->elements, upper_curve->count);
}

void HKE_Derived_Data_Editor_Surrogate::calculateLowerCurve(ZQ_Root *graphic) {
  if (lower_curve) HKE_replace_graphic_points(graphic, lower_curve->elements, lower_curve->count);
}

void HKE_Derived_Data_Editor_Surrogate::HKE_refresh_derived_graphs() {
  // The average graph's first data graphic shows the average curve, the
  // range graph's first two the upper and the lower curve.
  KOT_Graphic_Master *graphics[2] = {nullptr, nullptr};
  if (average_graph && HKE_graph_data_graphics(average_graph, graphics, 1)) calculateAverageCurve(graphics[0]);
  // Up to two graphics are filled in order, upper then lower; a graph with a single data graphic
  // shows just the upper curve.
  const uint32_t found = range_limits_graph ? HKE_graph_data_graphics(range_limits_graph, graphics, 2) : 0;
  if (found > 0) calculateUpperCurve(graphics[0]);
  if (found > 1) calculateLowerCurve(graphics[1]);
  // Each graph's axes span its new curves.
  for (ZQ_Root *outlet : {average_graph, range_limits_graph})
    if (auto *shown = dynamic_cast<HK_Graph *>(HKE_data_graphic_master_of(outlet)))
      if (HK_Graph_Template *layout = shown->get_HK_graph_template(); layout && layout->HK_has_data_bounds()) {
        // The axes are scaled after the new points are in place, since scaling earlier would fit
        // the previous curves. Templates without data bounds are skipped.
        layout->HK_autoscale();
        if (shown->draw_part) shown->draw_part->HK_pull_source_data();
      }
  KOT_Graphic_Master *graph = HKE_data_graphic_master_of(average_graph);
  auto *view = graph ? dynamic_cast<KOT_View_Master *>(graph->get_KOT_widget()) : nullptr;
  // The page is redrawn once, after both graphs have their points and axes, and is reached through
  // the average graph's view.
  if (KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr) page->KOT_display_all();
}

// ---- Length and increment ----

void HKE_Derived_Data_Editor_Surrogate::take(ZQ_Root *sender, bool length) {
  ZQ_Root *own_field = length ? segment_length_text_field : segment_increment_text_field;
  ZQ_Root *own_stepper = length ? segment_length_stepper : segment_increment_stepper;
  ZQ_Root *other_field = length ? segment_increment_text_field : segment_length_text_field;
  auto *other_text = dynamic_cast<KOI_Text_Field *>(other_field);
  // The other setting is read from its field, so text already typed there takes part in the check
  // and is stored as well; the stored value serves only when there is no field.
  const uint32_t other = other_text ? other_text->KOI_unsigned_value() : (length ? segment_increment : segment_length);
  uint32_t value = 0;
  bool open = false, from_field = false;
  if (sender && sender == own_field) {
    auto *field = dynamic_cast<KOI_Text_Field *>(own_field);
    value = field ? field->KOI_unsigned_value() : 0xFFFFFFFFu;
    open = from_field = true;
  } else if (HKE_shape_sender_is(sender, own_stepper)) {
    const double stepped = HKE_shape_control_value(own_stepper);
    // Converting a negative, NaN or too large double to uint32_t is undefined, so such values
    // become the largest unsigned number, which then fails as above the data count. A fraction is
    // cut off: 2.7 becomes 2.
    value = stepped >= 0 && stepped < 4294967296.0 ? uint32_t(stepped) : 0xFFFFFFFFu;
    const uint32_t kind = HKE_shape_control_event_kind(own_stepper);
    open = kind == 1 || kind == 111;
  } else {
    return;
  }
  const uint32_t new_length = length ? value : other, new_increment = length ? other : value;
  const uint32_t check = length ? HKE_derived_check_length(new_length, new_increment, number_of_data_values)
                                : HKE_derived_check_increment(new_length, new_increment, number_of_data_values);
  if (check != HKE_DERIVED_ACCEPTED) {
    // Too much work depends on both settings, but its message is placed at the length field.
    const bool at_length = check == HKE_DERIVED_LENGTH_ZERO || check == HKE_DERIVED_LENGTH_ABOVE_COUNT ||
                           check == HKE_DERIVED_TOO_MUCH_WORK;
    hke_derived_report(user_facility, HKE_derived_check_message(check),
                       at_length ? segment_length_text_field : segment_increment_text_field);
    // The stored values are written back over the refused entry. When the product was too large
    // both pairs of controls are restored, since either number may have caused it.
    if (check == HKE_DERIVED_TOO_MUCH_WORK) {
      HKE_show_segment_increment();
      HKE_show_segment_length();
    } else if (at_length) {
      HKE_show_segment_length();
    } else {
      HKE_show_segment_increment();
    }
    return;
  }
  auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector);
  // The undo title is set and the change begun before the settings are altered.
  if (open && host) {
    HKE_shape_set_undo_title(host, length ? "Segment Length" : "Segment Increment", HKE_HISTORY_NONE);
    HKE_begin_change();
  }
  if (from_field) {
    if (HK_Stepper_Behavior *stepper = hke_derived_stepper(own_stepper)) {
      // The maximum is raised first where needed, so an accepted value from the field is not above
      // the stepper's range when it is set.
      if (stepper->get_HK_control_maximum() < value) stepper->set_HK_control_maximum(value);
      stepper->set_HK_control_value(value);
    }
  } else if (auto *field = dynamic_cast<KOI_Text_Field *>(own_field)) {
    field->KOI_update_to_unsigned_value(value);
  }
  // The members must be stored before the next three calls, since the title and the curves are
  // made from them.
  segment_length = new_length;
  segment_increment = new_increment;
  HKE_update_derivation_title();
  HKE_compute_derived_curves();
  HKE_refresh_derived_graphs();
  HKE_end_change();
}

void HKE_Derived_Data_Editor_Surrogate::HKE_take_segment_length(ZQ_Root *sender) { take(sender, true); }
void HKE_Derived_Data_Editor_Surrogate::HKE_take_segment_increment(ZQ_Root *sender) { take(sender, false); }

// ---- The point reader ----

void HKE_Derived_Data_Editor_Surrogate_Variant::HKE_compute_derived_curves() {
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_graphic);
  ZQ_Root *held = nullptr;
  // The points are asked for by name, so the source part needs no particular type here. An answer
  // that is not a point array counts as no data: the count becomes 0 and the curves are emptied.
  if (graphic) KOT_send_for(graphic->source_part, "get_HK_points", '@', &held);
  auto *points = dynamic_cast<KOG_Point_Array *>(held);
  // The count is taken from the same array as the curves, so the limits for length and increment
  // match the data shown.
  number_of_data_values = points ? points->count : 0;
  HKE_compute_average_curve(points);
  HKE_compute_range_limit_curves(points);
}

void HKE_Derived_Data_Editor_Surrogate_Variant::KOT_update_controls() {
  HKE_Derived_Data_Editor_Surrogate::KOT_update_controls();
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_graphic);
  ZQ_Root *held = nullptr;
  if (graphic) KOT_send_for(graphic->source_part, "get_HK_points", '@', &held);
  auto *points = dynamic_cast<KOG_Point_Array *>(held);
  number_of_data_values = points ? points->count : 0;
}

extern "C" {
void HKE_derived_data_editor_surrogate_class_setup(int32_t mode) {
  if (mode != 1) return;
  hke_derived_base_ready.store(true);
}
void HKE_derived_data_editor_surrogate_variant_class_setup(int32_t mode) {
  if (mode != 1) return;
  hke_derived_variant_ready.store(true);
}
}
