/*
 * Runs the window of a graphic document: it connects the controls, keeps them in step with the
 * page and turns user actions into changes of the page's edit and draw parts. The page is looked
 * up anew for each action, from the page view through its view master and page layer to the root
 * layer and its parts, and a missing link gives nil. Operations of other classes are largely sent
 * by name, so one that is not answered is skipped. KOTN_connect_controls needs the outlets to be
 * set, and KOT_refresh_for_selection takes the connections apart again.
 */
#include "engine/documents/hk_document_window_controller.h"

#include "toolkit/documents/kot_inspector_controller.h"

#include "engine/export/hk_representations.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/render/hk_position_readout.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_value_controls.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_image_drawing_view.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <atomic>
#include <cmath>
#include <string>

namespace {

// Sends an operation by name when the receiver answers it (nothing is
// reported otherwise); the types are those of the result and arguments.
template <class R, class... A>
bool ui_send(ZQ_Root *receiver, const char *name, R *result, A... args) {
  // False means that the receiver was nil, did not answer the operation or failed to perform it.
  // The result slot then still holds what the caller put there, as long as the operation was not
  // performed, so callers set a default first.
  if (!receiver) return false;
  ZQ_Selector selector = KOF_selector_from_name(name);
  // The method is looked up before the send, which lets callers treat the operation as optional.
  if (!receiver->get_KOF_class()->KOF_instance_method_for_selector(selector)) return false;
  // The signature is built from the C++ types: the result's code, one code for each argument, then
  // a closing zero. Callers therefore cast to the exact type, as in uint8_t(1) or int32_t(-1),
  // because a bare 1 would be described as an int.
  const char types[] = {zq_type_code<R>(), zq_type_code<A>()..., 0};
  // The pointers lead to this function's own copies of the arguments and are valid only until it
  // returns. The closing null also keeps the array from being empty when there are no arguments.
  void *argv[] = {static_cast<void *>(&args)..., nullptr};
  return receiver->KOF_perform_selector_with_arguments(selector, types, argv, result);
}
template <class... A>
bool ui_do(ZQ_Root *receiver, const char *name, A... args) {
  // For operations without a result. The returned bool says whether the operation was performed,
  // and most callers here ignore it.
  return ui_send<void>(receiver, name, static_cast<void *>(nullptr), args...);
}
ZQ_Root *ui_object(ZQ_Root *receiver, const char *name) {
  // A failed send and a nil answer both come back as nil, so one test by the caller covers the two
  // cases.
  ZQ_Root *answer = nullptr;
  return KOT_send_for(receiver, name, '@', &answer) ? answer : nullptr;
}
uint8_t ui_flag(ZQ_Root *receiver, const char *name) {
  // A flag that the receiver does not answer reads as off.
  uint8_t answer = 0;
  return KOT_send_for(receiver, name, 'C', &answer) ? answer : 0;
}

// The unit scale record of an edit part (nil without).
HK_Position_Readout *unit_scale_of(ZQ_Root *edit) {
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit);
  return layer_edit ? layer_edit->get_HK_unit_scale() : nullptr;
}

// The cast turns an unset outlet, or one of another kind, into nil. The helpers below build on
// this: a window may lack a control and the code that updates it needs no test of its own.
KOI_Control *ui_control(ZQ_Root *outlet) { return dynamic_cast<KOI_Control *>(outlet); }
uint8_t ui_state(ZQ_Root *outlet) {
  auto *button = dynamic_cast<KOI_Button *>(outlet);
  return button ? button->get_KOI_state() : 0;
}
void ui_set_state(ZQ_Root *outlet, uint8_t state) {
  // Whatever the state value, the button gets 1 or 0, so a mixed state is not set through here.
  if (auto *button = dynamic_cast<KOI_Button *>(outlet)) button->set_KOI_state(state ? 1 : 0);
}
void ui_enable(ZQ_Root *outlet, uint8_t enabled) {
  if (KOI_Control *control = ui_control(outlet)) control->set_KOI_is_enabled(enabled ? 1 : 0);
}
void ui_connect(ZQ_Root *outlet, ZQ_Root *target, const char *action) {
  if (KOI_Control *control = ui_control(outlet))
    control->KOI_append_target_action_type(target, KOF_selector_from_name(action), 1);
}
void ui_show_text(ZQ_Root *outlet, const char *text) {
  if (KOI_Control *control = ui_control(outlet)) {
    ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
    control->KOI_update_to_widestring_value(value.get());
  }
}
void ui_show_unsigned(ZQ_Root *outlet, uint32_t value) {
  if (KOI_Control *control = ui_control(outlet)) control->KOI_update_to_unsigned_value(value);
}
void ui_show_double(ZQ_Root *outlet, double value) {
  if (KOI_Control *control = ui_control(outlet)) control->KOI_update_to_double_value(value);
}
void ui_set_range(ZQ_Root *outlet, double maximum) {
  // Sliders and steppers run from 0 to the maximum. For the deep layer the maximum is the number
  // of children: with 3 children, positions 0, 1 and 2 are the children and 3 stands for none.
  if (auto *slider = dynamic_cast<KOI_Slider *>(outlet)) {
    slider->KOI_update_to_minimum_value(0);
    slider->KOI_update_to_maximum_value(maximum);
  } else if (auto *stepper = dynamic_cast<KOI_Stepper *>(outlet)) {
    stepper->set_KOI_minimum_value(0);
    stepper->set_KOI_maximum_value(maximum);
  }
}
void ui_set_ticks(ZQ_Root *outlet, uint32_t count) {
  if (auto *slider = dynamic_cast<KOI_Slider *>(outlet)) slider->set_KOI_tick_mark_count(count);
}
void ui_redisplay(ZQ_Root *outlet) {
  if (auto *view = dynamic_cast<KOI_View *>(outlet)) view->KOI_display();
}

// The three entries of the deep-layer matrix, along its row or column.
ZQ_Root *ui_matrix_entry(ZQ_Root *outlet, uint32_t entry) {
  auto *matrix = dynamic_cast<KOI_Matrix *>(outlet);
  if (!matrix) return nullptr;
  const KOI_2D_Index length = matrix->get_KOI_2D_length();
  // The longer direction is found from the first length, so the window may lay the matrix out
  // either way. Entry 2 is at {2, 0} in a 3 by 1 matrix and at {0, 2} in a 1 by 3 matrix.
  return length.index_1 > 1 ? matrix->KOI_entry_at_2D_index({entry, 0}) : matrix->KOI_entry_at_2D_index({0, entry});
}
uint32_t ui_matrix_selected(ZQ_Root *outlet) {
  auto *matrix = dynamic_cast<KOI_Matrix *>(outlet);
  if (!matrix) return KOI_NO_INDEX;
  const KOI_2D_Index at = matrix->get_KOI_selected_2D_index();
  // Both indexes must be present. With one of them missing there is no selection to turn into an
  // entry number.
  if (at.index_1 == KOI_NO_INDEX || at.index_2 == KOI_NO_INDEX) return KOI_NO_INDEX;
  return matrix->get_KOI_2D_length().index_1 > 1 ? at.index_1 : at.index_2;
}

// The value with at most the decimals, trailing zeros dropped.
std::string KOF_pretty_format_double(double value, uint32_t decimals) {
  char digits[32];
  KOF_double_to_fixed_text(digits, decimals, value);
  return digits;
}

// The class string shown for no deep layer.
std::atomic<KOF_String *> hkfn_none_string{nullptr};

// Null means that the inspector class is looked up by name. The factory reads this each time a
// window's inspector is placed.
std::atomic<ZQ_Class *> inspector_window_class{nullptr};

// Edit commands that operate on the deep layer by index.
const char *const k_matrix_commands[] = {
    "HK_select_child_at_index:", "HK_deselect_child_at_index:", "HK_select_only_child_at_index:",
    "HK_focus_child_at_index:",
};

}  // namespace

// ---- The inspector window ----

KOT_Inspector_Controller *HKFN_Graphic_Document_UI::HK_new_inspector_window() {
  ZQ_Class *cls = inspector_window_class.load();
  if (!cls) cls = KOF_class_from_name("HK_Graphic_Inspector_Window");
  // Without a suitable class the answer is nil, and place_inspector then leaves the placeholder
  // view where it is.
  if (!cls || !cls->KOF_is_subclass_of_class(KOT_Inspector_Controller::KOF_class_record())) return nullptr;
  ZQ_Root *made = cls->KOF_alloc();
  auto *inspector = dynamic_cast<KOT_Inspector_Controller *>(made);
  // What is answered is allocated but not initialised: place_inspector does that with the view and
  // the document. An object that fails the cast is released here because nobody else holds it.
  if (!inspector && made) made->KOF_release();
  return inspector;
}

// Passing nil returns to the lookup by name.
void HKFN_Graphic_Document_UI::HK_set_inspector_window_class(ZQ_Class *cls) { inspector_window_class = cls; }

// ---- Controller ----

ZQ_DEFINE_CLASS(HKFN_Graphic_Document_UI, KOTN_Document_UI, {}, {})

extern "C" void HK_document_window_controller_class_setup(int32_t) { (void)HKFN_Graphic_Document_UI::get_HKFN_none_string(); }

// Makes the string on first use and then answers the same object each time. The caller gets no
// reference of its own to release.
KOF_String *HKFN_Graphic_Document_UI::get_HKFN_none_string() {
  KOF_String *none = hkfn_none_string.load();
  if (none) return none;
  KOF_String *made = KOF_new_string("None");
  // Two threads may each make a string, but only one exchange succeeds. The loser releases its own
  // and answers the winner's, which the failed exchange has written into none.
  if (!hkfn_none_string.compare_exchange_strong(none, made)) {
    made->KOF_release();
    return none;
  }
  return made;  // lives for the process
}

HKFN_Graphic_Document_UI *HKFN_Graphic_Document_UI::KOF_init() {
  if (!KOTN_Document_UI::KOF_init()) return nullptr;
  clear_control_outlets();
  // There is no document to ask here, so the image gets the shared user facility.
  make_deep_layer_image(KOT_User_Facility::get_KOT_shared_user_facility());
  return this;
}

HKFN_Graphic_Document_UI *HKFN_Graphic_Document_UI::KOT_init_with_document(KOT_Document *owner) {
  if (!KOTN_Document_UI::KOT_init_with_document(owner)) return nullptr;
  clear_control_outlets();
  KOT_User_Facility *facility = owner ? owner->get_KOT_user_facility() : nullptr;
  // The document's own facility comes first, and the shared one stands in when there is no
  // document or it has none.
  make_deep_layer_image(facility ? facility : KOT_User_Facility::get_KOT_shared_user_facility());
  return this;
}

void HKFN_Graphic_Document_UI::make_deep_layer_image(KOT_User_Facility *facility) {
  // If a second initialiser runs on the same object, the first image and its facility stay. Making
  // another would lose the reference to the first.
  if (HKFN_deep_layer_image) return;
  HKFN_deep_layer_image = static_cast<HK_Image_Representation *>((new HK_Image_Representation)->KOT_init_with_user_facility(facility));
}

HKFN_Graphic_Document_UI::~HKFN_Graphic_Document_UI() {
  // These five fields are the ones set through retaining setters. The control outlets and
  // HKFN_deep_layer_graphic are plain pointers, so releasing them here would give back references
  // that were not taken.
  ZQ_RELEASE(HKFN_deep_layer_image);
  ZQ_RELEASE(HKFN_graphic_selector);
  ZQ_RELEASE(HKFN_graphic_navigator);
  ZQ_RELEASE(HKFN_status_bar);
  ZQ_RELEASE(HKFN_splitview_delegate);
}

void HKFN_Graphic_Document_UI::clear_control_outlets() {
  // Only the pointers are dropped and nothing is released. After this, the helpers and the guards
  // on the slider and grid button treat the window as having none of these controls.
  HKFN_magnify_PUB = HKFN_does_draw_grid_button = HKFN_grid_enabled_button = nullptr;
  HKFN_crosshair_type_1_button = HKFN_crosshair_type_2_button = HKFN_crosshair_type_3_button = nullptr;
  HKFN_is_palette_button = HKFN_copy_service_export_type_PUB = HKFN_tools_PUB = nullptr;
  HKFN_page_view_focused_editor_button = HKFN_page_view_layout_editor_button = nullptr;
  HKFN_coordinate_magnifier_editor_button = HKFN_coordinate_editor_button = nullptr;
  HKFN_deep_layer_view = HKFN_deep_layer_slider = HKFN_deep_layer_stepper = nullptr;
  HKFN_deep_layer_index_field = HKFN_deep_layer_maximum_field = HKFN_deep_layer_title_field = HKFN_deep_layer_matrix = nullptr;
}

void HKFN_Graphic_Document_UI::set_KOTN_document(ZQ_Root *value) {
  // An object that is not a KOT_Document arrives at the base as nil, so passing one clears the
  // document.
  KOTN_Document_UI::set_KOTN_document(dynamic_cast<KOT_Document *>(value));
}

void HKFN_Graphic_Document_UI::set_HKFN_graphic_selector(ZQ_Root *value) { ZQ_assign_retained(HKFN_graphic_selector, value); }
void HKFN_Graphic_Document_UI::set_HKFN_graphic_navigator(ZQ_Root *value) {
  ZQ_assign_retained(HKFN_graphic_navigator, value);
}
void HKFN_Graphic_Document_UI::set_HKFN_status_bar(ZQ_Root *value) { ZQ_assign_retained(HKFN_status_bar, value); }
void HKFN_Graphic_Document_UI::set_HKFN_splitview_delegate(ZQ_Root *value) {
  ZQ_assign_retained(HKFN_splitview_delegate, value);
}
void HKFN_Graphic_Document_UI::set_HKFN_deep_layer_image(HK_Image_Representation *value) {
  ZQ_assign_retained(HKFN_deep_layer_image, value);
}

// ---- The page's edit state ----

ZQ_Root *HKFN_Graphic_Document_UI::get_HKFN_page_layer() {
  // Nil comes back when the page view is unset or of another kind, when it has no view master, or
  // when that has no page layer.
  auto *view = dynamic_cast<KOT_Widget_Host_View *>(KOTN_page_view);
  KOT_View_Master *master = view ? view->get_KOT_view_master() : nullptr;
  return master ? master->get_KOT_page_layer() : nullptr;
}
ZQ_Root *HKFN_Graphic_Document_UI::get_HKFN_root_layer() { return ui_object(get_HKFN_page_layer(), "get_HK_root_layer"); }
ZQ_Root *HKFN_Graphic_Document_UI::get_HKFN_root_edit_part() {
  auto *root = dynamic_cast<KOT_Graphic_Master *>(get_HKFN_root_layer());
  return root ? root->get_KOT_edit_part() : nullptr;
}
HK_Graphic_List *HKFN_Graphic_Document_UI::get_HKFN_root_graphic_list() {
  auto *root = dynamic_cast<KOT_Graphic_Master *>(get_HKFN_root_layer());
  // The list is reached through an interface of the draw part, so any draw part that takes the
  // interface on will do. A root layer whose draw part does not hold a list counts as having no
  // children.
  auto *holder = root ? dynamic_cast<HK_Graphic_List_Holder_Interface *>(root->draw_part) : nullptr;
  return holder ? holder->get_HK_graphic_list() : nullptr;
}
ZQ_Root *HKFN_Graphic_Document_UI::get_HKFN_enclosing_graph() {
  // Nil means that the page belongs to no graph. The grid and crosshair code uses this answer to
  // choose between the graph and the page's own grid.
  return ui_object(get_HKFN_root_edit_part(), "get_HK_enclosing_graph");
}
ZQ_Root *HKFN_Graphic_Document_UI::get_HKFN_enclosing_graph_edit() {
  auto *graph = dynamic_cast<KOT_Graphic_Master *>(get_HKFN_enclosing_graph());
  return graph ? graph->get_KOT_edit_part() : nullptr;
}
ZQ_Root *HKFN_Graphic_Document_UI::get_HKFN_enclosing_graph_draw() {
  auto *graph = dynamic_cast<KOT_Graphic_Master *>(get_HKFN_enclosing_graph());
  return graph ? graph->draw_part : nullptr;
}
ZQ_Root *HKFN_Graphic_Document_UI::get_HKFN_graph_magnifier() {
  return ui_object(get_HKFN_root_edit_part(), "get_HK_graph_magnifier");
}
uint32_t HKFN_Graphic_Document_UI::get_HKFN_interface_theme_type() {
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  // The theme is a setting of the application, so without a document's facility the shared one is
  // asked.
  if (!facility) facility = KOT_User_Facility::get_KOT_shared_user_facility();
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->get_KOT_application_companion()) : nullptr;
  ZQ_Root *edit = companion ? companion->get_KOT_application_edit_object() : nullptr;
  uint32_t theme = 0;
  // 0 stands for a theme that could not be found out. KOT_broadcast_interface_theme then uses its
  // light colour.
  return KOT_send_for(edit, "get_KOT_interface_theme_type", 'I', &theme) ? theme : 0;
}

void HKFN_Graphic_Document_UI::mark_changed_quietly() {
  if (document) document->KOTN_mark_changed_quietly();
}

ZQ_Root *HKFN_Graphic_Document_UI::inspector_controller() {
  return document ? document->KOTN_inspector_controller(nullptr) : nullptr;
}

// ---- Connecting ----

void HKFN_Graphic_Document_UI::KOTN_connect_controls() {
  // The order below matters: the window's own controls come first, then the panels are handed to
  // the document, then the inspector is placed, and the control states are read from the page. The
  // status bar follows, since its collapsed flags hide panels that have to be in place by then.
  KOTN_awake_from_interface();
  ui_connect(HKFN_magnify_PUB, this, "HKFN_magnify_selected:");
  // The grid button stands for its group. In a window without it, the snapping, crosshair and
  // palette buttons are not connected, even if their outlets are set.
  if (HKFN_does_draw_grid_button) {
    ui_connect(HKFN_does_draw_grid_button, this, "HKFN_does_draw_grid_changed:");
    ui_connect(HKFN_grid_enabled_button, this, "HKFN_grid_enabled_changed:");
    ui_connect(HKFN_crosshair_type_1_button, this, "HKFN_crosshair_changed:");
    ui_connect(HKFN_crosshair_type_2_button, this, "HKFN_crosshair_changed:");
    ui_connect(HKFN_crosshair_type_3_button, this, "HKFN_crosshair_changed:");
    ui_connect(HKFN_is_palette_button, this, "HKFN_is_palette_changed:");
  }
  ui_connect(HKFN_page_view_focused_editor_button, this, "HKFN_forward_page_view_focused_editor:");
  ui_connect(HKFN_page_view_layout_editor_button, this, "HKFN_forward_page_view_layout_editor:");
  ui_connect(HKFN_coordinate_magnifier_editor_button, this, "HKFN_forward_coordinate_magnifier_editor:");
  ui_connect(HKFN_coordinate_editor_button, this, "HKFN_forward_coordinate_editor:");
  // The slider stands for the deep-layer group in the same way, here and in the refresh
  // operations.
  if (HKFN_deep_layer_slider) {
    ui_connect(HKFN_deep_layer_slider, this, "HKFN_deep_layer_index_changed:");
    ui_connect(HKFN_deep_layer_stepper, this, "HKFN_deep_layer_index_changed:");
    ui_connect(HKFN_deep_layer_index_field, this, "HKFN_deep_layer_index_changed:");
    ui_connect(HKFN_deep_layer_matrix, this, "HKFN_deep_layer_matrix_changed:");
    // The preview draws from the controller: an image drawing view shows
    // any other object through its HK_draw_pdf_data:.
    if (auto *preview = dynamic_cast<KOT_Image_Drawing_View *>(HKFN_deep_layer_view)) {
      preview->KOT_show_object(this);
    } else {
      // A preview of another kind is told by name to draw from a source, with this controller as
      // that source.
      ui_do(HKFN_deep_layer_view, "set_KOT_does_draw_from_source:", uint8_t(1));
      ui_do(HKFN_deep_layer_view, "set_KOT_drawing_source:", static_cast<ZQ_Root *>(this));
    }
    ui_enable(HKFN_deep_layer_slider, 1);
    ui_enable(HKFN_deep_layer_stepper, 1);
  }
  if (auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(HKFN_copy_service_export_type_PUB)) {
    ui_connect(pop_up, this, "HKFN_copy_service_export_type_selected:");
    // Export types count from 1 and pop-up items from 0, so type 3 selects item 2. Type 0, which
    // is also the value kept when the page layer gives no answer, disables the pop-up and shows
    // its first item.
    uint32_t type = 0;
    KOT_send_for(get_HKFN_page_layer(), "get_KOT_copy_service_export_type", 'I', &type);
    pop_up->set_KOI_is_enabled(type != 0 ? 1 : 0);
    pop_up->KOI_select_item_at_index(type == 0 ? 0 : type - 1);
  }
  // The window's panels become the document's.
  ui_do(document, "set_HK_shared_selector:", HKFN_graphic_selector);
  ui_do(document, "set_HK_shared_navigator:", HKFN_graphic_navigator);
  ui_do(document, "set_HK_status_bar:", HKFN_status_bar);
  auto *navigator = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_graphic_navigator);
  // The navigator is given the page view here, not the view master behind it. The test in
  // KOT_refresh_for_selection therefore accepts either of the two.
  if (navigator) navigator->set_HK_view_master(KOTN_page_view);
  if (auto *splitter = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_splitview_delegate))
    splitter->set_HK_document(document);
  // This must come before the status bar is asked about collapsed panes: the inspector that may be
  // hidden there is the one the document receives in this call.
  place_inspector();
  // Sent before the controls are refreshed, because the refresh reads the interaction mode, the
  // unit scale and the magnifier from this edit part.
  if (ZQ_Root *edit = get_HKFN_root_edit_part()) ui_do(edit, "HK_ensure_edit_helpers");
  if (HKFN_deep_layer_slider) HKFN_refresh_view_controls();
  if (auto *bar = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_status_bar)) {
    bar->KOTN_connect_controls();
    // The bar knows which panes are collapsed. A pane that is not collapsed is left alone and not
    // actively shown.
    if (bar->get_HKFN_is_inspector_collapsed())
      ui_do(inspector_controller(), "set_HK_is_showing:", uint8_t(0));
    if (navigator && bar->get_HKFN_is_navigator_collapsed()) navigator->set_HK_is_showing(0);
  } else if (navigator && navigator->get_HK_is_showing()) {
    // Reached only in a window without a status bar, for a navigator that is already showing.
    navigator->HK_clear_bounds();
  }
  if (auto *selector = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_graphic_selector)) {
    selector->HKFN_tool_availability();
    selector->KOT_broadcast_interface_theme();
  }
}

void HKFN_Graphic_Document_UI::place_inspector() {
  auto *placeholder = dynamic_cast<KOI_View *>(KOTN_document_inspector_switch_view);
  KOI_View *superview = placeholder ? placeholder->get_KOI_superview() : nullptr;
  // Without a placeholder or a document there is nowhere to put an inspector or nobody to keep it,
  // and the window goes on without one.
  if (!placeholder || !document) return;
  // Frame and resizing mask are read while the placeholder is still in place, and the inspector's
  // view takes both over. It then fills the same area and follows window resizing in the same way.
  const KOT_Rectangle frame = placeholder->get_KOI_frame();
  const uint32_t mask = placeholder->get_KOI_auto_resizing_mask();
  ZQ_Ref<KOT_Inspector_Controller> inspector(HK_new_inspector_window());
  if (!inspector) return;
  inspector->KOT_init_with_switch_view_document(placeholder, document);
  inspector->KOT_load_inspector_kind_holder(1, document);
  if (auto *view = dynamic_cast<KOI_View *>(inspector->get_KOT_inspector_view())) {
    // A placeholder outside any superview cannot be replaced, but the inspector's view still gets
    // its frame and mask.
    if (superview) superview->KOI_replace_subview_with(placeholder, view);
    view->set_KOI_auto_resizing_mask(mask);
    view->KOI_update_to_frame(frame);
  }
  // The document keeps its inspector controller.
  inspector->KOF_retain();
  // The retain above is the reference the document's field will hold, since the local ZQ_Ref gives
  // up its own at the end. The previous controller's reference has to be released before the field
  // is overwritten, or it would be lost.
  if (ZQ_Root *old = document->get_KOTN_inspector_controller_field()) old->KOF_release();
  document->set_KOTN_inspector_controller_field(inspector.get());
}

ZQ_Root *HKFN_Graphic_Document_UI::KOT_object_with_registration_name(KOF_String *name) {
  auto *inspector = dynamic_cast<KOT_Inspector_Controller *>(inspector_controller());
  // A nil name, or an inspector controller of another class, gives nil and not an error.
  return inspector && name ? inspector->KOT_object_with_registration_name(name) : nullptr;
}

ZQ_Root *HKFN_Graphic_Document_UI::KOT_selector_with_registry_name(KOF_String *name) {
  // The inspector's registered objects take precedence, and the status bar is asked only when the
  // inspector has no object of that name.
  ZQ_Root *found = KOT_object_with_registration_name(name);
  if (found) return found;
  auto *bar = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_status_bar);
  return bar ? bar->KOT_selector_with_registry_name(name) : nullptr;
}

void HKFN_Graphic_Document_UI::KOT_broadcast_interface_theme() {
  KOTN_Document_UI::KOT_broadcast_interface_theme();
  // Theme 4 gives opaque black. Every other value, including the 0 for an unknown theme, gives the
  // light colour, whose parts are bytes scaled to the range 0 to 1: 224 / 255 is about 0.88.
  const uint32_t theme = get_HKFN_interface_theme_type();
  ZQ_Ref<KOT_Color_Value> colour(
      theme == 4 ? (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0, 1)
                 : (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(224 / 255.0f, 228 / 255.0f, 234 / 255.0f, 1));
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) window->KOI_update_background_color(colour.get());
  if (auto *centre = dynamic_cast<KOI_View *>(HKFN_center_view)) centre->KOI_update_background_color(colour.get());
  // The view the page layer names as its host comes first and the window's page view is the
  // substitute. Either one is used just to find the scroll view around the page, whose background
  // shows beside it.
  auto *host = dynamic_cast<KOI_View *>(ui_object(get_HKFN_page_layer(), "get_KOT_host_view"));
  if (!host) host = dynamic_cast<KOI_View *>(KOTN_page_view);
  if (auto *scroll = dynamic_cast<KOI_Scroll_View *>(host ? host->KOI_enclosing_scroll_view() : nullptr))
    scroll->KOI_update_background_color(colour.get());
  for (ZQ_Root *panel : {HKFN_graphic_selector, HKFN_graphic_navigator, HKFN_status_bar})
    if (auto *shown = dynamic_cast<HK_Document_Panel_Interface *>(panel)) shown->KOT_broadcast_interface_theme();
}

void HKFN_Graphic_Document_UI::KOTN_update_status() {
  KOTN_Document_UI::KOTN_update_status();
  if (HKFN_deep_layer_slider) HKFN_refresh_view_controls();
  if (KOTN_page_index_maximum_label && document) {
    // The label shows the highest page index, not the count: 4 pages show 3. The test for zero
    // keeps the unsigned subtraction from wrapping round to a huge number.
    const uint32_t pages = document->get_KOTN_page_count();
    ui_show_unsigned(KOTN_page_index_maximum_label, pages ? pages - 1 : 0);
  }
  if (auto *bar = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_status_bar)) bar->KOTN_update_status();
}

void HKFN_Graphic_Document_UI::KOTN_refresh_controls() {
  if (auto *view = dynamic_cast<KOI_View *>(KOTN_page_view)) view->KOI_display();
  auto *navigator = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_graphic_navigator);
  // The navigator is refreshed only while it shows, whereas the selector and the status bar are
  // refreshed in either case.
  if (navigator && navigator->get_HK_is_showing()) navigator->HK_clear_bounds();
  if (auto *selector = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_graphic_selector)) selector->HK_clear_bounds();
  if (auto *bar = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_status_bar)) bar->KOTN_update_status();
}

void HKFN_Graphic_Document_UI::HK_draw_pdf_data(ZQ_Root *view) {
  // The preview calls this whenever it draws. Rendering first means that the picture follows
  // changes made to the bound child since the last drawing.
  if (!HKFN_deep_layer_image) return;
  HKFN_deep_layer_image->HK_render();
  HKFN_deep_layer_image->HK_draw_pdf_data(view);
}

void HKFN_Graphic_Document_UI::KOT_refresh_for_selection() {
  KOTN_Document_UI::KOT_refresh_for_selection();
  // An index of -1 means no child, so this takes the deep-layer highlight off the page before the
  // controls that could clear it are gone.
  ui_do(get_HKFN_root_edit_part(), "HK_highlight_child_at_index:", int32_t(-1));
  // The preview stops drawing from this controller.
  if (auto *preview = dynamic_cast<KOT_Image_Drawing_View *>(HKFN_deep_layer_view))
    if (preview->get_KOT_shown_object() == this) preview->KOT_show_object(nullptr);
  // Must follow the detaching of the preview, which is found through HKFN_deep_layer_view, one of
  // the outlets cleared here. In the other order the preview would go on pointing at this
  // controller.
  clear_control_outlets();
  HKFN_deep_layer_index = HKFN_NO_DEEP_LAYER;
  HKFN_deep_layer_graphic = nullptr;
  // The panels let go of their content views first, and then the document loses its pointers to
  // them.
  if (auto *selector = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_graphic_selector)) selector->HKFN_detach_content_view();
  if (auto *navigator = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_graphic_navigator))
    navigator->HKFN_detach_content_view();
  ui_do(document, "set_HK_shared_selector:", static_cast<ZQ_Root *>(nullptr));
  ui_do(document, "set_HK_shared_navigator:", static_cast<ZQ_Root *>(nullptr));
  if (auto *bar = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_status_bar)) bar->KOT_refresh_for_selection();
  ui_do(document, "set_HK_status_bar:", static_cast<ZQ_Root *>(nullptr));
  if (auto *splitter = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_splitview_delegate)) splitter->set_HK_document(nullptr);
  // The manager's shared navigator stops following this document's page.
  ZQ_Root *shared = document ? ui_object(document->get_KOTN_document_manager(), "get_HK_shared_navigator") : nullptr;
  if (auto *navigator = dynamic_cast<HK_Document_Panel_Interface *>(shared)) {
    auto *view = dynamic_cast<KOT_Widget_Host_View *>(KOTN_page_view);
    ZQ_Root *followed = ui_object(shared, "get_HK_view_master");
    // The shared navigator serves several documents, so it is changed only when it follows this
    // page, either as the page view or as its view master. If it follows another document's page
    // it stays as it is.
    if (followed && (followed == KOTN_page_view || (view && followed == view->get_KOT_view_master()))) {
      // State 5 is the one for following no page. It is set before the bounds are cleared and the
      // panel is hidden.
      navigator->set_HK_panel_state(5);
      navigator->HK_clear_bounds();
      navigator->HKFN_show_panel(0);
    }
  }
}

// ---- Magnification ----

double HKFN_Graphic_Document_UI::HKFN_magnification_for_item_current(uint32_t item, double current) {
  static const double k_factors[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 10.0};
  // Item 0 is the title showing the current factor, so choosing it keeps that factor. Items 1 to
  // 10 are looked up one place lower: item 5 gives k_factors[4], which is 1.5. Any higher item
  // gives 1.0.
  if (item == 0) return current;
  if (item <= 10) return k_factors[item - 1];
  return 1.0;
}

void HKFN_Graphic_Document_UI::HKFN_magnify_selected(ZQ_Root *sender) {
  ZQ_Root *magnifier = get_HKFN_graph_magnifier();
  if (!magnifier) return;
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(sender);
  const uint32_t item = pop_up ? pop_up->KOI_index_of_selected_item() : 0;
  double current = 1.0;
  KOT_send_for(magnifier, "get_HK_magnification_factor", 'd', &current);
  // A sender that is no pop-up, or a pop-up without a selection, counts as item 0 and so leaves
  // the factor unchanged.
  const double factor = HKFN_magnification_for_item_current(item == KOI_NO_INDEX ? 0 : item, current);
  ZQ_Root *page = get_HKFN_page_layer();
  // The middle of the visible rectangle is taken before the factor changes and handed back
  // afterwards, so the same spot stays in the centre. A rectangle from (100, 0) to (300, 200)
  // gives (200, 100). Without a coordinate layer the point stays (0, 0).
  KOT_Point centre{0, 0};
  if (ZQ_Root *coordinate = ui_object(page, "get_KOT_coordinate_layer")) {
    KOT_Rectangle rectangle{};
    if (KOT_send_for(coordinate, "get_KOT_view_rectangle", 'R', &rectangle))
      centre = {(rectangle.minimum.x + rectangle.maximum.x) / 2, (rectangle.minimum.y + rectangle.maximum.y) / 2};
  }
  // The operation answers a byte, and this gives the answer somewhere to go. The value is not
  // read.
  uint8_t done = 0;
  ui_send(magnifier, "HK_set_magnification:remember:", &done, factor, uint8_t(1));
  ui_do(page, "KOT_center_on_point:", centre);
  HKFN_show_magnification(factor);
  mark_changed_quietly();
}

void HKFN_Graphic_Document_UI::HKFN_show_magnification(double factor) {
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(HKFN_magnify_PUB);
  // A window without the magnification pop-up shows the factor in its status bar, if it has one.
  if (!pop_up) {
    if (auto *bar = dynamic_cast<HK_Document_Panel_Interface *>(HKFN_status_bar)) bar->HKFN_show_magnification(factor);
    return;
  }
  // Below 100 percent up to two decimals are shown, from 100 upwards none: 0.3333 gives "33.33%"
  // and 1.253 gives "125%".
  const double percent = factor * 100;
  const std::string text = KOF_pretty_format_double(percent, percent < 100 ? 2 : 0) + "%";
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(text));
  // The current factor is written into item 0 and that item is selected. This fits
  // HKFN_magnification_for_item_current, which takes item 0 to mean "keep the factor".
  if (KOI_Menu_Item *first = pop_up->KOI_item_at_index(0)) first->KOI_update_to_title_widestring(title.get());
  pop_up->KOI_select_item_at_index(0);
  pop_up->KOI_update_to_title_widestring(title.get());
}

// ---- Grid, crosshair, palette, export type ----

void HKFN_Graphic_Document_UI::HKFN_does_draw_grid_changed(ZQ_Root *sender) {
  const uint8_t state = ui_state(sender);
  ZQ_Root *page = get_HKFN_page_layer();
  ZQ_Root *shown = nullptr;
  // An enclosing graph has the grid that counts, and the page's own grid graph is used only
  // without one. If there is neither, the method returns before anything is marked as changed.
  if (ZQ_Root *graph = get_HKFN_enclosing_graph()) {
    ui_do(get_HKFN_enclosing_graph_draw(), "set_HK_does_draw_grid:", state);
    ui_do(get_HKFN_enclosing_graph_edit(), "HK_end_change:", uint8_t(1));
    shown = graph;
  } else if (auto *grid = dynamic_cast<KOT_Graphic_Master *>(ui_object(page, "get_HK_grid_graph"))) {
    if (grid->draw_part) {
      grid->draw_part->set_KOT_does_draw(state);
      ui_do(grid->draw_part, "set_KOT_does_draw_locally:", state);
    }
    ui_do(grid->get_KOT_edit_part(), "HK_end_change:", uint8_t(1));
    // Only a grid being turned on is brought up to date here. One being turned off has nothing to
    // draw, and its flags have already been set above.
    if (state) {
      ui_do(page, "HK_update_grid_graph:for_context:", static_cast<ZQ_Root *>(grid), static_cast<ZQ_Root *>(nullptr));
      // A grid that was off is in none of its owner's part lists: they are
      // rebuilt so that it is drawn again.
      if (KOT_Graphic_Master *owner = grid->get_KOT_owner_graphic()) {
        ZQ_Ref<HK_Layer_Content_Index> index((new HK_Layer_Content_Index)->init_HK_with_graphic(owner));
        index->HK_rebuild_part_lists();
      }
    }
    shown = grid;
  } else {
    return;
  }
  // Shows whichever grid was changed, the graph's or the page's own, once its flags and part lists
  // are settled.
  ui_do(page, "HK_display_graphic:", shown);
  mark_changed_quietly();
  // The grid belongs to the background page: its record is changed too.
  if (document && document->KOTN_current_page_number() != 0)
    if (KOT_Layer_Manager *background = document->KOTN_page_at(0)) background->set_KOTN_is_changed(1);
}

void HKFN_Graphic_Document_UI::HKFN_grid_enabled_changed(ZQ_Root *sender) {
  const uint8_t state = ui_state(sender);
  if (HK_Position_Readout *scale = unit_scale_of(get_HKFN_root_edit_part())) {
    // One button drives both axes, although the record keeps them apart. The refresh shows the
    // button as on when either axis snaps.
    scale->x_snapping = state;
    scale->y_snapping = state;
  }
  mark_changed_quietly();
  // The document's field is read directly, so just an inspector that the document already holds is
  // told to show the new snapping state.
  if (ZQ_Root *inspector = document ? document->get_KOTN_inspector_controller_field() : nullptr)
    ui_do(inspector, "KOTN_inspect_selection");
}

uint32_t HKFN_Graphic_Document_UI::HKFN_crosshair_type_for_first_second_third(uint8_t b1, uint8_t b2, uint8_t b3) {
  // The second button extends one of the others: 1 alone is type 1, 1 with 2 is type 2, 3 alone is
  // type 3, 3 with 2 is type 4. The third button wins over the first, so 1 and 3 together give
  // type 3. The second button alone gives 0.
  if (b3) return b2 ? 4 : 3;
  if (b1) return b2 ? 2 : 1;
  return 0;
}

void HKFN_Graphic_Document_UI::HKFN_crosshair_changed(ZQ_Root *) {
  if (!get_HKFN_enclosing_graph()) return;
  // The states of the three buttons are read whichever one was pressed, since the type depends on
  // their combination. The sender is not needed.
  const uint32_t type = HKFN_crosshair_type_for_first_second_third(ui_state(HKFN_crosshair_type_1_button), ui_state(HKFN_crosshair_type_2_button),
                                               ui_state(HKFN_crosshair_type_3_button));
  ui_do(get_HKFN_enclosing_graph_edit(), "set_HK_crosshair_type:", type);
  mark_changed_quietly();
}

void HKFN_Graphic_Document_UI::HKFN_is_palette_changed(ZQ_Root *sender) {
  const uint8_t on = ui_state(sender);
  ZQ_Root *edit = get_HKFN_root_edit_part();
  // Mode 2 is the palette mode, the same value that HKFN_refresh_view_controls compares with when
  // it sets this button.
  ui_do(edit, "set_HK_interaction_mode:", uint32_t(on ? 2 : 1));
  ZQ_Root *manager = ui_object(document, "get_KOT_selector_manager");
  ZQ_Root *selector = nullptr;
  // The cursor selector class is first resolved to its implementation. If the manager does not
  // answer, the edit part keeps the selector it has, while a nil answer is passed on.
  if (ui_send(manager, "KOT_selector_of_class:variant:", &selector,
              KOT_selector_panel_implementation_of(KOT_Cursor_Selector::KOF_class_record()), uint32_t(on ? 102 : 1)))
    ui_do(edit, "set_HK_message_selector:", selector);
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) window->KOI_reset_cursor_rectangles();
}

void HKFN_Graphic_Document_UI::HKFN_copy_service_export_type_selected(ZQ_Root *sender) {
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(sender);
  // This reverses the mapping used when connecting: item 2 stores type 3. Without a selection,
  // type 1 is stored, so 0 does not come from here.
  const uint32_t item = pop_up ? pop_up->KOI_index_of_selected_item() : KOI_NO_INDEX;
  ui_do(get_HKFN_page_layer(), "set_KOT_copy_service_export_type:", uint32_t(item == KOI_NO_INDEX ? 1 : item + 1));
}

void HKFN_Graphic_Document_UI::HKFN_refresh_view_controls() {
  ZQ_Root *edit = get_HKFN_root_edit_part();
  uint32_t mode = 0;
  // An unanswered mode stays 0, which shows the palette button as off.
  KOT_send_for(edit, "get_HK_interaction_mode", 'I', &mode);
  ui_set_state(HKFN_is_palette_button, mode == 2);
  if (HKFN_deep_layer_slider) HKFN_refresh_deep_layer_controls();
  // This makes the same choice between graph and page grid as HKFN_does_draw_grid_changed, so the
  // button shows the flag that a click would change.
  if (get_HKFN_enclosing_graph()) {
    ui_set_state(HKFN_does_draw_grid_button, ui_flag(get_HKFN_enclosing_graph_draw(), "get_HK_does_draw_grid"));
  } else if (auto *grid = dynamic_cast<KOT_Graphic_Master *>(ui_object(get_HKFN_page_layer(), "get_HK_grid_graph"))) {
    if (grid->draw_part) ui_set_state(HKFN_does_draw_grid_button, grid->draw_part->get_KOT_does_draw());
  }
  if (HK_Position_Readout *scale = unit_scale_of(edit))
    ui_set_state(HKFN_grid_enabled_button, scale->x_snapping || scale->y_snapping);
  // Outside a graph there is no crosshair type, and the three buttons keep the states they had.
  if (ZQ_Root *graph_edit = get_HKFN_enclosing_graph() ? get_HKFN_enclosing_graph_edit() : nullptr) {
    uint32_t type = 0;
    KOT_send_for(graph_edit, "get_HK_crosshair_type", 'I', &type);
    // Reverses HKFN_crosshair_type_for_first_second_third: type 2 lights buttons 1 and 2, type 4
    // lights 2 and 3. Reading the buttons back gives the same type again.
    ui_set_state(HKFN_crosshair_type_1_button, type == 1 || type == 2);
    ui_set_state(HKFN_crosshair_type_2_button, type == 2 || type == 4);
    ui_set_state(HKFN_crosshair_type_3_button, type == 3 || type == 4);
  }
  ZQ_Root *magnifier = get_HKFN_graph_magnifier();
  uint32_t enabled = 0;
  // The answer may be declared as a 32-bit number or as a byte, and the send names the type it
  // expects. The byte form is tried only when the first send fails.
  if (magnifier && !KOT_send_for(magnifier, "get_HK_magnification_is_enabled", 'I', &enabled)) {
    uint8_t flag = 0;
    if (KOT_send_for(magnifier, "get_HK_magnification_is_enabled", 'C', &flag)) enabled = flag;
  }
  // Exactly 1 enables the controls. Without a magnifier the value stays 0 and they are disabled.
  ui_enable(HKFN_magnify_PUB, enabled == 1);
  ui_enable(HKFN_coordinate_magnifier_editor_button, enabled == 1);
  if (enabled == 1 && HKFN_magnify_PUB) {
    double factor = 1.0;
    KOT_send_for(magnifier, "get_HK_magnification_factor", 'd', &factor);
    HKFN_show_magnification(factor);
  }
}

// ---- Deep layer ----

uint32_t HKFN_Graphic_Document_UI::deep_layer_child_count() {
  // The count is taken from the list each time because editing the page can add or remove children
  // between two uses.
  HK_Graphic_List *list = get_HKFN_root_graphic_list();
  return list ? list->get_HK_graphic_count() : 0;
}

ZQ_Root *HKFN_Graphic_Document_UI::deep_layer_child_at(uint32_t index) {
  HK_Graphic_List *list = get_HKFN_root_graphic_list();
  KOF_Object_Array *array = list ? list->get_HK_graphic_array() : nullptr;
  // The index is checked against the array itself, so one left over from before a removal gives
  // nil and does not read past the end.
  return array && index < array->length ? array->elements[index] : nullptr;
}

uint32_t HKFN_Graphic_Document_UI::HKFN_deep_layer_index_for_text_count(KOF_Widestring *text, uint32_t count) {
  // The field counts children from 1 and the answer counts from 0. With 5 children, "3" gives 2,
  // "0" and "-4" give 0, and "99" gives 4.
  if (count == 0) return HKFN_NO_DEEP_LAYER;
  const uint32_t first = text && text->length ? uint32_t(text->characters[0]) : 0;
  // Only the first character is looked at, so "None", "none" and a plain "n" all mean no deep
  // layer.
  if (first == 'N' || first == 'n') return HKFN_NO_DEEP_LAYER;
  long long value = 0;
  bool negative = false;
  uint32_t at = 0;
  while (text && at < text->length && text->characters[at] == ' ') ++at;
  // One sign is accepted after leading spaces. Reading stops at the first character that is no
  // digit, so "3 of 5" is read as 3.
  if (text && at < text->length && (text->characters[at] == '-' || text->characters[at] == '+'))
    negative = text->characters[at++] == '-';
  for (; text && at < text->length && text->characters[at] >= '0' && text->characters[at] <= '9'; ++at)
    value = std::min<long long>(value * 10 + (text->characters[at] - '0'), 1LL << 40);
  if (negative) value = -value;
  // Zero, negative numbers, an empty or nil text and text without leading digits all end up at the
  // first child.
  if (value < 1) return 0;
  if (value - 1 < count) return uint32_t(value - 1);
  // A number that is too large selects the last child. The limit in the loop keeps a long row of
  // digits from overflowing, and it lies above any 32-bit count, so such input also ends here.
  return count - 1;
}

uint32_t HKFN_Graphic_Document_UI::HKFN_deep_layer_index_for_value_count(double value, uint32_t count) {
  // A value equal to the count is the position for none. The test is written as !(value >= 0) so
  // that it catches NaN as well as negative values before the conversion to an unsigned number.
  if (count == 0 || value == double(count) || !(value >= 0)) return HKFN_NO_DEEP_LAYER;
  // A slider between two marks is cut down to the lower child: 2.7 with 5 children gives index 2.
  const uint32_t index = uint32_t(value);
  return index < count ? index : HKFN_NO_DEEP_LAYER;
}

void HKFN_Graphic_Document_UI::show_deep_layer_none(uint32_t count) {
  HKFN_deep_layer_index = HKFN_NO_DEEP_LAYER;
  HKFN_deep_layer_graphic = nullptr;
  ui_show_text(HKFN_deep_layer_index_field, "None");
  ui_enable(HKFN_deep_layer_index_field, count > 0);
  // There is one tick per child and one more for none, so 3 children give 4 ticks. From the tick
  // limit upwards the slider gets no ticks, and without children it gets a single one.
  ui_set_ticks(HKFN_deep_layer_slider, count > 0 ? (count < HKFN_DEEP_LAYER_TICK_LIMIT ? count + 1 : 0) : 1);
  // The controls move to the end of their range, where HKFN_deep_layer_index_for_value_count reads
  // the value as none again.
  const double value = count > 0 ? double(count) : 0;
  ui_show_double(HKFN_deep_layer_slider, value);
  ui_show_double(HKFN_deep_layer_stepper, value);
  ui_enable(HKFN_deep_layer_slider, count > 0);
  ui_enable(HKFN_deep_layer_stepper, count > 0);
  // The image is unbound before the redisplay because the preview draws through it. Otherwise the
  // former child would be rendered once more.
  if (HKFN_deep_layer_image) HKFN_deep_layer_image->HK_bind_graphic_output(nullptr, nullptr);
  ui_redisplay(HKFN_deep_layer_view);
  ui_enable(HKFN_deep_layer_matrix, 0);
  ui_do(get_HKFN_root_edit_part(), "HK_highlight_child_at_index:", int32_t(-1));
}

void HKFN_Graphic_Document_UI::refresh_matrix_for(ZQ_Root *child) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(child);
  KOT_Graphic_Edit *edit = master ? master->get_KOT_edit_part() : nullptr;
  // A child without an edit part counts as not selected.
  const uint8_t selected = edit ? edit->get_KOT_is_selected() : 0;
  ui_enable(HKFN_deep_layer_matrix, 1);
  ui_set_state(ui_matrix_entry(HKFN_deep_layer_matrix, 0), selected);
  ui_enable(ui_matrix_entry(HKFN_deep_layer_matrix, 1), 1);
  // The third entry focuses the child, and it is offered only while the child is selected. The
  // second entry, which selects this child alone, is available either way.
  ui_enable(ui_matrix_entry(HKFN_deep_layer_matrix, 2), selected);
}

void HKFN_Graphic_Document_UI::HKFN_select_deep_layer(uint32_t index) {
  // Choosing the index already held does no work, even if the child at that index has changed.
  // HKFN_refresh_deep_layer_controls changes the field beforehand to get past this test.
  if (index == HKFN_deep_layer_index) return;
  const uint32_t count = deep_layer_child_count();
  // An index beyond the children is treated as none, so a stale index from a caller does no harm.
  if (index >= count) index = HKFN_NO_DEEP_LAYER;
  if (index == HKFN_NO_DEEP_LAYER || count == 0) {
    show_deep_layer_none(count);
    return;
  }
  ZQ_Root *child = deep_layer_child_at(index);
  HKFN_deep_layer_index = index;
  // The pointer is kept without a retain, so it must not be relied on after the child list changes
  // until a refresh has set it again.
  HKFN_deep_layer_graphic = child;
  ZQ_Root *name = ui_object(child, "get_KOT_widget_name");
  if (auto *text = dynamic_cast<KOF_Widestring *>(name)) {
    if (KOI_Control *title = ui_control(HKFN_deep_layer_title_field)) title->KOI_update_to_widestring_value(text);
  } else {
    // The title is emptied for a child without a name, or the previous child's name would stay
    // beside the new index.
    ui_show_text(HKFN_deep_layer_title_field, "");
  }
  // The field counts from 1 while slider and stepper count from 0: index 2 shows as 3 in the field
  // and stands at 2 on the slider.
  ui_show_unsigned(HKFN_deep_layer_index_field, index + 1);
  ui_enable(HKFN_deep_layer_index_field, 1);
  ui_show_double(HKFN_deep_layer_slider, index);
  ui_show_double(HKFN_deep_layer_stepper, index);
  ui_enable(HKFN_deep_layer_slider, 1);
  ui_enable(HKFN_deep_layer_stepper, 1);
  refresh_matrix_for(child);
  // Rendering is skipped in a window without a preview view, where nothing would show the image.
  if (HKFN_deep_layer_view && HKFN_deep_layer_image) {
    HKFN_deep_layer_image->HK_bind_graphic_output(child, document);
    auto *master = dynamic_cast<KOT_Graphic_Master *>(child);
    KOT_Graphic_Draw *draw = master ? master->draw_part : nullptr;
    // The draw flag is remembered, turned on for this render and put back afterwards, so looking
    // at a hidden child leaves it hidden on the page. Without a draw part there is no flag to
    // restore.
    const uint8_t drew = draw ? draw->get_KOT_does_draw() : 1;
    if (draw) draw->set_KOT_does_draw(1);
    HKFN_deep_layer_image->HK_render();
    if (draw && !drew) draw->set_KOT_does_draw(0);
    ui_redisplay(HKFN_deep_layer_view);
  }
}

void HKFN_Graphic_Document_UI::HKFN_refresh_deep_layer_controls() {
  const uint32_t count = deep_layer_child_count();
  if (count > 0) {
    ui_enable(HKFN_deep_layer_title_field, 1);
    ui_enable(HKFN_deep_layer_index_field, 1);
    ui_show_unsigned(HKFN_deep_layer_maximum_field, count);
    ui_set_ticks(HKFN_deep_layer_slider, count < HKFN_DEEP_LAYER_TICK_LIMIT ? count + 1 : 0);
    // The ranges are set before a child is selected, so that the value given to slider and stepper
    // lies within the new range.
    ui_set_range(HKFN_deep_layer_slider, count);
    ui_enable(HKFN_deep_layer_slider, 1);
    ui_set_range(HKFN_deep_layer_stepper, count);
    ui_enable(HKFN_deep_layer_stepper, 1);
    // An index past the end, such as 4 after the list has shrunk to 3, becomes none. The held
    // index is then set to a different value on purpose: 0 when none is wanted, none when a child
    // is.
    const uint32_t wanted = HKFN_deep_layer_index < count ? HKFN_deep_layer_index : HKFN_NO_DEEP_LAYER;
    // Selecting the index already held does nothing: show it afresh.
    HKFN_deep_layer_index = wanted == HKFN_NO_DEEP_LAYER ? 0 : HKFN_NO_DEEP_LAYER;
    HKFN_select_deep_layer(wanted);
    return;
  }
  // With no children the controls are reset here directly and not through show_deep_layer_none,
  // because the title and the maximum have to be emptied too.
  HKFN_deep_layer_index = HKFN_NO_DEEP_LAYER;
  HKFN_deep_layer_graphic = nullptr;
  ui_show_text(HKFN_deep_layer_title_field, "");
  if (HKFN_deep_layer_image) HKFN_deep_layer_image->HK_bind_graphic_output(nullptr, nullptr);
  ui_redisplay(HKFN_deep_layer_view);
  ui_set_ticks(HKFN_deep_layer_slider, 1);
  ui_enable(HKFN_deep_layer_slider, 0);
  ui_enable(HKFN_deep_layer_stepper, 0);
  ui_enable(HKFN_deep_layer_title_field, 0);
  ui_show_text(HKFN_deep_layer_index_field, "None");
  ui_enable(HKFN_deep_layer_index_field, 0);
  ui_enable(HKFN_deep_layer_matrix, 0);
  ui_show_text(HKFN_deep_layer_maximum_field, "");
}

void HKFN_Graphic_Document_UI::HKFN_deep_layer_index_changed(ZQ_Root *sender) {
  const uint32_t count = deep_layer_child_count();
  if (count == 0) return;
  uint32_t index = HKFN_NO_DEEP_LAYER;
  // The field is read as text that counts from 1, other controls as numbers that count from 0. The
  // test of sender itself matters: in a window without the field, a nil sender would equal the nil
  // outlet.
  if (sender && sender == HKFN_deep_layer_index_field) {
    KOI_Control *field = ui_control(sender);
    index = HKFN_deep_layer_index_for_text_count(field ? field->KOI_widestring_value() : nullptr, count);
  } else if (KOI_Control *control = ui_control(sender)) {
    index = HKFN_deep_layer_index_for_value_count(control->KOI_double_value(), count);
  }
  // The highlight is sent here and not left to the selection below, which returns early when the
  // index has not changed. None is sent as -1.
  ui_do(get_HKFN_root_edit_part(), "HK_highlight_child_at_index:",
        int32_t(index == HKFN_NO_DEEP_LAYER ? -1 : int32_t(index)));
  HKFN_select_deep_layer(index);
}

void HKFN_Graphic_Document_UI::HKFN_deep_layer_matrix_changed(ZQ_Root *sender) {
  const uint32_t count = deep_layer_child_count();
  // The held index may be out of date if children were removed since the last refresh, so it is
  // checked against the current count before a command uses it.
  if (HKFN_deep_layer_index == HKFN_NO_DEEP_LAYER || HKFN_deep_layer_index >= count) return;
  ZQ_Root *commands = ui_object(get_HKFN_root_edit_part(), "get_HK_edit_commands");
  const uint32_t entry = ui_matrix_selected(sender);
  // The table's order is fixed by this mapping. Entry 0 is a toggle whose state chooses between
  // select (0) and deselect (1), entry 1 uses command 2 to select this child alone, and entry 2
  // uses command 3 to focus it.
  const char *command = k_matrix_commands[0];
  if (entry == 0) command = ui_state(ui_matrix_entry(sender, 0)) ? k_matrix_commands[0] : k_matrix_commands[1];
  else if (entry == 1) command = k_matrix_commands[2];
  else if (entry == 2) command = k_matrix_commands[3];
  uint8_t done = 0;
  // The index is passed as uint32_t, the type of the field, and the byte answered is not read.
  ui_send(commands, command, &done, HKFN_deep_layer_index);
  // The entries are set from the child's actual selection after the command, so a command that had
  // no effect does not leave a wrong state showing.
  refresh_matrix_for(deep_layer_child_at(HKFN_deep_layer_index));
}

void HKFN_Graphic_Document_UI::HKFN_deep_layer_show_changed(ZQ_Root *) {
  // The show button is only held.
}

// ---- Editor buttons ----

void HKFN_Graphic_Document_UI::HKFN_forward_coordinate_magnifier_editor(ZQ_Root *) {
  ZQ_Root *inspector = inspector_controller();
  if (!inspector) return;
  ui_do(inspector, "KOTN_show_inspector");
  ui_do(inspector, "KOTN_inspect_object:", KOTN_page_view);
  // The request goes to whatever object the inspector now holds, so the page view has to be
  // inspected first. An object without this editor ignores the request.
  ui_do(ui_object(inspector, "get_KOTN_inspected_object"), "HKE_open_magnifier_editor:", static_cast<ZQ_Root *>(nullptr));
}

void HKFN_Graphic_Document_UI::HKFN_forward_page_view_focused_editor(ZQ_Root *) {
  ZQ_Root *inspector = inspector_controller();
  // The page layer is only tested for here. Without a page there is no selection to inspect.
  if (!get_HKFN_page_layer() || !inspector) return;
  ui_do(inspector, "KOTN_show_inspector");
  // Unlike the other editor buttons, this one inspects the current selection and not the page
  // view.
  ui_do(inspector, "KOTN_inspect_selection");
}

void HKFN_Graphic_Document_UI::HKFN_forward_page_view_layout_editor(ZQ_Root *) {
  ZQ_Root *inspector = inspector_controller();
  if (!inspector) return;
  ui_do(inspector, "KOTN_show_inspector");
  ui_do(inspector, "KOTN_inspect_object:", KOTN_page_view);
  // No editor answers the layout request yet: unanswered, nothing happens.
  ui_do(ui_object(inspector, "get_KOTN_inspected_object"), "HKE_open_layout_editor:", static_cast<ZQ_Root *>(nullptr));
}

void HKFN_Graphic_Document_UI::HKFN_forward_coordinate_editor(ZQ_Root *) {
  ZQ_Root *inspector = inspector_controller();
  // The current graph is asked for here, not the enclosing graph that the grid and crosshair use.
  auto *graph = dynamic_cast<KOT_Graphic_Master *>(ui_object(get_HKFN_root_edit_part(), "get_HK_current_graph"));
  if (graph && inspector) {
    ui_do(inspector, "KOTN_show_inspector");
    // The inspector is given the graph's edit part and not the graph itself.
    ui_do(inspector, "KOTN_inspect_object:", static_cast<ZQ_Root *>(graph->get_KOT_edit_part()));
    return;
  }
  // Without a current graph or an inspector, the edit part of the page's view master is asked to
  // show itself in the inspector.
  auto *view = dynamic_cast<KOT_Widget_Host_View *>(KOTN_page_view);
  KOT_View_Master *master = view ? view->get_KOT_view_master() : nullptr;
  ui_do(master ? static_cast<ZQ_Root *>(master->get_KOT_edit_part()) : nullptr, "KOT_show_in_inspector:",
        static_cast<ZQ_Root *>(nullptr));
}
