/*
 * Turns the first byte of a text into a command-key event and feeds such events to the view's
 * key-equivalent handling.
 */
#include "pageview/charts/quorvel_code_view.h"

#include "toolkit/kit/kot_event_record.h"

ZQ_DEFINE_CLASS(QuorvelCodeView, HK_Graphic_View, {}, {})

KOT_Event_Record *QuorvelCodeView::QC_user_record_for_key_equivalent_c_string(const char *text) {
  if (!text || !*text) return nullptr;
  // The cast stops sign extension: byte 0xE9 becomes 233, not 0xFFFFFFE9.
  const uint32_t character = uint8_t(text[0]);
  return (new KOT_Event_Record)
      ->KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(
          KOT_EVENT_KEY_DOWN, KOT_COMMAND_KEY_MASK, character, character, 0, 0);
}

uint8_t QuorvelCodeView::QC_perform_key_equivalent_with_user_record(KOT_Event_Record *record) {
  if (!record) return 0;
  return KOT_perform_key_equivalent_with_record(record);
}
