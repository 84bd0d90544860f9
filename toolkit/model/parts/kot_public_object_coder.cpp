/*
 * Writes a public object to archive bytes and reads one back, letting through only classes that
 * belong to a family. Writing checks the object's class first, encodes through a coder made for
 * that call, and copies the encoding into a new byte array. Reading wraps the bytes as a string
 * and has a coder decode it; the root override then checks the class named in the archive before
 * it makes an instance. A process-wide root serves callers that name no family.
 */
#include "toolkit/model/parts/kot_public_object_coder.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "script/session/kom_public_classes.h"
#include "toolkit/model/internal/kot_part_support.h"

#include <atomic>
#include <cstring>
#include <string>

namespace {

// Null means that no root has been set. The fallback is then looked up by name on each request and
// not stored, so a class loaded later is still found.
std::atomic<ZQ_Class *> family_root{nullptr};

KOT_Encoding_Options_Record public_object_options() {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = KOT_ENCODING_TYPE_BINARY;
  o.does_encode_class = 1;
  o.does_decode_class = 1;
  o.does_keep_silent = 1;
  // Objects may not name their own archive classes, no notice record, and
  // nested objects come only from the decodable list.
  o.security_type = KOT_SECURITY_TYPE_CLOSED_NO_NOTICE;
  return o;
}

void report(ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOT_decode_root_object_from_lists:"), object, KOF_note(note));
}

}  // namespace

ZQ_DEFINE_CLASS(KOT_Public_Object_Coder, KOT_Binary_Dictionary_Coder, {}, {})

KOT_Public_Object_Coder *KOT_Public_Object_Coder::KOT_new_coder_for_family_owner(ZQ_Class *root, ZQ_Root *owner) {
  auto *coder = static_cast<KOT_Public_Object_Coder *>((new KOT_Public_Object_Coder)
      ->KOT_init_with_level_document_owner_options(0, nullptr, owner, public_object_options()));
  // The family can still be null here, when no root is set and the fallback class is not found;
  // the decoding entry checks for that.
  if (coder) coder->family = root ? root : KOT_public_object_family();
  return coder;
}

ZQ_Class *KOT_Public_Object_Coder::KOT_public_object_family() {
  if (ZQ_Class *root = family_root.load()) return root;
  return KOF_class_from_name("ZQPUBLIC_State");
}

void KOT_Public_Object_Coder::KOT_set_public_object_family(ZQ_Class *root) { family_root.store(root); }

// Being a kind of the root is required in both cases; the name then decides. With ZQPUBLIC_State
// as root, a subclass named ZQPUBLIC_Adapter passes on its nine-character prefix, while one with
// another name must be in the public class table.
uint8_t KOT_Public_Object_Coder::KOT_class_is_in_family(ZQ_Class *cls, ZQ_Class *root) {
  if (!cls || !root || !cls->name) return 0;
  if (!cls->KOF_is_subclass_of_class(root)) return 0;
  if (std::strncmp(cls->name, "ZQPUBLIC_", 9) == 0) return 1;
  KOM_init_public_class_table(1);
  ZQ_Ref<KOF_String> name((new KOF_String)->KOF_init_link_to_c_string(
      KOF_C_String{cls->name, static_cast<uint32_t>(std::char_traits<char>::length(cls->name))}));
  return KOM_is_public_class_name(name.get());
}

KOF_Bytes *KOT_Public_Object_Coder::KOT_new_archive_of_object(ZQ_Root *object) {
  return KOT_new_archive_of_object_family(object, nullptr);
}

ZQ_Root *KOT_Public_Object_Coder::KOT_new_object_from_archive_owner(KOF_Bytes *archive, ZQ_Root *owner) {
  return KOT_new_object_from_archive_owner_family(archive, owner, nullptr);
}

KOF_Bytes *KOT_Public_Object_Coder::KOT_new_archive_of_object_family(ZQ_Root *object, ZQ_Class *root) {
  // The default root is filled in before the check, since a null root would make every object fail
  // it.
  if (!root) root = KOT_public_object_family();
  if (!object || !KOT_class_is_in_family(object->get_KOF_class(), root)) return nullptr;
  ZQ_Ref<KOT_Public_Object_Coder> coder(KOT_new_coder_for_family_owner(root, nullptr));
  if (!coder) return nullptr;
  coder->KOT_encode_root_object(object);
  KOF_String *encoding = coder->get_KOT_encoding();
  if (!encoding || encoding->length == 0) return nullptr;
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_init_with_capacity(encoding->length));
  if (!bytes) return nullptr;
  bytes->KOF_bytes_append_elements_count(reinterpret_cast<const uint8_t *>(encoding->characters),
                                         encoding->length);
  // A length mismatch means the copy is incomplete; the reference then drops the array and the
  // caller gets null instead of a cut archive.
  if (bytes->length != encoding->length) return nullptr;
  return bytes.take();
}

ZQ_Root *KOT_Public_Object_Coder::KOT_new_object_from_archive_owner_family(KOF_Bytes *archive, ZQ_Root *owner,
                                                                          ZQ_Class *root) {
  if (!archive || archive->length == 0) return nullptr;
  ZQ_Ref<KOT_Public_Object_Coder> coder(KOT_new_coder_for_family_owner(root, owner));
  if (!coder || !coder->family) return nullptr;
  // The length is passed explicitly, so zero bytes inside the binary archive do not end it early.
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_link_to_c_string(
      KOF_C_String{reinterpret_cast<const char *>(archive->elements), archive->length}));
  return coder->KOT_decode_root_object_from_string(nullptr, bytes.get());
}

ZQ_Root *KOT_Public_Object_Coder::KOT_decode_root_object_from_lists(ZQ_Root *object) {
  if (object) object->KOF_release();  // a public object is always decoded afresh
  if (parse_failed || is_empty || get_KOT_key_count() == 0) return nullptr;
  uint32_t status = 0;
  KOF_String *name = KOT_value_for_key_status(KOT_archive_class_key(), &status);
  ZQ_Class *cls = nullptr;
  // The length must exceed nine, so the comparison has enough bytes to read and the bare prefix
  // "ZQPUBLIC_" does not count as a prefixed name.
  const bool prefixed = name && name->length > 9 && std::memcmp(name->characters, "ZQPUBLIC_", 9) == 0;
  if (name && name->length > 0 && name->length < 256 && (prefixed || KOM_is_public_class_name(name))) {
    // The class lookup takes NUL-terminated text. A name with a zero byte inside is refused,
    // because the lookup would stop there: "ZQPUBLIC_State", a zero byte and more text would find
    // ZQPUBLIC_State.
    std::string text(name->characters, name->length);
    if (text.find('\0') == std::string::npos) cls = KOF_class_from_name(text.c_str());
  }
  // The class found is checked again, since a fitting name does not prove descent from the root. A
  // missing, empty, overlong or unknown name leaves cls null and also fails here.
  if (!KOT_class_is_in_family(cls, family)) {
    report(this, "Archived class is not a public object of a graphic, object not read.");
    decode_failed = 1;
    return nullptr;
  }
  return ZQ_Root::KOT_decoded_instance_with(cls, this);
}
