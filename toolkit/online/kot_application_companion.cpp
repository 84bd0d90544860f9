/*
 * Delivers messages to the person at the page: it keeps their text in the console of an edit
 * object and pops that console up beside a view, widget, control or object. Byte-string reports
 * pass through report_characters, which also offers them as a notice or prints them, while
 * wide-string reports go to the console text alone; both finish in show_at. The shared state is
 * edit_part, which starts null, is set through set_KOT_edit_part, and must be there before text
 * can be kept, the popover shown or the archived value read back. The facility given at init
 * supplies the inspector.
 */
#include "toolkit/online/kot_application_companion.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <mutex>

ZQ_DEFINE_CLASS(KOT_Application_Companion, KOT_Application_Companion_Interface, {}, {})

namespace {

// Null until KOT_init_application_companion has run, so read it through get_KOF_key_table, which
// runs that first.
KOF_String_List *companion_keys = nullptr;

enum Companion_Place : uint32_t {
  COMPANION_PLACE_VIEW = 1,
  COMPANION_PLACE_WIDGET = 2,
  COMPANION_PLACE_CONTROL = 3,
  COMPANION_PLACE_OBJECT = 4,
};

}  // namespace

// The once flag lets several callers, even on different threads, ask for the table while it is
// built a single time. The argument is ignored.
extern "C" void KOT_init_application_companion(int32_t) {
  static std::once_flag once;
  std::call_once(once, [] {
    // The length 23 counts the key's characters without the closing zero and must change with the
    // text. Encoding and decoding both use element 0.
    static const KOF_C_String k_keys[] = {{"application_edit_object", 23}};
    companion_keys = KOF_string_list_from_records(k_keys, 1);
  });
}

KOF_String_List *KOT_Application_Companion::get_KOF_key_table() {
  KOT_init_application_companion(1);
  return companion_keys;
}

// Meant for a fresh object: edit_part is cleared without a release, so a second call would lose a
// held reference. The facility is stored without a retain; with a null one show_at returns before
// it asks for an inspector.
KOT_Application_Companion *KOT_Application_Companion::KOT_init_with_user_facility(ZQ_Root *facility) {
  KOT_init_application_companion(1);
  ZQ_Root::KOF_init();
  user_facility = facility;
  widget = nullptr;
  edit_part = nullptr;
  return this;
}

void KOT_Application_Companion::KOT_make_layers() {
  ZQ_Ref<KOT_Application_Edit_Object> made((new KOT_Application_Edit_Object)->KOT_init_with_master(this));
  set_KOT_edit_part(made.get());
}

ZQ_Root *KOT_Application_Companion::get_KOT_application_edit_object() { return edit_part; }

// The new object is retained before the old one is released, so a value kept alive only through
// the old one survives the switch. Setting the current object again changes no counts. The old one
// is released only if its is_owned flag is set, the same test the destructor makes.
void KOT_Application_Companion::set_KOT_edit_part(KOT_Application_Edit_Object *value) {
  if (value == edit_part) return;
  if (value) value->KOF_retain();
  if (edit_part && edit_part->is_owned) edit_part->KOF_release();
  edit_part = value;
}

KOT_Application_Companion::~KOT_Application_Companion() {
  if (edit_part && edit_part->is_owned) edit_part->KOF_release();
  edit_part = nullptr;
}

void KOT_Application_Companion::show_at(uint32_t place_kind, ZQ_Root *place, ZQ_Root *record) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  if (!place || !facility || !edit_part) return;
  auto *inspector = dynamic_cast<KOT_Inspector_Controller *>(facility->KOT_inspector_controller_reusing_for(nullptr, this));
  // On any page but the console the popover stays away, though report_characters has already added
  // the text by then.
  if (!inspector || edit_part->get_KOT_inspector_page() != KOT_APPLICATION_PAGE_CONSOLE) return;
  inspector->KOT_load_inspector_kind_holder(KOT_INSPECTOR_POPOVER, nullptr);
  if (!edit_part->KOT_show_in_inspector(inspector)) return;
  // Kinds 1 to 3 have their own case. Kind 4, used for object locations, takes the default branch,
  // the only one that passes the record on.
  switch (place_kind) {
    case COMPANION_PLACE_VIEW: inspector->KOT_show_attached_to_view(place); break;
    case COMPANION_PLACE_WIDGET: inspector->KOT_show_attached_to_widget(place); break;
    case COMPANION_PLACE_CONTROL: inspector->KOT_show_attached_to_control(place); break;
    default: inspector->KOT_show_attached_to_widget_of_location(place, record); break;
  }
}

namespace {

// A message for the person at the page is a routine notice on the
// console: a program run for users prints it only when asked to be verbose.
void companion_print(KOF_String *message) {
  if (message && message->length)
    KOF_Console::get_KOF_shared_console()->KOF_print_notice_characters(
        KOF_C_String{message->characters, message->length});
}

}  // namespace

// A null message skips both notice and print, adds a zero-length text to the console and still
// goes on to show_at.
void KOT_Application_Companion::report_characters(KOF_String *message, uint32_t place_kind, ZQ_Root *place,
                                                  ZQ_Root *record) {
  // A front end that shows messages in its own page takes it there; else
  // it goes to the program's output.
  if (!message || !KOI_present_notice("", std::string(message->characters, message->length))) companion_print(message);
  // Runs whether the notice was taken or the text was printed, so the console keeps the message in
  // both cases.
  if (edit_part)
    edit_part->KOT_append_console_text_length(message ? message->characters : nullptr, message ? message->length : 0);
  show_at(place_kind, place, record);
}

void KOT_Application_Companion::KOT_report_message_at_view(KOF_String *message, ZQ_Root *view) {
  report_characters(message, COMPANION_PLACE_VIEW, view, nullptr);
}
void KOT_Application_Companion::KOT_report_message_at_widget(KOF_String *message, ZQ_Root *place) {
  report_characters(message, COMPANION_PLACE_WIDGET, place, nullptr);
}
void KOT_Application_Companion::KOT_report_message_at_control(KOF_String *message, ZQ_Root *control) {
  report_characters(message, COMPANION_PLACE_CONTROL, control, nullptr);
}
void KOT_Application_Companion::KOT_post_message_at_control(KOF_String *message, ZQ_Root *control) {
  // With no message this just brings up the console with the text it already holds; nothing is
  // printed or appended.
  if (message) report_characters(message, COMPANION_PLACE_CONTROL, control, nullptr);
  else show_at(COMPANION_PLACE_CONTROL, control, nullptr);
}
void KOT_Application_Companion::KOT_report_message_at_object_location(KOF_String *message, ZQ_Root *object,
                                                                     ZQ_Root *record) {
  report_characters(message, COMPANION_PLACE_OBJECT, object, record);
}

void KOT_Application_Companion::KOT_report_string_at_view(KOF_Widestring *message, ZQ_Root *view) {
  if (edit_part) edit_part->KOT_append_console_string(message);
  show_at(COMPANION_PLACE_VIEW, view, nullptr);
}
void KOT_Application_Companion::KOT_report_string_at_widget(KOF_Widestring *message, ZQ_Root *place) {
  if (edit_part) edit_part->KOT_append_console_string(message);
  show_at(COMPANION_PLACE_WIDGET, place, nullptr);
}
void KOT_Application_Companion::KOT_report_string_at_control(KOF_Widestring *message, ZQ_Root *control) {
  if (edit_part) edit_part->KOT_append_console_string(message);
  show_at(COMPANION_PLACE_CONTROL, control, nullptr);
}
void KOT_Application_Companion::KOT_report_string_at_object_location(KOF_Widestring *message, ZQ_Root *object,
                                                                    ZQ_Root *record) {
  if (edit_part) edit_part->KOT_append_console_string(message);
  show_at(COMPANION_PLACE_OBJECT, object, record);
}

ZQ_Root *KOT_Application_Companion::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  // The facility the coder carries: its owner's, or the owner itself.
  auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  ZQ_Root *owner = dictionary ? dictionary->get_KOT_owner() : nullptr;
  ZQ_Root *facility = dynamic_cast<KOT_User_Facility *>(owner) ? owner : nullptr;
  if (!facility) KOT_send_for(owner, "get_KOT_user_facility", '@', &facility);
  // Init comes before decoding because it resets the fields; run afterwards, it would wipe what
  // was read.
  KOT_init_with_user_facility(facility);
  KOF_decode_with_coder(coder);
  return this;
}

void KOT_Application_Companion::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_encode_with_coder(coder);
  if (edit_part) coder->KOF_encode_object_for_key(edit_part, get_KOF_key_table()->elements[0]);
}

void KOT_Application_Companion::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_decode_values_from_coder(coder);
  // The archived value is read into an edit object that already exists; without one the key is
  // left unread.
  if (!edit_part) return;
  uint32_t status = 0;
  // Read back into the existing edit object (the coder's class check keeps
  // another object out).
  edit_part->KOF_retain();
  ZQ_Root *read = coder->KOF_decode_object_for_key_status(edit_part, get_KOF_key_table()->elements[0], &status);
  // The same object coming back gives up the retain taken above. A different one is released and
  // edit_part keeps pointing to the existing object.
  if (read == edit_part) edit_part->KOF_release();
  else if (read) read->KOF_release();
}
