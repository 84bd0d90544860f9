// The account fuzz targets' shared set-up: a users folder of their own
// under /tmp holding one administrator account ("fuzz", password
// "Fuzz-pass1") with a known session token, passwords hashed at the
// cheapest cost, and the request text that carries its credentials.
#pragma once

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "platform/random/zqp_password_hash.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_server_preferences.h"

#include <cstdlib>
#include <filesystem>
#include <string>

struct Account_Fuzz_Folder {
  std::string users;
  std::string account;
  std::string credentials;  // "username=...&password=...&token=..."
};

inline std::string account_fuzz_escape(const std::string &value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The fuzz account's records (made again when an input removed them).
// The head of a binary page-view request to the maker named: the 128-byte
// request header (version 1, kind 1, output 2) and the first two keys.
inline std::string account_fuzz_request_head(const char *maker) {
  std::string text(128, '\0');
  text[0] = '1';
  text[1] = '1';
  text[2] = 2;
  return text + "dru_version=1&image_maker=" + maker + "&";
}

inline void account_fuzz_write_account(const std::string &account) {
  std::error_code error;
  std::filesystem::create_directories(account, error);
  ZQ_Ref<KOT_Account_Login> login((new KOT_Account_Login)->KOF_init());
  ZQ_Ref<KOF_String> password(KOF_new_string("Fuzz-pass1"));
  login->KOT_store_password(password.get());
  login->user_name->KOF_copy_c_string(KOF_C_String{"fuzz", 4});
  const char token[] = "0123456789abcdef0123456789abcdef";
  login->session_tokens->KOF_append_c_string(KOF_C_String{token, 32});
  ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
  features->set_KOT_is_active(1);
  features->set_KOT_is_admin(1);
  const KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
  ZQ_Ref<KOF_String> login_path(KOF_new_string(account + "/" + KOT_account_login_file_name));
  ZQ_Ref<KOF_String> features_path(KOF_new_string(account + "/" + KOT_account_features_file_name));
  KOT_encode_root_object_to_file(KOT_Binary_Dictionary_Coder::KOF_class_record(), login.get(), login_path.get(),
                                 nullptr, options);
  KOT_encode_root_object_to_file(KOT_Binary_Dictionary_Coder::KOF_class_record(), features.get(), features_path.get(),
                                 nullptr, options);
}

inline const Account_Fuzz_Folder &account_fuzz_folder() {
  static const Account_Fuzz_Folder made = [] {
    Account_Fuzz_Folder f;
    KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
    ZQP_set_password_hash_cost(1, 8192);
    char pattern[] = "/tmp/zq_account_fuzz_XXXXXX";
    const char *root = mkdtemp(pattern);
    f.users = std::string(root ? root : "/tmp") + "/Users";
    f.account = f.users + "/fuzz";
    std::filesystem::create_directories(f.account);
    DRU_File_Image_Maker::set_DRU_users_folder(f.users.c_str());
    account_fuzz_write_account(f.account);
    ZQ_Ref<KOF_String> password(KOF_new_string("Fuzz-pass1")), name(KOF_new_string("fuzz"));
    const char token[] = "0123456789abcdef0123456789abcdef";
    // The server preferences the maker shares: file and file-admin requests on.
    ZQ_Ref<KOT_Server_Preferences> preferences((new KOT_Server_Preferences)->KOF_init());
    preferences->set_KOT_file_requests(1);
    preferences->set_KOT_file_admin_requests(1);
    preferences->set_KOT_execute_requests(1);
    DRU_File_Image_Maker::set_DRU_shared_server_preferences(preferences.get());
    ZQ_Ref<KOF_String> scrambled_name((new KOF_String)->KOF_init()), scrambled_password((new KOF_String)->KOF_init());
    KOT_scramble_user_name(scrambled_name.get(), name.get(), KOT_SCRAMBLE_PRINTABLE);
    KOT_scramble_password(scrambled_password.get(), password.get(), KOT_SCRAMBLE_PRINTABLE);
    f.credentials = "username=" + account_fuzz_escape(KOF_text(scrambled_name.get())) +
                    "&password=" + account_fuzz_escape(KOF_text(scrambled_password.get())) + "&token=" + token;
    return f;
  }();
  return made;
}
