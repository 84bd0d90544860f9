#pragma once

// The event qualifiers of chart code shown in process: the graph's edit
// parts consult them for every mouse event; they hit-test it, keep what was
// hit in plain fields (graphic, 1-based hit index, data coordinates, and
// per chart kind a segment, vertex or cell index, 3-D values or a name)
// and tell their target with one of four messages. The edit part never
// edits or runs a command through them.

#include "engine/parts/hk_event_qualifier_interface.h"
#include "foundation/core/zq_root.h"

#include <cstdint>

class DRU_Image_Maker;
class KOF_String;
class KOT_Event_Record;
class KOT_Graphic_Master;

// No hit: the index fields' value.
constexpr uint32_t QC_NO_HIT_INDEX = 0xFFFFFFFFu;
// Event kinds of the engine's layer edit part.
enum QC_Event_Kind : uint32_t {
  QC_EVENT_MOUSE_DOWN = 1,
  QC_EVENT_MOUSE_MOVED = 2,
  QC_EVENT_MOUSE_UP = 6,
  QC_EVENT_CURSOR_UPDATE = 8,
};

// What a qualifier's target receives (it reads the qualifier's fields).
class QuorvelCodeEventQualifier_Protocol : public ZQ_Root {
  ZQ_DECLARE_CLASS(QuorvelCodeEventQualifier_Protocol)
  virtual void QC_perform_data_graphic_hit();
  virtual void QC_perform_data_graphic_unhit();
  virtual void QC_perform_data_graphic_hover();
  virtual void QC_perform_data_graphic_unhover();
  // What the data-entry panel hands over (see QuorvelCodeSelector).
  virtual void QC_enter_data_selector_string(KOF_String *text);
  virtual void QC_insert_data_selector_string(KOF_String *text);
  virtual void QC_cancel_data_selector();
};

class QuorvelCodeEventQualifier : public ZQ_Root, public HK_Event_Qualifier_Protocol {
  ZQ_DECLARE_CLASS(QuorvelCodeEventQualifier)

  ZQ_Root *target = nullptr;            // not retained
  ZQ_Root *selector_manager = nullptr;  // not retained
  KOT_Graphic_Master *graphic = nullptr;  // not retained
  uint32_t data_graphic_hit_index = QC_NO_HIT_INDEX;
  double hit_x_value = 0;  // NaN until a hit records them
  double hit_y_value = 0;
  DRU_Image_Maker *image_maker = nullptr;  // not retained

  QuorvelCodeEventQualifier *KOF_init() override;
  // NO only for the no-hit index.
  static uint8_t QC_is_valid_index(uint32_t index);
  // Keeps the maker and forgets the previous hit.
  virtual void QC_associate_with_image_maker(ZQ_Root *maker);
  // The event's place in the hit graphic's data coordinates, when the edit
  // part's hit test finds a graphic.
  void QC_record_hit_values_event(ZQ_Root *edit, ZQ_Root *event);
  // Hit, hover, unhover and unhit by the event kind; always NO.
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  virtual uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to);

  ZQ_Root *get_QC_target() const { return target; }
  void set_QC_target(ZQ_Root *value) { target = value; }
  ZQ_Root *get_QC_selector_manager() const { return selector_manager; }
  void set_QC_selector_manager(ZQ_Root *value) { selector_manager = value; }
  KOT_Graphic_Master *get_QC_graphic() const { return graphic; }
  void set_QC_graphic(KOT_Graphic_Master *value) { graphic = value; }
  uint32_t get_QC_data_graphic_hit_index() const { return data_graphic_hit_index; }
  void set_QC_data_graphic_hit_index(uint32_t value) { data_graphic_hit_index = value; }
  double get_QC_hit_x_value() const { return hit_x_value; }
  void set_QC_hit_x_value(double value) { hit_x_value = value; }
  double get_QC_hit_y_value() const { return hit_y_value; }
  void set_QC_hit_y_value(double value) { hit_y_value = value; }
  DRU_Image_Maker *get_QC_image_maker() const { return image_maker; }

 protected:
  // One of the four messages to the target (its class's operation, or the
  // operation of that name).
  void tell_target(const char *message);
  // The edit part's hit test of the event; the hit graphic or nil.
  static KOT_Graphic_Master *hit_of(ZQ_Root *edit, ZQ_Root *event);
  // Marks the event as handled.
  static void mark_handled(ZQ_Root *event);
  // The click count of the event (0 for none).
  static uint32_t clicks_of(ZQ_Root *event);
  // The position of a hit graphic in the edit part's graphic list plus one.
  static uint32_t position_in(ZQ_Root *edit, KOT_Graphic_Master *hit);
  // Nothing hit.
  void forget_hit();
  // The pointer over the edit part's layer: the selection cursor of its
  // document's cursor set, or the cursor the edit part itself last made
  // current. Nothing without a cursor set.
  static void show_cursor(ZQ_Root *edit, bool selection);
};

// Bars: a rectangle that is the active child of a hit group.
class QuorvelCodeBarChartEventQualifier : public QuorvelCodeEventQualifier {
  ZQ_DECLARE_CLASS(QuorvelCodeBarChartEventQualifier)
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;

 protected:
  // The active child of a hit group when it is of the kind's class, with
  // the index it stands for (-1: it does not count).
  virtual KOT_Graphic_Master *counted_child(KOT_Graphic_Master *hit, int32_t *index);
  uint8_t handle_child_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event, bool tests_clicks);
};

// Slices: a circle that is the active child of a hit group; its position
// maps to its value's data index through the maker's pie listing.
class QuorvelCodePieChartEventQualifier : public QuorvelCodeBarChartEventQualifier {
  ZQ_DECLARE_CLASS(QuorvelCodePieChartEventQualifier)
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  // The pie is laid out again for the new size.
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;

 protected:
  KOT_Graphic_Master *counted_child(KOT_Graphic_Master *hit, int32_t *index) override;
};

// Any hit graphic of the layer, with the hit segment and vertex.
class QuorvelCodeLineGraphEventQualifier : public QuorvelCodeEventQualifier {
  ZQ_DECLARE_CLASS(QuorvelCodeLineGraphEventQualifier)

  uint32_t segment_hit_index = QC_NO_HIT_INDEX;
  uint32_t vertex_hit_index = QC_NO_HIT_INDEX;

  void QC_associate_with_image_maker(ZQ_Root *maker) override;
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;

  uint32_t get_QC_segment_hit_index() const { return segment_hit_index; }
  void set_QC_segment_hit_index(uint32_t value) { segment_hit_index = value; }
  uint32_t get_QC_vertex_hit_index() const { return vertex_hit_index; }
  void set_QC_vertex_hit_index(uint32_t value) { vertex_hit_index = value; }

 protected:
  // The hit graphic's own indices after a hit, and after a miss.
  virtual void note_hit_parts(KOT_Graphic_Master *hit);
  virtual void clear_hit_parts();
  // Whether the pointer shows the selection cursor: over a hit point of
  // the line (the 3-D kinds: over any hit graphic).
  virtual bool shows_selection_cursor() const;
};

// A group with an active child: the child's name and description.
class QuorvelCodeGroupEventQualifier : public QuorvelCodeEventQualifier {
  ZQ_DECLARE_CLASS(QuorvelCodeGroupEventQualifier)

  KOF_String *hit_name = nullptr;         // owned
  KOF_String *hit_description = nullptr;  // owned

  QuorvelCodeGroupEventQualifier *KOF_init() override;
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;

  KOF_String *get_QC_hit_name() const { return hit_name; }
  void set_QC_hit_name(KOF_String *value);
  KOF_String *get_QC_hit_description() const { return hit_description; }
  void set_QC_hit_description(KOF_String *value);

 protected:
  ~QuorvelCodeGroupEventQualifier() override;
};

// Perspective scatter: segment and vertex, and the 3-D point hit.
class QuorvelCodePerspectiveScatterChartEventQualifier : public QuorvelCodeLineGraphEventQualifier {
  ZQ_DECLARE_CLASS(QuorvelCodePerspectiveScatterChartEventQualifier)

  double hit_3d_x_value = 0;  // NaN until a hit sets them
  double hit_3d_y_value = 0;
  double hit_3d_z_value = 0;

  QuorvelCodePerspectiveScatterChartEventQualifier *KOF_init() override;
  void QC_associate_with_image_maker(ZQ_Root *maker) override;

  double get_QC_hit_3d_x_value() const { return hit_3d_x_value; }
  void set_QC_hit_3d_x_value(double value) { hit_3d_x_value = value; }
  double get_QC_hit_3d_y_value() const { return hit_3d_y_value; }
  void set_QC_hit_3d_y_value(double value) { hit_3d_y_value = value; }
  double get_QC_hit_3d_z_value() const { return hit_3d_z_value; }
  void set_QC_hit_3d_z_value(double value) { hit_3d_z_value = value; }

 protected:
  void note_hit_parts(KOT_Graphic_Master *hit) override;
  bool shows_selection_cursor() const override;
  void clear_hit_parts() override;
  // The edit part's 3-D point of the hit, when it answers one.
  void note_point3d(KOT_Graphic_Master *hit);
};

// Perspective surface: the cell hit and its 3-D point.
class QuorvelCodePerspectiveSurfaceChartEventQualifier : public QuorvelCodePerspectiveScatterChartEventQualifier {
  ZQ_DECLARE_CLASS(QuorvelCodePerspectiveSurfaceChartEventQualifier)

  uint32_t cell_hit_index = QC_NO_HIT_INDEX;

  void QC_associate_with_image_maker(ZQ_Root *maker) override;

  uint32_t get_QC_cell_hit_index() const { return cell_hit_index; }
  void set_QC_cell_hit_index(uint32_t value) { cell_hit_index = value; }

 protected:
  void note_hit_parts(KOT_Graphic_Master *hit) override;
  void clear_hit_parts() override;
};
