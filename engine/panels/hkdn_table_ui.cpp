/*
 * Connects a data table graphic to the controls around it: offset sliders and fields, cell
 * editors, file transfer and an event qualifier. The table interface owns a small controller
 * object that is handed to those collaborators in its place and forwards their calls back through
 * a pointer that is cleared when the interface dies. Setting table data loads a window template
 * chosen by the columns fit type, while adopting a graphic wires up a table already on a page;
 * either way helper, transfer and qualifier are built around the graphic. Scrolling changes the
 * source's first shown row or column and then refreshes headers, geometry, selection and page. The
 * offset ranges are shared state: updating the table computes them, and the slider handlers read
 * and sometimes widen them. A spreadsheet maker and a chart-code subclass reuse the same
 * machinery.
 */
#include "engine/panels/hkdn_table_ui.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/documents/hk_graph_template_loader.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_table_cell_edit_panels.h"
#include "engine/panels/hk_table_converter_selector.h"
#include "engine/panels/hk_table_file_transfer.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_group_cells.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Marks both "no number in the field" and "no selected cell", so a typed value this large cannot
// be told from no value at all.
constexpr uint32_t k_table_ui_none = 0xFFFFFFFFu;

// A slider's value: a toolkit control's, or a slider behaviour's.
double table_ui_slider_value(ZQ_Root *slider) {
  if (auto *control = dynamic_cast<KOI_Control *>(slider)) return control->KOI_double_value();
  if (auto *behaviour = dynamic_cast<HK_Slider_Behavior *>(HK_panel_control_behaviour(slider)))
    return behaviour->get_HK_control_value();
  // A missing slider, or an outlet that is neither kind, reads as 0; the row handler takes that as
  // the bottom of its range, because the row slider runs backwards.
  return 0;
}

// Mirrors the reading above: the toolkit control is tried first, then the behaviour, and any other
// outlet is left alone.
void table_ui_show_slider(ZQ_Root *slider, double value) {
  if (auto *control = dynamic_cast<KOI_Control *>(slider)) control->KOI_update_to_double_value(value);
  else if (auto *behaviour = dynamic_cast<HK_Slider_Behavior *>(HK_panel_control_behaviour(slider)))
    behaviour->set_HK_control_value(value);
}

// The value is 64 bits wide so that callers can pass an offset plus 1 without wrapping: offset
// 4294967295 shows as 4294967296, not 0.
void table_ui_show_number(ZQ_Root *field, uint64_t value) {
  if (!field) return;
  // The reference takes over the newly made string and releases it when the function ends.
  ZQ_Ref<KOF_Widestring> text(HK_new_widestring(std::to_string(value)));
  HK_outlet_show_text(field, text.get());
}

// The field's unsigned value; all ones when it holds none.
uint32_t table_ui_field_value(ZQ_Root *field) {
  KOF_Widestring *text = HK_outlet_text(field);
  // A field without text becomes an empty string, which then fails the parse below and gives the
  // no-value answer.
  const std::string s = text ? HK_widestring_utf8(text) : std::string();
  char *end = nullptr;
  const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  // strtoull accepts a minus sign and wraps the result, so "-1" would come back as a huge number;
  // a dash anywhere in the text is refused instead. Trailing text is tolerated: "12 rows" gives
  // 12.
  if (!end || end == s.c_str() || s.find('-') != std::string::npos) return k_table_ui_none;
  // Numbers that do not fit, including strtoull's own overflow result, fold into the no-value
  // marker rather than being truncated to 32 bits.
  return v >= k_table_ui_none ? k_table_ui_none : uint32_t(v);
}

// The page layer of a view master; nil for anything else.
KOT_Page_Layer *table_ui_page_of(ZQ_Root *view_master) {
  auto *view = dynamic_cast<KOT_View_Master *>(view_master);
  return view ? view->get_KOT_page_layer() : nullptr;
}

}  // namespace

// ---- The controller ----

HK_Data_Table *HKDN_Table_Interface_Controller::get_HK_table_graphic() {
  // The forwarders in this class share one rule: once the interface is gone they answer nil or do
  // nothing, so a holder of the controller may keep calling it. This one also narrows the graphic
  // to a data table, giving nil for any other kind.
  return table_interface ? dynamic_cast<HK_Data_Table *>(table_interface->get_HK_table_graphic()) : nullptr;
}
void HKDN_Table_Interface_Controller::HK_update_table() {
  if (table_interface) table_interface->HK_update_table();
}
void HKDN_Table_Interface_Controller::HK_display_table() {
  if (table_interface) table_interface->HK_display_table();
}
ZQ_Root *HKDN_Table_Interface_Controller::HK_acquire_data_cell_editor() {
  return table_interface ? table_interface->HK_acquire_data_cell_editor() : nullptr;
}
ZQ_Root *HKDN_Table_Interface_Controller::HK_acquire_header_cell_editor() {
  return table_interface ? table_interface->HK_acquire_header_cell_editor() : nullptr;
}
ZQ_Root *HKDN_Table_Interface_Controller::get_HK_data_cell_editor() {
  return table_interface ? table_interface->get_HK_data_cell_editor() : nullptr;
}
ZQ_Root *HKDN_Table_Interface_Controller::get_HK_header_cell_editor() {
  return table_interface ? table_interface->get_HK_header_cell_editor() : nullptr;
}
void HKDN_Table_Interface_Controller::HK_attach_layer_event_qualifier() {
  if (table_interface) table_interface->HK_attach_layer_event_qualifier();
}
HK_Table_Data_Source *HKDN_Table_Interface_Controller::get_HK_table_data() {
  return table_interface ? table_interface->get_HK_table_data() : nullptr;
}
uint32_t HKDN_Table_Interface_Controller::HK_column_type_for_index(uint32_t column) {
  // Without an interface the column has no type, the same answer the interface gives when it has
  // neither a type source nor data.
  return table_interface ? table_interface->HK_column_type_for_index(column) : HK_COLUMN_TYPE_NONE;
}
ZQ_Root *HKDN_Table_Interface_Controller::get_HK_control_behavior() {
  return table_interface ? table_interface->get_HK_control_behavior() : nullptr;
}
void HKDN_Table_Interface_Controller::set_HK_data_cell_editor(ZQ_Root *editor) {
  if (table_interface) table_interface->set_HK_data_cell_editor(editor);
}
void HKDN_Table_Interface_Controller::set_HK_header_cell_editor(ZQ_Root *editor) {
  if (table_interface) table_interface->set_HK_header_cell_editor(editor);
}
void HKDN_Table_Interface_Controller::HK_show_table_help(ZQ_Root *sender) {
  if (table_interface) table_interface->HK_show_table_help(sender);
}
HK_Table_Data_Text *HKDN_Table_Interface_Controller::get_HK_table_helper() {
  return table_interface ? table_interface->get_HK_table_helper() : nullptr;
}
ZQ_Root *HKDN_Table_Interface_Controller::get_HK_file_transfer() {
  return table_interface ? table_interface->get_HK_file_transfer() : nullptr;
}
void HKDN_Table_Interface_Controller::HK_set_shown_column_count(uint32_t count) {
  if (table_interface) table_interface->HK_set_shown_column_count(count);
}

// ---- The table interface ----

HKDN_Table_UI *HKDN_Table_UI::KOF_init() {
  // The interface starts without a graphic master; one is set later, by loading a template or
  // adopting a graphic.
  if (!init_HK_with_master(nullptr)) return nullptr;
  column_offset_range = row_offset_range = HKDN_TABLE_EDIT_ROOM;
  fit_type = 0;
  if (!controller) {
    controller = static_cast<HKDN_Table_Interface_Controller *>((new HKDN_Table_Interface_Controller)->KOF_init());
    // The back pointer is set without a retain. Retaining it would make interface and controller
    // keep each other alive, and the destructor that clears it would not run.
    controller->table_interface = this;
  }
  return this;
}

HKDN_Table_UI::~HKDN_Table_UI() {
  // The template goes first, while the controller still exists, so the qualifier and the file
  // transfer are detached before the objects they point to are released.
  release_template();
  ZQ_RELEASE(controls_holder);
  // Other objects may still hold the controller, so its back pointer is cleared before our
  // reference is dropped; its forwarders then find no interface instead of a destroyed one.
  if (controller) controller->table_interface = nullptr;
  ZQ_RELEASE(controller);
}

// Undoes what loading or adopting set up, and may be called with nothing loaded. The controls
// holder, the fit type and the table data stay as they are, so the caller has to update the last
// two itself.
void HKDN_Table_UI::release_template() {
  // This has to precede the next line, because the qualifier is found through the control
  // behaviour that is about to be cleared.
  if (auto *q = qualifier()) q->table_controller = nullptr;
  set_HK_control_behavior(nullptr);
  // The graphic goes with the template's view master: the object stops
  // standing for it first.
  if (table_view_master && get_KOT_graphic_master() == table_graphic) set_KOT_graphic_master(nullptr);
  ZQ_RELEASE(table_view_master);
  ZQ_RELEASE(table_helper);
  // Someone else may still hold the transfer object, so its link to the controller is cut before
  // our reference is released.
  if (file_transfer) file_transfer->set_HK_table_interface(nullptr);
  ZQ_RELEASE(file_transfer);
  // The graphic and both editors are borrowed pointers: they are dropped without a release. The
  // graphic belongs to the view master or to the page it was adopted from.
  table_graphic = nullptr;
  data_cell_editor = header_cell_editor = nullptr;
}

// Derived from the control behaviour on every call, so there is no second pointer to keep in step.
// It is nil when the behaviour is missing or of another class, and callers check for that.
HK_Table_Event_Qualifier *HKDN_Table_UI::qualifier() const {
  return dynamic_cast<HK_Table_Event_Qualifier *>(control_behavior);
}

// Nil covers three cases: no graphic, a graphic that is no data table, and a data table whose
// source part is of another class.
HK_Data_Table_Source *HKDN_Table_UI::table_source() const {
  auto *graphic = dynamic_cast<HK_Data_Table *>(table_graphic);
  return graphic ? dynamic_cast<HK_Data_Table_Source *>(graphic->source_part) : nullptr;
}

void HKDN_Table_UI::HK_ensure_event_qualifier() {
  // An existing behaviour of any kind is kept. The new qualifier is made for the controller rather
  // than for this object, which is why a missing controller also ends the call.
  if (control_behavior || !controller) return;
  ZQ_Ref<HK_Table_Event_Qualifier> made((new HK_Table_Event_Qualifier)->HK_init_with_public_graphic(controller));
  set_HK_control_behavior(made.get());
}

// The new value is retained before the old one is released, so letting go of the old object cannot
// take the new one with it. The file transfer and view master setters follow the same order.
void HKDN_Table_UI::set_HK_table_helper(HK_Table_Data_Text *value) {
  if (value == table_helper) return;
  if (value) value->KOF_retain();
  ZQ_RELEASE(table_helper);
  table_helper = value;
}

void HKDN_Table_UI::set_HK_file_transfer(HK_Table_File_Transfer *value) {
  if (value == file_transfer) return;
  if (value) value->KOF_retain();
  ZQ_RELEASE(file_transfer);
  file_transfer = value;
}

void HKDN_Table_UI::set_HK_table_view_master(ZQ_Root *value) {
  if (value == table_view_master) return;
  if (value) value->KOF_retain();
  ZQ_RELEASE(table_view_master);
  table_view_master = value;
}

void HKDN_Table_UI::set_HK_table_data(HK_Table_Data_Source *data) {
  // No retain is taken and the destructor releases nothing for it, so the data source's lifetime
  // has to be managed by its owner.
  table_data = data;
  const uint32_t type = data ? data->get_HK_columns_fit_type() : 0;
  // The template is rebuilt when the fit type changes or when there is no table graphic yet. New
  // data of the same fit type skips this block and merely replaces the source's data reference
  // further down.
  if (type != fit_type || !table_graphic) {
    if (table_view_master) release_template();
    // The holder outlives single templates: it is made once, reused for later loads and released
    // in the destructor.
    if (!controls_holder)
      controls_holder = (new KOT_Standalone_Controls_Holder)
                            ->KOT_init_with_user_facility(KOT_User_Facility::get_KOT_shared_user_facility());
    fit_type = type;
    // A fit type other than these two has no template. The graphic then stays nil after a release,
    // no source is found below, and the method ends without showing the data.
    const char *name = type == HK_COLUMNS_FIT_SINGLE_COLUMN ? HK_SINGLE_COLUMN_TABLE_WINDOW_TEMPLATE
                       : type == HK_COLUMNS_FIT_SIDE_BY_SIDE ? HK_TABLE_WINDOW_TEMPLATE
                                                             : nullptr;
    if (type == HK_COLUMNS_FIT_SINGLE_COLUMN) {
      HK_outlet_set_enabled(HKDN_column_offset_slider, 0);
      HK_outlet_set_enabled(HKDN_column_offset_text_field, 0);
    }
    if (name) {
      ZQ_Ref<HK_Graph_Template_Loader> loader(
          static_cast<HK_Graph_Template_Loader *>((new HK_Graph_Template_Loader)->HK_init_with_controls_holder(controls_holder)));
      loader->HK_load_template_named_length(name, uint32_t(std::char_traits<char>::length(name)));
      // The setter takes our own reference to the view master. That must happen before the
      // loader's one is given up below, or the release could destroy the view together with the
      // table in it.
      set_HK_table_view_master(loader->get_HK_loaded_view_master());
      if (table_view_master) HK_panel_do(HKDN_table_view, "set_KOT_hosted_layer:", table_view_master);
      // The table is looked up by name, so a template has to contain a graphic called "table"; the
      // 5 is the length of that name.
      table_graphic = loader->HK_template_graphic_named_length("table", 5);
      if (ZQ_Root *widget = loader->get_HK_loaded_view_master()) {
        loader->set_HK_loaded_view_master(nullptr);
        widget->KOF_release();
      }
    }
    if (auto *graphic = dynamic_cast<KOT_Graphic_Master *>(table_graphic)) {
      table_helper = static_cast<HK_Table_Data_Text *>((new HK_Table_Data_Text)->HK_init_with_graphic(graphic));
      file_transfer = static_cast<HK_Table_File_Transfer *>((new HK_Table_File_Transfer)->KOF_init());
      // The transfer is given the controller, not this object, so it can outlast the interface
      // without holding a stale pointer.
      file_transfer->set_HK_table_interface(controller);
      file_transfer->set_HK_table_helper(table_helper);
      set_KOT_graphic_master(graphic);
      KOT_Page_Layer *page = table_ui_page_of(table_view_master);
      HK_give_panel_layer_public_object(page);
      ZQ_Ref<HK_Table_Event_Qualifier> made((new HK_Table_Event_Qualifier)->HK_init_with_public_graphic(controller));
      // This step is particular to the template path: an adopted graphic gets a qualifier whose
      // selection kinds stay as initialised.
      made->set_HK_selection_kinds(0);
      set_HK_control_behavior(made.get());
      // The page has to be told to use event qualifiers; installing one as the control behaviour
      // does not touch this page setting.
      if (page) page->set_KOT_does_use_event_qualifiers(1);
    }
  }
  HK_Data_Table_Source *source = table_source();
  if (!source) return;
  source->set_HK_table_data_reference(data);
  // Both the data cells and, below, the column and row header grids are set to align to pixels, so
  // that headers and cells follow the same rule.
  if (auto *grid = dynamic_cast<HK_Cell_Grid *>(source->get_HK_layout_cells())) grid->set_HK_pixel_aligns_cells(1);
  if (auto *draw = dynamic_cast<HK_Table_Group_Draw *>(static_cast<KOT_Graphic_Master *>(table_graphic)->draw_part))
    for (HK_Cell_Grid *headers : {draw->get_HK_column_header_grid(), draw->get_HK_row_header_grid()})
      if (auto *grid = dynamic_cast<HK_Cell_Grid *>(headers)) grid->set_HK_pixel_aligns_cells(1);
  // Filling comes last because it reads the table data reference set above.
  source->HK_fill_cells_from_table_data();
}

void HKDN_Table_UI::HK_adopt_table_graphic(ZQ_Root *graphic_object) {
  auto *graphic = dynamic_cast<HK_Data_Table *>(graphic_object);
  if (!graphic) return;
  // Whatever was loaded or adopted before is taken apart first, since the fields below are
  // assigned directly, without releasing older values.
  release_template();
  table_graphic = graphic;
  // The cast is unchecked: a data table passed in must already have a data table source as its
  // source part.
  auto *source = static_cast<HK_Data_Table_Source *>(graphic->source_part);
  // Here the data comes from the graphic, the reverse of setting table data, where the graphic is
  // given the data. A table without data counts as fit type 0.
  table_data = source->get_HK_table_data();
  fit_type = table_data ? table_data->get_HK_columns_fit_type() : 0;
  table_helper = static_cast<HK_Table_Data_Text *>((new HK_Table_Data_Text)->HK_init_with_graphic(graphic));
  file_transfer = static_cast<HK_Table_File_Transfer *>((new HK_Table_File_Transfer)->KOF_init());
  file_transfer->set_HK_table_interface(controller);
  file_transfer->set_HK_table_helper(table_helper);
  set_KOT_graphic_master(graphic);
  ZQ_Ref<HK_Table_Event_Qualifier> made((new HK_Table_Event_Qualifier)->HK_init_with_public_graphic(controller));
  set_HK_control_behavior(made.get());
}

// ---- Spreadsheet documents ----

ZQ_Root *HKDN_Table_Spreadsheet_Maker::HK_new_spreadsheet_for_manager_file(ZQ_Root *manager, KOF_File *file) {
  auto *documents = dynamic_cast<KOT_Document_Manager *>(manager);
  // Nil means that the arguments were unusable or no document opened. From here on, a step that
  // fails returns the document as it stands, so the caller still receives what was opened.
  if (!documents || !file) return nullptr;
  // The file may be the manager's scratch file, which opening the standard
  // document reuses: its path is kept first.
  ZQ_Ref<KOF_String> path(file->KOF_copy_path());
  KOT_Document *document = documents->KOTN_open_standard_document();
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  if (!layer) return document;
  auto *edit = static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init());
  // The frame starts at (20, 20) and grows by 110 for each column and 20 for each row; 4 columns,
  // for example, would end at x = 460.
  KOT_Graphic_Master *table = HK_place_table_on_layer(layer, edit, HKDN_SPREADSHEET_ROWS, HKDN_SPREADSHEET_COLUMNS,
                                                      {{20, 20}, {20 + 110.0 * HKDN_SPREADSHEET_COLUMNS, 20 + 20.0 * HKDN_SPREADSHEET_ROWS}});
  if (!table) return document;
  KOT_Graphic_Script *script = table->get_KOT_script_part();
  if (!script) {
    // A table made outside a scripting page has no script part yet.
    ZQ_Ref<KOT_Graphic_Script> made(static_cast<KOT_Graphic_Script *>((new KOT_Graphic_Script)->KOT_init_with_master(table)));
    table->set_KOT_script_part(made.get());
    // The part is read back from the table instead of using the local one, so the check below also
    // covers a table that did not take it.
    script = table->get_KOT_script_part();
  }
  if (!script) return document;
  // The table's script part keeps the interface.
  auto *ui = static_cast<HKDN_Table_UI *>((new HKDN_Table_UI)->KOF_init());
  ui->HK_adopt_table_graphic(table);
  script->set_KOT_public_object(ui);
  // The import has to follow the adoption, because adopting the table is what creates the file
  // transfer.
  if (HK_Table_File_Transfer *transfer = ui->get_HK_file_transfer())
    transfer->HK_import_delimited_text_from_path(path.get());
  return document;
}

// The editor is found by walking from the table graphic to its owner, that owner's view, the
// view's page layer and the page's selector manager. A gap anywhere gives nil, and the remembered
// editor is then replaced by nil too.
ZQ_Root *HKDN_Table_UI::HK_acquire_data_cell_editor() {
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(table_graphic);
  KOT_Graphic_Master *holder = graphic ? graphic->get_KOT_owner_graphic() : nullptr;
  auto *widget = dynamic_cast<KOT_View_Master *>(holder ? holder->get_KOT_widget() : nullptr);
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  auto *editor = manager ? dynamic_cast<HKDN_Table_Cell_Edit_UI *>(manager->KOT_selector_of_class_variant(
                               HKDN_Table_Data_Cell_Edit_UI::KOF_class_record(), 1))
                         : nullptr;
  data_cell_editor = editor;
  // The editor is linked to the controller on each acquisition, so one that last served another
  // table now talks to this one.
  if (editor) editor->set_HK_table_interface(controller);
  return editor;
}

// Takes the same route as the data cell editor and differs in the selector class it asks for and
// the field it stores.
ZQ_Root *HKDN_Table_UI::HK_acquire_header_cell_editor() {
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(table_graphic);
  KOT_Graphic_Master *holder = graphic ? graphic->get_KOT_owner_graphic() : nullptr;
  auto *widget = dynamic_cast<KOT_View_Master *>(holder ? holder->get_KOT_widget() : nullptr);
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  auto *editor = manager ? dynamic_cast<HKDN_Table_Cell_Edit_UI *>(manager->KOT_selector_of_class_variant(
                               HKDN_Table_Header_Cell_Edit_UI::KOF_class_record(), 1))
                         : nullptr;
  header_cell_editor = editor;
  if (editor) editor->set_HK_table_interface(controller);
  return editor;
}

void HKDN_Table_UI::HK_set_shown_column_count(uint32_t count) {
  HK_Data_Table_Source *source = table_source();
  HK_Cell_Grid *grid = source ? source->get_HK_layout_cells() : nullptr;
  if (!grid) return;
  // The row count is passed back unchanged, as the grid takes both dimensions together.
  grid->HK_set_rows_columns(grid->get_HK_row_count(), count);
  source->HK_update_geometry();
  // The graphic takes its reference rectangle again.
  auto *graphic = static_cast<KOT_Graphic_Master *>(table_graphic);
  if (graphic->bounds_part) source->HK_set_frame(graphic->bounds_part->get_KOT_reference_rectangle());
}

// Turns a column position in the visible window into a table column: with column 5 shown first,
// position 2 is column 7.
uint32_t HKDN_Table_UI::HK_column_type_at_index(uint32_t shown_column) {
  HK_Data_Table_Source *source = table_source();
  return HK_column_type_for_index((source ? source->get_HK_first_shown_column() : 0) + shown_column);
}

uint32_t HKDN_Table_UI::HK_column_type_for_index(uint32_t column) {
  // The helper's type source takes precedence over the data's own column types, so the data is
  // asked when there is no helper or the helper has no source.
  if (HK_Column_Type_Source_Interface *types = table_helper ? table_helper->get_HK_column_type_source() : nullptr)
    return types->HK_column_type_for_index(column);
  return table_data ? table_data->HK_column_type_at_index(column) : HK_COLUMN_TYPE_NONE;
}

// Redisplays the entire page that holds the table, not just the table's own area.
void HKDN_Table_UI::HK_display_table() {
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(table_graphic);
  KOT_Graphic_Master *holder = graphic ? graphic->get_KOT_owner_graphic() : nullptr;
  auto *widget = dynamic_cast<KOT_View_Master *>(holder ? holder->get_KOT_widget() : nullptr);
  if (KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr) page->KOT_display_all();
}

void HKDN_Table_UI::HK_update_table() {
  HK_Data_Table_Source *source = table_source();
  HK_Cell_Grid *grid = source ? source->get_HK_layout_cells() : nullptr;
  // This access is closed at the end of the method. An early return added in between would leave
  // it open.
  if (table_data) table_data->HK_start_access(HK_TABLE_ACCESS_UPDATE);
  const uint32_t r = source ? source->get_HK_first_shown_row() : 0, c = source ? source->get_HK_first_shown_column() : 0;
  const uint32_t rows = grid ? grid->get_HK_row_count() : 0, columns = grid ? grid->get_HK_column_count() : 0;
  // The minimum length is one packed 64-bit table index, split below into its row and column
  // parts.
  const uint64_t minimum = table_data ? table_data->get_HK_minimum_table_length() : 0;
  const uint32_t rmin = HK_table_index_row(minimum), cmin = HK_table_index_column(minimum);
  // The range is the largest first row the slider can reach, and it is not allowed below the
  // current one. With 100 rows of data and 20 shown it is 80; if row 90 is already first, it is
  // 90. The comparison before the subtraction avoids unsigned wrap when the data is shorter than
  // the window.
  row_offset_range = std::max(r, rmin > rows ? rmin - rows : 0);
  column_offset_range = std::max(c, cmin > columns ? cmin - columns : 0);
  HK_Table_Event_Qualifier *q = qualifier();
  // When the qualifier has edit commands, the ranges are extended so that the user can scroll past
  // the data to empty cells.
  if (q && q->get_HK_edit_command_flags() != 0) {
    row_offset_range += HKDN_TABLE_EDIT_ROOM;
    column_offset_range += HKDN_TABLE_EDIT_ROOM;
  }
  // The controls are updated after both ranges are final, since slider positions are fractions of
  // them.
  HK_update_offset_controls();
  if (auto *graphic = dynamic_cast<HK_Data_Table *>(table_graphic)) {
    auto *draw = dynamic_cast<HK_Data_Table_Draw *>(graphic->draw_part);
    if (HK_Table_Group_Cells *cells = draw ? draw->get_HK_header_cells() : nullptr) cells->HK_refresh_header_texts();
    source->HK_update_geometry();
    if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  }
  if (q) q->HK_show_selection_in_edit_part();
  if (table_data) table_data->HK_end_access(HK_TABLE_ACCESS_UPDATE);
}

uint8_t HKDN_Table_UI::HK_update_offset_controls() {
  HK_Data_Table_Source *source = table_source();
  const uint32_t r = source ? source->get_HK_first_shown_row() : 0, c = source ? source->get_HK_first_shown_column() : 0;
  // A range of 0 leaves nothing to scroll: the sliders rest at the first
  // row and column.
  table_ui_show_slider(HKDN_column_offset_slider,
                       column_offset_range ? std::min(1.0, double(c) / column_offset_range) : 0.0);
  // Offsets count from 0 while the fields show numbers from 1, so offset 0 appears as 1.
  table_ui_show_number(HKDN_column_offset_text_field, uint64_t(c) + 1);
  // The row slider runs backwards, with 1 at the first row. For a range of 80, row 20 shows as (80
  // - 20) / 80 = 0.75.
  table_ui_show_slider(HKDN_row_offset_slider,
                       row_offset_range ? std::min(1.0, (double(row_offset_range) - r) / row_offset_range) : 1.0);
  table_ui_show_number(HKDN_row_offset_text_field, uint64_t(r) + 1);
  return 1;
}

// The shared second half of both window moves. It leaves the offset sliders and fields alone, so
// callers that did not start from one of those controls must update them themselves.
void HKDN_Table_UI::refresh_after_move() {
  auto *graphic = dynamic_cast<HK_Data_Table *>(table_graphic);
  HK_Data_Table_Source *source = table_source();
  if (!graphic || !source) return;
  auto *draw = dynamic_cast<HK_Data_Table_Draw *>(graphic->draw_part);
  if (HK_Table_Group_Cells *cells = draw ? draw->get_HK_header_cells() : nullptr) cells->HK_refresh_header_texts();
  source->HK_update_geometry();
  if (HK_Table_Event_Qualifier *q = qualifier()) q->HK_show_selection_in_edit_part();
  HK_display_table();
}

void HKDN_Table_UI::HK_move_window_to_row(uint32_t row) {
  HK_Data_Table_Source *source = table_source();
  if (!source) return;
  source->set_HK_first_shown_row(row);
  refresh_after_move();
}

void HKDN_Table_UI::HK_move_window_to_column(uint32_t column) {
  HK_Data_Table_Source *source = table_source();
  if (!source) return;
  source->set_HK_first_shown_column(column);
  refresh_after_move();
}

void HKDN_Table_UI::HKDN_change_row_offset(ZQ_Root *sender) {
  HK_Data_Table_Source *source = table_source();
  if (!source || !sender) return;
  // Any sender other than the slider outlet is read as a text field.
  const bool from_slider = sender == HKDN_row_offset_slider;
  uint32_t row = 0;
  if (from_slider) {
    const double value = std::clamp(table_ui_slider_value(sender), 0.0, 1.0);
    // Inverts the slider formula and rounds to the nearest row: at a range of 80, a value of 0.75
    // gives 80 - 60 = row 20. Clamping the value keeps the subtraction from going below 0.
    row = row_offset_range - uint32_t(std::floor(value * row_offset_range + 0.5));
  } else {
    const uint32_t typed = table_ui_field_value(sender);
    // A typed 25 means row 24. Zero, empty or unreadable text goes to the first row.
    row = typed == 0 || typed == k_table_ui_none ? 0 : typed - 1;
  }
  if (row == source->get_HK_first_shown_row()) return;
  // The control the user moved already shows the new position, so just its counterpart is updated.
  if (from_slider) {
    table_ui_show_number(HKDN_row_offset_text_field, uint64_t(row) + 1);
  } else {
    // A typed row beyond the range widens it, which keeps the unsigned subtraction below from
    // wrapping. Typing 101 with a range of 80 gives row 100, range 100 and a slider value of 0.
    if (row > row_offset_range) row_offset_range = row;
    table_ui_show_slider(HKDN_row_offset_slider,
                         row_offset_range ? double(row_offset_range - row) / row_offset_range : 1.0);
  }
  HK_move_window_to_row(row);
}

void HKDN_Table_UI::HKDN_change_column_offset(ZQ_Root *sender) {
  HK_Data_Table_Source *source = table_source();
  if (!source || !sender) return;
  const bool from_slider = sender == HKDN_column_offset_slider;
  uint32_t column = 0;
  if (from_slider) {
    const double value = std::clamp(table_ui_slider_value(sender), 0.0, 1.0);
    // Unlike the row slider this one runs forwards: at a range of 40, a value of 0.25 gives column
    // 10.
    column = uint32_t(std::floor(value * column_offset_range + 0.5));
  } else {
    const uint32_t typed = table_ui_field_value(sender);
    column = typed == k_table_ui_none || typed == 0 ? 0 : typed > HKDN_TABLE_LARGEST_COLUMN ? HKDN_TABLE_LARGEST_COLUMN : typed - 1;
  }
  if (column == source->get_HK_first_shown_column()) return;
  if (from_slider) {
    table_ui_show_number(HKDN_column_offset_text_field, uint64_t(column) + 1);
  } else {
    // Widening the range first keeps the slider value from exceeding 1.
    if (column > column_offset_range) column_offset_range = column;
    table_ui_show_slider(HKDN_column_offset_slider, column_offset_range ? double(column) / column_offset_range : 0.0);
  }
  HK_move_window_to_column(column);
}

void HKDN_Table_UI::HKDN_change_clear_data(ZQ_Root *) {
  HK_Table_Event_Qualifier *q = qualifier();
  const uint32_t room = q && q->get_HK_edit_command_flags() != 0 ? HKDN_TABLE_EDIT_ROOM : 0;
  // With the data gone, the scroll range is just the editing room, or 0 when the qualifier offers
  // no edit commands.
  row_offset_range = column_offset_range = room;
  if (table_data) {
    table_data->HK_start_access(HK_TABLE_ACCESS_EDIT);
    table_data->HK_clear_data(HK_TABLE_CHANGE_EMPTY);
    table_data->HK_end_access(HK_TABLE_ACCESS_EDIT);
  }
  if (auto *graphic = dynamic_cast<HK_Data_Table *>(table_graphic)) {
    table_source()->HK_update_geometry();
    if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  }
  HK_display_table();
}

void HKDN_Table_UI::HK_show_table_help(ZQ_Root *) {
  // The type source is reached through an interface, so it is cast to the root class before the
  // message can be sent by name. The sender is dropped and nil is sent in its place.
  auto *types = dynamic_cast<ZQ_Root *>(table_helper ? table_helper->get_HK_column_type_source() : nullptr);
  HK_panel_do(types, "HK_show_table_help:", static_cast<ZQ_Root *>(nullptr));
}

// Makes the public object of the layer that owns the table the event qualifier of that layer's
// edit part. A layer with an edit part but no public object passes nil on.
void HKDN_Table_UI::HK_attach_layer_event_qualifier() {
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(table_graphic);
  KOT_Graphic_Master *layer = graphic ? graphic->get_KOT_owner_graphic() : nullptr;
  KOT_Graphic_Script *script = layer ? layer->get_KOT_script_part() : nullptr;
  ZQ_Root *layer_object = script ? script->get_KOT_public_object() : nullptr;
  if (layer && layer->get_KOT_edit_part()) HK_panel_do(layer->get_KOT_edit_part(), "set_HK_event_qualifier:", layer_object);
}

uint32_t HKDN_Table_UI::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) {
  // A qualifier takes over resizing completely; the group's own rule applies when there is none.
  if (HK_Table_Event_Qualifier *q = qualifier()) return q->KOT_auto_resize_from_container_bounds_to_container_bounds(from, to);
  return ZQPUBLIC_Group::KOT_auto_resize_from_container_bounds_to_container_bounds(from, to);
}

void HKDN_Table_UI::KOT_did_resize_container() { HK_update_offset_controls(); }

// ---- The chart-code controller ----

void QuorvelCodeTableController::QC_dismiss_edit_ui() {
  for (ZQ_Root *editor : {data_cell_editor, header_cell_editor})
    if (auto *panel = dynamic_cast<HKDN_Table_Cell_Edit_UI *>(editor)) panel->HK_dismiss_if_shown();
  // The hosting view outlet wins over the template's view master. If the outlet is set but is no
  // view master, there is no fallback and no selectors are closed.
  if (auto *view = dynamic_cast<KOT_View_Master *>(HKDN_table_view ? HKDN_table_view : table_view_master))
    if (KOT_Page_Layer *page = view->get_KOT_page_layer())
      if (KOT_Selector_Manager *manager = page->get_KOT_selector_manager_if_any()) manager->KOT_close_selectors();
}

uint64_t QuorvelCodeTableController::QC_selected_row_index() {
  HK_Table_Event_Qualifier *q = qualifier();
  const KOT_Index_Pair cell = q ? q->get_HK_selected_cell() : KOT_Index_Pair{k_table_ui_none, k_table_ui_none};
  // The answer is the whole selected cell packed into one 64-bit index, not a bare row. Without a
  // qualifier both halves are all ones, so callers must unpack it and test for that.
  return HK_table_index(cell.index_2, cell.index_1);
}

void QuorvelCodeTableController::QC_update_to_data_row_offset(uint32_t row) {
  HK_Data_Table_Source *source = table_source();
  // An unchanged offset ends the call early, which avoids a needless redisplay.
  if (!source || row == source->get_HK_first_shown_row()) return;
  HK_move_window_to_row(row);
  // No slider or field started this move, so both have to be brought up to date here.
  HK_update_offset_controls();
  HK_display_table();
}

void QuorvelCodeTableController::QC_update_to_data_column_offset(uint32_t column) {
  HK_Data_Table_Source *source = table_source();
  if (!source || column == source->get_HK_first_shown_column()) return;
  HK_move_window_to_column(column);
  HK_update_offset_controls();
  HK_display_table();
}

void QuorvelCodeTableController::QC_import_from_file_path(KOF_String *path) {
  if (file_transfer) file_transfer->HK_import_delimited_text_from_path(path);
}

void QuorvelCodeTableController::QC_export_to_file(ZQ_Root *) {
  if (file_transfer) file_transfer->HK_export_delimited_text();
}

void QuorvelCodeTableController::QC_import_from_file(ZQ_Root *) {
  if (file_transfer) file_transfer->HK_import_delimited_text();
}

void QuorvelCodeTableController::QC_export_to_pasteboard(ZQ_Root *) {
  if (HK_Table_Event_Qualifier *q = qualifier()) q->HK_export_action(nullptr);
}

void QuorvelCodeTableController::QC_import_from_pasteboard(ZQ_Root *) {
  if (HK_Table_Event_Qualifier *q = qualifier()) q->HK_import_action(nullptr);
}

extern "C" void HKDN_table_ui_class_setup(int32_t phase) {
  // Setup happens in phase 1; calls for other phases do nothing.
  if (phase != 1) return;
  HKDN_Table_UI::KOF_class_record();
  QuorvelCodeTableController::KOF_class_record();
  // Installs the maker above as the implementation behind the spreadsheet interface, so code that
  // knows just the interface can reach it.
  HK_Spreadsheet_Maker_Interface::set_HK_implementation_class(HKDN_Table_Spreadsheet_Maker::KOF_class_record());
}

ZQ_DEFINE_CLASS(HKDN_Table_Interface_Controller, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HKDN_Table_UI, ZQPUBLIC_Group, {}, {})
ZQ_DEFINE_CLASS(QuorvelCodeTableController, HKDN_Table_UI, {}, {})
ZQ_DEFINE_CLASS(HKDN_Table_Spreadsheet_Maker, HK_Spreadsheet_Maker_Interface, {}, {})
