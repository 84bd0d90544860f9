/*
 * Runs the inspector panel for a graphic view's animation program: one tab edits and runs the
 * source, the other lists the faults of a run. Attaching looks up the animation layer, which holds
 * the program, period and timing. The show methods copy these from the layer into the controls,
 * and the actions write the controls back and commit the change. Three line tables, owned by the
 * editor, sit between the texts and the table controls. They are made with the tabs, handed to the
 * controls on each update and must outlive the controls' use of them. Without an attached layer
 * the actions do nothing.
 */
#include "editors/view/hke_view_fetch_editor.h"

#include <cmath>
#include <string>

#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/shapes/hke_fetch_editors.h"
#include "editors/shapes/hke_label_editor.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_fault_lists.h"
#include "script/session/kom_global.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_view_master.h"

ZQ_DEFINE_CLASS(HKE_Graphic_View_Fetch_Editor, HKE_Graphic_View_Panel_Editor, {}, {})

namespace {

// An outlet that is null or holds another kind of control gives null, so each caller tests the
// result before using it.
ZQPUBLIC_DataTable *hke_view_fetch_table(ZQ_Root *outlet) { return dynamic_cast<ZQPUBLIC_DataTable *>(outlet); }

void hke_view_fetch_refresh_table(ZQ_Root *outlet) {
  if (ZQPUBLIC_DataTable *table = hke_view_fetch_table(outlet)) {
    table->HK_update_table();
    table->HK_display_table();
  }
}

// A null text is replaced by a temporary string, so the old lines are replaced even when there is
// nothing to show. Without a lines table the call does nothing.
void hke_view_fetch_set_lines(HKE_Text_Lines_Table *lines, KOF_String *text) {
  if (!lines) return;
  ZQ_Ref<KOF_String> empty(text ? nullptr : KOF_new_string(""));
  lines->HKE_set_lines_from_text(text ? text : empty.get());
}

// The caller owns the new table: HKE_build_tabs keeps it in a member, which the destructor
// releases. The editor passes itself in, so the table refers back to the editor that owns it.
HKE_Text_Lines_Table *hke_view_fetch_new_lines(HKE_Graphic_View_Fetch_Editor *editor, const char *title) {
  auto *lines = static_cast<HKE_Text_Lines_Table *>((new HKE_Text_Lines_Table)->KOF_init());
  lines->set_HKE_editor_kind(2);
  lines->set_HKE_editor(editor);
  lines->set_HKE_source_owner(lines->lines);
  if (KOF_Widestring *text = lines->get_HKE_title_string()) text->KOF_set_from_utf8(title);
  return lines;
}

// The slot owns its text. The old text is released before the new one is made, so a caller must
// not go on using a pointer it read from the slot earlier.
void hke_view_fetch_set_text(KOF_Widestring **slot, const char *text) {
  ZQ_RELEASE(*slot);
  if (text) *slot = (new KOF_Widestring)->KOF_init_from_utf8(text);
}

}  // namespace

HKE_Graphic_View_Fetch_Editor *HKE_Graphic_View_Fetch_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                               uint32_t index) {
  HKE_Graphic_View_Panel_Editor::KOT_init_with_user_facility_index(facility, index);
  // Nothing is attached yet. The show and action methods test animation_layer, so they can be
  // called before KOT_attach_to_graphic has filled it.
  animation_layer = nullptr;
  edit_part = nullptr;
  return this;
}

HKE_Graphic_View_Fetch_Editor::~HKE_Graphic_View_Fetch_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  ZQ_RELEASE(source_lines);
  ZQ_RELEASE(node_lines);
  ZQ_RELEASE(execution_lines);
  ZQ_RELEASE(button_off_title);
  ZQ_RELEASE(button_on_title);
}

KOF_String *HKE_Graphic_View_Fetch_Editor::HKE_overview_template_name() {
  // Made on the first call and shared by all editors of this class. The caller gets a borrowed
  // pointer and must not release it, as later calls return the same object.
  static KOF_String *const name = KOF_new_string("HKF_Graphic_View_Fetch_Overview");
  return name;
}

void HKE_Graphic_View_Fetch_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  // Each row pairs a component name with the member for the control and the action it sends.
  // Sliders, steppers and edit menus have no member, because HKE_bind_table_controls looks them up
  // by name.
  const Binding bindings[] = {
      {"animation_period_text_field", &animation_period_text_field, "HKE_animation_period_action:"},
      {"is_animating_button", &is_animating_button, "HKE_animate_action:"},
      {"fetch_type_pub", &fetch_type_pub, "HKE_fetch_type_action:"},
      {"apply_button", &apply_button, "HKE_apply_program_action:"},
      {"fetch_button", &fetch_button, "HKE_execute_program_action:"},
      {"fetch_count_label", &fetch_count_label, nullptr},
      {"source_code_table", &source_code_table, nullptr},
      {"node_table", &node_table, nullptr},
      {"execution_table", &execution_table, nullptr},
      {"source_code_table_vertical_slider", nullptr, nullptr},
      {"source_code_table_vertical_stepper", nullptr, nullptr},
      {"source_code_table_edit_menu_pub", nullptr, nullptr},
      {"node_table_vertical_slider", nullptr, nullptr},
      {"node_table_vertical_stepper", nullptr, nullptr},
      {"node_table_edit_menu_pub", nullptr, nullptr},
      {"execution_table_vertical_slider", nullptr, nullptr},
      {"execution_table_vertical_stepper", nullptr, nullptr},
      {"execution_table_edit_menu_pub", nullptr, nullptr},
  };
  bind(bindings, sizeof bindings / sizeof bindings[0]);
}

void HKE_Graphic_View_Fetch_Editor::HKE_build_tabs() {
  // The three arrays run in parallel: entry 0 is the Execute tab, filled by HKE_show_program_tab,
  // and entry 1 the Output tab, filled by HKE_show_output_tab. A new tab needs an entry in each
  // array and a higher count in the call below.
  const char *const layouts[] = {"HKFE_Graphic_View_Fetch_Editor_Program", "HKBE_Graphic_Fetch_Editor_Output"};
  const char *const titles[] = {"Execute", "Output"};
  const char *const fills[] = {"HKE_show_program_tab", "HKE_show_output_tab"};
  build_tab_list(layouts, titles, fills, 2, 1);
  // The line tables are made once and kept when the tabs are built again, so table controls that
  // already point at them stay valid.
  if (!source_lines) source_lines = hke_view_fetch_new_lines(this, HKE_FETCH_SOURCE_TITLE);
  if (!node_lines) node_lines = hke_view_fetch_new_lines(this, "Node Exceptions");
  if (!execution_lines) execution_lines = hke_view_fetch_new_lines(this, "Execution Exceptions");
}

void HKE_Graphic_View_Fetch_Editor::HKE_update_controls() {
  // Comes before the in_host test below, so the tables get their data even when the controls of
  // the program tab are not in the host.
  HKE_bind_table_controls();
  HKE_Editor::HKE_update_controls();
  if (!in_host(animation_period_text_field)) return;
  if (auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(fetch_type_pub)))
    popup->set_HK_popup_option(0);
  // The order matters: an item's index is also the layer's timing value, as HKE_show_fetch_type
  // and HKE_fetch_type_action rely on. "Single Step" is item 2 and timing 2.
  static const char *const k_fetch_types[] = {"No Animation", "Periodic Timer", "Single Step"};
  HKE_view_fill_popup(fetch_type_pub, k_fetch_types, 3);
  format_field(animation_period_text_field, 2, NUMBER_FORMATTER);
  if (HKE_facility_kind() == 2) HKE_view_enable(fetch_button, 0);
}

void HKE_Graphic_View_Fetch_Editor::HKE_bind_table_controls() {
  HKE_Editor_Control_Registry *registry = control_registry;
  if (!registry) return;
  const struct {
    const char *name;
    HKE_Text_Lines_Table *lines;
    bool editable;
  } tables[] = {{"source_code_table", source_lines, true},
                {"node_table", node_lines, false},
                {"execution_table", execution_lines, false}};
  for (const auto &bound : tables) {
    // The names of the helper controls are built from the table's name: "node_table" gives
    // "node_table_vertical_slider", "node_table_vertical_stepper" and "node_table_edit_menu_pub".
    // A missing table skips its row, while a missing helper is just not connected.
    const std::string base = bound.name;
    ZQPUBLIC_DataTable *table =
        hke_view_fetch_table(registry->KOI_component_named(KOF_C_String{bound.name, uint32_t(base.size())}));
    if (!table) continue;
    const std::string slider = base + "_vertical_slider", stepper = base + "_vertical_stepper",
                      menu = base + "_edit_menu_pub";
    if (ZQ_Root *c = registry->KOI_component_named(KOF_C_String{slider.c_str(), uint32_t(slider.size())}))
      table->set_HK_row_offset_slider(c);
    if (ZQ_Root *c = registry->KOI_component_named(KOF_C_String{stepper.c_str(), uint32_t(stepper.size())}))
      table->set_HK_row_offset_stepper(c);
    if (ZQ_Root *c = registry->KOI_component_named(KOF_C_String{menu.c_str(), uint32_t(menu.size())}))
      table->set_HK_edit_menu(c);
    // The two fault tables only show results, so their edit commands and menu options are cleared.
    // The source table keeps the flags it has.
    if (!bound.editable)
      if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior())) {
        behaviour->set_HK_edit_command_flags(0);
        behaviour->set_HK_menu_option_flags(0);
        behaviour->set_HK_owner(this);
      }
    // The control now points at a line table owned by the editor. That is why the destructor calls
    // HKE_release_table_data before it releases the lines.
    table->set_HK_table_data(bound.lines);
  }
}

void HKE_Graphic_View_Fetch_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Graphic_View_Panel_Editor::KOT_attach_to_graphic(object);
  // view_master is read only after the base call has attached the object. Both pointers are
  // borrowed: they are not retained here, and the destructor does not release them.
  animation_layer = view_master ? view_master->get_KOT_animation_layer() : nullptr;
  edit_part = view_master ? view_master->get_KOT_edit_part() : nullptr;
}

void HKE_Graphic_View_Fetch_Editor::KOT_forget_object(ZQ_Root *object) {
  // Both pointers are dropped whichever object is passed, before the base does its part. From then
  // on the show and action methods find no layer and leave the graphic alone.
  animation_layer = nullptr;
  edit_part = nullptr;
  HKE_Graphic_View_Panel_Editor::KOT_forget_object(object);
}

void HKE_Graphic_View_Fetch_Editor::KOT_detach_from_graphic() {
  // A cell still open for typing is closed while the graphic is attached, and only then does the
  // base let go of it. KOT_release_edit_part keeps the same order.
  for (ZQ_Root *outlet : {source_code_table, node_table, execution_table})
    if (ZQPUBLIC_DataTable *table = hke_view_fetch_table(outlet)) table->HK_end_cell_editing();
  HKE_Graphic_View_Panel_Editor::KOT_detach_from_graphic();
}

void HKE_Graphic_View_Fetch_Editor::KOT_release_edit_part() {
  for (ZQ_Root *outlet : {source_code_table, node_table, execution_table})
    if (ZQPUBLIC_DataTable *table = hke_view_fetch_table(outlet)) table->HK_end_cell_editing();
  HKE_Graphic_View_Panel_Editor::KOT_release_edit_part();
}

// ---- Showing ----

void HKE_Graphic_View_Fetch_Editor::HKE_show_program_tab() {
  HKE_show_program_source();
  HKE_show_animation_period();
  HKE_show_fetch_count();
  HKE_show_fetch_type();
  HKE_show_animate_button();
  HKE_reset_inspector_page();
}

void HKE_Graphic_View_Fetch_Editor::HKE_show_program_source() {
  if (!source_lines || !animation_layer) return;
  // The layer holds the real program and source_lines is a working copy, which this call
  // overwrites. Typed changes reach the layer only through write_source_into_program.
  hke_view_fetch_set_lines(source_lines, animation_layer->get_KOT_program_text());
  hke_view_fetch_refresh_table(source_code_table);
}

void HKE_Graphic_View_Fetch_Editor::HKE_show_animation_period() {
  if (animation_layer) HKE_shape_show_field_double(animation_period_text_field, animation_layer->get_KOT_step_interval());
}

void HKE_Graphic_View_Fetch_Editor::HKE_show_fetch_count() {
  if (!animation_layer) return;
  HKE_show_label_text(fetch_count_label, HKE_fetch_execution_count_text(animation_layer->get_KOT_execution_count()), 3);
}

void HKE_Graphic_View_Fetch_Editor::HKE_show_fetch_type() {
  if (!animation_layer) return;
  const uint8_t timing = animation_layer->get_KOT_animation_timing();
  // A timing other than 1 or 2 is shown as item 0, "No Animation".
  HKE_shape_show_popup_index(fetch_type_pub, timing == 1 ? 1 : timing == 2 ? 2 : 0);
}

void HKE_Graphic_View_Fetch_Editor::set_button_titles(const char *off, const char *on) {
  hke_view_fetch_set_text(&button_off_title, off);
  hke_view_fetch_set_text(&button_on_title, on);
  // The button may be a toolkit button or an engine control with a button behaviour, and each
  // takes its titles through different calls. For any other control only the stored titles change.
  if (auto *kit = dynamic_cast<KOI_Button *>(is_animating_button)) {
    kit->set_KOI_title(button_off_title);
    kit->set_KOI_alternate_title(button_on_title);
  } else if (auto *engine = dynamic_cast<HK_Button_Behavior *>(HKE_shape_behavior_of(is_animating_button))) {
    engine->HK_primary_title(button_off_title);
    engine->HK_alternate_title(button_on_title);
  }
}

void HKE_Graphic_View_Fetch_Editor::HKE_show_animate_button() {
  if (!animation_layer) return;
  // The on state follows the running timer, not the layer's is_animating flag, which can be set
  // while no timer runs.
  HKE_shape_show_button_state(is_animating_button, animation_layer->get_KOT_is_timer_running());
  switch (animation_layer->get_KOT_animation_timing()) {
    case 0:
      HKE_view_enable(is_animating_button, 0);
      set_button_titles("No Animation", "No Animation");
      break;
    case 1:
      HKE_view_enable(is_animating_button, 1);
      set_button_titles("Start Animation", "Stop Animation");
      break;
    case 2:
      HKE_view_enable(is_animating_button, 1);
      // Both states carry the same title, so the button reads the same whether it is on or off.
      set_button_titles("Animate Step", "Animate Step");
      break;
    default:
      break;
  }
}

void HKE_Graphic_View_Fetch_Editor::HKE_show_output_tab() {
  // A null layer, context or fault list is passed down as a null text. There is no early return,
  // so the faults of an earlier run are still replaced.
  KOM_Global *context = animation_layer ? animation_layer->get_KOT_script_context() : nullptr;
  KOS_Fault_List *compiler = context ? context->get_KOM_compiler_faults() : nullptr;
  XBI_Fault_List *runtime = context ? context->get_KOM_runtime_faults() : nullptr;
  hke_view_fetch_set_lines(node_lines, compiler ? compiler->get_KOM_fault_text() : nullptr);
  hke_view_fetch_set_lines(execution_lines, runtime ? runtime->get_XBI_fault_text() : nullptr);
  hke_view_fetch_refresh_table(node_table);
  hke_view_fetch_refresh_table(execution_table);
  HKE_reset_inspector_page();
}

// ---- Actions ----

void HKE_Graphic_View_Fetch_Editor::HKE_animation_period_action(ZQ_Root *sender) {
  (void)sender;
  if (!animation_layer) return;
  const double seconds = HKE_shape_field_double(animation_period_text_field);
  // NaN compares false with any bound, so without this test it would reach the else branch below
  // and be stored, as would positive infinity. The field gets the layer's period back and nothing
  // is committed.
  if (!std::isfinite(seconds)) {
    report(HKE_VIEW_PERIOD_NOT_A_NUMBER, animation_period_text_field);
    HKE_show_animation_period();
    return;
  }
  // Zero and negative periods end here too, provided the minimum is above zero. Unlike a value
  // that is not a number, a short period is raised to the minimum and then committed.
  if (seconds < HKE_VIEW_MINIMUM_PERIOD) {
    report(HKE_VIEW_PERIOD_TOO_SHORT, animation_period_text_field);
    animation_layer->set_KOT_step_interval(HKE_VIEW_MINIMUM_PERIOD);
    HKE_show_animation_period();
  } else {
    animation_layer->set_KOT_step_interval(seconds);
  }
  // The start call comes after the new interval is stored, so a layer that is animating is started
  // with the new period.
  if (animation_layer->get_KOT_is_animating()) animation_layer->KOT_start_animation();
  HKE_commit_change();
}

void HKE_Graphic_View_Fetch_Editor::HKE_animate_action(ZQ_Root *sender) {
  (void)sender;
  if (!animation_layer) return;
  animation_layer->set_KOT_is_animating(1);
  // The state read here is the one after the press: on starts the animation in a fresh script
  // context, off stops it.
  if (HKE_shape_button_state(is_animating_button)) {
    fresh_protected_context();
    animation_layer->KOT_start_animation();
  } else {
    animation_layer->KOT_stop_animation(1);
  }
  HKE_commit_change();
}

void HKE_Graphic_View_Fetch_Editor::HKE_fetch_type_action(ZQ_Root *sender) {
  (void)sender;
  if (!animation_layer) return;
  const uint32_t item = HKE_shape_popup_index(fetch_type_pub);
  // The reverse of HKE_show_fetch_type: items 0 and 1 give the same timing, and any other item
  // gives 2.
  animation_layer->set_KOT_animation_timing(item == 0 ? 0 : item == 1 ? 1 : 2);
  animation_layer->set_KOT_is_animating(item != 0 ? 1 : 0);
  HKE_commit_change();
  // Choosing "Periodic Timer" stops the animation rather than starting it; the animate button
  // starts it. The button is refreshed afterwards because its titles and enabled state depend on
  // the timing.
  if (item == 0 || item == 1) animation_layer->KOT_stop_animation(1);
  HKE_show_animate_button();
}

void HKE_Graphic_View_Fetch_Editor::fresh_protected_context() {
  if (!animation_layer) return;
  // The level is only ever raised: a layer already at or above HKE_VIEW_PROGRAM_PROTECTION keeps
  // its own. It is set before the reset, so the context that follows comes under the new level.
  if (animation_layer->get_KOT_protective_security() < HKE_VIEW_PROGRAM_PROTECTION)
    animation_layer->set_KOT_protective_security(HKE_VIEW_PROGRAM_PROTECTION);
  animation_layer->KOT_reset_script_context();
}

void HKE_Graphic_View_Fetch_Editor::write_source_into_program() {
  // Without source_lines the program is left as it is, not overwritten with nothing.
  if (!animation_layer || !source_lines) return;
  ZQ_Ref<KOF_String> text(KOF_new_string(""));
  source_lines->HKE_copy_lines_into_text(text.get());
  animation_layer->set_KOT_program_text(text.get());
}

void HKE_Graphic_View_Fetch_Editor::HKE_apply_program_action(ZQ_Root *sender) {
  (void)sender;
  if (!animation_layer) return;
  // Applying stores the program without running it. The context is reset so that nothing of the
  // previous program's run carries over.
  fresh_protected_context();
  write_source_into_program();
  HKE_Graphic_View_Panel_Editor::HKE_commit_change();
}

void HKE_Graphic_View_Fetch_Editor::alert(const char *title, const std::string &message) {
  run_alert(fetch_button, "HKE_fault_alert_did_end:", title, message, "OK", nullptr);
}

// The alert offers only "OK", so the answer decides nothing, but run_alert is given this method's
// name as the one to call.
void HKE_Graphic_View_Fetch_Editor::HKE_fault_alert_did_end(ZQ_Root *answer) { (void)answer; }

void HKE_Graphic_View_Fetch_Editor::HKE_execute_program_action(ZQ_Root *sender) {
  (void)sender;
  if (!animation_layer || !view_master) return;
  write_source_into_program();
  KOF_String *program = animation_layer->get_KOT_program_text();
  // With no program text there is nothing to run, so the method ends before the script context is
  // reset.
  if (!program || program->length == 0) return;
  fresh_protected_context();
  KOM_Global *context = animation_layer->get_KOT_script_context();
  KOS_Fault_List *compiler = context ? context->get_KOM_compiler_faults() : nullptr;
  XBI_Fault_List *runtime = context ? context->get_KOM_runtime_faults() : nullptr;
  // This test stands before the thresholds, flag and interval are changed, so returning here
  // leaves nothing to put back.
  if (!context || !compiler || !runtime) {
    alert("Parsing Fault", std::string(context ? "The node or execution fault handler could not be made. Please "
                                                 "report this condition to "
                                               : "The global execution node could not be made. Please report this "
                                                 "condition to ") +
                               HKE_fetch_support_address());
    return;
  }
  const uint32_t compiler_threshold = compiler->get_KOM_fault_threshold();
  const uint32_t runtime_threshold = runtime->get_XBI_fault_threshold();
  compiler->set_KOM_fault_threshold(1);
  runtime->set_XBI_fault_threshold(1);
  compiler->set_KOM_record_mode(KOM_RECORD_MESSAGE);
  runtime->set_XBI_record_mode(KOM_RECORD_MESSAGE);
  // The step is run by calling the timer's method directly. For that one call the layer is set to
  // animating with a zero interval, then both are put back: a layer that was off with a period of
  // 2.5 is off with 2.5 again.
  const uint8_t was_animating = animation_layer->get_KOT_is_animating();
  const double interval = animation_layer->get_KOT_step_interval();
  animation_layer->set_KOT_is_animating(1);
  animation_layer->set_KOT_step_interval(0);
  HKE_prepare_change();
  animation_layer->KOT_animation_timer_fired(nullptr);
  animation_layer->set_KOT_is_animating(was_animating);
  animation_layer->set_KOT_step_interval(interval);
  // The step may have made a new context; take its lists.
  if (KOM_Global *now = animation_layer->get_KOT_script_context()) {
    if (now->get_KOM_compiler_faults()) compiler = now->get_KOM_compiler_faults();
    if (now->get_KOM_runtime_faults()) runtime = now->get_KOM_runtime_faults();
  }
  // The saved thresholds go to the lists that are current now, so a context made during the step
  // gets them as well.
  compiler->set_KOM_fault_threshold(compiler_threshold);
  runtime->set_XBI_fault_threshold(runtime_threshold);
  // Committed only after the flag and interval are restored, so the temporary values are not the
  // ones committed.
  HKE_commit_change();
  HKE_show_fetch_count();
  // Success needs both the flag and a zero count, so a parse that reports success with one fault
  // counts as failed. A failed parse gives "Parsing Fault" whatever the run reported; "Execution
  // Fault" appears only after a good parse.
  const uint8_t parsed = compiler->get_KOM_parse_succeeded() && compiler->get_KOM_fault_count() == 0;
  const uint8_t ran = runtime->get_XBI_evaluation_succeeded() && runtime->get_XBI_fault_count() == 0;
  if (parsed && ran) return;
  if (parsed)
    alert("Execution Fault", "The source code parsed but did not execute due to a fault.");
  else
    alert("Parsing Fault", "The source code parsed with a fault and will not execute until there are zero faults.");
}

extern "C" void HKE_graphic_view_fetch_editor_class_setup(int32_t mode) { (void)mode; }
