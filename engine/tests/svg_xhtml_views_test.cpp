// The SVG writer's XHTML views (text fields, secure fields, labels, text,
// scroll text and web views, natively and for adapter graphics), the
// escaper's conversions, the CSS font family list and the web form
// device's file-upload overlays.
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "engine/pagewriter/hk_markup_text_escaper.h"
#include "engine/pagewriter/hk_web_form_representation_device.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/public/kot_adapter_bases.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Writer = HK_Web_Representation_Device;
using Form_Device = HK_Web_Form_Representation_Device;

constexpr char k_ns[] = " xmlns=\"http://www.w3.org/1999/xhtml\"";
constexpr char k_nasty[] = "a&b<c>d\"e'f";

bool xhtml_well_formed(const std::string &text) {
  XML_Parser parser = XML_ParserCreate("UTF-8");
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

KOF_Widestring *wide(const char *utf8) { return (new KOF_Widestring)->KOF_init_from_utf8(utf8); }

void set_text(KOF_String *field, const char *text) {
  field->length = 0;
  field->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

// A writer configured as the page-view server configures it.
template <class W = Writer>
struct Page {
  ZQ_Ref<KOF_String> output{(new KOF_String)->KOF_init_with_capacity(4096)};
  ZQ_Ref<W> w;
  explicit Page(bool served, bool svg = false) {
    w = ZQ_Ref<W>(static_cast<W *>((new W)->HK_init_with_output_string(output.get())));
    w->bounds = {{0, 0}, {400, 300}};
    w->set_KOT_representation_flag(1);
    w->set_HK_inline_views(1);
    if (served) {
      w->served_page = 1;
      w->write_namespaces = 0;
      w->channel = 3;
      set_text(w->form_action, "/zentrac.dru");
      set_text(w->token, "tk");
      set_text(w->document_name, "book");
    }
    if (svg) w->HK_begin_page();
  }
  std::string doc() const { return KOF_text(output.get()); }
  template <class F>
  std::string written(F block) {
    const size_t before = output->length;
    block();
    return doc().substr(before);
  }
};

// A text field of the facade with no autocapitalize, autocorrect or
// spellcheck attribute.
ZQ_Ref<KOI_Text_Field> new_field(const char *value, bool secure = false) {
  KOI_Text_Field *f = secure ? (new KOI_Secure_Text_Field)->KOF_init() : (new KOI_Text_Field)->KOF_init();
  f->KOI_frame = {{0, 0}, {120, 24}};
  f->KOI_bounds = {{0, 0}, {120, 24}};
  f->set_KOI_autocapitalize_type(9);
  f->set_KOI_autocorrect_type(9);
  f->set_KOI_spellcheck_type(9);
  if (value) {
    ZQ_Ref<KOF_Widestring> text(wide(value));
    f->KOI_update_to_widestring_value(text.get());
  }
  return ZQ_Ref<KOI_Text_Field>(f);
}

ZQ_Ref<KOT_Font> new_font(const char *family, const char *face, float size) {
  ZQ_Ref<KOT_Font> font(static_cast<KOT_Font *>((new KOT_Font)->KOF_init()));
  font->family_name = wide(family);
  font->font_name = wide(face);
  font->font_size = size;
  return font;
}

TEST(SvgXhtmlViews, TextConversionsEscapeForXml) {
  ZQ_Ref<HK_Markup_Text_Escaper> e((new HK_Markup_Text_Escaper)->KOF_init());
  struct Case {
    const char *in;
    const char *plain, *breaks, *attribute, *editable;
  };
  const Case cases[] = {
      {"plain words", "plain words", "plain words", "plain words", "plain words"},
      {"", "", "", "", ""},
      {"say \"hi\"", "say &quot;hi&quot;", "say &quot;hi&quot;", "say &quot;hi&quot;", "say &quot;hi&quot;"},
      {"a<b & c>", "a&lt;b &amp; c&gt;", "a&lt;b &amp; c&gt;", "a&lt;b &amp; c&gt;", "a&lt;b &amp; c&gt;"},
      {"one\ntwo", "one\ntwo", "one<br/>two", "one\ntwo", "one\ntwo"},
      {"a<div>b</div>", "a&lt;div&gt;b&lt;/div&gt;", "a&lt;div&gt;b&lt;/div&gt;", "a&lt;div&gt;b&lt;/div&gt;",
       "a\nb"},
      {"x<br>y<br/>z", "x&lt;br&gt;y&lt;br/&gt;z", "x&lt;br&gt;y&lt;br/&gt;z", "x&lt;br&gt;y&lt;br/&gt;z", "x\ny\nz"},
      {"&amp;", "&amp;amp;", "&amp;amp;", "&amp;amp;", "&amp;amp;"},
      {"it's", "it&#39;s", "it&#39;s", "it&#39;s", "it&#39;s"},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOF_Widestring> text(wide(c.in));
    EXPECT_EQ(KOF_text(e->HK_convert_text(text.get())), c.plain) << c.in;
    EXPECT_EQ(KOF_text(e->HK_convert_text_with_breaks(text.get())), c.breaks) << c.in;
    EXPECT_EQ(KOF_text(e->HK_convert_attribute_text(text.get())), c.attribute) << c.in;
    EXPECT_EQ(KOF_text(e->HK_convert_editable_text(text.get())), c.editable) << c.in;
  }
  EXPECT_EQ(KOF_text(e->HK_convert_text(nullptr)), "");
}

TEST(SvgXhtmlViews, CssFontFamilyLists) {
  Page<> page(false);
  KOF_String_List *fallbacks = page.w->font_fallbacks;
  struct Case {
    const char *family, *expected;
  };
  const Case cases[] = {
      {"Futura", "'Futura', Helvetica, Arial, FreeSans, sans-serif"},
      {"Arial", "Arial,Helvetica,FreeSans,sans-serif"},
      {"Helvetica", "Helvetica,Arial,FreeSans,sans-serif"},
      {"sans-serif", "sans-serif,Helvetica,Arial,FreeSans"},
      // A CSS string in an attribute: the quote and backslash as CSS
      // escapes, the rest escaped for the markup.
      {"A'&<B\\", "'A\\27 &amp;&lt;B\\5c ', Helvetica, Arial, FreeSans, sans-serif"},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init_with_capacity(16));
    ZQ_Ref<KOF_String> family(key(c.family));
    HK_write_css_font_family(out.get(), family.get(), fallbacks);
    EXPECT_EQ(KOF_text(out.get()), c.expected);
  }
}

TEST(SvgXhtmlViews, ClassTableTakesExactClassesOnly) {
  EXPECT_EQ(Writer::HK_xhtml_view_kind_of_class(KOI_Text_Field::KOF_class_record()), 0);
  EXPECT_EQ(Writer::HK_xhtml_view_kind_of_class(KOI_Secure_Text_Field::KOF_class_record()), 1);
  EXPECT_EQ(Writer::HK_xhtml_view_kind_of_class(KOI_Label::KOF_class_record()), 2);
  EXPECT_EQ(Writer::HK_xhtml_view_kind_of_class(KOI_Text_View::KOF_class_record()), 3);
  EXPECT_EQ(Writer::HK_xhtml_view_kind_of_class(KOI_Scroll_Text_View::KOF_class_record()), 4);
  EXPECT_EQ(Writer::HK_xhtml_view_kind_of_class(KOT_Web_View::KOF_class_record()), 5);
  // Subclasses and other views are not written.
  EXPECT_EQ(Writer::HK_xhtml_view_kind_of_class(KOT_Formatted_Text_Field::KOF_class_record()), -1);
  EXPECT_EQ(Writer::HK_xhtml_view_kind_of_class(KOI_View::KOF_class_record()), -1);
  EXPECT_EQ(Writer::HK_xhtml_view_kind_of_class(nullptr), -1);
  Page<> page(false);
  ZQ_Ref<KOT_Formatted_Text_Field> native((new KOT_Formatted_Text_Field)->KOF_init());
  native->set_KOI_does_need_displayed(1);
  EXPECT_EQ(page.written([&] { page.w->KOT_draw_native_view(native.get()); }), "");
  EXPECT_EQ(native->get_KOI_does_need_displayed(), 1);  // other classes are left alone
  EXPECT_EQ(page.written([&] { page.w->KOT_draw_native_view(nullptr); }), "");
}

TEST(SvgXhtmlViews, UnservedTextFieldExample) {
  Page<> page(false);
  auto field = new_field("abc");
  field->set_KOI_does_need_displayed(1);
  const std::string block = page.written([&] { page.w->KOT_draw_native_view(field.get()); });
  EXPECT_EQ(block, std::string("<div") + k_ns +
                       "><input type=\"text\" name=\"text_value\" autocomplete=\"off\" value=\"abc\" "
                       "style=\"margin:5pt 5pt; width:120px; box-sizing:border-box;\" "
                       "onfocusin=\"dru_focusin_form_event(event)\" onkeyup=\"dru_keyup_form_event(event)\"/></div>");
  EXPECT_EQ(field->get_KOI_does_need_displayed(), 0);
  EXPECT_TRUE(xhtml_well_formed(block));

  // Hidden: nothing written, marked as not needing display.
  field->set_KOI_is_hidden(1);
  field->set_KOI_does_need_displayed(1);
  EXPECT_EQ(page.written([&] { page.w->KOT_draw_native_view(field.get()); }), "");
  EXPECT_EQ(field->get_KOI_does_need_displayed(), 0);
}

TEST(SvgXhtmlViews, SecureFieldsAndValues) {
  Page<> page(false);
  auto secure = new_field("s3cret\"<&", true);
  static_cast<KOI_Secure_Text_Field *>(secure.get())->set_KOI_does_obscure_text(0);
  std::string block = page.written([&] { page.w->KOT_draw_native_view(secure.get()); });
  EXPECT_NE(block.find("<input type=\"text\" name=\"text_value\""), std::string::npos);
  EXPECT_NE(block.find(" value=\"s3cret&quot;&lt;&amp;\""), std::string::npos);

  static_cast<KOI_Secure_Text_Field *>(secure.get())->set_KOI_does_obscure_text(1);
  block = page.written([&] { page.w->KOT_draw_native_view(secure.get()); });
  EXPECT_NE(block.find("<input type=\"password\" name=\"text_value\""), std::string::npos);
  EXPECT_EQ(block.find("value="), std::string::npos);
  EXPECT_EQ(block.find("s3cret"), std::string::npos);

  // Attributes in their order; a placeholder; numeric keyboards; disabled.
  auto field = new_field("x");
  field->set_KOI_keyboard_type(2);
  field->set_KOI_is_enabled(0);
  field->set_KOI_autocomplete_type(3);
  field->set_KOI_autocapitalize_type(2);
  field->set_KOI_autocorrect_type(1);
  field->set_KOI_spellcheck_type(0);
  ZQ_Ref<KOF_Widestring> hint(wide("Name \"here\""));
  field->KOI_update_to_placeholder_widestring(hint.get());
  block = page.written([&] { page.w->KOT_draw_native_view(field.get()); });
  EXPECT_NE(block.find("name=\"text_value\" inputmode=\"numeric\" disabled=\"true\" autocomplete=\"current-password\" "
                       "autocapitalize=\"uppercase\" autocorrect=\"on\" spellcheck=\"false\" value=\"x\" "
                       "placeholder=\"Name &quot;here&quot;\" style="),
            std::string::npos)
      << block;
  EXPECT_TRUE(xhtml_well_formed(block));
}

TEST(SvgXhtmlViews, ServedFieldFormAndFocus) {
  Page<> page(true);
  auto field = new_field("v");
  ZQ_Ref<KOI_Window> window((new KOI_Window)->KOF_init());
  field->set_KOI_window(window.get());
  std::string block = page.written([&] { page.w->KOT_draw_native_view(field.get()); });
  EXPECT_EQ(block.substr(0, block.find("<input type=\"text\"")),
            std::string("<div") + k_ns +
                "><form method=\"POST\" action=\"/zentrac.dru\" onsubmit=\"dru_submit_form_event(event)\">"
                "<input type=\"hidden\" name=\"dru_version\" value=\"1\"/>"
                "<input type=\"hidden\" name=\"dru_channel\" value=\"3\"/>"
                "<input type=\"hidden\" name=\"image_maker\" value=\"web\"/>"
                "<input type=\"hidden\" name=\"string_encoding_type\" value=\"1\"/>"
                "<input type=\"hidden\" name=\"token\" value=\"tk\"/>"
                "<input type=\"hidden\" name=\"operation\" value=\"form\"/>"
                "<input type=\"hidden\" name=\"document_name\" value=\"book\"/>"
                "<input type=\"hidden\" name=\"enter_type\" value=\"0\"/>"
                "<input type=\"hidden\" name=\"key\" value=\"\"/>"
                "<input type=\"hidden\" name=\"ts\" value=\"0\"/>");
  EXPECT_NE(block.find("</form></div>"), std::string::npos);
  EXPECT_EQ(block.find("autofocus"), std::string::npos);
  EXPECT_EQ(page.w->autofocus_requested, 0);

  // The first responder: the id, only the keyup hook, and the request.
  window->KOI_first_responder = field.get();
  page.w->channel = -1;
  block = page.written([&] { page.w->KOT_draw_native_view(field.get()); });
  EXPECT_EQ(block.find("dru_channel"), std::string::npos);
  EXPECT_NE(block.find(" id=\"autofocus\""), std::string::npos);
  EXPECT_NE(block.find("\" onkeyup=\"dru_keyup_form_event(event)\"/>"), std::string::npos);
  EXPECT_EQ(block.find("onfocusin"), std::string::npos);
  EXPECT_EQ(page.w->autofocus_requested, 1);
  EXPECT_TRUE(xhtml_well_formed(block));

  // Field values from the server are escaped in attributes.
  set_text(page.w->form_action, "/a?b=1&c=\"2\"");
  set_text(page.w->token, k_nasty);
  block = page.written([&] { page.w->KOT_draw_native_view(field.get()); });
  EXPECT_NE(block.find("action=\"/a?b=1&amp;c=&quot;2&quot;\""), std::string::npos);
  EXPECT_NE(block.find("name=\"token\" value=\"a&amp;b&lt;c&gt;d&quot;e&#39;f\"/>"), std::string::npos);
  EXPECT_TRUE(xhtml_well_formed(block));
  field->set_KOI_window(nullptr);
}

TEST(SvgXhtmlViews, FieldInSvgContentIsWrappedWithInset) {
  Page<> page(false, true);
  auto field = new_field("v");
  field->KOI_frame = {{10, 20}, {130, 44}};
  const std::string block = page.written([&] { page.w->KOT_draw_native_view(field.get()); });
  EXPECT_EQ(block.rfind("<g transform=\"matrix(1 0 0 -1 0 0)\"><foreignObject x=\"5\" y=\"-49\" width=\"130\" "
                        "height=\"34\"><div",
                        0),
            0u)
      << block;
  EXPECT_EQ(block.substr(block.size() - 26), "</div></foreignObject></g>");
  EXPECT_EQ(page.w->frame_kind_stack->length, 2u);
}

TEST(SvgXhtmlViews, MissingFontIsReportedWithTheRegistrationName) {
  Page<> page(false);
  ZQ_Ref<ZQ_Root> facility((new ZQ_Root));
  page.w->user_facility = facility.get();
  auto field = new_field("v");
  Console_Reports reports;
  const std::string block = page.written([&] { page.w->KOT_draw_native_view(field.get()); });
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(block.find("font-family"), std::string::npos);
  // With a font that is not the facility's default text font.
  auto font = new_font("Futura", "Futura-Medium", 13.5f);
  field->set_KOI_content_text_font(font.get());
  const std::string with_font = page.written([&] { page.w->KOT_draw_native_view(field.get()); });
  EXPECT_NE(with_font.find(" font-family:'Futura', Helvetica, Arial, FreeSans, sans-serif; font-size:14px;"),
            std::string::npos);
  EXPECT_EQ(reports.count(), 1u);
  field->set_KOI_content_text_font(nullptr);
}

TEST(SvgXhtmlViews, Labels) {
  Page<> page(false);
  ZQ_Ref<KOI_Label> label((new KOI_Label)->KOF_init());
  label->KOI_frame = {{0, 0}, {80, 20}};
  auto bold = new_font("Helvetica", "Helvetica-Bold", 12);
  label->set_KOI_content_text_font(bold.get());
  label->set_KOI_text_alignment_type(1);
  ZQ_Ref<KOF_Widestring> hello(wide("Hello"));
  label->KOI_update_to_widestring_value(hello.get());
  EXPECT_EQ(page.written([&] { page.w->KOT_draw_native_view(label.get()); }),
            "<div style=\"font-family:Helvetica,Arial,FreeSans,sans-serif; font-weight:bold; font-size:12px; "
            "text-align:left;\">\nHello</div>\n");

  auto futura = new_font("Futura", "Futura-MediumItalic", 10.4f);
  label->set_KOI_content_text_font(futura.get());
  label->set_KOI_text_alignment_type(3);
  ZQ_Ref<KOF_Widestring> two(wide("a<b\nc"));
  label->KOI_update_to_widestring_value(two.get());
  EXPECT_EQ(page.written([&] { page.w->KOT_draw_native_view(label.get()); }),
            "<div style=\"font-family:'Futura', Helvetica, Arial, FreeSans, sans-serif; font-style:italic; "
            "font-size:10px; text-align:center;\">\na&lt;b<br/>c</div>\n");

  ZQ_Ref<KOF_Widestring> empty(wide(""));
  label->KOI_update_to_widestring_value(empty.get());
  EXPECT_EQ(page.written([&] { page.w->KOT_draw_native_view(label.get()); }), "");
  label->set_KOI_content_text_font(nullptr);
}

TEST(SvgXhtmlViews, TextScrollTextAndWebViews) {
  Page<> page(false);
  ZQ_Ref<KOI_Text_View> text((new KOI_Text_View)->KOF_init());
  text->KOI_frame = {{0, 0}, {100, 40}};
  text->set_KOI_is_selectable(0);
  text->set_KOI_is_editable(1);
  std::string block = page.written([&] { page.w->KOT_draw_native_view(text.get()); });
  EXPECT_NE(block.find("<p style=\"margin:5px; white-space:pre-wrap;\" contenteditable=\"true\"> </p>"),
            std::string::npos)
      << block;
  EXPECT_TRUE(xhtml_well_formed(block));

  ZQ_Ref<KOF_Widestring> body(wide("a<div>b</div>"));
  text->KOI_update_to_widestring(body.get());
  text->set_KOI_is_selectable(1);
  ZQ_Ref<KOF_String> name(key("notes\"&"));
  text->KOI_update_to_registration_name(name.get());
  block = page.written([&] { page.w->KOT_draw_native_view(text.get()); });
  EXPECT_NE(block.find("<div id=\"notes&quot;&amp;\" style="), std::string::npos) << block;
  EXPECT_NE(block.find(" class=\"st\" onfocusin=\"dru_focusin_text_event(event)\" "
                       "onblur=\"dru_focusout_text_event(event)\" contenteditable=\"true\">a\nb</p></div>"),
            std::string::npos)
      << block;
  EXPECT_TRUE(xhtml_well_formed(block));

  ZQ_Ref<KOI_Scroll_Text_View> scroll((new KOI_Scroll_Text_View)->KOF_init());
  scroll->KOI_frame = {{0, 0}, {100, 40}};
  ZQ_Ref<KOF_Widestring> lines(wide("x\ny"));
  scroll->KOI_update_to_widestring(lines.get());
  EXPECT_EQ(page.written([&] { page.w->KOT_draw_native_view(scroll.get()); }),
            std::string("<div") + k_ns + ">\nx<br/>y</div>\n");

  ZQ_Ref<KOT_Web_View> web((new KOT_Web_View)->KOF_init());
  web->KOI_frame = {{0, 0}, {200, 100}};
  EXPECT_EQ(page.written([&] { page.w->KOT_draw_native_view(web.get()); }), "");
  Page<> svg(false, true);
  EXPECT_EQ(svg.written([&] { svg.w->KOT_draw_native_view(web.get()); }), "");  // not even the wrapper
  ZQ_Ref<KOF_String> html(key("<p>Welcome &amp; <b>hello</b></p>"));
  web->KOI_update_to_string(html.get());
  EXPECT_EQ(page.written([&] { page.w->KOT_draw_native_view(web.get()); }),
            std::string("<div") + k_ns +
                " style=\"overflow:auto; -webkit-overflow-scrolling:touch; width:200px; height:100px;\">"
                "<div style=\"margin:5px;\"><p>Welcome &amp; <b>hello</b></p></div></div>\n");
  block = svg.written([&] { svg.w->KOT_draw_native_view(web.get()); });
  EXPECT_NE(block.find("\" class=\"bodynormal\"><div"), std::string::npos);
}

// An adapter graphic hosting a view, with names in its edit part.
struct Adapter_Graphic {
  Console_Reports quiet;  // the adapter's end reports that it held a view
  ZQ_Ref<KOT_Graphic_Master> master{(new KOT_Graphic_Master)->KOF_init()};
  KOT_Native_Widget_Adapter *adapter = nullptr;
  explicit Adapter_Graphic(KOI_View *view) {
    master->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(master.get()));
    master->bounds_part->bounds.reference = {{0, 0}, {150, 30}};
    adapter = static_cast<KOT_Native_Widget_Adapter *>((new KOT_Native_Widget_Adapter)->KOT_init_with_master(master.get()));
    adapter->set_HK_adapter_value(view);
    master->set_KOT_draw_part(adapter);
    master->set_KOT_edit_part(static_cast<KOT_Graphic_Edit *>((new KOT_Graphic_Edit)->KOT_init_with_master(master.get())));
  }
  ~Adapter_Graphic() { adapter->set_HK_adapter_value(nullptr); }
};

TEST(SvgXhtmlViews, PaintForHitTestWritesTheHostedView) {
  Page<> page(true, true);
  auto field = new_field("v");
  Adapter_Graphic graphic(field.get());
  ZQ_Ref<KOF_String> registration(key("reg<1>")), controller(key("ctl&"));
  graphic.master->get_KOT_edit_part()->KOT_set_registration_name_controller_name(registration.get(), controller.get());
  std::string block = page.written([&] { page.w->HK_paint_for_hit_test(graphic.master.get()); });
  EXPECT_NE(block.find("<input type=\"hidden\" name=\"document_name\" value=\"book\"/>"
                       "<input type=\"hidden\" name=\"controller_name\" value=\"ctl&amp;\"/>"
                       "<input type=\"hidden\" name=\"registration_name\" value=\"reg&lt;1&gt;\"/>"
                       "<input type=\"hidden\" name=\"enter_type\""),
            std::string::npos)
      << block;
  EXPECT_NE(block.find("width:150px;"), std::string::npos);
  EXPECT_EQ(page.w->frame_kind_stack->length, 2u);

  ZQ_Ref<KOI_Label> label((new KOI_Label)->KOF_init());
  ZQ_Ref<KOF_Widestring> hello(wide("Hi"));
  label->KOI_update_to_widestring_value(hello.get());
  Adapter_Graphic label_graphic(label.get());
  block = page.written([&] { page.w->HK_paint_for_hit_test(label_graphic.master.get()); });
  EXPECT_NE(block.find(std::string("<div") + k_ns + " style=\"font-family:Helvetica,Arial,FreeSans,sans-serif; "
                       "font-size:12px; color:#000; text-align:left;\" onmousedown=\"dru_sme(event)\""),
            std::string::npos)
      << block;
  EXPECT_NE(block.find("ontouchcancel=\"dru_hte(event, true)\">\nHi</div>\n</foreignObject></g>"), std::string::npos);
  EXPECT_EQ(page.written([&] { page.w->HK_paint_for_hit_test(nullptr); }), "");
}

// A graphic whose public object's control behaviour has a form role.
struct Role_Graphic {
  ZQ_Ref<KOT_Graphic_Master> master{(new KOT_Graphic_Master)->KOF_init()};
  explicit Role_Graphic(int32_t role, KOT_Rectangle frame = {{10, 20}, {110, 70}}) {
    master->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(master.get()));
    master->bounds_part->bounds.frame = frame;
    if (role < 0) return;
    master->set_KOT_script_part(
        static_cast<KOT_Graphic_Script *>((new KOT_Graphic_Script)->KOT_init_with_master(master.get())));
    auto *object = (new ZQPUBLIC_Graphic)->init_HK_with_master(master.get());
    ZQ_Ref<HK_Trap_Qualifier> behaviour(static_cast<HK_Trap_Qualifier *>((new HK_Trap_Qualifier)->KOF_init()));
    behaviour->set_HK_form_role(uint32_t(role));
    object->set_HK_control_behavior(behaviour.get());
    master->get_KOT_script_part()->set_KOT_public_object(object);
  }
};

TEST(SvgWebFormDevice, OverlaysByRole) {
  EXPECT_EQ(Form_Device::HK_form_role_of_graphic(Role_Graphic(3).master.get()), 3u);
  EXPECT_EQ(Form_Device::HK_form_role_of_graphic(Role_Graphic(-1).master.get()), 0u);
  struct Case {
    int32_t role;
    const char *accept;  // nil: no overlay
  };
  const Case cases[] = {{-1, nullptr}, {0, nullptr}, {5, nullptr}, {1, "accept=\"*\" "},
                        {2, "accept=\"text/plain\" "}, {3, "accept=\".png, .jpg, .svg, .pdf\" "},
                        {4, "accept=\".csv, .tab, .tsv, .txt\" "}};
  for (const Case &c : cases) {
    Page<Form_Device> page(true, true);
    Role_Graphic g(c.role);
    const std::string overlay = page.written([&] {
      page.w->KOT_begin_graphic(g.master.get());
      page.w->KOT_end_graphic();
    });
    EXPECT_EQ(page.w->graphic_stack->length, 0u);
    EXPECT_EQ(page.w->graphic_marks->length, 0u);
    EXPECT_EQ(page.w->form_role_stack->length, 0u);
    EXPECT_EQ(page.w->frame_kind_stack->length, 2u);
    if (!c.accept) {
      EXPECT_EQ(overlay, "") << c.role;
      continue;
    }
    EXPECT_EQ(overlay,
              std::string("<g transform=\"matrix(1 0 0 -1 0 0)\"><foreignObject x=\"10\" y=\"-70\" width=\"100\" "
                          "height=\"50\"><div xmlns=\"http://www.w3.org/1999/xhtml\"><form method=\"POST\" "
                          "enctype=\"multipart/form-data\" style=\"display:block; width:100px; height:50px;\" "
                          "action=\"/zentrac.dru\"><input type=\"hidden\" name=\"dru_version\" value=\"1\"/>"
                          "<input type=\"hidden\" name=\"dru_channel\" value=\"3\"/>"
                          "<input type=\"hidden\" name=\"image_maker\" value=\"web\"/>"
                          "<input type=\"hidden\" name=\"string_encoding_type\" value=\"1\"/>"
                          "<input type=\"hidden\" name=\"token\" value=\"tk\"/>"
                          "<input type=\"hidden\" name=\"operation\" value=\"import\"/>"
                          "<input type=\"hidden\" name=\"document_name\" value=\"book\"/>"
                          "<input type=\"file\" name=\"file_input\" ") +
                  c.accept +
                  "onchange=\"dru_submit_form_input(event, this)\" style=\"display:inline-block; "
                  "border-radius:5px; overflow:hidden; cursor:pointer; opacity:0.0; -moz-opacity:0.0; "
                  "white-space:nowrap; width:100px; height:50px;\"/></form></div></foreignObject></g>");
    EXPECT_EQ(overlay.find('\n'), std::string::npos);
    EXPECT_TRUE(xhtml_well_formed(overlay));
  }
}

// A control's tool tip becomes the SVG title of a group around what the
// graphic draws (escaped); a graphic without one, or with an empty one, is
// written as it stands, and nested graphics close their own groups.
TEST(SvgWebFormDevice, ToolTipsAreTitledGroups) {
  Page<Form_Device> page(true, true);
  Role_Graphic tipped(0), plain(0), bare(-1);
  // Their behaviours become controls with a tool tip (an empty one for plain).
  auto tip_of = [](Role_Graphic &g, const char *text) {
    auto *object = dynamic_cast<HK_Public_Graphic_Interface *>(g.master->get_KOT_script_part()->get_KOT_public_object());
    ZQ_Ref<HK_Control_Qualifier> control(static_cast<HK_Control_Qualifier *>((new HK_Control_Qualifier)->KOF_init()));
    ZQ_Ref<KOF_String> tip(KOF_new_string(text));
    control->set_HK_tool_tip(tip.get());
    object->set_HK_control_behavior(control.get());
  };
  tip_of(tipped, "Snap <on> & \"off\"");
  tip_of(plain, "");
  EXPECT_EQ(Form_Device::HK_tool_tip_of_graphic(plain.master.get()), nullptr);
  EXPECT_EQ(Form_Device::HK_tool_tip_of_graphic(bare.master.get()), nullptr);
  const std::string text = page.written([&] {
    page.w->KOT_begin_graphic(tipped.master.get());
    page.w->KOT_begin_graphic(plain.master.get());
    page.w->KOT_begin_graphic(bare.master.get());
    page.w->KOT_end_graphic();
    page.w->KOT_end_graphic();
    page.w->KOT_end_graphic();
  });
  EXPECT_EQ(text, "<g><title>Snap &lt;on&gt; &amp; &quot;off&quot;</title></g>");
  EXPECT_EQ(page.w->tip_stack->length, 0u);
  EXPECT_TRUE(xhtml_well_formed(text));
}

TEST(SvgWebFormDevice, ChannelNameNestingAndUnmatchedEnd) {
  Page<Form_Device> page(true, true);
  page.w->channel = -1;
  set_text(page.w->document_name, "");
  Role_Graphic outer(1, {{0, 0}, {300, 200}}), inner(2, {{5, 5}, {25, 25}});
  const std::string text = page.written([&] {
    page.w->KOT_begin_graphic(outer.master.get());
    page.w->KOT_begin_graphic(inner.master.get());
    EXPECT_EQ(page.w->form_role_stack->length, 2u);
    page.w->KOT_end_graphic();
    page.w->KOT_end_graphic();
  });
  EXPECT_EQ(text.find("dru_channel"), std::string::npos);
  EXPECT_EQ(text.find("document_name"), std::string::npos);
  const size_t first = text.find("accept=\"text/plain\""), second = text.find("accept=\"*\"");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);  // the inner overlay first

  Console_Reports reports;
  const size_t length = page.output->length;
  page.w->KOT_end_graphic();
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(page.output->length, length);
  EXPECT_EQ(page.w->frame_kind_stack->length, 2u);
}

TEST(SvgWebFormDevice, MixedServedPageParses) {
  Page<Form_Device> page(true, true);
  set_text(page.w->form_action, k_nasty);
  set_text(page.w->token, k_nasty);
  set_text(page.w->document_name, k_nasty);
  ZQ_Ref<KOI_Window> window((new KOI_Window)->KOF_init());
  auto field = new_field(k_nasty);
  ZQ_Ref<KOF_Widestring> hint(wide(k_nasty));
  field->KOI_update_to_placeholder_widestring(hint.get());
  field->set_KOI_window(window.get());
  window->KOI_first_responder = field.get();
  auto secure = new_field(k_nasty, true);
  ZQ_Ref<KOI_Label> label((new KOI_Label)->KOF_init());
  ZQ_Ref<KOF_Widestring> nasty(wide("a&b<c>d\"e'f\nline"));
  label->KOI_update_to_widestring_value(nasty.get());
  ZQ_Ref<KOI_Text_View> text((new KOI_Text_View)->KOF_init());
  text->KOI_update_to_widestring(nasty.get());
  ZQ_Ref<KOF_String> name(key(k_nasty));
  text->KOI_update_to_registration_name(name.get());
  ZQ_Ref<KOI_Scroll_Text_View> scroll((new KOI_Scroll_Text_View)->KOF_init());
  scroll->KOI_update_to_widestring(nasty.get());
  ZQ_Ref<KOT_Web_View> web((new KOT_Web_View)->KOF_init());
  ZQ_Ref<KOF_String> html(key("<p>Author's <i>page</i></p>"));
  web->KOI_update_to_string(html.get());
  Adapter_Graphic hosted(secure.get());
  ZQ_Ref<KOF_String> controller(key(k_nasty));
  hosted.master->get_KOT_edit_part()->KOT_set_registration_name_controller_name(name.get(), controller.get());
  Role_Graphic a(3), b(4), c(0);

  const size_t frames = page.w->frame_kind_stack->length;
  KOI_View *views[] = {field.get(), secure.get(), label.get(), text.get(), scroll.get(), web.get()};
  for (KOI_View *view : views) {
    view->KOI_frame = {{10, 10}, {110, 40}};
    page.w->KOT_draw_native_view(view);
  }
  page.w->HK_paint_for_hit_test(hosted.master.get());
  page.w->KOT_begin_graphic(a.master.get());
  page.w->KOT_begin_graphic(c.master.get());
  page.w->KOT_begin_graphic(b.master.get());
  page.w->KOT_end_graphic();
  page.w->KOT_end_graphic();
  page.w->KOT_end_graphic();
  EXPECT_EQ(page.w->frame_kind_stack->length, frames);
  EXPECT_EQ(page.w->graphic_stack->length, 0u);
  EXPECT_EQ(page.w->graphic_marks->length, 0u);
  page.w->HK_end_page();
  const std::string doc = page.doc();
  EXPECT_TRUE(xhtml_well_formed(doc)) << doc;
  if (const char *dump = std::getenv("ZQ_DUMP_XHTML_PAGE")) {
    FILE *f = std::fopen(dump, "w");
    if (f) {
      std::fwrite(doc.data(), 1, doc.size(), f);
      std::fclose(f);
    }
  }
  EXPECT_EQ(page.w->frame_kind_stack->length, 1u);
  EXPECT_EQ(doc.find("a&b"), std::string::npos);
  EXPECT_NE(doc.find("<p>Author's <i>page</i></p>"), std::string::npos);
  field->set_KOI_window(nullptr);
}

}  // namespace
