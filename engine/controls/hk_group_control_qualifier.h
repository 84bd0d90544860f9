// Control groups: an engine graphic whose children are buttons (or colour
// wells, a palette) becomes one segmented or radio-style control. The group
// wires every member to itself, keeps the chosen member's index, turns the
// previous choice off, routes the pointer to the member under it, moves the
// choice with the arrow keys over the members' grid and sends its own action
// after each choice.
#pragma once

#include "engine/controls/hk_control_qualifier.h"

class HK_Button_Behavior;
class KOF_Widestring_List;

// The index of no member.
inline constexpr uint32_t HK_NO_MEMBER = UINT32_MAX;

// Segment shapes the members get (their bezels' cut corners).
enum HK_Segment_Shape : uint32_t {
  HK_SEGMENT_SINGLE = 0,
  HK_SEGMENT_FIRST = 1,
  HK_SEGMENT_MIDDLE = 2,
  HK_SEGMENT_LAST = 3,
};

// The segment shape of member i of n.
uint32_t HK_segment_shape_of_member(uint32_t index, uint32_t count);

class HK_Group_Control_Qualifier : public HK_Control_Qualifier {
  ZQ_DECLARE_CLASS(HK_Group_Control_Qualifier)

  uint32_t selected_index = HK_NO_MEMBER;
  uint8_t allows_multiple = 0;
  uint8_t allows_deselect = 0;
  // 1: a click on the member already chosen sends the group's action again
  // (a chosen member otherwise ignores clicks).
  uint8_t resends_on_reselect = 0;
  KOF_Widestring_List *member_titles = nullptr;    // owned
  KOF_Widestring_List *member_messages = nullptr;  // owned
  HK_Control_Qualifier *tracked_member = nullptr;  // its public object's

  HK_Group_Control_Qualifier *HK_init_with_public_graphic(ZQ_Root *public_object) override;

  uint32_t get_HK_stored_selected_index() const { return selected_index; }
  void set_HK_stored_selected_index(uint32_t index) { selected_index = index; }
  uint8_t get_HK_allows_multiple() const { return allows_multiple; }
  void set_HK_allows_multiple(uint8_t value) { allows_multiple = value; }
  uint8_t get_HK_allows_deselect() const { return allows_deselect; }
  void set_HK_allows_deselect(uint8_t value) { allows_deselect = value; }
  uint8_t get_HK_resends_on_reselect() const { return resends_on_reselect; }
  void set_HK_resends_on_reselect(uint8_t value) { resends_on_reselect = value; }
  KOF_Widestring_List *get_HK_member_titles() const { return member_titles; }
  HK_Control_Qualifier *get_HK_tracked_member() const { return tracked_member; }

  // Copies the titles; answers the group.
  HK_Group_Control_Qualifier *set_HK_member_titles(KOF_Widestring_List *titles);
  // Copies the messages; nil lets them go.
  void set_HK_member_messages(KOF_Widestring_List *messages);
  // Lays the members out in one row and wires each to the group.
  virtual void HK_set_member_count(uint32_t count);
  void HK_set_member_title_at_title(uint32_t index, KOF_Widestring *title);
  // The inspectors' name of the same operation.
  void HK_set_title_of_item_to(uint32_t index, KOF_Widestring *title) { HK_set_member_title_at_title(index, title); }
  // Retitles the member, then redisplays the group.
  void HK_set_item_title_at_index(KOF_Widestring *title, uint32_t index);
  // The member's behaviour; the second argument is not used.
  HK_Control_Qualifier *HK_member_behavior_at_context(uint32_t index, ZQ_Root *context);
  // The number of members (the control graphic's children).
  uint32_t get_HK_member_count() const;
  // Moves the choice without sending the action.
  virtual void HK_select_button_at_index(uint32_t index);
  // Every member's action.
  virtual void HK_member_clicked(ZQ_Root *member_public_object);

  void HK_fit_to_contents() override;
  void set_HK_modifier_mode(uint32_t type) override;
  void HK_take_enabled_from(HK_Control_Qualifier *other) override;
  void set_HK_control_enabled(uint8_t value) override;
  void HK_install_in_edit_part() override;
  void HK_release_to_owner(KOT_Event_Record *event) override;

  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_mouse_down(KOT_Event_Record *event) override;
  void HK_mouse_dragged(KOT_Event_Record *event) override;
  void HK_mouse_up(KOT_Event_Record *event) override;
  void HK_key_down(KOT_Event_Record *event) override;
  void HK_key_up(KOT_Event_Record *event) override;

 protected:
  ~HK_Group_Control_Qualifier() override;

 private:
  KOT_Graphic_Master *member_at(uint32_t index) const;
  HK_Button_Behavior *member_button(uint32_t index) const;
  // A member button's or colour well's state.
  void show_member_state(uint32_t index, uint8_t state) const;
  bool is_selectable(uint32_t index) const;
  // The member under the pointer; HK_NO_MEMBER when none.
  uint32_t member_under(KOT_Event_Record *event);
  void wire_members(uint32_t count, bool with_texts);
  void grid_size(uint32_t *rows, uint32_t *columns) const;
};
