// Embedded sub-inspectors: small inspectors that live inside a host
// inspector (axis, legend, geometry and selection-attribute panels, edit
// menus). Each has its own control registry, named after its class, its
// index and the host's registry name, and its own view loaded once from a
// template through the host's tab host; the host creates, installs,
// refreshes and swaps it. Two stubs stand in where an axis sub-inspector
// is required but nothing is edited.
#pragma once

#include "foundation/core/zq_root.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

class HKE_Editor;
class HKE_Editor_Control_Registry;
class HKE_Inspector_Tab_Host;
class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;

class HKE_Editor_Surrogate : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKE_Editor_Surrogate)

  HKE_Editor *host_editor = nullptr;   // not retained
  ZQ_Root *user_facility = nullptr;    // not retained
  ZQ_Root *edited_document = nullptr;  // not retained
  ZQ_Root *template_view = nullptr;      // retained
  ZQ_Root *template_document = nullptr;  // retained; set once installed
  HKE_Editor_Control_Registry *control_registry = nullptr;  // owned
  HKE_Inspector_Tab_Host *tab_host = nullptr;               // not retained

  // Makes, initialises and sets up a sub-inspector of the receiving class.
  static HKE_Editor_Surrogate *HKE_surrogate_for_editor_index(HKE_Editor *host, uint32_t index);
  // The same for any sub-inspector class (the class method of `cls`).
  static HKE_Editor_Surrogate *HKE_surrogate_of_class_for_editor_index(ZQ_Class *cls, HKE_Editor *host,
                                                                       uint32_t index);
  virtual HKE_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index);

  virtual void KOTN_load_preferences();
  virtual void HKE_bind_controls() {}
  virtual void HKE_configure_controls();
  virtual void set_HKE_tab_host(HKE_Inspector_Tab_Host *host) { tab_host = host; }
  // Loads the template once through the tab host's bundle; a second
  // installation is refused with a report and keeps the first.
  virtual void HKE_install_in_editor_view(HKE_Inspector_Tab_Host *host, KOF_String *template_name);
  virtual void HKE_bind_table_controls() {}
  virtual void HKE_update_controls();
  virtual void HKE_clear_host_view();
  virtual void HKE_collect_key_views(KOF_Object_Array *list) { (void)list; }
  virtual void HKE_refresh();
  virtual void HKE_reset_selector_manager();
  // The tab editors' name for the same step.
  void HKE_release_selector_manager() { HKE_reset_selector_manager(); }

  // The four connections, forwarded to the registry.
  virtual void KOI_connect_graphic_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_public_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);
  virtual void KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context);

  virtual ZQ_Root *KOT_editor_for_registration_name(KOF_String *name);
  // Text fields and secure text fields of its own registry only.
  virtual ZQ_Root *KOT_set_field_text_named_mode(KOF_Widestring *text, KOF_String *name, uint32_t mode);
  // The browser front's text entry into one of its fields, taken as the
  // host inspector takes it.
  virtual ZQ_Root *KOT_take_text_registration_name_enter_type(KOF_Widestring *text, KOF_String *name,
                                                              uint32_t enter_type);
  virtual void KOT_detach_from_graphic() {}
  virtual void KOT_release_edit_part() {}
  virtual void KOT_update_controls() {}
  virtual void register_with_name(ZQ_Root *object, const char *name);
  virtual void register_with_name_recursion_index(ZQ_Root *object, KOF_String *name, uint32_t index);

  void set_HKE_host_editor(HKE_Editor *value) { host_editor = value; }
  HKE_Editor *get_HKE_host_editor() { return host_editor; }
  ZQ_Root *get_HKE_edited_document() { return edited_document; }
  ZQ_Root *get_HKE_template_view() { return template_view; }
  // The tab editors' name for the view the sub-inspector shows.
  ZQ_Root *get_HKE_surrogate_view() { return template_view; }
  ZQ_Root *get_HKE_template_document() { return template_document; }
  ZQ_Root *get_KOT_user_facility() { return user_facility; }
  HKE_Editor_Control_Registry *get_HKE_control_registry() { return control_registry; }
  HKE_Inspector_Tab_Host *get_HKE_tab_host() { return tab_host; }

 protected:
  ~HKE_Editor_Surrogate() override;
};

// An editor that hosts surrogates (one per axis, grid or legend tab) passes
// each of these operations on to every surrogate it holds; empty slots are
// skipped.
template <std::size_t N, class... Parameters, class... Arguments>
void HKE_send_to_surrogates(const std::array<HKE_Editor_Surrogate *, N> &surrogates,
                            void (HKE_Editor_Surrogate::*operation)(Parameters...), Arguments... arguments) {
  for (HKE_Editor_Surrogate *surrogate : surrogates)
    if (surrogate) (surrogate->*operation)(arguments...);
}

// Releases the surrogates of the slots and empties them (a host's
// destructor).
void HKE_release_surrogates(std::initializer_list<HKE_Editor_Surrogate **> slots);

// The first surrogate's editor of the registration name; nil when none has one.
template <std::size_t N>
ZQ_Root *HKE_surrogate_editor_for_registration_name(const std::array<HKE_Editor_Surrogate *, N> &surrogates,
                                                    KOF_String *name) {
  for (HKE_Editor_Surrogate *surrogate : surrogates)
    if (surrogate)
      if (ZQ_Root *found = surrogate->KOT_editor_for_registration_name(name)) return found;
  return nullptr;
}

// Stands in for the axis sub-inspector of an axis of type "none".
class HKE_Editor_Surrogate_Stub : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Editor_Surrogate_Stub)

  uint8_t is_focus_axis = 0;

  HKE_Editor_Surrogate_Stub *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  virtual void HKE_attach_to_axis_auto_scaler_editor(ZQ_Root *axis, ZQ_Root *auto_scaler, HKE_Editor *host);
  virtual void HKE_refresh_axis_units() {}
  uint8_t get_HKE_is_focus_axis() { return is_focus_axis; }
  void set_HKE_is_focus_axis(uint8_t value) { is_focus_axis = value ? 1 : 0; }
};

// The same with the axis direction of the graph's axis binding.
class HKE_Editor_Surrogate_Stub_B : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Editor_Surrogate_Stub_B)

  uint8_t is_focus_axis = 1;
  uint32_t axis_direction = 0;  // 1 an x axis, 2 a y axis

  HKE_Editor_Surrogate_Stub_B *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  virtual void HKE_attach_to_axis_graph_object_auto_scaler_editor(ZQ_Root *axis, ZQ_Root *graph_object,
                                                                  ZQ_Root *auto_scaler, HKE_Editor *host);
  virtual void HKE_refresh_axis_units() {}
  virtual void HKE_note_axis_type_change(ZQ_Root *sender) { (void)sender; }
  uint8_t get_HKE_is_focus_axis() { return is_focus_axis; }
  void set_HKE_is_focus_axis(uint8_t value) { is_focus_axis = value ? 1 : 0; }
  uint32_t get_HKE_axis_direction() { return axis_direction; }
  void set_HKE_axis_direction(uint32_t value) { axis_direction = value; }
};

extern "C" {
void HKE_editor_surrogate_class_setup(int32_t mode);
void HKE_editor_surrogate_stub_class_setup(int32_t mode);
void HKE_editor_surrogate_stub_b_class_setup(int32_t mode);
}
