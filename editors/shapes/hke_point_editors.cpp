/*
 * Implements the line, cubic Bézier and polygon inspectors on top of a shared shape base. Each one
 * builds its tabs from a plan, registers its controls by name and fills its main tab from the
 * attached parts. The spline and polygon inspectors also own a table source and a text coder, made
 * while tabs are built; the source is joined to the data table on each control update and given
 * the source part on attach. A user action sets an undo title, begins a change, writes the parts,
 * lets the draw part pull the source data and ends the change.
 */
#include "editors/shapes/hke_point_editors.h"

#include "arrays/core/kog_types.h"
#include "arrays/families/kog_bezier_segment_array.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "engine/kinds/hk_bezier_data_text.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/kinds/hk_cubic_bezier_edit.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_point_data_text.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <atomic>

ZQ_DEFINE_CLASS(HKE_Line_Editor, HKE_Shape_Editor_Base, {}, {})
ZQ_DEFINE_CLASS(HKE_Cubic_Bezier_Editor, HKE_Shape_Editor_Base, {}, {})
ZQ_DEFINE_CLASS(HKE_Polygon_Editor, HKE_Shape_Editor_Base, {}, {})

namespace {

// These flags are set by the first setup call with mode 1 and never cleared, so setup asks for
// each class's information once, however many inspectors are made.
std::atomic<bool> hke_line_class_ready{false};
std::atomic<bool> hke_cubic_bezier_class_ready{false};
std::atomic<bool> hke_polygon_class_ready{false};

// The table source of the named class (the data inspectors' tables), bound
// to the inspector; nil when the class is not loaded.
ZQ_Root *hke_points_new_table_source(const char *class_name, ZQ_Root *inspector) {
  ZQ_Class *table_class = KOF_class_from_name(class_name);
  ZQ_Root *source = table_class ? table_class->KOF_alloc() : nullptr;
  if (!source) return nullptr;
  // The answer of KOF_init replaces the allocated pointer and is tested again below, so an init
  // that answers null makes this function answer null.
  source = source->KOF_init();
  ZQ_Selector bind = ZQ_SEL("set_HKE_editor:");
  // Binding is optional: a source that does not answer the selector is still returned, only
  // without being told its inspector.
  if (source && source->KOF_responds_to_selector(bind)) source->KOF_perform_selector_with_object(bind, inspector);
  return source;
}

// Hands over the source part by selector, because the table source is known here only as a
// ZQ_Root. A null source, or one that does not answer, is passed over.
void hke_points_attach_source(ZQ_Root *table_source, ZQ_Root *source_part) {
  ZQ_Selector attach = ZQ_SEL("HKE_attach_table_source_part:");
  if (table_source && table_source->KOF_responds_to_selector(attach))
    table_source->KOF_perform_selector_with_object(attach, source_part);
}

// Outlets are held as plain ZQ_Root pointers. The cast answers null both for an empty outlet and
// for a control of another class, so callers have to test the result.
ZQPUBLIC_DataTable *hke_points_table(ZQ_Root *outlet) { return dynamic_cast<ZQPUBLIC_DataTable *>(outlet); }

// Registers the data table and the names its table control finds.
void hke_points_register(HKE_Editor_Control_Registry *registry, ZQ_Root **data_table, bool horizontal) {
  // The lengths count characters without the terminator, 10 for "data_table", and must change
  // together with the names, here and in the lookups of hke_points_bind_table.
  registry->KOI_register_component_length_outlet_action("data_table", 10, data_table, nullptr);
  // The table's other controls are registered without an outlet field, so they can be reached only
  // by asking the registry for their names.
  registry->KOI_register_component_length_outlet_action("data_table_vertical_slider", 26, nullptr, nullptr);
  registry->KOI_register_component_length_outlet_action("data_table_vertical_text_field", 30, nullptr, nullptr);
  registry->KOI_register_component_length_outlet_action("data_table_vertical_stepper", 27, nullptr, nullptr);
  // The spline inspector passes true and the polygon inspector false.
  if (horizontal) {
    registry->KOI_register_component_length_outlet_action("data_table_horizontal_slider", 28, nullptr, nullptr);
    registry->KOI_register_component_length_outlet_action("data_table_horizontal_text_field", 32, nullptr, nullptr);
    registry->KOI_register_component_length_outlet_action("data_table_horizontal_stepper", 29, nullptr, nullptr);
  }
  registry->KOI_register_component_length_outlet_action("data_table_edit_menu_pub", 24, nullptr, nullptr);
}

// Joins the registered table to its row controls, menu and data. If the registry has no table
// under that name yet, it returns early and the next control update tries again.
void hke_points_bind_table(HKE_Editor_Control_Registry *registry, ZQ_Root *table_source) {
  if (!registry) return;
  auto *table = hke_points_table(registry->KOI_component_named(KOF_C_String{"data_table", 10}));
  if (!table) return;
  // Slider, stepper and menu are each optional; one that is not found is skipped, and the table
  // keeps what it had.
  if (ZQ_Root *slider = registry->KOI_component_named(KOF_C_String{"data_table_vertical_slider", 26}))
    table->set_HK_row_offset_slider(slider);
  if (ZQ_Root *stepper = registry->KOI_component_named(KOF_C_String{"data_table_vertical_stepper", 27}))
    table->set_HK_row_offset_stepper(stepper);
  if (ZQ_Root *menu = registry->KOI_component_named(KOF_C_String{"data_table_edit_menu_pub", 24}))
    table->set_HK_edit_menu(menu);
  // This call has no null test: when the table source could not be made, the table is given null
  // as its data.
  table->set_HK_table_data(table_source);
}

// The table is updated before the row is selected, so the index applies to current data, and
// displayed last, so the new selection is shown.
void hke_points_show_row(ZQ_Root *data_table, int32_t row) {
  ZQPUBLIC_DataTable *table = hke_points_table(data_table);
  if (!table) return;
  table->HK_update_table();
  // Any negative row means no selection and is sent as 0xFFFFFFFF; row 3 is sent as 3.
  table->HK_select_index(row < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(row));
  table->HK_display_table();
}

void hke_points_end_cell_editing(ZQ_Root *data_table) {
  if (ZQPUBLIC_DataTable *table = hke_points_table(data_table)) table->HK_end_cell_editing();
}

// Setter for a field that owns a reference. Retaining the new value before releasing the old one
// keeps alive an object that only the old value was holding. Setting the same object again changes
// no counts, and null is accepted on both sides.
void hke_points_replace(ZQ_Root **field, ZQ_Root *value) {
  if (*field == value) return;
  if (value) value->KOF_retain();
  if (*field) (*field)->KOF_release();
  *field = value;
}

}  // namespace

// ---- Line ----

HKE_Line_Editor *HKE_Line_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  // Class setup runs ahead of the base initializer; after the first inspector its flag makes it
  // return at once.
  HKE_line_editor_class_setup(1);
  HKE_Shape_Editor_Base::KOT_init_with_user_facility_index(facility, index);
  return this;
}

// The zero asks for a record without the caps editor: nine class names and the basic layout.
KOT_Editor_Information *HKE_Line_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Line_Editor", 0);
}

ZQ_Class *HKE_Line_Editor::get_KOT_edited_class() { return HK_Line::KOF_class_record(); }

KOF_String *HKE_Line_Editor::HKE_overview_template_name() {
  // Made on the first call and kept in the static, so later calls answer the same string object.
  static KOF_String *name = KOF_new_string("HKB_Line_Overview");
  return name;
}

void HKE_Line_Editor::HKE_bind_controls() {
  HKE_Shape_Editor_Base::HKE_bind_controls();
  // Registers the button with both an outlet and an action: the outlet is read and shown by this
  // class, and the action leads to HKE_slope_action.
  if (control_registry)
    control_registry->KOI_register_component_length_outlet_action("is_slope_positive_button", 24,
                                                                  &is_slope_positive_button, ZQ_SEL("HKE_slope_action:"));
}

void HKE_Line_Editor::HKE_build_tabs() {
  HKE_shape_build_tabs(this, get_KOT_class_editor_information(), {"Line", "Line", 0, 0, 0});
}

// The base fills the common graphic controls first. Without a line source attached, the slope
// button shows 0.
void HKE_Line_Editor::HKE_show_main_template_tab() {
  HKE_Shape_Editor_Base::HKE_show_graphic_tab();
  auto *source = dynamic_cast<HK_Line_Source *>(source_part);
  HKE_shape_show_button_state(is_slope_positive_button, source ? source->get_HK_is_slope_positive() : 0);
}

void HKE_Line_Editor::HKE_slope_action(ZQ_Root *sender) {
  // The bound outlet is preferred, and sender is read only when the outlet is empty.
  const uint8_t state = HKE_shape_button_state(is_slope_positive_button ? is_slope_positive_button : sender);
  HKE_shape_set_undo_title(this, "Slope", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (auto *source = dynamic_cast<HK_Line_Source *>(source_part)) source->set_HK_is_slope_positive(state);
  // The draw part pulls from the source part, so this has to follow the write above; an earlier
  // pull would take the old slope.
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
}

// ---- Cubic Bézier ----

HKE_Cubic_Bezier_Editor *HKE_Cubic_Bezier_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                     uint32_t index) {
  HKE_cubic_bezier_editor_class_setup(1);
  HKE_Shape_Editor_Base::KOT_init_with_user_facility_index(facility, index);
  return this;
}

HKE_Cubic_Bezier_Editor::~HKE_Cubic_Bezier_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  ZQ_RELEASE(table_source);
  // The coder's pointer is inherited, so it is cleared after the release and the base destructor,
  // which runs next, finds null and not a stale pointer.
  if (text_coder) text_coder->KOF_release();
  text_coder = nullptr;
}

KOT_Editor_Information *HKE_Cubic_Bezier_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Cubic_Bezier_Editor", 0);
}

ZQ_Class *HKE_Cubic_Bezier_Editor::get_KOT_edited_class() { return HK_Cubic_Bezier::KOF_class_record(); }

KOF_String *HKE_Cubic_Bezier_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Cubic_Bezier_Overview");
  return name;
}

void HKE_Cubic_Bezier_Editor::HKE_bind_controls() {
  HKE_Shape_Editor_Base::HKE_bind_controls();
  if (!control_registry) return;
  hke_points_register(control_registry, &data_table, true);
  control_registry->KOI_register_component_length_outlet_action("is_closed_button", 16, &is_closed_button,
                                                                ZQ_SEL("HKE_is_closed_action:"));
}

void HKE_Cubic_Bezier_Editor::HKE_build_tabs() {
  // The title with a space is what the tab shows, while the kind with an underscore goes into
  // template names, such as HKBE_Cubic_Bezier_Editor_Prototypes.
  HKE_shape_build_tabs(this, get_KOT_class_editor_information(), {"Cubic Bezier", "Cubic_Bezier", 1, 0, 0});
  // Coder and table source are made only while their fields are empty, so building the tabs again
  // keeps the existing objects, including a source given through set_HKE_table_source.
  if (!text_coder) text_coder = (new HK_Bezier_Data_Text)->KOF_init();
  if (!table_source) table_source = hke_points_new_table_source("HKE_Coordinates_Table", this);
}

void HKE_Cubic_Bezier_Editor::HKE_update_controls() {
  // Binding comes first so that the base update already runs with a table joined to its data.
  HKE_bind_table_controls();
  HKE_Shape_Editor_Base::HKE_update_controls();
  // Repeated on every update, after the base has run. A table whose behaviour is of another class
  // is left alone.
  if (ZQPUBLIC_DataTable *table = hke_points_table(data_table))
    if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
      behaviour->set_HK_selection_kinds(2);
}

void HKE_Cubic_Bezier_Editor::HKE_bind_table_controls() { hke_points_bind_table(control_registry, table_source); }

void HKE_Cubic_Bezier_Editor::set_HKE_table_source(ZQ_Root *value) { hke_points_replace(&table_source, value); }

void HKE_Cubic_Bezier_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Shape_Editor_Base::KOT_attach_to_graphic(object);
  // Read after the base attach, so the table source gets the source part as it stands for the new
  // graphic.
  hke_points_attach_source(table_source, source_part);
}

void HKE_Cubic_Bezier_Editor::KOT_detach_from_graphic() {
  // An open cell edit is ended before the base lets go of the graphic, while the parts it works on
  // are still attached.
  hke_points_end_cell_editing(data_table);
  HKE_Shape_Editor_Base::KOT_detach_from_graphic();
}

void HKE_Cubic_Bezier_Editor::KOT_release_edit_part() {
  hke_points_end_cell_editing(data_table);
  HKE_Shape_Editor_Base::KOT_release_edit_part();
}

// Asks the edit part for three indexes in turn and answers the first that is not -1: with first
// -1, second 4 and point 2 the row is 4. Without a spline edit part the answer is -1, which
// hke_points_show_row turns into no selection.
int32_t HKE_Cubic_Bezier_Editor::HKE_selected_table_row() {
  auto *edit = dynamic_cast<HK_Cubic_Bezier_Edit *>(edit_part);
  if (!edit) return -1;
  for (int32_t index :
       {edit->get_HK_first_selection_index(), edit->get_HK_second_selection_index(), edit->get_HK_point_selection_index()})
    if (index != -1) return index;
  return -1;
}

void HKE_Cubic_Bezier_Editor::HKE_show_data_tab() {
  if (data_table) hke_points_show_row(data_table, HKE_selected_table_row());
}

void HKE_Cubic_Bezier_Editor::HKE_show_main_template_tab() {
  HKE_Shape_Editor_Base::HKE_show_graphic_tab();
  auto *edit = dynamic_cast<HK_Cubic_Bezier_Edit *>(edit_part);
  // The edit part decides the state shown here, and the text coder is given the same value so that
  // it agrees with the button.
  const uint8_t closed = edit ? edit->get_HK_is_closed() : 0;
  HKE_shape_show_button_state(is_closed_button, closed);
  if (auto *coder = dynamic_cast<HK_Bezier_Data_Text *>(text_coder)) coder->set_HK_is_closed(closed);
}

// The closed state is kept by the draw part's attributes, the edit part and the text coder. All
// three are written within one change; leaving one out would make them disagree.
void HKE_Cubic_Bezier_Editor::HKE_is_closed_action(ZQ_Root *sender) {
  const uint8_t closed = HKE_shape_button_state(is_closed_button ? is_closed_button : sender);
  HKE_shape_set_undo_title(this, "Is Closed", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part))
    if (HK_Graphic_Attributes *attributes = draw->get_HK_attributes()) attributes->set_HK_attributes_is_closed(closed);
  if (auto *edit = dynamic_cast<HK_Cubic_Bezier_Edit *>(edit_part)) edit->set_HK_is_closed(closed);
  if (auto *coder = dynamic_cast<HK_Bezier_Data_Text *>(text_coder)) coder->set_HK_is_closed(closed);
  auto *source = dynamic_cast<HK_Cubic_Bezier_Source *>(source_part);
  KOG_Bezier_Segment_Array *segments = source ? source->get_HK_bezier_nodes() : nullptr;
  // Closing makes the last segment equal to the first: with 5 segments, element 4 takes element 0.
  // The length test keeps an empty array from being indexed at length minus one. Opening leaves
  // the segments as they are.
  if (closed && segments && segments->get_KOF_length() > 0)
    segments->elements[segments->get_KOF_length() - 1] = segments->elements[0];
  // Comes after the segments are altered, so the draw part pulls the joined end.
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
}

// ---- Polygon ----

HKE_Polygon_Editor *HKE_Polygon_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_polygon_editor_class_setup(1);
  HKE_Shape_Editor_Base::KOT_init_with_user_facility_index(facility, index);
  return this;
}

HKE_Polygon_Editor::~HKE_Polygon_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  ZQ_RELEASE(table_source);
  if (text_coder) text_coder->KOF_release();
  text_coder = nullptr;
}

KOT_Editor_Information *HKE_Polygon_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Polygon_Editor", 0);
}

ZQ_Class *HKE_Polygon_Editor::get_KOT_edited_class() { return HK_Polygon::KOF_class_record(); }

KOF_String *HKE_Polygon_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Polygon_Overview");
  return name;
}

void HKE_Polygon_Editor::HKE_bind_controls() {
  HKE_Shape_Editor_Base::HKE_bind_controls();
  if (control_registry) hke_points_register(control_registry, &data_table, false);
}

void HKE_Polygon_Editor::HKE_build_tabs() {
  HKE_shape_build_tabs(this, get_KOT_class_editor_information(), {"Polygon", "Polygon", 1, 0, 0});
  // If the class is not loaded the field stays null, and the next build of the tabs looks for it
  // again.
  if (!table_source) table_source = hke_points_new_table_source("HKE_Data_Points_Table", this);
  if (!text_coder) text_coder = (new HK_Point_Data_Text)->KOF_init();
}

void HKE_Polygon_Editor::HKE_update_controls() {
  HKE_bind_table_controls();
  HKE_Shape_Editor_Base::HKE_update_controls();
}

void HKE_Polygon_Editor::HKE_bind_table_controls() { hke_points_bind_table(control_registry, table_source); }

void HKE_Polygon_Editor::set_HKE_table_source(ZQ_Root *value) { hke_points_replace(&table_source, value); }

void HKE_Polygon_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Shape_Editor_Base::KOT_attach_to_graphic(object);
  hke_points_attach_source(table_source, source_part);
}

void HKE_Polygon_Editor::KOT_detach_from_graphic() {
  hke_points_end_cell_editing(data_table);
  HKE_Shape_Editor_Base::KOT_detach_from_graphic();
}

void HKE_Polygon_Editor::KOT_release_edit_part() {
  hke_points_end_cell_editing(data_table);
  HKE_Shape_Editor_Base::KOT_release_edit_part();
}

// The polygon's edit part has a single selection index, which is passed on unchanged; a negative
// one selects no row.
int32_t HKE_Polygon_Editor::HKE_selected_table_row() {
  auto *edit = dynamic_cast<HK_Polygon_Edit *>(edit_part);
  if (!edit) return -1;
  return edit->get_HK_point_selection_index();
}

void HKE_Polygon_Editor::HKE_show_data_tab() {
  if (data_table) hke_points_show_row(data_table, HKE_selected_table_row());
}

// The polygon adds no control of its own to this tab, so the base does all the work.
void HKE_Polygon_Editor::HKE_show_main_template_tab() { HKE_Shape_Editor_Base::HKE_show_graphic_tab(); }

extern "C" void HKE_line_editor_class_setup(int32_t mode) {
  // The mode is tested first, so a call with another mode does not use up the flag. The exchange
  // sets the flag and answers its old value in one step, so only one of several threads goes on. A
  // thread that returns early may do so before the record exists; the information call then makes
  // it or waits on its lock.
  if (mode != 1 || hke_line_class_ready.exchange(true)) return;
  HKE_Line_Editor::get_KOT_class_editor_information();
}

extern "C" void HKE_cubic_bezier_editor_class_setup(int32_t mode) {
  if (mode != 1 || hke_cubic_bezier_class_ready.exchange(true)) return;
  HKE_Cubic_Bezier_Editor::get_KOT_class_editor_information();
}

extern "C" void HKE_polygon_editor_class_setup(int32_t mode) {
  if (mode != 1 || hke_polygon_class_ready.exchange(true)) return;
  HKE_Polygon_Editor::get_KOT_class_editor_information();
}
