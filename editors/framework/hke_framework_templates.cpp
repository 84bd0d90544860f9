/*
 * Holds the names of the controls on the framework's panel templates and writes template books
 * from them into a folder. The lists are static and end in null, some of them joined at compile
 * time from shared parts, so the pointers handed out stay valid for the whole run. Both writing
 * paths create the folder, switch the run mode to 1, prepare the font pool, write, and put the
 * earlier mode back. One path covers the fixed table, the other a single book described by its
 * caller.
 */
#include "editors/framework/hke_framework_templates.h"

#include "editors/framework/hke_template_controls.h"
#include "engine/documents/hk_sample_book.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>

namespace {

// Borrows its pointers and owns nothing, so the strings and the list have to outlive the entry.
struct HKE_Template_Entry {
  const char *name;
  double width;
  const char *const *registration_names;  // nil-terminated
};

// A list is passed on as a bare pointer without a count, so the closing null is the only sign of
// its end.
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
// Has no closing null; joining adds it. The size must equal the number of names: too small does
// not compile, while too large leaves null slots that would end a joined list early.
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
  // One slot more than the three sizes together. For k_hke_basic_names that is 31 + 23 + 8 + 1 =
  // 63: geometry fills slots 0 to 30, attributes 31 to 53, the extra names 54 to 61, and the null
  // sits in 62.
  std::array<const char *, A + B + C + 1> out{};
  std::size_t n = 0;
  for (const char *name : a) out[n++] = name;
  for (const char *name : b) out[n++] = name;
  for (const char *name : c) out[n++] = name;
  out[n] = nullptr;
  return out;
}

// Kept at namespace scope because the table below stores its data pointer.
constexpr auto k_hke_basic_names = hke_join_template_names(
    k_hke_geometry_panel_names, k_hke_attribute_panel_names,
    std::array<const char *, 8>{"clip_type_pub", "clip_type_button", "coordinate_index_pub", "is_editing_button",
                                "does_force_alternate_edit_button", "does_force_shift_edit_button", "help_webview",
                                "subtype_pub"});
// What a shape inspector's main tab carries beside its own controls: the
// stroke and fill controls first, then the geometry and the editing flags.
constexpr auto k_hke_shape_basic_names = hke_join_template_names(
    k_hke_attribute_panel_names, k_hke_geometry_panel_names,
    std::array<const char *, 7>{"clip_type_pub", "clip_type_button", "coordinate_index_pub", "is_editing_button",
                                "does_force_alternate_edit_button", "does_force_shift_edit_button", "subtype_pub"});
// The two text names land in slots 54 and 55, after the shared 54, and the null in 56.
constexpr auto k_hke_selection_names = hke_join_template_names(
    k_hke_geometry_panel_names, k_hke_attribute_panel_names,
    std::array<const char *, 2>{"font_name_label", "text_color_well"});

// The position here is the index that the two look-up functions take, so reordering changes what
// callers get. A new row needs a higher HKE_FRAMEWORK_TEMPLATE_COUNT to compile; a count above the
// rows would leave entries with null names.
const HKE_Template_Entry k_hke_templates[HKE_FRAMEWORK_TEMPLATE_COUNT] = {
    {"KOTE_Overview_Editor", 320, k_hke_overview_names},
    {"KOWE_Error_Editor", 320, k_hke_error_names},
    {"HKBE_Graphic_Editor", 320, k_hke_graphic_names},
    {"HKBE_Graphic_Editor_Help", 320, k_hke_help_names},
    {"HKBE_Metric_Graphic_Editor", 320, k_hke_metric_names},
    {"HKBE_Basic_Graphic_Editor", 320, k_hke_basic_names.data()},
    {"HKBE_Selection_Attributes_Editor", 320, k_hke_selection_names.data()},
};

uint8_t hke_template_write(const HKE_Template_Entry &entry, const std::string &root) {
  return HKE_write_template_controls(root, entry.name, entry.width, entry.registration_names);
}

}  // namespace

const char *HKE_framework_template_name_at(uint32_t index) {
  // Null past the last row lets a caller step the index up until the names run out.
  return index < HKE_FRAMEWORK_TEMPLATE_COUNT ? k_hke_templates[index].name : nullptr;
}

const char *const *HKE_framework_template_names_of(uint32_t index) {
  // Uses the same index as the name look-up, so the two answers for one index belong together.
  return index < HKE_FRAMEWORK_TEMPLATE_COUNT ? k_hke_templates[index].registration_names : nullptr;
}

// Gives the shape inspectors' list, not the one behind HKBE_Basic_Graphic_Editor: attributes come
// before geometry, and help_webview is absent.
const char *const *HKE_basic_panel_names() { return k_hke_shape_basic_names.data(); }

const char *const *HKE_geometry_panel_names() {
  // Joining with two empty lists serves only to add the closing null, making 32 slots of 31 names.
  // Static storage keeps the returned pointer valid after the return.
  static constexpr auto names =
      hke_join_template_names(k_hke_geometry_panel_names, std::array<const char *, 0>{}, std::array<const char *, 0>{});
  return names.data();
}

const char *const *HKE_attribute_panel_names() {
  // Built the same way: 23 names and the null make 24 slots.
  static constexpr auto names =
      hke_join_template_names(k_hke_attribute_panel_names, std::array<const char *, 0>{}, std::array<const char *, 0>{});
  return names.data();
}

uint8_t HKE_write_framework_templates(KOF_String *folder) {
  if (!folder || folder->length == 0) return 0;
  const std::string root = KOF_text(folder);
  std::error_code error;
  // The error_code form does not throw on a file system failure, and a folder that already exists
  // is no error.
  std::filesystem::create_directories(root, error);
  // The run mode outlives this call, so it is saved and restored. No return may be added between
  // the switch and the restore, or the program stays in mode 1.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  HK_ensure_font_pool();  // the controls' titles
  // Starts as success and is only ever lowered. If the third book fails, it is reported, the other
  // four are still tried and the result is 0.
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

uint8_t hke_write_book(KOF_String *folder, const char *name, double width, const char *const *registration_names) {
  // Name and list come from a caller here and not from the fixed table, so they are tested too,
  // before the folder or the run mode is touched.
  if (!folder || folder->length == 0 || !name || !registration_names) return 0;
  const std::string root = KOF_text(folder);
  std::error_code error;
  std::filesystem::create_directories(root, error);
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  HK_ensure_font_pool();  // the controls' titles
  // The temporary entry only borrows the caller's pointers, and only until the write returns.
  const uint8_t written = hke_template_write(HKE_Template_Entry{name, width, registration_names}, root);
  KOT_set_run_mode(saved_mode);
  // Reported once the run mode is back, unlike in the table loop, which reports while still in
  // mode 1.
  if (!written) KOF_console_printf("Panel template book %s could not be written in: %s\n", name, root.c_str());
  return written;
}

}  // namespace

uint8_t HKE_write_template_book(KOF_String *folder, const char *name, double width,
                                const char *const *registration_names) {
  // The caller's list has to end in null, as no count goes with it.
  return hke_write_book(folder, name, width, registration_names);
}
