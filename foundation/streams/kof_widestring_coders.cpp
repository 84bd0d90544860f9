#include "foundation/streams/kof_widestring_coders.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/base/kof_text_codec.h"

ZQ_DEFINE_CLASS(KOF_Widestring_Encoder, ZQ_Root, {}, {})
// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_kof_widestring_decoder_spelled_methods[] = {
    ZQ_METHOD("KOF_decode_characters:encoding_index:", &KOF_Widestring_Decoder::sent_decode_characters),
};

ZQ_DEFINE_CLASS(KOF_Widestring_Decoder, ZQ_Root, k_kof_widestring_decoder_spelled_methods, {})

// ---- Encoder --------------------------------------------------------------------

KOF_Widestring_Encoder *KOF_Widestring_Encoder::KOF_init() {
  ZQ_Root::KOF_init();
  target_string = nullptr;
  return this;
}

void KOF_Widestring_Encoder::KOF_encode_widestring(KOF_Widestring *source) {
  KOF_encode_widestring_encoding_index(source, 2);
}

void KOF_Widestring_Encoder::KOF_encode_widestring_utf8(KOF_Widestring *source) {
  KOF_encode_widestring_encoding_index(source, 2);
}

void KOF_Widestring_Encoder::KOF_encode_widestring_encoding_index(KOF_Widestring *source,
                                                                  uint32_t encoding_index) {
  if (!target_string) return;
  if (!source || source->length == 0) return target_string->set_KOF_length(0);
  std::u16string units = source->KOF_utf16_value();
  std::string bytes;
  KOF_encode_utf16_to_bytes(units.data(), units.size(), encoding_index, bytes);
  if (bytes.empty() || bytes.size() > 0xFFFFFFFFu) return target_string->set_KOF_length(0);
  target_string->KOF_copy_characters_length(bytes.data(), uint32_t(bytes.size()));
}

void KOF_Widestring_Encoder::KOF_assign_characters_of(KOF_String *source) {
  if (!target_string || !source) return;
  target_string->KOF_copy_characters_length(source->characters, source->length);
}

void KOF_Widestring_Encoder::KOF_assign_c_string(KOF_C_String text) {
  if (target_string) target_string->KOF_copy_c_string(text);
}

// ---- Decoder --------------------------------------------------------------------

KOF_Widestring_Decoder *KOF_Widestring_Decoder::KOF_init() {
  ZQ_Root::KOF_init();
  target_widestring = nullptr;
  return this;
}

void KOF_Widestring_Decoder::KOF_decode_utf8_string(KOF_String *source) {
  KOF_decode_string_encoding_index(source, 2);
}

void KOF_Widestring_Decoder::KOF_decode_utf8_string_of(KOF_String *source) {
  KOF_decode_string_encoding_index(source, 2);
}

void KOF_Widestring_Decoder::KOF_decode_string_encoding_index(KOF_String *source,
                                                              uint32_t encoding_index) {
  if (!source) return KOF_decode_characters_encoding_index(nullptr, 0, encoding_index);
  KOF_decode_characters_encoding_index(source->characters, source->length, encoding_index);
}

void KOF_Widestring_Decoder::KOF_decode_characters_encoding_index(const char *characters,
                                                                  uint32_t count,
                                                                  uint32_t encoding_index) {
  if (!target_widestring) return;
  if (count == 0 || !characters) return target_widestring->set_KOF_length(0);
  std::u16string units;
  // Invalid bytes leave no units: the target becomes empty.
  KOF_decode_bytes_to_utf16(characters, count, encoding_index, units);
  if (units.size() > 0xFFFFFFFFu) units.clear();
  target_widestring->KOF_set_from_utf16_units_count(units.data(), uint32_t(units.size()));
}

void KOF_Widestring_Decoder::KOF_assign_characters_of(KOF_String *source) {
  if (!target_widestring || !source) return;
  target_widestring->KOF_copy_characters_length(source->characters, source->length);
}

extern "C" void KOF_widestring_encoder_class_setup(int32_t) {}
extern "C" void KOF_widestring_decoder_class_setup(int32_t) {}
