// The service the socket server device's server polls once per loop pass:
// whatever the interval says, it lets the acquisition source apply a
// pending stop or change of settings. The server's loop runs on the
// acquisition thread (the device runs it there), so the source is asked
// from that thread and never from a socket thread.
#pragma once

#include "net/server/nev_server_service.h"

class ZDAQ_DAQ_Server_Update_Service : public NEV_Server_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Server_Update_Service)

 public:
  ZQ_Root *source = nullptr;  // the acquisition source, not retained

  // Keeps the source; the interval becomes 0 seconds.
  virtual ZDAQ_DAQ_Server_Update_Service *ZDAQ_init_with_source(ZQ_Root *new_source);
  // The base's answer; the source updates its parameters in every case.
  uint8_t NEV_is_due() override;
  // The same under the name the server's owners send.
  uint8_t NEV_service_is_due() { return NEV_is_due(); }

  ZQ_Root *get_ZDAQ_source() const { return source; }
  void set_ZDAQ_source(ZQ_Root *value) { source = value; }
};
