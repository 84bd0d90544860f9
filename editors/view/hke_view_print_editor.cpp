/*
 * Runs the print tab of the graphic view editor: it shows a document's print record in text
 * fields, popups and buttons, and writes the user's edits back to it. Attaching takes the record
 * from the document or creates one there, and the show methods then copy it into the controls.
 * Edits go the other way: typed values are checked where a rule applies, stored in the record, and
 * in many actions passed on by write_platform. Printing goes through a helper kept by the
 * document, or through the user facility, and the helper's finish call leads to an alert unless
 * the run ended as done.
 */
#include "editors/view/hke_view_print_editor.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/canvas/hk_magnification.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/panels/hk_panel_sends.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_printing.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

ZQ_DEFINE_CLASS(HKE_Graphic_View_Print_Editor, HKE_Graphic_View_Panel_Editor, {}, {})

namespace {

// Shared by the imageable area and paper size actions. This text answers input that does not read
// as a finite number, and the next one answers a finite number under 1, so 0.5 gets the second.
constexpr const char *k_hke_print_not_positive = "The value must be a valid positive decimal number.\n";
constexpr const char *k_hke_print_below_one = "The value must be greater than or equal to at least 1 point.\n";

// A field's text as a whole sheet number; empty or unreadable text reads as
// no sheet.
uint32_t hke_print_parse_sheet(const std::string &text) {
  // Blanks and tabs around the number are ignored, so " 12 " reads as 12, while a field holding
  // nothing else counts as empty.
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return HKE_PRINT_NO_SHEET;
  size_t end = text.find_last_not_of(" \t");
  const std::string digits = text.substr(begin, end - begin + 1);
  // Ten digits are at most 9,999,999,999, so the 64-bit sum below cannot overflow. The limit
  // counts leading zeros too: eleven digits read as no sheet even if the number itself is small.
  if (digits.empty() || digits.size() > 10) return HKE_PRINT_NO_SHEET;
  uint64_t value = 0;
  for (char c : digits) {
    // A sign, a decimal point or an inner blank makes the whole text unreadable, so "-3" and "2.5"
    // give no sheet, not 3 or 2.
    if (c < '0' || c > '9') return HKE_PRINT_NO_SHEET;
    value = value * 10 + uint64_t(c - '0');
  }
  // Clamping here means a real sheet number is always below HKE_PRINT_NO_SHEET.
  // HKE_validate_first_sheet depends on that when it compares the first sheet with an empty last
  // sheet.
  return value >= HKE_PRINT_NO_SHEET ? HKE_PRINT_NO_SHEET : uint32_t(value);
}

// Users count sheets from 1 and the record counts from 0, with -1 for no sheet: 5 becomes 4, while
// 0 and HKE_PRINT_NO_SHEET both become -1. show_sheet does the reverse.
int32_t hke_print_index_of_sheet(uint32_t number) {
  return number == 0 || number == HKE_PRINT_NO_SHEET ? -1 : int32_t(number - 1);
}

// Callers must allow for 0xFFFFFFFF, which store_count and HKE_defaults_action treat as no
// selected item.
uint32_t hke_print_item(ZQ_Root *popup) { return HKE_shape_popup_index(popup); }

// A popup of three choices (pagination, border): item 1 or 2, else 0.
uint32_t hke_print_choice(uint32_t item) { return item == 1 || item == 2 ? item : 0; }

}  // namespace

// Builds the sheet summary from the record's variant. Variant 2 with 6 tiles and 4 pages gives
// "Inter Sheet - 6 Tiles;4 Available Pages"; variant 1 with 3 pages and selection mode 1 gives
// "Whole View;3 Available Pages". An empty result, for variant 1 with one page and a mode above 4,
// tells the caller to leave its label alone.
std::string HKE_print_inter_sheet_text(uint32_t variant, uint32_t tiles, uint32_t selection_mode, uint32_t pages) {
  const std::string count = HKE_view_unsigned_text(pages);
  switch (variant) {
    case 3:
      return "Inter Sheet (Determined By Pagination)";
    case 2:
      if (tiles == 1 && pages == 1) return "Inter Sheet - Single Tile";
      return "Inter Sheet - " + HKE_view_unsigned_text(tiles) + " Tiles;" + count + " Available Pages";
    case 1:
      if (pages == 1) {
        // Modes 3 and 4 are what HKE_page_range_type_action stores for its second and third items,
        // and mode 1 is what it stores for the first, which is why the wording splits at 2.
        if (selection_mode >= 2 && selection_mode <= 4) return "Single Page Whole View (Inter Sheet Not Used)";
        if (selection_mode < 2) return "Whole View (Inter Sheet Not Used)";
        return "";
      }
      if (selection_mode >= 2 && selection_mode <= 4) return "Whole View;" + count + " Pages";
      if (selection_mode < 2) return "Whole View;" + count + " Available Pages";
      return "Whole View;" + count;
    default:
      return "Image (Determined By Imaging)";
  }
}

// Turns the helper's run state into the alert message. The result is a string literal and never
// null, since unlisted states get the general message, so callers can pass it straight on and must
// not free it.
const char *HKE_print_error_text(uint32_t state) {
  switch (state) {
    case 2: return "Printing Cancelled.";
    case 3: return "Printer not configured.";
    case 5: return "There are no printable graphics. If you wish to print a blank page then at least make the "
                   "background printable.";
    case 8: return "The print information type has not been set.";
    case 101: return "Printing encountered a system error.";
    default: return "Unknown printer error.";
  }
}

// Maps a count to its item in the popups that list 1 to 10: 1 gives item 0 and 4 gives item 3.
// Zero and negative counts show as 1, and counts above 10 show as 10; only the display is capped,
// the record keeps its value.
uint32_t HKE_print_count_item(int32_t count) {
  if (count <= 1) return 0;
  return count >= 10 ? 9 : uint32_t(count - 1);
}

// ---- Set-up ----

HKE_Graphic_View_Print_Editor *HKE_Graphic_View_Print_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                               uint32_t index) {
  HKE_Graphic_View_Panel_Editor::KOT_init_with_user_facility_index(facility, index);
  // There is no record until KOT_attach_to_graphic finds one, and the show methods do nothing
  // while this is null.
  print_info = nullptr;
  return this;
}

KOF_String *HKE_Graphic_View_Print_Editor::HKE_overview_template_name() {
  // Made on the first call and shared by all later calls and all editors of this class, so callers
  // must not change or release it.
  static KOF_String *const name = KOF_new_string("HKF_Graphic_View_Metadata_Overview");
  return name;
}

void HKE_Graphic_View_Print_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  // Each row ties a control's name to the member that receives it and to the action it sends, or
  // to none. The names are plain strings that the compiler does not check against the methods, so
  // a renamed action has to be changed here as well. The imageable, paper size and margin fields
  // share one action per group, so those actions either look at the sender or read the whole
  // group.
  const Binding bindings[] = {
      {"print_info_type_pub", &print_info_type_pub, "HKE_print_info_type_action:"},
      {"printer_name_label", &printer_name_label, nullptr},
      {"job_name_text_field", &job_name_text_field, "HKE_job_name_action:"},
      {"imageable_rectangle_text_field", &imageable_rectangle_text_field, nullptr},
      {"imageable_x_minimum_text_field", &imageable_x_minimum_text_field, "HKE_imageable_field_action:"},
      {"imageable_y_minimum_text_field", &imageable_y_minimum_text_field, "HKE_imageable_field_action:"},
      {"imageable_width_text_field", &imageable_width_text_field, "HKE_imageable_field_action:"},
      {"imageable_height_text_field", &imageable_height_text_field, "HKE_imageable_field_action:"},
      {"paper_name_text_field", &paper_name_text_field, nullptr},
      {"paper_width_text_field", &paper_width_text_field, "HKE_paper_size_field_action:"},
      {"paper_height_text_field", &paper_height_text_field, "HKE_paper_size_field_action:"},
      {"left_margin_text_field", &left_margin_text_field, "HKE_margin_field_action:"},
      {"right_margin_text_field", &right_margin_text_field, "HKE_margin_field_action:"},
      {"bottom_margin_text_field", &bottom_margin_text_field, "HKE_margin_field_action:"},
      {"top_margin_text_field", &top_margin_text_field, "HKE_margin_field_action:"},
      {"left_margin_label", &margin_labels[0], nullptr},
      {"right_margin_label", &margin_labels[1], nullptr},
      {"bottom_margin_label", &margin_labels[2], nullptr},
      {"top_margin_label", &margin_labels[3], nullptr},
      {"orientation_pub", &orientation_pub, "HKE_orientation_action:"},
      {"inter_sheet_label", &inter_sheet_label, nullptr},
      {"first_sheet_text_field", &first_sheet_text_field, "HKE_first_sheet_action:"},
      {"last_sheet_text_field", &last_sheet_text_field, "HKE_last_sheet_action:"},
      {"print_all_sheets_button", &print_all_sheets_button, "HKE_print_all_sheets_action:"},
      {"page_range_type_pub", &page_range_type_pub, "HKE_page_range_type_action:"},
      {"horizontal_pagination_pub", &horizontal_pagination_pub, "HKE_horizontal_pagination_action:"},
      {"vertical_pagination_pub", &vertical_pagination_pub, "HKE_vertical_pagination_action:"},
      {"horizontally_centered_button", &horizontally_centered_button, "HKE_horizontally_centered_action:"},
      {"vertically_centered_button", &vertically_centered_button, "HKE_vertically_centered_action:"},
      {"scale_factor_text_field", &scale_factor_text_field, "HKE_scale_factor_action:"},
      {"reverse_sheet_order_button", &reverse_sheet_order_button, "HKE_reverse_sheet_order_action:"},
      {"images_across_pub", &images_across_pub, "HKE_images_across_action:"},
      {"images_down_pub", &images_down_pub, "HKE_images_down_action:"},
      {"number_of_copies_pub", &number_of_copies_pub, "HKE_number_of_copies_action:"},
      {"border_type_pub", &border_type_pub, "HKE_border_type_action:"},
      {"printer_type_pub", &printer_type_pub, "HKE_printer_type_action:"},
      {"defaults_pub", &defaults_pub, "HKE_defaults_action:"},
      {"print_button", &print_button, "HKE_print_action:"},
      {"apply_button", &apply_button, "HKE_apply_action:"},
  };
  // The count is taken from the table itself, so rows can be added or removed without touching
  // this call.
  bind(bindings, sizeof bindings / sizeof bindings[0]);
}

void HKE_Graphic_View_Print_Editor::HKE_build_tabs() {
  // The refresh method is passed by name, so HKE_refresh_tab cannot be renamed without changing
  // this string.
  build_single_tab("HKFE_Graphic_View_Print_Editor", 0, nullptr, "HKE_refresh_tab");
}

void HKE_Graphic_View_Print_Editor::HKE_update_controls() {
  HKE_Editor::HKE_update_controls();
  // One field stands for the whole tab: if it is not in the host, none of the set-up below is
  // done.
  if (!in_host(imageable_rectangle_text_field)) return;
  for (ZQ_Root *field : {imageable_rectangle_text_field, job_name_text_field, paper_name_text_field})
    format_field(field, 1, TEXT_FORMATTER);
  for (ZQ_Root *field : {imageable_x_minimum_text_field, imageable_y_minimum_text_field, imageable_width_text_field,
                         imageable_height_text_field, paper_width_text_field, paper_height_text_field,
                         left_margin_text_field, right_margin_text_field, bottom_margin_text_field,
                         top_margin_text_field, scale_factor_text_field})
    format_field(field, 2, NUMBER_FORMATTER);
  // Sheet numbers get the integer formatter because hke_print_parse_sheet accepts digits only,
  // while the measurements above may have fractions.
  for (ZQ_Root *field : {first_sheet_text_field, last_sheet_text_field}) format_field(field, 2, INTEGER_FORMATTER);
  // Paper and imageable values start out locked but can still be selected and copied.
  // HKE_printer_type_action unlocks this same group of fields when its item 2 is picked, so the
  // two lists have to stay alike.
  for (ZQ_Root *field : {imageable_rectangle_text_field, imageable_x_minimum_text_field, imageable_y_minimum_text_field,
                         imageable_width_text_field, imageable_height_text_field, paper_name_text_field,
                         paper_width_text_field, paper_height_text_field})
    if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) {
      text->set_KOI_is_selectable(1);
      text->set_KOI_is_editable(0);
    }
  HKE_view_set_placeholder(paper_name_text_field, "No Printer Paper Selected");
  // A blank last sheet is a valid entry, stored as -1, and the placeholder tells the user what
  // leaving it blank means.
  HKE_view_set_placeholder(last_sheet_text_field, "All Sheets");
  // The order matters: items 0 to 2 stand for variants 1 to 3, both in HKE_show_print_info_type
  // and in HKE_print_info_type_action.
  static const char *const k_types[] = {"Whole View", "Tiled View", "Printer Paginated", "Image (Other)"};
  HKE_view_fill_popup(print_info_type_pub, k_types, 4);
  // The last item can be shown for a record of another variant, but it is disabled so that the
  // user cannot pick it.
  HKE_view_enable_popup_item(print_info_type_pub, 3, 0);
  static const char *const k_orientations[] = {"Portrait", "Landscape"};
  HKE_view_fill_popup(orientation_pub, k_orientations, 2);
  // The item index is itself the stored pagination value, 0, 1 or 2, so reordering these names
  // would change the meaning of existing records. The border names below work the same way.
  static const char *const k_paginations[] = {"Auto", "Fit", "Clip"};
  HKE_view_fill_popup(horizontal_pagination_pub, k_paginations, 3);
  HKE_view_fill_popup(vertical_pagination_pub, k_paginations, 3);
  // Item n stands for the count n + 1. A longer list would also need a higher cap in
  // HKE_print_count_item, which stops at item 9.
  static const char *const k_counts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  for (ZQ_Root *popup : {images_across_pub, images_down_pub, number_of_copies_pub})
    HKE_view_fill_popup(popup, k_counts, 10);
  static const char *const k_borders[] = {"None", "Absolute", "Relative"};
  HKE_view_fill_popup(border_type_pub, k_borders, 3);
  // The first entry is the title of the pull-down and not a choice, so HKE_defaults_action
  // subtracts one from the selected index.
  static const char *const k_defaults[] = {"Defaults", "Whole View", "Tiled View", "Paginated - US Letter",
                                           "System Paginated"};
  HKE_view_fill_popup(defaults_pub, k_defaults, 5);
  // Makes this editor the delegate of these popups, which is what brings the HK_control methods
  // below into play. Popups without an HK_Control_Qualifier are passed over.
  for (ZQ_Root *popup : {print_info_type_pub, orientation_pub, horizontal_pagination_pub, vertical_pagination_pub,
                         images_across_pub, images_down_pub, number_of_copies_pub})
    if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(popup)))
      behaviour->set_HK_delegate(this);
  if (HKE_facility_kind() == 2) HKE_view_enable(printer_type_pub, 0);
}

// Answers yes for any item, so the delegate role filters nothing out of the popups.
uint8_t HKE_Graphic_View_Print_Editor::HK_control_should_include_item_at_index_flags(ZQ_Root *, ZQ_Root *, uint32_t,
                                                                                    uint32_t) {
  return 1;
}

void HKE_Graphic_View_Print_Editor::HK_control_did_highlight_item(ZQ_Root *, ZQ_Root *) {}

void HKE_Graphic_View_Print_Editor::HK_control_did_begin_panel(ZQ_Root *) {}

void HKE_Graphic_View_Print_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor::HKE_collect_key_views(list);
  // The order of this list is the order in which the fields are appended as key views, so a new
  // field belongs at the place where the user should reach it.
  for (ZQ_Root *field : {imageable_rectangle_text_field, job_name_text_field, imageable_x_minimum_text_field,
                         imageable_y_minimum_text_field, imageable_width_text_field, imageable_height_text_field,
                         paper_name_text_field, paper_width_text_field, paper_height_text_field,
                         left_margin_text_field, right_margin_text_field, bottom_margin_text_field,
                         top_margin_text_field, first_sheet_text_field, last_sheet_text_field,
                         scale_factor_text_field})
    HKE_append_key_view(list, field);
}

void HKE_Graphic_View_Print_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Graphic_View_Panel_Editor::KOT_attach_to_graphic(object);
  // The document is read only after the base class has handled the attach. If it cannot hold
  // controls, print_info is left as it was.
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  if (!holder) return;
  print_info = dynamic_cast<KOT_Print_Info *>(holder->get_KOTN_print_info());
  if (!print_info) {
    // The document keeps the new record.
    print_info = static_cast<KOT_Print_Info *>((new KOT_Print_Info)->KOF_init());
    holder->set_KOTN_print_info(print_info);
  }
}

void HKE_Graphic_View_Print_Editor::KOT_forget_object(ZQ_Root *object) {
  // The pointer is only borrowed from the document, so it is cleared and not deleted. Clearing it
  // before the base call means that a show method reached during that call finds no record and
  // returns.
  print_info = nullptr;
  HKE_Graphic_View_Panel_Editor::KOT_forget_object(object);
}

// Called after a field of the record has changed, so that the system print information is made
// from the new values. It does nothing without a record.
void HKE_Graphic_View_Print_Editor::write_platform() {
  if (print_info) print_info->KOT_make_system_print_info();
}

// ---- Showing ----

void HKE_Graphic_View_Print_Editor::HKE_refresh_tab() {
  if (!print_info) return;
  // A record seen for the first time has no system print information yet. It is made and then
  // loaded before any show method runs, so the controls display the values as they stand after
  // loading.
  if (!print_info->has_system_print_info) {
    print_info->KOT_make_system_print_info();
    print_info->KOT_load_system_print_info();
  }
  HKE_show_print_info_type();
  HKE_show_printer_label();
  HKE_show_job_name();
  HKE_show_paper_name();
  HKE_show_paper_size();
  HKE_show_imageable_rectangle();
  HKE_show_orientation();
  HKE_show_scale_factor();
  HKE_show_margins();
  HKE_show_inter_sheet_label();
  HKE_show_first_sheet();
  HKE_show_last_sheet();
  HKE_show_print_all_sheets();
  HKE_show_page_range_type();
  HKE_show_horizontal_pagination();
  HKE_show_vertical_pagination();
  HKE_show_horizontally_centered();
  HKE_show_vertically_centered();
  HKE_show_reverse_sheet_order();
  HKE_show_images_across();
  HKE_show_images_down();
  HKE_show_number_of_copies();
  HKE_show_border_type();
  // Comes last, once all controls hold their new values.
  HKE_reset_inspector_page();
}

void HKE_Graphic_View_Print_Editor::HKE_show_print_info_type() {
  if (!print_info) return;
  const uint32_t variant = print_info->variant;
  // Variants 1, 2 and 3 select items 0, 1 and 2. Any other variant, 0 included, selects item 3,
  // the disabled image entry.
  HKE_shape_show_popup_index(print_info_type_pub, variant >= 1 && variant <= 3 ? variant - 1 : 3);
}

void HKE_Graphic_View_Print_Editor::HKE_show_printer_label() {
  if (!print_info) return;
  const uint32_t variant = print_info->variant;
  // Variants 1 and 2 name no printer, and variant 3 shows the printer's name when there is one.
  // For other variants the label keeps its previous text.
  if (variant == 1 || variant == 2) {
    HKE_show_label_text(printer_name_label, "Paper Definitions", 0);
  } else if (variant == 3) {
    const std::string printer = print_info->printer_name ? print_info->printer_name->KOF_utf8_value() : "";
    HKE_show_label_text(printer_name_label, printer.empty() ? "Printer Paper Definitions" : "Printer: " + printer, 0);
  }
}

void HKE_Graphic_View_Print_Editor::HKE_show_job_name() {
  if (!print_info) return;
  const std::string job = KOF_text(print_info->job_title);
  HKE_view_show_field_text(job_name_text_field, job);
  // Without a job title the document's name appears as the placeholder. It is only a hint: the
  // field stays empty and the record's title is not filled in.
  if (job.empty()) {
    auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
    auto *named = dynamic_cast<KOT_Document *>(document);
    KOF_String *name = named ? named->get_KOTN_name() : nullptr;
    (void)holder;
    HKE_view_set_placeholder(job_name_text_field, name ? KOF_text(name).c_str() : "");
  }
}

void HKE_Graphic_View_Print_Editor::HKE_show_imageable_rectangle() {
  if (!print_info) return;
  // The record keeps two corners, while the separate fields show origin and size. Corners (18, 18)
  // and (594, 774) appear as x 18, y 18, width 576 and height 756; the combined field shows the
  // four corner values as they are.
  const KOT_Rectangle r = print_info->imageable_rect;
  HKE_view_show_field_text(imageable_rectangle_text_field,
                           HKE_view_double_text(r.minimum.x) + " " + HKE_view_double_text(r.minimum.y) + " " +
                               HKE_view_double_text(r.maximum.x) + " " + HKE_view_double_text(r.maximum.y));
  HKE_shape_show_field_double(imageable_x_minimum_text_field, r.minimum.x);
  HKE_shape_show_field_double(imageable_y_minimum_text_field, r.minimum.y);
  HKE_shape_show_field_double(imageable_width_text_field, r.maximum.x - r.minimum.x);
  HKE_shape_show_field_double(imageable_height_text_field, r.maximum.y - r.minimum.y);
}

void HKE_Graphic_View_Print_Editor::HKE_show_paper_name() {
  // Without a localized name the field is left untouched rather than emptied.
  if (print_info && print_info->localized_paper_name)
    HKE_view_show_field_text(paper_name_text_field, print_info->localized_paper_name->KOF_utf8_value());
}

void HKE_Graphic_View_Print_Editor::HKE_show_paper_size() {
  if (!print_info) return;
  HKE_shape_show_field_double(paper_width_text_field, print_info->paper_size.x);
  HKE_shape_show_field_double(paper_height_text_field, print_info->paper_size.y);
}

void HKE_Graphic_View_Print_Editor::HKE_show_orientation() {
  // Only the value 2 counts as landscape; everything else shows as portrait.
  // HKE_orientation_action writes 2 or 1 to match.
  if (print_info) HKE_shape_show_popup_index(orientation_pub, print_info->orientation == 2 ? 1 : 0);
}

void HKE_Graphic_View_Print_Editor::HKE_show_scale_factor() {
  if (print_info) HKE_shape_show_field_double(scale_factor_text_field, print_info->scale);
}

void HKE_Graphic_View_Print_Editor::HKE_show_margins() {
  if (!print_info) return;
  HKE_shape_show_field_double(left_margin_text_field, print_info->left_margin);
  HKE_shape_show_field_double(right_margin_text_field, print_info->right_margin);
  HKE_shape_show_field_double(top_margin_text_field, print_info->top_margin);
  HKE_shape_show_field_double(bottom_margin_text_field, print_info->bottom_margin);
}

void HKE_Graphic_View_Print_Editor::HKE_show_inter_sheet_label() {
  if (!print_info) return;
  auto *holder = dynamic_cast<KOT_Document *>(document);
  // A document that is not a KOT_Document counts as having one page. The number of tiles is
  // columns times rows, so 3 by 2 is reported as 6.
  const uint32_t pages = holder ? holder->get_KOTN_highest_page_number() : 1;
  const std::string text = HKE_print_inter_sheet_text(print_info->variant, print_info->tile_columns * print_info->tile_rows,
                                                      print_info->page_selection_mode, pages);
  // An empty text means there is no wording for this combination, and the label keeps what it
  // showed before.
  if (!text.empty()) HKE_show_label_text(inter_sheet_label, text, 3);
}

// Shows a stored index counted from 0 as a sheet number counted from 1: index 4 becomes "5". The
// value -1 has to be tested first, as it means no sheet and must show as blank.
void HKE_Graphic_View_Print_Editor::show_sheet(ZQ_Root *field, int32_t index) {
  HKE_view_show_field_text(field, index == -1 ? std::string() : HKE_view_unsigned_text(uint32_t(index) + 1));
}

void HKE_Graphic_View_Print_Editor::HKE_show_first_sheet() {
  if (print_info) show_sheet(first_sheet_text_field, print_info->first_page);
}

void HKE_Graphic_View_Print_Editor::HKE_show_last_sheet() {
  if (print_info) show_sheet(last_sheet_text_field, print_info->last_page);
}

// Both range modes 3 and 4 show as ticked, but HKE_print_all_sheets_action writes only 3 or 2, so
// a record with mode 4 loses that value once the button is used.
void HKE_Graphic_View_Print_Editor::HKE_show_print_all_sheets() {
  if (print_info)
    HKE_shape_show_button_state(print_all_sheets_button,
                                print_info->page_range_mode == 3 || print_info->page_range_mode == 4);
}

// This is page_selection_mode, not the page_range_mode behind the all-sheets button. Modes 3 and 4
// select items 1 and 2, and every other mode falls back to item 0.
void HKE_Graphic_View_Print_Editor::HKE_show_page_range_type() {
  if (!print_info) return;
  const uint32_t mode = print_info->page_selection_mode;
  HKE_shape_show_popup_index(page_range_type_pub, mode == 4 ? 2 : mode == 3 ? 1 : 0);
}

void HKE_Graphic_View_Print_Editor::HKE_show_horizontal_pagination() {
  if (!print_info) return;
  // Values other than 1 and 2 show as "Auto", the same fallback that hke_print_choice uses when
  // storing.
  const uint32_t mode = print_info->horizontal_pagination;
  HKE_shape_show_popup_index(horizontal_pagination_pub, mode == 1 || mode == 2 ? mode : 0);
}

void HKE_Graphic_View_Print_Editor::HKE_show_vertical_pagination() {
  if (!print_info) return;
  const uint32_t mode = print_info->vertical_pagination;
  HKE_shape_show_popup_index(vertical_pagination_pub, mode == 1 || mode == 2 ? mode : 0);
}

void HKE_Graphic_View_Print_Editor::HKE_show_horizontally_centered() {
  if (print_info) HKE_shape_show_button_state(horizontally_centered_button, print_info->is_horizontally_centered);
}

void HKE_Graphic_View_Print_Editor::HKE_show_vertically_centered() {
  if (print_info) HKE_shape_show_button_state(vertically_centered_button, print_info->is_vertically_centered);
}

void HKE_Graphic_View_Print_Editor::HKE_show_reverse_sheet_order() {
  if (print_info) HKE_shape_show_button_state(reverse_sheet_order_button, print_info->reverses_page_order);
}

void HKE_Graphic_View_Print_Editor::HKE_show_images_across() {
  if (!print_info) return;
  // Counts across and down apply to variants 2 and 3 only. Otherwise the popup shows 1 and is
  // disabled, but pages_across keeps its value and shows again when the variant changes back.
  // HKE_print_info_type_action calls this method for that reason.
  const bool tiled = print_info->variant == 2 || print_info->variant == 3;
  HKE_shape_show_popup_index(images_across_pub, tiled ? HKE_print_count_item(print_info->pages_across) : 0);
  HKE_view_enable(images_across_pub, tiled);
}

void HKE_Graphic_View_Print_Editor::HKE_show_images_down() {
  if (!print_info) return;
  const bool tiled = print_info->variant == 2 || print_info->variant == 3;
  HKE_shape_show_popup_index(images_down_pub, tiled ? HKE_print_count_item(print_info->pages_down) : 0);
  HKE_view_enable(images_down_pub, tiled);
}

void HKE_Graphic_View_Print_Editor::HKE_show_number_of_copies() {
  if (print_info) HKE_shape_show_popup_index(number_of_copies_pub, HKE_print_count_item(print_info->copies));
}

void HKE_Graphic_View_Print_Editor::HKE_show_border_type() {
  if (!print_info) return;
  const uint32_t border = print_info->border_type;
  // The stored value is the item index. Unknown border values show as "None" without changing the
  // record.
  HKE_shape_show_popup_index(border_type_pub, border == 1 || border == 2 ? border : 0);
}

// ---- Validation ----

uint8_t HKE_Graphic_View_Print_Editor::HKE_validate_margins() {
  if (!print_info) return 0;
  // The order here is left, bottom, right, top, and names, stored and values all follow it. The
  // width check below therefore uses indexes 0 and 2, and the height check 3 and 1. The order
  // differs from margin_labels, which goes left, right, bottom, top.
  ZQ_Root *fields[4] = {left_margin_text_field, bottom_margin_text_field, right_margin_text_field,
                        top_margin_text_field};
  const char *names[4] = {"left", "bottom", "right", "top"};
  float stored[4] = {print_info->left_margin, print_info->bottom_margin, print_info->right_margin,
                     print_info->top_margin};
  float values[4];
  for (int i = 0; i < 4; ++i) values[i] = float(HKE_shape_field_double(fields[i]));
  // All four fields must read as numbers before any range is checked. Here only the faulty field
  // goes back to its stored value, so what was typed in the others is kept.
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(values[i])) {
      report((std::string("The ") + names[i] + " margin must be a valid decimal number.\n").c_str(), fields[i]);
      HKE_shape_show_field_double(fields[i], stored[i]);
      return 0;
    }
  // Zero is allowed. From this check on, a refusal puts all four fields back to the record's
  // values, not just the one reported.
  for (int i = 0; i < 4; ++i)
    if (values[i] < 0) {
      report((std::string("The ") + names[i] + " margin must be greater than or equal to zero.\n").c_str(), fields[i]);
      HKE_show_margins();
      return 0;
    }
  KOT_Coordinate_Layer *coordinates = view_master ? view_master->get_KOT_coordinate_layer() : nullptr;
  const KOT_Rectangle view = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  // The margins must leave some width: in a view 600 wide, 300 on each side leaves 0 and is
  // refused, while 299 and 300 leave 1 and pass. Writing the test as not greater than zero also
  // refuses a result that is not a number. Without a coordinate layer the view is empty, so no
  // margins pass.
  if (!((view.maximum.x - view.minimum.x) - values[0] - values[2] > 0)) {
    report("The horizontal margins must not make the printable width less than or equal to zero.\n",
           left_margin_text_field);
    HKE_show_margins();
    return 0;
  }
  if (!((view.maximum.y - view.minimum.y) - values[3] - values[1] > 0)) {
    report("The vertical margins must not make the printable height less than or equal to zero.\n",
           bottom_margin_text_field);
    HKE_show_margins();
    return 0;
  }
  return 1;
}

uint32_t HKE_Graphic_View_Print_Editor::read_sheet(ZQ_Root *field) {
  return hke_print_parse_sheet(HKE_view_field_text(field));
}

uint8_t HKE_Graphic_View_Print_Editor::HKE_validate_first_sheet() {
  // Both fields are read because the first sheet is judged against the last one as typed, not as
  // stored. With first 5, a last sheet of 3 is refused, but a blank one passes, since
  // HKE_PRINT_NO_SHEET is above any readable number. A blank first sheet is itself refused.
  const uint32_t first = read_sheet(first_sheet_text_field), last = read_sheet(last_sheet_text_field);
  const char *refusal = first == 0                    ? "The first sheet index must be greater than zero.\n"
                        : first == HKE_PRINT_NO_SHEET ? "The first sheet index must be a valid positive number.\n"
                        : first > last ? "The first sheet index must be less than or equal to the last sheet index.\n"
                                       : nullptr;
  if (!refusal) return 1;
  report(refusal, first_sheet_text_field);
  HKE_show_first_sheet();
  return 0;
}

uint8_t HKE_Graphic_View_Print_Editor::HKE_validate_last_sheet() {
  const uint32_t first = read_sheet(first_sheet_text_field), last = read_sheet(last_sheet_text_field);
  // Blank or unreadable text passes here, unlike in the first sheet field, and is later stored as
  // -1. This test has to come before the comparison with the first sheet.
  if (last == HKE_PRINT_NO_SHEET) return 1;
  const char *refusal = last == 0 ? "The last sheet index must be greater than zero.\n"
                        : last < first && first != HKE_PRINT_NO_SHEET
                            ? "The last sheet index must be greater than or equal to the first sheet index.\n"
                            : nullptr;
  if (!refusal) return 1;
  report(refusal, last_sheet_text_field);
  HKE_show_last_sheet();
  return 0;
}

uint8_t HKE_Graphic_View_Print_Editor::HKE_validate_scale_factor() {
  const double scale = HKE_shape_field_double(scale_factor_text_field);
  // The finite check comes first so that unreadable text gets its own message. Zero and negative
  // scales then fail the second test, and after either refusal the stored scale is shown again.
  const char *refusal = !std::isfinite(scale) ? "The scale factor must be a valid float number.\n"
                        : !(scale > 0)        ? "The scale factor must be greater than zero.\n"
                                              : nullptr;
  if (!refusal) return 1;
  report(refusal, scale_factor_text_field);
  HKE_show_scale_factor();
  return 0;
}

// Passes the record to the page layer. Callers must have checked print_info, as it is handed over
// without a test here.
void HKE_Graphic_View_Print_Editor::HKE_apply_print_info_to_page() {
  auto *page = dynamic_cast<HK_Page_Layer *>(page_layer);
  if (!page) {
    // A page layer of another type has no print record to take, so it is only redrawn.
    if (page_layer) page_layer->KOT_display_all();
    return;
  }
  page->HK_apply_print_info(print_info);
  // The current sheet is asked for after the record has been applied, so its flags are relayed for
  // the sheet that is current under the new settings.
  if (KOT_Graphic_Master *sheet = page->get_HK_current_sheet_graphic()) page->HK_relay_sheet_flags(sheet, 0);
}

// ---- Simple actions ----

void HKE_Graphic_View_Print_Editor::HKE_print_all_sheets_action(ZQ_Root *) {
  if (!print_info) return;
  HKE_prepare_change();
  // Ticked stores mode 3 and unticked mode 2. The first and last sheet values are not touched, so
  // they are still there when the button is cleared.
  print_info->page_range_mode = HKE_shape_button_state(print_all_sheets_button) ? 3 : 2;
  write_platform();
  HKE_commit_change();
}

// Common path for actions that set one field: the write and the platform update both lie between
// HKE_prepare_change and HKE_commit_change. The caller must have checked print_info. Value is
// deduced from both arguments, so the new value needs exactly the field's type, which is why
// callers pass literals such as 4u or cast to int32_t.
template <class Value>
void HKE_Graphic_View_Print_Editor::store_value(Value KOT_Print_Info::*field, Value value) {
  HKE_prepare_change();
  print_info->*field = value;
  write_platform();
  HKE_commit_change();
}

void HKE_Graphic_View_Print_Editor::HKE_page_range_type_action(ZQ_Root *) {
  if (!print_info) return;
  const uint32_t item = hke_print_item(page_range_type_pub);
  // Item 0, or no selection, stores 1, item 1 stores 3 and item 2 stores 4;
  // HKE_show_page_range_type maps these back.
  store_value(&KOT_Print_Info::page_selection_mode, item == 2 ? 4u : item == 1 ? 3u : 1u);
  // The wording of the sheet label depends on the selection mode, so it is rebuilt at once.
  HKE_show_inter_sheet_label();
}

void HKE_Graphic_View_Print_Editor::HKE_horizontal_pagination_action(ZQ_Root *) {
  if (print_info)
    store_value(&KOT_Print_Info::horizontal_pagination, hke_print_choice(hke_print_item(horizontal_pagination_pub)));
}

void HKE_Graphic_View_Print_Editor::HKE_vertical_pagination_action(ZQ_Root *) {
  if (print_info)
    store_value(&KOT_Print_Info::vertical_pagination, hke_print_choice(hke_print_item(vertical_pagination_pub)));
}

void HKE_Graphic_View_Print_Editor::HKE_horizontally_centered_action(ZQ_Root *) {
  if (print_info)
    store_value(&KOT_Print_Info::is_horizontally_centered, HKE_shape_button_state(horizontally_centered_button));
}

void HKE_Graphic_View_Print_Editor::HKE_vertically_centered_action(ZQ_Root *) {
  if (print_info)
    store_value(&KOT_Print_Info::is_vertically_centered, HKE_shape_button_state(vertically_centered_button));
}

void HKE_Graphic_View_Print_Editor::HKE_reverse_sheet_order_action(ZQ_Root *) {
  if (!print_info) return;
  store_value(&KOT_Print_Info::reverses_page_order, HKE_shape_button_state(reverse_sheet_order_button));
  // Redraws the page after the change has been committed, so the drawing uses the new order.
  if (page_layer) page_layer->KOT_display_all();
}

void HKE_Graphic_View_Print_Editor::store_count(ZQ_Root *popup, int32_t KOT_Print_Info::*field) {
  if (!print_info) return;
  const uint32_t item = hke_print_item(popup);
  // Item 3 stores a count of 4. The missing selection is tested first because adding one to
  // 0xFFFFFFFF as a signed number would give 0, and a count has to be at least 1.
  store_value(field, item == 0xFFFFFFFFu ? 1 : int32_t(item) + 1);
}

void HKE_Graphic_View_Print_Editor::HKE_images_across_action(ZQ_Root *) {
  store_count(images_across_pub, &KOT_Print_Info::pages_across);
}
void HKE_Graphic_View_Print_Editor::HKE_images_down_action(ZQ_Root *) {
  store_count(images_down_pub, &KOT_Print_Info::pages_down);
}
void HKE_Graphic_View_Print_Editor::HKE_number_of_copies_action(ZQ_Root *) {
  store_count(number_of_copies_pub, &KOT_Print_Info::copies);
}

void HKE_Graphic_View_Print_Editor::HKE_border_type_action(ZQ_Root *) {
  if (!print_info) return;
  const uint32_t item = hke_print_item(border_type_pub);
  // Does the steps of store_value by hand but without write_platform, and then redraws the page
  // with the new border.
  HKE_prepare_change();
  print_info->border_type = hke_print_choice(item);
  HKE_commit_change();
  if (page_layer) page_layer->KOT_display_all();
}

void HKE_Graphic_View_Print_Editor::HKE_job_name_action(ZQ_Root *) {
  // The title's text is changed inside the existing string object, so a record without one has
  // nothing to write to and the action ends here.
  if (!print_info || !print_info->job_title) return;
  HKE_prepare_change();
  HKE_view_set_string(print_info->job_title, HKE_view_field_text(job_name_text_field).c_str());
  HKE_commit_change();
}

// ---- Paper and imageable area ----

void HKE_Graphic_View_Print_Editor::HKE_imageable_field_action(ZQ_Root *sender) {
  if (!print_info) return;
  ZQ_Root *field = nullptr;
  // Four fields share this action, so the sender is matched to find which one was edited. A sender
  // that is none of them changes nothing.
  for (ZQ_Root *candidate : {imageable_x_minimum_text_field, imageable_y_minimum_text_field,
                             imageable_width_text_field, imageable_height_text_field})
    if (HKE_shape_sender_is(sender, candidate)) field = candidate;
  if (!field) return;
  const double value = HKE_shape_field_double(field);
  // The same limit holds for all four values: finite and at least 1. On a refusal the stored
  // rectangle is shown again, which removes the rejected text.
  const char *refusal = !std::isfinite(value) ? k_hke_print_not_positive : value < 1 ? k_hke_print_below_one : nullptr;
  if (refusal) {
    report(refusal, field);
    HKE_show_imageable_rectangle();
    return;
  }
  KOT_Rectangle r = print_info->imageable_rect;
  // Editing an origin keeps the far corner, so the size changes: with corners at 18 and 594,
  // moving x to 36 takes the width from 576 to 558. Editing a size keeps the origin and moves the
  // far corner instead.
  if (field == imageable_x_minimum_text_field) r.minimum.x = value;
  else if (field == imageable_y_minimum_text_field) r.minimum.y = value;
  else if (field == imageable_width_text_field) r.maximum.x = r.minimum.x + value;
  else r.maximum.y = r.minimum.y + value;
  print_info->KOT_set_imageable_rect(r);
  // Shows all the fields again, not just the edited one, because the combined text and the width
  // or height depend on the same corners.
  HKE_show_imageable_rectangle();
}

void HKE_Graphic_View_Print_Editor::HKE_paper_size_field_action(ZQ_Root *sender) {
  if (!print_info) return;
  // Any sender other than the width field is taken to be the height field.
  const bool width = HKE_shape_sender_is(sender, paper_width_text_field);
  ZQ_Root *field = width ? paper_width_text_field : paper_height_text_field;
  const double value = HKE_shape_field_double(field);
  const char *refusal = !std::isfinite(value) ? k_hke_print_not_positive : value < 1 ? k_hke_print_below_one : nullptr;
  if (refusal) {
    report(refusal, field);
    HKE_show_paper_size();
    return;
  }
  if (width) print_info->paper_size.x = value;
  else print_info->paper_size.y = value;
}

void HKE_Graphic_View_Print_Editor::HKE_margin_field_action(ZQ_Root *) {
  // All four margins are checked and stored together even when only one was edited, because the
  // checks on width and height work on pairs of margins.
  if (!print_info || !HKE_validate_margins()) return;
  HKE_prepare_change();
  print_info->left_margin = float(HKE_shape_field_double(left_margin_text_field));
  print_info->right_margin = float(HKE_shape_field_double(right_margin_text_field));
  print_info->top_margin = float(HKE_shape_field_double(top_margin_text_field));
  print_info->bottom_margin = float(HKE_shape_field_double(bottom_margin_text_field));
  write_platform();
  HKE_commit_change();
  // Runs after write_platform, so that for variant 3 the values loaded back come from information
  // made with the new margins. For other variants the record's own rectangle is passed through its
  // setter again.
  if (print_info->variant == 3) print_info->KOT_load_system_print_info();
  else print_info->KOT_set_imageable_rect(print_info->imageable_rect);
  // The fields are filled again at the end because the load for variant 3 may have changed the
  // margins just typed.
  HKE_show_margins();
}

void HKE_Graphic_View_Print_Editor::HKE_orientation_action(ZQ_Root *) {
  if (!print_info) return;
  const uint32_t item = hke_print_item(orientation_pub);
  HKE_prepare_change();
  print_info->orientation = item == 1 ? 2 : 1;
  write_platform();
  HKE_commit_change();
  // For variant 3 the paper values are taken from the system print information, which
  // write_platform has just made with the new orientation.
  if (print_info->variant == 3) {
    print_info->KOT_take_system_print_info();
  } else {
    // Other variants swap the axes here: paper of 612 by 792 becomes 792 by 612, and an imageable
    // rectangle from (18, 36) to (594, 756) becomes (36, 18) to (756, 594).
    const KOT_Point paper = print_info->paper_size;
    print_info->paper_size = {paper.y, paper.x};
    const KOT_Rectangle r = print_info->imageable_rect;
    print_info->KOT_set_imageable_rect({{r.minimum.y, r.minimum.x}, {r.maximum.y, r.maximum.x}});
  }
  HKE_show_paper_size();
  HKE_show_imageable_rectangle();
}

// ---- Sheets and scale ----

void HKE_Graphic_View_Print_Editor::HKE_first_sheet_action(ZQ_Root *) {
  if (!print_info || !HKE_validate_first_sheet()) return;
  HKE_prepare_change();
  print_info->first_page = hke_print_index_of_sheet(read_sheet(first_sheet_text_field));
  write_platform();
  HKE_commit_change();
  // Writes the number back in plain form, so " 007" becomes "7".
  HKE_show_first_sheet();
}

void HKE_Graphic_View_Print_Editor::HKE_last_sheet_action(ZQ_Root *) {
  if (!print_info || !HKE_validate_last_sheet()) return;
  HKE_prepare_change();
  print_info->last_page = hke_print_index_of_sheet(read_sheet(last_sheet_text_field));
  write_platform();
  HKE_commit_change();
  // An index of -1 can also come from unreadable text that passed the check. Showing it again
  // empties the field, so the user sees that no last sheet is set.
  if (print_info->last_page == -1) HKE_show_last_sheet();
}

void HKE_Graphic_View_Print_Editor::HKE_scale_factor_action(ZQ_Root *) {
  if (!print_info || !HKE_validate_scale_factor()) return;
  HKE_prepare_change();
  print_info->scale = float(HKE_shape_field_double(scale_factor_text_field));
  write_platform();
  HKE_commit_change();
}

// ---- Type, printer, defaults ----

void HKE_Graphic_View_Print_Editor::HKE_print_info_type_action(ZQ_Root *) {
  if (!print_info) return;
  const uint32_t item = hke_print_item(print_info_type_pub);
  HKE_prepare_change();
  // Items 1 and 2 give variants 2 and 3, and anything else gives variant 1. This must be set
  // before the calls below, since the page layer gets the record and the later steps branch on the
  // variant.
  print_info->variant = item == 1 ? 2 : item == 2 ? 3 : 1;
  HKE_apply_print_info_to_page();
  HKE_commit_change();
  write_platform();
  // Only variant 3 takes its paper from the system, and it does so after write_platform. The show
  // calls come last, so they display the loaded values.
  if (print_info->variant == 3) print_info->KOT_load_system_print_info();
  if (page_layer) page_layer->KOT_display_all();
  // These are the controls whose text, value or enabled state depends on the variant or on the
  // paper just loaded.
  HKE_show_printer_label();
  HKE_show_paper_name();
  HKE_show_paper_size();
  HKE_show_imageable_rectangle();
  HKE_show_inter_sheet_label();
  HKE_show_images_across();
  HKE_show_images_down();
}

void HKE_Graphic_View_Print_Editor::HKE_printer_type_action(ZQ_Root *) {
  if (!print_info) return;
  const uint32_t item = hke_print_item(printer_type_pub);
  // Item 2 opens the paper and imageable fields for typing and does nothing else. Any other item
  // locks them again.
  for (ZQ_Root *field : {imageable_rectangle_text_field, imageable_x_minimum_text_field, imageable_y_minimum_text_field,
                         imageable_width_text_field, imageable_height_text_field, paper_name_text_field,
                         paper_width_text_field, paper_height_text_field})
    if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) text->set_KOI_is_editable(item == 2 ? 1 : 0);
  if (item == 1) {
    // Item 1 makes the paper the size of one tile, with the imageable area covering all of it from
    // the origin.
    const KOT_Point view = print_info->tile_size;
    print_info->paper_size = view;
    print_info->KOT_set_imageable_rect({{0, 0}, view});
    // A local copy is passed by address, so a change that the match makes to it does not reach the
    // record's orientation.
    uint32_t orientation = print_info->orientation;
    const uint32_t kind = KOT_match_paper_size(&orientation, print_info, view.x, view.y);
    const KOF_C_String name = KOT_paper_name_of_kind(kind);
    // The name comes as a pointer with a length, and the pointer may be null, so it is copied by
    // length into a string before it is used as a C string.
    const std::string text = name.char_c_array ? std::string(name.char_c_array, name.length) : std::string();
    if (print_info->paper_name) HKE_view_set_string(print_info->paper_name, text.c_str());
    if (print_info->localized_paper_name) print_info->localized_paper_name->KOF_set_from_utf8(text.c_str());
    // With no printer name left, HKE_show_printer_label falls back to its general text for variant
    // 3.
    if (print_info->printer_name) print_info->printer_name->KOF_set_from_utf8("");
    HKE_show_printer_label();
    HKE_show_paper_name();
    HKE_show_paper_size();
    HKE_show_imageable_rectangle();
  } else if (item != 2) {
    // The platform's page layout panel runs on the record and answers in
    // KOT_page_layout_did_end:.
    KOI_Page_Layout::KOI_shared_page_layout()->KOI_acquire_attributes_for_print_information_target(print_info, this);
  }
}

void HKE_Graphic_View_Print_Editor::HKE_page_layout_did_end(uint32_t confirmed) {
  // Any answer but 1 leaves the controls as they are. On 1 the fields that the layout panel can
  // affect are shown again from the record before the change is committed.
  if (confirmed != 1) return;
  HKE_show_paper_name();
  HKE_show_paper_size();
  HKE_show_imageable_rectangle();
  HKE_show_orientation();
  HKE_show_scale_factor();
  HKE_show_margins();
  HKE_Graphic_View_Panel_Editor::HKE_commit_change();
}

void HKE_Graphic_View_Print_Editor::HKE_defaults_action(ZQ_Root *) {
  if (!print_info) return;
  // The pull-down's title item comes first.
  const uint32_t selected = hke_print_item(defaults_pub);
  // Takes off the title item: "Whole View" is item 1 and gives index 0, "System Paginated" is item
  // 4 and gives index 3. No selection and the title itself also give 0.
  const uint32_t index = selected == 0xFFFFFFFFu || selected == 0 ? 0 : selected - 1;
  uint32_t kind = KOT_PRINT_PRESET_RESET_PAGE_PER_SHEET;
  // Indexes 1 to 3 are added to the first preset constant, so those constants must stay
  // consecutive and in menu order.
  if (index >= 1 && index <= 3) {
    kind = KOT_PRINT_PRESET_RESET_PAGE_PER_SHEET + index;
  } else {
    // Index 0 first takes the size of the host view's frame as the tile size, so it is in the
    // record before the defaults are applied. Without a host view the size is empty.
    auto *host = page_layer ? dynamic_cast<KOI_View *>(page_layer->get_KOT_host_view()) : nullptr;
    const KOT_Rectangle frame = host ? host->get_KOI_frame() : KOT_Rectangle{};
    print_info->tile_size = {frame.maximum.x - frame.minimum.x, frame.maximum.y - frame.minimum.y};
  }
  HKE_prepare_change();
  print_info->KOT_apply_print_defaults(kind);
  HKE_commit_change();
  HKE_apply_print_info_to_page();
  // A preset can change many fields at once, so the whole tab is shown again.
  HKE_refresh_tab();
}

void HKE_Graphic_View_Print_Editor::HKE_apply_action(ZQ_Root *) {
  if (!print_info) return;
  // The checks stop at the first refusal, so one press reports one problem, and nothing has been
  // written to the record by then.
  if (!HKE_validate_margins() || !HKE_validate_first_sheet() || !HKE_validate_last_sheet() ||
      !HKE_validate_scale_factor())
    return;
  HKE_prepare_change();
  // Collects the typed fields, including text whose own action has not run. Popups and buttons are
  // not read here because their actions store a choice at once.
  if (print_info->job_title) HKE_view_set_string(print_info->job_title, HKE_view_field_text(job_name_text_field).c_str());
  print_info->first_page = hke_print_index_of_sheet(read_sheet(first_sheet_text_field));
  print_info->last_page = hke_print_index_of_sheet(read_sheet(last_sheet_text_field));
  print_info->scale = float(HKE_shape_field_double(scale_factor_text_field));
  print_info->left_margin = float(HKE_shape_field_double(left_margin_text_field));
  print_info->right_margin = float(HKE_shape_field_double(right_margin_text_field));
  print_info->top_margin = float(HKE_shape_field_double(top_margin_text_field));
  print_info->bottom_margin = float(HKE_shape_field_double(bottom_margin_text_field));
  write_platform();
  HKE_commit_change();
  // The same follow-up as in HKE_margin_field_action, since the margins were among the values
  // written.
  if (print_info->variant == 3) print_info->KOT_load_system_print_info();
  else print_info->KOT_set_imageable_rect(print_info->imageable_rect);
  // Shows what the record now holds, which also puts the typed numbers into their normal form.
  HKE_refresh_tab();
}

// ---- Printing ----

double HKE_Graphic_View_Print_Editor::magnification_factor() {
  // Without an HK_Page_Layer or a magnification object the view counts as not magnified, so
  // HKE_print_action is not held up.
  auto *page = dynamic_cast<HK_Page_Layer *>(page_layer);
  HK_Magnification *state = page ? page->get_HK_magnification() : nullptr;
  return state ? state->get_HK_magnification_factor() : 1.0;
}

void HKE_Graphic_View_Print_Editor::HKE_print_action(ZQ_Root *) {
  // An exact comparison: any factor other than 1.0 stops the print and offers to demagnify. The
  // answer arrives later in HKE_print_alert_did_end, so nothing more may happen here.
  if (magnification_factor() != 1.0) {
    run_alert(print_button, "HKE_print_alert_did_end:", "Change Magnification",
                  "Printing only makes sense if there is no magnification. Turn off magnification before printing.",
                  "OK", "Demagnify");
    return;
  }
  const uint32_t kind = HKE_facility_kind();
  if (kind == 1) {
    auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
    if (!holder) return;
    // The document keeps one helper, which later prints use again; a new one is made only when
    // there is none.
    auto *helper = dynamic_cast<KOT_Printing *>(holder->get_KOTN_printing());
    if (!helper) {
      // The document keeps its printing object.
      helper = (new HK_Print_Helper)->KOT_init_with_document(document);
      holder->set_KOTN_printing(helper);
    }
    if (!helper) return;
    // The delegate is set on each print, also for a reused helper, and before the run starts, so
    // that the end of the run is reported to this editor.
    helper->set_KOT_printing_delegate(this);
    helper->KOT_run_printing();
  } else if (kind == 2) {
    // For facility kind 2 no helper is used; the request is left with the user facility as a
    // pending action. Other kinds do nothing.
    HK_panel_do(get_KOT_user_facility(), "set_KOT_pending_action:", HKE_PRINT_BROWSER_REQUEST);
  }
}

void HKE_Graphic_View_Print_Editor::KOT_printing_did_finish() {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *helper = holder ? dynamic_cast<KOT_Printing *>(holder->get_KOTN_printing()) : nullptr;
  // The state is read here once and used for the alert after the controls have been brought up to
  // date.
  const uint32_t state = helper ? helper->get_KOT_run_state() : 0;
  // Clears the delegate only while it is still this editor, so one set by someone else is left in
  // place.
  if (helper && helper->get_KOT_delegate() == this) helper->set_KOT_delegate(nullptr);
  HKE_show_inter_sheet_label();
  HKE_show_imageable_rectangle();
  if (state != HKE_PRINT_RUN_DONE)
    run_alert(print_button, "HKE_print_alert_did_end:", "Print Error", HKE_print_error_text(state), "OK", nullptr);
}

// Receives the answers to both the magnification alert and the print error alert. An answer that
// is not a KOT_Answer_Callback counts as code 1, which changes nothing.
void HKE_Graphic_View_Print_Editor::HKE_print_alert_did_end(ZQ_Root *answer) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  const uint32_t code = callback ? callback->get_KOT_result_code() : 1;
  // At a factor of 1.0 there is normally nothing to undo, so the method goes on only if the last
  // run ended in the magnified state.
  if (magnification_factor() == 1.0) {
    auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
    auto *helper = holder ? dynamic_cast<KOT_Printing *>(holder->get_KOTN_printing()) : nullptr;
    if (!helper || helper->get_KOT_run_state() != HKE_PRINT_RUN_MAGNIFIED) return;
  }
  // Code 2 alone leads on to demagnifying. The print is not started again afterwards; the user has
  // to press the button once more.
  if (code != 2) return;
  KOT_Coordinate_Layer *coordinates = view_master ? view_master->get_KOT_coordinate_layer() : nullptr;
  // The middle of the visible area is worked out before the factor changes, since the view
  // rectangle depends on it. A view from (100, 200) to (500, 400) gives (300, 300), or the origin
  // when there is no coordinate layer.
  KOT_Point centre{0, 0};
  if (coordinates) {
    const KOT_Rectangle r = coordinates->get_KOT_view_rectangle();
    centre = {(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
  }
  auto *page = dynamic_cast<HK_Page_Layer *>(page_layer);
  if (HK_Magnification *state = page ? page->get_HK_magnification() : nullptr)
    state->HK_magnify_with_history_factor(1, 1.0);
  if (auto *holder = dynamic_cast<KOT_Controls_Holder *>(document)) {
    // The document's controls are told the new factor separately, so that their display agrees
    // with the view.
    HK_panel_do(holder->get_KOTN_controls(), "HKFN_show_magnification:", 1.0);
  }
  // Has to follow the change of magnification, as it brings the point saved above back to the
  // middle of the view at its new size.
  if (page_layer) page_layer->KOT_center_on_point(centre);
}

// This class needs no set-up of its own, so the mode is accepted and ignored.
extern "C" void HKE_graphic_view_print_editor_class_setup(int32_t mode) { (void)mode; }
