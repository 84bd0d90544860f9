// Feeds arbitrary text to the number-list validator (one to four element
// validators, the first byte choosing how many and their kinds), through
// validation and its message; the result text must be the input unless
// the status is valid. The rest of the text also goes through the number
// readings a text field makes of its contents.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/validators/kot_number_list_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/kit/koi_text_field.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const uint32_t count = data[0] % 5;
  const uint32_t kinds[] = {1, 3, 9, 5, 11};
  auto *v = (new KOT_Number_List_Validator)->KOF_init();
  for (uint32_t i = 0; i < count; ++i) {
    auto *element = (new KOT_Number_Validator)->KOF_init_with_value_kind(kinds[(data[0] / 5 + i) % 5]);
    KOF_object_array_append(v->get_KOT_element_validators(), element);
    element->KOF_release();
  }
  const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
  auto *input = (new KOF_Widestring)->KOF_init();
  for (unsigned char c : text) KOF_widestring_append(input, c);
  const uint32_t status = v->KOT_validate_input_for_control(input, nullptr);
  if (status != 0) {
    KOF_Widestring *result = v->get_KOF_result_text();
    if (result->length != input->length) std::abort();
    for (uint32_t i = 0; i < input->length; ++i)
      if (result->characters[i] != input->characters[i]) std::abort();
  }
  auto *message = (new KOF_String)->KOF_init();
  v->KOT_append_validation_message_to_for_control(message, nullptr);
  if (message->length == 0) std::abort();
  // The field's readings of the same text, without and with a formatter.
  auto *field = (new KOI_Text_Field)->KOI_init_with_frame({{0, 0}, {10, 10}});
  field->KOI_update_to_widestring_value(input);
  field->KOI_integer_value();
  field->KOI_unsigned_value();
  field->KOI_float_value();
  field->KOI_double_value();
  field->set_KOI_formatter(v->get_KOT_element_validators()->length ? v->get_KOT_element_validators()->elements[0] : nullptr);
  field->KOI_integer_value();
  field->KOI_double_value();
  field->set_KOI_formatter(nullptr);
  field->KOF_release();
  message->KOF_release();
  input->KOF_release();
  v->KOF_release();
  return 0;
}
