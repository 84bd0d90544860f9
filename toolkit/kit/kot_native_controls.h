// The native forms of the controls and cells: the classes that stand for the
// window system's own control, button, cell, matrix and box. Each keeps a
// ZQP_Control_State (platform/ui/zqp_control_state.h) in the window
// system's codes and answers the same KOI_ operations as the facade object,
// converting through the kit's code tables (kot_control_codes.h).
#pragma once

#include "platform/ui/zqp_control_state.h"
#include "toolkit/kit/koi_cell.h"
#include "toolkit/kit/koi_control.h"

class KOF_Object_Array;


class KOT_Native_Control : public KOI_Control {
  ZQ_DECLARE_CLASS(KOT_Native_Control)
 public:
  KOT_Native_Control *KOF_init() override;
  ZQP_Control_State native;
#include "toolkit/kit/kot_native_value_members.inc"
};

class KOT_Native_Button : public KOI_Button {
  ZQ_DECLARE_CLASS(KOT_Native_Button)
 public:
  KOT_Native_Button *KOF_init() override;
  ZQP_Control_State native;
#include "toolkit/kit/kot_native_value_members.inc"

  // Titles read into new (autoreleased) wide strings, one cell per UTF-16 unit.
  KOF_Widestring *get_KOI_title() override;
  void set_KOI_title(KOF_Widestring *value) override;
  KOF_Widestring *get_KOI_alternate_title() override;
  void set_KOI_alternate_title(KOF_Widestring *value) override;
  void KOI_update_to_title_widestring(KOF_Widestring *value) override { set_KOI_title(value); }
  void KOI_update_to_alternate_title_widestring(KOF_Widestring *value) override { set_KOI_alternate_title(value); }
  // The state cut to a byte; setting passes the code on.
  uint8_t get_KOI_state() override { return uint8_t(native.state); }
  void set_KOI_state(uint8_t value) override { native.state = value; }
  void KOI_update_to_state(uint8_t value) override { native.state = value; }
  uint8_t get_KOI_is_bordered() override { return native.bordered; }
  void set_KOI_is_bordered(uint8_t value) override { native.bordered = value; }
  uint8_t get_KOI_is_transparent() override { return native.transparent; }
  void set_KOI_is_transparent(uint8_t value) override { native.transparent = value; }
  uint32_t get_KOI_bezel_style_type() override;
  void set_KOI_bezel_style_type(uint32_t value) override;
  uint32_t get_KOI_image_scaling_type() override;
  void set_KOI_image_scaling_type(uint32_t value) override;
  void KOI_update_to_button_type(uint32_t value) override;
};


class KOT_Native_Cell : public KOI_Cell {
  ZQ_DECLARE_CLASS(KOT_Native_Cell)
 public:
  KOT_Native_Cell *KOF_init() override;
  ZQP_Control_State native;
#include "toolkit/kit/kot_native_cell_members.inc"
};

class KOT_Native_Button_Cell : public KOI_Button_Cell {
  ZQ_DECLARE_CLASS(KOT_Native_Button_Cell)
 public:
  KOT_Native_Button_Cell *KOF_init() override;
  ZQP_Control_State native;
#include "toolkit/kit/kot_native_cell_members.inc"
  void KOI_update_to_button_type(uint32_t value) override;
};

class KOT_Native_Text_Field_Cell : public KOI_Text_Field_Cell {
  ZQ_DECLARE_CLASS(KOT_Native_Text_Field_Cell)
 public:
  KOT_Native_Text_Field_Cell *KOF_init() override;
  ZQP_Control_State native;
#include "toolkit/kit/kot_native_cell_members.inc"
};

// A matrix of native button cells in rows and columns.
class KOT_Native_Matrix : public KOI_Matrix {
  ZQ_DECLARE_CLASS(KOT_Native_Matrix)
 public:
  KOT_Native_Matrix *KOF_init() override;
  ZQP_Control_State native;
  KOF_Object_Array *cells = nullptr;  // owned, row by row

  // Replaces the cells with rows x columns new button cells.
  virtual void KOT_make_cells_rows_columns(int32_t rows, int32_t columns);
  KOI_2D_Index get_KOI_2D_length() override;
  void set_KOI_2D_length(KOI_2D_Index) override {}
  KOI_2D_Index get_KOI_selected_2D_index() override;
  void set_KOI_selected_2D_index(KOI_2D_Index value) override;
  void KOI_select_entry_at_2D_index(KOI_2D_Index value) override;
  ZQ_Root *KOI_entry_at_2D_index(KOI_2D_Index value) override;
  void KOI_update_tool_tip_widestring_for_entry_at_2D_index(KOF_Widestring *text, KOI_2D_Index value) override;
  ZQ_Root *KOI_selected_entry() override;
  void KOI_deselect_all_entries() override;
  uint8_t get_KOI_does_allow_empty_selection() override { return native.allows_empty_selection; }
  void set_KOI_does_allow_empty_selection(uint8_t value) override { native.allows_empty_selection = value; }

 protected:
  ~KOT_Native_Matrix() override;
};

class KOT_Native_Box : public KOI_Box {
  ZQ_DECLARE_CLASS(KOT_Native_Box)
 public:
  KOT_Native_Box *KOF_init() override;
};
