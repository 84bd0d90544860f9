// A periodic task the socket server polls once per loop pass. Subclasses
// override NEV_is_due to do their work when it is due.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Date;

class NEV_Server_Service : public ZQ_Root {
  ZQ_DECLARE_CLASS(NEV_Server_Service)

  KOF_Date *clock = nullptr;  // owned
  double current_time = 0;
  double last_fired = 0;
  double interval = 1.0;

  NEV_Server_Service *KOF_init() override;
  // True when more than the interval passed since it last fired; the
  // current time then becomes the last-fired time.
  virtual uint8_t NEV_is_due();

  double get_NEV_interval() { return interval; }
  void set_NEV_interval(double value) { interval = value; }
  double get_NEV_current_time() { return current_time; }
  double get_NEV_last_fired() { return last_fired; }
  void set_NEV_last_fired(double value) { last_fired = value; }

 protected:
  ~NEV_Server_Service() override;
};
