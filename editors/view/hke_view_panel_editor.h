// What the print, magnifier, program and metadata panels of a graphic view
// share: they inspect the view master of a page (refusing anything else
// with one console line), keep its page layer and document, mark the
// document changed when they commit a change, and show a single tab
// template of the editor bundle. The panels' layout names and the
// registration names each layout carries are listed here once, for the
// template writer and for the panels themselves.
#pragma once

#include <cstdint>
#include <string>

#include "editors/framework/hke_control_bindings.h"
#include "editors/framework/hke_editor.h"

class KOF_String;
class KOT_Page_Layer;
class KOT_View_Master;

class HKE_Graphic_View_Panel_Editor : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKE_Graphic_View_Panel_Editor)

  KOT_View_Master *view_master = nullptr;  // not owned: the inspected view
  KOT_Page_Layer *page_layer = nullptr;    // not owned
  ZQ_Root *document = nullptr;             // not owned: the page layer's
  KOF_String *last_alert_title = nullptr;    // owned
  KOF_String *last_alert_message = nullptr;  // owned

  HKE_Graphic_View_Panel_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  // The view master of a page.
  ZQ_Class *get_KOT_edited_class() override;
  // Refuses other objects (a console line); takes the page layer and its
  // document.
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_forget_object(ZQ_Root *object) override;

  // Changes: nothing before, the document marked changed after.
  virtual void HKE_prepare_change() {}
  virtual void HKE_commit_change();
  // The view's edit part picks its default inspector page.
  virtual void HKE_reset_inspector_page();
  // The kind of the inspector's user facility (1 local, 2 served user).
  uint32_t HKE_facility_kind();

  // The alert panel (kind 1) of an engine control's behaviour; nil for
  // other controls.
  virtual ZQ_Root *HKE_alert_selector_for_control(ZQ_Root *control);
  // Fills and runs the control's alert panel with this inspector as target
  // and the action; the title and message are kept as the last alert's
  // (also when no panel could be obtained). 1 when a panel ran.
  uint8_t run_alert(ZQ_Root *control, const char *action, const char *title, const std::string &message,
                        const char *first, const char *second);
  KOF_String *get_HKE_last_alert_title() { return last_alert_title; }
  KOF_String *get_HKE_last_alert_message() { return last_alert_message; }

  KOT_View_Master *get_HKE_view_master() { return view_master; }
  KOT_Page_Layer *get_HKE_page_layer() { return page_layer; }
  ZQ_Root *get_HKE_document() { return document; }

 protected:
  ~HKE_Graphic_View_Panel_Editor() override;
  // One tab template (no title) of the editor bundle, filled by the
  // operation, installed.
  void build_single_tab(const char *layout, uint32_t group, const char *title, const char *fill);
  void build_tab_list(const char *const *layouts, const char *const *titles, const char *const *fills,
                      uint32_t count, uint32_t group);
  // Registers the names of the table with outlets and actions (nil entries
  // for neither).
  using Binding = HKE_Control_Binding;
  void bind(const Binding *bindings, uint32_t count);
  // Whether the view lies in the inspector's host view.
  bool in_host(ZQ_Root *view);
  // Formats a text field (type 1 text, 2 number) with the application's
  // shared formatter of the kind.
  enum Formatter_Kind { TEXT_FORMATTER, NUMBER_FORMATTER, INTEGER_FORMATTER };
  void format_field(ZQ_Root *field, uint32_t type, Formatter_Kind kind);
  // The application's shared formatter of the kind (none without one).
  ZQ_Root *shared_formatter(Formatter_Kind kind);
  // Reports a message beside the view through the application companion.
  void report(const char *message, ZQ_Root *view);
};

// ---- Control helpers shared by the panels ----
// Kit controls and engine controls alike.
void HKE_view_enable(ZQ_Root *control, uint8_t enabled);
uint8_t HKE_view_is_enabled(ZQ_Root *control);
// Empties a pop-up and adds the titles.
void HKE_view_fill_popup(ZQ_Root *popup, const char *const *titles, uint32_t count);
// Enables or disables one item of a pop-up.
void HKE_view_enable_popup_item(ZQ_Root *popup, uint32_t index, uint8_t enabled);
// The text of a label outlet ("" without one).
std::string HKE_view_label_text(ZQ_Root *label);
// A text field's text, its whole number (0xFFFFFFFF when empty or not a
// whole number from 0 to 4294967294).
std::string HKE_view_field_text(ZQ_Root *field);
void HKE_view_show_field_text(ZQ_Root *field, const std::string &utf8);
void HKE_view_set_placeholder(ZQ_Root *field, const char *utf8);
// Copies the UTF-8 text into the byte string.
void HKE_view_set_string(KOF_String *string, const char *utf8);
// The pretty number texts.
std::string HKE_view_unsigned_text(uint32_t value);
std::string HKE_view_double_text(double value);

// ---- The panels' layouts ----
inline constexpr uint32_t HKE_VIEW_PANEL_TEMPLATE_COUNT = 11;
const char *HKE_view_panel_template_name_at(uint32_t index);
const char *const *HKE_view_panel_template_names_of(uint32_t index);
// Writes "<name>.zqibook" for each panel layout into the folder; 1 when
// all were written.
uint8_t HKE_write_view_panel_templates(KOF_String *folder);

extern "C" void HKE_graphic_view_panel_editor_class_setup(int32_t mode);
