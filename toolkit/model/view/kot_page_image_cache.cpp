/*
 * Renders images of graphics on worker threads and stores them in the graphics' bounds parts. A
 * request creates a backstore and prepares it at once; only the drawing is submitted, and the
 * worker puts the finished backstore on a locked list. KOT_deliver_finished_renders later turns
 * that list into cached images, so a result appears only after a delivery, which
 * KOT_wait_for_caching also runs. in_flight finds the Render of a backstore and by_graphic the
 * current Render of a graphic, which is how repeated requests join and timed-out ones are dropped.
 * Separately, a chain of a graphic and its parents records the caching focus, with the policy left
 * to subclasses.
 */
#include "toolkit/model/view/kot_page_image_cache.h"

#include <cstdio>
#include <string>

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"
#include "platform/dispatch/zqp_dispatch.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/model/image/kot_bitmap_image.h"
#include "toolkit/model/image/kot_image_data.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_layer_backstore.h"

ZQ_DEFINE_CLASS(KOT_Page_Image_Cache, ZQ_Root, {}, {})

namespace {

constexpr const char *k_cache_root_note = "Need to reference root layer in subclass.";
constexpr const char *k_cache_bounds_note = "Need to setup bounds for cache in subclass.";

KOT_Graphic_Bounds_Part *cache_bounds_of(ZQ_Root *graphic) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  return master ? master->bounds_part : nullptr;
}

bool cache_rectangle_is_empty(const KOT_Rectangle &r) {
  // Written as negated comparisons so that a NaN coordinate counts as empty, just as a zero or
  // inverted extent does.
  return !(r.minimum.x < r.maximum.x) || !(r.minimum.y < r.maximum.y);
}

// The address the time-out line names: the user default, else the built-in one.
std::string cache_support_address() {
  ZQ_Ref<KOF_String> key(KOF_new_string(KOT_SUPPORT_ADDRESS_KEY));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  KOF_String *value = defaults ? defaults->KOF_string_for_key(key.get()) : nullptr;
  // A missing or zero-length default falls back to the built-in address.
  return value && value->length ? KOF_text(value) : std::string(KOT_DEFAULT_SUPPORT_ADDRESS);
}

}  // namespace

// One submitted render: the graphic (retained while the render is out),
// whether it was given up by a wait, and whether it was asked for again.
struct KOT_Page_Image_Cache::Render {
  ZQ_Root *graphic = nullptr;
  // Set by a wait that timed out. The record stays in in_flight, so the backstore and the retained
  // graphic are still released when the bitmap arrives.
  bool given_up = false;
  // Read at delivery, which starts one further render however many requests came in meanwhile.
  bool again = false;
};

KOT_Page_Image_Cache *KOT_Page_Image_Cache::KOF_init() {
  ZQ_Root::KOF_init();
  page_widget = nullptr;
  clip_mode = KOT_CACHE_CLIP_NONE;
  visible_rectangle = bounds_rectangle = {};
  render_scale = 1.0;
  if (!cache_chain) {
    cache_chain = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(32));
    cache_chain->set_KOF_ownership_mode(0);
  }
  cache_focus = deferred_graphic = deferred_focus = nullptr;
  chain_state = KOT_CHAIN_IDLE;
  // With a density of 0 the backstore computes a width of 0 and refuses it, so a real density has
  // to be set before rendering.
  pixel_density = 0;
  caching_queue = &ZQP_Worker_Pool::shared();
  if (!caching_group) caching_group = new ZQP_Task_Group;
  outstanding_tasks = 0;
  return this;
}

KOT_Page_Image_Cache::~KOT_Page_Image_Cache() {
  // Tasks still out hold this cache as their owner: they end first (a
  // lane going away runs what was submitted to it).
  delete caching_lane;
  caching_lane = nullptr;
  if (caching_group) {
    // A time-out here only starts another wait: a task still out will call back into this cache
    // through its owner pointer, so destruction cannot go on without it.
    while (!caching_group->wait_for(wait_limit > 0 ? wait_limit : KOT_CACHE_WAIT_SECONDS)) {
    }
  }
  KOT_deliver_finished_renders();
  delete caching_group;
  ZQ_RELEASE(cache_chain);
  ZQ_RELEASE(drawing_context_prototype);
}

void KOT_Page_Image_Cache::set_KOT_drawing_context_prototype(KOT_Image_Data *context) {
  ZQ_assign_retained(drawing_context_prototype, context);
}

void KOT_Page_Image_Cache::KOT_use_worker_pool(ZQP_Worker_Pool *pool) {
  caching_queue = pool ? pool : &ZQP_Worker_Pool::shared();
  if (caching_lane) KOT_use_serial_lane(1);  // a lane on the new workers
}

void KOT_Page_Image_Cache::KOT_use_serial_lane(uint8_t serial) {
  // The old lane goes first even when a new one follows. With serial 0 no lane is left and renders
  // go straight to caching_queue.
  delete caching_lane;
  caching_lane = serial && caching_queue ? new ZQP_Serial_Lane(*caching_queue) : nullptr;
}

// KOT_make_backstore allocates from this class, so an override must name a descendant of
// KOT_Layer_Backstore; anything else makes it return null. The base class itself only reports when
// asked to draw.
ZQ_Class *KOT_Page_Image_Cache::KOT_backstore_class() { return KOT_Layer_Backstore::KOF_class_record(); }

// ---- The subclass's ----

uint8_t KOT_Page_Image_Cache::KOT_needs_recache() {
  kot_report_overload(ZQ_SEL("KOT_needs_recache"), this, "Need to determine recache criterion in subclass.");
  // The base answers that no recache is needed.
  return 0;
}

void KOT_Page_Image_Cache::KOT_setup_cache_bounds_with_backing_scale(double) {
  kot_report_overload(ZQ_SEL("KOT_setup_cache_bounds_with_backing_scale:"), this, k_cache_bounds_note);
}

void KOT_Page_Image_Cache::KOT_setup_cache_bounds() {
  kot_report_overload(ZQ_SEL("KOT_setup_cache_bounds"), this, k_cache_bounds_note);
}

void KOT_Page_Image_Cache::KOT_update_cache_rectangles() {
  kot_report_overload(ZQ_SEL("KOT_update_cache_rectangles"), this, k_cache_bounds_note);
}

void KOT_Page_Image_Cache::KOT_cache_all() {
  kot_report_overload(ZQ_SEL("KOT_cache_all"), this, k_cache_root_note);
}

void KOT_Page_Image_Cache::KOT_invalidate_all() {
  kot_report_overload(ZQ_SEL("KOT_invalidate_all"), this, "This method always needs to be overloaded.");
}

// ---- Tasks ----

KOT_Layer_Backstore *KOT_Page_Image_Cache::KOT_make_backstore() {
  if (clip_mode != KOT_CACHE_CLIP_NONE) {
    const KOT_Rectangle &clip = clip_mode == KOT_CACHE_CLIP_VISIBLE ? visible_rectangle : bounds_rectangle;
    // An empty clip leaves nothing to render, so null is returned before anything is allocated;
    // callers take null as nothing to do. Without clipping the rectangles are not examined.
    if (cache_rectangle_is_empty(clip)) return nullptr;
  }
  KOT_Image_Data *context = nullptr;
  if (drawing_context_prototype) {
    // Each backstore gets a new context of the prototype's own class with its settings copied, and
    // not a share in the prototype, which stays with the cache.
    context = dynamic_cast<KOT_Image_Data *>(drawing_context_prototype->get_KOF_class()->KOF_alloc());
    if (context) {
      context->KOF_init();
      context->KOT_copy_drawing_settings_from(drawing_context_prototype);
    }
  }
  ZQ_Class *cls = KOT_backstore_class();
  ZQ_Root *made = cls ? cls->KOF_alloc() : nullptr;
  auto *backstore = dynamic_cast<KOT_Layer_Backstore *>(made);
  if (!backstore) {
    ZQ_RELEASE(made);
    ZQ_RELEASE(context);
    return nullptr;
  }
  // The context's reference passes to the backstore here, which is why only the failure branch
  // above releases it.
  backstore->KOT_init_with_drawing_context(context);
  backstore->set_KOT_does_clip(clip_mode != KOT_CACHE_CLIP_NONE);
  // The box is set in every mode but counts only when does_clip is set.
  backstore->set_KOT_clip_box(clip_mode >= KOT_CACHE_CLIP_BOUNDS ? bounds_rectangle : visible_rectangle);
  // KOT_run_cache_task finds its way back through this pointer. It is not retained, so the cache
  // must outlive its tasks, and the destructor waits for them.
  backstore->set_KOT_owner_cache(this);
  backstore->set_KOT_render_scale(render_scale);
  backstore->set_KOT_pixel_density(pixel_density);
  return backstore;
}

void KOT_Page_Image_Cache::KOT_leave_caching_group() {
  // The count falls when drawing ends, before delivery, so 0 does not mean that the images are
  // stored.
  outstanding_tasks.fetch_sub(1);
  // Last: once the group is left the main thread may let the cache go.
  if (caching_group) caching_group->leave();
}

void KOT_Page_Image_Cache::KOT_hand_over_backstore(KOT_Layer_Backstore *backstore) {
  // The lock covers only the finished list. in_flight and by_graphic have no lock, so they must
  // stay with the thread that submits and delivers.
  std::lock_guard<std::mutex> guard(finished_lock);
  finished.push_back(backstore);
}

extern "C" void KOT_run_cache_task(KOT_Layer_Backstore *backstore) {
  if (!backstore) {
    std::fputs("Leaving dispatch without a context.\n", stderr);
    return;
  }
  backstore->KOT_draw_rendered_image();
  if (auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(backstore->get_KOT_owner_cache())) {
    // Handing over comes before leaving the group, so a waiter that wakes finds this backstore on
    // the list. After the handover a delivery may release the backstore, so the task must not
    // touch it again.
    cache->KOT_hand_over_backstore(backstore);  // the main thread releases it
    cache->KOT_leave_caching_group();
  } else {
    std::fputs("Leaving unmanaged group dispatch.\n", stderr);
    // With no cache to deliver to, the task itself drops the picture and the backstore's
    // reference.
    ZQP_image_release(backstore->KOT_take_rendered_image());
    backstore->KOF_release();
  }
}

// Returning true passes the backstore to the task and later to the delivery, which releases it; on
// false it still belongs to the caller.
bool KOT_Page_Image_Cache::submit_render(ZQ_Root *graphic, KOT_Layer_Backstore *backstore) {
  KOT_Graphic_Bounds_Part *bounds = cache_bounds_of(graphic);
  if (!bounds || !caching_queue || !caching_group) return false;
  if (!backstore->KOT_prepare_render_of_graphic_form(graphic, KOT_RENDER_IMAGE)) {
    // Nothing to draw (reported by the backstore, or clipped away): no
    // image, as a task that rendered nothing would leave it.
    bounds->set_KOT_cached_image(nullptr);
    return false;
  }
  bounds->image_cache_state = KOT_IMAGE_CACHE_RENDERING;
  auto *render = new Render;
  render->graphic = graphic;
  graphic->KOF_retain();
  in_flight[backstore] = render;
  by_graphic[graphic] = render;
  // Entered and counted before the submit: a quick worker could otherwise leave the group before
  // it was entered, and a wait could end with the render still out.
  caching_group->enter();
  outstanding_tasks.fetch_add(1);
  if (caching_lane) caching_lane->submit([backstore] { KOT_run_cache_task(backstore); });
  else caching_queue->submit([backstore] { KOT_run_cache_task(backstore); });
  return true;
}

void KOT_Page_Image_Cache::KOT_cache_graphic_async(ZQ_Root *graphic) {
  if (!cache_bounds_of(graphic)) return;
  auto live = by_graphic.find(graphic);
  // The render under way was prepared from the graphic as it was then, so a new request is kept as
  // a flag and answered at delivery. Three requests during one render lead to one more render, not
  // three.
  if (live != by_graphic.end()) {
    live->second->again = true;  // joins the render under way
    return;
  }
  KOT_Layer_Backstore *backstore = KOT_make_backstore();
  if (!backstore) return;
  if (!submit_render(graphic, backstore)) backstore->KOF_release();
}

void KOT_Page_Image_Cache::KOT_cache_graphic_if_stale(ZQ_Root *graphic) {
  KOT_Graphic_Bounds_Part *bounds = cache_bounds_of(graphic);
  // Only the stale state leads to a render; a graphic that is already rendering or holds a valid
  // image is left alone.
  if (!bounds || bounds->image_cache_state != KOT_IMAGE_CACHE_STALE) return;
  KOT_cache_graphic_async(graphic);
}

void KOT_Page_Image_Cache::KOT_deliver_finished_renders() {
  std::vector<KOT_Layer_Backstore *> done;
  {
    std::lock_guard<std::mutex> guard(finished_lock);
    // Swapping under the lock keeps it short: workers can hand over more backstores while the
    // images are built below, and those wait for the next delivery.
    done.swap(finished);
  }
  for (KOT_Layer_Backstore *backstore : done) {
    ZQP_Image *picture = backstore->KOT_take_rendered_image();
    auto it = in_flight.find(backstore);
    Render *render = it == in_flight.end() ? nullptr : it->second;
    // Erased before a repeat request below can insert into the same map, so no iterator is kept
    // across that change.
    if (render) in_flight.erase(it);
    // A given-up render is no longer in by_graphic, and its graphic may have a newer render there,
    // so neither that entry nor the cached image may be touched for it.
    if (render && !render->given_up) {
      // This entry must go before the repeat request below; otherwise KOT_cache_graphic_async
      // would find the old render, set its flag and start nothing.
      by_graphic.erase(render->graphic);
      KOT_Graphic_Bounds_Part *bounds = cache_bounds_of(render->graphic);
      ZQ_Root *image =
          picture ? (new KOT_Bitmap_Image)->KOT_init_with_picture_density(picture, backstore->get_KOT_pixel_density())
                  : nullptr;
      if (bounds) {
        bounds->set_KOT_cached_image(image);
      } else {
        ZQ_RELEASE(image);
      }
      if (render->again) KOT_cache_graphic_async(render->graphic);
    }
    // A late render's bitmap is dropped.
    ZQP_image_release(picture);
    if (render) {
      // Balances the retain made at submission. It comes after the repeat request, which still
      // uses the graphic.
      render->graphic->KOF_release();
      delete render;
    }
    backstore->KOF_release();
  }
}

void KOT_Page_Image_Cache::KOT_wait_for_caching() {
  if (caching_group && !caching_group->wait_for(wait_limit)) {
    KOF_console_printf("Dispatching timed out. Please report this condition to %s.\n",
                       cache_support_address().c_str());
    // The renders still out are given up: their graphics go stale and are
    // rendered again later; their bitmaps, when they come, are dropped.
    for (auto &[graphic, render] : by_graphic) {
      // Applies to each render not yet delivered, including one whose bitmap is already on the
      // finished list. Clearing by_graphic afterwards lets the next request start a new render,
      // not join an abandoned one.
      render->given_up = true;
      if (KOT_Graphic_Bounds_Part *bounds = cache_bounds_of(graphic))
        if (bounds->image_cache_state == KOT_IMAGE_CACHE_RENDERING) bounds->image_cache_state = KOT_IMAGE_CACHE_STALE;
    }
    by_graphic.clear();
  }
  // Runs after a time-out as well, so abandoned backstores that have come in are released here.
  KOT_deliver_finished_renders();
}

// ---- The chain ----

void KOT_Page_Image_Cache::KOT_cache_stale() {
  kot_report_overload(ZQ_SEL("KOT_cache_stale"), this, k_cache_root_note);
  // While a chain is active the deferred focus stays stored and is picked up by a later call.
  if (chain_state == KOT_CHAIN_ACTIVE) return;
  if (deferred_focus) {
    ZQ_Root *graphic = deferred_graphic, *focus = deferred_focus;
    // Cleared before the call, so a focus deferred again during it is not wiped out.
    deferred_graphic = deferred_focus = nullptr;
    KOT_cache_focus_with_data(graphic, focus);
  }
}

void KOT_Page_Image_Cache::KOT_defer_focus_caching_with_data(ZQ_Root *graphic, ZQ_Root *focus) {
  // Holds a single pair: a later call replaces the earlier one. KOT_cache_stale tests only the
  // focus, so a null focus cancels the deferral.
  deferred_graphic = graphic;
  deferred_focus = focus;
}

void KOT_Page_Image_Cache::KOT_cache_focus_with_data(ZQ_Root *graphic, ZQ_Root *focus) {
  kot_report_overload(ZQ_SEL("KOT_begin_cache_chain:focus:"), this, k_cache_root_note);
  // Coming from the all-cached state, what belongs to that state is cleared before a new chain is
  // built.
  if (chain_state == KOT_CHAIN_ALL_CACHED) KOT_clear_focus_caching();
  build_cache_chain(graphic, focus);
}

void KOT_Page_Image_Cache::build_cache_chain(ZQ_Root *graphic, ZQ_Root *focus) {
  // The state becomes active even for a null graphic, in which case the chain is left empty.
  chain_state = KOT_CHAIN_ACTIVE;
  cache_focus = focus;
  cache_chain->KOF_remove_all_elements();
  if (!graphic) return;
  KOF_object_array_append(cache_chain, graphic);
  auto *climber = dynamic_cast<KOT_Graphic_Master *>(graphic);
  // Each parent once: a malformed ownership loop ends the climb.
  for (uint32_t guard = 0; climber && guard < 100000; ++guard) {
    KOT_Graphic_Master *parent = climber->get_KOT_owning_graph();
    if (!parent) parent = climber->get_KOT_owner_graphic();
    if (!parent || parent == graphic) break;
    KOF_object_array_append(cache_chain, parent);
    climber = parent;
  }
}

void KOT_Page_Image_Cache::KOT_clear_focus_caching() {
  kot_report_overload(ZQ_SEL("KOT_clear_focus_caching"), this, k_cache_root_note);
  forget_cache_chain();
}

void KOT_Page_Image_Cache::forget_cache_chain() {
  // Leaves chain_state as it is; callers that need another state set it themselves.
  cache_focus = nullptr;
  cache_chain->KOF_remove_all_elements();
}

void KOT_Page_Image_Cache::KOT_set_caching_mode(uint32_t mode) {
  // Modes 0 and 1 both clear the focus and go idle. Mode 2 clears, caches everything and only then
  // records the all-cached state. A higher value is stored as given, with nothing cleared.
  if (mode <= 1) {
    KOT_clear_focus_caching();
    chain_state = KOT_CHAIN_IDLE;
  } else if (mode == 2) {
    KOT_clear_focus_caching();
    KOT_cache_all();
    chain_state = KOT_CHAIN_ALL_CACHED;
  } else {
    chain_state = mode;
  }
}

void KOT_Page_Image_Cache::KOT_reset_page_image_cache() {
  // A render under way writes its image when it is delivered: leave it be.
  if (outstanding_tasks.load() != 0) return;
  KOT_clear_focus_caching();
  // The base KOT_clear_focus_caching does not change the state, so the all-cached state is taken
  // back here; other states are kept.
  if (chain_state == KOT_CHAIN_ALL_CACHED) chain_state = KOT_CHAIN_IDLE;
}

// ---- Images ----

ZQ_Root *KOT_Page_Image_Cache::KOT_image_of_graphic(ZQ_Root *graphic) {
  KOT_Graphic_Bounds_Part *bounds = cache_bounds_of(graphic);
  auto *cached = bounds && bounds->image_cache_state == KOT_IMAGE_CACHE_VALID
                     ? dynamic_cast<KOI_Image *>(bounds->cached_image)
                     : nullptr;
  if (cached && cached->KOI_cg_image())
    return (new KOT_Bitmap_Image)->KOT_init_with_picture_density(cached->KOI_cg_image(), pixel_density);
  // The temporary backstore renders on the calling thread and goes when this returns. The fresh
  // image is handed out but not stored with the graphic.
  ZQ_Ref<KOT_Layer_Backstore> backstore(KOT_make_backstore());
  if (!backstore) return nullptr;
  return backstore->KOT_image_of_graphic(graphic);
}

void KOT_Page_Image_Cache::KOT_cache_graphic_now(ZQ_Root *graphic) {
  KOT_Graphic_Bounds_Part *bounds = cache_bounds_of(graphic);
  if (!bounds) return;
  ZQ_Ref<KOT_Layer_Backstore> backstore(KOT_make_backstore());
  if (!backstore) return;
  // Marked stale only once a backstore exists, so an empty clip leaves the graphic's state and
  // image untouched.
  bounds->image_cache_state = KOT_IMAGE_CACHE_STALE;
  backstore->set_KOT_edited_object(graphic);
  // Renders and stores on the calling thread, outside the caching group and both maps, so no
  // delivery is needed.
  backstore->KOT_render_and_store();
}
