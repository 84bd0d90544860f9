// The key parsers: groups of request keys several image makers share. A
// maker makes the parsers it needs when it is initialised (they keep the
// maker and its key reader without retaining them), asks them per request
// to read their keys, then takes the parsed values or has them copied into
// an engine object. Data texts are inline, name a data file inside the
// configuration folder, or (in-process chart code only) name a URL.
//
// Every text read here comes from outside: numbered families stop early,
// each series and value count is capped, and the counted format checks its
// tokens against the bytes that remain.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

#include <cstdint>
#include <string>
#include <string_view>

class DRU_Image_Maker;
class DRU_Request_Key_Reader;
class KOF_Double_Array;
class KOF_Object_Array;
class KOF_String;
class KOG_Point_Array;
class NEV_URL_Fetcher;

// Highest indexes read of the numbered families; scanning stops at the
// first absent key from this index on.
constexpr uint32_t DRU_SERIES_HIGHEST_INDEX = 100000;
constexpr uint32_t DRU_TEXT_HIGHEST_INDEX = 100;
constexpr uint32_t DRU_NUMBERED_STOP_INDEX = 21;
constexpr uint32_t DRU_INTERNED_NUMBERED_KEYS = 20;
// Limits of the series texts.
constexpr uint32_t DRU_LINE_FORMAT_MAXIMUM_CURVES = 100001;
constexpr uint32_t DRU_LINE_FORMAT_MAXIMUM_VALUES = 200001;
constexpr uint32_t DRU_COUNTED_FORMAT_MAXIMUM = 100001;
// The reference types of "data_reference_type".
enum DRU_Data_Reference_Type : uint32_t {
  DRU_DATA_INLINE = 0,
  DRU_DATA_FILE = 1,
  DRU_DATA_URL = 2,
};
// The engine coders' text mode: white space separates numbers.
constexpr uint32_t DRU_PARSE_MODE_PLAIN = 1;

// The whole path DRU_locate_file:folder:name:extension: looked at last
// when it did not find the file: for a single name the templates folder of
// the library's bundle (where the installed books are), else below the
// configuration folder's folder when one is given or its templates folder
// (named whether or not those folders exist). Empty when the name or
// folder would lead outside those folders (so a console line never shows
// a path outside them).
std::string DRU_missing_file_path(DRU_Image_Maker *maker, KOF_String *folder, KOF_String *name,
                                  const char *extension);

// The first of a chart's values (numbers parted by blanks, line ends or
// commas) that is not a number as a whole ("x", "12abc"); empty when every
// one reads.
std::string DRU_first_value_not_a_number(std::string_view text);
// An x list that is one word and no number ("none"): the points are
// numbered 1, 2, 3, ... instead.
bool DRU_x_text_numbers_the_points(std::string_view text);
// A chart value that does not parse: the maker's page names it ("The chart
// value "x" is not a number.", a long value cut) and the reply is a bad
// request.
void DRU_refuse_chart_value(DRU_Image_Maker *maker, std::string_view value);

class DRU_Key_Parser : public ZQ_Root {
  ZQ_DECLARE_CLASS(DRU_Key_Parser)

  DRU_Image_Maker *image_maker = nullptr;        // not retained: the maker owns the parser
  DRU_Request_Key_Reader *key_reader = nullptr;  // not retained
  KOF_String *scratch = nullptr;                 // owned

  DRU_Key_Parser *KOF_init() override;
  // Binds the maker and its key reader and interns the class's keys;
  // subclasses chain up first.
  virtual DRU_Key_Parser *init_DRU_with_image_maker(DRU_Image_Maker *maker);
  // Reads the class's keys from the current request (base: nothing).
  virtual void DRU_parse_keys();
  // Copies the parsed grid into a map graphic (base: nothing).
  virtual void DRU_apply_grid_to(ZQ_Root *target);
  // Sent by the data-graph maker when a request ends (nothing in every class).
  virtual void DRU_end_request();

  DRU_Image_Maker *get_DRU_image_maker() const { return image_maker; }
  DRU_Request_Key_Reader *get_DRU_key_reader() const { return key_reader; }

 protected:
  ~DRU_Key_Parser() override;
  // The key handle of a name composed of a prefix and a decimal number.
  KOF_String *numbered_key(const char *prefix, uint32_t number);
};

class DRU_Data_Parser : public DRU_Key_Parser {
  ZQ_DECLARE_CLASS(DRU_Data_Parser)

  uint32_t data_reference_type = 0;
  uint32_t data_format_type = 0;
  KOF_String *data_subdirectory = nullptr;  // owned
  KOF_String *format_type_key = nullptr;
  KOF_String *reference_type_key = nullptr;
  KOF_String *subdirectory_key = nullptr;
  KOF_String *values_key = nullptr;
  // Interned numbered keys (not retaining; the request's index owns them).
  KOF_Object_Array *data_keys = nullptr;
  KOF_Object_Array *label_keys = nullptr;
  KOF_Object_Array *legend_keys = nullptr;
  uint8_t has_labels = 0;
  uint8_t has_legends = 0;
  KOF_Object_Array *current_series_keys = nullptr;  // one of the key lists
  const char *current_series_prefix = "data_";
  // Reads URL data; nil (the server's case) leaves URL series empty and
  // never opens a connection. In-process chart code sets one. Retained.
  NEV_URL_Fetcher *url_fetcher = nullptr;
  // The first value of the request's own data texts that is not a number,
  // nil while every one reads (owned; emptied by each parse of the keys
  // and at the end of a request).
  KOF_String *refused_value = nullptr;

  DRU_Data_Parser *KOF_init() override;
  DRU_Data_Parser *init_DRU_with_image_maker(DRU_Image_Maker *maker) override;
  void DRU_parse_keys() override;
  void DRU_end_request() override;
  // Replaces a value text by the data it references.
  void DRU_resolve_data_reference_type(KOF_String *text, uint32_t type);
  // The texts of "legend_n" / "label_n" by index (nil where absent, none
  // after the last present one) appended as strings or nil.
  void DRU_collect_legends_into(KOF_Object_Array *texts);
  void DRU_collect_labels_into(KOF_Object_Array *texts);
  // The series of the current series keys, converted.
  void DRU_collect_series_into(KOF_Object_Array *output);
  // Hook: one converted series per text (nil gives an empty series).
  virtual void DRU_append_series_into_from_texts(KOF_Object_Array *output, KOF_Object_Array *texts);
  // Hook: one text that holds every series.
  virtual void DRU_parse_series_text_into(KOF_String *text, KOF_Object_Array *output);

  uint32_t get_DRU_data_reference_type() const { return data_reference_type; }
  void set_DRU_data_reference_type(uint32_t type) { data_reference_type = type; }
  uint32_t get_DRU_data_format_type() const { return data_format_type; }
  void set_DRU_data_format_type(uint32_t type) { data_format_type = type; }
  KOF_String *get_DRU_data_subdirectory() const { return data_subdirectory; }
  uint8_t get_DRU_has_labels() const { return has_labels; }
  uint8_t get_DRU_has_legends() const { return has_legends; }
  NEV_URL_Fetcher *get_DRU_url_fetcher() const { return url_fetcher; }
  void set_DRU_url_fetcher(NEV_URL_Fetcher *fetcher);
  KOF_String *get_DRU_refused_value() const { return refused_value; }

 protected:
  ~DRU_Data_Parser() override;
  // Collects the numbered texts of a family into `output`; answers the
  // last index that had a value (0 for none).
  uint32_t collect_numbered_texts(KOF_Object_Array *keys, const char *prefix, uint32_t highest,
                                  KOF_Object_Array *output);
  // Makes `keys` the current series keys with their prefix.
  void use_series_keys(KOF_Object_Array *keys, const char *prefix);
  // The value of "data_values" resolved, nil when absent (owned by the caller).
  KOF_String *resolved_values_text();
  // Keeps the first value of a data text given in the request itself that
  // is not a number (texts that name a file or an address are not looked at).
  void note_refused_value_in(KOF_String *text);
};

// Series as point arrays (x y pairs), in two formats: a line a series, or
// counted ("n" then per series its point count and its pairs).
class DRU_Two_Axis_Data_Parser : public DRU_Data_Parser {
  ZQ_DECLARE_CLASS(DRU_Two_Axis_Data_Parser)

  // The engine's point text class that reads a series (nil here).
  ZQ_Class *point_coder_class = nullptr;
  KOF_String *y1_values_key = nullptr;
  KOF_String *y2_values_key = nullptr;
  KOF_Object_Array *y1_keys = nullptr;
  KOF_Object_Array *y2_keys = nullptr;

  DRU_Two_Axis_Data_Parser *KOF_init() override;
  DRU_Two_Axis_Data_Parser *init_DRU_with_image_maker(DRU_Image_Maker *maker) override;
  void DRU_append_series_into_from_texts(KOF_Object_Array *output, KOF_Object_Array *texts) override;
  // Line format: each line one series.
  void DRU_parse_series_text_into(KOF_String *text, KOF_Object_Array *output) override;
  // Counted format.
  void DRU_parse_counted_series_text_into(KOF_String *text, KOF_Object_Array *output);
  // "data_values" (counted when the format type is 1) or "data_1", ...
  void DRU_parse_data_into(KOF_Object_Array *output);
  // Axis 0: "y1_data_values" or "y1_data_n"; axis 1: the same of y2; any
  // other axis collects the current series keys.
  void DRU_parse_axis_data_into_axis(KOF_Object_Array *output, uint32_t axis);
  // One series' text (x y pairs) read into the points by the point coder.
  virtual void DRU_read_points_from_text(KOG_Point_Array *points, KOF_String *text);

  ZQ_Class *get_DRU_point_coder_class() const { return point_coder_class; }

 protected:
  ~DRU_Two_Axis_Data_Parser() override;
  void parse_values_or_series(KOF_String *values_key_for_axis, KOF_Object_Array *output);
};

// Points in ascending x (the function's coder).
class DRU_Function_Data_Parser : public DRU_Two_Axis_Data_Parser {
  ZQ_DECLARE_CLASS(DRU_Function_Data_Parser)
  DRU_Function_Data_Parser *KOF_init() override;
  void DRU_read_points_from_text(KOG_Point_Array *points, KOF_String *text) override;
};

// Points in the order given (the scatter's coder).
class DRU_Scatter_Data_Parser : public DRU_Two_Axis_Data_Parser {
  ZQ_DECLARE_CLASS(DRU_Scatter_Data_Parser)
  DRU_Scatter_Data_Parser *KOF_init() override;
  void DRU_read_points_from_text(KOG_Point_Array *points, KOF_String *text) override;
};

// The data parsers whose engine coders are bound by class name: while the
// coder class is absent they append nothing and report it once.
class DRU_Bar_Chart_Data_Parser : public DRU_Data_Parser {
  ZQ_DECLARE_CLASS(DRU_Bar_Chart_Data_Parser)
  uint8_t coder_reported = 0;
  // A double array per text, read by "HK_Bar_Chart_Listing".
  void DRU_append_series_into_from_texts(KOF_Object_Array *output, KOF_Object_Array *texts) override;
  // The resolved text as one double array.
  void DRU_parse_series_text_into(KOF_String *text, KOF_Object_Array *output) override;
  // "data_values" when present, else "data_1", "data_2", ...
  void DRU_parse_data_into(KOF_Object_Array *output);
};

class DRU_Pie_Chart_Data_Parser : public DRU_Data_Parser {
  ZQ_DECLARE_CLASS(DRU_Pie_Chart_Data_Parser)
  uint8_t coder_reported = 0;
  // "data_values" only, read by "HK_Pie_Chart_Listing".
  void DRU_parse_pie_data_into(KOF_Double_Array *values);
  void DRU_parse_pie_text_into(KOF_String *text, KOF_Double_Array *values);
};

class DRU_Point_Map_Data_Parser : public DRU_Data_Parser {
  ZQ_DECLARE_CLASS(DRU_Point_Map_Data_Parser)
  uint8_t coder_reported = 0;
  // "data_values" only, read by "HK_Point_Map_Data_Text".
  void DRU_parse_point_map_data_into(ZQ_Root *data);
  void DRU_parse_point_map_text_into(KOF_String *text, ZQ_Root *data);
};

class DRU_Scatter3D_Data_Parser : public DRU_Data_Parser {
  ZQ_DECLARE_CLASS(DRU_Scatter3D_Data_Parser)
  uint8_t coder_reported = 0;
  // "data_values" only, read by "RP_Scatter3D_Data".
  void DRU_parse_scatter3d_data_into(ZQ_Root *data);
  void DRU_parse_scatter3d_text_into(KOF_String *text, ZQ_Root *data);
};

// A packed colour (red in the lowest byte, then green, blue, alpha in the
// highest) as the colour record the fill gradient keeps: kind 0 (RGB),
// components byte/255, reserved 0, index -1.
KOT_Component_Record DRU_color_record_from_packed(uint32_t packed);
// The cleared record: all zero but alpha 1.0 and index -1.
KOT_Component_Record DRU_cleared_color_record();

class DRU_Color_Map_Parser : public DRU_Key_Parser {
  ZQ_DECLARE_CLASS(DRU_Color_Map_Parser)

  uint32_t map_1_type = 1;
  uint32_t map_2_type = 1;
  uint32_t map_1_length = 0;
  uint32_t map_2_length = 0;
  KOT_Component_Record color_11 = DRU_cleared_color_record();
  KOT_Component_Record color_12 = DRU_cleared_color_record();
  KOT_Component_Record color_21 = DRU_cleared_color_record();
  KOT_Component_Record color_22 = DRU_cleared_color_record();
  // Found flags in the order of the fields above.
  uint8_t found[8] = {};
  uint8_t has_all_color_map_keys = 0;
  KOF_String *keys[8] = {};

  DRU_Color_Map_Parser *init_DRU_with_image_maker(DRU_Image_Maker *maker) override;
  void DRU_parse_keys() override;
  // Copies the values whose keys were present into an HK_Fill_Gradient.
  void DRU_apply_color_maps_to(ZQ_Root *gradient);

  uint32_t get_DRU_map_1_type() const { return map_1_type; }
  void set_DRU_map_1_type(uint32_t value) { map_1_type = value; }
  uint32_t get_DRU_map_2_type() const { return map_2_type; }
  void set_DRU_map_2_type(uint32_t value) { map_2_type = value; }
  uint32_t get_DRU_map_1_length() const { return map_1_length; }
  void set_DRU_map_1_length(uint32_t value) { map_1_length = value; }
  uint32_t get_DRU_map_2_length() const { return map_2_length; }
  void set_DRU_map_2_length(uint32_t value) { map_2_length = value; }
  KOT_Component_Record get_DRU_color_11() const { return color_11; }
  KOT_Component_Record get_DRU_color_12() const { return color_12; }
  KOT_Component_Record get_DRU_color_21() const { return color_21; }
  KOT_Component_Record get_DRU_color_22() const { return color_22; }
  uint8_t get_DRU_has_all_color_map_keys() const { return has_all_color_map_keys; }
};

class DRU_Grid_Parser : public DRU_Key_Parser {
  ZQ_DECLARE_CLASS(DRU_Grid_Parser)

  uint32_t default_grid_length = 0;
  uint32_t x_length = 0;
  double x_minimum = 0, x_maximum = 0;
  uint32_t y_length = 0;
  double y_minimum = 0, y_maximum = 0;
  KOF_String *grid_keys[6] = {};

  DRU_Grid_Parser *init_DRU_with_image_maker(DRU_Image_Maker *maker) override;
  void DRU_parse_keys() override;
  // set_HK_map_x_length: ... set_HK_map_y_maximum: sent by name.
  void DRU_apply_grid_to(ZQ_Root *target) override;

  uint32_t get_DRU_default_grid_length() const { return default_grid_length; }
  void set_DRU_default_grid_length(uint32_t value) { default_grid_length = value; }
  uint32_t get_DRU_x_length() const { return x_length; }
  void set_DRU_x_length(uint32_t value) { x_length = value; }
  double get_DRU_x_minimum() const { return x_minimum; }
  void set_DRU_x_minimum(double value) { x_minimum = value; }
  double get_DRU_x_maximum() const { return x_maximum; }
  void set_DRU_x_maximum(double value) { x_maximum = value; }
  uint32_t get_DRU_y_length() const { return y_length; }
  void set_DRU_y_length(uint32_t value) { y_length = value; }
  double get_DRU_y_minimum() const { return y_minimum; }
  void set_DRU_y_minimum(double value) { y_minimum = value; }
  double get_DRU_y_maximum() const { return y_maximum; }
  void set_DRU_y_maximum(double value) { y_maximum = value; }
};

class DRU_Grid3D_Parser : public DRU_Grid_Parser {
  ZQ_DECLARE_CLASS(DRU_Grid3D_Parser)

  uint32_t z_length = 0;
  double z_minimum = 0, z_maximum = 0;
  KOF_String *z_keys[3] = {};

  DRU_Grid3D_Parser *init_DRU_with_image_maker(DRU_Image_Maker *maker) override;
  void DRU_parse_keys() override;
  void DRU_apply_grid_to(ZQ_Root *target) override;

  uint32_t get_DRU_z_length() const { return z_length; }
  void set_DRU_z_length(uint32_t value) { z_length = value; }
  double get_DRU_z_minimum() const { return z_minimum; }
  void set_DRU_z_minimum(double value) { z_minimum = value; }
  double get_DRU_z_maximum() const { return z_maximum; }
  void set_DRU_z_maximum(double value) { z_maximum = value; }
};
