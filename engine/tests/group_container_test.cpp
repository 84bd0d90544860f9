// The grouping kinds' container part: with its flag set an auto-resize
// goes to the graphics inside and the group takes the union of their
// rectangles; capturing a reference goes to them too; the flag is
// archived.
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_group_container.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/tables/hk_data_table.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "foundation/collections/kof_string.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_part_interfaces.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace group_container_test {

namespace {

// A public object with a fixed answer to every auto-resize.
class ZQT_Resize_Answer : public ZQ_Root, public KOT_Public_Resize_Handler {
  // Gives the class its runtime record and needs the matching ZQ_DEFINE_CLASS below, outside the
  // class body.
  ZQ_DECLARE_CLASS(ZQT_Resize_Answer)
 public:
  // Set by the test to one of the KOT_PUBLIC_RESIZE values before the container asks.
  uint32_t answer = 0;
  // Counts the calls, so a test can tell that the object was really consulted, and just once.
  int asked = 0;
  // Ignores both rectangles: the tests are about what the container does with the answer.
  uint32_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle, KOT_Rectangle) override {
    ++asked;
    return answer;
  }
};
ZQ_DEFINE_CLASS(ZQT_Resize_Answer, ZQ_Root, {}, {})

struct Grouped_Pair {
  // First member, so it is in place while the graphics are made and for as long as the fixture
  // lives.
  Quiet_Log quiet;
  // Declared before the group whose parent it is, so it is destroyed after it.
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  // Stays empty until the constructor body runs, because the group has to be made under run mode
  // 1.
  ZQ_Ref<HK_Group> group;
  // Plain pointers the fixture never releases. They must not be used once a test has emptied the
  // group's list.
  KOT_Graphic_Master *children[2] = {};
  Grouped_Pair() {
    KOT_set_run_mode(1);
    group.reset(static_cast<HK_Group *>(HK_Group::HK_class_information()->HK_new_graphic_with_parent(layer.get())));
    // Their union is {10, 10} to {90, 80}, the rectangle the group starts with.
    const KOT_Rectangle rects[2] = {{{10, 10}, {50, 40}}, {{60, 20}, {90, 80}}};
    for (int i = 0; i < 2; ++i) {
      // The parent given is the layer, not the group; the graphic becomes the group's by being
      // added to its list below.
      KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
      g->source_part->HK_set_frame(rects[i]);
      g->draw_part->HK_pull_source_data();
      list()->HK_add_graphic(g);
      children[i] = g;
    }
    KOT_set_run_mode(0);
    // Needs both children in the list, since the group's geometry is worked out from them; the
    // draw part then pulls the result.
    static_cast<HK_Group_Source *>(group->source_part)->HK_update_geometry();
    group->draw_part->HK_pull_source_data();
  }
  HK_Graphic_List *list() const { return static_cast<HK_Group_Source *>(group->source_part)->get_HK_graphic_list(); }
  // Null when the group was made with a container of another class, so the tests assert on it
  // before use.
  HK_Group_Container *container() const { return dynamic_cast<HK_Group_Container *>(group->container_part); }
  // Returns a copy, so a rectangle taken before a resize keeps its old values.
  static KOT_Rectangle ref(KOT_Graphic_Master *g) { return g->bounds_part->bounds.reference; }
};

}  // namespace

TEST(GroupContainer, GroupsAreMadeWithItAndItStartsOff) {
  Grouped_Pair p;
  ASSERT_NE(p.container(), nullptr);
  EXPECT_EQ(p.container()->get_HK_does_auto_resize_graphics(), 0);
  // The setter must also be reachable by its selector name, not just as a C++ method.
  EXPECT_TRUE(p.container()->KOF_responds_to_selector(ZQ_SEL("set_HK_does_auto_resize_graphics:")));
}

TEST(GroupContainer, WithTheFlagTheGraphicsResizeAndTheGroupTakesTheirUnion) {
  Grouped_Pair p;
  ASSERT_NE(p.container(), nullptr);
  p.container()->set_HK_does_auto_resize_graphics(1);
  const KOT_Rectangle page{{0, 0}, {200, 100}};
  // Taken before the capture, to show that capturing does not move the group's own horizontal
  // extent.
  const KOT_Rectangle group_reference_before = p.container()->get_KOT_auto_resize_reference_bounds();
  // Only the first graphic stretches with the page's width.
  p.children[0]->container_part->set_KOT_flexible_width(1);
  // Called on the group alone. That the child has a reference of its own afterwards shows the call
  // was passed on.
  p.container()->KOT_capture_auto_resize_reference(page);
  const KOT_Rectangle captured = p.container()->get_KOT_auto_resize_reference_bounds();
  EXPECT_DOUBLE_EQ(captured.minimum.x, group_reference_before.minimum.x);
  EXPECT_DOUBLE_EQ(captured.maximum.x, group_reference_before.maximum.x);
  // The child's own right edge, not the group's 90: each graphic keeps its own rectangle as
  // reference.
  EXPECT_DOUBLE_EQ(p.children[0]->container_part->get_KOT_auto_resize_reference_bounds().maximum.x, 50);

  // The page doubles its width from 200 to 400 and keeps its height. The answer 1 means that
  // something changed.
  ASSERT_EQ(p.container()->KOT_auto_resize_from_container_bounds_to_container_bounds(page, {{0, 0}, {400, 100}}), 1);
  const KOT_Rectangle first = Grouped_Pair::ref(p.children[0]);
  const KOT_Rectangle second = Grouped_Pair::ref(p.children[1]);
  // The first graphic keeps its margins of 10 on the left and 200 - 50 = 150 on the right, so its
  // right edge goes to 400 - 150 = 250. The second has no flexible width and stays at 60 to 90.
  EXPECT_DOUBLE_EQ(first.maximum.x, 250);
  EXPECT_DOUBLE_EQ(second.minimum.x, 60);
  EXPECT_DOUBLE_EQ(second.maximum.x, 90);
  const KOT_Rectangle group = Grouped_Pair::ref(p.group.get());
  // The union of the two: the left edge is min(10, 60) = 10, the right edge max(250, 90) = 250,
  // and the bottom and top stay at min(10, 20) = 10 and max(40, 80) = 80.
  EXPECT_DOUBLE_EQ(group.minimum.x, 10);
  EXPECT_DOUBLE_EQ(group.minimum.y, 10);
  EXPECT_DOUBLE_EQ(group.maximum.x, 250);
  EXPECT_DOUBLE_EQ(group.maximum.y, 80);
}

TEST(GroupContainer, AnEmptyGroupWithTheFlagAnswersNothingChanged) {
  Grouped_Pair p;
  ASSERT_NE(p.container(), nullptr);
  p.container()->set_HK_does_auto_resize_graphics(1);
  // With no graphics there is no union to take, so the answer must be 0 although the container's
  // bounds double.
  p.list()->HK_release_all_graphics();
  EXPECT_EQ(p.container()->KOT_auto_resize_from_container_bounds_to_container_bounds({{0, 0}, {10, 10}},
                                                                                    {{0, 0}, {20, 20}}),
            0);
}

TEST(GroupContainer, ThePublicObjectDecidesFirst) {
  // The container passes the object's verdict on as its own result: refused becomes 0, handled
  // becomes 1.
  const struct {
    uint32_t answer;
    uint8_t result;
  } cases[] = {{KOT_PUBLIC_RESIZE_REFUSED, 0}, {KOT_PUBLIC_RESIZE_HANDLED, 1}};
  for (const auto &c : cases) {
    // A fresh pair for each answer, so the count and the rectangles start anew.
    Grouped_Pair p;
    ASSERT_NE(p.container(), nullptr);
    ASSERT_NE(p.group->script_part, nullptr);
    auto *object = static_cast<ZQT_Resize_Answer *>((new ZQT_Resize_Answer)->KOF_init());
    object->answer = c.answer;
    p.group->script_part->set_KOT_public_object(object);  // the script part owns it
    p.container()->set_HK_does_auto_resize_graphics(1);
    // The same setting and page as in the resizing test, where this graphic stretches to 250. That
    // it stays at 50 here is therefore the public object's doing.
    p.children[0]->container_part->set_KOT_flexible_width(1);
    p.container()->KOT_capture_auto_resize_reference({{0, 0}, {200, 100}});
    EXPECT_EQ(p.container()->KOT_auto_resize_from_container_bounds_to_container_bounds({{0, 0}, {200, 100}},
                                                                                      {{0, 0}, {400, 100}}),
              c.result);
    // Once for the whole group: the object is neither skipped nor asked again for the graphics
    // inside.
    EXPECT_EQ(object->asked, 1);
    // Neither answer lets the graphics move.
    EXPECT_DOUBLE_EQ(Grouped_Pair::ref(p.children[0]).maximum.x, 50);
  }
}

namespace {

// A grouping graphic of the kind on a layer, with auto-resize settings
// that differ from every default.
struct Grouping_Kind {
  Quiet_Log quiet;
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  ZQ_Ref<KOT_Graphic_Master> graphic;
  // Takes the kind's record, so the same checks run for groups, table groups and data tables. Run
  // mode 1 applies only while the graphic is made.
  explicit Grouping_Kind(HK_Class_Information *record) {
    KOT_set_run_mode(1);
    graphic.reset(record->HK_new_graphic_with_parent(layer.get()));
    KOT_set_run_mode(0);
    // The record may give no graphic or one without a source part. The constructor only steps
    // round that, and the tests that need the graphic assert on it.
    if (graphic && graphic->source_part) graphic->source_part->HK_set_frame({{10, 20}, {70, 60}});
  }
  // Has to agree with expect_settings below, and with the stored data table archive, which is
  // checked against the same values.
  static void set_settings(KOT_Graphic_Container *container) {
    container->flexible_min_x_margin = 1;
    container->flexible_height = 1;
    container->margin_insets = {{1, 2}, {3, 4}};
    container->maintain_aspect_type = 2;
  }
  static void expect_settings(KOT_Graphic_Container *container) {
    EXPECT_EQ(container->flexible_min_x_margin, 1);
    EXPECT_EQ(container->flexible_height, 1);
    // Not set by set_settings: it shows that reading back does not switch on a neighbouring flag.
    EXPECT_EQ(container->flexible_width, 0);
    // The insets are {{1, 2}, {3, 4}}, so 2 and 3 sample one value of each corner and would reveal
    // swapped axes or corners.
    EXPECT_DOUBLE_EQ(container->margin_insets.minimum.y, 2);
    EXPECT_DOUBLE_EQ(container->margin_insets.maximum.x, 3);
    EXPECT_EQ(container->maintain_aspect_type, 2u);
  }
  // The graphic written as text and read back by a coder with the options.
  ZQ_Ref<ZQ_Root> round_trip(const KOT_Encoding_Options_Record &options) const {
    // Writing and reading use separate coders with the same options, so nothing but the text
    // passes from one to the other.
    ZQ_Ref<KOT_Dictionary_Coder> writer(static_cast<KOT_Dictionary_Coder *>(
        (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, layer.get(), options)));
    writer->KOT_encode_root_object(graphic.get());
    return read(KOF_text(writer->get_KOT_encoding()), options);
  }
  // Kept apart from round_trip so that text from a stored file can be read the same way. Both the
  // text coder's owner and the options come from the fixture and the caller.
  ZQ_Ref<ZQ_Root> read(const std::string &text, const KOT_Encoding_Options_Record &options) const {
    ZQ_Ref<KOT_Dictionary_Coder> reader(static_cast<KOT_Dictionary_Coder *>(
        (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, layer.get(), options)));
    ZQ_Ref<KOF_String> bytes(KOF_new_string(text));
    // Takes over the decoded object. A failed decoding shows as null in the callers' dynamic_cast
    // and assertion.
    return ZQ_Ref<ZQ_Root>(reader->KOT_decode_root_object_from_string(nullptr, bytes.get()));
  }
};

KOT_Encoding_Options_Record zqt_open_text_options() {
  // Starts from a record of zeros, so just the two options set below differ from zero.
  KOT_Encoding_Options_Record options = {};
  options.does_decode_class = 1;
  options.security_type = 2;
  return options;
}

KOT_Encoding_Options_Record zqt_closed_options() {
  // Starts from the options for a definition and then closes the class list. Keeping silent hides
  // the coder's messages, so a test that wants to read them has to turn that off again.
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
  options.security_type = KOT_SECURITY_TYPE_CLOSED;
  options.does_keep_silent = 1;
  return options;
}

struct Grouping_Case {
  const char *kind;
  // A function and not the record itself, so the record is asked for while a test runs and not
  // during static initialisation of this table.
  HK_Class_Information *(*record)();
  // The exact class name expected. The data table's differs from the other two although its
  // container is also a group container.
  const char *container;
};
const Grouping_Case k_grouping_cases[] = {
    {"group", &HK_Group::HK_class_information, "HK_Group_Container"},
    {"table group", &HK_Table_Group::HK_class_information, "HK_Group_Container"},
    {"data table", &HK_Data_Table::HK_class_information, "HK_Auto_Resize_Container"},
};

}  // namespace

// Each grouping kind's record names its container class, a class of that
// name in the process: the data table's auto-resizing container is the
// group container's kind.
TEST(GroupContainer, EachGroupingKindNamesAContainerThatExists) {
  for (const Grouping_Case &c : k_grouping_cases) {
    SCOPED_TRACE(c.kind);
    HK_Class_Information *record = c.record();
    ASSERT_NE(record->get_HK_container_class_name(), nullptr);
    EXPECT_EQ(KOF_text(record->get_HK_container_class_name()), c.container);
    ZQ_Class *cls = record->get_HK_container_class();
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->name, c.container);
    // Looking the name up must lead to the very class the record resolved, since an archive holds
    // only the name.
    EXPECT_EQ(KOF_class_from_name(c.container), cls);
    Grouping_Kind g(record);
    ASSERT_NE(g.graphic->container_part, nullptr);
    // Checks the exact class, while the cast below also accepts derived ones. The data table needs
    // both: its own class, and a group container by descent.
    EXPECT_EQ(g.graphic->container_part->get_KOF_class(), cls);
    EXPECT_NE(dynamic_cast<HK_Group_Container *>(g.graphic->container_part), nullptr);
  }
}

// Each grouping kind round-trips through the restricted coder (the one
// paste, drag-and-drop and the parser and dictionary tabs read with) with
// its container class and settings, and nothing is refused.
TEST(GroupContainer, GroupingKindsRoundTripThroughTheRestrictedCoder) {
  for (const Grouping_Case &c : k_grouping_cases) {
    SCOPED_TRACE(c.kind);
    Grouping_Kind g(c.record());
    ASSERT_NE(g.graphic.get(), nullptr);
    Grouping_Kind::set_settings(g.graphic->container_part);
    // The cast is valid for the data table too, as its container class derives from the group
    // container.
    static_cast<HK_Group_Container *>(g.graphic->container_part)->set_HK_does_auto_resize_graphics(1);
    KOT_Encoding_Options_Record options = zqt_closed_options();
    // Turned off so that a refused class is reported on stderr, where the searches below look for
    // it.
    options.does_keep_silent = 0;
    ZQ_Ref<ZQ_Root> back;
    // The result is assigned inside the lambda, so one run gives both the decoded graphic and what
    // was printed meanwhile.
    const std::string said = stderr_of([&] { back = g.round_trip(options); });
    EXPECT_EQ(said.find("not present in run time"), std::string::npos) << said;
    EXPECT_EQ(said.find("Mandatory class key not found"), std::string::npos) << said;
    auto *graphic = dynamic_cast<KOT_Graphic_Master *>(back.get());
    ASSERT_NE(graphic, nullptr);
    ASSERT_NE(graphic->container_part, nullptr);
    EXPECT_STREQ(graphic->container_part->get_KOF_class()->name, c.container);
    Grouping_Kind::expect_settings(graphic->container_part);
    auto *container = dynamic_cast<HK_Group_Container *>(graphic->container_part);
    ASSERT_NE(container, nullptr);
    // A new container starts with the flag off, so a 1 here can only have come from the archive.
    EXPECT_EQ(container->get_HK_does_auto_resize_graphics(), 1);
  }
}

// An archive written before the grouping kinds had their container class
// holds a plain container: each kind reads it into its own container class
// with the same settings.
TEST(GroupContainer, APlainContainerOfAnOlderArchiveBecomesTheKindsOwn) {
  for (const Grouping_Case &c : k_grouping_cases) {
    SCOPED_TRACE(c.kind);
    Grouping_Kind g(c.record());
    ASSERT_NE(g.graphic.get(), nullptr);
    // Stands in for the container in an old archive: writing this graphic records the plain class
    // name.
    auto *plain = (new HK_Graphic_Container)->KOT_init_with_master(g.graphic.get());
    // Fetched before the slot is changed, because the graphic no longer points to it afterwards.
    // It is released by hand once the plain container is in place.
    KOT_Graphic_Container *old = g.graphic->container_part;
    ASSERT_TRUE(g.graphic->KOT_set_part_for_slot(KOT_SLOT_CONTAINER, plain));
    if (old) old->KOF_release();
    // Applied after the exchange, to the container that will be written. The group flag is left
    // out, as a plain container has none.
    Grouping_Kind::set_settings(plain);
    for (const KOT_Encoding_Options_Record &options : {zqt_open_text_options(), zqt_closed_options()}) {
      ZQ_Ref<ZQ_Root> back(g.round_trip(options));
      auto *graphic = dynamic_cast<KOT_Graphic_Master *>(back.get());
      ASSERT_NE(graphic, nullptr);
      ASSERT_NE(graphic->container_part, nullptr);
      // The text names the plain class, so this name shows that the kind's own class was chosen
      // while reading.
      EXPECT_STREQ(graphic->container_part->get_KOF_class()->name, c.container);
      // The container must point back to the graphic that was read, not to the one that was
      // written.
      EXPECT_EQ(graphic->container_part->master, graphic);
      Grouping_Kind::expect_settings(graphic->container_part);
    }
  }
}

// A data table written before its container took its own name (its
// container archived as the group container) still opens, through the open
// and the restricted coder alike, with its settings.
TEST(GroupContainer, ADataTableWrittenWithTheGroupContainerStillOpens) {
  std::ifstream in(std::string(ZQ_TEST_DATA_DIR) + "/data_table_group_container.zqidefinition");
  ASSERT_TRUE(in.good());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Guards the stored file itself: if it were written anew with the data table's own container
  // name, the rest would pass without testing the old form.
  ASSERT_NE(text.find("HK_Group_Container"), std::string::npos);
  // Used only for its layer and its reading method; the table made here is not compared with the
  // one from the file.
  Grouping_Kind g(HK_Data_Table::HK_class_information());
  for (const KOT_Encoding_Options_Record &options : {zqt_open_text_options(), zqt_closed_options()}) {
    ZQ_Ref<ZQ_Root> back(g.read(text, options));
    auto *table = dynamic_cast<HK_Data_Table *>(back.get());
    ASSERT_NE(table, nullptr);
    // Accepts a derived class as well, so the check holds when the table reads the archived group
    // container into its own class.
    auto *container = dynamic_cast<HK_Group_Container *>(table->container_part);
    ASSERT_NE(container, nullptr);
    Grouping_Kind::expect_settings(container);
    EXPECT_EQ(container->get_HK_does_auto_resize_graphics(), 1);
  }
}

// Whatever a kind's record makes for a graphic, an archive of it may name:
// every part class the records of the listed graphic kinds resolve is on
// the decodable list, so the restricted coder makes it too.
TEST(GroupContainer, EveryPartClassOfAListedKindIsDecodable) {
  // Collects every gap before failing, so one run names all the classes to add to the list.
  std::vector<std::string> missing;
  for (uint32_t i = 0; i < KOT_decodable_class_name_count; ++i) {
    const KOF_C_String &name = KOT_decodable_class_names[i];
    // The listed name comes with a length, so it is copied into a string to get a terminated one.
    // The temporary lasts until the lookup is done.
    ZQ_Class *cls = KOF_class_from_name(std::string(name.char_c_array, name.length).c_str());
    // The list also holds names of things that are not graphics, and names without a class in this
    // process; neither has parts to check.
    if (!cls || !cls->KOF_is_subclass_of_class(KOT_Graphic_Master::KOF_class_record())) continue;
    HK_Class_Information *record = HK_class_information_of(cls);
    if (!record) continue;
    for (uint32_t slot : {1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
      ZQ_Class *part = record->classes[slot];
      // A kind may leave a slot without a class, and then there is nothing an archive could name
      // for it.
      if (!part) continue;
      // Asks by characters and length, the form in which the list keeps its names.
      if (!KOT_decodable_class_for_characters(part->name, uint32_t(std::strlen(part->name))))
        missing.push_back(std::string(cls->name) + ": " + part->name);
    }
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace group_container_test
