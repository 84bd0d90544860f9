// The public programming bases and the adapter graphic bases: the public
// object of a graphic and of a view, the value wrappers, their names as
// programs send them, the view's public object in the animation layer's
// archive, and what adapter graphics archive and run.
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/session/kom_global.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kit/kot_drawing_device.h"
#include "toolkit/model/image/kot_bitmap_image.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/public/kot_adapter_bases.h"
#include "toolkit/model/public/zqpublic_state.h"
#include "toolkit/model/public/zqpublic_values.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace public_objects_test {

// A script part that keeps the clocks its steps are given.
class ZQT_Stepping_Script : public KOT_Graphic_Script {
  ZQ_DECLARE_CLASS(ZQT_Stepping_Script)
 public:
  int steps = 0;
  // -1 means no step yet or a step without a clock, which keeps both apart from the clock at 0
  // that execute passes.
  double last_time = -1;
  void KOT_animation_step_with_clock(KOT_Animation_Clock *clock) override {
    ++steps;
    last_time = clock ? clock->clock_time : -1;
  }
};
ZQ_DEFINE_CLASS(ZQT_Stepping_Script, KOT_Graphic_Script, {}, {})

// A native-widget draw part that counts the updates it is asked for.
class ZQT_Native_Draw : public KOT_Native_Widget_Adapter {
  ZQ_DECLARE_CLASS(ZQT_Native_Draw)
 public:
  int updates = 0;
  // The base writes a notice to stderr here; this override replaces that, so only the count
  // changes.
  void KOT_update_native_view() override { ++updates; }
};
ZQ_DEFINE_CLASS(ZQT_Native_Draw, KOT_Native_Widget_Adapter, {}, {})

KOT_Graphic_Master *scripted_graphic() {
  auto *m = (new KOT_Graphic_Master)->KOF_init();
  // Both parts are made with m as their master. The bounds part carries the cached picture and the
  // script part the public object, so the tests that share this graphic need both.
  m->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(m));
  m->set_KOT_script_part((new ZQT_Stepping_Script)->KOT_init_with_master(m));
  return m;
}

ZQ_Ref<KOM_Global> context_for(ZQ_Root *caller) {
  ZQ_Ref<KOM_Global> context((new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_INTERPRETER));
  // The caller is how a lookup finds its graphic or view; with a null caller the state lookup
  // answers no object.
  context->set_KOM_caller_object(caller);
  return context;
}

TEST(PublicState, AGraphicKeepsOnePublicObjectThatFollowsTheRunningContext) {
  ZQ_Ref<KOT_Graphic_Master> g(scripted_graphic());
  ZQ_Ref<KOM_Global> first(context_for(g.get())), second(context_for(g.get()));
  auto *object = dynamic_cast<ZQPUBLIC_State *>(ZQPUBLIC_State::KOT_public_object_for_context(first.get()));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(g->script_part->get_KOT_public_object(), object) << "kept by the script part";
  EXPECT_EQ(object->get_KOT_graphic_master(), g.get());
  EXPECT_EQ(ZQPUBLIC_State::KOT_public_object_for_context(second.get()), object);
  // One object serves both contexts, so the lookup itself moves it to the latest one; a pointer
  // kept from the first lookup now reports the second context.
  EXPECT_EQ(object->get_KOT_running_context(), second.get());
  EXPECT_EQ(object->recursionCount(), 1u) << "outside any recursion";
  EXPECT_EQ(object->animationCount(), 0u);

  auto *script = static_cast<ZQT_Stepping_Script *>(g->script_part);
  // With an interval this long, the second of two back-to-back steps is the one that would be
  // missing if execute respected it.
  script->set_KOT_step_interval(1000);
  object->execute();
  object->execute();
  EXPECT_EQ(script->steps, 2) << "each execute steps";
  EXPECT_EQ(script->last_time, 0.0) << "on a clock at 0, which the step interval never holds back";

  // The state is forced to valid first; otherwise the effect of markStale could not be told from a
  // cache that was stale all along.
  g->bounds_part->image_cache_state = KOT_IMAGE_CACHE_VALID;
  object->markStale();
  EXPECT_EQ(g->bounds_part->image_cache_state, KOT_IMAGE_CACHE_STALE);

  // By the names programs send.
  uint32_t count = 0;
  ASSERT_TRUE(object->KOF_responds_to_selector(KOF_selector_from_name("recursionCount")));
  // There are no arguments, so the list is null; "I" goes with the unsigned 32-bit count that is
  // written through the last pointer.
  object->KOF_perform_selector_with_arguments(KOF_selector_from_name("recursionCount"), "I", nullptr, &count);
  EXPECT_EQ(count, 1u);
  ZQ_Ref<KOM_Global> stranger(context_for(nullptr));
  EXPECT_EQ(ZQPUBLIC_State::KOT_public_object_for_context(stranger.get()), nullptr) << "no graphic, no object";

  // The script part is what keeps the object, so the bare pointer must not be used after this
  // line.
  g->script_part->set_KOT_public_object(nullptr);  // let go: no longer bound
}

TEST(PublicValues, StringsAppendNumbersAndTextByTheirRules) {
  ZQ_Ref<ZQPUBLIC_String> s(static_cast<ZQPUBLIC_String *>((new ZQPUBLIC_String)->KOF_init()));
  s->copyCString("n=");
  s->appendIntValue(-42);
  s->appendCString(" d=");
  s->appendDoubleValue(2.5e-7);
  s->appendCString(" ");
  s->appendDoubleValue(0);
  // Doubles come out in the short form printf gives for %g: 2.5e-7 becomes 2.5e-07 and 0 has no
  // decimals.
  EXPECT_EQ(KOF_text(s->get_KOT_string_value()), "n=-42 d=2.5e-07 0");
  s->KOF_perform_selector(KOF_selector_from_name("empty"));
  // Emptying cuts the length to 0 but leaves a string in the wrapper, so the value can still be
  // read.
  EXPECT_EQ(s->get_KOT_string_value()->length, 0u);

  ZQ_Ref<ZQPUBLIC_Widestring> w(static_cast<ZQPUBLIC_Widestring *>((new ZQPUBLIC_Widestring)->KOF_init()));
  w->copyUTF8String("\xC3\xA9t\xC3\xA9");  // "été"
  w->appendIntValue(-42);
  w->appendUTF8String("\xE2\x82\xAC");  // "€"
  KOF_Widestring *value = w->get_KOT_widestring_value();
  // The length counts characters, not UTF-8 bytes: 3 for the first word, 3 for -42 and 1 for the
  // euro sign. That puts the minus at index 3 and the euro at index 6.
  ASSERT_EQ(value->length, 7u);
  EXPECT_EQ(value->characters[0], 0xE9u);
  EXPECT_EQ(value->characters[3], uint32_t('-'));
  EXPECT_EQ(value->characters[6], 0x20ACu);
  // The two bytes that copyUTF8String would read as one character become two here. The pointer
  // fetched earlier still shows the result, since the wrapper edits its widestring in place.
  w->copyCString("\xC3\xA9");
  EXPECT_EQ(value->length, 2u) << "C strings go in byte by byte";

  ZQ_Ref<ZQPUBLIC_Bytes> b(static_cast<ZQPUBLIC_Bytes *>((new ZQPUBLIC_Bytes)->KOT_init_with_context(nullptr)));
  EXPECT_EQ(b->get_KOT_bytes_value(), nullptr);
  // This initialiser leaves the bytes value null, and empty has to accept that.
  b->empty();
  testing::internal::CaptureStderr();
  EXPECT_EQ(ZQPUBLIC_Bytes::focus(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "focus needs to be converted in KOM to widget hook.\n");
}

// Writes the object as a text archive and reads it back into a new one.
std::string text_archive_of(ZQ_Root *object) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = KOT_ENCODING_TYPE_TEXT;
  o.does_encode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> writer(new_root_coder<KOT_Text_Dictionary_Coder>(o));
  writer->KOT_encode_root_object(object);
  // The text is handed back as a string of its own, because the coder is let go when the function
  // returns.
  return KOF_text(writer->encoding);
}

TEST(PublicPageView, TheAnimationLayerArchivesOnlyAViewsPublicObjectAndBindsItOnReading) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  // The layers have to exist before the lookup, because the public object of a view is kept by its
  // animation layer.
  view->KOT_make_layers();
  ZQ_Ref<KOM_Global> context(context_for(view.get()));
  auto *object = dynamic_cast<ZQPUBLIC_PageView *>(ZQPUBLIC_PageView::KOT_public_object_for_context(context.get()));
  ASSERT_NE(object, nullptr);
  KOT_Animation_Layer *layer = view->get_KOT_animation_layer();
  EXPECT_EQ(layer->get_KOT_public_object(), object);
  EXPECT_EQ(ZQPUBLIC_PageView::KOT_public_object_for_context(context.get()), object);
  const std::string archive = text_archive_of(layer);
  EXPECT_NE(archive.find("public_object_data"), std::string::npos) << archive;

  ZQ_Ref<KOT_View_Master> other((new KOT_View_Master)->KOF_init());
  other->KOT_make_layers();
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = KOT_ENCODING_TYPE_TEXT;
  // The second view is passed as the owner, which is how the decoded public object gets bound to
  // it and not to the view it was archived from.
  ZQ_Ref<KOT_Dictionary_Coder> reader(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, other.get(), o));
  ZQ_Ref<KOF_String> bytes(owned(archive));
  reader->KOT_decode_root_object_from_string(other->get_KOT_animation_layer(), bytes.get());
  auto *back = dynamic_cast<ZQPUBLIC_PageView *>(other->get_KOT_animation_layer()->get_KOT_public_object());
  ASSERT_NE(back, nullptr) << "the view's public object round-trips";
  EXPECT_EQ(back->get_KOT_public_view_master(), other.get());

  // A public object of another family is not archived, so not made.
  ZQ_Ref<ZQPUBLIC_State> stranger(static_cast<ZQPUBLIC_State *>((new ZQPUBLIC_State)->KOF_init()));
  // The setter takes an object of the other family without complaint; the choice falls when
  // archiving, where the key is left out.
  other->get_KOT_animation_layer()->set_KOT_public_object(stranger.get());
  EXPECT_EQ(text_archive_of(other->get_KOT_animation_layer()).find("public_object_data"), std::string::npos);
  ZQ_Ref<KOF_Bytes> state_data(KOT_Public_Object_Coder::KOT_new_archive_of_object(stranger.get()));
  // The archive has to exist for the null below to mean anything: it then shows that the family
  // check refused the class, not that there was nothing to read.
  ASSERT_NE(state_data.get(), nullptr);
  ZQ_Ref<ZQ_Root> not_a_view(KOT_Public_Object_Coder::KOT_new_object_from_archive_owner_family(
      state_data.get(), nullptr, ZQPUBLIC_PageView::KOF_class_record()));
  EXPECT_EQ(not_a_view.get(), nullptr) << "an archived class outside the family is not made";
}

TEST(AdapterBases, TheArchiveHoldsTheNativeClassNameAndRunsUpdateTheNativeViewFirst) {
  ZQ_Ref<KOT_Graphic_Master> g(
      static_cast<KOT_Graphic_Master *>((new KOT_Model_Object_Adapter)->KOT_init_with_owner_graphic(nullptr)));
  auto *source = static_cast<KOT_Mapping_Adapter *>((new KOT_Mapping_Adapter)->KOT_init_with_master(g.get()));
  g->set_KOT_source_part(source);
  auto *draw = static_cast<ZQT_Native_Draw *>((new ZQT_Native_Draw)->KOT_init_with_master(g.get()));
  g->set_KOT_draw_part(draw);
  g->set_KOT_script_part((new KOT_Archivable_Adapter)->KOT_init_with_master(g.get()));
  ZQ_Ref<KOF_String> name(owned("NSTextField"));
  source->set_KOT_adapter_class_name(name.get());
  // A widestring serves as the native object, so its class name is an easy mark to search the
  // archive for.
  ZQ_Ref<KOF_Widestring> native((new KOF_Widestring)->KOF_init());
  draw->set_HK_adapter_value(native.get());

  const std::string archive = text_archive_of(g.get());
  EXPECT_NE(archive.find("adapter_class_name"), std::string::npos) << archive;
  EXPECT_NE(archive.find("NSTextField"), std::string::npos) << archive;
  EXPECT_EQ(archive.find("KOF_Widestring"), std::string::npos) << "nothing of the native object";

  // The call is made on the script part and the count rises on the draw part, so the two meet
  // through their shared master.
  g->script_part->KOT_will_run_program();
  EXPECT_EQ(draw->updates, 1) << "the native view follows the graphic before each run";

  ZQ_Ref<ZQPUBLIC_Adapter> face(static_cast<ZQPUBLIC_Adapter *>((new ZQPUBLIC_Adapter)->init_HK_with_master(g.get())));
  EXPECT_EQ(face->value(), native.get());
  // native goes out of scope before g, as locals are destroyed in reverse order, so the draw part
  // lets go of it first.
  draw->set_HK_adapter_value(nullptr);

  ZQ_Ref<KOT_Native_Widget_Adapter> bare(
      static_cast<KOT_Native_Widget_Adapter *>((new KOT_Native_Widget_Adapter)->KOT_init_with_master(nullptr)));
  testing::internal::CaptureStderr();
  // With no master, native view or context, the base class has to get by with writing a notice for
  // each call and must not follow any of the missing pointers.
  bare->KOT_update_native_view();
  bare->HK_draw_in_context(nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Need to update native view."), std::string::npos) << said;
  EXPECT_NE(said.find("Need to draw adapter."), std::string::npos) << said;
}

}  // namespace public_objects_test

namespace public_objects_test {

// A device that keeps the pictures it is asked to draw.
class ZQT_Picture_Device : public KOT_Drawing_Device {
  ZQ_DECLARE_CLASS(ZQT_Picture_Device)
 public:
  ZQP_Image *drawn = nullptr;
  KOT_Point size = {};
  int32_t type = 0;
  void KOT_draw_cg_image_data_type_composite_type_size_in_rectangle(ZQP_Image *image, int32_t data_type, int32_t,
                                                                    KOT_Point pixels, KOT_Rectangle) override {
    drawn = image;
    type = data_type;
    size = pixels;
  }
};
ZQ_DEFINE_CLASS(ZQT_Picture_Device, KOT_Drawing_Device, {}, {})

TEST(CachedPicture, ADrawingDeviceDrawsABoundsPartsValidCachedPictureOnly) {
  ZQ_Ref<KOT_Graphic_Master> g(scripted_graphic());
  ZQ_Ref<ZQT_Picture_Device> device(static_cast<ZQT_Picture_Device *>((new ZQT_Picture_Device)->KOF_init()));
  ZQP_Bitmap bitmap;
  bitmap.width = 6;
  bitmap.height = 3;
  bitmap.layout = ZQP_PIXELS_RGBA;
  bitmap.pixels.assign(6 * 3 * 4, 255);
  ZQP_Image *picture = ZQP_image_from_bitmap(bitmap);
  ASSERT_NE(picture, nullptr);
  // At a density of 2 the 6 x 3 pixels cover 3 x 1.5 units, the rectangle used below, while the
  // device is told the size in pixels. No further call marks the cache valid, so setting the image
  // has to do it.
  g->bounds_part->set_KOT_cached_image((new KOT_Bitmap_Image)->KOT_init_with_picture_density(picture, 2));
  // This gives up the test's own reference, so the cached image has to hold one for the picture to
  // stay alive until it is drawn.
  ZQP_image_release(picture);
  device->KOT_draw_cached_image_of_composite_type_in_rectangle(g->bounds_part, 2, {{0, 0}, {3, 1.5}});
  EXPECT_EQ(device->drawn, picture);
  EXPECT_EQ(device->type, 1001);
  EXPECT_EQ(device->size.x, 6);
  // Cleared so that the picture from the first draw cannot pass for a new one; both checks below
  // depend on it.
  device->drawn = nullptr;
  g->bounds_part->KOT_invalidate_image_cache();
  device->KOT_draw_cached_image_of_composite_type_in_rectangle(g->bounds_part, 2, {{0, 0}, {3, 1.5}});
  EXPECT_EQ(device->drawn, nullptr) << "a stale image is not drawn";
  device->KOT_draw_cached_image_of_composite_type_in_rectangle(g.get(), 2, {{0, 0}, {3, 1.5}});
  EXPECT_EQ(device->drawn, nullptr) << "a master keeps no picture";
}

}  // namespace public_objects_test

namespace public_objects_test {

// A document that answers its view master by name, as documents do.
class ZQT_Public_Document : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Public_Document)
 public:
  KOT_View_Master *view = nullptr;
  ZQ_Root *get_KOT_widget() { return view; }
};
// The method is not virtual and its base is plain ZQ_Root, so callers reach it by its selector;
// without this entry a lookup by name would not find the view.
const ZQ_Method_Entry k_public_document_methods[] = {
    ZQ_METHOD("get_KOT_widget", &ZQT_Public_Document::get_KOT_widget),
};
ZQ_DEFINE_CLASS(ZQT_Public_Document, ZQ_Root, k_public_document_methods, {})

TEST(PublicDocument, AnImmediateAnimationStaysOneStepForADocumentAndBecomesTheTimerInAContainer) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  view->KOT_make_layers();
  ZQ_Ref<ZQT_Public_Document> book(static_cast<ZQT_Public_Document *>((new ZQT_Public_Document)->KOF_init()));
  book->view = view.get();
  KOT_Animation_Layer *layer = view->get_KOT_animation_layer();

  ZQ_Ref<ZQPUBLIC_Document> document(
      static_cast<ZQPUBLIC_Document *>((new ZQPUBLIC_Document)->KOTN_init_with_user_facility(nullptr)));
  document->set_KOTN_document(book.get());
  // Both halves of the test share this layer. The container's switch to the timer shows only
  // because the timing is still immediate when it starts.
  layer->set_KOT_animation_timing(KOT_ANIMATION_TIMING_IMMEDIATE);
  document->startAnimation();
  EXPECT_EQ(layer->get_KOT_animation_timing(), KOT_ANIMATION_TIMING_IMMEDIATE);
  EXPECT_EQ(layer->get_KOT_is_animating(), 1);
  document->stopAnimation();
  EXPECT_EQ(layer->get_KOT_is_animating(), 0);

  // Enabling changes two settings of the page layer, the event mode and the use of qualifiers;
  // disabling is checked by the mode alone.
  document->enableEventQualifierProcessing();
  EXPECT_EQ(view->get_KOT_page_layer()->get_KOT_event_mode(), uint32_t(KOT_EVENT_MODE_ALL));
  EXPECT_EQ(view->get_KOT_page_layer()->get_KOT_does_use_event_qualifiers(), 1);
  document->disableEventQualifierProcessing();
  EXPECT_EQ(view->get_KOT_page_layer()->get_KOT_event_mode(), uint32_t(KOT_EVENT_MODE_NONE));

  ZQ_Ref<ZQPUBLIC_ContainerView> container(static_cast<ZQPUBLIC_ContainerView *>(
      (new ZQPUBLIC_ContainerView)->KOI_init_with_frame({{0, 0}, {100, 100}})));
  container->set_KOTN_document(book.get());
  container->startAnimation();
  EXPECT_EQ(layer->get_KOT_animation_timing(), KOT_ANIMATION_TIMING_TIMER) << "a container switches to the timer";
  container->stopAnimation();
  EXPECT_EQ(layer->get_KOT_is_animating(), 0);
}

TEST(PublicContainerView, AMissingBookIsExplainedUnlessLoadingIsDeferred) {
  ZQ_Ref<ZQPUBLIC_ContainerView> view(static_cast<ZQPUBLIC_ContainerView *>(
      (new ZQPUBLIC_ContainerView)->KOI_init_with_frame({{0, 0}, {100, 100}})));
  testing::internal::CaptureStderr();
  view->awakeFromNib();
  std::string said = testing::internal::GetCapturedStderr();
  // rfind from position 0 tests that the notice starts with this heading; the lines on the missing
  // name and controller may follow in either order.
  EXPECT_EQ(said.rfind("Can not find the container view. Here are a few issues:\n", 0), 0u) << said;
  EXPECT_NE(said.find("The documentName value (String) is not assigned."), std::string::npos) << said;
  EXPECT_NE(said.find("The controller is not assigned."), std::string::npos) << said;
  EXPECT_NE(said.find("see the Container View section"), std::string::npos) << said;

  ZQ_Ref<KOF_String> name(owned("Missing Book"));
  testing::internal::CaptureStderr();
  // The view passes itself as the controller, so that complaint disappears and the name that was
  // not found is quoted instead.
  view->KOT_load_document_named_controller(name.get(), view.get());
  said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("The document name is: \"Missing Book\" and that document"), std::string::npos) << said;
  EXPECT_EQ(said.find("The controller is not assigned."), std::string::npos) << said;
  EXPECT_EQ(view->doesForceUseOfEventQualifier, 1);

  // No document has been found in the meantime, so the silence that follows comes from this flag
  // alone.
  view->doesDeferDocumentLoading = 1;
  testing::internal::CaptureStderr();
  view->awakeFromNib();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace public_objects_test

namespace public_objects_test {

// The scripting language sends "init" as ZQPUBLIC_init: to a new instance:
// the value classes answer the receiver, emptied; the state's other script
// names are in its tables.
TEST(PublicValues, TheScriptsInitAnswersTheReceiverEmptyAndTheStatesNamesAreSendable) {
  struct Case {
    ZQ_Class *cls;
  } cases[] = {{ZQPUBLIC_String::KOF_class_record()},
               {ZQPUBLIC_Widestring::KOF_class_record()},
               {ZQPUBLIC_Bytes::KOF_class_record()}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cls->name);
    // Allocation alone, with no KOF_init: the method invoked below has to do the whole set-up.
    ZQ_Root *object = c.cls->KOF_alloc();
    const ZQ_Method_Entry *init = c.cls->KOF_instance_method_for_selector(ZQ_SEL("ZQPUBLIC_init:"));
    ASSERT_NE(init, nullptr);
    ZQ_Root *context = nullptr;
    // Arguments go in as pointers to their values, so the null context is passed as the address of
    // a null variable.
    void *args[1] = {&context};
    ZQ_Root *answer = nullptr;
    init->invoke(object, args, &answer);
    EXPECT_EQ(answer, object);
    // The answer is the receiver itself and not a second object, so one release balances the
    // allocation.
    object->KOF_release();
  }
  ZQ_Class *state = ZQPUBLIC_State::KOF_class_record();
  // The names are only looked up, not called; a missing table entry would show here as null.
  for (const char *name : {"ZQPUBLIC_init:", "ZQPUBLIC_register:with_name:", "ZQPUBLIC_register_widget_with_name:"})
    EXPECT_NE(state->KOF_instance_method_for_selector(KOF_selector_from_name(name)), nullptr) << name;
  // Class methods are found apart from instance methods, so this name needs the other lookup.
  EXPECT_NE(state->KOF_class_method_for_selector(ZQ_SEL("ZQPUBLIC_user_facilities:")), nullptr);
}

}  // namespace public_objects_test
