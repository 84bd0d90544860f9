// Fuzzes the page-view request: payload parsing in the text, binary and
// direct forms (keyed and positional), the choice of maker and the size
// text, then every typed read of the key reader on the values the payload
// gave (numbers, wide strings, colours). The request runs with a server so
// that the invalid-input line is formed too (printing off).
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "net/server/nev_socket_server.h"
#include "pageview/core/dru_maker_protocol.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  static NEV_Socket_Server *server = [] {
    auto *made = (new NEV_Socket_Server)->KOF_init();
    made->set_NEV_report_level(1);
    return made;
  }();
  static DRU_Page_View_Request *request = (new DRU_Page_View_Request)->NEV_init_with_server(server);
  uint8_t mode = data[0];
  request->set_NEV_byte_order(mode & 1 ? 2 : 1);
  request->set_NEV_maximum_inflated_length(4u << 20);
  KOF_Bytes *payload = (new KOF_Bytes)->KOF_bytes_init_link_to_count(const_cast<uint8_t *>(data + 1), uint32_t(size - 1));
  request->DRU_parse_request(payload);

  // A chosen maker always came from the table, and its kind is known.
  if (request->get_DRU_image_maker() && !request->DRU_chosen_maker()) std::abort();
  int32_t kind = request->get_DRU_request_kind();
  if (request->get_DRU_image_maker() && (kind < 1 || kind > 5)) std::abort();
  if (std::isnan(request->get_DRU_image_width()) || std::isnan(request->get_DRU_image_height())) std::abort();

  // Every component as a key name, and every typed read of its value.
  DRU_Request_Key_Reader *reader = request->get_DRU_key_reader();
  KOF_String_List *components = request->get_NEV_components();
  KOF_Widestring *wide = (new KOF_Widestring)->KOF_init();
  uint32_t limit = components->length < 64 ? components->length : 64;
  for (uint32_t i = 0; i < limit; ++i) {
    KOF_String *component = components->elements[i];
    uint32_t equals = 0;
    while (equals < component->length && component->characters[equals] != '=') ++equals;
    KOF_String *key = reader->DRU_key_for_characters_length(component->characters, equals);
    int32_t number = 0;
    uint32_t whole = 0;
    double real = 0;
    uint8_t byte = 0, rgba[4];
    reader->DRU_read_int_for_key(&number, key);
    reader->DRU_read_unsigned_for_key(&whole, key);
    reader->DRU_read_double_for_key(&real, key);
    reader->DRU_read_char_for_key(&byte, key);
    reader->DRU_read_widestring_for_key(wide, key);
    if (reader->DRU_read_color_bytes_for_key(rgba, key) != reader->get_DRU_found()) std::abort();
    reader->DRU_read_color_bytes_from_text(rgba, component);
    float width = 0, height = 0;
    DRU_Page_View_Request::DRU_parse_size_text(component, &width, &height);
  }
  if (DRU_Maker_Protocol *maker = request->DRU_chosen_maker()) maker->DRU_end_request();
  wide->KOF_release();
  payload->KOF_release();
  return 0;
}
