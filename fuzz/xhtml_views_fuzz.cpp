// Fuzzes the SVG writer's XHTML views and the web form device: arbitrary
// UTF-8 values, placeholders, registration and controller names, font
// families, form actions, tokens, document names and form roles, through
// the native view operation, the adapter-graphic painting and the file
// overlays, in served and unserved pages, inside SVG and XHTML content.
// The page must parse as XML and leave the frame and graphic stacks as
// they were.
#include "engine/controls/hk_trap_qualifier.h"
#include "engine/pagewriter/hk_web_form_representation_device.h"
#include "engine/public/zqpublic_graphic.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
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

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Deals out the input from front to back. Past its end `byte` answers 0 and `text` an empty
// string, so a view or graphic begun on the last bytes is still built whole, from zeros.
struct Xhtml_Fuzz_Reader {
  const uint8_t *data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  // A length-prefixed run of bytes (any bytes: the writer must cope with
  // text that is not UTF-8 as well).
  std::string text() {
    // The prefix is reduced to 0 to 23, and the run also stops where the input ends: a prefix of
    // 30 takes six bytes, or fewer if fewer are left.
    size_t n = byte() % 24;
    std::string s;
    while (n-- > 0 && more()) s += char(byte());
    return s;
  }
};

// Rewrites the string in place, so a field of the device keeps its object. The length is passed
// along, so zero bytes inside the text are handed over too.
void xhtml_fuzz_set(KOF_String *field, const std::string &text) {
  field->length = 0;
  field->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}
// The caller releases the result. When non-empty text converts to nothing, a replacement character
// and " x" take its place, so the writer still gets something to write; empty text stays empty.
KOF_Widestring *xhtml_fuzz_wide(const std::string &text) {
  auto *w = (new KOF_Widestring)->KOF_init_from_utf8(text);
  if (w->length == 0 && !text.empty()) w->KOF_set_from_utf8("\xEF\xBF\xBD x");  // malformed input
  return w;
}
// The caller releases the result. The extra one keeps the capacity above zero for an empty text.
KOF_String *xhtml_fuzz_string(const std::string &text) {
  auto *s = (new KOF_String)->KOF_init_with_capacity(uint32_t(text.size()) + 1);
  xhtml_fuzz_set(s, text);
  return s;
}

// The final 1 tells expat that this is the whole document, so an element left open, or no element
// at all, fails. A parser created this way does no namespace processing, so an undeclared prefix
// is not an error.
bool xhtml_fuzz_well_formed(const std::string &text) {
  XML_Parser parser = XML_ParserCreate("UTF-8");
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

// The caller owns the view. Reads from `r` stand in separate statements, declarators or braces,
// which C++ evaluates left to right, so the same input rebuilds the same view.
KOI_View *xhtml_fuzz_view(Xhtml_Fuzz_Reader &r, KOI_Window *window, KOT_Font *font) {
  KOI_View *view = nullptr;
  const uint8_t kind = r.byte() % 6;
  switch (kind) {
    case 0:
    case 1: {
      KOI_Text_Field *f = kind ? (new KOI_Secure_Text_Field)->KOF_init() : (new KOI_Text_Field)->KOF_init();
      KOF_Widestring *value = xhtml_fuzz_wide(r.text()), *hint = xhtml_fuzz_wide(r.text());
      f->KOI_update_to_widestring_value(value);
      f->KOI_update_to_placeholder_widestring(hint);
      value->KOF_release();
      hint->KOF_release();
      // One byte drives several settings, so they are linked: 104 (64 + 32 + 8) gives keyboard
      // type 4, an enabled field, the fuzzed font and the first responder, with a secure field's
      // text not obscured.
      const uint8_t flags = r.byte();
      f->set_KOI_keyboard_type(flags % 5);
      f->set_KOI_is_enabled(flags & 8);
      f->set_KOI_autocomplete_type(r.byte() % 7);
      f->set_KOI_autocapitalize_type(r.byte() % 6);
      if (kind) static_cast<KOI_Secure_Text_Field *>(f)->set_KOI_does_obscure_text(flags & 16);
      if (flags & 32) f->set_KOI_content_text_font(font);
      // The last field with this bit wins. The pointer must be cleared before the window is
      // released, because the fields are released first.
      if (flags & 64) window->KOI_first_responder = f;
      f->set_KOI_window(window);
      view = f;
      break;
    }
    case 2: {
      auto *l = (new KOI_Label)->KOF_init();
      KOF_Widestring *text = xhtml_fuzz_wide(r.text());
      l->KOI_update_to_widestring_value(text);
      text->KOF_release();
      l->set_KOI_text_alignment_type(r.byte() % 6);
      l->set_KOI_content_text_font(font);
      view = l;
      break;
    }
    case 3: {
      auto *t = (new KOI_Text_View)->KOF_init();
      KOF_Widestring *text = xhtml_fuzz_wide(r.text());
      t->KOI_update_to_widestring(text);
      text->KOF_release();
      KOF_String *name = xhtml_fuzz_string(r.text());
      t->KOI_update_to_registration_name(name);
      name->KOF_release();
      const uint8_t flags = r.byte();
      t->set_KOI_is_editable(flags & 1);
      t->set_KOI_is_selectable(flags & 2);
      view = t;
      break;
    }
    case 4: {
      auto *s = (new KOI_Scroll_Text_View)->KOF_init();
      KOF_Widestring *text = xhtml_fuzz_wide(r.text());
      s->KOI_update_to_widestring(text);
      text->KOF_release();
      view = s;
      break;
    }
    default: {
      // The web view's source is the author's page, taken as markup: it
      // is given well formed here (the writer copies it as it stands).
      auto *w = (new KOT_Web_View)->KOF_init();
      KOF_String *html = xhtml_fuzz_string(r.byte() & 1 ? "<p>page &amp; <b>text</b></p>" : "");
      w->KOI_update_to_string(html);
      html->KOF_release();
      view = w;
      break;
    }
  }
  const float x = float(r.byte()), y = float(r.byte());
  // The second point is a corner, not a size, so the frame is never inverted but may be empty or
  // pass the device's 256 by 256 bounds: x 200 and a byte of 100 put the right edge at 300.
  view->KOI_frame = {{x, y}, {x + r.byte(), y + r.byte()}};
  view->set_KOI_is_hidden(r.byte() % 8 == 0);
  return view;
}

// Builds a graphic whose form role hangs on a chain: master, script part, public object, control
// behaviour. Roles 0 to 6 get the whole chain; 7 stops after the bounds. The caller owns the
// master.
KOT_Graphic_Master *xhtml_fuzz_role_graphic(Xhtml_Fuzz_Reader &r) {
  auto *m = (new KOT_Graphic_Master)->KOF_init();
  m->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(m));
  // The four numbers are independent here, so the second pair may be smaller than the first.
  m->bounds_part->bounds.frame = {{double(r.byte()), double(r.byte())}, {double(r.byte()), double(r.byte())}};
  const uint8_t role = r.byte() % 8;
  if (role == 7) return m;  // no public object
  m->set_KOT_script_part(static_cast<KOT_Graphic_Script *>((new KOT_Graphic_Script)->KOT_init_with_master(m)));
  auto *object = (new ZQPUBLIC_Graphic)->init_HK_with_master(m);
  auto *behaviour = static_cast<HK_Trap_Qualifier *>((new HK_Trap_Qualifier)->KOF_init());
  behaviour->set_HK_form_role(role);
  object->set_HK_control_behavior(behaviour);
  behaviour->KOF_release();
  m->get_KOT_script_part()->set_KOT_public_object(object);
  return m;
}

}  // namespace

// Sets the device up from the leading bytes, begins a page, spends the rest on drawing steps, then
// checks the stacks and parses the output. Views and graphics are kept in lists until then, since
// the device may meet them again in later steps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  Xhtml_Fuzz_Reader r{data, size};
  auto *output = (new KOF_String)->KOF_init_with_capacity(4096);
  auto *w = static_cast<HK_Web_Form_Representation_Device *>(
      (new HK_Web_Form_Representation_Device)->HK_init_with_output_string(output));
  w->bounds = {{0, 0}, {256, 256}};
  // Bits 0 to 3 choose a served page, a channel, a scale and a user facility. Channel and scale
  // bytes are read only when their bits are set, so mode 6 takes two more bytes before the form
  // action and mode 1 takes none.
  const uint8_t mode = r.byte();
  w->served_page = mode & 1;
  w->write_namespaces = 0;
  w->channel = (mode & 2) ? int32_t(r.byte()) : -1;
  w->integer_scale = (mode & 4) ? r.byte() % 4 : 0;
  xhtml_fuzz_set(w->form_action, r.text());
  xhtml_fuzz_set(w->token, r.text());
  xhtml_fuzz_set(w->document_name, r.text());
  auto *font = static_cast<KOT_Font *>((new KOT_Font)->KOF_init());
  font->family_name = xhtml_fuzz_wide(r.text());
  font->font_name = xhtml_fuzz_wide(r.text());
  // Gives sizes from 0 to 85 in steps of a third, so zero and fractional sizes both occur.
  font->font_size = float(r.byte()) / 3.0f;
  auto *window = (new KOI_Window)->KOF_init();
  w->set_KOT_representation_flag(1);
  // Inside SVG content the blocks are wrapped; a page is always begun so
  // that the whole output is one document.
  w->HK_begin_page();
  if (mode & 8) w->user_facility = window;  // any object: no font cover

  std::vector<KOI_View *> views;
  std::vector<KOT_Graphic_Master *> graphics;
  // Taken after the page has begun, so whatever the page itself put on the stack counts as the
  // level to return to.
  const uint32_t frames = w->frame_kind_stack->length;
  uint32_t open_graphics = 0;
  // Each step uses at least its choice byte, so the loop ends with the input; the cap of 48 bounds
  // the work for long inputs.
  for (int steps = 0; r.more() && steps < 48; ++steps) {
    switch (r.byte() % 4) {
      case 0: {
        KOI_View *view = xhtml_fuzz_view(r, window, font);
        views.push_back(view);
        w->KOT_draw_native_view(view);
        break;
      }
      case 1: {
        KOI_View *view = xhtml_fuzz_view(r, window, font);
        views.push_back(view);
        auto *m = (new KOT_Graphic_Master)->KOF_init();
        m->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(m));
        // Either side may be zero, and this rectangle is independent of the view's own frame.
        m->bounds_part->bounds.reference = {{0, 0}, {double(r.byte()), double(r.byte())}};
        auto *adapter =
            static_cast<KOT_Native_Widget_Adapter *>((new KOT_Native_Widget_Adapter)->KOT_init_with_master(m));
        adapter->set_HK_adapter_value(view);
        m->set_KOT_draw_part(adapter);
        m->set_KOT_edit_part(static_cast<KOT_Graphic_Edit *>((new KOT_Graphic_Edit)->KOT_init_with_master(m)));
        KOF_String *registration = xhtml_fuzz_string(r.text()), *controller = xhtml_fuzz_string(r.text());
        m->get_KOT_edit_part()->KOT_set_registration_name_controller_name(registration, controller);
        registration->KOF_release();
        controller->KOF_release();
        w->HK_paint_for_hit_test(m);
        // The adapter lets go of the view once it is painted, because the views are released
        // before the graphics at the end.
        adapter->set_HK_adapter_value(nullptr);
        graphics.push_back(m);
        break;
      }
      case 2: {
        KOT_Graphic_Master *m = xhtml_fuzz_role_graphic(r);
        graphics.push_back(m);
        w->KOT_begin_graphic(m);
        ++open_graphics;
        break;
      }
      default:
        w->KOT_end_graphic();  // unmatched ends are reported and change nothing
        // Stays at zero on an unmatched end, so the closing loop ends just the graphics that are
        // still open.
        if (open_graphics) --open_graphics;
        break;
    }
  }
  while (open_graphics--) w->KOT_end_graphic();
  // Checked with the graphics closed but the page still open, the state in which `frames` was
  // taken. The other three stacks must be empty.
  if (w->frame_kind_stack->length != frames || w->graphic_stack->length || w->graphic_marks->length ||
      w->form_role_stack->length)
    std::abort();
  // The page must end before parsing, since the parser takes the output as complete.
  w->HK_end_page();
  if (!xhtml_fuzz_well_formed(KOF_text(output))) std::abort();

  for (KOI_View *view : views) {
    // Fields leave the window while it still exists; the other kinds of view were not given one.
    if (auto *field = dynamic_cast<KOI_Text_Field *>(view)) field->set_KOI_window(nullptr);
    view->KOF_release();
  }
  for (KOT_Graphic_Master *m : graphics) m->KOF_release();
  window->KOI_first_responder = nullptr;
  window->KOF_release();
  font->KOF_release();
  w->KOF_release();
  output->KOF_release();
  return 0;
}
