// The real chart-code client state and client view against the socket
// server with the canned-reply test delegate, over Unix sockets in a
// temporary folder.
#include "server_fixture.h"

#include "foundation/collections/kof_string.h"
#include "net/client/qc_client_exchange.h"
#include "net/client/qc_client_state.h"
#include "net/client/qc_client_view.h"
#include "net/client/qc_image.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_run_loop.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

// Gives each test a started server and a client state pointed at it through the host string
// "embedded". The tests drive that state directly or through body_for, apart from the view test,
// which uses the state of its own view.
struct Chart_Client_Test : Server_Test {
  QC_Client_State *state = nullptr;
  void SetUp() override {
    Server_Test::SetUp();
    server = make_server(QC_CONNECTION_UNIX_PATH, 9877, 4);
    ASSERT_TRUE(start(server));
    state = (new QC_Client_State)->KOF_init();
    state->QC_update_using_host_string("embedded");
    state->set_QC_seconds_to_timeout(5);
  }
  void TearDown() override {
    // A failed start in SetUp returns before the state is made, yet TearDown still runs, so the
    // pointer can be null here.
    if (state) state->KOF_release();
    Server_Test::TearDown();
  }
  std::string body_for(const char *query) {
    state->QC_update_using_input_string_type(query, QC_INPUT_QUERY_AS_IS);
    state->QC_form_query_data();
    KOF_Bytes *body = state->QC_output_data_from_query_data(state->get_QC_query_data());
    if (!body) return "<none>";
    std::string text(reinterpret_cast<const char *>(body->elements), body->length);
    body->KOF_release();
    return text;
  }
};

}  // namespace

TEST_F(Chart_Client_Test, BodyIsTakenByContentLengthAndMalformedRepliesKeepTheConnection) {
  // The internal server address reaches the in-process type-1 server.
  EXPECT_EQ(state->get_QC_client_connection_type(), uint32_t(QC_CONNECTION_UNIX_PATH));
  EXPECT_EQ(body_for("plain"), "abc");
  ASSERT_NE(state->get_QC_connection(), nullptr);
  // Kept for the comparison after each bad reply: an unchanged descriptor, together with the
  // attempt count of 1 at the end, speaks for one connection kept throughout.
  int socket = state->get_QC_connection()->socket;
  struct Case {
    const char *query;
    const char *report;
  };
  // Each query names a canned reply that is broken in its own way, and each must give its own
  // report as well as the general line that holds the input string.
  const Case cases[] = {{"nodelim", "QC Client Error: Content delimiter not found."},
                        {"beyond", "QC Client Error: Content length is beyond the data received."}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.query);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(body_for(c.query), "<none>");
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(c.report), std::string::npos) << errors;
    EXPECT_NE(errors.find(std::string("Returning error condition for input string: ") + c.query), std::string::npos);
    ASSERT_NE(state->get_QC_connection(), nullptr);
    EXPECT_EQ(state->get_QC_connection()->socket, socket);
  }
  // The connection still serves.
  EXPECT_EQ(body_for("plain"), "abc");
  EXPECT_EQ(state->get_QC_number_of_connection_attempts(), 1u);
}

TEST_F(Chart_Client_Test, ImageIsDecodedAndAClosedServerResetsTheConnection) {
  state->QC_update_using_input_string_type("png", QC_INPUT_QUERY_AS_IS);
  state->QC_update_output_image();
  ASSERT_NE(state->get_QC_output_image(), nullptr);
  EXPECT_EQ(state->get_QC_output_image()->width, 140);
  EXPECT_EQ(state->get_QC_output_image()->height, 150);
  // Without maintained connections each query connects anew.
  state->set_QC_does_maintain_connection(0);
  EXPECT_EQ(body_for("plain"), "abc");
  EXPECT_EQ(state->get_QC_connection(), nullptr);
  // With the connection given up after the reply the count reads 0 here, against the 1 of the
  // maintained connection in the test above.
  EXPECT_EQ(state->get_QC_number_of_connection_attempts(), 0u);
}

TEST_F(Chart_Client_Test, BookExportGoesToAPrivateFileOpenedByTheDesktop) {
  struct Recorder : ZQP_Workspace_Handler {
    std::string opened;
    bool open_file(const std::string &path) override {
      opened = path;
      return true;
    }
  } recorder;
  // The handler is a local object and TMPDIR is process-wide, so both are taken back before the
  // first ASSERT, which would leave the test at once on failure.
  ZQP_set_workspace_handler(&recorder);
  setenv("TMPDIR", folder.c_str(), 1);
  state->QC_update_using_input_string_type("definition-bytes", QC_INPUT_QUERY_AS_IS);
  state->QC_open_book();
  ZQP_set_workspace_handler(nullptr);
  unsetenv("TMPDIR");
  ASSERT_FALSE(recorder.opened.empty());
  EXPECT_EQ(recorder.opened, QC_Client_State::QC_last_export_path());
  struct stat info;
  // lstat looks at the entry itself, so a symbolic link in place of the file would show its own
  // mode and fail. Masking with 0777 drops the file type bits and leaves 0600, read and write for
  // the owner alone.
  ASSERT_EQ(lstat(recorder.opened.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::string parent = recorder.opened.substr(0, recorder.opened.rfind('/'));
  ASSERT_EQ(lstat(parent.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::ifstream file(recorder.opened);
  std::stringstream contents;
  contents << file.rdbuf();
  // Input type 20 sends the query as it stands; the reply echoes it.
  EXPECT_EQ(contents.str(), "definition-bytes");
}

TEST_F(Chart_Client_Test, LocalServerIsStartedThroughTheMonitor) {
  QC_configure_socket_folder(folder.c_str(), folder.c_str());
  // A stand-in monitor on base port 9876 that starts a type-2 server when
  // it receives "startup".
  std::string path = folder + "/" + QC_socket_identifier() + ".nevserver.9876.socket";
  int monitor = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(monitor, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  ASSERT_EQ(listen(monitor, 4), 0);
  // The monitor thread writes both variables and the test reads them only after the join, so they
  // need no lock.
  std::vector<uint32_t> received_types;
  std::string received;
  std::thread monitor_thread([&] {
    pollfd wait = {monitor, POLLIN, 0};
    // Without this limit a client that does not connect would leave accept, and then the join,
    // waiting for ever.
    if (poll(&wait, 1, 5000) <= 0) return;
    QC_Connection connection;
    QC_connection_init(&connection, QC_KIND_TIMED);
    connection.receive_timeout_seconds = 5;
    connection.socket = accept(monitor, nullptr, nullptr);
    for (int i = 0; i < 2 && connection.socket >= 0; ++i) {
      connection.payload = nullptr;
      connection.length = 0;
      QC_read_packet(&connection);
      received_types.push_back(connection.packet_type);
      if (connection.payload) {
        received.assign(reinterpret_cast<char *>(connection.payload), size_t(connection.length));
        free(connection.payload);
        connection.payload = nullptr;
        // Runs in the monitor thread while the test thread is still inside body_for, whose query
        // this second server then answers.
        second = make_server(QC_CONNECTION_UNIX_LOCAL, 9877, 2);
        start(second);
      }
    }
    close(connection.socket);
  });
  // The pause is a global: it is cut to half a second for this one query and set to 3.0 again
  // below.
  QC_restart_pause_seconds = 0.5;
  ::testing::internal::CaptureStderr();
  state->QC_update_using_host_string("local");
  std::string body = body_for("plain");
  std::string errors = ::testing::internal::GetCapturedStderr();
  monitor_thread.join();
  QC_restart_pause_seconds = 3.0;
  close(monitor);
  EXPECT_EQ(body, "abc");
  EXPECT_EQ(received, "startup");
  // The first packet carries "startup" and the second closes, so two passes of the monitor's loop
  // take in the whole exchange.
  EXPECT_EQ(received_types, (std::vector<uint32_t>{QC_PACKET_REQUEST_KEEP_OPEN, QC_PACKET_CLOSE}));
  EXPECT_NE(errors.find("QC Client Error: Trying to start Tarnel Quisp server."), std::string::npos);
  EXPECT_NE(errors.find("TQ Client Notice: Started Tarnel Quisp server."), std::string::npos);
}

namespace {

// Counts what the view draws.
class Counting_Context : public QC_Drawing_Context {
 public:
  int images = 0, whites = 0;
  void QC_draw_image_in_rect_from_rect_operation_fraction(QC_Image *, QC_Rect, QC_Rect, uint32_t, double) override {
    ++images;
  }
  void QC_fill_rect_with_white(QC_Rect) override { ++whites; }
};

}  // namespace

TEST_F(Chart_Client_Test, ViewWithThePollingThreadRedrawsWhenTheImageArrives) {
  QuorvelCodeClientView::set_QC_boot_strap_pause(0);
  auto *view = (new QuorvelCodeClientView)->QC_init_with_frame({0, 0, 140, 150});
  auto *context = new Counting_Context;
  context->KOF_init();
  view->set_QC_context(context);
  view->QCN_update_using_host_string("embedded");
  view->get_QC_client_state()->set_QC_seconds_to_timeout(5);
  view->QCN_update_using_input_string_type("png", QC_INPUT_QUERY_AS_IS);
  // The reply waits until the first display has drawn, however fast the
  // polling thread is.
  test_counters().hold_chart_replies = true;
  view->QCN_update_using_thread_on(1);
  ::testing::internal::CaptureStderr();  // no boot-strap framework in this program
  view->QC_display();
  ::testing::internal::GetCapturedStderr();
  // With the reply held back the view has no image, so it fills with white once and leaves a timer
  // pending.
  EXPECT_EQ(context->whites, 1);  // nothing yet
  EXPECT_TRUE(view->QC_has_pending_timer());
  test_counters().hold_chart_replies = false;
  ZQP_Run_Loop &loop = ZQP_Run_Loop::current();
  EXPECT_TRUE(wait_until(
      [&] {
        // The timer can fire only while this thread runs its loop, so the wait runs it in slices
        // of 0.02 seconds until no timer is pending.
        loop.run_mode_before(ZQP_MODE_DEFAULT, ZQP_clock_now() + 0.02);
        return !view->QC_has_pending_timer();
      },
      5.0));
  // The forced redraw drew the image and formed no new query.
  EXPECT_EQ(context->images, 1);
  EXPECT_EQ(test_counters().processed.load(), 1);
  // Switching the thread off leaves the old client state to its thread and
  // gives the view a fresh one.
  QC_Client_State *old_state = view->get_QC_client_state();
  view->QCN_update_using_thread_on(0);
  // Only the address is compared, since the old state now belongs to its thread and may be
  // released there.
  EXPECT_NE(view->get_QC_client_state(), old_state);
  EXPECT_EQ(view->get_QC_did_detach_threaded(), 0u);
  EXPECT_EQ(view->get_QC_client_state()->get_QC_form_image_lock(), nullptr);
  view->KOF_release();
  context->KOF_release();
}
