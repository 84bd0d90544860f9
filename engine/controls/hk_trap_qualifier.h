// The qualifiers a public graphic gives the engine graphic it stands for:
// the shared base that knows the graphic, its owner (normally its layer),
// the owner's edit part whose qualifier slot it fills and the page; the
// trap qualifier of listing graphics, which takes every event while
// enabled, keeps the hit parameters current, shows the information panel
// over the listing and lets a click edit the value under the pointer; and
// the graphic trap qualifier of draggable graphics, which lets the edit
// part go on with every event.
#pragma once

#include "engine/parts/hk_event_qualifier_interface.h"

class HK_Layer_Edit;
class KOT_Controls_Holder;
class KOT_Event_Record;
class KOT_Graphic_Master;
class KOT_Page_Layer;
class KOT_Selector_Manager;
class KOT_Selector_Panel;

// The base: binding to the public object, the way back to the owner and
// the steps every qualifier shares.
class HK_Owned_Qualifier : public HK_Event_Qualifier_Interface {
  ZQ_DECLARE_CLASS(HK_Owned_Qualifier)

  uint8_t enabled = 1;
  uint32_t form_role = 0;
  ZQ_Root *public_graphic = nullptr;            // not owned (it owns this)
  KOT_Graphic_Master *control_graphic = nullptr;
  KOT_Graphic_Master *owner_graphic = nullptr;

  virtual HK_Owned_Qualifier *HK_init_with_public_graphic(ZQ_Root *public_object);

  // The owner's edit part takes this object as its qualifier.
  virtual void HK_install_in_edit_part();
  // The owner's edit part gets the owner's public object back as its
  // qualifier and refreshes its pointer message for the event (nil resets).
  virtual void HK_release_to_owner(KOT_Event_Record *event);
  // The message panel shows no read-out; the edit part forgets the panel.
  virtual void HK_hide_readout();
  virtual void HK_redisplay_control();

  virtual void HK_mouse_down(KOT_Event_Record *event);
  virtual void HK_mouse_moved(KOT_Event_Record *event);
  virtual void HK_mouse_dragged(KOT_Event_Record *event);
  virtual void HK_mouse_entered(KOT_Event_Record *event);
  // Gives the slot back and forwards the exit to the owner's public object.
  virtual void HK_mouse_exited(KOT_Event_Record *event);
  virtual void HK_mouse_up(KOT_Event_Record *event);
  virtual void HK_cursor_update(KOT_Event_Record *event);
  virtual void HK_key_down(KOT_Event_Record *event);
  virtual void HK_key_up(KOT_Event_Record *event);

  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  // Not meant to reach a qualifier of a graphic: the console report, YES.
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  // Hides the read-out; resizes nothing.
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;

  uint8_t get_HK_is_enabled() const { return enabled; }
  void set_HK_qualifier_enabled(uint8_t value) { enabled = value; }
  uint32_t get_HK_form_role() const { return form_role; }
  void set_HK_form_role(uint32_t value) { form_role = value; }
  // The kind of form input the page writer makes for the control.
  void set_HK_web_input_kind(int32_t kind) { set_HK_form_role(uint32_t(kind)); }
  ZQ_Root *get_HK_public_graphic() const { return public_graphic; }
  KOT_Graphic_Master *get_HK_control_graphic() const { return control_graphic; }
  KOT_Graphic_Master *get_HK_owner_graphic() const { return owner_graphic; }

  // The page's shared selector panel of the class and kind, made on demand;
  // nil without a selector manager.
  KOT_Selector_Panel *HK_selector_of_class_kind(ZQ_Class *panel_class, uint32_t kind);
  KOT_Selector_Panel *HK_alert_selector_with_kind(uint32_t kind);

 protected:
  HK_Layer_Edit *owner_edit() const;
  KOT_Page_Layer *owner_page() const;
  KOT_Controls_Holder *owner_document() const;
  ZQ_Root *owner_cursor_set() const;
  ZQ_Root *owner_public_object() const;
  // The page's hit selector panel is dismissed and forgotten.
  void dismiss_hit_selector() const;
  // resetHitParameters, the owner's hit test (skipped for graphics of a
  // graph when asked), retrieveHitParameters; answers the graphic under
  // the pointer.
  KOT_Graphic_Master *refresh_hit(KOT_Event_Record *event, bool skip_for_graph);
  static void mark_handled(KOT_Event_Record *event);
};

class HK_Trap_Qualifier : public HK_Owned_Qualifier {
  ZQ_DECLARE_CLASS(HK_Trap_Qualifier)

  uint32_t event_kind = 0;       // the last event's kind or validated group
  uint32_t command_number = 0;   // the last validated number, 0 after an event
  ZQ_Root *cursor_set = nullptr;  // the document's, cached; not owned
  uint8_t dragged = 0;
  uint32_t redisplay_mode = 2;

  HK_Trap_Qualifier *HK_init_with_public_graphic(ZQ_Root *public_object) override;

  // Disabled: YES. Enabled: notes the kind, handles it and answers NO.
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  // Notes group and number and answers NO.
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;

  void HK_install_in_edit_part() override;
  void HK_release_to_owner(KOT_Event_Record *event) override;
  void HK_redisplay_control() override;
  void HK_mouse_down(KOT_Event_Record *event) override;
  void HK_mouse_moved(KOT_Event_Record *event) override;
  void HK_mouse_dragged(KOT_Event_Record *event) override;
  void HK_mouse_up(KOT_Event_Record *event) override;
  void HK_cursor_update(KOT_Event_Record *event) override;

  uint32_t get_HK_event_kind() const { return event_kind; }
  void set_HK_event_kind(uint32_t value) { event_kind = value; }
  uint32_t get_HK_command_number() const { return command_number; }
  void set_HK_command_number(uint32_t value) { command_number = value; }
  ZQ_Root *get_HK_cursor_set() const { return cursor_set; }
  uint8_t get_HK_was_dragged() const { return dragged; }
  uint32_t get_HK_redisplay_mode() const { return redisplay_mode; }
  void set_HK_redisplay_mode(uint32_t value) { redisplay_mode = value; }

 private:
  void show_selection_cursor() const;
};

class HK_Graphic_Trap_Qualifier : public HK_Owned_Qualifier {
  ZQ_DECLARE_CLASS(HK_Graphic_Trap_Qualifier)

  HK_Graphic_Trap_Qualifier *HK_init_with_public_graphic(ZQ_Root *public_object) override;

  // Always YES; marks the pointer events it looked at handled.
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  void HK_mouse_moved(KOT_Event_Record *event) override;
};

// The first index of the pointer in the array, the count when absent.
extern "C" uint32_t HK_index_of_pointer(const void *pointer, const void *const *array, uint32_t count);
