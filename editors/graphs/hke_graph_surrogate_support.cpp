/*
 * Builds the sub-inspectors of a graph inspector and supplies the helpers they share for controls,
 * messages, titles and counts. Creation goes from a class name to a class record to a new
 * surrogate stored in the host's slot, and orientation follows once the axis and grid slots are
 * filled. The control helpers narrow the result of HKE_graph_behavior, which unwraps an outlet to
 * the behaviour behind it, and give null when the kind doesn't match. Callers can therefore pass
 * an unbound outlet and test only the answer.
 */
#include "editors/graphs/hke_graph_surrogate_support.h"

#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_date_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_graph_legend_editor_surrogate.h"
#include "editors/graphs/hke_log_axis_main_editor_surrogate.h"
#include "foundation/core/kof_console.h"

#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "engine/public/zqpublic_graphic.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <cmath>
#include <cstring>
#include <utility>

// Names in the table are matched to classes referenced directly in code; any other name goes to
// the runtime lookup by name. The name must not be null, because strcmp reads it.
ZQ_Class *HKE_graph_surrogate_class(const char *name) {
  const struct {
    const char *name;
    ZQ_Class *cls;
  } classes[] = {
      {"HKE_Linear_Axis_Main_Editor_Surrogate", HKE_Linear_Axis_Main_Editor_Surrogate::KOF_class_record()},
      {"HKE_Log_Axis_Main_Editor_Surrogate", HKE_Log_Axis_Main_Editor_Surrogate::KOF_class_record()},
      {"HKE_Date_Axis_Main_Editor_Surrogate", HKE_Date_Axis_Main_Editor_Surrogate::KOF_class_record()},
      {"HKE_Linear_Axis_Grid_Editor_Surrogate", HKE_Linear_Axis_Grid_Editor_Surrogate::KOF_class_record()},
      {"HKE_Log_Axis_Grid_Editor_Surrogate", HKE_Log_Axis_Grid_Editor_Surrogate::KOF_class_record()},
      {"HKE_Date_Axis_Grid_Editor_Surrogate", HKE_Date_Axis_Grid_Editor_Surrogate::KOF_class_record()},
      {"HKE_Graph_Legend_Editor_Surrogate", HKE_Graph_Legend_Editor_Surrogate::KOF_class_record()},
  };
  for (const auto &entry : classes)
    if (!std::strcmp(entry.name, name)) return entry.cls;
  return KOF_class_from_name(name);
}

void HKE_replace_surrogate(HKE_Editor_Surrogate **slot, ZQ_Class *cls, HKE_Editor *host, uint32_t index) {
  // The old surrogate is released before its successor is made, so a pointer copied from the slot
  // earlier must not be used after this call. A null class makes no successor.
  ZQ_RELEASE(*slot);
  if (cls) *slot = HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(cls, host, index);
}

void HKE_orient_axis_grid_surrogates(HKE_Editor_Surrogate *x_axis, HKE_Editor_Surrogate *y_axis,
                                     HKE_Editor_Surrogate *x_grid, HKE_Editor_Surrogate *y_grid) {
  // The cast skips null surrogates and those of other classes, so a graph kind may use a class
  // that has no orientation.
  for (auto [surrogate, orientation] : {std::pair{x_axis, HKE_AXIS_X}, std::pair{y_axis, HKE_AXIS_Y}})
    if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(surrogate)) axis->set_HKE_axis_orientation(orientation);
  for (auto [surrogate, orientation] : {std::pair{x_grid, HKE_AXIS_X}, std::pair{y_grid, HKE_AXIS_Y}})
    if (auto *grid = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(surrogate)) grid->set_HKE_axis_orientation(orientation);
}

bool HKE_create_graph_surrogates(HKE_Editor *host, const char *x_axis_class, const char *x_grid_class,
                                 uint32_t x_index, const char *y_axis_class, const char *y_grid_class,
                                 uint32_t y_index, const HKE_Graph_Surrogate_Slots &slots) {
  // A null x axis class means the host's kind named no classes. It is reported and the function
  // leaves before any slot is touched, so existing surrogates survive. The other three names are
  // not tested here and must be given.
  if (!x_axis_class) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
        ZQ_SEL("HKE_create_surrogates"), host, KOF_note("This needs overloading\n"));
    return false;
  }
  auto make = [&](HKE_Editor_Surrogate **slot, const char *class_name, uint32_t index) {
    HKE_replace_surrogate(slot, HKE_graph_surrogate_class(class_name), host, index);
  };
  // The axis and grid surrogates of one direction share that direction's index.
  make(slots.x_axis, x_axis_class, x_index);
  make(slots.x_grid, x_grid_class, x_index);
  make(slots.y_axis, y_axis_class, y_index);
  make(slots.y_grid, y_grid_class, y_index);
  // This reads the slots just filled, so it has to follow all four calls above.
  HKE_orient_axis_grid_surrogates(*slots.x_axis, *slots.y_axis, *slots.x_grid, *slots.y_grid);
  // The legend's class and index 0 are the same for every graph kind.
  make(slots.legend, "HKE_Graph_Legend_Editor_Surrogate", 0);
  return true;
}

KOI_Control *HKE_graph_field(ZQ_Root *outlet) { return dynamic_cast<KOI_Control *>(outlet); }

// Tries three forms in turn: the outlet is the behaviour, it is a graphic holding one, or it is a
// public object holding one. The second form is final: if its behaviour is of another class the
// answer is null and the third is not tried.
HK_Control_Qualifier *HKE_graph_behavior(ZQ_Root *outlet) {
  if (!outlet) return nullptr;
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(outlet)) return behaviour;
  if (auto *holder = dynamic_cast<ZQPUBLIC_Graphic_Event_Qualifier_Protocol *>(outlet))
    return dynamic_cast<HK_Control_Qualifier *>(holder->get_HK_control_behavior());
  // A control of a template page (a pop-up, a button) is its public
  // object, which holds the behaviour.
  if (auto *control = dynamic_cast<HK_Public_Graphic_Interface *>(outlet))
    return dynamic_cast<HK_Control_Qualifier *>(control->get_HK_control_behavior());
  return nullptr;
}

HK_Button_Behavior *HKE_graph_button(ZQ_Root *outlet) {
  return dynamic_cast<HK_Button_Behavior *>(HKE_graph_behavior(outlet));
}

HK_Stepper_Behavior *HKE_graph_stepper(ZQ_Root *outlet) {
  return dynamic_cast<HK_Stepper_Behavior *>(HKE_graph_behavior(outlet));
}

HK_Color_Well_Behavior *HKE_graph_color_well(ZQ_Root *outlet) {
  return dynamic_cast<HK_Color_Well_Behavior *>(HKE_graph_behavior(outlet));
}

HK_Popup_Button_Qualifier *HKE_graph_popup(ZQ_Root *outlet) {
  return dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_graph_behavior(outlet));
}

// A sender may arrive as the outlet, as its behaviour, or as another object wrapping the same
// behaviour, and all three match.
bool HKE_graph_is_sender(ZQ_Root *sender, ZQ_Root *outlet) {
  if (!sender || !outlet) return false;
  if (sender == outlet) return true;
  HK_Control_Qualifier *behaviour = HKE_graph_behavior(outlet);
  // The null test comes first so that two objects without any behaviour don't count as the same
  // control.
  return behaviour && (sender == behaviour || HKE_graph_behavior(sender) == behaviour);
}

uint8_t HKE_graph_button_state(ZQ_Root *outlet) {
  HK_Button_Behavior *button = HKE_graph_button(outlet);
  // An outlet that is no button gives 0, which callers can't tell from a button whose state is 0.
  return button ? button->get_HK_state() : 0;
}

void HKE_graph_report(ZQ_Root *user_facility, const char *message, ZQ_Root *view) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  if (!companion || !message) return;
  // The reference holds the text until the function returns, so it outlives the report call.
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  companion->KOT_report_message_at_view(text.get(), view);
}

// Rewrites the given title in place. No separator is added between the parts, so text that follows
// an axis name must bring its own leading space.
void HKE_graph_compose_title(KOF_Widestring *title, KOF_Widestring *axis_name, const char *text) {
  if (!title) return;
  if (axis_name)
    title->KOF_widestring_copy_from(axis_name);
  else
    title->set_KOF_length(0);
  // Without an axis name the title was emptied above, so an earlier label never stays in front of
  // the new text.
  if (text) title->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
}

uint32_t HKE_graph_run_count(double first, double last, double increment) {
  // NaN is caught here as well as zero and infinity. An infinite increment would otherwise make
  // the quotient 0 and yield a count of 1.
  if (increment == 0 || !std::isfinite(increment)) return 0;
  // Counts both ends: 0 to 10 by 2 gives floor(5 + 1.5) = 6. The added half absorbs rounding
  // error: 0.3 / 0.1 comes out just under 3, and the sum still floors to 4 instead of 3.
  const double count = std::floor((last - first) / increment + 1.0 + 0.5);
  // The range is checked before the cast because converting a double outside the uint32_t range is
  // undefined. An increment pointing the wrong way ends here too: 0 to 10 by -2 gives -4, so the
  // answer is 0.
  if (!std::isfinite(count) || count < 0 || count > 4294967295.0) return 0;
  return static_cast<uint32_t>(count);
}

void HKE_graph_refresh_navigator(HKE_Graphic_Editor *editor, uint32_t kind) {
  // A null editor does not stop the call; it goes on with a null page layer.
  HKE_refresh_document_navigator(editor ? editor->get_HKE_page_layer() : nullptr, kind);
}
