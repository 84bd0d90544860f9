// The target of the application menu and the help items: the maker's web
// pages, the manuals, the inspector's console, preferences and login pages,
// the about window and the plug-in loader. The maker's addresses are
// settings (standard preferences); the web pages' defaults are neutral
// placeholders, the mail addresses have none (what would name one is left
// out while it is not set). An address handed to the desktop must be
// http, https or mailto.
#pragma once

#include "foundation/core/zq_root.h"

#include <string>

class KOF_String;
class KOI_Menu_Item;
class KOI_Window;

// Inspector pages the application menu opens.
enum EX_Inspector_Page : uint32_t {
  EX_INSPECTOR_PAGE_PREFERENCES = 1,
  EX_INSPECTOR_PAGE_CONSOLE = 3,
  EX_INSPECTOR_PAGE_LOGIN = 21,
};

// The maker's addresses: the setting's key and its default ("": none).
struct EX_Maker_Address {
  const char *key;
  const char *default_value;
};
inline constexpr EX_Maker_Address EX_DOWNLOAD_PAGE = {"EX_download_page_address", "https://example.invalid/download"};
inline constexpr EX_Maker_Address EX_DEVELOPER_PAGE = {"EX_developer_page_address", "https://example.invalid/developer"};
inline constexpr EX_Maker_Address EX_PRODUCT_PAGE = {"EX_product_page_address", "https://example.invalid/product"};
inline constexpr EX_Maker_Address EX_HOME_PAGE = {"EX_home_page_address", "https://example.invalid/"};
inline constexpr EX_Maker_Address EX_SUPPORT_MAIL = {"EX_support_mail_address", ""};
inline constexpr EX_Maker_Address EX_SALES_MAIL = {"EX_sales_mail_address", ""};

// The address's setting, else its default.
std::string EX_maker_address(const EX_Maker_Address &address);

class EX_App_Menu_UI : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_App_Menu_UI)

  KOI_Menu_Item *EX_check_for_update_menu_item = nullptr;  // outlets, not owned
  KOI_Menu_Item *EX_separator_menu_item = nullptr;

  // Configuration type 0 hides Check for Update and its separator.
  virtual void awakeFromNib();
  virtual void EX_show_update_web_page(ZQ_Root *sender);
  virtual void EX_show_how_to_automate_graphs(ZQ_Root *sender);
  virtual void EX_show_quorvel_builder_user_manual(ZQ_Root *sender);
  virtual void EX_show_community_forums(ZQ_Root *sender);
  virtual void EX_show_graph_user_manual(ZQ_Root *sender);
  virtual void EX_show_quorvel_code_reference_manual(ZQ_Root *sender);
  virtual void EX_show_quorvel_server_reference_manual(ZQ_Root *sender);
  virtual void EX_show_check_for_update(ZQ_Root *sender);
  virtual void EX_show_support(ZQ_Root *sender);
  // Console and preferences wait for a login the application requires.
  virtual void EX_show_console(ZQ_Root *sender);
  virtual void EX_show_preferences(ZQ_Root *sender);
  virtual void EX_show_login(ZQ_Root *sender);
  virtual void EX_show_about(ZQ_Root *sender);
  virtual void EX_show_quorvel_admin(ZQ_Root *sender);
  virtual void EX_show_plugin_loader(ZQ_Root *sender);

  // The current document's window; with no current document, a new
  // default document's. Nil when neither has a kit window.
  static KOI_Window *EX_front_window();
  // Opens the address through the desktop; when that fails the message
  // goes to standard output and an alert "No Internet Connection" with
  // one "OK" shows it. An address outside http, https and mailto is
  // refused with a report. YES when it opened.
  static uint8_t EX_open_web_page_message(KOF_String *address, KOF_String *message);
  // The application edit object shows the inspector page in the current
  // document's inspector, else the delegate's shared one.
  static void EX_show_inspector_page(uint32_t page);

  KOI_Menu_Item *get_EX_check_for_update_menu_item() { return EX_check_for_update_menu_item; }
  void set_EX_check_for_update_menu_item(KOI_Menu_Item *value) { EX_check_for_update_menu_item = value; }
  KOI_Menu_Item *get_EX_separator_menu_item() { return EX_separator_menu_item; }
  void set_EX_separator_menu_item(KOI_Menu_Item *value) { EX_separator_menu_item = value; }
};
