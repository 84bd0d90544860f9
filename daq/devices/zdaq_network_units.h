// Units reached over TCP. The network client unit keeps two connections to
// one network address (a command connection and a stream connection),
// sends a prepared packet on the current one or receives an exact number
// of bytes from it, with bounded retries and bounded waits. The network
// service makes one such unit from the network settings of the current
// acquisition settings (it opens no listener of its own); the second
// device family's network service makes that family's TCP units.
#pragma once

#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_unit.h"
#include "net/client/qc_connection.h"

class KOF_Bytes;
class KOF_Bytes_Implementation;
class KOF_String;
class KOF_String_List;

enum : uint32_t {
  ZDAQN_DEFAULT_PORT_A = 52360,
  ZDAQN_DEFAULT_PORT_B = 52361,
  // Connect and receive time-outs of both connections, in seconds.
  ZDAQN_TIMEOUT_SECONDS = 2,
  // The longest address text a unit takes.
  ZDAQN_MAXIMUM_ADDRESS_LENGTH = 63,
};

// The archived network settings of one unit: the enabled flag of the base,
// the address text and the two ports.
class ZDAQ_DAQ_Network_Unit_Settings : public ZDAQ_DAQ_Unit_Settings {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Network_Unit_Settings)

 public:
  KOF_String *network_address = nullptr;  // owned, empty at start
  uint32_t network_port_a = 0;
  uint32_t network_port_b = 0;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Network_Unit_Settings *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // Abstract here: the need-to-overload report.
  virtual void ZDAQ_initialize();

  KOF_String *get_ZDAQ_network_address() const { return network_address; }
  // Copies the text's characters.
  void set_ZDAQ_network_address(KOF_String *text);
  uint32_t get_ZDAQ_network_port_a() const { return network_port_a; }
  void set_ZDAQ_network_port_a(uint32_t value) { network_port_a = value; }
  uint32_t get_ZDAQ_network_port_b() const { return network_port_b; }
  void set_ZDAQ_network_port_b(uint32_t value) { network_port_b = value; }

 protected:
  ~ZDAQ_DAQ_Network_Unit_Settings() override;
};

class ZDAQ_DAQ_Network_Service : public ZDAQ_DAQ_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Network_Service)

 public:
  KOF_String *address = nullptr;  // owned
  uint32_t port_a = 0;
  uint32_t port_b = 0;

  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  ZDAQ_DAQ_Network_Service *KOF_init() override;
  // Once until stopped: the first network unit entry of the current
  // acquisition settings, when it is there and enabled, gives the address
  // and ports of unit 0, which is made and attached; otherwise nothing.
  void ZDAQ_start_service() override;
  ZDAQ_DAQ_Unit *ZDAQ_new_unit_with_index(uint32_t index) override;
  // Closes every unit and clears the started flag.
  void ZDAQ_stop_service() override;

  KOF_String *get_ZDAQ_address() const { return address; }
  // Copies the text's characters.
  void set_ZDAQ_address(KOF_String *text);
  uint32_t get_ZDAQ_port_a() const { return port_a; }
  void set_ZDAQ_port_a(uint32_t value) { port_a = value; }
  uint32_t get_ZDAQ_port_b() const { return port_b; }
  void set_ZDAQ_port_b(uint32_t value) { port_b = value; }

 protected:
  ~ZDAQ_DAQ_Network_Service() override;
};

class ZDAQ_DAQ_Network_UE9_Service : public ZDAQ_DAQ_Network_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Network_UE9_Service)

 public:
  // A started service (+1); a failed start is reported on standard output.
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  ZDAQ_DAQ_Unit *ZDAQ_new_unit_with_index(uint32_t index) override;
};

class ZDAQ_DAQ_Network_Client_Unit : public ZDAQ_DAQ_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Network_Client_Unit)

 public:
  // Borrows the packet to send (a link: never freed here).
  KOF_Bytes_Implementation *send_buffer = nullptr;
  // Owns its bytes; its length is the number of bytes to receive.
  KOF_Bytes *receive_buffer = nullptr;
  KOF_String *address = nullptr;  // owned
  uint32_t port_a = ZDAQN_DEFAULT_PORT_A;
  uint32_t port_b = ZDAQN_DEFAULT_PORT_B;
  QC_Client_Connection command_record;
  QC_Client_Connection stream_record;
  QC_Client_Connection *current_record = nullptr;
  // 0 silent, 1 errors, 2 notices too.
  uint32_t report_level = 1;

  static ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration();
  ZDAQ_DAQ_Network_Client_Unit *ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) override;
  // Takes the service's address and ports; the unit id becomes the address.
  void ZDAQ_attach_to_service(ZQ_Root *owner) override;
  // Connects each unconnected record; error 5 unless both are connected.
  void ZDAQ_initialize() override;
  void ZDAQ_open() override;
  void ZDAQ_close() override;
  void ZDAQ_stop_and_detach() override;
  void ZDAQ_note_failure() override;
  // The send buffer on the current record (error 14 on failure).
  void ZDAQ_send_write() override;
  // Exactly the receive buffer's length from the current record (error 12
  // on failure).
  void ZDAQ_receive_read() override;
  void ZDAQ_use_command_record();
  void ZDAQ_use_stream_record();

  KOF_String *get_ZDAQ_address() const { return address; }
  void set_ZDAQ_address(KOF_String *text);
  uint32_t get_ZDAQ_port_a() const { return port_a; }
  void set_ZDAQ_port_a(uint32_t value) { port_a = value; }
  uint32_t get_ZDAQ_port_b() const { return port_b; }
  void set_ZDAQ_port_b(uint32_t value) { port_b = value; }
  uint32_t get_ZDAQ_report_level() const { return report_level; }
  void set_ZDAQ_report_level(uint32_t value) { report_level = value; }
  QC_Client_Connection *get_ZDAQ_command_record() { return &command_record; }
  QC_Client_Connection *get_ZDAQ_stream_record() { return &stream_record; }
  QC_Client_Connection *get_ZDAQ_current_record() const { return current_record; }
  KOF_Bytes_Implementation *get_ZDAQ_send_buffer() const { return send_buffer; }
  KOF_Bytes *get_ZDAQ_receive_buffer() const { return receive_buffer; }

 protected:
  ~ZDAQ_DAQ_Network_Client_Unit() override;
  // One exchange step for the subclasses: the packet on the current record
  // (true when sent), then a reply of exactly `length` bytes into the
  // receive buffer (true when received).
  bool zdaqn_send_packet(const uint8_t *packet, uint32_t length);
  bool zdaqn_receive_reply(uint32_t length);

 private:
  void zdaqn_close_records();
};

// The serial number of a network address: an IPv4 dotted text (as
// inet_pton reads it) or four numbers 0 to 255 between colons, packed from
// the most significant byte down; anything else gives 0.
uint32_t ZDAQN_serial_number_from_address(const char *text, uint32_t length);

void ZDAQ_network_units_class_setup(int32_t mode);
