// Controls an inspector registers by name: the layout's control name, the
// inspector's outlet it fills and the action it sends (nil: none).
#pragma once

#include "editors/framework/hke_editor_control_registry.h"
#include "foundation/core/zq_runtime.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

struct HKE_Control_Binding {
  const char *name;
  ZQ_Root **outlet;
  const char *action;
};

inline void HKE_register_control_bindings(HKE_Editor_Control_Registry *registry, const HKE_Control_Binding *bindings,
                                          size_t count) {
  if (!registry) return;
  for (size_t i = 0; i < count; ++i) {
    const HKE_Control_Binding &b = bindings[i];
    registry->KOI_register_component_length_outlet_action(b.name, uint32_t(std::strlen(b.name)), b.outlet,
                                                          b.action ? KOF_selector_from_name(b.action) : nullptr);
  }
}

template <size_t N>
void HKE_register_control_bindings(HKE_Editor_Control_Registry *registry, const HKE_Control_Binding (&bindings)[N]) {
  HKE_register_control_bindings(registry, bindings, N);
}
