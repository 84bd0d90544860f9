// The chart tasks' configuration record: how this build of the application
// is configured. Read once from "EX_configuration.plist" in the main bundle
// when first asked for; the application sets its distribution type during
// launch.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>

struct ZQP_Plist_Value;

// The values the record starts from.
enum : uint32_t {
  EX_CONFIGURATION_TYPE_DEFAULT = 0,
  EX_CONFIGURATION_TYPE_FULL = 1,
  EX_EXPORT_TOOL_TYPE_DEFAULT = 1,
  EX_DISTRIBUTION_TYPE_DEFAULT = 2,
};

class EX_Configuration : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Configuration)
  EX_Configuration *KOF_init() override;
  // The shared record, made and loaded from the main bundle on the first
  // call.
  static EX_Configuration *EX_shared();
  // Installs another shared record; nil drops it, and the next EX_shared
  // reads the bundle again.
  static void EX_set_shared(EX_Configuration *configuration);

  // Reads "EX_configuration.plist" of the main bundle; a missing or
  // unreadable list leaves the fields as they are, silently.
  virtual void EX_load_configuration();
  // "Type": "Full" (exactly) gives 1, any other text 0; absent, unchanged.
  virtual void EX_update_configuration_type_from_dictionary(const ZQP_Plist_Value *dictionary);
  // "Export": "No" (exactly) gives 0, any other text 1; absent, unchanged.
  virtual void EX_update_does_use_export_tool_from_dictionary(const ZQP_Plist_Value *dictionary);
  // Reads the property list's bytes (as EX_load_configuration reads the
  // file); false when they are not a dictionary.
  virtual bool EX_update_from_plist_bytes_length(const char *bytes, size_t length);

  virtual uint32_t get_EX_configuration_type();
  virtual void set_EX_configuration_type(uint32_t value);
  virtual uint32_t get_EX_export_tool_type();
  virtual void set_EX_export_tool_type(uint32_t value);
  virtual uint32_t get_EX_distribution_type();
  virtual void set_EX_distribution_type(uint32_t value);

  uint32_t EX_configuration_type = EX_CONFIGURATION_TYPE_DEFAULT;
  uint32_t EX_export_tool_type = EX_EXPORT_TOOL_TYPE_DEFAULT;
  uint32_t EX_distribution_type = EX_DISTRIBUTION_TYPE_DEFAULT;
};
