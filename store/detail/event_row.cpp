/*
 * Turns one row of the event selection into an EventRecord, checking every column. text_column
 * accepts only TEXT columns holding valid UTF-8. event_from_row reads the ten columns in a fixed
 * order and stops at the first failure. That failure is a ConversionError whose message is filled
 * from the store's texts and names the column index. The payload is read by the fast JSON reader
 * when it can be; otherwise it is depth-checked and then parsed by nlohmann::json, whose message
 * explains what is wrong.
 */
#include "store/detail/event_row.hpp"

#include "store/detail/json_reader.hpp"
#include "store/detail/json_tree.hpp"
#include "store/detail/utf8.hpp"
#include "store/texts.hpp"
#include "text/fill.hpp"

namespace morv {
namespace {

const char* type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    case SQLITE_BLOB:
      return "Blob";
    default:
      // This is also the answer for SQLITE_NULL and for any code outside the four other types.
      return "Null";
  }
}

ConversionError conversion(int index, const std::string& why) {
  return ConversionError{text::fill(store_texts::kConversion, {{"index", index}, {"why", why}})};
}

ConversionError wrong_type(const sqlite::Statement& row, int index) {
  return ConversionError{
      text::fill(store_texts::kColumnType, {{"type", type_name(row.column_type(index))}, {"index", index}})};
}

using Text = Result<std::string, ConversionError>;

// A nullable text column: NULL gives nothing.
Result<std::optional<std::string>, ConversionError> optional_text(const sqlite::Statement& row,
                                                                   int index) {
  // Only NULL is let through as empty; a number or blob still fails as a wrong type.
  if (row.column_type(index) == SQLITE_NULL) return std::optional<std::string>{};
  auto text = text_column(row, index);
  if (!text) return std::move(text).error();
  return std::optional<std::string>{std::move(text).value()};
}

}  // namespace

Text text_column(const sqlite::Statement& row, int index) {
  if (row.column_type(index) != SQLITE_TEXT) return wrong_type(row, index);
  const std::string_view text = row.column_text(index);
  if (!utf8::valid(text)) return conversion(index, "invalid UTF-8");
  return std::string(text);
}

Result<EventRecord, ConversionError> event_from_row(const sqlite::Statement& row) {
  EventRecord event;
  // Columns 0 to 3 fill these four fields in this order.
  std::string* texts[] = {&event.id, &event.work_id, &event.context, &event.type};
  for (int i = 0; i < 4; ++i) {
    auto text = text_column(row, i);
    if (!text) return std::move(text).error();
    *texts[i] = std::move(text).value();
  }
  // The value is read only when it is stored as an integer; a text "1" fails instead of being
  // converted.
  if (row.column_type(4) != SQLITE_INTEGER) return wrong_type(row, 4);
  event.schema_version = row.column_int64(4);
  auto at = text_column(row, 5);
  if (!at) return std::move(at).error();
  event.at = std::move(at).value();
  auto causation = optional_text(row, 6);
  if (!causation) return std::move(causation).error();
  event.causation_id = std::move(causation).value();

  auto kind = text_column(row, 7);
  if (!kind) return std::move(kind).error();
  // Any other actor kind leaves the record's default actor; the model column is read only for
  // "ai", and NULL there gives an empty model.
  if (kind.value() == "ai") {
    auto model = optional_text(row, 8);
    if (!model) return std::move(model).error();
    event.actor = Actor::ai(model.value().value_or(""));
  }

  if (row.column_type(9) != SQLITE_TEXT) return wrong_type(row, 9);
  const std::string_view payload = row.column_text(9);
  if (auto fast = json_reader::read(payload)) {
    event.payload = std::move(*fast);
    // A payload the fast reader accepts is used as it is; anything it declines goes on to the
    // slower checks below.
    return event;
  }
  // Nothing the page sends nests deeper; the general reader would take any
  // depth, and the writers and the page after it would have to follow it.
  if (json_nesting_depth(payload, json_tree::kMaxNesting) > json_tree::kMaxNesting) {
    return conversion(9, text::fill(store_texts::kTooDeep, {{"levels", json_tree::kMaxNesting}}));
  }
  // The general reader says what is wrong, invalid UTF-8 included.
  try {
    // nlohmann::json::parse throws on a fault, and the caught message becomes the error for column
    // 9.
    event.payload = Json::parse(payload);
  } catch (const Json::exception& error) {  // a syntax fault, or a number beyond a double
    return conversion(9, error.what());
  }
  return event;
}

}  // namespace morv
