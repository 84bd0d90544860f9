// The layer's drawing: its children then the selection's markers, the
// rubber band and the emphasis pulse against a reference image, and the
// cache role a layer takes through a gesture.

#include "engine/tests/layer_edit_test_internal.h"
#include "engine/canvas/hk_page_layer_interface.h"

using namespace layer_edit_test;

// Builds small scenes of a layer with graphics, drives the layer through its edit part and reads
// back the result in one of three ways: as recorded drawing calls, as pixels, or as requests noted
// by a test cache. Selection, tracking state and emphasis are set on the edit part and then show
// in what the draw part draws. Cache roles carry over from one pass to the next, and an unchanged
// role asks for no renders, so the table tests reset the role before a pass. Tests that install an
// event loop or a page of their own take it off again before they end.
TEST(LayerDrawing, TheChildrenThenTheSelectionsMarkersAreDrawn) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  // Each call records into a fresh context, so a returned text holds one whole drawing and two
  // texts can be compared from their first character.
  auto drawn = [&] {
    ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
    c->culling = 0;
    s.layer->draw_part->HK_draw_in_context(c.get());
    return KOF_text(c->get_HK_recorded_calls());
  };
  // The baseline has to be taken before anything is selected; the later checks use it both as the
  // expected prefix and as the expected full text.
  const std::string plain = drawn();
  EXPECT_NE(plain.find("fill"), std::string::npos) << plain;
  s.edit()->HK_select_all();
  ASSERT_EQ(a->edit_part->get_KOT_is_selected(), 1);
  const std::string marked = drawn();
  EXPECT_EQ(marked.compare(0, plain.size(), plain), 0);  // the children first, as before
  EXPECT_GT(marked.size(), plain.size());                  // then the markers
  // Outside editing the markers are not drawn.
  s.edit()->set_HK_interaction_mode(HK_INTERACTION_QUALIFIER_ONLY);
  EXPECT_EQ(drawn(), plain);
}

// Checks the brightness curve by itself first, then the life of a pulse: start, extension, tick,
// stop, and the forced end when the layer is emptied.
TEST(LayerEmphasis, ThePulseRisesAndFallsAndARepeatExtendsIt) {
  struct Case {
    uint32_t counter;
    // Counting starts at 1, where the pulse is still invisible. The rise is even, 0.07 a step:
    // counter 6 is five steps in, giving 0.35, and counter 11 gives 0.7. The fall is not its
    // mirror image: halfway down, at 16, an even fall would give 0.35, but 0.28 is expected.
    double alpha;
  } cases[] = {{1, 0}, {6, 0.35}, {11, 0.7}, {16, 0.28}, {21, 0}};
  for (const Case &k : cases) EXPECT_NEAR(HK_Layer_Edit::HK_emphasis_alpha(k.counter), k.alpha, 1e-12) << k.counter;

  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  ZQ_Ref<KOT_Run_Loop_Driver> driver(
      (new KOT_Run_Loop_Driver)->KOT_init_with_user_facility_holder(nullptr, s.document.get()));
  // The loop is set before emphasising, so that the pulse has something to run its timer on.
  s.document->set_KOT_event_loop(driver.get());
  s.edit()->HK_emphasize_graphic(a);
  EXPECT_EQ(s.edit()->get_HK_emphasized_graphic(), a);
  EXPECT_EQ(s.edit()->get_HK_emphasis_counter(), 1u);
  EXPECT_EQ(s.edit()->get_HK_emphasis_limit(), 60u);
  ASSERT_NE(s.edit()->emphasis_timer, nullptr);
  // The flag sits on the graphic's own edit part, not on the layer's, so starting and stopping a
  // pulse must each update a second object.
  EXPECT_EQ(static_cast<HK_Graphic_Edit *>(a->edit_part)->get_KOT_does_draw_edit_highlight(), 1);
  s.edit()->HK_emphasize_graphic(a);
  // A repeat on the same graphic adds 10 to the limit, 60 to 70, instead of starting over with a
  // new 60.
  EXPECT_EQ(s.edit()->get_HK_emphasis_limit(), 70u);
  // The timer's firing is a tick.
  EXPECT_EQ(s.edit()->emphasis_timer->KOT_fire_if_due(KOF_Time_Value{4000000000u, 0}), 1u);
  // The time passed to the timer lies far ahead, so it counts as due without waiting. One firing
  // moves the counter by exactly one, from 1 to 2.
  EXPECT_EQ(s.edit()->get_HK_emphasis_counter(), 2u);
  // Stopping forgets the graphic and its flag.
  s.edit()->HK_stop_emphasis(nullptr);
  EXPECT_EQ(s.edit()->get_HK_emphasized_graphic(), nullptr);
  EXPECT_EQ(s.edit()->emphasis_timer, nullptr);
  EXPECT_EQ(static_cast<HK_Graphic_Edit *>(a->edit_part)->get_KOT_does_draw_edit_highlight(), 0);
  // Emptying the layer (history command 5) ends a running pulse before its
  // graphic goes.
  s.edit()->HK_emphasize_graphic(a);
  ASSERT_NE(s.edit()->emphasis_timer, nullptr);
  // The pulse is started again first, because the stop above has already cleared it; otherwise the
  // null checks below would hold whatever the command did.
  EXPECT_EQ(s.edit()->KOT_history_command_count(5, 0), 1u);
  EXPECT_EQ(s.edit()->get_HK_emphasized_graphic(), nullptr);
  EXPECT_EQ(s.edit()->emphasis_timer, nullptr);
  // The driver is declared after the scene and so its reference is released first; the document
  // gives up the loop while the driver is still there.
  s.document->set_KOT_event_loop(nullptr);
}

TEST(LayerCaching, ALayerWithoutChildrenTakesRoleZero) {
  Layer_Scene s;
  // Starts from a role other than none so that the reset is visible. The moving state would give a
  // layer with children the role WHOLE, so this also shows that having no children outweighs the
  // gesture.
  s.edit()->set_KOT_cache_role(KOT_CACHE_ROLE_WHOLE);
  s.edit()->set_HK_tracking_state(HK_TRACKING_MOVING);
  s.edit()->HK_assign_cache_role(nullptr);
  EXPECT_EQ(s.edit()->get_KOT_cache_role(), uint32_t(KOT_CACHE_ROLE_NONE));
  // NEVER is the exception: it stays in place even on a layer without children, where WHOLE was
  // replaced by NONE.
  s.edit()->set_KOT_cache_role(KOT_CACHE_ROLE_NEVER);
  s.edit()->HK_assign_cache_role(nullptr);
  EXPECT_EQ(s.edit()->get_KOT_cache_role(), uint32_t(KOT_CACHE_ROLE_NEVER));
}

TEST(LayerDrawing, MarkersRubberBandAndEmphasisMatchTheReferenceImage) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  KOT_Graphic_Master *b = s.add(60, 10, 90, 40);
  // A press and release inside the first graphic selects it, which gives the layer markers to
  // draw.
  s.press(20, 20);
  s.press(20, 20, 0, KOT_EVENT_LEFT_MOUSE_UP);
  // A band dragged (with Shift, keeping the selection) over empty space.
  s.press(100, 70, KOT_SHIFT_KEY_MASK);
  // The band now spans x 55 to 100 and y 50 to 70. No mouse-up follows, because the tracking state
  // must still be the rubber band when the layer is drawn.
  s.press(55, 50, KOT_SHIFT_KEY_MASK, KOT_EVENT_LEFT_MOUSE_DRAGGED);
  ASSERT_EQ(s.edit()->get_HK_tracking_state(), uint32_t(HK_TRACKING_RUBBER_BAND));
  ASSERT_EQ(s.selection(), (std::vector<KOT_Graphic_Master *>{a}));
  // The pulse over the other graphic at its brightest (counter 11).
  s.edit()->HK_emphasize_graphic(b);
  // This test sets no event loop, so the pulse is stepped by hand: it starts at 1, and ten ticks
  // bring it to 11, where the alpha is 0.7.
  for (int i = 0; i < 10; ++i) s.edit()->HK_emphasis_tick(nullptr);
  ASSERT_EQ(s.edit()->get_HK_emphasis_counter(), 11u);
  Pixel_Context p(110, 80);
  s.layer->draw_part->HK_draw_in_context(p.c.get());
  // The highlight is drawn by a separate call into the same context after the layer, so it lies
  // over the children and markers.
  s.edit()->HK_draw_edit_highlight_context(b, p.c.get());
  // Cairo may hold back drawing, so the surface is flushed before its pixels are read directly.
  cairo_surface_flush(p.surface);
  ZQP_Bitmap drawn;
  ASSERT_TRUE(ZQP_pixel_surface_read(p.surface, &drawn));
  const std::string reference_path = std::string(ZQ_TEST_DATA_DIR) + "/layer_marks_reference.png";
  std::vector<uint8_t> png;
  ASSERT_TRUE(ZQP_image_write(drawn, ZQP_IMAGE_PNG, {}, &png));
  // With this variable set, the run rewrites the reference from its own drawing before reading it
  // back. The temporary stream closes at the end of the statement, so the file is complete when it
  // is opened below.
  if (std::getenv("ZQ_WRITE_LAYER_REFERENCE"))
    std::ofstream(reference_path, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), png.size());
  std::ifstream in(reference_path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap reference;
  ASSERT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &reference)) << reference_path;
  // Fatal on purpose: the loop below indexes both images with one counter and relies on equal
  // sizes.
  ASSERT_EQ(reference.pixels.size(), drawn.pixels.size());
  size_t differing = 0;
  // Small rasterising differences are tolerated. A value of 100 against 108 passes, 100 against
  // 109 counts as differing, and up to 16 such values are accepted in the whole image.
  for (size_t i = 0; i < drawn.pixels.size(); ++i)
    if (std::abs(int(drawn.pixels[i]) - int(reference.pixels[i])) > 8) ++differing;
  EXPECT_LE(differing, 16u);
  // The selection's markers are part of the picture: without edit marks
  // the same layer draws differently.
  Pixel_Context plain(110, 80);
  plain.c->set_HK_shows_edit_marks(0);
  s.layer->draw_part->HK_draw_in_context(plain.c.get());
  cairo_surface_flush(plain.surface);
  ZQP_Bitmap unmarked;
  ASSERT_TRUE(ZQP_pixel_surface_read(plain.surface, &unmarked));
  size_t marked = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i) marked += drawn.pixels[i] != unmarked.pixels[i];
  EXPECT_GT(marked, 0u);
  s.edit()->HK_stop_emphasis(nullptr);
}

namespace layer_edit_test {

// A page-image cache that notes its mode and the renders asked of it.
class ZQT_Role_Cache : public KOT_Page_Image_Cache {
  ZQ_DECLARE_CLASS(ZQT_Role_Cache)
 public:
  // Starts at a value that none of the tests expects, so a pass that never sets the mode cannot
  // look like one that chose 0, 1 or 2.
  uint32_t mode = 99;
  // Keeps requests in the order they arrive, which the tests compare. The pointers are borrowed,
  // so the graphics must outlive their use here.
  std::vector<ZQ_Root *> rendered;
  void KOT_set_caching_mode(uint32_t value) override { mode = value; }
  // Only notes the request: no image is made and no cache state changes, so the tests set image
  // states themselves.
  void KOT_cache_graphic_async(ZQ_Root *graphic) override { rendered.push_back(graphic); }
};
ZQ_DEFINE_CLASS(ZQT_Role_Cache, KOT_Page_Image_Cache, {}, {})

}  // namespace layer_edit_test

TEST(LayerCaching, TheRoleFollowsTheGestureAndTheCachesList) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  KOT_Graphic_Master *b = s.add(60, 10, 90, 40);
  ZQ_Ref<layer_edit_test::ZQT_Role_Cache> cache(
      static_cast<layer_edit_test::ZQT_Role_Cache *>((new layer_edit_test::ZQT_Role_Cache)->KOF_init()));
  // This is the cache's own list, not a copy: what is appended here is what the next role
  // assignment sees.
  KOF_Object_Array *chain = cache->get_KOT_cache_chain();
  // While idle, the list decides: the layer alone is cached whole, the layer listed after its
  // child gives CHILDREN, and the child alone gives SOME_CHILDREN. With an empty list, the gesture
  // decides. Moving gives the role WHOLE with mode 0, yet the renders asked for are those of the
  // children, not of the layer.
  struct Case {
    uint32_t tracking;
    std::vector<ZQ_Root *> listed;
    uint32_t role, mode;
    bool whole;
  } cases[] = {
      {HK_TRACKING_IDLE, {s.layer.get()}, KOT_CACHE_ROLE_CACHING, 2, true},
      {HK_TRACKING_IDLE, {a, s.layer.get()}, KOT_CACHE_ROLE_CHILDREN, 2, false},
      {HK_TRACKING_IDLE, {a}, KOT_CACHE_ROLE_SOME_CHILDREN, 2, false},
      {HK_TRACKING_MOVING, {}, KOT_CACHE_ROLE_WHOLE, 0, false},
      {HK_TRACKING_RUBBER_BAND, {}, KOT_CACHE_ROLE_CACHING, 2, true},
  };
  for (const Case &k : cases) {
    chain->KOF_remove_all_elements();
    for (ZQ_Root *listed : k.listed) KOF_object_array_append(chain, listed);
    cache->rendered.clear();
    // Without this reset, a case with the same role as the one before it would ask for no renders
    // and the comparison below would fail.
    s.edit()->cache_role = KOT_CACHE_ROLE_NONE;
    s.edit()->set_HK_tracking_state(k.tracking);
    s.edit()->HK_assign_cache_role(cache.get());
    EXPECT_EQ(s.edit()->cache_role, k.role) << k.tracking << "/" << k.listed.size();
    EXPECT_EQ(cache->mode, k.mode) << k.role;
    // Cached whole, the layer is the one render; else its children are.
    const std::vector<ZQ_Root *> expected =
        k.whole ? std::vector<ZQ_Root *>{s.layer.get()} : std::vector<ZQ_Root *>{a, b};
    EXPECT_EQ(cache->rendered, expected) << k.role;
  }
  // The same role again asks nothing more.
  cache->rendered.clear();
  // The state is still that of the last case, rubber band with an empty list, so the role comes
  // out as CACHING again and no request is made.
  s.edit()->HK_assign_cache_role(cache.get());
  EXPECT_TRUE(cache->rendered.empty());
  s.edit()->set_HK_tracking_state(HK_TRACKING_IDLE);
  // With vertex-index passes the links before and after the children are
  // cached as two pairs of their own.
  static_cast<HK_Layer_Draw *>(s.layer->draw_part)->set_HK_has_vertex_index_passes(1);
  chain->KOF_remove_all_elements();
  // Child first, then layer, as in the second table row, so the children are cached one by one.
  KOF_object_array_append(chain, a);
  KOF_object_array_append(chain, s.layer.get());
  s.edit()->cache_role = KOT_CACHE_ROLE_NONE;
  cache->rendered.clear();
  s.edit()->HK_assign_cache_role(cache.get());
  ASSERT_NE(s.edit()->get_HK_before_draw_pair(), nullptr);
  ASSERT_NE(s.edit()->get_HK_after_draw_pair(), nullptr);
  // Two children plus two pairs make four requests. The children come first, at 0 and 1, so the
  // pair for the links before them is at index 2.
  EXPECT_EQ(cache->rendered.size(), 4u);
  EXPECT_EQ(cache->rendered[2], static_cast<ZQ_Root *>(s.edit()->get_HK_before_draw_pair()));
  // Children cached one by one: invalidating reaches each child's image;
  // clearing drops the pairs and the role.
  a->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_VALID);
  // Both images start out valid, so the checks can tell them apart: the child's must change, while
  // the layer's own must stay as it was.
  s.layer->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_VALID);
  s.edit()->KOT_invalidate_cached_image(nullptr);
  EXPECT_NE(a->bounds_part->get_KOT_image_cache_state(), uint32_t(KOT_IMAGE_CACHE_VALID));
  EXPECT_EQ(s.layer->bounds_part->get_KOT_image_cache_state(), uint32_t(KOT_IMAGE_CACHE_VALID));
  s.edit()->KOT_clear_cached_image(nullptr);
  EXPECT_EQ(s.edit()->get_HK_before_draw_pair(), nullptr);
  EXPECT_EQ(s.edit()->cache_role, uint32_t(KOT_CACHE_ROLE_NONE));
  static_cast<HK_Layer_Draw *>(s.layer->draw_part)->set_HK_has_vertex_index_passes(0);
  chain->KOF_remove_all_elements();
}

TEST(LayerCaching, RefreshAndRebuildCacheTheLayerWholeOnlyByItsOwnImage) {
  Layer_Scene s;
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  KOT_Graphic_Master *b = s.add(60, 10, 90, 40);
  ZQ_Ref<layer_edit_test::ZQT_Role_Cache> cache(
      static_cast<layer_edit_test::ZQT_Role_Cache *>((new layer_edit_test::ZQT_Role_Cache)->KOF_init()));
  // A refresh keeps the layer whole if it has an image of its own, valid or stale; a rebuild does
  // so only if that image is stale. A valid image therefore gives CACHING on refresh but CHILDREN
  // on rebuild. The last row must stay last, since the check after the loop reads the image state
  // it leaves behind.
  struct Case {
    bool rebuild;
    uint32_t own_image;
    uint32_t role;
    bool whole;
  } cases[] = {
      {false, KOT_IMAGE_CACHE_VALID, KOT_CACHE_ROLE_CACHING, true},
      {false, KOT_IMAGE_CACHE_STALE, KOT_CACHE_ROLE_CACHING, true},
      {false, KOT_IMAGE_CACHE_NONE, KOT_CACHE_ROLE_CHILDREN, false},
      {true, KOT_IMAGE_CACHE_STALE, KOT_CACHE_ROLE_CACHING, true},
      {true, KOT_IMAGE_CACHE_VALID, KOT_CACHE_ROLE_CHILDREN, false},
  };
  for (const Case &k : cases) {
    cache->rendered.clear();
    s.edit()->cache_role = KOT_CACHE_ROLE_NONE;
    s.layer->bounds_part->set_KOT_image_cache_state(k.own_image);
    // The children get the same states in every case, one stale and one valid, so only the layer's
    // image and the kind of pass vary.
    a->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_STALE);
    b->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_VALID);
    if (k.rebuild) s.edit()->HK_assign_cache_role_for_rebuild(cache.get());
    else s.edit()->HK_assign_cache_role_for_refresh(cache.get());
    EXPECT_EQ(s.edit()->cache_role, k.role) << k.rebuild << "/" << k.own_image;
    if (k.whole) {
      EXPECT_EQ(cache->rendered, std::vector<ZQ_Root *>{s.layer.get()}) << k.rebuild << "/" << k.own_image;
    } else {
      // Each child took the same pass: never the layer whole.
      EXPECT_EQ(std::count(cache->rendered.begin(), cache->rendered.end(), s.layer.get()), 0);
    }
  }
  // A rebuild that hands the pass on clears the layer's own image first.
  EXPECT_NE(s.layer->bounds_part->get_KOT_image_cache_state(), uint32_t(KOT_IMAGE_CACHE_VALID));
  // Without children both take role 0.
  Layer_Scene empty;
  // Set to WHOLE before each of the two calls, so that NONE can only come from the call under
  // test.
  empty.edit()->cache_role = KOT_CACHE_ROLE_WHOLE;
  empty.edit()->HK_assign_cache_role_for_refresh(cache.get());
  EXPECT_EQ(empty.edit()->cache_role, uint32_t(KOT_CACHE_ROLE_NONE));
  empty.edit()->cache_role = KOT_CACHE_ROLE_WHOLE;
  empty.edit()->HK_assign_cache_role_for_rebuild(cache.get());
  EXPECT_EQ(empty.edit()->cache_role, uint32_t(KOT_CACHE_ROLE_NONE));
  // Both passes must also be found by selector name; the trailing colon belongs to the name and
  // stands for the one argument, the cache.
  for (const char *name : {"HK_assign_cache_role_for_refresh:", "HK_assign_cache_role_for_rebuild:"})
    EXPECT_TRUE(s.edit()->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
}

namespace layer_edit_test {

// A page layer that keeps the emphasis owner as the engine's page does.
class ZQT_Owner_Page : public KOT_Page_Layer, public HK_Page_Layer_Interface {
  ZQ_DECLARE_CLASS(ZQT_Owner_Page)
 public:
  // A borrowed pointer, null while no pulse is running on the page.
  KOT_Graphic_Master *owner = nullptr;
  KOT_Graphic_Master *get_HK_emphasis_owner() override { return owner; }
  void set_HK_emphasis_owner(KOT_Graphic_Master *value) override { owner = value; }
};
ZQ_DEFINE_CLASS(ZQT_Owner_Page, KOT_Page_Layer, {}, {})

}  // namespace layer_edit_test

TEST(LayerEmphasis, OnePulseRunsOnAPageAndItsOwnerIsRecorded) {
  Layer_Scene s, other;
  ZQ_Ref<layer_edit_test::ZQT_Owner_Page> page(static_cast<layer_edit_test::ZQT_Owner_Page *>(
      (new layer_edit_test::ZQT_Owner_Page)->KOT_init_with_view_master(s.view.get())));
  page->set_KOT_document(s.document.get());
  // The two scenes have separate views and documents; pointing both views at one page is what
  // makes their layers compete for a single pulse.
  s.view->page_layer = page.get();
  other.view->page_layer = page.get();
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  KOT_Graphic_Master *b = other.add(10, 10, 40, 40);
  ZQ_Ref<KOT_Run_Loop_Driver> driver(
      (new KOT_Run_Loop_Driver)->KOT_init_with_user_facility_holder(nullptr, s.document.get()));
  s.document->set_KOT_event_loop(driver.get());
  other.document->set_KOT_event_loop(driver.get());
  other.edit()->HK_emphasize_graphic(b);
  // The owner is the layer whose edit part runs the pulse, not the graphic being emphasised.
  EXPECT_EQ(page->owner, other.layer.get());
  // The caching mode follows a running pulse.
  ZQ_Ref<layer_edit_test::ZQT_Role_Cache> cache(
      static_cast<layer_edit_test::ZQT_Role_Cache *>((new layer_edit_test::ZQT_Role_Cache)->KOF_init()));
  // This layer has no pulse itself; the one running belongs to the other layer. Mode 1 instead of
  // the idle 2 shows that the page's owner is consulted, not just the layer's own state.
  s.edit()->HK_assign_cache_role(cache.get());
  EXPECT_EQ(cache->mode, 1u);
  // Emphasising on this layer stops the other layer's pulse.
  s.edit()->HK_emphasize_graphic(a);
  EXPECT_EQ(other.edit()->get_HK_emphasized_graphic(), nullptr);
  EXPECT_EQ(other.edit()->emphasis_timer, nullptr);
  EXPECT_EQ(page->owner, s.layer.get());
  s.edit()->HK_stop_emphasis(nullptr);
  EXPECT_EQ(page->owner, nullptr);
  s.document->set_KOT_event_loop(nullptr);
  other.document->set_KOT_event_loop(nullptr);
  // The views outlive the local page, so they get their own pages back before it is released.
  s.view->page_layer = s.page.get();
  other.view->page_layer = other.page.get();
}

// Showing a layer in the inspector while the navigator is shown ends the
// page's pulse and has the navigator list the graphics anew.
TEST(LayerEmphasis, TheInspectorShownBesideTheNavigatorEndsThePulse) {
  Layer_Scene s;
  ZQ_Ref<layer_edit_test::ZQT_Owner_Page> page(static_cast<layer_edit_test::ZQT_Owner_Page *>(
      (new layer_edit_test::ZQT_Owner_Page)->KOT_init_with_view_master(s.view.get())));
  ZQ_Ref<ZQT_Selector_Document> document(
      static_cast<ZQT_Selector_Document *>((new ZQT_Selector_Document)->KOF_init()));
  ZQ_Ref<ZQT_Navigator> navigator(static_cast<ZQT_Navigator *>((new ZQT_Navigator)->KOF_init()));
  // The layer reaches the navigator through its page's document, so the page is tied to this
  // document and not to the scene's own.
  page->set_KOT_document(document.get());
  s.view->page_layer = page.get();
  KOT_Graphic_Master *a = s.add(10, 10, 40, 40);
  ZQ_Ref<KOT_Run_Loop_Driver> driver(
      (new KOT_Run_Loop_Driver)->KOT_init_with_user_facility_holder(nullptr, document.get()));
  document->set_KOT_event_loop(driver.get());
  s.edit()->HK_emphasize_graphic(a);
  s.edit()->KOT_show_in_inspector(nullptr);
  EXPECT_EQ(s.edit()->get_HK_emphasized_graphic(), a);  // no navigator: the pulse goes on
  // Only the navigator changes between the two identical calls, so the different outcome is due to
  // it alone.
  document->navigator = navigator.get();
  s.edit()->KOT_show_in_inspector(nullptr);
  EXPECT_EQ(s.edit()->get_HK_emphasized_graphic(), nullptr);
  EXPECT_EQ(s.edit()->emphasis_timer, nullptr);
  // Exactly one refresh: the first call came before the navigator was attached and could not
  // count.
  EXPECT_EQ(navigator->refreshes, 1);
  document->set_KOT_event_loop(nullptr);
  s.view->page_layer = s.page.get();
}
