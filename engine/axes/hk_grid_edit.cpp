// The grid edit part's own behaviour: a highlight that acts on the grid's
// two line colours (keeping the colours from before it, also in archives),
// and a hit test that never picks a grid.
#include "engine/axes/hk_grid.h"

#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <mutex>

namespace {

// Index 0 is the major colour and index 1 the minor one. Encoding and decoding address the table
// by these numbers, so the order of the names has to stay as it is. call_once builds the table a
// single time, even if several threads ask for it at once.
KOF_String_List *grid_edit_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[2] = {"saved_major_line_color", "saved_minor_line_color"};
    table = hk_parts::make_key_table(names, 2);
  });
  return table;
}

// The stroke colours of the grid's major and minor line styles.
void grid_edit_line_colors(HK_Grid_Edit *edit, KOT_Color_Value **major, KOT_Color_Value **minor) {
  *major = *minor = nullptr;
  // Both results stay null when the master has no grid draw part, and either one stays null when
  // its own style is missing, so callers test each pointer separately. The pointers are the
  // styles' own colour objects: setting a record through them recolours the lines themselves.
  auto *m = dynamic_cast<KOT_Graphic_Master *>(edit->master);
  auto *draw = m ? dynamic_cast<HK_Grid_Draw *>(m->draw_part) : nullptr;
  if (!draw) return;
  if (draw->major_line_style) *major = draw->major_line_style->stroke_color;
  if (draw->minor_line_style) *minor = draw->minor_line_style->stroke_color;
}

// A null colour leaves its saved record as it was.
void grid_edit_save(HK_Grid_Edit *edit, KOT_Color_Value *major, KOT_Color_Value *minor) {
  if (major) edit->saved_major_line_color = HK_color_record(major);
  if (minor) edit->saved_minor_line_color = HK_color_record(minor);
}

constexpr uint32_t k_grid_edit_whitening_mode = 4;
constexpr uint32_t k_grid_edit_restoring_style = 101;
constexpr KOT_Color_Record k_grid_edit_white = {0, 1, 1, 1, 1, 0, 0, -1};

}  // namespace

uint8_t HK_Grid_Edit::HK_set_highlight(uint32_t mode) {
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  KOT_Color_Value *major, *minor;
  grid_edit_line_colors(this, &major, &minor);
  // Colours are saved here only when no highlight is on yet. Going from mode 4 to another non-zero
  // mode must skip this, or the white of the highlight would replace the colours that are to be
  // restored.
  if (highlight_mode == 0) grid_edit_save(this, major, minor);
  if (mode == 0) {
    grid_edit_save(this, major, minor);
    HK_Graphic_Edit::HK_set_highlight(0);
    return 1;
  }
  HK_Graphic_Edit::HK_set_highlight(mode);
  const bool whiten = mode == k_grid_edit_whitening_mode && highlight_style != k_grid_edit_restoring_style;
  if (major) HK_set_color_record(major, whiten ? k_grid_edit_white : saved_major_line_color);
  if (minor) HK_set_color_record(minor, whiten ? k_grid_edit_white : saved_minor_line_color);
  return 1;
}

uint8_t HK_Grid_Edit::KOT_hit_test(HK_Hit_Test_Context *) {
  was_hit = hit_flag_one = hit_flag_two = 0;
  return 0;
}

KOF_String_List *HK_Grid_Edit::get_KOF_key_table() { return grid_edit_keys(); }

void HK_Grid_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Edit::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // Without a highlight the styles already hold the lines' own colours, so the two extra keys are
  // written only while one is on.
  if (!c || highlight_mode == 0) return;
  KOF_String **k = grid_edit_keys()->elements;
  ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOF_init());
  HK_set_color_record(color.get(), saved_major_line_color);
  c->KOF_encode_object_for_key(color.get(), k[0]);
  HK_set_color_record(color.get(), saved_minor_line_color);
  c->KOF_encode_object_for_key(color.get(), k[1]);
}

void HK_Grid_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Edit::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // The test comes after the base decode, so it sees whatever highlight mode the base has left in
  // place.
  if (!c || highlight_mode == 0) return;
  KOF_String **k = grid_edit_keys()->elements;
  KOT_Color_Value *major, *minor;
  grid_edit_line_colors(this, &major, &minor);
  // Read through a scratch colour that starts as the line colour, so an
  // absent key keeps it and the styles keep their own objects.
  KOT_Color_Value *targets[2] = {major, minor};
  KOT_Color_Record *saved[2] = {&saved_major_line_color, &saved_minor_line_color};
  for (int i = 0; i < 2; ++i) {
    if (!targets[i]) continue;
    uint32_t s = 0;
    ZQ_Ref<KOT_Color_Value> scratch((new KOT_Color_Value)->KOF_init());
    HK_set_color_record(scratch.get(), HK_color_record(targets[i]));
    ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(scratch.get(), KOT_Color_Value::KOF_class_record(),
                                                                 k[i], &s);
    // A different object in return is treated as the replacement of the scratch colour: take()
    // gives up the old pointer and the reference then holds the new one.
    if (read != scratch.get()) {
      (void)scratch.take();
      scratch = ZQ_Ref<KOT_Color_Value>(static_cast<KOT_Color_Value *>(read));
    }
    // A null result leaves both the line colour and the saved record of this line alone.
    if (!scratch) continue;
    // The line and its saved record get the same colour, so the grid comes back with its colours
    // from before the highlight.
    HK_set_color_record(targets[i], HK_color_record(scratch.get()));
    *saved[i] = HK_color_record(scratch.get());
  }
}

// The variant is ignored. A parent that is not a graphic master is passed on as null, and the
// result is null when the class has no information or makes no graphic.
ZQ_Root *HK_Grid_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t, ZQ_Root *parent) {
  HK_Class_Information *information = HK_class_information_of(kind);
  KOT_Graphic_Master *graphic =
      information ? information->HK_new_graphic_with_parent(dynamic_cast<KOT_Graphic_Master *>(parent)) : nullptr;
  if (!graphic) return nullptr;
  if (KOT_Graphic_Edit *edit = graphic->edit_part) {
    edit->set_KOT_is_inspectable(1);
    edit->is_being_edited = 1;
    edit->is_selected = 1;
    edit->does_show_selection = 1;
  }
  return graphic;
}
