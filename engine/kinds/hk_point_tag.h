// Point tags: the markers and labels a data graphic draws at each of its
// data points. One marker graphic and one label graphic serve every point:
// each point only moves them (and rewrites the label's text) before they
// draw. The base holds the settings, archives them, widens the data
// graphic's bounds for them and prepares the marker's cached image; the
// point-list tag (scatter, function) and the Bezier-node tag (trajectory)
// say where the points are and draw them.
#pragma once

#include "arrays/core/kog_types.h"
#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class HK_Drawing_Context;
class HK_Graphic_Attributes;
class KOT_Palette_Resolver;
class KOF_Double_Array;
class KOF_String;
class KOF_String_List;
class KOF_Widestring_List;
class KOG_Float_Point_Array;
class KOG_Hepta_Array;
class KOT_Color_Value;
class KOT_Graphic_Master;
struct KOT_Bounds_Record;

// What each label says.
enum HK_Tag_Label_Type : uint32_t {
  HK_TAG_LABEL_NONE = 0,
  HK_TAG_LABEL_NUMBER = 1,
  HK_TAG_LABEL_X = 2,
  HK_TAG_LABEL_Y = 3,
  HK_TAG_LABEL_X_Y = 4,
  HK_TAG_LABEL_AFFIXES = 5,
  HK_TAG_LABEL_VALUE = 6,
  HK_TAG_LABEL_TEXT = 7,
};

class HK_Point_Tag : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Point_Tag)

  KOT_Graphic_Master *data_graphic = nullptr;    // not owned
  KOT_Graphic_Master *marker_graphic = nullptr;  // owned
  KOT_Graphic_Master *label_graphic = nullptr;   // owned
  uint8_t draws_markers = 1;
  uint8_t draws_labels = 1;
  uint32_t label_type = HK_TAG_LABEL_NONE;
  float label_vertical_offset = 2.0f;
  float label_distance = 0.0f;
  double label_angle = 0.0;
  double label_rotation = 0.0;
  KOT_Color_Value *label_color = nullptr;   // owned
  KOF_String *label_prefix = nullptr;       // owned
  KOF_String *label_suffix = nullptr;       // owned
  double marker_size_factor = 1.0;
  double marker_size_base = 1.0;
  double marker_value_minimum = 0.0;
  double marker_value_maximum = 0.0;
  KOF_Double_Array *tag_values = nullptr;   // owned
  KOF_Widestring_List *tag_texts = nullptr;  // owned
  uint8_t tags_edited = 0;
  KOG_Hepta_Array *marker_colors = nullptr;  // owned
  KOT_Point label_size = {0, 0};             // not archived

  // Every field at its initial value and a new label graphic made with the
  // data graphic's widget.
  virtual HK_Point_Tag *HK_init_with_data_graphic(KOT_Graphic_Master *graphic);
  // Initialised for the object the coder decodes for, then decoded.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  // Recomputes the label size; nothing in the base.
  virtual void HK_measure_labels();
  // Draws markers and labels; the base reports that a kind must do it.
  virtual void HK_draw_tags_in_context(ZQ_Root *context);

  // Widens the graphic, hit and indicator rectangles for markers and labels.
  virtual void HK_outset_bounds(KOT_Bounds_Record *bounds);
  // Prepares the marker's image in the page-image cache when every marker
  // looks the same.
  virtual void KOT_queue_cached_image(ZQ_Root *cache);
  virtual void KOT_clear_cached_image(ZQ_Root *object);
  // A tag may stand where an attributes record is asked: nothing to apply.
  virtual void HK_apply_line_attributes_to(ZQ_Root *context);
  virtual void HK_apply_stroke_attributes_to(ZQ_Root *context);
  virtual void HK_apply_fill_attributes_to(ZQ_Root *context);

  // True when markers scale with the tag values.
  bool HK_scales_markers() const;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOT_Graphic_Master *get_HK_data_graphic() const { return data_graphic; }
  void set_HK_data_graphic(KOT_Graphic_Master *value) { data_graphic = value; }
  KOT_Graphic_Master *get_HK_marker_graphic() const { return marker_graphic; }
  KOT_Graphic_Master *get_HK_label_graphic() const { return label_graphic; }
  // The owned objects' setters take over the reference they are given and
  // release the one they replace (once; setting the same object again
  // changes nothing).
  void set_HK_marker_graphic(KOT_Graphic_Master *value);
  // The marker under the table inspector's name.
  void set_HK_marker(KOT_Graphic_Master *value) { set_HK_marker_graphic(value); }
  void set_HK_label_graphic(KOT_Graphic_Master *value);
  uint8_t get_HK_draws_markers() const { return draws_markers; }
  void set_HK_draws_markers(uint8_t value) { draws_markers = value; }
  // The inspectors' names of the marker switch.
  void set_HK_shows_markers(uint8_t value) { draws_markers = value; }
  void set_HK_shows_marker(uint8_t value) { set_HK_shows_markers(value); }
  // The tags of the points are drawn (their markers).
  void set_HK_draws_tags(uint8_t value) { draws_markers = value; }
  uint8_t get_HK_draws_labels() const { return draws_labels; }
  void set_HK_draws_labels(uint8_t value) { draws_labels = value; }
  uint32_t get_HK_label_type() const { return label_type; }
  void set_HK_label_type(uint32_t value) { label_type = value; }
  float get_HK_label_vertical_offset() const { return label_vertical_offset; }
  void set_HK_label_vertical_offset(float value) { label_vertical_offset = value; }
  float get_HK_label_distance() const { return label_distance; }
  void set_HK_label_distance(float value) { label_distance = value; }
  double get_HK_tag_label_angle() const { return label_angle; }
  void set_HK_tag_label_angle(double value) { label_angle = value; }
  double get_HK_label_rotation() const { return label_rotation; }
  void set_HK_label_rotation(double value) { label_rotation = value; }
  KOT_Color_Value *get_HK_label_color() const { return label_color; }
  void set_HK_label_color(KOT_Color_Value *value);
  KOF_String *get_HK_tag_label_prefix() const { return label_prefix; }
  void set_HK_tag_label_prefix(KOF_String *value);
  KOF_String *get_HK_tag_label_suffix() const { return label_suffix; }
  void set_HK_tag_label_suffix(KOF_String *value);
  double get_HK_marker_size_factor() const { return marker_size_factor; }
  void set_HK_marker_size_factor(double value) { marker_size_factor = value; }
  double get_HK_marker_size_base() const { return marker_size_base; }
  void set_HK_marker_size_base(double value) { marker_size_base = value; }
  double get_HK_marker_value_minimum() const { return marker_value_minimum; }
  void set_HK_marker_value_minimum(double value) { marker_value_minimum = value; }
  double get_HK_marker_value_maximum() const { return marker_value_maximum; }
  void set_HK_marker_value_maximum(double value) { marker_value_maximum = value; }
  // The tags' value range: the marker values' range.
  void set_HK_tag_minimum(double value) { set_HK_marker_value_minimum(value); }
  void set_HK_tag_maximum(double value) { set_HK_marker_value_maximum(value); }
  // The names the page-view makers' qualifiers use for the same values.
  void set_HK_tag_value_minimum(double value) { set_HK_marker_value_minimum(value); }
  void set_HK_tag_value_maximum(double value) { set_HK_marker_value_maximum(value); }
  void set_HK_tag_scale_factor(double value) { marker_size_factor = value; }
  void set_HK_listing_label_kind(uint32_t kind) { label_type = kind; }
  // The label kind the chart tasks' qualifiers set (0 none, 6 values, 7 texts).
  void set_HK_tag_label_kind(uint32_t kind) { label_type = kind; }
  KOF_Double_Array *get_HK_tag_values() const { return tag_values; }
  void set_HK_tag_values(KOF_Double_Array *value);
  KOF_Widestring_List *get_HK_tag_texts() const { return tag_texts; }
  void set_HK_tag_texts(KOF_Widestring_List *value);
  uint8_t get_HK_tags_edited() const { return tags_edited; }
  void set_HK_tags_edited(uint8_t value) { tags_edited = value; }
  KOG_Hepta_Array *get_HK_marker_colors() const { return marker_colors; }
  // The tags' colours (the marker colours), one colour element per tag.
  KOG_Hepta_Array *get_HK_tag_colors() const { return marker_colors; }
  void set_HK_marker_colors(KOG_Hepta_Array *value);
  KOT_Point get_HK_label_size() const { return label_size; }
  void set_HK_label_size(KOT_Point value) { label_size = value; }

 protected:
  ~HK_Point_Tag() override;

  // Where the points are: their number, the view position and the data
  // point of point `index` (below the count).
  virtual uint32_t tag_point_count();
  virtual KOG_Float_Point tag_view_position(uint32_t index);
  virtual KOG_Point tag_data_point(uint32_t index);
  // The label text of point `index` (data coordinates `point`) put into the
  // label graphic's text; nothing without a label graphic.
  void build_label_text(uint32_t index, KOG_Point point);
  // The measuring and drawing the two kinds share.
  void measure_tag_labels();
  void draw_tags(HK_Drawing_Context *context);

 private:
  void draw_markers(HK_Drawing_Context *context);
  void draw_labels(HK_Drawing_Context *context);
};

// The tag of a plain point list: the view points of the data graphic's
// draw part, the points of its source.
class HK_Point_List_Tag : public HK_Point_Tag {
  ZQ_DECLARE_CLASS(HK_Point_List_Tag)

  KOG_Float_Point_Array *view_point_list = nullptr;  // not owned

  HK_Point_List_Tag *HK_init_with_data_graphic(KOT_Graphic_Master *graphic) override;
  void HK_measure_labels() override;
  void HK_draw_tags_in_context(ZQ_Root *context) override;
  static KOF_String_List *get_KOF_key_table();

  KOG_Float_Point_Array *get_HK_view_point_list() const { return view_point_list; }
  void set_HK_view_point_list(KOG_Float_Point_Array *value) { view_point_list = value; }

 protected:
  uint32_t tag_point_count() override;
  KOG_Float_Point tag_view_position(uint32_t index) override;
  KOG_Point tag_data_point(uint32_t index) override;
};

// The tag of the nodes of a Bezier segment array (the trajectory kind).
class HK_Bezier_Node_Tag : public HK_Point_Tag {
  ZQ_DECLARE_CLASS(HK_Bezier_Node_Tag)

  HK_Bezier_Node_Tag *HK_init_with_data_graphic(KOT_Graphic_Master *graphic) override;
  void HK_measure_labels() override;
  void HK_draw_tags_in_context(ZQ_Root *context) override;
  static KOF_String_List *get_KOF_key_table();

 protected:
  uint32_t tag_point_count() override;
  KOG_Float_Point tag_view_position(uint32_t index) override;
  KOG_Point tag_data_point(uint32_t index) override;
};

// The names older books give the two kinds: the point-list tag as the
// second variant (the one the point kinds' edit parts make), the
// Bezier-node tag as the first. Each is its kind under that name: same
// fields, same drawing, same archive.
class HK_Point_Tag_Variant_2 : public HK_Point_List_Tag {
  ZQ_DECLARE_CLASS(HK_Point_Tag_Variant_2)
};

class HK_Point_Tag_Variant_1 : public HK_Bezier_Node_Tag {
  ZQ_DECLARE_CLASS(HK_Point_Tag_Variant_1)
};

// What the edit parts of the tagged kinds share. The paint kind: 3 for a
// tag that draws markers and has a marker graphic, else 2 with a fill, 1
// with a stroke, 0. The paint colour: a drawn marker's fill colour when the
// marker is filled, else a labelling tag's label colour, else the fill or
// the stroke colour.
uint32_t HK_tagged_paint_kind(HK_Point_Tag *tag, HK_Graphic_Attributes *attributes);
KOT_Color_Value *HK_tagged_paint_color(HK_Point_Tag *tag, HK_Graphic_Attributes *attributes);
// The font of the tag's label graphic (nil without one), and setting it.
ZQ_Root *HK_point_tag_label_font(HK_Point_Tag *tag);
void HK_set_point_tag_label_font(HK_Point_Tag *tag, ZQ_Root *font);
// The edit notification passed on to the marker's and the label's edit parts.
void HK_point_tag_did_edit(HK_Point_Tag *tag, KOT_Palette_Resolver *resolver);

// After a program ran: the smallest and largest tag value become the
// tag's value range; without values the range stays.
void HK_point_tag_refresh_range(HK_Point_Tag *tag);

extern "C" void HK_point_tag_class_setup(int32_t phase);
