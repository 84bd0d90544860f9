// The engine-drawn forms of the toolkit's alert, enter-data and
// information panels: each loads its template book from the engine bundle
// as a panel page, binds the page's named controls through a template
// outlet binder and shows the page inside an inspector background. The
// engine's start-up registers them as the implementation classes of
// their toolkit panels.
#pragma once

#include "toolkit/model/view/kot_selector_panels.h"

class HKF_Selector_Inspector_Background;
class KOI_View;
class KOT_Graphic_Master;
class KOT_View_Master;
class ZQPUBLIC_GraphicDocument;

// Loads a panel's template into the panel: controls document, content
// view, binder (owner the panel, number its variant), presenter with the
// background kind, panel page and cleared fills, then the controls are
// configured. `missing` is the console note when the template is not in
// the engine bundle. YES when loaded.
uint8_t HK_load_panel_template(KOT_Selector_Panel *panel, KOF_String *name, const char *missing,
                               uint32_t background_kind, ZQ_Root **background_graphic);
// The panel's presenter as the engine makes it (nil before loading).
HKF_Selector_Inspector_Background *HK_panel_background(KOT_Selector_Panel *panel);
// The control behaviour a panel is run for: its control graphic's page
// view, page layer and document.
struct HK_Panel_Run_Place {
  ZQ_Root *widget = nullptr;
  ZQ_Root *page = nullptr;
  ZQ_Root *host_view = nullptr;
  ZQ_Root *document = nullptr;
  ZQ_Root *control_graphic = nullptr;
};
HK_Panel_Run_Place HK_panel_run_place(ZQ_Root *behaviour);

class HK_Alert_Selector : public KOT_Alert_Selector {
  ZQ_DECLARE_CLASS(HK_Alert_Selector)
  ZQ_Root *background_graphic = nullptr;  // not retained; nil once initialised
  ZQ_Root *run_control = nullptr;         // not retained
  uint32_t focus_mode = 1;
  // The labels under the buttons that show their titles (outlets, not
  // retained; nil in a template without them).
  ZQ_Root *first_button_label = nullptr;
  ZQ_Root *second_button_label = nullptr;
  ZQ_Root *third_button_label = nullptr;
  // The template's graphics the message's room moves, as loaded (not
  // retained: the panel's page holds them), their frames then and the
  // page's height then; the height the message's label has grown by.
  KOT_Graphic_Master *frame_graphic = nullptr;
  KOT_Graphic_Master *title_graphic = nullptr;
  KOT_Graphic_Master *indicator_master = nullptr;
  KOT_Graphic_Master *message_graphic = nullptr;
  KOT_Rectangle frame_rectangle{}, title_rectangle{}, indicator_rectangle{}, message_rectangle{};
  double template_height = 0;
  double message_growth = 0;

  HK_Alert_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override;
  void KOT_register_outlets() override;
  void KOT_configure_controls() override;
  // "Alert selector editor tabloid not found." without the template.
  uint8_t KOT_load_interface(KOF_String *template_name) override;
  // The base's labels; each existing button takes its text (a button
  // that cannot show a title shows it in the label under it), state 0,
  // and is enabled exactly when the text is not empty.
  void KOT_update_labels() override;
  // The page laid out for the message, as shown: the message's label holds
  // every line of it as it wraps at the label's width (never less than the
  // template's room), the title and the indicator keep their places above
  // it, the buttons theirs below, and the page and the panel's view grow
  // with it; a shorter message gives the template's layout back. The
  // labels call it.
  virtual void HK_fit_page_to_message();
  // The height the message's lines need at the label's width in its font
  // (0 without a label or font).
  virtual double HK_message_height();
  // The page's size as laid out for the message.
  KOT_Point KOT_preferred_panel_size() override;
  virtual void HK_activate_default_button();
  // Opens beside the control; 1 when presented (the control's panel
  // session runs, variant 101 animates).
  uint8_t HK_run_for_control(ZQ_Root *control) override;
  void KOT_close_panel() override;

  uint32_t get_KOT_focus_mode() { return focus_mode; }
  void set_KOT_focus_mode(uint32_t value) { focus_mode = value; }
  ZQ_Root *get_HK_run_control() { return run_control; }
  ZQ_Root *get_KOT_first_button() { return first_button; }
  ZQ_Root *get_KOT_second_button() { return second_button; }
  ZQ_Root *get_KOT_third_button() { return third_button; }
};

class HK_Data_Selector_Editor : public KOT_Enter_Data_Selector {
  ZQ_DECLARE_CLASS(HK_Data_Selector_Editor)
  ZQ_Root *background_graphic = nullptr;  // not retained
  ZQ_Root *panel_session = nullptr;       // control behaviour; not retained
  uint32_t focus_mode = 1;

  HK_Data_Selector_Editor *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                 uint32_t code) override;
  void KOT_register_outlets() override;
  void KOT_configure_controls() override;
  // "Data selector editor tabloid not found." without the template.
  uint8_t KOT_load_interface(KOF_String *template_name) override;
  uint8_t HK_run_for_control(ZQ_Root *control) override;
  virtual void HK_activate_default_button();
  void KOT_close_panel() override;

  uint32_t get_KOT_focus_mode() { return focus_mode; }
  void set_KOT_focus_mode(uint32_t value) { focus_mode = value; }
  ZQ_Root *get_HK_panel_session() { return panel_session; }
  // The template name the panel loaded (nil before).
  KOF_String *loaded_template = nullptr;  // owned
  KOF_String *get_HK_loaded_template() { return loaded_template; }

 protected:
  ~HK_Data_Selector_Editor() override;
};

class HK_Information_Selector_Panel : public KOT_Information_Selector {
  ZQ_DECLARE_CLASS(HK_Information_Selector_Panel)
  ZQ_Root *background_graphic = nullptr;  // not retained

  HK_Information_Selector_Panel *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                       uint32_t code) override;
  void KOT_register_outlets() override;
  void KOT_configure_controls() override;
  // Dismissal kind 2 while the engine preference for information panels
  // is on, else 0.
  void KOT_prepare_panel() override;
  // "Information selector editor tabloid not found." without the template.
  uint8_t KOT_load_interface(KOF_String *template_name) override;
};

// Registers the engine's panels as the implementations of the toolkit's.
extern "C" void HK_engine_selector_panels_class_setup(int32_t phase);
