// The program panel of a graphic view: the page's own program (held by the
// view master's animation layer) as a table of source lines, the animation
// period, the fetch type (no animation, a periodic timer, one step at a
// time), the animate button, a run on demand through one animation step,
// and the compiler and run-time faults of the last run in the Output tab.
//
// Programs come with documents, so the panel never runs one outside the
// script context's protection: before a context is made for a run the
// layer's protective security is raised to at least 1, which gives the run
// the protected budgets (steps, processor time, program size); a program
// that loops forever stops with a fault.
#pragma once

#include "editors/view/hke_view_panel_editor.h"

class HKE_Text_Lines_Table;
class KOF_Widestring;
class KOT_Animation_Layer;

inline constexpr const char *HKE_VIEW_PERIOD_NOT_A_NUMBER = "The animation period must be a valid decimal number.\n";
inline constexpr const char *HKE_VIEW_PERIOD_TOO_SHORT =
    "The animation period must be greater or equal to 0.01 and it is being reset to 0.01.\n";
inline constexpr double HKE_VIEW_MINIMUM_PERIOD = 0.01;
// The protection every run from this panel has at least.
inline constexpr uint32_t HKE_VIEW_PROGRAM_PROTECTION = 1;

class HKE_Graphic_View_Fetch_Editor : public HKE_Graphic_View_Panel_Editor {
  ZQ_DECLARE_CLASS(HKE_Graphic_View_Fetch_Editor)

  KOT_Animation_Layer *animation_layer = nullptr;  // not owned
  ZQ_Root *edit_part = nullptr;                    // not owned
  HKE_Text_Lines_Table *source_lines = nullptr;     // owned
  HKE_Text_Lines_Table *node_lines = nullptr;       // owned
  HKE_Text_Lines_Table *execution_lines = nullptr;  // owned
  ZQ_Root *animation_period_text_field = nullptr;   // outlets
  ZQ_Root *is_animating_button = nullptr;
  ZQ_Root *fetch_type_pub = nullptr;
  ZQ_Root *apply_button = nullptr;
  ZQ_Root *fetch_button = nullptr;
  ZQ_Root *fetch_count_label = nullptr;
  ZQ_Root *source_code_table = nullptr;
  ZQ_Root *node_table = nullptr;
  ZQ_Root *execution_table = nullptr;
  KOF_Widestring *button_off_title = nullptr;  // owned: the titles a kit button shows
  KOF_Widestring *button_on_title = nullptr;   // owned

  HKE_Graphic_View_Fetch_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  virtual void HKE_bind_table_controls();
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_forget_object(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;

  virtual void HKE_show_program_tab();
  virtual void HKE_show_output_tab();
  virtual void HKE_show_program_source();
  virtual void HKE_show_animation_period();
  virtual void HKE_show_fetch_count();
  virtual void HKE_show_fetch_type();
  virtual void HKE_show_animate_button();

  virtual void HKE_animation_period_action(ZQ_Root *sender);
  virtual void HKE_animate_action(ZQ_Root *sender);
  virtual void HKE_fetch_type_action(ZQ_Root *sender);
  virtual void HKE_apply_program_action(ZQ_Root *sender);
  virtual void HKE_execute_program_action(ZQ_Root *sender);
  virtual void HKE_fault_alert_did_end(ZQ_Root *answer);

  // Table-owner answers: no Associate command.
  virtual void HK_table_did_change(ZQ_Root *table) { (void)table; }
  virtual void HK_perform_association(ZQ_Root *table) { (void)table; }
  virtual ZQ_Root *HK_association_for_table(ZQ_Root *table) { (void)table; return nullptr; }

  KOT_Animation_Layer *get_HKE_animation_layer() { return animation_layer; }
  HKE_Text_Lines_Table *get_HKE_source_lines() { return source_lines; }
  HKE_Text_Lines_Table *get_HKE_node_lines() { return node_lines; }
  HKE_Text_Lines_Table *get_HKE_execution_lines() { return execution_lines; }

 protected:
  ~HKE_Graphic_View_Fetch_Editor() override;
  void write_source_into_program();
  void fresh_protected_context();
  void alert(const char *title, const std::string &message);
  void set_button_titles(const char *off, const char *on);
};

extern "C" void HKE_graphic_view_fetch_editor_class_setup(int32_t mode);
