/*
 * Converts points, sizes, rectangles, point arrays and paths between data, view, device and
 * enclosing coordinates. Each conversion applies a stored scale-and-offset map, and HK_update_maps
 * derives these maps from the data and view rectangles together with the optional device and page
 * mappings. Setting a rectangle therefore changes no conversion until the maps are updated.
 * Conversions between two mappings go by way of device coordinates. Long point arrays can be
 * thinned to the pixel resolution while they are mapped, and the warp hooks here leave data as it
 * is. Only the two axis units are archived.
 */
#include "engine/render/hk_coordinate_mapping.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/internal/hk_archive_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/base/kof_c_locale.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_stream.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/text/kof_units.h"
#include "foundation/core/zq_method.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

std::once_flag key_table_once;
KOF_String_List *key_table = nullptr;

// Built once, even when several threads ask first. The order of the names matters: encoding and
// decoding take x_unit as element 0 and y_unit as element 1.
KOF_String_List *keys() {
  std::call_once(key_table_once, [] {
    static const char *const names[] = {"x_unit", "y_unit"};
    key_table = hk_archive::make_key_table(names, 2);
  });
  return key_table;
}

// Uses only the diagonal and the offset, so a rotation or shear in m would be lost. The maps made
// by map_between have neither.
inline void apply_point(const KOT_Affine &m, KOG_Point *p) {
  p->x = m.a11 * p->x + m.tx;
  p->y = m.a22 * p->y + m.ty;
}
// A size is a difference of two points, so the offset cancels out and must not be added.
inline void apply_size(const KOT_Affine &m, KOG_Point *s) {
  s->x = m.a11 * s->x;
  s->y = m.a22 * s->y;
}
// Maps the two corners separately and does not reorder them: under a negative scale the first
// corner can end up with the larger coordinate.
inline void apply_rect(const KOT_Affine &m, KOG_Rect *r) {
  apply_point(m, &r->first);
  apply_point(m, &r->second);
}
// The frame holds a size in sx, sy and an origin in tx, ty, so the size is only scaled while the
// origin is scaled and moved.
inline void apply_frame(const KOT_Affine &m, KOT_Scale_Translate *f) {
  f->sx = m.a11 * f->sx;
  f->sy = m.a22 * f->sy;
  f->tx = m.a11 * f->tx + m.tx;
  f->ty = m.a22 * f->ty + m.ty;
}

// Scale to/from between two rectangles given as size and origin.
KOT_Affine map_between(const KOT_Scale_Translate &from, const KOT_Scale_Translate &to) {
  // Example in x: from origin 2, size 10 to origin 100, size 200 gives a11 = 20 and tx = 100 - 20
  // * 2 = 60, so 2 maps to 100 and 12 to 300. The sizes of `from` are divisors, which is why
  // HK_update_maps checks them first.
  KOT_Affine m = KOT_identity_affine();
  m.a11 = to.sx / from.sx;
  m.a22 = to.sy / from.sy;
  m.tx = to.tx - m.a11 * from.tx;
  m.ty = to.ty - m.a22 * from.ty;
  return m;
}

// Negative sizes pass, as they describe a flipped axis; zero, infinity and NaN would spoil the
// division in map_between.
bool usable_size(double s) { return s != 0 && std::isfinite(s); }

}  // namespace

// All maps start as the identity, so conversions made before the first HK_update_maps return their
// input unchanged. The unit-sized rectangles keep that first update from being refused.
HK_Coordinate_Mapping *HK_Coordinate_Mapping::KOF_init() {
  ZQ_Root::KOF_init();
  keys();
  device_mapping = nullptr;
  page_point_mapping = nullptr;
  x_unit = y_unit = KOF_Unit{0, 0};
  enclosing_to_data = data_to_device = device_to_data = data_to_view = view_to_data = device_to_enclosing =
      enclosing_to_device = KOT_identity_affine();
  warp_kind = HK_WARP_NONE;
  data_rect = view_rect = KOT_Scale_Translate{1, 1, 0, 0};
  pixel_width = pixel_height = 1;
  return this;
}

// Only the value writer is owned. The device and page mappings are not released here, so they have
// to be kept alive elsewhere for as long as HK_update_maps can reach them.
HK_Coordinate_Mapping::~HK_Coordinate_Mapping() { ZQ_RELEASE(value_writer); }

// Stored as size and origin: corners (10, 20) and (110, 70) become size (100, 50) at (10, 20). The
// maps keep their old values until HK_update_maps runs.
void HK_Coordinate_Mapping::HK_set_view_rect(KOG_Rect r) {
  view_rect = KOT_Scale_Translate{r.second.x - r.first.x, r.second.y - r.first.y, r.first.x, r.first.y};
}

void HK_Coordinate_Mapping::HK_set_data_rect(KOG_Rect r) {
  data_rect = KOT_Scale_Translate{r.second.x - r.first.x, r.second.y - r.first.y, r.first.x, r.first.y};
}

// Turns the stored size and origin of the data rectangle back into two corners.
KOG_Rect HK_Coordinate_Mapping::get_HK_union_reference_rect() const {
  return KOG_Rect{{data_rect.tx, data_rect.ty}, {data_rect.tx + data_rect.sx, data_rect.ty + data_rect.sy}};
}

// Reports a warning with the given note when one of the four extents cannot be used, so callers
// only have to return.
bool HK_Coordinate_Mapping::HK_sizes_usable(const KOT_Scale_Translate &a, const KOT_Scale_Translate &b,
                                            const char *what) {
  if (usable_size(a.sx) && usable_size(a.sy) && usable_size(b.sx) && usable_size(b.sy)) return true;
  KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(ZQ_SEL("HK_update_maps"),
                                                                                 this, KOF_note(what));
  return false;
}

// Derives the maps in the order of their dependence: view to data, then the device maps, then the
// page view, which needs the new data-to-device map. Call it again after changing a rectangle or
// after the device or page mapping has changed.
void HK_Coordinate_Mapping::HK_update_maps() {
  const char *refusal = "Zero-size data or view rectangle; maps left as they were.";
  if (!HK_sizes_usable(data_rect, view_rect, refusal)) return;
  // Everything is computed first, so a refusal leaves the last good maps.
  KOT_Affine new_enclosing_to_data = map_between(view_rect, data_rect);
  // Without a device mapping the device maps keep their present values, which are the identity
  // until they are first derived.
  KOT_Affine new_data_to_device = data_to_device, new_device_to_data = device_to_data;
  KOT_Affine new_enclosing_to_device = enclosing_to_device, new_device_to_enclosing = device_to_enclosing;
  if (device_mapping) {
    KOT_Scale_Translate w = view_rect;
    // The device rectangle is the view rectangle seen through the device mapping; data and
    // enclosing coordinates are then both fitted to that same rectangle.
    device_mapping->HK_map_rect_to_device(&w);
    if (!HK_sizes_usable(w, w, "Zero-size device rectangle; maps left as they were.")) return;
    new_data_to_device = map_between(data_rect, w);
    new_device_to_data = map_between(w, data_rect);
    new_enclosing_to_device = map_between(view_rect, w);
    new_device_to_enclosing = map_between(w, view_rect);
  }
  KOT_Affine new_data_to_view = data_to_view, new_view_to_data = view_to_data;
  if (page_point_mapping) {
    KOT_Scale_Translate p = data_rect;
    // The data rectangle is taken to the device with the map just computed, not the stored one,
    // and from there back into the coordinates of the page mapping. Using the member here would
    // place the view by the previous layout.
    apply_frame(new_data_to_device, &p);
    page_point_mapping->HK_map_rect_from_device(&p);
    if (!HK_sizes_usable(p, p, "Zero-size view rectangle on the page; maps left as they were.")) return;
    new_data_to_view = map_between(data_rect, p);
    new_view_to_data = map_between(p, data_rect);
  }
  enclosing_to_data = new_enclosing_to_data;
  data_to_device = new_data_to_device;
  device_to_data = new_device_to_data;
  enclosing_to_device = new_enclosing_to_device;
  device_to_enclosing = new_device_to_enclosing;
  data_to_view = new_data_to_view;
  view_to_data = new_view_to_data;
  // The extent of one device pixel in data units: data 10 wide on 200 pixels gives 0.05. The sign
  // is kept, so a flipped axis gives a negative pixel size. Outsetting, snapping and the point
  // filter rely on these values.
  pixel_width = device_to_data.a11;
  pixel_height = device_to_data.a22;
}

// The base class can copy only the unit. It still reports that a subclass has to supply the rest,
// and the report comes even when `other` is null.
void HK_Coordinate_Mapping::HK_copy_x_mapping(HK_Coordinate_Mapping *other) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("HK_copy_x_mapping:"), this, KOF_note("Need to overload x-mapping copy in subclass."));
  if (other) x_unit = other->x_unit;
}

void HK_Coordinate_Mapping::HK_copy_y_mapping(HK_Coordinate_Mapping *other) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("HK_copy_y_mapping:"), this, KOF_note("Need to overload y-mapping copy in subclass."));
  if (other) y_unit = other->y_unit;
}

HK_Coordinate_Value_Writer *HK_Coordinate_Mapping::HK_make_value_writer() {
  return (new HK_Coordinate_Value_Writer)->KOF_init();
}

// Created on first use and kept until the destructor releases it, so callers get a borrowed
// pointer that must not outlive this mapping.
HK_Coordinate_Value_Writer *HK_Coordinate_Mapping::get_HK_coordinate_value_writer() {
  if (!value_writer) value_writer = HK_make_value_writer();
  return value_writer;
}

// ---- Affine conversions -----------------------------------------------------

void HK_Coordinate_Mapping::HK_point_to_view(KOG_Point *p) { apply_point(data_to_view, p); }
void HK_Coordinate_Mapping::HK_scale_size_to_view(KOG_Point *s) { apply_size(data_to_view, s); }
void HK_Coordinate_Mapping::HK_rect_to_view(KOG_Rect *r) { apply_rect(data_to_view, r); }
void HK_Coordinate_Mapping::HK_point_from_view(KOG_Point *p) { apply_point(view_to_data, p); }
void HK_Coordinate_Mapping::HK_scale_size_from_view(KOG_Point *s) { apply_size(view_to_data, s); }
void HK_Coordinate_Mapping::HK_rect_from_view(KOG_Rect *r) { apply_rect(view_to_data, r); }
void HK_Coordinate_Mapping::HK_point_to_device(KOG_Point *p) { apply_point(data_to_device, p); }
void HK_Coordinate_Mapping::HK_scale_size_to_device(KOG_Point *s) { apply_size(data_to_device, s); }
void HK_Coordinate_Mapping::HK_rect_to_device(KOG_Rect *r) { apply_rect(data_to_device, r); }
void HK_Coordinate_Mapping::HK_map_rect_to_device(KOT_Scale_Translate *f) { apply_frame(data_to_device, f); }
void HK_Coordinate_Mapping::HK_point_from_device(KOG_Point *p) { apply_point(device_to_data, p); }
void HK_Coordinate_Mapping::HK_scale_size_from_device(KOG_Point *s) { apply_size(device_to_data, s); }
// View sizes follow the page mapping's scale where there is one. The test against `this` lets a
// mapping that serves as its own page mapping use its own map directly.
void HK_Coordinate_Mapping::HK_scale_view_size_from_device(KOG_Point *s) {
  if (page_point_mapping && page_point_mapping != this) page_point_mapping->HK_scale_size_from_device(s);
  else HK_scale_size_from_device(s);
}
void HK_Coordinate_Mapping::HK_rect_from_device(KOG_Rect *r) { apply_rect(device_to_data, r); }
void HK_Coordinate_Mapping::HK_map_rect_from_device(KOT_Scale_Translate *f) { apply_frame(device_to_data, f); }
void HK_Coordinate_Mapping::HK_point_from_enclosing(KOG_Point *p) { apply_point(enclosing_to_data, p); }
void HK_Coordinate_Mapping::HK_scale_size_from_enclosing(KOG_Point *s) { apply_size(enclosing_to_data, s); }
void HK_Coordinate_Mapping::HK_rect_from_enclosing(KOG_Rect *r) { apply_rect(enclosing_to_data, r); }
// The mode has no effect here; both mode variants do the plain conversion.
void HK_Coordinate_Mapping::HK_point_from_view_mode(KOG_Point *p, uint32_t) { HK_point_from_view(p); }
void HK_Coordinate_Mapping::HK_point_from_device_mode(KOG_Point *p, uint32_t) { HK_point_from_device(p); }

// Replaces t by data_to_view * t, so the result applies the old t first and the view map after it.
// Unlike the point helpers this is the full matrix product, and a rotation in t survives. The
// product is collected in r because every element of t is still needed while the new ones are
// computed.
void HK_Coordinate_Mapping::HK_concat_data_to_view(KOT_Affine *t) const {
  const KOT_Affine &m = data_to_view;
  KOT_Affine r;
  r.a11 = m.a11 * t->a11 + m.a12 * t->a21;
  r.a12 = m.a11 * t->a12 + m.a12 * t->a22;
  r.a21 = m.a21 * t->a11 + m.a22 * t->a21;
  r.a22 = m.a21 * t->a12 + m.a22 * t->a22;
  r.tx = m.a11 * t->tx + m.a12 * t->ty + m.tx;
  r.ty = m.a21 * t->tx + m.a22 * t->ty + m.ty;
  *t = r;
}

// ---- Between mappings -----------------------------------------------------------

void HK_Coordinate_Mapping::HK_point_to_mapping_point(HK_Coordinate_Mapping *other, KOG_Point *p) {
  apply_point(data_to_device, p);
  if (other) other->HK_point_from_device(p);
}
void HK_Coordinate_Mapping::HK_size_to_mapping_size(HK_Coordinate_Mapping *other, KOG_Point *s) {
  apply_size(data_to_device, s);
  if (other) other->HK_scale_size_from_device(s);
}
void HK_Coordinate_Mapping::HK_rect_to_mapping_rect(HK_Coordinate_Mapping *other, KOG_Rect *r) {
  apply_rect(data_to_device, r);
  if (other) other->HK_rect_from_device(r);
}
// The reverse path: out of `other` to the device, then back through the inverse of data_to_device,
// computed by division, so its scales must not be zero. With a null `other` the input is taken as
// device coordinates.
void HK_Coordinate_Mapping::HK_point_from_mapping_point(HK_Coordinate_Mapping *other, KOG_Point *p) {
  if (other) other->HK_point_to_device(p);
  p->x = (p->x - data_to_device.tx) / data_to_device.a11;
  p->y = (p->y - data_to_device.ty) / data_to_device.a22;
}
// Sizes are only divided by the scale; the offset plays no part.
void HK_Coordinate_Mapping::HK_size_from_mapping_size(HK_Coordinate_Mapping *other, KOG_Point *s) {
  if (other) other->HK_scale_size_to_device(s);
  s->x /= data_to_device.a11;
  s->y /= data_to_device.a22;
}
void HK_Coordinate_Mapping::HK_rect_from_mapping_rect(HK_Coordinate_Mapping *other, KOG_Rect *r) {
  if (other) other->HK_rect_to_device(r);
  for (KOG_Point *p : {&r->first, &r->second}) {
    p->x = (p->x - data_to_device.tx) / data_to_device.a11;
    p->y = (p->y - data_to_device.ty) / data_to_device.a22;
  }
}

// ---- Pixels ---------------------------------------------------------------------------

void HK_Coordinate_Mapping::HK_outset_rect_by_pixels(KOG_Rect *r, double n) {
  r->first.x -= pixel_width * n;
  r->first.y -= pixel_height * n;
  r->second.x += pixel_width * n;
  r->second.y += pixel_height * n;
}

// Each edge goes to a whole device coordinate at least half a pixel and less than one and a half
// pixels further out: 10.2 becomes floor(9.7) = 9 for the first corner, and 20.2 becomes
// ceil(20.7) = 21 for the second. An edge already on a whole coordinate moves out one pixel too.
void HK_Coordinate_Mapping::HK_snap_rect_to_pixels(KOG_Rect *r) {
  apply_point(data_to_device, &r->first);
  r->first.x = std::floor(r->first.x - 0.5);
  r->first.y = std::floor(r->first.y - 0.5);
  apply_point(device_to_data, &r->first);
  apply_point(data_to_device, &r->second);
  r->second.x = std::ceil(r->second.x + 0.5);
  r->second.y = std::ceil(r->second.y + 0.5);
  apply_point(device_to_data, &r->second);
}

KOG_Float_Point HK_Coordinate_Mapping::HK_stroke_outset_for_unit_width(int32_t unit, float width) {
  const KOG_Float_Point pixel{static_cast<float>(pixel_width), static_cast<float>(pixel_height)};
  // A zero width still gets one pixel of room, whatever the unit.
  if (width == 0) return pixel;
  const float h = width * 0.5f;
  switch (unit) {
    case HK_STROKE_DEVICE_PIXELS:
      // Half the width, converted from pixels to data units, plus one pixel: with a pixel of 0.05,
      // a width of 4 gives 0.05 * 2 + 0.05 = 0.15.
      return KOG_Float_Point{static_cast<float>(device_to_data.a11 * h + pixel_width),
                             static_cast<float>(device_to_data.a22 * h + pixel_height)};
    case HK_STROKE_VIEW_POINTS:
      return KOG_Float_Point{static_cast<float>(h + pixel_width), static_cast<float>(h + pixel_height)};
    default:
      // No stroke, and codes no caller uses: one pixel.
      return pixel;
  }
}

// ---- Point arrays ------------------------------------------------------------------------

void HK_Coordinate_Mapping::HK_map_points_plain(const KOG_Point *in, uint32_t n, KOG_Float_Point *out) const {
  const double a = data_to_view.a11, d = data_to_view.a22, tx = data_to_view.tx, ty = data_to_view.ty;
  for (uint32_t i = 0; i < n; ++i) {
    out[i].x = static_cast<float>(a * in[i].x + tx);
    out[i].y = static_cast<float>(d * in[i].y + ty);
  }
}

void HK_Coordinate_Mapping::HK_map_points_to_view_into(KOG_Point_Array *points, KOG_Float_Point_Array *output) {
  if (!output) return;
  const uint32_t n = points ? points->count : 0;
  output->KOF_resize_to_length(n);
  // A resize that did not reach n leaves the output unfilled instead of writing past its end.
  if (output->count != n) return;
  if (n) HK_map_points_plain(points->elements, n, output->elements);
}

namespace {

// The filter's output: room for n points first, more only when it overflows.
struct Filter_Output {
  KOG_Float_Point_Array *array;
  uint32_t count = 0;
  bool failed = false;
  double a, d, tx, ty;
  HK_Coordinate_Mapping::HK_Filter_Warp warp = nullptr;
  const void *warp_context = nullptr;
  // The warp works on a copy in data coordinates, before the view map is applied, so the source
  // array stays untouched. Once the array cannot grow, later points are dropped while the count
  // still matches what was written.
  void emit(const KOG_Point &data) {
    KOG_Point p = data;
    if (warp) warp(warp_context, p);
    if (failed) return;
    if (count >= array->count) {
      array->KOF_resize_to_length(array->count ? array->count * 2 : 16);
      if (count >= array->count) {
        failed = true;
        return;
      }
    }
    array->elements[count].x = static_cast<float>(a * p.x + tx);
    array->elements[count].y = static_cast<float>(d * p.y + ty);
    ++count;
  }
};

}  // namespace

void HK_Coordinate_Mapping::HK_map_points_filtered_into_tolerance(KOG_Point_Array *points,
                                                                  KOG_Float_Point_Array *output,
                                                                  double tolerance) {
  const uint32_t n = points ? points->count : 0;
  if (!output) return;
  // Written as a negation so that a NaN tolerance also takes the plain path. The class-qualified
  // call below stays with this class's own mapping even if a subclass overrides it.
  if (!(tolerance > 0) || n < 4) {
    HK_Coordinate_Mapping::HK_map_points_to_view_into(points, output);
    return;
  }
  HK_filter_points_to_view(points, output, tolerance, nullptr, nullptr);
}

// Thins a curve run by run, keeping the points that show its shape. With D = E = 1, the points
// (0,0), (1,0), (2,5), (3,0), (4,0) give indices 0, 1, 2 and 4: the second run starts at index 3
// and ends at 4, and its start is dropped for being no more than D away. The first two points are
// read without a check, so the caller has to ensure the length.
void HK_Coordinate_Mapping::HK_filter_points_to_view(KOG_Point_Array *points, KOG_Float_Point_Array *output,
                                                     double tolerance, HK_Filter_Warp warp,
                                                     const void *warp_context) {
  const uint32_t n = points->count;
  const KOG_Point *P = points->elements;
  // The tolerance is counted in pixels and converted to data units here, since the scan compares
  // data coordinates.
  const double D = pixel_width * tolerance, E = tolerance * pixel_height;
  output->KOF_resize_to_length(n);
  if (output->count != n) return;
  Filter_Output out{output, 0, false, data_to_view.a11, data_to_view.a22, data_to_view.tx, data_to_view.ty,
                    warp, warp_context};

  // Points are followed by index: the scan copies no records.
  out.emit(P[0]);
  // L is the closing point of the previous run, w the y level that run ended on, and o tells
  // whether its end has been emitted. A starts the current run, m and M are its lowest and highest
  // points, and q is the last point scanned before the closing one.
  uint32_t L = 0;
  double w = P[0].y;
  bool o = true;
  uint32_t A = 1, m = 1, M = 1, q = 1;
  double m_y = P[1].y, M_y = P[1].y, A_x = P[1].x;
  uint32_t i = 2;
  const uint32_t last_index = n - 1;
  while (i < n) {
    const double bx = P[i].x, by = P[i].y;
    if (by < m_y) {
      m = i;
      m_y = by;
    } else if (by > M_y) {
      M = i;
      M_y = by;
    }
    // A run goes on until it spans both D in x and E in y, or the data ends. The closing point has
    // already entered the extremes, so it can be one of them.
    if (!((bx - A_x >= D && M_y - m_y >= E) || i == last_index)) {
      q = i;
      ++i;
      continue;
    }
    const uint32_t B = i;
    // A jump in level between runs needs its connecting points, or the line would slope straight
    // from the old run into the new extreme.
    const bool far = std::fabs(P[A].y - w) > E;
    double level;
    if (P[M].x != P[m].x) {
      // The two extremes in x order.
      const uint32_t first = P[M].x > P[m].x ? m : M;
      const uint32_t second = P[M].x > P[m].x ? M : m;
      if (far) {
        if (!o) out.emit(P[L]);
        const bool a_emitted = P[first].x - A_x > D;
        if (a_emitted) out.emit(P[A]);
        if (!(a_emitted && P[first].x <= A_x)) out.emit(P[first]);
      } else {
        out.emit(P[first]);
      }
      // The point before the closing one is kept only if it lies between the extremes and differs
      // visibly in y from the second of them.
      if (P[first].x < P[q].x && P[q].x < P[second].x && std::fabs(P[second].y - P[q].y) > E) out.emit(P[q]);
      out.emit(P[second]);
      // If the closing point shares its x with the second extreme it counts as drawn; otherwise it
      // is held back as L and emitted only if the next run needs it or the data ends.
      o = bx == P[second].x;
      level = P[second].y;
    } else {
      // Both extremes at one x, as in a flat run where m and M never left A: the start, if far
      // enough away, and the end describe it.
      if (far && !o) out.emit(P[L]);
      if (bx - A_x > D) out.emit(P[A]);
      out.emit(P[B]);
      o = true;
      level = by;
    }
    if (B == last_index) {
      if (!o) out.emit(P[B]);
      break;
    }
    const uint32_t N = B + 1;
    A = m = M = q = N;
    m_y = M_y = P[N].y;
    A_x = P[N].x;
    L = B;
    // A single remaining point can form no run, so it is emitted directly. This also keeps the
    // next pass from starting beyond the array.
    if (N == last_index) {
      out.emit(P[N]);
      break;
    }
    w = level;
    i += 2;
  }
  // Cuts off the room that was not used.
  output->KOF_resize_to_length(out.count);
  if (out.count > n) {
    KOF_C_Locale_Scope c_locale;
    std::printf("ALGORITHM ERROR: filtered from %d to %d number of points.\n", static_cast<int>(n),
                static_cast<int>(out.count));
  }
}

// Undoes only the linear view map; no unwarping takes place here.
void HK_Coordinate_Mapping::HK_map_points_from_view_into(KOG_Float_Point_Array *points, KOG_Point_Array *output) {
  if (!output) return;
  const uint32_t n = points ? points->count : 0;
  output->KOF_resize_to_length(n);
  if (output->count != n) return;
  const double a = view_to_data.a11, d = view_to_data.a22, tx = view_to_data.tx, ty = view_to_data.ty;
  for (uint32_t i = 0; i < n; ++i) {
    output->elements[i].x = a * points->elements[i].x + tx;
    output->elements[i].y = d * points->elements[i].y + ty;
  }
}

void HK_Coordinate_Mapping::HK_map_segments_to_view_into(KOG_Bezier_Segment_Array *segments,
                                                         KOG_Float_Bezier_Segment_Array *output) {
  if (!output) return;
  const uint32_t n = segments ? segments->count : 0;
  output->KOF_resize_to_length(n);
  if (output->count != n) return;
  for (uint32_t i = 0; i < n; ++i) {
    const KOG_Bezier_Segment &s = segments->elements[i];
    // Mapping the three stored points is enough, because a scale and offset applied to a Bezier
    // curve's points gives the mapped curve.
    HK_map_points_plain(&s.first, 1, &output->elements[i].first);
    HK_map_points_plain(&s.second, 1, &output->elements[i].second);
    HK_map_points_plain(&s.third, 1, &output->elements[i].third);
  }
}

void HK_Coordinate_Mapping::HK_map_path_values_to_view_codes_into(KOF_Double_Array *values,
                                                                  KOF_Unsigned_Array *codes,
                                                                  KOF_Float_Array *output) {
  if (!output) return;
  const uint32_t n = values ? values->length : 0;
  output->KOF_resize_to_length(n);
  if (output->length != n) return;
  // Cleared first so that an early return, with no codes or too few values, leaves zeros in the
  // part not reached.
  if (n) std::memset(output->elements, 0, sizeof(float) * n);
  if (!codes) return;
  const double *v = values ? values->elements : nullptr;
  float *out = output->elements;
  const double a = data_to_view.a11, d = data_to_view.a22, tx = data_to_view.tx, ty = data_to_view.ty;
  uint32_t at = 0;
  for (uint32_t c = 0; c < codes->length; ++c) {
    const uint32_t code = codes->elements[c];
    uint32_t need = 0, points = 0;
    // Each code fixes how many values it takes and how many leading pairs are points. Codes 1 and
    // 4 take values 0 to 1 and 2 to 6: three points are mapped and value 6 is copied. An unlisted
    // code takes no values.
    switch (code) {
      case 1: case 2: need = 2; points = 1; break;
      case 3: need = 6; points = 3; break;
      case 4: case 5: need = 5; points = 2; break;
      case 8: case 9: need = 5; points = 0; break;
      default: break;
    }
    if (need == 0) continue;
    // Comparing with n - at cannot wrap, as `at` never exceeds n.
    if (need > n - at) return;  // values promised but not there: stop
    for (uint32_t k = 0; k < points; ++k) {
      out[at + 2 * k] = static_cast<float>(a * v[at + 2 * k] + tx);
      out[at + 2 * k + 1] = static_cast<float>(d * v[at + 2 * k + 1] + ty);
    }
    // The radius of a tangent arc, and all five values of a centred arc,
    // are copied unchanged.
    for (uint32_t k = 2 * points; k < need; ++k) out[at + k] = static_cast<float>(v[at + k]);
    at += need;
  }
}

void HK_Coordinate_Mapping::HK_project_view_points(KOG_Float_Point_Array *) {}

// ---- Warp hooks -------------------------------------------------------------------------

void HK_Coordinate_Mapping::HK_warp_data_points_into(KOG_Point_Array *points, KOG_Point_Array *output) {
  if (points && output && points != output) output->KOG_assign_point_array(points);
}
void HK_Coordinate_Mapping::HK_unwarp_data_points_into(KOG_Point_Array *points, KOG_Point_Array *output) {
  if (points && output && points != output) output->KOG_assign_point_array(points);
}
void HK_Coordinate_Mapping::HK_warp_segments_into(KOG_Bezier_Segment_Array *segments,
                                                  KOG_Bezier_Segment_Array *output) {
  if (segments && output && segments != output) output->KOG_assign_bezier_segment_array(segments);
}
void HK_Coordinate_Mapping::HK_unwarp_segments_into(KOG_Bezier_Segment_Array *segments,
                                                    KOG_Bezier_Segment_Array *output) {
  if (segments && output && segments != output) output->KOG_assign_bezier_segment_array(segments);
}
void HK_Coordinate_Mapping::HK_warp_point_mode(KOG_Point *, uint32_t) {}
void HK_Coordinate_Mapping::HK_unwarp_rect(KOG_Rect *) {}

// ---- Archive ------------------------------------------------------------------------------

KOF_String_List *HK_Coordinate_Mapping::get_KOF_key_table() { return keys(); }

// Rectangles and maps are not written here, so after decoding they have to be set and updated
// again.
void HK_Coordinate_Mapping::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_encode_with_coder(coder);
  hk_archive::encode_unit(coder, x_unit, keys()->elements[0], KOF_Unit{0, 0});
  hk_archive::encode_unit(coder, y_unit, keys()->elements[1], KOF_Unit{0, 0});
}

void HK_Coordinate_Mapping::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_decode_values_from_coder(coder);
  x_unit = hk_archive::decode_unit(coder, x_unit, keys()->elements[0]);
  y_unit = hk_archive::decode_unit(coder, y_unit, keys()->elements[1]);
}

// Building the keys in phase 1 is only a head start: keys() creates the table on demand and
// ignores repeated calls.
extern "C" void HK_coordinate_mapping_class_setup(int32_t phase) {
  if (phase == 1) keys();
}

ZQ_DEFINE_CLASS(HK_Coordinate_Mapping, ZQ_Root, {}, {})
