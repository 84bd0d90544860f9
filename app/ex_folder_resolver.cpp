/*
 * Works out the root folders and joins paths by plain concatenation, adding no separator, so each
 * tail must bring its own leading slash.
 */
#include "app/ex_folder_resolver.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"

std::string EX_home_root() { return KOF_current_user_home_folder(); }

// A relative setting such as "data/run" is passed over like an empty one. Without a data folder
// the result is empty, not a bare "/Quorvel".
std::string EX_run_root() {
  ZQ_Ref<KOF_String> key(KOF_new_string("EX_run_root"));
  ZQ_Ref<KOF_String> value((new KOF_String)->KOF_init());
  KOF_Preferences::get_KOF_standard_preferences()->KOF_get_string_for_key(value.get(), key.get());
  std::string root = KOF_text(value.get());
  if (!root.empty() && root[0] == '/') return root;
  const std::string data = KOF_user_data_home_folder();
  return data.empty() ? std::string() : data + "/Quorvel";
}

KOF_String *EX_new_path_under(const std::string &root, const char *tail) { return KOF_new_string(root + tail); }
