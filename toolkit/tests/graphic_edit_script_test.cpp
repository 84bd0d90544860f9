// The edit part (flags, names, activation, the history and its archive)
// and the script part (throttled animation steps, compile failures, the
// protective mode of programs from books, the public object's archive).
#include "foundation/base/zq_scope_guard.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "platform/ui/zqp_clock.h"
#include "script/core/kom_script_protection.h"
#include "script/session/kom_global.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_part_interfaces.h"
#include "toolkit/model/parts/kot_public_object_coder.h"
#include "toolkit/model/public/zqpublic_state.h"
#include "toolkit/model/public/zqpublic_values.h"
#include "toolkit/tests/support/kot_part_test_support.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <random>

// The file's own names, apart from those of the test files built with it.
namespace graphic_edit_script_test {

using namespace part_test;

// ---- Doubles ----

// An edit part that counts the change notifications around a run.
class ZQT_ES_Counting_Edit : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(ZQT_ES_Counting_Edit)
 public:
  int begun = 0;
  std::vector<uint32_t> ended;
  // Neither override calls the base class, so a run through this part leaves out the work the real
  // edit part does at the end of a change, such as capturing the reference bounds. The kinds are
  // kept in call order, which lets a test check both how many changes ended and with which kind.
  void HK_begin_change() override { ++begun; }
  void HK_end_change(uint32_t kind) override { ended.push_back(kind); }
};
ZQ_DEFINE_CLASS(ZQT_ES_Counting_Edit, KOT_Graphic_Edit, {}, {})

// A master whose archive carries a block of bytes that does not compress.
class ZQT_ES_Noisy_Master : public KOT_Graphic_Master {
  ZQ_DECLARE_CLASS(ZQT_ES_Noisy_Master)
 public:
  // Owned by the master: a test stores a new block here without releasing it, and the destructor
  // does so.
  KOF_Bytes *noise = nullptr;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override {
    KOT_Graphic_Master::KOF_encode_with_coder(coder);
    // A null block writes no key. There is no matching decode override, so a master read back from
    // such an archive has a null `noise`; the bytes exist to bulk up the archive, not to survive a
    // round trip.
    if (noise) coder->KOF_encode_object_for_key(noise, ZQ_Ref<KOF_String>(key("noise")).get());
  }

 protected:
  ~ZQT_ES_Noisy_Master() override { ZQ_RELEASE(noise); }
};
ZQ_DEFINE_CLASS(ZQT_ES_Noisy_Master, KOT_Graphic_Master, {}, {})

// The layers a view answers by name, with what the parts read of them.
class ZQT_ES_Layer : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_ES_Layer)
 public:
  KOT_Rectangle view_rectangle = {};
  uint32_t protective_security = 0;
  KOT_Rectangle get_KOT_view_rectangle() { return view_rectangle; }
  uint32_t get_KOT_protective_security() { return protective_security; }
};
// The getters override nothing, so code that holds the layer as a plain ZQ_Root reaches them
// through this table. The strings must match the names that the parts ask for.
const ZQ_Method_Entry k_layer_methods[] = {
    ZQ_METHOD("get_KOT_view_rectangle", &ZQT_ES_Layer::get_KOT_view_rectangle),
    ZQ_METHOD("get_KOT_protective_security", &ZQT_ES_Layer::get_KOT_protective_security),
};
ZQ_DEFINE_CLASS(ZQT_ES_Layer, ZQ_Root, k_layer_methods, {})

// The user facility of the view's document: notes the objects whose
// editors it was asked to update.
class ZQT_ES_Facility : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_ES_Facility)
 public:
  // The pointers are noted without being retained, so they are good for comparing identities while
  // the test keeps the objects alive.
  std::vector<ZQ_Root *> updated;
  void KOT_update_editors_of_object(ZQ_Root *object) { updated.push_back(object); }
};
// The name ends in a colon because the method takes one argument; the getters in the other tables
// take none and have no colon.
const ZQ_Method_Entry k_facility_methods[] = {
    ZQ_METHOD("KOT_update_editors_of_object:", &ZQT_ES_Facility::KOT_update_editors_of_object),
};
ZQ_DEFINE_CLASS(ZQT_ES_Facility, ZQ_Root, k_facility_methods, {})

class ZQT_ES_Document : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_ES_Document)
 public:
  // Borrowed: the test that sets it has to keep the facility alive for as long as the document is
  // asked for it.
  ZQ_Root *facility = nullptr;
  ZQ_Root *get_KOT_user_facility() { return facility; }
};
const ZQ_Method_Entry k_document_methods[] = {
    ZQ_METHOD("get_KOT_user_facility", &ZQT_ES_Document::get_KOT_user_facility),
};
ZQ_DEFINE_CLASS(ZQT_ES_Document, ZQ_Root, k_document_methods, {})

class ZQT_ES_View : public ZQ_Root, public KOT_Widget_Interface {
  ZQ_DECLARE_CLASS(ZQT_ES_View)
 public:
  // Each view makes and owns its layer and releases it in the destructor, while `document` is
  // borrowed and starts null. The coordinate layer and the animation layer are one object here, so
  // a rectangle or a security level set on it is seen whichever way a part gets to it.
  ZQT_ES_Layer *layer = static_cast<ZQT_ES_Layer *>((new ZQT_ES_Layer)->KOF_init());
  ZQT_ES_Document *document = nullptr;
  ZQ_Root *get_KOT_coordinate_layer() { return layer; }
  ZQ_Root *get_KOT_animation_layer() { return layer; }
  // This one is a virtual of KOT_Widget_Interface, so unlike the two layer getters it needs no
  // entry in the method table.
  ZQ_Root *KOT_page_layer_document() override { return document; }

 protected:
  ~ZQT_ES_View() override { layer->KOF_release(); }
};
const ZQ_Method_Entry k_view_methods[] = {
    ZQ_METHOD("get_KOT_coordinate_layer", &ZQT_ES_View::get_KOT_coordinate_layer),
    ZQ_METHOD("get_KOT_animation_layer", &ZQT_ES_View::get_KOT_animation_layer),
};
ZQ_DEFINE_CLASS(ZQT_ES_View, ZQ_Root, k_view_methods, {})

// The root of the public-object family in these tests, and a public class
// of it (a name scripts may use, of a library these tests do not load, so
// that it clashes with no loaded class) that archives one value.
class ZQT_ES_Public_Root : public ZQPUBLIC_State {
  ZQ_DECLARE_CLASS(ZQT_ES_Public_Root)
 public:
  // Stored without retaining, just so that a test can see which master a decoded object was given.
  ZQ_Root *graphic_master = nullptr;
  void set_KOT_graphic_master(ZQ_Root *m) override { graphic_master = m; }
};
ZQ_DEFINE_CLASS(ZQT_ES_Public_Root, ZQPUBLIC_State, {}, {})

class ZQPUBLIC_StripChart : public ZQT_ES_Public_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_StripChart)
 public:
  uint32_t value = 0;
  // Encoding and decoding both leave out the base class, so `value` is all that this class adds to
  // an archive. The two must use the same key; a round trip with 42 would otherwise not give 42
  // back.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override {
    coder->KOF_encode_unsigned_for_key_default(value, ZQ_Ref<KOF_String>(key("value")).get(), 0);
  }
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override {
    // The call needs somewhere to put a status, but the result is not looked at: the tests judge
    // the decoded value itself.
    uint32_t status = 0;
    value = coder->KOF_decode_unsigned_for_key_status(0, ZQ_Ref<KOF_String>(key("value")).get(), &status);
  }
};
ZQ_DEFINE_CLASS(ZQPUBLIC_StripChart, ZQT_ES_Public_Root, {}, {})

namespace {

// The block runs inside the constructor, so when the declaration is complete its side effects are
// done and `text` holds what it wrote to stderr. Variables that the block captures by reference
// must therefore be declared before the object.
struct Console_Silence {
  std::string text;
  template <class F>
  explicit Console_Silence(F block) : text(stderr_of(block)) {}
};

// A master with bounds, name, container and edit parts (the edit part of
// the class given), shown in `view` when given.
template <class Edit = KOT_Graphic_Edit, class Master = KOT_Graphic_Master>
Master *graphic(ZQ_Root *view = nullptr) {
  // The caller gets the new reference and is expected to put it in a ZQ_Ref. The widget is set
  // before the parts are made, so a part that looks at its master during initialisation already
  // finds the view. With no view given, the widget is null.
  auto *m = static_cast<Master *>((new Master)->KOF_init());
  m->widget = view;
  m->set_KOT_bounds_part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(m));
  m->set_KOT_name_part((new KOT_Graphic_Name_Part)->KOT_init_with_master(m));
  m->set_KOT_container_part((new KOT_Graphic_Container)->KOT_init_with_master(m));
  m->set_KOT_edit_part((new Edit)->KOT_init_with_master(m));
  m->set_KOT_script_part((new KOT_Graphic_Script)->KOT_init_with_master(m));
  return m;
}

KOF_Widestring *wide(const char *text) {
  // The length comes from strlen, so the terminator is not counted. The caller owns the new
  // string.
  return (new KOF_Widestring)->KOF_init_link_to_c_string(KOF_C_String{text, uint32_t(std::strlen(text))});
}

std::string narrow(const KOF_Widestring *w) {
  std::string s;
  // Each character is cut down to one char, so comparisons hold for ASCII text only. A null string
  // gives an empty result, the same as an empty string, so a test that must tell them apart has to
  // check the pointer.
  for (uint32_t i = 0; w && i < w->length; ++i) s += char(w->characters[i]);
  return s;
}

void record(KOT_Graphic_Edit *edit, uint32_t steps) {
  for (uint32_t i = 0; i < steps; ++i) {
    ZQ_Ref<KOF_Widestring> title(wide("step"));
    // The type code is 100 plus the number of steps already there, so five steps on an empty
    // history get 100 to 104. After a trim the codes tell which steps were kept. A failed
    // assertion here leaves this helper, not the test that called it.
    ASSERT_EQ(edit->HK_record_history_type(title.get(), 100 + edit->KOT_history_step_count()), 1);
  }
}

KOT_Encoding_Options_Record history_options(uint32_t format) {
  KOT_Encoding_Options_Record o = options(format, 0);
  o.does_encode_history = 1;
  return o;
}

// The edit part archived with (or without) its history and read back into
// a fresh part of a fresh master.
KOT_Graphic_Edit *round_trip(KOT_Graphic_Edit *edit, uint32_t format, const KOT_Encoding_Options_Record &in,
                             const KOT_Encoding_Options_Record &out) {
  // The writer follows `in` and the reader follows `out`, so a test can write an archive under one
  // set of options and read it under another. The format picks the coder class on both sides and
  // has to agree with the format in both records.
  ZQ_Ref<KOT_Dictionary_Coder> writer(format == TEXT ? new_root_coder<KOT_Text_Dictionary_Coder>(in)
                                                   : new_root_coder<KOT_Binary_Dictionary_Coder>(in));
  writer->KOT_encode_root_object(edit);
  ZQ_Ref<KOT_Dictionary_Coder> reader(format == TEXT ? new_root_coder<KOT_Text_Dictionary_Coder>(out)
                                                   : new_root_coder<KOT_Binary_Dictionary_Coder>(out));
  ZQ_Ref<KOF_String> bytes(owned(KOF_text(writer->encoding)));
  // A null target makes the reader create the part instead of filling an existing one; the caller
  // owns the result.
  return static_cast<KOT_Graphic_Edit *>(reader->KOT_decode_root_object_from_string(nullptr, bytes.get()));
}

}  // namespace

// ---- Edit part ----

TEST(GraphicEdit, InitialStateNamesAndMissingCapabilityMessages) {
  ZQ_Ref<KOT_Graphic_Master> m(graphic());
  KOT_Graphic_Edit *e = m->edit_part;
  EXPECT_EQ(e->handle_mask, 0xFFFFFFFFu);
  // All ones is the value for no last step, since 0 is a valid index. The trim test meets it again
  // when the last step is removed.
  EXPECT_EQ(e->last_history_index, 0xFFFFFFFFu);
  EXPECT_EQ(e->drag_type, 1u);
  EXPECT_EQ(e->edit_kind_code, 1u);
  EXPECT_EQ(narrow(e->get_HK_name()), "Generic Widget");
  EXPECT_EQ(KOF_text(KOT_Graphic_Edit::HK_help_page()), "Introduction/index.html");

  struct Case {
    uint32_t kind;
    const char *message;
  } cases[] = {{2, "This graphic does not have touch edit capability."},
               {1, "This graphic does not have mouse edit capability."},
               {0, "This graphic does not have direct edit capability."}};
  for (const Case &c : cases) {
    ZQ_Ref<KOT_Event_Record> event((new KOT_Event_Record)->KOF_init());
    event->category = c.kind;
    ZQ_Ref<KOF_Widestring> message((new KOF_Widestring)->KOF_init());
    // The return value is 0 although the message is filled in, so the text is what tells the three
    // kinds apart. A new message string for each case keeps one text from passing for another.
    EXPECT_EQ(e->KOT_describe_missing_edit_capability_event(message.get(), event.get()), 0);
    EXPECT_EQ(narrow(message.get()), c.message);
  }

  ZQ_Ref<KOF_String> reg(owned("r1"));
  e->KOT_set_registration_name_controller_name(reg.get(), nullptr);
  EXPECT_EQ(KOF_text(e->registration_name), "r1");
  EXPECT_EQ(e->controller_name, nullptr);
  // Each call sets both names: a null registration name replaces "r1" instead of leaving it in
  // place.
  e->KOT_set_registration_name_controller_name(nullptr, reg.get());
  EXPECT_EQ(KOF_text(e->registration_name), "");
  EXPECT_EQ(KOF_text(e->controller_name), "r1");
}

TEST(GraphicEdit, TheDataDescriptionIsTheNamePartsTextOrEmpty) {
  ZQ_Ref<ZQT_ES_View> view(static_cast<ZQT_ES_View *>((new ZQT_ES_View)->KOF_init()));
  ZQ_Ref<KOT_Graphic_Master> m(graphic(view.get()));
  ZQ_Ref<KOF_Widestring> description((new KOF_Widestring)->KOF_init());
  ZQ_Ref<KOF_Widestring> stale(wide("stale"));
  // The string is filled first so that an empty result can only come from the call overwriting it,
  // not from its initial state.
  description->KOF_copy_contents_of(stale.get());
  m->edit_part->KOT_copy_data_description_into(description.get());
  EXPECT_EQ(narrow(description.get()), "") << "no \"Generic Widget\" in its place";
  ZQ_Ref<KOF_Widestring> pressure(wide("Pressure"));
  m->name_part->set_KOT_widget_description(pressure.get());
  m->edit_part->KOT_copy_data_description_into(description.get());
  EXPECT_EQ(narrow(description.get()), "Pressure");
}

TEST(GraphicEdit, EditorsAreUpdatedThroughTheFacilityOfTheViewsDocument) {
  ZQ_Ref<ZQT_ES_View> view(static_cast<ZQT_ES_View *>((new ZQT_ES_View)->KOF_init()));
  ZQ_Ref<KOT_Graphic_Master> m(graphic(view.get()));
  // The view has no document yet, so the search for a facility ends in null and the part reports
  // it on the console instead of stopping the test.
  const std::string without = stderr_of([&] { m->edit_part->KOT_update_editor(); });
  EXPECT_NE(without.find("The user facilities must not be nil."), std::string::npos);

  ZQ_Ref<ZQT_ES_Facility> facility(static_cast<ZQT_ES_Facility *>((new ZQT_ES_Facility)->KOF_init()));
  ZQ_Ref<ZQT_ES_Document> document(static_cast<ZQT_ES_Document *>((new ZQT_ES_Document)->KOF_init()));
  document->facility = facility.get();
  view->document = document.get();
  const std::string with = stderr_of([&] { m->edit_part->KOT_update_editor(); });
  EXPECT_EQ(with.find("must not be nil"), std::string::npos);
  // The facility is handed the master, not the edit part that made the request, and exactly once.
  // The earlier attempt without a document left no trace in the list.
  EXPECT_EQ(facility->updated, std::vector<ZQ_Root *>{m.get()});
  // The script context is made for the same facility.
  m->script_part->KOT_reset_script_context();
  EXPECT_EQ(m->script_part->script_context->get_KOM_user_facility(), static_cast<ZQ_Root *>(facility.get()));
}

TEST(GraphicEdit, ActivationClimbsToTheRootAndDeactivationClears) {
  ZQ_Ref<KOT_Graphic_Master> root(graphic());
  ZQ_Ref<KOT_Graphic_Master> child(graphic());
  child->owner_graphic = root.get();
  // Called on the child, this marks the child itself as well as its owner, following
  // `owner_graphic` up to the root.
  child->edit_part->KOT_child_did_become_active(nullptr);
  EXPECT_TRUE(child->edit_part->is_selected && child->edit_part->is_being_edited);
  EXPECT_TRUE(root->edit_part->is_selected && root->edit_part->is_being_edited);
  child->edit_part->KOT_deactivate();
  EXPECT_FALSE(child->edit_part->is_selected || child->edit_part->is_being_edited);
  EXPECT_EQ(child->is_active, 0);
  // This command is a query that goes through the history entry point: it answers 1 or 0 for
  // active or not. Deactivating the child does not climb as activation does, so the root still
  // answers 1.
  EXPECT_EQ(child->edit_part->KOT_history_command_count(KOT_HISTORY_IS_ACTIVE, 0), 0u);
  EXPECT_EQ(root->edit_part->KOT_history_command_count(KOT_HISTORY_IS_ACTIVE, 0), 1u);
}

TEST(GraphicEdit, EndOfChangeCapturesTheReferenceAgainstTheViewRectangle) {
  ZQ_Ref<ZQT_ES_View> view(static_cast<ZQT_ES_View *>((new ZQT_ES_View)->KOF_init()));
  view->layer->view_rectangle = KOT_Rectangle{{0, 0}, {300, 200}};
  ZQ_Ref<KOT_Graphic_Master> m(graphic(view.get()));
  // Rectangles hold two corners, not an origin and a size: 110 is the right edge, in a view whose
  // right edge is 300. The margin expected below is the distance between the two edges, not the
  // view's width less the graphic's width of 100.
  m->bounds_part->bounds.reference = KOT_Rectangle{{10, 20}, {110, 70}};
  m->edit_part->HK_end_change(0);
  EXPECT_EQ(m->container_part->reference_bounds.maximum.x, 0);  // only kind 1 ends a change
  m->edit_part->HK_end_change(1);
  EXPECT_EQ(m->container_part->reference_bounds.maximum.x, 110);
  EXPECT_EQ(m->container_part->reference_margins.maximum.x, 190);  // 300 - 110
}

TEST(GraphicEdit, HistoryCommandsTrimAndClear) {
  struct Case {
    // Trimming 5 steps to 3 removes the two oldest, so positions move down by two: index 4 becomes
    // 2 and last 2 becomes 0. Last 1 is itself removed and becomes 0xFFFFFFFF, no step. Index 1
    // would fall below zero, so it goes to the end of the kept steps, 3.
    uint32_t index, last;        // before trimming 5 steps to 3
    uint32_t new_index, new_last;
  } cases[] = {{4, 1, 2, 0xFFFFFFFFu}, {1, 4, 3, 2}, {5, 2, 3, 0}};
  for (const Case &c : cases) {
    ZQ_Ref<KOT_Graphic_Master> m(graphic());
    KOT_Graphic_Edit *e = m->edit_part;
    record(e, 5);
    EXPECT_EQ(e->history_index, 5u);
    EXPECT_EQ(e->last_history_index, 4u);
    // Counting removes nothing: it answers 5 - 3 = 2, and the real trim to 3 further down still
    // finds two steps to remove. A limit at or above the count gives 0 instead of wrapping around
    // in unsigned arithmetic.
    EXPECT_EQ(e->KOT_history_command_count(KOT_HISTORY_COUNT_TRIMMED, 3), 2u);
    EXPECT_EQ(e->KOT_history_command_count(KOT_HISTORY_COUNT_TRIMMED, 9), 0u);  // k above the count
    EXPECT_EQ(e->KOT_history_command_count(KOT_HISTORY_TRIM, 5), 0u);           // k at the count: nothing
    // The positions are set after recording, because recording moves them itself, to 5 and 4 here.
    e->history_index = c.index;
    e->last_history_index = c.last;
    EXPECT_EQ(e->KOT_history_command_count(KOT_HISTORY_TRIM, 3), 2u);
    EXPECT_EQ(e->KOT_history_step_count(), 3u);
    EXPECT_EQ(e->history_types->elements[0], 102u);  // the newest three: steps 3 to 5
    EXPECT_EQ(e->history_titles->length, 3u);
    EXPECT_EQ(e->history_times->length, 3u);
    EXPECT_EQ(e->history_archives->length, 3u);
    EXPECT_EQ(e->history_index, c.new_index);
    EXPECT_EQ(e->last_history_index, c.new_last);

    // A limit of 0 takes the remaining three steps and drops the four lists altogether. They
    // become null, not empty, so code that reads them after a full clear has to allow for null.
    EXPECT_EQ(e->KOT_history_command_count(KOT_HISTORY_TRIM_ALSO, 0), 3u);
    EXPECT_EQ(e->history_types, nullptr);
    EXPECT_EQ(e->history_titles, nullptr);
    EXPECT_EQ(e->history_times, nullptr);
    EXPECT_EQ(e->history_archives, nullptr);
    EXPECT_EQ(e->history_index, 0u);
    EXPECT_EQ(e->last_history_index, 0xFFFFFFFFu);
    // An unknown command answers 0, even though the history is empty by now and has no lists to
    // look at.
    EXPECT_EQ(e->KOT_history_command_count(99, 1), 0u);
  }
}

TEST(GraphicEdit, AStepThatCompressesBadlyIsStoredWholeAndInflationIsBounded) {
  ZQ_Ref<ZQT_ES_Noisy_Master> m(graphic<KOT_Graphic_Edit, ZQT_ES_Noisy_Master>());
  m->noise = (new KOF_Bytes)->KOF_init_with_capacity(64 * 1024);
  // The fixed seed gives the same 65536 bytes in each run, and pseudo-random bytes leave a
  // compressor next to nothing to save.
  std::mt19937 random(7);
  for (uint32_t i = 0; i < 64 * 1024; ++i) KOF_bytes_append(m->noise, uint8_t(random()));
  KOT_Graphic_Edit *e = m->edit_part;
  record(e, 1);
  // This is the stored form of the step, borrowed from the list; KOT_new_history_archive_at
  // returns the readable archive as a new string that the caller owns.
  KOF_Bytes *stored = e->history_archives->elements[0];
  ZQ_Ref<KOF_String> archive(e->KOT_new_history_archive_at(0));
  ASSERT_NE(archive.get(), nullptr);
  // Widening to 64 bits before multiplying keeps the product from wrapping. With 65536 bytes of
  // noise stored almost unreduced, five times the stored length is well above the length of the
  // archive.
  EXPECT_GT(uint64_t(stored->length) * 5, uint64_t(archive->length));  // worse than 5:1
  const std::string whole = KOF_text(archive.get());
  // The length of 4096 is given explicitly because the noise can contain zero bytes, which would
  // end a C string early. Finding this run unchanged shows that the step can be read back byte for
  // byte.
  EXPECT_NE(whole.find(std::string(reinterpret_cast<const char *>(m->noise->elements), 4096)), std::string::npos);
  // The step reads back as the graphic it was.
  ZQ_Ref<ZQ_Root> back(decode(whole, BINARY, nullptr, nullptr, 0));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(back->get_KOF_class(), ZQT_ES_Noisy_Master::KOF_class_record());

  // The one step has index 0, so index 1 is past the end and yields null.
  EXPECT_EQ(e->KOT_new_history_archive_at(1), nullptr);
  // The limit is shared by the whole process. It is saved here and put back before the
  // expectations, so a failing check cannot leave the small value behind for other tests. A step
  // with 64 KB of noise is far over 1024 bytes and is refused with null and a console message.
  const uint64_t limit = KOT_get_maximum_inflated_size();
  KOT_set_maximum_inflated_size(1024);
  KOF_String *refused = nullptr;
  Console_Silence quiet([&] { refused = e->KOT_new_history_archive_at(0); });
  KOT_set_maximum_inflated_size(limit);
  EXPECT_EQ(refused, nullptr);
  EXPECT_NE(quiet.text.find("History step inflates past the archive limit"), std::string::npos);
}

TEST(GraphicEdit, ArchiveKeepsHistoryOnlyWhenAskedAndSetsDecodedState) {
  for (uint32_t format : {TEXT, BINARY}) {
    ZQ_Ref<KOT_Graphic_Master> m(graphic());
    KOT_Graphic_Edit *e = m->edit_part;
    // Each value differs from that of a new part, so a field the archive lost would show up. The
    // handle mask and the size state are not touched here; what the decoded part holds in them is
    // set while decoding.
    e->scale_mode = 2;
    e->is_locked = 1;
    e->drag_type = 7;
    e->editor_variant = 3;
    e->is_geometry_editable = 0;
    record(e, 2);
    // Recording two steps leaves the index at 2; moving it back to 1 puts it inside the history,
    // so the archive must keep a position that is not simply the end.
    e->history_index = 1;

    ZQ_Ref<KOT_Graphic_Edit> with(round_trip(e, format, history_options(format), history_options(format)));
    ASSERT_NE(with.get(), nullptr);
    EXPECT_EQ(with->handle_mask, KOT_SCALED_HANDLE_MASK);
    EXPECT_EQ(with->size_state, uint32_t(KOT_SIZE_STATE_FIXED));
    EXPECT_EQ(with->is_locked, 1);
    EXPECT_EQ(with->drag_type, 7u);
    EXPECT_EQ(with->editor_variant, 3u);
    EXPECT_EQ(with->is_geometry_editable, 0);
    ASSERT_EQ(with->KOT_history_step_count(), 2u);
    EXPECT_EQ(with->history_index, 1u);
    EXPECT_EQ(with->last_history_index, 1u);
    EXPECT_EQ(narrow(with->history_titles->elements[1]), "step");
    // The steps are compared after being read out of the history, so what counts is their content
    // and not how each part stores it.
    ZQ_Ref<KOF_String> a(e->KOT_new_history_archive_at(1)), b(with->KOT_new_history_archive_at(1));
    EXPECT_EQ(KOF_text(a.get()), KOF_text(b.get()));

    // Written without history: read with the history flag, none is kept.
    KOT_Encoding_Options_Record plain = options(format, 0);
    // The reader asks for history that the archive does not have. The lists then stay null and the
    // last step stays at none, while ordinary fields such as the variant are read as usual.
    ZQ_Ref<KOT_Graphic_Edit> without(round_trip(e, format, plain, history_options(format)));
    ASSERT_NE(without.get(), nullptr);
    EXPECT_EQ(without->KOT_history_step_count(), 0u);
    EXPECT_EQ(without->history_titles, nullptr);
    EXPECT_EQ(without->last_history_index, 0xFFFFFFFFu);
    EXPECT_EQ(without->editor_variant, 3u);

    // The editor variant is stored only when classes are decoded.
    KOT_Encoding_Options_Record no_class = history_options(format);
    no_class.does_decode_class = 0;
    ZQ_Ref<KOT_Graphic_Edit> target((new KOT_Graphic_Edit)->KOT_init_with_master(nullptr));
    ZQ_Ref<KOT_Dictionary_Coder> writer(format == TEXT ? new_root_coder<KOT_Text_Dictionary_Coder>(plain)
                                                     : new_root_coder<KOT_Binary_Dictionary_Coder>(plain));
    writer->KOT_encode_root_object(e);
    ZQ_Ref<KOT_Dictionary_Coder> reader(format == TEXT ? new_root_coder<KOT_Text_Dictionary_Coder>(no_class)
                                                     : new_root_coder<KOT_Binary_Dictionary_Coder>(no_class));
    ZQ_Ref<KOF_String> bytes(owned(KOF_text(writer->encoding)));
    // The reader returns the target itself, and `same` takes over that reference. The extra retain
    // gives `target` and `same` one reference each to release; without it the part would be
    // released once too often.
    target->KOF_retain();
    ZQ_Ref<ZQ_Root> same(reader->KOT_decode_root_object_from_string(target.get(), bytes.get()));
    EXPECT_EQ(same.get(), static_cast<ZQ_Root *>(target.get()));
    // The archive holds variant 3, yet the target keeps its initial 0. The drag type of 7 on the
    // next line shows that the archive was really read into it.
    EXPECT_EQ(target->editor_variant, 0u);
    EXPECT_EQ(target->drag_type, 7u);
  }
}

TEST(GraphicEdit, GeometryEditableIsWrittenOnlyWhenNoAndReadsYesWhenAbsent) {
  // An archive without the key (a fresh part, or an older document) reads
  // YES even into a part that held NO.
  ZQ_Ref<KOT_Graphic_Master> m(graphic());
  ZQ_Ref<KOT_Dictionary_Coder> writer(new_root_coder<KOT_Text_Dictionary_Coder>(options(TEXT, 0)));
  writer->KOT_encode_root_object(m->edit_part);
  const std::string text = KOF_text(writer->encoding);
  EXPECT_EQ(text.find("is_geometry_editable"), std::string::npos) << text;
  ZQ_Ref<KOT_Graphic_Edit> target((new KOT_Graphic_Edit)->KOT_init_with_master(nullptr));
  // Set to NO, the opposite of what is expected, so that the YES checked at the end has to come
  // from reading an archive without the key.
  target->is_geometry_editable = 0;
  ZQ_Ref<KOT_Dictionary_Coder> reader(new_root_coder<KOT_Text_Dictionary_Coder>(options(TEXT, 0)));
  ZQ_Ref<KOF_String> bytes(owned(text));
  target->KOF_retain();
  ZQ_Ref<ZQ_Root> same(reader->KOT_decode_root_object_from_string(target.get(), bytes.get()));
  ASSERT_EQ(same.get(), static_cast<ZQ_Root *>(target.get()));
  EXPECT_EQ(target->is_geometry_editable, 1);
}

TEST(GraphicEdit, HistoryListsOfDifferentLengthsAreCutToTheShortest) {
  ZQ_Ref<KOT_Graphic_Master> m(graphic());
  KOT_Graphic_Edit *e = m->edit_part;
  record(e, 3);
  e->history_index = 3;
  // Only the times are shortened; titles, types and archives still have three entries when
  // written. The reader has to bring the lists to a common length of 2, because one index is used
  // across all of them.
  e->history_times->KOF_truncate_to_length(2);  // as a hostile archive would have them
  ZQ_Ref<KOT_Graphic_Edit> back(round_trip(e, BINARY, history_options(BINARY), history_options(BINARY)));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(back->KOT_history_step_count(), 2u);
  EXPECT_EQ(back->history_titles->length, 2u);
  EXPECT_EQ(back->history_archives->length, 2u);
  EXPECT_EQ(back->last_history_index, 0xFFFFFFFFu);  // index 3 is past the steps kept
  // Trimming works on the four lists together, so it also shows that they agree again: from two
  // steps to one removes one.
  EXPECT_EQ(back->KOT_history_command_count(KOT_HISTORY_TRIM, 1), 1u);
}

// ---- Script part ----

namespace {

// The destructor goes back to real time even when an assertion leaves the test early, so virtual
// time does not leak into the tests that follow.
struct Virtual_Clock {
  explicit Virtual_Clock(double t) { ZQP_clock_use_virtual_time(t); }
  ~Virtual_Clock() { ZQP_clock_use_real_time(); }
};

// The clock object and the virtual time are set to the same moment, so it does not matter which of
// them a step reads. The virtual time stays set afterwards, which is why tests that call this hold
// a Virtual_Clock.
void step_at(KOT_Graphic_Script *s, double time) {
  ZQ_Ref<KOT_Animation_Clock> clock((new KOT_Animation_Clock)->KOF_init());
  clock->clock_time = time;
  ZQP_clock_use_virtual_time(time);
  s->KOT_animation_step_with_clock(clock.get());
}

// The result is borrowed from the master and lives as long as it does. No script context is made
// here; the tests either leave that to the first step or call the reset themselves.
KOT_Graphic_Script *script_of(KOT_Graphic_Master *m, const char *program) {
  KOT_Graphic_Script *s = m->script_part;
  s->set_KOT_program_text(owned(program));
  s->is_animating = 1;
  return s;
}

}  // namespace

TEST(GraphicScript, StepsAreThrottledByTheIntervalAndTheFirstAlwaysRuns) {
  Virtual_Clock clock(1000.0);
  ZQ_Ref<KOT_Graphic_Master> m(graphic<ZQT_ES_Counting_Edit>());
  auto *edit = static_cast<ZQT_ES_Counting_Edit *>(m->edit_part);
  KOT_Graphic_Script *s = script_of(m.get(), "1 + 2;");
  s->step_interval = 0.5;
  // At 1000.1 only 0.1 of the 0.5 second interval has passed, so a throttled step would be
  // skipped. That it runs anyway shows that the first step is exempt.
  s->last_step_time = 1000.0;  // the first step runs whatever the last time
  step_at(s, 1000.1);
  EXPECT_EQ(s->execution_count, 1u);
  EXPECT_EQ(s->compile_state, uint32_t(KOT_COMPILE_STATE_COMPILED));
  EXPECT_EQ(s->last_run_state, uint32_t(KOT_RUN_STATE_STEPPED));
  EXPECT_EQ(s->last_step_time, 1000.1);
  EXPECT_EQ(edit->begun, 1);
  // The run is wrapped in one begin and one end of kind 1, the kind on which the real edit part
  // captures the reference bounds.
  EXPECT_EQ(edit->ended, std::vector<uint32_t>{1});
  // Both are set for the length of a step at most; with a recursion count of 0 nothing is left
  // pointing at the clock or the master.
  EXPECT_EQ(s->current_clock, nullptr);
  EXPECT_EQ(s->script_context->get_KOM_caller_object(), nullptr);

  step_at(s, 1000.3);  // 0.2 s after the last step
  EXPECT_EQ(s->execution_count, 1u);
  EXPECT_EQ(s->last_step_time, 1000.1);
  // The interval counts from the last step that ran: 1000.7 - 1000.1 is 0.6, enough for 0.5.
  // Counted from the skipped step at 1000.3 it would be 0.4, and this step would be skipped too.
  step_at(s, 1000.7);
  EXPECT_EQ(s->execution_count, 2u);
  step_at(s, 0.0);  // a fresh clock is never throttled
  EXPECT_EQ(s->execution_count, 3u);

  // With a recursion count of 1 the master stays on as the caller object after the step, where a
  // count of 0 left null. This is also the fourth run, which the count checked below includes.
  s->recursion_count = 1;
  step_at(s, 0.0);
  EXPECT_EQ(s->script_context->get_KOM_caller_object(), static_cast<ZQ_Root *>(m.get()));

  s->is_animating = 0;
  const double before = s->last_step_time;
  // The time is far past the interval, so the cleared flag is what stops this step. It neither
  // runs the program nor moves the last step time.
  step_at(s, 5000.0);
  EXPECT_EQ(s->execution_count, 4u);
  EXPECT_EQ(s->last_step_time, before);
}

TEST(GraphicScript, AfterACompileFailureNoStepRunsTheProgram) {
  Virtual_Clock clock(50.0);
  ZQ_Ref<KOT_Graphic_Master> m(graphic<ZQT_ES_Counting_Edit>());
  auto *edit = static_cast<ZQT_ES_Counting_Edit *>(m->edit_part);
  KOT_Graphic_Script *s = script_of(m.get(), "1 + ;");
  step_at(s, 51.0);
  EXPECT_EQ(s->compile_state, uint32_t(KOT_COMPILE_STATE_FAILED));
  EXPECT_EQ(s->last_run_state, uint32_t(KOT_RUN_STATE_STEPPED));  // a failed compile is not a failed run
  for (double t : {52.0, 53.0}) {
    step_at(s, t);
    // The step time moves on although nothing is executed: a failed compile stops the program, not
    // the bookkeeping of the steps.
    EXPECT_EQ(s->last_step_time, t);
  }
  EXPECT_EQ(s->execution_count, 0u);
  // No run means no change notifications either, so a program that cannot compile does not report
  // changes to the graphic.
  EXPECT_EQ(edit->begun, 0);
  EXPECT_EQ(s->compile_state, uint32_t(KOT_COMPILE_STATE_FAILED));
  // Set by hand, because a failed compile alone leaves the run state at stepped. A later step that
  // runs nothing must not overwrite a recorded failure.
  s->last_run_state = KOT_RUN_STATE_FAILED;
  step_at(s, 54.0);
  EXPECT_EQ(s->last_run_state, uint32_t(KOT_RUN_STATE_FAILED));  // 1 stays 1

  // A reset and a good program compile again.
  s->set_KOT_program_text(owned("2 * 3;"));
  // The reset returns the state from failed to not compiled, which lets the next step compile
  // again. It comes after the new text, so that step works on the good program.
  s->KOT_reset_script_context();
  EXPECT_EQ(s->compile_state, uint32_t(KOT_COMPILE_STATE_NOT_COMPILED));
  step_at(s, 55.0);
  EXPECT_EQ(s->execution_count, 1u);
  EXPECT_EQ(s->last_run_state, uint32_t(KOT_RUN_STATE_STEPPED));
}

TEST(GraphicScript, AnEmptyProgramCountsAsCompiled) {
  Virtual_Clock clock(10.0);
  ZQ_Ref<KOT_Graphic_Master> m(graphic<ZQT_ES_Counting_Edit>());
  auto *edit = static_cast<ZQT_ES_Counting_Edit *>(m->edit_part);
  KOT_Graphic_Script *s = script_of(m.get(), "");
  step_at(s, 11.0);  // no context yet: nothing runs
  // An empty text is taken as compiled without a context being made, so the state alone does not
  // tell that a run took place; the execution count of 0 does.
  EXPECT_EQ(s->compile_state, uint32_t(KOT_COMPILE_STATE_COMPILED));
  EXPECT_EQ(s->last_run_state, uint32_t(KOT_RUN_STATE_STEPPED));
  EXPECT_EQ(s->execution_count, 0u);
  s->KOT_reset_script_context();
  // Put back so that the stepped state checked below must come from the second step and not be
  // left over from the first.
  s->last_run_state = KOT_RUN_STATE_NOT_STEPPED;
  step_at(s, 12.0);  // with a context the notifications come around an empty run
  EXPECT_EQ(s->last_run_state, uint32_t(KOT_RUN_STATE_STEPPED));
  EXPECT_EQ(s->execution_count, 1u);
  EXPECT_EQ(edit->begun, 1);
  EXPECT_EQ(edit->ended.size(), 1u);
}

TEST(GraphicScript, ProgramsRunInProtectiveMode) {
  ZQ_Ref<ZQT_ES_View> view(static_cast<ZQT_ES_View *>((new ZQT_ES_View)->KOF_init()));
  ZQ_Ref<KOT_Graphic_Master> m(graphic(view.get()));
  KOT_Graphic_Script *s = m->script_part;
  for (uint32_t layer : {0u, 1u, 2u}) {
    // The level is set before the reset because the context takes it from the layer when it is
    // made. The result never falls below 1: layer levels 0, 1 and 2 give 1, 1 and 2.
    view->layer->protective_security = layer;
    s->KOT_reset_script_context();
    ASSERT_NE(s->script_context, nullptr);
    EXPECT_EQ(s->script_context->get_KOM_protective_security(), layer < 1 ? 1u : layer);
  }

  // A program read from a book that calls a native function does not
  // reach it, one that never ends stops at its budget; the built-in
  // functions still run.
  view->layer->protective_security = 0;
  // The budget and the text limit below are settings of the whole process, so each has a guard
  // that passes 0 on leaving the test, also when an assertion ends it early.
  KOM_set_script_node_budget(20000);
  ZQ_Scope_Guard default_budget([] { KOM_set_script_node_budget(0); });
  struct Case {
    const char *program;
    uint32_t run_state;
  };
  // A program of many kilobytes is refused by its size before anything in
  // it is expanded.
  KOM_set_script_text_limit(4096);
  ZQ_Scope_Guard default_text_limit([] { KOM_set_script_text_limit(0); });
  // Each line adds 11 characters, so the text ends at 745 * 11 = 8195, about twice the limit of
  // 4096. The string must outlive the table, which holds a pointer into it.
  std::string oversized;
  while (oversized.size() < 8192) oversized += "sqrt(2.0);\n";
  // The first loop sets i back to 0 in each round and never ends. The nested loops would end, but
  // after 10,000,000,000 rounds, far over a budget of 20000. The last program shows that the
  // limits still let an ordinary built-in call through.
  const Case cases[] = {
      {"getpid();", KOT_RUN_STATE_FAILED},
      {"printf(\"%s\", \"x\");", KOT_RUN_STATE_FAILED},
      {"system(\"true\");", KOT_RUN_STATE_FAILED},
      {"int i; for (i = 0; i < 1; i = 0) { }", KOT_RUN_STATE_FAILED},
      {"int i; int j; double x; for (i = 0; i < 100000; i = i + 1) { for (j = 0; j < 100000; j = j + 1) { x = x + "
       "sqrt(2.0); } }",
       KOT_RUN_STATE_FAILED},
      {"int f(int n) { return f(n + 1); } f(0);", KOT_RUN_STATE_FAILED},
      {oversized.c_str(), KOT_RUN_STATE_FAILED},
      {"sqrt(16.0) + 1;", KOT_RUN_STATE_STEPPED}};
  for (const Case &c : cases) {
    s->set_KOT_program_text(owned(c.program));
    s->is_animating = 1;
    // Each program goes through an archive and runs from the part read back, because the rules
    // tested here are those for programs that arrive with a document.
    Archive a = encode(s, BINARY, -1, 0);
    ZQ_Ref<KOT_Graphic_Script> back(static_cast<KOT_Graphic_Script *>(decode(a.bytes, BINARY, m.get(), nullptr, 0)));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(KOF_text(back->program_text), c.program);
    // A null clock is accepted for a step. The run happens inside the silenced block, so the
    // messages of the programs meant to fail stay out of the test output.
    Console_Silence quiet([&] { back->KOT_animation_step_with_clock(nullptr); });
    // Both states are needed: a program refused at compile time can still leave the run state at
    // stepped, as the test of compile failures shows. The table therefore tells good runs from all
    // others and does not say at which stage a program was stopped.
    const bool ran_well = back->compile_state == KOT_COMPILE_STATE_COMPILED &&
                          back->last_run_state == KOT_RUN_STATE_STEPPED;
    EXPECT_EQ(ran_well, c.run_state == KOT_RUN_STATE_STEPPED) << c.program;
  }
}

TEST(GraphicScript, ArchivesItsKeysAndThePublicObjectOfTheFamilyOnly) {
  // The family is shared by the whole process and decides which classes may be written and read as
  // public objects. It is set before the first archive and cleared on the last line of the test.
  KOT_Public_Object_Coder::KOT_set_public_object_family(ZQT_ES_Public_Root::KOF_class_record());
  ZQ_Ref<KOT_Graphic_Master> m(graphic());
  KOT_Graphic_Script *s = m->script_part;
  s->is_animating = 1;
  s->step_interval = 0.25;
  s->recursion_count = 2;
  s->set_KOT_program_text(owned("1;"));
  auto *object = static_cast<ZQPUBLIC_StripChart *>((new ZQPUBLIC_StripChart)->KOF_init());
  object->value = 42;
  s->set_KOT_public_object(object);

  for (uint32_t format : {TEXT, BINARY}) {
    Archive a = encode(s, format, -1, 0);
    EXPECT_TRUE(a.has("public_object_data"));
    ZQ_Ref<KOT_Graphic_Script> back(static_cast<KOT_Graphic_Script *>(decode(a.bytes, format, m.get(), nullptr, 0)));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->is_animating, 1);
    EXPECT_EQ(back->step_interval, 0.25);
    EXPECT_EQ(back->recursion_count, 2u);
    EXPECT_EQ(KOF_text(back->program_text), "1;");
    // The cast gives null for an object of another class as well as for none, so the assertion
    // covers both before the value is read.
    auto *read = dynamic_cast<ZQPUBLIC_StripChart *>(back->get_KOT_public_object());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->value, 42u);
    // The object is given the master passed to the decoder, not one read from the archive.
    EXPECT_EQ(read->graphic_master, static_cast<ZQ_Root *>(m.get()));
  }

  // An object outside the family is not written; the other keys are.
  s->set_KOT_public_object((new ZQPUBLIC_String)->KOF_init());
  Archive without = encode(s, BINARY, -1, 0);
  EXPECT_FALSE(without.has("public_object_data"));
  EXPECT_TRUE(without.has("program_text"));

  // Bytes that name a class outside the family decode nothing.
  ZQ_Ref<ZQPUBLIC_String> stranger((new ZQPUBLIC_String)->KOF_init());
  // The archive is well formed and its class can be encoded, so the refusal below rests on the
  // family check and not on damaged bytes.
  Archive plain = encode(stranger.get(), BINARY, -1, 0);
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_init());
  bytes->KOF_bytes_append_elements_count(reinterpret_cast<const uint8_t *>(plain.bytes.data()),
                                         uint32_t(plain.bytes.size()));
  ZQ_Root *made = nullptr;
  // The refusal is a null result with a console message; `made` starts out null, so the text is
  // what shows that the archive was looked at and turned down.
  Console_Silence quiet([&] { made = KOT_Public_Object_Coder::KOT_new_object_from_archive_owner(bytes.get(), m.get()); });
  EXPECT_EQ(made, nullptr);
  EXPECT_NE(quiet.text.find("not a public object of a graphic"), std::string::npos);
  KOT_Public_Object_Coder::KOT_set_public_object_family(nullptr);
}

TEST(AnimationClock, StartsAtZero) {
  // A new clock reads 0.0, the same time at which a step in the throttling test ran without
  // waiting for the interval.
  ZQ_Ref<KOT_Animation_Clock> c((new KOT_Animation_Clock)->KOF_init());
  EXPECT_EQ(c->execution_count, 0u);
  EXPECT_EQ(c->clock_time, 0.0);
}

}  // namespace graphic_edit_script_test
