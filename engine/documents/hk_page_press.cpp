// The long press of the page layer: a press held 0.8 s opens the root
// layer's context menu at the press point, driven by a repeating 0.2 s
// timer on the document's run loop; motion or scrolling cancels it. Times
// are read from the window layer's clock, which tests can drive.
#include "engine/documents/hk_page_layer.h"

#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_graphic_edit.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>

namespace {

constexpr double k_press_menu_seconds = 0.8;
constexpr double k_press_indicator_seconds = 2.0;
constexpr double k_press_timer_seconds = 3.5;
constexpr uint64_t k_press_period_nanoseconds = 200000000;
// The touch radius of a pointer press, in device pixels.
constexpr double k_press_touch_radius = 3.0;
// Timer ticks are due at whole periods; a tick a hair early counts.
constexpr double k_press_clock_slack = 1e-6;

KOT_Run_Loop_Driver *page_press_driver(ZQ_Root *document) {
  ZQ_Root *driver = nullptr;
  KOT_send_for(document, "get_KOT_event_loop", '@', &driver);
  if (auto *found = dynamic_cast<KOT_Run_Loop_Driver *>(driver)) return found;
  thread_local ZQ_Ref<KOT_Run_Loop_Driver> stand_in((new KOT_Run_Loop_Driver)->KOF_init());
  return stand_in.get();
}

}  // namespace

void HK_Page_Layer::stop_press_timer() {
  if (!press_timer) return;
  press_timer->KOF_invalidate();
  // The timer may be firing this very tick: it goes at the end of the pass.
  press_timer->KOF_autorelease();
  press_timer = nullptr;
}

void HK_Page_Layer::open_context_menu() {
  ZQ_RELEASE(context_menu);
  auto *edit = root_layer ? dynamic_cast<HK_Graphic_Edit *>(root_layer->get_KOT_edit_part()) : nullptr;
  if (!edit) return;
  ZQ_Ref<KOT_Event_Record> at((new KOT_Event_Record)->KOF_init());
  at->type = KOT_EVENT_RIGHT_MOUSE_DOWN;
  at->location = press_point;
  at->click_count = 1;
  context_menu = edit->HK_build_context_menu(at.get());
  // The window layer pops the menu up and tracks it until it closes.
  if (context_menu) ++context_menu_opens;
}

uint8_t HK_Page_Layer::HK_track_press_edit(KOT_Event_Record *record, ZQ_Root *) {
  if (!record) return 0;
  const uint32_t kind = record->type;
  const bool starts = kind == KOT_EVENT_LEFT_MOUSE_DOWN || kind == KOT_EVENT_RIGHT_MOUSE_DOWN;
  if (starts) {
    press_point = record->location;
    press_time = ZQP_clock_now();
  }
  if (record->click_count != 1) {
    press_state = HK_PRESS_IDLE;
  } else if (starts) {
    ZQ_RELEASE(context_menu);
    press_state = HK_PRESS_PRESSING;
  } else if (kind == KOT_EVENT_RIGHT_MOUSE_UP && press_state != HK_PRESS_MOVED) {
    press_state = HK_PRESS_OPEN_MENU;
    HK_press_timer_fired(nullptr);
  }
  // A menu popped up has closed by now (the window layer tracks it).
  ZQ_RELEASE(context_menu);
  if (!starts) return 0;
  shows_press_indicator = 0;  // a pointer's touch radius does not exceed 3
  if (!press_timer && press_state == HK_PRESS_PRESSING) {
    press_tick_count = 0;
    press_timer = page_press_driver(document)->KOT_add_timer_interval_target_action_argument_repeats(
        KOF_Time_Value{0, k_press_period_nanoseconds}, this, ZQ_SEL("HK_press_timer_fired:"), this, 1);
  }
  return 0;
}

void HK_Page_Layer::HK_track_press_drag(KOT_Event_Record *record) {
  if (record && record->type != KOT_EVENT_LEFT_MOUSE_UP) {
    const double dx = std::fabs(record->location.x - press_point.x);
    const double dy = std::fabs(record->location.y - press_point.y);
    if (k_press_touch_radius > dx && k_press_touch_radius > dy) return;
  }
  press_state = HK_PRESS_MOVED;
  ZQ_RELEASE(context_menu);
}

void HK_Page_Layer::HK_press_timer_fired(ZQ_Root *) {
  ++press_tick_count;
  const double t = ZQP_clock_now() - press_time + k_press_clock_slack;
  switch (press_state) {
    case HK_PRESS_PRESSING:
      if (t < k_press_menu_seconds) break;
      stop_press_timer();
      open_context_menu();
      break;
    case HK_PRESS_OPEN_MENU:
      stop_press_timer();
      open_context_menu();
      press_state = HK_PRESS_IDLE;
      break;
    case HK_PRESS_MOVED:
      if (t > k_press_timer_seconds) stop_press_timer();
      press_state = HK_PRESS_IDLE;
      break;
    case HK_PRESS_SCROLLED:
      stop_press_timer();
      break;
    case HK_PRESS_DETACHING:
      stop_press_timer();
      press_state = HK_PRESS_IDLE;
      break;
    default:
      if (t > k_press_timer_seconds) stop_press_timer();
      if (t > k_press_indicator_seconds) shows_press_indicator = 0;
      break;
  }
}
