/*
 * Manages a client slot's request and reply buffers under two ownership rules. The record holds
 * its own reference to the input, whereas the reply is released only if owns_output is nonzero at
 * the moment it is dropped. A reset clears both buffers and the per-request flags, but leaves the
 * delegate, the disposition and the peer facts.
 */
#include "net/server/nev_server_client_record.h"

#include "foundation/collections/kof_bytes.h"
#include "net/client/qc_connection.h"
#include "net/server/internal/nev_clock.h"

ZQ_DEFINE_CLASS(NEV_Server_Client_Record, ZQ_Root, {}, {})

NEV_Server_Client_Record *NEV_Server_Client_Record::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

NEV_Server_Client_Record *NEV_Server_Client_Record::NEV_init_with_index(int32_t slot) {
  KOF_init();
  index = slot;
  request_time = activity_time = NEV_now();
  return this;
}

NEV_Server_Client_Record::~NEV_Server_Client_Record() {
  if (input_bytes) input_bytes->KOF_release();
  if (output_bytes && owns_output) output_bytes->KOF_release();
}

void NEV_Server_Client_Record::NEV_reset_for_request(uint32_t flag) {
  if (input_bytes) input_bytes->KOF_release();
  input_bytes = nullptr;
  NEV_drop_output();
  // Set only after the drop, which still reads the old reply's flag.
  owns_output = 1;
  processing_level = 0;
  status = NEV_STATUS_IDLE;
  raw_reply = 0;
  byte_order = 0;
  light_request = 0;
  long_request = 0;
  posted_request = 0;
  if (flag == 1) state = NEV_CLIENT_FREE;
}

void NEV_Server_Client_Record::NEV_drop_output() {
  if (output_bytes && owns_output) output_bytes->KOF_release();
  output_bytes = nullptr;
}

void NEV_Server_Client_Record::NEV_take_input_bytes_count_order(const uint8_t *bytes, uint32_t count,
                                                                uint32_t order) {
  if (input_bytes) input_bytes->KOF_release();
  input_bytes = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(bytes, count);
  byte_order = order;
}

void NEV_Server_Client_Record::NEV_take_input_from_connection(QC_Connection *connection) {
  if (!connection) return;
  // A null payload, or a length of zero or less, gives an empty input.
  uint32_t count = connection->payload && connection->length > 0 ? uint32_t(connection->length) : 0;
  NEV_take_input_bytes_count_order(connection->payload, count, connection->byte_order);
}

void NEV_Server_Client_Record::set_NEV_input_bytes(KOF_Bytes *value) {
  // Retained before the release, so setting the object already held cannot free it.
  if (value) value->KOF_retain();
  if (input_bytes) input_bytes->KOF_release();
  input_bytes = value;
}

void NEV_Server_Client_Record::set_NEV_output_bytes(KOF_Bytes *value) {
  // Without this return, the object would be released and then kept.
  if (value == output_bytes) return;
  NEV_drop_output();
  output_bytes = value;
}
