#include "editors/framework/hke_framework_templates.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/layout/zqp_panel_layout.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct HKE_Template_Entry {
  const char *name;
  double width;
  const char *const *registration_names;  // nil-terminated
};

const char *const k_hke_overview_names[] = {"overview_webview", nullptr};
const char *const k_hke_error_names[] = {"error_label", nullptr};
const char *const k_hke_graphic_names[] = {"graphic_title_label", nullptr};
const char *const k_hke_help_names[] = {"help_webview", nullptr};

const HKE_Template_Entry k_hke_templates[HKE_FRAMEWORK_TEMPLATE_COUNT] = {
    {"KOTE_Overview_Editor", 320, k_hke_overview_names},
    {"KOWE_Error_Editor", 320, k_hke_error_names},
    {"HKBE_Graphic_Editor", 320, k_hke_graphic_names},
    {"HKBE_Graphic_Editor_Help", 320, k_hke_help_names},
};

KOT_Graphic_Master *hke_template_add(const ZQP_Layout_Element &element, KOT_Graphic_Master *layer,
                                     HK_Simple_Content_Index *index) {
  HK_Class_Information *information = element.kind == ZQP_Layout_Control::label
                                          ? HK_Label::HK_class_information()
                                          : HK_Rectangle::HK_class_information();
  KOT_Graphic_Master *graphic = information ? information->HK_new_graphic_with_parent(layer) : nullptr;
  if (!graphic || !graphic->source_part) return nullptr;
  graphic->source_part->HK_set_frame({{element.x0, element.y0}, {element.x1, element.y1}});
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  ZQ_Ref<KOF_String> name(KOF_new_string(element.name));
  if (KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part()) edit->KOT_set_registration_name_controller_name(name.get(), nullptr);
  ZQ_Ref<KOF_Widestring> kept((new KOF_Widestring)->KOF_init_from_utf8(element.name));
  if (graphic->name_part) graphic->name_part->set_KOT_widget_name(kept.get());
  index->HK_register_graphic(graphic);
  return graphic;
}

uint8_t hke_template_write(const HKE_Template_Entry &entry, const std::string &root) {
  std::vector<std::string> names;
  for (const char *const *name = entry.registration_names; *name; ++name) names.emplace_back(*name);
  const ZQP_Panel_Layout layout = ZQP_minimal_panel_layout(names, entry.width);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(static_cast<uint32_t>(std::ceil(layout.width)),
                                                                  static_cast<uint32_t>(std::ceil(layout.height))));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  if (!layer) return 0;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  for (const ZQP_Layout_Element &element : layout.elements)
    if (!hke_template_add(element, layer, index.get())) return 0;
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  ZQ_Ref<KOF_String> path(KOF_new_string(root + "/" + entry.name + ".zqibook"));
  return document->KOTN_write_document_to(path.get()) ? 1 : 0;
}

}  // namespace

const char *HKE_framework_template_name_at(uint32_t index) {
  return index < HKE_FRAMEWORK_TEMPLATE_COUNT ? k_hke_templates[index].name : nullptr;
}

const char *const *HKE_framework_template_names_of(uint32_t index) {
  return index < HKE_FRAMEWORK_TEMPLATE_COUNT ? k_hke_templates[index].registration_names : nullptr;
}

uint8_t HKE_write_framework_templates(KOF_String *folder) {
  if (!folder || folder->length == 0) return 0;
  const std::string root = KOF_text(folder);
  std::error_code error;
  std::filesystem::create_directories(root, error);
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  uint8_t written = 1;
  for (const HKE_Template_Entry &entry : k_hke_templates) {
    if (hke_template_write(entry, root)) continue;
    KOF_console_printf("Panel template book %s could not be written in: %s\n", entry.name, root.c_str());
    written = 0;
  }
  KOT_set_run_mode(saved_mode);
  return written;
}

uint8_t HKE_write_template_book(KOF_String *folder, const char *name, double width,
                                const char *const *registration_names) {
  if (!folder || folder->length == 0 || !name || !registration_names) return 0;
  const std::string root = KOF_text(folder);
  std::error_code error;
  std::filesystem::create_directories(root, error);
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  const uint8_t written = hke_template_write(HKE_Template_Entry{name, width, registration_names}, root);
  KOT_set_run_mode(saved_mode);
  if (!written) KOF_console_printf("Panel template book %s could not be written in: %s\n", name, root.c_str());
  return written;
}
