// Mouse cursors of the headless window layer: the standard cursors by id
// and cursors made from an image with a hot spot, the current cursor, a
// stack of pushed cursors and the hidden state. Nothing is shown; the kit
// and tests read which cursor the user would see and how often it was set.
#pragma once

#include <cstdint>

struct ZQP_Image;

enum ZQP_Standard_Cursor : uint32_t {
  ZQP_CURSOR_ARROW = 1,
  ZQP_CURSOR_POINTING_HAND = 2,
  ZQP_CURSOR_IBEAM = 3,
  ZQP_CURSOR_CONTEXTUAL_MENU = 4,
  ZQP_CURSOR_OPEN_HAND = 5,
  ZQP_CURSOR_CLOSED_HAND = 6,
  ZQP_CURSOR_NOT_ALLOWED = 7,
  ZQP_CURSOR_DRAG_COPY = 8,
};

struct ZQP_Cursor;

// The standard cursor of the id (shared, lives for the process); nil for
// an unknown id.
ZQP_Cursor *ZQP_cursor_standard(uint32_t id);
// A new cursor (count 1) showing the image (retained) with the hot spot;
// nil without an image.
ZQP_Cursor *ZQP_cursor_create_with_image(ZQP_Image *image, double hot_x, double hot_y);
ZQP_Cursor *ZQP_cursor_retain(ZQP_Cursor *cursor);
void ZQP_cursor_release(ZQP_Cursor *cursor);
// The standard id (0 for an image cursor), the image (nil for a standard
// cursor) and the hot spot.
uint32_t ZQP_cursor_standard_id(const ZQP_Cursor *cursor);
ZQP_Image *ZQP_cursor_image(const ZQP_Cursor *cursor);
void ZQP_cursor_hot_spot(const ZQP_Cursor *cursor, double *x, double *y);

// The cursor shown (the arrow until another is set). Setting nil does
// nothing. The current cursor is retained by the layer.
void ZQP_cursor_set(ZQP_Cursor *cursor);
ZQP_Cursor *ZQP_cursor_current(void);
// Pushes the current cursor and sets this one; pop restores the last one
// pushed (nothing when none is).
void ZQP_cursor_push(ZQP_Cursor *cursor);
void ZQP_cursor_pop(void);
void ZQP_cursor_hide(void);
void ZQP_cursor_unhide(void);
bool ZQP_cursor_is_hidden(void);
// How often a cursor was set (set, push and pop), for tests.
uint32_t ZQP_cursor_set_count(void);
