#include "foundation/files/kof_file_service.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"

#include <atomic>

namespace {
std::atomic<bool> g_file_service_set_up{false};
std::atomic<bool> g_directory_service_set_up{false};

const ZQ_Method_Entry k_file_service_methods[] = {
    ZQ_METHOD("KOF_refresh_attributes", &KOF_File_Service::KOF_refresh_attributes),
    ZQ_METHOD("KOF_create_file", &KOF_File_Service::KOF_create_file),
    ZQ_METHOD("KOF_create_directory", &KOF_File_Service::KOF_create_directory),
    ZQ_METHOD("KOF_create_directory_path", &KOF_File_Service::KOF_create_directory_path),
    ZQ_METHOD("KOF_copy_contents_to:", &KOF_File_Service::KOF_copy_contents_to),
    ZQ_METHOD("KOF_move_to:", &KOF_File_Service::KOF_move_to),
    ZQ_METHOD("KOF_remove", &KOF_File_Service::KOF_remove),
    ZQ_METHOD("KOF_read_contents_into_string:", &KOF_File_Service::KOF_read_contents_into_string),
    ZQ_METHOD("KOF_read_contents_into_bytes:", &KOF_File_Service::KOF_read_contents_into_bytes),
    ZQ_METHOD("KOF_write_contents:length:", &KOF_File_Service::KOF_write_contents_length),
    ZQ_METHOD("get_KOF_kind", &KOF_File_Service::get_KOF_kind),
    ZQ_METHOD("set_KOF_kind:", &KOF_File_Service::set_KOF_kind),
};

const ZQ_Method_Entry k_directory_service_methods[] = {
    ZQ_METHOD("KOF_create_deep_directory:", &KOF_Directory_Service::KOF_create_deep_directory),
    ZQ_METHOD("KOF_copy_directory_to:", &KOF_Directory_Service::KOF_copy_directory_to),
    ZQ_METHOD("KOF_remove", &KOF_Directory_Service::KOF_remove),
};
}  // namespace

ZQ_DEFINE_CLASS(KOF_File_Service, ZQ_Root, k_file_service_methods, {})
ZQ_DEFINE_CLASS(KOF_Directory_Service, KOF_File_Service, k_directory_service_methods, {})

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
