#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/parts/hk_frame_adapter_interface.h"

#include "arrays/families/kog_point_array.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cmath>

namespace {

KOT_Transform adapter_compose(const KOT_Transform &first, const KOT_Transform &then) {
  // then ∘ first: x' = then(first(x)).
  return KOT_Transform{then.a11 * first.a11 + then.a12 * first.a21,
                       then.a11 * first.a12 + then.a12 * first.a22,
                       then.a21 * first.a11 + then.a22 * first.a21,
                       then.a21 * first.a12 + then.a22 * first.a22,
                       then.a11 * first.tx + then.a12 * first.ty + then.tx,
                       then.a21 * first.tx + then.a22 * first.ty + then.ty};
}

KOT_Transform adapter_rotation(KOT_Point p, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return KOT_Transform{c, -s, s, c, p.x - (p.x * c - p.y * s), p.y - (p.x * s + p.y * c)};
}

KOT_Transform adapter_of_affine(const KOT_Affine &m) { return KOT_Transform{m.a11, m.a12, m.a21, m.a22, m.tx, m.ty}; }

double adapter_single(double v) { return static_cast<double>(static_cast<float>(v)); }

}  // namespace

HK_Frame_Geometry_Adapter *HK_Frame_Geometry_Adapter::KOF_init() {
  if (!ZQ_Root::KOF_init()) return nullptr;
  graphic = nullptr;
  bounds_part = nullptr;
  source_part = nullptr;
  draw_part = nullptr;
  owner = nullptr;
  unit_scale = nullptr;
  pulls_draw_data = 0;
  return this;
}

void HK_Frame_Geometry_Adapter::HK_bind_to_graphic(KOT_Graphic_Master *bound) {
  graphic = bound;
  bounds_part = bound ? bound->get_KOT_bounds_part() : nullptr;
  source_part = bound ? bound->get_KOT_source_part() : nullptr;
  draw_part = bound ? bound->get_HK_draw_part() : nullptr;
  owner = bound ? bound->get_KOT_owner_graphic() : nullptr;
  unit_scale = nullptr;
  ZQ_Root *edit = owner ? owner->get_KOT_edit_part() : nullptr;
  ZQ_Root *scale = nullptr;
  if (edit && KOT_send_for(edit, "get_HK_unit_scale", '@', &scale))
    unit_scale = dynamic_cast<HK_Position_Readout *>(scale);
}

void HK_Frame_Geometry_Adapter::HK_adapter_pull_draw_data() {
  if (draw_part) draw_part->HK_pull_source_data();
}

KOT_Rectangle HK_Frame_Geometry_Adapter::current_frame() const {
  return bounds_part ? bounds_part->bounds.reference : KOT_Rectangle{};
}

void HK_Frame_Geometry_Adapter::finish() {
  if (pulls_draw_data) HK_adapter_pull_draw_data();
}

void HK_Frame_Geometry_Adapter::send_frame(const KOT_Rectangle &frame) {
  if (source_part) source_part->HK_set_frame(frame);
  finish();
}

void HK_Frame_Geometry_Adapter::send_transform(const KOT_Transform &transform) {
  if (source_part) source_part->KOT_compute_linear_mapping(transform);
  finish();
}

void HK_Frame_Geometry_Adapter::HK_adapter_set_frame(KOT_Rectangle frame) { send_frame(frame); }
void HK_Frame_Geometry_Adapter::HK_adapter_refresh_frame() { send_frame(current_frame()); }

void HK_Frame_Geometry_Adapter::HK_adapter_move_left_edge_to(double x) {
  const KOT_Rectangle r = current_frame();
  send_frame({{x, r.minimum.y}, {x - r.minimum.x + r.maximum.x, r.maximum.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_right_edge_to(double x) {
  const KOT_Rectangle r = current_frame();
  send_frame({{x - r.maximum.x + r.minimum.x, r.minimum.y}, {x, r.maximum.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_top_edge_to(double y) {
  const KOT_Rectangle r = current_frame();
  send_frame({{r.minimum.x, y - r.maximum.y + r.minimum.y}, {r.maximum.x, y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_bottom_edge_to(double y) {
  const KOT_Rectangle r = current_frame();
  send_frame({{r.minimum.x, y}, {r.maximum.x, y - r.minimum.y + r.maximum.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_center_x_to(double x) {
  const KOT_Rectangle r = current_frame();
  const double s = x - (r.minimum.x + r.maximum.x) * 0.5;
  send_frame({{r.minimum.x + s, r.minimum.y}, {r.maximum.x + s, r.maximum.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_center_y_to(double y) {
  const KOT_Rectangle r = current_frame();
  const double s = y - (r.minimum.y + r.maximum.y) * 0.5;
  send_frame({{r.minimum.x, r.minimum.y + s}, {r.maximum.x, r.maximum.y + s}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_bottom_left_to(KOT_Point p) {
  const KOT_Rectangle r = current_frame();
  send_frame({{p.x, p.y}, {p.x - r.minimum.x + r.maximum.x, p.y - r.minimum.y + r.maximum.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_origin_to(KOT_Point p) { HK_adapter_move_bottom_left_to(p); }
void HK_Frame_Geometry_Adapter::HK_adapter_move_bottom_right_to(KOT_Point p) {
  const KOT_Rectangle r = current_frame();
  send_frame({{p.x - r.maximum.x + r.minimum.x, p.y}, {p.x, p.y - r.minimum.y + r.maximum.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_top_left_to(KOT_Point p) {
  const KOT_Rectangle r = current_frame();
  send_frame({{p.x, r.minimum.y + p.y - r.maximum.y}, {r.maximum.x + p.x - r.minimum.x, p.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_top_right_to(KOT_Point p) {
  const KOT_Rectangle r = current_frame();
  send_frame({{p.x - r.maximum.x + r.minimum.x, p.y - r.maximum.y + r.minimum.y}, {p.x, p.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_top_center_to(KOT_Point p) {
  const KOT_Rectangle r = current_frame();
  const double w = r.maximum.x - r.minimum.x, h = r.maximum.y - r.minimum.y;
  send_frame({{p.x - w / 2, p.y - h}, {p.x + w / 2, p.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_left_center_to(KOT_Point p) {
  const KOT_Rectangle r = current_frame();
  const double w = r.maximum.x - r.minimum.x, h = r.maximum.y - r.minimum.y;
  send_frame({{p.x, p.y - h / 2}, {p.x + w, p.y + h / 2}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_bottom_center_to(KOT_Point p) {
  const KOT_Rectangle r = current_frame();
  const double w = r.maximum.x - r.minimum.x, h = r.maximum.y - r.minimum.y;
  send_frame({{p.x - w / 2, p.y}, {p.x + w / 2, p.y + h}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_move_right_center_to(KOT_Point p) {
  const KOT_Rectangle r = current_frame();
  const double w = r.maximum.x - r.minimum.x, h = r.maximum.y - r.minimum.y;
  send_frame({{p.x - w, p.y - h / 2}, {p.x, p.y + h / 2}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_translate_by(KOT_Point d) {
  const KOT_Rectangle r = current_frame();
  send_frame({{r.minimum.x + d.x, r.minimum.y + d.y}, {r.maximum.x + d.x, r.maximum.y + d.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_center_frame_on(KOT_Point p) {
  const KOT_Rectangle r = current_frame();
  const double sx = p.x - (r.minimum.x + r.maximum.x) * 0.5, sy = p.y - (r.minimum.y + r.maximum.y) * 0.5;
  send_frame({{r.minimum.x + sx, r.minimum.y + sy}, {r.maximum.x + sx, r.maximum.y + sy}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_set_size(KOT_Point size) {
  const KOT_Rectangle r = current_frame();
  send_frame({{r.minimum.x, r.minimum.y}, {r.minimum.x + size.x, r.minimum.y + size.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_grow_by(KOT_Point d) {
  const KOT_Rectangle r = current_frame();
  send_frame({{r.minimum.x, r.minimum.y},
              {std::fmax(r.minimum.x, r.maximum.x + d.x), std::fmax(r.minimum.y, r.maximum.y + d.y)}});
}

void HK_Frame_Geometry_Adapter::HK_adapter_rotate_about_by(KOT_Point p, double angle) {
  send_transform(adapter_rotation(p, angle));
}
void HK_Frame_Geometry_Adapter::HK_adapter_rotate_about_center(double angle) {
  const KOT_Rectangle r = current_frame();
  HK_adapter_rotate_about_by({(r.minimum.x + r.maximum.x) * 0.5, (r.minimum.y + r.maximum.y) * 0.5}, angle);
}
void HK_Frame_Geometry_Adapter::HK_adapter_rotate_in_view_about_by(KOT_Point p, double angle) {
  KOT_Transform t = adapter_rotation(p, angle);
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  if (HK_Coordinate_Mapping *mapping = draw ? draw->get_HK_coordinate_mapping() : nullptr) {
    t = adapter_compose(adapter_of_affine(mapping->get_HK_data_to_view_map()), t);
    t = adapter_compose(t, adapter_of_affine(mapping->get_HK_view_to_data_map()));
  }
  send_transform(t);
}
void HK_Frame_Geometry_Adapter::HK_adapter_rotate_in_view_about_frame_center(double angle) {
  const KOT_Rectangle f = bounds_part ? bounds_part->bounds.frame : KOT_Rectangle{};
  HK_adapter_rotate_in_view_about_by({(f.minimum.x + f.maximum.x) * 0.5, (f.minimum.y + f.maximum.y) * 0.5}, angle);
}
void HK_Frame_Geometry_Adapter::HK_adapter_flip_horizontally() {
  const KOT_Rectangle r = current_frame();
  send_transform({-1, 0, 0, 1, r.minimum.x + r.maximum.x, 0});
}
void HK_Frame_Geometry_Adapter::HK_adapter_flip_vertically() {
  const KOT_Rectangle r = current_frame();
  send_transform({1, 0, 0, -1, 0, r.minimum.y + r.maximum.y});
}
void HK_Frame_Geometry_Adapter::HK_adapter_flip(uint32_t kind) {
  if (kind == HK_FLIP_HORIZONTAL) HK_adapter_flip_horizontally();
  else if (kind == HK_FLIP_VERTICAL) HK_adapter_flip_vertically();
}

void HK_Frame_Geometry_Adapter::HK_adapter_reset_shape_geometry() {
  if (source_part) source_part->HK_reset_shape_geometry();
  finish();
}
void HK_Frame_Geometry_Adapter::HK_adapter_clear_shape_transform() { HK_adapter_reset_shape_geometry(); }

KOT_Point HK_Frame_Geometry_Adapter::snapped(KOT_Point p) const {
  if (!unit_scale) return p;
  KOG_Point q{p.x, p.y};
  unit_scale->HK_snap_point(&q);
  return KOT_Point{q.x, q.y};
}

// The rectangle moved by the snap offset of `point`, rounded to single
// precision.
void HK_Frame_Geometry_Adapter::translate_snapped(KOT_Point p) {
  const KOT_Rectangle r = current_frame();
  const KOT_Point s = snapped(p);
  const double dx = adapter_single(s.x - p.x), dy = adapter_single(s.y - p.y);
  send_frame({{r.minimum.x + dx, r.minimum.y + dy}, {r.maximum.x + dx, r.maximum.y + dy}});
}

void HK_Frame_Geometry_Adapter::HK_adapter_snap_corners() {
  const KOT_Rectangle r = current_frame();
  send_frame({snapped(r.minimum), snapped(r.maximum)});
}
void HK_Frame_Geometry_Adapter::HK_adapter_snap_center() {
  const KOT_Rectangle r = current_frame();
  translate_snapped({(r.minimum.x + r.maximum.x) * 0.5, (r.minimum.y + r.maximum.y) * 0.5});
}
void HK_Frame_Geometry_Adapter::HK_adapter_snap_top_left() {
  const KOT_Rectangle r = current_frame();
  translate_snapped({r.minimum.x, r.maximum.y});
}
void HK_Frame_Geometry_Adapter::HK_adapter_snap_top_right() { translate_snapped(current_frame().maximum); }
void HK_Frame_Geometry_Adapter::HK_adapter_snap_bottom_left() { translate_snapped(current_frame().minimum); }
void HK_Frame_Geometry_Adapter::HK_adapter_snap_bottom_right() {
  const KOT_Rectangle r = current_frame();
  translate_snapped({r.maximum.x, r.minimum.y});
}
void HK_Frame_Geometry_Adapter::HK_adapter_snap_top_edge() {
  const KOT_Rectangle r = current_frame();
  const KOT_Point s = snapped({(r.minimum.x + r.maximum.x) * 0.5, r.maximum.y});
  send_frame({{r.minimum.x, s.y - r.maximum.y + r.minimum.y}, {r.maximum.x, s.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_snap_right_edge() {
  const KOT_Rectangle r = current_frame();
  const KOT_Point s = snapped({r.maximum.x, (r.minimum.y + r.maximum.y) * 0.5});
  send_frame({{s.x - r.maximum.x + r.minimum.x, r.minimum.y}, {s.x, r.maximum.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_snap_bottom_edge() {
  const KOT_Rectangle r = current_frame();
  const KOT_Point s = snapped({(r.minimum.x + r.maximum.x) * 0.5, r.minimum.y});
  send_frame({{r.minimum.x, s.y}, {r.maximum.x, s.y - r.minimum.y + r.maximum.y}});
}
void HK_Frame_Geometry_Adapter::HK_adapter_snap_left_edge() {
  const KOT_Rectangle r = current_frame();
  const KOT_Point s = snapped({r.minimum.x, (r.minimum.y + r.maximum.y) * 0.5});
  send_frame({{s.x, r.minimum.y}, {s.x - r.minimum.x + r.maximum.x, r.maximum.y}});
}

ZQ_DEFINE_CLASS(HK_Frame_Geometry_Adapter, HK_Frame_Adapter_Interface, {}, {})
