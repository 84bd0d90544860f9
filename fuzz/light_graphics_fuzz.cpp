// Fuzzes the decoding of the light graphics and their neighbours from
// arbitrary archive bytes: the text and the binary coder read the bytes
// into a new object of whatever listed class they name (target-and-action
// edit objects, view edit parts, editable masters with their light edit
// part, attachments) with and without an attachment as the coder's
// context, and in place into each of those objects. What was read is used
// the way the inspector does and archived again in both formats.
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_attachment.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstdio>
#include <vector>

namespace {

KOT_Dictionary_Coder *light_coder(uint32_t format, ZQ_Root *owner) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = format;
  o.does_decode_class = 1;
  o.security_type = 2;
  if (format == 0)
    return (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o);
  return (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o);
}

void light_use(ZQ_Root *object) {
  if (auto *s = dynamic_cast<KOT_Edit_Object_S *>(object)) s->get_KOT_edit_action();
  if (auto *part = dynamic_cast<KOT_View_Edit_Part *>(object)) {
    KOF_Widestring *title = (new KOF_Widestring)->KOF_init();
    part->HK_prototypes_menu_title(title);
    title->KOF_release();
    part->KOT_show_in_inspector(nullptr);
  }
  if (auto *master = dynamic_cast<KOT_Graphic_Master *>(object)) {
    if (auto *edit = dynamic_cast<KOT_Graphic_With_Editor *>(master->get_KOT_edit_part())) {
      edit->HK_draw_in_context(nullptr);
      edit->KOT_editor_for_inspector(nullptr);
      edit->KOT_update_editor();
    }
  }
}

void light_round_trip(ZQ_Root *object, ZQ_Root *owner) {
  for (uint32_t format : {0u, 1u}) {
    KOT_Dictionary_Coder *writer = light_coder(format, nullptr);
    writer->KOT_encode_root_object(object);
    KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(writer->encoding->length);
    bytes->KOF_copy_characters_length(writer->encoding->characters, writer->encoding->length);
    writer->KOF_release();
    KOT_Dictionary_Coder *reader = light_coder(format, owner);
    ZQ_Root *back = reader->KOT_decode_root_object_from_string(nullptr, bytes);
    if (back) back->KOF_release();
    reader->KOF_release();
    bytes->KOF_release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<char> bytes(data, data + size);
  KOT_View_Master *view = (new KOT_View_Master)->KOF_init();
  view->KOT_make_layers();
  KOT_Graphic_Master *graph = (new KOT_Graphic_Master)->KOF_init();
  auto *attachment = static_cast<KOT_Graphic_Attachment *>((new KOT_Graphic_Attachment)->KOF_init());
  attachment->set_KOT_page_widget(view);
  attachment->KOT_attach_graph_owner_graphic(graph, nullptr);
  for (uint32_t format : {0u, 1u}) {
    KOF_String *input = exact_string_of(bytes);
    for (ZQ_Root *context : {static_cast<ZQ_Root *>(nullptr), static_cast<ZQ_Root *>(attachment)}) {
      KOT_Dictionary_Coder *coder = light_coder(format, view);
      coder->set_KOT_context(context);
      ZQ_Root *object = coder->KOT_decode_root_object_from_string(nullptr, input);
      coder->KOF_release();
      if (!object) continue;
      light_use(object);
      light_round_trip(object, view);
      object->KOF_release();
    }
    // Read in place into each of the classes (without class decoding the
    // coder answers the object handed in, which keeps its reference).
    ZQ_Root *targets[] = {(new KOT_Edit_Object_S)->KOT_init_with_master(view),
                          (new KOT_View_Edit_Part)->KOT_init_with_master(view),
                          (new KOT_Editable_Master)->KOT_init_with_user_facility(nullptr), attachment};
    for (ZQ_Root *target : targets) {
      KOT_Dictionary_Coder *coder = light_coder(format, view);
      coder->set_KOT_does_decode_class(0);
      if (ZQ_Root *same = coder->KOT_decode_root_object_from_string(target, input)) light_use(same);
      coder->KOF_release();
    }
    for (ZQ_Root *target : targets)
      if (target != attachment) target->KOF_release();
    input->KOF_release();
  }
  attachment->KOF_release();
  graph->KOF_release();
  view->KOF_release();
  return 0;
}
