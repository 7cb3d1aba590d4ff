/*
 * Exercises the two channels between the game and its Android host, with a recording host in place
 * of the real activity. On the first, requests leave through bridge() as numeric codes, and
 * results come back as JSON text to the VelskCallback receiver, which picks a handler by the
 * "type" field. On the second, GameSDK sends named actions and OnCallBack routes each returned
 * record to the advert or login module waiting for it. Both sets of tests also feed in malformed
 * messages and failing hosts, where the expected outcome is a logged error and a default answer
 * instead of a crash.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/bridge_json.h"
#include "platform/platform_fixture.h"
#include "platform/sdk_debuger.h"

namespace {
// receiver() goes through InitCallback() each time, which hands back the receiver already in use,
// so a test may call it as often as it likes.
class BridgeTest : public PlatformTest {
 protected:
  VelskCallback* receiver() { return VelskCallback::InitCallback(); }
};
}  // namespace

TEST_F(BridgeTest, RewardResultsReachTheInstalledHandlerInBothTypeForms) {
  struct Case {
    const char* json;
    bool handler;
    std::vector<std::string> expect;
  } cases[] = {
      {R"({"type": "7", "msg": "1"})", true, {"1"}},
      {R"({"type": "7", "msg": "1"})", false, {}},
      {R"({"type": 7, "msg": "0"})", true, {"0"}},
      {R"({"type": "4", "msg": ""})", true, {}},
      {R"({"type": "42"})", true, {}},
      {R"({"type": "7", "msg": 1})", true, {"1"}},  // any JSON value is taken as its text
      {R"({"type": " +7 ", "msg": "1"})", true, {"1"}},
  };
  for (auto& c : cases) {
    std::vector<std::string> got;
    // The bridge outlives one round of the loop, and the previous handler holds a reference to
    // that round's got. Clearing it keeps a case without a handler from calling into a vector that
    // is gone.
    bridge().OnRewardVideo = nullptr;
    if (c.handler) bridge().OnRewardVideo = [&](const std::string& code) { got.push_back(code); };
    receiver()->recieveMessageFromAndroid(c.json);
    EXPECT_EQ(got, c.expect) << c.json;
  }
  // Neither a missing handler nor the type 42 that nobody handles counts as an error; such results
  // are dropped without one.
  EXPECT_TRUE(errors.empty());
}

TEST_F(BridgeTest, ResultsArriveAsEngineMessagesToSolReceive) {
  receiver();
  std::string got;
  bridge().OnRewardVideo = [&](const std::string& code) { got = code; };
  eng::sendMessage("SolReceive", "recieveMessageFromAndroid", R"({"type":"7","msg":"1"})");
  // sendMessage only queues the message. The handler runs when the next frame delivers it, so got
  // is still empty here.
  EXPECT_EQ(got, "");
  frames(1);
  EXPECT_EQ(got, "1");
}

TEST_F(BridgeTest, LoginSuccessMarksTheLoginOnlyWithAHandler) {
  receiver()->recieveMessageFromAndroid(R"({"type":"2","msg":""})");
  // The success is logged even when no handler is set, but IsLogin stays false; it turns true only
  // in the second round, where a handler is there to be called.
  EXPECT_FALSE(receiver()->IsLogin);
  EXPECT_NE(
      std::find(lines.begin(), lines.end(),
                "Kestrin LoginSuccess=================================ORBSDK===============================调用成功"),
      lines.end());
  int calls = 0;
  bridge().OnLoginSuccess = [&] { ++calls; };
  receiver()->recieveMessageFromAndroid(R"({"type":2})");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(receiver()->IsLogin);
}

TEST_F(BridgeTest, EachResultCodeCallsItsOwnHandler) {
  std::vector<std::string> got;
  auto& b = bridge();
  b.OnInitSDKSuccessful = [&] { got.push_back("init-ok"); };
  b.OnInitSDKFail = [&] { got.push_back("init-fail"); };
  b.OnLoginFail = [&] { got.push_back("login-fail"); };
  b.OnResourceResult = [&](const std::string& m) { got.push_back("res:" + m); };
  b.OnLoginOut = [&] { got.push_back("out"); };
  b.OnSwitchAccount = [&] { got.push_back("switch"); };
  b.OnRedeemResult = [&](int n, const std::string& t, const std::string& m) {
    got.push_back("redeem:" + std::to_string(n) + "," + t + "," + m);
  };
  // Type 6 carries a JSON document inside its msg string, which is parsed a second time to get the
  // number, type and text. Type 8 passes its msg on as it stands, so free text is fine there.
  for (auto* m : {R"({"type":0})", R"({"type":1})", R"({"type":3})", R"({"type":8,"msg":"free text"})", R"({"type":9})",
                  R"({"type":10})", R"({"type":6,"msg":"{\"propNumber\":5,\"propType\":\"coin\",\"msg\":\"ok\"}"})"})
    receiver()->recieveMessageFromAndroid(m);
  EXPECT_EQ(got, (std::vector<std::string>{"init-ok", "init-fail", "login-fail", "res:free text", "out", "switch",
                                           "redeem:5,coin,ok"}));
}

TEST_F(BridgeTest, UntrustedMessagesAreDroppedWithOneErrorAndTheReceiverStaysUsable) {
  // The filler alone is as long as the limit, so the JSON wrapped around it pushes the whole
  // message over.
  std::string huge = R"({"type":"7","msg":")" + std::string(bridge_json::kMaxMessageBytes, 'x') + R"("})";
  // Three groups: text that is no JSON object, a type that is missing or does not read as a whole
  // int (99999999999 is beyond 32 bits), and type 6 messages whose inner document is unreadable or
  // lacks a numeric propNumber.
  const std::string bad[] = {
      "not json",
      "[7, \"1\"]",
      R"({"msg":"1"})",
      R"({"type":"seven","msg":"1"})",
      R"({"type":"7x","msg":"1"})",
      R"({"type":"99999999999","msg":"1"})",
      R"({"type":7.5,"msg":"1"})",
      R"({"type":null,"msg":"1"})",
      R"({"type":"+-7","msg":"1"})",
      R"({"type":"  ","msg":"1"})",
      huge,
      R"({"type":6,"msg":"{\"propType\":\"coin\",\"msg\":\"ok\"}"})",
      R"({"type":6,"msg":"{\"propNumber\":\"lots\",\"propType\":\"coin\",\"msg\":\"ok\"}"})",
      R"({"type":6,"msg":"not json"})",
  };
  int redeemed = 0;
  std::vector<std::string> got;
  bridge().OnRedeemResult = [&](int, const std::string&, const std::string&) { ++redeemed; };
  bridge().OnRewardVideo = [&](const std::string& c) { got.push_back(c); };
  for (auto& m : bad) {
    // Errors are cleared before each message so the count of one holds for that message alone, not
    // for the sum of the table.
    errors.clear();
    receiver()->recieveMessageFromAndroid(m);
    EXPECT_EQ(errors.size(), 1u) << bridge_json::preview(m);
  }
  EXPECT_EQ(redeemed, 0);
  EXPECT_TRUE(got.empty());
  // A good message after all the bad ones shows that none of them left the receiver stuck.
  receiver()->recieveMessageFromAndroid(R"({"type":"7","msg":"1"})");
  EXPECT_EQ(got, (std::vector<std::string>{"1"}));
}

TEST_F(BridgeTest, AHandlerMayReplaceItselfWhileItRuns) {
  int first = 0, second = 0;
  bridge().OnRewardVideo = [&](const std::string&) {
    ++first;
    // Assigning here replaces the very function that is running, so the caller has to keep the
    // running one alive until it returns. The first message raises first, and the second reaches
    // the new handler and raises second.
    bridge().OnRewardVideo = [&](const std::string&) { ++second; };
  };
  receiver()->recieveMessageFromAndroid(R"({"type":7,"msg":"1"})");
  receiver()->recieveMessageFromAndroid(R"({"type":7,"msg":"1"})");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(BridgeTest, AnExistingSolReceiveNodeIsTakenAndTheReceiverIsKeptAcrossScenes) {
  // The node is placed before anything asks for the receiver, so InitCallback() has to find this
  // component instead of making another. It also moves the node under the persistent root, which
  // is what keeps it across scene loads.
  eng::Node* placed = scene().createChild("SolReceive");
  auto* mine = placed->addComponent<VelskCallback>();
  EXPECT_EQ(VelskCallback::InitCallback(), mine);
  EXPECT_EQ(VelskCallback::InitCallback(), mine);
  EXPECT_EQ(placed->parent(), &eng::World::get().persistentRoot());
}

TEST_F(BridgeTest, RequestsGoOutAsCodedCallsOnTheActivity) {
  auto& b = bridge();
  b.Login();
  b.ShowInters();
  b.ShowBanner("0");
  b.ShowReward();
  b.Gift("CODE1");
  b.Exit();
  b.ShowSplash();
  b.queryGameData("http://x");
  b.Openforum();
  b.HideBanner();
  b.hideBigNative();
  b.checkBigNative();
  b.OpenMoreGame();
  b.showBigNative();
  // Codes are listed in the order of the calls above, so a request added in the middle shifts the
  // indexes used below: entry 2 is ShowBanner and entry 4 is Gift. Argument 0 is the code and
  // argument 1 the text sent with it.
  EXPECT_EQ(host->codes(), (std::vector<int>{1, 3, 4, 5, 6, 8, 11, 12, 13, 14, 16, 17, 18, 19}));
  EXPECT_EQ(std::get<std::string>(host->calls[2].args.at(1)), "0");
  EXPECT_EQ(std::get<std::string>(host->calls[4].args.at(1)), "CODE1");
  // Emptied so that index 0 below is the first flag query and not Login.
  host->calls.clear();
  host->flags = {{"getIntersFlag", true}, {"getVideoFlag", false}, {"getBigNativeFlag", true}};
  EXPECT_TRUE(b.getIntersFlag());
  EXPECT_FALSE(b.getVideoFlag());
  EXPECT_TRUE(b.getBigNativeFlag());
  // This flag is not among those given to the host, and a flag without an entry answers false.
  EXPECT_FALSE(b.isSupportExit());
  ASSERT_EQ(host->calls.size(), 4u);
  EXPECT_EQ(host->calls[0].method, "getIntersFlag");
  EXPECT_TRUE(host->calls[0].args.empty());
}

TEST_F(BridgeTest, AFailingHostLosesTheRequestAndQueriesAnswerFalse) {
  host->fail = true;
  host->flags = {{"getIntersFlag", true}};
  bridge().ShowInters();
  EXPECT_FALSE(bridge().getIntersFlag());
  // One error per call: the lost ShowInters and the query, which answers false although the host
  // has the flag set to true.
  EXPECT_EQ(errors.size(), 2u);
  eng::setCurrentActivity(nullptr);
  VelskInterface::resetForTests();
  errors.clear();
  bridge().Login();
  EXPECT_FALSE(bridge().getVideoFlag());
  // Without an activity the outcome is the same as with a failing one: an error for each call, and
  // false from the query.
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(BridgeTest, TheDefaultBridgeOnlyLogsAndAnswersTrue) {
  SDKInterfaceDefault d;
  d.ShowBanner("0");
  d.Gift("G");
  d.ShowReward();
  EXPECT_TRUE(d.getVideoFlag() && d.getIntersFlag() && d.getBigNativeFlag() && d.isSupportExit());
  EXPECT_EQ(lines, (std::vector<std::string>{"显示Banner:0", "兑换礼品：G", "显示激励视频"}));
  // The fixture's host is installed all the while, so an empty call list shows that this bridge
  // does not reach for it.
  EXPECT_TRUE(host->calls.empty());
}

// ---- the second channel

namespace {
class GameSdkTest : public PlatformTest {
 protected:
  void callback(const nlohmann::json& rec) { GameSDK::GamePlat().OnCallBack(rec.dump()); }
  // Builds a record the way the host sends it: data is JSON packed into a string, and errorCode
  // carries the event number as text, so both need a second conversion on arrival.
  static nlohmann::json action(int code, const nlohmann::json& data) {
    return {{"methodName", "action"}, {"callbackId", 1}, {"data", data.dump()}, {"errorCode", std::to_string(code)}};
  }
};
}  // namespace

TEST_F(GameSdkTest, ActionsCallTheActivityWithTheListingName) {
  host->answer = "huawei";
  auto& plat = GameSDK::GamePlat();
  EXPECT_EQ(plat.listingName(), "GameSDK");
  SDKPlatCfg cfg;
  cfg.gameId = 77;
  cfg.gameVersion = 3;
  plat.Init(cfg);
  // Init makes three host calls, and the first one sets the game id. Its arguments are the listing
  // name, the callback method, the action number, the JSON data and a 64-bit number, here the game
  // version 3. The id 77 travels as the string "77".
  ASSERT_EQ(host->calls.size(), 3u);
  auto& a = host->calls[0].args;
  EXPECT_EQ(host->calls[0].method, "action");
  EXPECT_EQ(std::get<std::string>(a[0]), "GameSDK");
  EXPECT_EQ(std::get<std::string>(a[1]), "OnCallBack");
  EXPECT_EQ(std::get<int32_t>(a[2]), action_SetGameId);
  EXPECT_EQ(std::get<std::string>(a[3]), R"({"gameId":"77"})");
  EXPECT_EQ(std::get<int64_t>(a[4]), 3);
  EXPECT_EQ(plat.Channel(), "huawei");
  plat.Login(false);
  EXPECT_EQ(host->calls.back().method, "login");
  // The bool goes out as a 64-bit integer, so false arrives as 0.
  EXPECT_EQ(std::get<int64_t>(host->calls.back().args[2]), 0);
  host->fail = true;
  // A host that fails is not passed on as an exception; the action answers with an empty string.
  EXPECT_EQ(plat.DoAction(actionMobileResolution), "");
}

// The ids travel as numbers and are logged by their names (the host's own spelling kept).
TEST(PlatActionIds, CodesAndNames) {
  // The last row is a number outside the enum: platActionName falls back to its digits, so an
  // unknown id can still be logged.
  const struct {
    platActionID id;
    int code;
    const char* name;
  } cases[] = {
      {actionGetChannelId, 11, "actionGetChannelId"},        {action_SetGameId, 127, "action_SetGameId"},
      {action_ShowAdvert, 136, "action_ShowAdvert"},         {event_ShowAdvert, 146, "event_ShowAdvert"},
      {atction_GetDesignSize, 157, "atction_GetDesignSize"}, {action_GetAdvertType, 159, "action_GetAdvertType"},
      {static_cast<platActionID>(999), 999, "999"}};
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.id), c.code) << c.name;
    EXPECT_EQ(platActionName(c.id), c.name);
  }
}

TEST_F(GameSdkTest, AdvertEventsFindTheirCallbacks) {
  auto* ad = GameSDK::ModuleMgr().Module<GFW_Advert>();
  ASSERT_NE(ad, nullptr);
  EXPECT_NE(GameSDK::ModuleMgr().Module<GFW_Login>(), nullptr);
  EXPECT_EQ(GameSDK::ModuleMgr().Module<IModule>(), nullptr);  // exact class only
  std::vector<std::string> got;
  ad->CreateAdvert(
      "300010",
      [&](bool ok, const std::string& id, const std::string& type, const std::string& extra, const nlohmann::json&) {
        got.push_back((ok ? "ok " : "no ") + id + " " + type + extra);
      },
      "4");
  // The placement id is given as text but sent as a number here, while RemoveAdvert below sends it
  // as a string. The keys come out sorted because nlohmann::json keeps its objects in key order.
  EXPECT_EQ(std::get<std::string>(host->calls.back().args[3]),
            R"({"appAdTypes":"4","appExtra":"testAppExtra","extraInfo":"","placementId":300010})");
  ad->ShowAdvert("300011", nullptr, [&](int ret, const std::string& id, const nlohmann::json&) {
    got.push_back("shown " + id + " " + std::to_string(ret));
  });
  // Event 146 reports a showing and 145 a finished load. A show callback stays in resultList and
  // hears both results, 1 and then 0, whereas a load callback is dropped after its first use, so
  // the second 145 finds none and only leaves a log line.
  callback(action(146, {{"placementId", 300011}, {"ret", 1}}));
  callback(action(146, {{"placementId", 300011}, {"ret", 0}}));  // the entry stays
  callback(action(145, {{"placementId", 300010}, {"ret", 1}, {"adType", "4"}, {"callbackExtra", "x"}}));
  callback(action(145, {{"placementId", 300010}, {"ret", 1}}));  // forgotten after the first
  EXPECT_EQ(got, (std::vector<std::string>{"shown 300011 1", "shown 300011 0", "ok 300010 4x"}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "拉取广告成功,但是不存在回调"), lines.end());
  EXPECT_EQ(ad->resultList.count("300011"), 1u);
  ad->RemoveAdvert("300011", nullptr);
  EXPECT_EQ(std::get<std::string>(host->calls.back().args[3]), R"({"placementId":"300011"})");
}

TEST_F(GameSdkTest, LoginParsesTheUserAndKeepsThePasswordOutOfThePlainStore) {
  GameSDK::ModuleMgr();
  frames(1);  // the App wakes and hooks the preference store
  auto* login = GameSDK::ModuleMgr().Module<GFW_Login>();
  bool ok = false;
  UserInfo user;
  login->Login(true, [&](bool o, const UserInfo& u) {
    ok = o;
    user = u;
  });
  // The field names differ from those of UserInfo: accountName becomes nickName, time becomes
  // timeExpire and gender "F" becomes 0. The time does not fit in 32 bits, so it has to stay a
  // 64-bit value all the way.
  nlohmann::json data{{"ret", 1},        {"userId", 42},        {"gender", "F"},        {"accountName", "ann"},
                      {"platCoin", 2.5}, {"username", "ann01"}, {"password", "s3cret"}, {"time", 1700000000000LL}};
  eng::sendMessage("GameSDK", "OnCallBack",
                   nlohmann::json{{"methodName", "login"}, {"data", data.dump()}, {"errorCode", "1"}}.dump());
  frames(1);
  EXPECT_TRUE(ok);
  EXPECT_EQ(user.userId, 42);
  EXPECT_EQ(user.gender, 0);
  EXPECT_EQ(user.nickName, "ann");
  EXPECT_FLOAT_EQ(user.platCoin, 2.5f);
  EXPECT_EQ(user.timeExpire, 1700000000000LL);
  EXPECT_EQ(GameSDK::GamePlat().UserID(), 42);
  EXPECT_EQ(eng::Prefs::get().getString("plat_username"), "ann01");
  // The user name may sit in the plain preferences, but the password must be found only through
  // CredentialStore.
  EXPECT_FALSE(eng::Prefs::get().hasKey("plat_password"));
  EXPECT_EQ(CredentialStore::get("plat_password"), "s3cret");
  struct stat st {};
  ASSERT_EQ(::stat(CredentialStore::file().c_str(), &st), 0);
  // Masking with 0777 leaves the permission bits, and 0600 means that only the owner can read or
  // write the file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Login data passes through code that logs, so every captured line is searched for the password
  // too.
  for (auto& l : lines) EXPECT_EQ(l.find("s3cret"), std::string::npos) << l;
}

TEST_F(GameSdkTest, BadCallbackRecordsAreDroppedWithOneError) {
  auto& plat = GameSDK::GamePlat();
  int events = 0;
  plat.subscribe([&](const std::string&, int, const std::string&) { ++events; });
  // In turn: cut-off JSON, a code that is no number, a missing code, and an array where an object
  // is needed.
  for (auto* m : {"{", R"({"methodName":"action","errorCode":"x1"})", R"({"methodName":"action"})", "[]"}) {
    errors.clear();
    plat.OnCallBack(m);
    EXPECT_EQ(errors.size(), 1u) << m;
  }
  plat.OnCallBack(R"({"errorCode":"1"})");  // no method name: ignored quietly
  plat.OnCallBack(R"({"methodName":"action","errorCode":"146","data":"{}"})");
  // Only the last record reaches the subscriber; the four bad ones and the one without a method
  // name raise no event.
  EXPECT_EQ(events, 1);
}

TEST(SdkCommon, MainThreadQueueRunsFiveCallsPerFrame) {
  // The queue is static and this test has no fixture to reset it, so leftovers from an earlier
  // test would upset the counts. Of the seven calls queued, five run in the first round and the
  // other two in the second.
  Common::clearQueue();
  int ran = 0;
  for (int i = 0; i < 7; ++i) Common::ChildThreadCall([&] { ++ran; });
  Common::SendMessageByMainThread();
  EXPECT_EQ(ran, 5);
  Common::SendMessageByMainThread();
  EXPECT_EQ(ran, 7);
}
