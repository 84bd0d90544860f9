// Lines of text for 3-D point arrays: "x y z" per point, one point a line.
#pragma once

#include "foundation/core/zq_root.h"

class KOG_Point3D_Array;

class KOG_Point3D_Array_Text_Codec : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOG_Point3D_Array_Text_Codec)

  KOG_Point3D_Array_Text_Codec *KOF_init() override;

  // Appends the points as text to the string: x, y and z separated by one
  // blank, a line feed after every point but the last. An empty array
  // empties the string. The separator mode is not used.
  static void KOG_write_point3d_array_to_string_separator(KOG_Point3D_Array *array, KOF_String *text,
                                                          uint32_t separator);
  // Replaces the array's contents with the points read from the string.
  static void KOG_read_point3d_array_from_into_separator(KOF_String *text, KOG_Point3D_Array *array,
                                                         uint32_t separator);
  // The same reading from `length`
  // characters. Separator mode 3: commas separate numbers as well as white
  // space; any other mode: white space only. Reading stops at the first
  // token that is not a number; numbers that do not complete a point are
  // dropped.
  static void KOG_read_point3d_array_from_characters_length_into_separator(const char *characters, uint32_t length,
                                                                           KOG_Point3D_Array *array, uint32_t separator);

  // Set by the class set-up with mode 1 and by the instance initialiser.
  static uint8_t get_KOG_initialized_flag();
};

extern "C" void KOG_point3d_array_text_codec_class_setup(int32_t mode);
