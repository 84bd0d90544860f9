/*
 * Supplies the plane-point array family and, on top of it, a few extra method names that forward
 * to the family's own operations.
 */
#include "arrays/families/kog_point_array.h"

#define KOG_FAMILY KOG_Point_Array
#define KOG_WORD point
#define KOG_WORDS points
#define KOG_ELEMENT KOG_Point
#define KOG_VALUE KOG_Point
#include "arrays/core/kog_array_family_impl.inc"

KOG_Point_Array_Algorithms *KOG_Point_Array_Algorithms::KOG_init_linked_to_elements_count(KOG_Point *storage, uint32_t n) {
  return KOG_init_linked_to_points_count(storage, n);
}

void KOG_Point_Array_Algorithms::KOG_point_array_sort_with_function_index_array(
    KOF_Compare_Function<KOG_Point> function, KOF_Unsigned_Array_Implementation *indices) {
  KOG_sort_with_index_array_compare(indices, function);
}

void KOG_Point_Array_Algorithms::KOG_point_array_sort_using(KOF_Compare_Function<KOG_Point> function) {
  // A null function leaves the order as it is.
  if (function) KOG_sort_with_compare(function);
}

void KOG_Point_Array::KOG_set_elements_count(const KOG_Point *run, uint32_t n) {
  KOG_set_points_count(run, n);
}

void KOG_Point_Array_Algorithms::KOG_insert_points_at_index(KOG_Point_Array_Algorithms *other, uint32_t index) {
  // Inserting needs a receiver that really is a KOG_Point_Array; for any other the cast yields
  // null and the call is reported instead.
  if (auto *grown = dynamic_cast<KOG_Point_Array *>(this)) {
    grown->KOG_insert_point_array_at_index(other, index);
    return;
  }
  KOG_report_need_to_overload("KOG_insert_points:at_index:", this, nullptr);
}

void KOG_Point_Array_Algorithms::KOG_set_points_in_range_to(uint64_t range, KOG_Point value) {
  KOG_fill_range_with_point(range, value);
}
