// XHTML views of the SVG writer: text fields and secure fields as inputs in
// forms that post back to the page-view server, labels, text views, scroll
// text views and web views as styled blocks. Inside SVG content a block is
// wrapped in a foreign object. Every text taken from a view, a graphic or
// the writer's fields is escaped for where it goes; the one text written
// as markup is a web view's HTML source, which is the document's own page.
#include "engine/pagewriter/hk_decimal_text.h"
#include "engine/pagewriter/hk_markup_text_escaper.h"
#include "engine/render/hk_pdf_device.h"
#include "engine/pagewriter/hk_svg_view_frames.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/pagewriter/internal/hk_svg_cursor.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/public/kot_adapter_bases.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using Writer = HK_Web_Representation_Device;

// Leading space included, so it can be appended straight after a tag name such as "<div". A
// browser needs this namespace to treat elements inside SVG as XHTML rather than as unknown SVG
// elements.
constexpr char k_xhtml_namespace[] = " xmlns=\"http://www.w3.org/1999/xhtml\"";

// These codes select the casts in Xhtml_View and the branch in Xhtml_Block_Writer::write, so a new
// kind needs a case in both. -1 is kept for "no kind".
enum Xhtml_Kind : int32_t {
  XHTML_TEXT_FIELD = 0,
  XHTML_SECURE_TEXT_FIELD = 1,
  XHTML_LABEL = 2,
  XHTML_TEXT_VIEW = 3,
  XHTML_SCROLL_TEXT_VIEW = 4,
  XHTML_WEB_VIEW = 5,
};

// The class table: the classes the six facades expose, sorted by class
// identity together with their kinds.
struct Xhtml_View_Classes {
  // Each pair is class identity first, kind second; the sort compares in that order.
  std::array<std::pair<const ZQ_Class *, int32_t>, 6> entries;
  Xhtml_View_Classes() {
    entries = {{{KOI_Text_Field::KOI_exposed_class(), XHTML_TEXT_FIELD},
                {KOI_Secure_Text_Field::KOI_exposed_class(), XHTML_SECURE_TEXT_FIELD},
                {KOI_Label::KOI_exposed_class(), XHTML_LABEL},
                {KOI_Text_View::KOI_exposed_class(), XHTML_TEXT_VIEW},
                {KOI_Scroll_Text_View::KOI_exposed_class(), XHTML_SCROLL_TEXT_VIEW},
                {KOI_Web_View::KOI_exposed_class(), XHTML_WEB_VIEW}}};
    // HK_xhtml_view_kind_of_class scans from the front and compares identities, so its answer does
    // not depend on this order.
    std::sort(entries.begin(), entries.end());
  }
};

// The table is built on the first call and shared afterwards. C++ makes the initialisation of a
// local static happen once, even when several threads arrive together.
const Xhtml_View_Classes &xhtml_view_classes() {
  static const Xhtml_View_Classes table;
  return table;
}

// Appends without escaping, so it is meant for literals and fixed markup. Text that comes from a
// view or a writer field goes through xhtml_escaped or HK_append_converted_text instead.
void xhtml_text(KOF_String *t, const char *text) { t->KOF_append_characters_length(text, uint32_t(std::strlen(text))); }
// Null and empty values append nothing, so callers may pass optional fields directly.
void xhtml_escaped(KOF_String *t, const KOF_String *value) {
  if (value && value->length) HK_append_markup_escaped(t, value->characters, value->length);
}
// The value is narrowed to float before formatting. The formatter returns the position after the
// last character, which must be stored back in the cursor.
void xhtml_float(KOF_String *t, double v) {
  HK_SVG_Cursor c(t, 64);
  c.p = HK_format_float_decimal(c.p, 2, static_cast<float>(v));
}
// The largest uint32_t, 4294967295, has ten digits, which fits the 16 given to the cursor.
void xhtml_unsigned(KOF_String *t, uint32_t v) {
  HK_SVG_Cursor c(t, 16);
  c.p = HK_format_unsigned_decimal(c.p, v);
}
// floor(size + 0.5) as unsigned digits (negative and missing sizes: 0).
void xhtml_size_digits(KOF_String *t, double size) {
  // Rounds halves upward: 12.4 gives 12 and 12.5 gives 13. A size of -3 gives -3 here and is then
  // written as 0, as are NaN and infinity; the clamp keeps a huge size within what the uint32_t
  // cast can represent.
  const double rounded = std::floor(size + 0.5);
  xhtml_unsigned(t, std::isfinite(rounded) && rounded > 0 ? uint32_t(std::min(rounded, 4294967295.0)) : 0u);
}
// Writes a colour either as a name from the list or, failing that, through the SVG colour writer.
void xhtml_color(KOF_String *t, const KOT_Color_Record &record, KOF_String_List *names) {
  KOF_String *named = nullptr;
  // The sign is tested before the cast, since a negative index would otherwise become a large
  // unsigned one. A missing list, an index past its end or a null entry all leave the name unset
  // and fall through to the record's own colour.
  if (record.index_type == 3 && names && record.index >= 0 && uint32_t(record.index) < names->length)
    named = names->elements[record.index];
  if (named) {  // a name from the document's list is text: escaped
    xhtml_escaped(t, named);
    return;
  }
  // The cursor is created after the named branch has returned, so it is never open on the string
  // while the escaper appends to it.
  HK_SVG_Cursor c(t, 64);
  c.p = HK_write_svg_color(c.p, record, nullptr);
}

double xhtml_width(const KOT_Rectangle &r) { return r.maximum.x - r.minimum.x; }
double xhtml_height(const KOT_Rectangle &r) { return r.maximum.y - r.minimum.y; }

// Turns an empty name into null, so that callers can test one pointer for "has a usable name".
KOF_String *xhtml_name(KOF_String *name) { return name && name->length ? name : nullptr; }

// The weight and style codes of a font, read from its face name: weight
// 1 bold, 2 bolder (black, heavy), 3 lighter (light, thin); style 1
// italic, 2 oblique.
void xhtml_font_codes(KOT_Font *font, uint32_t *weight, uint32_t *style) {
  *weight = 0;
  *style = 0;
  // Both codes are already 0 here, so a font without a face name gets no weight or style text.
  if (!font || !font->get_KOT_font_name()) return;
  std::string name = font->get_KOT_font_name()->KOF_utf8_value();
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of non-ASCII UTF-8 can be when char is signed.
  for (char &c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  const auto has = [&](const char *what) { return name.find(what) != std::string::npos; };
  // The heavier names come first because "extrabold" and "ultrabold" also contain "bold". A face
  // called "Demo-ExtraBoldItalic" gives weight 2 and, below, style 1; tested the other way round
  // it would give weight 1.
  if (has("black") || has("heavy") || has("extrabold") || has("ultrabold")) *weight = 2;
  else if (has("bold")) *weight = 1;
  else if (has("light") || has("thin")) *weight = 3;
  // A name holding both words counts as oblique.
  if (has("oblique")) *style = 2;
  else if (has("italic")) *style = 1;
}

// The family of a font as UTF-8 (its face name when it has no family).
std::string xhtml_font_family(KOT_Font *font) {
  // The same default that HK_write_css_font_family uses for a null family.
  if (!font) return "Helvetica";
  KOF_Widestring *family = font->get_KOT_family_name();
  if (!family || !family->length) family = font->get_KOT_font_name();
  return family && family->length ? family->KOF_utf8_value() : std::string("Helvetica");
}

// Bridges the std::string family to the KOF_String that HK_write_css_font_family takes. The
// temporary string is owned here and released as soon as the list has been written.
void xhtml_family_list(KOF_String *t, KOT_Font *font, KOF_String_List *fallbacks) {
  const std::string family = xhtml_font_family(font);
  KOF_String *name = (new KOF_String)->KOF_init_with_capacity(uint32_t(family.size()) + 1);
  name->KOF_append_characters_length(family.data(), uint32_t(family.size()));
  HK_write_css_font_family(t, name, fallbacks);
  name->KOF_release();
}

// ";" + weight + style + " font-size:" + size digits.
void xhtml_font_style(KOF_String *t, KOT_Font *font) {
  // The leading ";" ends the font-family declaration the caller has just written, and the text
  // stops after the digits so the caller must add "px". A bold face of size 12.4 gives ";
  // font-weight:bold; font-size:12".
  uint32_t weight, style;
  xhtml_font_codes(font, &weight, &style);
  xhtml_text(t, ";");
  if (weight == 3) xhtml_text(t, " font-weight:lighter;");
  else if (weight == 2) xhtml_text(t, " font-weight:bolder;");
  else if (weight == 1) xhtml_text(t, " font-weight:bold;");
  if (style == 2) xhtml_text(t, " font-style:oblique;");
  else if (style == 1) xhtml_text(t, " font-style:italic;");
  xhtml_text(t, " font-size:");
  // A missing font counts as 12, so the declaration always has a number.
  xhtml_size_digits(t, font ? font->get_KOT_font_size() : 12.0);
}

// Type 1, which Xhtml_View::alignment returns for kinds without an alignment, and unknown types
// fall to left.
const char *xhtml_alignment(uint32_t type) {
  switch (type) {
    case 2: return "text-align:right;";
    case 3: return "text-align:center;";
    case 4: return "text-align:justify;";
    default: return "text-align:left;";
  }
}

// What the writer reads of the six view kinds.
struct Xhtml_View {
  // Borrowed, not owned. The accessors cast this pointer by kind without checking, so the two
  // fields must be set together, as xhtml_start does.
  KOI_View *view = nullptr;
  int32_t kind = -1;

  // A web view has no entry here because web_view reads its source as a KOF_String directly. Null
  // therefore means either no text or a kind that has none.
  KOF_Widestring *text() const {
    switch (kind) {
      case XHTML_TEXT_FIELD:
      case XHTML_SECURE_TEXT_FIELD: return static_cast<KOI_Text_Field *>(view)->KOI_widestring_value();
      case XHTML_LABEL: return static_cast<KOI_Label *>(view)->KOI_widestring_value();
      case XHTML_TEXT_VIEW: return static_cast<KOI_Text *>(view)->KOI_widestring();
      case XHTML_SCROLL_TEXT_VIEW: return static_cast<KOI_Scroll_Text_View *>(view)->KOI_widestring();
      default: return nullptr;
    }
  }
  // Null for scroll text views and web views, whose blocks carry no font style.
  KOT_Font *font() const {
    switch (kind) {
      case XHTML_TEXT_FIELD:
      case XHTML_SECURE_TEXT_FIELD: return static_cast<KOI_Text_Field *>(view)->get_KOI_content_text_font();
      case XHTML_LABEL: return static_cast<KOI_Label *>(view)->get_KOI_content_text_font();
      case XHTML_TEXT_VIEW: return static_cast<KOI_Text *>(view)->get_KOI_content_text_font();
      default: return nullptr;
    }
  }
  // Kinds other than label and text view report 1, which xhtml_alignment writes as left.
  uint32_t alignment() const {
    if (kind == XHTML_LABEL) return static_cast<KOI_Label *>(view)->get_KOI_text_alignment_type();
    if (kind == XHTML_TEXT_VIEW) return static_cast<KOI_Text *>(view)->get_KOI_text_alignment_type();
    return 1;
  }
  KOT_Color_Value *text_color() const {
    switch (kind) {
      case XHTML_TEXT_FIELD:
      case XHTML_SECURE_TEXT_FIELD: return static_cast<KOI_Text_Field *>(view)->get_KOI_text_color();
      case XHTML_LABEL: return static_cast<KOI_Label *>(view)->get_KOI_text_color();
      case XHTML_TEXT_VIEW: return static_cast<KOI_Text *>(view)->get_KOI_text_color();
      default: return nullptr;
    }
  }
};

// Compares by identity, so a responder nested inside the view does not count. A view outside a
// KOI_Window is not the first responder.
bool xhtml_is_first_responder(KOI_View *view) {
  auto *window = dynamic_cast<KOI_Window *>(view->get_KOI_window());
  return window && window->get_KOI_first_responder() == view;
}

// Where a block goes and what it reads besides the view.
struct Xhtml_Block {
  // Whether the block goes inside a foreignObject; it also makes div_head write the namespace.
  bool wrapped = false;
  bool hit_test = false;  // painted for an adapter graphic
  // The block's width and height are taken from this; its position is not used by the block
  // writer. It stays as initialised when a graphic has no bounds part.
  KOT_Rectangle box{};
  // The page layer's event mode; form_head turns mode 1 into "pointer-events:none".
  uint32_t event_mode = 0;
  // This name and the next are borrowed pointers, null when absent. Whoever fills them must keep
  // the strings alive until write returns.
  KOF_String *controller_name = nullptr;
  KOF_String *registration_name = nullptr;
};

}  // namespace

// Writes the value of a font-family declaration. A family already in the fallback list is moved to
// the front unquoted and dropped from its old place; any other family is quoted and put before the
// whole list.
extern "C" void HK_write_css_font_family(KOF_String *output, KOF_String *family, KOF_String_List *fallbacks) {
  if (!output) return;
  // Only null gets the default here; an empty string is used as an empty name. The view points
  // into the family string, so that string must not change during the call.
  const std::string_view name = family ? KOF_view(family) : std::string_view("Helvetica");
  bool listed = false;
  const uint32_t count = fallbacks ? fallbacks->length : 0;
  for (uint32_t i = 0; i < count; ++i)
    if (fallbacks->elements[i] && KOF_view(fallbacks->elements[i]) == name) listed = true;
  if (!listed) {
    // A CSS string inside a style attribute: quotes, backslashes and
    // control characters become CSS escapes, then the markup escaper runs.
    std::string css;
    // Works byte by byte, so multi-byte UTF-8 sequences pass through unchanged: their bytes are
    // 0x80 or above and match none of the tests.
    for (const char c : name) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '\'' || c == '\\' || u < 0x20 || u == 0x7F) {
        static constexpr char k_hex[] = "0123456789abcdef";
        css += '\\';
        // The high digit is left out when it is zero: a newline (0x0A) becomes "\a " and a quote
        // (0x27) becomes "\27 ".
        if (u >= 0x10) css += k_hex[u >> 4];
        css += k_hex[u & 15];
        // The space ends the CSS escape. Without it, the quote in "A'b" would give "\27b", which
        // CSS reads as a single three-digit escape.
        css += ' ';
      } else {
        css += c;
      }
    }
    xhtml_text(output, "'");
    // Markup escaping has to come second, since it works on the finished CSS text; the browser
    // undoes the two layers in the opposite order.
    HK_append_markup_escaped(output, css.data(), uint32_t(css.size()));
    xhtml_text(output, "'");
    for (uint32_t i = 0; i < count; ++i) {
      // The separator is written after this test, so null entries leave no stray commas.
      if (!fallbacks->elements[i]) continue;
      xhtml_text(output, ", ");
      xhtml_escaped(output, fallbacks->elements[i]);
    }
    return;
  }
  // Left unquoted because list entries may be generic keywords such as serif, which CSS takes for
  // an ordinary family name once quoted. With the list "Helvetica", "serif" and the family
  // "serif", the result is "serif,Helvetica".
  HK_append_markup_escaped(output, name.data(), uint32_t(name.size()));
  for (uint32_t i = 0; i < count; ++i) {
    KOF_String *entry = fallbacks->elements[i];
    // Skips each entry equal to the name, not just the first, so a duplicate in the list does not
    // repeat it.
    if (!entry || KOF_view(entry) == name) continue;
    xhtml_text(output, ",");
    xhtml_escaped(output, entry);
  }
}

// Matches exact class identity, so a subclass of a listed class gives -1 unless it is the cell
// editor's field. The kind returned here is what makes the unchecked casts in Xhtml_View valid.
int32_t HK_Web_Representation_Device::HK_xhtml_view_kind_of_class(ZQ_Class *view_class) {
  if (!view_class) return -1;
  for (const auto &entry : xhtml_view_classes().entries)
    if (entry.first == view_class) return entry.second;
  // The table cell editor's field is the one text field of the system's
  // own kind written as a text field (other subclasses are not written).
  static const ZQ_Class *cell_field = KOF_class_from_name("HKDN_Table_Cell_Edit_Text_Field");
  // The null test matters because the class is looked up by name and may not be found.
  if (cell_field && view_class == cell_field) return XHTML_TEXT_FIELD;
  return -1;
}

namespace {

// The common start: nil when nothing is to be written.
bool xhtml_start(ZQ_Root *object, Xhtml_View *out) {
  // A null object or one that is not a view ends here with nothing changed.
  auto *view = dynamic_cast<KOI_View *>(object);
  if (!view) return false;
  // A hidden view writes nothing but still has its display request cleared, so it does not stay
  // marked as waiting to be drawn.
  if (view->get_KOI_is_hidden()) {
    view->set_KOI_does_need_displayed(0);
    return false;
  }
  const int32_t kind = Writer::HK_xhtml_view_kind_of_class(view->get_KOF_class());
  // A view of an unsupported class keeps its display request, because this writer has not handled
  // it.
  if (kind < 0) return false;
  // Cleared before the block is written, so a label that turns out to be empty still counts as
  // displayed.
  view->set_KOI_does_need_displayed(0);
  out->view = view;
  out->kind = kind;
  return true;
}

}  // namespace

namespace {

// A block writer: the writer's fields and one view.
class Xhtml_Block_Writer {
 public:
  // The view and block records are copied, but the pointers in them are not followed: the view and
  // the name strings must outlive the call to write.
  Xhtml_Block_Writer(Writer *w, const Xhtml_View &v, const Xhtml_Block &b) : w_(w), v_(v), b_(b) {}

  // The hit-test form differs in method only for labels and text views. The other kinds use one
  // method for both and consult hit_test inside it where needed.
  void write() {
    switch (v_.kind) {
      case XHTML_TEXT_FIELD:
      case XHTML_SECURE_TEXT_FIELD: text_field(); break;
      case XHTML_LABEL: b_.hit_test ? hit_test_text() : label(); break;
      case XHTML_TEXT_VIEW: b_.hit_test ? hit_test_text() : text_view(); break;
      case XHTML_SCROLL_TEXT_VIEW: scroll_text_view(); break;
      case XHTML_WEB_VIEW: web_view(); break;
      default: break;
    }
  }

 private:
  Writer *w_;
  Xhtml_View v_;
  Xhtml_Block b_;
  // Fetched from the writer at each use, so nothing here holds its own copy of the output pointer.
  KOF_String *t() const { return w_->document_text; }

  // Starts the foreign object when the block is wrapped. With push_xhtml it also marks the current
  // content as XHTML, so that KOT_draw_native_view, which wraps only when the top frame is SVG,
  // would not wrap again inside it.
  void open(int32_t class_flag, float inset, bool push_xhtml) {
    if (!b_.wrapped) return;
    HK_write_foreign_object_start(t(), v_.view, w_->integer_scale, class_flag, inset);
    if (push_xhtml) KOF_unsigned_array_append(w_->frame_kind_stack, HK_FRAME_XHTML);
  }
  // Must receive the same flag as the matching open, or the frame stack ends up one entry off for
  // whatever is drawn next. The length test keeps the bottom entry in place.
  void close(bool pushed_xhtml) {
    if (!b_.wrapped) return;
    if (pushed_xhtml && w_->frame_kind_stack->length > 1) w_->frame_kind_stack->length -= 1;
    HK_write_foreign_object_end(t());
  }
  // "<div" + the namespace (always, or only when wrapped).
  void div_head(bool always) {
    xhtml_text(t(), "<div");
    if (always || b_.wrapped) xhtml_text(t(), k_xhtml_namespace);
  }

  // The name is written unescaped and must be a fixed literal; the value is escaped and may be
  // null, which leaves it empty.
  void hidden_input(const char *name, const KOF_String *value) {
    xhtml_text(t(), "<input type=\"hidden\" name=\"");
    xhtml_text(t(), name);
    xhtml_text(t(), "\" value=\"");
    xhtml_escaped(t(), value);
    xhtml_text(t(), "\"/>");
  }

  // Opens the form and writes the hidden inputs that go back with the field's text. The form stays
  // open; text_field closes it after its input.
  void form_head() {
    if (b_.hit_test) {
      xhtml_text(t(), "<form method=\"POST\"");
      if (b_.event_mode == 1) xhtml_text(t(), " style=\"pointer-events:none;\"");
      xhtml_text(t(), " action=\"");
    } else {
      xhtml_text(t(), "<form method=\"POST\" action=\"");
    }
    xhtml_escaped(t(), w_->form_action);
    xhtml_text(t(), "\" onsubmit=\"dru_submit_form_event(event)\"><input type=\"hidden\" name=\"dru_version\" value=\"1\"/>");
    // -1 stands for no channel and must be kept out of the unsigned conversion, which would write
    // it as 4294967295.
    if (w_->channel != -1) {
      xhtml_text(t(), "<input type=\"hidden\" name=\"dru_channel\" value=\"");
      xhtml_unsigned(t(), uint32_t(w_->channel));
      xhtml_text(t(), "\"/>");
    }
    xhtml_text(t(), "<input type=\"hidden\" name=\"image_maker\" value=\"web\"/>"
                    "<input type=\"hidden\" name=\"string_encoding_type\" value=\"1\"/>");
    hidden_input("token", w_->token);
    xhtml_text(t(), "<input type=\"hidden\" name=\"operation\" value=\"form\"/>");
    if (w_->document_name && w_->document_name->length) hidden_input("document_name", w_->document_name);
    // The names that tell the server which field was edited are known only for a field painted for
    // an adapter graphic; a natively drawn field posts without them.
    if (b_.hit_test) {
      if (b_.controller_name) hidden_input("controller_name", b_.controller_name);
      if (b_.registration_name) hidden_input("registration_name", b_.registration_name);
    }
    xhtml_text(t(), "<input type=\"hidden\" name=\"enter_type\" value=\"0\"/><input type=\"hidden\" name=\"key\" "
                    "value=\"\"/><input type=\"hidden\" name=\"ts\" value=\"0\"/>");
  }

  // Writes one input element whose attributes are built up in sequence: type, behaviour, value,
  // then a single style attribute that stays open until the event handlers are written.
  void text_field() {
    auto *field = static_cast<KOI_Text_Field *>(v_.view);
    KOF_Widestring *value = field->KOI_widestring_value();
    KOF_Widestring *placeholder = field->KOI_placeholder_widestring_value();
    // Read once, because it decides both the focus id here and which handlers are written at the
    // end.
    const bool first = xhtml_is_first_responder(v_.view);
    // The cast to the secure class is valid for that kind alone. A secure field that is not
    // obscuring its text is written as a plain text input, value included.
    bool obscured = false;
    if (v_.kind == XHTML_SECURE_TEXT_FIELD)
      obscured = static_cast<KOI_Secure_Text_Field *>(v_.view)->get_KOI_does_obscure_text() != 0;
    open(0, 5, b_.hit_test);
    div_head(true);
    xhtml_text(t(), ">");
    // Must agree with the closing "</form>" below, which tests the same field.
    if (w_->served_page) form_head();
    xhtml_text(t(), obscured ? "<input type=\"password\" name=\"text_value\"" : "<input type=\"text\" name=\"text_value\"");
    const uint32_t keyboard = field->get_KOI_keyboard_type();
    if (keyboard == 2 || keyboard == 3) xhtml_text(t(), " inputmode=\"numeric\"");
    if (!field->get_KOI_is_enabled()) xhtml_text(t(), " disabled=\"true\"");
    static constexpr const char *k_autocomplete[] = {" autocomplete=\"off\"", " autocomplete=\"on\"",
                                                      " autocomplete=\"username\"", " autocomplete=\"current-password\"",
                                                      " autocomplete=\"new-password\""};
    static constexpr const char *k_autocapitalize[] = {" autocapitalize=\"none\"", " autocapitalize=\"capitalize\"",
                                                        " autocapitalize=\"uppercase\"", " autocapitalize=\"lowercase\""};
    // The bound equals the number of entries in the table above; a larger type writes no attribute
    // and leaves the choice to the browser. The capitalisation lookup below works the same way
    // with four.
    if (field->get_KOI_autocomplete_type() < 5) xhtml_text(t(), k_autocomplete[field->get_KOI_autocomplete_type()]);
    if (field->get_KOI_autocapitalize_type() < 4)
      xhtml_text(t(), k_autocapitalize[field->get_KOI_autocapitalize_type()]);
    // Types other than 0 and 1 write nothing here, and the same holds for spellcheck.
    if (field->get_KOI_autocorrect_type() == 1) xhtml_text(t(), " autocorrect=\"on\"");
    else if (field->get_KOI_autocorrect_type() == 0) xhtml_text(t(), " autocorrect=\"off\"");
    if (field->get_KOI_spellcheck_type() == 1) xhtml_text(t(), " spellcheck=\"true\"");
    else if (field->get_KOI_spellcheck_type() == 0) xhtml_text(t(), " spellcheck=\"false\"");
    // Marks the input with an id and records in the writer that this output contains a field to
    // focus.
    if (first) {
      xhtml_text(t(), " id=\"autofocus\"");
      w_->autofocus_requested = 1;
    }
    // A password input never carries the text: the page would hand it
    // to anyone who reads the page source.
    if (!obscured && value && value->length) {
      xhtml_text(t(), " value=\"");
      // The attribute mode is used because the text lands between double quotes; the blocks use
      // other modes for element content.
      HK_append_converted_text(t(), value, HK_CONVERT_ATTRIBUTE);
      xhtml_text(t(), "\"");
    }
    if (placeholder && placeholder->length) {
      xhtml_text(t(), " placeholder=\"");
      HK_append_converted_text(t(), placeholder, HK_CONVERT_ATTRIBUTE);
      xhtml_text(t(), "\"");
    }
    xhtml_text(t(), " style=\"margin:5pt 5pt; width:");
    xhtml_float(t(), xhtml_width(b_.box));
    xhtml_text(t(), "px; box-sizing:border-box;");
    // Without a user facility the field gets no font declarations, and a missing font is not
    // reported.
    if (w_->user_facility) field_font(field);
    KOT_Color_Value *color = field->get_KOI_text_color();
    // The record with type 99 and index 0 is left out, so the input keeps the page's own text
    // colour; the background has a similar exception with index 13.
    if (color && !(color->color.index_type == 99 && color->color.index == 0)) {
      xhtml_text(t(), " color:");
      xhtml_color(t(), color->color, w_->color_names);
      xhtml_text(t(), ";");
    }
    auto *background = dynamic_cast<KOT_Color_Value *>(field->get_KOI_background_color());
    if (background && !(background->color.index_type == 99 && background->color.index == 13)) {
      xhtml_text(t(), " background-color:");
      xhtml_color(t(), background->color, w_->color_names);
      xhtml_text(t(), ";");
    }
    // The first quote in either string closes the style attribute. A field that already has the
    // focus is written without the focus-in handler.
    xhtml_text(t(), first ? "\" onkeyup=\"dru_keyup_form_event(event)\""
                          : "\" onfocusin=\"dru_focusin_form_event(event)\" onkeyup=\"dru_keyup_form_event(event)\"");
    xhtml_text(t(), "/>");
    if (w_->served_page) xhtml_text(t(), "</form>");
    xhtml_text(t(), "</div>");
    close(b_.hit_test);
  }

  // Adds font declarations to the open style attribute, or nothing when the font is missing or is
  // the facility's default.
  void field_font(KOI_Text_Field *field) {
    KOT_Font *font = field->get_KOI_content_text_font();
    if (!font) {
      KOF_Console *console = KOF_Console::get_KOF_shared_console();
      // The reported operation follows the entry point that led here, so the console note names
      // the right one.
      const ZQ_Selector operation =
          b_.hit_test ? ZQ_SEL("HK_paint_for_hit_test:") : ZQ_SEL("KOT_draw_native_view:");
      console->KOF_report_need_to_fix_algorithm_object_note(operation, w_, KOF_note("Unassigned font for text field."));
      KOF_String *name = xhtml_name(field->KOI_registration_name());
      if (name) {
        const std::string line = "Registration name: \"" + KOF_text(name) + "\"\n";
        console->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
      }
      return;
    }
    auto *facility = dynamic_cast<KOT_User_Facility *>(w_->user_facility);
    KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
    // Compared by identity: an equal but separate font object still gets its declarations.
    if (cover && cover->get_KOT_default_font() == font) return;
    xhtml_text(t(), " font-family:");
    xhtml_family_list(t(), font, w_->font_fallbacks);
    xhtml_text(t(), "; font-size:");
    xhtml_size_digits(t(), font->get_KOT_font_size());
    xhtml_text(t(), "px;");
  }

  // An empty label returns before open, so no empty wrapper or unbalanced tag is left behind.
  // hit_test_text and web_view follow the same order.
  void label() {
    KOF_Widestring *text = v_.text();
    if (!text || !text->length) return;
    open(0, 0, false);
    // Inside a wrapper the div needs its own namespace; unwrapped, it is written plain.
    div_head(false);
    xhtml_text(t(), " style=\"font-family:");
    xhtml_family_list(t(), v_.font(), w_->font_fallbacks);
    xhtml_font_style(t(), v_.font());
    // Completes the number that xhtml_font_style ended with.
    xhtml_text(t(), "px; ");
    xhtml_text(t(), xhtml_alignment(v_.alignment()));
    xhtml_text(t(), "\">\n");
    HK_append_converted_text(t(), text, HK_CONVERT_WITH_BREAKS);
    xhtml_text(t(), "</div>\n");
    close(false);
  }

  // The block for labels and text views painted for an adapter graphic. Unlike label and text_view
  // it states the colour and passes mouse and touch events to the page's script.
  void hit_test_text() {
    KOF_Widestring *text = v_.text();
    if (!text || !text->length) return;
    open(0, 0, false);
    div_head(true);
    xhtml_text(t(), " style=\"font-family:");
    xhtml_family_list(t(), v_.font(), w_->font_fallbacks);
    xhtml_font_style(t(), v_.font());
    xhtml_text(t(), "px; color:");
    KOT_Color_Value *color = v_.text_color();
    // Stands in when the view has no text colour, since xhtml_color takes a record rather than a
    // pointer.
    KOT_Color_Record black{};
    black.component_4 = 1;
    xhtml_color(t(), color ? color->color : black, w_->color_names);
    xhtml_text(t(), "; ");
    xhtml_text(t(), xhtml_alignment(v_.alignment()));
    xhtml_text(t(), "\" onmousedown=\"dru_sme(event)\" onmousemove=\"dru_smme(event)\" onmouseup=\"dru_sme(event)\" "
                    "oncontextmenu=\"dru_sme(event)\" ontouchstart=\"dru_hte(event, true)\" "
                    "ontouchmove=\"dru_htme(event, true)\" ontouchend=\"dru_hte(event, true)\" "
                    "ontouchcancel=\"dru_hte(event, true)\">\n");
    HK_append_converted_text(t(), text, HK_CONVERT_WITH_BREAKS);
    xhtml_text(t(), "</div>\n");
    close(false);
  }

  // Unlike a label, an empty text view is still written, because it may be editable and the reader
  // needs somewhere to type.
  void text_view() {
    auto *text_view = static_cast<KOI_Text *>(v_.view);
    KOF_Widestring *text = v_.text();
    open(0, 0, false);
    div_head(false);
    // The registration name becomes the element's id; without one the id is left out rather than
    // written empty.
    KOF_String *name = xhtml_name(text_view->KOI_registration_name());
    if (name) {
      xhtml_text(t(), " id=\"");
      xhtml_escaped(t(), name);
      xhtml_text(t(), "\"");
    }
    xhtml_text(t(), " style=\"font-family:");
    xhtml_family_list(t(), v_.font(), w_->font_fallbacks);
    xhtml_font_style(t(), v_.font());
    xhtml_text(t(), "px; ");
    xhtml_text(t(), xhtml_alignment(v_.alignment()));
    xhtml_text(t(), "\">\n<p style=\"margin:5px; white-space:pre-wrap;\"");
    if (text_view->get_KOI_is_selectable())
      xhtml_text(t(), " class=\"st\" onfocusin=\"dru_focusin_text_event(event)\" "
                      "onblur=\"dru_focusout_text_event(event)\"");
    if (text_view->get_KOI_is_editable()) xhtml_text(t(), " contenteditable=\"true\"");
    xhtml_text(t(), ">");
    // The editable conversion goes with "white-space:pre-wrap" on the paragraph. Empty text is
    // written as one space so that the paragraph has content.
    if (text && text->length) HK_append_converted_text(t(), text, HK_CONVERT_EDITABLE);
    else xhtml_text(t(), " ");
    xhtml_text(t(), "</p></div>");
    close(false);
  }

  // Writes the text without font, colour or size, since Xhtml_View supplies no font or colour for
  // this kind. An empty view still produces its div.
  void scroll_text_view() {
    KOF_Widestring *text = v_.text();
    open(0, 0, false);
    div_head(true);
    xhtml_text(t(), ">\n");
    if (text && text->length) HK_append_converted_text(t(), text, HK_CONVERT_WITH_BREAKS);
    xhtml_text(t(), "</div>\n");
    close(false);
  }

  void web_view() {
    // Read as a KOF_String, with its byte length, and not through Xhtml_View::text, which gives
    // null for this kind.
    KOF_String *source = static_cast<KOI_Web_View *>(v_.view)->KOI_string_value();
    if (!source || !source->length) return;
    open(1, 0, b_.hit_test);
    div_head(true);
    // The outer div has the size of the box and scrolls, so a page larger than the view stays
    // inside it; the inner div adds the margin.
    xhtml_text(t(), " style=\"overflow:auto; -webkit-overflow-scrolling:touch; width:");
    xhtml_float(t(), xhtml_width(b_.box));
    xhtml_text(t(), "px; height:");
    xhtml_float(t(), xhtml_height(b_.box));
    xhtml_text(t(), "px;\"><div style=\"margin:5px;\">");
    // The document's own page, written as it stands.
    t()->KOF_append_characters_length(source->characters, source->length);
    xhtml_text(t(), "</div></div>\n");
    close(b_.hit_test);
  }
};

}  // namespace

// Draws a view in the normal pass. The block is wrapped only if the innermost frame is SVG; with
// no stack or an empty one it is written as plain XHTML.
void HK_Web_Representation_Device::KOT_draw_native_view(ZQ_Root *object) {
  Xhtml_View view;
  if (!xhtml_start(object, &view)) return;
  Xhtml_Block block;
  const uint32_t count = frame_kind_stack ? frame_kind_stack->length : 0;
  block.wrapped = count && frame_kind_stack->elements[count - 1] == HK_FRAME_SVG;
  block.box = view.view->get_KOI_frame();
  Xhtml_Block_Writer(this, view, block).write();
}

// Writes the view held by an adapter graphic, always wrapped. It first finds the view, then the
// names the form will post, then the box, and hands all three to the block writer.
void HK_Web_Representation_Device::HK_paint_for_hit_test(ZQ_Root *object) {
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(object);
  if (!graphic) return;
  // The toolkit's native-widget draw part holds the view; the engine's
  // adapter kind answers it through its master.
  ZQ_Root *native = nullptr;
  if (auto *adapter = dynamic_cast<KOT_Native_Widget_Adapter *>(graphic->get_HK_draw_part()))
    native = adapter->get_HK_adapter_value();
  else if (auto *engine_adapter = dynamic_cast<HK_Adapter_View_Protocol *>(object))
    native = engine_adapter->get_HK_adapter_value();
  else
    return;
  Xhtml_View view;
  // A null adapter value is turned away here as well.
  if (!xhtml_start(native, &view)) return;
  Xhtml_Block block;
  block.wrapped = true;
  block.hit_test = true;
  KOT_Graphic_Master *owner = graphic->get_KOT_owner_graphic();
  // The owner's widget is preferred and the graphic's own is the fallback when the owner's is not
  // a view master. Without either, there is no page, so the event mode stays 0 and no served name
  // is made.
  auto *master = dynamic_cast<KOT_View_Master *>((owner ? owner : graphic)->get_KOT_widget());
  if (!master) master = dynamic_cast<KOT_View_Master *>(graphic->get_KOT_widget());
  if (master && master->get_KOT_page_layer()) block.event_mode = master->get_KOT_page_layer()->get_KOT_event_mode();
  if (KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part()) {
    block.controller_name = xhtml_name(edit->get_KOT_controller_name());
    block.registration_name = xhtml_name(edit->get_KOT_registration_name());
  }
  // A field no registry named: its page is its controller, its place in
  // the page's adapter list its name.
  ZQ_Ref<KOF_String> served;
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  KOF_Object_Array *adapters = page ? page->get_KOT_adapter_graphics() : nullptr;
  // Applies only when the edit part gave no controller name. If the page has none either, the
  // block keeps what it has.
  if (!block.controller_name && adapters)
    if (KOF_String *controller = HK_served_page_controller_name(page))
      for (uint32_t i = 0; i < adapters->length; ++i) {
        if (adapters->elements[i] != graphic) continue;
        // The third graphic in the list gets the prefix followed by "2".
        // HK_served_page_adapter_named reads this form back, so the two must change together, and
        // a name holds only while the list keeps its order.
        served.reset(KOF_new_string(HK_SERVED_FIELD_PREFIX + std::to_string(i)));
        block.controller_name = controller;
        // The block borrows this string. It is owned by the reference declared outside the loop,
        // which lives until the function returns and so past the write.
        block.registration_name = served.get();
        break;
      }
  if (KOT_Graphic_Bounds_Part *bounds = graphic->get_KOT_bounds_part())
    block.box = bounds->get_KOT_reference_rectangle();
  // A scroll text view is written as its block, wrapped: interface views
  // draw through the kit's drawing devices, which this writer is not.
  Xhtml_Block_Writer(this, view, block).write();
}

// The page's own registration name wins, then that of its host view. Null means the page cannot be
// addressed, and HK_paint_for_hit_test then makes no served names for it.
KOF_String *HK_served_page_controller_name(KOT_Page_Layer *page) {
  if (!page) return nullptr;
  if (KOF_String *name = xhtml_name(page->get_KOT_registration_name())) return name;
  auto *host = dynamic_cast<KOI_View *>(page->get_KOT_host_view());
  return host ? xhtml_name(host->KOI_registration_name()) : nullptr;
}

// Finds the graphic a posted name refers to. Registration names are tried first over the whole
// list, so a graphic registered under a name that looks served is still found by it; the first
// match wins.
ZQ_Root *HK_served_page_adapter_named(KOT_Page_Layer *page, KOF_String *name) {
  KOF_Object_Array *adapters = page ? page->get_KOT_adapter_graphics() : nullptr;
  if (!adapters || !name || !name->length) return nullptr;
  const std::string wanted = KOF_text(name);
  for (uint32_t i = 0; i < adapters->length; ++i) {
    auto *graphic = dynamic_cast<KOT_Graphic_Master *>(adapters->elements[i]);
    KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr;
    if (edit && edit->get_KOT_registration_name() && KOF_text(edit->get_KOT_registration_name()) == wanted)
      return graphic;
  }
  // A served name: the prefix and a place in the list, digits only.
  const std::string prefix = HK_SERVED_FIELD_PREFIX;
  // Requires one to nine digits after the prefix. Nine digits give at most 999999999, so the sum
  // below cannot overflow a uint32_t.
  if (wanted.size() <= prefix.size() || wanted.size() > prefix.size() + 9 || wanted.compare(0, prefix.size(), prefix) != 0)
    return nullptr;
  uint32_t place = 0;
  for (size_t i = prefix.size(); i < wanted.size(); ++i) {
    // Signs, spaces and trailing text refuse the whole name instead of ending the number early.
    if (wanted[i] < '0' || wanted[i] > '9') return nullptr;
    place = place * 10 + uint32_t(wanted[i] - '0');
  }
  // A place past the end of the list, or an element that is not a graphic, gives null, which the
  // final return passes on.
  auto *graphic = place < adapters->length ? dynamic_cast<KOT_Graphic_Master *>(adapters->elements[place]) : nullptr;
  // A graphic a registry named answers to its own name only.
  KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr;
  // Mirrors HK_paint_for_hit_test, which gives served names only to graphics without a controller
  // name.
  if (edit && edit->get_KOT_controller_name() && edit->get_KOT_controller_name()->length) return nullptr;
  return graphic;
}

// Builds the class table during setup phase 1 instead of at the first view drawn. Other phases do
// nothing, and repeated calls find the table already built.
extern "C" void HK_xhtml_views_class_setup(int32_t phase) {
  if (phase == 1) (void)xhtml_view_classes();
}
