/*
 * Turns view sizes into text and back and works out window frames, all as plain functions that
 * keep no state. A pair of finite, non-negative numbers written by EX_text_from_size comes back
 * from EX_size_from_text unchanged. The frame functions take y as growing upwards, so maximum.y is
 * a frame's top edge.
 */
#include "tasks/windows/ex_tasks_geometry.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

std::string ex_geometry_number(double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool ex_geometry_starts_number(std::string_view text, size_t at) {
  const char c = text[at];
  if (c >= '0' && c <= '9') return true;
  if ((c == '-' || c == '+' || c == '.') && at + 1 < text.size()) {
    const char next = text[at + 1];
    return (next >= '0' && next <= '9') || (c != '.' && next == '.');
  }
  return false;
}

}  // namespace

std::string EX_text_from_size(double width, double height) {
  return "{" + ex_geometry_number(width) + ", " + ex_geometry_number(height) + "}";
}

bool EX_size_from_text(std::string_view text, double *width, double *height) {
  double found[2] = {0, 0};
  int count = 0;
  size_t at = 0;
  while (at < text.size() && count < 2) {
    if (!ex_geometry_starts_number(text, at)) {
      ++at;
      continue;
    }
    size_t start = at;
    // std::from_chars reads a minus sign but no plus, so the plus is stepped over.
    if (text[at] == '+') ++start;
    double value = 0;
    auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // A number too large for a double is no size.
    if (result.ec == std::errc::result_out_of_range) return false;
    if (result.ec != std::errc() || result.ptr == text.data() + start) {
      // A sign and a point without a digit, as in "-.x", get past the first test but give no
      // number; the scan goes on behind them.
      at = start + 1;
      continue;
    }
    found[count++] = value;
    at = static_cast<size_t>(result.ptr - text.data());
  }
  if (count < 2 || !std::isfinite(found[0]) || !std::isfinite(found[1])) return false;
  *width = found[0] < 0 ? 0 : found[0];
  *height = found[1] < 0 ? 0 : found[1];
  return true;
}

KOT_Rectangle EX_constrain_frame_to_screen(KOT_Rectangle frame, KOT_Rectangle screen) {
  const double height = frame.maximum.y - frame.minimum.y;
  const double screen_height = screen.maximum.y - screen.minimum.y;
  double top = frame.maximum.y;
  double new_height = height;
  if (height > screen_height) {
    new_height = screen_height;
    top = screen.maximum.y;
  } else if (top > screen.maximum.y) {
    top = screen.maximum.y;
  } else if (top < screen.minimum.y + new_height && top < screen.minimum.y) {
    // On a screen from 0 to 900, a frame 200 high with its top at -50 gets its top at 200 and its
    // bottom at 0. A frame whose top is still on the screen stays, even if its bottom hangs below.
    top = screen.minimum.y + new_height;
  }
  return {{frame.minimum.x, top - new_height}, {frame.maximum.x, top}};
}

KOT_Rectangle EX_resized_frame(KOT_Rectangle frame, double width, double height) {
  const double old_width = frame.maximum.x - frame.minimum.x;
  const double old_height = frame.maximum.y - frame.minimum.y;
  // From 400 by 300 at (100, 100) to 500 by 350, dx and dy are both 50: the origin becomes (50,
  // 50) and the top stays at 400.
  const double dx = std::floor((width - old_width) / 2 + 0.5);
  const double dy = std::floor(height - old_height);
  const KOT_Point origin = {frame.minimum.x - dx, frame.minimum.y - dy};
  return {origin, {origin.x + width, origin.y + height}};
}

KOT_Rectangle EX_centered_frame(KOT_Rectangle frame, KOT_Rectangle screen) {
  const double width = frame.maximum.x - frame.minimum.x;
  const double height = frame.maximum.y - frame.minimum.y;
  const double x = std::floor(screen.minimum.x + (screen.maximum.x - screen.minimum.x - width) / 2);
  const double y = std::floor(screen.minimum.y + (screen.maximum.y - screen.minimum.y - height) / 2);
  return {{x, y}, {x + width, y + height}};
}
