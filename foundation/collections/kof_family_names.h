// Name builders for the collection and pooled-list family files. A family
// header (and, again, its .cpp) defines
//   KOF_FAMILY          the final class (KOF_Bytes); the family base and the
//                       implementation class add _Base and _Implementation
//   KOF_FAMILY_WORD     the family word (bytes, string_list, ...)
//   KOF_FAMILY_ELEMENT  the element type (uint8_t), or for a pooled list the
//                       element's final class (KOF_String)
// then includes the member files (kof_collection_*_members.inc or
// kof_pooled_list_*_members.inc) inside the class bodies and ends with
// kof_family_end.inc. The macros here only build names.
#pragma once

#define KOF_PASTE3_(a, b, c) a##b##c
#define KOF_PASTE3(a, b, c) KOF_PASTE3_(a, b, c)
#define KOF_STRING_(a) #a
#define KOF_STRING(a) KOF_STRING_(a)

// KOF_N(KOF_, _append_element) is KOF_bytes_append_element in the byte-array
// family; KOF_N(get_KOF_, _elements) is get_KOF_bytes_elements.
#define KOF_N(before, after) KOF_PASTE3(before, KOF_FAMILY_WORD, after)
// A selector name with its colons: KOF_SEL("_append_element:") is
// "KOF_bytes_append_element:".
#define KOF_SEL(after) "KOF_" KOF_STRING(KOF_FAMILY_WORD) after

// The three classes of the family.
#define KOF_FAMILY_BASE KOF_PASTE3(KOF_FAMILY, _Base, )
#define KOF_FAMILY_IMPLEMENTATION KOF_PASTE3(KOF_FAMILY, _Implementation, )
#define KOF_FAMILY_FINAL KOF_FAMILY
