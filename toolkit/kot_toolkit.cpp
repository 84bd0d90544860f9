#include "toolkit/kot_toolkit.h"

#include "arrays/core/kog_library.h"

#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/coding/kot_notice_record.h"

#include <mutex>

extern "C" void KOT_initialize_toolkit(uint32_t once_code, uint32_t run_mode) {
  static std::once_flag once;
  if (once_code != 1) return;
  std::call_once(once, [run_mode] {
    (void)run_mode;  // for the set-ups that depend on the run mode
    KOG_initialize_library(1);
    KOT_init_dictionary_coding(1);
    KOT_init_notice_record_class(1);
    KOT_init_coded_value_record_class(1);
    KOT_key_name_manager_class_setup(1);
  });
}
