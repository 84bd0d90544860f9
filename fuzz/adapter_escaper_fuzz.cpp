// Fuzzes the adapter kind and the HTML text escaper. Adapters get
// arbitrary class names, modes, frames and document types, go through an
// archive and back, sync their views and are drawn and hit-tested: only
// the text classes may ever be made. Every escaper operation runs on
// arbitrary bytes, and each fully escaped result must parse as XML text.
#include "engine/kinds/hk_adapter.h"
#include "engine/pagewriter/hk_html_text_escaper.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <expat.h>

#include <cstdlib>
#include <string>

namespace {

// Deals out the input byte by byte. Past the end, byte() returns 0 without moving on, so callers
// may take as many values as they like unchecked, and loops that depend on the input have to ask
// more().
struct Adapter_Fuzz_Reader {
  const uint8_t *data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  std::string text() {
    // Gives 0 to 39 characters: a length byte of 45 asks for 5. The loop also ends with the input,
    // so the string may come out shorter than asked.
    size_t n = byte() % 40;
    std::string s;
    while (n-- > 0 && more()) s += char(byte());
    return s;
  }
};

// The root element is needed because bare text is no XML document. Expat rejects malformed UTF-8
// as well as stray markup, so an escaper's output must also be valid UTF-8. A closed element
// within the text still parses, which the line break check relies on.
bool adapter_fuzz_parses_as_text(const std::string &text) {
  const std::string document = "<t>" + text + "</t>";
  XML_Parser parser = XML_ParserCreate("UTF-8");
  // The final 1 marks the last chunk, so an element left open fails in this very call.
  const bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

// In the fallback the cast through unsigned char matters: byte 0xFF becomes element 255, where a
// signed char would widen to 4294967295.
ZQ_Ref<KOF_Widestring> adapter_fuzz_wide(const std::string &bytes) {
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(bytes));
  // Bytes that are not UTF-8: one cell per byte instead.
  if (wide->length == 0 && !bytes.empty())
    for (char c : bytes) wide->KOF_widestring_append_element(static_cast<uint32_t>(static_cast<unsigned char>(c)));
  return wide;
}

void adapter_fuzz_escaper(Adapter_Fuzz_Reader &r, HK_HTML_Text_Escaper *escaper, KOF_String *target) {
  const std::string bytes = r.text();
  ZQ_Ref<KOF_Widestring> wide = adapter_fuzz_wide(bytes);
  escaper->HK_encode_text(wide.get());
  escaper->HK_encode_text_with_line_breaks(wide.get());
  // The HTML line break is the only markup it writes: closed, it parses.
  std::string breaks = KOF_text(escaper->get_HK_output_string());
  // The search resumes 5 characters on, just past the "<br/>" put in place of the 4 characters
  // found.
  for (size_t at = breaks.find("<br>"); at != std::string::npos; at = breaks.find("<br>", at + 5))
    breaks.replace(at, 4, "<br/>");
  if (!adapter_fuzz_parses_as_text(breaks)) std::abort();
  escaper->HK_encode_text_with_escaped_quotes(wide.get());
  if (!adapter_fuzz_parses_as_text(KOF_text(escaper->get_HK_output_string()))) std::abort();
  escaper->HK_encode_markup_as_text(wide.get());
  escaper->HK_escape_text_into(target, wide.get());
  if (!adapter_fuzz_parses_as_text(KOF_text(target))) std::abort();
  // This operation gets the bytes as they came, not the widestring, so it meets malformed UTF-8
  // undecoded.
  ZQ_Ref<KOF_String> raw((new KOF_String)->KOF_init());
  raw->KOF_append_characters_length(bytes.data(), uint32_t(bytes.size()));
  ZQ_Ref<KOF_String> appended((new KOF_String)->KOF_init());
  escaper->HK_append_escaped_text_to(raw.get(), appended.get());
  if (!adapter_fuzz_parses_as_text(KOF_text(appended.get()))) std::abort();
}

// Returns a new graphic that the caller takes into a ZQ_Ref, or null if the class information
// makes none.
KOT_Graphic_Master *adapter_fuzz_graphic(Adapter_Fuzz_Reader &r, KOT_View_Master *view) {
  KOT_Graphic_Master *g = HK_Adapter_Graphic::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  if (!g) return nullptr;
  g->widget = view;
  if (g->edit_part) g->edit_part->does_draw_through_edit_part = r.byte() & 1;
  auto *source = static_cast<HK_Adapter_Source *>(g->source_part);
  // A name of the text classes now and then, arbitrary bytes otherwise.
  static const char *const k_names[] = {"KOI_Text_Field", "KOI_Label", "KOI_Window", "KOI_Web_View", "KOI_View",
                                        "HK_Adapter_Graphic"};
  // Values below 96 pick a listed name, 16 values for each: 7 gives "KOI_Label". The other 160
  // values take the name from the input, and it may be empty.
  const uint8_t pick = r.byte();
  const std::string name = pick < 6 * 16 ? k_names[pick % 6] : r.text();
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  text->KOF_append_characters_length(name.data(), uint32_t(name.size()));
  source->set_HK_view_class_name(text.get());
  source->set_HK_view_mode(r.byte() % 4);
  const double x = r.byte(), y = r.byte();
  // The second point adds bytes to the first, so it is never smaller in x or y; both may be equal,
  // which gives an empty frame.
  g->source_part->HK_set_frame({{x, y}, {x + r.byte(), y + r.byte()}});
  return g;
}

// The source through a text archive and back into a fresh adapter.
void adapter_fuzz_round_trip(KOT_Graphic_Master *g, KOT_View_Master *view) {
  // Writer and reader share this one record, so the archive is read under the settings it was
  // written with.
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, g, o)));
  w->KOT_encode_root_object(g->source_part);
  // The fresh adapter is given only its view. Class name, mode and frame are not set here, so the
  // class check below judges what came through the archive.
  ZQ_Ref<KOT_Graphic_Master> back(HK_Adapter_Graphic::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  if (!back.get()) return;
  back->widget = view;
  ZQ_Ref<KOT_Dictionary_Coder> reader(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, back.get(), o)));
  reader->KOT_decode_root_object_from_string(back->source_part, w->get_KOT_encoding());
  // The pull has to come before the check, as it carries the decoded source over to the draw part.
  // A null adapter value is accepted; only a view of a class not allowed aborts.
  back->draw_part->HK_pull_source_data();
  auto *draw = static_cast<HK_Adapter_Draw *>(back->draw_part);
  if (KOI_View *made = draw->get_HK_adapter_value())
    if (!HK_adapter_may_make_class(made->get_KOF_class())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_run_mode(1);
  Adapter_Fuzz_Reader r{data, size};
  ZQ_Ref<HK_HTML_Text_Escaper> escaper((new HK_HTML_Text_Escaper)->KOF_init());
  ZQ_Ref<KOF_String> target((new KOF_String)->KOF_init());

  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOT_Page_Layer> page((new KOT_Page_Layer)->KOT_init_with_view_master(view.get()));
  ZQ_Ref<KOT_Document> document((new KOT_Document)->KOF_init());
  ZQ_Ref<KOI_View> host((new KOI_View)->KOI_init_with_frame(KOT_Rectangle{{0, 0}, {256, 256}}));
  view->page_layer = page.get();
  page->set_KOT_document(document.get());
  page->set_KOT_host_view(host.get());
  static const uint32_t k_types[] = {1008, 2, 5, 500};
  // One document type holds for the whole input: a first byte of 6 gives index 2, type 5.
  document->window_type = k_types[r.byte() % 4];

  // Each pass takes at least one byte, so short inputs end the loop by themselves; the cap of 24
  // bounds long ones.
  for (int steps = 0; r.more() && steps < 24; ++steps) {
    if (r.byte() & 1) {
      adapter_fuzz_escaper(r, escaper.get(), target.get());
      continue;
    }
    ZQ_Ref<KOT_Graphic_Master> g(adapter_fuzz_graphic(r, view.get()));
    if (!g.get()) continue;
    g->draw_part->HK_pull_source_data();
    auto *draw = static_cast<HK_Adapter_Draw *>(g->draw_part);
    if (KOI_View *made = draw->get_HK_adapter_value())
      if (!HK_adapter_may_make_class(made->get_KOF_class())) std::abort();
    ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
    c->culling = 0;
    g->draw_part->HK_draw_in_context(c.get());
    ZQ_Ref<HK_Hit_Test_Context> hit((new HK_Hit_Test_Context)->KOF_init());
    hit->HK_begin_hit_test_in_at(nullptr, KOG_Point{double(r.byte()), double(r.byte())});
    // The cast gives null for a missing edit part or one of another kind, and then the hit test
    // and entry calls are skipped.
    if (auto *edit = dynamic_cast<HK_Adapter_Edit *>(g->edit_part)) {
      edit->KOT_hit_test(hit.get());
      ZQ_Ref<KOF_Widestring> entry = adapter_fuzz_wide(r.text());
      edit->HK_validate_entry(entry.get());
      edit->HK_set_highlight(r.byte() % 8);
      edit->HK_set_emphasis(r.byte() % 8);
    }
    adapter_fuzz_round_trip(g.get(), view.get());
    if (r.byte() & 1) static_cast<HK_Adapter_Source *>(g->source_part)->set_HK_view_mode(0);
    // Pulls again on the same graphic, so the draw part syncs over what the first pull left, half
    // the time after the mode went to 0.
    g->draw_part->HK_pull_source_data();
  }
  // Locals go in reverse order, page before view, so the pointer is cleared while both still
  // exist.
  view->page_layer = nullptr;
  return 0;
}
