// Headless windows: the state a window system keeps for each window
// (frame, level, style, visibility, key and main state, an attached
// sheet), the window list with the key and main window, and the one
// screen. Nothing is drawn here; the kit draws views through the drawing
// layer. A real back end would keep the same state for its own windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Frames in screen coordinates, origin and size, y growing upwards.
struct ZQP_Frame {
  double x = 0, y = 0, width = 0, height = 0;
};

// Window levels of the window layer (the kit maps its own codes to these).
enum ZQP_Window_Level : int32_t {
  ZQP_LEVEL_NORMAL = 0,
  ZQP_LEVEL_FLOATING = 3,
  ZQP_LEVEL_MODAL_PANEL = 8,
  ZQP_LEVEL_DOCK = 20,
  ZQP_LEVEL_MAIN_MENU = 24,
  ZQP_LEVEL_STATUS = 25,
  ZQP_LEVEL_POP_UP_MENU = 101,
  ZQP_LEVEL_SCREEN_SAVER = 1000,
};

// Style bits the layer keeps (everything else is dropped).
enum ZQP_Window_Style : uint32_t {
  ZQP_STYLE_BORDERLESS = 0,
  ZQP_STYLE_TITLED = 1,
  ZQP_STYLE_CLOSABLE = 2,
  ZQP_STYLE_MINIATURIZABLE = 4,
  ZQP_STYLE_RESIZABLE = 8,
  ZQP_STYLE_FULL_SCREEN = 0x4000,
  ZQP_STYLE_KEPT = 0x400F,
};

// How a sheet ended (window sheets; alert sheets answer with the alert
// codes of zqp_alert.h).
enum ZQP_Sheet_Response : int64_t {
  ZQP_SHEET_STOP = -1000,
  ZQP_SHEET_ABORT = -1001,
  ZQP_SHEET_CONTINUE = -1002,
};

class ZQP_Window {
 public:
  // Registers the window in the window list (not visible yet).
  ZQP_Window(ZQP_Frame frame, uint32_t style_mask);
  virtual ~ZQP_Window();
  ZQP_Window(const ZQP_Window &) = delete;
  ZQP_Window &operator=(const ZQP_Window &) = delete;

  ZQP_Frame frame;
  uint32_t style_mask;
  int32_t level = ZQP_LEVEL_NORMAL;
  std::string title;
  float alpha = 1.0f;
  bool is_opaque = true;
  bool has_shadow = true;
  bool autodisplay = true;
  bool released_when_closed = true;
  bool accepts_mouse_moved = false;
  bool ignores_mouse_events = false;
  bool hides_on_deactivate = false;
  bool excluded_from_windows_menu = false;
  bool document_edited = false;
  bool cursor_rects_enabled = true;
  int32_t animation_behavior = 0;
  void *owner = nullptr;  // the kit object that keeps this window

  bool is_visible() const { return visible_; }
  bool is_key() const;
  bool is_main() const;
  bool is_sheet() const { return sheet_parent_ != nullptr; }
  ZQP_Window *attached_sheet() const { return attached_sheet_; }
  ZQP_Window *sheet_parent() const { return sheet_parent_; }

  // Whether the window may become key or main (subclasses refuse).
  virtual bool can_become_key() const { return true; }
  virtual bool can_become_main() const { return true; }
  // Event delivery: the default hands the event to the handler, if any.
  virtual void send_event(const struct ZQP_Native_Event &event);
  std::function<void(const ZQP_Native_Event &)> event_handler;
  // Told when the window becomes the key or the main window (not when it
  // already was); whoever keeps the window observes through these.
  std::function<void()> did_become_key;
  std::function<void()> did_become_main;
  // Told when the window is about to close, when it goes to the dock and
  // when a new frame changes its size or only its origin.
  std::function<void()> will_close;
  std::function<void()> did_miniaturize;
  std::function<void()> did_resize;
  std::function<void()> did_move;

  void order_front();
  void order_out();
  void make_key_and_order_front();
  void make_main();
  void resign_key();
  void resign_main();
  void close();
  // Ordered out as to the dock.
  void miniaturize();
  // A new frame: did_resize when the size changes, else did_move when the
  // origin does.
  void set_frame(ZQP_Frame new_frame);

  // Attaches `sheet` to this window; `completion` runs once with the
  // response when the sheet ends. A window holds one sheet at a time:
  // false (and nothing changes) when one is attached already.
  bool begin_sheet(ZQP_Window *sheet, std::function<void(int64_t)> completion);
  // Ends the attached sheet with the response (no-op when `sheet` is not
  // attached here). A window that goes away ends its sheet with 0.
  void end_sheet(ZQP_Window *sheet, int64_t response);

 private:
  bool visible_ = false;
  ZQP_Window *attached_sheet_ = nullptr;
  ZQP_Window *sheet_parent_ = nullptr;
  std::function<void(int64_t)> sheet_completion_;
};

// The window list in front-to-back order, and the key and main windows.
class ZQP_Window_List {
 public:
  static ZQP_Window_List &shared();
  std::vector<ZQP_Window *> ordered_windows() const { return windows_; }
  ZQP_Window *key_window() const { return key_; }
  ZQP_Window *main_window() const { return main_; }

 private:
  friend class ZQP_Window;
  std::vector<ZQP_Window *> windows_;
  ZQP_Window *key_ = nullptr;
  ZQP_Window *main_ = nullptr;
};

// The one screen of the headless layer: 1440 x 900 points, the top 25
// points kept for the menu bar.
struct ZQP_Screen {
  ZQP_Frame frame;
  ZQP_Frame visible_frame;
  double backing_scale_factor;
};
extern "C" const ZQP_Screen *ZQP_main_screen(void);
