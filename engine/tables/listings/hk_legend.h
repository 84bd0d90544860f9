// Legends: a group on the page whose children are entries, a small symbol
// (line, square, circle or a copy of a point tag) and a label for each
// described graphic of a data layer, laid out in two columns by the group's
// cell grid and placed at a corner of a target rectangle over a background
// rectangle. The base keeps what every legend-like arranger shares (symbol
// choice, order, corner, symbol frame) with the two-column layout and the
// corner placement; the legend builds the entries and runs the whole
// make-legend sequence. The attribute qualifier is the do-nothing answerer
// chart builders consult for legend and trend choices.
#pragma once

#include "engine/canvas/hk_layer_commands.h"

class HK_Frame_Geometry_Adapter;
class HK_Graphic_List;
class KOF_Unsigned_Array;
class KOF_Widestring;
class KOT_Color_Value;

// Which corner of the target rectangle the legend sits at; other values act as 1.
enum HK_Legend_Corner : uint32_t {
  HK_LEGEND_CORNER_MAX_MAX = 1,
  HK_LEGEND_CORNER_MIN_MAX = 2,
  HK_LEGEND_CORNER_MAX_MIN = 3,
  HK_LEGEND_CORNER_MIN_MIN = 4,
};

// What symbol an entry gets.
enum HK_Legend_Symbol : uint32_t {
  HK_LEGEND_SYMBOL_NONE = 0,
  HK_LEGEND_SYMBOL_LINE = 1,    // stroked, not filled
  HK_LEGEND_SYMBOL_SQUARE = 2,  // filled
  HK_LEGEND_SYMBOL_TAG = 3,     // a copy of the point tag graphic
  HK_LEGEND_SYMBOL_FORCED_CIRCLE = 11,
  HK_LEGEND_SYMBOL_FORCED_SQUARE = 12,
};

// The legend types (`legend_type`).
enum HK_Legend_Type : uint32_t {
  HK_LEGEND_BY_PAINT = 0,
  HK_LEGEND_CIRCLES = 1,
  HK_LEGEND_SQUARES = 2,
};

// Which entry graphics an attribute editor changes.
enum HK_Legend_Attribute_Target : uint32_t {
  HK_LEGEND_TARGET_ALL = 0,
  HK_LEGEND_TARGET_SYMBOLS = 1,
  HK_LEGEND_TARGET_LABELS = 2,
};

class HK_Legend_Base : public HK_Legend_Maker_Interface {
  ZQ_DECLARE_CLASS(HK_Legend_Base)

  uint32_t legend_type = HK_LEGEND_BY_PAINT;
  uint8_t reverses_entries = 0;
  uint32_t legend_corner = HK_LEGEND_CORNER_MAX_MAX;
  uint8_t frames_symbols = 1;
  float symbol_frame_width = 0.25f;
  uint32_t attribute_target = HK_LEGEND_TARGET_ALL;
  HK_Frame_Geometry_Adapter *placement_adapter = nullptr;  // owned; pulls draw data after a move

  HK_Legend_Base *KOF_init() override;

  uint32_t get_HK_legend_type() const { return legend_type; }
  void set_HK_legend_type(uint32_t value) { legend_type = value; }
  uint8_t get_HK_reverses_entries() const { return reverses_entries; }
  void set_HK_reverses_entries(uint8_t value) { reverses_entries = value; }
  uint32_t get_HK_legend_corner() const { return legend_corner; }
  void set_HK_legend_corner(uint32_t value) { legend_corner = value; }
  uint8_t get_HK_frames_symbols() const { return frames_symbols; }
  void set_HK_frames_symbols(uint8_t value) { frames_symbols = value; }
  float get_HK_symbol_frame_width() const { return symbol_frame_width; }
  void set_HK_symbol_frame_width(float value) { symbol_frame_width = value; }
  uint32_t get_HK_attribute_target() const { return attribute_target; }
  void set_HK_attribute_target(uint32_t value) { attribute_target = value; }

  // The group's children: n symbols, then n labels; nil without a group.
  HK_Graphic_List *get_HK_entry_list() const;
  // Marks the entries the attribute target names (1) in a mask of the
  // entry count; answers how many are marked.
  uint32_t HK_fill_attribute_mask(KOF_Unsigned_Array *mask);
  // The arranger's answer to the effects inspector: the entries it places
  // for the attribute target, marked in the flags.
  uint32_t HK_mark_arranged_graphics(KOF_Unsigned_Array *flags) { return HK_fill_attribute_mask(flags); }
  // Two columns of count/2 rows; the group takes the entries' union.
  void HK_layout_entries();
  // symbol, label, symbol, label ... becomes the symbols, then the labels.
  void HK_interleave_entries();
  // Moves the group (unresized) so its chosen corner sits on the same
  // corner of the rectangle.
  virtual void HK_place_in_rect(KOT_Rectangle rect);
  virtual void HK_prepare_entries() {}
  virtual void HK_finish_entries() {}
  // The legend-building sequence under the names callers use: end the
  // entries, lay them out.
  void HK_end_legend_entries() { HK_finish_entries(); }
  void HK_layout_legend_entries() { HK_layout_entries(); }
  // "Legend".
  virtual void HK_copy_arranger_title_into(KOF_Widestring *title);
  void HK_copy_pick_description_into(KOF_Widestring *) {}
  void HK_update_listing() override {}
  void KOT_arrange() override;
  // The frame reaches the group's source without re-arranging the entries.
  void HK_set_frame(KOT_Rectangle frame);

  // legend_type, legend_reverses_entries, legend_corner after the base's.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Legend_Base() override;
  // The corner point the group's matching corner goes to.
  KOT_Point corner_target(KOT_Rectangle rect, double inset) const;
  void move_master_corner_to(KOT_Point target);
};

class HK_Legend : public HK_Legend_Base {
  ZQ_DECLARE_CLASS(HK_Legend)

  uint8_t includes_undescribed = 0;
  KOT_Color_Value *stroke_default_color = nullptr;  // owned, opaque black
  KOT_Color_Value *fill_default_color = nullptr;    // owned, opaque white
  KOT_Graphic_Master *background = nullptr;         // the parent layer's once registered
  KOT_Graphic_Master *parent_layer = nullptr;

  HK_Legend *KOF_init() override;

  uint8_t get_HK_includes_undescribed() const { return includes_undescribed; }
  void set_HK_includes_undescribed(uint8_t value) { includes_undescribed = value; }
  // Byte 1 lists graphics without a description too.
  void set_HK_lists_every_graphic(uint8_t value) { set_HK_includes_undescribed(value); }
  // Starting the entries, making them for a data layer and placing the
  // legend, under the names callers use.
  void HK_begin_legend_entries() { HK_prepare_entries(); }
  void HK_make_legend_entries_for(ZQ_Root *data_layer) { HK_collect_entries_from_layer(data_layer); }
  void HK_place_legend_in_rect(KOT_Rectangle rect) { HK_place_in_rect(rect); }
  KOT_Color_Value *get_HK_stroke_default_color() const { return stroke_default_color; }
  void set_HK_stroke_default_color(KOT_Color_Value *value) { stroke_default_color = value; }
  KOT_Color_Value *get_HK_fill_default_color() const { return fill_default_color; }
  void set_HK_fill_default_color(KOT_Color_Value *value) { fill_default_color = value; }
  KOT_Graphic_Master *get_HK_background() const { return background; }
  void set_HK_background(KOT_Graphic_Master *value) { background = value; }
  KOT_Graphic_Master *get_HK_parent_layer() const { return parent_layer; }

  void HK_make_group_in_layer(ZQ_Root *layer);
  void HK_make_background();
  // The corner's resize flags on the group and background; no entries.
  void HK_prepare_entries() override;
  // An entry per described graphic of the data layer (per graphic with
  // undescribed ones included); an empty layer or no description changes
  // nothing.
  void HK_collect_entries_from_layer(ZQ_Root *data_layer);
  // A circle in the colour and a label; nothing for an empty text unless
  // undescribed graphics are included.
  void HK_add_entry_with_color_text(KOT_Color_Value *color, KOF_Widestring *text);
  // As the base, 10 units inside the rectangle, the background 5 larger
  // than the group all round.
  void HK_place_in_rect(KOT_Rectangle rect) override;
  void HK_register_in_layer();
  void HK_unregister_from_layer();
  void HK_make_legend_in_layer_from_layer_in_rect(ZQ_Root *parent, ZQ_Root *data_layer, KOT_Rectangle rect) override;

  // What chart makers ask of a legend they keep across updates.
  // The corner code (1 to 4; other values act as 1), applied at the next
  // placement.
  void HK_set_legend_position(uint32_t code);
  // Builds (or rebuilds in place) in the root layer a swatch entry (fill
  // colour, else stroke colour) and label for each painted, described graphic
  // of the data layer, at a corner of the frame; a legend shown in another
  // layer leaves it first. The master stays nil when no entry was made.
  void HK_place_legend_in_data_layer_frame(ZQ_Root *root_layer, ZQ_Root *data_layer, KOT_Rectangle frame);
  // Takes the group and the background out of the layer (which releases
  // them); the legend can be placed again afterwards.
  void HK_remove_legend();

  // The class of the group a legend makes ("HK_Group" by name; tests name another).
  static void HK_set_group_class(ZQ_Class *cls);

  // legend_reserved_key (never written or read).
  static KOF_String_List *get_KOF_key_table();

 protected:
  ~HK_Legend() override;

 private:
  KOT_Graphic_Master *new_symbol(uint32_t kind, KOT_Graphic_Master *sample, KOT_Color_Value *color);
  KOT_Graphic_Master *new_label(KOF_Widestring *text);
  void settle_entry(KOT_Graphic_Master *entry);
  void settle_built_entries(bool new_group, bool new_background, KOT_Rectangle rect);
};

// The do-nothing answerer of the attribute-qualifier protocol.
class HK_Attribute_Qualifier : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Attribute_Qualifier)

  // 0: no legend; 1 to 4 would be the corner.
  uint32_t get_HK_legend_position_type() { return 0; }
  // 0: no trend lines.
  uint32_t get_HK_trend_type() { return 0; }
  void HK_start_update_graphics() {}
  void HK_end_update_graphics() {}
  void HK_apply_attributes_to_at_data_index(ZQ_Root *, uint32_t) {}
  void HK_copy_description_into_at_data_index(KOF_Widestring *, uint32_t) {}
};

extern "C" void HK_legend_class_setup(int32_t mode);
