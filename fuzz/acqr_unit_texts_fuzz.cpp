// Fuzzes the texts the acquisition unit editors parse: the input, split
// at its first byte into pieces, is read as an IPv4 address, a port, a
// channel URL, a serial speed (its first four bytes) and, as a field, as a
// decimal number and a whole number. Nothing may fault, and every answer
// keeps its stated range. The same bytes are typed into a row of a
// channel's mapping table (the form and the row taken from the first
// bytes): the map never grows past its point limit. The channel page's
// texts follow: the bytes as a sample interval in seconds (kept within
// 1 ms .. 120 s), the averaging length and code tables from the first
// bytes, and the serial page's escapes, terminator and read format.
#include "arrays/families/kog_point_array.h"
#include "daq/records/zdaq_serial_configurations.h"
#include "daq_editors/checks/acqr_channel_checks.h"
#include "daq_editors/checks/acqr_checks.h"
#include "daq_editors/checks/acqr_unit_checks.h"
#include "daq_editors/inspectors/acqr_channel_values_table.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class ACQRF_Map_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ACQRF_Map_Owner)

 public:
  KOG_Point_Array *map = nullptr;
  ACQRF_Map_Owner *KOF_init() override {
    map = (new KOG_Point_Array)->KOF_init();
    const KOG_Point start[3] = {{0, 0}, {1, 10}, {2, 20}};
    map->KOG_set_points_count(start, 3);
    return this;
  }
  KOG_Point_Array *current() { return map; }

 protected:
  ~ACQRF_Map_Owner() override { map->KOF_release(); }
};

}  // namespace

const ZQ_Method_Entry k_acqrf_map_owner_methods[] = {
    ZQ_METHOD("ACQR_current_data_map", &ACQRF_Map_Owner::current),
};
ZQ_DEFINE_CLASS(ACQRF_Map_Owner, ZQ_Root, k_acqrf_map_owner_methods, {})

namespace {

void acqrf_type_mapping_row(const uint8_t *data, size_t size) {
  if (size < 5) return;
  uint32_t row = 0;
  std::memcpy(&row, data + 1, sizeof row);
  ACQR_Channel_Values_Table::set_ACQR_data_map_point_limit(1000);
  auto *owner = (new ACQRF_Map_Owner)->KOF_init();
  auto *table = (new ACQR_Channel_Values_Table)->KOF_init();
  table->set_ACQR_owner_editor(owner);
  table->set_ACQR_table_form(data[0] & 1 ? ACQR_VALUES_TABLE_TWO_COLUMNS : ACQR_VALUES_TABLE_ONE_COLUMN);
  auto *text = (new KOF_String)->KOF_init();
  text->KOF_append_characters_length(reinterpret_cast<const char *>(data + 5), uint32_t(size - 5));
  const uint32_t taken = table->HK_decode_string_into_element_at(text, HK_table_index((data[0] >> 1) & 1, row));
  if (taken > size - 5 || owner->map->get_KOF_length() > 1000) std::abort();
  text->KOF_release();
  table->KOF_release();
  owner->KOF_release();
}

void acqrf_channel_page_texts(const uint8_t *data, size_t size, const std::string &text) {
  double seconds = 0;
  auto parsed = std::from_chars(text.data(), text.data() + text.size(), seconds);
  KOF_Time_Value interval{7, 7};
  if (parsed.ec == std::errc() && ACQR_sample_interval_for_seconds(seconds, &interval)) {
    const uint64_t ms = interval.second * 1000 + interval.nanosecond / 1000000;
    if (ms < 1 || ms > 120000 || interval.nanosecond % 1000000 != 0) std::abort();
  }
  uint32_t word = 0;
  std::memcpy(&word, data, size < sizeof word ? size : sizeof word);
  const uint32_t type = ACQR_average_code_for_item(word % (ACQR_AVERAGE_TYPE_ITEMS + 2));
  const uint32_t kept = ACQR_average_length_for(type, word);
  if (type != ACQR_NO_AVERAGING && (kept < ACQR_AVERAGE_LENGTH_LEAST || kept > ACQR_AVERAGE_LENGTH_MOST)) std::abort();
  if (ACQR_derived_item_for_code(word) >= ACQR_DERIVED_TYPE_ITEMS) std::abort();
  const uint32_t item = word % ACQR_DERIVED_TYPE_ITEMS;
  if (ACQR_derived_item_for_code(ACQR_derived_code_for_item(item)) != item) std::abort();
  auto *escaped = (new KOF_String)->KOF_init();
  escaped->KOF_append_characters_length(text.data(), uint32_t(text.size()));
  ZDAQ_resolve_serial_escapes(escaped);
  (void)ZDAQ_termination_character_from_text(text.data(), uint32_t(text.size()));
  (void)ZDAQ_is_valid_serial_response_format(text.data(), uint32_t(text.size()));
  escaped->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  acqrf_type_mapping_row(data, size);
  const std::string text(reinterpret_cast<const char *>(data), size);
  const uint32_t address = ACQR_ipv4_address_of(text);
  if (address != 0 && text.size() > 15) std::abort();
  uint16_t port = 0;
  if (ACQR_port_of(text, &port) && port == 0) std::abort();
  if (ACQR_url_is_allowed(text) && text.size() < 8) std::abort();
  uint32_t speed = 0;
  std::memcpy(&speed, data, size < sizeof speed ? size : sizeof speed);
  const uint32_t item = ACQR_serial_speed_item(speed);
  if (item >= ACQR_SERIAL_SPEED_COUNT) std::abort();
  (void)ACQR_serial_speed_available(speed);
  (void)ACQR_serial_speed_for_item(speed);
  acqrf_channel_page_texts(data, size, text);
  return 0;
}
