// The registry that binds the named graphics of a panel's template page to
// the panel: as the page decodes, each named graphic's widget controller
// hands the graphic, its registration name and its tag to the binder, which
// stores the graphic's public object in the registered outlet (or appends
// it to the registered collection), gives the graphic's control behaviour
// the registered target, action and tag, and makes named graphics without
// an action inert to the mouse.
#pragma once

#include "engine/controls/hk_control_qualifier.h"
#include "toolkit/kit/kot_component_registry.h"

// The least control behaviour: a graphic of a template that has an action
// but no behaviour of its own gets one; a click on it (press and release
// inside while enabled) sends the action to the target with the tag.
class HK_Default_Control_Behavior : public HK_Control_Qualifier {
  ZQ_DECLARE_CLASS(HK_Default_Control_Behavior)
  HK_Default_Control_Behavior *HK_init_with_public_graphic(ZQ_Root *public_object) override;
  void HK_mouse_down(KOT_Event_Record *event) override;
  void HK_mouse_up(KOT_Event_Record *event) override;
  // Presses and releases reach the two above (handled); other events go
  // as the base takes them.
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
};

class HK_Template_Outlet_Binder : public KOT_Component_Registry {
  ZQ_DECLARE_CLASS(HK_Template_Outlet_Binder)
  // The registry's initialiser (owner's class name, the number in
  // hexadecimal when not 0, the suffix).
  virtual HK_Template_Outlet_Binder *KOI_init_with_owner_suffix_number(ZQ_Root *owner_object, KOF_String *suffix,
                                                                      uint32_t number);
  // Binds a named graphic of any kind; a name never registered is ignored.
  virtual void KOI_connect_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag);
  // Binds a named control graphic whose behaviour exists already; no
  // behaviour is made and hit processing is left alone. A graphic without
  // behaviour is tolerated: nothing is sent.
  virtual void KOI_connect_control_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag);
  // The registry's context-taking connections bind as widgets (tag: the
  // context).
  void KOI_connect_widget_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) override;
  void KOI_connect_behavior_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) override;

  // A collection registration: every graphic under the name is appended
  // to the list (in loading order) and sends the action to the owner.
  virtual void KOI_register_component_list_length_list_action(const char *name, uint32_t length,
                                                              KOF_Object_Array *list, ZQ_Selector action);
  // Binds every graphic under the layer (nested plain layers flattened)
  // whose edit part carries a registration name, as the widget form with
  // the graphic's recursion count as tag: a template page just loaded.
  virtual void HK_connect_named_graphics_of(ZQ_Root *layer);
  // Binds one graphic of a template page by the registration name of its
  // edit part (its name part's widget name when the edit part has none).
  virtual void HK_connect_named_graphic(ZQ_Root *graphic);
  // The position of a name in the sorted name list, whatever its state;
  // -1 when not registered.
  int32_t HK_index_of_name(KOF_String *name);
};

extern "C" void HK_template_outlet_binder_class_setup(int32_t phase);
