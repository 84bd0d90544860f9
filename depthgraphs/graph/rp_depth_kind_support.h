// What the depth kinds' edit parts share: the kind descriptor made from a
// kind's texts, and the one descriptor a kind keeps for the process.
#pragma once

#include "engine/parts/hk_kind_descriptor.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <atomic>
#include <cstdint>
#include <cstring>

// The texts of one depth kind's descriptor; `inspector` is named only in
// the run mode that makes editors (nil: the kind has none).
struct RP_Depth_Kind_Texts {
  const char *bundle;
  const char *title;
  const char *identifier;
  const char *help_page;
  const char *inspector;
  uint32_t editor_run_mode;
};

// Replaces the string's characters with the text (nothing for nil).
inline void rp_depth_set_string(KOF_String *target, const char *text) {
  if (!target) return;
  target->length = 0;
  target->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
}

// A new descriptor of one variant with the kind's texts; in phase 1 it is
// finished for the run mode.
inline HK_Kind_Descriptor *rp_depth_describe_kind(const RP_Depth_Kind_Texts &texts, int32_t phase, uint32_t run_mode) {
  auto *d = (new HK_Kind_Descriptor)
                ->HK_init_with_bundle_name_length_variant_count(texts.bundle,
                                                                static_cast<uint32_t>(std::strlen(texts.bundle)), 1);
  if (!d) return nullptr;
  d->titles->elements[0]->KOF_set_from_utf8(texts.title);
  d->identifiers->elements[0]->KOF_set_from_utf8(texts.identifier);
  rp_depth_set_string(d->help_page_path, texts.help_page);
  // The palette's image of a depth kind is named by its identifier, as the
  // engine's own kinds are (finishing needs a name to make the paths).
  rp_depth_set_string(d->selection_image_name, texts.identifier);
  if (texts.inspector && run_mode == texts.editor_run_mode)
    rp_depth_set_string(d->editor_class_names->elements[0], texts.inspector);
  if (phase == 1) d->HK_finish_descriptor(run_mode);
  return d;
}

// The kind's descriptor: the first one made is kept in the slot for the
// process; a later one is released and the kept one answered.
inline HK_Kind_Descriptor *rp_depth_install_descriptor(std::atomic<HK_Kind_Descriptor *> &slot,
                                                       HK_Kind_Descriptor *made) {
  HK_Kind_Descriptor *expected = nullptr;
  if (slot.compare_exchange_strong(expected, made)) return made;
  if (made) made->KOF_release();
  return expected;
}

// At start-up: a descriptor asked for before the start-up is finished in
// place (naming the inspector in the run mode of editors); otherwise the
// finished one is made and kept.
inline void rp_depth_finish_kind(std::atomic<HK_Kind_Descriptor *> &slot, const RP_Depth_Kind_Texts &texts,
                                 uint32_t run_mode) {
  if (HK_Kind_Descriptor *early = slot.load()) {
    if (texts.inspector && run_mode == texts.editor_run_mode)
      rp_depth_set_string(early->editor_class_names->elements[0], texts.inspector);
    early->HK_finish_descriptor(run_mode);
    return;
  }
  rp_depth_install_descriptor(slot, rp_depth_describe_kind(texts, 1, run_mode));
}

// The kind's descriptor, made (unfinished, for the run mode of the moment)
// when asked for before the start-up.
inline HK_Kind_Descriptor *rp_depth_kind_descriptor(std::atomic<HK_Kind_Descriptor *> &slot,
                                                    const RP_Depth_Kind_Texts &texts) {
  if (HK_Kind_Descriptor *d = slot.load()) return d;
  return rp_depth_install_descriptor(slot, rp_depth_describe_kind(texts, 0, static_cast<uint32_t>(KOT_run_mode())));
}
