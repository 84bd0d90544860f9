// Two small inspectors every document can show: the overview inspector
// shows the help page of the edited graphic's kind in a web view, styled
// for the interface theme; the error inspector stands in when no real
// inspector can be shown and says why ("No Widget", "No Editor", "No
// Inspector" or "Unspecified Error").
#pragma once

#include "editors/framework/hke_editor.h"

#include <cstdint>
#include <string>

class KOF_String;
class KOF_Widestring;
class KOT_Editor_Information;

// The interface theme whose pages are white on black.
inline constexpr uint32_t HKE_THEME_DARK = 4;

// The overview page made from a help file's content for the theme.
std::string HKE_overview_page_text(const std::string &content, uint32_t theme);

class HKE_Overview_Editor : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKE_Overview_Editor)

  ZQ_Root *overview_webview = nullptr;     // bound to "overview_webview"
  // The web view made over the template's "overview_webview" graphic when
  // that is a placeholder graphic rather than a web view; owned.
  ZQ_Root *page_web_view = nullptr;
  ZQ_Root *overview_edit_part = nullptr;   // not retained
  int32_t shown_theme = 0;
  // Set once a page was shown for shown_theme (a theme type of 0 is a
  // theme like any other).
  uint8_t page_shown = 0;

  HKE_Overview_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_broadcast_interface_theme() override;
  virtual void HKE_begin_panel_change() {}
  virtual void HKE_end_panel_change() {}
  virtual void HKE_show_overview_tab();
  virtual void HKE_refresh_overview_page();
  virtual void HKE_load_overview_page();
  // Where the page goes: the bound web view, else one made over the bound
  // placeholder graphic in its page's view; nil when there is neither.
  virtual ZQ_Root *HKE_overview_page_view();
  ZQ_Root *get_HKE_overview_webview() { return overview_webview; }
  int32_t get_HKE_shown_theme() { return shown_theme; }

 protected:
  ~HKE_Overview_Editor() override;
};

class HKE_Error_Editor : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKE_Error_Editor)

  ZQ_Root *error_label = nullptr;       // bound to "error_label"
  ZQ_Root *error_edit_part = nullptr;   // not retained
  KOF_Widestring *error_text = nullptr; // owned: the text last shown

  HKE_Error_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  // The class's editor information: its own class in bundle "Quorvel_HKE".
  static KOT_Editor_Information *get_HKE_editor_information();
  static KOT_Editor_Information *get_KOT_class_editor_information();
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  virtual void HKE_begin_panel_change() {}
  virtual void HKE_end_panel_change() {}
  virtual void HKE_show_error_tab();
  virtual void HKE_refresh_error_label();
  KOF_Widestring *get_HKE_error_text() { return error_text; }
  ZQ_Root *get_HKE_error_label() { return error_label; }

 protected:
  ~HKE_Error_Editor() override;
};

extern "C" {
// The label of an error kind: 1 "No Widget", 2 "No Editor", 3 "No
// Inspector", any other "Unspecified Error".
const char *HKE_error_kind_text(uint32_t kind);
void HKE_error_editor_class_setup(int32_t mode);
void HKE_overview_editor_class_setup(int32_t mode);
}
