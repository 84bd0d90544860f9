// The script parts of the graphic kinds (slot 6 of their class records)
// beside those the data kinds define with their own classes, the
// engine's animation layer and its animation clock. Groups, layers,
// curves and graphs step the graphics that depend on them in each pass;
// layers and graphs always animate; a graph can autoscale after every run
// and then has its public object rewrite its custom tick labels.
#pragma once

#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_widget_controller.h"
#include "toolkit/model/view/kot_animation_layer.h"

class HK_Graphic_List;

// The clock a layer script part hands down through a pass; it also names
// the graph whose data layers are being stepped.
class HK_Animation_Clock : public KOT_Animation_Clock {
  ZQ_DECLARE_CLASS(HK_Animation_Clock)

  KOT_Graphic_Master *current_graphic = nullptr;  // not retained

  HK_Animation_Clock *KOF_init() override;
  KOT_Graphic_Master *get_HK_current_graphic() const { return current_graphic; }
  void set_HK_current_graphic(KOT_Graphic_Master *graphic) { current_graphic = graphic; }
  // The graph whose animation step is under way (the same field).
  KOT_Graphic_Master *get_KOT_clock_graphic() const { return current_graphic; }
  void set_KOT_clock_graphic(KOT_Graphic_Master *graphic) { current_graphic = graphic; }
};

// The script parts whose decode leaves the nested coder without a parent.
class HK_Plain_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(HK_Plain_Script_Part)
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class HK_Line_Script_Part : public HK_Plain_Script_Part {
  ZQ_DECLARE_CLASS(HK_Line_Script_Part)
};
class HK_Rectangle_Script_Part : public HK_Plain_Script_Part {
  ZQ_DECLARE_CLASS(HK_Rectangle_Script_Part)
};
class HK_Circle_Script_Part : public HK_Plain_Script_Part {
  ZQ_DECLARE_CLASS(HK_Circle_Script_Part)
};
class HK_Label_Script_Part : public HK_Plain_Script_Part {
  ZQ_DECLARE_CLASS(HK_Label_Script_Part)
};
class HK_Cubic_Bezier_Script_Part : public HK_Plain_Script_Part {
  ZQ_DECLARE_CLASS(HK_Cubic_Bezier_Script_Part)
};
class HK_Image_Script_Part : public HK_Plain_Script_Part {
  ZQ_DECLARE_CLASS(HK_Image_Script_Part)
};
class HK_Table_Script_Part : public HK_Plain_Script_Part {
  ZQ_DECLARE_CLASS(HK_Table_Script_Part)
};
// The name the table group's class information gives its script part.
class HK_Table_Group_Script_Part : public HK_Table_Script_Part {
  ZQ_DECLARE_CLASS(HK_Table_Group_Script_Part)
};
class HK_Point_Map_Script_Part : public HK_Plain_Script_Part {
  ZQ_DECLARE_CLASS(HK_Point_Map_Script_Part)
};

// Steps the start and end cap graphics of the curve's draw part. A curve
// keeps no record of its runs: a step leaves it stepped unless it had
// failed before, and its edit part hears of the run only when the program
// compiled.
class HK_Curve_Script_Part : public HK_Plain_Script_Part {
  ZQ_DECLARE_CLASS(HK_Curve_Script_Part)
  void HK_step_dependents_with_clock(KOT_Animation_Clock *clock) override;

 protected:
  void finish_step(bool compiled, bool ran, uint8_t answer) override;
};

// Steps the children of the group's source list.
class HK_Group_Script_Part : public HK_Plain_Script_Part {
  ZQ_DECLARE_CLASS(HK_Group_Script_Part)
  void HK_step_dependents_with_clock(KOT_Animation_Clock *clock) override;
};

// The public data table updates its table after a run.
class HK_Data_Table_Script_Part : public HK_Plain_Script_Part {
  ZQ_DECLARE_CLASS(HK_Data_Table_Script_Part)
  void KOT_did_run_program() override;
};

// Always animates; steps the graphics of its child list (which the
// layer's content index fills with its animating graphics) and keeps the
// view's animation clock.
class HK_Layer_Script_Part : public HK_Widget_Controller, public HK_Graphic_List_Holder_Interface {
  ZQ_DECLARE_CLASS(HK_Layer_Script_Part)

  HK_Animation_Clock *animation_clock = nullptr;  // owned, made on first use
  HK_Graphic_List *child_scripts = nullptr;       // owned

  HK_Layer_Script_Part *KOT_init_with_master(ZQ_Root *master) override;
  void HK_step_dependents_with_clock(KOT_Animation_Clock *clock) override;
  // The public layer resets its context, the layer's edit part makes its
  // helpers and its content index rebuilds its lists and bounds.
  void KOT_did_run_program() override;

  HK_Animation_Clock *get_HK_animation_clock();
  HK_Animation_Clock *get_HK_stored_animation_clock() const { return animation_clock; }
  // A plain store.
  void set_HK_animation_clock(HK_Animation_Clock *clock) { animation_clock = clock; }
  HK_Graphic_List *get_HK_graphic_list() override { return child_scripts; }
  // Takes the caller's reference; the list before is released.
  void set_HK_graphic_list(HK_Graphic_List *list) override;

 protected:
  ~HK_Layer_Script_Part() override;
};

// Always animates; steps the data background and foreground layers and,
// with autoscale_after_execution, autoscales after each run.
class HK_Graph_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(HK_Graph_Script_Part)

  uint8_t autoscale_after_execution = 0;

  HK_Graph_Script_Part *KOT_init_with_master(ZQ_Root *master) override;
  void HK_step_dependents_with_clock(KOT_Animation_Clock *clock) override;
  void HK_after_program_with_clock(KOT_Animation_Clock *clock) override;

  uint8_t get_HK_does_autoscale_after_execution() const { return autoscale_after_execution; }
  void set_HK_does_autoscale_after_execution(uint8_t value) { autoscale_after_execution = value; }

  // autoscale_after_execution.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

// The engine's animation layer: the toolkit's with a key table of its own.
class HK_Animation_Layer : public KOT_Animation_Layer {
  ZQ_DECLARE_CLASS(HK_Animation_Layer)
  static KOF_String_List *get_KOF_key_table();
};

// The script parts under the names the kinds' class records give them
// (slot 6); the *_Script_Part classes above stay for archives that name them.
class HK_Line_Script : public HK_Line_Script_Part {
  ZQ_DECLARE_CLASS(HK_Line_Script)
};
class HK_Circle_Script : public HK_Circle_Script_Part {
  ZQ_DECLARE_CLASS(HK_Circle_Script)
};
class HK_Label_Script : public HK_Label_Script_Part {
  ZQ_DECLARE_CLASS(HK_Label_Script)
};
class HK_Cubic_Bezier_Script : public HK_Cubic_Bezier_Script_Part {
  ZQ_DECLARE_CLASS(HK_Cubic_Bezier_Script)
};
class HK_Image_Script : public HK_Image_Script_Part {
  ZQ_DECLARE_CLASS(HK_Image_Script)
};
class HK_Curve_Script : public HK_Curve_Script_Part {
  ZQ_DECLARE_CLASS(HK_Curve_Script)
};
class HK_Group_Script : public HK_Group_Script_Part {
  ZQ_DECLARE_CLASS(HK_Group_Script)
};
class HK_Data_Table_Script : public HK_Data_Table_Script_Part {
  ZQ_DECLARE_CLASS(HK_Data_Table_Script)
};
class HK_Layer_Script : public HK_Layer_Script_Part {
  ZQ_DECLARE_CLASS(HK_Layer_Script)
};

// Steps the script parts of the list's graphics for one pass: every run
// state goes to 0 first, then each graphic whose state is still 0 takes
// the step (the count is read again, so graphics added meanwhile count).
void HK_step_graphic_list_with_clock(HK_Graphic_List *list, KOT_Animation_Clock *clock);
// One graphic's script part takes the step, whatever its run state.
void HK_step_graphic_with_clock(KOT_Graphic_Master *graphic, KOT_Animation_Clock *clock);

extern "C" void HK_script_parts_class_setup(int32_t phase);
