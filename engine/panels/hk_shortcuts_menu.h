// The status bar's "Shortcuts" pop-up: items that open the inspector on
// parts of the document (focus, parent graph, graphic view, layer, graph),
// the account login, the cloud documents, the application preferences,
// the manual, the support mail and the update's release notes. The items
// are rebuilt each time the pop-up opens, so that titles and enabling
// follow the document's state.
#pragma once

#include "foundation/core/zq_root.h"

#include <string>

class KOT_Manual_Page_Locator;
class KOT_User_Facility;

// The selectable items, as the pop-up reports them (after the title).
enum HK_Shortcut_Item : uint32_t {
  HK_SHORTCUT_FOCUS = 0,
  HK_SHORTCUT_PARENT = 1,
  HK_SHORTCUT_GRAPHIC_VIEW = 2,
  HK_SHORTCUT_LAYER = 3,
  HK_SHORTCUT_GRAPH = 4,
  HK_SHORTCUT_LOGIN = 5,
  HK_SHORTCUT_CLOUD_DOCUMENTS = 6,
  HK_SHORTCUT_APP_PREFERENCES = 7,
  HK_SHORTCUT_MANUAL = 8,
  HK_SHORTCUT_EMAIL_SUPPORT = 9,
  HK_SHORTCUT_RELEASE_NOTES = 10,
};

// The application inspector's pages the shortcuts open.
enum HK_Application_Inspector_Page : uint32_t {
  HK_APP_PAGE_PREFERENCES = 1,
  HK_APP_PAGE_SUPPORT = 6,
  HK_APP_PAGE_LOGIN = 21,
  HK_APP_PAGE_RELEASE_NOTES = 25,
};

// The view inspector's pages of the page view's edit part.
enum HK_View_Inspector_Page : uint32_t {
  HK_VIEW_PAGE_GRAPHIC_VIEW = 1,
  HK_VIEW_PAGE_CLOUD_DOCUMENTS = 3,
};

// The menu's mode once its items are built (selections are carried out
// only then).
inline constexpr uint32_t HK_SHORTCUTS_BUILT = 2;

class HK_Shortcuts_Menu : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Shortcuts_Menu)

  ZQ_Root *HK_shortcuts_document = nullptr;  // not retained
  uint8_t HK_shortcuts_is_read_only = 0;
  uint32_t HK_shortcuts_mode = 0;
  uint8_t HK_shortcuts_offers_email = 0;  // the last build listed "Email Support"
  uint8_t HK_shortcuts_offers_manual = 1;  // the last build listed "Manual …"
  KOT_Manual_Page_Locator *HK_shortcuts_page_locator = nullptr;  // made on first use

  virtual HK_Shortcuts_Menu *init_HK_with_document(ZQ_Root *document);
  // The pop-up (its public graphic or behaviour) is about to open.
  virtual void HK_control_did_begin_panel(ZQ_Root *control);
  // The pop-up's action: the operation of the selected index.
  virtual void HK_shortcut_selected(ZQ_Root *control);
  virtual void HK_shortcut_focus();
  virtual void HK_shortcut_parent();
  virtual void HK_shortcut_graphic_view();
  virtual void HK_shortcut_layer();
  virtual void HK_shortcut_graph();
  virtual void HK_shortcut_login();
  virtual void HK_shortcut_cloud_documents();
  virtual void HK_shortcut_app_preferences();
  virtual void HK_shortcut_manual();
  virtual void HK_shortcut_email_support();
  virtual void HK_shortcut_release_notes();

  uint32_t get_HK_shortcuts_mode() { return HK_shortcuts_mode; }

 protected:
  ~HK_Shortcuts_Menu() override;

 private:
  void show_application_page(uint32_t page, bool bring_front);
};

// The key hint of a key for a facility kind: " (", the modifier sign (the
// circumflex for a server-side facility, the Command sign otherwise), the
// key and ")"; UTF-16.
std::u16string HK_shortcut_key_hint(uint32_t facility_kind, char16_t key);

// Whether a facility of the kind offers the manual: a browser session only
// where a deployment set the manual's address, a desktop window always
// (it has the manual of the build).
uint8_t HK_facility_kind_offers_manual(uint32_t facility_kind);

// The manual for a document's window, as the status bar's manual button
// and the shortcuts' manual item open it: a server-side facility opens the
// online manual's address itself; otherwise the manual page locator (made
// on first use into `locator`, a reference the caller keeps) opens the
// help page of the focused graphic, or the manual's start page without
// one. Answers whether the address was handed on.
uint8_t HK_open_manual_for_window(KOT_Manual_Page_Locator *&locator, KOT_User_Facility *facility,
                                  ZQ_Root *focused_graphic, ZQ_Root *window);

extern "C" void HK_shortcuts_menu_class_setup(int32_t phase);
