// The two companions of every axis draw part that are not graphics: the
// autoscaler, which turns a data range into the axis's value range and
// tick values, and the tick-label formatter, which makes the label
// graphics and writes their texts. These are the bases and the contract
// every kind's autoscaler and formatter follows.
//
// The autoscale contract, as callers rely on it:
// 1. The caller sets the data minimum and maximum (the union of the
//    extents of the data graphics that use the axis), then sends
//    HK_perform_autoscale.
// 2. The autoscaler does nothing and answers NO when its mode is 0, when
//    the data range is unusable for its kind, or when the range it computes
//    equals the axis's current range and no forced autoscale is pending.
// 3. Otherwise it writes the new range and ticks into the served axis's
//    source (and the autoscaled grid's, when it keeps the grid in step),
//    may set the minor tick count and the formatter's style, and answers
//    YES; a forced autoscale skips the equality test once.
// 4. The caller then lets the axis (and grid) pull and redraws.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOF_Widestring;
class KOT_Color_Value;
class KOT_Dictionary_Coder;
class KOT_Font;
class KOT_Font_Cover;
class KOT_Graphic_Master;

// Mode 0: the autoscaler is off; the values above select a kind's method.
enum HK_Autoscale_Mode : uint32_t {
  HK_AUTOSCALE_OFF = 0,
};

class HK_Axis_Autoscaler : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Axis_Autoscaler)

  uint32_t autoscale_mode = HK_AUTOSCALE_OFF;
  double data_minimum = 0;
  double data_maximum = 0;
  ZQ_Root *autoscaled_graph = nullptr;              // not owned
  KOT_Graphic_Master *autoscaled_grid = nullptr;    // not owned
  KOT_Graphic_Master *served_axis = nullptr;        // not owned

  virtual HK_Axis_Autoscaler *init_HK_with_axis(KOT_Graphic_Master *axis);
  // Serves the master of the coder's owner (the axis draw part being
  // decoded), then decodes.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
  // Kinds compute here; the base reports and answers NO.
  virtual uint8_t HK_perform_autoscale();

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_autoscale_mode() const { return autoscale_mode; }
  void set_HK_autoscale_mode(uint32_t value) { autoscale_mode = value; }
  double get_HK_data_minimum() const { return data_minimum; }
  void set_HK_data_minimum(double value) { data_minimum = value; }
  double get_HK_data_maximum() const { return data_maximum; }
  void set_HK_data_maximum(double value) { data_maximum = value; }
  ZQ_Root *get_HK_autoscaled_graph() const { return autoscaled_graph; }
  void set_HK_autoscaled_graph(ZQ_Root *value) { autoscaled_graph = value; }
  KOT_Graphic_Master *get_HK_autoscaled_grid() const { return autoscaled_grid; }
  void set_HK_autoscaled_grid(KOT_Graphic_Master *value) { autoscaled_grid = value; }
  KOT_Graphic_Master *get_HK_served_axis() const { return served_axis; }
  void set_HK_served_axis(KOT_Graphic_Master *value) { served_axis = value; }
};

class HK_Tick_Label_Formatter : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Tick_Label_Formatter)

  KOT_Font *font = nullptr;  // not owned: the cover's shared font
  uint8_t draws_label_background = 0;
  KOT_Color_Value *text_color = nullptr;        // owned
  KOT_Color_Value *background_color = nullptr;  // owned
  KOT_Graphic_Master *served_axis = nullptr;    // not owned
  KOF_Widestring *text_buffer = nullptr;        // owned

  virtual HK_Tick_Label_Formatter *init_HK_with_axis(KOT_Graphic_Master *axis);
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  // A new label graphic under the parent, styled by this formatter; the
  // caller owns it. Without a font, the 12-point interface font is taken
  // and kept.
  virtual KOT_Graphic_Master *HK_new_tick_label_graphic(KOT_Graphic_Master *parent);
  // A new label graphic under the owner in the formatter's colours and font.
  KOT_Graphic_Master *HK_new_label_graphic_for(KOT_Graphic_Master *owner) { return HK_new_tick_label_graphic(owner); }
  // Styles every label of the served axis again, in list order.
  virtual void HK_restyle_tick_labels();
  // The inspector's name for restyling the labels after a colour or
  // background change.
  void HK_apply_label_style() { HK_restyle_tick_labels(); }
  // Hooks around each pass that sets the label texts; empty here.
  virtual void HK_begin_label_pass();
  virtual void HK_end_label_pass();
  // The text of the label of tick `index`: first tick + index × increment
  // in the foundation's number form.
  virtual void HK_set_label_text_for_tick(KOT_Graphic_Master *label, uint32_t index);
  // The axis draw parts' name for the same step; subclasses override the
  // one above, both names reach it.
  void HK_format_label_index(KOT_Graphic_Master *label, uint32_t index) { HK_set_label_text_for_tick(label, index); }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOT_Font *get_HK_label_font() const { return font; }
  void set_HK_label_font(KOT_Font *value) { font = value; }
  uint8_t get_HK_draws_label_background() const { return draws_label_background; }
  void set_HK_draws_label_background(uint8_t value) { draws_label_background = value; }
  KOT_Color_Value *get_HK_label_text_color() const { return text_color; }
  KOT_Color_Value *get_HK_label_background_color() const { return background_color; }
  KOT_Graphic_Master *get_HK_served_axis() const { return served_axis; }
  void set_HK_served_axis(KOT_Graphic_Master *value) { served_axis = value; }

 protected:
  ~HK_Tick_Label_Formatter() override;
  // Applies the colours, font and background to one label.
  void style_label(KOT_Graphic_Master *label);
};

// The font pool of the user facility a graphic is shown for (its owner's
// widget, page layer and document), or the shared one when that chain
// breaks; nil when there is none.
KOT_Font_Cover *HK_font_cover_of(KOT_Graphic_Master *graphic);

// An autoscaler or formatter read from an archive, of the family `family`
// only: decoded into `current` (which the decoder releases when it replaces
// it) or made from its archived class; an object of any other class is
// dropped with a report and the answer is nil. Absent, `current` stays.
ZQ_Root *HK_decode_axis_companion(KOT_Dictionary_Coder *coder, ZQ_Root *current, ZQ_Class *family, KOF_String *key,
                                  uint32_t *status);

extern "C" void HK_axis_scalers_class_setup(int32_t phase);
