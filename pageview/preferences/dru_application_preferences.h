// The page-view library's application preferences: the engine's
// preferences (export settings, panel switches, palettes) with the
// page-view servers added. It starts an IPv4 and an IPv6 page-view server, each on a
// detached thread, when the server preferences ask for a server, applies
// their report level and request permissions, and stops them when the
// server type goes back to 0. Its companion is the application companion
// the boot-strap registers.
#pragma once

#include "engine/documents/hk_engine_preferences.h"

class NEV_Socket_Server;
class KOT_Server_Preferences;

// The socket server's connection types for each server type.
enum DRU_Server_Connection_Type : uint32_t {
  DRU_CONNECTION_ANY_IPV4 = 4,
  DRU_CONNECTION_ANY_IPV6 = 6,
  DRU_CONNECTION_LOCAL_IPV4 = 3,
  DRU_CONNECTION_LOCAL_IPV6 = 5,
};

// The setting that moves the page-view servers' base port (channel k
// listens on base + k); without it the standard 9877.
constexpr const char *DRU_SERVER_BASE_PORT_KEY = "DRU_server_base_port";

class DRU_Application_Preferences : public HK_Engine_Preferences {
  ZQ_DECLARE_CLASS(DRU_Application_Preferences)

  NEV_Socket_Server *ipv4_server = nullptr;  // owned
  NEV_Socket_Server *ipv6_server = nullptr;  // owned
  ZQ_Root *activity = nullptr;               // the platform takes no activity token

  DRU_Application_Preferences *KOT_init_with_master(ZQ_Root *master) override;

  // The server type, stored and written to the server preferences file
  // when it changed, with the servers restarted for it.
  virtual void KOT_set_server_type(uint32_t type);
  void KOT_set_server_enabled(uint32_t type) override { KOT_set_server_type(type); }
  // Report level of the packet layer and of the running servers.
  virtual void KOT_apply_server_log_type();
  void KOT_apply_log_level() override { KOT_apply_server_log_type(); }
  // Starts the servers for a non-zero server type, else stops them.
  void KOT_apply_server_state() override;
  // The eight request switches into each running server.
  virtual void KOT_apply_server_permissions();
  void KOT_apply_server_settings() override { KOT_apply_server_permissions(); }

  virtual void DRU_start_servers();
  virtual void DRU_stop_servers();
  // The servers' connection types for a server type (0 for none).
  static uint32_t DRU_ipv4_connection_type(uint32_t server_type);
  static uint32_t DRU_ipv6_connection_type(uint32_t server_type);
  // The report level at start (2 → 2, 1 → 1, else 0) and after the log
  // type is applied (1, 2 and 3 kept, else 0).
  static int32_t DRU_start_report_level(uint32_t log_type);
  static int32_t DRU_applied_report_level(uint32_t log_type);
  // The server class: "DRU_Page_View_Server" by name unless set.
  static ZQ_Class *get_DRU_server_class();
  static void set_DRU_server_class(ZQ_Class *cls);

  NEV_Socket_Server *get_DRU_ipv4_server() const { return ipv4_server; }
  NEV_Socket_Server *get_DRU_ipv6_server() const { return ipv6_server; }
  KOT_Server_Preferences *get_DRU_server_preferences();

 protected:
  ~DRU_Application_Preferences() override;
  // Copies the record's eight request switches into a page-view server.
  virtual void DRU_apply_permissions_to_server(NEV_Socket_Server *server);
  NEV_Socket_Server *DRU_make_server(uint32_t connection_type, int32_t level);
};

// The application companion whose edit part is DRU_Application_Preferences;
// everything else is the engine companion's.
class DRU_Server_Edit_Companion : public HK_Engine_Edit_Companion {
  ZQ_DECLARE_CLASS(DRU_Server_Edit_Companion)
  void KOT_make_layers() override;
};
