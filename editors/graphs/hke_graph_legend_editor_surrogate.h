// The legend sub-inspector of the graph inspectors: a live preview legend
// of the graph's plotted graphics (in a group graphic of the inspector's
// own layout, its layer in palette mode) whose type and order change only
// the preview, the data layer pop-up, and a table of the graphics'
// descriptions whose edits change the graph as transactions of the host.
#pragma once

#include "editors/framework/hke_editor_surrogate.h"

#include <cstdint>

class HKE_Descriptions_Table;
class HKE_Editor;
class HKE_Graphic_Editor;
class HK_Graphic_List;
class HK_Legend;
class KOT_Graphic_Master;

class HKE_Graph_Legend_Editor_Surrogate : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Graph_Legend_Editor_Surrogate)

  HKE_Descriptions_Table *descriptions = nullptr;  // owned
  // Bound on attach, not retained.
  HKE_Graphic_Editor *graph_editor = nullptr;
  KOT_Graphic_Master *graph = nullptr;
  KOT_Graphic_Master *data_layer = nullptr;
  HK_Graphic_List *edited_list = nullptr;
  // Outlets (not retained).
  ZQ_Root *legend_group = nullptr;
  ZQ_Root *legend_type_popup = nullptr;
  ZQ_Root *reverse_entries_button = nullptr;
  ZQ_Root *layer_popup = nullptr;
  ZQ_Root *legend_table = nullptr;

  HKE_Graph_Legend_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_bind_table_controls() override;
  // Installs a new preview legend in the preview group.
  void HKE_update_controls() override;
  void KOT_update_controls() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_attach_graph_editor(ZQ_Root *graph_graphic, HKE_Editor *host);
  virtual void set_HKE_edited_list(HK_Graphic_List *list);
  // Rebuilds the preview's entries from the layer the pop-up shows.
  virtual void HKE_refresh_legend_preview();
  virtual void HKE_legend_type_changed(ZQ_Root *sender);
  virtual void HKE_reverse_entries_changed(ZQ_Root *sender);
  virtual void HKE_layer_changed(ZQ_Root *sender);
  // The descriptions table's edits: one transaction of the host each.
  virtual void HKE_begin_table_source_change();
  virtual void HKE_end_table_source_change();
  // The names the table source sends around an edit.
  virtual void HKE_prepare_change();
  virtual void HKE_commit_change();

  // The layer pop-up's delegate.
  virtual uint8_t HK_control_will_show_item_index_flag(ZQ_Root *control, ZQ_Root *item, uint32_t index, uint8_t flag);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item);
  virtual void HK_control_did_begin_panel(ZQ_Root *sender);
  virtual void HK_control_did_end_panel(ZQ_Root *sender);

  HKE_Descriptions_Table *get_HKE_descriptions_table() const { return descriptions; }
  HK_Graphic_List *get_HKE_edited_list() const { return edited_list; }
  // The preview group's graphic and its legend (nil before the set-up).
  KOT_Graphic_Master *get_HKE_preview_group() const;
  HK_Legend *get_HKE_preview_legend() const;

 protected:
  ~HKE_Graph_Legend_Editor_Surrogate() override;
  KOT_Graphic_Master *layer_for_item(uint32_t item) const;
  uint32_t layer_graphic_count(uint32_t item) const;
};

extern "C" void HKE_graph_legend_editor_surrogate_class_setup(int32_t mode);
