// Fuzzes the decoding of graphics from arbitrary archive bytes: the text
// and the binary coder read the bytes into a graphic made by the plain
// master's class-information record (master, default parts, draw part
// with its style attributes), into a fresh style record and a class
// record, and into whatever listed class the bytes name. What was read is
// then used: view rectangles and their outsets, data bounds, the record
// applied to a recording context, gradients, and archived again.
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"

#include <cstdio>

namespace {

KOT_Encoding_Options_Record options(uint32_t type) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = type;
  o.does_keep_silent = 1;
  o.does_decode_class = 1;
  o.security_type = 2;
  return o;
}

KOT_Dictionary_Coder *new_coder(uint32_t type, ZQ_Root *owner) {
  KOT_Dictionary_Coder *c = type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                                 : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
  return c->KOT_init_with_level_document_owner_options(0, nullptr, owner, options(type));
}

void use_attributes(HK_Graphic_Attributes *a, HK_Recording_Context *context) {
  if (!a) return;
  a->HK_apply_line_attributes_to(context);
  a->HK_apply_stroke_attributes_to(context);
  a->HK_close_path_if_closed(context);
  a->HK_apply_fill_attributes_to(context);
  a->HK_apply_clip_attributes_to(context);
  a->HK_fill_visible();
  a->HK_paint_visible();
  KOT_Bounds_Record b = {};
  b.graphic = b.hit = b.indicator = b.frame = KOT_Rectangle{{0, 0}, {10, 10}};
  a->HK_outset_bounds(&b);
  if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(a)) {
    style->HK_begin_gradient_fill(context);
    style->HK_end_gradient_fill_in_rect(context, KOT_Rectangle{{0, 0}, {10, 5}});
    style->HK_apply_extrusion_stroke_attributes_to(context);
    style->HK_apply_extrusion_front_fill_attributes_to(context);
    style->HK_apply_extrusion_fill_attributes_to(context);
  }
  context->HK_restore_graphics_state();
}

void use_graphic(KOT_Graphic_Master *g, HK_Coordinate_Mapping *mapping, HK_Recording_Context *context) {
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(g->draw_part);
  if (!draw) return;
  draw->set_HK_coordinate_mapping(mapping);
  draw->set_KOT_pixel_alignment(1);
  draw->HK_update_view_frame();
  KOT_Rectangle r{};
  uint8_t started = 0;
  draw->HK_union_data_bounds_started(&r, &started);
  draw->HK_reset_network_state();
  use_attributes(draw->attributes, context);
  for (uint32_t type : {0u, 1u}) {
    KOT_Dictionary_Coder *again = new_coder(type, nullptr);
    again->KOT_encode_root_object(g);
    again->KOF_release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (size) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data), static_cast<uint32_t>(size));
  HK_Linear_Mapping *mapping = (new HK_Linear_Mapping)->KOF_init();
  mapping->set_HK_device_mapping(mapping);
  mapping->HK_set_view_rect({{0, 0}, {400, 200}});
  mapping->HK_set_data_rect({{-5, 1}, {5, 9}});
  mapping->HK_update_maps();
  HK_Recording_Context *context = (new HK_Recording_Context)->KOF_init();
  HK_Class_Information *record = HK_Graphic_Master::HK_class_information();
  for (uint32_t type : {0u, 1u}) {
    // Each decode takes over the reference it is given and answers the
    // object it read into (nil, or a new object of the archived class).
    ZQ_Root *targets[] = {record->HK_new_graphic_with_widget(nullptr),
                          (new HK_Graphic_Style_Attributes)->KOF_init(), (new HK_Class_Information)->KOF_init(),
                          nullptr};
    for (ZQ_Root *target : targets) {
      KOT_Dictionary_Coder *c = new_coder(type, nullptr);
      ZQ_Root *made = c->KOT_decode_root_object_from_string(target, bytes);
      c->KOF_release();
      if (auto *graphic = dynamic_cast<KOT_Graphic_Master *>(made)) use_graphic(graphic, mapping, context);
      if (auto *attributes = dynamic_cast<HK_Graphic_Attributes *>(made)) use_attributes(attributes, context);
      if (auto *information = dynamic_cast<HK_Class_Information *>(made)) {
        if (KOT_Graphic_Master *g = information->HK_new_graphic_with_parent(nullptr)) g->KOF_release();
      }
      if (made) made->KOF_release();
      context->HK_clear_recorded_calls();
    }
  }
  context->KOF_release();
  mapping->KOF_release();
  bytes->KOF_release();
  return 0;
}
