// The inspector of the label graphic: its text (an empty text is refused
// with an alert), size to fit, text insets, font, text colour, the nine
// alignments, the line-break type and the character set; and the table of
// a text's lines that the dictionary tab shows.
#pragma once

#include "editors/framework/hke_table_sources.h"
#include "editors/shapes/hke_shape_support.h"

#include <string>

class HKE_Font_Change_Responder;
class KOF_String;
class KOF_Widestring;
class KOF_Widestring_List;
class KOT_Font;

// The nine alignment codes, 1 top left … 9 bottom right.
inline constexpr uint32_t HKE_LABEL_ALIGNMENT_COUNT = 9;

// The font name label's text: the font's name, " ; ", the point size
// truncated to a whole number, " pt".
std::string HKE_label_font_name_text(KOT_Font *font);

class HKE_Label_Editor : public HKE_Shape_Editor_Base {
  ZQ_DECLARE_CLASS(HKE_Label_Editor)

  ZQ_Root *label_widestring_text_field = nullptr;  // outlets, in binding order
  ZQ_Root *label_formatter_button = nullptr;
  ZQ_Root *does_size_to_fit_button = nullptr;
  ZQ_Root *text_x_inset_text_field = nullptr;
  ZQ_Root *text_y_inset_text_field = nullptr;
  ZQ_Root *font_selection_button = nullptr;
  ZQ_Root *font_name_label = nullptr;
  ZQ_Root *text_color_well = nullptr;
  ZQ_Root *alignment_buttons[HKE_LABEL_ALIGNMENT_COUNT] = {};  // slot code - 1
  ZQ_Root *line_break_type_pub = nullptr;
  ZQ_Root *character_set_type_pub = nullptr;
  uint8_t does_size_to_fit = 0;  // lives only in the inspector
  HKE_Font_Change_Responder *font_change_responder = nullptr;  // owned
  ZQ_Root *affix_formatter = nullptr;  // owned: the formatter button's prefix and suffix

  HKE_Label_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_show_main_template_tab();
  virtual void HKE_update_font_name_label();
  virtual void HKE_update_line_break_controls();
  virtual void HKE_update_character_set_controls();
  virtual void HKE_update_inset_controls();

  virtual void HKE_label_text_action(ZQ_Root *sender);
  // The empty-text alert's answer: 1 (or none) refreshes the text field.
  virtual void HKE_revert_label_text(ZQ_Root *answer);
  virtual void HKE_size_to_fit_action(ZQ_Root *sender);
  virtual void HKE_inset_action(ZQ_Root *sender);
  virtual void HKE_font_selection_action(ZQ_Root *sender);
  virtual void HKE_font_name_action(ZQ_Root *sender);
  // The font a font panel or selector chose, applied as one "Font" change.
  virtual void HKE_apply_label_font(KOT_Font *font);
  virtual void HKE_apply_font_change_from(ZQ_Root *sender);
  virtual void HKE_text_color_action(ZQ_Root *sender);
  virtual void HKE_alignment_action(ZQ_Root *sender);
  virtual void HKE_line_break_action(ZQ_Root *sender);
  virtual void HKE_character_set_action(ZQ_Root *sender);
  virtual void HKE_apply_normal_form(ZQ_Root *sender);
  virtual uint8_t HK_control_will_show_item_index_flag(ZQ_Root *control, ZQ_Root *item, uint32_t index, uint8_t flag);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item);
  void HK_control_did_begin_panel(ZQ_Root *sender) override;
  void HK_control_did_end_panel(ZQ_Root *sender) override;
  uint8_t get_HKE_does_size_to_fit() { return does_size_to_fit; }

 protected:
  ~HKE_Label_Editor() override;
};

// A one-column table of wide-string lines: a text cut at its line feeds,
// and the lines joined back.
class HKE_Text_Lines_Table : public HKE_Strings_Table_Source {
  ZQ_DECLARE_CLASS(HKE_Text_Lines_Table)

  // The table's own list, shown until its owner gives another with
  // set_HKE_source_owner:; the line operations act on whichever list the
  // table shows.
  KOF_Widestring_List *lines = nullptr;  // owned

  HKE_Text_Lines_Table *KOF_init() override;
  static KOF_Widestring *get_HKE_empty_cell_prompt();
  void HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) override;
  void HK_copy_empty_cell_prompt_column(KOF_Widestring *text, uint32_t column);
  void HK_copy_column_title_column(KOF_Widestring *text, uint32_t column);
  // Empties the lines, then one line (UTF-8) per piece between line feeds;
  // a final line feed gives no extra line.
  virtual void HKE_set_lines_from_text(KOF_String *text);
  virtual void HKE_append_line_from_text(KOF_String *text);
  // Every line, UTF-8, one line feed between two lines.
  virtual void HKE_copy_lines_into_text(KOF_String *text);
  void HKE_write_lines_to_text(KOF_String *text) { HKE_copy_lines_into_text(text); }
  // The list the table shows (nil when its owner took it away).
  KOF_Widestring_List *get_HKE_lines() { return get_HKE_source_owner(); }

 protected:
  ~HKE_Text_Lines_Table() override;
};

extern "C" {
void HKE_label_editor_class_setup(int32_t mode);
void HKE_text_lines_table_class_setup(int32_t mode);
}
