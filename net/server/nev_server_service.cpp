/*
 * Paces a periodic task by wall-clock time, measured from its last firing.
 */
#include "net/server/nev_server_service.h"

#include "foundation/text/kof_date.h"
#include "net/server/internal/nev_clock.h"

ZQ_DEFINE_CLASS(NEV_Server_Service, ZQ_Root, {}, {})

NEV_Server_Service *NEV_Server_Service::KOF_init() {
  ZQ_Root::KOF_init();
  if (!clock) clock = (new KOF_Date)->KOF_init_with_current_time();
  current_time = last_fired = NEV_now();
  interval = 1.0;
  return this;
}

NEV_Server_Service::~NEV_Server_Service() {
  if (clock) clock->KOF_release();
}

uint8_t NEV_Server_Service::NEV_is_due() {
  clock->KOF_set_to_current_time();
  current_time = NEV_now();
  // With last_fired 10.0 and interval 1.0, 11.0 is not yet due; 13.5 fires once, without catching
  // up.
  if (current_time - last_fired <= interval) return 0;
  last_fired = current_time;
  return 1;
}
