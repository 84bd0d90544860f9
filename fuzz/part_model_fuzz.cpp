// Fuzzes the decoding of graphics and views from arbitrary archive bytes:
// the text and the binary coder read the bytes into a new object of
// whatever listed class they name (graphic masters with their parts,
// arrangers, view masters and layers, ...) and into an existing master
// with every part, under a view master that owns the graphics' names.
// What was read is then used: archived again in both formats and read
// back, auto-resized, named and its bounds merged.
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstdio>
#include <vector>

namespace {

KOT_Dictionary_Coder *new_coder(uint32_t format, ZQ_Root *owner) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = format;
  o.does_decode_class = 1;
  o.security_type = 2;
  if (format == 0)
    return (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o);
  return (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o);
}

KOT_Graphic_Master *master_with_parts(KOT_View_Master *view) {
  auto *m = (new KOT_Graphic_Master)->KOF_init();
  m->widget = view;
  m->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(m));
  m->set_KOT_name_part((new KOT_Graphic_Name_Part)->KOT_init_with_master(m));
  m->set_KOT_source_part((new KOT_Graphic_Source)->KOT_init_with_master(m));
  m->set_KOT_draw_part((new KOT_Graphic_Draw)->KOT_init_with_master(m));
  m->set_KOT_container_part((new KOT_Graphic_Container)->KOT_init_with_master(m));
  m->set_KOT_control_part((new KOT_Edit_Object)->KOT_init_with_master(m));
  m->source_part->set_KOT_arranger((new KOT_Arranger)->KOF_init());
  return m;
}

// Uses a decoded master the way a view does.
void exercise(KOT_Graphic_Master *m) {
  if (m->container_part) {
    KOT_Rectangle out;
    m->container_part->KOT_auto_resize_bounds_from_container_bounds_to_container_bounds(
        &out, KOT_Rectangle{{0, 0}, {100, 80}}, KOT_Rectangle{{-5, 0}, {240, 90}});
    m->container_part->KOT_auto_resize_bounds_from_container_bounds_to_container_bounds(
        &out, KOT_Rectangle{{0, 0}, {0, 0}}, KOT_Rectangle{{0, 0}, {10, 10}});
  }
  if (m->name_part) {
    KOF_Widestring *name = m->name_part->get_KOT_widget_name();
    if (name) m->name_part->HK_graphic_named(name);
    m->name_part->get_HK_name();
    m->KOF_archive_class_name_for_coder(nullptr);
  }
  if (m->bounds_part) {
    KOT_Bounds_Record record = {};
    m->bounds_part->KOT_union_bounds_into(&record);
  }
  m->KOT_arranger_with_identifier(1);
}

// Archives the object in both formats and reads each archive back.
void round_trip(ZQ_Root *object, KOT_View_Master *view) {
  for (uint32_t format : {0u, 1u}) {
    KOT_Dictionary_Coder *writer = new_coder(format, nullptr);
    writer->KOT_encode_root_object(object);
    KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(writer->encoding->length);
    bytes->KOF_copy_characters_length(writer->encoding->characters, writer->encoding->length);
    writer->KOF_release();
    KOT_Dictionary_Coder *reader = new_coder(format, view);
    ZQ_Root *back = reader->KOT_decode_root_object_from_string(nullptr, bytes);
    if (back) back->KOF_release();
    reader->KOF_release();
    bytes->KOF_release();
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
  std::vector<char> bytes(data, data + size);
  KOT_View_Master *view = (new KOT_View_Master)->KOF_init();
  view->KOT_make_layers();
  for (uint32_t format : {0u, 1u}) {
    KOF_String *input = exact_string_of(bytes);
    KOT_Dictionary_Coder *coder = new_coder(format, view);
    ZQ_Root *object = coder->KOT_decode_root_object_from_string(nullptr, input);
    if (object) {
      if (object->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record()))
        exercise(static_cast<KOT_Graphic_Master *>(object));
      round_trip(object, view);
      object->KOF_release();
    }
    coder->KOF_release();

    // Read in place into a master that has every part.
    KOT_Graphic_Master *m = master_with_parts(view);
    coder = new_coder(format, view);
    coder->set_KOT_does_decode_class(0);
    ZQ_Root *same = coder->KOT_decode_root_object_from_string(m, input);
    if (same && same->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record()))
      exercise(static_cast<KOT_Graphic_Master *>(same));
    if (same) same->KOF_release();
    coder->KOF_release();
    input->KOF_release();
  }
  view->KOF_release();
  return 0;
}
