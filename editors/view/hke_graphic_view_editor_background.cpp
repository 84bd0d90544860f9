// The graphic view inspector's background (colour, image, gradient) and
// overlays.
#include "editors/view/hke_graphic_view_editor.h"
#include "engine/panels/hk_panel_sends.h"
#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "editors/view/hke_pages_table.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_layer_manager.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_root_layer_view.h"
#include "engine/kinds/hk_layer.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "toolkit/online/kot_server_transfer.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_units.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "engine/panels/hk_panel_sends.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include <charconv>
#include <cmath>
#include <string>
#include <vector>
#include "editors/view/hke_graphic_view_editor_internal.h"

namespace {

// Multiplied by the popup's item index this gives the stored angle in radians: item 3 is 3 times a
// quarter turn, about 4.712.
constexpr double k_hke_view_right_angle = 1.5707963267948966;

// This event starts a new colour edit: apply_background_color forgets any earlier conversion when
// it sees it.
constexpr uint32_t k_hke_view_event_mouse_down = 1;

// This event ends a colour edit: a conversion noted while the colour was changing is reported now.
constexpr uint32_t k_hke_view_event_panel_end = 6;

// A key release is both the start and the end of a colour edit, so it clears color_space_converted
// first and may report in the same call.
constexpr uint32_t k_hke_view_event_key_up = 112;

// Gives null when there is no graphic, no draw part or a draw part of another class, so callers
// test one pointer instead of three.
HK_Graphic_Attributes *hke_view_attributes_of(KOT_Graphic_Master *graphic) {
  if (!graphic) return nullptr;
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part);
  return draw ? draw->get_HK_attributes() : nullptr;
}

// The gradient lives only in the style attributes. A background whose attributes are of another
// class gives null here although hke_view_attributes_of finds it, so its fill controls keep
// working while the gradient ones are disabled.
HK_Graphic_Style_Attributes *hke_view_style_of(KOT_Graphic_Master *graphic) {
  return dynamic_cast<HK_Graphic_Style_Attributes *>(hke_view_attributes_of(graphic));
}

}  // namespace

// ---------------------------------------------------------------------------
// Background

void HKE_Graphic_View_Editor::HKE_show_fill_color_well() {
  // Reads the plain attributes, not the style ones, because the fill colour belongs to both. A
  // missing or inactive background leaves the well disabled.
  HK_Graphic_Attributes *a = hke_view_attributes_of(background);
  hke_view_show_well(fill_color_well, a ? a->get_HK_fill_color() : nullptr, background && background->get_KOT_is_active());
}

void HKE_Graphic_View_Editor::HKE_show_gradient_color_well() {
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  hke_view_show_well(gradient_color_well, a ? a->get_HK_gradient_color() : nullptr,
                     background && background->get_KOT_is_active());
}

// The button is on only when the background exists, is active and has a fill mode other than 0. An
// inactive background shows as off even if its attributes still hold a fill mode.
void HKE_Graphic_View_Editor::HKE_show_fill_type() {
  HK_Graphic_Attributes *a = hke_view_attributes_of(background);
  HK_outlet_set_state(fill_type_button, background && background->get_KOT_is_active() && a && a->get_HK_fill_mode() != 0);
  // Stays enabled without a background, because switching it on is what makes one in
  // HKE_fill_type_action.
  HK_outlet_set_enabled(fill_type_button, 1);
}

// The state comes from the draw part even for an inactive background, but the button can be used
// only when the background is active.
void HKE_Graphic_View_Editor::HKE_show_does_print_background() {
  HK_outlet_set_state(print_background_button,
                      background && background->draw_part && background->draw_part->get_KOT_does_print());
  HK_outlet_set_enabled(print_background_button, background && background->get_KOT_is_active());
}

void HKE_Graphic_View_Editor::HKE_show_gradient_type() {
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  // With no gradient to show, the popup rests on the custom item and is disabled, so no earlier
  // background's type is left standing.
  if (!background || !a) {
    HK_outlet_select_index(gradient_type_popup, HKE_GRADIENT_TYPE_CUSTOM_ITEM);
    HK_outlet_set_enabled(gradient_type_popup, 0);
    return;
  }
  // The popup holds item positions and the attributes hold type codes; HKE_gradient_type_action
  // makes the opposite translation.
  HK_outlet_select_index(gradient_type_popup, HKE_gradient_type_item_of_code(a->get_HK_gradient_type()));
  HK_outlet_set_enabled(gradient_type_popup, background->get_KOT_is_active());
}

// The entries are refilled first, because the fifth title depends on the current angle, and only
// then is the matching item selected. The other order would let the refill work on a selection
// that is already final.
void HKE_Graphic_View_Editor::HKE_show_gradient_angle() {
  HKE_show_custom_gradient_angle();
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  if (!background || !a) {
    HK_outlet_select_index(gradient_angle_popup, 0);
    HK_outlet_set_enabled(gradient_angle_popup, 0);
    return;
  }
  const double d = HKE_gradient_angle_degrees(a->get_HK_gradient_angle());
  // Item 4 stands for every angle that is not a quarter turn: 45 degrees selects item 4, 180
  // selects item 2. The comparisons are exact, so an angle slightly off 90 degrees after
  // conversion also counts as custom.
  uint32_t item = 4;
  if (d == 0) item = 0;
  else if (d == 90) item = 1;
  else if (d == 180) item = 2;
  else if (d == 270) item = 3;
  HK_outlet_select_index(gradient_angle_popup, item);
  HK_outlet_set_enabled(gradient_angle_popup, background->get_KOT_is_active());
}

// Rebuilds all five entries so that the last one carries the current angle as its title. Without a
// popup or style attributes the old entries stay.
void HKE_Graphic_View_Editor::HKE_show_custom_gradient_angle() {
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(gradient_angle_popup);
  if (!popup || !a) return;
  const double d = HKE_gradient_angle_degrees(a->get_HK_gradient_angle());
  // The selection is read before the entries are replaced and put back afterwards, so the refill
  // by itself does not change the chosen item.
  const uint32_t selected = HK_outlet_selected_index(gradient_angle_popup);
  // Held in a local because the entry keeps only a pointer to the characters, which must live
  // until the popup has been filled.
  const std::string custom = HKE_custom_angle_title(d);
  const HK_Popup_Entry angles[] = {{"0\xC2\xB0", 1, 0},   {"90\xC2\xB0", 1, 0}, {"180\xC2\xB0", 1, 0},
                                   {"270\xC2\xB0", 1, 0}, {custom.c_str(), 0, 0}};
  HK_outlet_fill_popup(gradient_angle_popup, angles, 5);
  // A selection outside the five entries, such as a value for no selection, is not put back.
  if (selected < 5) HK_outlet_select_index(gradient_angle_popup, selected);
}

// Turns the fill on or off, making the background on demand. Only a background that was made or
// activated here needs its layer rebuilt and the controls shown again, which the structure flag
// records; otherwise the change is just committed.
void HKE_Graphic_View_Editor::HKE_fill_type_action(ZQ_Root *sender) {
  const uint8_t on = HK_outlet_state(sender ? sender : fill_type_button);
  bool structure = false;
  // Only switching on makes a background. Switching off when there is none leaves the page as it
  // is.
  if (on && !background && page_layer) {
    page_layer->HK_make_standard_background();
    background = page_layer->get_HK_standard_background();
    if (!background) console("The background was unable to be made on demand.\n");
    structure = true;
  }
  if (background) {
    // An inactive background is activated whichever way the button went, and its edit part is
    // locked in the same step.
    if (!background->get_KOT_is_active()) {
      background->set_KOT_is_active(1);
      if (background->edit_part) background->edit_part->set_KOT_is_locked(1);
      structure = true;
    }
    // Off keeps the background and sets its fill mode to none, so the colours and gradient
    // settings are still there when the fill is switched on again.
    if (HK_Graphic_Attributes *a = hke_view_attributes_of(background)) a->set_HK_fill_mode(on ? HK_FILL_WINDING : HK_FILL_NONE);
    // The display layer's opaque flag follows the fill: without a fill nothing covers the layer,
    // so it must not claim to be opaque.
    if (auto *layer = dynamic_cast<KOT_Display_Layer *>(display_layer)) layer->set_KOT_is_opaque(on);
  }
  if (!structure) {
    HKE_commit_page_change();
    return;
  }
  rebuild_layer_of(background);
  HKE_commit_page_change();
  // The enabled state of these controls depends on the background being present and active, which
  // has just changed, so each is read again.
  HKE_show_fill_color_well();
  HKE_show_gradient_color_well();
  HKE_show_fill_type();
  HKE_show_does_print_background();
  HKE_show_gradient_type();
  HKE_show_gradient_angle();
  HKE_refresh_navigator();
}

// Shared by both wells. The edited colour is stored as it is, and the other end of the gradient is
// converted to the same colour type, so both ends agree. The change is committed at each event,
// but the other well and the message wait until the edit ends.
void HKE_Graphic_View_Editor::apply_background_color(ZQ_Root *sender, bool is_fill) {
  HK_Color_Well_Behavior *well = hke_view_well(sender ? sender : is_fill ? fill_color_well : gradient_color_well);
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  const KOT_Color_Record zero = {0, 0, 0, 0, 0, 0, 0, 0};
  KOT_Color_Record color = well ? well->get_HK_color() : zero;
  const uint32_t kind = well ? well->get_HK_event_kind() : 0;
  // The flag must outlive a single call, because one edit can send many events and the conversion
  // usually happens at the first of them. It is cleared only where a new edit begins.
  if (kind == k_hke_view_event_key_up || kind == k_hke_view_event_mouse_down) color_space_converted = 0;
  if (a) {
    // A missing colour value is created first, since the assignment below writes through the
    // pointer.
    if (is_fill && !a->get_HK_fill_color()) a->set_HK_fill_color((new KOT_Color_Value)->KOF_init());
    if (!is_fill && !a->get_HK_gradient_color()) a->set_HK_gradient_color((new KOT_Color_Value)->KOF_init());
    KOT_Color_Value *other = is_fill ? a->get_HK_gradient_color() : a->get_HK_fill_color();
    // Converts in place. If the fill changes to another type, the gradient colour is converted
    // once; later events of that edit find equal types and skip this, which is why the flag has to
    // remember it.
    if (other && other->color.type != color.type) {
      color_space_converted = 1;
      KOT_convert_color_record(&other->color, uint32_t(color.type));
    }
    (is_fill ? a->get_HK_fill_color() : a->get_HK_gradient_color())->color = color;
  }
  HKE_commit_page_change();
  // Clearing the flag before reporting gives one message for each edit. The well shown again is
  // the other one, whose colour changed without the user touching it.
  if ((kind == k_hke_view_event_key_up || kind == k_hke_view_event_panel_end) && color_space_converted) {
    color_space_converted = 0;
    if (is_fill) {
      HKE_show_gradient_color_well();
      report(HKE_GRADIENT_END_CONVERTED, nullptr);
    } else {
      HKE_show_fill_color_well();
      report(HKE_FILL_CONVERTED, nullptr);
    }
  }
}

void HKE_Graphic_View_Editor::HKE_fill_color_action(ZQ_Root *sender) { apply_background_color(sender, true); }

void HKE_Graphic_View_Editor::HKE_gradient_color_action(ZQ_Root *sender) { apply_background_color(sender, false); }

void HKE_Graphic_View_Editor::HKE_gradient_type_action(ZQ_Root *sender) {
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  if (!a) return;
  const uint32_t item = HK_outlet_selected_index(sender ? sender : gradient_type_popup);
  // Items 0 to 8 have a type code of their own; any higher index is stored as the custom code.
  a->set_HK_gradient_type(item <= 8 ? HKE_gradient_code_of_type_item(item) : HKE_GRADIENT_CUSTOM_CODE);
  HKE_commit_page_change();
}

void HKE_Graphic_View_Editor::HKE_gradient_angle_action(ZQ_Root *sender) {
  HK_Graphic_Style_Attributes *a = hke_view_style_of(background);
  if (!a) return;
  const uint32_t item = HK_outlet_selected_index(sender ? sender : gradient_angle_popup);
  // Only the four quarter turns can be chosen. The custom item merely describes the present angle,
  // so choosing it changes nothing.
  if (item > 3) return;
  a->set_HK_gradient_angle(item * k_hke_view_right_angle);
  HKE_commit_page_change();
}

// Sets the flag on the draw part directly, so it needs a draw part but not the style attributes.
void HKE_Graphic_View_Editor::HKE_print_background_action(ZQ_Root *sender) {
  if (!background || !background->draw_part) return;
  background->draw_part->set_KOT_does_print(HK_outlet_state(sender ? sender : print_background_button));
  HKE_commit_page_change();
}

// ---------------------------------------------------------------------------
// Overlays

void HKE_Graphic_View_Editor::HKE_show_overlay_buttons() {
  // Element 0 of the visibility array belongs to the root layer, so button i shows element i + 1.
  // An array of length 4 gives 3 usable buttons; an empty or missing one gives none.
  KOF_Unsigned_Array *flags = page_swapping_layer ? page_swapping_layer->get_HK_overlay_visibility() : nullptr;
  const uint32_t a = flags ? flags->get_KOF_length() : 0;
  uint32_t n = a ? a - 1 : 0;
  if (n > HKE_OVERLAY_BUTTON_COUNT) n = HKE_OVERLAY_BUTTON_COUNT;
  const uint32_t focused = page_swapping_layer ? page_swapping_layer->get_HK_active_layer_index() : 0;
  for (uint32_t i = 0; i < HKE_OVERLAY_BUTTON_COUNT; ++i) {
    if (i < n) {
      // Only the low byte of an element says whether the overlay is visible; the higher bits are
      // masked off here and kept when writing.
      HK_outlet_set_state(overlay_buttons[i], uint8_t(flags->elements[i + 1] & 0xFF) != 0);
      // The focused overlay's button is disabled because that overlay must stay visible. With the
      // root layer focused the index is 0, which equals no i + 1, so no button is held back.
      HK_outlet_set_enabled(overlay_buttons[i], i + 1 != focused);
    } else {
      HK_outlet_set_enabled(overlay_buttons[i], 0);
    }
  }
}

// Does not ask which button was pressed: all button states are copied into the visibility array,
// then applied and shown.
void HKE_Graphic_View_Editor::HKE_overlay_button_action(ZQ_Root *sender) {
  (void)sender;
  if (!page_swapping_layer) return;
  const uint32_t f = page_swapping_layer->get_HK_active_layer_index();
  if (f < 1 || f > 15) return;
  // Must come before the states are copied below, or the focused overlay could be stored as
  // hidden.
  if (!HK_outlet_state(overlay_buttons[f - 1])) HK_outlet_set_state(overlay_buttons[f - 1], 1);
  KOF_Unsigned_Array *flags = page_swapping_layer->get_HK_overlay_visibility();
  const uint32_t a = flags ? flags->get_KOF_length() : 0;
  uint32_t n = a ? a - 1 : 0;
  if (n > HKE_OVERLAY_BUTTON_COUNT) n = HKE_OVERLAY_BUTTON_COUNT;
  // Replaces the low byte with 1 or 0 and keeps the bits above it: 0x300 becomes 0x301 for a
  // button that is on.
  for (uint32_t i = 0; i < n; ++i)
    flags->elements[i + 1] = (flags->elements[i + 1] & ~0xFFu) | (HK_outlet_state(overlay_buttons[i]) ? 1u : 0u);
  // Called after all elements are written, so the layer sees the complete set of flags.
  page_swapping_layer->KOT_set_overlay_flags_applied();
  HKE_commit_change();
  HKE_show_overlay_status();
  HKE_refresh_navigator();
}

// Builds one line of text for each overlay row, copies the lines into the list and then has the
// table update and display itself. Row j - 1 describes overlay j, since the root layer at index 0
// has no row.
void HKE_Graphic_View_Editor::HKE_show_overlay_status() {
  if (!overlay_status_list) return;
  KOF_Object_Array *layers = page_swapping_layer ? page_swapping_layer->get_HK_overlays() : nullptr;
  KOF_Unsigned_Array *flags = page_swapping_layer ? page_swapping_layer->get_HK_overlay_visibility() : nullptr;
  const uint32_t b = layers ? layers->get_KOF_length() : 0;
  const uint32_t c = b < 13 ? b : 13;
  const uint32_t f = page_swapping_layer ? page_swapping_layer->get_HK_active_layer_index() : 0;
  std::string rows[HKE_OVERLAY_STATUS_ROWS];
  for (uint32_t i = 0; i < HKE_OVERLAY_STATUS_ROWS; ++i) rows[i] = "Not Created";
  // Written as j + 1 <= c because c - 1 would wrap round for an empty array. With 3 layers, rows 0
  // and 1 are filled and the others stay "Not Created"; so does a row whose element is null.
  for (uint32_t j = 1; j + 1 <= c && j <= HKE_OVERLAY_STATUS_ROWS; ++j) {
    auto *layer = dynamic_cast<KOT_Graphic_Master *>(layers->elements[j]);
    if (!layer) continue;
    std::string text;
    const uint32_t all = HKE_layer_graphic_count(layer);
    if (all == 0) {
      text = "Empty";
    } else {
      // With 5 graphics, 3 of them active and drawn and 1 selected, a visible overlay without
      // focus reads "1/3 ; 2 Deleted (Visible)".
      text = std::to_string(HKE_layer_selected_count(layer)) + "/" + std::to_string(HKE_layer_drawn_count(layer));
      const uint32_t active = HKE_layer_active_count(layer);
      if (active < all) text += " ; " + std::to_string(all - active) + " Deleted";
    }
    // An overlay beyond the end of the visibility array counts as hidden.
    const uint32_t flag = flags && j < flags->get_KOF_length() ? flags->elements[j] & 0xFF : 0;
    if (flag) text += std::string(" (Visible") + (j == f ? ", Focused" : "") + ")";
    else text += " (Hidden)";
    rows[j - 1] = text;
  }
  for (uint32_t i = 0; i < HKE_OVERLAY_STATUS_ROWS; ++i) {
    ZQ_Ref<KOF_Widestring> text(HK_new_widestring(rows[i]));
    // Replaces existing elements only; the list is never lengthened here, so rows beyond its
    // length are dropped.
    if (i < overlay_status_list->get_KOF_length()) overlay_status_list->KOF_widestring_list_set_element_at_index_to(i, text.get());
  }
  hke_view_send(status_table, "HK_update_table");
  hke_view_send(status_table, "HK_display_table");
}

void HKE_Graphic_View_Editor::HKE_show_focused_overlay_row() {
  // Overlay f (1 or more) is row f - 1; the root layer is no row.
  const uint32_t focused = page_layer ? page_layer->get_HK_focused_overlay() : 0;
  // All bits set means no row, which is what the table is asked to select while the root layer is
  // focused.
  const uint32_t row = focused >= 1 ? focused - 1 : 0xFFFFFFFFu;
  uint32_t selected = 0xFFFFFFFFu;
  // Selects only when the table answers and its row differs, so a correct selection is not sent
  // again.
  if (status_table && KOT_send_for(status_table, "get_HK_selected_row", 'I', &selected) && selected != row)
    HK_panel_do(status_table, "HK_select_row:", row);
  hke_view_send(status_table, "HK_display_table");
}

// A missing sender or unanswered request leaves all bits set, which becomes row -1 and so focuses
// the root layer.
void HKE_Graphic_View_Editor::HKE_status_row_action(ZQ_Root *sender) {
  uint32_t row = 0xFFFFFFFFu;
  if (sender) {
    uint32_t selected = 0xFFFFFFFFu;
    if (KOT_send_for(sender, "get_HK_selected_row", 'I', &selected)) row = selected;
  }
  HKE_focus_overlay_row(int32_t(row));
}

// Row r means overlay r + 1: row 2 focuses overlay 3, and row -1 gives index 0, the root layer.
// Focusing the overlay that already has the focus ends early without a commit.
void HKE_Graphic_View_Editor::HKE_focus_overlay_row(int32_t row) {
  if (!page_swapping_layer) return;
  const uint32_t c = uint32_t(row + 1);
  if (c == page_swapping_layer->get_HK_active_layer_index()) return;
  KOF_Unsigned_Array *flags = page_swapping_layer->get_HK_overlay_visibility();
  KOF_Object_Array *layers = page_swapping_layer->get_HK_overlays();
  // A row of an overlay that was never made focuses nothing.
  if (c != 0 && (!layers || c >= layers->get_KOF_length() || !layers->elements[c])) return;
  // A focused overlay has to be visible, so a hidden one is shown first. Only the lowest bit is
  // added, and the button is set only for rows that have one.
  if (flags && c < flags->get_KOF_length() && !(flags->elements[c] & 0xFF)) {
    flags->elements[c] |= 1;
    if (row >= 0 && row < int32_t(HKE_OVERLAY_BUTTON_COUNT)) HK_outlet_set_state(overlay_buttons[row], 1);
  }
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  // The index is kept in the page's layer manager, the swapping layer and the page layer. All
  // three must agree, because the buttons and status rows read the swapping layer while
  // HKE_show_focused_overlay_row reads the page layer.
  if (document) {
    if (auto *manager = dynamic_cast<HK_Layer_Manager *>(document->get_KOTN_current_page()))
      manager->set_HK_active_layer_index(c);
  }
  page_swapping_layer->set_HK_active_layer_index(c);
  if (page_layer) page_layer->set_HK_focused_overlay(c);
  // Comes after the flag and the indexes are set, so that the overlays are updated from the new
  // values.
  page_swapping_layer->HK_update_overlays();
  HKE_commit_change();
  HKE_show_overlay_buttons();
  HKE_show_overlay_status();
  HKE_refresh_navigator();
}
