// View frames of the SVG writer: groups, divs, nested svg elements and
// iframes that place interface views where they lie in their superviews,
// with registration ids, event hooks and start-up calls in served pages.
// Every text copied into an attribute is escaped; each clipped frame gets
// its own clip id.
#include "engine/pagewriter/hk_decimal_text.h"
#include "engine/pagewriter/hk_markup_text_escaper.h"
#include "engine/pagewriter/hk_svg_view_frames.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/pagewriter/internal/hk_svg_cursor.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_named_item.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using HK_SVG_Frame_Writer = HK_Web_Representation_Device;

// Begins with the quote that closes the id value the caller has just written, and ends by closing
// the start tag. It therefore fits only directly after an open id attribute.
constexpr char k_frames_h_view[] =
    "\" onmousedown=\"dru_sme(event)\" onmousemove=\"dru_smme(event)\" onmouseup=\"dru_sme(event)\" "
    "oncontextmenu=\"dru_sme(event)\" ontouchstart=\"dru_hte(event, false)\" ontouchmove=\"dru_htme(event, false)\" "
    "ontouchend=\"dru_hte(event, false)\" ontouchcancel=\"dru_hte(event, false)\">\n";
// Differs from the next text only in the flag given to the touch handlers; the scrolling view
// picks one of the two by scroll_option.
constexpr char k_frames_h_window_on[] =
    "\" onmousedown=\"dru_sme(event)\" onmousemove=\"dru_smme(event)\" onmouseup=\"dru_sme(event)\" "
    "oncontextmenu=\"dru_sme(event)\" ontouchstart=\"dru_wte(event, true)\" ontouchmove=\"dru_wtme(event, true)\" "
    "ontouchend=\"dru_wte(event, true)\" ontouchcancel=\"dru_wte(event, true)\">\n";
constexpr char k_frames_h_window_off[] =
    "\" onmousedown=\"dru_sme(event)\" onmousemove=\"dru_smme(event)\" onmouseup=\"dru_sme(event)\" "
    "oncontextmenu=\"dru_sme(event)\" ontouchstart=\"dru_wte(event, false)\" ontouchmove=\"dru_wtme(event, false)\" "
    "ontouchend=\"dru_wte(event, false)\" ontouchcancel=\"dru_wte(event, false)\">\n";
// A complete group tag, unlike the texts above. The scrolling form passes true to the touch
// handlers and has no wheel handler, while the page form below passes false and adds one.
constexpr char k_frames_g_scroll[] =
    "<g onmousedown=\"dru_sme(event)\" onmousemove=\"dru_smme(event)\" onmouseup=\"dru_sme(event)\" "
    "oncontextmenu=\"dru_sme(event)\" ontouchstart=\"dru_ste(event, true)\" ontouchmove=\"dru_stme(event, true)\" "
    "ontouchend=\"dru_ste(event, true)\" ontouchcancel=\"dru_ste(event, true)\" onkeydown=\"dru_ske(event)\" "
    "onkeyup=\"dru_ske(event)\">\n";
constexpr char k_frames_g_page[] =
    "<g onmousedown=\"dru_sme(event)\" onmousemove=\"dru_smme(event)\" onmouseup=\"dru_sme(event)\" "
    "onwheel=\"dru_swe(event)\" oncontextmenu=\"dru_sme(event)\" ontouchstart=\"dru_ste(event, false)\" "
    "ontouchmove=\"dru_stme(event, false)\" ontouchend=\"dru_ste(event, false)\" "
    "ontouchcancel=\"dru_ste(event, false)\" onkeydown=\"dru_ske(event)\" onkeyup=\"dru_ske(event)\">\n";
// Guards the hook texts against accidental edits; a deliberate change must update its number. The
// two window texts differ by 4 because four handlers pass true instead of the one letter longer
// false.
static_assert(sizeof k_frames_h_view - 1 == 267 && sizeof k_frames_h_window_on - 1 == 263 &&
              sizeof k_frames_h_window_off - 1 == 267 && sizeof k_frames_g_scroll - 1 == 316 &&
              sizeof k_frames_g_page - 1 == 345);

// Sizes are plain differences, so a reversed rectangle gives a negative size and an empty one
// gives 0, which the embedded view code has to catch before it divides.
double frames_width(const KOT_Rectangle &r) { return r.maximum.x - r.minimum.x; }
double frames_height(const KOT_Rectangle &r) { return r.maximum.y - r.minimum.y; }

// Positions and sizes: doubles, or floats where marked, at 2 digits.
void frames_double(KOF_String *text, double v) {
  HK_SVG_Cursor c(text, 64);
  c.p = HK_format_double_decimal(c.p, 2, v);
}
void frames_float(KOF_String *text, double v) {
  HK_SVG_Cursor c(text, 64);
  // The narrowing to float happens before formatting, so large values lose their last digits:
  // 16777217 is written from 16777216.
  c.p = HK_format_float_decimal(c.p, 2, static_cast<float>(v));
}
// Appends the text as it stands, without escaping. It is meant for markup literals and ids built
// here; names and other values go through frames_escaped or frames_script_name.
void frames_text(KOF_String *text, const char *t) { text->KOF_append_characters_length(t, uint32_t(std::strlen(t))); }

// " transform=\"matrix(a b c d e f)\"" with all six at 9 digits.
void frames_matrix(KOF_String *text, double a, double b, double c, double d, double e, double f) {
  HK_SVG_Cursor cursor(text, 1024);
  cursor.literal(" transform=\"matrix(");
  // The order is SVG's: x becomes a*x + c*y + e and y becomes b*x + d*y + f. A negative d
  // therefore flips the y axis, and f moves the flipped picture back into place.
  const double v[6] = {a, b, c, d, e, f};
  for (int i = 0; i < 6; ++i) {
    if (i) *cursor.p++ = ' ';
    cursor.p = HK_format_double_decimal(cursor.p, 9, v[i]);
  }
  cursor.literal(")\"");
}

// A non-empty name, or nil.
KOF_String *frames_name(KOF_String *name) { return name && name->length ? name : nullptr; }

// The registration name of a view (nil for none or an empty one).
KOF_String *frames_registration_name(ZQ_Root *view) {
  // A nil object or one that is not a view gives nil here, so callers may pass whatever they were
  // handed.
  auto *v = dynamic_cast<KOI_View *>(view);
  return v ? frames_name(v->KOI_registration_name()) : nullptr;
}

// The superview's bounds' y range (0, 0 without one).
void frames_superview_y(ZQ_Root *view, double *min_y, double *max_y) {
  *min_y = *max_y = 0;
  auto *v = dynamic_cast<KOI_View *>(view);
  if (KOI_View *super = v ? v->get_KOI_superview() : nullptr) {
    const KOT_Rectangle b = super->get_KOI_bounds();
    *min_y = b.minimum.y;
    *max_y = b.maximum.y;
  }
}

// A name inside a script's quoted string: quotes, backslashes and markup
// characters become \xNN escapes.
void frames_script_name(KOF_String *script, const KOF_String *name) {
  static const char hex[] = "0123456789abcdef";
  for (uint32_t i = 0; i < name->length; ++i) {
    // The byte is taken as unsigned so that the bytes of UTF-8 letters, 0x80 and above, do not
    // look like control characters and pass through unchanged. A single quote, 0x27, becomes \x27;
    // left alone it would end the script's string.
    const unsigned char ch = static_cast<unsigned char>(name->characters[i]);
    if (ch == '\'' || ch == '"' || ch == '\\' || ch == '<' || ch == '>' || ch == '&' || ch < 0x20) {
      const char escaped[4] = {'\\', 'x', hex[ch >> 4], hex[ch & 15]};
      script->KOF_append_characters_length(escaped, 4);
    } else {
      script->KOF_append_characters_length(reinterpret_cast<const char *>(&ch), 1);
    }
  }
}

void frames_escaped(KOF_String *text, const KOF_String *value) {
  if (value) HK_append_markup_escaped(text, value->characters, value->length);
}

// The style text of the document's current cursor ("cursor:default;" in a
// served page's cursor set), nil when there is none.
KOF_String *frames_cursor_style(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  // Each step of the chain may be missing or of another type; nil is then carried through to the
  // end.
  auto *set = holder ? dynamic_cast<KOT_Cursor_Set *>(holder->get_KOT_cursor_set()) : nullptr;
  auto *cursor = set ? dynamic_cast<KOT_Named_Item *>(set->get_KOT_current_cursor()) : nullptr;
  return cursor ? frames_name(cursor->get_KOT_item_name()) : nullptr;
}

// A truncated integer as signed digits (clamped to the 32-bit range).
void frames_signed(KOF_String *text, double v) {
  const double t = std::trunc(v);
  // The limits are applied before the cast, because converting a double outside the integer range
  // is undefined. NaN becomes 0, and -12.7, truncated towards zero, becomes -12.
  const int32_t n = !(t == t) ? 0 : t > 2147483647.0 ? 2147483647 : t < -2147483648.0 ? INT32_MIN : int32_t(t);
  HK_SVG_Cursor c(text, 16);
  c.p = HK_format_signed_decimal(c.p, n);
}

// What the writer reads of a graphic view.
struct Frames_Graphic_View_State {
  KOF_String *page_name = nullptr;           // nil: none or empty
  uint8_t scrolls = 0;                       // the page-swapping layer scrolls
  KOT_Animation_Layer *animation = nullptr;  // nil: none
};

Frames_Graphic_View_State frames_graphic_view_state(ZQ_Root *view) {
  Frames_Graphic_View_State state;
  auto *host = dynamic_cast<KOT_Widget_Host_View *>(view);
  // Only a view that is not a host falls back to its own registration name.
  if (!host) {
    state.page_name = frames_registration_name(view);
    return state;
  }
  KOT_View_Master *master = host->get_KOT_view_master();
  // A host without a view master keeps the defaults: no name, no scrolling, no animation.
  if (!master) return state;
  if (KOT_Page_Layer *page = master->get_KOT_page_layer())
    state.page_name = frames_name(page->get_KOT_registration_name());
  if (KOT_Page_Swapping_Layer *swapping = master->get_KOT_page_swapping_layer())
    state.scrolls = swapping->get_KOT_does_scroll();
  state.animation = master->get_KOT_animation_layer();
  return state;
}

}  // namespace

// ---- Foreign objects ------------------------------------------------------------------------

extern "C" void HK_write_foreign_object_start(KOF_String *text, ZQ_Root *view, uint32_t scale, int32_t class_flag,
                                              float inset) {
  // Opens a group and a foreignObject that the matching end function closes; the caller must close
  // its own content in between. The group flips y because HTML content runs downwards while views
  // run upwards. With a superview from 0 to 100, a frame from y 20 to 50 and scale 1, y is written
  // as 50 and height as 30, and the flip maps 50..80 back to 50..20. A scale of 0 counts as 1.
  if (!text) return;
  auto *v = dynamic_cast<KOI_View *>(view);
  const KOT_Rectangle f = v ? v->get_KOI_frame() : KOT_Rectangle{};
  double s_min, s_max;
  frames_superview_y(view, &s_min, &s_max);
  const double k = scale ? scale : 1;
  frames_text(text, "<g");
  frames_matrix(text, k, 0, 0, -k, 0, k * (s_max - s_min));
  frames_text(text, "><foreignObject x=\"");
  frames_float(text, f.minimum.x - inset);
  frames_text(text, "\" y=\"");
  frames_float(text, s_max - f.maximum.y - inset);
  frames_text(text, "\" width=\"");
  // The inset widens the box on both sides, hence twice: width 40 with inset 3 gives 46, and x and
  // y move out by 3 to match.
  frames_float(text, frames_width(f) + 2.0 * inset);
  frames_text(text, "\" height=\"");
  frames_float(text, frames_height(f) + 2.0 * inset);
  frames_text(text, class_flag == 1 ? "\" class=\"bodynormal\">" : "\">");
}

extern "C" void HK_write_foreign_object_end(KOF_String *text) {
  if (text) frames_text(text, "</foreignObject></g>");
}

// ---- Frame stacks -----------------------------------------------------------------------------

void HK_Web_Representation_Device::HK_push_frame(uint32_t kind, uint8_t in_graphic_view, uint8_t scaled) {
  // The three stacks grow together, one entry per open frame, so the tops always describe the same
  // frame. A begin method must read the parent's entries before it pushes.
  KOF_unsigned_array_append(frame_kind_stack, kind);
  KOF_bytes_append(graphic_view_stack, in_graphic_view);
  KOF_bytes_append(scaled_frame_stack, scaled);
}

uint32_t HK_Web_Representation_Device::HK_pop_frame() {
  // The stack must not be empty: the bottom entry stands for the document itself and is never
  // removed. The end methods return early when only that entry is left, so an unmatched end writes
  // nothing.
  const uint32_t kind = frame_kind_stack->elements[frame_kind_stack->length - 1];
  if (frame_kind_stack->length > 1) frame_kind_stack->length -= 1;
  if (graphic_view_stack->length > 1) graphic_view_stack->length -= 1;
  if (scaled_frame_stack->length > 1) scaled_frame_stack->length -= 1;
  return kind;
}

void HK_Web_Representation_Device::HK_write_frame_clip(const KOT_Rectangle &f, bool line_breaks) {
  // Defines the clip and opens the group that uses it, leaving that start tag without its closing
  // bracket so the caller can add a transform. The caller must finish the tag.
  ++frame_clip_count;
  char id[48] = "rectangle_clip";
  // The first clip has the bare id and later ones a number, so the second is rectangle_clip_2. The
  // 14 letters, an underscore, at most 10 digits and the terminating zero fit in 48 characters.
  if (frame_clip_count > 1) {
    char *end = id + std::strlen(id);
    *end++ = '_';
    *HK_format_unsigned_decimal(end, frame_clip_count) = 0;
  }
  KOF_String *t = document_text;
  frames_text(t, line_breaks ? "<defs>\n<clipPath id=\"" : "<defs><clipPath id=\"");
  frames_text(t, id);
  frames_text(t, line_breaks ? "\">\n<rect x=\"" : "\"><rect x=\"");
  frames_float(t, f.minimum.x);
  frames_text(t, "\" y=\"");
  frames_float(t, f.minimum.y);
  frames_text(t, "\" width=\"");
  frames_double(t, frames_width(f));
  frames_text(t, "\" height=\"");
  frames_double(t, frames_height(f));
  frames_text(t, line_breaks ? "\" />\n</clipPath>\n</defs>\n<g clip-path=\"url(#" : "\" /></clipPath></defs><g clip-path=\"url(#");
  frames_text(t, id);
  frames_text(t, ")\"");
}

namespace {

// The background rectangle in the view's own coordinates.
void frames_background(HK_SVG_Frame_Writer *w, KOT_Color_Value *color, const KOT_Rectangle &b) {
  // Callers write this right after opening the group, so what the view draws later is painted over
  // it.
  if (!color) return;
  KOF_String *t = w->document_text;
  frames_text(t, "<rect x=\"");
  frames_float(t, b.minimum.x);
  frames_text(t, "\" y=\"");
  frames_float(t, b.minimum.y);
  frames_text(t, "\" width=\"");
  frames_double(t, frames_width(b));
  frames_text(t, "\" height=\"");
  frames_double(t, frames_height(b));
  frames_text(t, "\" fill=\"");
  w->HK_write_color(HK_color_record(color));
  frames_text(t, "\" />\n");
}

// "left:x px; bottom:y px; width:w px; height:h px;" and a background.
void frames_div_box(HK_SVG_Frame_Writer *w, const KOT_Rectangle &f, KOT_Color_Value *color, bool position) {
  KOF_String *t = w->document_text;
  // Starts with a bare number, so the caller must already have written left: when position is set,
  // or width: when it is not. The style attribute is left open for further properties, and the
  // caller closes it.
  if (position) {
    frames_double(t, f.minimum.x);
    frames_text(t, "px; bottom:");
    frames_double(t, f.minimum.y);
    frames_text(t, "px; width:");
  }
  frames_double(t, frames_width(f));
  frames_text(t, "px; height:");
  frames_double(t, frames_height(f));
  frames_text(t, "px;");
  if (color) {
    frames_text(t, " background-color:");
    w->HK_write_color(HK_color_record(color));
    frames_text(t, ";");
  }
}

KOT_Rectangle frames_scaled(KOT_Rectangle f, double s) {
  // Both corners are scaled about the origin, so the position changes along with the size: (10,
  // 20)-(30, 40) times 2 is (20, 40)-(60, 80).
  return {{f.minimum.x * s, f.minimum.y * s}, {f.maximum.x * s, f.maximum.y * s}};
}

// Written as a negated comparison so that NaN counts as different. A value such as 1.00005 still
// counts as 1 and saves a needless matrix.
bool frames_differs(double v, double target) { return !(std::fabs(v - target) <= 0.0001); }

}  // namespace

// ---- Embedded views ------------------------------------------------------------------------------

void HK_Web_Representation_Device::KOT_begin_embedded_view_kind_color_frame_bounds(ZQ_Root *view, uint32_t kind,
                                                                                  ZQ_Root *color_object,
                                                                                  KOT_Rectangle f, KOT_Rectangle b) {
  const uint32_t parent = frame_kind_stack->elements[frame_kind_stack->length - 1];
  const uint8_t in_graphic_view = graphic_view_stack->elements[graphic_view_stack->length - 1];
  const uint8_t scaled = scaled_frame_stack->elements[scaled_frame_stack->length - 1];
  KOT_Color_Value *color = dynamic_cast<KOT_Color_Value *>(color_object);
  KOF_String *name = served_page ? frames_registration_name(view) : nullptr;
  // The parent's inner group shrinks its content by 1 / integer_scale, so a child's frame is
  // enlarged first. At scale 4 a width of 25 becomes 100 and shows as 25 again. In an SVG parent
  // the child's matrix then carries the factor, which is why it pushes 0 for its own scaled flag.
  if (scaled == 1 && integer_scale) f = frames_scaled(f, integer_scale);
  const double w = frames_width(f), h = frames_height(f), bw = frames_width(b), bh = frames_height(b);
  KOF_String *t = document_text;
  // Unknown kinds are treated as the plain kind 0 rather than refused.
  if (kind > 4) kind = 0;

  if (kind != 4) {
    // Maps the bounds onto the frame. With frame x 20..120 and bounds x 5..55, a is 2 and tx is 20
    // - 5 * 2 = 10, so 5 lands on 20 and 55 on 120.
    double a = w / bw, d = h / bh, tx = f.minimum.x - b.minimum.x * a, ty = f.minimum.y - b.minimum.y * d;
    // If any of the four sizes is 0, this product comes out as 0, infinite or NaN, and the
    // identity matrix replaces the unusable quotients.
    const double check = (bw / w) * (bh / h);
    if (!(check == check) || check == 0 || !std::isfinite(check)) a = 1, d = 1, tx = 0, ty = 0;
    const bool transformed = frames_differs(a, 1) || frames_differs(d, 1) || frames_differs(tx, 0) || frames_differs(ty, 0);
    // The parent's kind decides the markup: inside SVG the view becomes a group, elsewhere an
    // absolutely placed div. The kind pushed here is what the end method reads to choose the
    // closing tag.
    if (parent == HK_FRAME_SVG) {
      HK_push_frame(HK_FRAME_SVG, in_graphic_view, 0);
      t->KOF_ensure_capacity_for_more(1024);
      switch (kind) {
        // The clip call leaves its group tag open just like the other cases do, so one transform
        // and one closing bracket serve them all.
        case 1: HK_write_frame_clip(f, true); break;
        case 2: frames_text(t, "<g style=\"pointer-events: none;\""); break;
        case 3: frames_text(t, "<g style=\"\""); break;
        default: frames_text(t, "<g"); break;
      }
      if (transformed) frames_matrix(t, a, 0, 0, d, tx, ty);
      frames_text(t, ">\n");
      frames_background(this, color, b);
      return;
    }
    HK_push_frame(HK_FRAME_XHTML, in_graphic_view, 0);
    switch (kind) {
      case 2: frames_text(t, "<div style=\"pointer-events:none; overflow:hidden; position:absolute; left:"); break;
      case 3: frames_text(t, "<div style=\"position:absolute; left:"); break;
      default: frames_text(t, "<div style=\"overflow:hidden; position:absolute; left:"); break;
    }
    frames_div_box(this, f, color, true);
    // Event hooks need an id to address the view by, so they go only to plain views with a name,
    // and names are looked up only for served pages.
    if (kind == 0 && name) {
      frames_text(t, "\" id=\"");
      frames_escaped(t, name);
      frames_text(t, k_frames_h_view);
    } else {
      frames_text(t, "\">\n");
    }
    return;
  }

  // A graphic view: a host view whose view master's layers say how it is
  // addressed (page layer), whether it scrolls (page-swapping layer) and
  // whether it animates (animation layer). Another view drawn as a graphic
  // view answers its own registration name and neither scrolls nor animates.
  double s_min, s_max;
  frames_superview_y(view, &s_min, &s_max);
  // Read once, before anything is written, since the name decides between the iframe and the
  // nested svg.
  const Frames_Graphic_View_State state = frames_graphic_view_state(view);
  KOF_String *page_name = state.page_name;
  const uint8_t scrolls = state.scrolls;
  if (!page_name)
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_begin_embedded_view:kind:color:frame:bounds:"), this,
        KOF_note("Views require a view registration name for event processing"));

  // A view without a name cannot be requested on its own, so it is drawn inline even when
  // inline_views is off, after the report above.
  if (page_name && !inline_views) {
    // Loaded separately by the page-view server into an iframe.
    HK_write_foreign_object_start(t, view, integer_scale, 0, 0);
    // Pushed so that the end method closes an iframe and a foreignObject instead of an svg.
    HK_push_frame(HK_FRAME_XHTML_IN_SVG, 1, integer_scale ? 1 : 0);
    frames_text(t, "<iframe style=\"width:");
    frames_float(t, w);
    frames_text(t, "; height:");
    frames_float(t, h);
    frames_text(t, "; border:none; margin:0; padding:0; scrolling:no;\" marginwidth=\"0\" marginheight=\"0\" "
                   "hspace=\"0\" vspace=\"0\" frameborder=\"0\" scrolling=\"no\" src=\"");
    frames_escaped(t, form_action);
    // The address stands inside an attribute, so its separators are written as entities, which the
    // browser turns back into plain ampersands.
    frames_text(t, "?dru_version=1");
    // A channel of -1 means none, and the parameter is then left out, as is an empty document name
    // below.
    if (channel != -1) {
      frames_text(t, "&amp;dru_channel=");
      HK_SVG_Cursor c(t, 16);
      c.p = HK_format_signed_decimal(c.p, channel);
    }
    frames_text(t, "&amp;image_maker=web&amp;string_encoding_type=1&amp;image_width=");
    frames_float(t, w);
    frames_text(t, "&amp;image_height=");
    frames_float(t, h);
    frames_text(t, "&amp;token=");
    frames_escaped(t, token);
    frames_text(t, "&amp;operation=view");
    if (document_name && document_name->length) {
      frames_text(t, "&amp;document_name=");
      frames_escaped(t, document_name);
    }
    frames_text(t, "&amp;id=");
    frames_escaped(t, page_name);
    frames_text(t, "\">");
    return;
  }

  HK_push_frame(HK_FRAME_SVG, 1, integer_scale ? 1 : 0);
  t->KOF_ensure_capacity_for_more(4096);
  // Inside another graphic view the content is already flipped and shrunk by that view's inner
  // group. This extra group cancels both: its factors s and -s times 1/s and -1/s give 1. A frame
  // enlarged above is divided back, because the group now carries the scale. The end method closes
  // this group when the entry uncovered by its pop is again 1.
  if (in_graphic_view == 1) {
    const double s = integer_scale ? integer_scale : 1;
    if (integer_scale) f = frames_scaled(f, 1.0 / integer_scale);
    frames_text(t, "<g");
    frames_matrix(t, s, 0, 0, -s, 0, s * (s_max - s_min));
    frames_text(t, ">\n");
  }
  const double fw = frames_width(f), fh = frames_height(f);
  frames_text(t, served_page ? "<svg focusable=\"true\" onmouseleave=\"dru_smle(event)\"" : "<svg");
  // Both branches leave their last attribute value open; the quote in front of viewBox closes the
  // style in one and the height in the other.
  if (parent != HK_FRAME_SVG) {
    frames_text(t, " style=\"");
    // A scrolling view in an HTML parent keeps its place in the normal flow, so only its size is
    // written. With scroll_option 0, touch-action:none stops the browser from panning on touch.
    if (scrolls == 1) {
      if (scroll_option == 0) frames_text(t, "touch-action:none; ");
      frames_text(t, "position:static; width:");
    } else {
      frames_text(t, "position:absolute; left:");
      frames_float(t, f.minimum.x);
      frames_text(t, "px; bottom:");
      frames_float(t, f.minimum.y);
      frames_text(t, "px; width:");
    }
    frames_float(t, fw);
    frames_text(t, "px; height:");
    frames_float(t, fh);
    frames_text(t, "px;");
  } else {
    if (scrolls == 1 && scroll_option == 0) frames_text(t, " style=\"touch-action:none;\"");
    frames_text(t, " x=\"");
    frames_float(t, f.minimum.x);
    frames_text(t, "\" y=\"");
    // The nested svg is placed by its top edge measured downwards, hence the distance from the
    // superview's upper end to the frame's upper end.
    frames_float(t, s_max - f.maximum.y);
    frames_text(t, "\" width=\"");
    frames_float(t, fw);
    frames_text(t, "\" height=\"");
    frames_float(t, fh);
  }
  frames_text(t, "\" viewBox=\"");
  // The viewBox is the bounds, so the browser itself does the scaling from bounds to frame that
  // other kinds do with a matrix.
  frames_float(t, b.minimum.x);
  frames_text(t, " ");
  frames_float(t, b.minimum.y);
  frames_text(t, " ");
  frames_double(t, bw);
  frames_text(t, " ");
  frames_double(t, bh);
  frames_text(t, "\"");
  if (page_name) {
    frames_text(t, " id=\"");
    frames_escaped(t, page_name);
    frames_text(t, "\"");
  }
  // The calls collected in finish_script find the element by its id, so a view without a name gets
  // none.
  if (served_page && page_name) {
    if (scrolls == 1) {
      double cx = 0, cy = 0;
      bool scroll_enabled = false;
      auto *v = dynamic_cast<KOI_View *>(view);
      // Without an enclosing scroll view, or with scrolling switched off, the other script
      // function is called; the offsets stay 0 unless a content view supplies them.
      if (auto *scroll = v ? dynamic_cast<KOI_Scroll_View *>(v->KOI_enclosing_scroll_view()) : nullptr) {
        scroll_enabled = scroll->get_KOI_is_scroll_enabled() != 0;
        if (KOI_View *content = scroll->KOI_content_view()) {
          cx = content->get_KOI_bounds().minimum.x;
          cy = content->get_KOI_bounds().minimum.y;
        }
      }
      frames_text(finish_script, scroll_enabled ? "dru_update_esv_offsets(document.getElementById('"
                                                : "dru_update_dsv_offsets(document.getElementById('");
      // The same name was escaped for markup in the id and is escaped for a script string here,
      // and both read back alike: a&b is a&amp;b there and a\x26b here.
      frames_script_name(finish_script, page_name);
      frames_text(finish_script, "'), ");
      // Only x changes sign. A content origin of (30.8, 12) is written as -30, 12.
      frames_signed(finish_script, -cx);
      frames_text(finish_script, ", ");
      frames_signed(finish_script, cy);
      frames_text(finish_script, ", is_starting);\n");
    }
    // Only animations driven by a timer get a start call. The number written is the count so far,
    // raised afterwards, so each timer in the document has its own.
    if (state.animation && state.animation->get_KOT_is_animating() &&
        state.animation->get_KOT_animation_timing() == KOT_ANIMATION_TIMING_TIMER) {
      frames_text(finish_script, "dru_start_timer('");
      frames_script_name(finish_script, page_name);
      frames_text(finish_script, "', ");
      {
        HK_SVG_Cursor c(finish_script, 16);
        c.p = HK_format_unsigned_decimal(c.p, timer_count);
      }
      frames_text(finish_script, ", ");
      // Seconds become whole milliseconds, rounded: 0.0166 gives 17. Zero, negative, NaN or too
      // large results are written as 0, which also keeps the cast defined.
      const double ms = std::floor(state.animation->get_KOT_step_interval() * 1000 + 0.5);
      {
        HK_SVG_Cursor c(finish_script, 16);
        c.p = HK_format_unsigned_decimal(c.p, ms > 0 && ms < 4294967295.0 ? static_cast<uint32_t>(ms) : 0);
      }
      frames_text(finish_script, ", is_starting);\n");
      ++timer_count;
    }
  }
  frames_text(t, ">\n");
  // The end method writes one more closing tag for this group under the same served_page test, so
  // that flag must not change while the view is open.
  if (served_page) frames_text(t, scrolls == 1 && scroll_option != 0 ? k_frames_g_scroll : k_frames_g_page);
  // The content is drawn with y upwards and enlarged by integer_scale; this group undoes both. At
  // scale 4 with bounds from 0 to 100, a content y of 400 lands at 0, the top, and 0 lands at 100.
  const double c = integer_scale ? 1.0 / integer_scale : 1.0;
  frames_text(t, "<g");
  frames_matrix(t, c, 0, 0, -c, 0, b.maximum.y);
  frames_text(t, ">\n");
}

// Must be called with the kind given at the beginning as far as 4 is concerned: 4 closes a graphic
// view, while for other kinds the popped frame alone decides the closing tags.
void HK_Web_Representation_Device::KOT_end_embedded_view_kind(ZQ_Root *view, uint32_t kind) {
  if (frame_kind_stack->length <= 1) return;  // no frame open
  const uint32_t c = HK_pop_frame();
  KOF_String *t = document_text;
  if (kind == 4) {
    if (c == HK_FRAME_XHTML_IN_SVG) {
      // Opened as an iframe, closed as one: a name lost meanwhile is
      // reported, and the document stays well formed.
      if (!frames_graphic_view_state(view).page_name)
        KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
            ZQ_SEL("KOT_end_embedded_view:kind:"), this, KOF_note("Non-inline views require a view registration name"));
      frames_text(t, "</iframe>\n");
      HK_write_foreign_object_end(t);
      return;
    }
    if (served_page) frames_text(t, "</g>\n");
    frames_text(t, "</g>\n</svg>\n");
    // This reads the parent's entry, which the pop has uncovered. It is the value the begin method
    // tested before it opened the extra group, so the two agree.
    if (graphic_view_stack->elements[graphic_view_stack->length - 1] == 1) frames_text(t, "</g>\n");
    return;
  }
  switch (c) {
    case HK_FRAME_SVG: frames_text(t, "</g>\n"); break;
    case HK_FRAME_XHTML: frames_text(t, "</div>\n"); break;
    case HK_FRAME_XHTML_IN_SVG:
      frames_text(t, "</div>\n");
      HK_write_foreign_object_end(t);
      break;
    default: break;
  }
}

// ---- Windows -------------------------------------------------------------------------------------

void HK_Web_Representation_Device::KOT_begin_scrolling_view_color_frame_bounds(ZQ_Root *view, ZQ_Root *color_object,
                                                                              KOT_Rectangle f, KOT_Rectangle b) {
  // Takes the same two routes as an embedded view. In an SVG parent the group clips to the frame
  // and gets no matrix, id or hooks; elsewhere a div hides what overflows.
  const uint32_t parent = frame_kind_stack->elements[frame_kind_stack->length - 1];
  const uint8_t in_graphic_view = graphic_view_stack->elements[graphic_view_stack->length - 1];
  const uint8_t scaled = scaled_frame_stack->elements[scaled_frame_stack->length - 1];
  KOT_Color_Value *color = dynamic_cast<KOT_Color_Value *>(color_object);
  KOF_String *name = served_page ? frames_registration_name(view) : nullptr;
  if (scaled == 1 && integer_scale) f = frames_scaled(f, integer_scale);
  KOF_String *t = document_text;
  if (parent == HK_FRAME_SVG) {
    HK_push_frame(HK_FRAME_SVG, in_graphic_view, 0);
    HK_write_frame_clip(f, false);
    // Finishes the group tag that the clip call left open.
    frames_text(t, ">\n");
    frames_background(this, color, b);
    return;
  }
  HK_push_frame(HK_FRAME_XHTML, in_graphic_view, 0);
  frames_text(t, "<div style=\"overflow:hidden; position:absolute; left:");
  frames_div_box(this, f, color, true);
  // The style attribute is still open after the box, so the cursor text is added as one more
  // property before the quote closes it.
  if (KOF_String *cursor = frames_cursor_style(document)) {
    frames_text(t, " ");
    frames_escaped(t, cursor);
  }
  if (!name) {
    frames_text(t, "\">\n");
    return;
  }
  frames_text(t, "\" id=\"");
  frames_escaped(t, name);
  // Option 0 switches scrolling off in both the hooks and the script, and option 2 switches it on
  // in both. Other values get the hooks with scrolling on but no script call.
  if (scroll_option == 0) {
    frames_text(t, k_frames_h_window_off);
    frames_text(finish_script, "dru_update_does_scroll(false);\n");
  } else {
    frames_text(t, k_frames_h_window_on);
    if (scroll_option == 2) frames_text(finish_script, "dru_update_does_scroll(true);\n");
  }
}

void HK_Web_Representation_Device::KOT_end_scrolling_view(ZQ_Root *) {
  if (frame_kind_stack->length <= 1) return;
  // The frame popped here, not the view passed in, tells which tag was opened. When a
  // foreignObject surrounds the div, the div has to be closed first.
  const uint32_t c = HK_pop_frame();
  if (c == HK_FRAME_XHTML_IN_SVG) {
    frames_text(document_text, "</div>\n");
    HK_write_foreign_object_end(document_text);
  } else if (c == HK_FRAME_SVG) {
    frames_text(document_text, "</g>\n");
  } else {
    frames_text(document_text, "</div>\n");
  }
}

// ---- Scroll views ----------------------------------------------------------------------------------

void HK_Web_Representation_Device::KOT_begin_overflow_block_color_frame_bounds_document_frame(
    ZQ_Root *view, ZQ_Root *color_object, KOT_Rectangle f, KOT_Rectangle, KOT_Rectangle) {
  const uint32_t parent = frame_kind_stack->elements[frame_kind_stack->length - 1];
  KOT_Color_Value *color = dynamic_cast<KOT_Color_Value *>(color_object);
  uint32_t mode = 0;
  if (auto *scroll = dynamic_cast<KOI_Scroll_View *>(view); scroll && scroll->get_KOI_is_scroll_enabled()) {
    const bool h = scroll->get_KOI_does_use_horizontal_scroller(), v = scroll->get_KOI_does_use_vertical_scroller();
    // The mode is an index into the table below, so the order of both must stay the same: 0 hides
    // all overflow, 1 scrolls both ways, 2 only vertically, 3 only horizontally. A view that is no
    // scroll view, or has scrolling disabled, stays at 0.
    mode = h && v ? 1 : v ? 2 : h ? 3 : 0;
  }
  static const char *const k_overflow[4] = {
      "<div style=\"overflow:hidden; ",
      "<div style=\"overflow:auto; -webkit-overflow-scrolling:touch; ",
      "<div style=\"overflow-x:hidden; overflow-y:auto; -webkit-overflow-scrolling:touch; ",
      "<div style=\"overflow-x:auto; overflow-y:hidden; -webkit-overflow-scrolling:touch; ",
  };
  KOF_String *t = document_text;
  if (parent == HK_FRAME_SVG) {
    // In an SVG parent the foreignObject already places and scales the block, so the div inside
    // gets only a width and a height, and the frame is not scaled here.
    HK_write_foreign_object_start(t, view, integer_scale, 0, 0);
    // Both flags are pushed as 0 because HTML content starts afresh here: a graphic view placed
    // inside needs no group to cancel an outer flip, and frames inside are not enlarged.
    HK_push_frame(HK_FRAME_XHTML_IN_SVG, 0, 0);
    frames_text(t, k_overflow[mode]);
    frames_text(t, "width:");
    frames_div_box(this, f, color, false);
  } else {
    HK_push_frame(HK_FRAME_XHTML, 0, 0);
    frames_text(t, k_overflow[mode]);
    frames_text(t, "position:absolute; left:");
    frames_div_box(this, f, color, true);
  }
  frames_text(t, "\">\n");
}

void HK_Web_Representation_Device::KOT_end_overflow_block() {
  if (frame_kind_stack->length <= 1) return;
  const uint32_t c = HK_pop_frame();
  frames_text(document_text, "</div>\n");
  // The div is closed in both cases; the foreignObject and its group only when the block was
  // opened inside SVG.
  if (c == HK_FRAME_SVG || c == HK_FRAME_XHTML_IN_SVG) HK_write_foreign_object_end(document_text);
}
