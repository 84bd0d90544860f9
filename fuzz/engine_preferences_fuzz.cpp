// Fuzzes what the engine's preferences read from outside: the first byte
// chooses the input. Even: the rest is a palette user default (the
// zlib-compressed dictionary text of the colour names or colours), decoded
// into a wide-string list and a colour array. Odd: the rest is a
// preferences archive (text or binary dictionary) read into the engine
// preferences of a renderer's companion, which is then archived again and
// gives its palette resolver. Decoded colours must all be colour values.
#include "engine/documents/hk_engine_preferences.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"

#include <cstdlib>

namespace {

KOT_Encoding_Options_Record preferences_fuzz_options(uint32_t type) {
  KOT_Encoding_Options_Record o = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
  o.encoding_type = type;
  o.does_keep_silent = 1;
  return o;
}

void preferences_fuzz_check_colors(KOF_Object_Array *colors) {
  for (uint32_t i = 0; i < colors->length; ++i)
    if (!colors->elements[i] || !colors->elements[i]->KOF_is_kind_of_class(KOT_Color_Value::KOF_class_record()))
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static KOT_User_Facility *facility = (new KOT_User_Facility)->KOT_init_with_kind(KOT_FACILITY_RENDERER);
  if (size < 1) return 0;
  ZQ_Autorelease_Scope scope;
  const uint8_t mode = data[0];
  ++data;
  --size;
  if ((mode & 1) == 0) {
    ZQ_Ref<KOF_Bytes> bytes(static_cast<KOF_Bytes *>(
        (new KOF_Bytes)->KOF_bytes_init_with_elements_count(data, static_cast<uint32_t>(size))));
    ZQ_Ref<KOF_Widestring_List> names(static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init()));
    ZQ_Ref<KOF_Object_Array> colors((new KOF_Object_Array)->KOF_init_with_capacity(4));
    HK_decode_palette_bytes_into(bytes.get(), names.get(), 1u << 20);
    HK_decode_palette_bytes_into(bytes.get(), colors.get(), 1u << 20);
    preferences_fuzz_check_colors(colors.get());
    ZQ_Ref<KOF_Bytes> again((new KOF_Bytes)->KOF_init_with_capacity(64));
    HK_encode_palette_bytes(colors.get(), again.get());
    return 0;
  }
  ZQ_Ref<HK_Engine_Edit_Companion> companion(
      static_cast<HK_Engine_Edit_Companion *>((new HK_Engine_Edit_Companion)->KOT_init_with_user_facility(facility)));
  companion->KOT_make_layers();
  auto *preferences = dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_edit_part());
  if (!preferences) std::abort();
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(size) + 1));
  archive->KOF_copy_characters_length(reinterpret_cast<const char *>(data), static_cast<uint32_t>(size));
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Dictionary_Coder)
                                         ->KOT_init_with_level_document_owner_options(
                                             0, nullptr, companion.get(), preferences_fuzz_options(mode & 2 ? 1 : 0)));
  preferences->KOF_retain();
  ZQ_Root *read =
      coder->KOT_decode_root_object_of_class_from_string(preferences, HK_Engine_Preferences::KOF_class_record(), archive.get());
  if (read == preferences) preferences->KOF_release();
  else if (read) read->KOF_release();
  // An archive may say the object is not its master's; here the companion
  // is its only holder.
  preferences->set_KOT_is_owned(1);
  preferences_fuzz_check_colors(preferences->get_HK_palette_colors());
  preferences->get_KOT_palette_resolver();
  ZQ_Ref<KOT_Dictionary_Coder> writer((new KOT_Dictionary_Coder)
                                          ->KOT_init_with_level_document_owner_options(
                                              0, nullptr, companion.get(), preferences_fuzz_options(0)));
  writer->KOT_encode_root_object(preferences);
  return 0;
}
