/*
 * Projects the plane graphs onto the faces of a box, sorts them by depth and draws them together
 * with the flat data layers. HK_pull_source_data sets up the mappings from the frame box and the
 * eye settings, computes the plane transforms, and then updates the planes and the bounds.
 * Drawing, bounds and hit testing work on eight slots, two data layers followed by six planes,
 * which RP_refresh_plane_layers fills. The slots share one view mapping, so a slot's transforms
 * are loaded into it before it is used for that slot. Hit testing walks the drawing order
 * backwards, trying the slot drawn last first.
 */
#include "depthgraphs/graph/rp_depth_graph_draw.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/contexts/rp_depth_drawing_context.h"
#include "depthgraphs/contexts/rp_depth_vector_output.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "depthgraphs/mapping/rp_plane_projection.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/pagewriter/hk_web_form_representation_device.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cmath>
#include <mutex>

namespace {

// These are positions in the table built by depth_draw_keys, so the enumerators and the names
// there have to stay in the same order.
enum { k_eye_distance, k_screen_distance, k_text_normalize_type, k_projection_graph_state };

KOF_String_List *depth_draw_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] { keys = hk_parts::make_key_table({"eye_distance", "screen_distance", "text_normalize_type", "projection_graph_state"});
  });
  return keys;
}

// Nine matrix entries row by row, then the translation; the placements in
// RP_compute_plane_transforms are written the same way.
constexpr KOG_Affine3D k_identity3d = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

KOG_Rect depth_draw_kog(KOT_Rectangle r) { return KOG_Rect{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}}; }
KOT_Rectangle depth_draw_kot(KOG_Rect r) { return KOT_Rectangle{{r.first.x, r.first.y}, {r.second.x, r.second.y}}; }

// The list's bounds are recomputed before the record is widened, so that the record takes in the
// layer's present contents. A nil layer, or a graphic without a list, leaves the record as it is.
void depth_draw_widen_by_layer(KOT_Graphic_Master *layer, KOT_Bounds_Record *record) {
  if (HK_Graphic_List *list = layer ? HK_graphic_list_of(layer) : nullptr) {
    list->HK_recompute_bounds();
    list->HK_widen_bounds(record);
  }
}

// Only grows the rectangle, so it must hold a real one beforehand. Uniting (0, 0)-(10, 10) with
// (-2, 3)-(8, 12) gives (-2, 0)-(10, 12).
void depth_draw_unite(KOT_Rectangle *into, const KOT_Float_Box &box) {
  if (box.minimum.x < into->minimum.x) into->minimum.x = box.minimum.x;
  if (box.minimum.y < into->minimum.y) into->minimum.y = box.minimum.y;
  if (box.maximum.x > into->maximum.x) into->maximum.x = box.maximum.x;
  if (box.maximum.y > into->maximum.y) into->maximum.y = box.maximum.y;
}

// The exact page-writer classes that take the vector output (subclasses
// other than the form writer go through cairo).
bool depth_draw_is_vector_target(ZQ_Root *context) {
  if (!context) return false;
  ZQ_Class *cls = context->get_KOF_class();
  return cls == HK_Web_Representation_Device::KOF_class_record() ||
         cls == HK_Web_Form_Representation_Device::KOF_class_record();
}

}  // namespace

// Gives the transform that applies a first and t second: the matrices multiply as t times a, and
// a's translation is itself carried through t. If t doubles all coordinates and a shifts x by 3,
// then x = 1 goes to 4 and on to 8; the result holds m11 = 2 and tx = 6, and 2 * 1 + 6 is 8 as
// well.
KOG_Affine3D RP_compose_affine3d(const KOG_Affine3D &t, const KOG_Affine3D &a) {
  KOG_Affine3D r;
  r.m11 = t.m11 * a.m11 + t.m12 * a.m21 + t.m13 * a.m31;
  r.m12 = t.m11 * a.m12 + t.m12 * a.m22 + t.m13 * a.m32;
  r.m13 = t.m11 * a.m13 + t.m12 * a.m23 + t.m13 * a.m33;
  r.m21 = t.m21 * a.m11 + t.m22 * a.m21 + t.m23 * a.m31;
  r.m22 = t.m21 * a.m12 + t.m22 * a.m22 + t.m23 * a.m32;
  r.m23 = t.m21 * a.m13 + t.m22 * a.m23 + t.m23 * a.m33;
  r.m31 = t.m31 * a.m11 + t.m32 * a.m21 + t.m33 * a.m31;
  r.m32 = t.m31 * a.m12 + t.m32 * a.m22 + t.m33 * a.m32;
  r.m33 = t.m31 * a.m13 + t.m32 * a.m23 + t.m33 * a.m33;
  const KOG_Point3D moved = RP_apply_affine3d(t, KOG_Point3D{a.tx, a.ty, a.tz});
  r.tx = moved.x;
  r.ty = moved.y;
  r.tz = moved.z;
  return r;
}

// Fills order with the slot indices by rising depth and leaves the caller's depths alone by
// sorting a copy. The depths {0, 0, -1, -0.9, 0.8, 1, 0.7, -0.6} give the order {2, 3, 7, 0, 1, 6,
// 4, 5}.
void RP_order_depths(const double depths[RP_SLOT_COUNT], uint32_t order[RP_SLOT_COUNT]) {
  double d[RP_SLOT_COUNT];
  for (uint32_t i = 0; i < RP_SLOT_COUNT; ++i) {
    d[i] = depths[i];
    order[i] = i;
  }
  // The pass with gap 4 moves values over long distances and the pass with gap 1 finishes the
  // sort. The test is strict, so two equal depths are not swapped with each other, and a NaN is
  // not swapped with anything because comparing it gives false.
  for (uint32_t gap : {4u, 1u})
    for (uint32_t i = gap; i < RP_SLOT_COUNT; ++i)
      for (uint32_t j = i; j >= gap && d[j - gap] > d[j]; j -= gap) {
        std::swap(d[j - gap], d[j]);
        std::swap(order[j - gap], order[j]);
      }
}

RP_Perspective_Graph_Draw *RP_Perspective_Graph_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  depth_draw_keys();
  if (!HK_Single_Coordinate_Graph_Draw::KOT_init_with_master(master_object)) return nullptr;
  // No data mapping is made here; HK_pull_source_data and RP_compute_plane_transforms test for one
  // and manage without it.
  set_HK_data_coordinate(nullptr);
  eye_distance = RP_DEFAULT_EYE_DISTANCE;
  screen_distance = RP_DEFAULT_SCREEN_DISTANCE;
  text_normalize_type = 0;
  projection_graph_state = 0;
  view_mapping = (new RP_Perspective_Mapping)->KOF_init();
  auto *owner = master ? dynamic_cast<KOT_Graphic_Master *>(master) : nullptr;
  auto *owner_draw = owner && owner->owner_graphic ? dynamic_cast<HK_Graphic_Draw *>(owner->owner_graphic->draw_part)
                                                   : nullptr;
  // If the graph's graphic lies inside another one whose draw part has a mapping, the view mapping
  // starts out with that mapping's device settings. HK_pull_source_data puts this part's own
  // coordinate_mapping in their place once there is one.
  if (HK_Coordinate_Mapping *outer = owner_draw ? owner_draw->get_HK_coordinate_mapping() : nullptr) {
    view_mapping->set_HK_device_mapping(outer);
    view_mapping->set_HK_page_point_mapping(outer->page_point_mapping);
  }
  for (uint32_t i = 0; i < RP_SLOT_COUNT; ++i) {
    slots[i] = nullptr;
    plane_transforms[i] = k_identity3d;
    inverse_plane_transforms[i] = k_identity3d;
    // The data layers at the front are drawn flat and the plane slots projected. The identity
    // transforms serve until RP_compute_plane_transforms runs.
    projected_flags[i] = i < RP_SLOT_FIRST_PLANE ? 0 : 1;
  }
  drawing_order = (new KOF_Unsigned_Array)->KOF_init_with_length(RP_SLOT_COUNT);
  // Slots start in index order, which puts the data layers first. The array has to stay a
  // permutation of all slot indices, since draw_slots looks up the positions of the data layers in
  // it.
  for (uint32_t i = 0; i < RP_SLOT_COUNT; ++i) drawing_order->elements[i] = i;
  // This context and plain_slot_context are the ones RP_slot_context_at hands out; draw_slots
  // makes temporary ones of its own.
  slot_context = (new RP_Perspective_Drawing_Context)->KOF_init();
  slot_context->culling = 1;
  slot_context->draws_from_image_caches = 0;
  slot_context->shows_edit_marks = 0;
  plain_slot_context = (new HK_CG_Drawing_Context)->KOF_init();
  plain_slot_context->draws_from_image_caches = 1;
  return this;
}

// The slots are not released here, because they only borrow the graph's layers and planes.
RP_Perspective_Graph_Draw::~RP_Perspective_Graph_Draw() {
  ZQ_RELEASE(view_mapping);
  ZQ_RELEASE(drawing_order);
  ZQ_RELEASE(slot_context);
  ZQ_RELEASE(plain_slot_context);
}

KOG_Affine3D RP_Perspective_Graph_Draw::RP_plane_transform_at(uint32_t index) const {
  return index < RP_SLOT_COUNT ? plane_transforms[index] : k_identity3d;
}

// Without an array, or past its end, the position itself is returned, which matches the starting
// order. Position 9 therefore gives 9, so the result can lie outside the slots.
uint32_t RP_Perspective_Graph_Draw::RP_drawing_order_at(uint32_t position) const {
  return drawing_order && position < drawing_order->length ? drawing_order->elements[position] : position;
}

void RP_Perspective_Graph_Draw::HK_update_background_and_frame() {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (!graph || !graph->graph_template || !graph->bounds_part) return;
  const KOT_Rectangle reference = graph->bounds_part->bounds.reference;
  for (KOT_Graphic_Master *g : {graph->graph_template->get_HK_background_graphic(), graph->graph_template->get_HK_frame_graphic()}) {
    if (!g) continue;
    // The graphic's source gets the new frame before its draw part pulls from that source.
    if (g->source_part) g->source_part->HK_set_frame(reference);
    if (g->draw_part) g->draw_part->HK_pull_source_data();
  }
}

// The order of steps matters. The data mapping is updated first, because the view mapping copies
// its angles and the plane transforms build on its transform. The planes pull their data with
// those transforms loaded, and the bounds come last because they take in the projected planes.
// Without a graph, a bounds part or a perspective source, nothing changes.
void RP_Perspective_Graph_Draw::HK_pull_source_data() {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  auto *source = graph ? dynamic_cast<RP_Perspective_Graph_Source *>(graph->source_part) : nullptr;
  if (!graph || !graph->bounds_part || !source) return;
  const KOT_Rectangle reference = graph->bounds_part->bounds.reference;
  const KOG_Rect r = depth_draw_kog(reference);
  const KOG_Box3D limits = source->get_RP_axis_limits();
  const KOG_Box3D box = source->get_RP_frame_box();
  const KOG_Point3D c = {(box.first.x + box.second.x) / 2, (box.first.y + box.second.y) / 2,
                         (box.first.z + box.second.z) / 2};
  const double hx = (box.second.x - box.first.x) / 2, hy = (box.second.y - box.first.y) / 2,
               hz = (box.second.z - box.first.z) / 2;
  // Eye and screen distances count in half diagonals of the box, so the view keeps its proportions
  // when the graph is resized. A box of 4 by 4 by 2 has the half sides 2, 2 and 1 and the half
  // diagonal 3.
  const double half_diagonal = std::sqrt(hx * hx + hy * hy + hz * hz);
  // A box shrunk to a point would put the eye on the centre itself; the unit 1 keeps the two
  // apart.
  const double rr = half_diagonal == 0 ? 1 : half_diagonal;
  KOG_Point3D eye;
  double distance;
  // The eye sits level with the centre, on the low side in x. With rr = 3, eye_distance = 5 and
  // screen_distance = 2 it stands at c.x - 15, and the projection distance is 3 * (5 - 2) = 9. An
  // eye distance of 0 selects the other branch, with a constant number of half diagonals and a
  // projection distance of 0.
  if (eye_distance != 0) {
    eye = KOG_Point3D{c.x - eye_distance * rr, c.y, c.z};
    distance = rr * (eye_distance - screen_distance);
  } else {
    eye = KOG_Point3D{c.x - RP_PARALLEL_EYE_DISTANCE * rr, c.y, c.z};
    distance = 0;
  }
  auto *data = dynamic_cast<RP_Perspective_Mapping *>(data_coordinate);
  if (data) {
    if (coordinate_mapping) {
      data->set_HK_device_mapping(coordinate_mapping);
      data->set_HK_page_point_mapping(coordinate_mapping->page_point_mapping);
    }
    data->set_RP_rotation_center(c);
    data->set_RP_reference_point(c);
    data->set_RP_eye_point(eye);
    data->set_RP_projection_distance(distance);
    // This mapping leads from the axis limits into the frame box. The view mapping further down
    // gets the frame box on both sides, since what it projects is already in box coordinates.
    data->set_RP_data_box(limits);
    data->set_RP_model_box(box);
    data->HK_set_view_rect(r);
    data->HK_set_data_rect(r);
    data->HK_update_maps();
  }
  if (view_mapping) {
    if (coordinate_mapping) {
      view_mapping->set_HK_device_mapping(coordinate_mapping);
      view_mapping->set_HK_page_point_mapping(coordinate_mapping->page_point_mapping);
    }
    view_mapping->set_RP_rotation_center(c);
    view_mapping->set_RP_reference_point(c);
    view_mapping->set_RP_eye_point(eye);
    view_mapping->set_RP_projection_distance(distance);
    // Both mappings have to turn by the same angles, or the planes would come apart from the data
    // drawn between them.
    if (data) view_mapping->set_RP_angles(data->get_RP_angles());
    view_mapping->HK_set_data_rect(r);
    view_mapping->HK_set_view_rect(r);
    view_mapping->set_RP_data_box(box);
    view_mapping->set_RP_model_box(box);
    view_mapping->HK_update_maps();
  }
  if (!outline_points) outline_points = (new KOG_Float_Point_Array)->KOF_init_with_capacity(4);
  // The array is kept from call to call and refilled from the start. The corners go around the
  // rectangle in order and are mapped to the view in double precision before they are narrowed to
  // float.
  outline_points->count = 0;
  const KOG_Point corners[4] = {{r.first.x, r.first.y}, {r.second.x, r.first.y}, {r.second.x, r.second.y},
                                {r.first.x, r.second.y}};
  for (KOG_Point p : corners) {
    if (coordinate_mapping) coordinate_mapping->HK_point_to_view(&p);
    outline_points->KOG_append_float_point(KOG_Float_Point{static_cast<float>(p.x), static_cast<float>(p.y)});
  }
  for (KOT_Graphic_Master *member : {graph->x_axis, graph->y_axis, graph->x_grid, graph->y_grid}) {
    if (!member) continue;
    if (member->source_part) member->source_part->HK_set_frame(reference);
    if (member->draw_part) member->draw_part->HK_pull_source_data();
  }
  HK_place_title();
  HK_update_background_and_frame();
  for (KOT_Graphic_Master *layer : {graph->data_background_layer, graph->data_foreground_layer})
    if (layer && layer->draw_part) layer->draw_part->HK_pull_source_data();
  // Needs the data mapping's transform as HK_update_maps left it above, so it cannot move ahead of
  // that block.
  RP_compute_plane_transforms();
  for (uint32_t i = RP_SLOT_FIRST_PLANE; i < RP_SLOT_COUNT; ++i) {
    KOT_Graphic_Master *plane = slots[i];
    if (!plane) continue;
    // The planes share this one mapping, so it gets the plane's own pair of transforms before the
    // plane pulls its data. After the loop it still holds the pair of the last plane present, and
    // later users load their own.
    if (view_mapping) {
      view_mapping->set_RP_transform(plane_transforms[i]);
      view_mapping->set_RP_inverse_transform(inverse_plane_transforms[i]);
    }
    if (plane->draw_part) plane->draw_part->HK_pull_source_data();
  }
  HK_update_view_frame();
}

void RP_Perspective_Graph_Draw::RP_compute_plane_transforms() {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  auto *source = graph ? dynamic_cast<RP_Perspective_Graph_Source *>(graph->source_part) : nullptr;
  if (!source) return;
  const KOG_Box3D f = source->get_RP_frame_box();
  auto *data = dynamic_cast<RP_Perspective_Mapping *>(data_coordinate);
  // Without a perspective data mapping the planes are placed on the box as it stands, unturned.
  const KOG_Affine3D t = data ? data->get_RP_transform() : k_identity3d;
  // Each placement takes a plane point (u, v, w) onto its face: rows x,
  // y, z of the frame box coordinates, then the translation.
  const KOG_Affine3D placements[6] = {
      {0, 0, 1, 1, 0, 0, 0, 1, 0, f.first.x, f.first.y, f.first.z},    // Y-Z minimum
      {0, 1, 0, 0, 0, 1, 1, 0, 0, f.first.x, f.first.y, f.first.z},    // X-Z minimum
      {0, 1, 0, 1, 0, 0, 0, 0, -1, f.first.x, f.first.y, f.first.z},   // X-Y minimum
      {0, 0, 1, 1, 0, 0, 0, 1, 0, f.second.x, f.first.y, f.first.z},   // Y-Z maximum
      {0, 1, 0, 0, 0, 1, 1, 0, 0, f.first.x, f.second.y, f.first.z},   // X-Z maximum
      {0, 1, 0, 1, 0, 0, 0, 0, -1, f.first.x, f.first.y, f.second.z},  // X-Y maximum
  };
  // The placement acts first and lays the plane on its face; t then moves the whole box. In the
  // table above, with the box minimum at the origin, the plane point (3, 5, 0) lands on (0, 3, 5)
  // for Y-Z, (5, 0, 3) for X-Z and (5, 3, 0) for X-Y. A maximum face differs from its minimum face
  // only in the translation. These axis directions fix the plane sizes that the source part's
  // HK_set_frame hands out.
  for (uint32_t k = 0; k < 6; ++k) {
    plane_transforms[k + RP_SLOT_FIRST_PLANE] = RP_compose_affine3d(t, placements[k]);
    // The inverse is renewed along with its transform, because the two are loaded as a pair
    // everywhere.
    inverse_plane_transforms[k + RP_SLOT_FIRST_PLANE] = RP_invert_affine3d(plane_transforms[k + RP_SLOT_FIRST_PLANE]);
  }
}

// A template, because the drawing context and the vector output are each used here through their
// own type. The transforms belong to the slot, while the centre, angles, eye point and projection
// distance come from the view mapping as HK_pull_source_data last set them.
template <class Context>
void RP_Perspective_Graph_Draw::load_slot(Context *context, uint32_t slot) {
  context->set_RP_transform(plane_transforms[slot]);
  context->set_RP_inverse_transform(inverse_plane_transforms[slot]);
  if (view_mapping) {
    context->set_RP_rotation_center(view_mapping->get_RP_rotation_center());
    context->set_RP_reference_point(view_mapping->get_RP_reference_point());
    context->set_RP_angles(view_mapping->get_RP_angles());
    context->set_RP_eye_point(view_mapping->get_RP_eye_point());
    context->set_RP_projection_distance(view_mapping->get_RP_projection_distance());
  }
}

// Gives each plane a depth from the way its projected face turns, then writes the sorted slots
// into drawing_order. A context of any other kind leaves the order as it was.
void RP_Perspective_Graph_Draw::RP_order_slots_for_context(ZQ_Root *context) {
  auto *cg = dynamic_cast<RP_Perspective_Drawing_Context *>(context);
  auto *vector = dynamic_cast<RP_Perspective_Vector_Output *>(context);
  if (!cg && !vector) return;
  if (cg) cg->HK_reset_graphics_state();
  if (vector) vector->HK_reset_graphics_state();
  // Opposite faces carry opposite signs, so when both project with the same turn, one sorts below
  // the data layers' depth of 0 and the other above it. The weight 1.1 takes a Y-Z face further
  // from 0 than another face of equal projected size.
  static const double factors[6] = {-1.1, -1.0, 1.0, 1.1, 1.0, -1.0};
  // The data layers keep depth 0, and so does a plane that is absent or has fewer than three
  // outline points.
  double depths[RP_SLOT_COUNT] = {0, 0, 0, 0, 0, 0, 0, 0};
  ZQ_Ref<KOG_Float_Point_Array> corners((new KOG_Float_Point_Array)->KOF_init_with_capacity(3));
  ZQ_Ref<KOG_Float_Point_Array> projected((new KOG_Float_Point_Array)->KOF_init_with_capacity(3));
  for (uint32_t i = RP_SLOT_FIRST_PLANE; i < RP_SLOT_COUNT; ++i) {
    KOT_Graphic_Master *plane = slots[i];
    auto *plane_draw = plane ? dynamic_cast<HK_Graph_Draw *>(plane->draw_part) : nullptr;
    KOG_Float_Point_Array *frame = plane_draw ? plane_draw->get_HK_outline_points() : nullptr;
    if (!frame || frame->count < 3) continue;
    if (cg) load_slot(cg, i);
    if (vector) load_slot(vector, i);
    if (view_mapping) {
      view_mapping->set_RP_transform(plane_transforms[i]);
      view_mapping->set_RP_inverse_transform(inverse_plane_transforms[i]);
    }
    corners->count = 0;
    for (uint32_t k = 0; k < 3; ++k) corners->KOG_append_float_point(frame->elements[k]);
    if (cg) cg->RP_project_plane_points_into(corners.get(), projected.get());
    if (vector) vector->RP_project_plane_points_into(corners.get(), projected.get());
    if (projected->count < 3) continue;
    const KOG_Float_Point p0 = projected->elements[0], p1 = projected->elements[1], p2 = projected->elements[2];
    // Twice the signed area of the triangle formed by three corners. The points (0, 0), (4, 0) and
    // (4, 3) give 0 * 0 - 4 * 3 = -12. If both Y-Z faces give that value, the minimum face gets
    // -1.1 * -12 = 13.2 and the maximum face -13.2, so the maximum face is drawn before the data
    // and the minimum face after it.
    const float bracket = (p1.y - p0.y) * (p2.x - p1.x) - (p1.x - p0.x) * (p2.y - p1.y);
    depths[i] = factors[i - RP_SLOT_FIRST_PLANE] * static_cast<double>(bracket);
  }
  double largest = 0;
  for (double q : depths) largest = std::fmax(largest, std::fabs(q));
  // Scales the largest magnitude to 1. If all depths are 0, the quotients are NaN, no comparison
  // in RP_order_depths holds, and the order comes out as plain index order.
  for (double &q : depths) q /= largest;
  uint32_t order[RP_SLOT_COUNT];
  RP_order_depths(depths, order);
  for (uint32_t i = 0; i < RP_SLOT_COUNT; ++i) drawing_order->elements[i] = order[i];
}

// Projected slots share one context that is reloaded on each call, so a result is good only until
// the next call for a projected slot. The caller does not own it. Flat slots get the plain
// context, and an index past the slots gives nil.
ZQ_Root *RP_Perspective_Graph_Draw::RP_slot_context_at(uint32_t index) {
  if (index >= RP_SLOT_COUNT) return nullptr;
  if (!projected_flags[index]) return plain_slot_context;
  slot_context->set_RP_text_mode(text_normalize_type);
  load_slot(slot_context, index);
  return slot_context;
}

void RP_Perspective_Graph_Draw::RP_draw_slots_in_context(ZQ_Root *context) { draw_slots(context, k_all_slots); }

// Together with HK_draw_over_data_in_context this splits the drawing in two: the slots sorted
// before the first data layer, and those after the last one. The data layers themselves are in
// neither half. Each call sorts the slots again.
void RP_Perspective_Graph_Draw::HK_draw_under_data_in_context(ZQ_Root *context) {
  draw_slots(context, k_slots_under_data);
}

void RP_Perspective_Graph_Draw::HK_draw_over_data_in_context(ZQ_Root *context) {
  draw_slots(context, k_slots_over_data);
}

// Draws a range of slots through two contexts: flat data layers go straight to the caller's
// context x, projected planes go through p, a temporary perspective context that takes its
// settings from x. Both follow one drawing order, so the two kinds can alternate.
void RP_Perspective_Graph_Draw::draw_slots(ZQ_Root *context, Slot_Range range) {
  auto *x = dynamic_cast<HK_Drawing_Context *>(context);
  if (!x) return;
  const bool vector_target = depth_draw_is_vector_target(x);
  ZQ_Ref<RP_Perspective_Vector_Output> vector;
  ZQ_Ref<RP_Perspective_Drawing_Context> cg;
  HK_Drawing_Context *p = nullptr;
  // Exactly one of vector and cg is made, and p points to it without owning it; the reference
  // above keeps it alive until the method returns.
  if (vector_target) {
    vector.reset((new RP_Perspective_Vector_Output)->KOF_init());
    vector->HK_copy_settings_from(x);
    vector->HK_reset_graphics_state();
    vector->set_RP_text_mode(text_normalize_type);
    p = vector.get();
  } else {
    cg.reset((new RP_Perspective_Drawing_Context)->KOF_init());
    cg->HK_copy_settings_from(x);
    cg->HK_reset_graphics_state();
    cg->set_RP_text_mode(text_normalize_type);
    p = cg.get();
  }
  // Sorting needs p, because the depths come from projecting the plane corners through that very
  // context.
  RP_order_slots_for_context(p);
  p->bounds = x->bounds;
  p->culling = 1;
  // The positions of the data layers in the order bound the back and front
  // ranges.
  uint32_t first_data = RP_SLOT_COUNT, last_data = 0;
  // With the order {2, 3, 7, 0, 1, 6, 4, 5} the data layers stand at positions 3 and 4, so the
  // under range draws slots 2, 3 and 7 and the over range slots 6, 4 and 5. The order holds every
  // slot, so both positions are always found.
  for (uint32_t k = 0; k < RP_SLOT_COUNT; ++k)
    if (drawing_order->elements[k] < RP_SLOT_FIRST_PLANE) {
      if (first_data == RP_SLOT_COUNT) first_data = k;
      last_data = k;
    }
  // Remembers which context drew last, so that a graphics state is reset when drawing moves from
  // one context to the other and not between neighbours that share one.
  HK_Drawing_Context *current = nullptr;
  for (uint32_t k = 0; k < RP_SLOT_COUNT; ++k) {
    if (range == k_slots_under_data && k >= first_data) break;
    if (range == k_slots_over_data && k <= last_data) continue;
    const uint32_t i = drawing_order->elements[k];
    KOT_Graphic_Master *g = i < RP_SLOT_COUNT ? slots[i] : nullptr;
    if (!g || !g->draw_part) continue;
    if (projected_flags[i]) {
      if (current != p) p->HK_reset_graphics_state();
      if (vector) load_slot(vector.get(), i);
      if (cg) load_slot(cg.get(), i);
      current = p;
    } else {
      if (current != x) x->HK_reset_graphics_state();
      current = x;
      // Any state but 0 keeps the flat data layers out of the slots. In state 1,
      // HK_draw_in_context draws the flat graph after them instead.
      if (projection_graph_state != 0) continue;
    }
    if (view_mapping) {
      view_mapping->set_RP_transform(plane_transforms[i]);
      view_mapping->set_RP_inverse_transform(inverse_plane_transforms[i]);
    }
    g->draw_part->HK_draw_in_context(current);
    // The vector text is added to the page writer's text after each slot, so that it stays in
    // order with what flat layers write into x directly. The cast holds because vector exists only
    // when x is one of the two page-writer classes.
    if (vector) {
      auto *web = static_cast<HK_Web_Representation_Device *>(x);
      if (web->get_HK_representation() && vector->get_HK_representation())
        web->get_HK_representation()->KOF_string_append_array(vector->get_HK_representation());
      vector->HK_clear_bounds();
    }
  }
  // If the last slot went through p, or none was drawn, x still needs its reset. It then takes
  // over the colours p ended with.
  if (current != x) x->HK_reset_graphics_state();
  x->HK_copy_colors_from(p);
}

void RP_Perspective_Graph_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (!c || !graph) return;
  // The visibility and print tests come first, then the cached image, then the edit part; the
  // slots are drawn only if none of these ends the call. Printing bypasses both the cache and the
  // edit part.
  if (!does_draw || (c->is_printing && !does_print) || !c->KOT_graphic_is_visible(graph)) return;
  KOT_Graphic_Edit *edit = graph->edit_part;
  if (!c->is_printing && edit) {
    if (edit->KOT_draw_from_cache(c)) return;
    if (edit->get_KOT_does_draw_through_edit_part()) {
      edit->HK_draw_in_context(c);
      return;
    }
  }
  RP_draw_slots_in_context(c);
  // State 0 draws the data layers among the planes, state 1 draws the planes and then the flat
  // graph over them, and other states draw the planes alone.
  if (projection_graph_state == 1) RP_draw_flat_graph_in_context(c);
}

void RP_Perspective_Graph_Draw::RP_draw_flat_graph_in_context(ZQ_Root *context) {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  KOT_Graphic_Edit *edit = graph ? graph->edit_part : nullptr;
  const uint8_t through = edit ? edit->get_KOT_does_draw_through_edit_part() : 0;
  // The flag is lowered for the base drawing and then set back to the value read above. It can
  // still be up here while printing, since HK_draw_in_context looks at it only when not printing.
  if (edit) edit->set_KOT_does_draw_through_edit_part(0);
  HK_Single_Coordinate_Graph_Draw::HK_draw_in_context(context);
  if (edit) edit->set_KOT_does_draw_through_edit_part(through);
}

// Rebuilds the bounds from the reference rectangle, which is read but not changed. The frame stays
// the mapped reference; the graphic, hit and indicator rectangles grow by the attributes, layers,
// axes and projected planes. The work is done on a separate record and stored at the end.
void RP_Perspective_Graph_Draw::HK_update_view_frame() {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (!graph || !graph->bounds_part) return;
  KOT_Bounds_Record &bounds = graph->bounds_part->bounds;
  KOG_Rect view = depth_draw_kog(bounds.reference);
  if (coordinate_mapping) coordinate_mapping->HK_rect_to_view(&view);
  const KOT_Rectangle frame = depth_draw_kot(view);
  KOT_Bounds_Record record = {};
  record.reference = bounds.reference;
  record.frame = record.graphic = record.hit = record.indicator = frame;
  if (attributes) attributes->HK_outset_bounds(&record);
  depth_draw_widen_by_layer(graph->foreground_layer, &record);
  depth_draw_widen_by_layer(graph->background_layer, &record);
  HK_union_axis_bounds_into(&record);
  depth_draw_widen_by_layer(graph->data_foreground_layer, &record);
  depth_draw_widen_by_layer(graph->data_background_layer, &record);
  ZQ_Ref<KOG_Point3D_Array> corners((new KOG_Point3D_Array)->KOF_init_with_capacity(8));
  ZQ_Ref<KOG_Float_Point_Array> projected((new KOG_Float_Point_Array)->KOF_init_with_capacity(8));
  for (uint32_t i = 0; i < RP_SLOT_COUNT; ++i) {
    KOT_Graphic_Master *g = slots[i];
    if (!g || !projected_flags[i] || !g->bounds_part || !view_mapping) continue;
    // The points below are projected through the shared mapping, so it must hold this slot's
    // transforms first.
    view_mapping->set_RP_transform(plane_transforms[i]);
    view_mapping->set_RP_inverse_transform(inverse_plane_transforms[i]);
    const KOT_Bounds_Record &plane = g->bounds_part->bounds;
    const KOT_Rectangle *from[3] = {&plane.graphic, &plane.hit, &plane.indicator};
    KOT_Rectangle *into[3] = {&record.graphic, &record.hit, &record.indicator};
    for (int k = 0; k < 3; ++k) {
      // A plane's bounds are flat, so this box has no thickness and its eight corners are four
      // points taken twice, which leaves the extent the same.
      const KOG_Box3D flat = {{from[k]->minimum.x, from[k]->minimum.y, 0}, {from[k]->maximum.x, from[k]->maximum.y, 0}};
      corners->KOG_set_to_box3d_corners(flat);
      view_mapping->RP_project_points_into(corners.get(), projected.get());
      KOT_Float_Box box = {{0, 0}, {0, 0}};
      // A plane for which no finite bounds are found adds nothing, so the rectangles gathered so
      // far remain usable.
      if (RP_finite_bounds(projected->elements, projected->count, &box)) depth_draw_unite(into[k], box);
    }
  }
  bounds.frame = frame;
  bounds.graphic = record.graphic;
  bounds.hit = record.hit;
  bounds.indicator = record.indicator;
  // An outset in pixels needs a page mapping to convert it, so without one the two rectangles stay
  // as united. The graphic rectangle gets no outset; KOT_hit_test adds its own tolerance to it.
  if (coordinate_mapping && coordinate_mapping->page_point_mapping) {
    KOG_Rect indicator = depth_draw_kog(bounds.indicator), hit = depth_draw_kog(bounds.hit);
    coordinate_mapping->HK_outset_rect_by_pixels(&indicator, 4);
    coordinate_mapping->HK_outset_rect_by_pixels(&hit, 5.5);
    bounds.indicator = depth_draw_kot(indicator);
    bounds.hit = depth_draw_kot(hit);
  }
}

// Tries the title first, then the slots from front to back, and stops at the first hit. It relies
// on drawing_order as last sorted, so the answer matches what was last drawn.
uint8_t RP_Perspective_Graph_Draw::KOT_hit_test(HK_Hit_Test_Context *h) {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (!does_draw || !h || !graph || !graph->bounds_part) return 0;
  const KOG_Point p = h->get_HK_hit_point();
  const KOT_Rectangle graphic = graph->bounds_part->bounds.graphic;
  // A quick refusal before any projecting is done. The tolerance is scaled through the mapping
  // first: with a graphic ending at x = 100 and a scaled size of 3, a point at 103 goes on and one
  // at 104 is turned away.
  if (h->get_HK_bounds_precheck()) {
    KOG_Point size = {h->get_HK_hit_tolerance(), h->get_HK_hit_tolerance()};
    if (coordinate_mapping) coordinate_mapping->HK_scale_size_from_device(&size);
    if (p.x < graphic.minimum.x - size.x || p.y < graphic.minimum.y - size.y || p.x > graphic.maximum.x + size.x ||
        p.y > graphic.maximum.y + size.y)
      return 0;
  }
  // Notes the hit on the graph's own edit part, with the title, layer or plane as the hit child.
  // If that part is not an HK_Graph_Edit nothing is noted, yet the method still returns 1.
  auto mark_hit = [graph](KOT_Graphic_Master *component) {
    if (auto *edit = dynamic_cast<HK_Graph_Edit *>(graph->edit_part)) {
      edit->set_KOT_was_hit(1);
      edit->set_KOT_hit_flag_one(1);
      edit->set_KOT_hit_flag_two(1);
      edit->set_HK_hit_child(component);
    }
  };
  KOT_Graphic_Master *title = graph->graph_template ? graph->graph_template->get_HK_title_graphic() : nullptr;
  auto *title_edit = title ? dynamic_cast<HK_Graphic_Edit *>(title->edit_part) : nullptr;
  if (title_edit && title_edit->KOT_hit_test(h)) {
    mark_hit(title);
    return 1;
  }
  // A plane slot is tested on its projected face: its wall is filled, so a
  // point inside the face (or within the tolerance of its edge) hits it.
  KOG_Point tolerance = {h->get_HK_hit_tolerance(), h->get_HK_hit_tolerance()};
  if (coordinate_mapping) coordinate_mapping->HK_scale_size_from_device(&tolerance);
  ZQ_Ref<KOG_Float_Point_Array> face((new KOG_Float_Point_Array)->KOF_init_with_capacity(4));
  ZQ_Ref<KOG_Float_Point_Array> projected((new KOG_Float_Point_Array)->KOF_init_with_capacity(4));
  RP_Projection_Values values = RP_default_projection_values();
  // The slot drawn last lies on top, so the walk starts at the end of the order. The counter is
  // signed so that it can pass below 0 and end the loop.
  for (int k = RP_SLOT_COUNT - 1; k >= 0; --k) {
    const uint32_t i = drawing_order->elements[k];
    KOT_Graphic_Master *g = i < RP_SLOT_COUNT ? slots[i] : nullptr;
    if (!g) continue;
    uint8_t hit = 0;
    if (projected_flags[i]) {
      if (!g->bounds_part || !view_mapping) continue;
      const KOT_Rectangle ref = g->bounds_part->bounds.reference;
      // The projection goes into a local record here, so the shared view mapping is read and not
      // altered for projected slots.
      values.transform = plane_transforms[i];
      values.inverse_transform = inverse_plane_transforms[i];
      values.rotation_center = view_mapping->get_RP_rotation_center();
      values.reference_point = view_mapping->get_RP_reference_point();
      values.angles = view_mapping->get_RP_angles();
      values.eye_point = view_mapping->get_RP_eye_point();
      values.projection_distance = view_mapping->get_RP_projection_distance();
      KOG_Point q[4];
      const KOG_Point corners[4] = {{ref.minimum.x, ref.minimum.y}, {ref.maximum.x, ref.minimum.y},
                                    {ref.maximum.x, ref.maximum.y}, {ref.minimum.x, ref.maximum.y}};
      bool finite = true;
      for (int n = 0; n < 4; ++n) {
        q[n] = RP_project_plane_point(values, corners[n]);
        finite = finite && std::isfinite(q[n].x) && std::isfinite(q[n].y);
      }
      // A corner without finite coordinates leaves no face to compare with, so the plane is passed
      // over.
      if (!finite) continue;
      // Inside the quadrilateral (either winding), or near an edge.
      int positive = 0, negative = 0;
      bool near_edge = false;
      for (int n = 0; n < 4; ++n) {
        const KOG_Point a = q[n], b = q[(n + 1) % 4];
        // The sign tells on which side of the edge p lies. For the square (0, 0), (4, 0), (4, 4),
        // (0, 4), the point (1, 1) gives 4, 12, 12 and 4, all of one sign. The point (5, 1) gives
        // 4 for the first edge and -4 for the second, so it lies outside.
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) ++positive;
        if (cross < 0) ++negative;
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        // The place along the edge nearest to p, held between 0 and 1 so that a point beyond an
        // end is measured to the corner. An edge of no length takes 0 and avoids a division by
        // zero. For p = (5, 1) and the edge (4, 0)-(4, 4), t is 0.25 and the nearest point (4, 1),
        // so a tolerance of 1 in x already counts as near.
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        if (std::fabs(a.x + t * dx - p.x) <= tolerance.x && std::fabs(a.y + t * dy - p.y) <= tolerance.y)
          near_edge = true;
      }
      hit = near_edge || positive == 0 || negative == 0;
    } else if (auto *slot_edit = dynamic_cast<HK_Graphic_Edit *>(g->edit_part)) {
      // A flat slot is judged by its own edit part, with the slot's transforms loaded in case that
      // test uses the mapping.
      if (view_mapping) {
        view_mapping->set_RP_transform(plane_transforms[i]);
        view_mapping->set_RP_inverse_transform(inverse_plane_transforms[i]);
      }
      hit = slot_edit->KOT_hit_test(h);
    }
    if (hit) {
      mark_hit(g);
      return 1;
    }
  }
  return 0;
}

// Has to run after a plane is set, shown or hidden: pulling, drawing, bounds and hit testing all
// go by the slots, and the graph's setters do not touch them. A plane of kind k goes into slot k +
// RP_SLOT_FIRST_PLANE, the slot whose transform was built from placement k. A graphic that is
// absent or switched off leaves its slot nil.
void RP_Perspective_Graph_Draw::RP_refresh_plane_layers() {
  RP_Perspective_Graph *graph = RP_perspective_graph_of(master);
  if (!graph) return;
  KOT_Graphic_Master *members[RP_SLOT_COUNT] = {graph->data_background_layer, graph->data_foreground_layer};
  for (uint32_t k = 0; k < RP_PLANE_COUNT; ++k) members[k + RP_SLOT_FIRST_PLANE] = graph->RP_plane_of_kind(k);
  for (uint32_t i = 0; i < RP_SLOT_COUNT; ++i) {
    KOT_Graphic_Master *g = members[i];
    slots[i] = g && g->draw_part && g->draw_part->get_KOT_does_draw() ? g : nullptr;
  }
}

KOF_String_List *RP_Perspective_Graph_Draw::get_KOF_key_table() { return depth_draw_keys(); }

void RP_Perspective_Graph_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Single_Coordinate_Graph_Draw::KOF_encode_with_coder(coder);
  KOF_String_List *keys = depth_draw_keys();
  // The defaults named in these calls are the values KOT_init_with_master sets, so the two places
  // have to change together.
  coder->KOF_encode_double_for_key_default(eye_distance, keys->elements[k_eye_distance], RP_DEFAULT_EYE_DISTANCE);
  coder->KOF_encode_double_for_key_default(screen_distance, keys->elements[k_screen_distance],
                                           RP_DEFAULT_SCREEN_DISTANCE);
  coder->KOF_encode_unsigned_for_key_default(text_normalize_type, keys->elements[k_text_normalize_type], 0);
  // The projection switch is the user's, as the text switch is: kept with
  // the book and with each Undo step.
  coder->KOF_encode_unsigned_for_key_default(projection_graph_state, keys->elements[k_projection_graph_state], 0);
}

void RP_Perspective_Graph_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Single_Coordinate_Graph_Draw::KOF_decode_values_from_coder(coder);
  KOF_String_List *keys = depth_draw_keys();
  uint32_t status = 0;
  // Each call is given the present value along with the key, and the status it reports is not
  // examined.
  eye_distance = coder->KOF_decode_double_for_key_status(eye_distance, keys->elements[k_eye_distance], &status);
  screen_distance =
      coder->KOF_decode_double_for_key_status(screen_distance, keys->elements[k_screen_distance], &status);
  text_normalize_type =
      coder->KOF_decode_unsigned_for_key_status(text_normalize_type, keys->elements[k_text_normalize_type], &status);
  // Only the low eight bits are kept, so a stored 257 would read back as 1.
  projection_graph_state = uint8_t(
      coder->KOF_decode_unsigned_for_key_status(projection_graph_state, keys->elements[k_projection_graph_state], &status));
}

extern "C" void RP_perspective_graph_draw_class_setup(int32_t phase) {
  if (phase == 1) depth_draw_keys();
}

ZQ_DEFINE_CLASS(RP_Perspective_Graph_Draw, HK_Single_Coordinate_Graph_Draw, {}, {})
