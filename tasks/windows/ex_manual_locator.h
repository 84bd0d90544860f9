// What the chart tasks window asks of the online manuals (built with the
// online services): a locator of one manual that opens its pages for a
// window. Declared here: until the online services register their class,
// a locator of this base sends the need-to-overload report for each page
// it is asked to show.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOI_Window;

class EX_Manual_Locator_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Manual_Locator_Interface)
  // Keeps the facility, the manual's name and its start chapter.
  virtual EX_Manual_Locator_Interface *KOT_init_with_user_facility_name_start_page(ZQ_Root *facility, KOF_String *name,
                                                                                 KOF_String *start_page);
  virtual void KOT_show_manual_for_window(KOI_Window *window);
  virtual void KOT_show_chapter_for_window(KOF_String *chapter, KOI_Window *window);
  // The chapter the task controller's class names, for the window.
  virtual void KOT_show_help_for_controller_for_window(ZQ_Root *controller, KOI_Window *window);

  KOF_String *get_EX_manual_name() { return manual_name; }
  KOF_String *get_EX_start_page() { return start_page_name; }

  // A new locator of the registered class (this base when none is), one
  // reference for the caller.
  static EX_Manual_Locator_Interface *new_locator(ZQ_Root *facility, const char *name, const char *start_page);
  static ZQ_Class *get_EX_locator_class();
  // Only this class and its subclasses are taken.
  static void set_EX_locator_class(ZQ_Class *cls);

 protected:
  ~EX_Manual_Locator_Interface() override;
  ZQ_Root *facility_object = nullptr;    // not owned
  KOF_String *manual_name = nullptr;     // owned
  KOF_String *start_page_name = nullptr;  // owned
};
