// The graphic master: one graphic is a master plus up to eight parts, each
// an edit object pointing back to it. The master holds the parts by slot,
// knows the view it is shown in (its widget), the graphic that contains it
// and the graph that made it, and archives its parts. Every graphic kind of
// the graph engine subclasses it once.
#pragma once

#include "foundation/core/zq_root.h"

class KOT_Arranger;
class KOT_Edit_Object;
class KOT_Graphic_Bounds_Part;
class KOT_Graphic_Container;
class KOT_Graphic_Draw;
class KOT_Graphic_Edit;
class KOT_Graphic_Name_Part;
class KOT_Graphic_Script;
class KOT_Graphic_Source;

// Positions in a graphic kind's eleven-entry class-information record.
enum KOT_Part_Slot : uint32_t {
  KOT_SLOT_MASTER = 0,
  KOT_SLOT_SOURCE = 1,
  KOT_SLOT_DRAW = 2,
  KOT_SLOT_BOUNDS = 3,
  KOT_SLOT_NAME = 4,
  KOT_SLOT_CONTAINER = 5,
  KOT_SLOT_SCRIPT = 6,
  KOT_SLOT_EDIT = 7,
  KOT_SLOT_CONTROL = 8,
  KOT_SLOT_ATTRIBUTES = 9,
  KOT_SLOT_PUBLIC_CLASS = 10,
};

class KOT_Graphic_Master : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Graphic_Master)

  // The view master the graphic is shown in; not retained.
  ZQ_Root *widget = nullptr;
  // The graphic that contains this one (nil for a root graphic); not retained.
  KOT_Graphic_Master *owner_graphic = nullptr;
  // The graph that made this graphic as one of its layers; not retained.
  KOT_Graphic_Master *owning_graph = nullptr;
  uint32_t list_index = 0xFFFFFFFFu;
  // The parts, slots 3, 4, 1, 2, 5, 6, 8, 7 in that order.
  KOT_Graphic_Bounds_Part *bounds_part = nullptr;
  KOT_Graphic_Name_Part *name_part = nullptr;
  KOT_Graphic_Source *source_part = nullptr;
  KOT_Graphic_Draw *draw_part = nullptr;
  KOT_Graphic_Container *container_part = nullptr;
  KOT_Graphic_Script *script_part = nullptr;
  KOT_Edit_Object *control_part = nullptr;
  KOT_Graphic_Edit *edit_part = nullptr;
  uint8_t is_active = 1;
  // A transient copy made by the scripting interface; not archived.
  uint8_t is_transient = 0;
  // Written when the list that holds it is archived; not archived itself.
  uint8_t is_archivable = 1;

  KOT_Graphic_Master *KOF_init() override;
  // As KOF_init, then the owner and the owner's widget.
  virtual KOT_Graphic_Master *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner);
  // The owner becomes the coder's owner; under a graphic attachment (the
  // coder's context object) the widget and owning graph are the
  // attachment's; then the archive is read.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
  // Takes the new owner and its widget; the engine's masters then re-bind
  // their draw part.
  virtual void KOT_move_to_owner_graphic(KOT_Graphic_Master *owner);

  // list_index, is_active, then the eight parts.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // The name part's entries under the view's widget-standard / widget-
  // preferred class-name identifiers; nil without a widget or name table.
  KOF_String *KOF_archive_class_name_for_coder(KOF_Keyed_Coder *coder) override;
  KOF_String *KOF_archive_preferred_class_name_for_coder(KOF_Keyed_Coder *coder) override;

  // Forwarders to the source part's arranger; nothing without one.
  // Containers override them to reach their children too. The look-up by
  // identifier answers whatever object of the page carries the document
  // identifier: an arranger, or a table that a data-table graphic holds
  // (listings find their tables this way), hence an object, not an arranger.
  virtual ZQ_Root *KOT_arranger_with_identifier(uint64_t identifier);
  virtual void KOT_resolve_arranger_references(KOF_Object_Array *graphics);
  virtual void HK_will_update_data();
  virtual void HK_did_update_data(uint32_t change);

  // The part in a slot (1 to 8), nil for other slots.
  KOT_Edit_Object *KOT_part_for_slot(uint32_t slot) const;
  // Stores a part in its slot as the slot's setter does; a part that is
  // not of the slot's class, or a slot that holds no part, is refused
  // with a report (answering NO, the caller keeps its reference).
  uint8_t KOT_set_part_for_slot(uint32_t slot, KOT_Edit_Object *part);

  ZQ_Root *get_KOT_widget() const { return widget; }
  void set_KOT_widget(ZQ_Root *value) { widget = value; }
  KOT_Graphic_Master *get_KOT_owner_graphic() const { return owner_graphic; }
  void set_KOT_owner_graphic(KOT_Graphic_Master *value) { owner_graphic = value; }
  KOT_Graphic_Master *get_KOT_owning_graph() const { return owning_graph; }
  void set_KOT_owning_graph(KOT_Graphic_Master *value) { owning_graph = value; }
  uint32_t get_KOT_list_index() const { return list_index; }
  void set_KOT_list_index(uint32_t value) { list_index = value; }
  // The part setters store the part as given: the master releases it at
  // its end when its is_owned flag is set.
  KOT_Graphic_Bounds_Part *get_KOT_bounds_part() const { return bounds_part; }
  void set_KOT_bounds_part(KOT_Graphic_Bounds_Part *value);
  KOT_Graphic_Name_Part *get_KOT_name_part() const { return name_part; }
  void set_KOT_name_part(KOT_Graphic_Name_Part *value);
  KOT_Graphic_Source *get_KOT_source_part() const { return source_part; }
  void set_KOT_source_part(KOT_Graphic_Source *value);
  KOT_Graphic_Draw *get_HK_draw_part() const { return draw_part; }
  void set_KOT_draw_part(KOT_Graphic_Draw *value);
  KOT_Graphic_Container *get_KOT_container_part() const { return container_part; }
  void set_KOT_container_part(KOT_Graphic_Container *value);
  KOT_Graphic_Script *get_KOT_script_part() const { return script_part; }
  void set_KOT_script_part(KOT_Graphic_Script *value);
  KOT_Edit_Object *get_KOT_control_part() const { return control_part; }
  void set_KOT_control_part(KOT_Edit_Object *value);
  KOT_Graphic_Edit *get_KOT_edit_part() const { return edit_part; }
  void set_KOT_edit_part(KOT_Graphic_Edit *value);
  uint8_t get_KOT_is_active() const { return is_active; }
  void set_KOT_is_active(uint8_t value) { is_active = value; }
  uint8_t get_KOT_is_transient() const { return is_transient; }
  void set_KOT_is_transient(uint8_t value) { is_transient = value; }
  // Whether the graphic list's encoder writes the graphic (default 1).
  uint8_t get_KOT_is_archived() const { return is_archivable; }
  void set_KOT_is_archived(uint8_t value) { is_archivable = value; }
  uint8_t get_KOT_is_saved() const { return get_KOT_is_archived(); }
  void set_KOT_is_saved(uint8_t value) { set_KOT_is_archived(value); }
  uint8_t get_KOT_is_archivable() const { return get_KOT_is_archived(); }
  void set_KOT_is_archivable(uint8_t value) { set_KOT_is_archived(value); }

 protected:
  ~KOT_Graphic_Master() override;

 private:
  // Bit n set: the master holds a reference to the part in slot n that the
  // coder handed it while decoding, released at the end even when the
  // part's is_owned flag is clear. A setter clears its slot's bit.
  uint16_t decoded_references_ = 0;
  KOT_Edit_Object **slot_field(uint32_t slot);
  void decode_slot(KOF_Keyed_Coder *coder, uint32_t slot, KOF_String *key);
};

// Class set-up: with 1 builds the key table once.
extern "C" void KOT_graphic_master_class_setup(int32_t mode);
