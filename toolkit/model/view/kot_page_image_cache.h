// The page-image cache of a page view: the machine that renders each
// graphic's cached image (kept in its bounds part) off the main thread.
// Every render task has a layer backstore of its own, set up here with the
// cache's rectangles and scales and prepared on the main thread; worker
// threads only draw the bitmaps. Finished bitmaps are handed over on the
// main thread (when the cache waits for its tasks, or delivers them), so
// bounds parts are written by the main thread alone; a result that comes
// after the wait gave up on it is dropped, and asking again for a graphic
// whose render is under way joins that render (it runs once more after).
//
// The cache also keeps the cache chain, a graphic and the graphics that
// contain it, which the engine's editing code works on. How rectangles and
// scales are found and how the page is walked is the graph engine's
// subclass's; those operations report here.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class KOF_Object_Array;
class KOF_String;
class KOT_Image_Data;
class KOT_Layer_Backstore;
class ZQP_Serial_Lane;
class ZQP_Task_Group;
class ZQP_Worker_Pool;

// How renders are clipped.
enum KOT_Cache_Clip_Mode : uint32_t {
  KOT_CACHE_CLIP_NONE = 0,
  KOT_CACHE_CLIP_VISIBLE = 1,  // to the visible rectangle
  KOT_CACHE_CLIP_BOUNDS = 2,   // (and above) to the bounds rectangle
};

// States of the cache chain.
enum KOT_Cache_Chain_State : uint32_t {
  KOT_CHAIN_IDLE = 0,
  KOT_CHAIN_ACTIVE = 1,
  KOT_CHAIN_ALL_CACHED = 2,  // mode 2: every graphic cached
  // 3 and above: the page-cache mode value
};

// The user default that names the address the time-out line asks to
// report to, and the address used without it.
constexpr const char *KOT_SUPPORT_ADDRESS_KEY = "KOT_support_address";
constexpr const char *KOT_DEFAULT_SUPPORT_ADDRESS = "support@quorvel.invalid";

// Seconds the main thread waits for render tasks.
constexpr double KOT_CACHE_WAIT_SECONDS = 10.0;

class KOT_Page_Image_Cache : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Page_Image_Cache)

  // Fields in their fixed order.
  ZQ_Root *page_widget = nullptr;  // the view master; not retained
  uint32_t clip_mode = KOT_CACHE_CLIP_NONE;
  KOT_Rectangle visible_rectangle = {};  // page units
  KOT_Rectangle bounds_rectangle = {};
  double render_scale = 1.0;
  KOT_Image_Data *drawing_context_prototype = nullptr;  // retained
  KOF_Object_Array *cache_chain = nullptr;  // not retaining; owned
  ZQ_Root *cache_focus = nullptr;
  ZQ_Root *deferred_graphic = nullptr;
  ZQ_Root *deferred_focus = nullptr;
  uint32_t chain_state = KOT_CHAIN_IDLE;
  double pixel_density = 0;
  ZQP_Worker_Pool *caching_queue = nullptr;  // the shared pool unless set
  ZQP_Task_Group *caching_group = nullptr;   // owned
  // Owned when set: renders then run one at a time on the caching queue.
  ZQP_Serial_Lane *caching_lane = nullptr;
  std::atomic<uint32_t> outstanding_tasks{0};

  KOT_Page_Image_Cache *KOF_init() override;

  // ---- The subclass's ----
  // Abstract: report and answer NO.
  virtual uint8_t KOT_needs_recache();
  virtual void KOT_setup_cache_bounds_with_backing_scale(double density);
  virtual void KOT_setup_cache_bounds();
  virtual void KOT_update_cache_rectangles();
  virtual void KOT_cache_all();
  virtual void KOT_invalidate_all();

  // ---- Tasks ----
  // Waits for the render tasks (at most the wait limit), printing the
  // time-out line when they do not end in time, then hands over what has
  // finished.
  virtual void KOT_wait_for_caching();
  // Stores the finished renders in their graphics' bounds parts; renders
  // asked for again while under way are submitted once more. Main thread.
  virtual void KOT_deliver_finished_renders();
  // A backstore set up with the cache's clip, rectangles and scales (the
  // caller's), nil when the clip rectangle is empty.
  virtual KOT_Layer_Backstore *KOT_make_backstore();
  // Called by a finishing task on its worker thread: leaves the group.
  virtual void KOT_leave_caching_group();
  // Called by a finishing task on its worker thread: queues its backstore
  // (with the drawn bitmap) for the main thread.
  virtual void KOT_hand_over_backstore(KOT_Layer_Backstore *backstore);

  // ---- The chain ----
  virtual void KOT_cache_stale();
  virtual void KOT_defer_focus_caching_with_data(ZQ_Root *graphic, ZQ_Root *focus);
  // The name a graph's edit part asks by when it focuses into its layers.
  void KOT_request_focus_caching_for(ZQ_Root *graphic, ZQ_Root *focus) {
    KOT_defer_focus_caching_with_data(graphic, focus);
  }
  virtual void KOT_cache_focus_with_data(ZQ_Root *graphic, ZQ_Root *focus);
  virtual void KOT_clear_focus_caching();
  virtual void KOT_set_caching_mode(uint32_t mode);
  // Drops the cached page images and the chain (the page draws live until
  // it is cached again); nothing while a render is under way or when
  // nothing was cached.
  virtual void KOT_reset_page_image_cache();

  // ---- Images ----
  // A new image object of the graphic (owned by the caller): its cached
  // bitmap or a fresh render, sized in points by the pixel density.
  virtual ZQ_Root *KOT_image_of_graphic(ZQ_Root *graphic);
  // The image a drag of the graphic shows: the same (owned by the caller).
  ZQ_Root *KOT_drag_image_of(ZQ_Root *graphic) { return KOT_image_of_graphic(graphic); }
  // Renders on the calling thread and stores the image (or none).
  virtual void KOT_cache_graphic_now(ZQ_Root *graphic);
  // Submits a render only when the graphic's image is stale.
  virtual void KOT_cache_graphic_if_stale(ZQ_Root *graphic);
  // Submits a render of the graphic to the workers (state 3).
  virtual void KOT_cache_graphic_async(ZQ_Root *graphic);

  // ---- The same operations under the names the page layer and scripts
  // send (the graph engine overrides the members they call) ----
  void KOT_set_up_cache_bounds_with_scale(double density) { KOT_setup_cache_bounds_with_backing_scale(density); }
  void KOT_set_up_cache_bounds() { KOT_setup_cache_bounds(); }
  void KOT_wait_for_cache_tasks() { KOT_wait_for_caching(); }
  KOT_Layer_Backstore *KOT_make_render_backstore() { return KOT_make_backstore(); }
  void KOT_cache_task_did_finish() { KOT_leave_caching_group(); }
  void KOT_cache_all_graphics() { KOT_cache_all(); }
  // Returns while a chain is active; else begins the deferred chain, or (the
  // engine) re-renders the page's stale images and waits.
  void KOT_refresh_cache() { KOT_cache_stale(); }
  void KOT_defer_cache_chain_focus(ZQ_Root *graphic, ZQ_Root *focus) {
    KOT_defer_focus_caching_with_data(graphic, focus);
  }
  void KOT_begin_cache_chain_focus(ZQ_Root *graphic, ZQ_Root *focus) { KOT_cache_focus_with_data(graphic, focus); }
  // Focus and chain cleared (the engine also clears the page's images).
  void KOT_drop_cached_images() { KOT_clear_focus_caching(); }
  void KOT_invalidate_cached_images() { KOT_invalidate_all(); }
  void KOT_apply_cache_mode(uint32_t mode) { KOT_set_caching_mode(mode); }
  void KOT_recache_graphic_if_stale(ZQ_Root *graphic) { KOT_cache_graphic_if_stale(graphic); }

  // ---- Accessors ----
  ZQ_Root *get_KOT_page_widget() const { return page_widget; }
  void set_KOT_page_widget(ZQ_Root *master) { page_widget = master; }
  uint32_t get_KOT_clip_mode() const { return clip_mode; }
  void set_KOT_clip_mode(uint32_t mode) { clip_mode = mode; }
  KOT_Rectangle get_KOT_visible_cache_rectangle() const { return visible_rectangle; }
  void set_KOT_visible_cache_rectangle(KOT_Rectangle rectangle) { visible_rectangle = rectangle; }
  KOT_Rectangle get_KOT_bounds_cache_rectangle() const { return bounds_rectangle; }
  void set_KOT_bounds_cache_rectangle(KOT_Rectangle rectangle) { bounds_rectangle = rectangle; }
  double get_KOT_render_scale() const { return render_scale; }
  void set_KOT_render_scale(double scale) { render_scale = scale; }
  KOT_Image_Data *get_KOT_drawing_context_prototype() const { return drawing_context_prototype; }
  void set_KOT_drawing_context_prototype(KOT_Image_Data *context);
  KOF_Object_Array *get_KOT_cache_chain() const { return cache_chain; }
  ZQ_Root *get_KOT_cache_focus() const { return cache_focus; }
  ZQ_Root *get_KOT_deferred_graphic() const { return deferred_graphic; }
  ZQ_Root *get_KOT_deferred_focus() const { return deferred_focus; }
  uint32_t get_KOT_chain_state() const { return chain_state; }
  double get_KOT_pixel_density() const { return pixel_density; }
  void set_KOT_pixel_density(double density) { pixel_density = density; }
  // Seconds a wait lasts (10 unless set).
  double get_KOT_wait_limit() const { return wait_limit; }
  void set_KOT_wait_limit(double seconds) { wait_limit = seconds; }
  // The workers renders run on (not owned; nil: the shared pool).
  void KOT_use_worker_pool(ZQP_Worker_Pool *pool);
  // With 1 renders run one at a time (graphics of one document share
  // helper objects), on a lane of the workers; with 0 side by side. Only
  // while no render is out.
  void KOT_use_serial_lane(uint8_t serial);
  // Renders submitted and not yet handed over.
  uint32_t get_KOT_renders_in_flight() const { return uint32_t(in_flight.size()); }

  // The class that backstores of this cache are made of (the engine's
  // subclass answers its own).
  virtual ZQ_Class *KOT_backstore_class();

 protected:
  ~KOT_Page_Image_Cache() override;
  // Sets the graphic's state to rendering and hands its prepared backstore
  // to the workers; false (nothing submitted) when it does not prepare.
  bool submit_render(ZQ_Root *graphic, KOT_Layer_Backstore *backstore);
  // The chain from the graphic (or, without one, the focus) up through the
  // graphs and graphics that hold it; the chain is active.
  void build_cache_chain(ZQ_Root *graphic, ZQ_Root *focus);
  // Focus and chain forgotten.
  void forget_cache_chain();

 private:
  struct Render;  // one submitted render, main thread only
  double wait_limit = KOT_CACHE_WAIT_SECONDS;
  std::map<KOT_Layer_Backstore *, Render *> in_flight;
  std::map<ZQ_Root *, Render *> by_graphic;  // live renders (not given up)
  std::mutex finished_lock;
  std::vector<KOT_Layer_Backstore *> finished;  // under finished_lock
};

extern "C" {
// The work of one render task on a worker thread: draws the backstore's
// prepared bitmap and hands it to its cache.
void KOT_run_cache_task(KOT_Layer_Backstore *backstore);
}
