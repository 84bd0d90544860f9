// The public programming bases: the objects programs in the scripting
// language (and host applications that embed pages) work with instead of
// the part model. ZQPUBLIC_State is the public face of one graphic,
// ZQPUBLIC_PageView of one view, ZQPUBLIC_Document of a loadable document
// with its view, ZQPUBLIC_ContainerView a view a host places in its own
// window and fills from a book of its bundle, ZQPUBLIC_Adapter the face of
// an adapter graphic. Public objects never retain the graphic or view they
// stand for. Their camel-case operations are the names programs send; the
// graph engine derives its public classes from these.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_part_interfaces.h"
#include "toolkit/model/parts/kot_public_object_coder.h"

class KOF_String;
class KOT_Graphic_Master;
class KOT_View_Master;

class ZQPUBLIC_State : public ZQ_Root, public KOT_Public_Resize_Handler {
  ZQ_DECLARE_CLASS(ZQPUBLIC_State)

  KOT_Graphic_Master *graphic_master = nullptr;  // not retained
  ZQ_Root *running_context = nullptr;            // the script context; not retained

  // The public object of the graphic the context runs for (its caller
  // object), made of the receiving class and kept by the script part when
  // there is none yet; either way its running context becomes the context.
  static ZQ_Root *KOT_public_object_for_context(ZQ_Root *context);
  // The same for a given class (a subclass's class operation).
  static ZQ_Root *KOT_public_object_of_class_for_context(ZQ_Class *cls, ZQ_Root *context);
  // The context's user facility.
  static ZQ_Root *KOT_user_facility_for_context(ZQ_Root *context);

  ZQPUBLIC_State *KOF_init() override;
  virtual ZQPUBLIC_State *init_HK_with_master(ZQ_Root *master);
  virtual ZQPUBLIC_State *KOT_init_with_context(ZQ_Root *context);

  // ---- The names the scripting language sends ("init",
  // "userFacilities", "register:withName:", "registerWidgetWithName:") ----
  ZQPUBLIC_State *ZQPUBLIC_init(ZQ_Root *context) { return KOT_init_with_context(context); }
  static ZQ_Root *ZQPUBLIC_user_facilities(ZQ_Root *context) { return KOT_user_facility_for_context(context); }
  void ZQPUBLIC_register_with_name(ZQ_Root *object, KOF_String *name) { KOT_public_register_object_name(object, name); }
  void ZQPUBLIC_register_widget_with_name(KOF_String *name) { KOT_register_widget_named(name); }

  // ---- What programs send ----
  // The script part's recursion count plus 1.
  virtual uint32_t recursionCount();
  virtual uint32_t executionCount();
  virtual uint32_t animationCount();
  // The cached image goes stale.
  virtual void markStale();
  // One step of the program now, whatever the step interval.
  virtual void execute();
  virtual void display();
  virtual void finalize();
  virtual void registerWithName(const char *name);
  virtual void registerWidgetWithName(const char *name);
  virtual ZQ_Root *controller();
  virtual void recur();
  virtual void remove();

  // ---- The toolkit's operations ----
  virtual void KOT_perform_step();
  // The script part runs one animation step (the step above, which the
  // engine's public graphics give an engine clock); `execute` sends it.
  void HK_step_animation() { KOT_perform_step(); }
  virtual void HK_redisplay();
  virtual void KOT_register_widget_named(KOF_String *name);
  virtual void KOT_public_register_object_name(ZQ_Root *object, KOF_String *name);
  virtual void KOT_reset_script_context();
  virtual void HK_ensure_event_qualifier();
  virtual void KOT_container_resize_did_end();
  // A copy of the graphic (the caller's); abstract here: reports, nil.
  virtual ZQ_Root *KOT_copy_object_graph();
  uint32_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;

  ZQ_Root *get_KOT_graphic_master();
  virtual void set_KOT_graphic_master(ZQ_Root *master);
  void set_KOT_public_graphic(ZQ_Root *graphic) { set_KOT_graphic_master(graphic); }
  ZQ_Root *get_KOT_running_context() { return running_context; }
  void set_KOT_running_context(ZQ_Root *context) { running_context = context; }

 protected:
  ~ZQPUBLIC_State() override;
};

class ZQPUBLIC_Adapter : public ZQPUBLIC_State {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Adapter)

  ZQPUBLIC_Adapter *init_HK_with_master(ZQ_Root *master) override;
  // The native object the graphic's draw part holds.
  virtual ZQ_Root *value();
};

class ZQPUBLIC_PageView : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_PageView)

  KOT_View_Master *view_master = nullptr;  // not retained

  // The public object of the view the context runs for (its caller
  // object), kept by the view's animation layer.
  static ZQ_Root *KOT_public_object_for_context(ZQ_Root *context);

  ZQPUBLIC_PageView *KOF_init() override;
  virtual ZQPUBLIC_PageView *KOT_init_public_with_view_master(ZQ_Root *master);

  virtual ZQ_Root *controller();
  virtual void setController(ZQ_Root *controller);
  virtual uint32_t recursionCount();
  virtual uint32_t executionCount();
  virtual uint32_t animationCount();
  virtual void finalize();
  // Looks the page layer's active layer up and leaves it be.
  virtual void empty();

  ZQ_Root *get_KOT_public_view_master();
  void set_KOT_public_view_master(ZQ_Root *master);

 protected:
  ~ZQPUBLIC_PageView() override;
};

// The animation controls a document and a container view share.
class ZQPUBLIC_Document : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Document)

  ZQ_Root *facility = nullptr;  // not retained
  ZQ_Root *document = nullptr;  // owned

  // The facility from the shared user facility's public-facility slot.
  ZQPUBLIC_Document *KOF_init() override;
  virtual ZQPUBLIC_Document *KOTN_init_with_user_facility(ZQ_Root *facility);
  // Loads a document (nil here; the engine's public document loads it,
  // keeps it and answers its view).
  virtual ZQ_Root *KOTN_load_from_data_controller_type_option(KOF_String *data, ZQ_Root *controller, uint32_t type,
                                                             uint32_t option);
  virtual ZQ_Root *viewForDocumentPath(KOF_String *path);
  virtual void setSourceCodeString(KOF_String *text);
  virtual void setController(ZQ_Root *controller);
  virtual void enableEventQualifierProcessing();
  virtual void disableEventQualifierProcessing();
  virtual void performAnimationStep();
  virtual void startAnimation();
  virtual void stopAnimation();

  ZQ_Root *get_KOT_public_facility() { return facility; }
  ZQ_Root *get_KOTN_document() { return document; }
  // Retains the document.
  void set_KOTN_document(ZQ_Root *value);

 protected:
  ~ZQPUBLIC_Document() override;
};

class ZQPUBLIC_ContainerView : public KOI_View {
  ZQ_DECLARE_CLASS(ZQPUBLIC_ContainerView)

  // Field names as interface files set them.
  ZQ_Root *document = nullptr;      // owned
  ZQ_Root *controller = nullptr;    // not retained
  KOF_String *documentName = nullptr;  // owned
  uint8_t doesForceUseOfEventQualifier = 0;
  uint8_t doesDeferDocumentLoading = 0;

  ZQPUBLIC_ContainerView *KOF_init() override;
  ZQPUBLIC_ContainerView *KOI_init_with_frame(KOT_Rectangle frame) override;
  // Loads the book named documentName (type "zqibook") from the bundle of
  // the controller's class, or the main bundle, unless loading is deferred;
  // explains on the console what is missing when it is not found.
  virtual void awakeFromNib();
  // Loads the book at the path (empty here; the engine's container view
  // loads it and installs its view).
  virtual void KOT_load_container_document(KOF_String *path);
  virtual void KOT_load_document_named_controller(KOF_String *name, ZQ_Root *controller);
  // The bundle folder resources are looked for in.
  virtual std::string KOT_container_bundle_path();
  virtual void setSourceCodeString(KOF_String *text);
  virtual void enableEventQualifierProcessing();
  virtual void disableEventQualifierProcessing();
  virtual void performAnimationStep();
  virtual void startAnimation();
  virtual void stopAnimation();
  virtual void KOT_close_container();

  ZQ_Root *get_KOTN_document() { return document; }
  void set_KOTN_document(ZQ_Root *value);

 protected:
  ~ZQPUBLIC_ContainerView() override;
};

extern "C" void ZQPUBLIC_container_view_class_setup(int32_t mode);
