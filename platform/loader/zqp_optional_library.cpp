/*
 * Opens a shared library, hands out its symbol addresses and, when the library or a symbol is
 * absent, composes and logs one report; load() runs open, the lookups and close in that order
 * inside its call_once, so nothing here takes a lock.
 */
#include "platform/loader/zqp_optional_library.h"

#include <dlfcn.h>

#include "platform/log/zqp_system_log.h"

bool ZQP_Optional_Library::open() {
  // Local binding: the library's symbols serve its own table, and nothing
  // loaded later resolves against them by accident.
  handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
  if (handle_) return loaded_ = true;
  const char *reason = dlerror();
  report_ = std::string(what_) + " is not available: the library " + soname_ + " could not be loaded" +
            (reason ? std::string(" (") + reason + ")" : std::string()) + ".";
  ZQP_system_log(report_.c_str());
  return false;
}

void *ZQP_Optional_Library::symbol(const char *name) {
  if (!handle_) return nullptr;
  void *address = dlsym(handle_, name);
  if (!address) {
    if (!missing_.empty()) missing_ += ", ";
    missing_ += name;
  }
  return address;
}

void ZQP_Optional_Library::close() {
  report_ = std::string(what_) + " is not available: the library " + soname_ + " lacks " + missing_ + ".";
  ZQP_system_log(report_.c_str());
  // Slots that were already filled may point into unmapped code after this, so the table must not
  // be used; ZQP_optional_table answers nil for it.
  dlclose(handle_);
  handle_ = nullptr;
  loaded_ = false;
}
