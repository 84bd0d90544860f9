// Applies arbitrary bytes as the program of a circle on a white page
// through the Program tab, runs it once with the fetch button and shows
// its Output: the run stays inside the script part's protective mode and
// its budget, and nothing typed may crash, hang or leak. The first byte
// picks whether the circle already executes and whether the text is
// applied before the run.
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_fetch_editors.h"
#include "editors/shapes/hke_label_editor.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_script_protection.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > 16384) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  // Small budgets keep a run short; an endless program stops at them.
  KOM_set_script_node_budget(20000);
  KOM_set_script_time_budget(0.5);
  const uint8_t mode = data[0];
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  {
    ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(120, 120));
    auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
    auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
    if (!layer) std::abort();
    KOT_Graphic_Master *circle = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(layer);
    circle->source_part->HK_set_frame({{10, 10}, {60, 40}});
    circle->draw_part->HK_pull_source_data();
    ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    content->HK_register_graphic(circle);
    if (mode & 1) circle->get_KOT_script_part()->set_KOT_is_animating(1);
    ZQ_Ref<HKE_Graphic_Fetch_Editor> tab(static_cast<HKE_Graphic_Fetch_Editor *>(
        (new HKE_Graphic_Fetch_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
    if (tab->get_HKE_tab_host()) tab->get_HKE_tab_host()->is_hosted = 0;
    tab->HKE_build_tabs();
    tab->KOT_attach_to_graphic(circle);
    ZQ_Ref<KOF_String> text(KOF_new_string(std::string(reinterpret_cast<const char *>(data + 1), size - 1)));
    tab->get_HKE_source_lines()->HKE_set_lines_from_text(text.get());
    if (mode & 2) tab->HKE_apply_source_code(nullptr);
    const uint8_t was_executing = circle->get_KOT_script_part()->get_KOT_is_animating();
    tab->HKE_execute_program(nullptr);
    tab->HKE_show_output_tab();
    tab->HKE_show_execute_tab();
    // A run leaves the executing flag as it found it.
    if (circle->get_KOT_script_part()->get_KOT_is_animating() != was_executing) std::abort();
    tab->KOT_forget_edited_object(nullptr);
  }
  KOM_set_script_node_budget(0);
  KOM_set_script_time_budget(0);
  KOT_set_run_mode(saved_mode);
  return 0;
}
