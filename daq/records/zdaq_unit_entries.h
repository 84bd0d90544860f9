// The network unit entries of the main acquisition record: an enabled
// flag, and for network units the address text and the two port indices.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOF_String_List;

class ZDAQ_DAQ_Unit_Entry : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Unit_Entry)

 public:
  uint8_t is_enabled = 0;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Unit_Entry *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint8_t get_ZDAQ_is_enabled() const { return is_enabled; }
  void set_ZDAQ_is_enabled(uint8_t flag) { is_enabled = flag; }
};

class ZDAQ_DAQ_Network_Unit_Entry : public ZDAQ_DAQ_Unit_Entry {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Network_Unit_Entry)

 public:
  // 8-bit text, empty at creation (owned).
  KOF_String *address = nullptr;
  uint32_t port_a_index = 0;
  uint32_t port_b_index = 0;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Network_Unit_Entry *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // The entry's own string, which callers may change in place.
  KOF_String *get_ZDAQ_address() const { return address; }
  // Copies the text into the entry's string.
  void set_ZDAQ_address(KOF_String *text);
  uint32_t get_ZDAQ_port_a_index() const { return port_a_index; }
  void set_ZDAQ_port_a_index(uint32_t index) { port_a_index = index; }
  uint32_t get_ZDAQ_port_b_index() const { return port_b_index; }
  void set_ZDAQ_port_b_index(uint32_t index) { port_b_index = index; }

 protected:
  ~ZDAQ_DAQ_Network_Unit_Entry() override;
};

void ZDAQ_unit_entries_class_setup(int32_t mode);
