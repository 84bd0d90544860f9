// The component registry of one owner (a selector panel, an inspector, a
// window controller): before a template document loads, the owner registers
// the names of the components it expects, each with the place that receives
// it (an outlet variable or a collecting array), a target and an action;
// the loader connects every graphic that carries a registered name.
//
// Graphics are reached through the operations they answer by name:
// get_HK_draw_part -> get_HK_adapter_value (the control), get_KOT_edit_part
// -> KOT_set_registration_name:controller_name:, get_KOT_script_part ->
// get_KOT_public_object; controls take KOI_append_target:action:type: and
// set_KOI_adapter:.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Object_Array;
class KOF_Pointer_Array;
class KOF_String;
class KOF_String_List;
class KOF_Unsigned_Array;

// Component states.
enum KOT_Component_State : uint32_t {
  KOT_COMPONENT_REGISTERED = 0,
  KOT_COMPONENT_CONNECTED = 1,
  KOT_COMPONENT_FINAL = 2,
};

class KOT_Component_Registry : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Component_Registry)

  KOF_String *registration_name = nullptr;  // owned
  ZQ_Root *owner = nullptr;                 // not owned
  KOF_String_List *names = nullptr;
  KOF_Pointer_Array *outlet_addresses = nullptr;  // ZQ_Root ** each, or nil
  KOF_Object_Array *components = nullptr;         // not retaining
  KOF_Object_Array *targets = nullptr;            // not retaining
  KOF_Pointer_Array *actions = nullptr;           // ZQ_Selector each, or nil
  KOF_Unsigned_Array *kinds = nullptr;
  KOF_Unsigned_Array *states = nullptr;
  // 1 once the panel that loaded the components finished configuring them.
  uint8_t configuration_finished = 0;

  // The registration name: the owner's class name, the variant in
  // lower-case hexadecimal when not 0, then the suffix.
  virtual KOT_Component_Registry *KOI_init_with_owner_suffix_variant(ZQ_Root *owner_object, KOF_String *suffix,
                                                                     uint32_t variant);
  void KOI_register_component_length_outlet_action(const char *name, uint32_t length, ZQ_Root **outlet,
                                                   ZQ_Selector action);
  void KOI_register_component_length_outlet_target_action(const char *name, uint32_t length, ZQ_Root **outlet,
                                                          ZQ_Root *target, ZQ_Selector action);
  void KOI_register_component_length_outlet_action_kind(const char *name, uint32_t length, ZQ_Root **outlet,
                                                        ZQ_Selector action, uint32_t kind);
  void KOI_register_component_length_collector_action(const char *name, uint32_t length,
                                                      KOF_Object_Array *collector, ZQ_Selector action);
  void KOI_register_component_length_collector_action_kind(const char *name, uint32_t length,
                                                           KOF_Object_Array *collector, ZQ_Selector action,
                                                           uint32_t kind);
  // Names 1..count of the printf format with one unsigned, slot i-1 of the
  // array as outlet, kind i-1.
  void KOI_register_components_in_array_format_action(KOF_Object_Array *array, const char *format,
                                                      ZQ_Selector action);
  // The same under the name the inspectors use for a pattern of names.
  void KOI_register_components_pattern_action(KOF_Object_Array *array, const char *pattern, ZQ_Selector action) {
    KOI_register_components_in_array_format_action(array, pattern, action);
  }
  // Sorts the names, carrying the other lists; before loading.
  void KOI_sort_components();
  virtual void KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_widget_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_behavior_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  // Loading finished: connected components become final.
  void KOT_configure_controls();
  // The panel's last configuration step: the registry notes that its
  // components are configured (get_KOT_configuration_finished).
  void KOT_finish_configuration() { configuration_finished = 1; }
  uint8_t get_KOT_configuration_finished() const { return configuration_finished; }
  // The component registered under the name once it has been loaded
  // (connected or final); nil for a name only registered or unknown.
  ZQ_Root *KOI_loaded_component_named(KOF_String *name);
  int32_t KOI_index_of_component_named(KOF_C_String name);
  uint8_t KOI_is_component_connected(KOF_C_String name);
  // YES when the interface file's loading found the component (connected,
  // or final after configuration); an unregistered name is reported as
  // KOI_is_component_connected reports it.
  uint8_t KOI_is_component_loaded(KOF_C_String name);
  ZQ_Root *KOI_component_named(KOF_C_String name);
  ZQ_Root *KOI_final_component_named(KOF_String *name);
  void KOI_release_components();
  KOF_String *get_KOT_registry_name() { return registration_name; }
  uint32_t KOT_state_of_component_at(uint32_t index);

 protected:
  ~KOT_Component_Registry() override;

 private:
  void add(const char *name, uint32_t length, ZQ_Root **outlet, ZQ_Root *component, ZQ_Root *target,
           ZQ_Selector action, uint32_t kind);
  uint32_t find(const char *name, uint32_t length);
};

extern "C" void KOT_init_component_registry(int32_t command);
