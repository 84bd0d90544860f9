/*
 * Exchanges the contents of two graphics by archiving both and decoding each archive into the
 * other one, and makes text coders bound to a graphic. Both initialisers end in
 * HK_bind_to_graphic, so the graphic and its part pointers change together. The label coder's
 * class is found at run time: one stored through HK_set_label_text_coder_class wins over the
 * lookup by name.
 */
#include "engine/parts/hk_data_text.h"

#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <atomic>

namespace {

// The options the undo history's coder uses: the editing options of the
// document's user facility, binary when there is none. Values equal to
// their defaults are written too, so that every archived value moves.
KOT_Encoding_Options_Record history_options(ZQ_Root *document) {
  KOT_Encoding_Options_Record options = {};
  options.encoding_type = 1;
  options.does_keep_silent = 1;
  options.does_encode_class = 1;
  ZQ_Root *facility = nullptr, *encoding = nullptr;
  if (KOT_send_for(document, "get_KOT_user_facility", '@', &facility) &&
      KOT_send_for(facility, "get_KOT_encoding_options", '@', &encoding)) {
    // Copies the whole record, so the changes below touch only this local copy and not the user's
    // editing options. An answer of another class leaves the binary defaults in place.
    if (auto *o = dynamic_cast<KOT_Encoding_Options *>(encoding)) options = *o->get_KOT_editing_options();
  }
  // Set after the copy, which overwrites all fields; set any earlier, the editing options could
  // undo it.
  options.does_encode_any_value = 1;
  // The values go into the existing graphics whatever class the archive
  // names: neither graphic is ever replaced or released by the coder.
  options.does_decode_class = 0;
  return options;
}

std::atomic<ZQ_Class *> label_text_coder_class{nullptr};

}  // namespace

HK_Data_Text *HK_Data_Text::KOF_init() {
  if (!ZQ_Root::KOF_init()) return nullptr;
  HK_bind_to_graphic(nullptr);
  return this;
}

// The root's initialiser is called by qualified name, which skips a subclass's KOF_init, but the
// bind is virtual and reaches a subclass's override.
HK_Data_Text *HK_Data_Text::HK_init_with_graphic(KOT_Graphic_Master *bound) {
  if (!ZQ_Root::KOF_init()) return nullptr;
  HK_bind_to_graphic(bound);
  return this;
}

// The parts are looked up once, here. If the graphic is given another part later, bind again, or
// the old pointer stays in use.
void HK_Data_Text::HK_bind_to_graphic(KOT_Graphic_Master *bound) {
  graphic = bound;
  bounds_part = bound ? bound->get_KOT_bounds_part() : nullptr;
  source_part = bound ? bound->get_KOT_source_part() : nullptr;
  draw_part = bound ? bound->get_HK_draw_part() : nullptr;
  container_part = bound ? bound->get_KOT_container_part() : nullptr;
  edit_part = bound ? bound->get_KOT_edit_part() : nullptr;
}

void HK_Data_Text::HK_write_data_text(KOF_String *) {}
void HK_Data_Text::HK_read_data_text(KOF_String *) {}

void HK_Data_Text::HK_exchange_contents_with(KOT_Graphic_Master *other) {
  if (!graphic || !other || other == graphic) return;
  KOT_Graphic_Master *owner = graphic->get_KOT_owner_graphic();
  ZQ_Root *page_layer = nullptr, *document = nullptr;
  if (owner && KOT_send_for(owner->get_KOT_widget(), "get_KOT_page_layer", '@', &page_layer))
    KOT_send_for(page_layer, "get_KOT_document", '@', &document);
  const KOT_Encoding_Options_Record options = history_options(document);
  KOT_Dictionary_Coder *a =
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, document, owner, options);
  KOT_Dictionary_Coder *b =
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, document, owner, options);
  // Both archives are written before either is read. With graphic holding A and other holding B, a
  // keeps A and b keeps B; decoding into other any earlier would lose B before it was saved.
  a->KOT_encode_root_object(graphic);
  b->KOT_encode_root_object(other);
  a->KOT_rewind_for_decoding();
  b->KOT_rewind_for_decoding();
  a->KOT_decode_root_object_into(other);
  b->KOT_decode_root_object_into(graphic);
  a->KOF_release();
  b->KOF_release();
}

ZQ_DEFINE_CLASS(HK_Data_Text, ZQ_Root, {}, {})

void HK_Data_Text::HK_set_label_font_refit(KOT_Font *, uint8_t) {}

HK_Data_Text *HK_new_label_text_coder(KOT_Graphic_Master *label) {
  ZQ_Class *cls = label_text_coder_class.load();
  if (!cls) cls = KOF_class_from_name("HK_Label_Text_Coder");
  ZQ_Root *made = cls ? cls->KOF_alloc() : nullptr;
  // A class of the wrong kind still yields an object, which is released here and answered as null.
  auto *coder = dynamic_cast<HK_Data_Text *>(made);
  if (!coder) {
    if (made) made->KOF_release();
    return nullptr;
  }
  return coder->HK_init_with_graphic(label);
}

void HK_set_label_text_coder_class(ZQ_Class *cls) { label_text_coder_class.store(cls); }
