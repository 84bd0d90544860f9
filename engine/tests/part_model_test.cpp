// Graphic masters made by class-information records: which parts a record
// installs by run mode and switches, its defaults and failures, the
// twelve-key archive, the script-part fix-up on decoding, re-parenting
// under a container double, the public object and the data-text coder.
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/parts/hk_widget_controller.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_data_text.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "engine/parts/hk_graphic_reference.h"
#include "engine/parts/hk_public_object_interface.h"
#include "engine/parts/hk_subcoordinate_interface.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "script/session/kom_public_classes.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A script part that holds a public object.
class ZQT_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(ZQT_Script_Part)
 public:
  // The setter stores the pointer without retaining it and the destructor releases it, so whoever
  // sets an object hands over one reference along with it.
  ZQ_Root *object = nullptr;
  ZQ_Root *get_KOT_public_object() override { return object; }
  void set_KOT_public_object(ZQ_Root *value) override { object = value; }

 protected:
  ~ZQT_Script_Part() override { ZQ_RELEASE(object); }
};
ZQ_DEFINE_CLASS(ZQT_Script_Part, HK_Widget_Controller, {}, {})

// A public object that notes its master and whether the edit part's drag
// type was cleared while it was made.
int public_objects_made = 0;
// 99 stands for "no edit part was found". It differs from the 0 the public-object test expects
// during the init and from the 5 it sets beforehand, so a run that skips the init or misses the
// edit part can be told apart.
uint32_t drag_type_seen = 99;
class ZQT_Public : public ZQ_Root, public HK_Public_Object_Interface {
  ZQ_DECLARE_CLASS(ZQT_Public)
 public:
  // Noted for comparison by the test; it is neither retained here nor released, so it holds good
  // only while the graphic lives.
  ZQ_Root *master = nullptr;
  // Runs in the middle of attaching a public object, which makes it the one place where a test can
  // see the edit part's passing state. It must return this, since the caller goes on with the
  // returned pointer.
  ZQ_Root *init_HK_with_master(ZQ_Root *m) override {
    KOF_init();
    master = m;
    ++public_objects_made;
    // The static cast relies on the caller passing a graphic master as a plain root object. The
    // dynamic cast gives null both for a graphic without an edit part and for an edit part of
    // another class, and either leaves 99 in drag_type_seen.
    auto *edit = dynamic_cast<HK_Graphic_Edit *>(static_cast<KOT_Graphic_Master *>(m)->edit_part);
    drag_type_seen = edit ? edit->drag_type : 99;
    return this;
  }
  void HK_ensure_event_qualifier() override {}
};
ZQ_DEFINE_CLASS(ZQT_Public, ZQ_Root, {}, {})

// A container draw part offering two subcoordinates.
class ZQT_Layer_Draw : public HK_Graphic_Draw, public HK_Subcoordinate_Interface {
  ZQ_DECLARE_CLASS(ZQT_Layer_Draw)
 public:
  // Borrowed pointers: the test that fills them keeps the mappings alive through its own
  // references.
  HK_Coordinate_Mapping *mappings[2] = {};
  // Starts at 1 rather than 0, so a child that takes the current index can be told from one that
  // just takes the first.
  int32_t current = 1;
  int32_t get_HK_current_subcoordinate_index() override { return current; }
  HK_Coordinate_Mapping *HK_subcoordinate_at_index(int32_t index) override {
    // An index outside 0 and 1, such as the -1 of a graphic with no owner, gives null instead of
    // reading past the array.
    return index >= 0 && index < 2 ? mappings[index] : nullptr;
  }
};
ZQ_DEFINE_CLASS(ZQT_Layer_Draw, HK_Graphic_Draw, {}, {})

// A master class whose record names the test script part, a missing edit
// class and the test public class.
class ZQT_Kind : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(ZQT_Kind)
 public:
  // Null except while the decoding test has set it. That test must set it before it decodes and
  // release and clear it at the end. The public-object test builds a graphic of this class from a
  // local record and leaves this one null.
  static HK_Class_Information *information;
  static HK_Class_Information *HK_class_information() { return information; }
};
HK_Class_Information *ZQT_Kind::information = nullptr;
// A static function cannot be overridden, so the entry pairs the name with this class's own
// function. The text must match the name used for the look-up exactly.
const ZQ_Method_Entry k_kind_class_methods[] = {
    ZQ_METHOD("HK_class_information", &ZQT_Kind::HK_class_information),
};
ZQ_DEFINE_CLASS(ZQT_Kind, HK_Graphic_Master, {}, k_kind_class_methods)

// A layer-like master whose draw part offers subcoordinates.
class ZQT_Layer : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(ZQT_Layer)
 public:
  // Set, released and cleared by the re-parenting test, on the same terms as the one in ZQT_Kind.
  static HK_Class_Information *information;
  static HK_Class_Information *HK_class_information() { return information; }
};
HK_Class_Information *ZQT_Layer::information = nullptr;
const ZQ_Method_Entry k_layer_class_methods[] = {
    ZQ_METHOD("HK_class_information", &ZQT_Layer::HK_class_information),
};
ZQ_DEFINE_CLASS(ZQT_Layer, HK_Graphic_Master, {}, k_layer_class_methods)

HK_Class_Name_Entry entry(const char *name) {
  // The length leaves out the terminator, so "HK_Graphic_Edit" gives 15. The null check must come
  // first, because strlen may not be called on a null pointer; an empty entry becomes a null name
  // with length 0.
  return HK_Class_Name_Entry{name, name ? static_cast<int32_t>(std::strlen(name)) : 0};
}

// A record from eleven names (nil for an empty entry), built in a run mode.
HK_Class_Information *record(std::initializer_list<const char *> names, int32_t run_mode, int32_t count = 11) {
  // Zero-filled, so a test may list just the leading names and the rest count as empty. There are
  // twelve places although a record takes eleven names, so that the wrong-count test can pass 12
  // and still stay inside the array.
  HK_Class_Name_Entry table[12] = {};
  int i = 0;
  // Position decides meaning: 0 master, 1 source, 2 draw, 5 container, 6 script, 7 edit, 8
  // control, 9 attributes, 10 public. A nullptr in a list holds its place, and dropping one would
  // shift every later name. More than twelve names would overrun the table.
  for (const char *n : names) table[i++] = entry(n);
  // The mode stays set for the test's use of the record (its Quiet puts the
  // previous one back).
  KOT_set_run_mode(run_mode);
  // The 10 is the length of "Quorvel_HK" and must change with it. The run mode has to be set
  // before this call, because the init reads it. The caller owns the result and normally puts it
  // in a ZQ_Ref.
  return (new HK_Class_Information)->HK_init_with_count_class_names_bundle_length(count, table, "Quorvel_HK", 10);
}

// Tests declare this first, so it is destroyed after the graphics and records declared below it:
// their release still happens under its report and log objects, and the earlier run mode comes
// back last.
struct Quiet {
  // Entering the scope with the mode already in force changes nothing at that point; it just saves
  // the value, so that record() can set the mode freely afterwards.
  Run_Mode_Scope mode{KOT_run_mode()};
  Console_Reports reports;
  Quiet_Log log;
};

}  // namespace

TEST(ClassInformation, OnlyTheRequiredEntriesInRunModeZeroGiveTheDefaultParts) {
  // Slot 7 does name an edit class here, so the missing edit part below comes from run mode 0 and
  // not from an empty entry.
  Quiet quiet;
  ZQ_Ref<HK_Class_Information> info(record({"HK_Graphic_Master", "HK_Graphic_Source", "HK_Graphic_Draw", nullptr,
                                          nullptr, nullptr, nullptr, "HK_Graphic_Edit"},
                                         0));
  ZQ_Ref<KOT_Graphic_Master> g(info->HK_new_graphic_with_parent(nullptr));
  ASSERT_NE(g.get(), nullptr);
  EXPECT_EQ(g->get_KOF_class(), HK_Graphic_Master::KOF_class_record());
  EXPECT_EQ(g->bounds_part->get_KOF_class(), HK_Graphic_Bounds_Part::KOF_class_record());
  EXPECT_EQ(g->name_part->get_KOF_class(), HK_Graphic_Name_Part::KOF_class_record());
  EXPECT_EQ(g->source_part->get_KOF_class(), HK_Graphic_Source::KOF_class_record());
  EXPECT_EQ(g->draw_part->get_KOF_class(), HK_Graphic_Draw::KOF_class_record());
  // An empty container entry still gives the default container, while an empty script entry gives
  // no script part at all. Empty entries do not all behave alike.
  EXPECT_EQ(g->container_part->get_KOF_class(), HK_Graphic_Container::KOF_class_record());
  EXPECT_EQ(g->script_part, nullptr);
  EXPECT_EQ(g->edit_part, nullptr);
  EXPECT_EQ(g->control_part, nullptr);
  EXPECT_EQ(info->get_HK_edit_class(), nullptr);
  // With slot 9 empty the record falls back to the style attributes class.
  EXPECT_EQ(info->get_HK_attributes_class(), HK_Graphic_Style_Attributes::KOF_class_record());
  EXPECT_EQ(KOF_text(info->get_HK_bundle_name()), "Quorvel_HK");
  EXPECT_EQ(info->get_HK_attributes_type(), HK_ATTRIBUTES_FROM_RECORD);
  // The casts bring the three part types to one pointer type, which the braced list needs. Each
  // part must point back to the graphic that made it.
  for (KOT_Edit_Object *part : {static_cast<KOT_Edit_Object *>(g->bounds_part),
                                static_cast<KOT_Edit_Object *>(g->draw_part),
                                static_cast<KOT_Edit_Object *>(g->container_part)})
    EXPECT_EQ(part->master, g.get());
}

TEST(ClassInformation, EditEntryResolvesOnlyInANonZeroRunMode) {
  Quiet quiet;
  // In a non-zero mode a name that is unknown, or that belongs to a class of the wrong kind, falls
  // back to HK_Graphic_Edit. A null name does not: it means no edit part in mode 1 too. So
  // "HK_No_Such_Edit" gives the default class in mode 1 and null in mode 0.
  struct Case {
    const char *edit;
    int32_t run_mode;
    ZQ_Class *expected;
  } cases[] = {{"HK_No_Such_Edit", 1, HK_Graphic_Edit::KOF_class_record()},
               {"HK_No_Such_Edit", 0, nullptr},
               {nullptr, 1, nullptr},
               {"HK_Graphic_Edit", 2, HK_Graphic_Edit::KOF_class_record()},
               // A name of a class that is no edit part is never installed as one.
               {"HK_Graphic_Master", 1, HK_Graphic_Edit::KOF_class_record()}};
  for (const Case &c : cases) {
    ZQ_Ref<HK_Class_Information> info(record(
        {"HK_Graphic_Master", "HK_Graphic_Source", "HK_Graphic_Draw", nullptr, nullptr, nullptr, nullptr, c.edit},
        c.run_mode));
    // record() has already set this mode, so the scope merely holds it for the rest of the turn;
    // Quiet puts back the mode from before the test.
    Run_Mode_Scope mode(c.run_mode);
    EXPECT_EQ(info->get_HK_edit_class(), c.expected) << (c.edit ? c.edit : "(empty)") << " " << c.run_mode;
    ZQ_Ref<KOT_Graphic_Master> g(info->HK_new_graphic_with_parent(nullptr));
    EXPECT_EQ(g->edit_part != nullptr, c.expected != nullptr);
  }
}

// The run mode and the control-part switch are read once, when the record
// is built: whatever they are set to later, a record keeps making (or not
// making) edit and control parts as it did at first.
TEST(ClassInformation, TheModesInForceAtTheBuildDecideForTheRecordsLife) {
  Quiet quiet;
  struct Case {
    int32_t built_mode, built_controls;  // when the record is built
    int32_t used_mode, used_controls;    // when graphics are made from it
    bool edit, control;                  // parts the graphics get
  } cases[] = {
      {1, 0, 0, 0, true, false},   // built editing, run mode later 0: still edit parts
      {0, 0, 1, 0, false, false},  // built in run mode 0: never an edit part
      {2, 1, 0, 0, true, true},    // both captured, both switched off later
      {1, 0, 1, 1, true, false},   // controls switched on only later: no control part
      {0, 1, 0, 0, false, true},
  };
  // The control switch is global and Quiet does not cover it, so the test saves it here and
  // restores it after the loop.
  const int32_t controls_before = KOT_control_parts_enabled();
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "built " << c.built_mode << "/" << c.built_controls << " used "
                                    << c.used_mode << "/" << c.used_controls);
    // Has to come before record(), since the build is when the switch is read. The second pair of
    // settings follows after the build and should change nothing.
    KOT_set_control_parts_enabled(c.built_controls);
    // A part class stands in as the control class (any edit object will do).
    ZQ_Ref<HK_Class_Information> info(record({"HK_Graphic_Master", "HK_Graphic_Source", "HK_Graphic_Draw", nullptr,
                                              nullptr, nullptr, nullptr, "HK_Graphic_Edit", "HK_Graphic_Edit"},
                                             c.built_mode));
    KOT_set_run_mode(c.used_mode);
    KOT_set_control_parts_enabled(c.used_controls);
    // For the first row the record is built in mode 1 and used in mode 0: the edit class was
    // captured at the build, so the graphic still gets its edit part. The second row is the
    // reverse, and turning the mode on later brings none.
    ZQ_Ref<KOT_Graphic_Master> g(info->HK_new_graphic_with_parent(nullptr));
    ASSERT_NE(g.get(), nullptr);
    EXPECT_EQ(g->edit_part != nullptr, c.edit);
    EXPECT_EQ(g->control_part != nullptr, c.control);
    EXPECT_EQ(info->get_HK_edit_class() != nullptr, c.edit);
    EXPECT_EQ(info->get_HK_control_class() != nullptr, c.control);
    // The edit entry's name follows the captured mode just as its class does: built in mode 0, the
    // record holds neither.
    EXPECT_EQ(info->get_HK_edit_class_name() != nullptr, c.edit);
    // The control entry's name travels with the record whatever the switch.
    ASSERT_NE(info->get_HK_control_class_name(), nullptr);
    // The string is built from pointer and length together, so the check does not depend on a
    // terminator in the stored name.
    EXPECT_EQ(std::string(info->get_HK_control_class_name()->characters,
                          info->get_HK_control_class_name()->length),
              "HK_Graphic_Edit");
    // A basic creation still installs neither.
    ZQ_Ref<KOT_Graphic_Master> basic(info->HK_new_basic_graphic_with_parent(nullptr));
    EXPECT_EQ(basic->edit_part, nullptr);
    EXPECT_EQ(basic->control_part, nullptr);
  }
  KOT_set_control_parts_enabled(controls_before);
}

namespace {
// At namespace scope because the log handler is a lambda that captures nothing and so cannot reach
// a local vector.
std::vector<std::string> g_class_log;
}

// With its switch off an entry is never looked up: no class registry line
// about it, whether the name exists or not. The edit entry is then not named
// either; the control entry keeps its name (it travels with the record).
TEST(ClassInformation, SwitchedOffEntriesAreNeitherNamedNorLookedUp) {
  Quiet quiet;
  struct Case {
    // Slot 7 is the edit entry, governed by the run mode, and slot 8 the control entry, governed
    // by the control switch. Each row for one slot sets the other switch the opposite way, so a
    // mix-up of the two would show.
    uint32_t slot;
    const char *name;
    int32_t run_mode, controls;
    // taken says whether the record keeps the name, looked_up whether the class is searched for.
    // They part in the fourth row: with controls off the control name is kept but no look-up is
    // made.
    bool taken, looked_up;
  } cases[] = {{7, "HK_No_Such_Edit", 0, 1, false, false},   {7, "HK_Graphic_Edit", 0, 1, false, false},
               {7, "HK_No_Such_Edit", 1, 0, true, true},     {8, "HK_No_Such_Control", 1, 0, true, false},
               {8, "HK_No_Such_Control", 0, 1, true, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " " << c.name << " mode " << c.run_mode
                                    << " controls " << c.controls);
    const int32_t controls_before = KOT_control_parts_enabled();
    KOT_set_control_parts_enabled(c.controls);
    // Lines from the previous row must go first, since several rows use the same class name.
    g_class_log.clear();
    KOT_set_decodable_class_log_handler([](const char *line) { g_class_log.push_back(line); });
    // Places not listed are null, so apart from the three required names the record holds just the
    // entry under test.
    const char *names[11] = {"HK_Graphic_Master", "HK_Graphic_Source", "HK_Graphic_Draw"};
    names[c.slot] = c.name;
    // An initializer list cannot be made from an array, so the eleven places are written out one
    // by one.
    ZQ_Ref<HK_Class_Information> info(record({names[0], names[1], names[2], names[3], names[4], names[5],
                                              names[6], names[7], names[8], names[9], names[10]},
                                             c.run_mode));
    // An empty handler ends the recording right after the build, so that g_class_log holds lines
    // from record() alone.
    KOT_set_decodable_class_log_handler([](const char *) {});
    KOF_String *kept = c.slot == 7 ? info->get_HK_edit_class_name() : info->get_HK_control_class_name();
    EXPECT_EQ(kept != nullptr, c.taken);
    bool logged = false;
    for (const std::string &line : g_class_log) logged |= line.find(c.name) != std::string::npos;
    // A log line is expected for a look-up that fails. A name that exists expects none, which is
    // why the test also asks for "No_Such" in the name.
    EXPECT_EQ(logged, c.looked_up && std::string(c.name).find("No_Such") != std::string::npos);
    // Unlike the edit entry, an unknown control name has no default class to fall back on, so this
    // is null even when the look-up is made.
    if (c.slot == 8) { EXPECT_EQ(info->get_HK_control_class(), nullptr); }
    KOT_set_control_parts_enabled(controls_before);
  }
}

TEST(ClassInformation, BasicCreationInstallsFourPartsWhateverTheRecordNames) {
  Quiet quiet;
  ZQ_Ref<HK_Class_Information> info(record({"HK_Graphic_Master", "HK_Graphic_Source", "HK_Graphic_Draw", nullptr,
                                          nullptr, "HK_Graphic_Container", "ZQT_Script_Part", "HK_Graphic_Edit"},
                                         1));
  Run_Mode_Scope mode(1);
  // The record names a container, a script part and an edit part, and the mode allows editing, so
  // their absence below is due to the basic creation method alone.
  ZQ_Ref<KOT_Graphic_Master> g(info->HK_new_basic_graphic_with_widget(nullptr));
  EXPECT_NE(g->bounds_part, nullptr);
  EXPECT_NE(g->name_part, nullptr);
  EXPECT_NE(g->source_part, nullptr);
  EXPECT_NE(g->draw_part, nullptr);
  EXPECT_EQ(g->container_part, nullptr);
  EXPECT_EQ(g->script_part, nullptr);
  EXPECT_EQ(g->edit_part, nullptr);
  // The same record through full creation does install them, which shows that the record itself
  // was complete.
  ZQ_Ref<KOT_Graphic_Master> full(info->HK_new_graphic_with_parent(nullptr));
  EXPECT_NE(full->script_part, nullptr);
  EXPECT_NE(full->edit_part, nullptr);
}

TEST(ClassInformation, AWrongCountReportsPrintsTheMasterAndCreatesNothing) {
  Console_Reports reports;
  Run_Mode_Scope mode(KOT_run_mode());
  Quiet_Log log;
  // Flushing before the capture keeps earlier output out of it, and flushing again after the build
  // makes sure the whole message is in it.
  std::fflush(stderr);
  testing::internal::CaptureStderr();
  // The count of 12 is the sole error; the three names are valid. The init still returns an
  // object, but one with no names or classes, so both creation methods return null instead of a
  // half-made graphic.
  ZQ_Ref<HK_Class_Information> info(record({"HK_Graphic_Master", "HK_Graphic_Source", "HK_Graphic_Draw"}, 1, 12));
  std::fflush(stderr);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("master class: HK_Graphic_Master\n"), std::string::npos) << printed;
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(info->get_HK_master_class(), nullptr);
  EXPECT_EQ(info->get_HK_master_class_name(), nullptr);
  EXPECT_EQ(info->HK_new_graphic_with_parent(nullptr), nullptr);
  EXPECT_EQ(info->HK_new_basic_graphic_with_widget(nullptr), nullptr);
}

TEST(ClassInformation, AttributesTypeChoosesTheRecordClass) {
  Quiet quiet;
  // Slot 9 names an attributes class, so the types that ignore the record can be told from those
  // that give the named class.
  ZQ_Ref<HK_Class_Information> info(record({"HK_Graphic_Master", "HK_Graphic_Source", "HK_Graphic_Draw", nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, "HK_Graphic_Attributes"},
                                         0));
  struct Case {
    uint32_t type;
    ZQ_Class *expected;
  } cases[] = {{0, nullptr},
               {1, HK_Graphic_Attributes::KOF_class_record()},
               {2, HK_Graphic_Style_Attributes::KOF_class_record()},
               {3, HK_Image_Bounds_Attributes::KOF_class_record()},
               {10001, HK_Graphic_Attributes::KOF_class_record()}};
  for (const Case &c : cases) {
    info->set_HK_attributes_type(c.type);
    // A fresh draw part for each type, so attributes attached in one turn cannot be taken for the
    // result of the next.
    ZQ_Ref<HK_Graphic_Draw> draw((new HK_Graphic_Draw)->KOT_init_with_master(nullptr));
    info->HK_attach_attributes_to(draw.get());
    ZQ_Class *made = draw->attributes ? draw->attributes->get_KOF_class() : nullptr;
    EXPECT_EQ(made, c.expected) << c.type;
    if (draw->attributes) {
      // Attaching must also set the link back from the attributes to their draw part.
      EXPECT_EQ(draw->attributes->draw_part, draw.get());
    }
  }
}

TEST(ClassInformation, RecordArchivesTwelveNamesAndReadsBackNoClasses) {
  Quiet quiet;
  ZQ_Ref<HK_Class_Information> info(record({"HK_Graphic_Master", "HK_Graphic_Source", "HK_Graphic_Draw", nullptr,
                                          nullptr, "HK_Graphic_Container", nullptr, "HK_Graphic_Edit", nullptr,
                                          nullptr, "ZQT_Public"},
                                         1));
  // Type 0 goes through the text coder and type 1 through the binary one. The reader below must be
  // of the same kind as the writer and gets the same options.
  for (uint32_t type : {0u, 1u}) {
    KOT_Encoding_Options_Record o = {};
    o.encoding_type = type;
    o.does_decode_class = 1;
    o.security_type = 2;
    // Both branches are cast to the base class because the conditional operator needs one common
    // type.
    KOT_Dictionary_Coder *writer =
        type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
             : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
    ZQ_Ref<KOT_Dictionary_Coder> w(writer->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    w->KOT_encode_root_object(info.get());
    // Key names are searched for in the text form alone. The bundle name is written ahead of the
    // class names, these follow slot order, and an empty entry such as the script class leaves no
    // key at all.
    if (type == 0) {
      const std::string text = KOF_text(w->get_KOT_encoding());
      EXPECT_LT(text.find("bundle_name"), text.find("master_class_name")) << text;
      EXPECT_LT(text.find("container_class_name"), text.find("edit_class_name")) << text;
      EXPECT_EQ(text.find("script_class_name"), std::string::npos) << text;
    }
    // Made with the plain init, so it starts without names and whatever it holds afterwards came
    // from the archive.
    ZQ_Ref<HK_Class_Information> back((new HK_Class_Information)->KOF_init());
    ZQ_Ref<KOT_Dictionary_Coder> r(
        (type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
              : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder))
            ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    r->KOT_decode_root_object_from_string(back.get(), w->get_KOT_encoding());
    EXPECT_EQ(KOF_text(back->get_HK_bundle_name()), "Quorvel_HK");
    EXPECT_EQ(KOF_text(back->get_HK_master_class_name()), "HK_Graphic_Master");
    EXPECT_EQ(KOF_text(back->get_HK_container_class_name()), "HK_Graphic_Container");
    EXPECT_EQ(KOF_text(back->get_HK_edit_class_name()), "HK_Graphic_Edit");
    EXPECT_EQ(KOF_text(back->get_HK_public_class_name()), "ZQT_Public");
    EXPECT_EQ(back->get_HK_script_class_name(), nullptr);
    // Decoding restores names but does not resolve them to classes. A decoded record can therefore
    // be read and compared, yet creating a graphic from it returns null.
    EXPECT_EQ(back->get_HK_master_class(), nullptr);
    EXPECT_EQ(back->get_HK_container_class(), nullptr);
    EXPECT_EQ(back->get_HK_attributes_type(), 0u);
    EXPECT_EQ(back->HK_new_graphic_with_parent(nullptr), nullptr);
  }
}

TEST(ClassInformation, PublicObjectIsMadeOnceAndTheDragTypeIsKept) {
  Quiet quiet;
  ZQ_Ref<HK_Class_Information> info(record({"ZQT_Kind", "HK_Graphic_Source", "HK_Graphic_Draw", nullptr, nullptr,
                                          nullptr, "ZQT_Script_Part", "HK_Graphic_Edit", nullptr, nullptr,
                                          "ZQT_Public"},
                                         1));
  EXPECT_EQ(info->get_HK_public_class(), ZQT_Public::KOF_class_record());
  ZQ_Ref<KOT_Graphic_Master> g(info->HK_new_graphic_with_parent(nullptr));
  // The cast holds because the record was built in run mode 1 with HK_Graphic_Edit in slot 7.
  auto *edit = static_cast<HK_Graphic_Edit *>(g->edit_part);
  // A marker value: the attach call must set it to 0 while the public object is being made and put
  // 5 back afterwards.
  edit->drag_type = 5;
  // The counter is global, so it is reset just before the calls being counted.
  public_objects_made = 0;
  info->HK_attach_public_object(g.get());
  // The second call must find the object already held by the script part and make no other, which
  // keeps the counter at 1.
  info->HK_attach_public_object(g.get());
  EXPECT_EQ(public_objects_made, 1);
  EXPECT_EQ(drag_type_seen, 0u);
  EXPECT_EQ(edit->drag_type, 5u);
  // The script part is where the public object is kept, so the record must name one that can store
  // it, as ZQT_Script_Part does.
  auto *made = dynamic_cast<ZQT_Public *>(g->script_part->get_KOT_public_object());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->master, g.get());
}

TEST(ClassInformation, PublicClassLookUpFindsLoadedClassesOnly) {
  Quiet quiet;
  ZQ_Ref<KOF_String> present(key("ZQT_Public"));
  ZQ_Ref<KOF_String> absent(key("ZQPUBLIC_No_Such_Class"));
  EXPECT_EQ(KOM_public_class_named(present.get()), ZQT_Public::KOF_class_record());
  EXPECT_EQ(KOM_public_class_named(absent.get()), nullptr);
  // A null name is accepted and gives null, the same answer as for an unknown class.
  EXPECT_EQ(KOM_public_class_named(nullptr), nullptr);
}

TEST(GraphicMaster, PlainRecordAndContainerKind) {
  Quiet quiet;
  // Not wrapped in a ZQ_Ref: the class hands out its own shared record, as the next check shows by
  // getting the same pointer by another way. Callers must not release it.
  HK_Class_Information *info = HK_Graphic_Master::HK_class_information();
  EXPECT_EQ(info, HK_class_information_of(HK_Graphic_Master::KOF_class_record()));
  EXPECT_EQ(KOF_text(info->get_HK_draw_class_name()), "HK_Graphic_Draw");
  EXPECT_EQ(KOF_text(info->get_HK_public_class_name()), "ZQPUBLIC_Graphic");
  ZQ_Ref<KOT_Graphic_Master> g(info->HK_new_graphic_with_widget(nullptr));
  EXPECT_EQ(static_cast<HK_Graphic_Master *>(g.get())->get_HK_container_kind(), 0u);
  // The default parts' key tables are distinct objects naming one key.
  KOF_String_List *tables[] = {HK_Graphic_Master::get_KOF_key_table(), HK_Graphic_Name_Part::get_KOF_key_table(),
                               HK_Graphic_Container::get_KOF_key_table(), HK_Graphic_Source::get_KOF_key_table()};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tables[i]->length, 1u);
    EXPECT_EQ(KOF_text(tables[i]->elements[0]), "placeholder");
    // Comparing each table with the ones before it covers all six pairs of the four. Equal
    // contents are not enough; the pointers must differ.
    for (int j = 0; j < i; ++j) EXPECT_NE(tables[i], tables[j]);
  }
}

TEST(GraphicMaster, DecodingAddsTheKindsScriptPartWhenTheArchiveHasNone) {
  Quiet quiet;
  // Must be in place before decoding, because the fix-up takes the script class from the kind's
  // own record. Run mode 0 does not matter here, as script parts do not depend on it.
  ZQT_Kind::information = record({"ZQT_Kind", "HK_Graphic_Source", "HK_Graphic_Draw", nullptr, nullptr, nullptr,
                                  "ZQT_Script_Part"},
                                 0);
  // Basic creation leaves out the script part although the record names one, which gives an
  // archive without a script part to decode.
  ZQ_Ref<KOT_Graphic_Master> g(ZQT_Kind::information->HK_new_basic_graphic_with_widget(nullptr));
  ASSERT_EQ(g->script_part, nullptr);
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> w((new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  w->KOT_encode_root_object(g.get());
  // Built by the init directly and not through the record, so the script part found after decoding
  // was not put there by a creation method.
  ZQ_Ref<KOT_Graphic_Master> back((new ZQT_Kind)->KOT_init_with_owner_graphic(nullptr));
  ZQ_Ref<KOT_Dictionary_Coder> r((new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  r->KOT_decode_root_object_from_string(back.get(), w->get_KOT_encoding());
  ASSERT_NE(back->script_part, nullptr);
  EXPECT_EQ(back->script_part->get_KOF_class(), ZQT_Script_Part::KOF_class_record());
  EXPECT_EQ(back->script_part->master, back.get());
  // Read again: the script part it now holds is kept.
  KOT_Graphic_Script *kept = back->script_part;
  ZQ_Ref<KOT_Dictionary_Coder> r2((new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  r2->KOT_decode_root_object_from_string(back.get(), w->get_KOT_encoding());
  // Comparing pointers shows that the existing part was left in place; a replacement of the same
  // class would fail here.
  EXPECT_EQ(back->script_part, kept);
  // The static pointer holds a plain reference that nothing else gives up. Clearing it after the
  // release keeps later tests from reaching a dead record.
  ZQT_Kind::information->KOF_release();
  ZQT_Kind::information = nullptr;
}

TEST(GraphicMaster, MovingUnderALayerTakesItsCurrentSubcoordinate) {
  Quiet quiet;
  ZQT_Layer::information = record({"ZQT_Layer", "HK_Graphic_Source", "ZQT_Layer_Draw"}, 0);
  ZQ_Ref<HK_Linear_Mapping> m0((new HK_Linear_Mapping)->KOF_init());
  ZQ_Ref<HK_Linear_Mapping> m1((new HK_Linear_Mapping)->KOF_init());
  ZQ_Ref<KOT_Graphic_Master> layer(ZQT_Layer::information->HK_new_graphic_with_widget(nullptr));
  auto *layer_draw = static_cast<ZQT_Layer_Draw *>(layer->draw_part);
  // Set before any child is made, because a child picks up its mapping at the moment it is placed
  // under the layer.
  layer_draw->mappings[0] = m0.get();
  layer_draw->mappings[1] = m1.get();
  // Creation under a parent goes through the same adoption as a later move: current is 1, so the
  // child gets index 1 and m1.
  ZQ_Ref<KOT_Graphic_Master> child(HK_Graphic_Master::HK_class_information()->HK_new_graphic_with_parent(layer.get()));
  auto *draw = static_cast<HK_Graphic_Draw *>(child->draw_part);
  EXPECT_EQ(draw->subcoordinate_index, 1);
  EXPECT_EQ(draw->coordinate_mapping, static_cast<HK_Coordinate_Mapping *>(m1.get()));
  ZQ_Ref<KOT_Graphic_Master> root(HK_Graphic_Master::HK_class_information()->HK_new_graphic_with_widget(nullptr));
  auto *root_draw = static_cast<HK_Graphic_Draw *>(root->draw_part);
  // With no owner there is no subcoordinate: the index is -1, not 0, since 0 is a valid index, and
  // the mapping is null.
  EXPECT_EQ(root_draw->subcoordinate_index, -1);
  EXPECT_EQ(root_draw->coordinate_mapping, nullptr);
  // Changed before the move so that root must get index 0 and m0. Had the index been fixed when
  // the layer was made, it would get 1.
  layer_draw->current = 0;
  root->KOT_move_to_owner_graphic(layer.get());
  EXPECT_EQ(root->owner_graphic, layer.get());
  EXPECT_EQ(root_draw->subcoordinate_index, 0);
  EXPECT_EQ(root_draw->coordinate_mapping, static_cast<HK_Coordinate_Mapping *>(m0.get()));
  // Under an owner whose draw part offers no subcoordinates: a report.
  Console_Reports reports;
  // The child is a plain graphic whose draw part is a HK_Graphic_Draw without the subcoordinate
  // interface. The graphic is still created under it, with one report.
  ZQ_Ref<KOT_Graphic_Master> grandchild(HK_Graphic_Master::HK_class_information()->HK_new_graphic_with_parent(child.get()));
  EXPECT_EQ(reports.count(), 1u);
  ZQT_Layer::information->KOF_release();
  ZQT_Layer::information = nullptr;
}

TEST(DataText, BindsToAGraphicAndExchangesArchivedState) {
  Quiet quiet;
  HK_Class_Information *info = HK_Graphic_Master::HK_class_information();
  ZQ_Ref<KOT_Graphic_Master> a(info->HK_new_graphic_with_widget(nullptr));
  ZQ_Ref<KOT_Graphic_Master> b(info->HK_new_graphic_with_widget(nullptr));
  ZQ_Ref<HK_Data_Text> coder((new HK_Data_Text)->HK_init_with_graphic(a.get()));
  // The coder shares the graphic's own parts and makes no copies, so what it changes shows up in
  // the graphic at once.
  EXPECT_EQ(coder->bounds_part, a->bounds_part);
  EXPECT_EQ(coder->source_part, a->source_part);
  EXPECT_EQ(coder->draw_part, a->draw_part);
  EXPECT_EQ(coder->container_part, a->container_part);
  EXPECT_EQ(coder->edit_part, nullptr);
  ZQ_Ref<KOF_String> text(key("unchanged"));
  // The base coder's write and read both leave the string as it was; this pins that neutral
  // behaviour.
  coder->HK_write_data_text(text.get());
  coder->HK_read_data_text(text.get());
  EXPECT_EQ(KOF_text(text.get()), "unchanged");
  // These pointers are taken before the exchange and read after it, so the checks show that values
  // move between the two attribute objects while the objects stay with their graphics.
  auto *attributes_a = static_cast<HK_Graphic_Draw *>(a->draw_part)->attributes;
  auto *attributes_b = static_cast<HK_Graphic_Draw *>(b->draw_part)->attributes;
  ASSERT_NE(attributes_a, nullptr);
  attributes_a->line_width = 3;
  attributes_b->fill_mode = 2;
  a->is_active = 0;
  // Before the call, a has width 3, fill 0 and is inactive; b has width 1, fill 2 and is active.
  // Afterwards b has 3, 0 and inactive, and a has 1, 2 and active. Checking both sides shows a
  // true exchange and not a one-way copy.
  coder->HK_exchange_contents_with(b.get());
  EXPECT_EQ(attributes_b->line_width, 3.0f);
  EXPECT_EQ(attributes_b->fill_mode, 0u);
  EXPECT_EQ(attributes_a->fill_mode, 2u);
  EXPECT_EQ(attributes_a->line_width, 1.0f);
  EXPECT_EQ(b->is_active, 0);
  EXPECT_EQ(a->is_active, 1);
  // Exchanging a graphic with itself must leave it unchanged, so the fill mode stays 2.
  coder->HK_exchange_contents_with(a.get());
  EXPECT_EQ(attributes_a->fill_mode, 2u);
  // Binding to null is the way to detach: the graphic and the part pointers are cleared together,
  // leaving none that points into the old graphic.
  coder->HK_bind_to_graphic(nullptr);
  EXPECT_EQ(coder->graphic, nullptr);
  EXPECT_EQ(coder->draw_part, nullptr);
}

TEST(GraphicReference, BaseIsNeutralAndDecodesUnderItsHolder) {
  Quiet quiet;
  ZQ_Ref<KOT_Graphic_Master> g(HK_Graphic_Master::HK_class_information()->HK_new_graphic_with_widget(nullptr));
  ZQ_Ref<HK_Graphic_Reference> r((new HK_Graphic_Reference)->HK_init_with_graphic(g.get()));
  // The reference is given a graphic but takes that graphic's source part as its holder.
  EXPECT_EQ(r->holder_part, g->source_part);
  EXPECT_EQ(r->get_HK_is_identity(), 1);
  EXPECT_EQ(r->HK_will_change_list_index(), 0);
  r->HK_geometry_will_update();
  r->HK_did_change_list_indices();
  // The two notifications above are called to show that they do nothing in the base class: the
  // state is still 0.
  EXPECT_EQ(r->reference_state, 0u);
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  // The source part is passed as the coder's owner, and that is how a decoded reference learns its
  // holder. Nothing has been encoded, so the reference must also cope with a coder that has no
  // content.
  ZQ_Ref<KOT_Dictionary_Coder> c((new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, g->source_part, o));
  // The pointer that the init returns is the one to keep, so it goes into the ZQ_Ref and not the
  // result of new.
  ZQ_Root *decoded = (new HK_Graphic_Reference)->KOF_init_and_decode_with_coder(c.get());
  ZQ_Ref<HK_Graphic_Reference> d(static_cast<HK_Graphic_Reference *>(decoded));
  EXPECT_EQ(d->holder_part, g->source_part);
  // The graphic is not in any archive here; it follows from the holder, whose master is g.
  EXPECT_EQ(d->graphic, g.get());
}
