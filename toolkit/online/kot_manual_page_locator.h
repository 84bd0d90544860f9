// The application's one entry to the online manual: it knows the manual's
// base address (the online manual address setting followed by the manual
// name) and opens it, through the workspace, for every request of the
// menus, inspectors and chart tasks. The page asked for is not used: the
// online manual always opens at its base address.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;

class KOT_Manual_Page_Locator : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Manual_Page_Locator)

  KOF_String *base_address = nullptr;  // owned
  KOF_String *start_page = nullptr;    // owned; "Introduction/index.html"
  ZQ_Root *user_facility = nullptr;    // not owned
  KOF_String *manual_name = nullptr;   // owned
  ZQ_Root *reserved = nullptr;         // always nil

  // Makes the shared locator once (later calls change nothing) and
  // answers it; the start page may be nil (the default).
  static KOT_Manual_Page_Locator *KOT_make_shared_manual_page_locator_name_start_page(ZQ_Root *facility,
                                                                                      KOF_String *name,
                                                                                      KOF_String *start);
  // The same, under the name the application's launch uses.
  static KOT_Manual_Page_Locator *KOT_make_shared_manual_locator_name_start_page(ZQ_Root *facility, KOF_String *name,
                                                                                 KOF_String *start) {
    return KOT_make_shared_manual_page_locator_name_start_page(facility, name, start);
  }
  // Nil before it is made.
  static KOT_Manual_Page_Locator *get_KOT_shared_manual_page_locator();
  static KOT_Manual_Page_Locator *get_KOT_shared_manual_locator() { return get_KOT_shared_manual_page_locator(); }

  KOT_Manual_Page_Locator *KOF_init() override;
  virtual KOT_Manual_Page_Locator *KOT_init_with_user_facility_name_start_page(ZQ_Root *facility, KOF_String *name,
                                                                               KOF_String *start);
  virtual KOT_Manual_Page_Locator *KOT_init_with_user_facility_name(ZQ_Root *facility, KOF_String *name);
  // The inspector's form of the same: a locator of the named manual.
  virtual KOT_Manual_Page_Locator *KOT_init_with_user_facility_manual_name(ZQ_Root *facility, KOF_String *manual_name);
  // Base address := online manual address + manual name.
  virtual void KOT_update_base_address();

  // Each opens the base address; answers whether the workspace took it.
  virtual uint8_t KOT_show_manual(ZQ_Root *sender);
  virtual uint8_t KOT_show_manual_for_menu(ZQ_Root *sender);
  virtual uint8_t KOT_show_manual_page_sender(KOF_String *page, ZQ_Root *sender);
  virtual uint8_t KOT_show_start_page(ZQ_Root *sender);
  virtual uint8_t KOT_show_help_for_graphic_sender(ZQ_Root *graphic, ZQ_Root *sender);
  virtual uint8_t KOT_show_help_for_task_sender(ZQ_Root *task, ZQ_Root *sender);
  // The document status bar's and shortcuts menu's requests for a window:
  // the help page of a graphic's edit-part class, and the manual's start
  // page. Each opens the base address, as every request does.
  virtual uint8_t KOT_show_help_page_for_window(ZQ_Root *graphic, ZQ_Root *window);
  virtual uint8_t KOT_show_manual_home(ZQ_Root *window);
  // The inspector's manual button: the help page of the object's kind, or
  // the manual's start page without an object.
  virtual uint8_t KOT_show_manual_page_for_window(ZQ_Root *object, ZQ_Root *window);
  // The menus' and chart tasks' requests for a window: the window, the
  // chapter and the task controller are not used, each opens the base
  // address.
  virtual uint8_t KOT_show_manual_for_window(ZQ_Root *window);
  virtual uint8_t KOT_open_manual_for_window(ZQ_Root *window);
  virtual uint8_t KOT_show_chapter_for_window(KOF_String *chapter, ZQ_Root *window);
  virtual uint8_t KOT_show_help_for_controller_for_window(ZQ_Root *controller, ZQ_Root *window);
  // The maker's community forums (the forums address setting).
  virtual uint8_t KOT_show_forums_for_window(ZQ_Root *window);
  // Opens the base address (the server-side facility's own opening, else
  // the workspace's).
  virtual uint8_t KOT_open_base_address();

  KOF_String *get_KOT_base_address() { return base_address; }
  void set_KOT_base_address(KOF_String *value);
  KOF_String *get_KOT_start_page() { return start_page; }
  void set_KOT_start_page(KOF_String *value);
  KOF_String *get_KOT_manual_name() { return manual_name; }
  ZQ_Root *get_KOT_user_facility() { return user_facility; }

 protected:
  ~KOT_Manual_Page_Locator() override;
};

// The start page a locator opens without one given.
constexpr const char *KOT_MANUAL_DEFAULT_START_PAGE = "Introduction/index.html";
