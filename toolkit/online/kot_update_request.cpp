#include "toolkit/online/kot_update_request.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/threads/kof_thread.h"
#include "platform/ui/window/zqp_main_thread.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/online/kot_online_addresses.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/online/kotn_check_for_update.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <chrono>
#include <condition_variable>
#include <mutex>

struct KOT_Update_Request::Wake {
  std::mutex mutex;
  std::condition_variable signal;
  bool woken = false;
  bool stop = false;
  bool running = false;
};

namespace {

// Background threads carry a name (seen in /proc/<pid>/task/*/comm) so
// that a running program shows which of them started; the main thread,
// where tests run the bodies directly, keeps its own.
void update_request_name_thread(const char *name) {
#ifdef __linux__
  if (static_cast<pid_t>(syscall(SYS_gettid)) != getpid()) pthread_setname_np(pthread_self(), name);
#else
  (void)name;
#endif
}

KOT_Encoding_Options_Record poller_options_of(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *options = user ? dynamic_cast<KOT_Encoding_Options *>(user->get_KOT_encoding_options()) : nullptr;
  return options ? *options->get_KOT_definition_options() : KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
}

double poller_now() {
  KOF_Time_Value now = KOF_current_time();
  return double(now.second) + double(now.nanosecond) * 1e-9;
}

KOT_Thread_Messenger *poller_messenger_of(ZQ_Root *facility) {
  auto *f = dynamic_cast<KOT_User_Facility *>(facility);
  return f ? dynamic_cast<KOT_Thread_Messenger *>(f->get_KOT_rendezvous_center()) : nullptr;
}

// Decodes a reply that must be exactly of the class.
ZQ_Root *poller_decode_exact(ZQ_Root *decoder, KOF_String *reply, ZQ_Class *cls) {
  auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(decoder);
  if (!coder || !reply || !reply->length) return nullptr;
  ZQ_Root *read = coder->KOT_decode_root_object_of_class_from_string(nullptr, cls, reply);
  if (read && read->get_KOF_class() == cls) return read;
  if (read) read->KOF_release();
  return nullptr;
}

}  // namespace

ZQ_DEFINE_CLASS(KOT_Update_Request, KOT_Update_Request_Interface, {}, {})

KOT_Update_Request *KOT_Update_Request::KOT_existing_update_request_for_facility(ZQ_Root *facility) {
  KOT_Thread_Messenger *messenger = poller_messenger_of(facility);
  return messenger ? dynamic_cast<KOT_Update_Request *>(messenger->get_KOT_update_request()) : nullptr;
}

KOT_Update_Request *KOT_Update_Request::KOT_update_request_for_facility_start(ZQ_Root *facility, uint8_t start) {
  KOT_Thread_Messenger *messenger = poller_messenger_of(facility);
  if (!messenger) return nullptr;
  auto *request = dynamic_cast<KOT_Update_Request *>(messenger->get_KOT_update_request());
  if (!request) {
    // The messenger does not own it; the poller lives for the process.
    request = (new KOT_Update_Request)->KOT_init_with_user_facility(facility);
    messenger->set_KOT_update_request(request);
  }
  if (start) request->KOT_start_polling();
  return request;
}

KOT_Update_Request *KOT_Update_Request::KOF_init() {
  KOT_Update_Request_Interface::KOF_init();
  if (!lock) lock = (new KOF_Lock)->KOF_init();
  if (!wake) wake = new Wake;
  return this;
}

KOT_Update_Request *KOT_Update_Request::KOT_init_with_user_facility(ZQ_Root *facility) {
  KOF_init();
  user_facility = facility;
  return this;
}

void KOT_Update_Request::open_update_connection() {
  if (!connection) connection = (new KOT_Page_View_Server_Connection)->KOF_init();
  if (!connection->get_KOT_host()->length) {
    ZQ_Ref<KOF_String> host(KOT_new_update_service_host());
    connection->get_KOT_host()->KOF_string_copy_from(host.get());
    connection->set_KOT_connection_type(KOT_update_service_connection_type());
  }
  connection->set_KOF_kind(KOT_SERVICE_REMOTE);
  connection->KOT_open_connection();
}

void KOT_Update_Request::KOT_start_polling() {
  lock->KOF_lock();
  const bool fresh = state == KOT_UPDATE_REQUEST_NOT_STARTED;
  if (fresh) state = KOT_UPDATE_REQUEST_RUNNING;
  lock->KOF_unlock();
  if (!fresh) return;
  {
    std::lock_guard<std::mutex> hold(wake->mutex);
    wake->running = true;
    wake->stop = false;
  }
  KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("KOT_poller_thread:"), this, nullptr);
}

void KOT_Update_Request::KOT_poller_thread(ZQ_Root *) {
  update_request_name_thread("zq-update-poll");
  thread = KOF_Thread::get_KOF_current_thread();
  for (;;) {
    double interval = 0;
    {
      ZQ_Autorelease_Scope scope;
      interval = KOT_poll_once();
    }
    std::unique_lock<std::mutex> hold(wake->mutex);
    wake->signal.wait_for(hold, std::chrono::duration<double>(interval), [this] { return wake->woken || wake->stop; });
    wake->woken = false;
    if (wake->stop) break;
  }
  KOT_stop_polling(nullptr);
}

double KOT_Update_Request::KOT_poll_once() {
  if (!decoder) {
    decoder = (new KOT_Binary_Dictionary_Coder)
                  ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr,
                                                               poller_options_of(user_facility));
  }
  lock->KOF_lock();
  if (!connection) open_update_connection();
  if (reconnect) {
    reconnect = 0;
    if (server_preferences) server_preferences->KOF_release();
    server_preferences = nullptr;
    open_update_connection();
  }
  lock->KOF_unlock();
  double next = KOT_UPDATE_REFRESH_SECONDS;
  const double started = poller_now();
  auto retry = [&] {
    const double took = poller_now() - started;
    next = took >= KOT_UPDATE_RETRY_SECONDS ? KOT_UPDATE_RETRY_SECONDS : KOT_UPDATE_RETRY_SECONDS - took;
  };
  if (!server_preferences) {
    if (KOT_Server_Preferences *fetched = KOT_fetch_server_preferences()) {
      lock->KOF_lock();
      server_preferences = fetched;
      state = KOT_UPDATE_REQUEST_PREFERENCES;
      if (release_information) state = KOT_UPDATE_REQUEST_RELEASE;
      lock->KOF_unlock();
      notify_messenger();
    } else {
      retry();
    }
  }
  if (state == KOT_UPDATE_REQUEST_PREFERENCES && !release_information) {
    if (KOT_Release_Information *fetched = KOT_fetch_release_information()) {
      lock->KOF_lock();
      release_information = fetched;
      state = KOT_UPDATE_REQUEST_RELEASE;
      lock->KOF_unlock();
    } else {
      retry();
    }
  }
  if (state == KOT_UPDATE_REQUEST_RELEASE) notify_messenger();
  return next;
}

KOT_Server_Preferences *KOT_Update_Request::KOT_new_server_preferences_from_reply_facility(KOF_String *reply,
                                                                                        ZQ_Root *facility) {
  ZQ_Ref<ZQ_Root> coder((new KOT_Binary_Dictionary_Coder)
                            ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr,
                                                                         poller_options_of(facility)));
  return static_cast<KOT_Server_Preferences *>(
      poller_decode_exact(coder.get(), reply, KOT_Server_Preferences::KOF_class_record()));
}

KOT_Server_Preferences *KOT_Update_Request::KOT_fetch_server_preferences() {
  if (!connection) return nullptr;
  KOT_Server_Request *builder = connection->KOT_new_request(KOT_REQUEST_QUERY);
  if (!builder) return nullptr;
  builder->KOT_add_field_value({"operation", 9}, {"object", 6});
  builder->KOT_add_field_value({"command", 7}, {"serverpreferences", 17});
  builder->KOT_end_body();
  connection->KOT_begin_session();
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  if (connection->KOT_send_request()) connection->KOT_copy_reply_to_string(reply.get());
  connection->KOT_end_session();
  return static_cast<KOT_Server_Preferences *>(
      poller_decode_exact(decoder, reply.get(), KOT_Server_Preferences::KOF_class_record()));
}

KOT_Release_Information *KOT_Update_Request::KOT_fetch_release_information() {
  if (!connection) return nullptr;
  KOTN_build_release_request(connection);
  connection->KOT_begin_session();
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  if (connection->KOT_send_request()) connection->KOT_copy_reply_to_string(reply.get());
  connection->KOT_end_session();
  return static_cast<KOT_Release_Information *>(
      poller_decode_exact(decoder, reply.get(), KOT_Release_Information::KOF_class_record()));
}

void KOT_Update_Request::notify_messenger() {
  KOT_Thread_Messenger *messenger = poller_messenger_of(user_facility);
  if (!messenger) return;
  // The messenger reads the records under the poller's lock itself.
  auto work = [this, messenger] { messenger->KOT_update_request_changed(this); };
  if (ZQP_is_main_thread())
    work();
  else
    ZQP_perform_on_main_thread_and_wait(work, 60.0, "KOT_update_request_changed:");
}

void KOT_Update_Request::KOT_perform_on_request_thread_with_object(ZQ_Selector selector, ZQ_Root *object) {
  bool running = false;
  {
    std::lock_guard<std::mutex> hold(wake->mutex);
    running = wake->running;
  }
  if (!running) {
    // No poller thread: take the news at once.
    KOF_perform_selector_with_object(selector, object);
    return;
  }
  std::lock_guard<std::mutex> hold(wake->mutex);
  if (selector == ZQ_SEL("KOT_shut_down_request:")) wake->stop = true;
  wake->woken = true;
  wake->signal.notify_all();
}

void KOT_Update_Request::KOT_process_account_news(ZQ_Root *) {
  // Taken by the next pass (the thread is woken for it).
  lock->KOF_lock();
  reconnect = 1;
  lock->KOF_unlock();
}

void KOT_Update_Request::KOT_shut_down_request(ZQ_Root *) {
  std::lock_guard<std::mutex> hold(wake->mutex);
  wake->stop = true;
  wake->signal.notify_all();
}

void KOT_Update_Request::KOT_stop_polling(ZQ_Root *) {
  lock->KOF_lock();
  if (connection) connection->KOF_release();
  connection = nullptr;
  if (decoder) decoder->KOF_release();
  decoder = nullptr;
  if (server_preferences) server_preferences->KOF_release();
  server_preferences = nullptr;
  if (release_information) release_information->KOF_release();
  release_information = nullptr;
  lock->KOF_unlock();
  std::lock_guard<std::mutex> hold(wake->mutex);
  wake->running = false;
  thread = nullptr;
}

KOT_Update_Request::~KOT_Update_Request() {
  if (connection) connection->KOF_release();
  if (decoder) decoder->KOF_release();
  if (server_preferences) server_preferences->KOF_release();
  if (release_information) release_information->KOF_release();
  if (lock) lock->KOF_release();
  delete wake;
}
