// The layer backstore and the page-image cache rendering real graphics
// into cairo pixel surfaces with the cairo drawing context, on worker
// threads; and the cairo context's drawing of rendered layers.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "engine/render/hk_cg_drawing_context.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_ref.h"
#include "platform/dispatch/zqp_dispatch.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/image/kot_bitmap_image.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_layer_backstore.h"
#include "toolkit/model/view/kot_page_image_cache.h"

namespace page_image_cache_test {

// A backstore that fills the graphic's rectangle in red through the cairo
// drawing context its cache gave it. What it draws is taken from the
// graphic on the main thread; an optional latch holds the drawing.
class ZQT_Fill_Backstore : public KOT_Layer_Backstore {
  ZQ_DECLARE_CLASS(ZQT_Fill_Backstore)
 public:
  // The pointer and the future behind it belong to the test that sets them. A test sets it before
  // it submits a render and clears it after waiting the workers out, because a worker reads it
  // without a lock and the future is a local of the test body.
  static std::shared_future<void> *hold;  // waited for before drawing, when set
  KOT_Rectangle box = {};
  // Copies the rectangle by value, so the drawing on a worker does not read the bounds part again
  // while the main thread may be editing it. An edited object that is no graphic master, or one
  // without a bounds part, gives an empty box.
  void KOT_capture_graphic() override {
    auto *m = dynamic_cast<KOT_Graphic_Master *>(edited_object);
    box = m && m->bounds_part ? m->bounds_part->bounds.graphic : KOT_Rectangle{};
  }
  void KOT_draw_into_cg_context(cairo_t *context) override {
    if (hold) hold->wait();
    // Without a cairo drawing context as prototype nothing is drawn and the bitmap stays as it was
    // handed in. The size test sets no prototype, as it looks at dimensions and reports alone.
    auto *c = dynamic_cast<HK_CG_Drawing_Context *>(drawing_context_prototype);
    if (!c) return;
    cairo_matrix_t m;
    // The matrix is saved before the graphics state is reset and put back afterwards, so the path
    // below is placed by the transform the context arrived with, whatever the reset does to it.
    cairo_get_matrix(context, &m);
    // The drawing context is given a reference of its own; the caller's reference to the cairo
    // context is not the one handed over. Setting null at the end of the method detaches it again.
    c->set_HK_cg_context(cairo_reference(context));
    c->HK_reset_graphics_state();
    cairo_set_matrix(context, &m);
    // This has to land in the bitmap as fully opaque pure red, because red_pixels compares whole
    // pixel values and any other shade or alpha would count as nothing.
    const KOT_Color_Record red = {10, 1, 0, 0, 1, 0, 0, -1};
    c->HK_set_fill_color_value(&red);
    // The corners are in the graphic's own coordinates and are not rounded, so a fractional edge
    // covers its pixels in part: a left edge at 10.4 covers six tenths of column 10, which then is
    // not opaque.
    c->HK_begin_path();
    c->HK_move_to({float(box.minimum.x), float(box.minimum.y)});
    c->HK_line_to({float(box.maximum.x), float(box.minimum.y)});
    c->HK_line_to({float(box.maximum.x), float(box.maximum.y)});
    c->HK_line_to({float(box.minimum.x), float(box.maximum.y)});
    c->HK_close_path();
    c->HK_fill_path();
    c->set_HK_cg_context(nullptr);
  }
};
std::shared_future<void> *ZQT_Fill_Backstore::hold = nullptr;
ZQ_DEFINE_CLASS(ZQT_Fill_Backstore, KOT_Layer_Backstore, {}, {})

// A cache whose backstores fill, drawing through cairo drawing contexts.
class ZQT_Fill_Cache : public KOT_Page_Image_Cache {
  ZQ_DECLARE_CLASS(ZQT_Fill_Cache)
 public:
  // The cache takes the class of its backstores from here, which is how its renders end up in the
  // red fill and can be held by the latch.
  ZQ_Class *KOT_backstore_class() override { return ZQT_Fill_Backstore::KOF_class_record(); }
};
ZQ_DEFINE_CLASS(ZQT_Fill_Cache, KOT_Page_Image_Cache, {}, {})

// A graphic with a bounds part whose graphic rectangle is given.
KOT_Graphic_Master *graphic_at(KOT_Rectangle r) {
  // The caller receives the reference that comes with the new object; the tests hand it straight
  // to a ZQ_Ref, which adopts it without a further retain.
  auto *m = (new KOT_Graphic_Master)->KOF_init();
  m->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(m));
  // The rectangle is written directly into the field, as the tests later do with the cache state,
  // so no setter gets the chance to react to the change.
  m->bounds_part->bounds.graphic = r;
  return m;
}

// A density of 1 gives one pixel per unit, which lets tests compare pixel counts with graphic
// sizes directly. No worker pool is set here; tests that render in the background attach their
// own.
ZQ_Ref<ZQT_Fill_Cache> new_cache(double density = 1) {
  ZQ_Ref<ZQT_Fill_Cache> cache(static_cast<ZQT_Fill_Cache *>((new ZQT_Fill_Cache)->KOF_init()));
  cache->set_KOT_pixel_density(density);
  ZQ_Ref<HK_CG_Drawing_Context> prototype((new HK_CG_Drawing_Context)->KOF_init());
  cache->set_KOT_drawing_context_prototype(prototype.get());
  return cache;
}

// Counts the opaque red pixels of a pixel surface.
int red_pixels(cairo_surface_t *surface) {
  // Cairo requires a flush before the pixel memory of a surface is read directly, as drawing may
  // still be pending.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char *data = cairo_image_surface_get_data(surface);
  int count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are stepped by the stride, which can be larger than four bytes times the width. The
      // value compared is alpha 255, red 255, green and blue 0 in one native 32-bit word, so
      // pixels at a partly covered edge are left out.
      const uint32_t p = *reinterpret_cast<const uint32_t *>(data + y * stride + x * 4);
      if (p == 0xFFFF0000u) ++count;
    }
  return count;
}

TEST(LayerBackstore, SizesClampsAndRefusesAsTheGeometryAsks) {
  struct Case {
    const char *what;
    KOT_Rectangle graphic;
    double scale;
    double width, height;  // 0: no bitmap
    uint32_t clamp;
    const char *report;
  };
  // The longer side is held to 2048 and the other follows in proportion: 1000 * 2048 / 3000 is
  // 682.7, stored as 683. The last two cases fix the order of steps: the box is rounded outward
  // before it is scaled. 10.2 to 10.7 becomes 10 to 11, one pixel at scale 1, while 10 to 11 at
  // scale 0.5 is half a pixel and is refused. Scaling first would turn the latter into 5 to 5.5
  // and round it up to one pixel.
  const Case cases[] = {
      {"3000 x 1000 at scale 1", {{0, 0}, {3000, 1000}}, 1, 2048, 683, KOT_CLAMP_WIDTH, ""},
      {"1000 x 3000 at scale 1", {{0, 0}, {1000, 3000}}, 1, 683, 2048, KOT_CLAMP_HEIGHT, ""},
      {"zero width", {{10, 0}, {10, 5}}, 1, 0, 0, KOT_CLAMP_NONE, "Image width is too small.\n"},
      {"zero height", {{0, 4}, {5, 4}}, 1, 0, 0, KOT_CLAMP_NONE, "Image height is too small.\n"},
      {"10 to 11 at scale .5", {{10, 0}, {11, 4}}, 0.5, 0, 0, KOT_CLAMP_NONE, "Image width is too small.\n"},
      {"10.2 to 10.7 at scale 1", {{10.2, 0}, {10.7, 4}}, 1, 1, 4, KOT_CLAMP_NONE, ""},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOT_Graphic_Master> g(graphic_at(c.graphic));
    ZQ_Ref<ZQT_Fill_Backstore> b(static_cast<ZQT_Fill_Backstore *>((new ZQT_Fill_Backstore)->KOF_init()));
    b->set_KOT_render_scale(c.scale);
    // Googletest allows one stderr capture at a time, so the capture has to be collected before
    // the continue below can start the next case.
    testing::internal::CaptureStderr();
    ZQP_Image *image = b->KOT_render_image_of_graphic(g.get());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report) << c.what;
    // A width of 0 in the table stands for a refused render; there is then no image to measure or
    // to release.
    if (c.width == 0) {
      EXPECT_EQ(image, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(image, nullptr) << c.what;
    EXPECT_EQ(ZQP_image_pixel_width(image), c.width) << c.what;
    EXPECT_EQ(ZQP_image_pixel_height(image), c.height) << c.what;
    EXPECT_EQ(b->get_KOT_clamp_state(), c.clamp) << c.what;
    // The render hands its image over to the caller, who has to release it.
    ZQP_image_release(image);
  }
}

TEST(LayerBackstore, RoundsOutwardClipsSilentlyAndDrawsTheGraphicIntoTheWholeBitmap) {
  ZQ_Ref<KOT_Graphic_Master> g(graphic_at({{10.4, 2}, {19.5, 8}}));
  ZQ_Ref<ZQT_Fill_Backstore> b(static_cast<ZQT_Fill_Backstore *>((new ZQT_Fill_Backstore)->KOF_init()));
  ZQ_Ref<HK_CG_Drawing_Context> context((new HK_CG_Drawing_Context)->KOF_init());
  b->set_KOT_drawing_context_prototype(context.get());
  ZQP_Image *image = b->KOT_render_image_of_graphic(g.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(b->get_KOT_pixel_box().minimum.x, 10.0f) << "the minimum is rounded down";
  EXPECT_EQ(b->get_KOT_pixel_box().maximum.x, 20.0f) << "the maximum up";
  // 20 - 10 pixels, as the backstore is left at its initial render scale, which amounts to one
  // pixel per unit.
  EXPECT_EQ(ZQP_image_pixel_width(image), 10u);
  // 10.4 to 19.5 of 10 to 20: columns 11 to 18 wholly red over the 6 rows, the edge columns in part.
  EXPECT_EQ(red_pixels(ZQP_image_surface(image)), 8 * 6);
  ZQP_image_release(image);

  // The clip box starts at 100 and the graphic ends at 19.5, so the two share no area. Unlike a
  // graphic of zero width, this is an ordinary outcome and must not be reported.
  b->set_KOT_does_clip(1);
  b->set_KOT_clip_box({{100, 100}, {200, 200}});
  testing::internal::CaptureStderr();
  EXPECT_EQ(b->KOT_render_image_of_graphic(g.get()), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a clip that leaves nothing says nothing";

  // Clipping is switched off again because the same backstore is used once more and the distant
  // clip box is still set; with it on there would be no layer to look at.
  b->set_KOT_does_clip(0);
  ZQP_Graphics_Device *layer = b->KOT_render_layer_of_graphic(g.get());
  ASSERT_NE(layer, nullptr) << "the layer form draws into a surface of its own";
  // The same count as for the image form shows that both forms place the graphic alike.
  EXPECT_EQ(red_pixels(ZQP_graphics_device_surface(layer)), 8 * 6);
  ZQP_graphics_device_release(layer);
}

TEST(PageImageCache, ImagesComeFromAValidCacheOrAFreshRenderSizedByTheDensity) {
  ZQ_Ref<ZQT_Fill_Cache> cache(new_cache(2));
  ZQ_Ref<KOT_Graphic_Master> g(graphic_at({{0, 0}, {100, 50}}));
  // This form renders before it returns: the state is checked on the next line with no wait in
  // between, and this cache has no worker pool.
  cache->KOT_cache_graphic_now(g.get());
  ASSERT_EQ(g->bounds_part->image_cache_state, KOT_IMAGE_CACHE_VALID);
  auto *cached = dynamic_cast<KOT_Bitmap_Image *>(g->bounds_part->cached_image);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->get_KOT_pixel_width(), 200u) << "pixel density 2";
  EXPECT_EQ(cached->get_KOT_pixel_height(), 100u);
  // The returned image comes with a reference for the caller, which the ZQ_Ref takes over.
  ZQ_Ref<ZQ_Root> image(cache->KOT_image_of_graphic(g.get()));
  auto *picture = dynamic_cast<KOI_Image *>(image.get());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->get_KOI_length().x, 100) << "200 x 100 pixels at density 2";
  EXPECT_EQ(picture->get_KOI_length().y, 50);
  // Comparing the underlying image pointers, not the pixels, is what proves the reuse; a second
  // render would give equal pixels in another object.
  EXPECT_EQ(picture->KOI_cg_image(), cached->KOI_cg_image()) << "a valid cached image is not rendered again";

  // This graphic has never been cached, so the call has to render. The state must still be NONE
  // afterwards, since a picture made on request is not stored in the bounds part.
  ZQ_Ref<KOT_Graphic_Master> bare(graphic_at({{0, 0}, {10, 10}}));
  ZQ_Ref<ZQ_Root> fresh(cache->KOT_image_of_graphic(bare.get()));
  ASSERT_NE(fresh.get(), nullptr);
  EXPECT_EQ(bare->bounds_part->image_cache_state, KOT_IMAGE_CACHE_NONE) << "rendered for the image only";
}

TEST(PageImageCache, SubmissionsFollowTheClipAndTheStateAndRendersArriveOnTheMainThread) {
  ZQ_Ref<ZQT_Fill_Cache> cache(new_cache());
  ZQP_Worker_Pool pool(4);
  cache->KOT_use_worker_pool(&pool);
  ZQ_Ref<KOT_Graphic_Master> g(graphic_at({{0, 0}, {20, 10}}));

  // In this mode a graphic is submitted according to the visible rectangle, which is still empty
  // here; the rectangle set further down covers the graphic fully.
  cache->set_KOT_clip_mode(KOT_CACHE_CLIP_VISIBLE);
  cache->KOT_cache_graphic_async(g.get());
  EXPECT_EQ(g->bounds_part->image_cache_state, KOT_IMAGE_CACHE_NONE) << "an empty visible rectangle submits nothing";
  EXPECT_EQ(cache->get_KOT_renders_in_flight(), 0u);

  cache->set_KOT_visible_cache_rectangle({{0, 0}, {500, 500}});
  // The states are forced by hand to try the filter by itself. RENDERING stays put although no
  // render is really running, so the decision rests on the stored state.
  for (uint32_t state : {KOT_IMAGE_CACHE_VALID, KOT_IMAGE_CACHE_RENDERING, KOT_IMAGE_CACHE_NONE}) {
    g->bounds_part->image_cache_state = state;
    cache->KOT_cache_graphic_if_stale(g.get());
    EXPECT_EQ(g->bounds_part->image_cache_state, state) << "only a stale image is rendered again";
  }
  g->bounds_part->image_cache_state = KOT_IMAGE_CACHE_STALE;
  cache->KOT_cache_graphic_if_stale(g.get());
  EXPECT_EQ(g->bounds_part->image_cache_state, KOT_IMAGE_CACHE_RENDERING);
  // The request is remembered on the render already running and does not start a second one, hence
  // the count of 1 on the next line.
  cache->KOT_cache_graphic_async(g.get());  // joins the render under way
  EXPECT_EQ(cache->get_KOT_renders_in_flight(), 1u);
  // One wait covers the render in flight. Delivering it starts the remembered request, so the
  // graphic goes back to RENDERING and a second wait is needed before it is VALID.
  cache->KOT_wait_for_caching();
  // The joined request renders once more after the first.
  EXPECT_EQ(g->bounds_part->image_cache_state, KOT_IMAGE_CACHE_RENDERING);
  cache->KOT_wait_for_caching();
  EXPECT_EQ(g->bounds_part->image_cache_state, KOT_IMAGE_CACHE_VALID);
  EXPECT_EQ(cache->get_KOT_renders_in_flight(), 0u);
  auto *image = dynamic_cast<KOT_Bitmap_Image *>(g->bounds_part->cached_image);
  ASSERT_NE(image, nullptr);
  // The rectangle lies on whole units at density 1, so there are no partly covered edges and all
  // 200 pixels count.
  EXPECT_EQ(red_pixels(ZQP_image_surface(image->KOI_cg_image())), 20 * 10);

  ZQ_Ref<KOT_Graphic_Master> flat(graphic_at({{5, 5}, {5, 9}}));
  // Starting from VALID makes the final NONE meaningful: the refused render must actively reset
  // the state. No wait follows the submission, so the refusal and its report have to happen in the
  // submitting call, before a worker is involved.
  flat->bounds_part->image_cache_state = KOT_IMAGE_CACHE_VALID;
  testing::internal::CaptureStderr();
  cache->KOT_cache_graphic_async(flat.get());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Image width is too small.\n");
  EXPECT_EQ(flat->bounds_part->image_cache_state, KOT_IMAGE_CACHE_NONE) << "a render without an image leaves none";
}

TEST(PageImageCache, ARenderHeldPastTheWaitIsReportedAndItsLateImageDropped) {
  ZQ_Ref<ZQT_Fill_Cache> cache(new_cache());
  ZQP_Worker_Pool pool(2);
  cache->KOT_use_worker_pool(&pool);
  // The limit is kept short because the first wait is meant to run into it; the render cannot
  // finish before the promise is fulfilled.
  cache->set_KOT_wait_limit(0.05);
  ZQ_Ref<KOT_Graphic_Master> g(graphic_at({{0, 0}, {8, 8}}));
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The latch has to be in place before the submission, or a worker could draw straight through
  // and the wait would not time out.
  ZQT_Fill_Backstore::hold = &released;
  cache->KOT_cache_graphic_async(g.get());
  testing::internal::CaptureStderr();
  cache->KOT_wait_for_caching();
  const std::string said = testing::internal::GetCapturedStderr();
  // A result of 0 from rfind with position 0 means that the text begins with this phrase.
  EXPECT_EQ(said.rfind("Dispatching timed out. Please report this condition to ", 0), 0u) << said;
  EXPECT_NE(said.find(std::string(KOT_DEFAULT_SUPPORT_ADDRESS) + ".\n"), std::string::npos) << said;
  EXPECT_EQ(g->bounds_part->image_cache_state, KOT_IMAGE_CACHE_STALE) << "given up, to be rendered again";
  // The worker now finishes a render that has already been given up. The limit is raised so that
  // the second wait lasts until the render has arrived, and the latch is cleared only after that.
  release.set_value();
  cache->set_KOT_wait_limit(30);
  cache->KOT_wait_for_caching();
  ZQT_Fill_Backstore::hold = nullptr;
  EXPECT_EQ(g->bounds_part->image_cache_state, KOT_IMAGE_CACHE_STALE) << "the late image is dropped";
  EXPECT_EQ(g->bounds_part->cached_image, nullptr);
  // A render that was given up still counts as in flight until it comes back, so zero here shows
  // that the late one was collected as well as dropped.
  EXPECT_EQ(cache->get_KOT_renders_in_flight(), 0u);
}

TEST(PageImageCache, AResetWaitsForTheRenderUnderWayAndThenDropsTheChain) {
  ZQ_Ref<ZQT_Fill_Cache> cache(new_cache());
  ZQP_Worker_Pool pool(2);
  cache->KOT_use_worker_pool(&pool);
  ZQ_Ref<KOT_Graphic_Master> top(graphic_at({{0, 0}, {8, 8}}));
  ZQ_Ref<KOT_Graphic_Master> leaf(graphic_at({{0, 0}, {8, 8}}));
  // The link is assigned as a bare pointer with no retain, so it is taken back at the end of the
  // test. It also makes the chain two long: leaf, then top.
  leaf->owning_graph = top.get();
  testing::internal::CaptureStderr();
  cache->KOT_cache_focus_with_data(leaf.get(), top.get());
  ASSERT_EQ(cache->get_KOT_cache_chain()->length, 2u);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  ZQT_Fill_Backstore::hold = &released;
  cache->KOT_cache_graphic_async(leaf.get());
  // The reset must return without blocking. The render is released by this same thread two lines
  // further down, so a reset that waited here could not be followed by that release.
  cache->KOT_reset_page_image_cache();
  EXPECT_EQ(cache->get_KOT_cache_chain()->length, 2u) << "a render is under way";
  release.set_value();
  cache->KOT_wait_for_caching();
  ZQT_Fill_Backstore::hold = nullptr;
  // The same call, made once no render is under way, empties the chain and clears the focus.
  cache->KOT_reset_page_image_cache();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(cache->get_KOT_cache_chain()->length, 0u);
  EXPECT_EQ(cache->get_KOT_cache_focus(), nullptr);
  leaf->owning_graph = nullptr;
}

TEST(PageImageCache, ChainsClimbToTheTopAndModesSetTheChainState) {
  ZQ_Ref<ZQT_Fill_Cache> cache(new_cache());
  ZQ_Ref<KOT_Graphic_Master> top(graphic_at({{0, 0}, {1, 1}}));
  ZQ_Ref<KOT_Graphic_Master> middle(graphic_at({{0, 0}, {1, 1}}));
  ZQ_Ref<KOT_Graphic_Master> leaf(graphic_at({{0, 0}, {1, 1}}));
  // The two links are of different kinds on purpose: leaf reaches middle through its owner graphic
  // and middle reaches top through its owning graph. The climb has to follow both to collect three
  // entries with top at index 2.
  middle->owning_graph = top.get();
  leaf->owner_graphic = middle.get();
  testing::internal::CaptureStderr();
  cache->KOT_cache_focus_with_data(leaf.get(), middle.get());
  EXPECT_EQ(cache->get_KOT_chain_state(), KOT_CHAIN_ACTIVE);
  ASSERT_EQ(cache->get_KOT_cache_chain()->length, 3u);
  EXPECT_EQ(cache->get_KOT_cache_chain()->KOF_object_array_element_at_index(2), top.get());
  // The focus is the second argument as given, not the top that the climb ended at.
  EXPECT_EQ(cache->get_KOT_cache_focus(), middle.get());
  cache->KOT_defer_focus_caching_with_data(top.get(), top.get());
  cache->KOT_cache_stale();
  EXPECT_EQ(cache->get_KOT_deferred_focus(), top.get()) << "a refresh during a chain keeps the deferred pair";
  // Mode 1 leaves the running chain and empties it, but the deferred pair survives. That is what
  // lets the next refresh start it, giving a chain of one, as top has nothing above it.
  cache->KOT_set_caching_mode(1);
  EXPECT_EQ(cache->get_KOT_chain_state(), KOT_CHAIN_IDLE) << "mode 1 stores 0";
  EXPECT_EQ(cache->get_KOT_cache_chain()->length, 0u);
  cache->KOT_cache_stale();
  EXPECT_EQ(cache->get_KOT_deferred_focus(), nullptr) << "the deferred chain begins";
  EXPECT_EQ(cache->get_KOT_cache_chain()->length, 1u);
  // Mode 3 is stored unchanged as the chain state, whereas mode 1 above came out as idle.
  cache->KOT_set_caching_mode(3);
  EXPECT_EQ(cache->get_KOT_chain_state(), 3u);
  cache->KOT_set_caching_mode(2);
  EXPECT_EQ(cache->get_KOT_chain_state(), KOT_CHAIN_ALL_CACHED);
  const std::string reports = testing::internal::GetCapturedStderr();
  EXPECT_NE(reports.find("Need to reference root layer in subclass."), std::string::npos);
  middle->owning_graph = nullptr;
  leaf->owner_graphic = nullptr;
}

// Many renders on four workers while the main thread edits, submits again
// and draws from the cached images: every graphic ends valid.
TEST(PageImageCache, FourHundredRendersBesideMainThreadEditsLeaveNoneRendering) {
  ZQ_Ref<ZQT_Fill_Cache> cache(new_cache());
  ZQP_Worker_Pool pool(4);
  cache->KOT_use_worker_pool(&pool);
  std::vector<ZQ_Ref<KOT_Graphic_Master>> graphics;
  // Widths run from 16 to 22 so that neighbouring graphics differ in size.
  for (int i = 0; i < 40; ++i) graphics.emplace_back(graphic_at({{0, 0}, {16.0 + i % 7, 12}}));
  cairo_surface_t *page = ZQP_pixel_surface_create(64, 64);
  ZQ_Ref<HK_CG_Drawing_Context> screen(
      (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(page, 64, 64));
  // Without this the draws in the loop would not exercise the cached images.
  screen->draws_from_image_caches = 1;
  for (int round = 0; round < 10; ++round) {
    for (auto &g : graphics) {
      // A worker may still be drawing this graphic from the previous round. It works from the box
      // captured at submission, so the edit shows up in the next render and not in the running
      // one.
      g->bounds_part->bounds.graphic.maximum.x += 1;  // an edit
      g->bounds_part->KOT_invalidate_image_cache();
      cache->KOT_cache_graphic_async(g.get());
    }
    for (auto &g : graphics) g->bounds_part->KOT_draw_cached_image_flag(screen.get(), 0);
    // Takes in what has finished so far without waiting for the rest, so later rounds meet a mix
    // of valid and rendering graphics.
    cache->KOT_deliver_finished_renders();
  }
  // A single wait is not enough, as delivering a render can start a request that joined it; the
  // loop goes on until the count in flight is zero.
  cache->KOT_wait_for_caching();
  while (cache->get_KOT_renders_in_flight()) cache->KOT_wait_for_caching();
  for (auto &g : graphics) {
    EXPECT_EQ(g->bounds_part->image_cache_state, KOT_IMAGE_CACHE_VALID);
    auto *image = dynamic_cast<KOT_Bitmap_Image *>(g->bounds_part->cached_image);
    ASSERT_NE(image, nullptr);
    // Ten rounds add ten units, so the first graphic grows from 16 to 26. An image left over from
    // an earlier round would be narrower and fail here.
    EXPECT_EQ(image->get_KOT_pixel_width(), uint32_t(std::ceil(g->bounds_part->bounds.graphic.maximum.x)))
        << "the last edit's size";
  }
  cairo_surface_destroy(page);
}

TEST(CairoContext, ALayerIsDrawnIntoTheBoxWidenedToWholeUnitsAndDimmedWhileGhosted) {
  cairo_surface_t *red = ZQP_pixel_surface_create(4, 4);
  cairo_t *paint = cairo_create(red);
  cairo_set_source_rgba(paint, 1, 0, 0, 1);
  cairo_paint(paint);
  // The layer has to keep the painted pixels alive by itself, since the context and the surface it
  // was made from are both let go before it is drawn.
  ZQP_Graphics_Device *layer = ZQP_graphics_device_create_for_context(paint);
  cairo_destroy(paint);
  cairo_surface_destroy(red);
  struct Case {
    uint8_t ghosted, highlighted;
    uint32_t alpha;  // of the painted pixels
  };
  // A ghosted context draws at a fifth of full strength, 255 * 0.2 = 51, unless the layer is
  // highlighted, which brings it back to 255.
  for (const Case &k : {Case{0, 0, 255}, Case{1, 1, 255}, Case{1, 0, 51}}) {
    cairo_surface_t *target = ZQP_pixel_surface_create(20, 20);
    ZQ_Ref<HK_CG_Drawing_Context> c((new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(target, 20, 20));
    c->ghosted = k.ghosted;
    // The minimum is rounded down and the maximum up: (0.4, 0.6) goes to (0, 0) and (10.2, 5.1) to
    // (11, 6), which makes 66 painted pixels.
    c->KOT_draw_layer_highlighted_box(layer, k.highlighted, {{0.4, 0.6}, {10.2, 5.1}});
    cairo_surface_flush(target);
    const int stride = cairo_image_surface_get_stride(target);
    const unsigned char *data = cairo_image_surface_get_data(target);
    int painted = 0;
    uint32_t alpha = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const uint32_t p = *reinterpret_cast<const uint32_t *>(data + y * stride + x * 4);
        // The top byte is the alpha. Any pixel that is not fully transparent counts, and the alpha
        // of the last one found stands for them all.
        if (p >> 24) ++painted, alpha = p >> 24;
      }
    EXPECT_EQ(painted, 11 * 6) << "(0,0)-(11,6)";
    EXPECT_NEAR(alpha, k.alpha, 1) << int(k.ghosted) << int(k.highlighted);
    // The drawing context is let go before the surface it draws on.
    c = ZQ_Ref<HK_CG_Drawing_Context>();
    cairo_surface_destroy(target);
  }
  ZQP_graphics_device_release(layer);
}

}  // namespace page_image_cache_test

namespace page_image_cache_test {

// A graphic's valid cached image is what a cairo context shows for it: its
// picture fills the graphic's rectangle widened to whole units; without a
// valid image nothing is drawn from the cache.
TEST(CairoContext, AValidCachedImageIsDrawnIntoItsGraphicsRectangle) {
  ZQP_Bitmap red;
  red.width = red.height = 4;
  red.pixels.assign(4 * 4 * 4, 0);
  // Pixels are four bytes each, and setting the first and the last gives opaque red.
  for (size_t i = 0; i < red.pixels.size(); i += 4) red.pixels[i] = 255, red.pixels[i + 3] = 255;
  ZQP_Image *picture = ZQP_image_from_bitmap(red);
  ZQ_Ref<KOT_Bitmap_Image> image((new KOT_Bitmap_Image)->KOT_init_with_picture_density(picture, 1));
  ZQP_image_release(picture);
  ZQ_Ref<KOT_Graphic_Master> g(graphic_at({{2.5, 3}, {9, 7.5}}));
  // The pass without an image has to come first, because the second pass leaves its image in the
  // bounds part.
  for (bool valid : {false, true}) {
    if (valid) {
      // The setter takes over a reference, so one is added to keep the test's own. No cache state
      // is written here: setting the image must by itself make it count as valid.
      image->KOF_retain();
      g->bounds_part->set_KOT_cached_image(image.get());
    }
    cairo_surface_t *target = ZQP_pixel_surface_create(20, 20);
    int painted = 0;
    {
      // The inner block ends the drawing context, after a flush, before the pixels are read.
      ZQ_Ref<HK_CG_Drawing_Context> c((new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(target, 20, 20));
      EXPECT_EQ(g->bounds_part->KOT_draw_cached_image_flag(c.get(), 1), valid ? 1 : 0);
      c->HK_flush();
    }
    cairo_surface_flush(target);
    const int stride = cairo_image_surface_get_stride(target);
    const unsigned char *data = cairo_image_surface_get_data(target);
    // More than half alpha is required, which tells a widened picture from one drawn at the exact
    // rectangle: from 2.5 on, column 2 would be covered only by half. Widened, x runs from 2 to 9
    // and y from 3 to 8, giving 35 pixels.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) painted += (*reinterpret_cast<const uint32_t *>(data + y * stride + x * 4) >> 24) > 128;
    cairo_surface_destroy(target);
    EXPECT_EQ(painted, valid ? 7 * 5 : 0) << "(2,3)-(9,8)";
  }
}

}  // namespace page_image_cache_test

namespace page_image_cache_test {

// Sends the operation by name with the argument types its entry declares.
bool zqt_cache_send(ZQ_Root *target, const char *name, void *const *args) {
  const ZQ_Selector selector = KOF_selector_from_name(name);
  // Looking the entry up first yields both the declared argument types and a plain false for a
  // name the class does not answer. The null at the end of the call means that no result is
  // collected.
  const ZQ_Method_Entry *entry = target->get_KOF_class()->KOF_instance_method_for_selector(selector);
  return entry && target->KOF_perform_selector_with_arguments(selector, entry->types, args, nullptr);
}

// The chain and the modes reached by the names the page layer and scripts
// send: the same bookkeeping as the members the engine overrides.
TEST(PageImageCache, TheChainAndModeOperationsAnswerUnderTheirSentNames) {
  ZQ_Ref<ZQT_Fill_Cache> cache(new_cache());
  ZQ_Ref<KOT_Graphic_Master> top(graphic_at({{0, 0}, {1, 1}}));
  ZQ_Ref<KOT_Graphic_Master> leaf(graphic_at({{0, 0}, {1, 1}}));
  leaf->owning_graph = top.get();
  // Arguments are passed as addresses of variables, so each needs a variable of the declared type
  // that outlives the call. The order in the array is that of the colons in the name: graphic,
  // then focus.
  ZQ_Root *graphic = leaf.get(), *focus = top.get();
  void *pair[] = {&graphic, &focus};
  uint32_t mode = 3;
  void *mode_argument[] = {&mode};
  testing::internal::CaptureStderr();
  ASSERT_TRUE(zqt_cache_send(cache.get(), "KOT_begin_cache_chain:focus:", pair));
  EXPECT_EQ(cache->get_KOT_chain_state(), KOT_CHAIN_ACTIVE);
  EXPECT_EQ(cache->get_KOT_cache_chain()->length, 2u);
  ASSERT_TRUE(zqt_cache_send(cache.get(), "KOT_defer_cache_chain:focus:", pair));
  EXPECT_EQ(cache->get_KOT_deferred_focus(), top.get());
  // The chain and the focus go, but the deferred pair stays, which the refresh below depends on.
  ASSERT_TRUE(zqt_cache_send(cache.get(), "KOT_drop_cached_images", nullptr));
  EXPECT_EQ(cache->get_KOT_cache_chain()->length, 0u);
  EXPECT_EQ(cache->get_KOT_cache_focus(), nullptr);
  ASSERT_TRUE(zqt_cache_send(cache.get(), "KOT_apply_cache_mode:", mode_argument));
  EXPECT_EQ(cache->get_KOT_chain_state(), 3u);
  // The state is 3 at this point, not active, so the refresh is free to begin the deferred chain
  // and replaces the 3 with the active state.
  ASSERT_TRUE(zqt_cache_send(cache.get(), "KOT_refresh_cache", nullptr));
  EXPECT_EQ(cache->get_KOT_deferred_focus(), nullptr) << "outside a chain the deferred chain begins";
  EXPECT_EQ(cache->get_KOT_chain_state(), KOT_CHAIN_ACTIVE);
  // These names are looked up but not sent; the check is that the class, or one it inherits from,
  // has a method for each.
  for (const char *name : {"KOT_set_up_cache_bounds", "KOT_set_up_cache_bounds_with_scale:", "KOT_wait_for_cache_tasks",
                           "KOT_make_render_backstore", "KOT_cache_task_did_finish", "KOT_cache_all_graphics",
                           "KOT_invalidate_cached_images", "KOT_recache_graphic_if_stale:"})
    EXPECT_NE(cache->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name)), nullptr)
        << name;
  testing::internal::GetCapturedStderr();
  leaf->owning_graph = nullptr;
}

}  // namespace page_image_cache_test
