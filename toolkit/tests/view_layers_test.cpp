// The view layers: redisplay counting and event routing of the page layer,
// the selector manager's cache and bulk operations, the animation timer on
// the virtual clock, and the layers' archives. The classes above the
// layers (host view, edit part, selector panels) are doubles.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_drawing_device.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/image/kot_image_data.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panel.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include "toolkit/model/view/kot_view_layers.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "toolkit/tests/support/kot_part_test_support.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace part_test;

// ---------------------------------------------------------------------------
// Doubles.

// A host view: a model view that records what the layers ask of it and
// scales page units by 2.
class ZQT_Layer_Host_View : public KOT_Widget_Host_View {
  // The overrides replace the real drawing and event work with counters and do not call the base
  // class. The factor of 2 makes a rectangle that skipped the conversion to view units easy to
  // notice.
  ZQ_DECLARE_CLASS(ZQT_Layer_Host_View)
 public:
  int displays = 0, rect_displays = 0, key_downs = 0, geometry_changes = 0, unregisters = 0;
  KOT_Rectangle last_rect = {};
  void KOI_display() override { ++displays; }
  void KOI_display_in_rect(KOT_Rectangle r) override {
    ++rect_displays;
    last_rect = r;
  }
  uint8_t KOI_key_down_using_record(KOT_Event_Record *) override {
    // Reports the key as handled, so nothing is passed further on from here.
    ++key_downs;
    return 1;
  }
  void KOT_scale_rectangle_to_view(KOT_Rectangle *r) override {
    r->minimum.x *= 2, r->minimum.y *= 2, r->maximum.x *= 2, r->maximum.y *= 2;
  }
  void KOT_view_geometry_did_change() override { ++geometry_changes; }
  void KOI_unregister_dragged_types() override { ++unregisters; }
};
ZQ_DEFINE_CLASS(ZQT_Layer_Host_View, KOT_Widget_Host_View, {}, {})

// Drawing contexts of both families (an image-data context and an
// interface-kit drawing device) and a page-image cache that log what they
// are asked.
template <class Base>
class ZQT_Logging_Context : public Base {
 public:
  // Each entry ends in a space, so a test can compare the whole sequence of calls as one string,
  // order included.
  std::string log;
  void HK_clip_to_bounds() override { log += "clip "; }
  void HK_reset_graphics_state() override { log += "reset "; }
  void KOT_begin_graphic(ZQ_Root *) override { log += "begin "; }
  void KOT_end_graphic() override { log += "end "; }
};
// The two named subclasses hold the class declarations, while the logging they share stays in the
// template and sits on top of either base class.
class ZQT_Layer_Context : public ZQT_Logging_Context<KOT_Image_Data> {
  ZQ_DECLARE_CLASS(ZQT_Layer_Context)
};
ZQ_DEFINE_CLASS(ZQT_Layer_Context, KOT_Image_Data, {}, {})
class ZQT_Layer_Device : public ZQT_Logging_Context<KOT_Drawing_Device> {
  ZQ_DECLARE_CLASS(ZQT_Layer_Device)
};
ZQ_DEFINE_CLASS(ZQT_Layer_Device, KOT_Drawing_Device, {}, {})

class ZQT_Layer_Cache : public KOT_Page_Image_Cache {
  ZQ_DECLARE_CLASS(ZQT_Layer_Cache)
 public:
  std::string log;
  // Set by the test: the answer the page layer gets when it asks whether the cache has to be
  // rebuilt.
  uint8_t needs = 0;
  void KOT_set_caching_mode(uint32_t mode) override { log += "mode" + std::to_string(mode) + " "; }
  uint8_t KOT_needs_recache() override { return needs; }
  void KOT_invalidate_all() override { log += "invalidate "; }
  void KOT_setup_cache_bounds() override { log += "bounds "; }
  // Logged as "refresh", which is the word to look for in the expected strings.
  void KOT_cache_stale() override { log += "refresh "; }
};
ZQ_DEFINE_CLASS(ZQT_Layer_Cache, KOT_Page_Image_Cache, {}, {})

// An edit part that answers the page layer's events.
class ZQT_Layer_Edit_Part : public KOT_Graphic_Edit {
  // The two event methods are not overrides. The page layer reaches them by selector name through
  // the table below, so a name that differs there would leave the events unanswered.
  ZQ_DECLARE_CLASS(ZQT_Layer_Edit_Part)
 public:
  int downs = 0, keys = 0;
  uint8_t handle_keys = 0;
  uint8_t KOT_window_mouse_down_using_record(KOT_Event_Record *) {
    ++downs;
    return 1;
  }
  void KOT_window_key_down_using_record(KOT_Event_Record *record) {
    ++keys;
    // A key event returns nothing. Its result travels back in the record, where the page layer
    // reads whether the key was used.
    record->is_handled = handle_keys;
  }
};
const ZQ_Method_Entry k_edit_methods[] = {
    ZQ_METHOD("KOT_window_mouse_down_using_record:", &ZQT_Layer_Edit_Part::KOT_window_mouse_down_using_record),
    ZQ_METHOD("KOT_window_key_down_using_record:", &ZQT_Layer_Edit_Part::KOT_window_key_down_using_record),
};
ZQ_DEFINE_CLASS(ZQT_Layer_Edit_Part, KOT_Graphic_Edit, k_edit_methods, {})

// A selector panel that is shown until closed.
class ZQT_Layer_Panel : public KOT_Selector_Panel {
  // A panel whose visible state is a plain field that tests set by hand. Closing clears the field
  // and counts, so closing again can be told from closing once.
  ZQ_DECLARE_CLASS(ZQT_Layer_Panel)
 public:
  uint8_t presented = 0;
  int closes = 0, hides = 0, prepares = 0;
  uint8_t KOT_is_presented() override { return presented; }
  void KOT_close_panel() override {
    presented = 0;
    ++closes;
  }
  void KOT_hide_panel() override { ++hides; }
  void KOT_prepare_panel() override { ++prepares; }
  // Answers 0, so the panel adds nothing of its own to a count of dismissals.
  uint32_t KOT_take_dismissal_count() override { return 0; }
};
ZQ_DEFINE_CLASS(ZQT_Layer_Panel, KOT_Selector_Panel, {}, {})

class ZQT_Other_Layer_Panel : public ZQT_Layer_Panel {
  // Behaves just like its base class and differs only in its class record, which is what the
  // manager's cache looks at.
  ZQ_DECLARE_CLASS(ZQT_Other_Layer_Panel)
};
ZQ_DEFINE_CLASS(ZQT_Other_Layer_Panel, ZQT_Layer_Panel, {}, {})

// An animation layer whose steps take `cost` seconds of the virtual clock.
class ZQT_Timed_Layer : public KOT_Animation_Layer {
  // Lets a step appear to take time without any waiting.
  ZQ_DECLARE_CLASS(ZQT_Timed_Layer)
 public:
  double cost = 0;
  int steps = 0;
  void KOT_perform_animation_step() override {
    ++steps;
    KOT_Animation_Layer::KOT_perform_animation_step();
    // The clock moves after the base step but before this method returns, so the code that called
    // the step sees the cost as time spent inside it.
    ZQP_clock_advance(cost);
  }
};
ZQ_DEFINE_CLASS(ZQT_Timed_Layer, KOT_Animation_Layer, {}, {})

namespace {

// Makes an event record that the caller owns. A character of 0 means a record without text, as
// used for the mouse events.
KOT_Event_Record *record_of(uint32_t character = 0) {
  auto *record = (new KOT_Event_Record)->KOF_init();
  if (character) {
    // The text is created only if the record came without one, so an existing string is filled and
    // not replaced.
    if (!record->characters) record->characters = (new KOF_Widestring)->KOF_init();
    record->characters->KOF_widestring_append_element(character);
  }
  return record;
}

// A view master with a page layer, a coordinate layer and a host view.
struct Page_View {
  // The page layer does not exist until the view has made its layers, so the constructor has to do
  // that before it stores the pointer. The pointer is borrowed from the view and is good only as
  // long as the view lives.
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<ZQT_Layer_Host_View> host{static_cast<ZQT_Layer_Host_View *>((new ZQT_Layer_Host_View)->KOF_init())};
  KOT_Page_Layer *page = nullptr;
  Page_View() {
    view->KOT_make_layers();
    page = view->page_layer;
    page->set_KOT_host_view(host.get());
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Page layer.

TEST(PageLayer, TwoDisplayAllRequestsBetweenDrawsDisplayOnce) {
  Page_View v;
  ZQ_Ref<KOT_Graphic_Master> native_graphic((new KOT_Graphic_Master)->KOF_init());
  // The host view is asked to display only while the page holds an embedded graphic. Without one
  // the request takes another path, which the next test shows.
  v.page->embedded_view_graphics->KOF_object_array_append_element(native_graphic.get());
  v.page->KOT_display_all();
  v.page->KOT_display_all();
  EXPECT_EQ(v.host->displays, 1);
  // Plays the part of the draw. Until it comes, further requests are taken as already covered by
  // the first.
  v.page->KOT_reset_display_requests();
  v.page->KOT_display_all();
  EXPECT_EQ(v.host->displays, 2) << "after the draw resets the count the next request displays";
  // The graphic was declared after v and is released before it. Emptying the list first leaves v
  // no graphic to deal with when it is torn down.
  v.page->embedded_view_graphics->KOF_remove_all_elements();
}

TEST(PageLayer, APageRectangleReachesTheHostViewInViewUnitsOncePerDraw) {
  Page_View v;
  ZQ_Ref<KOT_Graphic_Master> native_graphic((new KOT_Graphic_Master)->KOF_init());
  v.page->embedded_view_graphics->KOF_object_array_append_element(native_graphic.get());
  // The host doubles each corner, so (1, 2)-(3, 4) arrives as (2, 4)-(6, 8). The second rectangle
  // is dropped: it would have left a maximum x of 12.
  v.page->KOT_display_page_rectangle(KOT_Rectangle{{1, 2}, {3, 4}});
  v.page->KOT_display_page_rectangle(KOT_Rectangle{{5, 5}, {6, 6}});
  EXPECT_EQ(v.host->rect_displays, 1);
  EXPECT_EQ(v.host->last_rect.maximum.x, 6);
  EXPECT_EQ(v.host->last_rect.minimum.y, 4);
  v.page->embedded_view_graphics->KOF_remove_all_elements();
  // Without native views the partial display is the subclass's.
  v.page->KOT_reset_display_requests();
  // With the list empty the same call does not reach the host. The base method only prints a
  // notice that it has to be overridden, and the display count stays at 1.
  std::string err = stderr_of([&] { v.page->KOT_display_all(); });
  EXPECT_NE(err.find("need to overload"), std::string::npos) << err;
  EXPECT_EQ(v.host->rect_displays, 1);
}

TEST(PageLayer, WithoutAnActiveLayerEveryEventIsDroppedButTransientPanelsClose) {
  Page_View v;
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOF_init());
  v.page->set_KOT_selector_manager(manager.get());
  // The manager makes the panel and keeps it in its cache, so the test holds a borrowed pointer
  // that must not outlive the manager.
  auto *panel = static_cast<ZQT_Layer_Panel *>(manager->KOT_selector_of_class_variant(ZQT_Layer_Panel::KOF_class_record(), 0));
  panel->presented = 1;
  // The answers below hold only in this state. With an active layer the events would go to its
  // edit part.
  ASSERT_EQ(v.page->active_layer, nullptr);
  // Scrolling is allowed by default, as no layer is there to refuse it.
  EXPECT_EQ(v.page->KOT_does_permit_scrolling(), 1);
  ZQ_Ref<KOT_Event_Record> r(record_of());
  EXPECT_EQ(v.page->KOT_window_mouse_down_using_record(r.get()), 0);
  // Closing comes before the search for an active layer, so it happens even though the event
  // itself is then dropped and answered with 0.
  EXPECT_EQ(panel->closes, 1) << "a mouse down closes the transient panels first";
  EXPECT_EQ(v.page->KOT_window_mouse_up_using_record(r.get()), 0);
  EXPECT_EQ(v.page->KOT_window_mouse_dragged_using_record(r.get()), 0);
  // A null info is accepted here, because nothing looks into it without an active layer.
  EXPECT_EQ(v.page->KOT_handle_dragging_info(nullptr), nullptr);
  v.page->KOT_window_key_up_using_record(r.get());
  v.page->KOT_window_scroll_wheel_using_record(r.get());
  EXPECT_EQ(v.host->key_downs, 0);
}

TEST(PageLayer, EventsReachTheActiveLayersEditPartAndUnhandledEscapeTheHostView) {
  Page_View v;
  ZQ_Ref<KOT_Graphic_Master> layer((new KOT_Graphic_Master)->KOF_init());
  // The edit part is made for the layer but must also be set on it, since events find it through
  // the layer. The test keeps its own reference in a plain pointer and gives it back at the end.
  auto *edit = static_cast<ZQT_Layer_Edit_Part *>((new ZQT_Layer_Edit_Part)->KOT_init_with_master(layer.get()));
  layer->set_KOT_edit_part(edit);
  v.page->set_KOT_active_layer(layer.get());
  ZQ_Ref<KOT_Event_Record> down(record_of());
  EXPECT_EQ(v.page->KOT_window_mouse_down_using_record(down.get()), 1);
  EXPECT_EQ(edit->downs, 1);

  struct Case { uint32_t character; uint8_t handled; int host_key_downs; };
  // Character 27 is Escape. It reaches the host only if the edit part left it unhandled. The
  // letter 'a' does not reach the host even when unhandled, and a handled Escape stops at the edit
  // part.
  const Case cases[] = {{27, 0, 1}, {'a', 0, 0}, {27, 1, 0}};
  for (const Case &c : cases) {
    v.host->key_downs = 0;
    edit->handle_keys = c.handled;
    ZQ_Ref<KOT_Event_Record> key(record_of(c.character));
    v.page->KOT_window_key_down_using_record(key.get());
    EXPECT_EQ(v.host->key_downs, c.host_key_downs) << c.character << " handled " << int(c.handled);
  }
  // The layer lets go of the edit part before the last reference is released, so it is not left
  // with a pointer to a dead object.
  layer->set_KOT_edit_part(nullptr);
  edit->KOF_release();
}

TEST(PageLayer, SelectorsWithoutAManagerAreClearedAndAnswerNo) {
  Page_View v;
  ZQ_Ref<ZQT_Layer_Panel> hit(static_cast<ZQT_Layer_Panel *>((new ZQT_Layer_Panel)->KOF_init()));
  v.page->set_KOT_hit_selector(hit.get());
  v.page->set_KOT_input_selector(hit.get());
  // The return value tells whether something was dismissed, not whether something changed: it is 0
  // without a manager, and yet both selectors are cleared.
  EXPECT_EQ(v.page->KOT_dismiss_selectors(), 0);
  EXPECT_EQ(v.page->hit_selector, nullptr);
  EXPECT_EQ(v.page->input_selector, nullptr);
  // A missing manager gives null and a notice on standard error, so callers have to check the
  // result.
  std::string err = stderr_of([&] { EXPECT_EQ(v.page->get_KOT_selector_manager(), nullptr); });
  EXPECT_NE(err.find("The selector manager is not assigned."), std::string::npos) << err;
}

TEST(PageLayer, PageChangesFromTheDocumentArriveByName) {
  Page_View v;
  ZQ_Ref<KOT_Graphic_Master> layer((new KOT_Graphic_Master)->KOF_init());
  ZQ_Ref<ZQT_Layer_Panel> hit(static_cast<ZQT_Layer_Panel *>((new ZQT_Layer_Panel)->KOF_init()));
  v.page->set_KOT_active_layer(layer.get());
  v.page->set_KOT_hit_selector(hit.get());
  // The caller knows the page layer only by this name. Checking that the method answers to it
  // comes first, since performing an unknown selector would prove nothing about the page.
  ASSERT_TRUE(v.page->KOF_responds_to_selector(ZQ_SEL("KOT_drop_page_objects")));
  // Drops both the active layer and the hit selector, so no event can reach objects of the page
  // that went away.
  v.page->KOF_perform_selector(ZQ_SEL("KOT_drop_page_objects"));
  EXPECT_EQ(v.page->active_layer, nullptr);
  EXPECT_EQ(v.page->hit_selector, nullptr);

  struct Case { uint32_t mode; int unregisters; };
  // Only the detached mode takes the drag types off the host. Both modes are stored and can be
  // read back.
  const Case cases[] = {{KOT_PAGE_SWITCH_SHOWN, 0}, {KOT_PAGE_SWITCH_DETACHED, 1}};
  for (const Case &c : cases) {
    v.host->unregisters = 0;
    v.page->KOT_set_page_switch_mode(c.mode);
    EXPECT_EQ(v.page->get_KOT_page_switch_mode(), c.mode);
    EXPECT_EQ(v.host->unregisters, c.unregisters) << c.mode;
  }
}

TEST(PageLayer, ShutDownWithEventModeOneRemovesNativeViewsOnly) {
  Page_View v;
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOF_init());
  v.page->set_KOT_selector_manager(manager.get());
  ZQ_Ref<ZQT_Layer_Panel> input(static_cast<ZQT_Layer_Panel *>((new ZQT_Layer_Panel)->KOF_init()));
  // The panel counts as shown from the start, so a close that should not happen would be noticed
  // in its counter.
  input->presented = 1;
  v.page->set_KOT_input_selector(input.get());
  ZQ_Ref<KOT_Graphic_Master> native_graphic((new KOT_Graphic_Master)->KOF_init());
  v.page->embedded_view_graphics->KOF_object_array_append_element(native_graphic.get());
  v.page->KOT_change_event_mode(KOT_EVENT_MODE_NONE);
  // While the event mode is none, the shutdown kind has no say over panels and drag types: the
  // embedded graphics go, but the input selector stays set and open and the host stays registered.
  v.page->KOT_page_will_detach(KOT_SHUT_DOWN_CLOSE_AND_UNREGISTER);
  EXPECT_EQ(v.page->embedded_view_graphics->length, 0u);
  EXPECT_EQ(v.page->input_selector, input.get());
  EXPECT_EQ(input->closes, 0);
  EXPECT_EQ(v.host->unregisters, 0);
  v.page->KOT_change_event_mode(KOT_EVENT_MODE_ALL);
  // The same call with all events on now does the rest: it clears the input selector, closes its
  // panel and unregisters the drag types, each once.
  v.page->KOT_page_will_detach(KOT_SHUT_DOWN_CLOSE_AND_UNREGISTER);
  EXPECT_EQ(v.page->input_selector, nullptr);
  EXPECT_EQ(input->closes, 1);
  EXPECT_EQ(v.host->unregisters, 1);
}

TEST(PageLayer, RetiringAPageRemovesItsNativeViewsAndTwoAlsoItsDragTypes) {
  struct Case { uint32_t kind; uint32_t graphics_left; int unregisters; };
  // Kind 1 removes the embedded graphic, and kind 2 also unregisters the drag types. Kinds 3 and 0
  // do neither. The event mode is set to all in each case, so it cannot be the reason for a
  // missing step.
  const Case cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 1, 0}, {0, 1, 0}};
  for (const Case &c : cases) {
    // A new view for each kind, because a retired page would carry its state into the next case.
    Page_View v;
    ZQ_Ref<KOT_Graphic_Master> native_graphic((new KOT_Graphic_Master)->KOF_init());
    v.page->embedded_view_graphics->KOF_object_array_append_element(native_graphic.get());
    v.page->KOT_change_event_mode(KOT_EVENT_MODE_ALL);
    v.page->KOT_retire_page_layer(c.kind);
    EXPECT_EQ(v.page->embedded_view_graphics->length, c.graphics_left) << c.kind;
    EXPECT_EQ(v.host->unregisters, c.unregisters) << c.kind;
    // Needed for kinds 3 and 0, which leave the graphic in the list although its reference ends
    // before the view does.
    v.page->embedded_view_graphics->KOF_remove_all_elements();
  }
}

TEST(DisplayLayer, WithoutARootLayerBothDrawPassesStillClipAndPaintNothing) {
  // The same passes reach a context of either family.
  Page_View v;
  ZQ_Ref<ZQT_Layer_Context> context(static_cast<ZQT_Layer_Context *>((new ZQT_Layer_Context)->KOF_init()));
  ZQ_Ref<ZQT_Layer_Device> device(static_cast<ZQT_Layer_Device *>((new ZQT_Layer_Device)->KOF_init()));
  // The draw calls take the common root class, which has no log, so each target is paired with a
  // pointer to its own log.
  const std::pair<ZQ_Root *, std::string *> targets[] = {{context.get(), &context->log}, {device.get(), &device->log}};
  for (auto [target, log] : targets) {
    // This pass clips, then opens and closes a graphic. The begin and end stay paired even though
    // there is no root layer to draw between them.
    v.view->display_layer->HK_draw_in_context(target);
    EXPECT_EQ(*log, "clip begin end ");
    log->clear();
    // The focus-lock pass first resets the graphics state and then clips. The order matters,
    // because a reset after the clip could undo it. It opens no graphic when there is nothing to
    // paint.
    v.view->display_layer->KOT_draw_with_focus_lock(target);
    EXPECT_EQ(*log, "reset clip ");
  }
}

TEST(PageLayer, TheCacheIsRebuiltOnlyWhenItSaysSoInModesTwoAndThree) {
  Page_View v;
  auto *cache = static_cast<ZQT_Layer_Cache *>((new ZQT_Layer_Cache)->KOF_init());
  v.page->set_KOT_page_image_cache(cache);
  // The page layer holds its own reference after the setter, so the test gives up the one from
  // creation. The plain pointer stays usable while the page keeps the cache.
  cache->KOF_release();
  struct Case { uint32_t mode; uint8_t needs; const char *log; };
  // A cache that needs no rebuild is left alone. In the refreshed mode a needed rebuild throws
  // away the old content, sets the bounds and fills the cache again, in that order. In the
  // edited-chains mode only the bounds are set.
  const Case cases[] = {{KOT_PAGE_CACHE_ALL, 0, ""},
                        {KOT_PAGE_CACHE_REFRESHED, 1, "invalidate bounds refresh "},
                        {KOT_PAGE_CACHE_EDITED_CHAINS, 1, "bounds "}};
  for (const Case &c : cases) {
    // Cleared before the mode is set, so the expected text also shows that setting a mode does not
    // touch the cache by itself.
    cache->log.clear();
    cache->needs = c.needs;
    v.page->set_KOT_page_cache_mode(c.mode);
    v.page->KOT_host_view_did_move_to_window();
    EXPECT_EQ(cache->log, c.log) << c.mode;
  }
  cache->log.clear();
  // Storing the mode and handing it to the cache are separate steps. The mode left by the last
  // case of the loop reaches the cache as 1.
  v.page->KOT_apply_page_cache_mode();
  EXPECT_EQ(cache->log, "mode1 ");
  // Mode 3 refreshes the cache after every animation step.
  v.page->set_KOT_page_cache_mode(KOT_PAGE_CACHE_REFRESHED);
  // The log is emptied after the change of mode, so the single refresh that follows can only come
  // from the animation step.
  cache->log.clear();
  v.view->animation_layer->KOT_perform_animation_step();
  EXPECT_EQ(cache->log, "refresh ");
}

// ---------------------------------------------------------------------------
// Selector manager.

TEST(SelectorManager, OnePanelPerClassAndVariant) {
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOF_init());
  // The key is class and variant together. The second request finds the first panel, while another
  // variant or a subclass with the same variant gets a panel of its own, which makes three entries
  // for four requests.
  KOT_Selector_Panel *a = manager->KOT_selector_of_class_variant(ZQT_Layer_Panel::KOF_class_record(), 1);
  KOT_Selector_Panel *b = manager->KOT_selector_of_class_variant(ZQT_Layer_Panel::KOF_class_record(), 1);
  KOT_Selector_Panel *c = manager->KOT_selector_of_class_variant(ZQT_Layer_Panel::KOF_class_record(), 2);
  KOT_Selector_Panel *d = manager->KOT_selector_of_class_variant(ZQT_Other_Layer_Panel::KOF_class_record(), 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a, d) << "a subclass is another class";
  EXPECT_EQ(manager->cached_panels->length, 3u);
  // Preparing happens at each request and not only at creation, so a panel taken from the cache is
  // made ready again.
  EXPECT_EQ(static_cast<ZQT_Layer_Panel *>(a)->prepares, 2);
  EXPECT_EQ(a->get_KOT_selector_manager(), manager.get());
  EXPECT_EQ(a->get_KOT_variant(), 1u);
  EXPECT_EQ(manager->KOT_selector_of_class_variant(nullptr, 1), nullptr);
  // The class has to be a selector panel. A null class and a class of another kind both give null
  // and no panel.
  EXPECT_EQ(manager->KOT_selector_of_class_variant(KOT_Graphic_Master::KOF_class_record(), 1), nullptr);
}

TEST(SelectorManager, ClosingReadyPanelsTouchesOnlyPresentedTransientAttachedOnes) {
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOF_init());
  // With no pending change the call has nothing to do and answers 0.
  EXPECT_EQ(manager->KOT_close_ready_panels(), 0) << "nothing attached, nothing pending";
  ZQ_Ref<ZQT_Layer_Panel> ready(static_cast<ZQT_Layer_Panel *>((new ZQT_Layer_Panel)->KOF_init()));
  ZQ_Ref<ZQT_Layer_Panel> hidden(static_cast<ZQT_Layer_Panel *>((new ZQT_Layer_Panel)->KOF_init()));
  ZQ_Ref<ZQT_Layer_Panel> secondary(static_cast<ZQT_Layer_Panel *>((new ZQT_Layer_Panel)->KOF_init()));
  // Panels are transient unless told otherwise. The secondary kind is exempt from this way of
  // closing.
  secondary->set_KOT_dismiss_kind(KOT_DISMISS_SECONDARY);
  for (ZQT_Layer_Panel *panel : {ready.get(), hidden.get(), secondary.get()}) manager->KOT_attach_selector(panel);
  // Comes from the cache and is never attached, so it is the one that shows whether cached panels
  // are touched.
  auto *cached = static_cast<ZQT_Layer_Panel *>(manager->KOT_selector_of_class_variant(ZQT_Layer_Panel::KOF_class_record(), 0));
  // The hidden panel is left out, so each of the three panels that must stay untouched has a
  // different reason: not shown, not transient, not attached.
  ready->presented = secondary->presented = cached->presented = 1;
  EXPECT_EQ(manager->KOT_close_ready_panels(), 1);
  EXPECT_EQ(ready->closes, 1);
  EXPECT_EQ(hidden->closes + secondary->closes + cached->closes, 0) << "only presented transient attached panels";
  // A closed panel is also taken off the attached list, so three become two.
  EXPECT_EQ(manager->attached_panels->length, 2u);
  // Reading the count sets it to zero, so a second reader would find nothing. The next call to
  // close depends on this.
  EXPECT_EQ(manager->KOT_take_pending_changes(), 1u);
  EXPECT_EQ(manager->KOT_close_ready_panels(), 0) << "the pending count was taken";
}

TEST(SelectorManager, AttachingTwiceKeepsOneEntryAndTransientClosingDropsAttachedPanels) {
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOF_init());
  ZQ_Ref<ZQT_Layer_Panel> attached(static_cast<ZQT_Layer_Panel *>((new ZQT_Layer_Panel)->KOF_init()));
  ZQ_Ref<ZQT_Layer_Panel> secondary(static_cast<ZQT_Layer_Panel *>((new ZQT_Layer_Panel)->KOF_init()));
  secondary->set_KOT_dismiss_kind(KOT_DISMISS_SECONDARY);
  manager->KOT_attach_selector(attached.get());
  manager->KOT_attach_selector(attached.get());
  manager->KOT_attach_selector(secondary.get());
  // Null is ignored. Together with the repeated attach above, four calls leave two entries.
  manager->KOT_attach_selector(nullptr);
  EXPECT_EQ(manager->attached_panels->length, 2u);
  auto *cached = static_cast<ZQT_Layer_Panel *>(manager->KOT_selector_of_class_variant(ZQT_Layer_Panel::KOF_class_record(), 0));
  attached->presented = secondary->presented = cached->presented = 1;

  // Unlike the closing of ready panels, this one also covers the cache: the attached and the
  // cached panel both close, and the secondary one stays.
  EXPECT_EQ(manager->KOT_close_transient_selectors(), 1);
  EXPECT_EQ(attached->closes, 1);
  EXPECT_EQ(cached->closes, 1);
  EXPECT_EQ(secondary->closes, 0) << "a secondary panel stays open";
  // An attached panel leaves its list when it closes, while a cached one keeps its place so that
  // it can be handed out again.
  EXPECT_EQ(manager->attached_panels->length, 1u);
  EXPECT_EQ(manager->cached_panels->length, 1u) << "a closed cached panel stays cached";
  // One for the attached panel and one for the cached panel. Taking the count resets it, so the
  // second call gives 0.
  EXPECT_EQ(manager->KOT_take_dismissal_count(), 2u);
  EXPECT_EQ(manager->KOT_take_dismissal_count(), 0u);
}

TEST(SelectorManager, DismissingCountsOnlyPresentedPanels) {
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOF_init());
  auto *panel = static_cast<ZQT_Layer_Panel *>(manager->KOT_selector_of_class_variant(ZQT_Layer_Panel::KOF_class_record(), 0));
  // A panel that is not shown, like a null one, is no dismissal: the answer is 0 and the count
  // does not move.
  EXPECT_EQ(manager->KOT_dismiss_selector(panel), 0);
  EXPECT_EQ(manager->KOT_dismiss_selector(nullptr), 0);
  EXPECT_EQ(manager->dismissal_count, 0u);
  panel->presented = 1;
  EXPECT_EQ(manager->KOT_dismiss_selector(panel), 1);
  EXPECT_GE(manager->KOT_take_dismissal_count(), 1u);
  EXPECT_EQ(manager->KOT_take_dismissal_count(), 0u);
}

TEST(SelectorManager, ClosingAViewsPanelsForgetsThemInItsPageLayer) {
  Page_View v;
  ZQ_Ref<KOT_Selector_Manager> manager((new KOT_Selector_Manager)->KOF_init());
  auto *mine = static_cast<ZQT_Layer_Panel *>(manager->KOT_selector_of_class_variant(ZQT_Layer_Panel::KOF_class_record(), 0));
  auto *other = static_cast<ZQT_Layer_Panel *>(manager->KOT_selector_of_class_variant(ZQT_Layer_Panel::KOF_class_record(), 1));
  // The subject ties a panel to a view. Closing by view looks at this link, so the panel without a
  // subject stays open although it is shown too.
  mine->set_KOT_panel_subject(v.view.get());
  mine->presented = other->presented = 1;
  v.page->set_KOT_hit_selector(mine);
  EXPECT_EQ(manager->KOT_close_selectors_of_view(v.view.get()), 1);
  EXPECT_EQ(mine->closes, 1);
  EXPECT_EQ(other->closes, 0);
  // The page layer had been pointing at the closed panel. Both that pointer and the panel's link
  // back to the view are cleared, so neither side keeps the other by mistake.
  EXPECT_EQ(v.page->hit_selector, nullptr);
  EXPECT_EQ(mine->get_KOT_panel_subject(), nullptr);
  // Closing the panels of a view is not counted as a dismissal, unlike the calls in the tests
  // above.
  EXPECT_EQ(manager->dismissal_count, 0u);
}

// ---------------------------------------------------------------------------
// Page-swapping and animation layers.

TEST(PageSwappingLayer, AutoResizeFlagsAreTheValuesBytes) {
  ZQ_Ref<KOT_Page_Swapping_Layer> layer((new KOT_Page_Swapping_Layer)->KOT_init_with_view_master(nullptr));
  // Each flag takes one byte of the value, counted from the low end in the order of the checks
  // below. The two set bits lie in bytes 0 and 4, which are the minimum x margin and the height.
  layer->set_KOT_auto_resize_flags(0x0000000100000001ull);
  EXPECT_EQ(layer->flexible_min_x_margin, 1);
  EXPECT_EQ(layer->flexible_width, 0);
  EXPECT_EQ(layer->flexible_max_x_margin, 0);
  EXPECT_EQ(layer->flexible_min_y_margin, 0);
  EXPECT_EQ(layer->flexible_height, 1);
  EXPECT_EQ(layer->flexible_max_y_margin, 0);
}

namespace {

// A view master whose animation layer's steps cost virtual time; the
// clock stands still between steps.
struct Animated_View {
  // Replaces the view's own animation layer with a timed one and runs it on the virtual clock, so
  // intervals can be checked exactly and without waiting.
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQT_Timed_Layer *layer = nullptr;
  Animated_View() {
    // Switched over before the layers are made, so that no time they may note comes from the real
    // clock.
    ZQP_clock_use_virtual_time(10000.0);
    view->KOT_make_layers();
    layer = static_cast<ZQT_Timed_Layer *>((new ZQT_Timed_Layer)->KOT_init_with_view_master(view.get()));
    // Fetched before the setter replaces it, since afterwards the view no longer leads to it. The
    // old layer is then released by hand.
    KOT_Animation_Layer *old = view->animation_layer;
    view->set_KOT_animation_layer(layer);
    old->KOF_release();
  }
  ~Animated_View() {
    // The timer goes first. Left armed, it would stay in the run loop with a date from the virtual
    // clock and could fire in a later test.
    layer->KOT_stop_animation(0);
    ZQP_clock_use_real_time();
  }
  // Seconds until the layer's timer fires.
  double armed_in() const {
    // The run loop gives the date of its next timer, so the difference is the layer's remaining
    // wait as long as no other timer is armed in this mode.
    return ZQP_Run_Loop::current().limit_date(ZQP_MODE_DEFAULT) - ZQP_clock_now();
  }
  // The limit of 0 lies long before the virtual time of 10000, so the loop does not wait. It
  // handles what is due and returns.
  void run_due_timers() { ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0); }
};

}  // namespace

TEST(AnimationLayer, TheTimerIsReArmedForTheRestOfTheInterval) {
  Animated_View a;
  a.layer->set_KOT_step_interval(0.5);
  a.layer->set_KOT_animation_timing(KOT_ANIMATION_TIMING_TIMER);
  // The animating flag has to be on before the start, because starting does nothing without it.
  a.layer->set_KOT_is_animating(1);
  a.layer->KOT_start_animation();
  EXPECT_EQ(a.layer->get_KOT_is_timer_running(), 1);
  EXPECT_NEAR(a.armed_in(), 0.5, 1e-6) << "the first timer waits the whole interval";

  struct Case { double cost, rearm; };
  // The next wait is the interval less the cost of the step, but at least 0.01 s. With 0.5 s, a
  // step of 0.2 leaves 0.3. A step of 0.7 has overrun, and 0.495 would leave 0.005, so both are
  // raised to 0.01.
  const Case cases[] = {{0.7, 0.01}, {0.2, 0.3}, {0.495, 0.01}, {0.0, 0.5}};
  int steps = 0;
  for (const Case &c : cases) {
    a.layer->cost = c.cost;
    // Moves the clock by just the remaining wait, so the timer is due at that moment and fires
    // once in the pass that follows.
    ZQP_clock_advance(a.armed_in());
    a.run_due_timers();
    EXPECT_EQ(a.layer->steps, ++steps);
    EXPECT_NEAR(a.armed_in(), c.rearm, 1e-6) << "a step of " << c.cost << " s";
    // A null timer would make the next pass meaningless, so the test stops here.
    ASSERT_NE(a.layer->get_KOT_fetch_timer(), nullptr);
  }
  // Stopping removes the timer as well as the running flag. The fixture stops the layer once more
  // when it goes, so a second stop has to be harmless.
  a.layer->KOT_stop_animation(0);
  EXPECT_EQ(a.layer->get_KOT_fetch_timer(), nullptr);
  EXPECT_EQ(a.layer->get_KOT_is_timer_running(), 0);
}

TEST(AnimationLayer, TheStateIsRunningOnlyWhileAnimating) {
  Animated_View a;
  ASSERT_TRUE(a.layer->KOF_responds_to_selector(ZQ_SEL("get_KOT_animation_state")));
  EXPECT_EQ(a.layer->get_KOT_animation_state(), uint32_t(KOT_ANIMATION_IDLE));
  a.layer->set_KOT_is_animating(1);
  // Setting the flag is enough to read as running. No timer has been started here, so the state
  // does not depend on one.
  EXPECT_EQ(a.layer->get_KOT_animation_state(), uint32_t(KOT_ANIMATION_RUNNING));
}

TEST(AnimationLayer, TimingTwoRunsOneStepAndLeavesNoTimerTimingZeroNone) {
  Animated_View a;
  a.layer->set_KOT_is_animating(1);
  a.layer->set_KOT_animation_timing(KOT_ANIMATION_TIMING_IMMEDIATE);
  // The step runs inside the start call itself, so the count is already 1 on return and no timer
  // is left behind.
  a.layer->KOT_start_animation();
  EXPECT_EQ(a.layer->steps, 1);
  EXPECT_EQ(a.layer->get_KOT_fetch_timer(), nullptr);
  EXPECT_EQ(a.layer->get_KOT_is_timer_running(), 0);
  // With no timing a start is accepted but runs nothing, even though the layer is still animating.
  a.layer->set_KOT_animation_timing(KOT_ANIMATION_TIMING_NONE);
  a.layer->KOT_start_animation();
  EXPECT_EQ(a.layer->steps, 1);
  // Now the timing would allow a step and only the flag forbids it, so the unchanged count is due
  // to the flag.
  a.layer->set_KOT_is_animating(0);
  a.layer->set_KOT_animation_timing(KOT_ANIMATION_TIMING_IMMEDIATE);
  a.layer->KOT_start_animation();
  EXPECT_EQ(a.layer->steps, 1) << "nothing runs unless animating";
}

TEST(AnimationLayer, ProgramsCompileOnceAndAFailedCompileStopsTheRuns) {
  struct Case { const char *text; uint32_t compile, run, executions; };
  // Two steps are made in each case. A program that compiles, even an empty one, is run by both.
  // One that fails to compile is never run, so its count stays 0 and the run state still reads as
  // succeeded.
  const Case cases[] = {
      {"", KOT_PROGRAM_COMPILED, KOT_PROGRAM_RUN_SUCCEEDED, 2},
      {"int x; x = 1 + 2;", KOT_PROGRAM_COMPILED, KOT_PROGRAM_RUN_SUCCEEDED, 2},
      {"int x = ;;( ]", KOT_PROGRAM_COMPILE_FAILED, KOT_PROGRAM_RUN_SUCCEEDED, 0},
  };
  for (const Case &c : cases) {
    Animated_View a;
    ZQ_Ref<KOF_String> text(owned(c.text));
    a.layer->set_KOT_program_text(text.get());
    // Catches the compiler's message from the faulty program, which would otherwise land in the
    // test output. The text is not checked.
    stderr_of([&] {
      a.layer->KOT_perform_animation_step();
      a.layer->KOT_perform_animation_step();
    });
    EXPECT_EQ(a.layer->get_KOT_compile_state(), c.compile) << c.text;
    EXPECT_EQ(a.layer->get_KOT_last_run_state(), c.run) << c.text;
    EXPECT_EQ(a.layer->get_KOT_execution_count(), c.executions) << c.text;
    // Exact equality works because the step costs nothing here and the virtual clock stands still
    // between the step and this reading.
    EXPECT_EQ(a.layer->get_KOT_last_step_time(), ZQP_clock_now());
  }
}

TEST(AnimationLayer, ASilentLayerKeepsTheFaultsOfItsNextContextsOffStandardError) {
  for (uint8_t silent : {0, 1}) {
    Animated_View a;
    ZQ_Ref<KOF_String> text(owned("int x = ;;( ]"));
    a.layer->set_KOT_program_text(text.get());
    a.layer->set_KOT_fault_output_silent(silent);
    // The silent setting takes effect on contexts made after it, so the present one is thrown away
    // once the flag is set. In the other order the old setting could remain in use.
    a.layer->KOT_reset_script_context();
    const std::string said = stderr_of([&] { a.layer->KOT_perform_animation_step(); });
    EXPECT_EQ(a.layer->get_KOT_compile_state(), KOT_PROGRAM_COMPILE_FAILED);
    // The compile fails in both cases. Only the report differs: there is text without the flag and
    // none with it.
    EXPECT_EQ(said.empty(), silent == 1) << said;
  }
}

TEST(AnimationLayer, AStrayTimerIsReportedAndRemoved) {
  Animated_View a;
  a.layer->set_KOT_is_animating(1);
  a.layer->set_KOT_animation_timing(KOT_ANIMATION_TIMING_TIMER);
  a.layer->KOT_start_animation();
  // Puts the layer into a state that its own methods avoid: a timer is armed but the flag says
  // none is running. Stopping has to notice this by the timer itself, report it and still remove
  // it, or the timer would fire later.
  a.layer->set_KOT_is_timer_running(0);
  std::string err = stderr_of([&] { a.layer->KOT_stop_animation(0); });
  EXPECT_NE(err.find("Fetch timer not nil while animation state is off."), std::string::npos) << err;
  EXPECT_EQ(a.layer->get_KOT_fetch_timer(), nullptr);
}

// ---------------------------------------------------------------------------
// Archives.

TEST(ViewLayers, LayersRoundTripAndADecodedAnimatingLayerGetsTimingOne) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  view->KOT_make_layers();
  view->coordinate_layer->set_KOT_page_rectangle(KOT_Rectangle{{1, 2}, {300, 400}});
  view->display_layer->set_KOT_is_opaque(1);
  view->page_layer->set_KOT_template_type(KOT_TEMPLATE_FLAT);
  view->page_layer->set_KOT_page_cache_mode(KOT_PAGE_CACHE_ALL);
  view->page_layer->view_title->KOF_widestring_append_element('T');
  view->control_layer->set_KOT_event_mode(KOT_EVENT_MODE_ALL);
  // The one set bit lies in byte 5, the last of the six flags, so only the maximum y margin is
  // flexible.
  view->page_swapping_layer->set_KOT_auto_resize_flags(0x010000000000ull);
  view->page_swapping_layer->set_KOT_resize_follows_view(0);
  view->animation_layer->set_KOT_is_animating(1);
  // Saved as animating but without a timing. This is the pair that decoding changes; the other
  // values must come back as they are.
  view->animation_layer->set_KOT_animation_timing(KOT_ANIMATION_TIMING_NONE);
  view->animation_layer->set_KOT_step_interval(0.25);
  ZQ_Ref<KOF_String> program(owned("int a;"));
  view->animation_layer->set_KOT_program_text(program.get());

  // Both formats start from the same view, so a field missing in one of them shows up as a
  // difference from the other.
  for (uint32_t format : {TEXT, BINARY}) {
    Archive a = encode(view.get(), format);
    ZQ_Ref<KOT_View_Master> back(static_cast<KOT_View_Master *>(decode(a.bytes, format)));
    // The checks below follow pointers into the decoded view, so a failed decode has to end the
    // test here.
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->coordinate_layer->page_rectangle.maximum.y, 400);
    EXPECT_EQ(back->display_layer->is_opaque, 1);
    EXPECT_EQ(back->page_layer->template_type, KOT_TEMPLATE_FLAT);
    EXPECT_EQ(back->page_layer->page_cache_mode, KOT_PAGE_CACHE_ALL);
    ASSERT_NE(back->page_layer->view_title, nullptr);
    EXPECT_EQ(back->page_layer->view_title->length, 1u);
    EXPECT_EQ(back->control_layer->event_mode, KOT_EVENT_MODE_ALL);
    EXPECT_EQ(back->page_swapping_layer->flexible_max_y_margin, 1);
    EXPECT_EQ(back->page_swapping_layer->resize_follows_view, 0);
    EXPECT_EQ(back->animation_layer->is_animating, 1);
    // An animating layer without a timing would never make a step after loading, so decoding gives
    // it the timer.
    EXPECT_EQ(back->animation_layer->timing, KOT_ANIMATION_TIMING_TIMER);
    EXPECT_EQ(back->animation_layer->step_interval, 0.25);
    EXPECT_EQ(KOF_text(back->animation_layer->program_text), "int a;");
  }
}

TEST(ViewLayers, AFreshDisplayLayerWritesNeitherKey) {
  ZQ_Ref<KOT_Display_Layer> layer((new KOT_Display_Layer)->KOT_init_with_view_master(nullptr));
  Archive a = encode(layer.get(), TEXT);
  // Values that are still at their defaults are not written. A reader therefore has to take a
  // missing key as the default and not as an error.
  EXPECT_FALSE(a.has("is_opaque"));
  EXPECT_FALSE(a.has("forces_full_display"));
}
