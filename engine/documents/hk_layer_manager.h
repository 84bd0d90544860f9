// The record of one page of a graphic document: up to 32 overlay slots of
// layer graphics, their visibility, the document links through which
// overlays are stored in files of their own, and the active overlay's
// index. The root layer view reads the three arrays when it shows the
// page.
#pragma once

#include "toolkit/documents/kot_document_link.h"

class KOF_Object_Array;
class KOF_Unsigned_Array;

// Overlay slots of a new page (slot 0 stands for the root layer).
inline constexpr uint32_t HK_OVERLAY_SLOT_COUNT = 32;
// The highest overlay index an archive may name: a larger one is refused
// with a report before any array is sized by it.
inline constexpr uint32_t HK_OVERLAY_INDEX_LIMIT = 1023;
// The file an overlay stored in a book is written to, inside its folder.
inline constexpr const char *HK_OVERLAY_FILE_NAME = "main_layer.zqidefinition";

class HK_Layer_Manager : public KOT_Layer_Manager {
  ZQ_DECLARE_CLASS(HK_Layer_Manager)

  ZQ_Root *root_layer = nullptr;                   // not retained
  KOF_Unsigned_Array *overlay_visibility = nullptr;  // owned; non-zero = visible
  uint32_t active_overlay_index = 1;
  KOF_Object_Array *overlay_sources = nullptr;  // owned, holds its links itself
  KOF_Object_Array *overlays = nullptr;         // owned, holds its layers itself

  HK_Layer_Manager *KOF_init() override;
  // The base's initialisation with the document, then 32 empty slots,
  // slot 1 visible and active.
  HK_Layer_Manager *KOT_init_with_document(ZQ_Root *new_document) override;

  // Makes the layer's slot the active overlay (and visible); a layer that
  // is in no slot is reported and ignored.
  void KOTN_activate_overlay(ZQ_Root *layer);
  // Every overlay's edit state reset; the root layer becomes the active
  // overlay layer.
  void KOTN_reset_overlays();
  // Whether any overlay holds a graphic (a page without any is not written).
  uint8_t KOTN_has_content() override;
  // Graphics over all overlays; printable ones over the visible overlays.
  uint32_t get_KOTN_graphic_count();
  uint32_t get_KOT_graphic_count() { return get_KOTN_graphic_count(); }
  uint32_t get_KOTN_printable_graphic_count();
  // What printing counts a page by: its printable graphics over the
  // visible overlays (a page without any prints nothing).
  uint32_t KOTN_visible_nested_graphic_count() override { return get_KOTN_printable_graphic_count(); }
  // The request to every overlay's edit part; the sum of the answers.
  uint32_t KOT_history_command_count(uint32_t command, uint32_t count) override;

  ZQ_Root *get_HK_root_layer() const { return root_layer; }
  void set_HK_root_layer(ZQ_Root *value) { root_layer = value; }
  KOF_Unsigned_Array *get_HK_overlay_visibility() const { return overlay_visibility; }
  uint32_t get_HK_active_layer_index() const { return active_overlay_index; }
  void set_HK_active_layer_index(uint32_t value) { active_overlay_index = value; }
  KOF_Object_Array *get_HK_overlay_sources() const { return overlay_sources; }
  KOF_Object_Array *get_HK_overlays() const { return overlays; }
  // The number of overlay slots.
  uint32_t get_HK_overlay_slot_count() const;

  // overlay_note, overlays_linked, overlay_link, overlay_layer,
  // overlay_visibility, active_overlay (the indexed keys take "_" and the
  // slot number).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Layer_Manager() override;

 private:
  void make_slots();
  // Grows the arrays to hold `count` slots (never shrinks them).
  void grow_slots(uint32_t count);
};

extern "C" void HK_layer_manager_class_setup(int32_t mode);
