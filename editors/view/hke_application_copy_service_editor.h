// The copy-service panel of the application inspector: the text the user
// facility's copy service holds (the system pasteboard for a local user,
// the facility's own store for a user of the page-view server, so one web
// user's text is never another's), shown as plain text, cleared, or
// replaced by typed text. Nothing here is undoable.
#pragma once

#include <cstdint>
#include <string>

#include "editors/framework/hke_editor.h"

class KOT_Copy_Service;

inline constexpr const char *HKE_COPY_SERVICE_ALERT_TITLE = "Empty Copy Service";
inline constexpr const char *HKE_COPY_SERVICE_EMPTY_SERVER =
    "Enter text in the white area above and then select Apply to transmit that text to the server copy service where "
    "it can then be pasted to other textual data elements.";
inline constexpr const char *HKE_COPY_SERVICE_EMPTY_LOCAL =
    "The pasteboard is empty. Enter text in the white area above and then select Apply to enter the text into the "
    "pasteboard.";
inline constexpr const char *HKE_COPY_SERVICE_FAILED = "The pasteboard malfunctioned due to a system related error.";

// "Representation (<n> characters)", or "Representation (No String To Show)".
std::string HKE_copy_service_label_text(uint32_t characters);
// The alert message of a read status for a facility kind; nil for 0.
const char *HKE_copy_service_alert_message(uint32_t status, uint32_t facility_kind);

class HKE_Application_Copy_Service_Editor : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKE_Application_Copy_Service_Editor)

  ZQ_Root *representation_label = nullptr;  // outlets
  ZQ_Root *representation_text_view = nullptr;
  ZQ_Root *show_button = nullptr;
  ZQ_Root *clear_button = nullptr;
  ZQ_Root *apply_button = nullptr;
  uint32_t character_count = 0;
  KOF_String *last_alert_message = nullptr;  // owned: the last alert's ("" for none)

  HKE_Application_Copy_Service_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  // The engine's application companion.
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;

  virtual void HKE_prepare_change() {}
  virtual void HKE_commit_change() {}
  virtual void HKE_refresh_tab();
  virtual void HKE_load_representation();
  virtual void HKE_update_representation_label();
  virtual void HKE_show_representation(ZQ_Root *sender);
  virtual void HKE_clear_representation(ZQ_Root *sender);
  virtual void HKE_apply_representation(ZQ_Root *sender);
  virtual void HKE_alert_did_end(ZQ_Root *answer) { (void)answer; }
  // The user facility's copy service.
  KOT_Copy_Service *HKE_copy_service();

  uint32_t get_HKE_character_count() { return character_count; }
  KOF_String *get_HKE_last_alert_message() { return last_alert_message; }

 protected:
  ~HKE_Application_Copy_Service_Editor() override;
};

extern "C" void HKE_application_copy_service_editor_class_setup(int32_t mode);
