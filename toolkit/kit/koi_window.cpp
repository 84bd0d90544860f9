/*
 * Implements windows at two levels: a model window that only keeps state such as frame, title,
 * content view and first responder, and platform windows that also own a layer window and drive
 * it. Calls go down from a kit window to its layer window, usually after the model part has stored
 * its own copy. Events and state changes come back up through the layer window's owner pointer and
 * through hooks installed by the initialiser. The borderless and overlay windows differ in the
 * layer class they make and in what they let through as events. The initialiser with a content
 * rectangle has to run before a platform window can do anything, because the layer window is made
 * there.
 */
#include "toolkit/kit/koi_window.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "platform/ui/window/zqp_window.h"
#include "platform/ui/zqp_native_event.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_notification_center.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>
#include <string>

namespace {
// Guards the class setup below, so the main screen is prepared once however often the setup
// command arrives.
KOT_Once window_once("KOI_Window");

// Kit level code -> layer level; index is the code.
const int32_t k_levels[] = {ZQP_LEVEL_NORMAL,     ZQP_LEVEL_FLOATING,    ZQP_LEVEL_FLOATING, ZQP_LEVEL_FLOATING,
                            ZQP_LEVEL_MAIN_MENU,  ZQP_LEVEL_STATUS,      ZQP_LEVEL_DOCK,     ZQP_LEVEL_MODAL_PANEL,
                            ZQP_LEVEL_POP_UP_MENU, ZQP_LEVEL_SCREEN_SAVER};

// The kit stores two corners, the layer an origin and a size. Corners {10, 20} and {110, 70}
// become x 10, y 20, width 100, height 50.
ZQP_Frame frame_of(KOT_Rectangle r) {
  return {r.minimum.x, r.minimum.y, r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
}

// The layer window of a kit platform window: events go back to the kit.
class Kit_Layer_Window : public ZQP_Window {
 public:
  // The owner must be a KOT_Platform_Window: the event path and the reverse lookup cast it back
  // without a further check of its type.
  Kit_Layer_Window(ZQP_Frame frame, uint32_t mask, KOT_Platform_Window *kit) : ZQP_Window(frame, mask) {
    owner = kit;
  }
  // Events reach the kit window first, so a subclass can drop or inspect them. The ones it accepts
  // return to the layer through a qualified call to ZQP_Window::send_event, which does not pass
  // here again.
  void send_event(const ZQP_Native_Event &event) override {
    if (owner) static_cast<KOT_Platform_Window *>(owner)->KOT_send_event(&event);
  }
};

// Refuses both key and main in every state, whatever the base layer window would have answered
// from its style.
class Borderless_Layer_Window : public Kit_Layer_Window {
 public:
  using Kit_Layer_Window::Kit_Layer_Window;
  bool can_become_key() const override { return false; }
  bool can_become_main() const override { return false; }
};

// May take key or main only while its kit window is active. The flag is read at each question, so
// KOT_set_presentation_mode takes effect without touching the layer window.
class Overlay_Layer_Window : public Kit_Layer_Window {
 public:
  using Kit_Layer_Window::Kit_Layer_Window;
  bool can_become_key() const override { return active(); }
  bool can_become_main() const override { return active(); }

 private:
  bool active() const { return owner && static_cast<KOT_Overlay_Window *>(owner)->is_active; }
};

// Drops one reference on each object given; a null is skipped.
void release_all_sheet_parts(ZQ_Root *a, ZQ_Root *b) {
  if (a) a->KOF_release();
  if (b) b->KOF_release();
}
}  // namespace

// The code indexes the table directly, so the order of the table is the meaning of the codes. A
// code past its end gives the normal level instead of reading beyond it.
extern "C" int32_t KOI_platform_level_of_code(uint32_t code) {
  return code < sizeof k_levels / sizeof k_levels[0] ? k_levels[code] : ZQP_LEVEL_NORMAL;
}

// Not a full inverse of the table: codes 1, 2 and 3 all map to the floating level, and that level
// always comes back as KOI_LEVEL_FLOATING. A level without a case reads as normal.
extern "C" uint32_t KOI_code_of_platform_level(int32_t level) {
  switch (level) {
    case ZQP_LEVEL_FLOATING: return KOI_LEVEL_FLOATING;
    case ZQP_LEVEL_MAIN_MENU: return KOI_LEVEL_MAIN_MENU;
    case ZQP_LEVEL_STATUS: return KOI_LEVEL_STATUS;
    case ZQP_LEVEL_DOCK: return KOI_LEVEL_DOCK;
    case ZQP_LEVEL_MODAL_PANEL: return KOI_LEVEL_MODAL_PANEL;
    case ZQP_LEVEL_POP_UP_MENU: return KOI_LEVEL_POP_UP_MENU;
    case ZQP_LEVEL_SCREEN_SAVER: return KOI_LEVEL_SCREEN_SAVER;
    default: return KOI_LEVEL_NORMAL;
  }
}

// Bits the layer does not keep are dropped here, while the model window's KOI_style_mask still
// holds the mask as it was given.
extern "C" uint32_t KOI_platform_style_mask(uint32_t mask) { return mask & ZQP_STYLE_KEPT; }

// A code outside the range from none to alert panel becomes the default. It is applied when
// writing to the layer and again when reading from it.
extern "C" uint32_t KOI_checked_animation_behavior(uint32_t code) {
  return code >= KOI_ANIMATION_NONE && code <= KOI_ANIMATION_ALERT_PANEL ? code : KOI_ANIMATION_DEFAULT;
}

// Only command 1 does anything; it makes the shared main screen ahead of its first use.
extern "C" void KOI_window_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(window_once, [] { KOI_Screen::KOI_main_screen(); });
}

// ---------------------------------------------------------------------------
// KOI_Window: the model window.

// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_koi_window_spelled_methods[] = {
    ZQ_METHOD("KOI_update_to_content_size:", &KOI_Window::sent_update_to_content_size),
};

ZQ_DEFINE_CLASS(KOI_Window, KOI_Responder, k_koi_window_spelled_methods, {})

namespace {

// The application's list of its windows: every window from its making to
// its end. A window from a layout keeps itself until it is closed, so this
// list is what still reaches one nobody else holds. Never destroyed:
// windows can outlive the statics of the process's end.
struct Koi_Window_List {
  // Held for every change of the set, since entering and leaving are separate calls that may come
  // from different threads.
  std::mutex lock;
  // Plain pointers without a retain: being listed does not keep a window alive, so the destructor
  // has to take its entry out.
  std::unordered_set<KOI_Window *> windows;
};

// The list is made at the first call. Initialisation of a function's static is thread safe in C++,
// so two first callers still share one list and one lock.
Koi_Window_List &koi_window_list() {
  static auto *list = new Koi_Window_List;
  return *list;
}

// Entering a window twice is harmless because a set keeps one entry. That matters: KOF_init and
// make_parts both enter the same window.
void koi_window_list_enter(KOI_Window *window) {
  Koi_Window_List &list = koi_window_list();
  std::lock_guard<std::mutex> hold(list.lock);
  list.windows.insert(window);
}

}  // namespace

// A window made this way alone is listed but has no title, colour or content view yet, which is
// why the methods below test those fields before use.
KOI_Window *KOI_Window::KOF_init() {
  KOI_Responder::KOF_init();
  koi_window_list_enter(this);
  return this;
}

ZQ_Class *KOI_Window::KOI_exposed_class() { return KOF_class_record(); }


// The window leaves the list before its parts are released, so nothing that takes the list's lock
// finds a window already losing its fields.
KOI_Window::~KOI_Window() {
  {
    Koi_Window_List &list = koi_window_list();
    std::lock_guard<std::mutex> hold(list.lock);
    list.windows.erase(this);
  }
  if (KOI_window_title) KOI_window_title->KOF_release();
  if (KOI_frame_autosave_name) KOI_frame_autosave_name->KOF_release();
  if (KOI_background_color) KOI_background_color->KOF_release();
  if (KOI_content_view) {
    // The content view may have other holders and outlive the window. Its back pointer is cleared
    // first so it does not point at a destroyed window.
    KOI_content_view->set_KOI_window(nullptr);
    KOI_content_view->KOF_release();
  }
}

// Each part is made only when it is absent, so initialising again keeps the existing title, colour
// and view but replaces the frame.
void KOI_Window::make_parts(KOT_Rectangle rectangle) {
  koi_window_list_enter(this);
  KOI_frame = rectangle;
  if (!KOI_window_title) KOI_window_title = (new KOF_String)->KOF_init();
  if (!KOI_background_color)
    KOI_background_color = (new KOT_Color_Value)
                               ->KOT_init_with_color_record({KOT_COLOR_MODEL_RGB, 1, 1, 1, 0, 0, 0, -1});
  if (!KOI_content_view) {
    // The content view starts at its own origin and takes only the size. A window from {100, 100}
    // to {500, 400} gets a view from {0, 0} to {400, 300}.
    const KOT_Point size = {rectangle.maximum.x - rectangle.minimum.x, rectangle.maximum.y - rectangle.minimum.y};
    KOI_content_view = (new KOI_View)->KOI_init_with_frame({{0, 0}, size});
    KOI_content_view->set_KOI_does_clip_to_bounds(1);
    KOI_content_view->set_KOI_auto_resizing_mask(KOI_WIDTH_SIZABLE | KOI_HEIGHT_SIZABLE);
    KOI_content_view->set_KOI_does_autoresizes_subviews(1);
    KOI_content_view->set_KOI_window(this);
  }
}

// The backing type and the defer flag are accepted but not kept. The style mask is stored
// unfiltered.
KOI_Window *KOI_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(KOT_Rectangle rectangle,
                                                                                        uint32_t style_mask, uint32_t,
                                                                                        uint8_t) {
  KOF_init();
  KOI_style_mask = style_mask;
  make_parts(rectangle);
  return this;
}

void KOI_Window::KOI_toggle_full_screen(ZQ_Root *) {
  if (!(KOI_style_mask & ZQP_STYLE_FULL_SCREEN)) return;
  // The message is chosen from the old state, so this must stay ahead of the flip below. A
  // delegate that asks for the state while handling it already gets the new value.
  ZQ_Selector told = KOI_is_full_screen ? ZQ_SEL("KOTN_window_will_exit_full_screen:")
                                        : ZQ_SEL("KOTN_window_will_enter_full_screen:");
  KOI_is_full_screen = KOI_is_full_screen ? 0 : 1;
  if (KOI_delegate && KOI_delegate->KOF_responds_to_selector(told))
    KOI_delegate->KOF_perform_selector_with_object(told, nullptr);
}

KOI_Window *KOI_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer_screen(
    KOT_Rectangle rectangle, uint32_t style_mask, uint32_t backing_type, uint8_t is_defer, ZQ_Root *screen) {
  KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(rectangle, style_mask, backing_type, is_defer);
  KOI_screen = screen;
  KOI_backing_scale_factor = 0;
  return this;
}

// Giving the view that is already in place changes nothing, not even its resizing flags.
void KOI_Window::KOI_update_to_content_view(KOI_View *view) {
  if (view == KOI_content_view) return;
  // The new view is retained before the old one is released, because the old view could hold the
  // last reference to it, for example as its subview.
  if (view) view->KOF_retain();
  if (KOI_content_view) {
    KOI_content_view->set_KOI_window(nullptr);
    KOI_content_view->KOF_release();
  }
  KOI_content_view = view;
  if (!view) return;
  view->set_KOI_auto_resizing_mask(KOI_WIDTH_SIZABLE | KOI_HEIGHT_SIZABLE);
  view->set_KOI_window(this);
  view->set_KOI_does_autoresizes_subviews(1);
  // The window takes over the view's frame, origin included. With a nil view the return above
  // leaves the window's frame as it was.
  KOI_frame = view->get_KOI_frame();
}

// Saving and restoring must both build their key here or a saved frame would not be found again.
// The name "main" gives "KOI_window_frame main"; nil gives the bare prefix.
std::string KOI_Window::KOI_frame_key_for_name(KOF_String *name) {
  return "KOI_window_frame " + (name ? KOF_text(name) : std::string());
}

// Keeps an owned copy of the name. Nil or an empty name clears the field, which stops
// KOI_update_to_frame_do_display from saving. Setting a name neither reads nor writes a saved
// frame.
void KOI_Window::KOI_update_to_frame_autosave_name(KOF_String *name) {
  if (KOI_frame_autosave_name) KOI_frame_autosave_name->KOF_release();
  KOI_frame_autosave_name = name && name->length ? KOF_new_string(KOF_text(name)) : nullptr;
}

// Restores a frame saved under the name. Without preferences, a name or usable text, the window
// keeps its present frame.
void KOI_Window::KOI_update_to_frame_using_name(KOF_String *name) {
  KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences();
  if (!preferences || !name || !name->length) return;
  ZQ_Ref<KOF_String> key(KOF_new_string(KOI_frame_key_for_name(name)));
  ZQ_Ref<KOF_String> kept((new KOF_String)->KOF_init());
  preferences->KOF_get_string_for_key(kept.get(), key.get());
  double x = 0, y = 0, width = 0, height = 0;
  const std::string text = KOF_text(kept.get());
  // All four numbers must parse. The sizes are tested as "not greater than zero" so that a NaN is
  // refused along with zero and negative values.
  if (std::sscanf(text.c_str(), "%lf %lf %lf %lf", &x, &y, &width, &height) != 4 || !(width > 0) || !(height > 0)) return;
  // The saved text holds an origin and a size, so "10 20 300 200" becomes the corners {10, 20} and
  // {310, 220}. In a platform window this call also moves the layer window.
  KOI_update_to_frame_do_display({{x, y}, {x + width, y + height}}, 0);
}

// Stores the frame, saves it when an autosave name is set, then fits the content view. Without a
// content view the first two steps still happen.
void KOI_Window::KOI_update_to_frame_do_display(KOT_Rectangle frame, uint8_t display) {
  KOI_frame = frame;
  if (KOI_frame_autosave_name) {
    if (KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences()) {
      char text[128];
      // Written as origin and size, the order KOI_update_to_frame_using_name reads. %g keeps six
      // significant digits, so 1234.567 is saved as 1234.57. Four such numbers with their spaces
      // stay well below the buffer's 128 bytes.
      std::snprintf(text, sizeof text, "%g %g %g %g", frame.minimum.x, frame.minimum.y, frame.maximum.x - frame.minimum.x,
                    frame.maximum.y - frame.minimum.y);
      ZQ_Ref<KOF_String> key(KOF_new_string(KOI_frame_key_for_name(KOI_frame_autosave_name)));
      ZQ_Ref<KOF_String> value(KOF_new_string(text));
      preferences->KOF_set_string_for_key(value.get(), key.get());
    }
  }
  if (!KOI_content_view) return;
  KOI_content_view->KOI_update_to_frame(
      {{0, 0}, {frame.maximum.x - frame.minimum.x, frame.maximum.y - frame.minimum.y}});
  // Only the exact value 1 marks the view for display; another nonzero value does not.
  if (display == 1) KOI_content_view->set_KOI_does_need_displayed(1);
}

// The minimum corner stays and the maximum corner moves: at {50, 50} a size of 200 by 100 ends at
// {250, 150}. Nothing is saved under the autosave name here.
void KOI_Window::KOI_update_to_content_size(double width, double height) {
  KOI_frame.maximum = {KOI_frame.minimum.x + width, KOI_frame.minimum.y + height};
  if (KOI_content_view) KOI_content_view->KOI_update_to_frame({{0, 0}, {width, height}});
}

// The colour is copied into the window's own object, so later changes to the caller's colour do
// not reach the window. Nil keeps the present colour.
void KOI_Window::KOI_update_background_color(KOT_Color_Value *color) {
  if (color && KOI_background_color) KOI_background_color->KOT_copy_from_color(color);
}

// Nil empties the title instead of removing it. The title object exists after this call in every
// case, and the platform window's override relies on that when it reads the characters.
void KOI_Window::KOI_update_title(KOF_String *title) {
  if (!KOI_window_title) KOI_window_title = (new KOF_String)->KOF_init();
  if (title)
    KOI_window_title->KOF_string_copy_from(title);
  else
    KOI_window_title->set_KOF_length(0);
}

void KOI_Window::KOI_update_needs_saving(uint8_t flag) { KOI_needs_saving = flag; }
// The model has no separate miniaturized state; such a window simply counts as not visible.
void KOI_Window::KOI_miniaturize() { KOI_is_visible = 0; }

// Shifts both corners by the window's origin, so the size stays. With the origin at {100, 50}, a
// corner {10, 10} becomes {110, 60}. The rectangle is changed in place and nil is ignored.
void KOI_Window::KOI_convert_to_screen_rectangle(KOT_Rectangle *rectangle) {
  if (!rectangle) return;
  const KOT_Rectangle frame = get_KOI_frame();
  rectangle->minimum.x += frame.minimum.x, rectangle->maximum.x += frame.minimum.x;
  rectangle->minimum.y += frame.minimum.y, rectangle->maximum.y += frame.minimum.y;
}

// The exact inverse of KOI_convert_to_screen_rectangle: the origin is subtracted from both
// corners.
void KOI_Window::KOI_convert_from_screen_rectangle(KOT_Rectangle *rectangle) {
  if (!rectangle) return;
  const KOT_Rectangle frame = get_KOI_frame();
  rectangle->minimum.x -= frame.minimum.x, rectangle->maximum.x -= frame.minimum.x;
  rectangle->minimum.y -= frame.minimum.y, rectangle->maximum.y -= frame.minimum.y;
}

// Changes this window's flags only; no other window is told to give up being key.
void KOI_Window::KOI_make_key_and_order_front() {
  KOI_is_visible = 1;
  KOI_is_key = 1;
}

void KOI_Window::KOI_make_main_window() { KOI_is_visible = 1; }
void KOI_Window::KOI_order_front() { KOI_is_visible = 1; }

// The release has to be the last step, because it may destroy the window. KOI_perform_close hides
// the window in the same way but keeps the reference.
void KOI_Window::KOI_close() {
  KOI_is_visible = 0;
  if (KOI_will_release_when_closed) KOF_release();
}

void KOI_Window::KOI_perform_close() { KOI_is_visible = 0; }
void KOI_Window::KOI_order_out() { KOI_is_visible = 0; }

// A model window has no layer to show a sheet in: the three sheet calls do nothing, so the sheet
// is not retained and the action is not sent. KOT_Platform_Window overrides them.
void KOI_Window::KOI_begin_sheet_target_action_context(KOI_Window *, ZQ_Root *, ZQ_Selector, ZQ_Root *) {}
void KOI_Window::KOI_end_sheet(KOI_Window *) {}
void KOI_Window::KOI_end_sheet_return_code(KOI_Window *, int64_t) {}

void KOI_Window::KOI_send_user_record(KOT_Event_Record *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      ZQ_SEL("KOI_send_user_record:"), this, KOF_note("need to implement."));
}

// The search starts at the content view's subviews, so the content view itself is not tested here.
// The first subview, in index order, that answers a view decides the result.
ZQ_Root *KOI_Window::KOI_view_with_registration_name(KOF_String *name) {
  if (!KOI_content_view) return nullptr;
  const uint32_t count = KOI_content_view->KOI_subviews_count();
  for (uint32_t i = 0; i < count; ++i)
    if (KOI_View *found = KOI_content_view->KOI_view_at_index(i)->KOI_view_with_registration_name(name)) return found;
  return nullptr;
}

void KOI_Window::KOI_draw_using_context(KOT_Drawing_Device_Interface *context) {
  if (!context || !KOI_content_view) return;
  // An empty or inverted frame draws nothing; the strict comparisons also turn away NaN corners.
  if (!(KOI_frame.minimum.x < KOI_frame.maximum.x && KOI_frame.minimum.y < KOI_frame.maximum.y)) return;
  // The device gets a copy of the background colour, so the window's own object is not handed out.
  // Without a background the colour stays as its initialiser made it.
  ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOF_init());
  if (KOI_background_color) color->KOT_copy_from_color(KOI_background_color);
  const KOT_Rectangle frame = KOI_content_view->get_KOI_frame();
  // The drawing is bracketed by this begin and the matching end, both keyed by the window. An
  // early return added between them would leave the device's scrolling view open.
  context->KOT_begin_scrolling_view_color_frame_bounds(this, color.get(), frame, frame);
  KOI_content_view->KOI_draw_using_context(context);
  context->KOT_end_scrolling_view(this);
}

// Answers 1 when the change was made. The field takes the responder without a retain.
uint8_t KOI_Window::KOI_update_to_first_responder(ZQ_Root *responder) {
  // The responder that holds the place is asked to give it up first (a
  // field being edited commits or refuses its value); a refusal keeps it.
  if (KOI_first_responder && KOI_first_responder != this && KOI_first_responder != responder) {
    auto *current = dynamic_cast<KOI_Responder *>(KOI_first_responder);
    if (current && current->KOI_resign_first_responder() != 1) return 0;
  }
  if (responder) {
    auto *r = dynamic_cast<KOI_Responder *>(responder);
    // An object that is not a KOI_Responder counts as a refusal. Any answer other than 1 goes back
    // to the caller unchanged.
    const uint8_t answer = r ? r->KOI_become_first_responder() : 0;
    if (answer != 1) return answer;
    KOI_first_responder = responder;
  } else {
    // Nil hands the place to the window itself, so after this call the field is not null.
    KOI_first_responder = this;
  }
  return 1;
}

// Acts only when the given responder holds the place and agrees to leave it. Afterwards the field
// is null, unlike a change to nil above, which puts the window there.
void KOI_Window::KOI_resign_first_responder_for(ZQ_Root *responder) {
  if (!responder || responder != KOI_first_responder) return;
  auto *r = dynamic_cast<KOI_Responder *>(responder);
  if (r && r->KOI_resign_first_responder() == 1) KOI_first_responder = nullptr;
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(KOI_Document_Window, KOI_Window, {}, {})

KOI_Document_Window *KOI_Document_Window::KOF_init() {
  KOI_Window::KOF_init();
  return this;
}

// A class registered as "KOTN_Document_Window" takes precedence over this one. The name is looked
// up at each call, so a class registered later is still picked up.
ZQ_Class *KOI_Document_Window::KOI_exposed_class() {
  ZQ_Class *cls = KOF_class_from_name("KOTN_Document_Window");
  return cls ? cls : KOF_class_record();
}

ZQ_DEFINE_CLASS(KOI_Screen, KOI_Object, {}, {})

KOI_Screen *KOI_Screen::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Screen::KOI_exposed_class() { return KOF_class_record(); }

// Made once and shared for the rest of the process. Both frames are copied from the layer at that
// moment and are not refreshed here.
KOI_Screen *KOI_Screen::KOI_main_screen() {
  static KOI_Screen *screen = [] {
    auto *s = (new KOI_Screen)->KOF_init();
    const ZQP_Screen *p = ZQP_main_screen();
    // The reverse of frame_of: origin and size become two corners, so x 0 and width 800 give a
    // maximum x of 800.
    s->KOI_frame = {{p->frame.x, p->frame.y}, {p->frame.x + p->frame.width, p->frame.y + p->frame.height}};
    s->KOI_visible_frame = {{p->visible_frame.x, p->visible_frame.y},
                            {p->visible_frame.x + p->visible_frame.width,
                             p->visible_frame.y + p->visible_frame.height}};
    return s;
  }();
  return screen;
}

// ---------------------------------------------------------------------------
// KOT_Platform_Window

ZQ_DEFINE_CLASS(KOT_Platform_Window, KOI_Window, {}, {})

KOT_Platform_Window::~KOT_Platform_Window() { delete platform_window; }

// A code past the last notification gives nil. The strings belong to this function and the same
// object is returned each time, so callers must not release them.
extern "C" KOF_String *KOI_window_notification_name(uint32_t which) {
  // The position in this list is the notification's code, so the order has to match the KOI_WINDOW
  // constants.
  static const char *const spellings[KOI_WINDOW_NOTIFICATION_COUNT] = {
      "KOI_window_did_become_key",  "KOI_window_did_become_main",   "KOI_window_will_close",
      "KOI_window_did_miniaturize", "KOI_window_did_deminiaturize", "KOI_window_did_resize",
      "KOI_window_did_move"};
  static KOF_String *const *names = [] {
    static KOF_String *made[KOI_WINDOW_NOTIFICATION_COUNT];
    for (uint32_t i = 0; i < KOI_WINDOW_NOTIFICATION_COUNT; ++i) made[i] = KOF_new_string(spellings[i]);
    return made;
  }();
  return which < KOI_WINDOW_NOTIFICATION_COUNT ? names[which] : nullptr;
}

// Posts with this window as the object and no user info. A code without a name posts nothing.
void KOT_Platform_Window::KOT_post_window_notification(uint32_t which) {
  KOF_String *name = KOI_window_notification_name(which);
  if (!name) return;
  // Observers may let the window go: it stays until the post is over.
  ZQ_Ref<KOT_Platform_Window> keep(ZQ_Ref<KOT_Platform_Window>::retaining(this));
  KOT_Notification_Center::get_KOT_default_center()->KOT_post_notification_name_object_user_info(name, this, nullptr);
}

// Subclasses override this to choose their layer class. It is called from the initialiser, not a
// constructor, so the call does reach the override. The result belongs to the kit window, whose
// destructor deletes it.
ZQP_Window *KOT_Platform_Window::make_platform_window(KOT_Rectangle rectangle, uint32_t style_mask) {
  return new Kit_Layer_Window(frame_of(rectangle), KOI_platform_style_mask(style_mask), this);
}

KOI_Window *KOT_Platform_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
    KOT_Rectangle rectangle, uint32_t style_mask, uint32_t backing_type, uint8_t is_defer) {
  KOI_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(rectangle, style_mask, backing_type,
                                                                              is_defer);
  // A second initialisation keeps the existing layer window and its hooks.
  if (!platform_window) {
    platform_window = make_platform_window(rectangle, style_mask);
    // The hooks capture this window without a retain. They live inside the layer window, which
    // this window deletes in its destructor, so a retain here would form a cycle.
    platform_window->did_become_key = [this] { KOT_post_window_notification(KOI_WINDOW_DID_BECOME_KEY); };
    platform_window->did_become_main = [this] { KOT_post_window_notification(KOI_WINDOW_DID_BECOME_MAIN); };
    platform_window->will_close = [this] { KOT_post_window_notification(KOI_WINDOW_WILL_CLOSE); };
    // No hook reports the way back from miniaturized; KOI_make_key_and_order_front and
    // KOI_order_front post that notification themselves.
    platform_window->did_miniaturize = [this] { KOT_post_window_notification(KOI_WINDOW_DID_MINIATURIZE); };
    platform_window->did_resize = [this] { KOT_post_window_notification(KOI_WINDOW_DID_RESIZE); };
    platform_window->did_move = [this] { KOT_post_window_notification(KOI_WINDOW_DID_MOVE); };
  }
  return this;
}

KOT_Platform_Window *KOT_Platform_Window::KOT_window_of_platform_window(ZQP_Window *window) {
  if (!window || !window->owner) return nullptr;
  // Only layer windows made by this kit are known to have a KOT_Platform_Window as owner. The
  // dynamic cast proves that first, and the static cast depends on it.
  return dynamic_cast<Kit_Layer_Window *>(window) ? static_cast<KOT_Platform_Window *>(window->owner) : nullptr;
}

// Answers the mask the layer really uses, which can have fewer bits than KOI_style_mask.
uint32_t KOT_Platform_Window::get_KOT_style_mask() { return platform_window ? platform_window->style_mask : 0; }

void KOT_Platform_Window::KOT_send_event(const ZQP_Native_Event *event) {
  // The qualified name bypasses virtual dispatch. A plain send_event would land in
  // Kit_Layer_Window::send_event, which calls this method again without end.
  if (platform_window && event) platform_window->ZQP_Window::send_event(*event);
}

// The model part runs first, so a hook that fires while the layer window changes already finds the
// new frame in KOI_frame.
void KOT_Platform_Window::KOI_update_to_frame_do_display(KOT_Rectangle frame, uint8_t display) {
  KOI_Window::KOI_update_to_frame_do_display(frame, display);
  if (platform_window) platform_window->set_frame(frame_of(frame));
}

void KOT_Platform_Window::KOI_update_to_content_size(double width, double height) {
  KOI_Window::KOI_update_to_content_size(width, height);
  // Uses the frame the model part has just computed, so the two calls cannot be swapped.
  if (platform_window) platform_window->set_frame(frame_of(KOI_frame));
}

void KOT_Platform_Window::KOI_update_title(KOF_String *title) {
  KOI_Window::KOI_update_title(title);
  // Copied by length, so the title needs no terminating NUL.
  if (platform_window) platform_window->title.assign(KOI_window_title->characters, KOI_window_title->length);
}

void KOT_Platform_Window::KOI_update_needs_saving(uint8_t flag) {
  KOI_Window::KOI_update_needs_saving(flag);
  if (platform_window) platform_window->document_edited = flag != 0;
}

// A second call while miniaturized does nothing. The flag is set before the layer acts, so
// observers of the notification find it set; the two ordering methods below clear it.
void KOT_Platform_Window::KOI_miniaturize() {
  if (!platform_window || is_miniaturized) return;
  is_miniaturized = 1;
  platform_window->miniaturize();
}

// The flag is read before it is cleared, and the notification follows the layer call, so observers
// hear of it once the window has been brought back. A window that was not miniaturized posts
// nothing.
void KOT_Platform_Window::KOI_make_key_and_order_front() {
  if (!platform_window) return;
  const bool returning = is_miniaturized;
  is_miniaturized = 0;
  platform_window->make_key_and_order_front();
  if (returning) KOT_post_window_notification(KOI_WINDOW_DID_DEMINIATURIZE);
}

void KOT_Platform_Window::KOI_make_main_window() {
  if (platform_window) platform_window->make_main();
}

// Same handling of the miniaturized state as KOI_make_key_and_order_front, without asking for key.
void KOT_Platform_Window::KOI_order_front() {
  if (!platform_window) return;
  const bool returning = is_miniaturized;
  is_miniaturized = 0;
  platform_window->order_front();
  if (returning) KOT_post_window_notification(KOI_WINDOW_DID_DEMINIATURIZE);
}

// Released last, because the reference may be the final one and the layer window must be closed
// first. KOI_perform_close closes the layer window without this release.
void KOT_Platform_Window::KOI_close() {
  if (platform_window) platform_window->close();
  if (KOI_will_release_when_closed) KOF_release();
}

void KOT_Platform_Window::KOI_perform_close() {
  if (platform_window) platform_window->close();
}

void KOT_Platform_Window::KOI_order_out() {
  if (platform_window) platform_window->order_out();
}

void KOT_Platform_Window::KOI_resign_main_window() {
  if (platform_window) platform_window->resign_main();
}

void KOT_Platform_Window::KOI_resign_key_window() {
  if (platform_window) platform_window->resign_key();
}

// Both windows need a layer window; otherwise nothing is shown and the action is never sent. The
// target and context are captured without a retain, so the caller keeps them alive until the
// answer.
void KOT_Platform_Window::KOI_begin_sheet_target_action_context(KOI_Window *sheet, ZQ_Root *target,
                                                                ZQ_Selector action, ZQ_Root *context) {
  auto *platform_sheet = dynamic_cast<KOT_Platform_Window *>(sheet);
  if (!platform_window || !platform_sheet || !platform_sheet->platform_window) return;
  // The sheet window stays alive while it is shown.
  sheet->KOF_retain();
  const bool begun = platform_window->begin_sheet(
      platform_sheet->platform_window, [sheet, target, action, context](int64_t response) {
        // Without a target or an action the sheet ends silently, but its reference is still
        // dropped below.
        if (target && action) {
          ZQ_Ref<KOT_Answer_Callback> callback((new KOT_Answer_Callback)->KOT_init_with_target_action(target, action));
          callback->set_KOT_context(context);
          callback->set_KOT_result_code(KOT_answer_of_sheet_response(response));
          callback->KOT_send_answer();
        }
        // Balances the retain taken before the sheet began. It follows the answer, so the receiver
        // can still use the sheet while handling it.
        release_all_sheet_parts(sheet, nullptr);
      });
  // A sheet that was not begun gives back its retain here.
  if (!begun) sheet->KOF_release();
}

void KOT_Platform_Window::KOI_end_sheet(KOI_Window *sheet) { KOI_end_sheet_return_code(sheet, ZQP_SHEET_STOP); }

// A sheet that is not a platform window is ignored. The response is handed to the layer as it is;
// its translation happens in the completion given to begin_sheet.
void KOT_Platform_Window::KOI_end_sheet_return_code(KOI_Window *sheet, int64_t response) {
  auto *platform_sheet = dynamic_cast<KOT_Platform_Window *>(sheet);
  if (platform_window && platform_sheet) platform_window->end_sheet(platform_sheet->platform_window, response);
}

// The level is kept only in the layer window. Setting code 2 therefore reads back as
// KOI_LEVEL_FLOATING, because that code shares its layer level.
uint32_t KOT_Platform_Window::get_KOI_window_level_type() {
  return platform_window ? KOI_code_of_platform_level(platform_window->level) : 0;
}

void KOT_Platform_Window::set_KOI_window_level_type(uint32_t code) {
  if (platform_window) platform_window->level = KOI_platform_level_of_code(code);
}

// The layer's value is signed. A negative one turns into a very large unsigned number here, falls
// outside the range and reads as the default.
uint32_t KOT_Platform_Window::get_KOI_animation_behavior() {
  return platform_window ? KOI_checked_animation_behavior(static_cast<uint32_t>(platform_window->animation_behavior))
                         : 0;
}

void KOT_Platform_Window::set_KOI_animation_behavior(uint32_t code) {
  if (platform_window) platform_window->animation_behavior = static_cast<int32_t>(KOI_checked_animation_behavior(code));
}

// These four ask the layer instead of the model's flags, because the overrides above leave those
// flags untouched. Without a layer window the answer is 0.
uint8_t KOT_Platform_Window::get_KOI_is_visible() { return platform_window && platform_window->is_visible(); }
uint8_t KOT_Platform_Window::get_KOI_is_key() { return platform_window && platform_window->is_key(); }
uint8_t KOT_Platform_Window::get_KOI_is_main() { return platform_window && platform_window->is_main(); }
uint8_t KOT_Platform_Window::get_KOI_is_sheet() { return platform_window && platform_window->is_sheet(); }

// No attached sheet passes through as null, and a sheet that was not made by this kit also gives
// nil.
ZQ_Root *KOT_Platform_Window::get_KOI_attached_sheet() {
  return platform_window ? KOT_window_of_platform_window(platform_window->attached_sheet()) : nullptr;
}

// The layer class decides this: borderless windows always refuse, overlay windows follow
// is_active.
uint8_t KOT_Platform_Window::get_KOI_can_become_main_window() {
  return platform_window && platform_window->can_become_main();
}

uint8_t KOT_Platform_Window::get_KOI_can_become_key_window() {
  return platform_window && platform_window->can_become_key();
}

// The two sides have opposite senses: 1 here means listed, while the layer keeps whether the
// window is excluded.
void KOT_Platform_Window::set_KOI_is_on_windows_menu(uint8_t v) {
  KOI_is_on_windows_menu = v;
  if (platform_window) platform_window->excluded_from_windows_menu = v == 0;
}

// Like the setters below, it keeps the value in the model too, so it is remembered even when there
// is no layer window.
void KOT_Platform_Window::set_KOI_alpha_value(float v) {
  KOI_alpha_value = v;
  if (platform_window) platform_window->alpha = v;
}

void KOT_Platform_Window::set_KOI_is_opaque(uint8_t v) {
  KOI_is_opaque = v;
  if (platform_window) platform_window->is_opaque = v != 0;
}

void KOT_Platform_Window::set_KOI_has_shadow(uint8_t v) {
  KOI_has_shadow = v;
  if (platform_window) platform_window->has_shadow = v != 0;
}

void KOT_Platform_Window::set_KOI_accepts_mouse_moved_records(uint8_t v) {
  KOI_accepts_mouse_moved_records = v;
  if (platform_window) platform_window->accepts_mouse_moved = v != 0;
}

void KOT_Platform_Window::set_KOI_ignores_mouse_events(uint8_t v) {
  KOI_ignores_mouse_events = v;
  if (platform_window) platform_window->ignores_mouse_events = v != 0;
}

// ---------------------------------------------------------------------------
// KOT_Borderless_Window

ZQ_DEFINE_CLASS(KOT_Borderless_Window, KOT_Platform_Window, {}, {})

ZQP_Window *KOT_Borderless_Window::make_platform_window(KOT_Rectangle rectangle, uint32_t) {
  // The caller's style mask is not used; the layer window is borderless in every case.
  return new Borderless_Layer_Window(frame_of(rectangle), ZQP_STYLE_BORDERLESS, this);
}

KOI_Window *KOT_Borderless_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
    KOT_Rectangle rectangle, uint32_t, uint32_t backing_type, uint8_t is_defer) {
  // Everything after this line depends on it: the base initialiser makes the layer window, which
  // is then used without a null test.
  KOT_Platform_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(rectangle, 0, backing_type,
                                                                                       is_defer);
  set_KOI_window_level_type(KOI_LEVEL_FLOATING);
  // Values without a setter that reaches the layer are written to both sides by hand, as here and
  // for autodisplay and hiding on deactivate. Changing only one side would leave model and layer
  // disagreeing.
  KOI_will_release_when_closed = 0;
  platform_window->released_when_closed = false;
  set_KOI_is_opaque(0);
  KOI_does_autodisplay = 0;
  platform_window->autodisplay = false;
  set_KOI_has_shadow(1);
  set_KOI_accepts_mouse_moved_records(0);
  set_KOI_ignores_mouse_events(1);
  platform_window->cursor_rects_enabled = false;
  KOI_hides_on_deactivate = 1;
  platform_window->hides_on_deactivate = true;
  set_KOI_is_on_windows_menu(0);
  return this;
}

// Drops every event. Since the layer's own handling runs only when the kit passes an event on,
// these windows react to none.
void KOT_Borderless_Window::KOT_send_event(const ZQP_Native_Event *) {}

// ---------------------------------------------------------------------------
// KOT_Selector_Presenter_Interface and KOT_Overlay_Window

ZQ_DEFINE_CLASS(KOT_Selector_Presenter_Interface, ZQ_Root, {}, {})

ZQ_Root *KOT_Selector_Presenter_Interface::get_KOT_presented_panel() {
  // The interface's default reports the missing overload and answers nil, which KOT_Overlay_Window
  // takes as no panel to dismiss.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("get_KOT_presented_panel"), this, KOF_note("This method always needs to be overloaded."));
  return nullptr;
}

ZQ_Root *KOT_Selector_Presenter_Interface::KOT_hit_view_for_event(KOT_Event_Record *) {
  // Nil means the event hit nothing, so with this default every click in an overlay window counts
  // as one outside the panel.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("KOT_hit_view_for_event:"), this, KOF_note("This method always needs to be overloaded."));
  return nullptr;
}

namespace {
// Shared by the defaults below. The selector is made from the given text, so each text must match
// the spelling by which its operation is sent.
void koi_presenter_report(const ZQ_Root *presenter, const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), presenter, KOF_note("This method always needs to be overloaded."));
}
}  // namespace

uint8_t KOT_Selector_Presenter_Interface::get_KOT_is_shown() {
  koi_presenter_report(this, "get_KOT_is_shown");
  return 0;
}
void KOT_Selector_Presenter_Interface::set_KOT_presentation_style(uint32_t) {
  koi_presenter_report(this, "set_KOT_presentation_style:");
}
void KOT_Selector_Presenter_Interface::set_KOT_panel_size(KOT_Point) {
  koi_presenter_report(this, "set_KOT_panel_size:");
}
void KOT_Selector_Presenter_Interface::set_KOT_placement(uint32_t) { koi_presenter_report(this, "set_KOT_placement:"); }
// An overlay window calls this both when it becomes key and when it becomes main.
void KOT_Selector_Presenter_Interface::KOT_window_did_become_key(ZQ_Root *) {
  koi_presenter_report(this, "KOT_window_did_become_key:");
}
uint8_t KOT_Selector_Presenter_Interface::KOT_present_in_view_at_point(ZQ_Root *, KOT_Point) {
  koi_presenter_report(this, "KOT_present_in_view:at_point:");
  return 0;
}
uint8_t KOT_Selector_Presenter_Interface::KOT_present_for_event_record(KOT_Event_Record *) {
  koi_presenter_report(this, "KOT_present_for_event_record:");
  return 0;
}
uint8_t KOT_Selector_Presenter_Interface::KOT_present_at_event_record(KOT_Event_Record *) {
  koi_presenter_report(this, "KOT_present_at_event_record:");
  return 0;
}
uint8_t KOT_Selector_Presenter_Interface::KOT_present_at_in_view_mode(ZQ_Root *, ZQ_Root *, uint32_t) {
  koi_presenter_report(this, "KOT_present_at:in_view:mode:");
  return 0;
}
uint8_t KOT_Selector_Presenter_Interface::KOT_present_next_to_view_in_view(ZQ_Root *, ZQ_Root *) {
  koi_presenter_report(this, "KOT_present_next_to_view:in_view:");
  return 0;
}
uint8_t KOT_Selector_Presenter_Interface::KOT_update_presentation() {
  koi_presenter_report(this, "KOT_update_presentation");
  return 0;
}
void KOT_Selector_Presenter_Interface::KOT_close_panel() { koi_presenter_report(this, "KOT_close_panel"); }
void KOT_Selector_Presenter_Interface::KOT_hide_panel() { koi_presenter_report(this, "KOT_hide_panel"); }
void KOT_Selector_Presenter_Interface::KOT_adopt_controls_context_for(ZQ_Root *, ZQ_Root *) {
  koi_presenter_report(this, "KOT_adopt_controls_context:for:");
}
void KOT_Selector_Presenter_Interface::KOT_load_background_for_kind_name(ZQ_Root *, uint32_t, KOF_String *) {
  koi_presenter_report(this, "KOT_load_background_for:kind:name:");
}
ZQ_Root *KOT_Selector_Presenter_Interface::get_KOT_attachment_list() {
  koi_presenter_report(this, "get_KOT_attachment_list");
  return nullptr;
}

// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_kot_overlay_window_spelled_methods[] = {
    ZQ_METHOD("KOT_init_with_owner:size:", &KOT_Overlay_Window::sent_init_with_owner_size),
};

ZQ_DEFINE_CLASS(KOT_Overlay_Window, KOT_Platform_Window, k_kot_overlay_window_spelled_methods, {})

KOT_Overlay_Window::~KOT_Overlay_Window() {
  if (registration_name) registration_name->KOF_release();
}

ZQP_Window *KOT_Overlay_Window::make_platform_window(KOT_Rectangle rectangle, uint32_t) {
  return new Overlay_Layer_Window(frame_of(rectangle), ZQP_STYLE_BORDERLESS, this);
}

// Starts at the origin with the given size; placing the window is a separate step. The presenter
// is stored without a retain, and the destructor does not release it.
KOT_Overlay_Window *KOT_Overlay_Window::KOT_init_with_owner_size(KOT_Selector_Presenter_Interface *presenter,
                                                                 double width, double height) {
  KOT_Platform_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {width, height}},
                                                                                       0, 2, 0);
  owner = presenter;
  set_KOI_window_level_type(KOI_LEVEL_FLOATING);
  KOI_will_release_when_closed = 0;
  platform_window->released_when_closed = false;
  set_KOI_alpha_value(1.0f);
  KOI_background_color->color = {KOT_COLOR_MODEL_RGB, 0, 0, 0, 0, 0, 0, -1};  // clear
  set_KOI_is_opaque(0);
  set_KOI_has_shadow(0);
  set_KOI_accepts_mouse_moved_records(0);
  set_KOI_is_on_windows_menu(0);
  is_active = 0;
  if (!registration_name) registration_name = (new KOF_String)->KOF_init();
  // The presenter observes its window becoming key and becoming main.
  if (platform_window) {
    // Replaces the hook the base initialiser installed, so it must come after it. An overlay
    // window therefore posts no notification for becoming key or main; the close, miniaturize,
    // resize and move hooks stay in place.
    platform_window->did_become_key = [this] {
      if (owner) owner->KOT_window_did_become_key(this);
    };
    // A copy of the same hook, so a window that becomes key and then main tells its presenter
    // twice.
    platform_window->did_become_main = platform_window->did_become_key;
  }
  return this;
}

// Modes 1 and 3 let the window become key and put it at the normal level. Mode 2 makes it passive
// and lets the mouse through, leaving the level alone. Other codes change nothing.
void KOT_Overlay_Window::KOT_set_presentation_mode(uint32_t code) {
  if (code == 1 || code == 3) {
    is_active = 1;
    set_KOI_window_level_type(KOI_LEVEL_NORMAL);
  } else if (code == 2) {
    is_active = 0;
    set_KOI_accepts_mouse_moved_records(0);
    set_KOI_ignores_mouse_events(1);
  }
}

// Goes from the presenter to its panel, to the panel's selector manager, and asks that manager to
// dismiss the panel. A missing link ends the walk quietly. The window does not close itself here.
void KOT_Overlay_Window::KOT_dismiss_presented_panel() {
  ZQ_Root *panel = owner ? owner->get_KOT_presented_panel() : nullptr;
  ZQ_Root *manager = nullptr;
  // The manager is fetched by the operation's name because the panel is known only as a ZQ_Root.
  if (!panel || !KOT_send_for(panel, "get_KOT_selector_manager", '@', &manager) || !manager) return;
  manager->KOF_perform_selector_with_object(ZQ_SEL("KOT_dismiss_selector:"), panel);
}

// Sorts events in three steps: keys that dismiss the panel, presses and moves that need a hit, and
// everything else, which goes straight to the layer.
void KOT_Overlay_Window::KOT_send_event(const ZQP_Native_Event *event) {
  if (!event) return;
  const uint32_t type = event->type;
  const bool command = (event->modifier_flags & ZQP_MODIFIER_COMMAND) != 0;
  // An event without characters gives 0, which matches neither of the keys tested below.
  const char32_t first = event->characters_ignoring_modifiers.empty() ? 0 : event->characters_ignoring_modifiers[0];
  // Escape (27) counts with or without Command, while "w" needs Command and must be lower case.
  if (type == ZQP_EVENT_KEY_DOWN && ((command && first == U'w') || first == 27)) {
    // Command-W (a key equivalent) and Escape dismiss the panel.
    KOT_dismiss_presented_panel();
    return;
  }
  if (type == ZQP_EVENT_LEFT_MOUSE_DOWN || type == ZQP_EVENT_RIGHT_MOUSE_DOWN || type == ZQP_EVENT_MOUSE_MOVED) {
    // Both wrappers exist only for the hit test and are released at the end of this block, so a
    // presenter that needs the record for longer has to retain it.
    ZQ_Ref<KOT_Native_Event> native((new KOT_Native_Event)->KOT_init_with_platform_event(event));
    ZQ_Ref<KOT_Event_Record> record((new KOT_Event_Record)->KOT_init_with_native_event_view(native.get(), nullptr));
    // Without a presenter nothing can be hit, so the event is treated as a miss.
    const bool hit = owner && owner->KOT_hit_view_for_event(record.get());
    if (!hit) {
      // A press outside the panel dismisses it; a mere move does not. Both are swallowed, so the
      // layer never sees a press or move that missed.
      if (type != ZQP_EVENT_MOUSE_MOVED) KOT_dismiss_presented_panel();
      return;
    }
  }
  KOT_Platform_Window::KOT_send_event(event);
}

// The name is copied into the window's own string; nil empties it.
void KOT_Overlay_Window::KOI_update_to_registration_name(KOF_String *name) {
  if (!registration_name) registration_name = (new KOF_String)->KOF_init();
  if (name)
    registration_name->KOF_string_copy_from(name);
  else
    registration_name->set_KOF_length(0);
}

// Views inside the window come first, so a view with the same name hides the window itself.
ZQ_Root *KOT_Overlay_Window::KOI_view_with_registration_name(KOF_String *name) {
  if (ZQ_Root *view = KOT_Platform_Window::KOI_view_with_registration_name(name)) return view;
  if (!name || !registration_name || name->length != registration_name->length) return nullptr;
  // Both names are compared by length and bytes, so an embedded NUL counts like any other
  // character.
  return std::string(name->characters, name->length) ==
                 std::string(registration_name->characters, registration_name->length)
             ? this
             : nullptr;
}
