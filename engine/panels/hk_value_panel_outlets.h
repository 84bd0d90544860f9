// What the value and format panels do to the controls of their templates.
// A template outlet is a toolkit control (a KOI_Control) or a public graphic
// driven by a control behaviour; every helper accepts either, and nil (an
// outlet the template lacks), which it skips.
#pragma once

#include "foundation/core/zq_root.h"

#include <string>
#include <string_view>

class KOT_Application_Edit_Object;

class KOF_String;
class KOF_Widestring;
class KOT_Selector_Panel;

void HK_outlet_set_enabled(ZQ_Root *outlet, uint8_t enabled);
void HK_outlet_set_title(ZQ_Root *outlet, KOF_Widestring *title);
void HK_outlet_set_state(ZQ_Root *outlet, uint8_t state);
// The button's state (0 without a button).
uint8_t HK_outlet_state(ZQ_Root *outlet);
// The field (or template label) shows the text / the field the number.
void HK_outlet_show_text(ZQ_Root *outlet, KOF_Widestring *text);
// A template label (a public graphic over a label) takes the text into its
// source, remeasures with the width kind, pulls and redisplays; 0 when the
// outlet is no such label.
uint8_t HK_outlet_show_label_text(ZQ_Root *outlet, KOF_Widestring *text, uint32_t width_kind);
void HK_outlet_show_double(ZQ_Root *outlet, double value);
// The field's text (nil without a text field).
KOF_Widestring *HK_outlet_text(ZQ_Root *outlet);
double HK_outlet_double(ZQ_Root *outlet);
int32_t HK_outlet_integer(ZQ_Root *outlet);
// Background tints of the number fields.
enum HK_Field_Tint : uint32_t { HK_FIELD_TINT_WHITE = 0, HK_FIELD_TINT_YELLOW = 1, HK_FIELD_TINT_CYAN = 2 };
void HK_outlet_set_tint(ZQ_Root *outlet, uint32_t tint);

// Wide strings from and to UTF-8.
void HK_widestring_set(KOF_Widestring *string, std::string_view utf8);
void HK_widestring_append(KOF_Widestring *string, std::string_view utf8);
std::string HK_widestring_utf8(const KOF_Widestring *string);
KOF_Widestring *HK_new_widestring(std::string_view utf8);

// The application companion shows the message at the view (the panel's
// user facility's companion; nothing without one).
void HK_panel_report_message(KOT_Selector_Panel *panel, const char *message, ZQ_Root *view);
ZQ_Root *HK_panel_user_facility(KOT_Selector_Panel *panel);
// The application's settings (the edit object of the panel's user
// facility's application companion; nil without one).
KOT_Application_Edit_Object *HK_panel_application_edit(KOT_Selector_Panel *panel);

// The message of refused input, by number kind.
const char *HK_number_kind_message(uint32_t kind);
// Display units from stored units (kinds 4 and 10 times 100, 6 and 7 times
// 255, 8 in degrees) and back.
double HK_value_for_kind(uint32_t kind, double value);
double HK_value_from_kind(uint32_t kind, double value);
// Rounding by number kind: kinds 4 and 10 to 0.01, 5 whole, 6 and 7 to
// 1/255, 8 whole degrees, any other to the increment (none for 0).
double HK_round_by_kind(uint32_t kind, double value, double increment);
// Then wraps (below the minimum becomes the maximum and above the minimum)
// or clamps.
double HK_wrap_or_clamp(double value, double minimum, double maximum, uint8_t wraps);
// The number kind of a control's formatter (0 without one).
uint32_t HK_formatter_number_kind(ZQ_Root *formatter);
// The formatter's result status (0 without one).
uint32_t HK_formatter_result_status(ZQ_Root *formatter);

// Presents a loaded panel next to the control behaviour's control graphic
// (placement mode 1): the panel page takes the presenter's attachment list
// as selector manager, the presenter adopts the document's controls
// context; once presented the first field takes the focus (unless the
// facility suppresses it), the panel's subject becomes the widget and the
// page takes the panel as input selector. The presenter's answer; 0
// without a presenter.
uint8_t HK_present_value_panel(KOT_Selector_Panel *panel, ZQ_Root *behaviour, ZQ_Root *first_field);
// Closing: the page dismisses its selectors and the presenter closes,
// adopting no controls context.
void HK_close_value_panel(KOT_Selector_Panel *panel);
// Finishing: the presenter's answer; on 1 the panel page ends its input
// editing.
uint8_t HK_finish_value_panel(KOT_Selector_Panel *panel);

// Pop-up outlets (a pop-up behaviour, or a public graphic driven by one).
class HK_Popup_Button_Qualifier;
HK_Popup_Button_Qualifier *HK_outlet_popup(ZQ_Root *outlet);
struct HK_Popup_Entry {
  const char *title;
  uint8_t enabled;
  uint8_t state;
};
// Empties the pop-up and adds the items in order.
void HK_outlet_fill_popup(ZQ_Root *outlet, const HK_Popup_Entry *entries, uint32_t count);
// The selected index (the title item not counted); all ones when none.
uint32_t HK_outlet_selected_index(ZQ_Root *outlet);
void HK_outlet_select_index(ZQ_Root *outlet, uint32_t index);

// Registers a template outlet with the operation its control sends (nil:
// none).
class KOT_Component_Registry;
void HK_register_panel_outlet(KOT_Component_Registry *registry, const char *name, ZQ_Root **outlet, const char *action);
