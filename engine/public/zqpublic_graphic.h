// The public face of engine graphics: ZQPUBLIC_Graphic stands for one
// graphic (scripts and applications move, rotate, hide, colour and recur
// it and get its hit, hover and drag hooks), ZQPUBLIC_Layer for a layer,
// whose edit part takes it as event qualifier: it turns the raw mouse
// events into the hooks of the public objects of the graphics under the
// pointer. A public object lives in its graphic's script part (one per
// graphic) and does nothing once its graphic is gone (`remove`).
#pragma once

#include <cstddef>

#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_public_object_interface.h"
#include "toolkit/model/public/zqpublic_state.h"

class HK_Graphic_List;
class KOF_String;
class KOT_Event_Record;
class KOT_Graphic_Master;
class KOT_Page_Layer;

// The hooks a public layer calls on the public objects inside it.
class ZQPUBLIC_Graphic_Event_Qualifier_Protocol : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Graphic_Event_Qualifier_Protocol)

  ZQ_Root *control_behavior = nullptr;  // owned

  virtual ZQ_Root *get_HK_control_behavior();
  virtual void set_HK_control_behavior(ZQ_Root *behaviour);
  virtual void retrieveHitParameters();
  virtual void performHit();
  virtual void performUnhit();
  virtual void performHover();
  virtual void performUnhover();
  virtual void performDragged();

 protected:
  ~ZQPUBLIC_Graphic_Event_Qualifier_Protocol() override;
};

// The deepest recursion copy `recur` makes: a graphic whose recursion
// count has reached it makes no further copy, so a program that recurs
// without a condition of its own stops there instead of nesting runs
// until the stack runs out.
constexpr uint32_t HK_MAXIMUM_RECURSION_COUNT = 64;

class ZQPUBLIC_Graphic : public ZQPUBLIC_State,
                         public HK_Public_Object_Interface,
                         public HK_Public_Graphic_Interface,
                         public HK_Event_Qualifier_Protocol {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Graphic)

  // Field names as programs read them.
  uint32_t forward_mode = 0;
  ZQ_Root *control_behavior = nullptr;  // owned
  uint32_t hitIndex = 0xFFFFFFFFu;
  double hitXValue = 0;
  double hitYValue = 0;
  KOF_String *hitTitle = nullptr;    // owned
  KOF_String *hitMessage = nullptr;  // owned
  uint32_t selectorType = 1;
  uint8_t doesProcessHit = 1;
  uint8_t didDrag = 0;

  ZQPUBLIC_Graphic *KOF_init() override;
  ZQPUBLIC_Graphic *init_HK_with_master(ZQ_Root *master) override;
  // The title the class's initialiser puts into hitTitle.
  virtual const char *HK_public_title();

  // A trap qualifier for a graphic with an arranger, a graphic trap
  // qualifier for a draggable one, else none; once.
  void HK_ensure_event_qualifier() override;
  // A new engine graphic of the class's kind under the parent (nil here).
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  // A new graphic of the class's kind just before the context's graphic in
  // its owner's list (registered in the owner's content index), with its
  // public object of the receiving class; nil without owner or kind.
  static ZQ_Root *HK_insert_public_graphic_for_context(ZQ_Root *context);
  static ZQ_Root *HK_register_public_graphic_for_context(ZQ_Root *context);
  // What programs write as [Graphic stored], [Graphic insert] and
  // [Graphic append]; each public class answers them with its own class.
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_insert(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_append(ZQ_Root *context);

  KOT_Graphic_Master *get_KOT_graphic_master() override;
  ZQ_Root *get_HK_control_behavior() override { return control_behavior; }
  // Retains the behaviour, releasing the one before.
  void set_HK_control_behavior(ZQ_Root *behaviour) override;
  uint32_t get_HK_forward_mode() const { return forward_mode; }
  void set_HK_forward_mode(uint32_t value) { forward_mode = value; }

  // ---- What programs send ----
  virtual uint8_t getDoesProcessHit() { return doesProcessHit; }
  virtual void setDoesProcessHit(uint8_t value) { doesProcessHit = value; }
  virtual uint8_t isHidden();
  virtual void setIsHidden(uint8_t value);
  virtual void setSourceCode(const char *text);
  virtual void setCurveRedGreenBlueAlpha(double red, double green, double blue, double alpha);
  virtual void setInteriorRedGreenBlueAlpha(double red, double green, double blue, double alpha);
  virtual void moveBottomEdgeToValue(double y);
  virtual void moveCenterToXValueYValue(double x, double y);
  virtual void sizeToCenteredWidthHeight(double width, double height);
  // Degrees; 0 does nothing.
  virtual void rotateAboutCenterByAngle(double degrees);
  // The accumulated rotation in radians.
  virtual double rotationAngle();
  uint32_t animationCount() override;
  // The controller of the graphic's page (a panel for panel pages); nil
  // outside a page.
  ZQ_Root *controller() override;
  void recur() override;
  virtual void stopRecur();
  void remove() override;
  // Values other than 0, 2 and 101 become 1.
  virtual void setInterfaceThemeBehaviorType(uint32_t type);
  // Nothing here; data graphics empty their data.
  virtual void emptyData();

  // ---- Hit hooks ----
  void retrieveHitParameters() override;
  void resetHitParameters() override;
  virtual void encodeHitMessage();
  virtual void performHit();
  virtual void performUnhit();
  virtual void performHover();
  virtual void performUnhover();
  virtual void performDragged();

  // ---- Engine operations ----
  void HK_redisplay() override;
  // One step of the script part with a fresh engine clock.
  void KOT_perform_step() override;
  // A copy of the graphic by coding, its edit part in the page's theme.
  virtual KOT_Graphic_Master *HK_copy_engine_graphic();
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  // The qualifier protocol beyond validation: nothing to take (a graph
  // answers it while it is its own edit part's qualifier).
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;

  // The page layer of the owner's widget, nil without one.
  KOT_Page_Layer *HK_page_layer();
  // The public object of the owner graphic (its layer's), nil without one.
  ZQ_Root *HK_owner_public_object();
  // Dismisses the page's hit selector panel when one is presented.
  void HK_dismiss_hit_selector();

 protected:
  ~ZQPUBLIC_Graphic() override;
  // Sets hitMessage to the text (ASCII, cut at the limit).
  void HK_set_hit_message(const std::string &text, size_t limit);
};

class ZQPUBLIC_Layer : public ZQPUBLIC_State,
                       public HK_Public_Object_Interface,
                       public HK_Public_Graphic_Interface,
                       public HK_Event_Qualifier_Protocol {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Layer)

  KOT_Event_Record *current_event = nullptr;  // not retained
  // The press being handled and the graphic it hit: a member that hands
  // the same press back to the layer (a group's control whose member is
  // the layer's own qualifier) and hits the same graphic again finds it
  // taken instead of handing it on again without end.
  KOT_Event_Record *press_in_hand = nullptr;      // not retained
  KOT_Graphic_Master *press_graphic = nullptr;    // not owned
  uint32_t forward_mode = 1;
  ZQ_Root *control_behavior = nullptr;  // owned
  uint8_t doesProcessHit = 1;
  KOT_Graphic_Master *hitGraphic = nullptr;  // not owned
  uint32_t hitIndex = 0xFFFFFFFFu;
  double hitXValue = 0;
  double hitYValue = 0;

  ZQPUBLIC_Layer *KOF_init() override;
  ZQPUBLIC_Layer *init_HK_with_master(ZQ_Root *master) override;
  void HK_ensure_event_qualifier() override;
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);

  KOT_Graphic_Master *get_KOT_graphic_master() override;
  ZQ_Root *get_HK_control_behavior() override { return control_behavior; }
  void set_HK_control_behavior(ZQ_Root *behaviour) override;
  uint32_t get_HK_forward_mode() const { return forward_mode; }
  void set_HK_forward_mode(uint32_t value) { forward_mode = value; }
  KOT_Event_Record *get_HK_current_event() const { return current_event; }
  // The event the layer is handling (its modifier flags tell a click's keys).
  KOT_Event_Record *get_HK_handled_event_record() const { return current_event; }
  void set_HK_current_event(KOT_Event_Record *event) { current_event = event; }
  KOT_Graphic_Master *get_HK_hit_graphic() const { return hitGraphic; }

  // ---- What programs send ----
  virtual uint32_t getHitIndex() { return hitIndex; }
  virtual double getHitXValue() { return hitXValue; }
  virtual double getHitYValue() { return hitYValue; }
  virtual uint8_t getDoesProcessHit() { return doesProcessHit; }
  virtual void setDoesProcessHit(uint8_t value) { doesProcessHit = value; }
  // The layer's edit part takes this object as its event qualifier
  // (interaction mode 0); disabling gives the slot up (mode 1).
  virtual void enableEventQualifier();
  virtual void disableEventQualifier();
  // A layer has no hit of its own.
  void retrieveHitParameters() override {}
  void resetHitParameters() override {}

  // ---- The qualifier protocol ----
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  // A transient (recursion) copy under the pointer is forgotten.
  void KOT_reset_script_context() override;

  KOT_Page_Layer *HK_page_layer();

 protected:
  ~ZQPUBLIC_Layer() override;

 private:
  uint8_t pointer_left(uint32_t kind, ZQ_Root *edit, KOT_Event_Record *event);
  uint8_t mouse_down(ZQ_Root *edit, KOT_Event_Record *event);
  uint8_t mouse_moved(ZQ_Root *edit, KOT_Event_Record *event);
  uint8_t mouse_up(ZQ_Root *edit, KOT_Event_Record *event);
  uint32_t index_in_list(KOT_Graphic_Master *graphic);
  void reset_cursor();
};

// The public object a graphic's script part keeps, nil when none.
ZQ_Root *HK_public_object_of(KOT_Graphic_Master *graphic);
// The public graphic of a graphic, nil when none or of another family.
ZQPUBLIC_Graphic *HK_public_graphic_of(KOT_Graphic_Master *graphic);

// What the class operations above do for a public class: insert (1) or
// register (0) a new graphic of the class's kind beside the context's
// graphic, with its public object of the class; nil when it cannot.
ZQ_Root *HK_new_public_graphic_for_context(ZQ_Class *cls, ZQ_Root *context, uint8_t insert);

// What [<class> stored] answers for a class whose objects drive their
// graphic themselves (a panel cell's state): the context graphic's public
// object when it is of the class; when the graphic holds a plainer public
// object (the one its kind gives at the first step), that object lets go of
// the graphic (it stays alive until the end of the step, since the program
// may still hold it) and one of the class takes its place.
ZQ_Root *HK_public_object_of_own_class_for_context(ZQ_Class *cls, ZQ_Root *context);

// Lets protected programs send the operations of the table to the class
// and its subclasses.
void HK_register_public_operations(ZQ_Class *cls, const ZQ_Method_Entry *entries, size_t count);

extern "C" void ZQPUBLIC_graphic_class_setup(int32_t phase);
