/*
 * Connects windows to the document objects behind them. Events, close and resize questions and
 * menu actions enter at the window, which finds its document by a dynamic cast and passes them on.
 * Page controls take the opposite route: the interface object checks a requested page number, then
 * tells the document to switch to it. Objects whose type is not fixed here are reached by selector
 * name through the kot_loose helpers. The inspector window adds its owner, whose editor has to be
 * detached before the window goes away and reattached before it comes back. Back pointers to
 * documents, delegates and owners are not retained, while controls, titles and names are.
 */
#include "toolkit/documents/kot_document_windows.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/zqp_native_event.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/internal/kot_loose_send.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The caller owns the returned string and must release it or hand it to a ZQ_Ref. The 16 extra
// characters leave room for the terminator, so "Margins", with 7 characters, gets a capacity of
// 23. Empty text skips the copy but is still terminated.
KOF_String *windows_text(const std::string &value) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(value.size() + 16));
  if (!value.empty()) s->KOF_copy_c_string(KOF_C_String{value.data(), static_cast<uint32_t>(value.size())});
  s->KOF_null_terminate();
  return s;
}

// The animation behaviour of a window that shows nothing.
constexpr uint32_t k_windows_animation_none = 2;

}  // namespace

// The window delegate's questions keep the platform's names, which the
// naming rule does not cover: they are listed by hand.
static const ZQ_Method_Entry kot_document_window_methods[] = {
    ZQ_METHOD("windowShouldClose:", &KOTN_Document_Window::windowShouldClose),
    ZQ_METHOD("windowWillResize:toSize:", &KOTN_Document_Window::windowWillResize_toSize),
    ZQ_METHOD("windowDidBecomeKey:", &KOTN_Document_Window::windowDidBecomeKey),
    ZQ_METHOD("windowDidBecomeMain:", &KOTN_Document_Window::windowDidBecomeMain),
    ZQ_METHOD("windowDidResize:", &KOTN_Document_Window::windowDidResize),
    ZQ_METHOD("windowWillMiniaturize:", &KOTN_Document_Window::windowWillMiniaturize),
    ZQ_METHOD("windowDidChangeScreen:", &KOTN_Document_Window::windowDidChangeScreen),
    ZQ_METHOD("validateMenuItem:", &KOTN_Document_Window::validateMenuItem),
};

// Only this class needs a hand-written table. Its windowDidResize entry points to a virtual
// method, so a call through it on an inspector window runs the inspector's override.
ZQ_DEFINE_CLASS(KOTN_Document_Window, KOT_Platform_Window, kot_document_window_methods, {})
ZQ_DEFINE_CLASS(KOTN_Document_Window_Document_Protocol, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOTN_Document_UI, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Margins_View_Controller, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOTN_Document_Manager_UI, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOTN_Inspector_Window, KOTN_Document_Window, {}, {})
ZQ_DEFINE_CLASS(KOTN_Tool_Window, KOT_Platform_Window, {}, {})
ZQ_DEFINE_CLASS(KOTN_Tool_Window_Protocol, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Window_Holder, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Window_Holder_Base, ZQ_Root, {}, {})

namespace {

// The field must hold null or a reference it owns, because the old value is released before the
// new one is stored. The new string then belongs to the field.
void windows_set_wide(KOF_Widestring **field, const std::string &text) {
  ZQ_RELEASE(*field);
  *field = (new KOF_Widestring)->KOF_init_from_utf8(text);
}

// A refused entry is told where the person typed it: the document of the
// field's window presents it in an alert inside that window, which is what
// a browser session draws; the console has the message as a routine notice
// (a program run for users prints it only when asked to be verbose).
void windows_tell_refused_entry(KOI_Text_Field *field, const std::string &message) {
  // Printing comes first, so the message is still reported when one of the lookups below ends in
  // null and no alert can be shown.
  KOF_Console::get_KOF_shared_console()->KOF_print_notice_characters(
      KOF_C_String{message.data(), uint32_t(message.size())});
  // The window's document: the one a document window shows, else the
  // window's delegate (the engine's document windows delegate to it).
  auto *window = field ? dynamic_cast<KOI_Window *>(field->get_KOI_window()) : nullptr;
  auto *document_window = dynamic_cast<KOTN_Document_Window *>(window);
  auto *document = document_window ? dynamic_cast<KOT_Document *>(document_window->get_KOTN_document()) : nullptr;
  if (!document && window) document = dynamic_cast<KOT_Document *>(window->get_KOI_delegate());
  // Each lookup in this chain yields null when the one before it did, so the single test on alert
  // further down covers a missing window, document, manager or alert class.
  auto *manager = document ? dynamic_cast<KOT_Selector_Manager *>(document->get_KOT_attachment_list()) : nullptr;
  ZQ_Class *alert_class = KOT_Alert_Selector::get_KOT_implementation_class();
  auto *alert = manager && alert_class
                    ? dynamic_cast<KOT_Alert_Selector *>(
                          manager->KOT_selector_of_class_variant(alert_class, KOT_ENTRY_REFUSED_ALERT_VARIANT))
                    : nullptr;
  // An alert that is already up keeps its text. A second refusal in the meantime reaches only the
  // console.
  if (!alert || alert->get_KOT_is_presented()) return;
  // There is no target or action because the alert only informs: nothing here waits for its
  // button.
  alert->KOT_prepare_alert_with_target_action(nullptr, nullptr);
  // Console messages may end in line breaks, which the alert should not show: "Bad value\n\n"
  // becomes "Bad value". The copy leaves the caller's message as it was.
  std::string text = message;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  windows_set_wide(&alert->title_string, KOT_ENTRY_REFUSED_TITLE);
  windows_set_wide(&alert->message_string, text);
  windows_set_wide(&alert->first_button_title, "OK");
  // The window cannot be null here, since an alert is found only through a document, and a
  // document only through the window.
  alert->KOT_present_at_view_in_view(field, window->get_KOI_content_view());
}

}  // namespace

// The first teller installed stays, so repeated calls change nothing and a teller set earlier by
// other code is kept.
void KOT_install_refused_entry_teller() {
  if (!KOI_Text_Field::KOI_refusal_teller()) KOI_Text_Field::KOI_set_refusal_teller(&windows_tell_refused_entry);
}

extern "C" void KOT_document_windows_class_setup(int32_t) { KOT_install_refused_entry_teller(); }

// ---------------------------------------------------------------------------
// KOTN_Document_Window

KOI_Window *KOTN_Document_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
    KOT_Rectangle rectangle, uint32_t style_mask, uint32_t backing_type, uint8_t is_defer) {
  // The base initialiser runs first because the settings below are made on an initialised window.
  // Its return value is not used.
  KOT_Platform_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(rectangle, style_mask,
                                                                                       backing_type, is_defer);
  // Closing gives up the window's reference, so a holder that needs the window afterwards must
  // retain it. The inspector window turns this off again after calling this initialiser.
  set_KOI_will_release_when_closed(1);
  document = nullptr;
  // Refused entries of the window's fields are told in the window.
  KOT_install_refused_entry_teller();
  // The test keeps a second initialisation from replacing, and so leaking, the name already owned.
  if (!registration_name) registration_name = windows_text(KOTN_DOCUMENT_WINDOW_NAME);
  return this;
}

KOTN_Document_Window::~KOTN_Document_Window() { ZQ_RELEASE(registration_name); }

// Null means either that nothing is attached or that the attached holder is not a KOT_Document.
// Most forwarding methods treat both alike and do nothing.
KOT_Document *KOTN_Document_Window::shown_document() const { return dynamic_cast<KOT_Document *>(document); }

// Asks the holder afresh on each call, so the answer follows the attached document. A window with
// no holder, or a holder with no user facility, counts as local. The cast is to
// KOT_Controls_Holder, so the answer does not depend on shown_document().
uint8_t KOTN_Document_Window::KOTN_is_remote_user() {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  return facility && facility->get_KOF_kind() == KOT_FACILITY_REMOTE;
}

void KOTN_Document_Window::KOTN_attach_document(ZQ_Root *holder) {
  // The holder has to be stored before the next test, because KOTN_is_remote_user() reads it from
  // this field.
  document = holder;
  if (KOTN_is_remote_user()) {
    set_KOI_does_autodisplay(0);
    set_KOI_animation_behavior(k_windows_animation_none);
    set_KOI_does_autorecalculate_key_view_loop(0);
    set_KOI_has_shadow(0);
  }
  // The window is its own delegate, which is how the window questions below reach the document.
  // Attaching null clears the delegate as well.
  KOI_update_to_delegate(holder ? this : nullptr);
}

ZQ_Root *KOTN_Document_Window::KOI_view_with_registration_name(KOF_String *name) {
  // A real view of that name wins over the window itself.
  if (ZQ_Root *found = KOI_Window::KOI_view_with_registration_name(name)) return found;
  const size_t length = std::strlen(KOTN_DOCUMENT_WINDOW_NAME);
  // The lengths are compared first, so memcmp reads no further than either text and a longer name
  // with the same beginning does not match.
  if (name && name->length == length && std::memcmp(name->characters, KOTN_DOCUMENT_WINDOW_NAME, length) == 0)
    return this;
  return nullptr;
}

// Callers must return without calling the base class when this answers true. Both texts need a
// terminator, since the note is measured with strlen. For a local user nothing is reported.
bool KOTN_Document_Window::refuse_remote(const char *selector, const char *note) {
  if (!KOTN_is_remote_user()) return false;
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(selector), this, KOF_C_String{note, static_cast<uint32_t>(std::strlen(note))});
  return true;
}

void KOTN_Document_Window::KOI_display() {
  if (refuse_remote("KOI_display", "Refusing to display remote user.")) return;
  KOT_Platform_Window::KOI_display();
}

// The inspector window's own ordering methods call these versions, so the refusal applies there
// too.
void KOTN_Document_Window::KOI_order_front() {
  if (refuse_remote("KOI_order_front", "Refusing to order front remote user.")) return;
  KOT_Platform_Window::KOI_order_front();
}

void KOTN_Document_Window::KOI_make_key_and_order_front() {
  if (refuse_remote("KOI_make_key_and_order_front", "Refusing to make key and order front remote user.")) return;
  KOT_Platform_Window::KOI_make_key_and_order_front();
}

void *KOTN_Document_Window::get_KOT_graphics_device() {
  // The result can be ignored because both kinds of user get null. The call is made only for the
  // report.
  refuse_remote("get_KOT_graphics_device", "Refusing to provide graphics context for remote user.");
  return nullptr;
}

// A window with no document also answers 1, as it counts as local.
uint8_t KOTN_Document_Window::KOTN_views_need_display() { return KOTN_is_remote_user() ? 0 : 1; }

void KOTN_Document_Window::KOT_send_event(const ZQP_Native_Event *event) {
  if (!event) return;
  KOT_Document *shown = shown_document();
  // Without an edit part the event goes straight to the Escape test and the base class.
  KOT_Document_Edit_Object *edit = shown ? shown->get_KOT_edit_part() : nullptr;
  const uint32_t type = event->type;
  const bool command = (event->modifier_flags & ZQP_MODIFIER_COMMAND) != 0;
  if (edit) {
    // Both wrappers are released at the end of this block, so the edit part can rely on them only
    // during the call unless it retains them. The record is made without a view.
    ZQ_Ref<KOT_Native_Event> native((new KOT_Native_Event)->KOT_init_with_platform_event(event));
    ZQ_Ref<KOT_Event_Record> record((new KOT_Event_Record)->KOT_init_with_native_event_view(native.get(), nullptr));
    bool offered = true;
    switch (type) {
      case ZQP_EVENT_LEFT_MOUSE_DOWN:
      case ZQP_EVENT_RIGHT_MOUSE_DOWN:
        edit->KOT_window_mouse_down_using_record(record.get());
        break;
      case ZQP_EVENT_LEFT_MOUSE_UP:
      case ZQP_EVENT_RIGHT_MOUSE_UP:
        edit->KOT_window_mouse_up_using_record(record.get());
        break;
      case ZQP_EVENT_KEY_DOWN:
        // With Command held, a key press is offered as a key equivalent and not as typing. The
        // release of the key is offered the same way in both cases.
        if (command) edit->KOT_window_perform_key_equivalent_using_record(record.get());
        else edit->KOT_window_key_down_using_record(record.get());
        break;
      case ZQP_EVENT_KEY_UP:
        edit->KOT_window_key_up_using_record(record.get());
        break;
      case ZQP_EVENT_FLAGS_CHANGED:
        kot_loose_with_object(edit, "KOT_window_flags_changed_using_record:", record.get());
        break;
      default:
        // Other event types were never shown to the edit part, so its handled flag is not
        // consulted and they continue to the base class.
        offered = false;
        break;
    }
    // An event the edit part saw but did not mark as handled still continues below.
    if (offered && record->get_KOT_is_handled()) return;
  }
  // Escape closes nothing in a document window.
  const char32_t first = event->characters_ignoring_modifiers.empty() ? 0 : event->characters_ignoring_modifiers[0];
  // This test comes after the offer, so the edit part can still use Escape. The character compared
  // ignores modifiers, so Escape with a modifier stops here too. Events without characters compare
  // as 0.
  if (type == ZQP_EVENT_KEY_DOWN && first == 27) return;
  KOT_Platform_Window::KOT_send_event(event);
}

void KOTN_Document_Window::KOI_perform_close() {
  // A 0 from the document leaves the window open and the base class is not called.
  if (windowShouldClose(this)) KOT_Platform_Window::KOI_perform_close();
}

// The four menu actions ignore their sender and do nothing when no KOT_Document is attached.
void KOTN_Document_Window::KOTN_export_to(ZQ_Root *) {
  if (KOT_Document *shown = shown_document()) shown->KOTN_export_document();
}
void KOTN_Document_Window::KOTN_import_from(ZQ_Root *) {
  if (KOT_Document *shown = shown_document()) shown->KOTN_import_document();
}
void KOTN_Document_Window::KOTN_save(ZQ_Root *) {
  if (KOT_Document *shown = shown_document()) shown->KOTN_save_document();
}
void KOTN_Document_Window::KOTN_save_as(ZQ_Root *) {
  if (KOT_Document *shown = shown_document()) shown->KOTN_save_document_as();
}

// There are three cases: an empty window may close, a KOT_Document decides for itself, and another
// kind of holder is asked by selector name with 1 as the fallback answer.
uint8_t KOTN_Document_Window::windowShouldClose(ZQ_Root *) {
  if (!document) return 1;
  if (KOT_Document *shown = shown_document()) return shown->KOTN_window_should_close();
  return static_cast<uint8_t>(kot_loose_number(document, "KOTN_window_should_close", 1));
}

void KOTN_Document_Window::windowWillResize_toSize(ZQ_Root *, KOT_Point *size) {
  KOT_Document *shown = shown_document();
  if (!shown || !size) return;
  // The document works on a copy, and only a nonzero answer writes it back. If 800 by 600 is
  // proposed and the document changes its copy to 640 by 600 but answers 0, the size stays 800 by
  // 600.
  KOT_Point proposed = *size;
  if (!shown->KOTN_window_will_resize_to_size(&proposed)) return;
  *size = proposed;
}

// This and the notifications below are dropped when no KOT_Document is attached.
void KOTN_Document_Window::windowDidBecomeKey(ZQ_Root *) {
  if (KOT_Document *shown = shown_document()) shown->KOTN_window_did_become_key();
}
void KOTN_Document_Window::windowDidBecomeMain(ZQ_Root *) {
  if (KOT_Document *shown = shown_document()) shown->KOTN_window_did_become_main();
}
void KOTN_Document_Window::windowDidResize(ZQ_Root *) {
  if (KOT_Document *shown = shown_document()) shown->KOTN_window_did_resize();
}
void KOTN_Document_Window::windowWillMiniaturize(ZQ_Root *) {
  if (KOT_Document *shown = shown_document()) shown->KOTN_window_will_miniaturize();
}
void KOTN_Document_Window::windowDidChangeScreen(ZQ_Root *) {
  if (KOT_Document *shown = shown_document()) shown->KOTN_window_did_change_screen();
}

uint8_t KOTN_Document_Window::validateMenuItem(ZQ_Root *item) {
  KOT_Document *shown = shown_document();
  // With no document to ask, the item is reported as valid.
  return shown ? shown->KOTN_validate_menu_item(item) : 1;
}

// ---------------------------------------------------------------------------
// KOTN_Document_UI

KOTN_Document_UI *KOTN_Document_UI::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

KOTN_Document_UI *KOTN_Document_UI::KOT_init_with_document(KOT_Document *owner) {
  // KOF_init is virtual, so a subclass's version runs here, before the document is set. Such a
  // version cannot use the document yet.
  KOF_init();
  document = owner;
  return this;
}

// Releases exactly the five controls whose setters retain. The window and page view are stored by
// plain assignment, so releasing them here would drop references this object does not own.
KOTN_Document_UI::~KOTN_Document_UI() {
  ZQ_RELEASE(KOTN_page_increment_button);
  ZQ_RELEASE(KOTN_page_decrement_button);
  ZQ_RELEASE(KOTN_page_index_text_field);
  ZQ_RELEASE(KOTN_page_index_maximum_label);
  ZQ_RELEASE(KOTN_document_inspector_switch_view);
}

// This setter and the four after it keep a reference to the control, which the destructor or
// KOT_refresh_for_selection gives up.
void KOTN_Document_UI::set_KOTN_page_increment_button(ZQ_Root *value) {
  ZQ_assign_retained(KOTN_page_increment_button, value);
}
void KOTN_Document_UI::set_KOTN_page_decrement_button(ZQ_Root *value) {
  ZQ_assign_retained(KOTN_page_decrement_button, value);
}
void KOTN_Document_UI::set_KOTN_page_index_text_field(ZQ_Root *value) {
  ZQ_assign_retained(KOTN_page_index_text_field, value);
}
void KOTN_Document_UI::set_KOTN_page_index_maximum_label(ZQ_Root *value) {
  ZQ_assign_retained(KOTN_page_index_maximum_label, value);
}
void KOTN_Document_UI::set_KOTN_document_inspector_switch_view(ZQ_Root *value) {
  ZQ_assign_retained(KOTN_document_inspector_switch_view, value);
}

void KOTN_Document_UI::KOTN_awake_from_interface() {
  ZQ_Selector action = ZQ_SEL("KOTN_page_control_action:");
  auto *increment = dynamic_cast<KOI_Control *>(KOTN_page_increment_button);
  // The decrement button is wired inside this test, so both buttons depend on the increment button
  // being a control that responds to set_KOI_state:.
  if (increment && increment->KOF_responds_to_selector(ZQ_SEL("set_KOI_state:"))) {
    increment->KOI_append_target_action_type(this, action, 1);
    if (auto *decrement = dynamic_cast<KOI_Control *>(KOTN_page_decrement_button))
      decrement->KOI_append_target_action_type(this, action, 1);
  }
  if (auto *field = dynamic_cast<KOI_Text_Field *>(KOTN_page_index_text_field)) {
    field->KOI_append_target_action_type(this, action, 1);
    KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
    ZQ_Root *companion = facility ? facility->get_KOT_application_companion() : nullptr;
    // The formatter is found in two steps by selector name. There are no null checks between them,
    // so the chain relies on the helpers accepting a null receiver. The field is wired whether or
    // not a font or formatter is found.
    ZQ_Root *formatter = kot_loose_object(kot_loose_object(companion, "get_KOT_application_edit_object"),
                                          "get_KOT_integer_formatter");
    KOT_Font *font = dynamic_cast<KOT_Font *>(kot_loose_object(facility ? facility->get_KOT_font_cover() : nullptr,
                                                               "get_KOT_default_font"));
    field->KOI_update_to_format_type_font_formatter(2, font, formatter);
  }
}

// The inspector is updated before the field. The field is overwritten with the document's current
// page, so a number typed but not yet acted on is lost.
void KOTN_Document_UI::KOTN_update_status() {
  if (!document) return;
  kot_loose_void(document->get_KOTN_inspector_controller_field(), "KOTN_update_status");
  if (auto *field = dynamic_cast<KOI_Control *>(KOTN_page_index_text_field))
    field->KOI_update_to_unsigned_value(document->KOTN_current_page_number());
}

void KOTN_Document_UI::refuse_page(const char *message, uint32_t page) {
  // The field goes back to the current page before the message is given, so it does not keep
  // showing the refused number.
  if (auto *field = dynamic_cast<KOI_Control *>(KOTN_page_index_text_field)) field->KOI_update_to_unsigned_value(page);
  const std::string line = std::string(message) + "\n";
  // The reference takes over the string made by windows_text and holds it until the send below has
  // returned.
  ZQ_Ref<KOF_String> text(windows_text(line));
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  ZQ_Root *companion = facility ? facility->get_KOT_application_companion() : nullptr;
  const KOT_Loose_Value arguments[] = {kot_object(text.get()), kot_object(KOTN_page_index_text_field)};
  // Without an application companion the message goes to the console.
  if (!kot_loose_send(companion, "KOT_report_message:at_view:", arguments, 2, nullptr))
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
        KOF_C_String{line.c_str(), static_cast<uint32_t>(line.size())});
}

void KOTN_Document_UI::KOTN_page_control_action(ZQ_Root *sender) {
  if (!document || !sender) return;
  const uint32_t current = document->KOTN_current_page_number();
  // The signed 64-bit type lets -1 stand for a refused number and keeps current + 1 from wrapping
  // round. Values are narrowed to 32 bits only after both limits are checked.
  int64_t wanted = -1;
  if (sender == KOTN_page_increment_button) {
    // The highest existing page is no limit here: from page 12 of 12 this asks for page 13. Only
    // the maximum tested below stops it.
    wanted = int64_t(current) + 1;
  } else if (sender == KOTN_page_decrement_button) {
    // Going back from page 0 wraps to the highest page: with a highest page of 12, page 3 leads to
    // 2 and page 0 leads to 12.
    wanted = current == 0 ? int64_t(document->get_KOTN_highest_page_number()) : int64_t(current) - 1;
  } else if (sender == KOTN_page_index_text_field) {
    auto *field = dynamic_cast<KOI_Control *>(sender);
    if (!field) return;
    // The signed reading only tests the sign, and the unsigned reading supplies the page. A typed
    // -4 leaves wanted at -1 and is refused below.
    if (field->KOI_integer_value() >= 0) wanted = field->KOI_unsigned_value();
  } else {
    return;
  }
  if (wanted < 0) {
    refuse_page("Page number must be positive (0 is the background page).", current);
    return;
  }
  // The maximum itself is accepted, as is 0, the background page.
  if (wanted > KOT_MAXIMUM_PAGE_NUMBER) {
    refuse_page("Page number must less than or equal to 25000.", current);
    return;
  }
  const uint32_t page = static_cast<uint32_t>(wanted);
  // Choosing the page already shown does not disturb a running transfer. This also ends a step
  // back from page 0 when the highest page is 0.
  if (page == current) return;
  // Keep this order: the page is requested from the document, the server transfer is ended before
  // the new page is shown, and the change is announced last, once the page has been shown.
  document->KOTN_page_at(page);
  kot_loose_void(document->get_KOTN_server_transfer(), "KOT_end_transfer");
  document->KOTN_show_page(page);
  document->KOTN_page_did_change();
}

void KOTN_Document_UI::KOTN_change_page_layout(ZQ_Root *) {
  // This method only starts the page layout and does not mark the document as changed. That waits
  // for the outcome, which comes back because this object is passed as the target.
  if (!document) return;
  ZQ_Root *manager = document->get_KOTN_document_manager();
  ZQ_Root *layout = kot_loose_object(manager, "get_KOTN_page_layout");
  // The page layout tells this object the outcome (KOT_page_layout_did_end:).
  const KOT_Loose_Value arguments[] = {kot_object(document->get_KOTN_print_info()), kot_object(this)};
  KOT_Loose_Value answer;
  answer.kind = 0;
  kot_loose_send(layout, "KOI_acquire_attributes_for_print_information:target:", arguments, 2, &answer);
}

void KOTN_Document_UI::KOT_page_layout_did_end(uint8_t accepted) {
  // Accepted settings changed the print info the document saves.
  if (accepted && document) document->KOTN_mark_changed();
}

// The controls are released even when no document is set. The document pointer itself stays as it
// is.
void KOTN_Document_UI::KOT_refresh_for_selection() {
  ZQ_RELEASE(KOTN_page_increment_button);
  ZQ_RELEASE(KOTN_page_decrement_button);
  ZQ_RELEASE(KOTN_page_index_text_field);
  ZQ_RELEASE(KOTN_page_index_maximum_label);
  ZQ_RELEASE(KOTN_document_inspector_switch_view);
  if (!document) return;
  if (ZQ_Root *controller = document->get_KOTN_inspector_controller_field()) {
    kot_loose_void(controller, "KOT_refresh_for_selection");
    // The document's field is cleared before the release, so the document no longer points to the
    // controller if the release destroys it.
    document->set_KOTN_inspector_controller_field(nullptr);
    controller->KOF_release();
  }
}

// ---------------------------------------------------------------------------
// Margins view controller and the manager's interface object

KOT_Margins_View_Controller *KOT_Margins_View_Controller::KOF_init() {
  ZQ_Root::KOF_init();
  // A second initialisation keeps the title already owned.
  if (!title) title = windows_text("Margins");
  return this;
}

KOT_Margins_View_Controller::~KOT_Margins_View_Controller() { ZQ_RELEASE(title); }

// Both messages go to the delegate by selector name, so it can be of any class. Only the
// disappearing message passes this controller along.
void KOT_Margins_View_Controller::KOT_view_will_appear() { kot_loose_void(delegate, "KOTN_margins_will_appear"); }

void KOT_Margins_View_Controller::KOT_view_will_disappear() {
  kot_loose_with_object(delegate, "KOTN_margins_will_disappear:", this);
}

void KOTN_Document_Manager_UI::KOTN_awake_from_interface() {
  // A second run would retain the accessories again and add the matrix action twice.
  if (awake_) return;
  awake_ = 1;
  // The accessory setters do not retain, so the references are taken here. Set both accessories
  // before this runs: the destructor releases whatever the fields hold by then.
  if (KOTN_save_to_panel_accessory) KOTN_save_to_panel_accessory->KOF_retain();
  if (KOTN_page_layout_accessory) KOTN_page_layout_accessory->KOF_retain();
  if (auto *matrix = dynamic_cast<KOI_Control *>(KOTN_save_to_panel_matrix))
    matrix->KOI_append_target_action_type(this, ZQ_SEL("KOTN_save_to_format_changed:"), 1);
  // The local reference ends with this method. The setter below takes the one that keeps the
  // controller alive.
  ZQ_Ref<KOT_Margins_View_Controller> margins(
      static_cast<KOT_Margins_View_Controller *>((new KOT_Margins_View_Controller)->KOF_init()));
  // The controller points back without retaining, so the two objects do not keep each other alive.
  margins->set_KOT_delegate(this);
  margins->set_KOT_view(KOTN_page_layout_accessory);
  set_KOTN_margins_view_controller(margins.get());
}

void KOTN_Document_Manager_UI::set_KOTN_margins_view_controller(KOT_Margins_View_Controller *value) {
  ZQ_assign_retained(margins_view_controller, value);
}

KOTN_Document_Manager_UI::~KOTN_Document_Manager_UI() {
  ZQ_RELEASE(margins_view_controller);
  // The accessories are owned only once KOTN_awake_from_interface has run. Releasing them without
  // this test would drop references that were never taken.
  if (awake_) {
    ZQ_RELEASE(KOTN_save_to_panel_accessory);
    ZQ_RELEASE(KOTN_page_layout_accessory);
  }
}

// ---------------------------------------------------------------------------
// Inspector and tool windows

ZQ_DEFINE_CLASS(KOI_Inspector_Window, KOI_Window, {}, {})

KOI_Inspector_Window *KOI_Inspector_Window::KOF_init() {
  KOI_Window::KOF_init();
  owner = nullptr;
  return this;
}

// Gives the class record of KOTN_Inspector_Window, the class that has the inspector behaviour, in
// place of this class's own.
ZQ_Class *KOI_Inspector_Window::KOI_exposed_class() { return KOTN_Inspector_Window::KOF_class_record(); }

KOI_Window *KOTN_Inspector_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
    KOT_Rectangle rectangle, uint32_t style_mask, uint32_t backing_type, uint8_t is_defer) {
  KOTN_Document_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(rectangle, style_mask,
                                                                                         backing_type, is_defer);
  // This has to follow the base initialiser, which sets the flag to 1. With 0 the window outlives
  // closing and can be shown again.
  set_KOI_will_release_when_closed(0);
  set_KOI_hides_on_deactivate(1);
  set_KOI_is_on_windows_menu(0);
  // The window becomes its own delegate here without a document being attached, so windowDidResize
  // below is reached and windowShouldClose answers 1.
  KOI_update_to_delegate(this);
  owner = nullptr;
  return this;
}

// The editor lets go before the window is miniaturised. The owner still has it as current editor,
// unlike after KOI_close, so reattach_editor can find it later.
void KOTN_Inspector_Window::KOI_miniaturize() {
  ZQ_Root *editor = kot_loose_object(owner, "get_KOT_current_editor");
  kot_loose_void(editor, "KOT_will_detach");
  kot_loose_void(editor, "KOT_release_edit_part");
  kot_loose_with_number(owner, "KOT_remember_visibility:", 0);
  KOTN_Document_Window::KOI_miniaturize();
}

void KOTN_Inspector_Window::KOI_close() {
  if (owner) {
    ZQ_Root *editor = kot_loose_object(owner, "get_KOT_current_editor");
    // The edit part is looked up while the editor is still attached, because it is reached through
    // the edited object. It is told to update only after the editor has detached.
    ZQ_Root *edit_part = kot_loose_object(kot_loose_object(editor, "get_KOT_edited_object"), "get_KOT_edit_part");
    kot_loose_void(editor, "KOT_will_detach");
    kot_loose_void(editor, "KOT_detach_from_graphic");
    kot_loose_void(edit_part, "KOT_update_editor");
    // Clearing both editors means that reopening finds no editor to reattach unless the owner has
    // been given one since.
    kot_loose_with_object(owner, "set_KOT_main_editor:", nullptr);
    kot_loose_with_object(owner, "set_KOT_current_editor:", nullptr);
    kot_loose_with_number(owner, "KOT_remember_visibility:", 0);
  }
  KOTN_Document_Window::KOI_close();
}

void KOTN_Inspector_Window::reattach_editor() {
  ZQ_Root *editor = kot_loose_object(owner, "get_KOT_current_editor");
  kot_loose_void(editor, "KOTN_confirm_animation");
  kot_loose_void(editor, "KOT_reattach_to_graphic");
}

void KOTN_Inspector_Window::KOI_make_key_and_order_front() {
  // Visibility is read before anything changes and decides the rest. A window already shown is
  // only brought forward, while a hidden one gets its editor back first, then is displayed and
  // recorded as visible.
  const bool shown = kot_loose_number(owner, "get_KOT_is_shown", 0) != 0;
  if (!shown) reattach_editor();
  KOTN_Document_Window::KOI_make_key_and_order_front();
  if (shown) return;
  KOI_display();
  kot_loose_with_number(owner, "KOT_remember_visibility:", 1);
}

void KOTN_Inspector_Window::KOI_order_front() {
  const bool shown = kot_loose_number(owner, "get_KOT_is_shown", 0) != 0;
  if (!shown) reattach_editor();
  KOTN_Document_Window::KOI_order_front();
  if (shown) return;
  KOI_display();
  kot_loose_with_number(owner, "KOT_remember_visibility:", 1);
}

// This replaces the document window's version and does not forward to a document.
void KOTN_Inspector_Window::windowDidResize(ZQ_Root *) {
  ZQ_Root *tab_view = kot_loose_object(owner, "get_KOT_tab_view");
  ZQ_Root *editor = kot_loose_object(owner, "get_KOT_current_editor");
  if (!tab_view || !editor) return;
  // The fallback of 0 means an editor that gives no answer gets the tab view centred. Panels are
  // placed afterwards, so they follow its new position.
  if (!kot_loose_number(editor, "get_KOT_keeps_placement", 0)) kot_loose_void(tab_view, "KOI_move_to_center");
  kot_loose_void(kot_loose_object(owner, "get_KOT_attachment_list"), "KOT_update_panel_placements");
}

void KOTN_Tool_Window::KOT_send_event(const ZQP_Native_Event *event) {
  if (!event) return;
  const char32_t first = event->characters_ignoring_modifiers.empty() ? 0 : event->characters_ignoring_modifiers[0];
  // Escape is used up only when the send to the delegate succeeds. Otherwise the event goes on to
  // the base class like any other.
  if (event->type == ZQP_EVENT_KEY_DOWN && first == 27 &&
      kot_loose_with_object(get_KOI_delegate(), "KOT_cancel_data:", this))
    return;
  KOT_Platform_Window::KOT_send_event(event);
}
