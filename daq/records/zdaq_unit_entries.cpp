/*
 * Holds and serialises the settings of one acquisition unit: an enabled flag and, in the network
 * class, an address string and two port indices as well. Both classes keep their coder keys in a
 * table built once per process and read it by position, so the order of names in a table and the
 * indices in encode and decode must change together. The network class runs its base's init,
 * encode and decode before its own part.
 */
#include "daq/records/zdaq_unit_entries.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"

#include <mutex>

namespace {

KOF_String_List *zdaq_unit_entry_keys = nullptr;
std::once_flag zdaq_unit_entry_keys_once;
KOF_String_List *zdaq_network_entry_keys = nullptr;
std::once_flag zdaq_network_entry_keys_once;

}  // namespace

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Unit_Entry, ZQ_Root, {}, {})

KOF_String_List *ZDAQ_DAQ_Unit_Entry::get_KOF_key_table() {
  // Threads that ask first at the same moment still build one table, and the pointer is set before
  // any of them returns. The number beside a name is its length: ZDAQ_is_enabled has 15
  // characters.
  std::call_once(zdaq_unit_entry_keys_once, [] {
    const KOF_C_String names[] = {{"ZDAQ_is_enabled", 15}};
    zdaq_unit_entry_keys = KOF_string_list_from_records(names, 1);
  });
  return zdaq_unit_entry_keys;
}

ZDAQ_DAQ_Unit_Entry *ZDAQ_DAQ_Unit_Entry::KOF_init() {
  ZQ_Root::KOF_init();
  get_KOF_key_table();
  is_enabled = 0;
  return this;
}

void ZDAQ_DAQ_Unit_Entry::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_bool_for_key_default(is_enabled, keys[0], 0);
}

void ZDAQ_DAQ_Unit_Entry::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  is_enabled = coder->KOF_decode_bool_for_key_status(is_enabled, keys[0], &status);
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Network_Unit_Entry, ZDAQ_DAQ_Unit_Entry, {}, {})

KOF_String_List *ZDAQ_DAQ_Network_Unit_Entry::get_KOF_key_table() {
  std::call_once(zdaq_network_entry_keys_once, [] {
    // keys[0] is the address, keys[1] and keys[2] the two ports. A further name needs its length
    // here and a higher count in the call below.
    const KOF_C_String names[] = {{"ZDAQ_address", 12}, {"ZDAQ_port_a_index", 17}, {"ZDAQ_port_b_index", 17}};
    zdaq_network_entry_keys = KOF_string_list_from_records(names, 3);
  });
  return zdaq_network_entry_keys;
}

ZDAQ_DAQ_Network_Unit_Entry *ZDAQ_DAQ_Network_Unit_Entry::KOF_init() {
  ZDAQ_DAQ_Unit_Entry::KOF_init();
  get_KOF_key_table();
  address = KOF_new_string("");
  port_a_index = 0;
  port_b_index = 0;
  return this;
}

ZDAQ_DAQ_Network_Unit_Entry::~ZDAQ_DAQ_Network_Unit_Entry() {
  if (address) address->KOF_release();
}

// Only the text changes, not the object, so pointers handed out by get_ZDAQ_address still lead to
// the current address. Null keeps the old text. KOF_init must have run, since it creates the
// string written to here.
void ZDAQ_DAQ_Network_Unit_Entry::set_ZDAQ_address(KOF_String *text) {
  if (!text || text == address) return;
  address->KOF_copy_c_string(text->KOF_c_string());
}

void ZDAQ_DAQ_Network_Unit_Entry::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Unit_Entry::KOF_encode_with_coder(coder);
  // This is the class's own table: keys[0] means ZDAQ_address here, while the base call above used
  // its own keys[0] for ZDAQ_is_enabled.
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_string_for_key(address, keys[0]);
  coder->KOF_encode_unsigned_for_key_default(port_a_index, keys[1], 0);
  coder->KOF_encode_unsigned_for_key_default(port_b_index, keys[2], 0);
}

void ZDAQ_DAQ_Network_Unit_Entry::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Unit_Entry::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  coder->KOF_decode_string_for_key_status(address, keys[0], &status);
  port_a_index = coder->KOF_decode_unsigned_for_key_status(port_a_index, keys[1], &status);
  port_b_index = coder->KOF_decode_unsigned_for_key_status(port_b_index, keys[2], &status);
}

void ZDAQ_unit_entries_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_DAQ_Unit_Entry::get_KOF_key_table();
  ZDAQ_DAQ_Network_Unit_Entry::get_KOF_key_table();
}
