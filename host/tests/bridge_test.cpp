// The page bridge's message handling, envelopes and the navigation guard.
#include "host/bridge.hpp"

#include "host/envelope.hpp"
#include "host/tests/support.hpp"

namespace morv {
namespace {

// A bridge over a fresh state in a temporary directory. send counts replies as soon as handle
// returns, so with this worker a reply must come during the call.
class BridgeMessages : public ::testing::Test {
 protected:
  // One message in, the parsed envelope out; the reply must come exactly once.
  Json send(const std::string& message) {
    int replies = 0;
    std::string text;
    bridge.handle(message, [&](std::string reply) {
      ++replies;
      text = std::move(reply);
    });
    EXPECT_EQ(replies, 1) << message;
    return Json::parse(text);
  }

  AppConfig config = build_config({});
  testing::TempDir dir;
  std::unique_ptr<HostState> state = testing::open_state(dir.path());
  testing::InlineWorker worker;
  // Declared last, so config, state and worker exist before the bridge is built from them and
  // outlive it when the fixture is destroyed.
  Bridge bridge{config, *state, worker};
};

TEST_F(BridgeMessages, AppVersionAnswersTheCompiledInVersion) {
  EXPECT_EQ(send(R"({"cmd":"app_version","args":{}})"), (Json{{"ok", true}, {"value", "0.1.2"}}));
  // app_version accepts a message with no args at all and gives the same value.
  EXPECT_EQ(send(R"({"cmd":"app_version"})")["value"], "0.1.2");
}

struct Refused {
  std::string name;
  std::string message;
  std::string contains;
};

class BridgeRefusals : public BridgeMessages, public ::testing::WithParamInterface<Refused> {};

TEST_P(BridgeRefusals, AnswerWithARejectionText) {
  auto reply = send(GetParam().message);
  EXPECT_EQ(reply["ok"], false);
  ASSERT_TRUE(reply["error"].is_string()) << reply;
  EXPECT_NE(reply["error"].get<std::string>().find(GetParam().contains), std::string::npos) << reply;
}

// Each case names a message and a piece its error text must contain. Unreadable calls share one
// text, an args that is not an object is named, an unknown command is quoted by name, and an
// upper-case command name is not found.
INSTANTIATE_TEST_SUITE_P(
    Table, BridgeRefusals,
    ::testing::Values(Refused{"NotJson", "{cmd", "呼び出しを読めない"},
                      Refused{"NoCmd", R"({"args":{}})", "呼び出しを読めない"},
                      Refused{"CmdNotText", R"({"cmd":7})", "呼び出しを読めない"},
                      Refused{"ArgsNotObject", R"({"cmd":"morv_work_ids","args":[1]})", "args"},
                      Refused{"UnknownName", R"({"cmd":"plugin:process|exit"})", "plugin:process|exit"},
                      Refused{"UpperCase", R"({"cmd":"MORV_WORK_IDS"})", "見つからない"}),
    [](const auto& param_info) { return param_info.param.name; });

// Builds a morv_events_load call whose args hold `depth` nested arrays around `inside`; for
// example, depth 2 gives {"a":[[]]} as args.
std::string nested_args(std::size_t depth, const std::string& inside = "") {
  return R"({"cmd":"morv_events_load","args":{"a":)" + std::string(depth, '[') + inside + std::string(depth, ']') + "}}";
}

// A message nested this deep once overflowed the stack while its arguments
// were copied; it is refused before it is parsed, and shallower ones still
// reach the command (here: the missing work id).
TEST_F(BridgeMessages, DeepNestingIsRefusedBeforeParsing) {
  const auto too_deep = "入れ子が " + std::to_string(kMaxMessageDepth) + " 段より深い";
  // kMaxMessageDepth - 2 arrays, plus the call object and the args object, reach the limit exactly
  // and get through to the command, which then asks for workId. One array more is refused. The
  // case with a stray "]" checks that closers which do not match are still refused.
  for (auto [message, says] : {std::pair{nested_args(70000), too_deep},
                               // The call and its arguments are two levels of their own.
                               std::pair{nested_args(kMaxMessageDepth - 2), std::string("workId")},
                               std::pair{nested_args(kMaxMessageDepth - 1), too_deep},
                               std::pair{nested_args(70000, "]"), too_deep},
                               // Brackets inside a text are not nesting, escaped quotes included.
                               std::pair{R"({"cmd":"morv_events_load","args":{"a":"\"\")" +
                                             std::string(70000, '[') + "\"}}",
                                         std::string("workId")}}) {
    auto reply = send(message);
    EXPECT_EQ(reply["ok"], false);
    EXPECT_NE(reply["error"].get<std::string>().find(says), std::string::npos) << reply["error"];
  }
}

TEST(Envelope, NeverThrowsAndRepairsText) {
  // An invalid byte inside a text becomes U+FFFD instead of making the envelope throw.
  EXPECT_EQ(envelope(Result<Json, Failure>(Json("a\xff"))), "{\"ok\":true,\"value\":\"a\xEF\xBF\xBD\"}");
  // A failure's object comes out with its keys sorted, so "error" is written before "ok".
  EXPECT_EQ(envelope(Failure{Json{{"kind", "failed"}, {"message", "x"}}}),
            R"({"error":{"kind":"failed","message":"x"},"ok":false})");
  // JSON that is already text is spliced in as written, keeping its own key order.
  EXPECT_EQ(envelope(Answer(JsonText{R"({"b":1,"a":[]})"})), R"({"ok":true,"value":{"b":1,"a":[]}})");
}

TEST(AppUri, OnlyTheOwnOriginCounts) {
  const std::string origin = "morvelta-app://app/";
  EXPECT_TRUE(is_app_uri("morvelta-app://app/index.html", origin));
  EXPECT_TRUE(is_app_uri("morvelta-app://app/", origin));
  // A longer host, a host with a suffix, another scheme, a file, about:blank and empty text all
  // fail the origin match.
  for (auto uri : {"morvelta-app://app.evil/", "morvelta-app://apps/", "https://app/", "file:///index.html",
                   "about:blank", ""}) {
    EXPECT_FALSE(is_app_uri(uri, origin)) << uri;
  }
}

struct Nav {
  std::string uri;
  bool link;
  Navigation verdict;
};

class NavigationGuard : public ::testing::TestWithParam<Nav> {};

TEST_P(NavigationGuard, KeepsTheWindowOnItsOrigin) {
  EXPECT_EQ(judge_navigation(GetParam().uri, "morvelta-app://app/", GetParam().link), GetParam().verdict)
      << GetParam().uri;
}

// Pages on the app's own origin and about:blank load. Web links the user follows open outside,
// whatever the case of the scheme. The same address when not followed as a link is refused, as are
// files, script and data URIs, and other hosts on the app scheme.
INSTANTIATE_TEST_SUITE_P(
    Table, NavigationGuard,
    ::testing::Values(Nav{"morvelta-app://app/index.html?stage=check", false, Navigation::allow},
                      Nav{"about:blank", false, Navigation::allow},
                      Nav{"https://example.org/", true, Navigation::open_outside},
                      Nav{"HTTP://example.org/", true, Navigation::open_outside},
                      Nav{"https://example.org/", false, Navigation::refuse},
                      Nav{"file:///home/a/dropped.png", false, Navigation::refuse},
                      Nav{"file:///home/a/dropped.png", true, Navigation::refuse},
                      Nav{"javascript:alert(1)", true, Navigation::refuse},
                      Nav{"data:text/html,hi", true, Navigation::refuse},
                      Nav{"morvelta-app://other/index.html", false, Navigation::refuse}));

}  // namespace
}  // namespace morv
