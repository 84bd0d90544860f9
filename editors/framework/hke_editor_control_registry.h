// The small pieces every inspector uses: the control registry that binds
// the named elements of a loaded panel template to an inspector's fields
// and actions, the key-view helpers that collect and order the focusable
// controls, the action proxy that stands in for a document when an
// inspector opens an inspector of its own, the font-panel responder of the
// label inspector and the set-up of scrolling plain-text views.
#pragma once

#include "engine/panels/hk_template_outlet_binder.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/koi_view.h"

#include <cstdint>

class KOF_Object_Array;
class KOF_String;

// Comparison answers of the key-view order (the object-list sort's).
enum HKE_Key_View_Order : int32_t {
  HKE_KEY_VIEWS_SAME = 1,
  HKE_KEY_VIEW_FIRST = 2,
  HKE_KEY_VIEW_SECOND = 3,
};

class HKE_Editor_Control_Registry : public HK_Template_Outlet_Binder {
  ZQ_DECLARE_CLASS(HKE_Editor_Control_Registry)

  // The registry name: the owner's class name, the index in decimal when it
  // is not 0, then the suffix (a sub-inspector's host registry name).
  virtual HKE_Editor_Control_Registry *KOI_init_with_owner_name_suffix_index(ZQ_Root *owner_object,
                                                                             KOF_String *suffix, uint32_t index);
  // The registry answers the inspector set-up step without doing anything.
  virtual void HKE_build_tabs() {}
  // Sorts the registrations by name (every parallel table alike): after the
  // last registration, before the first look-up.
  virtual void KOI_remove_all_components();
  // An engine-drawn graphic of a loaded template that acts as a control.
  virtual void KOI_connect_graphic_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  // A public control that registered itself: its own behaviour gets the
  // registered target and action.
  virtual void KOI_connect_public_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  // Releases every table; later look-ups find nothing.
  virtual void KOI_release_registrations();
  // The data tables among the connected components let go of the data the
  // inspector gave them: an inspector calls it before it releases that
  // data, since its pages (which its tab host keeps) go after it and a
  // table tells its data when it goes.
  virtual void HKE_release_table_data();
};

extern "C" {
// Appends the view when it is not nil, lies in a window, is not hidden and
// can become first responder.
void HKE_append_key_view(KOF_Object_Array *list, ZQ_Root *view);
void HKE_append_key_views(KOF_Object_Array *views, KOF_Object_Array *list);
// The list's count becomes the number of its leading non-nil elements.
void HKE_trim_key_view_list(KOF_Object_Array *list);
// Key-view order in a non-flipped superview: the upper view (larger window
// y) first, then the left one; 1 equal, 2 the first first, 3 the second.
int32_t HKE_compare_key_views(ZQ_Root *const *first, ZQ_Root *const *second);
// In a flipped superview: the smaller window y first, then the left one.
int32_t HKE_compare_key_views_flipped(ZQ_Root *const *first, ZQ_Root *const *second);
// The index of the first element identical to the object; the count when none.
uint32_t HKE_index_of_object(ZQ_Root *object, ZQ_Root *const *objects, uint32_t count);
// Scrolling plain-text views: code (editable, undo), log (read only) and
// prose (editable, spelling and grammar correction). The argument is a
// scroll view whose document view is a text view.
void HKE_set_up_code_view(ZQ_Root *scroll_view);
void HKE_set_up_log_view(ZQ_Root *scroll_view);
void HKE_set_up_prose_view(ZQ_Root *scroll_view);
// The panels' names: a read-only code view (the log view above) and a
// plain-text editor with undo (the code view above; the facility is not
// needed by the headless text system).
void HKE_set_up_code_text_view(ZQ_Root *scroll_view);
// A plain-text view for writing (the support mail's message): editable,
// with undo; the user facility is the one the view belongs to.
void HKE_setup_plain_text_view(ZQ_Root *scroll_view, ZQ_Root *facility);
}

// A light controls holder that stands in for a document when an inspector
// opens its own inspector controller or graphic selector.
class HKE_Editor_Action_Proxy : public KOT_Controls_Holder {
  ZQ_DECLARE_CLASS(HKE_Editor_Action_Proxy)

  ZQ_Root *graphic_selector = nullptr;
  ZQ_Root *graphic_navigator = nullptr;
  ZQ_Root *owner = nullptr;  // the inspector controller, made on first request
  ZQ_Root *resize_target = nullptr;
  uint32_t document_kind = 0;
  ZQ_Root *edit_part = nullptr;
  // Set: the holder never makes an inspector controller.
  uint8_t no_inspector = 0;

  virtual HKE_Editor_Action_Proxy *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index);
  ZQ_Root *KOTN_inspector_controller(ZQ_Root *object) override;
  virtual void KOT_close_holder();
  // Detaches and closes the inspector this holder opened, keeping its
  // window.
  virtual void KOT_release_attachments();
  virtual uint8_t KOTN_validate_menu_item(ZQ_Root *item);
  virtual void KOTN_window_did_resize();
  virtual ZQ_Root *get_KOTN_selector_choice();
  virtual ZQ_Root *get_KOTN_selector_item();
  uint8_t KOTN_inspect_selection() override { return 0; }
  virtual uint8_t KOTN_is_document_edited() { return 0; }
  virtual void KOTN_reset_first_responder() {}
  void KOTN_mark_changed() override {}
  virtual void KOTN_note_selection_change() {}
  virtual void KOTN_note_graphics_change() {}

  ZQ_Root *get_HK_graphic_selector() { return graphic_selector; }
  void set_HK_graphic_selector(ZQ_Root *value) { graphic_selector = value; }
  ZQ_Root *get_HK_graphic_navigator() { return graphic_navigator; }
  void set_HK_graphic_navigator(ZQ_Root *value) { graphic_navigator = value; }
  ZQ_Root *get_KOT_owner() { return owner; }
  void set_KOT_owner(ZQ_Root *value) { owner = value; }
  uint32_t get_KOT_document_kind() { return document_kind; }
  void set_KOT_document_kind(uint32_t value) { document_kind = value; }
  ZQ_Root *get_KOT_resize_target() { return resize_target; }
  void set_KOT_resize_target(ZQ_Root *value) { resize_target = value; }
  ZQ_Root *get_KOT_edit_part() { return edit_part; }
  void set_KOT_edit_part(ZQ_Root *value) { edit_part = value; }
  uint8_t get_KOT_no_inspector() { return no_inspector; }
  void set_KOT_no_inspector(uint8_t value) { no_inspector = value ? 1 : 0; }
};

// Receives font-panel changes for the label inspector.
class HKE_Font_Change_Responder : public KOI_Responder {
  ZQ_DECLARE_CLASS(HKE_Font_Change_Responder)

  ZQ_Root *inspector = nullptr;  // not retained

  virtual HKE_Font_Change_Responder *HKE_init_with_inspector(ZQ_Root *value);
  uint8_t KOI_become_first_responder() override { return 1; }
  uint8_t KOI_resign_first_responder() override { return 1; }
  virtual uint8_t KOI_accept_first_responder() { return 1; }
  // The font manager's converted font becomes the label's font, recorded
  // as a "Font" change of the inspector.
  virtual void KOI_change_font(ZQ_Root *sender);
  ZQ_Root *get_HKE_inspector() { return inspector; }
  void set_HKE_inspector(ZQ_Root *value) { inspector = value; }
};

extern "C" {
void HKE_editor_control_registry_class_setup(int32_t mode);
void HKE_editor_action_proxy_class_setup(int32_t mode);
}
