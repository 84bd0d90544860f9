// Payloads as the socket layer hands them over: the 128-byte request header
// of the text form, then the text. Records as the tests seed and read them:
// a value escaped for a form field, a record written to a file with the
// definition coder (binary or text), a login context read back and a name
// or password scrambled as a client sends it.
#pragma once

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_request.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// The bundles' folder moved to `folder` while the scope lasts, then back to
// what it was: the loader's folder and the bundle lookups' root move
// together, so a test leaves neither behind for the ones that follow.
struct Test_Bundles_Folder {
  ZQ_Ref<KOF_String> saved{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  explicit Test_Bundles_Folder(const std::string &folder) {
    ZQ_Ref<KOF_String> path(KOF_new_string(folder));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(path.get());
  }
  ~Test_Bundles_Folder() { KOT_Bundle_Loader::KOT_set_frameworks_directory(saved.get()); }
  Test_Bundles_Folder(const Test_Bundles_Folder &) = delete;
  Test_Bundles_Folder &operator=(const Test_Bundles_Folder &) = delete;
};

inline KOF_Bytes *test_payload(const std::string &text) {
  std::string bytes(128, '\0');
  bytes[0] = '1';
  bytes[1] = '1';
  bytes[2] = 2;
  bytes += text;
  return (new KOF_Bytes)->KOF_bytes_init_with_elements_count(reinterpret_cast<const uint8_t *>(bytes.data()),
                                                             uint32_t(bytes.size()));
}

inline std::string test_form_escape(const std::string &value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '_' || c == '.' || c == '-') {
      out += char(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

inline void test_write_record(ZQ_Root *record, const std::filesystem::path &file, bool text = false) {
  ZQ_Ref<KOF_String> path(KOF_new_string(file.string()));
  ASSERT_TRUE(KOT_encode_root_object_to_file(
      text ? KOT_Text_Dictionary_Coder::KOF_class_record() : KOT_Binary_Dictionary_Coder::KOF_class_record(), record,
      path.get(), nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)));
}

// An account's login and features records written into its folder: the
// password hashed, the login's user name when one is given, the account
// active, with web access when `client_access`.
inline void test_write_account(const std::filesystem::path &folder, const std::string &name,
                               const std::string &password, bool client_access = true) {
  ZQ_Ref<KOT_Account_Login> login((new KOT_Account_Login)->KOF_init());
  ZQ_Ref<KOF_String> plain(KOF_new_string(password));
  login->KOT_store_password(plain.get());
  if (!name.empty()) login->user_name->KOF_copy_c_string(KOF_C_String{name.data(), uint32_t(name.size())});
  test_write_record(login.get(), folder / KOT_account_login_file_name);
  ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
  features->set_KOT_is_active(1);
  if (client_access) features->set_KOT_client_access(1);
  test_write_record(features.get(), folder / KOT_account_features_file_name);
}

// The record of the definition coder's bytes when it is a T, retained
// (nullptr otherwise).
template <class T>
T *test_decoded(const std::string &bytes) {
  ZQ_Ref<KOF_String> text(KOF_new_string(bytes));
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                         ->KOT_init_with_level_document_owner_options(
                                             0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)));
  ZQ_Root *read = coder->KOT_decode_root_object_from_string(nullptr, text.get());
  if (auto *typed = dynamic_cast<T *>(read)) return typed;
  if (read) read->KOF_release();
  return nullptr;
}

// The login context of the file, retained (nullptr when it holds none).
inline KOT_Account_Login *test_read_login(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  return test_decoded<KOT_Account_Login>(
      std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

inline std::string test_scrambled(const std::string &plain, bool user) {
  ZQ_Ref<KOF_String> in(KOF_new_string(plain)), out((new KOF_String)->KOF_init());
  if (user) KOT_scramble_user_name(out.get(), in.get(), KOT_SCRAMBLE_PRINTABLE);
  else KOT_scramble_password(out.get(), in.get(), KOT_SCRAMBLE_PRINTABLE);
  return KOF_text(out.get());
}

// The fields of one request, in order.
using Test_Fields = std::vector<std::pair<std::string, std::string>>;

// One query of the fields over the connection, in a session of its own;
// the reply text ("" when none came).
inline std::string test_ask(KOT_Page_View_Server_Connection *connection, const Test_Fields &fields) {
  connection->KOT_begin_session();
  KOT_Server_Request *request = connection->KOT_new_request(KOT_REQUEST_QUERY);
  for (const auto &field : fields)
    request->KOT_add_field_value(KOF_C_String{field.first.data(), uint32_t(field.first.size())},
                                 KOF_C_String{field.second.data(), uint32_t(field.second.size())});
  request->KOT_end_body();
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  if (connection->KOT_send_request()) connection->KOT_copy_reply_to_string(reply.get());
  connection->KOT_end_session();
  return KOF_text(reply.get());
}
