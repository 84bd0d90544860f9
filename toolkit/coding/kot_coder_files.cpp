/*
 * Moves archives between dictionary coders and the files that paths or links name. On the way out
 * an object becomes a coder's encoding, and write_encoding puts that on disk; the forms that take
 * an object along with a path or link do this in a second coder, so the calling coder keeps its
 * own encoding and file path. On the way in, a file's bytes are gathered in a buffer and decoded
 * by the calling coder itself. The coder's file object is the state these steps share: its path
 * has to be set before write_encoding or decode_file_object runs, and bound_file sets its service
 * before the contents are touched.
 */
#include "toolkit/coding/kot_coder_files.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <cstring>

namespace {
// Only reports: control comes back to the base method, which then answers 0, so callers take the
// link as one that gave no path.
void need_to_overload(const ZQ_Root *object, const char *name) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(name), object, KOF_note("This method always needs to be overloaded."));
}

void print_with_path(KOF_Stream *stream, const char *opening, KOF_String *path) {
  stream->KOF_print_characters(KOF_note(opening));
  if (path) stream->KOF_print_string(path);
  stream->KOF_print_characters(KOF_note("\n"));
}

// The coder's file object forwards to its document's remote service.
KOF_File *bound_file(KOT_Dictionary_Coder *coder) {
  KOF_File *file = coder->get_KOT_file();
  auto *document = dynamic_cast<KOT_Coder_Document *>(coder->get_KOT_document());
  // Set again at each use, so the file object follows the document the coder has now. A document
  // that is nil or of another class fails the cast and gives a null service, which means local
  // files.
  file->set_KOF_file_service(document ? document->KOTN_remote_file_service() : nullptr);
  return file;
}

// Makes a level-0 coder without an owner that shares this coder's document, object names and named
// objects and takes a copy of its options. The callers hold it in a ZQ_Ref for the length of one
// write.
KOT_Dictionary_Coder *new_sibling(KOT_Dictionary_Coder *coder) {
  KOT_Encoding_Options_Record options{};
  coder->KOT_get_options(&options);
  // Allocated through the run-time class, so a binary or text coder gets a sibling that writes the
  // same kind of archive.
  auto *sibling = static_cast<KOT_Dictionary_Coder *>(coder->get_KOF_class()->KOF_alloc());
  return sibling->KOT_init_with_level_document_owner_object_names_named_objects_options(
      0, coder->get_KOT_document(), nullptr, coder->get_KOT_object_names(), coder->get_KOT_named_objects(),
      options);
}

// Writes the archive through the coder's file object, whose path is set.
uint8_t write_encoding(KOT_Dictionary_Coder *coder, const char *failure) {
  KOF_File *file = bound_file(coder);
  KOF_String *encoding = coder->get_KOT_encoding();
  // The order matters: with no encoding, or an empty one, the write is not started and the file
  // already at the path stays as it was. That case and a failed write share the same message.
  uint8_t ok = encoding && encoding->length > 0 && file->KOF_write_contents_from_string(encoding);
  if (!ok && !coder->get_KOT_does_keep_silent())
    print_with_path(KOF_Console::get_KOF_shared_console(), failure, file->get_KOF_path());
  return ok;
}

// Reads the coder file object's file and decodes it, then empties the file
// object's path so that a later operation starts without one; `message` on
// standard output when there are no bytes (the path then stays, naming the
// file that could not be read).
ZQ_Root *decode_file_object(KOT_Dictionary_Coder *coder, ZQ_Root *object, KOF_File *file, const char *message) {
  // The path has just been changed, so the attributes are read anew before get_KOF_exists is
  // asked.
  file->KOF_refresh_attributes();
  ZQ_Ref<KOF_String> buffer((new KOF_String)->KOF_init_with_capacity(16));
  if (file->get_KOF_exists()) file->KOF_read_contents_into_string(buffer.get());
  // A missing file, an unreadable one and an empty one all end here with length 0, and the caller
  // gets its object back as it was passed in. The message does not depend on whether the coder
  // keeps silent.
  if (buffer->length == 0) {
    print_with_path(KOF_Stream::get_KOF_shared_stream(), message, file->get_KOF_path());
    return object;
  }
  buffer->KOF_null_terminate();
  // The answer may be another object than the one passed in, so callers must go on with the
  // result.
  ZQ_Root *result = coder->KOT_decode_root_object_from_string(object, buffer.get());
  file->KOF_set_path_text("");
  return result;
}
}  // namespace

ZQ_DEFINE_CLASS(KOT_Coder_Document, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Coder_Link, ZQ_Root, {}, {})

uint8_t KOT_Coder_Link::KOTN_copy_link_path_into(KOF_File *) {
  need_to_overload(this, "KOTN_copy_link_path_into:");
  return 0;
}

uint8_t KOT_Coder_Link::KOTN_copy_link_path_into_page_overlay(KOF_File *, uint32_t, uint32_t) {
  need_to_overload(this, "KOTN_copy_link_path_into:page:overlay:");
  return 0;
}

uint8_t KOT_encode_root_object_to_file(ZQ_Class *coder_class, ZQ_Root *object, KOF_String *path,
                                       ZQ_Root *document, const KOT_Encoding_Options_Record &options) {
  if (!coder_class || !path) return 0;
  ZQ_Root *made = coder_class->KOF_alloc();
  // The class is known only at run time, so the cast checks that it made a dictionary coder; an
  // instance of another class is released before any coder initializer is called on it.
  auto *raw = dynamic_cast<KOT_Dictionary_Coder *>(made);
  if (!raw) {
    made->KOF_release();
    return 0;
  }
  ZQ_Ref<KOT_Dictionary_Coder> coder(raw->KOT_init_with_level_document_owner_options(0, document, nullptr, options));
  coder->KOT_encode_root_object(object);
  return coder->KOT_write_encoding_to_path(path);
}

uint8_t KOT_Dictionary_Coder::KOT_encode_root_object_to_file_document_options(
    ZQ_Root *object, KOF_String *path, ZQ_Root *document, const KOT_Encoding_Options_Record &options) {
  // The same body stands in the base, binary and text coders because KOF_class_record() is taken
  // in the scope of the class that defines the method, and that class decides the kind of archive.
  return KOT_encode_root_object_to_file(KOF_class_record(), object, path, document, options);
}

uint8_t KOT_Binary_Dictionary_Coder::KOT_encode_root_object_to_file_document_options(
    ZQ_Root *object, KOF_String *path, ZQ_Root *document, const KOT_Encoding_Options_Record &options) {
  return KOT_encode_root_object_to_file(KOF_class_record(), object, path, document, options);
}

uint8_t KOT_Text_Dictionary_Coder::KOT_encode_root_object_to_file_document_options(
    ZQ_Root *object, KOF_String *path, ZQ_Root *document, const KOT_Encoding_Options_Record &options) {
  return KOT_encode_root_object_to_file(KOF_class_record(), object, path, document, options);
}

uint8_t KOT_Dictionary_Coder::KOT_write_encoding_to_path(KOF_String *path) {
  if (!path) return 0;
  // The path stays on the file object after the write; write_encoding does not reset it.
  get_KOT_file()->set_KOF_path(path);
  return write_encoding(this, "Cannot write encoding string to file:");
}

uint8_t KOT_Dictionary_Coder::KOT_write_encoding_to_link(KOT_Coder_Link *link) {
  if (!link || !get_KOT_document()) return 0;
  // The link fills in the path that write_encoding then uses. When it refuses, write_encoding is
  // not reached, so the failure is printed here with whatever path the file object holds.
  if (!link->KOTN_copy_link_path_into(get_KOT_file())) {
    if (!get_KOT_does_keep_silent())
      print_with_path(KOF_Console::get_KOF_shared_console(), "Cannot encode encoding string to file:",
                      get_KOT_file()->get_KOF_path());
    return 0;
  }
  return write_encoding(this, "Cannot encode encoding string to file:");
}

uint8_t KOT_Dictionary_Coder::KOT_encode_object_to_path(ZQ_Root *object, KOF_String *path) {
  // Encoding in a sibling leaves this coder's pairs and encoding alone, so the call can be made
  // while this coder is in the middle of its own archive.
  ZQ_Ref<KOT_Dictionary_Coder> sibling(new_sibling(this));
  sibling->KOT_encode_root_object(object);
  return sibling->KOT_write_encoding_to_path(path);
}

uint8_t KOT_Dictionary_Coder::KOT_encode_object_to_link(ZQ_Root *object, KOT_Coder_Link *link) {
  if (!link) return 0;
  ZQ_Ref<KOT_Dictionary_Coder> sibling(new_sibling(this));
  sibling->KOT_encode_root_object(object);
  return sibling->KOT_write_encoding_to_link(link);
}

uint8_t KOT_Dictionary_Coder::KOT_encode_object_to_link_page_overlay(ZQ_Root *object, KOT_Coder_Link *link,
                                                                     uint32_t page, uint32_t overlay) {
  if (!link || !get_KOT_document()) return 0;
  ZQ_Ref<KOT_Dictionary_Coder> sibling(new_sibling(this));
  sibling->KOT_encode_root_object(object);
  // The path must go into the sibling's file object, not this coder's, because write_encoding
  // takes both the encoding and the path from the coder it is given.
  if (!link->KOTN_copy_link_path_into_page_overlay(sibling->get_KOT_file(), page, overlay)) {
    if (!get_KOT_does_keep_silent())
      print_with_path(KOF_Console::get_KOF_shared_console(), "Cannot encode encoding string to file:",
                      sibling->get_KOT_file()->get_KOF_path());
    return 0;
  }
  return write_encoding(sibling.get(), "Cannot encode encoding string to file:");
}

// Works on the caller's file object as it stands: no service is set, its path is kept and nothing
// is printed when there are no bytes.
ZQ_Root *KOT_Dictionary_Coder::KOT_decode_root_object_from_file(ZQ_Root *object, KOF_File *file) {
  if (!file) return object;
  ZQ_Ref<KOF_String> buffer((new KOF_String)->KOF_init_with_capacity(16));
  file->KOF_refresh_attributes();
  if (file->get_KOF_exists()) file->KOF_read_contents_into_string(buffer.get());
  if (buffer->length == 0) return object;
  buffer->KOF_null_terminate();
  return KOT_decode_root_object_from_string(object, buffer.get());
}

ZQ_Root *KOT_Dictionary_Coder::KOT_decode_root_object_from_path(ZQ_Root *object, KOF_String *path) {
  if (!path) return object;
  KOF_File *file = bound_file(this);
  file->set_KOF_path(path);
  ZQ_Root *result = decode_file_object(this, object, file, "Error decoding contents of file named: ");
  return result;
}

ZQ_Root *KOT_Dictionary_Coder::KOT_decode_root_object_from_link(ZQ_Root *object, KOT_Coder_Link *link) {
  if (!link) return object;
  KOF_File *file = bound_file(this);
  // A link that gives no path answers the object unchanged and without a message; only a path that
  // yields no bytes is reported.
  if (!link->KOTN_copy_link_path_into(file)) return object;
  ZQ_Root *result = decode_file_object(this, object, file, "Error decoding link with file named: ");
  return result;
}

uint8_t KOT_Dictionary_Coder::KOT_encode_linked_root_link(ZQ_Root *object, KOT_Coder_Link *link) {
  return KOT_encode_object_to_link(object, link);
}

// Treats the object differently from the root decodes above: when nothing can be read it releases
// the object and answers nil instead of handing it back. A caller must not use its old pointer
// after such a failure.
ZQ_Root *KOT_Dictionary_Coder::KOT_decode_object_from_link(ZQ_Root *object, KOT_Coder_Link *link) {
  KOF_File *file = bound_file(this);
  if (!link || !link->KOTN_copy_link_path_into(file)) {
    if (object) object->KOF_release();
    return nullptr;
  }
  file->KOF_refresh_attributes();
  ZQ_Ref<KOF_String> buffer((new KOF_String)->KOF_init_with_capacity(16));
  if (file->get_KOF_exists()) file->KOF_read_contents_into_string(buffer.get());
  ZQ_Root *result = nullptr;
  if (buffer->length == 0) {
    print_with_path(KOF_Stream::get_KOF_shared_stream(), "Error decoding link with file named: ", file->get_KOF_path());
    if (object) object->KOF_release();
  } else {
    buffer->KOF_null_terminate();
    result = KOT_decode_root_object_from_string(object, buffer.get());
  }
  // Reached both after a decode and after an empty read, while decode_file_object leaves the path
  // alone when there were no bytes.
  file->KOF_set_path_text("");
  return result;
}

void KOT_Dictionary_Coder::KOT_get_settings(KOT_Coder_Settings_Record *settings) const {
  if (!settings) return;
  settings->level = level;
  // The record names its switches differently from the coder's fields, so a change to either side
  // has to keep this pairing.
  settings->book_mode = does_expand_encoding;
  settings->write_linked_files = does_encode_expandings;
  settings->renew_links = does_encode_new_links;
  settings->follow_links = does_decode_delayed_expandings;
}

ZQ_Root *KOT_Dictionary_Coder::KOT_decode_root_object_from_link_page_overlay(ZQ_Root *object, KOT_Coder_Link *link,
                                                                           uint32_t page, uint32_t overlay) {
  // The page and overlay are resolved through the owning document's book folder, so a coder
  // without a document answers the object before the link is asked.
  if (!link || !get_KOT_document()) return object;
  KOF_File *file = bound_file(this);
  if (!link->KOTN_copy_link_path_into_page_overlay(file, page, overlay)) return object;
  ZQ_Root *result = decode_file_object(this, object, file, "Error decoding page/overlay link with file named: ");
  return result;
}
