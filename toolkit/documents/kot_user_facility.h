// The user facility: the per-user environment every document manager,
// document, editor, inspector controller, panel, font and colour table of
// one user reaches its services through. One shared local facility serves
// the desktop application; other facilities are made for remote users,
// off-screen renderers and the acquisition engine. Deliverables that know
// windows, documents or web users subclass it and fill their fields.
#pragma once

#include "toolkit/coding/kot_encoding_facility.h"
#include "toolkit/coding/kot_facility_kinds.h"

#include "foundation/core/kof_index_record.h"

class KOF_Object_Array;
class KOF_Pointer_Array;
class KOF_String;
class KOF_String_Implementation;
class KOF_String_List;
class KOF_Units;
class KOT_Application_Event_Loop;
class KOT_Bundle_Loader;
class KOT_Color_Table;
class KOT_Document_Manager_Interface;
class KOT_Font_Cover;
class KOT_Font_Family_Set;
class KOT_Inspector_Controller_Interface;

// Facility kinds: KOT_Facility_Kind (toolkit/coding/kot_facility_kinds.h).

// Front-end actions the layers below the page-view browser front ask of it
// (its pending actions carry the same numbers).
enum KOT_Front_End_Action : uint32_t {
  KOT_FRONT_END_NONE = 0,
  // The session ends: its token is withdrawn and the login page shows.
  KOT_FRONT_END_LOGOUT = 7,
};

class KOT_User_Facility : public KOF_Index_Record, public KOT_Encoding_Facility_Interface {
  ZQ_DECLARE_CLASS(KOT_User_Facility)

  ZQ_Root *rendezvous_center = nullptr;     // owned
  ZQ_Root *update_checker = nullptr;        // retained: the update check the menus run
  uint32_t pending_front_end_action = 0;
  ZQ_Root *application_delegate = nullptr;  // owned
  uint32_t selector_mode = 0;
  ZQ_Root *application_companion = nullptr;  // owned
  KOT_Bundle_Loader *default_nib_loader = nullptr;  // owned
  KOF_Object_Array *nib_loaders = nullptr;          // owned
  KOF_String_List *bundle_names = nullptr;          // owned, ascending
  KOT_Document_Manager_Interface *document_manager = nullptr;            // owned
  KOT_Document_Manager_Interface *plain_document_manager = nullptr;      // owned
  KOT_Document_Manager_Interface *prototype_document_manager = nullptr;  // owned
  ZQ_Root *encoding_options = nullptr;  // owned
  ZQ_Root *copy_service = nullptr;      // owned for kind 2 only
  ZQ_Root *image_helper = nullptr;      // owned
  KOT_Application_Event_Loop *event_loop = nullptr;  // owned
  KOT_Font_Family_Set *font_family_set = nullptr;    // owned
  KOT_Font_Cover *font_cover = nullptr;              // owned
  ZQ_Root *cursor_set = nullptr;                     // owned
  KOF_Units *units = nullptr;                        // owned
  KOT_Color_Table *color_table = nullptr;            // owned
  ZQ_Root *client_traits = nullptr;                  // owned
  uint32_t response_kind = 0;
  uint32_t response_variant = 0;
  KOF_String *response_text = nullptr;  // owned
  KOF_String *status_message = nullptr;  // owned; nil when none is pending
  ZQ_Root *reply_target = nullptr;      // not owned
  ZQ_Selector reply_action = nullptr;
  KOF_String_Implementation *reply_text = nullptr;  // not released
  uint32_t agent_type = 0;
  uint32_t agent_style_type = 0;
  KOF_Pointer_Array *editor_classes = nullptr;  // owned, ascending pointer order
  KOF_Object_Array *editor_lists = nullptr;     // owned
  KOF_Object_Array *inspector_controllers = nullptr;  // owned
  ZQ_Root *prototype_document = nullptr;        // not released
  KOF_Pointer_Array *prototype_keys = nullptr;  // owned, ascending pointer order
  KOF_Object_Array *prototype_lists = nullptr;  // owned

  // ---- Class operations ----
  static KOT_User_Facility *KOT_shared_user_facility_of_kind(uint32_t kind);
  // The same with a subclass's record: the shared facility is made of
  // that class.
  static KOT_User_Facility *KOT_shared_user_facility_of_class_kind(ZQ_Class *cls, uint32_t kind);
  static KOT_User_Facility *get_KOT_shared_user_facility();

  // ---- Creation and resources ----
  virtual KOT_User_Facility *KOT_init_with_kind(uint32_t new_kind);
  void KOT_prepare_resources_mode(uint32_t system_type, uint32_t units_mode) override;

  // ---- Services ----
  virtual KOT_Bundle_Loader *KOT_nib_loader_for_bundle(KOF_String *name);
  virtual ZQ_Root *get_KOT_copy_service();
  virtual ZQ_Root *get_KOT_image_helper();
  virtual KOF_Object_Array *KOT_editor_array_for_class_create(ZQ_Class *cls, uint8_t create);
  virtual ZQ_Root *KOT_editor_of_class_for_object(ZQ_Class *cls, ZQ_Root *owner);
  virtual void KOT_detach_editors_of_class_from_object(ZQ_Class *cls, ZQ_Root *object);
  // Every living editor of exactly that class editing the graphic forgets it.
  void KOT_release_editors_of_class_graphic(ZQ_Class *cls, ZQ_Root *graphic) {
    KOT_detach_editors_of_class_from_object(cls, graphic);
  }
  virtual void KOT_detach_editors_from_object(ZQ_Root *object);
  // Every editor bound to the object refreshes its controls.
  virtual void KOT_update_editors_of_object(ZQ_Root *object);
  virtual ZQ_Root *KOT_inspector_controller_reusing_for(ZQ_Root *candidate, ZQ_Root *object);
  virtual KOF_Object_Array *KOT_prototype_list_for_class(ZQ_Class *cls);
  virtual ZQ_Root *KOT_prototype_for_class_variant(ZQ_Class *cls, uint32_t variant);
  virtual void KOT_broadcast_color_state(ZQ_Root *state);
  virtual void KOT_apply_interface_theme();
  virtual uint8_t KOT_try_lock_facility() { return 1; }
  virtual void KOT_lock_facility() {}
  virtual void KOT_unlock_facility() {}
  // The animation layer's names of the same lock around one timed step
  // (a facility that overrides the lock hooks is reached through both).
  uint8_t KOT_try_begin_timed_step() { return KOT_try_lock_facility(); }
  void KOT_end_timed_step() { KOT_unlock_facility(); }
  virtual void KOT_note_activity_of_document_phase(ZQ_Root *document, uint32_t phase);
  // The panels' name of the same step: pending input is taken while a
  // long request of the document runs.
  void KOT_process_events_for_document_phase(ZQ_Root *document, uint32_t phase) {
    KOT_note_activity_of_document_phase(document, phase);
  }
  virtual uint8_t KOT_open_url(KOF_String *url);
  virtual void KOT_mouse_location_in_window_of(ZQ_Root *record);

  // ---- Accessors ----
  ZQ_Root *get_KOT_rendezvous_center() { return rendezvous_center; }
  void set_KOT_rendezvous_center(ZQ_Root *value);
  // The one update check of the application, made on the first request of
  // a menu and kept here (retained) so that later requests reuse it.
  ZQ_Root *get_KOT_update_checker() { return update_checker; }
  // An action the page-view browser front end takes and clears (3 show
  // the retrieved document, KOT_FRONT_END_LOGOUT); 0 none.
  uint32_t get_KOT_pending_front_end_action() { return pending_front_end_action; }
  void set_KOT_pending_front_end_action(uint32_t value) { pending_front_end_action = value; }
  uint32_t KOT_pending_front_end_action() { return pending_front_end_action; }
  void set_KOT_update_checker(ZQ_Root *value);
  ZQ_Root *get_KOT_application_delegate() { return application_delegate; }
  void set_KOT_application_delegate(ZQ_Root *value);
  uint32_t get_KOT_selector_mode() { return selector_mode; }
  void set_KOT_selector_mode(uint32_t value) { selector_mode = value; }
  ZQ_Root *get_KOT_application_companion() { return application_companion; }
  // Takes the companion over (the facility owns it).
  void set_KOT_application_companion(ZQ_Root *value);
  // The companion, made on first request of the registered class (with its
  // layers: the application edit object); nil without a companion class.
  virtual ZQ_Root *KOT_application_companion();
  KOT_Bundle_Loader *get_KOT_default_nib_loader() { return default_nib_loader; }
  KOF_Object_Array *get_KOT_nib_loaders() { return nib_loaders; }
  KOF_String_List *get_KOT_bundle_names() { return bundle_names; }
  KOT_Document_Manager_Interface *get_KOT_document_manager() { return document_manager; }
  KOT_Document_Manager_Interface *get_KOT_plain_document_manager() { return plain_document_manager; }
  KOT_Document_Manager_Interface *get_KOT_prototype_document_manager() { return prototype_document_manager; }
  ZQ_Root *get_KOT_encoding_options() { return encoding_options; }
  ZQ_Root *get_KOT_existing_copy_service() { return copy_service; }
  ZQ_Root *get_KOT_existing_image_helper() { return image_helper; }
  KOT_Application_Event_Loop *get_KOT_event_loop() { return event_loop; }
  KOT_Font_Family_Set *get_KOT_font_family_set() { return font_family_set; }
  KOT_Font_Cover *get_KOT_font_cover() { return font_cover; }
  ZQ_Root *get_KOT_cursor_set() { return cursor_set; }
  KOF_Units *get_KOT_units() { return units; }
  KOT_Color_Table *get_KOT_color_table() { return color_table; }
  ZQ_Root *get_KOT_client_traits() { return client_traits; }
  uint32_t get_KOT_response_kind() { return response_kind; }
  void set_KOT_response_kind(uint32_t value) { response_kind = value; }
  uint32_t get_KOT_response_variant() { return response_variant; }
  void set_KOT_response_variant(uint32_t value) { response_variant = value; }
  KOF_String *get_KOT_response_text() { return response_text; }
  void set_KOT_response_text(KOF_String *value);
  // A short message for the user's page status line (a remote user's
  // page shows it once, a local window leaves it): a copy is kept until
  // the page that shows it takes it (nil or empty clears it).
  KOF_String *get_KOT_status_message() { return status_message; }
  void set_KOT_status_message(KOF_String *text);
  ZQ_Root *get_KOT_reply_target() { return reply_target; }
  void set_KOT_reply_target(ZQ_Root *value) { reply_target = value; }
  ZQ_Selector get_KOT_reply_action() { return reply_action; }
  void set_KOT_reply_action(ZQ_Selector value) { reply_action = value; }
  KOF_String_Implementation *get_KOT_reply_text() { return reply_text; }
  void set_KOT_reply_text(KOF_String_Implementation *value) { reply_text = value; }
  uint32_t get_KOT_agent_type() { return agent_type; }
  void set_KOT_agent_type(uint32_t value) { agent_type = value; }
  uint32_t get_KOT_agent_style_type() { return agent_style_type; }
  void set_KOT_agent_style_type(uint32_t value) { agent_style_type = value; }
  // What the encoding options ask: the kind, and the document manager
  // when it makes graphic documents from definition text.
  uint32_t get_KOT_type_code() override { return kind; }
  KOT_Definition_Document_Maker *get_KOT_graphic_document_manager() override;
  uint32_t get_KOF_system_type() { return resource_kind; }
  uint32_t get_KOF_units_mode() { return resource_mode; }

 protected:
  ~KOT_User_Facility() override;
};

// The facility of off-screen servers: system type and units mode start at
// 0, and long operations process no input.
class KOT_Server_User_Facility : public KOT_User_Facility {
  ZQ_DECLARE_CLASS(KOT_Server_User_Facility)
  KOT_Server_User_Facility *KOT_init_with_kind(uint32_t new_kind) override;
  void KOT_note_activity_of_document_phase(ZQ_Root *, uint32_t) override {}
};

extern "C" {
// The framework bundle names, ascending.
extern const KOF_C_String KOT_framework_bundle_names[11];
void KOT_init_user_facility_class(int32_t command);
void KOT_init_user_facility(int32_t command);
}
