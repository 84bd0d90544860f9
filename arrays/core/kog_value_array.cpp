/*
 * Supplies the root behaviour the array families inherit: initialisation passed straight to the
 * collection base, an element size of 0 for them to override, and a dump that prints through two
 * stream objects.
 */
#include "arrays/core/kog_value_array.h"

#include "arrays/core/kog_array_settings.h"

#include <cstdio>

ZQ_DEFINE_CLASS(KOG_Value_Array, KOF_Collection, {}, {})

KOG_Value_Array *KOG_Value_Array::KOF_init() {
  KOF_Collection::KOF_init();
  return this;
}

uint32_t KOG_Value_Array::get_KOG_element_size() const { return 0; }

void KOG_Value_Array::KOF_dump() {
  KOF_Stream *stream = KOF_Stream::get_KOF_shared_stream();
  static const char k_opening[] = "List contents:\n";
  stream->KOF_print_characters(KOF_C_String{k_opening, sizeof k_opening - 1});
  // Empties stdout's buffer before output moves to the settings' stream.
  std::fflush(stdout);
  KOF_print_to(KOG_Array_Settings::get_KOF_shared_stream());
  std::fflush(stdout);
  stream->KOF_print_characters(KOF_C_String{"\n", 1});
}
