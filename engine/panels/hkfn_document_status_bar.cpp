/*
 * Runs the strip of controls along the bottom of a document window. HKFN_setup_on_board_for loads
 * a template page chosen by facility and device, and a binder fills the outlet fields with the
 * page's graphics. KOTN_connect_controls then configures the behaviours behind those outlets, and
 * KOTN_update_status copies the document's state into them; HKFN_reload_with_variant shows the
 * three in the order they need. Control actions go the other way: they read the sender's
 * behaviour, change the document, page or panes, and usually show the resulting state again.
 * Decisions such as colours, page numbers, crosshair types and pane widths are made by small
 * functions that touch no controls. The document pointer is not retained, and an outlet may be
 * null when the loaded template has no such control.
 */
#include "engine/panels/hkfn_document_status_bar.h"

#include "engine/canvas/hk_layer_content_index.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/panels/hk_shortcuts_menu.h"
#include "engine/panels/hk_tools_menu.h"
#include "engine/panels/hk_template_outlet_binder.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "platform/ui/window/zqp_main_thread.h"
#include <functional>
#include <initializer_list>
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_presenter.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <algorithm>
#include <string>

namespace {

// ---- The controls of the template page ----

HK_Control_Qualifier *status_behaviour_of(ZQ_Root *outlet) {
  // Two casts stand between an outlet and its behaviour, and either may fail: an empty outlet, a
  // graphic without a public interface or one without a control behaviour all give null. The
  // methods below rely on that to pass over controls the loaded template lacks, so a new use of an
  // outlet should go through here or one of the typed forms that follow.
  auto *graphic = dynamic_cast<HK_Public_Graphic_Interface *>(outlet);
  return graphic ? dynamic_cast<HK_Control_Qualifier *>(graphic->get_HK_control_behavior()) : nullptr;
}
// The typed forms also give null when the behaviour is of another kind. A graphic bound as a
// stepper therefore counts as absent until status_give_behaviour has given it a stepper behaviour.
HK_Stepper_Behavior *status_stepper_of(ZQ_Root *outlet) { return dynamic_cast<HK_Stepper_Behavior *>(status_behaviour_of(outlet)); }
HK_Button_Behavior *status_button_of(ZQ_Root *outlet) { return dynamic_cast<HK_Button_Behavior *>(status_behaviour_of(outlet)); }
HK_Popup_Button_Qualifier *status_popup_of(ZQ_Root *outlet) {
  return dynamic_cast<HK_Popup_Button_Qualifier *>(status_behaviour_of(outlet));
}
// A control behaviour that was sent an action: the sender itself or the
// behaviour of the public graphic sent.
HK_Control_Qualifier *status_sender_behaviour(ZQ_Root *sender) {
  // The behaviour is tried first because an action may arrive from the behaviour itself; only then
  // is the sender taken for a graphic. A null sender falls through both and gives null, which the
  // action methods test for.
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(sender)) return behaviour;
  return status_behaviour_of(sender);
}
// An absent control counts as disabled, so callers can test this alone before they use the
// behaviour.
uint8_t status_enabled(HK_Control_Qualifier *behaviour) { return behaviour && behaviour->get_HK_is_enabled(); }

// The page stepper's range and value: the background page (0) to the
// document's last page, at its current page. The loaded-page table the
// document keeps grows in steps of its own, so its size is not the count
// of pages; the highest page number is.
void status_show_page_range(HK_Stepper_Behavior *pages, KOT_Document *doc) {
  // The current page can lie beyond the highest page number the document reports, and the larger
  // of the two becomes the maximum so that the value stays in range: highest 3 with page 5 shown
  // gives the range 0 to 5. The range is set before the value for the same reason.
  if (!pages || !doc) return;
  const uint32_t index = doc->KOTN_current_page_number();
  pages->set_HK_control_minimum(0.0);
  pages->set_HK_control_maximum(std::max(doc->get_KOTN_highest_page_number(), index));
  pages->set_HK_control_value(index);
}
uint8_t status_button_state(ZQ_Root *outlet) {
  HK_Button_Behavior *button = status_button_of(outlet);
  return button ? button->get_HK_state() : 0;
}

// The reference made by new passes to the ZQ_Ref, which gives it up when it goes out of scope.
// Callers that pass .get() on keep the text alive only until the end of their full expression, so
// the receiver has to take its own reference if it keeps the text.
ZQ_Ref<KOF_Widestring> status_wide_from_units(const std::u16string &units) {
  return ZQ_Ref<KOF_Widestring>(
      (new KOF_Widestring)->KOF_init_from_utf16_units_count(units.data(), static_cast<uint32_t>(units.size())));
}
ZQ_Ref<KOF_Widestring> status_wide_from_utf8(const std::string &text) {
  return ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8(text.c_str()));
}
// UTF-8 text as UTF-16 units (code points above the basic plane as pairs).
std::u16string status_units_from_utf8(const std::string &text) {
  // The wide string's characters are copied one by one as 16 bit units, so a surrogate pair stays
  // two units and the result can be joined with the sign constants below.
  ZQ_Ref<KOF_Widestring> wide = status_wide_from_utf8(text);
  std::u16string units;
  for (uint32_t i = 0; wide && i < wide->length; ++i) units.push_back(static_cast<char16_t>(wide->characters[i]));
  return units;
}

// The two signs lie above the basic plane and are written as surrogate pairs with a closing zero,
// since they are used as zero-terminated text: 0xD83D 0xDCD6 is U+1F4D6, the open book, and 0xD83D
// 0xDCC4 is U+1F4C4, the page.
const char16_t k_status_open_book[] = {0xD83D, 0xDCD6, 0};
const char16_t k_status_page_sign[] = {0xD83D, 0xDCC4, 0};
const char16_t k_status_ellipsis[] = {0x2026, 0};

// The pop-up must not be null; callers look it up and test it first. Items go to the end of the
// menu, so the order of the calls settles the index that the action methods later read.
void status_add_item(HK_Popup_Button_Qualifier *popup, const std::u16string &title, uint8_t state = 0) {
  HK_Control_Item *item = popup->HK_add_item_with_title(status_wide_from_units(title).get());
  if (item) item->set_HK_state(state);
}

// The message goes to the application's edit object, which can show it at the control. When that
// send is not carried out, the text is printed on the shared console instead, so that a refused
// input does not pass without a word.
void status_report_at_control(ZQ_Root *facility, const char *message, ZQ_Root *control) {
  ZQ_Root *companion = HK_panel_object(facility, "get_KOT_application_companion");
  ZQ_Root *edit = HK_panel_object(companion, "get_KOT_application_edit_object");
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  if (!HK_panel_do(edit, "KOT_report_message:at_control:", text.get(), control))
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
        KOF_C_String{message, static_cast<uint32_t>(std::strlen(message))});
}

// Something that is not a view has an empty frame and so the width 0. The pane arithmetic uses
// this to treat an absent pane as one that takes no room.
KOT_Rectangle status_frame_of(ZQ_Root *view) {
  auto *kit_view = dynamic_cast<KOI_View *>(view);
  return kit_view ? kit_view->get_KOI_frame() : KOT_Rectangle{};
}
double status_width_of(KOT_Rectangle frame) { return frame.maximum.x - frame.minimum.x; }
// Only the horizontal ends are replaced. The frame is read first so that the vertical ends stay as
// they are, because the panes share the width of the window and not its height.
void status_set_x_range(ZQ_Root *view, double x0, double x1) {
  auto *kit_view = dynamic_cast<KOI_View *>(view);
  if (!kit_view) return;
  KOT_Rectangle frame = kit_view->get_KOI_frame();
  frame.minimum.x = x0;
  frame.maximum.x = x1;
  kit_view->KOI_update_to_frame(frame);
}


}  // namespace

// The base class is defined before the status bar because it is named as the bar's superclass, and
// the setup function below asks for the records in the same order.
ZQ_DEFINE_CLASS(HK_Status_Bar_Base, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HKFN_Document_Status_Bar, HK_Status_Bar_Base, {}, {})

extern "C" void HKFN_document_status_bar_class_setup(int32_t phase) {
  // The class records are touched in phase 1 alone; a call for another phase does nothing.
  if (phase != 1) return;
  (void)HK_Status_Bar_Base::KOF_class_record();
  (void)HKFN_Document_Status_Bar::KOF_class_record();
}

// The base has no page to recolour. The document status bar has a form of its own that re-reads
// the theme and repaints.
void HK_Status_Bar_Base::KOT_broadcast_interface_theme() {}

// ---- The rules ----

uint32_t HKFN_Document_Status_Bar::HKFN_layout_for_kind_device_split(uint32_t kind, uint32_t device,
                                                                      uint8_t has_split_delegate) {
  // The order of the tests matters: a facility that is not local gets the web layout whatever its
  // device is. A local one gets the tablet layout on a tablet, but also on a desktop device when
  // the window has no split view delegate; the desktop layout needs both a local non-tablet device
  // and that delegate.
  if (kind != KOT_FACILITY_LOCAL) return HK_STATUS_LAYOUT_WEB;
  if (device == HK_DEVICE_TABLET || device == HK_DEVICE_TABLET_LARGE || !has_split_delegate)
    return HK_STATUS_LAYOUT_TABLET;
  return HK_STATUS_LAYOUT_DESKTOP;
}

// A layout value outside the known ones gives the desktop template, so the answer is not null. The
// names must match the templates in the engine bundle, because HK_panel_template_path looks them
// up by this text.
const char *HK_status_template_name(uint32_t layout) {
  switch (layout) {
    case HK_STATUS_LAYOUT_TABLET: return "HKF_Document_Status_Bar_tablet";
    case HK_STATUS_LAYOUT_WEB: return "HKF_Document_Status_Bar_web";
    default: return "HKF_Document_Status_Bar_desktop";
  }
}

uint32_t HKFN_Document_Status_Bar::HKFN_background_state_for_changed_kind_links(uint8_t changed, uint32_t kind,
                                                                                uint8_t links) {
  // An unchanged document is clean whatever its kind. Only kind 1, the template mode, is divided
  // further: changed with file links kept gives the linked state and without them the flat one,
  // while a changed document of another kind gives the plain changed state.
  if (!changed) return HK_STATUS_CLEAN;
  if (kind != 1) return HK_STATUS_CHANGED;
  return links ? HK_STATUS_CHANGED_LINKED : HK_STATUS_CHANGED_FLAT;
}

// Answers 1 with rgb filled, or 0 with rgb untouched when a clean strip on a theme other than 4
// should keep its standard highlight. Theme 4 has just two colours, black for clean and one red
// for all changed states; the other themes tell the three changed states apart.
uint8_t HK_status_background_color(uint32_t state, uint32_t theme, double *rgb) {
  static const double k_colours[4][3] = {
      {0, 0, 0}, {0.9804, 0.5020, 0.4471}, {1.0, 0.6471, 0.0}, {1.0, 0.0, 1.0}};
  // The state indexes the table of four rows, so a larger value must be brought into range before
  // the lookup; it is then coloured as a plain changed document.
  if (state > HK_STATUS_CHANGED_FLAT) state = HK_STATUS_CHANGED;
  const double *chosen = k_colours[state];
  static const double k_dark_changed[3] = {0.8, 0, 0};
  if (theme == 4) chosen = state == HK_STATUS_CLEAN ? k_colours[0] : k_dark_changed;
  else if (state == HK_STATUS_CLEAN) return 0;
  for (int i = 0; i < 3; ++i) rgb[i] = chosen[i];
  return 1;
}

// Turns a factor into percent text with at most two decimals and no idle zeros: 1.255 becomes
// "125.50" and then "125.5%", and 1.0 becomes "100.00" and then "100%". From a factor of 100 on,
// that is 10000%, no decimals are written.
std::string HK_status_magnification_text(double factor) {
  char buffer[32];
  const double percent = factor * 100.0;
  KOF_double_to_fixed_text(buffer, factor < 100 ? 2 : 0, percent);
  std::string text(buffer);
  // Zeros are cut only when there is a decimal point; without this test "10000" would shrink to
  // "1". The loop stops at the point at the latest, so zeros of the whole part stay, and a point
  // left at the end is removed after it.
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text + "%";
}

// The table follows the titles that KOTN_connect_controls puts into the menu, shifted by one
// because item 0 is the current factor: item 5, "150%", reads k_factors[4], which is 1.5. An index
// beyond 10 gives 100%. Change the titles and this table together.
double HKFN_Document_Status_Bar::HKFN_factor_for_item_current(uint32_t item, double current) {
  static const double k_factors[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 10.0};
  if (item == 0) return current;
  if (item <= 10) return k_factors[item - 1];
  return 1.0;
}

HK_Status_Page_Choice HK_status_page_for_value(double value) {
  HK_Status_Page_Choice choice;
  // The sign is tested before rounding, so -0.3 is refused instead of becoming page 0. Infinity
  // and not-a-number are caught here too, since the conversion to an unsigned number further down
  // is only defined for values in range. A refused choice carries its message and is returned
  // without being marked accepted.
  if (!std::isfinite(value) || value < 0) {
    choice.message = "Page number must be positive (0 is the background page).\n";
    return choice;
  }
  const double page = std::floor(value + 0.5);
  // The limit is compared after rounding to the nearest page, with halves going up: 2.5 asks for
  // page 3, and a value less than half a page above the limit is still accepted as the limit.
  if (page > HK_STATUS_PAGE_LIMIT) {
    choice.message = "Page number must less than or equal to 25000.\n";
    return choice;
  }
  choice.accepted = 1;
  choice.page = static_cast<uint32_t>(page);
  return choice;
}

// The third button takes precedence over the first, and the second only modifies one of them.
// First and second give 2, third and second give 4, first and third together give 3, and the
// second button alone gives 0, no crosshair.
uint32_t HKFN_Document_Status_Bar::HKFN_crosshair_type_for_first_second_third(uint8_t b1, uint8_t b2, uint8_t b3) {
  if (b3) return b2 ? 4 : 3;
  if (b1) return b2 ? 2 : 1;
  return 0;
}

// Reads the rule above backwards: which of the buttons 1 to 3 is on for a given type. Type 4
// lights buttons 2 and 3, and those two give type 4 again. A type above 4 is treated as 0, which
// leaves the three buttons off.
uint8_t HKFN_Document_Status_Bar::HKFN_crosshair_button_type(uint32_t button, uint32_t type) {
  if (type > 4) type = 0;
  switch (button) {
    case 1: return type == 1 || type == 2;
    case 2: return type == 2 || type == 4;
    case 3: return type == 3 || type == 4;
    default: return 0;
  }
}

// The names are those of the outlets. KOTN_connect_controls makes a string of the answer without
// testing it, so a button added to its list needs an entry here. A null or unknown name gives
// null, and the text is static and must not be freed.
const char *HK_status_button_tool_tip(const char *outlet_name) {
  static const struct {
    const char *name, *tip;
  } k_tips[] = {
      {"display_grid_button", "Show Grid (G): on draws the grid of the page (or of the focused graph), off hides it"},
      {"snap_to_grid_button", "Snap to Grid (S): when on, shapes that are moved or drawn snap to the grid"},
      {"crosshair_type_1_button",
       "Crosshair + : sets the focused graph's crosshair type (+ alone type 1, + and # type 2); off without a focused graph"},
      {"crosshair_type_2_button",
       "Crosshair # : with + gives crosshair type 2, with x type 4 (of the focused graph; off without one)"},
      {"crosshair_type_3_button",
       "Crosshair x : crosshair type 3, with # type 4 (of the focused graph; off without one)"},
      {"is_palette_button",
       "Palette Mode (P): when on, the page works as a palette: a drag takes a copy of a graphic, and nothing can be "
       "selected or edited. Click again to edit the page"},
      {"show_manual_button", "Manual (?): opens the manual"},
  };
  if (!outlet_name) return nullptr;
  for (const auto &entry : k_tips)
    if (std::strcmp(entry.name, outlet_name) == 0) return entry.tip;
  return nullptr;
}

// Takes the state made by HKFN_background_state_for_changed_kind_links, so the numbers here must
// stay in step with the state constants. The clean state and unknown ones give an empty text, not
// null, so the result can be appended as it is.
const char *HK_status_unsaved_marker(uint32_t state) {
  switch (state) {
    case 1: return "(unsaved)";
    case 2: return "(unsaved template)";
    case 3: return "(unsaved flat template)";
    default: return "";
  }
}

// show_button_looks compares this record byte for byte with the fill a button already has, so the
// same state must give the same record each time; otherwise the strip would be redrawn on each
// update.
KOT_Color_Record HK_status_button_fill(uint8_t state) {
  return state ? KOT_Color_Record{0, 0.25f, 0.55f, 1.0f, 0.45f, 0, 0, -1} : KOT_Color_Record{0, 1, 1, 1, 0.02f, 0, 0, -1};
}

// Works out where the navigator and the centre go for a wished width, without moving anything. A
// value under the hiding limit means 0, and one between that limit and the least width is raised
// to the least width. What the navigator gains the centre loses: with a pane of 200, a centre of
// 600 and a wish of 300 (above both limits), the total is 800, the pane takes 0 to 300 and the
// centre 300 to 800.
HK_Status_Pane_Change HK_status_navigator_change(double value, KOT_Rectangle pane,
                                                                      KOT_Rectangle center, uint8_t collapsed) {
  HK_Status_Pane_Change change;
  const double target =
      value < HK_STATUS_PANE_HIDE_BELOW ? 0 : std::max(value, HK_STATUS_NAVIGATOR_MIN_WIDTH);
  // A collapsed pane is parked outside the window but its frame still has a width, so it is left
  // out of the total; counting it would make the centre wider than the window has room for.
  const double total = status_width_of(center) + (collapsed ? 0 : status_width_of(pane));
  const double rest = total - target;
  // A width that would squeeze the centre below its minimum is refused as a whole, not reduced to
  // what fits. The change then reports the present width and collapsed state and is not marked as
  // changed, which tells HKFN_set_navigator_width to leave the frames alone.
  if (rest < HK_STATUS_CENTER_MIN_WIDTH) {
    change.width = status_width_of(pane);
    change.collapsed = collapsed;
    return change;
  }
  change.changed = 1;
  change.width = target;
  // The target is either 0 or at least the least width, so this comparison amounts to asking
  // whether the pane was hidden.
  change.collapsed = target < HK_STATUS_NAVIGATOR_MIN_WIDTH;
  if (target >= HK_STATUS_NAVIGATOR_MIN_WIDTH) {
    change.pane_x0 = 0;
    change.pane_x1 = target;
  } else {
    // Parked its least width left of the window.
    change.pane_x0 = -HK_STATUS_NAVIGATOR_MIN_WIDTH;
    change.pane_x1 = 0;
  }
  // The centre starts where the navigator ends, or at the window's left edge when it is hidden,
  // and its end is the start plus the rest. Pane and centre together thus cover the same total as
  // before.
  change.center_x0 = change.collapsed ? 0 : target;
  change.center_x1 = change.center_x0 + rest;
  return change;
}

// The mirror of the navigator's rule: the inspector keeps its right end at the bar's width and the
// centre keeps its left end. With a bar of 1000, a pane of 250, a centre from 200 to 750 and a
// wish of 300, the total is 800 and the rest 500, so the centre becomes 200 to 700 and the pane
// 700 to 1000.
HK_Status_Pane_Change HK_status_inspector_change(double value, KOT_Rectangle pane,
                                                                      KOT_Rectangle center, uint8_t collapsed,
                                                                      double bar_width) {
  HK_Status_Pane_Change change;
  const double target =
      value < HK_STATUS_PANE_HIDE_BELOW ? 0 : std::max(value, HK_STATUS_INSPECTOR_MIN_WIDTH);
  const double total = status_width_of(center) + (collapsed ? 0 : status_width_of(pane));
  const double rest = total - target;
  // The same refusal as for the navigator: the centre's minimum comes first, and the caller gets
  // the present width back with nothing marked as changed.
  if (rest < HK_STATUS_CENTER_MIN_WIDTH) {
    change.width = status_width_of(pane);
    change.collapsed = collapsed;
    return change;
  }
  change.changed = 1;
  change.width = target;
  change.collapsed = value < HK_STATUS_PANE_HIDE_BELOW;
  if (change.collapsed) {
    // Parked its least width right of the window.
    change.pane_x0 = bar_width;
    change.pane_x1 = bar_width + HK_STATUS_INSPECTOR_MIN_WIDTH;
  } else {
    change.pane_x0 = bar_width - target;
    change.pane_x1 = bar_width;
  }
  // The left end is taken from the present frame and not from 0, because a visible navigator may
  // lie before the centre.
  change.center_x0 = center.minimum.x;
  change.center_x1 = center.minimum.x + rest;
  return change;
}

// Answers two bits: 1 when navigator and inspector fit together beside 100 for the centre, 2 when
// the inspector fits without the navigator. With a width of 700, a navigator of 200 and an
// inspector of 450, the first sum is 750 and the second 550, so the answer is 2: in a shrinking
// window the navigator gives way first.
uint32_t HK_status_panes_fitting(double bar_width, double navigator, double inspector) {
  const float w = static_cast<float>(bar_width);
  const float n = static_cast<float>(navigator);
  const float i = static_cast<float>(inspector);
  uint32_t fits = 0;
  if (n + i + 100.0f <= w) fits |= 1;
  if (i + 100.0f <= w) fits |= 2;
  return fits;
}

// ---- Life ----

HKFN_Document_Status_Bar *HKFN_Document_Status_Bar::KOF_init() {
  // Both panes start at their least widths. The print and export panel is made here, before a
  // template is loaded, because HK_register_template_outlets names it as the target of the export
  // pop-up.
  HK_Status_Bar_Base::KOF_init();
  navigator_width = HK_STATUS_NAVIGATOR_MIN_WIDTH;
  inspector_width = HK_STATUS_INSPECTOR_MIN_WIDTH;
  print_export_panel = (new HK_Print_Export_Panel)->KOF_init();
  return this;
}

HKFN_Document_Status_Bar::~HKFN_Document_Status_Bar() {
  // The fields released here hold references of the bar's own. The document is not among them,
  // since it is assigned without being retained, and neither are the outlets, which point at
  // graphics of the template page.
  ZQ_RELEASE(template_document);
  ZQ_RELEASE(manual_page_locator);
  ZQ_RELEASE(tools_menu);
  ZQ_RELEASE(shortcuts_menu);
  ZQ_RELEASE(print_export_panel);
  if (outlet_binder) outlet_binder->KOF_release();
  outlet_binder = nullptr;
}

ZQ_Root *HKFN_Document_Status_Bar::user_facility() {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  // A document made outside a facility (a sample page) uses the shared one.
  return facility ? facility : (holder ? KOT_User_Facility::get_KOT_shared_user_facility() : nullptr);
}

ZQ_Root *HKFN_Document_Status_Bar::window_controller() {
  // The controller is asked of the document at the time of the call and not kept, so once
  // HKFN_close_current_document has cleared the document this gives null and not a pointer to a
  // closed window's controller. The facility and the page layer are looked up in the same way.
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  return holder ? holder->get_KOTN_controls() : nullptr;
}

ZQ_Root *HKFN_Document_Status_Bar::page_layer() {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *view = holder ? dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget()) : nullptr;
  return view ? view->get_KOT_page_layer() : nullptr;
}

ZQ_Root *HKFN_Document_Status_Bar::root_edit_part() {
  return HK_panel_object(window_controller(), "get_HKFN_root_edit_part");
}

void HKFN_Document_Status_Bar::mark_changed_and_inspect() {
  auto *doc = dynamic_cast<KOT_Document *>(document);
  if (!doc) return;
  // The change is marked first and the selection inspected again afterwards, so that the inspector
  // shows values from after the change. Without an inspector there is nothing to refresh.
  doc->KOTN_mark_changed();
  if (doc->KOTN_inspector_controller(nullptr)) doc->KOTN_inspect_selection();
}

// ---- Loading ----

void HKFN_Document_Status_Bar::HK_register_template_outlets() {
  // Ties each control name in the template to the address of its outlet field and to the action it
  // sends. The binder writes through these addresses when it finds a graphic of that name, so this
  // must run before the page's graphics are connected. An outlet added here also belongs in
  // KOT_refresh_for_selection.
  if (!outlet_binder) return;
  struct Entry {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  };
  const Entry entries[] = {
      {"is_palette_button", &is_palette_button, "HKFN_is_palette_changed:"},
      {"export_pub", &export_pub, nullptr},
      {"tools_pub", &tools_pub, "HKFN_tool_selected:"},
      {"tabs_pub", &tabs_pub, "HKFN_tab_selected:"},
      {"magnification_pub", &magnification_pub, "HKFN_magnify_selected:"},
      {"display_grid_button", &display_grid_button, "HKFN_does_draw_grid_changed:"},
      {"snap_to_grid_button", &snap_to_grid_button, "HKFN_grid_enabled_changed:"},
      {"page_index_stepper", &page_index_stepper, "HKFN_page_index_changed:"},
      {"crosshair_type_1_button", &crosshair_type_1_button, "HKFN_crosshair_changed:"},
      {"crosshair_type_2_button", &crosshair_type_2_button, "HKFN_crosshair_changed:"},
      {"crosshair_type_3_button", &crosshair_type_3_button, "HKFN_crosshair_changed:"},
      {"navigator_stepper", &navigator_stepper, "HKFN_navigator_width_changed:"},
      {"inspector_stepper", &inspector_stepper, "HKFN_inspector_width_changed:"},
      {"show_manual_button", &show_manual_button, "HKFN_show_manual:"},
      {"inspector_shortcuts_pub", &inspector_shortcuts_pub, "HK_shortcut_selected:"},
  };
  for (const Entry &entry : entries) {
    const auto length = static_cast<uint32_t>(std::strlen(entry.name));
    // An entry without an action is sent to the print and export panel instead of to the bar. The
    // export pop-up is the one such entry, and its choices are handled by HK_export_selected:
    // there.
    if (entry.action) {
      outlet_binder->KOI_register_component_length_outlet_action(entry.name, length, entry.outlet,
                                                                 KOF_selector_from_name(entry.action));
    } else {
      outlet_binder->KOI_register_component_length_outlet_target_action(
          entry.name, length, entry.outlet, print_export_panel, KOF_selector_from_name("HK_export_selected:"));
    }
  }
}

namespace {

// The strip's graphics of those names (a control and the title laid under
// it) are neither drawn nor hit.
void status_leave_out(KOT_Graphic_Master *layer, std::initializer_list<const char *> names) {
  if (!layer) return;
  ZQ_Ref<KOF_Object_Array> leaves((new KOF_Object_Array)->KOF_init_with_capacity(64));
  leaves->set_KOF_ownership_mode(0);
  HK_collect_leaf_graphics(leaves.get(), layer);
  for (uint32_t i = 0; i < leaves->length; ++i) {
    auto *graphic = dynamic_cast<KOT_Graphic_Master *>(leaves->elements[i]);
    KOT_Graphic_Name_Part *name_part = graphic ? graphic->get_KOT_name_part() : nullptr;
    KOF_Widestring *name = name_part ? name_part->get_KOT_widget_name() : nullptr;
    if (!name || !graphic->draw_part) continue;
    // The whole name is compared, so a control's name does not also catch its title:
    // "show_manual_button" leaves "show_manual_button_title" alone, and both have to be given.
    const std::string text = name->KOF_utf8_value();
    for (const char *left_out : names)
      if (text == left_out) graphic->draw_part->set_KOT_does_draw(0);
  }
}

}  // namespace

// Builds the strip for a document, or builds it anew in place of one already shown. The controls
// come out bound but not configured, so KOTN_connect_controls and KOTN_update_status have to
// follow. A null argument keeps the document set before.
void HKFN_Document_Status_Bar::HKFN_setup_on_board_for(ZQ_Root *for_document) {
  if (for_document) document = for_document;
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  if (outlet_binder) outlet_binder->KOF_release();
  // Each load gets a fresh binder. The outlets are registered before the components are sorted,
  // and both are done before the page is loaded and its graphics are connected by name.
  outlet_binder = (new HK_Template_Outlet_Binder)->KOI_init_with_owner_suffix_number(this, nullptr, 0);
  HK_register_template_outlets();
  outlet_binder->KOI_sort_components();

  // The cursor set, event loop and image helper are taken from the edited document and given to
  // the template's own document at the end, so that the strip works with the same ones as the page
  // it serves.
  ZQ_Root *cursor_set = holder ? holder->get_KOT_cursor_set() : nullptr;
  ZQ_Root *event_loop = holder ? holder->get_KOT_event_loop() : nullptr;
  ZQ_Root *image_helper = holder ? holder->get_KOT_image_helper_field() : nullptr;

  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility());
  const uint32_t kind = facility ? facility->get_KOT_type_code() : 0;
  const uint32_t device = facility ? facility->get_KOT_agent_style_type() : 0;
  const uint8_t split = HK_panel_object(window_controller(), "get_HKFN_splitview_delegate") ? 1 : 0;
  const char *name = HK_status_template_name(HKFN_layout_for_kind_device_split(kind, device, split));
  KOF_String *path = HK_panel_template_path(facility, name);
  // Without a template the method stops before the old page is touched: the former view, its
  // document and the outlets stay as they were.
  if (!path) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HKFN_setup_on_board_for:"), this, KOF_note("Document status bar tabloid not found."));
    return;
  }

  ZQ_Root *old_document = nullptr;
  ZQ_Root *old_view = nullptr;
  // On a reload the outlets are emptied first, because they point at graphics of the page about to
  // go. The old document itself is kept until its view has been replaced, since the frame and the
  // superview are still read from that view.
  if (template_document) {
    KOT_refresh_for_selection();
    old_document = template_document;
    old_view = status_view;
    template_document = nullptr;
  }
  auto *loaded_document =
      static_cast<ZQPUBLIC_GraphicDocument *>((new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(facility));
  template_document = loaded_document;
  auto *view = dynamic_cast<KOI_View *>(
      loaded_document->KOTN_load_from_data_controller_type_option(path, this, ZQPUBLIC_DOCUMENT_TYPE_PANEL, 1));
  status_view = view;
  KOT_View_Master *master = HK_panel_view_master(view);
  // A browser session without the manual's address has no manual button:
  // neither the control nor the "?" title under it is drawn or hit, and the
  // outlet stays empty (hidden graphics are not bound).
  if (master && !HK_facility_kind_offers_manual(kind))
    status_leave_out(dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()),
                     {"show_manual_button", "show_manual_button_title"});
  // The order counts here: connecting by name fills the outlets, and only filled outlets can be
  // given behaviours. Leaving out the manual button has to come before both, as the comment above
  // explains.
  if (master) {
    outlet_binder->HK_connect_named_graphics_of(master->get_KOT_root_layer());
    HK_give_controls_their_behaviours();
    ZQ_Ref<KOF_String> registration(KOF_new_string("onboard_status_bar"));
    HK_prepare_panel_page(master, dynamic_cast<KOT_Document *>(document) ? dynamic_cast<KOT_Document *>(document)->get_KOT_attachment_list() : nullptr, registration.get(), false);
    // Presses go to the control under the pointer, not to editing the
    // strip's graphics.
    HK_give_panel_layer_public_object(master->get_KOT_page_layer());
  }
  if (view) {
    const bool tablet = kind == KOT_FACILITY_LOCAL && (device == HK_DEVICE_TABLET || device == HK_DEVICE_TABLET_LARGE);
    view->set_KOI_auto_resizing_mask(tablet ? 10 : 34);
    view->set_KOI_does_autoresizes_subviews(0);
  }
  // The new view takes over the frame of the old one and its place in the superview, so a reload
  // does not move the strip. Only after the exchange is the old document released.
  if (old_document) {
    if (view) {
      auto *previous = dynamic_cast<KOI_View *>(old_view);
      view->KOI_update_to_frame(previous ? previous->get_KOI_frame() : KOT_Rectangle{});
      if (KOI_View *superview = previous ? previous->get_KOI_superview() : nullptr)
        superview->KOI_replace_subview_with(previous, view);
    }
    old_document->KOF_release();
  }
  // A freshly loaded page has the template's own colours, so the remembered state is set back to
  // clean. Without this, KOTN_update_status would find the state of a changed document equal to
  // the remembered one and leave the new strip unpainted.
  background_state = HK_STATUS_CLEAN;
  outlet_binder->KOT_configure_controls();
  if (KOT_Controls_Holder *engine_document = loaded_document->get_HK_graphic_document()) {
    engine_document->set_KOT_cursor_set(cursor_set);
    engine_document->set_KOT_event_loop(event_loop);
    engine_document->set_KOT_image_helper_field(image_helper);
  }
  // The export pop-up is a different graphic after each load, so the panel gets it again each
  // time. Document and pop-up are set before the binding, which works on both.
  if (export_pub && print_export_panel) {
    auto *panel = static_cast<HK_Print_Export_Panel *>(print_export_panel);
    panel->set_KOTN_document(document);
    panel->set_HK_export_pop_up(export_pub);
    panel->HK_bind_export_pop_up();
  }
}

namespace {

// The outlet's graphic gets a behaviour of the kind B unless it has one;
// the behaviour it replaces lends its target, action and tag.
template <class B>
void status_give_behaviour(ZQ_Root *outlet) {
  // Leaves the outlet alone when it is empty or already has a behaviour of the wanted kind, so
  // that running it twice changes nothing.
  auto *graphic = dynamic_cast<HK_Public_Graphic_Interface *>(outlet);
  if (!graphic) return;
  auto *old = dynamic_cast<HK_Control_Qualifier *>(graphic->get_HK_control_behavior());
  if (dynamic_cast<B *>(old)) return;
  auto *made = static_cast<B *>((new B)->HK_init_with_public_graphic(outlet));
  if (!made) return;
  // The binder has already put target and action on the old behaviour, so they are carried over;
  // without this the control would react to the pointer but send nothing. The copying comes before
  // the exchange because the graphic may let go of the old behaviour when it receives the new one.
  if (old) {
    made->set_HK_target(old->get_HK_target());
    made->set_HK_action(old->get_HK_action());
    made->set_HK_tag(old->get_HK_tag());
  }
  graphic->set_HK_control_behavior(made);  // retains it
  made->KOF_release();
}

}  // namespace

// Must run after the outlets have been filled and before KOTN_connect_controls, whose typed
// lookups give null for a control with the wrong kind of behaviour. The magnification pop-up is
// not made a pull-down: its item 0 is a real choice, the current factor, and
// HKFN_factor_for_item_current counts on that.
void HKFN_Document_Status_Bar::HK_give_controls_their_behaviours() {
  for (ZQ_Root *stepper : {page_index_stepper, navigator_stepper, inspector_stepper})
    status_give_behaviour<HK_Stepper_Behavior>(stepper);
  for (ZQ_Root *button : {is_palette_button, display_grid_button, snap_to_grid_button, crosshair_type_1_button,
                          crosshair_type_2_button, crosshair_type_3_button, show_manual_button})
    status_give_behaviour<HK_Button_Behavior>(button);
  for (ZQ_Root *pop_up : {export_pub, tools_pub, tabs_pub, magnification_pub, inspector_shortcuts_pub})
    status_give_behaviour<HK_Popup_Button_Qualifier>(pop_up);
  // The export, tools, tabs and shortcuts pop-ups pull down: their first
  // item titles the menu, and the index they report counts the choices
  // after it.
  for (ZQ_Root *pull_down : {export_pub, tools_pub, tabs_pub, inspector_shortcuts_pub})
    if (HK_Popup_Button_Qualifier *popup = status_popup_of(pull_down)) popup->set_HK_popup_mode(HK_POPUP_PULL_DOWN);
  // The strip lies along the bottom of the window: its menus open above
  // it, clear of its other controls.
  for (ZQ_Root *pop_up : {export_pub, tools_pub, tabs_pub, magnification_pub, inspector_shortcuts_pub})
    if (HK_Popup_Button_Qualifier *popup = status_popup_of(pop_up)) popup->set_HK_menu_placement(KOT_EDGE_ABOVE);
}

void HKFN_Document_Status_Bar::HKFN_reload_with_variant(uint32_t variant) {
  layout_variant = variant;
  // Passing the bar's own document reloads the template for it. The new page arrives with
  // unconfigured controls, so these are connected next, and the status comes last because it
  // writes only into controls that exist and are enabled.
  HKFN_setup_on_board_for(document);
  KOTN_connect_controls();
  KOTN_update_status();
}

// Empties the outlet fields and nothing else, despite the name. The list must name the same fields
// as HK_register_template_outlets, because a field left out would keep pointing at a graphic of
// the released page after a reload.
void HKFN_Document_Status_Bar::KOT_refresh_for_selection() {
  for (ZQ_Root **outlet :
       {&navigator_stepper, &inspector_stepper, &page_index_stepper, &tabs_pub, &magnification_pub,
        &display_grid_button, &snap_to_grid_button, &crosshair_type_1_button, &crosshair_type_2_button,
        &crosshair_type_3_button, &show_manual_button, &export_pub, &is_palette_button, &tools_pub,
        &inspector_shortcuts_pub})
    *outlet = nullptr;
}

ZQ_Root *HKFN_Document_Status_Bar::KOT_selector_with_registry_name(KOF_String *name) {
  KOF_String *own = outlet_binder ? outlet_binder->get_KOT_registry_name() : nullptr;
  // The lengths are compared first, so that the byte comparison stays within both strings and a
  // name that merely begins like the registered one does not match. The answer is the bar itself
  // or null.
  if (!own || !name || own->length != name->length) return nullptr;
  return std::memcmp(own->characters, name->characters, name->length) == 0 ? this : nullptr;
}

ZQ_Root *HKFN_Document_Status_Bar::KOT_apply_text_to_field_named_action(KOF_Widestring *text, KOF_String *name,
                                                                       uint32_t action) {
  // Finds a loaded field by name and acts on it on the main thread: actions 0 and 3 enter the text
  // and perform the field's default action, 1 only replaces the text, and 2 puts the cursor into
  // the field without using the text. Another action returns the field and does nothing to it.
  ZQ_Root *component = outlet_binder && name ? outlet_binder->KOI_loaded_component_named(name) : nullptr;
  if (!component) return nullptr;
  ZQ_Class *cls = component->get_KOF_class();
  // The class itself is compared, so a subclass of the two text field classes is refused as well.
  // This test is what permits the static cast below.
  if (cls != KOI_Text_Field::KOI_exposed_class() && cls != KOI_Secure_Text_Field::KOI_exposed_class()) return nullptr;
  auto *field = static_cast<KOI_Text_Field *>(component);
  std::function<void()> work;
  switch (action) {
    case 0:
    case 3: work = [field, text] { field->KOI_perform_default_action_with_widestring(text); }; break;
    case 1: work = [field, text] { field->KOI_update_to_widestring_value(text); }; break;
    case 2:
      work = [field] {
        if (auto *window = dynamic_cast<KOI_Window *>(field->get_KOI_window())) window->KOI_update_to_first_responder(field);
      };
      break;
    default: return field;
  }
  ZQP_perform_on_main_thread_and_wait(work, 10.0, "KOT_apply_text:to_field_named:action:");
  return field;
}

void HKFN_Document_Status_Bar::KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  // These four methods pass the page's graphics on to the present binder, which knows the outlet
  // for each name. Without a binder the call is dropped.
  if (outlet_binder) outlet_binder->KOI_connect_control_named_context(graphic, name, context);
}

void HKFN_Document_Status_Bar::KOI_connect_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag) {
  if (outlet_binder) outlet_binder->KOI_connect_widget_named_tag(graphic, name, tag);
}

void HKFN_Document_Status_Bar::KOI_connect_control_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag) {
  if (outlet_binder) outlet_binder->KOI_connect_control_widget_named_tag(graphic, name, tag);
}

void HKFN_Document_Status_Bar::KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (outlet_binder) outlet_binder->KOI_connect_view_named_context(graphic, name, context);
}

void HKFN_Document_Status_Bar::KOT_remember_visibility(uint8_t visible) {
  // Only the value 1 has an effect. The strip's page is then given the document's selector
  // manager, through which its pop-ups present their menus; KOTN_connect_controls uses the same
  // path when the page has none yet.
  if (visible != 1) return;
  KOT_View_Master *master = HK_panel_view_master(status_view);
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  if (master && master->get_KOT_page_layer() && holder && dynamic_cast<KOT_Document *>(document))
    master->get_KOT_page_layer()->set_KOT_selector_manager(
        dynamic_cast<KOT_Selector_Manager *>(dynamic_cast<KOT_Document *>(document)->get_KOT_attachment_list()));
}

// ---- Controls ----

void HKFN_Document_Status_Bar::KOTN_connect_controls() {
  // The document may have made its selector manager after the bar was
  // loaded: the strip's pop-ups present their menus through it.
  if (KOT_View_Master *master = HK_panel_view_master(status_view);
      master && master->get_KOT_page_layer() && !master->get_KOT_page_layer()->get_KOT_selector_manager_if_any())
    KOT_remember_visibility(1);
  ZQ_Root *companion = HK_panel_object(user_facility(), "get_KOT_application_companion");
  ZQ_Root *formatter = HK_panel_object(HK_panel_object(companion, "get_KOT_application_edit_object"), "get_KOT_integer_formatter");
  // Steppers share this setup: whole numbers, the common integer formatter and the bar as
  // delegate. The inspector's stepper is reversed, as that pane grows from the right edge towards
  // the left.
  auto set_up_stepper = [&](ZQ_Root *outlet, KOF_Unit unit, bool reversed) {
    HK_Stepper_Behavior *stepper = status_stepper_of(outlet);
    if (!stepper) return stepper;
    stepper->set_HK_formatter(formatter);
    stepper->set_HK_value_type(unit);
    stepper->set_HK_is_integer(1);
    if (reversed) stepper->set_HK_is_reversed(1);
    stepper->set_HK_delegate(this);
    return stepper;
  };
  set_up_stepper(inspector_stepper, KOF_make_unit(1, 101), true);
  set_up_stepper(navigator_stepper, KOF_make_unit(1, 101), false);
  if (HK_Stepper_Behavior *pages = status_stepper_of(page_index_stepper)) {
    pages->set_HK_disabled_look(1);
    set_up_stepper(page_index_stepper, KOF_make_unit(10001, 5), false);
    // The full page range is set first and then narrowed to the document's own pages. Without a
    // document the second step does nothing, and the full range stays.
    pages->set_HK_control_minimum(0.0);
    pages->set_HK_control_maximum(HK_STATUS_PAGE_LIMIT);
    status_show_page_range(pages, dynamic_cast<KOT_Document *>(document));
  }
  // Only the open book is put in here, as title and as first item. The documents are filled in by
  // HKFN_rebuild_tabs_menu when the menu opens, so the list does not have to be kept current in
  // between.
  if (HK_Popup_Button_Qualifier *tabs = status_popup_of(tabs_pub)) {
    tabs->set_HK_disabled_look(1);
    tabs->set_HK_delegate(this);
    tabs->set_HK_title(status_wide_from_units(k_status_open_book).get());
    tabs->HK_remove_all_items();
    status_add_item(tabs, k_status_open_book);
  }
  // These pop-ups need the bar as delegate because their menus are prepared in
  // HK_control_did_begin_panel at the moment they open.
  for (ZQ_Root *outlet : {tools_pub, export_pub, inspector_shortcuts_pub})
    if (HK_Control_Qualifier *behaviour = status_behaviour_of(outlet)) {
      behaviour->set_HK_disabled_look(1);
      behaviour->set_HK_delegate(this);
    }
  for (ZQ_Root *outlet : {display_grid_button, snap_to_grid_button})
    if (HK_Control_Qualifier *behaviour = status_behaviour_of(outlet)) behaviour->set_HK_disabled_look(1);
  // Each one-letter button says what it does.
  const std::pair<ZQ_Root *, const char *> lettered[] = {
      {display_grid_button, "display_grid_button"},         {snap_to_grid_button, "snap_to_grid_button"},
      {crosshair_type_1_button, "crosshair_type_1_button"}, {crosshair_type_2_button, "crosshair_type_2_button"},
      {crosshair_type_3_button, "crosshair_type_3_button"}, {is_palette_button, "is_palette_button"},
      {show_manual_button, "show_manual_button"}};
  for (const auto &[outlet, name] : lettered)
    if (HK_Control_Qualifier *behaviour = status_behaviour_of(outlet)) {
      ZQ_Ref<KOF_String> tip(KOF_new_string(HK_status_button_tool_tip(name)));
      behaviour->set_HK_tool_tip(tip.get());
    }
  if (HK_Popup_Button_Qualifier *magnification = status_popup_of(magnification_pub)) {
    magnification->set_HK_disabled_look(1);
    magnification->HK_remove_all_items();
    // The positions are read by HKFN_factor_for_item_current, so these titles and its table must
    // keep the same order.
    for (const char *title : {"Current", "25%", "50%", "75%", "100%", "150%", "200%", "300%", "400%", "500%", "1000%"})
      status_add_item(magnification, status_units_from_utf8(title));
    // Its title is the page's factor from the start.
    auto *page_layer_of = dynamic_cast<HK_Page_Layer *>(page_layer());
    HK_Magnification *magnifier = page_layer_of ? page_layer_of->get_HK_magnification() : nullptr;
    const double factor = magnifier ? magnifier->get_HK_magnification_factor() : 1.0;
    magnification->set_HK_title(status_wide_from_utf8(HK_status_magnification_text(factor)).get());
  }
}

// Paints the strip's background for a state without remembering it; KOTN_update_status stores the
// state, and a theme change paints the stored one again.
void HKFN_Document_Status_Bar::recolour_background(uint32_t state) {
  KOT_View_Master *master = HK_panel_view_master(status_view);
  auto *page = master ? dynamic_cast<HK_Page_Layer *>(master->get_KOT_page_layer()) : nullptr;
  if (!page) return;
  const uint32_t theme = page->get_KOT_interface_theme_type();
  KOT_Graphic_Master *background = page->get_HK_standard_background();
  double rgb[3] = {0, 0, 0};
  // With no colour of its own, a clean strip on a light theme goes back to the highlight of the
  // theme, set through the background's edit part. In the other cases the colour is written
  // straight into the fill.
  if (!HK_status_background_color(state, theme, rgb)) {
    HK_panel_do(background ? background->get_KOT_edit_part() : nullptr, "HK_set_highlight:", theme);
  } else if (auto *draw = background ? dynamic_cast<HK_Graphic_Draw *>(background->draw_part) : nullptr) {
    KOT_Color_Value *fill = draw->attributes ? draw->attributes->fill_color : nullptr;
    if (fill)
      fill->color = KOT_Color_Record{0, float(rgb[0]), float(rgb[1]), float(rgb[2]), 1.0f, 0, 0, -1};
  }
  // Writing into the colour record does not by itself announce a change, so the display layer is
  // told to draw again.
  if (KOT_Display_Layer *display = master->get_KOT_display_layer()) display->KOT_set_needs_display();
}

// Copies the document's state into the strip and can be called as often as wanted. Controls that
// are absent or disabled are passed over, so a control that KOTN_window_did_resize has switched
// off is not written to.
void HKFN_Document_Status_Bar::KOTN_update_status() {
  auto *doc = dynamic_cast<KOT_Document *>(document);
  if (!doc) return;
  ZQ_Root *page = page_layer();
  const uint32_t state = HKFN_background_state_for_changed_kind_links(
      doc->get_KOTN_is_changed(), doc->KOTN_template_mode(),
      HK_panel_flag(document, "get_HK_keeps_file_links"));
  // The background is repainted only when the state differs from the one last painted. Whatever
  // replaces the page must therefore set background_state back, as the loading does.
  if (state != background_state) {
    recolour_background(state);
    background_state = state;
  }
  if (HK_Stepper_Behavior *pages = status_stepper_of(page_index_stepper); status_enabled(pages)) {
    const uint32_t index = doc->KOTN_current_page_number();
    status_show_page_range(pages, doc);
    // The title is built from the page sign, the page's own title or else its number, and the
    // document's name. Page 3 without a title in a document named Plan reads "Page #3 of Plan"
    // after the sign, and page 0 without a title is called "Background Page".
    std::u16string title(k_status_page_sign);
    title += u' ';
    KOF_String *page_title = static_cast<KOF_String *>(HK_panel_object(doc->get_KOTN_current_page(), "get_KOT_title"));
    if (page_title && page_title->length) title += status_units_from_utf8(KOF_text(page_title));
    else if (index != 0) title += status_units_from_utf8("Page #" + std::to_string(index));
    else title += status_units_from_utf8("Background Page");
    if (KOF_String *name = doc->get_KOTN_name(); name && name->length) title += status_units_from_utf8(" of " + KOF_text(name));
    pages->set_HK_title(status_wide_from_units(title).get());
  }
  show_button_states();
  if (HK_Popup_Button_Qualifier *magnification = status_popup_of(magnification_pub); status_enabled(magnification)) {
    auto *page_layer_of = dynamic_cast<HK_Page_Layer *>(page);
    HK_Magnification *magnifier = page_layer_of ? page_layer_of->get_HK_magnification() : nullptr;
    // Without a magnifier, or with magnification switched off for the page, the pop-up is
    // disabled, since choosing a factor would have no effect.
    if (magnifier && magnifier->get_HK_magnification_is_enabled())
      HKFN_show_magnification(magnifier->get_HK_magnification_factor());
    else
      magnification->set_HK_control_enabled(0);
  }
}

// Sets the buttons from what the page and the focused graph really do, not from the last click.
// The action methods call it at their end, so a button whose click changed nothing goes back to
// its former state.
void HKFN_Document_Status_Bar::show_button_states() {
  ZQ_Root *page = page_layer();
  ZQ_Root *edit = root_edit_part();
  if (HK_Button_Behavior *palette = status_button_of(is_palette_button); status_enabled(palette))
    palette->HK_update_state(HK_panel_unsigned(edit, "get_HK_interaction_mode") == 2 ? 1 : 0);
  ZQ_Root *graph = HK_panel_object(edit, "get_HK_enclosing_graph");
  if (HK_Button_Behavior *grid = status_button_of(display_grid_button); status_enabled(grid)) {
    // With a focused graph the button speaks of that graph's grid, otherwise of the grid graph of
    // the page. A page without a grid graph counts as off. HKFN_does_draw_grid_changed chooses
    // between the two in the same way.
    uint8_t drawn = 0;
    if (graph) drawn = HK_panel_flag(HK_panel_object(graph, "get_HK_draw_part"), "get_HK_does_draw_grid");
    else if (ZQ_Root *grid_graph = HK_panel_object(page, "get_HK_grid_graph"))
      drawn = HK_panel_flag(HK_panel_object(grid_graph, "get_HK_draw_part"), "get_KOT_does_draw");
    grid->HK_update_state(drawn);
  }
  if (HK_Button_Behavior *snap = status_button_of(snap_to_grid_button); status_enabled(snap)) {
    ZQ_Root *scale = HK_panel_object(edit, "get_HK_unit_scale");
    // The button is on when at least one axis snaps, while its action sets both. A scale that
    // snaps only in x therefore shows as on, and switching the button off clears both axes.
    snap->HK_update_state(HK_panel_flag(scale, "get_HK_x_snapping") || HK_panel_flag(scale, "get_HK_y_snapping"));
  }
  const uint32_t type = graph ? HK_panel_unsigned(HK_panel_object(graph, "get_KOT_edit_part"), "get_HK_crosshair_type") : 0;
  uint32_t button = 1;
  for (ZQ_Root *outlet : {crosshair_type_1_button, crosshair_type_2_button, crosshair_type_3_button}) {
    if (HK_Button_Behavior *cross = status_button_of(outlet); status_enabled(cross))
      cross->HK_update_state(HKFN_crosshair_button_type(button, type));
    // The number is advanced even when a button is absent or disabled, because it stands for the
    // place in the list that HKFN_crosshair_button_type expects.
    ++button;
  }
  show_button_looks();
}

// Colours the toggle buttons after their states. Fills that are already right are left alone, and
// the display is asked to draw once at the end, and only if at least one fill was replaced.
void HKFN_Document_Status_Bar::show_button_looks() {
  bool changed = false;
  for (ZQ_Root *outlet : {display_grid_button, snap_to_grid_button, crosshair_type_1_button, crosshair_type_2_button,
                          crosshair_type_3_button, is_palette_button}) {
    HK_Button_Behavior *button = status_button_of(outlet);
    auto *graphic = dynamic_cast<HK_Public_Graphic_Interface *>(outlet);
    KOT_Graphic_Master *master = graphic ? graphic->get_KOT_graphic_master() : nullptr;
    auto *draw = master ? dynamic_cast<HK_Graphic_Draw *>(master->draw_part) : nullptr;
    KOT_Color_Value *fill = draw && draw->attributes ? draw->attributes->fill_color : nullptr;
    if (!button || !fill) continue;
    const KOT_Color_Record want = HK_status_button_fill(button->get_HK_state());
    if (std::memcmp(&fill->color, &want, sizeof want) == 0) continue;
    fill->color = want;
    changed = true;
  }
  if (!changed) return;
  if (KOT_View_Master *master = HK_panel_view_master(status_view))
    if (KOT_Display_Layer *display = master->get_KOT_display_layer()) display->KOT_set_needs_display();
}

void HKFN_Document_Status_Bar::KOT_broadcast_interface_theme() {
  KOT_View_Master *master = HK_panel_view_master(status_view);
  // The page has to re-read the theme before the repaint, because recolour_background takes the
  // theme from the page. The state has not changed, so KOTN_update_status would not repaint by
  // itself.
  if (KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr) page->KOT_update_interface_theme();
  recolour_background(background_state);
}

void HKFN_Document_Status_Bar::HKFN_show_magnification(double factor) {
  HK_Popup_Button_Qualifier *popup = status_popup_of(magnification_pub);
  if (!popup) return;
  // Item 0 carries the present factor as its title and is then selected, so the pop-up can show
  // factors that are not in the menu, such as "125.5%". Choosing it again keeps the factor. The
  // item takes its own reference to the text, as the temporary one ends with the statement.
  if (HK_Control_Item *item = popup->HK_item_at_index(0))
    ZQ_assign_retained(item->title, status_wide_from_utf8(HK_status_magnification_text(factor)).get());
  popup->HK_select_item_at_index(0);
}

void HKFN_Document_Status_Bar::HKFN_rebuild_tabs_menu() {
  HK_Popup_Button_Qualifier *tabs = status_popup_of(tabs_pub);
  if (!tabs) return;
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *manager = holder ? dynamic_cast<KOT_Document_Manager *>(holder->get_KOTN_document_manager()) : nullptr;
  KOF_Object_Array *documents = manager ? manager->get_KOTN_documents() : nullptr;
  const uint32_t count = documents ? documents->get_KOF_length() : 0;
  // The order made here is what HKFN_tab_selected decodes: the title, the documents, "Close
  // Current Document" when there is more than one, then "Make New Document". Counting after the
  // title, three documents have the indices 0 to 2, closing is 3 and making a new one 4; with a
  // single document the new one is 1.
  tabs->HK_remove_all_items();
  status_add_item(tabs, k_status_open_book);
  // An empty list leaves just the title and disables the pop-up; the action also returns early in
  // that case.
  tabs->set_HK_control_enabled(count > 0);
  if (count == 0) return;
  for (uint32_t i = 0; i < count; ++i) {
    auto *each = dynamic_cast<KOT_Document *>(documents->elements[i]);
    if (!each) continue;
    std::u16string title = status_units_from_utf8(each->get_KOTN_name() ? KOF_text(each->get_KOTN_name()) : "");
    if (each->get_KOTN_is_changed()) {
      title += u' ';
      const uint32_t state = HKFN_background_state_for_changed_kind_links(
          1, each->KOTN_template_mode(), HK_panel_flag(each, "get_HK_keeps_file_links"));
      title += status_units_from_utf8(HK_status_unsaved_marker(state));
    }
    // The document this strip belongs to is the one marked in the menu, compared by identity, so
    // that two documents of the same name are told apart.
    status_add_item(tabs, title, each == document ? 1 : 0);
  }
  if (count > 1) status_add_item(tabs, status_units_from_utf8("Close Current Document"));
  status_add_item(tabs, status_units_from_utf8("Make New Document"));
}

void HKFN_Document_Status_Bar::HK_rebuild_export_menu() {
  HK_Popup_Button_Qualifier *popup = status_popup_of(export_pub);
  if (!popup) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility());
  // A remote facility gets other wording, but the choices keep their positions in both forms, so
  // an index means the same place whichever menu was shown.
  const bool remote = facility && facility->get_KOT_type_code() == KOT_FACILITY_REMOTE;
  popup->HK_remove_all_items();
  status_add_item(popup, status_units_from_utf8("Export"));
  status_add_item(popup, status_units_from_utf8("Print") + k_status_ellipsis + (remote ? u" (^p)" : u""));
  status_add_item(popup, status_units_from_utf8(remote ? "Clip Board" : "Export To") + k_status_ellipsis);
  status_add_item(popup, status_units_from_utf8(remote ? "Export SVG" : "Paste Board") + k_status_ellipsis);
}

void HKFN_Document_Status_Bar::HK_control_did_begin_panel(ZQ_Root *behaviour) {
  // Behaviours are compared, not graphics, since that is what the delegate receives. The test for
  // an empty outlet comes first because an absent control has a null behaviour, which would match
  // a null argument.
  auto owned_by = [behaviour](ZQ_Root *outlet) { return outlet && status_behaviour_of(outlet) == behaviour; };
  if (owned_by(tools_pub)) {
    // The menu object is made on first use and kept for later openings. HKFN_tool_selected makes
    // it in the same way, so neither depends on the other having run.
    if (!tools_menu) tools_menu = (new HK_Tools_Menu)->init_HK_with_document(document);
    static_cast<HK_Tools_Menu *>(tools_menu)->HK_control_did_begin_panel(behaviour);
  } else if (owned_by(inspector_shortcuts_pub)) {
    if (!shortcuts_menu) shortcuts_menu = (new HK_Shortcuts_Menu)->init_HK_with_document(document);
    static_cast<HK_Shortcuts_Menu *>(shortcuts_menu)->HK_control_did_begin_panel(behaviour);
  } else if (owned_by(export_pub)) {
    HK_rebuild_export_menu();
  } else if (owned_by(navigator_stepper)) {
    // The range of a pane stepper depends on the present widths of the centre and the pane, so it
    // is worked out anew each time its panel opens.
    HKFN_update_navigator_stepper();
  } else if (owned_by(inspector_stepper)) {
    HKFN_update_inspector_stepper();
  } else if (owned_by(tabs_pub)) {
    HKFN_rebuild_tabs_menu();
  }
}

void HKFN_Document_Status_Bar::HK_control_did_end_panel(ZQ_Root *) {}

// ---- Actions ----

void HKFN_Document_Status_Bar::HKFN_page_index_changed(ZQ_Root *sender) {
  auto *doc = dynamic_cast<KOT_Document *>(document);
  auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(status_sender_behaviour(sender));
  if (!doc || !stepper) return;
  const uint32_t current = doc->KOTN_current_page_number();
  const HK_Status_Page_Choice choice = HK_status_page_for_value(stepper->get_HK_control_value());
  // A refused number puts the stepper back to the page shown and then tells the user why; without
  // the first step the control would go on showing a page that is not there.
  if (!choice.accepted) {
    stepper->set_HK_control_value(current);
    status_report_at_control(user_facility(), choice.message, sender);
    return;
  }
  // Asking for a page beyond the last one extends the document: with a highest page of 3, entering
  // 7 raises both the highest page and the stepper's maximum to 7. It is done before the page is
  // shown, so that the range already covers it.
  if (doc->get_KOTN_highest_page_number() < choice.page) {
    doc->set_KOTN_highest_page_number(choice.page);
    stepper->set_HK_control_maximum(choice.page);
  }
  if (choice.page == current) return;
  doc->KOTN_page_record_at(choice.page);
  HK_panel_do(doc->get_KOTN_server_transfer(), "KOT_end_transfer_session");
  doc->KOTN_show_page(choice.page);
  HK_panel_do(doc, "KOTN_refresh_after_change");
}

void HKFN_Document_Status_Bar::HKFN_magnify_selected(ZQ_Root *sender) {
  ZQ_Root *page = page_layer();
  auto *page_layer_of = dynamic_cast<HK_Page_Layer *>(page);
  HK_Magnification *magnifier = page_layer_of ? page_layer_of->get_HK_magnification() : nullptr;
  if (!magnifier) return;
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(status_sender_behaviour(sender));
  const uint32_t index = popup ? popup->get_HK_selected_index() : HK_NO_INDEX;
  const double factor =
      HKFN_factor_for_item_current(index, magnifier->get_HK_magnification_factor());
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *view = holder ? dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget()) : nullptr;
  KOT_Coordinate_Layer *coordinates = view ? view->get_KOT_coordinate_layer() : nullptr;
  const KOT_Rectangle rectangle = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  // The middle of the visible rectangle is taken before the factor changes and the page is centred
  // on it afterwards, so zooming keeps the same spot in view. A rectangle from 0 to 400 and 0 to
  // 300 gives the point 200, 150. Measured after the change, the middle could already have moved.
  const KOT_Point centre{(rectangle.minimum.x + rectangle.maximum.x) / 2, (rectangle.minimum.y + rectangle.maximum.y) / 2};
  magnifier->HK_set_magnification_remember(factor, 1);
  page_layer_of->KOT_center_on_point(centre);
  // The pop-up shows the factor the page took.
  HKFN_show_magnification(magnifier->get_HK_magnification_factor());
  mark_changed_and_inspect();
}

void HKFN_Document_Status_Bar::HKFN_does_draw_grid_changed(ZQ_Root *sender) {
  auto *button = dynamic_cast<HK_Button_Behavior *>(status_sender_behaviour(sender));
  const uint8_t state = button ? button->get_HK_state() : 0;
  ZQ_Root *page = page_layer();
  ZQ_Root *graph = HK_panel_object(root_edit_part(), "get_HK_enclosing_graph");
  ZQ_Root *shown = graph;
  // A focused graph has its own grid switched, and the grid of the page is left alone. Without one
  // the grid graph of the page is used, and it is made only when the grid is being turned on, so
  // turning off a grid that was not there creates nothing.
  if (graph) {
    HK_panel_do(HK_panel_object(graph, "get_HK_draw_part"), "set_HK_does_draw_grid:", state);
    HK_panel_do(HK_panel_object(graph, "get_KOT_edit_part"), "HK_end_change:", uint8_t(1));
  } else {
    ZQ_Root *grid = HK_panel_object(page, "get_HK_grid_graph");
    if (!grid && state) {
      HK_panel_do(page, "HK_make_grid");
      grid = HK_panel_object(page, "get_HK_grid_graph");
    }
    if (grid) {
      ZQ_Root *draw = HK_panel_object(grid, "get_HK_draw_part");
      HK_panel_do(draw, "set_KOT_does_draw:", state);
      HK_panel_do(draw, "set_KOT_does_draw_locally:", state);
      HK_panel_do(HK_panel_object(grid, "get_KOT_edit_part"), "HK_end_change:", uint8_t(1));
      if (state) {
        HK_panel_do(page, "HK_update_grid_graph:for_context:", grid, static_cast<ZQ_Root *>(nullptr));
        // A grid that was off is in none of its owner's part lists: they
        // are rebuilt so that it is drawn again.
        auto *grid_master = dynamic_cast<KOT_Graphic_Master *>(grid);
        if (KOT_Graphic_Master *owner = grid_master ? grid_master->get_KOT_owner_graphic() : nullptr) {
          ZQ_Ref<HK_Layer_Content_Index> index((new HK_Layer_Content_Index)->init_HK_with_graphic(owner));
          index->HK_rebuild_part_lists();
        }
      }
    }
    shown = grid;
  }
  // The graph or grid that was changed is drawn again. When the grid was turned off and there was
  // none, nothing is left to draw.
  if (shown) HK_panel_do(page, "HK_display_graphic:", shown);
  auto *doc = dynamic_cast<KOT_Document *>(document);
  if (doc && doc->KOTN_current_page_number() != 0)
    if (KOT_Layer_Manager *background = doc->get_KOTN_loaded_page(0)) HK_panel_do(background, "set_KOTN_is_changed:", uint8_t(1));
  mark_changed_and_inspect();
  // The button shows what the page now does.
  show_button_states();
}

void HKFN_Document_Status_Bar::HKFN_grid_enabled_changed(ZQ_Root *sender) {
  auto *button = dynamic_cast<HK_Button_Behavior *>(status_sender_behaviour(sender));
  const uint8_t state = button ? button->get_HK_state() : 0;
  ZQ_Root *scale = HK_panel_object(root_edit_part(), "get_HK_unit_scale");
  // Both axes follow the one button. The states are shown again at the end, so without a focused
  // scale the button displays what is really in force.
  HK_panel_do(scale, "set_HK_x_snapping:", state);
  HK_panel_do(scale, "set_HK_y_snapping:", state);
  mark_changed_and_inspect();
  show_button_states();
}

void HKFN_Document_Status_Bar::HKFN_crosshair_changed(ZQ_Root *) {
  // The states of the three buttons are read together and the sender is not needed, because the
  // type depends on their combination: the second button alone gives type 0.
  const uint32_t type = HKFN_crosshair_type_for_first_second_third(status_button_state(crosshair_type_1_button),
                                                        status_button_state(crosshair_type_2_button),
                                                        status_button_state(crosshair_type_3_button));
  auto *doc = dynamic_cast<KOT_Document *>(document);
  // Only a focused graph can take the type, so the document is marked as changed only here. The
  // inspector is refreshed either way, which is why mark_changed_and_inspect is not used.
  if (ZQ_Root *graph = HK_panel_object(root_edit_part(), "get_HK_enclosing_graph")) {
    HK_panel_do(HK_panel_object(graph, "get_KOT_edit_part"), "set_HK_crosshair_type:", type);
    if (doc) doc->KOTN_mark_changed();
  }
  if (doc && doc->KOTN_inspector_controller(nullptr)) doc->KOTN_inspect_selection();
  // Without a focused graph the buttons go back off: they set nothing.
  show_button_states();
}

void HKFN_Document_Status_Bar::HKFN_is_palette_changed(ZQ_Root *sender) {
  auto *button = dynamic_cast<HK_Button_Behavior *>(status_sender_behaviour(sender));
  const uint8_t state = button ? button->get_HK_state() : 0;
  ZQ_Root *edit = root_edit_part();
  // Mode 2 is the palette and mode 1 ordinary editing; show_button_states reads the same 2 back to
  // light the button.
  HK_panel_do(edit, "set_HK_interaction_mode:", uint32_t(state == 1 ? 2 : 1));
  ZQ_Root *manager = HK_panel_object(page_layer(), "get_KOT_selector_manager");
  ZQ_Class *cursor_class = KOF_class_from_name("KOT_Cursor_Selector");
  // Stays null when the cursor selector class is not registered or the manager gives no panel, and
  // the edit part then receives null as its message selector.
  ZQ_Root *panel = nullptr;
  if (cursor_class)
    HK_panel_send(manager, "KOT_selector_of_class:variant:", &panel, KOT_selector_panel_implementation_of(cursor_class),
             uint32_t(state == 1 ? 102 : 1));
  HK_panel_do(edit, "set_HK_message_selector:", panel);
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  HK_panel_do(holder ? holder->get_KOTN_window() : nullptr, "KOI_reset_cursor_rectangles");
  show_button_states();
}

void HKFN_Document_Status_Bar::HKFN_tool_selected(ZQ_Root *sender) {
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(status_sender_behaviour(sender));
  // A sender that is not a pop-up, or one with nothing selected, is left without effect; the index
  // is otherwise handed to the tools menu as it stands.
  if (!popup || popup->get_HK_selected_index() == HK_NO_INDEX) return;
  if (!tools_menu) tools_menu = (new HK_Tools_Menu)->init_HK_with_document(document);
  static_cast<HK_Tools_Menu *>(tools_menu)->HK_perform_tool_at_index(popup->get_HK_selected_index());
}

void HKFN_Document_Status_Bar::HK_shortcut_selected(ZQ_Root *sender) {
  if (!shortcuts_menu) shortcuts_menu = (new HK_Shortcuts_Menu)->init_HK_with_document(document);
  static_cast<HK_Shortcuts_Menu *>(shortcuts_menu)->HK_shortcut_selected(sender);
}

void HKFN_Document_Status_Bar::HKFN_show_manual(ZQ_Root *) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility());
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  // A browser session opens the manual in a tab of its own (the page's
  // reply names the address); the editor's page stays as it is.
  HK_open_manual_for_window(manual_page_locator, facility, HK_panel_object(root_edit_part(), "get_HK_focused_graphic"),
                            holder ? holder->get_KOTN_window() : nullptr);
}

void HKFN_Document_Status_Bar::HKFN_tab_selected(ZQ_Root *sender) {
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(status_sender_behaviour(sender));
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *manager = holder ? dynamic_cast<KOT_Document_Manager *>(holder->get_KOTN_document_manager()) : nullptr;
  KOF_Object_Array *documents = manager ? manager->get_KOTN_documents() : nullptr;
  const uint32_t count = documents ? documents->get_KOF_length() : 0;
  const uint32_t index = popup ? popup->get_HK_selected_index() : HK_NO_INDEX;
  if (index == HK_NO_INDEX || count == 0) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility());
  const bool remote = facility && facility->get_KOT_type_code() == KOT_FACILITY_REMOTE;
  // With more than one document, the index just after the documents means closing. A document
  // without changes is closed at once, with null as the answer to say that no question was asked;
  // a changed one is closed only after the alert below.
  if (count > 1 && index == count) {
    auto *doc = dynamic_cast<KOT_Document *>(document);
    if (doc && !doc->get_KOTN_is_changed()) {
      HKFN_close_current_document(nullptr);
      return;
    }
    auto *alert = dynamic_cast<KOT_Alert_Selector *>(popup->HK_alert_selector_with_kind(1));
    if (!alert) return;
    alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HKFN_close_current_document:"));
    // The alert owns its texts, so the former one is released before the new one takes its place
    // along with the reference that made it.
    auto set_text = [](KOF_Widestring **field, const char *text) {
      ZQ_RELEASE(*field);
      *field = (new KOF_Widestring)->KOF_init_from_utf8(text);
    };
    set_text(&alert->title_string, "Really Close?");
    set_text(&alert->message_string, "The document is dirty and should probably be saved first.");
    set_text(&alert->first_button_title, "Close");
    set_text(&alert->second_button_title, "Cancel");
    alert->HK_run_for_control(popup);
    return;
  }
  // "Make New Document" follows the close item when there are several documents, and directly
  // follows the single document otherwise: index 4 for three documents, index 1 for one.
  if ((count > 1 && index == count + 1) || (count == 1 && index == 1)) {
    manager->KOTN_new_default_document();
    if (facility) facility->set_KOT_response_kind(HK_STATUS_REPLY_RELOAD);
    return;
  }
  // The special items have been dealt with above, so what remains must be a document's index. This
  // test keeps larger values out of the array.
  if (index >= count) return;
  auto *chosen = dynamic_cast<KOT_Document *>(documents->elements[index]);
  if (!chosen) return;
  manager->set_KOTN_current_document(chosen);
  // In a remote session the browser is told to reload and thereby shows the chosen document;
  // otherwise the document's own window is brought up.
  if (remote) facility->set_KOT_response_kind(HK_STATUS_REPLY_RELOAD);
  else HK_panel_do(chosen, "KOTN_present_window:", uint8_t(1));
  if (chosen->KOTN_inspector_controller(nullptr)) chosen->KOTN_inspect_selection();
}

void HKFN_Document_Status_Bar::HKFN_close_current_document(ZQ_Root *answer) {
  // Called directly with null, it closes without asking. Called by the alert, it goes on only when
  // the first button, "Close", was chosen; "Cancel" or an object that is not an answer callback
  // ends it here.
  if (answer) {
    auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
    // The alert keeps and ends its callback; only its answer is read here.
    if (!callback || callback->get_KOT_result_code() != KOT_ANSWER_FIRST) return;
  }
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *manager = holder ? dynamic_cast<KOT_Document_Manager *>(holder->get_KOTN_document_manager()) : nullptr;
  if (!manager) return;
  // The facility is looked up now because user_facility goes through the document, which is
  // cleared further down.
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility());
  // Releasing the document ends the bar with its window: keep it until done.
  ZQ_Ref<ZQ_Root> keep(this);
  // The reference held by keep does not add one of its own, so this retain supplies the one that
  // keep gives back at the end. Without the pair, the rest of the method could run on a bar that
  // is already gone.
  KOF_retain();
  manager->KOTN_release_document(document);
  // The bar does not own the document, and after its release the pointer must not be used again.
  // The list of documents is fetched only after this, so that the new current document is chosen
  // from those that remain.
  document = nullptr;
  KOF_Object_Array *documents = manager->get_KOTN_documents();
  auto *last = documents && documents->get_KOF_length() ? dynamic_cast<KOT_Document *>(documents->elements[documents->get_KOF_length() - 1])
                                             : nullptr;
  if (last) manager->set_KOTN_current_document(last);
  if (facility && facility->get_KOT_type_code() == KOT_FACILITY_REMOTE) facility->set_KOT_response_kind(HK_STATUS_REPLY_RELOAD);
  if (last && last->KOTN_inspector_controller(nullptr)) last->KOTN_inspect_selection();
}

// ---- Panes ----

void HKFN_Document_Status_Bar::HKFN_navigator_width_changed(ZQ_Root *sender) {
  auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(status_sender_behaviour(sender));
  // The width that was really taken is stored, not the one asked for. A refused value thus leaves
  // the present width, and hiding the pane by hand stores 0, which later keeps a resize from
  // opening it again.
  if (stepper) navigator_width = HKFN_set_navigator_width(stepper->get_HK_control_value());
}

void HKFN_Document_Status_Bar::HKFN_inspector_width_changed(ZQ_Root *sender) {
  auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(status_sender_behaviour(sender));
  if (stepper) inspector_width = HKFN_set_inspector_width(stepper->get_HK_control_value());
}

double HKFN_Document_Status_Bar::HKFN_set_navigator_width(double value) {
  ZQ_Root *controller = window_controller();
  ZQ_Root *navigator = HK_panel_object(controller, "get_HKFN_graphic_navigator");
  if (!navigator) return 0;
  ZQ_Root *scroll = HK_panel_object(navigator, "get_HKFN_scroll_view");
  ZQ_Root *center = HK_panel_object(controller, "get_HKFN_center_view");
  const HK_Status_Pane_Change change =
      HK_status_navigator_change(value, status_frame_of(scroll), status_frame_of(center), navigator_collapsed);
  // A refused change leaves the frames and the collapsed state alone and reports the present
  // width.
  if (!change.changed) return change.width;
  navigator_collapsed = change.collapsed;
  const uint8_t show = change.width >= HK_STATUS_NAVIGATOR_MIN_WIDTH;
  auto *panel = dynamic_cast<HK_Document_Panel_Interface *>(navigator);
  // The panel is told only when its showing state really turns over, so that dragging the width of
  // a visible navigator does not announce it again at each step.
  if (panel && panel->get_HK_is_showing() != show) panel->set_HK_is_showing(show);
  status_set_x_range(scroll, change.pane_x0, change.pane_x1);
  status_set_x_range(center, change.center_x0, change.center_x1);
  return change.width;
}

double HKFN_Document_Status_Bar::HKFN_set_inspector_width(double value) {
  auto *doc = dynamic_cast<KOT_Document *>(document);
  ZQ_Root *inspector = doc ? doc->KOTN_inspector_controller(nullptr) : nullptr;
  ZQ_Root *pane = HK_panel_object(inspector, "get_KOT_inspector_view");
  ZQ_Root *center = HK_panel_object(window_controller(), "get_HKFN_center_view");
  // The strip's own width serves as the width of the window, and the right end of the inspector is
  // placed at it.
  const double bar_width = status_width_of(status_frame_of(status_view));
  const HK_Status_Pane_Change change =
      HK_status_inspector_change(value, status_frame_of(pane), status_frame_of(center), inspector_collapsed, bar_width);
  if (!change.changed) return change.width;
  const uint8_t follows = HK_panel_flag(inspector, "get_KOT_does_follow_selection");
  if (change.collapsed) {
    if (follows == 1) HK_panel_do(inspector, "set_HK_is_showing:", uint8_t(0));
    // Editing inside the pane ends before it is parked.
    auto *pane_view = dynamic_cast<KOI_View *>(pane);
    auto *window = dynamic_cast<KOI_Window *>(pane_view ? pane_view->get_KOI_window() : nullptr);
    auto *responder = dynamic_cast<KOI_View *>(window ? window->KOI_first_responder : nullptr);
    // When a visible pane is about to be parked and the first responder lies somewhere inside it,
    // the window gives that responder up. The loop climbs from the responder through its
    // superviews until it meets the pane; if it does not, the focus is elsewhere and stays.
    if (!inspector_collapsed && responder) {
      for (KOI_View *each = responder; each; each = each->get_KOI_superview())
        if (each == pane_view) {
          HK_panel_do(window, "KOI_resign_first_responder:", static_cast<ZQ_Root *>(responder));
          break;
        }
    }
  }
  status_set_x_range(pane, change.pane_x0, change.pane_x1);
  status_set_x_range(center, change.center_x0, change.center_x1);
  // The inspector is reported as showing only after its frame has been put back into the window,
  // whereas hiding is reported before it is moved out.
  if (!change.collapsed && follows != 1) HK_panel_do(inspector, "set_HK_is_showing:", uint8_t(1));
  inspector_collapsed = change.collapsed;
  return change.width;
}

void HKFN_Document_Status_Bar::HKFN_update_navigator_stepper() {
  ZQ_Root *controller = window_controller();
  ZQ_Root *navigator = HK_panel_object(controller, "get_HKFN_graphic_navigator");
  HK_Stepper_Behavior *stepper = status_stepper_of(navigator_stepper);
  if (!navigator || !stepper) return;
  const double centre = status_width_of(status_frame_of(HK_panel_object(controller, "get_HKFN_center_view")));
  // The navigator can have its own width and what the centre can spare above its minimum. A
  // collapsed navigator adds nothing, since its width is already part of the centre. The result is
  // kept between 0 and 500, so a very wide window does not offer more than 500.
  double maximum = centre + (navigator_collapsed ? 0 : navigator_width) - HK_STATUS_CENTER_MIN_WIDTH;
  maximum = std::min(std::max(maximum, 0.0), 500.0);
  stepper->set_HK_control_minimum(0);
  stepper->set_HK_control_maximum(maximum);
  stepper->set_HK_control_value(navigator_collapsed ? 0 : navigator_width);
}

void HKFN_Document_Status_Bar::HKFN_update_inspector_stepper() {
  HK_Stepper_Behavior *stepper = status_stepper_of(inspector_stepper);
  if (!stepper) return;
  const double centre = status_width_of(status_frame_of(HK_panel_object(window_controller(), "get_HKFN_center_view")));
  // The same sum as for the navigator but without the upper limit of 500; a centre that is already
  // too narrow gives 0 and not a negative maximum.
  const double maximum = centre + (inspector_collapsed ? 0 : inspector_width) - HK_STATUS_CENTER_MIN_WIDTH;
  stepper->set_HK_control_minimum(0);
  stepper->set_HK_control_maximum(std::max(maximum, 0.0));
  stepper->set_HK_control_value(inspector_collapsed ? 0 : inspector_width);
}

void HKFN_Document_Status_Bar::disable_control(ZQ_Root *outlet) {
  // Ends what is going on at a control before it is switched off: an open panel is dismissed and
  // tracking stops. The enabled flag is not touched here; the callers set it afterwards.
  HK_Control_Qualifier *behaviour = status_behaviour_of(outlet);
  if (!behaviour) return;
  if (behaviour->get_HK_panel_session_state() == HK_PANEL_SESSION_OPEN) {
    KOT_View_Master *master = HK_panel_view_master(status_view);
    KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
    HK_panel_do(page ? page->get_KOT_selector_manager_if_any() : nullptr, "KOT_dismiss_selector:",
           behaviour->get_HK_pending_selector());
  }
  behaviour->HK_set_tracking(0);
}

void HKFN_Document_Status_Bar::KOTN_window_did_resize() {
  bool changed = false;
  // The strip's controls are compared only when the page has the tools pop-up. The panes are
  // looked at in either case.
  if (tools_pub) {
    auto x_range = [](ZQ_Root *outlet, double *x0, double *x1) {
      HK_Control_Qualifier *behaviour = status_behaviour_of(outlet);
      KOT_Graphic_Master *graphic = behaviour ? behaviour->get_HK_control_graphic() : nullptr;
      KOT_Rectangle bounds{};
      // A control whose rectangle cannot be had makes its pair drop out below, and its enabled
      // state stays as it was.
      if (!graphic || !HK_panel_send(graphic, "get_HK_graphic_rectangle", &bounds)) return false;
      *x0 = bounds.minimum.x;
      *x1 = bounds.maximum.x;
      return true;
    };
    const std::pair<ZQ_Root *, ZQ_Root *> pairs[] = {
        {page_index_stepper, display_grid_button}, {display_grid_button, magnification_pub},
        {magnification_pub, snap_to_grid_button},  {snap_to_grid_button, tools_pub},
        {tools_pub, inspector_shortcuts_pub},      {inspector_shortcuts_pub, export_pub},
        {export_pub, tabs_pub},                    {tabs_pub, navigator_stepper}};
    // The first of each pair is measured against the second; which end
    // is compared depends on the side the first is placed from.
    const bool from_left[] = {true, false, true, false, true, false, true, false};
    for (size_t i = 0; i < std::size(pairs); ++i) {
      HK_Control_Qualifier *behaviour = status_behaviour_of(pairs[i].first);
      double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
      // The comparison is strict, so controls that just touch count as overlapping. For the first
      // pair, a page stepper ending at 180 and a grid button starting at 170 give 0, and the
      // stepper is disabled; a button starting at 181 would let it stay on.
      if (!behaviour || !x_range(pairs[i].first, &a0, &a1) || !x_range(pairs[i].second, &b0, &b1)) continue;
      // Left-placed first control: the right-placed second starts after its
      // end; right-placed first control: it starts after the second's end.
      const uint8_t verdict = from_left[i] ? (b0 > a1) : (a0 > b1);
      if (!verdict) disable_control(pairs[i].first);
      // Compared before the new value is set, otherwise no difference could be seen. The note
      // decides whether the part lists and bounds are rebuilt at the end.
      if (behaviour->get_HK_is_enabled() != verdict) changed = true;
      behaviour->set_HK_control_enabled(verdict);
    }
  }
  ZQ_Root *controller = window_controller();
  ZQ_Root *navigator = HK_panel_object(controller, "get_HKFN_graphic_navigator");
  auto *doc = dynamic_cast<KOT_Document *>(document);
  ZQ_Root *inspector = doc ? doc->KOTN_inspector_controller(nullptr) : nullptr;
  // The widths are measured once, before either pane is moved, so both decisions below rest on the
  // same picture. A parked pane still counts with the width of its frame, which is its least
  // width, so it comes back only when there is room for at least that.
  const double W = status_width_of(status_frame_of(status_view));
  const double N = navigator ? status_width_of(status_frame_of(HK_panel_object(navigator, "get_HKFN_scroll_view"))) : 0;
  const double I = inspector ? status_width_of(status_frame_of(HK_panel_object(inspector, "get_KOT_inspector_view"))) : 0;
  const uint32_t fits = HK_status_panes_fitting(W, N, I);
  auto follow = [&](bool fit, uint8_t collapsed, double stored, bool navigator_pane) {
    // Acts only when fit and collapsed state disagree. A pane that no longer fits is set to 0, but
    // the stored width stays, because only the stepper actions write it; when there is room again
    // the pane returns at that width. A pane hidden by hand has 0 stored and so remains hidden.
    if ((!fit) != (collapsed != 0)) {
      if (navigator_pane) HKFN_set_navigator_width(fit ? stored : 0);
      else HKFN_set_inspector_width(fit ? stored : 0);
    }
    ZQ_Root *outlet = navigator_pane ? navigator_stepper : inspector_stepper;
    HK_Control_Qualifier *behaviour = status_behaviour_of(outlet);
    if (!behaviour) return;
    if (!fit) {
      // An open panel of a stepper whose pane has no room is closed. While there is room, an open
      // panel gets its range worked out again and its labels renewed, since the limits depend on
      // the window's width.
      disable_control(outlet);
    } else if (behaviour->get_HK_panel_session_state() == HK_PANEL_SESSION_OPEN) {
      if (navigator_pane) HKFN_update_navigator_stepper();
      else HKFN_update_inspector_stepper();
      HK_panel_do(behaviour->get_HK_pending_selector(), "KOT_update_labels");
    }
    behaviour->set_HK_control_enabled(fit ? 1 : 0);
  };
  follow((fits & 1) != 0, navigator_collapsed, navigator_width, true);
  follow((fits & 2) != 0, inspector_collapsed, inspector_width, false);
  // The rebuilding is left out when no control of the strip changed between enabled and disabled,
  // as happens on most steps of a slow resize. The part lists are rebuilt before the bounds are
  // computed from them.
  if (changed) {
    KOT_View_Master *master = HK_panel_view_master(status_view);
    KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
    ZQ_Root *layer = page ? page->get_KOT_active_layer() : nullptr;
    ZQ_Root *index = HK_panel_object(HK_panel_object(layer, "get_KOT_edit_part"), "get_HK_content_index");
    HK_panel_do(index, "HK_rebuild_part_lists");
    HK_panel_do(index, "HK_recompute_all_bounds");
  }
  if (auto *view = dynamic_cast<KOI_View *>(status_view)) view->KOI_display();
}
