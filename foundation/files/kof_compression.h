// Compression of strings and byte arrays as one zlib stream (RFC 1950,
// default level), and the text of zlib's error codes.
//
// The compressors append the whole stream to the target; the decompressors
// append the expanded bytes. Sources are read, never changed. Results: 0 on
// success, otherwise a negative zlib code (-1 for the compressor's own
// failures, -2 stream error, -3 corrupt, truncated or dictionary-needing
// data, -4 no memory, -6 version). A target that cannot take the output
// (a link, or past 0xFFFFFFFF elements) ends the work with -4. On failure
// what was already appended stays: callers discard or empty the target.
#pragma once

#include <cstdint>

class KOF_String;
class KOF_String_Implementation;
class KOF_Bytes;
class KOF_Bytes_Implementation;

extern "C" {
int32_t KOF_compress_string_to_string(KOF_String_Implementation *source, KOF_String *target);
int32_t KOF_compress_string_to_bytes(KOF_String_Implementation *source, KOF_Bytes *target);
int32_t KOF_compress_bytes_to_bytes(KOF_Bytes_Implementation *source, KOF_Bytes *target);

// From `start` to the end of the source; a start at or past the end gives 0.
int32_t KOF_decompress_string_to_string(KOF_String_Implementation *source, uint32_t start,
                                        KOF_String *target);
// The same, ending with -5 (and what was appended so far) once the
// expanded bytes would pass `maximum`.
int32_t KOF_decompress_string_to_string_capped(KOF_String_Implementation *source, uint32_t start,
                                               KOF_String *target, uint64_t maximum);
// The same when the expanded size is known: the target takes room for it
// once and the stream is inflated in one call (a stream that holds more
// still reads whole, the room then doubling).
int32_t KOF_decompress_string_to_string_sized(KOF_String_Implementation *source, uint32_t start,
                                              KOF_String *target, uint32_t size);
int32_t KOF_decompress_bytes_to_string(KOF_Bytes_Implementation *source, uint32_t start,
                                       KOF_String *target);
int32_t KOF_decompress_bytes_to_bytes(KOF_Bytes_Implementation *source, KOF_Bytes *target);

// Writes "zlib error: " and the code's text on standard error.
void KOF_print_zlib_error(int32_t code);

// Set-up entry of the module; there is nothing to build.
void KOF_compression_class_setup(int32_t mode);
}
