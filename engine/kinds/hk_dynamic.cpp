#include "engine/kinds/hk_dynamic.h"

#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "foundation/core/kof_keyed_coder.h"

namespace {

enum Dynamic_Placeholder { k_source, k_draw, k_edit, k_script, k_master, k_placeholder_count };

KOF_String_List *dynamic_placeholder_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<k_placeholder_count>(); })[which];
}

HK_Kind_Descriptor *dynamic_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Dynamic_Edit", finish); });
}

// No class is named by slots 8 and 10: the kind has neither a control part
// nor a public object.
HK_Class_Information *dynamic_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Dynamic", 10},        {"HK_Dynamic_Source", 17}, {"HK_Dynamic_Draw", 15},   {nullptr, 0},
      {nullptr, 0},              {nullptr, 0},              {"HK_Dynamic_Script", 17}, {"HK_Dynamic_Edit", 15},
      HK_UNDEFINED_CLASS(HK_Dynamic_Control), {nullptr, 0},             {"ZQPUBLIC_Dynamic", 16}};
  return HK_engine_class_information_for_run_mode(table);
}

}  // namespace

// ---- Source ----

void HK_Dynamic_Source::HK_set_frame(KOT_Rectangle) {}

void HK_Dynamic_Source::KOT_compute_linear_mapping(KOT_Transform) {}

void HK_Dynamic_Source::KOT_reverse_path_direction() {}

KOF_String_List *HK_Dynamic_Source::get_KOF_key_table() { return dynamic_placeholder_keys(k_source); }

// ---- Draw ----

void HK_Dynamic_Draw::HK_pull_source_data() { HK_update_view_frame(); }

void HK_Dynamic_Draw::HK_draw_in_context(ZQ_Root *) {}

KOF_String_List *HK_Dynamic_Draw::get_KOF_key_table() { return dynamic_placeholder_keys(k_draw); }

// ---- Edit ----

HK_Kind_Descriptor *HK_Dynamic_Edit::HK_kind_descriptor() { return dynamic_descriptor(0); }

uint32_t HK_Dynamic_Edit::HK_drag_create_restriction() { return 1; }

uint8_t HK_Dynamic_Edit::KOT_hit_test(HK_Hit_Test_Context *) {
  was_hit = hit_flag_one = hit_flag_two = 0;
  return 0;
}

uint8_t HK_Dynamic_Edit::HK_hit_test_point(KOT_Rectangle, ZQ_Root *) {
  was_hit = hit_flag_one = hit_flag_two = 0;
  return 0;
}

KOF_String_List *HK_Dynamic_Edit::get_KOF_key_table() { return dynamic_placeholder_keys(k_edit); }

// ---- Script ----

uint8_t HK_Dynamic_Script::KOT_run_program() { return HK_Widget_Controller::KOT_run_program(); }

KOF_String_List *HK_Dynamic_Script::get_KOF_key_table() { return dynamic_placeholder_keys(k_script); }

void HK_Dynamic_Script::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  HK_Widget_Controller::KOF_decode_values_from_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
}

// ---- Master ----

HK_Class_Information *HK_Dynamic::HK_class_information() { return dynamic_record(); }

HK_Dynamic *HK_Dynamic::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  dynamic_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Dynamic::get_KOF_key_table() { return dynamic_placeholder_keys(k_master); }

extern "C" void HK_dynamic_class_setup(int32_t phase) {
  if (phase != 1) return;
  dynamic_placeholder_keys(k_source);
  dynamic_record();
  dynamic_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Dynamic_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Dynamic_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Dynamic_Edit, HK_Graphic_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Dynamic_Script, HK_Widget_Controller, {}, {})
ZQ_DEFINE_CLASS(HK_Dynamic, HK_Graphic_Master, {}, {})
