// The view master: the hub of a page view. It owns the root layer graphic,
// six view layers that each take one concern of the view, and the view edit
// part that inspectors show for the view as a whole, and keeps the name
// tables through which graphics and layers of the view are named. The graph
// engine subclasses it and its layers.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

class KOF_Name_Table;
class KOT_Animation_Layer;
class KOT_Control_Layer;
class KOT_Coordinate_Layer;
class KOT_Display_Layer;
class KOT_Page_Layer;
class KOT_Page_Swapping_Layer;
class KOT_View_Edit_Part;
class KOT_View_Layer;

// The seven name keys, in the order of their indices in the key-name table.
enum KOT_View_Name_Key : uint32_t {
  KOT_NAME_KEY_STANDARD_CLASS = 0,
  KOT_NAME_KEY_PREFERRED_CLASS,
  KOT_NAME_KEY_WIDGET_STANDARD_CLASS,
  KOT_NAME_KEY_WIDGET_PREFERRED_CLASS,
  KOT_NAME_KEY_WIDGET_NAME,
  KOT_NAME_KEY_WIDGET_DESCRIPTION,
  KOT_NAME_KEY_LAYER_NAME,
  KOT_NAME_KEY_COUNT
};

class KOT_View_Master : public ZQ_Root, public KOT_Widget_Interface {
  ZQ_DECLARE_CLASS(KOT_View_Master)

  // The root layer graphic; released at the end.
  ZQ_Root *root_layer = nullptr;
  KOT_Coordinate_Layer *coordinate_layer = nullptr;
  KOT_Display_Layer *display_layer = nullptr;
  KOT_Page_Swapping_Layer *page_swapping_layer = nullptr;
  KOT_Animation_Layer *animation_layer = nullptr;
  KOT_Page_Layer *page_layer = nullptr;
  KOT_Control_Layer *control_layer = nullptr;
  // The widget this view stands for: the view master itself at first.
  ZQ_Root *widget = nullptr;
  KOT_View_Edit_Part *view_edit_part = nullptr;
  // Owned.
  KOF_Name_Table *key_name_table = nullptr;
  KOF_Name_Table *graphic_name_table = nullptr;
  // Indices of the seven name keys in the key-name table.
  uint32_t name_keys[KOT_NAME_KEY_COUNT] = {};

  KOT_View_Master *KOF_init() override;
  // Makes the six layers (coordinate, display, page-swapping, animation,
  // page, control) and the view edit part; not the root layer.
  virtual void KOT_make_layers();

  // The seven layer keys and one that this class neither writes nor reads.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  static KOF_String *get_ZQI_proprietary_software_notice();

  ZQ_Root *get_KOT_root_layer() const { return root_layer; }
  void set_KOT_root_layer(ZQ_Root *value) { root_layer = value; }
  KOT_Coordinate_Layer *get_KOT_coordinate_layer() const { return coordinate_layer; }
  void set_KOT_coordinate_layer(KOT_Coordinate_Layer *value);
  KOT_Display_Layer *get_KOT_display_layer() const { return display_layer; }
  void set_KOT_display_layer(KOT_Display_Layer *value);
  KOT_Page_Swapping_Layer *get_KOT_page_swapping_layer() const { return page_swapping_layer; }
  void set_KOT_page_swapping_layer(KOT_Page_Swapping_Layer *value);
  KOT_Animation_Layer *get_KOT_animation_layer() const { return animation_layer; }
  void set_KOT_animation_layer(KOT_Animation_Layer *value);
  KOT_Page_Layer *get_KOT_page_layer() const { return page_layer; }
  void set_KOT_page_layer(KOT_Page_Layer *value);
  KOT_Control_Layer *get_KOT_control_layer() const { return control_layer; }
  void set_KOT_control_layer(KOT_Control_Layer *value);
  ZQ_Root *get_KOT_widget() const { return widget; }
  void set_KOT_widget(ZQ_Root *value) { widget = value; }
  KOT_View_Edit_Part *get_KOT_edit_part() const { return view_edit_part; }
  void set_KOT_edit_part(KOT_View_Edit_Part *value);

  // ---- The widget interface ----
  KOF_Name_Table *get_KOT_key_name_table() override { return key_name_table; }
  KOF_Name_Table *get_KOT_graphic_name_table() override { return graphic_name_table; }
  uint32_t get_KOT_standard_class_name_key() override { return name_keys[KOT_NAME_KEY_STANDARD_CLASS]; }
  uint32_t get_KOT_preferred_class_name_key() override { return name_keys[KOT_NAME_KEY_PREFERRED_CLASS]; }
  uint32_t get_KOT_widget_standard_class_name_key() override {
    return name_keys[KOT_NAME_KEY_WIDGET_STANDARD_CLASS];
  }
  uint32_t get_KOT_widget_preferred_class_name_key() override {
    return name_keys[KOT_NAME_KEY_WIDGET_PREFERRED_CLASS];
  }
  uint32_t get_KOT_widget_name_key() override { return name_keys[KOT_NAME_KEY_WIDGET_NAME]; }
  uint32_t get_KOT_widget_description_key() override { return name_keys[KOT_NAME_KEY_WIDGET_DESCRIPTION]; }
  uint32_t get_KOT_layer_name_key() override { return name_keys[KOT_NAME_KEY_LAYER_NAME]; }
  // The page layer's document.
  ZQ_Root *KOT_page_layer_document() override;

 protected:
  ~KOT_View_Master() override;

 private:
  // Bit n set: the view master holds the reference the coder handed it for
  // the object under layer key n, released at the end even when the
  // object's owned flag is clear. A setter clears its bit.
  uint8_t decoded_references_ = 0;
  ZQ_Root *slot(uint32_t index) const;
  void store(uint32_t index, ZQ_Root *object);
  uint8_t slot_is_owned(uint32_t index) const;
};

extern "C" void KOT_view_master_class_setup(int32_t mode);
