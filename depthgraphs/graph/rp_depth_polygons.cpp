/*
 * Draws a set of separate polygons in 3D, sorted by depth and colored by their facing, their
 * distance from the eye, a palette or given values. The source part holds one flat list of
 * vertices plus a count per polygon, and the counts must add up to the vertices before anything is
 * drawn. HK_pull_source_data projects the vertices, works out shades and color values and sorts
 * the polygons; HK_draw_in_context then paints from the sorted arrays without looking at the
 * source. The edit part appends cuboids and creates new graphics. After it changes the vertices,
 * the source's HK_update_geometry has to run so that the bounds and the mapping follow.
 */
#include "depthgraphs/graph/internal/rp_depth_kind_support.h"
#include "engine/kinds/hk_depth_effect.h"
#include "depthgraphs/graph/rp_depth_polygons.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_edit.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr const char *k_poly_bundle = "Quorvel_RP";
constexpr const char *k_poly_title = "Polygons";
constexpr const char *k_poly_identifier = "RPB_Polygons";
constexpr const char *k_poly_help_page = "Data3DGraphics/Volume/index.html";
// Relative, not absolute: RP_compare_depth_ranges multiplies it by the larger of the two depths
// compared.
constexpr double k_poly_depth_tolerance = 1e-11;
constexpr uint32_t k_poly_cuboid_faces = 6;
constexpr uint32_t k_poly_quad = 4;

// The values index the table array in poly_keys, which has room for exactly these four.
enum Poly_Key_Table : int { POLY_KEYS_MASTER, POLY_KEYS_SOURCE, POLY_KEYS_DRAW, POLY_KEYS_EDIT };

KOF_String_List *poly_keys(int which) {
  static std::once_flag once;
  static KOF_String_List *tables[4] = {};
  // The encode and decode methods pick keys by position, so the order inside each list matters: in
  // the draw list, draw_style is entry 3 and point_tags entry 1. Inserting a key in the middle
  // would shift the others.
  std::call_once(once, [] {
    tables[POLY_KEYS_MASTER] = hk_parts::make_key_table({"reserved"});
    tables[POLY_KEYS_SOURCE] = hk_parts::make_key_table({"points", "vertex_counts"});
    tables[POLY_KEYS_DRAW] = hk_parts::make_key_table({"color_mode", "point_tags", "palette_colors", "draw_style", "is_opaque"});
    tables[POLY_KEYS_EDIT] = hk_parts::make_key_table({"reserved"});
  });
  return tables[which];
}

HK_Class_Information *poly_record() {
  // Each entry pairs a name with its length, so both have to change together; "RP_Polygons3D" has
  // 13 characters. The role of an entry follows from its position, which is why unused places are
  // filled with null entries.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"RP_Polygons3D", 13}, {"RP_Polygons3D_Source", 20}, {"RP_Polygons3D_Draw", 18},   {nullptr, 0},
      {nullptr, 0},          {nullptr, 0},                 {nullptr, 0},                 {"RP_Polygons3D_Edit", 18},
      HK_UNDEFINED_CLASS(RP_Polygons3D_Control), {nullptr, 0},         {"ZQPUBLIC_PerspectivePolygons", 28}};
  static RP_Depth_Class_Records records;
  return rp_depth_class_record(records, table);
}

std::atomic<HK_Kind_Descriptor *> poly_descriptor{nullptr};
const RP_Depth_Kind_Texts k_poly_texts = {k_poly_bundle, k_poly_title, k_poly_identifier, k_poly_help_page, nullptr, 0};

HK_Kind_Descriptor *poly_install(HK_Kind_Descriptor *made) {
  return rp_depth_install_descriptor(poly_descriptor, made);
}

HK_Kind_Descriptor *poly_describe(int32_t phase, uint32_t run_mode) {
  return rp_depth_describe_kind(k_poly_texts, phase, run_mode);
}

RP_Polygons3D_Source *poly_source_of(ZQ_Root *master) { return rp_depth_source_of<RP_Polygons3D_Source>(master); }

RP_Polygons3D_Draw *poly_draw_of(ZQ_Root *master) { return rp_depth_draw_of<RP_Polygons3D_Draw>(master); }

void poly_report(ZQ_Root *object, const char *selector, const char *text) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(KOF_selector_from_name(selector), object,
                                                                                     KOF_note(text));
}

template <typename Array>
Array *poly_new_array() {
  // The new array belongs to the caller, who has to release it, as the part destructors do, or
  // wrap it in a ZQ_Ref.
  return static_cast<Array *>((new Array)->KOF_init());
}

}  // namespace

bool RP_polygon_counts_fit(KOG_Point3D_Array *points, KOF_Unsigned_Array *counts) {
  // No counts means no polygons, which is valid whatever the points are, even when they are null.
  if (!counts || counts->length == 0) return true;
  uint64_t sum = 0;
  for (uint32_t i = 0; i < counts->length; ++i) {
    // The minimum of three matters beyond this check: the shading reads the first three vertices
    // of each polygon without testing again.
    const uint32_t n = counts->elements[i];
    if (n < RP_POLYGON_VERTEX_MINIMUM || n > RP_POLYGON_VERTEX_LIMIT) return false;
    // Summed in 64 bits, so a long list of counts cannot wrap around and match by accident.
    sum += n;
  }
  // The match must be exact. Counts 4 and 3 fit 7 points, but not 6 or 8.
  return points && sum == points->count;
}

int32_t RP_compare_depth_ranges(KOG_Point a, KOG_Point b) {
  // Each argument is a depth range, with the smallest depth in x and the largest in y. The result
  // is 2 if a is greater, 3 if b is greater and 1 if they agree within the tolerance. The smallest
  // depths decide first.
  const double t = k_poly_depth_tolerance * (a.x > b.x ? a.x : b.x);
  const double dx = a.x - b.x;
  if (dx > t) return 2;
  if (-t > dx) return 3;
  // Reached only when the smallest depths agree. For (5,6) against (5,7) the difference here is
  // -1, far beyond the tolerance of about 7e-11, so the result is 3.
  const double u = k_poly_depth_tolerance * (a.y > b.y ? a.y : b.y);
  const double dy = a.y - b.y;
  if (dy > u) return 2;
  if (-u > dy) return 3;
  return 1;
}

// ---- Master ----

HK_Class_Information *RP_Polygons3D::HK_class_information() {
  poly_keys(POLY_KEYS_MASTER);
  return poly_record();
}

RP_Polygons3D *RP_Polygons3D::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  // Makes sure the key table and the class record exist before the base initializer runs.
  HK_class_information();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

ZQ_Root *RP_Polygons3D::KOT_decoded_instance_with(KOF_Keyed_Coder *coder) {
  // Declines to create an instance, returning null, unless the helper accepts the coder's
  // surroundings.
  if (!rp_depth_decodes_under_perspective(coder)) return nullptr;
  return (new RP_Polygons3D)->KOF_init_and_decode_with_coder(coder);
}

KOF_String_List *RP_Polygons3D::get_KOF_key_table() { return poly_keys(POLY_KEYS_MASTER); }

// ---- Source ----

RP_Polygons3D_Source *RP_Polygons3D_Source::KOT_init_with_master(ZQ_Root *master_object) {
  poly_keys(POLY_KEYS_SOURCE);
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  // The null tests keep an array that is already in place and make sure that both exist once
  // initialization succeeds.
  if (!points) points = static_cast<KOG_Point3D_Array *>((new KOG_Point3D_Array)->KOF_init_with_capacity(0));
  if (!vertex_counts) vertex_counts = poly_new_array<KOF_Unsigned_Array>();
  bounds_status = 0;
  point_bounds = {{0, 0, 0}, {0, 0, 0}};
  data_operation = nullptr;
  return this;
}

RP_Polygons3D_Source::~RP_Polygons3D_Source() {
  ZQ_RELEASE(points);
  ZQ_RELEASE(vertex_counts);
  ZQ_RELEASE(data_operation);
}

void RP_Polygons3D_Source::set_RP_vertex_counts(KOF_Unsigned_Array *value) {
  // The counts are checked against the current points, so new points have to be in place before
  // the counts that describe them. Passing the array already held skips the check.
  if (value != vertex_counts && !RP_polygon_counts_fit(points, value)) {
    poly_report(this, "set_RP_vertex_counts:",
                "Polygon vertex counts must be 3 to 128 each and add up to the vertices; the counts are refused.");
    // The setter takes over the caller's reference, so a refused array is released here; the
    // counts held before stay in force.
    if (value) value->KOF_release();
    return;
  }
  vertex_counts = value;
}

void RP_Polygons3D_Source::HK_update_geometry() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (points && points->count > 0) {
    // Starts from the previous box and hands it to the bounds search to be updated; a local copy
    // is written back afterwards.
    KOG_Box3D box = point_bounds;
    bounds_status = points->KOG_finite_bounds3d(&box);
    point_bounds = box;
  } else {
    // Without points the box collapses to the origin, so the mapping is not left with the extent
    // of polygons that are gone.
    point_bounds = {{0, 0, 0}, {0, 0, 0}};
  }
  // Passes the box on to the perspective mapping, which HK_pull_source_data later uses for the
  // projection.
  rp_depth_set_reference(rp_depth_mapping_of(m), m, point_bounds);
}

// This override and the two after it do nothing on purpose of the data: the vertices are 3D
// coordinates, and a 2D frame, a 2D transform or a reversed path leaves them unchanged.
void RP_Polygons3D_Source::HK_set_frame(KOT_Rectangle) {}

void RP_Polygons3D_Source::KOT_compute_linear_mapping(KOT_Transform) {}

void RP_Polygons3D_Source::KOT_reverse_path_direction() {}

KOF_String_List *RP_Polygons3D_Source::get_KOF_key_table() { return poly_keys(POLY_KEYS_SOURCE); }

void RP_Polygons3D_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  KOF_String **k = poly_keys(POLY_KEYS_SOURCE)->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The keys are taken by position: 0 for the points, 1 for the counts, as in the decoder.
  if (points) coder->KOF_encode_object_for_key(points, k[0]);
  if (vertex_counts) coder->KOF_encode_object_for_key(vertex_counts, k[1]);
}

void RP_Polygons3D_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // Without a dictionary coder only the base class values are read, and the arrays keep their
  // present content.
  if (!c) return;
  KOF_String **k = poly_keys(POLY_KEYS_SOURCE)->elements;
  c->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(points, KOG_Point3D_Array::KOF_class_record(), k[0], &s);
  // The current array is offered to the decoder, and a pointer is stored only if it differs. A
  // null result becomes an empty array, because the check below and the resizing use the arrays
  // directly.
  if (read != points) points = read ? static_cast<KOG_Point3D_Array *>(read) : static_cast<KOG_Point3D_Array *>((new KOG_Point3D_Array)->KOF_init_with_capacity(0));
  read = c->KOT_decode_object_of_class_for_key_status(vertex_counts, KOF_Unsigned_Array::KOF_class_record(), k[1], &s);
  if (read != vertex_counts) vertex_counts = read ? static_cast<KOF_Unsigned_Array *>(read) : poly_new_array<KOF_Unsigned_Array>();
  // An archive whose counts do not describe its vertices holds no polygons.
  if (!RP_polygon_counts_fit(points, vertex_counts)) {
    poly_report(this, "KOF_decode_values_from_coder:",
                "The archived polygon vertex counts do not describe the vertices; the polygons are left out.");
    // Both are emptied together; clearing only one would leave points without counts or counts
    // without points.
    points->KOF_resize_to_length(0);
    vertex_counts->KOF_resize_to_length(0);
  }
}

// ---- Draw part ----

RP_Polygons3D_Draw *RP_Polygons3D_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  poly_keys(POLY_KEYS_DRAW);
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  // Defaults for a new draw part. HK_draw_in_context paints polygons only when draw_style is 1, so
  // this value is what makes a new graphic visible.
  color_mode = RP_POLY_COLOR_RADIANCE;
  draw_style = 1;
  is_opaque = 0;
  appended_point_count = 0;
  // From here on the arrays can be resized without null tests, as HK_pull_source_data does.
  if (!view_points) view_points = poly_new_array<KOG_Float_Point_Array>();
  if (!palette_colors) palette_colors = poly_new_array<KOG_Hepta_Array>();
  if (!color_table) color_table = poly_new_array<KOG_Hepta_Array>();
  if (!color_values) color_values = poly_new_array<KOF_Double_Array>();
  if (!order) order = poly_new_array<KOF_Unsigned_Array>();
  if (!first_vertices) first_vertices = poly_new_array<KOF_Unsigned_Array>();
  if (!drawn_counts) drawn_counts = poly_new_array<KOF_Unsigned_Array>();
  if (!drawn_color_values) drawn_color_values = poly_new_array<KOF_Double_Array>();
  if (!shades) shades = poly_new_array<KOF_Double_Array>();
  // The base initializer may leave no attributes, so they are adjusted only if present. Strokes
  // start switched off, which limits painting to fills.
  if (attributes) {
    attributes->stroke_mode = 0;
    attributes->does_segmentation_stroke = 1;
    attributes->is_stroke_antialiased = 0;
    attributes->is_fill_antialiased = 0;
  }
  return this;
}

RP_Polygons3D_Draw::~RP_Polygons3D_Draw() {
  ZQ_RELEASE(view_points);
  ZQ_RELEASE(palette_colors);
  ZQ_RELEASE(color_table);
  ZQ_RELEASE(color_values);
  ZQ_RELEASE(order);
  ZQ_RELEASE(first_vertices);
  ZQ_RELEASE(drawn_counts);
  ZQ_RELEASE(drawn_color_values);
  ZQ_RELEASE(shades);
  ZQ_RELEASE(point_tags);
}

void RP_Polygons3D_Draw::HK_update_view_frame() { rp_depth_update_view_frame(this, point_tags); }

void RP_Polygons3D_Draw::HK_pull_source_data() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  RP_Polygons3D_Source *source = poly_source_of(master);
  auto *mapping = dynamic_cast<RP_Perspective_Mapping *>(coordinate_mapping);
  // Gives the mapping the current bounds before any point is projected or rotated with it. Without
  // a source it gets an empty box.
  rp_depth_set_reference(mapping, m, source ? source->point_bounds : KOG_Box3D{{0, 0, 0}, {0, 0, 0}});
  KOG_Point3D_Array *V = source ? source->points : nullptr;
  KOF_Unsigned_Array *C = source ? source->vertex_counts : nullptr;
  if (mapping && V) mapping->RP_project_points_into(V, view_points);
  else view_points->KOF_resize_to_length(0);
  // Counts that do not describe the vertices draw nothing.
  const bool fits = V && C && RP_polygon_counts_fit(V, C) && view_points->count == V->count;
  // With n = 0 every loop below is skipped and the sorted arrays end up empty, so polygons from an
  // earlier call are not drawn again.
  const uint32_t n = fits ? C->length : 0;
  const RP_Depth_Model_Space space(mapping);
  // The eye position is used with rotated vertices below, so distances and facing are computed in
  // that one space.
  const KOG_Point3D e = space.eye;
  std::vector<KOG_Point> ranges(n);
  std::vector<uint32_t> firsts(n);
  first_vertices->KOF_resize_to_length(0);
  // Running start of each polygon in the flat vertex list. Counts 4, 3 and 5 give the starts 0, 4
  // and 7.
  uint32_t at = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // Takes the x coordinate after rotation as depth and keeps the smallest and largest value over
    // the polygon's vertices. The first vertex seeds both, which is possible because a fitting
    // count is never zero.
    double lo = space.rotated(V->elements[at]).x, hi = lo;
    for (uint32_t j = 1; j < C->elements[i]; ++j) {
      const double d = space.rotated(V->elements[at + j]).x;
      if (d < lo) lo = d;
      if (d > hi) hi = d;
    }
    ranges[i] = {lo, hi};
    firsts[i] = at;
    at += C->elements[i];
  }
  // All shades stay 0 in the mode without colors, where the fill loop does not run.
  std::vector<double> shade(n, 0);
  if (color_mode != RP_POLY_COLOR_NONE)
    for (uint32_t i = 0; i < n; ++i) {
      // Facing is judged from the first three vertices only, so their order decides which side is
      // the front, and a bent polygon counts as flat.
      const KOG_Point3D r0 = space.rotated(V->elements[firsts[i]]), r1 = space.rotated(V->elements[firsts[i] + 1]),
                        r2 = space.rotated(V->elements[firsts[i] + 2]);
      const KOG_Point3D a{r1.x - r0.x, r1.y - r0.y, r1.z - r0.z}, b{r2.x - r0.x, r2.y - r0.y, r2.z - r0.z};
      // The cross product of two edges gives the normal. Swapping the second and third vertices
      // reverses it.
      const KOG_Point3D nn{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
      const KOG_Point3D to_eye{e.x - r0.x, e.y - r0.y, e.z - r0.z};
      // Cosine of the angle between the normal and the direction to the eye. Three vertices on one
      // line give a zero normal and so NaN, which fails the s > 0.5 test when drawing.
      const double c = (nn.x * to_eye.x + nn.y * to_eye.y + nn.z * to_eye.z) /
                       (std::sqrt(nn.x * nn.x + nn.y * nn.y + nn.z * nn.z) *
                        std::sqrt(to_eye.x * to_eye.x + to_eye.y * to_eye.y + to_eye.z * to_eye.z));
      // Moves -1 to 1 into 0 to 1: facing the eye gives 1, edge-on 0.5 and turned away 0. With
      // edges (0,1,0) and (0,0,1) the normal is (1,0,0); an eye at (5,0,0) seen from vertex
      // (0,0,0) gives c = 1 and shade 1.
      shade[i] = (c + 1) * 0.5;
    }
  // The radiance and distance modes overwrite color_values. In other modes the array keeps the
  // values it was given, one per polygon as RP_append_cuboid_center_half_size_value appends them.
  if (color_mode == RP_POLY_COLOR_RADIANCE) {
    color_values->KOF_resize_to_length(0);
    color_values->KOF_double_array_append_elements_count(shade.data(), n);
  } else if (color_mode == RP_POLY_COLOR_DISTANCE) {
    color_values->KOF_resize_to_length(0);
    for (uint32_t i = 0; i < n; ++i) {
      KOG_Point3D mean{0, 0, 0};
      const uint32_t k = C->elements[i];
      for (uint32_t j = 0; j < k; ++j) {
        const KOG_Point3D r = space.rotated(V->elements[firsts[i] + j]);
        // Divides before adding, so the mean builds up directly and needs no final division.
        mean = {mean.x + r.x / k, mean.y + r.y / k, mean.z + r.z / k};
      }
      // Holds the plain distance for now; the loop after the range search scales it in place.
      color_values->KOF_double_array_append_element(std::hypot(mean.x - e.x, mean.y - e.y, mean.z - e.z));
    }
    const KOF_Min_Max<double> range = color_values->KOF_double_array_minimum_and_maximum();
    // Equal distances all take 0 rather than a division by nothing.
    const double span = range.maximum - range.minimum;
    for (uint32_t i = 0; i < n; ++i)
      color_values->elements[i] = span > 0 ? (color_values->elements[i] - range.minimum) * (1 / span) : 0;
  }
  // Deepest first: a shell sort moving each pair before any it compares
  // greater than (safe for a comparison that is not a strict order).
  std::vector<uint32_t> perm(n);
  // The sort moves indices, not polygons, so the ranges, shades and counts stay in source order
  // and are looked up through perm afterwards.
  for (uint32_t i = 0; i < n; ++i) perm[i] = i;
  for (uint32_t gap = n / 2; gap > 0; gap /= 2)
    for (uint32_t i = gap; i < n; ++i)
      for (uint32_t j = i; j >= gap && RP_compare_depth_ranges(ranges[perm[j]], ranges[perm[j - gap]]) == 2; j -= gap)
        std::swap(perm[j], perm[j - gap]);
  order->KOF_resize_to_length(0);
  // Keeps the mapping from drawing position to source polygon next to the sorted arrays.
  order->KOF_unsigned_array_append_elements_count(perm.data(), n);
  first_vertices->KOF_resize_to_length(n);
  drawn_counts->KOF_resize_to_length(n);
  drawn_color_values->KOF_resize_to_length(n);
  shades->KOF_resize_to_length(n);
  // Fills four parallel arrays in drawing order: entry k of each describes the k-th polygon to
  // paint. They must be written together, because drawing combines them by the same index.
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t p = perm[k];
    // The start offset travels with the polygon, since after sorting it can no longer be found by
    // adding up counts.
    first_vertices->elements[k] = firsts[p];
    drawn_counts->elements[k] = C->elements[p];
    // A polygon without a value gets NaN, which the color lookup when drawing turns into a skip
    // rather than a wrong color.
    drawn_color_values->elements[k] = p < color_values->length ? color_values->elements[p] : NAN;
    shades->elements[k] = shade[p];
  }
  // Comes last, because the view frame depends on the view points just projected.
  HK_update_view_frame();
}

void RP_Polygons3D_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!c || !m || !does_draw || !view_points || view_points->count == 0) return;
  if (c->is_printing && !does_print) return;
  if (m->bounds_part) {
    const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
    // Leaves early when the graphic's bounds lie outside the visible area. Without a bounds part
    // the check is passed over and drawing goes on.
    if (!c->KOT_rect_is_visible(KOT_Float_Box{{float(g.minimum.x), float(g.minimum.y)}, {float(g.maximum.x), float(g.maximum.y)}}))
      return;
  }
  // The cached image is used on screen only; printing goes through the full drawing below.
  if (KOT_Graphic_Edit *edit = m->edit_part; edit && !c->is_printing && edit->KOT_draw_from_cache(c)) return;
  const uint32_t n = drawn_counts ? drawn_counts->length : 0;
  if (draw_style == 1 && n > 0 && attributes) {
    // One buffer is reused for all polygons. The ZQ_Ref releases it on leaving the block.
    ZQ_Ref<KOG_Float_Point_Array> polygon(poly_new_array<KOG_Float_Point_Array>());
    const bool stroke = attributes->stroke_mode != 0;
    auto copy_polygon = [&](uint32_t k) -> bool {
      const uint32_t first = first_vertices->elements[k], count = drawn_counts->elements[k];
      // Checks the run against the current view points, as the sorted arrays were made by an
      // earlier call. The sum is taken in 64 bits so that it cannot wrap past the check.
      if (count > RP_POLYGON_VERTEX_LIMIT || uint64_t(first) + count > view_points->count) return false;
      polygon->KOF_resize_to_length(count);
      for (uint32_t i = 0; i < count; ++i) polygon->elements[i] = view_points->elements[first + i];
      return true;
    };
    // Strokes whatever the shared buffer holds, so a successful copy_polygon(k) has to come
    // directly before it.
    auto stroke_polygon = [&]() {
      c->HK_begin_path();
      c->HK_add_polyline(polygon.get());
      c->HK_close_path();
      c->HK_stroke_path();
    };
    if (color_mode != RP_POLY_COLOR_NONE && attributes->fill_mode != 0) {
      attributes->HK_apply_fill_attributes_to(c);
      KOG_Hepta_Array *table = color_mode == RP_POLY_COLOR_PALETTE ? palette_colors : color_table;
      const uint32_t count = table ? table->count : 0;
      const KOG_Color_Record white{0, 1, 1, 1, 1, 0, 0};
      // Used in palette mode for drawing positions beyond the table: with 3 entries, the fourth
      // and later polygons take the third color. An empty table gives white.
      const KOG_Color_Record fallback = count ? table->elements[count - 1] : white;
      for (uint32_t k = 0; k < n; ++k) {
        KOT_Color_Record color;
        if (color_mode == RP_POLY_COLOR_PALETTE) {
          // Palette entries go by k, the position in the drawing order, not by the polygon's place
          // in the source.
          const KOG_Color_Record &entry = k < count ? table->elements[k] : fallback;
          color = rp_depth_color_record(entry);
        } else {
          const double v = drawn_color_values->elements[k];
          if (count) {
            // Rounds to the nearest entry. With 256 entries, v = 0.5 gives 0.5 * 255 + 0.5 = 128,
            // so entry 128.
            const double index = std::floor(v * (count - 1) + 0.5);
            // Written as a negated test so that NaN is rejected too. A value too far outside 0 to
            // 1 skips the polygon altogether, its outline included.
            if (!(index >= 0 && index < count)) continue;
            color = rp_depth_color_record(table->elements[uint32_t(index)]);
          } else {
            if (!std::isfinite(v)) continue;
            // Without a color table the value itself serves as an equal level in three components,
            // so a higher value gives a lighter gray.
            color = KOT_Color_Record{0, float(v), float(v), float(v), 1, 0, 0, -1};
          }
        }
        if (color.component_4 == 0) continue;
        c->HK_set_fill_color_value(&color);
        const double s = shades->elements[k];
        // Polygons turned away from the eye, with shades up to 0.5, are not filled. They are still
        // copied when strokes are on, because their outlines are drawn.
        if (!(s > 0.5 || stroke) || !copy_polygon(k)) continue;
        if (s > 0.5) {
          c->HK_begin_path();
          c->HK_add_polyline(polygon.get());
          c->HK_close_path();
          c->HK_fill_path();
        }
        // Each outline is drawn right after its own fill, so that a nearer polygon painted later
        // can cover it. One pass of strokes at the end would show every outline through.
        if (stroke) {
          attributes->HK_apply_stroke_attributes_to(c);
          stroke_polygon();
          // Puts the fill attributes back for the next polygon, whose color is then set on top of
          // them.
          attributes->HK_apply_fill_attributes_to(c);
        }
      }
    } else if (stroke) {
      attributes->HK_apply_stroke_attributes_to(c);
      for (uint32_t k = 0; k < n; ++k)
        if (copy_polygon(k)) stroke_polygon();
    }
  }
  // Tags are painted last, over the polygons, and also when the draw style paints no polygons.
  if (point_tags) point_tags->HK_draw_tags_in_context(c);
}

KOF_String_List *RP_Polygons3D_Draw::get_KOF_key_table() { return poly_keys(POLY_KEYS_DRAW); }

void RP_Polygons3D_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_encode_with_coder(coder);
  KOF_String **k = poly_keys(POLY_KEYS_DRAW)->elements;
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The view points and the sorted arrays are not written, because HK_pull_source_data derives
  // them from the source. Keys are picked by table position, which differs from the order of these
  // calls.
  coder->KOF_encode_unsigned_int_for_key_default(color_mode, k[0], RP_POLY_COLOR_RADIANCE);
  coder->KOF_encode_unsigned_int_for_key_default(draw_style, k[3], 1);
  coder->KOF_encode_bool_for_key_default(is_opaque, k[4], 1);
  // Left out for a history record of the draw part alone; every other coder gets the tags if there
  // are any.
  if (point_tags && !(c && c->get_KOT_coder_history_type() == HK_HISTORY_TYPE_DRAW_PART))
    coder->KOF_encode_object_for_key(point_tags, k[1]);
  if (palette_colors) coder->KOF_encode_object_for_key(palette_colors, k[2]);
}

void RP_Polygons3D_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = poly_keys(POLY_KEYS_DRAW)->elements;
  c->KOF_prepare_nested_coder_for(master);
  uint32_t s = 0;
  color_mode = c->KOF_decode_unsigned_int_for_key_status(color_mode, k[0], &s);
  draw_style = c->KOF_decode_unsigned_int_for_key_status(draw_style, k[3], &s);
  is_opaque = c->KOF_decode_bool_for_key_status(is_opaque, k[4], &s);
  ZQ_Root *tags = c->KOT_decode_object_of_class_for_key_status(point_tags, HK_Point_Tag::KOF_class_record(), k[1], &s);
  // The result may be null, which leaves the graphic without tags. The cast below copes with that,
  // since dynamic_cast of a null pointer gives null.
  if (tags != point_tags) point_tags = static_cast<HK_Point_Tag *>(tags);
  // Decoded tags are drawn at this part's view points.
  if (auto *list_tags = dynamic_cast<HK_Point_List_Tag *>(point_tags)) list_tags->set_HK_view_point_list(view_points);
  ZQ_Root *palette = c->KOT_decode_object_of_class_for_key_status(palette_colors, KOG_Hepta_Array::KOF_class_record(), k[2], &s);
  if (palette != palette_colors) palette_colors = static_cast<KOG_Hepta_Array *>(palette);
  // Unlike the tags, the palette must exist after decoding, so a null result is replaced by an
  // empty array.
  if (!palette_colors) palette_colors = poly_new_array<KOG_Hepta_Array>();
}

// ---- Edit part ----

extern "C" void RP_describe_polygons_kind(int32_t phase, uint32_t run_mode) { poly_install(poly_describe(phase, run_mode)); }

extern "C" void RP_polygons3d_class_setup(int32_t phase, uint32_t run_mode) {
  if (phase != 1) return;
  static std::once_flag once;
  // The run mode of the first call with phase 1 is the one that counts; further calls have no
  // effect.
  std::call_once(once, [run_mode] {
    poly_keys(POLY_KEYS_MASTER);
    poly_record();
    rp_depth_finish_kind(poly_descriptor, k_poly_texts, run_mode);
  });
}

RP_Polygons3D_Edit *RP_Polygons3D_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  poly_keys(POLY_KEYS_EDIT);
  if (!HK_Polygon_Edit::KOT_init_with_master(master_object)) return nullptr;
  // Set after the base initializer so that its choices do not overwrite them. Decoding clears
  // handle_mask again for the same reason.
  handle_mask = 0;
  is_closed = 0;
  hits_fill = 1;
  return this;
}

HK_Kind_Descriptor *RP_Polygons3D_Edit::HK_kind_descriptor() {
  return rp_depth_kind_descriptor(poly_descriptor, k_poly_texts);
}

ZQ_Root *RP_Polygons3D_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent) {
  return rp_depth_new_graphic(kind, variant, parent, RP_new_graphic_of_kind_variant_in_graph,
                              RP_new_graph_with_graphic_of_kind_variant_parent);
}

ZQ_Root *RP_Polygons3D_Edit::RP_new_graphic_of_kind_variant_in_graph(ZQ_Class *, uint32_t, ZQ_Root *layer_object) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(layer_object);
  KOT_Graphic_Master *graphic = RP_Polygons3D::HK_class_information()->HK_new_graphic_with_parent(layer);
  RP_Polygons3D_Source *source = poly_source_of(graphic);
  RP_Polygons3D_Draw *draw = poly_draw_of(graphic);
  auto *edit = graphic ? dynamic_cast<RP_Polygons3D_Edit *>(graphic->edit_part) : nullptr;
  // Without a source or draw part there is nothing to fill, so the graphic is returned as made.
  if (!source || !draw) return graphic;
  rp_depth_mark_new_edit(edit);
  rp_depth_set_new_solid_attributes(draw->attributes);
  // Makes room for 6 * 4 = 24 vertices up front, so appending the cuboid need not grow the array.
  source->points->KOF_ensure_capacity(k_poly_cuboid_faces * k_poly_quad);
  if (edit) {
    // Center 1.5 and half size 0.5 give a cube from 1 to 2 on every axis.
    edit->RP_append_cuboid_center_half_size_value({1.5, 1.5, 1.5}, {0.5, 0.5, 0.5}, 1.0);
    edit->fill_color_table();
  }
  // Follows the append, which only adds data; the bounds and the mapping's reference are brought
  // up to date here.
  source->HK_update_geometry();
  return graphic;
}

ZQ_Root *RP_Polygons3D_Edit::RP_new_graph_with_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent) {
  return rp_depth_new_graph_holding(kind, variant, parent, RP_new_graphic_of_kind_variant_in_graph);
}

uint32_t RP_Polygons3D_Edit::KOT_layer_edit_capabilities(ZQ_Root *) { return 0; }

void RP_Polygons3D_Edit::fill_color_table() { rp_depth_fill_color_table(fill_gradient, poly_draw_of(hk_master())); }

void RP_Polygons3D_Edit::RP_clear_polygons() {
  RP_Polygons3D_Source *source = poly_source_of(hk_master());
  RP_Polygons3D_Draw *draw = poly_draw_of(hk_master());
  // Points, counts and color values are emptied together, so the counts still fit the points. The
  // bounds and the sorted draw arrays are not touched; a caller has to run HK_update_geometry as
  // the creation code does.
  if (source && source->points) source->points->KOF_resize_to_length(0);
  if (source && source->vertex_counts) source->vertex_counts->KOF_resize_to_length(0);
  if (draw && draw->color_values) draw->color_values->KOF_resize_to_length(0);
}

void RP_Polygons3D_Edit::RP_append_cuboid_center_half_size_value(KOG_Point3D c, KOG_Point3D h, double value) {
  RP_Polygons3D_Source *source = poly_source_of(hk_master());
  RP_Polygons3D_Draw *draw = poly_draw_of(hk_master());
  // Returns before anything is appended, so points and counts cannot get out of step.
  if (!source || !source->points || !source->vertex_counts) return;
  // Lower and upper bound per axis. For the example cube l is (1,1,1) and u is (2,2,2), so corner
  // "ull" is the point (2,1,1).
  const double l[3] = {c.x - h.x, c.y - h.y, c.z - h.z}, u[3] = {c.x + h.x, c.y + h.y, c.z + h.z};
  // Corner codes: 'l' or 'u' per axis, faces in their archived order.
  static const char *const faces[k_poly_cuboid_faces][k_poly_quad] = {
      {"lll", "ull", "uul", "lul"}, {"llu", "ulu", "ull", "lll"}, {"luu", "uuu", "ulu", "llu"},
      {"lul", "uul", "uuu", "luu"}, {"ull", "ulu", "uuu", "uul"}, {"llu", "lll", "lul", "luu"}};
  // The faces do not share vertices: each adds its own four points, so 8 corners become 24 points.
  // With positive half sizes, the first three corners of each face give a normal pointing into the
  // cuboid. Changing the corner order of one face would flip its shade around 0.5 and so when it
  // is filled.
  for (const auto &face : faces) {
    for (const char *corner : face)
      source->points->KOG_append_point3d({corner[0] == 'l' ? l[0] : u[0], corner[1] == 'l' ? l[1] : u[1], corner[2] == 'l' ? l[2] : u[2]});
    source->vertex_counts->KOF_unsigned_array_append_element(k_poly_quad);
    // One value per face, not per vertex, keeps color_values in step with the counts.
    if (draw && draw->color_values) draw->color_values->KOF_double_array_append_element(value);
  }
}

void RP_Polygons3D_Edit::HK_ensure_point_tags() {
  KOT_Graphic_Master *m = hk_master();
  RP_Polygons3D_Draw *draw = poly_draw_of(m);
  // Calling it again changes nothing once tags exist, so their settings survive.
  if (!draw || draw->point_tags) return;
  auto *tags = static_cast<HK_Point_List_Tag *>((new HK_Point_Tag_Variant_2)->HK_init_with_data_graphic(m));
  draw->set_HK_point_tags(tags);  // the draw part owns them
  // Ties the tags to the draw part's view points, which HK_pull_source_data refills in place; the
  // decoder sets up the same link.
  if (tags) tags->set_HK_view_point_list(draw->view_points);
}

ZQ_Root *RP_Polygons3D_Edit::HK_vertex_index_helper_font() {
  RP_Polygons3D_Draw *draw = poly_draw_of(hk_master());
  // Asks with null when there are no tags; neither this getter nor the setter below creates them.
  return HK_point_tag_label_font(draw ? draw->point_tags : nullptr);
}

void RP_Polygons3D_Edit::set_HK_vertex_index_helper_font(ZQ_Root *font) {
  RP_Polygons3D_Draw *draw = poly_draw_of(hk_master());
  HK_set_point_tag_label_font(draw ? draw->point_tags : nullptr, font);
}

uint8_t RP_Polygons3D_Edit::KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) {
  return rp_depth_describe_missing_edit_capability(message, record);
}

void RP_Polygons3D_Edit::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = hk_master();
  RP_Polygons3D_Draw *draw = poly_draw_of(m);
  if (!c || !m || !draw || !draw->view_points) return;
  rp_depth_draw_edit_polyline(this, c, m, draw->attributes, draw->view_points, draw->point_tags);
}

void RP_Polygons3D_Edit::KOT_clear_cached_image(ZQ_Root *object) {
  HK_Polygon_Edit::KOT_clear_cached_image(object);
  RP_Polygons3D_Draw *draw = poly_draw_of(hk_master());
  // The draw part's tags keep their own cached image, so they are told separately from the base
  // class.
  if (draw && draw->point_tags) draw->point_tags->KOT_clear_cached_image(object);
}

KOF_String_List *RP_Polygons3D_Edit::get_KOF_key_table() { return poly_keys(POLY_KEYS_EDIT); }

void RP_Polygons3D_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Edit::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
}

void RP_Polygons3D_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Edit::KOF_decode_values_from_coder(coder);
  // Discards any mask read by the base class, matching the state after KOT_init_with_master.
  handle_mask = 0;
  coder->KOF_prepare_nested_coder_for(this);
  RP_Polygons3D_Draw *draw = poly_draw_of(hk_master());
  // Only an empty table is refilled from the gradient, so colors already present are not
  // overwritten.
  if (draw && draw->color_table && draw->color_table->count == 0) fill_color_table();
}

ZQ_DEFINE_CLASS(RP_Polygons3D, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(RP_Polygons3D_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(RP_Polygons3D_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(RP_Polygons3D_Edit, HK_Polygon_Edit, {}, {})
ZQ_DEFINE_CLASS(RP_Polygons3D_Data, HK_Point_Data_Text, {}, {})
