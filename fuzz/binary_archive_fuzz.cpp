// Fuzzes the binary archive reader on arbitrary bytes: the binary coder
// reads them, decodes them into an object that reads every kind of value,
// a nested object, an object array, a list and a collection, and then
// makes objects of whatever listed class the bytes name (collections,
// value arrays, key-name managers, ...). The bytes are also read once more
// with the byte order of their header flipped, and every archive the coder
// writes back must read again.
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_int_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_key_name_manager.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

KOF_String *key(const char *text) {
  return (new KOF_String)->KOF_init_link_to_c_string(
      KOF_C_String{text, static_cast<uint32_t>(std::strlen(text))});
}

}  // namespace

class ZQF_Binary_Fuzz_Object : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQF_Binary_Fuzz_Object)
  ZQF_Binary_Fuzz_Object *child = nullptr;
  KOF_Object_Array *items = nullptr;
  KOF_String_List *names = nullptr;
  KOF_Int_Array *numbers = nullptr;

  void KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) override {
    static KOF_String *k[10] = {key("a"), key("b"), key("c"), key("d"), key("e"),
                                key("f"), key("g"), key("h"), key("i"), key("j")};
    auto *coder = static_cast<KOT_Dictionary_Coder *>(keyed);
    coder->KOF_prepare_nested_coder_for(this);
    uint32_t status;
    coder->KOF_decode_int_for_key_status(0, k[0], &status);
    coder->KOF_decode_double_for_key_status(0, k[1], &status);
    coder->KOF_decode_bool_for_key_status(0, k[2], &status);
    KOF_String *s = coder->KOF_decode_string_for_key_status(nullptr, k[3], &status);
    if (s) s->KOF_release();
    KOT_Component_Record component;
    coder->KOT_decode_component_record_for_key_status(&component, k[4], &status);
    KOT_Transform_3D transform = {};
    coder->KOT_decode_transform_3d_for_key_status(&transform, k[4], &status);
    KOT_Rectangle rect = {};
    coder->KOT_decode_rect_for_key_status(&rect, k[5], &status);
    KOF_String *matrix = coder->KOT_decode_byte_matrix_rows_columns_for_key_status(nullptr, 3, 5, k[5], &status);
    if (matrix) matrix->KOF_release();
    KOF_Bytes *bytes = coder->KOT_decode_bytes_for_key_status(nullptr, k[6], &status);
    if (bytes) bytes->KOF_release();
    coder->KOF_decode_selector_for_key_status(nullptr, k[6], &status);
    coder->KOF_decode_class_for_key_status(nullptr, k[6], &status);
    if (!child) child = new ZQF_Binary_Fuzz_Object;
    child = static_cast<ZQF_Binary_Fuzz_Object *>(coder->KOT_decode_object_of_class_for_key_status(
        child, ZQF_Binary_Fuzz_Object::KOF_class_record(), k[7], &status));
    if (!items) items = (new KOF_Object_Array)->KOF_init();
    items = static_cast<KOF_Object_Array *>(coder->KOT_decode_object_of_class_for_key_status(
        items, KOF_Object_Array::KOF_class_record(), k[8], &status));
    if (!names) names = (new KOF_String_List)->KOF_init();
    names = static_cast<KOF_String_List *>(coder->KOT_decode_object_of_class_for_key_status(
        names, KOF_String_List::KOF_class_record(), k[8], &status));
    if (!numbers) numbers = (new KOF_Int_Array)->KOF_init();
    numbers = static_cast<KOF_Int_Array *>(coder->KOT_decode_object_of_class_for_key_status(
        numbers, KOF_Int_Array::KOF_class_record(), k[9], &status));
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

KOF_String *string_of(const std::vector<char> &bytes) {
  // Exact capacity, so that AddressSanitizer sees any read past the end.
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) s->KOF_copy_characters_length(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return s;
}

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
  KOF_String *bytes = string_of(copy);
  read_all_ways(coder, bytes);
  bytes->KOF_release();
  // The same bytes with the header's numbers in the other byte order.
  if (copy.size() >= 52) {
    for (size_t at = 32; at < 52; at += 4) std::swap(copy[at], copy[at + 3]), std::swap(copy[at + 1], copy[at + 2]);
    bytes = string_of(copy);
    read_all_ways(coder, bytes);
    bytes->KOF_release();
  }
  coder->KOF_release();
  return 0;
}
