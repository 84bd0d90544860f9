// A book whose label and adapter text field hold markup, ampersands,
// quotes and text that is not UTF-8, exported to SVG by its extension:
// the page parses as XML and shows both texts, escaped.
#include "engine/documents/hk_graphic_document.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace adapter_export_test {

namespace fs = std::filesystem;

// The text is passed as one final chunk, so a document that stops early fails just like a badly
// nested one. The encoding is given to the parser directly, and bytes that are not valid UTF-8 are
// an error too.
bool adapter_export_parses(const std::string &text) {
  XML_Parser parser = XML_ParserCreate("UTF-8");
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  // The verdict is saved first, so the parser is freed on success and on failure alike.
  XML_ParserFree(parser);
  return ok;
}

size_t adapter_export_count(const std::string &text, const std::string &word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// The hostile text: markup, an ampersand, both quotes and a cell that is
// no character (a lone surrogate).
ZQ_Ref<KOF_Widestring> adapter_export_text(const char *lead) {
  // The lead word tells the two texts apart in the exported page, since everything after it is the
  // same.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(std::string(lead) +
                                                                         " <script>alert(1)</script> & \"q\" 'a' "));
  // Added as a single element after the conversion, because valid UTF-8 has no form for a lone
  // surrogate.
  text->KOF_widestring_append_element(0xD800);
  return text;
}

}  // namespace adapter_export_test

using namespace adapter_export_test;

// Writes a sample book, opens it, gives its label and a new adapter field the hostile text, and
// exports the page. The checks then read only the SVG file.
TEST(AdapterExport, AnSvgExportWithHostileTextsParsesAndShowsThem) {
  Shared_Facility_Scope shared;
  ZQ_Temporary_Folder folder{"adapter_export"};
  Quiet_Log quiet;
  // The run mode is shared by the whole process, so it is kept here and put back at the end.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(0);
  // Called for its effect under run mode 0; the result is not used. Mode 1 follows before the book
  // is written and opened.
  HK_Layer::HK_class_information();
  KOT_set_run_mode(1);
  fs::create_directories(fs::path(folder.path()) / "backstore");
  // Points the backstore into the temporary folder, so that what the document keeps there goes
  // away with the test.
  Backstore_Folder::set(folder.file("backstore"));
  const fs::path book = fs::path(folder.path()) / "Sample.zqibook";
  ZQ_Ref<KOF_String> book_path(KOF_new_string(book.string()));
  stderr_of([&] { ASSERT_EQ(HK_write_sample_book(book_path.get()), 1); });
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  KOT_Document *opened = nullptr;
  stderr_of([&] { opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5); });
  // Takes ownership before the first check on the document, so an early return releases it too.
  ZQ_Ref<KOT_Document> held(opened);
  auto *document = dynamic_cast<HK_Graphic_Document *>(opened);
  ASSERT_NE(document, nullptr);
  // A type that shows interface views.
  document->window_type = 1008;
  auto *master = static_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  KOT_Page_Layer *page = master->get_KOT_page_layer();
  // An adapter's view needs a host view to be placed in; without one the field would never be
  // made.
  ASSERT_NE(page->get_KOT_host_view(), nullptr);
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer());
  ASSERT_NE(layer, nullptr);
  HK_Graphic_List *list = HK_graphic_list_of(layer);

  HK_Label_Source *label = nullptr;
  for (uint32_t i = 0; i < list->get_HK_graphic_count() && !label; ++i)
    label = dynamic_cast<HK_Label_Source *>(list->HK_graphic_at_index(i)->source_part);
  ASSERT_NE(label, nullptr);
  label->HK_set_text(adapter_export_text("Label").get());
  // Changing the source does not reach the drawing by itself. The draw part has to pull the new
  // text before the export.
  if (KOT_Graphic_Master *m = dynamic_cast<KOT_Graphic_Master *>(label->master)) m->draw_part->HK_pull_source_data();

  KOT_Graphic_Master *adapter = HK_Adapter_Graphic::HK_class_information()->HK_new_graphic_with_parent(layer);
  ASSERT_NE(adapter, nullptr);
  auto *source = static_cast<HK_Adapter_Source *>(adapter->source_part);
  ZQ_Ref<KOF_String> name(KOF_new_string("KOI_Text_Field"));
  source->set_HK_view_class_name(name.get());
  // Name, mode and frame are all set on the source before the pull below, which makes the view
  // from them.
  source->set_HK_view_mode(HK_ADAPTER_NAMED_CLASS);
  adapter->source_part->HK_set_frame({{20, 20}, {220, 44}});
  list->HK_add_graphic_once(adapter);
  adapter->draw_part->HK_pull_source_data();
  // The field exists only after the pull; before it, or for a class that gets no view, the value
  // would be null.
  auto *field = dynamic_cast<KOI_Text_Field *>(static_cast<HK_Adapter_Draw *>(adapter->draw_part)->get_HK_adapter_value());
  ASSERT_NE(field, nullptr);
  // The text goes into the live view and not into the adapter's source, so the export has to read
  // it from the view.
  field->KOI_update_to_widestring_value(adapter_export_text("Field").get());

  const std::string path = folder.file("page.svg");
  ZQ_Ref<KOF_String> target(KOF_new_string(path));
  // The export kind comes from the extension of the path, so the file name chosen above selects
  // SVG.
  stderr_of([&] { document->HK_export_to_path_kind(target.get(), HK_Graphic_Document::HK_export_kind_for_path(target.get())); });
  std::ifstream in(path, std::ios::binary);
  const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(svg.empty());
  EXPECT_TRUE(adapter_export_parses(svg));
  // Parsing alone would not catch this, because an unescaped script element is well-formed XML.
  EXPECT_EQ(svg.find("<script>"), std::string::npos);
  // Each text once, escaped once (the label's in element text, the
  // field's in its value attribute).
  EXPECT_EQ(adapter_export_count(svg, "Label &lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;q&quot; &#39;a&#39;"), 1u);
  EXPECT_EQ(adapter_export_count(svg, "Field &lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;q&quot; &#39;a&#39;"), 1u);
  // Text that was escaped twice would show "&lt;" as "&amp;lt;", which still parses.
  EXPECT_EQ(svg.find("&amp;lt;"), std::string::npos);
  EXPECT_NE(svg.find("Label"), std::string::npos);
  EXPECT_NE(svg.find("Field"), std::string::npos);
  // Both process-wide settings are undone so that tests run later in the same process do not
  // inherit them.
  Backstore_Folder::set("");
  KOT_set_run_mode(saved_mode);
}
