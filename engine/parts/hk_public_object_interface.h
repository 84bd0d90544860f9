// A graphic's public (scriptable) object as the class-information record
// makes it from the kind's public class: initialised with the graphic and
// handed to the graphic's script part, then asked to set up its event
// qualifier. The public objects (ZQPUBLIC_Graphic and ZQPUBLIC_Layer,
// public) take it on and provide both operations (the base sends the
// need-to-overload report and answers nil).
#pragma once

#include "toolkit/coding/kot_coded_values.h"

#include "foundation/core/zq_root.h"

class HK_Public_Object_Interface {
 public:
  virtual ZQ_Root *init_HK_with_master(ZQ_Root *master);
  virtual void HK_ensure_event_qualifier();

 protected:
  virtual ~HK_Public_Object_Interface() = default;
};
