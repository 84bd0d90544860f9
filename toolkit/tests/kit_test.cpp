// The toolkit's start-up, the facade base, event records, the run-loop
// objects and the editor registry.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "platform/log/zqp_system_log.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_native_event.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Stand-ins for editor classes of libraries the toolkit does not link (the
// listed name of a class the toolkit itself has, KOT_Editor, stands for a
// loaded one).
class HKE_Overview_Editor : public ZQ_Root {
  // Its name is in the editor table, so once the class is linked here a record can resolve it.
  ZQ_DECLARE_CLASS(HKE_Overview_Editor)
};
ZQ_DEFINE_CLASS(HKE_Overview_Editor, ZQ_Root, {}, {})
class ZQT_Outside_Editor : public ZQ_Root {
  // This class is loaded but its name is not in the table, which separates the lookup through the
  // table from the direct one by string.
  ZQ_DECLARE_CLASS(ZQT_Outside_Editor)
};
ZQ_DEFINE_CLASS(ZQT_Outside_Editor, ZQ_Root, {}, {})

namespace {

// Filled in the child process through the sink that in_fresh_process installs. The child starts
// afresh, so the list is empty when a body begins.
std::vector<std::string> log_lines;
void capture_log(const char *line) { log_lines.push_back(line); }

// Process-wide, once-only set-ups are checked in a fresh process each:
// the body answers the number of failed checks.
int failures;
// Counts a failure and goes on, so one run reports every failed check. A gtest expectation would
// not do here: it would be recorded in the child, and the parent sees just the exit code.
void check(bool ok, const char *what) {
  if (ok) return;
  ++failures;
  std::fprintf(stderr, "check failed: %s\n", what);
}
// Passes the condition's own text along for the report. It is undefined again after the last test
// that uses it.
#define CHECK(condition) check((condition), #condition)

// Runs the body in a child process. The threadsafe style starts the test program again for it, so
// once-only set-ups done by earlier tests are not carried in. Nothing the body changes comes back,
// which is why the bodies capture nothing.
void in_fresh_process(const std::function<void()> &body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child succeeds with exit code 0 and no failed checks. The empty pattern accepts whatever
  // it printed. _Exit skips the exit handlers and static destructors, so stderr is flushed by hand
  // before it.
  EXPECT_EXIT(
      {
        failures = 0;
        ZQP_set_system_log_sink(capture_log);
        body();
        std::fflush(stderr);
        std::_Exit(failures == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Checks that each step ran the given number of times and names the first that did not. Steps that
// answer -1 are passed over. With no steps at all it would answer true, so its test first checks
// the step count.
bool all_steps_ran(int32_t runs) {
  for (uint32_t i = 0; i < KOT_start_up_step_count(); ++i) {
    const int32_t r = KOT_start_up_step_runs(i);
    if (r != -1 && r != runs) {
      std::fprintf(stderr, "step %s ran %d times\n", KOT_start_up_step_name(i), r);
      return false;
    }
  }
  return true;
}

// The lookup takes a length, which is that of the text without its terminating zero.
ZQ_Class *named(const char *name) { return KOT_editor_class_named(name, static_cast<uint32_t>(std::strlen(name))); }

TEST(StartUp, OnlyCommandOneBuildsAndEverySetUpRunsOnce) {
  in_fresh_process([] {
    CHECK(KOT_start_up_step_count() > 10);
    // Command 0 runs no step and builds no registry, so the command 1 that follows still finds
    // everything to do.
    KOT_start_toolkit(0, 2);
    CHECK(all_steps_ran(0));
    CHECK(KOT_Editor_Information::get_KOT_registry_classes() == nullptr);
    KOT_start_toolkit(1, 2);
    CHECK(all_steps_ran(1));
    // Neither a second start nor the other entry point may run a step again: every counted step
    // stays at 1.
    KOT_start_toolkit(1, 2);
    KOT_initialize_toolkit(1, 2);
    CHECK(all_steps_ran(1));
  });
}

TEST(EditorRegistry, TableIsSortedAndHoldsTheListedNames) {
  // Every editor class the system names is listed: 113 names (no library
  // adds names later; a count of 117 is sometimes quoted for the start-up,
  // but no four further editor classes exist or are named).
  EXPECT_EQ(KOT_editor_name_count, 113u);
  // Compares neighbours over their common length, and on a tie the shorter name must come first,
  // as "KOT_Edito" would before "KOT_Editor". Equal names fail both conditions, so duplicates are
  // caught as well.
  for (uint32_t i = 1; i < KOT_editor_name_count; ++i) {
    const KOF_C_String &a = KOT_editor_name_table[i - 1], &b = KOT_editor_name_table[i];
    const int c = std::memcmp(a.char_c_array, b.char_c_array, std::min(a.length, b.length));
    EXPECT_TRUE(c < 0 || (c == 0 && a.length < b.length)) << b.char_c_array;
    // The stored length has to match the text, as the comparison above reads no further than that
    // length.
    EXPECT_EQ(std::strlen(a.char_c_array), a.length);
  }
}

// The bundles a program placed beside itself are where the kit looks for
// its libraries' bundles, unless the suite setting names another folder.
TEST(StartUp, TheKitKeepsTheBundleRootTheProgramSet) {
  in_fresh_process([] {
    // Set before the kit is first asked for its directory. A fresh process is used because the
    // root is process-wide.
    ZQP_bundle_set_resources_root(ZQ_TEST_DATA_DIR "/Bundles");
    CHECK(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()) == ZQ_TEST_DATA_DIR "/Bundles");
    // Asking the kit for its directory must not have moved the platform's root.
    CHECK(ZQP_bundle_resources_root() == ZQ_TEST_DATA_DIR "/Bundles");
    ZQ_Ref<KOT_Bundle_Loader> kit((new KOT_Bundle_Loader)->KOT_init_for_class(KOI_View::KOF_class_record()));
    CHECK(KOF_text(kit->get_KOT_bundle_path()) == ZQ_TEST_DATA_DIR "/Bundles/Quorvel_KOT");
  });
}

TEST(EditorRegistry, RunModeOneResolvesNoEditor) {
  in_fresh_process([] {
    // The mode has to be set before the start, which receives it as its second argument.
    KOT_set_run_mode(1);
    KOT_start_toolkit(1, KOT_run_mode());
    CHECK(named("KOT_Editor") == nullptr);
    // Compares the whole log, so a missing line and an extra one both fail.
    CHECK(log_lines == std::vector<std::string>{"Promiscuous editor entry (KOT_Editor) denied"});
    CHECK(KOT_editor_registry_names() == nullptr);
    // The string path still resolves directly, with its line.
    KOF_String *name = owned("KOT_Editor");
    CHECK(KOT_editor_class_for_name(name) == KOT_Editor::KOF_class_record());
    CHECK(log_lines.back() == "Promiscuous editor class: KOT_Editor");
    // owned gives the test a reference, and no ZQ_Ref holds it here.
    name->KOF_release();
    // A record keeps only its bundle name.
    const KOF_C_String entries[] = {{"KOT_Editor", 10}};
    auto *info = (new KOT_Editor_Information)
                     ->KOT_init_with_count_class_names_bundle_name_layout(1, entries, {"Editors", 7}, 0);
    CHECK(KOF_text(info->get_KOT_bundle_name()) == "Editors");
    // Run mode 1 left no registry to resolve against, so the class names are dropped too, not just
    // the classes.
    CHECK(info->get_KOT_component_class_names() == nullptr);
    CHECK(info->get_KOT_main_editor_class() == nullptr);
    info->KOF_release();
  });
}

// The initialiser acts once, on its first command-1 call: a start in run
// mode 1 leaves no registry, and a later start in run mode 2 builds none.
TEST(EditorRegistry, TheFirstStartDecidesAndALaterEditingStartBuildsNothing) {
  in_fresh_process([] {
    KOT_init_editor_information(0, 2);  // another command does not count
    CHECK(KOT_editor_registry_names() == nullptr);
    // This is the first call with command 1, and it settles the matter for the process in run mode
    // 1. The two calls after it ask for mode 2, one directly and one through the start, and change
    // nothing.
    KOT_start_toolkit(1, 1);
    KOT_init_editor_information(1, 2);
    KOT_start_toolkit(1, 2);
    CHECK(KOT_editor_registry_names() == nullptr);
    CHECK(KOT_Editor_Information::get_KOT_registry_classes() == nullptr);
    CHECK(named("KOT_Editor") == nullptr);
    // An editor information record made afterwards finds no registry either.
    auto *info = (new KOT_Editor_Information)->KOF_init();
    // Making a record must not build the registry late.
    CHECK(KOT_editor_registry_names() == nullptr);
    info->KOF_release();
  });
}

TEST(EditorRegistry, ModeTwoResolvesTableNamesAndKeepsItsRegistry) {
  in_fresh_process([] {
    KOT_start_toolkit(1, 2);
    // The second start asks for mode 1 after mode 2 has built the registry. The lookups below
    // still resolve, so the first start's result holds in this direction too.
    KOT_start_toolkit(1, 1);  // the registry of mode 2 stays
    CHECK(named("KOT_Editor") == KOT_Editor::KOF_class_record());
    // A name that resolves logs nothing; the lines below come from names that do not.
    CHECK(log_lines.empty());
    // One letter short of a listed name: a prefix does not count as a match.
    CHECK(named("KOT_Edito") == nullptr);
    CHECK(log_lines == std::vector<std::string>{"Promiscuous editor entry (KOT_Edito) denied"});
    // A table name whose class is not loaded, and a loaded class outside the table.
    CHECK(named("HKE_Circle_Editor") == nullptr);
    CHECK(named("ZQT_Outside_Editor") == nullptr);
    KOF_String *outside = owned("ZQT_Outside_Editor");
    // The path by string does not ask the table. It finds any loaded class and logs that it did
    // so.
    CHECK(KOT_editor_class_for_name(outside) == ZQT_Outside_Editor::KOF_class_record());
    CHECK(log_lines.back() == "Promiscuous editor class: ZQT_Outside_Editor");
    outside->KOF_release();
    CHECK(KOT_Editor_Information::get_KOT_registry_classes() != nullptr);
    // The registry has one place for each listed name, including those whose class is not loaded,
    // so its length equals the table's.
    CHECK(KOT_Editor_Information::get_KOT_registry_classes()->length == KOT_editor_name_count);

    // Layout 4 with an empty last entry; an unknown layout keeps only the lists.
    const KOF_C_String entries[11] = {{"KOT_Editor", 10}, {"HKE_Overview_Editor", 19}, {"", 0}, {"", 0},
                                      {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"HKE_No_Such_Editor", 18},
                                      {nullptr, 0}};
    // Drops the lines of the lookups above, so the comparison below sees what this record logged
    // and nothing else.
    log_lines.clear();
    auto *info = (new KOT_Editor_Information)
                     ->KOT_init_with_count_class_names_bundle_name_layout(11, entries, {"Editors", 7}, 4);
    // Layout 4 takes the main editor from entry 0 and the overview editor from entry 1. Entries 2
    // to 8 are blank, entry 9 names a class that is not loaded and entry 10 has a null text.
    CHECK(info->get_KOT_main_editor_class() == KOT_Editor::KOF_class_record());
    CHECK(info->get_KOT_overview_editor_class() == HKE_Overview_Editor::KOF_class_record());
    CHECK(info->get_KOT_point_tags_editor_class() == nullptr);
    CHECK(info->get_KOT_data_arranger_editor_class() == nullptr);
    // The list keeps one element per entry, with null where there is no class, so positions still
    // match the names given.
    CHECK(info->get_KOT_component_classes()->length == 11);
    CHECK(info->get_KOT_component_classes()->elements[10] == nullptr);
    // Blank entries are passed over silently. Just the name that was given but could not be
    // resolved is logged.
    CHECK(log_lines == std::vector<std::string>{"Nonexistent editor class: HKE_No_Such_Editor"});
    info->KOF_release();
    // Without a layout code only the lists are kept (the acquisition inspectors' form).
    info = new KOT_Editor_Information;
    // Asked before initialising, since the class alone decides the answer. It shows that the
    // initialiser is registered by its spelling as well as callable directly.
    CHECK(info->KOF_responds_to_selector(ZQ_SEL("KOT_init_with_count:class_names:bundle_name:")));
    // The result is assigned back because an initialiser answers the object to use from then on.
    // The count of 2 limits it to the first two of the eleven entries.
    info = info->KOT_init_with_count_class_names_bundle_name(2, entries, {"Acq", 3});
    CHECK(info->get_KOT_component_class_names()->length == 2);
    // Both names can be resolved, yet every slot stays empty: without a layout code nothing says
    // which entry belongs to which slot.
    for (uint32_t s = 0; s < KOT_EDITOR_SLOT_COUNT; ++s) CHECK(info->KOT_slot(static_cast<KOT_Editor_Slot>(s)) == nullptr);
    info->KOF_release();
    // A list shorter than the layout's slots fills only what it has.
    info = (new KOT_Editor_Information)
               ->KOT_init_with_count_class_names_bundle_name_layout(2, entries, {"Short", 5}, 5);
    // With two entries, entry 1 still fills the overview slot. Slots that would need a later entry
    // stay null, since the count bounds what is read.
    CHECK(info->get_KOT_overview_editor_class() == HKE_Overview_Editor::KOF_class_record());
    CHECK(info->get_KOT_auto_scaler_editor_class() == nullptr);
    info->KOF_release();
  });
}
#undef CHECK

TEST(Facades, ExposedClassesAndTheAbstractBase) {
  // The abstract base answers null and reports on stderr. The expectation runs inside the capture,
  // so the answer and the report come from the same call.
  std::string report = stderr_of([] { EXPECT_EQ(KOI_exposed_class_of(KOI_Object::KOF_class_record()), nullptr); });
  EXPECT_NE(report.find("This method always needs to be overloaded."), std::string::npos);
  // The output is captured merely to keep it out of the test log. What counts is that the base
  // allocates nothing.
  stderr_of([] { EXPECT_EQ(KOI_Object::KOI_exposed_alloc(), nullptr); });
  EXPECT_EQ(KOI_exposed_class_of(KOI_View::KOF_class_record()), KOI_View::KOF_class_record());
  EXPECT_EQ(KOI_exposed_class_of(KOI_Secure_Text_Field::KOF_class_record()),
            KOI_Secure_Text_Field::KOF_class_record());
  EXPECT_EQ(KOI_exposed_class_of(KOT_Event_Record::KOF_class_record()), nullptr);  // no facade
  // The allocation comes with a reference for the caller, released below once its kind is checked.
  ZQ_Root *button = KOI_exposed_alloc_of(KOI_Button::KOF_class_record());
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->KOF_is_kind_of_class(KOI_Control::KOF_class_record()));
  button->KOF_release();
}

TEST(Facades, EachFacadeNamesTheCategoryItIsWrittenAs) {
  // A null category means that no name may be found: either the class is no facade or nothing in
  // its chain of superclasses is listed.
  const struct {
    ZQ_Class *facade;
    const char *category;
  } rows[] = {
      {KOI_View::KOF_class_record(), "KOI_Category"},
      {KOI_Scroll_View::KOF_class_record(), "KOI_Category"},
      {KOI_Panel::KOF_class_record(), "KOI_Panel_Cover"},
      {KOI_Color_Panel::KOF_class_record(), "KOI_Cover"},
      {KOI_Text_View::KOF_class_record(), "KOI_Text_View_Cover"},
      {KOI_Slider::KOF_class_record(), "KOI_Cover"},
      // Without a row of their own: the nearest listed superclass's.
      {KOI_Secure_Text_Field::KOF_class_record(), "KOI_Category"},
      {KOI_Action_Cell::KOF_class_record(), "KOI_Cover"},
      {KOI_Web_View::KOF_class_record(), nullptr},
      {KOI_Object::KOF_class_record(), nullptr},
      {KOT_Event_Record::KOF_class_record(), nullptr},
  };
  for (const auto &row : rows) {
    // The lookup has two steps, from class to category and from category to its name. "No
    // category" has to pass through the second step as null.
    const char *name = KOI_facade_category_name(KOI_facade_category_of(row.facade));
    if (row.category) {
      EXPECT_STREQ(name, row.category) << row.facade->name;
    } else {
      EXPECT_EQ(name, nullptr) << row.facade->name;
    }
  }
}

// ---------------------------------------------------------------------------
// Event records.

std::u32string text32(const KOF_Widestring *s) {
  // Reads the 32-bit characters by their stored length. A missing string becomes "<nil>", so a
  // comparison can tell it from an empty one.
  return s ? std::u32string(reinterpret_cast<const char32_t *>(s->characters), s->length) : U"<nil>";
}

// Wraps the platform event and makes a record from it. The wrapper is released here, and a record
// that needs it keeps its own reference. The caller owns the record returned.
KOT_Event_Record *record_of(const ZQP_Native_Event &e, ZQ_Root *view = nullptr) {
  KOT_Native_Event *native = (new KOT_Native_Event)->KOT_init_with_platform_event(&e);
  auto *r = (new KOT_Event_Record)->KOT_init_with_native_event_view(native, view);
  native->KOF_release();
  return r;
}

TEST(EventRecord, SyntheticKeyDownReadsAsCommandW) {
  // Both characters are 119, the code of "w", and the key code is 13. No platform event is
  // involved, so native_event stays null.
  ZQ_Ref<KOT_Event_Record> r((new KOT_Event_Record)
                               ->KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(
                                   KOT_EVENT_KEY_DOWN, KOT_COMMAND_KEY_MASK, 119, 119, 0, 13));
  EXPECT_EQ(r->category, KOT_EVENT_CATEGORY_KEY);
  ASSERT_NE(r->characters_ignoring_modifiers, nullptr);
  // The shortcut is read from the characters without modifiers, together with the Command bit.
  const bool command_w = (r->modifier_flags & KOT_COMMAND_KEY_MASK) &&
                         text32(r->characters_ignoring_modifiers) == U"w";
  EXPECT_TRUE(command_w);
  EXPECT_EQ(r->key_code, 13u);
  EXPECT_EQ(r->hit_tolerance, 3.0);
  EXPECT_EQ(r->native_event, nullptr);

  // The same initialiser with a mouse type ignores the key arguments: "x", the repeat flag 1 and
  // key code 4 are passed, and the record shows null, 0 and 0.
  ZQ_Ref<KOT_Event_Record> mouse((new KOT_Event_Record)
                                   ->KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(
                                       KOT_EVENT_LEFT_MOUSE_DOWN, 0, 'x', 'x', 1, 4));
  EXPECT_EQ(mouse->category, KOT_EVENT_CATEGORY_MOUSE);
  EXPECT_EQ(mouse->characters, nullptr);
  EXPECT_EQ(mouse->is_repeat, 0u);
  EXPECT_EQ(mouse->key_code, 0u);
}

TEST(EventRecord, WindowEventsTakeTheLastMouseLocation) {
  // Just an address to stand for a window. The record hands it back as it was, and the test
  // compares it without using it as one.
  int window_tag = 0;
  ZQP_Native_Event down;
  down.type = ZQP_EVENT_LEFT_MOUSE_DOWN;
  down.x = 40;
  down.y = 30;
  down.click_count = 2;
  // 12.25 is exact in binary, so it splits into 12 seconds and exactly 250000000 nanoseconds.
  down.timestamp = 12.25;
  down.window = &window_tag;
  // This record must come first. Making it stores the mouse location 40, 30, which the key and
  // wheel records below pick up.
  ZQ_Ref<KOT_Event_Record> m(record_of(down));
  EXPECT_EQ(m->category, KOT_EVENT_CATEGORY_MOUSE);
  EXPECT_EQ(m->click_count, 2u);
  EXPECT_EQ(m->time_stamp.second, 12u);
  EXPECT_EQ(m->time_stamp.nanosecond, 250000000u);
  EXPECT_EQ(m->characters, nullptr);
  EXPECT_EQ(static_cast<void *>(m->window), static_cast<void *>(&window_tag));

  ZQP_Native_Event key;
  key.type = ZQP_EVENT_KEY_DOWN;
  key.x = 999;  // key events carry no position of their own
  key.characters = U"Q";
  key.characters_ignoring_modifiers = U"q";
  key.is_repeat = true;
  key.key_code = 0x234C;
  ZQ_Ref<KOT_Event_Record> k(record_of(key));
  EXPECT_EQ(k->category, KOT_EVENT_CATEGORY_KEY);
  // The 999 set on the event is ignored in favour of the stored location.
  EXPECT_EQ(k->location.x, 40);
  EXPECT_EQ(k->location.y, 30);
  EXPECT_EQ(text32(k->characters), U"Q");
  EXPECT_EQ(text32(k->characters_ignoring_modifiers), U"q");
  EXPECT_EQ(k->is_repeat, 1u);
  EXPECT_EQ(k->key_code, 0x234Cu);

  ZQP_Native_Event wheel;
  wheel.type = ZQP_EVENT_SCROLL_WHEEL;
  wheel.delta_y = -3.5;
  ZQ_Ref<KOT_Event_Record> w(record_of(wheel));
  EXPECT_EQ(w->category, KOT_EVENT_CATEGORY_SCROLL_WHEEL);
  EXPECT_EQ(w->delta_y, -3.5);
  // The wheel event set no position and also takes the stored one, so the key event's 999 did not
  // overwrite it.
  EXPECT_EQ(w->location.x, 40);
  EXPECT_EQ(w->characters, nullptr);
  ASSERT_NE(w->native_event, nullptr);

  // A type with no category here. Its record keeps the defaults: category 0, no location although
  // x was 5, and the usual tolerance of 3.
  ZQP_Native_Event odd;
  odd.type = 30;
  odd.x = 5;
  ZQ_Ref<KOT_Event_Record> o(record_of(odd));
  EXPECT_EQ(o->category, 0u);
  EXPECT_EQ(o->location.x, 0);
  EXPECT_EQ(o->hit_tolerance, 3.0);

  // A copy: not handled, a fresh time, no native event, the source's tolerance.
  k->is_handled = 1;
  // Differs from the default of 3, so the check below can tell a copied tolerance from a fresh
  // one.
  k->hit_tolerance = 7;
  ZQ_Ref<KOT_Event_Record> copy((new KOT_Event_Record)->KOT_init_with_record(k.get()));
  EXPECT_EQ(copy->is_handled, 0u);
  EXPECT_EQ(copy->native_event, nullptr);
  EXPECT_EQ(copy->hit_tolerance, 7);
  EXPECT_EQ(text32(copy->characters), U"Q");
  // A clock that counts seconds from 1970 is beyond this bound, so the copy's time was read when
  // it was made.
  EXPECT_GT(copy->time_stamp.second, 1000000000u);
  EXPECT_EQ(copy->is_repeat, 1u);
  // Copying a record without characters empties the receiver's.
  copy->KOT_copy_from(w.get());
  // The wheel record's characters are null, while the receiver held "Q". The result is an empty
  // string and not null.
  EXPECT_EQ(text32(copy->characters), U"");
}

// ---------------------------------------------------------------------------
// Timers and the driver.

class ZQT_Timer_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Timer_Target)
 public:
  int fired = 0;
  bool invalidate_on_fire = false;
  // The argument is whatever the sender passes. A timer sends itself, which the cast relies on,
  // but a performed request may send null, so invalidate_on_fire must stay off for those.
  void tick(ZQ_Root *source) {
    ++fired;
    if (invalidate_on_fire) static_cast<KOT_Timer_Source *>(source)->KOF_invalidate();
  }
};
// Registers tick: under the selector the timers and requests send. Without this row the target
// could not be reached by name.
const ZQ_Method_Entry k_target_methods[] = {ZQ_METHOD("tick:", &ZQT_Timer_Target::tick)};

// A driver that counts the invalidations its timers report and notes when
// it goes.
class ZQT_Noting_Driver : public KOT_Run_Loop_Driver {
  ZQ_DECLARE_CLASS(ZQT_Noting_Driver)
 public:
  int invalidations = 0;
  // Points at a variable of the test, which has to outlive the driver because the destructor
  // writes through it.
  bool *gone = nullptr;
  // Stands in for the base's handling and merely counts, so a call shows that the timer could
  // still reach its driver.
  void KOT_did_invalidate_timer_source(KOT_Timer_Source *) override { ++invalidations; }

 protected:
  ~ZQT_Noting_Driver() override {
    if (gone) *gone = true;
  }
};

// Each test starts on a virtual clock at t0, which moves when the test advances it. The real clock
// is put back afterwards, so later tests are not left on a stopped one.
class RunLoop : public ::testing::Test {
 protected:
  void SetUp() override { ZQP_clock_use_virtual_time(t0); }
  void TearDown() override { ZQP_clock_use_real_time(); }
  // A whole number of seconds, so sums such as t0 + 5.5 are exact in a double and can be compared
  // for equality.
  static constexpr double t0 = 2000000.0;
  // Splits a time into whole seconds and nanoseconds: 2000005.5 becomes 2000005 and 500000000.
  KOF_Time_Value at(double seconds) { return KOF_Time_Value{static_cast<uint64_t>(seconds),
                                                             static_cast<uint64_t>((seconds - static_cast<uint64_t>(seconds)) * 1e9)}; }
};

}  // namespace

ZQ_DEFINE_CLASS(ZQT_Timer_Target, ZQ_Root, k_target_methods, {})
ZQ_DEFINE_CLASS(ZQT_Noting_Driver, KOT_Run_Loop_Driver, {}, {})

namespace {

TEST_F(RunLoop, PolledTimersFireWhenDueAndSkipMissedFirings) {
  ZQ_Ref<KOT_Run_Loop_Driver> driver((new KOT_Run_Loop_Driver)->KOF_init());
  ZQ_Ref<ZQT_Timer_Target> target(new ZQT_Timer_Target);
  ZQ_Ref<KOT_Timer_Source> every(driver->KOT_add_timer_interval_target_action_argument_repeats(
      KOF_Time_Value{1, 0}, target.get(), ZQ_SEL("tick:"), nullptr, 1));
  // A repeating timer is due at its first poll, without waiting for an interval. The next time is
  // counted from this poll.
  EXPECT_EQ(every->KOT_fire_if_due(at(t0)), KOT_FIRE_FIRED);
  EXPECT_EQ(every->get_KOT_next_fire_time(), t0 + 1);
  // Due at t0 + 1 but polled at t0 + 5.5. It fires once, not once per second missed, and the next
  // time is 5.5 + 1 = 6.5 after t0.
  EXPECT_EQ(every->KOT_fire_if_due(at(t0 + 5.5)), KOT_FIRE_FIRED);
  EXPECT_EQ(target->fired, 2);
  EXPECT_EQ(every->get_KOT_next_fire_time(), t0 + 6.5);

  ZQ_Ref<KOT_Timer_Source> once(driver->KOT_add_timer_interval_target_action_argument_repeats(
      KOF_Time_Value{2, 0}, target.get(), ZQ_SEL("tick:"), nullptr, 0));
  // A one-shot timer does wait for its interval: made at t0 with 2 seconds, it is not due at 1.5
  // and fires at 2.
  EXPECT_EQ(once->KOT_fire_if_due(at(t0 + 1.5)), KOT_FIRE_NOT_DUE);
  EXPECT_EQ(once->KOT_fire_if_due(at(t0 + 2)), KOT_FIRE_FIRED_AND_ENDED);
  EXPECT_EQ(once->is_valid, 0);
  // Ending lets go of the platform timer too, so a later poll answers that the source is invalid
  // and the count stays as it was.
  EXPECT_EQ(once->get_KOT_timer(), nullptr);
  EXPECT_EQ(once->KOT_fire_if_due(at(t0 + 9)), KOT_FIRE_INVALID);
  // Two firings came from the repeating timer and one from the one-shot.
  EXPECT_EQ(target->fired, 3);

  every->KOF_invalidate();
  EXPECT_EQ(every->KOT_fire_if_due(at(t0 + 100)), KOT_FIRE_INVALID);
  EXPECT_EQ(target->fired, 3);

  // An action that invalidates its own source ends the poll.
  target->invalidate_on_fire = true;
  ZQ_Ref<KOT_Timer_Source> self_ending(driver->KOT_add_timer_interval_target_action_argument_repeats(
      KOF_Time_Value{0, 500000000}, target.get(), ZQ_SEL("tick:"), nullptr, 1));
  EXPECT_EQ(self_ending->get_KOT_timer()->interval(), 0.5);
  // The action invalidates the source while it is firing. The poll has to look at the source again
  // afterwards, or it would report a repeating timer as still running.
  EXPECT_EQ(self_ending->KOT_fire_if_due(at(t0)), KOT_FIRE_FIRED_AND_ENDED);
}

TEST_F(RunLoop, ScheduledTimersFireFromTheLoopAndRequestsRunByOrder) {
  ZQ_Ref<KOT_Run_Loop_Driver> driver((new KOT_Run_Loop_Driver)->KOF_init());
  ZQ_Ref<ZQT_Timer_Target> target(new ZQT_Timer_Target);
  ZQ_Ref<KOT_Timer_Source> every(driver->KOT_add_timer_interval_target_action_argument_repeats(
      KOF_Time_Value{1, 0}, target.get(), ZQ_SEL("tick:"), nullptr, 1));
  // The platform timer leads back to the source that made it.
  EXPECT_EQ(KOT_timer_source_of_timer(every->get_KOT_timer()), every.get());
  EXPECT_EQ(driver->KOT_limit_date_in_mode_type(KOT_MODE_TYPE_DEFAULT), t0 + 1);
  // The clock is still at t0 and the timer is due at t0 + 1, so the run answers 2 without firing.
  // Once the timer is invalidated, the run further down answers 0.
  EXPECT_EQ(driver->KOT_run_once_in_mode_type(KOT_MODE_TYPE_EVENT_TRACKING), 2u);
  EXPECT_EQ(target->fired, 0);
  ZQP_clock_advance(1.0);
  // The timer fires in the modal panel mode as well, so it is not tied to the default mode.
  driver->KOT_run_once_in_mode_type(KOT_MODE_TYPE_MODAL_PANEL);
  EXPECT_EQ(target->fired, 1);

  driver->KOT_perform_selector_target_argument_order_mode_type(ZQ_SEL("tick:"), target.get(), nullptr, 3,
                                                               KOT_MODE_TYPE_DEFAULT);
  // Same selector and target as the request before it, but another argument and a lower order. The
  // cancel below names all three and therefore removes this one alone.
  driver->KOT_perform_selector_target_argument_order_mode_type(ZQ_SEL("tick:"), target.get(), every.get(), 1,
                                                               KOT_MODE_TYPE_DEFAULT);
  driver->KOT_cancel_perform_selector_target_argument(ZQ_SEL("tick:"), target.get(), every.get());
  driver->KOT_run_once_in_mode_type(KOT_MODE_TYPE_DEFAULT);
  // One firing more, from the request that was left. The clock has not moved since the timer
  // fired, so the timer adds none.
  EXPECT_EQ(target->fired, 2);
  every->KOF_invalidate();
  EXPECT_EQ(driver->KOT_run_once_in_mode_type(KOT_MODE_TYPE_DEFAULT), 0u);

  // A plain driver's current event is an empty source, never nil.
  ZQ_Autorelease_Scope scope;
  KOT_Event_Source *current = driver->KOT_current_event_record();
  ASSERT_NE(current, nullptr);
  // Compares the exact class: an event record derived from it would not do.
  EXPECT_EQ(current->get_KOF_class(), KOT_Event_Source::KOF_class_record());
}

// A stand-in driver of a thread goes when the thread ends, while a timer
// made with it may still be invalidated later (a page's press timer when
// its document closes): the timer keeps its driver until it goes itself.
TEST_F(RunLoop, ATimerKeepsItsDriverUntilTheTimerGoes) {
  bool gone = false;
  // A plain pointer, so the test chooses the moment its reference goes.
  auto *driver = static_cast<ZQT_Noting_Driver *>((new ZQT_Noting_Driver)->KOF_init());
  driver->gone = &gone;
  ZQ_Ref<ZQT_Timer_Target> target(new ZQT_Timer_Target);
  ZQ_Ref<KOT_Timer_Source> timer(driver->KOT_add_timer_interval_target_action_argument_repeats(
      KOF_Time_Value{0, 200000000}, target.get(), ZQ_SEL("tick:"), nullptr, 1));
  driver->KOF_release();  // the driver's maker lets go first
  EXPECT_FALSE(gone);
  timer->KOF_invalidate();
  // Reads the driver after the test has released it. This is valid because the timer still holds a
  // reference.
  EXPECT_EQ(driver->invalidations, 1);
  // Invalidating reports to the driver but does not let it go; the reference lasts as long as the
  // timer object.
  EXPECT_FALSE(gone);
  timer.reset();
  EXPECT_TRUE(gone);
}

TEST_F(RunLoop, PortSourcesAndTheApplicationEventQueue) {
  ZQ_Ref<KOT_Application_Event_Loop> loop(
      static_cast<KOT_Application_Event_Loop *>((new KOT_Application_Event_Loop)->KOF_init()));
  ZQ_Ref<KOT_Run_Loop_Port_Source> port(KOT_Run_Loop_Port_Source::KOT_new_port_source());
  std::vector<std::string> got;
  port->get_KOT_port()->set_handler([&](const std::string &m) { got.push_back(m); });
  // Sent before the port joins the loop. The message waits in the port and reaches the handler
  // when the loop next accepts input in that mode.
  port->get_KOT_port()->send("ping");
  loop->KOT_add_port_source_mode_type(port.get(), KOT_MODE_TYPE_DEFAULT);
  loop->KOT_accept_input_in_mode_type(KOT_MODE_TYPE_DEFAULT);
  EXPECT_EQ(got, std::vector<std::string>{"ping"});
  port->KOF_invalidate();
  EXPECT_EQ(port->get_KOT_port(), nullptr);

  ZQ_Autorelease_Scope scope;
  // The queue is shared by the whole process, so it is cleared of anything an earlier test posted.
  ZQP_Event_Queue &queue = ZQP_Event_Queue::shared();
  queue.clear();
  // With nothing queued the application loop answers null, unlike the plain driver, which answers
  // an empty source.
  EXPECT_EQ(loop->KOT_current_event_record(), nullptr);
  ZQP_Native_Event key;
  key.type = ZQP_EVENT_KEY_DOWN;
  key.characters = U"a";
  key.timestamp = 5;
  ZQP_Native_Event up = key;
  up.type = ZQP_EVENT_KEY_UP;
  up.timestamp = 6;
  queue.post(key);
  queue.post(up);
  // The mask matches key-up events alone, so the search has to pass over the key-down at the front
  // and leave it queued.
  const uint64_t ups = ZQP_event_mask_of_type(ZQP_EVENT_KEY_UP);
  KOT_Event_Record *r = loop->KOT_next_event_record_matching_mask_in_tracking_mode_dequeue(ups, 1, 1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->type, static_cast<uint32_t>(KOT_EVENT_KEY_UP));
  // The first call took the key-up out of the queue, so the same mask finds nothing now, although
  // the key-down is still there.
  EXPECT_EQ(loop->KOT_next_event_record_matching_mask_in_tracking_mode_dequeue(ups, 1, 1), nullptr);
  // The key-down, with time 5, comes before the record's 6 and is discarded. That leaves the queue
  // empty.
  loop->KOT_discard_events_matching_mask_before_record(ZQP_EVENT_MASK_ANY, r);
  EXPECT_EQ(queue.size(), 0u);
}

TEST(RunLoopSource, VariantInvalidatesWhatItHolds) {
  ZQ_Ref<KOT_Run_Loop_Source_Variant> v((new KOT_Run_Loop_Source_Variant)->KOF_init());
  ZQ_Ref<KOT_Run_Loop_Port_Source> port(KOT_Run_Loop_Port_Source::KOT_new_port_source());
  v->set_KOT_invalidatable(port.get());
  EXPECT_EQ(v->is_valid, 1);
  // Invalidating the variant passes on to the port it holds and then lets go of it. The test's own
  // reference keeps the port alive for the check below.
  v->KOF_invalidate();
  EXPECT_EQ(v->is_valid, 0);
  EXPECT_EQ(port->is_valid, 0);
  EXPECT_EQ(v->get_KOT_invalidatable(), nullptr);
  ASSERT_NE(KOT_Run_Loop_Source::get_KOT_source_list(), nullptr);
  // The list belongs to the class and may hold sources from other tests, so the check is on its
  // capacity and not on its length.
  EXPECT_GE(KOT_Run_Loop_Source::get_KOT_source_list()->capacity, 1024u);
}

}  // namespace
