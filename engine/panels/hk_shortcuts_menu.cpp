/*
 * Rebuilds a pop-up's items from the document's state when it opens and carries out the item that
 * is later picked. The build in HK_control_did_begin_panel records which optional items it listed,
 * and HK_shortcut_selected needs those flags to turn a position back into an HK_Shortcut_Item, so
 * the two must change together. The operations look up the document's view, layers and inspector
 * afresh through the small helpers at the top, since these may have changed since the build. Most
 * end by showing an edit part in the document's inspector; the manual goes through a page locator
 * or a URL instead.
 */
#include "engine/panels/hk_shortcuts_menu.h"

#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_panel_sends.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "toolkit/online/kot_online_addresses.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/online/kot_update_request.h"
#include "foundation/threads/kof_thread.h"

#include <cstring>

namespace {

// The Unicode place-of-interest sign, which Mac keyboards use for the Command key.
constexpr char16_t k_shortcut_command_sign = 0x2318;
constexpr char16_t k_shortcut_circumflex = 0x005E;

// First link of the lookup chain below. A dynamic_cast of null gives null, so a missing document,
// or an object of another class, travels down the chain as null and the callers test just the end
// result.
KOT_Document *shortcut_document(ZQ_Root *document) { return dynamic_cast<KOT_Document *>(document); }
KOT_View_Master *shortcut_view_master(ZQ_Root *document) {
  KOT_Document *doc = shortcut_document(document);
  return doc ? dynamic_cast<KOT_View_Master *>(doc->get_KOT_page_widget()) : nullptr;
}
KOT_Graphic_Master *shortcut_root_layer(ZQ_Root *document) {
  KOT_View_Master *view = shortcut_view_master(document);
  return view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
}
// Null when the root layer has an edit part of another class. Callers then treat the document as
// having no graph, focus or commands.
HK_Layer_Edit *shortcut_root_edit(ZQ_Root *document) {
  KOT_Graphic_Master *root = shortcut_root_layer(document);
  return root ? dynamic_cast<HK_Layer_Edit *>(root->get_KOT_edit_part()) : nullptr;
}
// The page view's edit part (the view inspector's subject).
ZQ_Root *shortcut_view_edit(ZQ_Root *document) {
  return HK_panel_object(shortcut_view_master(document), "get_KOT_edit_part");
}
KOT_User_Facility *shortcut_facility(ZQ_Root *document) {
  KOT_Document *doc = shortcut_document(document);
  return doc ? doc->get_KOT_user_facility() : nullptr;
}
// Goes from the facility to its companion and from there to the application's edit object. Both
// steps are sent by name, and a null from one step is handed on to the next.
ZQ_Root *shortcut_application_edit(ZQ_Root *document) {
  ZQ_Root *companion = HK_panel_object(shortcut_facility(document), "get_KOT_application_companion");
  return HK_panel_object(companion, "get_KOT_application_edit_object");
}
// Tells whether the subject was really shown: 0 for a missing subject or inspector, for a message
// that could not be sent, and for an inspector that answered 0. Callers use this to choose a
// fallback or to skip bringing the inspector forward.
uint8_t shortcut_show_in(ZQ_Root *subject, ZQ_Root *inspector) {
  uint8_t shown = 0;
  return subject && inspector && HK_panel_send(subject, "KOT_show_in_inspector:", &shown, inspector) ? shown : 0;
}
// The release state the facility's update poller has received: none
// without a poller or before its release information arrived.
uint32_t shortcut_release_status(KOT_User_Facility *facility) {
  KOT_Update_Request *request = KOT_Update_Request::KOT_existing_update_request_for_facility(facility);
  if (!request) return KOT_RELEASE_NONE_YET;
  // The poller replaces the record on its own thread under this lock.
  KOF_Lock *lock = request->get_KOT_lock();
  // The status is copied into a local before unlocking, because the release record may be replaced
  // as soon as the lock is free. Do not keep the record's pointer past the unlock.
  if (lock) lock->KOF_lock();
  KOT_Release_Information *release = request->get_KOT_release_information();
  const uint32_t status = release ? release->get_KOT_release_status() : KOT_RELEASE_NONE_YET;
  if (lock) lock->KOF_unlock();
  return status;
}
// Widens byte by byte, so it suits ASCII text only. The step through unsigned char keeps a byte
// above 0x7F from being sign-extended into a unit such as 0xFFE9.
std::u16string shortcut_units(const char *ascii) {
  std::u16string units;
  for (; *ascii; ++ascii) units.push_back(static_cast<char16_t>(static_cast<unsigned char>(*ascii)));
  return units;
}

}  // namespace

// For the key 'l' this gives " (^l)" for a remote facility and the same with the Command sign for
// the other kinds. The leading space lets callers append it straight to a title.
std::u16string HK_shortcut_key_hint(uint32_t facility_kind, char16_t key) {
  const char16_t sign = facility_kind == KOT_FACILITY_REMOTE ? k_shortcut_circumflex : k_shortcut_command_sign;
  return std::u16string{u' ', u'(', sign, key, u')'};
}

ZQ_DEFINE_CLASS(HK_Shortcuts_Menu, ZQ_Root, {}, {})

extern "C" void HK_shortcuts_menu_class_setup(int32_t phase) {
  // Only phase 1 acts, by asking for the class record; other phases are ignored.
  if (phase == 1) (void)HK_Shortcuts_Menu::KOF_class_record();
}

// The document is kept as a plain pointer, so it must outlive this menu or at least its last use.
// Mode 0 makes HK_shortcut_selected ignore selections until the first build.
HK_Shortcuts_Menu *HK_Shortcuts_Menu::init_HK_with_document(ZQ_Root *document) {
  KOF_init();
  HK_shortcuts_document = document;
  HK_shortcuts_is_read_only = 0;
  HK_shortcuts_mode = 0;
  return this;
}

// The page locator is the one reference held here; the document was not retained and so is not
// released.
HK_Shortcuts_Menu::~HK_Shortcuts_Menu() { ZQ_RELEASE(HK_shortcuts_page_locator); }

// The order of the add calls below fixes the positions that HK_shortcut_selected decodes. A new
// item needs a matching place in HK_Shortcut_Item and in the index corrections there.
void HK_Shortcuts_Menu::HK_control_did_begin_panel(ZQ_Root *control) {
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HK_panel_control_behaviour(control));
  if (!popup) return;
  ZQ_Root *document = HK_shortcuts_document;
  KOT_Document *doc = shortcut_document(document);
  KOT_User_Facility *facility = shortcut_facility(document);
  const uint8_t logged_in = HK_panel_flag(shortcut_application_edit(document), "get_KOT_is_logged_in");
  const uint32_t kind = facility ? facility->get_KOT_type_code() : KOT_FACILITY_LOCAL;
  // The update poller is asked only for facilities that are not remote, so a remote session does
  // not list the release notes item.
  const uint32_t release = kind != KOT_FACILITY_REMOTE ? shortcut_release_status(facility) : KOT_RELEASE_NONE_YET;
  HK_shortcuts_is_read_only = doc && !doc->get_KOTN_is_read_only() ? 1 : 0;
  ZQ_Root *inspector = doc ? doc->KOTN_inspector_controller(nullptr) : nullptr;
  // True when the inspector is visible, is not pinned and follows the selection. Otherwise the
  // items that depend on it are listed but disabled.
  const bool w = inspector && HK_panel_flag(inspector, "get_KOT_is_visible") &&
                 !HK_panel_flag(inspector, "get_KOT_is_pinned") &&
                 HK_panel_flag(inspector, "get_KOT_does_follow_selection");
  HK_Layer_Edit *edit = shortcut_root_edit(document);
  HK_Edit_Commands *commands = edit ? edit->get_HK_edit_commands() : nullptr;
  // Without edit commands the lock state counts as 0, which means unlocked; the items then depend
  // on the inspector's state alone.
  const uint32_t lock = commands ? commands->HK_command_lock_state() : 0;
  KOT_Graphic_Master *graph = edit ? edit->get_HK_current_graph() : nullptr;
  KOT_Graphic_Master *focused = edit ? edit->get_HK_focused_graphic() : nullptr;
  KOT_Graphic_Master *parent = focused ? focused->get_KOT_owning_graph() : nullptr;
  const bool free = lock == 0 && w;

  popup->HK_remove_all_items();
  // An item that does not apply is added disabled rather than left out, so that it still takes up
  // its position. Just the manual, the support mail and the release notes are really omitted.
  auto add = [popup](const std::u16string &title, bool enabled) {
    ZQ_Ref<KOF_Widestring> text(
        (new KOF_Widestring)->KOF_init_from_utf16_units_count(title.data(), static_cast<uint32_t>(title.size())));
    if (HK_Control_Item *item = popup->HK_add_item_with_title(text.get())) item->set_HK_qualifier_enabled(enabled ? 1 : 0);
  };
  // This entry is the pop-up's title. The reported index does not count it, so "Focus" is index 0.
  add(u"Shortcuts", true);
  add(u"Focus", focused && free);
  add(u"Parent", parent && free);
  add(u"Graphic View", free);
  add(u"Layer", free);
  add(u"Graph", graph && free);
  // The title follows the login state, but the position stays the same. Both titles lead to
  // HK_shortcut_login, which decides between ending the session and showing the login page.
  add(shortcut_units(logged_in ? "Logout" : "Login") + HK_shortcut_key_hint(kind, u'l'), free);
  add(kind == KOT_FACILITY_REMOTE ? u"Open" + HK_shortcut_key_hint(kind, u'o') : std::u16string(u"Cloud Documents"), free);
  add(u"App Preferences" + HK_shortcut_key_hint(kind, u','), free);
  // The answer is stored for HK_shortcut_selected. Asking again at selection time could give
  // another answer than the one the visible list was built with.
  HK_shortcuts_offers_manual = HK_facility_kind_offers_manual(kind);
  if (HK_shortcuts_offers_manual) add(std::u16string(u"Manual ") + u'\u2026', true);
  // Support mail is offered only where a deployment set the address.
  ZQ_Ref<KOF_String> support(KOT_new_set_online_address(KOT_ADDRESS_SUPPORT_MAIL));
  HK_shortcuts_offers_email = support ? 1 : 0;
  if (support) add(u"Email Support", free);
  // This item comes last, so leaving it out moves no other item and needs no flag. It appears for
  // a new or an expired version, and only while the shortcuts are free.
  if (free && (release == KOT_RELEASE_NEW_VERSION || release == KOT_RELEASE_EXPIRED))
    add(u"\u26A0\uFE0F Show Update Release Notes \u2026", true);
  // Set after the items and both flags are complete, as this is what lets selections through.
  HK_shortcuts_mode = HK_SHORTCUTS_BUILT;
}

// Turns the visible position into an HK_Shortcut_Item by putting back the omitted items. With the
// manual but no support mail, the release notes sit at 9 and become 10. Without the manual but
// with support mail, "Email Support" sits at 8 and becomes 9.
void HK_Shortcuts_Menu::HK_shortcut_selected(ZQ_Root *control) {
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HK_panel_control_behaviour(control));
  if (!popup || HK_shortcuts_mode != HK_SHORTCUTS_BUILT) return;
  uint32_t index = popup->get_HK_selected_index();
  // Without the manual's or the support item the items after it sit one
  // index up.
  if (!HK_shortcuts_offers_manual && index >= HK_SHORTCUT_MANUAL) ++index;
  // Must follow the manual's correction, because it compares an index in which the manual's place
  // is already counted.
  if (!HK_shortcuts_offers_email && index >= HK_SHORTCUT_EMAIL_SUPPORT) ++index;
  switch (index) {
    case HK_SHORTCUT_FOCUS: HK_shortcut_focus(); break;
    case HK_SHORTCUT_PARENT: HK_shortcut_parent(); break;
    case HK_SHORTCUT_GRAPHIC_VIEW: HK_shortcut_graphic_view(); break;
    case HK_SHORTCUT_LAYER: HK_shortcut_layer(); break;
    case HK_SHORTCUT_GRAPH: HK_shortcut_graph(); break;
    case HK_SHORTCUT_LOGIN: HK_shortcut_login(); break;
    case HK_SHORTCUT_CLOUD_DOCUMENTS: HK_shortcut_cloud_documents(); break;
    case HK_SHORTCUT_APP_PREFERENCES: HK_shortcut_app_preferences(); break;
    case HK_SHORTCUT_MANUAL: HK_shortcut_manual(); break;
    case HK_SHORTCUT_EMAIL_SUPPORT: HK_shortcut_email_support(); break;
    case HK_SHORTCUT_RELEASE_NOTES: HK_shortcut_release_notes(); break;
    default: break;
  }
}

// Asks for the inspector with the root layer as its argument and then shows the root layer's edit
// part in it. Nothing happens if the document, the layer or the inspector is missing.
void HK_Shortcuts_Menu::HK_shortcut_focus() {
  KOT_Document *doc = shortcut_document(HK_shortcuts_document);
  KOT_Graphic_Master *root = shortcut_root_layer(HK_shortcuts_document);
  ZQ_Root *inspector = doc && root ? doc->KOTN_inspector_controller(root) : nullptr;
  if (inspector) shortcut_show_in(root->get_KOT_edit_part(), inspector);
}

// The focus is read again here, since it may have moved after the items were built. Without a
// focused graphic, or when it has no owning graph, nothing is inspected.
void HK_Shortcuts_Menu::HK_shortcut_parent() {
  KOT_Document *doc = shortcut_document(HK_shortcuts_document);
  KOT_Graphic_Master *root = shortcut_root_layer(HK_shortcuts_document);
  HK_Layer_Edit *edit = shortcut_root_edit(HK_shortcuts_document);
  KOT_Graphic_Master *focused = edit ? edit->get_HK_focused_graphic() : nullptr;
  ZQ_Root *inspector = doc && root ? doc->KOTN_inspector_controller(root) : nullptr;
  if (inspector && focused && focused->get_KOT_owning_graph())
    HK_panel_do(inspector, "KOT_inspect:", static_cast<ZQ_Root *>(focused->get_KOT_owning_graph()));
}

void HK_Shortcuts_Menu::HK_shortcut_graphic_view() {
  KOT_Document *doc = shortcut_document(HK_shortcuts_document);
  ZQ_Root *view_edit = shortcut_view_edit(HK_shortcuts_document);
  // The page is chosen before the edit part is shown, so that the inspector opens on that page.
  HK_panel_do(view_edit, "set_KOT_inspector_page:", uint32_t(HK_VIEW_PAGE_GRAPHIC_VIEW));
  shortcut_show_in(view_edit, doc ? doc->KOTN_inspector_controller(nullptr) : nullptr);
}

void HK_Shortcuts_Menu::HK_shortcut_layer() {
  KOT_Document *doc = shortcut_document(HK_shortcuts_document);
  KOT_Graphic_Master *root = shortcut_root_layer(HK_shortcuts_document);
  ZQ_Root *inspector = doc && root ? doc->KOTN_inspector_controller(root) : nullptr;
  if (inspector) HK_panel_do(inspector, "KOT_inspect:", static_cast<ZQ_Root *>(root));
}

// Prefers the edit part of the current graph. Without one, or if the inspector does not show it,
// the page view's edit part is shown in its place.
void HK_Shortcuts_Menu::HK_shortcut_graph() {
  KOT_Document *doc = shortcut_document(HK_shortcuts_document);
  KOT_Graphic_Master *root = shortcut_root_layer(HK_shortcuts_document);
  HK_Layer_Edit *edit = shortcut_root_edit(HK_shortcuts_document);
  ZQ_Root *inspector = doc && root ? doc->KOTN_inspector_controller(root) : nullptr;
  if (!inspector) return;
  KOT_Graphic_Master *graph = edit ? edit->get_HK_current_graph() : nullptr;
  if (graph && shortcut_show_in(graph->get_KOT_edit_part(), inspector)) return;
  shortcut_show_in(shortcut_view_edit(HK_shortcuts_document), inspector);
}

// Shared way to the application pages: picks the page on the application's edit object, shows that
// object and, if asked, sends the inspector KOT_show_inspector. That last step is skipped when the
// object was not shown.
void HK_Shortcuts_Menu::show_application_page(uint32_t page, bool bring_front) {
  KOT_Document *doc = shortcut_document(HK_shortcuts_document);
  ZQ_Root *application = shortcut_application_edit(HK_shortcuts_document);
  ZQ_Root *inspector = doc && application ? doc->KOTN_inspector_controller(application) : nullptr;
  if (!inspector) return;
  HK_panel_do(application, "set_KOT_inspector_page:", page);
  if (shortcut_show_in(application, inspector) && bring_front) HK_panel_do(inspector, "KOT_show_inspector");
}

void HK_Shortcuts_Menu::HK_shortcut_login() {
  // A logged-in browser user's "Logout" ends the session; otherwise the
  // application inspector's login page shows.
  auto *application = dynamic_cast<KOT_Application_Edit_Object *>(shortcut_application_edit(HK_shortcuts_document));
  // A nonzero answer means the logout request was taken, and the login page must then stay closed.
  // An application object of another class goes straight to the login page.
  if (application && application->KOT_request_front_end_logout()) return;
  show_application_page(HK_APP_PAGE_LOGIN, true);
}

void HK_Shortcuts_Menu::HK_shortcut_cloud_documents() {
  KOT_Document *doc = shortcut_document(HK_shortcuts_document);
  ZQ_Root *view_edit = shortcut_view_edit(HK_shortcuts_document);
  HK_panel_do(view_edit, "set_KOT_inspector_page:", uint32_t(HK_VIEW_PAGE_CLOUD_DOCUMENTS));
  shortcut_show_in(view_edit, doc ? doc->KOTN_inspector_controller(nullptr) : nullptr);
}

void HK_Shortcuts_Menu::HK_shortcut_app_preferences() { show_application_page(HK_APP_PAGE_PREFERENCES, false); }

void HK_Shortcuts_Menu::HK_shortcut_manual() {
  KOT_Document *doc = shortcut_document(HK_shortcuts_document);
  HK_Layer_Edit *edit = shortcut_root_edit(HK_shortcuts_document);
  // The locator member is passed by reference, so the one made by the first call is kept for later
  // calls and released in the destructor.
  HK_open_manual_for_window(HK_shortcuts_page_locator, shortcut_facility(HK_shortcuts_document),
                            edit ? edit->get_HK_focused_graphic() : nullptr, doc ? doc->get_KOTN_window() : nullptr);
}

uint8_t HK_facility_kind_offers_manual(uint32_t facility_kind) {
  if (facility_kind != KOT_FACILITY_REMOTE) return 1;
  // The address is made only to see whether one is set; the reference is dropped on return.
  ZQ_Ref<KOF_String> address(KOT_new_set_online_address(KOT_ADDRESS_ONLINE_MANUAL));
  return address ? 1 : 0;
}

uint8_t HK_open_manual_for_window(KOT_Manual_Page_Locator *&locator, KOT_User_Facility *facility,
                                  ZQ_Root *focused_graphic, ZQ_Root *window) {
  if (facility && facility->get_KOT_type_code() == KOT_FACILITY_REMOTE) {
    // A browser opens only an address a deployment set; none, no manual.
    ZQ_Ref<KOF_String> address(KOT_new_set_online_address(KOT_ADDRESS_ONLINE_MANUAL));
    return address ? facility->KOT_open_url(address.get()) : 0;
  }
  // The locator is made once, with the facility of that first call. Later calls with the same
  // `locator` reuse it even if they pass another facility. The caller owns it and must release it.
  if (!locator) {
    ZQ_Ref<KOF_String> name(KOF_new_string("Zentrac"));
    locator = (new KOT_Manual_Page_Locator)->KOT_init_with_user_facility_name(facility, name.get());
  }
  return focused_graphic ? locator->KOT_show_help_page_for_window(focused_graphic, window)
                         : locator->KOT_show_manual_home(window);
}

void HK_Shortcuts_Menu::HK_shortcut_email_support() { show_application_page(HK_APP_PAGE_SUPPORT, true); }

void HK_Shortcuts_Menu::HK_shortcut_release_notes() { show_application_page(HK_APP_PAGE_RELEASE_NOTES, true); }
