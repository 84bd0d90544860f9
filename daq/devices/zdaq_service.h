// Device services and the service enumerator. A service stands for one
// kind of hardware, finds what is present and makes one unit per piece
// found; the enumerator holds the services in registration order, lists
// the units by their unit ids and finds a unit by its id. The unit lists
// are read from the acquisition thread, so they are guarded by a lock.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Lock;
class KOF_Object_Array;
class KOF_String;
class KOF_String_List;
class ZDAQ_DAQ_Unit;

class ZDAQ_DAQ_Service : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Service)

 public:
  // Every unit made, in creation order; not retained by the list (each
  // unit keeps the reference of its creation until the service goes).
  KOF_Object_Array *units = nullptr;
  uint8_t is_started = 0;
  uint8_t devices_changed = 0;
  uint32_t error_code = 0;
  KOF_Lock *units_lock = nullptr;  // owned

  // A started service (+1); a failed enumeration is reported on standard
  // error and the service answered all the same.
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  ZDAQ_DAQ_Service *KOF_init() override;
  virtual void ZDAQ_start_service();
  virtual ZDAQ_DAQ_Unit *ZDAQ_new_unit();
  // A new unit of the service's unit class with the index, appended to the
  // units (the base has no unit class: the need-to-overload report, nil).
  virtual ZDAQ_DAQ_Unit *ZDAQ_new_unit_with_index(uint32_t index);
  // The first unit whose id has the text's bytes; error 0 on a hit, 2 when
  // none matches.
  virtual ZDAQ_DAQ_Unit *ZDAQ_unit_with_id(KOF_String *text);
  virtual void ZDAQ_remove_device_with_handle(uint64_t handle);
  virtual void ZDAQ_stop_service();

  // Appends a made unit under the lock (the list takes the creation
  // reference).
  void ZDAQ_append_unit(ZDAQ_DAQ_Unit *unit);
  // The unit count and the unit at a checked index (nil past the end),
  // under the lock.
  uint32_t ZDAQ_unit_count();
  ZDAQ_DAQ_Unit *ZDAQ_unit_at_index(uint32_t index);

  KOF_Object_Array *get_ZDAQ_units() const { return units; }
  void set_ZDAQ_units(KOF_Object_Array *value);
  uint8_t get_ZDAQ_is_started() const { return is_started; }
  void set_ZDAQ_is_started(uint8_t value) { is_started = value; }
  uint8_t get_ZDAQ_devices_changed() const { return devices_changed; }
  void set_ZDAQ_devices_changed(uint8_t value) { devices_changed = value; }
  uint32_t get_ZDAQ_error_code() const { return error_code; }
  void set_ZDAQ_error_code(uint32_t value) { error_code = value; }
  KOF_Lock *get_ZDAQ_units_lock() const { return units_lock; }

 protected:
  ~ZDAQ_DAQ_Service() override;
};

// The listing interface of the device inspectors; abstract here.
class ZDAQ_DAQ_Device_Enumerator : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Device_Enumerator)

 public:
  virtual void ZDAQ_enumerate();
  virtual uint32_t get_ZDAQ_number_of_devices();
  virtual void ZDAQ_get_device_name_at_index(KOF_String *name, uint32_t index);
  virtual void ZDAQ_get_device_title_at_index(KOF_String *title, uint32_t index);
};

class ZDAQ_DAQ_Service_Enumerator : public ZDAQ_DAQ_Device_Enumerator {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Service_Enumerator)

 public:
  KOF_Object_Array *services = nullptr;   // the services' references, released with the enumerator
  KOF_Object_Array *units = nullptr;      // listed units, not retained
  KOF_String_List *device_names = nullptr;  // their unit ids
  KOF_Lock *listing_lock = nullptr;       // owned; guards the three lists

  ZDAQ_DAQ_Service_Enumerator *KOF_init() override;
  // Takes over the caller's reference to the service.
  void ZDAQ_add_service(ZDAQ_DAQ_Service *service);
  void ZDAQ_enumerate() override;
  uint32_t get_ZDAQ_number_of_devices() override;
  // Copies the name at the index; an index past the list empties the text.
  void ZDAQ_get_device_name_at_index(KOF_String *name, uint32_t index) override;
  void ZDAQ_get_device_title_at_index(KOF_String *title, uint32_t index) override;
  // The index of the first listed name with the text's bytes, or -1.
  int32_t ZDAQ_index_of_device_name(KOF_String *name);
  // The first service's unit with the id, or nil.
  ZDAQ_DAQ_Unit *ZDAQ_unit_with_id(KOF_String *text);
  uint8_t ZDAQ_devices_changed();
  void ZDAQ_clear_devices_changed();
  // Registers the services in their fixed order: with `hardware` the
  // USB, network, serial and audio services (the classes present in this
  // build), with `url_and_simulation` the URL and simulation services.
  void ZDAQ_register_services_hardware_url_simulation(uint8_t hardware, uint8_t url_and_simulation);

  KOF_Object_Array *get_ZDAQ_services() const { return services; }
  KOF_Object_Array *get_ZDAQ_units() const { return units; }
  KOF_String_List *get_ZDAQ_device_names() const { return device_names; }
  // The names the servers and their channels list the units by.
  KOF_Object_Array *get_ZDAQ_enumerated_units() const { return get_ZDAQ_units(); }
  KOF_String_List *get_ZDAQ_enumerated_unit_names() const { return get_ZDAQ_device_names(); }
  void ZDAQ_copy_unit_name_at(KOF_String *name, uint32_t index) { ZDAQ_get_device_name_at_index(name, index); }
  ZDAQ_DAQ_Unit *ZDAQ_unit_named(KOF_String *name) { return ZDAQ_unit_with_id(name); }
  uint8_t get_ZDAQ_units_changed() { return ZDAQ_devices_changed(); }

 protected:
  ~ZDAQ_DAQ_Service_Enumerator() override;
};

// Makes a service of the class, starts it and reports a failed enumeration
// with the line; the subclasses' ZDAQ_new_service use it.
ZDAQ_DAQ_Service *ZDAQ_new_started_service(ZQ_Class *service_class, const char *failure_line);
// Makes a unit of the class for the service with the index and appends it.
ZDAQ_DAQ_Unit *ZDAQ_service_add_unit_of_class(ZDAQ_DAQ_Service *service, ZQ_Class *unit_class, uint32_t index);
// Sets a unit's id and product name from texts; a unit without a firmware
// version takes the product name as its version.
void ZDAQ_set_unit_identity(ZDAQ_DAQ_Unit *unit, const char *unit_id, const char *product_name);
