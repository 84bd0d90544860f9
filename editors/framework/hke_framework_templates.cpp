#include "editors/framework/hke_framework_templates.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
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

#include <algorithm>
#include <array>
#include <cstring>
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

// The graphic's name, kept where the binder finds it (the edit part's
// registration name and the name part's widget name).
void hke_template_name(KOT_Graphic_Master *graphic, const std::string &name) {
  ZQ_Ref<KOF_String> text(KOF_new_string(name));
  if (KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part()) edit->KOT_set_registration_name_controller_name(text.get(), nullptr);
  ZQ_Ref<KOF_Widestring> kept((new KOF_Widestring)->KOF_init_from_utf8(name));
  if (graphic->name_part) graphic->name_part->set_KOT_widget_name(kept.get());
}

// A button's title: a label of the panel font in the button's frame, a
// little inset, laid under the button (which stays the one a press hits).
uint8_t hke_template_add_title(const ZQP_Layout_Element &element, KOT_Graphic_Master *layer,
                               HK_Simple_Content_Index *index) {
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  KOT_Font *font = facility && facility->get_KOT_font_cover()
                       ? facility->get_KOT_font_cover()->KOT_font_named_utf8_size("Helvetica", 11)
                       : nullptr;
  KOT_Graphic_Master *label = font ? HK_Label::HK_class_information()->HK_new_graphic_with_parent(layer) : nullptr;
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!source) {
    if (label) label->KOF_release();
    return 0;
  }
  source->font = font;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(HKE_button_title_of_name(element.name)));
  source->HK_set_text_superscript_range(text.get(), {0, 0});
  source->HK_update_text_bounds(0);
  source->HK_set_frame({{element.x0 + 3, element.y0 + 5}, {element.x1 - 3, element.y1 - 5}});
  if (label->draw_part) label->draw_part->HK_pull_source_data();
  hke_template_name(label, element.name + "_title");
  index->HK_register_graphic(label);  // the layer keeps the making reference
  return 1;
}

// A working control of the element, or nil when its kind has none (the
// caller then makes the plain graphic).
KOT_Graphic_Master *hke_template_add_control(const ZQP_Layout_Element &element, KOT_Graphic_Master *layer,
                                             HK_Simple_Content_Index *index, bool *failed) {
  const KOT_Rectangle frame{{element.x0, element.y0}, {element.x1, element.y1}};
  switch (element.kind) {
    case ZQP_Layout_Control::table: {
      // One column of 20-point rows under the title row.
      const uint32_t rows = std::max(1u, uint32_t((element.y1 - element.y0) / 20) - 1);
      KOT_Graphic_Master *table = HK_place_table_on_layer(layer, nullptr, rows, 1, frame);
      if (!table) *failed = true;
      else hke_template_name(table, element.name);
      return table;
    }
    case ZQP_Layout_Control::text_field: {
      KOT_Graphic_Master *field = HK_Adapter_Graphic::HK_class_information()->HK_new_graphic_with_parent(layer);
      auto *adapter = field ? dynamic_cast<HK_Adapter_Source *>(field->source_part) : nullptr;
      if (!adapter) {
        if (field) field->KOF_release();
        *failed = true;
        return nullptr;
      }
      ZQ_Ref<KOF_String> view_class(KOF_new_string("KOI_Text_Field"));
      adapter->set_HK_view_class_name(view_class.get());
      adapter->set_HK_view_mode(HK_ADAPTER_NAMED_CLASS);
      adapter->HK_set_frame(frame);
      if (field->draw_part) field->draw_part->HK_pull_source_data();
      hke_template_name(field, element.name);
      index->HK_register_graphic(field);
      return field;
    }
    case ZQP_Layout_Control::button: {
      if (!hke_template_add_title(element, layer, index)) {
        *failed = true;
        return nullptr;
      }
      KOT_Graphic_Master *button = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
      if (!button || !button->source_part) {
        if (button) button->KOF_release();
        *failed = true;
        return nullptr;
      }
      button->source_part->HK_set_frame(frame);
      // Filled with a white so faint that the title beneath shows, yet a
      // press anywhere inside hits it (an unfilled shape is hit on its
      // outline only).
      if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(button->draw_part); draw && draw->attributes) {
        draw->attributes->fill_mode = HK_FILL_WINDING;
        if (draw->attributes->fill_color)
          draw->attributes->fill_color->color = KOT_Color_Record{0, 1, 1, 1, 0.02f, 0, 0, -1};
      }
      if (button->draw_part) button->draw_part->HK_pull_source_data();
      hke_template_name(button, element.name);
      index->HK_register_graphic(button);
      return button;
    }
    default:
      return nullptr;
  }
}

KOT_Graphic_Master *hke_template_add(const ZQP_Layout_Element &element, KOT_Graphic_Master *layer,
                                     HK_Simple_Content_Index *index, bool controls) {
  if (controls) {
    bool failed = false;
    if (KOT_Graphic_Master *control = hke_template_add_control(element, layer, index, &failed)) return control;
    if (failed) return nullptr;
  }
  HK_Class_Information *information = element.kind == ZQP_Layout_Control::label
                                          ? HK_Label::HK_class_information()
                                          : HK_Rectangle::HK_class_information();
  KOT_Graphic_Master *graphic = information ? information->HK_new_graphic_with_parent(layer) : nullptr;
  if (!graphic || !graphic->source_part) return nullptr;
  graphic->source_part->HK_set_frame({{element.x0, element.y0}, {element.x1, element.y1}});
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  hke_template_name(graphic, element.name);
  index->HK_register_graphic(graphic);
  return graphic;
}

uint8_t hke_template_write(const HKE_Template_Entry &entry, const std::string &root, bool controls = false) {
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
    if (!hke_template_add(element, layer, index.get(), controls)) return 0;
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

namespace {

uint8_t hke_write_book(KOF_String *folder, const char *name, double width, const char *const *registration_names,
                       bool controls) {
  if (!folder || folder->length == 0 || !name || !registration_names) return 0;
  const std::string root = KOF_text(folder);
  std::error_code error;
  std::filesystem::create_directories(root, error);
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  if (controls) HK_ensure_font_pool();
  const uint8_t written = hke_template_write(HKE_Template_Entry{name, width, registration_names}, root, controls);
  KOT_set_run_mode(saved_mode);
  if (!written) KOF_console_printf("Panel template book %s could not be written in: %s\n", name, root.c_str());
  return written;
}

}  // namespace

uint8_t HKE_write_template_book(KOF_String *folder, const char *name, double width,
                                const char *const *registration_names) {
  return hke_write_book(folder, name, width, registration_names, false);
}

uint8_t HKE_write_control_template_book(KOF_String *folder, const char *name, double width,
                                        const char *const *registration_names) {
  return hke_write_book(folder, name, width, registration_names, true);
}

std::string HKE_button_title_of_name(const std::string &name) {
  std::string words = name;
  for (const char *prefix : {"local_", "remote_"})
    if (words.rfind(prefix, 0) == 0) words.erase(0, std::strlen(prefix));
  const std::string suffix = "_button";
  if (words.size() > suffix.size() && words.compare(words.size() - suffix.size(), suffix.size(), suffix) == 0)
    words.erase(words.size() - suffix.size());
  std::string title;
  bool start = true;
  for (char c : words) {
    if (c == '_') {
      title += ' ';
      start = true;
      continue;
    }
    title += start && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    start = false;
  }
  return title;
}
