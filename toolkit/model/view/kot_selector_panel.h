// The selector panel as the selector manager and the page layer use it:
// the small editing panel (number, date, colour, alert, ...) that pops up
// next to a graphic. The panel classes that present, hide and answer are
// later classes; this base keeps the fields the manager reads and declares
// the operations it sends, whose base versions report that they need to
// be overloaded.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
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

  // ---- What later panel classes implement (the base reports) ----
  virtual uint8_t get_KOT_is_presented();
  virtual void KOT_close_panel();
  virtual void KOT_hide_panel();
  // Re-places the panel (and ends input editing in its own view).
  virtual uint8_t KOT_update_placement();
  // The dismissal count of the manager of the panel's own nested panels.
  virtual uint32_t KOT_take_dismissal_count();
  // The panel (or a nested one) registered under the name, else nil.
  virtual ZQ_Root *KOT_object_with_registration_name(KOF_String *name);
  // Ends the input editing of the panel; its answer.
  virtual uint8_t KOT_commit_editing();

  // ---- Base behaviour ----
  // Sent whenever the manager hands the panel out; empty.
  virtual void KOT_prepare_for_reuse();
  // The client (or else the subject's page layer) forgets the panel
  // (HK_forget_selector:); subject and client are cleared.
  virtual void KOT_forget_panel();
  // Empty in the base.
  virtual void KOT_broadcast_color_state(ZQ_Root *state);

  uint32_t get_KOT_presentation_style() const { return presentation_style; }
  void set_KOT_presentation_style(uint32_t value) { presentation_style = value; }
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
  KOT_Selector_Manager *get_KOT_selector_manager() const { return selector_manager; }
  ZQ_Root *get_KOT_component_registry() const { return component_registry; }
  ZQ_Root *get_KOT_panel_view() const { return panel_view; }
  void set_KOT_panel_view(ZQ_Root *value) { panel_view = value; }

 protected:
  ~KOT_Selector_Panel() override;
};
