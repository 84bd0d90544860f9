// What the part bases need of classes that sit above them:
// the view a graphic is shown in, the document's identifier counter, the
// drawing context and rendered image of the cached-image drawing, and a
// graphic's public object. Each is a small interface that those classes
// take on beside their own base (found with dynamic_cast from the object
// the parts hold); every operation's base version reports that it needs
// to be overloaded and answers 0 or nil.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class KOF_Name_Table;

// The view master's services to the parts of its graphics: the tables
// through which graphics and their parts are named, and the document of
// its page layer.
class KOT_Widget_Interface {
 public:
  // Interns the seven name keys; their table indices are the identifiers
  // the name tables of edit objects use.
  virtual KOF_Name_Table *get_KOT_key_name_table();
  // Names registered by graphics of the view.
  virtual KOF_Name_Table *get_KOT_graphic_name_table();
  virtual uint32_t get_KOT_standard_class_name_key();
  virtual uint32_t get_KOT_preferred_class_name_key();
  virtual uint32_t get_KOT_widget_standard_class_name_key();
  virtual uint32_t get_KOT_widget_preferred_class_name_key();
  virtual uint32_t get_KOT_widget_name_key();
  virtual uint32_t get_KOT_widget_description_key();
  virtual uint32_t get_KOT_layer_name_key();
  // The document of the view's page layer, nil when none.
  virtual ZQ_Root *KOT_page_layer_document();

 protected:
  virtual ~KOT_Widget_Interface() = default;
};

// A document's counter of object identifiers.
class KOT_Document_Counter {
 public:
  // The counter incremented by one.
  virtual uint64_t KOT_next_object_identifier();

 protected:
  virtual ~KOT_Document_Counter() = default;
};

// A rendered image kept by a bounds part (an object of the system, so that
// the part can own it).
class KOT_Pixel_Image {
 public:
  virtual uint32_t get_KOT_pixel_width();
  virtual uint32_t get_KOT_pixel_height();

 protected:
  virtual ~KOT_Pixel_Image() = default;
};

// Kind code of a cached graphic image drawn by its bounds part.
constexpr uint32_t KOT_IMAGE_KIND_CACHED_GRAPHIC = 1001;

// A drawing context's image drawing.
class KOT_Image_Drawing_Context {
 public:
  // Draws the image into the rectangle (dimmed when flag is 1).
  virtual void KOT_draw_image_kind_flag_size_rect(ZQ_Root *image, uint32_t kind, uint8_t flag,
                                                  KOT_Point size, KOT_Rectangle rect);

 protected:
  virtual ~KOT_Image_Drawing_Context() = default;
};

// Answers of a public object to an auto-resize.
enum KOT_Public_Resize_Answer : uint32_t {
  KOT_PUBLIC_RESIZE_COMPUTE = 0,  // the container part computes the resize
  KOT_PUBLIC_RESIZE_REFUSED = 2,  // the graphic is left alone
  KOT_PUBLIC_RESIZE_HANDLED = 3,  // the public object has resized it
};

// A graphic's public object, which may take an auto-resize over.
class KOT_Public_Resize_Handler {
 public:
  virtual uint32_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from,
                                                                             KOT_Rectangle to);

 protected:
  virtual ~KOT_Public_Resize_Handler() = default;
};
