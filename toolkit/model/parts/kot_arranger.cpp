#include "toolkit/model/parts/kot_arranger.h"

#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/model/parts/kot_part_interfaces.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"

#include <mutex>

namespace {

std::once_flag class_once;
KOF_String_List *key_table = nullptr;

KOF_String_List *keys() {
  std::call_once(class_once, [] {
    const KOF_C_String records[] = {kot_key_record("arranger_identifier")};
    key_table = KOF_string_list_from_records(records, 1);
  });
  return key_table;
}

}  // namespace

extern "C" void KOT_arranger_class_setup(int32_t mode) {
  if (mode == 1) keys();
}

ZQ_DEFINE_CLASS(KOT_Arranger, ZQ_Root, {}, {})

KOF_String_List *KOT_Arranger::get_KOF_key_table() { return keys(); }

KOT_Arranger *KOT_Arranger::KOF_init() {
  keys();
  ZQ_Root::KOF_init();
  master = nullptr;
  needs_arranging = 1;
  arranger_state = 0;
  arranger_identifier = 0;
  return this;
}

void KOT_Arranger::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  if (KOT_Dictionary_Coder *c = kot_dictionary_coder(coder))
    c->KOT_encode_hex_unsigned_long_for_key(arranger_identifier, kot_key_at(keys(), 0));
}

void KOT_Arranger::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = kot_dictionary_coder(coder);
  if (!c) return;
  ZQ_Root *owner = c->owner;
  master = owner && owner->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record())
               ? static_cast<KOT_Graphic_Master *>(owner)
               : nullptr;
  uint32_t status = 0;
  arranger_identifier =
      c->KOF_decode_hex_unsigned_long_for_key_status(arranger_identifier, kot_key_at(keys(), 0), &status);
}

void KOT_Arranger::KOT_arrange() { needs_arranging = 0; }

void KOT_Arranger::HK_will_update_data() {
  KOT_Widget_Interface *view = kot_widget_services_of(master);
  ZQ_Root *document = view ? view->KOT_page_layer_document() : nullptr;
  auto *counter = dynamic_cast<KOT_Document_Counter *>(document);
  if (counter) arranger_identifier = counter->KOT_next_object_identifier();
}

KOT_Arranger *KOT_Arranger::KOT_arranger_with_identifier(uint64_t identifier) {
  return identifier == arranger_identifier ? this : nullptr;
}

uint8_t KOT_Arranger::KOT_supports_option(uint32_t) { return 1; }
uint8_t KOT_Arranger::KOT_supports_editor_variant(uint32_t) { return 1; }
uint8_t KOT_Arranger::KOT_needs_data_update() { return 0; }
uint8_t KOT_Arranger::KOT_copy_display_name_into(KOF_Widestring *) { return 0; }
void KOT_Arranger::HK_update_listing() {}
void KOT_Arranger::KOT_refresh_arrangement() {}
void KOT_Arranger::KOT_perform_data_update() {}
uint8_t KOT_Arranger::KOT_will_change_list_index() { return 0; }
void KOT_Arranger::KOT_did_change_list_indices() {}
void KOT_Arranger::HK_did_edit(KOT_Palette_Resolver *) {}
void KOT_Arranger::HK_did_update_data(uint32_t) {}
void KOT_Arranger::KOT_animation_did_step() {}
void KOT_Arranger::KOT_arranger_did_step() {}
void KOT_Arranger::KOT_forget_arranger_with_identifier(uint64_t) {}
void KOT_Arranger::KOT_resolve_arranger_references(KOF_Object_Array *) {}
void KOT_Arranger::KOT_arranger_will_detach() {}
