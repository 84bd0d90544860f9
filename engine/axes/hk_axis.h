// The axis kind: a master (`HK_Axis`) with a source part that holds the
// value range and tick values (`HK_Axis_Source`) and a draw part
// (`HK_Axis_Draw`) that lays out and paints the axis line, the major and
// minor ticks, one label graphic per tick and a title label. The draw part
// carries the axis's autoscaler and tick-label formatter. Axis kinds
// (horizontal, vertical, date, polar angle, logarithmic) fill the three
// layout hooks and the minor-tick hook; everything else here (fields,
// archive, paint order, frame) is common to all of them.
#pragma once

#include "arrays/core/kog_types.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"

class HK_Axis_Autoscaler;
class HK_Class_Information;
class HK_Graphic_List;
class HK_Image_Bounds_Attributes;
class HK_Tick_Label_Formatter;
class KOG_Float_Point_Array;

// Where ticks point: into the graph, or (any other value) away from it.
enum HK_Tick_Direction : uint32_t {
  HK_TICKS_INWARD = 1,
  HK_TICKS_OUTWARD = 2,
};

// Where the axis lies across itself in its reference rectangle.
enum HK_Axis_Placement : uint32_t {
  HK_AXIS_AT_MINIMUM_EDGE = 1,  // 0 too
  HK_AXIS_AT_STORED_POSITION = 2,
  HK_AXIS_AT_MAXIMUM_EDGE = 3,
};

// Where the title sits along the axis; any other value centres it.
enum HK_Title_Alignment : uint32_t {
  HK_TITLE_CENTERED = 1,
  HK_TITLE_AT_START = 2,
  HK_TITLE_AT_END = 3,
};

// How a label is anchored at its tick end; plus 100, midway between ticks.
enum HK_Label_Anchor : uint32_t {
  HK_LABEL_ANCHOR_MIDDLE = 1,
  HK_LABEL_ANCHOR_FIRST_CORNER = 2,
  HK_LABEL_ANCHOR_SECOND_CORNER = 3,
  HK_LABEL_ANCHOR_BETWEEN_TICKS = 100,
};

// The most ticks (and so labels) an axis lays out: a range and increment
// read from an archive cannot make it build more.
inline constexpr uint32_t HK_AXIS_TICK_LIMIT = 10000;
// The largest magnitude an archived tick length, gap, offset, end point,
// shift or angle may have: beyond it the layout's coordinates could leave
// the range of a float.
inline constexpr double HK_AXIS_GEOMETRY_LIMIT = 1e7;

// The value range and tick values of an axis.
class HK_Axis_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(HK_Axis_Source)

  double axis_minimum = 0;
  double axis_maximum = 10;
  double first_tick = 0;
  double last_tick = 10;
  double tick_increment = 1;

  HK_Axis_Source *KOT_init_with_master(ZQ_Root *master) override;

  // The number of ticks from the first to the last, whole steps rounded to
  // the nearest (0 when the values make none: not finite, a zero increment,
  // a negative step count); cut to the tick limit with a report.
  virtual uint32_t HK_tick_count();
  uint32_t get_HK_tick_count() { return HK_tick_count(); }
  // first tick + index × increment (past the count it extrapolates).
  double HK_tick_value_at(uint32_t index);
  double HK_tick_value_at_index(uint32_t index) { return HK_tick_value_at(index); }
  // An axis only translates and scales: a general map is refused with a
  // report and changes nothing.
  void KOT_compute_linear_mapping(KOT_Transform mapping) override;
  void KOT_reverse_path_direction() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  double get_HK_axis_minimum() const { return axis_minimum; }
  void set_HK_axis_minimum(double value) { axis_minimum = value; }
  double get_HK_axis_maximum() const { return axis_maximum; }
  void set_HK_axis_maximum(double value) { axis_maximum = value; }
  double get_HK_first_tick() const { return first_tick; }
  void set_HK_first_tick(double value) { first_tick = value; }
  double get_HK_last_tick() const { return last_tick; }
  void set_HK_last_tick(double value) { last_tick = value; }
  double get_HK_tick_increment() const { return tick_increment; }
  void set_HK_tick_increment(double value) { tick_increment = value; }

  static KOF_String_List *get_KOF_key_table();
};

class HK_Axis_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(HK_Axis_Draw)

  KOT_Graphic_Master *title_graphic = nullptr;  // owned
  double title_angle = 0;
  float major_tick_length = 5.0f;
  float tick_label_gap = 2.0f;
  float title_gap = 2.0f;
  float minor_tick_length = 2.0f;
  uint32_t minor_tick_count = 0;
  HK_Image_Bounds_Attributes *major_tick_style = nullptr;  // owned
  HK_Image_Bounds_Attributes *minor_tick_style = nullptr;  // owned
  float reserved_factor = 1.0f;
  float reserved_offset_one = 0;
  float reserved_offset_two = 0;
  uint32_t tick_direction = HK_TICKS_OUTWARD;
  uint32_t axis_placement = HK_AXIS_AT_MINIMUM_EDGE;
  float axis_offset = 0;
  KOT_Float_Point axis_start_point = {10, 10};
  KOT_Float_Point axis_end_point = {100, 10};
  uint8_t draws_axis_line = 1;
  uint8_t draws_major_ticks = 1;
  uint8_t draws_minor_ticks = 0;
  uint8_t draws_tick_labels = 1;
  uint8_t draws_title = 1;
  uint8_t shows_first_label = 1;
  uint8_t shows_middle_labels = 1;
  uint8_t shows_last_label = 1;
  uint8_t spare_flag_one = 1;
  uint8_t spare_flag_two = 1;
  uint32_t title_alignment = HK_TITLE_CENTERED;
  uint32_t label_anchor = HK_LABEL_ANCHOR_MIDDLE;
  double label_shift = 0;
  double label_angle = 0;
  HK_Tick_Label_Formatter *tick_label_formatter = nullptr;  // owned
  HK_Axis_Autoscaler *axis_autoscaler = nullptr;            // owned
  KOG_Float_Point_Array *major_tick_points = nullptr;       // owned
  KOG_Float_Point_Array *line_points = nullptr;             // owned
  HK_Graphic_List *tick_label_graphics = nullptr;           // owned with its graphics

  HK_Axis_Draw *KOT_init_with_master(ZQ_Root *master) override;

  // The three layout hooks, then the frame.
  void HK_pull_source_data() override;
  // Hooks of the axis kinds. The first and the last go on to the kinds'
  // other names for the same steps (compute ticks, place the title), so
  // a kind that fills either name is reached through both.
  virtual void HK_layout_major_ticks();
  virtual void HK_layout_tick_labels();
  virtual void HK_layout_title();
  // The steps again under the names the table listings send.
  void HK_relayout_tick_labels() { HK_layout_tick_labels(); }
  void HK_relayout_axis_title() { HK_layout_title(); }
  // The axis line's box in the view, outset by the stroke, widened by the
  // labels and the title (drawn or not).
  void HK_update_view_frame() override;
  void HK_draw_in_context(ZQ_Root *context) override;
  // Hook of the axis kinds (minor ticks in the minor tick style); empty here.
  virtual void HK_draw_minor_ticks(ZQ_Root *context);
  // The major tick points as a culled polyline in the major tick style.
  virtual void HK_draw_major_ticks(ZQ_Root *context);

  // The title alignment that counts: 2 and 3 as they are, any other value
  // centred (1).
  uint32_t HK_effective_title_alignment() const;
  // The title angle that counts: 0 unless its magnitude exceeds 1e-12.
  double HK_effective_title_angle() const;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOT_Graphic_Master *get_HK_axis_title_graphic() const { return title_graphic; }
  void set_HK_axis_title_graphic(KOT_Graphic_Master *value) { title_graphic = value; }
  double get_HK_title_angle() const { return title_angle; }
  void set_HK_title_angle(double value) { title_angle = value; }
  float get_HK_major_tick_length() const { return major_tick_length; }
  void set_HK_major_tick_length(float value) { major_tick_length = value; }
  float get_HK_tick_label_gap() const { return tick_label_gap; }
  void set_HK_tick_label_gap(float value) { tick_label_gap = value; }
  float get_HK_axis_title_gap() const { return title_gap; }
  void set_HK_axis_title_gap(float value) { title_gap = value; }
  float get_HK_minor_tick_length() const { return minor_tick_length; }
  void set_HK_minor_tick_length(float value) { minor_tick_length = value; }
  uint32_t get_HK_minor_tick_count() const { return minor_tick_count; }
  void set_HK_minor_tick_count(uint32_t value) { minor_tick_count = value; }
  HK_Image_Bounds_Attributes *get_HK_major_tick_style() const { return major_tick_style; }
  void set_HK_major_tick_style(HK_Image_Bounds_Attributes *value) { major_tick_style = value; }
  HK_Image_Bounds_Attributes *get_HK_minor_tick_style() const { return minor_tick_style; }
  void set_HK_minor_tick_style(HK_Image_Bounds_Attributes *value) { minor_tick_style = value; }
  float get_HK_reserved_factor() const { return reserved_factor; }
  void set_HK_reserved_factor(float value) { reserved_factor = value; }
  float get_HK_reserved_offset_one() const { return reserved_offset_one; }
  void set_HK_reserved_offset_one(float value) { reserved_offset_one = value; }
  float get_HK_reserved_offset_two() const { return reserved_offset_two; }
  void set_HK_reserved_offset_two(float value) { reserved_offset_two = value; }
  uint32_t get_HK_tick_direction() const { return tick_direction; }
  void set_HK_tick_direction(uint32_t value) { tick_direction = value; }
  uint32_t get_HK_axis_placement() const { return axis_placement; }
  void set_HK_axis_placement(uint32_t value) { axis_placement = value; }
  float get_HK_axis_offset() const { return axis_offset; }
  void set_HK_axis_offset(float value) { axis_offset = value; }
  KOT_Float_Point get_HK_axis_start_point() const { return axis_start_point; }
  void set_HK_axis_start_point(KOT_Float_Point value) { axis_start_point = value; }
  KOT_Float_Point get_HK_axis_end_point() const { return axis_end_point; }
  void set_HK_axis_end_point(KOT_Float_Point value) { axis_end_point = value; }
  uint8_t get_HK_draws_axis_line() const { return draws_axis_line; }
  void set_HK_draws_axis_line(uint8_t value) { draws_axis_line = value; }
  // The assemblers' name of the flag: whether the tick base line is drawn.
  void set_HK_does_draw_tickbase(uint8_t value) { set_HK_draws_axis_line(value); }
  uint8_t get_HK_draws_major_ticks() const { return draws_major_ticks; }
  void set_HK_draws_major_ticks(uint8_t value) { draws_major_ticks = value; }
  uint8_t get_HK_draws_minor_ticks() const { return draws_minor_ticks; }
  void set_HK_draws_minor_ticks(uint8_t value) { draws_minor_ticks = value; }
  uint8_t get_HK_draws_tick_labels() const { return draws_tick_labels; }
  void set_HK_draws_tick_labels(uint8_t value) { draws_tick_labels = value; }
  uint8_t get_HK_draws_title() const { return draws_title; }
  void set_HK_draws_title(uint8_t value) { draws_title = value; }
  void set_HK_shows_axis_title(uint8_t value) { draws_title = value; }
  uint8_t get_HK_shows_first_label() const { return shows_first_label; }
  void set_HK_shows_first_label(uint8_t value) { shows_first_label = value; }
  uint8_t get_HK_shows_middle_labels() const { return shows_middle_labels; }
  void set_HK_shows_middle_labels(uint8_t value) { shows_middle_labels = value; }
  uint8_t get_HK_shows_last_label() const { return shows_last_label; }
  void set_HK_shows_last_label(uint8_t value) { shows_last_label = value; }
  uint8_t get_HK_spare_flag_one() const { return spare_flag_one; }
  void set_HK_spare_flag_one(uint8_t value) { spare_flag_one = value; }
  uint8_t get_HK_spare_flag_two() const { return spare_flag_two; }
  void set_HK_spare_flag_two(uint8_t value) { spare_flag_two = value; }
  // The two option flags as the page's grid sets them.
  uint8_t get_HK_axis_option_one() const { return spare_flag_one; }
  void set_HK_axis_option_one(uint8_t value) { spare_flag_one = value; }
  uint8_t get_HK_axis_option_two() const { return spare_flag_two; }
  void set_HK_axis_option_two(uint8_t value) { spare_flag_two = value; }
  uint32_t get_HK_title_alignment() const { return title_alignment; }
  void set_HK_title_alignment(uint32_t value) { title_alignment = value; }
  uint32_t get_HK_label_anchor() const { return label_anchor; }
  void set_HK_label_anchor(uint32_t value) { label_anchor = value; }
  double get_HK_label_shift() const { return label_shift; }
  void set_HK_label_shift(double value) { label_shift = value; }
  // Inspector spellings: title position (1 centred, 2 start, 3 end),
  // tick-label offset type (the label anchor) and label offset (the shift).
  uint32_t get_HK_title_position() const { return get_HK_title_alignment(); }
  void set_HK_title_position(uint32_t value) { set_HK_title_alignment(value); }
  uint32_t get_HK_tick_label_offset_type() const { return get_HK_label_anchor(); }
  void set_HK_tick_label_offset_type(uint32_t value) { set_HK_label_anchor(value); }
  double get_HK_label_offset() const { return get_HK_label_shift(); }
  void set_HK_label_offset(double value) { set_HK_label_shift(value); }
  double get_HK_label_angle() const { return label_angle; }
  void set_HK_label_angle(double value) { label_angle = value; }
  // The same settings under the names the axis inspectors give them: the
  // tickbase is the axis line, ticks and subticks the major and minor
  // ticks, the label flags the shows-label flags, the tick side the tick
  // direction, and the two update flags the option flags.
  uint8_t get_HK_draws_tickbase() const { return draws_axis_line; }
  void set_HK_draws_tickbase(uint8_t value) { draws_axis_line = value; }
  uint8_t get_HK_draws_ticks() const { return draws_major_ticks; }
  void set_HK_draws_ticks(uint8_t value) { draws_major_ticks = value; }
  uint8_t get_HK_draws_subticks() const { return draws_minor_ticks; }
  void set_HK_draws_subticks(uint8_t value) { draws_minor_ticks = value; }
  float get_HK_tick_length() const { return major_tick_length; }
  void set_HK_tick_length(float value) { major_tick_length = value; }
  float get_HK_subtick_length() const { return minor_tick_length; }
  void set_HK_subtick_length(float value) { minor_tick_length = value; }
  float get_HK_tickbase_offset() const { return axis_offset; }
  void set_HK_tickbase_offset(float value) { axis_offset = value; }
  HK_Image_Bounds_Attributes *get_HK_tick_attributes() const { return major_tick_style; }
  HK_Image_Bounds_Attributes *get_HK_subtick_attributes() const { return minor_tick_style; }
  uint8_t get_HK_draws_first_label() const { return shows_first_label; }
  void set_HK_draws_first_label(uint8_t value) { shows_first_label = value; }
  uint8_t get_HK_draws_intervening_labels() const { return shows_middle_labels; }
  void set_HK_draws_intervening_labels(uint8_t value) { shows_middle_labels = value; }
  uint8_t get_HK_draws_last_label() const { return shows_last_label; }
  void set_HK_draws_last_label(uint8_t value) { shows_last_label = value; }
  // The perspective planes' names: tick labels, title and first label on
  // or off.
  void set_HK_does_draw_labels(uint8_t value) { set_HK_draws_tick_labels(value); }
  void set_HK_does_draw_title(uint8_t value) { set_HK_draws_title(value); }
  void set_HK_does_draw_first_label(uint8_t value) { set_HK_draws_first_label(value); }
  uint32_t get_HK_tick_side() const { return tick_direction; }
  void set_HK_tick_side(uint32_t value) { tick_direction = value; }
  uint8_t get_HK_updates_labels() const { return spare_flag_one; }
  void set_HK_updates_labels(uint8_t value) { spare_flag_one = value; }
  uint8_t get_HK_updates_label_transform() const { return spare_flag_two; }
  void set_HK_updates_label_transform(uint8_t value) { spare_flag_two = value; }
  HK_Tick_Label_Formatter *get_HK_tick_label_formatter() const { return tick_label_formatter; }
  void set_HK_tick_label_formatter(HK_Tick_Label_Formatter *value) { tick_label_formatter = value; }
  HK_Axis_Autoscaler *get_HK_axis_autoscaler() const { return axis_autoscaler; }
  void set_HK_axis_autoscaler(HK_Axis_Autoscaler *value) { axis_autoscaler = value; }
  KOG_Float_Point_Array *get_HK_major_tick_points() const { return major_tick_points; }
  void set_HK_major_tick_points(KOG_Float_Point_Array *value) { major_tick_points = value; }
  KOG_Float_Point_Array *get_HK_line_points() const { return line_points; }
  void set_HK_line_points(KOG_Float_Point_Array *value) { line_points = value; }
  HK_Graphic_List *get_HK_tick_label_graphics() const { return tick_label_graphics; }
  void set_HK_tick_label_graphics(HK_Graphic_List *value) { tick_label_graphics = value; }

 protected:
  ~HK_Axis_Draw() override;
  // The same steps under the names the axis kinds also give them (sent by
  // name as aliases of the layout hooks); empty here.
  virtual void HK_compute_ticks();
  virtual void HK_place_axis_title();
  // For the kinds' label layout: makes the label count `count` (new
  // labels from the formatter, surplus ones released from the end),
  // switches each on or off by the shows-label flags, and lets the
  // formatter set every text between its pass hooks. Answers the count
  // kept. A count above the tick limit is cut to it with a report.
  uint32_t match_tick_labels(uint32_t count);
  // Empties the label list, releasing its graphics.
  void drop_tick_labels();
  // The frame, graphic, hit and indicator rectangles: `box` (in the part's
  // coordinates) in the view, outset by the stroke, widened by the labels
  // and the title (drawn or not).
  void update_view_frame_around(KOG_Rect box);
  // After decoding: lengths, gaps, the offset, the end points, the label
  // shift and the angles that are not finite or beyond the geometry limit
  // take their defaults, with one report.
  void refuse_unplaceable_geometry();
  // The label step of the straight axes (hk_axis_draw_bases.cpp): `wanted`
  // labels (0 drops them all) anchored at the major tick points along x
  // (y when `vertical`), on the low side (below, or left) when `low`.
  void lay_out_labels_along(bool vertical, bool low, uint32_t wanted);
  // The title step of the straight axes: fits the title to its text, turns
  // it by `rotation` (when its magnitude exceeds 1e-12) and puts it beyond
  // the label band (or `fallback_low`…`fallback_high` across the axis when
  // the labels have no bounds), on the low side when `low`, aligned within
  // `along_start`…`along_end`.
  void place_title_beside(bool vertical, double rotation, bool low, double fallback_low, double fallback_high,
                          double along_start, double along_end);

 private:
  void make_title();
};

class HK_Axis : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Axis)

  static HK_Class_Information *HK_class_information();
  HK_Axis *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

// The axis source and draw parts of a graphic; nil for other graphics.
HK_Axis_Source *HK_axis_source_of(ZQ_Root *axis);
HK_Axis_Draw *HK_axis_draw_of(ZQ_Root *axis);

extern "C" void HK_axis_class_setup(int32_t phase);
