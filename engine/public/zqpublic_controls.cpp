/*
 * Turns calls sent by programs into calls on the behaviour object held in control_behavior.
 * HK_ensure_event_qualifier, overridden in each concrete kind, builds that behaviour once. The
 * setters and getters never build it themselves: they cast what is there, and a null or a
 * behaviour of another class makes setters do nothing and getters return 0. So the behaviour has
 * to be in place before a program's settings can take effect. The method tables tie selector text
 * to the member functions and are registered in setup phase 1.
 */
#include "engine/public/zqpublic_controls.h"

#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_graphic_control_qualifiers.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_scroller_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/streams/kof_widestring_coders.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/public/zqpublic_values.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <cstring>
#include <iterator>

namespace {

// The largest modifier mode a control type passes.
constexpr uint32_t k_controls_largest_type = 3;
// The theme behaviour types passed unchanged; the others become 1.
constexpr uint32_t k_controls_theme_plain = 0;
constexpr uint32_t k_controls_theme_dark = 2;
constexpr uint32_t k_controls_theme_custom = 101;
constexpr uint32_t k_controls_theme_default = 1;
// The decoder's encoding index of UTF-8.
constexpr uint32_t k_controls_utf8_encoding = 2;
// The two factors are used as a pair by the dial: the first on the way in, the second on the way
// out. Changing one without the other would make angle() disagree with updateAngle().
constexpr double k_controls_radians_per_degree = 0.0174532925199433;
constexpr double k_controls_degrees_per_radian = 57.29577951308231;

// Each colon in a selector stands for one argument, so the text must agree with the parameter list
// of the member beside it: two colons for the theme setter, none for performHover. The same table
// serves the class definition and the registration in the class setup.
const ZQ_Method_Entry k_public_control_methods[] = {
    ZQ_METHOD("applyControlType:", &ZQPUBLIC_Control::applyControlType),
    ZQ_METHOD("setTarget:", &ZQPUBLIC_Control::setTarget),
    ZQ_METHOD("setAction:", &ZQPUBLIC_Control::setAction),
    ZQ_METHOD("setInterfaceThemeBehaviorType:forComponentIndex:",
              &ZQPUBLIC_Control::setInterfaceThemeBehaviorTypeForComponentIndex),
    ZQ_METHOD("registerWidgetWithName:", &ZQPUBLIC_Control::registerWidgetWithName),
    ZQ_METHOD("performHover", &ZQPUBLIC_Control::performHover),
    ZQ_METHOD("performUnhover", &ZQPUBLIC_Control::performUnhover),
};
const ZQ_Method_Entry k_public_button_methods[] = {
    ZQ_METHOD("applyButtonType:", &ZQPUBLIC_Button::applyButtonType),
    ZQ_METHOD("updateState:", &ZQPUBLIC_Button::updateState),
    ZQ_METHOD("state", &ZQPUBLIC_Button::state),
    ZQ_METHOD("updateIsEnabled:", &ZQPUBLIC_Button::updateIsEnabled),
    ZQ_METHOD("isEnabled", &ZQPUBLIC_Button::isEnabled),
    ZQ_METHOD("setTitleString:", &ZQPUBLIC_Button::setTitleString),
    ZQ_METHOD("setTitleWidestringValue:", &ZQPUBLIC_Button::setTitleWidestringValue),
    ZQ_METHOD("setTitleUTF8String:", &ZQPUBLIC_Button::setTitleUTF8String),
};
// Only the operations that menus add are listed here; the title and state operations are in the
// button table.
const ZQ_Method_Entry k_public_menu_methods[] = {
    ZQ_METHOD("setMenuType:", &ZQPUBLIC_Menu::setMenuType),
    ZQ_METHOD("appendItemWithTitleString:", &ZQPUBLIC_Menu::appendItemWithTitleString),
    ZQ_METHOD("appendItemWithTitleUTF8String:", &ZQPUBLIC_Menu::appendItemWithTitleUTF8String),
};
const ZQ_Method_Entry k_public_dial_methods[] = {
    ZQ_METHOD("applyDialType:", &ZQPUBLIC_Dial::applyDialType),
    ZQ_METHOD("updateAngle:", &ZQPUBLIC_Dial::updateAngle),
    ZQ_METHOD("angle", &ZQPUBLIC_Dial::angle),
};
const ZQ_Method_Entry k_public_progress_indicator_methods[] = {
    ZQ_METHOD("updateValue:", &ZQPUBLIC_ProgressIndicator::updateValue),
    ZQ_METHOD("value", &ZQPUBLIC_ProgressIndicator::value),
};
const ZQ_Method_Entry k_public_slider_methods[] = {
    ZQ_METHOD("updateValue:", &ZQPUBLIC_Slider::updateValue),
    ZQ_METHOD("value", &ZQPUBLIC_Slider::value),
};

// Makes a behaviour of the class for the public object when it has none.
template <class Behaviour>
void controls_make_behaviour(ZQPUBLIC_Control *object) {
  // Any behaviour already present wins, even one of another class, so repeated calls are harmless
  // and one attached from outside is not replaced.
  if (object->get_HK_control_behavior()) return;
  // The reference from new belongs to the ZQ_Ref, which drops it at the end of the function. From
  // then on the behaviour lives through the public object it was handed to.
  ZQ_Ref<Behaviour> made(static_cast<Behaviour *>((new Behaviour)->HK_init_with_public_graphic(object)));
  object->set_HK_control_behavior(made.get());
}

// Gives null both when no behaviour exists and when it is of an unrelated class, so callers need
// just one test. A subclass that installs a different behaviour keeps the inherited calls working
// only if that behaviour also derives from the class asked for here.
template <class Behaviour>
Behaviour *controls_behaviour_as(ZQPUBLIC_Control *object) {
  return dynamic_cast<Behaviour *>(object->get_HK_control_behavior());
}

// A new untitled item with an empty title of its own.
HK_Control_Item *controls_new_item(HK_Popup_Button_Qualifier *popup) {
  HK_Control_Item *item = popup->HK_add_item();
  // Both append methods write into the item's title straight away, so it must exist before the
  // item is returned. The new string's first reference goes directly into the field, and nothing
  // here releases it.
  if (item && !item->title) item->title = (new KOF_Widestring)->KOF_init();
  return item;
}

}  // namespace

// For example, "Save" has four plain bytes and is copied as four characters, while the two bytes
// C3 A9 go through the decoder and become one character, é. A null target or text leaves
// everything as it was.
void HK_fill_widestring_from_text(KOF_Widestring *target, const char *text) {
  if (!target || !text) return;
  // The length stops at the first NUL, so the text must be terminated and cannot carry a NUL
  // inside it.
  const uint32_t n = uint32_t(std::strlen(text));
  if (KOF_needs_text_decoding(text, n)) {
    ZQ_Ref<KOF_Widestring_Decoder> decoder((new KOF_Widestring_Decoder)->KOF_init());
    // The decoder writes into the caller's string rather than making one, so the target has to be
    // set before the decode call.
    decoder->set_KOF_target_widestring(target);
    decoder->KOF_decode_characters_encoding_index(text, n, k_controls_utf8_encoding);
  } else {
    target->KOF_copy_c_string(KOF_C_String{text, n});
  }
}

extern "C" void ZQPUBLIC_controls_class_setup(int32_t phase) {
  // Setup is called with a phase number, and the tables are registered in phase 1 alone; every
  // other phase passes through without effect.
  if (phase != 1) return;
  // The entry count comes from std::size, so a method added to a table is registered without a
  // change here. A new table, however, needs a call of its own in this function.
  HK_register_public_operations(ZQPUBLIC_Control::KOF_class_record(), k_public_control_methods,
                                std::size(k_public_control_methods));
  HK_register_public_operations(ZQPUBLIC_Button::KOF_class_record(), k_public_button_methods,
                                std::size(k_public_button_methods));
  HK_register_public_operations(ZQPUBLIC_Menu::KOF_class_record(), k_public_menu_methods,
                                std::size(k_public_menu_methods));
  HK_register_public_operations(ZQPUBLIC_Dial::KOF_class_record(), k_public_dial_methods,
                                std::size(k_public_dial_methods));
  HK_register_public_operations(ZQPUBLIC_ProgressIndicator::KOF_class_record(), k_public_progress_indicator_methods,
                                std::size(k_public_progress_indicator_methods));
  HK_register_public_operations(ZQPUBLIC_Slider::KOF_class_record(), k_public_slider_methods,
                                std::size(k_public_slider_methods));
}

// ===========================================================================
// ZQPUBLIC_Control

ZQ_DEFINE_CLASS(ZQPUBLIC_Control, ZQPUBLIC_Graphic, k_public_control_methods, {})

ZQPUBLIC_Control *ZQPUBLIC_Control::init_HK_with_master(ZQ_Root *master) {
  // A null from the base means initialisation failed, and it is passed on before any field is
  // touched. The progress indicator and slider rely on this when they test the result.
  if (!ZQPUBLIC_Graphic::init_HK_with_master(master)) return nullptr;
  // Assigned after the base initialiser has run, so that this value stands over whatever the base
  // put there.
  selectorType = 0;
  return this;
}

// A subclass that does not override this inherits the empty body, and its forwarding calls stay
// without effect until set_HK_control_behavior is called from elsewhere.
void ZQPUBLIC_Control::HK_ensure_event_qualifier() {}

HK_Control_Qualifier *ZQPUBLIC_Control::HK_control_qualifier() {
  return dynamic_cast<HK_Control_Qualifier *>(control_behavior);
}

// Handed to the name registry as the context argument when the control is connected. Both the
// graphic and its script part may be absent.
uint32_t ZQPUBLIC_Control::HK_recursion_count() {
  KOT_Graphic_Script *script = graphic_master ? graphic_master->get_KOT_script_part() : nullptr;
  return script ? script->get_KOT_recursion_count() : 0;
}

// The type is unsigned, so there is no lower bound to check: 2 stays 2, 7 becomes 3, and a
// caller's -1 arrives as a huge number and also becomes 3.
void ZQPUBLIC_Control::applyControlType(uint32_t type) {
  if (HK_Control_Qualifier *behaviour = HK_control_qualifier())
    behaviour->set_HK_modifier_mode(type > k_controls_largest_type ? k_controls_largest_type : type);
}

void ZQPUBLIC_Control::setTarget(ZQ_Root *target) {
  if (HK_Control_Qualifier *behaviour = HK_control_qualifier()) behaviour->set_HK_target(target);
}

void ZQPUBLIC_Control::setAction(ZQ_Selector action) {
  if (HK_Control_Qualifier *behaviour = HK_control_qualifier()) behaviour->set_HK_action(action);
}

void ZQPUBLIC_Control::setInterfaceThemeBehaviorTypeForComponentIndex(uint32_t type, uint32_t component) {
  // Replaces unlisted types before the behaviour sees them: 0, 2 and 101 go through, while 3 or 50
  // turns into 1. The component index is passed on unchanged.
  if (type != k_controls_theme_plain && type != k_controls_theme_dark && type != k_controls_theme_custom)
    type = k_controls_theme_default;
  if (HK_Control_Qualifier *behaviour = HK_control_qualifier())
    behaviour->HK_set_theme_behavior_component(type, component);
}

void ZQPUBLIC_Control::registerWidgetWithName(const char *name) {
  // The note comes before the null test, so a call with a null name is still reported though
  // nothing is registered.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("registerWidgetWithName:"), this, KOF_note("Method not being mapped."));
  if (!name) return;
  // The string refers to the caller's text in place.
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{name, uint32_t(std::strlen(name))}));
  // The linked string is released when this method returns, and the name's bytes stay the
  // caller's, so they must remain valid for the whole call.
  HK_register_widget_name(text.get());
}

// Looks up the registry through the page at the moment of the call, so a control that is not yet
// on a page passes a null registry. What gets connected is the engine graphic, not this public
// object.
void ZQPUBLIC_Control::HK_register_widget_name(KOF_String *name) {
  KOT_Page_Layer *page = HK_page_layer();
  HK_connect_to_name_registry(page ? page->get_KOT_controller() : nullptr, "KOI_connect_public_control:named:context:",
                              graphic_master, name, HK_recursion_count());
}

// Sends the same selector and arguments as HK_register_widget_name, but to a registry the caller
// chooses; a change to the message has to be made in both.
void ZQPUBLIC_Control::HK_connect_control_to_registry_name(ZQ_Root *registry, KOF_String *name) {
  HK_connect_to_name_registry(registry, "KOI_connect_public_control:named:context:", graphic_master, name,
                              HK_recursion_count());
}

uint32_t ZQPUBLIC_Control::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from,
                                                                                     KOT_Rectangle to) {
  // The behaviour replaces the base resize rather than adding to it: when one is found, the base
  // method does not run. The cast is to HK_Owned_Qualifier, not the HK_Control_Qualifier that the
  // setters ask for.
  if (auto *behaviour = dynamic_cast<HK_Owned_Qualifier *>(control_behavior))
    return behaviour->KOT_auto_resize_from_container_bounds_to_container_bounds(from, to);
  return ZQPUBLIC_Graphic::KOT_auto_resize_from_container_bounds_to_container_bounds(from, to);
}

// The copy is made for the same owner as the original. Null comes back when there is no graphic or
// the copy fails.
KOT_Graphic_Master *ZQPUBLIC_Control::HK_copy_engine_graphic() {
  if (!graphic_master) return nullptr;
  KOT_Graphic_Master *copy = HK_copy_control_for_owner(graphic_master, graphic_master->get_KOT_owner_graphic());
  KOT_Page_Layer *page = HK_page_layer();
  auto *edit = copy ? dynamic_cast<HK_Graphic_Edit *>(copy->get_KOT_edit_part()) : nullptr;
  // The theme is applied only when the copy has an HK_Graphic_Edit and this control is on a page;
  // otherwise the copy is returned without this step.
  if (edit && page) edit->HK_set_highlight(page->get_KOT_interface_theme_type());
  return copy;
}

void ZQPUBLIC_Control::performHover() {
  auto *behaviour = dynamic_cast<HK_Owned_Qualifier *>(control_behavior);
  // A disabled behaviour is not installed, so hovering over a disabled control changes nothing
  // here.
  if (behaviour && behaviour->get_HK_is_enabled()) behaviour->HK_install_in_edit_part();
}

// Unlike performHover, this does not look at the behaviour or its enabled state, so the reset also
// happens for a control disabled during the hover.
void ZQPUBLIC_Control::performUnhover() { resetHitParameters(); }

// ===========================================================================
// ZQPUBLIC_Button

ZQ_DEFINE_CLASS(ZQPUBLIC_Button, ZQPUBLIC_Control, k_public_button_methods, {})

void ZQPUBLIC_Button::HK_ensure_event_qualifier() { controls_make_behaviour<HK_Button_Behavior>(this); }

// Goes through the virtual applyControlType, so the limit of 3 holds here too and an override of
// that method also changes this one.
void ZQPUBLIC_Button::applyButtonType(uint32_t type) { applyControlType(type); }

void ZQPUBLIC_Button::updateState(uint8_t value) {
  if (auto *button = controls_behaviour_as<HK_Button_Behavior>(this)) button->HK_update_state(value);
}

uint8_t ZQPUBLIC_Button::state() {
  auto *button = controls_behaviour_as<HK_Button_Behavior>(this);
  // A result of 0 can mean either a state of 0 or that no button behaviour is present; callers
  // cannot tell them apart.
  return button ? button->get_HK_state() : 0;
}

void ZQPUBLIC_Button::updateIsEnabled(uint8_t value) {
  if (HK_Control_Qualifier *behaviour = HK_control_qualifier()) behaviour->set_HK_control_enabled(value);
}

uint8_t ZQPUBLIC_Button::isEnabled() {
  HK_Control_Qualifier *behaviour = HK_control_qualifier();
  // Without a control behaviour the button reports itself as disabled.
  return behaviour ? behaviour->get_HK_is_enabled() : 0;
}

void ZQPUBLIC_Button::setTitleString(ZQ_Root *text) {
  auto *wide = dynamic_cast<ZQPUBLIC_Widestring *>(text);
  // An object that is not a public wide string leaves the present title alone.
  if (!wide) return;
  setTitleWidestringValue(wide->get_KOT_widestring_value());
}

void ZQPUBLIC_Button::setTitleWidestringValue(KOF_Widestring *text) {
  if (auto *button = controls_behaviour_as<HK_Button_Behavior>(this)) button->set_HK_title(text);
}

void ZQPUBLIC_Button::setTitleUTF8String(const char *text) {
  // Null keeps the present title, whereas an empty text goes on and sets an empty one.
  if (!text) return;
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
  HK_fill_widestring_from_text(wide.get(), text);
  // The temporary string is released on return, after the title setter has had its chance to take
  // it.
  setTitleWidestringValue(wide.get());
}

// ===========================================================================
// The button kinds

ZQ_DEFINE_CLASS(ZQPUBLIC_Stepper, ZQPUBLIC_Button, {}, {})
void ZQPUBLIC_Stepper::HK_ensure_event_qualifier() { controls_make_behaviour<HK_Stepper_Behavior>(this); }

ZQ_DEFINE_CLASS(ZQPUBLIC_Formatter, ZQPUBLIC_Button, {}, {})
void ZQPUBLIC_Formatter::HK_ensure_event_qualifier() { controls_make_behaviour<HK_Formatter_Behavior>(this); }

ZQ_DEFINE_CLASS(ZQPUBLIC_Menu, ZQPUBLIC_Button, k_public_menu_methods, {})

void ZQPUBLIC_Menu::HK_ensure_event_qualifier() { controls_make_behaviour<HK_Popup_Button_Qualifier>(this); }

// Any type other than the pull-down constant is stored as mode 0, so an unknown value such as 5
// gives a pop-up menu instead of reaching the behaviour.
void ZQPUBLIC_Menu::setMenuType(uint32_t type) {
  if (auto *popup = controls_behaviour_as<HK_Popup_Button_Qualifier>(this))
    popup->set_HK_popup_mode(type == HK_POPUP_PULL_DOWN ? uint32_t(HK_POPUP_PULL_DOWN) : 0u);
}

void ZQPUBLIC_Menu::appendItemWithTitleString(ZQ_Root *text) {
  auto *popup = controls_behaviour_as<HK_Popup_Button_Qualifier>(this);
  auto *wide = dynamic_cast<ZQPUBLIC_Widestring *>(text);
  // Both tests come before the item is made, so a wrong argument or a missing popup behaviour adds
  // no blank entry to the menu.
  if (!popup || !wide) return;
  HK_Control_Item *item = controls_new_item(popup);
  // By now the item is already in the menu, so a public string without a wide string value still
  // leaves an entry, with an empty title.
  if (item && wide->get_KOT_widestring_value())
    item->get_HK_title()->KOF_widestring_copy_from(wide->get_KOT_widestring_value());
}

void ZQPUBLIC_Menu::appendItemWithTitleUTF8String(const char *text) {
  auto *popup = controls_behaviour_as<HK_Popup_Button_Qualifier>(this);
  // Null adds nothing, but an empty text passes and adds an item with an empty title.
  if (!popup || !text) return;
  HK_Control_Item *item = controls_new_item(popup);
  if (item) HK_fill_widestring_from_text(item->get_HK_title(), text);
}

// ===========================================================================
// The other control kinds

ZQ_DEFINE_CLASS(ZQPUBLIC_Dial, ZQPUBLIC_Control, k_public_dial_methods, {})

void ZQPUBLIC_Dial::HK_ensure_event_qualifier() { controls_make_behaviour<HK_Dial_Behavior>(this); }

void ZQPUBLIC_Dial::applyDialType(uint32_t type) { applyControlType(type); }

// 180 degrees reaches the behaviour as about 3.14159. Nothing is wrapped here, so 450 is sent as
// about 7.854 rather than as the angle for 90.
void ZQPUBLIC_Dial::updateAngle(double degrees) {
  if (auto *dial = controls_behaviour_as<HK_Dial_Behavior>(this))
    dial->HK_update_angle(degrees * k_controls_radians_per_degree);
}

double ZQPUBLIC_Dial::angle() {
  auto *dial = controls_behaviour_as<HK_Dial_Behavior>(this);
  // Converting to radians and back is done in floating point, so the result may differ from the
  // value set in its last digits; compare with a tolerance.
  return dial ? dial->get_HK_angle() * k_controls_degrees_per_radian : 0;
}

ZQ_DEFINE_CLASS(ZQPUBLIC_ColorWell, ZQPUBLIC_Control, {}, {})
void ZQPUBLIC_ColorWell::HK_ensure_event_qualifier() { controls_make_behaviour<HK_Color_Well_Behavior>(this); }

ZQ_DEFINE_CLASS(ZQPUBLIC_GroupControl, ZQPUBLIC_Control, {}, {})
void ZQPUBLIC_GroupControl::HK_ensure_event_qualifier() {
  controls_make_behaviour<HK_Group_Control_Qualifier>(this);
}

ZQ_DEFINE_CLASS(ZQPUBLIC_ColorPointMap, ZQPUBLIC_Control, {}, {})
void ZQPUBLIC_ColorPointMap::HK_ensure_event_qualifier() { controls_make_behaviour<HK_Color_Map_Behavior>(this); }

// ===========================================================================
// Progress indicator and slider

ZQ_DEFINE_CLASS(ZQPUBLIC_ProgressIndicator, ZQPUBLIC_Control, k_public_progress_indicator_methods, {})

ZQPUBLIC_ProgressIndicator *ZQPUBLIC_ProgressIndicator::init_HK_with_master(ZQ_Root *master) {
  // Adds no setup of its own; a failed base initialisation comes back as null.
  return ZQPUBLIC_Control::init_HK_with_master(master) ? this : nullptr;
}

void ZQPUBLIC_ProgressIndicator::HK_ensure_event_qualifier() { controls_make_behaviour<HK_Scroller_Qualifier>(this); }

void ZQPUBLIC_ProgressIndicator::updateValue(double v) {
  if (auto *scroller = controls_behaviour_as<HK_Scroller_Qualifier>(this)) scroller->set_HK_control_value(v);
}

double ZQPUBLIC_ProgressIndicator::value() {
  // The value is read from the scroller on each call and no copy is kept here, so changes made
  // directly on the behaviour show up too.
  auto *scroller = controls_behaviour_as<HK_Scroller_Qualifier>(this);
  return scroller ? scroller->get_HK_control_value() : 0;
}

ZQ_DEFINE_CLASS(ZQPUBLIC_Slider, ZQPUBLIC_Control, k_public_slider_methods, {})

ZQPUBLIC_Slider *ZQPUBLIC_Slider::init_HK_with_master(ZQ_Root *master) {
  return ZQPUBLIC_Control::init_HK_with_master(master) ? this : nullptr;
}

void ZQPUBLIC_Slider::HK_ensure_event_qualifier() { controls_make_behaviour<HK_Slider_Behavior>(this); }

// Works like the progress indicator's updateValue but asks for HK_Slider_Behavior, so the value is
// dropped if some other behaviour was attached first.
void ZQPUBLIC_Slider::updateValue(double v) {
  if (auto *slider = controls_behaviour_as<HK_Slider_Behavior>(this)) slider->set_HK_control_value(v);
}

double ZQPUBLIC_Slider::value() {
  auto *slider = controls_behaviour_as<HK_Slider_Behavior>(this);
  return slider ? slider->get_HK_control_value() : 0;
}
