// Coder files and links: writing a coder's archive to a path or to the
// file a document link names, and decoding a root object from a file
// object, a path or a link. Every operation goes through the coder's own
// file object, whose whole-file writes go to a temporary beside the target
// renamed into place, so a failed write never damages the file there.
//
// Links are reached through `KOT_Coder_Link`, the small base the document
// link derives from: the coding folder knows nothing of books.
//
// Writes answer YES only when the archive was made (not empty) and the
// whole file was written; a failure prints its console line unless the
// coder keeps silent.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_File;
class KOF_File_Service;
class KOF_String;
class KOT_Dictionary_Coder;
struct KOT_Encoding_Options_Record;

// What the coder needs of its document: the remote file service its file
// operations forward to (nil for local files).
class KOT_Coder_Document : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Coder_Document)
  virtual KOF_File_Service *KOTN_remote_file_service() { return nullptr; }
};

// What the coder needs of a link: the path it names, written into a file
// object (NO when it names nothing or its target is refused).
class KOT_Coder_Link : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Coder_Link)

  virtual uint8_t KOTN_copy_link_path_into(KOF_File *file);
  // The same with the owning document's book folder switched to the page
  // and overlay while the link resolves, and switched back afterwards.
  virtual uint8_t KOTN_copy_link_path_into_page_overlay(KOF_File *file, uint32_t page, uint32_t overlay);
};

// A new level-0 coder of `coder_class` (a dictionary coder class) with the
// document, no owner and the options encodes the object and writes it to
// the path.
uint8_t KOT_encode_root_object_to_file(ZQ_Class *coder_class, ZQ_Root *object, KOF_String *path,
                                       ZQ_Root *document, const KOT_Encoding_Options_Record &options);
// A sibling coder (same class, level 0, this coder's document and named
// objects, a copy of its options) encodes the object to the path / link;
// the calling coder's own lists and buffer stay as they were.
uint8_t KOT_coder_encode_object_to_path(KOT_Dictionary_Coder *coder, ZQ_Root *object, KOF_String *path);
uint8_t KOT_coder_encode_object_to_link(KOT_Dictionary_Coder *coder, ZQ_Root *object, KOT_Coder_Link *link);
uint8_t KOT_coder_encode_object_to_link_page_overlay(KOT_Dictionary_Coder *coder, ZQ_Root *object,
                                                     KOT_Coder_Link *link, uint32_t page, uint32_t overlay);
// Writes the coder's archive as the whole file.
uint8_t KOT_coder_write_encoding_to_path(KOT_Dictionary_Coder *coder, KOF_String *path);
uint8_t KOT_coder_write_encoding_to_link(KOT_Dictionary_Coder *coder, KOT_Coder_Link *link);

// Decoding: the object handed in passes its reference to the decode; the
// answer carries one reference for the caller (the object unchanged when
// nothing could be read).
ZQ_Root *KOT_coder_decode_root_object_from_file(KOT_Dictionary_Coder *coder, ZQ_Root *object, KOF_File *file);
ZQ_Root *KOT_coder_decode_root_object_from_path(KOT_Dictionary_Coder *coder, ZQ_Root *object, KOF_String *path);
ZQ_Root *KOT_coder_decode_root_object_from_link(KOT_Dictionary_Coder *coder, ZQ_Root *object,
                                                KOT_Coder_Link *link);
ZQ_Root *KOT_coder_decode_root_object_from_link_page_overlay(KOT_Dictionary_Coder *coder, ZQ_Root *object,
                                                             KOT_Coder_Link *link, uint32_t page,
                                                             uint32_t overlay);
