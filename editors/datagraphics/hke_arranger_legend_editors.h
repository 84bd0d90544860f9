// The legend inspectors of the arranger family. The primary legend
// inspector edits a legend on the page laid out from a label column of a
// spreadsheet table (legend type, position, entry order, label column and
// the editor restriction). The legend surrogate sits behind the "Legend"
// page of the data arranger inspectors: it shows a live preview legend of
// the inspected chart's table in a palette-mode layer of the page, and its
// choices change only that preview, never the document.
#pragma once

#include "editors/datagraphics/hke_arranger_editors.h"
#include "editors/framework/hke_editor_surrogate.h"

#include <cstdint>

class HK_Table_Listing;
class KOT_Graphic_Master;

// Legend type and position as their pop-ups show them.
uint32_t HKE_legend_type_item_for_type(uint32_t type);   // item 1 for squares, else 0
uint32_t HKE_legend_type_for_item(uint32_t item);        // squares for item 1, else circles
uint32_t HKE_legend_position_item_for_position(uint32_t position);  // 2..4 → 1..3, else 0
uint32_t HKE_legend_position_for_item(uint32_t item);               // 1..3 → 2..4, else 1

// Fills a label column pop-up from a table: "N/A" and disabled without one;
// else "None" and an item per column (enabled when it has rows), selecting
// `column` + 1, or "None" when the column does not fit the table.
void HKE_fill_legend_label_popup(ZQ_Root *outlet, HK_Table_Edit *table, int32_t column);

class HKE_Primary_Legend_Arranger_Editor : public HKE_Arranger_Editor {
  ZQ_DECLARE_CLASS(HKE_Primary_Legend_Arranger_Editor)

  ZQ_Root *legend_type_popup = nullptr;              // "legend_type_pub"
  ZQ_Root *position_type_popup = nullptr;            // "position_type_pub"
  ZQ_Root *does_reverse_entries_button = nullptr;    // "does_reverse_entries_button"
  ZQ_Root *editor_restriction_type_popup = nullptr;  // "editor_restriction_type_pub"

  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  KOF_String *HKE_overview_template_name() override;
  // A legend has no legend page of its own.
  void HKE_create_surrogates() override {}
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  // The table pop-up stays disabled while the legend type pop-up is shown.
  void HKE_update_controls() override;
  void HKE_read_arranger_settings() override;
  void HKE_show_graphics_tab() override;
  void HKE_apply_column_choice() override;
  void HKE_create_arranger_if_needed() override;

  virtual void HKE_show_legend_type();
  virtual void HKE_show_legend_position();
  virtual void HKE_show_reverse_entries();
  virtual void HKE_show_editor_restriction_type();
  virtual void HKE_choose_legend_type(ZQ_Root *sender);
  virtual void HKE_choose_legend_position(ZQ_Root *sender);
  virtual void HKE_choose_reverse_entries(ZQ_Root *sender);
  virtual void HKE_choose_editor_restriction_type(ZQ_Root *sender);

 protected:
  ZQ_Class *arranger_class() override;
  int32_t arranger_column(KOT_Arranger *arranger, uint32_t role) override;
  void set_arranger_column(KOT_Arranger *arranger, uint32_t role, int32_t column) override;
  void associate_arranger_table(KOT_Arranger *arranger, HK_Table_Edit *table) override;
  // One undoable change of the legend listing (nothing without one): the
  // value through its setter, then the legend arranged again.
  template <class Owner, class Value>
  void change_legend(const char *action_name, void (Owner::*set)(Value), Value value);
};

class HKE_Arranger_Legend_Editor_Surrogate : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Arranger_Legend_Editor_Surrogate)

  HKE_Graphic_Editor *arranger_inspector = nullptr;   // the host; not retained
  ZQ_Root *edited_group = nullptr;                    // the host's graphic; not retained
  ZQ_Root *legend_group = nullptr;                    // "legend_group" (no action)
  ZQ_Root *legend_type_popup = nullptr;               // "legend_type_pub"
  ZQ_Root *does_reverse_entries_button = nullptr;     // "does_reverse_entries_button"
  ZQ_Root *label_column_index_popup = nullptr;        // "label_column_index_pub"

  HKE_Arranger_Legend_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  // While the legend group is on the shown page: a new preview arranger on
  // it, its layer in palette mode.
  void HKE_update_controls() override;
  // The host: an arranger inspector of this library or of another one.
  virtual void HKE_attach_to_arranger_inspector(HKE_Graphic_Editor *inspector);
  void KOT_update_controls() override;
  // The preview follows the host's arranger and its table without joining
  // the arranger's list of legends or the table's column lists.
  virtual void HKE_bind_legend_preview();
  virtual void HKE_rebuild_legend_preview();
  virtual void HKE_clear_legend_preview();
  virtual void HKE_fill_label_column_popup();
  virtual void HKE_show_legend_type();
  virtual void HKE_show_reverse_entries();
  // Preview-only choices: nothing is recorded and the document is unchanged.
  virtual void HKE_choose_legend_type(ZQ_Root *sender);
  virtual void HKE_choose_reverse_entries(ZQ_Root *sender);
  virtual void HKE_choose_label_column(ZQ_Root *sender);
  virtual void HKE_prepare_change();
  virtual void HKE_commit_change();
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;

  virtual void HK_control_did_begin_panel(ZQ_Root *control);
  virtual void HK_control_did_end_panel(ZQ_Root *control) { (void)control; }
  virtual uint8_t HK_control_should_include_item_at_index_flags(ZQ_Root *control, ZQ_Root *item, uint32_t index,
                                                                uint32_t flags);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item) {
    (void)control;
    (void)item;
  }

  HKE_Graphic_Editor *get_HKE_arranger_inspector() { return arranger_inspector; }
  // The legend group's graphic and its preview arranger (nil before set-up).
  KOT_Graphic_Master *get_HKE_preview_group();
  HK_Table_Listing *get_HKE_preview_arranger();

 private:
  // Lets go of the chart and the table the preview reads.
  void unbind_preview();
};

extern "C" void HKE_arranger_legend_editors_class_setup(int32_t mode);
