// The graph preferences of the chart tasks: what each task's graph shows
// (representation, chart names, titles, colours, legend and trend, colour
// maps), the two- and three-dimensional axes, limits, grids, bubble labels
// and observer angles, and the per-task classes with their own defaults and
// fields. Stored as preferences archives in the project's folder, updated in
// one step from a fetched dictionary (values of another kind are skipped).
#pragma once

#include "tasks/data/ex_preferences.h"

#include <cstdint>
#include <string>

// Holds the graph settings of one chart task as a family of preference objects, with one shared
// base and separate two- and three-dimensional branches below it. Creation with a file name sets
// defaults level by level, so a task class replaces what its parent class put there. Later changes
// arrive through the setters, through decoding an archive, or through a fetched dictionary whose
// keys are taken from the base class downwards. Readers that hold just a base pointer can still
// ask about sorting, bins and bubbles, because those questions are virtual from the base class on.
class KOF_String;
class KOI_Color;
// These three types appear here just as pointers, so forward declarations are enough; code that
// calls their methods must include their own headers. KOF_Keyed_Coder is not declared here and has
// to come in through ex_preferences.h.
class EX_Fetch_Dictionary;

// A new colour (owned by the caller) from up to four two-digit hexadecimal
// fields (red, green, blue, alpha; missing ones 0, 0, 0, 255); a text that
// does not start with a hexadecimal digit gives opaque black.
KOI_Color *EX_color_from_string(KOF_String *text);
// The display text of a number: "%-20.10g " cut at its first blank
// (autoreleased).
KOF_String *EX_string_from_double(double value);
// The same on plain texts.
void ex_graph_color_components(std::string_view text, double rgba[4]);
// Ten significant digits are kept, so the text can lose precision: 1234567.891234 becomes
// "1234567.891" and one third becomes "0.3333333333". Do not use it where the exact double has to
// be read back. The format pads on the right, which is why cutting at the first blank leaves the
// number whole.
std::string ex_graph_text_from_double(double value);

// Base of the two- and three-dimensional branches. It stores what does not depend on the number of
// axes; axis titles, limits and grids are left to the branches, so code holding a pointer of this
// type cannot reach them without knowing the branch.
class EX_Graph_Preferences : public EX_Preferences {
  ZQ_DECLARE_CLASS(EX_Graph_Preferences)
  EX_Graph_Preferences *KOF_init() override;
  // Each level narrows the return type to its own class, so a caller gets the created object
  // without a cast. A new subclass should keep this pattern.
  EX_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
  // Encoding and decoding form a pair: a field added to a class has to be written here and read
  // back under the same key in the decode method. The classes below that add fields override both,
  // while those that add none rely on the inherited pair.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // Takes the keys the dictionary holds; subclasses take theirs after these.
  virtual void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary);

  // What the data sets, tables and qualifiers read of every task's
  // preferences; the classes that hold these settings answer their own.
  virtual uint8_t EX_should_sort_x_values();
  // Reads a flag in spite of its verb form: it has a matching setter, and the histogram class
  // keeps a field of the same name for it.
  virtual uint8_t EX_update_bin_parameters_from_data();
  virtual void setEX_update_bin_parameters_from_data(uint8_t value);
  virtual double EX_bin_minimum();
  virtual double EX_bin_maximum();
  virtual double EX_bin_width();
  // This class has no fields for bins, so it has nowhere of its own to keep the value; the
  // histogram class overrides the bin accessors and supplies the storage. The same holds for the
  // bubble setters, which the two-dimensional class overrides.
  virtual void setEX_bin_minimum(double value);
  virtual void setEX_bin_maximum(double value);
  virtual void setEX_bin_width(double value);
  // 1 label values, 2 label texts, other no labels.
  virtual uint32_t EX_bubble_label_type();
  virtual void setEX_bubble_label_type(uint32_t value);
  virtual double EX_bubble_scale_factor();
  virtual void setEX_bubble_scale_factor(double value);

  virtual uint32_t EX_representation_type();
  virtual void setEX_representation_type(uint32_t value);
  virtual KOF_String *EX_chart_type();
  virtual void setEX_chart_type(KOF_String *value);
  virtual KOF_String *EX_chart_subtype();
  virtual void setEX_chart_subtype(KOF_String *value);
  virtual KOF_String *EX_chart_format_type();
  virtual void setEX_chart_format_type(KOF_String *value);
  virtual KOF_String *EX_main_title();
  virtual void setEX_main_title(KOF_String *value);
  virtual KOI_Color *EX_primary_color();
  virtual void setEX_primary_color(KOI_Color *value);
  virtual uint8_t EX_does_use_primary_color();
  virtual void setEX_does_use_primary_color(uint8_t value);
  virtual uint32_t EX_legend_position_type();
  virtual void setEX_legend_position_type(uint32_t value);
  virtual uint32_t EX_trend_type();
  virtual void setEX_trend_type(uint32_t value);
  virtual uint32_t EX_color_map_1_type();
  virtual void setEX_color_map_1_type(uint32_t value);
  virtual uint32_t EX_color_map_2_type();
  virtual void setEX_color_map_2_type(uint32_t value);
  virtual uint32_t EX_color_map_1_length();
  virtual void setEX_color_map_1_length(uint32_t value);
  virtual uint32_t EX_color_map_2_length();
  virtual void setEX_color_map_2_length(uint32_t value);
  virtual KOI_Color *EX_color_map_11_color();
  virtual void setEX_color_map_11_color(KOI_Color *value);
  virtual KOI_Color *EX_color_map_12_color();
  virtual void setEX_color_map_12_color(KOI_Color *value);
  virtual KOI_Color *EX_color_map_21_color();
  virtual void setEX_color_map_21_color(KOI_Color *value);
  virtual KOI_Color *EX_color_map_22_color();
  virtual void setEX_color_map_22_color(KOI_Color *value);
  virtual uint8_t EX_does_change_during_animation();
  virtual void setEX_does_change_during_animation(uint8_t value);

  // In the two-dimensional classes this number also decides whether x values are sorted, since no
  // separate field exists for that. Changing it from 14 to 15 turns sorting off, and 20 is the
  // last value that does so.
  uint32_t ex_representation_type = 0;
  // The object pointers start out null and stay so until creation, decoding, an update or a setter
  // fills them, so code reading the fields directly has to allow for null.
  KOF_String *ex_chart_type = nullptr;
  KOF_String *ex_chart_subtype = nullptr;
  KOF_String *ex_chart_format_type = nullptr;
  KOF_String *ex_main_title = nullptr;
  KOI_Color *ex_primary_color = nullptr;
  // Kept apart from the colour itself, so a colour can stay stored while its use is switched off.
  uint8_t ex_does_use_primary_color = 0;
  uint32_t ex_legend_position_type = 0;
  uint32_t ex_trend_type = 0;
  uint32_t ex_color_map_1_type = 0;
  uint32_t ex_color_map_2_type = 0;
  uint32_t ex_color_map_1_length = 0;
  uint32_t ex_color_map_2_length = 0;
  // In the colour names the first digit is the map and the second the colour within it: 11 and 12
  // belong to map 1, 21 and 22 to map 2.
  KOI_Color *ex_color_map_11_color = nullptr;
  KOI_Color *ex_color_map_12_color = nullptr;
  KOI_Color *ex_color_map_21_color = nullptr;
  KOI_Color *ex_color_map_22_color = nullptr;
  uint8_t ex_does_change_during_animation = 0;

 protected:
  // Protected, so code outside the family cannot delete an object through this type. The classes
  // here that add object pointers declare a destructor; those that add just numbers do not. A
  // subclass that gains a pointer field should follow the first group.
  ~EX_Graph_Preferences() override;
};

// Adds two axes, their limits and grids, and the storage behind the base class's bubble questions.
// The bar, histogram, map and other flat task classes derive from it, so a default changed here
// reaches them unless they replace it.
class EX_2D_Graph_Preferences : public EX_Graph_Preferences {
  ZQ_DECLARE_CLASS(EX_2D_Graph_Preferences)
  EX_2D_Graph_Preferences *KOF_init() override;
  EX_2D_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // The base class's keys are taken first and the axis keys after them. A key missing from the
  // dictionary leaves its field as it was, so a partial dictionary changes just what it names.
  void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) override;
  // NO for representation types 15 to 20, whose rows keep their order.
  uint8_t EX_should_sort_x_values() override;

  virtual KOF_String *EX_x_title();
  virtual void setEX_x_title(KOF_String *value);
  virtual KOF_String *EX_y_title();
  virtual void setEX_y_title(KOF_String *value);
  virtual double EX_x_minimum();
  virtual void setEX_x_minimum(double value);
  virtual double EX_y_minimum();
  virtual void setEX_y_minimum(double value);
  virtual double EX_x_maximum();
  virtual void setEX_x_maximum(double value);
  virtual double EX_y_maximum();
  virtual void setEX_y_maximum(double value);
  virtual uint8_t EX_does_use_x_minimum();
  virtual void setEX_does_use_x_minimum(uint8_t value);
  virtual uint8_t EX_does_use_y_minimum();
  virtual void setEX_does_use_y_minimum(uint8_t value);
  virtual uint8_t EX_does_use_x_maximum();
  virtual void setEX_does_use_x_maximum(uint8_t value);
  virtual uint8_t EX_does_use_y_maximum();
  virtual void setEX_does_use_y_maximum(uint8_t value);
  virtual uint32_t EX_grid_x_length();
  virtual void setEX_grid_x_length(uint32_t value);
  virtual double EX_grid_x_minimum();
  virtual void setEX_grid_x_minimum(double value);
  virtual double EX_grid_x_maximum();
  virtual void setEX_grid_x_maximum(double value);
  virtual uint32_t EX_grid_y_length();
  virtual void setEX_grid_y_length(uint32_t value);
  virtual double EX_grid_y_minimum();
  virtual void setEX_grid_y_minimum(double value);
  virtual double EX_grid_y_maximum();
  virtual void setEX_grid_y_maximum(double value);
  uint32_t EX_bubble_label_type() override;
  void setEX_bubble_label_type(uint32_t value) override;
  double EX_bubble_scale_factor() override;
  void setEX_bubble_scale_factor(double value) override;

  KOF_String *ex_x_title = nullptr;
  KOF_String *ex_y_title = nullptr;
  double ex_x_minimum = 0;
  double ex_y_minimum = 0;
  double ex_x_maximum = 0;
  double ex_y_maximum = 0;
  // Each limit has its own flag because 0 is a valid axis limit and cannot also mean "not set".
  // Code that sets a limit has to consider the flag as well.
  uint8_t ex_does_use_x_minimum = 0;
  uint8_t ex_does_use_y_minimum = 0;
  uint8_t ex_does_use_x_maximum = 0;
  uint8_t ex_does_use_y_maximum = 0;
  // Unsigned and 0 until filled. Code that computes a step from the length must handle 0 first,
  // because length - 1 would wrap round to 4294967295.
  uint32_t ex_grid_x_length = 0;
  double ex_grid_x_minimum = 0;
  double ex_grid_x_maximum = 0;
  uint32_t ex_grid_y_length = 0;
  double ex_grid_y_minimum = 0;
  double ex_grid_y_maximum = 0;
  // The starting value 0 means no labels; 1 and 2 select values and texts.
  uint32_t ex_bubble_label_type = 0;
  double ex_bubble_scale_factor = 0;

 protected:
  ~EX_2D_Graph_Preferences() override;
  // Replaces the chart names and titles the two-dimensional creation made.
  void ex_apply_task_defaults(const char *chart_type, const char *chart_subtype, const char *main_title,
                              const char *x_title, const char *y_title);
  // Not virtual, and declared in this branch, so the three-dimensional classes cannot call it.
  void ex_apply_unit_limits();
};

// Extends the flat graph with two bar settings. Its accessors begin at this class, so a caller
// needs a pointer of this type to use them.
class EX_Bar_Graph_Preferences : public EX_2D_Graph_Preferences {
  ZQ_DECLARE_CLASS(EX_Bar_Graph_Preferences)
  EX_Bar_Graph_Preferences *KOF_init() override;
  EX_Bar_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // Third step of the update chain: base keys, then axis keys, then the bar keys. Leaving out the
  // call to the parent would drop the first two groups.
  void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) override;

  virtual double EX_bar_half_width();
  virtual void setEX_bar_half_width(double value);
  virtual uint8_t EX_does_stack_bars();
  virtual void setEX_does_stack_bars(uint8_t value);

  // Half of a bar's width, so a value of 0.4 stands for a bar 0.8 wide.
  double ex_bar_half_width = 0;
  uint8_t ex_does_stack_bars = 0;
};

// Gives the base class's bin questions real storage, so data code can read the bins through a base
// pointer. It does not override the dictionary update, unlike the bar class.
class EX_Histograms_Graph_Preferences : public EX_2D_Graph_Preferences {
  ZQ_DECLARE_CLASS(EX_Histograms_Graph_Preferences)
  EX_Histograms_Graph_Preferences *KOF_init() override;
  EX_Histograms_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint8_t EX_update_bin_parameters_from_data() override;
  void setEX_update_bin_parameters_from_data(uint8_t value) override;
  double EX_bin_minimum() override;
  void setEX_bin_minimum(double value) override;
  double EX_bin_maximum() override;
  void setEX_bin_maximum(double value) override;
  double EX_bin_width() override;
  void setEX_bin_width(double value) override;

  uint8_t ex_update_bin_parameters_from_data = 0;
  double ex_bin_minimum = 0;
  double ex_bin_maximum = 0;
  // Starts at 0 like both bin limits. Dividing the range by it before it is filled gives 0 / 0,
  // which is not a number, so check for a positive width first.
  double ex_bin_width = 0;
};

// Task classes that only set their own defaults on creation with a file name.
class EX_Polynomial_Graph_Preferences : public EX_2D_Graph_Preferences {
  // Adds no fields, so the inherited encode and decode cover it completely. KOF_init is not
  // overridden, so creation without a file name runs the two-dimensional version and does not pick
  // up this class's task defaults. The five classes that follow work the same way.
  ZQ_DECLARE_CLASS(EX_Polynomial_Graph_Preferences)
  EX_Polynomial_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
};
class EX_LeastSquares_Graph_Preferences : public EX_2D_Graph_Preferences {
  ZQ_DECLARE_CLASS(EX_LeastSquares_Graph_Preferences)
  EX_LeastSquares_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
};
class EX_Error_Bars_Graph_Preferences : public EX_2D_Graph_Preferences {
  ZQ_DECLARE_CLASS(EX_Error_Bars_Graph_Preferences)
  EX_Error_Bars_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
};
class EX_Placeholder_Graph_Preferences : public EX_2D_Graph_Preferences {
  ZQ_DECLARE_CLASS(EX_Placeholder_Graph_Preferences)
  EX_Placeholder_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
};
class EX_Health_Graph_Preferences : public EX_2D_Graph_Preferences {
  ZQ_DECLARE_CLASS(EX_Health_Graph_Preferences)
  EX_Health_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
};
class EX_Weight_Graph_Preferences : public EX_2D_Graph_Preferences {
  ZQ_DECLARE_CLASS(EX_Weight_Graph_Preferences)
  EX_Weight_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
};
// The map task's preferences: no chart names of their own ("none").
class EX_Map_Graph_Preferences : public EX_2D_Graph_Preferences {
  ZQ_DECLARE_CLASS(EX_Map_Graph_Preferences)
  EX_Map_Graph_Preferences *KOF_init() override;
  // Both forms of creation are overridden here, unlike in the six task classes above, so a change
  // to the map defaults has to be considered in both.
  EX_Map_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
};

// Adds three axes and the observer's angles. It does not derive from the two-dimensional class and
// does not override the sorting, bin or bubble questions, so the base class's answers apply to it.
class EX_3D_Graph_Preferences : public EX_Graph_Preferences {
  ZQ_DECLARE_CLASS(EX_3D_Graph_Preferences)
  EX_3D_Graph_Preferences *KOF_init() override;
  EX_3D_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // The axes' keys, then "observer_angles" (a text of up to three numbers:
  // yaw, pitch); when that key holds a text, "yaw_angle" and
  // "pitch_angle" are not read.
  void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) override;

  // The x and y members repeat those of the two-dimensional class but are unrelated virtuals, as
  // the base class declares neither. A change to how x or y settings behave has to be made in both
  // branches.
  virtual KOF_String *EX_x_title();
  virtual void setEX_x_title(KOF_String *value);
  virtual KOF_String *EX_y_title();
  virtual void setEX_y_title(KOF_String *value);
  virtual KOF_String *EX_z_title();
  virtual void setEX_z_title(KOF_String *value);
  virtual double EX_x_minimum();
  virtual void setEX_x_minimum(double value);
  virtual double EX_y_minimum();
  virtual void setEX_y_minimum(double value);
  virtual double EX_z_minimum();
  virtual void setEX_z_minimum(double value);
  virtual double EX_x_maximum();
  virtual void setEX_x_maximum(double value);
  virtual double EX_y_maximum();
  virtual void setEX_y_maximum(double value);
  virtual double EX_z_maximum();
  virtual void setEX_z_maximum(double value);
  virtual uint8_t EX_does_use_x_minimum();
  virtual void setEX_does_use_x_minimum(uint8_t value);
  virtual uint8_t EX_does_use_y_minimum();
  virtual void setEX_does_use_y_minimum(uint8_t value);
  virtual uint8_t EX_does_use_z_minimum();
  virtual void setEX_does_use_z_minimum(uint8_t value);
  virtual uint8_t EX_does_use_x_maximum();
  virtual void setEX_does_use_x_maximum(uint8_t value);
  virtual uint8_t EX_does_use_y_maximum();
  virtual void setEX_does_use_y_maximum(uint8_t value);
  virtual uint8_t EX_does_use_z_maximum();
  virtual void setEX_does_use_z_maximum(uint8_t value);
  // An angle of 0 is a real setting, which is why EX_GRAPH_ANGLE_UNSET and not 0 marks one that
  // the observer text left out. A text with a single number gives the yaw but no pitch.
  virtual double EX_yaw_angle();
  virtual void setEX_yaw_angle(double value);
  virtual double EX_pitch_angle();
  virtual void setEX_pitch_angle(double value);
  virtual uint32_t EX_grid_x_length();
  virtual void setEX_grid_x_length(uint32_t value);
  virtual double EX_grid_x_minimum();
  virtual void setEX_grid_x_minimum(double value);
  virtual double EX_grid_x_maximum();
  virtual void setEX_grid_x_maximum(double value);
  virtual uint32_t EX_grid_y_length();
  virtual void setEX_grid_y_length(uint32_t value);
  virtual double EX_grid_y_minimum();
  virtual void setEX_grid_y_minimum(double value);
  virtual double EX_grid_y_maximum();
  virtual void setEX_grid_y_maximum(double value);
  virtual uint32_t EX_grid_z_length();
  virtual void setEX_grid_z_length(uint32_t value);
  virtual double EX_grid_z_minimum();
  virtual void setEX_grid_z_minimum(double value);
  virtual double EX_grid_z_maximum();
  virtual void setEX_grid_z_maximum(double value);

  KOF_String *ex_x_title = nullptr;
  KOF_String *ex_y_title = nullptr;
  KOF_String *ex_z_title = nullptr;
  double ex_x_minimum = 0;
  double ex_y_minimum = 0;
  double ex_z_minimum = 0;
  double ex_x_maximum = 0;
  double ex_y_maximum = 0;
  double ex_z_maximum = 0;
  uint8_t ex_does_use_x_minimum = 0;
  uint8_t ex_does_use_y_minimum = 0;
  uint8_t ex_does_use_z_minimum = 0;
  uint8_t ex_does_use_x_maximum = 0;
  uint8_t ex_does_use_y_maximum = 0;
  uint8_t ex_does_use_z_maximum = 0;
  // The member starts at 0, which differs from the creation default of 30 degrees. Both angles are
  // plain doubles in the unit of the default constants, radians.
  double ex_yaw_angle = 0;
  double ex_pitch_angle = 0;
  uint32_t ex_grid_x_length = 0;
  double ex_grid_x_minimum = 0;
  double ex_grid_x_maximum = 0;
  uint32_t ex_grid_y_length = 0;
  double ex_grid_y_minimum = 0;
  double ex_grid_y_maximum = 0;
  uint32_t ex_grid_z_length = 0;
  double ex_grid_z_minimum = 0;
  double ex_grid_z_maximum = 0;

 protected:
  ~EX_3D_Graph_Preferences() override;
};

// Adds one number to the three-dimensional settings, with its own encode and decode. The
// dictionary update is not overridden, and the accessors of the ratio begin at this class, so the
// inherited update has no virtual method through which to set it.
class EX_Density_Graph_Preferences : public EX_3D_Graph_Preferences {
  ZQ_DECLARE_CLASS(EX_Density_Graph_Preferences)
  EX_Density_Graph_Preferences *KOF_init() override;
  EX_Density_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  virtual double EX_slice_ratio();
  virtual void setEX_slice_ratio(double value);

  double ex_slice_ratio = 0;
};

// Differs from its parent just in how it is created: it adds no fields and leaves archiving and
// updating to the three-dimensional class.
class EX_Z_Values_Graph_Preferences : public EX_3D_Graph_Preferences {
  ZQ_DECLARE_CLASS(EX_Z_Values_Graph_Preferences)
  EX_Z_Values_Graph_Preferences *KOF_init() override;
  EX_Z_Values_Graph_Preferences *EX_init_with_file_name(KOF_String *name) override;
};

// The creation defaults of the observer angles: 30 and 17 degrees.
inline constexpr double EX_GRAPH_DEFAULT_YAW = 0.5235987755982988;
// In radians, like the yaw: 17 × π / 180 = 0.2967 and 30 × π / 180 = 0.5236. Convert before
// assigning a value given in degrees, since 17 taken as radians would be several full turns.
inline constexpr double EX_GRAPH_DEFAULT_PITCH = 0.29670597283903605;
// The marker of an angle the observer text did not give.
inline constexpr double EX_GRAPH_ANGLE_UNSET = -999999;
