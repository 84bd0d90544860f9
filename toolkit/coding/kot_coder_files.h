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

// The coder's file and link operations are members of the dictionary
// coder (KOT_encode_object:to_path:, KOT_decode_root_object:from_link:, ...);
// this is the class operation KOT_encode_root_object:to_file:document:options:
// for any coder class: a new level-0 coder of `coder_class` (a dictionary
// coder class) with the document, no owner and the options encodes the
// object and writes it to the path.
uint8_t KOT_encode_root_object_to_file(ZQ_Class *coder_class, ZQ_Root *object, KOF_String *path,
                                       ZQ_Root *document, const KOT_Encoding_Options_Record &options);
