// Inspectors of graphics whose content comes from outside the engine's own
// drawing classes: the dynamic graphic (loads a graphic bundle, and shows
// thirteen gallery pages of ready-made graphics), the adapter graphic (a
// rectangle hosting a live view of a class the user names; only the
// registered view classes are ever made) and the palette graphic (shows
// the books of the palette bundle as pages). The dynamic and palette
// inspectors carry the shared bundle loader's "is permanent" switch.
#pragma once

#include "editors/shapes/hke_corner_editors.h"

#include <cstdint>
#include <string>

class KOF_String_List;
class KOF_Widestring_List;
class KOT_Editor_Information;

inline constexpr uint32_t HKE_DYNAMIC_GALLERY_COUNT = 13;
// The page titles of the dynamic inspector, in order (15).
inline constexpr uint32_t HKE_DYNAMIC_PAGE_COUNT = HKE_DYNAMIC_GALLERY_COUNT + 2;
const char *HKE_dynamic_gallery_name(uint32_t index);  // 1 to 13
std::string HKE_dynamic_page_title(uint32_t page);
std::string HKE_dynamic_page_layout(uint32_t page);

// The book names (less their extension) of a palette bundle's resource
// folder, from the first preferred localisation folder that holds any,
// else "Base.lproj"; in listing order. Entries that are not books, and
// links, are skipped.
KOF_String_List *HKE_new_palette_book_names(const std::string &resources, KOF_String_List *localizations);

class HKE_Dynamic_Editor : public HKE_Graphic_Geometry_Editor {
  ZQ_DECLARE_CLASS(HKE_Dynamic_Editor)

  ZQ_Root *load_button = nullptr;  // outlets
  ZQ_Root *is_permanent_button = nullptr;

  HKE_Dynamic_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_create_surrogates() override {}
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void KOT_detach_from_graphic() override;
  void KOT_show_main_tab(ZQ_Root *sender) override;
  virtual void HKE_show_single_template_tab();
  virtual void HKE_show_main_template_tab() {}
  virtual void HKE_update_load_button();
  virtual void HKE_update_is_permanent_button();
  virtual void HKE_load_bundle(ZQ_Root *sender);
  virtual void HKE_change_is_permanent(ZQ_Root *sender);
};

class HKE_Adapter_Editor : public HKE_Rectangle_Editor {
  ZQ_DECLARE_CLASS(HKE_Adapter_Editor)

  ZQ_Root *class_name_text_field = nullptr;  // outlet

  HKE_Adapter_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_show_main_template_tab() override;
  virtual void HKE_show_class_name();
  virtual void HKE_class_name_changed(ZQ_Root *sender);
  // Why a class name cannot be adapted (nil: it can, or it is empty).
  virtual KOF_String *HKE_class_name_problem(KOF_String *name);
};

class EX_Palette_Editor : public HKE_Graphic_Geometry_Editor {
  ZQ_DECLARE_CLASS(EX_Palette_Editor)

  ZQ_Root *is_permanent_button = nullptr;  // outlet
  KOF_Widestring_List *palette_titles = nullptr;  // owned

  EX_Palette_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_create_surrogates() override {}
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void KOT_show_main_tab(ZQ_Root *sender) override;
  void HKE_show_help_tab() override;
  virtual void HKE_show_main_template_tab() {}
  virtual void HKE_build_palette_pages();
  virtual void EX_update_is_permanent();
  virtual void EX_change_is_permanent(ZQ_Root *sender);
  KOF_Widestring_List *get_EX_palette_titles() const { return palette_titles; }

 protected:
  ~EX_Palette_Editor() override;
};

extern "C" {
void HKE_dynamic_editor_class_setup(int32_t mode);
void HKE_adapter_editor_class_setup(int32_t mode);
void EX_palette_editor_class_setup(int32_t mode);
}
