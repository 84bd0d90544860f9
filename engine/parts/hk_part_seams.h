// The seams of the graphic master, the draw base and the class-information
// record: what they call on classes above them in the engine, declared
// here and taken on there. The subcoordinates of a container's draw part
// (HK_Layer_Draw, canvas), the vertex index helper of data graphics
// (HK_Vertex_Index_Helper, canvas), a graphic's public object
// (ZQPUBLIC_Graphic and ZQPUBLIC_Layer, public), the script part that
// owns it (HK_Widget_Controller) and the image loader of the kind
// descriptors (installed at start-up; tests install doubles). A class that
// takes one on provides its operations; the bases send the
// need-to-overload report and answer 0/nil.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class HK_Coordinate_Mapping;
class HK_Drawing_Context;
class KOF_Object_Array;
struct KOT_Bounds_Record;

// What a draw part that holds children offers them: the subcoordinate
// (coordinate mapping) new children draw through, by index. Layer and
// graph draw parts take it on beside their draw base.
class HK_Subcoordinate_Interface {
 public:
  virtual int32_t get_HK_current_subcoordinate_index();
  virtual HK_Coordinate_Mapping *HK_subcoordinate_at_index(int32_t index);

 protected:
  virtual ~HK_Subcoordinate_Interface() = default;
};

// The vertex index helper of a data graphic's draw part: network passes,
// network marks and the outset of the bounds for its markers.
class HK_Vertex_Index_Helper_Interface {
 public:
  virtual void HK_draw_network_under_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context);
  virtual void HK_draw_network_over_in_context(KOF_Object_Array *graphics, HK_Drawing_Context *context);
  virtual void HK_reset_network_state();
  virtual void HK_mark_networked_in(KOF_Object_Array *graphics);
  // The base widens nothing.
  virtual void HK_outset_bounds(KOT_Bounds_Record *bounds);

 protected:
  virtual ~HK_Vertex_Index_Helper_Interface() = default;
};

// A graphic's public (scriptable) object, made by the class-information
// record from the kind's public class.
class HK_Public_Object_Interface {
 public:
  virtual ZQ_Root *init_HK_with_master(ZQ_Root *master);
  virtual void HK_ensure_event_qualifier();

 protected:
  virtual ~HK_Public_Object_Interface() = default;
};

// The script part as the record uses it: it takes the public object over.
class HK_Script_Part_Interface {
 public:
  virtual void set_KOT_public_object(ZQ_Root *object);

 protected:
  virtual ~HK_Script_Part_Interface() = default;
};

// Loads a named image of a resource collection ("selection_images") from
// the bundle a resource loader stands for; the interface kit's image class
// provides it. Answers a new image, nil when there is none.
class HK_Image_Loader_Interface {
 public:
  virtual ZQ_Root *KOI_image_from_name_resource_name_collection(KOF_String *name, KOF_String *collection,
                                                                ZQ_Root *loader);

 protected:
  virtual ~HK_Image_Loader_Interface() = default;
};

// The loader the kind descriptors use (not owned); nil until the interface
// kit installs one, and images then fail to load.
void HK_set_image_loader(HK_Image_Loader_Interface *loader);
HK_Image_Loader_Interface *HK_image_loader();
