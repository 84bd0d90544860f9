// The graphic bundle loader: a graphic kind of the user's own, from a
// bundle "<name>.zqigraphic" holding the shared object "<name>.so", which
// exports `HK_graphic_bundle_principal_class` (extern "C", no arguments,
// answering the name of its principal class). The principal class must
// derive from the engine's graphic master; it takes the place of the
// first `HK_Dynamic` slot of the graphic selector's tool table: at once
// for the current tool when the user opens a bundle, and in every new
// selector of a local user while the bundle is marked permanent. The
// bundle's location is kept in the user defaults ("HKF_graphic_bundle_path"
// and, as a path record, "HKF_graphic_bundle_bookmark_data"); the code is
// loaded only under the platform's plug-in rules (owned by the user, no
// link, written by nobody else, opened without following links, logged).
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Bytes;
class KOF_Pointer_Array;
class KOF_String;
class KOF_String_List;
class KOI_URL;
class KOT_Open_Panel;

// The exported function of a graphic bundle that names its principal class.
inline constexpr const char *HK_GRAPHIC_BUNDLE_PRINCIPAL_SYMBOL = "HK_graphic_bundle_principal_class";

class HK_Graphic_Bundle_Loader : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Graphic_Bundle_Loader)

  ZQ_Class *bundle_class = nullptr;
  uint8_t is_permanent = 0;
  KOT_Open_Panel *open_panel = nullptr;  // owned, made on first use
  ZQ_Root *graphic_selector = nullptr;   // not retained
  KOI_URL *scoped_url = nullptr;         // owned

  // Made on first use, kept until the process ends.
  static HK_Graphic_Bundle_Loader *get_HK_shared_bundle_loader();
  // The file type, and the three user-defaults keys.
  static KOF_String *get_HK_bundle_file_type();
  static KOF_String *get_HK_bundle_path_key();
  static KOF_String *get_HK_bundle_bookmark_key();
  static KOF_String *get_HK_bundle_permanent_key();

  // No class, no panel, no URL; the permanent flag from the user defaults.
  HK_Graphic_Bundle_Loader *KOF_init() override;

  // Runs the open panel for the selector (a sheet on the window, or
  // application-modal without one).
  virtual void HK_open_bundle_for_selector_window(ZQ_Root *selector, ZQ_Root *window);
  // Cancelled: the selector goes back to its selection tool. Chosen: the
  // bundle is loaded and the selector's current tool takes its class.
  virtual void HK_bundle_panel_ended(ZQ_Root *panel);
  // Loads the bundle: nothing when the path names none; a refused or
  // failing bundle is logged and loses the stored keys; a loaded one is
  // stored and its principal class kept.
  virtual void HK_load_bundle_at_path_bookmark_data(KOF_String *path, KOF_Bytes *bookmark_data);
  // Loads the stored bundle (nothing without both keys).
  virtual void HK_restore_bundle();
  // With permanent set: the first HK_Dynamic slot of the table takes the
  // loaded (or restored) class and the name list its name.
  virtual void HK_install_bundle_class_names(KOF_Pointer_Array *classes, KOF_String_List *names);
  // Sets the flag and stores it.
  virtual void HK_store_is_permanent(uint8_t flag);

  uint8_t get_HK_is_permanent() const { return is_permanent; }
  // The inspectors' names: the flag, storing it, and loading for a requester.
  uint8_t get_HK_bundle_is_permanent() const { return is_permanent; }
  void set_HK_bundle_is_permanent(uint8_t flag) { HK_store_is_permanent(flag); }
  void HK_load_bundle_for_window(ZQ_Root *requester, ZQ_Root *window) {
    HK_open_bundle_for_selector_window(requester, window);
  }
  void set_HK_is_permanent(uint8_t value) { is_permanent = value; }
  ZQ_Class *get_HK_bundle_class() const { return bundle_class; }
  void set_HK_bundle_class(ZQ_Class *value) { bundle_class = value; }
  ZQ_Root *get_HK_graphic_selector() const { return graphic_selector; }
  KOT_Open_Panel *get_HK_open_panel() const { return open_panel; }
  KOI_URL *get_HK_scoped_url() const { return scoped_url; }

 protected:
  ~HK_Graphic_Bundle_Loader() override;
};

extern "C" void HK_graphic_bundle_loader_class_setup(int32_t phase);
