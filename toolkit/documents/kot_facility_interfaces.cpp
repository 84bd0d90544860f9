/*
 * Supplies the fallback behaviour of the classes that the user facility talks to. Most virtual
 * methods here only send a need-to-overload report through the shared console and return 0 or
 * null, so a concrete class has to override them. The working parts are the owned file, panel and
 * extension objects, the quiet book check and the wide text report, which converts its text and
 * passes it to the overridable message method. Three file-level slots hold the classes registered
 * in place of the default inspector controller, document manager and companion.
 */
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/documents/kot_document_manager.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/kof_console.h"
#include "foundation/files/kof_file.h"
#include "foundation/core/kof_index_record.h"
#include "foundation/core/zq_method.h"

namespace {
// The selector text is what identifies the method in the report. It is a plain string that nothing
// here checks against the C++ name, so a renamed method needs its string changed by hand.
void need_to_overload(ZQ_Selector selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, object, KOF_note("This method always needs to be overloaded."));
}
// One slot per interface, shared by the whole process. Null means nothing is registered, so
// storing null through a setter brings the default class back.
ZQ_Class *inspector_implementation_class;
ZQ_Class *manager_implementation_class;
ZQ_Class *companion_implementation_class;

}  // namespace

ZQ_DEFINE_CLASS(KOT_Inspector_Controller_Interface, KOT_Inspector_Interface, {}, {})
ZQ_DEFINE_CLASS(KOT_Document_Manager_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Application_Companion_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Book_Check_Interface, ZQ_Root, {}, {})

uint32_t KOT_Book_Check_Interface::KOTN_check_book_quiet_level(KOF_File *, uint32_t) { return 0; }

// The string is made on the first call and then kept, so later calls return the same object. The
// object keeps its ownership: a caller that needs the string for longer has to retain it. The
// default has 7 characters, which with a terminator need 8 of the 16 reserved.
KOF_String *KOT_Book_Check_Interface::get_KOTN_document_extension() {
  if (!extension) {
    extension = (new KOF_String)->KOF_init_with_capacity(16);
    extension->KOF_copy_c_string(KOF_note("zqibook"));
    extension->KOF_null_terminate();
  }
  return extension;
}

// Passing null does not leave the extension empty for good, because the next get finds no string
// and builds the default again.
void KOT_Book_Check_Interface::set_KOTN_document_extension(KOF_String *value) {
  // The new value is retained before the old one is released. If both are the same object,
  // releasing first could destroy it before it is stored again.
  if (value) value->KOF_retain();
  if (extension) extension->KOF_release();
  extension = value;
}

KOT_Book_Check_Interface::~KOT_Book_Check_Interface() {
  if (extension) extension->KOF_release();
}

// The root part is initialised before the report, so the console receives an initialised object.
// The arguments are ignored and the object itself is returned, not null. An override that calls up
// to this method also triggers the report.
KOT_Inspector_Controller_Interface *KOT_Inspector_Controller_Interface::KOT_init_with_user_facility_index(
    KOF_Index_Record *, uint32_t) {
  ZQ_Root::KOF_init();
  need_to_overload(ZQ_SEL("KOT_init_with_user_facility:index:"), this);
  return this;
}
ZQ_Root *KOT_Inspector_Controller_Interface::get_KOT_main_editor() {
  need_to_overload(ZQ_SEL("get_KOT_main_editor"), this);
  return nullptr;
}
// The 0 means that nothing was loaded by this call, the same answer an override gives for a kind
// it did not load now.
uint8_t KOT_Inspector_Controller_Interface::KOT_load_inspector_kind_holder(uint32_t, ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOT_load_inspector_kind:holder:"), this);
  return 0;
}
void KOT_Inspector_Controller_Interface::KOT_show_inspector() { need_to_overload(ZQ_SEL("KOT_show_inspector"), this); }
void KOT_Inspector_Controller_Interface::KOT_close_inspector() { need_to_overload(ZQ_SEL("KOT_close_inspector"), this); }

ZQ_Class *KOT_Inspector_Controller_Interface::get_KOT_implementation_class() {
  // The default is looked up on each call and never written to the slot, so a class registered
  // later takes effect at the next call. Objects already made keep their class.
  return inspector_implementation_class ? inspector_implementation_class : KOT_Inspector_Controller::KOF_class_record();
}
void KOT_Inspector_Controller_Interface::set_KOT_implementation_class(ZQ_Class *cls) {
  inspector_implementation_class = cls;
}

void KOT_Document_Manager_Interface::KOT_broadcast_color_state(ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOT_broadcast_color_state:"), this);
}
void KOT_Document_Manager_Interface::KOT_broadcast_interface_theme() {
  need_to_overload(ZQ_SEL("KOT_broadcast_interface_theme"), this);
}
void KOT_Document_Manager_Interface::KOTN_release_all_documents() {
  need_to_overload(ZQ_SEL("KOTN_release_all_documents"), this);
}

// Drops the one reference that each setter, or the lazy extension getter, took. Each may still be
// null if it was never set or asked for.
KOT_Document_Manager_Interface::~KOT_Document_Manager_Interface() {
  if (manager_file) manager_file->KOF_release();
  if (save_as_panel) save_as_panel->KOF_release();
  if (extension) extension->KOF_release();
}
// Retain comes before release, as in the other owning setters here, so that setting the current
// file again cannot free it. Null just lets go of the current file.
void KOT_Document_Manager_Interface::set_KOT_file(KOF_File *file) {
  if (file) file->KOF_retain();
  if (manager_file) manager_file->KOF_release();
  manager_file = file;
}
void KOT_Document_Manager_Interface::set_KOTN_save_as_panel(ZQ_Root *panel) {
  if (panel) panel->KOF_retain();
  if (save_as_panel) save_as_panel->KOF_release();
  save_as_panel = panel;
}
KOF_String *KOT_Document_Manager_Interface::get_KOTN_document_extension() {
  // Same lazy default as in the book check class, but with a string of its own: changing the
  // extension on one object does not affect the other.
  if (!extension) {
    extension = (new KOF_String)->KOF_init_with_capacity(16);
    extension->KOF_copy_c_string(KOF_note("zqibook"));
    extension->KOF_null_terminate();
  }
  return extension;
}
void KOT_Document_Manager_Interface::set_KOTN_document_extension(KOF_String *value) {
  if (value) value->KOF_retain();
  if (extension) extension->KOF_release();
  extension = value;
}
ZQ_Root *KOT_Document_Manager_Interface::get_KOT_user_facility() {
  need_to_overload(ZQ_SEL("get_KOT_user_facility"), this);
  return nullptr;
}
int32_t KOT_Document_Manager_Interface::get_KOTN_documents_made() {
  need_to_overload(ZQ_SEL("get_KOTN_documents_made"), this);
  return 0;
}
void KOT_Document_Manager_Interface::KOTN_prepare_save_as_panel() {
  need_to_overload(ZQ_SEL("KOTN_prepare_save_as_panel"), this);
}
void KOT_Document_Manager_Interface::KOTN_note_saved_panel(ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOTN_note_saved_panel:"), this);
}
uint32_t KOT_Document_Manager_Interface::KOTN_next_untitled_number() {
  need_to_overload(ZQ_SEL("KOTN_next_untitled_number"), this);
  return 0;
}
void KOT_Document_Manager_Interface::KOTN_make_unique_backstore_path() {
  need_to_overload(ZQ_SEL("KOTN_make_unique_backstore_path"), this);
}
// Unlike the book check class, which quietly answers 0, this version reports first.
// KOTN_check_book_name comes through here as well, so one override serves both names.
uint32_t KOT_Document_Manager_Interface::KOTN_check_book_quiet_level(KOF_File *, uint32_t) {
  need_to_overload(ZQ_SEL("KOTN_check_book:quiet_level:"), this);
  return 0;
}

ZQ_Root *KOT_Document_Manager_Interface::get_KOTN_current_document() {
  need_to_overload(ZQ_SEL("get_KOTN_current_document"), this);
  return nullptr;
}

void KOT_Document_Manager_Interface::set_KOTN_current_document(ZQ_Root *) {
  need_to_overload(ZQ_SEL("set_KOTN_current_document:"), this);
}
// KOT_release_documents and KOTN_release_all_documents deal with the whole set; this one takes a
// single document and leaves the work to the override.
void KOT_Document_Manager_Interface::KOTN_release_document(ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOTN_release_document:"), this);
}
ZQ_Root *KOT_Document_Manager_Interface::KOTN_revert_document(ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOTN_revert_document:"), this);
  return nullptr;
}

ZQ_Root *KOT_Document_Manager_Interface::KOTN_new_default_document() {
  need_to_overload(ZQ_SEL("KOTN_new_default_document"), this);
  return nullptr;
}

// Follows the same pattern as the inspector's initialiser: root first, then the report, then the
// object itself. The facility argument is not stored, so an override has to keep it if it needs
// it.
KOT_Application_Companion_Interface *KOT_Application_Companion_Interface::KOT_init_with_user_facility(ZQ_Root *) {
  ZQ_Root::KOF_init();
  need_to_overload(ZQ_SEL("KOT_init_with_user_facility:"), this);
  return this;
}
void KOT_Application_Companion_Interface::KOT_make_layers() { need_to_overload(ZQ_SEL("KOT_make_layers"), this); }
void KOT_Application_Companion_Interface::KOT_report_message_at_view(KOF_String *, ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOT_report_message:at_view:"), this);
}
void KOT_Application_Companion_Interface::KOT_report_widestring_at_view(KOF_Widestring *message, ZQ_Root *view) {
  // A null message is still passed on rather than dropped, so an override of
  // KOT_report_message_at_view must accept a null message.
  if (!message) return KOT_report_message_at_view(nullptr, view);
  // The UTF-8 string belongs to this scope and its reference is dropped on return. An override
  // that keeps the message past the call has to retain it.
  ZQ_Ref<KOF_String> text(KOF_new_string(message->KOF_utf8_value().c_str()));
  KOT_report_message_at_view(text.get(), view);
}
ZQ_Root *KOT_Application_Companion_Interface::get_KOT_application_edit_object() {
  need_to_overload(ZQ_SEL("get_KOT_application_edit_object"), this);
  return nullptr;
}

// KOT_Document_Manager is the fallback here, not this interface, whose methods would mostly just
// report.
ZQ_Class *KOT_Document_Manager_Interface::get_KOT_implementation_class() {
  return manager_implementation_class ? manager_implementation_class : KOT_Document_Manager::KOF_class_record();
}
void KOT_Document_Manager_Interface::set_KOT_implementation_class(ZQ_Class *cls) { manager_implementation_class = cls; }

// Three steps: the registered class, then a lookup by name, then this interface itself. The lookup
// lets this code use the companion without including its header, and since its result is not
// stored, a class that becomes available later is still found. With the last step callers get a
// class in every case, though its methods only report.
ZQ_Class *KOT_Application_Companion_Interface::get_KOT_implementation_class() {
  if (companion_implementation_class) return companion_implementation_class;
  ZQ_Class *named = KOF_class_from_name("KOT_Application_Companion");
  return named ? named : KOF_class_record();
}
void KOT_Application_Companion_Interface::set_KOT_implementation_class(ZQ_Class *cls) {
  companion_implementation_class = cls;
}
