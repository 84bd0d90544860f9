// Drives the text the graph sub-inspectors read from arbitrary bytes: the
// log map's base field through the sub-inspector's own value-kind-11
// validator (decimal numbers, "e", pi), the whole map action on a
// sub-inspector bound to nothing, a date field's text through the
// Gregorian date validator, and the date sub-inspectors' own readings of a
// date field (metrics pending date, auto-scaler fixed limits) bound to
// nothing. Nothing is written anywhere, every reading
// either converts or says it did not, and no read leaves the text.
#include "editors/graphs/hke_axis_auto_scaler_editor_surrogate.h"
#include "editors/graphs/hke_date_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_log_axis_main_editor_surrogate.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_date.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/kit/koi_text_field.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(bytes));

  // The base field as the log sub-inspector reads it.
  ZQ_Ref<HKE_Log_Axis_Main_Editor_Surrogate> surrogate(static_cast<HKE_Log_Axis_Main_Editor_Surrogate *>(
      (new HKE_Log_Axis_Main_Editor_Surrogate)->HKE_init_with_editor_index(nullptr, 0)));
  KOT_Number_Validator *base = surrogate->get_HKE_base_validator();
  if (!base) std::abort();
  const double read = base->KOT_double_value_of_input(text.get());
  if (bytes == "e" && read != 2.718281828459045) std::abort();
  ZQ_Ref<KOI_Text_Field> field(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  field->KOI_update_to_format_type_font_formatter(2, nullptr, base);
  field->KOI_update_to_widestring_value(text.get());
  const double shown = field->KOI_double_value();
  if (!(std::isnan(read) && std::isnan(shown)) && read != shown) std::abort();
  surrogate->map_base_field = field.get();
  surrogate->HKE_apply_axis_mapping(field.get());
  surrogate->map_base_field = nullptr;

  // A date field's text through the date validator.
  ZQ_Ref<KOT_Date_Validator> dates(static_cast<KOT_Date_Validator *>((new KOT_Date_Validator)->KOF_init()));
  ZQ_Ref<KOI_Text_Field> date_field(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  date_field->KOI_update_to_format_type_font_formatter(3, nullptr, dates.get());
  date_field->KOI_update_to_widestring_value(text.get());
  ZQ_Ref<KOF_Date> date((new KOF_Date)->KOF_init());
  date_field->KOI_update_date_value(date.get());
  if (dates->get_KOF_result_status() == 0 && !std::isfinite(date->get_KOF_seconds_since_1970())) std::abort();

  // The date metrics sub-inspector reads the field into its pending date
  // only when it converts; otherwise the pending date stays as it was.
  ZQ_Ref<HKE_Date_Axis_Main_Editor_Surrogate> metrics(static_cast<HKE_Date_Axis_Main_Editor_Surrogate *>(
      (new HKE_Date_Axis_Main_Editor_Surrogate)->HKE_init_with_editor_index(nullptr, 0)));
  const double pending = metrics->get_HKE_pending_minimum()->get_KOF_seconds_since_1970();
  metrics->minimum_field = date_field.get();
  metrics->HKE_axis_minimum_changed(date_field.get());
  const double after = metrics->get_HKE_pending_minimum()->get_KOF_seconds_since_1970();
  if (dates->get_KOF_result_status() != 0 && after != pending) std::abort();
  metrics->HKE_apply_axis_metrics(date_field.get());
  metrics->minimum_field = nullptr;
  // The date auto-scaler's fixed limits, with no autoscaler: nothing read.
  ZQ_Ref<HKE_Date_Axis_Auto_Scaler_Editor_Surrogate> scaler(static_cast<HKE_Date_Axis_Auto_Scaler_Editor_Surrogate *>(
      (new HKE_Date_Axis_Auto_Scaler_Editor_Surrogate)->HKE_init_with_editor_index(nullptr, 0)));
  scaler->fixed_minimum_field = date_field.get();
  scaler->HKE_fixed_limit_changed(date_field.get());
  scaler->fixed_minimum_field = nullptr;
  return 0;
}
