// The graphic view inspector's page size and report units, and the
// margins and grid of the page.
#include "editors/view/hke_graphic_view_editor.h"
#include "engine/panels/hk_panel_sends.h"
#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "editors/view/hke_pages_table.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_layer_manager.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_root_layer_view.h"
#include "engine/kinds/hk_layer.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_draw_bases.h"
#include "engine/axes/hk_grid.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "toolkit/online/kot_server_transfer.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_units.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "engine/panels/hk_panel_sends.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include <charconv>
#include <cmath>
#include <string>
#include <vector>
#include "editors/view/hke_graphic_view_editor_internal.h"

namespace {

// Stored as the widget's margin drawing mode when the margins button is checked.
// HKE_show_does_draw_margins shows the button as on for any nonzero mode, not just this one.
constexpr uint32_t k_hke_view_margin_drawing_on = 3;

// A stepper's value type while it counts tiles.
constexpr KOF_Unit k_hke_view_tile_count = {10001, 8};

// The portrait sizes (points) of the standard papers, by paper kind.
const KOT_Point k_hke_view_paper_sizes[KOT_PAPER_TABLE_COUNT] = {
    {612, 792}, {792, 1224}, {1224, 792}, {612, 1008}, {540, 720}, {842, 1190},
    {595, 842}, {420, 595},  {729, 1032}, {516, 729},  {684, 297}, {468, 261}};

// The unit symbols used when the facility has no units converter.
const char *hke_view_fallback_symbol(uint32_t code) {
  // Both label methods come here only when the facility's converter left the symbol text empty, so
  // a converter's own symbol wins over this table.
  switch (code) {
    case 33: return "in";
    case 9: return "cm";
    case 101: return "pt";
    case 102: return "pc";
    default: return "";
  }
}

// A step of the page's root layer history holding the page as it is
// (size, orientation, margins), recorded before the inspector changes it:
// Undo sets the page back, fields and drawn page together.
void hke_view_record_page_step(ZQ_Root *page_layer, const char *title) {
  // The root layer is asked for by name and root starts out null, so a page layer that yields no
  // layer ends in the early return below: the change still goes through, just without a history
  // step.
  ZQ_Root *root = nullptr;
  KOT_send_for(page_layer, "get_HK_root_layer", '@', &root);
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(root);
  auto *edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part()) : nullptr;
  // Without an edit part of the right kind there is no history to write to. Callers get no result
  // back and go on with their change either way.
  if (!edit) return;
  edit->HK_ensure_edit_helpers();
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8(title));
  edit->HK_record_history_type(name.get(), HK_LAYER_HISTORY_PAGE);
}

// Compares exactly, with no tolerance. Callers use it to skip the history step when nothing
// changes, so even a tiny rounding difference from a unit conversion counts as a new size and
// records a step.
bool hke_view_same_size(KOT_Point a, KOT_Point b) { return a.x == b.x && a.y == b.y; }

// A page stepper's value, for an engine stepper or a kit control.
void hke_view_show_stepper(ZQ_Root *stepper, double value) {
  HKE_shape_show_control_value(stepper, value);
  HK_outlet_show_double(stepper, value);
}

// One direction of the sheet graph: its axis and its grid lines.
struct HKE_Sheet_Direction {
  // Each pointer may be null on its own, for instance when there is an axis but no grid, so users
  // of this struct test every one before calling through it.
  KOT_Graphic_Master *axis = nullptr;
  HK_Axis_Source *axis_source = nullptr;
  HK_Axis_Draw *axis_draw = nullptr;
  HK_Grid_Source *grid_source = nullptr;
  HK_Grid_Draw *grid_draw = nullptr;
};

// Gathers the parts for x or y in one place so that the unit and grid actions can run the same
// loop body for both directions. The pointers are borrowed from the graph and are looked up afresh
// on each call.
HKE_Sheet_Direction hke_view_sheet_direction(KOT_Graphic_Master *sheet, bool x) {
  HKE_Sheet_Direction d;
  // The cast of a null sheet is null too, so callers may pass sheet_graphic unchecked and get an
  // empty direction back.
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(sheet);
  if (!graph) return d;
  d.axis = x ? graph->get_HK_x_axis() : graph->get_HK_y_axis();
  d.axis_source = HK_axis_source_of(d.axis);
  d.axis_draw = HK_axis_draw_of(d.axis);
  if (KOT_Graphic_Master *grid = x ? graph->get_HK_x_grid() : graph->get_HK_y_grid()) {
    d.grid_source = dynamic_cast<HK_Grid_Source *>(grid->source_part);
    d.grid_draw = dynamic_cast<HK_Grid_Draw *>(grid->draw_part);
  }
  return d;
}

// A missing label and a label without a text object both give an empty string, so callers need no
// null checks of their own.
std::string hke_view_label_text(ZQ_Root *label) {
  if (!label) return std::string();
  if (KOF_Widestring *text = HK_outlet_text(label)) return HK_widestring_utf8(text);
  return std::string();
}

}  // namespace

// ---------------------------------------------------------------------------
// Page size and units

void HKE_Graphic_View_Editor::HKE_show_report_unit() {
  if (!report_unit_popup) return;
  // The popup follows the x unit alone. HKE_report_unit_action stores the same unit for x and y,
  // so one popup can speak for both.
  const uint32_t code = position_readout ? position_readout->get_HK_x_display_unit().code : 0;
  HK_outlet_select_index(report_unit_popup, HKE_report_unit_item_of_code(code));
}

// Builds both captions from the print type, the unit and the tile counts, for example "Page Width
// (in)" for one page per sheet or "Width (cm) ; 3 Tiles" for a tiled print. The unit comes from
// x_unit and y_unit, not from the position readout, so those must be up to date before this runs.
void HKE_Graphic_View_Editor::HKE_show_page_size_labels() {
  KOT_Print_Info *info = print_info();
  const uint32_t type = print_type();
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto caption = [&](bool width) {
    std::string text = (!info || type == KOT_PRINT_VARIANT_PAGE_PER_SHEET) ? (width ? "Page Width" : "Page Height")
                                                                           : (width ? "Width" : "Height");
    // Element 0 of x_unit and y_unit is the unit's dimension and element 1 its code. Code 0 means
    // no unit: the parenthesis is left out and the label is set with a false last argument.
    const uint32_t code = width ? x_unit[1] : y_unit[1];
    if (code != 0) {
      ZQ_Ref<KOF_Widestring> symbol((new KOF_Widestring)->KOF_init());
      if (facility && facility->get_KOT_units())
        facility->get_KOT_units()->KOF_append_unit_symbol_unit(symbol.get(), KOF_Unit{width ? x_unit[0] : y_unit[0], code});
      std::string s = HK_widestring_utf8(symbol.get());
      if (s.empty()) s = hke_view_fallback_symbol(code);
      text += " (" + s + ")";
    }
    if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
      const uint32_t tiles = width ? info->get_KOT_tile_columns() : info->get_KOT_tile_rows();
      // Only a count of exactly 1 takes the singular, so 0 reads " ; 0 Tiles".
      text += tiles == 1 ? std::string(" ; 1 Tile") : " ; " + std::to_string(tiles) + " Tiles";
    }
    hke_view_set_label(width ? page_width_label : page_height_label, text, code != 0);
  };
  caption(true);
  caption(false);
}

// Rewrites the unit suffix of the grid and margin labels in place. The wording is read back from
// the label itself, cut to a known length and given the current symbol, so the method can run
// after each unit change without suffixes piling up.
void HKE_Graphic_View_Editor::HKE_show_unit_labels() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  const struct {
    ZQ_Root *label;
    // Length of the label's own wording, in bytes of UTF-8, without a unit suffix. It has to
    // change together with the label's text, or the cut below removes letters or leaves part of an
    // old suffix behind.
    size_t length;
    bool x;
  } labels[] = {{grid_x_increment_label, 16, true}, {grid_y_increment_label, 16, false},
                {margin_left_label, 11, true},      {margin_right_label, 12, true},
                {margin_bottom_label, 13, false},   {margin_top_label, 10, false}};
  for (const auto &l : labels) {
    if (!l.label) continue;
    std::string text = hke_view_label_text(l.label);
    // With a length of 11, an 11-letter caption followed by " (in)" is cut back to its 11 letters
    // before " (cm)" goes on. A unit code of 0 still gets this cut, so the old suffix disappears.
    if (text.size() > l.length) text.resize(l.length);
    const uint32_t code = l.x ? x_unit[1] : y_unit[1];
    if (code != 0) {
      ZQ_Ref<KOF_Widestring> symbol((new KOF_Widestring)->KOF_init());
      if (facility && facility->get_KOT_units())
        facility->get_KOT_units()->KOF_append_unit_symbol_unit(symbol.get(), KOF_Unit{l.x ? x_unit[0] : y_unit[0], code});
      std::string s = HK_widestring_utf8(symbol.get());
      if (s.empty()) s = hke_view_fallback_symbol(code);
      text += " (" + s + ")";
    }
    hke_view_set_label(l.label, text, code != 0);
  }
}

// Works backwards from the actual size: the paper kind is looked up from the current dimensions
// instead of remembered from the popup. A typed size that matches a standard paper therefore
// selects that paper.
void HKE_Graphic_View_Editor::HKE_show_page_size() {
  const KOT_Point size = current_size();
  // The hint goes in as "any" so that both orientations can match, and is read back afterwards as
  // the orientation that was found.
  uint32_t hint = KOT_PRINT_ORIENTATION_ANY;
  const uint32_t index = KOT_find_paper_kind(&hint, print_info(), size.x, size.y);
  if (hint == KOT_PRINT_ORIENTATION_ANY) hint = KOT_PRINT_ORIENTATION_PORTRAIT;
  HK_outlet_select_index(page_size_popup, index);
  // A custom size says nothing about which way the page is turned, so the widget's orientation and
  // the orientation popup keep their values.
  if (index != KOT_PAPER_CUSTOM) {
    if (auto *widget = dynamic_cast<HK_Graphic_View_Widget *>(view_edit_part)) widget->set_HK_page_orientation(hint);
    HK_outlet_select_index(page_orientation_popup, hint == KOT_PRINT_ORIENTATION_LANDSCAPE ? 1 : 0);
  }
  // Sizes are held in points and shown in report units. With inches, 72 points each, 612 shows as
  // 8.5.
  HK_outlet_show_double(page_width_field, size.x / x_scale());
  HK_outlet_show_double(page_height_field, size.y / y_scale());
  // HKE_show_page_orientation and HKE_page_stepper_action read this index, so a size change has to
  // pass through here before they can tell whether the printable area is in use.
  page_size_index = index;
}

void HKE_Graphic_View_Editor::HKE_show_page_orientation() {
  uint32_t orientation;
  // For the printable area the print info decides the orientation, so the popup shows that value
  // and is disabled. In the other cases the page's own orientation is shown and can be edited.
  if (page_size_index == KOT_PAPER_PRINTABLE_AREA && print_info()) {
    orientation = print_info()->get_KOT_orientation();
    HK_outlet_set_enabled(page_orientation_popup, 0);
  } else {
    orientation = get_HKE_page_orientation();
    HK_outlet_set_enabled(page_orientation_popup, 1);
  }
  HK_outlet_select_index(page_orientation_popup, orientation == KOT_PRINT_ORIENTATION_LANDSCAPE ? 1 : 0);
}

void HKE_Graphic_View_Editor::HKE_show_does_auto_resize() {
  if (page_swapping_layer) HK_outlet_set_state(auto_resize_button, page_swapping_layer->get_KOT_does_auto_resize());
}

// Takes the new size from the fields or from the popup, passes it to the print info, multiplies it
// up for tiled prints, and then records, resizes and redisplays. Invalid field input returns
// before the print info, the history or the page is touched.
void HKE_Graphic_View_Editor::HKE_page_size_action(ZQ_Root *sender) {
  KOT_Print_Info *info = print_info();
  uint32_t type = print_type();
  const double xs = x_scale(), ys = y_scale();
  const KOT_Point current = current_size();
  const uint32_t index = HK_outlet_selected_index(page_size_popup);
  // Both counts stay 0 unless the print is tiled; later steps read 0 as "no tiling known" and keep
  // the page at a single size.
  uint32_t across = 0, down = 0;
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION)
    across = info->get_KOT_tile_columns(), down = info->get_KOT_tile_rows();
  KOT_Point size;
  // Typing in either field overrides whatever paper the popup shows. Popup indexes at or beyond
  // the custom item also use the fields, which keeps such indexes away from the paper table.
  const bool from_fields = (sender && (sender == page_width_field || sender == page_height_field)) ||
                           index == KOT_PAPER_CUSTOM || index > KOT_PAPER_CUSTOM;
  if (from_fields) {
    const double w = hke_view_field_number(page_width_field), h = hke_view_field_number(page_height_field);
    std::string message;
    ZQ_Root *last = nullptr;
    if (!std::isfinite(w)) {
      message += std::string("The page width must be a valid decimal number in unit of ") +
                 HKE_report_unit_at(HKE_report_unit_item_of_code(x_unit[1])).plural + ".\n";
      // Only the field just edited gets its old value back. When the popup started the action, the
      // unreadable text stays in the field for the user to correct.
      if (sender == page_width_field) HK_outlet_show_double(page_width_field, current.x / xs);
      last = page_width_field;
    }
    if (!std::isfinite(h)) {
      message += std::string("The page height must be a valid decimal number in unit of ") +
                 HKE_report_unit_at(HKE_report_unit_item_of_code(y_unit[1])).plural + ".\n";
      if (sender == page_height_field) HK_outlet_show_double(page_height_field, current.y / ys);
      last = page_height_field;
    }
    size = {w * xs, h * ys};
    // The range checks run only when both numbers were readable. A message at this point means
    // that at least one side of the size is not finite, and comparing it with 1 would tell
    // nothing.
    if (message.empty()) {
      // The limit applies in points, after conversion: 0.01 inch gives 0.72 points and is refused,
      // while 0.02 inch gives 1.44 and passes.
      if (size.x < 1) {
        message += "The page width must be greater than or equal to 1 point.\n";
        HK_outlet_show_double(page_width_field, current.x / xs);
        last = page_width_field;
      }
      if (size.y < 1) {
        message += "The page height must be greater than or equal to 1 point.\n";
        HK_outlet_show_double(page_height_field, current.y / ys);
        last = page_height_field;
      }
    }
    if (!message.empty()) {
      // Complaints about both sides go out in a single report. It is attached to the edited field
      // if there is one, otherwise to the last field found wrong.
      report(message.c_str(), sender && (sender == page_width_field || sender == page_height_field) ? sender : last);
      return;
    }
  } else {
    page_size_index = index;
    if (index == KOT_PAPER_PRINTABLE_AREA) {
      auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
      // Choosing the printable area needs a print info to measure, so a document without one is
      // given one made from the system's settings.
      if (!info && document) {
        ZQ_Ref<KOT_Print_Info> made((new KOT_Print_Info)->KOF_init());
        made->KOT_make_system_print_info();
        made->KOT_take_system_print_info();
        document->set_KOTN_print_info(made.get());
        made->KOF_retain();
        info = made.get();
        // The type was read before this print info existed. It is read again so that the branches
        // below treat the page according to the new variant.
        type = info->get_KOT_variant();
      }
      const KOT_Rectangle r = info ? info->get_KOT_printable_rect() : KOT_Rectangle{};
      size = {r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
    } else {
      const KOT_Point paper = k_hke_view_paper_sizes[index];
      // The table is read as listed for portrait and with its sides swapped for landscape, so 612
      // by 792 becomes 792 by 612.
      size = HK_outlet_selected_index(page_orientation_popup) == 1 ? KOT_Point{paper.y, paper.x} : paper;
    }
  }
  // From here on size is one sheet or tile and page is the whole drawing. They differ only for
  // tiled prints with known counts.
  KOT_Point page = size;
  // The print settings follow a sheet or tile of the new size; the
  // printer's own pagination keeps its settings.
  if (type == KOT_PRINT_VARIANT_PAGE_PER_SHEET && info) {
    // The new size is stored before the preset is applied, so the preset is applied to a print
    // info that already holds it.
    info->set_KOT_tile_size(size);
    info->KOT_apply_print_defaults(KOT_PRINT_PRESET_PAGE_PER_SHEET);
  } else if ((type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) && info) {
    // A size typed into the fields reaches the tile only when both tile counts are known; a size
    // picked from the popup is always stored.
    if (!from_fields || (across && down)) info->set_KOT_tile_size(size);
    if (type == KOT_PRINT_VARIANT_TILES) info->KOT_apply_print_defaults(KOT_PRINT_PRESET_TILES);
    // Three tiles across and two down of 612 by 792 give a page of 1836 by 1584 points.
    if (across && down) page = {size.x * across, size.y * down};
  }
  // The comparison is with the rectangle still on view, so choosing the size the page already has
  // adds no history step. It must come before the resize, which would make the two equal.
  const KOT_Rectangle shown = view_rectangle();
  if (!hke_view_same_size(page, {shown.maximum.x - shown.minimum.x, shown.maximum.y - shown.minimum.y}))
    hke_view_record_page_step(page_layer, "Page Size");
  HKE_resize_page_to_size(page);
  HKE_page_did_resize();
  // The order of these two matters: HKE_show_page_size settles page_size_index, and
  // HKE_show_page_orientation then uses it to choose its source and to enable the popup.
  HKE_show_page_size();
  HKE_show_page_orientation();
}

// Handles both page steppers. What the stepper's value means depends on the print type, just as
// the two configure methods set it up: a number of tiles for tiled prints, otherwise a page side
// in report units.
void HKE_Graphic_View_Editor::HKE_page_stepper_action(ZQ_Root *sender) {
  if (!sender || (sender != page_width_stepper && sender != page_height_stepper)) return;
  const bool width = sender == page_width_stepper;
  const double v = HKE_shape_control_value(sender);
  const KOT_Rectangle r = view_rectangle();
  // Both sides start from the page as shown and only the stepped one is replaced below, so the
  // other keeps its exact size in points with no round trip through a field.
  double w = r.maximum.x - r.minimum.x, h = r.maximum.y - r.minimum.y;
  KOT_Print_Info *info = print_info();
  const uint32_t type = print_type();
  if ((type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) && info) {
    KOT_Point tile = info->get_KOT_tile_size();
    // With the printable area selected, a tile measures what the printer can print, not the tile
    // size stored in the print info.
    if (page_size_index == KOT_PAPER_PRINTABLE_AREA) {
      const KOT_Rectangle p = info->get_KOT_printable_rect();
      tile = {p.maximum.x - p.minimum.x, p.maximum.y - p.minimum.y};
    }
    // Adding 0.5 and taking the floor rounds to the nearest whole count, so a stepper value of
    // 2.9999 still gives 3 tiles.
    const uint32_t count = uint32_t(std::floor(v + 0.5));
    if (width) info->set_KOT_tile_columns(count), w = v * tile.x;
    else info->set_KOT_tile_rows(count), h = v * tile.y;
  } else {
    if (width) w = v * x_scale();
    else h = v * y_scale();
    if (info && type == KOT_PRINT_VARIANT_PAGE_PER_SHEET) {
      info->set_KOT_tile_size({w, h});
      info->KOT_apply_print_defaults(KOT_PRINT_PRESET_PAGE_PER_SHEET);
    }
  }
  // Compared and recorded while the page still has its old rectangle; the resize follows on the
  // next line.
  if (!hke_view_same_size({w, h}, {r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y}))
    hke_view_record_page_step(page_layer, "Page Size");
  HKE_resize_page_to_size({w, h});
  HKE_page_did_resize();
  HKE_show_page_size();
  // The tile count is part of the caption in these modes, so it has to be rebuilt after a step. In
  // the other modes a step leaves the captions as they were.
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) HKE_show_page_size_labels();
}

// Turns the page by swapping width and height. The numbers come from the fields where those are
// usable and otherwise from the current size.
void HKE_Graphic_View_Editor::HKE_page_orientation_action(ZQ_Root *sender) {
  (void)sender;
  const uint32_t orientation =
      HK_outlet_selected_index(page_orientation_popup) == 1 ? KOT_PRINT_ORIENTATION_LANDSCAPE : KOT_PRINT_ORIENTATION_PORTRAIT;
  auto *widget = dynamic_cast<HK_Graphic_View_Widget *>(view_edit_part);
  // Selecting the orientation the page already has does nothing, which prevents a second swap and
  // an empty history step.
  if (!widget || orientation == widget->get_HK_page_orientation()) return;
  // The step holds the orientation as well as the size, so it has to be recorded before the widget
  // is given the new orientation.
  hke_view_record_page_step(page_layer, "Page Orientation");
  widget->set_HK_page_orientation(orientation);
  // Both numbers are read before either field is written; otherwise the second read would return
  // the value just swapped in.
  const double w = hke_view_field_number(page_width_field), h = hke_view_field_number(page_height_field);
  HK_outlet_show_double(page_width_field, h);
  HK_outlet_show_double(page_height_field, w);
  // The old height number is now the width and so takes the x scale. With inches, 8.5 by 11
  // becomes 11 by 8.5, or 792 by 612 points.
  KOT_Point size = {h * x_scale(), w * y_scale()};
  // Fields holding unreadable text or less than a point cannot be used. The current size is
  // swapped instead, and HKE_show_page_size later replaces the bad text.
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 1 || size.y < 1) {
    const KOT_Point current = current_size();
    size = {current.y, current.x};
  }
  KOT_Point page = size;
  const uint32_t type = print_type();
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
    KOT_Print_Info *info = print_info();
    info->set_KOT_tile_size(size);
    // If either tile count is 0 the page stays at one tile's size; multiplying would shrink it to
    // nothing.
    if (info->get_KOT_tile_columns() && info->get_KOT_tile_rows())
      page = {size.x * info->get_KOT_tile_columns(), size.y * info->get_KOT_tile_rows()};
  }
  HKE_resize_page_to_size(page);
  HKE_page_did_resize();
  HKE_show_page_size();
}

void HKE_Graphic_View_Editor::HKE_auto_resize_action(ZQ_Root *sender) {
  // As in the other button actions here, a null sender means the action's own button is read.
  if (page_swapping_layer) page_swapping_layer->set_KOT_does_auto_resize(HK_outlet_state(sender ? sender : auto_resize_button));
}

// Switches the unit in which lengths are shown and typed. The page keeps its size in points; the
// readout's factors and units, the sheet's steps and axes, the fields and the labels are all
// brought over to the new unit.
void HKE_Graphic_View_Editor::HKE_report_unit_action(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender ? sender : report_unit_popup);
  const HKE_Report_Unit &unit = HKE_report_unit_at(item);
  if (!position_readout) return;
  // Read before the new factor is stored, because the sheet's steps are still counted in the old
  // unit and the ratio below needs both scales.
  const double old_scale = x_scale();
  HKE_prepare_change();
  position_readout->set_HK_x_display_factor(unit.points);
  position_readout->set_HK_y_display_factor(unit.points);
  position_readout->set_HK_x_display_unit({k_hke_view_length_dimension, unit.code});
  position_readout->set_HK_y_display_unit({k_hke_view_length_dimension, unit.code});
  HKE_commit_change();
  if (sheet_graphic) {
    // The sheet keeps its spacing in points: its steps are rescaled to the
    // new unit, its axes named after it and counted in it.
    const double ratio = old_scale / unit.points;
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
    KOF_Widestring *name = units ? units->KOF_unit_name({k_hke_view_length_dimension, unit.code}) : nullptr;
    const std::string title = name ? HK_widestring_utf8(name) : std::string();
    for (bool x : {true, false}) {
      const HKE_Sheet_Direction d = hke_view_sheet_direction(sheet_graphic, x);
      if (d.grid_source) {
        // Going from inches (72 points) to points (1) gives a ratio of 72: a step of 0.5 becomes
        // 36, which is the same distance on the page.
        const double step = d.grid_source->get_HK_grid_line_increment() * ratio;
        d.grid_source->set_HK_grid_line_increment(step);
        // The axis gets the same step as the grid lines so that ticks and lines stay on top of
        // each other.
        if (d.axis_source) d.axis_source->set_HK_tick_increment(step);
      }
      if (!d.axis_draw) continue;
      // When the facility has no converter, or the converter has no name for the unit, the axis
      // keeps its old title instead of getting a blank one.
      if (!title.empty()) HK_set_axis_title_text(d.axis_draw, title.c_str());
      if (auto *scale = dynamic_cast<HK_Points_Scale *>(d.axis_draw->get_HK_axis_autoscaler()))
        scale->set_HK_points_per_unit(unit.points);
    }
    if (auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(sheet_graphic))
      if (HK_Coordinate_Mapping *mapping = graph->HK_data_mapping_for_subcoordinate(0)) {
        // The mapping's units are set along with the steps, so that the sheet's coordinates are
        // labelled in the unit its steps now count.
        mapping->set_HK_x_unit({k_hke_view_length_dimension, unit.code});
        mapping->set_HK_y_unit({k_hke_view_length_dimension, unit.code});
      }
    relay_sheet();
    HKE_commit_page_change();
  }
  HKE_show_margins();
  HKE_show_grid_increments();
  HKE_show_page_size();
  // HKE_show_page_size_labels and HKE_show_unit_labels read these arrays, so they must be updated
  // first. The three calls above work from the scales and the readout instead.
  x_unit[0] = y_unit[0] = k_hke_view_length_dimension;
  x_unit[1] = y_unit[1] = unit.code;
  HKE_show_page_size_labels();
  HKE_show_unit_labels();
}

// Refills the whole paper popup in order to switch one item on or off. The custom item is always
// disabled: it is shown for sizes that match no paper and cannot be picked by hand.
void HKE_Graphic_View_Editor::HKE_enable_printable_area_item() {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(page_size_popup);
  if (!popup) return;
  KOT_Print_Info *info = print_info();
  // Item 12 follows the print info: enabled for a paged or tiled print.
  HK_Popup_Entry entries[KOT_PAPER_CUSTOM + 1];
  for (uint32_t i = 0; i <= KOT_PAPER_CUSTOM; ++i)
    entries[i] = {KOT_paper_name_of_kind(i).char_c_array,
                  uint8_t(i == KOT_PAPER_PRINTABLE_AREA ? (info && info->get_KOT_variant() != 1) : i != KOT_PAPER_CUSTOM),
                  0};
  // The selection is read before the refill and put back after it. An index past the custom item
  // is not a valid entry and is not restored.
  const uint32_t selected = HK_outlet_selected_index(page_size_popup);
  HK_outlet_fill_popup(page_size_popup, entries, KOT_PAPER_CUSTOM + 1);
  if (selected <= KOT_PAPER_CUSTOM) HK_outlet_select_index(page_size_popup, selected);
}

// Sets the stepper's format, unit, range and value for the current print type. The ranges have to
// agree with how HKE_page_stepper_action reads the value.
void HKE_Graphic_View_Editor::HKE_configure_width_stepper() {
  const uint32_t type = print_type();
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
    set_up_stepper(page_width_stepper, shared_formatter(2), k_hke_view_tile_count, 1);
    HKE_shape_set_control_range(page_width_stepper, 1, 100);
    hke_view_show_stepper(page_width_stepper, print_info()->get_KOT_tile_columns());
    return;
  }
  // Type 0 is handled like one page per sheet. Any other variant left at this point keeps the
  // stepper as it was.
  if (type != 0 && type != KOT_PRINT_VARIANT_PAGE_PER_SHEET) return;
  const KOT_Rectangle r = view_rectangle();
  const double w = (r.maximum.x - r.minimum.x) / x_scale();
  const bool points = x_unit[0] == k_hke_view_length_dimension && x_unit[1] == k_hke_view_points_unit;
  set_up_stepper(page_width_stepper, shared_formatter(points ? 2 : 1), {x_unit[0], x_unit[1]}, points);
  if (points) {
    HKE_shape_set_control_range(page_width_stepper, 100, 10000);
  } else {
    // Outside points the range runs from a tenth to ten times the current width, in whole units
    // and never starting below 1. A width of 8.5 gives 1 to 85, and 21 gives 2 to 210.
    const double low = std::floor(w / 10);
    HKE_shape_set_control_range(page_width_stepper, low > 0 ? low : 1, std::floor(10 * w));
  }
  hke_view_show_stepper(page_width_stepper, w);
}

// The vertical twin of HKE_configure_width_stepper, using rows, the y unit and the y scale. A
// change to the modes or ranges of one normally belongs in the other as well.
void HKE_Graphic_View_Editor::HKE_configure_height_stepper() {
  const uint32_t type = print_type();
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
    set_up_stepper(page_height_stepper, shared_formatter(2), k_hke_view_tile_count, 1);
    HKE_shape_set_control_range(page_height_stepper, 1, 100);
    hke_view_show_stepper(page_height_stepper, print_info()->get_KOT_tile_rows());
    return;
  }
  if (type != 0 && type != KOT_PRINT_VARIANT_PAGE_PER_SHEET) return;
  const KOT_Rectangle r = view_rectangle();
  const double h = (r.maximum.y - r.minimum.y) / y_scale();
  const bool points = y_unit[0] == k_hke_view_length_dimension && y_unit[1] == k_hke_view_points_unit;
  set_up_stepper(page_height_stepper, shared_formatter(points ? 2 : 1), {y_unit[0], y_unit[1]}, points);
  if (points) {
    HKE_shape_set_control_range(page_height_stepper, 100, 10000);
  } else {
    // A height of 11 gives 1 to 110 and one of 42 gives 4 to 420, so the range moves with the page
    // each time the stepper is configured.
    const double low = std::floor(h / 10);
    HKE_shape_set_control_range(page_height_stepper, low > 0 ? low : 1, std::floor(10 * h));
  }
  hke_view_show_stepper(page_height_stepper, h);
}

void HKE_Graphic_View_Editor::HKE_resize_page_to_size(KOT_Point size) {
  // The view's own resize (which Undo uses too): view rectangle, scrolled
  // document or host frame, magnification and page background.
  if (auto *widget = dynamic_cast<HK_Graphic_View_Widget *>(view_edit_part)) widget->HK_resize_page_to_size(size);
  // The sheet is laid out to fit the page, so this has to come after the widget has taken the new
  // size.
  relay_sheet();
  HKE_refresh_navigator();
}

// The closing step of each page size, stepper and orientation change. It runs after
// HKE_resize_page_to_size, marks the document and the background page as changed and redraws the
// whole page layer.
void HKE_Graphic_View_Editor::HKE_page_did_resize() {
  end_furniture_changes();
  if (auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document())) {
    // A read-only document is still resized on screen but is not marked as changed.
    if (!document->get_KOTN_is_read_only()) document->KOTN_mark_changed();
  }
  mark_background_page_changed();
  if (page_layer) page_layer->KOT_display_all();
}

// ---------------------------------------------------------------------------
// Margins and grid

void HKE_Graphic_View_Editor::HKE_show_margins() {
  // The margins are held in a rectangle but are not its corners: minimum is the left and bottom
  // inset and maximum the right and top inset, all in points measured inward from the page's
  // edges.
  const KOT_Rectangle m = page_layer ? page_layer->get_HK_page_margins() : KOT_Rectangle{};
  HK_outlet_show_double(margin_left_field, page_layer ? m.minimum.x / x_scale() : 0);
  HK_outlet_show_double(margin_bottom_field, page_layer ? m.minimum.y / y_scale() : 0);
  HK_outlet_show_double(margin_right_field, page_layer ? m.maximum.x / x_scale() : 0);
  HK_outlet_show_double(margin_top_field, page_layer ? m.maximum.y / y_scale() : 0);
}

void HKE_Graphic_View_Editor::HKE_show_does_draw_margins() {
  HK_outlet_set_state(draw_margins_button, get_HKE_margin_drawing_mode() != 0);
}

// Validates all four margins together, whichever field was edited, because opposite sides limit
// each other. The checks go from readable numbers to the allowed range to the remaining space, and
// nothing is stored until all of them pass.
void HKE_Graphic_View_Editor::HKE_margin_field_action(ZQ_Root *sender) {
  (void)sender;
  if (!page_layer) return;
  const KOT_Rectangle stored = page_layer->get_HK_page_margins();
  struct Side {
    ZQ_Root *field;
    // In report units as read from the field, until the loop below multiplies it by scale; from
    // then on in points like stored.
    double value;
    double stored;
    double scale;
    const char *not_number;
    const char *out_of_range;
  } sides[4] = {
      {margin_left_field, hke_view_field_number(margin_left_field), stored.minimum.x, x_scale(),
       "The left margin must be a valid decimal number.\n",
       "The left margin must be greater than 0 and less than 144 points.\n"},
      {margin_bottom_field, hke_view_field_number(margin_bottom_field), stored.minimum.y, y_scale(),
       "The bottom margin must be a valid decimal number.\n",
       "The bottom margin must be greater than 0 and less than 144 points.\n"},
      {margin_right_field, hke_view_field_number(margin_right_field), stored.maximum.x, x_scale(),
       "The right margin must be a valid decimal number.\n",
       "The right margin must be greater than 0 and less than 144 points.\n"},
      {margin_top_field, hke_view_field_number(margin_top_field), stored.maximum.y, y_scale(),
       "The top margin must be a valid decimal number.\n",
       "The top margin must be greater than 0 and less than 144 points.\n"},
  };
  for (Side &side : sides) {
    // Stops at the first unreadable side and restores that field alone, so whatever was typed into
    // the other three is kept.
    if (!std::isfinite(side.value)) {
      report(side.not_number, side.field);
      HK_outlet_show_double(side.field, side.stored / side.scale);
      return;
    }
  }
  for (Side &side : sides) side.value *= side.scale;
  for (Side &side : sides) {
    // The limits are checked in points and both ends are accepted, so a margin of 0 is valid. With
    // inches, a typed 0.5 is tested as 36.
    if (side.value < 0 || side.value > HKE_MARGIN_MAXIMUM) {
      report(side.out_of_range, side.field);
      HKE_show_margins();
      return;
    }
  }
  const double left = sides[0].value, bottom = sides[1].value, right = sides[2].value, top = sides[3].value;
  KOT_Point origin = {0, 0}, size;
  const uint32_t type = print_type();
  if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
    // On a tiled print the margins belong to each tile, so the space is measured on one tile
    // starting at 0, not on the whole page.
    size = print_info()->get_KOT_tile_size();
  } else {
    const KOT_Rectangle r = view_rectangle();
    origin = r.minimum;
    size = {r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
  }
  // On a page 612 wide starting at 0 with a right margin of 72, the left margin may go up to 540.
  // Meeting exactly is allowed; only crossing is refused.
  if (origin.x + left > size.x - right) {
    report("The horizontal margins must not invert the grid.\n", margin_left_field);
  } else if (origin.y + bottom > size.y - top) {
    report("The vertical margins must not invert the grid.\n", margin_bottom_field);
  } else {
    // Fields confirmed without a change add no history step, though the margins are still stored
    // and the sheet laid out again.
    if (left != stored.minimum.x || bottom != stored.minimum.y || right != stored.maximum.x || top != stored.maximum.y)
      hke_view_record_page_step(page_layer, "Page Margins");
    page_layer->set_HK_page_margins({{left, bottom}, {right, top}});
    relay_sheet();
    HKE_commit_page_change();
  }
  // Reached after success and after a refused inversion alike. It shows the stored margins, so
  // refused input is replaced in all four fields.
  HKE_show_margins();
}

void HKE_Graphic_View_Editor::HKE_draw_margins_action(ZQ_Root *sender) {
  auto *widget = dynamic_cast<HK_Graphic_View_Widget *>(view_edit_part);
  if (!widget) return;
  widget->set_HK_margin_drawing_mode(HK_outlet_state(sender ? sender : draw_margins_button) ? k_hke_view_margin_drawing_on : 0);
  HKE_commit_change();
}

// Derives the fields from the position readout, which keeps its steps in points: increments are
// divided by the scale, and subtick counts are worked out from the ratio of major step to snap
// step.
void HKE_Graphic_View_Editor::HKE_show_grid_increments() {
  double xi = 1, yi = 1, xs = 0, ys = 0;
  if (position_readout) {
    const double xm = position_readout->get_HK_x_major_step(), ym = position_readout->get_HK_y_major_step();
    xi = xm / x_scale();
    yi = ym / y_scale();
    const double xstep = position_readout->get_HK_x_snap_step(), ystep = position_readout->get_HK_y_snap_step();
    // A major step of 72 with a snap step of 18 has four parts and therefore 3 subticks. Rounding
    // absorbs division error, and a snap step of 0 shows 0 instead of dividing by it.
    xs = xstep > 0 ? std::floor(xm / xstep - 1 + 0.5) : 0;
    ys = ystep > 0 ? std::floor(ym / ystep - 1 + 0.5) : 0;
  }
  HK_outlet_show_double(grid_x_increment_field, xi);
  HK_outlet_show_double(grid_y_increment_field, yi);
  HK_outlet_show_double(grid_x_subticks_field, xs);
  HK_outlet_show_double(grid_y_subticks_field, ys);
  // The steps can be edited only while there is an active sheet to carry them; without one the
  // values are shown but disabled.
  const uint8_t enabled = sheet_graphic && sheet_graphic->get_KOT_is_active();
  for (ZQ_Root *field : {grid_x_increment_field, grid_y_increment_field, grid_x_subticks_field, grid_y_subticks_field})
    HK_outlet_set_enabled(field, enabled);
}

// Checks the increments and subtick counts, then writes them to the sheet's axes and grids in
// report units and to the readout in points. Every check comes before the first write, so refused
// input leaves both unchanged.
void HKE_Graphic_View_Editor::HKE_grid_field_action(ZQ_Root *sender) {
  (void)sender;
  if (!position_readout) return;
  const double xs = x_scale(), ys = y_scale();
  const double xi = hke_view_field_number(grid_x_increment_field), yi = hke_view_field_number(grid_y_increment_field);
  auto whole = [](ZQ_Root *field, int64_t *out) {
    const double v = hke_view_field_number(field);
    // Accepts whole numbers from 0 up to the largest 32-bit signed value, so 0 passes while 2.5
    // and -1 fail. The bound keeps the conversion below in range, and on failure the output is not
    // written.
    if (!std::isfinite(v) || v != std::floor(v) || v < 0 || v > 2147483647.0) return false;
    *out = int64_t(v);
    return true;
  };
  // The stored steps are fetched up front so that a rejected field can be set back to the value it
  // had. The subtick formula below is the one HKE_show_grid_increments uses.
  const double xm = position_readout->get_HK_x_major_step(), ym = position_readout->get_HK_y_major_step();
  const double xstep = position_readout->get_HK_x_snap_step(), ystep = position_readout->get_HK_y_snap_step();
  int64_t xsub = 0, ysub = 0;
  if (!std::isfinite(xi)) {
    report("X increment must be a valid decimal number.\n", grid_x_increment_field);
    HK_outlet_show_double(grid_x_increment_field, xm / xs);
    return;
  }
  if (!whole(grid_x_subticks_field, &xsub)) {
    report("X subtick count must be a positive whole number.\n", grid_x_subticks_field);
    HK_outlet_show_double(grid_x_subticks_field, xstep > 0 ? std::floor(xm / xstep - 1 + 0.5) : 0);
    return;
  }
  if (!std::isfinite(yi)) {
    report("Y increment must be a valid decimal number.\n", grid_y_increment_field);
    HK_outlet_show_double(grid_y_increment_field, ym / ys);
    return;
  }
  if (!whole(grid_y_subticks_field, &ysub)) {
    report("Y subtick count must be a positive whole number.\n", grid_y_subticks_field);
    HK_outlet_show_double(grid_y_subticks_field, ystep > 0 ? std::floor(ym / ystep - 1 + 0.5) : 0);
    return;
  }
  const char *problem = nullptr;
  ZQ_Root *at = nullptr;
  // The first problem found wins, and at names the field the report is attached to. Unlike the
  // unreadable numbers above, a problem here resets all four grid fields.
  if (xi <= 0) problem = "X increment must be greater than zero.\n", at = grid_x_increment_field;
  else if (yi <= 0) problem = "Y increment must be greater than zero.\n", at = grid_y_increment_field;
  else if (xsub > HKE_SUBTICK_MAXIMUM) problem = "X subtick count must be less than 100.\n", at = grid_x_subticks_field;
  else if (ysub > HKE_SUBTICK_MAXIMUM) problem = "Y subtick count must be less than 100.\n", at = grid_y_subticks_field;
  KOT_Rectangle grid = {};
  if (!problem) {
    const KOT_Rectangle m = page_layer ? page_layer->get_HK_page_margins() : KOT_Rectangle{};
    KOT_Point origin = {0, 0}, size;
    const uint32_t type = print_type();
    if (type == KOT_PRINT_VARIANT_TILES || type == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
      size = print_info()->get_KOT_tile_size();
    } else {
      const KOT_Rectangle r = view_rectangle();
      origin = r.minimum;
      size = {r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
    }
    // The area the grid covers: the page, or one tile, less its margins. This repeats the geometry
    // of HKE_margin_field_action, so the two need to change together.
    grid = {{origin.x + m.minimum.x, origin.y + m.minimum.y}, {size.x - m.maximum.x, size.y - m.maximum.y}};
    if (grid.minimum.x > grid.maximum.x)
      problem = "The horizontal margins must not invert the grid.\n", at = margin_left_field;
    else if (grid.minimum.y > grid.maximum.y)
      problem = "The vertical margins must not invert the grid.\n", at = margin_bottom_field;
  }
  if (problem) {
    report(problem, at);
    HKE_show_grid_increments();
    return;
  }
  if (sheet_graphic) {
    // The sheet's axes span the grid rectangle in report units.
    const double nx = std::floor((grid.maximum.x - grid.minimum.x) / xs / xi);
    // The count must lie between 1 and HKE_TICK_LIMIT. A span of 6.5 inches with an increment of
    // 0.5 gives 13 and passes; an increment of 7 gives 0 and is refused, since not even one step
    // fits.
    if (nx - 1 < 0 || nx - 1 > HKE_TICK_LIMIT - 1) {
      report("X Tick increment must produce a tick count less than 1000.\n", grid_x_increment_field);
      HKE_show_grid_increments();
      return;
    }
    const double ny = std::floor((grid.maximum.y - grid.minimum.y) / ys / yi);
    if (ny - 1 < 0 || ny - 1 > HKE_TICK_LIMIT - 1) {
      report("Y Tick increment must produce a tick count less than 1000.\n", grid_y_increment_field);
      HKE_show_grid_increments();
      return;
    }
  }
  // The sheet's axes tick and its grids draw lines at the new steps (in
  // report units), with the subticks as minor ticks and lines.
  for (bool x : {true, false}) {
    // Without a sheet each pointer is null and the loop does nothing, yet the readout's steps are
    // still updated below.
    const HKE_Sheet_Direction d = hke_view_sheet_direction(sheet_graphic, x);
    const double increment = x ? xi : yi;
    const uint32_t minor = uint32_t(x ? xsub : ysub);
    if (d.axis_source) d.axis_source->set_HK_tick_increment(increment);
    if (d.axis_draw) d.axis_draw->set_HK_minor_tick_count(minor);
    if (d.grid_source) d.grid_source->set_HK_grid_line_increment(increment);
    if (d.grid_draw) d.grid_draw->set_HK_minor_line_count(minor);
  }
  position_readout->set_HK_x_major_step(xi * xs);
  // One increment holds one more part than it has subticks: 1 inch with 3 subticks gives a major
  // step of 72 points and a snap step of 18. HKE_show_grid_increments reverses this to get the 3
  // back.
  position_readout->set_HK_x_snap_step(xi / double(xsub + 1) * xs);
  position_readout->set_HK_y_major_step(yi * ys);
  position_readout->set_HK_y_snap_step(yi / double(ysub + 1) * ys);
  relay_sheet();
  HKE_commit_page_change();
  HKE_show_grid_increments();
}

void HKE_Graphic_View_Editor::HKE_show_is_grid_enabled() {
  // Reads the x direction only; HKE_grid_enabled_action sets x and y together, so one button can
  // stand for both.
  if (position_readout) HK_outlet_set_state(grid_enabled_button, position_readout->get_HK_x_snapping());
}

void HKE_Graphic_View_Editor::HKE_grid_enabled_action(ZQ_Root *sender) {
  if (!position_readout) return;
  const uint8_t state = HK_outlet_state(sender ? sender : grid_enabled_button);
  position_readout->set_HK_x_snapping(state);
  position_readout->set_HK_y_snapping(state);
  HKE_commit_change();
}

void HKE_Graphic_View_Editor::HKE_show_does_draw_grid_axes() {
  // The button is on only if the sheet exists, is active and its draw part draws; if any of these
  // is missing it shows as off.
  HK_outlet_set_state(draw_grid_axes_button, sheet_graphic && sheet_graphic->get_KOT_is_active() &&
                                                 sheet_graphic->draw_part && sheet_graphic->draw_part->get_KOT_does_draw());
  // Left enabled even without a sheet, because checking it is what makes the sheet in
  // HKE_draw_grid_axes_action.
  HK_outlet_set_enabled(draw_grid_axes_button, 1);
}

// Shows or hides the sheet's grid, making the sheet the first time it is switched on. The
// structure flag records whether a graphic was made or activated, in which case the layer has to
// be rebuilt even if drawing is off.
void HKE_Graphic_View_Editor::HKE_draw_grid_axes_action(ZQ_Root *sender) {
  const uint8_t on = HK_outlet_state(sender ? sender : draw_grid_axes_button);
  bool structure = false;
  if (on && !sheet_graphic && page_layer) {
    page_layer->HK_make_sheet_graphic();
    sheet_graphic = page_layer->get_HK_current_sheet_graphic();
    // A failed attempt is only logged. The refresh calls at the end then find no sheet and set the
    // button back to off.
    if (!sheet_graphic) console("The grid was unable to be made on demand.\n");
    structure = true;
  }
  if (sheet_graphic) {
    if (!sheet_graphic->get_KOT_is_active()) {
      sheet_graphic->set_KOT_is_active(1);
      // Locked as it becomes active, so that the sheet is not edited like an ordinary graphic on
      // the page.
      if (sheet_graphic->edit_part) sheet_graphic->edit_part->set_KOT_is_locked(1);
      structure = true;
    }
    // A template keeps its grid only while it is drawn.
    sheet_graphic->set_KOT_is_archived(page_layer && page_layer->get_KOT_template_type() != KOT_TEMPLATE_NORMAL_PAGE ? on
                                                                                                               : 1);
    if (KOT_Graphic_Draw *draw = sheet_graphic->draw_part) {
      draw->set_KOT_does_draw(on);
      draw->set_KOT_does_draw_when_networked(on);
    }
    if (on) relay_sheet();
  }
  // Hiding a sheet that was already active needs no rebuild. The sheet stays in place with its
  // steps and flags, ready to be shown again.
  if (!on && !structure) {
    HKE_commit_page_change();
    return;
  }
  rebuild_layer_of(sheet_graphic);
  HKE_commit_page_change();
  // A new or newly active sheet changes which grid controls are usable, so they are all refreshed,
  // after the layer has been rebuilt.
  HKE_show_grid_increments();
  HKE_show_grid_axes_color();
  HKE_show_does_draw_grid_axes();
  HKE_show_does_draw_subgrid();
  HKE_show_does_print_grid();
  HKE_refresh_navigator();
}

namespace {

// The draw part of the sheet graph's x or y grid (none without one).
HK_Grid_Draw *hke_view_sheet_grid_draw(KOT_Graphic_Master *sheet, bool x) {
  // A null sheet or one of another graph type gives a null graph, and the result is then null as
  // well, so callers test only the returned pointer.
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(sheet);
  KOT_Graphic_Master *grid = graph ? (x ? graph->get_HK_x_grid() : graph->get_HK_y_grid()) : nullptr;
  return grid ? dynamic_cast<HK_Grid_Draw *>(grid->draw_part) : nullptr;
}

}  // namespace

void HKE_Graphic_View_Editor::HKE_show_does_draw_subgrid() {
  // The x grid speaks for both directions, since HKE_draw_subgrid_action gives x and y the same
  // setting.
  HK_Grid_Draw *x_grid = hke_view_sheet_grid_draw(sheet_graphic, true);
  HK_outlet_set_state(draw_subgrid_button, x_grid && x_grid->get_HK_draws_minor_lines());
  HK_outlet_set_enabled(draw_subgrid_button, sheet_graphic && sheet_graphic->get_KOT_is_active());
}

void HKE_Graphic_View_Editor::HKE_draw_subgrid_action(ZQ_Root *sender) {
  if (!sheet_graphic) return;
  const uint8_t on = HK_outlet_state(sender ? sender : draw_subgrid_button);
  for (bool x : {true, false})
    if (HK_Grid_Draw *grid = hke_view_sheet_grid_draw(sheet_graphic, x)) grid->set_HK_draws_minor_lines(on);
  HKE_commit_page_change();
}

void HKE_Graphic_View_Editor::HKE_show_does_print_grid() {
  // Printing has its own flag, separate from drawing, so a grid hidden on screen can still show as
  // set to print.
  HK_outlet_set_state(print_grid_button, sheet_graphic && sheet_graphic->draw_part && sheet_graphic->draw_part->get_KOT_does_print());
  HK_outlet_set_enabled(print_grid_button, sheet_graphic && sheet_graphic->get_KOT_is_active());
}

void HKE_Graphic_View_Editor::HKE_print_grid_action(ZQ_Root *sender) {
  if (!sheet_graphic || !sheet_graphic->draw_part) return;
  sheet_graphic->draw_part->set_KOT_does_print(HK_outlet_state(sender ? sender : print_grid_button));
  HKE_commit_page_change();
}

void HKE_Graphic_View_Editor::HKE_show_grid_axes_color() {
  // The color is kept by the page layer, so it can be shown even when there is no sheet; the sheet
  // only decides whether the well is usable.
  hke_view_show_well(grid_axes_color_well, page_layer ? page_layer->get_HK_grid_color() : nullptr,
                     sheet_graphic && sheet_graphic->get_KOT_is_active());
  if (!sheet_graphic) HK_outlet_set_enabled(grid_axes_color_well, 0);
}

void HKE_Graphic_View_Editor::HKE_grid_axes_color_action(ZQ_Root *sender) {
  HK_Color_Well_Behavior *well = hke_view_well(sender ? sender : grid_axes_color_well);
  // Needs all three: the well to read from, the page layer to keep the color and the sheet to
  // apply it to. If any is missing, nothing changes.
  if (!sheet_graphic || !page_layer || !well) return;
  ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOF_init());
  well->HK_get_color(color.get());
  // Stored before it is applied, because the call below is given only the sheet and no color of
  // its own.
  page_layer->set_HK_grid_color(color.get());
  page_layer->HK_apply_grid_axes_color(sheet_graphic);
  HKE_commit_page_change();
}
