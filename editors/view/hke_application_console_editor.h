// The console panel of the application inspector: the application's
// message log (the messages inspectors and panels report through the
// application companion), either the latest message alone (when a report
// opened the panel) or the whole log, and a Clear that empties the log and
// keeps the latest message. Nothing here is undoable.
#pragma once

#include <cstdint>

#include "editors/framework/hke_editor.h"

class KOF_Date;
class KOT_Application_Edit_Object;

inline constexpr const char *HKE_CONSOLE_EMPTY = "There are no messages in the console log.";

class HKE_Application_Console_Editor : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKE_Application_Console_Editor)

  ZQ_Root *log_text_view = nullptr;  // outlets
  ZQ_Root *show_all_button = nullptr;
  ZQ_Root *clear_button = nullptr;
  KOT_Application_Edit_Object *edit_object = nullptr;  // not retained
  uint8_t shows_all = 1;
  KOF_Date *last_shown = nullptr;  // owned

  HKE_Application_Console_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  // The application companion (the engine's one too).
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  // A read-only code view for the log.
  void HKE_update_controls() override;
  // The edit object becomes the companion's.
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_forget_object(ZQ_Root *object) override;

  virtual void HKE_prepare_change() {}
  virtual void HKE_commit_change() {}
  virtual void HKE_refresh_tab();
  virtual void HKE_show_messages();
  virtual void HKE_update_show_all_button();
  virtual void HKE_update_clear_button();
  virtual void HKE_show_all_messages(ZQ_Root *sender);
  virtual void HKE_clear_console(ZQ_Root *sender);

  uint8_t get_HKE_shows_all() { return shows_all; }
  KOT_Application_Edit_Object *get_HKE_edit_object() { return edit_object; }

 protected:
  ~HKE_Application_Console_Editor() override;
};

extern "C" void HKE_application_console_editor_class_setup(int32_t mode);
