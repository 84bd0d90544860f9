// The root layer view: the page view's page-swapping layer. It fills the
// view master's root layer with the overlay layers of the shown page,
// making empty ones and loading stored ones the first time they are
// visible, puts the background page's overlays first (locked, not
// inspectable) on every other page, takes the page's active overlay over
// from its layer manager at a page swap, and auto-resizes the page's
// graphics when the view rectangle changes.
#pragma once

#include "toolkit/model/view/kot_animation_layer.h"

class HK_Layer_Manager;
class KOF_Object_Array;
class KOF_Unsigned_Array;

// What the root layer view asks of the graphic document that shows the
// page; the graphic document class takes it on. The base operations send
// the need-to-overload report and answer 0/nil.
class HK_Page_Document_Interface {
 public:
  // The kind of the user facility the document serves (KOT_Facility_Kind);
  // here the shared facility's, local without one.
  virtual uint32_t get_HK_user_facility_kind();
  // The page the document shows (0 is the background page).
  virtual uint32_t get_HK_shown_page_number();
  // The layer manager of the background page.
  virtual HK_Layer_Manager *get_HK_background_layer_manager();
  // The overlay stored behind the link (page, overlay index), decoded with
  // the owner as the coder's owner; one reference for the caller, nil when
  // it cannot be read.
  virtual ZQ_Root *HK_load_overlay_page_overlay_owner(ZQ_Root *link, uint32_t page, uint32_t overlay, ZQ_Root *owner);

 protected:
  virtual ~HK_Page_Document_Interface() = default;
};

class HK_Root_Layer_View : public KOT_Page_Swapping_Layer {
  ZQ_DECLARE_CLASS(HK_Root_Layer_View)

  // The shown page's layer manager's arrays (not owned): overlay layers by
  // index (1 the main layer), visibility (1 shown), document links.
  KOF_Object_Array *overlays = nullptr;
  KOF_Unsigned_Array *overlay_visibility = nullptr;
  KOF_Object_Array *overlay_sources = nullptr;
  // The shown page's active overlay index.
  uint32_t active_layer_index = 1;

  // The base's initialisation, the three arrays nil.
  HK_Root_Layer_View *KOT_init_with_view_master(ZQ_Root *view_master) override;
  // The coordinate layer takes the new view rectangle; when the widgets
  // follow the view, the resize delegate or else the root layer's container
  // resizes the page's graphics.
  void KOT_resize_view_from_to(KOT_Rectangle from, KOT_Rectangle to) override;
  // Refills the root layer from the overlay arrays.
  virtual void HK_update_overlays();
  // The old manager (nil at the first showing) keeps the active overlay;
  // the new one's arrays and active overlay are taken over and the root
  // layer is refilled.
  void KOT_update_widgets_for_page_swap_to(ZQ_Root *from, ZQ_Root *to) override;

  KOF_Object_Array *get_HK_overlays() const { return overlays; }
  void set_HK_overlays(KOF_Object_Array *value) { overlays = value; }
  KOF_Unsigned_Array *get_HK_overlay_visibility() const { return overlay_visibility; }
  void set_HK_overlay_visibility(KOF_Unsigned_Array *value) { overlay_visibility = value; }
  KOF_Object_Array *get_HK_overlay_sources() const { return overlay_sources; }
  void set_HK_overlay_sources(KOF_Object_Array *value) { overlay_sources = value; }
  uint32_t get_HK_active_layer_index() const { return active_layer_index; }
  // The page inspector's names: overlay layers by index, their visibility
  // flags, and showing or hiding each overlay by its flag.
  KOF_Object_Array *get_KOT_overlay_layers() const { return overlays; }
  KOF_Unsigned_Array *get_KOT_overlay_flags() const { return overlay_visibility; }
  void KOT_set_overlay_flags_applied() { HK_update_overlays(); }
  void set_HK_active_layer_index(uint32_t value) { active_layer_index = value; }
};

extern "C" void HK_root_layer_view_class_setup(int32_t mode);
