// The client view without a server: the QCN_ archive, drawing by rescale
// rule through a recording drawing context, and the boot-strap interface.
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_method.h"
#include "net/client/qc_client_state.h"
#include "net/client/qc_client_view.h"
#include "net/client/qc_connection.h"
#include "net/client/qc_image.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Keeps ints and strings by key, in the order written.
class Map_Coder : public KOF_Keyed_Coder {
 public:
  // Records the sequence of keys, which the two maps lose because they sort by key. The round-trip
  // test compares it with the expected list.
  std::vector<std::string> order;
  std::map<std::string, int32_t> ints;
  std::map<std::string, std::string> texts;

  static std::string name(KOF_String *key) { return std::string(key->KOF_string_view()); }
  // The default value passed in is ignored, so a key is stored even when its value equals the
  // default.
  void KOF_encode_int_for_key_default(int32_t value, KOF_String *key, int32_t) override {
    order.push_back(name(key));
    ints[name(key)] = value;
  }
  void KOF_encode_string_for_key(KOF_String *text, KOF_String *key) override {
    order.push_back(name(key));
    // A null text is stored as an empty one, so the key still counts as present when decoding.
    texts[name(key)] = text ? std::string(text->KOF_string_view()) : std::string();
  }
  // A missing key returns the default and sets status to 0xFFFFFFFF, and a found key sets 0. Tests
  // erase keys from the maps to take the missing path.
  int32_t KOF_decode_int_for_key_status(int32_t default_value, KOF_String *key, uint32_t *status) override {
    auto found = ints.find(name(key));
    if (status) *status = found == ints.end() ? 0xFFFFFFFFu : 0;
    return found == ints.end() ? default_value : found->second;
  }
  KOF_String *KOF_decode_string_for_key_status(KOF_String *text, KOF_String *key, uint32_t *status) override {
    auto found = texts.find(name(key));
    if (status) *status = found == texts.end() ? 0xFFFFFFFFu : 0;
    // The characters go into the string the caller passed. For a missing key that string keeps its
    // content, and the failure shows in the status alone.
    if (found != texts.end() && text) text->KOF_copy_characters_length(found->second.data(), uint32_t(found->second.size()));
    return text;
  }
};

// Records what the view draws.
class Recording_Context : public QC_Drawing_Context {
 public:
  std::vector<std::string> calls;
  uint8_t to_screen = 1;
  uint8_t QC_is_drawing_to_screen() override { return to_screen; }
  // The source rectangle has no name because it is not recorded. Sizes and positions are cut to
  // whole numbers, while std::to_string writes the fraction with six decimals, hence "1.000000" in
  // the expected calls.
  void QC_draw_image_in_rect_from_rect_operation_fraction(QC_Image *image, QC_Rect to, QC_Rect, uint32_t operation,
                                                          double fraction) override {
    calls.push_back("image " + std::to_string(int(image->width)) + "x" + std::to_string(int(image->height)) + " at " +
                    std::to_string(int(to.x)) + "," + std::to_string(int(to.y)) + " " + std::to_string(int(to.width)) +
                    "x" + std::to_string(int(to.height)) + " op " + std::to_string(operation) + " " +
                    std::to_string(fraction));
  }
  void QC_fill_rect_with_white(QC_Rect r) override {
    calls.push_back("white " + std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)));
  }
};

// The single byte is not a real picture: the size is given directly and nothing is decoded. The
// array is static so that its address stays valid after the return. The caller has to release the
// image.
QC_Image *image_of_size(double w, double h) {
  static const uint8_t bytes[1] = {0};
  return (new QC_Image)->QC_init_with_bytes_length_format_width_height(bytes, 1, QC_IMAGE_PNG, w, h);
}

// The frame sits at 10, 20 with a size of 300 by 200. The offset differs from zero, so a drawing
// that used frame coordinates instead of bounds would show in the recorded calls.
struct View_Test : ::testing::Test {
  QuorvelCodeClientView *view = nullptr;
  Recording_Context *context = nullptr;
  void SetUp() override {
    view = (new QuorvelCodeClientView)->QC_init_with_frame({10, 20, 300, 200});
    context = new Recording_Context;
    context->KOF_init();
    view->set_QC_context(context);
    // Not the internal server: drawing never asks for it.
    view->QCN_update_using_host_string("::1");
  }
  void TearDown() override {
    view->KOF_release();
    // The fixture releases its own reference to the context here, after the view is gone.
    context->KOF_release();
  }
};

}  // namespace

// Settings are changed, encoded and decoded into a second view, which must show the same values.
// Polling is set to 0 because a new view starts with 1, so the copy can get 0 only from the
// archive.
TEST_F(View_Test, ArchiveRoundTripsUnderQcnKeys) {
  view->QCN_update_using_input_string_type("a=1&b=2", 3);
  view->QCN_update_using_host_string("fe80::7");
  view->get_QC_client_state()->set_QC_image_rescale_type(1);
  view->get_QC_client_state()->set_QC_seconds_to_timeout(9);
  view->get_QC_client_state()->set_QC_does_maintain_connection(0);
  view->set_QC_does_poll_for_image(0);
  view->QCN_update_using_thread_on(1);
  Map_Coder *coder = new Map_Coder;
  coder->KOF_init();
  view->QC_encode_with_coder(coder);
  // The exact order of keys is checked as well as the names. A key that is added, renamed or moved
  // in the encoder has to be changed here too.
  const std::vector<std::string> order = {"QCN_archive_version", "QCN_input_string", "QCN_server_ip_string",
                                          "QCN_input_type", "QCN_image_rescale_type", "QCN_does_poll_for_image",
                                          "QCN_does_maintain_connection", "QCN_seconds_to_timeout",
                                          "QCN_does_use_client_thread"};
  EXPECT_EQ(coder->order, order);
  auto *copy = (new QuorvelCodeClientView)->QC_init_with_coder(coder);
  QC_Client_State *state = copy->get_QC_client_state();
  EXPECT_EQ(std::string(state->get_QC_input_string()->KOF_string_view()), "a=1&b=2");
  EXPECT_EQ(std::string(state->get_QC_server_ip_string()->KOF_string_view()), "fe80::7");
  EXPECT_EQ(state->get_QC_input_type(), 3u);
  EXPECT_EQ(state->get_QC_image_rescale_type(), 1u);
  EXPECT_EQ(state->get_QC_seconds_to_timeout(), 9);
  EXPECT_EQ(state->get_QC_does_maintain_connection(), 0u);
  EXPECT_EQ(copy->get_QC_does_poll_for_image(), 0u);
  EXPECT_EQ(copy->get_QC_does_use_client_thread(), 1u);
  copy->KOF_release();
  coder->KOF_release();
}

// The internal address is written as an empty text, and a reader turns that into its own internal
// address. An archive therefore does not carry one machine's path to another.
TEST_F(View_Test, InternalServerIsArchivedEmptyAndReadAsTheReadersOwn) {
  view->QCN_update_using_host_string("embedded");
  Map_Coder *coder = new Map_Coder;
  coder->KOF_init();
  view->QC_encode_with_coder(coder);
  EXPECT_EQ(coder->texts["QCN_server_ip_string"], "");
  auto *copy = (new QuorvelCodeClientView)->QC_init_with_coder(coder);
  EXPECT_EQ(std::string(copy->get_QC_client_state()->get_QC_server_ip_string()->KOF_string_view()),
            QC_internal_server_address());
  copy->KOF_release();
  // Without the version key the view keeps its initial values; without an
  // input string the text is left as it was.
  coder->ints.erase("QCN_archive_version");
  copy = (new QuorvelCodeClientView)->QC_init_with_coder(coder);
  EXPECT_EQ(copy->get_QC_does_poll_for_image(), 1u);
  EXPECT_EQ(copy->get_QC_client_state()->get_QC_input_type(), 1u);
  copy->KOF_release();
  // The version key counts by being present, even with the value 0. With it back, input type 20 is
  // read, while the missing input string leaves the default text in place.
  coder->ints["QCN_archive_version"] = 0;
  coder->ints["QCN_input_type"] = 20;
  coder->texts.erase("QCN_input_string");
  copy = (new QuorvelCodeClientView)->QC_init_with_coder(coder);
  EXPECT_EQ(std::string(copy->get_QC_client_state()->get_QC_input_string()->KOF_string_view()), "1,2,3,4,5,6");
  EXPECT_EQ(copy->get_QC_client_state()->get_QC_input_type(), 20u);
  copy->KOF_release();
  coder->KOF_release();
}

// Without an image the view fills its bounds with white, and with one it makes a single image call
// placed by the rescale type and input type.
TEST_F(View_Test, DrawsByRescaleRuleOrFillsWhite) {
  QC_Client_State *state = view->get_QC_client_state();
  state->set_QC_image_rescale_type(1);  // centred: drawing never asks for an image
  view->QC_display();
  ASSERT_EQ(context->calls.size(), 1u);
  EXPECT_EQ(context->calls[0], "white 300x200");
  // No attempt may be counted, which shows that this drawing did not try to reach a server.
  EXPECT_EQ(state->get_QC_number_of_connection_attempts(), 0u);

  QC_Image *image = image_of_size(140, 150);
  state->set_QC_output_image(image);
  // The test gives up its reference but goes on drawing the image, so the state must hold one of
  // its own.
  image->KOF_release();
  struct Case {
    uint32_t rescale, input_type;
    const char *call;
  };
  // Centring 140 by 150 in 300 by 200 leaves (300 - 140) / 2 = 80 and (200 - 150) / 2 = 25. The
  // same rescale type with input type 1 starts at 0, 0, and rescale type 2 stretches to the full
  // 300 by 200.
  const Case cases[] = {
      {1, 6, "image 140x150 at 80,25 140x150 op 1 1.000000"},  // the calendar's 140 x 150 centred
      {1, 1, "image 140x150 at 0,0 140x150 op 1 1.000000"},    // at the rounded origin otherwise
      {2, 1, "image 140x150 at 0,0 300x200 op 1 1.000000"},    // scaled into the bounds
  };
  view->set_QC_does_poll_for_image(0);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.call);
    // Earlier calls are dropped so that the size check counts just the drawing of this case.
    context->calls.clear();
    state->set_QC_image_rescale_type(c.rescale);
    state->set_QC_input_type(c.input_type);
    view->QC_display();
    ASSERT_EQ(context->calls.size(), 1u);
    EXPECT_EQ(context->calls[0], c.call);
  }
}

// The outside framework's boot-strap class as a test double.
class EX_Boot_Strap : public QC_Boot_Strap_Protocol {
  ZQ_DECLARE_CLASS(EX_Boot_Strap)
 public:
  // Counts across the whole process and is never reset. Another test that starts the internal
  // server would change the number expected below.
  static int calls;
  static ZQ_Root *EX_internal_tarnel_quisp_server();
};
int EX_Boot_Strap::calls = 0;
ZQ_Root *EX_Boot_Strap::EX_internal_tarnel_quisp_server() {
  ++calls;
  // The marker is created on the first call and shared by later ones, so a repeated start shows in
  // the counter and not as a new object.
  static ZQ_Root *marker = (new ZQ_Root)->KOF_init();
  return marker;
}
namespace {
// The table ties the method's text name to the function, so it can be found by name at run time
// without the view knowing this class.
const ZQ_Method_Entry k_boot_strap_class_methods[] = {
    ZQ_METHOD("EX_internal_tarnel_quisp_server", &EX_Boot_Strap::EX_internal_tarnel_quisp_server),
};
}  // namespace
ZQ_DEFINE_CLASS(EX_Boot_Strap, QC_Boot_Strap_Protocol, {}, k_boot_strap_class_methods)

TEST_F(View_Test, InternalServerIsStartedOnceThroughTheBootStrap) {
  // A pause of 0 keeps the test from waiting after the start.
  QuorvelCodeClientView::set_QC_boot_strap_pause(0);
  view->QCN_update_using_host_string("embedded");
  view->get_QC_client_state()->set_QC_image_rescale_type(1);
  view->QC_display();
  // The second drawing must find the marker kept from the first and not call the boot-strap again,
  // so the counter stays at 1.
  view->QC_display();
  EXPECT_EQ(EX_Boot_Strap::calls, 1);
  EXPECT_NE(QuorvelCodeClientView::QC_internal_server_marker(), nullptr);
}

// The base versions do no work: they print the selector that needs overloading, and the boot-strap
// one returns null. The colon after QC_fill_rect_with_white belongs to the expected text, as that
// selector takes an argument.
TEST(ClientViewInterfaces, BasesReportThatTheyMustBeOverloaded) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(QC_Boot_Strap_Protocol::EX_internal_tarnel_quisp_server(), nullptr);
  auto *context = (new QC_Drawing_Context)->KOF_init();
  context->QC_fill_rect_with_white({0, 0, 1, 1});
  context->KOF_release();
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Need to overload selector: EX_internal_tarnel_quisp_server"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Need to overload selector: QC_fill_rect_with_white:"), std::string::npos) << errors;
}
