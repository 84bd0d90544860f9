// What a layer tells the user before a press (the pointer message and its
// cursor), the status refresh, the keyboard (Command-key shortcuts, Tab,
// Delete, arrows), the context menu, the cursor helpers and magnifying.
#include "engine/canvas/hk_drag_and_drop.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_magnification.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cstring>
#include <string>

namespace {

// A missing graphic, a graphic without an edit part and an edit part of another class all give
// nil, so callers need only one test before they use the result.
HK_Graphic_Edit *pointer_edit_of(KOT_Graphic_Master *g) {
  return g ? dynamic_cast<HK_Graphic_Edit *>(g->edit_part) : nullptr;
}

// Panels may lack a line, so a nil line is skipped here and callers can pass a getter's result
// straight in.
void pointer_set_line(KOF_Widestring *line, std::string_view text) {
  if (line) line->KOF_set_from_utf8(text);
}

// Gives 0 for a nil record or empty characters. The key-equivalent method treats 0 as no key and
// leaves. Only the first character counts when the event carries several.
uint32_t pointer_first_character(KOT_Event_Record *record) {
  KOF_Widestring *chars = record ? record->get_KOT_characters() : nullptr;
  return chars && chars->length > 0 ? chars->characters[0] : 0;
}

// Whether the edit part takes presses itself (graphs and layers).
bool pointer_handles_presses(HK_Graphic_Edit *edit) {
  // Decided by whether the object answers the press message, not by its class, so any edit part
  // that implements the message counts.
  return edit && edit->KOF_responds_to_selector(ZQ_SEL("KOT_window_mouse_down_using_record:"));
}

// Whether the graphic can be edited directly for the event.
bool pointer_can_edit(HK_Graphic_Edit *edit, KOT_Event_Record *record) {
  if (!edit) return false;
  // The call wants a string for its description, but only its nonzero answer is used here. The
  // string is dropped on return.
  ZQ_Ref<KOF_Widestring> probe((new KOF_Widestring)->KOF_init());
  return edit->KOT_describe_missing_edit_capability_event(probe.get(), record) != 0;
}

// `english` is the item's text, while `key_text` names it, as in "Cut" with "cut_title". Both
// strings are built here and this function's own references to them end with the call.
void pointer_add_item(HK_Context_Menu *menu, const char *english, const char *key_text, uint8_t enabled) {
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(english));
  ZQ_Ref<KOF_String> key(KOF_new_string(key_text));
  menu->HK_add_item_key_enabled(title.get(), key.get(), enabled);
}

}  // namespace

// ---- Helpers ----

bool HK_Layer_Edit::is_focus_layer() const {
  // The display layer keeps no focus mapping of its own: the page's root
  // layer (no owner graphic) is in focus, and so is a focused graph's layer.
  KOT_Graphic_Master *m = hk_master();
  // A layer inside a graph has an owner graphic, so it counts as in focus only while `focus_graph`
  // is set. The answer picks the wording for empty space in the pointer description.
  return m && (!m->owner_graphic || focus_graph);
}

// The choice is kept in `cursor` as well as put on screen, because HK_show_status_text reapplies
// that field on later refreshes. A nil choice shows the selection cursor and also leaves the field
// nil, which makes the next idle refresh work the message out again.
void HK_Layer_Edit::set_current_cursor(ZQ_Root *chosen) {
  cursor = chosen;
  if (auto *cursors = dynamic_cast<KOT_Cursor_Set *>(document_cursor_set()))
    cursors->KOT_set_cursor_or_selection_cursor(chosen);
}

// Nil when there is no page, no selector manager yet, or a mode that has no read-out panel.
// Callers then describe the pointer without a panel.
KOT_Cursor_Selector *HK_Layer_Edit::panel_for_mode() const {
  KOT_Page_Layer *page = edit_page_layer();
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  if (!manager) return nullptr;
  // Editing, graphic editing and entering graphic editing share one variant. The palette has its
  // own, and any other mode leaves with nil.
  uint32_t variant = HK_POINTER_PANEL_EDITING;
  if (interaction_mode == HK_INTERACTION_PALETTE) variant = HK_POINTER_PANEL_PALETTE;
  else if (interaction_mode != HK_INTERACTION_EDITING && interaction_mode != HK_INTERACTION_GRAPHIC_EDIT &&
           interaction_mode != HK_INTERACTION_ENTER_GRAPHIC_EDIT)
    return nullptr;
  // The panel of the class the application chose for pointer read-outs.
  return dynamic_cast<KOT_Cursor_Selector *>(manager->KOT_selector_of_class_variant(
      KOT_selector_panel_implementation_of(KOT_Cursor_Selector::KOF_class_record()), variant));
}

// Used after a key has changed the state. A panel on show is asked to update itself; without one,
// the description still runs so that the cursor follows the new state.
void HK_Layer_Edit::refresh_readout_or_describe(KOT_Event_Record *record) {
  if (message_selector) message_selector->KOT_update_readout_graphic(record, hk_master());
  else HK_describe_pointer_for_event(nullptr, record);
}

// ---- Pointer description ----

void HK_Layer_Edit::HK_fill_cursor_readout_event(ZQ_Root *panel, ZQ_Root *event) {
  // The panel and event arrive as plain objects. A panel of another class is ignored, while an
  // event of another class becomes nil and the description runs without a hit test.
  auto *cursor_panel = dynamic_cast<KOT_Cursor_Selector *>(panel);
  if (!cursor_panel) return;
  HK_describe_pointer_for_event(cursor_panel, dynamic_cast<KOT_Event_Record *>(event));
}

// Works out a title, a cursor and the graphic concerned from the first case that matches, then
// sets the cursor and, given a panel, fills its lines. With a nil panel it still hit-tests, sets
// the cursor and empties the pending message.
void HK_Layer_Edit::HK_describe_pointer_for_event(KOT_Cursor_Selector *panel, KOT_Event_Record *record) {
  HK_ensure_edit_helpers();
  // A refusal leaves the cursor, the panel and the texts as they were, and sends no closing
  // notice. Once the qualifier has agreed, both ways out below notify it.
  if (!ask_qualifier(HK_QUALIFIER_POINTER_READOUT, record)) return;
  // Emptied before the hit test, so that what the hit case later copies to the panel's status line
  // was written during this pass and not an earlier one.
  status_text->set_KOF_length(0);
  if (panel) {
    pointer_set_line(panel->get_KOT_status_line(), "");
    // A pending message takes the place of the whole description: it becomes the title and the
    // method leaves before any hit test or cursor change. It is not emptied on this path, so it
    // shows on each panel pass until a pass without a panel clears it.
    if (message_text->length > 0) {
      panel->set_KOT_shows_message(1);
      pointer_set_line(panel->get_KOT_title_line(), KOF_view(message_text));
      pointer_set_line(panel->get_KOT_name_line(), "");
      notify_qualifier(HK_QUALIFIER_POINTER_READOUT, record);
      return;
    }
    panel->set_KOT_shows_message(0);
  }
  // Without an event there is no point to test, so the cases below work from the hit results
  // already stored.
  if (record) HK_hit_test_event(record);
  message_text->set_KOF_length(0);

  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(document_cursor_set());
  // Calls the given getter on the document's cursor set, or gives nil when there is none, so the
  // cases below need no check of their own.
  auto pick = [cursors](ZQ_Root *(KOT_Cursor_Set::*getter)()) { return cursors ? (cursors->*getter)() : nullptr; };
  const uint32_t flags = record ? record->modifier_flags : 0;
  const bool shift = (flags & KOT_SHIFT_KEY_MASK) != 0;
  const bool option = (flags & KOT_ALTERNATE_KEY_MASK) != 0;
  std::string title;
  bool numbered = false;       // title holds "#n: " and is written only with a panel
  bool hit_row = false;        // the status line gets status_text first
  bool keep_cursor = false;
  ZQ_Root *chosen = nullptr;   // nil: the selection cursor
  ZQ_Class *named_class = nullptr;
  // Starts as the graphic that was hit. Cases that speak of no graphic set it to nil, which keeps
  // a stray name off the panel's name line.
  KOT_Graphic_Master *concerned = hit_graphic;
  HK_Graphic_Edit *hit_edit = pointer_edit_of(hit_graphic);
  HK_Tool_Source *tools = tool_source();
  ZQ_Class *creation_kind = HK_tool_creation_kind(tools);
  ZQ_Class *creation_class = HK_tool_creation_edit_class(creation_kind);

  // The order of the cases matters. Palette and qualifier-only modes come first because tools and
  // handles have no say there. An active tool comes before resize handles, handles before
  // graphics, and empty space is what remains.
  if (interaction_mode == HK_INTERACTION_PALETTE || interaction_mode == HK_INTERACTION_QUALIFIER_ONLY_TOO ||
      interaction_mode == HK_INTERACTION_QUALIFIER_ONLY) {
    // On a palette a graphic must have a drag type to count as draggable; in the qualifier-only
    // modes any hit graphic does. No title is set here, so the panel's title line comes out empty.
    const bool draggable = interaction_mode == HK_INTERACTION_PALETTE ? hit_edit && hit_edit->drag_type != 0
                                                                      : hit_graphic != nullptr;
    chosen = draggable ? pick(&KOT_Cursor_Set::get_KOT_selection_cursor)
                       : pick(&KOT_Cursor_Set::get_KOT_default_cursor);
  } else if (tools && tools->get_HK_tool_index() == HK_TOOL_MAGNIFIER) {
    title = "Drag To Magnify";
    chosen = pick(&KOT_Cursor_Set::get_KOT_magnifier_cursor);
    concerned = nullptr;
  } else if (creation_class) {
    concerned = nullptr;
    named_class = creation_kind;
    // In graphic-edit mode a press on an editable graphic edits it even with a creation tool
    // chosen, so this is tested before the creation restriction.
    if (interaction_mode == HK_INTERACTION_GRAPHIC_EDIT && pointer_can_edit(hit_edit, record)) {
      title = "Edit ";
      concerned = hit_graphic;
    } else if (creation_restriction(creation_class) != HK_DRAG_CREATE_ANYWHERE) {
      title = "Can Not Drag Create ";
      chosen = pick(&KOT_Cursor_Set::get_KOT_not_allowed_cursor);
    } else {
      title = "Drag Create ";
    }
    // Only the branch that forbids creation has picked a cursor by now. Editing and creating both
    // take the cross.
    if (!chosen) chosen = pick(&KOT_Cursor_Set::get_KOT_cross_cursor);
  } else if (record && HK_hit_test_selection_at(record, record->location)) {
    concerned = selection_hit_graphic;
    HK_Graphic_Edit *edit = pointer_edit_of(selection_hit_graphic);
    const uint32_t handle = edit->HK_resize_mode_at_point(record, record->location);
    // The cursor is kept unless the handle number is one of the eight known ones. Handle 3, for
    // example, picks the horizontal resize cursor, while handle 0 leaves both the screen cursor
    // and the `cursor` field alone.
    keep_cursor = true;
    switch (handle) {
      case 1: case 3: chosen = pick(&KOT_Cursor_Set::get_KOT_horizontal_resize_cursor), keep_cursor = false; break;
      case 2: case 4: chosen = pick(&KOT_Cursor_Set::get_KOT_vertical_resize_cursor), keep_cursor = false; break;
      case 5: case 7: chosen = pick(&KOT_Cursor_Set::get_KOT_nwse_resize_cursor), keep_cursor = false; break;
      case 6: case 8: chosen = pick(&KOT_Cursor_Set::get_KOT_nesw_resize_cursor), keep_cursor = false; break;
      default: break;
    }
    // Tested after the handle switch so that the not-allowed cursor replaces a resize cursor
    // already picked, and is shown even when the handle number was not a known one.
    if (edit->get_KOT_is_locked()) {
      title = "Unlock To Resize ";
      chosen = pick(&KOT_Cursor_Set::get_KOT_not_allowed_cursor);
      keep_cursor = false;
    } else if (dynamic_cast<HK_Label *>(selection_hit_graphic)) {
      // Shift is what changes the gesture for labels: Shift with Alt gives the fixed-aspect
      // wording, Shift alone the format-to-fit wording, and Alt alone still reads as a rescale.
      title = shift && option ? "Format-To-Fit Fixed-Aspect-Ratio Resize "
              : shift         ? "Format-To-Fit Resize (Alt- for fixed-aspect) "
                              : "Rescale (or Shift- for format-to-fit) ";
    } else if (edit->get_HK_maintain_aspect_type() != 0) {
      title = "Fixed-Aspect-Ratio Resize Only ";
    } else {
      title = option ? "Fixed-Aspect-Ratio Resize " : "Resize (Alt- for fixed-aspect) ";
    }
  } else if (hit_graphic && hit_edit) {
    hit_row = true;
    // `hit_index` counts from 0 and the user sees numbers from 1, so index 2 reads "Select #3: ".
    const std::string n = std::to_string(hit_index + 1);
    chosen = pick(&KOT_Cursor_Set::get_KOT_selection_cursor);
    // The states are tested from the most specific down. Shift is looked at only once the graphic
    // is known to be selected, so it can mean deselect, and locking matters only for a selected
    // graphic that does not take presses itself.
    if (interaction_mode == HK_INTERACTION_GRAPHIC_EDIT && pointer_can_edit(hit_edit, record)) {
      title = "Edit ";
      chosen = pick(&KOT_Cursor_Set::get_KOT_cross_cursor);
    } else if (!hit_edit->get_KOT_is_selected()) {
      title = "Select #" + n + ": ", numbered = true;
    } else if (shift) {
      title = "Deselect ";
    } else if (pointer_handles_presses(hit_edit)) {
      title = "Double-click to focus; or drag to move ";
    } else if (hit_edit->get_KOT_is_locked()) {
      // The wording depends on whether the geometry can be edited at all. For `hit_index` 4 it
      // reads "Unlock To Move #5: " when it can, and "Hit Locked #5: " when it cannot.
      title = (hit_edit->get_KOT_is_geometry_editable() ? "Unlock To Move #" : "Hit Locked #") + n + ": ";
      numbered = true;
    } else {
      chosen = pick(&KOT_Cursor_Set::get_KOT_move_cursor);
      // With several graphics selected a drag moves them all, so the title speaks of the selection
      // and leaves the number out.
      title = selection_list->get_HK_graphic_count() <= 1 ? "Move #" + n + ": " : "Move Selection & ";
      numbered = true;
    }
  } else {
    HK_Graphic_List *list = children();
    const bool has_children = list && list->get_HK_graphic_count() > 0;
    concerned = nullptr;
    // Empty space means different things by focus: in the focused layer a drag selects, while
    // elsewhere a double-click gives the focus back.
    if (is_focus_layer()) {
      // Without an event the type is taken as 0. For types other than the four tested below, a
      // layer with graphics shows the general hint and the default cursor.
      const uint32_t type = record ? record->type : 0;
      if (!has_children) {
        title = "No Drawable Graphics", chosen = pick(&KOT_Cursor_Set::get_KOT_default_cursor);
      } else if (type == KOT_EVENT_LEFT_MOUSE_DOWN) {
        title = "Selecting", chosen = pick(&KOT_Cursor_Set::get_KOT_grabbing_cursor);
      } else if (type == KOT_EVENT_LEFT_MOUSE_UP || type == KOT_EVENT_MOUSE_MOVED || type == KOT_EVENT_CURSOR_UPDATE) {
        title = "Drag To Select", chosen = pick(&KOT_Cursor_Set::get_KOT_grab_cursor);
      } else {
        title = "Use Left Mouse To Select", chosen = pick(&KOT_Cursor_Set::get_KOT_default_cursor);
      }
    } else if (has_children) {
      title = "Double-click to defocus; or drag to select ", chosen = pick(&KOT_Cursor_Set::get_KOT_grab_cursor);
    } else {
      title = "Double-click to defocus", chosen = pick(&KOT_Cursor_Set::get_KOT_default_cursor);
    }
  }

  // Skipping this call leaves the `cursor` field alone too, so the next refresh reapplies whatever
  // was chosen before.
  if (!keep_cursor) set_current_cursor(chosen);
  if (panel) {
    if (numbered) title.reserve(64);
    pointer_set_line(panel->get_KOT_title_line(), title);
    if (hit_row) pointer_set_line(panel->get_KOT_status_line(), KOF_view(status_text));
    // The name line: the graphic's own name, else the title of its kind.
    KOF_Widestring *name_line = panel->get_KOT_name_line();
    // Emptied first, because several paths below write nothing: the plain and bare panel variants,
    // and a graphic or kind with no name to give.
    pointer_set_line(name_line, "");
    const uint32_t variant = panel->get_KOT_variant();
    if (variant != HK_POINTER_PANEL_PLAIN && variant != HK_POINTER_PANEL_BARE) {
      HK_Graphic_Edit *edit = pointer_edit_of(concerned);
      KOF_Widestring *name = edit ? edit->get_HK_name() : nullptr;
      // The graphic's own name wins. `named_class` is set only for a creation tool, so an unnamed
      // graphic that was merely hit leaves the line empty.
      if (name && name->length > 0) {
        name_line->KOF_set_from_utf8(name->KOF_utf8_value());
      } else if (named_class) {
        ZQ_Root *descriptor = nullptr;
        // The descriptor is asked of the class object by selector, since a kind may not answer it.
        // The local stays nil in that case and the cast below fails quietly.
        if (named_class->KOF_responds_to_selector(ZQ_SEL("HK_kind_descriptor")))
          named_class->KOF_perform_selector_with_arguments(ZQ_SEL("HK_kind_descriptor"), "@", nullptr, &descriptor);
        if (auto *d = dynamic_cast<HK_Kind_Descriptor *>(descriptor); d && d->HK_title_at(0))
          name_line->KOF_set_from_utf8(d->HK_title_at(0)->KOF_utf8_value());
      }
    }
  }
  notify_qualifier(HK_QUALIFIER_POINTER_READOUT, record);
}

// ---- Status refresh and pointer motion ----

void HK_Layer_Edit::HK_show_status_text(ZQ_Root *event_source) {
  // An object that is not an event record becomes nil here. The refresh still runs, but there is
  // no event to mark as handled.
  auto *record = dynamic_cast<KOT_Event_Record *>(event_source);
  HK_ensure_edit_helpers();
  if (!ask_qualifier(HK_QUALIFIER_CURSOR_UPDATE, record)) return;
  HK_Graphic_Edit *active = pointer_edit_of(active_graphic);
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(document_cursor_set());
  // The tracking state decides who owns the cursor: the active graphic while it is created,
  // resized or edited, the magnifier while magnifying, and otherwise this layer.
  switch (tracking_state) {
    case HK_TRACKING_DRAG_CREATE: case HK_TRACKING_RESIZING: case HK_TRACKING_GRAPHIC_EDITING:
      // The active graphic's edit part takes over the refresh when there is one. Without it the
      // case falls through and is treated like a move, with the stored cursor reapplied.
      if (active) {
        active->HK_show_status_text(event_source);
        break;
      }
      [[fallthrough]];
    case HK_TRACKING_MOVING: case HK_TRACKING_RUBBER_BAND:
      // During a move or rubber band the stored cursor is reapplied without a new hit test, so it
      // does not change as the pointer crosses other graphics.
      if (cursors) cursors->KOT_set_cursor_or_selection_cursor(cursor);
      if (record) record->is_handled = HK_EVENT_HANDLED;
      break;
    case HK_TRACKING_MAGNIFYING:
      if (auto *magnifier = dynamic_cast<KOT_Graphic_Master *>(graph_magnifier))
        if (auto *edit = pointer_edit_of(magnifier)) edit->HK_show_status_text(event_source);
      break;
    default:
      // A stored cursor is enough for a quick refresh. Nil means the state has changed since, so
      // the message is worked out afresh; methods that change the state set `cursor` to nil for
      // this reason.
      if (cursor) {
        if (cursors) cursors->KOT_set_cursor_or_selection_cursor(cursor);
      } else {
        HK_update_pointer_message(record);
      }
      if (record) record->is_handled = HK_EVENT_HANDLED;
      break;
  }
  notify_qualifier(HK_QUALIFIER_CURSOR_UPDATE, record);
}

void HK_Layer_Edit::HK_update_pointer_message(KOT_Event_Record *record) {
  // A nil record means that the pointer has gone: the panel is told to show nothing and is
  // forgotten, with no new description made.
  if (!record) {
    if (message_selector) message_selector->KOT_show_pointer_readout_graphic(nullptr, nullptr);
    message_selector = nullptr;
    return;
  }
  KOT_Cursor_Selector *panel = nullptr;
  bool palette_without_drag = false;
  if (interaction_mode == HK_INTERACTION_PALETTE) {
    // The hit test has to come before the panel is chosen, because a palette shows its panel only
    // over a graphic that can be dragged.
    HK_hit_test_event(record);
    HK_Graphic_Edit *hit_edit = pointer_edit_of(hit_graphic);
    if (hit_edit && hit_edit->drag_type != 0) panel = panel_for_mode();
    else palette_without_drag = true, HK_reset_cursor();
  } else if (interaction_mode == HK_INTERACTION_EDITING || interaction_mode == HK_INTERACTION_GRAPHIC_EDIT ||
             interaction_mode == HK_INTERACTION_ENTER_GRAPHIC_EDIT) {
    panel = panel_for_mode();
  }
  // A panel whose dismiss kind is 0 is passed over and the pointer is described without one. A
  // panel that is used is remembered in `message_selector`, so that later key and modifier events
  // can update it.
  if (panel && panel->get_KOT_dismiss_kind() != 0) {
    message_selector = panel;
    panel->KOT_show_pointer_readout_graphic(record, hk_master());
    return;
  }
  // Reached when no panel applies now but one was on show. It is told to show nothing; over a
  // palette spot that cannot be dragged it stays remembered, in other cases it is forgotten.
  if (message_selector) {
    message_selector->KOT_show_pointer_readout_graphic(nullptr, nullptr);
    if (!palette_without_drag) message_selector = nullptr;
  }
  // No panel is filled, but this still sets the cursor for the new place and clears the pending
  // message.
  HK_describe_pointer_for_event(nullptr, record);
}

// ---- Keys ----

uint8_t HK_Layer_Edit::HK_validate_layer_command(uint32_t number) {
  // With no qualifier, or one that does not follow the protocol, the command counts as valid.
  auto *qualifier = dynamic_cast<HK_Event_Qualifier_Protocol *>(event_qualifier);
  return qualifier ? qualifier->HK_validate_command_edit_number(HK_COMMAND_GROUP_LAYER, this, number) : 1;
}

// Asked before the command runs and, like validation, answers yes when there is no qualifier to
// ask. The closing notice goes out from HK_did_perform_layer_command.
uint8_t HK_Layer_Edit::HK_should_perform_layer_command(uint32_t number) {
  auto *qualifier = dynamic_cast<HK_Event_Qualifier_Protocol *>(event_qualifier);
  return qualifier ? qualifier->HK_should_perform_command_edit_number(HK_COMMAND_GROUP_LAYER, this, number) : 1;
}

void HK_Layer_Edit::HK_did_perform_layer_command(uint32_t number) {
  if (auto *qualifier = dynamic_cast<HK_Event_Qualifier_Protocol *>(event_qualifier))
    qualifier->HK_did_perform_command_edit_number(HK_QUALIFIER_NOTICE + HK_COMMAND_GROUP_LAYER, this, number);
}

namespace {

// The layer command a key equivalent runs; 0 for none.
uint32_t pointer_layer_command_of_key(uint32_t key, uint32_t flags) {
  // Gives 0 for keys that are not layer commands. That includes 'f' and the digits, which the
  // caller handles without asking the qualifier about a command.
  switch (key) {
    case 'a': return HK_LAYER_COMMAND_SELECT_ALL;
    case 'c': return HK_LAYER_COMMAND_COPY;
    case 'd': return HK_LAYER_COMMAND_DELETE;
    case 'e': return HK_LAYER_COMMAND_EDIT;
    case 'g':
      // Either Shift or Alt turns grouping into ungrouping. The caller tests the same two flags
      // when it runs the key; change both together, or the qualifier is asked about one command
      // while the other runs.
      return (flags & (KOT_SHIFT_KEY_MASK | KOT_ALTERNATE_KEY_MASK)) ? HK_LAYER_COMMAND_UNGROUP : HK_LAYER_COMMAND_GROUP;
    case 'v': return HK_LAYER_COMMAND_PASTE;
    case 'x': return HK_LAYER_COMMAND_CUT;
    default: return 0;
  }
}

}  // namespace

// Answers 1 only when the key was used, and then also marks the event as handled. The qualifier is
// asked twice: first about the event, then about the layer command the key stands for.
uint8_t HK_Layer_Edit::KOT_window_perform_key_equivalent_using_record(KOT_Event_Record *record) {
  HK_ensure_edit_helpers();
  if (!record || !ask_qualifier(HK_QUALIFIER_KEY_EQUIVALENT, record)) return 0;
  // These modes leave the keys to the qualifier: it is asked and notified, and the layer itself
  // does nothing.
  if (interaction_mode == HK_INTERACTION_QUALIFIER_ONLY || interaction_mode == HK_INTERACTION_QUALIFIER_ONLY_TOO) {
    notify_qualifier(HK_QUALIFIER_KEY_EQUIVALENT, record);
    return 0;
  }
  KOT_Controls_Holder *document = edit_document();
  const uint32_t key = pointer_first_character(record);
  // A read-only document, an event without characters and a key held down all stop here, before
  // anything changes. Ignoring repeats keeps one long press of Command-V from pasting many times.
  if ((document && document->get_KOTN_is_read_only()) || key == 0 || record->is_repeat) return 0;
  HK_stop_emphasis(nullptr);
  const bool has_selection = selection_list->get_HK_graphic_count() > 0;
  const uint32_t flags = record->modifier_flags;
  HK_Layer_Commands *commands = layer_commands;
  ZQ_Root *copy_service = get_HK_copy_service();
  bool handled = false;
  // A layer command runs only when the qualifier lets it, and is told after.
  const uint32_t command = pointer_layer_command_of_key(key, flags);
  if (command && !HK_should_perform_layer_command(command)) {
    notify_qualifier(HK_QUALIFIER_KEY_EQUIVALENT, record);
    return 0;
  }
  if (key >= '1' && key <= '9') {
    ZQ_Root *inspector = document ? document->KOTN_inspector_controller(hk_master()) : nullptr;
    // Tabs count from 0, so '1' selects tab 0 and '9' selects tab 8. The key counts as used even
    // when there is no inspector to show it.
    const uint32_t tab = key - '1';
    if (inspector && inspector->KOF_responds_to_selector(ZQ_SEL("KOT_select_tab_at_index:"))) {
      // The arguments are passed as addresses, and "vI" describes a call that returns nothing and
      // takes one unsigned integer. `tab` must therefore live until the call returns.
      void *args[] = {const_cast<uint32_t *>(&tab)};
      inspector->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_select_tab_at_index:"), "vI", args, nullptr);
    }
    handled = true;
  } else if (key == 'a') {
    // The count before is compared with the count after, so Command-A counts as used only when it
    // changed how many graphics are selected. With everything already selected the answer is 0.
    const uint32_t before = selection_list->get_HK_graphic_count();
    if (commands) commands->HK_select_all();
    else HK_select_all();
    handled = selection_list->get_HK_graphic_count() != before;
  } else if (key == 'f') {
    if (commands) commands->HK_focus_or_defocus();
    handled = true;
  } else if (key == 'v') {
    if (commands) commands->HK_paste_from_pasteboard(copy_service);
    // Read after the paste: a repeat count other than 0 is what marks the key as used.
    handled = paste_repeat_count != 0;
  } else if (has_selection && commands) {
    // These keys need both a selection and a commands object. Select all, focus and paste are
    // tested earlier because they also make sense with nothing selected.
    switch (key) {
      case 'c': commands->HK_copy_selection_with(copy_service), handled = true; break;
      case 'd': handled = commands->HK_delete_selection() != 0; break;
      case 'e': commands->HK_edit_selection(record); break;
      case 'g':
        handled = (flags & (KOT_SHIFT_KEY_MASK | KOT_ALTERNATE_KEY_MASK)) ? commands->HK_ungroup_selection() != 0
                                                                          : commands->HK_group_selection() != 0;
        break;
      case 'x': handled = commands->HK_cut_selection() != 0; break;
      default: break;
    }
  }
  if (handled) record->is_handled = HK_EVENT_HANDLED;
  // Sent for each layer command the qualifier allowed, even when it had nothing to act on, such as
  // Command-C with an empty selection. It does not tell the qualifier that something changed.
  if (command) HK_did_perform_layer_command(command);
  notify_qualifier(HK_QUALIFIER_KEY_EQUIVALENT, record);
  return handled ? 1 : 0;
}

// Passes a key to the graphic being edited, whose edit part decides whether the edit goes on. Only
// when it reports that it is no longer tracking does the layer return to idle.
void HK_Layer_Edit::end_graphic_edit_key(KOT_Event_Record *record) {
  HK_Graphic_Edit *active = pointer_edit_of(active_graphic);
  if (!active) return;
  // The graphic is noted before the key can change it and its steps are named after, so the two
  // calls must stay on either side of the resize call.
  note_pressed_graphic(active_graphic);
  active->KOT_resize_with_event_record(record);
  name_pressed_graphic_steps();
  if (active->get_KOT_is_tracking()) return;
  tracking_state = HK_TRACKING_IDLE;
  interaction_mode = HK_INTERACTION_EDITING;
  // Set to nil before the refresh, so that the edit's cursor is not reapplied once the edit is
  // over.
  cursor = nullptr;
  refresh_readout_or_describe(record);
  redisplay_page();
}

// Moves the active graphic on through the selection and wraps at the end. The key-down method
// calls it only with a selection that is not empty.
void HK_Layer_Edit::activate_next_selected(KOT_Event_Record *record) {
  const uint32_t count = selection_list->get_HK_graphic_count();
  KOT_Graphic_Master *next = nullptr;
  if (count == 1) {
    if (active_graphic) return;  // the one selected graphic is already active
    next = selection_list->HK_graphic_at_index(0);
  } else {
    // With three graphics selected, an active one at index 0 gives 1, and one at index 2 wraps to
    // 0. No active graphic, or one outside the selection, gives 0.
    uint32_t index = 0;
    if (active_graphic) {
      for (uint32_t i = 0; i < count; ++i)
        if (selection_list->HK_graphic_at_index(i) == active_graphic) index = i + 1 < count ? i + 1 : 0;
      // Called after the loop, which still compares against the old active graphic, and before the
      // new one is set, so that two graphics are not active together.
      forget_active_graphic();
    }
    next = selection_list->HK_graphic_at_index(index);
  }
  // When the next graphic has no edit part, nothing is activated and the event stays unhandled.
  if (!next || !next->edit_part) return;
  active_graphic = next;
  next->edit_part->set_KOT_is_being_edited(1);
  record->is_handled = HK_EVENT_HANDLED;
  refresh_readout_or_describe(record);
  redisplay_page();
  show_layer_in_inspector(active_graphic);
}

void HK_Layer_Edit::KOT_window_key_down_using_record(KOT_Event_Record *record) {
  HK_ensure_edit_helpers();
  if (!record || !ask_qualifier(HK_QUALIFIER_KEY_DOWN, record)) return;
  if (interaction_mode != HK_INTERACTION_QUALIFIER_ONLY && interaction_mode != HK_INTERACTION_QUALIFIER_ONLY_TOO) {
    // While a graphic is being edited every key goes to it, Tab, Escape and Delete included. The
    // layer's own keys work only when it is idle.
    if (tracking_state == HK_TRACKING_GRAPHIC_EDITING) {
      end_graphic_edit_key(record);
    } else if (tracking_state == HK_TRACKING_IDLE && focus_graph &&
               pointer_first_character(record) == HK_LAYER_KEY_ESCAPE) {
      // Escape ends the focus of the graph that focused this layer.
      HK_end_graph_focus(record);
    } else if (tracking_state == HK_TRACKING_IDLE) {
      // Tab, Delete and the arrows act on the selection, so an empty one ends here. Escape has
      // been tested before this and works without a selection.
      if (selection_list->get_HK_graphic_count() == 0) {
        // Only the read-out changes; the qualifier hears nothing of it.
        if (message_selector) message_selector->KOT_update_readout_graphic(record, hk_master());
        return;
      }
      const uint32_t key = pointer_first_character(record);
      const uint32_t flags = record->modifier_flags;
      if (key == HK_LAYER_KEY_TAB) {
        activate_next_selected(record);
      } else if (key == 'e') {
        if (layer_commands) layer_commands->HK_edit_selection(record);
      } else if (key == HK_LAYER_KEY_DELETE || key == HK_LAYER_KEY_FORWARD_DELETE) {
        if (layer_commands && layer_commands->HK_delete_selection()) record->is_handled = HK_EVENT_HANDLED;
      } else if (key >= HK_LAYER_KEY_UP_ARROW && key <= HK_LAYER_KEY_RIGHT_ARROW) {
        // An arrow moves by one unit, or by the snap step on an axis that snaps. The axes are
        // separate, so one may snap while the other moves by 1.
        double dx = 1.0, dy = 1.0;
        if (unit_scale) {
          if (unit_scale->get_HK_x_snapping()) dx = unit_scale->get_HK_x_snap_step();
          if (unit_scale->get_HK_y_snapping()) dy = unit_scale->get_HK_y_snap_step();
        }
        // The factors multiply: Alt gives 2, Shift gives 5 and both give 10. With a snap step of
        // 0.5 and both keys held, one press moves the selection by 5.
        double factor = 1.0;
        if (flags & KOT_ALTERNATE_KEY_MASK) factor *= 2.0;
        if (flags & KOT_SHIFT_KEY_MASK) factor *= 5.0;
        dx *= factor, dy *= factor;
        KOT_Point offset{0, 0};
        // Up adds to y and down takes away, so y grows upwards here. The default case is the right
        // arrow, the end of the range tested above.
        switch (key) {
          case HK_LAYER_KEY_UP_ARROW: offset.y = dy; break;
          case HK_LAYER_KEY_DOWN_ARROW: offset.y = -dy; break;
          case HK_LAYER_KEY_LEFT_ARROW: offset.x = -dx; break;
          default: offset.x = dx; break;
        }
        if (layer_commands) layer_commands->HK_move_selection_by(offset);
        record->is_handled = HK_EVENT_HANDLED;
        refresh_readout_or_describe(record);
      }
    }
  }
  notify_qualifier(HK_QUALIFIER_KEY_DOWN, record);
}

void HK_Layer_Edit::KOT_window_key_up_using_record(KOT_Event_Record *record) {
  HK_ensure_edit_helpers();
  if (!record || !ask_qualifier(HK_QUALIFIER_KEY_UP, record)) return;
  // An idle layer takes the release of 'e' too, since its press is the edit shortcut. During an
  // edit the release goes to the active graphic just as the press did.
  if (tracking_state == HK_TRACKING_IDLE && pointer_first_character(record) == 'e')
    record->is_handled = HK_EVENT_HANDLED;
  else if (tracking_state == HK_TRACKING_GRAPHIC_EDITING)
    end_graphic_edit_key(record);
  notify_qualifier(HK_QUALIFIER_KEY_UP, record);
}

void HK_Layer_Edit::KOT_window_flags_changed_using_record(KOT_Event_Record *record) {
  HK_ensure_edit_helpers();
  if (!ask_qualifier(HK_QUALIFIER_FLAGS_CHANGED, record)) return;
  if (interaction_mode != HK_INTERACTION_QUALIFIER_ONLY && interaction_mode != HK_INTERACTION_QUALIFIER_ONLY_TOO) {
    HK_Graphic_Edit *active = pointer_edit_of(active_graphic);
    // Shift and Alt can change a resize under way, so the active edit part sees the event at once.
    // Otherwise a panel on show is refreshed, because its title can depend on the same keys.
    if (tracking_state == HK_TRACKING_GRAPHIC_EDITING && active) active->KOT_resize_with_event_record(record);
    else if (message_selector) message_selector->KOT_update_readout_graphic(record, hk_master());
  }
  notify_qualifier(HK_QUALIFIER_FLAGS_CHANGED, record);
}

// ---- Context menu ----

HK_Context_Menu *HK_Layer_Edit::HK_build_context_menu(ZQ_Root *event) {
  HK_ensure_edit_helpers();
  // A graphic being edited supplies its own menu, and the layer adds nothing to it.
  if (tracking_state == HK_TRACKING_GRAPHIC_EDITING) {
    HK_Graphic_Edit *active = pointer_edit_of(active_graphic);
    return active ? active->HK_build_context_menu(event) : nullptr;
  }
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  // The items below depend on the graphic under the pointer. Without an event record the old hit
  // is cleared, so that the menu is not built for an earlier place.
  if (record) HK_hit_test_event(record);
  else clear_hit_results();
  HK_Graphic_List *list = children();
  const bool has_children = list && list->get_HK_graphic_count() > 0;
  const uint32_t selected = selection_list->get_HK_graphic_count();
  // With graphics selected, a click on empty space gives no menu at all. Past this point, a
  // selection in a layer with graphics means that a graphic was hit.
  if (has_children && selected > 0 && !hit_graphic) return nullptr;

  KOT_Controls_Holder *document = edit_document();
  // Paste is offered while the copy service holds the private definition.
  auto *copy_service = dynamic_cast<KOT_Copy_Service *>(get_HK_copy_service());
  const uint8_t can_paste =
      copy_service ? copy_service->KOT_can_provide_type(KOT_Copy_Service::KOT_type_name_at(KOT_COPY_TYPE_DEFINITION))
                   : 0;

  // Held by a reference until the end, where `take` hands the menu to the caller.
  ZQ_Ref<HK_Context_Menu> menu((new HK_Context_Menu)->KOF_init());
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  HK_Graphic_Edit *hit_edit = pointer_edit_of(hit_graphic);
  if (has_children && selected > 0) {
    // The title comes from the hit graphic only when one graphic is selected and there is an
    // active one; otherwise the layer gives its own.
    if (active_graphic && selected == 1 && hit_edit) hit_edit->HK_prototypes_menu_title(title.get());
    else HK_prototypes_menu_title(title.get());
    menu->HK_add_item_key_enabled(title.get(), nullptr, 0);
    // Cut and Delete are enabled by the lock of the graphic under the pointer. A hit graphic
    // without an edit part of the expected class leaves them disabled.
    const uint8_t unlocked = hit_edit && !hit_edit->get_KOT_is_locked();
    pointer_add_item(menu.get(), "Cut", "cut_title", unlocked);
    pointer_add_item(menu.get(), "Copy", "copy_title", 1);
    pointer_add_item(menu.get(), "Paste", "paste_title", can_paste);
    pointer_add_item(menu.get(), "Delete", "delete_title", unlocked);
    // An edit under way can be stopped even when the graphic is locked, while starting one needs
    // it unlocked. Focus is offered only for a graphic that cannot be edited directly but takes
    // presses itself.
    if (pointer_can_edit(hit_edit, record)) {
      if (hit_edit->get_KOT_is_tracking()) pointer_add_item(menu.get(), "Stop Edit", "stop_edit_title", 1);
      else if (unlocked) pointer_add_item(menu.get(), "Edit", "edit_title", 1);
    } else if (pointer_handles_presses(hit_edit)) {
      pointer_add_item(menu.get(), "Focus", "focus_title", 1);
    }
    pointer_add_item(menu.get(), "Select All", "select_all_title", 1);
  } else {
    // Reached when nothing is selected, or when the layer holds no graphics. Cut, Copy and Delete
    // are left out because they would have nothing to act on.
    HK_prototypes_menu_title(title.get());
    menu->HK_add_item_key_enabled(title.get(), nullptr, 0);
    pointer_add_item(menu.get(), "Paste", "paste_title", can_paste);
    if (focus_graph) pointer_add_item(menu.get(), "Defocus", "defocus_title", 1);
    if (has_children) pointer_add_item(menu.get(), "Select All", "select_all_title", 1);
  }
  // The scrolling item belongs to the page and not to a graphic, so it appears only when no
  // graphic was hit.
  if (!hit_graphic && HK_may_toggle_scrolling()) {
    ZQ_Root *scroll_view = nullptr;
    KOT_Page_Layer *page = edit_page_layer();
    KOT_send_for(page, "get_KOT_enclosing_scroll_view", '@', &scroll_view);
    uint8_t scrolls = 0;
    // The item names what a click would do, so a view that scrolls now offers "Disable Scrolling".
    // If the view does not answer, no item is added.
    if (scroll_view && KOT_send_for(scroll_view, "get_KOT_is_scrolling_enabled", 'C', &scrolls))
      pointer_add_item(menu.get(), scrolls ? "Disable Scrolling" : "Enable Scrolling",
                       scrolls ? "disable_scrolling_title" : "enable_scrolling_title", 1);
  }
  ZQ_Root *inspector = nullptr;
  KOT_send_for(document, "get_KOTN_inspector_controller_field", '@', &inspector);
  uint32_t inspector_kind = 0;
  if (KOT_send_for(inspector, "get_KOT_inspector_kind", 'I', &inspector_kind) &&
      (inspector_kind == 2 || inspector_kind == 3)) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("Inspector"));
    // U+2026 is the ellipsis character, added by its code so that the title reads "Inspector"
    // followed by the three dots of an item that opens something more.
    KOF_widestring_append(text.get(), 0x2026);
    ZQ_Ref<KOF_String> key(KOF_new_string("inspector_title"));
    menu->HK_add_item_key_enabled(text.get(), key.get(), 1);
  }
  menu->HK_attach_popup_for_graphic(hk_master());
  return menu.take();
}

uint8_t HK_Layer_Edit::HK_may_toggle_scrolling() {
  // Toggling is allowed when no qualifier is set, when the page says it does not use qualifiers,
  // or when the qualifier is the layer graphic's own public object. Any other qualifier keeps the
  // item out of the menu.
  if (!event_qualifier) return 1;
  KOT_Page_Layer *page = edit_page_layer();
  // Starts as 1, so a page that does not answer counts as using qualifiers and the last test
  // decides.
  uint8_t uses_qualifiers = 1;
  if (KOT_send_for(page, "get_KOT_does_use_event_qualifiers", 'C', &uses_qualifiers) && !uses_qualifiers) return 1;
  KOT_Graphic_Master *m = hk_master();
  ZQ_Root *public_object = m && m->script_part ? m->script_part->get_KOT_public_object() : nullptr;
  return public_object && public_object == event_qualifier ? 1 : 0;
}

// ---- Cursor helpers ----

void HK_Layer_Edit::HK_reset_cursor() {
  // Shows the arrow and then sets the field to nil, so the arrow is not kept as a choice and the
  // next idle refresh works out the right cursor.
  if (auto *cursors = dynamic_cast<KOT_Cursor_Set *>(document_cursor_set())) cursors->KOT_set_cursor_or_arrow(nullptr);
  cursor = nullptr;
}

void HK_Layer_Edit::HK_forget_selector(ZQ_Root *panel) {
  // Only the panel now remembered is dropped. A call about some other panel, or nil, changes
  // nothing.
  if (panel && panel == message_selector) message_selector = nullptr;
}

void HK_Layer_Edit::set_HK_layer_commands(HK_Layer_Commands *commands) {
  // Setting the same object again does nothing. Otherwise the new object is retained before the
  // old one is released, so it survives even if the old one held the last reference to it.
  if (commands == layer_commands) return;
  if (commands) commands->KOF_retain();
  ZQ_RELEASE(layer_commands);
  layer_commands = commands;
}

// ---- Magnify ----

void HK_Layer_Edit::HK_magnify(KOT_Event_Record *record) {
  if (!graph_magnifier || !record) return;
  // The magnifier graphic's edit part runs the gesture; a bare tool object
  // takes the events itself.
  ZQ_Root *tool = graph_magnifier;
  // The tool starts as the magnifier object itself and is replaced by an edit part where there is
  // one. The later test wins when both apply.
  if (auto *g = dynamic_cast<KOT_Graphic_Master *>(graph_magnifier); g && g->edit_part) tool = g->edit_part;
  if (auto *zoom = dynamic_cast<HK_Magnification *>(graph_magnifier); zoom && zoom->get_KOT_edit_part())
    tool = zoom->get_KOT_edit_part();
  // The owner is given only on the press that starts the gesture, and before the event goes out
  // below, so the tool knows its layer when it handles that press.
  if (tracking_state == HK_TRACKING_MAGNIFYING && record->type == KOT_EVENT_LEFT_MOUSE_DOWN &&
      tool->KOF_responds_to_selector(ZQ_SEL("set_KOT_owner_graphic:"))) {
    // Copied into a ZQ_Root pointer first, because the call takes the address of the argument and
    // "@" stands for a plain object pointer.
    ZQ_Root *owner = hk_master();
    void *args[] = {&owner};
    tool->KOF_perform_selector_with_arguments(ZQ_SEL("set_KOT_owner_graphic:"), "v@", args, nullptr);
  }
  if (tool->KOF_responds_to_selector(ZQ_SEL("HK_magnify_with_event:"))) {
    ZQ_Root *event = record;
    void *args[] = {&event};
    uint8_t answer = 0;
    tool->KOF_perform_selector_with_arguments(ZQ_SEL("HK_magnify_with_event:"), "C@", args, &answer);
  }
}

// ---- Palette ----

uint8_t HK_Layer_Edit::HK_palette_mouse_down(KOT_Event_Record *record) {
  // Answers 1 only when a drag was started. A press on empty space or on a graphic without a drag
  // type gives 0 and leaves the event and the panel alone.
  if (!record || !HK_hit_test_event(record)) return 0;
  HK_Graphic_Edit *hit_edit = pointer_edit_of(hit_graphic);
  if (!hit_edit || hit_edit->drag_type == 0) return 0;
  // The read-out panel is closed and forgotten before the drag starts, so it does not stay on
  // screen or get updates while the graphic is dragged.
  if (message_selector) {
    message_selector->KOT_show_pointer_readout_graphic(nullptr, nullptr);
    message_selector = nullptr;
  }
  record->is_handled = HK_EVENT_TRACKED;
  if (auto *cursors = dynamic_cast<KOT_Cursor_Set *>(document_cursor_set()))
    set_current_cursor(cursors->get_KOT_copy_cursor());
  ZQ_Ref<HK_Drag_Source> source(HK_new_drag_source());
  // The graphic, this edit part and the page are set before the start call, which is given nothing
  // but the event.
  source->HK_set_dragged_graphic(hit_graphic);
  source->HK_set_source_edit(this);
  source->HK_set_page_layer(edit_page_layer());
  source->HK_start_with_event(record);
  return 1;
}
