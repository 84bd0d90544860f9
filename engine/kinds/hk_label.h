// The label kind: one run of text in one font, placed in the shape box
// with a margin by one of nine alignments, optionally cut to the box width
// (with or without an ellipsis) and with one run of characters raised as a
// superscript (the exponents of numbers). Axis titles and tick labels are
// labels.
#pragma once

#include "engine/kinds/hk_shape.h"

class KOF_String;
class KOF_Widestring;
class KOT_Color_Value;
class KOT_Font;
class HK_Kit_Font;

// Character kinds of a label text.
enum HK_Character_Kind : uint32_t {
  HK_CHARACTERS_WIDE = 1,    // at least one character from 256 up
  HK_CHARACTERS_LATIN1 = 3,  // every character below 256 (an empty text too)
  HK_CHARACTERS_BYTES = 4,   // escaped bytes handed to a web device
};

// Inclusive range of raised characters; {0, 0} raises nothing.
struct HK_Superscript_Range {
  uint32_t start;
  uint32_t end;
};

// 3 when every character is below 256 (or the text is empty), else 1.
uint32_t HK_detect_character_kind(KOF_Widestring *text);
// How far a raised run sits above the line, and how much it grows the
// text's top, for a font of `size` points: floor(size * 2/3 + 0.5) and
// size minus that.
float HK_superscript_rise(float size);
// The raised run of a text of `length` characters: false when there is
// none ({0, 0}, a start past the text or after the end); an end past the
// text comes back to the last character. The setters store whatever they
// are given; measuring and drawing read the range through this, so they
// never read past the text.
bool HK_clip_superscript_range(HK_Superscript_Range range, uint32_t length, HK_Superscript_Range *clipped);

// The cutting mode the font gets for a line-break type (0 to 6) and an
// alignment.
uint32_t HK_label_cutting_mode(uint32_t line_break_type, uint32_t alignment);
// Where the text's bounds corner sits in a box of the given size
// (alignments 1 to 9; any other places as 7).
KOT_Point HK_label_text_corner(uint32_t alignment, double box_width, double box_height, double text_width,
                               double text_height, KOT_Point margin);

class HK_Label_Source : public HK_Shape_Source {
  ZQ_DECLARE_CLASS(HK_Label_Source)

  uint32_t character_kind = HK_CHARACTERS_WIDE;
  KOT_Font *font = nullptr;  // not owned
  HK_Superscript_Range superscript_range = {0, 0};
  KOT_Rectangle text_bounds = {{0, 0}, {0, 0}};
  KOT_Point text_margin = {0, 0};
  KOF_Widestring *text = nullptr;  // owned

  HK_Label_Source *KOT_init_with_master(ZQ_Root *master) override;

  // Copies the text, clears the raised range, measures and refits.
  virtual void HK_set_text(KOF_Widestring *new_text);
  virtual void HK_set_text_superscript_range(KOF_Widestring *new_text, HK_Superscript_Range range);
  // The text with its exponent's first and last character raised (both 0
  // for none).
  void HK_set_text_exponent_range(KOF_Widestring *new_text, HK_Superscript_Range range) {
    HK_set_text_superscript_range(new_text, range);
  }
  // Prefix, the value as the foundation writes doubles, suffix; measured
  // without raising and refitted.
  virtual void HK_set_value_text_prefix_suffix(double value, KOF_Widestring *prefix, KOF_Widestring *suffix);
  // A non-zero kind is stored, 0 detects it; the text bounds are measured
  // (raised top included); the shape box stays.
  virtual void HK_update_text_bounds(uint32_t kind);
  // The shape box := the text bounds widened by the margin.
  virtual void HK_fit_shape_to_text();
  void HK_fit_frame_to_text() { HK_fit_shape_to_text(); }
  // The font's bounds of the text, the top raised for a superscript range;
  // zero without font or text.
  KOT_Rectangle HK_measure_text();

  static uint8_t get_HK_detects_kind_on_encode();
  static void set_HK_detects_kind_on_encode(uint8_t flag);

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOT_Font *get_HK_font() const { return font; }
  void set_HK_font(KOT_Font *value) { font = value; }
  KOF_Widestring *get_HK_text() const { return text; }
  KOT_Rectangle get_HK_text_bounds() const { return text_bounds; }
  void set_HK_text_bounds(KOT_Rectangle value) { text_bounds = value; }
  HK_Superscript_Range get_HK_superscript_range() const { return superscript_range; }
  void set_HK_superscript_range(HK_Superscript_Range value) { superscript_range = value; }
  uint32_t get_HK_character_kind() const { return character_kind; }
  void set_HK_character_kind(uint32_t value) { character_kind = value; }
  // The text kind (1 wide characters, 3 all 8-bit) is the character kind.
  void set_HK_text_kind(uint32_t value) { set_HK_character_kind(value); }
  // The inspector's name: 1 any character, 3 characters below 256 only.
  uint32_t get_HK_character_set_type() const { return get_HK_character_kind(); }
  void set_HK_character_set_type(uint32_t value) { set_HK_character_kind(value); }
  KOT_Point get_HK_text_margin() const { return text_margin; }
  void set_HK_text_margin(KOT_Point value) { text_margin = value; }

 protected:
  ~HK_Label_Source() override;
};

class HK_Label_Draw : public HK_Shape_Draw {
  ZQ_DECLARE_CLASS(HK_Label_Draw)

  uint32_t text_alignment = 7;
  uint32_t line_break_type = 0;
  KOT_Color_Value *text_color = nullptr;  // owned
  KOF_Widestring *display_text = nullptr;  // owned
  KOF_String *byte_text = nullptr;         // owned, made while drawing for a web device
  uint32_t character_kind = HK_CHARACTERS_WIDE;
  HK_Kit_Font *context_font = nullptr;  // owned: the source's font as drawing contexts take it

  HK_Label_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_apply_default_frame() override;
  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_text_alignment() const { return text_alignment; }
  void set_HK_text_alignment(uint32_t value) { text_alignment = value; }
  // The label mode: the keypad code (1 to 9) placing the text in the frame.
  uint32_t get_HK_label_mode() const { return get_HK_text_alignment(); }
  void set_HK_label_mode(uint32_t value) { set_HK_text_alignment(value); }
  uint32_t get_HK_line_break_type() const { return line_break_type; }
  void set_HK_line_break_type(uint32_t value) { line_break_type = value; }
  KOT_Color_Value *get_HK_text_color() const { return text_color; }
  KOF_Widestring *get_HK_display_text() const { return display_text; }
  uint32_t get_HK_draw_character_kind() const { return character_kind; }

 protected:
  ~HK_Label_Draw() override;

 private:
  HK_Label_Source *label_source() const;
  // Drops the byte text and follows the source's font.
  void finish_pull();
  void draw_label_text(HK_Drawing_Context *c, HK_Label_Source *source);
};

class HK_Label_Edit : public HK_Shape_Edit {
  ZQ_DECLARE_CLASS(HK_Label_Edit)

  KOT_Color_Record saved_text_color = {};

  static HK_Kind_Descriptor *HK_kind_descriptor();
  // A new label under the parent: the default font of the cover the
  // parent's widget reaches (else the default cover's), selected, in edit
  // mode, reading "label".
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  uint8_t HK_set_highlight(uint32_t mode) override;
  uint8_t HK_set_emphasis(uint32_t mode) override;
  // The shape box := text bounds plus margin; the frame keeps its
  // minimum corner and takes the new size.
  void HK_size_to_fit() override;
  ZQ_Root *HK_vertex_index_helper_font() override;
  // The kind's title, " Prototypes" for a prototype, then " (name)" or,
  // without a name, " (text)", then " ; " and the widget name.
  void HK_prototypes_menu_title(KOF_Widestring *title) override;
  // The label's own font (a font object; anything else is ignored).
  void HK_set_label_font_refit(ZQ_Root *font, uint8_t refit) override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 private:
  HK_Label_Draw *label_draw() const;
};

class HK_Label : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Label)

  static HK_Class_Information *HK_class_information();
  HK_Label *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_label_class_setup(int32_t phase);
