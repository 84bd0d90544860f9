// What the depth kinds' parts share: the kind descriptor made from a
// kind's texts and the one descriptor a kind keeps for the process; the
// class record kept per kind of run mode; a master's own source and draw
// parts; the decoding check, the reference rectangle and the view frame
// under the perspective mapping; the creation of a kind's graphic in a
// layer or in a new perspective graph; and the edit parts' drawing of the
// data path, point tags, tracking markers and edit highlight.
#pragma once

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_edit.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/kinds/hk_depth_effect.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

// The texts of one depth kind's descriptor; `inspector` is named only in
// the run mode that makes editors (nil: the kind has none).
struct RP_Depth_Kind_Texts {
  const char *bundle;
  const char *title;
  const char *identifier;
  const char *help_page;
  const char *inspector;
  uint32_t editor_run_mode;
};

// Replaces the string's characters with the text (nothing for nil).
inline void rp_depth_set_string(KOF_String *target, const char *text) {
  if (!target) return;
  target->length = 0;
  target->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
}

// A new descriptor of one variant with the kind's texts; in phase 1 it is
// finished for the run mode.
inline HK_Kind_Descriptor *rp_depth_describe_kind(const RP_Depth_Kind_Texts &texts, int32_t phase, uint32_t run_mode) {
  auto *d = (new HK_Kind_Descriptor)
                ->HK_init_with_bundle_name_length_variant_count(texts.bundle,
                                                                static_cast<uint32_t>(std::strlen(texts.bundle)), 1);
  if (!d) return nullptr;
  d->titles->elements[0]->KOF_set_from_utf8(texts.title);
  d->identifiers->elements[0]->KOF_set_from_utf8(texts.identifier);
  rp_depth_set_string(d->help_page_path, texts.help_page);
  // The palette's image of a depth kind is named by its identifier, as the
  // engine's own kinds are (finishing needs a name to make the paths).
  rp_depth_set_string(d->selection_image_name, texts.identifier);
  if (texts.inspector && run_mode == texts.editor_run_mode)
    rp_depth_set_string(d->editor_class_names->elements[0], texts.inspector);
  if (phase == 1) d->HK_finish_descriptor(run_mode);
  return d;
}

// The kind's descriptor: the first one made is kept in the slot for the
// process; a later one is released and the kept one answered.
inline HK_Kind_Descriptor *rp_depth_install_descriptor(std::atomic<HK_Kind_Descriptor *> &slot,
                                                       HK_Kind_Descriptor *made) {
  HK_Kind_Descriptor *expected = nullptr;
  if (slot.compare_exchange_strong(expected, made)) return made;
  if (made) made->KOF_release();
  return expected;
}

// At start-up: a descriptor asked for before the start-up is finished in
// place (naming the inspector in the run mode of editors); otherwise the
// finished one is made and kept.
inline void rp_depth_finish_kind(std::atomic<HK_Kind_Descriptor *> &slot, const RP_Depth_Kind_Texts &texts,
                                 uint32_t run_mode) {
  if (HK_Kind_Descriptor *early = slot.load()) {
    if (texts.inspector && run_mode == texts.editor_run_mode)
      rp_depth_set_string(early->editor_class_names->elements[0], texts.inspector);
    early->HK_finish_descriptor(run_mode);
    return;
  }
  rp_depth_install_descriptor(slot, rp_depth_describe_kind(texts, 1, run_mode));
}

// The kind's descriptor, made (unfinished, for the run mode of the moment)
// when asked for before the start-up.
inline HK_Kind_Descriptor *rp_depth_kind_descriptor(std::atomic<HK_Kind_Descriptor *> &slot,
                                                    const RP_Depth_Kind_Texts &texts) {
  if (HK_Kind_Descriptor *d = slot.load()) return d;
  return rp_depth_install_descriptor(slot, rp_depth_describe_kind(texts, 0, static_cast<uint32_t>(KOT_run_mode())));
}

// ---- Class records and parts ----

// The kind's class records, one per kind of run mode (as the engine's
// graphs keep them: a process that changes its run mode gets graphics with
// or without edit parts as the mode of the moment says).
struct RP_Depth_Class_Records {
  HK_Class_Information *records[2] = {};
  std::once_flag once[2];
};

// The record of the run mode of the moment, made from the class-name table
// (HK_CLASS_INFORMATION_COUNT entries) on first use.
inline HK_Class_Information *rp_depth_class_record(RP_Depth_Class_Records &slots, const HK_Class_Name_Entry *table) {
  const int which = KOT_run_mode() == 0 ? 0 : 1;
  std::call_once(slots.once[which], [&slots, table, which] {
    slots.records[which] = (new HK_Class_Information)
                               ->HK_init_with_count_class_names_bundle_length(HK_CLASS_INFORMATION_COUNT, table,
                                                                              "Quorvel_RP", 10);
  });
  return slots.records[which];
}

// The master's source part when it is of class `Source` (nil otherwise).
template <class Source>
Source *rp_depth_source_of(ZQ_Root *master) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  return m ? dynamic_cast<Source *>(m->source_part) : nullptr;
}

// The master's draw part when it is of class `Draw` (nil otherwise).
template <class Draw>
Draw *rp_depth_draw_of(ZQ_Root *master) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  return m ? dynamic_cast<Draw *>(m->draw_part) : nullptr;
}

// The perspective mapping the graphic draws under (nil under any other).
inline RP_Perspective_Mapping *rp_depth_mapping_of(KOT_Graphic_Master *m) {
  auto *draw = m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
  return draw ? dynamic_cast<RP_Perspective_Mapping *>(draw->coordinate_mapping) : nullptr;
}

// Operations of classes that may not be loaded: sent by name, nothing
// happens when the receiver does not answer.
inline void rp_depth_send_plain(ZQ_Root *receiver, const char *name) {
  if (!receiver) return;
  const ZQ_Method_Entry *e = receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  if (e && e->argument_count() == 0) e->invoke(receiver, nullptr, nullptr);
}

// Whether a decoded depth graphic may be made: the coder's owner draws
// under the perspective mapping.
inline bool rp_depth_decodes_under_perspective(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  auto *owner = c ? dynamic_cast<KOT_Graphic_Master *>(c->get_KOT_owner()) : nullptr;
  auto *draw = owner ? dynamic_cast<HK_Graphic_Draw *>(owner->draw_part) : nullptr;
  HK_Coordinate_Mapping *mapping = draw ? draw->coordinate_mapping : nullptr;
  return mapping && mapping->get_HK_warp_kind() == RP_PERSPECTIVE_MAPPING_KIND;
}

// ---- Bounds ----

// The 3-D box projected by the mapping becomes the graphic's reference
// rectangle (nothing without a mapping or bounds).
inline void rp_depth_set_reference(RP_Perspective_Mapping *mapping, KOT_Graphic_Master *m, KOG_Box3D box) {
  if (!mapping || !m || !m->bounds_part) return;
  KOG_Rect r = {{0, 0}, {0, 0}};
  mapping->RP_project_box_into_rect(box, &r);
  m->bounds_part->bounds.reference = KOT_Rectangle{{r.first.x, r.first.y}, {r.second.x, r.second.y}};
}

// The reference rectangle in view coordinates becomes the frame, graphic,
// hit and indicator rectangles; the tags and then the attributes widen
// them; under a device mapping the indicator grows by 4 and the hit
// rectangle by 5.5 device pixels.
inline void rp_depth_update_view_frame(HK_Graphic_Draw *draw, HK_Point_Tag *tags) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(draw->master);
  if (!m || !m->bounds_part) return;
  HK_Coordinate_Mapping *mapping = draw->coordinate_mapping;
  KOT_Bounds_Record &b = m->bounds_part->bounds;
  KOG_Rect r = {{b.reference.minimum.x, b.reference.minimum.y}, {b.reference.maximum.x, b.reference.maximum.y}};
  if (mapping) mapping->HK_rect_to_view(&r);
  b.frame = b.graphic = b.hit = b.indicator = KOT_Rectangle{{r.first.x, r.first.y}, {r.second.x, r.second.y}};
  if (tags) tags->HK_outset_bounds(&b);
  if (draw->attributes) draw->attributes->HK_outset_bounds(&b);
  if (!mapping || !mapping->get_HK_device_mapping()) return;
  KOG_Rect indicator = {{b.indicator.minimum.x, b.indicator.minimum.y}, {b.indicator.maximum.x, b.indicator.maximum.y}};
  KOG_Rect hit = {{b.hit.minimum.x, b.hit.minimum.y}, {b.hit.maximum.x, b.hit.maximum.y}};
  mapping->HK_outset_rect_by_pixels(&indicator, 4.0);
  mapping->HK_outset_rect_by_pixels(&hit, 5.5);
  b.indicator = KOT_Rectangle{{indicator.first.x, indicator.first.y}, {indicator.second.x, indicator.second.y}};
  b.hit = KOT_Rectangle{{hit.first.x, hit.first.y}, {hit.second.x, hit.second.y}};
}

// ---- Model space ----

// A mapping's first two stages for the kinds' depth and colour values: the
// data box onto the model box, axis by axis, then the transform (both the
// identity without a mapping); with the eye point (the origin without).
struct RP_Depth_Model_Space {
  double sx = 1, sy = 1, sz = 1, ox = 0, oy = 0, oz = 0;
  KOG_Affine3D transform = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  KOG_Point3D eye = {0, 0, 0};

  explicit RP_Depth_Model_Space(RP_Perspective_Mapping *mapping) {
    const KOG_Box3D D = mapping ? mapping->get_RP_data_box() : KOG_Box3D{{0, 0, 0}, {1, 1, 1}};
    const KOG_Box3D B = mapping ? mapping->get_RP_model_box() : KOG_Box3D{{0, 0, 0}, {1, 1, 1}};
    if (mapping) transform = mapping->get_RP_transform();
    if (mapping) eye = mapping->get_RP_eye_point();
    sx = (B.second.x - B.first.x) / (D.second.x - D.first.x);
    sy = (B.second.y - B.first.y) / (D.second.y - D.first.y);
    sz = (B.second.z - B.first.z) / (D.second.z - D.first.z);
    ox = B.first.x - D.first.x * sx;
    oy = B.first.y - D.first.y * sy;
    oz = B.first.z - D.first.z * sz;
  }
  // The data point in the model box.
  KOG_Point3D model(KOG_Point3D p) const { return KOG_Point3D{p.x * sx + ox, p.y * sy + oy, p.z * sz + oz}; }
  // The data point in the model box, moved by the transform (x the depth).
  KOG_Point3D rotated(KOG_Point3D p) const {
    const KOG_Point3D q = model(p);
    const KOG_Affine3D &T = transform;
    return KOG_Point3D{T.m11 * q.x + T.m12 * q.y + T.m13 * q.z + T.tx, T.m21 * q.x + T.m22 * q.y + T.m23 * q.z + T.ty,
                       T.m31 * q.x + T.m32 * q.y + T.m33 * q.z + T.tz};
  }
};

// ---- Colours ----

inline KOT_Color_Record rp_depth_color_record(const KOG_Color_Record &c) {
  return KOT_Color_Record{0, float(c.c0), float(c.c1), float(c.c2), float(c.c3), 0, 0, -1};
}

// The edit part's fill gradient fills the draw part's colour table, whose
// opacity becomes the draw part's.
template <class Draw>
void rp_depth_fill_color_table(HK_Fill_Gradient *gradient, Draw *draw) {
  if (!draw || !draw->color_table || !gradient) return;
  gradient->HK_fill_color_records(draw->color_table);
  draw->is_opaque = gradient->get_HK_is_opaque();
}

// ---- Creation ----

// How a kind makes its graphic (in a layer, or in a new graph).
using RP_Depth_Graphic_Maker = ZQ_Root *(*)(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);

// A new graphic in a parent that draws under the perspective mapping; in a
// new perspective graph under any other parent.
inline ZQ_Root *rp_depth_new_graphic(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent, RP_Depth_Graphic_Maker in_graph,
                                     RP_Depth_Graphic_Maker with_graph) {
  if (rp_depth_mapping_of(dynamic_cast<KOT_Graphic_Master *>(parent))) return in_graph(kind, variant, parent);
  return with_graph(kind, variant, parent);
}

// A new perspective graph in the parent with a new graphic of the kind in
// its data foreground layer (neither edited nor selected, pulled, and
// registered with the layer's content index); answers the graph.
inline ZQ_Root *rp_depth_new_graph_holding(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent,
                                           RP_Depth_Graphic_Maker in_graph) {
  auto *graph = dynamic_cast<KOT_Graphic_Master *>(RP_Perspective_Graph_Edit::HK_new_graphic_of_kind_variant_parent(
      RP_Perspective_Graph_Edit::KOF_class_record(), 0, parent));
  auto *g = dynamic_cast<RP_Perspective_Graph *>(graph);
  KOT_Graphic_Master *layer = g ? g->data_foreground_layer : nullptr;
  if (!layer) return graph;
  auto *made = dynamic_cast<KOT_Graphic_Master *>(in_graph(kind, variant, layer));
  if (!made) return graph;
  if (made->edit_part) {
    made->edit_part->is_being_edited = 0;
    made->edit_part->is_selected = 0;
    made->edit_part->size_state = 2;
  }
  if (made->draw_part) made->draw_part->HK_pull_source_data();
  rp_depth_send_plain(layer->edit_part, "HK_ensure_edit_helpers");
  if (auto *layer_edit = dynamic_cast<HK_Layer_Edit_Interface *>(layer->edit_part))
    if (auto *index = dynamic_cast<HK_Content_Index_Interface *>(layer_edit->get_HK_content_index()))
      index->HK_register_graphic(made);
  return graph;
}

// A new graphic's edit part is inspectable, edited, selected and shows
// its selection.
inline void rp_depth_mark_new_edit(KOT_Graphic_Edit *edit) {
  if (edit) edit->is_inspectable = edit->is_being_edited = edit->is_selected = edit->does_show_selection = 1;
}

// The attributes of a new solid (point map, polygons, volume): filled by
// the winding rule, not stroked, lines 0.1 wide and stroked by segment, no
// antialiasing.
inline void rp_depth_set_new_solid_attributes(HK_Graphic_Attributes *a) {
  if (!a) return;
  a->fill_mode = HK_FILL_WINDING;
  a->stroke_mode = 0;
  a->line_width = 0.1f;
  a->does_segmentation_stroke = 1;
  a->is_stroke_antialiased = 0;
  a->is_fill_antialiased = 0;
}

// ---- Edit parts ----

// Depth graphics are not edited directly: the message says so for the
// event's input kind (touch, mouse, any other).
inline uint8_t rp_depth_describe_missing_edit_capability(KOF_Widestring *message, ZQ_Root *record) {
  if (!message) return 0;
  uint32_t input_kind = 0;
  if (auto *event = dynamic_cast<KOT_Event_Record *>(record)) input_kind = event->category;
  const char *text = input_kind == 2   ? "3D graphics do not have touch edit capability."
                     : input_kind == 1 ? "3D graphics do not have mouse edit capability."
                                       : "3D graphics do not have direct edit capability.";
  message->KOF_set_from_utf8(text);
  return 0;
}

// The edit part's drawing of its data path: depth copies (when the style
// casts a shadow), the clip, the fill and the stroke, each as the
// attributes ask. `add_closed(c)` adds the path for the clip and the fill;
// `stroke(c)` strokes it.
template <class AddClosed, class Stroke>
void rp_depth_draw_edit_path(KOT_Graphic_Edit *edit, HK_Drawing_Context *c, KOT_Graphic_Master *m,
                             HK_Graphic_Attributes *a, AddClosed add_closed, Stroke stroke) {
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(a);
  if (!edit->is_tracking && style && style->shadow_type != 0) {
    ZQ_Ref<HK_Depth_Effect> effect((new HK_Depth_Effect)->HK_init_for_graphic(m));
    if (effect) effect->HK_draw_depth_in_context(c);
  }
  if (!edit->is_tracking && a->clip_mode != 0) {
    a->HK_apply_clip_attributes_to(c);
    c->HK_begin_path();
    add_closed(c);
    c->HK_close_path();
    c->HK_clip_to_path();
  }
  if (a->fill_mode != 0) {
    a->HK_apply_fill_attributes_to(c);
    c->HK_begin_path();
    add_closed(c);
    c->HK_close_path();
    c->HK_fill_path();
  }
  if (a->stroke_mode != 0) {
    a->HK_apply_stroke_attributes_to(c);
    stroke(c);
  }
}

// What the edit part draws over its data: the point tags (not while
// tracking), the tracking markers at the finite view points, and the
// layer's edit highlight (not when printing).
inline void rp_depth_draw_edit_marks(HK_Graphic_Edit *edit, HK_Drawing_Context *c, KOT_Graphic_Master *m,
                                     KOG_Float_Point_Array *view, HK_Point_Tag *tags) {
  if (!edit->is_tracking && view && view->count > 0 && tags) tags->HK_draw_tags_in_context(c);
  if (edit->is_tracking && view) {
    ZQ_Ref<HK_Marker_Painter> painter((new HK_Marker_Painter)->HK_init_with_marker_style(2));
    painter->HK_bind_to_context(m, c);
    painter->HK_enter_device_space();
    for (uint32_t i = 0; i < view->count; ++i)
      if (std::isfinite(view->elements[i].x) && std::isfinite(view->elements[i].y))
        painter->HK_draw_marker_at(view->elements[i]);
    painter->HK_leave_device_space();
  }
  if (edit->does_draw_edit_highlight && m->owner_graphic && !c->is_printing)
    if (auto *layer = dynamic_cast<HK_Layer_Edit_Interface *>(m->owner_graphic->edit_part))
      layer->HK_draw_edit_highlight_context(m, c);
}

// The edit drawing of a graphic whose view points form one path (the
// point map's facet corners, the polygons' vertices): the path closed for
// clip and fill and open for the stroke, then the marks.
inline void rp_depth_draw_edit_polyline(HK_Graphic_Edit *edit, HK_Drawing_Context *c, KOT_Graphic_Master *m,
                                        HK_Graphic_Attributes *a, KOG_Float_Point_Array *view, HK_Point_Tag *tags) {
  if (a && view->count >= 2)
    rp_depth_draw_edit_path(
        edit, c, m, a, [view](HK_Drawing_Context *d) { d->HK_add_polyline(view); },
        [view](HK_Drawing_Context *d) {
          d->HK_begin_path();
          d->HK_add_polyline(view);
          d->HK_stroke_path();
        });
  rp_depth_draw_edit_marks(edit, c, m, view, tags);
}
