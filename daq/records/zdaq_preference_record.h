// The base of every acquisition setting record: an archived object with an
// owner (not retained), defaults, derived values and a deep copy. Each
// record class writes its superclass's keys first, then its own in its key
// table's order, skipping values equal to their defaults; arrays and lists
// are always written and are decoded into the record's own objects.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOF_String_List;
class KOF_Keyed_Coder;

class ZDAQ_DAQ_Preference_Record : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Preference_Record)

 public:
  // The object that holds the record (the preferences archive, a meta
  // device record's owner), nil for working copies. Not retained.
  ZQ_Root *owner = nullptr;

  // The key table: the one placeholder key, never written.
  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Preference_Record *KOF_init() override;
  // Designated initialiser: stores the owner and makes the record's
  // arrays and lists (subclasses extend it).
  virtual ZDAQ_DAQ_Preference_Record *ZDAQ_init_with_owner(ZQ_Root *new_owner);
  // Every stored field back to its default (the arrays stay, emptied or refilled).
  virtual void ZDAQ_set_defaults();
  // Recomputes the fields derived from the stored ones.
  virtual void ZDAQ_update_derived_values();
  // Copies the stored values of a record of the same class into the
  // receiver's own fields and arrays; another class copies nothing.
  virtual void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record);
  // Class operation: a new record of this class, owner nil, at its
  // defaults with derived values updated. The base ignores the template.
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  // Class operation: a new record of this class at its defaults. Every
  // record class that makes its own kind declares it beside its
  // ZDAQ_new_record_like, so the class it is sent to is the class made.
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  // Copies the stored values of a record of the same class (ZDAQ_copy_from).
  void ZDAQ_copy_values_from(ZDAQ_DAQ_Preference_Record *record) { ZDAQ_copy_from(record); }

  ZQ_Root *get_ZDAQ_owner() const { return owner; }
  void set_ZDAQ_owner(ZQ_Root *new_owner) { owner = new_owner; }

  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // The coder's owner becomes the record's owner; defaults, decode, derived values.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
};

// The record's class, made and initialised through the run time's factory
// (a new record with the given owner, at +1, not yet at its defaults).
ZDAQ_DAQ_Preference_Record *ZDAQ_make_record_of_class(const ZQ_Class *cls, ZQ_Root *owner);

// Keeps one preferences archive for code that has no other way to reach
// it. The setter retains the archive and the holder releases it when
// destroyed, so the holder releases only what it retained.
class ZDAQ_DAQ_Preferences_Holder : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Preferences_Holder)

 public:
  ZQ_Root *preferences_archive = nullptr;

  ZDAQ_DAQ_Preferences_Holder *KOF_init() override;
  ZQ_Root *get_ZDAQ_preferences_archive() const { return preferences_archive; }
  // Retains the archive; a previous one is released.
  void set_ZDAQ_preferences_archive(ZQ_Root *archive);

  // Class operations: the holder list (made on first registration) and
  // the shared holder (not retained; none until set).
  static void ZDAQ_register_holder(ZDAQ_DAQ_Preferences_Holder *holder);
  static ZDAQ_DAQ_Preferences_Holder *get_ZDAQ_shared_holder();
  static void set_ZDAQ_shared_holder(ZDAQ_DAQ_Preferences_Holder *holder);
  // How many holders are registered (for the owners' checks).
  static uint32_t get_ZDAQ_registered_holder_count();

 protected:
  ~ZDAQ_DAQ_Preferences_Holder() override;
};

// One-time set-up of the base record's and the holder's class (mode 1).
void ZDAQ_preference_record_class_setup(int32_t mode);
