// Files in the foundation's external binary format that hold one list: the
// 64-byte header, then the list's binary contents (a 4-byte element count,
// then per element a 4-byte count of cells and the cells), all in the
// writer's byte order. The string index and the name table save themselves
// this way.
#pragma once

#include <cstdint>

class KOF_Collection;
class KOF_File;
class KOF_String;

// The size in bytes of the list record at `bytes` when every count in it
// fits the `length` bytes given (cells of `cell_size` bytes, counts swapped
// when `swap` is 1); 0xFFFFFFFF when a count claims more than is there.
uint32_t KOF_binary_list_record_size(const char *bytes, uint32_t length, uint8_t swap,
                                     uint32_t cell_size);

// Reads the whole file (through the file object, so its options and
// service apply). Answers a new string holding it, the caller releasing it,
// and sets *swap from the header; nil when the file held fewer than 64
// bytes (or none could be read).
KOF_String *KOF_read_binary_list_file(KOF_File *file, uint8_t *swap);

// Writes the header and the list's binary contents as the whole file;
// `capacity` sizes the buffer once. Answers the file object's result.
uint8_t KOF_write_binary_list_file(KOF_File *file, KOF_Collection *list, uint32_t capacity);
