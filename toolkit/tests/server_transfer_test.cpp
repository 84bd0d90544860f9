/*
 * Checks how a server transfer sets up a connection from a login state and a user facility, and
 * what the transfer writes to an archive. ZQT_Login_Double supplies the login by overriding the
 * getters of KOT_Login_State, and ZQT_Transfer_Facility supplies a type code and hands out that
 * login as its edit part. The binding test keeps one transfer and one connection through all its
 * steps, so the order of the steps matters: each bind sees the changes made before it. The archive
 * test sends a transfer through the text coder and back.
 */
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/online/kot_http_transport.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_transfer.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

// The application's login state, logged in to an HTTPS host.
class ZQT_Login_Double : public KOT_Login_State {
  ZQ_DECLARE_CLASS(ZQT_Login_Double)

 public:
  // The fields are public so that a test can change the login between two binds; the getters
  // return what the fields hold at that moment.
  uint32_t count = 1;
  uint8_t logged_in = 1;
  // The login name and the request name differ on purpose: the connection's user name shows which
  // of the two the transfer took.
  ZQ_Ref<KOF_String> user{owned("alice")}, password{owned("pw")}, request_user{owned("alice-r")},
      request_password{owned("scrambled")}, request_token{owned("tok")}, server{owned("h.example")}, socket{owned("")};
  uint32_t get_KOT_login_count() override { return count; }
  uint8_t get_KOT_is_logged_in() override { return logged_in; }
  KOF_String *get_KOT_login_user_name() override { return user.get(); }
  KOF_String *get_KOT_login_password() override { return password.get(); }
  KOF_String *get_KOT_request_user_name() override { return request_user.get(); }
  KOF_String *get_KOT_request_password() override { return request_password.get(); }
  KOF_String *get_KOT_request_token() override { return request_token.get(); }
  KOF_String *get_KOT_host() override { return server.get(); }
  KOF_String *get_KOT_socket_address() override { return socket.get(); }
  uint32_t get_KOT_connection_type() override { return KOT_CONNECTION_HTTPS; }
};

// A user facility as the transfer sees it: a type code and an edit part.
class ZQT_Transfer_Facility : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Transfer_Facility)

 public:
  uint32_t type_code = 1;
  // A plain pointer that holds no reference, so its object must outlive the facility. The test
  // declares the login first, so it is released last.
  ZQ_Root *edit_part = nullptr;
  uint32_t get_KOT_type_code() const { return type_code; }
  ZQ_Root *get_KOT_edit_part() const { return edit_part; }
};

namespace {
// The getters are not virtual and the class derives directly from ZQ_Root, so this table is what
// gives them to the class definition by name.
const ZQ_Method_Entry k_facility_methods[] = {
    ZQ_METHOD("get_KOT_type_code", &ZQT_Transfer_Facility::get_KOT_type_code),
    ZQ_METHOD("get_KOT_edit_part", &ZQT_Transfer_Facility::get_KOT_edit_part),
};
}  // namespace

ZQ_DEFINE_CLASS(ZQT_Login_Double, KOT_Login_State, {}, {})
ZQ_DEFINE_CLASS(ZQT_Transfer_Facility, ZQ_Root, k_facility_methods, {})

TEST(ServerTransfer, AutomaticModeFollowsTheFacilityAndTheLogin) {
  ZQ_Ref<ZQT_Login_Double> login(new ZQT_Login_Double);
  ZQ_Ref<ZQT_Transfer_Facility> facility(new ZQT_Transfer_Facility);
  // The facility is the test's only link from the transfer to the login.
  facility->edit_part = login.get();
  ZQ_Ref<KOT_Server_Transfer> transfer((new KOT_Server_Transfer)->KOF_init());
  ZQ_Ref<KOT_Page_View_Server_Connection> connection((new KOT_Page_View_Server_Connection)->KOF_init());

  // With type code 1 and the on-server flag unset, automatic mode settles on local. The login's
  // names are still copied to the connection, but its transport gets no session.
  transfer->KOT_bind_connection_mode_user_facility(connection.get(), KOT_SERVICE_AUTOMATIC, facility.get());
  EXPECT_EQ(connection->get_KOF_kind(), uint32_t(KOT_SERVICE_LOCAL));  // not on the server: local only
  EXPECT_EQ(KOF_text(connection->get_KOT_user_name()), "alice-r");
  EXPECT_EQ(connection->get_KOT_connection_type(), uint32_t(KOT_CONNECTION_HTTPS));
  ASSERT_NE(connection->get_KOT_transport(), nullptr);
  EXPECT_FALSE(connection->get_KOT_transport()->has_session);

  // Only the flag changes here, so it alone accounts for the new kind and the session.
  transfer->set_KOT_on_server(1);
  transfer->KOT_bind_connection_mode_user_facility(connection.get(), KOT_SERVICE_AUTOMATIC, facility.get());
  EXPECT_EQ(connection->get_KOF_kind(), uint32_t(KOT_SERVICE_REMOTE_THEN_LOCAL));
  EXPECT_TRUE(connection->get_KOT_transport()->has_session);

  // Type code 5 is refused although the flag and the login are still as they were.
  facility->type_code = 5;
  transfer->KOT_bind_connection_mode_user_facility(connection.get(), KOT_SERVICE_AUTOMATIC, facility.get());
  EXPECT_EQ(connection->get_KOF_kind(), uint32_t(KOT_SERVICE_REFUSED));

  login->count = 2;  // a logout: the fields empty and the type goes to none
  login->logged_in = 0;
  transfer->KOT_bind_connection_mode_user_facility(connection.get(), KOT_SERVICE_REMOTE, facility.get());
  // The double still returns "tok" and the HTTPS type, so the empty token and the zero type come
  // from the transfer's own handling of a login that is gone.
  EXPECT_EQ(KOF_text(transfer->get_KOT_token()), "");
  EXPECT_EQ(transfer->get_KOT_connection_type(), 0u);
  transfer->KOT_unbind_connection();
  EXPECT_EQ(transfer->get_KOT_connection(), nullptr);
}

TEST(ServerTransfer, OnlyTheOnServerFlagIsArchived) {
  Quiet_Class_Log quiet;
  ZQ_Ref<KOT_Server_Transfer> transfer((new KOT_Server_Transfer)->KOF_init());
  transfer->set_KOT_on_server(1);
  // The token is written straight into the transfer's own string, so no login or bind is needed
  // for this test.
  transfer->get_KOT_token()->KOF_copy_c_string({"secret-token", 12});
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> writer(new_root_coder<KOT_Text_Dictionary_Coder>(o));
  writer->KOT_encode_root_object(transfer.get());
  std::string archive = KOF_text(writer->get_KOT_encoding());
  // Finding the flag's key also proves that the archive has content; without that, the missing
  // token below would prove little.
  EXPECT_NE(archive.find("KOT_transfer_on_server"), std::string::npos);
  EXPECT_EQ(archive.find("secret-token"), std::string::npos);  // credentials never reach the archive
  ZQ_Ref<KOF_String> bytes(owned(archive));
  ZQ_Ref<KOT_Dictionary_Coder> reader(new_root_coder<KOT_Text_Dictionary_Coder>(o));
  // The cast is unchecked and relies on the archive having been written from a KOT_Server_Transfer
  // above. A failed decode gives null, which the next line catches before the object is used.
  ZQ_Ref<KOT_Server_Transfer> back(static_cast<KOT_Server_Transfer *>(reader->KOT_decode_root_object_from_string(nullptr, bytes.get())));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(back->get_KOT_on_server(), 1);
}
