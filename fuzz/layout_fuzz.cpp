// Fuzzes the interface-file reader: arbitrary bytes read as a layout, the
// views it makes placed into a tree, located and released.
#include "fuzz/coder_fuzz_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/kof_console.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_layout_reader.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  std::vector<char> copy(data, data + size);
  ZQ_Autorelease_Scope scope;
  KOF_String *bytes = exact_string_of(copy);
  KOF_Object_Array *views = (new KOF_Object_Array)->KOF_init();
  KOT_instantiate_layout(bytes, nullptr, views);
  KOI_View *root = (new KOI_View)->KOI_init_with_frame(KOT_Rectangle{{0, 0}, {500, 500}});
  for (uint32_t i = 0; i < views->length; ++i) root->KOI_add_subview(static_cast<KOI_View *>(views->elements[i]));
  root->KOI_hit_test(KOT_Point{10, 10});
  root->KOI_update_to_frame(KOT_Rectangle{{0, 0}, {700, 300}});
  views->KOF_release();
  root->KOF_release();
  bytes->KOF_release();
  return 0;
}
