/*
 * Holds the process-wide slots through which documents reach image detection, account transfer,
 * alert sheets, panels, the settings window, the full-screen controller and the print info. Each
 * slot keeps a function, a table or a class that other code registers, and an empty slot leads to
 * a built-in fallback, a lookup by name or nil. The alert sheet and the settings window are also
 * made here, as shared objects that are replaced when their registered class changes. Base
 * operations that a registered class must supply report the missing override and return 0 or nil
 * where a result is due.
 */
#include "toolkit/documents/kot_document_seams.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_answer_callback.h"

#include <atomic>

namespace {
KOT_Once seams_once("KOT_Document_Seams");
std::atomic<KOT_Image_Detector> image_detector{nullptr};
std::atomic<const KOT_Account_Transfer_Seam *> account_seam{nullptr};
// Nil in the alert or settings slot makes make_of use the interface class itself; the open panel
// slot is only stored and handed back.
ZQ_Class *alert_class;
ZQ_Class *settings_class;
ZQ_Class *open_panel_class;
std::atomic<ZQ_Class *> full_screen_class{nullptr};
std::atomic<ZQ_Class *> print_info_class{nullptr};

// Reports under the operation's full selector name, so the string passed in must match the
// selector, colons included.
void need_to_overload(const ZQ_Root *object, const char *name) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(name), object, KOF_note("This method always needs to be overloaded."));
}

// Makes an object of the registered class, or of T's own class when none is registered. The type
// is checked before KOF_init, so an object of an unrelated class is released uninitialised and the
// result is nil. Otherwise the caller owns the reference.
template <class T>
T *make_of(ZQ_Class *cls) {
  ZQ_Class *use = cls ? cls : T::KOF_class_record();
  ZQ_Root *made = use->KOF_alloc();
  T *typed = dynamic_cast<T *>(made);
  if (!typed) {
    if (made) made->KOF_release();
    return nullptr;
  }
  typed->KOF_init();
  return typed;
}

}  // namespace

ZQ_DEFINE_CLASS(KOT_Alert_Sheet_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Kit_Alert_Sheet, KOT_Alert_Sheet_Interface, {}, {})
ZQ_DEFINE_CLASS(KOT_Save_Panel_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Open_Panel_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Settings_Window_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Full_Screen_Controller_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Print_Info_Interface, ZQ_Root, {}, {})

extern "C" void KOT_document_seams_class_setup(int32_t mode) {
  // Modes other than 1 do nothing, and they leave the once guard unused for a later call with 1.
  if (mode != 1) return;
  KOT_run_once(seams_once, [] {
    // A class registered before this runs is kept; the kit's sheet only fills an empty slot.
    if (!alert_class) alert_class = KOT_Kit_Alert_Sheet::KOF_class_record();
  });
}

uint8_t KOT_bytes_are_image(const uint8_t *bytes, uint64_t length) {
  // The upper bound protects the 32-bit count below: a length of 0x100000000 would be cut to 0
  // there, while 0xFFFFFFFF still fits. These checks come first, so an installed detector is not
  // called for empty or oversized input.
  if (!bytes || length == 0 || length > 0xFFFFFFFFu) return 0;
  // The pointer is loaded once, so the detector tested is the one called even if another is
  // installed meanwhile. Its answer is reduced to 0 or 1.
  if (KOT_Image_Detector detector = image_detector.load()) return detector(bytes, length) ? 1 : 0;
  // The kit's detection by the leading bytes.
  ZQ_Ref<KOF_Bytes> held(static_cast<KOF_Bytes *>(
      (new KOF_Bytes)->KOF_bytes_init_with_elements_count(bytes, static_cast<uint32_t>(length))));
  return KOT_image_type_for_bytes(held.get()) != KOT_IMAGE_TYPE_NONE;
}

// Storing nil brings back the kit's own detection.
void KOT_set_image_detector(KOT_Image_Detector detector) { image_detector.store(detector); }

const KOT_Account_Transfer_Seam *KOT_account_transfer_seam() { return account_seam.load(); }
// Only the pointer is kept, so the table must stay alive for as long as it is installed.
void KOT_set_account_transfer_seam(const KOT_Account_Transfer_Seam *seam) { account_seam.store(seam); }

// ---- Alert sheets ----
uint32_t KOT_Alert_Sheet_Interface::
    KOI_begin_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window_result(
        KOF_String *, KOF_String *, KOF_String *, KOF_String *, KOF_String *, ZQ_Root *, ZQ_Root *) {
  need_to_overload(this,
                   "KOI_begin_alert_sheet_with_title:message:default_button_title:alternate_button_title:"
                   "other_button_title:window:result:");
  return 0;
}
uint32_t KOT_Kit_Alert_Sheet::
    KOI_begin_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window_result(
        KOF_String *title, KOF_String *message, KOF_String *default_title, KOF_String *alternate_title,
        KOF_String *other_title, ZQ_Root *window, ZQ_Root *result) {
  // A window or result of another type reaches the kit as nil, because the casts do not report a
  // mismatch.
  KOI_Alert::
      KOI_begin_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window_result(
          title, message, default_title, alternate_title, other_title, dynamic_cast<KOI_Window *>(window),
          dynamic_cast<KOT_Answer_Callback *>(result));
  // This 1 is fixed and says nothing about the button chosen; the base returns 0 instead.
  return 1;
}

// Returns a borrowed object that lives until a call finds another class registered. A caller that
// holds it across such a change must retain it.
KOT_Alert_Sheet_Interface *KOT_Alert_Sheet_Interface::KOT_shared_alert_sheet() {
  static KOT_Alert_Sheet_Interface *shared = nullptr;
  static ZQ_Class *made_of = nullptr;
  // made_of records the slot's value, nil included, and not the class actually used. If the first
  // call comes before setup, the slot is nil and the base is made; once setup registers the kit's
  // sheet, nil no longer equals the slot and the next call replaces the object. A failed make
  // leaves shared nil, so the next call tries again.
  if (!shared || made_of != alert_class) {
    if (shared) shared->KOF_release();
    shared = make_of<KOT_Alert_Sheet_Interface>(alert_class);
    made_of = alert_class;
  }
  return shared;
}
ZQ_Class *KOT_Alert_Sheet_Interface::get_KOT_implementation_class() { return alert_class; }
void KOT_Alert_Sheet_Interface::set_KOT_implementation_class(ZQ_Class *cls) { alert_class = cls; }

// ---- Save panel ----
// ---- Open panel ----
void KOT_Open_Panel_Interface::KOT_set_completion_target_action(ZQ_Root *, ZQ_Selector) {
  need_to_overload(this, "KOT_set_completion_target:action:");
}
void KOT_Open_Panel_Interface::set_KOT_allows_multiple_selection(uint8_t) {
  need_to_overload(this, "set_KOT_allows_multiple_selection:");
}
void KOT_Open_Panel_Interface::KOT_set_option_flag_code(int32_t, uint32_t) {
  need_to_overload(this, "KOT_set_option_flag:code:");
}
void KOT_Open_Panel_Interface::set_KOT_title(KOF_String *) { need_to_overload(this, "set_KOT_title:"); }
void KOT_Open_Panel_Interface::set_KOT_directory(KOF_String *) { need_to_overload(this, "set_KOT_directory:"); }
void KOT_Open_Panel_Interface::set_KOT_allowed_type(KOF_String *) { need_to_overload(this, "set_KOT_allowed_type:"); }
void KOT_Open_Panel_Interface::KOT_run_panel() { need_to_overload(this, "KOT_run_panel"); }
// The comma expression sends the report first and then yields the fallback value; the getters
// below use the same form.
uint32_t KOT_Open_Panel_Interface::get_KOT_result_code() { return need_to_overload(this, "get_KOT_result_code"), 0; }
KOF_String_List *KOT_Open_Panel_Interface::get_KOT_chosen_paths() {
  return need_to_overload(this, "get_KOT_chosen_paths"), nullptr;
}
KOF_String *KOT_Open_Panel_Interface::get_KOT_chosen_directory() {
  return need_to_overload(this, "get_KOT_chosen_directory"), nullptr;
}
void KOT_Open_Panel_Interface::KOT_bookmark_data_at_into(uint32_t, KOF_Bytes *) {
  need_to_overload(this, "KOT_bookmark_data_at:into:");
}
ZQ_Class *KOT_Open_Panel_Interface::get_KOT_implementation_class() { return open_panel_class; }
void KOT_Open_Panel_Interface::set_KOT_implementation_class(ZQ_Class *cls) { open_panel_class = cls; }

uint32_t KOT_Save_Panel_Interface::get_KOT_result_code() { return need_to_overload(this, "get_KOT_result_code"), 0; }
KOF_String *KOT_Save_Panel_Interface::get_KOT_chosen_path() {
  return need_to_overload(this, "get_KOT_chosen_path"), nullptr;
}
KOF_String *KOT_Save_Panel_Interface::get_KOT_chosen_directory() {
  return need_to_overload(this, "get_KOT_chosen_directory"), nullptr;
}
void KOT_Save_Panel_Interface::set_KOT_completion_target(ZQ_Root *) {
  need_to_overload(this, "set_KOT_completion_target:");
}
void KOT_Save_Panel_Interface::set_KOT_file_name(KOF_String *) { need_to_overload(this, "set_KOT_file_name:"); }
void KOT_Save_Panel_Interface::KOT_run_save_panel_for_holder(ZQ_Root *) {
  need_to_overload(this, "KOT_run_save_panel_for_holder:");
}

// ---- Settings window ----
void KOT_Settings_Window_Interface::KOT_show_settings(ZQ_Root *) { need_to_overload(this, "KOT_show_settings:"); }
// The facility argument is not used, so all facilities share one window object, cached and
// replaced in the same way as the alert sheet.
KOT_Settings_Window_Interface *KOT_Settings_Window_Interface::KOT_shared_settings_window_for(ZQ_Root *) {
  static KOT_Settings_Window_Interface *shared = nullptr;
  static ZQ_Class *made_of = nullptr;
  if (!shared || made_of != settings_class) {
    if (shared) shared->KOF_release();
    shared = make_of<KOT_Settings_Window_Interface>(settings_class);
    made_of = settings_class;
  }
  return shared;
}
ZQ_Class *KOT_Settings_Window_Interface::get_KOT_implementation_class() { return settings_class; }
void KOT_Settings_Window_Interface::set_KOT_implementation_class(ZQ_Class *cls) { settings_class = cls; }


// ---- Full-screen controller ----
KOT_Full_Screen_Controller_Interface *KOT_Full_Screen_Controller_Interface::KOT_init_with_document(ZQ_Root *) {
  // The document is ignored and no report is sent, so a subclass that needs the document must
  // override this and keep it itself.
  KOF_init();
  return this;
}
uint8_t KOT_Full_Screen_Controller_Interface::get_KOT_is_full_screen() {
  return need_to_overload(this, "get_KOT_is_full_screen"), 0;
}
void KOT_Full_Screen_Controller_Interface::KOT_end_full_screen() { need_to_overload(this, "KOT_end_full_screen"); }
ZQ_Class *KOT_Full_Screen_Controller_Interface::KOT_controller_class() {
  // A registered class wins over the named one. The name is looked up again on each call and not
  // cached, so a class loaded later is still found; callers must handle nil.
  if (ZQ_Class *cls = full_screen_class.load()) return cls;
  return KOF_class_from_name("KOT_Full_Screen_Controller");
}
// Returns the registration alone, so it can be nil while KOT_controller_class still finds a class
// by name.
ZQ_Class *KOT_Full_Screen_Controller_Interface::get_KOT_implementation_class() { return full_screen_class.load(); }
void KOT_Full_Screen_Controller_Interface::set_KOT_implementation_class(ZQ_Class *cls) { full_screen_class.store(cls); }

// ---- Print info ----
ZQ_Class *KOT_Print_Info_Interface::KOT_print_info_class() {
  if (ZQ_Class *cls = print_info_class.load()) return cls;
  return KOF_class_from_name("KOT_Print_Info");
}
ZQ_Class *KOT_Print_Info_Interface::get_KOT_implementation_class() { return print_info_class.load(); }
// Registering nil returns KOT_print_info_class to the lookup by name.
void KOT_Print_Info_Interface::set_KOT_implementation_class(ZQ_Class *cls) { print_info_class.store(cls); }
