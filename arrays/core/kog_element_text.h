// Text of one element of each value-array family, the printer each family
// hands its elements to, and the number writers they use. Included by the
// library's own .cpp files only.
#pragma once

#include "arrays/core/kog_types.h"

// Doubles as general real text ("Inf", "NaN", "0", exponent form below 1e-4
// and from 1e6, else fixed with 12 or 10 decimals, trailing zeros dropped);
// floats likewise with "%-.5e" and 4 decimals. Both write a NUL after the
// text and return a pointer to it. At most 24 characters and the NUL.
char *KOG_double_text(char *out, double value);
char *KOG_float_text(char *out, float value);

// The numbers of one element in field order, separated by one blank; no NUL.
char *KOG_write_element_text(char *out, const KOG_Point &e);
char *KOG_write_element_text(char *out, const KOG_Float_Point &e);
char *KOG_write_element_text(char *out, const KOG_Float_Point_Pair &e);
char *KOG_write_element_text(char *out, const KOG_Float_Bezier_Segment &e);
char *KOG_write_element_text(char *out, const KOG_Bezier_Segment &e);
char *KOG_write_element_text(char *out, const KOG_Rect &e);
char *KOG_write_element_text(char *out, const KOG_Float3 &e);
char *KOG_write_element_text(char *out, const KOG_Point3D &e);
char *KOG_write_element_text(char *out, const KOG_Byte_Quad &e);
char *KOG_write_element_text(char *out, const KOG_Color_Record &e);

// The white space of element texts (the C set).
inline bool KOG_is_text_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads one element from its text (the numbers in field order separated by
// white space, nothing else but white space around them); false when the
// text is not such an element. The element is written only on success.
bool KOG_read_element_text(const char *text, uint32_t length, KOG_Point *e);
bool KOG_read_element_text(const char *text, uint32_t length, KOG_Float_Point *e);
bool KOG_read_element_text(const char *text, uint32_t length, KOG_Float_Point_Pair *e);
bool KOG_read_element_text(const char *text, uint32_t length, KOG_Float_Bezier_Segment *e);
bool KOG_read_element_text(const char *text, uint32_t length, KOG_Bezier_Segment *e);
bool KOG_read_element_text(const char *text, uint32_t length, KOG_Rect *e);
bool KOG_read_element_text(const char *text, uint32_t length, KOG_Float3 *e);
bool KOG_read_element_text(const char *text, uint32_t length, KOG_Point3D *e);
bool KOG_read_element_text(const char *text, uint32_t length, KOG_Byte_Quad *e);
bool KOG_read_element_text(const char *text, uint32_t length, KOG_Color_Record *e);

// Bytes reserved per element when writing text contents.
template <class E> struct KOG_Element_Text;
template <> struct KOG_Element_Text<KOG_Point> { static constexpr uint32_t reserve = 64; };
template <> struct KOG_Element_Text<KOG_Float_Point> { static constexpr uint32_t reserve = 64; };
template <> struct KOG_Element_Text<KOG_Float_Point_Pair> { static constexpr uint32_t reserve = 126; };
template <> struct KOG_Element_Text<KOG_Float_Bezier_Segment> { static constexpr uint32_t reserve = 188; };
template <> struct KOG_Element_Text<KOG_Bezier_Segment> { static constexpr uint32_t reserve = 188; };
template <> struct KOG_Element_Text<KOG_Rect> { static constexpr uint32_t reserve = 126; };
template <> struct KOG_Element_Text<KOG_Float3> { static constexpr uint32_t reserve = 95; };
template <> struct KOG_Element_Text<KOG_Point3D> { static constexpr uint32_t reserve = 95; };
template <> struct KOG_Element_Text<KOG_Byte_Quad> { static constexpr uint32_t reserve = 18; };
template <> struct KOG_Element_Text<KOG_Color_Record> { static constexpr uint32_t reserve = 199; };

// The printer of KOG_Array_Settings for each element, and its selector.
void KOG_print_element(KOG_Array_Settings *printer, const KOG_Point &e);
void KOG_print_element(KOG_Array_Settings *printer, const KOG_Float_Point &e);
void KOG_print_element(KOG_Array_Settings *printer, const KOG_Float_Point_Pair &e);
void KOG_print_element(KOG_Array_Settings *printer, const KOG_Float_Bezier_Segment &e);
void KOG_print_element(KOG_Array_Settings *printer, const KOG_Bezier_Segment &e);
void KOG_print_element(KOG_Array_Settings *printer, const KOG_Rect &e);
void KOG_print_element(KOG_Array_Settings *printer, const KOG_Float3 &e);
void KOG_print_element(KOG_Array_Settings *printer, const KOG_Point3D &e);
void KOG_print_element(KOG_Array_Settings *printer, const KOG_Byte_Quad &e);
void KOG_print_element(KOG_Array_Settings *printer, const KOG_Color_Record &e);

inline const char *KOG_print_selector(const KOG_Point *) { return "KOG_print_point:"; }
inline const char *KOG_print_selector(const KOG_Float_Point *) { return "KOG_print_float_point:"; }
inline const char *KOG_print_selector(const KOG_Float_Point_Pair *) { return "KOG_print_float_point_pair:"; }
inline const char *KOG_print_selector(const KOG_Float_Bezier_Segment *) { return "KOG_print_float_bezier_segment:"; }
inline const char *KOG_print_selector(const KOG_Bezier_Segment *) { return "KOG_print_bezier_segment:"; }
inline const char *KOG_print_selector(const KOG_Rect *) { return "KOG_print_rect:"; }
inline const char *KOG_print_selector(const KOG_Float3 *) { return "KOG_print_float3:"; }
inline const char *KOG_print_selector(const KOG_Point3D *) { return "KOG_print_point3d:"; }
inline const char *KOG_print_selector(const KOG_Byte_Quad *) { return "KOG_print_byte_quad:"; }
inline const char *KOG_print_selector(const KOG_Color_Record *) { return "KOG_print_hepta:"; }
