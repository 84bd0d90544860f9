// Fuzzes the binary archive reader on arbitrary bytes: the binary coder
// reads them, decodes them into an object that reads every kind of value,
// a nested object, an object array, a list and a collection, and then
// makes objects of whatever listed class the bytes name (collections,
// value arrays, key-name managers, ...). The bytes are also read once more
// with the byte order of their header flipped, and every archive the coder
// writes back must read again.
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_int_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_key_name_manager.h"

#include <cstdio>
#include <vector>

namespace {

class ZQF_Binary_Fuzz_Object : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQF_Binary_Fuzz_Object)
  ZQF_Binary_Fuzz_Object *child = nullptr;
  KOF_Object_Array *items = nullptr;
  KOF_String_List *names = nullptr;
  KOF_Int_Array *numbers = nullptr;

  void KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) override {
    auto *coder = static_cast<KOT_Dictionary_Coder *>(keyed);
    coder->KOF_prepare_nested_coder_for(this);
    read_every_value(coder, {/*escaped_string=*/false, /*rect=*/true});
    if (!child) child = new ZQF_Binary_Fuzz_Object;
    read_object_field(coder, child, fuzz_key(7));
    if (!items) items = (new KOF_Object_Array)->KOF_init();
    read_object_field(coder, items, fuzz_key(8));
    if (!names) names = (new KOF_String_List)->KOF_init();
    read_object_field(coder, names, fuzz_key(8));
    if (!numbers) numbers = (new KOF_Int_Array)->KOF_init();
    read_object_field(coder, numbers, fuzz_key(9));
  }

 protected:
  ~ZQF_Binary_Fuzz_Object() override {
    ZQ_RELEASE(child);
    ZQ_RELEASE(items);
    ZQ_RELEASE(names);
    ZQ_RELEASE(numbers);
  }
};

ZQ_DEFINE_CLASS(ZQF_Binary_Fuzz_Object, ZQ_Root, {}, {})

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Reports are not wanted at this rate (run with -close_fd_mask=2 to drop
  // the rectangle message on standard error too).
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  // Link the value arrays, so that archives may name them.
  KOG_Point_Array *points = (new KOG_Point_Array)->KOF_init();
  points->KOF_release();
  return 0;
}

namespace {

void read_all_ways(KOT_Dictionary_Coder *coder, KOF_String *bytes) {
  coder->set_KOT_does_decode_class(0);
  ZQ_Root *object = coder->KOT_decode_root_object_from_string(new ZQF_Binary_Fuzz_Object, bytes);
  if (object) object->KOF_release();
  coder->set_KOT_does_decode_class(1);
  object = coder->KOT_decode_root_object_from_string(nullptr, bytes);
  if (object) {
    // What was read writes back, and the archive written reads again.
    KOT_Encoding_Options_Record options;
    coder->KOT_get_options(&options);
    auto *writer = (new KOT_Binary_Dictionary_Coder)
                       ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options);
    writer->KOT_encode_root_object(object);
    KOF_String *again = writer->get_KOT_encoding();
    ZQ_Root *copy = coder->KOT_decode_root_object_from_string(nullptr, again);
    if (copy) copy->KOF_release();
    writer->KOF_release();
    object->KOF_release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  ZQ_Autorelease_Scope scope;
  std::vector<char> copy(data, data + size);
  KOT_Encoding_Options_Record options = {};
  options.encoding_type = 1;
  options.does_keep_silent = 1;
  options.security_type = 2;
  options.does_compress_encoding = size & 1;
  auto *coder = (new KOT_Binary_Dictionary_Coder)
                    ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options);
  KOF_String *bytes = exact_string_of(copy);
  read_all_ways(coder, bytes);
  bytes->KOF_release();
  // The same bytes with the header's numbers in the other byte order.
  if (copy.size() >= 52) {
    for (size_t at = 32; at < 52; at += 4) std::swap(copy[at], copy[at + 3]), std::swap(copy[at + 1], copy[at + 2]);
    bytes = exact_string_of(copy);
    read_all_ways(coder, bytes);
    bytes->KOF_release();
  }
  coder->KOF_release();
  return 0;
}
