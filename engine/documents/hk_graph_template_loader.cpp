/*
 * Finds a template book in the engine bundle, decodes it into a view master and looks graphics up
 * in it by name. A load goes from name to file path to widget, and the lookups then work on that
 * widget and its name table, so they answer nil until a load has succeeded. One scratch string
 * serves both loads and lookups, so its contents last only until the next such call. The free
 * function at the end is the producing side: it draws the two table header cells on a new page and
 * writes them out as a book of the type the loader looks for.
 */
#include "engine/documents/hk_graph_template_loader.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/tables/kof_name_table.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The console gets a pointer and a 32-bit length into the caller's text, which therefore has to
// live until the call returns.
void template_loader_print(const std::string &text) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{text.data(), static_cast<uint32_t>(text.size())});
}

// Answers a new string that the caller must release; the callers here put it straight into a
// ZQ_Ref. Null text gives an empty string.
KOF_String *template_loader_string(const char *text) {
  auto *s = (new KOF_String)->KOF_init_with_capacity(128);
  if (text) s->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
  return s;
}

// The attributes are read afresh before the exists flag is asked, because the path has just been
// set and the flag may describe an earlier state. A file with no path counts as absent.
bool template_loader_exists(KOF_File *file) {
  if (!file || !file->get_KOF_path() || file->get_KOF_path()->length == 0) return false;
  file->KOF_refresh_attributes();
  return file->get_KOF_exists() != 0;
}

}  // namespace

// A holder of another class becomes nil through the cast, and nil is then what the load passes on.
// The holder is not retained, so it has to outlive the loads made with it.
HK_Graph_Template_Loader *HK_Graph_Template_Loader::init_HK_with_holder(ZQ_Root *holder) {
  if (!ZQ_Root::KOF_init()) return nullptr;
  controls_holder = dynamic_cast<KOT_Controls_Holder *>(holder);
  if (!scratch_name) scratch_name = (new KOF_String)->KOF_init_with_capacity(128);
  return this;
}

// The name table goes with the widget and the holder is not owned, so neither is released here. A
// caller that took the widget over must have set it to nil before this runs, or the widget is
// released under it.
HK_Graph_Template_Loader::~HK_Graph_Template_Loader() {
  ZQ_RELEASE(template_widget);
  ZQ_RELEASE(scratch_name);
}

void HK_Graph_Template_Loader::HK_load_template_named_length(const char *characters, uint32_t length) {
  if (!scratch_name) scratch_name = (new KOF_String)->KOF_init_with_capacity(128);
  scratch_name->set_KOF_length(0);
  if (characters) scratch_name->KOF_append_characters_length(characters, length);
  HK_load_template_named(scratch_name);
}

// The result travels in the file: its path and its exists flag. A nil file returns at once,
// without the message.
void HK_Graph_Template_Loader::HK_locate_template_named(KOF_File *file, KOF_String *name) {
  if (!file) return;
  const std::string text = name ? KOF_text(name) : std::string();
  // A name that would reach outside the folder is looked up nowhere.
  if (KOF_is_confined_name(text)) {
    ZQ_Ref<KOT_Bundle_Loader> loader((new KOT_Bundle_Loader)->KOT_init_for_class(KOF_class_record()));
    ZQ_Ref<KOF_String> type(template_loader_string(HK_TEMPLATE_LOADER_TYPE));
    ZQ_Ref<KOF_String> folder(template_loader_string(HK_TEMPLATE_LOADER_FOLDER));
    if (loader) {
      loader->KOT_get_path_for_resource_of_type_in_directory(file, name, type.get(), folder.get());
      if (template_loader_exists(file)) return;
    }
  }
  // The load tests nothing but this flag, so it is cleared for a refused name as well as for a
  // book that was not found.
  file->set_KOF_exists(0);
  template_loader_print("Template named: " + text + " does not exist.\n");
}

// The old book goes before the new one is looked for, so a failed load does not fall back to the
// previous book. The name table is cleared along with it because it belongs to the old widget.
void HK_Graph_Template_Loader::HK_load_template_named(KOF_String *name) {
  ZQ_RELEASE(template_widget);
  name_table = nullptr;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  HK_locate_template_named(file.get(), name);
  if (!file->get_KOF_exists()) return;
  // Copied before the load, which appends the definition file's name to the file's path; the
  // message should show the path of the book itself.
  const std::string path = file->get_KOF_path() ? KOF_text(file->get_KOF_path()) : std::string();
  ZQ_Root *widget = HK_Graphic_Document::KOTN_load_widget_from_file_holder_mode(file.get(), controls_holder, 1);
  auto *view = dynamic_cast<KOT_View_Master *>(widget);
  // A widget without a page layer is refused too. It has not been stored yet, so it is released
  // here.
  if (!view || !view->get_KOT_page_layer()) {
    if (widget) widget->KOF_release();
    template_loader_print("Template at path: " + path + " cannot be read!\n");
    return;
  }
  template_widget = widget;
  name_table = view->get_KOT_graphic_name_table();
}

// The answer comes from the loaded book's own table, so it serves as a key for that book only.
KOF_Widestring *HK_Graph_Template_Loader::HK_name_for_characters_length(const char *characters, uint32_t length) {
  if (!name_table || !scratch_name) return nullptr;
  scratch_name->set_KOF_length(0);
  if (characters) scratch_name->KOF_append_characters_length(characters, length);
  return name_table->KOF_intern_characters_of(scratch_name);
}

ZQ_Root *HK_Graph_Template_Loader::HK_graphic_named_length(const char *characters, uint32_t length) {
  auto *view = dynamic_cast<KOT_View_Master *>(template_widget);
  if (!view) return nullptr;
  KOF_Widestring *name = HK_name_for_characters_length(characters, length);
  auto *root = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer());
  return name && root && root->name_part ? root->name_part->HK_graphic_named(name) : nullptr;
}

// The graphic is looked up before its names are cleared, since the lookup needs them. It is then
// taken out of the old owner's drawing list and content list before it moves, so the book no
// longer lists a graphic that lives elsewhere. An owner that is not a graphic master is passed on
// as nil.
ZQ_Root *HK_Graph_Template_Loader::HK_take_graphic_into_named_length(ZQ_Root *owner, const char *characters,
                                                                    uint32_t length) {
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(HK_graphic_named_length(characters, length));
  if (!graphic) return nullptr;
  // Its names belong to the book.
  if (graphic->name_part)
    if (KOT_Key_Name_Manager *names = graphic->name_part->get_KOT_name_table()) names->KOT_remove_all_names();
  if (KOT_Graphic_Master *old_owner = graphic->get_KOT_owner_graphic()) {
    // The owner's lists let it go without releasing it: the caller now
    // holds the reference the book held.
    if (old_owner->draw_part)
      if (HK_Graphic_List *shown = HK_graphic_list_of(old_owner->draw_part)) shown->HK_remove_graphic(graphic);
    if (HK_Graphic_List *list = HK_graphic_list_of(old_owner)) list->HK_remove_graphic(graphic);
  }
  graphic->KOT_move_to_owner_graphic(dynamic_cast<KOT_Graphic_Master *>(owner));
  return graphic;
}

// ---- The parts book ----

uint8_t HK_write_table_parts_book(KOF_String *folder) {
  if (!folder || folder->length == 0) return 0;
  const std::string root = KOF_text(folder);
  std::error_code error;
  // With an error code given, a failure here does not throw, and a folder that already exists is
  // no error.
  std::filesystem::create_directories(root, error);
  // The run mode is shared state, so it is saved here and put back at the end. The failures below
  // only clear the success flag instead of returning, which keeps the restoring line reachable.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  uint8_t written = layer ? 1 : 0;
  struct Cell {
    const char *name;
    KOT_Rectangle frame;
  } const cells[] = {{HK_TABLE_COLUMN_HEADER_NAME, {{72, 72}, {144, 90}}},
                     {HK_TABLE_ROW_HEADER_NAME, {{72, 108}, {144, 126}}}};
  if (layer) {
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    for (const Cell &cell : cells) {
      KOT_Graphic_Master *graphic = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
      if (!graphic) {
        written = 0;
        continue;
      }
      graphic->source_part->HK_set_frame(cell.frame);
      graphic->draw_part->HK_pull_source_data();
      ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8(cell.name));
      // The name is set before the graphic is registered, so the index receives a graphic that
      // already carries it.
      if (graphic->name_part) graphic->name_part->set_KOT_widget_name(name.get());
      index->HK_register_graphic(graphic);  // the layer keeps the reference
    }
  }
  // The book is written only when both cells were made; one missing cell means no book and an
  // answer of 0.
  if (written) {
    document->KOTN_mark_all_pages_changed(0);
    document->KOTN_mark_changed();
    // For the folder "out" this gives "out/HKB_Table_parts.zqibook", the name and type the loader
    // asks the bundle for.
    const std::string path = root + "/" + HK_TABLE_PARTS_TEMPLATE + "." + HK_TEMPLATE_LOADER_TYPE;
    ZQ_Ref<KOF_String> target(template_loader_string(path.c_str()));
    if (!document->KOTN_write_document_to(target.get())) {
      template_loader_print("Template book could not be written at path: " + path + "\n");
      written = 0;
    }
  }
  KOT_set_run_mode(saved_mode);
  return written;
}

extern "C" void HK_graph_template_loader_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Graph_Template_Loader::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Graph_Template_Loader, ZQ_Root, {}, {})
