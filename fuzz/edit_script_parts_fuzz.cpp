// Fuzzes the decoding of edit-part and script-part archives from arbitrary
// dictionary bytes: with the history keys read (every stored step is then
// inflated within the archive limits, counted and trimmed), the program
// text and the public object's archive (its own coder, which makes only
// classes of the public-object family; a small family is registered here).
// The bytes are also handed to the public-object coder directly.
#include "foundation/collections/kof_bytes.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_public_object_coder.h"
#include "toolkit/model/public/zqpublic_state.h"

#include <cstdio>
#include <vector>

namespace {

// The family root of the fuzzer and one public class of it, under names
// of their own (the engine defines the public graphic classes).
class ZQF_Public_Root : public ZQPUBLIC_State {
  ZQ_DECLARE_CLASS(ZQF_Public_Root)
 public:
  ZQ_Root *graphic_master = nullptr;
  void set_KOT_graphic_master(ZQ_Root *m) override { graphic_master = m; }
};
ZQ_DEFINE_CLASS(ZQF_Public_Root, ZQPUBLIC_State, {}, {})

class ZQPUBLIC_Drawing : public ZQF_Public_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Drawing)
 public:
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override {
    uint32_t status = 0;
    coder->KOF_decode_unsigned_for_key_status(0, fuzz_key(0), &status);
    KOF_String *s = coder->KOF_decode_string_for_key_status(nullptr, fuzz_key(1), &status);
    if (s) s->KOF_release();
  }
};
ZQ_DEFINE_CLASS(ZQPUBLIC_Drawing, ZQF_Public_Root, {}, {})

KOT_Dictionary_Coder *new_coder(uint32_t format, ZQ_Root *owner, uint8_t history) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = format;
  o.does_decode_class = 1;
  o.does_encode_history = history;
  o.security_type = 2;
  if (format == 0)
    return (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o);
  return (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o);
}

void exercise_edit(KOT_Graphic_Edit *e) {
  const uint32_t steps = e->KOT_history_step_count();
  for (uint32_t i = 0; i < steps && i < 8; ++i) {
    KOF_String *archive = e->KOT_new_history_archive_at(i);
    if (archive) archive->KOF_release();
  }
  e->KOT_history_command_count(KOT_HISTORY_COUNT_TRIMMED, 2);
  e->KOT_history_command_count(KOT_HISTORY_TRIM, steps > 1 ? steps / 2 : 1);
  e->get_HK_name();
  e->KOT_history_command_count(KOT_HISTORY_TRIM, 0);
}

void exercise_script(KOT_Graphic_Script *s) {
  s->get_KOT_public_object();
  s->get_KOT_program_text();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_Public_Object_Coder::KOT_set_public_object_family(ZQF_Public_Root::KOF_class_record());
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<char> bytes(data, data + size);
  KOT_Graphic_Master *master = (new KOT_Graphic_Master)->KOF_init();
  for (uint32_t format : {0u, 1u}) {
    KOF_String *input = exact_string_of(bytes);
    for (uint8_t history : {uint8_t(0), uint8_t(1)}) {
      // Whatever class the archive names (edit and script parts among them).
      KOT_Dictionary_Coder *coder = new_coder(format, master, history);
      ZQ_Root *object = coder->KOT_decode_root_object_from_string(nullptr, input);
      coder->KOF_release();
      if (object && object->KOF_is_kind_of_class(KOT_Graphic_Edit::KOF_class_record()))
        exercise_edit(static_cast<KOT_Graphic_Edit *>(object));
      if (object && object->KOF_is_kind_of_class(KOT_Graphic_Script::KOF_class_record()))
        exercise_script(static_cast<KOT_Graphic_Script *>(object));
      if (object) object->KOF_release();

      // Read in place into an edit part and a script part.
      coder = new_coder(format, master, history);
      coder->set_KOT_does_decode_class(0);
      ZQ_Root *edit = coder->KOT_decode_root_object_from_string(
          (new KOT_Graphic_Edit)->KOT_init_with_master(master), input);
      if (edit && edit->KOF_is_kind_of_class(KOT_Graphic_Edit::KOF_class_record()))
        exercise_edit(static_cast<KOT_Graphic_Edit *>(edit));
      if (edit) edit->KOF_release();
      coder->KOF_release();
      coder = new_coder(format, master, history);
      coder->set_KOT_does_decode_class(0);
      ZQ_Root *script = coder->KOT_decode_root_object_from_string(
          (new KOT_Graphic_Script)->KOT_init_with_master(master), input);
      if (script && script->KOF_is_kind_of_class(KOT_Graphic_Script::KOF_class_record()))
        exercise_script(static_cast<KOT_Graphic_Script *>(script));
      if (script) script->KOF_release();
      coder->KOF_release();
    }
    input->KOF_release();
  }
  // The public-object coder on the bytes themselves.
  KOF_Bytes *archive = (new KOF_Bytes)->KOF_init_with_capacity(static_cast<uint32_t>(size));
  if (size) archive->KOF_bytes_append_elements_count(data, static_cast<uint32_t>(size));
  ZQ_Root *object = KOT_Public_Object_Coder::KOT_new_object_from_archive_owner(archive, master);
  if (object) object->KOF_release();
  archive->KOF_release();
  master->KOF_release();
  return 0;
}
