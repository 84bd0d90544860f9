/*
 * Lets a user edit, run and time the script a graphic carries, in a general, a graphic and a graph
 * variant. The tables of the Execute and Output pages show line holders that the editor owns. The
 * source holder is filled from the script part's program, or from an example when that is empty,
 * and is copied back on apply and on execute. Executing drives one animation step by hand under
 * temporary script settings, restores them, and reports faults through an alert that can lead to
 * the Output page. That page reads its text from the fault lists of the script context.
 */
#include "editors/shapes/hke_fetch_editors.h"

#include <cmath>
#include <string>

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_label_editor.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/kinds/hk_label.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/public/hk_script_parts.h"
#include "engine/public/zqpublic_data_table.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "script/core/kom_fault_lists.h"
#include "script/session/kom_global.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_online_addresses.h"

// The graphic and graph variants are siblings, so nothing overridden in the one reaches the other.
ZQ_DEFINE_CLASS(HKE_Fetch_Editor, HKE_Graphic_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Graphic_Fetch_Editor, HKE_Fetch_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Graph_Fetch_Editor, HKE_Fetch_Editor, {}, {})

namespace {

// Outlets are stored as plain roots, so a missing control and one of another class both come back
// as null here, and callers have to test for it.
ZQPUBLIC_DataTable *hke_fetch_table(ZQ_Root *outlet) { return dynamic_cast<ZQPUBLIC_DataTable *>(outlet); }

// Does nothing for a missing table, which lets the show methods run whichever page's template is
// loaded.
void hke_fetch_refresh_table(ZQ_Root *outlet) {
  if (ZQPUBLIC_DataTable *table = hke_fetch_table(outlet)) {
    table->HK_update_table();
    table->HK_display_table();
  }
}

// Replaces an owned string in an alert's slot. The old string is released first; a null text
// stores no new one, which is how the alert code leaves a button without a title.
void hke_fetch_set_text(KOF_Widestring **slot, const char *text) {
  ZQ_RELEASE(*slot);
  if (text) *slot = (new KOF_Widestring)->KOF_init_from_utf8(text);
}

// Asks the edit part's class, not the instance, and by selector, because the class need not have
// the method. The signature is checked before the call since the result is written into an object
// pointer: a method with arguments or a result that is not an object must not be invoked this way.
HK_Kind_Descriptor *hke_fetch_kind_descriptor(ZQ_Root *edit_part) {
  if (!edit_part) return nullptr;
  const ZQ_Method_Entry *entry =
      edit_part->get_KOF_class()->KOF_class_method_for_selector(ZQ_SEL("HK_kind_descriptor"));
  if (!entry || entry->argument_count() != 0 || entry->result_type() != '@') return nullptr;
  ZQ_Root *answer = nullptr;
  entry->invoke(nullptr, nullptr, &answer);
  return dynamic_cast<HK_Kind_Descriptor *>(answer);
}

// The whole file of "scripts/<name>.txt" in the bundle, or "" (found = 0).
std::string hke_fetch_read_script(KOT_Bundle_Loader *loader, const std::string &name, bool *found) {
  *found = false;
  if (!loader || name.empty()) return "";
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> resource(KOF_new_string(name)), type(KOF_new_string("txt")), folder(KOF_new_string("scripts"));
  // The loader answers by setting the path of the file object passed in, so the object is made
  // empty first and tested for a path afterwards.
  loader->KOT_get_path_for_resource_of_type_in_directory(file.get(), resource.get(), type.get(), folder.get());
  if (!file->get_KOF_exists() || !file->get_KOF_path()) return "";
  ZQ_Ref<KOF_String> contents(KOF_new_string(""));
  file->KOF_read_contents_into_string(contents.get());
  *found = true;
  // Found is set even when the file has no text, so an empty script counts as present and does not
  // make the caller fall back to another name.
  return KOF_text(contents.get());
}

// A null text is turned into an empty one so that the table is cleared instead of keeping the
// lines of an earlier showing.
void hke_fetch_set_lines(HKE_Text_Lines_Table *lines, KOF_String *text) {
  if (!lines) return;
  if (text) {
    lines->HKE_set_lines_from_text(text);
  } else {
    ZQ_Ref<KOF_String> empty(KOF_new_string(""));
    lines->HKE_set_lines_from_text(empty.get());
  }
}

// The caller owns the returned holder; the editor keeps its three in fields and releases them in
// its destructor. The holder is also given the editor itself.
HKE_Text_Lines_Table *hke_fetch_new_lines(HKE_Fetch_Editor *editor, const char *title) {
  auto *lines = static_cast<HKE_Text_Lines_Table *>((new HKE_Text_Lines_Table)->KOF_init());
  lines->set_HKE_editor(editor);
  if (KOF_Widestring *text = lines->get_HKE_title_string()) text->KOF_set_from_utf8(title);
  return lines;
}

}  // namespace

// The pointer refers to a static string that the next call overwrites, so a caller must copy the
// text at once, as the fault message does. The built-in default is used when no current address is
// to be had.
const char *HKE_fetch_support_address() {
  static std::string address;
  ZQ_Ref<KOF_String> current(KOT_new_online_address(KOT_ADDRESS_SUPPORT_MAIL));
  address = current ? KOF_text(current.get()) : std::string(KOT_online_address_default(KOT_ADDRESS_SUPPORT_MAIL));
  return address.c_str();
}

// ---- Class answers and set-up ----

ZQ_Class *HKE_Fetch_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

// The example is left unloaded here; it is read from the bundle the first time an empty program
// has to be shown.
HKE_Fetch_Editor *HKE_Fetch_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  example_script = nullptr;
  shows_example = 0;
  return this;
}

HKE_Fetch_Editor::~HKE_Fetch_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  ZQ_RELEASE(source_lines);
  ZQ_RELEASE(node_lines);
  ZQ_RELEASE(execution_lines);
  ZQ_RELEASE(example_script);
}

// The name is made on the first call and shared by all editors of the class from then on, so the
// caller borrows it and must not release it.
KOF_String *HKE_Fetch_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKBE_Fetch_Editor_Overview");
  return name;
}
KOF_String *HKE_Graphic_Fetch_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKBE_Graphic_Fetch_Editor_Overview");
  return name;
}
KOF_String *HKE_Graph_Fetch_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKAE_Graph_Fetch_Editor_Overview");
  return name;
}

// HKE_build_tabs asks for these two names, so a variant changes its pages by overriding them and
// needs no tab code of its own.
const char *HKE_Fetch_Editor::HKE_execute_template_name() { return "HKBE_Fetch_Editor_Program"; }
const char *HKE_Fetch_Editor::HKE_output_template_name() { return "HKBE_Fetch_Editor_Output"; }
const char *HKE_Graphic_Fetch_Editor::HKE_execute_template_name() { return "HKBE_Graphic_Fetch_Editor_Program"; }
const char *HKE_Graphic_Fetch_Editor::HKE_output_template_name() { return "HKBE_Graphic_Fetch_Editor_Output"; }
const char *HKE_Graph_Fetch_Editor::HKE_execute_template_name() { return "HKAE_Graph_Fetch_Editor_Program"; }
// The graph variant has its own Execute template but uses the same Output template as the graphic
// variant, so a change to that template shows in both.
const char *HKE_Graph_Fetch_Editor::HKE_output_template_name() { return "HKBE_Graphic_Fetch_Editor_Output"; }

// Each entry ties a control's name in the template to the field that receives it and to the action
// it sends. A null action marks a control that is only shown or is driven in another way.
void HKE_Fetch_Editor::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  KOT_Component_Registry *r = control_registry;
  HK_register_panel_outlet(r, "fetch_seconds_text_field", &fetch_seconds_text_field, "HKE_fetch_period_changed:");
  HK_register_panel_outlet(r, "does_fetch_button", &does_fetch_button, "HKE_does_execute_changed:");
  HK_register_panel_outlet(r, "apply_button", &apply_button, "HKE_apply_source_code:");
  HK_register_panel_outlet(r, "fetch_button", &fetch_button, "HKE_execute_program:");
  HK_register_panel_outlet(r, "fetch_count_label", &fetch_count_label, nullptr);
  HK_register_panel_outlet(r, "example_script_pub", &example_script_pub, "HKE_example_script_chosen:");
  HK_register_panel_outlet(r, "source_code_table", &source_code_table, nullptr);
  HK_register_panel_outlet(r, "node_table", &node_table, nullptr);
  HK_register_panel_outlet(r, "execution_table", &execution_table, nullptr);
  // These controls get neither a field nor an action. They are registered by name only, and
  // HKE_bind_table_controls finds them again by adding the same suffixes to the table's name, so
  // the two sets of names must stay in step.
  for (const char *name :
       {"source_code_table_vertical_slider", "source_code_table_vertical_stepper", "source_code_table_edit_menu_pub",
        "node_table_vertical_slider", "node_table_vertical_stepper", "node_table_edit_menu_pub",
        "execution_table_vertical_slider", "execution_table_vertical_stepper", "execution_table_edit_menu_pub"})
    HK_register_panel_outlet(r, name, nullptr, nullptr);
}

void HKE_Graph_Fetch_Editor::HKE_bind_controls() {
  HKE_Fetch_Editor::HKE_bind_controls();
  HK_register_panel_outlet(control_registry, "does_autoscale_after_fetch_button", &does_autoscale_after_fetch_button,
                           "HKE_autoscale_after_execution_changed:");
}

// Joins each table to its scroll controls, its edit menu and its line holder. Partner names are
// built from the table's own: "node_table" looks for "node_table_vertical_slider",
// "node_table_vertical_stepper" and "node_table_edit_menu_pub".
void HKE_Fetch_Editor::HKE_bind_table_controls() {
  HKE_Editor_Control_Registry *registry = control_registry;
  if (!registry) return;
  struct Bound {
    const char *name;
    HKE_Text_Lines_Table *lines;
    bool editable;
  };
  const Bound tables[] = {{"source_code_table", source_lines, true},
                          {"node_table", node_lines, false},
                          {"execution_table", execution_lines, false}};
  for (const Bound &bound : tables) {
    const std::string base = bound.name;
    ZQPUBLIC_DataTable *table =
        hke_fetch_table(registry->KOI_component_named(KOF_C_String{bound.name, uint32_t(base.size())}));
    // A table that is not registered is skipped without harm; since this runs on every control
    // update, a later one can still bind it.
    if (!table) continue;
    const std::string slider = base + "_vertical_slider", stepper = base + "_vertical_stepper",
                      menu = base + "_edit_menu_pub";
    if (ZQ_Root *c = registry->KOI_component_named(KOF_C_String{slider.c_str(), uint32_t(slider.size())}))
      table->set_HK_row_offset_slider(c);
    if (ZQ_Root *c = registry->KOI_component_named(KOF_C_String{stepper.c_str(), uint32_t(stepper.size())}))
      table->set_HK_row_offset_stepper(c);
    if (ZQ_Root *c = registry->KOI_component_named(KOF_C_String{menu.c_str(), uint32_t(menu.size())}))
      table->set_HK_edit_menu(c);
    // The table is handed the editor's holder, not a copy of the text, so refilling the holder and
    // refreshing the table is enough to show new lines.
    table->set_HK_table_data(bound.lines);
  }
}

// The tables are bound before the base class updates its controls, so whatever that update touches
// already has its lines.
void HKE_Fetch_Editor::HKE_update_controls() {
  HKE_bind_table_controls();
  HKE_Graphic_Editor::HKE_update_controls();
  auto *field = dynamic_cast<KOI_Text_Field *>(fetch_seconds_text_field);
  if (!field) return;
  // The number formatter is reached through the facility, its companion and the application's edit
  // object. If any link is missing the formatter is null, but the field is still set to the number
  // format.
  auto *user = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *companion =
      dynamic_cast<KOT_Application_Companion_Interface *>(user ? user->KOT_application_companion() : nullptr);
  auto *application =
      dynamic_cast<KOT_Application_Edit_Object *>(companion ? companion->get_KOT_application_edit_object() : nullptr);
  field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, field->get_KOI_content_text_font(),
                                                  application ? application->get_KOT_number_formatter() : nullptr);
}

// The template bundle is set before the tabs are added, and the tabs are installed only once both
// are known. Each tab carries the selector of the method that fills its page.
void HKE_Fetch_Editor::HKE_build_tabs() {
  if (tab_host) {
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
    tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
    ZQ_Ref<KOF_String> execute(KOF_new_string(HKE_execute_template_name()));
    ZQ_Ref<KOF_String> output(KOF_new_string(HKE_output_template_name()));
    ZQ_Ref<KOF_Widestring> execute_title((new KOF_Widestring)->KOF_init_from_utf8("Execute"));
    ZQ_Ref<KOF_Widestring> output_title((new KOF_Widestring)->KOF_init_from_utf8("Output"));
    tab_host->HKE_add_tab_template_group_title_selector(execute.get(), 1, execute_title.get(),
                                                        ZQ_SEL("HKE_show_execute_tab"));
    tab_host->HKE_add_tab_template_group_title_selector(output.get(), 1, output_title.get(),
                                                        ZQ_SEL("HKE_show_output_tab"));
    tab_host->HKE_install_tabs();
  }
  // The holders are made once and kept when the tabs are built again. Replacing them would leave
  // tables that are already bound pointing at the old ones.
  if (!source_lines) source_lines = hke_fetch_new_lines(this, HKE_FETCH_SOURCE_TITLE);
  if (!node_lines) node_lines = hke_fetch_new_lines(this, "Node Exceptions");
  if (!execution_lines) execution_lines = hke_fetch_new_lines(this, "Execution Exceptions");
}

// Open cells are closed while the graphic is still attached. After the base call the editor may no
// longer have the parts that the edited line belongs to.
void HKE_Fetch_Editor::KOT_detach_from_graphic() {
  for (ZQ_Root *outlet : {source_code_table, node_table, execution_table})
    if (ZQPUBLIC_DataTable *table = hke_fetch_table(outlet)) table->HK_end_cell_editing();
  HKE_Graphic_Editor::KOT_detach_from_graphic();
}

// Same order as on detaching: cell editing ends before the base class gives up the edit part.
void HKE_Fetch_Editor::KOT_release_edit_part() {
  for (ZQ_Root *outlet : {source_code_table, node_table, execution_table})
    if (ZQPUBLIC_DataTable *table = hke_fetch_table(outlet)) table->HK_end_cell_editing();
  HKE_Graphic_Editor::KOT_release_edit_part();
}

void HKE_Fetch_Editor::HK_table_selection_did_change(ZQ_Root *table) { (void)table; }
ZQ_Root *HKE_Fetch_Editor::HK_associated_object() { return nullptr; }

// ---- Showing ----

void HKE_Fetch_Editor::HKE_show_execute_tab() {
  // Everything on the page is read afresh from the script part, so changes made elsewhere, such as
  // by undo, appear the next time the page is shown.
  HKE_show_source_code();
  HKE_show_fetch_period();
  HKE_show_execution_count();
  HKE_update_does_execute_button();
}

void HKE_Graph_Fetch_Editor::HKE_show_execute_tab() {
  HKE_Fetch_Editor::HKE_show_execute_tab();
  HKE_update_autoscale_after_execution_button();
}

// Shows the program, or the example under its own title when the program is null or has length 0.
// Showing the example does not write it into the graphic; that happens only when the user applies
// or executes. The shows_example flag remembers which of the two is on view, and
// HKE_apply_source_code relies on it.
void HKE_Fetch_Editor::HKE_show_source_code() {
  if (!source_lines) return;
  KOF_String *program = script_part ? script_part->get_KOT_program_text() : nullptr;
  KOF_Widestring *title = source_lines->get_HKE_title_string();
  if (program && program->length != 0) {
    shows_example = 0;
    if (title) title->KOF_set_from_utf8(HKE_FETCH_SOURCE_TITLE);
    hke_fetch_set_lines(source_lines, program);
  } else {
    HKE_load_example_script();
    shows_example = 1;
    if (title) title->KOF_set_from_utf8(HKE_FETCH_EXAMPLE_TITLE);
    hke_fetch_set_lines(source_lines, example_script);
  }
  hke_fetch_refresh_table(source_code_table);
}

// Loads the example once for the life of the editor. A failed load leaves the field null, so the
// next showing tries again.
void HKE_Fetch_Editor::HKE_load_example_script() {
  if (example_script) return;
  // The kind's identifier (its selection image name, such as "HKB_Circle")
  // and the bundle of the inspector its edit part's variant names.
  HK_Kind_Descriptor *descriptor = hke_fetch_kind_descriptor(edit_part);
  KOF_String *kind_name = descriptor ? descriptor->get_HK_selection_image_name() : nullptr;
  const std::string name = kind_name ? KOF_text(kind_name) : std::string();
  auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part);
  // The edit part's variant picks the inspector class, and that class's information names the
  // bundle holding the scripts. A missing descriptor, class, method or name leads to the default
  // bundle below.
  ZQ_Class *inspector_class = descriptor ? descriptor->HK_editor_class_at(edit ? edit->get_KOT_editor_variant() : 0)
                                         : nullptr;
  KOT_Editor_Information *information = nullptr;
  if (inspector_class) {
    if (const ZQ_Method_Entry *entry =
            inspector_class->KOF_class_method_for_selector(ZQ_SEL("get_KOT_class_editor_information"));
        entry && entry->argument_count() == 0)
      entry->invoke(nullptr, nullptr, &information);
  }
  KOF_String *bundle_name = information ? information->get_KOT_bundle_name() : nullptr;
  ZQ_Ref<KOF_String> fallback(KOF_new_string(HKE_BUNDLE_NAME));
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Bundle_Loader *loader =
      facility ? facility->KOT_nib_loader_for_bundle(bundle_name && bundle_name->length ? bundle_name : fallback.get())
               : nullptr;
  bool found = false;
  // The kind's own script is tried first, then the general one from the same bundle. For
  // "HKB_Circle" that means scripts/HKB_Circle.txt, then scripts/Comment.txt. An empty kind name
  // fails at once and goes straight to the second.
  std::string text = hke_fetch_read_script(loader, name, &found);
  if (!found) text = hke_fetch_read_script(loader, "Comment", &found);
  if (!found) {
    KOF_console_notice_printf("The example script named: %s does not exist.\n", name.c_str());
    return;
  }
  example_script = KOF_new_string(text);
}

// Without a script part the field keeps what it shows. HKE_fetch_period_changed also calls this to
// put the stored value back after a refused entry.
void HKE_Fetch_Editor::HKE_show_fetch_period() {
  if (script_part) HKE_shape_show_field_double(fetch_seconds_text_field, script_part->get_KOT_step_interval());
}

// A missing script part shows the button as off.
void HKE_Fetch_Editor::HKE_update_does_execute_button() {
  HKE_shape_show_button_state(does_fetch_button, script_part && script_part->get_KOT_is_animating());
}

// A count of 0 gives "No Execution"; a count of 3 gives "Execution Step 3".
std::string HKE_fetch_execution_count_text(uint32_t count) {
  return count == 0 ? std::string("No Execution") : "Execution Step " + std::to_string(count);
}

// The outlet may hold the label's graphic itself or a public object that wraps one, so both forms
// are tried before the text is set.
void HKE_Fetch_Editor::HKE_show_execution_count() {
  KOT_Graphic_Master *label = dynamic_cast<KOT_Graphic_Master *>(fetch_count_label);
  if (auto *public_graphic = label ? nullptr : dynamic_cast<HK_Public_Graphic_Interface *>(fetch_count_label))
    label = public_graphic->get_KOT_graphic_master();
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!source || !script_part) return;
  ZQ_Ref<KOF_Widestring> text(
      (new KOF_Widestring)->KOF_init_from_utf8(HKE_fetch_execution_count_text(script_part->get_KOT_execution_count())));
  source->HK_set_text(text.get());
  // The order matters: the source gets the text, its bounds are brought up to date, the draw part
  // pulls from the source, and only then is the label's frame displayed. Displaying earlier would
  // draw the old count.
  source->HK_update_text_bounds(3);
  if (label->draw_part) label->draw_part->HK_pull_source_data();
  auto *view = dynamic_cast<KOT_View_Master *>(label->get_KOT_widget());
  if (KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr) HK_page_display_graphic_frame(page, label);
}

// Without a script context both fault texts are null and both tables come up empty.
void HKE_Fetch_Editor::HKE_show_output_tab() {
  KOM_Global *context = script_part ? script_part->get_KOT_script_context() : nullptr;
  KOS_Fault_List *compiler = context ? context->get_KOM_compiler_faults() : nullptr;
  XBI_Fault_List *runtime = context ? context->get_KOM_runtime_faults() : nullptr;
  hke_fetch_set_lines(node_lines, compiler ? compiler->get_KOM_fault_text() : nullptr);
  hke_fetch_set_lines(execution_lines, runtime ? runtime->get_XBI_fault_text() : nullptr);
  hke_fetch_refresh_table(node_table);
  hke_fetch_refresh_table(execution_table);
}

// ---- Changes ----

void HKE_Fetch_Editor::record_untransacted(const char *title) {
  // Must be called before the value is changed, so that the recorded step holds the state to go
  // back to. The actions below keep to this order: record, set, mark the document changed.
  HKE_shape_set_undo_title(this, title, HKE_HISTORY_NONE);
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part)) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
    // The graphic's step is named by a step of its layer too: the book's
    // one history holds the change among the page's other edits.
    auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edit->get_KOT_master());
    auto *layer = graphic && graphic->owner_graphic ? dynamic_cast<HK_Layer_Edit *>(graphic->owner_graphic->edit_part)
                                                    : nullptr;
    // The layer gets its step only if the graphic's own step was recorded; otherwise the layer
    // would name a change that the graphic does not hold.
    if (edit->HK_record_history_type(text.get(), 1) && layer) layer->HK_record_step_naming_graphic_titled(graphic, text.get());
  }
  // The label is emptied so that this title does not stay behind for a later change.
  if (KOF_Widestring *label = get_HKE_history_label()) label->KOF_set_from_utf8("");
}

// The lines are copied into the program string in place, so an empty one is made first when the
// script part has none. With no script part or no holder nothing is written.
void HKE_Fetch_Editor::write_source_into_program() {
  if (!script_part || !source_lines) return;
  KOF_String *program = script_part->get_KOT_program_text();
  if (!program) {
    script_part->set_KOT_program_text(KOF_new_string(""));
    program = script_part->get_KOT_program_text();
  }
  source_lines->HKE_copy_lines_into_text(program);
}

// A document that is not a controls holder, or is null, is passed over.
static void hke_fetch_mark_changed(ZQ_Root *document) {
  if (auto *holder = dynamic_cast<KOT_Controls_Holder *>(document)) holder->KOTN_mark_changed();
}

void HKE_Fetch_Editor::HKE_fetch_period_changed(ZQ_Root *sender) {
  (void)sender;
  if (!script_part) return;
  const double seconds = HKE_shape_field_double(fetch_seconds_text_field);
  // The finite test comes first because a comparison with NaN is false and would let it through as
  // a valid period. Zero is accepted. So 0.5 is stored, -2 gets the negative message, and minus
  // infinity gets the not-a-number message.
  const char *refusal = !std::isfinite(seconds) ? HKE_FETCH_PERIOD_NOT_A_NUMBER
                        : seconds < 0           ? HKE_FETCH_PERIOD_NEGATIVE
                                                : nullptr;
  if (refusal) {
    HKE_shape_report(this, refusal, fetch_seconds_text_field);
    // Puts the stored period back in the field, so the refused value does not stay on view as if
    // it had been taken.
    HKE_show_fetch_period();
    return;
  }
  record_untransacted("Execution Seconds");
  script_part->set_KOT_step_interval(seconds);
  hke_fetch_mark_changed(edited_document);
}

// With rebuild false only the layer's helpers are made sure of. With true the part lists are
// rebuilt as well, and the bounds are recomputed after them, over the new lists. A graphic without
// an owner, or whose owner is not a layer, is left alone.
void HKE_Fetch_Editor::rebuild_owner_layer(bool rebuild) {
  auto *layer = owner_graphic ? dynamic_cast<HK_Layer_Edit *>(owner_graphic->edit_part) : nullptr;
  if (!layer) return;
  layer->HK_ensure_edit_helpers();
  auto *index = dynamic_cast<HK_Content_Index_Interface *>(layer->get_HK_content_index());
  if (!index || !rebuild) return;
  index->HK_rebuild_part_lists();
  index->HK_recompute_all_bounds();
}

void HKE_Fetch_Editor::HKE_does_execute_changed(ZQ_Root *sender) {
  (void)sender;
  if (!script_part) return;
  record_untransacted("Does Execute");
  script_part->set_KOT_is_animating(HKE_shape_button_state(does_fetch_button) ? 1 : 0);
  hke_fetch_mark_changed(edited_document);
  // Comes after the animating flag is set, so the layer's lists are rebuilt from the new state.
  rebuild_owner_layer(true);
}

void HKE_Fetch_Editor::HKE_apply_source_code(ZQ_Root *sender) {
  (void)sender;
  if (!script_part) return;
  // Drops the context that belongs to the previous source, along with the faults it had collected.
  script_part->KOT_reset_script_context();
  record_untransacted("Apply Source Code");
  write_source_into_program();
  hke_fetch_mark_changed(edited_document);
  KOF_String *program = script_part->get_KOT_program_text();
  const uint8_t empty = !program || program->length == 0;
  // Shows the source again only when the choice between program and example has changed. Applying
  // the example makes the program non-empty, so empty is 0 while shows_example is 1 and the title
  // changes to that of real source. Applying an edit to an existing program gives 0 and 0, and the
  // table is left undisturbed.
  if (empty != shows_example) HKE_show_source_code();
}

void HKE_Fetch_Editor::HKE_example_script_chosen(ZQ_Root *sender) { (void)sender; }

// Fills and presents an alert at the fetch button, and returns false when no alert selector can be
// had. The second button is offered only when there are listed faults to look at on the Output
// page.
bool HKE_Fetch_Editor::alert(const char *title, const char *message, bool offers_output) {
  // The fetch button's own alert panel, else the page's.
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(fetch_button));
  auto *selector = behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_alert_selector_with_kind(1)) : nullptr;
  // Remembers where the selector came from, because the button's own one is run through its
  // qualifier while the page's is presented over the button in its superview.
  const bool own = selector != nullptr;
  if (!selector) selector = dynamic_cast<KOT_Alert_Selector *>(HKE_alert_selector_variant_for_view(1, fetch_button));
  if (!selector) return false;
  selector->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HKE_fault_alert_answered:"));
  hke_fetch_set_text(&selector->title_string, title);
  hke_fetch_set_text(&selector->message_string, message);
  hke_fetch_set_text(&selector->first_button_title, "OK");
  hke_fetch_set_text(&selector->second_button_title, offers_output ? "Show Output" : nullptr);
  hke_fetch_set_text(&selector->third_button_title, nullptr);
  if (own) {
    selector->HK_run_for_control(behaviour);
  } else {
    auto *view = dynamic_cast<KOI_View *>(fetch_button);
    selector->KOT_present_at_view_in_view(fetch_button, view ? view->get_KOI_superview() : nullptr);
  }
  return true;
}

// Only the answer of the second button does anything; OK merely closes the alert.
void HKE_Fetch_Editor::HKE_fault_alert_answered(ZQ_Root *answer) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  if (!callback || callback->get_KOT_result_code() != HKE_FETCH_SHOW_OUTPUT_ANSWER) return;
  if (HK_Group_Control_Qualifier *segments = get_HKE_page_menu()) {
    segments->HK_select_button_at_index(HKE_FETCH_OUTPUT_SEGMENT);
    // The action is sent explicitly after the selection, as a user's click would do, so that the
    // page really changes along with the segment.
    segments->HK_send_action();
  }
}

void HKE_Fetch_Editor::HKE_execute_program(ZQ_Root *sender) {
  (void)sender;
  if (!script_part) return;
  // Each way out after this point must call HKE_end_change, and the early returns below do so
  // themselves.
  HKE_begin_change();
  // The lines on view are what runs, applied or not. If the example is on view it becomes the
  // graphic's program here.
  write_source_into_program();
  KOF_String *program = script_part->get_KOT_program_text();
  if (!program || program->length == 0) {
    HKE_end_change();
    HKE_show_source_code();
    return;
  }
  // A fresh context means that the faults read after the step come from this run alone.
  script_part->KOT_reset_script_context();
  KOM_Global *context = script_part->get_KOT_script_context();
  KOS_Fault_List *compiler = context ? context->get_KOM_compiler_faults() : nullptr;
  XBI_Fault_List *runtime = context ? context->get_KOM_runtime_faults() : nullptr;
  if (!context || !compiler || !runtime) {
    const std::string message = std::string(context ? "The node or execution fault handler could not be made. "
                                                      "Please "
                                                      "report this condition to "
                                                    : "The global execution node could not be made. Please report "
                                                      "this condition to ") +
                                HKE_fetch_support_address() + ".";
    alert("Parsing Fault", message.c_str(), false);
    HKE_end_change();
    return;
  }
  // The thresholds are kept so they can be put back after the step; recording is on only for this
  // run.
  const uint32_t compiler_threshold = compiler->get_KOM_fault_threshold();
  const uint32_t runtime_threshold = runtime->get_XBI_fault_threshold();
  compiler->set_KOM_fault_threshold(1);
  runtime->set_XBI_fault_threshold(1);
  compiler->set_KOM_record_mode(KOM_RECORD_MESSAGE);
  runtime->set_XBI_record_mode(KOM_RECORD_MESSAGE);
  const uint8_t was_executing = script_part->get_KOT_is_animating();
  const double period = script_part->get_KOT_step_interval();
  // The script is switched on with no interval for this one step, and both settings are restored
  // afterwards. A script that is off with a period of 30 runs as on with 0, and ends as off with
  // 30.
  script_part->set_KOT_is_animating(1);
  script_part->set_KOT_step_interval(0);
  // The layer needs its lists rebuilt only if the flag really changed; a script that was already
  // executing is in the right state.
  rebuild_owner_layer(!was_executing);
  auto *view = dynamic_cast<KOT_View_Master *>(widget);
  if (KOT_Animation_Layer *animation = view ? view->get_KOT_animation_layer() : nullptr) {
    // A page served to a web browser keeps its faults off the server's
    // standard error stream.
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    if (facility && facility->get_KOT_type_code() == KOT_FACILITY_REMOTE) animation->set_KOT_fault_output_silent(1);
    // Calls the timer's method directly, with no timer, so the step is finished when the call
    // returns and its faults can be read below.
    animation->KOT_animation_timer_fired(nullptr);
  }
  script_part->set_KOT_is_animating(was_executing);
  script_part->set_KOT_step_interval(period);
  // The step may have replaced the context; take the lists again.
  context = script_part->get_KOT_script_context();
  compiler = context ? context->get_KOM_compiler_faults() : compiler;
  runtime = context ? context->get_KOM_runtime_faults() : runtime;
  // Ends the recording set up before the step. The counts and results are read from the same lists
  // further down.
  compiler->set_KOM_fault_threshold(compiler_threshold);
  runtime->set_XBI_fault_threshold(runtime_threshold);
  compiler->set_KOM_record_mode(KOM_RECORD_NOTHING);
  runtime->set_XBI_record_mode(KOM_RECORD_NOTHING);
  // The change is closed before any alert appears, so it does not stay open while the user
  // decides.
  HKE_end_change();
  // The flag went from on back to off, so the layer is rebuilt a second time to match and the
  // button is shown again.
  if (!was_executing) {
    rebuild_owner_layer(true);
    HKE_update_does_execute_button();
  }
  HKE_show_execution_count();
  const uint32_t parse_faults = compiler->get_KOM_fault_count();
  if (!compiler->get_KOM_parse_succeeded() || parse_faults != 0) {
    // Counted faults have text on the Output page, so the alert offers to go there. A failed parse
    // with a count of 0 has nothing to list and gets a plain alert.
    if (parse_faults != 0)
      alert("Parsing Fault",
            "Fix the exceptions listed in the Output inspector to get the "
            "source code to fully parse.",
            true);
    else
      alert("Parsing Fault",
            "The source code parsed with a fault and will not execute until "
            "there are zero faults.",
            false);
    // Only a failed parse ends here. A parse that succeeded but recorded faults goes on to the
    // execution check, since the script may have run.
    if (!compiler->get_KOM_parse_succeeded()) return;
  }
  // Both tests are needed: an evaluation can fail without a counted fault, and that case gets the
  // plain alert below.
  if (runtime->get_XBI_evaluation_succeeded() && runtime->get_XBI_fault_count() == 0) return;
  if (runtime->get_XBI_fault_count() != 0)
    alert("Execution Fault",
          "Fix the exceptions listed in the Output inspector to get the fetch "
          "state to fully execute.",
          true);
  else
    alert("Execution Fault", "The source code parsed but did not fully execute due to a fault.", false);
}

// ---- The graph variant ----

void HKE_Graph_Fetch_Editor::HKE_update_autoscale_after_execution_button() {
  // A script part that is not a graph's gives null, and the button is then shown as off.
  auto *graph_script = dynamic_cast<HK_Graph_Script_Part *>(script_part);
  HKE_shape_show_button_state(does_autoscale_after_fetch_button,
                              graph_script && graph_script->get_HK_does_autoscale_after_execution());
}

void HKE_Graph_Fetch_Editor::HKE_autoscale_after_execution_changed(ZQ_Root *sender) {
  (void)sender;
  auto *graph_script = dynamic_cast<HK_Graph_Script_Part *>(script_part);
  if (!graph_script) return;
  // Recorded before the flag is set, like the other changes, so undo returns to the old setting.
  record_untransacted("Autoscale After Execution");
  graph_script->set_HK_does_autoscale_after_execution(HKE_shape_button_state(does_autoscale_after_fetch_button) ? 1
                                                                                                                : 0);
  hke_fetch_mark_changed(edited_document);
}

// The three set-up hooks take a mode and do nothing with it.
extern "C" void HKE_fetch_editor_class_setup(int32_t mode) { (void)mode; }
extern "C" void HKE_graphic_fetch_editor_class_setup(int32_t mode) { (void)mode; }
extern "C" void HKE_graph_fetch_editor_class_setup(int32_t mode) { (void)mode; }
