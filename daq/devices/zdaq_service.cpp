#include "daq/devices/zdaq_service.h"

#include "daq/devices/zdaq_unit.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/threads/kof_thread.h"

#include <cstdio>
#include <cstring>

namespace {

// The foundation lock in the standard library's lock form.
struct Zdaq_Service_Guard {
  KOF_Lock *lock;
  explicit Zdaq_Service_Guard(KOF_Lock *held) : lock(held) {
    if (lock) lock->KOF_lock();
  }
  ~Zdaq_Service_Guard() {
    if (lock) lock->KOF_unlock();
  }
  Zdaq_Service_Guard(const Zdaq_Service_Guard &) = delete;
  Zdaq_Service_Guard &operator=(const Zdaq_Service_Guard &) = delete;
};

bool zdaq_service_same_text(const KOF_String *a, const KOF_String *b) {
  if (!a || !b || a->length != b->length) return false;
  return a->length == 0 || memcmp(a->characters, b->characters, a->length) == 0;
}

KOF_Object_Array *zdaq_service_new_list(uint32_t capacity) {
  auto *list = (new KOF_Object_Array)->KOF_init_with_capacity(capacity);
  list->set_KOF_ownership_mode(0);
  return list;
}

// The registration order of the services (class names; a class not in
// this build is passed over).
constexpr const char *zdaq_hardware_service_names[] = {
    "ZDAQ_DAQ_USB_U12_Service", "ZDAQ_DAQ_USB_UE9_Service", "ZDAQ_DAQ_Network_UE9_Service",
    "ZDAQSP_Service",           "ZDAQCA_Service",
};
constexpr const char *zdaq_virtual_service_names[] = {"ZDAQ_DAQ_URL_Service", "ZDAQ_DAQ_Simulation_Service"};

ZDAQ_DAQ_Service *zdaq_service_made_by_name(const char *name) {
  ZQ_Class *cls = KOF_class_from_name(name);
  if (!cls) return nullptr;
  ZQ_Root *made = nullptr;
  if (!cls->KOF_perform_selector_with_arguments(KOF_selector_from_name("ZDAQ_new_service"), "@", nullptr, &made))
    return nullptr;
  auto *service = dynamic_cast<ZDAQ_DAQ_Service *>(made);
  if (!service && made) made->KOF_release();
  return service;
}

}  // namespace

ZDAQ_DAQ_Service *ZDAQ_new_started_service(ZQ_Class *service_class, const char *failure_line) {
  if (!service_class) return nullptr;
  auto *service = dynamic_cast<ZDAQ_DAQ_Service *>(service_class->KOF_alloc());
  if (!service) return nullptr;
  service->KOF_init();
  service->ZDAQ_start_service();
  if (service->error_code != 0 && failure_line) fputs(failure_line, stderr);
  return service;
}

ZDAQ_DAQ_Unit *ZDAQ_service_add_unit_of_class(ZDAQ_DAQ_Service *service, ZQ_Class *unit_class, uint32_t index) {
  if (!service || !unit_class) return nullptr;
  ZQ_Root *made = unit_class->KOF_alloc();
  auto *unit = dynamic_cast<ZDAQ_DAQ_Unit *>(made);
  if (!unit) {
    if (made) made->KOF_release();
    return nullptr;
  }
  unit->ZDAQ_init_with_service_index(service, index);
  service->ZDAQ_append_unit(unit);
  return unit;
}

void ZDAQ_set_unit_identity(ZDAQ_DAQ_Unit *unit, const char *unit_id, const char *product_name) {
  if (!unit) return;
  if (unit_id) unit->get_ZDAQ_unit_id()->KOF_copy_characters_length(unit_id, static_cast<uint32_t>(strlen(unit_id)));
  if (product_name) {
    const auto length = static_cast<uint32_t>(strlen(product_name));
    unit->get_ZDAQ_product_name()->KOF_copy_characters_length(product_name, length);
    // Units without firmware of their own show their kind as the version,
    // so the firmware step of the unit device does not take them for failed.
    if (unit->get_ZDAQ_firmware_version()->length == 0)
      unit->get_ZDAQ_firmware_version()->KOF_copy_characters_length(product_name, length);
  }
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Service, ZQ_Root, {}, {})

ZDAQ_DAQ_Service *ZDAQ_DAQ_Service::ZDAQ_new_service() {
  return ZDAQ_new_started_service(ZDAQ_DAQ_Service::KOF_class_record(), nullptr);
}

ZDAQ_DAQ_Service *ZDAQ_DAQ_Service::KOF_init() {
  ZQ_Root::KOF_init();
  if (!units) units = zdaq_service_new_list(16);
  if (!units_lock) units_lock = (new KOF_Lock)->KOF_init();
  is_started = 0;
  devices_changed = 0;
  error_code = 0;
  return this;
}

ZDAQ_DAQ_Service::~ZDAQ_DAQ_Service() {
  if (units) {
    // The list takes the units' creation references with it.
    units->set_KOF_ownership_mode(2);
    units->KOF_release();
  }
  if (units_lock) units_lock->KOF_release();
}

void ZDAQ_DAQ_Service::set_ZDAQ_units(KOF_Object_Array *value) {
  Zdaq_Service_Guard guard(units_lock);
  if (value == units) return;
  if (value) value->KOF_retain();
  if (units) units->KOF_release();
  units = value;
}

void ZDAQ_DAQ_Service::ZDAQ_start_service() {
  if (is_started) return;
  is_started = 1;
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_Service::ZDAQ_new_unit() {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("ZDAQ_new_unit"), this, KOF_C_String{"Generic new unit method needs to be overloaded.", 47});
  return nullptr;
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_Service::ZDAQ_new_unit_with_index(uint32_t) { return ZDAQ_new_unit(); }

void ZDAQ_DAQ_Service::ZDAQ_append_unit(ZDAQ_DAQ_Unit *unit) {
  if (!unit) return;
  Zdaq_Service_Guard guard(units_lock);
  if (!units) units = zdaq_service_new_list(16);
  units->KOF_object_array_append_element(unit);
}

uint32_t ZDAQ_DAQ_Service::ZDAQ_unit_count() {
  Zdaq_Service_Guard guard(units_lock);
  return units ? units->length : 0;
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_Service::ZDAQ_unit_at_index(uint32_t index) {
  Zdaq_Service_Guard guard(units_lock);
  if (!units || index >= units->length) return nullptr;
  return static_cast<ZDAQ_DAQ_Unit *>(units->elements[index]);
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_Service::ZDAQ_unit_with_id(KOF_String *text) {
  Zdaq_Service_Guard guard(units_lock);
  if (units && text) {
    for (uint32_t i = 0; i < units->length; ++i) {
      auto *unit = static_cast<ZDAQ_DAQ_Unit *>(units->elements[i]);
      if (zdaq_service_same_text(unit->get_ZDAQ_unit_id(), text)) {
        error_code = 0;
        return unit;
      }
    }
  }
  error_code = 2;
  return nullptr;
}

void ZDAQ_DAQ_Service::ZDAQ_remove_device_with_handle(uint64_t handle) {
  Zdaq_Service_Guard guard(units_lock);
  if (!units) return;
  for (uint32_t i = 0; i < units->length; ++i) {
    auto *unit = static_cast<ZDAQ_DAQ_Unit *>(units->elements[i]);
    uint32_t answer = unit->ZDAQ_is_device_service(handle);
    if (answer == 0) continue;
    unit->ZDAQ_device_removed();
    if (answer == 1) devices_changed = 1;
    return;
  }
}

void ZDAQ_DAQ_Service::ZDAQ_stop_service() {
  {
    Zdaq_Service_Guard guard(units_lock);
    if (units)
      for (uint32_t i = 0; i < units->length; ++i) static_cast<ZDAQ_DAQ_Unit *>(units->elements[i])->ZDAQ_close();
  }
  is_started = 0;
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Device_Enumerator, ZQ_Root, {}, {})

namespace {
constexpr KOF_C_String zdaq_enumerator_note = {"Generic device enumerator method needs to be overloaded.", 56};
void zdaq_enumerator_abstract(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(KOF_selector_from_name(selector),
                                                                                 object, zdaq_enumerator_note);
}
}  // namespace

void ZDAQ_DAQ_Device_Enumerator::ZDAQ_enumerate() { zdaq_enumerator_abstract("ZDAQ_enumerate", this); }
uint32_t ZDAQ_DAQ_Device_Enumerator::get_ZDAQ_number_of_devices() {
  zdaq_enumerator_abstract("get_ZDAQ_number_of_devices", this);
  return 0;
}
void ZDAQ_DAQ_Device_Enumerator::ZDAQ_get_device_name_at_index(KOF_String *, uint32_t) {
  zdaq_enumerator_abstract("ZDAQ_get_device_name:at_index:", this);
}
void ZDAQ_DAQ_Device_Enumerator::ZDAQ_get_device_title_at_index(KOF_String *, uint32_t) {
  zdaq_enumerator_abstract("ZDAQ_get_device_title:at_index:", this);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Service_Enumerator, ZDAQ_DAQ_Device_Enumerator, {}, {})

ZDAQ_DAQ_Service_Enumerator *ZDAQ_DAQ_Service_Enumerator::KOF_init() {
  ZQ_Root::KOF_init();
  if (!services) services = zdaq_service_new_list(128);
  if (!units) units = zdaq_service_new_list(32);
  if (!device_names) device_names = (new KOF_String_List)->KOF_init_with_capacity(32);
  if (!listing_lock) listing_lock = (new KOF_Lock)->KOF_init();
  return this;
}

ZDAQ_DAQ_Service_Enumerator::~ZDAQ_DAQ_Service_Enumerator() {
  if (services) {
    for (uint32_t i = 0; i < services->length; ++i)
      static_cast<ZDAQ_DAQ_Service *>(services->elements[i])->ZDAQ_stop_service();
    services->set_KOF_ownership_mode(2);
    services->KOF_release();
  }
  if (units) units->KOF_release();
  if (device_names) device_names->KOF_release();
  if (listing_lock) listing_lock->KOF_release();
}

void ZDAQ_DAQ_Service_Enumerator::ZDAQ_add_service(ZDAQ_DAQ_Service *service) {
  if (!service) return;
  Zdaq_Service_Guard guard(listing_lock);
  services->KOF_object_array_append_element(service);
}

void ZDAQ_DAQ_Service_Enumerator::ZDAQ_enumerate() {
  Zdaq_Service_Guard guard(listing_lock);
  units->KOF_remove_all_elements();
  device_names->KOF_remove_all_elements();
  for (uint32_t s = 0; s < services->length; ++s) {
    auto *service = static_cast<ZDAQ_DAQ_Service *>(services->elements[s]);
    {
      Zdaq_Service_Guard unit_guard(service->get_ZDAQ_units_lock());
      KOF_Object_Array *list = service->get_ZDAQ_units();
      for (uint32_t u = 0; list && u < list->length; ++u) {
        auto *unit = static_cast<ZDAQ_DAQ_Unit *>(list->elements[u]);
        KOF_String *id = unit->get_ZDAQ_unit_id();
        if (!id || id->length == 0) continue;
        units->KOF_object_array_append_element(unit);
        device_names->KOF_string_list_append_element(id);
      }
    }
    service->set_ZDAQ_devices_changed(0);
  }
}

uint32_t ZDAQ_DAQ_Service_Enumerator::get_ZDAQ_number_of_devices() {
  Zdaq_Service_Guard guard(listing_lock);
  return device_names->length;
}

void ZDAQ_DAQ_Service_Enumerator::ZDAQ_get_device_name_at_index(KOF_String *name, uint32_t index) {
  if (!name) return;
  Zdaq_Service_Guard guard(listing_lock);
  if (index >= device_names->length) {
    name->KOF_copy_characters_length("", 0);
    return;
  }
  KOF_String *listed = device_names->elements[index];
  name->KOF_copy_characters_length(listed->characters, listed->length);
}

void ZDAQ_DAQ_Service_Enumerator::ZDAQ_get_device_title_at_index(KOF_String *title, uint32_t index) {
  ZDAQ_get_device_name_at_index(title, index);
}

int32_t ZDAQ_DAQ_Service_Enumerator::ZDAQ_index_of_device_name(KOF_String *name) {
  Zdaq_Service_Guard guard(listing_lock);
  for (uint32_t i = 0; name && i < device_names->length; ++i)
    if (zdaq_service_same_text(device_names->elements[i], name)) return static_cast<int32_t>(i);
  return -1;
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_Service_Enumerator::ZDAQ_unit_with_id(KOF_String *text) {
  Zdaq_Service_Guard guard(listing_lock);
  for (uint32_t s = 0; s < services->length; ++s) {
    if (ZDAQ_DAQ_Unit *unit = static_cast<ZDAQ_DAQ_Service *>(services->elements[s])->ZDAQ_unit_with_id(text))
      return unit;
  }
  return nullptr;
}

uint8_t ZDAQ_DAQ_Service_Enumerator::ZDAQ_devices_changed() {
  Zdaq_Service_Guard guard(listing_lock);
  for (uint32_t s = 0; s < services->length; ++s)
    if (static_cast<ZDAQ_DAQ_Service *>(services->elements[s])->get_ZDAQ_devices_changed()) return 1;
  return 0;
}

void ZDAQ_DAQ_Service_Enumerator::ZDAQ_clear_devices_changed() {
  Zdaq_Service_Guard guard(listing_lock);
  for (uint32_t s = 0; s < services->length; ++s)
    static_cast<ZDAQ_DAQ_Service *>(services->elements[s])->set_ZDAQ_devices_changed(0);
}

void ZDAQ_DAQ_Service_Enumerator::ZDAQ_register_services_hardware_url_simulation(uint8_t hardware,
                                                                               uint8_t url_and_simulation) {
  if (hardware)
    for (const char *name : zdaq_hardware_service_names)
      if (ZDAQ_DAQ_Service *service = zdaq_service_made_by_name(name)) ZDAQ_add_service(service);
  if (url_and_simulation)
    for (const char *name : zdaq_virtual_service_names)
      if (ZDAQ_DAQ_Service *service = zdaq_service_made_by_name(name)) ZDAQ_add_service(service);
}
