/*
 * Relays work on an axis to its title, tick labels and tick strokes, which it reaches through the
 * axis's draw part. A hit test records a live result, saving copies it, and the font methods then
 * act on the saved copy, so a click has to be tested and saved before a font change can land on
 * what was picked. Highlighting keeps the real tick colours aside while the strokes carry the
 * highlight colour, and archiving writes and restores those kept colours. The focus band is a
 * separate polygon, built when first asked for and rebuilt from the axis end points on later
 * requests.
 */
#include "engine/axes/hk_axis_edit.h"

#include "arrays/families/kog_point_array.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cmath>
#include <mutex>

namespace {

// These values index both the name list below and the elements of the finished table, so their
// order has to match the order of the names. The last entry sizes the list.
enum Axis_Edit_Key : uint32_t { k_axis_saved_major_tick_color, k_axis_saved_minor_tick_color, k_axis_edit_key_count };

KOF_String_List *axis_edit_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[k_axis_edit_key_count] = {"axis_saved_major_tick_color",
                                                             "axis_saved_minor_tick_color"};
    table = hk_parts::make_key_table(names, k_axis_edit_key_count);
  });
  return table;
}

// `which` runs from 0 to 2, one table for each subclass. The first call builds all three, so later
// calls with another index find theirs ready.
KOF_String_List *axis_edit_placeholder_keys(int which) {
  static std::once_flag once;
  static KOF_String_List *tables[3] = {};
  std::call_once(once, [] {
    for (KOF_String_List *&t : tables) t = hk_parts::make_placeholder_table();
  });
  return tables[which];
}

// The descriptors of the four edit classes, by their row in the kind table.
enum Axis_Edit_Kind : int { k_axis_kind, k_linear_axis_kind, k_log_axis_kind, k_date_axis_kind, k_axis_kind_count };

// Each kind has its own once flag, so asking for one descriptor leaves the others unbuilt.
// `finish` counts in the call that builds the descriptor; later calls for that kind get the same
// pointer whatever they pass.
HK_Kind_Descriptor *axis_edit_descriptor(int kind, uint8_t finish) {
  static const char *const names[k_axis_kind_count] = {"HK_Axis_Edit", "HK_Linear_Axis_Edit", "HK_Log_Axis_Edit",
                                                       "HK_Date_Axis_Edit"};
  static std::once_flag once[k_axis_kind_count];
  static HK_Kind_Descriptor *descriptors[k_axis_kind_count] = {};
  std::call_once(once[kind], [&] {
    descriptors[kind] = HK_describe_kind(names[kind], finish, static_cast<uint32_t>(KOT_run_mode()));
  });
  return descriptors[kind];
}

// The tick colour while the effective highlight mode is 4.
constexpr KOT_Color_Record k_axis_edit_white = {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, 0, -1};

// Answers null for a null graphic, for one without an edit part and for an edit part of another
// class, so callers can skip such children with a single test.
HK_Graphic_Edit *axis_edit_of(KOT_Graphic_Master *graphic) {
  return graphic ? dynamic_cast<HK_Graphic_Edit *>(graphic->edit_part) : nullptr;
}

}  // namespace

// Only the two data layers give a band. Kind 3 gives focus kind 3, while the graph's own
// background, kind 2, falls to the default and gives 0, as an unknown kind does.
uint32_t HK_axis_focus_kind_for_layer_kind(uint32_t layer_kind) {
  switch (layer_kind) {
    case HK_GRAPH_LAYER_DATA_FOREGROUND: return HK_AXIS_FOCUS_DATA_FOREGROUND;
    case HK_GRAPH_LAYER_DATA_BACKGROUND: return HK_AXIS_FOCUS_DATA_BACKGROUND;
    default: return HK_AXIS_FOCUS_NONE;
  }
}

// A failed base initialisation returns null before any field here is set. The band is left unmade,
// and the saved colours start as opaque black until a highlight or an archive supplies real ones.
HK_Axis_Edit *HK_Axis_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Edit::KOT_init_with_master(master_object)) return nullptr;
  hit_child = saved_hit_child = nullptr;
  hit_label_index = saved_hit_label_index = -1;
  focus_kind = HK_AXIS_FOCUS_NONE;
  saved_major_tick_color = saved_minor_tick_color = HK_opaque_black();
  return this;
}

// The band is the one graphic owned here; the hit children are borrowed pointers and must not be
// released.
HK_Axis_Edit::~HK_Axis_Edit() { ZQ_RELEASE(focus_frame); }

// May be null, so callers test the result before using it.
HK_Axis_Draw *HK_Axis_Edit::axis_draw() const { return HK_axis_draw_of(master); }

HK_Kind_Descriptor *HK_Axis_Edit::HK_kind_descriptor() { return axis_edit_descriptor(k_axis_kind, 0); }
HK_Kind_Descriptor *HK_Linear_Axis_Edit::HK_kind_descriptor() { return axis_edit_descriptor(k_linear_axis_kind, 0); }
HK_Kind_Descriptor *HK_Log_Axis_Edit::HK_kind_descriptor() { return axis_edit_descriptor(k_log_axis_kind, 0); }
HK_Kind_Descriptor *HK_Date_Axis_Edit::HK_kind_descriptor() { return axis_edit_descriptor(k_date_axis_kind, 0); }

// The live results are cleared before any early return, so a miss never leaves the child or label
// of an earlier click behind. The saved results stay as they are until KOT_save_hit_results runs.
uint8_t HK_Axis_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  was_hit = hit_flag_one = hit_flag_two = 0;
  hit_child = nullptr;
  hit_label_index = -1;
  auto *axis = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Axis_Draw *draw = axis_draw();
  if (!context || !axis || !draw || !draw->does_draw) return 0;
  // A cheap rejection before the children are asked. The device tolerance is turned into graphic
  // units and widens the bounds on all sides: if it maps to 2, a box starting at x = 10 lets x = 8
  // go on and turns x = 7 away.
  if (context->bounds_precheck) {
    HK_Coordinate_Mapping *mapping = draw->coordinate_mapping;
    if (!mapping || !axis->bounds_part) return 0;
    KOG_Point t{context->hit_tolerance, context->hit_tolerance};
    mapping->HK_scale_size_from_device(&t);
    // A mapping that flips a direction can give a negative size, which would shrink the box
    // instead of widening it.
    const double tx = std::fabs(t.x), ty = std::fabs(t.y);
    const KOT_Rectangle &g = axis->bounds_part->bounds.graphic;
    const KOG_Point p = context->hit_point;
    if (p.x < g.minimum.x - tx || p.y < g.minimum.y - ty || p.x > g.maximum.x + tx || p.y > g.maximum.y + ty)
      return 0;
  }
  // The title is asked first, so it wins where it overlaps a label. It is the only child stored in
  // hit_child.
  if (HK_Graphic_Edit *title = axis_edit_of(draw->title_graphic); title && title->KOT_hit_test(context)) {
    was_hit = hit_flag_one = hit_flag_two = 1;
    hit_child = draw->title_graphic;
    return 1;
  }
  HK_Graphic_List *labels = draw->tick_label_graphics;
  // The test reads i before lowering it, so three labels are visited as 2, 1, 0 and the unsigned
  // counter ends the loop at 0. Without a list the body is skipped.
  for (uint32_t i = labels ? labels->get_HK_graphic_count() : 0; i-- > 0;) {
    HK_Graphic_Edit *label = axis_edit_of(labels->HK_graphic_at_index(i));
    if (!label || !label->KOT_hit_test(context)) continue;
    was_hit = 1;
    // A label passes on its own two flags, unlike the title, and is known by its index alone:
    // hit_child stays null.
    hit_flag_one = label->hit_flag_one;
    hit_flag_two = label->hit_flag_two;
    hit_label_index = static_cast<int32_t>(i);
    return 1;
  }
  return 0;
}

// Gives the base's answer but drops any child or label recorded on the way, so a query by
// rectangle does not pass for a pick of the title or a label.
uint8_t HK_Axis_Edit::HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) {
  const uint8_t hit = HK_Graphic_Edit::HK_hit_test_point(query, event);
  hit_child = nullptr;
  hit_label_index = -1;
  return hit;
}

// Has to run before the next hit test, which clears the live fields. The hit child saves its own
// results too, so its state agrees with the axis's.
void HK_Axis_Edit::KOT_save_hit_results() {
  HK_Graphic_Edit::KOT_save_hit_results();
  saved_hit_child = hit_child;
  saved_hit_label_index = hit_label_index;
  if (saved_hit_child && saved_hit_child->edit_part) saved_hit_child->edit_part->KOT_save_hit_results();
}

uint8_t HK_Axis_Edit::HK_set_highlight(uint32_t mode) {
  // With highlighting off nothing is touched, and 0 tells the caller so.
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  HK_Axis_Draw *draw = axis_draw();
  HK_Graphic_Attributes *major = draw ? draw->major_tick_style : nullptr;
  HK_Graphic_Attributes *minor = draw ? draw->minor_tick_style : nullptr;
  auto save_colors = [&] {
    if (major && major->stroke_color) saved_major_tick_color = HK_color_record(major->stroke_color);
    if (minor && minor->stroke_color) saved_minor_tick_color = HK_color_record(minor->stroke_color);
  };
  // The colours are taken before the strokes are recoloured below; taken afterwards, the white of
  // mode 4 would be kept as the real colour.
  if (highlight_mode == 0) save_colors();
  if (mode == 0) {
    save_colors();
    HK_Graphic_Edit::HK_set_highlight(0);
    return 1;
  }
  HK_Graphic_Edit::HK_set_highlight(mode);
  // A restore-only style turns any mode that gets here into 2. A request for 4 then puts the saved
  // tick colours back instead of white, and the title and labels receive 2, though the base has
  // already been given the 4.
  const uint32_t effective = highlight_style == HK_HIGHLIGHT_RESTORE_ONLY ? 2 : mode;
  if (major && major->stroke_color)
    HK_set_color_record(major->stroke_color, effective == 4 ? k_axis_edit_white : saved_major_tick_color);
  if (minor && minor->stroke_color)
    HK_set_color_record(minor->stroke_color, effective == 4 ? k_axis_edit_white : saved_minor_tick_color);
  if (draw) {
    if (HK_Graphic_Edit *title = axis_edit_of(draw->title_graphic)) title->HK_set_highlight(effective);
    HK_Graphic_List *labels = draw->tick_label_graphics;
    const uint32_t n = labels ? labels->get_HK_graphic_count() : 0;
    for (uint32_t i = 0; i < n; ++i)
      if (HK_Graphic_Edit *label = axis_edit_of(labels->HK_graphic_at_index(i))) label->HK_set_highlight(effective);
  }
  return 1;
}

// Without a resolver the tick colours are left alone, but the title and labels are still told of
// the edit.
void HK_Axis_Edit::HK_did_edit(KOT_Palette_Resolver *resolver) {
  HK_Graphic_Edit::HK_did_edit(resolver);
  HK_Axis_Draw *draw = axis_draw();
  if (!draw) return;
  if (resolver) {
    if (draw->major_tick_style) resolver->KOT_resolve_palette_color(draw->major_tick_style->stroke_color);
    if (draw->minor_tick_style) resolver->KOT_resolve_palette_color(draw->minor_tick_style->stroke_color);
  }
  if (draw->title_graphic && draw->title_graphic->edit_part) draw->title_graphic->edit_part->HK_did_edit(resolver);
  HK_Graphic_List *labels = draw->tick_label_graphics;
  const uint32_t n = labels ? labels->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *label = labels->HK_graphic_at_index(i);
    if (label && label->edit_part) label->edit_part->HK_did_edit(resolver);
  }
}

// A picked label leaves saved_hit_child null, so the answer for it is the formatter's font, the
// same as when nothing was picked.
ZQ_Root *HK_Axis_Edit::HK_vertex_index_helper_font() {
  if (HK_Graphic_Edit *child = axis_edit_of(saved_hit_child)) return child->HK_vertex_index_helper_font();
  HK_Axis_Draw *draw = axis_draw();
  return draw && draw->tick_label_formatter ? draw->tick_label_formatter->font : nullptr;
}

// With a saved hit child the font goes to that child alone. Otherwise it goes to the formatter and
// so to the tick labels as a whole, even if a single label was picked.
void HK_Axis_Edit::HK_set_label_font_refit(ZQ_Root *font, uint8_t refit) {
  auto *kit_font = dynamic_cast<KOT_Font *>(font);
  if (saved_hit_child) {
    if (auto *label = dynamic_cast<HK_Label_Edit *>(saved_hit_child->edit_part))
      label->HK_set_label_font_refit(kit_font, refit);
    else if (HK_Graphic_Edit *child = axis_edit_of(saved_hit_child))
      child->HK_set_label_font_refit(font, refit);
  } else if (HK_Axis_Draw *draw = axis_draw(); draw && draw->tick_label_formatter) {
    // The formatter needs the new font before it restyles, since the restyling takes no font
    // argument.
    draw->tick_label_formatter->font = kit_font;
    draw->tick_label_formatter->HK_restyle_tick_labels();
  }
  // New text sizes can move the labels and title, so the axis is laid out again, but only for a
  // refit of exactly 1.
  if (refit == 1)
    if (HK_Axis_Draw *draw = axis_draw()) draw->HK_pull_source_data();
}

KOT_Graphic_Master *HK_Axis_Edit::HK_focus_frame_graphic() {
  HK_Axis_Draw *draw = axis_draw();
  auto *axis = dynamic_cast<KOT_Graphic_Master *>(master);
  // Runs until a band exists. If creation fails the field stays null, null is returned and the
  // next call tries again.
  if (!focus_frame) {
    focus_frame = HK_Polygon::HK_class_information()->HK_new_graphic_with_widget(axis ? axis->widget : nullptr);
    if (!focus_frame) return nullptr;
    if (focus_frame->container_part)
      focus_frame->container_part->set_KOT_auto_resize_flags((uint64_t{1} << 8) | (uint64_t{1} << 32));
    auto *frame_draw = dynamic_cast<HK_Graphic_Draw *>(focus_frame->draw_part);
    if (HK_Graphic_Attributes *a = frame_draw ? frame_draw->attributes : nullptr) {
      a->stroke_mode = 2;
      a->line_cap = 1;
      a->line_width = 15;
      a->is_closed = 0;
    }
    // Keeps the band a mere decoration that cannot be selected, inspected or edited like a graphic
    // of the document.
    if (KOT_Graphic_Edit *edit = focus_frame->edit_part) {
      edit->is_inspectable = 0;
      edit->is_being_edited = 0;
      edit->is_selected = 0;
      edit->does_show_selection = 0;
      edit->is_locked = 1;
    }
    if (frame_draw && draw) frame_draw->coordinate_mapping = draw->coordinate_mapping;
  }
  auto *frame_draw = dynamic_cast<HK_Graphic_Draw *>(focus_frame->draw_part);
  if (HK_Graphic_Attributes *a = frame_draw ? frame_draw->attributes : nullptr; a && a->stroke_color) {
    // Red is 1 and blue 0 in both cases, so green alone decides the shade: 0.5 gives orange, 1.0
    // yellow. It is set on every call because the focus kind may have changed since the last one.
    const float green = focus_kind == HK_AXIS_FOCUS_DATA_BACKGROUND ? 0.5f : 1.0f;
    HK_set_color_record(a->stroke_color, KOT_Color_Record{KOT_COLOR_MODEL_RGB, 1, green, 0, 0.5f, 0, 0, -1});
  }
  // Assigned anew each time, so the band follows the axis if its draw part has been given another
  // mapping.
  if (frame_draw && draw) frame_draw->coordinate_mapping = draw->coordinate_mapping;
  if (auto *source = dynamic_cast<HK_Polygon_Source *>(focus_frame->source_part); source && source->points && draw) {
    // Emptying the array first keeps the band at two points, the start and end of the axis line;
    // otherwise a second call would leave four.
    source->points->count = 0;
    source->points->KOG_append_point(KOG_Point{draw->axis_start_point.x, draw->axis_start_point.y});
    source->points->KOG_append_point(KOG_Point{draw->axis_end_point.x, draw->axis_end_point.y});
    source->HK_update_geometry();
  }
  // Comes after the source is rebuilt, so that the draw part pulls the new end points and not the
  // previous ones.
  if (focus_frame->draw_part) focus_frame->draw_part->HK_pull_source_data();
  return focus_frame;
}

void HK_Axis_Edit::HK_draw_edit_overlay(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  // Tested before the band is asked for, so an axis that is never focused never builds one.
  if (!c || c->is_printing || focus_kind == HK_AXIS_FOCUS_NONE) return;
  KOT_Graphic_Master *frame = HK_edit_overlay_graphic();
  if (frame && frame->draw_part) frame->draw_part->HK_draw_in_context(c);
}

KOF_String_List *HK_Axis_Edit::get_KOF_key_table() { return axis_edit_keys(); }
KOF_String_List *HK_Linear_Axis_Edit::get_KOF_key_table() { return axis_edit_placeholder_keys(0); }
KOF_String_List *HK_Log_Axis_Edit::get_KOF_key_table() { return axis_edit_placeholder_keys(1); }
KOF_String_List *HK_Date_Axis_Edit::get_KOF_key_table() { return axis_edit_placeholder_keys(2); }

// The saved colours are written only while a highlight is on, when the tick styles may hold the
// highlight colour and the real one exists only here. Without a highlight, or with a coder that is
// not a dictionary coder, the base's values are all that is written.
void HK_Axis_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Edit::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c || highlight_mode == 0) return;
  c->KOF_prepare_nested_coder_for(nullptr);
  KOF_String **k = axis_edit_keys()->elements;
  ZQ_Ref<KOT_Color_Value> major(HK_new_color());
  HK_set_color_record(major.get(), saved_major_tick_color);
  c->KOF_encode_object_for_key(major.get(), k[k_axis_saved_major_tick_color]);
  ZQ_Ref<KOT_Color_Value> minor(HK_new_color());
  HK_set_color_record(minor.get(), saved_minor_tick_color);
  c->KOF_encode_object_for_key(minor.get(), k[k_axis_saved_minor_tick_color]);
}

// Reads the colours under the same highlight condition as the encoder. Putting them into the tick
// styles as well replaces a highlight colour that was archived with the strokes.
void HK_Axis_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Edit::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  HK_Axis_Draw *draw = axis_draw();
  if (!c || highlight_mode == 0 || !draw) return;
  c->KOF_prepare_nested_coder_for(this);
  KOF_String **k = axis_edit_keys()->elements;
  uint32_t s = 0;
  // Each saved colour is read as a colour object of its own and copied
  // into the tick style, so that no archive replaces the style's colour.
  auto read_color = [&](KOF_String *key, HK_Graphic_Attributes *style, KOT_Color_Record *saved) {
    ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(nullptr, KOT_Color_Value::KOF_class_record(), key, &s);
    // A missing entry leaves both the style's colour and the saved one as they were.
    if (!read) return;
    ZQ_Ref<KOT_Color_Value> color(static_cast<KOT_Color_Value *>(read));
    if (style && style->stroke_color) HK_set_color_record(style->stroke_color, HK_color_record(color.get()));
    *saved = HK_color_record(color.get());
  };
  read_color(k[k_axis_saved_major_tick_color], draw->major_tick_style, &saved_major_tick_color);
  read_color(k[k_axis_saved_minor_tick_color], draw->minor_tick_style, &saved_minor_tick_color);
}

// Acts in phase 1 alone. One call for placeholder table 0 prepares all three, and each descriptor
// is requested with `finish` set.
extern "C" void HK_axis_edit_class_setup(int32_t phase) {
  if (phase != 1) return;
  axis_edit_keys();
  axis_edit_placeholder_keys(0);
  for (int kind = 0; kind < k_axis_kind_count; ++kind) axis_edit_descriptor(kind, 1);
}

ZQ_DEFINE_CLASS(HK_Axis_Edit, HK_Graphic_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Linear_Axis_Edit, HK_Axis_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Log_Axis_Edit, HK_Axis_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Axis_Edit, HK_Axis_Edit, {}, {})
