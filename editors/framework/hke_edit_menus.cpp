#include "editors/framework/hke_edit_menus.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "engine/controls/hk_popup_button_qualifier.h"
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

ZQ_DEFINE_CLASS(HKE_Edit_Menu_Editor, HKE_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Graphic_Edit_Menu, HKE_Edit_Menu_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Layer_Edit_Menu, HKE_Edit_Menu_Editor, {}, {})

namespace {

// The date text of a history item: month/day/year, with the time of day
// when it is not midnight, without fractional seconds.
std::string hke_edit_menus_date_text(double seconds) {
  char buffer[40];
  QC_pretty_format_gregorian_date_from_seconds(buffer, static_cast<double>(static_cast<int64_t>(seconds)));
  return buffer;
}

ZQ_Ref<KOF_Widestring> hke_edit_menus_text(const std::string &text) {
  return ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_from_utf8(text));
}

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

void hke_edit_menus_set(KOF_Widestring **field, const char *text) {
  ZQ_RELEASE(*field);
  *field = text ? (new KOF_Widestring)->KOF_init_from_utf8(text) : nullptr;
}

// The pop-up behaviour an outlet holds; nil for anything else.
HK_Popup_Button_Qualifier *hke_edit_menus_popup(ZQ_Root *outlet) {
  return outlet && outlet->KOF_is_kind_of_class(HK_Popup_Button_Qualifier::KOF_class_record())
             ? static_cast<HK_Popup_Button_Qualifier *>(outlet)
             : nullptr;
}

}  // namespace

HKE_Edit_Menu_Editor *HKE_Edit_Menu_Editor::HKE_init_with_editor_index(HKE_Editor *host_editor, uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host_editor, index);
  controls_shown = 0;
  edit_popup = history_popup = arrange_popup = align_popup = nullptr;
  preview_pending = 0;
  return this;
}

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
    edit_menu->HK_remove_all_items();
    hke_edit_menus_add(edit_menu, "Edit", nullptr, nullptr, 0xFFFFFFFFu);
    static const char *const k_titles[] = {"Cut", "Copy", "Paste", "Delete", "Select All", "Adapt To Paste"};
    static const char *const k_actions[] = {"HKE_cut:", "HKE_copy:", "HKE_paste:",
                                            "HKE_delete:", "HKE_select_all:", "HKE_adapt_to_paste:"};
    for (uint32_t i = 0; i < 6; ++i) hke_edit_menus_add(edit_menu, k_titles[i], this, k_actions[i], i);
  }
  for (ZQ_Root *outlet : {history_popup, arrange_popup, align_popup}) {
    HK_Popup_Button_Qualifier *popup = hke_edit_menus_popup(outlet);
    if (!popup) continue;
    popup->set_HK_popup_option(0);
    popup->set_HK_delegate(this);
  }
}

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

KOT_Graphic_Edit *HKE_Edit_Menu_Editor::HKE_history_edit_part() {
  return edited_graphic ? edited_graphic->get_KOT_edit_part() : nullptr;
}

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

void HKE_Edit_Menu_Editor::KOT_detach_from_graphic() {
  controls_shown = 0;
  HKE_Editor_Surrogate::KOT_detach_from_graphic();
}

void HKE_Edit_Menu_Editor::KOT_release_edit_part() {
  controls_shown = 0;
  HKE_Editor_Surrogate::KOT_release_edit_part();
}

void HKE_Edit_Menu_Editor::HKE_begin_change() {
  if (host) host->HKE_begin_change();
}

void HKE_Edit_Menu_Editor::HKE_end_change() {
  if (host) host->HKE_end_change();
}

void HKE_Edit_Menu_Editor::HK_control_did_begin_panel(ZQ_Root *sender) {
  if (!sender) return;
  if (sender == edit_popup) HKE_prepare_edit_menu();
  else if (sender == history_popup) HKE_prepare_history_menu();
  else if (sender == arrange_popup) HKE_prepare_arrange_menu();
  else if (sender == align_popup) HKE_prepare_align_menu();
}

void HKE_Edit_Menu_Editor::HK_control_did_end_panel(ZQ_Root *sender) {
  if (!sender || sender != history_popup || preview_pending != 1) return;
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  const uint32_t count = edit ? edit->KOT_history_step_count() : 0;
  const uint32_t last = edit ? edit->get_KOT_last_history_index() : 0xFFFFFFFFu;
  if (last < count) {
    const uint8_t applied = HKE_apply_history_step_mode(count - 1, 1);
    HKE_discard_preview_entry();
    preview_pending = 0;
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

uint8_t HKE_Edit_Menu_Editor::HKE_popup_should_select_item(ZQ_Root *, ZQ_Root *) { return 1; }

void HKE_Edit_Menu_Editor::HKE_popup_did_select_item(ZQ_Root *sender, ZQ_Root *item) {
  if (!item || !sender || sender != history_popup) return;
  if (!item->KOF_is_kind_of_class(HK_Control_Item::KOF_class_record())) return;
  const uint32_t tag = static_cast<HK_Control_Item *>(item)->get_HK_tag();
  if (tag == 0xFFFFFFFFu) return;
  if (HKE_apply_history_step_mode(tag, 0) == 1) {
    preview_pending = 1;
    if (host) host->KOT_update_controls();
  }
}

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
  if (edit && edit->KOT_history_step_count() > 0) history_menu->set_HK_control_enabled(1);
}

void HKE_Edit_Menu_Editor::HKE_prepare_edit_menu() {
  HK_Popup_Button_Qualifier *edit_menu = hke_edit_menus_popup(edit_popup);
  if (!edit_menu) return;
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  const uint8_t unlocked = edit && !edit->get_KOT_is_locked() ? 1 : 0;
  for (uint32_t position : {HKE_EDIT_ITEM_CUT, HKE_EDIT_ITEM_DELETE}) {
    if (HK_Control_Item *item = edit_menu->HK_item_at_index(position)) item->set_HK_qualifier_enabled(unlocked);
  }
}

void HKE_Edit_Menu_Editor::HKE_prepare_history_menu() {
  HK_Popup_Button_Qualifier *history_menu = hke_edit_menus_popup(history_popup);
  if (!history_menu) return;
  history_menu->HK_remove_all_items();
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  const uint32_t count = edit ? edit->KOT_history_step_count() : 0;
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
      item->set_HK_state(index >= count ? 1 : 0);
    }
  }
  // Earlier states, newest first; entries recorded within the same second
  // as their successor are left out.
  uint32_t listed = 0;
  bool reached_initial = count == 1;
  for (uint32_t p = count - 1; p-- > 0;) {
    if (hke_edit_menus_time_at(edit, p + 1) > hke_edit_menus_time_at(edit, p)) {
      const uint32_t k = p + 1;
      std::string text = std::to_string(k) + ". " + hke_edit_menus_title_at(edit, p) + " - " +
                         hke_edit_menus_date_text(hke_edit_menus_time_at(edit, p + 1));
      HK_Control_Item *item = hke_edit_menus_add(history_menu, text, this, "HKE_preview_history_entry:", k);
      if (item) {
        item->set_HK_qualifier_enabled(hke_edit_menus_type_at(edit, p) != HKE_ENTRY_FIXED);
        item->set_HK_state(index == k ? 1 : 0);
      }
      if (++listed >= HKE_HISTORY_MENU_LIMIT - 1) break;
    }
    if (p == 0) reached_initial = true;
  }
  if (reached_initial) {
    HK_Control_Item *item = hke_edit_menus_add(history_menu, "Initial", this, "HKE_preview_history_entry:", 0);
    if (item) item->set_HK_state(index == 0 ? 1 : 0);
  }
  hke_edit_menus_add(history_menu, "Archive", this, "HKE_archive_history:", 0xFFFFFFFFu);
  const std::string clear = count <= HKE_HISTORY_MENU_LIMIT
                                ? std::string("Clear History")
                                : "Trim To Latest " + std::to_string(HKE_HISTORY_MENU_LIMIT) + " Entries";
  hke_edit_menus_add(history_menu, clear + "\u2026", this, "HKE_clear_history:", 0xFFFFFFFFu);
}

uint8_t HKE_Edit_Menu_Editor::HKE_apply_history_step_mode(uint32_t, uint32_t) { return 0; }

void HKE_Edit_Menu_Editor::HKE_discard_preview_entry() {
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  if (!edit || edit->KOT_history_step_count() == 0) return;
  edit->get_KOT_history_types()->KOF_remove_last_element();
  edit->get_KOT_history_titles()->KOF_remove_last_element();
  edit->get_KOT_history_times()->KOF_remove_last_element();
  edit->get_KOT_history_archives()->KOF_remove_last_element();
}

void HKE_Edit_Menu_Editor::HKE_return_to_latest(ZQ_Root *sender) {
  if (preview_pending != 1 || !sender || !sender->KOF_is_kind_of_class(HK_Control_Item::KOF_class_record())) return;
  if (HKE_apply_history_step_mode(static_cast<HK_Control_Item *>(sender)->get_HK_tag(), 1) == 1) {
    HKE_discard_preview_entry();
    preview_pending = 0;
    if (host) host->KOT_update_controls();
  }
}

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
  ZQ_Ref<KOF_Widestring> title = hke_edit_menus_text("Archive");
  if (edit->HK_record_history_type(title.get(), HKE_ENTRY_ORDINARY)) HKE_refresh_history_title();
}

KOT_Alert_Selector *HKE_Edit_Menu_Editor::HKE_history_alert() {
  KOT_Page_Layer *page = host ? host->page_layer : nullptr;
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  if (!manager) return nullptr;
  KOT_Selector_Panel *panel =
      manager->KOT_selector_of_class_variant(KOT_Alert_Selector::get_KOT_implementation_class(), 1);
  return panel && panel->KOF_is_kind_of_class(KOT_Alert_Selector::KOF_class_record()) ? static_cast<KOT_Alert_Selector *>(panel)
                                                                             : nullptr;
}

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
    hke_edit_menus_set(&alert->third_button_title, nullptr);
  } else {
    hke_edit_menus_set(&alert->title_string, "Trim History?");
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

void HKE_Edit_Menu_Editor::HKE_clear_history_confirmed(ZQ_Root *answer) {
  uint32_t code = 1;
  if (answer) {
    if (answer->KOF_is_kind_of_class(KOT_Answer_Callback::KOF_class_record()))
      code = static_cast<KOT_Answer_Callback *>(answer)->get_KOT_result_code();
    else code = 0;
    answer->KOF_release();
  }
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  if (!edit) return;
  const uint32_t count = edit->KOT_history_step_count();
  uint32_t keep = 0;
  if (count > HKE_HISTORY_MENU_LIMIT && code == 1) keep = HKE_HISTORY_MENU_LIMIT;
  else if ((count <= HKE_HISTORY_MENU_LIMIT && code == 1) || (count > HKE_HISTORY_MENU_LIMIT && code == 2)) keep = 0;
  else return;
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

uint8_t HKE_Graphic_Edit_Menu::HKE_apply_history_step_mode(uint32_t position, uint32_t mode) {
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  return edit ? edit->HK_apply_history_step_mode(position, mode) : 0;
}

uint8_t HKE_Layer_Edit_Menu::HKE_apply_history_step_mode(uint32_t position, uint32_t mode) {
  KOT_Graphic_Edit *edit = HKE_history_edit_part();
  return edit ? edit->HK_apply_history_step_mode(position, mode) : 0;
}

extern "C" void HKE_edit_menu_editor_class_setup(int32_t) {}
extern "C" void HKE_graphic_edit_menu_class_setup(int32_t) {}
extern "C" void HKE_layer_edit_menu_class_setup(int32_t) {}
