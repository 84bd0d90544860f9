// The file-service interface: the forwarding target of a file object, and
// its directory-tree extension. These bases do nothing; libraries that serve
// files from elsewhere derive from them and do the work.
//
// The file object reads `kind` directly as its forwarding mode: 0 forwards
// and does nothing (every forwarded operation answers 0), 2 the service
// only, 3 the service first and then the local operation, any other value
// the local operation only.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_File;

// A file service's `kind`, read by the file object as its forwarding mode.
enum KOF_Forwarding_Mode : int {
  KOF_FORWARD_LOCAL_ONLY = -1,      // no service, or a kind not listed here
  KOF_FORWARD_OFF = 0,              // forwarded operations answer 0
  KOF_FORWARD_SERVICE_ONLY = 2,     // the service's answer
  KOF_FORWARD_SERVICE_THEN_LOCAL = 3,  // the service first, then the local work
};

class KOF_File_Service : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_File_Service)

  uint32_t kind = 0;
  // The file object whose operation is being forwarded (not retained).
  KOF_File *file = nullptr;

  KOF_File_Service *KOF_init() override;

  virtual void KOF_refresh_attributes() {}
  virtual uint32_t KOF_create_file() { return 0; }
  virtual uint32_t KOF_create_directory() { return 0; }
  virtual uint32_t KOF_create_directory_path() { return 0; }
  virtual uint8_t KOF_copy_contents_to(KOF_String *destination);
  virtual uint8_t KOF_move_to(KOF_String *destination);
  virtual uint8_t KOF_remove() { return 1; }
  virtual void KOF_read_contents_into_string(KOF_String *destination);
  virtual void KOF_read_contents_into_bytes(KOF_Bytes *destination);
  virtual uint8_t KOF_write_contents_length(const char *characters, uint32_t length);

  uint32_t get_KOF_kind() const { return kind; }
  void set_KOF_kind(uint32_t value) { kind = value; }
  KOF_File *get_KOF_service_file() const { return file; }
  void set_KOF_service_file(KOF_File *value) { file = value; }
};

class KOF_Directory_Service : public KOF_File_Service {
  ZQ_DECLARE_CLASS(KOF_Directory_Service)

  KOF_Directory_Service *KOF_init() override;

  virtual uint32_t KOF_create_deep_directory(KOF_String *path);
  virtual uint8_t KOF_copy_directory_to(KOF_String *destination);
  uint8_t KOF_remove() override { return 1; }
};

extern "C" {
void KOF_file_service_class_setup(int32_t mode);
void KOF_directory_service_class_setup(int32_t mode);
}
