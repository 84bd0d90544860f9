/*
 * Paints small squares and frame outlines by moving one private polygon graphic about and drawing
 * it into a context. HK_init_with_marker_style builds that graphic once; HK_bind_to_context then
 * supplies the context and mapping, so it has to come before any drawing. Places are mapped to
 * device pixels and rounded, after which paint_box resizes the marker, lets its draw part pull the
 * new geometry, and fills or strokes the resulting points. A painter without a context or a marker
 * draws nothing.
 */
#include "engine/kinds/hk_marker_painter.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <atomic>
#include <cmath>

namespace {

// Read only while a marker is being built, so a later change does not affect painters that already
// have theirs.
std::atomic<ZQ_Class *> marker_kind{nullptr};

struct Marker_Style {
  bool fill;
  float r, g, b, a;
};

// Styles 2 and 5 give the same blue outline, 3 and 4 the same red one; 6 and 7 repeat the fills of
// 0 and 1 at half their opacity. Numbers above 7 give an opaque black fill.
Marker_Style marker_style(uint32_t style) {
  switch (style) {
    case 0: return {true, 1, 0, 0, 0.5f};
    case 1: return {true, 0, 0, 1, 0.5f};
    case 2: case 5: return {false, 0, 0, 1, 0.5f};
    case 3: case 4: return {false, 1, 0, 0, 0.5f};
    case 6: return {true, 1, 0, 0, 0.25f};
    case 7: return {true, 0, 0, 1, 0.25f};
    default: return {true, 0, 0, 0, 1};
  }
}

HK_Graphic_Draw *marker_draw_of(KOT_Graphic_Master *m) {
  return m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
}

// A mapping may flip an axis, so the corners are sorted again afterwards: y values 0 and 50 that
// map to 300 and 250 come back as 250 and 300. With no mapping the frame is taken as device pixels
// already.
KOG_Rect marker_frame_in_device(HK_Coordinate_Mapping *mapping, KOT_Graphic_Master *graphic) {
  const KOT_Rectangle &f = graphic->bounds_part->bounds.frame;
  KOG_Rect r{{f.minimum.x, f.minimum.y}, {f.maximum.x, f.maximum.y}};
  if (mapping) mapping->HK_rect_to_device(&r);
  return KOG_Rect{{std::fmin(r.first.x, r.second.x), std::fmin(r.first.y, r.second.y)},
                  {std::fmax(r.first.x, r.second.x), std::fmax(r.first.y, r.second.y)}};
}

}  // namespace

void HK_Marker_Painter::HK_set_marker_kind(ZQ_Class *cls) { marker_kind.store(cls); }

HK_Marker_Painter *HK_Marker_Painter::KOF_init() {
  ZQ_Root::KOF_init();
  context = nullptr;
  mapping = nullptr;
  return this;
}

HK_Marker_Painter::~HK_Marker_Painter() { ZQ_RELEASE(marker); }

HK_Marker_Painter *HK_Marker_Painter::HK_init_with_marker_style(uint32_t style) {
  KOF_init();
  ZQ_Class *kind = marker_kind.load();
  if (!kind) kind = KOF_class_from_name(HK_MARKER_KIND_CLASS);
  HK_Class_Information *information = HK_class_information_of(kind);
  marker = information ? information->HK_new_graphic_with_widget(nullptr) : nullptr;
  // The painter is still returned, after a console note, and paint_box tests for the missing
  // marker on each call.
  if (!marker) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
        ZQ_SEL("HK_init_with_marker_style:"), this, KOF_note("The polygon kind of the markers is not loaded."));
    return this;
  }
  // Automatic resizing and interactive editing are switched off, since the marker's size and place
  // are set through its source part in paint_box.
  if (marker->container_part) marker->container_part->set_KOT_auto_resize_flags(0);
  if (KOT_Graphic_Edit *edit = marker->edit_part) {
    edit->size_state = KOT_SIZE_STATE_FIXED;
    edit->is_inspectable = 0;
    edit->is_being_edited = 0;
    edit->is_selected = 0;
    edit->does_show_selection = 0;
    edit->is_locked = 1;
    edit->is_geometry_editable = 0;
  }
  HK_Graphic_Draw *draw = marker_draw_of(marker);
  if (HK_Graphic_Attributes *a = draw ? draw->attributes : nullptr) {
    const Marker_Style s = marker_style(style);
    const KOT_Color_Record color{KOT_COLOR_MODEL_RGB, s.r, s.g, s.b, s.a, 0, 0, -1};
    // Each style uses either fill or stroke and turns the other off, so paint_box paints a marker
    // once.
    if (s.fill) {
      a->fill_mode = HK_FILL_WINDING;
      a->stroke_mode = 0;
      if (a->fill_color) HK_set_color_record(a->fill_color, color);
    } else {
      a->fill_mode = HK_FILL_NONE;
      a->stroke_mode = 2;
      a->line_cap = 1;
      a->line_join = 1;
      a->line_width = 1.0f;
      a->is_closed = 1;
      if (a->stroke_color) HK_set_color_record(a->stroke_color, color);
    }
  }
  ZQ_Root *points = nullptr;
  // The points are asked for by name, so this code needs no particular source class; if the answer
  // is not a point array, the polygon keeps the points it came with. The box from 0.5 to 7.5 is 7
  // wide, twice HK_MARKER_HALF_WIDTH.
  if (KOT_send_for(marker->source_part, "get_HK_points", '@', &points))
    if (auto *array = dynamic_cast<KOG_Point_Array *>(points)) array->KOG_set_to_box_corners(KOG_Rect{{0.5, 0.5}, {7.5, 7.5}});
  // The source has to recompute its geometry from the new corners before the draw part pulls it.
  if (marker->source_part) marker->source_part->HK_update_geometry();
  if (draw) draw->HK_pull_source_data();
  return this;
}

void HK_Marker_Painter::HK_bind_to_context(KOT_Graphic_Master *graphic, HK_Drawing_Context *drawing_context) {
  context = drawing_context;
  // Without a graphic the context is still stored, but later points count as device pixels because
  // there is no mapping to apply.
  if (!graphic) {
    mapping = nullptr;
    if (marker) marker->widget = nullptr;
    if (HK_Graphic_Draw *draw = marker_draw_of(marker)) draw->coordinate_mapping = nullptr;
    return;
  }
  mapping = HK_page_point_mapping_of_widget(graphic->widget);
  if (marker) marker->widget = graphic->widget;
  if (HK_Graphic_Draw *draw = marker_draw_of(marker)) draw->coordinate_mapping = mapping;
}

// Concatenates onto the context's current transform, so each call needs a matching
// HK_leave_device_space with the same context and mapping bound; rebinding in between would
// unbalance the pair.
void HK_Marker_Painter::HK_enter_device_space() {
  if (mapping && context) context->HK_concat_transform(mapping->get_HK_device_to_data_map());
}

void HK_Marker_Painter::HK_leave_device_space() {
  if (mapping && context) context->HK_concat_transform(mapping->get_HK_data_to_device_map());
}

void HK_Marker_Painter::HK_draw_marker_at(KOG_Float_Point point) {
  KOG_Point p{point.x, point.y};
  if (mapping) mapping->HK_point_to_device(&p);
  HK_draw_marker_at_device_point(KOG_Float_Point{static_cast<float>(p.x), static_cast<float>(p.y)});
}

void HK_Marker_Painter::HK_draw_marker_at_device_point(KOG_Float_Point point) {
  // The centre is rounded to a whole pixel, halves upward, so the edges fall on half pixels: x =
  // 10.3 gives centre 10 and a box from 6.5 to 13.5, while 10.5 gives centre 11.
  const double cx = std::floor(point.x + 0.5), cy = std::floor(point.y + 0.5);
  paint_box(cx - HK_MARKER_HALF_WIDTH, cy - HK_MARKER_HALF_WIDTH, cx + HK_MARKER_HALF_WIDTH, cy + HK_MARKER_HALF_WIDTH);
}

void HK_Marker_Painter::paint_box(double x0, double y0, double x1, double y1) {
  if (!context || !marker || !marker->source_part) return;
  HK_Graphic_Draw *draw = marker_draw_of(marker);
  HK_Graphic_Attributes *a = draw ? draw->attributes : nullptr;
  if (!a) return;
  // Order matters: the frame moves the source points, the pull carries them to the draw part, and
  // only then are the view points read. Read earlier, they would still describe the previous
  // place.
  marker->source_part->HK_set_frame(KOT_Rectangle{{x0, y0}, {x1, y1}});
  draw->HK_pull_source_data();
  ZQ_Root *answer = nullptr;
  KOT_send_for(draw, "get_HK_view_points", '@', &answer);
  auto *points = dynamic_cast<KOG_Float_Point_Array *>(answer);
  if (!points) return;
  if (a->fill_mode != 0) {
    a->HK_apply_fill_attributes_to(context);
    context->HK_begin_path();
    context->HK_add_polyline(points);
    context->HK_close_path();
    context->HK_fill_path();
  }
  if (a->stroke_mode != 0) {
    a->HK_apply_stroke_attributes_to(context);
    context->HK_begin_path();
    context->HK_add_polyline(points);
    // Outline styles set is_closed at creation, which lets this call add the side from the last
    // corner back to the first.
    a->HK_close_path_if_closed(context);
    context->HK_stroke_path();
  }
}

void HK_Marker_Painter::HK_draw_handles_of(KOT_Graphic_Master *graphic) {
  if (!graphic || !graphic->bounds_part || !context) return;
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(graphic->edit_part);
  // A graphic whose edit part is not an HK_Graphic_Edit asks for no handles, so none are drawn.
  const uint32_t flags = edit ? edit->get_KOT_handle_flags() : 0;
  const KOG_Rect r = marker_frame_in_device(mapping, graphic);
  const double x0 = r.first.x, y0 = r.first.y, x1 = r.second.x, y1 = r.second.y;
  const double w = x1 - x0, h = y1 - y0;
  // Each bit selects one place on the frame. For a device frame from (10, 20) to (110, 60), bit
  // 0x10 is at (60, 20) and bit 0x08 at (110, 40).
  const struct {
    uint32_t bit;
    double x, y;
  } places[] = {{0x20, x0, y0}, {0x40, x0, y1}, {0x80, x1, y1}, {0x100, x1, y0},
                {0x02, x0, y0 + h / 2}, {0x04, x0 + w / 2, y1}, {0x08, x1, y0 + h / 2}, {0x10, x0 + w / 2, y0}};
  for (const auto &place : places)
    if (flags & place.bit)
      HK_draw_marker_at_device_point(KOG_Float_Point{static_cast<float>(place.x), static_cast<float>(place.y)});
}

void HK_Marker_Painter::HK_draw_frame_of(KOT_Graphic_Master *graphic) {
  if (!graphic || !graphic->bounds_part || !context) return;
  const KOG_Rect r = marker_frame_in_device(mapping, graphic);
  // Each edge is rounded on its own to a whole pixel, so 10.4 to 20.6 becomes 10 to 21. The marker
  // keeps this size until the next paint_box call sets another.
  paint_box(std::floor(r.first.x + 0.5), std::floor(r.first.y + 0.5), std::floor(r.second.x + 0.5),
            std::floor(r.second.y + 0.5));
}

extern "C" void HK_marker_painter_class_setup(int32_t phase) {
  if (phase == 1) HK_Marker_Painter::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Marker_Painter, ZQ_Root, {}, {})
