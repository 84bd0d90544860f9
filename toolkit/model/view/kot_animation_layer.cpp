#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_image_cache.h"

#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_view.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/threads/kof_thread.h"
#include "platform/ui/zqp_clock.h"
#include "script/session/kom_global.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_public_object_coder.h"
#include "toolkit/model/public/zqpublic_state.h"
#include "toolkit/model/view/internal/kot_view_support.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

KOT_Once animation_layer_once("KOT_Animation_Layer");
std::once_flag swapping_once, animation_once;
KOF_String_List *swapping_keys_ = nullptr;
KOF_String_List *animation_keys_ = nullptr;

KOF_String_List *swapping_keys() {
  std::call_once(swapping_once, [] {
    const KOF_C_String records[] = {
        kot_key_record("tracks_view_size"),      kot_key_record("flexible_min_x_margin"),
        kot_key_record("flexible_width"),        kot_key_record("flexible_max_x_margin"),
        kot_key_record("flexible_min_y_margin"), kot_key_record("flexible_height"),
        kot_key_record("flexible_max_y_margin"), kot_key_record("resize_follows_view")};
    swapping_keys_ = KOF_string_list_from_records(records, 8);
  });
  return swapping_keys_;
}

enum { k_is_animating, k_animation_timing, k_step_interval, k_program_text, k_public_object_data, k_animation_key_count };

KOF_String_List *animation_keys() {
  std::call_once(animation_once, [] {
    const KOF_C_String records[] = {kot_key_record("is_animating"), kot_key_record("animation_timing"),
                                    kot_key_record("step_interval"), kot_key_record("program_text"),
                                    kot_key_record("public_object_data")};
    animation_keys_ = KOF_string_list_from_records(records, k_animation_key_count);
  });
  return animation_keys_;
}

KOT_View_Master *master_of(ZQ_Root *view_master) { return dynamic_cast<KOT_View_Master *>(view_master); }

KOT_Page_Layer *page_layer_of(ZQ_Root *view_master) {
  KOT_View_Master *master = master_of(view_master);
  return master ? master->get_KOT_page_layer() : nullptr;
}

ZQ_Root *document_of(ZQ_Root *view_master) {
  KOT_Page_Layer *page = page_layer_of(view_master);
  return page ? page->get_KOT_document() : nullptr;
}

// A driver of the calling thread's run loop, for views without a document
// that has one.
KOT_Run_Loop_Driver *stand_in_driver() {
  thread_local ZQ_Ref<KOT_Run_Loop_Driver> driver((new KOT_Run_Loop_Driver)->KOF_init());
  return driver.get();
}

KOT_Run_Loop_Driver *driver_of(ZQ_Root *view_master) {
  KOT_Run_Loop_Driver *driver = kot_view_document_driver(document_of(view_master));
  return driver ? driver : stand_in_driver();
}

// An animation clock (by name: its class sits beside the script part) with
// its time set; nil while the class is not loaded.
ZQ_Root *new_clock_at(double now) {
  ZQ_Class *cls = KOF_class_from_name("KOT_Animation_Clock");
  if (!cls) return nullptr;
  ZQ_Root *clock = cls->KOF_alloc();
  if (!clock) return nullptr;
  clock = clock->KOF_init();
  void *args[] = {&now};
  const ZQ_Method_Entry *entry =
      clock->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("set_KOT_clock_time:"));
  if (entry && entry->argument_count() == 1 && entry->argument_type(0) == 'd') entry->invoke(clock, args, nullptr);
  return clock;
}

}  // namespace

extern "C" void KOT_animation_layer_class_setup(int32_t mode) {
  if (mode == 1) KOT_run_once(animation_layer_once, [] {
    swapping_keys();
    animation_keys();
  });
}

ZQ_DEFINE_CLASS(KOT_Page_Swapping_Layer, KOT_View_Layer, {}, {})
ZQ_DEFINE_CLASS(KOT_Animation_Layer, KOT_View_Layer, {}, {})

// ---------------------------------------------------------------------------
// Page-swapping layer.

KOT_Page_Swapping_Layer *KOT_Page_Swapping_Layer::KOT_init_with_view_master(ZQ_Root *v) {
  swapping_keys();
  KOT_View_Layer::KOT_init_with_view_master(v);
  tracks_view_size = 1;
  set_KOT_auto_resize_flags(0);
  resize_follows_view = 1;
  does_scroll = 0;
  document = nullptr;
  resize_delegate = nullptr;
  host_view = nullptr;
  return this;
}

void KOT_Page_Swapping_Layer::set_KOT_auto_resize_flags(uint64_t flags) {
  uint8_t *fields[] = {&flexible_min_x_margin, &flexible_width,  &flexible_max_x_margin,
                       &flexible_min_y_margin, &flexible_height, &flexible_max_y_margin};
  for (int i = 0; i < 6; ++i) *fields[i] = static_cast<uint8_t>(flags >> (8 * i));
}

void KOT_Page_Swapping_Layer::KOT_scroll_to_view_rectangle(KOT_Point point) {
  KOI_View *view = kot_view_as_view(host_view);
  if (!view || !view->KOI_enclosing_scroll_view()) return;
  KOT_Rectangle box = {{point.x - 1, point.y - 1}, {point.x + 1, point.y + 1}};
  if (KOT_Widget_Host_View *host = kot_view_as_host(host_view)) host->KOT_scale_rectangle_to_view(&box);
  kot_view_scroll_rectangle_into_view(host_view, box, false);
}

void KOT_Page_Swapping_Layer::KOT_scroll_to_page_rectangle(KOT_Rectangle rectangle) {
  KOI_View *view = kot_view_as_view(host_view);
  if (!view || !view->KOI_enclosing_scroll_view()) return;
  if (KOT_Widget_Host_View *host = kot_view_as_host(host_view)) host->KOT_scale_page_rectangle(&rectangle);
  kot_view_scroll_rectangle_into_view(host_view, rectangle, false);
}

void KOT_Page_Swapping_Layer::KOT_resize_view_from_to(KOT_Rectangle from, KOT_Rectangle to) {
  KOT_View_Master *master = master_of(view_master);
  if (master && master->get_KOT_coordinate_layer()) master->get_KOT_coordinate_layer()->set_KOT_view_rectangle(to);
  if (resize_follows_view != 1 || !resize_delegate) return;
  const ZQ_Method_Entry *entry =
      resize_delegate->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOT_resize_widgets_of:from:to:"));
  if (!entry || entry->argument_count() != 3) return;
  ZQ_Root *view = view_master;
  void *args[] = {&view, &from, &to};
  resize_delegate->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_resize_widgets_of:from:to:"), "v@RR", args,
                                                       nullptr);
}

void KOT_Page_Swapping_Layer::KOT_update_widgets_for_page_swap_to(ZQ_Root *, ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_update_widgets_for_page_swap:to:"), this,
                      "Need to update widgets for page swapping.");
}

KOF_String_List *KOT_Page_Swapping_Layer::get_KOF_key_table() { return swapping_keys(); }

void KOT_Page_Swapping_Layer::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Layer::KOF_encode_with_coder(coder);
  if (!coder) return;
  const uint8_t values[] = {tracks_view_size,      flexible_min_x_margin, flexible_width,
                            flexible_max_x_margin, flexible_min_y_margin, flexible_height,
                            flexible_max_y_margin, resize_follows_view};
  for (uint32_t i = 0; i < 8; ++i)
    coder->KOF_encode_bool_for_key_default(values[i], kot_key_at(swapping_keys(), i), i == 0 || i == 7 ? 1 : 0);
}

void KOT_Page_Swapping_Layer::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Layer::KOF_decode_values_from_coder(coder);
  if (!coder) return;
  if (KOT_Dictionary_Coder *c = kot_dictionary_coder(coder)) document = c->document;
  uint8_t *fields[] = {&tracks_view_size,      &flexible_min_x_margin, &flexible_width,
                       &flexible_max_x_margin, &flexible_min_y_margin, &flexible_height,
                       &flexible_max_y_margin, &resize_follows_view};
  uint32_t status = 0;
  for (uint32_t i = 0; i < 8; ++i)
    *fields[i] = coder->KOF_decode_bool_for_key_status(*fields[i], kot_key_at(swapping_keys(), i), &status);
}

// ---------------------------------------------------------------------------
// Animation layer.

KOT_Animation_Layer *KOT_Animation_Layer::KOT_init_with_view_master(ZQ_Root *v) {
  animation_keys();
  KOT_View_Layer::KOT_init_with_view_master(v);
  current_clock = nullptr;
  is_animating = 0;
  timing = KOT_ANIMATION_TIMING_NONE;
  execution_count = 0;
  step_interval = 1.0;
  if (!program_text) program_text = (new KOF_String)->KOF_init();
  compile_state = KOT_PROGRAM_NOT_COMPILED;
  last_run_state = KOT_PROGRAM_NOT_RUN;
  protective_security = 0;
  timer_running = 0;
  last_step_time = 0;
  return this;
}

namespace {
// Lets a view's public object go: it no longer stands for the view.
void animation_release_public_object(ZQ_Root *&object, ZQ_Root *view_master) {
  if (!object) return;
  if (auto *bound = dynamic_cast<ZQPUBLIC_PageView *>(object))
    if (bound->get_KOT_public_view_master() == view_master) bound->set_KOT_public_view_master(nullptr);
  ZQ_RELEASE(object);
}
}  // namespace

KOT_Animation_Layer::~KOT_Animation_Layer() {
  drop_fetch_timer();
  ZQ_RELEASE(program_text);
  animation_release_public_object(public_object, view_master);
  ZQ_RELEASE(script_context);
}

void KOT_Animation_Layer::set_KOT_program_text(KOF_String *value) {
  if (!program_text) program_text = (new KOF_String)->KOF_init();
  if (value == program_text) return;
  if (value)
    program_text->KOF_string_copy_from(value);
  else
    program_text->KOF_remove_all_elements();
}

void KOT_Animation_Layer::set_KOT_public_object(ZQ_Root *value) {
  if (value == public_object) return;
  if (value) value->KOF_retain();
  animation_release_public_object(public_object, view_master);
  public_object = value;
}

namespace {
// A new interpreter context over the user facility of the view's document,
// with the layer's protective security.
KOM_Global *new_script_context(ZQ_Root *view_master, uint32_t protective_security, uint8_t silent) {
  ZQ_Root *facility = kot_view_document_facility(document_of(view_master));
  KOM_Global *context = (new KOM_Global)->KOM_init_with_context_mode(facility, KOM_MODE_INTERPRETER);
  if (context) context->set_KOM_protective_security(protective_security);
  if (context && silent) KOT_silence_script_faults(context);
  return context;
}
}  // namespace

void KOT_Animation_Layer::KOT_reset_script_context() {
  ZQ_RELEASE(script_context);
  script_context = new_script_context(view_master, protective_security, fault_output_silent);
  compile_state = KOT_PROGRAM_NOT_COMPILED;
}

uint8_t KOT_Animation_Layer::KOT_compile_program() {
  if (!script_context) script_context = new_script_context(view_master, protective_security, fault_output_silent);
  return KOT_compile_script_program(script_context, program_text);
}

void KOT_Animation_Layer::KOT_will_run_program() {}
void KOT_Animation_Layer::KOT_did_run_program() {}

uint8_t KOT_Animation_Layer::KOT_run_program() { return KOT_run_script_program(script_context); }

void KOT_Animation_Layer::KOT_perform_animation_step() {
  const double now = ZQP_clock_now();
  KOT_Page_Layer *page = page_layer_of(view_master);
  ZQ_Root *root = kot_view_root_layer(view_master);
  ZQ_Root *script_part = kot_view_part_of(root, KOT_SLOT_SCRIPT);
  ZQ_Ref<ZQ_Root> clock(script_part ? new_clock_at(now) : nullptr);

  uint32_t state = compile_state;
  uint8_t ok = last_run_state != KOT_PROGRAM_RUN_FAILED;
  bool run = state != KOT_PROGRAM_COMPILE_FAILED;
  if (run && state == KOT_PROGRAM_NOT_COMPILED && program_text && program_text->length > 0 &&
      !KOT_compile_program()) {
    state = KOT_PROGRAM_COMPILE_FAILED;
    run = false;
  }
  if (run) {
    current_clock = clock.get();
    ++execution_count;
    KOT_will_run_program();
    if (script_context) {
      script_context->set_KOM_caller_object(view_master);
      ok = KOT_run_program();
      script_context->set_KOM_caller_object(nullptr);
    }
    KOT_did_run_program();
    if (script_part && clock.get()) kot_view_send_object(script_part, "KOT_animation_step_with_clock:", clock.get());
    current_clock = nullptr;
    state = KOT_PROGRAM_COMPILED;
  }
  compile_state = state;
  last_run_state = ok ? KOT_PROGRAM_RUN_SUCCEEDED : KOT_PROGRAM_RUN_FAILED;
  if (page && page->get_KOT_page_cache_mode() == KOT_PAGE_CACHE_REFRESHED)
    if (auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(page->get_KOT_page_image_cache()))
      cache->KOT_cache_stale();
  last_step_time = ZQP_clock_now();
}

void KOT_Animation_Layer::drop_fetch_timer() {
  if (!fetch_timer) return;
  fetch_timer->KOF_invalidate();
  ZQ_RELEASE(fetch_timer);
}

void KOT_Animation_Layer::arm_timer(double seconds) {
  KOT_Run_Loop_Driver *driver = driver_of(view_master);
  const KOF_Time_Value interval = KOF_seconds_to_time_value(seconds);
  fetch_timer = (new KOT_Timer_Source)
                    ->KOT_init_timer_on_seconds_nanoseconds_target_action_argument_repeats(
                        driver, interval.second, interval.nanosecond, this, ZQ_SEL("KOT_animation_timer_fired:"), nullptr, 0);
  driver->KOT_add_source_mode(fetch_timer, KOT_MODE_TYPE_COMMON);
}

void KOT_Animation_Layer::KOT_animation_timer_fired(ZQ_Root *timer) {
  // The firing timer may be the fetch timer, released below.
  ZQ_Ref<KOT_Animation_Layer> self = ZQ_Ref<KOT_Animation_Layer>::retaining(this);
  const double t0 = ZQP_clock_now();
  KOT_Page_Layer *page = page_layer_of(view_master);
  ZQ_Root *document = page ? page->get_KOT_document() : nullptr;
  ZQ_Root *facility = kot_view_document_facility(document);
  if (!timer || kot_view_get_byte(facility, "KOT_try_begin_timed_step", 1)) {
    KOT_perform_animation_step();
    if (page) page->KOT_display_all();
    if (kot_view_document_inspects(document)) kot_view_get_byte(document, "KOTN_inspect_selection", 0);
    if (timer) kot_view_send(facility, "KOT_end_timed_step");
  }
  if (timing != KOT_ANIMATION_TIMING_TIMER) return;
  ZQ_Ref<KOT_Timer_Source> fired = ZQ_Ref<KOT_Timer_Source>::retaining(fetch_timer);
  drop_fetch_timer();
  if (timer_running != 1) return;
  const double elapsed = ZQP_clock_now() - t0;
  double remaining = step_interval < elapsed ? KOT_MINIMUM_ANIMATION_REARM : step_interval - elapsed;
  remaining = std::max(KOT_MINIMUM_ANIMATION_REARM, remaining);
  arm_timer(remaining);
}

void KOT_Animation_Layer::KOT_start_animation() {
  if (!is_animating) return;
  drop_fetch_timer();
  if (timing == KOT_ANIMATION_TIMING_TIMER) {
    arm_timer(step_interval);
    timer_running = 1;
  } else if (timing == KOT_ANIMATION_TIMING_IMMEDIATE) {
    KOT_animation_timer_fired(nullptr);
  }
}

void KOT_Animation_Layer::KOT_stop_animation(uint8_t inspect) {
  if (timer_running == 1) {
    drop_fetch_timer();
    timer_running = 0;
    ZQ_Root *document = document_of(view_master);
    if (inspect == 1 && kot_view_document_inspects(document)) kot_view_get_byte(document, "KOTN_inspect_selection", 0);
    return;
  }
  if (fetch_timer) {
    kot_view_report_fix(ZQ_SEL("KOT_stop_animation:"), this, "Fetch timer not nil while animation state is off.");
    drop_fetch_timer();
  }
}

KOF_String_List *KOT_Animation_Layer::get_KOF_key_table() { return animation_keys(); }

void KOT_Animation_Layer::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Layer::KOF_encode_with_coder(coder);
  if (!coder) return;
  KOF_String_List *keys = animation_keys();
  coder->KOF_encode_bool_for_key_default(is_animating, kot_key_at(keys, k_is_animating), 0);
  coder->KOF_encode_unsigned_for_key_default(timing, kot_key_at(keys, k_animation_timing), 1);
  coder->KOF_encode_double_for_key_default(step_interval, kot_key_at(keys, k_step_interval), 1.0);
  coder->KOF_encode_object_for_key(program_text, kot_key_at(keys, k_program_text));
  // Only a view's public object is archived (one of another family could
  // not be read back).
  ZQ_Ref<KOF_Bytes> data(
      KOT_Public_Object_Coder::KOT_new_archive_of_object_family(public_object, ZQPUBLIC_PageView::KOF_class_record()));
  if (data) coder->KOF_encode_object_for_key(data.get(), kot_key_at(keys, k_public_object_data));
}

void KOT_Animation_Layer::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Layer::KOF_decode_values_from_coder(coder);
  if (!coder) return;
  KOF_String_List *keys = animation_keys();
  uint32_t status = 0;
  is_animating = coder->KOF_decode_bool_for_key_status(is_animating, kot_key_at(keys, k_is_animating), &status);
  timing = static_cast<uint8_t>(
      coder->KOF_decode_unsigned_for_key_status(timing, kot_key_at(keys, k_animation_timing), &status));
  step_interval = coder->KOF_decode_double_for_key_status(step_interval, kot_key_at(keys, k_step_interval), &status);
  program_text = static_cast<KOF_String *>(
      kot_decode_typed_object(coder, program_text, KOF_String::KOF_class_record(), kot_key_at(keys, k_program_text)));
  if (!program_text) program_text = (new KOF_String)->KOF_init();
  if (is_animating && timing == KOT_ANIMATION_TIMING_NONE) timing = KOT_ANIMATION_TIMING_TIMER;
  ZQ_Ref<KOF_Bytes> data(static_cast<KOF_Bytes *>(kot_decode_typed_object(
      coder, nullptr, KOF_Bytes::KOF_class_record(), kot_key_at(keys, k_public_object_data))));
  if (data) {
    ZQ_Ref<ZQ_Root> decoded(KOT_Public_Object_Coder::KOT_new_object_from_archive_owner_family(
        data.get(), this, ZQPUBLIC_PageView::KOF_class_record()));
    if (auto *view_object = dynamic_cast<ZQPUBLIC_PageView *>(decoded.get())) {
      view_object->set_KOT_public_view_master(view_master);
      set_KOT_public_object(view_object);
    }
  }
}

void KOT_Page_Swapping_Layer::KOT_scroll_rect_to_visible(KOT_Rectangle rectangle) {
  auto *view = dynamic_cast<KOI_View *>(host_view);
  auto *scroll = view ? dynamic_cast<KOI_Scroll_View *>(view->KOI_enclosing_scroll_view()) : nullptr;
  if (scroll) scroll->KOI_scroll_so_view_shows_the_rectangle(view, rectangle);
}
