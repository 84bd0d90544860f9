#include "editors/graphs/hke_axis_auto_scaler_editor_surrogate.h"

#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_date.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <string>

ZQ_DEFINE_CLASS(HKE_Date_Axis_Auto_Scaler_Editor_Surrogate, HKE_Axis_Auto_Scaler_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> hke_date_auto_scaler_class_ready{false};

// The date autoscaler's mode behind the type pop-up's item 1 (item 0: off).
constexpr uint32_t k_hke_date_autoscale_on = 1;

void hke_date_scaler_show_date(ZQ_Root *outlet, double seconds) {
  auto *field = dynamic_cast<KOI_Text_Field *>(HKE_graph_field(outlet));
  if (!field) return;
  ZQ_Ref<KOF_Date> date((new KOF_Date)->KOF_init());
  date->set_KOF_seconds_since_1970(seconds);
  field->KOI_update_to_date_value(date.get());
}

// Reads a date field; answers whether its text converted (the date
// formatter's status 0; a field without one converts any text it holds).
bool hke_date_scaler_read(ZQ_Root *outlet, KOF_Date *date) {
  auto *field = dynamic_cast<KOI_Text_Field *>(HKE_graph_field(outlet));
  if (!field || !date) return false;
  field->KOI_update_date_value(date);
  if (auto *validator = dynamic_cast<KOT_Date_Validator *>(field->get_KOI_formatter()))
    return validator->get_KOF_result_status() == 0;
  KOF_Widestring *text = field->KOI_widestring_value();
  return text && text->length > 0;
}

template <class Value>
void hke_date_scaler_store(HK_Date_Axis_Autoscaler *scaler, const void *value,
                           void (HK_Date_Axis_Autoscaler::*set)(Value)) {
  (scaler->*set)(*static_cast<const Value *>(value));
}

}  // namespace

HK_Date_Axis_Autoscaler *HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::get_HKE_date_autoscaler() const {
  return dynamic_cast<HK_Date_Axis_Autoscaler *>(axis_autoscaler);
}

const char *HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_layout_name() {
  return "HKAE_Date_Axis_Auto_Scaler_Editor_Surrogate";
}

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::date_change(const char *title,
                                                             void (*step)(HK_Date_Axis_Autoscaler *, const void *),
                                                             const void *value) {
  HK_Date_Axis_Autoscaler *scaler = get_HKE_date_autoscaler();
  if (!scaler) return;
  HKE_graph_compose_title(undo_title, nullptr, title);
  HKE_begin_change();
  step(scaler, value);
  HKE_end_change();
}

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_update_controls() {
  HKE_Axis_Auto_Scaler_Editor_Surrogate::HKE_update_controls();
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Font *font = facility && facility->get_KOT_font_cover() ? facility->get_KOT_font_cover()->get_KOT_default_font()
                                                              : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  ZQ_Root *dates = edit ? edit->get_KOT_date_formatter() : nullptr;
  for (ZQ_Root *outlet : {data_minimum_field, fixed_minimum_field, data_maximum_field, fixed_maximum_field})
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
      field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, font,
                                                      dates ? dates : field->get_KOI_formatter());
  for (ZQ_Root *outlet : {data_minimum_field, data_maximum_field})
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet)) field->set_KOI_is_editable(0);
}

// ---- Displays ----

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_autoscale_type() {
  HK_Date_Axis_Autoscaler *scaler = get_HKE_date_autoscaler();
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(type_popup);
  if (scaler && popup) popup->HK_select_item_at_index(scaler->get_HK_autoscale_mode() == 0 ? 0 : 1);
}

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_alignments_and_sign() {
  HK_Date_Axis_Autoscaler *scaler = get_HKE_date_autoscaler();
  if (!scaler) return;
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(minimum_alignment_popup))
    popup->HK_select_item_at_index(item_of(scaler->get_HK_minimum_rounding()));
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(maximum_alignment_popup))
    popup->HK_select_item_at_index(item_of(scaler->get_HK_maximum_rounding()));
  // A date axis has no sign rule: its pop-up is left as it is.
}

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_limit_buttons() {
  HK_Date_Axis_Autoscaler *scaler = get_HKE_date_autoscaler();
  if (!scaler) return;
  show_limit_buttons(scaler->get_HK_uses_data_minimum() == 1, scaler->get_HK_uses_data_maximum() == 1);
}

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_limits() {
  HK_Date_Axis_Autoscaler *scaler = get_HKE_date_autoscaler();
  if (!scaler) return;
  show_data_limits(scaler->get_HK_data_minimum(), scaler->get_HK_data_maximum(), hke_date_scaler_show_date);
  hke_date_scaler_show_date(fixed_minimum_field, scaler->get_HK_fixed_minimum());
  hke_date_scaler_show_date(fixed_maximum_field, scaler->get_HK_fixed_maximum());
  show_double(gap_minimum_field, scaler->get_HK_minimum_margin());
  show_double(gap_maximum_field, scaler->get_HK_maximum_margin());
}

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_show_update_buttons() {
  HK_Date_Axis_Autoscaler *scaler = get_HKE_date_autoscaler();
  if (!scaler) return;
  show_update_buttons(scaler->get_HK_sets_ticks(), scaler->get_HK_sets_minor_ticks(), scaler->get_HK_keeps_grid(),
                      scaler->get_HK_resets_label_format());
}

// ---- Actions ----

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_autoscale_type_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  const uint32_t mode = popup && popup->get_HK_selected_index() == 0 ? 0 : k_hke_date_autoscale_on;
  date_change(
      "Axis Autoscale Type",
      [](HK_Date_Axis_Autoscaler *s, const void *v) {
        hke_date_scaler_store<uint32_t>(s, v, &HK_Date_Axis_Autoscaler::set_HK_autoscale_mode);
      },
      &mode);
}

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_alignment_or_sign_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  const uint32_t value = item_of(popup ? popup->get_HK_selected_index() : UINT32_MAX);
  if (HKE_graph_is_sender(sender, minimum_alignment_popup))
    date_change(
        "Autoscale Minimum Alignment Type",
        [](HK_Date_Axis_Autoscaler *s, const void *v) {
          hke_date_scaler_store<uint32_t>(s, v, &HK_Date_Axis_Autoscaler::set_HK_minimum_rounding);
        },
        &value);
  else if (HKE_graph_is_sender(sender, maximum_alignment_popup))
    date_change(
        "Autoscale Maximum Alignment Type",
        [](HK_Date_Axis_Autoscaler *s, const void *v) {
          hke_date_scaler_store<uint32_t>(s, v, &HK_Date_Axis_Autoscaler::set_HK_maximum_rounding);
        },
        &value);
  // The sign pop-up does nothing on a date axis.
}

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_limit_source_changed(ZQ_Root *sender) {
  if (!get_HKE_date_autoscaler()) return;
  const bool data_min = HKE_graph_is_sender(sender, data_minimum_button);
  const bool fixed_min = HKE_graph_is_sender(sender, fixed_minimum_button);
  const bool data_max = HKE_graph_is_sender(sender, data_maximum_button);
  const bool fixed_max = HKE_graph_is_sender(sender, fixed_maximum_button);
  if (!data_min && !fixed_min && !data_max && !fixed_max) return;
  if (!HKE_graph_button_state(sender)) {
    if (HK_Button_Behavior *button = HKE_graph_button(sender)) button->HK_update_state(1);
    return;
  }
  const uint8_t uses_data = data_min || data_max ? 1 : 0;
  if (data_min || fixed_min)
    date_change(
        "Autoscale Does Use Data Minimum",
        [](HK_Date_Axis_Autoscaler *s, const void *v) {
          hke_date_scaler_store<uint8_t>(s, v, &HK_Date_Axis_Autoscaler::set_HK_uses_data_minimum);
        },
        &uses_data);
  else
    date_change(
        "Autoscale Does Use Data Maximum",
        [](HK_Date_Axis_Autoscaler *s, const void *v) {
          hke_date_scaler_store<uint8_t>(s, v, &HK_Date_Axis_Autoscaler::set_HK_uses_data_maximum);
        },
        &uses_data);
  HKE_show_limit_buttons();
}

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_fixed_limit_changed(ZQ_Root *sender) {
  HK_Date_Axis_Autoscaler *scaler = get_HKE_date_autoscaler();
  if (!scaler) return;
  const bool from_minimum = HKE_graph_is_sender(sender, fixed_minimum_field);
  if (!from_minimum && !HKE_graph_is_sender(sender, fixed_maximum_field)) return;
  std::string message;
  ZQ_Root *marked_sender = nullptr;
  ZQ_Root *marked_last = nullptr;
  auto mark = [&](ZQ_Root *field) {
    marked_last = field;
    if (HKE_graph_is_sender(sender, field)) marked_sender = field;
  };
  ZQ_Ref<KOF_Date> minimum((new KOF_Date)->KOF_init());
  ZQ_Ref<KOF_Date> maximum((new KOF_Date)->KOF_init());
  const bool minimum_read = hke_date_scaler_read(fixed_minimum_field, minimum.get());
  if (!minimum_read) {
    message += "Fixed minimum must be a valid Gregorian date.\n";
    hke_date_scaler_show_date(fixed_minimum_field, scaler->get_HK_fixed_minimum());
    mark(fixed_minimum_field);
  }
  const bool maximum_read = hke_date_scaler_read(fixed_maximum_field, maximum.get());
  if (!maximum_read) {
    message += "Fixed maximum must be a valid Gregorian date.\n";
    hke_date_scaler_show_date(fixed_maximum_field, scaler->get_HK_fixed_maximum());
    mark(fixed_maximum_field);
  }
  if (minimum_read && maximum_read) {
    if (!maximum->KOF_is_earlier_or_equal_to(minimum.get())) {
      const double seconds = (from_minimum ? minimum : maximum)->get_KOF_seconds_since_1970();
      if (from_minimum)
        date_change(
            "Axis Fixed Minimum",
            [](HK_Date_Axis_Autoscaler *s, const void *v) {
              hke_date_scaler_store<double>(s, v, &HK_Date_Axis_Autoscaler::set_HK_fixed_minimum);
            },
            &seconds);
      else
        date_change(
            "Axis Fixed Maximum",
            [](HK_Date_Axis_Autoscaler *s, const void *v) {
              hke_date_scaler_store<double>(s, v, &HK_Date_Axis_Autoscaler::set_HK_fixed_maximum);
            },
            &seconds);
      return;
    }
    message += "Fixed minimum must be strictly less than fixed maximum.\n";
    mark(fixed_minimum_field);
  }
  report(message.c_str(), marked_sender ? marked_sender : marked_last);
}

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_gap_changed(ZQ_Root *sender) {
  HK_Date_Axis_Autoscaler *scaler = get_HKE_date_autoscaler();
  if (!scaler) return;
  const bool minimum = HKE_graph_is_sender(sender, gap_minimum_field);
  if (!minimum && !HKE_graph_is_sender(sender, gap_maximum_field)) return;
  ZQ_Root *outlet = minimum ? gap_minimum_field : gap_maximum_field;
  KOI_Control *field = HKE_graph_field(outlet);
  if (!field) return;
  const double gap = field->KOI_double_value();
  if (!std::isfinite(gap)) {
    report(minimum ? "Gap minimum must be a valid decimal number.\n" : "Gap maximum must be a valid decimal number.\n",
           outlet);
    show_double(outlet, minimum ? scaler->get_HK_minimum_margin() : scaler->get_HK_maximum_margin());
    return;
  }
  if (minimum)
    date_change(
        "Autoscale Gap Minimum",
        [](HK_Date_Axis_Autoscaler *s, const void *v) {
          hke_date_scaler_store<double>(s, v, &HK_Date_Axis_Autoscaler::set_HK_minimum_margin);
        },
        &gap);
  else
    date_change(
        "Autoscale Gap Maximum",
        [](HK_Date_Axis_Autoscaler *s, const void *v) {
          hke_date_scaler_store<double>(s, v, &HK_Date_Axis_Autoscaler::set_HK_maximum_margin);
        },
        &gap);
}

void HKE_Date_Axis_Auto_Scaler_Editor_Surrogate::HKE_update_flag_changed(ZQ_Root *sender) {
  const uint8_t state = HKE_graph_button_state(sender);
  struct Flag {
    ZQ_Root *outlet;
    const char *title;
    void (*step)(HK_Date_Axis_Autoscaler *, const void *);
  };
  const Flag flags[] = {
      {update_grid_button, "Autoscale Does Update Grid",
       [](HK_Date_Axis_Autoscaler *s, const void *v) {
         hke_date_scaler_store<uint8_t>(s, v, &HK_Date_Axis_Autoscaler::set_HK_keeps_grid);
       }},
      {update_ticks_button, "Autoscale Does Update Ticks",
       [](HK_Date_Axis_Autoscaler *s, const void *v) {
         hke_date_scaler_store<uint8_t>(s, v, &HK_Date_Axis_Autoscaler::set_HK_sets_ticks);
       }},
      {update_subticks_button, "Autoscale Does Update Subticks",
       [](HK_Date_Axis_Autoscaler *s, const void *v) {
         hke_date_scaler_store<uint8_t>(s, v, &HK_Date_Axis_Autoscaler::set_HK_sets_minor_ticks);
       }},
      {update_label_format_button, "Autoscale Does Update Label Format",
       [](HK_Date_Axis_Autoscaler *s, const void *v) {
         hke_date_scaler_store<uint8_t>(s, v, &HK_Date_Axis_Autoscaler::set_HK_resets_label_format);
       }},
  };
  for (const Flag &flag : flags)
    if (HKE_graph_is_sender(sender, flag.outlet)) {
      date_change(flag.title, flag.step, &state);
      return;
    }
}

extern "C" void HKE_date_axis_auto_scaler_editor_surrogate_class_setup(int32_t mode) {
  if (mode == 1) hke_date_auto_scaler_class_ready = true;
}
