// The preview and thumbnail generator: the preview service's plug-in entry
// points with C linkage (factory, instance, interface table, reference
// counting) and the drawing of a book's page into the request's context.
// Each call makes and releases its own facility and document, so the
// service may call from any thread.
#pragma once

#include "preview/quicklook/zqql_platform.h"

extern "C" {

// The generator type, the factory and the callbacks interface.
#define ZQQL_GENERATOR_TYPE_ID "5E2D9680-5022-40FA-B806-43349622E5B9"
#define ZQQL_FACTORY_ID "A0994F40-7819-4C3E-ABEB-37C7233A0197"
#define ZQQL_CALLBACKS_INTERFACE_ID "865AF5E0-6D30-4345-951B-D37105754F2D"

// Answers of the query interface.
enum ZQQL_Result : int32_t {
  ZQQL_S_OK = 0,
  ZQQL_E_NOINTERFACE = static_cast<int32_t>(0x80000004u),
};

struct ZQQL_Generator_Instance;

// The interface table in the service's order.
struct ZQQL_Generator_Interface {
  void *reserved;
  int32_t (*QueryInterface)(void *instance, ZQQL_UUID interface_id, void **out);
  uint32_t (*AddRef)(void *instance);
  uint32_t (*Release)(void *instance);
  int32_t (*GenerateThumbnailForURL)(void *instance, ZQQL_Request *request, const ZQQL_URL *url,
                                     const char *content_type, const void *options, double maximum_width,
                                     double maximum_height);
  void (*CancelThumbnailGeneration)(void *instance, ZQQL_Request *request);
  int32_t (*GeneratePreviewForURL)(void *instance, ZQQL_Request *request, const ZQQL_URL *url,
                                   const char *content_type, const void *options);
  void (*CancelPreviewGeneration)(void *instance, ZQQL_Request *request);
};

struct ZQQL_Generator_Instance {
  ZQQL_Generator_Interface *interface;
  ZQQL_UUID factory_id;
  uint8_t has_factory_id;
  uint32_t reference_count;
};

void *QuickLookGeneratorPluginFactory(void *allocator, const ZQQL_UUID *type_id);
ZQQL_Generator_Instance *AllocQuickLookGeneratorPluginType(const ZQQL_UUID *factory_id);
void DeallocQuickLookGeneratorPluginType(ZQQL_Generator_Instance *instance);
int32_t QuickLookGeneratorQueryInterface(void *instance, ZQQL_UUID interface_id, void **out);
uint32_t QuickLookGeneratorPluginAddRef(void *instance);
uint32_t QuickLookGeneratorPluginRelease(void *instance);
int32_t GeneratePreviewForURL(void *instance, ZQQL_Request *request, const ZQQL_URL *url, const char *content_type,
                              const void *options);
int32_t GenerateThumbnailForURL(void *instance, ZQQL_Request *request, const ZQQL_URL *url,
                                const char *content_type, const void *options, double maximum_width,
                                double maximum_height);
void CancelPreviewGeneration(void *instance, ZQQL_Request *request);
void CancelThumbnailGeneration(void *instance, ZQQL_Request *request);

extern const double QuorvelQuickLookVersionNumber;
extern const unsigned char QuorvelQuickLookVersionString[];

// The file system path buffer of a request (bytes, with the NUL).
#define ZQQL_PATH_CAPACITY 1024

}  // extern "C"
