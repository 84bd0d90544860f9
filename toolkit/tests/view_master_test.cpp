// The view master: its name keys, its layers and view edit part, their
// ownership and their archive, and the view layer base.
#include "foundation/tables/kof_name_table.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_view_layers.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/tests/support/kot_part_test_support.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

using namespace part_test;

// Checks which parts a view master owns, what it writes to its archive and what a decoded copy
// gets back. Views and layers are built in memory, encoded as text or binary, decoded again and
// compared with what went in, including the pointers from parts back to their view. The counting
// layer raises a static counter in its destructor, so a test can tell when a layer dies. That
// counter is shared by the whole program and is zeroed before a test relies on it.
class ZQT_Counted_Layer : public KOT_Control_Layer {
  ZQ_DECLARE_CLASS(ZQT_Counted_Layer)
 public:
  static int destroyed;

 protected:
  ~ZQT_Counted_Layer() override { ++destroyed; }
};
int ZQT_Counted_Layer::destroyed = 0;
ZQ_DEFINE_CLASS(ZQT_Counted_Layer, KOT_Control_Layer, {}, {})

TEST(ViewMaster, FreshViewAnswersItselfNoLayersAndTheSevenKeys) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  EXPECT_EQ(view->get_KOT_widget(), view.get());
  EXPECT_EQ(view->coordinate_layer, nullptr);
  EXPECT_EQ(view->page_layer, nullptr);
  EXPECT_EQ(view->view_edit_part, nullptr);
  EXPECT_EQ(view->root_layer, nullptr);
  const char *names[] = {"KOW_standard_class_name", "KOW_preferred_class_name",
                         "KOW_widget_standard_class_name", "KOW_widget_preferred_class_name",
                         "KOW_widget_name", "KOW_widget_description", "KOW_layer_name"};
  uint32_t keys[] = {view->get_KOT_standard_class_name_key(), view->get_KOT_preferred_class_name_key(),
                     view->get_KOT_widget_standard_class_name_key(),
                     view->get_KOT_widget_preferred_class_name_key(), view->get_KOT_widget_name_key(),
                     view->get_KOT_widget_description_key(), view->get_KOT_layer_name_key()};
  KOF_Widestring_List *list = view->key_name_table->get_KOF_list();
  ASSERT_EQ(list->length, 7u);
  for (uint32_t i = 0; i < 7; ++i) {
    // A key is also the index of its name in the list: the layer name key must be 6 and element 6
    // must read KOW_layer_name. Registering the names in another order breaks both checks.
    EXPECT_EQ(keys[i], i);
    EXPECT_EQ(list->elements[i]->KOF_utf8_value(), names[i]);
  }
  EXPECT_EQ(view->graphic_name_table->get_KOF_list()->length, 0u);
}

TEST(ViewMaster, LayersRoundTripAndAnAbsentKeyKeepsTheLayer) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  view->KOT_make_layers();
  ASSERT_NE(view->control_layer, nullptr);
  EXPECT_EQ(view->control_layer->view_master, view.get());
  EXPECT_EQ(view->view_edit_part->master, view.get());
  view->page_layer->is_owned = 1;

  for (uint32_t format : {TEXT, BINARY}) {
    Archive a = encode(view.get(), format);
    for (const char *k : {"coordinate_layer", "display_layer", "page_swapping_layer", "animation_layer",
                          "control_layer", "page_layer", "view_edit_part"})
      EXPECT_TRUE(a.has(k)) << k;
    EXPECT_FALSE(a.has("view_reserved"));
    ZQ_Ref<ZQ_Root> back(decode(a.bytes, format));
    ASSERT_TRUE(back.get() && back->KOF_is_member_of_class(KOT_View_Master::KOF_class_record()));
    auto *v = static_cast<KOT_View_Master *>(back.get());
    ASSERT_NE(v->animation_layer, nullptr);
    // The back pointer must name the decoded view v. One that pointed at the original view would
    // dangle once that view was gone.
    EXPECT_EQ(v->animation_layer->view_master, v);
    EXPECT_EQ(v->page_layer->get_KOF_class(), KOT_Page_Layer::KOF_class_record());
    ASSERT_NE(v->view_edit_part, nullptr);
    EXPECT_EQ(v->view_edit_part->master, v);
  }

  // A view without layers writes none; reading it into a view with
  // layers keeps them.
  ZQ_Ref<KOT_View_Master> empty((new KOT_View_Master)->KOF_init());
  Archive none = encode(empty.get(), TEXT);
  EXPECT_FALSE(none.has("control_layer"));
  ZQ_Ref<KOT_Dictionary_Coder> c(new_coder(TEXT, nullptr));
  c->set_KOT_does_decode_class(0);
  ZQ_Ref<KOF_String> s(owned(none.bytes));
  KOT_Control_Layer *before = view->control_layer;
  // Decoding into an existing view returns that same view, and the result is released below. This
  // extra retain pays for that release, so the count held by the ZQ_Ref stays intact.
  view->KOF_retain();
  ZQ_Root *same = c->KOT_decode_root_object_from_string(view.get(), s.get());
  EXPECT_EQ(same, view.get());
  same->KOF_release();
  EXPECT_EQ(view->control_layer, before);
}

TEST(ViewMaster, UnownedLayersSurviveTheViewDecodedOnesDoNot) {
  ZQT_Counted_Layer::destroyed = 0;
  auto *layer = static_cast<ZQT_Counted_Layer *>((new ZQT_Counted_Layer)->KOT_init_with_view_master(nullptr));
  // With is_owned at 0 the layer has to outlive the view; the reference from its creation stays
  // with the test, which gives it up after the block.
  layer->is_owned = 0;
  std::string bytes;
  {
    ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
    view->set_KOT_control_layer(layer);
    bytes = encode(view.get(), BINARY, -1, 0).bytes;
  }
  EXPECT_EQ(ZQT_Counted_Layer::destroyed, 0);
  layer->KOF_release();
  EXPECT_EQ(ZQT_Counted_Layer::destroyed, 1);

  Quiet_Class_Log quiet;
  {
    ZQ_Ref<ZQ_Root> back(decode(bytes, BINARY, nullptr, nullptr, 0));
    auto *v = static_cast<KOT_View_Master *>(back.get());
    ASSERT_TRUE(v && v->control_layer);
    // The flag comes back as 0, yet the decoded layer must still die with its view. The counter
    // goes from 0 after the first view to 1 after the test's own release and 2 after the decoded
    // view, which also shows that the archive brought back the counting class.
    EXPECT_EQ(v->control_layer->is_owned, 0);
  }
  EXPECT_EQ(ZQT_Counted_Layer::destroyed, 2);
}

TEST(ViewLayer, NameTableArchiveAndClassNames) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOT_View_Layer> layer((new KOT_View_Layer)->KOT_init_with_view_master(view.get()));
  EXPECT_EQ(layer->KOF_archive_class_name_for_coder(nullptr), nullptr);
  EXPECT_EQ(layer->KOF_archive_preferred_class_name_for_coder(nullptr), nullptr);
  // A fresh layer has no name table and an untouched is_owned, and neither is written. The keys
  // appear once both have been changed below.
  Archive bare = encode(layer.get(), TEXT);
  EXPECT_FALSE(bare.has("name_table"));
  EXPECT_FALSE(bare.has("is_owned"));

  layer->name_table = (new KOT_Key_Name_Manager)->KOF_init();
  // The layer's table uses the view's identifiers, so a key fetched from the view stands for the
  // same name here.
  layer->name_table->set_KOT_identifier_table(view->key_name_table);
  layer->name_table->KOT_set_object_for_identifier(owned("HK_Layer_Kind"), view->get_KOT_preferred_class_name_key());
  EXPECT_EQ(KOF_text(layer->KOF_archive_preferred_class_name_for_coder(nullptr)), "HK_Layer_Kind");
  // The standard and preferred names have separate keys: setting one does not fill in the other.
  EXPECT_EQ(layer->KOF_archive_class_name_for_coder(nullptr), nullptr);
  layer->is_owned = 0;
  for (uint32_t format : {TEXT, BINARY}) {
    Archive a = encode(layer.get(), format);
    EXPECT_TRUE(a.has("name_table"));
    EXPECT_TRUE(a.has("is_owned"));
    // The decoded layer gets its view_master from the view passed in, and its names can be
    // resolved again. The last decode below runs without a view and loses the table.
    ZQ_Ref<ZQ_Root> back(decode(a.bytes, format, view.get()));
    auto *l = static_cast<KOT_View_Layer *>(back.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->view_master, view.get());
    EXPECT_EQ(l->is_owned, 0);
    ASSERT_NE(l->name_table, nullptr);
    EXPECT_EQ(KOF_text(l->KOF_archive_preferred_class_name_for_coder(nullptr)), "HK_Layer_Kind");
  }

  // A name table that reads back empty is dropped.
  std::string text = encode(layer.get(), TEXT).bytes;
  // The text was taken beforehand because a layer with an emptied table no longer writes the
  // name_table key, and the last decode needs an archive that has one.
  layer->name_table->KOT_remove_all_objects();
  Archive empty_table = encode(layer.get(), TEXT);
  EXPECT_FALSE(empty_table.has("name_table"));
  ZQ_Root *back = nullptr;
  std::string err = stderr_of([&] { back = decode(text, TEXT); });  // no view: no names
  EXPECT_NE(err.find("you didn't set the name manager"), std::string::npos);
  auto *l = static_cast<KOT_View_Layer *>(back);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->name_table, nullptr);
  l->KOF_release();
}
