// The engine library's start-up: its initialisers name loaded classes in
// the library's order; each acts once and only in phase 1; the run mode
// decides whether kind descriptors name inspector classes. The checks that
// need a process where nothing was set up yet run in a fresh process.
#include "engine/documents/hk_engine_preferences.h"
#include "engine/hk_library.h"
#include "engine/kinds/hk_shape.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Compares the names' text, not their addresses, and returns the first match, so a class that is
// named twice gives its earlier position. A name that is not found gives UINT32_MAX, which the
// order test checks before using the result as an index.
uint32_t start_up_index_of(const char *name) {
  for (uint32_t i = 0; i < HK_library_initializer_count(); ++i)
    if (std::strcmp(HK_library_initializer_class_at(i), name) == 0) return i;
  return UINT32_MAX;
}

// How many of some kinds' descriptors there are, and whether any names an
// inspector class.
struct Start_Up_Descriptors {
  uint32_t found = 0;
  // One named inspector among all the kinds is enough to set this, so a false value means that
  // none of the found descriptors names one.
  bool names_inspector = false;
};
// Asks each edit class for its descriptor by name through the runtime, so the kinds' own headers
// are not needed. A kind that cannot answer is left out of the count instead of ending the search.
Start_Up_Descriptors start_up_descriptors() {
  Start_Up_Descriptors result;
  for (const char *edit : {"HK_Shape_Edit", "HK_Line_Edit", "HK_Rectangle_Edit", "HK_Circle_Edit", "HK_Label_Edit"}) {
    ZQ_Class *cls = KOF_class_from_name(edit);
    ZQ_Root *answer = nullptr;
    const char types[] = {'@', 0};
    // The selector takes no arguments, so the list holds only a null; the result comes back
    // through answer.
    void *argv[] = {nullptr};
    if (!cls || !cls->KOF_perform_selector_with_arguments(KOF_selector_from_name("HK_kind_descriptor"), types, argv, &answer))
      continue;
    // The cast also gives null when the answer is null or an object of another class, and such a
    // kind is not counted.
    auto *descriptor = dynamic_cast<HK_Kind_Descriptor *>(answer);
    if (!descriptor) continue;
    ++result.found;
    KOF_String_List *names = descriptor->get_HK_editor_class_names();
    // The list may be null, or may hold an entry with an empty name. Only a name with some length
    // counts as naming an inspector.
    for (uint32_t i = 0; names && i < names->length; ++i)
      if (names->elements[i]->length) result.names_inspector = true;
  }
  return result;
}

}  // namespace

TEST(Library_Start_Up, EveryInitialiserNamesALoadedClassInTheLibrarysOrder) {
  const uint32_t count = HK_library_initializer_count();
  // The totals here and below are exact, so adding, removing or re-marking an initialiser means
  // changing them together with the library's table.
  EXPECT_EQ(count, 450u);
  uint32_t run_mode = 0, second = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const char *name = HK_library_initializer_class_at(i);
    // A null name must end the test here, because the class lookup and the message below both use
    // it.
    ASSERT_NE(name, nullptr) << i;
    EXPECT_NE(KOF_class_from_name(name), nullptr) << name;
    // The answers are added up as 0 or 1, so the sums are the numbers of marked initialisers.
    run_mode += HK_library_initializer_takes_run_mode(i);
    second += HK_library_initializer_is_second(i);
  }
  EXPECT_EQ(run_mode, 39u);
  EXPECT_EQ(second, 3u);
  EXPECT_EQ(std::string(HK_library_initializer_class_at(0)), "HK_Animation_Clock");
  EXPECT_EQ(std::string(HK_library_initializer_class_at(count - 1)), "HK_Engine_Edit_Companion");
  // A few fixed points of the order.
  const char *ordered[] = {"HK_Name_Registry",
                           "HK_Table_Data_Source",
                           "HK_Drawing_Context",
                           "HK_Class_Information",
                           "HK_Image_Bounds_Attributes",
                           "HK_Frame_Outline_Painter",
                           "HK_Graphic_Reference",
                           "HK_Graphic_Master",
                           "HK_Line",
                           "HK_Magnifier_Tool",
                           "HK_Graph",
                           "HK_Point_Tag",
                           "HK_Point_Tag_Variant_2",
                           "HK_Point_Tag_Variant_1",
                           "HK_Function_Source",
                           "HK_Page_Layer",
                           "HKFN_Graphic_Selector",
                           "HK_Graphic_Document",
                           "ZQPUBLIC_MultipleCoordinateGraph",
                           "HKFN_Graphic_Selector_Cell_State",
                           "HKFN_Graphic_Navigator_Cell_State",
                           "HK_Default_Control_Behavior",
                           "HK_Popup_Button_Qualifier",
                           "HK_Control_Qualifier_A",
                           "HK_Group_Control_Qualifier",
                           "HK_Color_Selector",
                           "HKFN_Font_Selector",
                           "HK_Engine_Preferences"};
  // The comparison is strict, so the first name must lie past index 0. It does, since that place
  // belongs to HK_Animation_Clock. A name listed twice would fail as well.
  uint32_t last = 0;
  for (const char *name : ordered) {
    const uint32_t at = start_up_index_of(name);
    ASSERT_NE(at, UINT32_MAX) << name;
    EXPECT_GT(at, last) << name;
    // Each class is named once (the three second initialisers aside).
    EXPECT_EQ(HK_library_initializer_is_second(at), 0) << name;
    last = at;
  }
  for (const char *marked : {"HK_Magnifier_Tool", "HK_Page_Layer", "HK_Shape_Edit", "HK_Engine_Preferences"})
    EXPECT_EQ(HK_library_initializer_takes_run_mode(start_up_index_of(marked)), 1) << marked;
  // The counterpart to HK_Shape_Edit above: the edit class takes the run mode, the shape class
  // itself does not.
  EXPECT_EQ(HK_library_initializer_takes_run_mode(start_up_index_of("HK_Shape")), 0);
}

TEST(Library_Start_Up, EachInitialiserActsOnceAndOnlyInPhaseOne) {
  // The run counts last as long as the process, so an earlier test that started the library would
  // spoil the zero checks.
  ZQ_run_in_fresh_process([] {
    HK_initialize_library(0, 1);
    for (uint32_t i = 0; i < HK_library_initializer_count(); ++i)
      EXPECT_EQ(HK_library_initializer_runs(i), 0u) << HK_library_initializer_class_at(i);
    EXPECT_EQ(HK_library_initializers_done(), 0u);
    // Without the start-up a class still sets itself up on first use.
    EXPECT_NE(HK_Shape::HK_class_information(), nullptr);
    // Neither the repeated call nor HK_start_library with a different second argument may raise a
    // count to 2. The class set up by hand just before must still be counted once.
    HK_initialize_library(1, 1);
    HK_initialize_library(1, 1);
    HK_start_library(1, 2);
    for (uint32_t i = 0; i < HK_library_initializer_count(); ++i)
      EXPECT_EQ(HK_library_initializer_runs(i), 1u) << HK_library_initializer_class_at(i);
    EXPECT_EQ(HK_library_initializers_done(), HK_library_initializer_count());
  });
}

TEST(Library_Start_Up, TheRunModeDecidesWhetherDescriptorsNameInspectors) {
  // Each run mode needs its own process: initialisers act once, so a second call with mode 2 in
  // the same process would change nothing.
  ZQ_run_in_fresh_process([] {
    HK_initialize_library(1, 1);
    const Start_Up_Descriptors made = start_up_descriptors();
    // Checked before names_inspector, which would also be false if no descriptor had been found at
    // all.
    EXPECT_EQ(made.found, 5u);
    EXPECT_FALSE(made.names_inspector);
    EXPECT_EQ(HK_Engine_Preferences::get_HK_application_editor_class(), nullptr);
    // The toolkit's own run mode is as it was.
    EXPECT_EQ(KOT_run_mode(), 0);
  });
  ZQ_run_in_fresh_process([] {
    HK_initialize_library(1, 2);
    const Start_Up_Descriptors made = start_up_descriptors();
    EXPECT_EQ(made.found, 5u);
    EXPECT_TRUE(made.names_inspector);
  });
}

// The classes the start-up names by another name are those classes.
TEST(Library_Start_Up, ClassesNamedOtherwiseAreTheirKinds) {
  struct Case {
    const char *name;
    const char *kind;
  } cases[] = {{"HK_Frame_Outline_Painter", "HK_Bounds_Outline_Overlay"},
               {"HK_Control_Qualifier_A", "HK_Color_Map_Behavior"},
               {"HK_Point_Tag_Variant_2", "HK_Point_List_Tag"},
               {"HK_Point_Tag_Variant_1", "HK_Bezier_Node_Tag"}};
  for (const Case &k : cases) {
    ZQ_Class *cls = KOF_class_from_name(k.name);
    ZQ_Class *kind = KOF_class_from_name(k.kind);
    ASSERT_NE(cls, nullptr) << k.name;
    ASSERT_NE(kind, nullptr) << k.kind;
    // Together with the next check this shows a separate class derived from the kind, not a second
    // name for the same class.
    EXPECT_NE(cls, kind);
    EXPECT_TRUE(cls->KOF_is_subclass_of_class(kind)) << k.name;
  }
}
