/*
 * Each function wraps its UTF-8 key in a temporary string and passes the request to the one
 * standard preferences store. The two reads retain what the store hands back, so the caller must
 * release it, and answer null when the key has no value. The setters and the removal synchronize
 * the store before they return, so several changes in a row cost one synchronize each.
 */
#include "app/internal/ex_defaults.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"

namespace {
KOF_Preferences *defaults_store() { return KOF_Preferences::get_KOF_standard_preferences(); }
}  // namespace

KOF_String *EX_defaults_new_string(const char *key) {
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  KOF_String *found = defaults_store()->KOF_string_for_key(name.get());
  // The retain must come before the scope closes on return, or the object handed out could go with
  // it.
  if (found) found->KOF_retain();
  return found;
}

KOF_Bytes *EX_defaults_new_bytes(const char *key) {
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  KOF_Bytes *found = defaults_store()->KOF_bytes_for_key(name.get());
  if (found) found->KOF_retain();
  return found;
}

void EX_defaults_set_string(const char *key, KOF_String *value) {
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  defaults_store()->KOF_set_string_for_key(value, name.get());
  defaults_store()->KOF_synchronize();
}

void EX_defaults_set_bytes(const char *key, KOF_Bytes *value) {
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  defaults_store()->KOF_set_object_for_key(value, name.get());
  defaults_store()->KOF_synchronize();
}

void EX_defaults_remove(const char *key) {
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  defaults_store()->KOF_remove_object_for_key(name.get());
  defaults_store()->KOF_synchronize();
}

bool EX_defaults_has(const char *key) {
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  return defaults_store()->KOF_object_for_key(name.get()) != nullptr;
}
