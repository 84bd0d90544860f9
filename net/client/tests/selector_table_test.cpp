// Every operation of the client library's classes can be sent by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/tests/support/zq_spelling_check.h"
#include "net/client/qc_data.h"
#include "net/client/qc_dictionary_constructor.h"
#include "net/client/qc_input_string_constructor.h"

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_QuorvelCode(void (*note)(const char *, void *), void *context);

// The lambda captures nothing, because only then does it convert to the plain function pointer the
// C check takes. The string travels through the context pointer instead, and each reported line is
// added to it, so a failure prints the whole list and not just the count.
TEST(SelectorTables, EveryClientOperationIsSendable) {
  std::string faults;
  uint32_t count = zq_check_selector_tables_QuorvelCode(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  EXPECT_EQ(count, 0u) << faults;
}

// Operations with two or more arguments answer the system's own spellings;
// the second spelling of a row is where the colons once were wrongly placed,
// and no longer answers.
static const ZQT_Spelling k_spellings[] = {
    {"QC_Client_State", "QC_update_using_input_string:type:", nullptr},
    {"QuorvelCodeClientView", "QCN_update_using_input_string:type:", nullptr},
    {"QC_Input_String_Constructor", "QC_append_key:string_value:", "QC_append_key_string:value:"},
    {"QC_Input_String_Constructor", "QC_append_key:unsigned_value:", "QC_append_key_unsigned:value:"},
    {"QC_Input_String_Constructor", "QC_append_string_value:", nullptr},
    {"QC_Input_String_Constructor", "QC_query_data_with_image_output_type:type_c_string:width:height:",
     "QC_query_data_with_image_output:type:type_c_string_width:height:"},
    {"QC_Input_String_Constructor", "set_QC_is_interface_builder_plugin:", nullptr},
    {"QuorvelCodeDictionaryConstructor", "QC_append_key:char_c_array_value:length:",
     "QC_append_key_char:c_array_value:length:"},
    {"QuorvelCodeDictionaryConstructor", "QC_append_key:data_value:", "QC_append_key_data:value:"},
    {"QuorvelCodeDictionaryConstructor", "QC_append_key:double_value:", "QC_append_key_double:value:"},
    {"QuorvelCodeDictionaryConstructor", "QC_updated_component_data", nullptr},
    {"QuorvelCodeDictionaryConstructor", "QC_working_bytes_with_length:", nullptr},
};

// The check answers its findings as text, and an empty text means that the rows hold. A null third
// column marks a row without a wrong spelling to test.
TEST(SelectorTables, OperationsAnswerTheSystemsSpellings) { EXPECT_EQ(zqt_spelling_faults(k_spellings), ""); }

// Sends an operation by name with the argument types its entry declares.
static bool qc_send(ZQ_Root *target, const char *spelling, void **args, void *result) {
  // The entry is looked up in the target's class first, because its declared types are what the
  // send is made with. An unknown spelling finds no entry and answers false without sending
  // anything.
  ZQ_Selector selector = KOF_selector_from_name(spelling);
  const ZQ_Method_Entry *entry = target->get_KOF_class()->KOF_instance_method_for_selector(selector);
  return entry && target->KOF_perform_selector_with_arguments(selector, entry->types, args, result);
}

TEST(SelectorTables, QueryBuildersAppendWhenSentByName) {
  ZQ_Ref<QuorvelCodeDictionaryConstructor> dictionary((new QuorvelCodeDictionaryConstructor)->KOF_init());
  const char *key = "chars";
  const char *bytes = "abc";
  uint32_t length = 2;
  // Each slot holds the address of an argument, not the argument itself, so a string is passed as
  // a pointer to its char pointer. The variables must outlive the send.
  void *chars_args[] = {&key, &bytes, &length};
  ASSERT_TRUE(qc_send(dictionary.get(), "QC_append_key:char_c_array_value:length:", chars_args, nullptr));
  // The return value is written through the result pointer, so this variable must have the
  // operation's return type. Operations whose result is not wanted are sent with nullptr.
  const uint8_t *component = nullptr;
  ASSERT_TRUE(qc_send(dictionary.get(), "QC_updated_component_data", nullptr, &component));
  // Asking again without an append in between gives the same buffer, so the sent call and the
  // direct one can be compared by address.
  ASSERT_EQ(component, dictionary->QC_updated_component_data());
  // Count 1, then kind 2, body 10, key 5 "chars", value 2 "ab".
  ASSERT_EQ(dictionary->get_QC_component_bytes_length(), 4u + 8 + 4 + 5 + 4 + 2);
  // The first 12 bytes are three numbers: the count, the kind and the body size. The body size is
  // 15 here, and with the 12 bytes before it the whole is 27.
  uint32_t words[3];
  std::memcpy(words, component, sizeof words);
  EXPECT_EQ(words[0], 1u);
  EXPECT_EQ(words[1], uint32_t(QC_COMPONENT_PAIR));
  EXPECT_EQ(words[2], 4u + 5 + 4 + 2);
  // The key text starts after the 12 bytes of numbers and its own 4-byte size, at 16. The value
  // text follows the 5 key bytes and another 4-byte size, at 16 + 5 + 4 = 25.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(component) + 16, 5), "chars");
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(component) + 25, 2), "ab");

  ZQ_Ref<QC_Input_String_Constructor> builder((new QC_Input_String_Constructor)->KOF_init());
  uint32_t text_form = QC_INPUT_STRING_TEXT, value = 7;
  void *type_args[] = {&text_form};
  // The form is set before the append, since a fresh builder writes binary components and the
  // check below expects plain text.
  ASSERT_TRUE(qc_send(builder.get(), "set_QC_input_string_type:", type_args, nullptr));
  const char *pair_key = "chart_type";
  void *pair_args[] = {&pair_key, &value};
  ASSERT_TRUE(qc_send(builder.get(), "QC_append_key:unsigned_value:", pair_args, nullptr));
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(builder->get_QC_component_data()->bytes()),
                        builder->get_QC_component_data()->length()),
            "chart_type=7");
}
