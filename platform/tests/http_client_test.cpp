/*
 * Runs the HTTP client against a small server inside the test. Each test sets the server's
 * behaviour before starting a task, because the request may arrive at once. Results are read after
 * join(), except where a refusal or a cancellation must show without waiting. Between them the
 * tests cover finished, failed, running and cancelled tasks, and how much reply data a task holds.
 */
#include "platform/tests/support/zqp_test_http_server.h"
#include "platform/web/zqp_http_client.h"

#include <gtest/gtest.h>

TEST(HttpClient, ReplyBodiesAndStatusesArriveWhole) {
  ZQP_Test_Http_Server server;
  server.reply_with("hello");
  ZQP_Http_Request request;
  request.url = server.url("/zentrac.dru?a=1");
  auto task = ZQP_Http_Task::start(request);
  task->join();
  EXPECT_EQ(task->state(), ZQP_HTTP_FINISHED);
  EXPECT_EQ(task->status_code(), 200);
  EXPECT_EQ(task->body(), "hello");
  ASSERT_EQ(server.requests().size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test on the request
  // line.
  EXPECT_EQ(server.requests()[0].rfind("GET /zentrac.dru?a=1 HTTP/1.1\r\n", 0), 0u);

  server.reply_with("missing", 404);  // an error status is still a finished reply
  ZQP_Http_Request post;
  post.method = "POST";
  post.url = server.url("/zentrac.dru");
  post.headers = {"Content-Type: multipart/form-data; boundary=B"};
  // The explicit length keeps the zero byte; a body handled as a C string would arrive as "a"
  // alone.
  post.body = std::string("a\0b", 3);
  task = ZQP_Http_Task::start(post);
  task->join();
  EXPECT_EQ(task->state(), ZQP_HTTP_FINISHED);
  EXPECT_EQ(task->status_code(), 404);
  ASSERT_EQ(server.requests().size(), 2u);
  // The body ends the raw request, so its last three bytes must be the ones posted.
  EXPECT_EQ(server.requests()[1].substr(server.requests()[1].size() - 3), std::string("a\0b", 3));
}

TEST(HttpClient, OnlyHttpAndHttpsAreFetchedAndOversizedRepliesFail) {
  for (const char *url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", ""}) {
    ZQP_Http_Request request;
    request.url = url;
    auto task = ZQP_Http_Task::start(request);
    // Read without a join: a refused URL, the empty one included, must have failed by the time
    // start() returns.
    EXPECT_EQ(task->state(), ZQP_HTTP_FAILED) << url;
  }
  ZQP_Test_Http_Server server;
  server.reply_with(std::string(5000, 'x'));
  ZQP_Http_Request request;
  request.url = server.url("/big");
  request.maximum_reply_bytes = 1000;
  auto task = ZQP_Http_Task::start(request);
  task->join();
  EXPECT_EQ(task->state(), ZQP_HTTP_FAILED);
  EXPECT_EQ(task->error(), "The reply is larger than the reply-size cap.");
  // A failed task hands out no partial body.
  EXPECT_EQ(task->body(), "");
  EXPECT_EQ(task->received_bytes(), 0u);  // refused by its announced length, before it came
}

// A reply at the cap is held once: room for the announced length is made
// at the start, never doubled on the way, and handed over without a copy.
TEST(HttpClient, ReplyAtTheCapIsHeldOnce) {
  ZQP_Test_Http_Server server;
  const size_t size = 3u << 20;
  server.reply_with(std::string(size, 'y'));
  ZQP_Http_Request request;
  request.url = server.url("/exact");
  // The cap equals the reply size, 3 MiB or 3145728 bytes, so the limit itself is still allowed.
  request.maximum_reply_bytes = size;
  auto task = ZQP_Http_Task::start(request);
  task->join();
  ASSERT_EQ(task->state(), ZQP_HTTP_FINISHED) << task->error();
  // Exactly the body's size: a buffer grown by doubling could hold more, and a second copy would
  // count twice.
  EXPECT_EQ(task->held_bytes(), size);
  const std::string body = task->take_body();
  EXPECT_EQ(body.size(), size);
  // Taking the body leaves the task holding nothing.
  EXPECT_EQ(task->held_bytes(), 0u);
}

TEST(HttpClient, ASilentServerCanBeCancelled) {
  ZQP_Test_Http_Server server;
  server.stay_silent();
  ZQP_Http_Request request;
  request.url = server.url("/silent");
  auto task = ZQP_Http_Task::start(request);
  while (server.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The server has seen the request by now, so the cancellation meets a task in flight rather than
  // one not yet sent.
  EXPECT_EQ(task->state(), ZQP_HTTP_RUNNING);
  task->cancel();
  // The state changes at the cancel itself, before the join.
  EXPECT_EQ(task->state(), ZQP_HTTP_CANCELLED);
  task->join();
  // The transfer's own ending must not turn the cancelled state into failed or finished.
  EXPECT_EQ(task->state(), ZQP_HTTP_CANCELLED);
}
