// The responder and view facades: the model views the system draws and
// hit-tests itself.
#pragma once

#include "toolkit/kit/koi_object.h"

class KOI_Responder : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Responder)
  KOI_Responder *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_View : public KOI_Responder {
  ZQ_DECLARE_CLASS(KOI_View)
  KOI_View *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};
