// The application's built-in page-view server: made when the general
// preferences' server type is non-zero, run on a detached thread, stopped
// and made anew when the type changes. Before each start every library the
// server uses runs its start-up, in a fixed order.
#pragma once

#include "foundation/core/zq_root.h"

class NEV_Socket_Server;

// The log levels handed to the server and to the packet layer.
enum EX_Server_Log_Type : uint32_t {
  EX_SERVER_LOG_QUIET = 0,
  EX_SERVER_LOG_ERRORS = 1,
  EX_SERVER_LOG_VERBOSE = 2,
};

// The socket server's connection types the manager hands out.
enum EX_Server_Connection_Type : uint32_t {
  EX_SERVER_CONNECTION_LOCAL_IPV4 = 5,
  EX_SERVER_CONNECTION_IPV6 = 6,
};

class EX_Server_Manager : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Server_Manager)

  uint32_t EX_server_log_type = EX_SERVER_LOG_QUIET;
  NEV_Socket_Server *EX_server = nullptr;  // owned; nil when stopped
  uint32_t EX_server_type = 0;
  ZQ_Root *EX_activity = nullptr;  // the platform takes no activity token

  // The one manager (made on first use, never released); it is also the
  // shared manager the general preferences apply to.
  static EX_Server_Manager *EX_shared_manager();
  // The manager the general preferences apply to: nil until the one
  // manager is made or another is set (tests set doubles).
  static EX_Server_Manager *EX_shared();
  // Takes the manager (retained) in place of the one before.
  static void EX_set_shared(EX_Server_Manager *manager);

  EX_Server_Manager *KOF_init() override;
  // Starts the server unless one runs or the type is 0.
  virtual void EX_start();
  // Stops the running server, if any.
  virtual void EX_stop();
  // Stops and restarts the server when the type changed (0: off).
  virtual void EX_update_for_server_type(uint32_t type);
  // The log level of the server (0, 1, 2).
  virtual void set_EX_log_type(uint32_t type) { set_EX_server_log_type(type); }
  uint32_t get_EX_server_log_type() const { return EX_server_log_type; }
  void set_EX_server_log_type(uint32_t type) { EX_server_log_type = type; }
  uint32_t get_EX_server_type() const { return EX_server_type; }
  NEV_Socket_Server *get_EX_server() const { return EX_server; }

  // The server's class: a socket server subclass, "DRU_Page_View_Server"
  // found by name unless set (tests set their own).
  static ZQ_Class *get_EX_server_class();
  static void set_EX_server_class(ZQ_Class *cls);
  // The log level for a log type (2 → 2, 1 → 1, anything else → 0).
  static int32_t EX_log_level_for_type(uint32_t type);
  // Runs every library start-up with code 1, in the fixed order.
  static void EX_start_libraries();
  // Appends a line to the launch record: the file the environment's
  // ZENTRAC_LAUNCH_RECORD names (nothing without it). The record holds each
  // engine start-up with its phase, run mode and how many initialisers it
  // ran, and the servers' listening.
  static void EX_record_launch_step(const char *line);
  // Sees each start-up the manager runs: the library's prefix, its code
  // and the run mode handed (0 where it takes none). Nil: nobody sees.
  static void set_EX_start_observer(void (*observer)(const char *library, uint32_t code,
                                                     int32_t run_mode));

 protected:
  ~EX_Server_Manager() override;
};
