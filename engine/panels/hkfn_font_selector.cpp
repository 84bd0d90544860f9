/*
 * Runs a font chooser panel made of three template pages: a family list, a typeface list and a
 * page of size, search and name controls. Opening it builds the pages once, then fills lists and
 * controls from the current font. Picking a family only refills the typeface list; picking a
 * typeface or changing the size makes a new font and sends an action to the client control's
 * target or, with no client control, to one found through the application helper. The user
 * facility's font family set is shared state: its selected family decides which typeface names are
 * listed, and its font manager holds the search filter. List rows are made by the template
 * programs, which call back here once per row.
 */
#include "engine/panels/hkfn_font_selector.h"

#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/kinds/hk_label.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_template_outlet_binder.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// By hand: the list templates' programs send the camel-case names.
const ZQ_Method_Entry k_font_selector_program_methods[] = {
    ZQ_METHOD("updateFamilyLabel:", &HKFN_Font_Selector::updateFamilyLabel),
    ZQ_METHOD("updateTypefaceLabel:", &HKFN_Font_Selector::updateTypefaceLabel),
};
}  // namespace

ZQ_DEFINE_CLASS(HKFN_Font_Selector, KOT_Selector_Panel, k_font_selector_program_methods, {})

extern "C" void HKFN_font_selector_class_setup(int32_t phase) { (void)phase; }

namespace {

// The order matters: HKFN_make_font_views pairs entry 0, 1 and 2 with the family, typeface and
// controls documents and views, and treats the first two as lists.
constexpr const char *k_font_template_names[3] = {"HKFN_Font_Selector_Family", "HKFN_Font_Selector_Typeface",
                                                   "HKFN_Font_Selector_Controls"};
// The warning sign (U+26A0 and the emoji presentation selector).
constexpr const char *k_font_warning_sign = "\u26A0\uFE0F";

std::string font_count(uint32_t count) { return std::to_string(count); }

// Answers null for a missing list or an index past its end, so callers can pass UINT32_MAX for "no
// index" without testing it first.
KOF_Widestring *font_name_at(KOF_Widestring_List *names, uint32_t index) {
  return names && index < names->length ? names->elements[index] : nullptr;
}

// The tag is the row number that update_list_label bound the label with. A label with no control
// behaviour is asked itself, and if it gives no answer the result stays UINT32_MAX, which the pick
// methods find out of range.
uint32_t font_label_tag(ZQ_Root *label) {
  if (HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(label)) return behaviour->get_HK_tag();
  uint32_t tag = UINT32_MAX;
  KOT_send_for(label, "get_HK_tag", 'I', &tag);
  return tag;
}

// A null label is ignored, which lets callers switch off the selected label without checking that
// there is one.
void font_label_state(ZQ_Root *label, uint8_t state) {
  if (!label) return;
  if (HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(label)) {
    HK_panel_do(behaviour, "HK_update_state:", state);
    return;
  }
  HK_outlet_set_state(label, state);
}

// The value of typed text: the formatter's reading, else the number at its
// start.
double font_text_value(ZQ_Root *formatter, KOF_Widestring *text) {
  // A number validator has the last word on how the text reads; the plain parse below is used only
  // when the formatter is of another kind or null.
  if (auto *validator = dynamic_cast<KOT_Number_Validator *>(formatter)) return validator->KOT_double_value_of_input(text);
  const std::string utf8 = text ? HK_widestring_utf8(text) : std::string();
  if (utf8.empty()) return NAN;
  char *end = nullptr;
  const double value = std::strtod(utf8.c_str(), &end);
  // Text with no number at its start gives NAN rather than 0, so callers can tell it from a typed
  // zero. For example "12pt" reads as 12, because parsing stops at the "p", while "abc" leaves end
  // at the start and gives NAN.
  return end == utf8.c_str() ? NAN : value;
}

// The text field holds its formatter itself, whereas the stepper's belongs to its control
// behaviour. Other controls have none here and give null.
ZQ_Root *font_control_formatter(HKFN_Font_Selector *panel, ZQ_Root *control) {
  if (control == panel->point_size_field) return HK_panel_object(control, "get_KOI_formatter");
  if (control == panel->point_size_stepper) {
    HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(control);
    return behaviour ? behaviour->get_HK_formatter() : nullptr;
  }
  return nullptr;
}

}  // namespace

// ---- Creation ----

HKFN_Font_Selector *HKFN_Font_Selector::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                             uint32_t code) {
  KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
  // This size stands until a font is set: HKFN_select_font_scrolling replaces it with the font's
  // own size, but leaves it alone while there is no font.
  point_size = 16.0f;
  // The six strings are made here once and later changed in place. Other methods read their length
  // or copy into them without a null check, so they must exist before anything else runs.
  font_name = HK_new_widestring("");
  family_name = HK_new_widestring("");
  typeface_name = HK_new_widestring("");
  families_text = HK_new_widestring("");
  typefaces_text = HK_new_widestring("");
  font_name_text = HK_new_widestring("");
  family_labels = (new KOF_Object_Array)->KOF_init_with_capacity(1024);
  family_labels->set_KOF_ownership_mode(0);
  typeface_labels = (new KOF_Object_Array)->KOF_init_with_capacity(16);
  typeface_labels->set_KOF_ownership_mode(0);
  return this;
}

HKFN_Font_Selector *HKFN_Font_Selector::KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *manager,
                                                                                 uint32_t code) {
  return KOT_init_with_selector_manager_variant(manager, code);
}

HKFN_Font_Selector::~HKFN_Font_Selector() {
  // Releases the strings, label arrays, documents and views the panel holds for itself. The
  // current font, the outlets and the selected labels are plain pointers and get no release here.
  ZQ_RELEASE(font_name);
  ZQ_RELEASE(family_name);
  ZQ_RELEASE(typeface_name);
  ZQ_RELEASE(families_text);
  ZQ_RELEASE(typefaces_text);
  ZQ_RELEASE(font_name_text);
  ZQ_RELEASE(family_labels);
  ZQ_RELEASE(typeface_labels);
  ZQ_RELEASE(family_document);
  ZQ_RELEASE(typeface_document);
  ZQ_RELEASE(controls_document);
  ZQ_RELEASE(family_scroll_view);
  ZQ_RELEASE(typeface_scroll_view);
  ZQ_RELEASE(container_view);
}

KOT_Font_Family_Set *HKFN_Font_Selector::HKFN_family_set() {
  // Looked up again at each call instead of being kept, and null when the panel has no user
  // facility of this class, so callers must be ready for null.
  auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(this));
  return facility ? facility->font_family_set : nullptr;
}

void HKFN_Font_Selector::KOT_register_outlets() {
  KOT_Selector_Panel::KOT_register_outlets();
  KOT_Component_Registry *registry = KOT_panel_registry(this);
  if (!registry) return;
  // The number is the length of the name: "family_name_label" has 17 characters and
  // "typeface_name_label" below has 19, so it must change with the name. Unlike the single
  // outlets, these two names stand for many labels, which are gathered in an array and share one
  // pick action.
  registry->KOI_register_component_length_collector_action("family_name_label", 17, family_labels,
                                                            ZQ_SEL("HKFN_family_picked:"));
  registry->KOI_register_component_length_collector_action("typeface_name_label", 19, typeface_labels,
                                                            ZQ_SEL("HKFN_typeface_picked:"));
  // Outlets registered with a null action only show text; the ones with a selector also report the
  // user's changes.
  HK_register_panel_outlet(registry, "point_size_label", &point_size_label, nullptr);
  HK_register_panel_outlet(registry, "font_name_label", &font_name_label, nullptr);
  HK_register_panel_outlet(registry, "number_of_families_label", &number_of_families_label, nullptr);
  HK_register_panel_outlet(registry, "number_of_typefaces_label", &number_of_typefaces_label, nullptr);
  HK_register_panel_outlet(registry, "preferred_font_name_text_field", &preferred_name_field,
                           "HKFN_preferred_name_changed:");
  HK_register_panel_outlet(registry, "search_text_field", &search_field, "HK_search_changed:");
  // The slider, stepper and text field share one action. HKFN_point_size_changed tells them apart
  // by comparing the sender with these outlets, so it depends on all three being registered here.
  HK_register_panel_outlet(registry, "point_size_slider", &point_size_slider, "HKFN_point_size_changed:");
  HK_register_panel_outlet(registry, "point_size_stepper", &point_size_stepper, "HKFN_point_size_changed:");
  HK_register_panel_outlet(registry, "point_size_text_field", &point_size_field, "HKFN_point_size_changed:");
}

// ---- Opening and closing ----

uint8_t HKFN_Font_Selector::HK_run_for_control(ZQ_Root *control) {
  const HK_Panel_Run_Place place = HK_panel_run_place(control);
  // The pages are built on the first run only; later runs reuse them and just refresh what they
  // show.
  if (!is_built && !HK_build_panel()) return 0;
  HKF_Selector_Inspector_Background *presenter = HK_panel_background(this);
  if (presenter)
    for (ZQ_Root *document : {family_document, typeface_document, controls_document})
      if (document) presenter->KOT_adopt_controls_context_for(place.document, document);
  // Set before the panel is presented, because from now on HKFN_apply_font sends its action to
  // this control's target instead of looking for one through the application.
  client_control = control;
  KOT_update_labels();
  if (!presenter || !place.host_view) return 0;
  // The panel counts as presented, and becomes the page's input selector, only after the presenter
  // has agreed to show it.
  if (!presenter->KOT_present_at_in_view_mode(place.control_graphic, place.host_view, 1)) return 0;
  set_KOT_panel_subject(place.widget);
  HK_panel_do(place.page, "set_KOT_input_selector:", static_cast<ZQ_Root *>(this));
  presented = 1;
  return 1;
}

uint8_t HKFN_Font_Selector::HK_build_panel() {
  if (is_built) return 1;
  // The binder must be the panel's registry before KOT_register_outlets, which looks the registry
  // up and does nothing without one. The outlet names in turn must be registered before
  // HKFN_make_font_views, which connects the pages' named graphics through this same binder.
  auto *binder = (new HK_Template_Outlet_Binder)->KOI_init_with_owner_suffix_number(this, nullptr, get_KOT_variant());
  set_KOT_component_registry(binder);
  // Drops the reference from creation. The binder is still used below and is later reached through
  // the panel, so the panel has to keep it alive.
  binder->KOF_release();
  KOT_register_outlets();
  binder->KOI_sort_components();
  if (!HKFN_make_font_views()) return 0;
  is_built = 1;
  return 1;
}

uint8_t HKFN_Font_Selector::HKFN_make_font_views() {
  ZQ_Root *facility = HK_panel_user_facility(this);
  ZQ_Root **documents[3] = {&family_document, &typeface_document, &controls_document};
  ZQ_Root **views[3] = {&family_view, &typeface_view, &controls_view};
  for (uint32_t i = 0; i < 3; ++i) {
    // A template that can't be found is reported on the console and stops the build, since the
    // panel needs all three pages.
    KOF_String *path = HK_panel_template_path(facility, k_font_template_names[i]);
    if (!path) {
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("HK_build_panel"), this, KOF_note("Font selector editor tabloid not found."));
      return 0;
    }
    auto *document = static_cast<ZQPUBLIC_GraphicDocument *>(
        (new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(facility));
    *documents[i] = document;
    *views[i] = document->KOTN_load_from_data_controller_type_option(path, this, ZQPUBLIC_DOCUMENT_TYPE_PANEL, 1);
    if (!*views[i]) return 0;
  }
  // One container holds the three page views, so the presenter deals with a single content view
  // for the whole panel.
  auto *container = static_cast<KOI_View *>((new KOI_View)->KOF_init());
  container_view = container;
  container->set_KOI_auto_resizing_mask(18);
  auto place = [container](ZQ_Root *view_object, uint32_t mask) {
    auto *view = dynamic_cast<KOI_View *>(view_object);
    if (!view) return;
    view->set_KOI_auto_resizing_mask(mask);
    container->KOI_add_subview(view);
  };
  place(family_view, 34);
  place(typeface_view, 34);
  place(controls_view, 33);
  auto *binder = dynamic_cast<HK_Template_Outlet_Binder *>(get_KOT_component_registry());
  auto *presenter = (new HKF_Selector_Inspector_Background)
                        ->KOT_init_with_panel_user_facility(this, facility);
  // The panel takes the presenter as its owner before the creation reference is dropped, because
  // the lines below go on using it.
  set_KOT_owner(presenter);
  presenter->KOF_release();
  KOF_String *registry_name = binder ? binder->get_KOT_registry_name() : nullptr;
  presenter->KOT_load_background_for_kind_name(this, KOT_PANEL_BACKGROUND_FRAMED, registry_name);
  presenter->set_KOT_content_view(container);
  set_KOT_panel_view(container);
  const char *suffixes[3] = {"1", "2", "3"};
  for (uint32_t i = 0; i < 3; ++i) {
    KOT_View_Master *master = HK_panel_view_master(*views[i]);
    // Connecting happens here, after loading, by walking the page from its root layer; this is
    // where the registered outlets get their graphics.
    if (binder && master) binder->HK_connect_named_graphics_of(master->get_KOT_root_layer());
    std::string name = registry_name ? KOF_text(registry_name) : std::string();
    // The page names are the registry name plus a digit: a registry name of "fonts" gives
    // "fonts1", "fonts2" and "fonts3". The last argument is 1 for the two lists and 0 for the
    // controls page.
    ZQ_Ref<KOF_String> page_name(KOF_new_string(name + suffixes[i]));
    HK_prepare_panel_page(master, presenter->get_KOT_attachment_list(), page_name.get(), i < 2);
  }
  KOT_configure_controls();
  return 1;
}

// A full refresh from the current font, which also scrolls both lists to the selected rows.
void HKFN_Font_Selector::KOT_update_labels() { HKFN_select_font_scrolling(1); }

// The input selector of the controls page is asked first, so a selector opened from within this
// panel can be found through it. Only when that gives nothing is the name compared with the
// panel's own.
ZQ_Root *HKFN_Font_Selector::KOT_selector_with_registry_name(KOF_String *name) {
  if (!name) return nullptr;
  KOT_View_Master *master = HK_panel_view_master(controls_view);
  ZQ_Root *page = master ? static_cast<ZQ_Root *>(master->get_KOT_page_layer()) : nullptr;
  if (ZQ_Root *input = HK_panel_object(page, "get_KOT_input_selector")) {
    ZQ_Root *answer = nullptr;
    if (HK_panel_send(input, "KOT_selector_with_registry_name:", &answer, static_cast<ZQ_Root *>(name)) && answer)
      return answer;
  }
  auto *registry = dynamic_cast<KOT_Component_Registry *>(get_KOT_component_registry());
  KOF_String *own = registry ? registry->get_KOT_registry_name() : nullptr;
  // Lengths are compared before the bytes, so memcmp never reads past the shorter name and a mere
  // prefix doesn't match.
  if (own && own->length == name->length && std::memcmp(own->characters, name->characters, name->length) == 0)
    return this;
  return nullptr;
}

uint8_t HKFN_Font_Selector::KOT_finish_panel() { return HK_finish_value_panel(this); }

void HKFN_Font_Selector::KOT_close_panel() {
  // The control's session is ended while client_control still points to it; clearing the pointer
  // first would lose the control that has to be told.
  if (HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(client_control)) behaviour->HK_end_panel_session();
  client_control = nullptr;
  presented = 0;
  HK_close_value_panel(this);
}

void HKFN_Font_Selector::HK_panel_session_did_end(ZQ_Root *control) {
  // Only the end of the current client's session dismisses the panel. After KOT_close_panel the
  // client is null, so a late call for the old control is ignored.
  if (!control || control != client_control) return;
  if (KOT_Selector_Manager *manager = get_KOT_selector_manager()) manager->KOT_dismiss_selector(this);
}

// ---- Lists ----

KOF_Widestring_List *HKFN_Font_Selector::HKFN_shown_family_names() {
  KOT_Font_Family_Set *set = HKFN_family_set();
  if (!set) return nullptr;
  KOTN_Font_Manager *manager = set->get_KOT_font_manager();
  // The filtered list wins while a search is active, so a row number in the family list must be
  // looked up here and not in the full list of families.
  if (manager && manager->get_KOTN_filtered_families()) return manager->get_KOTN_filtered_families();
  return set->get_KOT_family_names();
}

void HKFN_Font_Selector::HKFN_rebuild_family_list() {
  // The old label is switched off and forgotten before the rows are made again, so no selection is
  // carried over to a row that may now show another family.
  font_label_state(selected_family_label, 0);
  selected_family_label = nullptr;
  selected_family = UINT32_MAX;
  for (uint32_t i = 0; i < family_labels->length; ++i) HK_panel_do(family_labels->elements[i], "set_KOT_execution_count:", uint32_t{0});
  // Must come before the animation step, during which the labels are bound again; otherwise the
  // old entries would stay in front and a row number would no longer match its array index.
  family_labels->KOF_remove_all_elements();
  // The family template's label program makes one label per family.
  if (KOT_View_Master *master = HK_panel_view_master(family_view))
    if (KOT_Animation_Layer *animation = master->get_KOT_animation_layer()) animation->KOT_perform_animation_step();
  show_count_texts();
}

void HKFN_Font_Selector::HKFN_rebuild_typeface_list() {
  font_label_state(selected_typeface_label, 0);
  selected_typeface_label = nullptr;
  for (uint32_t i = 0; i < typeface_labels->length; ++i)
    HK_panel_do(typeface_labels->elements[i], "set_KOT_execution_count:", uint32_t{0});
  typeface_labels->KOF_remove_all_elements();
  KOT_Font_Family_Set *set = HKFN_family_set();
  // The set has to switch family before the animation step below, because the typeface rows take
  // their names and their number from the set's selected family. An empty family name selects
  // none.
  if (set) set->KOT_select_family(family_name->length ? family_name : nullptr);
  if (KOT_View_Master *master = HK_panel_view_master(typeface_view))
    if (KOT_Animation_Layer *animation = master->get_KOT_animation_layer()) animation->KOT_perform_animation_step();
  KOF_Widestring_List *families = set ? set->get_KOT_family_names() : nullptr;
  // Starts as "none" and is set again only if the current font belongs to the family being shown.
  selected_typeface = UINT32_MAX;
  if (font && set) {
    const uint32_t family = font->get_KOT_family_index();
    KOF_Widestring *name = font_name_at(families, family);
    // The user can browse one family while the font is still from another. With a Courier font and
    // Helvetica picked in the list, the names differ and no typeface is lit, although an index
    // would exist in Courier.
    if (name && name->KOF_widestring_equals(family_name)) {
      const uint32_t typeface = set->KOT_typeface_index_of_font(font);
      KOF_Widestring_List *members = set->get_KOT_member_names();
      if (members && typeface < members->length) {
        selected_typeface = typeface;
        // The index is valid for the set but may have no label if the rows were not made, so the
        // label is looked up under its own check.
        if (typeface < typeface_labels->length) {
          selected_typeface_label = typeface_labels->elements[typeface];
          font_label_state(selected_typeface_label, 1);
        }
      }
    }
  }
  show_count_texts();
}

void HKFN_Font_Selector::show_count_texts() {
  KOT_Font_Family_Set *set = HKFN_family_set();
  KOTN_Font_Manager *manager = set ? set->get_KOT_font_manager() : nullptr;
  KOF_Widestring_List *filtered = manager ? manager->get_KOTN_filtered_families() : nullptr;
  // The count line: one, none (after the warning sign) or the number.
  std::string count_text;
  // The strings for none and many begin with a space because something is put before them: 12
  // filtered families read "12 Matching Families", while exactly one reads "One Matching Family"
  // with no number.
  const auto count_line = [&count_text](uint32_t n, const char *one, const char *none, const char *many) {
    if (n == 1) count_text.append(one);
    else if (n == 0) count_text.append(k_font_warning_sign).append(none);
    else count_text.append(font_count(n)).append(many);
  };
  if (filtered) {
    count_line(filtered->length, "One Matching Family", " No Matching Family", " Matching Families");
  } else {
    KOF_Widestring_List *all = set ? set->get_KOT_family_names() : nullptr;
    count_line(all ? all->length : 0, "One Family", " No Families", " Total Families");
  }
  HK_widestring_set(families_text, count_text);
  // Members count only while a family name is held; otherwise the line says that no font name is
  // selected, whatever the set still lists.
  KOF_Widestring_List *members = set && family_name->length ? set->get_KOT_member_names() : nullptr;
  if (members && members->length) HK_widestring_set(typefaces_text, "Number Of Typefaces: " + font_count(members->length));
  else HK_widestring_set(typefaces_text, "No Font Name Selected");
  HK_outlet_show_text(number_of_families_label, families_text);
  HK_outlet_show_text(number_of_typefaces_label, typefaces_text);
}

void HKFN_Font_Selector::HKFN_family_picked(ZQ_Root *label) { HKFN_pick_family_at_label(font_label_tag(label), label); }

void HKFN_Font_Selector::HKFN_typeface_picked(ZQ_Root *label) { HKFN_pick_typeface_at_label(font_label_tag(label), label); }

void HKFN_Font_Selector::HKFN_pick_family_at_label(uint32_t tag, ZQ_Root *label) {
  // Picking the lit row again only makes sure it stays lit and rebuilds nothing. A null label is
  // never taken for the selected one, so a pick by tag alone goes through.
  if (label && label == selected_family_label) {
    font_label_state(label, 1);
    return;
  }
  font_label_state(selected_family_label, 0);
  selected_family_label = label;
  font_label_state(label, 1);
  // The tag is a row of the list on show, so with a filter active row 0 is the first match, not
  // the first family of all. A tag out of range clears the family name and leaves no family
  // selected.
  KOF_Widestring *name = font_name_at(HKFN_shown_family_names(), tag);
  if (name) family_name->KOF_widestring_copy_from(name);
  else HK_widestring_set(family_name, "");
  selected_family = name ? tag : UINT32_MAX;
  // Comes last because it reads family_name to choose the set's family. No font is applied here:
  // that waits until a typeface is picked.
  HKFN_rebuild_typeface_list();
}

void HKFN_Font_Selector::HKFN_pick_typeface_at_label(uint32_t tag, ZQ_Root *label) {
  if (label && label == selected_typeface_label) {
    font_label_state(label, 1);
    return;
  }
  KOT_Font_Family_Set *set = HKFN_family_set();
  KOF_Widestring_List *fonts = set ? set->get_KOT_member_names() : nullptr;
  KOF_Widestring_List *typefaces = set ? set->get_KOT_member_display_names() : nullptr;
  // Both lists are checked before anything changes, since the font name and the shown typeface
  // name are read from the same index. A bad tag is logged and the earlier selection stays as it
  // was.
  if (!fonts || !typefaces || tag >= fonts->length || tag >= typefaces->length) {
    const std::string line = "Typeface selection: " + std::to_string(tag) + " out of range.\n";
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
    return;
  }
  font_label_state(selected_typeface_label, 0);
  selected_typeface_label = label;
  font_label_state(label, 1);
  selected_typeface = tag;
  // The member name is what the font is made from in HKFN_apply_font; the display name is kept
  // apart in typeface_name.
  font_name->KOF_widestring_copy_from(fonts->elements[tag]);
  typeface_name->KOF_widestring_copy_from(typefaces->elements[tag]);
  HKFN_update_font_labels();
  HKFN_apply_font(set);
}

void HKFN_Font_Selector::HKFN_select_font_scrolling(uint8_t scrolls) {
  KOT_Font_Family_Set *set = HKFN_family_set();
  KOF_Widestring_List *families = set ? set->get_KOT_family_names() : nullptr;
  // With no font the index is UINT32_MAX, so the lookup gives no name and the family is cleared.
  // That is a normal state, and the console line below is printed only when there is a font whose
  // family can't be found.
  const uint32_t family = font ? font->get_KOT_family_index() : UINT32_MAX;
  KOF_Widestring *name = font_name_at(families, family);
  if (name) {
    family_name->KOF_widestring_copy_from(name);
  } else {
    HK_widestring_set(family_name, "");
    if (font) {
      const std::string line = "Could not find family for index: " + std::to_string(family) + "\n";
      KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
    }
  }
  // Needs family_name set above, and leaves the set on the font's family, so the member names read
  // below belong to the right family.
  HKFN_rebuild_typeface_list();
  if (font) {
    // The font's size overrides whatever the panel held. If a size change could not be applied,
    // this brings the controls back to the size the font really has.
    point_size = font->get_KOT_font_size();
    if (font->get_KOT_font_name()) font_name->KOF_widestring_copy_from(font->get_KOT_font_name());
    KOF_Widestring_List *typefaces = set ? set->get_KOT_member_display_names() : nullptr;
    const uint32_t typeface = set ? set->KOT_typeface_index_of_font(font) : UINT32_MAX;
    if (KOF_Widestring *shown = font_name_at(typefaces, typeface)) {
      typeface_name->KOF_widestring_copy_from(shown);
    } else {
      const std::string line = "Could not find typeface for index: " + std::to_string(typeface) + " out of range.\n";
      KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
    }
  }
  HK_outlet_show_double(point_size_field, point_size);
  HK_panel_do(HK_panel_control_behaviour(point_size_slider), "set_HK_control_value:", double(point_size));
  if (HK_Control_Qualifier *stepper = HK_panel_control_behaviour(point_size_stepper)) {
    HK_panel_do(stepper, "set_HK_control_minimum:", HKFN_POINT_SIZE_MINIMUM);
    HK_panel_do(stepper, "set_HK_control_maximum:", HKFN_POINT_SIZE_MAXIMUM);
    HK_panel_do(stepper, "set_HK_control_value:", double(point_size));
  }
  selected_family = name ? family : UINT32_MAX;
  if (selected_family_label && font_label_tag(selected_family_label) != family) {
    font_label_state(selected_family_label, 0);
    selected_family_label = nullptr;
  }
  if (name && family < family_labels->length) {
    selected_family_label = family_labels->elements[family];
    font_label_state(selected_family_label, 1);
  }
  // Scrolling is asked for when the panel is refreshed as a whole, but not after a size change, so
  // the lists stay where the user left them while the size is adjusted.
  if (scrolls) {
    HK_panel_do(family_view, "KOI_scroll_rect_to_visible_of:", selected_family_label);
    HK_panel_do(typeface_view, "KOI_scroll_rect_to_visible_of:", selected_typeface_label);
  }
  HKFN_update_font_labels();
}

void HKFN_Font_Selector::HKFN_apply_search_text(KOF_Widestring *text) {
  KOT_Font_Family_Set *set = HKFN_family_set();
  if (!set) return;
  KOTN_Font_Manager *manager = set->get_KOT_font_manager();
  // The font manager is made on the first search or by the first list row, whichever comes first.
  // The local reference ends with this block, so the pointer is read back from the set that now
  // holds the manager.
  if (!manager) {
    ZQ_Ref<KOTN_Font_Manager> made(
        static_cast<KOTN_Font_Manager *>((new KOTN_Font_Manager)->KOTN_init_with_font_family_set(set)));
    set->set_KOT_font_manager(made.get());
    manager = set->get_KOT_font_manager();
  }
  font_label_state(selected_family_label, 0);
  selected_family_label = nullptr;
  manager->KOT_set_search_text(text);
  // The search text must be set first, because the rows made by the rebuild follow the manager's
  // filter.
  HKFN_rebuild_family_list();
  HKFN_update_font_labels();
  // No filtered list means the full list is back, so the current font's family is selected and
  // scrolled to again.
  if (!manager->get_KOTN_filtered_families()) HKFN_select_font_scrolling(1);
}

void HKFN_Font_Selector::HK_search_changed(ZQ_Root *sender) { HKFN_apply_search_text(HK_outlet_text(sender)); }

// ---- Labels ----

void HKFN_Font_Selector::configure_controls_once() {
  // Called on each label update but does its work once. The families label serves as the sign that
  // the outlets are connected; until it exists the flag stays 0 and a later call tries again.
  if (controls_configured || !number_of_families_label) return;
  controls_configured = 1;
  auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(this));
  auto *companion = facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion())
                             : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  // Every link up to the edit object may be missing. The formatters are then null and the fields
  // still get their format and font.
  ZQ_Root *integers = edit ? edit->get_KOT_integer_formatter() : nullptr;
  ZQ_Root *texts = edit ? edit->get_KOT_text_formatter() : nullptr;
  KOT_Font *shown = facility && facility->font_cover ? facility->font_cover->get_KOT_default_font() : nullptr;
  if (auto *field = dynamic_cast<KOI_Text_Field *>(point_size_field))
    field->KOI_update_to_format_type_font_formatter(2, shown, integers);
  for (ZQ_Root *outlet : {preferred_name_field, search_field})
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet)) field->KOI_update_to_format_type_font_formatter(1, shown, texts);
  if (auto *search = dynamic_cast<KOI_Text_Field *>(search_field)) {
    ZQ_Ref<KOF_Widestring> placeholder(HK_new_widestring("Family Name To Search"));
    search->KOI_update_to_placeholder_widestring(placeholder.get());
  }
  if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(point_size_stepper))) {
    stepper->set_HK_value_type(KOF_make_unit(1, 101));
    stepper->set_HK_formatter(integers);
    stepper->set_HK_is_integer(1);
    stepper->set_HK_value_owner(this);
    stepper->set_HK_control_minimum(HKFN_POINT_SIZE_MINIMUM);
    stepper->set_HK_control_maximum(HKFN_POINT_SIZE_MAXIMUM);
  }
  // In a local facility the preferred name can be seen but not edited.
  if (facility && facility->kind == KOT_FACILITY_LOCAL) HK_outlet_set_enabled(preferred_name_field, 0);
}

void HKFN_Font_Selector::HKFN_update_font_labels() {
  configure_controls_once();
  // The text to show is kept apart from font_name, so the words "No Font Name" never get into the
  // name that fonts are made from.
  if (font_name->length) font_name_text->KOF_widestring_copy_from(font_name);
  else HK_widestring_set(font_name_text, "No Font Name");
  HK_outlet_show_text(font_name_label, font_name_text);
  show_count_texts();
  if (font && font->get_KOT_preferred_name()) HK_outlet_show_text(preferred_name_field, font->get_KOT_preferred_name());
}

// ---- Point size ----

void HKFN_Font_Selector::refuse_point_size(const char *message) {
  last_message = message;
  HK_panel_report_message(this, message, point_size_field);
  // The size held was not touched, so showing it again replaces the refused entry with the last
  // good value.
  HK_outlet_show_double(point_size_field, point_size);
}

void HKFN_Font_Selector::HKFN_take_point_size_status(double value, uint32_t status) {
  // A warning status is let through on purpose: KOT_validate_text_for_control gives it for sizes
  // above the maximum, which are discouraged but allowed. Other non-zero statuses are refused, as
  // are NAN and infinity, which also stand for a control that gave no value.
  if (!std::isfinite(value) || (status != 0 && status != HKFN_POINT_SIZE_WARNING)) {
    refuse_point_size("The point size must be a valid positive decimal number.\n");
    return;
  }
  if (value <= 0) {
    refuse_point_size("The point size must be greater than zero.\n");
    return;
  }
  point_size = float(value);
  // The font is applied before the controls are refreshed, because the refresh takes the size from
  // the font. With a font of 16 and a new size of 24, refreshing first would put 16 back and lose
  // the 24.
  HKFN_apply_font(HKFN_family_set());
  HKFN_select_font_scrolling(0);
}

void HKFN_Font_Selector::HKFN_point_size_changed(ZQ_Root *sender) {
  if (!sender) return;
  if (sender == point_size_slider) {
    // The slider has no text that could fail to read, so its status is 0; the field reports its
    // formatter's status and the stepper its change kind. A control without a behaviour gives NAN
    // and is refused.
    HKFN_take_point_size_status(HK_panel_double(HK_panel_control_behaviour(sender), "get_HK_control_value", NAN), 0);
  } else if (sender == point_size_field) {
    HKFN_take_point_size_status(HK_outlet_double(sender),
                                HK_formatter_result_status(HK_panel_object(sender, "get_KOI_formatter")));
  } else if (sender == point_size_stepper) {
    HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(sender);
    HKFN_take_point_size_status(HK_panel_double(behaviour, "get_HK_control_value", NAN),
                                HK_panel_unsigned(behaviour, "get_HK_change_kind"));
  }
}

uint32_t HKFN_Font_Selector::KOT_validate_text_for_control(KOF_Widestring *text, ZQ_Root *control) {
  if (!control || (control != point_size_field && control != point_size_stepper)) return 0;
  ZQ_Root *formatter = font_control_formatter(this, control);
  const uint32_t status = HK_formatter_result_status(formatter);
  // The formatter's own complaint comes first; the range is looked at only when the text was read
  // without trouble.
  if (status != 0) return status;
  const double value = font_text_value(formatter, text);
  // Below the minimum is an error but above the maximum only a warning, and
  // HKFN_take_point_size_status relies on that difference to accept large sizes.
  if (!std::isfinite(value) || value < HKFN_POINT_SIZE_MINIMUM) return HKFN_POINT_SIZE_ERROR;
  if (value > HKFN_POINT_SIZE_MAXIMUM) return HKFN_POINT_SIZE_WARNING;
  return 0;
}

void HKFN_Font_Selector::KOT_write_validation_message_for_control(KOF_Widestring *message, ZQ_Root *control) {
  if (!message || !control || (control != point_size_field && control != point_size_stepper)) return;
  ZQ_Root *formatter = font_control_formatter(this, control);
  KOF_Widestring *typed = HK_outlet_text(point_size_field);
  const double value = font_text_value(formatter, typed);
  const char *text = nullptr;
  // The order of the tests picks the most exact sentence: -3 and 0 are also below the minimum, so
  // they must be caught before the "at least one" case. A value within the range leaves the
  // message as it was.
  if (!std::isfinite(value)) text = "The point size must be a valid number (typically between 1 and 256 points).";
  else if (value < 0) text = "The point size must be positive.";
  else if (value == 0) text = "The point size must not be zero.";
  else if (value < HKFN_POINT_SIZE_MINIMUM) text = "The point size must be at least one.";
  else if (value > HKFN_POINT_SIZE_MAXIMUM) text = "Recommending that the point size be less than 256 points.";
  if (text) HK_widestring_set(message, text);
}

void HKFN_Font_Selector::HKFN_preferred_name_changed(ZQ_Root *sender) {
  KOF_Widestring *text = HK_outlet_text(sender);
  // Writes into the font's own name string, so the change takes effect without making a new font
  // or sending an action. A font without such a string is left alone.
  if (font && text && font->preferred_name) font->preferred_name->KOF_widestring_copy_from(text);
}

// ---- Applying ----

void HKFN_Font_Selector::HKFN_apply_font(KOT_Font_Family_Set *family_set) {
  if (!family_set) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(this));
  KOT_Font_Cover *cover = facility ? facility->font_cover : KOT_Font_Cover::get_KOT_default_cover();
  ZQ_Root *target = nullptr;
  ZQ_Selector action = nullptr;
  if (client_control) {
    HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(client_control);
    target = behaviour ? behaviour->get_HK_target() : nullptr;
    action = behaviour ? behaviour->get_HK_action() : nullptr;
    // A client control with no target or action ends the call before a font is made, so the
    // selection and the current font stay unchanged. There is no fall back to the application's
    // target in this case.
    if (!target || !action) return;
  } else {
    action = ZQ_SEL("HKFN_change_font:");
    auto *delegate = facility ? dynamic_cast<KOT_Application_Helper *>(facility->get_KOT_application_delegate()) : nullptr;
    if (!delegate) delegate = KOT_Application_Helper::get_KOT_shared_application_helper();
    target = delegate ? delegate->KOT_target_for_action_from(action, family_set) : nullptr;
    if (!target) return;
  }
  KOT_Font *made = cover ? cover->KOT_font_named_size(font_name, point_size) : nullptr;
  if (!made) return;
  // The set must hold the new font before the action is sent, because the receiver is handed the
  // family set, not the font, and has to read the selection from it.
  family_set->KOI_set_selected_font_is_multiple(made, 0);
  font = family_set->KOT_selected_font_or(made);
  target->KOF_perform_selector_with_object(action, family_set);
}

// ---- The list templates' programs ----

namespace {

// The row height of the family and typeface lists.
constexpr double k_font_list_row = 20.0;

KOT_Graphic_Master *font_label_master(ZQ_Root *label) {
  auto *p = dynamic_cast<HK_Public_Graphic_Interface *>(label);
  return p ? p->get_KOT_graphic_master() : nullptr;
}

}  // namespace

ZQ_Root *HKFN_Font_Selector::updateFamilyLabel(ZQ_Root *label) { return update_list_label(label, 0); }
ZQ_Root *HKFN_Font_Selector::updateTypefaceLabel(ZQ_Root *label) { return update_list_label(label, 1); }

ZQ_Root *HKFN_Font_Selector::update_list_label(ZQ_Root *label, uint8_t typefaces) {
  KOT_Graphic_Master *master = font_label_master(label);
  KOT_Font_Family_Set *set = HKFN_family_set();
  if (!master || !set) return nullptr;
  KOTN_Font_Manager *manager = set->get_KOT_font_manager();
  if (!manager) {
    ZQ_Ref<KOTN_Font_Manager> made((new KOTN_Font_Manager)->KOTN_init_with_font_family_set(set));
    set->set_KOT_font_manager(made.get());
    manager = made.get();
  }
  KOT_Graphic_Script *script = master->get_KOT_script_part();
  // The program's recursion count is the row number: 0 for the first label, 1 for the next. It
  // decides the name, the position and the tag of the row.
  const uint32_t k = script ? script->get_KOT_recursion_count() : 0;
  const uint32_t count = typefaces ? (set->get_KOT_member_display_names() ? set->get_KOT_member_display_names()->length : 0)
                                   : manager->numberOfFamilies();
  // The walk starts over at the first label.
  if (k == 0) {
    if (typefaces) manager->typeface_index = 0;
    else manager->family_index = 0;
  }
  KOF_Widestring *name = nullptr;
  if (k < count) name = typefaces ? manager->typefaceNameForCurrentFamily() : manager->familyName();
  // A row without a name still gets its text set, to an empty string, so that the template's
  // sample text doesn't show when the list is empty.
  ZQ_Ref<KOF_Widestring> shown(HK_new_widestring(name ? HK_widestring_utf8(name) : std::string()));
  if (auto *source = dynamic_cast<HK_Label_Source *>(master->source_part)) source->HK_set_text(shown.get());
  if (!name) return nullptr;
  if (master->source_part && master->get_KOT_bounds_part()) {
    KOT_Rectangle frame = master->get_KOT_bounds_part()->get_KOT_frame_rectangle();
    const double height = frame.maximum.y - frame.minimum.y;
    // Rows go down from a fixed top, 20 units apart: family row 3 starts at 400 - 60 = 340 and
    // typeface row 2 at 270 - 40 = 230. The label keeps its own height, so one 18 high in family
    // row 3 spans 322 to 340; a label with no height gets 20.
    const double top = (typefaces ? 270.0 : 400.0) - k * k_font_list_row;
    frame.maximum.y = top;
    frame.minimum.y = top - (height > 0 ? height : k_font_list_row);
    master->source_part->HK_set_frame(frame);
    // The drawing part takes its data from the source part, so it is told to pull only after the
    // new frame is set there.
    if (master->draw_part) master->draw_part->HK_pull_source_data();
  }
  if (auto *binder = dynamic_cast<HK_Template_Outlet_Binder *>(KOT_panel_registry(this))) {
    ZQ_Ref<KOF_String> registration(KOF_new_string(typefaces ? "typeface_name_label" : "family_name_label"));
    // Binds the label under the name given in KOT_register_outlets, with its row number as the
    // tag. This ties it to the pick action, which later reads the tag to know the row picked.
    binder->KOI_connect_widget_named_tag(master, registration.get(), k);
  }
  // Null marks the last row and the manager is not moved on. With 3 names, rows 0 and 1 answer the
  // next name and row 2 answers null. Adding to k, not subtracting from count, keeps a count of 0
  // from wrapping around.
  if (k + 1 >= count) return nullptr;
  return typefaces ? manager->nextTypefaceNameForCurrentFamily() : manager->nextFamilyName();
}
