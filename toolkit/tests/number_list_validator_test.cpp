// The number-list validator: statuses, result texts, messages, archive.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/coding/validators/kot_number_list_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The caller owns the returned string. The tests hand it straight to a ZQ_Ref, which releases it
// at the end of the scope.
KOF_Widestring *wide(const std::string &utf8) {
  KOF_Widestring *w = (new KOF_Widestring)->KOF_init();
  w->KOF_set_from_utf8(utf8);
  return w;
}

// A list validator of `n` decimal-number validators.
KOT_Number_List_Validator *list_of(uint32_t n) {
  auto *v = (new KOT_Number_List_Validator)->KOF_init();
  // With n = 0 nothing is appended and the validator keeps the empty array it was initialised
  // with, the case that answers 201 below.
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Number_Validator *element = (new KOT_Number_Validator)->KOF_init_with_value_kind(KOT_NUMBER_KIND_DECIMAL);
    KOF_object_array_append(v->get_KOT_element_validators(), element);
    element->KOF_release();  // the array keeps it
  }
  return v;
}

std::string message_of(KOT_Number_List_Validator *v) {
  // The validator appends to the string it is given, so it starts empty and the answer holds the
  // message alone.
  ZQ_Ref<KOF_String> m(owned(""));
  v->KOT_append_validation_message_to_for_control(m.get(), nullptr);
  return KOF_text(m.get());
}

// One row of the status table. A null result means that the result text must equal the input,
// blanks included.
struct Case {
  uint32_t count;
  const char *input;
  uint32_t status;
  const char *result;  // nil: a copy of the input
};

// A refusal is 201 when nothing follows the refused number and 202 when more text does: "1 x" ends
// at the refused x, while "x 2 3" still has "2 3" left. Too few numbers answer 1. On success the
// result text is rebuilt with single spaces, so "  1.5   2 " becomes "1.5 2".
TEST(NumberListValidator, StatusesAndResultTexts) {
  const Case cases[] = {
      {2, "  1.5   2 ", 0, "1.5 2"},
      {2, "1.5", 1, nullptr},
      {2, "", 1, nullptr},
      {2, "1 2 3", 202, nullptr},
      {2, "1\t2", 202, nullptr},       // a tab does not separate: element 0 refuses "1<tab>2"
      {2, "1 2 \t ", 0, "1 2"},        // blanks after the last number are fine
      {2, "1 x", 201, nullptr},
      {2, "x 2 3", 202, nullptr},      // the trailing check also runs after a refusal
      {0, "1", 201, nullptr},          // no element validators: refused, the input answered as typed
      {0, "", 201, nullptr},
  };
  for (const Case &c : cases) {
    // A fresh validator for each row keeps the status and result text of one row from showing up
    // in the next.
    ZQ_Ref<KOT_Number_List_Validator> v(list_of(c.count));
    ZQ_Ref<KOF_Widestring> input(wide(c.input));
    EXPECT_EQ(v->KOT_validate_input_for_control(input.get(), nullptr), c.status) << c.input;
    EXPECT_EQ(v->get_KOF_result_status(), c.status);
    EXPECT_EQ(v->get_KOF_result_text()->KOF_utf8_value(), c.result ? c.result : c.input) << c.input;
    EXPECT_EQ(input->KOF_utf8_value(), c.input);  // the input is never changed
  }
  ZQ_Ref<KOT_Number_List_Validator> v(list_of(2));
  // A null input is refused with 201, unlike the empty string, which two element validators report
  // as partial (1).
  EXPECT_EQ(v->KOT_validate_input_for_control(nullptr, nullptr), 201u);
}

// The message follows the status of the latest validation, so each message is read straight after
// the call it belongs to, on the same validator.
TEST(NumberListValidator, MessagesNameTheCount) {
  ZQ_Ref<KOT_Number_List_Validator> v(list_of(2));
  ZQ_Ref<KOF_Widestring> partial(wide("1.5")), trailing(wide("1 2 3")), fine(wide("1 2"));
  v->KOT_validate_input_for_control(partial.get(), nullptr);
  EXPECT_EQ(message_of(v.get()), "The input is partial. Enter 2 valid numbers each separated by a space character.");
  v->KOT_validate_input_for_control(trailing.get(), nullptr);
  EXPECT_EQ(message_of(v.get()),
            "The input has trailing extraneous characters. Enter 2 valid numbers each separated by a space "
            "character.");
  v->KOT_validate_input_for_control(fine.get(), nullptr);
  // A reverse search limited to position 0 can match only at the start, so this checks the opening
  // words and leaves the rest of the message open.
  EXPECT_EQ(message_of(v.get()).rfind("The input must be 2 ", 0), 0u);
  ZQ_Ref<KOT_Number_List_Validator> none(list_of(0));
  // "1 2" was fine for two validators but is refused here, because this list has none.
  none->KOT_validate_input_for_control(fine.get(), nullptr);
  EXPECT_EQ(message_of(none.get()).rfind("The input did not validate. Enter 0 ", 0), 0u);
  ZQ_Ref<KOF_Widestring> advice(wide(""));
  none->KOT_write_input_advice_into_context(advice.get(), nullptr);
  EXPECT_EQ(advice->KOF_utf8_value(), message_of(none.get()));
}

TEST(NumberListValidator, ArchiveKeepsTheElementValidators) {
  Quiet_Class_Log quiet;
  ZQ_Ref<KOT_Number_List_Validator> v(list_of(3));
  v->set_KOT_format_type(2);  // not archived
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> writer(new_root_coder<KOT_Text_Dictionary_Coder>(o));
  writer->KOT_encode_root_object(v.get());
  ZQ_Ref<KOF_String> bytes(owned(KOF_text(writer->get_KOT_encoding())));
  EXPECT_NE(KOF_text(bytes.get()).find("element_validators"), std::string::npos);
  ZQ_Ref<KOT_Dictionary_Coder> reader(new_root_coder<KOT_Text_Dictionary_Coder>(o));
  ZQ_Ref<KOT_Number_List_Validator> back(
      static_cast<KOT_Number_List_Validator *>(reader->KOT_decode_root_object_from_string(nullptr, bytes.get())));
  ASSERT_NE(back.get(), nullptr);
  // The static_cast above checks nothing at run time, so the class is confirmed before list
  // members are used.
  ASSERT_TRUE(back->KOF_is_kind_of_class(KOT_Number_List_Validator::KOF_class_record()));
  EXPECT_EQ(back->get_KOT_element_validators()->length, 3u);
  // The reader gives the default 0, not the 2 set before writing.
  EXPECT_EQ(back->get_KOT_format_type(), 0u);
  ZQ_Ref<KOF_Widestring> input(wide("1 2 3"));
  EXPECT_EQ(back->KOT_validate_input_for_control(input.get(), nullptr), 0u);
}

}  // namespace
