// The application object the general preferences reach that another part
// of the application builds (the server manager). The chart tasks window
// is the chart-task library's own class (tasks/windows/ex_tasks_ui.h).
// Each operation of these bases reports that it needs overloading; the
// real classes, and tests' doubles, override them.
#pragma once

#include "foundation/core/zq_root.h"

// The built-in page-view server's manager.
class EX_Server_Manager_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Server_Manager_Interface)
  // The log level of the server (0, 1, 2).
  virtual void set_EX_log_type(uint32_t type);
  // Stops and restarts the server when the type changed (0: off).
  virtual void EX_update_for_server_type(uint32_t type);

  // The shared manager the preferences apply to: nil until one is set.
  static EX_Server_Manager_Interface *EX_shared();
  // Takes the manager (retained) in place of the one before.
  static void EX_set_shared(EX_Server_Manager_Interface *manager);
};
