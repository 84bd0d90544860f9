/*
 * Runs the colour panel: it edits one current colour for a client well and shows built-in or
 * custom palettes. A session starts in KOT_begin_for_color_well, which copies the well's colour
 * in; most control actions then change that colour, redraw the panel and pass the result back
 * through tell_client. The palette pages work on the shown name and colour lists, from which the
 * located positions, the filter flags and the name menu are derived, so these must be refreshed in
 * that order after a list changes. The custom lists are edited in place, announced to other panels
 * by a broadcast and stored when the panel closes or after a reset or import.
 */
#include "toolkit/model/parts/kot_graphic_master.h"
#include "engine/panels/hk_color_selector.h"

#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_graphic_control_qualifiers.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_engine_preferences.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_index_record.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/kof_stream.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decoded_class_filter.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <numeric>
#include <string>
#include <system_error>
#include <vector>

ZQ_DEFINE_CLASS(HK_Color_Selector, KOT_Color_Selector, {}, {})

extern "C" void HK_color_selector_class_setup(int32_t phase) {
  // Setup runs in phase 1 alone; that is when the toolkit's base selector class is handed this
  // class as its implementation.
  if (phase != 1) return;
  KOT_Color_Selector::set_KOT_implementation_class(HK_Color_Selector::KOF_class_record());
}

namespace {

// The panel-type pop-ups' titles, in item order.
constexpr const char *k_color_panel_type_titles[6] = {"Spectrum", "Simple", "Official", "SVG", "Palette", "Archive"};
// Indexed by template slot, not by panel type: slot 0 serves Spectrum, slot 1 is shared by Simple,
// Official, SVG and Palette, and slot 2 serves Archive. HK_show_panel_type does the mapping.
constexpr const char *k_color_template_names[3] = {"HKF_Color_Selector_Spectrum", "HKF_Color_Selector_Focused",
                                                    "HKF_Color_Selector_Archive"};

// The items the templates' pop-ups carry beyond what the panel writes, in
// the order of what they choose: the colour models (item 0 grey, 1 RGB,
// 2 CMYK, 3 HSI), the depictions (number kinds 10, 9, 6 and 7), the
// affiliations (item 1 retitled by the colour's palette) and the custom
// palette's resets.
constexpr const char *k_color_model_titles[] = {"Gray", "RGB", "CMYK", "HSI"};
// The order is repeated in two mappings, the switch on the number kind in HK_show_panel_type and
// the item test in HK_depiction_type_changed, so a change here has to be made in both.
constexpr const char *k_color_depiction_titles[] = {"Percent", "Fraction", "Hexadecimal", "0 to 255"};
constexpr const char *k_color_affiliation_titles[] = {"Unaffiliated", "Palette"};
// The selected index becomes reset_choice and is compared with the HK_PALETTE_RESET_ constants, so
// the order of these titles must agree with those values.
constexpr const char *k_color_reset_titles[] = {"Official by Weight", "Official by Name", "Simple", "Black"};
// The simple colours pop-up's closing item: the colour is none of them.
constexpr const char *k_color_simple_closing_title = "Custom";

// The refusal of each component row (rows 4 and 5 say alpha, whatever the
// model).
constexpr const char *k_color_component_messages[5] = {
    "The red component must be a valid number.\n", "The green component must be a valid number.\n",
    "The blue component must be a valid number.\n", "The alpha component must be a valid number.\n",
    "The alpha component must be a valid number.\n"};

// Describes how the five component rows look for one colour model. The rows in use come first, and
// rows from the visible count onward are hidden and carry an empty title.
struct Color_Model_Rows {
  const char *titles[5];
  // Number of leading rows in use: with 2, rows 0 and 1 show and rows 2 to 4 are hidden.
  uint32_t visible;
};
constexpr Color_Model_Rows k_color_rows_rgb = {{"Red", "Green", "Blue", "Alpha", ""}, 4};
constexpr Color_Model_Rows k_color_rows_cmyk = {{"Cyan", "Magenta", "Yellow", "Black", "Alpha"}, 5};
constexpr Color_Model_Rows k_color_rows_gray = {{"Gray", "Alpha", "", "", ""}, 2};
constexpr Color_Model_Rows k_color_rows_hsi = {{"Hue", "Saturation", "Intensity", "Alpha", ""}, 4};

// Rows count from 1 here, while the control arrays count from 0, so callers looping over controls
// pass row + 1. There is no range check: a number outside 1 to 4 reads component 5.
float color_component(const KOT_Color_Record &r, uint32_t row) {
  switch (row) {
    case 1: return r.component_1;
    case 2: return r.component_2;
    case 3: return r.component_3;
    case 4: return r.component_4;
    default: return r.component_5;
  }
}

// Uses the same 1-based rows as color_component and writes component 5 for a number outside 1 to
// 4. HK_take_component_value_event_kind checks the range before it calls this.
void set_color_component(KOT_Color_Record &r, uint32_t row, float value) {
  switch (row) {
    case 1: r.component_1 = value; break;
    case 2: r.component_2 = value; break;
    case 3: r.component_3 = value; break;
    case 4: r.component_4 = value; break;
    default: r.component_5 = value; break;
  }
}

std::string color_utf8(const KOF_Widestring *s) { return s ? HK_widestring_utf8(s) : std::string(); }

// Both branches hand the caller a reference to give up, which append_name does through a ZQ_Ref. A
// null name becomes an empty string, so name lists keep one entry per position and stay in step
// with the colour lists.
KOF_Widestring *color_name_copy(KOF_Widestring *name) {
  return name ? name->KOF_copy() : HK_new_widestring("");
}

// A letter folded for the search: lower case, and the Latin-1 and Latin
// Extended-A letters with marks reduced to their base letter.
uint32_t color_fold_letter(uint32_t c) {
  // One base letter per code point, so the position is the code minus 0xE0: U+00E9 is at 9 and
  // gives e. The slash at 23 stands in for the division sign U+00F7, which the range test leaves
  // out, and keeps the later letters aligned.
  static const char k_latin1[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // U+00E0 .. U+00FF
  c = uint32_t(std::towlower(wint_t(c)));
  if (c >= 0xE0 && c <= 0xFF && c != 0xF7) return uint32_t(k_latin1[c - 0xE0]);
  // Reached when towlower left a capital unchanged, since its result depends on the locale. U+00C9
  // minus 0xC0 is again 9 and gives the same e. The multiplication sign U+00D7 is no letter and
  // passes through as it is.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return uint32_t(k_latin1[c - 0xC0]);
  return c;
}

// Whether the text holds the search text, ignoring case and marks.
bool color_name_contains(const KOF_Widestring *text, const KOF_Widestring *search) {
  // This test comes first, so an empty search matches even a null name. The length test after it
  // rules out names shorter than the search text.
  if (!search || search->length == 0) return true;
  if (!text || text->length < search->length) return false;
  // Tries every start where the whole search text still fits: a name of 5 letters and a search of
  // 3 give starts 0, 1 and 2.
  for (uint32_t start = 0; start + search->length <= text->length; ++start) {
    uint32_t i = 0;
    while (i < search->length &&
           color_fold_letter(text->characters[start + i]) == color_fold_letter(search->characters[i]))
      ++i;
    if (i == search->length) return true;
  }
  return false;
}

// Returns null for a missing list, a position past the end or an element of another class. Callers
// lean on the range test for "none" values: a colour index of -1 cast to unsigned is UINT32_MAX
// and ends up here as null.
KOT_Color_Value *color_at(KOF_Object_Array *colors, uint32_t index) {
  if (!colors || index >= colors->length) return nullptr;
  return dynamic_cast<KOT_Color_Value *>(colors->elements[index]);
}

KOF_Widestring *name_at(KOF_Widestring_List *names, uint32_t index) {
  if (!names || index >= names->length) return nullptr;
  return names->elements[index];
}

// The local reference ends with the function, so the array has to hold its own. The record comes
// by value, and changing the caller's record later does not reach the new entry.
void append_color_value(KOF_Object_Array *colors, KOT_Color_Record record) {
  ZQ_Ref<KOT_Color_Value> value((new KOT_Color_Value)->KOT_init_with_color_record(record));
  KOF_object_array_append(colors, value.get());
}

// Appends a copy because names are edited in place with KOF_widestring_copy_from; a string shared
// between two lists would change in both.
void append_name(KOF_Widestring_List *names, KOF_Widestring *name) {
  ZQ_Ref<KOF_Widestring> copy(color_name_copy(name));
  names->KOF_widestring_list_append_element(copy.get());
}

void append_name_text(KOF_Widestring_List *names, const char *text) {
  ZQ_Ref<KOF_Widestring> name(HK_new_widestring(text));
  names->KOF_widestring_list_append_element(name.get());
}

// Accepts either a well behaviour itself or an object whose control behaviour is a well, and
// returns null for anything else.
HK_Color_Well_Behavior *color_well_of(ZQ_Root *object) {
  if (auto *well = dynamic_cast<HK_Color_Well_Behavior *>(object)) return well;
  return dynamic_cast<HK_Color_Well_Behavior *>(HK_panel_control_behaviour(object));
}

// The input of a control: its value and event kind.
struct Color_Control_Input {
  double value = 0;
  uint32_t event_kind = 0;
};

// A sender with a control behaviour supplies both its value and its event kind. For any other
// sender the value is read as an outlet and the event kind stays 0.
Color_Control_Input color_control_input(ZQ_Root *sender) {
  Color_Control_Input input;
  if (HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(sender)) {
    input.value = HK_panel_double(behaviour, "get_HK_control_value", 0);
    input.event_kind = behaviour->get_HK_event_kind();
  } else {
    input.value = HK_outlet_double(sender);
  }
  return input;
}

// Starts from the default document options and replaces them with the user's own when the facility
// has some. The encoding type is set last, since the copy would otherwise overwrite it.
KOT_Encoding_Options_Record color_file_options(ZQ_Root *facility) {
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT);
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  if (auto *own = user ? dynamic_cast<KOT_Encoding_Options *>(user->get_KOT_encoding_options()) : nullptr)
    options = *own->get_KOT_document_options();
  // A palette file is a binary archive whatever the facility's format.
  options.encoding_type = KOT_ENCODING_TYPE_BINARY;
  return options;
}

// An object that is no index record gives 0, which the import and export actions compare with the
// local kind.
uint32_t color_facility_kind(ZQ_Root *facility) {
  auto *record = dynamic_cast<KOF_Index_Record *>(facility);
  return record ? record->kind : 0;
}

KOF_String *color_string(const char *text) { return KOF_new_string(text); }

// A pop-up of the template without items gets the titles, all enabled.
template <size_t N>
void color_fill_empty_popup(ZQ_Root *outlet, const char *const (&titles)[N]) {
  // A template that brings its own items keeps them: a count above 0 ends the function, so a
  // second call does not add the titles again.
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(outlet);
  if (!popup || popup->get_HK_item_count() > 0) return;
  std::vector<HK_Popup_Entry> entries;
  for (const char *title : titles) entries.push_back({title, 1, 0});
  HK_outlet_fill_popup(outlet, entries.data(), uint32_t(entries.size()));
}

// The colour rectangle is filled with the colour and redrawn.
void color_show_swatch(ZQ_Root *outlet, const KOT_Color_Record &color) {
  auto *graphic = dynamic_cast<HK_Public_Graphic_Interface *>(outlet);
  KOT_Graphic_Master *master = graphic ? graphic->get_KOT_graphic_master() : nullptr;
  auto *draw = master ? dynamic_cast<HK_Graphic_Draw *>(master->draw_part) : nullptr;
  HK_Graphic_Attributes *attributes = draw ? draw->attributes : nullptr;
  if (!attributes || !attributes->fill_color) return;
  // The mode and colour go into the attributes first; the draw part then pulls them, and the page
  // redraws the graphic last. Redrawing before the pull would work from the earlier data.
  attributes->fill_mode = HK_FILL_WINDING;
  attributes->fill_color->set_KOT_color_record(color);
  draw->HK_pull_source_data();
  KOT_Graphic_Master *owner = master->get_KOT_owner_graphic();
  // A graphic inside another one is looked up through its owner's widget, and a free-standing one
  // through its own.
  auto *view = dynamic_cast<KOT_View_Master *>(owner ? owner->get_KOT_widget() : master->get_KOT_widget());
  HK_page_display_graphic_frame(view ? view->get_KOT_page_layer() : nullptr, master);
}

}  // namespace

// ---- Creation ----

HK_Color_Selector *HK_Color_Selector::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                           uint32_t code) {
  KOT_Color_Selector::KOT_init_with_selector_manager_variant(manager, code);
  // No type yet makes the first KOT_begin_for_color_well load the Spectrum template. Later
  // sessions reopen on the type that was last shown.
  panel_type = HK_COLOR_PANEL_TYPE_NONE;
  revert_color = {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
  // UINT32_MAX means "none" for the name target and the located positions throughout the class.
  name_target = UINT32_MAX;
  located_position = located_name_position = UINT32_MAX;
  name_menu_titles = static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init());
  color_name = HK_new_widestring("");
  component_formatter = static_cast<KOT_Number_Validator *>((new KOT_Number_Validator)->KOF_init());
  auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(this));
  auto *companion = facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion())
                             : nullptr;
  auto *preferences =
      companion ? dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_application_edit_object()) : nullptr;
  // The lists received from the preferences are retained, not copied, and edited in place from
  // here on. HK_store_palettes takes no arguments, so code that changes the palette has to empty
  // and refill these objects instead of putting new ones in the members.
  custom_names = preferences ? preferences->get_HK_user_palette_names() : nullptr;
  custom_colors = preferences ? preferences->get_HK_user_palette_colors() : nullptr;
  // Either branch leaves the panel holding one reference, which the destructor releases. Neither
  // list is null afterwards, and several methods dereference them without a test.
  if (custom_names) custom_names->KOF_retain();
  else custom_names = static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init());
  if (custom_colors) custom_colors->KOF_retain();
  else custom_colors = (new KOF_Object_Array)->KOF_init_with_capacity(16);
  for (uint32_t row = 0; row < 5; ++row) component_titles[row] = k_color_rows_rgb.titles[row];
  return this;
}

HK_Color_Selector *HK_Color_Selector::KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *manager,
                                                                               uint32_t code) {
  return KOT_init_with_selector_manager_variant(manager, code);
}

HK_Color_Selector::~HK_Color_Selector() {
  // The documents were retained slot by slot in load_template and are released here. The views are
  // plain pointers without a reference of their own, so they are just cleared.
  for (uint32_t slot = 0; slot < 3; ++slot) {
    // The base's controls context holds the shown document on its own.
    ZQ_RELEASE(template_documents[slot]);
    template_views[slot] = nullptr;
  }
  ZQ_RELEASE(filter_flags);
  ZQ_RELEASE(import_panel);
  ZQ_RELEASE(export_panel);
  ZQ_RELEASE(name_menu_titles);
  ZQ_RELEASE(color_name);
  ZQ_RELEASE(component_formatter);
  ZQ_RELEASE(custom_names);
  ZQ_RELEASE(custom_colors);
}

KOT_Color_Value *HK_Color_Selector::current() { return get_KOT_color_value(); }

// Without a colour value the result is opaque black with no palette, so callers can work on a
// record without testing for null.
KOT_Color_Record HK_Color_Selector::get_HK_current_color() {
  KOT_Color_Value *value = current();
  return value ? value->color : KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0, 0, 0, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
}

// Writes into the value object the base holds and does not replace it. Without such a value the
// record is dropped, and the next read gives the fallback black.
void HK_Color_Selector::set_HK_current_color(KOT_Color_Record record) {
  if (KOT_Color_Value *value = current()) value->color = record;
}

void HK_Color_Selector::set_KOT_color(KOT_Color_Value *value) {
  if (value) set_HK_current_color(value->color);
}

KOT_Color_Table *HK_Color_Selector::color_table() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(this));
  return facility ? facility->get_KOT_color_table() : nullptr;
}

// False without a client well, so an edit made outside a session drops the palette reference.
bool HK_Color_Selector::keeps_affiliation() const {
  return client_well && client_well->get_HK_keeps_affiliation() == 1;
}

// The palette variant stays on the Spectrum page and gets that single title. Other variants get
// the first five titles, Spectrum to Palette; Archive is not among them.
uint32_t HK_Color_Selector::HK_spectrum_type_title_count() const {
  return get_KOT_variant() == HK_COLOR_SELECTOR_PALETTE_VARIANT ? 1 : 5;
}

// ---- Outlets ----

void HK_Color_Selector::KOT_register_outlets() {
  KOT_Color_Selector::KOT_register_outlets();
  KOT_Component_Registry *registry = KOT_panel_registry(this);
  if (!registry) return;
  HK_register_panel_outlet(registry, "spectrum_selector_pub", &spectrum_type_popup, "HK_panel_type_changed:");
  HK_register_panel_outlet(registry, "focused_selector_pub", &focused_type_popup, "HK_panel_type_changed:");
  HK_register_panel_outlet(registry, "archive_selector_pub", &archive_type_popup, "HK_panel_type_changed:");
  HK_register_panel_outlet(registry, "background_graphic", &background_graphic, nullptr);
  HK_register_panel_outlet(registry, "color_graph", &color_graph, nullptr);
  HK_register_panel_outlet(registry, "color_rectangle", &color_rectangle, nullptr);
  HK_register_panel_outlet(registry, "revert_button", &revert_button, "HK_revert_color:");
  HK_register_panel_outlet(registry, "depiction_type_pub", &depiction_popup, "HK_depiction_type_changed:");
  HK_register_panel_outlet(registry, "color_space_type_pub", &color_model_popup, "HK_color_model_changed:");
  static const char *const k_actions[5] = {"HK_component_1_changed:", "HK_component_2_changed:",
                                           "HK_component_3_changed:", "HK_component_4_changed:",
                                           "HK_component_5_changed:"};
  // The template names its rows from 1: row 0 registers c1_name_label, c1_slider, c1_stepper and
  // c1_text_field. Slider, stepper and field of a row share one action, and
  // color_component_changed tells them apart by the sender.
  for (uint32_t row = 0; row < 5; ++row) {
    const std::string prefix = "c" + std::to_string(row + 1);
    HK_register_panel_outlet(registry, (prefix + "_name_label").c_str(), &component_labels[row], nullptr);
    HK_register_panel_outlet(registry, (prefix + "_slider").c_str(), &component_sliders[row], k_actions[row]);
    HK_register_panel_outlet(registry, (prefix + "_stepper").c_str(), &component_steppers[row], k_actions[row]);
    HK_register_panel_outlet(registry, (prefix + "_text_field").c_str(), &component_fields[row], k_actions[row]);
  }
  HK_register_panel_outlet(registry, "spectrum_point_map", &spectrum, "HK_spectrum_color_picked:");
  HK_register_panel_outlet(registry, "name_text_field", &name_field, "HK_color_name_changed:");
  HK_register_panel_outlet(registry, "simple_colors_pub", &simple_colors_popup, "HK_simple_color_picked:");
  HK_register_panel_outlet(registry, "focused_type_pub", &affiliation_popup, "HK_affiliation_changed:");
  HK_register_panel_outlet(registry, "focused_group_control", &palette_wells_group, "HK_palette_well_picked:");
  HK_register_panel_outlet(registry, "focused_color_names_pub", &color_names_popup, "HK_color_name_picked:");
  HK_register_panel_outlet(registry, "does_edit_button", &edit_button, "HK_edit_mode_changed:");
  HK_register_panel_outlet(registry, "search_text_field", &search_field, "HK_search_changed:");
  HK_register_panel_outlet(registry, "export_button", &export_button, "HK_export_palette:");
  HK_register_panel_outlet(registry, "import_button", &import_button, "HK_import_palette:");
  HK_register_panel_outlet(registry, "reset_pub", &reset_popup, "HK_reset_palette:");
}

// ---- Sessions ----

void HK_Color_Selector::KOT_run_for_color_well(ZQ_Root *well) { KOT_begin_for_color_well(well); }

// Starts a session for the well, and also moves a panel that is already open to another well. The
// template must be loaded before the controls are filled, and the client and colours must be set
// before the broadcast and the label update, which read them.
void HK_Color_Selector::KOT_begin_for_color_well(ZQ_Root *well_object) {
  HK_Color_Well_Behavior *well = color_well_of(well_object);
  if (!well) return;
  if (panel_type == HK_COLOR_PANEL_TYPE_NONE) HK_show_panel_type(HK_COLOR_PANEL_TYPE_SPECTRUM);
  client_well = well;
  set_HK_current_color(well->get_HK_color());
  // What the revert button brings back: the entire record, including its palette reference.
  revert_color = well->get_HK_color();
  const uint32_t tag = well->get_HK_tag();
  // The well's tag is used as a position in the custom names. A tag past the end leaves no target,
  // and HK_color_name_changed then ignores what is typed in the name field.
  name_target = custom_names && tag < custom_names->length ? tag : UINT32_MAX;
  auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(this));
  auto *companion = facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion())
                             : nullptr;
  auto *preferences =
      companion ? dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_application_edit_object()) : nullptr;
  if (KOT_Palette_Resolver *resolver = preferences ? preferences->get_KOT_palette_resolver() : nullptr)
    KOT_broadcast_color_state(resolver);
  KOT_update_labels();
  // Cleared after the broadcast and the label update, because refreshing the wells can top up the
  // custom palette and set the flag. Opening the panel therefore does not by itself cause a store
  // on closing.
  palette_modified = 0;
  well->HK_begin_panel_session();
  // The panel page takes the presenter's attachment list and the theme, and
  // the panel opens beside the well.
  if (HK_panel_run_place(well).host_view) HK_present_value_panel(this, well, nullptr);
}

// A well that is not the current client cannot close the panel, so a late call from an earlier
// well does not end the session of the one that replaced it.
void HK_Color_Selector::KOT_end_for_color_well(ZQ_Root *well) {
  if (!well || color_well_of(well) != client_well) return;
  if (KOT_Selector_Manager *manager = get_KOT_selector_manager()) manager->KOT_dismiss_selector(this);
}

// The well is told first, while the pointer is still set. The custom palette is stored here once
// for all the edits of the session, and only if something changed.
void HK_Color_Selector::KOT_close_panel() {
  if (client_well) client_well->HK_end_panel_session();
  client_well = nullptr;
  if (palette_modified) HK_store_custom_palette();
  name_target = UINT32_MAX;
  HK_close_value_panel(this);
}

void HK_Color_Selector::KOT_close_container() {
  if (HK_Color_Well_Behavior *well = client_well) {
    // Cleared before the well is told, so anything that call leads back to finds no client and
    // does not end the session a second time.
    client_well = nullptr;
    well->HK_end_panel_session();
  }
  KOT_Color_Selector::KOT_close_container();
}

uint8_t HK_Color_Selector::KOT_finish_panel() { return HK_finish_value_panel(this); }

// Brings the controls in line with the current colour without changing it or telling the client.
// Archive and an unset type have nothing to update.
void HK_Color_Selector::KOT_update_labels() {
  if (panel_type >= HK_COLOR_PANEL_TYPE_SIMPLE && panel_type <= HK_COLOR_PANEL_TYPE_PALETTE) {
    // The order matters: locating sets the positions the other steps read, and the menu must be
    // rebuilt before the selection because a colour that is not found selects its last item.
    HK_locate_current_color();
    HK_select_current_well();
    HK_rebuild_name_menu();
    HK_select_current_name();
    return;
  }
  if (panel_type != HK_COLOR_PANEL_TYPE_SPECTRUM) return;
  // The palette variant searches the custom lists from the Spectrum page. Both flags are 0, so
  // they are shown without being topped up, edited or broadcast.
  if (get_KOT_variant() == HK_COLOR_SELECTOR_PALETTE_VARIANT)
    set_shown_lists(custom_names, custom_colors, KOT_COLOR_PALETTE_CUSTOM, 0, 0);
  HK_update_color_display();
}

// ---- Panel types and templates ----

uint8_t HK_Color_Selector::load_template(uint32_t slot) {
  // Returns 0 if the template cannot be loaded, and HK_show_panel_type then stops with the panel
  // type unchanged. On success the document and view are remembered per slot, so each template is
  // loaded once.
  ZQ_Ref<KOF_String> name(color_string(k_color_template_names[slot]));
  if (!HK_load_panel_template(this, name.get(), "Color selector editor tabloid not found.", KOT_PANEL_BACKGROUND_FRAMED,
                              &background_graphic))
    return 0;
  // The base has a single controls context that changes with the template, so each slot keeps its
  // own reference to its document.
  ZQ_assign_retained(template_documents[slot], get_KOT_controls_context());
  template_views[slot] = get_KOT_panel_view();
  return 1;
}

// Switches the page and does its one-time filling; a repeated or out-of-range type does nothing.
// It does not choose the palette lists, so HK_panel_type_changed follows it with
// HK_show_palette_lists.
void HK_Color_Selector::HK_show_panel_type(uint32_t type) {
  if (type == panel_type || type < HK_COLOR_PANEL_TYPE_SPECTRUM || type > HK_COLOR_PANEL_TYPE_ARCHIVE) return;
  // Four types share slot 1, so going from Simple to SVG keeps the same view and changes just the
  // selected title and, later, the lists.
  const uint32_t slot = type == HK_COLOR_PANEL_TYPE_SPECTRUM ? 0 : type == HK_COLOR_PANEL_TYPE_ARCHIVE ? 2 : 1;
  const bool fresh = template_documents[slot] == nullptr;
  if (fresh && !load_template(slot)) return;
  // Returning to a loaded template puts its document and view back together. When the view is
  // already the current one, as between two palette types, nothing needs swapping.
  if (!fresh && template_views[slot] != get_KOT_panel_view()) {
    ZQ_assign_retained(controls_context, template_documents[slot]);
    set_KOT_panel_view(template_views[slot]);
    if (HKF_Selector_Inspector_Background *presenter = HK_panel_background(this)) {
      presenter->set_KOT_content_view(dynamic_cast<KOI_View *>(template_views[slot]));
      // The type still holds the previous page here, so the test skips the repositioning when no
      // page has been shown yet.
      if (panel_type != HK_COLOR_PANEL_TYPE_NONE) presenter->KOT_reposition_panel();
    }
  }
  // Filling happens once per template, right after loading, when its outlets are connected.
  // Filling on each switch would undo the user's choices in these pop-ups.
  if (fresh) {
    std::vector<HK_Popup_Entry> titles;
    for (const char *title : k_color_panel_type_titles) titles.push_back({title, 1, 0});
    if (slot == 1) {
      HK_outlet_fill_popup(focused_type_popup, titles.data(), 6);
      color_fill_empty_popup(reset_popup, k_color_reset_titles);
      if (auto *group = dynamic_cast<HK_Group_Control_Qualifier *>(HK_panel_control_behaviour(palette_wells_group))) {
        // The page's wells become the group's members: each sends the
        // group its click, tagged with its place in the palette.
        group->set_HK_modifier_mode(HK_CONTROL_TYPE_PLAIN);
        group->set_HK_resends_on_reselect(1);
      }
      if (HK_Popup_Button_Qualifier *names = HK_outlet_popup(color_names_popup)) names->set_HK_popup_option(0);
    } else if (slot == 2) {
      HK_outlet_fill_popup(archive_type_popup, titles.data(), 6);
    } else {
      color_fill_empty_popup(color_model_popup, k_color_model_titles);
      color_fill_empty_popup(depiction_popup, k_color_depiction_titles);
      color_fill_empty_popup(affiliation_popup, k_color_affiliation_titles);
      HK_fill_simple_colors_popup();
      // The component fields show their numbers through the component
      // formatter (format type 2) in the facility's font.
      auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(this));
      KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
      KOT_Font *font = cover ? cover->get_KOT_default_font() : nullptr;
      for (ZQ_Root *field : component_fields)
        if (auto *text_field = dynamic_cast<KOI_Text_Field *>(field))
          text_field->KOI_update_to_format_type_font_formatter(2, font, component_formatter);
      if (auto *text_field = dynamic_cast<KOI_Text_Field *>(name_field); text_field && font && !text_field->get_KOI_content_text_font())
        text_field->set_KOI_content_text_font(font);
      for (uint32_t row = 0; row < 5; ++row) {
        if (HK_Control_Qualifier *slider = HK_panel_control_behaviour(component_sliders[row]))
          slider->set_HK_formatter(component_formatter);
        if (HK_Control_Qualifier *stepper = HK_panel_control_behaviour(component_steppers[row]))
          stepper->set_HK_formatter(component_formatter);
      }
      // The pop-up and the controls take their start from the formatter's own number kind: kind 6
      // selects item 2, Hexadecimal. A kind outside 6, 7 and 9 falls back to item 0 with kind 10,
      // which is then written into the formatter.
      uint32_t kind = component_formatter->get_KOT_number_type();
      uint32_t item = 0, value_type = 10;
      switch (kind) {
        case 6: item = 2; value_type = 6; break;
        case 7: item = 3; value_type = 7; break;
        case 9: item = 1; value_type = 9; break;
        default: break;
      }
      HK_outlet_select_index(depiction_popup, item);
      HK_set_component_value_type(value_type);
      const uint32_t count = HK_spectrum_type_title_count();
      HK_outlet_fill_popup(spectrum_type_popup, titles.data(), count);
      // A count of 1 marks the palette variant, the one case in which the name field stays open
      // for typing. For the others it just displays the colour's name.
      if (count != 1) {
        name_field_enabled = 0;
        HK_outlet_set_enabled(name_field, 0);
      }
    }
  }
  // Set only now, so a template that failed to load leaves the old type in place and the
  // repositioning test above still sees the previous page.
  panel_type = type;
  // Each template has its own type pop-up. Types start at 1 and items at 0, hence the subtraction:
  // Archive, the sixth title, is item 5.
  if (type == HK_COLOR_PANEL_TYPE_SPECTRUM) HK_outlet_select_index(spectrum_type_popup, type - 1);
  else if (type == HK_COLOR_PANEL_TYPE_ARCHIVE) HK_outlet_select_index(archive_type_popup, type - 1);
  else HK_outlet_select_index(focused_type_popup, type - 1);
  // The built-in palettes cannot be edited, so the button is off and disabled. The edit_mode
  // member is left alone, and returning to Palette shows the user's earlier state again.
  if (type >= HK_COLOR_PANEL_TYPE_SIMPLE && type <= HK_COLOR_PANEL_TYPE_SVG) {
    HK_outlet_set_enabled(edit_button, 0);
    HK_outlet_set_state(edit_button, 0);
  } else if (type == HK_COLOR_PANEL_TYPE_PALETTE) {
    HK_outlet_set_enabled(edit_button, 1);
    HK_outlet_set_state(edit_button, edit_mode);
  }
}

// ---- Display ----

void HK_Color_Selector::HK_fill_simple_colors_popup() {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(simple_colors_popup);
  KOT_Color_Table *table = color_table();
  if (!popup || popup->get_HK_item_count() > 0 || !table) return;
  // The simple palette's names, then the closing item, disabled.
  KOF_Widestring_List *names = table->get_KOT_simple_color_names();
  std::vector<std::string> texts;
  // One text per simple colour, with a missing name giving an empty text, so that an item's index
  // is also the index of its record in the table.
  for (uint32_t i = 0; i < table->simple.count; ++i) texts.push_back(color_utf8(name_at(names, i)));
  texts.push_back(k_color_simple_closing_title);
  // Entries hold pointers into the texts, so all texts must be in place first. Adding to that
  // vector later could move the strings and leave the pointers dangling.
  std::vector<HK_Popup_Entry> entries;
  for (uint32_t i = 0; i < texts.size(); ++i) entries.push_back({texts[i].c_str(), uint8_t(i + 1 < texts.size() ? 1 : 0), 0});
  HK_outlet_fill_popup(simple_colors_popup, entries.data(), uint32_t(entries.size()));
}

// Redraws the entire Spectrum page from the current colour and never tells the client, so the edit
// methods can call it before they send their result.
void HK_Color_Selector::HK_update_color_display() {
  HK_update_component_controls();
  const KOT_Color_Record color = get_HK_current_color();
  if (auto *map = dynamic_cast<HK_Color_Map_Behavior *>(HK_panel_control_behaviour(spectrum)))
    map->set_HK_spectrum_color(color);
  color_show_swatch(color_rectangle, color);
  const int32_t palette = color.index_type;
  const bool known = palette == 1 || palette == 2 || palette == 3 || palette == 100;
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(affiliation_popup)) {
    const char *title = palette == 1 ? "Simple" : palette == 2 ? "Official" : palette == 3 ? "SVG"
                      : palette == 100 ? "Palette" : palette != 0 ? "Unknown" : nullptr;
    // Item 1 is renamed after the colour's palette: index type 2 makes it Official and selects it.
    // A type outside the four known ones is titled Unknown, but item 0 is selected and the pop-up
    // disabled.
    if (title && popup->get_HK_item_count() > 1) {
      ZQ_Ref<KOF_Widestring> text(HK_new_widestring(title));
      HK_panel_do(popup, "HK_set_item_title_at_index:", static_cast<ZQ_Root *>(text.get()), uint32_t{1});
    }
  }
  affiliation_item = known ? 1 : 0;
  // The pop-up can be used just when there is a known palette to leave and the client does not
  // insist on keeping it.
  affiliation_enabled = known && !keeps_affiliation() ? 1 : 0;
  HK_outlet_select_index(affiliation_popup, affiliation_item);
  HK_outlet_set_enabled(affiliation_popup, affiliation_enabled);
  KOT_Color_Table *table = color_table();
  // The simple palette is compared in RGB, so a copy is converted. The current colour keeps the
  // model the user chose.
  KOT_Color_Record rgb = color;
  KOT_convert_color_record(&rgb, KOT_COLOR_MODEL_RGB);
  const uint32_t simple_count = table ? table->simple.count : 0;
  // Starts at the count, which is the index of the closing Custom item after the last colour: with
  // 12 simple colours, items 0 to 11 are colours and 12 is Custom.
  simple_item = simple_count;
  for (uint32_t i = 0; i < simple_count; ++i) {
    const KOT_Color_Record &entry = table->simple.records[i];
    // The components must be exactly equal, alpha included, and the first match wins. A simple
    // colour at half opacity therefore shows as Custom.
    if (entry.component_1 == rgb.component_1 && entry.component_2 == rgb.component_2 &&
        entry.component_3 == rgb.component_3 && entry.component_4 == rgb.component_4) {
      simple_item = i;
      break;
    }
  }
  HK_outlet_select_index(simple_colors_popup, simple_item);
  HK_locate_current_color();
  HK_update_color_name();
}

// Fills the five rows for the current colour's model: titles, visibility, values and the tab order
// between the fields.
void HK_Color_Selector::HK_update_component_controls() {
  const KOT_Color_Record color = get_HK_current_color();
  const int32_t type = color.type;
  const Color_Model_Rows *rows = &k_color_rows_rgb;
  model_item = 1;
  // Two type numbers lead to each of these row sets, and any other type is shown as RGB, the
  // default set above.
  if (type == 2 || type == 12) model_item = 0, rows = &k_color_rows_gray;
  else if (type == 1 || type == 11) model_item = 2, rows = &k_color_rows_cmyk;
  else if (type == 3 || type == 13) model_item = 3, rows = &k_color_rows_hsi;
  HK_outlet_select_index(color_model_popup, model_item);
  // The tab order is built while walking the rows, since the number of visible fields changes with
  // the model.
  ZQ_Root *last_visible = nullptr;
  ZQ_Root *first_visible = nullptr;
  for (uint32_t row = 0; row < 5; ++row) {
    const bool visible = row < rows->visible;
    row_visible[row] = visible ? 1 : 0;
    component_titles[row] = rows->titles[row];
    if (ZQ_Root *label = component_labels[row]) {
      HK_panel_do(label, "set_KOT_does_draw:", uint8_t(visible ? 1 : 0));
      if (visible) {
        ZQ_Ref<KOF_Widestring> title(HK_new_widestring(rows->titles[row]));
        HK_outlet_show_text(label, title.get());
      }
    }
    // Hidden rows get their component too, so a row that appears after a change of model holds no
    // value from an earlier colour.
    const double value = color_component(color, row + 1);
    for (ZQ_Root *control : {component_sliders[row], component_steppers[row]}) {
      HK_outlet_set_enabled(control, visible ? 1 : 0);
      HK_panel_do(HK_panel_control_behaviour(control), "set_HK_control_value:", value);
    }
    ZQ_Root *field = component_fields[row];
    if (!field) continue;
    HK_panel_do(field, "set_KOT_does_draw:", uint8_t(visible ? 1 : 0));
    // A field of the interface kit hides itself.
    if (auto *view = dynamic_cast<KOI_View *>(field)) view->set_KOI_is_hidden(visible ? 0 : 1);
    HK_outlet_show_double(field, value);
    // The old link is dropped first, because a field hidden by the new model could otherwise still
    // lead into the tab order.
    HK_panel_do(field, "set_KOI_next_key_view:", static_cast<ZQ_Root *>(nullptr));
    if (!visible) continue;
    if (last_visible) HK_panel_do(last_visible, "set_KOI_next_key_view:", field);
    if (!first_visible) first_visible = field;
    last_visible = field;
  }
  // Closes the ring: in RGB the fields lead 1, 2, 3, 4 and back to 1, while in grey 2 leads back
  // to 1.
  if (last_visible && first_visible) HK_panel_do(last_visible, "set_KOI_next_key_view:", first_visible);
}

// Changes how numbers are displayed and how far a stepper moves, not the colour. Components stay
// between 0 and 1 for every kind, so sliders and steppers keep that range whatever unit they show.
void HK_Color_Selector::HK_set_component_value_type(uint32_t kind) {
  component_formatter->set_KOT_number_type(kind);
  KOF_Unit unit = {0, 0};
  double step = 0.01;
  switch (kind) {
    case 5: unit = {10001, 15}; step = 1.0; break;
    // A step of 1/255 matches one unit of an 8-bit component, so 255 steps cross the range from 0
    // to 1. The default of 0.01 takes 100 steps.
    case 6: unit = {10001, 14}; step = 1.0 / 255; break;
    case 7: unit = {10001, 13}; step = 1.0 / 255; break;
    case 8: break;
    case 9: unit = {1001, 9}; break;
    case 10: unit = {1001, 7}; break;
    default: break;
  }
  component_formatter->set_KOT_dimension_unit(unit);
  for (uint32_t row = 0; row < 5; ++row) {
    for (ZQ_Root *control : {component_sliders[row], component_steppers[row]}) {
      HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(control);
      if (!behaviour) continue;
      HK_panel_do(behaviour, "set_HK_control_minimum:", 0.0);
      HK_panel_do(behaviour, "set_HK_control_maximum:", 1.0);
      behaviour->set_HK_disabled_look(1);
      behaviour->set_HK_value_type(unit);
    }
    HK_panel_do(HK_panel_control_behaviour(component_steppers[row]), "set_HK_increment:", step);
  }
}

// ---- Editing the colour ----

void HK_Color_Selector::tell_client(uint32_t event_kind, bool with_kind) {
  // Hands the current colour to the client well and makes it act. The event kind and the colour
  // must be set before HK_perform_action, as that is what the well then has to report. Without
  // with_kind the well's event kind is left as it was.
  if (!client_well) return;
  if (with_kind) client_well->set_HK_event_kind(event_kind);
  client_well->set_HK_color_record(get_HK_current_color());
  client_well->HK_perform_action();
}

// A hand-edited colour no longer equals its palette entry, so it loses its palette and index
// unless the client keeps them. With an old reference of palette 2, index 14, a keeping client
// still gets 2 and 14; any other gets no palette and index -1.
void HK_Color_Selector::clear_affiliation_unless_kept(const KOT_Color_Record &old) {
  KOT_Color_Record color = get_HK_current_color();
  if (keeps_affiliation()) {
    color.index_type = old.index_type;
    color.index = old.index;
  } else {
    color.index_type = KOT_COLOR_PALETTE_NONE;
    color.index = -1;
  }
  set_HK_current_color(color);
}

// Reports the row's message at its field and writes the current component back over the refused
// entry. The colour itself has not been touched at this point. Rows count from 1, so both arrays
// are read at row - 1.
void HK_Color_Selector::refuse_component(uint32_t row) {
  last_message = k_color_component_messages[row - 1];
  HK_panel_report_message(this, last_message, component_fields[row - 1]);
  HK_outlet_show_double(component_fields[row - 1], color_component(get_HK_current_color(), row));
}

// Common end of the slider, stepper and field actions. The old record is taken before the write
// because the affiliation step needs its palette reference, and the display is updated before the
// client is told.
void HK_Color_Selector::HK_take_component_value_event_kind(uint32_t row, double value, uint32_t event_kind) {
  if (row < 1 || row > 5) return;
  // std::clamp does not remove a NaN, so it has to be refused before the clamp. Infinities are
  // refused here as well and not cut to 0 or 1.
  if (!std::isfinite(value)) {
    refuse_component(row);
    return;
  }
  const KOT_Color_Record old = get_HK_current_color();
  KOT_Color_Record color = old;
  // Finite values outside the range are cut without a message: 1.7 is stored as 1 and -0.2 as 0.
  set_color_component(color, row, float(std::clamp(value, 0.0, 1.0)));
  set_HK_current_color(color);
  clear_affiliation_unless_kept(old);
  HK_update_color_display();
  tell_client(event_kind, true);
}

namespace {
void color_component_changed(HK_Color_Selector *panel, uint32_t row, ZQ_Root *sender) {
  // The row's text field is recognised by identity, read as an outlet and given a fixed event
  // kind. Sliders and steppers report their own kind, which lets the client tell a drag from a
  // typed value.
  if (sender && sender == panel->component_fields[row - 1]) {
    panel->HK_take_component_value_event_kind(row, HK_outlet_double(sender), HK_COLOR_FIELD_EVENT_KIND);
    return;
  }
  const Color_Control_Input input = color_control_input(sender);
  panel->HK_take_component_value_event_kind(row, input.value, input.event_kind);
}
}  // namespace

void HK_Color_Selector::HK_component_1_changed(ZQ_Root *sender) { color_component_changed(this, 1, sender); }
void HK_Color_Selector::HK_component_2_changed(ZQ_Root *sender) { color_component_changed(this, 2, sender); }
void HK_Color_Selector::HK_component_3_changed(ZQ_Root *sender) { color_component_changed(this, 3, sender); }
void HK_Color_Selector::HK_component_4_changed(ZQ_Root *sender) { color_component_changed(this, 4, sender); }
void HK_Color_Selector::HK_component_5_changed(ZQ_Root *sender) { color_component_changed(this, 5, sender); }

// Converts the current colour to the chosen model; an item other than 1, 2 or 3 means grey. It
// does not call clear_affiliation_unless_kept, since a change of model is not a new choice of
// colour.
void HK_Color_Selector::HK_take_color_model_item_event_kind(uint32_t item, uint32_t event_kind) {
  const uint32_t model = item == 1 ? KOT_COLOR_MODEL_RGB : item == 2 ? KOT_COLOR_MODEL_CMYK
                       : item == 3 ? KOT_COLOR_MODEL_HSB : KOT_COLOR_MODEL_GRAY;
  const KOT_Color_Record old = get_HK_current_color();
  KOT_Color_Record color = old;
  KOT_convert_color_record(&color, model);
  // The palette reference is written back after the conversion, so a keeping client has it
  // whatever the conversion did to those fields.
  if (keeps_affiliation()) {
    color.index_type = old.index_type;
    color.index = old.index;
  }
  set_HK_current_color(color);
  HK_update_color_display();
  tell_client(event_kind, true);
}

void HK_Color_Selector::HK_color_model_changed(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender);
  HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(sender);
  HK_take_color_model_item_event_kind(item, behaviour ? behaviour->get_HK_event_kind() : 0);
  // The message page, when the application inspector shows it, moves to
  // the model pop-up.
  auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(this));
  if (auto *companion = facility ? dynamic_cast<KOT_Application_Companion *>(facility->KOT_application_companion()) : nullptr)
    companion->KOT_post_message_at_control(nullptr, sender);
}

void HK_Color_Selector::HK_spectrum_color_picked(ZQ_Root *sender) {
  auto *behaviour = dynamic_cast<HK_Color_Map_Behavior *>(HK_panel_control_behaviour(sender));
  if (!behaviour) return;
  const KOT_Color_Record old = get_HK_current_color();
  KOT_Color_Record color = old;
  const KOT_Color_Record taken = behaviour->get_HK_spectrum_color();
  // The type and the five components are copied one by one, so the map's own palette fields do not
  // replace those of the current colour. The step after that decides whether they stay.
  color.type = taken.type;
  color.component_1 = taken.component_1;
  color.component_2 = taken.component_2;
  color.component_3 = taken.component_3;
  color.component_4 = taken.component_4;
  color.component_5 = taken.component_5;
  set_HK_current_color(color);
  clear_affiliation_unless_kept(old);
  HK_update_color_display();
  tell_client(behaviour->get_HK_event_kind(), true);
}

void HK_Color_Selector::HK_simple_color_picked(ZQ_Root *sender) {
  KOT_Color_Table *table = color_table();
  const uint32_t item = HK_outlet_selected_index(sender);
  // The closing Custom item has the index of the count and ends here, as it stands for no colour.
  if (!table || item >= table->simple.count) return;
  const KOT_Color_Record old = get_HK_current_color();
  KOT_Color_Record color = table->simple.records[item];
  // The table's record carries its own palette fields, which are replaced by the old ones. In the
  // palette variant they stay, so the changed colour still refers to the entry being edited;
  // otherwise they are cleared unless the client keeps them.
  color.index_type = old.index_type;
  color.index = old.index;
  set_HK_current_color(color);
  if (get_KOT_variant() != HK_COLOR_SELECTOR_PALETTE_VARIANT) clear_affiliation_unless_kept(old);
  HK_update_color_display();
  tell_client(HK_COLOR_SIMPLE_EVENT_KIND, true);
}

// Puts back the record saved when the session began, or the one a broadcast has since replaced it
// with. The client is told without an event kind.
void HK_Color_Selector::HK_revert_color(ZQ_Root *) {
  set_HK_current_color(revert_color);
  HK_update_color_display();
  tell_client(0, false);
}

void HK_Color_Selector::HK_depiction_type_changed(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender);
  // The counterpart of the switch in HK_show_panel_type: item 2, Hexadecimal, gives kind 6 again.
  // The display update then shows the unchanged components in the new form.
  HK_set_component_value_type(item == 1 ? 9 : item == 2 ? 6 : item == 3 ? 7 : 10);
  HK_update_color_display();
}

// ---- Palette wells ----

uint32_t HK_Color_Selector::HK_palette_well_count() {
  // Gives 0 while no group of wells is connected, so the loops over the wells do nothing and the
  // top-up adds no padding.
  auto *group = dynamic_cast<HK_Group_Control_Qualifier *>(HK_panel_control_behaviour(palette_wells_group));
  return group ? group->get_HK_member_count() : 0;
}

HK_Color_Well_Behavior *HK_Color_Selector::HK_palette_well_at(uint32_t index) {
  auto *group = dynamic_cast<HK_Group_Control_Qualifier *>(HK_panel_control_behaviour(palette_wells_group));
  return group ? dynamic_cast<HK_Color_Well_Behavior *>(group->HK_member_behavior_at_context(index, nullptr)) : nullptr;
}

// Orders by alpha times the sum of the first three components, smallest first. Opaque red weighs
// 1, white at half opacity 1.5 and opaque white 3. The components are used as stored, without
// converting models, and a null colour weighs 0.
int HK_compare_color_weights(KOT_Color_Value *a, KOT_Color_Value *b) {
  auto weight = [](KOT_Color_Value *v) {
    const KOT_Color_Record &c = v->color;
    return double(c.component_4) * (double(c.component_1) + double(c.component_2) + double(c.component_3));
  };
  const double wa = a ? weight(a) : 0, wb = b ? weight(b) : 0;
  return wa < wb ? -1 : wa > wb ? 1 : 0;
}

// Compares letter by letter in lower case, and when one name begins with the other the shorter
// comes first: "Red" sorts before "red ochre". Null counts as empty. Marks are not reduced here as
// they are in the search.
int HK_compare_color_names(KOF_Widestring *a, KOF_Widestring *b) {
  const uint32_t la = a ? a->length : 0, lb = b ? b->length : 0;
  for (uint32_t i = 0; i < la && i < lb; ++i) {
    const uint32_t ca = uint32_t(std::towlower(wint_t(a->characters[i])));
    const uint32_t cb = uint32_t(std::towlower(wint_t(b->characters[i])));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return la < lb ? -1 : la > lb ? 1 : 0;
}

// Extends the custom palette from the source chosen by reset_choice, then pads it to the number of
// wells. After a reset the lists are empty and the entire source is copied; existing entries are
// otherwise kept.
void HK_Color_Selector::top_up_custom_palette() {
  KOT_Color_Table *table = color_table();
  KOF_Widestring_List *source_names = nullptr;
  KOF_Object_Array *source_colors = nullptr;
  // The Black choice has no source list, so the palette is made entirely by the padding at the
  // end.
  if (table && reset_choice != HK_PALETTE_RESET_BLACK) {
    const bool simple = reset_choice == HK_PALETTE_RESET_SIMPLE;
    source_names = simple ? table->simple.names : table->official.names;
    source_colors = simple ? table->simple.colors : table->official.colors;
  }
  const uint32_t source_count = source_colors ? source_colors->length : 0;
  // Only the missing tail is added: with 10 custom colours and a source of 48, positions 10 to 47
  // are copied.
  if (source_count > custom_colors->length) {
    for (uint32_t i = custom_colors->length; i < source_count; ++i) {
      KOT_Color_Value *entry = color_at(source_colors, i);
      KOT_Color_Record record = entry ? entry->color : KOT_Color_Record{0, 0, 0, 0, 1, 0, 0, -1};
      // The copy must name the custom palette, or a colour picked from it would still be looked up
      // in the built-in one.
      record.index_type = KOT_COLOR_PALETTE_CUSTOM;
      append_color_value(custom_colors, record);
    }
    for (uint32_t i = custom_names->length; i < source_count; ++i) append_name(custom_names, name_at(source_names, i));
    palette_modified = 1;
    if (reset_choice == HK_PALETTE_RESET_OFFICIAL_BY_WEIGHT || reset_choice == HK_PALETTE_RESET_OFFICIAL_BY_NAME) {
      // Sorting works on an array of positions, so a colour and its name move together. An order
      // of 2, 0, 1 puts the third pair first. The stable sort keeps pairs that compare equal in
      // their earlier order.
      const uint32_t count = std::min(custom_colors->length, custom_names->length);
      std::vector<uint32_t> order(count);
      std::iota(order.begin(), order.end(), 0u);
      if (reset_choice == HK_PALETTE_RESET_OFFICIAL_BY_NAME)
        std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
          return HK_compare_color_names(name_at(custom_names, a), name_at(custom_names, b)) < 0;
        });
      else
        std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
          return HK_compare_color_weights(color_at(custom_colors, a), color_at(custom_colors, b)) < 0;
        });
      ZQ_Ref<KOF_Object_Array> colors((new KOF_Object_Array)->KOF_init_with_capacity(count));
      ZQ_Ref<KOF_Widestring_List> names(static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init()));
      for (uint32_t position = 0; position < count; ++position) {
        KOT_Color_Value *value = color_at(custom_colors, order[position]);
        // A colour's index must equal its position in the list, because picking and editing find
        // the entry through it. After a sort every value therefore gets its new position.
        if (value) value->color.index = int32_t(position);
        KOF_object_array_append(colors.get(), value);
        append_name(names.get(), name_at(custom_names, order[position]));
      }
      // The sorted lists hold the values while the custom ones are emptied and refilled. The list
      // objects themselves must stay, since the shown lists may point at them.
      custom_colors->KOF_remove_all_elements();
      custom_names->KOF_remove_all_elements();
      for (uint32_t position = 0; position < count; ++position) {
        KOF_object_array_append(custom_colors, colors->elements[position]);
        append_name(custom_names, names->elements[position]);
      }
    }
  }
  const uint32_t wells = HK_palette_well_count();
  // Every well needs an entry. The new colour's index is the length before the append, which is
  // its position: 40 colours and 48 wells add black entries 40 to 47.
  while (custom_colors->length < wells) {
    append_color_value(custom_colors, {KOT_COLOR_MODEL_RGB, 0, 0, 0, 1, 0, KOT_COLOR_PALETTE_CUSTOM,
                                       int32_t(custom_colors->length)});
    palette_modified = 1;
  }
  while (custom_names->length < wells) append_name_text(custom_names, "Black");
}

// Announces the custom palette to the other panels through a resolver made for this one call. The
// index names the changed entry, and UINT32_MAX means that no single entry is meant.
void HK_Color_Selector::broadcast_custom_palette(uint32_t palette, uint32_t index) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(this));
  if (!facility) return;
  // While set, KOT_broadcast_color_state ignores the panel's own broadcast, which would otherwise
  // refresh the wells and broadcast again. It is set after the early return, so it cannot be left
  // on.
  broadcasting = 1;
  ZQ_Ref<KOT_Palette_Resolver> resolver(static_cast<KOT_Palette_Resolver *>((new KOT_Palette_Resolver)->KOF_init()));
  resolver->set_KOT_color_table(facility->get_KOT_color_table());
  resolver->set_KOT_own_color_names(custom_names);
  resolver->set_KOT_own_colors(custom_colors);
  resolver->set_KOT_own_palette_number(palette);
  resolver->set_KOT_selected_index(index);
  facility->KOT_broadcast_color_state(resolver.get());
  broadcasting = 0;
}

// Copies the shown lists into the wells, announces an editable palette and brings the current
// colour in line with its entry.
void HK_Color_Selector::HK_refresh_palette_wells() {
  // Must come before the count below. The shown lists are the custom list objects themselves, so
  // they have the added entries without being set again.
  if (shown_is_custom) top_up_custom_palette();
  const uint32_t wells = HK_palette_well_count();
  const uint32_t shown = std::min(shown_colors ? shown_colors->length : 0u, shown_names ? shown_names->length : 0u);
  for (uint32_t i = 0; i < wells; ++i) {
    HK_Color_Well_Behavior *well = HK_palette_well_at(i);
    if (!well) continue;
    // Wells past the shorter of the two lists are disabled and keep their old colour: with 30
    // pairs and 48 wells these are 30 to 47.
    if (i >= shown) {
      well->set_HK_control_enabled(0);
      continue;
    }
    well->set_HK_control_enabled(1);
    if (KOT_Color_Value *value = color_at(shown_colors, i)) well->set_HK_color_record(value->color);
    if (KOF_Widestring *name = well->get_HK_palette_name()) name->KOF_widestring_copy_from(name_at(shown_names, i));
  }
  if (shown_is_editable) broadcast_custom_palette(KOT_COLOR_PALETTE_CUSTOM, UINT32_MAX);
  KOT_Color_Record color = get_HK_current_color();
  // A colour that belongs to the shown palette takes over what its entry now holds. If the index
  // lies past the end, the colour keeps its components but loses the reference. The client gets
  // the record without its action being performed.
  if (color.index_type != 0 && uint32_t(color.index_type) == shown_palette) {
    if (uint32_t(color.index) < shown && color_at(shown_colors, uint32_t(color.index))) {
      color = color_at(shown_colors, uint32_t(color.index))->color;
    } else {
      color.index_type = KOT_COLOR_PALETTE_NONE;
      color.index = -1;
    }
    set_HK_current_color(color);
    if (client_well) client_well->set_HK_color_record(color);
  }
  HK_panel_do(HK_panel_control_behaviour(palette_wells_group), "HK_pull_source_data");
}

void HK_Color_Selector::HK_update_palette_well_editing() {
  const uint32_t wells = HK_palette_well_count();
  for (uint32_t i = 0; i < wells; ++i) {
    HK_Color_Well_Behavior *well = HK_palette_well_at(i);
    if (!well) continue;
    // A well opens a colour panel of its own only while editing a list that allows it. It always
    // keeps its affiliation, so a changed colour still carries the index of its entry, which
    // HK_palette_well_picked needs.
    well->set_HK_opens_color_panel(edit_mode && shown_is_editable ? 1 : 0);
    well->set_HK_keeps_affiliation(1);
    well->set_HK_disabled_look(1);
    // Each well is its palette entry: the entry's number would only cover
    // the small swatch.
    well->set_HK_hides_index_label(1);
  }
}

void HK_Color_Selector::HK_store_custom_palette() {
  // Cleared first, even if no preferences are found, so closing the panel after a reset or import
  // does not store a second time.
  palette_modified = 0;
  auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(this));
  auto *companion = facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion())
                             : nullptr;
  if (auto *preferences =
          companion ? dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_application_edit_object()) : nullptr)
    preferences->HK_store_palettes();
}

// ---- Palette selection ----

void HK_Color_Selector::set_shown_lists(KOF_Widestring_List *names, KOF_Object_Array *colors, uint32_t palette,
                                        uint8_t editable, uint8_t custom) {
  // These are plain pointers without a reference, so the lists must outlive their use here. The
  // custom lists are held by the panel and the built-in ones belong to the colour table. The
  // custom flag allows topping up, and the editable flag allows editing and broadcasting.
  shown_names = names;
  shown_colors = colors;
  shown_palette = palette;
  shown_is_editable = editable;
  shown_is_custom = custom;
}

// Chooses the lists for a palette type and then brings wells, search, menu and selections up to
// date. If the table or its lists are missing, it returns early and the earlier lists stay.
void HK_Color_Selector::HK_show_palette_lists(uint32_t type) {
  KOT_Color_Table *table = color_table();
  KOF_Object_Array *before = shown_colors;
  switch (type) {
    case HK_COLOR_PANEL_TYPE_SIMPLE:
    case HK_COLOR_PANEL_TYPE_OFFICIAL:
    case HK_COLOR_PANEL_TYPE_SVG: {
      if (!table) return;
      // Palette numbers run one below the panel types: Official is the third type and palette 2.
      const uint32_t palette = type - 1;
      KOT_Color_Palette_Lists *lists = table->KOT_palette_lists(int32_t(palette));
      if (!lists) return;
      set_shown_lists(lists->names, lists->colors, palette, 0, 0);
      break;
    }
    case HK_COLOR_PANEL_TYPE_PALETTE:
      set_shown_lists(custom_names, custom_colors, KOT_COLOR_PALETTE_CUSTOM, 1, 1);
      break;
    default: return;
  }
  HK_update_palette_well_editing();
  // The wells are refilled only when another list object is shown. That is why a caller that
  // changes the contents of the same list must refresh by itself or clear the shown lists first.
  if (shown_colors != before) HK_refresh_palette_wells();
  HK_locate_current_color();
  HK_select_current_well();
  // The filter flags go by position in the shown list, so flags made for the previous palette
  // would not fit this one. The search text still in the field is applied again to the new names.
  KOF_Widestring *search = HK_outlet_text(search_field);
  if (search && search->length) HK_apply_search_text(search);
  HK_rebuild_name_menu();
  HK_select_current_name();
}

void HK_Color_Selector::HK_panel_type_changed(ZQ_Root *sender) {
  const uint32_t type = HK_outlet_selected_index(sender) + 1;
  if (type != panel_type) HK_show_panel_type(type);
  // Tests the member and not the requested type, because a template that failed to load leaves the
  // earlier page showing.
  if (panel_type == HK_COLOR_PANEL_TYPE_SPECTRUM) {
    HK_update_color_display();
    return;
  }
  HK_show_palette_lists(panel_type);
}

// Handles a click on a palette well and, while editing, a colour changed in it. The well comes
// from the group's tracked member or, failing that, from the sender itself.
void HK_Color_Selector::HK_palette_well_picked(ZQ_Root *sender) {
  auto *group = dynamic_cast<HK_Group_Control_Qualifier *>(HK_panel_control_behaviour(sender));
  HK_Color_Well_Behavior *member = nullptr;
  if (group) member = dynamic_cast<HK_Color_Well_Behavior *>(group->get_HK_tracked_member());
  if (!member) member = color_well_of(sender);
  if (!member) return;
  const KOT_Color_Record picked = member->get_HK_color();
  set_HK_current_color(picked);
  // Outside edit mode the pick is a choice for the client, passed on with the well's event kind.
  // In edit mode it falls through and changes the palette entry instead.
  if (!(edit_mode && shown_is_editable)) {
    tell_client(member->get_HK_event_kind(), true);
    HK_locate_current_color();
    HK_rebuild_name_menu();
    HK_select_current_name();
    return;
  }
  // A colour without a palette has index -1, which becomes UINT32_MAX and fails the range test, so
  // it changes no entry.
  const uint32_t index = uint32_t(picked.index);
  if (index >= custom_colors->length) return;
  if (KOT_Color_Value *entry = color_at(custom_colors, index)) entry->color = picked;
  palette_modified = 1;
  broadcast_custom_palette(KOT_COLOR_PALETTE_CUSTOM, index);
  if (client_well) {
    const KOT_Color_Record client = client_well->get_HK_color();
    // The client well follows the edit only if its own colour refers to this very entry. Its
    // record is set without performing its action.
    if (client.index_type == picked.index_type && client.index == picked.index)
      client_well->set_HK_color_record(picked);
  }
}

void HK_Color_Selector::HK_color_name_picked(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender);
  KOF_Widestring *title = name_at(name_menu_titles, item);
  if (!title || !shown_names) return;
  // A filter removes names from the menu, so the item's index is not its position in the palette:
  // item 1 of the menu may be entry 2. The title is therefore looked up in the full list, and a
  // title without an entry gives no colour and ends below.
  const uint32_t position = shown_names->KOF_widestring_list_index_of_element(title);
  KOT_Color_Value *entry = color_at(shown_colors, position);
  if (!entry) return;
  set_HK_current_color(entry->color);
  tell_client(0, false);
  HK_locate_current_color();
  HK_select_current_well();
}

void HK_Color_Selector::HK_edit_mode_changed(ZQ_Root *sender) {
  edit_mode = HK_outlet_state(sender);
  // Only the wells' behaviour changes; the palette entries and the current colour stay as they
  // are.
  HK_update_palette_well_editing();
}

// Receives palette changes announced by others. The Palette page refreshes its wells; the Spectrum
// page reacts only when the changed entry is the one its colour refers to.
void HK_Color_Selector::KOT_broadcast_color_state(ZQ_Root *state) {
  if (broadcasting) return;
  auto *resolver = dynamic_cast<KOT_Palette_Resolver *>(state);
  if (panel_type == HK_COLOR_PANEL_TYPE_PALETTE) {
    HK_update_palette_well_editing();
    HK_refresh_palette_wells();
    return;
  }
  if (panel_type != HK_COLOR_PANEL_TYPE_SPECTRUM || !resolver) return;
  const KOT_Color_Record color = get_HK_current_color();
  const uint32_t index = resolver->get_KOT_selected_index();
  // Palette number and index must both match. A colour without an index has UINT32_MAX here, as
  // does a broadcast about no single entry; should they meet, the lookup below finds no entry and
  // nothing changes.
  if (uint32_t(color.index_type) != resolver->get_KOT_own_palette_number() || uint32_t(color.index) != index) return;
  KOT_Color_Value *entry = color_at(custom_colors, index);
  if (!entry) return;
  set_HK_current_color(entry->color);
  // The revert colour follows too, so reverting does not bring back a colour the palette entry no
  // longer has.
  revert_color = entry->color;
  HK_update_color_display();
}

// ---- Names, search and affiliation ----

void HK_Color_Selector::HK_locate_current_color() {
  // Both positions start as "none", so each early return leaves a valid result. The first is the
  // place in the shown lists, used for the wells; the second is the item in the name menu, which
  // differs once a filter hides names.
  located_position = located_name_position = UINT32_MAX;
  KOT_Color_Value *value = current();
  if (!value || !shown_colors || !shown_names) return;
  const uint32_t colors = shown_colors->length, names = shown_names->length;
  if (!filter_flags) {
    for (uint32_t i = 0; i < colors; ++i) {
      KOT_Color_Value *entry = color_at(shown_colors, i);
      if (entry && value->KOT_is_equal_to_color(entry)) {
        // A colour past the end of the names counts as not found, as there is no menu item to
        // select for it.
        if (i < names) located_position = located_name_position = i;
        return;
      }
    }
    return;
  }
  const uint32_t walk = std::min({colors, names, filter_flags->length});
  uint32_t flagged = 0;
  for (uint32_t i = 0; i < walk; ++i) {
    KOT_Color_Value *entry = color_at(shown_colors, i);
    if (entry && value->KOT_is_equal_to_color(entry)) {
      located_position = i;
      // The item in the filtered menu is the number of flagged entries before the match. With
      // flags 1, 0, 1, 1 a colour at position 2 is item 1, while one at position 1 has no item
      // although its well is still located.
      located_name_position = filter_flags->elements[i] ? flagged : UINT32_MAX;
      return;
    }
    if (filter_flags->elements[i]) ++flagged;
  }
}

// Writes the names that pass the filter and then a closing item, which must stay last:
// HK_select_current_name selects it when the colour has no name in the menu. The title list is
// kept even without a pop-up, since selection reads it.
void HK_Color_Selector::HK_rebuild_name_menu() {
  name_menu_titles->KOF_remove_all_elements();
  const uint32_t names = shown_names ? shown_names->length : 0;
  uint32_t listed = 0;
  for (uint32_t i = 0; i < names; ++i) {
    // The flags cover no more names than there are wells, so under a filter a name beyond the last
    // flag is left out of the menu.
    if (filter_flags && (i >= filter_flags->length || !filter_flags->elements[i])) continue;
    append_name(name_menu_titles, shown_names->elements[i]);
    ++listed;
  }
  const char *closing = "Custom";
  if (names == 0 || (filter_flags && listed == 0)) closing = "No Filtered Colors";
  else if (filter_flags) closing = "Non-Filtered Color";
  append_name_text(name_menu_titles, closing);
  if (HK_outlet_popup(color_names_popup)) {
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < name_menu_titles->length; ++i) texts.push_back(color_utf8(name_menu_titles->elements[i]));
    std::vector<HK_Popup_Entry> entries;
    // The last entry, the closing item, gets a 0 and is disabled, so it can be shown as the state
    // but not chosen.
    for (uint32_t i = 0; i < texts.size(); ++i)
      entries.push_back({texts[i].c_str(), uint8_t(i + 1 < texts.size() ? 1 : 0), 0});
    HK_outlet_fill_popup(color_names_popup, entries.data(), uint32_t(entries.size()));
  }
}

// A list of one title holds just the closing item, so the pop-up is disabled. With three names the
// count is 4, and a colour that is not found selects item 3.
void HK_Color_Selector::HK_select_current_name() {
  const uint32_t count = name_menu_titles->length;
  if (count >= 2) {
    name_menu_selection = located_name_position != UINT32_MAX ? located_name_position : count - 1;
    name_menu_enabled = 1;
  } else {
    name_menu_selection = 0;
    name_menu_enabled = 0;
  }
  HK_outlet_select_index(color_names_popup, name_menu_selection);
  HK_outlet_set_enabled(color_names_popup, name_menu_enabled);
}

void HK_Color_Selector::HK_select_current_well() {
  if (auto *group = dynamic_cast<HK_Group_Control_Qualifier *>(HK_panel_control_behaviour(palette_wells_group)))
    group->HK_select_button_at_index(located_position);
}

// A text builds one flag per name and hides the graphics of wells that do not match; an empty text
// shows all wells and drops the filter. Both ways end by locating the colour again, since the menu
// positions depend on the flags.
void HK_Color_Selector::HK_apply_search_text(KOF_Widestring *text) {
  const uint32_t wells = HK_palette_well_count();
  if (text && text->length) {
    const uint32_t names = shown_names ? shown_names->length : 0;
    const uint32_t count = std::min(names, wells);
    ZQ_RELEASE(filter_flags);
    // A new array each time, because appending to the old flags would shift them against the
    // names. The capacity is at least 1 even when there is nothing to flag.
    filter_flags = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_capacity(count ? count : 1));
    for (uint32_t i = 0; i < count; ++i) {
      const bool match = color_name_contains(shown_names->elements[i], text);
      filter_flags->KOF_unsigned_array_append_element(match ? 1 : 0);
      if (HK_Color_Well_Behavior *well = i < wells ? HK_palette_well_at(i) : nullptr)
        HK_panel_do(well->get_HK_control_graphic(), "set_KOT_does_draw:", uint8_t(match ? 1 : 0));
    }
  } else {
    for (uint32_t i = 0; i < wells; ++i)
      if (HK_Color_Well_Behavior *well = HK_palette_well_at(i))
        HK_panel_do(well->get_HK_control_graphic(), "set_KOT_does_draw:", uint8_t{1});
    // The null pointer left by the release is what tells the locating and menu code that there is
    // no filter. An array of zeros would instead mean that nothing matches.
    ZQ_RELEASE(filter_flags);
    HK_panel_do(HK_panel_control_behaviour(palette_wells_group), "HK_pull_source_data");
  }
  HK_locate_current_color();
  HK_rebuild_name_menu();
  HK_select_current_name();
}

void HK_Color_Selector::HK_search_changed(ZQ_Root *sender) { HK_apply_search_text(HK_outlet_text(sender)); }

// Renames the custom entry of the client well, in the palette and on the well itself. The change
// is broadcast at once, but stored only when the panel closes.
void HK_Color_Selector::HK_color_name_changed(ZQ_Root *sender) {
  if (name_target == UINT32_MAX || !custom_names || name_target >= custom_names->length) return;
  KOF_Widestring *text = HK_outlet_text(sender);
  if (!text) return;
  custom_names->elements[name_target]->KOF_widestring_copy_from(text);
  if (client_well && client_well->get_HK_palette_name()) client_well->get_HK_palette_name()->KOF_widestring_copy_from(text);
  palette_modified = 1;
  broadcast_custom_palette(KOT_COLOR_PALETTE_CUSTOM, name_target);
}

void HK_Color_Selector::HK_update_color_name() {
  const KOT_Color_Record color = get_HK_current_color();
  KOT_Color_Table *table = color_table();
  KOF_Widestring_List *names = nullptr;
  // Palettes 1 to 3 take their names from the table. The custom palette prefers the table's custom
  // names and falls back on the panel's own list.
  if (table && color.index_type >= 1 && color.index_type <= 3) {
    if (KOT_Color_Palette_Lists *lists = table->KOT_palette_lists(color.index_type)) names = lists->names;
  } else if (color.index_type == KOT_COLOR_PALETTE_CUSTOM) {
    names = table && table->custom_color_names ? table->custom_color_names : custom_names;
  }
  KOF_Widestring *name = names && color.index >= 0 ? name_at(names, uint32_t(color.index)) : nullptr;
  // The text is copied into the panel's own string, so the palette's name is not shared with the
  // field. Without a name the palette variant leaves the field as it was; the others show a fixed
  // text.
  if (name) color_name->KOF_widestring_copy_from(name);
  else if (get_KOT_variant() != HK_COLOR_SELECTOR_PALETTE_VARIANT) HK_widestring_set(color_name, "Unaffiliated Color");
  else return;
  HK_outlet_show_text(name_field, color_name);
}

void HK_Color_Selector::HK_affiliation_changed(ZQ_Root *sender) {
  HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(sender);
  auto *alert = behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_alert_selector_with_kind(1)) : nullptr;
  const uint32_t item = HK_outlet_selected_index(sender);
  // Kept in the member because the answer arrives through a separate action, which reads the
  // choice from there.
  affiliation_item = item;
  // With no alert to ask through, the change is treated as confirmed: a callback with the first
  // button's code takes the same path as a real answer.
  if (!alert) {
    ZQ_Ref<KOT_Answer_Callback> first((new KOT_Answer_Callback)->KOF_init());
    first->set_KOT_result_code(HK_COLOR_ALERT_FIRST);
    HK_affiliation_answered(first.get());
    return;
  }
  alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HK_affiliation_answered:"));
  HK_widestring_set(alert->title_string, "Change Palette");
  HK_widestring_set(alert->second_button_title, "Cancel");
  if (item != 0) {
    HK_widestring_set(alert->first_button_title, "Change");
    HK_widestring_set(alert->message_string, "You are about to change to a different palette. Do you wish to change?");
  } else {
    HK_widestring_set(alert->first_button_title, "Unaffiliate");
    HK_widestring_set(alert->message_string,
                      "Unaffiliated colors no longer change when the palette changes. Do you wish to unaffiliate?");
  }
  alert->HK_run_for_control(behaviour);
}

void HK_Color_Selector::HK_affiliation_answered(ZQ_Root *answer) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  const uint32_t code = callback ? callback->get_KOT_result_code() : 0;
  // The second button cancels. Updating the display works out the affiliation item from the
  // unchanged colour, which puts the pop-up back on its earlier item.
  if (code == HK_COLOR_ALERT_SECOND) {
    HK_update_color_display();
    return;
  }
  // Any other code changes nothing, and that includes the 0 given to an answer that is no
  // callback.
  if (code != HK_COLOR_ALERT_FIRST) return;
  KOT_Color_Record color = get_HK_current_color();
  color.index_type = int32_t(affiliation_item);
  if (affiliation_item == 0) color.index = -1;
  set_HK_current_color(color);
  HK_update_color_display();
  tell_client(0, false);
}

// ---- Reset, import and export ----

void HK_Color_Selector::HK_reset_palette(ZQ_Root *sender) {
  // Recorded before the question, since HK_reset_answered has no access to the pop-up and the
  // top-up reads the choice from this member.
  reset_choice = HK_outlet_selected_index(sender);
  HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(sender);
  auto *alert = behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_alert_selector_with_kind(1)) : nullptr;
  // Unlike a change of affiliation, a reset does not go ahead without an alert, because it removes
  // the user's palette.
  if (!alert) return;
  alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HK_reset_answered:"));
  HK_widestring_set(alert->title_string, "Reset Color Palette");
  HK_widestring_set(alert->message_string,
                    "Resetting the color palette permanently removes your custom palette settings. Do you wish to reset?");
  // The buttons are the other way round from the affiliation alert: here the first cancels and the
  // second resets, which is why the answer is tested against the second code.
  HK_widestring_set(alert->first_button_title, "Cancel");
  HK_widestring_set(alert->second_button_title, "Reset");
  alert->HK_run_for_control(behaviour);
}

void HK_Color_Selector::HK_reset_answered(ZQ_Root *answer) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  if (!callback || callback->get_KOT_result_code() != HK_COLOR_ALERT_SECOND) return;
  // Both lists are emptied so that the refresh finds them shorter than the source and copies it
  // whole. The custom flag has to be set before the refresh, which tops up only a custom list.
  // Storing comes last, when the new entries exist.
  custom_colors->KOF_remove_all_elements();
  custom_names->KOF_remove_all_elements();
  set_shown_lists(custom_names, custom_colors, KOT_COLOR_PALETTE_CUSTOM, shown_is_editable, 1);
  HK_refresh_palette_wells();
  HK_store_custom_palette();
}

void HK_Color_Selector::HK_export_palette(ZQ_Root *) {
  // Files are exchanged only with a local facility; for any other kind the button does nothing.
  if (color_facility_kind(HK_panel_user_facility(this)) != KOT_FACILITY_LOCAL) return;
  // The panel is made on first use and kept until the destructor. Its settings need doing just
  // once, and it reports back through its completion action, not through a return value.
  if (!export_panel) {
    auto *panel = static_cast<KOT_Save_Panel *>((new KOT_Save_Panel)->KOF_init());
    export_panel = panel;
    HK_widestring_set(panel->get_KOT_title_string(), "Save Color Palette To File");
    HK_widestring_set(panel->get_KOT_message_string(), "Save Color Palette");
    panel->set_KOT_accessory_view(nullptr);
    ZQ_Ref<KOF_String> type(color_string("zqicolors"));
    panel->set_KOT_allowed_file_type(type.get());
    panel->set_KOT_completion_target(this);
    panel->set_KOT_completion_action(ZQ_SEL("HK_export_panel_ended:"));
  }
  static_cast<KOT_Save_Panel *>(export_panel)->KOT_run_save_panel_for_window(nullptr);
}

void HK_Color_Selector::HK_import_palette(ZQ_Root *) {
  if (color_facility_kind(HK_panel_user_facility(this)) != KOT_FACILITY_LOCAL) return;
  if (!import_panel) {
    auto *panel = static_cast<KOT_Open_Panel *>((new KOT_Open_Panel)->KOF_init());
    import_panel = panel;
    // With a single choice allowed, HK_import_panel_ended has to look at the first path only.
    panel->set_KOT_allows_multiple_selection(0);
    ZQ_Ref<KOF_String> type(color_string("zqicolors"));
    panel->set_KOT_allowed_file_type(type.get());
    panel->set_KOT_completion_target(this);
    panel->set_KOT_completion_action(ZQ_SEL("HK_import_panel_ended:"));
  }
  static_cast<KOT_Open_Panel *>(import_panel)->KOT_run_open_panel_for_window(nullptr);
}

void HK_Color_Selector::HK_export_panel_ended(ZQ_Root *panel_object) {
  auto *panel = dynamic_cast<KOT_Save_Panel *>(panel_object);
  // A result code of 0 ends without writing, as does an empty path.
  if (!panel || panel->get_KOT_result_code() == 0) return;
  KOF_String *path = panel->get_KOT_chosen_path();
  if (path && path->length) HK_write_palette_file(path);
}

void HK_Color_Selector::HK_import_panel_ended(ZQ_Root *panel_object) {
  auto *panel = dynamic_cast<KOT_Open_Panel *>(panel_object);
  // A result code of 0 leaves the custom palette as it is. An empty list of paths gives a null
  // path and also reads nothing.
  if (!panel || panel->get_KOT_result_code() == 0) return;
  KOF_String_List *paths = panel->get_KOT_chosen_paths();
  KOF_String *path = paths && paths->length ? paths->elements[0] : nullptr;
  if (path && path->length) HK_read_palette_file(path);
}

// Returns 1 only when the finished file is in place under the chosen name. On each failure path
// after the encoding the temporary file is removed.
uint8_t HK_Color_Selector::HK_write_palette_file(KOF_String *path) {
  if (!path || path->length == 0) return 0;
  const std::string target(path->characters, path->length);
  // Written beside the file and renamed over it once complete, so a failed
  // write never leaves half a palette under the chosen name.
  const std::string temporary = target + ".partial";
  ZQ_Ref<KOF_String> temporary_path(KOF_new_string(temporary));
  ZQ_Ref<KOF_Object_Array> root((new KOF_Object_Array)->KOF_init_with_capacity(2));
  // The order is the file format: names first, then colours. HK_read_palette_file expects an array
  // of exactly these two.
  KOF_object_array_append(root.get(), custom_names);
  KOF_object_array_append(root.get(), custom_colors);
  const uint8_t written = KOT_Binary_Dictionary_Coder::KOT_encode_root_object_to_file_document_options(
      root.get(), temporary_path.get(), nullptr, color_file_options(HK_panel_user_facility(this)));
  // The error_code forms of remove and rename report a failure here instead of throwing out of the
  // action.
  std::error_code error;
  if (!written) {
    std::filesystem::remove(temporary, error);
    return 0;
  }
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return 0;
  }
  return 1;
}

// Replaces the custom palette with the one in the file and returns 1, or returns 0 with the
// palette unchanged. Everything is decoded and checked before the first list is emptied.
uint8_t HK_Color_Selector::HK_read_palette_file(KOF_String *path) {
  if (!path || path->length == 0) return 0;
  std::error_code error;
  const std::string file(path->characters, path->length);
  const auto size = std::filesystem::file_size(file, error);
  // A file over the limit is turned down before any decoding. The size is compared only if it
  // could be read.
  if (!error && size > HK_PALETTE_FILE_LIMIT) return 0;
  KOT_Encoding_Options_Record options = color_file_options(HK_panel_user_facility(this));
  options.security_type = KOT_SECURITY_TYPE_CLOSED_NO_NOTICE;
  options.does_keep_silent = 1;
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder(static_cast<KOT_Binary_Dictionary_Coder *>(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options)));
  // The list's names are archived as wide strings of their own.
  ZQ_Class *const allowed[] = {KOF_Object_Array::KOF_class_record(), KOF_Widestring_List::KOF_class_record(),
                               KOF_Widestring::KOF_class_record(), KOT_Color_Value::KOF_class_record()};
  ZQ_Ref<ZQ_Root> root;
  {
    // The block limits the filter's lifetime to this one decode; the four classes are those a
    // written palette consists of.
    KOT_Decoded_Class_Filter filter(allowed, 4);
    root.reset(coder->KOT_decode_root_object_from_path(nullptr, path));
  }
  if (!root && !error && size > 0) {
    // Bytes that hold no archive: the same line the coder gives a file
    // without bytes.
    KOF_Stream *stream = KOF_Stream::get_KOF_shared_stream();
    stream->KOF_print_characters(KOF_note("Error decoding contents of file named: "));
    stream->KOF_print_string(path);
    stream->KOF_print_characters(KOF_note("\n"));
    return 0;
  }
  auto *array = dynamic_cast<KOF_Object_Array *>(root.get());
  // Comparing the class records asks for a plain array, where dynamic_cast alone would also accept
  // a subclass. The length must be the two lists the writer puts in.
  if (!array || array->get_KOF_class() != KOF_Object_Array::KOF_class_record() || array->length != 2) return 0;
  auto *names = dynamic_cast<KOF_Widestring_List *>(array->elements[0]);
  auto *colors = dynamic_cast<KOF_Object_Array *>(array->elements[1]);
  if (!names || !colors || colors->get_KOF_class() != KOF_Object_Array::KOF_class_record()) return 0;
  // One element of another class refuses the file as a whole, so the list never holds an entry
  // that color_at would return as null for its class.
  for (uint32_t i = 0; i < colors->length; ++i)
    if (!dynamic_cast<KOT_Color_Value *>(colors->elements[i])) return 0;
  // The existing list objects are refilled and not replaced, as they are shared with the
  // preferences. Names are copied in, while the decoded colour values are appended as they are.
  custom_names->KOF_remove_all_elements();
  for (uint32_t i = 0; i < names->length; ++i) append_name(custom_names, names->elements[i]);
  custom_colors->KOF_remove_all_elements();
  for (uint32_t i = 0; i < colors->length; ++i) KOF_object_array_append(custom_colors, colors->elements[i]);
  // The list object is the same as before, so HK_show_palette_lists would see no change and skip
  // the wells. With the shown lists cleared, the next display of the palette refreshes them.
  if (shown_colors == custom_colors) set_shown_lists(nullptr, nullptr, 0, 0, 0);
  HK_store_custom_palette();
  return 1;
}

// ---- Pop-up delegate ----

uint8_t HK_Color_Selector::HK_control_will_show_item_at_index_option(ZQ_Root *, ZQ_Root *, uint32_t, uint32_t) {
  // Every item of every pop-up may be shown; nothing is filtered at this point.
  return 1;
}

void HK_Color_Selector::HK_control_did_begin_panel(ZQ_Root *) {}

void HK_Color_Selector::HK_control_did_highlight_item(ZQ_Root *, ZQ_Root *) {}
