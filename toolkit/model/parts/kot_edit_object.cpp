#include "toolkit/model/parts/kot_edit_object.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

#include <mutex>

namespace {

enum { k_is_owned, k_name_table_state, k_name_table };
std::once_flag class_once;
KOF_String_List *key_table = nullptr;

KOF_String_List *keys() {
  std::call_once(class_once, [] {
    const KOF_C_String records[] = {kot_key_record("is_owned"), kot_key_record("name_table_state"),
                                    kot_key_record("name_table")};
    key_table = KOF_string_list_from_records(records, 3);
  });
  return key_table;
}

KOF_String *key(uint32_t i) { return kot_key_at(keys(), i); }

bool is_empty(KOT_Key_Name_Manager *table) {
  return !table || !table->objects || table->objects->length == 0;
}

}  // namespace

extern "C" void KOT_edit_object_class_setup(int32_t mode) {
  if (mode == 1) keys();
}

ZQ_DEFINE_CLASS(KOT_Edit_Object, ZQ_Root, {}, {})

KOF_String_List *KOT_Edit_Object::get_KOF_key_table() { return keys(); }

KOT_Edit_Object *KOT_Edit_Object::KOT_init_with_master(ZQ_Root *value) {
  keys();
  ZQ_Root::KOF_init();
  master = value;
  list_index = KOF_NOT_FOUND;
  is_owned = 1;
  ZQ_RELEASE(name_table);
  return this;
}

KOT_Edit_Object *KOT_Edit_Object::KOF_init() { return KOT_init_with_master(nullptr); }

ZQ_Root *KOT_Edit_Object::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Edit_Object *object = KOT_init_with_master(kot_coder_owner(coder));
  return object ? object->KOF_decode_with_coder(coder) : nullptr;
}

KOT_Edit_Object::~KOT_Edit_Object() { ZQ_RELEASE(name_table); }

KOT_Widget_Interface *KOT_Edit_Object::KOT_widget_services() const {
  return kot_widget_services_of(master);
}

void KOT_Edit_Object::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_encode_bool_for_key_default(is_owned, key(k_is_owned), 1);
  uint32_t state = is_empty(name_table) ? KOT_NAME_TABLE_STATE_ABSENT : KOT_NAME_TABLE_STATE_PRESENT;
  coder->KOF_encode_unsigned_int_for_key_default(state, key(k_name_table_state), 0);
  if (state != KOT_NAME_TABLE_STATE_PRESENT) return;
  KOF_Keyed_Coder *nested = coder->KOF_prepare_nested_coder_for(nullptr);
  // The identifiers are written by their names.
  if (KOT_Dictionary_Coder *n = kot_dictionary_coder(nested)) n->set_KOT_coder_name_table(nullptr);
  coder->KOF_encode_object_for_key(name_table, key(k_name_table));
}

void KOT_Edit_Object::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Dictionary_Coder *dictionary = kot_dictionary_coder(coder);
  // The part belongs to the coder's owner; a part read in place by a coder
  // that names no owner stays with the graphic it belongs to (it would
  // otherwise lose it, and what it reads would reach no graphic).
  if (dictionary && dictionary->owner) master = dictionary->owner;
  uint32_t status = 0;
  is_owned = coder->KOF_decode_bool_for_key_status(1, key(k_is_owned), &status);
  uint32_t state = coder->KOF_decode_unsigned_int_for_key_status(0, key(k_name_table_state), &status);
  if (name_table) {
    name_table->KOT_remove_all_objects();
    ZQ_RELEASE(name_table);
  }
  if (state == KOT_NAME_TABLE_STATE_UNWRITTEN) {
    if (!dictionary || KOT_coder_find_key(dictionary, key(k_name_table)) == KOF_NOT_FOUND) return;
  } else if (state != KOT_NAME_TABLE_STATE_PRESENT) {
    return;
  }
  KOF_Keyed_Coder *nested = coder->KOF_prepare_nested_coder_for(this);
  KOT_Dictionary_Coder *n = kot_dictionary_coder(nested);
  KOT_Widget_Interface *view = KOT_widget_services();
  if (n) n->set_KOT_coder_name_table(view ? view->get_KOT_key_name_table() : nullptr);
  ZQ_Root *decoded = kot_decode_typed_object(coder, nullptr, KOT_Key_Name_Manager::KOF_class_record(),
                                             key(k_name_table));
  if (n) n->set_KOT_coder_name_table(nullptr);
  name_table = static_cast<KOT_Key_Name_Manager *>(decoded);
  if (is_empty(name_table)) ZQ_RELEASE(name_table);
}

KOF_String *KOT_Edit_Object::name_table_string(uint32_t (KOT_Widget_Interface::*identifier)()) {
  if (!name_table) return nullptr;
  KOT_Widget_Interface *view = KOT_widget_services();
  return view ? name_table->KOT_string_for_identifier((view->*identifier)()) : nullptr;
}

KOF_String *KOT_Edit_Object::KOF_archive_class_name_for_coder(KOF_Keyed_Coder *) {
  return name_table_string(&KOT_Widget_Interface::get_KOT_standard_class_name_key);
}

KOF_String *KOT_Edit_Object::KOF_archive_preferred_class_name_for_coder(KOF_Keyed_Coder *) {
  return name_table_string(&KOT_Widget_Interface::get_KOT_preferred_class_name_key);
}
