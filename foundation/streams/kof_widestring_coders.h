// Converters between wide strings and bytes in the system's text encodings
// (kof_text_codec.h: 0 and 1 ASCII, 2 UTF-8, 3 UTF-16 with a byte-order
// mark). A caller keeps one converter, points it at a target once and sends
// it conversions. Targets are borrowed (not retained); with no target every
// operation does nothing. Nothing is reported: bytes that are not valid in
// the encoding empty the target, and characters an encoding cannot hold are
// substituted.
#pragma once

#include "foundation/core/zq_root.h"

// Wide string -> bytes in a character string.
class KOF_Widestring_Encoder : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Widestring_Encoder)

  KOF_String *target_string = nullptr;

  KOF_Widestring_Encoder *KOF_init() override;
  KOF_String *get_KOF_target_string() const { return target_string; }
  void set_KOF_target_string(KOF_String *target) { target_string = target; }

  // UTF-8.
  void KOF_encode_widestring(KOF_Widestring *source);
  void KOF_encode_widestring_utf8(KOF_Widestring *source);
  void KOF_encode_widestring_encoding_index(KOF_Widestring *source, uint32_t encoding_index);
  // The source's characters copied unconverted.
  void KOF_assign_characters_of(KOF_String *source);
  void KOF_assign_c_string(KOF_C_String text);
};

// Bytes -> wide string (one UTF-16 unit per cell).
class KOF_Widestring_Decoder : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Widestring_Decoder)

  KOF_Widestring *target_widestring = nullptr;

  KOF_Widestring_Decoder *KOF_init() override;
  KOF_Widestring *get_KOF_target_widestring() const { return target_widestring; }
  void set_KOF_target_widestring(KOF_Widestring *target) { target_widestring = target; }

  void KOF_decode_utf8_string(KOF_String *source);
  void KOF_decode_utf8_string_of(KOF_String *source);
  void KOF_decode_string_encoding_index(KOF_String *source, uint32_t encoding_index);
  void KOF_decode_characters_encoding_index(const char *characters, uint32_t count,
                                            uint32_t encoding_index);
  // The form the system sends this operation in (its table entry is
  // written by hand: one argument where the operation above takes two).
  void sent_decode_characters(KOF_C_String characters, uint32_t encoding_index) {
    KOF_decode_characters_encoding_index(characters.char_c_array, characters.length, encoding_index);
  }
  // The source's bytes widened one to one, without decoding.
  void KOF_assign_characters_of(KOF_String *source);
};

extern "C" {
void KOF_widestring_encoder_class_setup(int32_t mode);
void KOF_widestring_decoder_class_setup(int32_t mode);
}
