// Fuzzes what a document manager reads from outside: its stored
// defaults (the last-opened directory), its archive (folders, bookmark
// paths and bookmark records, in the text or the binary dictionary
// format) and the bookmark records it resolves. Layout of the input: one
// byte choosing the format (even: text, odd: binary), two bytes giving the
// length of the stored directory (little-endian), the directory, then the
// archive; the archive's bytes are also resolved as one bookmark record.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kot_toolkit.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

KOF_String *manager_fuzz_text(const char *bytes, size_t length) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(length + 16));
  if (length) s->KOF_append_characters_length(bytes, static_cast<uint32_t>(length));
  s->KOF_null_terminate();
  return s;
}

void manager_fuzz_start() {
  // The defaults go to a folder of the run, never the user's own.
  char pattern[] = "/tmp/manager_fuzz_XXXXXX";
  static std::string made = ::mkdtemp(pattern);
  ::setenv("XDG_CONFIG_HOME", made.c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(made); });
  KOT_start_toolkit(1, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool started = [] {
    manager_fuzz_start();
    return true;
  }();
  (void)started;
  if (size < 3) return 0;
  const bool binary = data[0] & 1;
  const size_t stated = size_t(data[1]) | size_t(data[2]) << 8;
  const size_t directory_length = stated <= size - 3 ? stated : size - 3;
  const char *directory = reinterpret_cast<const char *>(data + 3);
  const char *archive = directory + directory_length;
  const size_t archive_length = size - 3 - directory_length;

  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOF_String> key(manager_fuzz_text("KOT_last_opened_directory", 25));
  ZQ_Ref<KOF_String> stored(manager_fuzz_text(directory, directory_length));
  KOF_Preferences::get_KOF_standard_preferences()->KOF_set_string_for_key(stored.get(), key.get());

  KOT_User_Facility *facility = (new KOT_User_Facility)->KOT_init_with_kind(3);
  auto *manager = (new KOT_Document_Manager)->KOT_init_with_user_facility(facility);
  KOT_Encoding_Options_Record options{};
  KOT_Dictionary_Coder *made =
      binary ? static_cast<KOT_Dictionary_Coder *>(
                   (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options))
             : static_cast<KOT_Dictionary_Coder *>(
                   (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options));
  ZQ_Ref<KOT_Dictionary_Coder> coder(made);
  ZQ_Ref<KOF_String> bytes(manager_fuzz_text(archive, archive_length));
  manager->KOF_retain();
  if (ZQ_Root *read = coder->KOT_decode_root_object_from_string(manager, bytes.get())) read->KOF_release();

  // Every bookmark record read back, and the archive's own bytes, resolve
  // to a folder or to nothing.
  KOF_Bytes_List *records = manager->get_KOTN_bookmark_data();
  for (uint32_t i = 0; records && i < records->length; ++i) {
    ZQ_Ref<KOI_URL> url(KOT_URL_Bookmark_Resolver::KOI_url_by_resolving_bookmark_data(records->elements[i]));
  }
  ZQ_Ref<KOF_Bytes> record((new KOF_Bytes)->KOF_init());
  record->KOF_bytes_copy_elements_count(reinterpret_cast<const uint8_t *>(archive), static_cast<uint32_t>(archive_length));
  ZQ_Ref<KOI_URL> url(KOT_URL_Bookmark_Resolver::KOI_url_by_resolving_bookmark_data(record.get()));
  manager->KOTN_remember_bookmark_for_path(stored.get());
  manager->KOF_release();
  facility->KOF_release();
  return 0;
}
