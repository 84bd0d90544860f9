// The dynamic kind ("Dynamic Load"): a placeholder the user picks in the
// graphic selector to load a graphic bundle; its inspector does the
// loading. The graphic draws nothing, is never hit and never changes its
// geometry; its script part carries the program attached to it. The edit
// part remembers the graphic selector that made it (not retained, not
// archived) so the inspector can place its loading panel.
#pragma once

#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "engine/parts/hk_widget_controller.h"

class HK_Class_Information;
class HK_Kind_Descriptor;

class HK_Dynamic_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(HK_Dynamic_Source)

  // The geometry never changes: these do nothing.
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  void KOT_reverse_path_direction() override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Dynamic_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(HK_Dynamic_Draw)

  // Only the view frame follows the source.
  void HK_pull_source_data() override;
  // Paints nothing.
  void HK_draw_in_context(ZQ_Root *context) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Dynamic_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(HK_Dynamic_Edit)

  // The graphic selector panel that made this graphic; not retained, not
  // archived, nil at creation.
  ZQ_Root *creating_selector = nullptr;

  static HK_Kind_Descriptor *HK_kind_descriptor();
  // 1: made only from the selector, never by dragging.
  static uint32_t HK_drag_create_restriction();
  // The same answer under the name the layer asks by.
  static uint32_t HK_creation_restriction() { return HK_drag_create_restriction(); }
  // Never hit: the three hit results are cleared and the answer is 0.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  uint8_t HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) override;
  ZQ_Root *get_HK_creating_selector() { return creating_selector; }
  void set_HK_creating_selector(ZQ_Root *selector) { creating_selector = selector; }
  // What the inspector tells of a loaded bundle: the same selector.
  ZQ_Root *get_HK_bundle_requester() { return creating_selector; }
  void set_HK_bundle_requester(ZQ_Root *requester) { creating_selector = requester; }
  // The name the graphic selector tells a prototype's edit part by.
  void set_HK_graphic_selector(ZQ_Root *selector) { creating_selector = selector; }
  static KOF_String_List *get_KOF_key_table();
};

class HK_Dynamic_Script : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(HK_Dynamic_Script)

  // The program runs as the bases run it; the answer tells whether it ran.
  uint8_t KOT_run_program() override;
  static KOF_String_List *get_KOF_key_table();
  // The base values, then the nested coder is bound to no object.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class HK_Dynamic : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Dynamic)

  // Built once, on first use or by the start-up pass.
  static HK_Class_Information *HK_class_information();
  HK_Dynamic *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_dynamic_class_setup(int32_t phase);
