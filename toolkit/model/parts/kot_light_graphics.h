// Small classes beside the part model:
// - the light graphic that has only a bounds part and an edit part and
//   stands in the inspector for an object with nothing to inspect
//   (KOT_Editable_Master with KOT_Graphic_With_Editor);
// - a light graphic of a bounds part and a drawing callback
//   (KOT_Bounds_Draw_Pair with KOT_Action_Pair), and an archivable
//   target-and-action edit object (KOT_Edit_Object_S);
// - the client traits a user facility holds (KOT_Local_Client_Traits,
//   KOT_Flag_Holder_Variant);
// - the base of the graphic document's window layout (KOT_Model_Helper).
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

// What the error editor shows for a light graphic.
enum KOT_Light_Error_Kind : uint32_t {
  KOT_LIGHT_ERROR_UNSPECIFIED = 0,
  KOT_LIGHT_ERROR_NO_WIDGET = 1,
  KOT_LIGHT_ERROR_NO_EDITOR = 2,
  KOT_LIGHT_ERROR_NO_INSPECTOR = 3,
};

// The edit part of a light graphic: it draws nothing and is shown by the
// error editor (in run mode 2 only).
class KOT_Graphic_With_Editor : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(KOT_Graphic_With_Editor)
  uint32_t error_kind = KOT_LIGHT_ERROR_UNSPECIFIED;

  KOT_Graphic_With_Editor *KOT_init_with_master(ZQ_Root *master) override;
  void HK_draw_in_context(ZQ_Root *context) override;
  // An editor of the error editor's class from the controller's facility;
  // nil outside run mode 2 or when that class is not loaded.
  ZQ_Root *KOT_editor_for_inspector(ZQ_Root *inspector) override;
  // The controller's KOT_inspect: with the master.
  uint8_t KOT_show_in_inspector(ZQ_Root *inspector) override;
  // The error editor class detaches its editors from the master (run
  // mode 2 with the class loaded); otherwise nothing.
  void KOT_update_editor() override;
  // The error editor's class, nil outside run mode 2.
  static ZQ_Class *get_KOT_error_editor_class();
  uint32_t get_KOT_error_kind() { return error_kind; }
  void set_KOT_error_kind(uint32_t value) { error_kind = value; }
  // The inspector's name for the kind: 1 nothing is selected, 2 an object
  // without an editor of its own is selected.
  void set_KOT_selection_state(uint32_t value) { set_KOT_error_kind(value); }
};

// A graphic master with only a bounds part and a light edit part.
class KOT_Editable_Master : public KOT_Graphic_Master {
  ZQ_DECLARE_CLASS(KOT_Editable_Master)
  ZQ_Root *user_facility = nullptr;  // not retained

  virtual KOT_Editable_Master *KOT_init_with_user_facility(ZQ_Root *facility);
  KOT_Graphic_Master *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  ZQ_Root *get_KOT_user_facility() { return user_facility; }

 protected:
  void make_light_parts();
};

// The bounds part of graphics whose cached image is drawn over their
// graphic rectangle (the bounds part's own behaviour).
class KOT_Image_Hit_Object : public KOT_Graphic_Bounds_Part {
  ZQ_DECLARE_CLASS(KOT_Image_Hit_Object)
};

// A draw part that calls back: the action is performed on the target with
// the drawing context.
class KOT_Action_Pair : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Action_Pair)
  ZQ_Root *master = nullptr;  // not retained
  ZQ_Root *target = nullptr;  // not retained
  ZQ_Selector action = nullptr;

  virtual KOT_Action_Pair *KOT_init_with_master(ZQ_Root *master);
  virtual void HK_draw_in_context(ZQ_Root *context);
  ZQ_Root *get_KOT_master() { return master; }
  void set_KOT_master(ZQ_Root *value) { master = value; }
  ZQ_Root *get_KOT_action_target() { return target; }
  void set_KOT_action_target(ZQ_Root *value) { target = value; }
  ZQ_Selector get_KOT_action_selector() { return action; }
  void set_KOT_action_selector(ZQ_Selector value) { action = value; }
};

class KOT_Bounds_Draw_Pair : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Bounds_Draw_Pair)
  KOT_Image_Hit_Object *bounds_part = nullptr;  // owned
  KOT_Action_Pair *draw_part = nullptr;         // owned

  // Reference, graphic, hit and indicator take the rectangle; the frame
  // keeps its initial (0, 0)-(1, 1).
  virtual KOT_Bounds_Draw_Pair *KOT_init_with_target_action_rect(ZQ_Root *target, ZQ_Selector action,
                                                                 KOT_Rectangle rectangle);
  // A pass proxy over a draw part: the same initialisation under the name
  // the graph and layer edit parts use.
  KOT_Bounds_Draw_Pair *KOT_init_with_draw_part_selector_rect(ZQ_Root *draw_part, ZQ_Selector selector,
                                                              KOT_Rectangle rectangle) {
    return KOT_init_with_target_action_rect(draw_part, selector, rectangle);
  }
  // And under the name the perspective graph's edit part uses.
  KOT_Bounds_Draw_Pair *KOT_init_with_target_selector_bounds(ZQ_Root *target, ZQ_Selector selector,
                                                             KOT_Rectangle bounds) {
    return KOT_init_with_target_action_rect(target, selector, bounds);
  }
  KOT_Image_Hit_Object *get_KOT_bounds_part() { return bounds_part; }
  KOT_Action_Pair *get_HK_draw_part() { return draw_part; }

 protected:
  ~KOT_Bounds_Draw_Pair() override;
};

// An edit object with a target (not archived) and an action (archived by
// name). Keys: target_placeholder (always 0, ignored when read), action.
class KOT_Edit_Object_S : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_Edit_Object_S)
  ZQ_Root *edit_target = nullptr;  // not retained
  ZQ_Selector edit_action = nullptr;

  KOT_Edit_Object_S *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  ZQ_Root *get_KOT_edit_target() { return edit_target; }
  void set_KOT_edit_target(ZQ_Root *value) { edit_target = value; }
  ZQ_Selector get_KOT_edit_action() { return edit_action; }
  void set_KOT_edit_action(ZQ_Selector value) { edit_action = value; }
};

// The desktop client never suppresses automatic focusing.
class KOT_Local_Client_Traits : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Local_Client_Traits)
  uint8_t does_suppress_auto_focus = 0;
  virtual uint8_t get_KOT_does_suppress_auto_focus() { return 0; }
};

// The page-view server sets the flag per client.
class KOT_Flag_Holder_Variant : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Flag_Holder_Variant)
  uint8_t does_suppress_auto_focus = 0;
  virtual uint8_t get_KOT_does_suppress_auto_focus() { return does_suppress_auto_focus; }
  uint8_t get_KOT_stored_suppress_auto_focus() { return does_suppress_auto_focus; }
  void set_KOT_does_suppress_auto_focus(uint8_t value) { does_suppress_auto_focus = value; }
};

// The base of the graphic document's window layout.
class KOT_Model_Helper : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Model_Helper)
  KOT_Rectangle layout_page_rectangle = {};
  KOT_Rectangle layout_view_rectangle = {};
  ZQ_Root *document = nullptr;  // not retained

  // Both boxes (0, 0)-(100, 100), no document.
  KOT_Model_Helper *KOF_init() override;
  // Both boxes zero.
  virtual KOT_Model_Helper *KOT_init_with_document(ZQ_Root *document);
  virtual void KOT_apply_layout(ZQ_Root *object) { (void)object; }
  KOT_Rectangle get_KOT_layout_page_rectangle() { return layout_page_rectangle; }
  void set_KOT_layout_page_rectangle(KOT_Rectangle value) { layout_page_rectangle = value; }
  KOT_Rectangle get_KOT_layout_view_rectangle() { return layout_view_rectangle; }
  void set_KOT_layout_view_rectangle(KOT_Rectangle value) { layout_view_rectangle = value; }
  ZQ_Root *get_KOT_document() { return document; }
};

extern "C" {
// Class set-up of the light graphics: with 1, the edit object's key table.
// The error editor's class is looked up (in run mode 2 only) when the
// first light graphic is made.
void KOT_light_graphics_class_setup(int32_t command);
}
