// A graphic bundle for the bundle loader tests: its principal class is a
// graphic master of its own ("ZQT_Bundle_Graphic"); the environment
// variable HK_TEST_BUNDLE_PRINCIPAL names another class instead.
#include "engine/parts/hk_graphic_master.h"

#include <cstdlib>

class ZQT_Bundle_Graphic : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(ZQT_Bundle_Graphic)
};
ZQ_DEFINE_CLASS(ZQT_Bundle_Graphic, HK_Graphic_Master, {}, {})

extern "C" __attribute__((visibility("default"))) const char *HK_graphic_bundle_principal_class(void) {
  const char *other = std::getenv("HK_TEST_BUNDLE_PRINCIPAL");
  return other ? other : "ZQT_Bundle_Graphic";
}
