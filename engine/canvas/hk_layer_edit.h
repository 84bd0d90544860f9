// The edit part of every layer graphic: it hit-tests the layer's children
// (front-most first, an exact hit before a hit within the tolerance),
// keeps the selection in selection order, routes the page's event records
// by interaction mode through the attached event qualifier, runs click
// selection and the move of the selection, forwards changes to the
// children and the selection, and archives its label and content index.
#pragma once

#include "engine/canvas/hk_tool_source.h"
#include "engine/parts/hk_last_state_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_graphic_edit.h"

#include <string>
#include <vector>

class KOF_Bytes;
class HK_Coordinate_Mapping;
class HK_Edit_Commands;
class HK_Graphic_List;
class HK_Hit_Test_Context;
class HK_Layer_Commands;
class HK_Layer_Content_Index;
class HK_Layer_Pasteboard_Provider;
class HK_Position_Readout;
class KOF_Widestring;
class KOT_Event_Record;
class KOT_Bounds_Draw_Pair;
class KOT_Timer_Source;

// Who gets a layer's events.
enum HK_Interaction_Mode : uint32_t {
  HK_INTERACTION_QUALIFIER_ONLY = 0,  // the attached event qualifier alone
  HK_INTERACTION_EDITING = 1,
  HK_INTERACTION_PALETTE = 2,         // graphics are dragged out as copies
  HK_INTERACTION_GRAPHIC_EDIT = 3,    // the active graphic in its own edit mode
  HK_INTERACTION_ENTER_GRAPHIC_EDIT = 4,  // becomes 3 at the next press
  HK_INTERACTION_QUALIFIER_ONLY_TOO = 5,
};

// The kinds of events the layer asks its event qualifier about are the
// protocol's (hk_qualifier_codes.h).

// What a press in the layer started.
enum HK_Tracking_State : uint32_t {
  HK_TRACKING_IDLE = 0,
  HK_TRACKING_DRAG_CREATE = 1,
  HK_TRACKING_RESIZING = 2,
  HK_TRACKING_MOVING = 3,
  HK_TRACKING_GRAPHIC_EDITING = 4,
  HK_TRACKING_LOCKED_PRESS = 5,
  HK_TRACKING_RUBBER_BAND = 1001,
  HK_TRACKING_MAGNIFYING = 1002,
};

// Step types of a layer's history; 2 and 12 hold the present and count
// as 1 and 11 when kinds are compared.
enum HK_Layer_History_Type : uint32_t {
  HK_LAYER_HISTORY_ELEMENT = 1,   // the last-state snapshot
  HK_LAYER_HISTORY_ELEMENT_NOW = 2,
  HK_LAYER_HISTORY_SORT = 11,     // the content index
  HK_LAYER_HISTORY_SORT_NOW = 12,
  // The page of the root layer's view: its size, orientation and margins,
  // as its view edit part tells them (HK_page_state_text).
  HK_LAYER_HISTORY_PAGE = 21,
};

// The plain keys the layer answers (first character of a key event).
enum HK_Layer_Key : uint32_t {
  HK_LAYER_KEY_TAB = 9,
  HK_LAYER_KEY_ESCAPE = 27,
  HK_LAYER_KEY_DELETE = 127,
  HK_LAYER_KEY_UP_ARROW = 0xF700,
  HK_LAYER_KEY_DOWN_ARROW = 0xF701,
  HK_LAYER_KEY_LEFT_ARROW = 0xF702,
  HK_LAYER_KEY_RIGHT_ARROW = 0xF703,
  HK_LAYER_KEY_FORWARD_DELETE = 0xF728,
};

// Variants of the cursor-selector panel the layer shows its pointer
// message in; 0 and 101 show no name line.
enum HK_Pointer_Panel_Variant : uint32_t {
  HK_POINTER_PANEL_PLAIN = 0,
  HK_POINTER_PANEL_EDITING = 1,
  HK_POINTER_PANEL_BARE = 101,
  HK_POINTER_PANEL_PALETTE = 102,
};

// Values of the event record's handled mark.
enum HK_Handled_Mark : uint32_t {
  HK_EVENT_HANDLED = 1,
  HK_EVENT_TRACKED = 2,  // the press starts a tracking the layer owns
};

class HK_Kind_Descriptor;

class HK_Layer_Edit : public HK_Graphic_Edit, public HK_Layer_Edit_Interface {
  ZQ_DECLARE_CLASS(HK_Layer_Edit)

  HK_Graphic_List *selection_list = nullptr;  // owned list, graphics not owned
  uint32_t interaction_mode = HK_INTERACTION_EDITING;
  KOT_Graphic_Master *active_graphic = nullptr;
  KOT_Graphic_Master *active_layer = nullptr;
  KOT_Graphic_Master *focus_graph = nullptr;
  HK_Position_Readout *unit_scale = nullptr;  // the owner's; not owned
  KOT_Graphic_Master *enclosing_graph = nullptr;
  ZQ_Root *graph_magnifier = nullptr;
  uint32_t paste_change_count = 0;

  // The layer's tool entry (the palette's selection tool: its title and
  // the "HKF_Selection" picture), made and finished once.
  static HK_Kind_Descriptor *HK_kind_descriptor();
  uint32_t paste_repeat_count = 0;
  uint32_t paste_anchor_index = 0;
  ZQ_Root *event_qualifier = nullptr;  // not owned
  KOT_Graphic_Master *hit_graphic = nullptr;
  KOT_Graphic_Master *saved_hit_graphic = nullptr;
  int32_t hit_index = -1;
  int32_t saved_hit_index = -1;
  uint8_t did_focus = 0;
  KOT_Cursor_Selector *message_selector = nullptr;  // not owned
  HK_Hit_Test_Context *hit_test_context = nullptr;  // owned
  KOF_Widestring *label_text = nullptr;             // owned
  KOF_String *message_text = nullptr;               // owned
  KOF_String *status_text = nullptr;                // owned
  HK_Layer_Content_Index *content_index = nullptr;  // owned
  KOT_Graphic_Master *selection_hit_graphic = nullptr;
  uint32_t emphasis_limit = 60;
  uint32_t emphasis_counter = 0;
  KOT_Graphic_Master *previous_active_graphic = nullptr;
  // The active graphic a history walk chose (compared only, never used).
  KOT_Graphic_Master *walk_active_graphic = nullptr;
  uint32_t rubber_band_count = 0;
  // The selection's reference rectangles at the start of a move.
  std::vector<KOT_Rectangle> move_rectangles;
  uint8_t pointer_inside = 0;  // 2 while the pointer left the view during a press
  uint8_t press_seen = 0;
  uint32_t navigator_index = 0;
  HK_Layer_Edit *navigator_inner = nullptr;  // the nested layer being walked; not owned
  uint32_t tracking_state = HK_TRACKING_IDLE;
  KOT_Point drag_start = {0, 0};
  KOT_Point drag_last = {0, 0};
  uint8_t did_move = 0;
  HK_Last_State_Interface *last_state = nullptr;  // owned
  KOT_Graphic_Master *emphasized_graphic = nullptr;
  KOT_Graphic_Master *highlight_graphic = nullptr;  // owned
  KOT_Graphic_Master *rubber_band_graphic = nullptr;  // owned
  KOT_Timer_Source *emphasis_timer = nullptr;      // owned, repeating 0.1 s
  KOT_Timer_Source *emphasis_end_timer = nullptr;  // owned, one-shot 1 s
  // The vertex-index passes before and after the children, cached apart
  // while the children are cached one by one.
  KOT_Bounds_Draw_Pair *before_draw_pair = nullptr;  // owned
  KOT_Bounds_Draw_Pair *after_draw_pair = nullptr;   // owned
  // What the keys and the context menu run; retained.
  HK_Layer_Commands *layer_commands = nullptr;
  HK_Edit_Commands *edit_commands = nullptr;  // owned
  // What copy services ask for promised types; owned, made at the first copy.
  HK_Layer_Pasteboard_Provider *pasteboard_provider = nullptr;
  ZQ_Root *drag_helper = nullptr;  // owned, made on the first dragging call

  // The selection list, the hit-test context and the label; the owner
  // graphic's edit part lends its unit scale, enclosing graph and magnifier.
  HK_Layer_Edit *KOT_init_with_master(ZQ_Root *master) override;
  // Makes what is missing: the content index, the last-state snapshot,
  // the two text buffers and the layer and edit commands.
  void HK_ensure_edit_helpers();

  // ---- What graphics, the layer and its indexes ask ----
  HK_Graphic_List *get_HK_graphic_list() override { return selection_list; }
  // A plain store; the list before is released.
  void set_HK_graphic_list(HK_Graphic_List *list) override;
  ZQ_Root *get_HK_content_index() override;
  KOT_Graphic_Master *get_HK_active_sublayer() override { return active_layer; }
  HK_Position_Readout *get_HK_unit_scale() override { return unit_scale; }
  void set_HK_unit_scale(HK_Position_Readout *scale) override { unit_scale = scale; }
  ZQ_Root *get_HK_graph_magnifier() override { return graph_magnifier; }
  void set_HK_graph_magnifier(ZQ_Root *magnifier) override { graph_magnifier = magnifier; }
  KOT_Graphic_Master *get_HK_focused_graphic() override { return active_graphic; }
  void set_HK_focused_graphic(KOT_Graphic_Master *graphic) override {
    active_graphic = graphic;
    walk_active_graphic = nullptr;
  }
  // The graphic whose own history Undo and Redo walk: the active graphic
  // when a click (or the caller) chose it; none when a history walk made
  // it active, so that the next Undo goes on through the layer's history.
  KOT_Graphic_Master *get_HK_history_graphic() const {
    return active_graphic == walk_active_graphic ? nullptr : active_graphic;
  }
  KOF_String *get_HK_message_text_buffer() override;
  KOT_Cursor_Selector *get_HK_message_selector() override { return message_selector; }
  void set_HK_message_selector(KOT_Cursor_Selector *panel) { message_selector = panel; }
  // The status text, made with room for 128 characters on first use.
  KOF_String *get_HK_status_text_buffer();
  KOF_Widestring *get_HK_layer_label() const { return label_text; }
  // The layer's help (identification) text, archived with the layer.
  KOF_Widestring *get_HK_help_text() const { return label_text; }
  KOT_Graphic_Master *get_HK_enclosing_graph() const { return enclosing_graph; }
  void set_HK_enclosing_graph(KOT_Graphic_Master *graph) { enclosing_graph = graph; }
  KOT_Graphic_Master *get_HK_active_layer() const { return active_layer; }
  void set_HK_active_layer(KOT_Graphic_Master *layer) { active_layer = layer; }
  // The child layer that becomes this layer's active one.
  void set_HK_active_child_layer(KOT_Graphic_Master *layer) { active_layer = layer; }
  KOT_Graphic_Master *get_HK_focus_graph() const { return focus_graph; }
  void set_HK_focus_graph(KOT_Graphic_Master *graph) { focus_graph = graph; }
  // The focus record of the graph by the name the graph's focusing uses.
  KOT_Graphic_Master *get_HK_focused_graph() const { return focus_graph; }
  // The graph the user works in: the graph focused in this layer.
  KOT_Graphic_Master *get_HK_current_graph() const { return focus_graph; }
  void set_HK_focused_graph(KOT_Graphic_Master *graph) { focus_graph = graph; }
  // The names a graph's edit part uses: the inner layer of a graph that is
  // focused (the active sub-layer) and the graph that focused this layer.
  KOT_Graphic_Master *get_HK_focused_layer() const { return active_layer; }
  void set_HK_focused_layer(KOT_Graphic_Master *layer) { active_layer = layer; }
  KOT_Graphic_Master *get_HK_focusing_graph() const { return focus_graph; }
  void set_HK_focusing_graph(KOT_Graphic_Master *graph) { focus_graph = graph; }
  ZQ_Root *get_HK_event_qualifier() const { return event_qualifier; }
  void set_HK_event_qualifier(ZQ_Root *qualifier) { event_qualifier = qualifier; }
  uint32_t get_HK_interaction_mode() const { return interaction_mode; }
  void set_HK_interaction_mode(uint32_t mode) { interaction_mode = mode; }
  uint32_t get_HK_tracking_state() const { return tracking_state; }
  void set_HK_tracking_state(uint32_t state) { tracking_state = state; }
  KOT_Graphic_Master *get_HK_hit_graphic() const { return hit_graphic; }
  void set_HK_hit_graphic(KOT_Graphic_Master *graphic) { hit_graphic = graphic; }
  int32_t get_HK_hit_index() const { return hit_index; }
  KOT_Graphic_Master *get_HK_saved_hit_graphic() const { return saved_hit_graphic; }
  KOT_Graphic_Master *get_HK_selection_hit_graphic() const { return selection_hit_graphic; }
  uint8_t get_HK_did_focus() const { return did_focus; }
  uint32_t get_HK_emphasis_limit() const { return emphasis_limit; }
  uint32_t get_HK_emphasis_counter() const { return emphasis_counter; }

  // ---- Forwarding to the children and the selection ----
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  void HK_set_user_facility(ZQ_Root *facility) override;
  // Forgets the active and hit graphics, then every child resets.
  void KOT_reset_edit_state();
  uint8_t HK_set_highlight(uint32_t value) override;
  uint8_t HK_set_emphasis(uint32_t value) override;
  void HK_begin_change() override;
  // Only a change that happened (kind 1) reaches the selection.
  void HK_end_change(uint32_t kind) override;
  // The graphic picked last takes the font alone, else every selected one;
  // refitting, the layer then draws from its sources again.
  void HK_set_label_font_refit(ZQ_Root *font, uint8_t refit) override;
  // The picked graphic's font, else the first a selected graphic has, from
  // the last selected back.
  ZQ_Root *HK_vertex_index_helper_font() override;

  // ---- Selection ----
  void HK_select_all();
  void HK_deselect_all();
  // The one graphic of this layer selected and made the active one, as a
  // click on it makes it (nothing for a graphic the layer does not hold).
  void HK_pick_graphic(KOT_Graphic_Master *graphic);
  // The graphics that the element steps from `from` up to (not including)
  // `to` name selected, as after a click (the one of them made the active
  // graphic, chosen by a walk: the layer keeps the history); the selection
  // stays as it is where those steps name none. The count selected.
  uint32_t HK_pick_graphics_changed_from_step_to(uint32_t from, uint32_t to);
  void HK_deactivate_selection();
  void KOT_clear_selection_flags() override;
  void KOT_child_did_become_active(ZQ_Root *child) override;
  // A layer child became active: it is the active layer, no child graphic
  // is active, and the activation goes on to the owner graphic.
  void set_KOT_active_layer(ZQ_Root *layer) override;
  uint8_t KOT_show_in_inspector(ZQ_Root *inspector) override;
  void HK_prototypes_menu_title(KOF_Widestring *title) override;
  // The edit part of the next child in the navigator, nil at the end.
  ZQ_Root *KOT_next_navigator_child();
  // The navigator's walk: every child in turn (the navigator skips those
  // it cannot inspect); a nested layer is walked in its place, so the
  // graphics of a page's overlay layers are the page's top level.
  ZQ_Root *HK_next_navigable_child() override;
  // The layer's drop target (an HK_Drag_Destination made on first use).
  ZQ_Root *KOT_handle_dragging_info(ZQ_Root *info);
  // What the drop target and drag source ask of the layer.
  KOT_Page_Layer *HK_page_layer_of_layer() const { return edit_page_layer(); }
  KOT_Controls_Holder *HK_document_of_layer() const { return edit_document(); }
  ZQ_Root *HK_cursor_set_of_layer() const { return document_cursor_set(); }

  // ---- Hit tests ----
  // Children front to back without tolerance, then again with it.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  // The event's location mapped into the layer, then KOT_hit_test:.
  uint8_t HK_hit_test_event(KOT_Event_Record *event);
  uint8_t HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) override;
  // The last selected graphic whose handle is at the view point.
  uint8_t HK_hit_test_selection_at(KOT_Event_Record *event, KOT_Point point);
  void KOT_save_hit_results() override;

  // ---- Graph focus ----
  // Ends the focus of the graph that focused this layer (nothing when no
  // graph did): the graph's edit part and its owner layer's forget the
  // focused layer, the page's root layer is the graph's owner again, this
  // layer's selection is cleared, the page redisplays and the inspector
  // shows the owner layer's active graphic. A double click in the layer
  // (or Escape) comes here; the record (may be nil) is marked handled.
  void HK_end_graph_focus(KOT_Event_Record *record);

  // ---- Events ----
  // A double click (click count 2 or more) ends the focus of the graph
  // that focused this layer, or goes to the active graphic when its edit
  // part takes presses itself (a graph focuses there).
  uint8_t KOT_window_mouse_down_using_record(KOT_Event_Record *record);
  uint8_t KOT_window_mouse_up_using_record(KOT_Event_Record *record);
  uint8_t KOT_window_mouse_dragged_using_record(KOT_Event_Record *record);
  void KOT_window_mouse_moved_using_record(KOT_Event_Record *record);
  void KOT_window_mouse_entered_using_record(KOT_Event_Record *record);
  void KOT_window_mouse_exited_using_record(KOT_Event_Record *record);
  void KOT_window_scroll_wheel_using_record(KOT_Event_Record *record);
  // The press of interaction mode 1: handle grab, click selection and the
  // move, else (empty space) nothing here.
  void HK_edit_mouse_down(KOT_Event_Record *record);
  void HK_grab_hit_handle(KOT_Event_Record *record);
  // The press of interaction mode 3: selection, then the active graphic's
  // own event-record editing.
  void HK_edit_graphic_mouse_down(KOT_Event_Record *record);
  void HK_select_at_event(KOT_Event_Record *record);
  // Press, drags and release of moving the selection; answers whether
  // anything moved.
  uint8_t HK_drag_move_selection(KOT_Event_Record *record);
  // Press, drags and release of the rubber band: children inside it are
  // selected (deselected with Option), those outside deselected unless
  // Shift is held.
  void HK_drag_select(KOT_Event_Record *record);
  // Press, drags and release of creating the selector's chosen kind by
  // dragging: a "Create " sort step, the new graphic active and sized by
  // its own edit part; a release without a size leaves nothing behind.
  void HK_drag_create(KOT_Event_Record *record);
  // The "Can Not Drag Create" alert's answer (nothing more to do).
  void HK_alert_did_end(ZQ_Root *alert);
  // Places an image that waited for its picture (see HK_Image_File_Request)
  // as the image tool's creation: one "Create Image" step, the image
  // active and shown in the inspector. Takes the caller's reference.
  void HK_place_waiting_image(KOT_Graphic_Master *image);
  // The translucent rectangle shown while the band is dragged, made on
  // first use and bound to the layer's current subcoordinate.
  KOT_Graphic_Master *get_HK_rubber_band_graphic();

  // ---- Magnify and palette ----
  // The press, drags and release of magnifying: the graph magnifier's edit
  // part, owned by this layer's master for the gesture, gets each event.
  void HK_magnify(KOT_Event_Record *record);
  // The press of interaction mode 2: a graphic with a drag type under it is
  // dragged out as a copy by a new drag session; answers whether one began.
  uint8_t HK_palette_mouse_down(KOT_Event_Record *record);

  // ---- Pointer messages, keys and the context menu ----
  // Fills the panel's title, name and status lines with what a press at the
  // event would do and sets the matching cursor (without a panel only the
  // cursor).
  void HK_describe_pointer_for_event(KOT_Cursor_Selector *panel, KOT_Event_Record *record);
  // The cursor panel asks before it composes its text: the pointer's
  // messages for the event go into its lines.
  void HK_fill_cursor_readout_event(ZQ_Root *panel, ZQ_Root *event);
  // The status refresh on modifier changes: by tracking state to the active
  // graphic, the magnifier, or the current cursor / pointer message.
  void HK_show_status_text(ZQ_Root *event_source) override;
  // Pointer motion: the panel of the mode shows its read-out, else the
  // pointer is described; nil dismisses the current panel.
  void HK_update_pointer_message(KOT_Event_Record *record);
  // The layer commands' questions to the qualifier (group 122): whether
  // the command is enabled and may run (YES without a qualifier), and the
  // notice after it ran (10122).
  uint8_t HK_validate_layer_command(uint32_t number);
  uint8_t HK_should_perform_layer_command(uint32_t number);
  void HK_did_perform_layer_command(uint32_t number);
  uint8_t KOT_window_perform_key_equivalent_using_record(KOT_Event_Record *record);
  void KOT_window_key_down_using_record(KOT_Event_Record *record);
  void KOT_window_key_up_using_record(KOT_Event_Record *record);
  void KOT_window_flags_changed_using_record(KOT_Event_Record *record);
  // The layer's menu at the event's location (the active graphic's own in
  // its edit mode); nil over empty space while graphics are selected.
  HK_Context_Menu *HK_build_context_menu(ZQ_Root *event) override;
  // Whether the menu may offer to switch the view's scrolling.
  uint8_t HK_may_toggle_scrolling();
  // The arrow cursor; the current cursor is forgotten.
  void HK_reset_cursor();
  void HK_forget_selector(ZQ_Root *panel);
  HK_Layer_Commands *get_HK_layer_commands() const { return layer_commands; }
  void set_HK_layer_commands(HK_Layer_Commands *commands);
  HK_Edit_Commands *get_HK_edit_commands() const { return edit_commands; }

  // ---- Pasteboard, paste and drop ----
  // The selection on the copy service: the definition archive written now,
  // text and images (by the representation helper's image type) promised.
  // Nothing for an empty selection or an empty archive.
  void HK_write_selection_to(ZQ_Root *copy_service);
  // A promised type is asked for: made from the definition on the service.
  void KOT_provide_data_copy_service(uint32_t type, ZQ_Root *copy_service);
  // Another owner took the pasteboard: nothing to do.
  void KOT_provider_lost_pasteboard(ZQ_Root *copy_service);
  // A new list of the graphics on the service (the caller owns it and one
  // reference of each graphic), nil with the service's read status set.
  HK_Graphic_List *HK_read_graphics_from(ZQ_Root *copy_service);
  // Inserts the graphics on the service, selected and offset one paste step
  // further each time the same contents are pasted again ("Paste", or
  // "Drop" from the drop service); "Can Not Paste" when there are none.
  void HK_paste_from_pasteboard(ZQ_Root *copy_service);
  // The document's copy service, else its user facility's; the drop
  // service the document names, else the shared drag service.
  ZQ_Root *get_HK_copy_service() const;
  ZQ_Root *get_HK_drop_copy_service() const;
  uint32_t get_HK_paste_change_count() const { return paste_change_count; }
  void set_HK_paste_change_count(uint32_t value) { paste_change_count = value; }
  uint32_t get_HK_paste_repeat_count() const { return paste_repeat_count; }
  void set_HK_paste_repeat_count(uint32_t value) { paste_repeat_count = value; }
  // The pastes made since the clipboard changed, as the editors reset it.
  void set_HK_paste_count(uint32_t value) { set_HK_paste_repeat_count(value); }
  uint32_t get_HK_paste_anchor_index() const { return paste_anchor_index; }
  void set_HK_paste_anchor_index(uint32_t value) { paste_anchor_index = value; }

  // ---- History ----
  HK_Last_State_Interface *get_HK_last_state() const { return last_state; }
  // The inspectors' name of the same: the snapshot of a grouped change.
  HK_Last_State_Interface *get_HK_history_snapshot() const { return last_state; }
  // Element steps (1, 2) archive the snapshot, sort steps (11, 12) the
  // content index; a change of kind writes a "Transition" step first.
  uint8_t HK_record_history_type(KOF_Widestring *title, uint32_t type) override;
  // Records an element step naming the graphic of this layer whose own
  // newest step holds it as it is before a change about to be made (a
  // table's store records that step when its cells are edited), so that
  // the layer's Undo takes the change back whatever is selected.
  uint8_t HK_record_step_naming_graphic_titled(KOT_Graphic_Master *graphic, KOF_Widestring *title);
  // Records the present first when the last step does not hold it (so one
  // step back from the present undoes exactly the last change), then
  // applies the target and, for every change of kind on the way, the
  // nearest step of the other kind before it. The current step changes
  // nothing.
  uint8_t HK_apply_history_step_mode(uint32_t step, uint32_t mode) override;
  uint32_t KOT_history_command_count(uint32_t command, uint32_t count) override;
  // Bounds the history of the layer and its graphics: the oldest steps of
  // the layer go until at most `steps` remain and the histories of the
  // layer and its graphics hold at most `bytes` (0: no byte bound; see
  // KOT_HISTORY_BYTE_COUNT). A graphic's own steps that no kept step of
  // the layer returns to go with them, and the kept steps are renumbered,
  // so that every kept step undoes and redoes as before; a graphic's steps
  // that no layer step names keep at most as many as the layer keeps. The
  // step shown and the steps after it stay. Answers the layer steps dropped.
  uint32_t HK_bound_history_steps_bytes(uint32_t steps, uint32_t bytes);

  // ---- Drawing and emphasis ----
  // The children (with the vertex-index passes around them when the draw
  // part has them), then the selection's markers while editing.
  void HK_draw_in_context(ZQ_Root *context) override;
  // The pulsing highlight over the graphic's rectangle (pages without
  // image caching only).
  void HK_draw_edit_highlight_context(ZQ_Root *graphic, HK_Drawing_Context *context) override;
  // The highlight's alpha at a pulse counter: 0 up to 0.7 and back over
  // 20 ticks.
  static double HK_emphasis_alpha(uint32_t counter);
  // The same graphic again adds 10 ticks; another starts a new pulse on a
  // 0.1 s timer; nil ends the pulse one second later.
  void HK_emphasize_graphic(ZQ_Root *graphic);
  // The navigator's page highlight of a child: the pulse on the child;
  // nil releases it (it ends a second later). Ending it stops it at once.
  void HK_highlight_graphic(ZQ_Root *graphic) { HK_emphasize_graphic(graphic); }
  void HK_end_highlight(ZQ_Root *sender) {
    (void)sender;
    HK_stop_emphasis(nullptr);
  }
  // The deep-layer browser's name for the same.
  void HK_highlight_child_at_index(int32_t index) { HK_emphasize_child_at_index(index); }
  void HK_emphasize_child_at_index(int32_t index);
  // One tick of the pulse (the timer's action).
  void HK_emphasis_tick(ZQ_Root *timer);
  // Ends the pulse; from the end timer only when no new pulse began.
  void HK_stop_emphasis(ZQ_Root *timer);
  KOT_Graphic_Master *get_HK_emphasized_graphic() const { return emphasized_graphic; }
  // The caching role the page-image cache gives the layer: 0 without
  // children; by tracking state while a gesture runs; else by the pulse,
  // and by where the master stands in the cache's list (first: cached
  // whole, later: children one by one, absent: only the listed children
  // one by one, the others rendered by the cache). 101 is never changed.
  void HK_assign_cache_role(ZQ_Root *cache);
  // The page-image cache's passes. Whole page: nothing for role 101; no
  // children: role 0; a layer whose own image is not none is rendered
  // whole (role 3); else role 1 and every child's pass. Stale pass: the
  // same, with an empty layer's image invalidated, the layer rendered whole
  // only when its own image is stale, and its own image cleared before
  // the children's passes. Focus pass: the caching role by the focus.
  void KOT_cache_all_with(ZQ_Root *cache) override;
  void KOT_cache_stale_with(ZQ_Root *cache) override;
  void KOT_cache_focus_with(ZQ_Root *cache) override { HK_assign_cache_role(cache); }
  // The layer's names for the whole-page and stale passes.
  void HK_assign_cache_role_for_refresh(ZQ_Root *cache) { KOT_cache_all_with(cache); }
  void HK_assign_cache_role_for_rebuild(ZQ_Root *cache) { KOT_cache_stale_with(cache); }
  // By role: the layer's own image (role 3), the listed children's calls
  // and the others' images (role 4, with a cache), else every child's call;
  // then the draw pairs' images. Clearing also drops the pairs and the
  // role becomes 0.
  void KOT_invalidate_cached_image(ZQ_Root *cache) override;
  void KOT_clear_cached_image(ZQ_Root *cache) override;
  KOT_Bounds_Draw_Pair *get_HK_before_draw_pair() const { return before_draw_pair; }
  KOT_Bounds_Draw_Pair *get_HK_after_draw_pair() const { return after_draw_pair; }
  // For close kinds 1 to 3 both emphasis timers end.
  void KOT_release_timers_for_close(uint32_t kind);

  // layer_label, layer_content_index, layer_label_old (read only).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Layer_Edit() override;

 private:
  HK_Graphic_List *children() const;
  // The snapshot archived by the element step, read into `into`; NO when
  // it does not read. Writing archives `from` as the step anew.
  uint8_t read_snapshot_step(uint32_t index, HK_Last_State_Interface *into);
  uint8_t write_snapshot_step(uint32_t index, HK_Last_State_Interface *from);
  // Drops the oldest `count` steps (see HK_bound_history_steps_bytes);
  // graphics' steps that no layer step names keep at most `unnamed_kept`.
  uint32_t drop_oldest_history_steps(uint32_t count, uint32_t unnamed_kept);
  // Whether a graphic here or in a layer among them holds more of its own
  // steps than the bound and the layer steps that may name them.
  bool graphics_over_steps(uint32_t steps);
  HK_Coordinate_Mapping *layer_mapping() const;
  KOT_Point map_point(KOT_Point view_point, bool snap) const;
  void clear_hit_results();
  void record_hit(KOT_Graphic_Master *child, int32_t index);
  // The qualifier's answer for the kind (YES without a qualifier).
  uint8_t ask_qualifier(uint32_t kind, KOT_Event_Record *record);
  void notify_qualifier(uint32_t kind, KOT_Event_Record *record);
  void forget_active_graphic();
  // The active graphic follows the selection a history walk left: one
  // selected graphic is the active one (its inspector shows, as after a
  // click on it); an active graphic no longer selected is forgotten.
  // After a walk the layer keeps the history (see get_HK_history_graphic).
  void follow_selection(bool after_walk);
  void show_layer_in_inspector(KOT_Graphic_Master *for_graphic);
  void redisplay_page();
  void refresh_selection_list();
  // Writes one step; `now` has an element step capture the present first.
  uint8_t write_history_step(KOF_Widestring *title, uint32_t type, bool now = false);
  // An element step of a graph's data layer is a step of the layer that
  // holds the graph too, naming the graph as a whole (its data layers
  // with it) as it is before the change: Undo walks that layer once the
  // graph's focus ends, and finds every change made inside the graph.
  void record_in_enclosing_layer(KOF_Widestring *title);
  // A press (or a key) handed to a graphic's own resizing or point
  // editing: the graphic and the count of its own steps before it. At the
  // release (after the key), a step it recorded meanwhile (its state
  // before the change) is named by a step of this layer too, so the
  // layer's history holds every edit.
  void note_pressed_graphic(KOT_Graphic_Master *graphic);
  void name_pressed_graphic_steps();
  KOT_Graphic_Master *pressed_graphic = nullptr;  // compared with the active graphic only
  uint32_t pressed_graphic_steps = 0;
  void append_history_step(KOF_Widestring *title, uint32_t type, KOF_Bytes *archive);
  uint8_t read_history_step(uint32_t index, uint32_t mode);
  // Redoes the change the element step was recorded for: each graphic it
  // names goes to its own step after the one named (what it held right
  // after the change). YES when a graphic changed.
  uint8_t redo_element_step(uint32_t index, uint32_t mode);
  // Whether the step is an element change of the user's (not a
  // "Transition" nor a step holding the present).
  bool is_element_change(uint32_t index) const;
  uint32_t children_history_answer(uint32_t command, uint32_t count);
  void set_emphasized(KOT_Graphic_Master *graphic, uint8_t flag);
  void drop_timer(KOT_Timer_Source *&timer);
  void draw_selection_markers(HK_Drawing_Context *context);
  KOT_Graphic_Master *new_overlay_rectangle(float alpha);
  // The document's graphic selector, which keeps the tool; nil without one.
  HK_Tool_Source *tool_source() const;
  void refuse_drag_create(KOT_Event_Record *record, uint32_t restriction);
  // A caution alert with one OK button in the page, anchored at the event
  // (without one, at the layer).
  void present_caution(KOT_Event_Record *record, const char *title, const char *message);
  // In a session whose user picks files (a browser's), an image just
  // dragged out waits for its picture instead of taking the default one:
  // the creation is undone and the session asked for a file. YES when so.
  bool ask_file_for_image(KOT_Graphic_Master *image);
  // Takes back the creation of `made` begun at the press (its step and
  // graphic); the inspector shows the selection again before the graphic
  // goes. Nothing is taken from the layer when `made` is not its last
  // graphic (the creation was ended already).
  void abandon_drag_create(KOT_Graphic_Master *made);
  // The document's graphic navigator when it is shown, else nil.
  ZQ_Root *shown_navigator() const;
  // The document's graphic navigator, when shown, lists the graphics anew.
  void refresh_shown_navigator();
  friend class HK_Image_File_Request;
  bool is_focus_layer() const;
  void release_draw_pairs();
  void pass_cached_image_call(ZQ_Root *cache, bool clear);
  // The kind's creation restriction where it applies here, else 0.
  uint32_t creation_restriction(ZQ_Class *edit_class) const;
  void set_current_cursor(ZQ_Root *chosen);
  KOT_Cursor_Selector *panel_for_mode() const;
  void refresh_readout_or_describe(KOT_Event_Record *record);
  void end_graphic_edit_key(KOT_Event_Record *record);
  void activate_next_selected(KOT_Event_Record *record);
};

extern "C" void HK_layer_edit_class_setup(int32_t mode);

// An image dragged out with the image tool in a session whose user picks
// the picture's file: the image (kept out of its layer meanwhile) waits
// here for the file's bytes, which the session gives through its import
// text. Bytes that are an image a browser shows (PNG, JPEG, SVG) and within
// the session's byte limit become the image's picture and the image is
// placed as one step; other bytes are refused with a caution in the page.
class HK_Image_File_Request : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Image_File_Request)

  HK_Layer_Edit *layer = nullptr;        // owned
  KOT_Graphic_Master *image = nullptr;   // owned
  ZQ_Root *facility = nullptr;           // not owned: the session
  bool placed = false;

  HK_Image_File_Request *HK_init_with_layer(HK_Layer_Edit *owner);
  // Reads the session's import text and places or refuses it.
  void KOT_perform_import_action();

 protected:
  ~HK_Image_File_Request() override;
};

// Why a file's bytes cannot be an image's picture in a browser session
// (empty when they can): no bytes, more than `limit` bytes, a picture whose
// header gives more pixels than the picture pixel budget, a PNG or JPEG
// that cannot be decoded, or bytes that are no PNG, JPEG or SVG picture.
std::string HK_image_file_refusal(const KOF_Bytes *bytes, uint32_t limit);
