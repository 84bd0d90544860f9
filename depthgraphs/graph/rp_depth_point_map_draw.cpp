/*
 * Paints a surface as a list of flat facets, back to front, so that nearer facets cover farther
 * ones without a depth buffer. HK_pull_source_data projects the source's corners into view_points
 * and works out one colour value per facet. HK_draw_in_context then takes the painting order from
 * RP_facet_order and each fill from RP_fill_color_of_facet_into. With k corners per facet, facet f
 * owns corners f * k to f * k + k - 1 in both point arrays, and entry f of color_values. A change
 * of source data, mapping or colour mode therefore needs a new pull before the next drawing.
 */
#include "depthgraphs/graph/internal/rp_depth_kind_support.h"
#include "depthgraphs/graph/rp_depth_point_map.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <cmath>
#include <mutex>

namespace {

// These values index the string list in point_map_draw_keys, so a new key must go at the same
// position in both.
enum Point_Map_Draw_Key : uint32_t {
  PMD_KEY_COLOR_MODE,
  PMD_KEY_POINT_TAGS,
  PMD_KEY_PALETTE_COLORS,
  PMD_KEY_DRAW_STYLE,
  PMD_KEY_IS_OPAQUE,
  PMD_KEY_SEGMENT_COLORS,
};

// The table is built once, even when several threads ask for it together, and is kept for the life
// of the process.
KOF_String_List *point_map_draw_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] {
    keys = hk_parts::make_key_table({"color_mode", "point_tags", "palette_colors", "draw_style", "is_opaque", "segment_colors"});
  });
  return keys;
}

// The caller owns the new array: the members are released in the destructor, and the drawing's
// scratch array is held by a ZQ_Ref.
KOG_Hepta_Array *point_map_new_colors() { return static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init()); }

// The result may be null, so each caller tests it before use.
RP_Point_Map3D_Source *point_map_draw_source(ZQ_Root *master) {
  return rp_depth_source_of<RP_Point_Map3D_Source>(master);
}

// Any mesh type other than triangles counts as tiles. Twelve corners are thus four triangles or
// three tiles. The source must not be null.
uint32_t point_map_corners_per_facet(const RP_Point_Map3D_Source *s) {
  return s->mesh_type == RP_MAP_MESH_TRIANGLES ? RP_MAP_TRIANGLE_CORNERS : RP_MAP_TILE_CORNERS;
}

KOG_Point3D point_map_sub(KOG_Point3D a, KOG_Point3D b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

// Facets are numbered row by row. A tile row has nx facets, while a triangle row has two per cell,
// so a cell's pair is 2c and 2c + 1 within its row. The result is a permutation of these numbers
// that depends only on the signs of vx and vy and on which is larger.
void RP_point_map_facet_order(double vx, double vy, uint32_t nx, uint32_t ny, bool tiles, std::vector<uint32_t> *order) {
  order->clear();
  // This also keeps the unsigned nx - 1 and ny - 1 below from wrapping round at zero.
  if (nx == 0 || ny == 0 || (!tiles && (nx < 2 || ny < 2))) return;
  const uint32_t columns = tiles ? nx : 2 * (nx - 1);
  const uint32_t rows = tiles ? ny : ny - 1;
  order->reserve(size_t(columns) * rows);
  // A negative component starts the walk at index 0 of that axis; zero or a positive one starts it
  // at the far end.
  const bool columns_ascending = vx < 0, rows_ascending = vy < 0;
  auto column_at = [&](uint32_t i) { return columns_ascending ? i : columns - 1 - i; };
  auto row_at = [&](uint32_t i) { return rows_ascending ? i : rows - 1 - i; };
  // The axis with the larger component becomes the outer loop, so the facets are laid down in
  // whole columns here and in whole rows below. Equal components take the row walk.
  if (std::fabs(vx) > std::fabs(vy)) {
    for (uint32_t i = 0; i < columns; ++i)
      for (uint32_t j = 0; j < rows; ++j) order->push_back(row_at(j) * columns + column_at(i));
    return;
  }
  // In the row walk the two triangles of a cell follow each other, and equal signs of vx and vy
  // call for the odd one first. The row length is even, so the parity of f tells the two apart.
  // With nx = 3, ny = 2 and direction (-1, -1), the order is 1, 0, 3, 2.
  const bool second_first = !tiles && (vx < 0) == (vy < 0);
  for (uint32_t j = 0; j < rows; ++j)
    for (uint32_t i = 0; i < columns; ++i) {
      const uint32_t f = row_at(j) * columns + column_at(i);
      order->push_back(second_first ? (f % 2 == 0 ? f + 1 : f - 1) : f);
    }
}

// Answers null when the base class fails. Arrays that already exist are kept, and the pull relies
// on view_points and color_values being there, since it uses both without a test.
RP_Point_Map3D_Draw *RP_Point_Map3D_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  point_map_draw_keys();
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  color_mode = RP_MAP_COLOR_RADIANCE;
  draw_style = RP_MAP_DRAW_FACETS;
  is_opaque = 1;
  appended_point_count = 0;
  if (!view_points) view_points = static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init());
  if (!palette_colors) palette_colors = point_map_new_colors();
  if (!segment_colors) segment_colors = point_map_new_colors();
  if (!color_table) color_table = point_map_new_colors();
  if (!color_values) color_values = (new KOF_Double_Array)->KOF_init();
  if (attributes) attributes->does_segmentation_stroke = 1;
  return this;
}

RP_Point_Map3D_Draw::~RP_Point_Map3D_Draw() {
  ZQ_RELEASE(view_points);
  ZQ_RELEASE(palette_colors);
  ZQ_RELEASE(segment_colors);
  ZQ_RELEASE(color_table);
  ZQ_RELEASE(color_values);
  ZQ_RELEASE(point_tags);
}

// Refills the derived arrays from the source. Without a mapping or facet corners view_points is
// left empty, which makes HK_draw_in_context return at once.
void RP_Point_Map3D_Draw::HK_pull_source_data() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  RP_Point_Map3D_Source *source = point_map_draw_source(master);
  auto *mapping = dynamic_cast<RP_Perspective_Mapping *>(coordinate_mapping);
  // The mapping gets the current bounds first, because both the projection and the model space
  // below are taken from it.
  rp_depth_set_reference(mapping, m, source ? source->point_bounds : KOG_Box3D{{0, 0, 0}, {0, 0, 0}});
  KOG_Point3D_Array *points = source ? source->points : nullptr;
  if (mapping && points) mapping->RP_project_points_into(points, view_points);
  else view_points->KOF_resize_to_length(0);
  // The loops below append, so the old values must go first. The none and palette modes leave the
  // array empty, as their fills do not read it.
  color_values->KOF_resize_to_length(0);
  if (!source || !points) {
    HK_update_view_frame();
    return;
  }
  // Triangles and tiles alike get one value per facet: radiance from the
  // first three corners, height and distance from all of them.
  const uint32_t k = point_map_corners_per_facet(source);
  // The integer division drops an incomplete facet at the end.
  const uint32_t facets = points->count / k;
  const RP_Depth_Model_Space space(mapping);
  const KOG_Point3D e = space.eye;
  const KOG_Point3D *p = points->elements;
  if (color_mode == RP_MAP_COLOR_RADIANCE) {
    for (uint32_t f = 0; f < facets; ++f) {
      const KOG_Point3D r0 = space.rotated(p[f * k]), r1 = space.rotated(p[f * k + 1]),
                        r2 = space.rotated(p[f * k + 2]);
      const KOG_Point3D a = point_map_sub(r1, r0), b = point_map_sub(r2, r0);
      const KOG_Point3D n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
      const KOG_Point3D to_eye = point_map_sub(e, r0);
      // c is the cosine of the angle between the facet's normal and the line to the eye, so 1
      // means facing it, 0 edge-on and -1 turned away. These are stored as 1, 0.5 and 0. The sign
      // follows the order of the corners. A facet with no area gives 0 / 0, a NaN, and is later
      // left unfilled.
      const double c = (n.x * to_eye.x + n.y * to_eye.y + n.z * to_eye.z) /
                       (std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) *
                        std::sqrt(to_eye.x * to_eye.x + to_eye.y * to_eye.y + to_eye.z * to_eye.z));
      color_values->KOF_double_array_append_element((c + 1) * 0.5);
    }
  } else if (color_mode == RP_MAP_COLOR_HEIGHT) {
    // The value is the mean corner height within the source's value range. For a triangle with
    // heights 2, 4 and 6 in a range of 0 to 10, it is (12 - 0) * 1 / 30 = 0.4.
    const double low = source->value_minimum, factor = 1 / ((source->value_maximum - low) * k);
    for (uint32_t f = 0; f < facets; ++f) {
      double sum = 0;
      for (uint32_t i = 0; i < k; ++i) sum += p[f * k + i].z;
      color_values->KOF_double_array_append_element((sum - k * low) * factor);
    }
  } else if (color_mode == RP_MAP_COLOR_DISTANCE) {
    for (uint32_t f = 0; f < facets; ++f) {
      KOG_Point3D mean{0, 0, 0};
      for (uint32_t i = 0; i < k; ++i) {
        const KOG_Point3D r = space.rotated(p[f * k + i]);
        mean = {mean.x + r.x / k, mean.y + r.y / k, mean.z + r.z / k};
      }
      const KOG_Point3D d = point_map_sub(mean, e);
      color_values->KOF_double_array_append_element(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    }
    // The first pass stored plain distances from the eye to the facet centres; they can be scaled
    // only once the nearest and farthest are known. Distances 5, 7 and 9 become 0, 0.5 and 1.
    const KOF_Min_Max<double> range = color_values->KOF_double_array_minimum_and_maximum();
    const double factor = 1 / (range.maximum - range.minimum);
    for (uint32_t f = 0; f < facets; ++f) color_values->elements[f] = (color_values->elements[f] - range.minimum) * factor;
  }
  HK_update_view_frame();
}

void RP_Point_Map3D_Draw::HK_update_view_frame() { rp_depth_update_view_frame(this, point_tags); }

// Turns the walk over the grid into the facets that can be painted. Without a value array the
// order stays empty, whatever the source's data type.
void RP_Point_Map3D_Draw::RP_facet_order(std::vector<uint32_t> *order) {
  order->clear();
  RP_Point_Map3D_Source *source = point_map_draw_source(master);
  if (!source || !source->points || !source->values || !view_points) return;
  const uint32_t nx = source->x_length, ny = source->y_length;
  if (nx == 0 || ny == 0) return;
  const bool tiles = source->mesh_type != RP_MAP_MESH_TRIANGLES;
  const uint32_t k = point_map_corners_per_facet(source);
  // The count is made in 64 bits so that large grids do not overflow. A 3 x 3 triangle grid needs
  // 9 values, 8 facets and 24 corners.
  const uint64_t facets = tiles ? uint64_t(nx) * ny : 2 * uint64_t(nx - 1) * (ny - 1);
  // The walk reads a value per cell and k view points per facet: data that
  // do not match the grid are not drawn.
  if (source->values->length < uint64_t(nx) * ny || view_points->count != facets * k || source->points->count != facets * k) {
    if (facets > 0)
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("RP_facet_order:"), this, KOF_note("The point map's values or facets do not match its grid; nothing is drawn."));
    return;
  }
  auto *mapping = dynamic_cast<RP_Perspective_Mapping *>(coordinate_mapping);
  const KOG_Point3D v = mapping ? mapping->get_RP_view_direction() : KOG_Point3D{-1, -1, 0};
  std::vector<uint32_t> walk;
  RP_point_map_facet_order(v.x, v.y, nx, ny, tiles, &walk);
  const double *z = source->values->elements;
  const uint32_t columns = tiles ? nx : 2 * (nx - 1);
  order->reserve(walk.size());
  for (uint32_t f : walk) {
    // A facet is left out when the value at its cell's first node is not finite, which is how
    // holes in the data show. For nx = 3, triangles 6 and 7 lie in row 1, cell 1, and both depend
    // on z[4].
    const uint32_t r = f / columns, t = f % columns, c = tiles ? t : t / 2;
    if (std::isfinite(z[size_t(r) * nx + c])) order->push_back(f);
  }
}

void RP_Point_Map3D_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  RP_Point_Map3D_Source *source = point_map_draw_source(master);
  if (!c || !m || !does_draw || !view_points || view_points->count == 0) return;
  if (c->is_printing && !does_print) return;
  if (m->bounds_part) {
    const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
    if (!c->KOT_rect_is_visible(KOT_Float_Box{{float(g.minimum.x), float(g.minimum.y)}, {float(g.maximum.x), float(g.maximum.y)}}))
      return;
  }
  // When the edit part paints from its cache, the facets and the tags below are both skipped.
  // Printing always takes the full path.
  if (KOT_Graphic_Edit *edit = m->edit_part; edit && !c->is_printing && edit->KOT_draw_from_cache(c)) return;
  const bool fills = attributes && attributes->fill_mode != 0;
  const bool strokes = attributes && attributes->stroke_mode != 0;
  if (draw_style == RP_MAP_DRAW_FACETS && source && (fills || strokes)) {
    std::vector<uint32_t> order;
    RP_facet_order(&order);
    const uint32_t k = point_map_corners_per_facet(source);
    ZQ_Ref<KOG_Float_Point_Array> corners(static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init()));
    ZQ_Ref<KOG_Float_Point_Array> outline(static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init()));
    ZQ_Ref<KOG_Hepta_Array> edge_colors(point_map_new_colors());
    corners->KOF_resize_to_length(k);
    outline->KOF_resize_to_length(k + 1);
    edge_colors->KOF_resize_to_length(k);
    // Edge colours are used only when segment_colors holds all k entries of this facet: triangle 2
    // needs entries 6 to 8, so a count of at least 9. Otherwise the facet gets a closed path in
    // the plain stroke colour.
    auto stroke_facet = [&](uint32_t f) {
      attributes->HK_apply_stroke_attributes_to(c);
      if (segment_colors && uint64_t(f + 1) * k <= segment_colors->count) {
        for (uint32_t i = 0; i < k; ++i) edge_colors->elements[i] = segment_colors->elements[f * k + i];
        c->HK_add_colored_polyline_colors(outline.get(), edge_colors.get());
      } else {
        c->HK_begin_path();
        c->HK_add_polyline(corners.get());
        c->HK_close_path();
        c->HK_stroke_path();
      }
    };
    if (fills) attributes->HK_apply_fill_attributes_to(c);
    else attributes->HK_apply_stroke_attributes_to(c);
    for (uint32_t f : order) {
      for (uint32_t i = 0; i < k; ++i) corners->elements[i] = outline->elements[i] = view_points->elements[f * k + i];
      // The outline repeats the first corner, giving k edges for k colours; the plain path has
      // only k points and is closed by the context.
      outline->elements[k] = corners->elements[0];
      if (fills) {
        KOT_Color_Record color;
        // An unfilled facet loses its stroke too. With strokes alone, this test is not made and
        // each facet in the order is outlined.
        if (!RP_fill_color_of_facet_into(f, &color)) continue;
        c->HK_set_fill_color_value(&color);
        c->HK_begin_path();
        c->HK_add_polyline(corners.get());
        c->HK_close_path();
        c->HK_fill_path();
        if (strokes) {
          stroke_facet(f);
          // stroke_facet has put the stroke attributes into the context, so the fill attributes
          // are set again for the next facet.
          attributes->HK_apply_fill_attributes_to(c);
        }
      } else {
        stroke_facet(f);
      }
    }
  }
  if (point_tags) point_tags->HK_draw_tags_in_context(c);
}

// The palette is indexed by facet number, the colour table by colour value. When the answer is
// false, color has not been written.
bool RP_Point_Map3D_Draw::RP_fill_color_of_facet_into(uint32_t f, KOT_Color_Record *color) {
  KOG_Hepta_Array *table = color_mode == RP_MAP_COLOR_PALETTE ? palette_colors : color_table;
  const uint32_t n = table ? table->count : 0;
  if (color_mode == RP_MAP_COLOR_NONE) {
    *color = KOT_Color_Record{};
    return true;
  }
  if (color_mode == RP_MAP_COLOR_PALETTE) {
    const KOG_Color_Record white{0, 1, 1, 1, 1, 0, 0};
    // A palette shorter than the facet list repeats its last entry, and an empty one gives white.
    const KOG_Color_Record &entry = f < n ? table->elements[f] : n ? table->elements[n - 1] : white;
    if (entry.c3 == 0) return false;
    *color = rp_depth_color_record(entry);
    return true;
  }
  const double v = color_values && f < color_values->length ? color_values->elements[f] : NAN;
  if (!std::isfinite(v)) return false;
  // Without a table the value itself goes into three equal components.
  if (n == 0) {
    *color = KOT_Color_Record{0, float(v), float(v), float(v), 1, 0, 0, -1};
    return true;
  }
  // Rounds to the nearest entry: with 5 entries, 0.4 gives floor(1.6 + 0.5) = 2. The range is
  // tested while the index is still a double, because converting a negative or too large one to
  // uint32_t would be undefined.
  const double at = std::floor(v * (n - 1) + 0.5);
  if (at < 0 || at >= n) return false;
  const KOG_Color_Record &entry = table->elements[uint32_t(at)];
  if (entry.c3 == 0) return false;
  *color = rp_depth_color_record(entry);
  return true;
}

KOF_String_List *RP_Point_Map3D_Draw::get_KOF_key_table() { return point_map_draw_keys(); }

// view_points and color_values are left out because the next pull rebuilds them; color_table is
// not written either.
void RP_Point_Map3D_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_encode_with_coder(coder);
  KOF_String **k = point_map_draw_keys()->elements;
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // A history record of the draw part alone goes without the tags.
  const bool leaves_tags = c && c->get_KOT_coder_history_type() == HK_HISTORY_TYPE_DRAW_PART;
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The defaults here are the values KOT_init_with_master sets; keep both in step, since decoding
  // passes the present member as its starting value.
  coder->KOF_encode_unsigned_int_for_key_default(color_mode, k[PMD_KEY_COLOR_MODE], RP_MAP_COLOR_RADIANCE);
  coder->KOF_encode_unsigned_int_for_key_default(draw_style, k[PMD_KEY_DRAW_STYLE], RP_MAP_DRAW_FACETS);
  coder->KOF_encode_bool_for_key_default(is_opaque, k[PMD_KEY_IS_OPAQUE], 1);
  if (point_tags && !leaves_tags) coder->KOF_encode_object_for_key(point_tags, k[PMD_KEY_POINT_TAGS]);
  if (palette_colors) coder->KOF_encode_object_for_key(palette_colors, k[PMD_KEY_PALETTE_COLORS]);
  if (segment_colors) coder->KOF_encode_object_for_key(segment_colors, k[PMD_KEY_SEGMENT_COLORS]);
}

// Does nothing beyond the base class's part when the coder is not a dictionary coder. The derived
// arrays are untouched, so a pull must follow before the decoded colour mode shows.
void RP_Point_Map3D_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = point_map_draw_keys()->elements;
  c->KOF_prepare_nested_coder_for(master);
  uint32_t s = 0;
  color_mode = c->KOF_decode_unsigned_int_for_key_status(color_mode, k[PMD_KEY_COLOR_MODE], &s);
  draw_style = c->KOF_decode_unsigned_int_for_key_status(draw_style, k[PMD_KEY_DRAW_STYLE], &s);
  is_opaque = c->KOF_decode_bool_for_key_status(is_opaque, k[PMD_KEY_IS_OPAQUE], &s);
  ZQ_Root *tags = c->KOT_decode_object_of_class_for_key_status(point_tags, HK_Point_Tag::KOF_class_record(), k[PMD_KEY_POINT_TAGS], &s);
  if (tags != point_tags) point_tags = static_cast<HK_Point_Tag *>(tags);
  ZQ_Root *palette = c->KOT_decode_object_of_class_for_key_status(palette_colors, KOG_Hepta_Array::KOF_class_record(),
                                                                  k[PMD_KEY_PALETTE_COLORS], &s);
  if (palette != palette_colors) palette_colors = static_cast<KOG_Hepta_Array *>(palette);
  // Both colour arrays exist again after decoding, while point_tags may stay null and is tested
  // where it is drawn.
  if (!palette_colors) palette_colors = point_map_new_colors();
  ZQ_Root *edges = c->KOT_decode_object_of_class_for_key_status(segment_colors, KOG_Hepta_Array::KOF_class_record(),
                                                                k[PMD_KEY_SEGMENT_COLORS], &s);
  if (edges != segment_colors) segment_colors = static_cast<KOG_Hepta_Array *>(edges);
  if (!segment_colors) segment_colors = point_map_new_colors();
}

ZQ_DEFINE_CLASS(RP_Point_Map3D_Draw, HK_Graphic_Draw, {}, {})
