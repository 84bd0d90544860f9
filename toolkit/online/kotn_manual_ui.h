// The in-application manual browser: a window with a web view of the
// manual pages kept in a local folder and one of the maker's forums, and a
// forums sign-up form that composes an e-mail request. It moves among a
// start page, a contents page, back and forward, shows an error page when
// a page fails, and hands every mail link and every link aimed at a new
// window to the desktop. Decisions answer a policy: 0 ignore, 1 proceed.
#pragma once

#include "foundation/core/zq_root.h"

#include <string>

class KOF_String;
class KOI_Window;

enum KOTN_Manual_Content : uint32_t {
  KOTN_CONTENT_MANUAL = 0,
  KOTN_CONTENT_FORUMS = 1,
  KOTN_CONTENT_SIGN_UP = 2,
};

enum KOTN_Manual_Platform : uint32_t {
  KOTN_PLATFORM_NONE = 0,
  KOTN_PLATFORM_MAC = 1,
  KOTN_PLATFORM_IOS = 2,
};

enum KOTN_Manual_Policy : uint32_t {
  KOTN_POLICY_IGNORE = 0,
  KOTN_POLICY_PROCEED = 1,
};

// One set of pages (the strings are owned by the set's owner).
struct KOTN_Page_Set {
  KOF_String *base = nullptr;
  KOF_String *home = nullptr;
  KOF_String *start = nullptr;
  KOF_String *contents = nullptr;
};

class KOTN_Manual_UI : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOTN_Manual_UI)

  ZQ_Root *KOTN_window = nullptr;
  ZQ_Root *KOTN_switch_view = nullptr;
  ZQ_Root *KOTN_manual_webview = nullptr;
  ZQ_Root *KOTN_forums_webview = nullptr;
  ZQ_Root *KOTN_forums_signup_view = nullptr;
  ZQ_Root *KOTN_done_button = nullptr;
  ZQ_Root *KOTN_navigation_segmented_control = nullptr;
  ZQ_Root *KOTN_switch_view_content_type_segmented_control = nullptr;
  ZQ_Root *KOTN_open_forums_in_web_browser_button = nullptr;
  ZQ_Root *KOTN_forums_real_name_text_field = nullptr;
  ZQ_Root *KOTN_forums_user_name_text_field = nullptr;
  ZQ_Root *KOTN_forums_password_text_field = nullptr;
  ZQ_Root *KOTN_forums_email_address_text_field = nullptr;
  ZQ_Root *KOTN_forums_email_request_button = nullptr;
  ZQ_Root *KOTN_forums_real_name_indicator_text_field = nullptr;
  ZQ_Root *KOTN_forums_user_name_indicator_text_field = nullptr;
  ZQ_Root *KOTN_forums_password_indicator_text_field = nullptr;
  ZQ_Root *KOTN_forums_email_address_indicator_text_field = nullptr;
  ZQ_Root *KOTN_manual_search_field = nullptr;
  KOI_Window *sheet_host = nullptr;  // not owned
  ZQ_Root *KOTN_current_webview = nullptr;  // not owned
  KOF_String *manual_folder = nullptr;      // owned
  KOTN_Page_Set manual_pages;               // owned strings
  KOTN_Page_Set forums_pages;               // owned strings
  KOTN_Page_Set current_pages;              // the manual's or the forums' strings
  KOF_String *current_page = nullptr;       // owned
  uint8_t shows_start = 0;
  uint8_t shows_contents = 0;
  uint32_t platform = KOTN_PLATFORM_NONE;
  uint32_t selected_page_segment = 1;
  uint32_t content_type = KOTN_CONTENT_MANUAL;
  uint8_t has_window = 0;
  ZQ_Root *window_loader = nullptr;  // owned: keeps the layout's objects alive

  static void KOTN_set_shows_content_type_control(uint8_t flag);
  static void KOTN_set_shows_content_switch(uint8_t flag) { KOTN_set_shows_content_type_control(flag); }
  static uint8_t KOTN_shows_content_type_control();

  // Loads the layout "KOTN_Manual_UI" of the bundle "Quorvel_KOT"; without
  // it the object works without a window ("Error loading nib file
  // KOTN_Manual_UI" reported).
  KOTN_Manual_UI *KOF_init() override;
  virtual void KOTN_set_manual_folder(KOF_String *path);
  virtual void KOTN_set_platform(KOF_String *name);
  virtual void KOTN_switch_to_content(uint32_t type);
  virtual void KOTN_show_start_page();
  virtual void KOTN_show_contents_page();
  virtual void KOTN_show_forums();
  virtual void KOTN_load_file(KOF_String *path);
  virtual void KOTN_load_current_page();
  virtual void KOTN_show_manual_error_page();
  virtual void KOTN_show_forums_error_page();
  virtual void KOTN_navigate(ZQ_Root *sender);
  // The navigation control's action for a segment (0 mail, 1 start, 2
  // contents, 3 back, 4 forward).
  virtual void KOTN_navigate_to_segment(uint32_t segment);
  virtual void KOTN_content_type_changed(ZQ_Root *sender);
  virtual void KOTN_done(ZQ_Root *sender);
  virtual uint8_t KOTN_window_should_close(ZQ_Root *sender);
  virtual void KOTN_open_forums_in_web_browser(ZQ_Root *sender);
  virtual void KOTN_open_online_manual(ZQ_Root *sender);
  virtual void KOTN_mail_support_about_manual();
  // Sign-up form: indicators and the request button follow the four fields.
  virtual uint8_t KOTN_validate_forums_account_entries(ZQ_Root *sender);
  virtual void KOTN_make_forums_account(ZQ_Root *sender);
  virtual void KOTN_email_support_regarding_forums_signup(ZQ_Root *sender);
  virtual void KOTN_control_text_did_change(ZQ_Root *notification);
  // The mail text of the sign-up form (no password line: a password never
  // goes into a mail).
  virtual void KOTN_compose_signup_mail_subject_opening(KOF_String *out, KOF_String *subject, KOF_String *opening);

  // Web view decisions.
  virtual uint32_t KOTN_decide_navigation_to(KOF_String *url);
  virtual uint32_t KOTN_decide_new_window_for_frame_name(KOF_String *url, KOF_String *frame_name);
  virtual void KOTN_did_finish_load(KOF_String *url);
  virtual void KOTN_did_fail_load_in_forums_error(uint8_t in_forums, KOF_String *error);

  uint32_t get_KOTN_platform() { return platform; }
  uint32_t get_KOTN_content_type() { return content_type; }
  uint32_t get_KOTN_selected_page_segment() { return selected_page_segment; }
  KOF_String *get_KOTN_current_page() { return current_page; }
  KOF_String *get_KOTN_manual_folder() { return manual_folder; }
  KOF_String *get_KOTN_current_start() { return current_pages.start; }
  KOF_String *get_KOTN_current_contents() { return current_pages.contents; }
  KOF_String *get_KOTN_current_home() { return current_pages.home; }
  ZQ_Root *get_KOTN_current_webview() { return KOTN_current_webview; }
  uint8_t get_KOTN_has_window() { return has_window; }

#define KOTN_MANUAL_OUTLET(name) \
  ZQ_Root *get_##name() { return name; } \
  void set_##name(ZQ_Root *value) { name = value; }
  KOTN_MANUAL_OUTLET(KOTN_window)
  KOTN_MANUAL_OUTLET(KOTN_switch_view)
  KOTN_MANUAL_OUTLET(KOTN_manual_webview)
  KOTN_MANUAL_OUTLET(KOTN_forums_webview)
  KOTN_MANUAL_OUTLET(KOTN_forums_signup_view)
  KOTN_MANUAL_OUTLET(KOTN_done_button)
  KOTN_MANUAL_OUTLET(KOTN_navigation_segmented_control)
  KOTN_MANUAL_OUTLET(KOTN_switch_view_content_type_segmented_control)
  KOTN_MANUAL_OUTLET(KOTN_open_forums_in_web_browser_button)
  KOTN_MANUAL_OUTLET(KOTN_forums_real_name_text_field)
  KOTN_MANUAL_OUTLET(KOTN_forums_user_name_text_field)
  KOTN_MANUAL_OUTLET(KOTN_forums_password_text_field)
  KOTN_MANUAL_OUTLET(KOTN_forums_email_address_text_field)
  KOTN_MANUAL_OUTLET(KOTN_forums_email_request_button)
  KOTN_MANUAL_OUTLET(KOTN_forums_real_name_indicator_text_field)
  KOTN_MANUAL_OUTLET(KOTN_forums_user_name_indicator_text_field)
  KOTN_MANUAL_OUTLET(KOTN_forums_password_indicator_text_field)
  KOTN_MANUAL_OUTLET(KOTN_forums_email_address_indicator_text_field)
  KOTN_MANUAL_OUTLET(KOTN_manual_search_field)
#undef KOTN_MANUAL_OUTLET

 protected:
  ~KOTN_Manual_UI() override;

 private:
  void fill_manual_pages();
  void load_into_current(const std::string &address);
  // Loads the library bundle's page resource of that name (type "html");
  // nothing when the bundle lacks it.
  void load_error_page(const char *name);
  bool is_mail_address(const std::string &address) const;
  void open_by_desktop(const std::string &address);
};
