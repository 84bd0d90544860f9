/*
 * Words the ordering label of a graphic, decides which order buttons can act and picks the
 * confirmation asked before an unlock. The functions hold no state: each answer comes from the
 * arguments alone. Label and buttons share one test for the container kinds that keep a list, so
 * kinds 0 and 101 show a position while any other kind gets a fixed text and no movement.
 */
#include "editors/framework/hke_draw_order.h"

namespace {

constexpr uint32_t k_hke_draw_order_plain = 0;
constexpr uint32_t k_hke_draw_order_layer = 1;
constexpr uint32_t k_hke_draw_order_graph = 2;
constexpr uint32_t k_hke_draw_order_group = 101;

bool hke_draw_order_is_listed(uint32_t kind) {
  return kind == k_hke_draw_order_plain || kind == k_hke_draw_order_group;
}

// Both move tests go through here. A count of 1 leaves nowhere to go, and position < count keeps
// the later position + 1 from wrapping.
bool hke_draw_order_movable(const HKE_Draw_Order &order) {
  return hke_draw_order_is_listed(order.container_kind) && order.has_list &&
         order.position != HKE_ORDER_UNASSIGNED && order.count > 1 && order.position < order.count;
}

}  // namespace

std::string HKE_draw_order_text(const HKE_Draw_Order &order) {
  const uint32_t kind = order.container_kind;
  if (hke_draw_order_is_listed(kind)) {
    if (!order.has_list) return kind == k_hke_draw_order_plain ? "No Layer Has Been Assigned" : "No Group Has Been Assigned";
    if (order.position == HKE_ORDER_UNASSIGNED) return "Draw Order Unassigned";
    return std::string(kind == k_hke_draw_order_plain ? "Layer Ordering: #" : "Group Ordering: #") +
           std::to_string(uint64_t(order.position) + 1) + " of " + std::to_string(order.count);
  }
  if (kind == k_hke_draw_order_layer) return "Layer Plane Ordering";
  if (kind == k_hke_draw_order_graph) return "Graph Plane Ordering";
  return "Unknown Plane Ordering";
}

// With count 5, position 4 is the front ("#5 of 5"): 4 + 1 < 5 fails, so only backward remains.
bool HKE_draw_order_can_move_forward(const HKE_Draw_Order &order, bool editable) {
  return editable && hke_draw_order_movable(order) && order.position + 1 < order.count;
}

bool HKE_draw_order_can_move_backward(const HKE_Draw_Order &order, bool editable) {
  return editable && hke_draw_order_movable(order) && order.position > 0;
}

int32_t HKE_unlock_confirmation_case(uint32_t container_kind, uint32_t page_index, bool is_page_background,
                                     bool is_page_grid, bool is_graph_title) {
  // Graph is settled first, so the page index plays no part for a title.
  if (container_kind == k_hke_draw_order_graph) return is_graph_title ? 2 : -1;
  if (container_kind != k_hke_draw_order_plain || page_index != 0) return -1;
  if (is_page_background) return 0;
  if (is_page_grid) return 1;
  return -1;
}

const char *HKE_unlock_confirmation_message(int32_t confirmation_case) {
  switch (confirmation_case) {
    case 0:
      return "The graphic view background should probably not be unlocked. Are you sure you wish to unlock?";
    case 1:
      return "The graphic view grid should probably not be unlocked. Are you sure you wish to unlock?";
    case 2:
      return "The graph title should probably not be unlocked. Are you sure you wish to unlock?";
    default:
      return "";
  }
}
