/*
 * Runs a graphic's children as one control, such as a row of radio buttons or a palette of colour
 * wells. Wiring makes the group each member's target and gives the member its index as tag, so a
 * click arrives at HK_member_clicked, which moves selected_index and sends the group's own action.
 * Pointer events go first to the member under the pointer, remembered in tracked_member, and reach
 * the group's own handlers when no member has dealt with them. Arrow, Home and End keys look for a
 * selectable member and choose it by the same click path. Methods that rebuild the members set
 * redisplay_mode to none meanwhile.
 */
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_group.h"
#include "engine/parts/hk_public_object_interface.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"

ZQ_DEFINE_CLASS(HK_Group_Control_Qualifier, HK_Control_Qualifier, {}, {})

namespace {

// Only reports; the callers carry on with the remaining members or steps.
void group_fix_report(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(selector), object, KOF_note(note));
}

bool group_redisplays(uint32_t mode) { return mode == HK_REDISPLAY_RECTANGLE || mode == HK_REDISPLAY_GRAPHIC; }

// Null at any missing link, and group_behaviour_of accepts that null in turn, so the two can be
// chained on an index that names no member.
ZQ_Root *group_public_of(KOT_Graphic_Master *member) {
  return member && member->script_part ? member->script_part->get_KOT_public_object() : nullptr;
}

HK_Control_Qualifier *group_behaviour_of(ZQ_Root *public_object) {
  auto *object = dynamic_cast<HK_Public_Graphic_Interface *>(public_object);
  return object ? dynamic_cast<HK_Control_Qualifier *>(object->get_HK_control_behavior()) : nullptr;
}

}  // namespace

// For a count of 3, indices 0, 1 and 2 give first, middle and last; for 2 there is no middle. A
// count of 0 or 1 gives the single shape whatever the index.
uint32_t HK_segment_shape_of_member(uint32_t index, uint32_t count) {
  if (count <= 1) return HK_SEGMENT_SINGLE;
  return index == 0 ? HK_SEGMENT_FIRST : index + 1 == count ? HK_SEGMENT_LAST : HK_SEGMENT_MIDDLE;
}

// The two text lists are the group's own. tracked_member is a borrowed pointer and is not
// released.
HK_Group_Control_Qualifier::~HK_Group_Control_Qualifier() {
  ZQ_RELEASE(member_titles);
  ZQ_RELEASE(member_messages);
}

HK_Group_Control_Qualifier *HK_Group_Control_Qualifier::HK_init_with_public_graphic(ZQ_Root *public_object) {
  if (!HK_Control_Qualifier::HK_init_with_public_graphic(public_object)) return nullptr;
  selected_index = HK_NO_MEMBER;
  allows_multiple = allows_deselect = 0;
  tracked_member = nullptr;
  button_type = HK_BUTTON_RADIO;
  return this;
}

// ---- Members ----

uint32_t HK_Group_Control_Qualifier::get_HK_member_count() const {
  HK_Graphic_List *children = HK_children_of(control_graphic);
  return children ? children->get_HK_graphic_count() : 0;
}

// An index at or past the count gives null. The methods that switch members on and off rely on
// this when selected_index names no member.
KOT_Graphic_Master *HK_Group_Control_Qualifier::member_at(uint32_t index) const {
  HK_Graphic_List *children = HK_children_of(control_graphic);
  return children && index < children->get_HK_graphic_count() ? children->HK_graphic_at_index(index) : nullptr;
}

HK_Control_Qualifier *HK_Group_Control_Qualifier::HK_member_behavior_at_context(uint32_t index, ZQ_Root *) {
  return group_behaviour_of(group_public_of(member_at(index)));
}

// Also null for a member that is not a button, such as a colour well, so callers use the result as
// a test of kind.
HK_Button_Behavior *HK_Group_Control_Qualifier::member_button(uint32_t index) const {
  return dynamic_cast<HK_Button_Behavior *>(group_behaviour_of(group_public_of(member_at(index))));
}

// Never gives zero rows, which lets HK_key_down divide by the result. The columns can still be 0,
// when the group is empty.
void HK_Group_Control_Qualifier::grid_size(uint32_t *rows, uint32_t *columns) const {
  const uint32_t count = get_HK_member_count();
  HK_Cell_Grid *grid = control_graphic ? HK_layout_cells_of(control_graphic->source_part) : nullptr;
  *rows = grid ? grid->get_HK_row_count() : 0;
  *columns = grid ? grid->get_HK_column_count() : 0;
  // Without a grid of its own the group is one row.
  if (*rows == 0 || *columns == 0) {
    *rows = 1;
    *columns = count;
  }
}

// Only stores the titles; wire_members puts them on the buttons later. Null empties the list but
// keeps it, so HK_take_enabled_from would then set the member count to 0.
HK_Group_Control_Qualifier *HK_Group_Control_Qualifier::set_HK_member_titles(KOF_Widestring_List *titles) {
  if (!member_titles) member_titles = (new KOF_Widestring_List)->KOF_init_with_capacity(16);
  if (titles) member_titles->KOF_widestring_list_copy_from(titles);
  else member_titles->length = 0;
  return this;
}

void HK_Group_Control_Qualifier::set_HK_member_messages(KOF_Widestring_List *messages) {
  // Unlike the titles, null here gives up the list itself, and the next wiring with texts clears
  // the members' messages.
  if (!messages) {
    ZQ_RELEASE(member_messages);
    return;
  }
  if (!member_messages) member_messages = (new KOF_Widestring_List)->KOF_init_with_capacity(16);
  member_messages->KOF_widestring_list_copy_from(messages);
}

// Walks the members that exist, while count, the number asked for, shapes the segments. A member
// that cannot be wired is reported and skipped, and the rest still are. Wiring again simply sets
// everything anew.
void HK_Group_Control_Qualifier::wire_members(uint32_t count, bool with_texts) {
  const uint32_t members = get_HK_member_count();
  ZQ_Ref<KOT_Animation_Clock> clock;
  for (uint32_t i = 0; i < members; ++i) {
    KOT_Graphic_Master *member = member_at(i);
    if (!member) continue;
    // A member without a public object yet gets one animation step and is then asked again. The
    // clock is made for the first member that needs it and shared by the others.
    if (member->script_part && !member->script_part->get_KOT_public_object()) {
      if (!clock) clock.reset((new KOT_Animation_Clock)->KOF_init());
      member->script_part->KOT_animation_step_with_clock(clock.get());
    }
    ZQ_Root *object = group_public_of(member);
    if (!object) {
      group_fix_report("HK_set_member_count:", this, "Fetch did not assign public state.");
      continue;
    }
    HK_Control_Qualifier *behaviour = group_behaviour_of(object);
    // A member copied by the grid has its public object read back without
    // a behaviour: the object makes its own.
    if (!behaviour)
      if (auto *made = dynamic_cast<HK_Public_Object_Interface *>(object)) {
        made->HK_ensure_event_qualifier();
        behaviour = group_behaviour_of(object);
      }
    if (!behaviour) {
      group_fix_report("HK_set_member_count:", this, "Fetch did not assign event qualifier.");
      continue;
    }
    auto *button = dynamic_cast<HK_Button_Behavior *>(behaviour);
    if (with_texts) {
      // The two lists end differently: a button past the last title keeps the title it has, while
      // a member past the last message has its message cleared.
      if (button && member_titles && i < member_titles->length) button->set_HK_title(member_titles->elements[i]);
      behaviour->set_HK_message_text(member_messages && i < member_messages->length ? member_messages->elements[i] : nullptr);
    }
    // The public object's hit processing off (a byte, NO): the group takes
    // the pointer for its members.
    ZQ_Selector process_hit = KOF_selector_from_name("setDoesProcessHit:");
    // The method is looked up first, so classes that do not implement it are passed over.
    if (object->get_KOF_class()->KOF_instance_method_for_selector(process_hit)) {
      uint8_t no = 0;
      // The type codes name the return type first and then the one argument, closed by 0; argv
      // holds the argument's address, closed by null.
      const char types[] = {zq_type_code<void>(), zq_type_code<uint8_t>(), 0};
      void *argv[] = {&no, nullptr};
      object->KOF_perform_selector_with_arguments(process_hit, types, argv, nullptr);
    }
    // Target, action and tag belong together: the click comes back to this group, and
    // HK_member_clicked reads the tag as the member's index. A changed order or count therefore
    // needs a new wiring.
    behaviour->set_HK_target(this);
    behaviour->set_HK_action(KOF_selector_from_name("HK_member_clicked:"));
    behaviour->set_HK_tag(i);
    behaviour->set_HK_segment_shape(HK_segment_shape_of_member(i, count));
    behaviour->set_HK_button_type(button_type);
    behaviour->HK_take_enabled_from(nullptr);
  }
}

void HK_Group_Control_Qualifier::HK_set_member_count(uint32_t count) {
  if (HK_Cell_Grid *grid = control_graphic ? HK_layout_cells_of(control_graphic->source_part) : nullptr) {
    // The grid makes the new members as copies of its last one, colours
    // and all: a chosen member's fill would be copied as the copies' own
    // and stay lit for good. Every member shows its plain look first (the
    // wiring below leaves each one unchosen anyway).
    if (const uint32_t members = get_HK_member_count(); count > members)
      for (uint32_t i = 0; i < members; ++i) show_member_state(i, 0);
    // One row of count columns. The cell count is adjusted before the layout, so that the new
    // cells are placed too.
    grid->HK_set_rows_columns(1, count);
    grid->HK_adjust_cell_count();
    grid->HK_layout_cells();
  }
  // Without a grid nothing above can add or remove members, so the numbers may differ. Wiring goes
  // on with the count asked for: with 3 asked and 2 present, the second member gets the middle
  // shape, not the last.
  if (count != get_HK_member_count()) group_fix_report("HK_set_member_count:", this, "Control and group count differ.");
  wire_members(count, true);
}

void HK_Group_Control_Qualifier::HK_set_member_title_at_title(uint32_t index, KOF_Widestring *title) {
  // Ignores members that are not buttons and does not redisplay; HK_set_item_title_at_index adds
  // that step.
  if (HK_Button_Behavior *button = member_button(index)) button->set_HK_title(title);
}

void HK_Group_Control_Qualifier::HK_set_item_title_at_index(KOF_Widestring *title, uint32_t index) {
  HK_set_member_title_at_title(index, title);
  if (control_graphic) HK_redisplay_control();
}

// Only buttons and colour wells have a state to show. An index without a member does nothing, so a
// group with no choice can pass its selected_index.
void HK_Group_Control_Qualifier::show_member_state(uint32_t index, uint8_t state) const {
  HK_Control_Qualifier *member = group_behaviour_of(group_public_of(member_at(index)));
  if (auto *button = dynamic_cast<HK_Button_Behavior *>(member)) button->HK_update_state(state);
  else if (auto *well = dynamic_cast<HK_Color_Well_Behavior *>(member)) well->HK_update_state(state);
}

// Selects from code: the looks change but no action is sent, and the previous member is switched
// off even when allows_multiple is set. The index is stored without checking it against the count.
void HK_Group_Control_Qualifier::HK_select_button_at_index(uint32_t k) {
  if (k == selected_index) return;
  if (!control_graphic) {
    selected_index = k;
    return;
  }
  show_member_state(selected_index, 0);
  selected_index = k;
  show_member_state(k, 1);
  // Callers that change several things at once set redisplay_mode to none first, which skips this
  // and lets them refresh once at the end.
  if (group_redisplays(redisplay_mode)) {
    if (control_graphic->draw_part) control_graphic->draw_part->HK_pull_source_data();
    HK_redisplay_control();
  }
}

// Receives the member's public object and finds the index through the behaviour's tag. With member
// 1 selected and member 2 clicked, 1 goes off, selected_index becomes 2, 2 goes on and the group's
// action is sent. The action comes last, so the target reads the new choice.
void HK_Group_Control_Qualifier::HK_member_clicked(ZQ_Root *member_public_object) {
  HK_Control_Qualifier *member = group_behaviour_of(member_public_object);
  auto *button = dynamic_cast<HK_Button_Behavior *>(member);
  // A row of colour wells (a palette): the clicked well is the choice, and
  // the one it replaces shows itself unchosen.
  if (auto *well = button ? nullptr : dynamic_cast<HK_Color_Well_Behavior *>(member)) {
    const uint32_t a = well->get_HK_tag();
    if (a != selected_index && !allows_multiple) show_member_state(selected_index, 0);
    selected_index = a;
    tracked_member = well;
    well->HK_update_state(1);
    HK_send_action();
    return;
  }
  if (!button) return;
  const uint32_t a = button->get_HK_tag();
  if (a == selected_index) {
    // With deselection allowed, a click on the selected button leaves its state as it stands and
    // only sends the action; selected_index does not change.
    if (allows_deselect) {
      HK_send_action();
      return;
    }
  } else {
    if (!allows_multiple)
      if (HK_Button_Behavior *previous = member_button(selected_index)) previous->HK_update_state(0);
    selected_index = a;
  }
  // Covers a click on the member already selected: if the button now shows off, it is switched on
  // again, so the choice stays visible.
  if (!button->get_HK_state()) button->HK_update_state(1);
  HK_send_action();
}

void HK_Group_Control_Qualifier::HK_fit_to_contents() {
  const uint32_t count = get_HK_member_count();
  for (uint32_t i = 0; i < count; ++i)
    if (HK_Control_Qualifier *member = HK_member_behavior_at_context(i, nullptr)) {
      // Each member is fitted before the grid lays the row out, since the layout has to work from
      // the new sizes. Geometry and drawing data follow in that order.
      member->HK_fit_to_contents();
      member->set_HK_modifier_mode(HK_CONTROL_TYPE_PLAIN);
    }
  // The grid puts the fitted members side by side again.
  if (HK_Cell_Grid *grid = control_graphic ? HK_layout_cells_of(control_graphic->source_part) : nullptr)
    grid->HK_layout_cells();
  if (control_graphic && control_graphic->source_part) control_graphic->source_part->HK_update_geometry();
  if (control_graphic && control_graphic->draw_part) control_graphic->draw_part->HK_pull_source_data();
}

void HK_Group_Control_Qualifier::set_HK_modifier_mode(uint32_t type) {
  HK_Control_Qualifier::set_HK_modifier_mode(type);
  // Other types need nothing beyond the base class. For the plain type the members are wired again
  // without texts, so titles and messages already on them stay.
  if (type != HK_CONTROL_TYPE_PLAIN) return;
  redisplay_mode = HK_REDISPLAY_NONE;
  wire_members(get_HK_member_count(), false);
  // Sets the graphic mode rather than the one in force before the call, so a plain group
  // redisplays its changes from here on.
  redisplay_mode = HK_REDISPLAY_GRAPHIC;
  if (control_graphic && control_graphic->source_part) control_graphic->source_part->HK_update_geometry();
  if (control_graphic && control_graphic->draw_part) control_graphic->draw_part->HK_pull_source_data();
}

void HK_Group_Control_Qualifier::HK_take_enabled_from(HK_Control_Qualifier *other_base) {
  HK_Control_Qualifier::HK_take_enabled_from(other_base);
  tracked_member = nullptr;
  auto *other = dynamic_cast<HK_Group_Control_Qualifier *>(other_base);
  // Taken before selected_index is overwritten: this is the choice that HK_select_button_at_index
  // puts back at the end.
  uint32_t own = selected_index;
  if (other) selected_index = other->selected_index;
  const uint32_t saved = redisplay_mode;
  redisplay_mode = HK_REDISPLAY_NONE;
  if (member_titles) {
    HK_set_member_count(member_titles->length);
    // Rewiring left the members unchosen, so the stored index must say so too; otherwise selecting
    // the same index would return early and light nothing. With own = 2 and four titles, four
    // members are wired and member 2 is then switched on.
    selected_index = HK_NO_MEMBER;
  }
  HK_fit_to_contents();
  HK_select_button_at_index(own);
  redisplay_mode = saved;
}

// Changes the group's flag alone; the members' own flags, which is_selectable reads, are not
// touched here.
void HK_Group_Control_Qualifier::set_HK_control_enabled(uint8_t flag) {
  if (flag == enabled) return;
  enabled = flag;
  // Only a disabled_look of 1 hides the group while it is disabled; with the others it goes on
  // drawing.
  if (control_graphic && control_graphic->draw_part) control_graphic->draw_part->set_KOT_does_draw(disabled_look == 1 ? flag : 1);
  if (group_redisplays(redisplay_mode) && control_graphic) {
    if (control_graphic->source_part) control_graphic->source_part->HK_update_geometry();
    if (control_graphic->draw_part) control_graphic->draw_part->HK_pull_source_data();
    HK_redisplay_control();
  }
}

void HK_Group_Control_Qualifier::HK_install_in_edit_part() {
  if (!enabled) return;
  // The tracked member goes first and the group after it. A disabled group installs neither.
  if (tracked_member) tracked_member->HK_install_in_edit_part();
  HK_Control_Qualifier::HK_install_in_edit_part();
}

void HK_Group_Control_Qualifier::HK_release_to_owner(KOT_Event_Record *event) {
  if (HK_Control_Qualifier *member = tracked_member) {
    // Cleared before the member is told, so if its release leads back into this method, the member
    // is not released a second time.
    tracked_member = nullptr;
    member->HK_release_to_owner(event);
  }
  HK_Control_Qualifier::HK_release_to_owner(event);
}

// ---- Events ----

uint32_t HK_Group_Control_Qualifier::member_under(KOT_Event_Record *event) {
  const KOT_Point p = data_point_for(event);
  const uint32_t count = get_HK_member_count();
  // The first match wins and edges count as inside, so of two members spanning 0 to 10 and 10 to
  // 20, x = 10 belongs to the first. Members that do not draw cannot be hit.
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *member = member_at(i);
    if (!member || !member->bounds_part || (member->draw_part && !member->draw_part->get_KOT_does_draw())) continue;
    const KOT_Rectangle r = member->bounds_part->bounds.reference;
    if (p.x >= r.minimum.x && p.x <= r.maximum.x && p.y >= r.minimum.y && p.y <= r.maximum.y) return i;
  }
  return HK_NO_MEMBER;
}

uint8_t HK_Group_Control_Qualifier::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event_object) {
  if (!enabled) return 1;
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  event_kind = kind;
  command_number = 0;
  KOT_Graphic_Master *hit = hit_graphic_for(event);
  uint8_t answer = 0;
  // The tracked member gets this event as its last and is then let go. Clearing the pointer also
  // means the early return below cannot apply, so the group handles the event itself as well.
  auto forward_to_tracked = [&] {
    if (tracked_member) answer = tracked_member->HK_handle_event_edit_event(kind, edit, event_object);
    tracked_member = nullptr;
  };
  if (event && hit == control_graphic) {
    const uint32_t index = member_under(event);
    HK_Control_Qualifier *member = index == HK_NO_MEMBER ? nullptr : HK_member_behavior_at_context(index, nullptr);
    if (!member) {
      forward_to_tracked();
    } else {
      // The edit's hit graphic is set to the member, not the whole group, before the member sees
      // the event.
      if (HK_Layer_Edit *owner = owner_edit()) owner->hit_graphic = member_at(index);
      if (member != tracked_member) {
        // When the pointer crosses to another member, the old one gets the event first, so it can
        // notice that the pointer has left. The new one is activated before it receives the same
        // event.
        if (tracked_member) tracked_member->HK_handle_event_edit_event(kind, edit, event_object);
        tracked_member = member;
        member->HK_handle_event_edit_event(HK_QUALIFIER_VIEW_ACTIVATED, edit, event_object);
      }
      answer = member->HK_handle_event_edit_event(kind, edit, event_object);
    }
  } else {
    forward_to_tracked();
  }
  // The member's answer stands only if it is still tracked and marked the event. Its handling may
  // have released the group, which clears tracked_member, so that is checked afresh.
  if (event && tracked_member && event->is_handled) return answer;
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN: mark_handled(event); HK_mouse_down(event); return 0;
    case HK_QUALIFIER_MOUSE_MOVED:
      if (event) {
        mark_handled(event);
        HK_Control_Qualifier::HK_mouse_moved(event);
      } else {
        HK_hide_readout();
        HK_release_to_owner(nullptr);
      }
      return 0;
    case HK_QUALIFIER_MOUSE_DRAGGED: mark_handled(event); HK_mouse_dragged(event); return 0;
    case HK_QUALIFIER_MOUSE_ENTERED:
    case HK_QUALIFIER_CURSOR_UPDATE: return 0;
    case HK_QUALIFIER_MOUSE_EXITED:
      mark_handled(event);
      HK_Control_Qualifier::HK_mouse_exited(event);
      return 0;
    case HK_QUALIFIER_MOUSE_UP: mark_handled(event); HK_mouse_up(event); return 0;
    case HK_QUALIFIER_POINTER_READOUT: return 1;
    // Left unmarked here, because HK_key_down decides which keys the group takes.
    case HK_QUALIFIER_KEY_DOWN: HK_key_down(event); return 0;
    case HK_QUALIFIER_KEY_UP: HK_key_up(event); return 0;
    default: return HK_Control_Qualifier::HK_handle_event_edit_event(kind, edit, event_object);
  }
}

void HK_Group_Control_Qualifier::HK_mouse_down(KOT_Event_Record *) {
  // Reached when no member took the press. It starts tracking but leaves the selection alone.
  tracking_state = 1;
  press_point = last_point = pointer_point;
  if (auto *object = dynamic_cast<HK_Public_Graphic_Interface *>(public_graphic)) object->resetHitParameters();
}

// Dragging changes no selection, and the result of the hit test is not used.
void HK_Group_Control_Qualifier::HK_mouse_dragged(KOT_Event_Record *event) { hit_graphic_for(event); }

void HK_Group_Control_Qualifier::HK_mouse_up(KOT_Event_Record *event) {
  hit_graphic_for(event);
  tracking_state = 0;
  // The group releases after each mouse-up that reaches it; members perform their own actions, so
  // none is sent here.
  release_and_pass_up(event);
}

// A member without a draw part counts as visible; one without a behaviour cannot be chosen.
bool HK_Group_Control_Qualifier::is_selectable(uint32_t index) const {
  KOT_Graphic_Master *member = member_at(index);
  if (!member || (member->draw_part && !member->draw_part->get_KOT_does_draw())) return false;
  HK_Control_Qualifier *behaviour = group_behaviour_of(group_public_of(member));
  return behaviour && behaviour->get_HK_is_enabled();
}

void HK_Group_Control_Qualifier::HK_key_down(KOT_Event_Record *event) {
  // Cleared first, so HK_key_up takes a release only if this press chose a member.
  pressed_key = 0;
  const uint32_t key = first_key_of(event);
  const uint32_t count = get_HK_member_count();
  // A stored choice past the members (a hostile archive or index) counts
  // as none: the walks below start from a member.
  const uint32_t s = selected_index < count ? selected_index : HK_NO_MEMBER;
  if (HK_is_arrow_key(key) && s == HK_NO_MEMBER) return;
  if (key == HK_KEY_PAGE_UP || key == HK_KEY_PAGE_DOWN) {
    mark_handled(event);
    return;
  }
  // Home and End are marked even when they find nothing, whereas an arrow is marked only after a
  // member is found.
  if (key == HK_KEY_HOME || key == HK_KEY_END) mark_handled(event);
  else if (!HK_is_arrow_key(key)) return;
  uint32_t rows = 1, columns = 1;
  grid_size(&rows, &columns);
  // Members are numbered down each column: with 2 rows, index 5 is row 1 of column 2, and its left
  // neighbour is 1 * 2 + 1 = 3. Home and End may arrive with no selection, but they use neither
  // value.
  const uint32_t r = s % rows, c = s / rows;
  uint32_t found = HK_NO_MEMBER;
  // Keeps the first selectable index and ignores later ones, so each walk just offers candidates
  // from nearest to farthest. The index is 64 bits wide because column times rows can exceed 32.
  auto try_index = [&](uint64_t index) {
    if (found == HK_NO_MEMBER && index < count && is_selectable(uint32_t(index))) found = uint32_t(index);
  };
  // The walks stop at the last member: a grid set far larger than the group
  // (rows or columns in the billions) costs no more than its members.
  switch (key) {
    case HK_KEY_UP_ARROW:
      // The test comes before the decrement, so the walk visits r - 1 down to 0 and does not run
      // from row 0. The left arrow does the same with columns.
      for (uint32_t row = r; row-- > 0;) try_index(uint64_t(c) * rows + row);
      break;
    case HK_KEY_DOWN_ARROW:
      for (uint32_t row = r + 1; row < rows && uint64_t(c) * rows + row < count; ++row) try_index(uint64_t(c) * rows + row);
      break;
    case HK_KEY_LEFT_ARROW:
      for (uint32_t column = c; column-- > 0;) try_index(uint64_t(column) * rows + r);
      break;
    case HK_KEY_RIGHT_ARROW:
      for (uint32_t column = c + 1; column < columns && uint64_t(column) * rows + r < count; ++column)
        try_index(uint64_t(column) * rows + r);
      break;
    case HK_KEY_HOME:
      if (s != 0)
        for (uint32_t i = 0; i < count; ++i) try_index(i);
      break;
    default:
      // Only End gets this far. The count is tested first, since count - 1 would wrap round for an
      // empty group.
      if (count && s != count - 1) {
        // Stops at 1 and tries 0 separately, because an unsigned index can never fall below zero
        // to end the loop.
        for (uint32_t i = count - 1; i >= 1; --i) try_index(i);
        try_index(0);
      }
      break;
  }
  if (found == HK_NO_MEMBER) return;
  pressed_key = key;
  mark_handled(event);
  // Goes through the same method as a pointer click, so the previous member, the new look and the
  // action follow the same rules.
  HK_member_clicked(group_public_of(member_at(found)));
}

void HK_Group_Control_Qualifier::HK_key_up(KOT_Event_Record *event) {
  // A release after a key that chose nothing is left unmarked for others to handle.
  if (!pressed_key) return;
  mark_handled(event);
  pressed_key = 0;
}
