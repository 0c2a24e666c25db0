#pragma once
// The agent runner's and the art store's texts, kept in one place: whole
// sentences whose `{name}` slots text::fill fills.

namespace morv::art_texts {

// The line that ends what the chat shows of a run that ran out of time, with
// {amount} one of the two amounts below.
inline constexpr const char* kTimeLimit = "時間制限（{amount}）に達したため、エージェントを止めました。";
inline constexpr const char* kMinutes = "{count}分";
inline constexpr const char* kSeconds = "{count}秒";

inline constexpr const char* kEmptyMark = "mark が空のためエージェントを実行しません（すべての記録に一致してしまいます）";
inline constexpr const char* kDashModel = "model が「-」で始まるためエージェントを実行しません: {model}";
// A failure: what failed ({what}, one of the texts below), the file or folder
// concerned when there is one, and the system's own description ({why}).
inline constexpr const char* kFailedAt = "{what} ({path}): {why}";
inline constexpr const char* kFailed = "{what}: {why}";
inline constexpr const char* kNoWorkDir = "エージェントの作業ディレクトリを作成できませんでした";
inline constexpr const char* kNoArtDir = "画像の保存先を作成できませんでした";

inline constexpr const char* kNoPipe = "エージェントとのパイプを作成できませんでした";
inline constexpr const char* kPipeNotReady = "エージェントとのパイプを準備できませんでした";
inline constexpr const char* kCannotWait = "エージェントの出力を待てませんでした";
inline constexpr const char* kCannotWritePrompt = "エージェントにプロンプトを書き込めませんでした";
inline constexpr const char* kCannotRead = "エージェントの出力を読めませんでした";
inline constexpr const char* kCannotWaitForEnd = "エージェントの終了を待てませんでした";

inline constexpr const char* kNoTempFile = "画像の一時ファイルを作成できませんでした";
inline constexpr const char* kNoMode = "画像ファイルの権限を設定できませんでした";
inline constexpr const char* kNotWritten = "画像ファイルを書き込めませんでした";
inline constexpr const char* kNotPlaced = "画像ファイルを配置できませんでした";
inline constexpr const char* kFolderNotFlushed = "画像の置き場をディスクに書き切れませんでした";

}  // namespace morv::art_texts
