// The cell facades: KOI_Cell (state, flags, image, target, action, tag and
// the value vocabulary, which the facade object answers with nothing),
// KOI_Action_Cell, KOI_Button_Cell and KOI_Text_Field_Cell.
#pragma once

#include "toolkit/kit/koi_object.h"
#include "toolkit/coding/kot_coded_values.h"

class KOF_String;
class KOF_Widestring;
class KOI_Image;
class KOI_View;

// Properties such as state, image and tag are stored, but the value methods keep nothing: after
// KOI_update_to_integer_value(5), KOI_integer_value() still answers 0. A subclass that holds a
// value has to override both the reading and the updating method.
class KOI_Cell : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Cell)

  uint8_t KOI_state = 0;
  // Starts at 0, so a new cell counts as disabled until set_KOI_is_enabled(1) is called.
  uint8_t KOI_is_enabled = 0;
  uint8_t KOI_does_refuse_first_responder = 0;
  uint8_t KOI_does_have_a_border = 0;
  KOI_Image *KOI_image = nullptr;  // not owned
  // Stored without a retain, like the image: whoever sets it must keep it alive, or set nil before
  // it goes away.
  ZQ_Root *KOI_target = nullptr;   // not owned
  ZQ_Selector KOI_action = nullptr;
  uint32_t KOI_tag = 0;

  KOI_Cell *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();

  virtual void KOI_empty() {}
  // Answers nil, not an empty string, so callers have to test the result before using it.
  virtual KOF_String *KOI_string_value() { return nullptr; }
  virtual void KOI_update_to_string_value(KOF_String *) {}
  virtual KOF_Widestring *KOI_widestring_value() { return nullptr; }
  virtual void KOI_update_to_widestring_value(KOF_Widestring *) {}
  virtual int32_t KOI_integer_value() { return 0; }
  virtual void KOI_update_to_integer_value(int32_t) {}
  virtual uint32_t KOI_unsigned_value() { return 0; }
  virtual void KOI_update_to_unsigned_value(uint32_t) {}
  virtual float KOI_float_value() { return 0; }
  virtual void KOI_update_to_float_value(float) {}
  virtual double KOI_double_value() { return 0; }
  virtual void KOI_update_to_double_value(double) {}
  virtual void KOI_draw_with_frame_in_view(KOT_Rectangle, KOI_View *) {}
  // The size the cell needs to show its contents; the plain cell needs none.
  virtual KOT_Point KOI_cell_size() { return {0, 0}; }

  // The accessors are virtual so that a subclass may keep a property elsewhere; reading the fields
  // directly would bypass such an override.
  virtual uint8_t get_KOI_state() { return KOI_state; }
  // The byte is stored as given, without being reduced to 0 or 1, so 2 reads back as 2.
  virtual void set_KOI_state(uint8_t value) { KOI_state = value; }
  virtual uint8_t get_KOI_is_enabled() { return KOI_is_enabled; }
  virtual void set_KOI_is_enabled(uint8_t value) { KOI_is_enabled = value; }
  virtual uint8_t get_KOI_does_refuse_first_responder() { return KOI_does_refuse_first_responder; }
  virtual void set_KOI_does_refuse_first_responder(uint8_t value) { KOI_does_refuse_first_responder = value; }
  virtual uint8_t get_KOI_does_have_a_border() { return KOI_does_have_a_border; }
  virtual void set_KOI_does_have_a_border(uint8_t value) { KOI_does_have_a_border = value; }
  virtual KOI_Image *get_KOI_image() { return KOI_image; }
  virtual void set_KOI_image(KOI_Image *value) { KOI_image = value; }
  virtual ZQ_Root *get_KOI_target() { return KOI_target; }
  virtual void set_KOI_target(ZQ_Root *value) { KOI_target = value; }
  virtual ZQ_Selector get_KOI_action() { return KOI_action; }
  // Only records the selector; nothing in these classes sends it to the target.
  virtual void set_KOI_action(ZQ_Selector value) { KOI_action = value; }
  virtual uint32_t get_KOI_tag() { return KOI_tag; }
  virtual void set_KOI_tag(uint32_t value) { KOI_tag = value; }
};

// Adds no behaviour of its own and serves as the common parent of the button and text field cells.
class KOI_Action_Cell : public KOI_Cell {
  ZQ_DECLARE_CLASS(KOI_Action_Cell)
  KOI_Action_Cell *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Button_Cell : public KOI_Action_Cell {
  ZQ_DECLARE_CLASS(KOI_Button_Cell)

  KOI_Image *KOI_alternate_image = nullptr;  // not owned

  KOI_Button_Cell *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  virtual KOI_Image *get_KOI_alternate_image() { return KOI_alternate_image; }
  virtual void set_KOI_alternate_image(KOI_Image *value) { KOI_alternate_image = value; }
  // Ignores the type, so state, border and images stay as they were unless a subclass overrides
  // this.
  virtual void KOI_update_to_button_type(uint32_t) {}
};

class KOI_Text_Field_Cell : public KOI_Action_Cell {
  ZQ_DECLARE_CLASS(KOI_Text_Field_Cell)
  KOI_Text_Field_Cell *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};
