// The graphics bound to a table edit's columns: re-arranged once at the end
// of the access that changed their column, told of column moves and
// exchanges once, and removed from their layers with their column.

#include "engine/canvas/hk_layer_content_index.h"
#include "engine/parts/hk_widget_controller.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_public_object_interface.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstring>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class ZQT_Recording_Arranger : public KOT_Arranger, public HK_Column_Arranger_Interface {
  ZQ_DECLARE_CLASS(ZQT_Recording_Arranger)
 public:
  int arranged = 0;
  std::vector<std::pair<uint32_t, uint32_t>> exchanged, replaced;
  void HK_arrange() override { ++arranged; }
  void HK_columns_exchanged_with(uint32_t a, uint32_t b) override { exchanged.push_back({a, b}); }
  void HK_column_replaced_by(uint32_t a, uint32_t b) override { replaced.push_back({a, b}); }
};
ZQ_DEFINE_CLASS(ZQT_Recording_Arranger, KOT_Arranger, {}, {})

ZQ_Ref<ZQT_Recording_Arranger> new_arranger() {
  return ZQ_Ref<ZQT_Recording_Arranger>(static_cast<ZQT_Recording_Arranger *>((new ZQT_Recording_Arranger)->KOF_init()));
}

ZQ_Ref<KOF_String> cell_text(const char *s) {
  ZQ_Ref<KOF_String> t((new KOF_String)->KOF_init());
  t->KOF_copy_characters_length(s, static_cast<uint32_t>(std::char_traits<char>::length(s)));
  return t;
}

void edit_cell(HK_Table_Edit *t, uint32_t c, uint32_t r, const char *s) {
  t->HK_start_access(HK_TABLE_ACCESS_EDIT);
  t->HK_start_column_edit_at_index(c);
  t->HK_replace_element_at_with_cstring(HK_table_index(c, r), cell_text(s).get());
  t->HK_end_column_edit();
  t->HK_end_access(HK_TABLE_ACCESS_EDIT);
}

// A layer with an edit part and its content index, holding bound boxes.
struct Bound_Layer {
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  HK_Layer_Content_Index *index = nullptr;
  Bound_Layer() {
    auto *edit = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
    layer->set_KOT_edit_part(edit);
    edit->HK_ensure_edit_helpers();
    index = static_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index());
  }
  KOT_Graphic_Master *box(KOT_Arranger *arranger) {
    KOT_Graphic_Master *g = zqt_new_box(layer.get(), {{0, 0}, {10, 10}});
    index->HK_register_graphic(g);
    arranger->set_KOT_master(g);
    return g;
  }
  uint32_t count() {
    auto *holder = dynamic_cast<HK_Graphic_List_Holder_Interface *>(layer->draw_part);
    return holder && holder->get_HK_graphic_list() ? holder->get_HK_graphic_list()->get_HK_graphic_count() : 0;
  }
};

}  // namespace

TEST(TableBindings, AnEditReArrangesOnlyItsColumnsArrangersOnceAtTheEnd) {
  ZQ_Ref<HK_Table_Edit> t((new HK_Table_Edit)->KOF_init());
  auto a0 = new_arranger(), a2 = new_arranger();
  for (auto *a : {a0.get(), a2.get()}) a->set_KOT_needs_arranging(0);
  t->HK_add_arranger_to_column(a0.get(), 0);
  t->HK_add_arranger_to_column(a2.get(), 2);
  t->HK_start_access(HK_TABLE_ACCESS_EDIT);
  t->HK_start_column_edit_at_index(2);
  t->HK_replace_element_at_with_cstring(HK_table_index(2, 0), cell_text("1").get());
  t->HK_replace_element_at_with_cstring(HK_table_index(2, 1), cell_text("2").get());
  t->HK_end_column_edit();
  EXPECT_EQ(a2->arranged, 0);  // not before the end of the access
  t->HK_end_access(HK_TABLE_ACCESS_EDIT);
  EXPECT_EQ(a2->arranged, 1);
  EXPECT_EQ(a0->arranged, 0);
  EXPECT_EQ(t->get_HK_edited_column_index(), HK_TABLE_NO_INDEX);
}

TEST(TableBindings, ColumnMovesAndExchangesAreToldOncePerArranger) {
  ZQ_Ref<HK_Table_Edit> t((new HK_Table_Edit)->KOF_init());
  auto a1 = new_arranger(), a2 = new_arranger(), both = new_arranger();
  for (uint32_t c = 0; c < 3; ++c) edit_cell(t.get(), c, 0, "x");
  t->HK_add_arranger_to_column(a1.get(), 1);
  t->HK_add_arranger_to_column(a2.get(), 2);
  t->HK_add_arranger_to_column(both.get(), 0);
  t->HK_add_arranger_to_column(both.get(), 2);
  t->HK_exchange_element_at_with_element_at(HK_table_index(0, HK_TABLE_NO_INDEX), HK_table_index(2, HK_TABLE_NO_INDEX));
  EXPECT_EQ(both->exchanged, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}}));
  EXPECT_EQ(a2->exchanged.size(), 1u);
  EXPECT_TRUE(a1->exchanged.empty());
  // a2 now sits at column 0; remove column 1: the former column 2 becomes 1.
  t->HK_clear_column_at_index(HK_TABLE_CHANGE_REMOVE, 1);
  EXPECT_EQ(both->replaced, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 1}}));
  EXPECT_TRUE(a2->replaced.empty());
  EXPECT_EQ(t->HK_arranger_count_of_column(1), 1u);
  // Inserting before column 0 moves every later column one place right, from the last down.
  t->HK_clear_column_at_index(HK_TABLE_CHANGE_INSERT, 0);
  EXPECT_EQ(both->replaced, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 1}, {1, 2}, {0, 1}}));
  EXPECT_EQ(a2->replaced, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}}));
}

TEST(TableBindings, RemovedAndEmptiedColumnsTakeTheirGraphicsOffTheLayer) {
  Bound_Layer page;
  ZQ_Ref<HK_Table_Edit> t((new HK_Table_Edit)->KOF_init());
  auto a0 = new_arranger(), a1 = new_arranger(), a2 = new_arranger();
  for (uint32_t c = 0; c < 3; ++c) edit_cell(t.get(), c, 0, "x");
  page.box(a0.get());
  page.box(a1.get());
  page.box(a2.get());
  t->HK_add_arranger_to_column(a0.get(), 0);
  t->HK_add_arranger_to_column(a1.get(), 1);
  t->HK_add_arranger_to_column(a2.get(), 2);
  ASSERT_EQ(page.count(), 3u);
  t->HK_clear_column_at_index(HK_TABLE_CHANGE_REMOVE, 1);
  EXPECT_EQ(page.count(), 2u);
  EXPECT_EQ(a2->replaced, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 1}}));
  // Clearing every cell and ending the edit removes every bound graphic.
  t->HK_start_access(HK_TABLE_ACCESS_EDIT);
  t->HK_clear_data(HK_TABLE_CHANGE_EMPTY);
  t->HK_end_access(HK_TABLE_ACCESS_EDIT);
  EXPECT_EQ(page.count(), 0u);
  EXPECT_EQ(t->HK_arranger_count_of_column(0), 0u);
}

namespace {

// A script part holding a public object, a public object counting the
// event qualifier switches, and a kind whose record names both.
class ZQT_Bound_Script : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(ZQT_Bound_Script)
 public:
  ZQ_Root *object = nullptr;
  ZQ_Root *get_KOT_public_object() override { return object; }
  void set_KOT_public_object(ZQ_Root *value) override {
    if (object) object->KOF_release();
    object = value;
  }

 protected:
  ~ZQT_Bound_Script() override {
    if (object) object->KOF_release();
  }
};
ZQ_DEFINE_CLASS(ZQT_Bound_Script, HK_Widget_Controller, {}, {})

int bound_public_enabled = 0, bound_public_disabled = 0;
class ZQT_Bound_Public : public ZQ_Root, public HK_Public_Object_Interface {
  ZQ_DECLARE_CLASS(ZQT_Bound_Public)
 public:
  ZQ_Root *init_HK_with_master(ZQ_Root *) override { return KOF_init(); }
  void HK_ensure_event_qualifier() override {}
  void enable() { ++bound_public_enabled; }
  void disable() { ++bound_public_disabled; }
};
const ZQ_Method_Entry k_bound_public_methods[] = {
    ZQ_METHOD("enableEventQualifier", &ZQT_Bound_Public::enable),
    ZQ_METHOD("disableEventQualifier", &ZQT_Bound_Public::disable),
};
ZQ_DEFINE_CLASS(ZQT_Bound_Public, ZQ_Root, k_bound_public_methods, {})

class ZQT_Bound_Kind : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(ZQT_Bound_Kind)
 public:
  static HK_Class_Information *information;
  static HK_Class_Information *HK_class_information() { return information; }
};
HK_Class_Information *ZQT_Bound_Kind::information = nullptr;
const ZQ_Method_Entry k_bound_kind_class_methods[] = {
    ZQ_METHOD("HK_class_information", &ZQT_Bound_Kind::HK_class_information),
};
ZQ_DEFINE_CLASS(ZQT_Bound_Kind, HK_Graphic_Master, {}, k_bound_kind_class_methods)

// The kind's record, made for the test and released with it.
struct Bound_Kind_Record {
  Bound_Kind_Record() {
    const char *names[] = {"ZQT_Bound_Kind", "HK_Graphic_Source", "HK_Graphic_Draw", nullptr, nullptr, nullptr,
                           "ZQT_Bound_Script", "HK_Graphic_Edit", nullptr, nullptr, "ZQT_Bound_Public"};
    HK_Class_Name_Entry table[11] = {};
    for (int i = 0; i < 11; ++i)
      table[i] = HK_Class_Name_Entry{names[i], names[i] ? static_cast<int32_t>(std::strlen(names[i])) : 0};
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    ZQT_Bound_Kind::information =
        (new HK_Class_Information)->HK_init_with_count_class_names_bundle_length(11, table, "Quorvel_HK", 10);
    KOT_set_run_mode(mode);
  }
  ~Bound_Kind_Record() {
    ZQT_Bound_Kind::information->KOF_release();
    ZQT_Bound_Kind::information = nullptr;
  }
  ZQ_Ref<KOT_Graphic_Master> graphic(KOT_Graphic_Master *parent) {
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    ZQ_Ref<KOT_Graphic_Master> made(ZQT_Bound_Kind::information->HK_new_graphic_with_parent(parent));
    KOT_set_run_mode(mode);
    return made;
  }
};

ZQ_Root *public_of(KOT_Graphic_Master *g) { return g->script_part ? g->script_part->get_KOT_public_object() : nullptr; }

}  // namespace

TEST(TableBindings, PublicObjectsOfBoundGraphicsTheirLayersAndGraphsAreAttachedAndReleased) {
  Bound_Kind_Record kind;
  ZQ_Ref<KOT_Graphic_Master> graph = kind.graphic(nullptr), layer = kind.graphic(nullptr);
  ZQ_Ref<KOT_Graphic_Master> g0 = kind.graphic(nullptr), g1 = kind.graphic(nullptr), idle = kind.graphic(nullptr);
  layer->owning_graph = graph.get();
  for (KOT_Graphic_Master *g : {g0.get(), g1.get(), idle.get()}) g->owner_graphic = layer.get();
  idle->is_active = 0;
  ASSERT_NE(g0->script_part, nullptr);
  ZQ_Ref<HK_Table_Edit> t((new HK_Table_Edit)->KOF_init());
  auto a0 = new_arranger(), a1 = new_arranger(), a2 = new_arranger();
  a0->set_KOT_master(g0.get());
  a1->set_KOT_master(g1.get());
  a2->set_KOT_master(idle.get());
  t->HK_add_arranger_to_column(a0.get(), 0);
  t->HK_add_arranger_to_column(a1.get(), 1);
  t->HK_add_arranger_to_column(a2.get(), 1);
  bound_public_enabled = bound_public_disabled = 0;
  t->HK_attach_public_objects_of_column_graphics();
  for (KOT_Graphic_Master *g : {g0.get(), g1.get(), layer.get(), graph.get()}) {
    ASSERT_NE(public_of(g), nullptr);
    EXPECT_TRUE(public_of(g)->KOF_is_kind_of_class(ZQT_Bound_Public::KOF_class_record()));
  }
  EXPECT_EQ(public_of(idle.get()), nullptr);  // an inactive graphic gets none
  EXPECT_EQ(bound_public_enabled, 2);        // the layer's and the graph's, once each
  t->HK_release_public_objects_of_column_graphics();
  for (KOT_Graphic_Master *g : {g0.get(), g1.get(), layer.get(), graph.get()}) EXPECT_EQ(public_of(g), nullptr);
  EXPECT_EQ(bound_public_disabled, 2);
  for (KOT_Graphic_Master *g : {g0.get(), g1.get(), idle.get()}) g->owner_graphic = nullptr;
  layer->owning_graph = nullptr;
}
