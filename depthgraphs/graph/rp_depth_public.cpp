/*
 * Gives scripts named methods that work on a perspective graph and on the scatters, surfaces,
 * polygons and volumes inside it. A data call goes from the public object to its graphic_master,
 * casts the source or draw part to the expected class and changes the arrays found there; a failed
 * cast ends the call quietly. Hits travel the other way: retrieveHitParameters copies the edit
 * part's pick into fields, which encodeHitMessage turns into text. The graph's script part ties
 * rotation to animation by leaving its graph on the clock while the data layers step, and that is
 * where a scatter or surface finds the graph to turn. The two setup functions at the end act in
 * phase 1 only.
 */
#include "depthgraphs/graph/rp_depth_public.h"

#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_polygons.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_volume.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <iterator>
#include <mutex>
#include <string>

namespace {

// Marks an index as absent. Zero cannot serve, because hit indices count from zero and 0 is the
// first point, segment or cell. Code that adds 1 for display has to test for this mark first,
// since the sum would wrap round to 0.
constexpr uint32_t k_public3d_none = 0xFFFFFFFFu;
// How long a hit message may grow.
constexpr size_t k_public3d_message_limit = 2048;
// The axis numbers of the perspective template's titles.
constexpr int32_t k_public3d_x_title = 2, k_public3d_y_title = 3, k_public3d_z_title = 4;

std::string public3d_unsigned(uint32_t value) {
  // The formatter is not told the buffer's size, so the buffer has to hold the longest text it can
  // write. The largest value, 4294967295, takes ten digits and a terminator. The return makes a
  // std::string, so nothing points into the buffer once the function is left.
  char buffer[16];
  QC_pretty_format_unsigned(buffer, value);
  return buffer;
}

std::string public3d_double(double value) {
  // As above, the size is not passed on; a double needs more room than an integer for its sign,
  // point, digits and exponent.
  char buffer[40];
  QC_pretty_format_double(buffer, value);
  return buffer;
}

KOG_Color_Record public3d_color(double red, double green, double blue, double alpha) {
  // The four components are stored as given, without clamping, and the last field gets the absent
  // mark instead of an index.
  return KOG_Color_Record{0, red, green, blue, alpha, 0, k_public3d_none};
}

// The graph's two mappings take the angles as they are; the draw part's
// pull brings the projection up to date.
void public3d_rotate_graph(KOT_Graphic_Master *graphic, double phi, double theta, double psi) {
  // A dynamic_cast of a null pointer gives null, so a missing graphic, a graphic of another class
  // and a graph without a perspective draw part all end at the same return.
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(graphic);
  auto *draw = graph ? dynamic_cast<RP_Perspective_Graph_Draw *>(graph->draw_part) : nullptr;
  if (!draw) return;
  const KOG_Angles3D angles = {phi, theta, psi};
  // Each mapping is set only if it is there, and both get the same angles so that they agree. The
  // pull has to stay last: run earlier, it would still see the old angles.
  if (auto *data = dynamic_cast<RP_Perspective_Mapping *>(draw->get_HK_data_coordinate())) data->set_RP_angles(angles);
  if (RP_Perspective_Mapping *view = draw->get_RP_view_mapping()) view->set_RP_angles(angles);
  draw->HK_pull_source_data();
}

// The graph whose animation step is under way for the graphic: the
// graphic of its script part's current clock (nil outside a step).
KOT_Graphic_Master *public3d_stepping_graph(KOT_Graphic_Master *graphic) {
  // Every link may be missing: the graphic, its script part, or a current clock of the
  // HK_Animation_Clock class. Any gap gives nil, and the callers then leave the graph unrotated.
  KOT_Graphic_Script *script = graphic ? graphic->get_KOT_script_part() : nullptr;
  auto *clock = script ? dynamic_cast<HK_Animation_Clock *>(script->get_KOT_current_clock()) : nullptr;
  return clock ? clock->get_KOT_clock_graphic() : nullptr;
}

KOT_Graphic_Master *public3d_planes(RP_Perspective_Graph *graph, int k) {
  // Numbers 0 to 2 are the minimum planes and 3 to 5 the maximum planes, both in the order yz, xz,
  // xy. The default also catches numbers above 5, so callers have to stay below the plane count.
  switch (k) {
    case 0: return graph->get_RP_yz_minimum_plane();
    case 1: return graph->get_RP_xz_minimum_plane();
    case 2: return graph->get_RP_xy_minimum_plane();
    case 3: return graph->get_RP_yz_maximum_plane();
    case 4: return graph->get_RP_xz_maximum_plane();
    default: return graph->get_RP_xy_maximum_plane();
  }
}
// Has to match the switch above. With 7, for example, the loops would reach the default twice and
// step the xy maximum plane two times.
constexpr int k_public3d_plane_count = 6;

void public3d_title(KOT_Graphic_Master *graphic, int32_t axis, const char *text) {
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(graphic);
  auto *graph_template = graph ? dynamic_cast<RP_Perspective_Graph_Template *>(graph->get_HK_graph_template()) : nullptr;
  if (!graph_template) return;
  // The string is made only once the template is known to exist, so the early return has nothing
  // to let go of. The reference holds it for the length of the call.
  ZQ_Ref<KOF_Widestring> title(HK_new_widestring_from_utf8(text));
  graph_template->RP_set_axis_title_text(axis, title.get());
}

uint8_t public3d_without_qualifiers(ZQPUBLIC_Graphic *object) {
  KOT_Page_Layer *page = object->HK_page_layer();
  // The && binds tighter than the ?:, so the answer is 0 only when there is a page and it uses
  // event qualifiers. A graphic without a page gets 1, as does one on a page with qualifiers
  // switched off.
  return page && page->get_KOT_does_use_event_qualifiers() ? 0 : 1;
}

RP_Scatter3D_Source *public3d_scatter_source(KOT_Graphic_Master *graphic) {
  // The graphic is tested first because reading its part would dereference it; the cast then turns
  // a part of another class into null. The three helpers below work the same way, so their callers
  // need a single null test.
  return graphic ? dynamic_cast<RP_Scatter3D_Source *>(graphic->source_part) : nullptr;
}
RP_Scatter3D_Draw *public3d_scatter_draw(KOT_Graphic_Master *graphic) {
  return graphic ? dynamic_cast<RP_Scatter3D_Draw *>(graphic->draw_part) : nullptr;
}
RP_Point_Map3D_Source *public3d_map_source(KOT_Graphic_Master *graphic) {
  return graphic ? dynamic_cast<RP_Point_Map3D_Source *>(graphic->source_part) : nullptr;
}
RP_Point_Map3D_Draw *public3d_map_draw(KOT_Graphic_Master *graphic) {
  return graphic ? dynamic_cast<RP_Point_Map3D_Draw *>(graphic->draw_part) : nullptr;
}

// The text is the name a caller sends, with one colon for each argument, so changing it breaks
// scripts that use it. The same table serves the class definition and the registration at setup,
// which takes its length from the array, so a new method needs one entry here.
const ZQ_Method_Entry k_public3d_graph_methods[] = {
    ZQ_METHOD("rotateToPhi:theta:psi:", &ZQPUBLIC_PerspectiveGraph::rotateToPhiThetaPsi),
    ZQ_METHOD("updateXTitleToUFT8String:", &ZQPUBLIC_PerspectiveGraph::updateXTitleToUFT8String),
    ZQ_METHOD("updateYTitleToUFT8String:", &ZQPUBLIC_PerspectiveGraph::updateYTitleToUFT8String),
    ZQ_METHOD("updateZTitleToUFT8String:", &ZQPUBLIC_PerspectiveGraph::updateZTitleToUFT8String),
    ZQ_METHOD("updateCustomLabels", &ZQPUBLIC_PerspectiveGraph::updateCustomLabels),
    ZQ_METHOD("enableEventQualifier", &ZQPUBLIC_PerspectiveGraph::enableEventQualifier),
    ZQ_METHOD("disableEventQualifier", &ZQPUBLIC_PerspectiveGraph::disableEventQualifier),
};
const ZQ_Method_Entry k_public3d_scatter_methods[] = {
    ZQ_METHOD("rotateToPhi:theta:psi:", &ZQPUBLIC_PerspectiveScatter::rotateToPhiThetaPsi),
    ZQ_METHOD("emptyData", &ZQPUBLIC_PerspectiveScatter::emptyData),
    ZQ_METHOD("appendXValue:yValue:zValue:", &ZQPUBLIC_PerspectiveScatter::appendXValueYValueZValue),
    ZQ_METHOD("appendSegmentRed:green:blue:alpha:", &ZQPUBLIC_PerspectiveScatter::appendSegmentRedGreenBlueAlpha),
    ZQ_METHOD("appendMarkerRed:green:blue:alpha:", &ZQPUBLIC_PerspectiveScatter::appendMarkerRedGreenBlueAlpha),
    ZQ_METHOD("retrieveHitParameters", &ZQPUBLIC_PerspectiveScatter::retrieveHitParameters),
    ZQ_METHOD("resetHitParameters", &ZQPUBLIC_PerspectiveScatter::resetHitParameters),
    ZQ_METHOD("encodeHitMessage", &ZQPUBLIC_PerspectiveScatter::encodeHitMessage),
};
// Unlike the scatter, the surface takes a grid and bare values instead of points, and it has a
// second colour list, the false colours, beside the segment colours.
const ZQ_Method_Entry k_public3d_surface_methods[] = {
    ZQ_METHOD("rotateToPhi:theta:psi:", &ZQPUBLIC_PerspectiveSurface::rotateToPhiThetaPsi),
    ZQ_METHOD("emptyData", &ZQPUBLIC_PerspectiveSurface::emptyData),
    ZQ_METHOD("setGridXLength:xMinimum:xMaximum:yLength:yMinimum:yMaximum:",
              &ZQPUBLIC_PerspectiveSurface::setGridXLengthXMinimumXMaximumYLengthYMinimumYMaximum),
    ZQ_METHOD("appendValue:", &ZQPUBLIC_PerspectiveSurface::appendValue),
    ZQ_METHOD("appendSegmentRed:green:blue:alpha:", &ZQPUBLIC_PerspectiveSurface::appendSegmentRedGreenBlueAlpha),
    ZQ_METHOD("appendFalseRed:green:blue:alpha:", &ZQPUBLIC_PerspectiveSurface::appendFalseRedGreenBlueAlpha),
    ZQ_METHOD("retrieveHitParameters", &ZQPUBLIC_PerspectiveSurface::retrieveHitParameters),
    ZQ_METHOD("resetHitParameters", &ZQPUBLIC_PerspectiveSurface::resetHitParameters),
    ZQ_METHOD("encodeHitMessage", &ZQPUBLIC_PerspectiveSurface::encodeHitMessage),
};
// Polygons and volumes offer no rotation, colour or hit calls, only emptying and appending.
const ZQ_Method_Entry k_public3d_polygons_methods[] = {
    ZQ_METHOD("emptyData", &ZQPUBLIC_PerspectivePolygons::emptyData),
    ZQ_METHOD("appendXValue:yValue:zValue:", &ZQPUBLIC_PerspectivePolygons::appendXValueYValueZValue),
};
const ZQ_Method_Entry k_public3d_volume_methods[] = {
    ZQ_METHOD("emptyData", &ZQPUBLIC_PerspectiveVolume::emptyData),
    ZQ_METHOD("appendValue:", &ZQPUBLIC_PerspectiveVolume::appendValue),
};

KOF_String_List *public3d_reserved_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  // The table is built on the first call, even if several threads arrive together, and later calls
  // return the same pointer. The four script part classes share it, so no caller may release it.
  std::call_once(once, [] { keys = hk_parts::make_key_table({"reserved"}); });
  return keys;
}

}  // namespace

// ===========================================================================
// ZQPUBLIC_PerspectiveGraph

ZQ_DEFINE_CLASS(ZQPUBLIC_PerspectiveGraph, ZQPUBLIC_Graph, k_public3d_graph_methods, {})

ZQ_Root *ZQPUBLIC_PerspectiveGraph::ZQPUBLIC_stored(ZQ_Root *context) {
  // The class's own record is passed, which is why each public class here has this method: an
  // inherited one would pass the record of its parent class.
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}

void ZQPUBLIC_PerspectiveGraph::rotateToPhiThetaPsi(double phi, double theta, double psi) {
  // The graphic is the graph itself, so this works at any time, whereas the scatter and surface
  // versions need a running animation step.
  public3d_rotate_graph(graphic_master, phi, theta, psi);
}

void ZQPUBLIC_PerspectiveGraph::updateXTitleToUFT8String(const char *text) {
  public3d_title(graphic_master, k_public3d_x_title, text);
}
void ZQPUBLIC_PerspectiveGraph::updateYTitleToUFT8String(const char *text) {
  public3d_title(graphic_master, k_public3d_y_title, text);
}
void ZQPUBLIC_PerspectiveGraph::updateZTitleToUFT8String(const char *text) {
  public3d_title(graphic_master, k_public3d_z_title, text);
}

void ZQPUBLIC_PerspectiveGraph::updateCustomLabels() {
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(graphic_master);
  if (!graph) return;
  // The labels are applied through the planes' public objects; a plane whose object is not a
  // ZQPUBLIC_Graph is passed over and the loop goes on with the next.
  for (int k = 0; k < k_public3d_plane_count; ++k)
    if (auto *plane = dynamic_cast<ZQPUBLIC_Graph *>(HK_public_object_of(public3d_planes(graph, k))))
      plane->HK_apply_custom_labels();
}

// The graph's script part calls this after autoscaling.
void ZQPUBLIC_PerspectiveGraph::RP_apply_custom_labels() { updateCustomLabels(); }

// The forward makes this a member of the class itself, so the pointer in the method table has this
// class's type and not the base's.
void ZQPUBLIC_PerspectiveGraph::enableEventQualifier() { ZQPUBLIC_Graph::enableEventQualifier(); }
void ZQPUBLIC_PerspectiveGraph::disableEventQualifier() { ZQPUBLIC_Graph::disableEventQualifier(); }

uint8_t ZQPUBLIC_PerspectiveGraph::HK_should_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  // Events, window events and commands share one rule, and what kind of event it is plays no part:
  // the arguments are unnamed and unread.
  return public3d_without_qualifiers(this);
}
uint8_t ZQPUBLIC_PerspectiveGraph::HK_should_handle_window_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  return public3d_without_qualifiers(this);
}
uint8_t ZQPUBLIC_PerspectiveGraph::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  return public3d_without_qualifiers(this);
}
uint8_t ZQPUBLIC_PerspectiveGraph::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  return ZQPUBLIC_Graph::HK_handle_event_edit_event(kind, edit, event);
}
// Both notices after an event are deliberately empty bodies here, so nothing further happens and
// the base class is not called.
void ZQPUBLIC_PerspectiveGraph::HK_did_handle_event_code_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}
void ZQPUBLIC_PerspectiveGraph::HK_did_handle_window_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}

// ===========================================================================
// ZQPUBLIC_PerspectiveScatter

ZQ_DEFINE_CLASS(ZQPUBLIC_PerspectiveScatter, ZQPUBLIC_Graphic, k_public3d_scatter_methods, {})

ZQPUBLIC_PerspectiveScatter *ZQPUBLIC_PerspectiveScatter::init_HK_with_master(ZQ_Root *master) {
  // The fields are set only after the base has succeeded. They start in the same state as after
  // resetHitParameters, so a message encoded before any hit names no point or segment.
  if (!ZQPUBLIC_Graphic::init_HK_with_master(master)) return nullptr;
  hitVertexIndex = hitSegmentIndex = k_public3d_none;
  hit3DXValue = hit3DYValue = hit3DZValue = 0;
  return this;
}

ZQ_Root *ZQPUBLIC_PerspectiveScatter::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}

KOG_Point3D_Array *ZQPUBLIC_PerspectiveScatter::HK_points() {
  RP_Scatter3D_Source *source = public3d_scatter_source(graphic_master);
  // This is the array the source works with, so emptying or appending through the pointer changes
  // the graphic's data directly.
  return source ? source->get_RP_points() : nullptr;
}

void ZQPUBLIC_PerspectiveScatter::rotateToPhiThetaPsi(double phi, double theta, double psi) {
  // The graph around the scatter is turned, not the scatter alone, so everything else in that
  // graph turns with it.
  if (KOT_Graphic_Master *graph = public3d_stepping_graph(graphic_master)) public3d_rotate_graph(graph, phi, theta, psi);
}

void ZQPUBLIC_PerspectiveScatter::emptyData() {
  RP_Scatter3D_Draw *draw = public3d_scatter_draw(graphic_master);
  // Points and their colours are emptied together; colours left behind would be paired with the
  // next points appended. Arrays are cut to length zero and not removed, so later appends find
  // them in place.
  if (draw && draw->get_HK_segment_colors()) draw->get_HK_segment_colors()->set_KOF_length(0);
  if (KOG_Point3D_Array *points = HK_points()) points->set_KOF_length(0);
  if (RP_Scatter3D_Point_Tags *tags = draw ? draw->get_HK_point_tags() : nullptr) {
    if (KOG_Hepta_Array *colors = tags->get_HK_tag_colors()) colors->set_KOF_length(0);
    if (KOF_Double_Array *values = tags->get_HK_tag_values()) values->set_KOF_length(0);
    // With the marker colours gone the flag goes back to 0; the next appendMarker call raises it
    // again.
    tags->set_HK_tags_edited(0);
  }
}

void ZQPUBLIC_PerspectiveScatter::appendXValueYValueZValue(double x, double y, double z) {
  // Only the array grows. No redraw or projection is started here, so many points can be appended
  // in a row.
  if (KOG_Point3D_Array *points = HK_points()) KOG_point3d_array_append(points, KOG_Point3D{x, y, z});
}

void ZQPUBLIC_PerspectiveScatter::appendSegmentRedGreenBlueAlpha(double red, double green, double blue, double alpha) {
  RP_Scatter3D_Draw *draw = public3d_scatter_draw(graphic_master);
  // A segment colour is dropped when the draw part has no colour array; none is made here, unlike
  // for the marker colours below.
  if (KOG_Hepta_Array *colors = draw ? draw->get_HK_segment_colors() : nullptr)
    KOG_hepta_array_append(colors, public3d_color(red, green, blue, alpha));
}

void ZQPUBLIC_PerspectiveScatter::appendMarkerRedGreenBlueAlpha(double red, double green, double blue, double alpha) {
  RP_Scatter3D_Draw *draw = public3d_scatter_draw(graphic_master);
  RP_Scatter3D_Point_Tags *tags = draw ? draw->get_HK_point_tags() : nullptr;
  if (!tags) return;
  // The first marker colour creates the array. It has to be set on the tags before the append,
  // which reads it back through the getter.
  if (!tags->get_HK_tag_colors())
    tags->set_HK_marker_colors(static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init()));
  KOG_hepta_array_append(tags->get_HK_tag_colors(), public3d_color(red, green, blue, alpha));
  tags->set_HK_tags_edited(1);
}

void ZQPUBLIC_PerspectiveScatter::retrieveHitParameters() {
  ZQPUBLIC_Graphic::retrieveHitParameters();
  // Cleared before the edit part is looked up, so that an early return leaves no values from a
  // previous hit.
  hitVertexIndex = hitSegmentIndex = k_public3d_none;
  hit3DXValue = hit3DYValue = hit3DZValue = 0;
  auto *edit = graphic_master ? dynamic_cast<RP_Scatter3D_Edit *>(graphic_master->edit_part) : nullptr;
  if (!edit) return;
  // A negative pick means none and has to be sifted out before the cast. For example, -2 would
  // become 4294967294, which differs from the absent mark and would pass for a real point.
  if (edit->get_HK_picked_point_index() >= 0) hitVertexIndex = uint32_t(edit->get_HK_picked_point_index());
  if (edit->get_HK_picked_segment_index() >= 0) hitSegmentIndex = uint32_t(edit->get_HK_picked_segment_index());
  // The hit point is read only when a vertex or a segment was picked; otherwise the coordinates
  // stay at the zeros set above.
  if (hitVertexIndex == k_public3d_none && hitSegmentIndex == k_public3d_none) return;
  const KOG_Point3D p = edit->get_RP_hit_point();
  hit3DXValue = p.x;
  hit3DYValue = p.y;
  hit3DZValue = p.z;
}

void ZQPUBLIC_PerspectiveScatter::resetHitParameters() {
  ZQPUBLIC_Graphic::resetHitParameters();
  hitVertexIndex = hitSegmentIndex = k_public3d_none;
  hit3DXValue = hit3DYValue = hit3DZValue = 0;
}

void ZQPUBLIC_PerspectiveScatter::encodeHitMessage() {
  // Indices count from zero but are shown from one: hitIndex 2 with hitVertexIndex 0 gives
  // "Graphic # 3" and then "Point # 1".
  std::string text = "Graphic # " + public3d_unsigned(hitIndex + 1) + "\n";
  // Both indices can be set at once; the point then wins and the segment is not mentioned.
  if (hitVertexIndex != k_public3d_none)
    text += "Point # " + public3d_unsigned(hitVertexIndex + 1) + "\n";
  else if (hitSegmentIndex != k_public3d_none)
    text += "Segment # " + public3d_unsigned(hitSegmentIndex + 1) + "\n";
  // Written with or without a hit. After a retrieve that found nothing, the three values are
  // formatted zeros.
  text += "x = " + public3d_double(hit3DXValue) + "\ny = " + public3d_double(hit3DYValue) + "\nz = " +
          public3d_double(hit3DZValue);
  HK_set_hit_message(text, k_public3d_message_limit);
}

// ===========================================================================
// ZQPUBLIC_PerspectiveSurface

ZQ_DEFINE_CLASS(ZQPUBLIC_PerspectiveSurface, ZQPUBLIC_Graphic, k_public3d_surface_methods, {})

ZQPUBLIC_PerspectiveSurface *ZQPUBLIC_PerspectiveSurface::init_HK_with_master(ZQ_Root *master) {
  if (!ZQPUBLIC_Graphic::init_HK_with_master(master)) return nullptr;
  // As with the scatter, the state before any hit is the absent mark and zero coordinates.
  hitCellIndex = k_public3d_none;
  hit3DXValue = hit3DYValue = hit3DZValue = 0;
  return this;
}

ZQ_Root *ZQPUBLIC_PerspectiveSurface::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}

void ZQPUBLIC_PerspectiveSurface::rotateToPhiThetaPsi(double phi, double theta, double psi) {
  if (KOT_Graphic_Master *graph = public3d_stepping_graph(graphic_master)) public3d_rotate_graph(graph, phi, theta, psi);
}

void ZQPUBLIC_PerspectiveSurface::emptyData() {
  // The values go even when there is no draw part to clear. The grid's lengths and bounds are
  // kept, so the same grid can be filled again without another setGrid call.
  if (RP_Point_Map3D_Source *source = public3d_map_source(graphic_master))
    if (source->get_HK_values()) source->get_HK_values()->set_KOF_length(0);
  RP_Point_Map3D_Draw *draw = public3d_map_draw(graphic_master);
  if (!draw) return;
  if (draw->get_HK_palette_color_table()) draw->get_HK_palette_color_table()->set_KOF_length(0);
  if (draw->get_HK_segment_colors()) draw->get_HK_segment_colors()->set_KOF_length(0);
  // The palette was just emptied, so palette mode would have no colours to draw from. Any other
  // mode is left as it was.
  if (draw->get_RP_color_mode() == RP_MAP_COLOR_PALETTE) draw->set_RP_color_mode(RP_MAP_COLOR_RADIANCE);
}

void ZQPUBLIC_PerspectiveSurface::setGridXLengthXMinimumXMaximumYLengthYMinimumYMaximum(uint32_t x_length, double x_minimum,
                                                                                        double x_maximum, uint32_t y_length,
                                                                                        double y_minimum, double y_maximum) {
  RP_Point_Map3D_Source *source = public3d_map_source(graphic_master);
  if (!source) return;
  // Only the six grid fields change. Values already appended stay, so as far as this class goes
  // the grid may be set before or after them.
  source->set_HK_map_x_length(x_length);
  source->set_HK_map_x_minimum(x_minimum);
  source->set_HK_map_x_maximum(x_maximum);
  source->set_HK_map_y_length(y_length);
  source->set_HK_map_y_minimum(y_minimum);
  source->set_HK_map_y_maximum(y_maximum);
}

void ZQPUBLIC_PerspectiveSurface::appendValue(double value) {
  RP_Point_Map3D_Source *source = public3d_map_source(graphic_master);
  // A missing source and a missing array both become null here, and the value is then ignored.
  if (KOF_Double_Array *values = source ? source->get_HK_values() : nullptr) values->KOF_double_array_append_element(value);
}

void ZQPUBLIC_PerspectiveSurface::appendSegmentRedGreenBlueAlpha(double red, double green, double blue, double alpha) {
  RP_Point_Map3D_Draw *draw = public3d_map_draw(graphic_master);
  if (KOG_Hepta_Array *colors = draw ? draw->get_HK_segment_colors() : nullptr)
    KOG_hepta_array_append(colors, public3d_color(red, green, blue, alpha));
}

void ZQPUBLIC_PerspectiveSurface::appendFalseRedGreenBlueAlpha(double red, double green, double blue, double alpha) {
  RP_Point_Map3D_Draw *draw = public3d_map_draw(graphic_master);
  if (!draw) return;
  if (KOG_Hepta_Array *colors = draw->get_HK_palette_color_table())
    KOG_hepta_array_append(colors, public3d_color(red, green, blue, alpha));
  // A single false colour is enough to switch the surface to its palette, whatever mode it was in;
  // emptyData switches it back to radiance.
  draw->set_RP_color_mode(RP_MAP_COLOR_PALETTE);
}

void ZQPUBLIC_PerspectiveSurface::retrieveHitParameters() {
  ZQPUBLIC_Graphic::retrieveHitParameters();
  hitCellIndex = k_public3d_none;
  hit3DXValue = hit3DYValue = hit3DZValue = 0;
  auto *edit = graphic_master ? dynamic_cast<RP_Point_Map3D_Edit *>(graphic_master->edit_part) : nullptr;
  if (!edit) return;
  // The edit part's facet index uses the same absent mark, so it is copied as it is, without the
  // sign test the scatter needs.
  hitCellIndex = edit->get_RP_hit_facet_index();
  if (hitCellIndex == k_public3d_none) return;
  const KOG_Point3D p = edit->get_RP_hit_point();
  hit3DXValue = p.x;
  hit3DYValue = p.y;
  hit3DZValue = p.z;
}

void ZQPUBLIC_PerspectiveSurface::resetHitParameters() {
  ZQPUBLIC_Graphic::resetHitParameters();
  hitCellIndex = k_public3d_none;
  hit3DXValue = hit3DYValue = hit3DZValue = 0;
}

void ZQPUBLIC_PerspectiveSurface::encodeHitMessage() {
  std::string text = "Graphic # " + public3d_unsigned(hitIndex + 1) + "\n";
  // The whole sum belongs to the if: without a cell the message is just the graphic's line and has
  // no coordinates, unlike the scatter's. With hitCellIndex 4 the second line reads "Cell # 5".
  if (hitCellIndex != k_public3d_none)
    text += "Cell # " + public3d_unsigned(hitCellIndex + 1) + "\nx = " + public3d_double(hit3DXValue) + "\ny = " +
            public3d_double(hit3DYValue) + "\nz = " + public3d_double(hit3DZValue);
  HK_set_hit_message(text, k_public3d_message_limit);
}

// ===========================================================================
// ZQPUBLIC_PerspectivePolygons and ZQPUBLIC_PerspectiveVolume

ZQ_DEFINE_CLASS(ZQPUBLIC_PerspectivePolygons, ZQPUBLIC_Graphic, k_public3d_polygons_methods, {})

ZQ_Root *ZQPUBLIC_PerspectivePolygons::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}

void ZQPUBLIC_PerspectivePolygons::emptyData() {
  // The points field of the source can be null as well, so each call tests the part and then the
  // array before touching it.
  auto *source = graphic_master ? dynamic_cast<RP_Polygons3D_Source *>(graphic_master->source_part) : nullptr;
  if (source && source->get_RP_points()) source->get_RP_points()->set_KOF_length(0);
}

void ZQPUBLIC_PerspectivePolygons::appendXValueYValueZValue(double x, double y, double z) {
  auto *source = graphic_master ? dynamic_cast<RP_Polygons3D_Source *>(graphic_master->source_part) : nullptr;
  if (source && source->get_RP_points()) KOG_point3d_array_append(source->get_RP_points(), KOG_Point3D{x, y, z});
}

ZQ_DEFINE_CLASS(ZQPUBLIC_PerspectiveVolume, ZQPUBLIC_Graphic, k_public3d_volume_methods, {})

ZQ_Root *ZQPUBLIC_PerspectiveVolume::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}

void ZQPUBLIC_PerspectiveVolume::emptyData() {
  auto *source = graphic_master ? dynamic_cast<RP_Volume3D_Source *>(graphic_master->source_part) : nullptr;
  // The length is set to zero on the existing array, so appendValue can go on using it.
  if (source && source->get_HK_values()) source->get_HK_values()->set_KOF_length(0);
}

void ZQPUBLIC_PerspectiveVolume::appendValue(double value) {
  auto *source = graphic_master ? dynamic_cast<RP_Volume3D_Source *>(graphic_master->source_part) : nullptr;
  // Only the value list grows; no cell is built by this call.
  if (source && source->get_HK_values()) source->get_HK_values()->KOF_double_array_append_element(value);
}

// ===========================================================================
// Script parts

ZQ_DEFINE_CLASS(RP_Perspective_Graph_Script_Part, HK_Graph_Script_Part, {}, {})

RP_Perspective_Graph_Script_Part *RP_Perspective_Graph_Script_Part::KOT_init_with_master(ZQ_Root *master_object) {
  // Makes sure the shared key table exists before the base starts; repeated calls cost nothing
  // more than the check.
  public3d_reserved_keys();
  if (!HK_Graph_Script_Part::KOT_init_with_master(master_object)) return nullptr;
  return this;
}

KOF_String_List *RP_Perspective_Graph_Script_Part::get_KOF_key_table() { return public3d_reserved_keys(); }

void RP_Perspective_Graph_Script_Part::HK_step_dependents_with_clock(KOT_Animation_Clock *clock) {
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(master);
  if (!graph) return;
  auto *engine_clock = dynamic_cast<HK_Animation_Clock *>(clock);
  // The graph has to be on the clock before the layers step, or rotation calls from the graphics
  // in them would find no graph. With a clock of another class the layers still step, but such
  // calls have no effect.
  if (engine_clock) engine_clock->set_KOT_clock_graphic(graph);
  HK_step_graphic_with_clock(graph->get_HK_data_background_layer(), clock);
  HK_step_graphic_with_clock(graph->get_HK_data_foreground_layer(), clock);
  // Taken off before the planes step, so a rotation called from there turns nothing, and the clock
  // keeps no pointer to the graph after the step.
  if (engine_clock) engine_clock->set_KOT_clock_graphic(nullptr);
  for (int k = 0; k < k_public3d_plane_count; ++k)
    if (KOT_Graphic_Master *plane = public3d_planes(graph, k)) HK_step_graphic_with_clock(plane, clock);
}

void RP_Perspective_Graph_Script_Part::HK_after_program_with_clock(KOT_Animation_Clock *) {
  // Any setting other than 1 skips the labels too, not just the scaling.
  if (get_HK_does_autoscale_after_execution() != 1) return;
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(master);
  if (auto *graph_template = graph ? dynamic_cast<RP_Perspective_Graph_Template *>(graph->get_HK_graph_template()) : nullptr)
    graph_template->RP_auto_scale();
  // The labels come after the scaling so that they are applied to planes already scaled. They are
  // applied even if no perspective template was found.
  if (auto *object = dynamic_cast<ZQPUBLIC_PerspectiveGraph *>(get_KOT_public_object())) object->RP_apply_custom_labels();
}

namespace {

// The shared steps of the plain script parts.
bool public3d_init_plain(HK_Widget_Controller *part, ZQ_Root *master_object) {
  public3d_reserved_keys();
  // The qualified name calls the base version directly. A plain virtual call would land in the
  // override that called this helper and recurse without end.
  return part->HK_Widget_Controller::KOT_init_with_master(master_object) != nullptr;
}

void public3d_decode_plain(HK_Widget_Controller *part, KOF_Keyed_Coder *coder) {
  // Without a coder the part keeps the values it got at creation. The base call below is qualified
  // for the same reason as in the init helper.
  if (!coder) return;
  part->HK_Widget_Controller::KOF_decode_values_from_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
}

}  // namespace

// The three plain script parts from here on differ only in their class: creation, key table and
// decoding all go through the shared helpers, so a change there reaches all three.
ZQ_DEFINE_CLASS(RP_Scatter3D_Script_Part, HK_Widget_Controller, {}, {})

RP_Scatter3D_Script_Part *RP_Scatter3D_Script_Part::KOT_init_with_master(ZQ_Root *master_object) {
  return public3d_init_plain(this, master_object) ? this : nullptr;
}
KOF_String_List *RP_Scatter3D_Script_Part::get_KOF_key_table() { return public3d_reserved_keys(); }
void RP_Scatter3D_Script_Part::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) { public3d_decode_plain(this, coder); }

ZQ_DEFINE_CLASS(RP_Point_Map3D_Script_Part, HK_Widget_Controller, {}, {})

RP_Point_Map3D_Script_Part *RP_Point_Map3D_Script_Part::KOT_init_with_master(ZQ_Root *master_object) {
  return public3d_init_plain(this, master_object) ? this : nullptr;
}
KOF_String_List *RP_Point_Map3D_Script_Part::get_KOF_key_table() { return public3d_reserved_keys(); }
void RP_Point_Map3D_Script_Part::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) { public3d_decode_plain(this, coder); }

ZQ_DEFINE_CLASS(RP_Extra_Script_Part, HK_Widget_Controller, {}, {})

RP_Extra_Script_Part *RP_Extra_Script_Part::KOT_init_with_master(ZQ_Root *master_object) {
  return public3d_init_plain(this, master_object) ? this : nullptr;
}
KOF_String_List *RP_Extra_Script_Part::get_KOF_key_table() { return public3d_reserved_keys(); }
void RP_Extra_Script_Part::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) { public3d_decode_plain(this, coder); }


extern "C" void RP_perspective_public_class_setup(int32_t phase) {
  // Other phases do nothing. Each table has to go with its own class, because its entries are
  // pointers to that class's members.
  if (phase != 1) return;
  HK_register_public_operations(ZQPUBLIC_PerspectiveGraph::KOF_class_record(), k_public3d_graph_methods,
                                std::size(k_public3d_graph_methods));
  HK_register_public_operations(ZQPUBLIC_PerspectiveScatter::KOF_class_record(), k_public3d_scatter_methods,
                                std::size(k_public3d_scatter_methods));
  HK_register_public_operations(ZQPUBLIC_PerspectiveSurface::KOF_class_record(), k_public3d_surface_methods,
                                std::size(k_public3d_surface_methods));
  HK_register_public_operations(ZQPUBLIC_PerspectivePolygons::KOF_class_record(), k_public3d_polygons_methods,
                                std::size(k_public3d_polygons_methods));
  HK_register_public_operations(ZQPUBLIC_PerspectiveVolume::KOF_class_record(), k_public3d_volume_methods,
                                std::size(k_public3d_volume_methods));
}

extern "C" void RP_perspective_script_parts_class_setup(int32_t phase) {
  // Builds the key table ahead of the first script part. The order against other callers does not
  // matter, since whoever comes first builds it.
  if (phase == 1) public3d_reserved_keys();
}
