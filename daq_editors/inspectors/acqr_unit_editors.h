// The unit editors the Device page embeds: the base carries the controls
// the multi-channel units share (differential inputs, hardware clock and
// its rate, resolution, per-channel state, gain and threshold, analog and
// digital outputs) and reads them into the unit's configuration when its
// owner validates; the minor editors only tune the base.
#pragma once

#include "editors/framework/hke_editor_surrogate.h"

#include <cstdint>

class ACQR_Preferences_Editor;
class KOF_Object_Array;
class KOF_Unsigned_Array;
class ZDAQ_DAQ_Device_Configuration;

inline constexpr uint32_t ACQR_UNIT_CHANNEL_SLOTS = 16;
inline constexpr uint32_t ACQR_UNIT_DIGITAL_SLOTS = 20;
inline constexpr uint32_t ACQR_CLOCK_RATE_ITEMS = 14;
inline constexpr uint32_t ACQR_NO_RATE_LIMIT = 0xFFFFFFFFu;
inline constexpr uint32_t ACQR_U12_RATE_LIMIT = 1200;
extern const char *const ACQR_RATE_LIMIT_TITLE;

// The clock rate pop-up: an item's interval in nanoseconds (an item past
// the list reads as the first), and the item of a stored nanosecond part
// (any other value shows item 0).
uint32_t ACQR_clock_nanoseconds_for_item(uint32_t item);
uint32_t ACQR_clock_item_for_nanoseconds(uint32_t nanoseconds);
// The resolution pop-up: item 1 is 12 bits, item 0 (and any other) 16.
uint32_t ACQR_resolution_for_item(uint32_t item);
uint32_t ACQR_resolution_item(uint32_t bits);
// Whether the total rate of `channels` channels at the interval passes the
// limit.
bool ACQR_total_rate_exceeds(uint32_t limit, uint32_t interval_ns, uint32_t channels);

class ACQR_Unit_Attributes_Editor : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(ACQR_Unit_Attributes_Editor)

 public:
  ZQ_Root *unit_configuration = nullptr;  // not owned
  ZQ_Root *differential_button = nullptr;
  ZQ_Root *hardware_clock_button = nullptr;
  ZQ_Root *clock_rate_popup = nullptr;
  ZQ_Root *feedback_type_button = nullptr;
  ZQ_Root *resolution_popup = nullptr;
  ZQ_Root *update_digital_output_button = nullptr;
  KOF_Object_Array *channel_state_buttons = nullptr;   // owned slots
  KOF_Object_Array *threshold_fields = nullptr;        // owned slots
  KOF_Object_Array *output_low_fields = nullptr;       // owned slots
  KOF_Object_Array *output_high_fields = nullptr;      // owned slots
  KOF_Object_Array *gain_popups = nullptr;             // owned slots
  KOF_Object_Array *output_channel_popups = nullptr;   // owned slots
  KOF_Object_Array *digital_output_buttons = nullptr;  // owned slots
  ACQR_Preferences_Editor *owner = nullptr;            // not owned
  uint8_t gains_follow_differential = 0;
  uint32_t channels_on = 0;
  uint32_t total_rate_limit = 0;

  HKE_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;

  ZQ_Root *get_ACQR_unit_configuration() { return unit_configuration; }
  void set_ACQR_unit_configuration(ZQ_Root *configuration) { unit_configuration = configuration; }
  // The configuration as a multi-channel one (nil for another kind).
  ZDAQ_DAQ_Device_Configuration *ACQR_device_configuration();
  // The on/off list the channel state buttons show and set: the
  // configuration's input channel states here.
  virtual KOF_Unsigned_Array *ACQR_channel_states();
  virtual void ACQR_bind_unit_editor_configuration(ZQ_Root *owner_editor, ZQ_Root *configuration);
  // The view the Device page shows for this editor.
  virtual ZQ_Root *HKE_host_view() { return get_HKE_template_view(); }
  // Typing in progress in the editor's fields is finished before its view
  // is swapped out.
  virtual void HKE_end_editing();
  virtual uint8_t ACQR_validate_controls();
  virtual void ACQR_note_pending_change(ZQ_Root *sender);
  virtual void ACQR_begin_change() {}
  virtual void ACQR_end_change() {}
  virtual void ACQR_differential_input_changed(ZQ_Root *sender);
  virtual void ACQR_hardware_clock_changed(ZQ_Root *sender);
  virtual void ACQR_channel_rate_changed(ZQ_Root *sender);

 protected:
  ~ACQR_Unit_Attributes_Editor() override;
};

class ACQR_No_Unit_Editor : public ACQR_Unit_Attributes_Editor {
  ZQ_DECLARE_CLASS(ACQR_No_Unit_Editor)

 public:
  void KOT_update_controls() override {}
};

class ACQR_Nonenumerated_Unit_Editor : public ACQR_Unit_Attributes_Editor {
  ZQ_DECLARE_CLASS(ACQR_Nonenumerated_Unit_Editor)

 public:
  void KOT_update_controls() override {}
};

class ACQR_Audio_Unit_Editor : public ACQR_Unit_Attributes_Editor {
  ZQ_DECLARE_CLASS(ACQR_Audio_Unit_Editor)

 public:
  HKE_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void KOT_update_controls() override {}
};

class ACQR_U12_Unit_Editor : public ACQR_Unit_Attributes_Editor {
  ZQ_DECLARE_CLASS(ACQR_U12_Unit_Editor)

 public:
  HKE_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
};

extern "C" void ACQR_unit_attributes_editor_class_setup(int32_t mode);
