/*
 * Builds the family whose elements are stored as four bytes but passed as uint32_t.
 */
#include "arrays/families/kog_byte_quad_array.h"

#define KOG_FAMILY KOG_Byte_Quad_Array
#define KOG_WORD byte_quad
#define KOG_WORDS byte_quads
#define KOG_ELEMENT KOG_Byte_Quad
#define KOG_VALUE uint32_t
#include "arrays/core/kog_array_family_impl.inc"

// Arguments must not exceed 255, as none is masked; 1, 2, 3, 4 gives 0x04030201.
extern "C" uint32_t KOG_byte_quad_pack(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return ((d << 24) + (c << 16)) | (b << 8) | a;
}
