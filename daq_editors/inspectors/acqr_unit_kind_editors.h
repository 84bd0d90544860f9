// Unit editors of one unit kind: the serial port unit (line settings,
// termination and eight rows of initialisation, read instructions and read
// formats) and the URL unit (up to 16 channel URLs).
#pragma once

#include "daq_editors/inspectors/acqr_unit_editors.h"

class ZDAQ_DAQ_Serial_Configuration;
class ZDAQ_DAQ_URL_Configuration;

inline constexpr uint32_t ACQR_SERIAL_ROW_SLOTS = 16;
inline constexpr uint32_t ACQR_SERIAL_ROWS_USED = 8;
inline constexpr uint32_t ACQR_URL_SLOTS = 16;
extern const char *const ACQR_URL_REFUSED_MESSAGE;

// Service device type pop-up: items 0, 1, 2 are types 1, 2, 3; a stored
// type other than 1 and 2 shows item 2.
uint32_t ACQR_service_device_type_for_item(uint32_t item);
uint32_t ACQR_service_device_type_item(uint32_t type);

class ACQR_Serial_Unit_Editor : public ACQR_Unit_Attributes_Editor {
  ZQ_DECLARE_CLASS(ACQR_Serial_Unit_Editor)

 public:
  KOF_Object_Array *initialization_fields = nullptr;     // owned slots
  KOF_Object_Array *read_instruction_fields = nullptr;   // owned slots
  KOF_Object_Array *read_format_fields = nullptr;        // owned slots
  ZQ_Root *clear_on_initialization_button = nullptr;
  ZQ_Root *termination_field = nullptr;
  ZQ_Root *service_device_type_popup = nullptr;
  ZQ_Root *input_speed_popup = nullptr;
  ZQ_Root *output_speed_popup = nullptr;
  ZQ_Root *parity_odd_popup = nullptr;
  ZQ_Root *full_byte_popup = nullptr;
  ZQ_Root *parity_enabled_popup = nullptr;

  HKE_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  uint8_t ACQR_validate_controls() override;
  ZDAQ_DAQ_Serial_Configuration *ACQR_serial_configuration();
  // The serial unit reads the indices its own index states turn on.
  KOF_Unsigned_Array *ACQR_channel_states() override;
  virtual void ACQR_update_serial_controls();
  // NO when a speed the system's serial ports lack or a read format that
  // does not scan exactly one number was refused (each with a report).
  virtual uint8_t ACQR_read_serial_controls();

 protected:
  ~ACQR_Serial_Unit_Editor() override;
};

class ACQR_URL_Unit_Editor : public ACQR_Unit_Attributes_Editor {
  ZQ_DECLARE_CLASS(ACQR_URL_Unit_Editor)

 public:
  KOF_Object_Array *url_fields = nullptr;  // owned slots

  HKE_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  uint8_t ACQR_validate_controls() override;
  ZDAQ_DAQ_URL_Configuration *ACQR_url_configuration();
  virtual void ACQR_update_url_fields();
  // NO when a field holds a URL other than http or https (reported; the
  // stored URL is kept).
  virtual uint8_t ACQR_read_url_fields();

 protected:
  ~ACQR_URL_Unit_Editor() override;
};

extern "C" void ACQR_unit_kind_editors_class_setup(int32_t mode);

class ZDAQ_DAQ_Unit;

// The network settings of a UE9 unit, read from the unit itself, and the
// command that writes them into its flash memory (offered only for a unit
// connected by USB).
class ACQR_Network_Unit_Editor : public ACQR_Unit_Attributes_Editor {
  ZQ_DECLARE_CLASS(ACQR_Network_Unit_Editor)

 public:
  ZQ_Root *ip_address_field = nullptr;
  ZQ_Root *gateway_field = nullptr;
  ZQ_Root *subnet_mask_field = nullptr;
  ZQ_Root *port_a_field = nullptr;
  ZQ_Root *port_b_field = nullptr;
  ZQ_Root *flash_button = nullptr;

  HKE_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void KOT_update_controls() override;
  // The enumerated unit named by the configuration (nil when none).
  virtual ZDAQ_DAQ_Unit *ACQR_network_unit();
  virtual void ACQR_update_network_settings();
  // The first entry that does not validate, with its message (nil and
  // nullptr when all do).
  virtual ZQ_Root *ACQR_invalid_network_entry(const char **message);
  virtual void ACQR_flash_unit(ZQ_Root *sender);
  virtual void ACQR_flash_unit_answered(ZQ_Root *answer);
};

inline constexpr uint32_t ACQR_SIMULATION_PARAMETERS = 13;
inline constexpr uint32_t ACQR_SIMULATION_SLOTS = 16;
// The largest value of simulation parameter i (0 past the list).
double ACQR_simulation_parameter_maximum(uint32_t index);

// The simulation unit's editor: simulation type, inputs on and thirteen
// signal parameters, each a slider and a stepper that track each other;
// every change runs the owner's Apply, so a running simulation follows.
class ACQR_Simulation_Unit_Editor : public ACQR_Unit_Attributes_Editor {
  ZQ_DECLARE_CLASS(ACQR_Simulation_Unit_Editor)

 public:
  ZQ_Root *input_count_popup = nullptr;
  ZQ_Root *simulation_type_popup = nullptr;
  ZQ_Root *parameter_sliders[ACQR_SIMULATION_PARAMETERS] = {};
  ZQ_Root *parameter_steppers[ACQR_SIMULATION_PARAMETERS] = {};
  KOF_Object_Array *slider_behaviors = nullptr;   // owned slots
  KOF_Object_Array *stepper_behaviors = nullptr;  // owned slots

  HKE_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void KOT_update_controls() override;
  uint8_t ACQR_validate_controls() override;
  virtual void ACQR_input_count_changed(ZQ_Root *sender);
  virtual void ACQR_parameter_changed(ZQ_Root *sender);

 protected:
  ~ACQR_Simulation_Unit_Editor() override;
};
