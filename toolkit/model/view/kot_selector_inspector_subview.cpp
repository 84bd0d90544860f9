/*
 * Presents a selector panel as a plain view: points reach its subviews or pass through, and two
 * keystrokes end the panel. Hit testing depends on one flag, which the initialiser clears, so a
 * presentation kind (or the flag itself) must be set afterwards before a subview can be hit. Both
 * key handlers go from the owner to its presented panel and on to that panel's manager, which
 * counts and closes it.
 */
#include "toolkit/model/view/kot_selector_inspector_subview.h"

#include <cstring>

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panel.h"

// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_kot_selector_inspector_subview_spelled_methods[] = {
    ZQ_METHOD("KOT_init_with_owner:size:", &KOT_Selector_Inspector_Subview::sent_init_with_owner_size),
};

ZQ_DEFINE_CLASS(KOT_Selector_Inspector_Subview, KOI_View, k_kot_selector_inspector_subview_spelled_methods, {})

namespace {
constexpr char k_subview_name[] = "selector_inspector";
constexpr uint32_t k_subview_close_key = 'w';

// Takes the text without modifiers first and falls back to the other when that is nil or empty. A
// record without text gives 0, which can't be mistaken for the close key.
uint32_t subview_first_character(const KOT_Event_Record *record) {
  for (KOF_Widestring *text : {record->characters_ignoring_modifiers, record->characters})
    if (text && text->length) return static_cast<uint32_t>(text->characters[0]);
  return 0;
}
}  // namespace

KOT_Selector_Inspector_Subview *KOT_Selector_Inspector_Subview::KOT_init_with_owner_size(ZQ_Root *presenter,
                                                                                         double width, double height) {
  KOI_View::KOI_init_with_frame(KOT_Rectangle{{0, 0}, {width, height}});
  owner = presenter;
  accepts_hits = 0;
  // Initialising again refills the same string. The capacity counts the closing zero, the length
  // doesn't: 19 and 18 here.
  if (!registration_name) registration_name = (new KOF_String)->KOF_init_with_capacity(sizeof k_subview_name);
  registration_name->set_KOF_length(0);
  registration_name->KOF_append_characters_length(k_subview_name, sizeof k_subview_name - 1);
  return this;
}

KOT_Selector_Inspector_Subview::~KOT_Selector_Inspector_Subview() { ZQ_RELEASE(registration_name); }

void KOT_Selector_Inspector_Subview::KOT_set_presentation_kind(uint32_t kind) {
  if (kind == 1 || kind == 3) accepts_hits = 1;
  if (kind == 2) accepts_hits = 0;
}

KOI_View *KOT_Selector_Inspector_Subview::KOI_hit_test(KOT_Point point) {
  if (accepts_hits != 1) return nullptr;
  KOI_View *hit = KOI_View::KOI_hit_test(point);
  // An answer of this view itself is turned into nil, so its bare area takes no hits.
  return hit == this ? nullptr : hit;
}

KOI_View *KOT_Selector_Inspector_Subview::KOI_quorvel_view_at_point(KOT_Point point) {
  return accepts_hits == 1 ? KOI_View::KOI_quorvel_view_at_point(point) : nullptr;
}

uint8_t KOT_Selector_Inspector_Subview::KOT_dismiss_presented_selector() {
  // The panel is looked up at each dismissal, as nothing here remembers it. A break anywhere in
  // the chain gives 0.
  auto *presenter = dynamic_cast<KOT_Selector_Presenter_Interface *>(owner);
  auto *panel = presenter ? dynamic_cast<KOT_Selector_Panel *>(presenter->get_KOT_presented_panel()) : nullptr;
  KOT_Selector_Manager *manager = panel ? panel->get_KOT_selector_manager() : nullptr;
  return manager ? manager->KOT_dismiss_selector(panel) : 0;
}

uint8_t KOT_Selector_Inspector_Subview::KOI_perform_key_equivalent_using_record(KOT_Event_Record *record) {
  if (record && subview_first_character(record) == k_subview_close_key &&
      (record->modifier_flags & KOT_COMMAND_KEY_MASK)) {
    // The answer is dropped: Command-W counts as handled even when there was no panel to dismiss.
    KOT_dismiss_presented_selector();
    return 1;
  }
  return KOI_View::KOI_perform_key_equivalent_using_record(record);
}

uint8_t KOT_Selector_Inspector_Subview::KOI_key_down_using_record(KOT_Event_Record *record) {
  if (record && subview_first_character(record) == KOT_ESCAPE_CHARACTER) {
    KOT_dismiss_presented_selector();
    record->is_handled = 1;
    return 1;
  }
  return KOI_View::KOI_key_down_using_record(record);
}

KOI_View *KOT_Selector_Inspector_Subview::KOI_view_with_registration_name(KOF_String *name) {
  if (KOI_View *found = KOI_View::KOI_view_with_registration_name(name)) return found;
  // Equal lengths keep memcmp inside both strings; the match is byte for byte, so case matters.
  if (!name || !registration_name || name->length != registration_name->length) return nullptr;
  return std::memcmp(name->characters, registration_name->characters, name->length) == 0 ? this : nullptr;
}
