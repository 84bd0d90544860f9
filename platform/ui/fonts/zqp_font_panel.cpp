/*
 * Holds one process-wide font panel record that is made on the first request with create and never
 * freed; the other functions write to whichever panel they are given.
 */
#include "platform/ui/fonts/zqp_font_panel.h"

#include <atomic>

namespace {
std::atomic<ZQP_Font_Panel *> zqp_font_panel_instance{nullptr};
}  // namespace

ZQP_Font_Panel *ZQP_font_panel_shared(bool create) {
  // A plain lookup must not run the initialiser below, which would make the panel.
  if (!create) return zqp_font_panel_instance.load();
  // Static initialisation runs once even when threads race here.
  static ZQP_Font_Panel *const made = [] {
    auto *panel = new ZQP_Font_Panel;
    zqp_font_panel_instance.store(panel);
    return panel;
  }();
  return made;
}

void ZQP_font_panel_order_front(ZQP_Font_Panel *panel) {
  if (!panel) return;
  panel->is_visible = true;
  ++panel->front_count;
}

void ZQP_font_panel_set_selected(ZQP_Font_Panel *panel, const std::string &name, double size, bool multiple) {
  if (!panel) return;
  panel->selected_name = name;
  panel->selected_size = size;
  panel->is_multiple = multiple;
}
