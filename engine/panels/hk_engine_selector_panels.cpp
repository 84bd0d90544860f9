/*
 * Supplies the engine's implementations of three kit panels: an alert, a data entry panel and an
 * information panel. One shared loader turns a template into a live panel: it registers the
 * outlets, loads the document, ties named graphics to the outlets and creates the presenter, which
 * becomes the panel's owner. The alert and the data panel are then run for a control: labels are
 * updated, the panel is presented over the control's page, and a panel session is opened on the
 * control that closing the panel ends. The alert also grows its layout to fit its message,
 * measuring from the frames it recorded at load. Loading has to come before running, because a run
 * without a presenter gives up and returns 0.
 */
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/controls/hk_public_graphic_interface.h"

#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/documents/hk_engine_preferences.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/panels/hk_template_outlet_binder.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/public/zqpublic_graphs.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <cmath>
#include <string>

ZQ_DEFINE_CLASS(HK_Alert_Selector, KOT_Alert_Selector, {}, {})
ZQ_DEFINE_CLASS(HK_Data_Selector_Editor, KOT_Enter_Data_Selector, {}, {})
ZQ_DEFINE_CLASS(HK_Information_Selector_Panel, KOT_Information_Selector, {}, {})

extern "C" void HK_engine_selector_panels_class_setup(int32_t phase) {
  // Registration happens in phase 1 alone, so calls for other phases leave the kit's
  // implementation classes as they are.
  if (phase != 1) return;
  KOT_Alert_Selector::set_KOT_implementation_class(HK_Alert_Selector::KOF_class_record());
  KOT_Enter_Data_Selector::set_KOT_implementation_class(HK_Data_Selector_Editor::KOF_class_record());
  KOT_Information_Selector::set_KOT_implementation_class(HK_Information_Selector_Panel::KOF_class_record());
}

// ---- What the panels share ----

namespace {

// The facility is reached through the panel's selector manager, so a panel without a manager
// yields null, as does a null panel.
ZQ_Root *panel_facility(KOT_Selector_Panel *panel) {
  KOT_Selector_Manager *manager = panel ? panel->get_KOT_selector_manager() : nullptr;
  return manager ? manager->get_KOT_user_facility() : nullptr;
}

KOT_View_Master *panel_view_master(KOT_Selector_Panel *panel) {
  return panel ? HK_panel_view_master(panel->get_KOT_panel_view()) : nullptr;
}

// Two casts have to succeed: the outlet must be a public graphic object, and its behaviour must be
// a control qualifier. Null or any other kind of object gives null, which is why callers can pass
// outlets the template left unconnected.
HK_Control_Qualifier *behaviour_of(ZQ_Root *public_object) {
  auto *p = dynamic_cast<HK_Public_Graphic_Interface *>(public_object);
  return p ? dynamic_cast<HK_Control_Qualifier *>(p->get_HK_control_behavior()) : nullptr;
}

// The graphic a panel's outlet shows: the graphic itself, a public
// object's graphic or a kit view's adapter graphic.
KOT_Graphic_Master *graphic_of_outlet(ZQ_Root *outlet) {
  // The direct cast is tried first, then the two wrappers. An outlet of none of these kinds, or a
  // null one, gives null.
  if (auto *master = dynamic_cast<KOT_Graphic_Master *>(outlet)) return master;
  if (auto *p = dynamic_cast<HK_Public_Graphic_Interface *>(outlet)) return p->get_KOT_graphic_master();
  if (auto *view = dynamic_cast<KOI_View *>(outlet)) return dynamic_cast<KOT_Graphic_Master *>(view->get_KOI_adapter());
  return nullptr;
}

// A graphic without a bounds part reads as an all-zero rectangle, so sizes computed from it come
// out as 0.
KOT_Rectangle frame_of(KOT_Graphic_Master *graphic) {
  return graphic && graphic->bounds_part ? graphic->bounds_part->get_KOT_frame_rectangle() : KOT_Rectangle{};
}

// Places the graphic in the frame (its kit view, if it has one, follows).
void place_graphic(KOT_Graphic_Master *graphic, KOT_Rectangle frame) {
  // The source part holds the new frame and the draw part is refreshed from it, so the frame has
  // to be set before the pull. Without a source part nothing moves.
  if (!graphic || !graphic->source_part) return;
  graphic->source_part->HK_set_frame(frame);
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
}

// Shifts both edges by the same amount, so the height is kept.
KOT_Rectangle raised(KOT_Rectangle r, double dy) { return {{r.minimum.x, r.minimum.y + dy}, {r.maximum.x, r.maximum.y + dy}}; }
// Moves the maximum y edge alone; the minimum corner stays put and the height increases by dy.
KOT_Rectangle grown_up(KOT_Rectangle r, double dy) { return {r.minimum, {r.maximum.x, r.maximum.y + dy}}; }

// The lines a text takes wrapped at words to the width in the font (a
// word wider than the width takes a line of its own); line ends break.
uint32_t wrapped_lines(KOT_Font *font, const std::string &text, double width) {
  // Each pass of the outer loop handles one paragraph and counts at least one line for it. An
  // empty text therefore takes 1 line, and "a\n" takes 2, since the loop also runs when the
  // position equals the text's size.
  uint32_t lines = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string paragraph = text.substr(at, end - at);
    ++lines;
    std::string line;
    size_t from = 0;
    while (from < paragraph.size()) {
      size_t space = paragraph.find(' ', from);
      if (space == std::string::npos) space = paragraph.size();
      const std::string word = paragraph.substr(from, space - from);
      from = space + 1;
      // Neighbouring spaces produce empty words, which are skipped; a run of spaces is thus
      // measured as a single space.
      if (word.empty()) continue;
      const std::string longer = line.empty() ? word : line + " " + word;
      ZQ_Ref<KOF_Widestring> measured((new KOF_Widestring)->KOF_init_from_utf8(longer));
      // The first word of a line is accepted without measuring, so a word that is too wide does
      // not leave an empty line before it. With room for two words, "aa bb cc" fills the first
      // line with "aa bb", and "cc" raises the count to 2.
      if (line.empty() || font->KOT_width_of_text(measured.get()) <= width) {
        line = longer;
      } else {
        ++lines;
        line = word;
      }
    }
    at = end + 1;
  }
  return lines;
}

void panel_report_missing(ZQ_Root *panel, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(ZQ_SEL("KOT_load_interface:"),
                                                                                      panel, KOF_note(note));
}

}  // namespace

// The presenter is stored as the panel's owner by HK_load_panel_template; before a successful
// load, or with an owner of another class, the result is null.
HKF_Selector_Inspector_Background *HK_panel_background(KOT_Selector_Panel *panel) {
  return panel ? dynamic_cast<HKF_Selector_Inspector_Background *>(panel->get_KOT_owner()) : nullptr;
}

// Returns 1 once the panel has its view, presenter and configured controls, and 0 if the template
// has no path or gives no view. The background is passed as a pointer to the outlet's variable,
// because that variable is filled during this call.
uint8_t HK_load_panel_template(KOT_Selector_Panel *panel, KOF_String *name, const char *missing,
                               uint32_t background_kind, ZQ_Root **background_graphic) {
  ZQ_Root *facility = panel_facility(panel);
  KOF_String *path = HK_panel_template_path(facility, name ? KOF_text(name).c_str() : nullptr);
  // A template that cannot be found is reported on the console with the caller's note; a document
  // that yields no view further down returns 0 without a note.
  if (!path) {
    panel_report_missing(panel, missing);
    return 0;
  }
  auto *document = static_cast<ZQPUBLIC_GraphicDocument *>(
      (new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(facility));
  // The panel's controls context takes its own hold on the document, so the reference from
  // creation can be given up while the document is still used below.
  ZQ_assign_retained(panel->controls_context, static_cast<ZQ_Root *>(document));
  document->KOF_release();
  // The binder comes before the base's registration, which keeps it.
  auto *binder = (new HK_Template_Outlet_Binder)->KOI_init_with_owner_suffix_number(panel, nullptr,
                                                                                    panel->get_KOT_variant());
  panel->set_KOT_component_registry(binder);
  binder->KOF_release();
  // Outlets are registered through the panel's override and then sorted, both before the document
  // loads, so the complete list of names is in place when the template's objects arrive.
  panel->KOT_register_outlets();
  binder->KOI_sort_components();
  auto *view = dynamic_cast<KOI_View *>(
      document->KOTN_load_from_data_controller_type_option(path, panel, ZQPUBLIC_DOCUMENT_TYPE_PANEL, 1));
  if (!view) return 0;
  view->set_KOI_auto_resizing_mask(18);
  view->set_KOI_does_autoresizes_subviews(0);
  panel->set_KOT_panel_view(view);
  KOT_View_Master *loaded = HK_panel_view_master(view);
  // Graphics are matched to outlets by name from the root layer of the loaded view; a view without
  // a master passes null here.
  binder->HK_connect_named_graphics_of(loaded ? loaded->get_KOT_root_layer() : nullptr);
  auto *presenter = (new HKF_Selector_Inspector_Background)->KOT_init_with_panel_user_facility(panel, facility);
  // The presenter is still used after the release below, so this code depends on the panel's owner
  // slot keeping it alive.
  panel->set_KOT_owner(presenter);
  presenter->KOF_release();
  presenter->KOT_load_background_for_kind_name(panel, background_kind, binder->get_KOT_registry_name());
  presenter->set_KOT_content_view(view);
  KOT_View_Master *master = HK_panel_view_master(view);
  HK_prepare_panel_page(master, presenter->get_KOT_attachment_list(), binder->get_KOT_registry_name(), false);
  // The outlet's variable is read here and not earlier, since it receives its graphic while the
  // template is being loaded and connected.
  HK_clear_panel_fills(background_graphic ? *background_graphic : nullptr, master);
  // Comes last so that the panel's controls are configured with outlets, view and presenter all in
  // place.
  panel->KOT_configure_controls();
  return 1;
}

// Walks from a control's behaviour to the page it sits on. Each step tolerates null, so a control
// that is not on a page gives a place whose later fields are null instead of failing.
HK_Panel_Run_Place HK_panel_run_place(ZQ_Root *behaviour_object) {
  HK_Panel_Run_Place place;
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(behaviour_object);
  KOT_Graphic_Master *control = behaviour ? behaviour->get_HK_control_graphic() : nullptr;
  KOT_Graphic_Master *owner = control ? control->get_KOT_owner_graphic() : nullptr;
  // The control graphic's own owner is preferred; the behaviour's owner graphic stands in when the
  // control has no graphic or its graphic has no owner.
  if (!owner && behaviour) owner = behaviour->get_HK_owner_graphic();
  auto *widget = owner ? dynamic_cast<KOT_View_Master *>(owner->get_KOT_widget()) : nullptr;
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  place.control_graphic = control;
  place.widget = widget;
  place.page = page;
  place.host_view = page ? page->get_KOT_host_view() : nullptr;
  place.document = page ? page->get_KOT_document() : nullptr;
  return place;
}

// ---- The alert ----

HK_Alert_Selector *HK_Alert_Selector::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                           uint32_t code) {
  KOT_Alert_Selector::KOT_init_with_selector_manager_variant(manager, code);
  background_graphic = nullptr;
  run_control = nullptr;
  return this;
}

void HK_Alert_Selector::KOT_register_outlets() {
  KOT_Alert_Selector::KOT_register_outlets();
  if (KOT_Component_Registry *registry = KOT_panel_registry(this)) {
    // The number after each name is its length in characters, 18 for this one and 20 for the
    // button titles, and must be changed together with the name.
    registry->KOI_register_component_length_outlet_action("background_graphic", 18, &background_graphic, nullptr);
    registry->KOI_register_component_length_outlet_action("alert_1_button_title", 20, &first_button_label, nullptr);
    registry->KOI_register_component_length_outlet_action("alert_2_button_title", 20, &second_button_label, nullptr);
    registry->KOI_register_component_length_outlet_action("alert_3_button_title", 20, &third_button_label, nullptr);
  }
}

void HK_Alert_Selector::KOT_configure_controls() { KOT_Alert_Selector::KOT_configure_controls(); }

uint8_t HK_Alert_Selector::KOT_load_interface(KOF_String *template_name) {
  // Nothing below runs if the template fails to load, so the recorded layout keeps its earlier
  // values in that case.
  if (!HK_load_panel_template(this, template_name, "Alert selector editor tabloid not found.",
                              KOT_PANEL_BACKGROUND_FRAMED, &background_graphic))
    return 0;
  for (ZQ_Root *button : {first_button, second_button, third_button})
    if (HK_Control_Qualifier *b = behaviour_of(button)) b->set_HK_disabled_look(1);
  // The first button's owner graphic becomes the page's root layer, and this is done before the
  // theme update so that the update works on the final layer.
  HK_Control_Qualifier *first = behaviour_of(first_button);
  KOT_Graphic_Master *layer = first ? first->get_HK_owner_graphic() : nullptr;
  KOT_View_Master *master = panel_view_master(this);
  auto *page = master ? dynamic_cast<HK_Page_Layer *>(master->get_KOT_page_layer()) : nullptr;
  if (layer && page) page->set_HK_root_layer(layer);
  if (page) page->KOT_update_interface_theme();
  // The template's layout, which the message's room changes.
  frame_graphic = graphic_of_outlet(background_graphic);
  title_graphic = graphic_of_outlet(title_label);
  indicator_master = graphic_of_outlet(indicator_graphic);
  message_graphic = graphic_of_outlet(message_label);
  // These frames are the fixed baseline for HK_fit_page_to_message. Every fit starts from them and
  // not from the current frames, so repeated messages do not add up their growth.
  frame_rectangle = frame_of(frame_graphic);
  title_rectangle = frame_of(title_graphic);
  indicator_rectangle = frame_of(indicator_master);
  message_rectangle = frame_of(message_graphic);
  auto *view = dynamic_cast<KOI_View *>(get_KOT_panel_view());
  // Stays 0 without a view, which turns off the fitting and sends KOT_preferred_panel_size to the
  // base class.
  template_height = view ? view->get_KOI_frame().maximum.y - view->get_KOI_frame().minimum.y : 0;
  message_growth = 0;
  // The outlet has served its purpose once frame_graphic is resolved from it; later layout goes
  // through frame_graphic.
  background_graphic = nullptr;
  return 1;
}

// Gives the height the message needs at the template's label width. A label without a font, no
// message or a label without width gives 0, which the caller treats as no growth.
double HK_Alert_Selector::HK_message_height() {
  auto *label = dynamic_cast<KOI_Label *>(message_label);
  KOT_Font *font = label ? label->get_KOI_content_text_font() : nullptr;
  const double width = message_rectangle.maximum.x - message_rectangle.minimum.x;
  if (!font || !message_string || !(width > 0)) return 0;
  // A little narrower than the label and a little taller than the font's
  // line: a front end that breaks lines by its own measure of the words
  // (a browser) still finds room for every line.
  const double wrap = width - 8;
  ZQ_Ref<KOF_Widestring> sample((new KOF_Widestring)->KOF_init_from_utf8("Ag"));
  // The line height is the larger of the measured sample and 1.25 times the font size: at size 12
  // it is at least 15.
  const double line = std::max(font->KOT_size_of_text(sample.get()).y, 1.25 * font->get_KOT_font_size());
  const uint32_t lines = wrapped_lines(font, message_string->KOF_utf8_value(), wrap);
  // Three lines of 15 give 3 * 15 + 4 = 49.
  return lines * line + 4;
}

// Growth is the extra height over the template, not over the last message. With a room of 32, a
// needed height of 49 gives a growth of 17; a following message that needs 20 gives 0, and the
// panel returns to its template height.
void HK_Alert_Selector::HK_fit_page_to_message() {
  if (!message_graphic || !(template_height > 0)) return;
  const double room = message_rectangle.maximum.y - message_rectangle.minimum.y;
  const double growth = std::max(0.0, std::ceil(HK_message_height() - room));
  // Both values are whole numbers from the rounding above, so the exact comparison is reliable and
  // an unchanged growth skips the whole layout.
  if (growth == message_growth) return;
  message_growth = growth;
  // The message and the frame extend upwards from their lower edges, while the title and the
  // indicator move up by the same amount and keep their size. Graphics that are not handled here,
  // such as the buttons, stay where the template put them.
  place_graphic(message_graphic, grown_up(message_rectangle, growth));
  place_graphic(title_graphic, raised(title_rectangle, growth));
  place_graphic(indicator_master, raised(indicator_rectangle, growth));
  place_graphic(frame_graphic, grown_up(frame_rectangle, growth));
  // The page follows its view; the presenter lays its container out again
  // for the view's new size when it next presents it.
  if (auto *view = dynamic_cast<KOI_View *>(get_KOT_panel_view())) {
    const KOT_Rectangle frame = view->get_KOI_frame();
    // The height is rebuilt from template_height plus the growth, while the view's current origin
    // and width are kept, so this too can shrink the view back.
    view->KOI_update_to_frame({frame.minimum, {frame.maximum.x, frame.minimum.y + template_height + growth}});
    if (HKF_Selector_Inspector_Background *owner = HK_panel_background(this)) owner->set_KOT_content_view(view);
  }
}

KOT_Point HK_Alert_Selector::KOT_preferred_panel_size() {
  auto *view = dynamic_cast<KOI_View *>(get_KOT_panel_view());
  // With a loaded template the size is the view's current one, including any growth, so the labels
  // have to be updated before this is asked.
  if (!view || !(template_height > 0)) return KOT_Alert_Selector::KOT_preferred_panel_size();
  const KOT_Rectangle frame = view->get_KOI_frame();
  return {frame.maximum.x - frame.minimum.x, frame.maximum.y - frame.minimum.y};
}

void HK_Alert_Selector::KOT_update_labels() {
  KOT_Alert_Selector::KOT_update_labels();
  ZQ_Root *buttons[] = {first_button, second_button, third_button};
  ZQ_Root *labels[] = {first_button_label, second_button_label, third_button_label};
  KOF_Widestring *texts[] = {first_button_title, second_button_title, third_button_title};
  // Button, label and title share an index, so the three arrays must stay in the same order.
  for (int i = 0; i < 3; ++i) {
    HK_Control_Qualifier *b = behaviour_of(buttons[i]);
    // A separate title label is written unless the button has an HK_Button_Behavior, which
    // receives the title itself below. This comes before the null check so that a label without a
    // usable button still gets its text.
    if (auto *label = dynamic_cast<ZQPUBLIC_Label *>(labels[i]); label && !dynamic_cast<HK_Button_Behavior *>(b))
      label->updateToWidestringValue(texts[i]);
    if (!b) continue;
    if (auto *button = dynamic_cast<HK_Button_Behavior *>(b)) {
      button->set_HK_title(texts[i]);
      button->HK_update_state(0);
    }
    // A button with no title or an empty one is disabled; an alert with two titles thus leaves its
    // third button inactive.
    b->set_HK_control_enabled(texts[i] && texts[i]->length ? 1 : 0);
  }
  // Runs after the base class has updated the labels, and may change the view's size.
  HK_fit_page_to_message();
}

void HK_Alert_Selector::HK_activate_default_button() {
  // The default button is installed for focus mode 1 alone; in other modes the call does nothing.
  if (focus_mode != 1) return;
  if (HK_Control_Qualifier *b = behaviour_of(first_button)) b->HK_install_in_edit_part();
}

// Returns 1 when the alert is presented, 0 without a presenter, and otherwise whatever the
// presenter answered. Subject, input selector and panel session are set up after a successful
// presentation only.
uint8_t HK_Alert_Selector::HK_run_for_control(ZQ_Root *control) {
  run_control = control;
  HKF_Selector_Inspector_Background *owner = HK_panel_background(this);
  KOT_View_Master *own = panel_view_master(this);
  if (KOT_Page_Layer *page = own ? own->get_KOT_page_layer() : nullptr) {
    page->KOT_update_interface_theme();
    // The panel's own page takes its selector manager from the presenter; if the attachment list
    // is not a selector manager, the cast hands over null.
    if (owner) page->set_KOT_selector_manager(dynamic_cast<KOT_Selector_Manager *>(owner->get_KOT_attachment_list()));
  }
  const HK_Panel_Run_Place place = HK_panel_run_place(control);
  if (!owner) return 0;
  owner->KOT_adopt_controls_context_for(place.document, get_KOT_controls_context());
  // Selectors already open on the control's page are dismissed before the alert is shown and
  // before it becomes that page's input selector.
  if (auto *page = dynamic_cast<KOT_Page_Layer *>(place.page)) page->KOT_dismiss_selectors();
  // This may grow the view, so it has to precede the size request two lines down; otherwise the
  // presenter would be given the size for the previous message.
  KOT_update_labels();
  owner->set_KOT_focus_mode(focus_mode);
  // The value passed is a width and height, not a position.
  owner->set_KOT_anchor_point(KOT_preferred_panel_size());
  const uint8_t presented = owner->KOT_present_at_in_view_mode(place.control_graphic, place.host_view, 1);
  if (presented != 1) return presented;
  subject = place.widget;
  if (auto *page = dynamic_cast<KOT_Page_Layer *>(place.page)) page->set_KOT_input_selector(this);
  HK_activate_default_button();
  // Opens the session that KOT_close_panel ends through run_control.
  if (auto *b = dynamic_cast<HK_Control_Qualifier *>(control)) b->HK_begin_panel_session();
  // The animation of the panel's own page is started for the enter variant alone, once the panel
  // is presented.
  if (variant == KOT_PANEL_VARIANT_ENTER)
    if (KOT_Animation_Layer *animation = own ? own->get_KOT_animation_layer() : nullptr) {
      animation->set_KOT_is_animating(1);
      animation->KOT_start_animation();
    }
  return 1;
}

void HK_Alert_Selector::KOT_close_panel() {
  // Closing may drop the last outside reference to the panel, and members are still used after the
  // base call, so the panel holds itself until the method returns.
  ZQ_Ref<KOT_Selector_Panel> keep = ZQ_Ref<KOT_Selector_Panel>::retaining(this);
  if (HK_Control_Qualifier *b = behaviour_of(first_button)) b->HK_set_tracking(0);
  KOT_Alert_Selector::KOT_close_panel();
  if (auto *b = dynamic_cast<HK_Control_Qualifier *>(run_control)) b->HK_end_panel_session();
  // Cleared so that a second close does not end the same session again.
  run_control = nullptr;
}

// ---- The data selector editor ----

HK_Data_Selector_Editor *HK_Data_Selector_Editor::KOT_init_with_selector_manager_variant(
    KOT_Selector_Manager *manager, uint32_t code) {
  KOT_Enter_Data_Selector::KOT_init_with_selector_manager_variant(manager, code);
  background_graphic = nullptr;
  panel_session = nullptr;
  return this;
}

// The template name is a string the editor created for itself in KOT_load_interface, so it is
// released here.
HK_Data_Selector_Editor::~HK_Data_Selector_Editor() { ZQ_RELEASE(loaded_template); }

void HK_Data_Selector_Editor::KOT_register_outlets() {
  KOT_Enter_Data_Selector::KOT_register_outlets();
  if (KOT_Component_Registry *registry = KOT_panel_registry(this))
    registry->KOI_register_component_length_outlet_action("background_graphic", 18, &background_graphic, nullptr);
}

void HK_Data_Selector_Editor::KOT_configure_controls() { KOT_Enter_Data_Selector::KOT_configure_controls(); }

uint8_t HK_Data_Selector_Editor::KOT_load_interface(KOF_String *template_name) {
  // The previous copy is given up before a new one is made, so loading again does not leak it. The
  // name is remembered even if the load then fails.
  ZQ_RELEASE(loaded_template);
  if (template_name) loaded_template = KOF_new_string(KOF_text(template_name));
  return HK_load_panel_template(this, template_name, "Data selector editor tabloid not found.",
                                KOT_PANEL_BACKGROUND_FRAMED, &background_graphic);
}

void HK_Data_Selector_Editor::HK_activate_default_button() {
  if (focus_mode != 1) return;
  if (HK_Control_Qualifier *b = behaviour_of(enter_button)) b->HK_install_in_edit_part();
}

// Follows the same order as the alert's run, with one more step: the data field may receive the
// keyboard focus. The results mean the same: 1 when presented, 0 without a presenter, otherwise
// the presenter's answer.
uint8_t HK_Data_Selector_Editor::HK_run_for_control(ZQ_Root *control) {
  panel_session = control;
  HKF_Selector_Inspector_Background *owner = HK_panel_background(this);
  KOT_View_Master *own = panel_view_master(this);
  if (KOT_Page_Layer *page = own ? own->get_KOT_page_layer() : nullptr) {
    page->KOT_update_interface_theme();
    if (owner) page->set_KOT_selector_manager(dynamic_cast<KOT_Selector_Manager *>(owner->get_KOT_attachment_list()));
  }
  if (!owner) return 0;
  const HK_Panel_Run_Place place = HK_panel_run_place(control);
  owner->KOT_adopt_controls_context_for(place.document, get_KOT_controls_context());
  if (auto *page = dynamic_cast<KOT_Page_Layer *>(place.page)) page->KOT_dismiss_selectors();
  // Labels come before the size request below, so the presenter is given the panel's size with its
  // current texts.
  KOT_update_labels();
  owner->set_KOT_focus_mode(focus_mode);
  owner->set_KOT_anchor_point(KOT_preferred_panel_size());
  const uint8_t presented = owner->KOT_present_at_in_view_mode(place.control_graphic, place.host_view, 1);
  if (presented != 1) return presented;
  auto *facility = dynamic_cast<KOT_User_Facility *>(panel_facility(this));
  ZQ_Root *traits = facility ? facility->get_KOT_client_traits() : nullptr;
  uint8_t suppress = 0;
  if (traits) {
    // The trait is looked up by name and asked for only if the client's object responds to it;
    // without traits or a response, suppress stays 0 and the field gets the focus.
    ZQ_Selector selector = KOF_selector_from_name("get_KOT_does_suppress_auto_focus");
    if (traits->KOF_responds_to_selector(selector)) traits->KOF_perform_selector_with_arguments(selector, "C", nullptr, &suppress);
  }
  // The window can accept the field as first responder now that the panel has been presented; a
  // field that is not a kit view, or has no window, is skipped.
  if (data_field && !suppress)
    if (auto *field = dynamic_cast<KOI_View *>(data_field))
      if (auto *window = dynamic_cast<KOI_Window *>(field->get_KOI_window())) window->KOI_update_to_first_responder(field);
  subject = place.widget;
  if (auto *page = dynamic_cast<KOT_Page_Layer *>(place.page)) page->set_KOT_input_selector(this);
  HK_activate_default_button();
  if (auto *b = dynamic_cast<HK_Control_Qualifier *>(control)) b->HK_begin_panel_session();
  return 1;
}

void HK_Data_Selector_Editor::KOT_close_panel() {
  // The panel keeps itself alive here, since panel_session is read after the base class has closed
  // it.
  ZQ_Ref<KOT_Selector_Panel> keep = ZQ_Ref<KOT_Selector_Panel>::retaining(this);
  KOT_Enter_Data_Selector::KOT_close_panel();
  ZQ_Root *session = panel_session;
  // The member is cleared before the session is ended, so a close triggered from within that call
  // finds no session and does not end it twice.
  panel_session = nullptr;
  if (auto *b = dynamic_cast<HK_Control_Qualifier *>(session)) b->HK_end_panel_session();
}

// ---- The information panel ----

HK_Information_Selector_Panel *HK_Information_Selector_Panel::KOT_init_with_selector_manager_variant(
    KOT_Selector_Manager *manager, uint32_t code) {
  KOT_Information_Selector::KOT_init_with_selector_manager_variant(manager, code);
  background_graphic = nullptr;
  return this;
}

void HK_Information_Selector_Panel::KOT_register_outlets() {
  KOT_Information_Selector::KOT_register_outlets();
  if (KOT_Component_Registry *registry = KOT_panel_registry(this))
    registry->KOI_register_component_length_outlet_action("background_graphic", 18, &background_graphic, nullptr);
}

void HK_Information_Selector_Panel::KOT_configure_controls() { KOT_Information_Selector::KOT_configure_controls(); }

// Picks how the panel is dismissed from the engine's preferences: a setting of exactly 1 selects
// the secondary dismissal, and any other value, or preferences that cannot be reached, gives 0.
void HK_Information_Selector_Panel::KOT_prepare_panel() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(panel_facility(this));
  // A panel without a facility of its own falls back to the shared one.
  if (!facility) facility = KOT_User_Facility::get_KOT_shared_user_facility();
  auto *companion = facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion())
                             : nullptr;
  auto *preferences =
      companion ? dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_application_edit_object()) : nullptr;
  set_KOT_dismiss_kind(preferences && preferences->get_HK_does_use_information_selector() == 1 ? uint32_t{KOT_DISMISS_SECONDARY}
                                                                                             : 0);
}

uint8_t HK_Information_Selector_Panel::KOT_load_interface(KOF_String *template_name) {
  if (!HK_load_panel_template(this, template_name, "Information selector editor tabloid not found.",
                              KOT_PANEL_BACKGROUND_NOTE, &background_graphic))
    return 0;
  KOT_View_Master *master = panel_view_master(this);
  // The note's page is set to take no events, which is done here because the page exists only
  // after the template has loaded.
  if (KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr) page->set_KOT_event_mode(KOT_EVENT_MODE_NONE);
  return 1;
}
