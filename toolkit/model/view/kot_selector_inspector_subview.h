// The view that shows a selector panel inside its presenter's container
// for the page-view server's facility. Only its subviews take hits (in
// presentation kinds 1 and 3); Command-W and Escape dismiss the panel it
// shows in every kind.
#pragma once

#include "toolkit/kit/koi_view.h"

class KOF_String;

class KOT_Selector_Inspector_Subview : public KOI_View {
  ZQ_DECLARE_CLASS(KOT_Selector_Inspector_Subview)

  ZQ_Root *owner = nullptr;  // the presenter; not retained
  uint8_t accepts_hits = 0;
  KOF_String *registration_name = nullptr;  // owned, "selector_inspector"

  virtual KOT_Selector_Inspector_Subview *KOT_init_with_owner_size(ZQ_Root *presenter, double width, double height);
  // The form the system sends it in: the size as one record.
  KOT_Selector_Inspector_Subview *sent_init_with_owner_size(ZQ_Root *presenter, KOT_Point size) {
    return KOT_init_with_owner_size(presenter, size.x, size.y);
  }
  // 1 and 3 take hits, 2 lets them through; others change nothing.
  virtual void KOT_set_presentation_kind(uint32_t kind);
  KOI_View *KOI_hit_test(KOT_Point point) override;
  KOI_View *KOI_quorvel_view_at_point(KOT_Point point) override;
  uint8_t KOI_perform_key_equivalent_using_record(KOT_Event_Record *record) override;
  uint8_t KOI_key_down_using_record(KOT_Event_Record *record) override;
  uint8_t KOI_become_first_responder() override { return 0; }
  KOF_String *KOI_registration_name() override { return registration_name; }
  KOI_View *KOI_view_with_registration_name(KOF_String *name) override;
  // The owner's presented panel is dismissed by its selector manager.
  virtual uint8_t KOT_dismiss_presented_selector();

  ZQ_Root *get_KOT_owner() { return owner; }
  void set_KOT_owner(ZQ_Root *value) { owner = value; }
  uint8_t get_KOT_accepts_hits() { return accepts_hits; }
  void set_KOT_accepts_hits(uint8_t value) { accepts_hits = value; }

 protected:
  ~KOT_Selector_Inspector_Subview() override;
};
