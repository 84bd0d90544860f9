// The editor: the base of every inspector. An editor shows and edits one
// object at a time inside the inspector window. The base keeps the binding
// to the edited object and to its owner (the inspector controller), the
// tab and page navigation over pop-ups and the lists of tab and page
// objects behind them, the kind-change guard, the attach test against the
// class the editor edits, and the empty hooks the inspector controller
// calls around each refresh. It makes no controls itself; the editor
// libraries subclass it once per graphic kind and panel.
//
// Editors are made, reused and re-bound by the user facility, one list per
// editor class; the editor registry names the class to use.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/model/view/kot_selector_panel.h"

class KOF_Object_Array;
class KOF_String;
class KOI_Pop_Up_Button;
class KOT_Editor_Information;

// What editors and light graphics ask of the inspector controller (the
// documents' controller class derives from this); each operation here
// reports that it needs to be overloaded and answers nil or 0.
class KOT_Inspector_Interface : public KOT_Selector_Panel {
  ZQ_DECLARE_CLASS(KOT_Inspector_Interface)
  // Attaches the editor to the object and shows it.
  virtual void KOT_attach_editor_to_object_sender(ZQ_Root *editor, ZQ_Root *object, ZQ_Root *sender);
  // Shows the editor the object's edit part supplies; 1 when done.
  virtual uint32_t KOT_inspect(ZQ_Root *object);
  virtual ZQ_Root *get_KOT_user_facility();
};

class KOT_Editor : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Editor)

  KOI_Pop_Up_Button *tab_popup = nullptr;     // owned; items carry an action and a target
  KOI_Pop_Up_Button *target_popup = nullptr;  // owned; items name sub-objects by title
  KOI_Pop_Up_Button *tab_menu = nullptr;      // borrowed; chooses an entry of tab_list
  KOI_Pop_Up_Button *page_menu = nullptr;     // borrowed; chooses an entry of page_list
  // Each field the inspectors know under a name of their own carries both
  // names: one state, two spellings (the inspector's name second).
  union {  // borrowed from tab_list
    ZQ_Root *current_tab = nullptr;
    ZQ_Root *current_tab_view;
  };
  union {  // borrowed from page_list
    ZQ_Root *current_page = nullptr;
    ZQ_Root *current_page_view;
  };
  ZQ_Root *edited_object = nullptr;           // not retained
  ZQ_Root *owner = nullptr;                   // the inspector controller; not retained
  ZQ_Root *main_popup = nullptr;              // the page or tab pop-up's behaviour; not retained
  KOF_Object_Array *tab_list = nullptr;       // owned with its elements
  KOF_Object_Array *page_list = nullptr;      // owned with its elements
  union {
    uint8_t controls_filled = 0;
    uint8_t controls_updated;
  };
  uint8_t spare_flag = 0;
  uint8_t extra_controls_filled = 0;
  uint8_t attach_flag = 0;
  union {  // the inspector defers its changes to linked_editor
    uint8_t is_linked = 0;
    uint8_t defers_changes;
  };
  union {  // not retained
    ZQ_Root *linked_editor = nullptr;
    ZQ_Root *parent_inspector;
  };
  union {  // a linked inspector has deferred a change to this one
    uint8_t has_return_editor = 0;
    uint8_t deferred_change_pending;
  };
  union {  // the linked inspector that deferred it
    ZQ_Root *return_editor = nullptr;
    ZQ_Root *deferring_inspector;
  };
  uint8_t fills_window = 1;
  // 1 to 3: the target is chosen from a pop-up; 4: a list of graphics.
  union {
    uint32_t target_kind = 1;
    uint32_t attachment_kind;
  };
  ZQ_Root *user_facility = nullptr;  // not retained
  uint32_t editor_index = 0;
  KOT_Editor_Information *editor_information = nullptr;  // the class's record; not retained
  uint8_t kind_change_in_progress = 0;
  // 1 when the main selector belongs into the inspector's selector strip.
  uint8_t is_strip_editor = 0;
  // 1 while the editor shows a part of another editor's graphic, opened
  // from that editor (its parent, the linked editor); cleared when the
  // facility hands the editor out again.
  uint8_t is_child_editor = 0;

  // The designated initialiser.
  virtual KOT_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index);
  KOT_Editor *KOF_init() override;

  // The class every edited object must derive from (the root class here).
  virtual ZQ_Class *get_KOT_edited_class();
  // The editor class's information record; nil in the base (each concrete
  // editor class answers the record it built once).
  static KOT_Editor_Information *get_KOT_class_editor_information();
  // Detaches the editors of every component class of this class's record
  // from a departing object (nothing without a record).
  static void KOT_detach_editors_from_object_user_facility(ZQ_Root *object, ZQ_Root *facility);
  // The editors of every component class of this class's record that edit
  // the graphic forget it (the facility's KOT_release_editors_of_class:
  // graphic: per class). Editor classes whose graphics own inspected parts
  // declare their own, which releases those parts' editors too.
  static void KOT_release_editors_of_facility(ZQ_Root *graphic, ZQ_Root *facility);
  // Has the facility show the object with an editor of every component
  // class of this class's record, through the facility's inspector
  // controller (nothing without a record or a facility).
  static void KOT_show_object_with_user_facility(ZQ_Root *object, ZQ_Root *facility);
  // Has the facility's editors of the object refresh (nothing without a
  // facility that keeps editors).
  static void KOT_update_editor_for_facility(ZQ_Root *object, ZQ_Root *facility);

  // ---- Binding ----
  // YES when the object is of the edited class; else the console line and NO.
  virtual uint8_t KOT_can_attach_to(ZQ_Root *object);
  virtual void KOT_bind_to_object(ZQ_Root *object);
  virtual void KOT_attach_to_graphic(ZQ_Root *object);
  virtual void KOT_reattach_to_graphic();
  virtual void KOT_release_edit_part();
  virtual void KOT_detach_from_graphic();
  virtual void KOT_forget_object(ZQ_Root *object);
  virtual void KOT_show_for_object_sender(ZQ_Root *object, ZQ_Root *sender);

  // ---- Tabs and pages ----
  virtual void KOT_perform_selected_tab_action();
  virtual uint8_t KOT_tab_item_is_actionable(uint32_t index);
  virtual void KOT_select_tab_at_index(uint32_t index);
  virtual void KOT_switch_to_tab_at_index_sender(uint32_t index, ZQ_Root *sender);
  virtual void KOT_switch_to_page_at_index_sender(uint32_t index, ZQ_Root *sender);
  virtual void KOT_tab_menu_changed(ZQ_Root *sender);
  virtual void KOT_page_menu_changed(ZQ_Root *sender);
  virtual ZQ_Root *KOT_show_selected_tab();
  virtual ZQ_Root *KOT_show_selected_page();
  virtual ZQ_Root *KOT_add_tab(ZQ_Root *tab);
  virtual void KOT_update_target_choice_title(ZQ_Root *object, KOF_String *title);
  virtual void KOT_sync_target_menu_object(ZQ_Root *ignored, ZQ_Root *object);
  // The inspector's name for the target pop-up sync: the item titled like
  // the object's target title becomes the expert selector's choice.
  virtual void KOT_update_expert_choice_for_editor(ZQ_Root *object, ZQ_Root *editor);

  // ---- Kind change and main tabs ----
  virtual uint8_t KOT_handle_kind_change(ZQ_Root *sender);
  virtual void KOT_show_main_tab(ZQ_Root *sender);
  virtual void KOT_show_overview_tab(ZQ_Root *sender);

  // ---- Hooks (empty here) ----
  virtual void KOTN_load_preferences() {}
  virtual void KOT_editor_did_appear() {}
  virtual void KOT_editor_did_refresh() {}
  virtual void KOT_will_deactivate() {}
  virtual void KOT_will_update_controls() {}
  virtual void KOT_update_controls() {}
  virtual void KOT_did_update_controls() {}
  virtual void KOTN_confirm_animation() {}
  virtual void KOT_broadcast_color_state(ZQ_Root *record) { (void)record; }
  virtual void KOT_broadcast_interface_theme() {}
  virtual void KOT_layout_changed() {}
  virtual void KOT_reset_hook() {}
  virtual uint8_t KOT_close_selectors() { return 0; }
  virtual ZQ_Root *KOT_apply_text_to_control_named_mode(ZQ_Root *text, KOF_String *name, uint32_t mode);
  virtual ZQ_Root *KOT_find_responder_named(KOF_String *name);
  virtual uint8_t KOT_responds_to_action(ZQ_Selector selector);

  // ---- Accessors ----
  KOI_Pop_Up_Button *get_KOT_tab_popup() { return tab_popup; }
  void set_KOT_tab_popup(KOI_Pop_Up_Button *value);
  KOI_Pop_Up_Button *get_KOT_target_popup() { return target_popup; }
  void set_KOT_target_popup(KOI_Pop_Up_Button *value);
  // The inspector's names for the two owned pop-ups: the main selector
  // is the tab pop-up, the expert selector the target pop-up.
  virtual KOI_Pop_Up_Button *get_KOT_main_selector() { return tab_popup; }
  virtual KOI_Pop_Up_Button *get_KOT_expert_selector() { return target_popup; }
  // The behaviour of the engine-drawn pop-up that pages or tabs through
  // this editor; the inspector window mirrors it in its menu.
  virtual ZQ_Root *get_KOT_main_popup() { return main_popup; }
  void set_KOT_main_popup(ZQ_Root *behaviour) { main_popup = behaviour; }
  // The behaviour of the engine-drawn row of the editor's tab titles, nil
  // for an editor without titled tabs.
  virtual ZQ_Root *get_KOT_tabloid_selector() { return nullptr; }
  uint8_t get_KOT_is_strip_editor() { return is_strip_editor; }
  void set_KOT_is_strip_editor(uint8_t value) { is_strip_editor = value; }
  KOI_Pop_Up_Button *get_KOT_tab_menu() { return tab_menu; }
  void set_KOT_tab_menu(KOI_Pop_Up_Button *value) { tab_menu = value; }
  KOI_Pop_Up_Button *get_KOT_page_menu() { return page_menu; }
  void set_KOT_page_menu(KOI_Pop_Up_Button *value) { page_menu = value; }
  ZQ_Root *get_KOT_current_tab() { return current_tab; }
  void set_KOT_current_tab(ZQ_Root *value) { current_tab = value; }
  ZQ_Root *get_KOT_current_page() { return current_page; }
  void set_KOT_current_page(ZQ_Root *value) { current_page = value; }
  ZQ_Root *get_KOT_edited_object() { return edited_object; }
  void set_KOT_edited_object(ZQ_Root *value) { edited_object = value; }
  ZQ_Root *get_KOT_owner() { return owner; }
  void set_KOT_owner(ZQ_Root *value) { owner = value; }
  KOF_Object_Array *get_KOT_tab_list() { return tab_list; }
  // Takes the list over (the one before goes with its elements).
  void set_KOT_tab_list(KOF_Object_Array *value);
  KOF_Object_Array *get_KOT_page_list() { return page_list; }
  void set_KOT_page_list(KOF_Object_Array *value);
  uint8_t get_KOT_controls_filled() { return controls_filled; }
  void set_KOT_controls_filled(uint8_t value) { controls_filled = value; }
  uint8_t get_KOT_spare_flag() { return spare_flag; }
  void set_KOT_spare_flag(uint8_t value) { spare_flag = value; }
  uint8_t get_KOT_extra_controls_filled() { return extra_controls_filled; }
  void set_KOT_extra_controls_filled(uint8_t value) { extra_controls_filled = value; }
  uint8_t get_KOT_attach_flag() { return attach_flag; }
  void set_KOT_attach_flag(uint8_t value) { attach_flag = value; }
  uint8_t get_KOT_is_linked() { return is_linked; }
  void set_KOT_is_linked(uint8_t value) { is_linked = value; }
  ZQ_Root *get_KOT_linked_editor() { return linked_editor; }
  void set_KOT_linked_editor(ZQ_Root *value) { linked_editor = value; }
  // The facility's names of the link flag and the linked editor.
  void set_KOT_editor_flag(uint8_t value) { set_KOT_is_linked(value); }
  void set_KOT_editor_auxiliary(ZQ_Root *value) { set_KOT_linked_editor(value); }
  // An editor opened from another one: the child flag and the parent (the
  // linked editor; its changes go to the parent only with the link flag).
  uint8_t get_KOT_is_child_editor() { return is_child_editor; }
  void set_KOT_is_child_editor(uint8_t value) { is_child_editor = value ? 1 : 0; }
  ZQ_Root *get_KOT_parent_editor() { return linked_editor; }
  void set_KOT_parent_editor(ZQ_Root *value) { set_KOT_linked_editor(value); }
  // An edited object that goes away: the editor lets go of it.
  void KOT_release_edited_object(ZQ_Root *object) { KOT_forget_object(object); }
  uint8_t get_KOT_has_return_editor() { return has_return_editor; }
  void set_KOT_has_return_editor(uint8_t value) { has_return_editor = value; }
  ZQ_Root *get_KOT_return_editor() { return return_editor; }
  // Stores the editor and sets has_return_editor.
  void set_KOT_return_editor(ZQ_Root *value) { return_editor = value, has_return_editor = 1; }
  void set_KOT_return_editor_only(ZQ_Root *value) { return_editor = value; }
  uint8_t get_KOT_fills_window() { return fills_window; }
  void set_KOT_fills_window(uint8_t value) { fills_window = value; }
  uint32_t get_KOT_target_kind() { return target_kind; }
  void set_KOT_target_kind(uint32_t value) { target_kind = value; }
  ZQ_Root *get_KOT_user_facility() { return user_facility; }
  uint32_t get_KOT_editor_index() { return editor_index; }
  KOT_Editor_Information *get_KOT_editor_information() { return editor_information; }
  uint8_t get_KOT_kind_change_in_progress() { return kind_change_in_progress; }

 protected:
  ~KOT_Editor() override;
};

extern "C" {
// The editors of every component class of `editor_class`'s information
// record (its class operation get_KOT_class_editor_information) are
// detached from the object through the facility; nothing without a record.
// An editor class that declares its own KOT_release_editors_of:facility:
// is asked through it instead.
void KOT_detach_editors_of_editor_class(ZQ_Class *editor_class, ZQ_Root *object, ZQ_Root *facility);
// The walk itself, without asking the class.
void KOT_release_editors_of_editor_record(ZQ_Class *editor_class, ZQ_Root *object, ZQ_Root *facility);
// The same walk showing the object: the facility's inspector controller for
// the object (KOT_inspector_controller_reusing:for:) shows it
// (KOT_show_object:editor:) with the facility's editor of each component
// class belonging to that controller (KOT_editor_of_class:for_object: with
// the controller as owner); without a controller no editor is made.
void KOT_show_object_with_editor_class(ZQ_Class *editor_class, ZQ_Root *object, ZQ_Root *facility);
}
