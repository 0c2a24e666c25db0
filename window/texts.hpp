#pragma once
// The window's texts, kept in one place: whole sentences whose `{name}` slots
// text::fill fills. The start-up's own texts are the host's (host/texts.hpp).

namespace morv::window_texts {

// Replies to a call from the page.
inline constexpr const char* kNoAnswer = "呼び出しに答えがなかった";
inline constexpr const char* kNotAppPage = "アプリのページ以外からは呼び出せない";
inline constexpr const char* kCallFailed = "呼び出しを処理できなかった";

// Why the window did not start, on standard error.
inline constexpr const char* kSetupFailedWith = "準備に失敗した: {why}";
inline constexpr const char* kSetupFailed = "準備に失敗した";
inline constexpr const char* kNoDisplay = "ディスプレイに接続できない";
inline constexpr const char* kNoRandom = "乱数が得られない: {why}";

}  // namespace morv::window_texts
