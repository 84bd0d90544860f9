// Fuzzes the point and path kinds and their texts. The first byte chooses
// what the rest is read as: point text (both text modes), value text, x and
// y lists (split at the first '|'), path text, path lines as a list, a
// polygon or a path archive (text coder for even, binary for odd), or the
// numbers of a callout outline. What was read is then used: written back,
// pulled, transformed, drawn into a recording context and hit-tested.
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_callout_path.h"
#include "engine/kinds/hk_path.h"
#include "engine/kinds/hk_path_data_text.h"
#include "engine/kinds/hk_point_data_text.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Splits the inputs over seven branches by half the first byte, with the low bit left as a variant
// within a branch. The first two branches convert text to arrays and back without a graphic. The
// others build a polygon or path, fill it from text, an archive or raw numbers, and pass it to one
// shared routine that draws, changes, hit-tests and rewrites it. Each branch releases what it
// creates, while the input text and the output string live until after the switch.
KOF_String *point_kinds_fuzz_text(const uint8_t *data, size_t size) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(16);
  if (size) s->KOF_append_characters_length(reinterpret_cast<const char *>(data), uint32_t(size));
  return s;
}

// Fills an existing graphic from an archive. The extra retain balances the release of the returned
// object, so the caller's own reference outlasts the call. The caller goes on with g and never
// sees the returned object, so a failed decode leaves it using g in whatever state decoding left
// it.
void point_kinds_fuzz_decode(KOT_Graphic_Master *g, KOF_String *bytes, uint32_t type) {
  KOT_Dictionary_Coder *c = fuzz_new_dictionary_coder(type, nullptr, false);
  g->KOF_retain();
  ZQ_Root *made = c->KOT_decode_root_object_from_string(g, bytes);
  c->KOF_release();
  if (made) made->KOF_release();
}

// Expects a graphic with its source, draw and edit parts in place and a draw part of the
// HK_Graphic_Draw family, since the cast below is unchecked. The polygons and paths made in this
// file are the only graphics passed in.
void point_kinds_fuzz_use(KOT_Graphic_Master *g) {
  g->edit_part->does_draw_through_edit_part = 0;
  if (auto *a = static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes) a->fill_mode = 1;
  g->source_part->HK_update_geometry();
  g->draw_part->HK_pull_source_data();
  HK_Recording_Context *c = (new HK_Recording_Context)->KOF_init();
  c->culling = 0;
  g->draw_part->HK_draw_in_context(c);
  c->KOF_release();
  // These three calls change the source after it was drawn. The values 0, -1, 1, 0 make a quarter
  // turn, which exchanges the axes instead of only scaling them, and 3, 4 add a shift. The draw
  // part is pulled again afterwards, as its earlier data predates the changes.
  g->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {10, 10}});
  g->source_part->KOT_compute_linear_mapping(KOT_Transform{0, -1, 1, 0, 3, 4});
  g->source_part->KOT_reverse_path_direction();
  g->draw_part->HK_pull_source_data();
  HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{5, 5});
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(g->edit_part)) {
    edit->KOT_hit_test(h);
    // A polygon is tested a second time with the vertex setting on, in the same context, so the
    // second pass meets whatever the first one left there.
    if (auto *pe = dynamic_cast<HK_Polygon_Edit *>(edit)) pe->set_HK_hits_vertices_always(1), pe->KOT_hit_test(h);
  }
  h->KOF_release();
  KOF_String *out = (new KOF_String)->KOF_init_with_capacity(16);
  // The source part decides the text form: path sources get the path coder, all others the point
  // coder. Both arms are cast to the base class because a conditional expression needs one common
  // type.
  HK_Data_Text *coder = dynamic_cast<HK_Path_Source *>(g->source_part)
                            ? static_cast<HK_Data_Text *>((new HK_Path_Data_Text)->HK_init_with_graphic(g))
                            : static_cast<HK_Data_Text *>((new HK_Point_Data_Text)->HK_init_with_graphic(g));
  coder->HK_write_data_text(out);
  // Reads back into the same graphic the text just written from it, so the reader also meets the
  // writer's own output. The result is not compared.
  coder->HK_read_data_text(out);
  coder->KOF_release();
  out->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  ++data, --size;
  KOF_String *text = point_kinds_fuzz_text(data, size);
  KOF_String *out = (new KOF_String)->KOF_init_with_capacity(16);
  // Bytes repeat with a period of 14. For example, 25 / 2 = 12 and 12 % 7 = 5, a path archive, and
  // the odd byte selects coder type 1.
  switch ((choice / 2) % 7) {
    case 0: {  // points, values and x/y lists
      KOG_Point_Array *points = (new KOG_Point_Array)->KOF_init();
      const uint32_t mode = choice % 2 ? HK_POINT_TEXT_MODE_COMMAS : HK_POINT_TEXT_MODE_PLAIN;
      HK_Point_Data_Text::HK_read_text_into_points_mode(text, points, mode);
      HK_Point_Data_Text::HK_write_points_to_text_mode(points, out, mode);
      KOF_Double_Array *values = (new KOF_Double_Array)->KOF_init_with_capacity(0);
      HK_Point_Data_Text::HK_read_text_into_values_mode(text, values, mode);
      HK_Point_Data_Text::HK_write_values_to_text_mode(values, out, mode);
      const void *bar = size ? std::memchr(data, '|', size) : nullptr;
      // Without a bar, split equals size, so x takes everything and y is empty. For "1,2|3,4" the
      // size is 7 and split is 3: x is "1,2", and y starts at offset 4 with 7 - 3 - 1 = 3
      // characters, "3,4". The bar belongs to neither.
      const size_t split = bar ? size_t(static_cast<const uint8_t *>(bar) - data) : size;
      KOF_String *x = point_kinds_fuzz_text(data, split);
      KOF_String *y = point_kinds_fuzz_text(data + (bar ? split + 1 : split), bar ? size - split - 1 : 0);
      HK_Point_Data_Text::HK_read_x_text_y_text_into_points_mode(x, y, points, HK_POINT_TEXT_MODE_COMMAS);
      x->KOF_release();
      y->KOF_release();
      values->KOF_release();
      points->KOF_release();
      break;
    }
    case 1: {  // path text and path lines
      KOF_Double_Array *values = (new KOF_Double_Array)->KOF_init_with_capacity(0);
      KOF_Unsigned_Array *codes = (new KOF_Unsigned_Array)->KOF_init_with_capacity(0);
      HK_Path_Data_Text::HK_read_text_into_path_values_codes_mode(text, values, codes, 1);
      HK_Path_Data_Text::HK_write_path_values_codes_to_text_mode(values, codes, out, 1);
      KOF_String_List *list = (new KOF_String_List)->KOF_init_with_capacity(0);
      HK_Path_Data_Text::HK_write_path_values_codes_to_list(values, codes, list);
      // The list is read back into the arrays it was written from, so both must stay alive until
      // this returns.
      HK_Path_Data_Text::HK_read_list_into_path_values_codes(list, values, codes);
      list->KOF_release();
      codes->KOF_release();
      values->KOF_release();
      break;
    }
    case 2:
    // The low bit has no effect in these two branches: bytes 4 and 5 both read point text into a
    // polygon, 6 and 7 path text into a path.
    case 3: {  // point text or path text into a graphic
      HK_Class_Information *record =
          (choice / 2) % 7 == 2 ? HK_Polygon::HK_class_information() : HK_Path::HK_class_information();
      KOT_Graphic_Master *g = record->HK_new_graphic_with_widget(nullptr);
      HK_Data_Text *coder = (choice / 2) % 7 == 2
                                ? static_cast<HK_Data_Text *>((new HK_Point_Data_Text)->HK_init_with_graphic(g))
                                : static_cast<HK_Data_Text *>((new HK_Path_Data_Text)->HK_init_with_graphic(g));
      coder->HK_read_data_text(text);
      coder->KOF_release();
      point_kinds_fuzz_use(g);
      g->KOF_release();
      break;
    }
    case 4:
    case 5: {  // archives
      HK_Class_Information *record =
          (choice / 2) % 7 == 4 ? HK_Polygon::HK_class_information() : HK_Path::HK_class_information();
      KOT_Graphic_Master *g = record->HK_new_graphic_with_widget(nullptr);
      // The graphic is made first and serves as the decoding target. Bytes 8 and 9 decode a
      // polygon, 10 and 11 a path, the odd ones with coder type 1.
      point_kinds_fuzz_decode(g, text, choice % 2);
      point_kinds_fuzz_use(g);
      g->KOF_release();
      break;
    }
    default: {  // a callout from the bytes' numbers
      double n[8] = {};
      // Takes at most 64 bytes, and numbers the input does not reach stay zero. With 20 bytes,
      // n[0] and n[1] are full and n[2] gets only its first four bytes. Copying also avoids
      // reading doubles from an unaligned address.
      std::memcpy(n, data, size < sizeof n ? size : sizeof n);
      KOT_Graphic_Master *g = HK_Path::HK_class_information()->HK_new_graphic_with_widget(nullptr);
      // The kind from the first number, which may be any double (a
      // conversion of one out of range would be undefined).
      const uint32_t kind = std::isfinite(n[0]) ? uint32_t(std::fmod(std::fabs(n[0]), 6.0)) : 0;
      // Only the kind is brought into range, 0 to 5: n[0] = -7.5 becomes 7.5, then 1.5, then 1.
      // The other numbers go in as they are, infinities and NaN included. n[7] is used twice, so
      // n[6] = 5 and n[7] = 20 give a second pair of 20 and 25.
      HK_build_callout_path(g->source_part, choice & 1, kind, n[1], n[2], n[3], n[4],
                            KOT_Rectangle{{n[5], n[6]}, {n[7], n[7] + n[6]}});
      point_kinds_fuzz_use(g);
      g->KOF_release();
      break;
    }
  }
  out->KOF_release();
  text->KOF_release();
  return 0;
}
