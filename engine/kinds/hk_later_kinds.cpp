/*
 * Gives the cell grid, group source, page layer and inspector interfaces default bodies that
 * report the called selector on the shared console, so a class can implement them one operation at
 * a time. Callers come in through the functions at the end, which create a grid or find an
 * interface behind a general object by casting, and answer nil where the cast fails. The one piece
 * of shared state is the atomic class pointer that HK_new_cell_grid reads when it creates a grid.
 */
#include "engine/kinds/hk_later_kinds.h"

#include "engine/parts/hk_part_helpers.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <atomic>

namespace {

// The selector is given as text and looked up for the report, so the string has to follow the
// operation's name by hand. The object may be nil, as the interfaces that pass no receiver show.
void later_kinds_need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Provided by a later class."));
}

// Nil until HK_set_cell_grid_class stores a class. Being atomic, it can be set on one thread while
// another creates a grid.
std::atomic<ZQ_Class *> later_kinds_cell_grid_class{nullptr};

}  // namespace

// Reports but still returns an initialised object, so a caller gets a usable grid whose operations
// do nothing further. The list is neither kept nor read here.
HK_Cell_Grid_Interface *HK_Cell_Grid_Interface::HK_init_with_graphic_list(HK_Graphic_List *) {
  if (!KOF_init()) return nullptr;
  later_kinds_need_to_overload("HK_init_with_graphic_list:", this);
  return this;
}
void HK_Cell_Grid_Interface::HK_adjust_cell_count() { later_kinds_need_to_overload("HK_adjust_cell_count", this); }
void HK_Cell_Grid_Interface::HK_measure_cells() { later_kinds_need_to_overload("HK_measure_cells", this); }
// Zero rows and zero columns make a caller's loop over the cells run no times.
uint32_t HK_Cell_Grid_Interface::get_HK_row_count() {
  later_kinds_need_to_overload("get_HK_row_count", this);
  return 0;
}
uint32_t HK_Cell_Grid_Interface::get_HK_column_count() {
  later_kinds_need_to_overload("get_HK_column_count", this);
  return 0;
}
void HK_Cell_Grid_Interface::HK_set_rows_columns(uint32_t, uint32_t) {
  later_kinds_need_to_overload("HK_set_rows:columns:", this);
}
uint32_t HK_Cell_Grid_Interface::get_HK_layout_kind() {
  later_kinds_need_to_overload("get_HK_layout_kind", this);
  return 0;
}
void HK_Cell_Grid_Interface::set_HK_layout_kind(uint32_t) { later_kinds_need_to_overload("set_HK_layout_kind:", this); }
void HK_Cell_Grid_Interface::set_HK_measures_cells(uint8_t) {
  later_kinds_need_to_overload("set_HK_measures_cells:", this);
}
uint32_t HK_Cell_Grid_Interface::get_HK_resize_policy() {
  later_kinds_need_to_overload("get_HK_resize_policy", this);
  return 0;
}
// The pair (0, 0) is also a possible anchor cell, so the result alone does not tell a caller that
// nothing was implemented.
KOT_Unsigned_Pair HK_Cell_Grid_Interface::get_HK_anchor() {
  later_kinds_need_to_overload("get_HK_anchor", this);
  return KOT_Unsigned_Pair{0, 0};
}
void HK_Cell_Grid_Interface::HK_layout_cells() { later_kinds_need_to_overload("HK_layout_cells", this); }
void HK_Cell_Grid_Interface::HK_match_columns_of(HK_Cell_Grid_Interface *) {
  later_kinds_need_to_overload("HK_match_columns_of:", this);
}
void HK_Cell_Grid_Interface::HK_match_rows_of(HK_Cell_Grid_Interface *) {
  later_kinds_need_to_overload("HK_match_rows_of:", this);
}
void HK_Cell_Grid_Interface::HK_make_column_headers_for(HK_Cell_Grid_Interface *) {
  later_kinds_need_to_overload("HK_make_column_headers_for:", this);
}
void HK_Cell_Grid_Interface::HK_make_row_headers_for(HK_Cell_Grid_Interface *) {
  later_kinds_need_to_overload("HK_make_row_headers_for:", this);
}

void HK_Cell_Grid_Interface::HK_align_column_code(uint32_t, uint32_t) {
  later_kinds_need_to_overload("HK_align_column:code:", this);
}
void HK_Cell_Grid_Interface::set_HK_layout_mode(uint32_t) { later_kinds_need_to_overload("set_HK_layout_mode:", this); }
void HK_Cell_Grid_Interface::set_HK_cell_margin(KOT_Point) { later_kinds_need_to_overload("set_HK_cell_margin:", this); }
void HK_Cell_Grid_Interface::set_HK_cell_spacing(KOT_Point) {
  later_kinds_need_to_overload("set_HK_cell_spacing:", this);
}
void HK_Cell_Grid_Interface::set_HK_creates_cells(uint8_t) {
  later_kinds_need_to_overload("set_HK_creates_cells:", this);
}

// A source that implements the interface without overriding this operation lands here, so
// HK_layout_cells_of then gives nil with a report.
HK_Cell_Grid_Interface *HK_Group_Source_Interface::get_HK_layout_cells() {
  later_kinds_need_to_overload("get_HK_layout_cells", nullptr);
  return nullptr;
}

// This interface does not derive from ZQ_Root, so the report cannot take the receiver and gets
// nil; the selector is all that identifies the call. The same holds for the other page layer
// operations and for the inspector.
void HK_Page_Layer_Interface::set_HK_pending_display_rect(KOT_Rectangle) {
  later_kinds_need_to_overload("set_HK_pending_display_rect:", nullptr);
}
void HK_Page_Layer_Interface::HK_display_graphic_frame(KOT_Graphic_Master *) {
  later_kinds_need_to_overload("HK_display_graphic_frame:", nullptr);
}
void HK_Page_Layer_Interface::set_HK_root_layer(KOT_Graphic_Master *) {
  later_kinds_need_to_overload("set_HK_root_layer:", nullptr);
}
// The answer 0 means that no context menu is open, so the caller carries on with its normal
// tracking.
uint8_t HK_Page_Layer_Interface::HK_track_press_edit(KOT_Event_Record *, ZQ_Root *) {
  later_kinds_need_to_overload("HK_track_press:edit:", nullptr);
  return 0;
}
void HK_Page_Layer_Interface::HK_track_press_drag(KOT_Event_Record *) {
  later_kinds_need_to_overload("HK_track_press_drag:", nullptr);
}
KOT_Graphic_Master *HK_Page_Layer_Interface::get_HK_emphasis_owner() {
  later_kinds_need_to_overload("get_HK_emphasis_owner", nullptr);
  return nullptr;
}
void HK_Page_Layer_Interface::set_HK_emphasis_owner(KOT_Graphic_Master *) {
  later_kinds_need_to_overload("set_HK_emphasis_owner:", nullptr);
}
uint8_t HK_Page_Layer_Interface::HK_remove_scroll_indicators() {
  later_kinds_need_to_overload("HK_remove_scroll_indicators", nullptr);
  return 0;
}

// The graphic is not remembered here, so an inspector that overrides KOT_reattach_to_graphic has
// to keep it in its own override of this operation.
void HK_Kind_Inspector_Interface::KOT_attach_to_graphic(ZQ_Root *) {
  later_kinds_need_to_overload("KOT_attach_to_graphic:", nullptr);
}
void HK_Kind_Inspector_Interface::KOT_reattach_to_graphic() {
  later_kinds_need_to_overload("KOT_reattach_to_graphic", nullptr);
}

// The class pointer is read at each call, so a change affects the next grid and leaves existing
// ones as they are. The list goes straight to whichever initialiser the chosen class provides.
HK_Cell_Grid_Interface *HK_new_cell_grid(HK_Graphic_List *list) {
  return hk_parts::alloc_taking_on<HK_Cell_Grid_Interface>(later_kinds_cell_grid_class.load(), HK_CELL_GRID_CLASS)
      ->HK_init_with_graphic_list(list);
}

// Storing nil returns to the starting state, in which the choice rests on the class name.
void HK_set_cell_grid_class(ZQ_Class *cls) { later_kinds_cell_grid_class.store(cls); }

// A nil source is allowed, since the cast of nil is nil.
HK_Cell_Grid_Interface *HK_layout_cells_of(ZQ_Root *source) {
  auto *group = dynamic_cast<HK_Group_Source_Interface *>(source);
  return group ? group->get_HK_layout_cells() : nullptr;
}

// Goes from the graphic to its widget, to the view master, to the page layer and then to the
// interface. A nil graphic, a widget of another kind or an unsuitable layer each end the path with
// nil.
HK_Page_Layer_Interface *HK_page_layer_of(KOT_Graphic_Master *graphic) {
  auto *view = graphic ? dynamic_cast<KOT_View_Master *>(graphic->widget) : nullptr;
  return view ? dynamic_cast<HK_Page_Layer_Interface *>(view->get_KOT_page_layer()) : nullptr;
}

// Acts in phase 1 alone, asking for the class record so that it is set up before the first grid is
// created.
extern "C" void HK_later_kinds_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Cell_Grid_Interface::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Cell_Grid_Interface, ZQ_Root, {}, {})
