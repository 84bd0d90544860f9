// The support sheet: loaded from "EX_Support_UI" of this library's bundle,
// shown as a sheet on the front window, with buttons that open the
// maker's product and home pages, compose support or sales mail and open
// the manuals. A mail button shows only while its address is set (the
// support address: "EX_support_mail_address", else the suite's support
// address; the sales address: "EX_sales_mail_address"). A support object keeps itself while its sheet is up and
// releases itself when the sheet ends. While there is no window to show
// on it looks again every second, at most a bounded number of times (the
// setting "EX_support_window_retries", default 30), then reports and
// releases itself.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOI_Window;
class KOT_Run_Loop_Driver;
class KOT_Timer_Source;

inline constexpr uint32_t EX_SUPPORT_WINDOW_RETRIES = 30;

class EX_Support_UI : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Support_UI)

  KOI_Window *EX_window = nullptr;         // outlet, retained
  KOI_Window *EX_master_window = nullptr;  // not owned

  EX_Support_UI *KOF_init() override;
  // A new support object with its interface loaded; it owns itself.
  static EX_Support_UI *EX_new_support_ui();
  // New mail links (the caller owns them); nil where the address is not
  // set.
  static KOF_String *EX_new_support_mail_link();
  static KOF_String *EX_new_sales_mail_link();

  virtual void EX_show_support();
  virtual void EX_check_show_support(ZQ_Root *sender);
  virtual void EX_finish_support_with_alert_result(ZQ_Root *answer);
  virtual void EX_prep_for_external_action();
  virtual void EX_cancel(ZQ_Root *sender);
  virtual void EX_goto_product_web_page(ZQ_Root *sender);
  virtual void EX_goto_zqi_web_site(ZQ_Root *sender);
  virtual void EX_email_support(ZQ_Root *sender);
  virtual void EX_email_sales(ZQ_Root *sender);
  virtual void EX_show_quorvel_builder_user_manual(ZQ_Root *sender);
  virtual void EX_show_quorvel_code_reference_manual(ZQ_Root *sender);
  virtual void EX_show_graph_user_manual(ZQ_Root *sender);

  KOI_Window *get_EX_window() { return EX_window; }
  void set_EX_window(KOI_Window *value);
  KOI_Window *get_EX_master_window() { return EX_master_window; }
  void set_EX_master_window(KOI_Window *value) { EX_master_window = value; }
  uint32_t get_EX_tries() { return tries; }

 protected:
  ~EX_Support_UI() override;

 private:
  uint32_t tries = 0;
  KOT_Run_Loop_Driver *retry_driver = nullptr;  // owned
  KOT_Timer_Source *retry_timer = nullptr;      // owned while waiting
  void drop_retry_timer();
};
