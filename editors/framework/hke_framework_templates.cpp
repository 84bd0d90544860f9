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

#include <array>
#include <cmath>
#include <cstddef>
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
// The graphic tab of the geometry inspector: the Edit menus, the
// coordinate pop-up, the draw order and lock controls, the bounds fields
// with their steppers and labels, rotation, flips, path direction, the
// editing flags and the subtype pop-up.
const char *const k_hke_metric_names[] = {
    "edit_menu_pub",        "history_menu_pub",      "arrange_menu_pub",         "align_menu_pub",
    "coordinate_index_pub", "layer_ordering_label",  "order_forward_button",     "order_front_button",
    "order_backward_button", "order_back_button",    "lock_button",              "draw_link_button",
    "minimum_x_label",      "minimum_x_text_field",  "minimum_x_stepper",        "minimum_y_label",
    "minimum_y_text_field", "minimum_y_stepper",     "maximum_x_label",          "maximum_x_text_field",
    "maximum_x_stepper",    "maximum_y_label",       "maximum_y_text_field",     "maximum_y_stepper",
    "width_label",          "width_text_field",      "width_stepper",            "height_label",
    "height_text_field",    "height_stepper",        "rotation_angle_text_field", "rotation_angle_stepper",
    "rotation_angle_dial",  "flip_horizontally_button", "flip_vertically_button", "path_direction_button",
    "is_editing_button",    "does_force_alternate_edit_button", "does_force_shift_edit_button", "subtype_pub",
    nullptr};
// The geometry panel's controls (bounds, rotation, flips, path direction,
// order, lock and link) and the stroke, fill, gradient and smoothness
// controls shared by the basic tab and the selection-attributes panel.
constexpr std::array<const char *, 31> k_hke_geometry_panel_names = {
    "layer_ordering_label", "order_forward_button", "order_front_button", "order_backward_button",
    "order_back_button", "lock_button", "draw_link_button", "minimum_x_label", "minimum_x_text_field",
    "minimum_x_stepper", "minimum_y_label", "minimum_y_text_field", "minimum_y_stepper", "maximum_x_label",
    "maximum_x_text_field", "maximum_x_stepper", "maximum_y_label", "maximum_y_text_field",
    "maximum_y_stepper", "width_label", "width_text_field", "width_stepper", "height_label",
    "height_text_field", "height_stepper", "rotation_angle_text_field", "rotation_angle_stepper",
    "rotation_angle_dial", "flip_horizontally_button", "flip_vertically_button", "path_direction_button"};
constexpr std::array<const char *, 23> k_hke_attribute_panel_names = {
    "stroke_unit_type_pub", "stroke_unit_type_button", "stroke_width_text_field", "stroke_width_stepper",
    "stroke_width_slider", "stroke_color_well", "dash_text_field", "dash_phase_text_field", "dash_stepper",
    "butt_stroke_cap_button", "round_stroke_cap_button", "square_stroke_cap_button",
    "miter_stroke_join_button", "round_stroke_join_button", "bevel_stroke_join_button", "fill_type_pub",
    "fill_type_button", "fill_color_well", "fill_2_color_well", "gradient_type_pub", "gradient_angle_pub",
    "smoothness_text_field", "smoothness_slider"};

// The three lists one after the other, nil-terminated.
template <std::size_t A, std::size_t B, std::size_t C>
constexpr std::array<const char *, A + B + C + 1> hke_join_template_names(const std::array<const char *, A> &a,
                                                                         const std::array<const char *, B> &b,
                                                                         const std::array<const char *, C> &c) {
  std::array<const char *, A + B + C + 1> out{};
  std::size_t n = 0;
  for (const char *name : a) out[n++] = name;
  for (const char *name : b) out[n++] = name;
  for (const char *name : c) out[n++] = name;
  out[n] = nullptr;
  return out;
}

constexpr auto k_hke_basic_names = hke_join_template_names(
    k_hke_geometry_panel_names, k_hke_attribute_panel_names,
    std::array<const char *, 8>{"clip_type_pub", "clip_type_button", "coordinate_index_pub", "is_editing_button",
                                "does_force_alternate_edit_button", "does_force_shift_edit_button", "help_webview",
                                "subtype_pub"});
constexpr auto k_hke_selection_names = hke_join_template_names(
    k_hke_geometry_panel_names, k_hke_attribute_panel_names,
    std::array<const char *, 2>{"font_name_label", "text_color_well"});

const HKE_Template_Entry k_hke_templates[HKE_FRAMEWORK_TEMPLATE_COUNT] = {
    {"KOTE_Overview_Editor", 320, k_hke_overview_names},
    {"KOWE_Error_Editor", 320, k_hke_error_names},
    {"HKBE_Graphic_Editor", 320, k_hke_graphic_names},
    {"HKBE_Graphic_Editor_Help", 320, k_hke_help_names},
    {"HKBE_Metric_Graphic_Editor", 320, k_hke_metric_names},
    {"HKBE_Basic_Graphic_Editor", 320, k_hke_basic_names.data()},
    {"HKBE_Selection_Attributes_Editor", 320, k_hke_selection_names.data()},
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
