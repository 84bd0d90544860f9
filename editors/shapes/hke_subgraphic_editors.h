// The inspector of a subgraphic (a marker, a curve's cap): an edit view in
// which the current subgraphic is an ordinary editable graphic, and a
// five-page gallery of premade subgraphics. Picking a template in the
// gallery, or pressing "apply", makes it the graphic's subgraphic as one
// undoable change. The base only remembers the subgraphic; the caps
// inspector installs it as the start or end cap of a curve.
#pragma once

#include "editors/framework/hke_graphic_editor.h"

#include <cstdint>

class HKE_Editor_Action_Proxy;
class HK_Event_Action_Relay;
class KOF_String;
class KOT_Graphic_Master;

inline constexpr uint32_t HKE_SUBGRAPHIC_PAGE_COUNT = 5;

class HKE_Subgraphic_Editor : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Subgraphic_Editor)

  ZQ_Root *edit_control_view = nullptr;  // outlets
  ZQ_Root *template_scroll_view = nullptr;
  ZQ_Root *apply_subgraphic_button = nullptr;
  ZQ_Root *forward_inspector_button = nullptr;
  ZQ_Root *forward_graphic_selector_button = nullptr;
  ZQ_Root *page_buttons[HKE_SUBGRAPHIC_PAGE_COUNT] = {};
  HKE_Editor_Action_Proxy *edit_view_proxy = nullptr;  // owned
  HKE_Editor_Action_Proxy *gallery_proxy = nullptr;    // owned, read-only
  HK_Event_Action_Relay *gallery_relay = nullptr;      // owned
  HK_Event_Action_Relay *edit_view_relay = nullptr;    // owned
  KOF_String *gallery_base_name = nullptr;             // owned
  uint32_t selected_page = 0;
  ZQ_Root *gallery_document = nullptr;         // owned
  ZQ_Root *edit_view_document = nullptr;       // owned
  KOT_Graphic_Master *edit_root_layer = nullptr;   // the edit view's root layer; not retained
  KOT_Graphic_Master *gallery_root_layer = nullptr;  // not retained
  KOT_Graphic_Master *shown_subgraphic = nullptr;  // compared by identity only
  KOT_Graphic_Master *pressed_graphic = nullptr;   // not retained
  KOT_Graphic_Master *held_subgraphic = nullptr;   // the base's own subgraphic; owned

  HKE_Subgraphic_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_forget_object(ZQ_Root *object) override;
  virtual void HKE_show_single_template_tab();

  // ---- Hooks of the subclasses ----
  virtual KOT_Graphic_Master *get_HKE_current_subgraphic();
  // Installs the subgraphic (nil removes it); the graphic takes the
  // caller's reference.
  virtual void set_HKE_current_subgraphic(KOT_Graphic_Master *subgraphic);
  virtual void HKE_prepare_edit_copy(KOT_Graphic_Master *copy);
  // The undo title of an applied subgraphic.
  virtual const char *HKE_apply_title() { return "Marker"; }

  // ---- Loading and showing ----
  virtual void HKE_load_template_gallery();
  virtual void HKE_load_edit_view();
  virtual void HKE_show_subgraphic_in_edit_view(uint8_t keep);
  virtual KOT_Graphic_Master *HKE_subgraphic_from_edit_view();
  // The subgraphic applied when none is given: a copy of the edit view's
  // content (autoreleased; nil when the edit view is empty).
  KOT_Graphic_Master *get_HKE_default_subgraphic();
  // Applies s (with rebuild and no s: the edit view's content) as one change.
  virtual void HKE_apply_subgraphic_rebuild(KOT_Graphic_Master *subgraphic, uint8_t rebuild);
  virtual void HKE_update_forward_inspector_button();
  // The page's two frames show what the hosted books hold: the edit view's
  // frame a copy of the current subgraphic, the gallery's frame copies of
  // the chosen gallery page's templates, each fitted into its frame.
  virtual void HKE_show_hosted_copies();

  // ---- Events and actions ----
  virtual void HKE_gallery_event(ZQ_Root *relay);
  virtual void HKE_edit_view_event(ZQ_Root *relay);
  // The gallery graphic under the relay's event (nil: none).
  virtual KOT_Graphic_Master *HKE_gallery_hit_graphic(ZQ_Root *relay);
  virtual void HKE_apply_action(ZQ_Root *sender);
  virtual void HKE_page_button_action(ZQ_Root *sender);
  virtual void HKE_forward_inspector_action(ZQ_Root *sender);
  virtual void HKE_forward_graphic_selector_action(ZQ_Root *sender);

  uint32_t get_HKE_selected_page() { return selected_page; }
  KOT_Graphic_Master *get_HKE_edit_root_layer() { return edit_root_layer; }
  void set_HKE_edit_root_layer(KOT_Graphic_Master *layer) { edit_root_layer = layer; }
  ZQ_Root *get_HKE_gallery_document() { return gallery_document; }
  ZQ_Root *get_HKE_edit_view_document() { return edit_view_document; }

 protected:
  ~HKE_Subgraphic_Editor() override;
  // The path of the book resource in the bundle's "templates" folder.
  KOF_String *template_book_path(const char *name);
};

class HKE_Caps_Editor : public HKE_Subgraphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Caps_Editor)

  uint32_t chosen_cap = 0;  // 0 start, 1 end
  ZQ_Root *does_display_cap_button = nullptr;
  ZQ_Root *cap_type_pub = nullptr;

  HKE_Caps_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_show_single_template_tab() override;
  KOT_Graphic_Master *get_HKE_current_subgraphic() override;
  void set_HKE_current_subgraphic(KOT_Graphic_Master *subgraphic) override;
  void HKE_prepare_edit_copy(KOT_Graphic_Master *copy) override;
  const char *HKE_apply_title() override { return chosen_cap == 1 ? "End Cap" : "Start Cap"; }
  virtual void HKE_update_display_cap_button();
  virtual void HKE_display_cap_action(ZQ_Root *sender);
  virtual void HKE_cap_type_action(ZQ_Root *sender);
  uint32_t get_HKE_chosen_cap() { return chosen_cap; }
  void set_HKE_chosen_cap(uint32_t value) { chosen_cap = value == 1 ? 1 : 0; }
};

extern "C" {
void HKE_subgraphic_editor_class_setup(int32_t mode);
void HKE_caps_editor_class_setup(int32_t mode);
}
