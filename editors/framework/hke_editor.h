// The inspector base of the editor library: every inspector that shows and
// edits one graphic, view, graph or application setting. It adds to the
// toolkit's editor a control registry (named controls of a panel template
// bound to the inspector's fields and actions), a tab host (the layouts of
// its tabs and pages, loaded on first use), a fixed set-up order (create
// sub-inspectors, bind controls, configure controls, build tabs) and the
// key-view loop between its bound controls.
//
// The toolkit's editor keeps the change-deferral state under its own
// names: `is_linked` (the inspector defers its changes), `linked_editor`
// (the parent inspector it defers to), `return_editor` with
// `has_return_editor` (the inspector whose change is pending here),
// `controls_filled` (the controls were updated) and `target_kind` (the
// attachment kind); the accessors below give them the framework's names.
#pragma once

#include "toolkit/model/editors/kot_editor.h"

#include <cstdint>

class HKE_Editor_Control_Registry;
class HKE_Inspector_Tab_Host;
class HK_Group_Control_Qualifier;
class HK_Popup_Button_Qualifier;
class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;

// Modes of KOT_set_field_text:named:mode:.
enum HKE_Field_Text_Mode : uint32_t {
  HKE_FIELD_TEXT_ENTER = 0,           // set the text and perform the default action
  HKE_FIELD_TEXT_VALUE_ONLY = 1,      // set the value only
  HKE_FIELD_TEXT_FIRST_RESPONDER = 2, // make the field its window's first responder
  HKE_FIELD_TEXT_ENTER_AGAIN = 3,     // as 0 (fields only)
};

// How long a field change from another thread waits for the main thread.
inline constexpr double HKE_FIELD_TEXT_WAIT_SECONDS = 2.0;

class HKE_Editor : public KOT_Editor {
  ZQ_DECLARE_CLASS(HKE_Editor)

  HKE_Editor_Control_Registry *control_registry = nullptr;  // owned
  HKE_Inspector_Tab_Host *tab_host = nullptr;                // owned
  ZQ_Root *edited_document = nullptr;                        // not retained
  uint8_t key_view_loop_built = 0;
  // The menus the tab host makes: the action pop-up (items with action,
  // target and index) and the tab and page segment groups.
  HK_Popup_Button_Qualifier *action_menu = nullptr;        // owned
  HK_Group_Control_Qualifier *tab_menu_control = nullptr;  // owned
  HK_Group_Control_Qualifier *page_menu_control = nullptr; // owned
  // The layouts of the tabs and pages, indexed like the tab host's tables
  // (not retaining: the tab host's documents keep them).
  KOF_Object_Array *tab_views = nullptr;   // owned list
  KOF_Object_Array *page_views = nullptr;  // owned list

  HKE_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  // The inspector's overview template name, made once per class.
  virtual KOF_String *HKE_overview_template_name();

  // ---- Set-up ----
  void KOTN_load_preferences() override;
  virtual void HKE_create_surrogates() {}
  virtual void HKE_bind_controls() {}
  virtual void HKE_configure_controls();
  virtual void HKE_build_tabs() {}
  virtual void HKE_update_controls();
  virtual void HKE_clear_host_view();

  // ---- Control binding (forwarded to the registry) ----
  virtual void KOI_connect_graphic_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_public_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  // register:withName: (the name is a C string) and its recursion form.
  virtual void register_with_name(ZQ_Root *object, const char *name);
  virtual void register_with_name_recursion_index(ZQ_Root *object, KOF_String *name, uint32_t index);

  // ---- Tabs, pages and menus ----
  ZQ_Root *KOT_show_selected_tab() override;
  ZQ_Root *KOT_show_selected_page() override;
  void KOT_tab_menu_changed(ZQ_Root *sender) override;
  void KOT_page_menu_changed(ZQ_Root *sender) override;
  void KOT_perform_selected_tab_action() override;
  uint8_t KOT_tab_item_is_actionable(uint32_t index) override;
  void KOT_select_tab_at_index(uint32_t index) override;
  void KOT_update_controls() override;
  virtual void KOT_show_tab_at_index_sender(uint32_t index, ZQ_Root *sender);
  virtual void KOT_show_page_at_index_sender(uint32_t index, ZQ_Root *sender);

  // ---- Theme, colour and animation ----
  void KOT_broadcast_interface_theme() override;
  void KOT_broadcast_color_state(ZQ_Root *record) override;
  void KOTN_confirm_animation() override;
  virtual void KOT_stop_tab_animation();

  // ---- Binding to objects ----
  // The framework's name of the toolkit's forget operation (one virtual):
  // clears the edited document, then the editor base's binding.
  virtual void KOT_forget_edited_object(ZQ_Root *object) { KOT_forget_object(object); }
  void KOT_forget_object(ZQ_Root *object) override;
  virtual void KOT_did_show_editor();
  // The parent side of a deferred change: the deferring inspector is kept
  // and a change is pending.
  virtual void KOT_note_deferred_change_from(ZQ_Root *inspector);

  // ---- Key views ----
  virtual void HKE_collect_key_views(KOF_Object_Array *list) { (void)list; }
  virtual void HKE_build_key_view_loop();

  // ---- Look-ups by name ----
  virtual ZQ_Root *KOT_editor_for_registration_name(KOF_String *name);
  // Sets a text field, secure field, text or text view by its registration
  // name; from another thread the change runs on the main thread, which is
  // waited for (a bounded time, then a report). The element, or nil.
  virtual ZQ_Root *KOT_set_field_text_named_mode(KOF_Widestring *text, KOF_String *name, uint32_t mode);
  // The inspector (or the sub-inspector) registered under the name
  // (`KOT_editor_for_registration_name:`): what an inspector controller
  // answers for the inspector it shows.
  virtual ZQ_Root *KOT_object_with_registration_name(KOF_String *name);
  // The browser front's text entry into a field of this inspector (the
  // field found as `KOT_set_field_text:named:mode:` finds it): the field
  // takes the text as an entry of the type (Return and submit: its action;
  // focus out: its text and, for a field that acts then, its action;
  // focus in: the focus). The field, nil when there is none.
  virtual ZQ_Root *KOT_take_text_registration_name_enter_type(KOF_Widestring *text, KOF_String *name,
                                                              uint32_t enter_type);

  // ---- Accessors ----
  HKE_Editor_Control_Registry *get_HKE_control_registry() { return control_registry; }
  HKE_Inspector_Tab_Host *get_HKE_tab_host() { return tab_host; }
  ZQ_Root *get_HKE_edited_document() { return edited_document; }
  void set_HKE_edited_document(ZQ_Root *value) { edited_document = value; }
  uint8_t get_HKE_key_view_loop_built() { return key_view_loop_built; }
  HK_Popup_Button_Qualifier *get_KOT_action_menu() { return action_menu; }
  void set_KOT_action_menu(HK_Popup_Button_Qualifier *value);
  HK_Group_Control_Qualifier *get_HKE_tab_menu() { return tab_menu_control; }
  void set_HKE_tab_menu(HK_Group_Control_Qualifier *value);
  HK_Group_Control_Qualifier *get_HKE_page_menu() { return page_menu_control; }
  void set_HKE_page_menu(HK_Group_Control_Qualifier *value);
  // The pop-up an inspector window moves into its strip while it shows this
  // inspector: the action menu (the inspector's pages by title).
  ZQ_Root *get_KOT_main_popup() override;
  // The tab menu: the inspector's strip shows the tab titles with it.
  ZQ_Root *get_KOT_tabloid_selector() override;
  KOF_Object_Array *get_KOT_tab_views() { return tab_views; }
  void set_KOT_tab_views(KOF_Object_Array *value);
  KOF_Object_Array *get_KOT_page_views() { return page_views; }
  void set_KOT_page_views(KOF_Object_Array *value);
  ZQ_Root *get_KOT_current_tab_view() { return current_tab_view; }
  void set_KOT_current_tab_view(ZQ_Root *value) { current_tab_view = value; }
  ZQ_Root *get_KOT_current_page_view() { return current_page_view; }
  void set_KOT_current_page_view(ZQ_Root *value) { current_page_view = value; }
  uint8_t get_KOT_controls_updated() { return controls_updated; }
  uint32_t get_KOT_attachment_kind() { return attachment_kind; }
  void set_KOT_attachment_kind(uint32_t value) { attachment_kind = value; }
  // The same kind as the window sets it on an editor it shows for a part
  // (0: the shown graphic alone, no target pop-up).
  void set_HKE_target_kind(uint32_t value) { target_kind = value; }
  uint8_t get_KOT_defers_changes() { return defers_changes; }
  void set_KOT_defers_changes(uint8_t value) { defers_changes = value ? 1 : 0; }
  ZQ_Root *get_KOT_parent_inspector() { return parent_inspector; }
  void set_KOT_parent_inspector(ZQ_Root *value) { parent_inspector = value; }
  ZQ_Root *get_KOT_deferring_inspector() { return deferring_inspector; }
  uint8_t get_KOT_deferred_change_pending() { return deferred_change_pending; }
  // Clears the deferring inspector and the pending flag.
  void KOT_clear_deferred_change() { deferring_inspector = nullptr, deferred_change_pending = 0; }

 protected:
  ~HKE_Editor() override;
};

// The library's public class name: a marker without state.
class ZQPUBLIC_GraphicEditor : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_GraphicEditor)
};

extern "C" {
void HKE_editor_class_setup(int32_t mode);
void ZQPUBLIC_graphic_editor_class_setup(int32_t mode);
}
