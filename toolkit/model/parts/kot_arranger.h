// The arranger: arranges the data of several graphics together (a listing,
// a legend, a stacking of bar charts). It hangs off a graphic's source part,
// receives the graphic's data-update, edit and animation notifications and
// is found again by an identifier unique within its document. The graph
// engine subclasses it and does the arranging; the base's notifications
// do nothing.
#pragma once

#include "foundation/core/zq_root.h"

class KOT_Graphic_Master;
class KOT_Palette_Resolver;

class KOT_Arranger : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Arranger)

  // The graphic whose source part holds the arranger; not retained.
  KOT_Graphic_Master *master = nullptr;
  uint8_t needs_arranging = 1;
  // Progress word for subclasses; the base only initialises it.
  uint32_t arranger_state = 0;
  uint64_t arranger_identifier = 0;

  KOT_Arranger *KOF_init() override;
  // arranger_identifier, in hexadecimal.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The master becomes the coder's owner (when it is a graphic master).
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // Clears needs_arranging.
  virtual void KOT_arrange();
  // Takes a new identifier from the document of the view's page layer.
  virtual void HK_will_update_data();
  // The receiver when the identifier is its own, else nil.
  virtual KOT_Arranger *KOT_arranger_with_identifier(uint64_t identifier);
  virtual uint8_t KOT_supports_option(uint32_t option);
  // Whether the arranged graphic may use the editor variant; YES for
  // every variant here.
  virtual uint8_t KOT_supports_editor_variant(uint32_t variant);
  virtual uint8_t KOT_needs_data_update();
  virtual uint8_t KOT_copy_display_name_into(KOF_Widestring *name);
  virtual void HK_update_listing();
  virtual void KOT_refresh_arrangement();
  virtual void KOT_perform_data_update();
  virtual void HK_did_edit(KOT_Palette_Resolver *resolver);
  virtual void HK_did_update_data(uint32_t change);
  virtual void KOT_animation_did_step();
  // After a graph's data layers took an animation step; empty here.
  virtual void KOT_arranger_did_step();
  virtual void KOT_forget_arranger_with_identifier(uint64_t identifier);
  virtual void KOT_resolve_arranger_references(KOF_Object_Array *graphics);
  virtual void KOT_arranger_will_detach();
  // List renumbering of the arranged graphic: 0 (no refresh wanted) and
  // nothing in the base.
  virtual uint8_t KOT_will_change_list_index();
  virtual void KOT_did_change_list_indices();

  KOT_Graphic_Master *get_KOT_master() const { return master; }
  void set_KOT_master(KOT_Graphic_Master *value) { master = value; }
  uint8_t get_KOT_needs_arranging() const { return needs_arranging; }
  void set_KOT_needs_arranging(uint8_t value) { needs_arranging = value; }
  uint32_t get_KOT_arranger_state() const { return arranger_state; }
  void set_KOT_arranger_state(uint32_t value) { arranger_state = value; }
  uint64_t get_KOT_arranger_identifier() const { return arranger_identifier; }
};

extern "C" void KOT_arranger_class_setup(int32_t mode);
