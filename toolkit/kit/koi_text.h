// The text facades: KOI_Text (multi-line text), KOI_Text_View, the
// scrolling text KOI_Scroll_Text_View and the one-line label KOI_Label, with
// the text conventions every text facade shares: 8-bit strings in are one
// character per byte, strings out are UTF-8, and the facade keeps its text
// as a wide string. Colours are owned KOT_Color_Value objects the facade
// copies given colours into.
#pragma once

#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_scroll_view.h"

class KOF_File;
class KOF_String;
class KOF_Widestring;
class KOT_Color_Value;
class KOT_Font;

// KOF_Interval (foundation/base/zq_types.h) carries character ranges.
extern "C" {
// The range (location, length) an interval scrolls to in text of `length`
// characters: a none end is the last index (0 for empty text); the length
// is end minus start in unsigned 32-bit arithmetic.
KOT_Index_Pair KOI_range_for_interval(KOF_Interval interval, uint32_t length);
void KOI_text_class_setup(int32_t command);
}

class KOI_Text : public KOI_View {
  ZQ_DECLARE_CLASS(KOI_Text)

  uint8_t KOI_does_draw_background = 1;
  uint32_t KOI_text_alignment_type = 1;
  uint8_t KOI_is_editable = 1;
  uint8_t KOI_is_selectable = 1;
  uint8_t KOI_is_scrollable = 0;
  KOT_Font *KOI_content_text_font = nullptr;        // not owned
  KOT_Color_Value *KOI_background_color = nullptr;  // owned; opaque white
  KOT_Color_Value *KOI_text_color = nullptr;        // owned; opaque black
  KOF_Widestring *KOI_widestring_value = nullptr;   // owned
  KOF_String *KOI_registration_name_value = nullptr;  // owned or nil

  KOI_Text *KOF_init() override;
  KOI_View *KOI_init_with_frame(KOT_Rectangle frame) override;
  static ZQ_Class *KOI_exposed_class();

  // A new autoreleased string of the text's UTF-8 encoding.
  virtual KOF_String *KOI_string();
  // The facade's own wide string (not a copy).
  virtual KOF_Widestring *KOI_widestring();
  virtual void KOI_update_to_string(KOF_String *text);
  virtual void KOI_update_to_widestring(KOF_Widestring *text);
  virtual void KOI_append_string(KOF_String *text);
  virtual void KOI_scroll_to_interval(KOF_Interval interval);
  virtual void KOI_make_selection_visible();
  // Copy the colour (a KOT_Color_Value) into the facade's own.
  void KOI_update_background_color(ZQ_Root *color) override;
  virtual void KOI_update_to_text_color(ZQ_Root *color);

  virtual uint8_t get_KOI_does_draw_background() { return KOI_does_draw_background; }
  virtual void set_KOI_does_draw_background(uint8_t value);
  virtual uint32_t get_KOI_text_alignment_type() { return KOI_text_alignment_type; }
  virtual void set_KOI_text_alignment_type(uint32_t value);
  virtual uint8_t get_KOI_is_editable() { return KOI_is_editable; }
  virtual void set_KOI_is_editable(uint8_t value);
  virtual uint8_t get_KOI_is_selectable() { return KOI_is_selectable; }
  virtual void set_KOI_is_selectable(uint8_t value);
  virtual uint8_t get_KOI_is_scrollable() { return KOI_is_scrollable; }
  virtual void set_KOI_is_scrollable(uint8_t value);
  virtual KOT_Font *get_KOI_content_text_font() { return KOI_content_text_font; }
  virtual void set_KOI_content_text_font(KOT_Font *value);
  ZQ_Root *get_KOI_background_color() override;
  virtual KOT_Color_Value *get_KOI_text_color() { return KOI_text_color; }
  virtual KOF_Widestring *get_KOI_widestring_value() { return KOI_widestring_value; }
  virtual KOF_String *get_KOI_registration_name() { return KOI_registration_name_value; }
  KOF_String *KOI_registration_name() override { return KOI_registration_name_value; }
  void KOI_update_to_registration_name(KOF_String *name) override;
  KOI_View *KOI_view_with_registration_name(KOF_String *name) override;
  void KOI_draw_using_context(KOT_Drawing_Device_Interface *context) override;

 protected:
  ~KOI_Text() override;
};

class KOI_Text_View : public KOI_Text {
  ZQ_DECLARE_CLASS(KOI_Text_View)
  KOI_Text_View *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  void KOI_scroll_to_interval(KOF_Interval) override {}
  void KOI_make_selection_visible() override {}
  virtual void KOI_enter_selection_into_finder(ZQ_Root *) {}
  virtual void KOI_read_RTFD_using_file_manager(KOF_File *) {}
  virtual void KOI_replace_characters_in_interval_with_rtf_data(KOF_Interval, ZQ_Root *) {}
};

// Text whose document view is a KOI_Text_View (scrollable, without
// background, width and height sizable); the text operations go to it.
class KOI_Scroll_Text_View : public KOI_Scroll_View {
  ZQ_DECLARE_CLASS(KOI_Scroll_Text_View)

  KOI_Text_View *document_text = nullptr;  // owned

  KOI_Scroll_Text_View *KOF_init() override;
  KOI_Scroll_Text_View *KOI_init_with_frame(KOT_Rectangle frame) override;
  static ZQ_Class *KOI_exposed_class();
  // The document view: the scroll view's (KOI_document_view) when it
  // answers one, else the text view made at initialisation.
  virtual KOI_Text_View *KOI_text_document_view();
  static ZQ_Root *KOI_active_text_view() { return nullptr; }
  static void KOI_dereference_active_text_view() {}

  virtual uint8_t get_KOI_does_draw_background();
  virtual void set_KOI_does_draw_background(uint8_t value);
  virtual uint8_t get_KOI_is_editable();
  virtual void set_KOI_is_editable(uint8_t value);
  virtual uint8_t get_KOI_is_selectable();
  virtual void set_KOI_is_selectable(uint8_t value);
  virtual KOF_String *KOI_string();
  virtual void KOI_update_to_string(KOF_String *text);
  virtual void KOI_append_string(KOF_String *text);
  virtual KOF_Widestring *KOI_widestring();
  virtual void KOI_update_to_widestring(KOF_Widestring *text);
  virtual void KOI_scroll_to_interval(KOF_Interval interval);
  virtual void KOI_make_selection_visible();
  virtual void KOI_update_to_text_color(ZQ_Root *color);
  void KOI_update_background_color(ZQ_Root *color) override;
  ZQ_Root *get_KOI_background_color() override;

 protected:
  ~KOI_Scroll_Text_View() override;
  KOT_Color_Value *own_background = nullptr;  // owned
};

class KOI_Label : public KOI_View {
  ZQ_DECLARE_CLASS(KOI_Label)

  uint8_t KOI_is_bordered = 0;
  uint8_t KOI_does_draw_background = 0;
  uint32_t KOI_text_alignment_type = 1;
  uint32_t KOI_line_break_type = 0;
  uint32_t KOI_number_of_lines = 0;
  KOT_Font *KOI_content_text_font = nullptr;        // not owned
  KOT_Color_Value *KOI_background_color = nullptr;  // owned; transparent white
  KOT_Color_Value *KOI_text_color = nullptr;        // owned; opaque black
  KOF_Widestring *KOI_text_widestring = nullptr;    // owned

  KOI_Label *KOF_init() override;
  KOI_View *KOI_init_with_frame(KOT_Rectangle frame) override;
  static ZQ_Class *KOI_exposed_class();

  virtual KOF_String *KOI_string_value();
  virtual KOF_Widestring *KOI_widestring_value() { return KOI_text_widestring; }
  virtual void KOI_update_to_string_value(KOF_String *text);
  virtual void KOI_update_to_widestring_value(KOF_Widestring *text);
  virtual void KOI_empty();
  // The frame becomes (0, 0) to the size of the text in the font.
  virtual void KOI_size_to_fit();
  virtual void KOI_update_to_format_type_font_formatter(uint32_t type, KOT_Font *font, ZQ_Root *formatter);
  void KOI_update_background_color(ZQ_Root *color) override;
  virtual void KOI_update_to_text_color(ZQ_Root *color);

  virtual uint8_t get_KOI_is_bordered() { return KOI_is_bordered; }
  virtual void set_KOI_is_bordered(uint8_t value) { KOI_is_bordered = value; }
  virtual uint8_t get_KOI_does_draw_background() { return KOI_does_draw_background; }
  virtual void set_KOI_does_draw_background(uint8_t value) { KOI_does_draw_background = value; }
  virtual uint32_t get_KOI_text_alignment_type() { return KOI_text_alignment_type; }
  virtual void set_KOI_text_alignment_type(uint32_t value) { KOI_text_alignment_type = value; }
  virtual uint32_t get_KOI_line_break_type() { return KOI_line_break_type; }
  virtual void set_KOI_line_break_type(uint32_t value) { KOI_line_break_type = value; }
  virtual uint32_t get_KOI_number_of_lines() { return KOI_number_of_lines; }
  virtual void set_KOI_number_of_lines(uint32_t value) { KOI_number_of_lines = value; }
  virtual KOT_Font *get_KOI_content_text_font() { return KOI_content_text_font; }
  virtual void set_KOI_content_text_font(KOT_Font *value) { KOI_content_text_font = value; }
  ZQ_Root *get_KOI_background_color() override;
  virtual KOT_Color_Value *get_KOI_text_color() { return KOI_text_color; }
  virtual KOF_Widestring *get_KOI_widestring_value() { return KOI_text_widestring; }
  void KOI_draw_using_context(KOT_Drawing_Device_Interface *context) override;

 protected:
  ~KOI_Label() override;
};
