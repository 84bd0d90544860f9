// The label's text coder: bound to one label, it sets the label's text
// from bytes (UTF-8), wide strings, unsigned numbers, doubles (the
// exponent raised) and values by display kind with a unit name, then
// measures and redraws the label. Only the refitting setter and the font
// setter with refit change the label's box.
#pragma once

#include "engine/parts/hk_data_text.h"
#include "foundation/base/zq_types.h"
#include "foundation/text/kof_units.h"

class KOF_Number_Formatter;
class KOF_Widestring;
class KOF_Widestring_Decoder;
class KOT_Font;
class HK_Label_Source;

class HK_Label_Text_Coder : public HK_Data_Text {
  ZQ_DECLARE_CLASS(HK_Label_Text_Coder)

  KOF_Widestring *text = nullptr;                    // the label source's own text, not owned
  KOF_Number_Formatter *number_formatter = nullptr;  // owned
  KOF_Widestring_Decoder *decoder = nullptr;         // owned; its target is the text

  HK_Label_Text_Coder *KOF_init() override;
  HK_Label_Text_Coder *HK_init_with_graphic(KOT_Graphic_Master *label) override;
  void HK_bind_to_graphic(KOT_Graphic_Master *label) override;
  KOF_Widestring *get_HK_text() const { return text; }
  // The bound label and the other coder's bound label exchange their texts
  // (each remeasured and sized to fit).
  void HK_exchange_states_with(HK_Label_Text_Coder *other);

  // Bytes decoded as UTF-8 (an empty record empties the text).
  virtual void HK_set_text_bytes(KOF_C_String bytes);
  virtual void HK_set_text_string(KOF_String *bytes);
  virtual void HK_set_text_wide(KOF_Widestring *new_text);
  // The inspectors' name: the bound label's text with the character kind
  // the text needs, its drawing pulled again.
  void HK_set_label_text(KOF_Widestring *new_text) { HK_set_text_wide(new_text); }
  // The label's own text setter: measured and the box refitted.
  virtual void HK_set_text_and_refit(KOF_Widestring *new_text);
  virtual void HK_set_unsigned_text(uint32_t value);
  // Prefix, the formatted value, suffix; an exponent is raised, its range
  // moved by the prefix's length.
  virtual void HK_set_value_text_prefix_suffix(double value, KOF_Widestring *prefix, KOF_Widestring *suffix);
  // The value written for its display kind; with units, followed by a
  // blank and the unit's name (singular for 0 and magnitudes up to 1).
  virtual void HK_set_value_text_of_kind_unit_units_value(uint32_t kind, KOF_Unit unit, KOF_Units *units,
                                                          double value);
  void HK_set_label_font_refit(KOT_Font *font, uint8_t refit) override;
  // The box := text bounds plus margin; the frame keeps its minimum corner.
  virtual void HK_size_to_fit();

 protected:
  ~HK_Label_Text_Coder() override;

 private:
  HK_Label_Source *label_source() const;
  // Kind, measured bounds, no raised run, then the draw part pulls.
  void finish_with_kind(uint32_t kind);
};
