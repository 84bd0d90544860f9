// The data-graphic inspectors of one graphic kind each: functions (also
// the acquired-data curve and spectrum) with representation type, data
// operations, statistics and derived data; scatter plots (also the
// acquired-data scatter) with centre point type, data operations and
// statistics; trajectories, whose data are Bézier segments; and paths,
// edited as a table of textual path instructions.
#pragma once

#include "editors/datagraphics/hke_data_graphic_editor.h"

#include <cstdint>

// Forward declarations are enough because this header uses these three classes only through
// pointers. Code that looks inside one must include its own header.
class KOF_String_List;
class KOG_Bezier_Segment_Array;
class KOG_Point_Array;

// The data operations of "data_operations_pub", by item.
enum HKE_Data_Operation : uint32_t {
  // The values are spelled out because they are item numbers. Reordering the items of the control
  // means renumbering here too. Item 4, for example, must stay the descending sort by y.
  HKE_DATA_NUMBER_X = 0,
  HKE_DATA_SORT_X_ASCENDING = 1,
  HKE_DATA_SORT_X_DESCENDING = 2,
  HKE_DATA_SORT_Y_ASCENDING = 3,
  HKE_DATA_SORT_Y_DESCENDING = 4,
  HKE_DATA_REVERSE = 5,
  HKE_DATA_EXCHANGE_X_Y = 6,
  // One past the last operation: 0 to 6 are operations, 7 and above are not. A new operation takes
  // the value 7 and raises this count to 8.
  HKE_DATA_OPERATION_COUNT = 7,
};
// Applies a data operation to points, or to segments by their middle
// point (the vertex); any other item changes nothing.
void HKE_apply_point_operation(KOG_Point_Array *points, uint32_t operation);
void HKE_apply_segment_operation(KOG_Bezier_Segment_Array *segments, uint32_t operation);

// The extra pop-up is registered on the function's Graphics page in hke_data_templates.cpp, which
// is why this class overrides HKE_show_graphics_tab where the scatter editor overrides
// HKE_show_data_tab. The quoted control name must match the registered one exactly.
class HKE_Function_Editor : public HKE_Data_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Function_Editor)

  ZQ_Root *representation_type_popup = nullptr;  // "function_representation_type_pub"

  HKE_Function_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  // Static calls are bound at compile time, so each class repeats this forwarder. A copy inherited
  // from a base class would return that base's information.
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void HKE_show_graphics_tab() override;
  virtual void HKE_update_representation_type();
  virtual void HKE_set_representation_type(ZQ_Root *sender);
  virtual void HKE_set_fill_type(ZQ_Root *sender);
  // The base class's notification goes to the virtual setter, so a subclass changes the fill type
  // behaviour by overriding HKE_set_fill_type alone.
  void HKE_fill_type_changed(ZQ_Root *sender) override { HKE_set_fill_type(sender); }

 protected:
  // The operation arrives as a plain uint32_t, not as the enum, so values outside
  // HKE_Data_Operation can be passed and must be tolerated.
  void apply_data_operation_to_source(uint32_t operation) override;
};

// The centre point type pop-up is registered on the scatter's Data page, in addition to the
// controls that page shares with functions and trajectories.
class HKE_Scatter_Editor : public HKE_Data_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Scatter_Editor)

  ZQ_Root *center_point_type_popup = nullptr;  // "center_point_type_pub"

  HKE_Scatter_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void HKE_show_data_tab() override;
  virtual void HKE_update_center_point_type();
  virtual void HKE_set_center_point_type(ZQ_Root *sender);

 protected:
  void apply_data_operation_to_source(uint32_t operation) override;
};

// Adds no control pointers of its own and leaves HKE_bind_controls and KOT_can_attach_to to the
// base class. What sets it apart lies entirely in its overrides.
class HKE_Trajectory_Editor : public HKE_Data_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Trajectory_Editor)

  HKE_Trajectory_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_create_surrogates() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  int32_t get_HKE_current_point_index() override;

 protected:
  void apply_data_operation_to_source(uint32_t operation) override;
};

// Unlike the other three editors, this one does not override apply_data_operation_to_source. It
// works on instruction text and has its own action, HKE_apply_data.
class HKE_Path_Editor : public HKE_Data_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Path_Editor)

  ZQ_Root *update_data_button = nullptr;  // "update_data_button"
  // The control found by name on the page. It is a different object from path_instruction_table
  // below, which the editor owns.
  ZQ_Root *path_table = nullptr;          // "path_table"
  // Null until it is assigned. Because the editor owns it, replacing the list must also release
  // the old one.
  KOF_String_List *path_instructions = nullptr;  // owned
  ZQ_Root *path_instruction_table = nullptr;     // owned HKE_Strings_Table

  HKE_Path_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_bind_table_controls() override;
  void HKE_update_controls() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  void HKE_show_data_tab() override;
  virtual void HKE_apply_data(ZQ_Root *sender);
  // Both getters lend the editor's own objects. Callers must not release them, must expect null,
  // and must not keep them beyond the editor's life.
  KOF_String_List *get_HKE_path_instructions() { return path_instructions; }
  ZQ_Root *get_HKE_path_instruction_table() { return path_instruction_table; }

 protected:
  // A protected destructor keeps outside code from deleting an editor directly or placing one on
  // the stack.
  ~HKE_Path_Editor() override;
};

extern "C" {
// C linkage leaves these names without type information, so each class needs a distinctly named
// setup function; overloads could not share one.
void HKE_function_editor_class_setup(int32_t mode);
void HKE_scatter_editor_class_setup(int32_t mode);
void HKE_trajectory_editor_class_setup(int32_t mode);
void HKE_path_editor_class_setup(int32_t mode);
}
