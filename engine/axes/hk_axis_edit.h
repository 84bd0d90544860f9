// The edit part of every axis kind. An axis is not moved or resized by
// itself: its edit part hit-tests it through its title and tick labels,
// passes highlighting, palette resolution and font changes on to them,
// and shows a coloured band along the axis while one of the graph's data
// layers is focused. The three subclasses give the linear, logarithmic
// and date axes their own descriptors.
#pragma once

#include "engine/parts/hk_graphic_edit.h"

class HK_Axis_Draw;
class KOT_Graphic_Master;

// Which of the graph's layers is focused, as the axis shows it.
enum HK_Axis_Focus_Kind : uint32_t {
  HK_AXIS_FOCUS_NONE = 0,
  HK_AXIS_FOCUS_DATA_FOREGROUND = 3,  // yellow band
  HK_AXIS_FOCUS_DATA_BACKGROUND = 4,  // orange band
};

// The layer kinds a graph edit part reports (`HK_note_focus_layer_kind:`).
enum HK_Graph_Layer_Kind : uint32_t {
  HK_GRAPH_LAYER_FOREGROUND = 1,
  HK_GRAPH_LAYER_BACKGROUND = 2,
  HK_GRAPH_LAYER_DATA_FOREGROUND = 3,
  HK_GRAPH_LAYER_DATA_BACKGROUND = 4,
};

// The focus kind an axis takes when a layer of the kind is focused.
uint32_t HK_axis_focus_kind_for_layer_kind(uint32_t layer_kind);

class HK_Axis_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(HK_Axis_Edit)

  KOT_Graphic_Master *hit_child = nullptr;  // not owned
  int32_t hit_label_index = -1;
  KOT_Graphic_Master *saved_hit_child = nullptr;  // not owned
  int32_t saved_hit_label_index = -1;
  uint32_t focus_kind = HK_AXIS_FOCUS_NONE;
  KOT_Graphic_Master *focus_frame = nullptr;  // owned
  KOT_Color_Record saved_major_tick_color = {};
  KOT_Color_Record saved_minor_tick_color = {};

  HK_Axis_Edit *KOT_init_with_master(ZQ_Root *master) override;

  static HK_Kind_Descriptor *HK_kind_descriptor();

  // Through the title, then the labels from the last to the first; the
  // axis line and the ticks are no targets.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  uint8_t HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) override;
  void KOT_save_hit_results() override;
  uint8_t HK_set_highlight(uint32_t mode) override;
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  ZQ_Root *HK_vertex_index_helper_font() override;
  void HK_set_label_font_refit(ZQ_Root *font, uint8_t refit) override;
  // The focus band, when the focus kind is not 0; never when printing.
  virtual void HK_draw_edit_overlay(ZQ_Root *context);
  // The band along the axis, made on first use and brought up to date.
  virtual KOT_Graphic_Master *HK_focus_frame_graphic();
  // The overlay graphic under its protocol name (the angle axis answers
  // its ring through the override above).
  KOT_Graphic_Master *HK_edit_overlay_graphic() { return HK_focus_frame_graphic(); }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOT_Graphic_Master *get_HK_hit_child() const { return hit_child; }
  void set_HK_hit_child(KOT_Graphic_Master *value) { hit_child = value; }
  int32_t get_HK_hit_label_index() const { return hit_label_index; }
  // The tick label a click picked, -1 for none.
  int32_t get_HK_picked_label_index() const { return hit_label_index; }
  void set_HK_hit_label_index(int32_t value) { hit_label_index = value; }
  KOT_Graphic_Master *get_HK_saved_hit_child() const { return saved_hit_child; }
  void set_HK_saved_hit_child(KOT_Graphic_Master *value) { saved_hit_child = value; }
  int32_t get_HK_saved_hit_label_index() const { return saved_hit_label_index; }
  void set_HK_saved_hit_label_index(int32_t value) { saved_hit_label_index = value; }
  uint32_t get_HK_focus_kind() const { return focus_kind; }
  void set_HK_focus_kind(uint32_t value) { focus_kind = value; }
  KOT_Graphic_Master *get_HK_focus_frame() const { return focus_frame; }
  void set_HK_focus_frame(KOT_Graphic_Master *value) { focus_frame = value; }

 protected:
  ~HK_Axis_Edit() override;
  HK_Axis_Draw *axis_draw() const;
};

class HK_Linear_Axis_Edit : public HK_Axis_Edit {
  ZQ_DECLARE_CLASS(HK_Linear_Axis_Edit)
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static KOF_String_List *get_KOF_key_table();
};

class HK_Log_Axis_Edit : public HK_Axis_Edit {
  ZQ_DECLARE_CLASS(HK_Log_Axis_Edit)
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static KOF_String_List *get_KOF_key_table();
};

class HK_Date_Axis_Edit : public HK_Axis_Edit {
  ZQ_DECLARE_CLASS(HK_Date_Axis_Edit)
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_axis_edit_class_setup(int32_t phase);
