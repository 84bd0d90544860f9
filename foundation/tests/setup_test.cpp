// The one-time set-up entries. Each check runs in a fresh copy of the test
// program (a "threadsafe" death test re-runs it), so that no earlier test
// has already built the class-wide data.
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_library.h"
#include "foundation/text/kof_date.h"
#include "foundation/text/kof_date_text_converter.h"
#include "foundation/text/kof_units.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs `check` in a fresh process; the process exits 0 only when it holds.
template <class F>
void expect_in_fresh_process(F check) {
  // Set before the death test below starts, since the style is read when that begins; with the
  // other style the child would be a fork that inherits tables already built.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The check runs in the child, so only the exit code comes back: 0 for true, 1 for false. A
  // crash is not an exit with 0 and fails as well. Nothing the check changes reaches the parent
  // process.
  EXPECT_EXIT(std::exit(check() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace

TEST(SetUp, DateModeZeroBuildsNothingAndFirstInitBuilds) {
  expect_in_fresh_process([] {
    // Confirms that the process starts without the table; otherwise the later readings would prove
    // nothing about who built it.
    if (KOF_Date::get_KOF_key_table() != nullptr) return false;
    KOF_date_class_setup(0);
    if (KOF_Date::get_KOF_key_table() != nullptr) return false;
    KOF_Date *date = (new KOF_Date)->KOF_init();
    // The date is released before the table is read again, which shows that the table belongs to
    // the class and outlives the object whose creation built it.
    date->KOF_release();
    return KOF_Date::get_KOF_key_table() != nullptr;
  });
}

TEST(SetUp, DateModeOneTwiceBuildsOnce) {
  expect_in_fresh_process([] {
    KOF_date_class_setup(1);
    KOF_String_List *first = KOF_Date::get_KOF_key_table();
    // Remembers the last of the five keys as well as the table. A rebuild that refilled the same
    // list object would keep the table's address but change this one.
    KOF_String *year = first ? first->KOF_string_list_element_at_index(4) : nullptr;
    KOF_date_class_setup(1);
    // An object is made after both set-up calls because creating one also triggers the set-up, as
    // the test before shows, and that path must not rebuild either.
    KOF_Date *date = (new KOF_Date)->KOF_init();
    date->KOF_release();
    KOF_String_List *second = KOF_Date::get_KOF_key_table();
    return first != nullptr && second == first && second->length == 5 &&
           second->KOF_string_list_element_at_index(4) == year;
  });
}

TEST(SetUp, UnitsModeZeroBuildsNothingModeOneMarksTheTables) {
  expect_in_fresh_process([] {
    if (KOF_units_tables_available()) return false;
    KOF_units_class_setup(0);
    if (KOF_units_tables_available()) return false;
    KOF_units_class_setup(1);
    // The units offer only a yes-or-no answer and no table pointer, so the repeat shows that a
    // second call does no harm, not that it builds nothing.
    KOF_units_class_setup(1);
    return KOF_units_tables_available() != 0;
  });
  // A look-up is a first use too.
  expect_in_fresh_process([] { return KOF_unit_code_at_index(101, 41) == 503u && KOF_units_tables_available(); });
}

TEST(SetUp, ConverterModeZeroBuildsNothingModeOneTwiceBuildsOnce) {
  expect_in_fresh_process([] {
    KOF_date_text_converter_class_setup(0);
    if (KOF_Date_Text_Converter::get_KOF_key_table() != nullptr) return false;
    KOF_date_text_converter_class_setup(1);
    KOF_String_List *first = KOF_Date_Text_Converter::get_KOF_key_table();
    // Index 1 is the last of the two keys; like the table's address, it must be unchanged after
    // the repeated set-up and the creation of a converter.
    KOF_String *format_key = first ? first->KOF_string_list_element_at_index(1) : nullptr;
    KOF_date_text_converter_class_setup(1);
    KOF_Date_Text_Converter *converter = (new KOF_Date_Text_Converter)->KOF_init();
    converter->KOF_release();
    KOF_String_List *second = KOF_Date_Text_Converter::get_KOF_key_table();
    return first != nullptr && second == first && second->length == 2 &&
           second->KOF_string_list_element_at_index(1) == format_key;
  });
  // Needs a process of its own, because the one above has already built the table by calling the
  // set-up directly.
  expect_in_fresh_process([] {
    KOF_Date_Text_Converter *converter = (new KOF_Date_Text_Converter)->KOF_init();
    converter->KOF_release();
    return KOF_Date_Text_Converter::get_KOF_key_table() != nullptr;
  });
}

TEST(SetUp, UnitsObjectFindsItsTablesAfterSetUp) {
  expect_in_fresh_process([] {
    KOF_units_class_setup(1);
    KOF_Units *units = (new KOF_Units)->KOF_init();
    units->KOF_load_unit_names(1);
    // The name is tested for null before its length is read, and && keeps that order. The result
    // is stored before the units object is released, so nothing is asked of it afterwards.
    bool ok = KOF_units_tables_available() && units->KOF_unit_name(KOF_make_unit(3, 21)) != nullptr &&
              units->KOF_unit_name(KOF_make_unit(3, 21))->length == 7;
    units->KOF_release();
    return ok;
  });
}

TEST(SetUp, LibraryStartUpRunsEveryModuleOnceAndOnlyWithModeOne) {
  expect_in_fresh_process([] {
    // Mode 0 must leave the three modules untouched, so one table found here is enough to fail.
    KOF_initialize_library(0);
    if (KOF_Date::get_KOF_key_table() || KOF_Date_Text_Converter::get_KOF_key_table() ||
        KOF_units_tables_available())
      return false;
    KOF_initialize_library(1);
    KOF_String_List *date_keys = KOF_Date::get_KOF_key_table();
    KOF_String_List *converter_keys = KOF_Date_Text_Converter::get_KOF_key_table();
    // A repeated start-up must keep the tables of the first: the pointers saved above are compared
    // with those read after this call.
    KOF_initialize_library(1);
    return date_keys && converter_keys && KOF_units_tables_available() &&
           KOF_Date::get_KOF_key_table() == date_keys &&
           KOF_Date_Text_Converter::get_KOF_key_table() == converter_keys;
  });
}
