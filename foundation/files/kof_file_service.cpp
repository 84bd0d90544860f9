#include "foundation/files/kof_file_service.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"

#include <atomic>

namespace {
std::atomic<bool> g_file_service_set_up{false};
std::atomic<bool> g_directory_service_set_up{false};

}  // namespace

ZQ_DEFINE_CLASS(KOF_File_Service, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOF_Directory_Service, KOF_File_Service, {}, {})

KOF_File_Service *KOF_File_Service::KOF_init() {
  ZQ_Root::KOF_init();
  g_file_service_set_up = true;
  kind = 0;
  file = nullptr;
  return this;
}

uint8_t KOF_File_Service::KOF_copy_contents_to(KOF_String *) { return 1; }
uint8_t KOF_File_Service::KOF_move_to(KOF_String *) { return 1; }
void KOF_File_Service::KOF_read_contents_into_string(KOF_String *) {}
void KOF_File_Service::KOF_read_contents_into_bytes(KOF_Bytes *) {}
uint8_t KOF_File_Service::KOF_write_contents_length(const char *, uint32_t) { return 1; }

KOF_Directory_Service *KOF_Directory_Service::KOF_init() {
  KOF_File_Service::KOF_init();
  g_directory_service_set_up = true;
  return this;
}

uint32_t KOF_Directory_Service::KOF_create_deep_directory(KOF_String *) { return 0; }
uint8_t KOF_Directory_Service::KOF_copy_directory_to(KOF_String *) { return 1; }

extern "C" {
void KOF_file_service_class_setup(int32_t mode) {
  if (mode == 1) g_file_service_set_up = true;
}
void KOF_directory_service_class_setup(int32_t mode) {
  if (mode == 1) g_directory_service_set_up = true;
}
}
