/*
 * Keeps a list of 3-D points for a scatter inside a perspective graph, turns it into text and
 * back, creates new scatters and finds the point or line segment under a hit. The points live in
 * the source part; its geometry update computes their bounds and hands these to the graph's
 * mapping, and the draw part then pulls the projected points. Reading text therefore runs in a
 * fixed order: fill the array, update the geometry, pull the draw part. The edit part keeps no
 * points of its own: it compares the draw part's projected points with the source's points by
 * index, so both must be in data order. Key tables, class record and kind descriptor are shared by
 * all scatters and set up once.
 */
#include "depthgraphs/graph/internal/rp_depth_kind_support.h"
#include "depthgraphs/graph/rp_depth_scatter.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_edit.h"
#include "depthgraphs/graph/rp_depth_stacking.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_cg_segment_geometry.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

constexpr const char *k_scatter_bundle = "Quorvel_RP";
constexpr const char *k_scatter_title = "3D Scatter";
constexpr const char *k_scatter_identifier = "RPD_Scatter";
constexpr const char *k_scatter_help_page = "Data3DGraphics/Scatter/index.html";
constexpr const char *k_scatter_inspector = "RPE_Scatter3D_Inspector";
constexpr uint32_t k_scatter_editor_run_mode = 2;
// The text writer's room per point, and the reader's first capacity.
constexpr uint32_t k_scatter_text_bytes_per_point = 60;
constexpr uint32_t k_scatter_read_capacity = 128;
// Longest number token the reader takes in one go. The local buffer in scatter_read_number is one
// byte larger, for the closing zero.
constexpr uint32_t k_scatter_token_limit = 255;
// The marker of a new scatter: red, alpha 100 of 255, 3 by 3.
constexpr uint32_t k_scatter_new_marker_rgba = 0x640000FFu;
constexpr double k_scatter_new_marker_size = 3;
constexpr float k_scatter_new_line_width = 0.1f;

// Key tables by index: 0 for the master, 1 for the source, 2 for the edit part. They are built
// together on the first call, and call_once keeps that to one build when several threads arrive at
// once. The encode and decode methods address keys by position, so the order of the names within a
// table matters.
KOF_String_List *scatter_keys(int which) {
  static std::once_flag once;
  static KOF_String_List *tables[3] = {};
  std::call_once(once, [] {
    tables[0] = hk_parts::make_key_table({"reserved"});
    tables[1] = hk_parts::make_key_table({"points", "center_type"});
    tables[2] = hk_parts::make_key_table({"reserved"});
  });
  return tables[which];
}

// The position of an entry decides which part it names, so entries must not be moved; an unused
// position holds a null name with length 0. The number beside a name is its length without the
// closing zero, as in "RP_Scatter3D" and 12, and has to change with the name.
HK_Class_Information *scatter_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"RP_Scatter3D", 12},      {"RP_Scatter3D_Source", 19},      {"RP_Scatter3D_Draw", 17},
      {nullptr, 0},              {nullptr, 0},                     {nullptr, 0},
      {"RP_Scatter3D_Script_Part", 24}, {"RP_Scatter3D_Edit", 17}, HK_UNDEFINED_CLASS(RP_Scatter3D_Control),
      {nullptr, 0},              {"ZQPUBLIC_PerspectiveScatter", 27}};
  static RP_Depth_Class_Records records;
  return rp_depth_class_record(records, table);
}

// One descriptor for the kind, shared by class setup and HK_kind_descriptor. Both pass this same
// atomic to the helpers, as either may be called first.
std::atomic<HK_Kind_Descriptor *> scatter_descriptor{nullptr};
const RP_Depth_Kind_Texts k_scatter_texts = {k_scatter_bundle, k_scatter_title, k_scatter_identifier, k_scatter_help_page, k_scatter_inspector, k_scatter_editor_run_mode};
std::once_flag scatter_setup_once;

RP_Scatter3D_Source *scatter_source_of(ZQ_Root *master) { return rp_depth_source_of<RP_Scatter3D_Source>(master); }

RP_Scatter3D_Draw *scatter_draw_of(ZQ_Root *master) { return rp_depth_draw_of<RP_Scatter3D_Draw>(master); }

// A comma separates only in the comma mode; in other modes it stays part of the token and goes to
// the number conversion with it.
bool scatter_separator(char c, uint32_t mode) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ||
         (mode == HK_POINT_TEXT_MODE_COMMAS && c == ',');
}

// The next number of the text from `*at`; false at the end or on a token
// that is not a number.
bool scatter_read_number(const char *text, uint32_t length, uint32_t *at, uint32_t mode, double *value) {
  // Runs of separators are skipped as one, so in comma mode "1,,2" gives 1 and then 2, with no
  // empty field between them. The position moves past the token even when it turns out not to be a
  // number.
  uint32_t i = *at;
  while (i < length && scatter_separator(text[i], mode)) ++i;
  const uint32_t start = i;
  while (i < length && i - start < k_scatter_token_limit && !scatter_separator(text[i], mode)) ++i;
  *at = i;
  // Nothing but separators was left, which is the normal end of the text.
  if (i == start) return false;
  char token[k_scatter_token_limit + 1];
  std::memcpy(token, text + start, i - start);
  // The text is measured by its length, so the token is copied and closed with a zero before
  // conversion.
  token[i - start] = 0;
  return KOF_double_from_text(token, i - start, value) != 0;
}

}  // namespace

// ---- Master ----

HK_Class_Information *RP_Scatter3D::HK_class_information() { return scatter_record(); }

RP_Scatter3D *RP_Scatter3D::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  scatter_keys(0);
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

ZQ_Root *RP_Scatter3D::KOT_decoded_instance_with(KOF_Keyed_Coder *coder) {
  // The check comes before the allocation, so a refused decode creates no object.
  if (!rp_depth_decodes_under_perspective(coder)) return nullptr;
  return (new RP_Scatter3D)->KOF_init_and_decode_with_coder(coder);
}

KOF_String_List *RP_Scatter3D::get_KOF_key_table() { return scatter_keys(0); }

// ---- Source ----

RP_Scatter3D_Source *RP_Scatter3D_Source::KOT_init_with_master(ZQ_Root *master_object) {
  scatter_keys(1);
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  // An array already in place is kept; otherwise an empty one is made, so later code can fill the
  // points without creating them first.
  if (!points) points = static_cast<KOG_Point3D_Array *>((new KOG_Point3D_Array)->KOF_init_with_capacity(0));
  center_type = 0;
  bounds_status = RP_BOUNDS_NOT_COMPUTED;
  point_bounds = {{0, 0, 0}, {0, 0, 0}};
  data_operation = nullptr;
  return this;
}

RP_Scatter3D_Source::~RP_Scatter3D_Source() {
  ZQ_RELEASE(points);
  ZQ_RELEASE(data_operation);
}

// The order matters: the data operation runs first because it may change the points, and the
// bounds must describe the changed points. The mapping's reference comes last because it is built
// from those bounds.
void RP_Scatter3D_Source::HK_update_geometry() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (auto *operation = dynamic_cast<RP_Data_Operation3D *>(data_operation)) operation->RP_apply_operation();
  if (arranger && list_index != 0xFFFFFFFFu)
    rp_depth_send_plain(dynamic_cast<ZQ_Root *>(arranger), "HK_update_listing");
  KOG_Box3D box = {{0, 0, 0}, {0, 0, 0}};
  // Without an array the status is "none finite" and the box stays at zero.
  bounds_status = points ? points->KOG_finite_bounds3d(&box) : RP_BOUNDS_NONE_FINITE;
  // A "not computed" answer is stored as "none finite", so after an update the status always tells
  // that a computation took place. KOT_hit_test accepts only the two statuses with finite points.
  if (bounds_status == RP_BOUNDS_NOT_COMPUTED) bounds_status = RP_BOUNDS_NONE_FINITE;
  point_bounds = box;
  rp_depth_set_reference(rp_depth_mapping_of(m), m, point_bounds);
}

void RP_Scatter3D_Source::HK_set_frame(KOT_Rectangle) {}

void RP_Scatter3D_Source::KOT_compute_linear_mapping(KOT_Transform) {}

// Swaps from both ends towards the middle: with four points, 0 with 3 and then 1 with 2. The test
// for fewer than two points also keeps count - 1 from wrapping round on an empty array. The
// projected arrays of the draw part are not touched here.
void RP_Scatter3D_Source::KOT_reverse_path_direction() {
  if (!points || points->count < 2) return;
  for (uint32_t i = 0, j = points->count - 1; i < j; ++i, --j) std::swap(points->elements[i], points->elements[j]);
}

KOF_String_List *RP_Scatter3D_Source::get_KOF_key_table() { return scatter_keys(1); }

// The base class writes first, and decoding reads in the same order. Bounds, status and data
// operation are not written; the first two come back with the next geometry update.
void RP_Scatter3D_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  KOF_String **k = scatter_keys(1)->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  if (points) coder->KOF_encode_object_for_key(points, k[0]);
  coder->KOF_encode_unsigned_for_key_default(center_type, k[1], 0);
}

void RP_Scatter3D_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // With no dictionary coder, only the base class's values have been read, and points and center
  // type stay as they were.
  if (!c) return;
  KOF_String **k = scatter_keys(1)->elements;
  c->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(points, KOG_Point3D_Array::KOF_class_record(), k[0], &s);
  // The current array is offered to the decoder, and getting the same pointer back means there is
  // nothing to store. If null comes back for an existing array, an empty array takes its place.
  if (read != points)
    points = read ? static_cast<KOG_Point3D_Array *>(read)
                  : static_cast<KOG_Point3D_Array *>((new KOG_Point3D_Array)->KOF_init_with_capacity(0));
  center_type = c->KOF_decode_unsigned_for_key_status(center_type, k[1], &s);
}

// ---- Data companion ----

void RP_Scatter3D_Data::RP_write_points_to_text_mode(KOG_Point3D_Array *points, KOF_String *text, uint32_t) {
  if (!text) return;
  const uint32_t n = points ? points->count : 0;
  // No points, or no array, leaves an empty text.
  if (n == 0) {
    text->set_KOF_length(0);
    return;
  }
  // Room is reserved once for all points instead of growing at each append; the 192 points of the
  // example sphere reserve 11520 bytes.
  text->KOF_ensure_capacity_for_more(n * k_scatter_text_bytes_per_point);
  char buffer[32];
  for (uint32_t i = 0; i < n; ++i) {
    const KOG_Point3D p = points->elements[i];
    const double values[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a) {
      if (a) text->KOF_append_characters_length(" ", 1);
      QC_pretty_format_double(buffer, values[a]);
      text->KOF_append_characters_length(buffer, static_cast<uint32_t>(std::strlen(buffer)));
    }
    if (i + 1 < n) text->KOF_append_characters_length("\n", 1);
  }
}

void RP_Scatter3D_Data::RP_read_points_from_text_into_mode(KOF_String *text, KOG_Point3D_Array *points,
                                                            uint32_t mode) {
  if (!points) return;
  // The old points go before the text is looked at, so a null or empty text leaves an empty array.
  points->KOF_resize_to_length(0);
  points->KOF_ensure_capacity(k_scatter_read_capacity);
  if (!text || !text->characters) return;
  const char *chars = text->characters;
  const uint32_t length = text->length;
  uint32_t at = 0;
  // A point is appended only when all three numbers were read. "1 2 3 4 5" gives the single point
  // (1, 2, 3): the second round reads 4 and 5, finds no third number and returns.
  while (at < length) {
    double v[3];
    if (!scatter_read_number(chars, length, &at, mode, &v[0]) || !scatter_read_number(chars, length, &at, mode, &v[1]) ||
        !scatter_read_number(chars, length, &at, mode, &v[2]))
      return;
    points->KOG_append_point3d(KOG_Point3D{v[0], v[1], v[2]});
  }
}

void RP_Scatter3D_Data::RP_parse_scatter3d_text_into_mode(KOF_String *text, ZQ_Root *data, uint32_t mode) {
  if (auto *points = dynamic_cast<KOG_Point3D_Array *>(data)) RP_read_points_from_text_into_mode(text, points, mode);
}

void RP_Scatter3D_Data::HK_write_data_text(KOF_String *text) {
  RP_Scatter3D_Source *source = scatter_source_of(graphic);
  if (source) RP_write_points_to_text_mode(source->points, text, text_mode);
}

void RP_Scatter3D_Data::HK_read_data_text(KOF_String *text) {
  RP_Scatter3D_Source *source = scatter_source_of(graphic);
  if (!source || !source->points) return;
  RP_read_points_from_text_into_mode(text, source->points, text_mode);
  // The bounds and the mapping's reference must fit the new points before the draw part projects
  // them, so the update comes before the pull.
  source->HK_update_geometry();
  if (graphic && graphic->draw_part) graphic->draw_part->HK_pull_source_data();
}

// ---- Edit part ----

void RP_fill_example_sphere(KOG_Point3D_Array *points) {
  if (!points) return;
  // The steps are pi/8 between rings and pi/12 (15 degrees) between points, starting at -pi/2.
  constexpr double ring_step = 0.39269908169872414, ring_start = -1.5707963267948966;
  constexpr double point_step = 0.2617993877991494, radius = 5, centre = 5;
  points->KOF_resize_to_length(0);
  points->KOF_ensure_capacity(192);
  for (int i = 0; i < 8; ++i) {
    // The rings run from -90 to 67.5 degrees. The first has a radius of practically 0, so its 24
    // points coincide at about (5, 5, 0); the fifth (i = 4) is the equator at z = 5 and starts at
    // (10, 5, 5); the last lies at z of about 9.62, so the top pole has no point.
    const double phi = i * ring_step + ring_start;
    const double r = radius * std::cos(phi), z = centre + radius * std::sin(phi);
    // 24 steps of 15 degrees make one full turn, and the starting point is not repeated at the
    // end.
    for (int j = 0; j < 24; ++j) {
      const double theta = j * point_step;
      points->KOG_append_point3d(KOG_Point3D{centre + r * std::cos(theta), centre + r * std::sin(theta), z});
    }
  }
}

// Only phase 1 does anything, and only the first such call counts: its run mode is the one used,
// and later calls with another mode change nothing.
extern "C" void RP_scatter3d_class_setup(int32_t phase, uint32_t run_mode) {
  if (phase != 1) return;
  std::call_once(scatter_setup_once, [run_mode] {
    scatter_keys(0);
    scatter_record();
    rp_depth_finish_kind(scatter_descriptor, k_scatter_texts, run_mode);
  });
}

RP_Scatter3D_Edit *RP_Scatter3D_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  scatter_keys(2);
  if (!HK_Polygon_Edit::KOT_init_with_master(master_object)) return nullptr;
  // The scatter is an open line that offers no handles and lets no point be moved, removed or
  // inserted; it can be hit at its points and segments but not in a fill.
  handle_mask = 0;
  is_closed = 0;
  hits_vertices_always = 1;
  hits_segments = 1;
  hits_fill = 0;
  can_move = can_remove = can_insert = 0;
  hit_point3d = {0, 0, 0};
  return this;
}

HK_Kind_Descriptor *RP_Scatter3D_Edit::HK_kind_descriptor() {
  return rp_depth_kind_descriptor(scatter_descriptor, k_scatter_texts);
}

// Both makers are passed as callbacks, one for a scatter inside an existing graph and one for a
// new graph holding the scatter.
ZQ_Root *RP_Scatter3D_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent) {
  return rp_depth_new_graphic(kind, variant, parent, RP_new_graphic_of_kind_variant_in_graph,
                              RP_new_graph_with_graphic_of_kind_variant_parent);
}

ZQ_Root *RP_Scatter3D_Edit::RP_new_graphic_of_kind_variant_in_graph(ZQ_Class *, uint32_t, ZQ_Root *layer_object) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(layer_object);
  KOT_Graphic_Master *graphic = scatter_record()->HK_new_graphic_with_parent(layer);
  RP_Scatter3D_Source *source = scatter_source_of(graphic);
  RP_Scatter3D_Draw *draw = scatter_draw_of(graphic);
  auto *edit = graphic ? dynamic_cast<RP_Scatter3D_Edit *>(graphic->edit_part) : nullptr;
  // Without a source or draw part the graphic is returned as it was made, with no example data, or
  // null if none was made.
  if (!source || !draw) return graphic;
  rp_depth_mark_new_edit(edit);
  if (HK_Graphic_Attributes *a = draw->attributes) {
    // Fill and stroke are both off, so a new scatter shows its markers and no connecting line. The
    // line width is set all the same, ready for when the stroke is turned on.
    a->fill_mode = 0;
    a->stroke_mode = 0;
    a->line_width = k_scatter_new_line_width;
  }
  // The tags must exist before the marker is made, because the marker is handed to them below.
  if (edit) edit->HK_ensure_point_tags();
  RP_fill_example_sphere(source->points);
  if (edit) edit->fill_color_table();
  KOT_Graphic_Master *marker = HK_Circle::HK_class_information()->HK_new_graphic_with_widget(layer ? layer->widget : nullptr);
  if (marker) {
    if (auto *md = dynamic_cast<HK_Graphic_Draw *>(marker->draw_part); md && md->attributes) {
      md->attributes->fill_mode = 1;
      md->attributes->stroke_mode = 0;
      // The packed colour holds red in the lowest byte and alpha in the highest. 0x640000FF gives
      // red 255/255 = 1, green and blue 0, and alpha 100/255, about 0.39.
      if (md->attributes->fill_color)
        HK_set_color_record(md->attributes->fill_color,
                            HK_segment_color_record(KOG_Color_Record{
                                0, (k_scatter_new_marker_rgba & 0xFF) / 255.0, ((k_scatter_new_marker_rgba >> 8) & 0xFF) / 255.0,
                                ((k_scatter_new_marker_rgba >> 16) & 0xFF) / 255.0, ((k_scatter_new_marker_rgba >> 24) & 0xFF) / 255.0, 0,
                                0xFFFFFFFFu}));
    }
    // The size goes to the marker's source part first, and the pull then brings it into its draw
    // part.
    if (marker->source_part) marker->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {k_scatter_new_marker_size, k_scatter_new_marker_size}});
    if (marker->draw_part) marker->draw_part->HK_pull_source_data();
    // The tags take over the marker. With no tags nobody would hold it, so it is released here.
    if (draw->point_tags) draw->point_tags->set_HK_marker_graphic(marker);
    else marker->KOF_release();
  }
  // Comes after the sphere is filled in, so that the bounds cover it: about 0 to 10 in x and y,
  // and 0 to 9.62 in z.
  source->HK_update_geometry();
  return graphic;
}

ZQ_Root *RP_Scatter3D_Edit::RP_new_graph_with_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant,
                                                                            ZQ_Root *parent) {
  return rp_depth_new_graph_holding(kind, variant, parent, RP_new_graphic_of_kind_variant_in_graph);
}

uint32_t RP_Scatter3D_Edit::KOT_layer_edit_capabilities(ZQ_Root *) { return 0; }

// Fills the draw part's table from the edit part's gradient, and does nothing if either is absent.
void RP_Scatter3D_Edit::fill_color_table() {
  RP_Scatter3D_Draw *draw = scatter_draw_of(hk_master());
  if (draw && draw->color_table && fill_gradient) fill_gradient->HK_fill_color_records(draw->color_table);
}

void RP_Scatter3D_Edit::HK_ensure_point_tags() {
  KOT_Graphic_Master *m = hk_master();
  RP_Scatter3D_Draw *draw = scatter_draw_of(m);
  // Existing tags are kept, so calling this again does not discard their marker or label.
  if (!draw || draw->point_tags) return;
  draw->set_HK_point_tags((new RP_Scatter3D_Point_Tags)->HK_init_tags_with_owner(m));
  // The tags only borrow the view point array from the draw part. If that array is ever replaced
  // by another, they must be given the new one.
  if (draw->point_tags) draw->point_tags->set_HK_tag_points(draw->view_points);
}

ZQ_Root *RP_Scatter3D_Edit::HK_vertex_index_helper_font() {
  RP_Scatter3D_Draw *draw = scatter_draw_of(hk_master());
  return HK_point_tag_label_font(draw ? draw->point_tags : nullptr);
}

void RP_Scatter3D_Edit::set_HK_vertex_index_helper_font(ZQ_Root *font) {
  RP_Scatter3D_Draw *draw = scatter_draw_of(hk_master());
  HK_set_point_tag_label_font(draw ? draw->point_tags : nullptr, font);
}

// Gives the colour of the most prominent thing drawn: the line if it is stroked, else the marker's
// fill if markers are drawn and filled, else the label colour if labels are drawn. A new scatter
// has its stroke off, so its marker's red is reported when markers are on. Null means nothing
// coloured was found.
KOT_Color_Value *RP_Scatter3D_Edit::HK_paint_color() {
  RP_Scatter3D_Draw *draw = scatter_draw_of(hk_master());
  if (!draw) return nullptr;
  if (draw->attributes && draw->attributes->stroke_mode != 0) return draw->attributes->stroke_color;
  RP_Scatter3D_Point_Tags *tags = draw->point_tags;
  if (!tags) return nullptr;
  if (KOT_Graphic_Master *marker = tags->marker_graphic; marker && tags->draws_markers == 1) {
    auto *md = dynamic_cast<HK_Graphic_Draw *>(marker->draw_part);
    if (md && md->attributes && md->attributes->fill_mode != 0) return md->attributes->fill_color;
  }
  if (tags->draws_labels == 1 && tags->label_graphic) return tags->label_color;
  return nullptr;
}

// Returns the array in data order, not the view points, which are in drawing order. KOT_hit_test
// relies on this when it uses one index for the projected and the data point.
KOG_Float_Point_Array *RP_Scatter3D_Edit::get_HK_edit_points() {
  RP_Scatter3D_Draw *draw = scatter_draw_of(hk_master());
  return draw ? draw->path_points : nullptr;
}

uint8_t RP_Scatter3D_Edit::KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) {
  return rp_depth_describe_missing_edit_capability(message, record);
}

// Looks for a point first and for a segment only when no point was hit, so a point wins over the
// lines that meet there. On a point hit hit_point is set, on a segment hit hit_segment, and the
// other stays -1.
uint8_t RP_Scatter3D_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  was_hit = 0;
  // The indexes are cleared before any early return, so a miss leaves none from an earlier test.
  // hit_point3d is not cleared and has a meaning only while was_hit is 1.
  hit_segment = hit_point = -1;
  KOT_Graphic_Master *m = hk_master();
  RP_Scatter3D_Source *source = scatter_source_of(m);
  RP_Scatter3D_Draw *draw = scatter_draw_of(m);
  KOG_Float_Point_Array *path = get_HK_edit_points();
  if (!context || !source || !draw || !draw->does_draw || !path || !source->points) return 0;
  if (source->bounds_status != RP_BOUNDS_ALL_FINITE && source->bounds_status != RP_BOUNDS_SOME_FINITE) return 0;
  // The projected points date from the last pull and may differ in number from the source's
  // points, so only indexes present in both arrays are used.
  const uint32_t n = std::min(path->count, source->points->count);
  KOG_Point t{context->hit_tolerance, context->hit_tolerance};
  // The projected points are view points: the tolerance in view units.
  if (draw->coordinate_mapping) draw->coordinate_mapping->HK_scale_view_size_from_device(&t);
  const double tx = std::fabs(t.x), ty = std::fabs(t.y);
  const KOG_Point h = context->hit_point;
  const KOG_Float_Point *p = path->elements;
  const KOG_Point3D *d = source->points->elements;
  // A point whose projection is not finite cannot be hit, and neither can the segments on either
  // side of it.
  auto finite = [](KOG_Float_Point q) { return std::isfinite(q.x) && std::isfinite(q.y); };
  for (uint32_t i = 0; i < n; ++i) {
    if (!finite(p[i])) continue;
    // The test is a box, not a circle. With a tolerance of 3, a point at (10, 10) is hit from (12,
    // 13) but not from (14, 10). The first match in data order is taken, whatever its depth.
    if (std::fabs(p[i].x - h.x) <= tx && std::fabs(p[i].y - h.y) <= ty) {
      hit_point = static_cast<int32_t>(i);
      hit_point3d = d[i];
      was_hit = 1;
      return 1;
    }
  }
  const double tol = std::max(tx, ty);
  for (uint32_t i = 0; i + 1 < n; ++i) {
    if (!finite(p[i]) || !finite(p[i + 1])) continue;
    const double ax = p[i].x, ay = p[i].y, bx = p[i + 1].x, by = p[i + 1].y;
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    // Two neighbours projected to the same place have no direction, and the division by the
    // squared length below would be by zero.
    if (len2 <= 0) continue;
    // u tells where the foot of the perpendicular falls along the segment, 0 at its start and 1 at
    // its end. For (0, 0) to (10, 0) and a hit at (4, 2), u is 0.4 and the distance is 2, which
    // counts with a tolerance of 3. Hits beyond either end are left out.
    const double u = ((h.x - ax) * dx + (h.y - ay) * dy) / len2;
    if (u < 0 || u > 1) continue;
    const double cx = ax + u * dx - h.x, cy = ay + u * dy - h.y;
    if (std::sqrt(cx * cx + cy * cy) > tol) continue;
    // The segment is named by the index of its first point, so segment i joins data points i and i
    // + 1, and the 3-D hit point is interpolated between these two.
    hit_segment = static_cast<int32_t>(i);
    const double tt = std::hypot(h.x - ax, h.y - ay) / std::sqrt(len2);
    hit_point3d = KOG_Point3D{d[i].x + tt * (d[i + 1].x - d[i].x), d[i].y + tt * (d[i + 1].y - d[i].y),
                              d[i].z + tt * (d[i + 1].z - d[i].z)};
    was_hit = 1;
    return 1;
  }
  return 0;
}

void RP_Scatter3D_Edit::KOT_clear_cached_image(ZQ_Root *object) {
  HK_Polygon_Edit::KOT_clear_cached_image(object);
  RP_Scatter3D_Draw *draw = scatter_draw_of(hk_master());
  // The tags hold graphics of their own, which the base class's call on the edit part need not
  // reach.
  if (draw && draw->point_tags) draw->point_tags->KOT_clear_cached_image(object);
}

KOF_String_List *RP_Scatter3D_Edit::get_KOF_key_table() { return scatter_keys(2); }

void RP_Scatter3D_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  // The edit part adds no values of its own; it only opens its level in the coder after the base
  // class has written.
  HK_Polygon_Edit::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
}

void RP_Scatter3D_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Edit::KOF_decode_values_from_coder(coder);
  // Set again because the base class has just read its values, and a scatter must not show handles
  // whatever was stored.
  handle_mask = 0;
  coder->KOF_prepare_nested_coder_for(this);
  RP_Scatter3D_Draw *draw = scatter_draw_of(hk_master());
  // Comes after the base class has read its values, since the table is filled from the edit part's
  // gradient. Only an empty table is filled; one that already has colours is kept.
  if (draw && draw->color_table && draw->color_table->count == 0) fill_color_table();
}

// The second argument repeats the first base class of the declaration. RP_Scatter3D_Source also
// derives from RP_Point_Bounds_Source, which is not listed here.
ZQ_DEFINE_CLASS(RP_Scatter3D, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(RP_Scatter3D_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(RP_Scatter3D_Data, HK_Point_Data_Text, {}, {})
ZQ_DEFINE_CLASS(RP_Scatter3D_Edit, HK_Polygon_Edit, {}, {})
