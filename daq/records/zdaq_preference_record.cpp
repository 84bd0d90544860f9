#include "daq/records/zdaq_preference_record.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <mutex>

namespace {

KOF_String_List *zdaq_base_record_keys = nullptr;
std::once_flag zdaq_base_record_keys_once;

// The holder list and the shared holder (class-wide, main thread).
KOF_Object_Array *zdaq_holder_list = nullptr;
ZDAQ_DAQ_Preferences_Holder *zdaq_shared_holder = nullptr;
std::mutex zdaq_holder_mutex;

}  // namespace

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Preference_Record, ZQ_Root, {}, {})

KOF_String_List *ZDAQ_DAQ_Preference_Record::get_KOF_key_table() {
  std::call_once(zdaq_base_record_keys_once, [] {
    const KOF_C_String names[] = {{"ZDAQ_record_placeholder", 23}};
    zdaq_base_record_keys = KOF_string_list_from_records(names, 1);
  });
  return zdaq_base_record_keys;
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Preference_Record::KOF_init() { return ZDAQ_init_with_owner(nullptr); }

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Preference_Record::ZDAQ_init_with_owner(ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZQ_Root::KOF_init();
  owner = new_owner;
  return this;
}

void ZDAQ_DAQ_Preference_Record::ZDAQ_set_defaults() {}

void ZDAQ_DAQ_Preference_Record::ZDAQ_update_derived_values() {}

void ZDAQ_DAQ_Preference_Record::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *) {}

ZDAQ_DAQ_Preference_Record *ZDAQ_make_record_of_class(const ZQ_Class *cls, ZQ_Root *new_owner) {
  if (!cls) return nullptr;
  ZQ_Root *object = cls->KOF_alloc();
  auto *record = dynamic_cast<ZDAQ_DAQ_Preference_Record *>(object);
  if (!record) {
    if (object) object->KOF_release();
    return nullptr;
  }
  return record->ZDAQ_init_with_owner(new_owner);
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Preference_Record::ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *) {
  ZDAQ_DAQ_Preference_Record *record = ZDAQ_make_record_of_class(KOF_class_record(), nullptr);
  record->ZDAQ_set_defaults();
  record->ZDAQ_update_derived_values();
  return record;
}

// The placeholder key is never written nor read.
void ZDAQ_DAQ_Preference_Record::KOF_encode_with_coder(KOF_Keyed_Coder *) {}

void ZDAQ_DAQ_Preference_Record::KOF_decode_values_from_coder(KOF_Keyed_Coder *) {}

ZQ_Root *ZDAQ_DAQ_Preference_Record::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  auto *dictionary_coder = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  ZDAQ_init_with_owner(dictionary_coder ? dictionary_coder->get_KOT_owner() : nullptr);
  ZDAQ_set_defaults();
  if (coder) KOF_decode_values_from_coder(coder);
  ZDAQ_update_derived_values();
  return this;
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Preferences_Holder, ZQ_Root, {}, {})

ZDAQ_DAQ_Preferences_Holder *ZDAQ_DAQ_Preferences_Holder::KOF_init() {
  ZQ_Root::KOF_init();
  preferences_archive = nullptr;
  return this;
}

ZDAQ_DAQ_Preferences_Holder::~ZDAQ_DAQ_Preferences_Holder() {
  if (preferences_archive) preferences_archive->KOF_release();
}

void ZDAQ_DAQ_Preferences_Holder::set_ZDAQ_preferences_archive(ZQ_Root *archive) {
  if (archive == preferences_archive) return;
  // The holder retains what it will release: the new archive is retained
  // before the previous one goes.
  if (archive) archive->KOF_retain();
  if (preferences_archive) preferences_archive->KOF_release();
  preferences_archive = archive;
}

void ZDAQ_DAQ_Preferences_Holder::ZDAQ_register_holder(ZDAQ_DAQ_Preferences_Holder *holder) {
  std::lock_guard<std::mutex> hold(zdaq_holder_mutex);
  if (!zdaq_holder_list) zdaq_holder_list = (new KOF_Object_Array)->KOF_init();
  if (holder) KOF_object_array_append(zdaq_holder_list, holder);
}

uint32_t ZDAQ_DAQ_Preferences_Holder::get_ZDAQ_registered_holder_count() {
  std::lock_guard<std::mutex> hold(zdaq_holder_mutex);
  return zdaq_holder_list ? zdaq_holder_list->length : 0;
}

ZDAQ_DAQ_Preferences_Holder *ZDAQ_DAQ_Preferences_Holder::get_ZDAQ_shared_holder() {
  std::lock_guard<std::mutex> hold(zdaq_holder_mutex);
  return zdaq_shared_holder;
}

void ZDAQ_DAQ_Preferences_Holder::set_ZDAQ_shared_holder(ZDAQ_DAQ_Preferences_Holder *holder) {
  std::lock_guard<std::mutex> hold(zdaq_holder_mutex);
  zdaq_shared_holder = holder;
}

void ZDAQ_preference_record_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_DAQ_Preference_Record::get_KOF_key_table();
}
