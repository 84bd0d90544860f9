/*
 * Computes count, minimum, maximum, mean, deviation, median, sigma-wide bins and a least-squares
 * line for the x and y values of the edited graphic, and shows them in read-only fields and two
 * distribution graphs. One subclass reads an array of points, the other the second point of each
 * Bezier segment; both hand the same static-free steps a base pointer, a count and a stride. The
 * steps share results through member fields, so basic statistics must run before bins, medians and
 * trend. A refresh computes first, then fills the text fields, then redraws the graphs from the
 * bins. Appending a trend goes through an alert, whose answer passes the stored coefficients to a
 * builder.
 */
#include "editors/datagraphics/hke_statistics_surrogates.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_point_array.h"
#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_trend_builder.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_script_protection.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The distribution curves are sent by name from the page's graphs.
const ZQ_Method_Entry k_hke_statistics_methods[] = {
    ZQ_METHOD("calculateXEDFCurve:", &HKE_Data_Statistics_Editor_Surrogate::calculateXEDFCurve),
    ZQ_METHOD("calculateYEDFCurve:", &HKE_Data_Statistics_Editor_Surrogate::calculateYEDFCurve),
};

}  // namespace

ZQ_DEFINE_CLASS(HKE_Data_Statistics_Editor_Surrogate, HKE_Editor_Surrogate, k_hke_statistics_methods, {})
ZQ_DEFINE_CLASS(HKE_Point_Statistics_Editor_Surrogate, HKE_Data_Statistics_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Data_Statistics_Editor_Surrogate_Variant, HKE_Data_Statistics_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> hke_stats_base_ready{false}, hke_stats_point_ready{false}, hke_stats_variant_ready{false};

// What a protected script of a distribution graph may send to the page.
const bool hke_stats_script_operations_listed = [] {
  // These strings must match the names in the method table above, and the 2 passed below must
  // match the length of this list. A new curve operation therefore needs an entry in both places
  // and a higher count.
  static const char *const names[] = {"calculateXEDFCurve:", "calculateYEDFCurve:"};
  KOM_register_script_operations(HKE_Data_Statistics_Editor_Surrogate::KOF_class_record(), names, 2, 0);
  return true;
}();

// Steps by a byte stride instead of by whole points, so the same loops can walk a plain point
// array or one point inside each larger segment record. The caller must keep i below the count
// that belongs to the pointer, as nothing is checked here.
const KOG_Point &hke_stats_pair(const KOG_Point *pairs, uint32_t i, size_t stride) {
  return *reinterpret_cast<const KOG_Point *>(reinterpret_cast<const char *>(pairs) + size_t(i) * stride);
}

double hke_stats_value(const KOG_Point *pairs, uint32_t i, size_t stride, bool on_x) {
  const KOG_Point &p = hke_stats_pair(pairs, i, stride);
  return on_x ? p.x : p.y;
}

// floor(v) as a 32-bit integer; values beyond the range are held at its ends.
int64_t hke_stats_bin_index(double v) {
  // The tests below are negated so that NaN, which fails every ordered comparison, returns the
  // lower end instead of reaching the cast, which is undefined for values outside the integer's
  // range. For example -0.77 gives -1, 1.76 gives 1 and 1e12 gives 2147483647. The 64-bit result
  // lets callers subtract two indices without overflow.
  const double f = std::floor(v);
  if (!(f > double(std::numeric_limits<int32_t>::min()))) return std::numeric_limits<int32_t>::min();
  if (!(f < double(std::numeric_limits<int32_t>::max()))) return std::numeric_limits<int32_t>::max();
  return int64_t(int32_t(f));
}

// Each step of the chain may yield null, and the result is then null, so callers must test it.
// HKE_update_controls passes null formatters in that case.
KOT_Application_Edit_Object *hke_stats_application(ZQ_Root *facility_object) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  return companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
}

// A null outlet, or one that is not a text field, is skipped silently, so a layout may leave out
// some of the fields.
void hke_stats_show_number(ZQ_Root *field, double value) {
  if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) text->KOI_update_to_double_value(value);
}

void hke_stats_show_not_valid(ZQ_Root *field) {
  auto *text = dynamic_cast<KOI_Text_Field *>(field);
  if (!text) return;
  ZQ_Ref<KOF_Widestring> words((new KOF_Widestring)->KOF_init_from_utf8("Not Valid"));
  text->KOI_update_to_widestring_value(words.get());
}

// The receiver is asked first because the callers send to objects whose class is not known to
// answer the name; one that is null or does not answer is left alone.
void hke_stats_send_if_answered(ZQ_Root *receiver, const char *name) {
  const ZQ_Selector selector = KOF_selector_from_name(name);
  if (receiver && receiver->KOF_responds_to_selector(selector)) receiver->KOF_perform_selector(selector);
}

// The field owns its string: the old one is released before the pointer is overwritten, and the
// new object's initial reference passes to the field.
void hke_stats_set_wide(KOF_Widestring **field, const char *text) {
  ZQ_RELEASE(*field);
  *field = (new KOF_Widestring)->KOF_init_from_utf8(text);
}

}  // namespace

// ---- Shared helpers of the pages' graphs ----

uint32_t HKE_graph_data_graphics(ZQ_Root *graph, KOT_Graphic_Master **graphics, uint32_t capacity) {
  // Collects only graphics on the data foreground layer whose source part answers with a non-null
  // points object, in list order. At most capacity entries are written and those past the returned
  // count stay untouched, so a caller must rely on the count. With capacity 1 this finds the first
  // data graphic.
  auto *master = dynamic_cast<HK_Graph *>(HKE_data_graphic_master_of(graph));
  HK_Graphic_List *list = master ? HK_graphic_list_of(master->get_HK_data_foreground_layer()) : nullptr;
  uint32_t found = 0;
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count() && found < capacity; ++i) {
    KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
    ZQ_Root *points = nullptr;
    if (graphic && KOT_send_for(graphic->source_part, "get_HK_points", '@', &points) && points)
      graphics[found++] = graphic;
  }
  return found;
}

// Changes the graphic's own point array in place, so the holder keeps the same object. Nothing
// happens if the graphic has no source part that answers with a KOG_Point_Array. A count of 0 is
// passed on as it is, which is how an empty curve arrives here.
void HKE_replace_graphic_points(ZQ_Root *graphic, const KOG_Point *points, uint32_t count) {
  KOT_Graphic_Master *master = HKE_data_graphic_master_of(graphic);
  ZQ_Root *held = nullptr;
  if (!master || !KOT_send_for(master->source_part, "get_HK_points", '@', &held)) return;
  auto *array = dynamic_cast<KOG_Point_Array *>(held);
  if (!array) return;
  array->KOG_set_points_count(points, count);
  // The geometry is updated from the new points before the draw part pulls its data from the
  // source; in the other order the draw part would pull while the geometry still belonged to the
  // old points.
  master->source_part->HK_update_geometry();
  if (master->draw_part) master->draw_part->HK_pull_source_data();
}

// ---- Set-up and lifecycle ----

HKE_Data_Statistics_Editor_Surrogate::~HKE_Data_Statistics_Editor_Surrogate() {
  // Only the two bin arrays are released here; the outlets and the edited graphic are plain
  // pointers that this class does not release.
  ZQ_RELEASE(x_bins);
  ZQ_RELEASE(y_bins);
  (void)hke_stats_script_operations_listed;
}

// Ties each outlet to its name in the layout. The text fields get no action, since they only
// display results. Without a registry the outlets stay as they were, and the display code copes
// with null ones.
void HKE_Data_Statistics_Editor_Surrogate::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  if (!control_registry) return;
  const struct {
    const char *name;
    ZQ_Root **outlet;
  } fields[] = {
      {"number_of_data_values_text_field", &number_of_data_values_text_field},
      {"x_count_text_field", &x_count_text_field},
      {"y_count_text_field", &y_count_text_field},
      {"x_minimum_text_field", &x_minimum_text_field},
      {"y_minimum_text_field", &y_minimum_text_field},
      {"x_maximum_text_field", &x_maximum_text_field},
      {"y_maximum_text_field", &y_maximum_text_field},
      {"x_mean_text_field", &x_mean_text_field},
      {"y_mean_text_field", &y_mean_text_field},
      {"x_median_text_field", &x_median_text_field},
      {"y_median_text_field", &y_median_text_field},
      {"x_standard_deviation_text_field", &x_standard_deviation_text_field},
      {"y_standard_deviation_text_field", &y_standard_deviation_text_field},
      {"x_range_text_field", &x_range_text_field},
      {"y_range_text_field", &y_range_text_field},
      {"m_coef_text_field", &m_coef_text_field},
      {"b_coef_text_field", &b_coef_text_field},
      {"r_coef_text_field", &r_coef_text_field},
  };
  for (const auto &field : fields)
    control_registry->KOI_register_component_length_outlet_action(field.name, uint32_t(std::strlen(field.name)),
                                                                  field.outlet, nullptr);
  // The lengths here are written out by hand and must equal the length of the name: 19 for this
  // one and 11 for each graph. Renaming a control means changing its number as well. This is the
  // one control here that has an action.
  control_registry->KOI_register_component_length_outlet_action("append_trend_button", 19, &append_trend_button,
                                                                ZQ_SEL("HKE_append_trend:"));
  control_registry->KOI_register_component_length_outlet_action("x_edf_graph", 11, &x_edf_graph, nullptr);
  control_registry->KOI_register_component_length_outlet_action("y_edf_graph", 11, &y_edf_graph, nullptr);
}

// Puts every result back to zero, so nothing from an earlier graphic is left before the first
// computation. The old bin arrays are released before new ones replace them, which lets this run
// more than once. The 20 zeroed elements are only a starting length; bins() resizes the arrays to
// fit the data.
void HKE_Data_Statistics_Editor_Surrogate::HKE_configure_controls() {
  HKE_Editor_Surrogate::HKE_configure_controls();
  number_of_data_values = x_count = y_count = 0;
  x_minimum = y_minimum = x_maximum = y_maximum = x_mean = y_mean = 0;
  x_median = y_median = x_standard_deviation = y_standard_deviation = 0;
  trend_slope = trend_intercept = trend_r = 0;
  trend_is_valid = r_is_valid = 0;
  x_bin_start = x_bin_width = y_bin_start = y_bin_width = 0;
  ZQ_RELEASE(x_bins);
  ZQ_RELEASE(y_bins);
  x_bins = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_length(20));
  y_bins = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_length(20));
  for (KOF_Unsigned_Array *array : {x_bins, y_bins})
    if (array) std::memset(array->elements, 0, sizeof(uint32_t) * array->length);
}

void HKE_Data_Statistics_Editor_Surrogate::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  // The field and graph set-up below is done only while the page's first field is in the tab host;
  // otherwise this ends after the inherited update.
  if (!tab_host || !tab_host->HKE_is_view_in_host(number_of_data_values_text_field)) return;
  KOT_Application_Edit_Object *application = hke_stats_application(user_facility);
  ZQ_Root *integers = application ? application->get_KOT_integer_formatter() : nullptr;
  ZQ_Root *numbers = application ? application->get_KOT_number_formatter() : nullptr;
  ZQ_Root *const fields[18] = {number_of_data_values_text_field, x_count_text_field, y_count_text_field,
                               x_minimum_text_field, y_minimum_text_field, x_maximum_text_field, y_maximum_text_field,
                               x_mean_text_field, y_mean_text_field, x_median_text_field, y_median_text_field,
                               x_standard_deviation_text_field, y_standard_deviation_text_field, x_range_text_field,
                               y_range_text_field, m_coef_text_field, b_coef_text_field, r_coef_text_field};
  for (uint32_t i = 0; i < 18; ++i)
    if (auto *field = dynamic_cast<KOI_Text_Field *>(fields[i])) {
      // The first three entries of the list are the counts and take the integer formatter, the
      // rest take the number formatter. Keep the counts in front when adding a field, and adjust
      // both the 18 and the 3.
      field->KOI_update_to_format_type_font_formatter(2, nullptr, i < 3 ? integers : numbers);
      field->set_KOI_is_editable(0);
    }
  KOT_Graphic_Master *graph = HKE_data_graphic_master_of(x_edf_graph);
  KOT_Graphic_Master *layer = graph ? graph->get_KOT_owner_graphic() : nullptr;
  if (!layer) return;
  // Every graphic on the layer that holds the x graph first gets drag type 0, and the two graphs
  // then get type 2. The order matters: the graphs can be on that same list, and the blanket pass
  // would undo their setting if it ran last.
  if (HK_Graphic_List *list = HK_graphic_list_of(layer->draw_part))
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
      if (KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i))
        if (KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part()) edit->set_KOT_drag_type(0);
  for (ZQ_Root *outlet : {x_edf_graph, y_edf_graph})
    if (KOT_Graphic_Master *master = HKE_data_graphic_master_of(outlet))
      if (KOT_Graphic_Edit *edit = master->get_KOT_edit_part()) edit->set_KOT_drag_type(2);
  if (auto *edit = dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part())) edit->set_HK_interaction_mode(2);
}

void HKE_Data_Statistics_Editor_Surrogate::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor_Surrogate::HKE_collect_key_views(list);
  for (ZQ_Root *field : {number_of_data_values_text_field, x_count_text_field, y_count_text_field, x_minimum_text_field,
                         y_minimum_text_field, x_maximum_text_field, y_maximum_text_field, x_mean_text_field,
                         y_mean_text_field, x_median_text_field, y_median_text_field, x_standard_deviation_text_field,
                         y_standard_deviation_text_field, x_range_text_field, y_range_text_field, m_coef_text_field,
                         b_coef_text_field, r_coef_text_field})
    HKE_append_key_view(list, field);
}

// Stores the host twice: as an editor for the inherited code, and untyped in host_inspector, which
// the change brackets below cast to the type they need. Nothing is computed yet; that waits for
// KOT_update_controls, which reads edited_graphic through the subclass.
void HKE_Data_Statistics_Editor_Surrogate::HKE_attach_to_graphic_inspector(ZQ_Root *graphic, ZQ_Root *host) {
  set_HKE_host_editor(dynamic_cast<HKE_Editor *>(host));
  host_inspector = host;
  edited_graphic = graphic;
}

// The order is fixed: the first step, supplied by the subclass, fills the result fields and bins,
// and the other two only read them. Swapping them would show the numbers of the previous state.
void HKE_Data_Statistics_Editor_Surrogate::KOT_update_controls() {
  HKE_compute_statistics();
  HKE_update_statistics();
  HKE_refresh_distribution_graphs();
}

// The page keeps no change record of its own; it passes the bracket to the hosting inspector, and
// does nothing if the host is not a graphic editor.
void HKE_Data_Statistics_Editor_Surrogate::HKE_begin_change() {
  if (auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector)) host->HKE_begin_change();
}

void HKE_Data_Statistics_Editor_Surrogate::HKE_end_change() {
  if (auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector)) host->HKE_end_change();
}

// ---- The steps ----

void HKE_Data_Statistics_Editor_Surrogate::basic_statistics(const KOG_Point *pairs, uint32_t n, size_t stride) {
  // This is the number of pairs, whether finite or not. The finite values are counted for x and y
  // separately, so the pair (1, NaN) adds to x_count but not to y_count. Later steps depend on
  // these counts, on the extremes and on the deviation.
  number_of_data_values = n;
  if (n == 0) {
    x_count = y_count = 0;
    x_minimum = y_minimum = x_maximum = y_maximum = x_mean = y_mean = 0;
    x_standard_deviation = y_standard_deviation = 0;
    return;
  }
  if (n == 1) {
    const KOG_Point &p = hke_stats_pair(pairs, 0, stride);
    // A single non-finite value is still copied into the extremes and the mean, but its count of 0
    // makes the display show "Not Valid" in place of those numbers.
    x_count = std::isfinite(p.x) ? 1 : 0;
    y_count = std::isfinite(p.y) ? 1 : 0;
    x_minimum = x_maximum = x_mean = p.x;
    y_minimum = y_maximum = y_mean = p.y;
    x_standard_deviation = y_standard_deviation = 0;
    return;
  }
  for (bool on_x : {true, false}) {
    uint32_t count = 0;
    double sum = 0, minimum = 0, maximum = 0;
    for (uint32_t i = 0; i < n; ++i) {
      const double v = hke_stats_value(pairs, i, stride, on_x);
      if (!std::isfinite(v)) continue;
      // The first finite value sets both extremes, so the initial zeros never take part; otherwise
      // values from 5 to 9 would report a minimum of 0.
      if (count == 0) minimum = maximum = v;
      else if (v < minimum) minimum = v;
      else if (v > maximum) maximum = v;
      ++count;
      sum += v;
    }
    double mean = std::nan(""), deviation = 0;
    if (count > 0) {
      mean = sum / count;
      double squares = 0;
      // The second pass needs the finished mean. The sum of squares is divided by the count less
      // one, the sample deviation: 1, 2, 3, 4, 5 have mean 3 and squares 10, so the result is
      // sqrt(10 / 4), about 1.58.
      for (uint32_t i = 0; i < n; ++i) {
        const double v = hke_stats_value(pairs, i, stride, on_x);
        if (std::isfinite(v)) squares += (v - mean) * (v - mean);
      }
      deviation = std::sqrt(squares / (double(count) - 1));  // one value: 0/0, NaN
    } else {
      minimum = maximum = std::nan("");
    }
    (on_x ? x_count : y_count) = count;
    (on_x ? x_minimum : y_minimum) = minimum;
    (on_x ? x_maximum : y_maximum) = maximum;
    (on_x ? x_mean : y_mean) = mean;
    (on_x ? x_standard_deviation : y_standard_deviation) = deviation;
  }
}

void HKE_Data_Statistics_Editor_Surrogate::bins(const KOG_Point *pairs, uint32_t n, size_t stride) {
  // Bins are one standard deviation wide and bin 0 is centred on the mean, which is what the added
  // 0.5 does before rounding down. For 1, 2, 3, 4, 5 (mean 3, sigma about 1.58) the lowest index
  // is -1 and the highest 1, giving three bins that start at about 0.63 and hold 2, 1 and 2
  // values. Relies on basic_statistics having run on the same data.
  for (bool on_x : {true, false}) {
    KOF_Unsigned_Array *&array = on_x ? x_bins : y_bins;
    if (!array) array = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init());
    double &start = on_x ? x_bin_start : y_bin_start;
    double &width = on_x ? x_bin_width : y_bin_width;
    const uint32_t count = on_x ? x_count : y_count;
    const double mean = on_x ? x_mean : y_mean, sigma = on_x ? x_standard_deviation : y_standard_deviation;
    const double minimum = on_x ? x_minimum : y_minimum, maximum = on_x ? x_maximum : y_maximum;
    // Written as a negated test so that a NaN deviation, as from one finite value among several
    // pairs, is caught along with zero. Either would spoil the divisions by sigma below. The array
    // is emptied, so the curve has no points.
    if (count == 0 || !(sigma > 0)) {
      array->KOF_resize_to_length(0);
      start = width = 0;
      continue;
    }
    const int64_t k_min = hke_stats_bin_index((minimum - mean) / sigma + 0.5);
    const int64_t k_max = hke_stats_bin_index((maximum - mean) / sigma + 0.5);
    uint64_t bin_count = uint64_t(k_max - k_min + 1);
    if (k_max < k_min) bin_count = 0;
    // One far outlier could otherwise ask for a huge array. Bins are kept from the low end, and
    // values beyond the last kept bin are left out by the range test in the counting loop.
    if (bin_count > HKE_STATISTICS_BIN_LIMIT) bin_count = HKE_STATISTICS_BIN_LIMIT;
    width = sigma;
    // The left edge of the lowest bin: its centre lies k_min deviations from the mean, and the
    // edge is half a width below that.
    start = double(k_min) * sigma + mean - 0.5 * sigma;
    array->KOF_resize_to_length(uint32_t(bin_count));
    if (bin_count) std::memset(array->elements, 0, sizeof(uint32_t) * bin_count);
    for (uint32_t i = 0; i < n; ++i) {
      const double v = hke_stats_value(pairs, i, stride, on_x);
      if (!std::isfinite(v)) continue;
      const int64_t k = hke_stats_bin_index((v - mean) / sigma + 0.5) - k_min;
      if (k >= 0 && uint64_t(k) < bin_count) ++array->elements[k];
    }
  }
}

// Uses the finite counts from basic_statistics to size a scratch array, so the caller's points are
// not reordered by the sort. A column with no finite value gets NaN, and the display then goes by
// the count.
void HKE_Data_Statistics_Editor_Surrogate::medians(const KOG_Point *pairs, uint32_t n, size_t stride) {
  if (n == 0) {
    x_median = y_median = 0;
    return;
  }
  if (n == 1) {
    x_median = hke_stats_pair(pairs, 0, stride).x;
    y_median = hke_stats_pair(pairs, 0, stride).y;
    return;
  }
  for (bool on_x : {true, false}) {
    const uint32_t count = on_x ? x_count : y_count;
    double &median = on_x ? x_median : y_median;
    if (count == 0) {
      median = std::nan("");
      continue;
    }
    ZQ_Ref<KOF_Double_Array> values(static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init_with_capacity(count)));
    values->KOF_resize_to_length(count);
    uint32_t filled = 0;
    // Non-finite values are left out before sorting, since NaN has no place in an ascending order.
    // The test on filled keeps the writes inside the array even if the stored count belonged to
    // other data.
    for (uint32_t i = 0; i < n && filled < count; ++i) {
      const double v = hke_stats_value(pairs, i, stride, on_x);
      if (std::isfinite(v)) values->elements[filled++] = v;
    }
    values->KOF_sort_ascending();
    const uint32_t c = filled;
    // With an even number the two middle values are averaged: 1, 2, 3, 10 gives (2 + 3) / 2 = 2.5.
    // The count is at least 1 here, so the index c / 2 - 1 is used only when c is 2 or more.
    median = c % 2 ? values->elements[c / 2] : (values->elements[c / 2 - 1] + values->elements[c / 2]) / 2;
  }
}

void HKE_Data_Statistics_Editor_Surrogate::trend(const KOG_Point *pairs, uint32_t n, size_t stride) {
  // Needs the counts and extremes of basic_statistics. The special cases come first, in this
  // order, so that the general formula is reached only when both x and y have a spread.
  if (x_count == 0 || y_count == 0) {
    trend_slope = trend_intercept = trend_r = std::nan("");
    trend_is_valid = r_is_valid = 0;
    return;
  }
  if (n == 1) {
    trend_slope = 0;
    trend_intercept = hke_stats_pair(pairs, 0, stride).y;
    trend_r = 1;
    trend_is_valid = r_is_valid = 1;
    return;
  }
  // All x are equal, so the line would be vertical and has no slope: slope and intercept are
  // marked not valid while r is still shown as 1. This comes before the flat case, so points that
  // all coincide are treated as vertical.
  if (x_minimum == x_maximum) {
    trend_slope = trend_intercept = 0;
    trend_r = 1;
    trend_is_valid = 0;
    r_is_valid = 1;
    return;
  }
  if (y_minimum == y_maximum) {
    trend_slope = 0;
    trend_intercept = y_minimum;
    trend_r = 1;
    trend_is_valid = r_is_valid = 1;
    return;
  }
  double count = 0, sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const KOG_Point &p = hke_stats_pair(pairs, i, stride);
    // Only pairs with both parts finite enter the sums, whereas the extremes were taken for x and
    // y apart. For (1, 2), (1, 3), (5, NaN) the x range is 1 to 5, yet the sums see x = 1 twice
    // and Sxx is 0. That is why zero is tested again below.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    count += 1;
    sx += p.x;
    sy += p.y;
    sxy += p.x * p.y;
    sxx += p.x * p.x;
    syy += p.y * p.y;
  }
  // These are the usual sums of deviations multiplied by the count, which avoids a second pass for
  // the means. For (0, 1), (1, 3), (2, 5): Sxx = 3 * 5 - 9 = 6, Sxy = 3 * 13 - 27 = 12 and Syy = 3
  // * 35 - 81 = 24, so the slope is 2, the intercept (5 * 9 - 3 * 13) / 6 = 1 and r is 1.
  const double Sxx = count * sxx - sx * sx, Sxy = count * sxy - sx * sy, Syy = count * syy - sy * sy;
  if (Sxx == 0) {
    trend_slope = trend_intercept = 0;
    trend_is_valid = 0;
  } else {
    trend_slope = Sxy / Sxx;
    trend_intercept = (sxx * sy - sx * sxy) / Sxx;
    trend_is_valid = 1;
  }
  if (Sxx == 0 || Syy == 0) {
    trend_r = Sxy == 0 ? 1 : 0;
    r_is_valid = Sxy == 0 ? 1 : 0;
  } else {
    // The root makes r a magnitude from 0 upwards; whether the line rises or falls shows only in
    // the slope's sign.
    trend_r = std::sqrt(Sxy * Sxy / (Sxx * Syy));
    r_is_valid = 1;
  }
  const double y_range = y_maximum - y_minimum, x_range = x_maximum - x_minimum;
  // Rounding residue is set to a plain 0 so the fields do not show values such as 3e-17. The
  // limits for slope and intercept scale with the data: with a y range of 10, an intercept below
  // 1e-11 in size becomes 0. x_range cannot be zero here, because equal x values returned earlier.
  if (std::fabs(trend_r) < 1e-12) trend_r = 0;
  if (std::fabs(trend_intercept) < 1e-12 * y_range) trend_intercept = 0;
  if (std::fabs(trend_slope) < 1e-12 * y_range / x_range) trend_slope = 0;
}

void HKE_Data_Statistics_Editor_Surrogate::HKE_compute_basic_statistics_of_points(KOG_Point_Array *points) {
  // A null array is treated as one without points, so the results are reset instead of staying
  // from the previous graphic. The three wrappers below do the same.
  basic_statistics(points ? points->elements : nullptr, points ? points->count : 0, sizeof(KOG_Point));
}
void HKE_Data_Statistics_Editor_Surrogate::HKE_compute_bins_of_points(KOG_Point_Array *points) {
  bins(points ? points->elements : nullptr, points ? points->count : 0, sizeof(KOG_Point));
}
void HKE_Data_Statistics_Editor_Surrogate::HKE_compute_medians_of_points(KOG_Point_Array *points) {
  medians(points ? points->elements : nullptr, points ? points->count : 0, sizeof(KOG_Point));
}
void HKE_Data_Statistics_Editor_Surrogate::HKE_compute_trend_of_points(KOG_Point_Array *points) {
  trend(points ? points->elements : nullptr, points ? points->count : 0, sizeof(KOG_Point));
}

namespace {
// Points at the second point of the first segment; stepping by the size of a segment then lands on
// the second point of each following one. An empty array gives null, so element 0 is not touched
// when it does not exist.
const KOG_Point *hke_stats_middles(KOG_Bezier_Segment_Array *segments) {
  return segments && segments->count ? &segments->elements[0].second : nullptr;
}
}  // namespace

void HKE_Data_Statistics_Editor_Surrogate::HKE_compute_basic_statistics_of_segments(KOG_Bezier_Segment_Array *segments) {
  basic_statistics(hke_stats_middles(segments), segments ? segments->count : 0, sizeof(KOG_Bezier_Segment));
}
void HKE_Data_Statistics_Editor_Surrogate::HKE_compute_bins_of_segments(KOG_Bezier_Segment_Array *segments) {
  bins(hke_stats_middles(segments), segments ? segments->count : 0, sizeof(KOG_Bezier_Segment));
}
void HKE_Data_Statistics_Editor_Surrogate::HKE_compute_medians_of_segments(KOG_Bezier_Segment_Array *segments) {
  medians(hke_stats_middles(segments), segments ? segments->count : 0, sizeof(KOG_Bezier_Segment));
}
void HKE_Data_Statistics_Editor_Surrogate::HKE_compute_trend_of_segments(KOG_Bezier_Segment_Array *segments) {
  trend(hke_stats_middles(segments), segments ? segments->count : 0, sizeof(KOG_Bezier_Segment));
}

// ---- Display ----

void HKE_Data_Statistics_Editor_Surrogate::HKE_update_statistics() {
  hke_stats_show_number(number_of_data_values_text_field, number_of_data_values);
  hke_stats_show_number(x_count_text_field, x_count);
  hke_stats_show_number(y_count_text_field, y_count);
  for (bool on_x : {true, false}) {
    ZQ_Root *const fields[6] = {on_x ? x_minimum_text_field : y_minimum_text_field,
                                on_x ? x_maximum_text_field : y_maximum_text_field,
                                on_x ? x_mean_text_field : y_mean_text_field,
                                on_x ? x_median_text_field : y_median_text_field,
                                on_x ? x_standard_deviation_text_field : y_standard_deviation_text_field,
                                on_x ? x_range_text_field : y_range_text_field};
    // The range is not stored; it is worked out here from the extremes at each display.
    const double minimum = on_x ? x_minimum : y_minimum, maximum = on_x ? x_maximum : y_maximum;
    const double values[6] = {minimum, maximum, on_x ? x_mean : y_mean, on_x ? x_median : y_median,
                              on_x ? x_standard_deviation : y_standard_deviation, maximum - minimum};
    // The count decides, not the numbers: without finite values all six fields of that column read
    // "Not Valid", while the other column is still shown if it has values.
    const bool valid = (on_x ? x_count : y_count) != 0;
    for (uint32_t i = 0; i < 6; ++i)
      if (valid) hke_stats_show_number(fields[i], values[i]);
      else hke_stats_show_not_valid(fields[i]);
  }
  if (trend_is_valid) {
    hke_stats_show_number(m_coef_text_field, trend_slope);
    hke_stats_show_number(b_coef_text_field, trend_intercept);
  } else {
    hke_stats_show_not_valid(m_coef_text_field);
    hke_stats_show_not_valid(b_coef_text_field);
  }
  if (r_is_valid) hke_stats_show_number(r_coef_text_field, trend_r);
  else hke_stats_show_not_valid(r_coef_text_field);
  // The button needs two finite values in both x and y and a valid r that differs from 1 by at
  // least 1e-8. A vertical, flat or exactly straight set of points has r at 1 and so leaves the
  // button disabled.
  if (auto *button = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(append_trend_button)))
    button->set_HK_control_enabled(x_count >= 2 && y_count >= 2 && r_is_valid && std::fabs(trend_r - 1) >= 1e-8 ? 1 : 0);
}

void HKE_Data_Statistics_Editor_Surrogate::distribution_curve(ZQ_Root *graphic, bool on_x) {
  KOF_Unsigned_Array *array = on_x ? x_bins : y_bins;
  std::vector<KOG_Point> curve;
  // Each bin gives two points at its height, its left and right edge, so neighbouring bins share
  // an x and the curve forms steps. Counts 2, 1, 2 from 0.63 with width 1.58 give (0.63, 2),
  // (2.21, 2), (2.21, 1), (3.79, 1), (3.79, 2), (5.37, 2). Without bins the curve is replaced by
  // no points, which removes the old one.
  if (array && array->length) {
    double x = on_x ? x_bin_start : y_bin_start;
    const double width = on_x ? x_bin_width : y_bin_width;
    curve.reserve(size_t(array->length) * 2);
    for (uint32_t k = 0; k < array->length; ++k) {
      const double height = array->elements[k];
      curve.push_back({x, height});
      x += width;
      curve.push_back({x, height});
    }
  }
  HKE_replace_graphic_points(graphic, curve.data(), uint32_t(curve.size()));
}

// Called by name with the curve to fill, so it can arrive at any time and uses whatever bins are
// stored. After HKE_configure_controls and before a computation these are 20 zero bins of width 0,
// which give 40 points at (0, 0).
void HKE_Data_Statistics_Editor_Surrogate::calculateXEDFCurve(ZQ_Root *graphic) { distribution_curve(graphic, true); }
void HKE_Data_Statistics_Editor_Surrogate::calculateYEDFCurve(ZQ_Root *graphic) { distribution_curve(graphic, false); }

void HKE_Data_Statistics_Editor_Surrogate::HKE_refresh_distribution_graphs() {
  // Each graph shows the curve of its first data graphic; a graph whose
  // program sends the calculation by name is stepped first.
  for (bool on_x : {true, false}) {
    ZQ_Root *graph = on_x ? x_edf_graph : y_edf_graph;
    if (!graph) continue;
    hke_stats_send_if_answered(graph, "HK_step_animation");
    KOT_Graphic_Master *curve = nullptr;
    // Written directly as well, after the step above, so a graph that does not send the
    // calculation itself still gets its curve. The redisplay follows once the points are in place.
    if (HKE_graph_data_graphics(graph, &curve, 1)) distribution_curve(curve, on_x);
    HKE_data_redisplay_graphic(HKE_data_graphic_master_of(graph));
  }
}

// ---- Trend ----

ZQ_Root *HKE_Data_Statistics_Editor_Surrogate::HKE_alert_selector_for_control(ZQ_Root *control) {
  auto *behaviour = dynamic_cast<HK_Owned_Qualifier *>(HKE_shape_behavior_of(control));
  return behaviour ? behaviour->HK_alert_selector_with_kind(1) : nullptr;
}

void HKE_Data_Statistics_Editor_Surrogate::show_alert(const char *title, const char *message, const char *first,
                                                      const char *second, ZQ_Selector answer) {
  // The alert belongs to the trend button's behaviour, so without that button or its behaviour no
  // question appears and no answer arrives. The target and the texts must be set before the run at
  // the end. The answer comes back later through the given selector.
  auto *alert = dynamic_cast<KOT_Alert_Selector *>(HKE_alert_selector_for_control(append_trend_button));
  if (!alert) return;
  alert->KOT_prepare_alert_with_target_action(this, answer);
  hke_stats_set_wide(&alert->title_string, title);
  hke_stats_set_wide(&alert->message_string, message);
  hke_stats_set_wide(&alert->first_button_title, first);
  if (second) hke_stats_set_wide(&alert->second_button_title, second);
  alert->HK_run_for_control(HKE_shape_behavior_of(append_trend_button));
}

// Only asks the question; the trend is made in HKE_append_trend_answered, once the user has
// chosen.
void HKE_Data_Statistics_Editor_Surrogate::HKE_append_trend(ZQ_Root *) {
  show_alert("Append Trend",
             "Delete previous trends before changing data points or making new trends as the trend reflects only "
             "current conditions. Do you wish to make the trend?",
             "Make Trend", "Cancel", ZQ_SEL("HKE_append_trend_answered:"));
}

void HKE_Data_Statistics_Editor_Surrogate::HKE_append_trend_answered(ZQ_Root *answer) {
  // A null answer skips the check and makes the trend straight away, which lets the method be
  // called without an alert. With an answer, any code other than the first button's ends here.
  if (answer) {
    auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
    const uint32_t code = callback ? callback->get_KOT_result_code() : 0;  // the record stays the alert's
    if (code != KOT_ANSWER_FIRST) return;
  }
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_graphic);
  KOT_Graphic_Master *parent = graphic ? graphic->get_KOT_owner_graphic() : nullptr;
  ZQ_Ref<HK_Trend_Builder> builder(static_cast<HK_Trend_Builder *>((new HK_Trend_Builder)->KOF_init()));
  // The coefficients are those of the last computation, not worked out afresh. Parent and
  // coefficients are set before the prototype is prepared, and the prototype is released only
  // after the subclass has made its trends from it.
  builder->set_HK_trend_parent(parent);
  builder->set_HK_trend_slope(trend_slope);
  builder->set_HK_trend_intercept(trend_intercept);
  builder->set_HK_trend_r(trend_r);
  builder->HK_prepare_trend_prototype();
  HKE_make_trend_with(builder.get());
  builder->HK_release_trend_prototype();
  // The builder's own count tells whether anything was added. Only then is the page redrawn, the
  // layer asked to recompute its bounds and the document marked as changed; otherwise the user is
  // told that no trend was made.
  if (builder->get_HK_trends_made() > 0) {
    auto *view = parent ? dynamic_cast<KOT_View_Master *>(parent->get_KOT_widget()) : nullptr;
    KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
    if (page) page->KOT_display_all();
    if (KOT_Graphic_Master *layer = parent) hke_stats_send_if_answered(layer, "HK_recompute_visible_bounds");
    if (ZQ_Root *document = page ? page->get_KOT_document() : nullptr) hke_stats_send_if_answered(document, "KOTN_mark_changed");
    return;
  }
  show_alert("No Trend", "The trend was not made because there are no valid data points.", "OK", nullptr,
             ZQ_SEL("HKE_no_trend_answered:"));
}

void HKE_Data_Statistics_Editor_Surrogate::HKE_no_trend_answered(ZQ_Root *) {
  // Nothing to decide; the answer record stays the alert's, which lets it
  // go once the answer has been heard.
}

// ---- The two readers ----

void HKE_Point_Statistics_Editor_Surrogate::HKE_compute_statistics() {
  // If the edited object is not a graphic or its source part does not give a point array, points
  // stays null and the steps run with zero pairs. Basic statistics must stay first, as the other
  // three read its counts, extremes and deviation.
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_graphic);
  ZQ_Root *held = nullptr;
  if (graphic) KOT_send_for(graphic->source_part, "get_HK_points", '@', &held);
  auto *points = dynamic_cast<KOG_Point_Array *>(held);
  HKE_compute_basic_statistics_of_points(points);
  HKE_compute_bins_of_points(points);
  HKE_compute_medians_of_points(points);
  HKE_compute_trend_of_points(points);
}

void HKE_Point_Statistics_Editor_Surrogate::HKE_make_trend_with(ZQ_Root *builder) {
  // The base class calls this between preparing and releasing the prototype; the choice of builder
  // method is the only part of making a trend that depends on the kind of graphic.
  if (auto *trends = dynamic_cast<HK_Trend_Builder *>(builder)) trends->HK_make_trend_for_point_graphic(edited_graphic);
}

void HKE_Data_Statistics_Editor_Surrogate_Variant::HKE_compute_statistics() {
  // Follows the same order as the point reader, but reads segments and takes one point from each,
  // so n is the number of segments and not of all their control points.
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_graphic);
  ZQ_Root *held = nullptr;
  if (graphic) KOT_send_for(graphic->source_part, "get_HK_bezier_segments", '@', &held);
  auto *segments = dynamic_cast<KOG_Bezier_Segment_Array *>(held);
  HKE_compute_basic_statistics_of_segments(segments);
  HKE_compute_bins_of_segments(segments);
  HKE_compute_medians_of_segments(segments);
  HKE_compute_trend_of_segments(segments);
}

void HKE_Data_Statistics_Editor_Surrogate_Variant::HKE_make_trend_with(ZQ_Root *builder) {
  if (auto *trends = dynamic_cast<HK_Trend_Builder *>(builder)) trends->HK_make_trend_for_segment_graphic(edited_graphic);
}

extern "C" {
void HKE_data_statistics_editor_surrogate_class_setup(int32_t mode) {
  // Only mode 1 has an effect, and repeating it merely stores true again.
  if (mode != 1) return;
  hke_stats_base_ready.store(true);
}
void HKE_point_statistics_editor_surrogate_class_setup(int32_t mode) {
  if (mode != 1) return;
  hke_stats_point_ready.store(true);
}
void HKE_data_statistics_editor_surrogate_variant_class_setup(int32_t mode) {
  if (mode != 1) return;
  hke_stats_variant_ready.store(true);
}
}
