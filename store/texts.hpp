#pragma once
// The store's own texts, kept in one place so they are copied once: whole
// sentences whose `{name}` slots text::fill fills.

namespace morv::store_texts {

// The texts of store_error_text; {problems} are the problems joined by a line
// break and two spaces, so that each stands on an indented line of its own.
inline constexpr const char* kDuplicate = "既にある id のイベントを追記しようとした: {ids}";
inline constexpr const char* kBroken = "イベントの外枠が壊れている:\n  {problems}";
inline constexpr const char* kInsertFailed = "イベント {id} を保存できない: {why}";
inline constexpr const char* kInsertChanged = "データベースが変えた行が {count} 行（1 行のはず）";
// An append whose rows the database did not all keep.
inline constexpr const char* kNotKept =
    "追記した {batch} 件のうちデータベースに残ったのは {kept} 件（別のプログラムのトリガーか制約が消した）。"
    "何も保存していない";
// A file whose table differs from the store's.
inline constexpr const char* kForeignTable =
    "テーブル {table} の定義がこのアプリのものと違う（別のプログラムが作り直した）。"
    "このファイルには何も書き込まずに開くのをやめた";
inline constexpr const char* kNewer =
    "この版より新しいデータベース（user_version={found} > {supported}）。"
    "新しい版のアプリで開いたファイルを古い版で開こうとしている";
// One problem of a batch: the event's place in it, then the problem.
inline constexpr const char* kProblemAt = "[{index}] {problem}";
inline constexpr const char* kBlankId = "id が空";
inline constexpr const char* kBlankWorkId = "workId が空";
inline constexpr const char* kBlankContext = "context が空";
inline constexpr const char* kBlankType = "type が空";
inline constexpr const char* kBlankAt = "at が空";
inline constexpr const char* kBlankModel = "actor が ai なのに model が空";
inline constexpr const char* kLowSchemaVersion = "schemaVersion が 1 以上でない: {version}";
inline constexpr const char* kNotUtf8 = "{member} が UTF-8 として読めない";
inline constexpr const char* kModel = "actor の model";
inline constexpr const char* kRepeatedId = "同じバッチに id が2回ある: {id}";
// Messages of the two append-only triggers; the schema's trigger texts hold
// them too, since SQLite keeps those texts as they were first written.
inline constexpr const char* kNoDeleteMessage = "events は追記のみ（削除できない）";
inline constexpr const char* kNoUpdateMessage = "events は追記のみ（外枠は書き換えられない）";
inline constexpr const char* kMarkedLock = "The store's lock is poisoned: another task failed while holding it.";

// The JSON readers' refusals, in English as the page has always received them.
inline constexpr const char* kWrongType = "invalid type for `{key}`: found {found}, expected {expected}";
inline constexpr const char* kMissing = "missing field `{key}`";
inline constexpr const char* kOutOfRange = "`{key}` is out of the signed 64-bit range: {value}";
inline constexpr const char* kInActor = "`actor`: {why}";
inline constexpr const char* kUnknownKind = "unknown variant {kind} for `kind`, expected \"user\" or \"ai\"";
inline constexpr const char* kActorLength = "invalid length {length} of the actor array, expected {expected}";
inline constexpr const char* kEventLength = "invalid length {length} of the event array, expected 9 elements";
inline constexpr const char* kInEvent = "event {index}: {why}";
// The row reader's refusals, for a row another program wrote.
inline constexpr const char* kConversion = "Conversion error from type Text at index: {index}, {why}";
inline constexpr const char* kColumnType = "Invalid column type {type} at index: {index}";
inline constexpr const char* kTooDeep = "nested deeper than {levels} levels";

}  // namespace morv::store_texts
