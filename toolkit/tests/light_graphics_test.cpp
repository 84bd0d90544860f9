// The light graphics beside the part model: the editable master and its
// light edit part outside run mode 2, the bounds-draw pair and the action
// pair, the target-and-action edit object and the view edit part in both
// archive formats, the graphic attachment, traits and the layout helper.
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/parts/kot_graphic_attachment.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/tests/support/kot_part_test_support.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace part_test;

namespace light_graphics_test {

// An inspector controller that records what it is asked.
class ZQT_Light_Inspector : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Light_Inspector)
 public:
  ZQ_Root *inspected = nullptr;
  int facility_requests = 0;
  uint32_t KOT_inspect(ZQ_Root *object) {
    inspected = object;
    return 1;
  }
  ZQ_Root *get_KOT_user_facility() {
    ++facility_requests;
    return nullptr;
  }
};
const ZQ_Method_Entry k_light_inspector_methods[] = {
    ZQ_METHOD("KOT_inspect:", &ZQT_Light_Inspector::KOT_inspect),
    ZQ_METHOD("get_KOT_user_facility", &ZQT_Light_Inspector::get_KOT_user_facility),
};
ZQ_DEFINE_CLASS(ZQT_Light_Inspector, ZQ_Root, k_light_inspector_methods, {})

// A drawing target that counts its calls.
class ZQT_Light_Painter : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Light_Painter)
 public:
  ZQ_Root *context = nullptr;
  int draws = 0;
  void KOT_paint(ZQ_Root *c) {
    ++draws;
    context = c;
  }
};
const ZQ_Method_Entry k_light_painter_methods[] = {ZQ_METHOD("KOT_paint:", &ZQT_Light_Painter::KOT_paint)};
ZQ_DEFINE_CLASS(ZQT_Light_Painter, ZQ_Root, k_light_painter_methods, {})

bool same(KOT_Rectangle a, KOT_Rectangle b) {
  return a.minimum.x == b.minimum.x && a.minimum.y == b.minimum.y && a.maximum.x == b.maximum.x &&
         a.maximum.y == b.maximum.y;
}

TEST(LightGraphics, AnEditableMasterHasOnlyBoundsAndEditAndOutsideModeTwoNamesNoEditor) {
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Editable_Master> master((new KOT_Editable_Master)->KOT_init_with_user_facility(nullptr));
  for (uint32_t slot = KOT_SLOT_SOURCE; slot <= KOT_SLOT_CONTROL; ++slot) {
    const bool kept = slot == KOT_SLOT_BOUNDS || slot == KOT_SLOT_EDIT;
    EXPECT_EQ(master->KOT_part_for_slot(slot) != nullptr, kept) << slot;
  }
  auto *edit = dynamic_cast<KOT_Graphic_With_Editor *>(master->get_KOT_edit_part());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->get_KOT_master(), master.get());
  ZQ_Ref<ZQT_Light_Inspector> inspector(static_cast<ZQT_Light_Inspector *>((new ZQT_Light_Inspector)->KOF_init()));
  std::string err = stderr_of([&] {
    EXPECT_EQ(edit->KOT_editor_for_inspector(inspector.get()), nullptr);
    edit->KOT_update_editor();
  });
  EXPECT_EQ(err, "") << "no report, nothing sent";
  EXPECT_EQ(inspector->facility_requests, 0);
  EXPECT_EQ(edit->KOT_show_in_inspector(inspector.get()), 1);
  EXPECT_EQ(inspector->inspected, master.get());
  KOT_set_run_mode(0);
}

TEST(LightGraphics, APairKeepsItsUnitFrameAndDrawsThroughItsTargetOnly) {
  const KOT_Rectangle r{{10, 20}, {110, 70}};
  ZQ_Ref<ZQT_Light_Painter> painter(static_cast<ZQT_Light_Painter *>((new ZQT_Light_Painter)->KOF_init()));
  ZQ_Ref<KOT_Bounds_Draw_Pair> pair(
      (new KOT_Bounds_Draw_Pair)->KOT_init_with_target_action_rect(painter.get(), ZQ_SEL("KOT_paint:"), r));
  const KOT_Bounds_Record *b = pair->get_KOT_bounds_part()->get_KOT_bounds_record();
  EXPECT_TRUE(same(b->frame, KOT_Rectangle{{0, 0}, {1, 1}}));
  for (const KOT_Rectangle *kept : {&b->reference, &b->graphic, &b->hit, &b->indicator}) EXPECT_TRUE(same(*kept, r));
  EXPECT_EQ(pair->get_KOT_bounds_part()->get_KOT_master(), pair.get());
  ZQ_Ref<ZQ_Root> context((new ZQ_Root)->KOF_init());
  pair->get_HK_draw_part()->HK_draw_in_context(context.get());
  EXPECT_EQ(painter->draws, 1);
  EXPECT_EQ(painter->context, context.get());
  pair->get_HK_draw_part()->set_KOT_action_target(nullptr);
  const std::string err = stderr_of([&] { pair->get_HK_draw_part()->HK_draw_in_context(context.get()); });
  EXPECT_EQ(painter->draws, 1);
  EXPECT_EQ(err, "");
}

TEST(LightGraphics, AnEditObjectSRestoresItsActionByNameAndIgnoresThePlaceholder) {
  for (uint32_t format : {TEXT, BINARY}) {
    ZQ_Ref<KOT_Edit_Object_S> object((new KOT_Edit_Object_S)->KOT_init_with_master(nullptr));
    ZQ_Ref<ZQ_Root> target((new ZQ_Root)->KOF_init());
    object->set_KOT_edit_target(target.get());
    object->set_KOT_edit_action(ZQ_SEL("KOT_apply_choice:"));
    const Archive a = encode(object.get(), format);
    EXPECT_TRUE(a.has("target_placeholder")) << format;
    EXPECT_TRUE(a.has("action")) << format;
    ZQ_Ref<ZQ_Root> decoded(decode(a.bytes, format));
    auto *copy = dynamic_cast<KOT_Edit_Object_S *>(decoded.get());
    ASSERT_NE(copy, nullptr) << format;
    EXPECT_EQ(copy->get_KOT_edit_action(), ZQ_SEL("KOT_apply_choice:")) << format;
    EXPECT_EQ(copy->get_KOT_edit_target(), nullptr) << format;
  }
  // A placeholder that is not 0 is still ignored.
  ZQ_Ref<KOT_Edit_Object_S> object((new KOT_Edit_Object_S)->KOT_init_with_master(nullptr));
  object->set_KOT_edit_action(ZQ_SEL("KOT_go:"));
  std::string text = encode(object.get(), TEXT).bytes;
  const size_t at = text.find("target_placeholder");
  ASSERT_NE(at, std::string::npos) << text;
  const size_t value = text.find('0', at + 18);
  ASSERT_NE(value, std::string::npos) << text;
  text.replace(value, 1, "7f3a");
  ZQ_Ref<ZQ_Root> decoded(decode(text, TEXT));
  auto *copy = dynamic_cast<KOT_Edit_Object_S *>(decoded.get());
  ASSERT_NE(copy, nullptr) << text;
  EXPECT_EQ(copy->get_KOT_edit_target(), nullptr);
  EXPECT_EQ(copy->get_KOT_edit_action(), ZQ_SEL("KOT_go:"));
}

TEST(LightGraphics, TheViewEditPartKeepsItsInspectableFlagAndShowsTheViewOnlyWhenInspectable) {
  for (uint32_t format : {TEXT, BINARY}) {
    ZQ_Ref<KOT_View_Edit_Part> part((new KOT_View_Edit_Part)->KOT_init_with_master(nullptr));
    part->set_KOT_is_inspectable(0);
    ZQ_Ref<ZQ_Root> decoded(decode(encode(part.get(), format).bytes, format));
    auto *copy = dynamic_cast<KOT_View_Edit_Part *>(decoded.get());
    ASSERT_NE(copy, nullptr) << format;
    EXPECT_EQ(copy->get_KOT_is_inspectable(), 0) << format;
  }
  ZQ_Ref<ZQ_Root> view((new ZQ_Root)->KOF_init());
  ZQ_Ref<KOT_View_Edit_Part> part((new KOT_View_Edit_Part)->KOT_init_with_master(view.get()));
  ZQ_Ref<ZQT_Light_Inspector> inspector(static_cast<ZQT_Light_Inspector *>((new ZQT_Light_Inspector)->KOF_init()));
  EXPECT_EQ(part->KOT_show_in_inspector(inspector.get()), 1);
  EXPECT_EQ(inspector->inspected, view.get());
  inspector->inspected = nullptr;
  part->set_KOT_is_inspectable(0);
  EXPECT_EQ(part->KOT_show_in_inspector(inspector.get()), 0);
  EXPECT_EQ(inspector->inspected, nullptr);
  EXPECT_EQ(KOF_text(KOT_View_Edit_Part::HK_help_page()), "Introduction/index.html");
  part->set_KOT_inspector_page(3);
  part->KOT_reset_inspector_page();
  EXPECT_EQ(part->get_KOT_inspector_page(), 0u);
}

TEST(LightGraphics, AnAttachmentTakesTheOwnersWidgetAndIsNotArchivedHere) {
  ZQ_Ref<KOT_Graphic_Master> owner((new KOT_Graphic_Master)->KOF_init()), graph((new KOT_Graphic_Master)->KOF_init());
  ZQ_Ref<ZQ_Root> widget((new ZQ_Root)->KOF_init());
  owner->set_KOT_widget(widget.get());
  ZQ_Ref<KOT_Graphic_Attachment> attachment(static_cast<KOT_Graphic_Attachment *>((new KOT_Graphic_Attachment)->KOF_init()));
  attachment->KOT_attach_graph_owner_graphic(graph.get(), nullptr);
  EXPECT_EQ(attachment->get_KOT_page_widget(), nullptr);
  attachment->KOT_attach_graph_owner_graphic(graph.get(), owner.get());
  EXPECT_EQ(attachment->get_KOT_page_widget(), widget.get());
  EXPECT_EQ(attachment->get_KOT_attached_owner_graphic(), owner.get());
  EXPECT_EQ(attachment->get_KOT_attached_graph(), graph.get());
  const std::string err = stderr_of([&] { encode(attachment.get(), TEXT); });
  EXPECT_NE(err.find("need to implement."), std::string::npos) << err;
}

TEST(LightGraphics, TraitsAndTheLayoutHelperStartAsTheirClassesSay) {
  ZQ_Ref<KOT_Local_Client_Traits> local(static_cast<KOT_Local_Client_Traits *>((new KOT_Local_Client_Traits)->KOF_init()));
  local->does_suppress_auto_focus = 1;
  EXPECT_EQ(local->get_KOT_does_suppress_auto_focus(), 0) << "the desktop never suppresses";
  ZQ_Ref<KOT_Flag_Holder_Variant> variant(static_cast<KOT_Flag_Holder_Variant *>((new KOT_Flag_Holder_Variant)->KOF_init()));
  variant->set_KOT_does_suppress_auto_focus(1);
  EXPECT_EQ(variant->get_KOT_does_suppress_auto_focus(), 1);
  ZQ_Ref<KOT_Model_Helper> helper(static_cast<KOT_Model_Helper *>((new KOT_Model_Helper)->KOF_init()));
  EXPECT_TRUE(same(helper->get_KOT_layout_page_rectangle(), KOT_Rectangle{{0, 0}, {100, 100}}));
  ZQ_Ref<ZQ_Root> document((new ZQ_Root)->KOF_init());
  ZQ_Ref<KOT_Model_Helper> with_document((new KOT_Model_Helper)->KOT_init_with_document(document.get()));
  EXPECT_TRUE(same(with_document->get_KOT_layout_view_rectangle(), KOT_Rectangle{}));
  EXPECT_EQ(with_document->get_KOT_document(), document.get());
}

}  // namespace light_graphics_test
