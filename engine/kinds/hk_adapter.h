// The adapter kind: a rectangle whose frame places a live interface view
// of a named class on the page (a text field, a secure text field, a label
// or a scroll text view). The edit part colours text views for highlight
// and emphasis and validates what users type through the field's
// formatter and an optional delegate, with a caution alert of fixed
// wording; the script part registers the graphic as a control.
//
// Class names come from documents and archives, so only the four text
// classes (and the classes they expose) are ever made; any other name
// makes no view, draws the rectangle and writes one report.
#pragma once

#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_widget_controller.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_pdf_device.h"
#include "toolkit/kit/koi_text_field.h"

#include <string>

class KOF_String;
class KOF_Widestring;
class KOI_View;
class KOT_Page_Layer;

// View modes of the source.
enum HK_Adapter_View_Mode : uint32_t {
  HK_ADAPTER_NO_VIEW = 0,
  HK_ADAPTER_NAMED_CLASS = 1,
  HK_ADAPTER_EXPOSED_CLASS = 2,  // the class the named facade exposes
};

// Validation codes: below the warning codes an entry is valid; the one
// warning that still lets the user enter the value.
inline constexpr uint32_t HK_ADAPTER_FIRST_WARNING_CODE = 100;
inline constexpr uint32_t HK_ADAPTER_ENTER_ANYWAY_CODE = 101;

// Whether the class is one an adapter may make: the text field, secure
// text field, label and scroll text view facades and the classes they
// expose.
bool HK_adapter_may_make_class(ZQ_Class *cls);
// The class an adapter makes for the name and mode (nil: none may be
// made).
ZQ_Class *HK_adapter_view_class_for(KOF_String *name, uint32_t mode);

class HK_Adapter_Source : public HK_Rectangle_Source {
  ZQ_DECLARE_CLASS(HK_Adapter_Source)

  // Fields in their fixed order.
  KOF_String *view_class_name = nullptr;  // owned, capacity 48
  uint32_t view_mode = HK_ADAPTER_NO_VIEW;

  HK_Adapter_Source *KOT_init_with_master(ZQ_Root *master) override;

  // view_class_name, view_mode after the rectangle source's keys. A view
  // mode of 0 read with the name of a class an adapter may make becomes 2
  // when the class exposes another, else 1.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOF_String *get_HK_view_class_name() const { return view_class_name; }
  // Replaces the owned string's content (nil empties it); takes effect at
  // the next view sync.
  void set_HK_view_class_name(KOF_String *name);
  uint32_t get_HK_view_mode() const { return view_mode; }
  void set_HK_view_mode(uint32_t mode) { view_mode = mode; }
  // The inspector's names for the class name and the view mode.
  KOF_String *get_HK_adapter_class_name() const { return view_class_name; }
  uint32_t get_HK_adapter_kind() const { return view_mode; }
  void set_HK_adapter_kind(uint32_t mode) { view_mode = mode; }

 protected:
  ~HK_Adapter_Source() override;
};

class HK_Adapter_Draw : public HK_Rectangle_Draw, public HK_Hit_Test_Drawing_Interface {
  ZQ_DECLARE_CLASS(HK_Adapter_Draw)

  KOI_View *adapter_value = nullptr;  // the live view; the host view owns it
  KOT_Page_Layer *view_page = nullptr;  // the page the view was made for; not owned

  HK_Adapter_Draw *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();

  // Makes, moves or removes the view: moved to the frame while the name
  // and mode ask for one; made in the page's host view when there is none
  // yet (never in documents of type 5 or 500); removed otherwise.
  virtual void HK_sync_adapter_view();
  void HK_update_adapted_view() { HK_sync_adapter_view(); }
  // The rectangle's pull, then the view sync.
  void HK_pull_source_data() override;
  // The plain rectangle.
  virtual void HK_draw_shape_in_context(ZQ_Root *context);
  // With a view (and the graphic not focused for editing) the context
  // paints the view for the graphic; otherwise the rectangle.
  void HK_draw_in_context(ZQ_Root *context) override;
  // What the hit-test context asks for: the plain rectangle.
  void KOT_draw_for_hit_test(ZQ_Root *context) override;
  // The page forgets the graphic, the view leaves its superview and the
  // reference is cleared.
  virtual void HK_remove_adapter_view();

  KOI_View *get_HK_adapter_value() const { return adapter_value; }
  void set_HK_adapter_value(KOI_View *value);

 protected:
  ~HK_Adapter_Draw() override;

 private:
  // The name last refused, reported once.
  std::string refused_name_;
  uint8_t drawing_shape_ = 0;
};

class HK_Adapter_Edit : public HK_Rectangle_Edit, public KOT_Adapter_Edit_Part_Protocol {
  ZQ_DECLARE_CLASS(HK_Adapter_Edit)

  // Fields in their fixed order.
  ZQ_Root *adapter_delegate = nullptr;  // not owned: asked after the formatter
  ZQ_Root *delegate_control = nullptr;  // not owned: handed to the delegate in the view's place
  uint32_t shown_validation_code = 0;   // of the alert shown now, 0 when none
  // The field's text the Revert answer puts back: taken when editing
  // begins and after each valid entry; owned.
  KOF_Widestring *revert_text = nullptr;

  static HK_Kind_Descriptor *HK_kind_descriptor();
  static KOF_String_List *get_KOF_key_table();

  // Highlight style 0: nothing. 1 keeps the current highlight; the
  // emphasis is cleared; a text view gets a dark background and white
  // text for 4, else a white background and black text. Answers whether
  // the view changed.
  uint8_t HK_set_highlight(uint32_t value) override;
  // Highlight style 101, 1 and the current emphasis: nothing. A text view
  // gets a pink background for 7 and a yellow one for 4.
  uint8_t HK_set_emphasis(uint32_t value) override;
  // The rectangle's tests.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  // The base, then the view goes.
  void KOT_deactivate() override;
  // The kind's title, " Prototypes", the graphic's name or else the class
  // name in brackets, and the widget name after " ; ".
  void HK_prototypes_menu_title(KOF_Widestring *title) override;
  // Whether the layer editor focuses this graphic for editing.
  virtual uint8_t get_KOT_is_focused();

  // Checks an entry (nil: editing begins, any alert goes); 1 accepts,
  // 0 refuses.
  virtual uint8_t HK_validate_entry(KOF_Widestring *text);
  // The alert's answer (its callback record; nil: Revert).
  virtual void HK_validation_alert_did_end(ZQ_Root *record);
  // What the text field asks.
  uint8_t KOT_validate_entered_text(KOF_Widestring *text) override;

  ZQ_Root *get_HK_adapter_delegate() const { return adapter_delegate; }
  void set_HK_adapter_delegate(ZQ_Root *value) { adapter_delegate = value; }
  ZQ_Root *get_HK_adapter_delegate_control() const { return delegate_control; }
  void set_HK_adapter_delegate_control(ZQ_Root *value) { delegate_control = value; }
  uint32_t get_HK_shown_validation_code() const { return shown_validation_code; }

 protected:
  ~HK_Adapter_Edit() override;

 private:
  KOI_View *adapter_view() const;
  // The view when its class is one of the four text classes.
  KOI_View *text_view() const;
  KOT_Page_Layer *page() const;
  void dismiss_selectors() const;
  void keep_revert_text();
  void enter_value();
  void revert_value();
};

class HK_Adapter_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(HK_Adapter_Script_Part)

  // The registry connects the adapter graphic as a control under the name.
  virtual void KOT_connect_to_registry_named(ZQ_Root *registry, KOF_String *name);
  // The same with the page's component registry, when there is one.
  virtual void KOT_connect_named(KOF_String *name);
  // Registering through the widget controller registers a control too.
  void HK_connect_to_registry_name(ZQ_Root *registry, KOF_String *name) override;
  // The base, then the draw part syncs its view.
  void KOT_will_run_program() override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Adapter_Graphic : public HK_Graphic_Master, public HK_Adapter_View_Protocol {
  ZQ_DECLARE_CLASS(HK_Adapter_Graphic)

  static HK_Class_Information *HK_class_information();
  HK_Adapter_Graphic *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();

  // What the view drawing device reads.
  KOT_Point get_HK_adapter_origin() override;
  KOI_View *get_HK_adapter_value() override;
};

extern "C" void HK_adapter_class_setup(int32_t phase);
