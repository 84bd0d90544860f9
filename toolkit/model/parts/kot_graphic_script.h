// The script part (slot 6) and the animation clock. The script part holds
// a graphic's program, the script context that compiles and runs it, and
// the animation state that decides when it runs again: a program runs once
// per animation step, with the graphic master as the context's caller
// object, between the edit part's change notifications. It also owns the
// graphic's public object and archives it.
//
// Programs come with the books their graphics are stored in, so they run
// in the context's protective mode: no native calls outside the built-in
// functions, no indirection, selection or casts.
#pragma once

#include "toolkit/model/parts/kot_edit_object.h"

class KOF_Bytes;
class KOM_Global;

// A step's clock: the number of steps taken and the time of the step
// (seconds since 1970; 0 = a step that is never throttled).
class KOT_Animation_Clock : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Animation_Clock)

  uint32_t execution_count = 0;
  double clock_time = 0.0;

  KOT_Animation_Clock *KOF_init() override;
  uint32_t get_KOT_execution_count() const { return execution_count; }
  void set_KOT_execution_count(uint32_t value) { execution_count = value; }
  double get_KOT_clock_time() const { return clock_time; }
  void set_KOT_clock_time(double value) { clock_time = value; }
};

// Values of compile_state.
enum KOT_Compile_State : uint32_t {
  KOT_COMPILE_STATE_NOT_COMPILED = 0,
  KOT_COMPILE_STATE_FAILED = 1,
  KOT_COMPILE_STATE_COMPILED = 2,
};

// Values of last_run_state.
enum KOT_Script_Run_State : uint32_t {
  KOT_RUN_STATE_NOT_STEPPED = 0,
  KOT_RUN_STATE_FAILED = 1,
  KOT_RUN_STATE_STEPPED = 2,
};

class KOT_Graphic_Script : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_Graphic_Script)

  // The clock of the step being run; nil outside a run. Not retained.
  KOT_Animation_Clock *current_clock = nullptr;
  uint8_t is_animating = 0;
  uint32_t execution_count = 0;
  double step_interval = 0.0;
  KOF_String *program_text = nullptr;  // owned, never nil after initialisation
  ZQ_Root *public_object = nullptr;    // owned
  // While non-zero the context's caller object stays set after a run.
  uint32_t recursion_count = 0;
  uint32_t compile_state = KOT_COMPILE_STATE_NOT_COMPILED;
  uint32_t last_run_state = KOT_RUN_STATE_NOT_STEPPED;
  KOM_Global *script_context = nullptr;  // owned
  // When the last step finished (the window layer's clock).
  double last_step_time = 0.0;

  KOT_Graphic_Script *KOT_init_with_master(ZQ_Root *master) override;

  // Releases the context and makes a new one in interpreter mode for the
  // user facility of the view's document, in protective mode (at least 1,
  // or the animation layer's value when that is higher); compile_state 0.
  virtual void KOT_reset_script_context();
  // YES when the program text was parsed and declared without a fault
  // that stops it; makes the context first when there is none.
  virtual uint8_t KOT_compile_program();
  // YES when the parsed program evaluated without failure.
  virtual uint8_t KOT_run_program();
  // The edit part's HK_begin_change / HK_end_change: with 1.
  virtual void KOT_will_run_program();
  virtual void KOT_did_run_program();
  // One animation step with the clock: throttled by step_interval, the
  // program compiled on first use and run once.
  virtual void KOT_animation_step_with_clock(KOT_Animation_Clock *clock);
  // Hooks of the public interface's registration calls (empty here).
  virtual void KOT_register_with_name(KOF_String *name);
  virtual void KOT_register_widget_with_name(KOF_String *name);
  virtual void KOT_register_object_name(ZQ_Root *object, KOF_String *name);

  // is_animating, step_interval, program_text, recursion_count,
  // public_object_data.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOT_Animation_Clock *get_KOT_current_clock() const { return current_clock; }
  void set_KOT_current_clock(KOT_Animation_Clock *value) { current_clock = value; }
  uint8_t get_KOT_is_animating() const { return is_animating; }
  void set_KOT_is_animating(uint8_t value) { is_animating = value; }
  uint32_t get_KOT_execution_count() const { return execution_count; }
  void set_KOT_execution_count(uint32_t value) { execution_count = value; }
  double get_KOT_step_interval() const { return step_interval; }
  void set_KOT_step_interval(double value) { step_interval = value; }
  KOF_String *get_KOT_program_text() const { return program_text; }
  // Takes the caller's reference; the text before is released. Nil leaves
  // an empty text. The compile state is left alone: callers reset the
  // context after changing the program.
  void set_KOT_program_text(KOF_String *value);
  // The graphic's public object, nil when none has been made.
  virtual ZQ_Root *get_KOT_public_object();
  // Takes the caller's reference; the object before is released.
  virtual void set_KOT_public_object(ZQ_Root *value);
  uint32_t get_KOT_recursion_count() const { return recursion_count; }
  void set_KOT_recursion_count(uint32_t value) { recursion_count = value; }
  uint32_t get_KOT_compile_state() const { return compile_state; }
  void set_KOT_compile_state(uint32_t value) { compile_state = value; }
  uint32_t get_KOT_last_run_state() const { return last_run_state; }
  void set_KOT_last_run_state(uint32_t value) { last_run_state = value; }
  KOM_Global *get_KOT_script_context() const { return script_context; }
  double get_KOT_last_step_time() const { return last_step_time; }

 protected:
  ~KOT_Graphic_Script() override;

 private:
  void make_context();
};

// Class set-up: with 1 builds the key table once.
extern "C" void KOT_graphic_script_class_setup(int32_t mode);

// The compile and run steps a graphic's program and the animation layer's
// view program share. Compiling resets the context to its built-in
// declarations, preprocesses the text and runs it in the current mode.
// Running executes what was compiled on the context's interface thread with
// its registers reset: NO without a context, after a failed parse or
// without a thread, YES when nothing was compiled (an empty program).
uint8_t KOT_compile_script_program(KOM_Global *context, KOF_String *program_text);
uint8_t KOT_run_script_program(KOM_Global *context);
// Keeps the context's compiler and run-time faults off the standard error
// stream (they are still counted and recorded).
void KOT_silence_script_faults(KOM_Global *context);
