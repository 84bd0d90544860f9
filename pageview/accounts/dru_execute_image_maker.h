// The "execute" maker: runs a posted program ("code") in the scripting
// language and replies with the bytes the program leaves in its byte data
// ("[Bytes stored]" in the program). It runs nothing unless the request
// carries the credentials and a session token of an administrator account
// (checked by the request's "file" maker); programs run in the
// interpreter's protective mode, under its step and processor-time
// budgets. When "bytes" are posted the program works on those and the
// reply stays empty.
#pragma once

#include "pageview/accounts/dru_service_image_maker.h"

class KOM_Global;
class KOF_String;

// The longest reply a posted program may build: its user default's key
// and the length without it (64 MiB). A program that goes past it gets a
// refusal instead, and the memory its reply took is given back.
constexpr const char *DRU_EXECUTE_REPLY_LIMIT_KEY = "DRU_execute_reply_limit";
constexpr uint64_t DRU_DEFAULT_EXECUTE_REPLY_LIMIT = 64ull << 20;
// A reply longer than this does not keep its room after its request.
constexpr uint32_t DRU_EXECUTE_KEPT_REPLY_ROOM = 1u << 20;

class DRU_Execute_Image_Maker : public DRU_Service_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Execute_Image_Maker)

  KOF_String *code_key = nullptr;
  KOF_String *bytes_key = nullptr;
  // The request's values (not owned, valid for one request).
  KOF_String *code = nullptr;
  KOF_String *bytes = nullptr;
  // Whether the request's account may run programs, and whether its code
  // compiled.
  uint8_t allowed = 0;
  uint8_t compiled = 0;
  KOM_Global *script_context = nullptr;  // owned, made on first use

  DRU_Execute_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  static void DRU_set_up_class();
  // Reads code and bytes, checks the account and compiles; 2.
  uint32_t DRU_read_request() override;
  // Runs the compiled program (allowed requests with code only).
  void DRU_render() override;
  void DRU_end_request() override;
  void DRU_compile_code();
  void DRU_run_code();
  static uint64_t DRU_reply_limit_setting();

  KOM_Global *get_DRU_script_context() const { return script_context; }

 protected:
  ~DRU_Execute_Image_Maker() override;

 private:
  // A new empty reply array in place of the one held, whose memory goes
  // back to the system.
  void give_back_reply_memory();
};

extern "C" void DRU_init_execute_image_maker(int32_t mode);
