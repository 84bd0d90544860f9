// The acquisition data controller: the engine's data controller for a
// strip-chart document. It makes the strip-chart presenters, and its
// periodic display step feeds the acquisition monitor (the row store's
// flush statistics, the source's messages, the latest values, the error
// alert) and writes a PNG picture of the signal graph on the image output
// record's period.
//
// Locks: the display step takes the row store's flush lock (statistics,
// values and time as one snapshot), the message lock (the message text is
// copied and emptied at once) and the source lock (settings pushed), one
// after the other, never two at once.
#pragma once

#include "engine/acquisition/hk_data_source.h"

class KOF_String;
class ZDAQ_DAQ_Graph_Image_Output_Preferences;

// The display interval follows the sample interval within these bounds.
inline constexpr double ZDAQ_DISPLAY_INTERVAL_MINIMUM = 0.05;
inline constexpr double ZDAQ_DISPLAY_INTERVAL_MAXIMUM = 1.0;

class ZDAQ_DAQ_Data_Controller : public HK_Data_Controller {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Data_Controller)

 public:
  uint32_t image_count = 0;
  KOF_Time_Value last_image_time = {0, 0};
  ZQ_Root *monitor = nullptr;  // retained; the acquisition monitor

  // The base's initialisation, then no image yet and the time of creation.
  ZDAQ_DAQ_Data_Controller *HK_init_with_user_facility(KOT_User_Facility *facility) override;
  // A signal presenter for the graphic: the existing one re-bound (graphic,
  // widget, configured, both requests set), else a new strip-chart
  // presenter on the row store, configured and its channels mapped.
  void HK_attach_signal_graph(ZQ_Root *graphic) override;
  // The same for the spectrum presenter, which also takes the signal
  // presenter's row range when re-bound.
  void HK_attach_spectrum_graph(ZQ_Root *graphic) override;
  // Whichever presenter is missing, without a graphic.
  virtual void HK_make_default_presenters();
  // The periodic display step.
  void HK_update(ZQ_Root *timer) override;
  // Writes the signal graph's picture when the record's period is due.
  virtual void ZDAQ_write_graph_image(ZDAQ_DAQ_Graph_Image_Output_Preferences *record);
  // The display interval for a sample interval (seconds): the interval
  // within 0.05 s and 1 s; sets it and restarts the display timer.
  virtual void ZDAQ_set_display_interval_for_sample_interval(double seconds);
  static KOF_Time_Value ZDAQ_display_interval_for_sample_interval(double seconds);
  // The file a periodic output path names: an absolute path as it stands,
  // a relative one under the image root (the run root's library folder
  // unless set); empty when refused.
  static KOF_String *ZDAQ_new_image_output_path(KOF_String *path);
  static void set_ZDAQ_image_output_root(KOF_String *root);
  // The controller's clock (the acquisition library's device clock).
  virtual KOF_Time_Value ZDAQ_current_time();

  // Other names of the base's operations.
  void HK_make_signal_presenter_for(ZQ_Root *graphic) { HK_attach_signal_graph(graphic); }
  void HK_make_spectrum_presenter_for(ZQ_Root *graphic) { HK_attach_spectrum_graph(graphic); }
  void HK_report_message_level(KOF_Widestring *text, uint32_t level) { HK_post_message_kind(text, int32_t(level)); }
  void HK_push_settings() { HK_push_settings_to_source(); }
  void HK_update_display(ZQ_Root *timer) { HK_update(timer); }
  void HK_restart_refresh_timer() { HK_restart_update_timer(); }
  void HK_clear_data() { HK_clear_acquired_data(); }
  HK_Data_Graph_Presenter *HK_get_graph_presenter() { return get_HK_signal_presenter(); }
  // Stores the interval and asks the signal presenter for an attribute
  // update.
  void HK_set_acquisition_interval_nanoseconds(uint64_t seconds, uint64_t nanoseconds);
  void HK_set_refresh_interval_nanoseconds(uint64_t seconds, uint64_t nanoseconds);

  uint32_t get_ZDAQ_image_count() const { return image_count; }
  KOF_Time_Value get_ZDAQ_last_image_time() const { return last_image_time; }
  ZQ_Root *get_HK_monitor() const { return monitor; }
  void set_HK_monitor(ZQ_Root *value);

 protected:
  ~ZDAQ_DAQ_Data_Controller() override;

 private:
  HK_Data_Graph_Presenter *zdaq_new_presenter(ZQ_Root *graphic, bool spectrum);
};

void ZDAQ_data_controller_class_setup(int32_t mode);
