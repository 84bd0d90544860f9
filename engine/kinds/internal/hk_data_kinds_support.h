// What the data kinds (function, scatter, trajectory, point map) share:
// points mapped to view coordinates (copied when there is no mapping), the
// view frame finished from a view rectangle (point tag, then attributes,
// then the device-pixel margins), the union of data bounds, the owned-field
// replacement of their setters, the coding of their draw parts' point tag
// and colours, their edit parts' point-tag operations and the data
// operation's interface.
#pragma once

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_data_operation_protocol.h"
#include "engine/kinds/hk_depth_effect.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_cg_segment_geometry.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hk_data_kinds {

// Replaces an owned field: the new reference is taken over and the old one
// released, once (the same object again changes nothing).
template <class T>
void replace_owned(T *&field, T *value) {
  if (field == value) return;
  if (field) field->KOF_release();
  field = value;
}

inline void map_points(HK_Coordinate_Mapping *mapping, KOG_Point_Array *points, KOG_Float_Point_Array *output) {
  if (!points || !output) return;
  if (mapping) {
    mapping->HK_map_points_to_view_into(points, output);
    return;
  }
  std::vector<KOG_Float_Point> v(points->count);
  for (uint32_t i = 0; i < points->count; ++i)
    v[i] = {static_cast<float>(points->elements[i].x), static_cast<float>(points->elements[i].y)};
  output->KOG_set_float_points_count(v.data(), static_cast<uint32_t>(v.size()));
}

inline KOG_Rect to_kog(const KOT_Rectangle &r) { return {{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}}; }
inline KOT_Rectangle to_kot(const KOG_Rect &r) { return {{r.first.x, r.first.y}, {r.second.x, r.second.y}}; }

// The view rectangle becomes the frame, graphic, hit and indicator
// rectangles; the tag and then the attributes widen them; with a mapping
// the indicator grows by 4 and the hit rectangle by 5.5 device pixels.
inline void finish_view_frame(HK_Graphic_Draw *draw, KOT_Rectangle view, HK_Point_Tag *tag) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(draw->master);
  if (!m || !m->bounds_part) return;
  KOT_Bounds_Record &b = m->bounds_part->bounds;
  b.frame = b.graphic = b.hit = b.indicator = view;
  if (tag) tag->HK_outset_bounds(&b);
  if (draw->attributes) draw->attributes->HK_outset_bounds(&b);
  HK_Coordinate_Mapping *mapping = draw->coordinate_mapping;
  if (!mapping || !mapping->get_HK_device_mapping()) return;
  KOG_Rect indicator = to_kog(b.indicator), hit = to_kog(b.hit);
  mapping->HK_outset_rect_by_pixels(&indicator, 4.0);
  mapping->HK_outset_rect_by_pixels(&hit, 5.5);
  b.indicator = to_kot(indicator);
  b.hit = to_kot(hit);
}

inline void union_bounds(KOT_Rectangle *rect, uint8_t *started, const KOT_Rectangle &b) {
  if (!rect || !started) return;
  if (*started != 1) {
    *rect = b;
    *started = 1;
    return;
  }
  rect->minimum = {std::min(rect->minimum.x, b.minimum.x), std::min(rect->minimum.y, b.minimum.y)};
  rect->maximum = {std::max(rect->maximum.x, b.maximum.x), std::max(rect->maximum.y, b.maximum.y)};
}

// The data operation of a source through its interface; nil when there is
// none or the record does not take the interface on.
inline HK_Data_Operation_Protocol *operation_of(ZQ_Root *operation) {
  return dynamic_cast<HK_Data_Operation_Protocol *>(operation);
}

// A data kind whose data changed tells the arranger of its source (when its
// master sits in a parent list), so a listing follows edits on the graphic.
inline void update_arranger_listing(KOT_Graphic_Source *source) {
  if (source && source->arranger && source->list_index != 0xFFFFFFFFu) source->arranger->HK_update_listing();
}

// A change of the points that other graphics depend on, bracketed: the
// source's arranger is asked first when it answers the operation (an
// arranger that does not answer wants no update), then the data operation.
// YES when either will update its dependents.
inline uint8_t prepare_dependent_update(KOT_Graphic_Source *source, ZQ_Root *operation) {
  uint8_t arranged = 0;
  if (source && source->arranger && !KOT_send_for(source->arranger, "HK_prepare_dependent_update", 'C', &arranged))
    arranged = 0;
  HK_Data_Operation_Protocol *op = operation_of(operation);
  const uint8_t operated = op && op->HK_begin_dependent_update() ? 1 : 0;
  return arranged || operated ? 1 : 0;
}

// The end of that bracket: the data operation ends first, then the arranger
// finishes.
inline void finish_dependent_update(KOT_Graphic_Source *source, ZQ_Root *operation) {
  if (HK_Data_Operation_Protocol *op = operation_of(operation)) op->HK_end_dependent_update();
  ZQ_Root *arranger = source ? source->arranger : nullptr;
  if (arranger && arranger->KOF_responds_to_selector(ZQ_SEL("HK_finish_dependent_update")))
    arranger->KOF_perform_selector(ZQ_SEL("HK_finish_dependent_update"));
}

// The edit highlight around the master, drawn by its owner layer's edit
// part, when the edit part asks for it.
inline void draw_edit_highlight(HK_Graphic_Edit *edit, KOT_Graphic_Master *m, HK_Drawing_Context *c) {
  if (!edit || !m || !c || !edit->does_draw_edit_highlight || c->is_printing || c->render_purpose != 1) return;
  KOT_Graphic_Master *owner = m->owner_graphic;
  if (auto *layer = owner ? dynamic_cast<HK_Layer_Edit_Interface *>(owner->edit_part) : nullptr)
    layer->HK_draw_edit_highlight_context(m, c);
}

// Point tags stay out of draw-part history entries.
inline void encode_point_tag(KOF_Keyed_Coder *coder, ZQ_Root *tag, KOF_String *key) {
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (tag && !(c && c->get_KOT_coder_history_type() == HK_HISTORY_TYPE_DRAW_PART))
    coder->KOF_encode_object_for_key(tag, key);
}

// An object field decoded as one of its own class (the field's value is the
// default).
template <class T>
void decode_object(KOT_Dictionary_Coder *c, T *&field, KOF_String *key, uint32_t *status) {
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(field, T::KOF_class_record(), key, status);
  if (read != field) field = static_cast<T *>(read);
}

// A colour array decoded; without one an empty array is made.
inline void decode_colors(KOT_Dictionary_Coder *c, KOG_Hepta_Array *&colors, KOF_String *key, uint32_t *status) {
  decode_object(c, colors, key, status);
  if (!colors) colors = static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init());
}

// The edit parts' point-tag operations on their draw part: a tag of class
// `Tag` made when there is none, and the font of its labels.
template <class Tag, class Draw>
void ensure_point_tag(Draw *draw, KOT_Graphic_Master *master) {
  if (draw && !draw->point_tag) draw->set_HK_point_tag((new Tag)->HK_init_with_data_graphic(master));
}

template <class Draw>
ZQ_Root *point_tag_font(Draw *draw) {
  return HK_point_tag_label_font(draw ? draw->point_tag : nullptr);
}

template <class Draw>
void set_point_tag_font(Draw *draw, ZQ_Root *font) {
  HK_set_point_tag_label_font(draw ? draw->point_tag : nullptr, font);
}

// After an edit its tag's palette entries are resolved; a cleared cached
// image clears the tag's too.
template <class Draw>
void point_tag_did_edit(Draw *draw, KOT_Palette_Resolver *resolver) {
  HK_point_tag_did_edit(draw ? draw->point_tag : nullptr, resolver);
}

template <class Draw>
void clear_point_tag_image(Draw *draw, ZQ_Root *object) {
  if (draw && draw->point_tag) draw->point_tag->KOT_clear_cached_image(object);
}

// The depth copies of a graphic with a shadow style, drawn under it.
inline void draw_shadow(HK_Graphic_Attributes *a, KOT_Graphic_Master *m, HK_Drawing_Context *c) {
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(a);
  if (!style || style->shadow_type == 0) return;
  ZQ_Ref<HK_Depth_Effect> effect((new HK_Depth_Effect)->HK_init_with_graphic_master(m));
  effect->HK_draw_depth_copies_in_context_selector(c, ZQ_SEL("HK_draw_in_context:"));
}

// An open data outline clipped to (unless plain), filled with its gradient
// (unless plain) or its fill colour, and stroked: in its segment colours
// where it has any (`stroke_colored`), else along the outline broken at its
// gaps. `add_outline(mode)` adds the outline to the path with the gap mode
// given; the clip and the fill close it over gaps in `fill_gaps` mode.
template <class Add_Outline, class Stroke_Colored>
void draw_outline(HK_Graphic_Attributes *a, KOT_Graphic_Master *m, HK_Drawing_Context *c, uint8_t plain,
                  uint8_t fill_gaps, KOG_Hepta_Array *segment_colors, Add_Outline add_outline,
                  Stroke_Colored stroke_colored) {
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(a);
  if (!plain && a->clip_mode != 0) {
    a->HK_apply_clip_attributes_to(c);
    c->HK_begin_path();
    add_outline(fill_gaps);
    c->HK_close_path();
    c->HK_clip_to_path();
  }
  const bool gradient = style && style->gradient_type != 0 && style->gradient_type != 1 && style->gradient_type != 7;
  if (a->fill_mode != 0 && gradient) {
    if (!plain) {
      style->HK_begin_gradient_fill(c);
      c->HK_begin_path();
      add_outline(fill_gaps);
      c->HK_close_path();
      style->HK_end_gradient_fill_in_rect(c, m->bounds_part ? m->bounds_part->bounds.graphic : KOT_Rectangle{});
    }
  } else if (a->fill_mode != 0) {
    a->HK_apply_fill_attributes_to(c);
    c->HK_begin_path();
    add_outline(fill_gaps);
    c->HK_close_path();
    c->HK_fill_path();
  }
  if (a->stroke_mode != 0) {
    a->HK_apply_stroke_attributes_to(c);
    if (segment_colors && segment_colors->count > 0) {
      stroke_colored();
    } else {
      c->HK_begin_path();
      add_outline(HK_GAP_BREAK);
      c->HK_stroke_path();
    }
  }
}

// Edit marks show on screen only: not in print, not in a pass other than
// the screen's, not when the view hides them, not in hit testing.
inline bool shows_edit_marks(HK_Drawing_Context *c) {
  return !c->is_printing && c->render_purpose == 1 && c->shows_edit_marks && !dynamic_cast<HK_Hit_Test_Context *>(c);
}

// While an edit part tracks, a vertex marker at each finite point of the
// first `count` of `points`.
inline void draw_vertex_markers(KOT_Graphic_Master *m, HK_Drawing_Context *c, KOG_Float_Point_Array *points,
                                uint32_t count) {
  ZQ_Ref<HK_Marker_Painter> markers((new HK_Marker_Painter)->HK_init_with_marker_style(2));
  markers->HK_bind_to_context(m, c);
  markers->HK_enter_device_space();
  for (uint32_t i = 0; i < count && i < points->count; ++i) {
    const KOG_Float_Point p = points->elements[i];
    if (std::isfinite(p.x) && std::isfinite(p.y)) markers->HK_draw_marker_at(p);
  }
  markers->HK_leave_device_space();
}

// The edit parts' paint kind and colour: their point tag's where it
// has one.
template <class Draw>
uint32_t tagged_paint_kind(Draw *draw, HK_Graphic_Attributes *attributes) {
  return HK_tagged_paint_kind(draw ? draw->point_tag : nullptr, attributes);
}

template <class Draw>
KOT_Color_Value *tagged_paint_color(Draw *draw, HK_Graphic_Attributes *attributes) {
  return HK_tagged_paint_color(draw ? draw->point_tag : nullptr, attributes);
}

// After a script has run on a data kind its point tag takes up the range
// the script may have changed.
template <class Draw>
void refresh_point_tag_range(Draw *draw) {
  if (draw) HK_point_tag_refresh_range(draw->get_HK_point_tag());
}

}  // namespace hk_data_kinds
