// Fuzzes the archives of public objects and of the animation layer that
// keeps a view's public object: the bytes go to the public-object coder
// for the graphics' and the views' families, and to the text and the
// binary coder reading an animation layer of a view in place (its
// public_object_data is then decoded through the public-object coder).
// The same bytes are read in place into the adapter graphics' source and
// script parts. Whatever was read is used and archived again.
#include "foundation/collections/kof_bytes.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_public_object_coder.h"
#include "toolkit/model/public/kot_adapter_bases.h"
#include "toolkit/model/public/zqpublic_state.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstdio>
#include <vector>

namespace {

KOT_Dictionary_Coder *public_objects_coder(uint32_t format, ZQ_Root *owner) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = format;
  o.does_decode_class = 0;
  o.security_type = 2;
  if (format == 0)
    return (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o);
  return (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o);
}

void public_objects_use(ZQ_Root *object, ZQ_Class *family) {
  if (!object) return;
  if (auto *state = dynamic_cast<ZQPUBLIC_State *>(object)) state->recursionCount();
  if (auto *view = dynamic_cast<ZQPUBLIC_PageView *>(object)) view->executionCount();
  KOF_Bytes *again = KOT_Public_Object_Coder::KOT_new_archive_of_object_family(object, family);
  if (again) again->KOF_release();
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
  KOT_View_Master *view = (new KOT_View_Master)->KOF_init();
  view->KOT_make_layers();
  // The bytes as a public object's archive, for each family.
  KOF_Bytes *archive = (new KOF_Bytes)->KOF_init_with_capacity(uint32_t(size));
  archive->KOF_bytes_append_elements_count(data, uint32_t(size));
  for (ZQ_Class *family : {ZQPUBLIC_State::KOF_class_record(), ZQPUBLIC_PageView::KOF_class_record()}) {
    ZQ_Root *object = KOT_Public_Object_Coder::KOT_new_object_from_archive_owner_family(archive, view, family);
    public_objects_use(object, family);
    if (object) object->KOF_release();
  }
  archive->KOF_release();
  // The bytes as an animation layer's archive, read in place.
  std::vector<char> bytes(data, data + size);
  for (uint32_t format : {0u, 1u}) {
    KOF_String *input = exact_string_of(bytes);
    KOT_Dictionary_Coder *coder = public_objects_coder(format, view);
    if (KOT_Animation_Layer *layer = view->get_KOT_animation_layer()) {
      coder->KOT_decode_root_object_from_string(layer, input);
      public_objects_use(layer->get_KOT_public_object(), ZQPUBLIC_PageView::KOF_class_record());
      KOT_Dictionary_Coder *writer = public_objects_coder(format, nullptr);
      writer->KOT_encode_root_object(layer);
      writer->KOF_release();
    }
    coder->KOF_release();
    // The adapter parts, read in place and written again.
    auto *adapter = static_cast<KOT_Graphic_Master *>((new KOT_Model_Object_Adapter)->KOT_init_with_owner_graphic(nullptr));
    auto *mapping = static_cast<KOT_Mapping_Adapter *>((new KOT_Mapping_Adapter)->KOT_init_with_master(adapter));
    adapter->set_KOT_source_part(mapping);
    adapter->set_KOT_script_part((new KOT_Archivable_Adapter)->KOT_init_with_master(adapter));
    for (ZQ_Root *part : {static_cast<ZQ_Root *>(mapping), static_cast<ZQ_Root *>(adapter->script_part)}) {
      KOT_Dictionary_Coder *reader = public_objects_coder(format, adapter);
      reader->KOT_decode_root_object_from_string(part, input);
      reader->KOF_release();
    }
    KOT_Dictionary_Coder *writer = public_objects_coder(format, nullptr);
    writer->KOT_encode_root_object(adapter);
    writer->KOF_release();
    adapter->KOF_release();
    input->KOF_release();
  }
  view->KOF_release();
  return 0;
}
