/*
 * Keeps the state of one browser session and hands it out under three separate mutexes: one for
 * whole requests, one for stored replies, one for document times. Creation fills the fields and
 * the locks first, and the other methods use those without checking. Requests then change texts,
 * pending action, file request and page message, which are read back when a reply is written.
 * Progress of a long operation goes to the serving maker, and replies stored by document number
 * can be fetched without the request lock. Destruction releases the documents before the objects
 * they may still need, and deletes the locks last.
 */
#include "pageview/web/dru_web_user_facility.h"

#include "toolkit/online/kot_server_transfer.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "platform/random/zqp_random.h"
#include "platform/ui/zqp_clock.h"
#include "engine/documents/hk_engine_preferences.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/kit/kot_scrolling_image_helper.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "foundation/threads/kof_thread.h"
#include "toolkit/online/kot_account_records.h"
#include "pageview/web/dru_web_image_maker.h"
#include "pageview/server/dru_page_view_server.h"
#include "foundation/files/kof_user_defaults.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <map>
#include <mutex>
#include <vector>

// The names are resolved at run time, so a list may name classes that are not linked in. The
// lengths are repeated in the header and in the calls that add the services; change all three
// together.
const char *const DRU_WEB_HARDWARE_SERVICE_CLASSES[5] = {"ZDAQ_DAQ_USB_U12_Service", "ZDAQ_DAQ_USB_UE9_Service",
                                                         "ZDAQ_DAQ_Network_UE9_Service", "ZDAQSP_Service",
                                                         "ZDAQCA_Service"};
const char *const DRU_WEB_SOFTWARE_SERVICE_CLASSES[2] = {"ZDAQ_DAQ_URL_Service", "ZDAQ_DAQ_Simulation_Service"};

// `stored` guards the replies, the states and `has_arrays`; `times_lock` guards the times alone.
// No method here holds two of these locks at once, so no order among them has to be kept.
struct DRU_Web_Session_Locks {
  std::mutex busy;
  std::mutex stored;
  // Per document number: the stored reply (retained) and its state.
  std::vector<KOF_Bytes *> replies;
  // 1 while the slot holds a reply, 0 when it is empty. It has the same length as `replies`,
  // because each reader checks the length of one vector and then indexes both.
  std::vector<uint32_t> states;
  bool has_arrays = false;
  // Page and update times of the session's documents, by number.
  std::mutex times_lock;
  // The first of the pair is the page time, the second the update time; 0 means not stamped yet.
  std::map<int32_t, std::pair<double, double>> times;
};

namespace {

std::atomic<bool> web_facility_set_up{false};

KOF_String *web_facility_new_room(uint32_t room) { return (new KOF_String)->KOF_init_with_capacity(room); }

// The field's string object is reused, so a pointer a getter gave out earlier shows the new text.
// `text` must not be the field itself, which is emptied before `text` is read. Nil or empty text
// leaves an empty string, and `room` counts only when the field is first made.
void web_facility_copy_into(KOF_String *&field, KOF_String *text, uint32_t room) {
  if (!field) field = web_facility_new_room(room);
  field->KOF_remove_all_elements();
  if (text && text->length) field->KOF_append_c_string(KOF_C_String{text->characters, text->length});
}

bool web_facility_contains(std::string_view text, const char *word) { return text.find(word) != std::string_view::npos; }

}  // namespace

ZQ_DEFINE_CLASS(DRU_Web_User_Facility, HK_Graphics_User_Facility, {}, {})

extern "C" void DRU_init_web_user_facility(int32_t mode) {
  if (mode == 1) web_facility_set_up.store(true);
}

// Each object is made only where its field is still empty, so a repeated call keeps the locks and
// texts already there.
DRU_Web_User_Facility *DRU_Web_User_Facility::KOT_init_with_kind(uint32_t) {
  HK_Graphics_User_Facility::KOT_init_with_kind(KOT_FACILITY_REMOTE);
  const double now = ZQP_clock_now();
  // The lock methods and the stored-reply methods use this pointer unchecked, so it must exist
  // before the session is shared.
  if (!locks) locks = new DRU_Web_Session_Locks;
  if (!get_KOT_response_text()) set_KOT_response_text((new KOF_String)->KOF_init());
  if (!import_text) import_text = (new KOF_String)->KOF_init();
  // The budget is read here, once, so a changed setting counts for sessions made afterwards.
  if (!picture_account) picture_account = KOI_picture_account_create(DRU_session_picture_budget_setting());
  if (!hit_name) hit_name = web_facility_new_room(DRU_WEB_NAME_ROOM);
  if (!capture_name) capture_name = web_facility_new_room(DRU_WEB_NAME_ROOM);
  if (!tracked_view_name) tracked_view_name = web_facility_new_room(DRU_WEB_NAME_ROOM);
  if (!token) token = web_facility_new_room(DRU_WEB_NAME_ROOM);
  if (!user_name) user_name = web_facility_new_room(DRU_WEB_CREDENTIAL_ROOM);
  if (!password) password = web_facility_new_room(DRU_WEB_CREDENTIAL_ROOM);
  if (!pending_url) pending_url = (new KOF_String)->KOF_init();
  // Starting from now rather than 0 keeps a new session from looking idle since the clock's
  // origin.
  last_activity = last_poll_time = last_animation_time = now;
  // The edit companion of this facility, with its layers (the application
  // edit object).
  if (!get_KOT_application_companion()) {
    auto *companion = (new HK_Engine_Edit_Companion)->KOT_init_with_user_facility(this);
    if (companion) {
      companion->KOT_make_layers();
      set_KOT_application_companion(companion);
    }
  }
  // The client traits and the browser's cursors.
  if (!client_traits) client_traits = (new KOT_Flag_Holder_Variant)->KOF_init();
  // The class is looked up by name; where it is absent the cursor set stays nil.
  if (!cursor_set) {
    if (ZQ_Class *cls = KOF_class_from_name("KOT_CSS_Cursor_Set")) cursor_set = cls->KOF_alloc()->KOF_init();
  }
  return this;
}

namespace {

// The backstore books of the session's documents that have no saved path,
// or whose book is kept in the account (a book opened from the account
// folder is worked on in a copy of its own there): the entries of the
// manager's backstore folder that hold them.
std::vector<std::string> web_facility_backstore_books(KOT_Document_Manager_Interface *interface) {
  std::vector<std::string> books;
  auto *manager = dynamic_cast<KOT_Document_Manager *>(interface);
  KOF_String *folder = manager ? manager->get_KOTN_backstore_directory() : nullptr;
  KOF_Object_Array *documents = manager ? manager->get_KOTN_documents() : nullptr;
  // Without a backstore folder there is nothing to compare paths with, and the empty list makes
  // the destructor delete nothing.
  if (!folder || !folder->length || !documents) return books;
  const std::string backstore = KOF_text(folder);
  for (uint32_t index = 0; index < documents->length; index++) {
    auto *document = dynamic_cast<KOT_Document *>(documents->elements[index]);
    KOF_String *book = document && document->document_folder ? document->document_folder->get_KOF_path() : nullptr;
    auto *transfer = document ? dynamic_cast<KOT_Server_Transfer *>(document->get_KOTN_server_transfer()) : nullptr;
    const bool in_account = transfer && transfer->get_KOT_on_server();
    // A book saved to a path outside the account is the user's own file and must not be listed,
    // since listed books are deleted.
    if (!book || (document->has_saved_path && !in_account)) continue;
    // The folder's path may name a part inside the book.
    const std::string path = KOF_text(book);
    // The slash test keeps a sibling folder out: with the backstore "/a/back", the path
    // "/a/backup/x.zqibook" has 'u' where '/' is required.
    if (path.size() <= backstore.size() + 1 || path.compare(0, backstore.size(), backstore) != 0 ||
        path[backstore.size()] != '/')
      continue;
    const size_t start = backstore.size() + 1;
    // For the backstore "/a/back" and the path "/a/back/x.zqibook/part", `start` is 8 and the next
    // slash is at 17, which gives "x.zqibook". With no further slash, `substr` stops at the end of
    // the path.
    const std::string entry = path.substr(start, path.find('/', start) - start);
    const std::string extension = ".zqibook";
    // A bare ".zqibook", a hidden entry or one with another ending is passed over, so only whole,
    // named books can reach the deletion.
    if (entry.size() <= extension.size() || entry[0] == '.' ||
        entry.compare(entry.size() - extension.size(), extension.size(), extension) != 0)
      continue;
    // Two documents in one book list it twice; the second removal then finds nothing, which
    // `remove_all` does not count as an error.
    books.push_back(backstore + "/" + entry);
  }
  return books;
}

}  // namespace

DRU_Web_User_Facility::~DRU_Web_User_Facility() {
  // The documents go first, while the rest of the session still stands; an
  // untitled one's backstore book goes with the session (nobody can come
  // back to it), even when its window or a panel keeps the document.
  if (KOT_Document_Manager_Interface *manager = get_KOT_document_manager()) {
    // The list is made before the release, because it is read from the documents the manager still
    // holds.
    const std::vector<std::string> books = web_facility_backstore_books(manager);
    manager->KOT_release_documents();
    for (const std::string &book : books) {
      // The error-code form is used because an exception leaving a destructor ends the process,
      // and with it the other sessions. A book that cannot be removed stays on disk.
      std::error_code error;
      std::filesystem::remove_all(book, error);
    }
  }
  // The timer's target is this facility, so it is stopped before the facility's memory goes.
  if (progress_timer) progress_timer->KOF_invalidate();
  ZQ_RELEASE(progress_timer);
  ZQ_RELEASE(progress_driver);
  ZQ_RELEASE(device_enumerator);
  ZQ_RELEASE(account_features);
  ZQ_RELEASE(import_text);
  ZQ_RELEASE(held_import_target);
  KOI_picture_account_release(picture_account);
  picture_account = nullptr;
  ZQ_RELEASE(page_message);
  ZQ_RELEASE(hit_name);
  ZQ_RELEASE(capture_name);
  ZQ_RELEASE(tracked_view_name);
  ZQ_RELEASE(token);
  ZQ_RELEASE(user_name);
  if (password) {
    // The typed password does not outlive the session in memory.
    if (password->characters && password->length) std::memset(password->characters, 0, password->length);
    ZQ_RELEASE(password);
  }
  ZQ_RELEASE(pending_url);
  if (locks) {
    // The replies are released without taking the stored-reply lock, so no other thread may be
    // using the session by now. The busy lock must be free too: destroying a held `std::mutex` is
    // undefined.
    for (KOF_Bytes *reply : locks->replies)
      if (reply) reply->KOF_release();
    delete locks;
    locks = nullptr;
  }
}

// ---- The busy lock ----

uint8_t DRU_Web_User_Facility::KOT_try_lock_session() { return locks->busy.try_lock() ? 1 : 0; }

// The mutex is not recursive: a thread that already holds the session must not lock it again, nor
// try to.
void DRU_Web_User_Facility::KOT_lock_session() { locks->busy.lock(); }

// The flags are independent and count only when exactly 1: (1, 0) unlocks without marking
// activity, (0, 1) marks activity and keeps the lock. The unlock must run on the thread that took
// the lock.
void DRU_Web_User_Facility::DRU_release_busy_lock_stamp(uint8_t release, uint8_t stamp) {
  if (release == 1) locks->busy.unlock();
  if (stamp == 1) last_activity = ZQP_clock_now();
}

// ---- Services ----

ZQ_Root *DRU_Web_User_Facility::KOT_inspector_controller_reusing_for(ZQ_Root *candidate, ZQ_Root *object) {
  // With neither a candidate nor an object, the call still goes to the base class.
  if (!candidate && object) return nullptr;
  return HK_Graphics_User_Facility::KOT_inspector_controller_reusing_for(candidate, object);
}

ZQ_Root *DRU_Web_User_Facility::get_KOT_copy_service() {
  if (!copy_service) copy_service = (new KOT_Copy_Service)->KOF_init();
  return copy_service;
}

ZQ_Root *DRU_Web_User_Facility::get_KOT_image_helper() {
  if (!image_helper) image_helper = (new KOT_Scrolling_Image_Helper)->KOT_init_with_user_facility(this);
  return image_helper;
}

uint8_t DRU_Web_User_Facility::KOT_open_url(KOF_String *url) {
  if (url && url->length) {
    // The URL is copied, so the caller's string may change or go before the reply is written.
    web_facility_copy_into(pending_url, url, 0);
    set_KOT_pending_action(DRU_PENDING_URL);
    return 1;
  }
  pending_url->KOF_remove_all_elements();
  // Only an action of this kind is dropped, so a pending main page, for example, survives an empty
  // URL. Setting none clears the response kind and the front-end action together.
  if (get_KOT_pending_action() == DRU_PENDING_URL) set_KOT_pending_action(DRU_PENDING_NONE);
  return 0;
}

void DRU_Web_User_Facility::KOT_mouse_location_in_window_of(ZQ_Root *object) {
  auto *record = dynamic_cast<KOT_Event_Record *>(object);
  if (!record) return;
  ZQ_Root *window = nullptr;
  if (ZQ_Root *view = record->get_KOT_view()) {
    // The view is known only as a root object, so its window is asked for by selector. A view that
    // does not answer it, or a record without a view, gives a nil window.
    ZQ_Selector selector = ZQ_SEL("get_KOI_window");
    if (view->KOF_responds_to_selector(selector)) {
      if (const ZQ_Method_Entry *entry = view->get_KOF_class()->KOF_instance_method_for_selector(selector))
        entry->invoke(view, nullptr, &window);
    }
  }
  record->set_KOT_window(window);
  record->set_KOT_location(KOT_Point{last_window_point[0], last_window_point[1]});
}

// ---- Devices ----

ZQ_Root *DRU_Web_User_Facility::get_ZDAQ_device_enumerator() {
  // The account's features are read only while the enumerator is being made. They must be set
  // before the first call; a record set later does not change the services offered.
  if (device_enumerator) return device_enumerator;
  ZQ_Class *enumerator_class = KOF_class_from_name("ZDAQ_DAQ_Service_Enumerator");
  if (!enumerator_class) return nullptr;
  device_enumerator = enumerator_class->KOF_alloc()->KOF_init();
  auto *features = dynamic_cast<KOT_Account_Features *>(account_features);
  // A session without a feature record, such as a guest's, gets an enumerator to which no services
  // are added here.
  if (!device_enumerator || !features) return device_enumerator;
  const ZQ_Selector add = ZQ_SEL("ZDAQ_add_service:");
  auto add_services = [this, add](const char *const *names, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      ZQ_Class *service_class = KOF_class_from_name(names[i]);
      if (!service_class) continue;  // a service this build lacks
      // The shared service comes from a class method, hence the lookup on the class and the nil
      // receiver. A class without that method is skipped.
      const ZQ_Method_Entry *shared =
          service_class->KOF_class_method_for_selector(ZQ_SEL("get_ZDAQ_shared_service"));
      if (!shared) continue;
      ZQ_Root *service = nullptr;
      shared->invoke(nullptr, nullptr, &service);
      if (service && device_enumerator->KOF_responds_to_selector(add))
        device_enumerator->KOF_perform_selector_with_object(add, service);
    }
  };
  // Access 3 adds the five hardware services and then the two software ones, 1 adds only the
  // software ones, and 0 adds none.
  const uint32_t bits = features->get_KOT_service_access();
  if (bits & 2u) add_services(DRU_WEB_HARDWARE_SERVICE_CLASSES, 5);
  if (bits & 1u) add_services(DRU_WEB_SOFTWARE_SERVICE_CLASSES, 2);
  return device_enumerator;
}

void DRU_Web_User_Facility::set_KOT_account_features(ZQ_Root *record) { ZQ_assign_retained(account_features, record); }

// ---- Identity ----

KOF_String *DRU_Web_User_Facility::DRU_make_guest_token() {
  uint8_t bits[16];
  token->KOF_remove_all_elements();
  // When no random bytes can be had, the token stays empty and the guest flag is left as it was;
  // callers must check for nil.
  if (!ZQP_random_bytes(bits, sizeof bits)) return nullptr;
  char text[33];
  // Each pass writes two digits and a terminator that the next pass overwrites; the byte 10
  // becomes "0a". The last terminator lands at index 32, so the buffer needs 33 characters.
  for (size_t i = 0; i < sizeof bits; ++i) std::snprintf(text + 2 * i, 3, "%02x", unsigned(bits[i]));
  token->KOF_append_c_string(KOF_C_String{text, 32});
  guest_flag = 1;
  // This is the session's own string, not a copy, and it changes with the next token set.
  return token;
}

void DRU_Web_User_Facility::set_DRU_token(KOF_String *text) { web_facility_copy_into(token, text, DRU_WEB_NAME_ROOM); }
void DRU_Web_User_Facility::set_DRU_user_name(KOF_String *text) {
  web_facility_copy_into(user_name, text, DRU_WEB_CREDENTIAL_ROOM);
}
void DRU_Web_User_Facility::set_DRU_password(KOF_String *text) {
  // The old characters are zeroed over their whole length first, so a shorter new password does
  // not leave the tail of a longer one in the buffer.
  if (password && password->characters && password->length) std::memset(password->characters, 0, password->length);
  web_facility_copy_into(password, text, DRU_WEB_CREDENTIAL_ROOM);
}

void DRU_Web_User_Facility::DRU_classify_user_agent(KOF_String *agent) {
  uint32_t platform = 0;
  if (agent) {
    const std::string_view text = KOF_view(agent);
    uint32_t browser = 4;
    // Chrome's agent text also contains "Safari", so Chrome has to be tested before it. A text
    // with none of these words keeps 4.
    if (web_facility_contains(text, "Chrome")) browser = 1;
    else if (web_facility_contains(text, "Edge")) browser = 2;
    else if (web_facility_contains(text, "Firefox")) browser = 3;
    else if (web_facility_contains(text, "Safari")) browser = 4;
    uint32_t device = 4;
    if (web_facility_contains(text, "iPad")) device = 2;
    else if (web_facility_contains(text, "iPhone")) device = 1;
    else if (web_facility_contains(text, "Macintosh")) device = 4;
    set_KOT_agent_type(browser);
    set_KOT_agent_style_type(device);
    if (auto *traits = dynamic_cast<KOT_Flag_Holder_Variant *>(client_traits))
      traits->set_KOT_does_suppress_auto_focus(device == 1 ? 0 : 1);
    // The first match wins, so the order matters: Android agents usually name Linux as well, and
    // "Linux; Android" must give 5, not 6.
    static const struct {
      const char *word;
      uint32_t kind;
    } platforms[] = {{"Android", 5}, {"Linux", 6}, {"Macintosh", 1}, {"iPad", 3}, {"iPhone", 2}, {"Windows", 4}};
    for (const auto &p : platforms) {
      if (web_facility_contains(text, p.word)) {
        platform = p.kind;
        break;
      }
    }
  }
  platform_kind = platform;
  // This runs for a nil agent too, with platform 0; the browser and device kinds then keep their
  // earlier values.
  KOT_prepare_resources_mode(platform, 1);
}

// ---- Long document operations ----

void DRU_Web_User_Facility::KOT_note_document_progress_state(ZQ_Root *document, uint32_t state) {
  if (state == DRU_PROGRESS_END) {
    if (progress_timer) progress_timer->KOF_invalidate();
    ZQ_RELEASE(progress_timer);
  } else if (state == DRU_PROGRESS_BEGIN) {
    // A second begin without an end replaces the running timer, so there is at most one. The
    // continue phase leaves the timer alone.
    if (progress_timer) progress_timer->KOF_invalidate();
    ZQ_RELEASE(progress_timer);
    if (!progress_driver) progress_driver = (new KOT_Run_Loop_Driver)->KOT_init_with_user_facility_holder(this, nullptr);
    if (progress_driver)
      progress_timer = progress_driver->KOT_add_timer_interval_target_action_argument_repeats(
          KOF_seconds_to_time_value(0.2), this, ZQ_SEL("DRU_progress_tick:"), nullptr, 1);
  }
  if (auto *maker = dynamic_cast<DRU_Web_Image_Maker *>(serving_maker)) {
    // -1 stands for an object that is not a document; the store ignores negative numbers.
    int32_t number = -1;
    if (auto *owner = dynamic_cast<KOT_Document *>(document)) number = owner->get_KOTN_serial_number();
    maker->DRU_push_progress_phase(number, state);
  }
}

void DRU_Web_User_Facility::DRU_progress_tick(ZQ_Root *) {}

// ---- Stored replies ----

void DRU_Web_User_Facility::DRU_store_reply_for_mode(KOF_Bytes *reply, int32_t number, uint32_t mode) {
  std::lock_guard<std::mutex> hold(locks->stored);
  if (number < 0) return;
  const size_t at = size_t(number);
  // Clearing neither makes nor grows the arrays: a number beyond them is already without a reply.
  if (mode == DRU_STORED_REPLY_CLEAR) {
    if (!locks->has_arrays || at >= locks->replies.size()) return;
    locks->states[at] = 0;
    if (locks->replies[at]) locks->replies[at]->KOF_release();
    locks->replies[at] = nullptr;
    return;
  }
  if (!locks->has_arrays) {
    locks->replies.assign(DRU_WEB_STORED_REPLY_SLOTS, nullptr);
    locks->states.assign(DRU_WEB_STORED_REPLY_SLOTS, 0);
    locks->has_arrays = true;
  }
  // Both arrays grow together: number 20 with 16 slots makes 21 in each, the new ones empty.
  if (at >= locks->replies.size()) {
    locks->replies.resize(at + 1, nullptr);
    locks->states.resize(at + 1, 0);
  }
  // The new reply is retained before the old one is released, so storing the same object again
  // cannot free it in between.
  if (reply) reply->KOF_retain();
  if (locks->replies[at]) locks->replies[at]->KOF_release();
  locks->replies[at] = reply;
  // A nil reply empties the slot, whose state then reads 0, while a number outside the arrays
  // reads -1.
  locks->states[at] = reply ? 1 : 0;
}

int32_t DRU_Web_User_Facility::DRU_stored_reply_state_for(int32_t number) {
  std::lock_guard<std::mutex> hold(locks->stored);
  if (number < 0 || !locks->has_arrays || size_t(number) >= locks->states.size()) return -1;
  return int32_t(locks->states[size_t(number)]);
}

KOF_Bytes *DRU_Web_User_Facility::DRU_copy_stored_reply_for(int32_t number) {
  std::lock_guard<std::mutex> hold(locks->stored);
  if (number < 0 || !locks->has_arrays || size_t(number) >= locks->replies.size()) return nullptr;
  KOF_Bytes *kept = locks->replies[size_t(number)];
  if (!locks->states[size_t(number)] || !kept) return nullptr;
  // The bytes are copied while the lock is held, because a store from another thread could release
  // the kept reply in the middle of the copy.
  return (new KOF_Bytes)->KOF_bytes_init_with_elements_count(kept->elements, kept->length);
}

uint32_t DRU_Web_User_Facility::DRU_stored_reply_slot_count() {
  std::lock_guard<std::mutex> hold(locks->stored);
  return uint32_t(locks->replies.size());
}

// ---- Document times ----

double DRU_Web_User_Facility::DRU_page_time_for(int32_t number) {
  std::lock_guard<std::mutex> hold(locks->times_lock);
  auto found = locks->times.find(number);
  // A number without an entry gives 0, the same as an entry whose page time was not stamped; the
  // lookup adds no entry.
  return found == locks->times.end() ? 0 : found->second.first;
}

double DRU_Web_User_Facility::DRU_update_time_for(int32_t number) {
  std::lock_guard<std::mutex> hold(locks->times_lock);
  auto found = locks->times.find(number);
  return found == locks->times.end() ? 0 : found->second.second;
}

void DRU_Web_User_Facility::DRU_forget_held_keys() {
  held_key_codes.clear();
  last_key_code = 0;
  repeat_count = 0;
  modifier_flags = 0;
}

void DRU_Web_User_Facility::DRU_stamp_document_page_update(int32_t number, uint8_t page, uint8_t update) {
  const double now = ZQP_clock_now();
  // The times of documents the session no longer holds go: a session
  // that opens and closes books keeps only the times of those it holds.
  std::vector<int32_t> open;
  // The open numbers are gathered before the times lock is taken, so the manager is not called
  // while it is held.
  if (auto *manager = dynamic_cast<KOT_Document_Manager *>(get_KOT_document_manager()))
    if (KOF_Object_Array *documents = manager->get_KOTN_documents())
      for (uint32_t i = 0; i < documents->length; ++i)
        if (auto *document = dynamic_cast<KOT_Document *>(documents->elements[i]))
          open.push_back(document->get_KOTN_serial_number());
  std::lock_guard<std::mutex> hold(locks->times_lock);
  // A new number starts with both times 0, so stamping only the page leaves its update time 0. The
  // reference is not used once the erasing begins.
  auto &times = locks->times[number];
  if (page) times.first = now;
  if (update) times.second = now;
  for (auto at = locks->times.begin(); at != locks->times.end();) {
    // With times kept for 1, 2 and 3, only 2 open and 3 being stamped, 1 goes and 3 stays though
    // it is not open.
    if (at->first != number && std::find(open.begin(), open.end(), at->first) == open.end())
      at = locks->times.erase(at);
    else
      ++at;
  }
}

uint32_t DRU_Web_User_Facility::DRU_document_time_count() {
  std::lock_guard<std::mutex> hold(locks->times_lock);
  return uint32_t(locks->times.size());
}

// ---- Files the page asks for ----

void DRU_Web_User_Facility::KOT_request_file_for_import_target(ZQ_Root *target) {
  // Retained before the old target is released, since both may be the same object.
  if (target) target->KOF_retain();
  ZQ_RELEASE(held_import_target);
  held_import_target = target;
  import_target = target;
  import_action = target ? 1 : 0;
  file_requested = target ? 1 : 0;
  // A nil target withdraws the request without using up a number: the first request is 1, a
  // withdrawal reports 0, and the next request is 2.
  if (target) ++file_request_number;
}

uint32_t DRU_Web_User_Facility::DRU_file_request_number() {
  return file_requested ? file_request_number : 0;
}

void DRU_Web_User_Facility::KOT_tell_page_message(KOF_String *message) {
  // A message not yet taken is replaced, not queued; an empty or nil message just drops it.
  ZQ_RELEASE(page_message);
  page_message = message && message->length ? KOF_new_string(KOF_view(message)) : nullptr;
}

KOF_String *DRU_Web_User_Facility::DRU_take_page_message() {
  // Ownership passes to the caller, who must release the string. The field is emptied, so a
  // message is taken only once.
  KOF_String *taken = page_message;
  page_message = nullptr;
  return taken;
}

uint64_t DRU_Web_User_Facility::DRU_session_picture_budget_setting() {
  ZQ_Ref<KOF_String> key(KOF_new_string("DRU_session_picture_budget"));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  const double value = defaults && defaults->KOF_object_for_key(key.get()) ? defaults->KOF_double_for_key(key.get()) : 0;
  // A missing setting, 0, a negative number or a fraction below 1 gives the default, 128 * 2^20 =
  // 134217728 bytes. Larger values lose their fraction.
  return value >= 1 ? uint64_t(value) : uint64_t(128) << 20;
}

uint32_t DRU_Web_User_Facility::get_KOT_import_byte_limit() {
  constexpr uint32_t k_default_limit = 768u << 10;
  constexpr uint32_t k_room_for_other_parts = 16u << 10;
  ZQ_Ref<KOF_String> key(KOF_new_string("DRU_import_byte_limit"));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  const int32_t value = defaults && defaults->KOF_object_for_key(key.get()) ? defaults->KOF_integer_for_key(key.get()) : 0;
  const uint32_t body = DRU_Page_View_Server::DRU_direct_body_limit_setting();
  // A body limit of 512 KiB leaves 496 KiB for the file. At 16 KiB or less the subtraction would
  // give 0 or wrap around, so half the body is used instead.
  const uint32_t carried = body > k_room_for_other_parts ? body - k_room_for_other_parts : body / 2;
  // With a body limit of 1 MiB, 1008 KiB could be carried and the default of 768 KiB holds; a
  // setting of 2 MiB would be cut to 1008 KiB. Zero or negative settings count as missing.
  return std::min(value > 0 ? uint32_t(value) : k_default_limit, carried);
}
