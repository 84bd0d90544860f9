// The base of every control behaviour: the qualifier of an engine-drawn
// graphic that acts as a control while the pointer is over it. It keeps
// target and action, the panel session a selector panel runs while it
// edits the value, the description of the value the panels need, the
// message shown near the pointer and the disabled look. Beside it the
// delegate protocol and the name-registry protocol, both with empty
// default operations.
#pragma once

#include "engine/controls/hk_control_keys.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "foundation/text/kof_units.h"

class KOF_String;
class KOF_Units;
class KOT_Application_Edit_Object;
class KOT_Cursor_Selector;
class KOF_Widestring;

// The panel session of a control.
enum HK_Panel_Session_State : uint32_t {
  HK_PANEL_SESSION_NONE = 0,
  HK_PANEL_SESSION_OPEN = 1,   // a panel edits the value; actions are not sent
  HK_PANEL_SESSION_ENDED = 2,  // the next action (the closing panel's) is skipped once
};

// How a control redisplays itself.
enum HK_Redisplay_Mode : uint32_t {
  HK_REDISPLAY_NONE = 0,
  HK_REDISPLAY_RECTANGLE = 1,       // the display layer shows the graphic rectangle
  HK_REDISPLAY_GRAPHIC = 2,         // the page redisplays the graphic
  HK_REDISPLAY_UPDATE_RECTANGLE = 3,  // geometry and data first, then as 1 (and 1 after)
  HK_REDISPLAY_UPDATE_GRAPHIC = 4,    // geometry and data first, then as 2 (and 2 after)
};

// Control types the event hook writes through set_HK_modifier_mode:.
enum HK_Control_Type : uint32_t {
  HK_CONTROL_TYPE_PLAIN = 1,
  HK_CONTROL_TYPE_OPTION = 2,  // the Option key is held
};

// The message panel's phases.
enum HK_Message_Phase : uint32_t {
  HK_MESSAGE_HIDE = 0,
  HK_MESSAGE_ENTER = 1,
  HK_MESSAGE_SHOW = 2,
};

// The value of hover_state while the pointer is over the control.
inline constexpr uint32_t HK_HOVER_OVER = 4;
// The Option key in an event's modifier flags.
inline constexpr uint32_t HK_CONTROL_OPTION_KEY = HK_MODIFIER_OPTION;
// The message panel's kind among the cursor selector panels.
inline constexpr uint32_t HK_MESSAGE_PANEL_KIND = 103;

class HK_Control_Qualifier : public HK_Owned_Qualifier {
  ZQ_DECLARE_CLASS(HK_Control_Qualifier)

  uint8_t continuous = 1;
  uint32_t disabled_look = 0;
  ZQ_Root *delegate = nullptr;  // not owned
  ZQ_Root *target = nullptr;    // not owned
  ZQ_Selector action = nullptr;
  uint32_t tag = UINT32_MAX;
  uint32_t control_type = 0;
  uint32_t event_kind = 0;
  uint32_t change_kind = 0;
  uint32_t command_number = 0;
  uint32_t segment_shape = 0;
  uint32_t button_type = 0;
  ZQ_Root *formatter = nullptr;    // not owned
  ZQ_Root *value_owner = nullptr;  // not owned
  KOF_Unit value_type = {};
  uint32_t redisplay_mode = HK_REDISPLAY_GRAPHIC;
  uint32_t panel_session_state = HK_PANEL_SESSION_NONE;
  ZQ_Root *pending_selector = nullptr;  // not owned
  KOF_Widestring *message_text = nullptr;  // owned; nil when empty
  KOF_String *tool_tip = nullptr;          // owned UTF-8; nil when none
  ZQ_Root *cursor_set = nullptr;  // cached while installed; not owned
  KOF_Units *units = nullptr;     // the document's; not owned
  uint32_t hover_state = 0;
  uint32_t tracking_state = 0;
  KOT_Point pointer_point = {};
  KOT_Point press_point = {};
  KOT_Point last_point = {};
  uint32_t pressed_key = 0;

  // The largest finite double: a control without a value.
  static double HK_no_value();

  HK_Control_Qualifier *HK_init_with_public_graphic(ZQ_Root *public_object) override;

  // ---- Binding ----
  // Binds to the public object (nil unbinds), takes the slot from its
  // previous behaviour and stores and retains this one in it.
  virtual void HK_attach_public_graphic(ZQ_Root *public_object);
  // Serves a graphic without a public object (context menus).
  virtual void HK_attach_owner_graphic(KOT_Graphic_Master *graphic);
  // Takes the place of the public object's current behaviour.
  virtual void HK_replace_qualifier_of(ZQ_Root *public_object);
  virtual void HK_take_appearance_from(HK_Control_Qualifier *other);
  // Re-applies this one's enabled look when it differs from the other's
  // (nil: as if the other were disabled, ending enabled).
  virtual void HK_take_enabled_from(HK_Control_Qualifier *other);

  // ---- Enabling and look ----
  virtual void set_HK_control_enabled(uint8_t value);
  void HK_redisplay_control() override;
  // The panels' name for the same.
  void HK_refresh_control() { HK_redisplay_control(); }
  virtual void set_HK_modifier_mode(uint32_t type);
  virtual void HK_set_theme_behavior_component(uint32_t style, uint32_t component);
  virtual void HK_fit_to_contents();
  virtual void HK_set_frame(KOT_Rectangle frame);

  // ---- Action and panels ----
  virtual void HK_send_action();
  // Sends the action whatever the panel session.
  virtual void HK_perform_action();
  virtual void HK_begin_panel_session();
  virtual void HK_end_panel_session();

  // ---- Message ----
  virtual void set_HK_message_text(KOF_Widestring *text);
  // What the control does (and, for a toggle, what its state means), as
  // a page writer shows it over the control: a copy is kept; nil or empty
  // clears it.
  void set_HK_tool_tip(KOF_String *text);
  KOF_String *get_HK_tool_tip() const { return tool_tip; }
  virtual void HK_show_message_phase(KOT_Event_Record *event, uint32_t phase);

  // ---- Event protocol ----
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  void HK_mouse_moved(KOT_Event_Record *event) override;
  void HK_mouse_entered(KOT_Event_Record *event) override;
  void HK_mouse_exited(KOT_Event_Record *event) override;
  void HK_key_down(KOT_Event_Record *event) override;
  void HK_key_up(KOT_Event_Record *event) override;
  void HK_release_to_owner(KOT_Event_Record *event) override;
  void HK_install_in_edit_part() override;
  void HK_hide_readout() override;

  // ---- Accessors ----
  uint8_t get_HK_is_continuous() const { return continuous; }
  void set_HK_is_continuous(uint8_t value) { continuous = value; }
  uint32_t get_HK_disabled_look() const { return disabled_look; }
  void set_HK_disabled_look(uint32_t value) { disabled_look = value; }
  ZQ_Root *get_HK_delegate() const { return delegate; }
  void set_HK_delegate(ZQ_Root *value) { delegate = value; }
  ZQ_Root *get_HK_target() const { return target; }
  void set_HK_target(ZQ_Root *value) { target = value; }
  ZQ_Selector get_HK_action() const { return action; }
  void set_HK_action(ZQ_Selector value) { action = value; }
  uint32_t get_HK_tag() const { return tag; }
  void set_HK_tag(uint32_t value) { tag = value; }
  uint32_t get_HK_modifier_mode() const { return control_type; }
  void set_HK_stored_modifier_mode(uint32_t value) { control_type = value; }
  uint32_t get_HK_event_kind() const { return event_kind; }
  void set_HK_event_kind(uint32_t value) { event_kind = value; }
  uint32_t get_HK_change_kind() const { return change_kind; }
  void set_HK_change_kind(uint32_t value) { change_kind = value; }
  uint32_t get_HK_command_number() const { return command_number; }
  void set_HK_command_number(uint32_t value) { command_number = value; }
  uint32_t get_HK_segment_shape() const { return segment_shape; }
  void set_HK_segment_shape(uint32_t value) { segment_shape = value; }
  uint32_t get_HK_button_type() const { return button_type; }
  void set_HK_button_type(uint32_t value) { button_type = value; }
  ZQ_Root *get_HK_formatter() const { return formatter; }
  void set_HK_formatter(ZQ_Root *value) { formatter = value; }
  ZQ_Root *get_HK_value_owner() const { return value_owner; }
  void set_HK_value_owner(ZQ_Root *value) { value_owner = value; }
  KOF_Unit get_HK_value_type() const { return value_type; }
  void set_HK_value_type(KOF_Unit value) { value_type = value; }
  uint32_t get_HK_redisplay_mode() const { return redisplay_mode; }
  void set_HK_redisplay_mode(uint32_t value) { redisplay_mode = value; }
  // The panels' name: 0 normal, 1 and 2 draw every change at once.
  void set_HK_immediate_display(uint32_t value) { set_HK_redisplay_mode(value); }
  uint32_t get_HK_panel_session_state() const { return panel_session_state; }
  ZQ_Root *get_HK_pending_selector() const { return pending_selector; }
  // The panel session as the status bar asks for it: its state (1 while
  // the panel is open) and the panel that session shows.
  uint32_t get_HK_session_state() const { return panel_session_state; }
  ZQ_Root *get_HK_session_panel() const { return pending_selector; }
  KOF_Widestring *get_HK_message_text() const { return message_text; }
  uint32_t get_HK_hover_state() const { return hover_state; }
  uint32_t get_HK_tracking_state() const { return tracking_state; }
  void set_HK_tracking_state(uint32_t value) { tracking_state = value; }
  // Starts (1) or stops (0) tracking the pointer.
  void HK_set_tracking(uint8_t value) { tracking_state = value; }
  ZQ_Root *get_HK_cursor_set() const { return cursor_set; }

 protected:
  ~HK_Control_Qualifier() override;
  // The control behaviour of the graph the control graphic belongs to.
  HK_Control_Qualifier *graph_behaviour() const;
  void cache_from_document();
  // The target performs the action with the public object.
  void perform_target_action();
  // Sends the selector to the delegate with this behaviour when it answers it.
  void tell_delegate(const char *selector);
  // Opens the panel of the class (its registered implementation) for this
  // control: the selector manager closes its open panels, the delegate is
  // told, the panel presents (a calculator kind other than 0 is set up
  // first); a presented panel holds the session. Without a selector
  // manager the session state becomes 0.
  void open_value_panel(ZQ_Class *panel_class, uint32_t calculator_kind, bool for_stepper);

  // ---- Shared by the value controls ----
  // The read-out panel (variant 103 of the cursor selector) when its
  // dismiss kind is not 0, else nil.
  KOT_Cursor_Selector *active_readout_panel();
  // The event's location in the owner's data coordinates, stored as
  // pointer_point.
  KOT_Point data_point_for(KOT_Event_Record *event);
  // The cursor through the cursor set, falling back to the arrow or (when
  // asked) the selection cursor; nothing without a cursor set.
  void show_control_cursor(ZQ_Root *cursor, bool selection_fallback);
  // The cursor made current without touching the system cursor.
  void make_cursor_current(ZQ_Root *cursor);
  // The owner edit part's current cursor.
  ZQ_Root *owner_current_cursor() const;
  // The pointer goes back to the owner, whose public object gets the release.
  void release_and_pass_up(KOT_Event_Record *event);
  // The public graphic resets its hit parameters and the owner's edit part
  // hit-tests the event; answers the graphic hit.
  KOT_Graphic_Master *hit_graphic_for(KOT_Event_Record *event);
  // The formatter's number kind, 0 without a formatter.
  uint32_t formatter_number_kind() const;
  // The application edit object of the document's user facility (through
  // its application companion); nil without one.
  KOT_Application_Edit_Object *application_edit() const;
  // The text goes into the owner edit part's message text buffer; nil when
  // the edit part has none.
  KOF_String *write_message_buffer(const KOF_String *text);
  // Writes the text as the message and shows the panel's read-out graphic:
  // how 0 at the pointer, 1 at the cursor, 2 at the selection.
  void show_readout_text(KOT_Cursor_Selector *panel, KOT_Event_Record *event, const KOF_String *text, int how);
  static void set_graphic_emphasis(KOT_Graphic_Master *graphic, uint32_t code);
  static uint32_t first_key_of(KOT_Event_Record *event);
};

// The delegate protocol: a delegate is told only what it answers.
class HK_Control_Delegate : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Control_Delegate)
  virtual void HK_control_did_begin_panel(ZQ_Root *behaviour);
  virtual void HK_control_did_end_panel(ZQ_Root *behaviour);
};

// The name-registry protocol of objects that register named graphics.
class HK_Name_Registry : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Name_Registry)
  // register:withName:recursionIndex: (sent by name).
  virtual void register_with_name_recursion_index(ZQ_Root *object, KOF_String *name, uint32_t index);
  virtual void KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_graphic_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_public_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
};

// Hands a named graphic to a registry: a name registry directly, any other
// receiver (an inspector or sub-inspector) through the connection it
// answers by name (`selector`, "KOI_connect_public_control:named:context:"
// or "KOI_connect_view:named:context:"); nothing for one that answers
// neither.
void HK_connect_to_name_registry(ZQ_Root *receiver, const char *selector, ZQ_Root *graphic, KOF_String *name,
                                 uint32_t context);
