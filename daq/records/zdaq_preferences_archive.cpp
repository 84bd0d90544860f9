#include "daq/records/zdaq_preferences_archive.h"

#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "engine/acquisition/hk_data_source.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/files/kof_resource_directory.h"
#include "foundation/threads/kof_thread.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// The archive's keys in order, named after themselves: the version, then
// the eleven records (the list is written once, in zdaq_archive_keys.def).
enum Zdaq_Archive_Key : uint32_t {
  ZDAQ_archive_version,
#define ZDAQ_ARCHIVE_RECORD(key, field, Class) key,
#include "daq/records/internal/zdaq_archive_keys.def"
#undef ZDAQ_ARCHIVE_RECORD
  zdaq_archive_key_count
};

constexpr uint32_t zdaq_archive_record_count = zdaq_archive_key_count - 1;

// A record's slot (0 the main preferences) and its key.
constexpr uint32_t zdaq_slot_of(Zdaq_Archive_Key key) { return key - 1; }

// The eleven record keys after the version, with the class each takes.
struct Zdaq_Archive_Slot {
  KOF_C_String key;
  ZQ_Class *(*cls)();
};
const Zdaq_Archive_Slot zdaq_archive_slots[zdaq_archive_record_count] = {
#define ZDAQ_ARCHIVE_RECORD(key, field, Class) {{#key, sizeof(#key) - 1}, &Class::KOF_class_record},
#include "daq/records/internal/zdaq_archive_keys.def"
#undef ZDAQ_ARCHIVE_RECORD
};

ZDAQ_DAQ_Preference_Record *zdaq_archive_get(ZDAQ_DAQ_Preferences_Archive *a, uint32_t i) {
  switch (i + 1) {
#define ZDAQ_ARCHIVE_RECORD(key, field, Class) \
  case key: return a->field;
#include "daq/records/internal/zdaq_archive_keys.def"
#undef ZDAQ_ARCHIVE_RECORD
    default: return nullptr;
  }
}

// Stores a record (taking the reference given) and releases the old one.
void zdaq_archive_put(ZDAQ_DAQ_Preferences_Archive *a, uint32_t i, ZDAQ_DAQ_Preference_Record *r) {
  ZDAQ_DAQ_Preference_Record *old = zdaq_archive_get(a, i);
  if (old == r) {
    if (r) r->KOF_release();
    return;
  }
  switch (i + 1) {
#define ZDAQ_ARCHIVE_RECORD(key, field, Class) \
  case key: a->field = static_cast<Class *>(r); break;
#include "daq/records/internal/zdaq_archive_keys.def"
#undef ZDAQ_ARCHIVE_RECORD
    default: break;
  }
  if (old) old->KOF_release();
}

// A setter's record: retained, owned by the archive; only a record of the
// slot's class is taken.
void zdaq_archive_set(ZDAQ_DAQ_Preferences_Archive *a, uint32_t i, ZDAQ_DAQ_Preference_Record *r) {
  if (r && !r->KOF_is_kind_of_class(zdaq_archive_slots[i].cls())) return;
  if (r) {
    r->KOF_retain();
    r->set_ZDAQ_owner(a);
  }
  zdaq_archive_put(a, i, r);
}

std::mutex zdaq_archive_mutex;
std::map<std::string, ZDAQ_DAQ_Preferences_Archive *> zdaq_archive_cache;
std::string zdaq_archive_default_path_setting;

void zdaq_archive_print(const std::string &text) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{text.data(), static_cast<uint32_t>(text.size())});
}

std::string zdaq_archive_text(KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

KOT_Encoding_Options_Record zdaq_archive_options() { return KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION); }

}  // namespace

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Preferences_Archive, ZQ_Root, {}, {})

KOF_String_List *ZDAQ_DAQ_Preferences_Archive::get_KOF_key_table() {
  static KOF_String_List *keys = [] {
    KOF_C_String names[zdaq_archive_record_count + 1];
    names[ZDAQ_archive_version] = {"ZDAQ_archive_version", 20};
    for (uint32_t i = 0; i < zdaq_archive_record_count; ++i) names[i + 1] = zdaq_archive_slots[i].key;
    return KOF_string_list_from_records(names, zdaq_archive_record_count + 1);
  }();
  return keys;
}

ZDAQ_DAQ_Preferences_Archive *ZDAQ_DAQ_Preferences_Archive::KOF_init() {
  ZQ_Root::KOF_init();
  get_KOF_key_table();
  data_controller = nullptr;
  change_count = 0;
  archive_version = 0;
  return this;
}

ZDAQ_DAQ_Preferences_Archive::~ZDAQ_DAQ_Preferences_Archive() {
  for (uint32_t i = 0; i < zdaq_archive_record_count; ++i) zdaq_archive_put(this, i, nullptr);
}

void ZDAQ_DAQ_Preferences_Archive::ZDAQ_make_default_records() {
  for (uint32_t i = 0; i < zdaq_archive_record_count; ++i) {
    ZDAQ_DAQ_Preference_Record *record = ZDAQ_make_record_of_class(zdaq_archive_slots[i].cls(), this);
    if (auto *meta = dynamic_cast<ZDAQ_DAQ_Meta_Device_Attributes *>(record))
      meta->ZDAQ_add_sub_devices_of_class_count(ZDAQ_DAQ_Unit_Device_Attributes::KOF_class_record(), 4);
    record->ZDAQ_set_defaults();
    zdaq_archive_put(this, i, record);
  }
}

void ZDAQ_DAQ_Preferences_Archive::ZDAQ_update_derived_values() {
  for (uint32_t i = 0; i < zdaq_archive_record_count; ++i)
    if (ZDAQ_DAQ_Preference_Record *record = zdaq_archive_get(this, i)) record->ZDAQ_update_derived_values();
}

void ZDAQ_DAQ_Preferences_Archive::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(ZDAQ_ARCHIVE_VERSION, keys[ZDAQ_archive_version], 0);
  for (uint32_t i = 0; i < zdaq_archive_record_count; ++i)
    if (ZDAQ_DAQ_Preference_Record *record = zdaq_archive_get(this, i))
      coder->KOF_encode_object_for_key(record, keys[i + 1]);
}

void ZDAQ_DAQ_Preferences_Archive::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  archive_version = coder->KOF_decode_unsigned_for_key_status(archive_version, keys[ZDAQ_archive_version], &status);
  auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  for (uint32_t i = 0; i < zdaq_archive_record_count; ++i) {
    ZDAQ_DAQ_Preference_Record *record = zdaq_archive_get(this, i);
    ZQ_Class *cls = zdaq_archive_slots[i].cls();
    if (record) record->KOF_retain();
    // The coder refuses an archived class outside the slot's class before
    // making it; a plain keyed coder reads into the existing record only.
    ZQ_Root *result = dictionary ? dictionary->KOT_decode_object_of_class_for_key_status(record, cls, keys[i + 1], &status)
                                 : coder->KOF_decode_object_for_key_status(record, keys[i + 1], &status);
    auto *typed = dynamic_cast<ZDAQ_DAQ_Preference_Record *>(result);
    if (!typed || !typed->KOF_is_kind_of_class(cls)) {
      if (result) result->KOF_release();
      continue;
    }
    typed->set_ZDAQ_owner(this);
    zdaq_archive_put(this, i, typed);
  }
}

ZQ_Root *ZDAQ_DAQ_Preferences_Archive::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOF_init();
  ZDAQ_make_default_records();
  if (coder) KOF_decode_values_from_coder(coder);
  return this;
}

#define ZDAQ_ARCHIVE_RECORD(key, field, Class)                          \
  void ZDAQ_DAQ_Preferences_Archive::set_ZDAQ_##field(Class *record) { \
    zdaq_archive_set(this, zdaq_slot_of(key), record);                 \
  }
#include "daq/records/internal/zdaq_archive_keys.def"
#undef ZDAQ_ARCHIVE_RECORD

void ZDAQ_DAQ_Preferences_Archive::ZDAQ_note_change() { ++change_count; }

void ZDAQ_DAQ_Preferences_Archive::ZDAQ_write_if_changed() {
  if (change_count == 0) return;
  ZDAQ_write_default_file();
  change_count = 0;
}

uint8_t ZDAQ_DAQ_Preferences_Archive::ZDAQ_write_default_file() {
  KOF_String *path = ZDAQ_new_default_file_path();
  uint8_t written = ZDAQ_write_to_path(path);
  path->KOF_release();
  return written;
}

uint8_t ZDAQ_DAQ_Preferences_Archive::ZDAQ_write_to_path(KOF_String *path) {
  const std::string target = zdaq_archive_text(path);
  bool ok = !target.empty();
  std::string temporary;
  if (ok) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    KOF_String *bytes = KOF_new_string("");
    KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(this, bytes, nullptr,
                                                                                     zdaq_archive_options());
    temporary = target + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    ok = fd >= 0 && bytes->length > 0;
    for (uint32_t done = 0; ok && done < bytes->length;) {
      ssize_t n = write(fd, bytes->characters + done, bytes->length - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok = false;
      else done += static_cast<uint32_t>(n);
    }
    if (fd >= 0) {
      if (ok && fsync(fd) != 0) ok = false;
      if (close(fd) != 0) ok = false;
    }
    bytes->KOF_release();
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) ok = false;
    if (!ok && fd >= 0) std::remove(temporary.c_str());
  }
  if (!ok) zdaq_archive_print("Cannot write encoding string to file:" + target + "\n");
  return ok ? 1 : 0;
}

ZQ_Root *ZDAQ_DAQ_Preferences_Archive::ZDAQ_device_for_source(ZQ_Root *source) {
  if (!main_preferences) return nullptr;
  ZDAQ_DAQ_Device_Attribute_Preferences *record = nullptr;
  switch (main_preferences->device_type) {
    case ZDAQ_DEVICE_TYPE_UNIT: record = unit_device_attributes; break;
    case ZDAQ_DEVICE_TYPE_META: record = meta_device_attributes; break;
    case ZDAQ_DEVICE_TYPE_SERVER: record = server_device_attributes; break;
    case ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR: record = signal_generator_attributes; break;
    default: return nullptr;
  }
  return record ? record->ZDAQ_device_for_source(source) : nullptr;
}

namespace {
KOF_Lock *zdaq_archive_source_lock(ZQ_Root *controller, HK_Data_Source **source_out) {
  auto *data_controller = dynamic_cast<HK_Data_Controller *>(controller);
  HK_Data_Source *source = data_controller ? data_controller->get_HK_data_source() : nullptr;
  *source_out = source;
  return source ? source->get_HK_source_lock() : nullptr;
}
}  // namespace

void ZDAQ_DAQ_Preferences_Archive::ZDAQ_apply_record_from(ZDAQ_DAQ_Preference_Record *record,
                                                          ZDAQ_DAQ_Preference_Record *edited) {
  if (!record || !edited) return;
  HK_Data_Source *source = nullptr;
  KOF_Lock *lock = zdaq_archive_source_lock(data_controller, &source);
  if (lock) lock->KOF_lock();
  record->ZDAQ_copy_from(edited);
  if (source) source->set_HK_settings_changed(1);
  if (lock) lock->KOF_unlock();
}

void ZDAQ_DAQ_Preferences_Archive::ZDAQ_apply_device_record_from(ZDAQ_DAQ_Preference_Record *record,
                                                                 ZDAQ_DAQ_Preference_Record *edited) {
  if (!record || !edited) return;
  ZDAQ_DAQ_Preference_Record *current = nullptr;
  if (main_preferences) {
    uint32_t type = main_preferences->device_type;
    if (type >= ZDAQ_DEVICE_TYPE_UNIT && type <= ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR)
      current = zdaq_archive_get(this, 4 + (type - ZDAQ_DEVICE_TYPE_UNIT));
  }
  if (record == current) {
    ZDAQ_apply_record_from(record, edited);
    return;
  }
  record->ZDAQ_copy_from(edited);
}

// ---------------------------------------------------------------------------
// Files and the cache.

KOF_String *ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_file_path() {
  {
    std::lock_guard<std::mutex> hold(zdaq_archive_mutex);
    if (!zdaq_archive_default_path_setting.empty()) return KOF_new_string(zdaq_archive_default_path_setting);
  }
  std::string library = zdaq_archive_text(KOF_Resource_Directory::get_KOF_library_directory_path());
  while (library.size() > 1 && library.back() == '/') library.pop_back();
  return KOF_new_string(library + "/ZQI/Sampliq/default.sampliq");
}

void ZDAQ_DAQ_Preferences_Archive::set_ZDAQ_default_file_path(KOF_String *path) {
  std::lock_guard<std::mutex> hold(zdaq_archive_mutex);
  zdaq_archive_default_path_setting = zdaq_archive_text(path);
}

ZDAQ_DAQ_Preferences_Archive *ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive() {
  auto *archive = (new ZDAQ_DAQ_Preferences_Archive)->KOF_init();
  archive->ZDAQ_make_default_records();
  archive->ZDAQ_update_derived_values();
  return archive;
}

ZDAQ_DAQ_Preferences_Archive *ZDAQ_DAQ_Preferences_Archive::ZDAQ_read_archive_from_file(
    ZDAQ_DAQ_Preferences_Archive *archive, KOF_String *path) {
  ZQ_Root *result = nullptr;
  {
    KOT_Binary_Dictionary_Coder *coder = (new KOT_Binary_Dictionary_Coder)
                                             ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr,
                                                                                          zdaq_archive_options());
    if (archive) archive->KOF_retain();
    result = coder->KOT_decode_root_object_from_path(archive, path);
    coder->KOF_release();
  }
  auto *read = dynamic_cast<ZDAQ_DAQ_Preferences_Archive *>(result);
  if (read) read->ZDAQ_update_derived_values();
  if (archive && result != archive)
    zdaq_archive_print("Preferences was changed for some unknown reason while inline updating.\n");
  const char *reason = nullptr;
  if (!read) reason = "(Master class not promoted)";
  else if (read->archive_version <= ZDAQ_ARCHIVE_LOWEST_REFUSED_VERSION) reason = "(version number too low)";
  else if (read->get_KOF_class() != ZDAQ_DAQ_Preferences_Archive::KOF_class_record()) reason = "(Master class not promoted)";
  if (!reason) return read;
  if (result) result->KOF_release();
  zdaq_archive_print(std::string("Mandatory compatibility check indicates that the preference archive is incompatible "
                                 "with the present application version ") +
                     reason +
                     ". As a result it will not be used and a default preference settings has been substituted. You "
                     "should make sure to delete the file: \"" +
                     zdaq_archive_text(path) + "\" as soon as possible.\n");
  return ZDAQ_new_default_archive();
}

ZDAQ_DAQ_Preferences_Archive *ZDAQ_DAQ_Preferences_Archive::ZDAQ_archive_from_file(KOF_String *path) {
  std::error_code error;
  if (!path || !std::filesystem::is_regular_file(zdaq_archive_text(path), error)) return nullptr;
  return ZDAQ_read_archive_from_file(nullptr, path);
}

ZDAQ_DAQ_Preferences_Archive *ZDAQ_DAQ_Preferences_Archive::ZDAQ_default_archive() {
  KOF_String *path = ZDAQ_new_default_file_path();
  ZDAQ_DAQ_Preferences_Archive *archive = ZDAQ_archive_from_file(path);
  path->KOF_release();
  return archive ? archive : ZDAQ_new_default_archive();
}

ZDAQ_DAQ_Preferences_Archive *ZDAQ_DAQ_Preferences_Archive::ZDAQ_archive_at_path(KOF_String *path) {
  const std::string key = zdaq_archive_text(path);
  {
    std::lock_guard<std::mutex> hold(zdaq_archive_mutex);
    auto found = zdaq_archive_cache.find(key);
    if (found != zdaq_archive_cache.end()) return found->second;
  }
  ZDAQ_DAQ_Preferences_Archive *archive = ZDAQ_archive_from_file(path);
  if (!archive) archive = ZDAQ_new_default_archive();
  std::lock_guard<std::mutex> hold(zdaq_archive_mutex);
  auto [slot, inserted] = zdaq_archive_cache.emplace(key, archive);
  if (!inserted) archive->KOF_release();
  return slot->second;
}

ZDAQ_DAQ_Preferences_Archive *ZDAQ_DAQ_Preferences_Archive::ZDAQ_shared_default_archive() {
  KOF_String *path = ZDAQ_new_default_file_path();
  ZDAQ_DAQ_Preferences_Archive *archive = ZDAQ_archive_at_path(path);
  path->KOF_release();
  return archive;
}

void ZDAQ_DAQ_Preferences_Archive::ZDAQ_clear_archive_cache() {
  std::map<std::string, ZDAQ_DAQ_Preferences_Archive *> cached;
  {
    std::lock_guard<std::mutex> hold(zdaq_archive_mutex);
    cached.swap(zdaq_archive_cache);
  }
  for (auto &entry : cached) entry.second->KOF_release();
}

void ZDAQ_preferences_archive_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_DAQ_Preferences_Archive::get_KOF_key_table();
}
