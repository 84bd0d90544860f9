// Feeds arbitrary text to every validator: each number value kind under
// varied acceptance flags, the date validator and both string validators,
// through validation, advice, conversions and stored-text display.
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_string_validator.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
// Takes the base type so that number, date and string validators share one call sequence. The
// scratch text is not cleared on entry, so the advice call may meet what an earlier validator left
// there.
void exercise(KOT_Validator *v, KOF_Widestring *input, KOF_Widestring *scratch) {
  v->KOT_validate_input_context(input, nullptr);
  v->KOT_write_input_advice_into_context(scratch, nullptr);
  v->KOT_double_value_of_input(input);
  v->KOT_unsigned_value_of_input(input);
  scratch->KOF_remove_all_elements();
  v->KOT_compose_text_value(scratch, input);
  v->KOT_append_editable_text_of_stored_text(scratch, input);
  v->set_KOT_current_text(input);
  v->KOT_append_display_text_of_current_text_adding(scratch, 1.5);
  // Detaches the input before the caller releases this validator, as the caller owns the text and
  // passes it on to the next one.
  v->set_KOT_current_text(nullptr);
  v->KOT_set_stored_text_from_entered_text(scratch, input);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  // An odd first byte sets all 32 flags, an even one is used as it is: 0x07 gives 0xFFFFFFFF, 0x06
  // gives 6.
  const uint32_t flags = data[0] & 1 ? 0xFFFFFFFFu : uint32_t(data[0]);
  std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
  KOF_Widestring *input = (new KOF_Widestring)->KOF_init();
  input->KOF_set_from_utf8(text);
  KOF_Widestring *scratch = (new KOF_Widestring)->KOF_init();
  for (uint32_t kind = 0; kind <= 12; ++kind) {
    KOT_Number_Validator *v = (new KOT_Number_Validator)->KOF_init_with_value_kind(kind);
    v->set_KOT_acceptance_flags(flags);
    // Kind 2 alone runs with a scale of zero.
    v->set_KOT_scale(kind == 2 ? 0 : 1.5);
    exercise(v, input, scratch);
    // These two conversions are called on the number validators only, so they stay outside the
    // shared sequence.
    v->KOT_int_value_of_input(input);
    v->KOT_float_value_of_input(input);
    v->KOF_release();
  }
  KOT_Date_Validator *date = (new KOT_Date_Validator)->KOF_init();
  date->set_KOT_inserts_quarter(1);
  exercise(date, input, scratch);
  date->KOF_release();
  KOT_String_Validator *string = (new KOT_String_Validator)->KOF_init();
  exercise(string, input, scratch);
  string->KOF_release();
  // Released last, since every validator above worked on these two texts.
  input->KOF_release();
  scratch->KOF_release();
  return 0;
}
