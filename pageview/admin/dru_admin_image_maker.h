// The "admin" maker: lets the server's owner manage a running page-view
// server: delete cached replies, change how much the server and the packet
// layer report, or stop the server and end the process. It acts only for
// requests the delegate marked as coming from the owner (a same-user Unix
// peer); any other request is refused with the security trap line. It
// answers the maker protocol itself.
#pragma once

#include "foundation/core/zq_root.h"
#include "pageview/core/dru_maker_protocol.h"

class DRU_Request_Key_Reader;
class KOF_String_List;

// Ends the process after "terminate" (the default exits with the status).
typedef void (*DRU_Process_End_Hook)(int32_t status);

class DRU_Admin_Image_Maker : public ZQ_Root, public DRU_Maker_Protocol {
  ZQ_DECLARE_CLASS(DRU_Admin_Image_Maker)

  DRU_Page_View_Request *request = nullptr;      // not owned
  DRU_Request_Key_Reader *key_reader = nullptr;  // not owned
  // Sorted name lists (owned).
  KOF_String_List *instruction_names = nullptr;
  KOF_String_List *report_operation_names = nullptr;
  KOF_String_List *cache_operation_names = nullptr;
  // The request's texts (not owned, valid for one request).
  KOF_String *cache_session_name = nullptr;
  KOF_String *cache_request_name = nullptr;
  KOF_String *instruction = nullptr;
  KOF_String *operation = nullptr;
  // Key handles of "instruction" and "operation".
  KOF_String *instruction_key = nullptr;
  KOF_String *operation_key = nullptr;

  DRU_Admin_Image_Maker *KOF_init() override;
  DRU_Admin_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  static void DRU_set_up_class();
  // Nothing to do for these three.
  void DRU_begin_request() override;
  void set_DRU_image_width_height(float width, float height) override;
  void set_DRU_image_expiration(uint32_t seconds) override;
  // Takes the names, the instruction and the operation; 0 (no rendering).
  uint32_t DRU_read_request() override;
  uint32_t get_DRU_reply_expiration() override { return 0; }
  // Performs the instruction; unknown ones are ignored.
  void DRU_perform_with_cache(DRU_Response_Cache *cache) override;
  void DRU_perform_cache_instruction(DRU_Response_Cache *cache);
  void DRU_perform_report_instruction();
  void DRU_perform_packet_report_instruction();
  void DRU_perform_terminate_instruction();
  void DRU_end_request() override;

  // The process end after "terminate"; nil restores the default.
  static void set_DRU_process_end_hook(DRU_Process_End_Hook hook);
  static DRU_Process_End_Hook get_DRU_process_end_hook();

  DRU_Page_View_Request *get_DRU_request() const { return request; }
  void set_DRU_request(DRU_Page_View_Request *owner) { request = owner; }
  KOF_String *get_DRU_cache_session_name() const { return cache_session_name; }
  void set_DRU_cache_session_name(KOF_String *name) { cache_session_name = name; }
  KOF_String *get_DRU_cache_request_name() const { return cache_request_name; }
  void set_DRU_cache_request_name(KOF_String *name) { cache_request_name = name; }
  KOF_String *get_DRU_instruction() const { return instruction; }
  void set_DRU_instruction(KOF_String *text) { instruction = text; }
  KOF_String *get_DRU_operation() const { return operation; }
  void set_DRU_operation(KOF_String *text) { operation = text; }
  DRU_Request_Key_Reader *get_DRU_key_reader() const { return key_reader; }

 protected:
  ~DRU_Admin_Image_Maker() override;

 private:
  int32_t report_level_of_operation(const char **server_line, const char **packet_line);
};
