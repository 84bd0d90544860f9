/*
 * Supplies the class record, key tables and tool entry of a graphic kind, and a master that
 * creates one object of a class it finds by name. The source, draw and edit parts pass their work
 * to their base classes, except that the edit part answers its hit tests with no hit. Tables,
 * record and tool entry are built on first use and then kept, so the two set-up functions only
 * bring that work forward to phase 1. The edit part has a set-up function of its own because its
 * tool entry depends on the run mode.
 */
#include "engine/kinds/ex_palette.h"

#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_run_mode.h"

// Each record pairs a text with its length without the terminator: "placeholder" has 11
// characters.
const KOF_C_String EX_Palette_Source_key_entries[] = {{"placeholder", 11}};
const KOF_C_String EX_Palette_Draw_key_entries[] = {{"placeholder", 11}};
const KOF_C_String EX_Palette_Edit_key_entries[] = {{"placeholder", 11}};

KOF_String_List *EX_Palette_Source_keys() {
  // The 1 is the number of records in the array and has to grow with it. Later calls return the
  // list built by the first.
  return hk_kinds::kept([] { return KOF_string_list_from_records(EX_Palette_Source_key_entries, 1); });
}

KOF_String_List *EX_Palette_Draw_keys() {
  return hk_kinds::kept([] { return KOF_string_list_from_records(EX_Palette_Draw_key_entries, 1); });
}

KOF_String_List *EX_Palette_Edit_keys() {
  return hk_kinds::kept([] { return KOF_string_list_from_records(EX_Palette_Edit_key_entries, 1); });
}

namespace {

KOF_String_List *palette_master_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_placeholder_table(); });
}

// Slots 8 and 10 name classes a palette bundle may define; none ships here.
HK_Class_Information *palette_record() {
  // A slot's position says what it names, so an unused slot keeps its {nullptr, 0} in place. The
  // number beside a name is its length, 17 for EX_Palette_Source.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"EX_Palette", 10},         {"EX_Palette_Source", 17}, {"EX_Palette_Draw", 15}, {nullptr, 0},
      {nullptr, 0},               {nullptr, 0},              {nullptr, 0},            {"EX_Palette_Edit", 15},
      HK_UNDEFINED_CLASS(EX_Palette_Control), {nullptr, 0},              {"ZQPUBLIC_Palette", 16}};
  return HK_engine_class_information_for_run_mode(table);
}

// The tool entry, finished once in the run mode the start-up passes (or
// the run mode of the first use).
HK_Kind_Descriptor *palette_descriptor(uint8_t finish, uint32_t run_mode) {
  // Both arguments count only on the call that builds the entry; a later call with another finish
  // or run mode gets the object already made.
  return hk_kinds::kept([&] { return EX_palette_descriptor_in_run_mode(finish, run_mode); });
}

}  // namespace

// Bypasses the kept entry: each call describes the kind afresh, so a caller can ask about a run
// mode other than the current one.
HK_Kind_Descriptor *EX_palette_descriptor_in_run_mode(uint8_t finish, uint32_t run_mode) {
  return HK_describe_kind("EX_Palette_Edit", finish, run_mode);
}

// ---- Source ----

EX_Palette_Source *EX_Palette_Source::KOT_init_with_master(ZQ_Root *master_object) {
  // Builds the key table if the set-up has not done so. A null result from the base initialiser is
  // passed on as failure.
  EX_Palette_Source_keys();
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  return this;
}

KOF_String_List *EX_Palette_Source::get_KOF_key_table() { return EX_Palette_Source_keys(); }

void EX_Palette_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) { HK_Graphic_Source::KOF_encode_with_coder(coder); }

void EX_Palette_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Source::KOF_decode_values_from_coder(coder);
}

// ---- Draw ----

EX_Palette_Draw *EX_Palette_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  EX_Palette_Draw_keys();
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  return this;
}

void EX_Palette_Draw::HK_pull_source_data() { HK_Graphic_Draw::HK_pull_source_data(); }

void EX_Palette_Draw::HK_draw_in_context(ZQ_Root *context) { HK_Graphic_Draw::HK_draw_in_context(context); }

KOF_String_List *EX_Palette_Draw::get_KOF_key_table() { return EX_Palette_Draw_keys(); }

void EX_Palette_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) { HK_Graphic_Draw::KOF_encode_with_coder(coder); }

void EX_Palette_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_decode_values_from_coder(coder);
}

// ---- Edit ----

EX_Palette_Edit *EX_Palette_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  EX_Palette_Edit_keys();
  if (!HK_Graphic_Edit::KOT_init_with_master(master_object)) return nullptr;
  return this;
}

HK_Kind_Descriptor *EX_Palette_Edit::HK_kind_descriptor() {
  // The current run mode matters only if this call is the first to need the entry.
  return palette_descriptor(0, static_cast<uint32_t>(KOT_run_mode()));
}

uint32_t EX_Palette_Edit::HK_drag_create_style() { return 1; }

uint32_t EX_Palette_Edit::HK_drag_create_restriction() { return HK_drag_create_style(); }

uint8_t EX_Palette_Edit::KOT_hit_test(HK_Hit_Test_Context *) {
  // The flags are cleared as well as returning 0, so a reader of the flags and a reader of the
  // result both learn that nothing was hit.
  was_hit = hit_flag_one = hit_flag_two = 0;
  return 0;
}

uint8_t EX_Palette_Edit::HK_hit_test_point(KOT_Rectangle, ZQ_Root *) {
  was_hit = hit_flag_one = hit_flag_two = 0;
  return 0;
}

KOF_String_List *EX_Palette_Edit::get_KOF_key_table() { return EX_Palette_Edit_keys(); }

void EX_Palette_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) { HK_Graphic_Edit::KOF_encode_with_coder(coder); }

void EX_Palette_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Edit::KOF_decode_values_from_coder(coder);
}

// ---- Master ----

HK_Class_Information *EX_Palette::HK_class_information() { return palette_record(); }

EX_Palette *EX_Palette::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  // A missing class, or one without a factory, leaves EX_my_palette null and initialisation goes
  // on; only a failure of the base master makes this method return null.
  palette_record();
  // The name is fixed here, never taken from outside input.
  if (ZQ_Class *cls = KOF_class_from_name(EX_MY_PALETTE_NAME); cls && cls->factory) {
    if (ZQ_Root *made = cls->KOF_alloc()) EX_my_palette.reset(made->KOF_init());
  }
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *EX_Palette::get_KOF_key_table() { return palette_master_keys(); }

EX_Palette::~EX_Palette() { EX_my_palette.reset(nullptr); }

// These bodies are empty because only the symbols matter; C linkage keeps their names exactly as
// written for a lookup.
extern "C" void EX_Palette_package(void) {}
extern "C" void EX_Palette_Source_package(void) {}
extern "C" void EX_Palette_Draw_package(void) {}

// The edit part's keys are not built here; the next function builds them together with the tool
// entry.
extern "C" void EX_palette_class_setup(int32_t phase) {
  if (phase != 1) return;
  palette_master_keys();
  palette_record();
  EX_Palette_Source_keys();
  EX_Palette_Draw_keys();
}

extern "C" void EX_palette_edit_class_setup(int32_t phase, uint32_t run_mode) {
  if (phase != 1) return;
  EX_Palette_Edit_keys();
  // The finish value 1 and the start-up's run mode take effect only if this runs before
  // HK_kind_descriptor first asks for the entry, since that request passes finish 0.
  palette_descriptor(1, run_mode);
}

// The second name on each line is the superclass and has to agree with the C++ base in the class
// declaration.
ZQ_DEFINE_CLASS(EX_Palette_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(EX_Palette_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(EX_Palette_Edit, HK_Graphic_Edit, {}, {})
ZQ_DEFINE_CLASS(EX_Palette, HK_Graphic_Master, {}, {})
