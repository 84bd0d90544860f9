#pragma once

// The information and data-entry panels of chart code shown in process: a
// chart task's controller asks for the shared information panel or the
// shared modify panel of its graph view, fills them for the graphic the
// event qualifier reports, and hears what the user entered.

#include "toolkit/model/view/kot_selector_panels.h"

class KOF_String;
class KOT_Selector_Manager;
class KOT_Selector_Panel;
class KOT_Page_Layer;

class QuorvelCodeSelector : public KOT_Enter_Data_Client {
  ZQ_DECLARE_CLASS(QuorvelCodeSelector)

  ZQ_Root *target = nullptr;                  // not retained
  ZQ_Root *graph_view = nullptr;              // not retained
  KOT_Selector_Panel *data_selector = nullptr;  // the panel in use, not retained

  // A new selector manager (the caller's) on the shared user facility.
  static KOT_Selector_Manager *QC_selector_manager();
  // The view's page layer takes the manager.
  static void QC_update_view_with_manager(ZQ_Root *view, KOT_Selector_Manager *manager);
  // The shared panels, set up for the view and target; each becomes the
  // current shared selector.
  static QuorvelCodeSelector *QC_information_for_graph_view_target(ZQ_Root *view, ZQ_Root *target);
  static QuorvelCodeSelector *QC_modify_for_graph_view_target(ZQ_Root *view, ZQ_Root *target);
  static QuorvelCodeSelector *QC_current_shared();

  void QC_set_up_information_for_view_target(ZQ_Root *view, ZQ_Root *target);
  void QC_set_up_data_entry_for_view_target(ZQ_Root *view, ZQ_Root *target);
  // The panel's texts, then the panel shown next to the graphic.
  void QC_forward_with_graphic_title_message(ZQ_Root *graphic, KOF_String *title, KOF_String *message);
  // The panel's texts, then the panel moved to the mouse.
  void QC_update_title_message(KOF_String *title, KOF_String *message);
  void QC_update_data_string(KOF_String *text);
  // Closes the panel in use (every panel without one); nothing is current.
  void QC_dismiss();
  // The enter-data panel's completion: the entered text to the target.
  void KOT_selector_did_enter(ZQ_Root *panel);
  void KOT_selector_did_insert(ZQ_Root *panel);
  void KOT_selector_did_cancel(ZQ_Root *panel);
  void KOT_data_entered(ZQ_Root *panel) override;
  void KOT_data_inserted(ZQ_Root *panel) override;
  void KOT_data_cancelled(ZQ_Root *panel) override;

  ZQ_Root *get_QC_target() const { return target; }
  void set_QC_target(ZQ_Root *value) { target = value; }
  ZQ_Root *get_QC_graph_view() const { return graph_view; }
  void set_QC_graph_view(ZQ_Root *value) { graph_view = value; }
  KOT_Selector_Panel *get_QC_data_selector() const { return data_selector; }
  void set_QC_data_selector(KOT_Selector_Panel *value) { data_selector = value; }

 protected:
  KOT_Page_Layer *page_layer() const;
  // The entered text handed to the target under the operation's name.
  void hand_entry(ZQ_Root *panel, const char *operation);
};
