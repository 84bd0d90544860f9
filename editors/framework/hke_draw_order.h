// Where a graphic stands in the drawing order of its layer or group: the
// text of the Graphic tab's ordering label and which of the forward,
// front, backward and back buttons can act.
#pragma once

#include <cstdint>
#include <string>

// Indexes of the order and lock buttons, as their presses report them.
enum HKE_Order_Button : uint32_t {
  HKE_ORDER_FORWARD = 0,
  HKE_ORDER_FRONT = 1,
  HKE_ORDER_BACKWARD = 2,
  HKE_ORDER_BACK = 3,
  HKE_ORDER_LOCK = 4,
  HKE_ORDER_DRAW_LINK = 5,
};

inline constexpr uint32_t HKE_ORDER_UNASSIGNED = 0xFFFFFFFFu;

// The order of a graphic in its container: its kind (0 plain, 1 layer,
// 2 graph, 101 group), whether the container has an ordered list, the
// graphic's position in it (HKE_ORDER_UNASSIGNED when not in it) and the
// list's count.
struct HKE_Draw_Order {
  uint32_t container_kind = 0;
  bool has_list = false;
  uint32_t position = HKE_ORDER_UNASSIGNED;
  uint32_t count = 0;
};

// The label text ("Layer Ordering: #5 of 5", "Graph Plane Ordering" ...).
std::string HKE_draw_order_text(const HKE_Draw_Order &order);
// Whether forward and front (toward the front) or backward and back can
// act on a graphic whose geometry is editable.
bool HKE_draw_order_can_move_forward(const HKE_Draw_Order &order, bool editable);
bool HKE_draw_order_can_move_backward(const HKE_Draw_Order &order, bool editable);
// Whether unlocking asks first: the page background (case 0) and page
// grid (case 1) of the first page, and a graph's title (case 2). Answers
// the case, or -1 when no confirmation is needed.
int32_t HKE_unlock_confirmation_case(uint32_t container_kind, uint32_t page_index, bool is_page_background,
                                     bool is_page_grid, bool is_graph_title);
// The message of a confirmation case.
const char *HKE_unlock_confirmation_message(int32_t confirmation_case);
