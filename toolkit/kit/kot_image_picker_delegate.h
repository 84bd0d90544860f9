// The completion object of an image picker. No picker exists on this
// platform: the delegate is never shown and only reports a cancelled
// result to its completion target.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_File;
class KOF_String_List;

class KOT_Image_Picker_Delegate : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Image_Picker_Delegate)

  ZQ_Root *completion_target = nullptr;  // not retained
  ZQ_Selector completion_action = nullptr;
  int32_t result_code = 0;
  KOF_String_List *chosen_paths = nullptr;  // owned
  KOF_File *file = nullptr;                 // owned
  ZQ_Root *extra = nullptr;                 // owned, nil

  KOT_Image_Picker_Delegate *KOF_init() override;
  static uint8_t KOT_is_available() { return 0; }
  virtual uint8_t KOT_show_relative_to(ZQ_Root *view);
  virtual uint8_t KOT_present_at_in_view_mode(ZQ_Root *graphic, ZQ_Root *view, uint32_t mode);
  virtual uint8_t KOT_close_panel() { return 1; }
  // The picker's ends: result 0 and the completion sent with the delegate
  // (a cancel also empties the chosen paths).
  virtual void KOT_picker_did_finish_picking(ZQ_Root *info);
  virtual void KOT_picker_did_cancel(ZQ_Root *picker);

  ZQ_Root *get_KOT_completion_target() { return completion_target; }
  void set_KOT_completion_target(ZQ_Root *value) { completion_target = value; }
  ZQ_Selector get_KOT_completion_action() { return completion_action; }
  void set_KOT_completion_action(ZQ_Selector value) { completion_action = value; }
  int32_t get_KOT_result_code() { return result_code; }
  void set_KOT_result_code(int32_t value) { result_code = value; }
  KOF_String_List *get_KOT_chosen_paths() { return chosen_paths; }
  // Takes a copy of the list's strings.
  void set_KOT_chosen_paths(KOF_String_List *paths);

 protected:
  ~KOT_Image_Picker_Delegate() override;

 private:
  void notify();
};
