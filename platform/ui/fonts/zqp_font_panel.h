// The font panel of the headless window layer: one shared panel, made on
// request, that can be ordered front and keeps the selected font (name,
// size, whether several fonts are selected). Nothing is shown.
#pragma once

#include <string>

struct ZQP_Font_Panel {
  bool is_visible = false;
  uint32_t front_count = 0;
  std::string selected_name;
  double selected_size = 0;
  bool is_multiple = false;
};

// The shared panel; made when `create` is true, else nil until then.
ZQP_Font_Panel *ZQP_font_panel_shared(bool create);
void ZQP_font_panel_order_front(ZQP_Font_Panel *panel);
void ZQP_font_panel_set_selected(ZQP_Font_Panel *panel, const std::string &name, double size, bool multiple);
