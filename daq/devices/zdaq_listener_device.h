// The network listener device: a socket server on the record's port takes
// request packets of up to four numbers from network clients and answers
// each with the reply text. The server runs on a thread of its own; lines
// reach the acquisition thread over a queue, so a pass never waits on the
// server or on a client. Only peers on the allow-list (a setting, the
// loopback addresses by default) are served.
#pragma once

#include "daq/devices/zdaq_device.h"
#include "net/server/nev_client_state_delegate.h"

class KOF_Bytes;
class NEV_Socket_Server;
class ZDAQ_DAQ_Device_P;
struct ZDAQ_Listener_Inbox;

// Lines the queue holds; older lines give way to newer ones.
inline constexpr uint32_t ZDAQ_LISTENER_QUEUE_LIMIT = 1024;
// The text of one line the device reads (longer requests are cut).
inline constexpr uint32_t ZDAQ_LISTENER_LINE_LIMIT = 127;

// Up to four numbers ("%lf %lf %lf %lf") of a line; missing ones are 0.
// Answers how many were read.
uint32_t ZDAQ_scan_listener_line(const char *bytes, uint32_t length, double values[4]);

// Serves the listener's requests inline on the server's thread.
class ZDAQ_DAQ_Client_State_Processor : public NEV_Client_State_Delegate {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Client_State_Processor)

 public:
  ZDAQ_DAQ_Device_P *device = nullptr;  // not retained
  KOF_String *reply = nullptr;          // owned; "Normal", the reply without a device

  // The base's initialisation; the reply "Normal".
  ZDAQ_DAQ_Client_State_Processor *NEV_init_with_server(NEV_Socket_Server *owner) override;
  void set_ZDAQ_source(ZQ_Root *value);
  ZQ_Root *get_ZDAQ_source() const;
  // A copy of the device's reply text (+1).
  KOF_String *ZDAQ_new_reply_text();
  // The reply text (autoreleased copy; "Normal" until the device sets one).
  KOF_String *get_ZDAQ_reply_text();
  // Refuses a peer outside the allow-list (the connection closes without a
  // reply); otherwise hands the line on and answers with the reply text.
  void NEV_process_client(NEV_Server_Client_Record *client) override;
  void NEV_process_client_state(NEV_Server_Client_Record *client) { NEV_process_client(client); }
  KOF_String *get_ZDAQ_server_reply() const { return reply; }
  // Copies the text (at most 127 bytes).
  void set_ZDAQ_server_reply(KOF_String *text);

 protected:
  ~ZDAQ_DAQ_Client_State_Processor() override;
};

class ZDAQ_DAQ_Device_P : public ZDAQ_DAQ_Device {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Device_P)

 public:
  NEV_Socket_Server *server = nullptr;                  // owned while running
  ZDAQ_DAQ_Client_State_Processor *processor = nullptr;  // owned
  ZDAQ_Listener_Inbox *inbox = nullptr;                 // owned

  ZDAQ_DAQ_Device_P *ZDAQ_init_with_source_attributes(ZQ_Root *new_source, ZQ_Root *record) override;
  // Starts the server on its thread and waits (at most 5 s) until it
  // listens; state 1 when it does.
  void ZDAQ_initialize() override;
  void ZDAQ_reset() override;
  void ZDAQ_apply_parameters() override;
  void ZDAQ_stop_and_detach() override;
  // Takes the queued lines: each but the last is handed on with the
  // source's new-data notice, the last stays in the voltages for the pass
  // (error 0); no line gives error 1 (no data this pass), at once.
  void ZDAQ_acquire() override;
  // From the server's thread: queues the line's text (at most 127 bytes).
  virtual void ZDAQ_receive_line(KOF_Bytes *bytes);
  // The name the client-state processor hands a request on by.
  void ZDAQ_take_request(KOF_Bytes *bytes) { ZDAQ_receive_line(bytes); }
  // The peers served, comma-separated addresses ("local" for a Unix
  // socket peer); "127.0.0.1,::1" by default.
  void set_ZDAQ_allowed_peers(KOF_String *text);
  uint8_t ZDAQ_is_allowed_peer(const char *address);
  uint32_t ZDAQ_queued_line_count();
  uint32_t ZDAQ_server_port();

  NEV_Socket_Server *get_ZDAQ_server() const { return server; }
  void set_ZDAQ_server(NEV_Socket_Server *value);

 protected:
  ~ZDAQ_DAQ_Device_P() override;

 private:
  void zdaq_stop_server();
};

void ZDAQ_listener_device_class_setup(int32_t mode);
