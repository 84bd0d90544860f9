/*
 * Writes a drawing as SVG text, appended to one string that the writer either makes itself or is
 * handed by its caller. HK_begin_page opens the svg element and a root group that turns the y
 * axis, and HK_end_page closes both along with any clip groups still open. Between them the
 * setters mostly emit nothing: they store colours, line style and transform in fields. Saving and
 * restoring state is tied to the markup, since a restore closes the groups opened since the
 * matching save. Colours become text in HK_write_svg_color, which writes into room its caller has
 * reserved.
 */
#include "engine/pagewriter/hk_web_representation_device.h"

#include "engine/pagewriter/hk_decimal_text.h"
#include "engine/pagewriter/hk_html_text_escaper.h"
#include "engine/pagewriter/hk_markup_text_escaper.h"
#include "engine/render/hk_device_helper.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Starting room for a document string the writer makes itself; a string handed in keeps the room
// it has.
constexpr uint32_t k_document_room = 524288;

KOF_String *new_string(uint32_t room) { return (new KOF_String)->KOF_init_with_capacity(room); }

// An owned string holding the text, which callers may replace.
KOF_String *owned_text(const char *text) {
  KOF_String *s = new_string(32);
  s->KOF_append_c_string(KOF_C_String{text, static_cast<uint32_t>(std::strlen(text))});
  return s;
}

constexpr const char k_style_block[] =
    "<style>\n"
    ".nst {font-family:Helvetica,Arial,FreeSans,sans-serif; -webkit-touch-callout:none; "
    "-webkit-user-select:none; -webkit-text-size-adjust:none; -khtml-user-select:none; "
    "-moz-user-select:none; -ms-user-select:none; -o-user-select:none; user-select:none; "
    "cursor:inherit;}\n"
    "input::-webkit-outer-spin-button, input::-webkit-inner-spin-button {-webkit-appearance:none; "
    "margin:0;}\n"
    "input[type='number'] {-moz-appearance:none; font-size:12px; "
    "font-family:Helvetica,Arial,FreeSans,sans-serif;}\n"
    "input[type='text'] {-moz-appearance:none; font-size:12px; "
    "font-family:Helvetica,Arial,FreeSans,sans-serif;}\n"
    ".nss {fill:none;}\n"
    "</style>\n";

// This and the style block must stay arrays, since HK_begin_page takes their lengths with sizeof.
// The leading space separates the attributes from the tag name.
constexpr const char k_svg_namespaces[] =
    " version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

// Low 8 bits of floor(c * 255 + 0.5), without undefined conversions.
uint32_t channel_byte(float c) {
  // Rounds to nearest: 0.5 gives 127.5 + 0.5, so 128. Values outside 0 to 1 wrap instead of being
  // clamped: 1.5 gives 383, whose low 8 bits are 127.
  double v = std::floor(static_cast<double>(c) * 255 + 0.5);
  // Only a NaN differs from itself; it becomes 0. The limits below keep the value inside the range
  // of int64_t, where the conversion is defined.
  if (!(v == v)) return 0;
  if (v > 4.0e18) v = 4.0e18;
  if (v < -4.0e18) v = -4.0e18;
  return static_cast<uint32_t>(static_cast<int64_t>(v) & 0xFF);
}

}  // namespace

// ---- Colour text ------------------------------------------------------------

extern "C" char *HK_write_svg_color(char *d, KOT_Color_Record record, KOF_String_List *color_names) {
  // Tries a colour name first (index type 3), then hex, then rgba. No length is checked and no
  // terminator is written: the caller reserves the room, as HK_write_color does, and takes the
  // returned pointer as the end of the text.
  if (record.index_type == 3 && color_names) {
    // The cast turns a negative index into a very large one, so a single comparison rejects both
    // kinds of bad index.
    if (static_cast<uint32_t>(record.index) < color_names->length && color_names->elements[static_cast<uint32_t>(record.index)]) {
      KOF_String *name = color_names->elements[static_cast<uint32_t>(record.index)];
      for (uint32_t i = 0; i < name->length; ++i) {
        const char c = name->characters[i];
        // The name ends up in markup, so its special characters are replaced. The longest
        // replacement has six characters, which is the factor HK_write_color reserves by.
        const char *entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;"
                           : c == '"' ? "&quot;" : c == '\'' ? "&#39;" : nullptr;
        if (entity) {
          const size_t n = std::strlen(entity);
          std::memcpy(d, entity, n);
          d += n;
        } else {
          *d++ = c;
        }
      }
      return d;
    }
    // An index past the list is reported; an empty slot inside it is not. Both go on to the
    // numeric colour below.
    if (static_cast<uint32_t>(record.index) >= color_names->length) KOF_console_printf("SVG color name out of bounds\n");
  }
  const KOT_Color_Record rgb = HK_color_record_to_rgb(record);
  const uint32_t r = channel_byte(rgb.component_1), g = channel_byte(rgb.component_2),
                 b = channel_byte(rgb.component_3), a = channel_byte(rgb.component_4);
  static const char hex[] = "0123456789abcdef";
  // Decided on the rounded byte, so an alpha of 0.999 (255.245 before the floor) is written as
  // opaque.
  if (a == 255) {
    *d++ = '#';
    // The three-digit form is possible only if both hex digits of every channel are equal: 33, 66
    // and 99 shorten to #369.
    if ((r >> 4) == (r & 15) && (g >> 4) == (g & 15) && (b >> 4) == (b & 15)) {
      *d++ = hex[r & 15];
      *d++ = hex[g & 15];
      *d++ = hex[b & 15];
    } else {
      for (uint32_t v : {r, g, b}) {
        *d++ = hex[v >> 4];
        *d++ = hex[v & 15];
      }
    }
    return d;
  }
  std::memcpy(d, "rgba(", 5);
  d += 5;
  d = HK_format_unsigned_decimal(d, r);
  *d++ = ',';
  d = HK_format_unsigned_decimal(d, g);
  *d++ = ',';
  d = HK_format_unsigned_decimal(d, b);
  *d++ = ',';
  // Alpha is written as a fraction from the unrounded component, unlike the three channels, which
  // are whole numbers from 0 to 255.
  d = HK_format_float_decimal(d, 4, rgb.component_4);
  *d++ = ')';
  return d;
}

extern "C" char *HK_write_svg_color_value(char *d, KOT_Color_Value *color, KOF_String_List *color_names) {
  return HK_write_svg_color(d, color ? HK_color_record(color) : HK_opaque_black(), color_names);
}

// ---- Creation ------------------------------------------------------------------

void HK_Web_Representation_Device::HK_init_fields(KOF_String *output) {
  // The inherited start runs first so that the values set below are the ones that stand. Both ways
  // of creating a writer pass through here exactly once.
  HK_Drawing_Context::KOF_init();
  if (!text_escaper) text_escaper = (new HK_HTML_Text_Escaper)->KOF_init();
  output_kind = 4;
  paint_pass_mode = 2;
  representation_flag = 1;
  document_text = output;
  finish_script = new_string(4096);
  served_page = 0;
  scroll_option = 1;
  channel = -1;
  flip_y = 1;
  write_namespaces = 1;
  integer_scale = 0;
  fraction_digits = 1;
  title = owned_text("Untitled");
  description = owned_text("SVG representation by ZQI");
  form_action = new_string(16);
  reserved_text = new_string(16);
  token = new_string(16);
  document_name = new_string(16);
  path_data = new_string(4096);
  graphic_marks = (new KOF_Bytes)->KOF_init_with_capacity(128);
  graphic_stack = (new KOF_Object_Array)->KOF_init_with_capacity(128);
  font_family = owned_text("Helvetica");
  // The lengths are written by hand and must match the texts.
  const KOF_C_String fallbacks[4] = {{"Helvetica", 9}, {"Arial", 5}, {"FreeSans", 8}, {"sans-serif", 10}};
  font_fallbacks = KOF_string_list_from_records(fallbacks, 4);
  text_transform = new_string(512);
  graphic_view_stack = (new KOF_Bytes)->KOF_init_with_capacity(16);
  // This stack and the next two start with one entry, so there is a top to read before a page is
  // opened.
  KOF_bytes_append(graphic_view_stack, 0);
  scaled_frame_stack = (new KOF_Bytes)->KOF_init_with_capacity(16);
  KOF_bytes_append(scaled_frame_stack, 0);
  frame_kind_stack = (new KOF_Unsigned_Array)->KOF_init_with_capacity(16);
  KOF_unsigned_array_append(frame_kind_stack, HK_FRAME_XHTML);
  saved_group_counts = (new KOF_Unsigned_Array)->KOF_init_with_capacity(32);
  // The two number writers and their parameter belong together: a scale for the scaled pair, a
  // count of fraction digits for the other. They are chosen once here, so changing integer_scale
  // alone later leaves them as they are.
  if (integer_scale) {
    coordinate_writer = HK_format_scaled_float;
    translation_writer = HK_format_scaled_double;
    number_parameter = integer_scale;
  } else {
    coordinate_writer = HK_format_float_decimal;
    translation_writer = HK_format_double_decimal;
    number_parameter = fraction_digits;
  }
}

HK_Web_Representation_Device *HK_Web_Representation_Device::KOF_init() {
  HK_init_fields(new_string(k_document_room));
  // Ownership decides two things later: whether the destructor releases the string and whether
  // HK_clear_bounds may empty it.
  owns_document_text = 1;
  edit_paint = 0;
  // A representation of its own (a figure, a page as SVG) shows no
  // selection markers or other editing marks; a served page does.
  shows_edit_marks = 0;
  return this;
}

HK_Web_Representation_Device *HK_Web_Representation_Device::HK_init_with_output_string(KOF_String *output) {
  // KOF_init is virtual, so a subclass gets its own start run here, and the writer then owns its
  // document.
  if (!output) return KOF_init();
  HK_init_fields(output);
  // The string remains the caller's and must outlive the writer.
  owns_document_text = 0;
  edit_paint = 1;
  return this;
}

HK_Web_Representation_Device::~HK_Web_Representation_Device() {
  if (owns_document_text) ZQ_RELEASE(document_text);
  ZQ_RELEASE(finish_script);
  ZQ_RELEASE(title);
  ZQ_RELEASE(description);
  ZQ_RELEASE(form_action);
  ZQ_RELEASE(reserved_text);
  ZQ_RELEASE(token);
  ZQ_RELEASE(document_name);
  ZQ_RELEASE(path_data);
  ZQ_RELEASE(graphic_marks);
  ZQ_RELEASE(graphic_stack);
  ZQ_RELEASE(font_family);
  ZQ_RELEASE(font_fallbacks);
  ZQ_RELEASE(text_transform);
  ZQ_RELEASE(graphic_view_stack);
  ZQ_RELEASE(scaled_frame_stack);
  ZQ_RELEASE(frame_kind_stack);
  ZQ_RELEASE(saved_group_counts);
  if (text_escaper) {
    // Released and then cleared, so that nothing running later in the destruction finds the old
    // pointer.
    text_escaper->KOF_release();
    text_escaper = nullptr;
  }
}

// ---- Output helpers -----------------------------------------------------------

void HK_Web_Representation_Device::HK_append_text(const char *text, uint32_t length) {
  document_text->KOF_append_characters_length(text, length);
}

void HK_Web_Representation_Device::HK_append_escaped(const char *text, uint32_t length) {
  HK_append_markup_escaped(document_text, text, length);
}

void HK_Web_Representation_Device::HK_write_color(const KOT_Color_Record &record) {
  // 64 characters cover the hex and rgba forms. A name can grow sixfold when escaped, so a name of
  // 10 characters reserves 64 + 60 = 124. The condition must match the one in HK_write_svg_color,
  // or a name could be written without its room.
  uint32_t room = 64;
  if (record.index_type == 3 && color_names && static_cast<uint32_t>(record.index) < color_names->length &&
      color_names->elements[static_cast<uint32_t>(record.index)])
    room += 6 * color_names->elements[static_cast<uint32_t>(record.index)]->length;
  document_text->KOF_ensure_capacity_for_more(room);
  // Taken only after the room is reserved, because growing the string may move its characters.
  char *start = document_text->characters + document_text->length;
  char *end = HK_write_svg_color(start, record, color_names);
  // The text was written straight into the buffer, so the length has to be brought up to date by
  // hand.
  document_text->length += static_cast<uint32_t>(end - start);
}

// Only writes the tags; resetting the count of open groups is left to the caller.
void HK_Web_Representation_Device::HK_close_groups(uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) HK_append_text("</g>", 4);
}

// ---- Pages ------------------------------------------------------------------------

void HK_Web_Representation_Device::KOT_begin_graphic(ZQ_Root *) {}
// The plain writer does nothing around a graphic; HK_Web_Form_Representation_Device overrides both
// calls to add tool tips and upload forms.
void HK_Web_Representation_Device::KOT_end_graphic() {}

void HK_Web_Representation_Device::HK_begin_page() {
  // Taken off again by HK_end_page, so the two calls must come in pairs.
  KOF_unsigned_array_append(frame_kind_stack, HK_FRAME_SVG);
  document_text->KOF_ensure_capacity_for_more(2048);
  HK_append_text("<svg", 4);
  if (write_namespaces) HK_append_text(k_svg_namespaces, sizeof k_svg_namespaces - 1);
  if (served_page) HK_append_text(" focusable=\"true\"", 17);
  // The view box starts at 0 0 whatever the bounds are; with flip_y set, the group transform below
  // moves the drawing there.
  const float w = bounds.maximum.x - bounds.minimum.x, h = bounds.maximum.y - bounds.minimum.y;
  // Used twice, for the attributes and for the transform; whatever is added to either text has to
  // fit in it.
  char numbers[256];
  char *p = numbers;
  std::memcpy(p, " width=\"", 8);
  p += 8;
  p = HK_format_float_decimal(p, 2, w);
  std::memcpy(p, "\" height=\"", 10);
  p += 10;
  p = HK_format_float_decimal(p, 2, h);
  std::memcpy(p, "\" viewBox=\"", 11);
  p += 11;
  p = HK_format_float_decimal(p, 2, 0);
  *p++ = ' ';
  p = HK_format_float_decimal(p, 2, 0);
  *p++ = ' ';
  p = HK_format_float_decimal(p, 2, w);
  *p++ = ' ';
  p = HK_format_float_decimal(p, 2, h);
  std::memcpy(p, "\">\n", 3);
  p += 3;
  HK_append_text(numbers, static_cast<uint32_t>(p - numbers));
  HK_append_text(k_style_block, sizeof k_style_block - 1);
  // Browsers show an SVG title as hover text; a served page gets none at its root.
  if (!served_page) {
    HK_append_text("<title>", 7);
    HK_append_escaped(title->characters, title->length);
    HK_append_text("</title>\n", 9);
  }
  HK_append_text("<desc>", 6);
  HK_append_escaped(description->characters, description->length);
  HK_append_text("</desc>\n", 8);
  if (flip_y) {
    // Maps x to a * x - minimum.x and y to maximum.y - a * y. With bounds from (10, 20) to (110,
    // 220) and a at 1, the top left corner (10, 220) lands at (0, 0) and (110, 20) at (100, 200).
    // With a scale set, a undoes the factor that the number writers apply.
    const double a = integer_scale ? 1.0 / integer_scale : 1.0;
    const double values[6] = {a, 0, 0, -a, -static_cast<double>(bounds.minimum.x),
                              static_cast<double>(bounds.maximum.y)};
    p = numbers;
    std::memcpy(p, "<g transform=\"matrix(", 21);
    p += 21;
    for (int i = 0; i < 6; ++i) {
      if (i) *p++ = ' ';
      p = HK_format_double_decimal(p, 9, values[i]);
    }
    std::memcpy(p, ")\">\n", 4);
    p += 4;
    HK_append_text(numbers, static_cast<uint32_t>(p - numbers));
  } else {
    // Opened without a flip too, since HK_end_page closes one root group in either case.
    HK_append_text("<g>\n", 4);
  }
}

void HK_Web_Representation_Device::HK_end_page() {
  // Clip groups still open (on this level and on saved levels) are closed
  // here, so the document is well formed whatever the drawing did.
  uint32_t pending = open_group_count;
  // The saved counts are set to 0 but stay on their stack, so a restore that comes after the page
  // still finds its entry and closes nothing twice.
  for (uint32_t i = 0; i < saved_group_counts->length; ++i) {
    pending += saved_group_counts->elements[i];
    saved_group_counts->elements[i] = 0;
  }
  for (uint32_t i = 0; i < saved_states->length; ++i)
    static_cast<HK_Device_Helper *>(saved_states->elements[i])->group_count = 0;
  open_group_count = 0;
  HK_close_groups(pending);
  // Closes the root group of HK_begin_page, which is not part of the pending count.
  HK_append_text("</g>\n", 5);
  HK_append_text("</svg>\n", 7);
  if (frame_kind_stack->length) frame_kind_stack->length -= 1;
}

// ---- State --------------------------------------------------------------------------

void HK_Web_Representation_Device::HK_copy_settings_from(HK_Drawing_Context *other) {
  HK_Drawing_Context::HK_copy_settings_from(other);
  // Only another web writer has these counters; this one then continues from the other's numbers.
  // Any other context passes on just the inherited settings.
  if (auto *writer = dynamic_cast<HK_Web_Representation_Device *>(other)) {
    gradient_count = writer->gradient_count;
    clip_count = writer->clip_count;
  }
}

void HK_Web_Representation_Device::HK_copy_colors_from(HK_Drawing_Context *other) {
  HK_Drawing_Context::HK_copy_colors_from(other);
  if (auto *writer = dynamic_cast<HK_Web_Representation_Device *>(other)) {
    gradient_count = writer->gradient_count;
    clip_count = writer->clip_count;
    // A request can be gained by copying but not lost: one already made here stays.
    if (!autofocus_requested) autofocus_requested = writer->autofocus_requested;
  }
}

void HK_Web_Representation_Device::HK_set_antialiasing(uint8_t flag) { antialiasing = flag; }

void HK_Web_Representation_Device::HK_set_line_cap(uint32_t cap) {
  // A depth_pass of -1 means normal drawing. During a depth pass the cap, like the join below, is
  // fixed at 1 whatever was asked for.
  line_cap = depth_pass != -1 ? 1 : cap;
}
void HK_Web_Representation_Device::HK_set_line_join(uint32_t join) {
  line_join = depth_pass != -1 ? 1 : join;
}
void HK_Web_Representation_Device::HK_set_line_width(float width) {
  // Each pass draws a wider line than the one before: a width of 2 becomes 3 in pass 0 and 6 in
  // pass 3.
  line_width = depth_pass != -1 ? width + static_cast<float>(depth_pass + 1) : width;
}
void HK_Web_Representation_Device::HK_set_miter_limit(float limit) { miter_limit = limit; }

namespace {
// The gray of a depth-effect pass for a colour.
KOT_Color_Record shadow_record(const KOT_Color_Record &given, const HK_Drawing_Context *c) {
  // A negative alpha counts as opaque. With opacity 0.5, alpha 1 and 4 passes, g starts at 0.5,
  // and pass 2 makes it 2/4 * 0.5 + 0.5 = 0.75, so later passes are lighter. With alpha 0 the gray
  // is 1, plain white.
  float alpha = HK_color_record_alpha(&given);
  if (alpha < 0) alpha = 1;
  const float s = c->depth_opacity, n = c->depth_pass_count;
  float g = 1 - (1 - s) * alpha;
  // Skipped for a pass count of 0, which would divide by zero.
  if (n != 0) g = (static_cast<float>(c->depth_pass) / n) * (1 - g) * alpha + g;
  return KOT_Color_Record{0, g, g, g, 1, 0, given.index_type, given.index};
}
}  // namespace

// Nil leaves the colour as it was. The record is written into the existing colour object, so the
// pointer stays the same. In a depth pass the gray replaces the colour given.
void HK_Web_Representation_Device::HK_set_stroke_color(KOT_Color_Value *color) {
  if (!color) return;
  if (depth_pass != -1) {
    HK_set_color_record(stroke_color, shadow_record(HK_color_record(color), this));
  } else if (!stroke_color->KOT_is_equal_to_color(color)) {
    HK_set_color_record(stroke_color, HK_color_record(color));
  }
}
void HK_Web_Representation_Device::HK_set_fill_color(KOT_Color_Value *color) {
  if (!color) return;
  if (depth_pass != -1) {
    HK_set_color_record(fill_color, shadow_record(HK_color_record(color), this));
  } else if (!fill_color->KOT_is_equal_to_color(color)) {
    HK_set_color_record(fill_color, HK_color_record(color));
  }
}
// Takes the record as it is, even during a depth pass; only the setters that take a colour object
// turn it into the pass's gray.
void HK_Web_Representation_Device::HK_set_stroke_color_value(const KOT_Color_Record *record) {
  if (record) HK_set_color_record(stroke_color, *record);
}
void HK_Web_Representation_Device::HK_set_fill_color_value(const KOT_Color_Record *record) {
  if (record) HK_set_color_record(fill_color, *record);
}
void HK_Web_Representation_Device::HK_set_text_color(KOT_Color_Value *color) {
  if (color && !text_color->KOT_is_equal_to_color(color)) HK_set_color_record(text_color, HK_color_record(color));
}

void HK_Web_Representation_Device::HK_set_line_dash_phase(KOF_Float_Array *pattern, float phase) {
  // No pattern means a solid line: the dash array is emptied but kept, and the phase is still
  // taken.
  if (!pattern) {
    dash_phase = phase;
    dash->length = 0;
    return;
  }
  if (phase != dash_phase || !dash->KOF_float_array_equals(pattern)) {
    // The values are copied, so the caller may change its own array afterwards.
    dash->KOF_float_array_copy_from(pattern);
    dash_phase = phase;
  }
}

// The output is text in memory, so there is no device to bind, close, flush or synchronise, and
// these calls do nothing.
void HK_Web_Representation_Device::HK_bind_current_context() {}
void HK_Web_Representation_Device::HK_apply_page_scaling() {}
void HK_Web_Representation_Device::HK_close_device() {}

void HK_Web_Representation_Device::HK_reset_graphics_state() {
  antialiasing = default_antialiasing;
  // The fields are set directly and not through the setters, which would change width, cap and
  // join during a depth pass.
  line_width = default_line_width;
  miter_limit = default_miter_limit;
  line_cap = default_line_cap;
  line_join = default_line_join;
  dash->KOF_float_array_copy_from(default_dash);
  dash_phase = default_dash_phase;
  HK_set_color_record(stroke_color, HK_color_record(default_stroke_color));
  HK_set_color_record(fill_color, HK_color_record(default_fill_color));
  HK_set_color_record(text_color, HK_color_record(default_text_color));
  // Drops a path still being built. The transform, the saved states and the open groups are left
  // alone.
  path_data->length = 0;
  path_element_count = 0;
}

void HK_Web_Representation_Device::HK_flush() {}
void HK_Web_Representation_Device::HK_synchronize() {}

// Empties the document for a new start, in spite of its name. Script, timers and the autofocus
// request are cleared in both cases, but text in a caller's string stays and the call is reported,
// as it may hold more than this writer's output.
void HK_Web_Representation_Device::HK_clear_bounds() {
  finish_script->length = 0;
  timer_count = 0;
  autofocus_requested = 0;
  if (owns_document_text) {
    document_text->length = 0;
    return;
  }
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("HK_clear_bounds"), this, KOF_note("Can not reset an appending context."));
}

void HK_Web_Representation_Device::HK_save_graphics_state() {
  HK_Device_Helper *helper = (new HK_Device_Helper)->KOF_init();
  helper->antialiasing = antialiasing;
  // Holds only the low 8 bits; the full count goes on saved_group_counts. With 300 open groups the
  // helper gets 44 and the stack 300.
  helper->group_count = static_cast<uint8_t>(open_group_count & 0xFF);
  helper->stroke_color = HK_color_record(stroke_color);
  helper->fill_color = HK_color_record(fill_color);
  helper->text_color = HK_color_record(text_color);
  saved_states->KOF_object_array_append_element(helper);
  KOF_unsigned_array_append(saved_group_counts, open_group_count);
  // The new level starts with default antialiasing but keeps the current colours. Line style and
  // transform are not part of what is saved.
  antialiasing = default_antialiasing;
  // Counting restarts at 0, so the matching restore closes only the groups opened after this save.
  open_group_count = 0;
}

void HK_Web_Representation_Device::HK_restore_graphics_state() {
  // Must come before the older count is read back: these groups belong to the level being left.
  // With nothing saved, closing them is all a restore does.
  HK_close_groups(open_group_count);
  open_group_count = 0;  // closed: a second restore must not close them again
  if (saved_states->length == 0) return;
  auto *helper = static_cast<HK_Device_Helper *>(saved_states->elements[saved_states->length - 1]);
  antialiasing = helper->antialiasing;
  open_group_count = helper->group_count;
  // The full count takes precedence over the 8-bit one from the helper, and its stack is popped in
  // step with saved_states.
  if (saved_group_counts->length) {
    open_group_count = saved_group_counts->elements[saved_group_counts->length - 1];
    saved_group_counts->length -= 1;
  }
  HK_set_color_record(stroke_color, helper->stroke_color);
  HK_set_color_record(fill_color, helper->fill_color);
  HK_set_color_record(text_color, helper->text_color);
  // The list is shortened first, so it no longer reaches the helper when that is released.
  saved_states->length -= 1;
  helper->KOF_release();
}

void HK_Web_Representation_Device::HK_set_stroke_color_components(HK_Color_Components c) {
  HK_set_color_record(stroke_color, HK_color_record_of_components(c));
}

// The shift is added to the finished transform, so it acts after everything set before. Scaling by
// 2 and then moving by 10 gives 2x + 10.
void HK_Web_Representation_Device::HK_translate(KOG_Point d) {
  transform.tx += static_cast<float>(d.x);
  transform.ty += static_cast<float>(d.y);
  HK_update_inverse_transform();
}

void HK_Web_Representation_Device::HK_scale(KOG_Point f) {
  const double sx = static_cast<float>(f.x), sy = static_cast<float>(f.y);
  transform.a11 *= sx;
  transform.a12 *= sx;
  transform.a21 *= sy;
  transform.a22 *= sy;
  // The shift is scaled along with the rest, so moving by 10 and then scaling by 2 gives 2x + 20.
  transform.tx *= sx;
  transform.ty *= sy;
  // The inverse is stored separately and must be renewed after each change to the transform.
  HK_update_inverse_transform();
}

void HK_Web_Representation_Device::HK_scale_about(KOT_Scale_Translate) {}

void HK_Web_Representation_Device::HK_concat_transform(KOT_Affine g) {
  HK_compose_affine(g, transform);
  HK_update_inverse_transform();
}

// Also notes that the change is to be undone for the path; the transform for that is handed in
// separately through HK_set_path_undo_transform.
void HK_Web_Representation_Device::HK_concat_path_transform(KOT_Affine g) {
  HK_concat_transform(g);
  path_undo_pending = 1;
}

void HK_Web_Representation_Device::HK_set_path_undo_transform(KOT_Affine g) { path_undo_transform = g; }
void HK_Web_Representation_Device::HK_clip_to_bounds() {}

extern "C" void HK_web_representation_device_class_setup(int32_t) {}

namespace {
using C = HK_Web_Representation_Device;
}  // namespace

ZQ_DEFINE_CLASS(HK_Web_Representation_Device, HK_Drawing_Context, {}, {})
