/*
 * Keeps two lists of panels and runs bulk operations over them: closing, hiding, renewing and
 * passing on state. Cached panels are made here and stay for reuse, while attached ones come from
 * elsewhere and are dropped from their list by some of the closings. Whether a panel is shown is
 * asked of the panel each time, never stored here. Closings add to one pending count, except those
 * made for a view master, and KOT_take_dismissal_count reads and clears it.
 */
#include "toolkit/model/view/kot_selector_manager.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/model/view/kot_selector_panel.h"

namespace {

KOT_Once selector_manager_once("KOT_Selector_Manager");

constexpr uint32_t k_list_capacity = 16;

KOF_Object_Array *new_list() {
  auto *list = (new KOF_Object_Array)->KOF_init_with_capacity(k_list_capacity);
  list->set_KOF_ownership_mode(0);
  return list;
}

KOT_Selector_Panel *panel_at(KOF_Object_Array *list, uint32_t i) {
  return static_cast<KOT_Selector_Panel *>(list->KOF_object_array_element_at_index(i));
}

// Calls `visit` for every non-nil panel, cached list first, then attached.
template <class F>
void each_panel(KOF_Object_Array *cached, KOF_Object_Array *attached, F visit) {
  for (KOF_Object_Array *list : {cached, attached}) {
    if (!list) continue;
    // The length is read again on each turn, so a panel appended by a visit is reached too. A
    // panel that is in both lists is visited twice.
    for (uint32_t i = 0; i < list->length; ++i)
      if (KOT_Selector_Panel *panel = panel_at(list, i)) visit(panel);
  }
}

}  // namespace

extern "C" void KOT_selector_manager_class_setup(int32_t mode) {
  if (mode == 1) KOT_run_once(selector_manager_once, [] {});
}

ZQ_DEFINE_CLASS(KOT_Selector_Manager, ZQ_Root, {}, {})

KOT_Selector_Manager *KOT_Selector_Manager::KOT_init_with_user_facility(ZQ_Root *facility) {
  ZQ_Root::KOF_init();
  presentation_kind = KOT_PRESENTATION_NONE;
  user_facility = facility;
  dismissal_count = 0;
  return this;
}

KOT_Selector_Manager *KOT_Selector_Manager::KOF_init() { return KOT_init_with_user_facility(nullptr); }

KOT_Selector_Manager::~KOT_Selector_Manager() {
  // The cached panels still carry the reference from their creation, so it is given up before the
  // list goes. Attached panels belong to others; only their list is released.
  if (cached_panels) cached_panels->KOF_object_array_release_all();
  ZQ_RELEASE(cached_panels);
  ZQ_RELEASE(attached_panels);
}

uint32_t KOT_Selector_Manager::KOT_take_dismissal_count() {
  uint32_t count = dismissal_count;
  dismissal_count = 0;
  // With 2 counted here and 1 in a panel's nested manager the answer is 3, and asking again with
  // nothing closed in between gives 0.
  each_panel(cached_panels, attached_panels, [&](KOT_Selector_Panel *p) { count += p->KOT_take_dismissal_count(); });
  return count;
}

KOT_Selector_Panel *KOT_Selector_Manager::KOT_selector_of_class_variant(ZQ_Class *cls, uint32_t code) {
  if (!cls) return nullptr;
  if (cached_panels) {
    for (uint32_t i = 0; i < cached_panels->length; ++i) {
      KOT_Selector_Panel *panel = panel_at(cached_panels, i);
      // The class has to be the very same one, so a cached panel of a subclass doesn't match.
      // Asking for variant 2 when only variant 1 is cached makes a second panel.
      if (panel && panel->get_KOF_class() == cls && panel->variant == code) {
        panel->KOT_prepare_panel();
        return panel;
      }
    }
  }
  ZQ_Root *made = cls->KOF_alloc();
  auto *panel = dynamic_cast<KOT_Selector_Panel *>(made);
  if (!panel) {
    // Not a panel class: nothing is kept.
    if (made) made->KOF_release();
    return nullptr;
  }
  panel = panel->KOT_init_with_selector_manager_variant(this, code);
  if (!cached_panels) cached_panels = new_list();
  // No release follows: the creation reference passes to the list, and the caller gets a pointer
  // it doesn't own.
  cached_panels->KOF_object_array_append_element(panel);
  panel->KOT_prepare_panel();
  return panel;
}

ZQ_Root *KOT_Selector_Manager::KOT_find_responder_named(KOF_String *name) {
  ZQ_Root *found = nullptr;
  each_panel(cached_panels, attached_panels, [&](KOT_Selector_Panel *p) {
    // The walk can't stop early, so the test of `found` keeps later panels from being asked once
    // one has answered.
    if (!found && p->KOT_is_presented()) found = p->KOT_object_with_registration_name(name);
  });
  return found;
}

void KOT_Selector_Manager::KOT_attach_selector(KOT_Selector_Panel *panel) {
  if (!panel) return;
  if (!attached_panels) attached_panels = new_list();
  // This index stands for "not in the list". A second entry would make the bulk walks visit the
  // panel twice.
  if (attached_panels->KOF_object_array_index_of_element(panel) != 0xFFFFFFFFu) return;
  attached_panels->KOF_object_array_append_element(panel);
}

uint8_t KOT_Selector_Manager::KOT_close_selectors() {
  for (KOF_Object_Array *list : {attached_panels, cached_panels}) {
    if (!list) continue;
    for (uint32_t i = 0; i < list->length; ++i) {
      KOT_Selector_Panel *panel = panel_at(list, i);
      if (!panel) continue;
      // Only presented panels are counted and closed, but hidden ones have their containers closed
      // too, which clears their subject and client. Afterwards the attached list is emptied while
      // the cached panels stay for reuse.
      if (panel->KOT_is_presented()) {
        ++dismissal_count;
        panel->KOT_close_panel();
      }
      panel->KOT_close_container();
    }
  }
  if (attached_panels) attached_panels->KOF_remove_all_elements();
  // Tells whether any dismissal is pending, not whether this call made one: a count of 1 left from
  // before gives YES even if nothing was open. The transient and secondary closings answer the
  // same way.
  return dismissal_count != 0;
}

uint8_t KOT_Selector_Manager::KOT_close_ready_panels() {
  if (attached_panels) {
    bool cleared = false;
    for (uint32_t i = 0; i < attached_panels->length; ++i) {
      KOT_Selector_Panel *panel = panel_at(attached_panels, i);
      if (!panel || panel->dismiss_kind != KOT_DISMISS_TRANSIENT || !panel->KOT_is_presented()) continue;
      ++dismissal_count;
      panel->KOT_close_panel();
      // The slot is cleared in place and the list compacted after the loop, so indexes hold during
      // the walk: closing A and C in [A, B, C] leaves [nil, B, nil], then [B].
      KOF_object_array_set(attached_panels, i, nullptr);
      cleared = true;
    }
    if (cleared) attached_panels->KOF_object_array_remove_occurrences_of(nullptr);
  }
  return dismissal_count != 0;
}

uint8_t KOT_Selector_Manager::KOT_close_transient_selectors() {
  // Attached transient panels go first and leave their list; the cached ones below are closed but
  // kept to be handed out again.
  KOT_close_ready_panels();
  if (cached_panels) {
    for (uint32_t i = 0; i < cached_panels->length; ++i) {
      KOT_Selector_Panel *panel = panel_at(cached_panels, i);
      if (!panel || panel->dismiss_kind != KOT_DISMISS_TRANSIENT || !panel->KOT_is_presented()) continue;
      ++dismissal_count;
      panel->KOT_close_panel();
    }
  }
  return dismissal_count != 0;
}

uint8_t KOT_Selector_Manager::KOT_close_secondary_selectors() {
  each_panel(cached_panels, attached_panels, [&](KOT_Selector_Panel *p) {
    if (p->dismiss_kind != KOT_DISMISS_SECONDARY || !p->KOT_is_presented()) return;
    ++dismissal_count;
    p->KOT_close_panel();
  });
  return dismissal_count != 0;
}

uint8_t KOT_Selector_Manager::KOT_hide_all_selectors() {
  uint8_t any = 0;
  each_panel(cached_panels, attached_panels, [&](KOT_Selector_Panel *p) {
    if (!p->KOT_is_presented()) return;
    any = 1;
    p->KOT_hide_panel();
  });
  return any;
}

uint8_t KOT_Selector_Manager::KOT_end_editing_all_selectors() {
  uint8_t any = 0;
  each_panel(cached_panels, attached_panels, [&](KOT_Selector_Panel *p) {
    if (!p->KOT_is_presented()) return;
    any = 1;
    p->KOT_update_presentation();
  });
  return any;
}

uint8_t KOT_Selector_Manager::KOT_dismiss_selector(KOT_Selector_Panel *panel) {
  if (!panel || !panel->KOT_is_presented()) return 0;
  ++dismissal_count;
  panel->KOT_close_panel();
  return 1;
}

uint8_t KOT_Selector_Manager::KOT_hide_selector(KOT_Selector_Panel *panel) {
  if (!panel || !panel->KOT_is_presented()) return 0;
  // Hiding isn't a dismissal, so the count stays as it is.
  panel->KOT_hide_panel();
  return 1;
}

void KOT_Selector_Manager::KOT_broadcast_color_state(ZQ_Root *state) {
  each_panel(cached_panels, attached_panels, [&](KOT_Selector_Panel *p) {
    if (p->KOT_is_presented()) p->KOT_broadcast_color_state(state);
  });
}

void KOT_Selector_Manager::KOT_broadcast_interface_theme() {
  each_panel(cached_panels, attached_panels, [&](KOT_Selector_Panel *p) { p->KOT_is_presented(); });
}

void KOT_Selector_Manager::KOT_layout_changed() {
  each_panel(cached_panels, attached_panels, [&](KOT_Selector_Panel *p) {
    if (p->KOT_is_presented()) p->KOT_update_presentation();
  });
}

uint8_t KOT_Selector_Manager::KOT_close_selectors_of_view(ZQ_Root *view_master) {
  if (!view_master) return 0;
  uint32_t n = 0;
  if (attached_panels) {
    const uint32_t before = n;
    for (uint32_t i = 0; i < attached_panels->length; ++i) {
      KOT_Selector_Panel *panel = panel_at(attached_panels, i);
      // Closing a panel leaves its subject set, so panels already closed or hidden are found here
      // as well and still get their container closed.
      if (!panel || panel->subject != view_master) continue;
      if (panel->KOT_is_presented()) panel->KOT_close_panel();
      KOF_object_array_set(attached_panels, i, nullptr);
      panel->KOT_close_container();
      ++n;
    }
    if (n > before) attached_panels->KOF_object_array_remove_occurrences_of(nullptr);
  }
  if (cached_panels) {
    for (uint32_t i = 0; i < cached_panels->length; ++i) {
      KOT_Selector_Panel *panel = panel_at(cached_panels, i);
      if (!panel || panel->subject != view_master) continue;
      if (panel->KOT_is_presented()) panel->KOT_close_panel();
      panel->KOT_close_container();
      ++n;
    }
  }
  return n > 0;
}
