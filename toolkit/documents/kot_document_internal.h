// What the document's source files share: the helpers that make texts,
// build and swap book folders and read book files. Read by the document's
// files only.
#pragma once

#include "toolkit/documents/kot_document.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

class KOF_String;
class KOT_Document_Folder;
struct KOT_Encoding_Options_Record;

namespace kot_document {

// The folder new documents keep their backing store in, and its lock.
inline std::string default_backstore;
inline std::mutex default_backstore_lock;

KOF_String *new_text(std::string_view value);

void console(const std::string &line);

void out(const std::string &line);

// The folder's page and overlay, put back by restore().
struct Folder_Place {
  int32_t page;
  uint32_t overlay;
};

Folder_Place place_of(KOT_Document_Folder *folder);

// The window's needs-saving mark (nothing without a kit window).
void mark_window_needs_saving(ZQ_Root *window, uint8_t flag);

// The controls refresh their status.
void refresh_controls_status(ZQ_Root *controls);

void restore(KOT_Document_Folder *folder, Folder_Place place);

std::string parent_of(const std::string &path);

// Decodes the root object of a book file: binary archives first, and text
// archives (books written in the text format) when the binary reader
// finds nothing.
ZQ_Root *decode_book_file(ZQ_Root *object, KOF_String *path, ZQ_Root *document, ZQ_Root *owner,
                          const KOT_Encoding_Options_Record &options);

}  // namespace kot_document
