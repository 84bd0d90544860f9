// The class-information record of a graphic kind: eleven class names, one
// per slot of the part model, and the bundle of the kind's resources. The
// record resolves its names once, when it is built, and is the one way a
// graphic is created part by part: it makes the master, installs the parts,
// attaches the attributes record to a draw part and the public object to a
// graphic. Names are bound at run time, so a kind may name classes of
// other libraries and goes without them when they are absent.
#pragma once

#include "toolkit/model/parts/kot_class_information.h"

class KOF_String;
class KOT_Graphic_Draw;
class KOT_Graphic_Master;

// One entry of the construction table: name characters and length. An
// entry whose length is 0 is empty, whatever its pointer.
struct HK_Class_Name_Entry {
  const char *characters;
  int32_t length;
};

// A slot that names a class no library defines, such as the control part
// of most kinds: the slot resolves to nothing and the kind has no such part.
// The name is written as a name; its text (and length) are made from it.
#define HK_UNDEFINED_CLASS_TEXT(Name) #Name
#define HK_UNDEFINED_CLASS(Name) {HK_UNDEFINED_CLASS_TEXT(Name), int32_t(sizeof(#Name) - 1)}

// The number of entries of a construction table.
constexpr int32_t HK_CLASS_INFORMATION_COUNT = 11;

// Which attributes record HK_attach_attributes_to: makes.
enum HK_Attributes_Type : uint32_t {
  HK_ATTRIBUTES_NONE = 0,
  HK_ATTRIBUTES_PLAIN = 1,
  HK_ATTRIBUTES_STYLE = 2,
  HK_ATTRIBUTES_IMAGE_BOUNDS = 3,
  HK_ATTRIBUTES_FROM_RECORD = 10001,
};

class HK_Class_Information : public KOT_Class_Information_Interface {
  ZQ_DECLARE_CLASS(HK_Class_Information)

  uint32_t attributes_type = HK_ATTRIBUTES_FROM_RECORD;
  KOF_String *bundle_name = nullptr;                      // owned
  KOF_String *names[HK_CLASS_INFORMATION_COUNT] = {};     // owned, by slot
  ZQ_Class *classes[HK_CLASS_INFORMATION_COUNT] = {};     // by slot
  // The run mode and the control-part switch as they were when the record
  // was built: whether its graphics get edit and control parts, for the
  // record's whole life.
  uint8_t makes_edit_parts = 0;
  uint8_t makes_control_parts = 0;

  // Empty record: attributes type 10001, no names, no classes.
  HK_Class_Information *KOF_init() override;
  // Builds the record from a table of `count` entries (11) and the bundle
  // name; a wrong count is reported and leaves the record empty.
  HK_Class_Information *HK_init_with_count_class_names_bundle_length(int32_t count,
                                                                      const HK_Class_Name_Entry *table,
                                                                      const char *bundle, int32_t bundle_length);
  // The same under its short name (the table and the bundle name follow the
  // count and the class names unlabelled).
  HK_Class_Information *HK_init_with_count_class_names(int32_t count, const HK_Class_Name_Entry *table,
                                                       const char *bundle, int32_t bundle_length) {
    return HK_init_with_count_class_names_bundle_length(count, table, bundle, bundle_length);
  }

  // New graphics (the caller owns them); nil when the record has no master
  // class. The basic forms install only bounds, name, source and draw parts.
  KOT_Graphic_Master *HK_new_graphic_with_parent(KOT_Graphic_Master *parent);
  KOT_Graphic_Master *HK_new_graphic_with_widget(ZQ_Root *widget);
  KOT_Graphic_Master *HK_new_basic_graphic_with_parent(KOT_Graphic_Master *parent);
  KOT_Graphic_Master *HK_new_basic_graphic_with_widget(ZQ_Root *widget);
  // Bounds, name, source, draw; unless basic-only container, script, edit,
  // control: each slot with a class gets one new part.
  void HK_install_parts_in_basic_only(KOT_Graphic_Master *master, uint8_t basic_only) override;
  // Makes the draw part's attributes record by the attributes type.
  void HK_attach_attributes_to(KOT_Graphic_Draw *draw_part);
  // Makes the graphic's public object once, keeping its edit part's drag
  // type as it was.
  void HK_attach_public_object(KOT_Graphic_Master *graphic);

  // Twelve string keys, the bundle first.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // Reads the twelve names only: nothing is resolved, attributes type 0.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_attributes_type() const { return attributes_type; }
  void set_HK_attributes_type(uint32_t value) { attributes_type = value; }
  KOF_String *get_HK_bundle_name() const { return bundle_name; }
  KOF_String *get_HK_master_class_name() const { return names[0]; }
  KOF_String *get_HK_source_class_name() const { return names[1]; }
  KOF_String *get_HK_draw_class_name() const { return names[2]; }
  KOF_String *get_HK_bounds_class_name() const { return names[3]; }
  KOF_String *get_HK_name_part_class_name() const { return names[4]; }
  KOF_String *get_HK_container_class_name() const { return names[5]; }
  KOF_String *get_HK_script_class_name() const { return names[6]; }
  KOF_String *get_HK_edit_class_name() const { return names[7]; }
  KOF_String *get_HK_control_class_name() const { return names[8]; }
  KOF_String *get_HK_attributes_class_name() const { return names[9]; }
  KOF_String *get_HK_public_class_name() const { return names[10]; }
  ZQ_Class *get_HK_master_class() const { return classes[0]; }
  ZQ_Class *get_HK_source_class() const { return classes[1]; }
  ZQ_Class *get_HK_draw_class() const { return classes[2]; }
  ZQ_Class *get_HK_bounds_class() const { return classes[3]; }
  ZQ_Class *get_HK_name_part_class() const { return classes[4]; }
  ZQ_Class *get_HK_container_class() const { return classes[5]; }
  ZQ_Class *get_HK_script_class() const { return classes[6]; }
  // The edit class exists only when the record was built in a non-zero run
  // mode, the control class only when control parts were enabled then.
  ZQ_Class *get_HK_edit_class() const { return slot_in_use(7) ? classes[7] : nullptr; }
  ZQ_Class *get_HK_control_class() const { return slot_in_use(8) ? classes[8] : nullptr; }
  ZQ_Class *get_HK_attributes_class() const { return classes[9]; }
  ZQ_Class *get_HK_public_class() const { return classes[10]; }

 protected:
  ~HK_Class_Information() override;

 private:
  // Whether the slot takes part under the run mode and control switch the
  // record was built with (every other slot always does).
  bool slot_in_use(uint32_t slot) const;
  KOT_Graphic_Master *new_graphic(KOT_Graphic_Master *parent, ZQ_Root *widget, uint8_t basic_only);
};

// A record built from a constant table with the bundle "Quorvel_HK" (the
// per-class initialisers of the engine's masters use it).
HK_Class_Information *HK_new_engine_class_information(const HK_Class_Name_Entry *table);
// The kind's record for the run mode of the moment: one record per table
// and per kind of run mode (0, or editing) and control-part setting, made
// on first use and kept for the life of the process. A record leaves out
// the edit class in run mode 0, so a kind first made by a run-time-only
// user must not deny its edit part to later editing users.
HK_Class_Information *HK_engine_class_information_for_run_mode(const HK_Class_Name_Entry *table);
// The same for records made otherwise: `identity` names the record (it
// must stay valid for the life of the process) and `make` builds it from
// the identity under the run mode of the moment.
HK_Class_Information *HK_class_information_for_run_mode(const void *identity,
                                                        HK_Class_Information *(*make)(const void *identity));

// Class set-up: with 1 sets up the coders and the public-class table, the
// key table and the default classes, once.
extern "C" void HK_class_information_class_setup(int32_t mode);
