/*
 * Ties a strip-chart graphic, and the spectrum graphics that refer to it, to live acquisition.
 * When a document is prepared, the acquisition controller builds the data controller, source, row
 * store and, in two run modes, the monitor, wires them together, and then lets the backup setting
 * decide whether acquisition starts at once or after an alert is answered. Starting and stopping
 * share one restart path that stops, flushes, pushes settings and starts in that order. A spectrum
 * controller archives the identifier of its acquisition controller, looks it up among the
 * document's graphics and then borrows the data controller's single spectrum presenter. The links
 * between the two kinds are plain pointers, so the destructor on either side undoes them.
 */
#include "daq/strip/zdaq_document_controllers.h"

#include "daq/devices/zdaq_acquisition_source.h"
#include "daq/devices/zdaq_service.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_user_facilities.h"
#include "daq/strip/zqpublic_strip_charts.h"
#include "engine/acquisition/hk_backstore_file_set.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_runtime.h"
#include "engine/acquisition/hk_acquisition_locks.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <atomic>
#include <cmath>
#include <string>

using hk_acquisition::Lock_Hold;

namespace {

constexpr const char *k_backup_message_acquiring =
    "A backup file of a previous acquisition has been found. This can happen if you choose to keep previous backup "
    "data or if there is a crash. If you Restore And Continue then the backup is restored and the acquisition "
    "continues. If you Remove And Continue then the backup is permanently lost and the acquisition continues. If "
    "you Restore And Stop then the backup is restored and acquisition stops (no new data is collected). From that "
    "point, you can decide how to proceed. The backup is a real-time archive and is not needed if the document "
    "was saved after all data was collected.";
constexpr const char *k_backup_message_idle =
    "A backup file of a previous acquisition has been found. This can happen if you choose to keep previous backup "
    "data or if there is a crash. If you Restore And Continue then the backup is restored. If you Remove And "
    "Continue then the backup is permanently lost. The backup is a real-time archive and is not needed if the "
    "document was saved after all data was collected.";

// The backup files' name stem and the extension the unique name is made with.
constexpr const char *k_backup_stem = "backup";
constexpr const char *k_backup_extension = "zqidaq_state";
constexpr uint32_t k_backup_extension_length = 13;  // the dot and the extension

// The positions in this table are used as fixed indexes by encoding and decoding: 0 is the
// archive, 1 the row store and 2 the backup name. A new key belongs at the end, with its exact
// length and a larger count. The list is made on the first call and kept for the life of the
// process.
KOF_String_List *zdaq_controller_keys() {
  static KOF_String_List *keys = [] {
    const KOF_C_String names[] = {{"ZDAQ_preferences_archive", 24}, {"ZDAQ_row_store", 14}, {"ZDAQ_backup_name", 16}};
    return KOF_string_list_from_records(names, 3);
  }();
  return keys;
}

KOF_String_List *zdaq_spectrum_controller_keys() {
  static KOF_String_List *keys = [] {
    const KOF_C_String names[] = {{"ZDAQ_linked_controller_identifier", 33}};
    return KOF_string_list_from_records(names, 1);
  }();
  return keys;
}

// Copies by length and not up to a NUL, so a NUL inside the text survives the copy and
// zdaq_backup_name_is_plain can refuse it. A null string or null characters give empty text.
std::string zdaq_controller_text(KOF_String *text) {
  return text && text->characters ? std::string(text->characters, text->length) : std::string();
}

// A backup name read from a book names files beside the page: only a plain
// file name is taken (no separator, not "." or "..", no NUL, below the
// name's capacity).
bool zdaq_backup_name_is_plain(const std::string &name) {
  // A name as long as the capacity is already refused; the longest one accepted is one character
  // shorter.
  if (name.empty() || name.size() >= ZDAQ_BACKUP_NAME_CAPACITY) return false;
  if (name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// The new value is retained before the old one is released, so an object that is kept alive
// through the old value does not disappear in between. Storing the same value again leaves the
// count alone.
void zdaq_controller_keep(ZQ_Root *&slot, ZQ_Root *value) {
  if (slot == value) return;
  if (value) value->KOF_retain();
  if (slot) slot->KOF_release();
  slot = value;
}

// A slot of a derived pointer type cannot be bound to a ZQ_Root *&, so the exchange runs on a
// local copy that is then written back. The cast back holds because the copy is either the old
// slot or the new value, and both are of type T.
template <typename T>
void zdaq_controller_keep_typed(T *&slot, T *value) {
  ZQ_Root *held = slot;
  zdaq_controller_keep(held, value);
  slot = static_cast<T *>(held);
}

// Pushes the settings while the source lock is held, so a running source does not read them half
// written. The hold ends on return, so callers do not keep the lock while they stop or start
// acquisition.
void zdaq_push_settings_locked(HK_Data_Controller *controller) {
  if (!controller) return;
  HK_Data_Source *source = controller->get_HK_data_source();
  Lock_Hold hold(source ? source->get_HK_source_lock() : nullptr);
  controller->HK_push_settings_to_source();
}

// Moves the rows still pending into the store under the flush lock. The inner block gives the lock
// back before the recording flag is set.
void zdaq_flush_and_record(HK_Backstore_Row_Store *store) {
  if (!store) return;
  {
    Lock_Hold hold(store->get_HK_flush_lock());
    store->HK_flush_pending_rows();
  }
  store->set_HK_is_recording(1);
}


}  // namespace

ZQ_DEFINE_CLASS(ZDAQ_Activity_Token, ZQ_Root, {}, {})

// ===========================================================================
// The acquisition document controller

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Acquisition_Document_Controller, KOT_Arranger, {}, {})

ZDAQ_DAQ_Acquisition_Document_Controller *ZDAQ_DAQ_Acquisition_Document_Controller::KOF_init() {
  KOT_Arranger::KOF_init();
  zdaq_controller_keys();
  // The guard keeps an existing list when initialisation runs again. The spectra in the list are
  // taken out by ZDAQ_unlink_controller, which their destructor calls.
  if (!linked_controllers) {
    linked_controllers = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(4));
    linked_controllers->set_KOF_ownership_mode(0);
  }
  return this;
}

KOF_String_List *ZDAQ_DAQ_Acquisition_Document_Controller::get_KOF_key_table() { return zdaq_controller_keys(); }

void ZDAQ_DAQ_Acquisition_Document_Controller::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Arranger::KOF_encode_with_coder(coder);
  KOF_String *const *keys = zdaq_controller_keys()->elements;
  // Absent objects and an empty backup name are not written. A document archived without a name
  // therefore decodes without one, and ZDAQ_backup_file_set makes a new name when it is needed.
  if (preferences_archive) coder->KOF_encode_object_for_key(preferences_archive, keys[0]);
  if (row_store) coder->KOF_encode_object_for_key(row_store, keys[1]);
  if (backup_name && backup_name->length) coder->KOF_encode_string_for_key(backup_name, keys[2]);
}

void ZDAQ_DAQ_Acquisition_Document_Controller::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Arranger::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = zdaq_controller_keys()->elements;
  auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  uint32_t status = 0;
  struct Slot {
    ZQ_Root **field;
    ZQ_Class *cls;
  } slots[] = {{reinterpret_cast<ZQ_Root **>(&preferences_archive), ZDAQ_DAQ_Preferences_Archive::KOF_class_record()},
               {reinterpret_cast<ZQ_Root **>(&row_store), HK_Backstore_Row_Store::KOF_class_record()}};
  // Both objects go through the same steps: a dictionary coder is told the expected class, while
  // another coder decodes whatever it finds. The class is then checked in either case, because the
  // result is stored through a slot that no longer knows its type.
  for (uint32_t i = 0; i < 2; ++i) {
    ZQ_Root *result = dictionary ? dictionary->KOT_decode_object_of_class_for_key_status(nullptr, slots[i].cls, keys[i], &status)
                                 : coder->KOF_decode_object_for_key_status(nullptr, keys[i], &status);
    if (!result) continue;
    // An object of the wrong class is released here, since this code owns the decoded reference,
    // and the field keeps the value it had.
    if (!result->KOF_is_kind_of_class(slots[i].cls)) {
      result->KOF_release();
      continue;
    }
    if (*slots[i].field) (*slots[i].field)->KOF_release();
    *slots[i].field = result;  // the decoded reference is taken over
  }
  KOF_String *name = coder->KOF_decode_string_for_key_status(nullptr, keys[2], &status);
  if (name) {
    const std::string text = zdaq_controller_text(name);
    name->KOF_release();
    if (!backup_name) backup_name = static_cast<KOF_String *>((new KOF_String)->KOF_init_with_capacity(ZDAQ_BACKUP_NAME_CAPACITY));
    // The name is emptied before the check, so a refused one such as "../other" leaves an empty
    // name and not an older one. An empty name makes ZDAQ_backup_file_set choose a fresh name.
    backup_name->set_KOF_length(0);
    if (zdaq_backup_name_is_plain(text))
      backup_name->KOF_append_c_string(KOF_C_String{text.c_str(), static_cast<uint32_t>(text.size())});
  }
}

// Initialisation comes first because it makes the list of linked controllers, which decoding does
// not touch. With a null coder the result is a plainly initialised controller.
ZQ_Root *ZDAQ_DAQ_Acquisition_Document_Controller::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOF_init();
  if (coder) KOF_decode_values_from_coder(coder);
  return this;
}

// Takes the parts apart before releasing them. The data controller, source, archive and monitor
// point at one another and may be retained elsewhere, so the display timer is reset, the monitor
// detached, acquisition stopped and the back pointers cleared while all of them still exist.
ZDAQ_DAQ_Acquisition_Document_Controller::~ZDAQ_DAQ_Acquisition_Document_Controller() {
  ZDAQ_end_activity();
  if (data_controller) {
    data_controller->set_HK_update_interval({0, 0});
    data_controller->HK_restart_update_timer();
    data_controller->set_HK_monitor(nullptr);
    // A running acquisition thread is always stopped before its objects go,
    // whatever the acquiring flag says.
    if (data_controller->get_HK_run_state() != HK_RUN_STOPPED ||
        (source && source->get_HK_run_state() != HK_RUN_STOPPED))
      data_controller->HK_stop_acquisition();
  }
  // The spectra have to forget this controller here, while its identifier and list are still
  // valid. A spectrum left with the pointer would call into a destroyed object from its own
  // destructor.
  ZDAQ_unlink_all_controllers();
  // The archive's pointer is cleared only while it still names this data controller; an archive
  // that has since been given another one keeps it.
  if (preferences_archive && preferences_archive->get_ZDAQ_data_controller() == data_controller)
    preferences_archive->set_ZDAQ_data_controller(nullptr);
  if (source) source->set_HK_controller(nullptr);
  ZQ_RELEASE(monitor);
  ZQ_RELEASE(data_controller);
  ZQ_RELEASE(source);
  ZQ_RELEASE(backup_file_set);
  ZQ_RELEASE(row_store);
  ZQ_RELEASE(preferences_archive);
  ZQ_RELEASE(linked_controllers);
  ZQ_RELEASE(backup_name);
}

uint8_t ZDAQ_DAQ_Acquisition_Document_Controller::KOT_accepts_kind(uint32_t kind) {
  return kind == ZDAQ_SIGNAL_ARRANGER_KIND ? 1 : 0;
}

void ZDAQ_DAQ_Acquisition_Document_Controller::set_ZDAQ_owner(ZDAQ_DAQ_Preferences_Archive *archive) {
  zdaq_controller_keep_typed(preferences_archive, archive);
}

// A data controller that is already set counts as finished set-up: ZDAQ_set_up_acquisition returns
// at once when it finds one, without making or wiring a source.
void ZDAQ_DAQ_Acquisition_Document_Controller::set_ZDAQ_data_controller(ZDAQ_DAQ_Data_Controller *controller) {
  zdaq_controller_keep_typed(data_controller, controller);
}

void ZDAQ_DAQ_Acquisition_Document_Controller::set_ZDAQ_monitor(ZDAQ_DAQ_Acquisition_Alerts *value) {
  zdaq_controller_keep_typed(monitor, value);
}

ZDAQ_DAQ_Main_Preferences *ZDAQ_DAQ_Acquisition_Document_Controller::zdaq_main() {
  return preferences_archive ? preferences_archive->get_ZDAQ_main_preferences() : nullptr;
}

// The document is reached through the page that holds the graphic, so the answer is null while the
// graphic is on no page or the page's document is of another class.
KOT_Document *ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_document() {
  KOT_Page_Layer *page = ZDAQ_page_layer_of_graphic(master);
  return page ? dynamic_cast<KOT_Document *>(page->get_KOT_document()) : nullptr;
}

KOT_User_Facility *ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_user_facility() {
  KOT_Document *document = ZDAQ_document();
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  return facility ? facility : KOT_User_Facility::get_KOT_shared_user_facility();
}

// Builds the acquisition objects once and wires them to each other. An archive, row store or
// monitor that is already there, decoded or set from outside, is kept. The backup check comes last
// because it can start acquisition, which needs everything else in place.
void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_set_up_acquisition() {
  if (data_controller) return;
  KOT_User_Facility *facility = ZDAQ_user_facility();
  const int32_t run_mode = ZDAQ_facility_run_mode(facility);
  ZDAQ_DAQ_Service_Enumerator *enumerator = nullptr;
  {
    // The enumerator is asked for by selector because the facility may be of a kind that has none.
    // In that case it stays null and the enumeration further down is skipped.
    ZQ_Selector selector = KOF_selector_from_name("ZDAQ_service_enumerator");
    ZQ_Root *answer = nullptr;
    if (facility && facility->KOF_responds_to_selector(selector))
      facility->KOF_perform_selector_with_arguments(selector, "@", nullptr, &answer);
    enumerator = dynamic_cast<ZDAQ_DAQ_Service_Enumerator *>(answer);
  }
  if (!preferences_archive) preferences_archive = ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive();
  if (!row_store)
    row_store = static_cast<HK_Backstore_Row_Store *>(
        (new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(HK_ARCHIVED_MAXIMUM_CHANNELS_DEFAULT));
  if (arranger_identifier == 0) KOT_Arranger::HK_will_update_data();
  // Without a document counter the identifier is made here: the time of
  // day in its upper bits and a process-wide sequence below, so that two
  // controllers never share one; it is archived with the controller.
  if (arranger_identifier == 0) {
    static std::atomic<uint32_t> zdaq_controller_sequence{0};
    const KOF_Time_Value now = KOF_current_time();
    // For a time of 1 s and 16 ns and the first sequence number, the three parts are 16777216, 256
    // and 1, which combine to 16777473.
    arranger_identifier = (uint64_t(now.second) << 24) ^ (uint64_t(now.nanosecond) << 4) ^
                          (uint64_t(zdaq_controller_sequence.fetch_add(1) + 1) & 0xFFFFFFu);
    // Zero means "no identifier" both here and in the spectrum controller, which does not search
    // for a linked identifier of 0, so a result of zero is replaced by 1.
    if (arranger_identifier == 0) arranger_identifier = 1;
  }

  data_controller =
      static_cast<ZDAQ_DAQ_Data_Controller *>((new ZDAQ_DAQ_Data_Controller)->HK_init_with_user_facility(facility));
  preferences_archive->set_ZDAQ_data_controller(data_controller);

  ZDAQ_DAQ_Main_Preferences *main = zdaq_main();
  const uint32_t maximum = main ? main->get_ZDAQ_circular_buffer_maximum_length() : 0;
  // A maximum length of 0, which is also used when there are no main preferences, means an
  // unlimited store; another value makes the store a ring that holds that many rows.
  if (maximum != 0) {
    row_store->set_HK_is_ring(1);
    row_store->set_HK_ring_capacity(maximum);
  } else {
    row_store->set_HK_is_ring(0);
  }

  source = static_cast<ZDAQ_DAQ_Acquisition_Source *>(
      (new ZDAQ_DAQ_Acquisition_Source)->ZDAQ_init_with_data_uses_lock_preferences_archive(row_store, 1,
                                                                                          preferences_archive));
  source->set_HK_controller(data_controller);
  data_controller->set_HK_data_source(source);
  data_controller->set_HK_data_repository(row_store);

  // In other run modes no monitor is made. Unless one was set from outside, ZDAQ_check_backup and
  // ZDAQ_restart_acquisition then return at once, so the stored data can be shown but acquisition
  // is not started from here.
  if (run_mode == 1 || run_mode == 2)
    if (!monitor) monitor = static_cast<ZDAQ_DAQ_Acquisition_Alerts *>((new ZDAQ_DAQ_Acquisition_Alerts)->KOF_init());
  if (monitor) {
    monitor->set_ZDAQ_data_controller(data_controller);
    monitor->set_ZDAQ_owner(preferences_archive);
    monitor->set_ZDAQ_graphic(master);
    data_controller->set_HK_monitor(monitor);
  }

  ZDAQ_DAQ_Channel_Mapping_Preferences *mapping = preferences_archive->get_ZDAQ_mapping_preferences();
  // Without mapping preferences the sample interval is one second. It is stored in the data
  // controller before the settings are pushed, so that the source is given the interval and not an
  // earlier value.
  const KOF_Time_Value interval = mapping ? mapping->get_ZDAQ_sample_interval() : KOF_Time_Value{1, 0};
  data_controller->HK_set_acquisition_interval_nanoseconds(interval.second, interval.nanosecond);
  zdaq_push_settings_locked(data_controller);
  data_controller->HK_make_signal_presenter_for(master);

  if (monitor) {
    // An interval of 0 s and 250000000 ns becomes 0.25 s and is used as it is. One of 10 ms
    // becomes 0.01 s, which the data controller raises to its lower bound of 0.05 s.
    const double seconds = double(interval.second) + double(interval.nanosecond) * 1e-9;
    data_controller->ZDAQ_set_display_interval_for_sample_interval(seconds);
  }
  // The devices are enumerated before the backup check, since that check may start acquisition. A
  // document that is not acquiring does not enumerate here.
  if (main && main->get_ZDAQ_is_acquiring() && enumerator) enumerator->ZDAQ_enumerate();
  ZDAQ_check_backup();
}

// Chooses by backup type how acquisition goes on after set-up. Without backups, recording is
// switched on and a document marked as acquiring starts directly, its settings having just been
// pushed. With the asking type, a backup that is found hands the decision to the alert. Otherwise
// the backup is attached first and acquisition started after it.
void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_check_backup() {
  if (!monitor) return;
  ZDAQ_DAQ_Main_Preferences *main = zdaq_main();
  const uint32_t type = main ? main->get_ZDAQ_backup_type() : ZDAQ_BACKUP_NONE;
  const bool acquiring = main && main->get_ZDAQ_is_acquiring();
  if (type == ZDAQ_BACKUP_NONE) {
    if (row_store) row_store->set_HK_is_recording(1);
    if (acquiring && data_controller) {
      data_controller->set_HK_signal_presenter_active(1);
      data_controller->HK_start_acquisition();
    }
    return;
  }
  if (type == ZDAQ_BACKUP_ASK) {
    HK_Backstore_File_Set *files = ZDAQ_backup_file_set();
    // The alert is answered later, so nothing more is done here. ZDAQ_backup_alert_did_end
    // attaches the backup and starts acquisition if the document is marked as acquiring.
    if (files && files->get_HK_backup_state() != HK_BACKUP_NONE) ZDAQ_show_backup_alert();
    return;
  }
  zdaq_attach_backup();
  if (acquiring) ZDAQ_start_acquisition();
}

// Recording is switched on even when there is no file set, as in a document without a book, so new
// rows are still kept in the store.
void ZDAQ_DAQ_Acquisition_Document_Controller::zdaq_attach_backup() {
  HK_Backstore_File_Set *files = ZDAQ_backup_file_set();
  if (files && row_store) row_store->HK_start_backup_with_file_set(files);
  if (row_store) row_store->set_HK_is_recording(1);
}

// Makes the file set on first use and returns the same one afterwards. The result is null when
// backups are off, when the document has no book path, or when no plain name can be made, and
// callers must allow for that.
HK_Backstore_File_Set *ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_backup_file_set() {
  if (backup_file_set) return backup_file_set;
  ZDAQ_DAQ_Main_Preferences *main = zdaq_main();
  if (!main || main->get_ZDAQ_backup_type() == ZDAQ_BACKUP_NONE) return nullptr;
  KOT_Document *document = ZDAQ_document();
  KOT_Document_Folder *folder = document ? document->get_KOTN_document_folder() : nullptr;
  // A document that has no book yet has no folder to keep backups beside.
  if (!folder || !folder->book_path || folder->book_path->length == 0) return nullptr;
  // The folder object belongs to the document and its path is changed below to build the backup
  // path. For that reason the document updates the folder page again on both ways out from here.
  document->KOTN_update_folder_page();
  if (!backup_name) backup_name = static_cast<KOF_String *>((new KOF_String)->KOF_init_with_capacity(ZDAQ_BACKUP_NAME_CAPACITY));
  // A name that is already there, from the archive or an earlier call, is used again, so a
  // reopened document looks for the same backup files. A unique name is made only when it is
  // empty.
  if (backup_name->length == 0) {
    ZQ_Ref<KOF_String> stem(KOF_new_string(k_backup_stem));
    ZQ_Ref<KOF_String> extension(KOF_new_string(k_backup_extension));
    folder->KOTN_make_unique_path_in_base_extension(stem.get(), extension.get());
    const std::string path = zdaq_controller_text(folder->get_KOF_path());
    const size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    // For a path that ends in "/backup.zqidaq_state" the last part has 19 characters, and taking
    // off 13 leaves "backup". A last part of 13 characters or fewer has no stem and gives no name.
    if (last.size() > k_backup_extension_length) {
      const std::string name = last.substr(0, last.size() - k_backup_extension_length);
      if (zdaq_backup_name_is_plain(name))
        backup_name->KOF_append_c_string(KOF_C_String{name.c_str(), static_cast<uint32_t>(name.size())});
    }
    if (backup_name->length == 0) {
      document->KOTN_update_folder_page();
      return nullptr;
    }
  }
  // The folder must carry the backup name before the file set takes its base path from it.
  folder->KOTN_set_path_in_base(backup_name);
  backup_file_set = static_cast<HK_Backstore_File_Set *>(
      (new HK_Backstore_File_Set)->HK_init_with_data_repository_threaded(row_store, 0));
  backup_file_set->HK_set_base_path_from_file(folder);
  document->KOTN_update_folder_page();
  return backup_file_set;
}

// Turning backups off deletes the files of the current file set, drops the set and empties the
// name, so a later backup starts under a new name. The "always" type makes the file set at once;
// the asking type changes nothing here.
void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_apply_backup_type(uint32_t type) {
  if (type == ZDAQ_BACKUP_NONE) {
    if (backup_file_set) backup_file_set->HK_remove_all_backups();
    ZQ_RELEASE(backup_file_set);
    if (backup_name) backup_name->set_KOF_length(0);
  } else if (type == ZDAQ_BACKUP_ALWAYS) {
    ZDAQ_backup_file_set();
  }
}

void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_show_backup_alert() {
  ZDAQ_DAQ_Main_Preferences *main = zdaq_main();
  const bool acquiring = main && main->get_ZDAQ_is_acquiring();
  // The layout is remembered because the same button means different things: the second is
  // "Restore And Stop" among three but "Remove Backup" among two. The acquiring flag may change
  // while the alert is open, so the answer must be read by the layout that was shown.
  backup_alert_buttons = acquiring ? 3 : 2;
  KOT_Page_Layer *page = ZDAQ_page_layer_of_graphic(master);
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager() : nullptr;
  ZQ_Class *panel_class = KOT_Alert_Selector::get_KOT_implementation_class();
  auto *panel = manager && panel_class ? dynamic_cast<KOT_Alert_Selector *>(
                                             manager->KOT_selector_of_class_variant(panel_class, ZDAQ_ALERT_PANEL_VARIANT))
                                       : nullptr;
  if (!panel) {
    // Nobody can answer: the backup is kept and restored.
    ZQ_Ref<KOT_Answer_Callback> none(static_cast<KOT_Answer_Callback *>((new KOT_Answer_Callback)->KOF_init()));
    none->set_KOT_result_code(KOT_ANSWER_NONE);
    ZDAQ_backup_alert_did_end(none.get());
    return;
  }
  auto set_text = [](KOF_Widestring **slot, const char *text) {
    // The panel comes from the selector manager and may have been used before. Null text is
    // therefore written as an empty string, which clears a third title left from the three-button
    // layout.
    if (!*slot) *slot = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init());
    (*slot)->KOF_set_from_utf8(text ? text : "");
  };
  // The answer comes back through this selector, so the string must match the name of
  // ZDAQ_backup_alert_did_end, with the colon for its one argument.
  panel->KOT_prepare_alert_with_target_action(this, KOF_selector_from_name("ZDAQ_backup_alert_did_end:"));
  set_text(&panel->title_string, "Backup Was Found");
  if (acquiring) {
    set_text(&panel->first_button_title, "Restore And Continue");
    set_text(&panel->second_button_title, "Restore And Stop");
    set_text(&panel->third_button_title, "Remove Backup And Continue");
    set_text(&panel->message_string, k_backup_message_acquiring);
  } else {
    set_text(&panel->first_button_title, "Restore");
    set_text(&panel->second_button_title, "Remove Backup");
    set_text(&panel->third_button_title, nullptr);
    set_text(&panel->message_string, k_backup_message_idle);
  }
  panel->KOT_update_labels();
  panel->KOT_present_at_graphic_in_view(master, page ? page->get_KOT_host_view() : nullptr);
}

// Carries out the answer to the backup alert. It is also called directly, with KOT_ANSWER_NONE,
// when no panel can be shown; that answer matches none of the special buttons and so restores the
// backup and lets acquisition go on.
void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_backup_alert_did_end(ZQ_Root *answer) {
  ZDAQ_DAQ_Main_Preferences *main = zdaq_main();
  const bool acquiring = main && main->get_ZDAQ_is_acquiring();
  // A remembered count of 0 means that no alert was put up, and the layout is then worked out from
  // the acquiring flag. The field is cleared next, so one answer does not affect the following
  // alert.
  const uint32_t buttons = backup_alert_buttons ? backup_alert_buttons : (acquiring ? 3 : 2);
  backup_alert_buttons = 0;
  const uint32_t button = ZDAQ_alert_answer(answer);
  if (buttons == 3 && button == KOT_ANSWER_SECOND) {  // Restore And Stop
    if (main) {
      // The preferences are changed before the monitor is told to restart, so code that reads them
      // from then on sees a document that no longer acquires. ZDAQ_start_acquisition replaces this
      // device type when acquisition is started again.
      main->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_NONE);
      main->set_ZDAQ_is_acquiring(0);
    }
    if (monitor) monitor->ZDAQ_restart_acquisition(0);
    zdaq_attach_backup();
    return;
  }
  const bool remove = (buttons == 3 && button == KOT_ANSWER_THIRD) || (buttons == 2 && button == KOT_ANSWER_SECOND);
  // The old backups are removed before the file set is attached, so there is nothing left to
  // restore from them. ZDAQ_backup_file_set keeps its result, so zdaq_attach_backup gets this same
  // set.
  if (remove)
    if (HK_Backstore_File_Set *files = ZDAQ_backup_file_set()) files->HK_remove_all_backups();
  // Restore (And Continue), Remove Backup (And Continue), or no answer.
  zdaq_attach_backup();
  if (acquiring) ZDAQ_start_acquisition();
}

void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_begin_activity() {
  // One token covers a whole run: starting again while it is held makes no second one, and a
  // single ZDAQ_end_activity is enough.
  if (activity) return;
  auto *token = static_cast<ZDAQ_Activity_Token *>((new ZDAQ_Activity_Token)->KOF_init());
  token->reason = ZDAQ_ACQUISITION_ACTIVITY_REASON;
  token->options = ZDAQ_ACQUISITION_ACTIVITY_OPTIONS;
  activity = token;
}

void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_end_activity() { ZQ_RELEASE(activity); }

// The common path for starting, stopping and applying changed settings. With a flag of 0 it stops,
// flushes and marks the settings as changed; otherwise it also pushes them and starts again if the
// preferences say the document is acquiring. It needs both the monitor and the data controller.
void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_restart_acquisition(uint32_t flag) {
  if (!monitor || !data_controller) return;
  ZDAQ_DAQ_Main_Preferences *main = zdaq_main();
  const bool acquiring = main && main->get_ZDAQ_is_acquiring();
  // Acquisition is stopped before the flush, so the rows still pending from the old run are in the
  // store before new settings reach the source.
  data_controller->HK_stop_acquisition();
  zdaq_flush_and_record(row_store);
  data_controller->set_HK_settings_changed(1);
  if (flag == 0) return;
  zdaq_push_settings_locked(data_controller);
  if (acquiring) data_controller->HK_start_acquisition();
}

// The acquiring flag in the main preferences must already be set by the caller. This method does
// not set it, and ZDAQ_restart_acquisition reads it to decide whether to start.
void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_start_acquisition() {
  ZDAQ_DAQ_Main_Preferences *main = zdaq_main();
  // "Restore And Stop" leaves the device type at none, so a start from that state needs a device
  // type put in first. A type that is already chosen is kept.
  if (main && main->get_ZDAQ_device_type() == ZDAQ_DEVICE_TYPE_NONE) main->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_UNIT);
  if (data_controller) {
    data_controller->set_HK_signal_presenter_active(1);
    data_controller->set_HK_spectrum_presenter_active(0);
  }
  ZDAQ_restart_acquisition(1);
  ZDAQ_begin_activity();
}

// The order matters for the last picture: the restart path flushes the remaining rows, the signal
// graph is redrawn with them, and only then are both presenters made inactive.
void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_stop_acquisition() {
  ZDAQ_restart_acquisition(0);
  if (data_controller)
    if (HK_Data_Graph_Presenter *presenter = data_controller->get_HK_signal_presenter()) {
      presenter->set_HK_channels_changed(1);
      presenter->HK_redraw();
    }
  ZDAQ_end_activity();
  if (data_controller) {
    data_controller->set_HK_signal_presenter_active(0);
    data_controller->set_HK_spectrum_presenter_active(0);
  }
}

// The graphic is going away, so both presenters and the monitor give up their pointers to it. The
// data controller and the row store stay, and acquisition is not stopped here.
void ZDAQ_DAQ_Acquisition_Document_Controller::KOT_arranger_will_detach() {
  KOT_Arranger::KOT_arranger_will_detach();
  if (!data_controller) return;
  for (HK_Data_Graph_Presenter *presenter :
       {data_controller->get_HK_signal_presenter(), data_controller->get_HK_spectrum_presenter()}) {
    if (!presenter) continue;
    presenter->set_HK_graph(nullptr);
    presenter->set_HK_widget(nullptr);
  }
  if (monitor) monitor->set_ZDAQ_graphic(nullptr);
}

// Sets up acquisition on the first call; later calls return at once because the data controller
// exists. The redraw and the last row let a reopened document show its stored data before a new
// sample arrives.
void ZDAQ_DAQ_Acquisition_Document_Controller::KOT_prepare_for_document(KOF_Object_Array *) {
  if (data_controller) return;
  ZDAQ_set_up_acquisition();
  if (!data_controller) return;
  if (HK_Data_Graph_Presenter *presenter = data_controller->get_HK_signal_presenter()) presenter->HK_redraw();
  zdaq_show_last_row();
}

// Puts the newest stored row back as the store's current sample and hands the same values to the
// monitor. With an empty store the values and the time are 0.
void ZDAQ_DAQ_Acquisition_Document_Controller::zdaq_show_last_row() {
  if (!row_store) return;
  const uint32_t channels = row_store->get_HK_channel_count();
  ZQ_Ref<KOF_Double_Array> values(static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init_with_capacity(channels ? channels : 1)));
  // This value stands for "no row". Otherwise the count is the zero-based number of the last row,
  // so five stored rows give 4.
  uint32_t count = 0xFFFFFFFFu;
  double time = 0;
  {
    Lock_Hold hold(row_store->get_HK_flush_lock());
    const uint32_t stored = row_store->stored_count();
    // The position is asked for separately from the count, because in a ring that has wrapped
    // round the newest row need not stand in the last slot.
    const uint32_t last = row_store->newest_position();
    double *latest = row_store->get_HK_sample_values();
    if (stored > 0) {
      time = row_store->get_HK_times()->elements[last];
      count = stored - 1;
    }
    row_store->set_HK_sample_time(time);
    row_store->set_HK_sample_number(stored > 0 ? stored - 1 : 0);
    row_store->set_HK_read_count(0);
    row_store->set_HK_auxiliary_count(0);
    KOF_Double_Array **arrays = row_store->get_HK_channel_arrays();
    for (uint32_t c = 0; c < channels; ++c) {
      KOF_Double_Array *column = arrays ? arrays[c] : nullptr;
      // A missing or too short column gives 0, so the list handed to the monitor still has one
      // value for each channel and the indexes match the channel numbers.
      const double value = stored > 0 && column && last < column->length ? column->elements[last] : 0.0;
      if (latest) latest[c] = value;
      values->KOF_double_array_append_element(value);
    }
  }
  // The values were copied under the flush lock, and the monitor is called after it is released,
  // so the monitor's own work does not hold up a flush.
  if (monitor) monitor->ZDAQ_set_latest_values_count_time(values.get(), count, time);
}

// Changes no flag of its own: it passes the call to the linked spectra, which answer by drawing
// their graphs again.
void ZDAQ_DAQ_Acquisition_Document_Controller::KOT_clear_first_use_flag() {
  if (!data_controller || !linked_controllers) return;
  for (uint32_t i = 0; i < linked_controllers->length; ++i)
    if (auto *spectrum = dynamic_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>(linked_controllers->elements[i]))
      spectrum->KOT_clear_first_use_flag();
}

void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_link_controller(ZDAQ_DAQ_Spectrum_Document_Controller *controller) {
  if (!controller) return;
  // A spectrum may be prepared before the strip chart it belongs to. Set-up then happens here,
  // since the listing update needs the data controller and its presenter.
  if (!data_controller) ZDAQ_set_up_acquisition();
  // The index 0xFFFFFFFF means "not found", so linking the same spectrum twice leaves one entry.
  if (linked_controllers->KOF_object_array_index_of_element(controller) == 0xFFFFFFFFu)
    linked_controllers->KOF_object_array_append_element(controller);
  controller->HK_update_listing();
}

void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_unlink_controller(ZDAQ_DAQ_Spectrum_Document_Controller *controller) {
  if (!controller || !linked_controllers) return;
  linked_controllers->KOF_object_array_remove_occurrences_of(controller);
  HK_Data_Graph_Presenter *presenter = data_controller ? data_controller->get_HK_spectrum_presenter() : nullptr;
  // All linked spectra share one presenter, so its graphic is cleared only if it is the one that
  // leaves. The test for a master keeps two null pointers from counting as a match.
  if (presenter && controller->get_KOT_master() && presenter->get_HK_graph() == controller->get_KOT_master()) {
    presenter->set_HK_graph(nullptr);
    presenter->set_HK_widget(nullptr);
  }
}

void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_unlink_all_controllers() {
  if (!linked_controllers) return;
  // Forgetting does not call back into ZDAQ_unlink_controller, so the list does not change while
  // it is walked; it is emptied afterwards in one step.
  for (uint32_t i = 0; i < linked_controllers->length; ++i)
    if (auto *spectrum = dynamic_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>(linked_controllers->elements[i]))
      spectrum->KOT_forget_arranger_with_identifier(arranger_identifier);
  linked_controllers->KOF_remove_all_elements();
}

// Gives each linked spectrum graphic that has a script part an object that scripts can use. One
// that is already of the expected class is kept and only has its event qualifier ensured.
void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_attach_public_spectra() {
  if (!linked_controllers) return;
  for (uint32_t i = 0; i < linked_controllers->length; ++i) {
    auto *spectrum = dynamic_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>(linked_controllers->elements[i]);
    KOT_Graphic_Master *graph = spectrum ? spectrum->get_KOT_master() : nullptr;
    KOT_Graphic_Script *script = graph ? graph->script_part : nullptr;
    if (!script) continue;
    auto *object = dynamic_cast<ZQPUBLIC_Graphic *>(script->get_KOT_public_object());
    if (!object) {
      auto *made = (new ZQPUBLIC_StripChartSpectrum)->init_HK_with_master(graph);
      if (!made) continue;
      script->set_KOT_public_object(made);
      // This gives up the reference from creation. The object is still used below, so the script
      // part must hold a reference of its own by now.
      made->KOF_release();
      object = made;
    }
    object->HK_ensure_event_qualifier();
  }
}

void ZDAQ_DAQ_Acquisition_Document_Controller::ZDAQ_detach_public_spectra() {
  if (!linked_controllers) return;
  for (uint32_t i = 0; i < linked_controllers->length; ++i) {
    auto *spectrum = dynamic_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>(linked_controllers->elements[i]);
    KOT_Graphic_Master *graph = spectrum ? spectrum->get_KOT_master() : nullptr;
    if (graph && graph->script_part) graph->script_part->set_KOT_public_object(nullptr);
  }
}

// Nothing to resolve here: the reference is archived on the spectrum's side, and each spectrum
// finds its acquisition controller itself.
void ZDAQ_DAQ_Acquisition_Document_Controller::KOT_resolve_arranger_references(KOF_Object_Array *) {}

// ===========================================================================
// The spectrum document controller

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Spectrum_Document_Controller, KOT_Arranger, {}, {})

ZDAQ_DAQ_Spectrum_Document_Controller *ZDAQ_DAQ_Spectrum_Document_Controller::KOF_init() {
  KOT_Arranger::KOF_init();
  zdaq_spectrum_controller_keys();
  linked_controller = nullptr;
  linked_identifier = 0;
  return this;
}

KOF_String_List *ZDAQ_DAQ_Spectrum_Document_Controller::get_KOF_key_table() { return zdaq_spectrum_controller_keys(); }

void ZDAQ_DAQ_Spectrum_Document_Controller::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Arranger::KOF_encode_with_coder(coder);
  // The identifier is written as hexadecimal text, which only the dictionary coder offers; with
  // another coder just the base class's values are archived. The pointer itself is not stored.
  if (auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder))
    dictionary->KOT_encode_hex_unsigned_long_for_key(linked_identifier, zdaq_spectrum_controller_keys()->elements[0]);
}

void ZDAQ_DAQ_Spectrum_Document_Controller::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Arranger::KOF_decode_values_from_coder(coder);
  auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!dictionary) return;
  uint32_t status = 0;
  // Decoding restores the identifier alone. The other controller may not be decoded yet, so the
  // pointer is looked up later in KOT_prepare_for_document.
  linked_identifier = dictionary->KOF_decode_hex_unsigned_long_for_key_status(
      linked_identifier, zdaq_spectrum_controller_keys()->elements[0], &status);
}

ZDAQ_DAQ_Spectrum_Document_Controller::~ZDAQ_DAQ_Spectrum_Document_Controller() {
  // The acquisition controller's list would otherwise keep a pointer to this destroyed object, and
  // its presenter could still draw on the graphic.
  if (linked_controller) linked_controller->ZDAQ_unlink_controller(this);
  linked_controller = nullptr;
}

uint8_t ZDAQ_DAQ_Spectrum_Document_Controller::KOT_accepts_kind(uint32_t kind) {
  return kind == ZDAQ_SPECTRUM_ARRANGER_KIND ? 1 : 0;
}

// Stores the pointer without retaining it and leaves the archived identifier as it is;
// HK_did_update_data copies the identifier afterwards.
void ZDAQ_DAQ_Spectrum_Document_Controller::set_ZDAQ_linked_controller(
    ZDAQ_DAQ_Acquisition_Document_Controller *controller) {
  linked_controller = controller;
}

// Turns the archived identifier into a link. It searches the given graphics first, leaving out its
// own, and then the graphic that owns this one. If nothing suitable is found the identifier is
// kept, so a later call can try again.
void ZDAQ_DAQ_Spectrum_Document_Controller::KOT_prepare_for_document(KOF_Object_Array *graphics) {
  if (linked_identifier == 0 || linked_controller) return;
  ZQ_Root *found = nullptr;
  for (uint32_t i = 0; graphics && i < graphics->length && !found; ++i) {
    auto *graphic = dynamic_cast<KOT_Graphic_Master *>(graphics->elements[i]);
    if (!graphic || graphic == master) continue;
    found = graphic->KOT_arranger_with_identifier(linked_identifier);
  }
  if (!found && master && master->owner_graphic)
    found = master->owner_graphic->KOT_arranger_with_identifier(linked_identifier);
  auto *controller = dynamic_cast<ZDAQ_DAQ_Acquisition_Document_Controller *>(found);
  if (!controller) return;
  // The pointer is set before linking because ZDAQ_link_controller calls back HK_update_listing,
  // which returns without drawing while there is no linked controller.
  linked_controller = controller;
  controller->ZDAQ_link_controller(this);
}

void ZDAQ_DAQ_Spectrum_Document_Controller::KOT_resolve_arranger_references(KOF_Object_Array *graphics) {
  // The same search serves both calls; once the link is made, the second one returns at once.
  KOT_prepare_for_document(graphics);
}

// Draws this spectrum with the presenter that all linked spectra share. If graph A is being shown
// and B updates, the presenter is bound to B, redrawn, and bound to A again, so A stays the live
// one. With no earlier graph it stays on B.
void ZDAQ_DAQ_Spectrum_Document_Controller::HK_update_listing() {
  ZDAQ_DAQ_Data_Controller *controller = linked_controller ? linked_controller->get_ZDAQ_data_controller() : nullptr;
  if (!controller || !master) return;
  HK_Data_Graph_Presenter *presenter = controller->get_HK_spectrum_presenter();
  KOT_Graphic_Master *previous = presenter ? presenter->get_HK_graph() : nullptr;
  controller->HK_make_spectrum_presenter_for(master);
  if (HK_Data_Graph_Presenter *shown = controller->get_HK_spectrum_presenter()) shown->HK_redraw();
  if (previous && previous != master) controller->HK_make_spectrum_presenter_for(previous);
}

void ZDAQ_DAQ_Spectrum_Document_Controller::KOT_clear_first_use_flag() { HK_update_listing(); }

// Changes 2 and 3 take over the current link, storing 0 when there is none, and 3 also redraws.
// Change 1 refreshes the identifier only while linked, so one that has not been resolved yet is
// not lost.
void ZDAQ_DAQ_Spectrum_Document_Controller::HK_did_update_data(uint32_t change) {
  if (change == 2 || change == 3) {
    linked_identifier = linked_controller ? linked_controller->get_KOT_arranger_identifier() : 0;
    if (change == 3) HK_update_listing();
  } else if (change == 1 && linked_controller) {
    linked_identifier = linked_controller->get_KOT_arranger_identifier();
  }
}

void ZDAQ_DAQ_Spectrum_Document_Controller::KOT_forget_arranger_with_identifier(uint64_t identifier) {
  // An identifier that belongs to another controller is ignored, so the present link survives. On
  // a match both the pointer and the identifier go, and the spectrum no longer searches for its
  // old partner.
  if (identifier != linked_identifier) return;
  linked_controller = nullptr;
  linked_identifier = 0;
}

// A spectrum does not offer itself in a search by identifier, so the lookup in
// KOT_prepare_for_document cannot end at another spectrum.
KOT_Arranger *ZDAQ_DAQ_Spectrum_Document_Controller::KOT_arranger_with_identifier(uint64_t) { return nullptr; }

// Finds the preferences behind either kind of graph. A spectrum has none of its own, so the search
// moves on to its linked acquisition controller. The result is null for an unlinked spectrum,
// another kind of arranger or an object that is not a graphic.
ZDAQ_DAQ_Preferences_Archive *ZDAQ_archive_of_graph(ZQ_Root *graph) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graph);
  KOT_Graphic_Source *source = master ? master->get_KOT_source_part() : nullptr;
  KOT_Arranger *arranger = source ? source->get_KOT_arranger() : nullptr;
  if (auto *spectrum = dynamic_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>(arranger))
    arranger = spectrum->get_ZDAQ_linked_controller();
  auto *controller = dynamic_cast<ZDAQ_DAQ_Acquisition_Document_Controller *>(arranger);
  return controller ? controller->get_ZDAQ_owner() : nullptr;
}

void ZDAQ_document_controllers_class_setup(int32_t mode) {
  // The work is done in set-up mode 1 alone. The key tables and class records are made here ahead
  // of their first use in coding.
  if (mode != 1) return;
  zdaq_controller_keys();
  zdaq_spectrum_controller_keys();
  ZDAQ_DAQ_Acquisition_Document_Controller::KOF_class_record();
  ZDAQ_DAQ_Spectrum_Document_Controller::KOF_class_record();
}
