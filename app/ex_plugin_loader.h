// The programming plug-in loader. A plug-in is a "zqiplugin" bundle: a
// folder "<name>.zqiplugin" holding the shared object "<name>.so", whose
// entry function "EX_plugin_entry" (extern "C", no arguments) runs once
// when it is first loaded. Only a bundle the user chose is loaded, and only
// when the bundle folder and its shared object are the user's own, are no
// symbolic links and can be written by nobody else (neither group- nor
// world-writable); every load is written to the system log. A bundle that
// is refused or fails to load has its reason logged, is reported on the
// console, and loses its saved keys ("EX_plugin_path",
// "EX_plugin_bookmark_data") so the next launch does not try it again.
#pragma once

#include "foundation/core/zq_root.h"

#include <string>

class KOF_Bytes;
class KOF_String;
class KOI_URL;

// What a load ended with.
enum EX_Plugin_Load_Result : uint32_t {
  EX_PLUGIN_NO_BUNDLE = 0,  // nothing at the path is a bundle: nothing changes
  EX_PLUGIN_LOADED = 1,
  EX_PLUGIN_FAILED = 2,     // refused or not loadable: logged, keys removed
};

class EX_Plugin_Loader : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Plugin_Loader)

  KOI_URL *EX_security_scoped_url = nullptr;  // retained
  uint32_t EX_last_result = EX_PLUGIN_NO_BUNDLE;

  EX_Plugin_Loader *KOF_init() override;
  static EX_Plugin_Loader *EX_shared();

  // Reopens the saved grant and loads the saved plug-in (nothing without both keys).
  virtual void EX_load_default_plugin();
  virtual void EX_load_plugin_at_path_bookmark_data(KOF_String *path, KOF_Bytes *bookmark_data);
  // Lets the user choose a bundle in an application-modal open panel and loads it.
  virtual void EX_open_plugin(ZQ_Root *sender);

  KOI_URL *get_EX_security_scoped_url() { return EX_security_scoped_url; }
  uint32_t get_EX_last_result() { return EX_last_result; }

 protected:
  ~EX_Plugin_Loader() override;
};

// The shared object of a bundle path ("<folder>/<name>.so" for
// "<folder>.zqiplugin" named "<name>.zqiplugin"); empty when the path names
// no bundle (not a folder, or no ".zqiplugin" name).
std::string EX_plugin_code_path(const std::string &bundle_path);
