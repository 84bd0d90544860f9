// The page-swapping layer (how the view follows its host view's size and
// scroll view) and the animation layer (the view-level program of the page
// and the animation timer: a one-shot run-loop timer re-armed after every
// step for the rest of the interval).
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/view/kot_view_layer.h"

class KOF_String;
class KOM_Global;
class KOT_Timer_Source;

class KOT_Page_Swapping_Layer : public KOT_View_Layer {
  ZQ_DECLARE_CLASS(KOT_Page_Swapping_Layer)

  uint8_t tracks_view_size = 1;
  // 1 = flexible, in order: minimum-x margin, width, maximum-x margin,
  // minimum-y margin, height, maximum-y margin.
  uint8_t flexible_min_x_margin = 0;
  uint8_t flexible_width = 0;
  uint8_t flexible_max_x_margin = 0;
  uint8_t flexible_min_y_margin = 0;
  uint8_t flexible_height = 0;
  uint8_t flexible_max_y_margin = 0;
  uint8_t resize_follows_view = 1;
  // The host view sits in a scroll view (not archived).
  uint8_t does_scroll = 0;
  ZQ_Root *document = nullptr;         // the controls holder; not retained
  ZQ_Root *resize_delegate = nullptr;  // not retained
  ZQ_Root *host_view = nullptr;        // not retained

  KOT_Page_Swapping_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
  // Byte i of the value (i = 0..5) is the i-th flexible flag.
  virtual void set_KOT_auto_resize_flags(uint64_t flags);
  // Makes the 2-by-2 box around the page point visible.
  virtual void KOT_scroll_to_view_rectangle(KOT_Point point);
  virtual void KOT_scroll_to_page_rectangle(KOT_Rectangle rectangle);
  // The coordinate layer takes the new view rectangle; the resize delegate
  // resizes the widgets when the view is followed.
  virtual void KOT_resize_view_from_to(KOT_Rectangle from, KOT_Rectangle to);
  // Abstract: "Need to update widgets for page swapping.".
  virtual void KOT_update_widgets_for_page_swap_to(ZQ_Root *from, ZQ_Root *to);

  // tracks_view_size, the six flexible flags, resize_follows_view.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint8_t get_KOT_does_track_view_size() const { return tracks_view_size; }
  void set_KOT_does_track_view_size(uint8_t value) { tracks_view_size = value; }
  uint8_t get_KOT_flexible_min_x_margin() const { return flexible_min_x_margin; }
  void set_KOT_flexible_min_x_margin(uint8_t value) { flexible_min_x_margin = value; }
  uint8_t get_KOT_flexible_width() const { return flexible_width; }
  void set_KOT_flexible_width(uint8_t value) { flexible_width = value; }
  uint8_t get_KOT_flexible_max_x_margin() const { return flexible_max_x_margin; }
  void set_KOT_flexible_max_x_margin(uint8_t value) { flexible_max_x_margin = value; }
  uint8_t get_KOT_flexible_min_y_margin() const { return flexible_min_y_margin; }
  void set_KOT_flexible_min_y_margin(uint8_t value) { flexible_min_y_margin = value; }
  uint8_t get_KOT_flexible_height() const { return flexible_height; }
  void set_KOT_flexible_height(uint8_t value) { flexible_height = value; }
  uint8_t get_KOT_flexible_max_y_margin() const { return flexible_max_y_margin; }
  void set_KOT_flexible_max_y_margin(uint8_t value) { flexible_max_y_margin = value; }
  uint8_t get_KOT_resize_follows_view() const { return resize_follows_view; }
  // Whether the page's widgets follow the view's size (the same flag).
  uint8_t get_KOT_widgets_follow_view() const { return resize_follows_view; }
  void set_KOT_resize_follows_view(uint8_t value) { resize_follows_view = value; }
  // The page inspector's name of the same flag: the page's graphics follow
  // the view's size.
  uint8_t get_KOT_does_auto_resize() const { return resize_follows_view; }
  void set_KOT_does_auto_resize(uint8_t value) { resize_follows_view = value; }
  uint8_t get_KOT_does_scroll() const { return does_scroll; }
  // The scroll view around the host view scrolls the page rectangle into
  // sight; nothing outside a scroll view.
  virtual void KOT_scroll_rect_to_visible(KOT_Rectangle rectangle);
  void set_KOT_does_scroll(uint8_t value) { does_scroll = value; }
  ZQ_Root *get_KOT_document() const { return document; }
  void set_KOT_document(ZQ_Root *value) { document = value; }
  ZQ_Root *get_KOT_resize_delegate() const { return resize_delegate; }
  void set_KOT_resize_delegate(ZQ_Root *value) { resize_delegate = value; }
  // Panels name the same delegate the swapping delegate.
  void set_KOT_swapping_delegate(ZQ_Root *value) { resize_delegate = value; }
  ZQ_Root *get_KOT_host_view() const { return host_view; }
  void set_KOT_host_view(ZQ_Root *value) { host_view = value; }
};

// How the animation layer steps.
enum KOT_Animation_Timing : uint32_t {
  KOT_ANIMATION_TIMING_NONE = 0,
  KOT_ANIMATION_TIMING_TIMER = 1,      // one-shot timer re-armed after each step
  KOT_ANIMATION_TIMING_IMMEDIATE = 2,  // one immediate step
};

// Compile states of a program.
enum KOT_Program_Compile_State : uint32_t {
  KOT_PROGRAM_NOT_COMPILED = 0,
  KOT_PROGRAM_COMPILE_FAILED = 1,
  KOT_PROGRAM_COMPILED = 2,
};

// Last run states of a program.
enum KOT_Program_Run_State : uint32_t {
  KOT_PROGRAM_NOT_RUN = 0,
  KOT_PROGRAM_RUN_FAILED = 1,
  KOT_PROGRAM_RUN_SUCCEEDED = 2,
};

// The shortest re-arming interval of the animation timer, seconds.
enum KOT_Animation_State : uint32_t {
  KOT_ANIMATION_IDLE = 0,
  KOT_ANIMATION_RUNNING = 2,
};

constexpr double KOT_MINIMUM_ANIMATION_REARM = 0.01;

class KOT_Animation_Layer : public KOT_View_Layer {
  ZQ_DECLARE_CLASS(KOT_Animation_Layer)

  // The animation clock while a step runs, nil otherwise; not retained.
  ZQ_Root *current_clock = nullptr;
  uint8_t is_animating = 0;
  uint8_t timing = KOT_ANIMATION_TIMING_NONE;
  uint32_t execution_count = 0;
  double step_interval = 1.0;
  KOF_String *program_text = nullptr;  // owned
  // The programming-interface object of the view; owned.
  ZQ_Root *public_object = nullptr;
  uint32_t compile_state = KOT_PROGRAM_NOT_COMPILED;
  uint32_t last_run_state = KOT_PROGRAM_NOT_RUN;
  // Given to every new script context.
  uint32_t protective_security = 0;
  // 1: script contexts made afterwards keep their faults off the standard
  // error stream (pages served to web browsers).
  uint8_t fault_output_silent = 0;
  uint8_t timer_running = 0;
  KOM_Global *script_context = nullptr;  // owned
  double last_step_time = 0;
  KOT_Timer_Source *fetch_timer = nullptr;  // owned

  KOT_Animation_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
  // A new script context; compile state 0.
  virtual void KOT_reset_script_context();
  // YES when the program text was parsed and declared without failure.
  virtual uint8_t KOT_compile_program();
  // Hooks around a run; nothing in the base.
  virtual void KOT_will_run_program();
  virtual void KOT_did_run_program();
  virtual uint8_t KOT_run_program();
  virtual void KOT_perform_animation_step();
  // The timer, or nil for an immediate step.
  virtual void KOT_animation_timer_fired(ZQ_Root *timer);
  virtual void KOT_start_animation();
  virtual void KOT_stop_animation(uint8_t inspect);

  // is_animating, animation_timing, step_interval, program_text,
  // public_object_data.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  ZQ_Root *get_KOT_current_clock() const { return current_clock; }
  void set_KOT_current_clock(ZQ_Root *value) { current_clock = value; }
  uint8_t get_KOT_is_animating() const { return is_animating; }
  // What the document asks after a page change: running or idle.
  uint32_t get_KOT_animation_state() const {
    return is_animating ? KOT_ANIMATION_RUNNING : KOT_ANIMATION_IDLE;
  }
  void set_KOT_is_animating(uint8_t value) { is_animating = value; }
  uint8_t get_KOT_animation_timing() const { return timing; }
  void set_KOT_animation_timing(uint8_t value) { timing = value; }
  uint32_t get_KOT_execution_count() const { return execution_count; }
  void set_KOT_execution_count(uint32_t value) { execution_count = value; }
  double get_KOT_step_interval() const { return step_interval; }
  void set_KOT_step_interval(double value) { step_interval = value; }
  KOF_String *get_KOT_program_text() const { return program_text; }
  // Copies the text in; the compile state is left alone (callers reset
  // the script context after changing it).
  void set_KOT_program_text(KOF_String *value);
  ZQ_Root *get_KOT_public_object() const { return public_object; }
  // Stores and retains.
  void set_KOT_public_object(ZQ_Root *value);
  uint32_t get_KOT_compile_state() const { return compile_state; }
  void set_KOT_compile_state(uint32_t value) { compile_state = value; }
  uint32_t get_KOT_last_run_state() const { return last_run_state; }
  void set_KOT_last_run_state(uint32_t value) { last_run_state = value; }
  uint32_t get_KOT_protective_security() const { return protective_security; }
  void set_KOT_protective_security(uint32_t value) { protective_security = value; }
  uint8_t get_KOT_fault_output_silent() const { return fault_output_silent; }
  void set_KOT_fault_output_silent(uint8_t value) { fault_output_silent = value; }
  uint8_t get_KOT_is_timer_running() const { return timer_running; }
  uint8_t get_KOT_is_timer_armed() const { return timer_running; }
  void set_KOT_is_timer_running(uint8_t value) { timer_running = value; }
  KOM_Global *get_KOT_script_context() const { return script_context; }
  double get_KOT_last_step_time() const { return last_step_time; }
  KOT_Timer_Source *get_KOT_fetch_timer() const { return fetch_timer; }
  // How the page animates for its viewer (1: a web user's page, stepped by
  // the page-view server); stored for those who read it.
  uint32_t get_KOT_animation_mode() const { return animation_mode; }
  void set_KOT_animation_mode(uint32_t value) { animation_mode = value; }

 protected:
  ~KOT_Animation_Layer() override;
  uint32_t animation_mode = 0;

 private:
  void drop_fetch_timer();
  void arm_timer(double seconds);
};

extern "C" void KOT_animation_layer_class_setup(int32_t mode);
