// The control facades: KOI_Control (target, action, enabled and
// first-responder flags, alignment, formatter, and the value vocabulary every
// control answers), the button, the matrix of cells and the box. Each
// facade object only stores what it is given; the native forms
// (kot_native_controls.h) keep the window system's values.
#pragma once

#include "toolkit/kit/koi_view.h"

// Declared but not included, since only pointers to these classes appear in this header.
class KOF_String;
class KOF_Widestring;
class KOI_Image;

// A row and a column; 0xFFFFFFFF in a field means none.
struct KOI_2D_Index {
  uint32_t index_1;  // row
  uint32_t index_2;  // column
};
// The largest 32-bit value serves as the marker because 0 is a real row and column.
constexpr uint32_t KOI_NO_INDEX = 0xFFFFFFFFu;

// Base of the button and matrix facades and of the colour well. Fields are plain storage behind
// virtual accessors, and code that acts on them should go through the accessors, as
// KOI_perform_default_action does, so that an override takes effect.
class KOI_Control : public KOI_View {
  ZQ_DECLARE_CLASS(KOI_Control)

  uint8_t KOI_is_enabled = 1;
  // Stored and returned only; no code in this class acts on it.
  uint8_t KOI_does_refuse_first_responder = 0;
  // Kept as given, without a range check.
  uint32_t KOI_text_alignment_type = 1;
  // Whoever sets the target must clear it before that object goes away: the action is sent after a
  // nil test only, which cannot detect a dead object.
  ZQ_Root *KOI_target = nullptr;     // not owned
  ZQ_Selector KOI_action = nullptr;
  // Not consulted by the value methods below, so setting one does not change what they return.
  ZQ_Root *KOI_formatter = nullptr;  // not owned

  // The narrowed return type lets new and KOF_init be chained without a cast.
  KOI_Control *KOF_init() override;
  // Static, so a subclass hides it instead of overriding it; a call through KOI_Control gives this
  // class even for a button.
  static ZQ_Class *KOI_exposed_class();
  // The largest finite double.
  static double KOI_maximum_control_value();

  // The value vocabulary: abstract here (need-to-overload report, 0 or nil).
  virtual void KOI_update_to_string_value(KOF_String *value);
  virtual void KOI_update_to_widestring_value(KOF_Widestring *value);
  virtual KOF_String *KOI_string_value();
  virtual KOF_String *KOI_utf8_string_value();
  virtual void KOI_update_to_utf8_string_value(KOF_String *value);
  virtual KOF_Widestring *KOI_widestring_value();
  // Each number form stands alone. Overriding this one leaves the unsigned, float and double forms
  // reporting and returning 0, so a subclass overrides every form its users may ask for.
  virtual int32_t KOI_integer_value();
  virtual void KOI_update_to_integer_value(int32_t value);
  virtual uint32_t KOI_unsigned_value();
  virtual void KOI_update_to_unsigned_value(uint32_t value);
  virtual float KOI_float_value();
  virtual void KOI_update_to_float_value(float value);
  virtual double KOI_double_value();
  virtual void KOI_update_to_double_value(double value);
  virtual void KOI_size_to_fit();
  virtual uint32_t KOI_control_record_type();

  // Sends the action to the target with the control when both are set.
  virtual void KOI_perform_default_action();
  // Nil: nothing. Else sets the text, then sends the action.
  virtual void KOI_perform_default_action_with_widestring(KOF_Widestring *text);
  // Sets the single pair through the virtual setters, so an overriding setter sees the change.
  virtual void KOI_append_target_action_type(ZQ_Root *target, ZQ_Selector action, uint32_t type);
  virtual void KOI_remove_target_action_type(ZQ_Root *target, ZQ_Selector action, uint32_t type);

  virtual uint8_t get_KOI_is_enabled() { return KOI_is_enabled; }
  // Only stores the flag and asks for no redraw, unlike the setter of KOT_Color_Swatch_View, which
  // also marks the view for display.
  virtual void set_KOI_is_enabled(uint8_t value) { KOI_is_enabled = value; }
  virtual uint8_t get_KOI_does_refuse_first_responder() { return KOI_does_refuse_first_responder; }
  virtual void set_KOI_does_refuse_first_responder(uint8_t value) { KOI_does_refuse_first_responder = value; }
  virtual ZQ_Root *get_KOI_target() { return KOI_target; }
  virtual void set_KOI_target(ZQ_Root *value) { KOI_target = value; }
  virtual ZQ_Selector get_KOI_action() { return KOI_action; }
  virtual void set_KOI_action(ZQ_Selector value) { KOI_action = value; }
  virtual uint32_t get_KOI_text_alignment_type() { return KOI_text_alignment_type; }
  virtual void set_KOI_text_alignment_type(uint32_t value) { KOI_text_alignment_type = value; }
  virtual ZQ_Root *get_KOI_formatter() { return KOI_formatter; }
  virtual void set_KOI_formatter(ZQ_Root *value) { KOI_formatter = value; }
};

// Holds what a button would show without drawing it or reacting to clicks. Titles and images are
// borrowed, so the caller keeps them alive for as long as they are set. The set_ methods store,
// while the KOI_update_to_ methods declared here are empty hooks for subclasses.
class KOI_Button : public KOI_Control {
  ZQ_DECLARE_CLASS(KOI_Button)

  KOF_Widestring *KOI_title = nullptr;            // not owned
  KOF_Widestring *KOI_alternate_title = nullptr;  // not owned
  KOI_Image *KOI_image = nullptr;                 // not owned
  KOI_Image *KOI_alternate_image = nullptr;       // not owned
  // Setting it sends no action and keeps any value from 0 to 255 as it is.
  uint8_t KOI_state = 0;
  uint8_t KOI_is_bordered = 0;
  uint8_t KOI_is_transparent = 0;
  uint32_t KOI_bezel_style_type = 0;
  uint32_t KOI_image_scaling_type = 0;

  KOI_Button *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();

  virtual KOF_Widestring *get_KOI_title() { return KOI_title; }
  virtual void set_KOI_title(KOF_Widestring *value) { KOI_title = value; }
  virtual KOF_Widestring *get_KOI_alternate_title() { return KOI_alternate_title; }
  virtual void set_KOI_alternate_title(KOF_Widestring *value) { KOI_alternate_title = value; }
  // Empty here, so KOI_title stays as it was; only set_KOI_title changes it.
  virtual void KOI_update_to_title_widestring(KOF_Widestring *) {}
  virtual void KOI_update_to_alternate_title_widestring(KOF_Widestring *) {}
  virtual KOI_Image *get_KOI_image() { return KOI_image; }
  virtual void set_KOI_image(KOI_Image *value) { KOI_image = value; }
  virtual KOI_Image *get_KOI_alternate_image() { return KOI_alternate_image; }
  virtual void set_KOI_alternate_image(KOI_Image *value) { KOI_alternate_image = value; }
  virtual uint8_t get_KOI_state() { return KOI_state; }
  virtual void set_KOI_state(uint8_t value) { KOI_state = value; }
  // Does not touch KOI_state: after set_KOI_state(1) and KOI_update_to_state(0), the getter still
  // gives 1.
  virtual void KOI_update_to_state(uint8_t) {}
  virtual uint8_t get_KOI_is_bordered() { return KOI_is_bordered; }
  virtual void set_KOI_is_bordered(uint8_t value) { KOI_is_bordered = value; }
  virtual uint8_t get_KOI_is_transparent() { return KOI_is_transparent; }
  virtual void set_KOI_is_transparent(uint8_t value) { KOI_is_transparent = value; }
  virtual uint32_t get_KOI_bezel_style_type() { return KOI_bezel_style_type; }
  virtual void set_KOI_bezel_style_type(uint32_t value) { KOI_bezel_style_type = value; }
  virtual uint32_t get_KOI_image_scaling_type() { return KOI_image_scaling_type; }
  virtual void set_KOI_image_scaling_type(uint32_t value) { KOI_image_scaling_type = value; }
  virtual void KOI_update_to_button_type(uint32_t) {}
};

// Starts as 0 rows by 0 columns with nothing selected. Size and selection are independent fields:
// with a length of {2, 3}, a selection of {5, 0} is stored unchecked, so a subclass that has cells
// must do its own range test.
class KOI_Matrix : public KOI_Control {
  ZQ_DECLARE_CLASS(KOI_Matrix)

  KOI_2D_Index KOI_2D_length = {0, 0};
  // Nothing in this class sends it; KOI_perform_default_action uses KOI_action.
  ZQ_Selector KOI_double_action = nullptr;
  uint8_t KOI_does_allow_empty_selection = 0;
  // Both fields carry the marker, because {0, 0} would mean the first cell.
  KOI_2D_Index KOI_selected_2D_index = {KOI_NO_INDEX, KOI_NO_INDEX};

  KOI_Matrix *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();

  virtual KOI_2D_Index get_KOI_2D_length() { return KOI_2D_length; }
  virtual void set_KOI_2D_length(KOI_2D_Index value) { KOI_2D_length = value; }
  virtual KOI_2D_Index get_KOI_selected_2D_index() { return KOI_selected_2D_index; }
  virtual void set_KOI_selected_2D_index(KOI_2D_Index value) { KOI_selected_2D_index = value; }
  // Leaves KOI_selected_2D_index unchanged; on the base class only set_KOI_selected_2D_index moves
  // the selection.
  virtual void KOI_select_entry_at_2D_index(KOI_2D_Index) {}
  // There are no cells at this level, so every index gives nil and callers have to expect it.
  virtual ZQ_Root *KOI_entry_at_2D_index(KOI_2D_Index) { return nullptr; }
  virtual void KOI_update_tool_tip_widestring_for_entry_at_2D_index(KOF_Widestring *, KOI_2D_Index) {}
  virtual ZQ_Root *KOI_selected_entry() { return nullptr; }
  // Also empty: a stored selection survives it.
  virtual void KOI_deselect_all_entries() {}
  virtual ZQ_Selector get_KOI_double_action() { return KOI_double_action; }
  virtual void set_KOI_double_action(ZQ_Selector value) { KOI_double_action = value; }
  virtual uint8_t get_KOI_does_allow_empty_selection() { return KOI_does_allow_empty_selection; }
  virtual void set_KOI_does_allow_empty_selection(uint8_t value) { KOI_does_allow_empty_selection = value; }
};

// Derives from the view and not from KOI_Control, so it has no target, action or value methods.
class KOI_Box : public KOI_View {
  ZQ_DECLARE_CLASS(KOI_Box)
  KOI_Box *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // The first subview (nil when there is none).
  virtual KOI_View *KOI_content_view();
};

// C linkage keeps the name unmangled, so the definition must carry the same linkage.
extern "C" void KOI_control_class_setup(int32_t command);
