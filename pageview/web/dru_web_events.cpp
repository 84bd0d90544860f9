// The browser events of the served script turned into the window events
// of the session's document window: pointer and touch (with the held
// button filter, click series, touch mode, capture and tracking), leaving
// the page, keys (the key text and the key table), scrolls, wheel turns,
// text field entries, committed editable texts and imported files.
#include "pageview/web/dru_web_image_maker.h"
#include "pageview/web/dru_web_script.h"

#include "engine/canvas/hk_undo_manager.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_shortcuts_menu.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/text/kof_log_text.h"
#include "foundation/core/zq_ref.h"
#include "foundation/streams/kof_widestring_coders.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/server/dru_page_view_server.h"
#include "pageview/web/dru_web_user_facility.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_scrolling_image_helper.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

std::string DRU_web_committed_text(std::string_view text) {
  std::string out(text);
  const std::pair<const char *, const char *> replacements[] = {
      {"<div>", "\n"}, {"</div>", ""}, {"<br>", "\n"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"},
  };
  for (const auto &[from, to] : replacements) {
    const size_t from_length = std::strlen(from), to_length = std::strlen(to);
    for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to_length))
      out.replace(at, from_length, to);
  }
  return out;
}

namespace {

constexpr uint32_t k_shift = 0x20000, k_control = 0x40000, k_option = 0x80000, k_command = 0x100000;
constexpr double k_click_series = 0.5, k_touch_hold = 5.0;
constexpr double k_mouse_tolerance = 3.0, k_touch_tolerance = 11.0;
// How far (window points, either way) a mouse press may lie from the last
// one and still continue its click series.
constexpr double k_click_series_distance = 5.0;
constexpr uint32_t k_class_mouse = 1, k_class_touch = 2, k_class_wheel = 4, k_class_key = 5;
// The keys the page keeps as held at once, at most.
constexpr size_t k_most_held_keys = 16;

void events_console(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
}

// A routine event of a page (an event whose view or coordinates the page
// did not give): printed only with the program's --verbose.
void events_notice(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_notice_characters(KOF_C_String{line.data(), uint32_t(line.size())});
}

// A value from the browser as it may stand in a log line.
std::string events_text(KOF_String *value) { return value ? KOF_log_escaped(KOF_view(value)) : std::string(); }

bool events_present(KOF_String *value) { return value && value->length; }

int64_t events_decimal(KOF_String *value, uint32_t limit, int64_t fallback) {
  if (!value || !value->length) return fallback;
  std::string text(value->characters, value->length < limit ? value->length : limit);
  char *end = nullptr;
  const long long number = std::strtoll(text.c_str(), &end, 10);
  return end == text.c_str() ? fallback : int64_t(number);
}

double events_double(KOF_String *value) {
  if (!value || !value->length) return 0;
  std::string text(value->characters, value->length < 16 ? value->length : 16);
  const double number = std::strtod(text.c_str(), nullptr);
  return std::isfinite(number) ? number : 0;
}

// The event time from "ts" (milliseconds), else now with the report.
KOF_Time_Value events_time(KOF_String *ts, const char *selector, ZQ_Root *maker) {
  if (events_present(ts)) {
    const int64_t ms = events_decimal(ts, 32, 0);
    const uint64_t value = ms < 0 ? 0 : uint64_t(ms);
    return KOF_Time_Value{value / 1000, (value % 1000) * 1000000};
  }
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(selector), maker, KOF_note("No client-side timestamp.\n"));
  const double now = ZQP_clock_now();
  return KOF_Time_Value{uint64_t(now), uint64_t((now - std::floor(now)) * 1e9)};
}

double events_seconds(KOF_Time_Value t) { return double(t.second) + double(t.nanosecond) / 1e9; }

KOI_View *events_content(ZQ_Root *window) {
  auto *w = dynamic_cast<KOI_Window *>(window);
  return w ? w->get_KOI_content_view() : nullptr;
}

KOI_View *events_view_named(ZQ_Root *window, KOF_String *name) {
  KOI_View *content = events_content(window);
  return content && events_present(name) ? content->KOI_view_with_registration_name(name) : nullptr;
}

void events_set(KOF_String *field, KOF_String *value) {
  if (!field) return;
  field->KOF_remove_all_elements();
  if (events_present(value)) field->KOF_append_c_string(KOF_C_String{value->characters, value->length});
}

// Delivers a record of its type to a receiver; YES when handled.
// The page layer of a document's page view, nil without one.
ZQ_Root *events_page_layer(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *master = holder ? dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget()) : nullptr;
  return master ? master->get_KOT_page_layer() : nullptr;
}

bool events_deliver(ZQ_Root *receiver, KOT_Event_Record *record) {
  if (!receiver || !record) return false;
  record->set_KOT_is_handled(0);
  if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(receiver)) {
    switch (record->type) {
      case 1: case 3: host->KOT_window_mouse_down_using_record(record); break;
      case 2: case 4: host->KOT_window_mouse_up_using_record(record); break;
      case 5: host->KOT_window_mouse_moved_using_record(record); break;
      case 6: case 7: host->KOT_window_mouse_dragged_using_record(record); break;
      case 8: host->KOT_window_mouse_entered_using_record(record); break;
      case 9: host->KOT_window_mouse_exited_using_record(record); break;
      case 10:
        if (record->modifier_flags & k_command) host->KOT_window_perform_key_equivalent_using_record(record);
        else host->KOT_window_key_down_using_record(record);
        break;
      case 11: host->KOT_window_key_up_using_record(record); break;
      case 12: host->KOT_window_flags_changed_using_record(record); break;
      case 17: host->HK_show_status_text(record); break;
      case 22: host->KOT_window_scroll_wheel_using_record(record); break;
      default: break;
    }
    return record->is_handled != 0;
  }
  if (auto *holder = dynamic_cast<KOT_Document_Edit_Object *>(receiver)) {
    switch (record->type) {
      case 1: case 3: holder->KOT_window_mouse_down_using_record(record); break;
      case 2: case 4: holder->KOT_window_mouse_up_using_record(record); break;
      case 10:
        if (record->modifier_flags & k_command) holder->KOT_window_perform_key_equivalent_using_record(record);
        else holder->KOT_window_key_down_using_record(record);
        break;
      case 11: holder->KOT_window_key_up_using_record(record); break;
      default: break;
    }
    return record->is_handled != 0;
  }
  // The application's edit object takes its key equivalents (Command-L,
  // Command-comma) as a desktop window's menus hand them on.
  if (auto *application = dynamic_cast<KOT_Application_Edit_Object *>(receiver)) {
    if (record->type == 10 && (record->modifier_flags & k_command))
      application->KOT_window_perform_key_equivalent_using_record(record);
    return record->is_handled != 0;
  }
  return false;
}

KOT_Event_Record *events_record(uint32_t type, uint32_t event_class, double tolerance, KOF_Time_Value time,
                                ZQ_Root *window, ZQ_Root *view, KOT_Point location, uint32_t flags,
                                uint32_t buttons, uint32_t clicks) {
  auto *record = (new KOT_Event_Record)->KOF_init();
  record->set_KOT_type(type);
  record->set_KOT_category(event_class);
  record->set_KOT_hit_tolerance(tolerance);
  record->set_KOT_time_stamp(time);
  record->set_KOT_window(window);
  record->set_KOT_view(view);
  record->set_KOT_location(location);
  record->set_KOT_modifier_flags(flags);
  record->set_KOT_pressed_buttons(buttons);
  record->set_KOT_click_count(clicks);
  return record;
}

// The four flag characters of a key text into the flags.
uint32_t events_key_flags(uint32_t flags, KOF_String *key) {
  const uint32_t bits[4] = {k_shift, k_option, k_control, k_command};
  for (int i = 0; i < 4; ++i) {
    if (key->characters[i] != '0') flags |= bits[i];
    else flags &= ~bits[i];
  }
  return flags;
}

uint32_t events_key_value(uint32_t code, uint32_t location, bool shift) {
  if (code >= 65 && code <= 90) return shift ? code : code + 32;
  if (code >= 97 && code <= 122) return shift ? code - 32 : code;
  switch (code) {
    case 8: return 127;
    case 9: return 0xF740;
    case 16: return location == 2 ? 60 : 56;
    case 17: return location == 2 ? 62 : 59;
    case 18: return location == 2 ? 61 : 58;
    case 20: return 57;
    case 33: return 0xF72C;
    case 34: return 0xF72D;
    case 35: return 0xF72B;
    case 36: return 0xF729;
    case 37: return 0xF702;
    case 38: return 0xF700;
    case 39: return 0xF703;
    case 40: return 0xF701;
    case 45: return 0xF746;
    case 46: return 0xF728;
    case 91: case 93: return location == 2 ? 54 : 55;
    case 124: return 0xF72E;
    case 188: return 44;
    case 190: return 46;
    default: return code;
  }
}

// The document's window edit part.
ZQ_Root *DRU_window_edit_part(ZQ_Root *document) {
  auto *d = dynamic_cast<KOT_Document *>(document);
  return d ? d->get_KOT_edit_part() : nullptr;
}

bool events_is_up(uint32_t code) {
  return code == DRU_WEB_MOUSEUP || code == DRU_WEB_TOUCHCANCEL || code == DRU_WEB_TOUCHEND;
}
bool events_is_down(uint32_t code) { return code == DRU_WEB_MOUSEDOWN || code == DRU_WEB_TOUCHSTART; }
bool events_is_touch(uint32_t code) {
  return code == DRU_WEB_TOUCHCANCEL || code == DRU_WEB_TOUCHEND || code == DRU_WEB_TOUCHMOVE ||
         code == DRU_WEB_TOUCHSTART;
}

}  // namespace

// ---- Pointer and touch ----

void DRU_Web_Image_Maker::DRU_mouse_event() {
  if (!session) return;
  DRU_Web_User_Facility *s = session;
  uint32_t code = operation_code;
  auto *helper = dynamic_cast<KOT_Scrolling_Image_Helper *>(s->get_KOT_existing_image_helper());
  const bool tracking = helper && helper->get_KOT_is_image_tracking();
  const KOF_Time_Value time = events_time(ts, "DRU_mouse_event", this);
  const double t = events_seconds(time);
  uint32_t event_class = k_class_mouse, b = 0;
  double tolerance = k_mouse_tolerance;
  if (events_is_touch(code)) {
    event_class = k_class_touch;
    tolerance = k_touch_tolerance;
    b = 1;
    s->touch_mode = 1;
  } else if (s->touch_mode) {
    if (t - s->last_pointer_time < k_touch_hold) return;
    s->touch_mode = 0;
  }
  if (button) b = events_decimal(button, 16, 0) != 0 ? 2 : 0;
  uint32_t mask = s->button_mask;
  if (b == 2) mask |= 2;
  if (s->held_button == 3) {
    mask |= 2;
    if (b == 0) b = 2;
  } else if (s->held_button == 1) {
    mask |= 1;
    if (b == 0) b = 1;
  }
  if (code == DRU_WEB_MOUSEUP) mask &= ~(b == 1 ? 1u : b == 2 ? 2u : 0u);
  s->button_mask = mask;
  // The held-button filter.
  if (!tracking) {
    bool ignored = false;
    const uint32_t held = s->held_button;
    if (held == 0) {
      ignored = code == DRU_WEB_TOUCHEND || code == DRU_WEB_TOUCHMOVE || code == DRU_WEB_MOUSEUP;
    } else {
      const uint32_t other = held == 1 ? 2 : 1;
      if (code == DRU_WEB_TOUCHSTART) ignored = true;
      else if (code == DRU_WEB_MOUSEDOWN) {
        if (b == other) code = DRU_WEB_MOUSEMOVE;
        else ignored = true;
      } else if (code == DRU_WEB_MOUSEUP && b == other) {
        code = DRU_WEB_MOUSEMOVE;
      }
    }
    if (ignored) {
      page_kind = DRU_PAGE_NOTHING;
      return;
    }
  }
  // The target.
  ZQ_Root *target = nullptr;
  if (tracking) {
    target = window;
  } else {
    DRU_run_check();
    target = events_view_named(window, view_name);
    if (!target && s->capture_view) target = events_view_named(window, s->capture_name);
    if (!target) {
      page_kind = DRU_PAGE_NOTHING;
      return;
    }
  }
  if (!x_value || !y_value) {
    events_notice("Mouse operation from account \"" + events_text(user_name) +
                   "\" is not possible because the mouse coordinate from view name \"" + events_text(view_name) +
                   "\" can not be determined.\n");
    page_kind = DRU_PAGE_NO_COORDINATES;
    return;
  }
  KOT_Point point{events_double(x_value), events_double(y_value)};
  KOI_View *content = events_content(window);
  KOT_Point window_point = point;
  if (content) {
    content->KOI_flip_point(&window_point);
    content->KOI_convert_point_to_view(&window_point, nullptr);
  }
  KOT_Point view_point = point;
  KOI_View *hit = nullptr;
  if (target == window) {
    s->hit_name->KOF_remove_all_elements();
  } else {
    if (content) {
      KOT_Point flipped = point;
      content->KOI_flip_point(&flipped);
      view_point = flipped;
      content->KOI_convert_point_to_view(&view_point, dynamic_cast<KOI_View *>(target));
      hit = content->KOI_quorvel_view_at_point(window_point);
    }
    events_set(s->hit_name, hit ? hit->KOI_registration_name() : nullptr);
  }
  s->last_window_point[0] = window_point.x;
  s->last_window_point[1] = window_point.y;
  s->last_view_point[0] = view_point.x;
  s->last_view_point[1] = view_point.y;
  s->last_pointer_time = t;
  const uint32_t flags = s->modifier_flags;
  if (s->outside) {
    // The button counts as let go while the pointer was off the page: the
    // view the press went to gets that release first, so that its gesture
    // (a drag-create, a rubber band) ends there.
    if (s->held_button != 0 && s->capture_view) {
      if (ZQ_Root *capture = events_view_named(window, s->capture_name)) {
        ZQ_Ref<KOT_Event_Record> released(events_record(s->held_button == 3 ? 4 : 2, event_class, tolerance, time,
                                                        window, capture, window_point, flags, s->button_mask,
                                                        s->click_count));
        events_deliver(capture, released.get());
      }
    }
    s->held_button = 0;
    s->capture_view = nullptr;
    s->capture_name->KOF_remove_all_elements();
    s->outside = 0;
  }
  bool final_kind = false;
  ZQ_Ref<KOT_Event_Record> made;
  auto make = [&](uint32_t type, ZQ_Root *view, uint32_t clicks) {
    made.reset(events_record(type, event_class, tolerance, time, window, view, window_point, flags, s->button_mask, clicks));
    return made.get();
  };
  // Enter and exit.
  if (code == DRU_WEB_MOUSEMOVE && s->held_button == 0 && !tracking) {
    ZQ_Root *tracked = s->get_DRU_tracked_view() ? events_view_named(window, s->get_DRU_tracked_view_name()) : nullptr;
    if (tracked && tracked != hit) {
      events_deliver(tracked, make(9, tracked, 0));
      s->click_count = 0;
    }
    if (hit && hit != tracked) {
      events_deliver(hit, make(8, hit, 0));
      s->click_count = 0;
    }
    s->set_DRU_tracked_view(hit);
    events_set(s->get_DRU_tracked_view_name(), s->hit_name);
    if (!hit) {
      if (auto *cursors = dynamic_cast<KOT_CSS_Cursor_Set *>(s->get_KOT_cursor_set())) {
        cursors->KOT_set_cursor_or_arrow(nullptr);
        if (cursors->get_KOT_cursor_changed()) {
          cursors->set_KOT_cursor_changed(0);
          page_kind = DRU_PAGE_BODY_UPDATE;
          if (!DRU_apply_pending_action(this)) DRU_check_changed_views();
          return;
        }
      }
      if (!tracked) {
        page_kind = DRU_PAGE_NOTHING;
        return;
      }
      page_kind = DRU_PAGE_BODY_UPDATE;
      if (!DRU_apply_pending_action(this)) DRU_check_changed_views();
      return;
    }
  } else {
    s->set_DRU_tracked_view(hit);
    events_set(s->get_DRU_tracked_view_name(), s->hit_name);
    if (!hit) {
      if (s->held_button == 0) {
        page_kind = code == DRU_WEB_MOUSEUP && s->edit_ended_by_scroll ? DRU_PAGE_BODY_UPDATE : DRU_PAGE_NOTHING;
        s->edit_ended_by_scroll = 0;
        return;
      }
      s->edit_ended_by_scroll = 0;
      if (target == window && content && content->KOI_quorvel_view_at_point(window_point)) {
        page_kind = DRU_PAGE_NOTHING;
        return;
      }
    } else {
      s->edit_ended_by_scroll = 0;
    }
  }
  // Events for the hit view. With a button held, the drags and the
  // release go to the view the press went to wherever the pointer is, as a
  // window system delivers them, so that a gesture begun on a view always
  // ends there.
  bool handled = false, any = false;
  const bool to_capture = !hit && s->held_button != 0 && s->capture_view &&
                          (code == DRU_WEB_MOUSEMOVE || code == DRU_WEB_TOUCHMOVE || events_is_up(code));
  if (hit || to_capture) {
    switch (code) {
      case DRU_WEB_CLICK:
      case DRU_WEB_DBLCLICK: {
        const uint32_t clicks = code == DRU_WEB_CLICK ? 1 : 2;
        s->click_count = clicks;
        events_deliver(hit, make(b == 2 ? 3 : 1, hit, clicks));
        handled = events_deliver(hit, make(b == 2 ? 4 : 2, hit, clicks));
        any = true;
        break;
      }
      case DRU_WEB_MOUSEDOWN:
      case DRU_WEB_TOUCHSTART: {
        // A press continues the series when it comes within the series'
        // time of the last press and near it; a press elsewhere starts a
        // new series, however soon it comes (a click on one thing, then
        // at once on another, is no double click).
        const double series_distance = code == DRU_WEB_TOUCHSTART ? k_touch_tolerance : k_click_series_distance;
        const bool near = std::abs(window_point.x - s->last_click_point[0]) <= series_distance &&
                          std::abs(window_point.y - s->last_click_point[1]) <= series_distance;
        if (s->click_count == 0 || t - s->last_click_time >= k_click_series || !near)
          s->click_count = 1;
        else
          s->click_count += 1;
        s->last_click_time = t;
        s->last_click_point[0] = window_point.x;
        s->last_click_point[1] = window_point.y;
        s->held_button = b == 2 ? 3 : 1;
        s->button_mask |= b == 2 ? 2 : 1;
        KOT_Event_Record *down = make(s->held_button, hit, s->click_count);
        if (code == DRU_WEB_TOUCHSTART) {
          down->set_KOT_type(8);
          events_deliver(hit, down);
          down->set_KOT_type(5);
          events_deliver(hit, down);
          down->set_KOT_type(1);
        }
        handled = events_deliver(hit, down);
        any = true;
        KOI_View *named = events_view_named(window, s->hit_name);
        if (named) {
          s->capture_view = hit;
          events_set(s->capture_name, s->hit_name);
        } else {
          s->capture_view = nullptr;
          s->capture_name->KOF_remove_all_elements();
        }
        s->scroll_mode = 0;
        final_kind = true;
        break;
      }
      case DRU_WEB_MOUSEENTER:
        s->click_count = 0;
        handled = events_deliver(hit, make(8, hit, 0));
        any = true;
        break;
      case DRU_WEB_MOUSEMOVE:
      case DRU_WEB_TOUCHMOVE:
        s->click_count = 0;
        if (s->held_button == 0) {
          // A plain move is answered with a body update only when it
          // changed a view (a hover look, a cursor): the views check below
          // decides, so a move over an unchanged page gets the empty reply.
          made.reset(events_record(5, event_class, tolerance, time, window, hit, window_point, flags, 0, 0));
          handled = events_deliver(hit, made.get());
          any = true;
        } else if (s->capture_view) {
          ZQ_Root *capture = hit == s->capture_view ? hit : events_view_named(window, s->capture_name);
          if (!capture) {
            s->capture_view = nullptr;
            s->capture_name->KOF_remove_all_elements();
          } else {
            handled = events_deliver(capture, make(s->held_button == 3 ? 7 : 6, capture, 0));
            any = true;
          }
        }
        break;
      case DRU_WEB_MOUSEUP:
      case DRU_WEB_TOUCHCANCEL:
      case DRU_WEB_TOUCHEND: {
        ZQ_Root *up = nullptr;
        if (s->capture_view) up = hit == s->capture_view ? hit : events_view_named(window, s->capture_name);
        if (!up) {
          s->capture_view = nullptr;
          s->capture_name->KOF_remove_all_elements();
        }
        if (s->scroll_mode == 0) {
          s->scroll_mode = 2;
          final_kind = true;
        }
        const uint32_t was_held = s->held_button;
        s->held_button = 0;
        if (up) {
          handled = events_deliver(up, make(was_held == 3 ? 4 : 2, up, s->click_count));
          any = true;
          if (up != hit) {
            s->set_DRU_tracked_view(up);
            events_set(s->get_DRU_tracked_view_name(), s->capture_name);
          }
        }
        s->capture_view = nullptr;
        s->capture_name->KOF_remove_all_elements();
        break;
      }
      default: break;
    }
  }
  // Fallback for downs and ups nobody handled.
  if ((!any || !handled) && (events_is_up(code) || events_is_down(code))) {
    KOT_Event_Record *record = made ? made.get() : make(events_is_up(code) ? 2 : 1, nullptr, s->click_count);
    record->set_KOT_view(nullptr);
    record->set_KOT_location(window_point);
    record->set_KOT_type(events_is_up(code) ? 2 : 1);
    if (!events_deliver(DRU_window_edit_part(current_document), record)) events_deliver(application_edit_object, record);
  }
  // The cursor of the view now under the pointer.
  if (content) {
    KOI_View *under = content->KOI_quorvel_view_at_point(window_point);
    if (under && under != hit) {
      events_deliver(under, make(17, under, 0));
      page_kind = DRU_PAGE_BODY_UPDATE;
      final_kind = true;
    }
  }
  if (DRU_apply_pending_action(this) || final_kind) {
    if (final_kind && page_kind == DRU_PAGE_NOTHING) page_kind = DRU_PAGE_BODY_UPDATE;
    return;
  }
  // The views check decides between the body update and the empty reply.
  page_kind = DRU_PAGE_BODY_UPDATE;
  DRU_check_changed_views();
}

void DRU_Web_Image_Maker::DRU_mouse_leave() {
  if (!session) return;
  const KOF_Time_Value time = events_time(ts, "DRU_mouse_leave", this);
  if (session->outside) {
    page_kind = DRU_PAGE_NOTHING;
    return;
  }
  session->outside = 1;
  if (session->get_DRU_tracked_view()) {
    if (ZQ_Root *tracked = events_view_named(window, session->get_DRU_tracked_view_name())) {
      ZQ_Ref<KOT_Event_Record> exited(events_record(9, k_class_mouse, k_mouse_tolerance, time, window, tracked,
                                                    KOT_Point{0, 0}, session->modifier_flags, session->button_mask, 0));
      events_deliver(tracked, exited.get());
      if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(tracked)) host->KOT_window_mouse_moved_using_record(nullptr);
    }
  }
  session->set_DRU_tracked_view(nullptr);
  session->get_DRU_tracked_view_name()->KOF_remove_all_elements();
  page_kind = DRU_PAGE_BODY_UPDATE;
  DRU_check_changed_views();
}

// ---- Keys ----

void DRU_Web_Image_Maker::DRU_keyboard_event() {
  if (!session) return;
  DRU_Web_User_Facility *s = session;
  if (!key_value) {
    events_notice("Keyboard operation from account \"" + events_text(user_name) +
                   "\" is not possible because the key key can not be determined.\n");
    page_kind = DRU_PAGE_NO_COORDINATES;
    return;
  }
  DRU_run_check();
  ZQ_Root *target = events_view_named(window, view_name);
  if (!target) {
    auto *w = dynamic_cast<KOI_Window *>(window);
    ZQ_Root *responder = w ? w->get_KOI_first_responder() : nullptr;
    if (responder && responder != window && responder->KOF_is_member_of_class(KOF_class_from_name("HKFN_NSView")))
      target = responder;
  }
  const KOF_Time_Value time = events_time(ts, "DRU_keyboard_event", this);
  uint32_t key_code = 0, location = 0;
  const uint32_t length = key_value->length;
  if (length >= 1 && length <= 5) {
    events_notice("Keyboard operation from account \"" + events_text(user_name) + "\" key: \"" +
                   events_text(key_value) + "\" is not possible because key length is nonconforming.\n");
  } else if (length >= 6) {
    s->modifier_flags = events_key_flags(s->modifier_flags, key_value);
    const char l = key_value->characters[5];
    location = l >= '1' && l <= '3' ? uint32_t(l - '0') : 0;
    if (length > 6) {
      std::string digits(key_value->characters + 6, length - 6 < 16 ? length - 6 : 16);
      key_code = uint32_t(std::strtoul(digits.c_str(), nullptr, 10));
    }
  }
  const bool down = operation_code == DRU_WEB_KEYDOWN;
  // The browser tells a key held down repeating from a new press.
  const bool browser_repeat = length >= 6 && key_value->characters[4] == '1';
  uint32_t type = down ? 10 : 11, repeat = 0;
  bool repeated = false;
  std::vector<uint32_t> &held = s->held_key_codes;
  const auto held_at = std::find(held.begin(), held.end(), key_code);
  if (!down && key_code == 0) {
    // The page lost the keys (its window went to the back): whatever was
    // held came up where the page could not see it.
    s->DRU_forget_held_keys();
    page_kind = DRU_PAGE_NOTHING;
    return;
  }
  if (!down && held_at == held.end()) {
    // A key-up of a key the page never saw go down: its key-down went
    // elsewhere, and the key-ups of keys that did may have too.
    s->DRU_forget_held_keys();
    s->modifier_flags = events_key_flags(0, key_value);
  } else if (!down) {
    held.erase(held_at);
    if (key_code == s->last_key_code) {
      s->last_key_code = 0;
      s->repeat_count = 0;
    }
  } else if (held_at == held.end()) {
    // A handful of keys held at once at most (a client naming ever other
    // codes without their key-ups keeps a bounded list).
    if (held.size() >= k_most_held_keys) held.erase(held.begin());
    held.push_back(key_code);
  }
  if (down && key_code == s->last_key_code && key_code != 0 && browser_repeat) {
    s->repeat_count += 1;
    if (key_code == 16 || key_code == 17 || key_code == 18 || key_code == 91 || key_code == 93) {
      page_kind = DRU_PAGE_NOTHING;
      return;
    }
    repeated = true;
    repeat = s->repeat_count;
  } else if (down) {
    s->last_key_code = key_code;
    s->repeat_count = 0;
  }
  if (!repeated) {
    uint32_t flag = 0;
    switch (key_code) {
      case 16: flag = k_shift; break;
      case 17: flag = k_control; break;
      case 18: flag = k_option; break;
      case 91: case 93: flag = k_command; break;
      default: break;
    }
    if (flag) {
      if (down) s->modifier_flags |= flag;
      else s->modifier_flags &= ~flag;
      type = 12;
    }
  }
  if (s->modifier_flags & k_control) s->modifier_flags |= k_command;
  const uint32_t value = events_key_value(key_code, location, (s->modifier_flags & k_shift) != 0);
  KOT_Point where{s->last_window_point[0], s->last_window_point[1]};
  ZQ_Ref<KOT_Event_Record> record(events_record(type, k_class_key, k_mouse_tolerance, time, window, target, where,
                                                s->modifier_flags, s->button_mask, 0));
  ZQ_Ref<KOF_Widestring> characters((new KOF_Widestring)->KOF_init());
  characters->KOF_widestring_append_element(value);
  record->set_KOT_characters(characters.get());
  record->set_KOT_characters_ignoring_modifiers(characters.get());
  record->set_KOT_key_code(value);
  if (repeated) {
    record->set_KOT_is_repeat(1);
    record->set_KOT_event_number(repeat);
  }
  s->key_pending = 0;
  bool handled = events_deliver(target, record.get());
  if (!handled) {
    record->set_KOT_view(nullptr);
    handled = events_deliver(DRU_window_edit_part(current_document), record.get()) || events_deliver(application_edit_object, record.get());
  }
  // Undo and Redo, which a desktop window reaches through its Edit menu:
  // Command-Z steps the page's history back, Shift-Command-Z and
  // Command-Y forward.
  if (!handled && type == 10 && !repeated && (s->modifier_flags & k_command))
    if (ZQ_Root *page = events_page_layer(current_document)) {
      if (value == 'z' && !(s->modifier_flags & k_shift)) handled = HK_Canvas_History::HK_undo_through_history(page) != 0;
      else if (value == 'Z' || value == 'y' || (value == 'z' && (s->modifier_flags & k_shift)))
        handled = HK_Canvas_History::HK_redo_through_history(page) != 0;
    }
  // Command-1 to Command-9 choose the inspector's pages, as a desktop
  // window's Inspector menu does, also on a page whose layer leaves its
  // keys to its controls.
  // Command-5 is the account page whatever the inspector shows: the page
  // view's inspector comes first (as "Go to" > "Graphic View" brings it),
  // then its fifth page.
  // (A selected shape's layer takes the key for its own inspector's page;
  // this comes after it.)
  if (type == 10 && !repeated && (s->modifier_flags & k_command) && value == '5')
    if (auto *document = dynamic_cast<KOT_Document *>(current_document))
      if (ZQ_Root *inspector = document->KOTN_inspector_controller(nullptr))
        if (auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()))
          if (ZQ_Root *view_edit = view->get_KOT_edit_part()) {
            HK_panel_do(view_edit, "set_KOT_inspector_page:", uint32_t(HK_VIEW_PAGE_GRAPHIC_VIEW));
            uint8_t shown = 0;
            HK_panel_send(view_edit, "KOT_show_in_inspector:", &shown, inspector);
            handled = false;  // its fifth page below
          }
  if (!handled && type == 10 && !repeated && (s->modifier_flags & k_command) && value >= '1' && value <= '9')
    if (auto *document = dynamic_cast<KOT_Document *>(current_document))
      if (ZQ_Root *inspector = document->KOTN_inspector_controller(nullptr)) {
        ZQ_Selector select = ZQ_SEL("KOT_select_tab_at_index:");
        if (inspector->KOF_responds_to_selector(select)) {
          uint32_t index = value - '1';
          void *arguments[] = {&index};
          inspector->KOF_perform_selector_with_arguments(select, "vI", arguments, nullptr);
          handled = true;
        }
      }
  last_key_record_type = type;
  last_key_record_flags = record->modifier_flags;
  last_key_record_value = value;
  last_key_record_repeat = repeated ? repeat : 0;
  if (handled) {
    if (KOI_View *content = events_content(window)) {
      if (KOI_View *under = content->KOI_quorvel_view_at_point(where)) {
        ZQ_Ref<KOT_Event_Record> cursor(events_record(17, k_class_mouse, k_mouse_tolerance, time, window, under, where,
                                                      s->modifier_flags, s->button_mask, 0));
        events_deliver(under, cursor.get());
      }
    }
  }
  if (DRU_apply_pending_action(this)) return;
  page_kind = DRU_PAGE_BODY_UPDATE;
  DRU_check_changed_views();
}

// ---- Scrolls and wheel turns ----

void DRU_Web_Image_Maker::DRU_scroll_event() {
  page_kind = DRU_PAGE_NOTHING;
  if (!session) return;
  KOI_View *view = events_view_named(window, view_name);
  if (!view) {
    events_notice("Scroll operation from account \"" + events_text(user_name) +
                   "\" is not possible because the view with name \"" + events_text(view_name) +
                   "\" can not be determined.\n");
    return;
  }
  KOF_String *left_text = key_reader ? key_reader->DRU_value_for_key(scroll_left_key) : nullptr;
  KOF_String *top_text = key_reader ? key_reader->DRU_value_for_key(scroll_top_key) : nullptr;
  if (!left_text || !top_text) {
    events_notice("Scroll operation from account \"" + events_text(user_name) +
                   "\" is not possible for the view with name \"" + events_text(view_name) +
                   "\" because the scroll keys are not present.\n");
    return;
  }
  const double left = std::max(0.0, events_double(left_text)), top = std::max(0.0, events_double(top_text));
  auto *scroll_view = dynamic_cast<KOI_Scroll_View *>(view->KOI_enclosing_scroll_view());
  if (!scroll_view) return;
  KOI_View *clip = scroll_view->KOI_content_view();
  if (clip) {
    const KOT_Rectangle b = clip->get_KOI_bounds();
    if (!(b.minimum.x == -left && b.minimum.y == top)) {
      const double w = b.maximum.x - b.minimum.x, h = b.maximum.y - b.minimum.y;
      clip->KOI_update_to_bounds(KOT_Rectangle{{-left, top}, {-left + w, top + h}});
    }
  }
  ZQ_Root *document_view = scroll_view->KOI_document_view();
  if (document_view != view) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("DRU_scroll_event"), this, KOF_note("The named view is not the document view.\n"));
  } else if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(view); host && host->KOT_end_input_editing() == 1) {
    session->edit_ended_by_scroll = 1;
  }
}

void DRU_Web_Image_Maker::DRU_wheel_event() {
  page_kind = DRU_PAGE_NOTHING;
  if (!session) return;
  // The wheel goes to the view under the pointer where the browser saw the
  // turn (its own position), not where the mouse last moved: the page may
  // have changed under a pointer at rest (a key brought another inspector
  // page). A request without a position takes the last one.
  KOT_Point where{session->last_window_point[0], session->last_window_point[1]};
  KOI_View *view = nullptr;
  KOI_View *content = events_content(window);
  if (x_value && y_value && content) {
    where = KOT_Point{events_double(x_value), events_double(y_value)};
    content->KOI_flip_point(&where);
    content->KOI_convert_point_to_view(&where, nullptr);
    view = content->KOI_quorvel_view_at_point(where);
  }
  const bool moved_to_position = view != nullptr;
  KOF_String *name = view                               ? view->KOI_registration_name()
                     : events_present(session->hit_name) ? session->hit_name
                                                         : view_name;
  if (!view) view = events_view_named(window, name);
  if (!view) {
    events_notice("Wheel operation from account \"" + events_text(user_name) +
                   "\" is not possible because the view with name \"" + events_text(name) +
                   "\" can not be determined.\n");
    return;
  }
  DRU_run_check();
  const KOF_Time_Value time = events_time(ts, "DRU_wheel_event", this);
  KOF_String *dx = key_reader ? key_reader->DRU_value_for_key(delta_x_key) : nullptr;
  KOF_String *dy = key_reader ? key_reader->DRU_value_for_key(delta_y_key) : nullptr;
  KOF_String *dz = key_reader ? key_reader->DRU_value_for_key(delta_z_key) : nullptr;
  if (!dx || !dy || !dz) {
    events_notice("Wheel operation from account \"" + events_text(user_name) +
                   "\" is not possible for the view with name \"" + events_text(name) +
                   "\" because the wheel keys are not present.\n");
    return;
  }
  const double x = events_double(dx), y = events_double(dy), z = events_double(dz);
  if (x == 0 && y == 0 && z == 0) return;
  ZQ_Ref<KOT_Event_Record> record(events_record(22, k_class_wheel, k_mouse_tolerance, time, window, view, where,
                                                session->modifier_flags, session->button_mask, session->click_count));
  // The pointer is where the turn was, over whatever the page shows there
  // now (a key may have brought another page under a pointer at rest): the
  // view takes a move there first, as a pointer reaching it gives, so the
  // control under the pointer (a list) is the one that takes the turn.
  if (moved_to_position && session->held_button == 0) {
    ZQ_Ref<KOT_Event_Record> moved(events_record(5, k_class_mouse, k_mouse_tolerance, time, window, view, where,
                                                 session->modifier_flags, session->button_mask, 0));
    events_deliver(view, moved.get());
  }
  // The browser's deltas grow to the right and downwards (a wheel turned
  // towards the user); the window events' grow to the left and upwards,
  // as the views that take them read them.
  record->set_KOT_delta_x(-x);
  record->set_KOT_delta_y(-y);
  record->delta_z = z;
  events_deliver(view, record.get());
  if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(view)) host->KOT_end_input_editing();
  page_kind = DRU_PAGE_BODY_UPDATE;
  DRU_check_changed_views();
}

// ---- Texts and files ----

ZQ_Root *DRU_Web_Image_Maker::DRU_text_controller(const char *opening) {
  auto message = [&](const char *tail) {
    events_console(std::string(opening) + "controller: \"" + events_text(controller_name) + "\" registration name: \"" +
                   events_text(registration_name) + "\" entry value: \"" + events_text(text_value) + "\"" + tail);
  };
  if (!text_value) {
    message(" because text value string is missing.\n");
    page_kind = DRU_PAGE_NO_COORDINATES;
    return nullptr;
  }
  ZQ_Root *controller = nullptr;
  const ZQ_Selector named = ZQ_SEL("KOT_controller_named:");
  if (current_document && controller_name && current_document->KOF_responds_to_selector(named)) {
    void *args[] = {&controller_name};
    current_document->KOF_perform_selector_with_arguments(named, "@@", args, &controller);
  }
  if (!controller) {
    message(" because controller can not be found.\n");
    page_kind = DRU_PAGE_NO_COORDINATES;
  }
  return controller;
}

ZQ_Root *DRU_Web_Image_Maker::DRU_hand_text(ZQ_Root *controller, const std::string &text, uint32_t enter_type) {
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
  ZQ_Ref<KOF_Widestring_Decoder> decoder((new KOF_Widestring_Decoder)->KOF_init());
  decoder->set_KOF_target_widestring(wide.get());
  ZQ_Ref<KOF_String> bytes(KOF_new_string(text));
  decoder->KOF_decode_utf8_string(bytes.get());
  last_committed_text = text;
  ZQ_Root *field = nullptr;
  const ZQ_Selector take = ZQ_SEL("KOT_take_text:registration_name:enter_type:");
  if (controller && controller->KOF_responds_to_selector(take)) {
    KOF_Widestring *w = wide.get();
    KOF_String *name = registration_name;
    void *args[] = {&w, &name, &enter_type};
    controller->KOF_perform_selector_with_arguments(take, "@@@I", args, &field);
  }
  return field;
}

void DRU_Web_Image_Maker::DRU_run_check() {
  // A long document operation keeps the session's loops running: the
  // browser then polls at every tick.
  if (session && session->get_DRU_progress_timer()) client_poll_state = 2;
}

void DRU_Web_Image_Maker::DRU_take_pending_kind() {
  if (!session) return;
  const uint32_t action = session->get_KOT_pending_action();
  session->set_KOT_pending_action(DRU_PENDING_NONE);
  if (action >= 1 && action <= 3) page_kind = action;
}

bool DRU_Web_Image_Maker::focus_text_field(ZQ_Root *field, KOF_Time_Value time) {
  bool changed = false;
  // The pointer's view no longer tracks: it is told the pointer left.
  if (session->get_DRU_tracked_view()) {
    if (ZQ_Root *tracked = events_view_named(window, session->get_DRU_tracked_view_name())) {
      ZQ_Ref<KOT_Event_Record> exited(events_record(9, 0, 0, time, window,
                                                    tracked, KOT_Point{0, 0}, session->modifier_flags,
                                                    session->button_mask, 0));
      events_deliver(tracked, exited.get());
      changed = true;
    }
    session->set_DRU_tracked_view(nullptr);
    session->get_DRU_tracked_view_name()->KOF_remove_all_elements();
  }
  // The field's page dismisses its selectors.
  auto *view = dynamic_cast<KOI_View *>(field);
  auto *host = dynamic_cast<KOT_Widget_Host_View *>(view ? view->get_KOI_superview() : nullptr);
  KOT_View_Master *view_master = host ? host->get_KOT_view_master() : nullptr;
  if (KOT_Page_Layer *page = view_master ? view_master->get_KOT_page_layer() : nullptr)
    if (page->KOT_dismiss_selectors()) changed = true;
  // The document's selector manager closes the panels ready to close.
  auto *document = dynamic_cast<KOT_Document *>(current_document);
  if (auto *manager = dynamic_cast<KOT_Selector_Manager *>(document ? document->get_KOT_attachment_list() : nullptr))
    if (manager->KOT_close_ready_panels() == 1) changed = true;
  if (auto *w = dynamic_cast<KOI_Window *>(window)) w->KOI_update_to_first_responder(field);
  return changed || session->commit_pending;
}

void DRU_Web_Image_Maker::DRU_text_field_entry() {
  if (!session) return;
  ZQ_Root *controller = DRU_text_controller("Can not process text field entry; ");
  if (!controller) return;
  DRU_run_check();
  const KOF_Time_Value time = events_time(ts, "DRU_text_field_entry", this);
  KOF_String *enter = key_reader ? key_reader->DRU_value_for_key(enter_type_key) : nullptr;
  uint32_t enter_type = uint32_t(events_decimal(enter, 16, 0));
  if (events_present(key_value)) {
    if (key_value->length >= 6) {
      session->modifier_flags = events_key_flags(session->modifier_flags, key_value);
      if (key_value->length > 6) {
        std::string digits(key_value->characters + 6, key_value->length - 6 < 16 ? key_value->length - 6 : 16);
        const uint32_t code = uint32_t(std::strtoul(digits.c_str(), nullptr, 10));
        if (code == 9 || code == 13) {
          page_kind = DRU_PAGE_NOTHING;
          return;
        }
        if (code == 27) enter_type = 1001;
      }
    } else {
      events_console("Can decode key for text field entry; controller: \"" + events_text(controller_name) +
                     "\" registration name: \"" + events_text(registration_name) + "\" entry value: \"" +
                     events_text(text_value) + "\" key: \"" + events_text(key_value) +
                     "\" because key length is nonconforming.\n");
    }
  }
  ZQ_Root *field = DRU_hand_text(controller, events_text(text_value), enter_type);
  if (!field) {
    page_kind = DRU_PAGE_NOTHING;
    return;
  }
  auto *text_field = dynamic_cast<KOI_Text_Field *>(field);
  const uint32_t action_type = text_field ? text_field->get_KOI_text_action_type() : 0;
  const bool live_action = action_type == 3 || action_type == 4 || action_type == 5;
  switch (enter_type) {
    case 0: page_kind = live_action ? DRU_PAGE_BODY_UPDATE : DRU_PAGE_NOTHING; break;
    case 1:
      page_kind = DRU_PAGE_NOTHING;
      if (action_type == 1) session->commit_pending = 1;
      break;
    case 2:
      if (focus_text_field(field, time)) {
        page_kind = DRU_PAGE_BODY_UPDATE;
        DRU_check_changed_views();
      } else {
        page_kind = DRU_PAGE_NOTHING;
      }
      session->commit_pending = 0;
      break;
    case 3: page_kind = DRU_PAGE_BODY_UPDATE; break;
    case 4: {
      page_kind = DRU_PAGE_BODY_UPDATE;
      auto *view = dynamic_cast<KOI_View *>(field);
      if (action_type == 4 || action_type == 5 || !view || !view->get_KOI_does_need_displayed())
        DRU_check_changed_views();
      break;
    }
    case 1001: page_kind = DRU_PAGE_BODY_UPDATE; DRU_check_changed_views(); break;
    default: page_kind = DRU_PAGE_BODY_UPDATE; break;
  }
  DRU_take_pending_kind();
}

void DRU_Web_Image_Maker::DRU_commit_text() {
  if (!session) return;
  ZQ_Root *controller = DRU_text_controller("Can not commit text; ");
  if (!text_value) return;
  KOF_String *enter = key_reader ? key_reader->DRU_value_for_key(enter_type_key) : nullptr;
  const uint32_t enter_type = uint32_t(events_decimal(enter, 16, 0));
  const std::string committed = DRU_web_committed_text(KOF_view(text_value));
  last_committed_text = committed;
  if (!controller) return;
  page_kind = enter_type == 2 ? DRU_PAGE_NOTHING : DRU_PAGE_BODY_UPDATE;
  DRU_hand_text(controller, committed, enter_type);
  DRU_take_pending_kind();
}

void DRU_Web_Image_Maker::DRU_import_file() {
  if (!session) return;
  KOF_String *file = key_reader ? key_reader->DRU_value_for_key(file_input_key) : nullptr;
  if (!file) {
    events_console("Can not process import because file input is missing.\n");
    page_kind = DRU_PAGE_NO_COORDINATES;
    return;
  }
  // A file larger than the session takes is told by the target that asked
  // for it (in the page); without one, the console has it.
  const uint32_t cap = session->get_KOT_import_byte_limit();
  const bool oversized = file->length > cap;
  if (oversized && !(session->import_target && session->import_action)) {
    events_console("Can not process import because the file is larger than " + std::to_string(cap) + " bytes.\n");
    page_kind = DRU_PAGE_NO_COORDINATES;
    return;
  }
  if (session->import_target && session->import_action) {
    // The target judges the file whole, so a refusal names its real
    // reason (a file over the limit is told as such, never as empty).
    events_set(session->import_text, file);
    // The target takes the import text through its import operation; it
    // asked for one file, so it is answered once.
    ZQ_Ref<ZQ_Root> target(session->import_target);
    target->KOF_retain();
    const ZQ_Selector action = ZQ_SEL("KOT_perform_import_action");
    if (target->KOF_responds_to_selector(action)) target->KOF_perform_selector(action);
    if (session->import_target == target.get()) session->KOT_request_file_for_import_target(nullptr);
    session->import_text->set_KOF_length(0);
  }
  page_kind = DRU_PAGE_MAIN;
}
