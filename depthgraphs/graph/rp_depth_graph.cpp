/*
 * Builds, saves and restores a graph that carries up to six two-dimensional graphs as planes, and
 * passes lookups, data notices and geometry updates on to them. The planes sit in an array whose
 * index is also the index of the plane's archive key. The source part turns its flat frame into a
 * box and sizes the planes to fit the faces. After a decode the graph takes ownership of the
 * planes, has the draw part refill its slots, and then locks the planes. The key tables are built
 * once, on first use or at class setup.
 */
#include "depthgraphs/graph/internal/rp_depth_kind_support.h"
#include "depthgraphs/graph/rp_depth_graph.h"

#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <mutex>

namespace {

// A name's position is the plane's kind: encode and decode pair keys->elements[k] with planes[k],
// so "xy_minimum_plane" at index 2 belongs to RP_PLANE_XY_MINIMUM = 2. Reordering the list would
// put archived planes on other faces. call_once keeps the building to a single run when several
// threads ask at the same time.
KOF_String_List *depth_graph_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] {
    keys = hk_parts::make_key_table({"yz_minimum_plane", "xz_minimum_plane", "xy_minimum_plane", "yz_maximum_plane",
                                     "xz_maximum_plane", "xy_maximum_plane"});
  });
  return keys;
}

// Index 0 is the axis limits and index 1 the frame box; the source part's encode and decode use
// these numbers directly.
KOF_String_List *depth_graph_source_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"axis_limits", "frame_box"}); });
  return keys;
}

KOF_String_List *depth_graph_container_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"reserved"}); });
  return keys;
}

// The null entries hold their places open so that the later names keep their index. The number
// beside a name equals its length, as in 20 for RP_Perspective_Graph, so a changed name needs a
// changed number.
HK_Class_Information *depth_graph_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"RP_Perspective_Graph", 20},
      {"RP_Perspective_Graph_Source", 27},
      {"RP_Perspective_Graph_Draw", 25},
      {nullptr, 0},
      {nullptr, 0},
      {"RP_Perspective_Graph_Container", 30},
      {"RP_Perspective_Graph_Script_Part", 32},
      {"RP_Perspective_Graph_Edit", 25},
      HK_UNDEFINED_CLASS(RP_Perspective_Graph_Control),
      {nullptr, 0},
      {"ZQPUBLIC_PerspectiveGraph", 25}};
  static RP_Depth_Class_Records records;
  return rp_depth_class_record(records, table);
}

// The plane's source part gets the frame (0, 0)-(width, height).
void depth_graph_frame_plane(KOT_Graphic_Master *plane, double width, double height) {
  // A missing plane, or one without a source part, is skipped, so HK_set_frame can pass the
  // getters' results unchecked.
  if (plane && plane->source_part) plane->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {width, height}});
}

// The coder's box type names its corners minimum and maximum, the source's first and second. This
// function and depth_graph_box copy field by field without sorting, so a box with swapped corners
// comes back unchanged.
KOT_Box_3D depth_graph_coded(KOG_Box3D b) {
  return KOT_Box_3D{{b.first.x, b.first.y, b.first.z}, {b.second.x, b.second.y, b.second.z}};
}
KOG_Box3D depth_graph_box(KOT_Box_3D b) {
  return KOG_Box3D{{b.minimum.x, b.minimum.y, b.minimum.z}, {b.maximum.x, b.maximum.y, b.maximum.z}};
}

}  // namespace

RP_Perspective_Graph *RP_perspective_graph_of(ZQ_Root *object) {
  return dynamic_cast<RP_Perspective_Graph *>(HK_graph_of(object));
}

// ---- RP_Perspective_Graph ----

RP_Perspective_Graph *RP_Perspective_Graph::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  depth_graph_keys();
  if (!HK_Single_Coordinate_Graph::KOT_init_with_owner_graphic(owner)) return nullptr;
  for (KOT_Graphic_Master *&plane : planes) plane = nullptr;
  return this;
}

RP_Perspective_Graph::~RP_Perspective_Graph() {
  // The graph holds one reference for each plane in the array. The setters neither retain nor
  // release, so code that replaces a plane has to settle the old plane's reference itself; this
  // loop sees only the planes still stored.
  for (KOT_Graphic_Master *&plane : planes) ZQ_RELEASE(plane);
}

HK_Class_Information *RP_Perspective_Graph::HK_class_information() { return depth_graph_record(); }

ZQ_Root *RP_Perspective_Graph::KOT_arranger_with_identifier(uint64_t identifier) {
  if (ZQ_Root *found = HK_Single_Coordinate_Graph::KOT_arranger_with_identifier(identifier)) return found;
  for (KOT_Graphic_Master *plane : planes)
    if (plane)
      if (ZQ_Root *found = plane->KOT_arranger_with_identifier(identifier)) return found;
  return nullptr;
}

void RP_Perspective_Graph::KOT_resolve_arranger_references(KOF_Object_Array *graphics) {
  HK_Single_Coordinate_Graph::KOT_resolve_arranger_references(graphics);
  for (KOT_Graphic_Master *plane : planes)
    if (plane) plane->KOT_resolve_arranger_references(graphics);
}

// As in HK_did_update_data, the base graph gets the notice before the planes do.
void RP_Perspective_Graph::HK_will_update_data() {
  HK_Single_Coordinate_Graph::HK_will_update_data();
  for (KOT_Graphic_Master *plane : planes)
    if (plane) plane->HK_will_update_data();
}

void RP_Perspective_Graph::HK_did_update_data(uint32_t change) {
  HK_Single_Coordinate_Graph::HK_did_update_data(change);
  for (KOT_Graphic_Master *plane : planes)
    if (plane) plane->HK_did_update_data(change);
}

KOF_String_List *RP_Perspective_Graph::get_KOF_key_table() { return depth_graph_keys(); }

void RP_Perspective_Graph::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Single_Coordinate_Graph::KOF_encode_with_coder(coder);
  KOF_String_List *keys = depth_graph_keys();
  coder->KOF_prepare_nested_coder_for(nullptr);
  // Leaving out the key of a nil plane matters to the decode, which takes a missing key to mean
  // that the plane did not exist when the state was saved.
  for (uint32_t k = 0; k < RP_PLANE_COUNT; ++k)
    if (planes[k]) coder->KOF_encode_object_for_key(planes[k], keys->elements[k]);
}

void RP_Perspective_Graph::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Single_Coordinate_Graph::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // With any other kind of coder only the base's values are read, and the planes stay as they are.
  if (!c) return;
  KOF_String_List *keys = depth_graph_keys();
  // The planes are read under the graph's owner; the coder's context object
  // goes with them for these reads only.
  KOT_Dictionary_Coder *nested = c->KOF_prepare_nested_coder_for(owner_graphic);
  ZQ_Root *saved_context = nested ? nested->get_KOT_context() : nullptr;
  if (nested && c->get_KOT_context()) nested->set_KOT_context(c->get_KOT_context());
  // An Undo step back before a plane was made finds the plane there: it is
  // hidden (as its button hides it), so the graph shows what it showed.
  const bool restoring_step = c->get_KOT_coder_history_type() >= 0;
  for (uint32_t k = 0; k < RP_PLANE_COUNT; ++k) {
    uint32_t status = 0;
    // The key is looked up before planes[k] is overwritten, because hiding acts on the plane held
    // so far.
    const bool archived = c->KOT_value_for_key_status(keys->elements[k], &status) != nullptr;
    if (!archived && restoring_step && planes[k] && planes[k]->draw_part) planes[k]->draw_part->set_KOT_does_draw(0);
    // The plane held so far is passed in and the array takes whatever comes back. That can be
    // another object or nil, which is why the loops below test again.
    planes[k] = static_cast<KOT_Graphic_Master *>(c->KOT_decode_object_of_class_for_key_status(
        planes[k], HK_Single_Coordinate_Graph::KOF_class_record(), keys->elements[k], &status));
  }
  // Restored before the nested coder can be used for anything else, so that this graph's context
  // does not reach later reads.
  if (nested) nested->set_KOT_context(saved_context);
  for (KOT_Graphic_Master *plane : planes)
    if (plane) plane->set_KOT_owning_graph(this);
  // The draw part's slots are plain pointers to the planes, and a plane may just have been
  // replaced or hidden. They are therefore refilled after the reads; a plane whose drawing was
  // switched off above drops out of its slot.
  if (auto *draw = dynamic_cast<RP_Perspective_Graph_Draw *>(draw_part)) draw->RP_refresh_plane_layers();
  for (KOT_Graphic_Master *plane : planes)
    if (plane && plane->edit_part) {
      // Set after the decode, so these two flags hold whatever the archive contained. A plane's
      // size comes from the source part's HK_set_frame.
      plane->edit_part->set_KOT_is_locked(1);
      plane->edit_part->set_KOT_is_geometry_editable(0);
    }
}

// ---- RP_Perspective_Graph_Source ----

RP_Perspective_Graph_Source *RP_Perspective_Graph_Source::KOT_init_with_master(ZQ_Root *master_object) {
  depth_graph_source_keys();
  if (!HK_Single_Coordinate_Graph_Source::KOT_init_with_master(master_object)) return nullptr;
  axis_limits = KOG_Box3D{{0, 0, 0}, {10, 10, 10}};
  frame_box = KOG_Box3D{{0, 0, 0}, {1, 1, 1}};
  return this;
}

void RP_Perspective_Graph_Source::HK_set_frame(KOT_Rectangle frame) {
  HK_Single_Coordinate_Graph_Source::HK_set_frame(frame);
  const double x0 = frame.minimum.x, y0 = frame.minimum.y, x1 = frame.maximum.x, y1 = frame.maximum.y;
  // The horizontal range serves both x and y, the vertical range serves z. The frame (10,
  // 20)-(110, 80) gives the box (10, 10, 20)-(110, 110, 80), with w = 100 and h = 60 below. The
  // box is stored before the graph is looked up, so a source without a graph still keeps it.
  frame_box = KOG_Box3D{{x0, x0, y0}, {x1, x1, y1}};
  RP_Perspective_Graph *graph = RP_perspective_graph_of(this);
  if (!graph) return;
  const double w = x1 - x0, h = y1 - y0;
  depth_graph_frame_plane(graph->get_RP_yz_minimum_plane(), w, h);
  depth_graph_frame_plane(graph->get_RP_yz_maximum_plane(), w, h);
  // Height comes before width here because the X-Z placement in RP_compute_plane_transforms runs
  // the plane's first axis along z and its second along x. With w = 100 and h = 60 these planes
  // are 60 by 100, the Y-Z planes 100 by 60 and the X-Y planes 100 by 100.
  depth_graph_frame_plane(graph->get_RP_xz_minimum_plane(), h, w);
  depth_graph_frame_plane(graph->get_RP_xz_maximum_plane(), h, w);
  depth_graph_frame_plane(graph->get_RP_xy_minimum_plane(), w, w);
  depth_graph_frame_plane(graph->get_RP_xy_maximum_plane(), w, w);
}

void RP_Perspective_Graph_Source::HK_update_geometry() {
  HK_Single_Coordinate_Graph_Source::HK_update_geometry();
  RP_Perspective_Graph *graph = RP_perspective_graph_of(this);
  if (!graph) return;
  for (KOT_Graphic_Master *plane :
       {graph->get_RP_xy_minimum_plane(), graph->get_RP_xz_minimum_plane(), graph->get_RP_yz_minimum_plane(),
        graph->get_RP_xy_maximum_plane(), graph->get_RP_xz_maximum_plane(), graph->get_RP_yz_maximum_plane()})
    if (plane && plane->source_part) plane->source_part->HK_update_geometry();
}

KOF_String_List *RP_Perspective_Graph_Source::get_KOF_key_table() { return depth_graph_source_keys(); }

void RP_Perspective_Graph_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Single_Coordinate_Graph_Source::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String_List *keys = depth_graph_source_keys();
  const KOT_Box_3D limits = depth_graph_coded(axis_limits), box = depth_graph_coded(frame_box);
  c->KOT_encode_box3d_for_key(&limits, keys->elements[0]);
  c->KOT_encode_box3d_for_key(&box, keys->elements[1]);
}

void RP_Perspective_Graph_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Single_Coordinate_Graph_Source::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String_List *keys = depth_graph_source_keys();
  uint32_t status = 0;
  // Both boxes start from the present values, so one that the decode leaves untouched is copied
  // back unchanged.
  KOT_Box_3D limits = depth_graph_coded(axis_limits), box = depth_graph_coded(frame_box);
  c->KOT_decode_box3d_for_key_status(&limits, keys->elements[0], &status);
  c->KOT_decode_box3d_for_key_status(&box, keys->elements[1], &status);
  axis_limits = depth_graph_box(limits);
  frame_box = depth_graph_box(box);
}

// ---- RP_Perspective_Graph_Container ----

RP_Perspective_Graph_Container *RP_Perspective_Graph_Container::KOT_init_with_master(ZQ_Root *master_object) {
  depth_graph_container_keys();
  if (!HK_Single_Coordinate_Graph_Container::KOT_init_with_master(master_object)) return nullptr;
  return this;
}

uint8_t RP_Perspective_Graph_Container::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from,
                                                                                                 KOT_Rectangle to) {
  return HK_Single_Coordinate_Graph_Container::KOT_auto_resize_from_container_bounds_to_container_bounds(from, to);
}

KOF_String_List *RP_Perspective_Graph_Container::get_KOF_key_table() { return depth_graph_container_keys(); }

// Only phase 1 does anything. The four functions also build their statics on first use, so their
// order here does not matter.
extern "C" void RP_perspective_graph_class_setup(int32_t phase) {
  if (phase != 1) return;
  depth_graph_keys();
  depth_graph_source_keys();
  depth_graph_container_keys();
  depth_graph_record();
}

ZQ_DEFINE_CLASS(RP_Perspective_Graph, HK_Single_Coordinate_Graph, {}, {})
ZQ_DEFINE_CLASS(RP_Perspective_Graph_Source, HK_Single_Coordinate_Graph_Source, {}, {})
ZQ_DEFINE_CLASS(RP_Perspective_Graph_Container, HK_Single_Coordinate_Graph_Container, {}, {})
ZQ_DEFINE_CLASS(RP_Perspective_Graph_Parameters, HK_Single_Coordinate_Graph_Parameters, {}, {})
