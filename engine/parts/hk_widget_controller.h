// The base of the kinds' script parts (slot 6): the graphic's program and
// its public object, which the class-information record hands over when it
// makes the graphic. On top of the toolkit's script part it registers the
// public object and the graphic with the view's controller, refreshes the
// graphic after every run (geometry, then the draw part's data) and runs
// the animation step in the frame every kind shares: a kind that steps
// other graphics (groups, layers, curves, graphs) does so between the
// start of the run and the program, and a kind with work after the program
// (graphs) does it before the edit part hears of the run.
#pragma once

#include "toolkit/model/parts/kot_graphic_script.h"

class HK_Widget_Controller : public KOT_Graphic_Script {
  ZQ_DECLARE_CLASS(HK_Widget_Controller)

  HK_Widget_Controller *KOT_init_with_master(ZQ_Root *master) override;

  // Takes the caller's reference (the script part's public object).
  void set_KOT_public_object(ZQ_Root *object) override;

  // The view's controller (of the page layer of the owner's widget) gets
  // register:withName:recursionIndex: with the public object; nothing
  // without a controller.
  void KOT_register_with_name(KOF_String *name) override;
  // The registry (the view's controller) gets
  // KOI_connect_graphic:named:context: with the graphic itself.
  virtual void HK_connect_to_registry_name(ZQ_Root *registry, KOF_String *name);
  void HK_connect_control_to_registry_name(ZQ_Root *registry, KOF_String *name) {
    HK_connect_to_registry_name(registry, name);
  }
  virtual void HK_connect_graphic_with_name(KOF_String *name);
  // The view's controller, nil when the page has none.
  virtual ZQ_Root *HK_view_controller();

  // The source part recomputes its geometry, the draw part pulls the data,
  // then the edit part hears of the run.
  void KOT_did_run_program() override;
  // The shared step frame: due check, compile on first use, dependents,
  // the program with the master as the context's graphic, the after-run
  // work, the notification and the run state.
  void KOT_animation_step_with_clock(KOT_Animation_Clock *clock) override;
  // Dependents of the step (nothing here).
  virtual void HK_step_dependents_with_clock(KOT_Animation_Clock *clock);
  // Work after the program ran (nothing here).
  virtual void HK_after_program_with_clock(KOT_Animation_Clock *clock);

  // One key under which nothing is stored.
  static KOF_String_List *get_KOF_key_table();
  // The base values, then the nested coder is left without a parent.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The base values, then the nested coder has this part as its parent.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  // The end of a step: the edit part hears of the run, the clock is let go
  // and the run state records whether the program ran and answered 1 (a
  // step that ran nothing keeps a failure recorded before). Kinds that
  // keep no record of their runs override it.
  virtual void finish_step(bool compiled, bool ran, uint8_t answer);
  ~HK_Widget_Controller() override = default;
};
