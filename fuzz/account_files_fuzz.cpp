// Fuzzes the "file" maker's readers of account files: the input, after a
// first byte that picks the file (login context, features, registration or
// the features template in the text format), becomes that file of an
// account folder; the maker then reads all three records as a request
// would and writes back what it changed.
#include "fuzz/account_fuzz_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const Account_Fuzz_Folder &folder = account_fuzz_folder();
  static const std::string account = folder.users + "/files";
  static const char *const names[] = {KOT_account_login_file_name, KOT_account_features_file_name,
                                      KOT_login_registration_file_name, "account_features_initial.zqidefinition"};
  std::error_code error;
  std::filesystem::remove_all(account, error);
  std::filesystem::create_directories(account, error);
  {
    std::ofstream out(account + "/" + names[data[0] % 4], std::ios::binary);
    out.write(reinterpret_cast<const char *>(data + 1), std::streamsize(size - 1));
  }
  ZQ_Ref<DRU_File_Image_Maker> maker(static_cast<DRU_File_Image_Maker *>((new DRU_File_Image_Maker)->KOF_init()));
  maker->account_folder = account;
  maker->DRU_read_login_context();
  maker->DRU_read_account_features();
  maker->DRU_read_login_registration();
  ZQ_Ref<KOF_String> password(KOF_new_string("Fuzz-pass1"));
  maker->get_DRU_login_context()->KOT_password_matches(password.get());
  maker->get_DRU_login_context()->KOT_has_token(password.get());
  maker->DRU_write_account_features();
  maker->DRU_end_request();
  return 0;
}
