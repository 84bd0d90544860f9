// The interfaces through which the user facility reaches classes that
// later parts of the system provide: editors, inspector controllers,
// document managers, the cursor set and the application companion. Each
// base sends the need-to-overload report and answers 0/nil; the concrete
// classes derive from these and override.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Index_Record;

class KOT_Editor_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Editor_Interface)
  virtual KOT_Editor_Interface *KOT_init_with_user_facility_index(KOF_Index_Record *facility, uint32_t index);
  virtual ZQ_Root *get_KOT_owner();
  virtual void set_KOT_owner(ZQ_Root *owner);
  virtual void set_KOT_editor_flag(uint8_t flag);
  virtual void set_KOT_editor_auxiliary(ZQ_Root *auxiliary);
  virtual ZQ_Root *get_KOT_edited_object();
  virtual void KOT_release_edited_object(ZQ_Root *object);
  // Set-up hook sent to a new editor (empty here).
  virtual void KOTN_load_preferences() {}
};

class KOT_Inspector_Controller_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Inspector_Controller_Interface)
  virtual KOT_Inspector_Controller_Interface *KOT_init_with_user_facility_index(KOF_Index_Record *facility,
                                                                              uint32_t index);
  virtual ZQ_Root *get_KOT_main_editor();
  // The class facilities make their inspector controllers of (this class
  // until the application registers its own).
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);
};

class KOT_Document_Manager_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Document_Manager_Interface)
  virtual void KOT_broadcast_color_state(ZQ_Root *state);
  virtual void KOT_broadcast_interface_theme();
  virtual void KOTN_release_all_documents();
  // The document in front (nil when none) and a new default document.
  virtual ZQ_Root *get_KOTN_current_document();
  virtual ZQ_Root *KOTN_new_default_document();
  // The class facilities make their document managers of (this class
  // until the application registers its own).
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);
};

class KOT_Cursor_Set_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Cursor_Set_Interface)
  virtual ZQ_Root *KOT_cursor_of_kind(uint32_t kind);
};

class KOT_Application_Companion_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Application_Companion_Interface)
  virtual ZQ_Root *get_KOT_application_edit_object();
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);
};
