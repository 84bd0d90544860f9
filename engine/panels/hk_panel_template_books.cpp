#include "engine/panels/hk_panel_template_books.h"
#include "engine/panels/hk_template_control_graphics.h"

#include "engine/controls/hk_button_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_image.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_path.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_class_information.h"
#include "engine/public/zqpublic_controls.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A control is the working control of the kind its name's suffix names
// (a pop-up, a button titled by the entry, a text field, a slider, a
// stepper, a label ...), made as the inspectors' pages make theirs; a
// check box is a button that holds a state.
// A cell is a group whose members the book lays out (see
// panel_books_cell_members) and whose program makes its public object. A
// colour map is a point map kept with a colour point map as its public
// object: bound in a panel, it paints the spectrum and picks from it.
// A caution is an image showing the caution picture (see
// panel_books_caution_png), which the book carries. A well group is a group
// control holding a grid of colour wells (see panel_books_fill_wells).
enum Panel_Shape : uint8_t { k_shape_rectangle, k_shape_path, k_shape_label, k_shape_image, k_shape_cell,
                             k_shape_color_map, k_shape_text_field, k_shape_bezel, k_shape_text_label,
                             k_shape_caution, k_shape_popup, k_shape_segments, k_shape_control, k_shape_check_box,
                             k_shape_well_group };

// One named graphic of a template page: its shape and frame (points,
// y growing upwards from the page's bottom).
struct Panel_Graphic {
  const char *name;
  Panel_Shape shape;
  double x0, y0, x1, y1;
  const char *program = nullptr;  // animated when given
  const char *title = nullptr;    // a label of this text is laid over the graphic
  bool keeps_right = false;       // keeps its distance to the page's right edge when the page widens
  bool keeps_top = false;         // keeps its distance to the page's top edge when the page grows
  const char *view_class = nullptr;  // a text field's kit class (the kit's own field when none)
};

// The menu's item button: its page's controller (the menu panel) fills
// it with the next item and answers the item after it, and the button
// repeats itself while there is one.
constexpr const char *k_item_button_program =
    "@@method(scope = class) (id) stored;\n"
    "@@method(scope = instance) (id) controller;\n"
    "@@method(scope = instance) (id) updateButton:(id)button;\n"
    "if ([[[Graphic stored] controller] updateButton: [Graphic stored]] != 0) [[Graphic stored] recur];\n"
    "else [[Graphic stored] stopRecur];\n";

// The alpha of a titled control's fill (see panel_books_add).
constexpr float k_control_fill_alpha = 0.02f;

struct Panel_Book {
  const char *name;
  uint32_t width, height;
  const Panel_Graphic *graphics;
  uint32_t count;
};

const Panel_Graphic k_background[] = {{"background_graphic", k_shape_path, 0, 0, 200, 100}};

// The alert: title and message above, the indicator (the caution picture)
// at the left, three buttons along the bottom (button 1, the default, at
// the right). The message is the kit's label, whose lines wrap at its
// width: a message of several lines shows whole.
const Panel_Graphic k_alert[] = {
    {"background_graphic", k_shape_rectangle, 0, 0, 280, 120},
    {"indicator_graphic", k_shape_caution, 10, 70, 42, 102},
    {"title_label", k_shape_label, 52, 90, 270, 110},
    {"message_label", k_shape_text_label, 52, 38, 270, 88},
    {"alert_3_button", k_shape_rectangle, 10, 8, 90, 32, nullptr, " "},
    {"alert_2_button", k_shape_rectangle, 100, 8, 180, 32, nullptr, " "},
    {"alert_1_button", k_shape_rectangle, 190, 8, 270, 32, nullptr, " "},
};

// The busy alert: the same with a wider indicator that animates.
const Panel_Graphic k_alert_busy[] = {
    {"background_graphic", k_shape_rectangle, 0, 0, 280, 120},
    {"indicator_graphic", k_shape_rectangle, 10, 62, 42, 102},
    {"title_label", k_shape_label, 52, 90, 270, 110},
    {"message_label", k_shape_text_label, 52, 38, 270, 88},
    {"alert_3_button", k_shape_rectangle, 10, 8, 90, 32, nullptr, " "},
    {"alert_2_button", k_shape_rectangle, 100, 8, 180, 32, nullptr, " "},
    {"alert_1_button", k_shape_rectangle, 190, 8, 270, 32, nullptr, " "},
};

// The menu list: one item button the list repeats per item (60 wide, one
// 30-point row; the panel sets the frames). The button is a bezel with its
// title over it, so that its behaviour shows the item's title.
const Panel_Graphic k_menu_item_members[] = {
    {"item_bezel", k_shape_bezel, 0, 0, 60, 30},
    {"item_title", k_shape_label, 0, 0, 60, 30, nullptr, " "},
};
const Panel_Graphic k_menu_items[] = {{"item_button", k_shape_cell, 0, 0, 60, 30, k_item_button_program}};

// Entering data: title, message, the field and enter/insert/cancel.
const Panel_Graphic k_enter_data[] = {
    {"background_graphic", k_shape_rectangle, 0, 0, 260, 140},
    {"title_label", k_shape_label, 10, 110, 250, 130},
    {"message_label", k_shape_label, 10, 80, 250, 106},
    {"data_text_field", k_shape_text_field, 10, 46, 250, 70},
    {"cancel_button", k_shape_rectangle, 10, 8, 80, 32},
    {"insert_button", k_shape_rectangle, 95, 8, 165, 32},
    {"enter_button", k_shape_rectangle, 180, 8, 250, 32},
};

// Modifying data: the same without the insert button.
const Panel_Graphic k_modify_data[] = {
    {"background_graphic", k_shape_rectangle, 0, 0, 260, 140},
    {"title_label", k_shape_label, 10, 110, 250, 130},
    {"message_label", k_shape_label, 10, 80, 250, 106},
    {"data_text_field", k_shape_text_field, 10, 46, 250, 70},
    {"cancel_button", k_shape_rectangle, 10, 8, 80, 32},
    {"enter_button", k_shape_rectangle, 180, 8, 250, 32},
};

// The information note: a title over its message.
const Panel_Graphic k_information[] = {
    {"background_graphic", k_shape_rectangle, 0, 0, 240, 90},
    {"title_label", k_shape_label, 10, 62, 230, 82},
    {"message_label", k_shape_label, 10, 8, 230, 58},
};

// The stepper: the value in a field beside the settings pop-up, on a
// slider between its bounds and as text, the increment note, the six step
// buttons (titled by the panel), revert and the rounding check box. The
// date stepper adds the unit pop-up beside the increment note. All are
// working controls.
#define HK_NUMBER_SELECTOR_CONTROLS                                                           \
  {"background_graphic", k_shape_rectangle, 0, 0, 240, 184},                                  \
      {"number_text_field", k_shape_control, 10, 150, 150, 174},                              \
      {"settings_pub", k_shape_control, 156, 150, 230, 174},                                  \
      {"number_slider", k_shape_control, 10, 124, 230, 144},                                  \
      {"minimum_label", k_shape_control, 10, 100, 70, 120},                                   \
      {"number_label", k_shape_control, 74, 100, 166, 120},                                   \
      {"maximum_label", k_shape_control, 170, 100, 230, 120},                                 \
      {"up_1_increment_button", k_shape_control, 10, 46, 58, 70, nullptr, "+1"},              \
      {"up_5_increment_button", k_shape_control, 62, 46, 110, 70, nullptr, "+5"},             \
      {"up_10_increment_button", k_shape_control, 114, 46, 162, 70, nullptr, "+10"},          \
      {"revert_button", k_shape_control, 166, 46, 230, 70, nullptr, "Revert"},                \
      {"down_1_increment_button", k_shape_control, 10, 16, 58, 40, nullptr, "\u22121"},       \
      {"down_5_increment_button", k_shape_control, 62, 16, 110, 40, nullptr, "\u22125"},      \
      {"down_10_increment_button", k_shape_control, 114, 16, 162, 40, nullptr, "\u221210"},   \
      {"integerize_button", k_shape_check_box, 166, 16, 234, 40, nullptr, "Integerize"}
const Panel_Graphic k_number_selector[] = {
    HK_NUMBER_SELECTOR_CONTROLS,
    {"increment_label", k_shape_control, 10, 76, 230, 96},
};
const Panel_Graphic k_date_selector[] = {
    HK_NUMBER_SELECTOR_CONTROLS,
    {"increment_label", k_shape_control, 10, 76, 120, 96},
    {"unit_type_pub", k_shape_control, 126, 76, 230, 96},
};
#undef HK_NUMBER_SELECTOR_CONTROLS

// The basic calculator: entry, result and note above, the keys in five rows.
const Panel_Graphic k_basic_calculator[] = {
    {"formula_text_field", k_shape_rectangle, 10, 250, 210, 274},
    {"number_text_field", k_shape_rectangle, 10, 222, 150, 246},
    {"info_label", k_shape_rectangle, 10, 196, 210, 218},
    {"settings_pub", k_shape_rectangle, 156, 222, 180, 246},
    {"integerize_button", k_shape_rectangle, 184, 222, 210, 246},
    {"all_clear_button", k_shape_rectangle, 10, 164, 50, 188},
    {"erase_to_left_button", k_shape_rectangle, 54, 164, 94, 188},
    {"sign_button", k_shape_rectangle, 98, 164, 138, 188},
    {"percent_button", k_shape_rectangle, 142, 164, 182, 188},
    {"seven_button", k_shape_rectangle, 10, 136, 50, 160},
    {"eight_button", k_shape_rectangle, 54, 136, 94, 160},
    {"nine_button", k_shape_rectangle, 98, 136, 138, 160},
    {"divide_button", k_shape_rectangle, 142, 136, 182, 160},
    {"four_button", k_shape_rectangle, 10, 108, 50, 132},
    {"five_button", k_shape_rectangle, 54, 108, 94, 132},
    {"six_button", k_shape_rectangle, 98, 108, 138, 132},
    {"multiply_button", k_shape_rectangle, 142, 108, 182, 132},
    {"one_button", k_shape_rectangle, 10, 80, 50, 104},
    {"two_button", k_shape_rectangle, 54, 80, 94, 104},
    {"three_button", k_shape_rectangle, 98, 80, 138, 104},
    {"subtract_button", k_shape_rectangle, 142, 80, 182, 104},
    {"zero_button", k_shape_rectangle, 10, 52, 50, 76},
    {"decimal_point_button", k_shape_rectangle, 54, 52, 94, 76},
    {"equal_button", k_shape_rectangle, 98, 52, 138, 76},
    {"add_button", k_shape_rectangle, 142, 52, 182, 76},
};

// The scientific calculator: the basic keys at the right, the function keys
// at the left in six columns.
const Panel_Graphic k_scientific_calculator[] = {
    {"formula_text_field", k_shape_rectangle, 10, 250, 440, 274},
    {"number_text_field", k_shape_rectangle, 10, 222, 300, 246},
    {"info_label", k_shape_rectangle, 10, 196, 440, 218},
    {"settings_pub", k_shape_rectangle, 310, 222, 340, 246},
    {"integerize_button", k_shape_rectangle, 350, 222, 380, 246},
    {"all_clear_button", k_shape_rectangle, 270, 164, 310, 188},
    {"erase_to_left_button", k_shape_rectangle, 314, 164, 354, 188},
    {"sign_button", k_shape_rectangle, 358, 164, 398, 188},
    {"percent_button", k_shape_rectangle, 402, 164, 442, 188},
    {"seven_button", k_shape_rectangle, 270, 136, 310, 160},
    {"eight_button", k_shape_rectangle, 314, 136, 354, 160},
    {"nine_button", k_shape_rectangle, 358, 136, 398, 160},
    {"divide_button", k_shape_rectangle, 402, 136, 442, 160},
    {"four_button", k_shape_rectangle, 270, 108, 310, 132},
    {"five_button", k_shape_rectangle, 314, 108, 354, 132},
    {"six_button", k_shape_rectangle, 358, 108, 398, 132},
    {"multiply_button", k_shape_rectangle, 402, 108, 442, 132},
    {"one_button", k_shape_rectangle, 270, 80, 310, 104},
    {"two_button", k_shape_rectangle, 314, 80, 354, 104},
    {"three_button", k_shape_rectangle, 358, 80, 398, 104},
    {"subtract_button", k_shape_rectangle, 402, 80, 442, 104},
    {"zero_button", k_shape_rectangle, 270, 52, 310, 76},
    {"decimal_point_button", k_shape_rectangle, 314, 52, 354, 76},
    {"equal_button", k_shape_rectangle, 358, 52, 398, 76},
    {"add_button", k_shape_rectangle, 402, 52, 442, 76},
    {"open_parenthesis_button", k_shape_rectangle, 10, 164, 48, 188},
    {"close_parenthesis_button", k_shape_rectangle, 52, 164, 90, 188},
    {"m_c_button", k_shape_rectangle, 94, 164, 132, 188},
    {"m_plus_button", k_shape_rectangle, 136, 164, 174, 188},
    {"m_minus_button", k_shape_rectangle, 178, 164, 216, 188},
    {"m_r_button", k_shape_rectangle, 220, 164, 258, 188},
    {"second_button", k_shape_rectangle, 10, 136, 48, 160},
    {"square_button", k_shape_rectangle, 52, 136, 90, 160},
    {"cube_button", k_shape_rectangle, 94, 136, 132, 160},
    {"power_of_y_button", k_shape_rectangle, 136, 136, 174, 160},
    {"power_of_e_button", k_shape_rectangle, 178, 136, 216, 160},
    {"power_of_10_button", k_shape_rectangle, 220, 136, 258, 160},
    {"reciprical_button", k_shape_rectangle, 10, 108, 48, 132},
    {"square_root_button", k_shape_rectangle, 52, 108, 90, 132},
    {"cube_root_button", k_shape_rectangle, 94, 108, 132, 132},
    {"y_root_button", k_shape_rectangle, 136, 108, 174, 132},
    {"ln_button", k_shape_rectangle, 178, 108, 216, 132},
    {"log_button", k_shape_rectangle, 220, 108, 258, 132},
    {"factorial_button", k_shape_rectangle, 10, 80, 48, 104},
    {"sin_button", k_shape_rectangle, 52, 80, 90, 104},
    {"cos_button", k_shape_rectangle, 94, 80, 132, 104},
    {"tan_button", k_shape_rectangle, 136, 80, 174, 104},
    {"e_button", k_shape_rectangle, 178, 80, 216, 104},
    {"ee_button", k_shape_rectangle, 220, 80, 258, 104},
    {"radian_button", k_shape_rectangle, 10, 52, 48, 76},
    {"sinh_button", k_shape_rectangle, 52, 52, 90, 76},
    {"cosh_button", k_shape_rectangle, 94, 52, 132, 76},
    {"tanh_button", k_shape_rectangle, 136, 52, 174, 76},
    {"pi_button", k_shape_rectangle, 178, 52, 216, 76},
    {"random_button", k_shape_rectangle, 220, 52, 258, 76},
    {"i_button", k_shape_rectangle, 10, 24, 48, 48},
    {"v_button", k_shape_rectangle, 52, 24, 90, 48},
};

// The unit formatter: prefix and suffix with their suggestions and unit pop-ups.
const Panel_Graphic k_unit_formatter[] = {
    {"prefix_text_field", k_shape_rectangle, 10, 110, 140, 134},
    {"suffix_text_field", k_shape_rectangle, 150, 110, 280, 134},
    {"suggested_prefix_button", k_shape_rectangle, 10, 80, 140, 104},
    {"suggested_suffix_button", k_shape_rectangle, 150, 80, 280, 104},
    {"dimension_prefix_pub", k_shape_rectangle, 10, 50, 140, 74},
    {"dimension_suffix_pub", k_shape_rectangle, 150, 50, 280, 74},
    {"unit_prefix_pub", k_shape_rectangle, 10, 20, 140, 44},
    {"unit_suffix_pub", k_shape_rectangle, 150, 20, 280, 44},
};

// The formula panel: the rows and formula labels over the formula field,
// the count field with its stepper, the examples pop-up, the builder and
// Compute buttons, and the prefix and suffix fields of text columns.
const Panel_Graphic k_formula_formatter[] = {
    {"number_of_rows_label", k_shape_rectangle, 10, 240, 330, 258},
    {"evaluation_count_text_field", k_shape_rectangle, 10, 210, 120, 234},
    {"evaluation_count_stepper", k_shape_rectangle, 124, 210, 144, 234},
    {"formula_label", k_shape_rectangle, 10, 184, 330, 202},
    {"formula_text_field", k_shape_rectangle, 10, 154, 330, 178},
    {"example_pub", k_shape_rectangle, 10, 124, 200, 148},
    {"builder_button", k_shape_rectangle, 210, 124, 330, 148},
    {"prefix_text_field", k_shape_rectangle, 10, 90, 165, 114},
    {"suffix_text_field", k_shape_rectangle, 175, 90, 330, 114},
    {"compute_button", k_shape_rectangle, 240, 10, 330, 34},
};

// The text formatter: the same.
const Panel_Graphic k_widestring_formatter[] = {
    {"prefix_text_field", k_shape_rectangle, 10, 110, 140, 134},
    {"suffix_text_field", k_shape_rectangle, 150, 110, 280, 134},
    {"suggested_prefix_button", k_shape_rectangle, 10, 80, 140, 104},
    {"suggested_suffix_button", k_shape_rectangle, 150, 80, 280, 104},
    {"dimension_prefix_pub", k_shape_rectangle, 10, 50, 140, 74},
    {"dimension_suffix_pub", k_shape_rectangle, 150, 50, 280, 74},
    {"unit_prefix_pub", k_shape_rectangle, 10, 20, 140, 44},
    {"unit_suffix_pub", k_shape_rectangle, 150, 20, 280, 44},
};

// The date formatter: the format field and pop-up and the two buttons above
// the prefix and suffix controls.
const Panel_Graphic k_date_formatter[] = {
    {"prefix_text_field", k_shape_rectangle, 10, 110, 140, 134},
    {"suffix_text_field", k_shape_rectangle, 150, 110, 280, 134},
    {"suggested_prefix_button", k_shape_rectangle, 10, 80, 140, 104},
    {"suggested_suffix_button", k_shape_rectangle, 150, 80, 280, 104},
    {"dimension_prefix_pub", k_shape_rectangle, 10, 50, 140, 74},
    {"dimension_suffix_pub", k_shape_rectangle, 150, 50, 280, 74},
    {"unit_prefix_pub", k_shape_rectangle, 10, 20, 140, 44},
    {"unit_suffix_pub", k_shape_rectangle, 150, 20, 280, 44},
    {"format_text_field", k_shape_rectangle, 10, 150, 180, 174},
    {"format_menu_pub", k_shape_rectangle, 190, 150, 280, 174},
    {"append_second_button", k_shape_rectangle, 10, 180, 140, 204},
    {"insert_quarter_button", k_shape_rectangle, 150, 180, 280, 204},
};

// The number formatter: kind, precision, scale, offset and the quantity note
// above the prefix and suffix controls.
const Panel_Graphic k_number_formatter[] = {
    {"prefix_text_field", k_shape_rectangle, 10, 110, 140, 134},
    {"suffix_text_field", k_shape_rectangle, 150, 110, 280, 134},
    {"suggested_prefix_button", k_shape_rectangle, 10, 80, 140, 104},
    {"suggested_suffix_button", k_shape_rectangle, 150, 80, 280, 104},
    {"dimension_prefix_pub", k_shape_rectangle, 10, 50, 140, 74},
    {"dimension_suffix_pub", k_shape_rectangle, 150, 50, 280, 74},
    {"unit_prefix_pub", k_shape_rectangle, 10, 20, 140, 44},
    {"unit_suffix_pub", k_shape_rectangle, 150, 20, 280, 44},
    {"format_type_pub", k_shape_rectangle, 10, 150, 140, 174},
    {"precision_text_field", k_shape_rectangle, 150, 150, 280, 174},
    {"scale_text_field", k_shape_rectangle, 10, 180, 140, 204},
    {"offset_text_field", k_shape_rectangle, 150, 180, 280, 204},
    {"quantity_type_label", k_shape_rectangle, 10, 210, 280, 230},
};
// The document status bar, one strip per layout: from the left the page
// stepper, magnification, tools, export and navigator stepper; from the
// right the inspector stepper, tabs, shortcuts, snap and grid; the
// crosshair, palette and manual buttons between the groups. The
// magnification pop-up shows the page's factor on itself. The right
// group keeps its distance to the right edge: the bar's view tracks the
// window's width, and its page's graphics are resized with it.
#define HK_STATUS_BAR_CONTROLS(W)                                                                       \
  {"page_index_stepper", k_shape_rectangle, 4, 5, 84, 30, nullptr, "Page"},                               \
      {"magnification_pub", k_shape_popup, 88, 5, 148, 30},                                               \
      {"tools_pub", k_shape_rectangle, 152, 5, 202, 30, nullptr, "Tools"},                                \
      {"export_pub", k_shape_rectangle, 206, 5, 256, 30, nullptr, "Export"},                              \
      {"navigator_stepper", k_shape_rectangle, 260, 5, 300, 30, nullptr, "Nav"},                          \
      {"crosshair_type_1_button", k_shape_rectangle, 304, 5, 329, 30, nullptr, "+"},                      \
      {"crosshair_type_2_button", k_shape_rectangle, 331, 5, 356, 30, nullptr, "#"},                      \
      {"crosshair_type_3_button", k_shape_rectangle, 358, 5, 383, 30, nullptr, "x"},                      \
      {"is_palette_button", k_shape_rectangle, 387, 5, 412, 30, nullptr, "P"},                            \
      {"show_manual_button", k_shape_rectangle, 416, 5, 441, 30, nullptr, "?"},                           \
      {"inspector_stepper", k_shape_rectangle, (W) - 44, 5, (W) - 4, 30, nullptr, "Insp", true},          \
      {"tabs_pub", k_shape_rectangle, (W) - 94, 5, (W) - 48, 30, nullptr, "Books", true},                 \
      {"inspector_shortcuts_pub", k_shape_rectangle, (W) - 154, 5, (W) - 98, 30, nullptr, "Go to", true}, \
      {"snap_to_grid_button", k_shape_rectangle, (W) - 183, 5, (W) - 158, 30, nullptr, "S", true},        \
      {"display_grid_button", k_shape_rectangle, (W) - 212, 5, (W) - 187, 30, nullptr, "G", true}

const Panel_Graphic k_status_bar_desktop[] = {HK_STATUS_BAR_CONTROLS(800)};
const Panel_Graphic k_status_bar_tablet[] = {HK_STATUS_BAR_CONTROLS(700)};
const Panel_Graphic k_status_bar_web[] = {HK_STATUS_BAR_CONTROLS(800)};
#undef HK_STATUS_BAR_CONTROLS

// The pointer read-out: the message label on the page's background.
const Panel_Graphic k_cursor_selector[] = {{"message_label", k_shape_rectangle, 2, 2, 118, 38}};

// The table cell edit panels: the text field and the Enter, Revert and
// Insert buttons in a row, the four move buttons under them.
const Panel_Graphic k_table_cell_edit[] = {
    {"background_graphic", k_shape_rectangle, 0, 0, 185, 56},
    {"edit_text_field", k_shape_text_field, 2, 30, 113, 54, nullptr, nullptr, false, false,
     "HKDN_Table_Cell_Edit_Text_Field"},
    {"enter_button", k_shape_rectangle, 115, 30, 137, 54},
    {"revert_button", k_shape_rectangle, 139, 30, 161, 54},
    {"insert_button", k_shape_rectangle, 163, 30, 183, 54},
    {"previous_column_button", k_shape_rectangle, 2, 2, 45, 26},
    {"previous_row_button", k_shape_rectangle, 47, 2, 90, 26},
    {"next_row_button", k_shape_rectangle, 92, 2, 135, 26},
    {"next_column_button", k_shape_rectangle, 137, 2, 183, 26},
};

// The inspector's strip: the inspected graphic's name along the top, the
// main pop-up (spanning, or the left half beside the component pop-up)
// under it, and the tab selector centred under them: a row of segments
// that grows to the editor's tabs, each a button titled with its tab. All
// keep their places under the top when the strip grows for the tabs.
const Panel_Graphic k_inspector_selectors[] = {
    {"widget_name_label", k_shape_label, 5, 55, 315, 75, nullptr, nullptr, false, true},
    {"main_pub", k_shape_popup, 5, 30, 315, 50},
    {"component_main_pub", k_shape_popup, 165, 30, 315, 50},
    {"tabloid_selector", k_shape_segments, 60, 4, 130, 26, nullptr, nullptr, false, true},
};

// The colour panel's spectrum page, from the top: the page pop-up and
// the revert button, the spectrum, the colour's swatch and name, the
// colour model and depiction pop-ups, the simple colours and affiliation
// pop-ups and five component rows (title, slider, stepper, field). Its
// controls are working ones, titled by the panel.
#define HK_COLOR_ROW(N, Y)                                                 \
  {"c" #N "_name_label", k_shape_control, 10, (Y), 72, (Y) + 20},          \
      {"c" #N "_slider", k_shape_control, 76, (Y), 200, (Y) + 20},         \
      {"c" #N "_stepper", k_shape_control, 204, (Y), 224, (Y) + 20},       \
      {"c" #N "_text_field", k_shape_control, 228, (Y), 300, (Y) + 20}
const Panel_Graphic k_color_spectrum[] = {
    {"background_graphic", k_shape_rectangle, 0, 0, 310, 392},
    {"spectrum_selector_pub", k_shape_control, 10, 362, 150, 384},
    {"revert_button", k_shape_control, 220, 362, 300, 384, nullptr, "Revert"},
    {"spectrum_point_map", k_shape_color_map, 10, 224, 300, 354},
    {"color_rectangle", k_shape_rectangle, 10, 192, 56, 216},
    {"name_text_field", k_shape_control, 62, 192, 300, 216},
    {"color_space_type_pub", k_shape_control, 10, 162, 150, 186},
    {"depiction_type_pub", k_shape_control, 160, 162, 300, 186},
    {"simple_colors_pub", k_shape_control, 10, 132, 150, 156},
    {"focused_type_pub", k_shape_control, 160, 132, 300, 156},
    HK_COLOR_ROW(1, 104), HK_COLOR_ROW(2, 80), HK_COLOR_ROW(3, 56), HK_COLOR_ROW(4, 32), HK_COLOR_ROW(5, 8),
};
#undef HK_COLOR_ROW

// The palettes page: the page pop-up, the palette wells, the colour
// names, the edit check box, the search field and the palette file
// buttons and reset.
const Panel_Graphic k_color_focused[] = {
    {"background_graphic", k_shape_rectangle, 0, 0, 310, 392},
    {"focused_selector_pub", k_shape_control, 10, 362, 150, 384},
    {"focused_group_control", k_shape_well_group, 10, 130, 300, 354},
    {"color_graph", k_shape_rectangle, 10, 100, 40, 124},
    {"focused_color_names_pub", k_shape_control, 46, 100, 300, 124},
    {"does_edit_button", k_shape_check_box, 10, 70, 80, 94, nullptr, "Edit"},
    {"search_text_field", k_shape_control, 86, 70, 300, 94},
    {"export_button", k_shape_control, 10, 10, 90, 34, nullptr, "Export"},
    {"import_button", k_shape_control, 96, 10, 176, 34, nullptr, "Import"},
    {"reset_pub", k_shape_control, 182, 10, 300, 34},
};

// The archive page: its page pop-up on the background.
const Panel_Graphic k_color_archive[] = {
    {"background_graphic", k_shape_rectangle, 0, 0, 310, 392},
    {"archive_selector_pub", k_shape_control, 10, 362, 150, 384},
};

// The font panel's three areas: one family label and one typeface label,
// whose programs repeat them once per family (typeface of the current
// family) at each animation step of their view, the panel filling each
// copy from the facility's font manager; and the controls.
constexpr const char *k_family_label_program =
    "@@method(scope = class) (id) stored;\n"
    "@@method(scope = instance) (id) controller;\n"
    "@@method(scope = instance) (id) updateFamilyLabel:(id)label;\n"
    "if ([[[Graphic stored] controller] updateFamilyLabel: [Graphic stored]] != 0) [[Graphic stored] recur];\n"
    "else [[Graphic stored] stopRecur];\n";
constexpr const char *k_typeface_label_program =
    "@@method(scope = class) (id) stored;\n"
    "@@method(scope = instance) (id) controller;\n"
    "@@method(scope = instance) (id) updateTypefaceLabel:(id)label;\n"
    "if ([[[Graphic stored] controller] updateTypefaceLabel: [Graphic stored]] != 0) [[Graphic stored] recur];\n"
    "else [[Graphic stored] stopRecur];\n";
const Panel_Graphic k_font_family[] = {
    {"family_name_label", k_shape_label, 0, 380, 180, 400, k_family_label_program}};
const Panel_Graphic k_font_typeface[] = {
    {"typeface_name_label", k_shape_label, 0, 250, 160, 270, k_typeface_label_program}};
const Panel_Graphic k_font_controls[] = {
    {"point_size_label", k_shape_rectangle, 10, 190, 80, 210},
    {"point_size_text_field", k_shape_rectangle, 84, 190, 130, 210},
    {"point_size_stepper", k_shape_rectangle, 134, 190, 150, 210},
    {"point_size_slider", k_shape_rectangle, 10, 164, 150, 184},
    {"font_name_label", k_shape_rectangle, 10, 138, 150, 158},
    {"number_of_families_label", k_shape_rectangle, 10, 112, 150, 132},
    {"number_of_typefaces_label", k_shape_rectangle, 10, 86, 150, 106},
    {"preferred_font_name_text_field", k_shape_rectangle, 10, 60, 150, 80},
    {"search_text_field", k_shape_rectangle, 10, 34, 150, 54},
};

// The spreadsheet selectors: the table line, the table pop-up and the
// column pop-ups (the bar chart's has all four, the label selector's the
// label column only).
const Panel_Graphic k_bar_chart_spreadsheet[] = {
    {"background_graphic", k_shape_rectangle, 0, 0, 260, 170},
    {"table_name_label", k_shape_rectangle, 10, 140, 250, 160},
    {"table_name_pub", k_shape_rectangle, 10, 112, 250, 134},
    {"x_column_index_pub", k_shape_rectangle, 10, 84, 250, 106},
    {"y_column_index_pub", k_shape_rectangle, 10, 56, 250, 78},
    {"label_column_index_pub", k_shape_rectangle, 10, 28, 250, 50},
    {"reverse_key_column_index_pub", k_shape_rectangle, 10, 2, 250, 24},
};
const Panel_Graphic k_label_spreadsheet[] = {
    {"background_graphic", k_shape_rectangle, 0, 0, 260, 100},
    {"table_name_label", k_shape_rectangle, 10, 70, 250, 90},
    {"table_name_pub", k_shape_rectangle, 10, 40, 250, 62},
    {"label_column_index_pub", k_shape_rectangle, 10, 8, 250, 30},
};
// The table converters: the information line and the three instruction
// lines at the top, the preset, delimiter and element type pop-ups with
// the option buttons, the two count fields, Cancel and Convert.
#define HK_TABLE_CONVERTER_CONTROLS                                               \
  {"background_graphic", k_shape_rectangle, 0, 0, 420, 300},                      \
      {"information_label", k_shape_rectangle, 10, 272, 410, 292},                \
      {"contiguous_instructions_1_label", k_shape_rectangle, 10, 246, 410, 264},  \
      {"contiguous_instructions_2_label", k_shape_rectangle, 10, 228, 410, 246},  \
      {"contiguous_instructions_3_label", k_shape_rectangle, 10, 210, 410, 228},  \
      {"preset_type_pub", k_shape_rectangle, 10, 176, 200, 200},                  \
      {"contiguous_delimiter_type_pub", k_shape_rectangle, 10, 146, 200, 170},    \
      {"noncontiguous_delimiter_type_pub", k_shape_rectangle, 210, 146, 410, 170}, \
      {"is_single_column_contiguous_button", k_shape_rectangle, 210, 176, 410, 200}, \
      {"does_delete_button", k_shape_rectangle, 10, 116, 200, 140},               \
      {"element_type_pub", k_shape_rectangle, 210, 116, 410, 140},                \
      {"is_first_sequence_header_button", k_shape_rectangle, 10, 86, 200, 110},   \
      {"is_interleaved_button", k_shape_rectangle, 210, 86, 410, 110},            \
      {"number_of_rows_text_field", k_shape_rectangle, 10, 50, 200, 74},          \
      {"number_of_columns_text_field", k_shape_rectangle, 210, 50, 410, 74},      \
      {"cancel_button", k_shape_rectangle, 220, 10, 310, 34},                     \
      {"convert_button", k_shape_rectangle, 320, 10, 410, 34}
const Panel_Graphic k_table_converter[] = {HK_TABLE_CONVERTER_CONTROLS};
#undef HK_TABLE_CONVERTER_CONTROLS

constexpr const char k_selector_cell_hit_area[] = "cell_hit_area";
// The hit area's opacity: the least a hit test by painting sees.
constexpr float k_selector_cell_hit_alpha = 1.0f / 255.0f;

// The tool palette's cell: 40 points square at the page's top left, a frame
// and the tool's image; its program places it and repeats it over the page.
constexpr const char *k_selector_cell_program =
    "@@method(scope = class) (id) stored;\n"
    "@@method(scope = instance) (void) reset;\n"
    "[[HKFN_Graphic_Selector_Cell_State stored] reset];\n";
const Panel_Graphic k_selector_cell_members[] = {
    {"cell_frame", k_shape_rectangle, 1, 1, 39, 39},
    {"cell_image", k_shape_image, 4, 4, 36, 36},
    // Filled but not to be seen: a press anywhere in the cell hits it,
    // whatever the tool's picture leaves transparent (or when it has none).
    {k_selector_cell_hit_area, k_shape_rectangle, 1, 1, 39, 39},
};
const Panel_Graphic k_graphic_selector[] = {{"selector_cell", k_shape_cell, 0, 40, 40, 80, k_selector_cell_program}};
const Panel_Graphic k_graphic_selector_popover[] = {
    {"selector_cell", k_shape_cell, 0, 120, 40, 160, k_selector_cell_program}};

// The navigator's row: background, image, title, detail and status mark
// across one 32-point row; the program fills it with the next entry.
constexpr const char *k_navigator_cell_program =
    "@@method(scope = class) (id) stored;\n"
    "@@method(scope = instance) (void) reset;\n"
    "[[HKFN_Graphic_Navigator_Cell_State stored] reset];\n";
const Panel_Graphic k_navigator_cell_members[] = {
    {"row_background", k_shape_rectangle, 0, 0, 200, 32},
    {"row_image", k_shape_image, 4, 4, 28, 28},
    {"row_title_label", k_shape_label, 32, 8, 150, 26},
    {"row_detail_label", k_shape_label, 150, 8, 188, 26},
    {"row_indicator", k_shape_rectangle, 190, 12, 198, 20},
};
const Panel_Graphic k_graphic_navigator[] = {{"navigator_cell", k_shape_cell, 0, 0, 200, 32, k_navigator_cell_program}};

template <uint32_t N>
constexpr Panel_Book book(const char *name, uint32_t width, uint32_t height, const Panel_Graphic (&graphics)[N]) {
  return Panel_Book{name, width, height, graphics, N};
}

const Panel_Book k_panel_books[HK_PANEL_TEMPLATE_COUNT] = {
    book("HKF_Selector_Inspector_Background", 200, 100, k_background),
    book("HKF_Alert_Selector", 280, 120, k_alert),
    book("HKF_Alert_Selector_Busy", 280, 120, k_alert_busy),
    book("HKF_Menu_Selector_Items", 60, 30, k_menu_items),
    book("HKF_Enter_Data_Selector", 260, 140, k_enter_data),
    book("HKF_Modify_Data_Selector", 260, 140, k_modify_data),
    book("HKF_Information_Selector", 240, 90, k_information),
    book("HKF_Number_Selector", 240, 184, k_number_selector),
    book("HKF_Date_Selector", 240, 184, k_date_selector),
    book("HKF_Basic_Calculator_Selector", 220, 284, k_basic_calculator),
    book("HKF_Scientific_Calculator_Selector", 450, 284, k_scientific_calculator),
    book("HKF_Unit_Formatter_Selector", 290, 144, k_unit_formatter),
    book("HKF_Widestring_Formatter_Selector", 290, 144, k_widestring_formatter),
    book("HKF_Date_Formatter_Selector", 290, 214, k_date_formatter),
    book("HKF_Number_Formatter_Selector", 290, 240, k_number_formatter),
    book("HKF_Document_Status_Bar_desktop", 800, 35, k_status_bar_desktop),
    book("HKF_Document_Status_Bar_tablet", 700, 35, k_status_bar_tablet),
    book("HKF_Document_Status_Bar_web", 800, 35, k_status_bar_web),
    book("HKF_Cursor_Selector", 120, 40, k_cursor_selector),
    book("HKD_Table_Cell_Edit_UI", 185, 56, k_table_cell_edit),
    book("HKD_Table_Data_Cell_Edit_UI", 185, 56, k_table_cell_edit),
    book("HKD_Table_Header_Cell_Edit_UI", 185, 56, k_table_cell_edit),
    book("HKF_Inspector_Selectors", 320, 80, k_inspector_selectors),
    book("HKF_Color_Selector_Spectrum", 310, 392, k_color_spectrum),
    book("HKF_Color_Selector_Focused", 310, 392, k_color_focused),
    book("HKF_Color_Selector_Archive", 310, 392, k_color_archive),
    book("HKFN_Font_Selector_Family", 180, 400, k_font_family),
    book("HKFN_Font_Selector_Typeface", 160, 270, k_font_typeface),
    book("HKFN_Font_Selector_Controls", 160, 220, k_font_controls),
    book("HKD_Bar_Chart_Spreadsheet_Selector", 260, 170, k_bar_chart_spreadsheet),
    book("HKD_Label_Spreadsheet_Selector", 260, 100, k_label_spreadsheet),
    book("HKD_Table_Importer", 420, 300, k_table_converter),
    book("HKD_Table_Exporter", 420, 300, k_table_converter),
    book("HKF_Formula_Formatter_Selector", 340, 268, k_formula_formatter),
    book("HKFN_Graphic_Selector", 640, 80, k_graphic_selector),
    book("HKFN_Graphic_Selector_popover", 320, 160, k_graphic_selector_popover),
    book("HKFN_Graphic_Navigator", 200, 32, k_graphic_navigator),
};

void panel_books_print(const std::string &text) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{text.data(), static_cast<uint32_t>(text.size())});
}

HK_Class_Information *panel_books_information_of(Panel_Shape shape) {
  switch (shape) {
    case k_shape_path: return HK_Path::HK_class_information();
    case k_shape_label: return HK_Label::HK_class_information();
    case k_shape_image:
    case k_shape_caution: return HK_Image::HK_class_information();
    case k_shape_cell:
    case k_shape_popup:
    case k_shape_segments:
    case k_shape_well_group: return HK_Group::HK_class_information();
    case k_shape_color_map: return HK_Point_Map::HK_class_information();
    case k_shape_text_field:
    case k_shape_text_label: return HK_Adapter_Graphic::HK_class_information();
    case k_shape_bezel: return HK_Polygon::HK_class_information();
    default: return HK_Rectangle::HK_class_information();
  }
}

// The caution picture, drawn here in pixels twice the 32-point box it
// fills: a rounded amber triangle with a dark rim and a black "!". Empty
// when it cannot be drawn.
constexpr uint32_t k_caution_side = 64;

std::vector<uint8_t> panel_books_caution_png() {
  std::vector<uint8_t> png;
  cairo_surface_t *surface = ZQP_pixel_surface_create(k_caution_side, k_caution_side);
  if (!surface) return png;
  cairo_t *cr = cairo_create(surface);
  cairo_scale(cr, k_caution_side / 64.0, k_caution_side / 64.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  auto triangle = [cr] {
    cairo_move_to(cr, 32, 8);
    cairo_line_to(cr, 59, 55);
    cairo_line_to(cr, 5, 55);
    cairo_close_path(cr);
  };
  // The rim, then the amber face over it, its corners rounded by a wide
  // stroke of its own colour.
  triangle();
  cairo_set_source_rgb(cr, 0.48, 0.35, 0.0);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  triangle();
  cairo_set_source_rgb(cr, 0.96, 0.72, 0.0);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // The exclamation mark.
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_set_line_width(cr, 6);
  cairo_move_to(cr, 32, 24);
  cairo_line_to(cr, 32, 39);
  cairo_stroke(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 32, 47.5, 3.6, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_destroy(cr);
  ZQP_Image *image = ZQP_image_adopting_surface(surface);
  if (!image) return png;
  if (!ZQP_image_encode(image, ZQP_IMAGE_PNG, &png)) png.clear();
  ZQP_image_release(image);
  return png;
}

// An image graphic shows the caution picture, its bytes in the image's
// link (so the book carries them), with neither fill nor stroke.
uint8_t panel_books_show_caution(KOT_Graphic_Master *graphic) {
  auto *source = dynamic_cast<HK_Image_Source *>(graphic->source_part);
  auto *draw = dynamic_cast<HK_Image_Draw *>(graphic->draw_part);
  const std::vector<uint8_t> png = panel_books_caution_png();
  if (!source || !draw || png.empty()) return 0;
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(png.data(), uint32_t(png.size())));
  auto *link = (new KOT_Document_Link)->KOT_init_with_owner_document(nullptr, nullptr);
  link->set_KOTN_link_data(bytes.get());
  source->set_HK_image_link(link);  // takes the making reference
  ZQ_Ref<KOI_Image> picture((new KOI_Image)->KOI_init_with_bytes_type(bytes.get(), KOT_IMAGE_TYPE_PNG));
  if (!picture.get() || picture->get_KOI_data_type() <= 0) return 0;
  draw->take_image_from(picture.take());
  draw->set_HK_image_data_type(KOT_IMAGE_TYPE_PNG);
  if (draw->attributes) {
    draw->attributes->fill_mode = 0;
    draw->attributes->stroke_mode = 0;
  }
  draw->HK_pull_source_data();
  return 1;
}

// A graphic of the entry under the parent: framed, named and, with a
// program, animated; nil when it cannot be made.
KOT_Graphic_Master *panel_books_make(const Panel_Graphic &entry, KOT_Graphic_Master *parent, double dx, double dy) {
  HK_Class_Information *information = panel_books_information_of(entry.shape);
  KOT_Graphic_Master *graphic = nullptr;
  if (entry.shape == k_shape_color_map)
    // As the creation tool makes it: its cells filled, not outlined.
    graphic = dynamic_cast<KOT_Graphic_Master *>(
        HK_Point_Map_Edit::HK_new_graphic_of_kind_variant_parent(HK_Point_Map::KOF_class_record(), 0, parent));
  else if (information)
    graphic = information->HK_new_graphic_with_parent(parent);
  if (!graphic || !graphic->source_part) return nullptr;
  // A text field is an adapter showing the interface kit's text field; a
  // text label one showing its label, whose lines wrap at its width.
  if (entry.shape == k_shape_text_field || entry.shape == k_shape_text_label) {
    auto *adapter = dynamic_cast<HK_Adapter_Source *>(graphic->source_part);
    if (!adapter) {
      graphic->KOF_release();
      return nullptr;
    }
    ZQ_Ref<KOF_String> view_class(KOF_new_string(
        entry.shape == k_shape_text_field ? (entry.view_class ? entry.view_class : "KOI_Text_Field") : "KOI_Label"));
    adapter->set_HK_view_class_name(view_class.get());
    adapter->set_HK_view_mode(HK_ADAPTER_NAMED_CLASS);
  }
  if (entry.shape == k_shape_bezel) {
    // A bezel's outline, filled white: a press anywhere inside hits it.
    auto *polygon = dynamic_cast<HK_Polygon_Source *>(graphic->source_part);
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part);
    if (!polygon || !polygon->get_HK_points() || !draw || !draw->attributes) {
      graphic->KOF_release();
      return nullptr;
    }
    HK_build_bezel_outline(polygon->get_HK_points(), 0, KOT_Rectangle{{entry.x0 + dx, entry.y0 + dy}, {entry.x1 + dx, entry.y1 + dy}});
    polygon->HK_update_geometry();
    draw->attributes->fill_mode = HK_FILL_WINDING;
    if (draw->attributes->fill_color) draw->attributes->fill_color->color = KOT_Color_Record{0, 1, 1, 1, 1, 0, 0, -1};
    draw->HK_pull_source_data();
  } else if (entry.shape != k_shape_cell) {
    graphic->source_part->HK_set_frame({{entry.x0 + dx, entry.y0 + dy}, {entry.x1 + dx, entry.y1 + dy}});
    if (entry.name == k_selector_cell_hit_area)
      if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part); draw && draw->attributes) {
        draw->attributes->stroke_mode = 0;
        draw->attributes->fill_mode = HK_FILL_WINDING;
        if (draw->attributes->fill_color)
          draw->attributes->fill_color->color = KOT_Color_Record{0, 1, 1, 1, k_selector_cell_hit_alpha, 0, 0, -1};
      }
    if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
    // A cell is a control of its panel, never a shape the user drags
    // about: its presses and hovers go to its public object (a draggable
    // graphic would have the layer edit it instead).
    if (graphic->edit_part) graphic->edit_part->set_KOT_drag_type(0);
  }
  if (entry.shape == k_shape_caution && !panel_books_show_caution(graphic)) {
    graphic->KOF_release();
    return nullptr;
  }
  // Its left margin takes up a widening of the page.
  if (entry.keeps_right && graphic->container_part) graphic->container_part->set_KOT_flexible_min_x_margin(1);
  if (entry.keeps_top && graphic->container_part) graphic->container_part->set_KOT_flexible_min_y_margin(1);
  ZQ_Ref<KOF_String> name(KOF_new_string(entry.name));
  if (KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part()) edit->KOT_set_registration_name_controller_name(name.get(), nullptr);
  // The name the book keeps (the binder registers the graphic by it).
  ZQ_Ref<KOF_Widestring> kept((new KOF_Widestring)->KOF_init_from_utf8(entry.name));
  if (graphic->name_part) graphic->name_part->set_KOT_widget_name(kept.get());
  if (entry.shape == k_shape_color_map) {
    // The book keeps the public object; its behaviour (which fills the
    // map with the spectrum) is made when a panel binds the graphic.
    KOT_Graphic_Script *script = graphic->get_KOT_script_part();
    if (!script) {
      graphic->KOF_release();
      return nullptr;
    }
    script->set_KOT_public_object((new ZQPUBLIC_ColorPointMap)->init_HK_with_master(graphic));
  }
  if (entry.program) {
    KOT_Graphic_Script *script = graphic->get_KOT_script_part();
    if (!script) {
      graphic->KOF_release();
      return nullptr;
    }
    // The script part takes the made string over.
    script->set_KOT_program_text(KOF_new_string(entry.program));
    script->set_KOT_is_animating(1);
  }
  return graphic;
}

uint8_t panel_books_fill_label(KOT_Graphic_Master *label, const Panel_Graphic &entry, const char *utf8);

// The members of a cell: the selector's, the navigator's or the menu
// item's, by its program; a titled member label gets the panel font.
template <uint32_t N>
uint8_t panel_books_fill_cell(KOT_Graphic_Master *cell, KOT_Graphic_Master *layer, const Panel_Graphic (&members)[N],
                              double dx, double dy) {
  auto *source = dynamic_cast<HK_Group_Source *>(cell->source_part);
  HK_Graphic_List *list = source ? source->get_HK_graphic_list() : nullptr;
  if (!list) return 0;
  for (const Panel_Graphic &member : members) {
    // Made in the layer (its coordinates), then handed to the group.
    KOT_Graphic_Master *made = panel_books_make(member, layer, dx, dy);
    if (!made) return 0;
    if (member.shape == k_shape_label && member.title) {
      const Panel_Graphic placed{member.name, member.shape, member.x0 + dx, member.y0 + dy, member.x1 + dx, member.y1 + dy};
      if (!panel_books_fill_label(made, placed, member.title)) {
        made->KOF_release();
        return 0;
      }
    }
    list->HK_add_graphic(made);  // the group keeps the making reference
  }
  return 1;
}

// A label's font and text, in the entry's frame; 0 when the font cover
// has no font for it.
uint8_t panel_books_fill_label(KOT_Graphic_Master *label, const Panel_Graphic &entry, const char *utf8) {
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  KOT_Font *font = facility && facility->get_KOT_font_cover()
                       ? facility->get_KOT_font_cover()->KOT_font_named_utf8_size("Helvetica", 11)
                       : nullptr;
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!font || !source) return 0;
  source->font = font;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8));
  source->HK_set_text_superscript_range(text.get(), {0, 0});
  source->HK_update_text_bounds(0);
  source->HK_set_frame({{entry.x0, entry.y0}, {entry.x1, entry.y1}});
  if (label->draw_part) label->draw_part->HK_pull_source_data();
  return 1;
}

// A bezel with a title on it, in a group whose public object the book
// keeps (the behaviour made from it writes titles into the label).
uint8_t panel_books_fill_bezel_group(KOT_Graphic_Master *popup, KOT_Graphic_Master *layer, const Panel_Graphic &entry,
                                     ZQ_Root *public_object) {
  ZQ_Ref<ZQ_Root> kept(public_object);
  auto *source = dynamic_cast<HK_Group_Source *>(popup->source_part);
  HK_Graphic_List *list = source ? source->get_HK_graphic_list() : nullptr;
  KOT_Graphic_Script *script = popup->get_KOT_script_part();
  if (!list || !script) return 0;
  const std::string bezel_name = std::string(entry.name) + "_bezel", label_name = std::string(entry.name) + "_label";
  const Panel_Graphic bezel{bezel_name.c_str(), k_shape_bezel, entry.x0, entry.y0, entry.x1, entry.y1};
  const Panel_Graphic title{label_name.c_str(), k_shape_label, entry.x0 + 3, entry.y0, entry.x1 - 3, entry.y1};
  KOT_Graphic_Master *face = panel_books_make(bezel, layer, 0, 0);
  if (!face) return 0;
  list->HK_add_graphic(face);  // the group keeps the making reference
  KOT_Graphic_Master *label = panel_books_make(title, layer, 0, 0);
  if (!label || !panel_books_fill_label(label, title, " ")) {
    if (label) label->KOF_release();
    return 0;
  }
  // The title sits at the middle of the bezel's height.
  if (auto *draw = dynamic_cast<HK_Label_Draw *>(label->draw_part)) {
    draw->set_HK_text_alignment(4);
    draw->HK_pull_source_data();
  }
  list->HK_add_graphic(label);
  script->set_KOT_public_object(kept.take());
  if (popup->source_part) popup->source_part->HK_update_geometry();
  if (popup->draw_part) popup->draw_part->HK_pull_source_data();
  return 1;
}

// A pop-up: a bezel with the chosen item's title on it.
uint8_t panel_books_fill_popup(KOT_Graphic_Master *popup, KOT_Graphic_Master *layer, const Panel_Graphic &entry) {
  return panel_books_fill_bezel_group(popup, layer, entry, (new ZQPUBLIC_Menu)->init_HK_with_master(popup));
}

// A row of segments: a group control whose cell grid repeats its one
// segment, a titled bezel button as wide as the entry, once per title
// (the group's behaviour sets the count and the titles, and fits each
// segment to its title).
uint8_t panel_books_fill_segments(KOT_Graphic_Master *group, KOT_Graphic_Master *layer, const Panel_Graphic &entry) {
  auto *source = dynamic_cast<HK_Group_Source *>(group->source_part);
  HK_Graphic_List *list = source ? source->get_HK_graphic_list() : nullptr;
  HK_Cell_Grid *grid = source ? source->get_HK_layout_cells() : nullptr;
  KOT_Graphic_Script *script = group->get_KOT_script_part();
  if (!list || !grid || !script) return 0;
  const std::string name = std::string(entry.name) + "_segment";
  const Panel_Graphic segment{name.c_str(), k_shape_popup, entry.x0, entry.y0, entry.x1, entry.y1};
  KOT_Graphic_Master *made = panel_books_make(segment, layer, 0, 0);
  if (!made || !panel_books_fill_bezel_group(made, layer, segment, (new ZQPUBLIC_Button)->init_HK_with_master(made))) {
    if (made) made->KOF_release();
    return 0;
  }
  // The title in the middle, with room around it when the segment fits
  // itself to it.
  HK_Graphic_List *faces = HK_children_of(made);
  KOT_Graphic_Master *title = faces && faces->get_HK_graphic_count() > 1 ? faces->HK_graphic_at_index(1) : nullptr;
  if (auto *label = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr) {
    label->set_HK_text_margin(KOT_Point{6, 4});
    if (auto *draw = dynamic_cast<HK_Label_Draw *>(title->draw_part)) {
      draw->set_HK_text_alignment(5);
      draw->HK_pull_source_data();
    }
  }
  if (made->edit_part) made->edit_part->set_KOT_drag_type(0);
  list->HK_add_graphic(made);  // the group keeps the making reference
  grid->set_HK_cell_adjust_count(1);
  grid->set_HK_text_alignment(HK_CELL_ALIGN_CENTER_MIDDLE);
  script->set_KOT_public_object((new ZQPUBLIC_GroupControl)->init_HK_with_master(group));
  if (group->source_part) group->source_part->HK_update_geometry();
  if (group->draw_part) group->draw_part->HK_pull_source_data();
  if (group->edit_part) group->edit_part->set_KOT_drag_type(0);
  return 1;
}

// The palette wells: a grid of colour wells, 16 points square on an
// 18-point pitch, filled row by row from the top left (well i shows palette
// entry i), enough for the largest palette the panel shows; the group is a
// group control, its members the wells.
constexpr double k_palette_well_pitch = 18;
constexpr double k_palette_well_side = 16;

uint8_t panel_books_fill_wells(KOT_Graphic_Master *group, KOT_Graphic_Master *layer, const Panel_Graphic &entry) {
  auto *source = dynamic_cast<HK_Group_Source *>(group->source_part);
  HK_Graphic_List *list = source ? source->get_HK_graphic_list() : nullptr;
  KOT_Graphic_Script *script = group->get_KOT_script_part();
  if (!list || !script) return 0;
  const auto columns = uint32_t((entry.x1 - entry.x0) / k_palette_well_pitch);
  const auto rows = uint32_t((entry.y1 - entry.y0) / k_palette_well_pitch);
  const double inset = (k_palette_well_pitch - k_palette_well_side) / 2;
  for (uint32_t row = 0; row < rows; ++row)
    for (uint32_t column = 0; column < columns; ++column) {
      const double x0 = entry.x0 + inset + k_palette_well_pitch * column;
      const double y1 = entry.y1 - inset - k_palette_well_pitch * row;
      KOT_Graphic_Master *well = HK_new_template_control(
          layer, ZQP_Layout_Control::color_well, {{x0, y1 - k_palette_well_side}, {x0 + k_palette_well_side, y1}}, "", false);
      if (!well) return 0;
      if (well->edit_part) well->edit_part->set_KOT_drag_type(0);
      list->HK_add_graphic(well);  // the group keeps the making reference
    }
  script->set_KOT_public_object((new ZQPUBLIC_GroupControl)->init_HK_with_master(group));
  if (group->source_part) group->source_part->HK_update_geometry();
  if (group->draw_part) group->draw_part->HK_pull_source_data();
  if (group->edit_part) group->edit_part->set_KOT_drag_type(0);
  return 1;
}

// The title of a control: a label of the entry's text in the control's
// frame, inset a little, laid under it (the control, clear, stays the
// one named and the one a press hits).
uint8_t panel_books_add_title(const Panel_Graphic &entry, KOT_Graphic_Master *layer, HK_Simple_Content_Index *index) {
  const std::string name = std::string(entry.name) + "_title";
  const Panel_Graphic title{name.c_str(), k_shape_label, entry.x0 + 3, entry.y0 + 5, entry.x1 - 3, entry.y1 - 5,
                            nullptr, nullptr, entry.keeps_right};
  KOT_Graphic_Master *label = panel_books_make(title, layer, 0, 0);
  if (!panel_books_fill_label(label, title, entry.title)) {
    if (label) label->KOF_release();
    return 0;
  }
  index->HK_register_graphic(label);  // the layer keeps the making reference
  return 1;
}

KOT_Graphic_Master *panel_books_add(const Panel_Graphic &entry, KOT_Graphic_Master *layer, HK_Simple_Content_Index *index) {
  if (entry.shape == k_shape_control || entry.shape == k_shape_check_box) {
    const KOT_Rectangle frame{{entry.x0, entry.y0}, {entry.x1, entry.y1}};
    KOT_Graphic_Master *control = HK_new_template_control(layer, ZQP_layout_control_of_name(entry.name), frame,
                                                          entry.title ? entry.title : "", entry.shape == k_shape_check_box);
    if (!control) return nullptr;
    HK_name_template_graphic(control, entry.name);
    index->HK_register_graphic(control);  // the layer keeps the making reference
    return control;
  }
  // The title lies under its control, so that presses hit the control.
  if (entry.title && !panel_books_add_title(entry, layer, index)) return nullptr;
  KOT_Graphic_Master *graphic = panel_books_make(entry, layer, 0, 0);
  if (!graphic) return nullptr;
  // A text the panel sets (an alert's title and message) is a label with
  // the panel font, blank until then.
  if (entry.shape == k_shape_label && !panel_books_fill_label(graphic, entry, " ")) {
    graphic->KOF_release();
    return nullptr;
  }
  if (entry.shape == k_shape_popup && !panel_books_fill_popup(graphic, layer, entry)) {
    graphic->KOF_release();
    return nullptr;
  }
  if (entry.shape == k_shape_segments && !panel_books_fill_segments(graphic, layer, entry)) {
    graphic->KOF_release();
    return nullptr;
  }
  if (entry.shape == k_shape_well_group && !panel_books_fill_wells(graphic, layer, entry)) {
    graphic->KOF_release();
    return nullptr;
  }
  if (entry.shape == k_shape_cell) {
    const uint8_t filled =
        entry.program == k_selector_cell_program ? panel_books_fill_cell(graphic, layer, k_selector_cell_members, entry.x0, entry.y0)
        : entry.program == k_item_button_program ? panel_books_fill_cell(graphic, layer, k_menu_item_members, entry.x0, entry.y0)
                                                 : panel_books_fill_cell(graphic, layer, k_navigator_cell_members, entry.x0, entry.y0);
    if (!filled) {
      graphic->KOF_release();
      return nullptr;
    }
    if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
    // A cell is a control of its panel, never a shape the user drags
    // about: its presses and hovers go to its public object (a draggable
    // graphic would have the layer edit it instead).
    if (graphic->edit_part) graphic->edit_part->set_KOT_drag_type(0);
  }
  // A titled control is filled with a white so faint that the title
  // beneath it shows, yet a press anywhere inside it hits it (the hit test
  // counts painted pixels: an unfilled shape is hit on its outline only,
  // a fully clear fill nowhere).
  if (entry.title)
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part); draw && draw->attributes) {
      draw->attributes->fill_mode = HK_FILL_WINDING;
      if (draw->attributes->fill_color)
        draw->attributes->fill_color->color = KOT_Color_Record{0, 1, 1, 1, k_control_fill_alpha, 0, 0, -1};
      draw->HK_pull_source_data();
    }
  // The layer keeps the making reference.
  index->HK_register_graphic(graphic);
  return graphic;
}

uint8_t panel_books_write(const Panel_Book &entry, const std::string &root) {
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(entry.width, entry.height));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  if (!layer) return 0;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  for (uint32_t i = 0; i < entry.count; ++i)
    if (!panel_books_add(entry.graphics[i], layer, index.get())) return 0;
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  ZQ_Ref<KOF_String> path(KOF_new_string(root + "/" + entry.name + ".zqibook"));
  return document->KOTN_write_document_to(path.get()) ? 1 : 0;
}

}  // namespace

const char *HK_panel_template_name_at(uint32_t index) {
  return index < HK_PANEL_TEMPLATE_COUNT ? k_panel_books[index].name : nullptr;
}

uint8_t HK_write_panel_template_books(KOF_String *folder) {
  if (!folder || folder->length == 0) return 0;
  const std::string root = KOF_text(folder);
  std::error_code error;
  std::filesystem::create_directories(root, error);
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  HK_ensure_font_pool();  // the controls' titles
  uint8_t written = 1;
  for (const Panel_Book &entry : k_panel_books) {
    if (panel_books_write(entry, root)) continue;
    panel_books_print(std::string("Panel template book ") + entry.name + " could not be written in: " + root + "\n");
    written = 0;
  }
  KOT_set_run_mode(saved_mode);
  return written;
}
