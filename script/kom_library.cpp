#include "script/kom_library.h"

#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/core/rtk_type_derived.h"
#include "script/core/xbi_context.h"
#include "script/session/kom_global.h"

namespace {

typedef void (*Class_Setup)(uint32_t mode);

// In the library's start-up order; a class that lands later takes its
// place in this list.
const Class_Setup k_setups[] = {
    &KOS_fault_list_class_setup,
    &XBI_fault_list_class_setup,
    &RTK_type_class_setup,
    &RTK_type_database_class_setup,
    &XBI_context_class_setup,
    &RTK_type_class_class_setup,
    &RTK_type_composition_class_setup,
    &RTK_type_enumeration_class_setup,
    &RTK_type_composite_class_setup,
    &RTK_type_method_class_setup,
    &XBI_context_variant_class_setup,
    &KOM_global_class_setup,
};

}  // namespace

extern "C" void KOM_library_start(uint32_t mode) {
  for (Class_Setup setup : k_setups) setup(mode);
}
