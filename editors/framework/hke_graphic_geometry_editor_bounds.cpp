// The geometry inspector's bounds fields: tiling, refreshing the minimum,
// maximum and size fields with their steppers and labels, committing a
// changed frame, and checking and describing what was typed.
#include "editors/framework/hke_graphic_geometry_editor.h"
#include "arrays/core/kog_types.h"
#include "editors/framework/hke_bounds_fields.h"
#include "editors/framework/hke_draw_order.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/text/kof_number_formatter.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include "editors/framework/hke_graphic_geometry_editor_internal.h"

namespace {

// A field's value; `fallback` (the shown value in user units) when the
// template has no such field.
double hke_geo_field_value(ZQ_Root *outlet, double fallback = NAN) {
  // The fallback applies only when the outlet holds no field. A caller that passes none must have
  // tested the outlet first, or NaN goes into the frame arithmetic.
  KOI_Text_Field *field = hke_geo_field(outlet);
  return field ? field->KOI_double_value() : fallback;
}

// Factors between the reference rectangle and the numbers shown in the fields: dividing by x or y
// gives the shown value, multiplying turns a typed value back. The steps are already in shown
// units. The defaults of 1 make both conversions harmless when the graphic has no readout, and
// present records which case holds.
struct HKE_Geo_Scale {
  double x = 1, y = 1;
  double x_step = 1, y_step = 1;
  bool present = false;
};

HKE_Geo_Scale hke_geo_scale_of(KOT_Graphic_Master *owner) {
  HKE_Geo_Scale scale;
  HK_Position_Readout *readout = hke_geo_unit_scale(owner);
  if (!readout) return scale;
  scale.present = true;
  // The factors are divisors both here and in the refresh, so a zero factor is replaced by 1.
  scale.x = readout->x_display_factor != 0 ? readout->x_display_factor : 1;
  scale.y = readout->y_display_factor != 0 ? readout->y_display_factor : 1;
  // The snap step is kept in reference units and has to be converted like a value: a step of 36
  // with a factor of 72 makes the stepper move by 0.5. Without snapping it moves by one shown
  // unit.
  scale.x_step = readout->x_snapping ? readout->x_snap_step / scale.x : 1;
  scale.y_step = readout->y_snapping ? readout->y_snap_step / scale.y : 1;
  return scale;
}

// Answers null when the document is no controls holder or holds no print info of this type.
// Callers take null to mean that there are no tiles to convert to.
KOT_Print_Info *hke_geo_print_info(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  return holder ? dynamic_cast<KOT_Print_Info *>(holder->get_KOTN_print_info()) : nullptr;
}

// Kinds run minimum x, minimum y, maximum x, maximum y, width, height, so even kinds are
// horizontal. The six-element arrays and the mask bits below rely on this same order.
bool hke_geo_is_x_kind(uint32_t kind) { return kind % 2 == 0; }

}  // namespace

// ---- Bounds fields and tiles ----

void HKE_Graphic_Geometry_Editor::HKE_decide_tiling() {
  // Tiling is off unless both conditions below hold: the graphic is placed in page coordinates,
  // and the print info is of one of the two variants that carry tiles.
  is_tiled = 0;
  uint32_t mode = 0;
  auto *mapping = reinterpret_cast<HK_Coordinate_Mapping *>(coordinate_mapping);
  // Three cases count as page coordinates: no mapping at all, a page point mapping, and a mapping
  // that names itself as its page point mapping. Other mappings keep their own coordinates, for
  // which a tile position would mean nothing.
  const bool page_mapping = !mapping || dynamic_cast<HK_Page_Point_Mapping *>(mapping) ||
                            reinterpret_cast<ZQ_Root *>(mapping->page_point_mapping) == reinterpret_cast<ZQ_Root *>(mapping);
  KOT_Print_Info *info = hke_geo_print_info(edited_document);
  if (page_mapping && info && (info->get_KOT_variant() == 2 || info->get_KOT_variant() == 3)) {
    is_tiled = 1;
    mode = info->get_KOT_tile_mapping_mode();
  }
  // The new mode is not stored here. With 0 stored and 2 wanted, the field becomes 101, and the
  // next HKE_update_tile_state sees a difference, stores 2 and answers 1 even when no corner
  // moved. Until that call the mode is not the local one, so a refresh of the fields in between
  // shows page coordinates.
  if (mode != tile_coordinate_mode) tile_coordinate_mode = 101;
}

void HKE_Graphic_Geometry_Editor::HKE_refresh_all_bounds_fields() { HKE_refresh_bounds_fields(0xFFFFFFFFu); }

// Bit k of the mask selects kind k, so 1u << 4 rewrites the width controls alone. Values are read
// from the bounds part, which makes this also the way to undo an entry that was refused.
void HKE_Graphic_Geometry_Editor::HKE_refresh_bounds_fields(uint32_t mask) {
  if (!bounds_part) return;
  const bool editable = edit_part && edit_part->get_KOT_is_geometry_editable();
  const KOT_Rectangle reference = bounds_part->get_KOT_reference_rectangle();
  KOT_Point min = reference.minimum, max = reference.maximum;
  // The size is taken before the corners become tile-local, because the two corners may lie in
  // different tiles. With tiles 600 wide, edges at 500 and 700 read 500 and 100 locally, and their
  // difference would be -400 instead of 200.
  KOT_Point size = {max.x - min.x, max.y - min.y};
  if (tile_coordinate_mode == HKE_TILE_LOCAL_MODE) {
    if (KOT_Print_Info *info = hke_geo_print_info(edited_document)) {
      min = KOT_point_in_tile(info, min.x, min.y);
      max = KOT_point_in_tile(info, max.x, max.y);
    }
  }
  const HKE_Geo_Scale scale = hke_geo_scale_of(owner_graphic);
  // Conversion to shown units comes last, since the tile functions work on reference coordinates.
  // An edge at 144 with a factor of 72 is shown as 2.
  min = {min.x / scale.x, min.y / scale.y};
  max = {max.x / scale.x, max.y / scale.y};
  size = {size.x / scale.x, size.y / scale.y};
  const double values[6] = {min.x, min.y, max.x, max.y, size.x, size.y};
  ZQ_Root *const steppers[6] = {minimum_x_stepper, minimum_y_stepper, maximum_x_stepper,
                                maximum_y_stepper, width_stepper,     height_stepper};
  ZQ_Root *const fields[6] = {minimum_x_text_field, minimum_y_text_field, maximum_x_text_field,
                              maximum_y_text_field, width_text_field,     height_text_field};
  for (uint32_t kind = 0; kind < 6; ++kind) {
    if (!(mask & (1u << kind))) continue;
    // Field and stepper are looked up separately, so a template may have either one without the
    // other. Both receive the same number and the same enabled state.
    if (KOI_Text_Field *field = hke_geo_field(fields[kind])) {
      field->KOI_update_to_double_value(values[kind]);
      field->set_KOI_is_enabled(editable ? 1 : 0);
    }
    if (auto *stepper = hke_geo_as<HK_Stepper_Behavior>(steppers[kind])) {
      const bool x = hke_geo_is_x_kind(kind);
      stepper->set_HK_value_type(x ? x_unit : y_unit);
      stepper->set_HK_increment(x ? scale.x_step : scale.y_step);
      stepper->set_HK_control_value(values[kind]);
      stepper->set_HK_control_enabled(editable ? 1 : 0);
    }
  }
}

void HKE_Graphic_Geometry_Editor::HKE_configure_bounds_stepper(uint32_t kind) {
  // Width and height belong to no single corner and so have no tile range; their steppers are left
  // as they are.
  if (kind >= 4) return;
  ZQ_Root *const steppers[4] = {minimum_x_stepper, minimum_y_stepper, maximum_x_stepper, maximum_y_stepper};
  auto *stepper = hke_geo_as<HK_Stepper_Behavior>(steppers[kind]);
  if (!stepper) return;
  const bool x = hke_geo_is_x_kind(kind);
  // A minimum is measured in the tile of the lower left corner and a maximum in that of the upper
  // right one, the same corners the change methods use to turn typed values back into page
  // coordinates.
  const int32_t corner = kind < 2 ? lower_left_tile : upper_right_tile;
  stepper->set_HK_value_type(x ? x_unit : y_unit);
  KOT_Print_Info *info = hke_geo_print_info(edited_document);
  // A range makes sense only for tile-local values of a corner that lies on a tile. Otherwise the
  // stepper runs from minus to plus the no-value number, which also clears a range set earlier.
  if (tile_coordinate_mode != HKE_TILE_LOCAL_MODE || corner == HKE_TILE_OFF || !info) {
    stepper->set_HK_control_minimum(-HK_Control_Qualifier::HK_no_value());
    stepper->set_HK_control_maximum(HK_Control_Qualifier::HK_no_value());
    return;
  }
  const HKE_Geo_Scale scale = hke_geo_scale_of(owner_graphic);
  const KOT_Point tile = info->get_KOT_tile_size();
  stepper->set_HK_control_minimum(0);
  // The stepper counts in shown units, so the limit is converted too: a tile 612 wide with a
  // factor of 72 ends at 8.5.
  stepper->set_HK_control_maximum(x ? tile.x / scale.x : tile.y / scale.y);
}

// Recomputes the four corner states and the mode, stores them, and answers 1 if anything differs
// from what was stored. A second call with nothing changed answers 0, so a caller that gets 1 must
// relabel at once or the change is lost to it.
uint8_t HKE_Graphic_Geometry_Editor::HKE_update_tile_state() {
  int32_t ll = HKE_TILE_OFF, ul = HKE_TILE_OFF, ur = HKE_TILE_OFF, lr = HKE_TILE_OFF;
  uint32_t mode = 0;
  KOT_Print_Info *info = hke_geo_print_info(edited_document);
  if (is_tiled && info && bounds_part) {
    mode = info->get_KOT_tile_mapping_mode();
    const KOT_Rectangle r = bounds_part->get_KOT_reference_rectangle();
    // Each corner is looked up on its own because a large graphic can span several tiles. The
    // lower corners take the minimum y and the upper ones the maximum y.
    ll = int32_t(KOT_tile_index_at_point(info, r.minimum.x, r.minimum.y));
    lr = int32_t(KOT_tile_index_at_point(info, r.maximum.x, r.minimum.y));
    ur = int32_t(KOT_tile_index_at_point(info, r.maximum.x, r.maximum.y));
    ul = int32_t(KOT_tile_index_at_point(info, r.minimum.x, r.maximum.y));
  } else {
    // Without tiles the same four members hold visibility instead: 0 for a corner inside the view
    // and HKE_TILE_OFF for one outside. If there is no coordinate layer, the view stays an empty
    // rectangle at the origin, and a corner anywhere else counts as off.
    KOT_Rectangle v = {{0, 0}, {0, 0}};
    auto *view = dynamic_cast<KOT_View_Master *>(widget);
    if (KOT_Coordinate_Layer *layer = view ? view->get_KOT_coordinate_layer() : nullptr) v = layer->get_KOT_view_rectangle();
    const KOT_Rectangle f = bounds_part ? bounds_part->get_KOT_frame_rectangle() : KOT_Rectangle{{0, 0}, {0, 0}};
    // Both ends belong to the view: with a view from 0 to 612, an edge at 612 is visible and one
    // at 612.5 is not.
    auto outside = [](double value, double low, double high) { return value < low || value > high; };
    const bool left_off = outside(f.minimum.x, v.minimum.x, v.maximum.x);
    const bool right_off = outside(f.maximum.x, v.minimum.x, v.maximum.x);
    const bool bottom_off = outside(f.minimum.y, v.minimum.y, v.maximum.y);
    const bool top_off = outside(f.maximum.y, v.minimum.y, v.maximum.y);
    // A corner is off as soon as one of the two edges that meet in it is off.
    ll = left_off || bottom_off ? HKE_TILE_OFF : 0;
    ul = left_off || top_off ? HKE_TILE_OFF : 0;
    ur = right_off || top_off ? HKE_TILE_OFF : 0;
    lr = bottom_off || right_off ? HKE_TILE_OFF : 0;
  }
  // The mode is part of the comparison, so the 101 left by HKE_decide_tiling defeats this early
  // return and brings about a relabel.
  if (ll == lower_left_tile && ul == upper_left_tile && ur == upper_right_tile && lr == lower_right_tile &&
      mode == tile_coordinate_mode)
    return 0;
  lower_left_tile = ll;
  upper_left_tile = ul;
  upper_right_tile = ur;
  lower_right_tile = lr;
  tile_coordinate_mode = mode;
  return 1;
}

void HKE_Graphic_Geometry_Editor::HKE_update_bounds_labels() {
  ZQ_Root *const labels[6] = {minimum_x_label, minimum_y_label, maximum_x_label,
                              maximum_y_label, width_label,     height_label};
  // Each label speaks for one edge and gets the states of the two corners at its ends: the x
  // minimum has the left pair, the y minimum the lower pair. Width shares the right pair with the
  // x maximum, and height the upper pair with the y maximum.
  const int32_t corners[6][2] = {
      {lower_left_tile, upper_left_tile},   {lower_left_tile, lower_right_tile},
      {lower_right_tile, upper_right_tile}, {upper_left_tile, upper_right_tile},
      {lower_right_tile, upper_right_tile}, {upper_left_tile, upper_right_tile},
  };
  // Built on the first call and shared by every inspector from then on; it is not released here.
  static KOF_Units *units = static_cast<KOF_Units *>((new KOF_Units)->KOF_init());
  for (uint32_t kind = 0; kind < 6; ++kind) {
    if (!labels[kind]) continue;
    const KOF_Unit unit = hke_geo_is_x_kind(kind) ? x_unit : y_unit;
    std::string symbol;
    // A unit code of 0 means that the axis has no unit, and the label text is then built with an
    // empty symbol.
    if (unit.code != 0) {
      ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
      units->KOF_append_unit_symbol_unit(wide.get(), unit);
      symbol = wide->KOF_utf8_value();
    }
    const std::string text = HKE_bounds_label_text(kind, corners[kind][0], corners[kind][1], is_tiled != 0,
                                                   tile_coordinate_mode, symbol);
    hke_geo_set_label_text(labels[kind], text, unit.code != 0 ? 0 : 3);
  }
}

namespace {

// The sender's kind among the six bounds fields and steppers; 6 when none.
struct HKE_Geo_Sender {
  // The value 6 lies one past the last kind. It must be ruled out before the kind is used as an
  // array index or a shift count.
  uint32_t kind = 6;
  bool is_stepper = false;
};

}  // namespace

static HKE_Geo_Sender hke_geo_bounds_sender(HKE_Graphic_Geometry_Editor *editor, ZQ_Root *sender) {
  ZQ_Root *const steppers[6] = {editor->minimum_x_stepper, editor->minimum_y_stepper, editor->maximum_x_stepper,
                                editor->maximum_y_stepper, editor->width_stepper,     editor->height_stepper};
  ZQ_Root *const fields[6] = {editor->minimum_x_text_field, editor->minimum_y_text_field,
                              editor->maximum_x_text_field, editor->maximum_y_text_field,
                              editor->width_text_field,     editor->height_text_field};
  HKE_Geo_Sender found;
  // An early answer for null matters because outlets may be null as well, and a null sender must
  // not match a control the template lacks.
  if (!sender) return found;
  for (uint32_t kind = 0; kind < 6; ++kind) {
    if (fields[kind] && sender == fields[kind]) return HKE_Geo_Sender{kind, false};
    if (hke_geo_is(sender, steppers[kind])) return HKE_Geo_Sender{kind, true};
  }
  return found;
}

namespace {

// Indexed by kind 0 to 3, so the order must follow the edge kinds. The size messages are passed in
// by HKE_size_changed.
const char *const k_hke_geo_edge_errors[4] = {
    "The x minimum must be a valid decimal number.\n", "The y minimum must be a valid decimal number.\n",
    "The x maximum must be a valid decimal number.\n", "The y maximum must be a valid decimal number.\n"};

}  // namespace

// Reads a bounds sender's value and press state; answers false (after the
// report and the field's restore) when the value is not usable.
static bool hke_geo_read_bounds_sender(HKE_Graphic_Geometry_Editor *editor, ZQ_Root *sender, const HKE_Geo_Sender &s,
                                       const char *message, double *value, bool *press, bool *release,
                                       ZQ_Root *report_field) {
  uint32_t status = 0;
  bool bad = false;
  // A stepper drag arrives as several calls, and the event kind tells which of them is the press
  // and which the release. Steps in between are neither.
  if (s.is_stepper) {
    auto *stepper = hke_geo_as<HK_Stepper_Behavior>(sender);
    *value = stepper ? stepper->get_HK_control_value() : NAN;
    status = stepper ? stepper->get_HK_change_kind() : 0;
    const uint32_t kind = stepper ? stepper->get_HK_event_kind() : 0;
    *press = hke_geo_is_press(kind);
    *release = hke_geo_is_release(kind);
  } else {
    // A typed value is a complete change in one call, so it counts as press and release together.
    // That keeps hke_geo_commit_frame from starting a drag for it.
    KOI_Text_Field *field = hke_geo_field(sender);
    *value = field ? field->KOI_double_value() : NAN;
    status = field ? hke_geo_formatter_status(field->get_KOI_formatter()) : 0;
    *press = *release = true;
    bad = !std::isfinite(*value);
  }
  // Status 101 is only a warning, as in hke_geo_check_value, so a number outside the recommended
  // range is still accepted. Any other non-zero status refuses the entry.
  if (bad || (status != 0 && status != 101)) {
    hke_geo_report(editor->get_KOT_user_facility(), message, report_field);
    // Only the controls of the failing kind are restored: kind 3 gives mask 8, the y maximum. What
    // stands in the other fields is kept.
    editor->HKE_refresh_bounds_fields(1u << s.kind);
    return false;
  }
  return true;
}

// The reference rectangle as the fields show it (tile-local in tile mode
// 2, in user units): what a field the template lacks stands for.
static KOT_Rectangle hke_geo_shown_reference(HKE_Graphic_Geometry_Editor *editor) {
  // This must follow the same steps as HKE_refresh_bounds_fields. Callers mix these numbers with
  // field values and multiply both by the scale, so a value in other units would distort the
  // frame.
  if (!editor->bounds_part) return KOT_Rectangle{};
  const KOT_Rectangle reference = editor->bounds_part->get_KOT_reference_rectangle();
  KOT_Point min = reference.minimum, max = reference.maximum;
  if (editor->tile_coordinate_mode == HKE_TILE_LOCAL_MODE) {
    if (KOT_Print_Info *info = hke_geo_print_info(editor->edited_document)) {
      min = KOT_point_in_tile(info, min.x, min.y);
      max = KOT_point_in_tile(info, max.x, max.y);
    }
  }
  const HKE_Geo_Scale scale = hke_geo_scale_of(editor->owner_graphic);
  return KOT_Rectangle{{min.x / scale.x, min.y / scale.y}, {max.x / scale.x, max.y / scale.y}};
}

// Steps shared by the edge and size changes: one history entry per drag
// (at its first step), the new frame, the refresh and, when a corner's
// tile or visibility changed, the relabelling.
static void hke_geo_commit_frame(HKE_Graphic_Geometry_Editor *editor, KOT_Rectangle frame, bool press, bool release,
                                 ZQ_Root *sender, const HKE_Geo_Sender &s) {
  // The flag is set while a drag is under way, so later steps of the drag skip this block and add
  // no further history entry. Type and label are put in place before HKE_begin_change opens the
  // change.
  if (!editor->continuous_stroke_change) {
    editor->history_type = k_hke_geo_history_geometry;
    ZQ_Ref<KOF_Widestring> label = hke_geo_wide("Reference Bounds");
    editor->history_label->KOF_widestring_copy_from(label.get());
    editor->HKE_begin_change();
  }
  KOT_Graphic_Edit *edit = editor->edit_part;
  // In a drag, the press sets the flag and hides the selection, the steps between touch neither,
  // and the release clears the flag and shows the selection again. A typed value has both press
  // and release set while the flag is clear, so it passes through neither branch.
  if (press && !release) {
    editor->continuous_stroke_change = 1;
    if (edit) edit->set_KOT_does_show_selection(0);
  } else if (release && editor->continuous_stroke_change) {
    editor->continuous_stroke_change = 0;
    if (edit) edit->set_KOT_does_show_selection(1);
  }
  if (editor->frame_adapter) editor->frame_adapter->HK_adapter_set_frame(frame);
  editor->HKE_end_change();
  // All six are reloaded because moving one edge also alters a size or the other edge. Reading
  // back from the bounds part shows the frame as it now stands, not as it was typed.
  editor->HKE_refresh_all_bounds_fields();
  // What follows, down to the navigator refresh, depends on the corner states and is needed only
  // when one of them changed.
  if (!editor->HKE_update_tile_state()) return;
  editor->HKE_update_bounds_labels();
  // The range of an edge stepper depends on its corner's tile and so has to be set anew after the
  // corner crossed into another one.
  if (s.is_stepper) editor->HKE_configure_bounds_stepper(s.kind);
  // Only a stepper can have a selector panel open. For a typed value the pointer is null, the cast
  // yields null and the panel part is skipped.
  HK_Control_Qualifier *stepper = s.is_stepper ? hke_geo_behaviour(sender) : nullptr;
  auto *panel = dynamic_cast<KOT_Selector_Panel *>(stepper ? stepper->get_HK_pending_selector() : nullptr);
  if (panel) {
    panel->KOT_update_labels();
    const bool x = hke_geo_is_x_kind(s.kind);
    // The wording follows what HKE_update_tile_state compared: tile numbers when tiled, otherwise
    // whether the corners lie in the view.
    const char *message = editor->is_tiled ? (x ? " The x tile index changed." : " The y tile index changed.")
                                           : (x ? " The x value visibility changed." : " The y value visibility changed.");
    ZQ_Ref<KOF_Widestring> text = hke_geo_wide(message);
    // The message is sent by selector after a check, so a panel without that method still gets its
    // labels updated.
    if (panel->KOF_responds_to_selector(ZQ_SEL("HK_set_selector_message:")))
      panel->KOF_perform_selector_with_object(ZQ_SEL("HK_set_selector_message:"), text.get());
  }
  hke_geo_refresh_navigator(editor->edited_document);
}

void HKE_Graphic_Geometry_Editor::HKE_minimum_changed(ZQ_Root *sender) {
  const HKE_Geo_Sender s = hke_geo_bounds_sender(this, sender);
  // This lets through kinds 0 and 1 and also turns away 6, the answer for an unknown sender,
  // before the kind indexes the two arrays below.
  if (s.kind > HKE_BOUNDS_MIN_Y) return;
  ZQ_Root *const report_fields[2] = {minimum_x_text_field, minimum_y_text_field};
  double v = 0;
  bool press = true, release = true;
  if (!hke_geo_read_bounds_sender(this, sender, s, k_hke_geo_edge_errors[s.kind], &v, &press, &release,
                                  report_fields[s.kind]))
    return;
  // The answer 1 means that a problem was found and already reported, so nothing more is said here
  // and the frame stays unchanged.
  if (HKE_validate_bounds_fields(sender)) return;
  const HKE_Geo_Scale scale = hke_geo_scale_of(owner_graphic);
  const KOT_Rectangle shown = hke_geo_shown_reference(this);
  // The coordinate that was not edited comes from its own field, or from the shown rectangle when
  // there is no such field. Both are in shown units, so the point can be scaled as a whole
  // afterwards.
  KOT_Point changed = s.kind == HKE_BOUNDS_MIN_X ? KOT_Point{v, hke_geo_field_value(minimum_y_text_field, shown.minimum.y)}
                                                 : KOT_Point{hke_geo_field_value(minimum_x_text_field, shown.minimum.x), v};
  changed = {changed.x * scale.x, changed.y * scale.y};
  KOT_Print_Info *info = hke_geo_print_info(edited_document);
  const bool local = tile_coordinate_mode == HKE_TILE_LOCAL_MODE && info;
  // Local values count from the tile's own origin and must return to page coordinates before they
  // form a frame. Scaling comes first because tiles are measured in reference units: 1 typed with
  // a factor of 72 is 72, which is 684 on the page in a tile that begins at 612.
  if (local && lower_left_tile != HKE_TILE_OFF) KOT_move_point_into_tile(&changed, uint32_t(lower_left_tile), info);
  KOT_Point opposite;
  // With maximum fields the opposite corner stays put and the size changes: a minimum moved from
  // 10 to 20 against a maximum of 50 leaves a width of 30. Without them the size is kept and the
  // graphic moves, so the maximum becomes 60.
  if (maximum_x_text_field && maximum_y_text_field) {
    opposite = {hke_geo_field_value(maximum_x_text_field) * scale.x, hke_geo_field_value(maximum_y_text_field) * scale.y};
    if (local && upper_right_tile != HKE_TILE_OFF) KOT_move_point_into_tile(&opposite, uint32_t(upper_right_tile), info);
  } else {
    opposite = {changed.x + hke_geo_field_value(width_text_field, shown.maximum.x - shown.minimum.x) * scale.x,
                changed.y + hke_geo_field_value(height_text_field, shown.maximum.y - shown.minimum.y) * scale.y};
  }
  // The corners are sorted so that the frame has its minimum below its maximum even if they arrive
  // crossed: 60 and 50 give a frame from 50 to 60.
  const KOT_Rectangle frame = {{std::fmin(changed.x, opposite.x), std::fmin(changed.y, opposite.y)},
                               {std::fmax(changed.x, opposite.x), std::fmax(changed.y, opposite.y)}};
  hke_geo_commit_frame(this, frame, press, release, sender, s);
}

void HKE_Graphic_Geometry_Editor::HKE_maximum_changed(ZQ_Root *sender) {
  const HKE_Geo_Sender s = hke_geo_bounds_sender(this, sender);
  // Only kinds 2 and 3 go on, which keeps the index into the edge messages within its four
  // entries.
  if (s.kind != HKE_BOUNDS_MAX_X && s.kind != HKE_BOUNDS_MAX_Y) return;
  ZQ_Root *report_field = s.kind == HKE_BOUNDS_MAX_X ? maximum_x_text_field : maximum_y_text_field;
  double v = 0;
  bool press = true, release = true;
  if (!hke_geo_read_bounds_sender(this, sender, s, k_hke_geo_edge_errors[s.kind], &v, &press, &release, report_field))
    return;
  if (HKE_validate_bounds_fields(sender)) return;
  const HKE_Geo_Scale scale = hke_geo_scale_of(owner_graphic);
  const KOT_Rectangle shown = hke_geo_shown_reference(this);
  KOT_Point changed = s.kind == HKE_BOUNDS_MAX_X ? KOT_Point{v, hke_geo_field_value(maximum_y_text_field, shown.maximum.y)}
                                                 : KOT_Point{hke_geo_field_value(maximum_x_text_field, shown.maximum.x), v};
  changed = {changed.x * scale.x, changed.y * scale.y};
  KOT_Print_Info *info = hke_geo_print_info(edited_document);
  const bool local = tile_coordinate_mode == HKE_TILE_LOCAL_MODE && info;
  // The mirror of HKE_minimum_changed: the edited corner is now the upper right one and uses that
  // corner's tile, while the minimum fields below use the lower left tile.
  if (local && upper_right_tile != HKE_TILE_OFF) KOT_move_point_into_tile(&changed, uint32_t(upper_right_tile), info);
  KOT_Point opposite;
  // With minimum fields the lower left corner stays and the size changes. Without them the size is
  // kept: a maximum moved from 50 to 60 at width 40 puts the minimum at 20. The changed point is
  // already in page coordinates there, so the result needs no tile step.
  if (minimum_x_text_field && minimum_y_text_field) {
    opposite = {hke_geo_field_value(minimum_x_text_field) * scale.x, hke_geo_field_value(minimum_y_text_field) * scale.y};
    if (local && lower_left_tile != HKE_TILE_OFF) KOT_move_point_into_tile(&opposite, uint32_t(lower_left_tile), info);
  } else {
    opposite = {changed.x - hke_geo_field_value(width_text_field, shown.maximum.x - shown.minimum.x) * scale.x,
                changed.y - hke_geo_field_value(height_text_field, shown.maximum.y - shown.minimum.y) * scale.y};
  }
  const KOT_Rectangle frame = {{std::fmin(changed.x, opposite.x), std::fmin(changed.y, opposite.y)},
                               {std::fmax(changed.x, opposite.x), std::fmax(changed.y, opposite.y)}};
  hke_geo_commit_frame(this, frame, press, release, sender, s);
}

void HKE_Graphic_Geometry_Editor::HKE_size_changed(ZQ_Root *sender) {
  const HKE_Geo_Sender s = hke_geo_bounds_sender(this, sender);
  if (s.kind != HKE_BOUNDS_WIDTH && s.kind != HKE_BOUNDS_HEIGHT) return;
  const bool width_sender = s.kind == HKE_BOUNDS_WIDTH;
  double v = 0;
  bool press = true, release = true;
  if (!hke_geo_read_bounds_sender(this, sender, s,
                                  width_sender ? "The width must be a valid positive decimal number.\n"
                                               : "The height must be a valid positive decimal number.\n",
                                  &v, &press, &release, width_sender ? width_text_field : height_text_field))
    return;
  if (HKE_validate_bounds_fields(sender)) return;
  const HKE_Geo_Scale scale = hke_geo_scale_of(owner_graphic);
  const KOT_Rectangle shown = hke_geo_shown_reference(this);
  // Only the edited dimension takes the new value; the other is read from its field or the shown
  // rectangle. Both are brought to reference units here because the aspect step compares them with
  // the reference size.
  double width = (width_sender ? v : hke_geo_field_value(width_text_field, shown.maximum.x - shown.minimum.x)) * scale.x;
  double height = (width_sender ? hke_geo_field_value(height_text_field, shown.maximum.y - shown.minimum.y) : v) * scale.y;
  const KOT_Rectangle reference = bounds_part ? bounds_part->get_KOT_reference_rectangle() : KOT_Rectangle{};
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  const uint32_t aspect = edit ? edit->get_HK_maintain_aspect_type() : 0;
  // The aspect rule may rewrite both dimensions through the pointers, starting from the present
  // size and from which of the two was edited. If it refuses, nothing is committed and the fields
  // return to the present bounds.
  if (!HKE_apply_aspect_mode(aspect, width_sender, reference.maximum.x - reference.minimum.x,
                             reference.maximum.y - reference.minimum.y, &width, &height)) {
    HKE_refresh_all_bounds_fields();
    return;
  }
  // A size change holds the minimum corner and moves the maximum: with the x minimum at 10, a
  // width of 150 ends at 160. The minimum fields, when both exist, take precedence over the
  // reference rectangle and go through the same scaling and tile step as in HKE_minimum_changed.
  KOT_Point min = reference.minimum;
  if (minimum_x_text_field && minimum_y_text_field) {
    min = {hke_geo_field_value(minimum_x_text_field) * scale.x, hke_geo_field_value(minimum_y_text_field) * scale.y};
    KOT_Print_Info *info = hke_geo_print_info(edited_document);
    if (tile_coordinate_mode == HKE_TILE_LOCAL_MODE && info && lower_left_tile != HKE_TILE_OFF)
      KOT_move_point_into_tile(&min, uint32_t(lower_left_tile), info);
  }
  const KOT_Rectangle frame = {min, {min.x + width, min.y + height}};
  hke_geo_commit_frame(this, frame, press, release, sender, s);
}

// Checks all the fields together, not just the sender, so a bad entry left in another field also
// stops the change. Note the sense of the answer: 1 means that a problem was reported, 0 that the
// change may go on.
uint8_t HKE_Graphic_Geometry_Editor::HKE_validate_bounds_fields(ZQ_Root *sender) {
  ZQ_Root *const fields[6] = {minimum_x_text_field, minimum_y_text_field, maximum_x_text_field,
                              maximum_y_text_field, width_text_field,     height_text_field};
  HKE_Bounds_Entry entry;
  for (uint32_t kind = 0; kind < 6; ++kind) {
    // A field the template lacks is marked absent, and its 0 is a filler, not an entry.
    entry.present[kind] = fields[kind] != nullptr;
    entry.value[kind] = fields[kind] ? hke_geo_field_value(fields[kind]) : 0;
  }
  // The failing mask has the same layout as that of HKE_refresh_bounds_fields, bit k for kind k.
  uint32_t failing = 0;
  const std::string message = HKE_bounds_problems(entry, &failing);
  if (message.empty()) return 0;
  ZQ_Root *at = nullptr;
  const KOT_Rectangle reference = bounds_part ? bounds_part->get_KOT_reference_rectangle() : KOT_Rectangle{};
  const double current[6] = {reference.minimum.x, reference.minimum.y, reference.maximum.x, reference.maximum.y,
                             reference.maximum.x - reference.minimum.x, reference.maximum.y - reference.minimum.y};
  for (uint32_t kind = 0; kind < 6; ++kind) {
    if (!(failing & (1u << kind))) continue;
    at = fields[kind];
    if (fields[kind] == sender && !std::isfinite(entry.value[kind])) {
      if (KOI_Text_Field *field = hke_geo_field(sender)) field->KOI_update_to_double_value(current[kind]);
    }
  }
  // The loop above leaves the last failing field as the place of the report. If the field being
  // edited is among the failing ones, it takes over, so the user is pointed to what was just
  // typed.
  for (uint32_t kind = 0; kind < 6; ++kind)
    if ((failing & (1u << kind)) && fields[kind] == sender) at = sender;
  hke_geo_report(get_KOT_user_facility(), message, at);
  return 1;
}

namespace {

// A bounds control's kind and validator: the six fields (their formatter),
// then the six steppers (their behaviour's formatter).
struct HKE_Geo_Validated {
  uint32_t kind = 6;
  ZQ_Root *validator = nullptr;
};

}  // namespace

static HKE_Geo_Validated hke_geo_validated(HKE_Graphic_Geometry_Editor *editor, ZQ_Root *control) {
  HKE_Geo_Validated found;
  const HKE_Geo_Sender s = hke_geo_bounds_sender(editor, control);
  if (s.kind >= 6) return found;
  // The kind is set even if the control turns out to have no formatter, so callers have to check
  // the validator as well as the kind.
  found.kind = s.kind;
  if (s.is_stepper) {
    HK_Control_Qualifier *stepper = hke_geo_behaviour(control);
    found.validator = stepper ? stepper->get_HK_formatter() : nullptr;
  } else if (KOI_Text_Field *field = hke_geo_field(control)) {
    found.validator = field->get_KOI_formatter();
  }
  return found;
}

namespace {

// Checks a value typed into a bounds control: 0 fine, 101 a warning (off
// the tile, or beyond 16000 points), 201 not a number.
uint32_t hke_geo_check_value(HKE_Graphic_Geometry_Editor *editor, uint32_t kind, double v) {
  if (!std::isfinite(v)) return KOT_VALIDATION_INVALID;
  const HKE_Geo_Scale scale = hke_geo_scale_of(editor->owner_graphic);
  // From here on the value is in reference units, the units of the tile size and the input of the
  // mapping.
  if (scale.present) v *= hke_geo_is_x_kind(kind) ? scale.x : scale.y;
  KOT_Print_Info *info = hke_geo_print_info(editor->edited_document);
  // Only edges have a tile-local position; sizes go straight to the limits below. Both ends are
  // allowed: in a tile 612 wide, 612 passes and 613 gives the warning.
  if (editor->tile_coordinate_mode == HKE_TILE_LOCAL_MODE && kind < 4 && info) {
    const KOT_Point tile = info->get_KOT_tile_size();
    if (v < 0 || v > (hke_geo_is_x_kind(kind) ? tile.x : tile.y)) return 101;
  }
  auto *mapping = reinterpret_cast<HK_Coordinate_Mapping *>(editor->coordinate_mapping);
  // The mapping works on a point, so the value is put into both coordinates and only the one for
  // this kind's axis is read back.
  KOG_Point point = {v, v};
  if (kind < 4) {
    if (mapping) mapping->HK_point_to_view(&point);
    const double m = hke_geo_is_x_kind(kind) ? point.x : point.y;
    // The value was finite before the mapping, so NaN here means that these coordinates have no
    // position for it. It is tested first because NaN would pass both limit comparisons as fine.
    if (std::isnan(m)) return KOT_VALIDATION_INVALID;
    // The limit applies after the mapping, not to the typed number: without a mapping, 400 typed
    // with a factor of 72 is 28800 points and gives the warning.
    return m < -HKE_BOUNDS_STEPPER_LIMIT || m > HKE_BOUNDS_STEPPER_LIMIT ? 101 : 0;
  }
  // A size is a distance, so it is only scaled to the view and does not take on the mapping's
  // origin as an edge does.
  if (mapping) mapping->HK_scale_size_to_view(&point);
  const double m = kind == HKE_BOUNDS_WIDTH ? point.x : point.y;
  // Written as a negated comparison so that NaN is refused together with negative sizes; a plain
  // test for less than zero would let NaN through. Zero is accepted.
  if (!(m >= 0)) return KOT_VALIDATION_INVALID;
  return m > HKE_BOUNDS_STEPPER_LIMIT ? 101 : 0;
}

}  // namespace

uint32_t HKE_Graphic_Geometry_Editor::KOT_check_input_control(KOF_Widestring *input, ZQ_Root *control) {
  const HKE_Geo_Validated found = hke_geo_validated(this, control);
  auto *validator = dynamic_cast<KOT_Validator *>(found.validator);
  // A control without a validator is a set-up mistake and not the user's, so it is noted on the
  // console and the input is let through with 0.
  if (found.kind >= 6 || !validator) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_check_input:control:"), this, KOF_C_String{"The formatter must be assigned.", 30});
    return 0;
  }
  const uint32_t status = hke_geo_formatter_status(found.validator);
  // The formatter's own verdict comes first. If it already objects, its status is passed on
  // unchanged and the value is not checked against tile and limits.
  if (status != 0) return status;
  return hke_geo_check_value(this, found.kind, validator->KOT_double_value_of_input(input));
}

void HKE_Graphic_Geometry_Editor::KOT_describe_input_problem_control(KOF_Widestring *message, ZQ_Root *control) {
  if (!message) return;
  const HKE_Geo_Validated found = hke_geo_validated(this, control);
  auto *validator = dynamic_cast<KOT_Validator *>(found.validator);
  auto *formatter = dynamic_cast<KOF_Number_Formatter *>(found.validator);
  std::string text;
  if (found.kind >= 6 || !validator) {
    text = "The formatter is not assigned.";
  } else {
    // The typed text is not handed to this method, so the value is worked out again from the
    // formatter's result text and checked anew. Its checks must therefore agree with those of
    // KOT_check_input_control.
    const double v = validator->KOT_double_value_of_input(formatter ? formatter->get_KOF_result_text() : nullptr);
    const uint32_t status = hke_geo_check_value(this, found.kind, v);
    const bool x = hke_geo_is_x_kind(found.kind);
    KOT_Print_Info *info = hke_geo_print_info(edited_document);
    if (!std::isfinite(v)) {
      text = "The value must be a valid number.";
    } else if (status == 0) {
      text.clear();
    } else if (tile_coordinate_mode == HKE_TILE_LOCAL_MODE && found.kind < 4 && info) {
      // Indexed by kind, which the condition above limits to the four edges.
      static const char *const k_off_tile[4] = {
          "The x minimum is transitioning off the current tile.", "The y minimum is transitioning off the current tile.",
          "The x maximum is transitioning off the current tile.", "The y maximum is transitioning off the current tile."};
      text = k_off_tile[found.kind];
    } else if (found.kind < 4) {
      // An invalid value is told what it must be, while the 101 warning is worded as a
      // recommendation, since such a value can still be committed.
      text = status == KOT_VALIDATION_INVALID
                 ? (x ? "The x value must be a valid number (typically between -16000 to 16000 points)."
                      : "The y value must be a valid number (typically between -16000 to 16000 points).")
                 : (x ? "Recommending that the x value be between -16000 to 16000 points."
                      : "Recommending that the y value be between -16000 to 16000 points.");
    } else if (found.kind == HKE_BOUNDS_WIDTH) {
      text = status == KOT_VALIDATION_INVALID
                 ? "The width must be a valid positive number (typically between 0 to 16000 points)."
                 : "Recommending that the width be between 0 to 16000 points.";
    } else {
      text = status == KOT_VALIDATION_INVALID
                 ? "The height must be a valid positive number (typically between 0 to 16000 points)."
                 : "Recommending that the height be between 0 to 16000 points.";
    }
  }
  // With nothing to say, the caller's message keeps its former text and is not blanked.
  if (text.empty()) return;
  ZQ_Ref<KOF_Widestring> wide = hke_geo_wide(text);
  message->KOF_widestring_copy_from(wide.get());
}
