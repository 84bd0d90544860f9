/*
 * Stores an outline as element codes plus a flat list of values, and draws, hit tests, transforms
 * and archives it. The source part holds codes, values and frame; the draw part keeps a second
 * list of the values in view coordinates and replays the source's codes over it. The two lists
 * must therefore stay in step: after the source changes, HK_pull_source_data has to run before the
 * next drawing or hit test. The edit part reuses the draw part's replay and painting, both to show
 * a path being edited and to test whether its fill is hit.
 */
#include "engine/kinds/hk_path.h"
#include "engine/kinds/hk_depth_effect.h"

#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"


namespace {

// The order is fixed: encoding and decoding take the values key at index 0 and the codes key at
// index 1.
KOF_String_List *path_source_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"path_values", "path_codes"}); });
}

// Index 0 serves the draw part, 1 the edit part and 2 the master.
KOF_String_List *path_placeholder_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<3>(); })[which];
}

HK_Kind_Descriptor *path_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Path_Edit", finish); });
}

HK_Class_Information *path_record() {
  // The position in the table decides which part a class fills, so the empty entries must stay to
  // keep the later ones in their slots.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Path", 7},         {"HK_Path_Source", 14},      {"HK_Path_Draw", 12}, {nullptr, 0},
      {nullptr, 0},           {nullptr, 0},                {"HK_Path_Script_Part", 19}, {"HK_Path_Edit", 12},
      HK_UNDEFINED_CLASS(HK_Path_Control), {nullptr, 0},               {"ZQPUBLIC_Path", 13}};
  return HK_engine_class_information_for_run_mode(table);
}

// Calls `point(values, index)` for every value index that starts a point
// the codes name; stops at a code whose values are not all there.
template <typename Point>
void path_each_point(KOF_Double_Array *values, KOF_Unsigned_Array *codes, Point point) {
  if (!values || !codes) return;
  uint32_t cursor = 0;
  for (uint32_t i = 0; i < codes->length; ++i) {
    const uint32_t code = codes->elements[i];
    const uint32_t n = HK_path_code_value_count(code);
    // Stops before a code whose values would run past the end, so the callback does not see a
    // partly stored element.
    if (cursor + n > values->length) return;
    uint32_t points = 0;
    if (code == HK_PATH_MOVE || code == HK_PATH_LINE) points = 1;
    if (code == HK_PATH_CURVE) points = 3;
    if (code == HK_PATH_ARC_TO || code == HK_PATH_ARC_TO_VARIANT) points = 2;
    // A curve starting at value 4 reports indices 4, 6 and 8: its two control points and its end
    // point. A tangent arc reports two points, and the values after them are skipped.
    for (uint32_t k = 0; k < points; ++k) point(values->elements, cursor + 2 * k);
    // Advances by the code's full value count, also for codes that report no point; otherwise the
    // following elements would read the wrong values.
    cursor += n;
  }
}

KOT_Graphic_Master *path_master(ZQ_Root *master) { return dynamic_cast<KOT_Graphic_Master *>(master); }

HK_Path_Source *path_source_of(KOT_Graphic_Master *m) {
  return m ? dynamic_cast<HK_Path_Source *>(m->source_part) : nullptr;
}

void path_fill_by_mode(HK_Drawing_Context *c, uint32_t fill_mode) {
  if (fill_mode == HK_FILL_WINDING)
    c->HK_fill_path();
  else
    c->HK_eo_fill_path();
}

}  // namespace

bool HK_path_points_frame(KOF_Double_Array *values, KOF_Unsigned_Array *codes, KOT_Rectangle *frame) {
  bool any = false;
  KOT_Rectangle r{};
  path_each_point(values, codes, [&](const double *v, uint32_t at) {
    const double x = v[at], y = v[at + 1];
    if (!any) {
      // The first point seeds the frame, so a path far from the origin does not get (0, 0)
      // included.
      r = KOT_Rectangle{{x, y}, {x, y}};
      any = true;
      return;
    }
    if (x < r.minimum.x) r.minimum.x = x;
    else if (x > r.maximum.x) r.maximum.x = x;
    if (y < r.minimum.y) r.minimum.y = y;
    else if (y > r.maximum.y) r.maximum.y = y;
  });
  // With no point found the caller's frame is left untouched, which is how HK_update_geometry
  // keeps the old one.
  if (any && frame) *frame = r;
  return any;
}

// ---- Source ----

HK_Path_Source *HK_Path_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  // Arrays already present are kept; empty ones are made only where there are none.
  if (!path_values) path_values = (new KOF_Double_Array)->KOF_init_with_capacity(0);
  if (!path_codes) path_codes = (new KOF_Unsigned_Array)->KOF_init_with_capacity(0);
  path_frame = KOT_Rectangle{};
  data_operation = nullptr;
  return this;
}

HK_Path_Source::~HK_Path_Source() {
  ZQ_RELEASE(path_values);
  ZQ_RELEASE(path_codes);
}

void HK_Path_Source::set_HK_path_values(KOF_Double_Array *values) {
  // Without this test, setting the array already held would release it and then store it again.
  // The new array is not retained, as the caller's reference passes to the source. Neither the
  // frame nor the view values are refreshed here.
  if (values == path_values) return;
  ZQ_RELEASE(path_values);
  path_values = values;
}

void HK_Path_Source::set_HK_path_codes(KOF_Unsigned_Array *codes) {
  if (codes == path_codes) return;
  ZQ_RELEASE(path_codes);
  path_codes = codes;
}

void HK_Path_Source::copy_frame_to_reference() {
  if (KOT_Graphic_Master *m = path_master(master); m && m->bounds_part) m->bounds_part->bounds.reference = path_frame;
}

void HK_Path_Source::HK_update_geometry() {
  HK_path_points_frame(path_values, path_codes, &path_frame);
  copy_frame_to_reference();
}

// Changes only the coordinates that path_each_point reports, so radii and circle values stay as
// they are under scaling too.
void HK_Path_Source::transform_values(KOT_Transform t) {
  path_each_point(path_values, path_codes, [&](double *v, uint32_t at) {
    // Both old coordinates are read before either is written, because the new y also depends on
    // the old x.
    const double x = v[at], y = v[at + 1];
    v[at] = t.a11 * x + t.a12 * y + t.tx;
    v[at + 1] = t.a21 * x + t.a22 * y + t.ty;
  });
}

void HK_Path_Source::HK_set_frame(KOT_Rectangle f) {
  const KOT_Rectangle &w = path_frame;
  const double wx = w.maximum.x - w.minimum.x, wy = w.maximum.y - w.minimum.y;
  // A path with no width or height cannot be scaled along that axis, so it is only moved. For a
  // path frame from 0 to 100 and a target from 10 to 60, the scale is 0.5 and the offset 10, which
  // takes x = 30 to 25.
  const double sx = wx == 0 ? 1.0 : (f.maximum.x - f.minimum.x) / wx;
  const double sy = wy == 0 ? 1.0 : (f.maximum.y - f.minimum.y) / wy;
  transform_values(KOT_Transform{sx, 0, 0, sy, f.minimum.x - sx * w.minimum.x, f.minimum.y - sy * w.minimum.y});
  path_frame = f;
  copy_frame_to_reference();
}

void HK_Path_Source::KOT_compute_linear_mapping(KOT_Transform map) {
  transform_values(map);
  // The frame is recomputed from the moved points, because under a rotation or shear the old
  // frame's corners no longer give the bounds.
  HK_update_geometry();
}

void HK_Path_Source::KOT_reverse_path_direction() {}

KOF_String_List *HK_Path_Source::get_KOF_key_table() { return path_source_keys(); }

void HK_Path_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_encode_with_coder(coder);
  coder->KOF_encode_object_for_key(path_values, path_source_keys()->elements[0]);
  coder->KOF_encode_object_for_key(path_codes, path_source_keys()->elements[1]);
}

void HK_Path_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  // Any other kind of coder restores only the base's values and leaves the arrays as they were.
  if (!c) return;
  uint32_t status = 0;
  ZQ_Root *values = c->KOT_decode_object_of_class_for_key_status(path_values, KOF_Double_Array::KOF_class_record(),
                                                                 path_source_keys()->elements[0], &status);
  // The array now held is offered to the coder, and a changed result takes its place. A null
  // result in place of a held array becomes an empty array, so later code still finds one.
  if (values != path_values)
    path_values = values ? static_cast<KOF_Double_Array *>(values) : (new KOF_Double_Array)->KOF_init_with_capacity(0);
  ZQ_Root *codes = c->KOT_decode_object_of_class_for_key_status(path_codes, KOF_Unsigned_Array::KOF_class_record(),
                                                                path_source_keys()->elements[1], &status);
  if (codes != path_codes)
    path_codes = codes ? static_cast<KOF_Unsigned_Array *>(codes) : (new KOF_Unsigned_Array)->KOF_init_with_capacity(0);
}

// ---- Draw ----

HK_Path_Draw *HK_Path_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  if (!view_values) view_values = (new KOF_Float_Array)->KOF_init_with_capacity(0);
  // Empty view values keep HK_draw_in_context from painting until the first pull fills them.
  view_values->set_KOF_length(0);
  if (attributes) attributes->does_segmentation_stroke = 0;
  return this;
}

HK_Path_Draw::~HK_Path_Draw() { ZQ_RELEASE(view_values); }

void HK_Path_Draw::set_HK_view_values(KOF_Float_Array *values) {
  // Same ownership rule as the source's setters: the caller's reference is taken over and the old
  // array released.
  if (values == view_values) return;
  ZQ_RELEASE(view_values);
  view_values = values;
}

void HK_Path_Draw::HK_pull_source_data() {
  HK_Path_Source *source = path_source_of(path_master(master));
  // Without a source or mapping the view values keep their last contents, but the view frame is
  // updated all the same.
  if (source && coordinate_mapping && view_values)
    coordinate_mapping->HK_map_path_values_to_view_codes_into(source->path_values, source->path_codes, view_values);
  HK_update_view_frame();
}

// Begins a new path each time, so every painting step below replays the elements first. Codes come
// from the source and coordinates from the view values; with no source the new path stays empty.
void HK_Path_Draw::replay_path_in_context(HK_Drawing_Context *c) {
  HK_Path_Source *source = path_source_of(path_master(master));
  c->HK_begin_path();
  if (source) c->HK_add_path_elements_points(source->path_codes, view_values);
}

// Works in a fixed order: depth copies, clip, fill, gradient, stroke. Later steps paint over
// earlier ones, so the stroke ends up on top.
void HK_Path_Draw::paint_path_in_context(HK_Drawing_Context *c, uint8_t editing) {
  KOT_Graphic_Master *m = path_master(master);
  HK_Graphic_Attributes *p = attributes;
  if (!c || !m || !p) return;
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(m->edit_part);
  const bool points_edited = editing && edit && edit->edit_mode == HK_EDIT_MODE_POINTS;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(p);
  // Types 0, 1 and 7 take the plain route further down, as does a path without fill, whatever its
  // gradient type.
  const bool gradient = style && p->fill_mode != 0 && style->gradient_type != 0 && style->gradient_type != 1 &&
                        style->gradient_type != 7;
  if (style && style->shadow_type != 0 && !points_edited) {
    ZQ_Ref<HK_Depth_Effect> effect((new HK_Depth_Effect)->HK_init_with_graphic_master(m));
    effect->HK_draw_depth_copies_in_context_selector(c, ZQ_SEL("HK_draw_in_context:"));
  }
  if (p->clip_mode != 0 && !points_edited) {
    p->HK_apply_clip_attributes_to(c);
    replay_path_in_context(c);
    c->HK_close_path();
    // Outside editing each nonzero clip mode uses HK_clip_to_path; while editing, only mode 1 does
    // and the others clip by the even-odd rule. The clip is in force for the steps that follow.
    if (editing && p->clip_mode != 1)
      c->HK_eo_clip_to_path();
    else
      c->HK_clip_to_path();
  }
  if (gradient) {
    if (p->fill_mode != 0) {
      p->HK_apply_fill_attributes_to(c);
      replay_path_in_context(c);
      c->HK_close_path();
      path_fill_by_mode(c, p->fill_mode);
    }
    // During point editing the gradient is left out, and the plain fill painted above is what
    // shows.
    if (!points_edited) {
      style->HK_begin_gradient_fill(c);
      replay_path_in_context(c);
      c->HK_close_path();
      style->HK_end_gradient_fill_in_rect(c, m->bounds_part ? m->bounds_part->bounds.graphic : KOT_Rectangle{});
    }
    if (p->stroke_mode != 0) {
      p->HK_apply_stroke_attributes_to(c);
      replay_path_in_context(c);
      c->HK_stroke_path();
    }
    return;
  }
  // With both modes on, one call fills and strokes the same closed path, so the stroke also runs
  // along the closing edge.
  if (p->fill_mode != 0 && p->stroke_mode != 0) {
    p->HK_apply_fill_attributes_to(c);
    p->HK_apply_stroke_attributes_to(c);
    replay_path_in_context(c);
    c->HK_close_path();
    if (p->fill_mode == HK_FILL_WINDING)
      c->HK_fill_and_stroke_path();
    else
      c->HK_eo_fill_and_stroke_path();
  } else if (p->fill_mode != 0) {
    p->HK_apply_fill_attributes_to(c);
    replay_path_in_context(c);
    c->HK_close_path();
    path_fill_by_mode(c, p->fill_mode);
  } else if (p->stroke_mode != 0) {
    // A path that is only stroked is not closed here, so an open outline stays open.
    p->HK_apply_stroke_attributes_to(c);
    replay_path_in_context(c);
    c->HK_stroke_path();
  }
}

void HK_Path_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = path_master(master);
  if (!c || !m || !does_draw) return;
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::draw)) return;
  // Fewer than two values cannot hold even one point.
  if (!view_values || view_values->length < 2) return;
  paint_path_in_context(c, 0);
}

KOF_String_List *HK_Path_Draw::get_KOF_key_table() { return path_placeholder_keys(0); }

// ---- Edit ----

HK_Kind_Descriptor *HK_Path_Edit::HK_kind_descriptor() { return path_descriptor(0); }

ZQ_Root *HK_Path_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent) {
  ZQ_Root *made = HK_Graphic_Edit::HK_new_graphic_of_kind_variant_parent(kind, variant, parent);
  KOT_Graphic_Master *graphic = path_master(made);
  HK_Path_Source *source = path_source_of(graphic);
  // When the base made no graphic with a usable path source, its result is returned unchanged.
  if (!source || !source->path_values || !source->path_codes) return made;
  // Nine points make 18 values for nine codes; the last point repeats the first, (30, 0), so the
  // outline ends where it began.
  static const double octagon[] = {30, 0, 70, 0, 100, 30, 100, 70, 70, 100, 30, 100, 0, 70, 0, 30, 30, 0};
  static const uint32_t codes[] = {1, 2, 2, 2, 2, 2, 2, 2, 2};
  source->path_values->set_KOF_length(0);
  source->path_values->KOF_double_array_append_elements_count(octagon, 18);
  source->path_codes->set_KOF_length(0);
  source->path_codes->KOF_unsigned_array_append_elements_count(codes, 9);
  // The extremes of the octagon are 0 and 100 on both axes, so the frame can be set directly
  // without a pass over the points.
  source->path_frame = KOT_Rectangle{{0, 0}, {100, 100}};
  if (graphic->bounds_part) graphic->bounds_part->bounds.reference = source->path_frame;
  return made;
}

uint8_t HK_Path_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // Reset before the base test, so that a miss does not leave indices from an earlier hit.
  hit_segment = hit_point = knot_index = -1;
  // The flags and the bounds pre-check of the base.
  if (!HK_Graphic_Edit::KOT_hit_test(context)) return 0;
  // Passing the base test only means the bounds were met, so the hit flags are cleared until the
  // fill itself is tested.
  was_hit = hit_flag_one = hit_flag_two = 0;
  KOT_Graphic_Master *m = path_master(master);
  auto *draw = m ? dynamic_cast<HK_Path_Draw *>(m->draw_part) : nullptr;
  HK_Path_Source *source = path_source_of(m);
  if (!draw || !source || !draw->attributes || !draw->view_values) return 0;
  HK_Graphic_Attributes *p = draw->attributes;
  // An unfilled path, a cleared hits_fill flag or point editing gives a miss; the stroke is not
  // tested at all.
  if (source->path_codes->length == 0 || draw->view_values->length < 2 || p->fill_mode == 0 || !hits_fill ||
      edit_mode == HK_EDIT_MODE_POINTS)
    return 0;
  context->HK_clear_bounds();
  // The test paints the fill into the hit-test context with the same replay, closing and fill rule
  // as drawing, so with the even-odd rule a hole in the visible fill is not hit.
  p->HK_apply_fill_attributes_to(context);
  draw->replay_path_in_context(context);
  context->HK_close_path();
  path_fill_by_mode(context, p->fill_mode);
  if (!context->HK_was_hit()) return 0;
  was_hit = hit_flag_one = hit_flag_two = 1;
  return 1;
}

void HK_Path_Edit::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = path_master(master);
  auto *draw = m ? dynamic_cast<HK_Path_Draw *>(m->draw_part) : nullptr;
  // The editing variant is painted first so that the base's decorations lie on top. They are drawn
  // even when the path has no values to paint.
  if (c && draw && draw->view_values && draw->view_values->length >= 2) draw->paint_path_in_context(c, 1);
  HK_Graphic_Edit::HK_draw_in_context(context);  // the decorations
}

uint8_t HK_Path_Edit::HK_edit_points_with_mouse(ZQ_Root *) { return 0; }

KOF_String_List *HK_Path_Edit::get_KOF_key_table() { return path_placeholder_keys(1); }

// ---- Master ----

HK_Class_Information *HK_Path::HK_class_information() { return path_record(); }

HK_Path *HK_Path::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  // The class record is requested before the base init runs, so it is already set up by then.
  path_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Path::get_KOF_key_table() { return path_placeholder_keys(2); }

extern "C" void HK_path_class_setup(int32_t phase) {
  // Work is done in phase 1 only: the key tables and the kind descriptor are requested there,
  // ahead of their first use by a graphic.
  if (phase != 1) return;
  path_source_keys();
  path_placeholder_keys(0);
  path_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Path_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Path_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Path_Edit, HK_Graphic_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Path, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(HK_Path_Script_Part, HK_Widget_Controller, {}, {})

void HK_Path_Script_Part::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  // A null coder returns before the base decode, leaving the part unchanged.
  if (!coder) return;
  HK_Widget_Controller::KOF_decode_values_from_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
}
