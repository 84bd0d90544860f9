// The palette kind: a graphic whose content comes from a separately built
// palette bundle. Its master makes, at its own creation, one instance of
// the class named "MY_Palette" (looked up by name at run time; nil when no
// such class is loaded) and owns it for its lifetime. The source, draw and
// edit parts are minimal: no geometry, no painting, nothing archived
// beyond their bases; the edit part is never hit and the kind is made only
// from a palette, never by dragging.
#pragma once

#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "foundation/core/zq_ref.h"

class HK_Class_Information;
class HK_Kind_Descriptor;
struct KOF_C_String;

// The class whose instance a palette master owns, and the bundle the
// kind's descriptor names.
inline constexpr const char *EX_MY_PALETTE_NAME = "MY_Palette";

// The records the parts' key tables are made from (one placeholder key
// each), and the tables, made once.
extern const KOF_C_String EX_Palette_Source_key_entries[];
extern const KOF_C_String EX_Palette_Draw_key_entries[];
extern const KOF_C_String EX_Palette_Edit_key_entries[];
KOF_String_List *EX_Palette_Source_keys();
KOF_String_List *EX_Palette_Draw_keys();
KOF_String_List *EX_Palette_Edit_keys();

class EX_Palette_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(EX_Palette_Source)

  EX_Palette_Source *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class EX_Palette_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(EX_Palette_Draw)

  EX_Palette_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // Only the base operations run.
  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class EX_Palette_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(EX_Palette_Edit)

  EX_Palette_Edit *KOT_init_with_master(ZQ_Root *master) override;
  // The tool entry: bundle "MY_Palette", title and identifier "Palette",
  // editor `EX_Palette_Editor` only in the run mode with editors.
  static HK_Kind_Descriptor *HK_kind_descriptor();
  // 1: made only from a palette; the layer editor refuses to drag-create it.
  static uint32_t HK_drag_create_style();
  static uint32_t HK_drag_create_restriction();
  // The same answer under the name the layer asks by.
  static uint32_t HK_creation_restriction() { return HK_drag_create_restriction(); }
  // Never hit: the three hit flags are cleared, whatever the query.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  uint8_t HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) override;
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class EX_Palette : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(EX_Palette)

  // The instance of "MY_Palette" this master owns; nil without the class.
  ZQ_Ref<ZQ_Root> EX_my_palette{nullptr};

  static HK_Class_Information *HK_class_information();
  // Builds the class information if needed, makes the palette object, then
  // initialises as the base master.
  EX_Palette *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  ZQ_Root *get_EX_my_palette() const { return EX_my_palette.get(); }
  static KOF_String_List *get_KOF_key_table();

 protected:
  // The palette object goes before the base master.
  ~EX_Palette() override;
};

// The descriptor of the palette edit part described in a run mode (a new
// object the caller releases).
HK_Kind_Descriptor *EX_palette_descriptor_in_run_mode(uint8_t finish, uint32_t run_mode);

// Marker functions of the palette kind that outside bundles look up.
extern "C" void EX_Palette_package(void);
extern "C" void EX_Palette_Source_package(void);
extern "C" void EX_Palette_Draw_package(void);

extern "C" void EX_palette_class_setup(int32_t phase);
extern "C" void EX_palette_edit_class_setup(int32_t phase, uint32_t run_mode);
