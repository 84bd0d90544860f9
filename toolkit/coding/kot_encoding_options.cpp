/*
 * Holds one options record per coding purpose for a facility, with the binary coders made from
 * them, and duplicates objects by encoding them to an archive and decoding that archive again. The
 * initialiser copies the constant table, adjusts it for a local facility and only then builds the
 * long-lived coders, so it has to run before any copying or sending. Those coders are shared
 * state: each use overwrites the document, the owner and the archive left by the use before.
 * Decoding foreign bytes uses a coder made for that call alone. Sending an object tries the
 * facility's graphic document manager first and falls back to the copy service and its contents
 * file.
 */
#include "toolkit/coding/kot_encoding_options.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_encoding_facility.h"

#include <cstring>

namespace {

// The six records, field by field, in purpose order.
const KOT_Encoding_Options_Record k_records[KOT_ENCODING_PURPOSE_COUNT] = {
    // type compress expand any class expandings new_links key_index file_res history
    // decode_class delayed check silent security
    {KOT_ENCODING_TYPE_BINARY, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 0, KOT_SECURITY_TYPE_OPEN},  // document
    {KOT_ENCODING_TYPE_BINARY, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 0, 1, 0, KOT_SECURITY_TYPE_OPEN},  // definition
    {KOT_ENCODING_TYPE_BINARY, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, KOT_SECURITY_TYPE_OPEN},  // editing
    {KOT_ENCODING_TYPE_TEXT, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 0, 1, 0, KOT_SECURITY_TYPE_OPEN},  // text
    {KOT_ENCODING_TYPE_BINARY, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 0, 0, 0, KOT_SECURITY_TYPE_OPEN},  // copy
    {KOT_ENCODING_TYPE_BINARY, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 0, 0, 0, KOT_SECURITY_TYPE_CLOSED_NO_NOTICE},  // replica
};

// A nil facility, or one without the typed interface, fails the cast and counts as type 0. It then
// gets neither the user default lookup nor a history coder.
uint32_t facility_type(ZQ_Root *facility) {
  auto *typed = dynamic_cast<KOT_Encoding_Facility_Interface *>(facility);
  return typed ? typed->get_KOT_type_code() : 0;
}

// Makes a level-0 coder that belongs to the caller. The long-lived coders pass nil for document
// and owner here, because duplicate sets both for each copy.
KOT_Binary_Dictionary_Coder *new_binary_coder(const KOT_Encoding_Options_Record &options, ZQ_Root *document,
                                              ZQ_Root *owner) {
  auto *coder = new KOT_Binary_Dictionary_Coder;
  coder->KOT_init_with_level_document_owner_options(0, document, owner, options);
  return coder;
}

using EO = KOT_Encoding_Options;

}  // namespace

ZQ_DEFINE_CLASS(KOT_Encoding_Options, ZQ_Root, {}, {})

extern "C" KOT_Encoding_Options_Record KOT_encoding_options_record_for(uint32_t purpose) {
  // Purposes 0 to 5 index the table; 6 and above answer a value-initialised record instead of
  // reading past its end. The answer is a copy, so changing it leaves the table as it is.
  return purpose < KOT_ENCODING_PURPOSE_COUNT ? k_records[purpose] : KOT_Encoding_Options_Record{};
}

// Without a facility the type is 0, so the records stay as in the table and history_coder stays
// nil.
KOT_Encoding_Options *KOT_Encoding_Options::KOF_init() { return KOT_init_with_user_facility(nullptr); }

KOT_Encoding_Options *KOT_Encoding_Options::KOT_init_with_user_facility(ZQ_Root *facility) {
  ZQ_Root::KOF_init();
  user_facility = facility;
  // Each instance works on its own copy, so the change made for the user default below cannot
  // reach the shared constant table or other instances.
  std::memcpy(records, k_records, sizeof records);
  const uint32_t type = facility_type(facility);
  if (type == KOT_FACILITY_LOCAL) {
    KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
    // Synchronised before the key is read, so that the lookup works on current defaults.
    defaults->KOF_synchronize();
    ZQ_Ref<KOF_String> key((new KOF_String)->KOF_init_link_to_c_string(
        {KOT_document_dictionary_ascii_encoding, uint32_t(sizeof KOT_document_dictionary_ascii_encoding - 1)}));
    // Only the encoding type of the document record changes; its other fields, compression among
    // them, keep the table's values.
    if (defaults->KOF_bool_for_key(key.get())) records[KOT_ENCODING_DOCUMENT].encoding_type = KOT_ENCODING_TYPE_TEXT;
  }
  // The nil tests keep coders that already exist if the initialiser runs again.
  if (!replica_coder) replica_coder = new_binary_coder(records[KOT_ENCODING_REPLICA], nullptr, nullptr);
  if (!copy_coder) copy_coder = new_binary_coder(records[KOT_ENCODING_COPY], nullptr, nullptr);
  // Built from the copy record, not from one of its own. For other kinds, such as a renderer (3),
  // get_KOT_history_coder answers nil.
  if (!history_coder && (type == KOT_FACILITY_LOCAL || type == KOT_FACILITY_REMOTE))
    history_coder = new_binary_coder(records[KOT_ENCODING_COPY], nullptr, nullptr);
  return this;
}

// Releases the coders this object made. The facility is left alone because it was never retained.
KOT_Encoding_Options::~KOT_Encoding_Options() {
  ZQ_RELEASE(replica_coder);
  ZQ_RELEASE(copy_coder);
  ZQ_RELEASE(history_coder);
  ZQ_RELEASE(control_copy_coder);
}

// The coder lives only for this call, so the shared coders and their archives are not touched. Nil
// data answers nil before a coder is made.
ZQ_Root *KOT_Encoding_Options::KOT_decode_text_document_parent(KOF_String *data, ZQ_Root *document,
                                                                          ZQ_Root *owner) {
  if (!data) return nullptr;
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, document, owner, records[KOT_ENCODING_DEFINITION]));
  return coder->KOT_decode_root_object_from_string(nullptr, data);
}

ZQ_Root *KOT_Encoding_Options::KOT_decode_binary_document_parent(KOF_String *data,
                                                                                 ZQ_Root *document,
                                                                                 ZQ_Root *owner) {
  if (!data) return nullptr;
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder(new_binary_coder(records[KOT_ENCODING_DEFINITION], document, owner));
  return coder->KOT_decode_root_object_from_string(nullptr, data);
}

// The common path of all copies. Document and owner are set first because the coder still carries
// those of its previous use; the rewind then turns the coder from writing to reading the archive
// just made. The new instance is created from the class of the original, so a subclass object
// yields a copy of that subclass. A nil object or coder answers nil.
ZQ_Root *KOT_Encoding_Options::duplicate(KOT_Binary_Dictionary_Coder *coder, ZQ_Root *object, ZQ_Root *document,
                                         ZQ_Root *owner) {
  if (!object || !coder) return nullptr;
  coder->set_KOT_document(document);
  coder->set_KOT_owner(owner);
  coder->KOT_encode_root_object(object);
  coder->KOT_rewind_for_decoding();
  return ZQ_Root::KOT_decoded_instance_with(object->get_KOF_class(), coder);
}

// Differs from a plain copy only in the coder: the replica record equals the copy record except
// for its closed security type.
ZQ_Root *KOT_Encoding_Options::KOT_replicate_object_document_owner(ZQ_Root *object, ZQ_Root *document,
                                                                   ZQ_Root *owner) {
  return duplicate(replica_coder, object, document, owner);
}

ZQ_Root *KOT_Encoding_Options::KOT_copy_object_document_owner(ZQ_Root *object, ZQ_Root *document, ZQ_Root *owner) {
  return duplicate(copy_coder, object, document, owner);
}

ZQ_Root *KOT_Encoding_Options::KOT_copy_control_by_coding_document_owner(ZQ_Root *object, ZQ_Root *document,
                                                                         ZQ_Root *owner) {
  if (!control_copy_coder) control_copy_coder = new_binary_coder(records[KOT_ENCODING_COPY], nullptr, nullptr);
  return duplicate(control_copy_coder, object, document, owner);
}

// The context is set just for this one copy and cleared afterwards, since copy_coder is shared and
// a later copy would otherwise be decoded with a stale context. The owner is nil on this path.
ZQ_Root *KOT_Encoding_Options::KOT_copy_object_document_context(ZQ_Root *object, ZQ_Root *document,
                                                                ZQ_Root *context) {
  copy_coder->set_KOT_context(context);
  ZQ_Root *copy = duplicate(copy_coder, object, document, nullptr);
  copy_coder->set_KOT_context(nullptr);
  return copy;
}

// Encodes but leaves the decoding to the caller, who can keep the archive while copy_coder goes on
// serving other copies. Document and owner are fixed here, for that later decoding.
KOT_Binary_Dictionary_Coder *KOT_Encoding_Options::KOT_new_coder_holding_object_document_owner(ZQ_Root *object,
                                                                                              ZQ_Root *document,
                                                                                              ZQ_Root *owner) {
  KOT_Binary_Dictionary_Coder *coder = new_binary_coder(records[KOT_ENCODING_COPY], document, owner);
  coder->KOT_encode_root_object(object);
  coder->KOT_rewind_for_decoding();
  return coder;
}

uint8_t KOT_Encoding_Options::KOT_export_graphics_document(ZQ_Root *graphics, ZQ_Root *document) {
  return graphics ? KOT_send_object_to_application_document(graphics, document) : 0;
}

// Answers 1 once the manager has made a document, 0 when nothing was encoded, and otherwise
// whatever opening the contents file answers. No rewind is needed, because the archive bytes are
// taken as they are and not decoded here.
uint8_t KOT_Encoding_Options::KOT_send_object_to_application_document(ZQ_Root *object, ZQ_Root *document) {
  copy_coder->set_KOT_document(document);
  copy_coder->set_KOT_owner(nullptr);
  copy_coder->KOT_encode_root_object(object);
  KOF_String *encoding = copy_coder->get_KOT_encoding();
  if (!encoding || encoding->length == 0) {
    if (!copy_coder->get_KOT_does_keep_silent()) {
      static const char k_line[] = "Cannot encode encoding object to copy service.\n";
      KOF_Console::get_KOF_shared_console()->KOF_print_characters({k_line, uint32_t(sizeof k_line - 1)});
    }
    return 0;
  }
  auto *facility = dynamic_cast<KOT_Encoding_Facility_Interface *>(user_facility);
  if (KOT_Definition_Document_Maker *manager = facility ? facility->get_KOT_graphic_document_manager() : nullptr) {
    // The manager gets a string of its own, apart from the coder's encoding, and it is released at
    // the end of this block.
    ZQ_Ref<KOF_String> copy((new KOF_String)->KOF_init_with_capacity(encoding->length + 1));
    copy->KOF_copy_characters_length(encoding->characters, encoding->length);
    // A nil document is no failure of the whole call: control goes on to the copy service below.
    if (manager->HK_new_document_from_definition(copy.get())) return 1;
  }
  KOT_Copy_Service *service = KOT_Copy_Service::get_KOT_general_copy_service();
  // The type is declared before its data is written. The provider is nil because the bytes are
  // supplied at once.
  service->KOT_declare_only_type_index(KOT_COPY_TYPE_DEFINITION);
  service->KOT_offer_types_with_provider_context(nullptr, nullptr);
  service->KOT_write_data_of_type_index(encoding, KOT_COPY_TYPE_DEFINITION);
  KOT_Copy_Service_Contents_File *contents = KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file();
  return contents->KOT_open_file_with_default_application(
      KOT_Copy_Service_Contents_File::KOT_copy_service_contents_path());
}

// ---------------------------------------------------------------------------
// The facility's side, in its base form.

namespace {
// The reporting classes have no ZQ_Root base, so there is no object to name and nil is passed in
// its place.
void encoding_facility_need_to_overload(const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), nullptr, KOF_note("This method always needs to be overloaded."));
}
}  // namespace

// The nil answer makes the sender fall back to the copy service after the report.
ZQ_Root *KOT_Definition_Document_Maker::HK_new_document_from_definition(KOF_String *) {
  encoding_facility_need_to_overload("HK_new_document_from_definition:");
  return nullptr;
}

// The same 0 that facility_type gives for a facility without this interface, so both are treated
// alike.
uint32_t KOT_Encoding_Facility_Interface::get_KOT_type_code() { return 0; }

KOT_Definition_Document_Maker *KOT_Encoding_Facility_Interface::get_KOT_graphic_document_manager() { return nullptr; }
