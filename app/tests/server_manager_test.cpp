// The server manager with a socket server double that never opens a
// socket: which server it makes, what it hands it, and the start-ups it
// runs before the server thread.
#include "app/ex_server_manager.h"
#include "foundation/core/zq_ref.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_socket_server.h"
#include "pageview/statistics/dru_statistics_image_maker.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace server_manager_test {

// The fixture puts a double in place of the server class and installs observers that append each
// start-up to one list, which the tests compare with what they expect. A test drives the manager
// through start_with_type, which blocks on a promise until the double's thread entry fulfils it.
// The lock guards the pointer to that promise, since the test and the server thread both use it.
std::mutex manager_test_lock;
std::vector<std::string> manager_test_starts;
std::promise<void> *manager_test_ran = nullptr;

// Runs nothing: its thread entry only says it was reached.
class Server_Manager_Test_Server : public NEV_Socket_Server {
  ZQ_DECLARE_CLASS(Server_Manager_Test_Server)
 public:
  void NEV_run_server_thread(ZQ_Root *) override {
    std::lock_guard<std::mutex> hold(manager_test_lock);
    if (manager_test_ran) manager_test_ran->set_value();
    // Cleared under the lock because a promise can be fulfilled only once and this one ends with
    // start_with_type; a later entry finds nullptr and signals nothing.
    manager_test_ran = nullptr;
  }
  void NEV_stop() override { stopped = true; }
  bool stopped = false;
};
ZQ_DEFINE_CLASS(Server_Manager_Test_Server, NEV_Socket_Server, {}, {})

void manager_test_observe(const char *library, uint32_t code, int32_t run_mode) {
  std::string entry = library;
  // Run mode 0 leaves the bare name, as in "KOF"; code 1 with run mode 2 gives "KOT(1,2)".
  if (run_mode != 0) entry += "(" + std::to_string(code) + "," + std::to_string(run_mode) + ")";
  manager_test_starts.push_back(entry);
}

void manager_test_statistics() { manager_test_starts.push_back("statistics"); }

class Server_Manager_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    EX_Server_Manager::set_EX_server_class(Server_Manager_Test_Server::KOF_class_record());
    EX_Server_Manager::set_EX_start_observer(manager_test_observe);
    DRU_Statistics_Image_Maker::set_DRU_statistics_observer(manager_test_statistics);
    manager_test_starts.clear();
    saved_mode = KOT_run_mode();
    KOT_set_run_mode(2);
  }
  void TearDown() override {
    // The hooks and the run mode are not part of the fixture object, so without these resets they
    // would carry over into later tests.
    EX_Server_Manager::set_EX_server_class(nullptr);
    EX_Server_Manager::set_EX_start_observer(nullptr);
    DRU_Statistics_Image_Maker::set_DRU_statistics_observer(nullptr);
    KOT_set_run_mode(saved_mode);
  }
  // Sets the type and waits until the new server's thread was entered.
  void start_with_type(EX_Server_Manager *manager, uint32_t type) {
    std::promise<void> ran;
    {
      // The promise is in place before the update, or the thread could enter unseen and the wait
      // would never end. The lock is released first because the thread entry takes it too. Use
      // this only for a change that makes a new server: type 0 or an unchanged type would wait
      // forever.
      std::lock_guard<std::mutex> hold(manager_test_lock);
      manager_test_ran = &ran;
    }
    manager->EX_update_for_server_type(type);
    ran.get_future().wait();
  }
  int32_t saved_mode = 0;
  // Made with the fixture object, so before SetUp installs the double and the observers.
  ZQ_Ref<EX_Server_Manager> manager{(new EX_Server_Manager)->KOF_init()};
};

TEST_F(Server_Manager_Test, StartsLibrariesInOrderThenRunsTheServer) {
  manager->set_EX_server_log_type(2);
  start_with_type(manager.get(), 2);
  // The statistics are prepared before the server is made.
  std::vector<std::string> order{"statistics", "KOF", "KOM", "LUB", "KOG", "KOT(1,2)", "HK(1,2)", "RP(1,2)", "HKE", "RPE", "NEV", "DRU"};
  EXPECT_EQ(order, manager_test_starts);
  NEV_Socket_Server *server = manager->get_EX_server();
  ASSERT_NE(nullptr, server);
  EXPECT_EQ((uint32_t)EX_SERVER_CONNECTION_LOCAL_IPV4, server->get_NEV_server_type());
  EXPECT_EQ(0u, server->get_NEV_exits_on_failure());
  EXPECT_EQ(QC_REPORT_NOTICES, server->get_NEV_report_level());
  EXPECT_EQ(QC_REPORT_NOTICES, QC_report_level);
}

TEST_F(Server_Manager_Test, TypeChangesRestartAndEqualTypeDoesNothing) {
  start_with_type(manager.get(), 1);
  ZQ_Ref<NEV_Socket_Server> first(manager->get_EX_server());
  // This reference keeps the first server alive after the manager replaces it, so its stopped flag
  // can still be read and its address cannot be reused by the second server.
  first->KOF_retain();
  EXPECT_EQ((uint32_t)EX_SERVER_CONNECTION_IPV6, first->get_NEV_server_type());
  manager_test_starts.clear();
  // Called directly, since no server thread is entered here to end the wait in start_with_type.
  manager->EX_update_for_server_type(1);
  EXPECT_TRUE(manager_test_starts.empty());
  EXPECT_EQ(first.get(), manager->get_EX_server());

  start_with_type(manager.get(), 2);
  EXPECT_TRUE(static_cast<Server_Manager_Test_Server *>(first.get())->stopped);
  ASSERT_NE(first.get(), manager->get_EX_server());
  EXPECT_EQ((uint32_t)EX_SERVER_CONNECTION_LOCAL_IPV4, manager->get_EX_server()->get_NEV_server_type());

  manager->EX_update_for_server_type(0);
  EXPECT_EQ(nullptr, manager->get_EX_server());
}

TEST_F(Server_Manager_Test, TypeZeroStartsNothingAndOddLogTypesAreQuiet) {
  manager->EX_start();
  EXPECT_EQ(nullptr, manager->get_EX_server());
  EXPECT_TRUE(manager_test_starts.empty());
  // Log types above 2 are not clamped to 2: 3 and 7 both give level 0.
  struct { uint32_t type; int32_t level; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 0}};
  for (auto &c : cases) EXPECT_EQ(c.level, EX_Server_Manager::EX_log_level_for_type(c.type)) << c.type;
}

// Runs without the fixture, so no double is installed; it only compares pointers and starts no
// server.
TEST(Server_Manager_Shared, IsTheSharedManagerOfThePreferences) {
  EX_Server_Manager *shared = EX_Server_Manager::EX_shared_manager();
  EXPECT_EQ(shared, EX_Server_Manager::EX_shared_manager());
  EXPECT_EQ(shared, EX_Server_Manager::EX_shared());
}

}  // namespace server_manager_test
