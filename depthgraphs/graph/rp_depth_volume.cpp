/*
 * Turns a grid of values into cuboids and leaves their drawing and hit testing to an inner
 * polygons graphic that the volume master holds. The source part walks the grid, appends a cuboid
 * for each value from 0 to 1 and takes its bounds from the polygons. The draw and edit parts
 * mostly forward to the polygons' parts, and the edit part also makes new volumes. The data
 * companion carries gradient, line style and color mode over to the polygons and writes one color
 * value for each cuboid face. Geometry and that sync must walk the values in the same order and
 * with the same test, or colors land on the wrong cuboids.
 */
#include "depthgraphs/graph/internal/rp_depth_kind_support.h"
#include "depthgraphs/graph/rp_depth_volume.h"

#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_edit.h"
#include "depthgraphs/graph/rp_depth_polygons.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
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

namespace {

constexpr const char *k_volume_bundle = "Quorvel_RP";
constexpr const char *k_volume_title = "3D Volume";
constexpr const char *k_volume_identifier = "RPD_Volume";
constexpr const char *k_volume_help_page = "Data3DGraphics/Volume/index.html";
constexpr const char *k_volume_inspector = "RPE_Volume3D_Inspector";
constexpr uint32_t k_volume_editor_run_mode = 2;
// The sync appends this many equal color values for each cuboid, one for each face, so that a
// whole cuboid takes one color.
constexpr uint32_t k_volume_faces_per_cell = 6;
// Nodes along each axis, so the example has 16 × 16 × 16 = 4096 values. The divisor 15.0 in
// RP_fill_example_volume is this number less one and has to follow it.
constexpr uint32_t k_volume_example_nodes = 16;
constexpr double k_volume_example_extent = 10;
// The color mode in which the sync fills the polygons' color_values from the grid. In other modes
// it leaves that array as it is.
constexpr uint32_t k_volume_value_mode = 3;

enum Volume_Key_Table : int { VOL_KEYS_MASTER, VOL_KEYS_SOURCE, VOL_KEYS_DRAW, VOL_KEYS_EDIT };
// These are positions in the source key list of volume_keys, so both must keep the same order.
// Each axis also needs its length, minimum and maximum side by side, since the archive code
// reaches the last two as key + 1 and key + 2.
enum Volume_Source_Key : uint32_t {
  VK_DATA_TYPE, VK_MESH_TYPE, VK_SCATTER_POINTS, VK_VALUES, VK_X_LENGTH, VK_X_MINIMUM, VK_X_MAXIMUM, VK_Y_LENGTH,
  VK_Y_MINIMUM, VK_Y_MAXIMUM, VK_Z_LENGTH, VK_Z_MINIMUM, VK_Z_MAXIMUM, VK_POINTS,
};

// The tables are built together on the first call, under call_once, and then shared by every later
// caller. The pointers stay valid for the life of the program, and callers do not own them.
KOF_String_List *volume_keys(int which) {
  static std::once_flag once;
  static KOF_String_List *tables[4] = {};
  std::call_once(once, [] {
    tables[VOL_KEYS_MASTER] = hk_parts::make_key_table({"polygons_graphic"});
    tables[VOL_KEYS_SOURCE] = hk_parts::make_key_table({"data_type", "mesh_type", "scatter_points", "values", "x_length",
                                                        "x_minimum", "x_maximum", "y_length", "y_minimum", "y_maximum",
                                                        "z_length", "z_minimum", "z_maximum", "points"});
    tables[VOL_KEYS_DRAW] = hk_parts::make_key_table({"color_mode", "is_opaque"});
    tables[VOL_KEYS_EDIT] = hk_parts::make_key_table({"reserved"});
  });
  return tables[which];
}

// The number beside each name is its length without the terminator, 11 for RP_Volume3D, so it has
// to change with the name. Entries are told apart by position, which is why unused slots are
// filled in and not dropped.
HK_Class_Information *volume_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"RP_Volume3D", 11}, {"RP_Volume3D_Source", 18}, {"RP_Volume3D_Draw", 16}, {nullptr, 0},
      {nullptr, 0},        {nullptr, 0},               {nullptr, 0},             {"RP_Volume3D_Edit", 16},
      HK_UNDEFINED_CLASS(RP_Volume3D_Control), {nullptr, 0},       {"ZQPUBLIC_PerspectiveVolume", 26}};
  static RP_Depth_Class_Records records;
  return rp_depth_class_record(records, table);
}

// Shared by the describe call, the class setup and HK_kind_descriptor, so all three work on one
// descriptor.
std::atomic<HK_Kind_Descriptor *> volume_descriptor{nullptr};
const RP_Depth_Kind_Texts k_volume_texts = {k_volume_bundle, k_volume_title, k_volume_identifier, k_volume_help_page, k_volume_inspector, k_volume_editor_run_mode};

HK_Kind_Descriptor *volume_install(HK_Kind_Descriptor *made) {
  return rp_depth_install_descriptor(volume_descriptor, made);
}

HK_Kind_Descriptor *volume_describe(int32_t phase, uint32_t run_mode) {
  return rp_depth_describe_kind(k_volume_texts, phase, run_mode);
}

RP_Volume3D *volume_of(ZQ_Root *master) { return dynamic_cast<RP_Volume3D *>(master); }

// Borrowed from the volume. Nil when the master is not a volume or has no polygons yet, a state
// that lasts from the initialiser until creation or decoding sets them, so callers test the
// result.
KOT_Graphic_Master *volume_inner(ZQ_Root *master) {
  RP_Volume3D *v = volume_of(master);
  return v ? v->polygons_graphic : nullptr;
}

RP_Volume3D_Source *volume_source_of(ZQ_Root *master) { return rp_depth_source_of<RP_Volume3D_Source>(master); }

RP_Volume3D_Draw *volume_draw_of(ZQ_Root *master) { return rp_depth_draw_of<RP_Volume3D_Draw>(master); }

// The step and first cell centre along an axis; a single layer fills the
// axis range, centred in it.
void volume_axis(uint32_t n, double minimum, double maximum, double *step, double *first) {
  // Nodes sit on the ends of the range: 16 nodes over 0 to 10 give a step of 10 / 15 ≈ 0.667 and a
  // first centre at 0, so the outer cuboids reach a third of a unit past each end. One node gives
  // step 10 and centre 5, which covers exactly 0 to 10. The branch also keeps n - 1 from being a
  // zero divisor.
  if (n < 2) {
    *step = maximum - minimum;
    *first = (minimum + maximum) * 0.5;
    return;
  }
  *step = (maximum - minimum) / double(n - 1);
  *first = minimum;
}

}  // namespace

// ---- Master ----

HK_Class_Information *RP_Volume3D::HK_class_information() {
  volume_keys(VOL_KEYS_MASTER);
  return volume_record();
}

// Makes a volume without polygons. They come later, from RP_new_graphic_of_kind_variant_in_graph
// or from the archive.
RP_Volume3D *RP_Volume3D::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  HK_class_information();
  polygons_graphic = nullptr;
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

RP_Volume3D::~RP_Volume3D() { ZQ_RELEASE(polygons_graphic); }

ZQ_Root *RP_Volume3D::KOT_decoded_instance_with(KOF_Keyed_Coder *coder) {
  if (!rp_depth_decodes_under_perspective(coder)) return nullptr;
  return (new RP_Volume3D)->KOF_init_and_decode_with_coder(coder);
}

KOF_String_List *RP_Volume3D::get_KOF_key_table() { return volume_keys(VOL_KEYS_MASTER); }

void RP_Volume3D::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Master::KOF_encode_with_coder(coder);
  if (polygons_graphic) coder->KOF_encode_object_for_key(polygons_graphic, volume_keys(VOL_KEYS_MASTER)->elements[0]);
}

void RP_Volume3D::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  ZQ_Root *parent = c ? c->get_KOT_owner() : nullptr;
  HK_Graphic_Master::KOF_decode_values_from_coder(coder);
  if (!c) return;
  // The polygons are decoded under the volume's own owner, not under the volume. This matches
  // creation, where both graphics get the same layer as parent. The coder's owner stands in when
  // owner_graphic is nil.
  c->KOF_prepare_nested_coder_for(owner_graphic ? owner_graphic : parent);
  uint32_t s = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(polygons_graphic, RP_Polygons3D::KOF_class_record(),
                                                               volume_keys(VOL_KEYS_MASTER)->elements[0], &s);
  // Getting the held object back needs no store. Any other result replaces the pointer, and one
  // that is nil or not a graphic master leaves the volume without polygons.
  if (read != polygons_graphic) polygons_graphic = dynamic_cast<KOT_Graphic_Master *>(read);
  // Runs last because it copies from the volume's decoded parts into the polygons just read, and
  // so rebuilds their style and face values from the volume's.
  if (auto *edit = dynamic_cast<RP_Volume3D_Edit *>(edit_part)) edit->RP_sync_polygons();
}

// ---- Source ----

RP_Volume3D_Source *RP_Volume3D_Source::KOT_init_with_master(ZQ_Root *master_object) {
  volume_keys(VOL_KEYS_SOURCE);
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  // The encoder is given 1 as the default of both fields, so a change here has to be made there
  // too.
  data_type = mesh_type = 1;
  // Arrays that already exist are kept, so running the initialiser again does not replace them.
  // With all lengths at 0 the new source makes no cells.
  if (!scatter_points) scatter_points = static_cast<KOG_Point3D_Array *>((new KOG_Point3D_Array)->KOF_init_with_capacity(0));
  if (!values) values = (new KOF_Double_Array)->KOF_init_with_capacity(0);
  if (!points) points = static_cast<KOG_Point3D_Array *>((new KOG_Point3D_Array)->KOF_init_with_capacity(0));
  x_length = y_length = z_length = 0;
  x_minimum = x_maximum = y_minimum = y_maximum = z_minimum = z_maximum = 0;
  uses_value_range = 0;
  value_range_minimum = value_minimum = 0;
  value_range_maximum = value_maximum = 1;
  point_bounds = {{0, 0, 0}, {0, 0, 0}};
  data_operation = nullptr;
  return this;
}

RP_Volume3D_Source::~RP_Volume3D_Source() {
  ZQ_RELEASE(values);
  ZQ_RELEASE(scatter_points);
  ZQ_RELEASE(points);
  ZQ_RELEASE(data_operation);
}

void RP_Volume3D_Source::HK_update_geometry() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  KOT_Graphic_Master *inner = volume_inner(master);
  auto *edit = inner ? dynamic_cast<RP_Polygons3D_Edit *>(inner->edit_part) : nullptr;
  // Cuboids are only appended below, so without this each update would add a second set over the
  // old one.
  if (edit) edit->RP_clear_polygons();
  // The first factor is widened so that the product is formed in 64 bits: a grid of 2048 × 2048 ×
  // 1024 has 2^32 cells, which would wrap to 0 in 32 bits and look empty.
  const uint64_t cells = uint64_t(x_length) * y_length * z_length;
  // A values array shorter than the grid makes no cells: nothing is read
  // past it.
  if (cells > 0 && values && values->length >= cells) {
    double dx, dy, dz, x0, y0, z0;
    volume_axis(x_length, x_minimum, x_maximum, &dx, &x0);
    volume_axis(y_length, y_minimum, y_maximum, &dy, &y0);
    volume_axis(z_length, z_minimum, z_maximum, &dz, &z0);
    // Half a step on each side makes neighbouring cuboids meet face to face, since their centres
    // lie one step apart.
    const KOG_Point3D half{dx * 0.5, dy * 0.5, dz * 0.5};
    const double *v = values->elements;
    // Runs with x fastest and z slowest, so node (i, j, k) is at i + x_length * (j + y_length *
    // k). It advances in the loop header, which keeps it in step when a cell is skipped. Values
    // outside 0 to 1 are skipped, and so is NaN, which fails both comparisons.
    uint64_t at = 0;
    for (uint32_t k = 0; k < z_length; ++k)
      for (uint32_t j = 0; j < y_length; ++j)
        for (uint32_t i = 0; i < x_length; ++i, ++at)
          if (edit && v[at] >= 0 && v[at] <= 1)
            edit->RP_append_cuboid_center_half_size_value({x0 + i * dx, y0 + j * dy, z0 + k * dz}, half, v[at]);
  } else {
    // Without cells the value range goes back to 0 to 1, the same as in a new source.
    value_minimum = 0;
    value_maximum = 1;
  }
  // Has to follow the appends, because the bounds copied here are those the polygons' source holds
  // after updating its own geometry. Without an inner source part the bounds collapse to the
  // origin.
  if (inner && inner->source_part) {
    inner->source_part->HK_update_geometry();
    if (auto *s = dynamic_cast<RP_Polygons3D_Source *>(inner->source_part)) point_bounds = s->point_bounds;
  } else {
    point_bounds = {{0, 0, 0}, {0, 0, 0}};
  }
  rp_depth_set_reference(rp_depth_mapping_of(m), m, point_bounds);
}

// This override and the next two do nothing: the cuboids follow from the grid's lengths and
// ranges, so a frame, a linear mapping or a path reversal leaves the source as it is.
void RP_Volume3D_Source::HK_set_frame(KOT_Rectangle) {}

void RP_Volume3D_Source::KOT_compute_linear_mapping(KOT_Transform) {}

void RP_Volume3D_Source::KOT_reverse_path_direction() {}

KOF_String_List *RP_Volume3D_Source::get_KOF_key_table() { return volume_keys(VOL_KEYS_SOURCE); }

void RP_Volume3D_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  KOF_String **k = volume_keys(VOL_KEYS_SOURCE)->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(data_type, k[VK_DATA_TYPE], 1);
  coder->KOF_encode_unsigned_for_key_default(mesh_type, k[VK_MESH_TYPE], 1);
  // data_type decides what is archived: 2 writes the scatter points and the three lengths without
  // ranges, 3 writes only the points, and any other value writes the grid with lengths and ranges.
  // KOF_decode_values_from_coder has the same branches and must be changed along with these.
  if (data_type == 2) {
    if (scatter_points) coder->KOF_encode_object_for_key(scatter_points, k[VK_SCATTER_POINTS]);
    coder->KOF_encode_unsigned_for_key_default(x_length, k[VK_X_LENGTH], 0);
    coder->KOF_encode_unsigned_for_key_default(y_length, k[VK_Y_LENGTH], 0);
    coder->KOF_encode_unsigned_for_key_default(z_length, k[VK_Z_LENGTH], 0);
  } else if (data_type == 3) {
    if (points) coder->KOF_encode_object_for_key(points, k[VK_POINTS]);
  } else {
    if (values) coder->KOF_encode_object_for_key(values, k[VK_VALUES]);
    const struct {
      uint32_t length;
      double minimum, maximum;
      uint32_t key;
    } axes[3] = {{x_length, x_minimum, x_maximum, VK_X_LENGTH}, {y_length, y_minimum, y_maximum, VK_Y_LENGTH},
                 {z_length, z_minimum, z_maximum, VK_Z_LENGTH}};
    for (const auto &a : axes) {
      coder->KOF_encode_unsigned_for_key_default(a.length, k[a.key], 0);
      coder->KOF_encode_double_for_key_default(a.minimum, k[a.key + 1], 0);
      coder->KOF_encode_double_for_key_default(a.maximum, k[a.key + 2], 0);
    }
  }
}

void RP_Volume3D_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = volume_keys(VOL_KEYS_SOURCE)->elements;
  c->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  // Read before the data, because the branches below choose the keys to read by it.
  data_type = c->KOF_decode_unsigned_for_key_status(data_type, k[VK_DATA_TYPE], &s);
  mesh_type = c->KOF_decode_unsigned_for_key_status(mesh_type, k[VK_MESH_TYPE], &s);
  // A nil result leaves the held array in place, so a failed read does not turn the field nil. The
  // static cast relies on the class record passed to the decoder.
  auto read_points = [&](KOG_Point3D_Array *&held, uint32_t key) {
    ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(held, KOG_Point3D_Array::KOF_class_record(), k[key], &s);
    if (read != held && read) held = static_cast<KOG_Point3D_Array *>(read);
  };
  if (data_type == 2) {
    read_points(scatter_points, VK_SCATTER_POINTS);
    x_length = c->KOF_decode_unsigned_for_key_status(x_length, k[VK_X_LENGTH], &s);
    y_length = c->KOF_decode_unsigned_for_key_status(y_length, k[VK_Y_LENGTH], &s);
    z_length = c->KOF_decode_unsigned_for_key_status(z_length, k[VK_Z_LENGTH], &s);
  } else if (data_type == 3) {
    read_points(points, VK_POINTS);
  } else {
    ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(values, KOF_Double_Array::KOF_class_record(), k[VK_VALUES], &s);
    if (read != values && read) values = static_cast<KOF_Double_Array *>(read);
    uint32_t *lengths[3] = {&x_length, &y_length, &z_length};
    double *ranges[3][2] = {{&x_minimum, &x_maximum}, {&y_minimum, &y_maximum}, {&z_minimum, &z_maximum}};
    for (int a = 0; a < 3; ++a) {
      // Steps three keys for each axis: VK_X_LENGTH is 4, so a = 1 gives 7, the key of y_length,
      // with 8 and 9 for y's minimum and maximum.
      const uint32_t key = VK_X_LENGTH + 3 * a;
      *lengths[a] = c->KOF_decode_unsigned_for_key_status(*lengths[a], k[key], &s);
      *ranges[a][0] = c->KOF_decode_double_for_key_status(*ranges[a][0], k[key + 1], &s);
      *ranges[a][1] = c->KOF_decode_double_for_key_status(*ranges[a][1], k[key + 2], &s);
    }
  }
}

// ---- Draw part ----

RP_Volume3D_Draw *RP_Volume3D_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  volume_keys(VOL_KEYS_DRAW);
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  if (!color_table) color_table = static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init());
  if (!color_values) color_values = (new KOF_Double_Array)->KOF_init();
  // Mode 2 and opaque are also the defaults handed to the encoder in KOF_encode_with_coder; keep
  // the two places equal.
  color_mode = 2;
  is_opaque = 1;
  return this;
}

RP_Volume3D_Draw::~RP_Volume3D_Draw() {
  ZQ_RELEASE(color_table);
  ZQ_RELEASE(color_values);
}

// The volume has no outline of its own, so it takes over four rectangles of the polygons. The
// reference rectangle is not among them; HK_pull_source_data copies that one. If either graphic
// lacks a bounds part, the volume's old bounds stay.
void RP_Volume3D_Draw::HK_update_view_frame() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  KOT_Graphic_Master *inner = volume_inner(master);
  if (!m || !m->bounds_part || !inner || !inner->bounds_part) return;
  KOT_Bounds_Record &b = m->bounds_part->bounds;
  const KOT_Bounds_Record &p = inner->bounds_part->bounds;
  b.frame = p.frame;
  b.graphic = p.graphic;
  b.hit = p.hit;
  b.indicator = p.indicator;
}

void RP_Volume3D_Draw::HK_pull_source_data() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  KOT_Graphic_Master *inner = volume_inner(master);
  // The polygons pull first, so that the bounds copied in the next steps are their new ones and
  // not those from before the change.
  if (inner && inner->draw_part) inner->draw_part->HK_pull_source_data();
  if (m && m->bounds_part && inner && inner->bounds_part) m->bounds_part->bounds.reference = inner->bounds_part->bounds.reference;
  HK_update_view_frame();
}

void RP_Volume3D_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  KOT_Graphic_Master *inner = volume_inner(master);
  if (!c || !m || !does_draw || !inner || !inner->draw_part) return;
  if (c->is_printing && !does_print) return;
  if (m->bounds_part) {
    // Skips the drawing when the graphic rectangle lies out of view. That rectangle is the copy
    // HK_update_view_frame made, so stale bounds would cull the wrong area.
    const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
    if (!c->KOT_rect_is_visible(KOT_Float_Box{{float(g.minimum.x), float(g.minimum.y)}, {float(g.maximum.x), float(g.maximum.y)}}))
      return;
  }
  // The cache is tried only on screen. When it has drawn the graphic the polygons are not drawn
  // again; printing goes straight to the polygons.
  if (KOT_Graphic_Edit *edit = m->edit_part; edit && !c->is_printing && edit->KOT_draw_from_cache(c)) return;
  inner->draw_part->HK_draw_in_context(c);
}

KOF_String_List *RP_Volume3D_Draw::get_KOF_key_table() { return volume_keys(VOL_KEYS_DRAW); }

void RP_Volume3D_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_encode_with_coder(coder);
  KOF_String **k = volume_keys(VOL_KEYS_DRAW)->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(color_mode, k[0], 2);
  coder->KOF_encode_bool_for_key_default(is_opaque, k[1], 1);
}

void RP_Volume3D_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = volume_keys(VOL_KEYS_DRAW)->elements;
  c->KOF_prepare_nested_coder_for(master);
  uint32_t s = 0;
  color_mode = c->KOF_decode_unsigned_for_key_status(color_mode, k[0], &s);
  is_opaque = c->KOF_decode_bool_for_key_status(is_opaque, k[1], &s);
}

// ---- Edit part ----

void RP_fill_example_volume(RP_Volume3D_Source *source) {
  // Fills only the grid and its ranges. The caller has to run HK_update_geometry afterwards to get
  // cuboids.
  if (!source || !source->values) return;
  const uint32_t n = k_volume_example_nodes;
  source->x_length = source->y_length = source->z_length = n;
  source->x_minimum = source->y_minimum = source->z_minimum = 0;
  source->x_maximum = source->y_maximum = source->z_maximum = k_volume_example_extent;
  // Must come before the loops, which write by index and do not grow the array.
  source->values->KOF_resize_to_length(n * n * n);
  for (uint32_t k = 0; k < n; ++k)
    for (uint32_t j = 0; j < n; ++j)
      for (uint32_t i = 0; i < n; ++i) {
        // Maps node 0 to 15 onto -0.5 to 0.5. Cells nearer than 0.6 to the middle get 1, the
        // others -1, which makes no cuboid. A corner is about 0.866 away and is left out, while
        // the middle of a side, at about 0.502, stays in, so the ball is cut flat by the grid's
        // sides.
        const double a = i / 15.0 - 0.5, b = j / 15.0 - 0.5, c = k / 15.0 - 0.5;
        double v = std::sqrt(a * a + b * b + c * c) < 0.6 ? 1.0 : -1.0;
        // Sets a row of cells along z to a second value, so the example shows two colors. The row
        // lies wholly inside the ball: at its ends, k = 0 and k = 15, the distance is about 0.599.
        if (i == 11 && j == 11) v = 0.52;
        // The same order in which HK_update_geometry reads, x fastest: node (1, 2, 3) goes to 1 +
        // 32 + 768 = 801.
        source->values->elements[i + n * j + n * n * k] = v;
      }
}

extern "C" void RP_describe_volume_kind(int32_t phase, uint32_t run_mode) { volume_install(volume_describe(phase, run_mode)); }

extern "C" void RP_volume3d_class_setup(int32_t phase, uint32_t run_mode) {
  // Other phases do nothing. Of the phase 1 calls only the first has an effect, so its run_mode is
  // the one that counts.
  if (phase != 1) return;
  static std::once_flag once;
  std::call_once(once, [run_mode] {
    volume_keys(VOL_KEYS_MASTER);
    volume_record();
    rp_depth_finish_kind(volume_descriptor, k_volume_texts, run_mode);
  });
}

RP_Volume3D_Edit *RP_Volume3D_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  volume_keys(VOL_KEYS_EDIT);
  if (!HK_Polygon_Edit::KOT_init_with_master(master_object)) return nullptr;
  // Set after the base initialiser, so these values replace whatever it chose.
  handle_mask = 0;
  is_closed = 0;
  hits_fill = 1;
  return this;
}

HK_Kind_Descriptor *RP_Volume3D_Edit::HK_kind_descriptor() {
  return rp_depth_kind_descriptor(volume_descriptor, k_volume_texts);
}

ZQ_Root *RP_Volume3D_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent) {
  return rp_depth_new_graphic(kind, variant, parent, RP_new_graphic_of_kind_variant_in_graph,
                              RP_new_graph_with_graphic_of_kind_variant_parent);
}

// Ignores the kind and the variant. If the new graphic lacks one of the expected parts it is
// returned as it is, without polygons or example data.
ZQ_Root *RP_Volume3D_Edit::RP_new_graphic_of_kind_variant_in_graph(ZQ_Class *, uint32_t, ZQ_Root *layer_object) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(layer_object);
  KOT_Graphic_Master *graphic = RP_Volume3D::HK_class_information()->HK_new_graphic_with_parent(layer);
  auto *volume = volume_of(graphic);
  RP_Volume3D_Source *source = volume_source_of(graphic);
  RP_Volume3D_Draw *draw = volume_draw_of(graphic);
  if (!volume || !source || !draw) return graphic;
  // The polygons get the volume's layer as parent, not the volume itself; decoding relies on the
  // same arrangement.
  volume->set_RP_polygons_graphic(RP_Polygons3D::HK_class_information()->HK_new_graphic_with_parent(layer));
  auto *edit = dynamic_cast<RP_Volume3D_Edit *>(graphic->edit_part);
  rp_depth_mark_new_edit(edit);
  draw->color_mode = k_volume_value_mode;
  rp_depth_set_new_solid_attributes(draw->attributes);
  if (HK_Graphic_Attributes *a = draw->attributes; a && a->stroke_color)
    a->stroke_color->color = KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0, 0, 0, 0.13f, 0, KOT_COLOR_PALETTE_NONE, -1};
  RP_fill_example_volume(source);
  if (edit && edit->fill_gradient) {
    HK_Fill_Gradient *g = edit->fill_gradient;
    // Two runs of 128 colors. The first run ends on the color the second starts with, so there is
    // no jump where they meet.
    g->first_kind = g->second_kind = 1;
    g->first_count = g->second_count = 128;
    g->first_start_color = {0, 0, 0, 0, 0, 0, 0xFFFFFFFFu};
    g->first_end_color = {0, 0, 0, 1, 1, 0, 0xFFFFFFFFu};
    g->second_start_color = {0, 0, 0, 1, 1, 0, 0xFFFFFFFFu};
    g->second_end_color = {0, 1, 0, 0, 0.1, 0, 0xFFFFFFFFu};
    g->HK_fill_color_records(draw->color_table);
  }
  draw->is_opaque = 0;
  // Needs the example values, so it follows the fill. The sync comes after it and after the color
  // mode, gradient, attributes and opacity are set, since it copies all of these to the polygons.
  source->HK_update_geometry();
  if (edit) edit->RP_sync_polygons();
  return graphic;
}

ZQ_Root *RP_Volume3D_Edit::RP_new_graph_with_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent) {
  return rp_depth_new_graph_holding(kind, variant, parent, RP_new_graphic_of_kind_variant_in_graph);
}

uint32_t RP_Volume3D_Edit::KOT_layer_edit_capabilities(ZQ_Root *) { return 0; }

void RP_Volume3D_Edit::RP_sync_polygons() {
  // The companion lives only for this call; the reference lets go of it on return, and the results
  // stay in the two graphics' parts.
  ZQ_Ref<RP_Volume3D_Data> data(static_cast<RP_Volume3D_Data *>((new RP_Volume3D_Data)->HK_init_with_graphic(hk_master())));
  if (!data) return;
  data->sync_flag = 1;
  data->RP_sync_polygons();
}

uint8_t RP_Volume3D_Edit::KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) {
  return rp_depth_describe_missing_edit_capability(message, record);
}

uint8_t RP_Volume3D_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  KOT_Graphic_Master *inner = volume_inner(hk_master());
  auto *inner_edit = inner ? dynamic_cast<HK_Graphic_Edit *>(inner->edit_part) : nullptr;
  // The polygons are tested, but the outcome is also kept in the volume's own edit part. Without
  // polygons it is recorded as no hit.
  was_hit = inner_edit ? inner_edit->KOT_hit_test(context) : 0;
  return was_hit;
}

void RP_Volume3D_Edit::HK_draw_in_context(ZQ_Root *context) {
  KOT_Graphic_Master *inner = volume_inner(hk_master());
  if (inner && inner->edit_part) inner->edit_part->HK_draw_in_context(context);
}

KOF_String_List *RP_Volume3D_Edit::get_KOF_key_table() { return volume_keys(VOL_KEYS_EDIT); }

void RP_Volume3D_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Edit::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
}

void RP_Volume3D_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Polygon_Edit::KOF_decode_values_from_coder(coder);
  // Reset after the base class has decoded, so a mask from the archive does not bring handles
  // back; the initialiser sets 0 as well.
  handle_mask = 0;
  coder->KOF_prepare_nested_coder_for(this);
}

// ---- Data companion ----

RP_Volume3D_Data *RP_Volume3D_Data::KOF_init() {
  if (!HK_Point_Data_Text::KOF_init()) return nullptr;
  sync_flag = 0;
  return this;
}

RP_Volume3D_Data *RP_Volume3D_Data::HK_init_with_graphic(KOT_Graphic_Master *graphic_object) {
  if (!HK_Point_Data_Text::HK_init_with_graphic(graphic_object)) return nullptr;
  sync_flag = 0;
  return this;
}

void RP_Volume3D_Data::RP_sync_polygons() {
  KOT_Graphic_Master *volume = graphic;
  KOT_Graphic_Master *inner = volume_inner(volume);
  RP_Volume3D_Draw *vdraw = volume_draw_of(volume);
  RP_Volume3D_Source *vsource = volume_source_of(volume);
  auto *pdraw = inner ? dynamic_cast<RP_Polygons3D_Draw *>(inner->draw_part) : nullptr;
  auto *pedit = inner ? dynamic_cast<RP_Polygons3D_Edit *>(inner->edit_part) : nullptr;
  if (!vdraw || !pdraw) return;
  auto *vedit = dynamic_cast<HK_Polygon_Edit *>(volume->edit_part);
  HK_Fill_Gradient *from = vedit ? vedit->fill_gradient : nullptr;
  HK_Fill_Gradient *to = pedit ? pedit->fill_gradient : nullptr;
  // The gradient is copied field by field, so each edit part keeps its own gradient object and a
  // later change to one does not reach the other until the next sync.
  if (from && to) {
    to->first_kind = from->first_kind;
    to->second_kind = from->second_kind;
    to->first_count = from->first_count;
    to->second_count = from->second_count;
    to->first_start_color = from->first_start_color;
    to->first_end_color = from->first_end_color;
    to->second_start_color = from->second_start_color;
    to->second_end_color = from->second_end_color;
  }
  if (HK_Graphic_Attributes *va = vdraw->attributes, *pa = pdraw->attributes; va && pa) {
    pa->fill_mode = va->fill_mode;
    pa->stroke_mode = va->stroke_mode;
    pa->line_width = va->line_width;
    // Copies the color record into the polygons' own color object and does not share the object.
    if (va->stroke_color && pa->stroke_color) pa->stroke_color->color = va->stroke_color->color;
  }
  // The polygons' table is computed from the gradient just copied, so this must stay below that
  // step. The next step goes the other way and copies the finished table back, leaving both draw
  // parts with equal entries.
  if (to && pdraw->color_table) to->HK_fill_color_records(pdraw->color_table);
  if (pdraw->color_table && vdraw->color_table) {
    vdraw->color_table->KOF_resize_to_length(0);
    for (uint32_t i = 0; i < pdraw->color_table->count; ++i) vdraw->color_table->KOG_append_hepta(pdraw->color_table->elements[i]);
  }
  pdraw->is_opaque = vdraw->is_opaque;
  pdraw->color_mode = vdraw->color_mode;
  if (vdraw->color_mode == k_volume_value_mode && pdraw->color_values) {
    // Emptied before the checks, so a grid without cells or with too few values leaves no old
    // colors behind.
    pdraw->color_values->KOF_resize_to_length(0);
    const KOF_Double_Array *v = vsource ? vsource->values : nullptr;
    // The length check and the range test repeat those of HK_update_geometry. On a 3 × 1 × 1 grid
    // the values 0.2, -1 and 0.7 make two cuboids and twelve entries here, six of 0.2 and then six
    // of 0.7. Counting the skipped cell would shift the second cuboid's colors.
    const uint64_t cells = vsource ? uint64_t(vsource->x_length) * vsource->y_length * vsource->z_length : 0;
    // Only cells the geometry made carry values.
    if (v && cells > 0 && v->length >= cells)
      for (uint64_t i = 0; i < cells; ++i)
        if (v->elements[i] >= 0 && v->elements[i] <= 1)
          for (uint32_t f = 0; f < k_volume_faces_per_cell; ++f) pdraw->color_values->KOF_double_array_append_element(v->elements[i]);
  }
}

// Writes the values alone, without lengths or ranges, so the text does not tell the shape of the
// grid.
void RP_Volume3D_Data::HK_write_data_text(KOF_String *text) {
  RP_Volume3D_Source *source = volume_source_of(graphic);
  if (source) HK_write_values_to_text_mode(source->values, text, text_mode);
}

void RP_Volume3D_Data::HK_read_data_text(KOF_String *text) {
  RP_Volume3D_Source *source = volume_source_of(graphic);
  if (!source || !source->values) return;
  HK_read_values_from_text_into_mode(text, source->values, text_mode);
  // The grid lengths are not touched by the reading, so the cuboids are rebuilt for the old shape.
  // If the array is now shorter than that grid, no cuboids are made.
  source->HK_update_geometry();
}

ZQ_DEFINE_CLASS(RP_Volume3D, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(RP_Volume3D_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(RP_Volume3D_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(RP_Volume3D_Edit, HK_Polygon_Edit, {}, {})
ZQ_DEFINE_CLASS(RP_Volume3D_Data, HK_Point_Data_Text, {}, {})
