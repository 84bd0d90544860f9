// The metadata panel of a graphic view: the page's title and description,
// two wide strings of the page layer that are saved with the page. The
// title is stored by its own field and by Apply, the description only by
// Apply; any text, the empty one too, is stored as typed.
#pragma once

#include "editors/view/hke_view_panel_editor.h"

class KOF_Widestring;

class HKE_Graphic_View_Metadata_Editor : public HKE_Graphic_View_Panel_Editor {
  ZQ_DECLARE_CLASS(HKE_Graphic_View_Metadata_Editor)

  ZQ_Root *title_text_field = nullptr;       // outlets
  ZQ_Root *description_text_view = nullptr;
  ZQ_Root *apply_button = nullptr;

  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  // A plain-text view in its scroll view (fixed-width font, 11 points).
  virtual void HKE_set_up_text_view();

  virtual void HKE_refresh_tab();
  virtual void HKE_show_title();
  virtual void HKE_show_description();
  virtual void HKE_title_action(ZQ_Root *sender);
  virtual void HKE_apply_metadata_action(ZQ_Root *sender);

  // The page's two texts (made empty when the page has none yet).
  KOF_Widestring *HKE_page_title();
  KOF_Widestring *HKE_page_description();

  void set_HKE_title_text_field(ZQ_Root *value) { title_text_field = value; }
  void set_HKE_description_text_view(ZQ_Root *value) { description_text_view = value; }
};

extern "C" void HKE_graphic_view_metadata_editor_class_setup(int32_t mode);
