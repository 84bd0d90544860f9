// The tab host of an inspector: the tables of its tabs (layouts that edit
// the inspected object, chosen with the tab menu) and pages (the lower page
// area: prototypes and help), the action-menu titles of both, the loading
// of each layout from its panel template on first use, wrapped in a scroll
// view where its group asks, and the window in which an inspector's
// refresh touches only the controls of the layout being loaded.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>

class HKE_Editor;
class KOF_Object_Array;
class KOF_Pointer_Array;
class KOF_String;
class KOF_String_List;
class KOF_Unsigned_Array;
class KOF_Widestring;
class KOF_Widestring_List;
class KOT_Bundle_Loader;

// Group codes of a tab or page: how its template is shown.
enum HKE_Tab_Group : uint32_t {
  HKE_TAB_GROUP_MAIN = 0,        // scroll-wrapped
  HKE_TAB_GROUP_SELF_SIZED = 1,  // not wrapped
  HKE_TAB_GROUP_TYPICAL = 2,     // prototypes, wrapped
  HKE_TAB_GROUP_ANIMATED = 3,    // prototypes, wrapped, animated
};

// The bundle of the library's templates and pages.
inline constexpr const char *HKE_BUNDLE_NAME = "Quorvel_HKE";

class HKE_Inspector_Tab_Host : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKE_Inspector_Tab_Host)

  HKE_Editor *editor = nullptr;  // not retained
  uint8_t is_hosted = 1;
  KOT_Bundle_Loader *template_bundle = nullptr;  // not retained
  ZQ_Root *loading_view = nullptr;               // not retained
  KOF_Widestring_List *tab_titles = nullptr;
  KOF_Pointer_Array *tab_title_selectors = nullptr;
  KOF_String_List *tab_template_names = nullptr;
  KOF_Unsigned_Array *tab_groups = nullptr;
  KOF_Widestring_List *tab_template_titles = nullptr;
  KOF_Pointer_Array *tab_selectors = nullptr;
  KOF_Object_Array *tab_documents = nullptr;  // the loaded documents (released with the host)
  KOF_Object_Array *tab_views = nullptr;      // not retaining
  KOF_Widestring_List *page_titles = nullptr;
  KOF_Pointer_Array *page_title_selectors = nullptr;
  KOF_String_List *page_template_names = nullptr;
  KOF_Unsigned_Array *page_groups = nullptr;
  KOF_Widestring_List *page_template_titles = nullptr;
  KOF_Pointer_Array *page_selectors = nullptr;
  KOF_Object_Array *page_documents = nullptr;
  KOF_Object_Array *page_views = nullptr;

  virtual HKE_Inspector_Tab_Host *HKE_init_tab_host_with(HKE_Editor *inspector);

  // ---- Registration, in the order the entries appear ----
  virtual void HKE_add_tab_title_selector(KOF_Widestring *title, ZQ_Selector selector);
  virtual void HKE_add_tab_template_group_title_selector(KOF_String *name, uint32_t group, KOF_Widestring *title,
                                                         ZQ_Selector selector);
  virtual void HKE_add_page_title_selector(KOF_Widestring *title, ZQ_Selector selector);
  virtual void HKE_add_page_template_group_title_selector(KOF_String *name, uint32_t group, KOF_Widestring *title,
                                                          ZQ_Selector selector);
  // The two build passes: tabs, then pages.
  virtual void HKE_install_tabs();
  virtual void HKE_install_tab_views();
  virtual void HKE_install_page_views();

  // ---- Loading and showing ----
  virtual ZQ_Root *HKE_tab_at_index(uint32_t index);
  virtual ZQ_Root *HKE_page_at_index(uint32_t index);
  // Loads entry `index` of the tables given (names, groups, views,
  // documents); nil when it cannot be loaded.
  virtual ZQ_Root *HKE_load_tab_template(uint32_t index, KOF_String_List *names, KOF_Unsigned_Array *groups,
                                         KOF_Object_Array *views, KOF_Object_Array *documents);
  virtual void HKE_show_tab_at_index(uint32_t index);
  virtual void HKE_show_page_at_index(uint32_t index);
  virtual void HKE_run_tab_selector_for(ZQ_Root *view);
  virtual void HKE_run_page_selector_for(ZQ_Root *view);
  virtual ZQ_Root *HKE_tab_document_for(ZQ_Root *view);
  virtual ZQ_Root *HKE_page_document_for(ZQ_Root *view);
  // Whether an inspector's refresh may touch the view or control now.
  virtual uint8_t HKE_is_view_in_host(ZQ_Root *view);
  virtual uint8_t HKE_is_control_in_host(ZQ_Root *control);
  virtual void HKE_clear_host_view() { loading_view = nullptr; }
  // Binds again the controls the loaded tabs and pages carry for the
  // inspector's sub-inspectors ("<owner>/<name>"): an inspector whose
  // sub-inspector changed (another axis kind) sends it after the change.
  virtual void HKE_route_sub_inspector_controls();

  uint8_t get_HKE_is_hosted() { return is_hosted; }
  void set_HKE_is_hosted(uint8_t value) { is_hosted = value ? 1 : 0; }
  KOT_Bundle_Loader *get_HKE_template_bundle() { return template_bundle; }
  void set_HKE_template_bundle(KOT_Bundle_Loader *value) { template_bundle = value; }
  ZQ_Root *get_HKE_loading_view() { return loading_view; }
  HKE_Editor *get_HKE_editor() { return editor; }
  KOF_Object_Array *get_HKE_tab_views() { return tab_views; }
  KOF_Object_Array *get_HKE_page_views() { return page_views; }
  KOF_Widestring_List *get_HKE_tab_template_titles() { return tab_template_titles; }
  KOF_Widestring_List *get_HKE_page_template_titles() { return page_template_titles; }

 protected:
  ~HKE_Inspector_Tab_Host() override;

 private:
  ZQ_Root *entry_at(uint32_t index, bool pages);
  void install_pass(bool pages);
  void show_again(uint32_t index, bool pages);
  void run_selector_for(ZQ_Root *view, bool pages);
};

extern "C" void HKE_inspector_tab_host_class_setup(int32_t mode);
