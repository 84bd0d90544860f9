/*
 * Edits how a graphic takes part in a network: its connection type, the graphic drawn as its link,
 * and the link's label. Attaching fetches the vertex index helper from the draw part, asking the
 * edit part to make one if it is missing, and the link and label settings are read and written
 * through that helper. The label graphic is made by the first action that needs it. Actions change
 * the model between HKE_begin_change and HKE_end_change, then reload the controls that a new label
 * affects. Connection changes also flag the owning graph or layer to rebuild its network.
 */
#include "editors/shapes/hke_network_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_label_editor.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/canvas/hk_vertex_index_helper.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <mutex>

ZQ_DEFINE_CLASS(HKE_Graphic_Network_Editor, HKE_Subgraphic_Editor, {}, {})

namespace {

// Connection types in the order of the popup's items. The popup's item order and this table must
// change together, since the position is the only link between them.
constexpr uint32_t k_hke_network_types[7] = {0, 1, 2, 1001, 1002, 1003, 1004};
// The color well events that name a new undo step; other events of the wells leave the title
// alone.
constexpr uint32_t k_hke_network_press = 1, k_hke_network_key_up = 112;

std::once_flag hke_network_empty_once;
KOF_Widestring *hke_network_empty = nullptr;

// Answers null for no label and also for a graphic whose source part is of another class, so
// callers need only one test.
HK_Label_Source *hke_network_label_source(KOT_Graphic_Master *label) {
  return label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
}

// The label's fill, used as its background, lives in the attributes of its draw part. Null if
// there is no label or its draw part is of another class.
HK_Graphic_Attributes *hke_network_label_attributes(KOT_Graphic_Master *label) {
  auto *draw = label ? dynamic_cast<HK_Graphic_Draw *>(label->draw_part) : nullptr;
  return draw ? draw->get_HK_attributes() : nullptr;
}

HK_Color_Well_Behavior *hke_network_well(ZQ_Root *outlet) {
  return dynamic_cast<HK_Color_Well_Behavior *>(HKE_shape_behavior_of(outlet));
}

}  // namespace

// Item 3 gives type 1001. An item past the end gives 0, the same as item 0.
uint32_t HKE_network_type_of_item(uint32_t item) { return item < 7 ? k_hke_network_types[item] : 0; }

// The reverse lookup: type 1003 is found at item 5. The search can start at 1 because type 0 and
// unknown types both end at the final 0, so a type missing from the table shows as the first item.
uint32_t HKE_network_item_of_type(uint32_t type) {
  for (uint32_t i = 1; i < 7; ++i)
    if (k_hke_network_types[i] == type) return i;
  return 0;
}

// One empty string is shared by all editors and made once even if several threads ask at the same
// time. Callers get no reference of their own and must not change its text.
KOF_Widestring *HKE_Graphic_Network_Editor::get_HKE_empty_text() {
  std::call_once(hke_network_empty_once, [] { hke_network_empty = (new KOF_Widestring)->KOF_init(); });
  return hke_network_empty;
}

// ---- Set-up ----

ZQ_Class *HKE_Graphic_Network_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

// The name is made on the first call and kept, so callers get the same string each time and must
// not release it.
KOF_String *HKE_Graphic_Network_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Graphic_Network_Overview");
  return name;
}

// The history types and the gallery name are set after the base's init so that they replace
// whatever it put there. The label coder is made here without a graphic; attaching, or making a
// label, binds it.
HKE_Graphic_Network_Editor *HKE_Graphic_Network_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                          uint32_t index) {
  get_HKE_empty_text();
  HKE_Subgraphic_Editor::KOT_init_with_user_facility_index(facility, index);
  default_history_type = HKE_HISTORY_NETWORK;
  history_type = HKE_HISTORY_NETWORK;
  // The base's name is released before the pointer is overwritten, or its reference would be lost.
  ZQ_RELEASE(gallery_base_name);
  gallery_base_name = KOF_new_string("default_links_");
  label_text_coder = (new HK_Label_Text_Coder)->KOF_init();
  return this;
}

HKE_Graphic_Network_Editor::~HKE_Graphic_Network_Editor() { ZQ_RELEASE(label_text_coder); }

// Ties each control's name in the template to its outlet and to the action it sends. The selector
// strings must match the action methods below, since the compiler doesn't check them.
void HKE_Graphic_Network_Editor::HKE_bind_controls() {
  HKE_Subgraphic_Editor::HKE_bind_controls();
  KOT_Component_Registry *r = control_registry;
  HK_register_panel_outlet(r, "does_draw_when_networked_button", &does_draw_when_networked_button,
                           "HKE_draw_when_networked_changed:");
  HK_register_panel_outlet(r, "connection_type_pub", &connection_type_pub, "HKE_connection_type_chosen:");
  HK_register_panel_outlet(r, "does_draw_link_button", &does_draw_link_button, "HKE_draw_link_changed:");
  HK_register_panel_outlet(r, "does_draw_label_button", &does_draw_label_button, "HKE_draw_label_changed:");
  HK_register_panel_outlet(r, "does_exclude_from_network_button", &does_exclude_from_network_button,
                           "HKE_exclude_from_network_changed:");
  HK_register_panel_outlet(r, "label_string_text_field", &label_string_text_field, "HKE_label_text_changed:");
  HK_register_panel_outlet(r, "label_text_color_well", &label_text_color_well, "HKE_label_text_color_changed:");
  HK_register_panel_outlet(r, "label_text_font_name_label", &label_text_font_name_label, "HKE_label_font_changed:");
  HK_register_panel_outlet(r, "label_background_color_well", &label_background_color_well,
                           "HKE_label_background_color_changed:");
  HK_register_panel_outlet(r, "does_draw_label_background_button", &does_draw_label_background_button,
                           "HKE_label_background_changed:");
}

// Without a tab host there is nothing to build. Without a facility the host gets a null template
// bundle, but the tabs are still added.
void HKE_Graphic_Network_Editor::HKE_build_tabs() {
  if (!tab_host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  const struct {
    const char *layout, *title, *selector;
  } templates[] = {{"HKBE_Graphic_Network_Editor_Connection", "Connection", "HKE_show_single_template_tab"},
                   {"HKBE_Graphic_Network_Editor_States", "States", "HKE_show_states_tab"}};
  // The layout and title strings are held only for one turn of the loop. The selector names the
  // method that loads the tab's controls: choosing States leads to HKE_show_states_tab.
  for (const auto &t : templates) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(t.layout));
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(t.title));
    tab_host->HKE_add_tab_template_group_title_selector(layout.get(), HKE_TAB_GROUP_SELF_SIZED, title.get(),
                                                        KOF_selector_from_name(t.selector));
  }
  // Comes after the loop because the host installs the tabs it has been given so far.
  tab_host->HKE_install_tabs();
}

// The work below concerns controls of one template, so it is skipped unless the label field is in
// the tab host at the moment.
void HKE_Graphic_Network_Editor::HKE_update_controls() {
  HKE_Subgraphic_Editor::HKE_update_controls();
  if (!tab_host || !tab_host->HKE_is_view_in_host(label_string_text_field)) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  // Keeps the field's own font and changes only its format and formatter. If any step to the
  // application's edit object fails, the formatter is null.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(label_string_text_field))
    field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_TEXT, field->get_KOI_content_text_font(),
                                                    edit ? edit->get_KOT_text_formatter() : nullptr);
  HK_outlet_set_enabled(does_draw_when_networked_button, 0);
}

// The base must run first because the draw and edit parts are read right after it. The helper is
// looked up afresh on each attachment, so one from an earlier graphic is not kept.
void HKE_Graphic_Network_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Subgraphic_Editor::KOT_attach_to_graphic(object);
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  network_helper = draw ? dynamic_cast<HK_Vertex_Index_Helper *>(draw->get_HK_vertex_index_helper()) : nullptr;
  if (!network_helper && draw) {
    // The edit part makes the helper, but the draw part is where it is read from, hence the second
    // lookup. It can still be null, for example when the edit part is of another class, so the
    // methods below test it.
    if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part)) edit->HK_ensure_vertex_index_helper();
    network_helper = dynamic_cast<HK_Vertex_Index_Helper *>(draw->get_HK_vertex_index_helper());
  }
  // Binds even when the graphic has no label yet; the coder then gets null, and
  // HKE_ensure_label_graphic binds it again once a label exists.
  if (label_text_coder) label_text_coder->HK_bind_to_graphic(get_HKE_label_graphic());
}

// Ends the text color well's panel session too, since the graphic it was coloring is no longer
// attached.
void HKE_Graphic_Network_Editor::KOT_detach_from_graphic() {
  HKE_Subgraphic_Editor::KOT_detach_from_graphic();
  if (HK_Color_Well_Behavior *well = hke_network_well(label_text_color_well)) well->HK_end_panel_session();
}

void HKE_Graphic_Network_Editor::KOT_release_edit_part() {
  HKE_Subgraphic_Editor::KOT_release_edit_part();
  if (HK_Color_Well_Behavior *well = hke_network_well(label_text_color_well)) well->HK_end_panel_session();
}

// The helper's edited graphic is what this editor treats as the label. Null means no helper or no
// label so far, and callers must allow for both.
KOT_Graphic_Master *HKE_Graphic_Network_Editor::get_HKE_label_graphic() {
  return network_helper ? network_helper->get_HK_edited_graphic() : nullptr;
}

// ---- The connection graphic ----

KOT_Graphic_Master *HKE_Graphic_Network_Editor::get_HKE_current_subgraphic() {
  return network_helper ? network_helper->get_HK_connection_graphic() : nullptr;
}

// Takes over the caller's reference in every case: with no helper to pass it to, it is released
// here. Null removes the connection graphic and leaves the link flag to the refresh at the end.
void HKE_Graphic_Network_Editor::set_HKE_current_subgraphic(KOT_Graphic_Master *subgraphic) {
  if (!network_helper) {
    if (subgraphic) subgraphic->KOF_release();
    return;
  }
  // A newly given link graphic would not show while link drawing is off.
  if (subgraphic) network_helper->set_HK_does_draw_link(1);
  // The old graphic must be read before the setter replaces it, as its reference is given up here
  // afterwards.
  KOT_Graphic_Master *old = network_helper->get_HK_connection_graphic();
  network_helper->set_HK_connection_graphic(subgraphic);  // the helper takes the caller's reference
  if (old && old != subgraphic) old->KOF_release();
  shown_subgraphic = subgraphic;
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->HK_update_view_frame();
  HKE_refresh_network();
}

// ---- States ----

void HKE_Graphic_Network_Editor::set_title(const char *title) {
  // Names the undo step. Actions call it before HKE_begin_change, so the title is in place when
  // the change opens.
  HKE_shape_set_undo_title(this, title, HKE_HISTORY_NONE);
}

// Marks the network for rebuilding on whichever draw part owns it: the graph's if the graphic
// belongs to one, else that of the owner graphic. It does not rebuild anything itself.
void HKE_Graphic_Network_Editor::HKE_refresh_network() {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  if (!master) return;
  KOT_Graphic_Draw *draw = nullptr;
  if (KOT_Graphic_Master *graph = master->get_KOT_owning_graph()) {
    draw = graph->draw_part;
  } else {
    draw = owner_graphic ? owner_graphic->draw_part : nullptr;
    // Page redisplays are marked on the host view at once.
    HK_panel_do(HK_panel_object(widget, "get_KOT_display_layer"), "set_KOT_displays_immediately:", uint8_t(1));
  }
  // The layer (or graph) relinks its network before it draws again.
  HK_panel_do(draw, "set_HK_has_network:", uint8_t(1));
  HK_panel_do(draw, "set_HK_network_needs_rebuild:", uint8_t(1));
  // A side effect to know about: any refresh turns link drawing back on, even if the user had
  // switched it off.
  if (network_helper) network_helper->set_HK_does_draw_link(1);
}

// Answers 1 only if a label was made by this call. An existing label, a missing helper and a
// failed creation all give 0, so the answer tells callers whether to reload the label controls and
// not whether a label exists.
uint8_t HKE_Graphic_Network_Editor::HKE_ensure_label_graphic() {
  if (!network_helper || network_helper->get_HK_edited_graphic()) return 0;
  HK_Class_Information *information = HK_Label::HK_class_information();
  KOT_Graphic_Master *label = information ? information->HK_new_basic_graphic_with_widget(widget) : nullptr;
  if (!label) return 0;
  network_helper->set_HK_edited_graphic(label);  // the helper owns it
  // The coder works on the graphic it is bound to, so it must be bound before the font is set
  // below.
  if (label_text_coder) label_text_coder->HK_bind_to_graphic(label);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
  KOT_Font *font = cover ? cover->get_KOT_default_font() : nullptr;
  // Tried only when the facility gave no font. If the pool has none either, the label keeps the
  // font it was made with.
  if (!font && HK_ensure_font_pool()) {
    // A facility without fonts of its own: the engine's font pool.
    KOT_Font_Cover *pool = KOT_Font_Cover::get_KOT_default_cover();
    font = pool ? pool->get_KOT_default_font() : nullptr;
  }
  if (font && label_text_coder) label_text_coder->HK_set_label_font_refit(font, 0);
  return 1;
}

// Copies the model's state into the controls and changes nothing in the model. The first two flags
// belong to the graphic's draw part, the link and label flags to the helper; a missing part shows
// as unchecked.
void HKE_Graphic_Network_Editor::HKE_show_states_tab() {
  HKE_refresh_connection_type();
  auto *draw = draw_part;
  HKE_shape_show_button_state(does_draw_when_networked_button, draw ? draw->get_KOT_does_draw_when_networked() : 0);
  HKE_shape_show_button_state(does_exclude_from_network_button, draw ? draw->get_KOT_does_exclude_from_network() : 0);
  HKE_shape_show_button_state(does_draw_link_button, network_helper ? network_helper->get_HK_does_draw_link() : 0);
  HKE_shape_show_button_state(does_draw_label_button, network_helper ? network_helper->get_HK_does_draw_label() : 0);
  HKE_refresh_label_field();
  HKE_refresh_label_colors();
  HKE_refresh_font_label();
}

// With no helper the type counts as 0, which selects the first item.
void HKE_Graphic_Network_Editor::HKE_refresh_connection_type() {
  HK_outlet_select_index(connection_type_pub,
                         HKE_network_item_of_type(network_helper ? network_helper->get_HK_connection_type() : 0));
}

// Writes the shared empty text when there is no label, so the field doesn't go on showing the text
// of a graphic edited before.
void HKE_Graphic_Network_Editor::HKE_refresh_label_field() {
  HK_Label_Source *source = hke_network_label_source(get_HKE_label_graphic());
  if (auto *field = dynamic_cast<KOI_Text_Field *>(label_string_text_field))
    field->KOI_update_to_widestring_value(source ? source->get_HK_text() : get_HKE_empty_text());
}

// A well keeps its last color when the label has none to give, but both wells and the background
// button are disabled without a label. Any fill mode other than 0 shows the background as on.
void HKE_Graphic_Network_Editor::HKE_refresh_label_colors() {
  KOT_Graphic_Master *label = get_HKE_label_graphic();
  auto *draw = label ? dynamic_cast<HK_Label_Draw *>(label->draw_part) : nullptr;
  HK_Graphic_Attributes *attributes = hke_network_label_attributes(label);
  if (HK_Color_Well_Behavior *well = hke_network_well(label_text_color_well))
    if (draw && draw->get_HK_text_color()) well->set_HK_color(draw->get_HK_text_color());
  if (HK_Color_Well_Behavior *well = hke_network_well(label_background_color_well))
    if (attributes && attributes->get_HK_fill_color()) well->set_HK_color(attributes->get_HK_fill_color());
  HK_outlet_set_enabled(label_text_color_well, label != nullptr);
  HK_outlet_set_enabled(label_background_color_well, label != nullptr);
  HKE_shape_show_button_state(does_draw_label_background_button, attributes && attributes->get_HK_fill_mode() != 0);
  HK_outlet_set_enabled(does_draw_label_background_button, label != nullptr);
}

// The font name is shown by a control that is itself drawn with a label graphic, so the text goes
// into that graphic's source part. Two labels are in play: shown is the control's, source is the
// network label being described.
void HKE_Graphic_Network_Editor::HKE_refresh_font_label() {
  auto *control = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(label_text_font_name_label));
  KOT_Graphic_Master *graphic = control ? control->get_HK_control_graphic() : nullptr;
  auto *shown = graphic ? dynamic_cast<HK_Label_Source *>(graphic->source_part) : nullptr;
  if (!shown) return;
  HK_Label_Source *source = hke_network_label_source(get_HKE_label_graphic());
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(
      source ? HKE_label_font_name_text(source->get_HK_font()) : std::string("No Label Text")));
  shown->HK_set_text(text.get());
  shown->HK_update_text_bounds(source ? 0 : 3);
  // The draw part must pull the new text before the control is redisplayed, or the old name would
  // be drawn again.
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  control->HK_redisplay_control();
}

// Choosing item 4 stores type 1002. Nothing is recorded when no item is selected.
void HKE_Graphic_Network_Editor::HKE_connection_type_chosen(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender);
  if (!network_helper || item == HK_NO_INDEX) return;
  const uint32_t type = HKE_network_type_of_item(item);
  set_title("Connection Type");
  HKE_begin_change();
  network_helper->set_HK_connection_type(type);
  // Type 0 skips the refresh, which would also turn link drawing on.
  if (type != 0) HKE_refresh_network();
  HKE_end_change();
}

// The button's state is read before the change begins, so nothing that happens on opening the
// change can alter it.
void HKE_Graphic_Network_Editor::HKE_draw_when_networked_changed(ZQ_Root *sender) {
  if (!sender || !draw_part) return;
  const uint8_t state = HKE_shape_button_state(does_draw_when_networked_button);
  set_title("Does Draw When Networked");
  HKE_begin_change();
  draw_part->set_KOT_does_draw_when_networked(state);
  // The visible flag follows the new setting only while the graphic is networked. Networked with
  // state 0 hides it at once; not networked, it keeps its local setting and the new state waits
  // until it joins a network.
  draw_part->set_KOT_does_draw(draw_part->get_KOT_is_networked() ? state : draw_part->get_KOT_does_draw_locally());
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->HK_update_view_frame();
  HKE_end_change();
}

// Stores only the flag; unlike a new connection type, it does not flag the network for rebuilding
// here.
void HKE_Graphic_Network_Editor::HKE_exclude_from_network_changed(ZQ_Root *sender) {
  if (!sender || !draw_part) return;
  set_title("Does Exclude From Network");
  HKE_begin_change();
  draw_part->set_KOT_does_exclude_from_network(HKE_shape_button_state(does_exclude_from_network_button));
  HKE_end_change();
}

// Sets the flag on the helper directly and must not go through HKE_refresh_network, which would
// turn the link on again.
void HKE_Graphic_Network_Editor::HKE_draw_link_changed(ZQ_Root *sender) {
  if (!sender || !network_helper) return;
  set_title("Does Draw Network Link");
  HKE_begin_change();
  network_helper->set_HK_does_draw_link(HKE_shape_button_state(does_draw_link_button));
  HKE_end_change();
}

// The label is made inside the change, so its creation belongs to the same undo step as the flag.
// Switching off keeps the label graphic with its text and colors for the next time.
void HKE_Graphic_Network_Editor::HKE_draw_label_changed(ZQ_Root *sender) {
  if (!sender || !network_helper) return;
  const uint8_t state = HKE_shape_button_state(does_draw_label_button);
  set_title("Does Draw Network Label");
  HKE_begin_change();
  network_helper->set_HK_does_draw_label(state);
  const uint8_t made = state ? HKE_ensure_label_graphic() : 0;
  HKE_end_change();
  // An existing label is already shown by the controls, so they are reloaded only for a new one.
  if (made) {
    HKE_refresh_label_field();
    HKE_refresh_font_label();
    HKE_refresh_label_colors();
  }
}

void HKE_Graphic_Network_Editor::HKE_label_text_changed(ZQ_Root *sender) {
  auto *field = dynamic_cast<KOI_Text_Field *>(sender);
  if (!field || !network_helper) return;
  // Holds the typed text through the change and the making of the label, either of which might
  // lead the field to replace its value.
  ZQ_Ref<KOF_Widestring> typed = ZQ_Ref<KOF_Widestring>::retaining(field->KOI_widestring_value());
  set_title("Network Label");
  HKE_begin_change();
  const uint8_t made = HKE_ensure_label_graphic();
  if (label_text_coder && typed) {
    // The text is set before the fit, because the size is worked out from the text the label then
    // holds.
    label_text_coder->HK_set_label_text(typed.get());
    label_text_coder->HK_size_to_fit();
  }
  HKE_end_change();
  // The field itself is not reloaded, as it already shows what was typed.
  if (made) {
    HKE_refresh_font_label();
    HKE_refresh_label_colors();
  }
}

// Only a press or a key-up names an undo step; other events of the well, such as those in between,
// go on under the title already set.
void HKE_Graphic_Network_Editor::HKE_label_text_color_changed(ZQ_Root *sender) {
  HK_Color_Well_Behavior *well = hke_network_well(sender);
  if (!well || !network_helper) return;
  const uint8_t made = HKE_ensure_label_graphic();
  const uint32_t kind = well->get_HK_event_kind();
  if (kind == k_hke_network_press || kind == k_hke_network_key_up) set_title("Network Label Color");
  HKE_begin_change();
  KOT_Graphic_Master *label = get_HKE_label_graphic();
  auto *draw = label ? dynamic_cast<HK_Label_Draw *>(label->draw_part) : nullptr;
  // The well writes its color into the label's existing color object, so nothing is stored if the
  // label has none.
  if (draw && draw->get_HK_text_color()) well->HK_get_color(draw->get_HK_text_color());
  HKE_end_change();
  if (made) {
    HKE_refresh_label_field();
    HKE_refresh_font_label();
  }
}

// Works like the text color action, but the target is the fill color in the label's attributes.
// That color is stored whatever the fill mode is; the background button decides the mode.
void HKE_Graphic_Network_Editor::HKE_label_background_color_changed(ZQ_Root *sender) {
  HK_Color_Well_Behavior *well = hke_network_well(sender);
  if (!well || !network_helper) return;
  const uint8_t made = HKE_ensure_label_graphic();
  const uint32_t kind = well->get_HK_event_kind();
  if (kind == k_hke_network_press || kind == k_hke_network_key_up) set_title("Network Label Background Color");
  HKE_begin_change();
  HK_Graphic_Attributes *attributes = hke_network_label_attributes(get_HKE_label_graphic());
  if (attributes && attributes->get_HK_fill_color()) well->HK_get_color(attributes->get_HK_fill_color());
  HKE_end_change();
  if (made) {
    HKE_refresh_label_field();
    HKE_refresh_font_label();
    HKE_refresh_label_colors();
  }
}

void HKE_Graphic_Network_Editor::HKE_label_background_changed(ZQ_Root *sender) {
  if (!sender || !network_helper) return;
  const uint8_t state = HKE_shape_button_state(does_draw_label_background_button);
  set_title("Does Draw Label Background");
  HKE_begin_change();
  const uint8_t made = HKE_ensure_label_graphic();
  // The attributes are looked up after the label is ensured, since before that there may be none.
  // On is stored as fill mode 1 and off as 0.
  if (HK_Graphic_Attributes *attributes = hke_network_label_attributes(get_HKE_label_graphic()))
    attributes->set_HK_fill_mode(state ? 1 : 0);
  HKE_end_change();
  if (made) {
    HKE_refresh_label_field();
    HKE_refresh_font_label();
    HKE_refresh_label_colors();
  }
}

// Runs in two passes. A click on the font label opens the font selector and returns with no change
// recorded; the selector's answer arrives here with another sender and goes on to apply the font.
void HKE_Graphic_Network_Editor::HKE_label_font_changed(ZQ_Root *sender) {
  KOT_Graphic_Master *label = get_HKE_label_graphic();
  HK_Label_Source *source = hke_network_label_source(label);
  if (!source) return;  // no label: the font waits for one
  auto *control = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(label_text_font_name_label));
  if (control && HKE_shape_sender_is(sender, label_text_font_name_label)) {
    // The font selector answers through the same action, with itself as sender.
    ZQ_Root *selector = control->HK_selector_of_class_kind(KOF_class_from_name("HKFN_Font_Selector"), 1);
    // The label's present font is passed before the selector runs, so the selector starts from it.
    HK_panel_do(selector, "set_HK_initial_font:", static_cast<ZQ_Root *>(source->get_HK_font()));
    HK_panel_do(selector, "HK_run_for_control:", static_cast<ZQ_Root *>(control));
    return;
  }
  set_title("Network Label Font");
  HKE_begin_change();
  KOT_Font *font = source->get_HK_font();
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (ZQ_Root *manager = HK_panel_object(facility, "get_KOT_font_manager")) {
    ZQ_Root *chosen = nullptr;
    // The current font stays unless the manager answers with a real KOT_Font, so a failed send or
    // an object of another class can't clear it.
    if (HK_panel_send(manager, "KOT_selected_font_or:", &chosen, static_cast<ZQ_Root *>(font)) && chosen)
      font = dynamic_cast<KOT_Font *>(chosen) ? static_cast<KOT_Font *>(chosen) : font;
  }
  // A coder made for this one change, bound to the label and released when the method ends; the
  // editor's own coder is left as it is.
  ZQ_Ref<HK_Label_Text_Coder> coder((new HK_Label_Text_Coder)->KOF_init());
  coder->HK_bind_to_graphic(label);
  if (font) coder->HK_set_label_font_refit(font, 1);
  HKE_end_change();
  HKE_refresh_font_label();
}

// Mode 1 makes the shared empty text ahead of the first editor; other modes do nothing. Repeated
// calls are harmless because the text is made only once.
extern "C" void HKE_graphic_network_editor_class_setup(int32_t mode) {
  if (mode == 1) HKE_Graphic_Network_Editor::get_HKE_empty_text();
}
