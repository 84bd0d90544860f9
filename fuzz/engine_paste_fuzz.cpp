// Fuzzes what a layer takes from a pasteboard: arbitrary bytes placed as the
// private definition data on an internal copy service are pasted (and pasted
// again, counting on), dropped at a point, and rendered as the lazily
// provided text; the same bytes are inserted as definition text and, on
// the drag pasteboard, dropped onto the layer through its drop target. A layer in
// a view with a document and a rectangle copied first; whatever decodes is
// registered, selected, moved, archived again and deleted.
#include "engine/canvas/hk_drag_and_drop.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_layer_pasteboard.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/files/kof_compression.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstdio>

namespace {

void paste_fuzz_run(KOF_String *bytes) {
  KOT_View_Master *view = (new KOT_View_Master)->KOF_init();
  KOT_Page_Layer *page = (new KOT_Page_Layer)->KOT_init_with_view_master(view);
  KOT_Document *document = (new KOT_Document)->KOF_init();
  view->page_layer = page;
  page->set_KOT_document(document);
  page->set_KOT_does_use_history(20);
  auto *layer = static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_widget(view));
  auto *edit = (new HK_Layer_Edit)->KOT_init_with_master(layer);
  if (layer->edit_part && layer->edit_part->is_owned) layer->edit_part->KOF_release();
  layer->set_KOT_edit_part(edit);
  edit->HK_ensure_edit_helpers();
  HK_Edit_Commands *commands = edit->get_HK_edit_commands();
  auto *index = static_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index());
  if (KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer)) {
    g->widget = view;
    g->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {10, 10}});
    index->HK_register_graphic(g);
  }
  edit->HK_select_all();

  KOT_Copy_Service *service = (new KOT_Copy_Service)->KOF_init();  // internal: no pasteboard
  commands->HK_copy_selection_with(service);
  service->KOT_write_data_of_type_index(bytes, KOT_COPY_TYPE_DEFINITION);
  commands->HK_paste_from_pasteboard(service);
  commands->HK_paste_from_pasteboard(service);
  commands->HK_insert_graphics_at_point(service, KOT_Point{50, 60});
  edit->KOT_provide_data_copy_service(KOT_COPY_TYPE_STRING, service);
  commands->HK_insert_definition(bytes);
  if (HK_Graphic_List *list = commands->HK_graphics_from_definition(bytes)) {
    list->HK_release_all_graphics();
    list->KOF_release();
  }
  if (auto *drag = dynamic_cast<KOT_Copy_Service *>(edit->get_HK_drop_copy_service())) {
    drag->KOT_declare_only_type_index(KOT_COPY_TYPE_DEFINITION);
    drag->KOT_write_data_of_type_index(bytes, KOT_COPY_TYPE_DEFINITION);
    if (auto *target = dynamic_cast<HK_Drag_Destination *>(edit->KOT_handle_dragging_info(nullptr)))
      target->HK_drop_record_at_point(nullptr, KOT_Point{30, 40});
    drag->KOT_clear_contents_and_provider();
  }
  commands->HK_move_selection_by(KOT_Point{1, -1});
  commands->HK_copy_selection_with(service);
  commands->HK_delete_selection();
  index->HK_rebuild_part_lists();

  service->KOF_release();
  layer->KOF_release();
  view->page_layer = nullptr;
  document->KOF_release();
  page->KOF_release();
  view->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  bytes->KOF_copy_characters_length(reinterpret_cast<const char *>(data), static_cast<uint32_t>(size));
  paste_fuzz_run(bytes);
  bytes->KOF_release();
  return 0;
}
