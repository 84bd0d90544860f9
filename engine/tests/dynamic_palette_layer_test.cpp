// The placeholder kinds on a layer: a click on a dynamic or a palette
// graphic selects nothing, and the layer editor refuses to drag-create
// either kind with its caution alert.
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/ex_palette.h"
#include "engine/kinds/hk_dynamic.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>

namespace dynamic_palette_layer_test {

// A root layer in a view with a document, drawn through one identity
// mapping, holding the graphics the test places.
struct Placeholder_Layer {
  // Members are destroyed in reverse order, so the layer goes first, while the page, view and
  // mapping that it points to still exist. Keep the layer last.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<HK_Layer> layer;

  Placeholder_Layer() {
    // Data and view rectangles are equal, so a press at (20, 20) lands on (20, 20) in the layer.
    // The maps are updated after both rectangles are set, since they depend on the two together.
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    view->page_layer = page.get();
    layer.reset(zqt_new_layer());
    KOT_set_run_mode(1);
    // The later casts to HK_Layer_Edit are unchecked, so a layer that came with another edit part,
    // or with none, is given the right one here.
    if (!dynamic_cast<HK_Layer_Edit *>(layer->edit_part)) {
      auto *made = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
      made->is_owned = 1;
      // The old part is released here only if its is_owned flag is set; a part without the flag
      // belongs to someone else.
      if (layer->edit_part && layer->edit_part->is_owned) layer->edit_part->KOF_release();
      layer->set_KOT_edit_part(made);
    }
    layer->widget = view.get();
    auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    layer_draw->HK_add_subcoordinate(mapping.get());
    // The mapping just added is the last in the list, so its index is the length less one: 0 if
    // the list was empty before.
    layer_draw->set_HK_current_subcoordinate_index(layer_draw->get_HK_subcoordinates()->length - 1);
    // The edit part must already be in place here. add() later takes the content index from it and
    // uses it without a null check.
    edit()->HK_ensure_edit_helpers();
  }
  // The page is destroyed before the view, so the view's pointer to it is cleared first.
  ~Placeholder_Layer() { view->page_layer = nullptr; }
  HK_Layer_Edit *edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }
  // The kinds keep their geometry against frames: the rectangle is placed
  // in the bounds part directly.
  KOT_Graphic_Master *add(HK_Class_Information *(*information)(), KOT_Rectangle frame) {
    KOT_Graphic_Master *g = information()->HK_new_graphic_with_parent(layer.get());
    EXPECT_NE(g->edit_part, nullptr);
    g->widget = view.get();
    auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
    draw->coordinate_mapping = mapping.get();
    // A filled interior lets a click in the middle of a shape count, not just one on its outline.
    // Not every graphic has attributes, hence the check.
    if (draw->attributes) draw->attributes->fill_mode = HK_FILL_WINDING;
    g->edit_part->does_draw_through_edit_part = 0;
    g->bounds_part->bounds.reference = frame;
    // The pull comes after the mapping and the bounds are set, so that the draw part works from
    // the new values.
    draw->HK_pull_source_data();
    auto *index = static_cast<HK_Layer_Content_Index *>(edit()->get_HK_content_index());
    // Clicks are resolved through this index. The graphic is registered before the part lists are
    // rebuilt, so that the new lists take it in.
    index->HK_register_graphic(g);
    index->HK_rebuild_part_lists();
    return g;
  }
  // Sends one mouse event straight to the edit part's handler and returns the handler's answer. A
  // type other than dragged or up is sent as a press, so a full click takes two calls at the same
  // point.
  uint8_t press(double x, double y, uint32_t type = KOT_EVENT_LEFT_MOUSE_DOWN) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = type;
    e->location = KOT_Point{x, y};
    e->click_count = 1;
    switch (type) {
      case KOT_EVENT_LEFT_MOUSE_DRAGGED: return edit()->KOT_window_mouse_dragged_using_record(e.get());
      case KOT_EVENT_LEFT_MOUSE_UP: return edit()->KOT_window_mouse_up_using_record(e.get());
      default: return edit()->KOT_window_mouse_down_using_record(e.get());
    }
  }
  // Counts the edit part's own list, which holds the selection; child_count() reads the layer's
  // list of children. A refused drag must leave the second at 0.
  uint32_t selected_count() const { return edit()->get_HK_graphic_list()->get_HK_graphic_count(); }
  uint32_t child_count() const { return layer->get_HK_graphic_list()->get_HK_graphic_count(); }
};

// The tools palette's state with a creation tool of a placeholder kind
// chosen.
class ZQT_Placeholder_Selector : public ZQ_Root, public HK_Tool_Source {
  ZQ_DECLARE_CLASS(ZQT_Placeholder_Selector)
 public:
  // The test changes this between passes to choose which kind the creation tool would make.
  ZQ_Class *kind = nullptr;
  // Each entry ends with a semicolon, so a search for "selection tool;" matches a whole entry.
  std::string calls;
  uint32_t get_HK_tool_index() override { return HK_TOOL_FIRST_SLOT; }
  ZQ_Class *get_HK_tool_class() override { return kind; }
  uint32_t get_HK_tool_variant() override { return 0; }
  void HK_select_selection_tool() override { calls += "selection tool;"; }
  void HK_tool_was_used() override { calls += "was used;"; }
};
ZQ_DEFINE_CLASS(ZQT_Placeholder_Selector, ZQ_Root, {}, {})

class ZQT_Placeholder_Document : public KOT_Document {
  ZQ_DECLARE_CLASS(ZQT_Placeholder_Document)
 public:
  // Borrowed: the document does not release it, so the test must keep the selector alive while the
  // document is in use.
  ZQ_Root *selector = nullptr;
  ZQ_Root *get_HK_graphic_selector() { return selector; }
};
// The getter overrides nothing in the base class. The table entry is what makes it reachable by
// name from code that knows just a KOT_Document.
const ZQ_Method_Entry k_placeholder_document_methods[] = {
    ZQ_METHOD("get_HK_graphic_selector", &ZQT_Placeholder_Document::get_HK_graphic_selector),
};
ZQ_DEFINE_CLASS(ZQT_Placeholder_Document, KOT_Document, k_placeholder_document_methods, {})

}  // namespace dynamic_palette_layer_test

using namespace dynamic_palette_layer_test;

TEST(PlaceholderKindsOnALayer, AClickOnThemSelectsNothingButTheRectangleBesideThem) {
  Placeholder_Layer s;
  s.add(&HK_Dynamic::HK_class_information, KOT_Rectangle{{0, 0}, {40, 40}});
  s.add(&EX_Palette::HK_class_information, KOT_Rectangle{{100, 0}, {140, 40}});
  KOT_Graphic_Master *r = s.add(&HK_Rectangle::HK_class_information, KOT_Rectangle{{200, 0}, {240, 40}});
  // The frame is also set through the source part and pulled again, so that source, draw part and
  // bounds agree before the click. The two placeholder kinds would ignore this call.
  r->source_part->HK_set_frame(KOT_Rectangle{{200, 0}, {240, 40}});
  r->draw_part->HK_pull_source_data();
  // The points are the centres of the two placeholders: x = 20 lies within 0 to 40 and x = 120
  // within 100 to 140. A miss therefore cannot come from clicking beside them.
  for (double x : {20.0, 120.0}) {
    s.press(x, 20);
    s.press(x, 20, KOT_EVENT_LEFT_MOUSE_UP);
    EXPECT_EQ(s.selected_count(), 0u) << x;
  }
  // The same click on the rectangle selects it: the layer does hit-test.
  s.press(220, 20);
  s.press(220, 20, KOT_EVENT_LEFT_MOUSE_UP);
  ASSERT_EQ(s.selected_count(), 1u);
  EXPECT_EQ(s.edit()->get_HK_graphic_list()->HK_graphic_at_index(0), r);
}

TEST(PlaceholderKindsOnALayer, DragCreatingEitherKindBringsTheCautionAlert) {
  Placeholder_Layer s;
  ZQ_Ref<ZQT_Placeholder_Selector> selector(
      static_cast<ZQT_Placeholder_Selector *>((new ZQT_Placeholder_Selector)->KOF_init()));
  ZQ_Ref<ZQT_Placeholder_Document> document(
      static_cast<ZQT_Placeholder_Document *>((new ZQT_Placeholder_Document)->KOF_init()));
  // The editor finds the tool in steps: from the page to its document, from there by name to the
  // selector, and from the selector to the chosen kind. A missing link would mean no creation tool
  // and so no alert.
  document->selector = selector.get();
  s.page->set_KOT_document(document.get());
  Console_Reports reports;  // the alert has no interface to load here
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOF_init());
  s.page->set_KOT_selector_manager(manager.get());
  struct Case {
    // The kind to be created, and the edit class that is to be found for it.
    ZQ_Class *kind, *edit;
  } cases[] = {{HK_Dynamic::KOF_class_record(), HK_Dynamic_Edit::KOF_class_record()},
               {EX_Palette::KOF_class_record(), EX_Palette_Edit::KOF_class_record()}};
  for (const Case &k : cases) {
    selector->kind = k.kind;
    // The kind's own edit class gives the refusal.
    EXPECT_EQ(HK_tool_creation_edit_class(k.kind), k.edit) << k.kind->name;
    // Cleared for each pass, so that the entry found at the end was made by this drag.
    selector->calls.clear();
    s.press(10, 10);
    // The drag spans 50 by 40 units, enough for a real graphic. That the layer stays empty is thus
    // due to the kind and not to a drag too small to count.
    s.press(60, 50, KOT_EVENT_LEFT_MOUSE_DRAGGED);
    s.press(60, 50, KOT_EVENT_LEFT_MOUSE_UP);
    EXPECT_EQ(s.child_count(), 0u) << k.kind->name;
    // The page's alert panel was prepared with the refusal.
    auto *alert = dynamic_cast<KOT_Alert_Selector *>(
        manager->KOT_selector_of_class_variant(KOT_Alert_Selector::KOF_class_record(), 1));
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->get_KOT_title_string(), nullptr) << k.kind->name;
    EXPECT_EQ(alert->get_KOT_title_string()->KOF_utf8_value(), "Can Not Drag Create");
    EXPECT_NE(alert->get_KOT_message_string()->KOF_utf8_value().find("only be created from a palette"), std::string::npos);
    // The title is dropped so that the second pass cannot succeed on the text left by the first.
    ZQ_RELEASE(alert->title_string);
    // After a refusal the editor goes back to the selection tool, so the next drag does not run
    // into the same alert.
    EXPECT_NE(selector->calls.find("selection tool;"), std::string::npos) << selector->calls;
  }
  // The document and the selector are declared after the layer fixture and are destroyed before
  // it, so the page lets go of the document here.
  s.page->set_KOT_document(nullptr);
}

TEST(PlaceholderKindsOnALayer, ALayerHoldingThemReadsBackWithEveryChildsKind) {
  Quiet_Log quiet;
  Console_Reports reports;  // the read layer has no view to map through
  Placeholder_Layer s;
  s.add(&HK_Dynamic::HK_class_information, KOT_Rectangle{{0, 0}, {40, 40}});
  s.add(&EX_Palette::HK_class_information, KOT_Rectangle{{100, 0}, {140, 40}});
  s.add(&HK_Rectangle::HK_class_information, KOT_Rectangle{{200, 0}, {240, 40}});
  // Children keep the order in which they were added, so index 0 is the dynamic graphic; the same
  // indexes are used on the layer read back.
  KOT_Graphic_Script *script = s.layer->get_HK_graphic_list()->HK_graphic_at_index(0)->get_KOT_script_part();
  script->set_KOT_program_text(KOF_new_string("2;"));  // takes the reference
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, s.layer.get(), o)));
  // The layer is both the root object and the coder's owner. The reading coder has no owner, so
  // the children must be rebuilt from the text alone.
  w->KOT_encode_root_object(s.layer.get());
  ZQ_Ref<KOT_Dictionary_Coder> r(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o)));
  ZQ_Ref<ZQ_Root> back(r->KOT_decode_root_object_from_string(nullptr, w->get_KOT_encoding()));
  auto *layer = dynamic_cast<HK_Layer *>(back.get());
  ASSERT_NE(layer, nullptr) << KOF_text(w->get_KOT_encoding());
  HK_Graphic_List *list = layer->get_HK_graphic_list();
  ASSERT_EQ(list->get_HK_graphic_count(), 3u);
  EXPECT_EQ(list->HK_graphic_at_index(0)->get_KOF_class(), HK_Dynamic::KOF_class_record());
  EXPECT_EQ(list->HK_graphic_at_index(1)->get_KOF_class(), EX_Palette::KOF_class_record());
  EXPECT_EQ(list->HK_graphic_at_index(2)->get_KOF_class(), HK_Rectangle::KOF_class_record());
  EXPECT_EQ(KOF_text(list->HK_graphic_at_index(0)->get_KOT_script_part()->get_KOT_program_text()), "2;");
  // The palette's edit part returns as its own class and not as the plain base. The fixture set
  // run mode 1 beforehand, and the run mode decides whether a kind's record names an edit part.
  EXPECT_NE(dynamic_cast<EX_Palette_Edit *>(list->HK_graphic_at_index(1)->edit_part), nullptr);
}
