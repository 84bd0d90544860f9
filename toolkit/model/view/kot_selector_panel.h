// The selector panel: the small transient panel (note, data entry, alert,
// read-out, pickers) that pops up next to a graphic. Its content is a
// template document loaded into the panel view by the engine's panel
// classes; named controls of the template reach the panel's fields through
// its component registry, and its presenter (the part model's) places,
// shows, hides and closes it. The kit's panel classes are in
// kot_selector_panels.h.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOF_Widestring;
class KOT_Selector_Manager;

// Dismiss kinds of a panel.
enum KOT_Dismiss_Kind : uint32_t {
  KOT_DISMISS_TRANSIENT = 1,  // closed with the other transient panels of a view
  KOT_DISMISS_SECONDARY = 2,  // information and read-out panels
};

class KOT_Selector_Panel : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Selector_Panel)

  uint32_t presentation_style = 1;
  uint32_t panel_state = 0;
  // The view master of the view in which the panel was last presented; not owned.
  ZQ_Root *subject = nullptr;
  // Told to forget the panel when it is forgotten; not owned.
  ZQ_Root *client = nullptr;
  uint32_t variant = 0;
  uint32_t dismiss_kind = KOT_DISMISS_TRANSIENT;
  ZQ_Root *presenter = nullptr;  // owned
  KOT_Selector_Manager *selector_manager = nullptr;  // not owned
  ZQ_Root *component_registry = nullptr;  // owned
  ZQ_Root *panel_view = nullptr;  // not owned
  ZQ_Root *controls_context = nullptr;  // owned

  // The designated initialiser; subclasses call it first.
  virtual KOT_Selector_Panel *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                     uint32_t code);
  KOT_Selector_Panel *KOF_init() override;

  // ---- Template and controls ----
  // Loads the named template into the panel view; the graph engine's
  // panel classes implement it (the base reports).
  virtual uint8_t KOT_load_interface(KOF_String *template_name);
  // Empty; subclasses call it, then register their named components.
  virtual void KOT_register_outlets();
  // Loading is complete: connected components become final.
  virtual void KOT_configure_controls();
  // Copies the panel's strings into its labels (subclasses; the base reports).
  virtual void KOT_update_labels();
  // The registry's final component of the name, nil when not registered,
  // not final or not a text field. Mode 0 and 3: the field performs its
  // default action with the text; 1: the text becomes the field's; 2: the
  // field becomes its window's first responder; other modes do nothing.
  // The field operation runs on the main thread (the caller waits).
  virtual ZQ_Root *KOT_deliver_text_to_field_named_mode(KOF_Widestring *text, KOF_String *name, uint32_t mode);
  // The browser front's text entry: the same delivery, the enter type as
  // the mode, done at once on the session's thread.
  ZQ_Root *KOT_take_text_registration_name_enter_type(KOF_Widestring *text, KOF_String *name, uint32_t enter_type);
  // Passed unchanged to the component registry.
  virtual void KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_widget_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_behavior_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);

  // ---- Presenting ----
  // The presenter's shown flag (NO without a presenter).
  virtual uint8_t KOT_is_presented();
  // Nested selectors dismissed, the presenter closes and withdraws the
  // controls context.
  virtual void KOT_close_panel();
  // Nested selectors hidden, the presenter hides the panel.
  virtual void KOT_hide_panel();
  // The presenter re-places the panel; on YES the panel view's page layer
  // re-places its own input selector.
  virtual uint8_t KOT_update_presentation();
  // Brings a shown panel forward (its presentation is renewed); nothing
  // for a panel not shown.
  virtual void KOT_order_front();
  // The dismissal count of the presenter's nested manager, read and reset.
  virtual uint32_t KOT_take_dismissal_count();
  // The panel (or a nested one) registered under the name, else nil.
  virtual ZQ_Root *KOT_object_with_registration_name(KOF_String *name);
  // Ends the input editing of the panel; its answer.
  virtual uint8_t KOT_commit_editing();
  // Sent whenever the manager hands the panel out; empty.
  virtual void KOT_prepare_panel();
  // The client (or else the subject's page layer) forgets the panel
  // (HK_forget_selector:); subject and client are cleared.
  virtual void KOT_close_container();
  // Empty in the base.
  virtual void KOT_broadcast_color_state(ZQ_Root *state);

  // Older names of the four operations above; they forward, so an
  // override of the operation is reached through both.
  uint8_t get_KOT_is_presented() { return KOT_is_presented(); }
  void KOT_prepare_for_reuse() { KOT_prepare_panel(); }
  uint8_t KOT_update_placement() { return KOT_update_presentation(); }
  void KOT_forget_panel() { KOT_close_container(); }

  // Class slot of the concrete class registered for this panel class
  // (the engine fills it at start-up); the class itself without one.
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);

  uint32_t get_KOT_presentation_style() const { return presentation_style; }
  void set_KOT_presentation_style(uint32_t value) { presentation_style = value; }
  void set_KOT_panel_style(uint32_t value) { set_KOT_presentation_style(value); }
  uint32_t get_KOT_panel_state() const { return panel_state; }
  void set_KOT_panel_state(uint32_t value) { panel_state = value; }
  ZQ_Root *get_KOT_panel_subject() const { return subject; }
  void set_KOT_panel_subject(ZQ_Root *value) { subject = value; }
  ZQ_Root *get_KOT_panel_client() const { return client; }
  void set_KOT_panel_client(ZQ_Root *value) { client = value; }
  uint32_t get_KOT_variant() const { return variant; }
  uint32_t get_KOT_dismiss_kind() const { return dismiss_kind; }
  void set_KOT_dismiss_kind(uint32_t value) { dismiss_kind = value; }
  ZQ_Root *get_KOT_owner() const { return presenter; }
  // Stores and retains (the panel owns its presenter).
  void set_KOT_owner(ZQ_Root *value);
  KOT_Selector_Manager *get_KOT_selector_manager() const { return selector_manager; }
  ZQ_Root *get_KOT_component_registry() const { return component_registry; }
  // Stores and retains (the panel owns its registry).
  void set_KOT_component_registry(ZQ_Root *value);
  ZQ_Root *get_KOT_controls_context() const { return controls_context; }
  ZQ_Root *get_KOT_panel_view() const { return panel_view; }
  void set_KOT_panel_view(ZQ_Root *value) { panel_view = value; }

 protected:
  ~KOT_Selector_Panel() override;
};
