// The Network tab of every graphic inspector: the graphic as the hub of a
// network that links it with the other graphics of its layer, each link
// drawn with a connection graphic. The "Connection" template is the
// subgraphic inspector's gallery ("default_links_<page>") and edit view;
// the "States" template holds the connection type, whether links and the
// label are drawn, whether the graphic keeps out of networks, and the
// network label's text, colours, background and font. Every change records
// the graphic's network helper (history type 102).
#pragma once

#include "editors/shapes/hke_subgraphic_editors.h"

#include <cstdint>

class HK_Label_Text_Coder;
class HK_Vertex_Index_Helper;
class KOF_Widestring;

inline constexpr int32_t HKE_HISTORY_NETWORK = 102;

// The connection types of the pop-up's items 1 to 6 (item 0 and any other
// store 0) and the item a stored type shows.
uint32_t HKE_network_type_of_item(uint32_t item);
uint32_t HKE_network_item_of_type(uint32_t type);

class HKE_Graphic_Network_Editor : public HKE_Subgraphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Graphic_Network_Editor)

  ZQ_Root *does_draw_when_networked_button = nullptr;  // outlets
  ZQ_Root *connection_type_pub = nullptr;
  ZQ_Root *does_draw_link_button = nullptr;
  ZQ_Root *does_draw_label_button = nullptr;
  ZQ_Root *does_exclude_from_network_button = nullptr;
  ZQ_Root *label_string_text_field = nullptr;
  ZQ_Root *label_text_color_well = nullptr;
  ZQ_Root *label_text_font_name_label = nullptr;
  ZQ_Root *label_background_color_well = nullptr;
  ZQ_Root *does_draw_label_background_button = nullptr;
  HK_Vertex_Index_Helper *network_helper = nullptr;  // the draw part's; not owned
  HK_Label_Text_Coder *label_text_coder = nullptr;   // owned

  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  HKE_Graphic_Network_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  static KOF_Widestring *get_HKE_empty_text();

  // ---- Hooks of the subgraphic inspector ----
  KOT_Graphic_Master *get_HKE_current_subgraphic() override;
  void set_HKE_current_subgraphic(KOT_Graphic_Master *subgraphic) override;
  void HKE_prepare_edit_copy(KOT_Graphic_Master *copy) override { (void)copy; }
  const char *HKE_apply_title() override { return "Connection Graphic"; }

  // ---- States ----
  virtual void HKE_show_states_tab();
  virtual void HKE_refresh_network();
  // Makes the network label when the helper has none; 1 when made.
  virtual uint8_t HKE_ensure_label_graphic();
  virtual void HKE_refresh_connection_type();
  virtual void HKE_refresh_label_field();
  virtual void HKE_refresh_label_colors();
  virtual void HKE_refresh_font_label();
  virtual void HKE_connection_type_chosen(ZQ_Root *sender);
  virtual void HKE_draw_when_networked_changed(ZQ_Root *sender);
  virtual void HKE_exclude_from_network_changed(ZQ_Root *sender);
  virtual void HKE_draw_link_changed(ZQ_Root *sender);
  virtual void HKE_draw_label_changed(ZQ_Root *sender);
  virtual void HKE_label_text_changed(ZQ_Root *sender);
  virtual void HKE_label_text_color_changed(ZQ_Root *sender);
  virtual void HKE_label_background_color_changed(ZQ_Root *sender);
  virtual void HKE_label_background_changed(ZQ_Root *sender);
  virtual void HKE_label_font_changed(ZQ_Root *sender);

  HK_Vertex_Index_Helper *get_HKE_network_helper() { return network_helper; }
  KOT_Graphic_Master *get_HKE_label_graphic();

 protected:
  ~HKE_Graphic_Network_Editor() override;
  void set_title(const char *title);
};

extern "C" void HKE_graphic_network_editor_class_setup(int32_t mode);
