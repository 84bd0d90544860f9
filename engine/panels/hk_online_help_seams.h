// What the status bar and its shortcuts menu ask of the online services,
// which sit outside the engine: the manual page locator (opens the
// manual's pages for a facility) and the update check's result record.
// The services register the class and the provider that take these on;
// the bases' operations send the need-to-overload report and answer 0/nil.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;

class HK_Manual_Page_Locator_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Manual_Page_Locator_Interface)
  virtual HK_Manual_Page_Locator_Interface *KOT_init_with_user_facility_manual_name(ZQ_Root *facility,
                                                                                  KOF_String *manual_name);
  // The help page of a graphic's edit-part class, for the window.
  virtual void KOT_show_help_page_for_window(ZQ_Class *edit_class, ZQ_Root *window);
  // The manual's start page, for the window.
  virtual void KOT_show_manual_home(ZQ_Root *window);
  // The inspector's manual button: the help page of the object's class,
  // or the manual's start page without an object.
  void KOT_show_manual_page_for_window(ZQ_Root *object, ZQ_Root *window) {
    if (object) KOT_show_help_page_for_window(object->get_KOF_class(), window);
    else KOT_show_manual_home(window);
  }
  // A new locator of the registered class (this interface when none is
  // registered); one reference for the caller.
  static HK_Manual_Page_Locator_Interface *HK_new_locator_for_manual(ZQ_Root *facility, const char *manual_name);
  static ZQ_Class *get_HK_implementation_class();
  static void set_HK_implementation_class(ZQ_Class *cls);
};

// The update check's result (its state 2 or 4 offers the release notes).
class HK_Update_Record_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Update_Record_Interface)
  virtual uint32_t get_KOT_update_state();
  // The record of a facility through the registered provider; nil without.
  static HK_Update_Record_Interface *HK_update_record_for(ZQ_Root *facility);
};

// Who answers a facility's update record (the online services register
// theirs; nil: no record).
using HK_Update_Record_Provider = HK_Update_Record_Interface *(*)(ZQ_Root *facility);
void HK_set_update_record_provider(HK_Update_Record_Provider provider);

// The web address of the online manual a server-side user is sent to (a
// setting; a neutral placeholder until the application sets it).
const char *HK_online_manual_address();
void HK_set_online_manual_address(const char *address);

extern "C" void HK_online_help_seams_class_setup(int32_t phase);
