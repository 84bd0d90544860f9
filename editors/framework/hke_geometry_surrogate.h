// The geometry panel that the group and layer inspectors embed to edit
// many graphics at once: the bounds of a graphic list as six fields with
// steppers, moves, sizes, rotation (field, stepper and dial), flips, path
// direction, drawing order, lock and draw link of every graphic of the
// list that may be changed. Without an arranger every graphic is
// "unrestricted"; when the edited object's source part has an arranger,
// the arranger decides per graphic (`KOT_restricts_graphic:`, sent by name:
// an arranger that does not answer keeps every graphic fixed).
#pragma once

#include "editors/framework/hke_editor_surrogate.h"
#include "toolkit/model/image/kot_geometry_records.h"

#include <cstdint>

class HK_Frame_Geometry_Adapter;
class HK_Graphic_List;
class HKE_Graphic_Editor;
class KOF_Double_Array;
class KOF_Unsigned_Array;
class KOT_Graphic_Bounds_Part;
class KOT_Graphic_Container;
class KOT_Graphic_Draw;
class KOT_Graphic_Edit;
class KOT_Graphic_Master;
class KOT_Graphic_Name_Part;
class KOT_Graphic_Source;
class KOT_Page_Layer;

// Messages of refused rotation entries.
inline constexpr const char *HKE_ROTATION_NOT_A_NUMBER =
    "The rotation angle must be a valid decimal number in unit of degrees.\n";
// The ordering label without unrestricted graphics.
inline constexpr const char *HKE_NO_UNRESTRICTED_GRAPHICS = "No Unrestricted Graphics";
// Edit scopes of the host whose order buttons do nothing.
inline constexpr uint32_t HKE_EDIT_SCOPE_GROUP = 5;

class HKE_Graphic_Geometry_Editor_Surrogate : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Graphic_Geometry_Editor_Surrogate)

  KOT_Graphic_Master *edited_object = nullptr;  // not retained; may be nil
  KOT_Graphic_Master *owner_layer = nullptr;    // not retained
  HK_Graphic_List *graphic_list = nullptr;      // not retained
  HKE_Graphic_Editor *graphic_host = nullptr;   // not retained (also host_editor)
  KOT_Graphic_Bounds_Part *bounds_part = nullptr;  // parts of edited_object
  KOT_Graphic_Name_Part *name_part = nullptr;
  KOT_Graphic_Source *source_part = nullptr;
  KOT_Graphic_Draw *draw_part = nullptr;
  KOT_Graphic_Container *container_part = nullptr;
  KOT_Graphic_Edit *edit_part = nullptr;
  ZQ_Root *coordinate_mapping = nullptr;
  ZQ_Root *widget = nullptr;
  KOT_Page_Layer *page_layer = nullptr;
  KOF_Unsigned_Array *restriction_flags = nullptr;  // owned; non-zero = unrestricted
  int32_t unrestricted_count = 0;
  HK_Frame_Geometry_Adapter *frame_adapter = nullptr;  // owned
  KOF_Double_Array *rotation_centres = nullptr;        // owned; x, y pairs
  double last_angle = 0;
  uint8_t rotation_in_progress = 0;
  uint8_t continuous_color_change = 0;  // the attributes panel's conversion flag
  KOF_Widestring *history_label = nullptr;  // the host's
  int32_t history_type = 1;
  uint8_t history_recorded = 0;
  KOF_Widestring *scope_prefix = nullptr;  // owned
  KOF_Unit x_unit = {0, 0};
  KOF_Unit y_unit = {0, 0};

  // Outlets bound by registration name.
  ZQ_Root *layer_ordering_label = nullptr;
  ZQ_Root *order_forward_button = nullptr;
  ZQ_Root *order_front_button = nullptr;
  ZQ_Root *order_backward_button = nullptr;
  ZQ_Root *order_back_button = nullptr;
  ZQ_Root *lock_button = nullptr;
  ZQ_Root *draw_link_button = nullptr;
  ZQ_Root *minimum_x_label = nullptr;
  ZQ_Root *minimum_y_label = nullptr;
  ZQ_Root *maximum_x_label = nullptr;
  ZQ_Root *maximum_y_label = nullptr;
  ZQ_Root *width_label = nullptr;
  ZQ_Root *height_label = nullptr;
  ZQ_Root *minimum_x_text_field = nullptr;
  ZQ_Root *minimum_y_text_field = nullptr;
  ZQ_Root *minimum_x_stepper = nullptr;
  ZQ_Root *minimum_y_stepper = nullptr;
  ZQ_Root *maximum_x_text_field = nullptr;
  ZQ_Root *maximum_y_text_field = nullptr;
  ZQ_Root *maximum_x_stepper = nullptr;
  ZQ_Root *maximum_y_stepper = nullptr;
  ZQ_Root *width_text_field = nullptr;
  ZQ_Root *height_text_field = nullptr;
  ZQ_Root *width_stepper = nullptr;
  ZQ_Root *height_stepper = nullptr;
  ZQ_Root *rotation_angle_text_field = nullptr;
  ZQ_Root *rotation_angle_stepper = nullptr;
  ZQ_Root *rotation_angle_dial = nullptr;
  ZQ_Root *flip_horizontally_button = nullptr;
  ZQ_Root *flip_vertically_button = nullptr;
  ZQ_Root *path_direction_button = nullptr;

  static HKE_Editor_Surrogate *HKE_surrogate_for_editor_index(HKE_Editor *host, uint32_t index);
  HKE_Graphic_Geometry_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;

  // ---- Attaching ----
  virtual void HKE_attach_to_object_owner_graphic_list_editor(ZQ_Root *object, ZQ_Root *owner, ZQ_Root *list,
                                                              ZQ_Root *host);
  virtual void set_HKE_graphic_list(ZQ_Root *list);
  // Fills the flags and the count from the list (and the arranger).
  virtual void HKE_compute_restrictions();

  // ---- Set-up and refresh ----
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  virtual void HKE_update_unit_labels();
  virtual void HKE_refresh_panel_ordering();
  virtual void HKE_refresh_panel_flip_buttons();
  virtual void HKE_refresh_panel_rotation();
  virtual void HKE_refresh_panel_bounds_fields();

  // ---- Change bracket ----
  virtual void HKE_begin_panel_change();
  virtual void HKE_end_panel_change();

  // ---- Actions ----
  virtual uint8_t HKE_validate_panel_fields(ZQ_Root *sender);
  virtual void HKE_panel_minimum_changed(ZQ_Root *sender);
  virtual void HKE_panel_maximum_changed(ZQ_Root *sender);
  virtual void HKE_panel_size_changed(ZQ_Root *sender);
  virtual void HKE_panel_rotation_changed(ZQ_Root *sender);
  virtual void HKE_panel_flip_pressed(ZQ_Root *sender);
  virtual void HKE_panel_reverse_path_pressed(ZQ_Root *sender);
  virtual void HKE_panel_order_pressed(ZQ_Root *sender);
  // Sorts the graphic list (or reorders an enclosing list) by reading
  // order (key 0) or bottom edge (key 1).
  virtual void HKE_sort_graphics_in_by(ZQ_Root *enclosing, uint32_t key);
  // The group and layer inspectors' names for attaching and sorting.
  void HKE_attach_graphic_owner_list_editor(ZQ_Root *graphic, ZQ_Root *owner, ZQ_Root *list, ZQ_Root *host) {
    HKE_attach_to_object_owner_graphic_list_editor(graphic, owner, list, host);
  }
  void HKE_sort_graphics_kind(ZQ_Root *enclosing, uint32_t kind) { HKE_sort_graphics_in_by(enclosing, kind); }

  // ---- Accessors ----
  int32_t get_HKE_panel_history_type() { return history_type; }
  uint8_t get_HKE_panel_history_recorded() { return history_recorded; }
  int32_t get_HKE_unrestricted_count() { return unrestricted_count; }
  HK_Graphic_List *get_HKE_graphic_list() { return graphic_list; }
  KOF_Unsigned_Array *get_HKE_restriction_flags() { return restriction_flags; }
  KOF_Widestring *get_HKE_scope_prefix() { return scope_prefix; }
  double get_HKE_last_angle() { return last_angle; }
  uint8_t get_HKE_rotation_in_progress() { return rotation_in_progress; }

 protected:
  ~HKE_Graphic_Geometry_Editor_Surrogate() override;
  // The number of graphics of the list and the one at an index.
  uint32_t graphic_count() const;
  KOT_Graphic_Master *graphic_at(uint32_t index) const;
  bool is_unrestricted(uint32_t index) const;
  // The owner layer's unit-scale scales and steps ((1, 1) and (1, 1)
  // without a record); answers whether there is a record.
  bool unit_scale(double *x_scale, double *y_scale, double *x_step, double *y_step) const;
  // The list's reference rectangle divided by the scales.
  KOT_Rectangle scaled_bounds() const;
  // Every unrestricted graphic gets the frame.
  void give_frame(KOT_Rectangle frame);
  // The host's edit scope (0 without a graphic host).
  uint32_t host_scope() const;
  // The host's attachment kind (0 without a host).
  uint32_t host_attachment_kind() const;
  // The facility's application companion shows the message at the view.
  void report(const char *message, ZQ_Root *view);
};

// Compares the bottom edges of two graphics' reference rectangles: 2 when
// the first's is higher, 3 when lower, 1 when equal; 0 when either is nil.
extern "C" int32_t HKE_compare_bottom_edges(KOT_Graphic_Master *const *first, KOT_Graphic_Master *const *second);

extern "C" void HKE_graphic_geometry_editor_surrogate_class_setup(int32_t mode);
