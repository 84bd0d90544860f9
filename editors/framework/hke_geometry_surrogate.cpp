/*
 * Drives the panel that edits the position, size, rotation, flips, path direction, order, lock and
 * link of the graphics in one list. Attaching stores the parts of the edited object and its layer
 * and works out which graphics may be changed; later loops over the list skip the others. A
 * refresh reads the list's bounds and shows them in display units, while a control's action turns
 * its values back into layer units and hands them to the graphics. The actions open a change
 * bracket first, which records history, and close it through the host afterwards. Frames,
 * rotations and flips go through one shared adapter that is bound to a single graphic at a time.
 */
#include "editors/framework/hke_geometry_surrogate.h"

#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_bounds_fields.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_last_state_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/text/kof_units.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

ZQ_DEFINE_CLASS(HKE_Graphic_Geometry_Editor_Surrogate, HKE_Editor_Surrogate, {}, {})

namespace {

// The dial event kind that ends a rotation drag.
constexpr uint32_t k_hke_gsur_release = 6;
// Passed as the history type when an action changes geometry. It has to be stored in history_type
// before HKE_begin_panel_change, which uses it once and then sets the member back to 1.
constexpr int32_t k_hke_gsur_history_geometry = 13;

// Indexed by the host's edit scope, with entry 0 for a scope outside 1 to 5. The trailing space
// lets an action name be appended directly: scope 2 and "Bounds" give "Selection Bounds".
const char *const k_hke_gsur_scope_words[] = {"Unknown ", "All ", "Selection ", "Draw ", "Source ", "Group "};
// Runs parallel to the buttons array in HKE_panel_order_pressed, whose index picks the label, so
// the two must be reordered together.
const char *const k_hke_gsur_order_labels[] = {"Order Forward", "Order Front", "Order Backward",
                                          "Order Back",    "Lock",        "Draw Link"};

// An outlet that is no control gives NAN rather than 0, so the finite tests in the callers can
// tell it from a real zero.
double hke_gsur_field_value(ZQ_Root *field) {
  auto *control = dynamic_cast<KOI_Control *>(field);
  return control ? control->KOI_double_value() : NAN;
}

// A stepper's number lives in its behaviour object, not in the outlet itself. NAN is the answer
// when the outlet has no stepper behaviour.
double hke_gsur_stepper_value(ZQ_Root *stepper) {
  auto *behaviour = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(stepper));
  return behaviour ? behaviour->get_HK_control_value() : NAN;
}

KOT_Point hke_gsur_centre(KOT_Rectangle r) {
  return KOT_Point{(r.minimum.x + r.maximum.x) * 0.5, (r.minimum.y + r.maximum.y) * 0.5};
}

}  // namespace

// ---- Creation ----

HKE_Editor_Surrogate *HKE_Graphic_Geometry_Editor_Surrogate::HKE_surrogate_for_editor_index(HKE_Editor *host,
                                                                                          uint32_t index) {
  // The shared factory is given this class's own record, so it can create the surrogate by class.
  return HKE_surrogate_of_class_for_editor_index(KOF_class_record(), host, index);
}

// Builds the objects the surrogate owns and puts the change state at rest: no rotation under way,
// history type 1, nothing recorded and units with code 0. The geometry actions use the adapter and
// the arrays without a null check, so this has to run before any of them.
HKE_Graphic_Geometry_Editor_Surrogate *HKE_Graphic_Geometry_Editor_Surrogate::HKE_init_with_editor_index(
    HKE_Editor *host, uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // Each owned member is released before it is replaced, so running init a second time does not
  // leak the earlier object.
  ZQ_RELEASE(restriction_flags);
  restriction_flags = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init());
  ZQ_RELEASE(rotation_centres);
  rotation_centres = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
  ZQ_RELEASE(frame_adapter);
  frame_adapter = (new HK_Frame_Geometry_Adapter)->KOF_init();
  if (frame_adapter) frame_adapter->set_HK_adapter_pulls_draw_data(1);
  ZQ_RELEASE(scope_prefix);
  scope_prefix = (new KOF_Widestring)->KOF_init_with_capacity(32);
  // Null when the host is not a graphic editor. The scope then reads as 0, and the change bracket
  // skips both the history block and the host calls.
  graphic_host = dynamic_cast<HKE_Graphic_Editor *>(host);
  last_angle = 0;
  rotation_in_progress = 0;
  history_type = 1;
  history_recorded = 0;
  unrestricted_count = 0;
  x_unit = y_unit = KOF_Unit{0, 0};
  return this;
}

HKE_Graphic_Geometry_Editor_Surrogate::~HKE_Graphic_Geometry_Editor_Surrogate() {
  // Only the four objects made in init are released here. The attached graphics, parts and list
  // are not, so they must not be released as if this class had created them.
  ZQ_RELEASE(frame_adapter);
  ZQ_RELEASE(restriction_flags);
  ZQ_RELEASE(rotation_centres);
  ZQ_RELEASE(scope_prefix);
}

// ---- Helpers ----

uint32_t HKE_Graphic_Geometry_Editor_Surrogate::graphic_count() const {
  // Zero without a list, which lets the loops over graphics run without testing the list
  // themselves.
  return graphic_list ? graphic_list->get_HK_graphic_count() : 0;
}

KOT_Graphic_Master *HKE_Graphic_Geometry_Editor_Surrogate::graphic_at(uint32_t index) const {
  return graphic_list ? graphic_list->HK_graphic_at_index(index) : nullptr;
}

// The flag is 1 for a graphic that may be changed, the reverse of what the array's name suggests.
// An index beyond the flags, as when the list has grown since they were computed, counts as
// restricted, and so does a null graphic; callers may therefore use graphic_at(index) without a
// test once this returns true.
bool HKE_Graphic_Geometry_Editor_Surrogate::is_unrestricted(uint32_t index) const {
  return restriction_flags && index < restriction_flags->length && restriction_flags->elements[index] != 0 &&
         graphic_at(index) != nullptr;
}

// Gives the factors between layer units and display units: divide by them to show a value,
// multiply to store one. The snap steps come back already in display units, so a step of 36 with a
// factor of 72 becomes 0.5. Without a readout on the layer the result is false and all four values
// are 1, which callers can use as they are.
bool HKE_Graphic_Geometry_Editor_Surrogate::unit_scale(double *x_scale, double *y_scale, double *x_step,
                                                        double *y_step) const {
  *x_scale = *y_scale = *x_step = *y_step = 1;
  auto *layer_edit = owner_layer ? dynamic_cast<HK_Layer_Edit_Interface *>(owner_layer->edit_part) : nullptr;
  HK_Position_Readout *record = layer_edit ? layer_edit->get_HK_unit_scale() : nullptr;
  if (!record) return false;
  // A factor of zero or one that is not finite is replaced by 1 below, because callers divide by
  // it and the snap steps are divided by it too.
  const double xs = record->get_HK_x_display_factor();
  const double ys = record->get_HK_y_display_factor();
  *x_scale = xs != 0 && std::isfinite(xs) ? xs : 1;
  *y_scale = ys != 0 && std::isfinite(ys) ? ys : 1;
  *x_step = record->get_HK_x_snap_step() / *x_scale;
  *y_step = record->get_HK_y_snap_step() / *y_scale;
  return true;
}

// The union of the list's reference rectangles in display units: with a factor of 72, edges at 144
// and 360 read 2 and 5. It takes the union as the list holds it, so a caller that needs fresh
// numbers must have the list recompute its bounds first.
KOT_Rectangle HKE_Graphic_Geometry_Editor_Surrogate::scaled_bounds() const {
  KOT_Rectangle r = graphic_list ? graphic_list->get_HK_union_reference_rect() : KOT_Rectangle{};
  double xs, ys, xstep, ystep;
  unit_scale(&xs, &ys, &xstep, &ystep);
  r.minimum.x /= xs;
  r.maximum.x /= xs;
  r.minimum.y /= ys;
  r.maximum.y /= ys;
  return r;
}

uint32_t HKE_Graphic_Geometry_Editor_Surrogate::host_scope() const {
  // Scope 0 stands for no graphic host. HKE_panel_order_pressed does nothing for it, and the
  // history label then begins with "Unknown ".
  return graphic_host ? graphic_host->get_HKE_edit_scope() : 0;
}

uint32_t HKE_Graphic_Geometry_Editor_Surrogate::host_attachment_kind() const {
  return host_editor ? host_editor->get_KOT_attachment_kind() : 0;
}

void HKE_Graphic_Geometry_Editor_Surrogate::report(const char *message, ZQ_Root *view) {
  HKE_report_message(user_facility, message, view);
}

// Expects layer units, so callers multiply by the display factors first. Each unrestricted graphic
// receives this same frame; it is not divided among them or scaled to their old sizes.
void HKE_Graphic_Geometry_Editor_Surrogate::give_frame(KOT_Rectangle frame) {
  for (uint32_t i = 0; i < graphic_count(); ++i) {
    if (!is_unrestricted(i)) continue;
    frame_adapter->HK_bind_to_graphic(graphic_at(i));
    frame_adapter->HK_adapter_set_frame(frame);
  }
  // Unbinding leaves the shared adapter without a graphic between actions, so it does not go on
  // pointing at one that may go away.
  frame_adapter->HK_bind_to_graphic(nullptr);
}

// ---- Attaching ----

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_attach_to_object_owner_graphic_list_editor(ZQ_Root *object,
                                                                                          ZQ_Root *owner,
                                                                                          ZQ_Root *list,
                                                                                          ZQ_Root *host) {
  // The order matters here. The list, the graphic host and the source part must be set before the
  // scope is read and the restrictions are computed, since both work from these members. An
  // object, owner or host of another class simply becomes null, and the parts derived from it
  // follow.
  auto *host_inspector = dynamic_cast<HKE_Editor *>(host);
  set_HKE_host_editor(host_inspector);
  edited_object = dynamic_cast<KOT_Graphic_Master *>(object);
  owner_layer = dynamic_cast<KOT_Graphic_Master *>(owner);
  graphic_list = dynamic_cast<HK_Graphic_List *>(list);
  graphic_host = dynamic_cast<HKE_Graphic_Editor *>(host);
  const uint32_t scope = host_scope();
  bounds_part = edited_object ? edited_object->get_KOT_bounds_part() : nullptr;
  name_part = edited_object ? edited_object->get_KOT_name_part() : nullptr;
  source_part = edited_object ? edited_object->get_KOT_source_part() : nullptr;
  draw_part = edited_object ? edited_object->get_HK_draw_part() : nullptr;
  container_part = edited_object ? edited_object->get_KOT_container_part() : nullptr;
  edit_part = edited_object ? edited_object->get_KOT_edit_part() : nullptr;
  // The edited object's own draw part supplies the coordinate mapping when it has one; otherwise
  // the owner layer's draw part does.
  KOT_Graphic_Draw *mapping_draw = draw_part ? draw_part : (owner_layer ? owner_layer->get_HK_draw_part() : nullptr);
  auto *engine_draw = dynamic_cast<HK_Graphic_Draw *>(mapping_draw);
  coordinate_mapping = engine_draw ? reinterpret_cast<ZQ_Root *>(engine_draw->get_HK_coordinate_mapping()) : nullptr;
  // Needs graphic_list and source_part from the new attachment. Run any earlier, it would build
  // flags for the previous list.
  HKE_compute_restrictions();
  widget = owner_layer ? owner_layer->get_KOT_widget() : nullptr;
  auto *view = dynamic_cast<KOT_View_Master *>(widget);
  page_layer = view ? view->get_KOT_page_layer() : nullptr;
  edited_document = page_layer ? page_layer->get_KOT_document() : nullptr;
  // A graphic left bound from the previous attachment must not receive the next frame or rotation.
  if (frame_adapter) frame_adapter->HK_bind_to_graphic(nullptr);
  // A drag does not carry over to another object: the next dial event starts afresh, with new
  // centres and angles measured from 0.
  rotation_in_progress = 0;
  continuous_color_change = 0;
  last_angle = 0;
  // The label object comes from the host and is shared with it. The actions fill it only when it
  // is empty, so a name placed there beforehand is kept.
  history_label = graphic_host ? graphic_host->get_HKE_history_label() : nullptr;
  // A scope outside 1 to 5 falls back to entry 0, "Unknown ".
  if (scope_prefix) scope_prefix->KOF_set_from_utf8(k_hke_gsur_scope_words[scope >= 1 && scope <= 5 ? scope : 0]);
}

// Rebuilds one flag per graphic, in list order, and counts the unrestricted ones. The arranger of
// the edited object's source decides for each graphic; with no arranger nothing is restricted.
void HKE_Graphic_Geometry_Editor_Surrogate::HKE_compute_restrictions() {
  restriction_flags->KOF_remove_all_elements();
  unrestricted_count = 0;
  KOT_Arranger *arranger = source_part ? source_part->get_KOT_arranger() : nullptr;
  for (uint32_t i = 0; i < graphic_count(); ++i) {
    uint8_t restricted = 0;
    // A send that returns false also counts as restricted, so an arranger that does not answer the
    // question leaves its graphics unchanged.
    if (arranger && !HK_panel_send<uint8_t>(arranger, "KOT_restricts_graphic:", &restricted,
                                            static_cast<ZQ_Root *>(graphic_at(i))))
      restricted = 1;
    // The answer is stored inverted: restricted gives 0, unrestricted gives 1. is_unrestricted
    // depends on this.
    restriction_flags->KOF_unsigned_array_append_element(restricted ? 0 : 1);
    if (!restricted) ++unrestricted_count;
  }
}

void HKE_Graphic_Geometry_Editor_Surrogate::set_HKE_graphic_list(ZQ_Root *list) {
  graphic_list = dynamic_cast<HK_Graphic_List *>(list);
  // The flags are indexed like the list, so without an arranger they are rebuilt to fit the new
  // list's length. With an arranger, those worked out when attaching stay in force.
  if (!source_part || !source_part->get_KOT_arranger()) HKE_compute_restrictions();
}

// ---- Set-up ----

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  // The strings are the registration names that tie the panel's controls to these members. A text
  // field and the steppers or dial for the same value share one action, which compares its sender
  // with the outlets to learn which was used. Labels carry no action.
  KOT_Component_Registry *r = control_registry;
  HK_register_panel_outlet(r, "layer_ordering_label", &layer_ordering_label, nullptr);
  HK_register_panel_outlet(r, "order_forward_button", &order_forward_button, "HKE_panel_order_pressed:");
  HK_register_panel_outlet(r, "order_front_button", &order_front_button, "HKE_panel_order_pressed:");
  HK_register_panel_outlet(r, "order_backward_button", &order_backward_button, "HKE_panel_order_pressed:");
  HK_register_panel_outlet(r, "order_back_button", &order_back_button, "HKE_panel_order_pressed:");
  HK_register_panel_outlet(r, "lock_button", &lock_button, "HKE_panel_order_pressed:");
  HK_register_panel_outlet(r, "draw_link_button", &draw_link_button, "HKE_panel_order_pressed:");
  HK_register_panel_outlet(r, "minimum_x_label", &minimum_x_label, nullptr);
  HK_register_panel_outlet(r, "minimum_y_label", &minimum_y_label, nullptr);
  HK_register_panel_outlet(r, "maximum_x_label", &maximum_x_label, nullptr);
  HK_register_panel_outlet(r, "maximum_y_label", &maximum_y_label, nullptr);
  HK_register_panel_outlet(r, "width_label", &width_label, nullptr);
  HK_register_panel_outlet(r, "height_label", &height_label, nullptr);
  HK_register_panel_outlet(r, "minimum_x_text_field", &minimum_x_text_field, "HKE_panel_minimum_changed:");
  HK_register_panel_outlet(r, "minimum_y_text_field", &minimum_y_text_field, "HKE_panel_minimum_changed:");
  HK_register_panel_outlet(r, "minimum_x_stepper", &minimum_x_stepper, "HKE_panel_minimum_changed:");
  HK_register_panel_outlet(r, "minimum_y_stepper", &minimum_y_stepper, "HKE_panel_minimum_changed:");
  HK_register_panel_outlet(r, "maximum_x_text_field", &maximum_x_text_field, "HKE_panel_maximum_changed:");
  HK_register_panel_outlet(r, "maximum_y_text_field", &maximum_y_text_field, "HKE_panel_maximum_changed:");
  HK_register_panel_outlet(r, "maximum_x_stepper", &maximum_x_stepper, "HKE_panel_maximum_changed:");
  HK_register_panel_outlet(r, "maximum_y_stepper", &maximum_y_stepper, "HKE_panel_maximum_changed:");
  HK_register_panel_outlet(r, "width_text_field", &width_text_field, "HKE_panel_size_changed:");
  HK_register_panel_outlet(r, "height_text_field", &height_text_field, "HKE_panel_size_changed:");
  HK_register_panel_outlet(r, "width_stepper", &width_stepper, "HKE_panel_size_changed:");
  HK_register_panel_outlet(r, "height_stepper", &height_stepper, "HKE_panel_size_changed:");
  HK_register_panel_outlet(r, "rotation_angle_text_field", &rotation_angle_text_field, "HKE_panel_rotation_changed:");
  HK_register_panel_outlet(r, "rotation_angle_stepper", &rotation_angle_stepper, "HKE_panel_rotation_changed:");
  HK_register_panel_outlet(r, "rotation_angle_dial", &rotation_angle_dial, "HKE_panel_rotation_changed:");
  HK_register_panel_outlet(r, "flip_horizontally_button", &flip_horizontally_button, "HKE_panel_flip_pressed:");
  HK_register_panel_outlet(r, "flip_vertically_button", &flip_vertically_button, "HKE_panel_flip_pressed:");
  HK_register_panel_outlet(r, "path_direction_button", &path_direction_button, "HKE_panel_reverse_path_pressed:");
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  // The left edge field stands for the whole panel: while it is not in the tab host's view, the
  // steppers and fields are not set up.
  if (!tab_host || !tab_host->HKE_is_view_in_host(minimum_x_text_field)) return;
  // Any link in this chain may be null; the formatters then are null too, and the ranges and steps
  // below are still set.
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  auto *companion =
      dynamic_cast<KOT_Application_Companion_Interface *>(facility ? facility->KOT_application_companion() : nullptr);
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(companion ? companion->get_KOT_application_edit_object()
                                                                     : nullptr);
  ZQ_Root *real_formatter = edit ? edit->get_KOT_number_formatter() : nullptr;
  ZQ_Root *angle_formatter = edit ? edit->get_KOT_number_formatter_kind_8() : nullptr;
  // The no-value number doubles as an open limit. Edges run from its negative to its positive, as
  // a position may lie below zero, while width and height start at 0.
  const double no_value = HK_Control_Qualifier::HK_no_value();
  for (ZQ_Root *outlet : {minimum_x_stepper, minimum_y_stepper, maximum_x_stepper, maximum_y_stepper})
    if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(outlet))) {
      stepper->set_HK_formatter(real_formatter);
      stepper->set_HK_control_minimum(-no_value);
      stepper->set_HK_control_maximum(no_value);
    }
  // Rotation works in radians. The increment of 0.01745 is one degree and the maximum of 6.28319
  // is a full turn, and wrapping is on so that stepping past one end continues from the other.
  if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(rotation_angle_stepper))) {
    stepper->set_HK_formatter(angle_formatter);
    stepper->set_HK_value_type(KOF_Unit{201, 8});
    stepper->set_HK_value_wraps(1);
    stepper->set_HK_increment(0.017453292519943295);
    stepper->set_HK_control_minimum(0);
    stepper->set_HK_control_maximum(6.283185307179586);
  }
  for (ZQ_Root *outlet : {width_stepper, height_stepper})
    if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(outlet))) {
      stepper->set_HK_formatter(real_formatter);
      stepper->set_HK_control_minimum(0);
      stepper->set_HK_control_maximum(no_value);
    }
  // All seven fields are number fields that keep their current font; only the rotation field takes
  // the angle formatter.
  for (ZQ_Root *outlet : {minimum_x_text_field, minimum_y_text_field, maximum_x_text_field, maximum_y_text_field,
                          width_text_field, height_text_field, rotation_angle_text_field})
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
      field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, field->get_KOI_content_text_font(),
                                                      outlet == rotation_angle_text_field ? angle_formatter
                                                                                          : real_formatter);
  // The label outlets are known by now, so they get their text here even if the units do not
  // change afterwards.
  HKE_update_unit_labels();
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor_Surrogate::HKE_collect_key_views(list);
  // Adds the fields in the order minimum, size, maximum, which is not the order used by the arrays
  // elsewhere. The rotation field is not among them.
  for (ZQ_Root *field : {minimum_x_text_field, minimum_y_text_field, width_text_field, height_text_field,
                         maximum_x_text_field, maximum_y_text_field})
    HKE_append_key_view(list, field);
}

// ---- Refresh ----

void HKE_Graphic_Geometry_Editor_Surrogate::KOT_update_controls() {
  // Works out the unit of each axis, then refreshes each group of controls. The units must be
  // settled before the bounds fields are refreshed, because the steppers there take x_unit and
  // y_unit as their value type.
  auto *layer_edit = owner_layer ? dynamic_cast<HK_Layer_Edit_Interface *>(owner_layer->edit_part) : nullptr;
  HK_Position_Readout *record = layer_edit ? layer_edit->get_HK_unit_scale() : nullptr;
  auto *mapping = dynamic_cast<HK_Coordinate_Mapping *>(coordinate_mapping);
  KOF_Unit x = mapping ? mapping->get_HK_x_unit() : KOF_Unit{0, 0};
  KOF_Unit y = mapping ? mapping->get_HK_y_unit() : KOF_Unit{0, 0};
  if (record) {
    // A display unit with a code other than 0 overrides the mapping's unit, for each axis on its
    // own; code 0 means the readout sets none, and the mapping's unit stays.
    if (record->get_HK_x_display_unit().code != 0) x = record->get_HK_x_display_unit();
    if (record->get_HK_y_display_unit().code != 0) y = record->get_HK_y_display_unit();
  }
  // The labels are rewritten only when the kind or code of a unit differs from the one last shown.
  if (x.kind != x_unit.kind || x.code != x_unit.code || y.kind != y_unit.kind || y.code != y_unit.code) {
    x_unit = x;
    y_unit = y;
    HKE_update_unit_labels();
  }
  HKE_refresh_panel_ordering();
  HKE_refresh_panel_flip_buttons();
  HKE_refresh_panel_rotation();
  HKE_refresh_panel_bounds_fields();
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_update_unit_labels() {
  // The words, the labels and the axis flags are parallel arrays. Even entries belong to the x
  // axis and take x_unit, odd ones take y_unit.
  static const char *const words[] = {"Left Edge", "Bottom Edge", "Right Edge", "Top Edge", "Width", "Height"};
  ZQ_Root *labels[] = {minimum_x_label, minimum_y_label, maximum_x_label, maximum_y_label, width_label, height_label};
  const bool x_kind[] = {true, false, true, false, true, false};
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
  for (int i = 0; i < 6; ++i) {
    // A panel may carry only some of the labels; those it lacks are passed over.
    if (!labels[i]) continue;
    const KOF_Unit unit = x_kind[i] ? x_unit : y_unit;
    std::string text = words[i];
    // Code 0 means no unit, and the plain word is shown. With an abbreviation of "in" the first
    // label becomes "Left Edge (in)"; an empty abbreviation adds no brackets.
    if (unit.code != 0 && units) {
      KOF_Widestring *symbol = units->KOF_unit_abbreviation(unit);
      if (symbol && symbol->length) text += " (" + symbol->KOF_utf8_value() + ")";
    }
    HKE_show_label_text(labels[i], text, unit.code != 0 ? 0 : 3);
  }
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_refresh_panel_ordering() {
  std::string text = HKE_NO_UNRESTRICTED_GRAPHICS;
  if (unrestricted_count != 0) {
    // The total counts the graphics of the whole layer, not just those in the list, which serves
    // only when the layer has no graphic list. Two unrestricted graphics in a layer of ten give
    // "Ordering 2 of 10 Graphics".
    HK_Graphic_List *layer_graphics = owner_layer ? HK_graphic_list_of(owner_layer->get_HK_draw_part()) : nullptr;
    const uint32_t total = layer_graphics ? layer_graphics->get_HK_graphic_count() : graphic_count();
    text = "Ordering " + std::to_string(unrestricted_count) + " of " + std::to_string(total) + " Graphics";
  }
  HKE_show_label_text(layer_ordering_label, text, 3);
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_refresh_panel_flip_buttons() {
  const bool arranged = source_part && source_part->get_KOT_arranger();
  // An arranger on the source turns flipping off altogether. An object without an edit part counts
  // as editable.
  const uint8_t enabled = !arranged && (!edit_part || edit_part->get_KOT_is_geometry_editable()) ? 1 : 0;
  HK_outlet_set_enabled(flip_horizontally_button, enabled);
  HK_outlet_set_enabled(flip_vertically_button, enabled);
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_refresh_panel_rotation() {
  // Stricter than the bounds fields: an arranger disables rotation even when it leaves some
  // graphics unrestricted.
  const bool arranged = source_part && source_part->get_KOT_arranger();
  const uint8_t enabled = !arranged && unrestricted_count != 0 ? 1 : 0;
  // Rotation is entered as a change from 0: what the controls show again.
  if (!rotation_in_progress) last_angle = 0;
  if (auto *dial = dynamic_cast<HK_Dial_Behavior *>(HK_panel_control_behaviour(rotation_angle_dial))) {
    dial->set_HK_control_enabled(enabled);
    dial->HK_update_angle(0);
    dial->set_HK_stored_angle(0);
  }
  if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(rotation_angle_stepper))) {
    stepper->set_HK_control_enabled(enabled);
    stepper->set_HK_control_value(0);
  }
  HK_outlet_set_enabled(rotation_angle_text_field, enabled);
  HK_outlet_show_double(rotation_angle_text_field, 0);
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_refresh_panel_bounds_fields() {
  // scaled_bounds reads the union the list already holds, so it is recomputed first; otherwise the
  // fields would show the bounds from before the last change.
  if (graphic_list) graphic_list->HK_recompute_bounds();
  const KOT_Rectangle r = scaled_bounds();
  double xs, ys, xstep, ystep;
  unit_scale(&xs, &ys, &xstep, &ystep);
  const uint8_t enabled = unrestricted_count != 0 ? 1 : 0;
  // The three arrays share one order: minimum x, minimum y, maximum x, maximum y, width, height.
  // The even or odd index test below picks the axis from it.
  const double values[6] = {r.minimum.x, r.minimum.y, r.maximum.x, r.maximum.y, r.maximum.x - r.minimum.x,
                            r.maximum.y - r.minimum.y};
  ZQ_Root *fields[6] = {minimum_x_text_field, minimum_y_text_field, maximum_x_text_field,
                        maximum_y_text_field, width_text_field,     height_text_field};
  ZQ_Root *steppers[6] = {minimum_x_stepper, minimum_y_stepper, maximum_x_stepper,
                          maximum_y_stepper, width_stepper,     height_stepper};
  for (int i = 0; i < 6; ++i) {
    HK_outlet_set_enabled(fields[i], enabled);
    HK_outlet_show_double(fields[i], values[i]);
    if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(steppers[i]))) {
      const bool x_kind = i % 2 == 0;
      stepper->set_HK_value_type(x_kind ? x_unit : y_unit);
      // The increment is in display units, like the value beside it, so one click moves by one
      // snap step of the layer.
      stepper->set_HK_increment(x_kind ? xstep : ystep);
      stepper->set_HK_control_enabled(enabled);
      stepper->set_HK_control_value(values[i]);
    }
  }
}

// ---- Change bracket ----

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_begin_panel_change() {
  // Opens a change and must run before the graphics are touched, since history is recorded here.
  // The surrogate records it itself only when the host is attached to a graphic list and has
  // history type 1, the label is not empty and history_type is not -1. In other cases the label is
  // left as it stands for the host.
  history_recorded = 0;
  const bool host_default = graphic_host && graphic_host->get_HKE_history_type() == 1;
  if (history_type != -1 && host_default && history_label && history_label->length > 0 &&
      host_attachment_kind() == HKE_ATTACHMENT_GRAPHIC_LIST) {
    auto *layer_edit = owner_layer ? dynamic_cast<HK_Layer_Edit *>(owner_layer->edit_part) : nullptr;
    HK_Last_State_Interface *snapshot = layer_edit ? layer_edit->get_HK_history_snapshot() : nullptr;
    // The snapshot is made on demand, so the layer is asked to create its edit helpers and then
    // queried once more.
    if (layer_edit && !snapshot) {
      layer_edit->HK_ensure_edit_helpers();
      snapshot = layer_edit->get_HK_history_snapshot();
    }
    // Emptied first, so that it holds only the graphics of this change.
    if (snapshot) snapshot->HK_reset_snapshot();
    for (uint32_t i = 0; i < graphic_count(); ++i) {
      if (!is_unrestricted(i)) continue;
      KOT_Graphic_Master *graphic = graphic_at(i);
      KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part();
      // A graphic joins the snapshot only if its edit part accepted the record, so restricted
      // graphics and those without an edit part stay out of it.
      if (edit && edit->HK_record_history_type(history_label, static_cast<uint32_t>(history_type))) {
        if (snapshot) snapshot->HK_register_graphic(graphic);
        history_recorded = 1;
      }
    }
    // The layer gets its own entry, of type 1, only when at least one graphic recorded something.
    if (history_recorded && layer_edit) layer_edit->HK_record_history_type(history_label, 1);
    // Emptying the label marks it as used. It happens before the host begins its change, and it
    // lets the next action see an empty label and write its own name.
    history_label->KOF_truncate_to_length(0);
  }
  if (graphic_host) graphic_host->HKE_begin_change();
  // The type holds for one change only. An action that does not set it, such as ordering, gets 1.
  history_type = 1;
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_end_panel_change() {
  if (graphic_host) graphic_host->HKE_end_change();
}

// ---- Bounds ----

uint8_t HKE_Graphic_Geometry_Editor_Surrogate::HKE_validate_panel_fields(ZQ_Root *sender) {
  // Returns 1 when the entries are refused and 0 when they can be used, so callers stop on a true
  // result. Both the current bounds and the field values are in display units, which is why a
  // current value can be shown again without conversion.
  const KOT_Rectangle r = scaled_bounds();
  const double current[6] = {r.minimum.x, r.minimum.y, r.maximum.x, r.maximum.y, r.maximum.x - r.minimum.x,
                             r.maximum.y - r.minimum.y};
  ZQ_Root *fields[6] = {minimum_x_text_field, minimum_y_text_field, maximum_x_text_field,
                        maximum_y_text_field, width_text_field,     height_text_field};
  HKE_Bounds_Entry entry;
  for (int i = 0; i < 6; ++i) {
    // A field the panel does not have is marked as absent instead of being reported as a bad
    // number.
    entry.present[i] = fields[i] != nullptr;
    entry.value[i] = fields[i] ? hke_gsur_field_value(fields[i]) : 0;
  }
  uint32_t failing = 0;
  const std::string message = HKE_bounds_problems(entry, &failing);
  if (message.empty()) return 0;
  ZQ_Root *place = nullptr;
  // Bit i of failing belongs to field i. The report is placed at the sender if it is among the
  // failing fields, otherwise at the last failing one: with bits 0 and 4 set, the left edge field
  // is chosen when it sent the action, and the width field when a stepper did.
  for (int i = 0; i < 6; ++i) {
    if (!(failing & (1u << i))) continue;
    place = fields[i];
    if (fields[i] == sender) {
      // Only the sender's own entry is put back, and only for these values; other failing text
      // stays for the user to correct.
      if (!std::isfinite(entry.value[i]) || (i == HKE_BOUNDS_HEIGHT && entry.value[i] < 0))
        HK_outlet_show_double(sender, current[i]);
      break;
    }
  }
  report(message.c_str(), place);
  return 1;
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_panel_minimum_changed(ZQ_Root *sender) {
  // Refused entries end the action before a history label is written or a change is opened.
  if (HKE_validate_panel_fields(sender)) return;
  double xs, ys, xstep, ystep;
  unit_scale(&xs, &ys, &xstep, &ystep);
  KOT_Point minimum{hke_gsur_field_value(minimum_x_text_field), hke_gsur_field_value(minimum_y_text_field)};
  // When a stepper sent the action, its value replaces the text of the field for that axis; the
  // other axis is still read from its field.
  if (sender && sender == minimum_x_stepper) minimum.x = hke_gsur_stepper_value(sender);
  if (sender && sender == minimum_y_stepper) minimum.y = hke_gsur_stepper_value(sender);
  minimum = KOT_Point{minimum.x * xs, minimum.y * ys};
  KOT_Point maximum;
  // The fields on the panel decide what stays fixed. With x from 10 to 40 and 20 entered as the
  // minimum, a panel with maximum fields keeps the right edge and gives 20 to 40, while one with
  // only size fields keeps the width of 30 and gives 20 to 50.
  if (maximum_x_text_field)
    maximum = KOT_Point{hke_gsur_field_value(maximum_x_text_field) * xs, hke_gsur_field_value(maximum_y_text_field) * ys};
  else
    maximum = KOT_Point{minimum.x + hke_gsur_field_value(width_text_field) * xs,
                        minimum.y + hke_gsur_field_value(height_text_field) * ys};
  // A label that already has text is kept; only an empty one is named here, for example "Selection
  // Bounds".
  if (history_label && history_label->length == 0) {
    history_label->KOF_widestring_copy_from(scope_prefix);
    HK_widestring_append(history_label, "Bounds");
  }
  // Set just before the bracket opens, because HKE_begin_panel_change uses the type and resets it.
  history_type = k_hke_gsur_history_geometry;
  HKE_begin_panel_change();
  give_frame(KOT_Rectangle{minimum, maximum});
  HKE_end_panel_change();
  // Reads the bounds back from the graphics, so the fields show what was actually applied, and the
  // fields and steppers agree again.
  HKE_refresh_panel_bounds_fields();
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_panel_maximum_changed(ZQ_Root *sender) {
  // The mirror of HKE_panel_minimum_changed, with the maximum corner taken from the sender.
  if (HKE_validate_panel_fields(sender)) return;
  double xs, ys, xstep, ystep;
  unit_scale(&xs, &ys, &xstep, &ystep);
  KOT_Point maximum{hke_gsur_field_value(maximum_x_text_field), hke_gsur_field_value(maximum_y_text_field)};
  if (sender && sender == maximum_x_stepper) maximum.x = hke_gsur_stepper_value(sender);
  if (sender && sender == maximum_y_stepper) maximum.y = hke_gsur_stepper_value(sender);
  maximum = KOT_Point{maximum.x * xs, maximum.y * ys};
  KOT_Point minimum;
  // With x from 10 to 40 and 50 entered as the maximum, a panel with minimum fields stretches to
  // 10 to 50. One with only size fields keeps the width of 30 and moves to 20 to 50.
  if (minimum_x_text_field)
    minimum = KOT_Point{hke_gsur_field_value(minimum_x_text_field) * xs, hke_gsur_field_value(minimum_y_text_field) * ys};
  else
    minimum = KOT_Point{maximum.x - hke_gsur_field_value(width_text_field) * xs,
                        maximum.y - hke_gsur_field_value(height_text_field) * ys};
  if (history_label && history_label->length == 0) {
    history_label->KOF_widestring_copy_from(scope_prefix);
    HK_widestring_append(history_label, "Bounds");
  }
  history_type = k_hke_gsur_history_geometry;
  HKE_begin_panel_change();
  give_frame(KOT_Rectangle{minimum, maximum});
  HKE_end_panel_change();
  HKE_refresh_panel_bounds_fields();
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_panel_size_changed(ZQ_Root *sender) {
  // Resizes from the minimum corner, which stays where it is. That corner comes from the minimum
  // fields if the panel has them, else from the edited object's reference rectangle, else from the
  // union of the list.
  if (HKE_validate_panel_fields(sender)) return;
  double xs, ys, xstep, ystep;
  unit_scale(&xs, &ys, &xstep, &ystep);
  // The current size taken from the union is the basis for the aspect step below, so it has to be
  // up to date.
  if (graphic_list) graphic_list->HK_recompute_bounds();
  const KOT_Rectangle current = graphic_list ? graphic_list->get_HK_union_reference_rect() : KOT_Rectangle{};
  KOT_Point origin = bounds_part ? bounds_part->get_KOT_reference_rectangle().minimum : current.minimum;
  double w = hke_gsur_field_value(width_text_field);
  double h = hke_gsur_field_value(height_text_field);
  // Tells the aspect step whether the width or the height was edited, and so which of the two
  // leads.
  const bool width_sender = sender && (sender == width_text_field || sender == width_stepper);
  if (sender && sender == width_stepper) w = hke_gsur_stepper_value(sender);
  if (sender && sender == height_stepper) h = hke_gsur_stepper_value(sender);
  // Converted before the aspect step, because the current width and height passed to it are in
  // layer units.
  w *= xs;
  h *= ys;
  // Stays 0 if there is no edit part or the part does not answer the send.
  uint32_t aspect = 0;
  if (edit_part) HK_panel_send<uint32_t>(edit_part, "get_KOT_aspect_mode", &aspect);
  // One dimension may be zero, as for a straight horizontal line, but not both. The aspect step
  // comes last, so it sees only sizes that passed these tests; it may adjust w and h, and may also
  // refuse them.
  const bool refused = w < 0 || h < 0 || (w == 0 && h == 0) ||
                       !HKE_apply_aspect_mode(aspect, width_sender, current.maximum.x - current.minimum.x,
                                              current.maximum.y - current.minimum.y, &w, &h);
  if (refused) {
    // Nothing has been opened or recorded yet, so showing the real bounds again is enough to undo
    // the entry.
    HKE_refresh_panel_bounds_fields();
    return;
  }
  if (minimum_x_text_field)
    origin = KOT_Point{hke_gsur_field_value(minimum_x_text_field) * xs, hke_gsur_field_value(minimum_y_text_field) * ys};
  if (history_label && history_label->length == 0) {
    history_label->KOF_widestring_copy_from(scope_prefix);
    HK_widestring_append(history_label, "Size");
  }
  history_type = k_hke_gsur_history_geometry;
  HKE_begin_panel_change();
  // The maximum is rebuilt from the corner and the size after the aspect step: origin (10, 20)
  // with 30 by 40 gives a maximum of (40, 60).
  give_frame(KOT_Rectangle{origin, KOT_Point{origin.x + w, origin.y + h}});
  HKE_end_panel_change();
  HKE_refresh_panel_bounds_fields();
}

// ---- Rotation, flips, path ----

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_panel_rotation_changed(ZQ_Root *sender) {
  // Takes a new angle from the dial, the stepper or the field and turns the graphics by its
  // difference from the last one. Field and stepper entries are single changes, while dial events
  // form a drag that lasts until the release event; rotation_in_progress marks that drag.
  const bool from_dial = sender && sender == rotation_angle_dial;
  const bool from_stepper = sender && sender == rotation_angle_stepper;
  const bool from_field = sender && sender == rotation_angle_text_field;
  if (!from_dial && !from_stepper && !from_field) return;
  auto *dial = dynamic_cast<HK_Dial_Behavior *>(HK_panel_control_behaviour(rotation_angle_dial));
  double value = NAN;
  if (from_dial) value = dial ? dial->get_HK_angle() : NAN;
  else if (from_stepper) value = hke_gsur_stepper_value(sender);
  else value = hke_gsur_field_value(sender);
  // Also catches a dial or stepper without its behaviour, since those give NAN. The refresh then
  // shows 0 in the controls again.
  if (!std::isfinite(value)) {
    report(HKE_ROTATION_NOT_A_NUMBER, rotation_angle_text_field);
    HKE_refresh_panel_rotation();
    return;
  }
  // During a drag only the first event names and opens the change, so the many dial events that
  // follow do not each record history.
  if (!rotation_in_progress) {
    if (history_label && history_label->length == 0) {
      history_label->KOF_widestring_copy_from(scope_prefix);
      HK_widestring_append(history_label, "Rotation");
    }
    history_type = k_hke_gsur_history_geometry;
    HKE_begin_panel_change();
    for (uint32_t i = 0; i < graphic_count(); ++i)
      if (is_unrestricted(i))
        if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic_at(i)->get_HK_draw_part())) draw->HK_apply_default_frame();
  }
  // The controls hold a total angle, but the adapter turns by an amount, so only the difference is
  // applied: after 0.5, a value of 0.75 turns the graphics by 0.25.
  const double delta = value - last_angle;
  if (!from_dial) {
    if (value != last_angle)
      for (uint32_t i = 0; i < graphic_count(); ++i) {
        if (!is_unrestricted(i)) continue;
        KOT_Graphic_Master *graphic = graphic_at(i);
        // A single entry turns each graphic about the centre of its own frame as it is now, not
        // about a common centre of the list.
        const KOT_Point centre =
            hke_gsur_centre(graphic->get_KOT_bounds_part() ? graphic->get_KOT_bounds_part()->get_KOT_frame_rectangle()
                                                           : KOT_Rectangle{});
        frame_adapter->HK_bind_to_graphic(graphic);
        frame_adapter->HK_adapter_rotate_in_view_about_by(centre, delta);
      }
  } else {
    const uint32_t kind = dial ? dial->get_HK_event_kind() : 0;
    // The release ends the drag and shows the selection again, but any difference left in its
    // angle is still applied below.
    if (rotation_in_progress && kind == k_hke_gsur_release) {
      rotation_in_progress = 0;
      for (uint32_t i = 0; i < graphic_count(); ++i)
        if (is_unrestricted(i) && graphic_at(i)->get_KOT_edit_part())
          graphic_at(i)->get_KOT_edit_part()->set_KOT_does_show_selection(1);
    } else if (!rotation_in_progress) {
      // The centres are fixed at the first event of the drag. The frame around a turned shape can
      // have another centre, so reading it again for each event could make the graphic wander.
      rotation_centres->KOF_remove_all_elements();
      for (uint32_t i = 0; i < graphic_count(); ++i) {
        KOT_Graphic_Master *graphic = graphic_at(i);
        const KOT_Point centre =
            hke_gsur_centre(graphic && graphic->get_KOT_bounds_part()
                                 ? graphic->get_KOT_bounds_part()->get_KOT_frame_rectangle()
                                 : KOT_Rectangle{});
        // One pair per graphic keeps the centres indexed like the list.
        rotation_centres->KOF_double_array_append_element(centre.x);
        rotation_centres->KOF_double_array_append_element(centre.y);
        // The selection display is hidden while the graphic turns; the release branch shows it
        // again.
        if (is_unrestricted(i) && graphic->get_KOT_edit_part()) graphic->get_KOT_edit_part()->set_KOT_does_show_selection(0);
      }
      // Set only after the centres are stored, since later events rely on them.
      rotation_in_progress = 1;
    }
    if (value != last_angle)
      for (uint32_t i = 0; i < graphic_count(); ++i) {
        // Graphic i owns elements 2i and 2i + 1, so graphic 3 uses 6 and 7. A graphic added after
        // the drag began has no stored pair and is skipped.
        if (!is_unrestricted(i) || 2 * i + 1 >= rotation_centres->length) continue;
        const KOT_Point centre{rotation_centres->KOF_double_array_element_at_index(2 * i),
                               rotation_centres->KOF_double_array_element_at_index(2 * i + 1)};
        frame_adapter->HK_bind_to_graphic(graphic_at(i));
        frame_adapter->HK_adapter_rotate_in_view_about_by(centre, delta);
      }
  }
  frame_adapter->HK_bind_to_graphic(nullptr);
  // Brings the other controls to the same angle: the dial updates the field and stepper, while the
  // field or stepper updates the dial and the field's text.
  if (from_dial) {
    HK_outlet_show_double(rotation_angle_text_field, value);
    if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(rotation_angle_stepper)))
      stepper->set_HK_control_value(value);
  } else {
    if (dial) dial->HK_update_angle(value);
    HK_outlet_show_double(rotation_angle_text_field, value);
  }
  // The next difference is measured from here. Outside a drag, HKE_refresh_panel_rotation sets it
  // back to 0.
  last_angle = value;
  HKE_end_panel_change();
  HKE_refresh_panel_bounds_fields();
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_panel_flip_pressed(ZQ_Root *sender) {
  // Any sender other than the two flip buttons is ignored before a label is written or history is
  // opened.
  const bool horizontal = sender && sender == flip_horizontally_button;
  if (!horizontal && !(sender && sender == flip_vertically_button)) return;
  if (history_label && history_label->length == 0) {
    history_label->KOF_widestring_copy_from(scope_prefix);
    HK_widestring_append(history_label, horizontal ? "Flip Horizontally" : "Flip Vertically");
  }
  history_type = k_hke_gsur_history_geometry;
  HKE_begin_panel_change();
  for (uint32_t i = 0; i < graphic_count(); ++i) {
    if (!is_unrestricted(i)) continue;
    // Each graphic is bound and flipped separately, so graphics do not trade places as they would
    // if the group were mirrored as one.
    frame_adapter->HK_bind_to_graphic(graphic_at(i));
    if (horizontal) frame_adapter->HK_adapter_flip_horizontally();
    else frame_adapter->HK_adapter_flip_vertically();
  }
  frame_adapter->HK_bind_to_graphic(nullptr);
  HKE_end_panel_change();
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_panel_reverse_path_pressed(ZQ_Root *sender) {
  (void)sender;
  // The sender is not examined, as only one control is registered for this action.
  if (history_label && history_label->length == 0) {
    history_label->KOF_widestring_copy_from(scope_prefix);
    HK_widestring_append(history_label, "Path Direction");
  }
  history_type = k_hke_gsur_history_geometry;
  HKE_begin_panel_change();
  for (uint32_t i = 0; i < graphic_count(); ++i) {
    if (!is_unrestricted(i)) continue;
    KOT_Graphic_Master *graphic = graphic_at(i);
    // The source is reversed first and the draw part pulls from it afterwards; the other way
    // round, the drawing would keep the old direction.
    if (KOT_Graphic_Source *source = graphic->get_KOT_source_part()) source->KOT_reverse_path_direction();
    if (KOT_Graphic_Draw *draw = graphic->get_HK_draw_part()) draw->HK_pull_source_data();
  }
  HKE_end_panel_change();
}

// ---- Order, lock and link ----

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_panel_order_pressed(ZQ_Root *sender) {
  // Handles the four order buttons, the lock and the link. Ordering goes through the layer's
  // content index, while lock and link are set on each graphic's edit part.
  const uint32_t scope = host_scope();
  // Without a known scope, or when editing inside a group, the buttons do nothing.
  if (scope == 0 || scope == HKE_EDIT_SCOPE_GROUP || !sender) return;
  ZQ_Root *buttons[] = {order_forward_button, order_front_button, order_backward_button,
                        order_back_button,    lock_button,        draw_link_button};
  // The value 6 means not found, one past the last button.
  uint32_t index = 6;
  for (uint32_t i = 0; i < 6; ++i)
    if (buttons[i] == sender) index = i;
  if (index == 6) return;
  // The button's state is the new value for lock and link; the four order commands do not use it.
  const uint8_t state = HK_outlet_state(sender);
  // Works from a copy of the list and its flags, because reordering may change the list while it
  // is being walked.
  std::vector<KOT_Graphic_Master *> graphics;
  std::vector<bool> unrestricted;
  for (uint32_t i = 0; i < graphic_count(); ++i) {
    graphics.push_back(graphic_at(i));
    unrestricted.push_back(is_unrestricted(i));
  }
  HK_Layer_Content_Index *content = nullptr;
  // Lock needs the content index as well, for the rebuild at the end; only the link button goes
  // without it.
  if (index <= 4) {
    auto *layer_edit = owner_layer ? dynamic_cast<HK_Layer_Edit *>(owner_layer->edit_part) : nullptr;
    if (layer_edit && !layer_edit->get_HK_content_index()) layer_edit->HK_ensure_edit_helpers();
    content = layer_edit ? dynamic_cast<HK_Layer_Content_Index *>(layer_edit->get_HK_content_index()) : nullptr;
  }
  if (history_label && history_label->length == 0) {
    history_label->KOF_widestring_copy_from(scope_prefix);
    HK_widestring_append(history_label, k_hke_gsur_order_labels[index]);
  }
  // history_type is not set first, so these changes are recorded with type 1 rather than the
  // geometry type.
  HKE_begin_panel_change();
  const uint32_t n = static_cast<uint32_t>(graphics.size());
  for (uint32_t k = 0; k < n; ++k) {
    // The direction of the walk keeps the graphics in their relative order. In a layer A B C D
    // running from back to front, sending B and then C to the front gives A D B C; sending C and
    // then B to the back gives B C A D.
    const bool forward = index == 0 || index == 1 || index >= 4;
    const uint32_t i = forward ? k : n - 1 - k;
    if (!unrestricted[i]) continue;
    KOT_Graphic_Master *graphic = graphics[i];
    KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part();
    switch (index) {
      case 0: if (content) content->HK_order_graphic_forward(graphic); break;
      case 1: if (content) content->HK_order_graphic_front(graphic); break;
      case 2: if (content) content->HK_order_graphic_backward(graphic); break;
      case 3: if (content) content->HK_order_graphic_back(graphic); break;
      case 4:
        if (!edit) break;
        edit->set_KOT_is_locked(state);
        // A graphic that becomes locked also loses its selection. Unlocking does not select it
        // again.
        if (state && edit->get_KOT_is_selected()) edit->set_KOT_is_selected(0);
        break;
      default:
        if (edit) edit->set_KOT_does_draw_link(state);
        break;
    }
  }
  // Done once after the loop, so the lists are rebuilt from the final order and lock states
  // instead of once per graphic.
  if (index <= 4 && content) content->HK_rebuild_part_lists();
  HKE_end_panel_change();
}

// ---- Sorting ----

extern "C" int32_t HKE_compare_bottom_edges(KOT_Graphic_Master *const *first, KOT_Graphic_Master *const *second) {
  // Returns 2 when the first bottom edge is higher, 3 when it is lower, 1 when they are equal and
  // 0 when a graphic is null. A graphic without a bounds part is treated as lying at 0.
  if (!first || !second || !*first || !*second) return 0;
  KOT_Graphic_Bounds_Part *a = (*first)->get_KOT_bounds_part();
  KOT_Graphic_Bounds_Part *b = (*second)->get_KOT_bounds_part();
  const double ya = a ? a->get_KOT_reference_rectangle().minimum.y : 0;
  const double yb = b ? b->get_KOT_reference_rectangle().minimum.y : 0;
  if (ya > yb) return 2;
  if (ya < yb) return 3;
  return 1;
}

void HKE_Graphic_Geometry_Editor_Surrogate::HKE_sort_graphics_in_by(ZQ_Root *enclosing, uint32_t key) {
  // Key 0 sorts by reading order and key 1 by bottom edge; any other key leaves the order alone.
  if (graphic_count() == 0 || key > 1) return;
  auto compare = key == 0 ? HK_compare_reading_order : HKE_compare_bottom_edges;
  // Only the result 2 puts a before b, so by bottom edge the higher graphics come first. Equal or
  // null pairs count as neither before the other, as the sort requires.
  auto before = [compare](KOT_Graphic_Master *a, KOT_Graphic_Master *b) { return compare(&a, &b) == 2; };
  KOF_Object_Array *own = graphic_list->get_HK_graphic_array();
  KOF_Object_Array *target = own;
  // The order can be changed in another container, given either as a graphic list or as a bare
  // array. Without one, the list's own array is sorted.
  if (enclosing) {
    auto *enclosing_list = dynamic_cast<HK_Graphic_List *>(enclosing);
    target = enclosing_list ? enclosing_list->get_HK_graphic_array() : dynamic_cast<KOF_Object_Array *>(enclosing);
  }
  if (!target) return;
  // The positions of the target that hold graphics of the list keep their
  // places; the graphics are sorted among them.
  std::vector<uint32_t> positions;
  std::vector<KOT_Graphic_Master *> members;
  for (uint32_t i = 0; i < target->length; ++i) {
    auto *graphic = dynamic_cast<KOT_Graphic_Master *>(target->elements[i]);
    if (!graphic) continue;
    // In the list's own array membership is certain, so the search is needed only for another
    // container.
    bool listed = target == own;
    for (uint32_t j = 0; !listed && j < own->length; ++j) listed = own->elements[j] == graphic;
    if (!listed) continue;
    positions.push_back(i);
    members.push_back(graphic);
  }
  // The stable sort keeps graphics that compare equal in their present order.
  std::stable_sort(members.begin(), members.end(), before);
  // Only the recorded slots are rewritten, with the same pointers, so the array's length and its
  // other elements do not change. If the list holds A and B, the target is X A Y B and B sorts
  // first, the result is X B Y A.
  for (size_t k = 0; k < positions.size(); ++k) target->elements[positions[k]] = members[k];
}

// This class needs no set-up, so the mode is ignored.
extern "C" void HKE_graphic_geometry_editor_surrogate_class_setup(int32_t mode) { (void)mode; }
