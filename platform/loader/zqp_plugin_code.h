// The shared object of a user's plug-in bundle, loaded only when it is
// safe: the bundle is a folder "<name><extension>" holding "<name>.so";
// the folder and then the file inside it are opened without following
// links and checked on their descriptors (owned by the user, neither
// group- nor world-writable, the file a regular file), and the object is
// loaded through the checked descriptor, so the checked file is the loaded
// one. Every attempt and every refusal is written to the system log under
// the caller's name for the kind of plug-in. An object is loaded once per
// process (by device and inode); a later load answers the same handle.
#pragma once

#include <string>

struct ZQP_Plugin_Code {
  void *handle = nullptr;   // dlopen handle; nil when refused or not loaded
  bool first_load = false;  // loaded just now (run its entry once)
  std::string error;        // why not; empty on success
};

// "<bundle>/<name>.so" for "<...>/<name><extension>" naming a folder;
// empty when the path names no folder of that extension.
std::string ZQP_plugin_code_path(const std::string &bundle_path, const char *extension);

// Checks and loads the code of the bundle ("what" names the kind of
// plug-in in the log lines, e.g. "Graphic bundle").
ZQP_Plugin_Code ZQP_load_plugin_code(const std::string &bundle, const std::string &code, const char *what);

// The address of an exported symbol of a loaded plug-in; nil when missing.
void *ZQP_plugin_symbol(void *handle, const char *name);
