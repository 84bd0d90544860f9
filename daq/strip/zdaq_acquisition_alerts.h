// The acquisition monitor of a strip-chart document: it takes the
// statistics, messages and latest values of the data controller's display
// step, raises the acquisition's alerts (devices added or taken away, a
// hardware problem, a critical error) one at a time, carries out the
// answers, and refreshes the graphs, the inspector and the document after
// each display step. Main thread only.
#pragma once

#include "foundation/core/zq_root.h"

class HK_Data_Controller;
class KOF_Double_Array;
class KOF_Widestring;
class KOT_Alert_Selector;
class KOT_Graphic_Master;
class KOT_Page_Layer;

// Flush statistics before any display step: no rows, the longest interval.
inline constexpr uint32_t ZDAQ_MONITOR_SHORTEST_FLUSH_START = 100000;
// The alert panels' variant in the page's selector manager.
inline constexpr uint32_t ZDAQ_ALERT_PANEL_VARIANT = 1;

class ZDAQ_DAQ_Acquisition_Alerts : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Acquisition_Alerts)

 public:
  HK_Data_Controller *data_controller = nullptr;  // not owned
  ZQ_Root *owner = nullptr;                       // not owned: the preferences archive
  KOT_Graphic_Master *graphic = nullptr;          // not owned: the signal strip chart
  uint8_t enumeration_done = 0;
  uint8_t needs_display_update = 0;
  uint32_t peak_rows_per_flush = 0;
  uint32_t shortest_flush_interval = ZDAQ_MONITOR_SHORTEST_FLUSH_START;
  KOF_Double_Array *latest_values = nullptr;  // owned, capacity 16
  double latest_time = 0;
  uint32_t latest_count = 0xFFFFFFFFu;

  ZDAQ_DAQ_Acquisition_Alerts *KOF_init() override;

  // The newest scan of the display step: one value per channel (copied),
  // its counter and sample time.
  virtual void ZDAQ_set_latest_values_count_time(KOF_Double_Array *values, uint32_t count, double time);
  // Stops the controller, flushes the store and records again, marks the
  // settings pending and resets the statistics; a non-zero flag pushes the
  // settings under the source lock and starts the controller again.
  virtual void ZDAQ_restart_acquisition(uint32_t flag);
  // Devices were added or taken away: the enumeration alert.
  virtual void ZDAQ_show_device_change_alert();
  virtual void ZDAQ_enumeration_alert_did_end(ZQ_Root *answer);
  // A singled-out message of the display step: the hardware alert or the
  // critical-error alert; 1 when the alert was dealt with, 0 while another
  // alert shows (or the unit device reads normally), so that the display
  // step asks again.
  virtual uint8_t ZDAQ_show_error_alert();
  virtual void ZDAQ_hardware_alert_did_end(ZQ_Root *answer);
  virtual void ZDAQ_error_alert_did_end(ZQ_Root *answer);
  // A message of the acquisition, for the system log and the application.
  virtual void ZDAQ_show_message(KOF_Widestring *text);
  // After each display step while acquiring: the presenters, the linked
  // spectrum charts, the inspector and the document are brought up to date.
  virtual void ACQR_acquisition_did_update();

  // The alert panel the monitor would show now: the page's shared alert
  // panel, or nil without a page, a selector manager or a panel.
  virtual KOT_Alert_Selector *ZDAQ_alert_panel();
  // Whether that panel is showing now.
  virtual uint8_t ZDAQ_alert_is_showing();

  HK_Data_Controller *get_ZDAQ_data_controller() const { return data_controller; }
  void set_ZDAQ_data_controller(HK_Data_Controller *value) { data_controller = value; }
  ZQ_Root *get_ZDAQ_owner() const { return owner; }
  void set_ZDAQ_owner(ZQ_Root *value) { owner = value; }
  KOT_Graphic_Master *get_ZDAQ_graphic() const { return graphic; }
  void set_ZDAQ_graphic(KOT_Graphic_Master *value) { graphic = value; }
  uint8_t get_ZDAQ_enumeration_done() const { return enumeration_done; }
  void set_ZDAQ_enumeration_done(uint8_t value) { enumeration_done = value; }
  uint8_t get_ZDAQ_needs_display_update() const { return needs_display_update; }
  void set_ZDAQ_needs_display_update(uint8_t value) { needs_display_update = value; }
  uint32_t get_ZDAQ_peak_rows_per_flush() const { return peak_rows_per_flush; }
  void set_ZDAQ_peak_rows_per_flush(uint32_t value) { peak_rows_per_flush = value; }
  uint32_t get_ZDAQ_shortest_flush_interval() const { return shortest_flush_interval; }
  void set_ZDAQ_shortest_flush_interval(uint32_t value) { shortest_flush_interval = value; }
  KOF_Double_Array *get_ZDAQ_latest_values() const { return latest_values; }
  double get_ZDAQ_latest_time() const { return latest_time; }
  uint32_t get_ZDAQ_latest_count() const { return latest_count; }

 protected:
  ~ZDAQ_DAQ_Acquisition_Alerts() override;

 private:
  void zdaq_clear_device_changes();
  void zdaq_notify_inspector();
};

// The page layer a graph is shown on (through its owner's widget), nil
// when it is not shown.
KOT_Page_Layer *ZDAQ_page_layer_of_graphic(KOT_Graphic_Master *graphic);
// The chosen button of an alert's answer record: 1 first, 2 second, 3
// third, 0 dismissed without a button; an absent record is the first.
uint32_t ZDAQ_alert_answer(ZQ_Root *answer);
// Sends an operation without arguments by name when the receiver answers
// it; nothing otherwise (editors of the inspectors are optional).
void ZDAQ_send_if_answered(ZQ_Root *receiver, const char *selector);

void ZDAQ_acquisition_alerts_class_setup(int32_t mode);
