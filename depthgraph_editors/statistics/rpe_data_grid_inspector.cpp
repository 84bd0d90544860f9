/*
 * Computes and shows summary statistics and three fitted lines for the points of a 3D scatter
 * graphic. Attaching stores the graphic and its host; a control update then computes first and
 * fills the text fields from the results kept in members. Each axis is summarised on its own,
 * skipping non-finite values, and those summaries steer the line fits. Counts and validity flags
 * travel with the numbers, so the display can tell a real zero from a result that does not exist.
 */
#include "depthgraph_editors/statistics/rpe_data_grid_inspector.h"

#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

ZQ_DEFINE_CLASS(RPE_Data_Grid_Inspector, HKE_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(RPE_Data_Grid_Inspector_Detail, RPE_Data_Grid_Inspector, {}, {})

namespace {

constexpr double k_rpe_grid_nan = std::numeric_limits<double>::quiet_NaN();

// Reaches the shared formatters through the facility's application companion. A missing link or an
// unexpected class anywhere on the way gives nil.
KOT_Application_Edit_Object *rpe_grid_application(ZQ_Root *facility_object) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  return companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
}

// Outlets that are unconnected or not text fields are ignored, so a layout may leave fields out.
void rpe_grid_show_number(ZQ_Root *field, double value) {
  if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) text->KOI_update_to_double_value(value);
}

void rpe_grid_show_not_valid(ZQ_Root *field) {
  auto *text = dynamic_cast<KOI_Text_Field *>(field);
  if (!text) return;
  ZQ_Ref<KOF_Widestring> words((new KOF_Widestring)->KOF_init_from_utf8("Not Valid"));
  text->KOI_update_to_widestring_value(words.get());
}

double rpe_grid_coordinate(const KOG_Point3D &p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// One coordinate's results.
struct Rpe_Grid_Axis {
  // Counts finite values only. A count of 0 marks the other members as meaningless, whatever they
  // hold.
  uint32_t count = 0;
  double minimum = 0, maximum = 0, mean = 0, median = 0, deviation = 0;
};

// One least-squares line's results.
struct Rpe_Grid_Line {
  // The line is v = m * u + b with correlation r. The flags are separate because r can be valid
  // where no line exists, as for vertical data.
  double m = 0, b = 0, r = 0;
  uint8_t line_valid = 0, r_valid = 0;
};

// Summarises one coordinate of n points. The scratch vector is supplied by the caller so its
// storage can be reused from axis to axis.
Rpe_Grid_Axis rpe_grid_axis(const KOG_Point3D *p, uint32_t n, int axis, std::vector<double> &scratch) {
  Rpe_Grid_Axis a;
  if (n == 0) return a;
  // A lone point is its own minimum, maximum, mean and median. Its deviation stays 0, since the
  // formula below would divide by n - 1 = 0. If the value is not finite the count is 0 and the
  // display ignores the rest.
  if (n == 1) {
    const double v = rpe_grid_coordinate(p[0], axis);
    a.count = std::isfinite(v) ? 1 : 0;
    a.minimum = a.maximum = a.mean = a.median = v;
    return a;
  }
  double sum = 0;
  a.minimum = a.maximum = k_rpe_grid_nan;
  scratch.clear();
  for (uint32_t i = 0; i < n; ++i) {
    const double v = rpe_grid_coordinate(p[i], axis);
    if (!std::isfinite(v)) continue;
    // The count test admits the first finite value; comparing with the initial NaN is always false
    // and would never replace it.
    if (a.count == 0 || v < a.minimum) a.minimum = v;
    if (a.count == 0 || v > a.maximum) a.maximum = v;
    sum += v;
    ++a.count;
    scratch.push_back(v);
  }
  if (a.count == 0) {
    a.mean = a.median = k_rpe_grid_nan;
    return a;
  }
  a.mean = sum / a.count;
  double squares = 0;
  for (double v : scratch) squares += (v - a.mean) * (v - a.mean);
  // Sample deviation, with divisor count - 1. For 4, 1, 2, 9 the mean is 4, the squares sum to 38
  // and the result is the root of 38 / 3, about 3.56.
  a.deviation = std::sqrt(squares / (a.count - 1.0));
  // Sorting is well defined because scratch holds no NaN, which would break the ordering that
  // std::sort requires.
  std::sort(scratch.begin(), scratch.end());
  const uint32_t half = a.count / 2;
  // An even count averages the two middle values: 1, 2, 4, 9 has half = 2 and gives (2 + 4) / 2 =
  // 3.
  a.median = (a.count % 2) ? scratch[half] : (scratch[half - 1] + scratch[half]) / 2;
  return a;
}

// Fits v against u by least squares. The axis summaries settle the cases without spread first,
// because the general formulas would divide by zero there.
Rpe_Grid_Line rpe_grid_line(const KOG_Point3D *p, uint32_t n, int u_axis, int v_axis, const Rpe_Grid_Axis &u,
                            const Rpe_Grid_Axis &v) {
  Rpe_Grid_Line line;
  if (u.count == 0 || v.count == 0) return line;
  // A single point gets the horizontal line through it, m = 0 and b = v. Both counts are non-zero
  // here, so its coordinates are finite.
  if (n == 1) {
    line.b = rpe_grid_coordinate(p[0], v_axis);
    line.r = 1;
    line.line_valid = line.r_valid = 1;
    return line;
  }
  // All u equal means a vertical line, which has no slope or intercept: line_valid stays 0 while r
  // is reported as 1.
  if (u.minimum == u.maximum) {
    line.r = 1;
    line.r_valid = 1;
    return line;
  }
  // All v equal gives a horizontal line at that value, with m left at 0.
  if (v.minimum == v.maximum) {
    line.b = v.minimum;
    line.r = 1;
    line.line_valid = line.r_valid = 1;
    return line;
  }
  double count = 0, su = 0, sv = 0, suu = 0, svv = 0, suv = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const double a = rpe_grid_coordinate(p[i], u_axis), b = rpe_grid_coordinate(p[i], v_axis);
    // A point counts only if both coordinates are finite, so the fit may use fewer points than
    // either axis summary did.
    if (!std::isfinite(a) || !std::isfinite(b)) continue;
    count += 1;
    su += a;
    sv += b;
    suu += a * a;
    svv += b * b;
    suv += a * b;
  }
  // Spread of u, joint spread and spread of v, each scaled by count squared. For (1,3), (2,5),
  // (3,7) the sums give w = 6, s = 12 and t = 24, so m = 12 / 6 = 2, b = (14 * 15 - 6 * 34) / 6 =
  // 1 and r = 1.
  const double w = count * suu - su * su, s = count * suv - su * sv, t = count * svv - sv * sv;
  if (w != 0) {
    line.line_valid = 1;
    line.m = s / w;
    line.b = (suu * sv - su * suv) / w;
    if (t != 0) {
      line.r_valid = 1;
      // Taking the root of the square keeps the strength of the correlation but not its sign; the
      // direction is read from m.
      line.r = std::sqrt(s * s / (t * w));
    }
  }
  // The axis summaries can show spread that the complete pairs lack, so w or t may still be 0
  // here.
  if (w == 0 || t == 0) {
    line.r = s != 0 ? 0 : 1;
    line.r_valid = s != 0 ? 0 : 1;
  }
  // Rounding leftovers are cut to an exact 0, relative to the size of the data: with v_span 10 and
  // u_span 5 a slope smaller than 2e-12 becomes 0. The division is sound because equal u values
  // returned earlier.
  const double u_span = u.maximum - u.minimum, v_span = v.maximum - v.minimum;
  if (std::fabs(line.m) < v_span * 1e-12 / u_span) line.m = 0;
  if (std::fabs(line.b) < v_span * 1e-12) line.b = 0;
  if (std::fabs(line.r) < 1e-12) line.r = 0;
  return line;
}

}  // namespace

// ---- Fields ----

void RPE_Data_Grid_Inspector::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  if (!control_registry) return;
  // Ties each component name to the member that receives it. A new field also has to be added to
  // the lists in HKE_update_controls and HKE_collect_key_views.
  const struct {
    const char *name;
    ZQ_Root **outlet;
  } fields[] = {
      {"number_of_data_values_text_field", &number_of_data_values_text_field},
      {"x_count_text_field", &x_count_text_field},
      {"y_count_text_field", &y_count_text_field},
      {"z_count_text_field", &z_count_text_field},
      {"x_minimum_text_field", &x_minimum_text_field},
      {"y_minimum_text_field", &y_minimum_text_field},
      {"z_minimum_text_field", &z_minimum_text_field},
      {"x_maximum_text_field", &x_maximum_text_field},
      {"y_maximum_text_field", &y_maximum_text_field},
      {"z_maximum_text_field", &z_maximum_text_field},
      {"x_mean_text_field", &x_mean_text_field},
      {"y_mean_text_field", &y_mean_text_field},
      {"z_mean_text_field", &z_mean_text_field},
      {"x_median_text_field", &x_median_text_field},
      {"y_median_text_field", &y_median_text_field},
      {"z_median_text_field", &z_median_text_field},
      {"x_standard_deviation_text_field", &x_standard_deviation_text_field},
      {"y_standard_deviation_text_field", &y_standard_deviation_text_field},
      {"z_standard_deviation_text_field", &z_standard_deviation_text_field},
      {"x_range_text_field", &x_range_text_field},
      {"y_range_text_field", &y_range_text_field},
      {"z_range_text_field", &z_range_text_field},
      {"xy_m_coef_text_field", &xy_m_coef_text_field},
      {"xy_b_coef_text_field", &xy_b_coef_text_field},
      {"xy_r_coef_text_field", &xy_r_coef_text_field},
      {"xz_m_coef_text_field", &xz_m_coef_text_field},
      {"xz_b_coef_text_field", &xz_b_coef_text_field},
      {"xz_r_coef_text_field", &xz_r_coef_text_field},
      {"yz_m_coef_text_field", &yz_m_coef_text_field},
      {"yz_b_coef_text_field", &yz_b_coef_text_field},
      {"yz_r_coef_text_field", &yz_r_coef_text_field},
  };
  // No action is registered, since the fields only display results.
  for (const auto &field : fields)
    control_registry->KOI_register_component_length_outlet_action(field.name, uint32_t(std::strlen(field.name)),
                                                                  field.outlet, nullptr);
}

void RPE_Data_Grid_Inspector::HKE_configure_controls() {
  HKE_Editor_Surrogate::HKE_configure_controls();
  // Clears the stored results; with counts and flags at 0 the fields would read "Not Valid" until
  // statistics are computed.
  number_of_points = x_count = y_count = z_count = 0;
  x_minimum = y_minimum = z_minimum = x_maximum = y_maximum = z_maximum = 0;
  x_mean = y_mean = z_mean = x_median = y_median = z_median = 0;
  x_standard_deviation = y_standard_deviation = z_standard_deviation = 0;
  xy_m = xy_b = xy_r = xz_m = xz_b = xz_r = yz_m = yz_b = yz_r = 0;
  xy_line_is_valid = xy_r_is_valid = xz_line_is_valid = xz_r_is_valid = yz_line_is_valid = yz_r_is_valid = 0;
}

void RPE_Data_Grid_Inspector::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  // One field stands for the whole page: while it is not in the tab host, the formatting is
  // skipped.
  if (!tab_host || !tab_host->HKE_is_view_in_host(number_of_data_values_text_field)) return;
  KOT_Application_Edit_Object *application = rpe_grid_application(user_facility);
  // Either formatter may be nil when no application object is found; the fields are then still
  // updated, with a nil formatter.
  ZQ_Root *integers = application ? application->get_KOT_integer_formatter() : nullptr;
  ZQ_Root *numbers = application ? application->get_KOT_number_formatter() : nullptr;
  ZQ_Root *const counts[3] = {x_count_text_field, y_count_text_field, z_count_text_field};
  ZQ_Root *const fields[31] = {
      number_of_data_values_text_field, x_count_text_field, y_count_text_field, z_count_text_field,
      x_minimum_text_field, y_minimum_text_field, z_minimum_text_field, x_maximum_text_field, y_maximum_text_field,
      z_maximum_text_field, x_mean_text_field, y_mean_text_field, z_mean_text_field, x_median_text_field,
      y_median_text_field, z_median_text_field, x_standard_deviation_text_field, y_standard_deviation_text_field,
      z_standard_deviation_text_field, x_range_text_field, y_range_text_field, z_range_text_field,
      xy_m_coef_text_field, xy_b_coef_text_field, xy_r_coef_text_field, xz_m_coef_text_field, xz_b_coef_text_field,
      xz_r_coef_text_field, yz_m_coef_text_field, yz_b_coef_text_field, yz_r_coef_text_field};
  for (ZQ_Root *outlet : fields)
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet)) {
      const bool is_count = outlet == counts[0] || outlet == counts[1] || outlet == counts[2];
      field->KOI_update_to_format_type_font_formatter(2, nullptr, is_count ? integers : numbers);
      // Values are recomputed from the points and never read back from the fields, so typing is
      // switched off.
      field->set_KOI_is_editable(0);
    }
}

void RPE_Data_Grid_Inspector::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor_Surrogate::HKE_collect_key_views(list);
  // The fields are appended in this order: total, then each statistic across x, y and z, then the
  // line coefficients.
  for (ZQ_Root *field :
       {number_of_data_values_text_field, x_count_text_field, y_count_text_field, z_count_text_field,
        x_minimum_text_field, y_minimum_text_field, z_minimum_text_field, x_maximum_text_field, y_maximum_text_field,
        z_maximum_text_field, x_mean_text_field, y_mean_text_field, z_mean_text_field, x_median_text_field,
        y_median_text_field, z_median_text_field, x_standard_deviation_text_field, y_standard_deviation_text_field,
        z_standard_deviation_text_field, x_range_text_field, y_range_text_field, z_range_text_field,
        xy_m_coef_text_field, xy_b_coef_text_field, xy_r_coef_text_field, xz_m_coef_text_field, xz_b_coef_text_field,
        xz_r_coef_text_field, yz_m_coef_text_field, yz_b_coef_text_field, yz_r_coef_text_field})
    HKE_append_key_view(list, field);
}

// Only stores the pointers. Nothing is computed until KOT_update_controls, which has to follow for
// the fields to match the new graphic.
void RPE_Data_Grid_Inspector::HKE_attach_to_graphic_inspector(ZQ_Root *graphic, ZQ_Root *host) {
  set_HKE_host_editor(dynamic_cast<HKE_Editor *>(host));
  host_inspector = host;
  edited_graphic = graphic;
}

void RPE_Data_Grid_Inspector::KOT_update_controls() {
  // Has to run before the fields are filled, because they show the stored members and not the
  // points.
  HKE_compute_statistics();
  RPE_update_statistics_fields();
}

// Forwards to the host when it is a graphic editor, otherwise does nothing.
void RPE_Data_Grid_Inspector::HKE_begin_change() {
  if (auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector)) host->HKE_begin_change();
}

void RPE_Data_Grid_Inspector::HKE_end_change() {
  if (auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector)) host->HKE_end_change();
}

void RPE_Data_Grid_Inspector::RPE_update_statistics_fields() {
  rpe_grid_show_number(number_of_data_values_text_field, number_of_points);
  const uint32_t counts[3] = {x_count, y_count, z_count};
  ZQ_Root *const count_fields[3] = {x_count_text_field, y_count_text_field, z_count_text_field};
  ZQ_Root *const fields[3][6] = {
      {x_minimum_text_field, x_maximum_text_field, x_mean_text_field, x_median_text_field,
       x_standard_deviation_text_field, x_range_text_field},
      {y_minimum_text_field, y_maximum_text_field, y_mean_text_field, y_median_text_field,
       y_standard_deviation_text_field, y_range_text_field},
      {z_minimum_text_field, z_maximum_text_field, z_mean_text_field, z_median_text_field,
       z_standard_deviation_text_field, z_range_text_field}};
  // The range is not stored but derived here as maximum minus minimum.
  const double values[3][6] = {
      {x_minimum, x_maximum, x_mean, x_median, x_standard_deviation, x_maximum - x_minimum},
      {y_minimum, y_maximum, y_mean, y_median, y_standard_deviation, y_maximum - y_minimum},
      {z_minimum, z_maximum, z_mean, z_median, z_standard_deviation, z_maximum - z_minimum}};
  for (int axis = 0; axis < 3; ++axis) {
    rpe_grid_show_number(count_fields[axis], counts[axis]);
    for (int i = 0; i < 6; ++i)
      if (counts[axis] != 0) rpe_grid_show_number(fields[axis][i], values[axis][i]);
      else rpe_grid_show_not_valid(fields[axis][i]);
  }
  const struct {
    ZQ_Root *m_field, *b_field, *r_field;
    double m, b, r;
    uint8_t line_valid, r_valid;
  } lines[3] = {
      {xy_m_coef_text_field, xy_b_coef_text_field, xy_r_coef_text_field, xy_m, xy_b, xy_r, xy_line_is_valid,
       xy_r_is_valid},
      {xz_m_coef_text_field, xz_b_coef_text_field, xz_r_coef_text_field, xz_m, xz_b, xz_r, xz_line_is_valid,
       xz_r_is_valid},
      {yz_m_coef_text_field, yz_b_coef_text_field, yz_r_coef_text_field, yz_m, yz_b, yz_r, yz_line_is_valid,
       yz_r_is_valid},
  };
  for (const auto &line : lines) {
    // Slope and intercept share one flag and r has its own, so vertical data shows "Not Valid"
    // twice beside r = 1.
    if (line.line_valid) {
      rpe_grid_show_number(line.m_field, line.m);
      rpe_grid_show_number(line.b_field, line.b);
    } else {
      rpe_grid_show_not_valid(line.m_field);
      rpe_grid_show_not_valid(line.b_field);
    }
    if (line.r_valid) rpe_grid_show_number(line.r_field, line.r);
    else rpe_grid_show_not_valid(line.r_field);
  }
}

// ---- Computation ----

void RPE_Data_Grid_Inspector_Detail::HKE_compute_statistics() {
  // Any other kind of graphic, or none, leaves source nil and is treated as an empty set of
  // points.
  auto *master = dynamic_cast<KOT_Graphic_Master *>(edited_graphic);
  auto *source = master ? dynamic_cast<RP_Scatter3D_Source *>(master->get_KOT_source_part()) : nullptr;
  RPE_compute_statistics_of_points(source ? source->get_RP_points() : nullptr);
}

void RPE_Data_Grid_Inspector_Detail::RPE_compute_statistics_of_points(KOG_Point3D_Array *points) {
  const uint32_t n = points ? points->count : 0;
  // The element pointer is read only when there are points; the helpers return before touching it
  // for n = 0.
  const KOG_Point3D *p = n ? points->elements : nullptr;
  number_of_points = n;
  std::vector<double> scratch;
  scratch.reserve(n);
  Rpe_Grid_Axis axes[3];
  // All three axes must be summarised before the lines below, which use their counts and extremes.
  // Each pass clears scratch but keeps the reserved storage.
  for (int axis = 0; axis < 3; ++axis) axes[axis] = rpe_grid_axis(p, n, axis, scratch);
  x_count = axes[0].count, y_count = axes[1].count, z_count = axes[2].count;
  x_minimum = axes[0].minimum, y_minimum = axes[1].minimum, z_minimum = axes[2].minimum;
  x_maximum = axes[0].maximum, y_maximum = axes[1].maximum, z_maximum = axes[2].maximum;
  x_mean = axes[0].mean, y_mean = axes[1].mean, z_mean = axes[2].mean;
  x_median = axes[0].median, y_median = axes[1].median, z_median = axes[2].median;
  x_standard_deviation = axes[0].deviation, y_standard_deviation = axes[1].deviation;
  z_standard_deviation = axes[2].deviation;
  // The first axis is the independent variable: y is fitted on x, z on y and z on x. Swapping the
  // two would give a different line.
  const Rpe_Grid_Line xy = rpe_grid_line(p, n, 0, 1, axes[0], axes[1]);
  const Rpe_Grid_Line yz = rpe_grid_line(p, n, 1, 2, axes[1], axes[2]);
  const Rpe_Grid_Line xz = rpe_grid_line(p, n, 0, 2, axes[0], axes[2]);
  xy_m = xy.m, xy_b = xy.b, xy_r = xy.r, xy_line_is_valid = xy.line_valid, xy_r_is_valid = xy.r_valid;
  xz_m = xz.m, xz_b = xz.b, xz_r = xz.r, xz_line_is_valid = xz.line_valid, xz_r_is_valid = xz.r_valid;
  yz_m = yz.m, yz_b = yz.b, yz_r = yz.r, yz_line_is_valid = yz.line_valid, yz_r_is_valid = yz.r_valid;
}

// Neither class has anything to set up, but the start-up table refers to both functions.
extern "C" void RPE_data_grid_inspector_class_setup(int32_t) {}
extern "C" void RPE_data_grid_inspector_detail_class_setup(int32_t) {}
