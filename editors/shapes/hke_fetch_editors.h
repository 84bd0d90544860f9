// The Program tab of the graphic inspectors: the graphic's fetch program
// (the program of its script part) as a table of source lines, the fetch
// period and whether the program executes, a run on demand through one
// animation step of the page, the alerts of parse and run faults and the
// Output tables that list those faults one row each.
//
// Programs come with documents, so they always run in the script part's
// protective mode, under the context's step and processor-time budget: a
// program that loops forever stops with a fault and the run returns.
//
// HKE_Fetch_Editor is the base of the family; HKE_Graphic_Fetch_Editor is
// the tab of the shape, group, image, layer, table, data-graphic and
// adapter inspectors, HKE_Graph_Fetch_Editor the one of the graph
// inspectors (with the autoscale-after-run check box).
#pragma once

#include <cstdint>
#include <string>

#include "editors/framework/hke_graphic_editor.h"

class HKE_Text_Lines_Table;
class KOF_String;
class KOF_Widestring_List;

inline constexpr const char *HKE_FETCH_PERIOD_NEGATIVE = "The fetch interval must be positive.\n";
inline constexpr const char *HKE_FETCH_PERIOD_NOT_A_NUMBER = "The animation period must be a valid decimal number.\n";
inline constexpr const char *HKE_FETCH_SOURCE_TITLE = "Source Code";
inline constexpr const char *HKE_FETCH_EXAMPLE_TITLE = "Source Code - Example Only";
// The answer of the fault alerts that shows the Output tab.
inline constexpr uint32_t HKE_FETCH_SHOW_OUTPUT_ANSWER = 2;
// The segment of the titled templates that shows "Output".
inline constexpr uint32_t HKE_FETCH_OUTPUT_SEGMENT = 1;

// The address the "could not be made" alerts name: the setting
// "HKE_support_address" of the user defaults when set, else the default.
const char *HKE_fetch_support_address();
// The text of the execution count label: "No Execution" or
// "Execution Step <n>".
std::string HKE_fetch_execution_count_text(uint32_t count);

class HKE_Fetch_Editor : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Fetch_Editor)

  ZQ_Root *fetch_seconds_text_field = nullptr;  // outlets
  ZQ_Root *does_fetch_button = nullptr;
  ZQ_Root *apply_button = nullptr;
  ZQ_Root *fetch_button = nullptr;
  ZQ_Root *fetch_count_label = nullptr;
  ZQ_Root *example_script_pub = nullptr;
  ZQ_Root *source_code_table = nullptr;
  ZQ_Root *node_table = nullptr;
  ZQ_Root *execution_table = nullptr;
  HKE_Text_Lines_Table *source_lines = nullptr;     // owned
  HKE_Text_Lines_Table *node_lines = nullptr;       // owned
  HKE_Text_Lines_Table *execution_lines = nullptr;  // owned
  KOF_String *example_script = nullptr;             // owned; nil until loaded
  uint8_t shows_example = 0;

  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  HKE_Fetch_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_build_tabs() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_bind_table_controls();
  // The template names of the family member.
  virtual const char *HKE_execute_template_name();
  virtual const char *HKE_output_template_name();

  virtual void HKE_show_execute_tab();
  virtual void HKE_show_output_tab();
  virtual void HKE_show_source_code();
  virtual void HKE_load_example_script();
  virtual void HKE_show_fetch_period();
  virtual void HKE_show_execution_count();
  virtual void HKE_update_does_execute_button();

  virtual void HKE_fetch_period_changed(ZQ_Root *sender);
  virtual void HKE_does_execute_changed(ZQ_Root *sender);
  virtual void HKE_apply_source_code(ZQ_Root *sender);
  virtual void HKE_execute_program(ZQ_Root *sender);
  virtual void HKE_example_script_chosen(ZQ_Root *sender);
  virtual void HKE_fault_alert_answered(ZQ_Root *answer);

  // Table-owner callbacks: nothing to follow.
  virtual void HK_table_selection_did_change(ZQ_Root *table);
  virtual ZQ_Root *HK_associated_object();

  HKE_Text_Lines_Table *get_HKE_source_lines() { return source_lines; }
  HKE_Text_Lines_Table *get_HKE_node_lines() { return node_lines; }
  HKE_Text_Lines_Table *get_HKE_execution_lines() { return execution_lines; }
  KOF_String *get_HKE_example_script() { return example_script; }
  uint8_t get_HKE_shows_example() { return shows_example; }

 protected:
  ~HKE_Fetch_Editor() override;
  // Records one history entry of type 1 under the title on the edit part
  // and marks the document changed (no transaction).
  void record_untransacted(const char *title);
  void write_source_into_program();
  // Rebuilds the owner layer's part lists and bounds (the layer's list of
  // executing programs follows the flag).
  void rebuild_owner_layer(bool rebuild);
  bool alert(const char *title, const char *message, bool offers_output);
};

class HKE_Graphic_Fetch_Editor : public HKE_Fetch_Editor {
  ZQ_DECLARE_CLASS(HKE_Graphic_Fetch_Editor)
  KOF_String *HKE_overview_template_name() override;
  const char *HKE_execute_template_name() override;
  const char *HKE_output_template_name() override;
};

class HKE_Graph_Fetch_Editor : public HKE_Fetch_Editor {
  ZQ_DECLARE_CLASS(HKE_Graph_Fetch_Editor)

  ZQ_Root *does_autoscale_after_fetch_button = nullptr;  // outlet

  KOF_String *HKE_overview_template_name() override;
  const char *HKE_execute_template_name() override;
  const char *HKE_output_template_name() override;
  void HKE_bind_controls() override;
  void HKE_show_execute_tab() override;
  virtual void HKE_update_autoscale_after_execution_button();
  virtual void HKE_autoscale_after_execution_changed(ZQ_Root *sender);
};

extern "C" {
void HKE_fetch_editor_class_setup(int32_t mode);
void HKE_graphic_fetch_editor_class_setup(int32_t mode);
void HKE_graph_fetch_editor_class_setup(int32_t mode);
}
