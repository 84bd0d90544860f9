// The socket server's state for one client slot: the request bytes read,
// the reply bytes the processing code leaves, and where the request stands
// (connection state and processing status).
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Bytes;
class NEV_Client_State_Delegate;
struct QC_Socket_Connection;
typedef QC_Socket_Connection QC_Connection;

// Connection states of a client record.
enum NEV_Client_Connection_State : uint32_t {
  NEV_CLIENT_FREE = 0,
  NEV_CLIENT_CONNECTED = 1,
  NEV_CLIENT_PERSISTENT = 2,
  NEV_CLIENT_ONE_SHOT = 3,
  NEV_CLIENT_DETACHED = 4,
  NEV_CLIENT_DEAD = 5,
};

// Processing statuses of a client record.
enum NEV_Client_Status : uint32_t {
  NEV_STATUS_IDLE = 0,
  NEV_STATUS_READY = 1,
  NEV_STATUS_QUEUED = 2,
  NEV_STATUS_PROCESSING = 3,
  NEV_STATUS_FINISHED_DETACH = 4,
  NEV_STATUS_FINISHED = 5,
  // The delegate is writing its reply itself; the loop leaves the
  // connection alone until the status moves on to finished.
  NEV_STATUS_SENDING = 6,
};

// Dispositions: 1 or 3 end the delegate thread after the record.
enum NEV_Client_Disposition : uint32_t {
  NEV_DISPOSITION_END_THREAD = 1,
  NEV_DISPOSITION_KEEP_THREAD = 2,
  NEV_DISPOSITION_ABANDONED = 3,
};

class NEV_Server_Client_Record : public ZQ_Root {
  ZQ_DECLARE_CLASS(NEV_Server_Client_Record)

  int32_t index = 0;
  uint32_t state = NEV_CLIENT_CONNECTED;
  KOF_Bytes *input_bytes = nullptr;  // owned
  uint32_t byte_order = 0;
  KOF_Bytes *output_bytes = nullptr;  // released when owns_output
  uint32_t owns_output = 1;
  uint32_t disposition = NEV_DISPOSITION_KEEP_THREAD;
  uint32_t processing_level = 0;
  // Written by the loop thread and by the delegate thread in turn.
  volatile uint32_t status = NEV_STATUS_IDLE;
  uint32_t raw_reply = 0;
  NEV_Client_State_Delegate *delegate = nullptr;  // not retained
  double request_time = 0;
  double activity_time = 0;
  // Peer facts noted at accept, for admin checks of the servers built on
  // this one: a Unix-domain peer running as this process's user, or a TCP
  // peer on the loopback address.
  uint32_t is_same_user_peer = 0;
  uint32_t is_loopback_peer = 0;
  // The peer's address as text ("127.0.0.1", "::1", "local" for a Unix
  // peer), noted at accept; empty when unknown.
  char peer_address[64] = {};
  // 1 when the server deemed the request light as it queued it (a small
  // page): it goes ahead of its peer's heavier requests.
  uint32_t light_request = 0;
  // 1 when the server deemed the request long as it queued it (a large
  // page): it never takes the last free worker of a pool of more than one.
  uint32_t long_request = 0;
  // 1 when the request was a direct one that came by POST: its values were
  // the body's, none of them in the address.
  uint32_t posted_request = 0;

  NEV_Server_Client_Record *KOF_init() override;
  virtual NEV_Server_Client_Record *NEV_init_with_index(int32_t slot);
  // Frees the request bytes and the owned reply; flag 1 also frees the slot.
  virtual void NEV_reset_for_request(uint32_t flag);
  virtual void NEV_drop_output();
  // The request bytes become the connection's payload (copied; the
  // connection keeps its buffer) and its byte order.
  virtual void NEV_take_input_from_connection(QC_Connection *connection);
  // The request bytes become `count` bytes at `bytes` (copied).
  void NEV_take_input_bytes_count_order(const uint8_t *bytes, uint32_t count, uint32_t order);

  int32_t get_NEV_index() { return index; }
  void set_NEV_index(int32_t value) { index = value; }
  uint32_t get_NEV_state() { return state; }
  void set_NEV_state(uint32_t value) { state = value; }
  KOF_Bytes *get_NEV_input_bytes() { return input_bytes; }
  void set_NEV_input_bytes(KOF_Bytes *value);
  uint32_t get_NEV_byte_order() { return byte_order; }
  void set_NEV_byte_order(uint32_t value) { byte_order = value; }
  KOF_Bytes *get_NEV_output_bytes() { return output_bytes; }
  // The record takes the reference handed over (released when owned).
  void set_NEV_output_bytes(KOF_Bytes *value);
  uint32_t get_NEV_owns_output() { return owns_output; }
  void set_NEV_owns_output(uint32_t value) { owns_output = value; }
  uint32_t get_NEV_disposition() { return disposition; }
  void set_NEV_disposition(uint32_t value) { disposition = value; }
  uint32_t get_NEV_processing_level() { return processing_level; }
  void set_NEV_processing_level(uint32_t value) { processing_level = value; }
  uint32_t get_NEV_status() { return status; }
  void set_NEV_status(uint32_t value) { status = value; }
  uint32_t get_NEV_raw_reply() { return raw_reply; }
  void set_NEV_raw_reply(uint32_t value) { raw_reply = value; }
  NEV_Client_State_Delegate *get_NEV_delegate() { return delegate; }
  void set_NEV_delegate(NEV_Client_State_Delegate *value) { delegate = value; }
  double get_NEV_request_time() { return request_time; }
  void set_NEV_request_time(double value) { request_time = value; }
  double get_NEV_activity_time() { return activity_time; }
  void set_NEV_activity_time(double value) { activity_time = value; }
  uint32_t get_NEV_is_same_user_peer() { return is_same_user_peer; }
  void set_NEV_is_same_user_peer(uint32_t value) { is_same_user_peer = value; }
  uint32_t get_NEV_is_loopback_peer() { return is_loopback_peer; }
  const char *get_NEV_peer_address() { return peer_address; }
  void set_NEV_is_loopback_peer(uint32_t value) { is_loopback_peer = value; }
  uint32_t get_NEV_light_request() { return light_request; }
  void set_NEV_light_request(uint32_t value) { light_request = value; }
  uint32_t get_NEV_long_request() { return long_request; }
  void set_NEV_long_request(uint32_t value) { long_request = value; }

 protected:
  ~NEV_Server_Client_Record() override;
};
