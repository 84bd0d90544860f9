// The request threads of the socket server: a delegate serves one client
// record at a time on a thread of its own, woken through its semaphore.
// Subclasses override NEV_process_client: (the page-view delegate, the
// acquisition processor); the base processes nothing.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Date;
class NEV_Server_Client_Record;
class NEV_Socket_Server;
struct NEV_Delegate_Sync;

class NEV_Client_State_Delegate : public ZQ_Root {
  ZQ_DECLARE_CLASS(NEV_Client_State_Delegate)

  NEV_Socket_Server *server = nullptr;        // not retained
  NEV_Server_Client_Record *record = nullptr;  // not retained by the field
  KOF_Date *clock = nullptr;                  // owned, for subclasses' timing
  // 1 when the server abandoned the record as stale: poll it during long
  // work and stop.
  volatile uint32_t cancelled = 0;
  volatile uint32_t running = 0;

  NEV_Client_State_Delegate *KOF_init() override;
  virtual NEV_Client_State_Delegate *NEV_init_with_server(NEV_Socket_Server *owner);
  // Signals the semaphore.
  virtual void NEV_wake();
  // The thread body; the argument (the server) is not used.
  virtual void NEV_run_delegate_thread(ZQ_Root *argument);
  // The processing of one request: reads the record's input bytes, leaves
  // output bytes (and raw_reply, processing_level, state 3 to close).
  virtual void NEV_process_client(NEV_Server_Client_Record *client);
  // Hands a record over (the server's rendezvous), or takes it back when
  // `client` is nil; answers whether the delegate still held `expected`.
  uint8_t NEV_exchange_record_expecting(NEV_Server_Client_Record *client, NEV_Server_Client_Record *expected);
  // Asks a waiting thread to end (the server does this as it stops).
  void NEV_end_thread();
  // The server lets go of the delegate before it goes: waits while the
  // thread works with the server (a request in hand), then the thread
  // never touches it again.
  void NEV_detach_from_server();

  NEV_Server_Client_Record *get_NEV_record();
  void set_NEV_record(NEV_Server_Client_Record *value);
  uint32_t get_NEV_cancelled() { return cancelled; }
  void set_NEV_cancelled(uint32_t value) { cancelled = value; }
  uint32_t get_NEV_running() { return running; }
  void set_NEV_running(uint32_t value) { running = value; }
  NEV_Socket_Server *get_NEV_server();
  KOF_Date *get_NEV_clock() { return clock; }

 protected:
  ~NEV_Client_State_Delegate() override;

 private:
  NEV_Delegate_Sync *sync = nullptr;
  volatile uint32_t ending = 0;
};
