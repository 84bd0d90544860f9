// The cursor readouts of the strip charts: while a strip chart runs (its
// page in run mode), the run-mode layer qualifier installs the readout of
// the public strip-chart object as the event qualifier of the graph's
// edit part; moving the pointer over a curve shows the page's information
// panel with the channel, the value under the pointer and the curve's y
// axis title. While installed the readout takes the graph's mouse events
// and refuses every edit and layer command. Every lookup that misses ends
// quietly. Main thread only.
#pragma once

#include "engine/controls/hk_trap_qualifier.h"

class HK_Data_Graph_Presenter;
class KOT_Event_Record;
class KOT_Information_Selector;
class KOT_Page_Layer;

// The information panel's variant in the page's selector manager.
inline constexpr uint32_t ZDAQ_READOUT_PANEL_VARIANT = 1;
// Channel slots and y axis records of the graph output records.
inline constexpr uint32_t ZDAQ_READOUT_CHANNEL_LIMIT = 16;
// The channel of a curve whose source reads none.
inline constexpr uint32_t ZDAQ_READOUT_NO_CHANNEL = 0xFFFFFFFFu;

class ZDAQ_DAQ_Signal_Cursor_Readout : public HK_Owned_Qualifier {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Signal_Cursor_Readout)

 public:
  // `public_graphic` (the strip-chart object, not owned) is the base's;
  // the strip-chart graph it stands for:
  KOT_Graphic_Master *graphic_master = nullptr;  // not owned

  ZDAQ_DAQ_Signal_Cursor_Readout *HK_init_with_public_graphic(ZQ_Root *public_object) override;
  // The edit part of the graph's owner graphic takes the readout.
  void HK_install_in_edit_part() override;
  // That edit part gets the owner graphic's public object back.
  virtual void HK_uninstall_from_edit_part(ZQ_Root *ignored);
  // Always 0; a double click does nothing; a press or a move over a curve
  // shows the readout, elsewhere closes the panel and uninstalls; an exit
  // uninstalls and leaves the panel.
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  virtual void ZDAQ_show_readout_for_edit_event(ZQ_Root *edit, ZQ_Root *event);
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  // Window-level events are not meant for a readout: the need-to-overload
  // report with the trap note; 1 lets the caller go on.
  virtual uint8_t HK_handle_window_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  virtual void HK_did_handle_window_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  // No decision: the container resizes as usual.
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;

  KOT_Graphic_Master *get_ZDAQ_graphic_master() const { return graphic_master; }

 protected:
  // The page's information panel for the edit part's graphic; nil when the
  // page or its selector manager is missing.
  KOT_Information_Selector *zdaq_information_panel(ZQ_Root *edit);
  void zdaq_close_panel(ZQ_Root *edit);
  void zdaq_trap(const char *selector);
  void zdaq_present(KOT_Information_Selector *panel, ZQ_Root *edit, KOT_Event_Record *event);
};

class ZDAQ_DAQ_Spectrum_Cursor_Readout : public ZDAQ_DAQ_Signal_Cursor_Readout {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Spectrum_Cursor_Readout)

 public:
  ZDAQ_DAQ_Spectrum_Cursor_Readout *HK_init_with_public_graphic(ZQ_Root *public_object) override;
  // "Frequency N", "y =<value>\nf = <frequency>\n<axis title>".
  void ZDAQ_show_readout_for_edit_event(ZQ_Root *edit, ZQ_Root *event) override;
};

// The channel a curve shows (its acquired-data source's y channel), or
// ZDAQ_READOUT_NO_CHANNEL.
uint32_t ZDAQ_curve_channel_index(ZQ_Root *curve);

void ZDAQ_cursor_readouts_class_setup(int32_t mode);
