// The strip-chart presenters: the engine's signal and spectrum presenters
// bound to the acquisition preferences. Each owns a channel mapper that
// fills its per-channel curve tables (curve y axis, curve source) from the
// graph output record and applies titles, colours, ranges, ticks and
// autoscaling to the built graph and width, colour and resolution to its
// curves. The preferences archive is found through the graph (its source
// part's arranger, the document controller), at the start of every build
// and refresh, so that edited records reach the graph at the next one.
#pragma once

#include "engine/acquisition/hk_data_graph_presenter.h"

class KOF_Object_Array;
class KOT_Graphic_Master;
class ZDAQ_DAQ_Channel_Mapping_Preferences;
class ZDAQ_DAQ_Graph_Output_Preferences;

// The curve colours a graph output record keeps, one per channel.
inline constexpr uint32_t ZDAQ_CURVE_COLOR_COUNT = 16;
// The autoscale modes the mapper passes: automatic, off.
inline constexpr uint32_t ZDAQ_AXIS_AUTOSCALE_ON = 10002;
inline constexpr uint32_t ZDAQ_AXIS_AUTOSCALE_OFF = 0;
// The date autoscaler's modes for a time x axis: plain (automatic unit),
// a window following the newest data.
inline constexpr uint32_t ZDAQ_TIME_AUTOSCALE_PLAIN = 2;
inline constexpr uint32_t ZDAQ_TIME_AUTOSCALE_WINDOW = 5;
// Axis layout values the mapper gives a y axis and a time x axis.
inline constexpr uint32_t ZDAQ_Y_AXIS_LAYOUT = 2;
inline constexpr uint32_t ZDAQ_TIME_AXIS_LAYOUT = 7;
// Spectrum display modes by plot type (0, 1, any other).
inline constexpr uint32_t ZDAQ_SPECTRUM_DISPLAY_TIME_WINDOW = 1;
inline constexpr uint32_t ZDAQ_SPECTRUM_DISPLAY_WHOLE = 2;
inline constexpr uint32_t ZDAQ_SPECTRUM_DISPLAY_CHANNEL_X = 3;

// The time style (date unit) of a time x axis for a record's tick
// increment date unit: 1 seconds, 3 hours, 4 days, 5 months, anything
// else minutes.
uint32_t ZDAQ_time_style_for_date_unit(uint32_t date_unit);

class ZDAQ_DAQ_Graph_Channel_Mapper : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Graph_Channel_Mapper)

 public:
  HK_Data_Graph_Presenter *graph = nullptr;                                 // the presenter; not owned
  ZQ_Root *owner = nullptr;                                                 // the archive; not owned
  ZDAQ_DAQ_Graph_Output_Preferences *graph_output_preferences = nullptr;    // not owned
  ZDAQ_DAQ_Channel_Mapping_Preferences *mapping_preferences = nullptr;      // not owned

  // The presenter's curve y axis and curve source tables, one entry per
  // channel of the mapping record.
  virtual void ZDAQ_map_channels();
  // Titles, colours, ranges, ticks, autoscaling and tick labels onto the
  // built graph.
  virtual void ZDAQ_apply_axis_attributes();
  // Width, colour (by the curve's channel) and base resolution of every
  // curve.
  virtual void ZDAQ_apply_curve_attributes();
  // Hands the presenter's x channel to curves that differ (x by channel;
  // their data pulled again) and applies the curve attributes; the
  // presenter's redraw then redisplays them.
  virtual void ZDAQ_refresh_curves();

  HK_Data_Graph_Presenter *get_ZDAQ_graph() const { return graph; }
  void set_ZDAQ_graph(HK_Data_Graph_Presenter *value) { graph = value; }
  ZQ_Root *get_ZDAQ_owner() const { return owner; }
  void set_ZDAQ_owner(ZQ_Root *value) { owner = value; }
  ZDAQ_DAQ_Graph_Output_Preferences *get_ZDAQ_graph_output_preferences() const { return graph_output_preferences; }
  void set_ZDAQ_graph_output_preferences(ZDAQ_DAQ_Graph_Output_Preferences *value) { graph_output_preferences = value; }
  ZDAQ_DAQ_Channel_Mapping_Preferences *get_ZDAQ_mapping_preferences() const { return mapping_preferences; }
  void set_ZDAQ_mapping_preferences(ZDAQ_DAQ_Channel_Mapping_Preferences *value) { mapping_preferences = value; }

 private:
  void zdaq_apply_y_axes(KOT_Graphic_Master *graphic);
  void zdaq_apply_x_axis(KOT_Graphic_Master *graphic);
};

class ZDAQ_DAQ_Signal_Graph_Presenter : public HK_Data_Graph_Presenter_A {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Signal_Graph_Presenter)
#include "daq/strip/zdaq_presenter_members.inc"

  // The base's initialisers, then the channel mapper.
  ZDAQ_DAQ_Signal_Graph_Presenter *HK_init_with_graph(ZQ_Root *graph) override;
  ZDAQ_DAQ_Signal_Graph_Presenter *KOF_init() override;
  ZDAQ_DAQ_Signal_Graph_Presenter *HK_init_presenter_with_graphic(ZQ_Root *graphic) { return HK_init_with_graph(graphic); }

 protected:
  ~ZDAQ_DAQ_Signal_Graph_Presenter() override;
};

class ZDAQ_DAQ_Spectrum_Graph_Presenter : public HK_Data_Graph_Presenter_B {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Spectrum_Graph_Presenter)
#include "daq/strip/zdaq_presenter_members.inc"

  uint32_t spectrum_display_mode = ZDAQ_SPECTRUM_DISPLAY_TIME_WINDOW;

  ZDAQ_DAQ_Spectrum_Graph_Presenter *HK_init_with_graph(ZQ_Root *graph) override;
  ZDAQ_DAQ_Spectrum_Graph_Presenter *KOF_init() override;
  ZDAQ_DAQ_Spectrum_Graph_Presenter *HK_init_presenter_with_graphic(ZQ_Root *graphic) {
    return HK_init_with_graph(graphic);
  }
  // Every spectrum curve's source takes the record's FFT length and
  // transform type, the source's acquisition interval and the display
  // mode.
  virtual void ZDAQ_apply_spectrum_settings();

  uint32_t get_HK_spectrum_display_mode() const { return spectrum_display_mode; }
  void set_HK_spectrum_display_mode(uint32_t value) { spectrum_display_mode = value; }

 protected:
  ~ZDAQ_DAQ_Spectrum_Graph_Presenter() override;
};

void ZDAQ_graph_presenters_class_setup(int32_t mode);
