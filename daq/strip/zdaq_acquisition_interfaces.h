// The seams between the strip charts and the acquisition classes above
// them: the acquisition monitor of a strip-chart document (statistics,
// messages, latest values and its alerts), the document controllers that
// arrange the signal and spectrum strip charts (and own the preferences
// archive), and the cursor readouts the public strip-chart objects
// install. The classes doing the work take them on; the base operations
// send the need-to-overload report and answer 0/nil.
#pragma once

#include "engine/controls/hk_trap_qualifier.h"
#include "toolkit/model/parts/kot_arranger.h"

class KOF_Double_Array;
class KOF_Widestring;

// The class names the cursor readouts register under.
inline constexpr const char *ZDAQ_SIGNAL_CURSOR_READOUT_CLASS = "ZDAQ_DAQ_Signal_Cursor_Readout";
inline constexpr const char *ZDAQ_SPECTRUM_CURSOR_READOUT_CLASS = "ZDAQ_DAQ_Spectrum_Cursor_Readout";

// What the data controller's display step hands the acquisition monitor.
class ZDAQ_Acquisition_Monitor_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_Acquisition_Monitor_Interface)

 public:
  // The row store's flush statistics since the previous display step.
  virtual void set_ZDAQ_peak_rows_per_flush(uint32_t value);
  virtual void set_ZDAQ_shortest_flush_interval(uint32_t value);
  // A message of the acquisition (a copy the monitor may keep).
  virtual void ZDAQ_show_message(KOF_Widestring *text);
  // Devices were added or taken away.
  virtual void ZDAQ_show_device_change_alert();
  // 1 when an error alert was raised.
  virtual uint8_t ZDAQ_show_error_alert();
  virtual void set_ZDAQ_needs_display_update(uint8_t flag);
  // The newest scan: one value per channel, its counter and sample time.
  virtual void ZDAQ_set_latest_values_count_time(KOF_Double_Array *values, uint32_t count, double time);
  // After each display step while acquiring.
  virtual void ACQR_acquisition_did_update();
};

// The arranger of a signal strip chart: owns the document's acquisition
// and answers its preferences archive.
class ZDAQ_Acquisition_Document_Controller_Interface : public KOT_Arranger {
  ZQ_DECLARE_CLASS(ZDAQ_Acquisition_Document_Controller_Interface)

 public:
  // The preferences archive (ZDAQ_DAQ_Preferences_Archive).
  virtual ZQ_Root *get_ZDAQ_owner();
};

// The arranger of a spectrum strip chart: linked to the signal chart's
// controller of the same document.
class ZDAQ_Spectrum_Document_Controller_Interface : public KOT_Arranger {
  ZQ_DECLARE_CLASS(ZDAQ_Spectrum_Document_Controller_Interface)

 public:
  virtual ZDAQ_Acquisition_Document_Controller_Interface *get_ZDAQ_linked_controller();
};

// The cursor readout of a public strip-chart object: the event qualifier
// its graph's edit part takes. An owned qualifier, so that the run-mode
// layer qualifier installs it and hands it the pointer's events.
class ZDAQ_Cursor_Readout_Interface : public HK_Owned_Qualifier {
  ZQ_DECLARE_CLASS(ZDAQ_Cursor_Readout_Interface)

 public:
  // Binds the readout to the public object and its graphic master.
  ZDAQ_Cursor_Readout_Interface *HK_init_with_public_graphic(ZQ_Root *public_graphic) override;
};

// The preferences archive found through a graph: its source part's
// arranger (a spectrum controller's linked controller), that controller's
// owner; nil when the chain breaks anywhere.
ZQ_Root *ZDAQ_archive_of_graph(ZQ_Root *graph);

void ZDAQ_acquisition_interfaces_class_setup(int32_t mode);
