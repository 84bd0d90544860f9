// The data operation of a point source: the record, kept by the source part
// (`get_HK_data_operation`), that stacks the source's points on those of a
// neighbouring graphic. The record itself is a class of the documents
// (HK_Stacking_Data_Operation); the point kinds reach it through this plain
// interface, which the record takes on beside its own base, and find it by
// dynamic_cast. A source whose record does not take it on is left alone.
#pragma once

#include "toolkit/coding/kot_coded_values.h"

#include <cstdint>

class KOT_Graphic_Master;

class HK_Data_Operation_Protocol {
 public:
  virtual ~HK_Data_Operation_Protocol() = default;

  // Point editing, in this order around each change: prepare, resolve the
  // neighbours, then remove, set or insert the own value of the row (the
  // point as edited; the record stores what its stacking makes of it);
  // after the geometry update and the pull, redisplay the page.
  virtual void HK_prepare_frame_change() = 0;
  virtual void HK_resolve_neighbours() = 0;
  virtual void HK_remove_own_value_at(uint32_t index) = 0;
  virtual void HK_set_own_value_at_to(uint32_t index, KOT_Point point) = 0;
  virtual void HK_insert_own_value_at(KOT_Point point, uint32_t index) = 0;
  virtual void HK_redisplay_page() = 0;

  // Before a source recomputes its geometry: its points follow the
  // neighbours.
  virtual void HK_recompute_from_neighbours() = 0;
  // After a source's points were moved as a whole (frame, mapping,
  // reversal): the own values become the points less the neighbours'.
  virtual void HK_rederive_own_values() = 0;
  // Around a change of the points other graphics stand on: YES when an
  // update is pending; the end has those graphics follow.
  virtual uint8_t HK_begin_dependent_update() = 0;
  virtual void HK_end_dependent_update() = 0;

  // What the source is stacked on, per axis: 0 nothing, 1 the previous
  // graphic of its graph, 2 the next; and those two neighbours as last
  // found (nil: none).
  virtual uint32_t get_HK_x_operation() const = 0;
  virtual uint32_t get_HK_y_operation() const = 0;
  virtual KOT_Graphic_Master *get_HK_previous_graphic() const = 0;
  virtual KOT_Graphic_Master *get_HK_next_graphic() const = 0;
};
