/*
 * Fills and runs the edit, history, arrange and align pop-ups of a graphic editor. Binding ties
 * the pop-ups to outlets, attaching picks the graphic, and rows are prepared as a panel opens;
 * item actions then come back to the same object. The base class holds the shared flow, while the
 * two subclasses act on a single graphic or on the selection of a layer. The flag preview_pending
 * links the history methods: while it is 1, the newest history entry is a temporary one that must
 * be dropped on return to the latest state.
 */
#include "editors/framework/hke_edit_menus.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_layer_pasteboard.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/documents/hk_last_state.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_last_state_interface.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/kit/kot_image_export_converter.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_view_master.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_date.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <string>

// In the graphic menu, edited_graphic is the graphic to act on and owner_graphic the layer whose
// edit commands remove it. In the layer menu, edited_graphic is the layer itself and the commands
// act on its selection. Code moved between the two subclasses has to allow for this shift.
ZQ_DEFINE_CLASS(HKE_Edit_Menu_Editor, HKE_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Graphic_Edit_Menu, HKE_Edit_Menu_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Layer_Edit_Menu, HKE_Edit_Menu_Editor, {}, {})

namespace {

// The date text of a history item: month/day/year, with the time of day
// when it is not midnight, without fractional seconds.
std::string hke_edit_menus_date_text(double seconds) {
  // The cast to a whole number cuts the fraction off before formatting: 120.9 is formatted as 120.
  char buffer[40];
  QC_pretty_format_gregorian_date_from_seconds(buffer, static_cast<double>(static_cast<int64_t>(seconds)));
  return buffer;
}

// The returned reference holder takes over the new string, so callers pass get() on and release
// nothing themselves.
ZQ_Ref<KOF_Widestring> hke_edit_menus_text(const std::string &text) {
  return ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8(text));
}

// Answers nullptr when the pop-up made no item, so callers that go on to set a state or enabling
// must test the result. The tag 0xFFFFFFFF marks rows that stand for no history step;
// HKE_popup_did_select_item ignores them.
HK_Control_Item *hke_edit_menus_add(HK_Popup_Button_Qualifier *popup, const std::string &title, ZQ_Root *target,
                                    const char *action, uint32_t tag) {
  ZQ_Ref<KOF_Widestring> text = hke_edit_menus_text(title);
  HK_Control_Item *item = popup->HK_add_item_with_title(text.get());
  if (!item) return nullptr;
  item->set_HK_target(target);
  item->set_HK_action(action ? KOF_selector_from_name(action) : nullptr);
  item->set_HK_tag(tag);
  return item;
}

// The types, titles and times are parallel lists with one element per history step. These readers
// test neither the edit part nor the position, so the caller must have a non-null edit part and a
// position below KOT_history_step_count().
uint32_t hke_edit_menus_type_at(KOT_Graphic_Edit *edit, uint32_t position) {
  return edit->get_KOT_history_types()->KOF_unsigned_array_element_at_index(position);
}

double hke_edit_menus_time_at(KOT_Graphic_Edit *edit, uint32_t position) {
  return edit->get_KOT_history_times()->KOF_double_array_element_at_index(position);
}

std::string hke_edit_menus_title_at(KOT_Graphic_Edit *edit, uint32_t position) {
  KOF_Widestring *title = edit->get_KOT_history_titles()->KOF_widestring_list_element_at_index(position);
  return title ? title->KOF_utf8_value() : std::string();
}

// The field owns its string: the old one is released before the new one takes its place, and a
// null text leaves the field empty. The text must therefore not point into the string that the
// field holds at the time.
void hke_edit_menus_set(KOF_Widestring **field, const char *text) {
  ZQ_RELEASE(*field);
  *field = text ? (new KOF_Widestring)->KOF_init_from_utf8(text) : nullptr;
}

// The pop-up behaviour an outlet holds: the outlet itself, or the behaviour
// its public object owns; nil for anything else.
HK_Popup_Button_Qualifier *hke_edit_menus_popup(ZQ_Root *outlet) {
  if (!outlet) return nullptr;
  if (auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(outlet)) return popup;
  auto *public_object = dynamic_cast<HK_Public_Graphic_Interface *>(outlet);
  return public_object ? dynamic_cast<HK_Popup_Button_Qualifier *>(public_object->get_HK_control_behavior()) : nullptr;
}

// Whether a sender (the behaviour, or the public object) is the outlet's
// pop-up.
bool hke_edit_menus_is(ZQ_Root *sender, ZQ_Root *outlet) {
  // A sender may be the behaviour while the outlet holds the public object, or the other way
  // round. Comparing pointers alone would miss that pair, so both are resolved to the behaviour
  // and compared again.
  if (!sender || !outlet) return false;
  if (sender == outlet) return true;
  HK_Popup_Button_Qualifier *popup = hke_edit_menus_popup(sender);
  return popup && popup == hke_edit_menus_popup(outlet);
}

}  // namespace

HKE_Edit_Menu_Editor *HKE_Edit_Menu_Editor::HKE_init_with_editor_index(HKE_Editor *host_editor, uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host_editor, index);
  controls_shown = 0;
  edit_popup = history_popup = arrange_popup = align_popup = nullptr;
  preview_pending = 0;
  return this;
}

// The number after each name is its length in characters, such as 13 for "edit_menu_pub", and has
// to change with the name. Edit and history get no action of their own because their items carry a
// target and action each; arrange and align report through one action for the whole pop-up.
void HKE_Edit_Menu_Editor::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  control_registry->KOI_register_component_length_outlet_action("edit_menu_pub", 13, &edit_popup, nullptr);
  control_registry->KOI_register_component_length_outlet_action("history_menu_pub", 16, &history_popup, nullptr);
  control_registry->KOI_register_component_length_outlet_action("arrange_menu_pub", 16, &arrange_popup,
                                                                ZQ_SEL("HKE_arrange_menu_changed:"));
  control_registry->KOI_register_component_length_outlet_action("align_menu_pub", 14, &align_popup,
                                                                ZQ_SEL("HKE_align_menu_changed:"));
}

void HKE_Edit_Menu_Editor::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  if (HK_Popup_Button_Qualifier *edit_menu = hke_edit_menus_popup(edit_popup)) {
    edit_menu->set_HK_popup_option(0);
    edit_menu->set_HK_delegate(this);
    // The rows are removed first so that a second call does not list the commands twice.
    edit_menu->HK_remove_all_items();
    hke_edit_menus_add(edit_menu, "Edit", nullptr, nullptr, 0xFFFFFFFFu);
    static const char *const k_titles[] = {"Cut", "Copy", "Paste", "Delete", "Select All", "Adapt To Paste"};
    static const char *const k_actions[] = {"HKE_cut:", "HKE_copy:", "HKE_paste:",
                                            "HKE_delete:", "HKE_select_all:", "HKE_adapt_to_paste:"};
    // Titles and actions are matched by index: i = 2 gives "Paste", HKE_paste: and tag 2. The
    // "Edit" row was added before them, so a command's row is not its tag. The HKE_EDIT_ITEM
    // positions used in HKE_prepare_edit_menu must follow any change of order here, or the wrong
    // commands are greyed.
    for (uint32_t i = 0; i < 6; ++i) hke_edit_menus_add(edit_menu, k_titles[i], this, k_actions[i], i);
  }
  // These three get only their option and delegate here. Being the delegate is what brings
  // HK_control_did_begin_panel, where the history rows are built anew at each opening.
  for (ZQ_Root *outlet : {history_popup, arrange_popup, align_popup}) {
    HK_Popup_Button_Qualifier *popup = hke_edit_menus_popup(outlet);
    if (!popup) continue;
    popup->set_HK_popup_option(0);
    popup->set_HK_delegate(this);
  }
}

// Both graphic pointers are cleared before the host is examined, so a null host, or one that edits
// something other than a graphic, leaves no pointer to the graphic edited before. The other
// methods read a null edited_graphic as nothing to act on.
void HKE_Edit_Menu_Editor::HKE_attach_to_host_editor(HKE_Graphic_Editor *value) {
  set_HKE_host_editor(value);
  host = value;
  edited_graphic = nullptr;
  owner_graphic = nullptr;
  if (!value) return;
  ZQ_Root *object = value->get_KOT_edited_object();
  if (object && object->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record())) {
    edited_graphic = static_cast<KOT_Graphic_Master *>(object);
    owner_graphic = edited_graphic->get_KOT_owner_graphic();
  }
}

// Answers nullptr when no graphic is attached, so callers test it or take the step count as 0.
KOT_Graphic_Edit *HKE_Edit_Menu_Editor::HKE_history_edit_part() {
  return edited_graphic ? edited_graphic->get_KOT_edit_part() : nullptr;
}

// Rebuilds preview_pending from the history itself instead of trusting the old value: with 5
// steps, the type of entry 4 decides. A preview begun earlier on this graphic is thus still known
// after another graphic was shown. This has to come before HKE_refresh_history_title, which leaves
// the temporary entry out of its count.
void HKE_Edit_Menu_Editor::KOT_update_controls() {
  controls_shown = 1;
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  const uint32_t count = edit ? edit->KOT_history_step_count() : 0;
  preview_pending = 0;
  if (count > 0) {
    const uint32_t newest = hke_edit_menus_type_at(edit, count - 1);
    preview_pending = (newest == HKE_ENTRY_LAST_STATE || newest == HKE_ENTRY_TEMPORARY) ? 1 : 0;
  }
  HKE_refresh_edit_menu();
  HKE_refresh_history_title();
  HKE_refresh_arrange_menu();
  HKE_refresh_align_menu();
}

// The flag is lowered before the inherited detach runs, and KOT_update_controls raises it again
// when a graphic is next shown.
void HKE_Edit_Menu_Editor::KOT_detach_from_graphic() {
  controls_shown = 0;
  HKE_Editor_Surrogate::KOT_detach_from_graphic();
}

void HKE_Edit_Menu_Editor::KOT_release_edit_part() {
  controls_shown = 0;
  HKE_Editor_Surrogate::KOT_release_edit_part();
}

// The change calls are passed to the host, and without one they do nothing. Each begin needs its
// matching end.
void HKE_Edit_Menu_Editor::HKE_begin_change() {
  if (host) host->HKE_begin_change();
}

void HKE_Edit_Menu_Editor::HKE_end_change() {
  if (host) host->HKE_end_change();
}

// Rows are prepared at the moment of opening, so locks, clipboard and history are read as they are
// then and need no tracking in between. A sender that is none of the four pop-ups is ignored.
void HKE_Edit_Menu_Editor::HK_control_did_begin_panel(ZQ_Root *sender) {
  if (!sender) return;
  if (hke_edit_menus_is(sender, edit_popup)) HKE_prepare_edit_menu();
  else if (hke_edit_menus_is(sender, history_popup)) HKE_prepare_history_menu();
  else if (hke_edit_menus_is(sender, arrange_popup)) HKE_prepare_arrange_menu();
  else if (hke_edit_menus_is(sender, align_popup)) HKE_prepare_align_menu();
}

// Closing the history pop-up ends a pending preview. The newest entry, at count - 1, holds the
// state to go back to, so it is applied first and dropped after; the other order would lose that
// state. When the last history index is not below the count there is no step to apply, and the
// temporary entry is only dropped.
void HKE_Edit_Menu_Editor::HK_control_did_end_panel(ZQ_Root *sender) {
  if (!hke_edit_menus_is(sender, history_popup) || preview_pending != 1) return;
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  const uint32_t count = edit ? edit->KOT_history_step_count() : 0;
  const uint32_t last = edit ? edit->get_KOT_last_history_index() : 0xFFFFFFFFu;
  if (last < count) {
    const uint8_t applied = HKE_apply_history_step_mode(count - 1, 1);
    HKE_discard_preview_entry();
    preview_pending = 0;
    // The host's update takes the place of the title refresh below, which serves the cases where
    // no step was applied.
    if (applied == 1) {
      if (host) host->KOT_update_controls();
      return;
    }
  } else {
    HKE_discard_preview_entry();
    preview_pending = 0;
  }
  HKE_refresh_history_title();
}

// Any item may be chosen; HKE_popup_did_select_item sorts out the ones that mean no history step.
uint8_t HKE_Edit_Menu_Editor::HKE_popup_should_select_item(ZQ_Root *, ZQ_Root *) { return 1; }

// Previews the chosen step with mode 0, where the item actions below use mode 1. Tag 0 is a real
// choice, the "Initial" row, so only 0xFFFFFFFF is turned away. The flag rises only after the step
// was applied, since it promises that a temporary entry ends the history.
void HKE_Edit_Menu_Editor::HKE_popup_did_select_item(ZQ_Root *sender, ZQ_Root *item) {
  if (!item || !hke_edit_menus_is(sender, history_popup)) return;
  if (!item->KOF_is_kind_of_class(HK_Control_Item::KOF_class_record())) return;
  const uint32_t tag = static_cast<HK_Control_Item *>(item)->get_HK_tag();
  if (tag == 0xFFFFFFFFu) return;
  if (HKE_apply_history_step_mode(tag, 0) == 1) {
    preview_pending = 1;
    if (host) host->KOT_update_controls();
  }
}

// Answers a new string that the caller owns. A temporary entry is not counted: with 6 steps and a
// preview pending, n is 5. Index 0 then gives "Initial (5)", index 3 gives "History (3/5)", and
// index 5 or 0xFFFFFFFF, both meaning the latest state, gives "History (5)".
KOF_Widestring *HKE_Edit_Menu_Editor::HKE_new_history_title() {
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  uint32_t count = edit ? edit->KOT_history_step_count() : 0;
  std::string text;
  if (count == 0) {
    text = "No History";
  } else {
    const uint32_t n = preview_pending == 1 ? count - 1 : count;
    const uint32_t index = edit->get_KOT_history_index();
    if (index == 0) text = "Initial (" + std::to_string(n) + ")";
    else if (index == 0xFFFFFFFFu || index == n) text = "History (" + std::to_string(n) + ")";
    else text = "History (" + std::to_string(index) + "/" + std::to_string(n) + ")";
  }
  return (new KOF_Widestring)->KOF_init_from_utf8(text);
}

void HKE_Edit_Menu_Editor::HKE_refresh_history_title() {
  HK_Popup_Button_Qualifier *history_menu = hke_edit_menus_popup(history_popup);
  if (!history_menu) return;
  ZQ_Ref<KOF_Widestring> title(HKE_new_history_title());
  history_menu->set_HK_title(title.get());
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  // The pop-up is only ever switched on here; with no steps its enabling stays as it was.
  if (edit && edit->KOT_history_step_count() > 0) history_menu->set_HK_control_enabled(1);
}

// Cut and Delete need an unlocked graphic, and a missing edit part counts as locked. Paste and
// Adapt need a definition on the clipboard. Copy and Select All are left alone because neither
// condition bears on them.
void HKE_Edit_Menu_Editor::HKE_prepare_edit_menu() {
  HK_Popup_Button_Qualifier *edit_menu = hke_edit_menus_popup(edit_popup);
  if (!edit_menu) return;
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  const uint8_t unlocked = edit && !edit->get_KOT_is_locked() ? 1 : 0;
  for (uint32_t position : {HKE_EDIT_ITEM_CUT, HKE_EDIT_ITEM_DELETE}) {
    if (HK_Control_Item *item = edit_menu->HK_item_at_index(position)) item->set_HK_qualifier_enabled(unlocked);
  }
  auto *service = dynamic_cast<KOT_Copy_Service *>(HKE_copy_service());
  const uint8_t pastable = service && service->KOT_can_provide_type(service->get_KOT_definition_type()) ? 1 : 0;
  for (uint32_t position : {HKE_EDIT_ITEM_PASTE, HKE_EDIT_ITEM_ADAPT}) {
    if (HK_Control_Item *item = edit_menu->HK_item_at_index(position)) item->set_HK_qualifier_enabled(pastable);
  }
}

// Rebuilds the rows from the top: the title, the latest state, earlier states, "Initial", then the
// Archive and clear commands. Tags of the state rows are step numbers counted from 1, with 0 for
// "Initial", and the actions hand them on to HKE_apply_history_step_mode.
void HKE_Edit_Menu_Editor::HKE_prepare_history_menu() {
  HK_Popup_Button_Qualifier *history_menu = hke_edit_menus_popup(history_popup);
  if (!history_menu) return;
  history_menu->HK_remove_all_items();
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  const uint32_t count = edit ? edit->KOT_history_step_count() : 0;
  // Without steps there is nothing to clear or return to, so only a notice and Archive are
  // offered. Leaving here also keeps count - 1 below from wrapping around.
  if (count == 0) {
    hke_edit_menus_add(history_menu, "No History", nullptr, nullptr, 0xFFFFFFFFu);
    hke_edit_menus_add(history_menu, "Archive", this, "HKE_archive_history:", 0xFFFFFFFFu);
    return;
  }
  const uint32_t index = edit->get_KOT_history_index();
  ZQ_Ref<KOF_Widestring> title(HKE_new_history_title());
  if (HK_Control_Item *item = hke_edit_menus_add(history_menu, title->KOF_utf8_value(), nullptr, nullptr, 0xFFFFFFFFu))
    item->set_HK_qualifier_enabled(1);
  // The latest state.
  {
    const uint32_t p = count - 1;
    std::string text = std::to_string(count) + ". " + hke_edit_menus_title_at(edit, p) + " - " +
                       hke_edit_menus_date_text(hke_edit_menus_time_at(edit, p));
    HK_Control_Item *item = hke_edit_menus_add(history_menu, text, this, "HKE_return_to_latest:", count);
    if (item) {
      item->set_HK_qualifier_enabled(hke_edit_menus_type_at(edit, p) != HKE_ENTRY_FIXED);
      // The test is >= so that the index 0xFFFFFFFF, which stands for the latest state, is marked
      // as well as an index equal to the count.
      item->set_HK_state(index >= count ? 1 : 0);
    }
  }
  // Earlier states, newest first; entries recorded within the same second
  // as their successor are left out.
  uint32_t listed = 0;
  // With a single step the loop below does not run at all, so the start of the history counts as
  // reached from the outset.
  bool reached_initial = count == 1;
  // The decrement sits in the test, so the first entry seen is count - 2 and the last is 0,
  // without an unsigned p passing below zero. With count 5 the rows are numbered 4, 3, 2 and 1,
  // taking their titles from entries 3 to 0.
  for (uint32_t p = count - 1; p-- > 0;) {
    // An entry is listed only if its successor's time is strictly greater. With times 10, 10 and
    // 12, entry 1 gives row 2, while entry 0 is left out because 10 > 10 fails. Row numbers come
    // from the position and not from a running count, so a skipped entry leaves a gap and the tags
    // stay right.
    if (hke_edit_menus_time_at(edit, p + 1) > hke_edit_menus_time_at(edit, p)) {
      const uint32_t k = p + 1;
      std::string text = std::to_string(k) + ". " + hke_edit_menus_title_at(edit, p) + " - " +
                         hke_edit_menus_date_text(hke_edit_menus_time_at(edit, p + 1));
      HK_Control_Item *item = hke_edit_menus_add(history_menu, text, this, "HKE_preview_history_entry:", k);
      if (item) {
        item->set_HK_qualifier_enabled(hke_edit_menus_type_at(edit, p) != HKE_ENTRY_FIXED);
        item->set_HK_state(index == k ? 1 : 0);
      }
      // Set before the limit is tested, so that "Initial" still appears when entry 0 happens to
      // fill the last permitted row.
      if (p == 0) reached_initial = true;
      // The latest state already took one row, so LIMIT - 1 earlier ones make
      // HKE_HISTORY_MENU_LIMIT numbered rows in all.
      if (++listed >= HKE_HISTORY_MENU_LIMIT - 1) break;
    }
    // Entry 0 may be left out for its time and still counts as the start being reached.
    if (p == 0) reached_initial = true;
  }
  // "Initial" is offered only when the rows go back to the first entry. If the limit stopped the
  // loop earlier, the menu ends with an older state and omits it.
  if (reached_initial) {
    HK_Control_Item *item = hke_edit_menus_add(history_menu, "Initial", this, "HKE_preview_history_entry:", 0);
    if (item) item->set_HK_state(index == 0 ? 1 : 0);
  }
  hke_edit_menus_add(history_menu, "Archive", this, "HKE_archive_history:", 0xFFFFFFFFu);
  // This is the same limit test as in HKE_clear_history and HKE_clear_history_confirmed. The three
  // must agree, or the row would promise something other than what the alert asks and the answer
  // does.
  const std::string clear = count <= HKE_HISTORY_MENU_LIMIT
                                ? std::string("Clear History")
                                : "Trim To Latest " + std::to_string(HKE_HISTORY_MENU_LIMIT) + " Entries";
  hke_edit_menus_add(history_menu, clear + "\u2026", this, "HKE_clear_history:", 0xFFFFFFFFu);
}

// The base class can apply no step and answers 0, which callers take as "nothing changed": they
// then leave preview_pending unraised. The subclasses pass the call to the graphic's edit part.
uint8_t HKE_Edit_Menu_Editor::HKE_apply_history_step_mode(uint32_t, uint32_t) { return 0; }

// One history step is spread over four parallel lists, so the last element has to leave all four
// together; otherwise titles, times and archives would no longer belong to the same index. An
// empty history is left alone. The layer menu restores its snapshot first and then comes here.
void HKE_Edit_Menu_Editor::HKE_discard_preview_entry() {
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  if (!edit || edit->KOT_history_step_count() == 0) return;
  edit->get_KOT_history_types()->KOF_remove_last_element();
  edit->get_KOT_history_titles()->KOF_remove_last_element();
  edit->get_KOT_history_times()->KOF_remove_last_element();
  edit->get_KOT_history_archives()->KOF_remove_last_element();
}

// Acts only while a preview is pending. The temporary entry is dropped and the flag lowered only
// when the step was applied; after a failure both stay, so the way back to the latest state is
// kept.
void HKE_Edit_Menu_Editor::HKE_return_to_latest(ZQ_Root *sender) {
  if (preview_pending != 1 || !sender || !sender->KOF_is_kind_of_class(HK_Control_Item::KOF_class_record())) return;
  if (HKE_apply_history_step_mode(static_cast<HK_Control_Item *>(sender)->get_HK_tag(), 1) == 1) {
    HKE_discard_preview_entry();
    preview_pending = 0;
    if (host) host->KOT_update_controls();
  }
}

// Any number of previews may follow each other before the return. The flag just stays at 1.
void HKE_Edit_Menu_Editor::HKE_preview_history_entry(ZQ_Root *sender) {
  if (!sender || !sender->KOF_is_kind_of_class(HK_Control_Item::KOF_class_record())) return;
  if (HKE_apply_history_step_mode(static_cast<HK_Control_Item *>(sender)->get_HK_tag(), 1) == 1) {
    preview_pending = 1;
    if (host) host->KOT_update_controls();
  }
}

void HKE_Edit_Menu_Editor::HKE_archive_history(ZQ_Root *) {
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  if (!edit) return;
  // An archive entry is recorded whatever the page's history limit.
  KOT_Page_Layer *page = host ? host->page_layer : nullptr;
  // The page's setting is raised for one record and put back right after it. Nothing may return
  // between the two calls, or the page would keep the raised limit. Without a page the entry is
  // recorded under whatever applies.
  const uint32_t saved = page ? page->get_KOT_does_use_history() : 0;
  if (page) page->set_KOT_does_use_history(0xFFFFFFFFu);
  ZQ_Ref<KOF_Widestring> title = hke_edit_menus_text("Archive");
  const uint8_t recorded = edit->HK_record_history_type(title.get(), HKE_ENTRY_ORDINARY);
  if (page) page->set_KOT_does_use_history(saved);
  if (recorded) HKE_refresh_history_title();
}

// Answers nullptr without a host or page, when the page has no selector manager yet, or when the
// manager offers a panel of another class. It does not ask the page to make a manager.
KOT_Alert_Selector *HKE_Edit_Menu_Editor::HKE_history_alert() {
  KOT_Page_Layer *page = host ? host->page_layer : nullptr;
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  if (!manager) return nullptr;
  KOT_Selector_Panel *panel =
      manager->KOT_selector_of_class_variant(KOT_Alert_Selector::get_KOT_implementation_class(), 1);
  return panel && panel->KOF_is_kind_of_class(KOT_Alert_Selector::KOF_class_record()) ? static_cast<KOT_Alert_Selector *>(panel)
                                                                             : nullptr;
}

// Only asks; the work is done in HKE_clear_history_confirmed when the answer arrives. The buttons
// depend on the count: up to the limit the first clears and the second cancels, while above it the
// first trims, the second clears all and the third cancels. Moving a button here means changing
// the codes read there.
void HKE_Edit_Menu_Editor::HKE_clear_history(ZQ_Root *) {
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  if (!edit) return;
  // Without an alert to ask, the history is left whole: it is never
  // cleared unasked.
  KOT_Alert_Selector *alert = HKE_history_alert();
  if (!alert) return;
  const uint32_t count = edit->KOT_history_step_count();
  alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HKE_clear_history_confirmed:"));
  const std::string limit = std::to_string(HKE_HISTORY_MENU_LIMIT);
  if (count <= HKE_HISTORY_MENU_LIMIT) {
    hke_edit_menus_set(&alert->title_string, "Clear History?");
    hke_edit_menus_set(&alert->message_string, "Do you really want to clear history?");
    hke_edit_menus_set(&alert->first_button_title, "Clear");
    hke_edit_menus_set(&alert->second_button_title, "Cancel");
    // The third title is emptied because the alert may still hold "Cancel" from an earlier
    // question about trimming.
    hke_edit_menus_set(&alert->third_button_title, nullptr);
  } else {
    hke_edit_menus_set(&alert->title_string, "Trim History?");
    // A history 7 steps over the limit is announced as discarding the earliest 7 entries.
    const std::string message = "Trim history to most recent " + limit +
                                " entries (thus permanently discarding the earliest " +
                                std::to_string(count - HKE_HISTORY_MENU_LIMIT) + " entries)?";
    hke_edit_menus_set(&alert->message_string, message.c_str());
    hke_edit_menus_set(&alert->first_button_title, ("Trim To " + limit).c_str());
    hke_edit_menus_set(&alert->second_button_title, "Clear All");
    hke_edit_menus_set(&alert->third_button_title, "Cancel");
  }
  HK_Popup_Button_Qualifier *history_menu = hke_edit_menus_popup(history_popup);
  alert->KOT_present_at_graphic_in_view(history_menu ? history_menu->get_HK_control_graphic() : nullptr, nullptr);
}

// A null answer counts as the first button, and an object that is not an answer record gives 0,
// which matches no case and changes nothing.
void HKE_Edit_Menu_Editor::HKE_clear_history_confirmed(ZQ_Root *answer) {
  uint32_t code = 1;
  if (answer) {
    if (answer->KOF_is_kind_of_class(KOT_Answer_Callback::KOF_class_record()))
      code = static_cast<KOT_Answer_Callback *>(answer)->get_KOT_result_code();
    else code = 0;
  }
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  if (!edit) return;
  const uint32_t count = edit->KOT_history_step_count();
  // The value keep is the number of newest steps to retain. Code 1 above the limit keeps
  // HKE_HISTORY_MENU_LIMIT; code 1 up to the limit and code 2 above it keep none. Any other code,
  // such as 3 for the cancel button of the trim question, returns before the history is touched.
  uint32_t keep = 0;
  if (count > HKE_HISTORY_MENU_LIMIT && code == 1) keep = HKE_HISTORY_MENU_LIMIT;
  else if ((count <= HKE_HISTORY_MENU_LIMIT && code == 1) || (count > HKE_HISTORY_MENU_LIMIT && code == 2)) keep = 0;
  else return;
  // A pending preview is ended before trimming, since position count - 1 is valid only in the
  // untrimmed history and the temporary entry must not be kept as one of the newest. If there is
  // no preview, or its step could not be applied, the plain trim below runs.
  if (preview_pending == 1 && count > 0 && HKE_apply_history_step_mode(count - 1, 0) == 1) {
    HKE_discard_preview_entry();
    preview_pending = 0;
    edit->KOT_history_command_count(KOT_HISTORY_TRIM_ALSO, keep);
    if (host) host->KOT_update_controls();
    return;
  }
  edit->KOT_history_command_count(KOT_HISTORY_TRIM_ALSO, keep);
  HKE_refresh_history_title();
}

// The mode is passed on unread, and 0 is answered when no graphic is attached.
uint8_t HKE_Graphic_Edit_Menu::HKE_apply_history_step_mode(uint32_t position, uint32_t mode) {
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  return edit ? edit->HK_apply_history_step_mode(position, mode) : 0;
}

uint8_t HKE_Layer_Edit_Menu::HKE_apply_history_step_mode(uint32_t position, uint32_t mode) {
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  return edit ? edit->HK_apply_history_step_mode(position, mode) : 0;
}

// ---- Edit menu actions ----

namespace {

// The options of the definitions the menus write and read: the facility's
// definition options, closed to outside classes and silent.
KOT_Encoding_Options_Record hke_edit_menus_options(ZQ_Root *document) {
  // The two settings at the end are written after the facility's options were copied over the
  // defaults, so they hold whichever source was used. A document that holds no facility simply
  // leaves the defaults in place.
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  if (auto *own = facility ? dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options()) : nullptr)
    options = *own->get_KOT_definition_options();
  options.security_type = KOT_SECURITY_TYPE_CLOSED;
  options.does_keep_silent = 1;
  return options;
}

// The archive of an object (a new string the caller owns; empty when the
// object could not be archived).
KOF_String *hke_edit_menus_encode(ZQ_Root *object, ZQ_Root *document) {
  // The encoding belongs to the coder, which is released when this function returns. That is why
  // the characters are copied into a string of their own and the coder's string is not handed out.
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, document, nullptr, hke_edit_menus_options(document)));
  coder->KOT_encode_root_object(object);
  KOF_String *encoding = coder->get_KOT_encoding();
  auto *copy = (new KOF_String)->KOF_init_with_capacity(encoding ? encoding->length + 1 : 1);
  if (encoding && encoding->length) copy->KOF_copy_characters_length(encoding->characters, encoding->length);
  return copy;
}

// The helpers are made sure of here, before a caller asks for the edit commands, the snapshot or
// the content index. Answers nullptr for no layer or an edit part of another class.
HK_Layer_Edit *hke_edit_menus_layer_edit(KOT_Graphic_Master *layer) {
  auto *edit = dynamic_cast<HK_Layer_Edit *>(layer ? layer->get_KOT_edit_part() : nullptr);
  if (edit) edit->HK_ensure_edit_helpers();
  return edit;
}

// The answer of an alert record (nil: the first button). The record stays
// the alert's: it is only read here.
uint32_t hke_edit_menus_answer(ZQ_Root *answer) {
  // The nullptr case serves the removals that need no question: HKE_ask_before_removal calls the
  // confirmed method with no answer. An object of another class yields 0, which no caller takes as
  // consent.
  if (!answer) return 1;
  auto *record = dynamic_cast<KOT_Answer_Callback *>(answer);
  return record ? record->get_KOT_result_code() : 0;
}

void hke_edit_menus_fix(const char *operation, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(operation), object, KOF_C_String{note, uint32_t(std::char_traits<char>::length(note))});
}

// The clipboard's definition, decoded into graphics the caller owns (each
// holds one reference), or nil.
// A definition that held no graphic the decodable list can make (another
// program's data, an unknown class) is reported.
HK_Graphic_List *hke_edit_menus_pasted(KOT_Copy_Service *service, ZQ_Root *document, KOT_Graphic_Master *owner,
                                       const ZQ_Root *reporter) {
  // No service or an empty clipboard ends quietly with nullptr; only data that was there and gave
  // no graphics is reported. A list that is returned has to go to hke_edit_menus_release_pasted.
  if (!service) return nullptr;
  ZQ_Ref<KOF_String> data((new KOF_String)->KOF_init_with_capacity(1024));
  service->KOT_read_data_of_type(data.get(), service->get_KOT_definition_type());
  if (data->length == 0) return nullptr;
  HK_Graphic_List *list = HK_decode_outside_graphics(data.get(), document, owner, nullptr);
  if (!list) hke_edit_menus_fix("HKE_adapt_to_paste:", reporter, "Unable to adapt graphic.\n");
  return list;
}

// The references of the graphics are given up separately from that of the list, and in this order,
// as the list is needed to reach them. Null is accepted, so callers need no test of their own.
void hke_edit_menus_release_pasted(HK_Graphic_List *list) {
  if (!list) return;
  list->HK_release_all_graphics();
  list->KOF_release();
}

// Adapts the target to the archive of a pasted graphic: the target takes
// everything the archive holds (the archived class must be the target's
// kind) and keeps its reference frame. Answers 1 when adapted.
uint8_t hke_edit_menus_adapt_one(KOT_Dictionary_Coder *coder, KOT_Graphic_Master *target, KOF_String *encoding,
                                 const ZQ_Root *reporter) {
  KOT_Graphic_Bounds_Part *bounds = target->get_KOT_bounds_part();
  // The frame is copied out before decoding, because the decode writes the pasted graphic's values
  // over the target, its position included.
  const KOT_Rectangle frame = bounds ? bounds->get_KOT_reference_rectangle() : KOT_Rectangle{};
  target->KOF_retain();  // the decode takes one reference and answers one
  ZQ_Root *result = coder->KOT_decode_root_object_of_class_from_string(target, target->get_KOF_class(), encoding);
  // Getting the target itself back means it was filled in place. The geometry is updated first,
  // then the old frame is set, and the drawing part pulls its data last so that it sees the
  // restored frame. The final release balances the retain above.
  if (result == target) {
    if (KOT_Graphic_Source *source = target->get_KOT_source_part()) {
      source->HK_update_geometry();
      source->HK_set_frame(frame);
    }
    if (KOT_Graphic_Draw *draw = target->get_HK_draw_part()) draw->HK_pull_source_data();
    target->KOF_release();
    return 1;
  }
  hke_edit_menus_fix("HKE_adapt_to_paste:", reporter, "Unable to adapt graphic.\n");
  // After a failure the reference on the target has gone into the decode, so only an object that
  // was answered instead needs a release.
  if (result) result->KOF_release();
  return 0;
}

}  // namespace

// The facility's own copy service is preferred and the general one is the fallback. Copy, paste
// and the enabling of the rows must all ask here, or they could look at different clipboards.
ZQ_Root *HKE_Edit_Menu_Editor::HKE_copy_service() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (facility) {
    if (ZQ_Root *service = facility->get_KOT_copy_service()) return service;
  }
  return KOT_Copy_Service::get_KOT_general_copy_service();
}

// Searches from the nearest source outward: the page of the view that shows the command layer, or
// the host's page if there is no such view. When that gives no page, the document the host edits
// is used. The result may be nullptr, so callers test or cast it.
ZQ_Root *HKE_Edit_Menu_Editor::HKE_command_document() {
  KOT_Graphic_Master *layer = HKE_command_layer();
  auto *view = dynamic_cast<KOT_View_Master *>(layer ? layer->get_KOT_widget() : nullptr);
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : (host ? host->page_layer : nullptr);
  return page ? page->get_KOT_document() : (host ? host->get_HKE_edited_document() : nullptr);
}

// Reports through arranged whether an arranger controls the graphic, so that the caller can word
// its message. That alone makes the question necessary, even with the document's caution notice
// turned off.
uint8_t HKE_Edit_Menu_Editor::HKE_removal_asks(uint8_t *arranged) {
  KOT_Graphic_Source *source = edited_graphic ? edited_graphic->get_KOT_source_part() : nullptr;
  *arranged = source && source->get_KOT_arranger() ? 1 : 0;
  auto *document = dynamic_cast<KOT_Document *>(HKE_command_document());
  return *arranged || (document && document->get_KOT_use_caution_notice() != 0) ? 1 : 0;
}

// When no question is needed, the confirmed method is called at once with nullptr, which reads as
// the first button. When one is needed but no alert can be had, nothing is removed.
void HKE_Edit_Menu_Editor::HKE_ask_before_removal(uint8_t cut) {
  uint8_t arranged = 0;
  if (!HKE_removal_asks(&arranged)) {
    if (cut) HKE_cut_confirmed(nullptr);
    else HKE_delete_confirmed(nullptr);
    return;
  }
  HK_Popup_Button_Qualifier *edit_menu = hke_edit_menus_popup(edit_popup);
  auto *alert = edit_menu ? dynamic_cast<KOT_Alert_Selector *>(edit_menu->HK_alert_selector_with_kind(1)) : nullptr;
  if (!alert) return;
  // Each command has its own confirmed method, so the answer needs no note of whether a cut or a
  // delete was asked for. The removing button must stay first, because those methods go ahead on
  // code 1 alone.
  alert->KOT_prepare_alert_with_target_action(this, cut ? ZQ_SEL("HKE_cut_confirmed:") : ZQ_SEL("HKE_delete_confirmed:"));
  hke_edit_menus_set(&alert->title_string, cut ? "Really Cut?" : "Really Delete?");
  const char *message =
      arranged ? (cut ? "This graphic is controlled by an Arranger. If you cut it then that relationship will be destroyed."
                      : "This graphic is controlled by an Arranger. If you delete it then that relationship will be destroyed.")
               : (cut ? "Do you really want to cut this graphic? (Use the Graphic View > Tools Editor to turn this Caution Notice off)"
                      : "Do you really want to delete this graphic? (Use the Graphic View > Tools Editor to turn this Caution Notice off)");
  hke_edit_menus_set(&alert->message_string, message);
  hke_edit_menus_set(&alert->first_button_title, cut ? "Cut" : "Delete");
  hke_edit_menus_set(&alert->second_button_title, cut ? "Don't Cut" : "Don't Delete");
  hke_edit_menus_set(&alert->third_button_title, nullptr);
  alert->HK_run_for_control(edit_menu);
}

void HKE_Edit_Menu_Editor::HKE_cut(ZQ_Root *) { HKE_ask_before_removal(1); }

void HKE_Edit_Menu_Editor::HKE_delete(ZQ_Root *) { HKE_ask_before_removal(0); }

void HKE_Edit_Menu_Editor::HKE_cut_confirmed(ZQ_Root *answer) {
  if (hke_edit_menus_answer(answer) != 1 || !edited_graphic) return;
  HK_Layer_Edit *layer_edit = hke_edit_menus_layer_edit(owner_graphic);
  if (!layer_edit) return;
  // The layer's delete command records the step itself ("Delete Graphic",
  // type 11): a second entry of the menu's would hold the same state.
  layer_edit->set_HK_paste_anchor_index(0);
  // The copy has to precede the deletion, while the graphic is still in its layer. The clipboard's
  // change count is read after the copy, so the layer notes the count that its own cut produced.
  HKE_copy_graphic();
  if (auto *service = dynamic_cast<KOT_Copy_Service *>(HKE_copy_service()))
    layer_edit->set_HK_paste_change_count(service->get_KOT_clipboard_change_count());
  layer_edit->set_HK_paste_count(0);
  if (HK_Edit_Commands *commands = layer_edit->get_HK_edit_commands()) commands->HK_delete_graphic(edited_graphic);
}

void HKE_Edit_Menu_Editor::HKE_delete_confirmed(ZQ_Root *answer) {
  if (hke_edit_menus_answer(answer) != 1 || !edited_graphic) return;
  HK_Layer_Edit *layer_edit = hke_edit_menus_layer_edit(owner_graphic);
  // A graphic without a layer that can be edited is left as it is.
  if (!layer_edit) return;
  // The layer's delete command records "Delete Graphic" (type 11) itself.
  if (HK_Edit_Commands *commands = layer_edit->get_HK_edit_commands()) commands->HK_delete_graphic(edited_graphic);
}

void HKE_Edit_Menu_Editor::HKE_copy(ZQ_Root *) { HKE_copy_graphic(); }

// Puts the graphic on the clipboard as a list of one, so a single graphic and a selection are read
// back alike. The archive is made before any type is declared: if it comes out empty, the
// clipboard keeps what it held.
void HKE_Edit_Menu_Editor::HKE_copy_graphic() {
  auto *service = dynamic_cast<KOT_Copy_Service *>(HKE_copy_service());
  if (!edited_graphic || !service) return;
  ZQ_Root *document = HKE_command_document();
  ZQ_Ref<HK_Graphic_List> list((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(1024, 0));
  // The list only borrows the edited graphic. It is told so before the graphic is added, and
  // emptied once encoded, so that releasing the list does not release a graphic that still belongs
  // to its layer.
  list->set_HK_owns_graphics(0);
  list->HK_add_graphic(edited_graphic);
  ZQ_Ref<KOF_String> encoding(hke_edit_menus_encode(list.get(), document));
  list->HK_remove_all_graphics();
  if (encoding->length == 0) return;
  service->KOT_declare_only_type(service->get_KOT_definition_type());
  // The other types follow the image type of the document manager's
  // picture representation (made when asked for).
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *manager = dynamic_cast<KOT_Document_Manager *>(facility ? facility->get_KOT_document_manager() : nullptr);
  auto *converter = dynamic_cast<KOT_Image_Export_Converter *>(manager ? manager->get_HK_pdf_representation() : nullptr);
  // Without a converter the value is 0 and the default applies, declaring PDF and string. A bitmap
  // kind such as 205 or 206 declares its own type and TIFF besides, so that programs reading only
  // TIFF can still paste.
  switch (converter ? converter->get_KOT_image_type() : 0) {
    case 1:
      service->KOT_add_declared_type(service->get_KOT_string_type());
      break;
    case 101:
      service->KOT_add_declared_type(service->get_KOT_pdf_type());
      break;
    case 204:
      service->KOT_add_declared_type(service->get_KOT_tiff_type());
      break;
    case 205:
      service->KOT_add_declared_type(service->get_KOT_jpeg_type());
      service->KOT_add_declared_type(service->get_KOT_tiff_type());
      break;
    case 206:
      service->KOT_add_declared_type(service->get_KOT_png_type());
      service->KOT_add_declared_type(service->get_KOT_tiff_type());
      break;
    default:
      service->KOT_add_declared_type(service->get_KOT_pdf_type());
      service->KOT_add_declared_type(service->get_KOT_string_type());
      break;
  }
  // Only the definition is written now. The picture and text types are left to the provider, here
  // the edit part of the owning layer, with the document as its context.
  service->KOT_offer_types_with_provider_context(owner_graphic ? owner_graphic->get_KOT_edit_part() : nullptr, document);
  service->KOT_write_data_of_type(encoding.get(), service->get_KOT_definition_type());
}

// Pasting goes into the command layer, not into the edited graphic, and is left to that layer's
// edit commands. Without such a layer it does nothing.
void HKE_Edit_Menu_Editor::HKE_paste(ZQ_Root *) {
  HK_Layer_Edit *layer_edit = hke_edit_menus_layer_edit(HKE_command_layer());
  HK_Edit_Commands *commands = layer_edit ? layer_edit->get_HK_edit_commands() : nullptr;
  if (commands) commands->HK_paste_from_pasteboard(HKE_copy_service());
}

void HKE_Edit_Menu_Editor::HKE_select_all(ZQ_Root *) {
  HK_Layer_Edit *layer_edit = hke_edit_menus_layer_edit(HKE_command_layer());
  HK_Edit_Commands *commands = layer_edit ? layer_edit->get_HK_edit_commands() : nullptr;
  if (commands) commands->HK_select_all();
}

// Takes only the first graphic of the clipboard, however many there are. It is archived again on
// its own, because the adapt step decodes a single graphic's archive into an existing one, while
// the clipboard holds a list.
void HKE_Graphic_Edit_Menu::HKE_adapt_to_paste(ZQ_Root *) {
  ZQ_Root *document = HKE_command_document();
  auto *service = dynamic_cast<KOT_Copy_Service *>(HKE_copy_service());
  HK_Graphic_List *pasted = edited_graphic ? hke_edit_menus_pasted(service, document, owner_graphic, this) : nullptr;
  KOT_Graphic_Master *first = pasted && pasted->get_HK_graphic_count() ? pasted->HK_graphic_at_index(0) : nullptr;
  ZQ_Ref<KOF_String> encoding(first ? hke_edit_menus_encode(first, document) : nullptr);
  if (encoding && encoding->length && host) {
    ZQ_Ref<KOT_Dictionary_Coder> coder(static_cast<KOT_Dictionary_Coder *>(
        (new KOT_Binary_Dictionary_Coder)
            ->KOT_init_with_level_document_owner_options(0, document, owner_graphic, hke_edit_menus_options(document))));
    ZQ_Ref<KOF_Widestring> label = hke_edit_menus_text("Adapt");
    host->get_HKE_history_label()->KOF_widestring_copy_from(label.get());
    // The change is opened only once there is an archive to decode, and it is closed whether or
    // not the decode succeeds.
    HKE_begin_change();
    hke_edit_menus_adapt_one(coder.get(), edited_graphic, encoding.get(), this);
    HKE_end_change();
  }
  // Runs on every path, with nullptr when nothing was pasted.
  hke_edit_menus_release_pasted(pasted);
  if (host) host->KOT_update_controls();
}

// ---- The layer menu ----

HK_Graphic_List *HKE_Layer_Edit_Menu::HKE_selection() {
  // The selection is the graphic list of the layer's edit part and may be nullptr or empty;
  // callers test for both.
  KOT_Graphic_Edit *edit = edited_graphic ? edited_graphic->get_KOT_edit_part() : nullptr;
  return edit ? HK_graphic_list_of(edit) : nullptr;
}

// No arranger is looked for here, so only the document's setting decides. It is read through a
// different getter than in the base class.
uint8_t HKE_Layer_Edit_Menu::HKE_removal_asks(uint8_t *arranged) {
  *arranged = 0;
  auto *document = dynamic_cast<KOT_Document *>(HKE_command_document());
  return document && document->get_KOT_shows_caution_notices() ? 1 : 0;
}

// Follows the same steps as the base method with texts for several graphics. A change to the flow
// or to the button order there has to be made here as well.
void HKE_Layer_Edit_Menu::HKE_ask_before_removal(uint8_t cut) {
  uint8_t arranged = 0;
  if (!HKE_removal_asks(&arranged)) {
    if (cut) HKE_cut_confirmed(nullptr);
    else HKE_delete_confirmed(nullptr);
    return;
  }
  HK_Popup_Button_Qualifier *edit_menu = hke_edit_menus_popup(edit_popup);
  auto *alert = edit_menu ? dynamic_cast<KOT_Alert_Selector *>(edit_menu->HK_alert_selector_with_kind(1)) : nullptr;
  if (!alert) return;
  alert->KOT_prepare_alert_with_target_action(this, cut ? ZQ_SEL("HKE_cut_confirmed:") : ZQ_SEL("HKE_delete_confirmed:"));
  hke_edit_menus_set(&alert->title_string, cut ? "Really Cut?" : "Really Delete?");
  hke_edit_menus_set(&alert->message_string,
                     cut ? "Do you really want to cut the selected graphics? (Use the Graphic View > Tools Editor to turn this Caution Notice off)"
                         : "Do you really want to delete the selected graphics? (Use the Graphic View > Tools Editor to turn this Caution Notice off)");
  hke_edit_menus_set(&alert->first_button_title, cut ? "Cut" : "Delete");
  hke_edit_menus_set(&alert->second_button_title, cut ? "Don't Cut" : "Don't Delete");
  hke_edit_menus_set(&alert->third_button_title, nullptr);
  alert->HK_run_for_control(edit_menu);
}

void HKE_Layer_Edit_Menu::HKE_cut_confirmed(ZQ_Root *answer) {
  if (hke_edit_menus_answer(answer) != 1) return;
  HK_Layer_Edit *layer_edit = hke_edit_menus_layer_edit(edited_graphic);
  HK_Edit_Commands *commands = layer_edit ? layer_edit->get_HK_edit_commands() : nullptr;
  if (!commands) return;
  ZQ_Ref<KOF_Widestring> title = hke_edit_menus_text("Cut Selected Graphics");
  // Unlike the cut of a single graphic, the step is recorded here, and before anything is deleted.
  // Copying then comes before deleting, since afterwards the selection would have nothing left to
  // copy.
  layer_edit->HK_record_history_type(title.get(), HKE_ENTRY_CUT_OR_DELETE);
  layer_edit->set_HK_paste_anchor_index(0);
  ZQ_Root *service = HKE_copy_service();
  commands->HK_copy_selection_with(service);
  if (auto *copy = dynamic_cast<KOT_Copy_Service *>(service))
    layer_edit->set_HK_paste_change_count(uint32_t(copy->get_KOT_change_count()));
  layer_edit->set_HK_paste_repeat_count(0);
  commands->HK_delete_selection();
}

void HKE_Layer_Edit_Menu::HKE_delete_confirmed(ZQ_Root *answer) {
  if (hke_edit_menus_answer(answer) != 1) return;
  HK_Layer_Edit *layer_edit = hke_edit_menus_layer_edit(edited_graphic);
  HK_Edit_Commands *commands = layer_edit ? layer_edit->get_HK_edit_commands() : nullptr;
  if (!commands) return;
  ZQ_Ref<KOF_Widestring> title = hke_edit_menus_text("Delete Selected Graphics");
  // The entry has to be recorded while the selected graphics are still in the layer.
  layer_edit->HK_record_history_type(title.get(), HKE_ENTRY_CUT_OR_DELETE);
  commands->HK_delete_selection();
}

// Replaces the copying of one graphic, so the inherited HKE_copy puts the whole selection on the
// clipboard.
void HKE_Layer_Edit_Menu::HKE_copy_graphic() {
  HK_Layer_Edit *layer_edit = hke_edit_menus_layer_edit(edited_graphic);
  HK_Edit_Commands *commands = layer_edit ? layer_edit->get_HK_edit_commands() : nullptr;
  if (commands) commands->HK_copy_selection_with(HKE_copy_service());
}

// Adapts several graphics by pairing them with the pasted ones by index. The host's edit scope
// chooses the targets: the layer's own list, the selection, or the list of its drawing or source
// part. Any other scope has no targets and does nothing.
void HKE_Layer_Edit_Menu::HKE_adapt_to_paste(ZQ_Root *) {
  if (!host || !edited_graphic) return;
  HK_Graphic_List *targets = nullptr;
  switch (host->get_HKE_edit_scope()) {
    case 1: targets = HK_graphic_list_of(edited_graphic); break;
    case 2: targets = HKE_selection(); break;
    case 3: targets = HK_graphic_list_of(edited_graphic->get_HK_draw_part()); break;
    case 4: targets = HK_graphic_list_of(edited_graphic->get_KOT_source_part()); break;
    default: break;
  }
  if (!targets || targets->get_HK_graphic_count() == 0) return;
  ZQ_Root *document = HKE_command_document();
  auto *service = dynamic_cast<KOT_Copy_Service *>(HKE_copy_service());
  HK_Graphic_List *pasted = hke_edit_menus_pasted(service, document, edited_graphic, this);
  const uint32_t pasted_count = pasted ? pasted->get_HK_graphic_count() : 0;
  // The shorter side sets the number of pairs: 3 pasted graphics and 5 targets adapt the first 3
  // and leave 2 as they were. With nothing pasted the count is 0, so the null list is not touched
  // in the loop.
  const uint32_t count = std::min(pasted_count, targets->get_HK_graphic_count());
  ZQ_Ref<KOT_Dictionary_Coder> coder;
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *target = targets->HK_graphic_at_index(i);
    KOT_Graphic_Master *source = pasted->HK_graphic_at_index(i);
    if (!target || !source) continue;
    ZQ_Ref<KOF_String> encoding(hke_edit_menus_encode(source, document));
    if (encoding->length == 0) continue;
    // The coder is made at the first pair that can be used, and the change is opened with it. The
    // coder therefore doubles as the sign that a change is open: if every pair is skipped, no
    // change is begun and none is ended.
    if (!coder) {
      coder = ZQ_Ref<KOT_Dictionary_Coder>(static_cast<KOT_Dictionary_Coder *>(
          (new KOT_Binary_Dictionary_Coder)
              ->KOT_init_with_level_document_owner_options(0, document, edited_graphic, hke_edit_menus_options(document))));
      ZQ_Ref<KOF_Widestring> label = hke_edit_menus_text("Adapt");
      host->get_HKE_history_label()->KOF_widestring_copy_from(label.get());
      HKE_begin_change();
    }
    hke_edit_menus_adapt_one(coder.get(), target, encoding.get(), this);
  }
  if (coder) HKE_end_change();
  hke_edit_menus_release_pasted(pasted);
  host->KOT_update_controls();
}

// Archives the selected graphics together with their layer. Both early returns come before the
// page's history setting is raised, and the setting is put back only after the layer's own entry,
// so that all records fall under it.
void HKE_Layer_Edit_Menu::HKE_archive_history(ZQ_Root *) {
  HK_Graphic_List *selection = HKE_selection();
  if (!selection || selection->get_HK_graphic_count() == 0) return;
  HK_Layer_Edit *layer_edit = hke_edit_menus_layer_edit(edited_graphic);
  if (!layer_edit) return;
  KOT_Page_Layer *page = host ? host->page_layer : nullptr;
  const uint32_t saved = page ? page->get_KOT_does_use_history() : 0;
  if (page) page->set_KOT_does_use_history(0xFFFFFFFFu);
  ZQ_Ref<KOF_Widestring> title = hke_edit_menus_text("Archive");
  HK_Last_State_Interface *snapshot = layer_edit->get_HK_last_state();
  if (snapshot) {
    // Emptied first, or graphics registered for an earlier step would be given this entry too.
    snapshot->HK_reset_snapshot();
    for (uint32_t i = 0; i < selection->get_HK_graphic_count(); ++i)
      if (KOT_Graphic_Master *graphic = selection->HK_graphic_at_index(i)) snapshot->HK_register_graphic(graphic);
  }
  // The snapshot records the entry in every graphic it registered; without
  // the engine's snapshot each selected graphic records its own.
  if (auto *last_state = dynamic_cast<HK_Last_State *>(snapshot)) {
    last_state->HK_record_states_titled_type(title.get(), HKE_ENTRY_ORDINARY);
  } else {
    for (uint32_t i = 0; i < selection->get_HK_graphic_count(); ++i) {
      KOT_Graphic_Master *graphic = selection->HK_graphic_at_index(i);
      if (KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr)
        edit->HK_record_history_type(title.get(), HKE_ENTRY_ORDINARY);
    }
  }
  layer_edit->HK_record_history_type(title.get(), HKE_ENTRY_ORDINARY);
  if (page) page->set_KOT_does_use_history(saved);
}

// For a last-state entry, the layer's snapshot is restored from the archive in that entry before
// the entry is dropped. The inherited method must therefore run last, as it removes the archive. A
// merely temporary entry, or a layer without a snapshot, goes straight to it.
void HKE_Layer_Edit_Menu::HKE_discard_preview_entry() {
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  const uint32_t count = edit ? edit->KOT_history_step_count() : 0;
  if (count == 0) return;
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit);
  ZQ_Root *snapshot = layer_edit ? dynamic_cast<ZQ_Root *>(layer_edit->get_HK_last_state()) : nullptr;
  if (hke_edit_menus_type_at(edit, count - 1) == HKE_ENTRY_LAST_STATE && snapshot) {
    ZQ_Ref<KOF_String> bytes(edit->KOT_new_history_archive_at(count - 1));
    ZQ_Root *document = HKE_command_document();
    ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
        0, document, edited_graphic, hke_edit_menus_options(document)));
    snapshot->KOF_retain();  // the decode takes one reference and answers one
    // Decodes into the snapshot that the layer already holds, so the layer keeps the same object
    // with its old content back.
    ZQ_Root *result = bytes ? coder->KOT_decode_root_object_of_class_from_string(snapshot, snapshot->get_KOF_class(), bytes.get())
                            : snapshot;
    if (bytes && result == snapshot) {
      // The snapshot's graphics drop their temporary entries too.
      if (auto *last_state = dynamic_cast<HK_Last_State *>(snapshot)) last_state->HK_drop_last_states();
      snapshot->KOF_release();
    } else {
      // Without an archive no decode ran, so the reference taken above is still ours to give up.
      // With one, the decode used it, and only a different object that came back is released. In
      // both cases the entry itself is still dropped below.
      if (!bytes) snapshot->KOF_release();
      hke_edit_menus_fix("HKE_discard_preview_entry", this,
                         "Did not overwrite the existing layer history with last indicies.\n");
      if (bytes && result) result->KOF_release();
    }
  }
  HKE_Edit_Menu_Editor::HKE_discard_preview_entry();
}

namespace {

// The order is shared with the pop-up's items and with the switch in HKE_align_menu_changed: index
// 2 is "Align Top Edges" in all three. Adding a title also means raising the limit of 6 tested
// there.
const char *const k_hke_align_titles[6] = {"Align Left Edges",        "Align Right Edges",
                                           "Align Top Edges",         "Align Bottom Edges",
                                           "Align Horizontal Centers", "Align Vertical Centers"};

}  // namespace

// Aligning needs at least two graphics, as one alone would be aligned with itself. The same test
// is made again for the single items when the pop-up opens.
void HKE_Layer_Edit_Menu::HKE_refresh_align_menu() {
  HK_Popup_Button_Qualifier *align = hke_edit_menus_popup(align_popup);
  if (!align) return;
  HK_Graphic_List *selection = HKE_selection();
  align->set_HK_qualifier_enabled(selection && selection->get_HK_graphic_count() >= 2 ? 1 : 0);
}

void HKE_Layer_Edit_Menu::HKE_prepare_align_menu() {
  HK_Popup_Button_Qualifier *align = hke_edit_menus_popup(align_popup);
  if (!align) return;
  HK_Graphic_List *selection = HKE_selection();
  const uint8_t enabled = selection && selection->get_HK_graphic_count() >= 2 ? 1 : 0;
  for (uint32_t i = 0; i < align->get_HK_item_count(); ++i)
    if (HK_Control_Item *item = align->HK_item_at_index(i)) item->set_HK_qualifier_enabled(enabled);
}

void HKE_Layer_Edit_Menu::HKE_align_menu_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *align = hke_edit_menus_popup(sender ? sender : align_popup);
  if (!align || !host) return;
  const uint32_t a = align->get_HK_selected_index();
  // An index outside the six titles, such as one for no selection, leaves before the change is
  // opened.
  if (a >= 6) return;
  host->set_HKE_history_type(-1);
  host->HKE_begin_change();
  HK_Layer_Edit *layer_edit = hke_edit_menus_layer_edit(edited_graphic);
  HK_Graphic_List *selection = HKE_selection();
  HK_Frame_Geometry_Adapter *adapter = selection ? selection->get_HK_frame_adapter() : nullptr;
  if (selection && layer_edit) {
    selection->HK_recompute_bounds();
    // The rectangle is a copy taken before anything moves, so each graphic is aligned to the same
    // edges even as the selection's own bounds change.
    const KOT_Rectangle u = selection->get_HK_union_reference_rect();
    ZQ_Ref<KOF_Widestring> title = hke_edit_menus_text(k_hke_align_titles[a]);
    HK_Last_State_Interface *snapshot = layer_edit->get_HK_last_state();
    if (snapshot) snapshot->HK_reset_snapshot();
    const uint32_t count = selection->get_HK_graphic_count();
    // History is recorded for all graphics in a pass of its own before the first one moves. Locked
    // graphics are left out here and by the same test in the moving pass, so none moves without
    // having been asked to record.
    for (uint32_t i = 0; i < count; ++i) {
      KOT_Graphic_Master *graphic = selection->HK_graphic_at_index(i);
      KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr;
      if (!edit || edit->get_KOT_is_locked()) continue;
      // Only graphics that did record an entry are registered, so the snapshot names none that
      // lacks this step in its history.
      if (edit->HK_record_history_type(title.get(), HKE_ENTRY_ALIGNED_GRAPHIC) && snapshot) snapshot->HK_register_graphic(graphic);
    }
    layer_edit->HK_record_history_type(title.get(), HKE_ENTRY_ORDINARY);
    for (uint32_t i = 0; adapter && i < count; ++i) {
      KOT_Graphic_Master *graphic = selection->HK_graphic_at_index(i);
      KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr;
      if (!edit || edit->get_KOT_is_locked()) continue;
      // One adapter serves the whole selection and acts on the graphic bound last, so binding has
      // to come before each move.
      adapter->HK_bind_to_graphic(graphic);
      // The top edge is the maximum y, so y grows upward. For a union from x 10 to 50 and y 20 to
      // 80, case 0 moves left edges to 10, case 2 top edges to 80, case 4 center y to 50 and case
      // 5 center x to 30.
      switch (a) {
        case 0: adapter->HK_adapter_move_left_edge_to(u.minimum.x); break;
        case 1: adapter->HK_adapter_move_right_edge_to(u.maximum.x); break;
        case 2: adapter->HK_adapter_move_top_edge_to(u.maximum.y); break;
        case 3: adapter->HK_adapter_move_bottom_edge_to(u.minimum.y); break;
        case 4: adapter->HK_adapter_move_center_y_to((u.minimum.y + u.maximum.y) / 2); break;
        default: adapter->HK_adapter_move_center_x_to((u.minimum.x + u.maximum.x) / 2); break;
      }
    }
    // The content index keeps bounds of its own, which no longer fit once the graphics have moved.
    if (auto *index = dynamic_cast<HK_Content_Index_Interface *>(layer_edit->get_HK_content_index()))
      index->HK_recompute_all_bounds();
  }
  // Closes the change even when there was no selection, because it was opened before the selection
  // was looked up.
  host->HKE_end_change();
}

extern "C" void HKE_edit_menu_editor_class_setup(int32_t) {}
extern "C" void HKE_graphic_edit_menu_class_setup(int32_t) {}
extern "C" void HKE_layer_edit_menu_class_setup(int32_t) {}
