// The selector manager: keeps the selector panels of one context (a page
// view's page layer, a document, the inspector, or the presenter of
// another panel). It hands out one panel per class and variant, reusing
// the one it made, keeps a second list of panels attached from elsewhere,
// closes, hides, dismisses and notifies them in bulk, and counts the
// panels it dismissed so callers can tell whether an event closed one.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Object_Array;
class KOF_String;
class KOT_Selector_Panel;

// How panels of a manager are presented.
enum KOT_Presentation_Kind : uint32_t {
  KOT_PRESENTATION_NONE = 0,
  KOT_PRESENTATION_IN_WINDOW = 1,   // a view inside the target window
  KOT_PRESENTATION_OWN_WINDOW = 2,  // a window of its own
};

class KOT_Selector_Manager : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Selector_Manager)

  uint32_t presentation_kind = KOT_PRESENTATION_NONE;
  ZQ_Root *user_facility = nullptr;  // not owned
  // Panels this manager made (it holds their one reference); nil until the first.
  KOF_Object_Array *cached_panels = nullptr;
  // Panels attached from elsewhere (not owned); nil until the first.
  KOF_Object_Array *attached_panels = nullptr;
  uint32_t dismissal_count = 0;

  virtual KOT_Selector_Manager *KOT_init_with_user_facility(ZQ_Root *facility);
  KOT_Selector_Manager *KOF_init() override;

  // The manager's count plus every panel's nested count; the own count
  // becomes 0.
  virtual uint32_t KOT_take_dismissal_count();
  // The name the browser front asks it by: the pending changes since the
  // last asking.
  uint32_t KOT_take_pending_changes() { return KOT_take_dismissal_count(); }
  // The cached panel of exactly this class and variant, else a new one
  // (KOT_init_with_selector_manager:variant:), prepared for reuse; nil for
  // a nil class or a class that is not a panel class.
  virtual KOT_Selector_Panel *KOT_selector_of_class_variant(ZQ_Class *cls, uint32_t variant);
  // The first answer of a presented panel (cached, then attached), else nil.
  virtual ZQ_Root *KOT_find_responder_named(KOF_String *name);
  // Appends the panel unless it is already attached.
  virtual void KOT_attach_selector(KOT_Selector_Panel *panel);
  virtual uint8_t KOT_close_selectors();
  virtual uint8_t KOT_close_transient_selectors();
  // Closes every attached panel that is presented and ready to close (a
  // transient panel: focus moving elsewhere ends it), each counted as a
  // pending change; YES when the pending count is then non-zero.
  virtual uint8_t KOT_close_ready_panels();
  virtual uint8_t KOT_close_secondary_selectors();
  virtual uint8_t KOT_hide_all_selectors();
  // The window's name for hiding every presented panel (miniaturizing).
  uint8_t KOT_hide_presented_panels() { return KOT_hide_all_selectors(); }
  // The inspector window's names of hiding them and of attaching a panel.
  uint8_t KOT_hide_visible_selectors() { return KOT_hide_all_selectors(); }
  void KOT_add_attached_selector(KOT_Selector_Panel *panel) { KOT_attach_selector(panel); }
  virtual uint8_t KOT_end_editing_all_selectors();
  // NO for nil or a panel not presented; else counts, closes, YES.
  virtual uint8_t KOT_dismiss_selector(KOT_Selector_Panel *panel);
  virtual uint8_t KOT_hide_selector(KOT_Selector_Panel *panel);
  virtual void KOT_broadcast_color_state(ZQ_Root *state);
  virtual void KOT_broadcast_interface_theme();
  virtual void KOT_layout_changed();
  // Closes and forgets every panel whose subject is the view master; the
  // dismissal count is not changed.
  virtual uint8_t KOT_close_selectors_of_view(ZQ_Root *view_master);

  uint32_t get_KOT_presentation_kind() const { return presentation_kind; }
  void set_KOT_presentation_kind(uint32_t value) { presentation_kind = value; }
  ZQ_Root *get_KOT_user_facility() const { return user_facility; }
  uint32_t get_KOT_dismissal_count() const { return dismissal_count; }
  KOF_Object_Array *get_KOT_cached_panels() const { return cached_panels; }
  KOF_Object_Array *get_KOT_attached_panels() const { return attached_panels; }

 protected:
  ~KOT_Selector_Manager() override;
};

extern "C" void KOT_selector_manager_class_setup(int32_t mode);
