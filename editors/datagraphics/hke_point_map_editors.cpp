/*
 * Edits point maps: the grid of cells, the dimensions and units of amplitudes and angles, the fill
 * and stroke modes, and the two-part colour map with its clip range. HKE_Point_Map_Editor owns the
 * colour-map surrogate and, on attaching, hands it the gradient and the colours;
 * HKE_update_color_map later gives it the data range and has it redraw. User actions follow one
 * path: read and check the controls, name the undo step, change the gradient, source or attributes
 * between HKE_begin_change and HKE_end_change, have the draw part catch up, then bring the
 * dependent controls and previews up to date. Controls may be absent, so lookups go through
 * dynamic_cast and null means "skip".
 */
#include "editors/datagraphics/hke_point_map_editors.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/public/zqpublic_data_table.h"

#include "arrays/families/kog_hepta_array.h"
#include "editors/data/hke_value_tables.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "editors/datagraphics/hke_statistics_surrogates.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_script_protection.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/parts/hk_data_text.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <locale>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The layer interaction mode in which its graphics are shown, not edited.
constexpr uint32_t HKE_PALETTE_INTERACTION = 2;
// The component graph's functions ask for their curves by name.
const ZQ_Method_Entry k_hke_cmap_methods[] = {
    ZQ_METHOD("calculateRedCurve:", &HKE_Color_Map_Editor_Surrogate::calculateRedCurve),
    ZQ_METHOD("calculateGreenCurve:", &HKE_Color_Map_Editor_Surrogate::calculateGreenCurve),
    ZQ_METHOD("calculateBlueCurve:", &HKE_Color_Map_Editor_Surrogate::calculateBlueCurve),
    ZQ_METHOD("calculateAlphaCurve:", &HKE_Color_Map_Editor_Surrogate::calculateAlphaCurve),
};
// A constant whose initialiser does the work: the lambda runs once during static initialisation.
// The destructor of HKE_Color_Map_Editor_Surrogate mentions the constant, which counts as a use of
// it.
const bool hke_cmap_script_operations_listed = [] {
  // These must be spelt as in the method table above, and the count passed below must be the
  // number of names; a curve added to the table needs an entry here and a new count as well.
  static const char *const names[] = {"calculateRedCurve:", "calculateGreenCurve:", "calculateBlueCurve:",
                                      "calculateAlphaCurve:"};
  KOM_register_script_operations(HKE_Color_Map_Editor_Surrogate::KOF_class_record(), names, 4, 0);
  return true;
}();
}  // namespace

// The colour-map page gets the four named curve methods; the inspector has no method table of its
// own, so both its lists are empty.
ZQ_DEFINE_CLASS(HKE_Color_Map_Editor_Surrogate, HKE_Editor_Surrogate, k_hke_cmap_methods, {})
ZQ_DEFINE_CLASS(HKE_Point_Map_Editor, HKE_Data_Graphic_Editor, {}, {})

namespace {

// Set by the two class setup functions at the end. They are atomic, so setup may be called from
// more than one thread.
std::atomic<bool> hke_pmap_class_ready{false}, hke_cmap_class_ready{false};

// Walks from the facility to its application companion and on to the edit object. A null or a
// different type at any step gives null, and the callers then pass null formatters on to the
// fields.
KOT_Application_Edit_Object *hke_pmap_application(ZQ_Root *facility_object) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  return companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
}

// Shows a message next to a view through the application companion. Without a companion the
// message is dropped silently, so callers must not count on the user having seen it.
void hke_pmap_report(ZQ_Root *facility_object, const char *message, ZQ_Root *view) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  if (!companion) return;
  // ZQ_Ref gives up this function's hold on the string at the end of the scope, after the report
  // has been made.
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  companion->KOT_report_message_at_view(text.get(), view);
}

// Null for a null control as well as for one that isn't a text field, so the result must be tested
// before use.
KOI_Text_Field *hke_pmap_field(ZQ_Root *field) { return dynamic_cast<KOI_Text_Field *>(field); }

// A whole number typed into a field; 0xFFFFFFFF when the text is not one.
uint32_t hke_pmap_unsigned(ZQ_Root *field) {
  KOI_Text_Field *text = hke_pmap_field(field);
  if (!text) return 0xFFFFFFFFu;
  KOF_Widestring *typed = text->KOI_widestring_value();
  const std::string value = typed ? typed->KOF_utf8_value() : std::string();
  // Only spaces and tabs are trimmed. A blank text gives npos and is turned away before the loop,
  // where it would be used as an index.
  size_t start = value.find_first_not_of(" \t");
  size_t end = value.find_last_not_of(" \t");
  if (start == std::string::npos) return 0xFFFFFFFFu;
  uint64_t number = 0;
  for (size_t i = start; i <= end; ++i) {
    // Digits alone are accepted: "+5", "1.0" and "1,024" are all refused.
    if (value[i] < '0' || value[i] > '9') return 0xFFFFFFFFu;
    number = number * 10 + uint64_t(value[i] - '0');
    // Tested after each digit, so the number is below 2^32 before the next multiplication and the
    // 64-bit sum can't overflow however long the text is. 4294967295 is refused too, since it is
    // the failure value; 4294967294 is the greatest number that can be returned.
    if (number >= 0xFFFFFFFFu) return 0xFFFFFFFFu;
  }
  return uint32_t(number);
}

// A real number typed into a field, the whole text read in the C locale;
// NaN when the text is not one.
double hke_pmap_double(ZQ_Root *field) {
  // A null field and a field without text both end up as an empty string, and so as NaN.
  KOI_Text_Field *text = hke_pmap_field(field);
  KOF_Widestring *typed = text ? text->KOI_widestring_value() : nullptr;
  const std::string value = typed ? typed->KOF_utf8_value() : std::string();
  const size_t start = value.find_first_not_of(" \t");
  if (start == std::string::npos) return std::nan("");
  const std::string trimmed = value.substr(start, value.find_last_not_of(" \t") - start + 1);
  std::istringstream in(trimmed);
  // The decimal separator is a point whatever the global locale of the process is.
  in.imbue(std::locale::classic());
  double number = 0;
  in >> number;
  // Reaching the end of the text is part of the test: "1.5" is read to its end and accepted, while
  // "1.5x" leaves the x unread and gives NaN.
  if (in.fail() || !in.eof()) return std::nan("");
  return number;
}

void hke_pmap_show_unsigned(ZQ_Root *field, uint32_t value) {
  if (KOI_Text_Field *text = hke_pmap_field(field)) text->KOI_update_to_unsigned_value(value);
}

// The stepper is the behaviour attached to the control, not the control itself; null when the
// control has none or has one of another kind.
HK_Stepper_Behavior *hke_pmap_stepper(ZQ_Root *control) {
  return dynamic_cast<HK_Stepper_Behavior *>(HKE_shape_behavior_of(control));
}

// Turns a colour from a colour well into the form the fill gradient keeps; hke_pmap_color_record
// goes the other way. The four components keep their order and are not rescaled.
KOT_Component_Record hke_pmap_component_record(const KOT_Color_Record &color) {
  return KOT_Component_Record{0, color.component_1, color.component_2, color.component_3, color.component_4, 0,
                              0xFFFFFFFFu};
}

// The components are cast to float here, so a gradient colour shown in a well and read back has no
// more than float precision.
KOT_Color_Record hke_pmap_color_record(const KOT_Component_Record &record) {
  return KOT_Color_Record{0, float(record.component_1), float(record.component_2), float(record.component_3),
                          float(record.component_4), 0, 0, -1};
}

}  // namespace

// Makes the grid fit the number of values. Both lengths are read and may be rewritten; the result
// is a note for the console when they were, and null when the grid was left alone. On return x
// times y is never above count, so the cells can't outnumber the values.
const char *HKE_point_map_fit_grid(uint32_t count, uint32_t *x_length, uint32_t *y_length) {
  // A zero length drops both lengths for a near-square grid: x is the square root rounded to the
  // nearest whole number, y is what then fits. For 10 values, 3.16 gives x = 3 and y = 10 / 3 = 3,
  // with one value left over; for 7 values, 2.65 gives x = 3 and y = 2.
  if (*x_length == 0 || *y_length == 0) {
    // With no values a zero grid fits: nothing is divided.
    *x_length = uint32_t(std::floor(std::sqrt(double(count)) + 0.5));
    *y_length = *x_length ? count / *x_length : 0;
    return "Grid dimensions is non-positive. Adjusting grid to square dimensions.\n";
  }
  // The product is taken in 64 bits because 65536 × 65536 would wrap to 0 in 32 and pass as
  // fitting. When the grid is too large x is kept and y shrinks: 10 values over 4 × 3 become 4 ×
  // 2. With x above count, y becomes 0. The division is sound because a zero x was dealt with
  // above.
  if (uint64_t(count) < uint64_t(*x_length) * *y_length) {
    *y_length = count / *x_length;
    return "Grid dimensions do not match the data length. Will accommodate.\n";
  }
  // A grid with fewer cells than values is accepted as it is.
  return nullptr;
}

// ---- Colour-map page ----

HKE_Color_Map_Editor_Surrogate *HKE_Color_Map_Editor_Surrogate::HKE_init_with_editor_index(HKE_Editor *host,
                                                                                          uint32_t index) {
  // The base is initialised first, then the page's own state. Until HKE_update_color_map gives the
  // real data range the page works with 0 to 1.
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // A title left from an earlier initialisation is released before the new one takes its place.
  ZQ_RELEASE(map_title);
  map_title = (new KOF_Widestring)->KOF_init_from_utf8("Amplitude");
  data_minimum = 0;
  data_maximum = 1.0;
  clipping_shown = 0;
  // Placeholders: KOT_update_controls sets the displayed range before it draws the previews.
  displayed_minimum = displayed_maximum = 0;
  return this;
}

// The title is the one object released here. The gradient, the colours and the parts are handed in
// by the attach method and are not given up by this destructor.
HKE_Color_Map_Editor_Surrogate::~HKE_Color_Map_Editor_Surrogate() {
  ZQ_RELEASE(map_title);
  (void)hke_cmap_script_operations_listed;
}

// The colours that the curves and previews show. A non-empty color_map takes precedence over the
// colours computed from the gradient; attaching clears color_map, so the gradient's colours are
// the usual answer. May be null, which the callers check.
KOG_Hepta_Array *HKE_Color_Map_Editor_Surrogate::get_HKE_colors_in_use() {
  return color_map && color_map->count > 0 ? color_map : second_color_map;
}

// Replaces the points of a graphic with one component of the colours in use, plotted against the
// colour's position counted from 1. Three colours with first components 0.1, 0.5 and 0.9 give (1,
// 0.1), (2, 0.5) and (3, 0.9). Component numbers 0, 1 and 2 pick c0, c1 and c2; any other picks
// c3.
void HKE_Color_Map_Editor_Surrogate::component_curve(ZQ_Root *graphic, uint32_t component) {
  KOG_Hepta_Array *colors = get_HKE_colors_in_use();
  std::vector<KOG_Point> curve;
  for (uint32_t i = 0; colors && i < colors->count; ++i) {
    const KOG_Color_Record &c = colors->elements[i];
    const double value = component == 0 ? c.c0 : component == 1 ? c.c1 : component == 2 ? c.c2 : c.c3;
    curve.push_back({double(i) + 1, value});
  }
  // Without colours the count is 0 and the graphic loses its old curve rather than keeping a stale
  // one; data() may then be null.
  HKE_replace_graphic_points(graphic, curve.data(), uint32_t(curve.size()));
}

// These four are reached by name through the method table; HKE_update_component_graph goes
// straight to component_curve with the same numbers.
void HKE_Color_Map_Editor_Surrogate::calculateRedCurve(ZQ_Root *graphic) { component_curve(graphic, 0); }
void HKE_Color_Map_Editor_Surrogate::calculateGreenCurve(ZQ_Root *graphic) { component_curve(graphic, 1); }
void HKE_Color_Map_Editor_Surrogate::calculateBlueCurve(ZQ_Root *graphic) { component_curve(graphic, 2); }
void HKE_Color_Map_Editor_Surrogate::calculateAlphaCurve(ZQ_Root *graphic) { component_curve(graphic, 3); }

void HKE_Color_Map_Editor_Surrogate::HKE_update_component_graph() {
  if (!color_component_graph) return;
  // The graph's four functions show red, green, blue and alpha.
  KOT_Graphic_Master *curves[4] = {nullptr, nullptr, nullptr, nullptr};
  // The graphic's place in the graph decides its component, so the functions must stand in the
  // order red, green, blue, alpha. With fewer than four, the last components are simply not drawn.
  const uint32_t found = HKE_graph_data_graphics(color_component_graph, curves, 4);
  for (uint32_t i = 0; i < found; ++i) component_curve(curves[i], i);
  // The graph is redrawn once, after the curves have all been replaced.
  HKE_data_redisplay_graphic(HKE_data_graphic_master_of(color_component_graph));
}

// Draws the colour map as a strip in one of the two preview graphs. The strip is itself a point
// map: it is given one cell per colour, values that rise evenly over the displayed range, and a
// copy of the colours in use.
void HKE_Color_Map_Editor_Surrogate::update_preview(ZQ_Root *graph, bool vertical) {
  auto *master = dynamic_cast<HK_Graph *>(HKE_data_graphic_master_of(graph));
  if (!master) return;
  // A reference to the member, so that the map found below is remembered and the search through
  // the graph is done once for each direction.
  ZQ_Root *&preview = vertical ? vertical_preview_map : horizontal_preview_map;
  if (!preview) {
    HK_Graphic_List *list = HK_graphic_list_of(master->get_HK_data_foreground_layer());
    // The foreground layer must hold exactly one graphic, the preview map. Anything else is
    // reported on the console and the preview stays unset, so the next update looks again.
    if (!list || list->get_HK_graphic_count() != 1) {
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          vertical ? ZQ_SEL("HKE_update_vertical_map_graph") : ZQ_SEL("HKE_update_horizontal_map_graph"), this,
          KOF_C_String{"The number of elements is not correct.\n", 39});
      return;
    }
    preview = list->HK_graphic_at_index(0);
    if (auto *map = dynamic_cast<KOT_Graphic_Master *>(preview))
      if (auto *edit = dynamic_cast<HK_Polygon_Edit *>(map->edit_part); edit && edit->fill_gradient) {
        // Done once, when the map is first found: its own gradient is emptied, as the colours come
        // from the list filled further down.
        edit->fill_gradient->set_HK_first_kind(0);
        edit->fill_gradient->set_HK_second_kind(0);
        edit->fill_gradient->set_HK_first_count(0);
        edit->fill_gradient->set_HK_second_count(0);
      }
  }
  auto *map = dynamic_cast<KOT_Graphic_Master *>(preview);
  auto *source = map ? dynamic_cast<HK_Point_Map_Source *>(map->source_part) : nullptr;
  auto *draw = map ? dynamic_cast<HK_Point_Map_Draw *>(map->draw_part) : nullptr;
  if (!source || !draw) return;
  // The strip follows the opacity of the gradient being edited.
  if (fill_gradient) draw->set_HK_draws_opaque(fill_gradient->get_HK_is_opaque());
  KOG_Hepta_Array *colors = get_HKE_colors_in_use();
  const uint32_t n = colors ? colors->count : 0;
  // The clip limits while clipping is on, otherwise the limits of the data; the callers keep these
  // two fields up to date.
  const double lo = displayed_minimum, hi = displayed_maximum;
  // The values are appended below, so the old ones must go first. The strip has no angles.
  source->get_HK_values()->KOF_resize_to_length(0);
  source->get_HK_angles()->KOF_resize_to_length(0);
  // A vertical strip is 1 cell wide and n high with the displayed range on the y axis; a
  // horizontal one is the same with the axes exchanged. The short side runs from 0 to 1.
  if (vertical) {
    source->set_HK_map_x_length(1), source->set_HK_map_x_minimum(0), source->set_HK_map_x_maximum(1);
    source->set_HK_map_y_length(n), source->set_HK_map_y_minimum(lo), source->set_HK_map_y_maximum(hi);
  } else {
    source->set_HK_map_x_length(n), source->set_HK_map_x_minimum(lo), source->set_HK_map_x_maximum(hi);
    source->set_HK_map_y_length(1), source->set_HK_map_y_minimum(0), source->set_HK_map_y_maximum(1);
  }
  // The n values include both ends of the range: 5 colours over 0 to 1 get 0, 0.25, 0.5, 0.75 and
  // 1. A single colour gets the minimum, which avoids dividing by n - 1 = 0.
  for (uint32_t i = 0; i < n; ++i)
    KOF_double_array_append(source->get_HK_values(), n >= 2 ? lo + (hi - lo) / double(n - 1) * i : lo);
  if (KOG_Hepta_Array *shown = draw->get_HK_color_list()) {
    // The colours are copied one by one into the strip's own list. If colors is null then n is 0
    // and the loop below doesn't touch it.
    shown->KOF_resize_to_length(n);
    for (uint32_t i = 0; i < n; ++i) shown->elements[i] = colors->elements[i];
  }
  // The source works out its geometry from the new lengths and limits before the draw part fetches
  // from it; the redraw comes last.
  source->HK_update_geometry();
  draw->HK_pull_source_data();
  HKE_data_redisplay_graphic(master);
}

void HKE_Color_Map_Editor_Surrogate::HKE_update_vertical_map_graph() {
  if (vertical_color_map_graph) update_preview(vertical_color_map_graph, true);
}

void HKE_Color_Map_Editor_Surrogate::HKE_update_horizontal_map_graph() {
  if (horizontal_color_map_graph) update_preview(horizontal_color_map_graph, false);
}

// Ties the named controls of the page to the outlets and to the actions they send.
void HKE_Color_Map_Editor_Surrogate::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  if (!control_registry) return;
  // A null action registers the outlet alone, for controls that are shown or filled but send
  // nothing here.
  auto reg = [&](const char *name, ZQ_Root **outlet, const char *action) {
    control_registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                                  action ? KOF_selector_from_name(action) : nullptr);
  };
  // One action serves the ten controls of both colour maps. HKE_set_color_maps reads them all
  // whichever one was used, and looks at the sender just to choose between a field and its stepper
  // and to recognise a colour well.
  const char *maps = "HKE_set_color_maps:";
  reg("color_map_1_type_pub", &color_map_1_type_popup, maps);
  reg("color_map_11_color_well", &color_map_11_color_well, maps);
  reg("color_map_12_color_well", &color_map_12_color_well, maps);
  reg("color_map_1_length_text_field", &color_map_1_length_text_field, maps);
  reg("color_map_1_length_stepper", &color_map_1_length_stepper, maps);
  reg("color_map_2_type_pub", &color_map_2_type_popup, maps);
  reg("color_map_21_color_well", &color_map_21_color_well, maps);
  reg("color_map_22_color_well", &color_map_22_color_well, maps);
  reg("color_map_2_length_text_field", &color_map_2_length_text_field, maps);
  reg("color_map_2_length_stepper", &color_map_2_length_stepper, maps);
  reg("color_component_graph", &color_component_graph, nullptr);
  reg("vertical_color_map_graph", &vertical_color_map_graph, nullptr);
  reg("horizontal_color_map_graph", &horizontal_color_map_graph, nullptr);
  reg("does_use_clip_data_button", &does_use_clip_data_button, "HKE_set_clips_data:");
  // The data limits send no action: they come from the map's values, and HKE_update_controls makes
  // the fields read-only.
  reg("data_minimum_text_field", &data_minimum_text_field, nullptr);
  reg("data_maximum_text_field", &data_maximum_text_field, nullptr);
  reg("clip_data_minimum_text_field", &clip_data_minimum_text_field, "HKE_set_clip_minimum:");
  reg("clip_data_minimum_stepper", &clip_data_minimum_stepper, "HKE_set_clip_minimum:");
  reg("clip_data_maximum_text_field", &clip_data_maximum_text_field, "HKE_set_clip_maximum:");
  reg("clip_data_maximum_stepper", &clip_data_maximum_stepper, "HKE_set_clip_maximum:");
}

// Sets formatters, ranges and modes of the page's controls; the values themselves are shown by
// KOT_update_controls. Nothing beyond the base's work is done until the first length field exists
// and, if there is a tab host, is in it.
void HKE_Color_Map_Editor_Surrogate::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  if (!color_map_1_length_text_field || (tab_host && !tab_host->HKE_is_view_in_host(color_map_1_length_text_field)))
    return;
  KOT_Application_Edit_Object *application = hke_pmap_application(user_facility);
  ZQ_Root *integers = application ? application->get_KOT_integer_formatter() : nullptr;
  ZQ_Root *numbers = application ? application->get_KOT_number_formatter() : nullptr;
  for (ZQ_Root *control : {color_map_1_length_text_field, color_map_2_length_text_field})
    if (KOI_Text_Field *field = hke_pmap_field(control)) field->KOI_update_to_format_type_font_formatter(2, nullptr, integers);
  for (ZQ_Root *control : {data_minimum_text_field, data_maximum_text_field, clip_data_minimum_text_field,
                           clip_data_maximum_text_field})
    if (KOI_Text_Field *field = hke_pmap_field(control)) field->KOI_update_to_format_type_font_formatter(2, nullptr, numbers);
  for (ZQ_Root *control : {data_minimum_text_field, data_maximum_text_field})
    if (KOI_Text_Field *field = hke_pmap_field(control)) {
      // Not editable, but the text can still be selected and copied.
      field->set_KOI_is_editable(0);
      field->set_KOI_is_selectable(1);
    }
  for (ZQ_Root *control : {color_map_1_length_stepper, color_map_2_length_stepper})
    if (HK_Stepper_Behavior *stepper = hke_pmap_stepper(control)) {
      stepper->set_HK_formatter(integers);
      stepper->set_HK_value_type(KOF_make_unit(10001, 11));
      stepper->set_HK_value_wraps(0);
      // Lengths go in whole steps from 0 to 1024 without wrapping round. The maximum is a starting
      // value: HKE_show_color_controls and HKE_set_color_maps raise it for a longer map.
      stepper->set_HK_is_integer(1);
      stepper->set_HK_control_minimum(0);
      stepper->set_HK_control_maximum(1024);
      stepper->set_HK_increment(1);
    }
  for (ZQ_Root *control : {clip_data_minimum_stepper, clip_data_maximum_stepper})
    if (HK_Stepper_Behavior *stepper = hke_pmap_stepper(control)) stepper->set_HK_formatter(numbers);
  // The previews are shown, not edited: the layer that holds them is a palette.
  KOT_Graphic_Master *preview = HKE_data_graphic_master_of(vertical_color_map_graph);
  // The layer is the owner of the vertical preview graph; it is the one graph asked for it.
  KOT_Graphic_Master *holder = preview ? preview->get_KOT_owner_graphic() : nullptr;
  if (auto *edit = holder ? dynamic_cast<HK_Layer_Edit *>(holder->get_KOT_edit_part()) : nullptr)
    edit->set_HK_interaction_mode(HKE_PALETTE_INTERACTION);
}

// The fields are appended after those of the base, in the order listed.
void HKE_Color_Map_Editor_Surrogate::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor_Surrogate::HKE_collect_key_views(list);
  for (ZQ_Root *field : {color_map_1_length_text_field, color_map_2_length_text_field, data_minimum_text_field,
                         data_maximum_text_field, clip_data_minimum_text_field, clip_data_maximum_text_field})
    HKE_append_key_view(list, field);
}

// Takes over the gradient to edit and the colours computed from it, and looks up the draw and
// source parts in the host. An object of another kind becomes null, and the actions that need it
// then do nothing.
void HKE_Color_Map_Editor_Surrogate::HKE_attach_fill_gradient_color_map_inspector(ZQ_Root *gradient, ZQ_Root *colors,
                                                                               ZQ_Root *host) {
  set_HKE_host_editor(dynamic_cast<HKE_Editor *>(host));
  host_inspector = host;
  auto *graphic_editor = dynamic_cast<HKE_Graphic_Editor *>(host);
  draw_part = graphic_editor ? reinterpret_cast<ZQ_Root *>(graphic_editor->get_HKE_draw_part()) : nullptr;
  source_part = graphic_editor ? reinterpret_cast<ZQ_Root *>(graphic_editor->get_HKE_source_part()) : nullptr;
  fill_gradient = dynamic_cast<HK_Fill_Gradient *>(gradient);
  second_color_map = dynamic_cast<KOG_Hepta_Array *>(colors);
  // Cleared so that get_HKE_colors_in_use falls back to the gradient's colours and the gradient
  // controls stay enabled.
  color_map = nullptr;
}

// Changes made on this page are bracketed by the host inspector's own begin and end. Both
// forwarders test the host the same way, so the calls stay paired.
void HKE_Color_Map_Editor_Surrogate::HKE_begin_change() {
  if (auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector)) host->HKE_begin_change();
}

void HKE_Color_Map_Editor_Surrogate::HKE_end_change() {
  if (auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector)) host->HKE_end_change();
}

void HKE_Color_Map_Editor_Surrogate::report(const char *message, ZQ_Root *view) {
  hke_pmap_report(user_facility, message, view);
}

// Shows the whole page afresh. The displayed range has to be settled first, because both previews
// read it.
void HKE_Color_Map_Editor_Surrogate::KOT_update_controls() {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  displayed_minimum = data_minimum;
  displayed_maximum = data_maximum;
  // Clipping replaces the data range as a pair, so the previews span the clip limits. With data 0
  // to 10 clipped to 2 to 8, the strips run from 2 to 8. Without a clip button or a point-map
  // source the data range stays.
  if (does_use_clip_data_button && source) {
    clipping_shown = source->get_HK_clips_data();
    if (clipping_shown) {
      displayed_minimum = source->get_HK_clip_minimum();
      displayed_maximum = source->get_HK_clip_maximum();
    }
  }
  HKE_show_color_controls();
  HKE_update_component_graph();
  HKE_update_vertical_map_graph();
  HKE_update_horizontal_map_graph();
  HKE_show_clip_button();
  HKE_shape_show_field_double(data_minimum_text_field, data_minimum);
  HKE_shape_show_field_double(data_maximum_text_field, data_maximum);
  HKE_show_clip_minimum();
  HKE_show_clip_maximum();
}

// The wells' panel sessions are ended before the base detaches, so that no colour panel is still
// working for a well whose graphic is gone.
void HKE_Color_Map_Editor_Surrogate::KOT_detach_from_graphic() {
  for (ZQ_Root *well : {color_map_11_color_well, color_map_12_color_well, color_map_21_color_well, color_map_22_color_well})
    if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(well))) behaviour->HK_end_panel_session();
  HKE_Editor_Surrogate::KOT_detach_from_graphic();
}

// The same order as on detaching: the panel sessions end first, then the base releases the edit
// part.
void HKE_Color_Map_Editor_Surrogate::KOT_release_edit_part() {
  for (ZQ_Root *well : {color_map_11_color_well, color_map_12_color_well, color_map_21_color_well, color_map_22_color_well})
    if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(well))) behaviour->HK_end_panel_session();
  HKE_Editor_Surrogate::KOT_release_edit_part();
}

// Shows the gradient's settings in the controls. A non-empty color_map overrides the gradient, so
// the ten gradient controls are disabled while there is one.
void HKE_Color_Map_Editor_Surrogate::HKE_show_color_controls() {
  if (!fill_gradient) return;
  const bool explicit_map = color_map && color_map->count > 0;
  ZQ_Root *const controls[10] = {color_map_1_type_popup, color_map_11_color_well, color_map_12_color_well,
                                 color_map_1_length_text_field, color_map_1_length_stepper, color_map_2_type_popup,
                                 color_map_21_color_well, color_map_22_color_well, color_map_2_length_text_field,
                                 color_map_2_length_stepper};
  // Popups, wells and steppers are enabled through their behaviour, text fields directly; controls
  // that are neither, or absent, are passed over.
  for (ZQ_Root *control : controls) {
    if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control)))
      behaviour->set_HK_control_enabled(explicit_map ? 0 : 1);
    else if (KOI_Text_Field *field = hke_pmap_field(control))
      field->set_KOI_is_enabled(explicit_map ? 0 : 1);
  }
  // Map 0 is the gradient's first half and map 1 its second; the same numbering is used when the
  // controls are read back.
  for (int map = 0; map < 2; ++map) {
    const uint32_t type = map ? fill_gradient->get_HK_second_kind() : fill_gradient->get_HK_first_kind();
    const uint32_t length = map ? fill_gradient->get_HK_second_count() : fill_gradient->get_HK_first_count();
    HKE_shape_show_popup_index(map ? color_map_2_type_popup : color_map_1_type_popup, type);
    const KOT_Component_Record ends[2] = {
        map ? fill_gradient->get_HK_second_start_color() : fill_gradient->get_HK_first_start_color(),
        map ? fill_gradient->get_HK_second_end_color() : fill_gradient->get_HK_first_end_color()};
    ZQ_Root *wells[2] = {map ? color_map_21_color_well : color_map_11_color_well,
                         map ? color_map_22_color_well : color_map_12_color_well};
    for (int end = 0; end < 2; ++end)
      if (auto *well = dynamic_cast<HK_Color_Well_Behavior *>(HKE_shape_behavior_of(wells[end])))
        if (!explicit_map) well->set_HK_color_record(hke_pmap_color_record(ends[end]));
    hke_pmap_show_unsigned(map ? color_map_2_length_text_field : color_map_1_length_text_field, length);
    if (HK_Stepper_Behavior *stepper = hke_pmap_stepper(map ? color_map_2_length_stepper : color_map_1_length_stepper)) {
      stepper->set_HK_control_minimum(0);
      // The range is widened before the value is set, so the stepper can hold it: a length of 200
      // leaves the maximum at 1024, a length of 3000 raises it to 3000.
      stepper->set_HK_control_maximum(length > 1024 ? length : 1024);
      stepper->set_HK_control_value(length);
    }
  }
}

// Reads both colour maps from the controls, writes them to the gradient as one change and
// recomputes the colours. Lengths are read first, as they are the one input that can be refused;
// the gradient is not touched before they are both accepted.
void HKE_Color_Map_Editor_Surrogate::HKE_set_color_maps(ZQ_Root *sender) {
  if (!fill_gradient) return;
  uint32_t lengths[2] = {0, 0};
  for (int map = 0; map < 2; ++map) {
    ZQ_Root *field = map ? color_map_2_length_text_field : color_map_1_length_text_field;
    ZQ_Root *stepper = map ? color_map_2_length_stepper : color_map_1_length_stepper;
    // The stepper is read only if it sent the action. In any other case the field counts, even
    // when a popup or a well was used, so unreadable text in a length field also stops a colour
    // change.
    const bool from_stepper = HKE_shape_sender_is(sender, stepper);
    uint32_t length = 0;
    if (from_stepper) {
      const double value = HKE_shape_control_value(stepper);
      // The range test comes before the cast, since converting a negative or too large double to
      // an unsigned integer is undefined. NaN fails both comparisons and becomes the failure value
      // too.
      length = value >= 0 && value < 4294967295.0 ? uint32_t(value) : 0xFFFFFFFFu;
    } else if (field) {
      length = hke_pmap_unsigned(field);
    } else {
      length = map ? fill_gradient->get_HK_second_count() : fill_gradient->get_HK_first_count();
    }
    if (length == 0xFFFFFFFFu) {
      report("Color map length must be a valid decimal positive whole number.\n", field);
      // The field goes back to the gradient's present length, so the next action doesn't trip over
      // the same text.
      hke_pmap_show_unsigned(field, map ? fill_gradient->get_HK_second_count() : fill_gradient->get_HK_first_count());
      return;
    }
    // Field and stepper show the same length, so whichever was not used is brought in line with
    // the other.
    if (from_stepper) {
      hke_pmap_show_unsigned(field, length);
    } else if (HK_Stepper_Behavior *behaviour = hke_pmap_stepper(stepper)) {
      // A typed 2000 would lie outside a stepper that ends at 1024, so the maximum is raised
      // before the value is set.
      if (behaviour->get_HK_control_maximum() < length) behaviour->set_HK_control_maximum(length);
      behaviour->set_HK_control_value(length);
    }
    // The cap is applied to the length that goes into the gradient; the controls were filled above
    // with the length as entered.
    lengths[map] = length > HKE_COLOR_MAP_LENGTH_LIMIT ? HKE_COLOR_MAP_LENGTH_LIMIT : length;
  }
  // Starts from the gradient's present kinds, so a popup that is absent or has no selection
  // changes nothing.
  uint32_t types[2] = {fill_gradient->get_HK_first_kind(), fill_gradient->get_HK_second_kind()};
  for (int map = 0; map < 2; ++map) {
    const uint32_t index = HKE_shape_popup_index(map ? color_map_2_type_popup : color_map_1_type_popup);
    if (index != 0xFFFFFFFFu) types[map] = index;
  }
  // The end colours likewise start from the gradient, and a missing well leaves its colour alone.
  // The order is first start, first end, second start, second end, the same as the wells below.
  KOT_Component_Record ends[4] = {fill_gradient->get_HK_first_start_color(), fill_gradient->get_HK_first_end_color(),
                                  fill_gradient->get_HK_second_start_color(), fill_gradient->get_HK_second_end_color()};
  ZQ_Root *const wells[4] = {color_map_11_color_well, color_map_12_color_well, color_map_21_color_well,
                             color_map_22_color_well};
  bool from_well = false;
  for (int i = 0; i < 4; ++i) {
    // No early exit: the loop must go through all four wells, because their colours are read here
    // as well.
    from_well |= HKE_shape_sender_is(sender, wells[i]) != 0;
    if (auto *well = dynamic_cast<HK_Color_Well_Behavior *>(HKE_shape_behavior_of(wells[i])))
      ends[i] = hke_pmap_component_record(well->get_HK_color());
  }
  const uint32_t kind = from_well ? HKE_shape_control_event_kind(sender) : 0;
  auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector);
  // A well can send many events while a colour is being chosen. The undo title is set at a
  // mouse-down or key-up, not for the events in between; the other controls set it each time.
  if (host && (!from_well || kind == HKE_SHAPE_EVENT_KEY_UP || kind == HKE_SHAPE_EVENT_MOUSE_DOWN))
    HKE_shape_set_undo_title(host, "Color Map", HKE_HISTORY_NONE);
  HKE_begin_change();
  fill_gradient->set_HK_first_kind(types[0]);
  fill_gradient->set_HK_second_kind(types[1]);
  fill_gradient->set_HK_first_count(lengths[0]);
  fill_gradient->set_HK_second_count(lengths[1]);
  fill_gradient->set_HK_first_start_color(ends[0]);
  fill_gradient->set_HK_first_end_color(ends[1]);
  fill_gradient->set_HK_second_start_color(ends[2]);
  fill_gradient->set_HK_second_end_color(ends[3]);
  // The colours are computed after the kinds, lengths and end colours are all in place, and before
  // the draw part fetches them; another order would draw colours of a half-changed gradient.
  if (second_color_map) fill_gradient->HK_compute_colors(second_color_map);
  if (auto *draw = dynamic_cast<KOT_Graphic_Draw *>(draw_part)) draw->HK_pull_source_data();
  HKE_end_change();
  // The curves and strips read the colours just recomputed, so they are refreshed last.
  HKE_update_component_graph();
  HKE_update_vertical_map_graph();
  HKE_update_horizontal_map_graph();
}

void HKE_Color_Map_Editor_Surrogate::HKE_show_clip_button() {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  auto *button = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(does_use_clip_data_button));
  if (!source || !does_use_clip_data_button) return;
  // Clipping can be switched on only over a range that isn't empty: with both limits at 0 the
  // button is disabled. Its state is shown all the same.
  if (button) button->set_HK_control_enabled(source->get_HK_clip_maximum() > source->get_HK_clip_minimum() ? 1 : 0);
  HKE_shape_show_button_state(does_use_clip_data_button, source->get_HK_clips_data());
}

// Shows the lower clip limit. Its stepper runs from half a data width below the data minimum up to
// the upper clip limit: for data 0 to 10 the lower end is 5 - 10 = -5.
void HKE_Color_Map_Editor_Surrogate::HKE_show_clip_minimum() {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  if (!source) return;
  HKE_shape_show_field_double(clip_data_minimum_text_field, source->get_HK_clip_minimum());
  HKE_shape_set_control_range(clip_data_minimum_stepper,
                              (data_maximum + data_minimum) / 2 - (data_maximum - data_minimum),
                              source->get_HK_clip_maximum());
  HKE_shape_show_control_value(clip_data_minimum_stepper, source->get_HK_clip_minimum());
}

// The mirror of the minimum: the stepper runs from the lower clip limit to half a data width above
// the data maximum, 10 + 5 = 15 for data 0 to 10.
void HKE_Color_Map_Editor_Surrogate::HKE_show_clip_maximum() {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  if (!source) return;
  HKE_shape_show_field_double(clip_data_maximum_text_field, source->get_HK_clip_maximum());
  HKE_shape_set_control_range(clip_data_maximum_stepper, source->get_HK_clip_minimum(),
                              (data_maximum - data_minimum) + (data_maximum + data_minimum) / 2);
  HKE_shape_show_control_value(clip_data_maximum_stepper, source->get_HK_clip_maximum());
}

// Switches clipping on or off and moves the previews to the range that now applies. The state is
// read from the bound button, or from the sender when no button is bound.
void HKE_Color_Map_Editor_Surrogate::HKE_set_clips_data(ZQ_Root *sender) {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  if (!source) return;
  const uint8_t state = HKE_shape_button_state(does_use_clip_data_button ? does_use_clip_data_button : sender);
  if (auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector)) HKE_shape_set_undo_title(host, "Does Clip", HKE_HISTORY_NONE);
  HKE_begin_change();
  source->set_HK_clips_data(state);
  // The source updates its geometry for the new setting before the draw part fetches from it, both
  // inside the change.
  source->HK_update_geometry();
  if (auto *draw = dynamic_cast<KOT_Graphic_Draw *>(draw_part)) draw->HK_pull_source_data();
  HKE_end_change();
  clipping_shown = state;
  // The same choice as in KOT_update_controls, made here so that the previews can be redrawn
  // without showing the whole page again.
  displayed_minimum = state ? source->get_HK_clip_minimum() : data_minimum;
  displayed_maximum = state ? source->get_HK_clip_maximum() : data_maximum;
  HKE_update_vertical_map_graph();
  HKE_update_horizontal_map_graph();
}

// Changes one clip limit from its field or its stepper; the flag says which limit. Afterwards the
// paired control, the clip button, the other limit's stepper and, when clipping is on, the
// previews are brought in line.
void HKE_Color_Map_Editor_Surrogate::clip_action(ZQ_Root *sender, bool minimum) {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  if (!source) return;
  ZQ_Root *field = minimum ? clip_data_minimum_text_field : clip_data_maximum_text_field;
  ZQ_Root *stepper = minimum ? clip_data_minimum_stepper : clip_data_maximum_stepper;
  const bool from_field = sender && sender == field;
  const bool from_stepper = !from_field && HKE_shape_sender_is(sender, stepper);
  // A sender that is neither the field nor the stepper of this limit is ignored.
  if (!from_field && !from_stepper) return;
  const double value = from_field ? HKE_shape_field_double(field) : HKE_shape_control_value(stepper);
  const uint32_t kind = from_field ? 0 : HKE_shape_control_event_kind(stepper);
  // Written as a negated comparison so that NaN from an unreadable field is refused too. The
  // limits may not meet: with a maximum of 5, a minimum of 4.9 passes and 5 is refused. Infinite
  // values that pass this are caught by the next test.
  const bool refused = minimum ? !(value < source->get_HK_clip_maximum()) : !(value > source->get_HK_clip_minimum());
  if (refused || !std::isfinite(value)) {
    report("The clip minimum must be strictly less than the clip maximum.\n", field);
    return;
  }
  // Typing names an undo step each time. A stepper does so at a mouse-down or key-up, so repeated
  // events during one press don't set the title again.
  const bool named = from_field || kind == HKE_SHAPE_EVENT_MOUSE_DOWN || kind == HKE_SHAPE_EVENT_KEY_UP;
  if (auto *host = dynamic_cast<HKE_Graphic_Editor *>(host_inspector); host && named)
    HKE_shape_set_undo_title(host, minimum ? "Clip Data Minimum" : "Clip Data Maximum", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (minimum) source->set_HK_clip_minimum(value);
  else source->set_HK_clip_maximum(value);
  source->HK_update_geometry();
  if (auto *draw = dynamic_cast<KOT_Graphic_Draw *>(draw_part)) draw->HK_pull_source_data();
  HKE_end_change();
  // Only the control that was not used is rewritten; the other already shows the value.
  if (from_field) HKE_shape_show_control_value(stepper, value);
  else HKE_shape_show_field_double(field, value);
  // A valid pair of limits makes clipping possible, so a disabled button is enabled here. It isn't
  // disabled at this point, as an accepted value leaves the limits in order.
  if (auto *button = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(does_use_clip_data_button)))
    if (!button->get_HK_is_enabled() && source->get_HK_clip_maximum() > source->get_HK_clip_minimum())
      button->set_HK_control_enabled(1);
  // The other stepper now ends at the new limit: after a minimum of 2, the maximum's stepper can't
  // go below 2.
  if (HK_Stepper_Behavior *other = hke_pmap_stepper(minimum ? clip_data_maximum_stepper : clip_data_minimum_stepper)) {
    if (minimum) other->set_HK_control_minimum(value);
    else other->set_HK_control_maximum(value);
  }
  // With clipping off the strips span the data range, which this change doesn't affect.
  if (clipping_shown) {
    (minimum ? displayed_minimum : displayed_maximum) = value;
    HKE_update_vertical_map_graph();
    HKE_update_horizontal_map_graph();
  }
}

void HKE_Color_Map_Editor_Surrogate::HKE_set_clip_minimum(ZQ_Root *sender) { clip_action(sender, true); }
void HKE_Color_Map_Editor_Surrogate::HKE_set_clip_maximum(ZQ_Root *sender) { clip_action(sender, false); }

// ---- Point-map inspector ----

HKE_Point_Map_Editor *HKE_Point_Map_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  // Class setup comes before the base initialiser; calling it for each new inspector is harmless
  // because it does its work once.
  HKE_point_map_editor_class_setup(1);
  HKE_Data_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  return this;
}

HKE_Point_Map_Editor::~HKE_Point_Map_Editor() { ZQ_RELEASE(color_map_surrogate); }

// The record that lists the editors belonging to this inspector. It is built at the first call,
// shared by later callers and kept for the life of the process.
KOT_Editor_Information *HKE_Point_Map_Editor::get_KOT_class_editor_information() {
  static std::once_flag once;
  static KOT_Editor_Information *record = nullptr;
  // call_once lets threads that arrive together wait for one finished record instead of building
  // two.
  std::call_once(once, [] {
    const char *const names[11] = {"HKE_Point_Map_Editor",       "HKE_Overview_Editor",   "HKE_Graphic_Fetch_Editor",
                                   "HKE_Graphic_Network_Editor", "HKE_Expert_Editor",     "HKE_Parser_Editor",
                                   "HKE_Graphic_History_Editor", "HKE_Dictionary_Editor", "HKE_Effects_Editor",
                                   "HKE_Point_Tags_Editor",      "HKE_Point_Map_Arranger_Editor"};
    KOF_C_String strings[11];
    // The 11 appears as the size of both arrays, as the loop's bound and as the count handed over;
    // an editor added to the names needs all of them changed.
    for (uint32_t i = 0; i < 11; ++i) strings[i] = KOF_C_String{names[i], uint32_t(std::strlen(names[i]))};
    record = (new KOT_Editor_Information)
                 ->KOT_init_with_count_class_names_bundle_name_layout(
                     11, strings, KOF_C_String{HKE_BUNDLE_NAME, uint32_t(std::strlen(HKE_BUNDLE_NAME))},
                     KOT_EDITOR_LAYOUT_DATA_GRAPHIC);
  });
  return record;
}

ZQ_Class *HKE_Point_Map_Editor::get_KOT_edited_class() { return HK_Point_Map::KOF_class_record(); }

KOF_String *HKE_Point_Map_Editor::HKE_overview_template_name() {
  // Made at the first call and kept. Callers get the shared string and must not release it.
  static KOF_String *name = KOF_new_string("HKD_Point_Map_Overview");
  return name;
}

void HKE_Point_Map_Editor::HKE_create_surrogates() {
  HKE_Data_Graphic_Editor::HKE_create_surrogates();
  // Releases a surrogate from an earlier call, so creating them again doesn't leak one. The
  // destructor releases the last.
  ZQ_RELEASE(color_map_surrogate);
  color_map_surrogate = static_cast<HKE_Color_Map_Editor_Surrogate *>(HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
      HKE_Color_Map_Editor_Surrogate::KOF_class_record(), this, 0));
}

void HKE_Point_Map_Editor::HKE_bind_controls() {
  HKE_Data_Graphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  // Unlike the helper of the colour-map page, this one needs an action name for each control.
  auto reg = [&](const char *name, ZQ_Root **outlet, const char *action) {
    control_registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                                  KOF_selector_from_name(action));
  };
  // The six fields only check what was typed. The grid itself changes when the button sends
  // HKE_apply_grid, so several fields can be edited before they take effect together.
  reg("grid_x_length_text_field", &grid_x_length_text_field, "HKE_grid_field_changed:");
  reg("grid_x_minimum_text_field", &grid_x_minimum_text_field, "HKE_grid_field_changed:");
  reg("grid_x_maximum_text_field", &grid_x_maximum_text_field, "HKE_grid_field_changed:");
  reg("grid_y_length_text_field", &grid_y_length_text_field, "HKE_grid_field_changed:");
  reg("grid_y_minimum_text_field", &grid_y_minimum_text_field, "HKE_grid_field_changed:");
  reg("grid_y_maximum_text_field", &grid_y_maximum_text_field, "HKE_grid_field_changed:");
  reg("update_grid_button", &update_grid_button, "HKE_apply_grid:");
  reg("amplitude_dimension_pub", &amplitude_dimension_popup, "HKE_set_amplitude_dimension:");
  reg("amplitude_unit_pub", &amplitude_unit_popup, "HKE_set_amplitude_unit:");
  reg("angle_dimension_pub", &angle_dimension_popup, "HKE_set_angle_dimension:");
  reg("angle_unit_pub", &angle_unit_popup, "HKE_set_angle_unit:");
}

void HKE_Point_Map_Editor::HKE_configure_controls() {
  // The surrogate has to be configured from here, since it is this inspector that owns it.
  HKE_Data_Graphic_Editor::HKE_configure_controls();
  if (color_map_surrogate) color_map_surrogate->HKE_configure_controls();
}

void HKE_Point_Map_Editor::HKE_build_tabs() {
  // Titles and actions are matched by position: the first title goes with the first action. Both
  // lists end in a null pointer and must stay equally long.
  static const char *const titles[] = {"Point Map", "Point Tags", "Arranger", "Program", "Effects", "Network",
                                       "Expert",    "Parser",     "History",  "Dictionary", nullptr};
  static const char *const actions[] = {
      "KOT_show_main_tab:",    "HKE_show_point_tags_tab:", "HKE_show_arranger_tab:", "HKE_show_program_tab:",
      "HKE_show_effects_tab:", "HKE_show_network_tab:",    "HKE_show_expert_tab:",   "HKE_show_parser_tab:",
      "HKE_show_history_tab:", "HKE_show_dictionary_tab:", nullptr};
  static const Page_Plan pages[] = {
      {"HKDE_Point_Map_Editor_Data", HKE_TAB_GROUP_SELF_SIZED, "Data", "HKE_show_data_tab", false},
      {"HKDE_Point_Map_Editor_Map", HKE_TAB_GROUP_MAIN, "Map", "HKE_show_map_tab", false},
      {"HKDE_Point_Map_Editor_Graphics", HKE_TAB_GROUP_MAIN, "Graphics", "HKE_show_graphics_tab", false},
      {"HKDE_Point_Map_Editor_Prototypes_Typical", HKE_TAB_GROUP_TYPICAL, "Typical", "HKE_show_prototypes_tab", true},
      {"HKDE_Point_Map_Editor_Prototypes_Guide", HKE_TAB_GROUP_TYPICAL, "Guide", "HKE_show_prototypes_tab", true},
      {"HKDE_Point_Map_Editor_Prototypes_Animated", HKE_TAB_GROUP_ANIMATED, "Animated", "HKE_show_prototypes_tab",
       true},
      {"HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab", true},
  };
  // The 7 is the number of page entries above and changes with them.
  build_tabs_with(Tab_Plan{get_KOT_class_editor_information(), titles, actions, pages, 7, nullptr,
                           "HKE_Amplitudes_Angles_Table"});
  ZQ_RELEASE(text_coder);
  // The coder turns the map's data into text for the data page; KOT_attach_to_graphic binds it to
  // the graphic.
  text_coder = (new HK_Point_Map_Data_Text)->KOF_init();
  // Passed on after the tabs are built, so the surrogate gets the host that resulted. It uses it
  // to find out whether its own controls are in view.
  if (color_map_surrogate) color_map_surrogate->set_HKE_tab_host(tab_host);
}

// Prepares whichever page is in view: the grid fields when they are in the tab host, otherwise the
// colour-map page.
void HKE_Point_Map_Editor::HKE_update_controls() {
  HKE_Data_Graphic_Editor::HKE_update_controls();
  if (grid_x_length_text_field && (!tab_host || tab_host->HKE_is_view_in_host(grid_x_length_text_field))) {
    KOT_Application_Edit_Object *application = hke_pmap_application(get_KOT_user_facility());
    ZQ_Root *integers = application ? application->get_KOT_integer_formatter() : nullptr;
    ZQ_Root *numbers = application ? application->get_KOT_number_formatter() : nullptr;
    ZQ_Root *const fields[6] = {grid_x_length_text_field, grid_y_length_text_field, grid_x_minimum_text_field,
                                grid_x_maximum_text_field, grid_y_minimum_text_field, grid_y_maximum_text_field};
    for (uint32_t i = 0; i < 6; ++i)
      if (KOI_Text_Field *field = hke_pmap_field(fields[i])) {
        // The first two entries of the list are the lengths and get the integer formatter; the
        // four limits get the number formatter.
        field->KOI_update_to_format_type_font_formatter(2, nullptr, i < 2 ? integers : numbers);
        field->set_KOI_dirty_type(2);
      }
  } else if (color_map_surrogate) {
    // The surrogate's pages are connected before it updates its controls, as that update needs its
    // outlets.
    HKE_connect_surrogate_pages(this, color_map_surrogate);
    color_map_surrogate->HKE_update_controls();
  }
}

// The base's views come first, then the colour-map fields and last the grid fields, x before y.
void HKE_Point_Map_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Data_Graphic_Editor::HKE_collect_key_views(list);
  if (color_map_surrogate) color_map_surrogate->HKE_collect_key_views(list);
  for (ZQ_Root *field : {grid_x_length_text_field, grid_x_minimum_text_field, grid_x_maximum_text_field,
                         grid_y_length_text_field, grid_y_minimum_text_field, grid_y_maximum_text_field})
    HKE_append_key_view(list, field);
}

void HKE_Point_Map_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  // The base goes first: the edit and draw parts asked below are those of the newly attached
  // graphic.
  HKE_Data_Graphic_Editor::KOT_attach_to_graphic(object);
  ZQ_Root *gradient = nullptr, *colors = nullptr;
  // Asked by name, so the part's class needn't be known here. A part that gives no answer leaves
  // the pointer null, and the surrogate accepts null.
  KOT_send_for(edit_part, "get_HK_fill_gradient", '@', &gradient);
  KOT_send_for(draw_part, "get_HK_second_color_map", '@', &colors);
  // Surfaces of the perspective graphs keep the gradient's colours as their
  // colour table.
  if (!colors) KOT_send_for(draw_part, "get_HK_color_table", '@', &colors);
  if (color_map_surrogate) color_map_surrogate->HKE_attach_gradient_color_table_editor(gradient, colors, this);
  if (auto *coder = dynamic_cast<HK_Data_Text *>(text_coder))
    if (auto *graphic = dynamic_cast<KOT_Graphic_Master *>(object)) coder->HK_bind_to_graphic(graphic);
}

void HKE_Point_Map_Editor::KOT_detach_from_graphic() {
  // The surrogate ends its colour panels while the graphic is still attached, so it goes before
  // the base; releasing the edit part below keeps the same order.
  if (color_map_surrogate) color_map_surrogate->KOT_detach_from_graphic();
  HKE_Data_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_Point_Map_Editor::KOT_release_edit_part() {
  if (color_map_surrogate) color_map_surrogate->KOT_release_edit_part();
  HKE_Data_Graphic_Editor::KOT_release_edit_part();
}

// The index in the value array of the cell last hit, or -1 when there is none. Cells are counted
// row by row: with 5 columns, column 2 of row 3 is 2 + 3 × 5 = 17.
int32_t HKE_Point_Map_Editor::get_HKE_current_point_index() {
  // Both start as "no cell", so an edit part that doesn't answer counts as no hit.
  uint32_t column = HK_POINT_MAP_NO_CELL, row = HK_POINT_MAP_NO_CELL;
  KOT_send_for(edit_part, "get_HK_hit_column", 'I', &column);
  KOT_send_for(edit_part, "get_HK_hit_row", 'I', &row);
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  if (column == HK_POINT_MAP_NO_CELL || row == HK_POINT_MAP_NO_CELL || !source) return -1;
  return int32_t(column + row * source->get_HK_map_x_length());
}

void HKE_Point_Map_Editor::HKE_show_data_tab() {
  // The row of the cell hit on the map is the one selected in the table.
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(data_table)) {
    const int32_t index = get_HKE_current_point_index();
    // The table takes in the current data before a row is selected, and is displayed after that.
    // Without a hit its selection is left alone.
    table->HK_update_table();
    if (index != -1) table->HK_select_index(uint32_t(index));
    table->HK_display_table();
  }
  HKE_update_grid_fields();
}

// Fills the six fields from the source. They are given dirty type 1 while the values are written
// and go back to 2, the type HKE_update_controls sets, once this is done.
void HKE_Point_Map_Editor::HKE_update_grid_fields() {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  if (!source) return;
  for (ZQ_Root *field : {grid_x_length_text_field, grid_x_minimum_text_field, grid_x_maximum_text_field,
                         grid_y_length_text_field, grid_y_minimum_text_field, grid_y_maximum_text_field})
    if (KOI_Text_Field *text = hke_pmap_field(field)) text->set_KOI_dirty_type(1);
  hke_pmap_show_unsigned(grid_x_length_text_field, source->get_HK_map_x_length());
  hke_pmap_show_unsigned(grid_y_length_text_field, source->get_HK_map_y_length());
  HKE_shape_show_field_double(grid_x_minimum_text_field, source->get_HK_map_x_minimum());
  HKE_shape_show_field_double(grid_x_maximum_text_field, source->get_HK_map_x_maximum());
  HKE_shape_show_field_double(grid_y_minimum_text_field, source->get_HK_map_y_minimum());
  HKE_shape_show_field_double(grid_y_maximum_text_field, source->get_HK_map_y_maximum());
  for (ZQ_Root *field : {grid_x_length_text_field, grid_x_minimum_text_field, grid_x_maximum_text_field,
                         grid_y_length_text_field, grid_y_minimum_text_field, grid_y_maximum_text_field})
    if (KOI_Text_Field *text = hke_pmap_field(field)) text->set_KOI_dirty_type(2);
}

// Checks all six grid fields without stopping at the first failure, puts the stored value back
// into each one that fails, and reports the messages together. Returns 1 if they all hold numbers,
// else 0. The map isn't changed.
uint8_t HKE_Point_Map_Editor::HKE_validate_grid_fields(ZQ_Root *sender) {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  if (!source) return 0;
  std::string messages;
  ZQ_Root *last_failed = nullptr;
  bool sender_failed = false;
  // Gathers the message and remembers where to show it: at the field the user has just left if
  // that one failed, otherwise at the last one that did.
  auto fail = [&](ZQ_Root *field, const char *message) {
    messages += message;
    last_failed = field;
    sender_failed |= sender && field == sender;
  };
  if (hke_pmap_unsigned(grid_x_length_text_field) == 0xFFFFFFFFu) {
    fail(grid_x_length_text_field, "X Grid length must be a valid decimal whole number greater than 0.\n");
    hke_pmap_show_unsigned(grid_x_length_text_field, source->get_HK_map_x_length());
  }
  // The stored limits are read into the table beforehand, so a failing field can be reset in the
  // same loop that tests it.
  const struct {
    ZQ_Root *field;
    double stored;
    const char *message;
  } limits[] = {
      {grid_x_minimum_text_field, source->get_HK_map_x_minimum(), "X grid minimum must be a valid decimal number.\n"},
      {grid_x_maximum_text_field, source->get_HK_map_x_maximum(), "X grid maximum must be a valid decimal number.\n"},
  };
  // An unreadable text arrives as NaN, so testing for a finite number covers bad text and infinite
  // values alike.
  for (const auto &limit : limits)
    if (!std::isfinite(hke_pmap_double(limit.field))) {
      fail(limit.field, limit.message);
      HKE_shape_show_field_double(limit.field, limit.stored);
    }
  if (hke_pmap_unsigned(grid_y_length_text_field) == 0xFFFFFFFFu) {
    fail(grid_y_length_text_field, "Y Grid length must be a valid decimal whole number greater than 0.\n");
    hke_pmap_show_unsigned(grid_y_length_text_field, source->get_HK_map_y_length());
  }
  const struct {
    ZQ_Root *field;
    double stored;
    const char *message;
  } y_limits[] = {
      {grid_y_minimum_text_field, source->get_HK_map_y_minimum(), "Y grid minimum must be a valid decimal number.\n"},
      {grid_y_maximum_text_field, source->get_HK_map_y_maximum(), "Y grid maximum must be a valid decimal number.\n"},
  };
  for (const auto &limit : y_limits)
    if (!std::isfinite(hke_pmap_double(limit.field))) {
      fail(limit.field, limit.message);
      HKE_shape_show_field_double(limit.field, limit.stored);
    }
  if (messages.empty()) return 1;
  hke_pmap_report(get_KOT_user_facility(), messages.c_str(), sender_failed ? sender : last_failed);
  return 0;
}

// Checks as the user types through the fields; the result isn't needed, since nothing is applied
// here.
void HKE_Point_Map_Editor::HKE_grid_field_changed(ZQ_Root *sender) { HKE_validate_grid_fields(sender); }

// Writes the grid fields to the source as one undo step with the given name, after fitting the
// lengths to the number of values. With 100 values, 10 × 20 in the fields is stored as 10 × 10.
void HKE_Point_Map_Editor::fit_and_apply(const char *change_name) {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  if (!source) return;
  uint32_t x_length = hke_pmap_unsigned(grid_x_length_text_field), y_length = hke_pmap_unsigned(grid_y_length_text_field);
  // A length that can't be read keeps the source's own. This matters for HKE_apply_data, which
  // comes here without checking the fields.
  if (x_length == 0xFFFFFFFFu) x_length = source->get_HK_map_x_length();
  if (y_length == 0xFFFFFFFFu) y_length = source->get_HK_map_y_length();
  const double limits[4] = {hke_pmap_double(grid_x_minimum_text_field), hke_pmap_double(grid_x_maximum_text_field),
                            hke_pmap_double(grid_y_minimum_text_field), hke_pmap_double(grid_y_maximum_text_field)};
  const uint32_t count = source->get_HK_values() ? source->get_HK_values()->length : 0;
  // The lengths are corrected in place before anything is written. A correction is no error: it
  // leaves just a note, and only if a console is enabled.
  if (const char *note = HKE_point_map_fit_grid(count, &x_length, &y_length))
    if (KOF_Console *console = KOF_Console::get_KOF_enabled_console())
      console->KOF_print_characters(KOF_C_String{note, uint32_t(std::strlen(note))});
  HKE_shape_set_undo_title(this, change_name, HKE_HISTORY_NONE);
  HKE_begin_change();
  source->set_HK_map_x_length(x_length);
  source->set_HK_map_y_length(y_length);
  // Each limit is taken on its own, so an unreadable one leaves that side of the grid where it
  // was.
  if (std::isfinite(limits[0])) source->set_HK_map_x_minimum(limits[0]);
  if (std::isfinite(limits[1])) source->set_HK_map_x_maximum(limits[1]);
  if (std::isfinite(limits[2])) source->set_HK_map_y_minimum(limits[2]);
  if (std::isfinite(limits[3])) source->set_HK_map_y_maximum(limits[3]);
  // Geometry is recomputed once the lengths and limits are all set, and the draw part fetches
  // after it.
  source->HK_update_geometry();
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Point_Map_Editor::HKE_apply_grid(ZQ_Root *) {
  // Null as the sender puts a report at the last field that failed. Nothing is applied unless all
  // six pass.
  if (!HKE_validate_grid_fields(nullptr)) return;
  fit_and_apply("Grid Metrics");
  // The lengths may have been fitted to the data, so the fields are filled again with what was
  // really stored.
  HKE_update_grid_fields();
  HKE_shape_send_refresh(this, "HKE_clear_coordinate_index");
}

// Fits the grid to the values after the data have changed. The same path as the grid button, but
// without the check beforehand or the refill of the fields.
void HKE_Point_Map_Editor::HKE_apply_data(ZQ_Root *) {
  fit_and_apply("Data");
  HKE_shape_send_refresh(this, "HKE_clear_coordinate_index");
}

void HKE_Point_Map_Editor::HKE_update_fill_type() { HKE_refresh_fill_type(); }

void HKE_Point_Map_Editor::HKE_update_stroke_unit_type() {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  const uint32_t mode = attributes ? attributes->get_HK_stroke_mode() : 0;
  HKE_shape_show_popup_index(stroke_unit_type_popup, mode);
  HKE_shape_show_button_state(stroke_unit_type_button, mode != 0 ? 1 : 0);
  // With stroke mode 0 the button is offered only if the map has angles. Once a mode is on it
  // stays enabled, so it can be switched off even when the angles are gone.
  const bool offered = mode != 0 || (source && source->get_HK_angles() && source->get_HK_angles()->length > 0);
  if (auto *button = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(stroke_unit_type_button)))
    button->set_HK_control_enabled(offered ? 1 : 0);
}

void HKE_Point_Map_Editor::HKE_set_fill_type(ZQ_Root *) {
  HKE_shape_set_undo_title(this, "Fill Type", HKE_HISTORY_NONE);
  HKE_begin_change();
  uint32_t mode = 0;
  // The popup offers the full list of modes and wins when it is there; the button can only choose
  // between 0 and 1. A popup without a selection counts as mode 0.
  if (fill_type_popup) {
    const uint32_t index = HKE_shape_popup_index(fill_type_popup);
    mode = index == 0xFFFFFFFFu ? 0 : index;
  } else {
    mode = HKE_shape_button_state(fill_type_button) ? 1 : 0;
  }
  if (attributes) attributes->set_HK_fill_mode(mode);
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Point_Map_Editor::HKE_set_stroke_unit_type(ZQ_Root *) {
  uint32_t mode = 0;
  // Here a popup without a selection cancels the action, before an undo step is named. The button
  // switches between mode 0 and mode 2.
  if (stroke_unit_type_popup) {
    const uint32_t index = HKE_shape_popup_index(stroke_unit_type_popup);
    if (index == 0xFFFFFFFFu) return;
    mode = index;
  } else {
    mode = HKE_shape_button_state(stroke_unit_type_button) ? 2 : 0;
  }
  HKE_shape_set_undo_title(this, "Stroke Unit Type", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (attributes) attributes->set_HK_stroke_mode(mode);
  // A new stroke mode changes how the map is drawn, not its data, so the view frame is updated and
  // no source data is fetched.
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->HK_update_view_frame();
  HKE_end_change();
}

// Brings the Map page up to date. The last call also hands the data range to the colour-map page
// and has it shown.
void HKE_Point_Map_Editor::HKE_show_map_tab() {
  HKE_update_fill_type();
  HKE_update_stroke_unit_type();
  HKE_update_amplitude_dimension();
  HKE_update_amplitude_unit();
  HKE_update_angle_dimension();
  HKE_update_angle_unit();
  HKE_update_color_map();
}

// ---- Units ----

namespace {

// The facility's units converter; without one, a converter of the
// process's own in English.
KOF_Units *hke_pmap_units(ZQ_Root *facility_object) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  if (KOF_Units *units = facility ? facility->get_KOT_units() : nullptr) return units;
  // Built on first use and kept for the process; the language guarantees that a local static is
  // initialised once, even with several threads.
  static KOF_Units *shared = [] {
    KOF_units_class_setup(1);
    auto *made = static_cast<KOF_Units *>((new KOF_Units)->KOF_init());
    made->KOF_load_unit_names(1);
    return made;
  }();
  return shared;
}

void hke_pmap_add_item(HK_Popup_Button_Qualifier *popup, KOF_Widestring *title) {
  // The popup is given a fresh copy of the name. A null name becomes an empty item instead of
  // being left out, so rows and list positions stay the same.
  ZQ_Ref<KOF_Widestring> copy((new KOF_Widestring)->KOF_init_from_utf8(title ? title->KOF_utf8_value() : std::string()));
  popup->HK_add_item_with_title(copy.get());
}

}  // namespace

// Shows the dimension of the amplitudes or angles; the flag says which. A popup row is the
// position of the dimension in the converter's list, and set_dimension turns it back into a code.
void HKE_Point_Map_Editor::update_dimension(bool amplitude) {
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(amplitude ? amplitude_dimension_popup
                                                                                           : angle_dimension_popup));
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  if (!popup || !source) return;
  // The list of dimensions is the same for any map, so it is filled once, while the popup is
  // empty. The unit popup has to be refilled at each update.
  if (popup->get_HK_item_count() == 0)
    if (KOF_Units *units = hke_pmap_units(get_KOT_user_facility()))
      if (KOF_Widestring_List *names = units->get_KOF_kind_names())
        for (uint32_t i = 0; i < names->length; ++i) hke_pmap_add_item(popup, names->KOF_widestring_list_element_at_index(i));
  const HK_Dimension_Unit unit = amplitude ? source->get_HK_amplitude_units() : source->get_HK_angle_units();
  const int32_t index = KOF_unit_kind_index_for_code(unit.dimension);
  // A code that isn't in the list gives a negative index, and the first row is selected instead.
  popup->HK_select_item_at_index(index < 0 ? 0 : uint32_t(index));
  popup->set_HK_control_enabled(edit_part && edit_part->get_KOT_is_geometry_editable() ? 1 : 0);
}

void HKE_Point_Map_Editor::update_unit(bool amplitude) {
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(amplitude ? amplitude_unit_popup
                                                                                           : angle_unit_popup));
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  if (!popup || !source) return;
  // The units depend on the dimension, so the old ones are thrown out. "No Unit" takes row 0,
  // which puts the unit at list position i in row i + 1.
  popup->HK_remove_all_items();
  ZQ_Ref<KOF_Widestring> none((new KOF_Widestring)->KOF_init_from_utf8("No Unit"));
  popup->HK_add_item_with_title(none.get());
  const HK_Dimension_Unit unit = amplitude ? source->get_HK_amplitude_units() : source->get_HK_angle_units();
  KOF_Units *units = hke_pmap_units(get_KOT_user_facility());
  if (units && unit.dimension != 0)
    if (KOF_Widestring_List *names = units->KOF_unit_names_of_kind(unit.dimension))
      for (uint32_t i = 0; i < names->length; ++i) {
        KOF_Widestring *name = names->KOF_widestring_list_element_at_index(i);
        ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(name ? name->KOF_utf8_value() : std::string()));
        ZQ_Ref<KOF_Widestring> symbol((new KOF_Widestring)->KOF_init_from_utf8(""));
        // Units with a symbol are listed as the name followed by the symbol in brackets; those
        // without one show the name alone.
        units->KOF_append_unit_symbol_unit(symbol.get(), KOF_make_unit(unit.dimension, KOF_unit_code_at_index(unit.dimension, i)));
        if (symbol->length) title->KOF_set_from_utf8(title->KOF_utf8_value() + " (" + symbol->KOF_utf8_value() + ")");
        popup->HK_add_item_with_title(title.get());
      }
  // Without a dimension there are no units to choose from, so the popup shows "No Unit" and is
  // disabled.
  if (unit.dimension == 0) {
    popup->HK_select_item_at_index(0);
    popup->set_HK_control_enabled(0);
    return;
  }
  const int32_t row = KOF_unit_index_in_kind(KOF_make_unit(unit.dimension, unit.unit));
  // One is added for the "No Unit" row: list position 2 is row 3. No unit, an unknown one, or a
  // row past the end of the popup all select row 0.
  popup->HK_select_item_at_index(unit.unit == 0 || row < 0 || uint32_t(row) + 1 >= popup->get_HK_item_count() ? 0 : uint32_t(row) + 1);
  popup->set_HK_control_enabled(edit_part && edit_part->get_KOT_is_geometry_editable() ? 1 : 0);
}

void HKE_Point_Map_Editor::set_dimension(bool amplitude) {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  const uint32_t index = HKE_shape_popup_index(amplitude ? amplitude_dimension_popup : angle_dimension_popup);
  if (!source || index == 0xFFFFFFFFu) return;
  // The unit is set back to none with each new dimension, because a unit code has meaning only
  // within its own dimension.
  const HK_Dimension_Unit unit = {KOF_unit_kind_code_at_index(index), 0};
  HKE_shape_set_undo_title(this, amplitude ? "Amplitude Dimension" : "Angle Dimension", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (amplitude) source->set_HK_amplitude_units(unit);
  else source->set_HK_angle_units(unit);
  HKE_end_change();
  // The unit popup still lists the units of the old dimension and is rebuilt. For the amplitude
  // the colour-map title changes as well, since it may carry the unit's symbol.
  update_unit(amplitude);
  if (amplitude) HKE_update_color_map();
}

void HKE_Point_Map_Editor::set_unit(bool amplitude) {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  const uint32_t item = HKE_shape_popup_index(amplitude ? amplitude_unit_popup : angle_unit_popup);
  if (!source || item == 0xFFFFFFFFu) return;
  HK_Dimension_Unit unit = amplitude ? source->get_HK_amplitude_units() : source->get_HK_angle_units();
  // The reverse of update_unit: row 0 means no unit, and row 3 is the unit at list position 2. The
  // dimension read from the source stays as it was.
  unit.unit = item == 0 ? 0 : KOF_unit_code_at_index(unit.dimension, item - 1);
  HKE_shape_set_undo_title(this, amplitude ? "Amplitude Unit" : "Angle Unit", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (amplitude) source->set_HK_amplitude_units(unit);
  else source->set_HK_angle_units(unit);
  HKE_end_change();
  if (amplitude) HKE_update_color_map();
}

// The named methods below choose between amplitude (true) and angle (false) and leave the work to
// the shared functions above.
void HKE_Point_Map_Editor::HKE_update_amplitude_dimension() { update_dimension(true); }
void HKE_Point_Map_Editor::HKE_update_amplitude_unit() { update_unit(true); }
void HKE_Point_Map_Editor::HKE_update_angle_dimension() { update_dimension(false); }
void HKE_Point_Map_Editor::HKE_update_angle_unit() { update_unit(false); }
void HKE_Point_Map_Editor::HKE_set_amplitude_dimension(ZQ_Root *) { set_dimension(true); }
void HKE_Point_Map_Editor::HKE_set_amplitude_unit(ZQ_Root *) { set_unit(true); }
void HKE_Point_Map_Editor::HKE_set_angle_dimension(ZQ_Root *) { set_dimension(false); }
void HKE_Point_Map_Editor::HKE_set_angle_unit(ZQ_Root *) { set_unit(false); }

// Gives the colour-map page the range of the map's values and its title, then has it show itself.
// The range must come first, as the page derives its previews and stepper ranges from it.
void HKE_Point_Map_Editor::HKE_update_color_map() {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(source_part);
  if (!color_map_surrogate || !source) return;
  color_map_surrogate->set_HKE_data_minimum(source->get_HK_value_minimum());
  color_map_surrogate->set_HKE_data_maximum(source->get_HK_value_maximum());
  std::string title = "Amplitude";
  const HK_Dimension_Unit unit = source->get_HK_amplitude_units();
  // The title is plain "Amplitude" until a unit is set, and then has the unit's symbol in brackets
  // after it.
  if (unit.unit != 0)
    if (KOF_Units *units = hke_pmap_units(get_KOT_user_facility())) {
      ZQ_Ref<KOF_Widestring> symbol((new KOF_Widestring)->KOF_init_from_utf8(""));
      units->KOF_append_unit_symbol_unit(symbol.get(), KOF_make_unit(unit.dimension, unit.unit));
      title += " (" + symbol->KOF_utf8_value() + ")";
    }
  // The surrogate's own string is rewritten in place, so whoever holds it sees the new title.
  if (KOF_Widestring *shown = color_map_surrogate->get_HKE_map_title()) shown->KOF_set_from_utf8(title);
  color_map_surrogate->KOT_update_controls();
}

extern "C" {
void HKE_color_map_editor_surrogate_class_setup(int32_t mode) {
  // Modes other than 1 do nothing in either setup function.
  if (mode != 1) return;
  hke_cmap_class_ready.store(true);
}
void HKE_point_map_editor_class_setup(int32_t mode) {
  // The exchange returns the old value, so just the first caller goes on. Fetching the editor
  // information here builds the record before an inspector first needs it.
  if (mode != 1 || hke_pmap_class_ready.exchange(true)) return;
  HKE_Point_Map_Editor::get_KOT_class_editor_information();
}
}
