// Every operation the foundation's classes define can be sent by name; the
// check that keeps it so lists what is missing; a send whose types do not fit
// is refused.
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_root.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_selector_check.h"
#include "foundation/streams/kof_diagnostics_console.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/text/kof_date.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "foundation/tests/support/zq_spelling_check.h"

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_KOF(void (*note)(const char *, void *), void *context);

namespace {

// Serves as the note callback of both selector checks: the context pointer must be the address of
// a std::string, and each finding is appended with a newline so that a failed test prints them one
// to a line. Its own address has a second use below, as the anchor that tells the check which
// program's classes to look at.
void collect(const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }

// A class of this test program: its record has no generated table, and one
// hand-written entry takes a type no caller can hand over.
class Selector_Probe : public ZQ_Root {
  // ZQ_DEFINE_CLASS further down completes this declaration, and has to name the same class.
  ZQ_DECLARE_CLASS(Selector_Probe)
  int32_t kept = 0;
  // The parameter is a pointer to a member, which has no type letter of its own; the check below
  // expects it to come out as "?" in the type string "v?".
  void ZQT_take_field(int32_t Selector_Probe::*field) { kept = this->*field; }
  // Takes one int32_t and returns nothing, so the type string that fits is "vi". Two table entries
  // lead here, one spelled with one colon and one with two, so that the colon count can be tested
  // against the same operation.
  void ZQT_set_kept(int32_t value) { kept = value; }
  // Taking the box by value means the caller's pointer is emptied by the hand-over and the number
  // is freed on return. A box holding 7 stores and returns 7; an empty box is not dereferenced and
  // gives -1, so it can be told from a box holding 0.
  int32_t ZQT_take_box(std::unique_ptr<int32_t> box) { return kept = box ? *box : -1; }
  // Keeps the difference of both fields, so a record that arrives with either field wrong shows in
  // the result: {3, 10} gives 10 - 3 = 7.
  void ZQT_take_interval(KOF_Interval interval) { kept = int32_t(interval.end - interval.start); }
};

// The entries pair a selector spelling with a member function. Nothing here stops a spelling from
// disagreeing with its function's arguments; that is left to the selector check, and two of these
// rows are faulty on purpose to prove that it notices.
const ZQ_Method_Entry k_probe_methods[] = {
    ZQ_METHOD("ZQT_take_field:", &Selector_Probe::ZQT_take_field),
    ZQ_METHOD("ZQT_set_kept:", &Selector_Probe::ZQT_set_kept),
    ZQ_METHOD("ZQT_set:kept:", &Selector_Probe::ZQT_set_kept),  // one colon too many
    ZQ_METHOD("ZQT_take_box:", &Selector_Probe::ZQT_take_box),
    ZQ_METHOD("ZQT_take_interval:", &Selector_Probe::ZQT_take_interval),
};

}  // namespace

// Stands outside the unnamed namespace but in the same source file, so Selector_Probe and
// k_probe_methods still resolve. The table must be defined above this line. Naming ZQ_Root as the
// parent is what lets the probe answer the root's operations too.
ZQ_DEFINE_CLASS(Selector_Probe, ZQ_Root, k_probe_methods, {})

TEST(SelectorTables, EveryFoundationOperationIsSendable) {
  std::string faults;
  // The return value is the number of findings, and their text goes to faults through collect.
  // Passing means zero; on a failure the gathered lines name the operations to mend.
  uint32_t count = zq_check_selector_tables_Quorvel_KOF(collect, &faults);
  EXPECT_EQ(count, 0u) << faults;
}

TEST(SelectorTables, TheCheckListsWhatIsMissing) {
  // The list ends with a null pointer, and an entry reads as class, operation and reason.
  // Selector_Probe has no member called ZQT_twice, so the finding expected below can only come
  // from this list and not from looking at the class.
  static const char *const unsendable[] = {"Selector_Probe::ZQT_twice: two members answer the selector \"x:\"",
                                           nullptr};
  std::string faults;
  // Anchored in this test program: its own classes are checked.
  uint32_t count =
      ZQ_check_selector_tables(reinterpret_cast<const void *>(&collect), nullptr, unsendable, collect, &faults);
  // Four findings are sought below: the listed ZQT_twice, the absent generated table, the "?" type
  // and the surplus colon. The bound is a minimum because other classes linked into this test
  // program may add findings of their own.
  EXPECT_GE(count, 4u);
  EXPECT_NE(faults.find("not sendable: Selector_Probe::ZQT_twice"), std::string::npos) << faults;
  EXPECT_NE(faults.find("Selector_Probe: no generated selector table"), std::string::npos) << faults;
  // The double colon is no slip: the selector's own spelling ends in one, and the report puts
  // another after it before the explanation.
  EXPECT_NE(faults.find("Selector_Probe ZQT_take_field:: type string \"v?\""), std::string::npos) << faults;
  // "ZQT_set:kept:" promises two arguments where ZQT_set_kept takes one int32_t, hence 2 against
  // 1.
  EXPECT_NE(faults.find("Selector_Probe ZQT_set:kept:: spelled with 2 colon(s) for 1 argument(s)"), std::string::npos)
      << faults;
  // The well-formed entry must stay out of the report. The faulty "ZQT_set:kept:" cannot match
  // this search by accident, since it has a colon where this text has an underscore.
  EXPECT_EQ(faults.find("Selector_Probe ZQT_set_kept:"), std::string::npos) << faults;
  // The foundation's own classes are not the test program's.
  EXPECT_EQ(faults.find("KOF_Date"), std::string::npos) << faults;
}

TEST(SelectorTables, DateAndStringAnswerEveryOperation) {
  ZQ_Class *date_class = KOF_class_from_name("KOF_Date");
  // An assertion and not an expectation, because the pointer is dereferenced from here on and the
  // test has to stop if the class is not found by name.
  ASSERT_NE(date_class, nullptr);
  // The sample mixes spellings with no colon, one and two, for a getter, coder operations and
  // initialisers. EXPECT_TRUE goes on after a failure, so the name is streamed to show which of
  // them was not answered.
  for (const char *name : {"KOF_set_date:time:", "KOF_encode_with_coder:", "get_KOF_seconds_since_1970",
                           "KOF_init_with_date:time:", "KOF_decode_values_from_coder:"})
    EXPECT_TRUE(date_class->KOF_instances_respond_to_selector(KOF_selector_from_name(name))) << name;
  // A class operation is answered on the class side only.
  EXPECT_TRUE(date_class->KOF_responds_to_selector(ZQ_SEL("KOF_class_record")));
  // The same selector just answered by the class itself must be unknown to its instances, which
  // shows that the two sides are looked up apart.
  EXPECT_FALSE(date_class->KOF_instances_respond_to_selector(ZQ_SEL("KOF_class_record")));
  // Starts as null so that the comparison with date_class proves the send wrote its result here.
  // The type string "#" stands for a class result with no arguments, which is why the argument
  // array may be null.
  ZQ_Class *answered = nullptr;
  EXPECT_TRUE(date_class->KOF_perform_selector_with_arguments(ZQ_SEL("KOF_class_record"), "#", nullptr, &answered));
  EXPECT_EQ(answered, date_class);
  // Only the result letter differs from the send before, "@" in place of "#". Both results are
  // pointers, yet the send must be refused: the letters have to match exactly, not merely in size.
  // The capture keeps the refusal's report out of the test output, and its text is not examined
  // here.
  stderr_of([&] {
    EXPECT_FALSE(date_class->KOF_perform_selector_with_arguments(ZQ_SEL("KOF_class_record"), "@", nullptr, &answered));
  });
  EXPECT_TRUE(KOF_class_from_name("KOF_String")->KOF_instances_respond_to_selector(ZQ_SEL("KOF_copy_characters:length:")));
  // An operation the subclass overrides is found once, on the subclass.
  const ZQ_Method_Entry *init = date_class->KOF_instance_method_for_selector(ZQ_SEL("KOF_init"));
  ASSERT_NE(init, nullptr);
  // Compares the addresses of the two entries. Had the look-up passed over the subclass and gone
  // on to the parent, both calls would return the root's own entry and be equal.
  EXPECT_NE(init, ZQ_Root::KOF_class_record()->KOF_instance_method_for_selector(ZQ_SEL("KOF_init")));
  // The string holds the result letter alone: an object comes back and no arguments are taken.
  EXPECT_STREQ(init->types, "@");
}

TEST(SelectorTables, PerformReachesTheDateAsTheDirectCallDoes) {
  ZQ_Ref<KOF_Date> date((new KOF_Date)->KOF_init());
  // The year is read back after the send, so this value has to differ from whatever year a freshly
  // initialised date holds for the check to mean anything.
  KOF_Gregorian_Date day = {2026, 12, 14};
  KOF_Time_Value time = {3600 * 10 + 5, 250000000};
  // The array holds the addresses of the arguments in the order of the colons, not the values.
  // Both records must therefore stay alive until the send returns.
  void *args[] = {&day, &time};
  // "v{{" reads as no result and two records passed by value. With a void result there is nothing
  // to write back, so the result pointer is null.
  ASSERT_TRUE(date->KOF_perform_selector_with_arguments(ZQ_SEL("KOF_set_date:time:"), "v{{", args, nullptr));
  EXPECT_EQ(date->get_KOF_year(), 2026);
  double by_name = 0;
  // For a "d" result the last argument has to point at a double, since the value is written there
  // rather than returned; the return value only tells whether the send took place.
  ASSERT_TRUE(date->KOF_perform_selector_with_arguments(ZQ_SEL("get_KOF_seconds_since_1970"), "d", nullptr, &by_name));
  // Exact equality is right for these doubles: both calls run the same operation on a date that
  // has not changed in between, so no rounding can separate them.
  EXPECT_EQ(by_name, date->get_KOF_seconds_since_1970());
  // by_name began as zero, so this rules out a pass in which neither call produced a value.
  EXPECT_NE(by_name, 0.0);
}

// The foundation's interval record travels by value through a send.
TEST(SelectorTables, AnIntervalIsSentAsAPlainRecord) {
  // The class record hands back a general object pointer; the cast down holds because the record
  // asked is Selector_Probe's own.
  ZQ_Ref<Selector_Probe> probe(static_cast<Selector_Probe *>(Selector_Probe::KOF_class_record()->KOF_alloc()));
  KOF_Interval interval = {3, 10};
  void *args[] = {&interval};
  // A single "{" covers the whole record whatever its fields are. The expected 7 is end 10 less
  // start 3, so both fields must have arrived.
  ASSERT_TRUE(probe->KOF_perform_selector_with_arguments(ZQ_SEL("ZQT_take_interval:"), "v{", args, nullptr));
  EXPECT_EQ(probe->kept, 7);
}

TEST(SelectorTables, ASendWhoseTypesDoNotFitIsRefused) {
  ZQ_Ref<Selector_Probe> probe(static_cast<Selector_Probe *>(Selector_Probe::KOF_class_record()->KOF_alloc()));
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  int32_t value = 9;
  void *args[] = {&value};
  // Just "vi" fits an operation that takes an int32_t and returns nothing. The others are wrong in
  // one way each: argument type, too few, too many, result type, an empty string and no string. As
  // args has a single slot, "vii" has to be refused before a second argument is read.
  struct Case {
    const char *types;
    bool sent;
  } cases[] = {{"vi", true}, {"vd", false}, {"v", false}, {"vii", false}, {"ii", false}, {"", false}, {nullptr, false}};
  for (const Case &c : cases) {
    // Cleared for each case, or the 9 left by the first, successful send would make a refused one
    // look as if it had run.
    probe->kept = 0;
    // The shared console has been counting since before this test, so only the difference between
    // two readings says anything.
    uint32_t reports = console->get_KOF_message_count();
    std::string err = stderr_of([&] {
      EXPECT_EQ(probe->KOF_perform_selector_with_arguments(ZQ_SEL("ZQT_set_kept:"), c.types, args, nullptr), c.sent);
    });
    // A refusal must leave the object untouched: 9 arrives when the types fit, and otherwise the 0
    // set above remains. The conditional in the message keeps a null type string from being
    // streamed.
    EXPECT_EQ(probe->kept, c.sent ? 9 : 0) << (c.types ? c.types : "nil");
    // A refused send gives exactly one report, so neither silence nor a doubled report passes.
    EXPECT_EQ(console->get_KOF_message_count() - reports, c.sent ? 0u : 1u) << (c.types ? c.types : "nil");
    // The report must name the selector, or a reader of the log could not tell which send went
    // wrong.
    if (!c.sent) {
      EXPECT_NE(err.find("ZQT_set_kept:"), std::string::npos) << err;
    }
  }
  // An operation not answered at all: reported, nothing sent.
  uint32_t reports = console->get_KOF_message_count();
  // The types and arguments are the ones that succeed for "ZQT_set_kept:", so the unknown name
  // alone is the cause of this refusal.
  stderr_of([&] { EXPECT_FALSE(probe->KOF_perform_selector_with_arguments(ZQ_SEL("ZQT_nothing:"), "vi", args, nullptr)); });
  EXPECT_EQ(console->get_KOF_message_count() - reports, 1u);
}

// Operations with two or more arguments answer the system's own spellings;
// the second spelling of a row is where the colons once were wrongly placed,
// and no longer answers.
static const ZQT_Spelling k_spellings[] = {
    {"KOF_Bytes", "KOF_bytes_replace_storage_with_elements:count:capacity:", "KOF_bytes_replace_storage:with_elements:count_capacity:"},
    {"KOF_Bytes_Implementation", "KOF_bytes_sort_with_index_array:function:", "KOF_bytes_sort:with_index_array_function:"},
    {"KOF_Bytes_List", "KOF_bytes_list_replace_storage_with_elements:count:capacity:", "KOF_bytes_list_replace_storage:with_elements:count_capacity:"},
    {"KOF_Bytes_List_Implementation", "KOF_bytes_list_sort_with_index_array:function:", "KOF_bytes_list_sort:with_index_array_function:"},
    {"KOF_Diagnostics_Console", "KOF_report_need_to_fix_algorithm:object:note:", "KOF_report_need:to:fix_algorithm_object_note:"},
    {"KOF_Diagnostics_Console", "KOF_report_need_to_implement:object:note:", "KOF_report_need:to:implement_object_note:"},
    {"KOF_Diagnostics_Console", "KOF_report_need_to_overload:object:note:", "KOF_report_need:to:overload_object_note:"},
    {"KOF_Double_Array", "KOF_double_array_ordered_find_or_insert:comparison:insert:", "KOF_double_array:ordered_find_or_insert:comparison_insert:"},
    {"KOF_Double_Array", "KOF_double_array_replace_storage_with_elements:count:capacity:", "KOF_double_array_replace_storage:with_elements:count_capacity:"},
    {"KOF_Double_Array_Implementation", "KOF_double_array_fill_ramp_step:start:", "KOF_double_array:fill_ramp_step_start:"},
    {"KOF_Double_Array_Implementation", "KOF_double_array_sort_with_index_array:function:", "KOF_double_array_sort:with_index_array_function:"},
    {"KOF_Float_Array", "KOF_float_array_ordered_find_or_insert:comparison:insert:", "KOF_float_array:ordered_find_or_insert:comparison_insert:"},
    {"KOF_Float_Array", "KOF_float_array_replace_storage_with_elements:count:capacity:", "KOF_float_array_replace_storage:with_elements:count_capacity:"},
    {"KOF_Float_Array_Implementation", "KOF_float_array_fill_ramp_step:start:", "KOF_float_array:fill_ramp_step_start:"},
    {"KOF_Float_Array_Implementation", "KOF_float_array_sort_with_index_array:function:", "KOF_float_array_sort:with_index_array_function:"},
    {"KOF_Int_Array", "KOF_int_array_ordered_find_or_insert:comparison:insert:", "KOF_int_array:ordered_find_or_insert:comparison_insert:"},
    {"KOF_Int_Array", "KOF_int_array_replace_storage_with_elements:count:capacity:", "KOF_int_array_replace_storage:with_elements:count_capacity:"},
    {"KOF_Int_Array_Implementation", "KOF_int_array_fill_ramp_step:start:", "KOF_int_array:fill_ramp_step_start:"},
    {"KOF_Int_Array_Implementation", "KOF_int_array_sort_with_index_array:function:", "KOF_int_array_sort:with_index_array_function:"},
    {"KOF_Name_Table", "KOF_intern_names:indices_into:", "KOF_intern_names_indices:into:"},
    {"KOF_Name_Table", "KOF_names_at_indices:into:", "KOF_names:at_indices_into:"},
    {"KOF_Object_Array", "KOF_object_array_ordered_find_or_insert:comparison:insert:", "KOF_object:array_ordered_find_or_insert:comparison_insert:"},
    {"KOF_Object_Array", "KOF_object_array_replace_storage_with_elements:count:capacity:", "KOF_object_array_replace_storage:with_elements:count_capacity:"},
    {"KOF_Object_Array_Implementation", "KOF_object_array_sort_with_index_array:function:", "KOF_object_array_sort:with_index_array_function:"},
    {"KOF_Pointer_Array", "KOF_pointer_array_ordered_find_or_insert:comparison:insert:", "KOF_pointer_array:ordered_find_or_insert:comparison_insert:"},
    {"KOF_Pointer_Array", "KOF_pointer_array_replace_storage_with_elements:count:capacity:", "KOF_pointer_array_replace_storage:with_elements:count_capacity:"},
    {"KOF_Pointer_Array_Implementation", "KOF_pointer_array_sort_with_index_array:function:", "KOF_pointer_array_sort:with_index_array_function:"},
    {"KOF_String", "KOF_string_replace_storage_with_elements:count:capacity:", "KOF_string_replace_storage:with_elements:count_capacity:"},
    {"KOF_String_Implementation", "KOF_string_fill_ramp_step:start:", "KOF_string:fill_ramp_step_start:"},
    {"KOF_String_Implementation", "KOF_string_sort_with_index_array:function:", "KOF_string_sort:with_index_array_function:"},
    {"KOF_String_Index", "KOF_intern_strings:indices_into:", "KOF_intern_strings_indices:into:"},
    {"KOF_String_Index", "KOF_strings_at_indices:into:", "KOF_strings:at_indices_into:"},
    {"KOF_String_List", "KOF_string_list_replace_storage_with_elements:count:capacity:", "KOF_string_list_replace_storage:with_elements:count_capacity:"},
    {"KOF_String_List_Implementation", "KOF_string_list_sort_with_index_array:function:", "KOF_string_list_sort:with_index_array_function:"},
    {"KOF_Units", "KOF_append_named_quantity_to:unit:text:form:", "KOF_append_named_quantity:to:unit_text:form:"},
    {"KOF_Units", "KOF_append_quantity_to:unit:text:", "KOF_append_quantity:to:unit_text:"},
    {"KOF_Units", "KOF_append_unit_symbol:unit:", "KOF_append_unit:symbol_unit:"},
    {"KOF_Unsigned_Array", "KOF_unsigned_array_ordered_find_or_insert:comparison:insert:", "KOF_unsigned_array:ordered_find_or_insert:comparison_insert:"},
    {"KOF_Unsigned_Array", "KOF_unsigned_array_replace_storage_with_elements:count:capacity:", "KOF_unsigned_array_replace_storage:with_elements:count_capacity:"},
    {"KOF_Unsigned_Array_Implementation", "KOF_unsigned_array_fill_ramp_step:start:", "KOF_unsigned_array:fill_ramp_step_start:"},
    {"KOF_Unsigned_Array_Implementation", "KOF_unsigned_array_sort_with_index_array:function:", "KOF_unsigned_array_sort:with_index_array_function:"},
    {"KOF_Widestring", "KOF_widestring_replace_storage_with_elements:count:capacity:", "KOF_widestring_replace_storage:with_elements:count_capacity:"},
    {"KOF_Widestring_Implementation", "KOF_widestring_sort_with_index_array:function:", "KOF_widestring_sort:with_index_array_function:"},
    {"KOF_Widestring_List", "KOF_widestring_list_replace_storage_with_elements:count:capacity:", "KOF_widestring_list_replace_storage:with_elements:count_capacity:"},
    {"KOF_Widestring_List_Implementation", "KOF_make_elements_perform:range:", "KOF_make_elements:perform_range:"},
    {"KOF_Widestring_List_Implementation", "KOF_make_elements_perform:with:range:", "KOF_make_elements:perform:with_range:"},
    {"KOF_Widestring_List_Implementation", "KOF_widestring_list_sort_with_index_array:function:", "KOF_widestring_list_sort:with_index_array_function:"},
    {"KOF_Binary_File_Stream", "KOF_receive_character:format:", nullptr},
    {"KOF_Binary_String_Stream", "KOF_print_byte:format:", nullptr},
    {"KOF_Console", "KOF_report_algorithm_warning:object:note:", nullptr},
    {"KOF_Date", "KOF_add:units:", nullptr},
    {"KOF_File", "KOF_make_symbolic_link_at:to:", nullptr},
    {"KOF_File_Service", "KOF_write_contents:length:", nullptr},
    {"KOF_File_Stream", "KOF_set_path:component:", nullptr},
    {"KOF_Index_Record", "KOT_prepare_resources:mode:", nullptr},
    {"KOF_Keyed_Coder", "KOF_decode_bool:for_key:status:", nullptr},
    {"KOF_Object_Registry", "KOF_intern_string_for_key:in:", nullptr},
    {"KOF_Resource_Directory", "KOF_directory_may_execute:write:read:", nullptr},
    {"KOF_Thread", "KOF_detach_selector:to_target:with_object:", nullptr},
    {"KOF_User_Defaults", "KOF_get_string:for_key:", nullptr},
    {"KOF_Widestring_Decoder", "KOF_decode_string:encoding_index:", nullptr},
    {"KOF_Widestring_Encoder", "KOF_encode_widestring:encoding_index:", nullptr},
    {"KOF_Widestring_Stream", "KOF_print_pointer:format:", nullptr},
    {"ZQ_Root", "KOF_perform_selector:with_object:", nullptr},
};

// The helper returns its findings as text, so comparing with an empty string prints the faulty
// rows on failure. Many rejected spellings have the right number of colons:
// "KOF_append_unit_symbol:unit:" and "KOF_append_unit:symbol_unit:" both have two. Counting colons
// against arguments cannot tell such a pair apart, which is why the table states the spellings in
// full. A null third column means the row has no rejected spelling to try.
TEST(SelectorTables, OperationsAnswerTheSystemsSpellings) { EXPECT_EQ(zqt_spelling_faults(k_spellings), ""); }

TEST(SelectorTables, TheConsoleRespondsToItsReportSpellings) {
  // A fresh console is asked here instead of the class record, so the answer comes by the route a
  // caller holding an object would use.
  ZQ_Ref<KOF_Diagnostics_Console> console((new KOF_Diagnostics_Console)->KOF_init());
  EXPECT_TRUE(console->KOF_responds_to_selector(ZQ_SEL("KOF_report_need_to_overload:object:note:")));
  EXPECT_TRUE(console->KOF_responds_to_selector(ZQ_SEL("KOF_report_need_to_implement:object:note:")));
  // Three colons for three arguments, as in the accepted spelling, but in other places; a selector
  // matches on its whole text, so it must not be answered.
  EXPECT_FALSE(console->KOF_responds_to_selector(ZQ_SEL("KOF_report_need:to:overload_object_note:")));
  EXPECT_FALSE(console->KOF_responds_to_selector(ZQ_SEL("KOF_report_need:to:implement_object_note:")));
}

TEST(SelectorTables, AMoveOnlyArgumentIsHandedOverToTheOperation) {
  ZQ_Ref<Selector_Probe> probe(new Selector_Probe);
  // The argument slot below holds the address of this unique_ptr, not of the number, because the
  // pointer object itself is what gets moved from.
  auto box = std::make_unique<int32_t>(7);
  void *args[] = {&box};
  int32_t result = 0;
  // "i$" reads as an int32_t result and one argument that is handed over. The send uses the
  // argument up: repeating it with the same array would pass an empty box, for which ZQT_take_box
  // returns -1.
  EXPECT_TRUE(probe->KOF_perform_selector_with_arguments(ZQ_SEL("ZQT_take_box:"), "i$", args, &result));
  EXPECT_EQ(result, 7);
  EXPECT_EQ(box, nullptr);  // the operation owns it now
}
