// Fuzzes the request input parser in every form: text, binary, the direct
// request line, bare binary and compressed binary (inflation included),
// in both byte orders and both key modes, with includes off and on.
// Every component and value must lie within what the payload could give.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/tables/kof_object_registry.h"
#include "net/server/nev_request_input_string.h"
#include "net/server/nev_url_fetcher.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Answers a fixed text for any address.
class Fixed_Fetcher : public NEV_URL_Fetcher {
 public:
  uint8_t NEV_fetch_url_into(KOF_String *, KOF_String *contents) override {
    contents->KOF_append_characters_length("k=v&w", 5);
    return 1;
  }
};

const std::string &data_folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/request_input_fuzz_XXXXXX";
    std::string made = mkdtemp(pattern) ? pattern : "/nonexistent";
    if (FILE *f = std::fopen((made + "/a").c_str(), "w")) {
      std::fputs("from=file&x", f);
      std::fclose(f);
    }
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  uint8_t mode = data[0];
  data += 1;
  size -= 1;

  auto *request = (new NEV_Request_Input_String)->NEV_init_with_server(nullptr);
  request->set_NEV_key_mode(mode & 1 ? NEV_KEY_MODE_PAIRS : NEV_KEY_MODE_COMPONENTS);
  request->set_NEV_byte_order(mode & 2 ? 2 : 1);
  if (mode & 4) request->set_NEV_input_form(NEV_INPUT_BARE_BINARY);
  request->set_NEV_maximum_inflated_length(4u << 20);
  if (mode & 8) {
    KOF_String *folder = (new KOF_String)->KOF_init_from_text_encoding_type(data_folder(), 4);
    NEV_URL_Fetcher *fetcher = (new Fixed_Fetcher)->KOF_init();
    request->NEV_enable_includes_in_folder_fetcher(folder, fetcher);
    fetcher->KOF_release();
    folder->KOF_release();
  }
  KOF_Bytes *payload = (new KOF_Bytes)->KOF_bytes_init_link_to_count(const_cast<uint8_t *>(data), uint32_t(size));
  request->NEV_read_input(payload);

  // Nothing read can be longer than the expanded payload plus an include.
  uint64_t bound = uint64_t(size) * 1100 + (4u << 20) + 64;
  KOF_String_List *components = request->get_NEV_components();
  uint64_t total = 0;
  for (uint32_t i = 0; i < components->length; ++i) total += components->elements[i]->length;
  if (total > bound) std::abort();
  KOF_Object_Array *values = request->get_NEV_registry()->get_KOF_pool_objects();
  if (values->length > components->length) std::abort();
  payload->KOF_release();
  request->KOF_release();
  return 0;
}
