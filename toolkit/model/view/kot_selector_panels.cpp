/*
 * Implements seven small pop-up panels over a shared base: they fill labels from owned strings,
 * work out a size from the text's measurements and hand themselves to a presenter. Outlets are
 * registered by name, so the control fields stay null until a template connects them, and the
 * helpers accept null controls. For the data and alert panels a presentation runs in a fixed
 * order: adopt the target view's context, update labels, set the size, present, then become the
 * target's input selector. Answers leave through a client object or a callback, and closing drops
 * that link. The number and colour panels also keep an unowned shared instance.
 */
#include "toolkit/model/view/kot_selector_panels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/view/internal/kot_view_support.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

namespace {

// Reported by the base versions of methods that a concrete panel has to supply; they report and
// then return without doing any work.
constexpr const char *k_panels_overload = "This method always needs to be overloaded.";
constexpr uint32_t k_panels_string_capacity = 128;
constexpr uint32_t k_panels_button_title_capacity = 648;
constexpr uint32_t k_panels_readout_capacity = 1024;
// Label codes the panels set: centred text, word wrapping.
constexpr uint32_t k_panels_centred = 3;
// Used for the read-out's label alone; the title and message labels of the other panels are
// centred.
constexpr uint32_t k_panels_left = 1;
constexpr uint32_t k_panels_word_wrap = 1;
// The alert's fixed width, and also the width at which its message is taken to wrap when the label
// has no usable frame.
constexpr double k_panels_alert_width = 300.0;

KOF_Widestring *panels_new_widestring(uint32_t capacity) {
  return (new KOF_Widestring)->KOF_init_with_capacity(capacity);
}

// Copies into the existing target object, so pointers held to it stay valid. A null source empties
// the target instead of leaving the earlier text in place.
void panels_copy_widestring(KOF_Widestring *target, KOF_Widestring *source) {
  if (!target) return;
  if (source) {
    target->KOF_widestring_copy_from(source);
  } else {
    target->KOF_remove_all_elements();
  }
}

// The font a label or text field draws with; nil for anything else.
KOT_Font *panels_font_of(ZQ_Root *control) {
  // Buttons fall through to the null at the end, so panels_text_size gives them 0 by 0; the panels
  // allow for a button by its frame height instead.
  if (auto *label = dynamic_cast<KOI_Label *>(control)) return label->get_KOI_content_text_font();
  if (auto *field = dynamic_cast<KOI_Text_Field *>(control)) return field->KOI_content_text_font;
  return nullptr;
}

// Width and height of a text in a control's font; 0 for a missing control
// or font.
KOT_Point panels_text_size(ZQ_Root *control, KOF_Widestring *text) {
  KOT_Font *font = panels_font_of(control);
  if (!font || !text) return {0, 0};
  return font->KOT_size_of_widestring(text);
}

// The height of a control's graphic's frame rectangle (0 when unknown).
double panels_control_frame_height(ZQ_Root *control) {
  // Goes from the control to its adapter graphic and asks that for its bounds part by name; a
  // break anywhere in the chain gives 0. A difference that is not finite, as infinite corners
  // would give, also becomes 0, so it cannot spread into the panel's size.
  auto *view = dynamic_cast<KOI_View *>(control);
  ZQ_Root *graphic = view ? view->get_KOI_adapter() : nullptr;
  auto *bounds = dynamic_cast<KOT_Graphic_Bounds_Part *>(kot_view_get_object(graphic, "get_KOT_bounds_part"));
  if (!bounds) return 0;
  const KOT_Rectangle frame = bounds->get_KOT_frame_rectangle();
  const double height = frame.maximum.y - frame.minimum.y;
  return std::isfinite(height) ? height : 0;
}

// The width of a control's graphic's frame rectangle (0 when unknown).
double panels_control_frame_width(ZQ_Root *control) {
  // Follows the same chain as the height, but also turns a negative width into 0. The alert relies
  // on this: it divides by the width, and takes 0 to mean that it must use its default one.
  auto *view = dynamic_cast<KOI_View *>(control);
  ZQ_Root *graphic = view ? view->get_KOI_adapter() : nullptr;
  auto *bounds = dynamic_cast<KOT_Graphic_Bounds_Part *>(kot_view_get_object(graphic, "get_KOT_bounds_part"));
  if (!bounds) return 0;
  const KOT_Rectangle frame = bounds->get_KOT_frame_rectangle();
  const double width = frame.maximum.x - frame.minimum.x;
  return std::isfinite(width) && width > 0 ? width : 0;
}

// Picks the setter by the control's actual type, as a button takes a title where labels and fields
// take a value. A null control fails all the casts and the last test, so nothing happens.
void panels_set_text(ZQ_Root *control, KOF_Widestring *text) {
  if (auto *label = dynamic_cast<KOI_Label *>(control)) {
    label->KOI_update_to_widestring_value(text);
  } else if (auto *field = dynamic_cast<KOI_Text_Field *>(control)) {
    field->KOI_update_to_widestring_value(text);
  } else if (auto *button = dynamic_cast<KOI_Button *>(control)) {
    button->KOI_update_to_title_widestring(text);
  } else if (control) {
    // A label drawn in the panel's own page (its public object) takes the
    // text by name.
    kot_view_send_object(control, "updateToWidestringValue:", text);
  }
}

// The user facility's font cover, reached through the panel's manager.
KOT_Font_Cover *panels_font_cover(const KOT_Selector_Panel *panel) {
  // A panel without a manager, or a facility that yields no cover, falls back to the default
  // cover. Callers still test the result for null.
  ZQ_Root *facility = panel->selector_manager ? panel->selector_manager->get_KOT_user_facility() : nullptr;
  if (auto *cover = dynamic_cast<KOT_Font_Cover *>(kot_view_get_object(facility, "get_KOT_font_cover"))) return cover;
  return KOT_Font_Cover::get_KOT_default_cover();
}

// Title label: the cover's title font, centred, wrapped, one line; message
// label: the message font, unlimited lines.
void panels_configure_label(ZQ_Root *control, KOT_Font *font, uint32_t lines) {
  // A control that is not a KOI_Label is left as its template drew it. A null font leaves the
  // label's present font in place while the other settings still apply.
  auto *label = dynamic_cast<KOI_Label *>(control);
  if (!label) return;
  if (font) label->set_KOI_content_text_font(font);
  label->set_KOI_text_alignment_type(k_panels_centred);
  label->set_KOI_line_break_type(k_panels_word_wrap);
  label->set_KOI_number_of_lines(lines);
}

// Has to run before the panel is measured, because panels_text_size reads the font from the label
// itself.
void panels_configure_fonts(const KOT_Selector_Panel *panel, ZQ_Root *title_label, ZQ_Root *message_label) {
  KOT_Font_Cover *cover = panels_font_cover(panel);
  panels_configure_label(title_label, cover ? cover->get_KOT_bold_font() : nullptr, 1);
  panels_configure_label(message_label, cover ? cover->get_KOT_default_font() : nullptr, 0);
}

KOT_Font *panels_field_font(const KOT_Selector_Panel *panel) {
  KOT_Font_Cover *cover = panels_font_cover(panel);
  return cover ? cover->get_KOT_default_font() : nullptr;
}

// Ties a template name to the address of a panel field, which is how fields such as title_label
// get their control; nothing in this code assigns them directly. The panel is passed as target
// only together with an action, so a null action registers a plain outlet. Names must match those
// used in the templates exactly.
void panels_register(KOT_Selector_Panel *panel, const char *name, ZQ_Root **outlet, const char *action) {
  KOT_Component_Registry *registry = KOT_panel_registry(panel);
  if (!registry) return;
  registry->KOI_register_component_length_outlet_target_action(
      name, static_cast<uint32_t>(std::strlen(name)), outlet, action ? panel : nullptr,
      action ? KOF_selector_from_name(action) : nullptr);
  // Look-ups search the names in order.
  registry->KOI_sort_components();
}

// Does nothing without a presenter. A missing registry is tolerated: the background is then
// requested with a null name.
void panels_load_background(KOT_Selector_Panel *panel, uint32_t kind) {
  KOT_Selector_Presenter_Interface *presenter = KOT_panel_presenter(panel);
  KOT_Component_Registry *registry = KOT_panel_registry(panel);
  if (presenter) presenter->KOT_load_background_for_kind_name(panel, kind, registry ? registry->get_KOT_registry_name() : nullptr);
}

uint8_t panels_load_template(KOT_Selector_Panel *panel, const char *name) {
  // The reference takes over the new string and lets it go on return. The longest template name
  // used here has 24 characters, which fits the capacity of 32.
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(32));
  text->KOF_append_characters_length(name, static_cast<uint32_t>(std::strlen(name)));
  return panel->KOT_load_interface(text.get());
}

// The view master of a host view.
KOT_View_Master *panels_view_master_of(ZQ_Root *view) {
  return dynamic_cast<KOT_View_Master *>(kot_view_get_object(view, "get_KOT_view_master"));
}

// Steps 2 and 3 of presenting the enter-data and alert panels.
void panels_adopt_target(KOT_Selector_Panel *panel, KOT_Selector_Presenter_Interface *presenter, ZQ_Root *view,
                         bool dismiss_target_selectors) {
  // The panel's own page layer is brought up to date first: its theme is refreshed and it receives
  // the presenter's selector manager, or null if the attachment list is of another type.
  KOT_Page_Layer *own = KOT_panel_page_layer_of_view(panel->panel_view);
  if (own) own->KOT_update_interface_theme();
  if (own) own->set_KOT_selector_manager(dynamic_cast<KOT_Selector_Manager *>(presenter->get_KOT_attachment_list()));
  KOT_Page_Layer *target = KOT_panel_page_layer_of_view(view);
  // The target's document becomes the context for the panel's controls; a view without a page
  // layer passes a null document. The presenter is used unchecked, so callers must have tested it.
  presenter->KOT_adopt_controls_context_for(target ? target->get_KOT_document() : nullptr, panel->controls_context);
  // Comes before the panel itself is shown and recorded, so the selectors dismissed are those
  // already open on the target.
  if (target && dismiss_target_selectors) target->KOT_dismiss_selectors();
}

// Step 7: the panel becomes the input selector of the target view.
void panels_record_input_selector(KOT_Selector_Panel *panel, ZQ_Root *view) {
  // Call this only after a successful presentation. The subject is set even when the view has no
  // master, and then becomes null, so a subject from an earlier run does not linger.
  KOT_View_Master *master = panels_view_master_of(view);
  panel->subject = master;
  if (KOT_Page_Layer *target = master ? master->get_KOT_page_layer() : nullptr) target->set_KOT_input_selector(panel);
}

}  // namespace

// The seven panels derive from KOT_Selector_Panel. The enter-data client derives directly from
// ZQ_Root, since it is an object that receives answers and not a panel.
ZQ_DEFINE_CLASS(KOT_Information_Selector, KOT_Selector_Panel, {}, {})
ZQ_DEFINE_CLASS(KOT_Enter_Data_Client, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Enter_Data_Selector, KOT_Selector_Panel, {}, {})
ZQ_DEFINE_CLASS(KOT_Alert_Selector, KOT_Selector_Panel, {}, {})
ZQ_DEFINE_CLASS(KOT_Cursor_Selector, KOT_Selector_Panel, {}, {})
ZQ_DEFINE_CLASS(KOT_Number_Selector, KOT_Selector_Panel, {}, {})
ZQ_DEFINE_CLASS(KOT_Color_Selector, KOT_Selector_Panel, {}, {})
ZQ_DEFINE_CLASS(KOT_Menu_Items_Selector, KOT_Selector_Panel, {}, {})

ZQ_Class *KOT_Information_Selector::get_KOT_implementation_class() {
  // The lookup is keyed by this class's own record, so choosing an implementation for one panel
  // class leaves the others alone. The six pairs of accessors below follow the same pattern with
  // their own records.
  return KOT_selector_panel_implementation_of(KOF_class_record());
}
void KOT_Information_Selector::set_KOT_implementation_class(ZQ_Class *cls) {
  KOT_selector_panel_set_implementation_of(KOF_class_record(), cls);
}

ZQ_Class *KOT_Enter_Data_Selector::get_KOT_implementation_class() {
  return KOT_selector_panel_implementation_of(KOF_class_record());
}
void KOT_Enter_Data_Selector::set_KOT_implementation_class(ZQ_Class *cls) {
  KOT_selector_panel_set_implementation_of(KOF_class_record(), cls);
}

ZQ_Class *KOT_Alert_Selector::get_KOT_implementation_class() {
  return KOT_selector_panel_implementation_of(KOF_class_record());
}
void KOT_Alert_Selector::set_KOT_implementation_class(ZQ_Class *cls) {
  KOT_selector_panel_set_implementation_of(KOF_class_record(), cls);
}

ZQ_Class *KOT_Cursor_Selector::get_KOT_implementation_class() {
  return KOT_selector_panel_implementation_of(KOF_class_record());
}
void KOT_Cursor_Selector::set_KOT_implementation_class(ZQ_Class *cls) {
  KOT_selector_panel_set_implementation_of(KOF_class_record(), cls);
}

ZQ_Class *KOT_Number_Selector::get_KOT_implementation_class() {
  return KOT_selector_panel_implementation_of(KOF_class_record());
}
void KOT_Number_Selector::set_KOT_implementation_class(ZQ_Class *cls) {
  KOT_selector_panel_set_implementation_of(KOF_class_record(), cls);
}

ZQ_Class *KOT_Color_Selector::get_KOT_implementation_class() {
  return KOT_selector_panel_implementation_of(KOF_class_record());
}
void KOT_Color_Selector::set_KOT_implementation_class(ZQ_Class *cls) {
  KOT_selector_panel_set_implementation_of(KOF_class_record(), cls);
}

ZQ_Class *KOT_Menu_Items_Selector::get_KOT_implementation_class() {
  return KOT_selector_panel_implementation_of(KOF_class_record());
}
void KOT_Menu_Items_Selector::set_KOT_implementation_class(ZQ_Class *cls) {
  KOT_selector_panel_set_implementation_of(KOF_class_record(), cls);
}

// ---------------------------------------------------------------------------
// Information

KOT_Information_Selector *KOT_Information_Selector::KOT_init_with_selector_manager_variant(
    KOT_Selector_Manager *manager, uint32_t code) {
  // Unlike the enter-data and alert panels, this one loads no template here; prepare_presentation
  // does so on first use. The null tests below keep strings that already exist, so running the
  // initializer again does not replace them.
  KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
  presentation_style = 3;
  dismiss_kind = KOT_DISMISS_SECONDARY;
  if (!title_string) title_string = panels_new_widestring(k_panels_string_capacity);
  if (!message_string) message_string = panels_new_widestring(k_panels_string_capacity);
  return this;
}

KOT_Information_Selector::~KOT_Information_Selector() {
  ZQ_RELEASE(title_string);
  ZQ_RELEASE(message_string);
}

void KOT_Information_Selector::KOT_register_outlets() {
  // The base registers its own outlets first, then the two labels are added. Neither has an
  // action, because this panel only displays text.
  KOT_Selector_Panel::KOT_register_outlets();
  panels_register(this, "title_label", &title_label, nullptr);
  panels_register(this, "message_label", &message_label, nullptr);
}

void KOT_Information_Selector::KOT_configure_controls() {
  KOT_Selector_Panel::KOT_configure_controls();
  panels_load_background(this, KOT_PANEL_BACKGROUND_NOTE);
  panels_configure_fonts(this, title_label, message_label);
}

void KOT_Information_Selector::KOT_update_labels() {
  panels_set_text(title_label, title_string);
  panels_set_text(message_label, message_string);
}

// The wider text plus 30 sets the width, held between 100 and 500, while the height has no limit.
// Texts 40 and 600 wide ask for 630 and get 500; two empty texts ask for 30 and get 100. A label
// that is not connected counts as 0 by 0.
KOT_Point KOT_Information_Selector::KOT_preferred_panel_size() {
  const KOT_Point title = panels_text_size(title_label, title_string);
  const KOT_Point message = panels_text_size(message_label, message_string);
  const double width = std::clamp(std::max(title.x, message.x) + 30.0, 100.0, 500.0);
  return {width, title.y + message.y + 5.0};
}

// Shared first step of the three ways to present. The template is loaded only while there is no
// presenter, so later presentations reuse it. If there is still none after loading, the result is
// 0 and callers stop before using the presenter; after a 1 they may use it without a test.
uint8_t KOT_Information_Selector::prepare_presentation() {
  if (!presenter) panels_load_template(this, "HKF_Information_Selector");
  KOT_Selector_Presenter_Interface *owner = KOT_panel_presenter(this);
  if (!owner) return 0;
  KOT_update_labels();
  owner->set_KOT_panel_size(KOT_preferred_panel_size());
  return 1;
}

uint8_t KOT_Information_Selector::KOT_present_in_view_at_point(ZQ_Root *view, KOT_Point point) {
  if (!prepare_presentation()) return 0;
  return KOT_panel_presenter(this)->KOT_present_in_view_at_point(view, point);
}

uint8_t KOT_Information_Selector::KOT_present_at_event(KOT_Event_Record *record) {
  if (!prepare_presentation()) return 0;
  if (KOT_Page_Layer *own = KOT_panel_page_layer_of_view(panel_view)) {
    own->KOT_update_interface_theme();
    // Only the event route counts the presentation on the panel's own page layer; the point and
    // mouse routes do not.
    own->KOT_count_presentation();
  }
  return KOT_panel_presenter(this)->KOT_present_for_event_record(record);
}

uint8_t KOT_Information_Selector::KOT_present_at_mouse_in_view(ZQ_Root *view) {
  if (!prepare_presentation()) return 0;
  if (KOT_Page_Layer *own = KOT_panel_page_layer_of_view(panel_view)) own->KOT_update_interface_theme();
  // The last mouse location is converted into the view's coordinates, because the presenter
  // expects a point that belongs to the view it is given. If the view is not a KOI_View the point
  // goes on unchanged.
  KOT_Point point = KOT_Event_Record::KOT_last_mouse_location();
  if (auto *target = dynamic_cast<KOI_View *>(view)) target->KOI_convert_point_from_view(&point, nullptr);
  return KOT_panel_presenter(this)->KOT_present_in_view_at_point(view, point);
}

// ---------------------------------------------------------------------------
// Enter data

void KOT_Enter_Data_Client::KOT_data_entered(ZQ_Root *) {}
// The three answers do nothing by default, so a client overrides just the ones it needs. The
// argument is the panel itself, from which the client can read the entered text in data_string.
void KOT_Enter_Data_Client::KOT_data_inserted(ZQ_Root *) {}
void KOT_Enter_Data_Client::KOT_data_cancelled(ZQ_Root *) {}

const char *KOT_Enter_Data_Selector::KOT_template_name_for_variant(uint32_t code) {
  // Only the enter variant has its own template; any other code gets the modify one.
  return code == KOT_PANEL_VARIANT_ENTER ? "HKF_Enter_Data_Selector" : "HKF_Modify_Data_Selector";
}

KOT_Enter_Data_Selector *KOT_Enter_Data_Selector::KOT_init_with_selector_manager_variant(
    KOT_Selector_Manager *manager, uint32_t code) {
  KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
  if (!title_string) title_string = panels_new_widestring(k_panels_string_capacity);
  if (!message_string) message_string = panels_new_widestring(k_panels_string_capacity);
  if (!data_string) data_string = panels_new_widestring(k_panels_string_capacity);
  // Loaded at once, after the strings exist, so a panel of this class is ready to present without
  // a separate loading step.
  panels_load_template(this, KOT_template_name_for_variant(code));
  return this;
}

KOT_Enter_Data_Selector::~KOT_Enter_Data_Selector() {
  ZQ_RELEASE(title_string);
  ZQ_RELEASE(message_string);
  ZQ_RELEASE(data_string);
}

void KOT_Enter_Data_Selector::KOT_register_outlets() {
  KOT_Selector_Panel::KOT_register_outlets();
  panels_register(this, "title_label", &title_label, nullptr);
  panels_register(this, "message_label", &message_label, nullptr);
  // The text field and the enter button share one action, so finishing the field and pressing the
  // button take the same path through deliver_entry.
  panels_register(this, "data_text_field", &data_field, "KOT_enter_data:");
  panels_register(this, "enter_button", &enter_button, "KOT_enter_data:");
  panels_register(this, "insert_button", &insert_button, "KOT_insert_data:");
  panels_register(this, "cancel_button", &cancel_button, "KOT_cancel_data:");
}

void KOT_Enter_Data_Selector::KOT_configure_controls() {
  KOT_Selector_Panel::KOT_configure_controls();
  panels_load_background(this, KOT_PANEL_BACKGROUND_FRAMED);
  panels_configure_fonts(this, title_label, message_label);
  if (auto *label = dynamic_cast<KOI_Label *>(title_label)) label->set_KOI_is_bordered(0);
  if (auto *label = dynamic_cast<KOI_Label *>(message_label)) label->set_KOI_is_bordered(0);
  // Starts the field with the panel's font and no formatter. KOT_close_panel makes the same call,
  // so a formatter installed for one use does not carry over to the next.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(data_field))
    field->KOI_update_to_format_type_font_formatter(1, panels_field_font(this), nullptr);
}

void KOT_Enter_Data_Selector::KOT_update_labels() {
  panels_set_text(title_label, title_string);
  panels_set_text(message_label, message_string);
  panels_set_text(data_field, data_string);
  // Selects the initial text, so that typing replaces it. This must follow the line that sets the
  // text.
  kot_view_send(data_field, "KOI_select_text");
}

// The data text gets 10 extra in both directions for the field around it. With an enter button the
// width is at least 200, without one at least 100: widths of 80, 120 and 90 give max(80, 120, 100)
// + 30 = 150, which becomes 200 with the button and stays 150 without it. The button's frame
// height is added, or 0 if there is none.
KOT_Point KOT_Enter_Data_Selector::KOT_preferred_panel_size() {
  const KOT_Point title = panels_text_size(title_label, title_string);
  const KOT_Point message = panels_text_size(message_label, message_string);
  const KOT_Point data = panels_text_size(data_field, data_string);
  const double minimum = enter_button ? 200.0 : 100.0;
  const double width = std::clamp(std::max({title.x, message.x, data.x + 10.0}) + 30.0, minimum, 500.0);
  const double height = title.y + message.y + (data.y + 10.0) + panels_control_frame_height(enter_button) + 5.0;
  return {width, height};
}

// Common part of both ways to present; the caller supplies the presenter call as a function and
// has already run panels_adopt_target. Focus and the input selector change only after that call
// succeeds, so a failure leaves the first responder and the subject as they were.
uint8_t KOT_Enter_Data_Selector::present_with(
    ZQ_Root *view, const std::function<uint8_t(KOT_Selector_Presenter_Interface *)> &present) {
  KOT_Selector_Presenter_Interface *owner = KOT_panel_presenter(this);
  if (!owner) return 0;
  KOT_update_labels();
  owner->set_KOT_panel_size(KOT_preferred_panel_size());
  if (!present(owner)) return 0;
  ZQ_Root *facility = selector_manager ? selector_manager->get_KOT_user_facility() : nullptr;
  // Moves the keyboard focus to the data field unless the user facility suppresses it. A field
  // without a window is skipped, and the presentation still counts as successful.
  if (!kot_view_get_byte(facility, "get_KOT_does_suppress_auto_focus", 0)) {
    auto *field = dynamic_cast<KOI_View *>(data_field);
    if (auto *window = field ? dynamic_cast<KOI_Window *>(field->get_KOI_window()) : nullptr)
      window->KOI_update_to_first_responder(field);
  }
  panels_record_input_selector(this, view);
  return 1;
}

uint8_t KOT_Enter_Data_Selector::KOT_present_at_graphic_in_view(ZQ_Root *graphic, ZQ_Root *view) {
  KOT_Selector_Presenter_Interface *owner = KOT_panel_presenter(this);
  // Tested here although present_with tests again, because panels_adopt_target uses the presenter
  // before present_with is reached.
  if (!owner) return 0;
  panels_adopt_target(this, owner, view, true);
  return present_with(view, [&](KOT_Selector_Presenter_Interface *p) { return p->KOT_present_at_in_view_mode(graphic, view, 2); });
}

uint8_t KOT_Enter_Data_Selector::KOT_present_anchored_at_event(KOT_Event_Record *record) {
  KOT_Selector_Presenter_Interface *owner = KOT_panel_presenter(this);
  if (!owner || !record) return 0;
  ZQ_Root *view = record->view;
  // The false leaves the target's open selectors alone, whereas presenting at a graphic dismisses
  // them.
  panels_adopt_target(this, owner, view, false);
  return present_with(view, [&](KOT_Selector_Presenter_Interface *p) { return p->KOT_present_at_event_record(record); });
}

// A concrete panel supplies the real version. This one reports that, drops the subject and returns
// 0 to say that nothing was run.
uint8_t KOT_Enter_Data_Selector::HK_run_for_control(ZQ_Root *) {
  kot_report_overload(ZQ_SEL("HK_run_for_control:"), this, k_panels_overload);
  subject = nullptr;
  return 0;
}

// Copies the field's text into data_string, then passes the panel to the chosen client method. The
// client is told even when the formatter rejects the text; the result only tells the caller
// whether the panel may close. Without a formatter any text is valid.
bool KOT_Enter_Data_Selector::deliver_entry(void (KOT_Enter_Data_Client::*answer)(ZQ_Root *)) {
  auto *field = dynamic_cast<KOI_Text_Field *>(data_field);
  bool valid = true;
  if (ZQ_Root *formatter = field ? field->get_KOI_formatter() : nullptr)
    valid = kot_view_get_unsigned(formatter, "get_KOF_result_status", 1) == 0;
  // Done before the client is called, since the client reads the entry from data_string. A field
  // with no string value empties data_string.
  if (field) panels_copy_widestring(data_string, field->KOI_widestring_value());
  ZQ_Ref<KOT_Selector_Panel> keep = ZQ_Ref<KOT_Selector_Panel>::retaining(this);
  if (completion_target) (completion_target->*answer)(this);
  return valid;
}

void KOT_Enter_Data_Selector::KOT_enter_data(ZQ_Root *) {
  // The client is told first, as closing clears completion_target. Rejected text leaves the panel
  // open, with its client still set, so the user can correct it and enter again.
  if (deliver_entry(&KOT_Enter_Data_Client::KOT_data_entered)) KOT_close_panel();
}

void KOT_Enter_Data_Selector::KOT_insert_data(ZQ_Root *) {
  if (deliver_entry(&KOT_Enter_Data_Client::KOT_data_inserted)) KOT_close_panel();
}

void KOT_Enter_Data_Selector::KOT_cancel_data(ZQ_Root *) {
  // The client may let go of the panel while it answers; this reference keeps it alive through the
  // close that follows. Cancelling does not copy the field, so data_string keeps its earlier text,
  // and the formatter's status plays no part.
  ZQ_Ref<KOT_Selector_Panel> keep = ZQ_Ref<KOT_Selector_Panel>::retaining(this);
  if (completion_target) completion_target->KOT_data_cancelled(this);
  KOT_close_panel();
}

void KOT_Enter_Data_Selector::KOT_close_panel() {
  // Cleared before the base closes, so nothing that happens during the close can reach the client.
  // A client must therefore be set again before the next presentation.
  completion_target = nullptr;
  if (auto *field = dynamic_cast<KOI_Text_Field *>(data_field))
    field->KOI_update_to_format_type_font_formatter(1, panels_field_font(this), nullptr);
  KOT_Selector_Panel::KOT_close_panel();
}

// ---------------------------------------------------------------------------
// Alert

const char *KOT_Alert_Selector::KOT_template_name_for_variant(uint32_t code) {
  // The variant that selects the busy template is also the one for which present_with starts the
  // animation and KOT_close_panel stops it, so the three tests have to agree.
  return code == KOT_PANEL_VARIANT_ENTER ? "HKF_Alert_Selector_Busy" : "HKF_Alert_Selector";
}

KOT_Alert_Selector *KOT_Alert_Selector::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                               uint32_t code) {
  KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
  if (!title_string) title_string = panels_new_widestring(k_panels_string_capacity);
  if (!message_string) message_string = panels_new_widestring(k_panels_string_capacity);
  if (!first_button_title) first_button_title = panels_new_widestring(k_panels_button_title_capacity);
  if (!second_button_title) second_button_title = panels_new_widestring(k_panels_button_title_capacity);
  if (!third_button_title) third_button_title = panels_new_widestring(k_panels_button_title_capacity);
  panels_load_template(this, KOT_template_name_for_variant(code));
  return this;
}

KOT_Alert_Selector::~KOT_Alert_Selector() {
  // The callback is owned like the strings. Destroying the panel only releases it; an unanswered
  // alert sends its answer from KOT_close_panel, not from here.
  ZQ_RELEASE(alert_callback);
  ZQ_RELEASE(title_string);
  ZQ_RELEASE(message_string);
  ZQ_RELEASE(first_button_title);
  ZQ_RELEASE(second_button_title);
  ZQ_RELEASE(third_button_title);
}

void KOT_Alert_Selector::KOT_register_outlets() {
  KOT_Selector_Panel::KOT_register_outlets();
  panels_register(this, "title_label", &title_label, nullptr);
  panels_register(this, "message_label", &message_label, nullptr);
  // Registered without an action: it is an outlet only, while the three buttons below report which
  // of them was chosen.
  panels_register(this, "indicator_graphic", &indicator_graphic, nullptr);
  panels_register(this, "alert_1_button", &first_button, "KOT_choose_first_button:");
  panels_register(this, "alert_2_button", &second_button, "KOT_choose_second_button:");
  panels_register(this, "alert_3_button", &third_button, "KOT_choose_third_button:");
}

void KOT_Alert_Selector::KOT_configure_controls() {
  KOT_Selector_Panel::KOT_configure_controls();
  panels_load_background(this, KOT_PANEL_BACKGROUND_FRAMED);
  panels_configure_fonts(this, title_label, message_label);
  if (auto *label = dynamic_cast<KOI_Label *>(title_label)) label->set_KOI_does_draw_background(0);
  if (auto *label = dynamic_cast<KOI_Label *>(message_label)) label->set_KOI_does_draw_background(0);
}

void KOT_Alert_Selector::KOT_update_labels() {
  panels_set_text(title_label, title_string);
  panels_set_text(message_label, message_string);
  panels_set_text(first_button, first_button_title);
  panels_set_text(second_button, second_button_title);
  panels_set_text(third_button, third_button_title);
}

// The width is fixed, so a long message adds height instead. The total is at least 120: a title 20
// high, a message block of 37 and no button frame make 57, which becomes 120.
KOT_Point KOT_Alert_Selector::KOT_preferred_panel_size() {
  const KOT_Point title = panels_text_size(title_label, title_string);
  const KOT_Point message = panels_text_size(message_label, message_string);
  double block = message.y;
  // The message's lines wrap at its label's width where the label has a
  // frame (a line broken between words holds less: one more line then),
  // else at the alert's width less a margin.
  const double label_width = panels_control_frame_width(message_label);
  const double wrap = label_width > 0 ? label_width : k_panels_alert_width;
  // With no label frame, a margin of 30 is added to the text's width instead of being taken off
  // the wrap width: a message 400 wide counts as 430 against 300.
  const double wide = message.x + (label_width > 0 ? 0.0 : 30.0);
  if (wide > wrap) {
    // Two cases for a message 16 high. Width 450 in a label 200 wide gives ceil(2.25) + 1 = 4
    // lines, so the block is 16 * 4 + 5 * 3 = 79. Width 400 without a label frame gives ceil(430 /
    // 300) = 2 lines and 16 * 2 + 5 = 37. The 5 is the gap between lines, so there is one gap
    // fewer than lines.
    const double lines = std::ceil(wide / wrap) + (label_width > 0 ? 1.0 : 0.0);
    block = message.y * lines + 5.0 * (lines - 1.0);
  }
  const double height = std::max(120.0, title.y + block + panels_control_frame_height(first_button));
  return {k_panels_alert_width, height};
}

// Call this before filling in the alert's texts, because it empties all five; the caller then sets
// the strings and presents. It also resets the placement, state and style left by an earlier use
// and drops the earlier callback without sending it.
void KOT_Alert_Selector::KOT_prepare_alert_with_target_action(ZQ_Root *target, ZQ_Selector action) {
  for (KOF_Widestring *text : {title_string, message_string, first_button_title, second_button_title,
                               third_button_title})
    if (text) text->KOF_remove_all_elements();
  if (KOT_Selector_Presenter_Interface *owner = KOT_panel_presenter(this)) owner->set_KOT_placement(2);
  panel_state = 0;
  presentation_style = 1;
  ZQ_RELEASE(alert_callback);
  // Both target and action are needed for a callback. The new one belongs to the panel until it is
  // answered, replaced or the panel is destroyed.
  if (target && action) alert_callback = (new KOT_Answer_Callback)->KOT_init_with_target_action(target, action);
}

// Common part of the three ways to present. The target is adopted before the presenter is asked to
// show the panel, so a requested dismissal of its selectors has already happened even if
// presenting then fails and 0 is returned.
uint8_t KOT_Alert_Selector::present_with(ZQ_Root *view, bool dismiss_target_selectors,
                                         const std::function<uint8_t(KOT_Selector_Presenter_Interface *)> &present) {
  KOT_Selector_Presenter_Interface *owner = KOT_panel_presenter(this);
  if (!owner) return 0;
  panels_adopt_target(this, owner, view, dismiss_target_selectors);
  KOT_update_labels();
  const KOT_Point size = KOT_preferred_panel_size();
  owner->set_KOT_presentation_style(presentation_style);
  owner->set_KOT_panel_size(size);
  if (!present(owner)) return 0;
  panels_record_input_selector(this, view);
  // The hook runs once the panel is the target's input selector, so an override already finds the
  // subject set.
  KOT_did_present();
  if (variant == KOT_PANEL_VARIANT_ENTER) {
    // The animation belongs to the panel's own view, not to the target's. A panel view without a
    // master or animation layer is still presented, just without movement.
    KOT_View_Master *own = panels_view_master_of(panel_view);
    if (KOT_Animation_Layer *animation = own ? own->get_KOT_animation_layer() : nullptr) {
      animation->set_KOT_is_animating(1);
      animation->KOT_start_animation();
    }
  }
  return 1;
}

uint8_t KOT_Alert_Selector::KOT_present_at_view_in_view(ZQ_Root *view, ZQ_Root *host_view) {
  // The host view is the target whose context is adopted; the other view only tells the presenter
  // what to place the alert over.
  return present_with(host_view, true, [&](KOT_Selector_Presenter_Interface *p) {
    return p->KOT_present_over_view_in_view(view, host_view);
  });
}

uint8_t KOT_Alert_Selector::KOT_present_at_graphic_in_view(ZQ_Root *graphic, ZQ_Root *view) {
  return present_with(view, true, [&](KOT_Selector_Presenter_Interface *p) {
    return p->KOT_present_at_in_view_mode(graphic, view, 1);
  });
}

uint8_t KOT_Alert_Selector::KOT_present_anchored_at_event(KOT_Event_Record *record) {
  // Tested before present_with because the target view is read from the record.
  if (!record) return 0;
  return present_with(record->view, false, [&](KOT_Selector_Presenter_Interface *p) {
    return p->KOT_present_at_event_record(record);
  });
}

// Empty so that a derived alert can act after a successful presentation without having to call
// this version.
void KOT_Alert_Selector::KOT_did_present() {}

uint8_t KOT_Alert_Selector::HK_run_for_control(ZQ_Root *) {
  kot_report_overload(ZQ_SEL("HK_run_for_control:"), this, k_panels_overload);
  subject = nullptr;
  return 0;
}

// Dismisses the alert and then sends the answer once. The manager does the dismissing where there
// is one; otherwise the panel closes itself. Without a callback the button just dismisses.
void KOT_Alert_Selector::choose_button(uint32_t answer) {
  ZQ_Ref<KOT_Selector_Panel> keep = ZQ_Ref<KOT_Selector_Panel>::retaining(this);
  if (!alert_callback) {
    if (selector_manager) {
      selector_manager->KOT_dismiss_selector(this);
    } else {
      KOT_close_panel();
    }
    return;
  }
  // A second reference, held apart from the panel's, so the callback survives even if the panel's
  // is released or replaced while the alert is dismissed or the answer is handled.
  ZQ_Ref<KOT_Answer_Callback> callback = ZQ_Ref<KOT_Answer_Callback>::retaining(alert_callback);
  // Must come before the dismissal: KOT_close_panel sends a callback whose code is still 0, so
  // setting 1 to 3 first keeps the answer from being sent twice.
  callback->set_KOT_result_code(answer);
  if (selector_manager) {
    selector_manager->KOT_dismiss_selector(this);
  } else {
    KOT_close_panel();
  }
  // Sent after the alert has gone, which leaves the target free to present something else, or this
  // same alert again, from within its answer.
  callback->KOT_send_answer();
  // The target may have prepared the alert again with a new callback.
  if (!KOT_is_presented() && alert_callback == callback.get()) ZQ_RELEASE(alert_callback);
}

// The codes run from 1 to 3 for the buttons, which leaves 0 to mean that the alert closed without
// a choice.
void KOT_Alert_Selector::KOT_choose_first_button(ZQ_Root *) { choose_button(1); }
void KOT_Alert_Selector::KOT_choose_second_button(ZQ_Root *) { choose_button(2); }
void KOT_Alert_Selector::KOT_choose_third_button(ZQ_Root *) { choose_button(3); }

// Closing without a button press still answers, so the target hears back either way: a callback
// whose code is 0 is sent as it is, after the base has closed. The extra reference keeps the panel
// alive until this method ends, whatever the target releases.
void KOT_Alert_Selector::KOT_close_panel() {
  ZQ_Ref<KOT_Selector_Panel> keep = ZQ_Ref<KOT_Selector_Panel>::retaining(this);
  if (variant == KOT_PANEL_VARIANT_ENTER) {
    KOT_View_Master *own = panels_view_master_of(panel_view);
    if (KOT_Animation_Layer *animation = own ? own->get_KOT_animation_layer() : nullptr) {
      // Stopped before the base closes the panel, while the lookup through panel_view can still
      // find the layer that present_with started.
      animation->KOT_stop_animation(0);
      animation->set_KOT_is_animating(0);
    }
  }
  KOT_Selector_Panel::KOT_close_panel();
  if (alert_callback && alert_callback->get_KOT_result_code() == 0) {
    // Taken off the panel first, so a close the answer causes sends nothing.
    ZQ_Ref<KOT_Answer_Callback> callback(alert_callback);
    alert_callback = nullptr;
    callback->KOT_send_answer();
  }
}

// ---------------------------------------------------------------------------
// Read-out

KOT_Cursor_Selector *KOT_Cursor_Selector::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                                 uint32_t code) {
  // Sets the same presentation style and dismissal kind as the information panel, then clears the
  // drag and read-out state. The six text buffers are kept if they already exist, so only the
  // state is reset when this runs again.
  KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
  presentation_style = 3;
  dismiss_kind = KOT_DISMISS_SECONDARY;
  is_dragging = 0;
  readout_flag = 0;
  readout_point = {0, 0};
  if (!readout_text) readout_text = panels_new_widestring(k_panels_readout_capacity);
  if (!readout_x_text) readout_x_text = panels_new_widestring(k_panels_readout_capacity);
  if (!readout_y_text) readout_y_text = panels_new_widestring(k_panels_readout_capacity);
  if (!title_line) title_line = panels_new_widestring(k_panels_readout_capacity);
  if (!name_line) name_line = panels_new_widestring(k_panels_readout_capacity);
  if (!status_line) status_line = panels_new_widestring(k_panels_readout_capacity);
  shows_message = 0;
  return this;
}

KOT_Cursor_Selector::~KOT_Cursor_Selector() {
  ZQ_RELEASE(readout_text);
  ZQ_RELEASE(readout_x_text);
  ZQ_RELEASE(readout_y_text);
  ZQ_RELEASE(title_line);
  ZQ_RELEASE(name_line);
  ZQ_RELEASE(status_line);
}

void KOT_Cursor_Selector::KOT_register_outlets() {
  KOT_Selector_Panel::KOT_register_outlets();
  panels_register(this, "message_label", &message_label, nullptr);
}

void KOT_Cursor_Selector::KOT_configure_controls() {
  KOT_Selector_Panel::KOT_configure_controls();
  auto *label = dynamic_cast<KOI_Label *>(message_label);
  // The base's setup has already run by now; only the label's settings are skipped when no
  // KOI_Label is connected.
  if (!label) return;
  label->set_KOI_does_autoresizes_subviews(0);
  label->set_KOI_does_draw_background(0);
  label->set_KOI_text_alignment_type(k_panels_left);
  if (KOT_Font_Cover *cover = panels_font_cover(this)) {
    // If the cover has no such font, the label keeps the one it has.
    if (KOT_Font *font = cover->KOT_font_named_utf8_size("HelveticaNeue", 10)) label->set_KOI_content_text_font(font);
  }
}

// Does not call the base: closing a read-out means dismissing the selectors of its own page layer.
// KOT_hide_panel works through the same layer but asks it to hide them. Without a page layer both
// do nothing.
void KOT_Cursor_Selector::KOT_close_panel() {
  if (KOT_Page_Layer *own = KOT_panel_page_layer_of_view(panel_view)) own->KOT_dismiss_selectors();
}

void KOT_Cursor_Selector::KOT_hide_panel() {
  if (KOT_Page_Layer *own = KOT_panel_page_layer_of_view(panel_view)) own->KOT_hide_selectors();
}

// The read-out methods from here on hold no behaviour of their own. A concrete read-out overrides
// those it uses; calling one that it left out only produces a report.
void KOT_Cursor_Selector::KOT_show_selection_readout_graphic(KOT_Event_Record *, ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_show_selection_readout:graphic:"), this, k_panels_overload);
}
void KOT_Cursor_Selector::KOT_show_pointer_readout_graphic(KOT_Event_Record *, ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_show_pointer_readout:graphic:"), this, k_panels_overload);
}
void KOT_Cursor_Selector::KOT_show_cursor_readout_graphic(KOT_Event_Record *, ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_show_cursor_readout:graphic:"), this, k_panels_overload);
}
void KOT_Cursor_Selector::KOT_show_move_readout_graphic(KOT_Event_Record *, ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_show_move_readout:graphic:"), this, k_panels_overload);
}
void KOT_Cursor_Selector::KOT_update_readout_graphic(KOT_Event_Record *, ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_update_readout:graphic:"), this, k_panels_overload);
}
uint8_t KOT_Cursor_Selector::KOT_readout_test_graphic(KOT_Event_Record *, ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_readout_test:graphic:"), this, k_panels_overload);
  // The test answers 0 after its report, so a read-out that does not override it fails the test.
  return 0;
}

// ---------------------------------------------------------------------------
// Number, colour and menu items

KOT_Number_Selector *KOT_Number_Selector::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                                 uint32_t code) {
  // Starts with value and limits at 0 and a step of 1. Since both limits are 0, whoever uses the
  // panel has to set a real range before relying on them.
  KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
  number_value = 0.0;
  minimum_value = 0.0;
  maximum_value = 0.0;
  increment_value = 1.0;
  for (uint8_t &flag : number_flags) flag = 0;
  dimension_unit = KOF_make_unit(0, 0);
  further_value = 0.0;
  return this;
}

namespace {
std::atomic<KOT_Number_Selector *> &panels_shared_number_selector() {
  // Being local to the function, the pointer is set up on first use, whatever order static objects
  // are built in. It is atomic, so reads and writes from several threads do not tear.
  static std::atomic<KOT_Number_Selector *> shared{nullptr};
  return shared;
}
}  // namespace

KOT_Number_Selector *KOT_Number_Selector::get_KOT_shared_instance() { return panels_shared_number_selector().load(); }
void KOT_Number_Selector::set_KOT_shared_instance(KOT_Number_Selector *selector) {
  // Stores the bare pointer without retaining it, so setting a panel as shared does not keep it
  // alive; the owner must do that.
  panels_shared_number_selector().store(selector);
}

KOT_Number_Selector::~KOT_Number_Selector() {
  KOT_Number_Selector *self = this;
  // Clears the shared pointer only if it still names this panel. If A was shared and then B took
  // its place, destroying A leaves B. The local copy is needed because a failed exchange
  // overwrites its first argument.
  panels_shared_number_selector().compare_exchange_strong(self, nullptr);
}

// Both stepper methods are empty, so a derived panel can override either one without the other.
void KOT_Number_Selector::KOT_run_for_stepper(ZQ_Root *) {}
void KOT_Number_Selector::KOT_second_stepper_hook(ZQ_Root *) {}

KOT_Color_Selector *KOT_Color_Selector::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                               uint32_t code) {
  KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
  if (!own_color_value) own_color_value = (new KOT_Color_Value)->KOF_init();
  // The working colour starts as the panel's own object, but the destructor releases only
  // own_color_value. A different object placed in color_value therefore stays the responsibility
  // of whoever supplied it.
  color_value = own_color_value;
  return this;
}

namespace {
std::atomic<KOT_Color_Selector *> &panels_shared_color_selector() {
  static std::atomic<KOT_Color_Selector *> shared{nullptr};
  return shared;
}
}  // namespace

KOT_Color_Selector::~KOT_Color_Selector() {
  KOT_Color_Selector *self = this;
  // Same rule as for the number panel: the shared pointer is cleared only while it still names
  // this panel, and a successor is left in place.
  panels_shared_color_selector().compare_exchange_strong(self, nullptr);
  ZQ_RELEASE(own_color_value);
}

KOT_Color_Selector *KOT_Color_Selector::get_KOT_shared_instance() { return panels_shared_color_selector().load(); }
void KOT_Color_Selector::set_KOT_shared_instance(KOT_Color_Selector *selector) {
  // Not retained here either, so a stored panel has to be kept alive by its owner.
  panels_shared_color_selector().store(selector);
}

// Makes the swatch the current one, replacing an earlier one without ending it. The swatch's
// colour is fetched into color_value before the run method is called, so an override starts from
// that colour. A null swatch changes nothing.
void KOT_Color_Selector::KOT_begin_color_selection_for(ZQ_Root *swatch) {
  if (!swatch) return;
  selection_well = swatch;
  if (auto *view = dynamic_cast<KOT_Color_Swatch_View *>(swatch)) {
    if (color_value) view->KOI_retrieve_to_color(color_value);
  }
  if (variant == 11 || variant == 1) KOT_run_for_color_well(swatch);
}

void KOT_Color_Selector::KOT_end_color_selection_for(ZQ_Root *swatch) {
  // Only the current swatch can end the selection. If A began and then B, a late end from A is
  // ignored and B stays current; a null argument is ignored too.
  if (swatch && swatch == selection_well) selection_well = nullptr;
}

// Empty by default. KOT_begin_color_selection_for calls it for the variants it tests for, so an
// override is where a concrete panel shows itself for the swatch.
void KOT_Color_Selector::KOT_run_for_color_well(ZQ_Root *) {}
void KOT_Color_Selector::KOT_second_color_hook(ZQ_Root *) {}

void KOT_selector_panels_class_setup(int32_t mode) {
  // Only mode 1 does the set-up; any other mode returns without touching the records.
  if (mode != 1) return;
  // The class records register when the library loads; touching them here
  // keeps the start-up's order of the kit's classes.
  KOT_Information_Selector::KOF_class_record();
  KOT_Enter_Data_Selector::KOF_class_record();
  KOT_Alert_Selector::KOF_class_record();
  KOT_Cursor_Selector::KOF_class_record();
  KOT_Number_Selector::KOF_class_record();
  KOT_Color_Selector::KOF_class_record();
  KOT_Menu_Items_Selector::KOF_class_record();
}
