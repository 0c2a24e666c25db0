#pragma once
// The updater's texts, kept in one place: whole sentences whose `{name}` slots
// text::fill fills. {why} is the system's own description of a failure.

namespace morv::updater_texts {

// Checking and fetching.
inline constexpr const char* kManifestTooBig = "更新情報が大きすぎる";
inline constexpr const char* kHttpStatus = "{url} が HTTP {status} を返した";
inline constexpr const char* kNotFound = "この更新は見つかっていない（先に確かめること）";
inline constexpr const char* kAlreadyInstalling = "更新をすでに入れているところ";
// A fault of the key built into the program; {problem} is one of the key's texts below.
inline constexpr const char* kBuiltIn = "組み込みの{problem}";
inline constexpr const char* kNoExecutable = "実行ファイルの場所が分からない";
inline constexpr const char* kOtherRelease = "署名の信頼済みコメント「{signed}」が提示された更新「{offered}」と違う";
inline constexpr const char* kNotNewer = "更新 {version} は動いている版より新しくない";
inline constexpr const char* kPackageTooBig = "更新が大きすぎる（{limit} バイトまで）";
inline constexpr const char* kEmptyPackage = "更新が空だった";
inline constexpr const char* kCannotRestartAt = "再起動できない: {path}: {why}";
inline constexpr const char* kNoRestart = "再起動できない: 再起動の仕組みが用意されていない";
inline constexpr const char* kCannotRestart = "再起動できない: {why}";
// After the new program failed to start ({why}).
inline constexpr const char* kNotPutBack = "{why}（前の版にも戻せない: {also}）";
inline constexpr const char* kPutBackNotStarted = "{why}（前の版に戻したが起動できない: {also}）";

// The update information.
inline constexpr const char* kManifestNotObject = "更新情報が JSON のオブジェクトでない";
inline constexpr const char* kManifestLacks = "更新情報に {key} がない";
inline constexpr const char* kManifestNotText = "更新情報の notes か date が文字列でない";
inline constexpr const char* kManifestVersion = "更新情報の版 {version} を読めない";

// Addresses and transfers.
inline constexpr const char* kUrlNotReady = "宛先を読む準備ができない";
inline constexpr const char* kUrlUnreadable = "宛先を読めない: {url}";
inline constexpr const char* kUrlWithUser = "利用者情報を含む宛先には繋がない";
inline constexpr const char* kUrlNotHttps = "HTTPS でない宛先には繋がない: {url}";
inline constexpr const char* kUrlNoHost = "宛先にホストがない: {url}";
inline constexpr const char* kTransferNotReady = "通信の準備ができない";
inline constexpr const char* kOutOfTime = "時間切れ: 転送の途中で時間が尽きた";
inline constexpr const char* kStopped = "受信を止めた";
inline constexpr const char* kTimedOut = "時間切れ: {why}";
inline constexpr const char* kCannotConnect = "繋がらない: {why}";
inline constexpr const char* kTransferFailed = "通信に失敗した: {why}";
inline constexpr const char* kTooManyRedirects = "{url} からの転送が多すぎる";

// The public key and the signature.
inline constexpr const char* kKeyNotBase64 = "公開鍵が Base64 でない";
inline constexpr const char* kKeyShape = "公開鍵の形が違う";
inline constexpr const char* kKeyLine = "公開鍵の鍵の行が読めない";
inline constexpr const char* kSignatureNotBase64 = "署名が Base64 でない";
inline constexpr const char* kSignatureShape = "署名の形が違う";
inline constexpr const char* kSignatureLine = "署名の行が読めない";
inline constexpr const char* kLegacySignature = "旧式の署名は受け付けない（-H で署名すること）";
inline constexpr const char* kCommentSignatureLine = "信頼済みコメントの署名が読めない";
inline constexpr const char* kNoSodium = "署名を確かめる仕組みを起こせない";
inline constexpr const char* kOtherKey = "別の鍵で署名されている（鍵 {signed}、期待は {expected}）";
inline constexpr const char* kCommentMismatch = "信頼済みコメントの署名が合わない";
inline constexpr const char* kSignatureMismatch = "署名が合わない";

// Staging the new program and trying it.
inline constexpr const char* kNotHere = "更新はこの機械で動く実行ファイルではない（ELF でない）";
inline constexpr const char* kOwnUnknown = "動いているプログラムの形式が分からない";
inline constexpr const char* kOtherClass = "更新はこの機械で動く実行ファイルではない（32 ビットか 64 ビットかのビット数が違う）";
inline constexpr const char* kOtherByteOrder = "更新はこの機械で動く実行ファイルではない（バイト順が違う）";
inline constexpr const char* kOtherMachine = "更新はこの機械で動く実行ファイルではない（別の機種の ELF: e_machine {machine}）";
inline constexpr const char* kNotExecutable = "更新はこの機械で動く実行ファイルではない（ELF だが実行ファイルでない）";
inline constexpr const char* kNoStagedFile = "更新を書き込むファイルを作れない: {path}: {why}";
inline constexpr const char* kNotWritten = "更新を書き込めない: {path}: {why}";
inline constexpr const char* kOwnUnreadable = "動いているプログラムを読めない: {path}: {why}";
inline constexpr const char* kNoMode = "更新の権限を設定できない: {path}: {why}";
inline constexpr const char* kUnreadable = "更新を読めない: {path}: {why}";
inline constexpr const char* kDoesNotStart = "更新はこの機械で起動できない（{why}）";
inline constexpr const char* kPreviousNotKept = "前の実行ファイルを残せない: {path}: {why}";
inline constexpr const char* kNotFlushed = "更新をディスクに書き切れない: {path}: {why}";
inline constexpr const char* kNotReplaced = "更新を置き換えられない: {path}: {why}";

// The new program's self-check.
inline constexpr const char* kSignalled = "シグナル {signal} で止まった";
inline constexpr const char* kExited = "状態 {status} で終わった";
inline constexpr const char* kNoCheckPipe = "パイプを作れない: {why}";
inline constexpr const char* kTooLate = "{limit} ミリ秒たっても終わらない";
inline constexpr const char* kCannotWaitForAnswer = "答えを待てない: {why}";
inline constexpr const char* kNoAnswer = "起動の確かめに答えない";
// A failed check with the first line the program wrote to its error stream.
inline constexpr const char* kWithNote = "{why}: {note}";

}  // namespace morv::updater_texts
