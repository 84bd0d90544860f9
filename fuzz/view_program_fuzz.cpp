// Applies arbitrary bytes as the view program of a white page through the
// program panel of the graphic view, runs it once with the fetch button and
// shows its Output: every context the panel makes is protected, so the run
// stays inside the budgets, and nothing typed may crash, hang or leak. The
// first byte picks whether the text is applied before the run and whether
// the layer animates.
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_label_editor.h"
#include "editors/view/hke_view_fetch_editor.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_script_protection.h"
#include "script/session/kom_global.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > 16384) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOM_set_script_node_budget(20000);
  KOM_set_script_time_budget(0.5);
  const uint8_t mode = data[0];
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  {
    ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(120, 120));
    auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    if (!view || !view->get_KOT_animation_layer()) std::abort();
    KOT_Animation_Layer *layer = view->get_KOT_animation_layer();
    if (mode & 1) layer->set_KOT_is_animating(1);
    ZQ_Ref<HKE_Graphic_View_Fetch_Editor> panel(static_cast<HKE_Graphic_View_Fetch_Editor *>(
        (new HKE_Graphic_View_Fetch_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
    if (panel->get_HKE_tab_host()) panel->get_HKE_tab_host()->is_hosted = 0;
    panel->HKE_build_tabs();
    panel->KOT_attach_to_graphic(view);
    ZQ_Ref<KOF_String> text(KOF_new_string(std::string(reinterpret_cast<const char *>(data + 1), size - 1)));
    panel->get_HKE_source_lines()->HKE_set_lines_from_text(text.get());
    if (mode & 2) panel->HKE_apply_program_action(nullptr);
    const uint8_t was_animating = layer->get_KOT_is_animating();
    const double interval = layer->get_KOT_step_interval();
    panel->HKE_execute_program_action(nullptr);
    panel->HKE_show_output_tab();
    panel->HKE_show_program_tab();
    // A run leaves the saved flag and interval as it found them, and every
    // context it made was protected.
    if (layer->get_KOT_is_animating() != was_animating || layer->get_KOT_step_interval() != interval) std::abort();
    if (KOM_Global *context = layer->get_KOT_script_context())
      if (context->get_KOM_protective_security() < HKE_VIEW_PROGRAM_PROTECTION) std::abort();
    panel->KOT_forget_edited_object(nullptr);
  }
  KOM_set_script_node_budget(0);
  KOM_set_script_time_budget(0);
  KOT_set_run_mode(saved_mode);
  return 0;
}
