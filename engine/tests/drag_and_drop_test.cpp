// Dragging graphics between pages as copies: which layers take drops, the
// dragged graphic's definition on the drag pasteboard, the drop inserting
// it selected, and the start of a session (or its abandonment without an
// image).
#include "engine/canvas/hk_drag_and_drop.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/core/zq_method.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "platform/ui/drag/zqp_drag_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drag_and_drop_test {

// A white 400 x 300 page with its active layer and that layer's edit part. Each pointer is taken
// from the one before and stays null if that one is null, so a test that asserts edit has checked
// the whole chain.
struct Drag_Scene {
  Shared_Facility_Scope shared;
  // Read by the member initializer, which runs before the constructor body sets mode 1. The
  // destructor puts this value back.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Graphic_Document> document;
  KOT_View_Master *view = nullptr;
  KOT_Page_Layer *page = nullptr;
  KOT_Graphic_Master *layer = nullptr;
  HK_Layer_Edit *edit = nullptr;
  ZQ_Ref<HK_Simple_Content_Index> index;

  Drag_Scene() {
    KOT_set_run_mode(1);
    document = ZQ_Ref<HK_Graphic_Document>(HK_new_white_page_document(400, 300));
    view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    page = view ? view->get_KOT_page_layer() : nullptr;
    layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
    edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part()) : nullptr;
    if (layer) index = ZQ_Ref<HK_Simple_Content_Index>((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  }
  // The body runs before the members are released, so the edit part can still be asked for its
  // copy service. Without the clearing, a graphic written by one test could be dropped in the
  // next.
  ~Drag_Scene() {
    // The drag pasteboard is the process's: left empty.
    if (auto *service = dynamic_cast<KOT_Copy_Service *>(edit ? edit->get_HK_drop_copy_service() : nullptr))
      service->KOT_clear_contents_and_provider();
    KOT_set_run_mode(saved_mode);
  }
  // Makes a 60 x 40 rectangle under the active layer. With with_bounds false the source frame is
  // set but not pulled into the draw part, and a drag of such a graphic gets no image.
  KOT_Graphic_Master *rectangle(bool with_bounds) {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
    g->source_part->HK_set_frame({{20, 30}, {80, 70}});
    if (with_bounds) g->draw_part->HK_pull_source_data();
    index->HK_register_graphic(g);
    return g;
  }
  // A layer without a list of children counts as empty.
  uint32_t count() const {
    HK_Graphic_List *list = HK_children_of(layer);
    return list ? list->get_HK_graphic_count() : 0;
  }
  // Sets what a drag needs except the copy service. A test that calls the session callbacks
  // itself, without HK_start_with_event, has to set that too.
  ZQ_Ref<HK_Drag_Source> source_for(KOT_Graphic_Master *graphic) {
    ZQ_Ref<HK_Drag_Source> source(static_cast<HK_Drag_Source *>((new HK_Drag_Source)->KOF_init()));
    source->HK_set_dragged_graphic(graphic);
    source->HK_set_source_edit(edit);
    source->HK_set_page_layer(page);
    return source;
  }
};

}  // namespace drag_and_drop_test

using namespace drag_and_drop_test;

TEST(DragAndDrop, LayersInModes0_2And5RefuseEveryDropAndTheOthersCopy) {
  Drag_Scene scene;
  ASSERT_NE(scene.edit, nullptr);
  auto *destination = dynamic_cast<HK_Drag_Destination *>(scene.edit->KOT_handle_dragging_info(nullptr));
  ASSERT_NE(destination, nullptr);
  // The second call must return the same object, so the destination can be kept in a variable
  // while the mode changes below.
  EXPECT_EQ(scene.edit->KOT_handle_dragging_info(nullptr), destination) << "made once";
  EXPECT_EQ(destination->get_HK_layer_edit(), scene.edit);
  const uint32_t saved = scene.edit->get_HK_interaction_mode();
  // Indexed by mode: 0, 2 and 5 refuse, 1, 3 and 4 accept. The answer is read again on each call,
  // so changing the edit part's mode is enough.
  const uint64_t expected[] = {0, 1, 0, 1, 1, 0};
  for (uint32_t mode = 0; mode < 6; ++mode) {
    scene.edit->set_HK_interaction_mode(mode);
    EXPECT_EQ(destination->KOT_can_accept_drag_from(nullptr), expected[mode]) << mode;
    EXPECT_EQ(destination->draggingEntered(nullptr), expected[mode]) << mode;
    EXPECT_EQ(destination->draggingUpdated(nullptr), expected[mode]) << mode;
    // The image drag helper's question, sent by name.
    uint8_t accepts = 9;
    ZQ_Root *helper = nullptr;
    void *args[] = {&helper};
    // The answer starts as 9, which is neither result, so a call that never wrote it would fail
    // the next check. The argument array holds the address of the argument, not the argument
    // itself.
    ASSERT_TRUE(destination->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_accepts_drag_from:"), "C@", args, &accepts));
    EXPECT_EQ(accepts, expected[mode] ? 1 : 0) << mode;
  }
  // An event qualifier in force refuses only on a page that uses them.
  scene.edit->set_HK_interaction_mode(HK_INTERACTION_EDITING);
  ZQ_Ref<ZQ_Root> qualifier((new ZQ_Root)->KOF_init());
  scene.edit->set_HK_event_qualifier(qualifier.get());
  // The page's own setting is kept and put back below, since both values are tried here.
  const uint8_t uses = scene.page->get_KOT_does_use_event_qualifiers();
  scene.page->set_KOT_does_use_event_qualifiers(0);
  EXPECT_EQ(destination->KOT_can_accept_drag_from(nullptr), 1u);
  scene.page->set_KOT_does_use_event_qualifiers(1);
  EXPECT_EQ(destination->KOT_can_accept_drag_from(nullptr), 0u);
  scene.page->set_KOT_does_use_event_qualifiers(uses);
  // Taken off the edit part before the local reference ends, so the scene is not torn down with
  // the qualifier still in force.
  scene.edit->set_HK_event_qualifier(nullptr);
  scene.edit->set_HK_interaction_mode(saved);
  // Sent by the window system's names.
  EXPECT_TRUE(destination->KOF_responds_to_selector(ZQ_SEL("concludeDragOperation:")));
  ZQ_Ref<HK_Drag_Destination> loose(static_cast<HK_Drag_Destination *>((new HK_Drag_Destination)->KOF_init()));
  EXPECT_EQ(loose->KOT_can_accept_drag_from(nullptr), 0u) << "no layer";
}

// The test plays the window system: it calls the source's begin, the destination's drop and the
// source's end in that order, with a null session throughout.
TEST(DragAndDrop, TheSessionWritesTheDefinitionAndADropInsertsACopyAtTheMappedPoint) {
  Drag_Scene scene;
  ASSERT_NE(scene.edit, nullptr);
  KOT_Graphic_Master *dragged = scene.rectangle(true);
  // Counted after the dragged rectangle is added, so a rise of one can come from the drop alone.
  const uint32_t before = scene.count();
  ZQ_Ref<HK_Drag_Source> source = scene.source_for(dragged);
  auto *service = dynamic_cast<KOT_Copy_Service *>(scene.edit->get_HK_drop_copy_service());
  ASSERT_NE(service, nullptr);
  // Source and destination must share this service: the source writes to it and the drop reads
  // from it.
  source->set_HK_drag_copy_service(service);
  EXPECT_EQ(source->draggingSession_sourceOperationMaskForDraggingContext(nullptr, 0), HK_DRAG_OPERATION_COPY);
  EXPECT_EQ(source->draggingSession_sourceOperationMaskForDraggingContext(nullptr, 1), HK_DRAG_OPERATION_COPY);
  EXPECT_EQ(source->ignoreModifierKeysForDraggingSession(nullptr), 1);
  // This step puts the definition on the pasteboard. It has to come before the drop, which has no
  // other way to learn what was dragged, as its info is null.
  source->draggingSession_willBeginAtPoint(nullptr, {0, 0});
  auto *destination = static_cast<HK_Drag_Destination *>(scene.edit->KOT_handle_dragging_info(nullptr));
  destination->HK_drop_record_at_point(nullptr, {150, 120});
  ASSERT_EQ(scene.count(), before + 1);
  HK_Graphic_List *list = HK_children_of(scene.layer);
  // A dropped graphic is added at the end of the layer's list, so it is found at count - 1.
  KOT_Graphic_Master *dropped = list->HK_graphic_at_index(list->get_HK_graphic_count() - 1);
  EXPECT_NE(dropped, dragged) << "a copy";
  ASSERT_NE(dropped->edit_part, nullptr);
  EXPECT_EQ(dropped->edit_part->get_KOT_size_state(), 2u) << "made editable by the insertion";
  // Its corner is at the drop point as the layer maps it.
  KOG_Point expected = {150, 120};
  // The mapping changes the point in place. Without one, the drop point is expected as it stands.
  if (HK_Coordinate_Mapping *mapping = static_cast<HK_Graphic_Draw *>(scene.layer->draw_part)->get_HK_coordinate_mapping())
    mapping->HK_point_to_view(&expected);
  EXPECT_NEAR(dropped->bounds_part->bounds.graphic.minimum.x, expected.x, 1e-6);
  EXPECT_NEAR(dropped->bounds_part->bounds.graphic.minimum.y, expected.y, 1e-6);
  // The session's end clears the pasteboard: a drop then inserts nothing.
  source->draggingSession_endedAtPoint_operation(nullptr, {0, 0}, HK_DRAG_OPERATION_COPY);
  // The same call that inserted a copy above; the count staying at before + 1 shows that the
  // difference is the emptied pasteboard.
  destination->HK_drop_record_at_point(nullptr, {150, 120});
  EXPECT_EQ(scene.count(), before + 1);
}

TEST(DragAndDrop, ADragStartsASessionOfTheCopyServiceOrIsAbandonedWithoutAnImage) {
  Drag_Scene scene;
  ASSERT_NE(scene.edit, nullptr);
  std::vector<KOT_Drag_Session_Request> requests;
  // The starter is set for the whole process and captures a local vector by reference, so it must
  // be replaced before this test returns. Returning 1 reports a started session.
  KOT_set_drag_session_starter([&](const KOT_Drag_Session_Request &request) {
    requests.push_back(request);
    return uint8_t(1);
  });
  // The page's host view starts it; a page without one starts nothing.
  ZQ_Ref<KOT_Widget_Host_View> host(static_cast<KOT_Widget_Host_View *>(
      (new KOT_Widget_Host_View)->KOI_init_with_frame({{0, 0}, {400, 300}})));
  ZQ_Root *saved_host = scene.page->get_KOT_host_view();
  scene.page->set_KOT_host_view(host.get());
  // This rectangle has its bounds, so its drag reaches the starter. The next one is made without
  // them to take the path that gives up.
  ZQ_Ref<HK_Drag_Source> drawn = scene.source_for(scene.rectangle(true));
  drawn->HK_start_with_event(nullptr);
  ZQ_Ref<HK_Drag_Source> unmeasured = scene.source_for(scene.rectangle(false));
  const std::string said = stderr_of([&] { unmeasured->HK_start_with_event(nullptr); });
  // The page gets its own host view back before the checks, so a failed ASSERT below cannot skip
  // it.
  scene.page->set_KOT_host_view(saved_host);
  KOT_set_drag_session_starter({});
  EXPECT_NE(said.find("Unable to make drag image so aborting drag."), std::string::npos) << said;
  // Two drags were started but one request arrived: the drag without an image stopped before the
  // starter was called.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].source, drawn.get());
  EXPECT_EQ(requests[0].copy_service, scene.edit->get_HK_drop_copy_service());
  EXPECT_EQ(requests[0].view, host.get());
  EXPECT_EQ(requests[0].frame.minimum.x, drawn->get_HK_drag_graphic()->bounds_part->bounds.graphic.minimum.x);
}

TEST(DragAndDrop, AfterStartUpADragFromAPageRunsThePlatformDragSession) {
  Drag_Scene scene;
  ASSERT_NE(scene.edit, nullptr);
  // No starter is set by the test itself this time; the class setup is what connects a drag to the
  // platform session. The empty starter set below undoes it for later tests.
  HK_drag_and_drop_class_setup(1);
  ZQ_Ref<KOT_Widget_Host_View> host(static_cast<KOT_Widget_Host_View *>(
      (new KOT_Widget_Host_View)->KOI_init_with_frame({{0, 0}, {400, 300}})));
  ZQ_Root *saved_host = scene.page->get_KOT_host_view();
  scene.page->set_KOT_host_view(host.get());
  // The session is shared, so it is reset before the drag. Otherwise a state left by an earlier
  // drag could pass for this one.
  ZQP_Drag_Session *session = KOT_current_platform_drag_session();
  *session = ZQP_Drag_Session{};
  ZQ_Ref<HK_Drag_Source> drawn = scene.source_for(scene.rectangle(true));
  drawn->HK_start_with_event(nullptr);
  scene.page->set_KOT_host_view(saved_host);
  KOT_set_drag_session_starter({});
  EXPECT_TRUE(session->is_dragging);
  const KOT_Rectangle image = drawn->get_HK_drag_graphic()->bounds_part->bounds.graphic;
  // With a null event there is no exact pointer position to expect, so the start is only held to
  // be no lower than the image's minimum corner.
  EXPECT_GE(session->start_x, image.minimum.x);
  EXPECT_GE(session->start_y, image.minimum.y);
  // Let go: the slide back takes the image home in eight steps.
  ZQP_drag_session_drop(session, 0, 0);
  double x = 0, y = 0;
  // Starts at 1 because the call that ends the loop is a step too: seven calls return true, the
  // eighth returns false, and the total is eight.
  uint32_t steps = 1;
  while (ZQP_drag_session_step(session, &x, &y)) ++steps;
  EXPECT_EQ(steps, ZQP_DRAG_SLIDE_STEPS);
  EXPECT_FALSE(session->is_dragging);
}

namespace drag_and_drop_test {

// A window system's dragging info whose source is given.
class ZQT_Page_Drop_Info : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Page_Drop_Info)
 public:
  // A plain pointer that owns nothing; the test keeps the source in its own reference for as long
  // as the info is used.
  ZQ_Root *source = nullptr;
  ZQ_Root *draggingSource() { return source; }
};
// The table makes the method reachable by its selector name; the C++ declaration alone would not.
const ZQ_Method_Entry k_page_drop_info_methods[] = {
    ZQ_METHOD("draggingSource", &ZQT_Page_Drop_Info::draggingSource),
};
ZQ_DEFINE_CLASS(ZQT_Page_Drop_Info, ZQ_Root, k_page_drop_info_methods, {})

}  // namespace drag_and_drop_test

// The page hands a drag to the layer the dragged graphic's drag type
// names: the active layer's drop target, the root layer's, or none.
TEST(DragAndDrop, ThePageSendsADragToTheLayerItsDragTypeNames) {
  Drag_Scene scene;
  ASSERT_NE(scene.edit, nullptr);
  auto *page = dynamic_cast<HK_Page_Layer *>(scene.page);
  ASSERT_NE(page, nullptr);
  KOT_Graphic_Master *root = page->get_HK_root_layer();
  // The root layer has an edit part and a drop target of its own, separate from the active
  // layer's, so the two results below can be told apart.
  auto *root_edit = root ? dynamic_cast<HK_Layer_Edit *>(root->get_KOT_edit_part()) : nullptr;
  ASSERT_NE(root_edit, nullptr);
  ZQ_Root *active_target = scene.edit->KOT_handle_dragging_info(nullptr);
  ZQ_Root *root_target = root_edit->KOT_handle_dragging_info(nullptr);
  ASSERT_NE(active_target, nullptr);
  ASSERT_NE(root_target, nullptr);

  KOT_Graphic_Master *graphic = scene.rectangle(true);
  ZQ_Ref<HK_Drag_Source> source = scene.source_for(graphic);
  ZQ_Ref<ZQT_Page_Drop_Info> info(static_cast<ZQT_Page_Drop_Info *>((new ZQT_Page_Drop_Info)->KOF_init()));
  // A drag from elsewhere (no engine source) goes to the active layer.
  EXPECT_EQ(page->KOT_handle_dragging_info(info.get()), active_target);
  EXPECT_EQ(page->KOT_handle_dragging_info(nullptr), active_target);
  info->source = source.get();
  // The values sit at and just past the edges: 101 and 103 go to the root layer, 104 to none; 201
  // and 203 go to the active layer, 204 to none. 150 lies between the two groups.
  struct Case {
    uint32_t drag_type;
    ZQ_Root *expected;
  } cases[] = {{2, active_target}, {201, active_target}, {203, active_target}, {1, root_target},
               {101, root_target}, {103, root_target},  {0, nullptr},          {104, nullptr},
               {150, nullptr},     {204, nullptr}};
  for (const Case &k : cases) {
    // The same info and source serve each case and just the graphic's type changes, so the page
    // has to read the type afresh on each call.
    graphic->get_KOT_edit_part()->set_KOT_drag_type(k.drag_type);
    EXPECT_EQ(page->KOT_handle_dragging_info(info.get()), k.expected) << k.drag_type;
  }
  // A kind may drop anywhere unless it says otherwise.
  EXPECT_EQ(HK_Graphic_Edit::HK_drop_scope(), 1u);
}
