/*
 * Edits one cell or one column header of a data table through a small panel laid over it, either
 * embedded in the table's window or in a window of its own. The shared panel class handles
 * showing, moving, validating and closing, and calls on the data and header editors to load and
 * store the text. A load turns the shown cell's index into a table index, fills the field and
 * places the panel; a commit writes the field's text to the table data and has the table redrawn.
 * The saved text is what a cancel puts back, so it must be filled before editing starts.
 */
#include "toolkit/documents/kot_controls_holder.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/panels/hk_table_cell_edit_panels.h"

#include "engine/controls/hk_control_qualifier.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tables/hk_table_group_cells.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/window/zqp_main_thread.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <cmath>
#include <functional>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

namespace {

// Marks that no cell is being edited or selected; the editors test for it before they use a cell
// index.
constexpr uint32_t k_cell_panel_none = 0xFFFFFFFFu;
// How long a text delivery from another thread waits for the main thread.
constexpr double k_cell_panel_delivery_wait = 30.0;

// The caller owns the new text: it goes either into a ZQ_Ref or into a member that the destructor
// releases.
KOF_Widestring *cell_panel_new_text() { return (new KOF_Widestring)->KOF_init(); }

// Replaces the whole content of `to`; a null `from` leaves it empty, and a null `to` makes the
// call do nothing, which the header editor relies on because it has no cell text. The two must be
// different objects: clearing comes first, so a text copied onto itself would end up empty.
void cell_panel_copy(KOF_Widestring *to, KOF_Widestring *from) {
  if (!to) return;
  to->KOF_remove_all_elements();
  if (from) to->KOF_widestring_append_array(from);
}

// Up to n doubles scanned from the text; missing ones keep `missing`.
void cell_panel_scan(const std::string &text, double *values, int n, double missing) {
  // Every slot is preset, so an early stop still leaves defined values. With n = 2, "3 4" gives 3
  // and 4, while "3" gives 3 and `missing`. In "3,4" the comma cannot start a number, so the scan
  // stops there and the second value is `missing` as well.
  for (int i = 0; i < n; ++i) values[i] = missing;
  const char *p = text.c_str();
  for (int i = 0; i < n; ++i) {
    char *end = nullptr;
    const double v = std::strtod(p, &end);
    // strtod leaves `end` at the start when it finds no number; this is how both the end of the
    // text and a stray character end the loop.
    if (end == p) break;
    values[i] = v;
    p = end;
  }
}

// Seconds since 1970 of the typed date, read as the table text reads it:
// no time-zone shift; NaN when the text reads as no date.
double cell_panel_date_seconds(const std::string &text) {
  return HK_table_date_seconds_from_text(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

// ---- Common panel ----

HKDN_Table_Cell_Edit_UI *HKDN_Table_Cell_Edit_UI::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                                         uint32_t code) {
  // Fails only when the base class does. The saved text is made before the interface is loaded,
  // since loading a cell writes into it without a null test.
  if (!KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code)) return nullptr;
  if (!saved_cell_text) saved_cell_text = cell_panel_new_text();
  return HK_load_cell_edit_interface();
}

// The window is detached before it is released: its pointer back to this panel is cleared so that
// a later Escape cannot reach a destroyed object, and its content view is taken out. An embedded
// view is likewise removed from the table's window, but only if the panel is still showing there.
HKDN_Table_Cell_Edit_UI::~HKDN_Table_Cell_Edit_UI() {
  if (auto *window = dynamic_cast<HKDN_Table_Cell_Edit_Window *>(HKDN_window)) {
    window->set_HK_cell_edit_panel(nullptr);
    if (is_shown) window->KOI_order_out();
    window->KOI_update_to_content_view(nullptr);
  }
  if (is_shown && shown_mode == KOT_PRESENTATION_IN_WINDOW)
    if (auto *view = dynamic_cast<KOI_View *>(panel_view)) view->KOI_remove_from_superview();
  ZQ_RELEASE(HKDN_window);
  ZQ_RELEASE(saved_cell_text);
  ZQ_RELEASE(own_selector_manager);
  ZQ_RELEASE(own_text_field);
}

// Answers the panel on each path, so a missing manager or template does not make the initializer
// fail. The panel gets a selector manager of its own, built on the same facility and presentation
// kind, which is then given to the page inside the panel; selectors opened there are thus managed
// apart from those of the table's page.
HKDN_Table_Cell_Edit_UI *HKDN_Table_Cell_Edit_UI::HK_load_cell_edit_interface() {
  ZQ_Root *facility = selector_manager ? selector_manager->get_KOT_user_facility() : nullptr;
  if (!own_selector_manager && facility) {
    own_selector_manager = (new KOT_Selector_Manager)->KOT_init_with_user_facility(facility);
    own_selector_manager->set_KOT_presentation_kind(selector_manager->get_KOT_presentation_kind());
  }
  // The book binds the eight named components (the registry registers
  // them through KOT_register_outlets); a panel without a manager or book
  // works on the fields it is given.
  if (!selector_manager) return this;
  ZQ_Ref<KOF_String> name(KOF_new_string(HK_template_name()));
  if (!HK_load_panel_template(this, name.get(), "Table cell edit template not found.", 0, nullptr)) return this;
  // The template's text field graphic: a text field of the kit when it is
  // one, else the panel's own field with its frame.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(edit_text_field_outlet)) {
    HKDN_edit_text_field = field;
  } else if (!own_text_field) {
    own_text_field = (new HKDN_Table_Cell_Edit_Text_Field)->KOI_init_with_frame({{2, 30}, {113, 54}});
    HKDN_edit_text_field = own_text_field;
  }
  // The panel becomes the field's delegate in both cases; the field's own key handling and its
  // loss of focus find the panel through this link.
  HKDN_edit_text_field->KOI_update_to_delegate(this);
  if (KOT_View_Master *page = HK_panel_view_master(panel_view))
    if (KOT_Page_Layer *layer = page->get_KOT_page_layer())
      if (own_selector_manager) layer->set_KOT_selector_manager(own_selector_manager);
  return this;
}

void HKDN_Table_Cell_Edit_UI::HK_register_panel_components() {
  auto *registry = dynamic_cast<KOT_Component_Registry *>(component_registry);
  if (!registry) return;
  struct Entry {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  };
  // Each entry ties a template name to the address of an outlet member and to the action sent to
  // this panel. The edit field and the Enter button share an action, so both store the entry by
  // the same path. The names must match the template, and "edit_text_field" is also the name
  // KOT_apply_text_to_field_named_operation answers to.
  const Entry entries[] = {
      {"edit_text_field", &edit_text_field_outlet, "HKDN_change_cell_text:"},
      {"enter_button", &enter_button, "HKDN_change_cell_text:"},
      {"revert_button", &revert_button, "HKDN_change_revert_cell:"},
      {"insert_button", &insert_button, "HKDN_change_insert_cell:"},
      {"next_row_button", &next_row_button, "HKDN_change_next_row_cell:"},
      {"previous_row_button", &previous_row_button, "HKDN_change_previous_row_cell:"},
      {"previous_column_button", &previous_column_button, "HKDN_change_previous_column_cell:"},
      {"next_column_button", &next_column_button, "HKDN_change_next_column_cell:"},
  };
  for (const Entry &e : entries)
    registry->KOI_register_component_length_outlet_target_action(
        e.name, static_cast<uint32_t>(std::strlen(e.name)), e.outlet, this, KOF_selector_from_name(e.action));
  registry->KOI_sort_components();
}

// A remote facility forces the embedded form whatever the manager asks for, and a panel without a
// manager is embedded too. Otherwise the manager's kind is passed on unchanged, so the caller must
// still reject kinds it cannot show.
uint32_t HKDN_Table_Cell_Edit_UI::HK_effective_presentation_mode() const {
  auto *facility = selector_manager ? dynamic_cast<KOT_User_Facility *>(selector_manager->get_KOT_user_facility())
                                    : nullptr;
  if (facility && facility->get_KOT_type_code() == KOT_FACILITY_REMOTE) return KOT_PRESENTATION_IN_WINDOW;
  return selector_manager ? selector_manager->get_KOT_presentation_kind() : KOT_PRESENTATION_IN_WINDOW;
}

// Answers 1 only for a button that has a control qualifier and is not enabled. A missing button,
// or a graphic without such a qualifier, counts as enabled, so a template that leaves out a button
// does not block the matching move.
uint8_t HKDN_Table_Cell_Edit_UI::HK_button_is_disabled(ZQ_Root *button) const {
  auto *object = dynamic_cast<HK_Public_Graphic_Interface *>(button);
  auto *behaviour = object ? dynamic_cast<HK_Control_Qualifier *>(object->get_HK_control_behavior()) : nullptr;
  return behaviour && behaviour->get_HK_is_enabled() != 1 ? 1 : 0;
}

// Copies the four flags worked out by HK_update_navigation_buttons to the template's buttons.
// Buttons the template lacks are skipped; the flags themselves stay set.
void HKDN_Table_Cell_Edit_UI::apply_button_states() {
  auto apply = [](ZQ_Root *button, uint8_t on) {
    auto *object = dynamic_cast<HK_Public_Graphic_Interface *>(button);
    if (auto *behaviour = object ? dynamic_cast<HK_Control_Qualifier *>(object->get_HK_control_behavior()) : nullptr)
      behaviour->set_HK_qualifier_enabled(on);
  };
  apply(previous_row_button, previous_row_enabled);
  apply(next_row_button, next_row_enabled);
  apply(previous_column_button, previous_column_enabled);
  apply(next_column_button, next_column_enabled);
}

// Closing the window counts as a cancel: the saved text goes back into the cell. The redraw has to
// come before the pointers are cleared, because HK_redisplay_edited_cell does nothing once
// `edited_cell` is null.
uint8_t HKDN_Table_Cell_Edit_UI::KOT_window_should_close(ZQ_Root *) {
  cell_panel_copy(edited_cell_text, saved_cell_text);
  HK_redisplay_edited_cell();
  edited_cell_text = nullptr;
  edited_cell = nullptr;
  return 1;
}

// The new text is retained before the old one is released, and setting the same object again is a
// no-op, so the reference count stays balanced.
void HKDN_Table_Cell_Edit_UI::set_HK_saved_cell_text(KOF_Widestring *value) {
  if (value == saved_cell_text) return;
  if (value) value->KOF_retain();
  ZQ_RELEASE(saved_cell_text);
  saved_cell_text = value;
}

HK_Data_Table *HKDN_Table_Cell_Edit_UI::table_graphic() const {
  return table_interface ? table_interface->get_HK_table_graphic() : nullptr;
}

HK_Table_Data_Source *HKDN_Table_Cell_Edit_UI::table_data() const {
  return table_interface ? table_interface->get_HK_table_data() : nullptr;
}

// Rounds up to whole units so that the panel covers the cell, and never goes below the minimum. A
// cell 150.2 wide gives 151, provided the minimum is not larger.
double HKDN_Table_Cell_Edit_UI::HK_panel_width_for_cell_width(double width) {
  return std::max(HKDN_TABLE_CELL_PANEL_MINIMUM_WIDTH, std::ceil(width));
}

// Places the panel over a cell given in page coordinates and answers 1, or 0 for a presentation
// kind it does not know. It is called again for each cell moved to, so the steps for a first
// showing are guarded by `is_shown`, which is set only near the end.
uint8_t HKDN_Table_Cell_Edit_UI::HK_show_at_cell_rect(KOT_Rectangle rect) {
  if (own_selector_manager && selector_manager)
    own_selector_manager->set_KOT_presentation_kind(selector_manager->get_KOT_presentation_kind());
  const uint32_t mode = HK_effective_presentation_mode();
  if (mode != KOT_PRESENTATION_IN_WINDOW && mode != KOT_PRESENTATION_OWN_WINDOW) return 0;
  HK_Data_Table *t = table_graphic();
  auto *table_edit = t ? dynamic_cast<HK_Data_Table_Edit *>(t->edit_part) : nullptr;
  KOT_Page_Layer *table_page = table_edit ? table_edit->table_page_layer() : nullptr;
  // Done only when the panel is about to appear. While it moves from cell to cell it is itself a
  // selector of the table's page, and dismissing the selectors again would take it down.
  if (!is_shown && table_page) {
    // The panel's documents take the table document's cursor set, event
    // loop and image helper; the table's page lets its other selectors go.
    if (auto *presenter = HK_panel_background(this))
      presenter->KOT_adopt_controls_context_for(table_edit->table_document(), this);
    table_page->KOT_dismiss_selectors();
  }
  // The cell in view coordinates, scaled as the host view shows the page.
  KOG_Point lo{rect.minimum.x, rect.minimum.y}, hi{rect.maximum.x, rect.maximum.y};
  // The rectangle passes through two steps in this order: the graphic's coordinate mapping, then
  // the host view's page scale. Either step is left out when its object is missing.
  auto *draw = t ? dynamic_cast<HK_Graphic_Draw *>(t->draw_part) : nullptr;
  if (draw && draw->coordinate_mapping) {
    draw->coordinate_mapping->HK_point_to_view(&lo);
    draw->coordinate_mapping->HK_point_to_view(&hi);
  }
  if (auto *host = table_page ? dynamic_cast<KOT_Widget_Host_View *>(table_page->get_KOT_host_view()) : nullptr) {
    KOT_Rectangle r{{lo.x, lo.y}, {hi.x, hi.y}};
    host->KOT_scale_page_rect_to_view(&r);
    lo = {r.minimum.x, r.minimum.y};
    hi = {r.maximum.x, r.maximum.y};
  }
  // The absolute difference is taken because a mapping may flip an axis and leave `hi` below `lo`;
  // the corner below uses the smaller coordinates for the same reason.
  shown_width = HK_panel_width_for_cell_width(std::abs(hi.x - lo.x));
  auto *view = dynamic_cast<KOI_View *>(panel_view);
  const double height = view ? view->get_KOI_frame().maximum.y - view->get_KOI_frame().minimum.y : 0;
  const KOT_Point corner{std::min(lo.x, hi.x), std::min(lo.y, hi.y)};
  if (mode == KOT_PRESENTATION_IN_WINDOW) {
    if (HKDN_window) {
      // A window left from showing in a window of its own goes.
      auto *window = static_cast<HKDN_Table_Cell_Edit_Window *>(HKDN_window);
      window->KOI_update_to_content_view(nullptr);
      window->KOI_update_to_delegate(nullptr);
      window->set_HK_cell_edit_panel(nullptr);
      ZQ_RELEASE(HKDN_window);
    }
    // The panel's top row (its field) lies over the cell.
    const double top = std::max(lo.y, hi.y);
    // The frame hangs down from the cell's top edge. With a cell from y = 40 to 60 and a panel 100
    // high, it runs from -40 to 60, so the two top edges meet.
    KOT_Rectangle frame{{corner.x, top - height}, {corner.x + shown_width, top}};
    // Embedded over the cell: the panel's view joins the window that shows
    // the table (it stays in no window otherwise, and nothing draws it),
    // placed where the cell lies in that window.
    auto *host = table_page ? dynamic_cast<KOI_View *>(table_page->get_KOT_host_view()) : nullptr;
    auto *window = host ? dynamic_cast<KOI_Window *>(host->get_KOI_window()) : nullptr;
    KOI_View *content = window ? window->get_KOI_content_view() : nullptr;
    if (view && content) {
      // The frame was worked out in the host view's coordinates, but the panel's view becomes a
      // child of the window's content view, so it has to be converted before it is set.
      host->KOI_convert_rectangle_to_view(&frame, content);
      if (view->get_KOI_superview() != content) {
        // An extra reference keeps the view alive between leaving its old parent and joining the
        // new one, as the old parent may hold the last one.
        ZQ_Ref<KOI_View> held((view->KOF_retain(), view));
        view->KOI_remove_from_superview();
        content->KOI_add_subview(view);
      }
    }
    if (view) view->KOI_update_to_frame(frame);
    HK_redisplay_edited_cell();
    // KOT_hide_panel hides the embedded view without removing it, so showing it again has to undo
    // that.
    if (view) view->set_KOI_is_hidden(0);
  } else {
    // The window is made at the first showing and then reused. It gets the panel both as its
    // delegate, for closing, and as its edit panel, for Escape, and the edit field as its first
    // responder.
    if (!HKDN_window) {
      auto *window = (new HKDN_Table_Cell_Edit_Window)
                         ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
                             view ? view->get_KOI_frame() : KOT_Rectangle{{0, 0}, {shown_width, height}}, 0, 2, 1);
      if (view) window->KOI_update_to_content_view(view);
      window->set_HK_cell_edit_panel(this);
      window->KOI_update_to_delegate(this);
      window->KOI_initial_first_responder = HKDN_edit_text_field;
      HKDN_window = window;
    }
    auto *window = static_cast<HKDN_Table_Cell_Edit_Window *>(HKDN_window);
    window->KOI_update_to_content_size(shown_width, height);
    // The frame is read after the content size is set, so moving it to the cell's corner keeps the
    // new size, including whatever the window adds around its content.
    const KOT_Rectangle frame = window->get_KOI_frame();
    window->set_KOI_frame({corner, {corner.x + (frame.maximum.x - frame.minimum.x),
                                    corner.y + (frame.maximum.y - frame.minimum.y)}});
    HK_redisplay_edited_cell();
    // A window already on screen is only brought forward; the first showing also makes it the key
    // window.
    if (is_shown) window->KOI_order_front();
    else window->KOI_make_key_and_order_front();
  }
  if (!is_shown) {
    is_shown = 1;
    // The table's page takes the panel as its input selector.
    auto *edit = t ? dynamic_cast<HK_Data_Table_Edit *>(t->edit_part) : nullptr;
    if (KOT_Page_Layer *page = edit ? edit->table_page_layer() : nullptr) page->set_KOT_input_selector(this);
  }
  // Remembered because the manager's kind may change while the panel is up; hiding and destroying
  // must undo the form that was really used.
  shown_mode = mode;
  return 1;
}

// The base panel has no cell of its own to show and answers 0. The functions below are empty steps
// that the data and header editors fill in as needed; the header editor, for one, keeps the empty
// row moves.
uint8_t HKDN_Table_Cell_Edit_UI::HK_show_at_edited_cell() { return 0; }
void HKDN_Table_Cell_Edit_UI::HK_will_begin_cell_editing() {}
void HKDN_Table_Cell_Edit_UI::HK_load_edited_cell() {}
void HKDN_Table_Cell_Edit_UI::HK_commit_cell() {}
void HKDN_Table_Cell_Edit_UI::HK_move_to_next_row() {}
void HKDN_Table_Cell_Edit_UI::HK_move_to_previous_row() {}
void HKDN_Table_Cell_Edit_UI::HK_move_to_next_column() {}
void HKDN_Table_Cell_Edit_UI::HK_move_to_previous_column() {}
void HKDN_Table_Cell_Edit_UI::HK_update_navigation_buttons() {}

void HKDN_Table_Cell_Edit_UI::HK_refresh_table_editor() {
  HK_Data_Table *t = table_graphic();
  if (t && t->edit_part) t->edit_part->KOT_update_editor();
}

// Redraws the whole table, but only while a cell is being edited. Callers that end the editing
// must therefore call it before they clear `edited_cell`.
void HKDN_Table_Cell_Edit_UI::HK_redisplay_edited_cell() {
  if (edited_cell && table_interface) table_interface->HK_display_table();
}

// Goes through the selector manager, so that the manager also stops counting this panel as open,
// whereas cell_panel_take_down only removes what is on screen.
void HKDN_Table_Cell_Edit_UI::close_presentation() {
  if (auto *m = selector_manager) m->KOT_dismiss_selector(this);
  is_shown = 0;
}

// The panel's view leaves the table (mode 1) or its window goes (mode 2).
static void cell_panel_take_down(HKDN_Table_Cell_Edit_UI *panel) {
  const uint32_t mode = panel->selector_manager ? panel->selector_manager->get_KOT_presentation_kind()
                                                : uint32_t(KOT_PRESENTATION_IN_WINDOW);
  if (mode == KOT_PRESENTATION_IN_WINDOW) {
    if (auto *view = dynamic_cast<KOI_View *>(panel->get_KOT_panel_view())) view->KOI_remove_from_superview();
  } else if (mode == KOT_PRESENTATION_OWN_WINDOW) {
    if (auto *window = dynamic_cast<KOI_Window *>(panel->HKDN_window)) window->KOI_order_out();
  } else {
    // For other kinds nothing is taken down and `is_shown` keeps its value; KOT_close_panel clears
    // the flag itself afterwards.
    return;
  }
  panel->is_shown = 0;
}

// The cancel path, reached by Escape in the panel's window. The saved text is put back and redrawn
// first, then the pointers are dropped, and only then is the panel dismissed, so that nothing run
// by the dismissal sees a cell still being edited.
void HKDN_Table_Cell_Edit_UI::HK_end_cell_editing() {
  cell_panel_copy(edited_cell_text, saved_cell_text);
  HK_redisplay_edited_cell();
  edited_cell_text = nullptr;
  edited_cell = nullptr;
  close_presentation();
}

void HKDN_Table_Cell_Edit_UI::HK_dismiss_if_shown() {
  if (is_shown) close_presentation();
}

// Tab moves down a row and Back Tab moves up one, each storing the entry first. Other ways of
// ending the editing do nothing here.
void HKDN_Table_Cell_Edit_UI::HK_text_did_end_editing_with_movement(uint32_t movement) {
  if (edited_cell_index == k_cell_panel_none) return;
  if (movement == HKDN_TEXT_MOVEMENT_TAB) HKDN_change_next_row_cell(nullptr);
  else if (movement == HKDN_TEXT_MOVEMENT_BACK_TAB) HKDN_change_previous_row_cell(nullptr);
}

// Stores nothing, in spite of its name: it places the panel over the edited cell and answers
// whether that worked. The table data is written by HK_commit_cell.
uint8_t HKDN_Table_Cell_Edit_UI::KOT_commit_editing() { return HK_show_at_edited_cell(); }

// Drops the cell without putting the saved text back and without storing the field. The table
// forgets both its data and its header editor, whichever of the two this panel is.
void HKDN_Table_Cell_Edit_UI::KOT_close_panel() {
  edited_cell_text = nullptr;
  edited_cell = nullptr;
  if (table_interface) {
    table_interface->set_HK_data_cell_editor(nullptr);
    table_interface->set_HK_header_cell_editor(nullptr);
    HK_Data_Table *t = table_graphic();
    auto *edit = t ? dynamic_cast<HK_Data_Table_Edit *>(t->edit_part) : nullptr;
    // The page's input selector is cleared only if it is still this panel; another one may have
    // taken its place since.
    if (KOT_Page_Layer *page = edit ? edit->table_page_layer() : nullptr)
      if (page->get_KOT_input_selector() == this) page->set_KOT_input_selector(nullptr);
  }
  cell_panel_take_down(this);
  is_shown = 0;
}

// Selectors opened from the panel's own page are hidden first, then the panel itself. The edited
// cell and its index are kept, so KOT_commit_editing can bring the panel back to the same place.
void HKDN_Table_Cell_Edit_UI::KOT_hide_panel() {
  KOT_View_Master *page = HK_panel_view_master(panel_view);
  if (KOT_Page_Layer *layer = page ? page->get_KOT_page_layer() : nullptr) layer->KOT_hide_selectors();
  if (shown_mode == KOT_PRESENTATION_OWN_WINDOW) {
    if (auto *window = dynamic_cast<KOI_Window *>(HKDN_window)) window->KOI_order_out();
  } else if (auto *view = dynamic_cast<KOI_View *>(panel_view)) {
    view->set_KOI_is_hidden(1);
  }
  is_shown = 0;
}

// Lengths are compared before the bytes, so memcmp never reads past the shorter name. A null name
// or a panel without a registry name matches nothing.
ZQ_Root *HKDN_Table_Cell_Edit_UI::KOT_panel_with_registry_name(KOF_String *name) {
  auto *registry = dynamic_cast<KOT_Component_Registry *>(component_registry);
  KOF_String *own = registry ? registry->get_KOT_registry_name() : nullptr;
  if (!name || !own || own->length != name->length) return nullptr;
  return std::memcmp(own->characters, name->characters, name->length) == 0 ? this : nullptr;
}

ZQ_Root *HKDN_Table_Cell_Edit_UI::KOT_apply_text_to_field_named_operation(KOF_Widestring *text, KOF_String *name,
                                                                         uint32_t operation) {
  // Operation 0 answers the field without acting (the delivery's mode 0
  // would perform the default action).
  constexpr uint32_t k_answer_only = 0xFFFFFFFFu;
  if (ZQ_Root *field = KOT_deliver_text_to_field_named_mode(text, name, operation >= 1 && operation <= 3 ? operation
                                                                                                       : k_answer_only))
    return field;
  // The edit field the panel made in place of its template's graphic
  // answers that graphic's name.
  KOI_Text_Field *field = HKDN_edit_text_field;
  // Only reached when the registry did not answer the name. The operations are 1 to set the text,
  // 2 to give the field the focus and 3 to perform its default action; any other number just
  // answers the field.
  if (!field || !name || KOF_text(name) != "edit_text_field") return nullptr;
  std::function<void()> work;
  switch (operation) {
    case 1: work = [field, text] { field->KOI_update_to_widestring_value(text); }; break;
    case 2:
      work = [field] {
        if (auto *window = dynamic_cast<KOI_Window *>(field->get_KOI_window())) window->KOI_update_to_first_responder(field);
      };
      break;
    case 3: work = [field, text] { field->KOI_perform_default_action_with_widestring(text); }; break;
    default: return field;
  }
  // Inline on the main thread; from another thread, run there and waited for.
  ZQP_perform_on_main_thread_and_wait(work, k_cell_panel_delivery_wait, "KOT_apply_text:to_field_named:operation:");
  return field;
}

// Decides whether the field's text may be stored; the commit actions ask it first. A field without
// a validator accepts anything. On refusal the validator's advice is kept in `refusal_message` and
// reported, and the field goes back to the saved text.
bool HKDN_Table_Cell_Edit_UI::entry_is_accepted(ZQ_Root *) {
  KOI_Text_Field *field = HKDN_edit_text_field;
  auto *validator = field ? dynamic_cast<KOT_Validator *>(field->get_KOI_formatter()) : nullptr;
  if (!validator) return true;
  KOF_Widestring *text = field->KOI_widestring_value();
  if (!text || text->KOF_is_empty()) return true;  // an empty field clears the cell
  if (validator->KOT_validate_input_context(text, nullptr) == KOT_VALIDATION_VALID) return true;
  ZQ_Ref<KOF_Widestring> advice(cell_panel_new_text());
  validator->KOT_write_input_advice_into_context(advice.get(), nullptr);
  advice->KOF_widestring_append_element('\n');
  refusal_message = advice->KOF_utf8_value();
  // The application companion shows the message at the field; without one
  // the console keeps it.
  auto *facility = selector_manager ? dynamic_cast<KOT_User_Facility *>(selector_manager->get_KOT_user_facility())
                                    : nullptr;
  // Without a manager, or with a facility of another class, the shared facility is used, so the
  // message can still reach a companion.
  if (!facility) facility = KOT_User_Facility::get_KOT_shared_user_facility();
  auto *companion = facility ? dynamic_cast<KOT_Application_Companion_Interface *>(
                                   facility->get_KOT_application_companion())
                             : nullptr;
  if (companion) {
    companion->KOT_report_widestring_at_view(advice.get(), field);
  } else {
    KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
        ZQ_SEL("HKDN_change_cell_text:"), this, KOF_note(refusal_message.c_str()));
  }
  field->KOI_update_to_widestring_value(saved_cell_text);
  return false;
}

// The table takes up the changed data before it is displayed; in the other order it would draw the
// old content.
void HKDN_Table_Cell_Edit_UI::tell_table_changed() {
  if (table_interface) {
    table_interface->HK_update_table();
    table_interface->HK_display_table();
  }
  tell_column_type_source();
  HK_redisplay_edited_cell();
}

// Follows the table's helper to its source of column types and tells that source only if it also
// implements the table owners' interface. A missing link anywhere on the way ends it silently.
void HKDN_Table_Cell_Edit_UI::tell_column_type_source() {
  auto *coder = table_interface ? dynamic_cast<HK_Table_Data_Text *>(table_interface->get_HK_table_helper()) : nullptr;
  HK_Column_Type_Source_Interface *types = coder ? coder->get_HK_column_type_source() : nullptr;
  if (auto *listener = dynamic_cast<HK_Table_Owner_Protocol *>(types)) listener->HK_table_data_did_change();
}

void HKDN_Table_Cell_Edit_UI::HKDN_change_cell_text(ZQ_Root *sender) {
  // Return and the Enter button alike: a refused entry stores nothing.
  if (!entry_is_accepted(sender)) return;
  // The commit must come before the pointers are cleared: the data editor stores nothing once
  // `edited_cell_text` is null.
  HK_commit_cell();
  HK_refresh_table_editor();
  edited_cell_text = nullptr;
  edited_cell = nullptr;
  cell_panel_take_down(this);
}

// The entry is stored before the button is looked at. In the last row, where the next row button
// is off, pressing Down therefore still saves the text, and the panel simply stays where it is. A
// refused entry stops both the storing and the move.
void HKDN_Table_Cell_Edit_UI::move_after_commit(ZQ_Root *button, uint8_t, void (HKDN_Table_Cell_Edit_UI::*move)()) {
  if (!entry_is_accepted(button)) return;
  HK_commit_cell();
  // A template's button that is off stops the move.
  if (button && HK_button_is_disabled(button)) return;
  (this->*move)();
  HK_refresh_table_editor();
}

void HKDN_Table_Cell_Edit_UI::HKDN_change_next_row_cell(ZQ_Root *) {
  move_after_commit(next_row_button, next_row_enabled, &HKDN_Table_Cell_Edit_UI::HK_move_to_next_row);
}
void HKDN_Table_Cell_Edit_UI::HKDN_change_previous_row_cell(ZQ_Root *) {
  move_after_commit(previous_row_button, previous_row_enabled, &HKDN_Table_Cell_Edit_UI::HK_move_to_previous_row);
}
void HKDN_Table_Cell_Edit_UI::HKDN_change_next_column_cell(ZQ_Root *) {
  move_after_commit(next_column_button, next_column_enabled, &HKDN_Table_Cell_Edit_UI::HK_move_to_next_column);
}
void HKDN_Table_Cell_Edit_UI::HKDN_change_previous_column_cell(ZQ_Root *) {
  move_after_commit(previous_column_button, previous_column_enabled,
                    &HKDN_Table_Cell_Edit_UI::HK_move_to_previous_column);
}

// Puts the saved text into the cell and then loads the cell again, which refills the field. For a
// header there is no cell text to restore, and the load reads the description from the table data
// once more.
void HKDN_Table_Cell_Edit_UI::HKDN_change_revert_cell(ZQ_Root *) {
  cell_panel_copy(edited_cell_text, saved_cell_text);
  HK_load_edited_cell();
  HK_refresh_table_editor();
}

void HKDN_Table_Cell_Edit_UI::HKDN_change_insert_cell(ZQ_Root *) {
  if (!entry_is_accepted(insert_button)) return;
  // The count is set only around this one commit, so ordinary commits insert nothing. The data
  // editor puts the new element in the row after the edited one, and the move that follows goes to
  // that row. The header editor ignores the count.
  insert_count = 1;
  HK_commit_cell();
  insert_count = 0;
  HK_move_to_next_row();
  HK_refresh_table_editor();
}

void HKDN_Table_Cell_Edit_UI::HKDN_change_done(ZQ_Root *) { close_presentation(); }

void HKDN_Table_Cell_Edit_UI::HKDN_show_table_help(ZQ_Root *) {
  if (table_interface) table_interface->HK_show_table_help(nullptr);
}

// The field's format type, font and formatter for a column type: the
// application edit object's formatters, the font cover's number (fixed)
// and text (default) fonts; a table edit cell takes its validator.
void HKDN_Table_Data_Cell_Edit_UI::configure_field_for_type(uint32_t type) {
  KOI_Text_Field *field = HKDN_edit_text_field;
  if (!field) return;
  auto *facility = selector_manager ? dynamic_cast<KOT_User_Facility *>(selector_manager->get_KOT_user_facility())
                                    : nullptr;
  if (!facility) facility = KOT_User_Facility::get_KOT_shared_user_facility();
  KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
  KOT_Font *number_font = cover ? cover->get_KOT_fixed_font() : nullptr;
  KOT_Font *text_font = cover ? cover->get_KOT_default_font() : nullptr;
  auto *companion = facility ? dynamic_cast<KOT_Application_Companion_Interface *>(
                                   facility->get_KOT_application_companion())
                             : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  // The defaults below hold for each type the switch does not name: text format, default font and
  // no formatter, so entries in such columns are not checked.
  constexpr uint32_t k_text = 1, k_number = 2;
  uint32_t format = k_text;
  KOT_Font *font = text_font;
  ZQ_Root *formatter = nullptr;
  switch (type) {
    case HK_COLUMN_TYPE_UNSIGNED:
      format = k_number, font = number_font, formatter = edit ? edit->get_KOT_integer_formatter() : nullptr;
      break;
    case HK_COLUMN_TYPE_NUMBER:
    case HK_COLUMN_TYPE_ELEMENTAL_NUMBER:
      format = k_number, font = number_font, formatter = edit ? edit->get_KOT_number_formatter() : nullptr;
      break;
    case HK_COLUMN_TYPE_POINT:
    case HK_COLUMN_TYPE_ELEMENTAL_POINT:
      format = k_number, font = number_font, formatter = edit ? edit->get_KOT_two_number_formatter() : nullptr;
      break;
    case HK_COLUMN_TYPE_POINT3D:
    case HK_COLUMN_TYPE_ELEMENTAL_POINT3D:
      format = k_number, font = number_font, formatter = edit ? edit->get_KOT_three_number_formatter() : nullptr;
      break;
    case HK_COLUMN_TYPE_DATE: formatter = edit ? edit->get_KOT_date_formatter() : nullptr; break;
    case HK_COLUMN_TYPE_COLOR:
    case HK_COLUMN_TYPE_ELEMENTAL_BOUNDS:
      format = k_number, font = number_font, formatter = edit ? edit->get_KOT_four_number_formatter() : nullptr;
      break;
    case HK_COLUMN_TYPE_ELEMENTAL_TEXT_2:
      font = number_font, formatter = edit ? edit->get_KOT_date_formatter() : nullptr;
      break;
    case HK_COLUMN_TYPE_TABLE_EDIT_CELL: {
      // The validator belongs to the single cell here, not to the column type, so
      // `edited_table_index` must be set before this function is called. HK_table_index takes the
      // column first; index_1 holds the row and index_2 the column.
      auto *table_edit = dynamic_cast<HK_Table_Edit *>(table_data());
      ZQ_Root *validator = table_edit ? table_edit->HK_validator_for_table_index(
                                            HK_table_index(edited_table_index.index_2, edited_table_index.index_1))
                                      : nullptr;
      formatter = validator;
      if (auto *v = dynamic_cast<KOT_Validator *>(validator)) format = v->get_KOT_format_type();
      break;
    }
    default: break;
  }
  field->KOI_update_to_format_type_font_formatter(format, font, formatter);
}

// ---- Data cell editor ----

uint32_t HKDN_Table_Data_Cell_Edit_UI::HK_previous_column_cell_rows_cells(uint32_t cell, uint32_t rows, uint32_t cells) {
  // Cells are numbered down each column, so one column to the left is `rows` less. With 4 rows and
  // 12 cells, cell 9 goes to 5, and cell 1, in the first column, wraps to 1 + 12 - 4 = 9, the same
  // row of the last column. `cells` must be a multiple of `rows`.
  if (rows == 0 || cells == 0) return cell;
  return cell < rows ? cell + cells - rows : cell - rows;
}

uint32_t HKDN_Table_Data_Cell_Edit_UI::HK_next_column_cell_rows_cells(uint32_t cell, uint32_t rows, uint32_t cells) {
  if (rows == 0 || cells == 0) return cell;
  // The sum is made in 64 bits so that it cannot overflow. With 4 rows and 12 cells, cell 5 goes
  // to 9, and cell 9 gives 13, which is past the end and wraps to 13 % 4 = 1. The test above keeps
  // the remainder from dividing by zero.
  const uint64_t next = uint64_t(cell) + rows;
  return next >= cells ? static_cast<uint32_t>(next % rows) : static_cast<uint32_t>(next);
}

uint8_t HKDN_Table_Data_Cell_Edit_UI::HK_show_at_edited_cell() {
  if (edited_cell_index == k_cell_panel_none || !edited_cell || !edited_cell->bounds_part) return 0;
  return HK_show_at_cell_rect(edited_cell->bounds_part->bounds.reference);
}

// Makes `edited_cell_index` the cell being edited: finds its graphic, works out its place in the
// table, sets up the field for the column's type, saves the text for a cancel and shows the panel.
// An index beyond the shown cells leaves everything as it was.
void HKDN_Table_Data_Cell_Edit_UI::HK_load_edited_cell() {
  HK_Data_Table *t = table_graphic();
  auto *source = t ? dynamic_cast<HK_Data_Table_Source *>(t->source_part) : nullptr;
  HK_Graphic_List *cells = source ? source->get_HK_graphic_list() : nullptr;
  if (!cells || edited_cell_index >= cells->get_HK_graphic_count()) return;
  edited_cell = cells->HK_graphic_at_index(edited_cell_index);
  edited_cell_text = HK_table_cell_text(edited_cell);
  HK_Cell_Grid *grid = source->get_HK_layout_cells();
  shown_grid_size = grid ? KOT_Index_Pair{grid->get_HK_row_count(), grid->get_HK_column_count()} : KOT_Index_Pair{0, 0};
  // A grid without rows would make the remainder and the division below divide by zero.
  if (shown_grid_size.index_1 == 0) return;
  // Turns the index among the shown cells into a place in the whole table. With 10 shown rows,
  // first shown row 20 and first shown column 3, cell 34 is row 20 + 4 = 24 and column 3 + 3 = 6;
  // the info field counts from one and reads "Row: 25 ; Column: 7".
  edited_table_index = {source->get_HK_first_shown_row() + edited_cell_index % shown_grid_size.index_1,
                        source->get_HK_first_shown_column() + edited_cell_index / shown_grid_size.index_1};
  if (HKDN_info_text_field) {
    ZQ_Ref<KOF_Widestring> info(cell_panel_new_text());
    info->KOF_set_from_utf8("Row: " + std::to_string(uint64_t(edited_table_index.index_1) + 1) + " ; Column: " +
                            std::to_string(uint64_t(edited_table_index.index_2) + 1));
    HKDN_info_text_field->KOI_update_to_widestring_value(info.get());
  }
  const uint32_t type = table_interface->HK_column_type_for_index(edited_table_index.index_2);
  HK_Table_Data_Source *data = table_data();
  // Has to follow the index computed above, which a table edit cell's validator depends on, and
  // precede the commit, which reads the formatter back from the field to convert the text.
  configure_field_for_type(type);
  // For these two types the text to edit is asked from the data, since it can differ from the text
  // the cell shows. The column must be selected around the read. The other types are edited as the
  // cell displays them.
  if ((type == HK_COLUMN_TYPE_ELEMENTAL_STRING || type == HK_COLUMN_TYPE_TABLE_EDIT_CELL) && data) {
    data->HK_start_column_select_at_index(edited_table_index.index_2);
    data->HK_copy_element_edit_widestring(saved_cell_text,
                                          HK_table_index(edited_table_index.index_2, edited_table_index.index_1));
    data->HK_end_column_select();
  } else {
    cell_panel_copy(saved_cell_text, edited_cell_text);
  }
  if (HKDN_edit_text_field) HKDN_edit_text_field->KOI_update_to_widestring_value(saved_cell_text);
  HK_update_navigation_buttons();
  HK_show_at_edited_cell();
}

// Writes the field's text to the table in the form the column's type calls for. Without a cell
// text, as after the editing has ended, it does nothing. Checking the entry is left to the
// callers, which ask entry_is_accepted first.
void HKDN_Table_Data_Cell_Edit_UI::HK_commit_cell() {
  HK_Table_Data_Source *data = table_data();
  if (!edited_cell_text || !data || !table_interface) return;
  const uint32_t row = edited_table_index.index_1, column = edited_table_index.index_2;
  const uint64_t index = HK_table_index(column, row);
  const uint32_t type = table_interface->HK_column_type_for_index(column);
  ZQ_Ref<KOF_Widestring> text(cell_panel_new_text());
  // The field's text is copied first, before the cell text and the saved text are emptied below.
  if (HKDN_edit_text_field) cell_panel_copy(text.get(), HKDN_edit_text_field->KOI_widestring_value());
  const std::string utf8 = text->KOF_utf8_value();
  edited_cell_text->KOF_remove_all_elements();
  saved_cell_text->KOF_remove_all_elements();
  data->HK_start_access(HK_TABLE_ACCESS_EDIT);
  data->HK_start_column_edit_at_index(column);
  // Undoes the two opening calls in reverse order, and tells the table only after the access has
  // ended. Each way out from here on must run it, or the column and the table would stay open for
  // editing.
  auto close = [&] {
    data->HK_end_column_edit();
    data->HK_end_access(HK_TABLE_ACCESS_EDIT);
    tell_table_changed();
  };
  // An empty entry clears the element whatever the column's type, and returns before any
  // insertion.
  if (text->KOF_is_empty()) {
    data->HK_clear_element_at(HK_TABLE_CHANGE_EMPTY, index);
    close();
    return;
  }
  auto *validator = HKDN_edit_text_field ? dynamic_cast<KOT_Validator *>(HKDN_edit_text_field->get_KOI_formatter())
                                         : nullptr;
  switch (type) {
    case HK_COLUMN_TYPE_UNSIGNED: {
      uint32_t value = 0xFFFFFFFFu;
      if (validator) {
        value = validator->KOT_unsigned_value_of_input(text.get());
      } else {
        char *end = nullptr;
        const unsigned long long v = std::strtoull(utf8.c_str(), &end, 10);
        // Without a validator, leading digits are enough: "12abc" stores 12. Text without a
        // number, or a number that does not fit in 32 bits such as 5000000000, keeps 0xFFFFFFFF.
        if (end != utf8.c_str() && v <= 0xFFFFFFFFull) value = static_cast<uint32_t>(v);
      }
      data->HK_replace_element_at_with_unsigned(index, value);
      break;
    }
    case HK_COLUMN_TYPE_NUMBER: {
      // NaN stands for a number that could not be read, so it is not confused with a typed 0.
      double value = std::numeric_limits<double>::quiet_NaN();
      if (validator) {
        value = validator->KOT_double_value_of_input(text.get());
      } else {
        cell_panel_scan(utf8, &value, 1, std::numeric_limits<double>::quiet_NaN());
      }
      data->HK_replace_element_at_with_double(index, value);
      break;
    }
    case HK_COLUMN_TYPE_STRING:
    case HK_COLUMN_TYPE_ELEMENTAL_TEXT:
    case HK_COLUMN_TYPE_ELEMENTAL_NUMBER:
    case HK_COLUMN_TYPE_ELEMENTAL_TEXT_2:
    case HK_COLUMN_TYPE_ELEMENTAL_POINT:
    case HK_COLUMN_TYPE_ELEMENTAL_POINT3D:
    case HK_COLUMN_TYPE_ELEMENTAL_BOUNDS: {
      // These types are handed over as UTF-8 bytes and not converted here, so a typed number or
      // point reaches the data as its text.
      ZQ_Ref<KOF_String> bytes(KOF_new_string(utf8.c_str()));
      data->HK_replace_element_at_with_cstring(index, bytes.get());
      break;
    }
    case HK_COLUMN_TYPE_WIDESTRING: data->HK_replace_element_at_with_string(index, text.get()); break;
    case HK_COLUMN_TYPE_POINT: {
      double v[2];
      // A coordinate that was not typed becomes NaN: "3" stores the point (3, NaN).
      cell_panel_scan(utf8, v, 2, std::numeric_limits<double>::quiet_NaN());
      data->HK_replace_element_at_with_point(index, KOT_Point{v[0], v[1]});
      break;
    }
    case HK_COLUMN_TYPE_POINT3D: {
      double v[3];
      cell_panel_scan(utf8, v, 3, std::numeric_limits<double>::quiet_NaN());
      data->HK_replace_element_at_with_point3d(index, KOT_Point_3D{v[0], v[1], v[2]});
      break;
    }
    case HK_COLUMN_TYPE_DATE: data->HK_replace_element_at_with_double(index, cell_panel_date_seconds(utf8)); break;
    case HK_COLUMN_TYPE_COLOR: {
      double v[4];
      // Here missing components are 0 rather than NaN: "1 0.5" gives 1, 0.5, 0 and 0.
      cell_panel_scan(utf8, v, 4, 0);
      const KOT_Double_Color_Record color{0, v[0], v[1], v[2], v[3], 0, -1};
      data->HK_replace_element_at_with_color(index, &color);
      break;
    }
    case HK_COLUMN_TYPE_ELEMENTAL_STRING:
    case HK_COLUMN_TYPE_TABLE_EDIT_CELL: data->HK_replace_element_at_with_edit_string(index, text.get()); break;
    default: break;
  }
  // Inserted while the column is still open for editing, hence before close(). A commit in row 4
  // with a count of 1 puts the new element at row 5.
  if (insert_count) data->HK_insert_elements_at(insert_count, HK_table_index(column, row + 1));
  close();
}

// Lets the table's event qualifier scroll and move the selection, then reads the selected cell
// back. The index cannot just be increased: after a scroll, the same cell number can stand for
// another row of the table. If nothing is selected afterwards, the panel closes.
void HKDN_Table_Data_Cell_Edit_UI::move_rows(int32_t rows) {
  auto *q = table_interface ? dynamic_cast<HK_Table_Event_Qualifier *>(table_interface->get_HK_control_behavior())
                            : nullptr;
  if (!q) return;
  q->HK_scroll_by_rows_columns_moving_selection(rows, 0, 1);
  const uint32_t cell = q->HK_selected_cell_number();
  if (cell == k_cell_panel_none) {
    close_presentation();
    return;
  }
  edited_cell_index = cell;
  HK_load_edited_cell();
}

// Keeps the table's selection and the edited cell together; the load then moves the panel to the
// new cell.
void HKDN_Table_Data_Cell_Edit_UI::move_to_cell(uint32_t cell) {
  if (auto *q = table_interface ? dynamic_cast<HK_Table_Event_Qualifier *>(table_interface->get_HK_control_behavior())
                                : nullptr)
    q->HK_select_cell_number(cell);
  edited_cell_index = cell;
  HK_load_edited_cell();
}

void HKDN_Table_Data_Cell_Edit_UI::HK_move_to_next_row() { move_rows(1); }
void HKDN_Table_Data_Cell_Edit_UI::HK_move_to_previous_row() { move_rows(-1); }

// Column moves stay among the shown cells and wrap at the edge, without scrolling the table; the
// row moves above do scroll.
void HKDN_Table_Data_Cell_Edit_UI::HK_move_to_next_column() {
  move_to_cell(HK_next_column_cell_rows_cells(edited_cell_index, shown_grid_size.index_1,
                                   shown_grid_size.index_1 * shown_grid_size.index_2));
}

void HKDN_Table_Data_Cell_Edit_UI::HK_move_to_previous_column() {
  move_to_cell(HK_previous_column_cell_rows_cells(edited_cell_index, shown_grid_size.index_1,
                                       shown_grid_size.index_1 * shown_grid_size.index_2));
}

void HKDN_Table_Data_Cell_Edit_UI::HK_update_navigation_buttons() {
  HK_Table_Data_Source *data = table_data();
  // One 64-bit value packs the table's row and column counts. Without data both counts are 0,
  // which turns all four buttons off.
  const uint64_t m = data ? data->get_HK_maximum_table_length() : 0;
  const uint32_t rows = HK_table_index_row(m), columns = HK_table_index_column(m);
  const uint32_t row = edited_table_index.index_1, column = edited_table_index.index_2;
  previous_row_enabled = rows > 1 && row != 0;
  // The row is widened before 1 is added, so the largest index cannot wrap to 0. With 5 rows, row
  // 3 still has a next one (4 < 5) and row 4 has none.
  next_row_enabled = rows > 1 && uint64_t(row) + 1 < rows;
  previous_column_enabled = columns > 1 && column != 0;
  next_column_enabled = columns > 1 && uint64_t(column) + 1 < columns;
  apply_button_states();
}

// ---- Header cell editor ----

uint8_t HKDN_Table_Header_Cell_Edit_UI::HK_show_at_edited_cell() {
  if (edited_cell_index == k_cell_panel_none || !edited_cell || !edited_cell->bounds_part) return 0;
  return HK_show_at_cell_rect(edited_cell->bounds_part->bounds.reference);
}

// The header counterpart of the data load. `edited_cell_text` stays null, because the text lives
// in the column's description and not in a cell, so the copies made on cancel and revert have
// nothing to overwrite. The index counts the shown headers, and adding the first shown column
// gives the table's column.
void HKDN_Table_Header_Cell_Edit_UI::HK_load_edited_cell() {
  HK_Data_Table *t = table_graphic();
  auto *source = t ? dynamic_cast<HK_Data_Table_Source *>(t->source_part) : nullptr;
  auto *draw = t ? dynamic_cast<HK_Data_Table_Draw *>(t->draw_part) : nullptr;
  HK_Graphic_List *headers = draw ? draw->get_HK_column_header_list() : nullptr;
  if (!source || !headers || edited_cell_index >= headers->get_HK_graphic_count()) return;
  edited_cell = headers->HK_graphic_at_index(edited_cell_index);
  edited_cell_text = nullptr;
  HK_Cell_Grid *grid = source->get_HK_layout_cells();
  shown_grid_size = grid ? KOT_Index_Pair{grid->get_HK_row_count(), grid->get_HK_column_count()} : KOT_Index_Pair{0, 0};
  edited_table_index = {0, source->get_HK_first_shown_column() + edited_cell_index};
  if (HK_Table_Data_Source *data = table_data())
    data->HK_copy_column_description_into_at_index(saved_cell_text, edited_table_index.index_2);
  if (HKDN_info_text_field) {
    ZQ_Ref<KOF_Widestring> info(cell_panel_new_text());
    info->KOF_set_from_utf8("Column: " + std::to_string(uint64_t(edited_table_index.index_2) + 1));
    HKDN_info_text_field->KOI_update_to_widestring_value(info.get());
  }
  if (HKDN_edit_text_field) HKDN_edit_text_field->KOI_update_to_widestring_value(saved_cell_text);
  HK_update_navigation_buttons();
  HK_show_at_edited_cell();
}

void HKDN_Table_Header_Cell_Edit_UI::HK_commit_cell() {
  HK_Table_Data_Source *data = table_data();
  if (!data || edited_cell_index == k_cell_panel_none) return;
  // The field's text becomes the saved text and is then stored as the column's description, so a
  // later cancel does not bring back the earlier one.
  if (HKDN_edit_text_field) cell_panel_copy(saved_cell_text, HKDN_edit_text_field->KOI_widestring_value());
  data->HK_start_access(HK_TABLE_ACCESS_EDIT);
  data->HK_replace_column_description_at_index_with(edited_table_index.index_2, saved_cell_text);
  data->HK_end_access(HK_TABLE_ACCESS_EDIT);
  HK_Data_Table *t = table_graphic();
  // The header cells hold texts of their own, so these are refreshed before the table is
  // displayed.
  if (auto *draw = t ? dynamic_cast<HK_Data_Table_Draw *>(t->draw_part) : nullptr)
    if (HK_Table_Group_Cells *cells = draw->get_HK_header_cells()) cells->HK_refresh_header_texts();
  if (table_interface) table_interface->HK_display_table();
  tell_column_type_source();
}

void HKDN_Table_Header_Cell_Edit_UI::HK_move_to_next_column() {
  const uint32_t columns = shown_grid_size.index_2;
  if (columns == 0) return;
  // Wraps within the shown columns: with 4 of them, column 1 goes to 2 and column 3 goes back to
  // 0.
  edited_cell_index = edited_cell_index + 1 >= columns ? 0 : edited_cell_index + 1;
  HK_load_edited_cell();
}

void HKDN_Table_Header_Cell_Edit_UI::HK_move_to_previous_column() {
  const uint32_t columns = shown_grid_size.index_2;
  if (columns == 0) return;
  // From column 0 it wraps to the last shown one. An index beyond the column count, possible when
  // fewer columns are shown than before, is brought back to the last one too.
  edited_cell_index = edited_cell_index == 0 || edited_cell_index > columns ? columns - 1 : edited_cell_index - 1;
  HK_load_edited_cell();
}

void HKDN_Table_Header_Cell_Edit_UI::HK_update_navigation_buttons() {
  HK_Table_Data_Source *data = table_data();
  const uint64_t m = data ? data->get_HK_maximum_table_length() : 0;
  const uint32_t columns = HK_table_index_column(m), column = edited_table_index.index_2;
  // Headers form a single row, so both row buttons are off.
  previous_row_enabled = next_row_enabled = 0;
  previous_column_enabled = columns > 1 && column != 0;
  next_column_enabled = columns > 1 && uint64_t(column) + 1 < columns;
  apply_button_states();
}

// ---- The panel's window and text field ----

HKDN_Table_Cell_Edit_Window *HKDN_Table_Cell_Edit_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
    KOT_Rectangle rectangle, uint32_t, uint32_t backing_type, uint8_t is_defer) {
  // The caller's style mask is ignored and 0 is passed on, so the window has the plain style
  // whatever is asked for.
  if (!KOI_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(rectangle, 0, backing_type,
                                                                                     is_defer))
    return nullptr;
  KOI_is_on_windows_menu = 0;
  KOI_has_shadow = 0;
  // The panel owns the window and releases it itself; a window that released itself on closing
  // would leave the panel with a dangling pointer.
  KOI_will_release_when_closed = 0;
  KOI_does_autorecalculate_key_view_loop = 0;
  KOI_can_become_key_window = KOI_can_become_main_window = 1;
  return this;
}

void HKDN_Table_Cell_Edit_Window::KOI_cancel_operation(ZQ_Root *) {
  // The pointer is null once the panel has let go of the window, and a cancel then does nothing.
  if (cell_edit_panel) cell_edit_panel->HK_end_cell_editing();
}

// Only the first character is looked at. Escape ends the editing and counts as handled; other keys
// go on to the base window.
uint8_t HKDN_Table_Cell_Edit_Window::KOI_key_down_using_record(KOT_Event_Record *record) {
  KOF_Widestring *chars = record ? record->characters : nullptr;
  if (chars && chars->get_KOF_length() && chars->KOF_widestring_element_at_index(0) == HKDN_ESCAPE_CHARACTER) {
    KOI_cancel_operation(nullptr);
    return 1;
  }
  return KOI_Window::KOI_key_down_using_record(record);
}

HKDN_Table_Cell_Edit_Text_Field *HKDN_Table_Cell_Edit_Text_Field::KOI_init_with_frame(KOT_Rectangle frame) {
  if (!KOI_Text_Field::KOI_init_with_frame(frame)) return nullptr;
  KOI_is_selectable = KOI_is_editable = 1;
  KOI_is_bordered = KOI_is_bezeled = KOI_does_draw_background = 1;
  ZQ_Ref<KOT_Color_Value> black((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0, 1));
  ZQ_Ref<KOT_Color_Value> white((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 1, 1, 1));
  KOI_update_to_text_color(black.get());
  KOI_update_background_color(white.get());
  return this;
}

// Losing the focus dismisses the panel. Nothing here stores the field's text, so an entry must be
// committed before the focus moves away.
uint8_t HKDN_Table_Cell_Edit_Text_Field::KOI_resign_first_responder() {
  auto *panel = dynamic_cast<KOT_Selector_Panel *>(KOI_delegate);
  KOT_Selector_Manager *manager = panel ? panel->get_KOT_selector_manager() : nullptr;
  if (manager) manager->KOT_dismiss_selector(panel);
  return KOI_Text_Field::KOI_resign_first_responder();
}

// The arrow keys work like the navigation buttons: they store the entry and move one cell, so Left
// and Right do not move the caret in the text. They count as handled even if the entry is refused
// or the move is stopped.
uint8_t HKDN_Table_Cell_Edit_Text_Field::KOI_perform_key_equivalent_using_record(KOT_Event_Record *record) {
  auto *panel = dynamic_cast<HKDN_Table_Cell_Edit_UI *>(KOI_delegate);
  KOF_Widestring *chars = record ? record->characters : nullptr;
  if (panel && chars && chars->get_KOF_length()) {
    switch (chars->KOF_widestring_element_at_index(0)) {
      case HK_TABLE_KEY_UP: panel->HKDN_change_previous_row_cell(nullptr); return 1;
      case HK_TABLE_KEY_DOWN: panel->HKDN_change_next_row_cell(nullptr); return 1;
      case HK_TABLE_KEY_LEFT: panel->HKDN_change_previous_column_cell(nullptr); return 1;
      case HK_TABLE_KEY_RIGHT: panel->HKDN_change_next_column_cell(nullptr); return 1;
      default: break;
    }
  }
  return KOI_Text_Field::KOI_perform_key_equivalent_using_record(record);
}

extern "C" void HK_table_cell_edit_panels_class_setup(int32_t phase) {
  // Only phase 1 does anything: it asks for the shared panel's class record.
  if (phase != 1) return;
  HKDN_Table_Cell_Edit_UI::KOF_class_record();
}

ZQ_DEFINE_CLASS(HKDN_Table_Cell_Edit_UI, KOT_Selector_Panel, {}, {})
ZQ_DEFINE_CLASS(HKDN_Table_Data_Cell_Edit_UI, HKDN_Table_Cell_Edit_UI, {}, {})
ZQ_DEFINE_CLASS(HKDN_Table_Header_Cell_Edit_UI, HKDN_Table_Cell_Edit_UI, {}, {})
ZQ_DEFINE_CLASS(HKDN_Table_Cell_Edit_Window, KOI_Window, {}, {})
ZQ_DEFINE_CLASS(HKDN_Table_Cell_Edit_Text_Field, KOI_Text_Field, {}, {})
