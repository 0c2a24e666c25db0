#pragma once
// The store's own texts, Japanese only, kept in one place so they are copied once.

namespace morv::texts {

inline constexpr const char* kDuplicateHeading = "既にある id のイベントを追記しようとした: ";
inline constexpr const char* kBrokenHeading = "イベントの外枠が壊れている:";
// An insert's failure: before the event's id, then between the id and SQLite's message.
inline constexpr const char* kInsertFailedBefore = "イベント ";
inline constexpr const char* kInsertFailedAfter = " を保存できない: ";
// An insert that did not store exactly one row: before and after the row count.
inline constexpr const char* kInsertChangedBefore = "データベースが変えた行が ";
inline constexpr const char* kInsertChangedAfter = " 行（1 行のはず）";
// An append whose rows the database did not all keep: before the batch's size,
// between it and the number kept, after it.
inline constexpr const char* kNotKeptBefore = "追記した ";
inline constexpr const char* kNotKeptMiddle = " 件のうちデータベースに残ったのは ";
inline constexpr const char* kNotKeptAfter = " 件（別のプログラムのトリガーか制約が消した）。何も保存していない";
// A file whose table differs from the store's: before and after the table's name.
inline constexpr const char* kForeignTableBefore = "テーブル ";
inline constexpr const char* kForeignTableAfter =
    " の定義がこのアプリのものと違う（別のプログラムが作り直した）。このファイルには何も書き込まずに開くのをやめた";
// The newer-database refusal: before {v}, between {v} and the supported version, after it.
inline constexpr const char* kNewerBefore = "この版より新しいデータベース（user_version=";
inline constexpr const char* kNewerMiddle = " > ";
inline constexpr const char* kNewerAfter = "）。新しい版のアプリで開いたファイルを古い版で開こうとしている";
// Problems of one event; each follows "[{i}] ".
inline constexpr const char* kBlankId = "id が空";
inline constexpr const char* kBlankWorkId = "workId が空";
inline constexpr const char* kBlankContext = "context が空";
inline constexpr const char* kBlankType = "type が空";
inline constexpr const char* kBlankAt = "at が空";
inline constexpr const char* kBlankModel = "actor が ai なのに model が空";
inline constexpr const char* kLowSchemaVersion = "schemaVersion が 1 以上でない: ";
// A text that is not well-formed UTF-8; follows "[{i}] " and the member's name.
inline constexpr const char* kNotUtf8 = " が UTF-8 として読めない";
inline constexpr const char* kModel = "actor の model";
inline constexpr const char* kRepeatedId = "同じバッチに id が2回ある: ";
// Messages of the two append-only triggers.
inline constexpr const char* kNoDeleteMessage = "events は追記のみ（削除できない）";
inline constexpr const char* kNoUpdateMessage = "events は追記のみ（外枠は書き換えられない）";

}  // namespace morv::texts
