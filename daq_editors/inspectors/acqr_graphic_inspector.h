// The base of every acquisition inspector: it edits a multiple-coordinate
// graph, caches the graph's parts and the objects around it, finds (or
// makes) the graph's acquisition document controller with its data
// controller, row store and preferences archive, brackets every change the
// same way (a labelled history entry, redisplay, document marked changed)
// and owns the "subtype" pop-up that switches a graph between its
// universal form, the strip chart and the spectrum strip chart.
#pragma once

#include "editors/framework/hke_editor.h"

#include <cstdint>

class HK_Backstore_Row_Store;
class HK_Coordinate_Mapping;
class HK_Data_Graph_Presenter;
class KOF_Widestring;
class ZDAQ_DAQ_Acquisition_Document_Controller;
class ZDAQ_DAQ_Data_Controller;
class ZDAQ_DAQ_Preferences_Archive;

// Editor variants of a multiple-coordinate graph's edit part.
enum ACQR_Editor_Variant : uint32_t {
  ACQR_VARIANT_UNIVERSAL = 0,
  ACQR_VARIANT_UNIVERSAL_SECOND = 1,
  ACQR_VARIANT_STRIP_CHART = 2,
  ACQR_VARIANT_SPECTRUM_STRIP_CHART = 3,
};
// Items of the subtype pop-up.
enum ACQR_Subtype_Item : uint32_t {
  ACQR_SUBTYPE_UNIVERSAL = 0,
  ACQR_SUBTYPE_STRIP_CHART = 1,
  ACQR_SUBTYPE_SPECTRUM = 2,
  ACQR_SUBTYPE_DELETE = 3,
};
// What a new controller's row store holds.
inline constexpr uint32_t ACQR_NEW_ROW_STORE_CAPACITY = 64;
// History entry type of a labelled change.
inline constexpr uint32_t ACQR_HISTORY_TYPE = 1;
// The data controller's state while acquiring.
inline constexpr int32_t ACQR_ACQUIRING_STATE = 1;
// The bundle of the library's layouts.
inline constexpr const char *ACQR_BUNDLE_NAME = "Quorvel_ACQR";

class ACQR_Graphic_Inspector : public HKE_Editor {
  ZQ_DECLARE_CLASS(ACQR_Graphic_Inspector)

 public:
  ZQ_Root *bounds_part = nullptr;
  ZQ_Root *name_part = nullptr;
  ZQ_Root *draw_part = nullptr;
  ZQ_Root *source_part = nullptr;
  ZQ_Root *container_part = nullptr;
  ZQ_Root *script_part = nullptr;
  ZQ_Root *edit_part = nullptr;
  ZQ_Root *coordinate_mapping = nullptr;
  ZQ_Root *owner_graphic = nullptr;
  ZQ_Root *widget = nullptr;
  ZQ_Root *page_layer = nullptr;
  ZQ_Root *document = nullptr;
  ZDAQ_DAQ_Acquisition_Document_Controller *acquisition_controller = nullptr;
  ZDAQ_DAQ_Data_Controller *data_controller = nullptr;
  HK_Backstore_Row_Store *row_store = nullptr;
  ZDAQ_DAQ_Preferences_Archive *preferences_archive = nullptr;
  ZQ_Root *subtype_popup = nullptr;
  KOF_Widestring *change_label = nullptr;  // owned
  // The inspector window keeps the editor's layout when it resizes.
  uint8_t keeps_layout = 0;
  // The editor base's update state, cleared by every attach.
  uint32_t update_state = 0;
  uint8_t is_updating = 0;

  ACQR_Graphic_Inspector *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_forget_object(ZQ_Root *object) override;

  virtual void ACQR_find_acquisition_controller();
  virtual void ACQR_begin_change();
  virtual void ACQR_end_change();
  virtual void ACQR_rebuild_graphs(uint32_t flag);
  virtual void KOT_editor_variant_did_change();
  virtual void ACQR_update_subtype_popup();
  virtual void ACQR_enable_subtype_items();
  virtual void ACQR_update_main_page();
  virtual void ACQR_acquisition_did_update() {}
  virtual void ACQR_subtype_changed(ZQ_Root *sender) { (void)sender; }
  // Sets the change label that names the next change's history entry.
  virtual void ACQR_set_change_label(const char *text);
  // The edit part's editor variant (0 without an edit part).
  virtual uint32_t ACQR_editor_variant();
  // The edit part shows its editor again in the inspector; an editor newly
  // attached in place of this one hears of the variant change.
  virtual void ACQR_show_in_inspector();
  // The main preference record's caution warnings.
  virtual uint8_t ACQR_uses_caution_warnings();
  // Prepares the page's alert panel for the target and action with the
  // texts (nil without a panel, which means nobody can answer).
  virtual ZQ_Root *ACQR_alert_action_title_message_first_second(const char *action, const char *title,
                                                              const char *message, const char *first,
                                                              const char *second);
  // Presents a prepared alert for the control.
  virtual void ACQR_run_alert_for(ZQ_Root *alert, ZQ_Root *sender);

  // Pop-up delegate callbacks: a menu that opens on the subtype pop-up
  // takes the enabled items of this inspector; every item may be chosen;
  // a highlight does nothing.
  virtual void HK_control_did_begin_panel(ZQ_Root *control);
  virtual uint8_t HKE_popup_should_select_item(ZQ_Root *popup, ZQ_Root *item) {
    (void)popup, (void)item;
    return 1;
  }
  virtual void HKE_popup_did_select_item(ZQ_Root *popup, ZQ_Root *item) { (void)popup, (void)item; }

  ZQ_Root *get_ACQR_bounds_part() { return bounds_part; }
  void set_ACQR_bounds_part(ZQ_Root *value) { bounds_part = value; }
  ZQ_Root *get_ACQR_name_part() { return name_part; }
  void set_ACQR_name_part(ZQ_Root *value) { name_part = value; }
  ZQ_Root *get_ACQR_draw_part() { return draw_part; }
  void set_ACQR_draw_part(ZQ_Root *value) { draw_part = value; }
  ZQ_Root *get_ACQR_source_part() { return source_part; }
  void set_ACQR_source_part(ZQ_Root *value) { source_part = value; }
  ZQ_Root *get_ACQR_container_part() { return container_part; }
  void set_ACQR_container_part(ZQ_Root *value) { container_part = value; }
  ZQ_Root *get_ACQR_script_part() { return script_part; }
  void set_ACQR_script_part(ZQ_Root *value) { script_part = value; }
  ZQ_Root *get_ACQR_edit_part() { return edit_part; }
  void set_ACQR_edit_part(ZQ_Root *value) { edit_part = value; }
  ZQ_Root *get_ACQR_coordinate_mapping() { return coordinate_mapping; }
  void set_ACQR_coordinate_mapping(ZQ_Root *value) { coordinate_mapping = value; }
  ZQ_Root *get_ACQR_owner_graphic() { return owner_graphic; }
  void set_ACQR_owner_graphic(ZQ_Root *value) { owner_graphic = value; }
  ZQ_Root *get_ACQR_widget() { return widget; }
  void set_ACQR_widget(ZQ_Root *value) { widget = value; }
  ZQ_Root *get_ACQR_page_layer() { return page_layer; }
  void set_ACQR_page_layer(ZQ_Root *value) { page_layer = value; }
  ZQ_Root *get_ACQR_document() { return document; }
  void set_ACQR_document(ZQ_Root *value) { document = value; }
  ZDAQ_DAQ_Acquisition_Document_Controller *get_ACQR_acquisition_controller() { return acquisition_controller; }
  void set_ACQR_acquisition_controller(ZDAQ_DAQ_Acquisition_Document_Controller *value) {
    acquisition_controller = value;
  }
  ZDAQ_DAQ_Data_Controller *get_ACQR_data_controller() { return data_controller; }
  void set_ACQR_data_controller(ZDAQ_DAQ_Data_Controller *value) { data_controller = value; }
  HK_Backstore_Row_Store *get_ACQR_row_store() { return row_store; }
  void set_ACQR_row_store(HK_Backstore_Row_Store *value) { row_store = value; }
  ZDAQ_DAQ_Preferences_Archive *get_ACQR_preferences_archive() { return preferences_archive; }
  void set_ACQR_preferences_archive(ZDAQ_DAQ_Preferences_Archive *value) { preferences_archive = value; }
  KOF_Widestring *get_ACQR_change_label() { return change_label; }

 protected:
  ~ACQR_Graphic_Inspector() override;
};

// The presenter rebuilds its graph and curve attributes and presents at
// once (nothing without a presenter).
void ACQR_present_again(HK_Data_Graph_Presenter *presenter);

extern "C" void ACQR_graphic_inspector_class_setup(int32_t mode);
