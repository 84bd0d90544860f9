/*
 * Asks the update service for the current release, shows the answer in the update window and keeps
 * the user's notification settings. A check starts from KOTN_check_automatically or the window's
 * button, and KOTN_check_thread does the network work away from the main thread. Progress and
 * results go back through on_main_thread, since the display methods touch controls. check_state
 * passes between idle, running and cancel requested under a lock that is made when a check starts
 * and dropped in KOTN_check_finished. That method also decides, from version, settings and time,
 * whether a window that is not open should appear.
 */
#include "toolkit/online/kotn_check_for_update.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/threads/kof_thread.h"
#include "platform/ui/window/zqp_main_thread.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_value_controls.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/online/kot_online_addresses.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/online/kot_thread_messenger.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <sys/utsname.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

// Background threads carry a name (seen in /proc/<pid>/task/*/comm) so
// that a running program shows which of them started; the main thread,
// where tests run the bodies directly, keeps its own.
void check_for_update_name_thread(const char *name) {
#ifdef __linux__
  // On Linux the main thread's id equals the process id, so this test picks out the other threads.
  if (static_cast<pid_t>(syscall(SYS_gettid)) != getpid()) pthread_setname_np(pthread_self(), name);
#else
  (void)name;
#endif
}

// Uses the facility's own definition options when it has them. A null facility, one of another
// class, or one without encoding options falls back to the standard record, so decoding works
// without a facility.
KOT_Encoding_Options_Record update_options_of(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *options = user ? dynamic_cast<KOT_Encoding_Options *>(user->get_KOT_encoding_options()) : nullptr;
  return options ? *options->get_KOT_definition_options() : KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
}

// The caller owns the returned string: hold it in a ZQ_Ref or release it.
KOF_String *update_text(const std::string &text) {
  auto *s = (new KOF_String)->KOF_init();
  s->KOF_append_characters_length(text.data(), uint32_t(text.size()));
  return s;
}

// Replaces the whole text in place, so others holding the same string object see the new text. A
// null target is ignored, which update_append does not do.
void update_set(KOF_String *target, const std::string &text) {
  if (!target) return;
  target->set_KOF_length(0);
  target->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

void update_append(KOF_String *target, const std::string &text) {
  target->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

// Numbers are joined without padding: 2, 0 and 13 give "2.0.13".
std::string update_version_text(uint32_t major, uint32_t minor, uint32_t point) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(point);
}

// Joins the two parts of the clock value: 5 seconds and 250000000 nanoseconds give 5.25. The saved
// check times are kept in this same form.
double update_now_seconds() {
  KOF_Time_Value now = KOF_current_time();
  return double(now.second) + double(now.nanosecond) * 1e-9;
}

KOF_User_Defaults *update_defaults() { return KOF_User_Defaults::get_KOF_standard_defaults(); }

// Reads the leading numbers of the kernel release: "6.8.0-generic" gives 6 and 8, and a lone "7"
// gives 7 and 0. Both stay 0 when uname fails or the text does not start with a number.
void update_host_version(uint32_t *major, uint32_t *minor) {
  *major = 0;
  *minor = 0;
  struct utsname name;
  if (uname(&name) == 0) {
    unsigned a = 0, b = 0;
    if (std::sscanf(name.release, "%u.%u", &a, &b) >= 1) {
      *major = a;
      *minor = b;
    }
  }
}

// The fixed head of every notes page.
constexpr const char *k_update_page_head =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<title>Update Notes</title>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n<style>\n"
    ".bodynormal {font-family:Verdana, Arial, Helvetica; font-size: 9pt; color: black; text-decoration: none; "
    "background-color:white;}\n</style>\n</head>\n<body class=\"bodynormal\">\n";
// Closes the body and html elements that the head leaves open, so a composer has to append it
// last.
constexpr const char *k_update_page_tail = "\n</body>\n</html>\n";

// A null outlet or one of another class fails the cast and is skipped, so callers need not check
// their outlets first.
void update_control_text(ZQ_Root *control, KOF_String *text) {
  if (auto *c = dynamic_cast<KOI_Control *>(control)) c->KOI_update_to_string_value(text);
}

void update_show_page(ZQ_Root *web_view, KOF_String *page) {
  if (auto *view = dynamic_cast<KOI_Web_View *>(web_view)) view->KOI_update_to_string(page);
}

}  // namespace

ZQ_DEFINE_CLASS(KOTN_Check_For_Update, ZQ_Root, {}, {})

void KOTN_Check_For_Update::KOTN_write_version_string(KOF_String *string) {
  update_set(string, "Version " + update_version_text(KOTN_VERSION_MAJOR, KOTN_VERSION_MINOR, KOTN_VERSION_POINT));
}

// Seconds in one day, seven days and thirty days (30 x 86400 = 2592000). Any other type gives 0,
// which makes the next check time equal to the last one.
double KOTN_Check_For_Update::KOTN_period_of_frequency(uint32_t type) {
  switch (type) {
    case 1: return 86400.0;
    case 2: return 604800.0;
    case 3: return 2592000.0;
    default: return 0.0;
  }
}

// Returns a record the caller must release, or null for an empty reply, a failed decode or an
// object of another class.
KOT_Release_Information *KOTN_Check_For_Update::KOTN_new_release_from_reply_facility(KOF_String *reply, ZQ_Root *facility) {
  if (!reply || !reply->length) return nullptr;
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                         ->KOT_init_with_level_document_owner_options(
                                             0, nullptr, nullptr, update_options_of(facility)));
  ZQ_Root *read =
      coder->KOT_decode_root_object_of_class_from_string(nullptr, KOT_Release_Information::KOF_class_record(), reply);
  // The class must match exactly, which is what makes the static_cast valid; a subclass is turned
  // away too. Whatever was decoded but does not match is released here, as no one else holds it.
  if (read && read->get_KOF_class() == KOT_Release_Information::KOF_class_record())
    return static_cast<KOT_Release_Information *>(read);
  if (read) read->KOF_release();
  return nullptr;
}

// Strings that already exist are kept, so running this again does not leak them; the saved
// settings are read anew each time.
KOTN_Check_For_Update *KOTN_Check_For_Update::KOF_init() {
  ZQ_Root::KOF_init();
  if (!current_version) current_version = update_text(update_version_text(KOTN_VERSION_MAJOR, KOTN_VERSION_MINOR,
                                                                          KOTN_VERSION_POINT));
  if (!new_version) new_version = update_text("");
  if (!update_notes) update_notes = update_text("");
  if (!page) page = update_text("");
  if (!status_line) status_line = update_text("");
  KOTN_read_defaults();
  return this;
}

KOTN_Check_For_Update *KOTN_Check_For_Update::KOT_init_with_user_facility(ZQ_Root *facility) {
  KOF_init();
  // No reference is taken here and the destructor gives none back, so the facility has to outlive
  // this object.
  user_facility = facility;
  return this;
}

void KOTN_Check_For_Update::KOTN_read_defaults() {
  KOF_User_Defaults *defaults = update_defaults();
  if (!defaults) return;
  ZQ_Ref<KOF_String> frequency(KOF_new_string(KOTN_FREQUENCY_KEY));
  ZQ_Ref<KOF_String> last(KOF_new_string(KOTN_LAST_SECONDS_KEY));
  ZQ_Ref<KOF_String> minor(KOF_new_string(KOTN_IGNORE_MINOR_KEY));
  ZQ_Ref<KOF_String> again(KOF_new_string(KOTN_DO_NOT_SHOW_AGAIN_KEY));
  const int32_t stored = defaults->KOF_integer_for_key(frequency.get());
  // Brings a stored value into range before it is used as a menu index and in the schedule: -3
  // becomes 0, and anything above KOTN_FREQUENCY_NEVER becomes KOTN_FREQUENCY_NEVER.
  frequency_type = stored < 0 ? 0u : (uint32_t(stored) > KOTN_FREQUENCY_NEVER ? KOTN_FREQUENCY_NEVER : uint32_t(stored));
  last_check_time = defaults->KOF_double_for_key(last.get());
  ignores_minor_version = defaults->KOF_bool_for_key(minor.get()) ? 1 : 0;
  does_not_show_again = defaults->KOF_bool_for_key(again.get()) ? 1 : 0;
  // For a weekly setting and a last check at 1000000 this gives 1604800. KOTN_may_show_notes_at
  // compares the current time with it.
  next_check_time = last_check_time + KOTN_period_of_frequency(frequency_type);
}

void KOTN_Check_For_Update::store_defaults_double(const char *key, double value) {
  if (KOF_User_Defaults *defaults = update_defaults()) {
    ZQ_Ref<KOF_String> k(KOF_new_string(key));
    defaults->KOF_set_double_for_key(value, k.get());
  }
}

void KOTN_Check_For_Update::store_defaults_integer(const char *key, int32_t value) {
  if (KOF_User_Defaults *defaults = update_defaults()) {
    ZQ_Ref<KOF_String> k(KOF_new_string(key));
    defaults->KOF_set_integer_for_key(value, k.get());
  }
}

void KOTN_Check_For_Update::store_defaults_bool(const char *key, uint8_t value) {
  if (KOF_User_Defaults *defaults = update_defaults()) {
    ZQ_Ref<KOF_String> k(KOF_new_string(key));
    defaults->KOF_set_bool_for_key(value, k.get());
  }
}

void KOTN_Check_For_Update::KOTN_set_latest_major_minor_point(uint32_t major, uint32_t minor, uint32_t point) {
  latest_major = major;
  latest_minor = minor;
  latest_point = point;
}

// Answers false when there is no lock, which is the case before the first check and after a
// finished one. Call unlock_state only after a true answer.
bool KOTN_Check_For_Update::lock_state() {
  if (!lock) return false;
  lock->KOF_lock();
  return true;
}

void KOTN_Check_For_Update::unlock_state() {
  if (lock) lock->KOF_unlock();
}

// Performs the named method on the main thread, with a null argument. Already on that thread it is
// called directly, whatever `wait` says, because queueing work there and waiting for it would
// block the thread that has to run it.
void KOTN_Check_For_Update::on_main_thread(const char *selector, bool wait) {
  const ZQ_Selector sel = KOF_selector_from_name(selector);
  if (ZQP_is_main_thread()) {
    KOF_perform_selector_with_object(sel, nullptr);
    return;
  }
  // Keeps this object alive until the queued work has run; the work gives the reference back as
  // its last step. If the work cannot be handed over, the branches below give it back instead.
  KOF_retain();
  auto work = [this, sel] {
    KOF_perform_selector_with_object(sel, nullptr);
    KOF_release();
  };
  if (wait) {
    if (!ZQP_perform_on_main_thread_and_wait(work, 60.0, selector)) KOF_release();
  } else if (!ZQP_perform_on_main_thread(work)) {
    KOF_release();
  }
}

void KOTN_Check_For_Update::set_button_title(ZQ_Root *button, const char *title) {
  if (auto *b = dynamic_cast<KOI_Button *>(button)) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
    b->KOI_update_to_title_widestring(text.get());
  }
}

void KOTN_Check_For_Update::stop_indicator() {
  if (auto *p = dynamic_cast<KOI_Progress_Indicator *>(KOTN_check_update_progress_indicator)) p->KOI_stop_animation();
}

// The status goes to two fields, one for each place the window shows it. A null version leaves the
// version field as it was.
void KOTN_Check_For_Update::show_texts(KOF_String *status, KOF_String *version) {
  update_control_text(KOTN_check_update_text_field, status);
  update_control_text(KOTN_update_information_text_field, status);
  if (version) update_control_text(KOTN_update_version_string_text_field, version);
}

// ---------------------------------------------------------------------------
// Starting and cancelling

void KOTN_Check_For_Update::KOTN_check_automatically() {
  if (check_state == KOTN_CHECK_RUNNING) return;
  // The quiet form: no window is loaded and no progress is shown, because shows_progress is 0. The
  // user sees something only if KOTN_check_finished decides to open the window.
  if (does_not_show_again) {
    if (!lock) lock = (new KOF_Lock)->KOF_init();
    shows_progress = 0;
    attempt_count = 0;
    check_state = KOTN_CHECK_RUNNING;
    KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("KOTN_check_thread:"), this, nullptr);
    return;
  }
  KOTN_show_and_check();
}

// The order matters: KOTN_show_update_notes sets the button to "Check For Update" and writes the
// previous result, and KOTN_start_check then replaces these with "Cancel" and the checking text.
void KOTN_Check_For_Update::KOTN_show_and_check() {
  KOTN_show_update_notes(nullptr);
  KOTN_start_check();
}

// Returns 0 when the window cannot be loaded, and no check starts then. Otherwise it returns 1,
// even if a check was already under way and no new thread was needed.
uint8_t KOTN_Check_For_Update::KOTN_start_check() {
  if (!KOTN_update_window && !KOTN_load_window()) return 0;
  set_button_title(KOTN_check_update_button, "Cancel");
  ZQ_Ref<KOF_String> checking(KOF_new_string("Checking For Update"));
  show_texts(checking.get(), nullptr);
  if (auto *p = dynamic_cast<KOI_Progress_Indicator *>(KOTN_check_update_progress_indicator)) p->KOI_start_animation();
  update_set(new_version, "");
  update_set(update_notes, "");
  if (!lock) lock = (new KOF_Lock)->KOF_init();
  // The thread reads this flag on each attempt, so a quiet check that is already running starts to
  // report its progress from here on.
  shows_progress = 1;
  lock->KOF_lock();
  // Testing and setting the state under one hold of the lock lets just one thread start. A running
  // check, or one still being cancelled, keeps its thread and its attempt count.
  const bool idle = check_state == KOTN_CHECK_IDLE;
  if (idle) {
    attempt_count = 0;
    check_state = KOTN_CHECK_RUNNING;
  }
  lock->KOF_unlock();
  // Detached after the lock is released, since the new thread takes the same lock at once.
  if (idle) KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("KOTN_check_thread:"), this, nullptr);
  return 1;
}

// One button serves both purposes: it cancels a running check and otherwise starts one. Cancelling
// only records a request in check_state; the thread itself puts the state back to idle.
void KOTN_Check_For_Update::KOTN_check_button(ZQ_Root *) {
  bool running = false;
  if (lock_state()) {
    running = check_state == KOTN_CHECK_RUNNING;
    if (running) check_state = KOTN_CHECK_CANCEL_REQUESTED;
    unlock_state();
  }
  if (!running) {
    KOTN_start_check();
    return;
  }
  ZQ_Ref<KOF_String> cancelled(KOF_new_string("Cancelled Check For Update"));
  show_texts(cancelled.get(), nullptr);
  set_button_title(KOTN_check_update_button, "Check For Update");
  stop_indicator();
  // The thread honours the request after its current attempt.
  for (int i = 0; i < 10; ++i) {
    // The lock exists here because `running` can be true only after lock_state succeeded. It also
    // stays for the whole loop: KOTN_check_finished, which drops it, is sent to the main thread
    // that this handler occupies. The loop gives up after ten sleeps of one second.
    lock->KOF_lock();
    const uint32_t state = check_state;
    lock->KOF_unlock();
    if (state == KOTN_CHECK_IDLE) break;
    KOF_Thread::KOF_sleep_for_time({1, 0});
  }
}

// Puts the window or sheet away first, then opens the download page.
void KOTN_Check_For_Update::KOTN_update_now(ZQ_Root *) {
  KOTN_done(nullptr);
  ZQ_Ref<KOF_String> address(KOT_new_online_address(KOT_ADDRESS_DOWNLOAD_PAGE));
  KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(address.get());
}

void KOTN_Check_For_Update::KOTN_done(ZQ_Root *) {
  auto *window = dynamic_cast<KOI_Window *>(KOTN_update_window);
  if (!window) return;
  // The window was shown either as a sheet or on its own, and sheet_host records which. Clearing
  // it makes the next display choose again. In both cases the window object is kept for reuse.
  if (sheet_host) {
    sheet_host->KOI_end_sheet(window);
    sheet_host = nullptr;
  } else {
    window->set_KOI_is_visible(0);
  }
}

void KOTN_Check_For_Update::KOTN_frequency_changed(ZQ_Root *sender) {
  // A null sender means the call came from code rather than from the control, so the window's own
  // pop-up is used.
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(sender ? sender : KOTN_check_update_frequency_pub);
  if (!pop_up) return;
  const uint32_t index = pop_up->KOI_index_of_selected_item();
  // The menu lists the titles in the order of the frequency types, so the index is the type: item
  // 2, "Weekly", is stored as 2.
  frequency_type = index > KOTN_FREQUENCY_NEVER ? KOTN_FREQUENCY_NEVER : index;
  store_defaults_integer(KOTN_FREQUENCY_KEY, int32_t(frequency_type));
}

void KOTN_Check_For_Update::KOTN_minor_version_changed(ZQ_Root *sender) {
  auto *button = dynamic_cast<KOI_Button *>(sender ? sender : KOTN_check_update_minor_version_button);
  if (!button) return;
  // The button has already changed when this runs, so an off state means the user has just
  // switched minor version checking off. That needs a confirmation; switching it on does not.
  if (!button->get_KOI_state()) {
    ZQ_Ref<KOF_String> title(KOF_new_string("Minor Version Updates Are Important"));
    ZQ_Ref<KOF_String> message(KOF_new_string(
        "Feature improvements with minor version increments are important and usually include a good amount of bug "
        "fixes and new functionality. If possible, you should leave minor version update checking on to maximize "
        "this application's reliability."));
    ZQ_Ref<KOF_String> leave(KOF_new_string("Leave On"));
    ZQ_Ref<KOF_String> ignore(KOF_new_string("Ignore Minor Version Changes"));
    const uint32_t answer =
        KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
            title.get(), message.get(), leave.get(), ignore.get(), nullptr);
    // The alternate button answers 2. Any other answer turns the button back on and returns before
    // anything is stored, so the setting stays as it was.
    if (answer != 2) {  // "Leave On", or closed without a choice
      button->set_KOI_state(1);
      return;
    }
  }
  // The button says "check minor versions" while the stored setting says "ignore them", hence the
  // inversion here and in KOTN_load_window.
  ignores_minor_version = button->get_KOI_state() ? 0 : 1;
  store_defaults_bool(KOTN_IGNORE_MINOR_KEY, ignores_minor_version);
}

void KOTN_Check_For_Update::KOTN_do_not_show_again_changed(ZQ_Root *sender) {
  auto *button = dynamic_cast<KOI_Button *>(sender ? sender : KOTN_do_not_show_again_button);
  if (!button) return;
  does_not_show_again = button->get_KOI_state() ? 1 : 0;
  store_defaults_bool(KOTN_DO_NOT_SHOW_AGAIN_KEY, does_not_show_again);
}

// ---------------------------------------------------------------------------
// The check

void KOTN_build_release_request(KOT_Page_View_Server_Connection *connection) {
  // Without a connection or a request builder nothing is written and the caller is not told.
  KOT_Server_Request *builder = connection ? connection->get_KOT_request_builder() : nullptr;
  if (!builder) return;
  uint32_t host_major = 0, host_minor = 0;
  update_host_version(&host_major, &host_minor);
  builder->KOT_begin_body(KOT_REQUEST_QUERY);
  // The number beside each literal is its length without the closing zero: "operation" has 9
  // characters. Change the two together, or the field is cut short or reads past its text.
  builder->KOT_add_field_value({"image_maker", 11}, {"update", 6});
  builder->KOT_add_field_value({"operation", 9}, {"current", 7});
  builder->KOT_add_field_value({"command", 7}, {"update", 6});
  builder->KOT_add_field_unsigned({"host_major_version", 18}, host_major);
  builder->KOT_add_field_unsigned({"host_minor_version", 18}, host_minor);
  builder->KOT_add_field_value({"application_name", 16}, {"Zentrac", 7});
  builder->KOT_add_field_unsigned({"application_major_version", 25}, KOTN_VERSION_MAJOR);
  builder->KOT_add_field_unsigned({"application_minor_version", 25}, KOTN_VERSION_MINOR);
  builder->KOT_add_field_unsigned({"application_point_version", 25}, KOTN_VERSION_POINT);
  builder->KOT_end_body();
}

void KOTN_Check_For_Update::KOTN_check_thread(ZQ_Root *) {
  // The name has 15 characters, the longest Linux accepts for a thread; with one more the call
  // fails and the thread keeps its old name.
  check_for_update_name_thread("zq-update-check");
  ZQ_Autorelease_Scope scope;
  // Sets up the lock and the running state itself, so the body also works when it is called
  // directly and not through one of the starting methods.
  if (!lock) lock = (new KOF_Lock)->KOF_init();
  lock->KOF_lock();
  check_state = KOTN_CHECK_RUNNING;
  lock->KOF_unlock();
  ZQ_Ref<KOT_Page_View_Server_Connection> connection((new KOT_Page_View_Server_Connection)->KOF_init());
  connection->set_KOT_connection_type(KOT_update_service_connection_type());
  ZQ_Ref<KOF_String> host(KOT_new_update_service_host());
  connection->get_KOT_host()->KOF_string_copy_from(host.get());
  connection->set_KOF_kind(KOT_SERVICE_REMOTE);
  connection->KOT_open_connection();
  ZQ_Ref<KOF_String> reply(update_text(""));
  ZQ_Ref<KOT_Release_Information> record;
  // One connection serves all attempts, while each attempt builds its request again and has a
  // session of its own. The loop ends on a decoded record, a cancel or the last attempt.
  for (uint32_t attempt = 1; attempt <= KOTN_UPDATE_ATTEMPTS; ++attempt) {
    KOTN_build_release_request(connection.get());
    connection->KOT_begin_session();
    // Emptied so that a failed send cannot leave the previous reply to be decoded. An empty reply
    // gives no record and counts as a failed attempt.
    reply->set_KOF_length(0);
    if (connection->KOT_send_request()) connection->KOT_copy_reply_to_string(reply.get());
    connection->KOT_end_session();
    record.reset(KOTN_new_release_from_reply_facility(reply.get(), user_facility));
    lock->KOF_lock();
    ++attempt_count;
    // A cancel is honoured only for a check that shows its progress. It wins over a reply that
    // arrived in the same attempt: the record is dropped and the stored result stays unchanged.
    const bool cancelled = check_state == KOTN_CHECK_CANCEL_REQUESTED && shows_progress;
    if (cancelled) check_state = KOTN_CHECK_IDLE;
    const bool last = attempt == KOTN_UPDATE_ATTEMPTS;
    // The state must be idle before the progress display below: the display reads it to choose its
    // text and button title, and a cancelling KOTN_check_button holds the main thread until it
    // sees idle.
    if (last && !record) check_state = KOTN_CHECK_IDLE;
    lock->KOF_unlock();
    // Waits for the display, so the next attempt does not change the count while the page for this
    // one is being written.
    if (shows_progress) on_main_thread("KOTN_update_progress_display:", true);
    if (cancelled) return;
    if (record) break;
    // Giving up skips KOTN_check_finished: no check time is stored, the lock is kept for the next
    // check, and a quiet check ends without showing anything.
    if (last) {
      update_set(new_version, "");
      return;
    }
    if (retry_interval > 0) {
      // Splits the interval into whole seconds and nanoseconds: 2.5 becomes 2 and 500000000. Zero
      // or a negative value means no pause between attempts.
      const auto whole = uint64_t(retry_interval);
      KOF_Thread::KOF_sleep_for_time({whole, uint64_t((retry_interval - double(whole)) * 1e9)});
    }
  }
  // The result is stored in full before the state goes idle and before KOTN_check_finished is
  // queued, because the main thread reads these fields from then on.
  update_status = record->get_KOT_release_status();
  KOTN_set_latest_major_minor_point(record->get_KOT_release_major(), record->get_KOT_release_minor(),
                                    record->get_KOT_release_point());
  update_set(new_version, update_version_text(latest_major, latest_minor, latest_point));
  if (KOF_String *notes = record->get_KOT_release_notes())
    update_notes->KOF_string_copy_from(notes);
  else
    update_set(update_notes, "");
  lock->KOF_lock();
  check_state = KOTN_CHECK_IDLE;
  lock->KOF_unlock();
  // Does not wait, as nothing is left to do here. It must come after the thread's last use of the
  // lock, which KOTN_check_finished releases and clears.
  on_main_thread("KOTN_check_finished:", false);
}

void KOTN_Check_For_Update::KOTN_compose_progress_page_status(KOF_String *page_out, KOF_String *status_out) {
  uint32_t state = KOTN_CHECK_IDLE, attempts = 0;
  // Takes state and count under one hold of the lock so that they belong to the same attempt.
  // Without a lock they are read directly.
  if (lock_state()) {
    state = check_state;
    attempts = attempt_count;
    unlock_state();
  } else {
    state = check_state;
    attempts = attempt_count;
  }
  update_set(page_out, k_update_page_head);
  // During a check the text counts the attempts, as in "tried 2 out of" the limit. Every other
  // state gives the text for a failed retrieval, which is what the last failed attempt shows,
  // having set the state to idle first.
  if (state == KOTN_CHECK_RUNNING) {
    const std::string line = "Checking for update; tried " + std::to_string(attempts) + " out of " +
                             std::to_string(KOTN_UPDATE_ATTEMPTS) + " times so far.";
    update_set(status_out, line);
    update_append(page_out, line + " If you require a feature addition then please email ");
    KOT_append_support_link(page_out);
    update_append(page_out, " with your suggestion. The download link is: ");
  } else {
    update_set(status_out, "Unable to retrieve update information.");
    update_append(page_out,
                  "Unable to retrieve update information. This may be because your Internet connection is down. "
                  "Please reestablish your Internet connection or email ");
    KOT_append_support_link(page_out);
    update_append(page_out, " with your update concern. The download link is: ");
  }
  KOT_append_download_link(page_out);
  update_append(page_out, ".");
  update_append(page_out, k_update_page_tail);
}

void KOTN_Check_For_Update::KOTN_update_progress_display(ZQ_Root *) {
  KOTN_compose_progress_page_status(page, status_line);
  show_texts(status_line, nullptr);
  update_show_page(KOTN_update_web_view, page);
  uint32_t state = check_state;
  if (lock_state()) {
    state = check_state;
    unlock_state();
  }
  // While the check runs, the indicator keeps moving and the button stays on "Cancel". After a
  // successful attempt the state is still running here, and KOTN_show_update_notes resets both
  // later.
  if (state != KOTN_CHECK_RUNNING) {
    stop_indicator();
    set_button_title(KOTN_check_update_button, "Check For Update");
  }
}

// The tests run from strongest to weakest. If this program were 3.1, a found 4.0 would be shown
// even with the frequency set to never, and 3.2 would be shown unless minor versions are ignored.
// A 3.1.5 is left to the frequency: type 0 shows it, never hides it, and the others compare the
// time.
uint8_t KOTN_Check_For_Update::KOTN_may_show_notes_at(double now) {
  if (latest_major > KOTN_VERSION_MAJOR) return 1;
  if (latest_major == KOTN_VERSION_MAJOR && latest_minor > KOTN_VERSION_MINOR && !ignores_minor_version) return 1;
  if (frequency_type == 0) return 1;
  if (frequency_type >= KOTN_FREQUENCY_NEVER) return 0;
  last_check_time = now;
  return now >= next_check_time ? 1 : 0;
}

void KOTN_Check_For_Update::KOTN_check_finished(ZQ_Root *) {
  // The thread has finished with the lock by now, and the next check makes a new one.
  if (lock) {
    lock->KOF_release();
    lock = nullptr;
  }
  // Has to come before the store below, since it may move last_check_time.
  const uint8_t may_show = KOTN_may_show_notes_at(update_now_seconds());
  store_defaults_double(KOTN_LAST_SECONDS_KEY, last_check_time);
  auto *window = dynamic_cast<KOI_Window *>(KOTN_update_window);
  const bool visible = window && window->get_KOI_is_visible();
  // An open window is refreshed with whatever the result is. A closed one is opened only for a new
  // version that the settings let through.
  if (visible || (may_show && update_status == KOTN_UPDATE_NEW_VERSION)) KOTN_show_update_notes(nullptr);
}

void KOTN_Check_For_Update::KOTN_compose_notes_page_status_version(KOF_String *page_out, KOF_String *status_out,
                                                    KOF_String *version_out) {
  const std::string current = KOF_text(current_version);
  const std::string newer = KOF_text(new_version);
  const std::string both = "Your current version is: " + current + ". The new version is: " + newer;
  update_set(page_out, k_update_page_head);
  // The shared end of the pages that need no update: the opening text, the support link, the
  // suggestion text and then the download link. It appends to page_out, so the head must already
  // be there.
  auto ending = [&](const char *opening) {
    update_append(page_out, opening);
    KOT_append_support_link(page_out);
    update_append(page_out, " with your suggestion. The download link is: ");
    KOT_append_download_link(page_out);
    update_append(page_out, ".");
  };
  switch (update_status) {
    case KOTN_UPDATE_UP_TO_DATE:
      update_set(status_out, "Your version is up to date.");
      update_set(version_out, "Your current version is: " + current);
      ending("Your version is up to date and no further action is required. If you require a feature addition "
             "then please email ");
      break;
    case KOTN_UPDATE_NEW_VERSION:
      update_set(status_out, "A new version of quorvel has been detected.");
      update_set(version_out, both);
      // Release notes come from the server: written as text, never as markup.
      KOT_append_html_escaped(page_out, update_notes->characters, update_notes->length);
      break;
    case KOTN_UPDATE_ADVANCED:
      update_set(status_out, "Your version is an advanced deployment version.");
      update_set(version_out, both);
      ending("Your version is an advanced deployment version and no further action is required. If you require a "
             "feature addition then please email ");
      break;
    case KOTN_UPDATE_EXPIRED:
      update_set(status_out, "Your version of Quorvel has expired.");
      update_set(version_out, "Your current version is: " + current + ". Please download the new version.");
      ending("In order to improve the quality of Quorvel it may be marked as expired.  If you require a feature "
             "addition then please email ");
      break;
    // Catches every status outside the four known ones, so a number this program does not know
    // still gives a complete page.
    default:
      update_set(status_out, "Your version has not been identified.");
      update_set(version_out, both);
      update_append(page_out, "Your version has not been identified. Please contact ");
      KOT_append_support_link(page_out);
      update_append(page_out, " with this condition. The download link is: ");
      KOT_append_download_link(page_out);
      update_append(page_out, ".");
  }
  update_append(page_out, k_update_page_tail);
}

void KOTN_Check_For_Update::KOTN_show_update_notes(ZQ_Root *) {
  if (!KOTN_update_window && !KOTN_load_window()) return;
  ZQ_Ref<KOF_String> version(update_text(""));
  KOTN_compose_notes_page_status_version(page, status_line, version.get());
  update_show_page(KOTN_update_web_view, page);
  set_button_title(KOTN_check_update_button, "Check For Update");
  show_texts(status_line, version.get());
  // Only a known status stops the indicator and brings the first tab forward. With any other, the
  // tab stays as it is, which for a newly loaded window is the second one.
  if (update_status >= KOTN_UPDATE_UP_TO_DATE && update_status <= KOTN_UPDATE_EXPIRED) {
    stop_indicator();
    if (auto *tabs = dynamic_cast<KOI_Tab_View *>(KOTN_update_tab_view)) tabs->KOI_select_tab_view_item_at_index(0);
  }
  auto *window = dynamic_cast<KOI_Window *>(KOTN_update_window);
  // A window that is already up has just had its contents renewed; showing it again would begin a
  // second sheet.
  if (!window || window->get_KOI_is_visible()) return;
  KOI_Window *host = nullptr;
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  if (auto *messenger = facility ? dynamic_cast<KOT_Thread_Messenger *>(facility->get_KOT_rendezvous_center()) : nullptr)
    host = messenger->KOT_sheet_parent_window();
  // Shown as a sheet when the messenger offers a parent window, otherwise as a window of its own.
  // sheet_host has to be remembered, because KOTN_done needs the parent to end the sheet.
  if (host) {
    sheet_host = host;
    host->KOI_begin_sheet_target_action_context(window, nullptr, nullptr, nullptr);
  } else {
    window->set_KOI_is_visible(1);
  }
}

uint8_t KOTN_Check_For_Update::KOTN_load_window() {
  // The rest of this method runs only until a load succeeds; after that the window and its
  // controls are reused.
  if (KOTN_update_window) return 1;
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_KOT"));
  KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  if (!loader) {
    // A loader of its own, kept with this object: the layout's objects live
    // as long as their loader.
    if (!window_loader)
      window_loader = (new KOT_Bundle_Loader)->KOT_init_with_user_facility_bundle_name(facility, bundle.get());
    loader = static_cast<KOT_Bundle_Loader *>(window_loader);
  }
  // This object is passed as the owner, and the layout connects its controls to the outlets
  // checked below.
  const bool loaded = loader && loader->KOT_load_nib_named_characters_owner("KOTN_Check_For_Update", this);
  // Every outlet listed here must be connected or the whole load counts as failed. The
  // notification instructions field is not in the list, so a layout without it still loads and its
  // text is simply skipped.
  ZQ_Root *const required[] = {KOTN_update_window, KOTN_update_tab_view, KOTN_update_information_text_field,
                               KOTN_update_web_view, KOTN_update_version_string_text_field, KOTN_update_now_button,
                               KOTN_done_button, KOTN_do_not_show_again_button, KOTN_check_update_button,
                               KOTN_check_update_text_field, KOTN_check_update_progress_indicator,
                               KOTN_check_update_frequency_pub, KOTN_check_update_minor_version_button,
                               KOTN_check_update_last_checked_date_text_field};
  bool complete = loaded;
  for (ZQ_Root *outlet : required) complete = complete && outlet;
  if (!complete) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOTN_load_window"), this, KOF_note("The update window layout KOTN_Check_For_Update is missing or incomplete; "
                                             "the update check does not start."));
    window_failed = 1;
    // Clearing the outlet makes callers see that there is no window, so they stop instead of
    // working with half a layout, and a later call tries the load again.
    KOTN_update_window = nullptr;
    return 0;
  }
  // The window's own hold passes to this object: it is hidden, never
  // closed, between displays, and goes with its owner.
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_update_window)) window->set_KOI_will_release_when_closed(0);
  // Then, and on every later display, the schedule settings.
  ZQ_Ref<KOF_String> last(update_text("Last Checked On: "));
  if (frequency_type != 0) {
    char stamp[64] = "";
    const time_t seconds = time_t(last_check_time);
    struct tm local;
    // If the time cannot be converted the stamp stays empty and only the label is shown.
    if (localtime_r(&seconds, &local)) std::strftime(stamp, sizeof stamp, "%m/%d/%Y %H:%M:%S", &local);
    update_append(last.get(), stamp);
  } else {
    update_append(last.get(), "Today, just a moment ago");
  }
  update_control_text(KOTN_check_update_last_checked_date_text_field, last.get());
  if (auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(KOTN_check_update_frequency_pub)) {
    if (!pop_up->get_KOI_menu()) {
      // A pop-up made from a layout may come without its menu.
      ZQ_Ref<KOI_Menu> menu(static_cast<KOI_Menu *>((new KOI_Menu)->KOF_init()));
      pop_up->set_KOI_menu(menu.get());
    }
    // Titles are added only to an empty menu, so items that came with the layout are not doubled.
    // Their order must match the frequency types, because the type is used as the index just
    // below.
    if (pop_up->KOI_number_of_items() == 0)
      for (const char *title : {"At Every Check", "Daily", "Weekly", "Monthly", "Never"}) {
        ZQ_Ref<KOF_String> item(KOF_new_string(title));
        pop_up->KOI_append_item_with_title_string(item.get());
      }
    pop_up->KOI_select_item_at_index(frequency_type);
  }
  if (auto *b = dynamic_cast<KOI_Button *>(KOTN_check_update_minor_version_button))
    b->set_KOI_state(ignores_minor_version ? 0 : 1);
  if (auto *b = dynamic_cast<KOI_Button *>(KOTN_do_not_show_again_button)) b->set_KOI_state(does_not_show_again);
  ZQ_Ref<KOF_String> instructions(
      KOF_new_string("If an update is available then you will be notified based upon the following settings."));
  update_control_text(KOTN_notification_instructions_text_field, instructions.get());
  // Starts on the second tab; KOTN_show_update_notes moves to the first once there is a known
  // result.
  if (auto *tabs = dynamic_cast<KOI_Tab_View *>(KOTN_update_tab_view)) tabs->KOI_select_tab_view_item_at_index(1);
  return 1;
}

// The window is closed and released before the loader, because the layout's objects depend on
// their loader staying alive. A window that never loaded is null and is skipped.
KOTN_Check_For_Update::~KOTN_Check_For_Update() {
  for (KOF_String *s : {current_version, new_version, update_notes, page, status_line})
    if (s) s->KOF_release();
  if (lock) lock->KOF_release();
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_update_window)) {
    window->KOI_close();
    window->KOF_release();
  }
  if (window_loader) window_loader->KOF_release();
}
