/*
 * Runs the expert page of a graphic inspector: it shows the edited graphic's resize, drag, theme
 * and naming settings in controls and writes changes back to the graphic's parts. Attaching a
 * graphic records its class, binding ties each control to an action, and the main tab's refresh
 * method copies part values into the controls. Handlers run the other way: they check the input,
 * set an undo title, then change a part between HKE_begin_change and HKE_end_change. The name
 * handlers can stop at an alert instead, whose answer arrives later in a separate method.
 * Refreshing the widget name also sets reserved_index, which later decides whether that name may
 * be edited.
 */
#include "editors/shapes/hke_expert_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_names.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_part_interfaces.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <cmath>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(HKE_Expert_Editor, HKE_Graphic_Editor, {}, {})

namespace {

// Position in this table is the pop-up item and the value is the stored drag type, so the titles
// below must stay in the same order. The three plain types have to come first, because the short
// menu shows just items 0 to 2.
constexpr uint32_t k_hke_expert_drag_types[9] = {0, 1, 2, 101, 102, 103, 201, 202, 203};
const char *const k_hke_expert_drag_titles[9] = {
    "Dragging Disabled",
    "Drag To Deep Layer",
    "Drag To Overlay Layer",
    "Drag To Deep Layer And Ungroup",
    "Drag To Deep Layer And Ungroup Select All",
    "Drag To Deep Layer And Ungroup Select First",
    "Drag To Overlay Layer And Ungroup",
    "Drag To Overlay Layer And Ungroup Select All",
    "Drag To Overlay Layer And Ungroup Select First",
};
// Result codes of the alerts' first and second buttons, compared in the two answer methods.
constexpr uint32_t k_hke_expert_answer_revert = 1;
constexpr uint32_t k_hke_expert_answer_enter = 2;

// Gives null for an outlet that is unset or is not a text field, so callers test the result before
// using it.
KOI_Text_Field *hke_expert_field(ZQ_Root *outlet) { return dynamic_cast<KOI_Text_Field *>(outlet); }

// The slot owns its string: the old one is released before a new one is stored, and a null text
// stores nothing new.
void hke_expert_set_text(KOF_Widestring **slot, const char *text) {
  ZQ_RELEASE(*slot);
  if (text) *slot = (new KOF_Widestring)->KOF_init_from_utf8(text);
}

// Walks from the facility to its companion and on to the edit object. A missing or differently
// typed link at any step makes the whole result null, which callers must allow for.
KOT_Application_Edit_Object *hke_expert_edit_object(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *companion =
      dynamic_cast<KOT_Application_Companion_Interface *>(user ? user->KOT_application_companion() : nullptr);
  return dynamic_cast<KOT_Application_Edit_Object *>(companion ? companion->get_KOT_application_edit_object() : nullptr);
}

// Changes the format type and formatter but passes the field's own font back in, so the font stays
// as it was.
void hke_expert_format(ZQ_Root *outlet, uint32_t type, ZQ_Root *formatter) {
  if (KOI_Text_Field *field = hke_expert_field(outlet))
    field->KOI_update_to_format_type_font_formatter(type, field->get_KOI_content_text_font(), formatter);
}

// An answer that is not a callback gives 0, which matches neither button code, so each answer
// method takes its path for an unrecognised reply.
uint32_t hke_expert_answer_code(ZQ_Root *answer) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  return callback ? callback->get_KOT_result_code() : 0;
}

}  // namespace

// Item 4 gives type 102, for example. An item past the table gives 0, the type for disabled
// dragging.
uint32_t HKE_expert_drag_type_of_item(uint32_t item) { return item < 9 ? k_hke_expert_drag_types[item] : 0; }

// Reverse of the lookup above: type 201 is found at index 6. The search can start at 1 because
// type 0 and unknown types both end at item 0.
uint32_t HKE_expert_drag_item_of_type(uint32_t type) {
  for (uint32_t i = 1; i < 9; ++i)
    if (k_hke_expert_drag_types[i] == type) return i;
  return 0;
}

// Container kinds 0 and 2 get the three plain choices. Other kinds get all nine, including those
// that ungroup.
uint32_t HKE_expert_drag_item_count(uint32_t container_kind) {
  return container_kind == 0 || container_kind == 2 ? 3 : 9;
}

// ---- Class answers ----

ZQ_Class *HKE_Expert_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

KOF_String *HKE_Expert_Editor::HKE_overview_template_name() {
  // Made on the first call and kept from then on, so each caller receives the same shared string
  // and must not release it as its own.
  static KOF_String *name = KOF_new_string("HKB_Expert_Overview");
  return name;
}

// ---- Set-up ----

HKE_Expert_Editor *HKE_Expert_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  // No class is known until a graphic is attached, and the class name handlers compare against
  // this pointer.
  edited_class = nullptr;
  placeholder_text = (new KOF_Widestring)->KOF_init();
  shown_text = (new KOF_Widestring)->KOF_init();
  reserved_names = static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init());
  // The list starts with a single reserved name. Names added to it are refused by
  // HKE_widget_name_changed and shown in red by HKE_refresh_widget_name.
  ZQ_Ref<KOF_Widestring> reserved((new KOF_Widestring)->KOF_init_from_utf8(HKE_RESERVED_GRAPH_TITLE_NAME));
  reserved_names->KOF_widestring_list_append_element(reserved.get());
  // All bits set means that the name last shown is not reserved. Any other value is its index in
  // reserved_names and locks the name field.
  reserved_index = 0xFFFFFFFFu;
  return this;
}

// Releases the three objects made in the initialiser. The pointer edited_class is left alone
// because it refers to a class record this editor did not create.
HKE_Expert_Editor::~HKE_Expert_Editor() {
  ZQ_RELEASE(placeholder_text);
  ZQ_RELEASE(shown_text);
  ZQ_RELEASE(reserved_names);
}

// Each registration links a control's name to the member that will hold it and to the action it
// sends. The six resize buttons share one action and the four margin fields another, so those
// handlers read their whole group again instead of looking at which control was used.
void HKE_Expert_Editor::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  KOT_Component_Registry *r = control_registry;
  HK_register_panel_outlet(r, "does_auto_resize_left_margin_button", &does_auto_resize_left_margin_button,
                           "HKE_auto_resize_flags_changed:");
  HK_register_panel_outlet(r, "does_auto_resize_horizontally_button", &does_auto_resize_horizontally_button,
                           "HKE_auto_resize_flags_changed:");
  HK_register_panel_outlet(r, "does_auto_resize_right_margin_button", &does_auto_resize_right_margin_button,
                           "HKE_auto_resize_flags_changed:");
  HK_register_panel_outlet(r, "does_auto_resize_bottom_margin_button", &does_auto_resize_bottom_margin_button,
                           "HKE_auto_resize_flags_changed:");
  HK_register_panel_outlet(r, "does_auto_resize_vertically_button", &does_auto_resize_vertically_button,
                           "HKE_auto_resize_flags_changed:");
  HK_register_panel_outlet(r, "does_auto_resize_top_margin_button", &does_auto_resize_top_margin_button,
                           "HKE_auto_resize_flags_changed:");
  HK_register_panel_outlet(r, "left_margin_inset_text_field", &left_margin_inset_text_field,
                           "HKE_margin_insets_changed:");
  HK_register_panel_outlet(r, "right_margin_inset_text_field", &right_margin_inset_text_field,
                           "HKE_margin_insets_changed:");
  HK_register_panel_outlet(r, "bottom_margin_inset_text_field", &bottom_margin_inset_text_field,
                           "HKE_margin_insets_changed:");
  HK_register_panel_outlet(r, "top_margin_inset_text_field", &top_margin_inset_text_field, "HKE_margin_insets_changed:");
  HK_register_panel_outlet(r, "maintain_aspect_type_pub", &maintain_aspect_type_pub, "HKE_maintain_aspect_type_chosen:");
  HK_register_panel_outlet(r, "drag_type_pub", &drag_type_pub, "HKE_drag_type_chosen:");
  HK_register_panel_outlet(r, "interface_theme_type_pub", &interface_theme_type_pub, "HKE_interface_theme_chosen:");
  HK_register_panel_outlet(r, "interface_theme_behavior_type_pub", &interface_theme_behavior_type_pub,
                           "HKE_interface_theme_behavior_chosen:");
  HK_register_panel_outlet(r, "widget_description_text_field", &widget_description_text_field,
                           "HKE_widget_description_changed:");
  HK_register_panel_outlet(r, "widget_name_text_field", &widget_name_text_field, "HKE_widget_name_changed:");
  HK_register_panel_outlet(r, "standard_class_name_text_field", &standard_class_name_text_field,
                           "HKE_standard_class_name_changed:");
  HK_register_panel_outlet(r, "preferred_class_name_text_field", &preferred_class_name_text_field,
                           "HKE_preferred_class_name_changed:");
}

void HKE_Expert_Editor::HKE_build_tabs() {
  // Without a tab host there is nowhere to put the page, so nothing is loaded.
  if (!tab_host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // The bundle is set before the tab is added, since the tab is named by a template rather than by
  // a view.
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_String> page(KOF_new_string(HKE_EXPERT_TEMPLATE_NAME));
  // The selector given with the tab names the method that fills all the page's controls from the
  // graphic.
  tab_host->HKE_add_tab_template_group_title_selector(page.get(), HKE_TAB_GROUP_MAIN, nullptr,
                                                      ZQ_SEL("HKE_show_main_template_tab"));
  tab_host->HKE_install_tabs();
}

void HKE_Expert_Editor::HKE_update_controls() {
  HKE_Graphic_Editor::HKE_update_controls();
  // The left margin field stands for the whole page here: if it is not in the host, the page's
  // controls are not set up.
  if (!tab_host || !tab_host->HKE_is_view_in_host(left_margin_inset_text_field)) return;
  KOT_Application_Edit_Object *edit = hke_expert_edit_object(get_KOT_user_facility());
  // Both formatters may be null when the facility has no edit object. The fields are still given
  // their format type in that case.
  ZQ_Root *numbers = edit ? edit->get_KOT_number_formatter() : nullptr;
  ZQ_Root *texts = edit ? edit->get_KOT_text_formatter() : nullptr;
  for (ZQ_Root *field : {left_margin_inset_text_field, right_margin_inset_text_field, bottom_margin_inset_text_field,
                         top_margin_inset_text_field})
    hke_expert_format(field, KOI_FORMAT_NUMBER, numbers);
  for (ZQ_Root *field : {widget_description_text_field, widget_name_text_field, standard_class_name_text_field,
                         preferred_class_name_text_field})
    hke_expert_format(field, KOI_FORMAT_TEXT, texts);
  // The standard class name is for display only, whereas the preferred one stays editable unless
  // the facility is of kind 2.
  HK_outlet_set_enabled(standard_class_name_text_field, 0);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (facility && facility->kind == 2) HK_outlet_set_enabled(preferred_class_name_text_field, 0);
  // As the pop-up's delegate the editor answers the item callback near the end, which returns 1
  // for whatever item it is asked about.
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(drag_type_pub)) popup->set_HK_delegate(this);
  // Only the name field's edit part gets this editor as its adapter delegate. The validation
  // methods at the end likewise answer for that field alone.
  if (auto *view = dynamic_cast<KOI_View *>(widget_name_text_field))
    HK_panel_do(HK_panel_object(view->get_KOI_adapter(), "get_KOT_edit_part"), "set_HK_adapter_delegate:",
                static_cast<ZQ_Root *>(this));
}

void HKE_Expert_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  // The base editor's views go in first, and this page's fields follow in the order written below.
  HKE_Graphic_Editor::HKE_collect_key_views(list);
  for (ZQ_Root *field : {left_margin_inset_text_field, right_margin_inset_text_field, bottom_margin_inset_text_field,
                         top_margin_inset_text_field, widget_description_text_field, widget_name_text_field,
                         standard_class_name_text_field, preferred_class_name_text_field})
    HKE_append_key_view(list, field);
}

void HKE_Expert_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Graphic_Editor::KOT_attach_to_graphic(object);
  // Read after the base call so that it describes the graphic now attached. With no graphic the
  // class is null and the placeholder becomes empty.
  edited_class = edited_object ? edited_object->get_KOF_class() : nullptr;
  // The class name serves as placeholder in both class name fields, so an empty field still tells
  // the user which class is in effect.
  placeholder_text->KOF_set_from_utf8(edited_class ? edited_class->name : "");
}

// ---- Refreshing ----

void HKE_Expert_Editor::HKE_show_main_template_tab() {
  // This and the calls below only copy from the parts to the controls. No undo title is set and no
  // change is begun.
  HKE_refresh_auto_resize_flags();
  HKE_refresh_margin_insets();
  // A graphic without a container part leaves this pop-up as it was, unlike the flags and insets,
  // which fall back to zero.
  if (auto *container = dynamic_cast<KOT_Graphic_Container *>(container_part))
    HK_outlet_select_index(maintain_aspect_type_pub, container->get_KOT_maintain_aspect_type());
  HKE_refresh_drag_type();
  // The interface theme pop-up keeps the item last chosen in it.
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  // A missing edit part counts as style 0 and so selects item 0.
  const uint32_t style = edit ? edit->get_HK_highlight_style() : 0;
  // Styles 0, 1, 2 and 101 map to items 0, 1, 2 and 3, and an unknown style falls back to item 0.
  // HKE_interface_theme_behavior_chosen holds the reverse mapping, so the two must change
  // together.
  HK_outlet_select_index(interface_theme_behavior_type_pub, style == 1 ? 1 : style == 2 ? 2 : style == 101 ? 3 : 0);
  if (KOI_Text_Field *field = hke_expert_field(widget_description_text_field))
    field->KOI_update_to_widestring_value(name_part ? name_part->get_HK_name() : nullptr);
  HKE_refresh_widget_name();
  HKE_refresh_standard_class_name();
  HKE_refresh_preferred_class_name();
}

void HKE_Expert_Editor::HKE_refresh_auto_resize_flags() {
  // Zeroed first, so that without a container part all six buttons show as off.
  uint8_t flags[6] = {};
  if (auto *c = dynamic_cast<KOT_Graphic_Container *>(container_part)) c->get_KOT_auto_resize_flags(flags);
  // The order must follow the flag array: left, horizontal, right, bottom, vertical, top. Swapping
  // two entries would show one edge's flag on another edge's button.
  ZQ_Root *buttons[6] = {does_auto_resize_left_margin_button,   does_auto_resize_horizontally_button,
                         does_auto_resize_right_margin_button,  does_auto_resize_bottom_margin_button,
                         does_auto_resize_vertically_button,    does_auto_resize_top_margin_button};
  for (uint32_t i = 0; i < 6; ++i) HKE_shape_show_button_state(buttons[i], flags[i]);
}

void HKE_Expert_Editor::HKE_refresh_margin_insets() {
  // The rectangle is used as four separate distances: its minimum holds left and bottom, its
  // maximum right and top. They stay zero when there is no container.
  KOT_Rectangle insets = {};
  if (auto *c = dynamic_cast<KOT_Graphic_Container *>(container_part)) insets = c->get_KOT_auto_resize_margin_insets();
  HKE_shape_show_field_double(left_margin_inset_text_field, insets.minimum.x);
  HKE_shape_show_field_double(bottom_margin_inset_text_field, insets.minimum.y);
  HKE_shape_show_field_double(right_margin_inset_text_field, insets.maximum.x);
  HKE_shape_show_field_double(top_margin_inset_text_field, insets.maximum.y);
}

void HKE_Expert_Editor::HKE_refresh_drag_type() {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(drag_type_pub);
  auto *master = dynamic_cast<HK_Graphic_Master *>(edited_object);
  // A graphic that is not an HK_Graphic_Master counts as kind 0 and gets the short menu.
  const uint32_t wanted = HKE_expert_drag_item_count(master ? master->get_HK_container_kind() : 0);
  // The two menus differ in length, 3 against 9, so the count alone tells whether the right one is
  // loaded. Refilling is skipped when it is.
  if (popup && popup->get_HK_item_count() != wanted) {
    HK_Popup_Entry entries[9];
    for (uint32_t i = 0; i < wanted; ++i) entries[i] = {k_hke_expert_drag_titles[i], 1, 0};
    HK_outlet_fill_popup(drag_type_pub, entries, wanted);
  }
  // Selected after any refill, because the index refers to the menu now in place. Type 2 selects
  // item 2, and a missing edit part selects item 0.
  HK_outlet_select_index(drag_type_pub, HKE_expert_drag_item_of_type(edit_part ? edit_part->get_KOT_drag_type() : 0));
}

// Shows the stored name and works out again whether it is reserved. HKE_widget_name_changed and
// the validation methods rely on the index left here, so this must run whenever the stored name
// may have become reserved or stopped being so.
void HKE_Expert_Editor::HKE_refresh_widget_name() {
  KOI_Text_Field *field = hke_expert_field(widget_name_text_field);
  KOF_Widestring *name = name_part ? name_part->get_KOT_widget_name() : nullptr;
  if (name && name->length > 0) {
    reserved_index = reserved_names ? reserved_names->KOF_ordered_index_of(name) : 0xFFFFFFFFu;
    if (field) {
      field->KOI_update_to_widestring_value(name);
      // Black is set explicitly for ordinary names, or the red of a reserved name shown earlier
      // would remain.
      field->KOI_update_to_text_color(reserved_index != 0xFFFFFFFFu ? KOI_Color::KOI_red_color()
                                                                     : KOI_Color::KOI_black_color());
    }
    return;
  }
  // The colour is reset before the index is cleared, since the test needs the index left by the
  // previous name.
  if (reserved_index != 0xFFFFFFFFu && field) field->KOI_update_to_text_color(KOI_Color::KOI_black_color());
  reserved_index = 0xFFFFFFFFu;
  if (field) field->KOI_update_to_widestring_value(nullptr);
}

namespace {

// The name table's byte-string entry under the widget's key, as shown.
void hke_expert_show_class_entry(KOI_Text_Field *field, KOT_Graphic_Name_Part *name_part, KOF_Widestring *placeholder,
                                 uint32_t (KOT_Widget_Interface::*key)()) {
  if (!field) return;
  // Set before the entry is looked up, so that every path below that empties the field leaves the
  // class name visible as a hint.
  field->KOI_update_to_placeholder_widestring(placeholder);
  KOT_Key_Name_Manager *table = name_part ? name_part->get_KOT_name_table() : nullptr;
  KOT_Widget_Interface *widget = name_part ? name_part->KOT_widget_services() : nullptr;
  // The key argument is a pointer to the widget method that supplies the table key, which lets the
  // standard and preferred fields share this code. Without a table or a widget the entry counts as
  // absent.
  KOF_String *entry = table && widget ? table->KOT_string_for_key((widget->*key)()) : nullptr;
  if (!entry || entry->length == 0) {
    field->KOI_update_to_widestring_value(nullptr);
    return;
  }
  // Built from the stored length, so the text does not depend on a terminating zero.
  ZQ_Ref<KOF_Widestring> shown((new KOF_Widestring)->KOF_init_from_utf8(std::string(entry->characters, entry->length)));
  field->KOI_update_to_widestring_value(shown.get());
}

}  // namespace

void HKE_Expert_Editor::HKE_refresh_standard_class_name() {
  hke_expert_show_class_entry(hke_expert_field(standard_class_name_text_field), name_part, placeholder_text,
                              &KOT_Widget_Interface::get_KOT_widget_standard_class_name_key);
}

void HKE_Expert_Editor::HKE_refresh_preferred_class_name() {
  hke_expert_show_class_entry(hke_expert_field(preferred_class_name_text_field), name_part, placeholder_text,
                              &KOT_Widget_Interface::get_KOT_widget_preferred_class_name_key);
}

// ---- Actions ----

void HKE_Expert_Editor::HKE_auto_resize_flags_changed(ZQ_Root *sender) {
  auto *container = dynamic_cast<KOT_Graphic_Container *>(container_part);
  if (!sender || !container) return;
  // All six states are read, whichever button was pressed. Their order matches the setters below,
  // so s[4] is the vertical button and goes to the vertical setter.
  const uint8_t s[6] = {HKE_shape_button_state(does_auto_resize_left_margin_button),
                        HKE_shape_button_state(does_auto_resize_horizontally_button),
                        HKE_shape_button_state(does_auto_resize_right_margin_button),
                        HKE_shape_button_state(does_auto_resize_bottom_margin_button),
                        HKE_shape_button_state(does_auto_resize_vertically_button),
                        HKE_shape_button_state(does_auto_resize_top_margin_button)};
  // The title is set before the change begins, and all six setters fall inside one change, so the
  // user sees them as a single step.
  HKE_shape_set_undo_title(this, "Auto Resize Flags", HKE_EXPERT_HISTORY_CONTAINER_PART);
  HKE_begin_change();
  container->set_KOT_does_auto_resize_left_margin(s[0]);
  container->set_KOT_does_auto_resize_horizontally(s[1]);
  container->set_KOT_does_auto_resize_right_margin(s[2]);
  container->set_KOT_does_auto_resize_bottom_margin(s[3]);
  container->set_KOT_does_auto_resize_vertically(s[4]);
  container->set_KOT_does_auto_resize_top_margin(s[5]);
  HKE_end_change();
}

void HKE_Expert_Editor::HKE_margin_insets_changed(ZQ_Root *sender) {
  auto *container = dynamic_cast<KOT_Graphic_Container *>(container_part);
  if (!sender || !container) return;
  // Rows run left, right, bottom, top. The values array takes the same order, which the setter
  // call further down depends on.
  const struct {
    ZQ_Root *field;
    const char *message;
  } checks[] = {
      {left_margin_inset_text_field, "Left margin must be a valid decimal number.\n"},
      {right_margin_inset_text_field, "Right margin must be a valid decimal number.\n"},
      {bottom_margin_inset_text_field, "Bottom margin must be a valid decimal number.\n"},
      {top_margin_inset_text_field, "Top margin must be a valid decimal number.\n"},
  };
  double values[4];
  for (uint32_t i = 0; i < 4; ++i) {
    values[i] = HKE_shape_field_double(checks[i].field);
    // Infinity and NaN are refused here. Checking all four before any change begins means that a
    // refusal leaves the container untouched.
    if (std::isfinite(values[i])) continue;
    // One bad margin refuses all four.
    HKE_shape_report(this, checks[i].message, checks[i].field);
    // Puts the stored insets back into all four fields, so valid edits made in the others are
    // dropped as well.
    HKE_refresh_margin_insets();
    return;
  }
  HKE_shape_set_undo_title(this, "Auto Resize Margin Insets", HKE_EXPERT_HISTORY_CONTAINER_PART);
  HKE_begin_change();
  // Reorders the values into corners. Left 4, right 6, bottom 8 and top 10 arrive as {4, 6, 8, 10}
  // and are stored as minimum (4, 8) and maximum (6, 10).
  container->set_KOT_auto_resize_margin_insets({{values[0], values[2]}, {values[1], values[3]}});
  HKE_end_change();
}

void HKE_Expert_Editor::HKE_maintain_aspect_type_chosen(ZQ_Root *sender) {
  auto *container = dynamic_cast<KOT_Graphic_Container *>(container_part);
  const uint32_t item = HK_outlet_selected_index(sender);
  // HK_NO_INDEX means that nothing is selected, and storing it would write a meaningless type. The
  // other pop-up handlers make the same test.
  if (!container || item == HK_NO_INDEX) return;
  HKE_shape_set_undo_title(this, "Maintain Aspect Type", HKE_EXPERT_HISTORY_CONTAINER_PART);
  HKE_begin_change();
  // The item index is itself the stored type, so the order of the menu's items is part of the
  // saved meaning.
  container->set_KOT_maintain_aspect_type(item);
  HKE_end_change();
}

void HKE_Expert_Editor::HKE_drag_type_chosen(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender);
  if (!edit_part || item == HK_NO_INDEX) return;
  HKE_shape_set_undo_title(this, "Drag Type", HKE_EXPERT_HISTORY_EDIT_PART);
  HKE_begin_change();
  // The item goes through the table because types are not consecutive: item 7 is stored as 202.
  edit_part->set_KOT_drag_type(HKE_expert_drag_type_of_item(item));
  HKE_end_change();
}

void HKE_Expert_Editor::HKE_interface_theme_chosen(ZQ_Root *sender) {
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  const uint32_t item = HK_outlet_selected_index(sender);
  if (!edit || item == HK_NO_INDEX) return;
  HKE_shape_set_undo_title(this, "Interface Theme", HKE_EXPERT_HISTORY_EDIT_PART);
  HKE_begin_change();
  // Items 1 to 3 become highlights 2 to 4. Any other item sets highlight 2 and then 0, so the last
  // value set is 0.
  if (item >= 1 && item <= 3) {
    edit->HK_set_highlight(item + 1);
  } else {
    edit->HK_set_highlight(2);
    edit->HK_set_highlight(0);
  }
  HKE_end_change();
}

void HKE_Expert_Editor::HKE_interface_theme_behavior_chosen(ZQ_Root *sender) {
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  const uint32_t item = HK_outlet_selected_index(sender);
  if (!edit || item == HK_NO_INDEX) return;
  HKE_shape_set_undo_title(this, "Interface Theme Behavior", HKE_EXPERT_HISTORY_EDIT_PART);
  HKE_begin_change();
  // Item 3 is stored as 101 and an unexpected item as 0, the reverse of the mapping used when the
  // page is refreshed.
  edit->set_HK_highlight_style(item == 1 ? 1 : item == 2 ? 2 : item == 3 ? 101 : 0);
  HKE_end_change();
}

// Called once a description or name change has ended, so that what is redrawn already reflects the
// new text.
void HKE_Expert_Editor::names_changed() {
  auto *document = dynamic_cast<HK_Graphic_Document *>(edited_document);
  auto *navigator =
      dynamic_cast<HKFN_Graphic_Navigator *>(document ? document->get_HK_graphic_navigator() : nullptr);
  // A hidden navigator is not refreshed, but the owner is told to update its title field either
  // way.
  if (navigator && navigator->get_HKFN_is_shown()) {
    navigator->set_HKFN_display_state(HKFN_NAVIGATOR_REFRESH);
    navigator->HK_clear_bounds();
  }
  HKE_shape_send_refresh(owner, "KOT_update_title_field");
}

void HKE_Expert_Editor::HKE_widget_description_changed(ZQ_Root *sender) {
  KOI_Text_Field *field = hke_expert_field(widget_description_text_field);
  if (!sender || !field || !name_part) return;
  // Holds its own reference to the typed text, so the string outlives any new value given to the
  // field during the change.
  ZQ_Ref<KOF_Widestring> typed = ZQ_Ref<KOF_Widestring>::retaining(field->KOI_widestring_value());
  HKE_shape_set_undo_title(this, "Widget Description", HKE_EXPERT_HISTORY_NAME_PART);
  HKE_begin_change();
  name_part->set_KOT_widget_description(typed.get());
  HKE_end_change();
  names_changed();
}

// Prepares an alert without showing it. A null answer name means that no method is called back,
// which suits a plain notice, and a null second title asks for a single button. The result is null
// when no alert of the expected type is available.
KOT_Alert_Selector *HKE_Expert_Editor::alert_for(ZQ_Root *control, const char *answer, const char *title,
                                                 const char *message, const char *first, const char *second) {
  auto *alert = dynamic_cast<KOT_Alert_Selector *>(HKE_alert_selector_variant_for_view(1, control));
  if (!alert) return nullptr;
  alert->KOT_prepare_alert_with_target_action(answer ? this : nullptr, answer ? KOF_selector_from_name(answer) : nullptr);
  hke_expert_set_text(&alert->title_string, title);
  hke_expert_set_text(&alert->message_string, message);
  hke_expert_set_text(&alert->first_button_title, first);
  hke_expert_set_text(&alert->second_button_title, second);
  // Cleared each time, because neither of this editor's alerts uses a third button and an earlier
  // title could otherwise remain.
  hke_expert_set_text(&alert->third_button_title, nullptr);
  return alert;
}

void HKE_Expert_Editor::present(KOT_Alert_Selector *alert, ZQ_Root *control) {
  // Accepts null so that callers can pass on the result of alert_for unchecked.
  if (!alert) return;
  auto *view = dynamic_cast<KOI_View *>(control);
  alert->KOT_present_at_view_in_view(control, view ? view->get_KOI_superview() : nullptr);
}

// Handles three cases in order: a stored name that is reserved is put back, a typed name that is
// reserved raises an alert, and anything else is stored. The first test must come first, or a
// reserved name could be replaced by an ordinary one.
void HKE_Expert_Editor::HKE_widget_name_changed(ZQ_Root *sender) {
  KOI_Text_Field *field = hke_expert_field(widget_name_text_field);
  if (!sender || !field || !name_part) return;
  if (reserved_index != 0xFFFFFFFFu) {
    // A reserved name stays: show it again.
    field->KOI_update_to_widestring_value(name_part->get_KOT_widget_name());
    field->KOI_update_to_text_color(KOI_Color::KOI_red_color());
    return;
  }
  ZQ_Ref<KOF_Widestring> typed = ZQ_Ref<KOF_Widestring>::retaining(field->KOI_widestring_value());
  const std::string text = typed ? typed->KOF_utf8_value() : std::string();
  bool reserved = false;
  // The match is exact, byte for byte in UTF-8, so a different letter case is not reserved. Empty
  // text skips the search, which lets the user clear the name.
  for (uint32_t i = 0; !text.empty() && reserved_names && i < reserved_names->length; ++i) {
    KOF_Widestring *name = reserved_names->KOF_widestring_list_element_at_index(i);
    if (name && name->KOF_utf8_value() == text) reserved = true;
  }
  if (reserved) {
    KOT_Alert_Selector *alert = alert_for(widget_name_text_field, "HKE_widget_name_answered:", "Reserved Name",
                                          "The widget name can not be altered to a reserved name.", "Revert", nullptr);
    if (alert && alert->get_KOT_alert_callback()) alert->get_KOT_alert_callback()->set_KOT_tag(1);
    present(alert, widget_name_text_field);
    // Nothing has been stored yet. The typed text stays in the field until the alert is answered.
    return;
  }
  reserved_index = 0xFFFFFFFFu;
  HKE_shape_set_undo_title(this, "Widget Name", HKE_EXPERT_HISTORY_NAME_PART);
  HKE_begin_change();
  name_part->set_KOT_widget_name(typed.get());
  HKE_end_change();
  names_changed();
}

void HKE_Expert_Editor::HKE_widget_name_answered(ZQ_Root *answer) {
  // The alert keeps its answer record; nothing is released here.
  if (hke_expert_answer_code(answer) != k_hke_expert_answer_revert) return;
  // Black is right here because the alert is raised only while the stored name is not reserved.
  if (KOI_Text_Field *field = hke_expert_field(widget_name_text_field)) {
    field->KOI_update_to_widestring_value(name_part ? name_part->get_KOT_widget_name() : nullptr);
    field->KOI_update_to_text_color(KOI_Color::KOI_black_color());
  }
}

// Writes the entry without checking the class, so callers decide beforehand whether the name is
// acceptable. They also open and close the change around it.
void HKE_Expert_Editor::store_preferred_class_name(KOF_String *name) {
  KOT_Widget_Interface *widget = name_part ? name_part->KOT_widget_services() : nullptr;
  if (!name_part || !widget || !name) return;
  KOT_Key_Name_Manager *table = name_part->get_KOT_name_table();
  // The table is created only when there is something to store. It receives the widget's key names
  // before it is handed to the part and before the first entry is written.
  if (!table) {
    table = static_cast<KOT_Key_Name_Manager *>((new KOT_Key_Name_Manager)->KOF_init());
    table->set_KOT_identifier_table(widget->get_KOT_key_name_table());
    name_part->set_KOT_name_table(table);  // the part owns it
  }
  table->KOT_set_object_for_key(KOF_new_string(std::string(name->characters, name->length)),
                                       widget->get_KOT_widget_preferred_class_name_key());
}

// The typed text decides the outcome. Empty text or the graphic's own class removes the entry, a
// registered subclass is stored, a registered class outside that line is refused with a notice,
// and an unregistered name waits for the user's answer.
void HKE_Expert_Editor::HKE_preferred_class_name_changed(ZQ_Root *sender) {
  KOI_Text_Field *field = hke_expert_field(preferred_class_name_text_field);
  if (!sender || !field || !name_part) return;
  ZQ_Ref<KOF_String> typed = ZQ_Ref<KOF_String>::retaining(field->KOI_string_value());
  const bool empty = !typed || typed->length == 0;
  // Empty text stands for the graphic's own class, so it takes the removal path below without a
  // separate branch.
  ZQ_Class *cls = empty ? edited_class : KOF_class_from_string(typed.get());
  if (!cls) {
    KOT_Alert_Selector *alert =
        alert_for(preferred_class_name_text_field, "HKE_preferred_class_answered:", "Preferred Class Name",
                  "The Preferred Class is not currently in the runtime so the Standard Class will be used until the "
                  "Preferred Class is available.",
                  "Revert", "Enter");
    // Returns with nothing changed. HKE_preferred_class_answered either stores the name or
    // restores the field.
    present(alert, preferred_class_name_text_field);
    return;
  }
  // The class registry answers whether the class descends from the
  // graphic's own: no instance of a class the user named is made.
  const bool same = cls == edited_class;
  // The graphic's own class is accepted first, so the registry is asked only about a different
  // class. With no edited class nothing can count as a subclass.
  const bool inherits = same || (edited_class && cls->KOF_is_subclass_of_class(edited_class));
  HKE_shape_set_undo_title(this, "Preferred Class Name", HKE_EXPERT_HISTORY_NAME_PART);
  HKE_begin_change();
  KOT_Widget_Interface *widget = name_part->KOT_widget_services();
  // An entry equal to the actual class would say nothing new, so it is removed rather than stored.
  if (same) {
    if (KOT_Key_Name_Manager *table = name_part->get_KOT_name_table())
      if (widget) table->KOT_remove_key(widget->get_KOT_widget_preferred_class_name_key());
  } else if (inherits) {
    store_preferred_class_name(typed.get());
  }
  HKE_end_change();
  // The user cleared the field on purpose, so the placeholder comes back without a notice.
  if (empty) {
    HKE_refresh_preferred_class_name();
    return;
  }
  if (same || !inherits) {
    // Refreshed before the notice appears, so the field behind it already shows the stored state
    // rather than the rejected text. An accepted subclass skips this and keeps the text as typed.
    HKE_refresh_preferred_class_name();
    KOT_Alert_Selector *alert =
        alert_for(preferred_class_name_text_field, nullptr, "Preferred Class Name",
                  same ? "The preferred and actual class names are the same so the preferred entry has been removed."
                       : "An instance of the preferred class does not inherit from the actual instance so the "
                         "preferred entry has not been set.",
                  "OK", nullptr);
    present(alert, preferred_class_name_text_field);
  }
}

void HKE_Expert_Editor::HKE_preferred_class_answered(ZQ_Root *answer) {
  // Only Enter keeps the typed name. Revert, and an answer that is not a callback, restore the
  // stored entry.
  if (hke_expert_answer_code(answer) != k_hke_expert_answer_enter) {
    HKE_refresh_preferred_class_name();
    return;
  }
  KOI_Text_Field *field = hke_expert_field(preferred_class_name_text_field);
  // The name is read from the field again, since the alert passes back only a result code.
  ZQ_Ref<KOF_String> typed = ZQ_Ref<KOF_String>::retaining(field ? field->KOI_string_value() : nullptr);
  if (!typed || typed->length == 0) return;
  HKE_shape_set_undo_title(this, "Preferred Class Name", HKE_EXPERT_HISTORY_NAME_PART);
  HKE_begin_change();
  // Stored although the class is not registered: the user has accepted that the standard class is
  // used until it becomes available.
  store_preferred_class_name(typed.get());
  HKE_end_change();
}

// ---- Delegates ----

uint8_t HKE_Expert_Editor::HK_control_will_show_item_index_flag(ZQ_Root *, ZQ_Root *, uint32_t, uint8_t) { return 1; }

// Gives the reserved status only for the name field, and only while the stored name is reserved.
// Every other case gives 0. The typed text is not examined, as it is the stored name that locks
// the field.
uint32_t HKE_Expert_Editor::KOT_validate_input_for_control(KOF_Widestring *, ZQ_Root *control) {
  if (reserved_index == 0xFFFFFFFFu || !control || !HKE_shape_sender_is(control, widget_name_text_field)) return 0;
  return HKE_EXPERT_RESERVED_STATUS;
}

void HKE_Expert_Editor::KOT_copy_message_for_invalid_input_for_control(KOF_Widestring *message, ZQ_Root *control) {
  // For any other control the message is left as the caller passed it.
  if (!message || !control || !HKE_shape_sender_is(control, widget_name_text_field)) return;
  message->KOF_set_from_utf8("The widget name is a reserved name and can not be altered.");
}

// The mode is accepted and ignored, as this class has no set-up work of its own here.
extern "C" void HKE_expert_editor_class_setup(int32_t mode) { (void)mode; }
