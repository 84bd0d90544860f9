// The encoding options of a user facility: the options records with which
// the system's dictionary coders are made for each purpose (documents,
// definition files, editing, text, copies, replicas), the three long-lived
// binary coders through which objects are duplicated, and sending an object
// to the graphing application as a new document.
//
// The facility is reached through its typed interface
// (KOT_Encoding_Facility_Interface, toolkit/coding/kot_encoding_facility.h):
// its type code (1 local, 2 server side) and its graphic document manager.
#pragma once

#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_facility_kinds.h"

class KOT_Binary_Dictionary_Coder;

// The user default (a boolean, read for a local facility) that makes the
// document record write text archives, named as its key.
inline constexpr const char KOT_document_dictionary_ascii_encoding[] = "KOT_document_dictionary_ascii_encoding";

// What each options record is for.
enum KOT_Encoding_Purpose : uint32_t {
  KOT_ENCODING_DOCUMENT,
  KOT_ENCODING_DEFINITION,
  KOT_ENCODING_EDITING,
  KOT_ENCODING_TEXT,
  KOT_ENCODING_COPY,
  KOT_ENCODING_REPLICA,
  KOT_ENCODING_PURPOSE_COUNT,
};


class KOT_Encoding_Options : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Encoding_Options)

  ZQ_Root *user_facility = nullptr;  // not retained
  KOT_Encoding_Options_Record records[KOT_ENCODING_PURPOSE_COUNT] = {};
  KOT_Binary_Dictionary_Coder *replica_coder = nullptr;  // owned
  KOT_Binary_Dictionary_Coder *copy_coder = nullptr;     // owned
  KOT_Binary_Dictionary_Coder *history_coder = nullptr;  // owned; facilities of type 1 or 2 only
  KOT_Binary_Dictionary_Coder *control_copy_coder = nullptr;  // owned; made on first use

  KOT_Encoding_Options *KOF_init() override;
  KOT_Encoding_Options *KOT_init_with_user_facility(ZQ_Root *facility);

  ZQ_Root *get_KOT_user_facility() const { return user_facility; }
  KOT_Encoding_Options_Record *get_KOT_document_options() { return &records[KOT_ENCODING_DOCUMENT]; }
  KOT_Encoding_Options_Record *get_KOT_definition_options() { return &records[KOT_ENCODING_DEFINITION]; }
  KOT_Encoding_Options_Record *get_KOT_editing_options() { return &records[KOT_ENCODING_EDITING]; }
  KOT_Encoding_Options_Record *get_KOT_text_options() { return &records[KOT_ENCODING_TEXT]; }
  KOT_Encoding_Options_Record *get_KOT_copy_options() { return &records[KOT_ENCODING_COPY]; }
  KOT_Encoding_Options_Record *get_KOT_replica_options() { return &records[KOT_ENCODING_REPLICA]; }
  KOT_Binary_Dictionary_Coder *get_KOT_replica_coder() const { return replica_coder; }
  KOT_Binary_Dictionary_Coder *get_KOT_copy_coder() const { return copy_coder; }
  KOT_Binary_Dictionary_Coder *get_KOT_history_coder() const { return history_coder; }

  // The root object of archive bytes (text or binary, told apart by the
  // header) with the definition options; nil when they hold none. The
  // caller owns the answer.
  ZQ_Root *KOT_decode_text_document_parent(KOF_String *data, ZQ_Root *document, ZQ_Root *owner);
  ZQ_Root *KOT_decode_binary_document_parent(KOF_String *data, ZQ_Root *document,
                                                             ZQ_Root *owner);
  // The same two under the names the copy service decodes with.
  ZQ_Root *KOT_decode_object_from_data_document_owner(KOF_String *data, ZQ_Root *document, ZQ_Root *owner) {
    return KOT_decode_text_document_parent(data, document, owner);
  }
  ZQ_Root *KOT_decode_object_from_binary_data_document_owner(KOF_String *data, ZQ_Root *document, ZQ_Root *owner) {
    return KOT_decode_binary_document_parent(data, document, owner);
  }
  // A new object decoded from the object's archive (the caller owns it).
  ZQ_Root *KOT_replicate_object_document_owner(ZQ_Root *object, ZQ_Root *document, ZQ_Root *owner);
  ZQ_Root *KOT_copy_object_document_owner(ZQ_Root *object, ZQ_Root *document, ZQ_Root *owner);
  // The user facility's name of the same copy (encode, then decode anew).
  ZQ_Root *KOT_copy_by_coding_document_owner(ZQ_Root *object, ZQ_Root *document, ZQ_Root *owner) {
    return KOT_copy_object_document_owner(object, document, owner);
  }
  // The names an inspector copies a graphic by: decoded for a controls
  // holder and the layer that will hold it, or for a document under a
  // graphic attachment (the copy takes the attachment's page widget).
  ZQ_Root *KOT_copy_by_coding_holder_layer(ZQ_Root *object, ZQ_Root *holder, ZQ_Root *layer) {
    return KOT_copy_object_document_owner(object, holder, layer);
  }
  ZQ_Root *KOT_copy_by_coding_document_attachment(ZQ_Root *object, ZQ_Root *document, ZQ_Root *attachment) {
    return KOT_copy_object_document_context(object, document, attachment);
  }
  // The same with the owner named the buffer it is decoded into (the
  // repeating cells copy their graphic with it).
  ZQ_Root *KOT_copy_of_document_buffer(ZQ_Root *object, ZQ_Root *document, ZQ_Root *buffer) {
    return KOT_copy_object_document_owner(object, document, buffer);
  }
  // The same with a coder of its own for engine-drawn controls, so a
  // control copied while the shared copy coder is busy does not disturb it.
  ZQ_Root *KOT_copy_control_by_coding_document_owner(ZQ_Root *object, ZQ_Root *document, ZQ_Root *owner);
  ZQ_Root *KOT_copy_object_document_context(ZQ_Root *object, ZQ_Root *document, ZQ_Root *context);
  // A new level-0 binary coder with the copy options holding the object's
  // archive, ready for decoding; the caller releases it.
  KOT_Binary_Dictionary_Coder *KOT_new_coder_holding_object_document_owner(ZQ_Root *object, ZQ_Root *document,
                                                                          ZQ_Root *owner);
  // The same coder under the name a prototype keeper asks for it by.
  KOT_Binary_Dictionary_Coder *KOT_make_copy_coder_for_document_owner(ZQ_Root *object, ZQ_Root *document,
                                                                     ZQ_Root *owner) {
    return KOT_new_coder_holding_object_document_owner(object, document, owner);
  }
  // And under the name the line graph makers ask for it by.
  KOT_Binary_Dictionary_Coder *KOT_binary_coder_for_document_owner(ZQ_Root *object, ZQ_Root *document,
                                                                   ZQ_Root *owner) {
    return KOT_new_coder_holding_object_document_owner(object, document, owner);
  }
  // And under the name the chart listings ask for it by.
  KOT_Binary_Dictionary_Coder *KOT_binary_copy_coder_for_document_owner(ZQ_Root *object, ZQ_Root *document,
                                                                        ZQ_Root *owner) {
    return KOT_new_coder_holding_object_document_owner(object, document, owner);
  }
  uint8_t KOT_send_object_to_application_document(ZQ_Root *object, ZQ_Root *document);
  // Exported graphics (a graphic list) of a document are encoded as a
  // definition and passed on as any copied object is: a new graphic
  // document of the application, else the copy service.
  virtual uint8_t KOT_export_graphics_document(ZQ_Root *graphics, ZQ_Root *document);

 protected:
  ~KOT_Encoding_Options() override;

 private:
  ZQ_Root *duplicate(KOT_Binary_Dictionary_Coder *coder, ZQ_Root *object, ZQ_Root *document, ZQ_Root *owner);
};

extern "C" {
// The options record of a purpose as a fresh facility of `facility_type`
// has it (the document record before the user default is read).
KOT_Encoding_Options_Record KOT_encoding_options_record_for(uint32_t purpose);
}
