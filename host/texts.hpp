#pragma once
// The host core's texts, kept in one place: whole sentences whose `{name}`
// slots text::fill fills. {why} is another part's description of a failure.

namespace morv::host_texts {

// Calls from the page.
inline constexpr const char* kTooDeep = "呼び出しを読めない: 入れ子が {depth} 段より深い";
inline constexpr const char* kNotACall = "呼び出しを読めない: {\"cmd\":…,\"args\":…} の形でない";
inline constexpr const char* kRefusedOrigin = "このページからは呼び出せない: {uri}";
inline constexpr const char* kNotFound = "コマンドが見つからない: {command}";
inline constexpr const char* kCommandFailedWith = "{command} が失敗した: {why}";
inline constexpr const char* kCommandFailed = "{command} が失敗した";
inline constexpr const char* kWorkerFailedWith = "作業スレッドが失敗した: {why}";
inline constexpr const char* kWorkerFailed = "作業スレッドが失敗した";
inline constexpr const char* kWorkerSilent = "作業スレッドが答えなかった";

// A command's argument {key} that cannot be read, and why ({why}: one of the
// texts after it).
inline constexpr const char* kBadArgument = "コマンド {command} の引数 {key} を読めない: {why}";
inline constexpr const char* kAbsent = "ない";
inline constexpr const char* kNotText = "文字列でない（{type}）";
inline constexpr const char* kNotTextOrNull = "文字列でも null でもない（{type}）";
inline constexpr const char* kNotAllText = "文字列でない要素がある（{type}）";
inline constexpr const char* kNotArray = "配列でない（{type}）";
inline constexpr const char* kNotInteger = "整数でない（{type}）";
inline constexpr const char* kNotObject = "オブジェクトでない";
inline constexpr const char* kNotInRangeOfType = "{low} から {high} までの数でない（{type}）";
inline constexpr const char* kNotInRange = "{low} から {high} までの数でない";

// Start-up and set-up.
inline constexpr const char* kStartFailed = "morvelta を起動できませんでした: {why}";
inline constexpr const char* kNoThread = "8 MiB のスタックを持つスレッドを作れない: {why}";
inline constexpr const char* kConfigFailed = "生成されたアプリ文脈が作成中に失敗した: {why}";
inline constexpr const char* kUnknownFailure = "unknown failure";
inline constexpr const char* kNoDataDir = "アプリのデータフォルダが分からない";
inline constexpr const char* kNoFolder = "フォルダ {path} を作れない: {why}";
inline constexpr const char* kRestartFailed = "morvelta を再起動できませんでした: {why}";

}  // namespace morv::host_texts
