#include "toolkit/kit/koi_text.h"

#include <cstring>
#include <string>

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"

namespace {

KOT_Once text_once("KOI_Text");

KOT_Color_Value *new_color(float red, float green, float blue, float alpha) {
  return (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(red, green, blue, alpha);
}

void copy_color(KOT_Color_Value *into, ZQ_Root *from) {
  if (auto *color = dynamic_cast<KOT_Color_Value *>(from)) into->color = color->color;
}

// A new autoreleased copy of the background colour when it is drawn, else nil.
KOT_Color_Value *drawn_background(uint8_t draws, KOT_Color_Value *background) {
  if (!draws || !background) return nullptr;
  KOT_Color_Value *color = (new KOT_Color_Value)->KOF_init();
  color->color = background->color;
  return color;
}

KOF_String *utf8_string_of(KOF_Widestring *text) {
  std::string utf8 = text ? text->KOF_utf8_value() : std::string();
  KOF_String *string = (new KOF_String)->KOF_init();
  string->KOF_copy_c_string(KOF_C_String{utf8.data(), uint32_t(utf8.size())});
  string->KOF_autorelease();
  return string;
}

// Each byte one character; nil empties.
void set_from_bytes(KOF_Widestring *text, KOF_String *bytes) {
  if (bytes) text->KOF_copy_characters_length(bytes->characters, bytes->length);
  else text->KOF_copy_characters_length("", 0);
}

void set_from_wide(KOF_Widestring *text, KOF_Widestring *from) {
  if (from == text) return;
  std::u16string units = from ? from->KOF_utf16_value() : std::u16string();
  if (!from || from->length == 0) {
    text->KOF_copy_characters_length("", 0);
    return;
  }
  // Copy cell by cell so characters beyond 16 bits stay whole.
  text->KOF_copy_characters_length("", 0);
  for (uint32_t i = 0; i < from->length; ++i) KOF_widestring_append(text, from->characters[i]);
}

bool frame_is_empty(const KOT_Rectangle &frame) {
  return !(frame.minimum.x < frame.maximum.x) || !(frame.minimum.y < frame.maximum.y);
}

// Opens the embedded view, draws the content and closes it.
void draw_embedded(KOT_Drawing_Device_Interface *device, KOI_View *view, uint32_t kind, KOT_Color_Value *color,
                   KOT_Rectangle frame, KOT_Rectangle bounds) {
  device->KOT_begin_embedded_view_kind_color_frame_bounds(view, kind, color, frame, bounds);
  device->KOT_draw_view_content(view);
  device->KOT_end_embedded_view_kind(view, kind);
}

}  // namespace

extern "C" KOT_Index_Pair KOI_range_for_interval(KOF_Interval interval, uint32_t length) {
  uint32_t last = length ? length - 1 : 0;
  uint32_t start = interval.start == 0xFFFFFFFFu ? last : interval.start;
  uint32_t end = interval.end == 0xFFFFFFFFu ? last : interval.end;
  return {start, end - start};
}

extern "C" void KOI_text_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(text_once, [] {});
}

// ---------------------------------------------------------------------------
// KOI_Text

ZQ_DEFINE_CLASS(KOI_Text, KOI_View, {}, {})

KOI_Text *KOI_Text::KOF_init() {
  KOI_View::KOF_init();
  if (!KOI_widestring_value) {
    KOI_background_color = new_color(1, 1, 1, 1);
    KOI_text_color = new_color(0, 0, 0, 1);
    KOI_widestring_value = (new KOF_Widestring)->KOF_init();
  }
  return this;
}

KOI_View *KOI_Text::KOI_init_with_frame(KOT_Rectangle frame) {
  KOI_View::KOI_init_with_frame(frame);
  KOI_Text::KOF_init();
  KOI_update_to_frame(frame);
  return this;
}

KOI_Text::~KOI_Text() {
  if (KOI_background_color) KOI_background_color->KOF_release();
  if (KOI_text_color) KOI_text_color->KOF_release();
  if (KOI_widestring_value) KOI_widestring_value->KOF_release();
  if (KOI_registration_name_value) KOI_registration_name_value->KOF_release();
}

ZQ_Class *KOI_Text::KOI_exposed_class() { return KOF_class_record(); }

KOF_String *KOI_Text::KOI_string() { return utf8_string_of(KOI_widestring_value); }
KOF_Widestring *KOI_Text::KOI_widestring() { return KOI_widestring_value; }

void KOI_Text::KOI_update_to_string(KOF_String *text) {
  set_from_bytes(KOI_widestring_value, text);
  KOI_does_need_displayed = 1;
}

void KOI_Text::KOI_update_to_widestring(KOF_Widestring *text) {
  set_from_wide(KOI_widestring_value, text);
  KOI_does_need_displayed = 1;
}

void KOI_Text::KOI_append_string(KOF_String *text) {
  if (text && text->length) KOI_widestring_value->KOF_append_characters_length(text->characters, text->length);
  KOI_does_need_displayed = 1;
}

void KOI_Text::KOI_scroll_to_interval(KOF_Interval) { KOI_does_need_displayed = 1; }
void KOI_Text::KOI_make_selection_visible() { KOI_does_need_displayed = 1; }

void KOI_Text::KOI_update_background_color(ZQ_Root *color) {
  copy_color(KOI_background_color, color);
  KOI_does_need_displayed = 1;
}

void KOI_Text::KOI_update_to_text_color(ZQ_Root *color) {
  copy_color(KOI_text_color, color);
  KOI_does_need_displayed = 1;
}

void KOI_Text::set_KOI_does_draw_background(uint8_t value) {
  KOI_does_draw_background = value;
  KOI_does_need_displayed = 1;
}
void KOI_Text::set_KOI_text_alignment_type(uint32_t value) {
  KOI_text_alignment_type = value;
  KOI_does_need_displayed = 1;
}
void KOI_Text::set_KOI_is_editable(uint8_t value) {
  KOI_is_editable = value;
  KOI_does_need_displayed = 1;
}
void KOI_Text::set_KOI_is_selectable(uint8_t value) {
  KOI_is_selectable = value;
  KOI_does_need_displayed = 1;
}
void KOI_Text::set_KOI_is_scrollable(uint8_t value) { KOI_is_scrollable = value; }
void KOI_Text::set_KOI_content_text_font(KOT_Font *value) {
  KOI_content_text_font = value;
  KOI_does_need_displayed = 1;
}
ZQ_Root *KOI_Text::get_KOI_background_color() { return KOI_background_color; }

void KOI_Text::KOI_update_to_registration_name(KOF_String *name) {
  if (!KOI_registration_name_value) KOI_registration_name_value = (new KOF_String)->KOF_init();
  if (name) KOI_registration_name_value->KOF_copy_c_string(name->KOF_c_string());
  else KOI_registration_name_value->KOF_copy_c_string(KOF_C_String{"", 0});
}

KOI_View *KOI_Text::KOI_view_with_registration_name(KOF_String *name) {
  if (KOI_View *found = KOI_View::KOI_view_with_registration_name(name)) return found;
  if (!name || !KOI_registration_name_value || KOI_registration_name_value->length != name->length) return nullptr;
  if (name->length && memcmp(name->characters, KOI_registration_name_value->characters, name->length) != 0)
    return nullptr;
  return this;
}

void KOI_Text::KOI_draw_using_context(KOT_Drawing_Device_Interface *context) {
  KOI_does_need_displayed = 0;
  if (KOI_is_hidden || frame_is_empty(KOI_frame) || !context) return;
  KOT_Color_Value *color = drawn_background(KOI_does_draw_background, KOI_background_color);
  if (KOI_is_scrollable) context->KOT_draw_view_content(this);
  else draw_embedded(context, this, 3, color, KOI_frame, KOI_bounds);
  if (color) color->KOF_release();
}

// ---------------------------------------------------------------------------
// KOI_Text_View

ZQ_DEFINE_CLASS(KOI_Text_View, KOI_Text, {}, {})

KOI_Text_View *KOI_Text_View::KOF_init() {
  KOI_Text::KOF_init();
  return this;
}

ZQ_Class *KOI_Text_View::KOI_exposed_class() { return KOF_class_record(); }

// ---------------------------------------------------------------------------
// KOI_Scroll_Text_View

ZQ_DEFINE_CLASS(KOI_Scroll_Text_View, KOI_Scroll_View, {}, {})

KOI_Scroll_Text_View *KOI_Scroll_Text_View::KOF_init() {
  KOI_Scroll_View::KOF_init();
  if (!document_text) {
    document_text = static_cast<KOI_Text_View *>((new KOI_Text_View)->KOI_init_with_frame(KOI_frame));
    document_text->set_KOI_auto_resizing_mask(KOI_WIDTH_SIZABLE | KOI_HEIGHT_SIZABLE);
    document_text->KOI_does_draw_background = 0;
    document_text->KOI_is_scrollable = 1;
    own_background = new_color(1, 1, 1, 1);
    // The scroll view takes the text as its document view when it can.
    ZQ_Root *text = document_text;
    void *args[] = {&text};
    if (KOF_responds_to_selector(ZQ_SEL("KOI_update_to_document_view:")))
      KOF_perform_selector_with_arguments(ZQ_SEL("KOI_update_to_document_view:"), "v@", args, nullptr);
  }
  return this;
}

KOI_Scroll_Text_View *KOI_Scroll_Text_View::KOI_init_with_frame(KOT_Rectangle frame) {
  // The scroll view's set-up runs this class's KOF_init, which makes the
  // text and hands it over as the document view.
  KOI_Scroll_View::KOI_init_with_frame(frame);
  document_text->KOI_update_to_frame(frame);
  return this;
}

KOI_Scroll_Text_View::~KOI_Scroll_Text_View() {
  if (document_text) document_text->KOF_release();
  if (own_background) own_background->KOF_release();
}

ZQ_Class *KOI_Scroll_Text_View::KOI_exposed_class() { return KOF_class_record(); }

KOI_Text_View *KOI_Scroll_Text_View::KOI_text_document_view() {
  ZQ_Root *view = nullptr;
  if (KOF_responds_to_selector(ZQ_SEL("KOI_document_view")) &&
      KOF_perform_selector_with_arguments(ZQ_SEL("KOI_document_view"), "@", nullptr, &view))
    if (auto *text = dynamic_cast<KOI_Text_View *>(view)) return text;
  return document_text;
}

uint8_t KOI_Scroll_Text_View::get_KOI_does_draw_background() {
  return KOI_text_document_view()->get_KOI_does_draw_background();
}
void KOI_Scroll_Text_View::set_KOI_does_draw_background(uint8_t value) {
  KOI_text_document_view()->set_KOI_does_draw_background(value);
}
uint8_t KOI_Scroll_Text_View::get_KOI_is_editable() { return KOI_text_document_view()->get_KOI_is_editable(); }
void KOI_Scroll_Text_View::set_KOI_is_editable(uint8_t value) { KOI_text_document_view()->set_KOI_is_editable(value); }
uint8_t KOI_Scroll_Text_View::get_KOI_is_selectable() { return KOI_text_document_view()->get_KOI_is_selectable(); }
void KOI_Scroll_Text_View::set_KOI_is_selectable(uint8_t value) {
  KOI_text_document_view()->set_KOI_is_selectable(value);
}
KOF_String *KOI_Scroll_Text_View::KOI_string() { return KOI_text_document_view()->KOI_string(); }
void KOI_Scroll_Text_View::KOI_update_to_string(KOF_String *text) {
  KOI_text_document_view()->KOI_update_to_string(text);
}
void KOI_Scroll_Text_View::KOI_append_string(KOF_String *text) { KOI_text_document_view()->KOI_append_string(text); }
KOF_Widestring *KOI_Scroll_Text_View::KOI_widestring() { return KOI_text_document_view()->KOI_widestring(); }
void KOI_Scroll_Text_View::KOI_update_to_widestring(KOF_Widestring *text) {
  KOI_text_document_view()->KOI_update_to_widestring(text);
}
void KOI_Scroll_Text_View::KOI_scroll_to_interval(KOF_Interval interval) {
  KOI_text_document_view()->KOI_scroll_to_interval(interval);
}
void KOI_Scroll_Text_View::KOI_make_selection_visible() { KOI_text_document_view()->KOI_make_selection_visible(); }
void KOI_Scroll_Text_View::KOI_update_to_text_color(ZQ_Root *color) {
  KOI_text_document_view()->KOI_update_to_text_color(color);
}
void KOI_Scroll_Text_View::KOI_update_background_color(ZQ_Root *color) {
  copy_color(own_background, color);
  KOI_text_document_view()->KOI_update_background_color(color);
}
ZQ_Root *KOI_Scroll_Text_View::get_KOI_background_color() { return own_background; }

// ---------------------------------------------------------------------------
// KOI_Label

ZQ_DEFINE_CLASS(KOI_Label, KOI_View, {}, {})

KOI_Label *KOI_Label::KOF_init() {
  KOI_View::KOF_init();
  if (!KOI_text_widestring) {
    KOI_background_color = new_color(1, 1, 1, 0);
    KOI_text_color = new_color(0, 0, 0, 1);
    KOI_text_widestring = (new KOF_Widestring)->KOF_init();
  }
  return this;
}

KOI_View *KOI_Label::KOI_init_with_frame(KOT_Rectangle frame) {
  KOI_View::KOI_init_with_frame(frame);
  KOI_Label::KOF_init();
  KOI_update_to_frame(frame);
  return this;
}

KOI_Label::~KOI_Label() {
  if (KOI_background_color) KOI_background_color->KOF_release();
  if (KOI_text_color) KOI_text_color->KOF_release();
  if (KOI_text_widestring) KOI_text_widestring->KOF_release();
}

ZQ_Class *KOI_Label::KOI_exposed_class() { return KOF_class_record(); }

KOF_String *KOI_Label::KOI_string_value() { return utf8_string_of(KOI_text_widestring); }

void KOI_Label::KOI_update_to_string_value(KOF_String *text) {
  set_from_bytes(KOI_text_widestring, text);
  KOI_does_need_displayed = 1;
}

void KOI_Label::KOI_update_to_widestring_value(KOF_Widestring *text) {
  set_from_wide(KOI_text_widestring, text);
  KOI_does_need_displayed = 1;
}

void KOI_Label::KOI_empty() {
  KOI_text_widestring->KOF_copy_characters_length("", 0);
  KOI_does_need_displayed = 1;
}

void KOI_Label::KOI_size_to_fit() {
  if (!KOI_content_text_font) return;
  KOT_Point size = KOI_content_text_font->KOT_size_of_widestring(KOI_text_widestring);
  KOI_update_to_frame({{0, 0}, size});
}

void KOI_Label::KOI_update_to_format_type_font_formatter(uint32_t, KOT_Font *font, ZQ_Root *) {
  if (font) KOI_content_text_font = font;
  KOI_does_need_displayed = 1;
}

void KOI_Label::KOI_update_background_color(ZQ_Root *color) {
  copy_color(KOI_background_color, color);
  KOI_does_need_displayed = 1;
}

void KOI_Label::KOI_update_to_text_color(ZQ_Root *color) {
  copy_color(KOI_text_color, color);
  KOI_does_need_displayed = 1;
}

ZQ_Root *KOI_Label::get_KOI_background_color() { return KOI_background_color; }

void KOI_Label::KOI_draw_using_context(KOT_Drawing_Device_Interface *context) {
  KOI_does_need_displayed = 0;
  if (KOI_is_hidden || frame_is_empty(KOI_frame) || !context) return;
  KOT_Color_Value *color = drawn_background(KOI_does_draw_background, KOI_background_color);
  draw_embedded(context, this, 2, color, KOI_frame, KOI_bounds);
  if (color) color->KOF_release();
}
