/*
 * Turns (angle, radius) data into plane coordinates and back, with one linear scale per axis and a
 * radius origin that lands at the centre. HK_warp scales a point, then takes cosine and sine;
 * HK_unwarp goes back through atan2 and the distance. Both read the scales and radius_origin
 * afresh for each point, so a change shows in the next conversion. HK_set_data_rect moves the
 * radius origin and gives the base a square around 0.
 */
#include "engine/render/hk_angular_mapping.h"

#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/internal/hk_warped_mapping_loops.h"
#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/text/kof_units.h"
#include "foundation/core/zq_method.h"

#include <cmath>

namespace {
constexpr double k_two_pi = 6.283185307179586;
constexpr double k_pi = 3.141592653589793;
constexpr HK_Axis_Scale k_x_default = {HK_DEGREE_FACTOR, 0, 0};
constexpr HK_Axis_Scale k_y_default = {1, 0, 1};
}  // namespace

HK_Angular_Mapping *HK_Angular_Mapping::KOF_init() {
  HK_Coordinate_Mapping::KOF_init();
  hk_axis_scale_archive::keys();
  x_scale = k_x_default;
  y_scale = k_y_default;
  radius_origin = 0;
  warp_kind = HK_WARP_DATA_POINTS;
  x_unit = KOF_Unit{201, 8};
  return this;
}

void HK_Angular_Mapping::set_HK_x_axis_scale(HK_Axis_Scale scale) {
  if (HK_axis_scale_usable(scale, this, ZQ_SEL("set_HK_x_axis_scale:"))) x_scale = scale;
}
void HK_Angular_Mapping::set_HK_y_axis_scale(HK_Axis_Scale scale) {
  if (HK_axis_scale_usable(scale, this, ZQ_SEL("set_HK_y_axis_scale:"))) y_scale = scale;
}

void HK_Angular_Mapping::HK_warp(KOG_Point &p) const {
  // fmod keeps the sign of its input, and angles past half a turn move down by one turn: 270
  // degrees becomes 4.712, then -1.571. Both inputs are read before p is overwritten.
  double theta = std::fmod(x_scale.m * p.x + x_scale.b, k_two_pi);
  if (theta > k_pi) theta -= k_two_pi;
  const double rho = y_scale.m * p.y + y_scale.b - radius_origin;
  // Adding 0.0 turns a negative zero into a positive one, which atan2 in HK_unwarp would otherwise
  // tell apart.
  p.x = rho * std::cos(theta) + 0.0;
  p.y = rho * std::sin(theta) + 0.0;
}

void HK_Angular_Mapping::HK_unwarp(KOG_Point &p) const {
  double phi = std::atan2(p.y, p.x);
  // atan2 answers within half a turn either way, so negative angles move up: -1.571 becomes 4.712,
  // 270 degrees again. An angle of 450 degrees comes back as 90.
  if (phi < 0) phi += k_two_pi;
  const double distance = std::sqrt(p.x * p.x + p.y * p.y);
  p.x = (phi - x_scale.b) / x_scale.m;
  // The inverse of the warp's radius (m r + b - r0): with the default
  // scale it is distance + r0.
  p.y = (distance - y_scale.b + radius_origin) / y_scale.m;
}

// With radii 2 to 10 the origin becomes 2 and the base gets the square from -8 to 8; the angles of
// r play no part.
void HK_Angular_Mapping::HK_set_data_rect(KOG_Rect r) {
  radius_origin = r.first.y;
  const double d = r.second.y - r.first.y;
  HK_Coordinate_Mapping::HK_set_data_rect(KOG_Rect{{-d, -d}, {d, d}});
}

void HK_Angular_Mapping::HK_copy_x_mapping(HK_Coordinate_Mapping *other) {
  HK_copy_axis_of(other, true, &x_scale, &x_unit, this, ZQ_SEL("HK_copy_x_mapping:"));
}

void HK_Angular_Mapping::HK_copy_y_mapping(HK_Coordinate_Mapping *other) {
  HK_copy_axis_of(other, false, &y_scale, &y_unit, this, ZQ_SEL("HK_copy_y_mapping:"));
}

// The return type is deduced, so this body must stand before the template is instantiated below.
// The lambda holds this and must not outlive the mapping.
auto HK_Angular_Mapping::warp_forward() const {
  return [this](KOG_Point &p) { HK_warp(p); };
}
auto HK_Angular_Mapping::warp_inverse() const {
  return [this](KOG_Point &p) { HK_unwarp(p); };
}

void HK_Angular_Mapping::HK_unwarp_rect(KOG_Rect *r) { unwarp_polar_rect(r, 0); }

KOF_String_List *HK_Angular_Mapping::get_KOF_key_table() { return hk_axis_scale_archive::keys(); }

void HK_Angular_Mapping::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Coordinate_Mapping::KOF_encode_with_coder(coder);
  hk_axis_scale_archive::encode(coder, x_scale, y_scale, k_x_default, k_y_default);
}

void HK_Angular_Mapping::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Coordinate_Mapping::KOF_decode_values_from_coder(coder);
  hk_axis_scale_archive::decode(coder, x_scale, y_scale, this);
  // For the unit that KOF_init sets, slope and offset are fixed whatever was decoded; the third
  // value of the scale stays as read.
  if (x_unit.kind == 201 && x_unit.code == 8) {
    x_scale.m = HK_DEGREE_FACTOR;
    x_scale.b = 0;
  }
}

HK_Coordinate_Value_Writer *HK_Angular_Mapping::HK_make_value_writer() {
  HK_Coordinate_Value_Writer *writer = (new HK_Coordinate_Value_Writer)->KOF_init();
  const uint32_t theta = 0x03B8, r = 'R';
  HK_set_widestring_cells(writer->x_axis_name, &theta, 1);
  HK_set_widestring_cells(writer->y_axis_name, &r, 1);
  return writer;
}

extern "C" void HK_angular_mapping_class_setup(int32_t phase) {
  if (phase == 1) hk_axis_scale_archive::keys();
}

template class HK_Warped_Mapping<HK_Angular_Mapping>;

ZQ_DEFINE_CLASS(HK_Angular_Mapping, HK_Coordinate_Mapping, {}, {})
