// The base of every inspector that edits a graphic of the engine. It takes
// direct references to the edited graphic's parts on attach and brackets
// every control action in a change: the history entry (label and one-shot
// type) recorded on the graphic's edit part, the redisplay of the changed
// area and the document marked changed. An inspector embedded in another
// one defers the whole bracket to its parent.
#pragma once

#include "editors/framework/hke_editor.h"

#include <cstdint>

class HK_Graphic_List;
class KOF_Widestring;
class KOT_Graphic_Bounds_Part;
class KOT_Graphic_Container;
class KOT_Graphic_Draw;
class KOT_Graphic_Edit;
class KOT_Graphic_Master;
class KOT_Graphic_Name_Part;
class KOT_Graphic_Script;
class KOT_Graphic_Source;
class KOT_Page_Layer;

// What end change redisplays.
enum HKE_Redisplay_Mode : uint32_t {
  HKE_REDISPLAY_NOTHING = 0,
  HKE_REDISPLAY_VIEW_FRAME = 1,
  HKE_REDISPLAY_PULL_SOURCE_DATA = 2,
  HKE_REDISPLAY_EDIT_PART = 3,
};

// History types the inspectors record (-1 records nothing).
inline constexpr int32_t HKE_HISTORY_NONE = -1;
inline constexpr int32_t HKE_HISTORY_DEFAULT = 1;
inline constexpr int32_t HKE_HISTORY_ATTRIBUTES = 101;

// Attachment kind of an inspector that edits a list of graphics.
inline constexpr uint32_t HKE_ATTACHMENT_GRAPHIC_LIST = 4;

class HKE_Graphic_Editor : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKE_Graphic_Editor)

  KOT_Graphic_Bounds_Part *bounds_part = nullptr;  // parts: not retained
  KOT_Graphic_Name_Part *name_part = nullptr;
  KOT_Graphic_Source *source_part = nullptr;
  KOT_Graphic_Draw *draw_part = nullptr;
  KOT_Graphic_Container *container_part = nullptr;
  KOT_Graphic_Script *script_part = nullptr;
  KOT_Graphic_Edit *edit_part = nullptr;
  ZQ_Root *coordinate_mapping = nullptr;
  KOT_Graphic_Master *owner_graphic = nullptr;
  ZQ_Root *widget = nullptr;
  KOT_Page_Layer *page_layer = nullptr;
  ZQ_Root *text_coder = nullptr;
  HK_Graphic_List *selection_list = nullptr;  // not retained
  KOF_Widestring *history_label = nullptr;    // owned; empty records nothing
  int32_t history_type = HKE_HISTORY_DEFAULT;
  int32_t default_history_type = HKE_HISTORY_DEFAULT;
  uint8_t history_recorded = 0;
  uint32_t redisplay_mode = HKE_REDISPLAY_EDIT_PART;
  uint8_t changes_suppressed = 0;
  uint8_t continuous_stroke_change = 0;
  uint8_t continuous_color_change = 0;
  // 1 all, 2 the selection, 3 draw, 4 source, 5 group; 0 effects.
  uint32_t edit_scope = 0;

  HKE_Graphic_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_forget_object(ZQ_Root *object) override;
  virtual void HKE_begin_change();
  virtual void HKE_end_change();
  virtual void HKE_show_graphic_tab() {}
  virtual void HKE_show_prototypes_tab() {}
  // The selector panel of the page that shows the view, for the toolkit's
  // alert selector class and the variant.
  virtual ZQ_Root *HKE_alert_selector_variant_for_view(uint32_t variant, ZQ_Root *view);
  // The same for the page layer that holds a control.
  ZQ_Root *HKE_alert_selector_variant_for_control(uint32_t variant, ZQ_Root *control) {
    return HKE_alert_selector_variant_for_view(variant, control);
  }

  KOT_Graphic_Bounds_Part *get_HKE_bounds_part() { return bounds_part; }
  KOT_Graphic_Name_Part *get_HKE_name_part() { return name_part; }
  KOT_Graphic_Draw *get_HKE_draw_part() { return draw_part; }
  KOT_Graphic_Source *get_HKE_source_part() { return source_part; }
  KOT_Graphic_Container *get_HKE_container_part() { return container_part; }
  KOT_Graphic_Script *get_HKE_script_part() { return script_part; }
  KOT_Graphic_Edit *get_HKE_edit_part() { return edit_part; }
  ZQ_Root *get_HKE_coordinate_mapping() { return coordinate_mapping; }
  KOT_Graphic_Master *get_HKE_owner_graphic() { return owner_graphic; }
  ZQ_Root *get_HKE_widget() { return widget; }
  KOT_Page_Layer *get_HKE_page_layer() { return page_layer; }
  ZQ_Root *get_HKE_text_coder() { return text_coder; }
  // The coder that writes and reads the graphic's data as text.
  ZQ_Root *get_HKE_data_text_coder() { return text_coder; }
  KOF_Widestring *get_HKE_history_label() { return history_label; }
  // The pages' names of the label and the type of the next change.
  KOF_Widestring *get_HKE_change_name() { return history_label; }
  void set_HKE_change_kind(int32_t value) { history_type = value; }
  int32_t get_HKE_history_type() { return history_type; }
  void set_HKE_history_type(int32_t value) { history_type = value; }
  int32_t get_HKE_default_history_type() { return default_history_type; }
  void set_HKE_default_history_type(int32_t value) { default_history_type = value; }
  uint8_t get_HKE_history_recorded() { return history_recorded; }
  uint32_t get_HKE_redisplay_mode() { return redisplay_mode; }
  void set_HKE_redisplay_mode(uint32_t value) { redisplay_mode = value; }
  uint8_t get_HKE_changes_suppressed() { return changes_suppressed; }
  void set_HKE_changes_suppressed(uint8_t value) { changes_suppressed = value ? 1 : 0; }
  uint32_t get_HKE_edit_scope() { return edit_scope; }
  void set_HKE_edit_scope(uint32_t value) { edit_scope = value; }
  HK_Graphic_List *get_HKE_selection_list() { return selection_list; }
  void set_HKE_selection_list(HK_Graphic_List *value) { selection_list = value; }

 protected:
  ~HKE_Graphic_Editor() override;
};

extern "C" void HKE_graphic_editor_class_setup(int32_t mode);

// An open graphic navigator of the page layer's document redraws its rows;
// a non-zero kind is the refresh it is asked for first.
void HKE_refresh_document_navigator(KOT_Page_Layer *page_layer, uint32_t kind);
