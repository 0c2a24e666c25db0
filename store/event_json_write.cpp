// Writers of the event and actor JSON forms.
#include "store/event_record.hpp"
#include "store/detail/json_tree.hpp"
#include "text/utf8.hpp"

namespace morv {
namespace {

// Copied and written without recursion: a payload read back from the file may
// nest as deep as another program wrote it.
Json clean(const Json& value) {
  return json_tree::copy(value, json_tree::shape_of(value).broken);
}

Json clean_text(const std::string& text) {
  return utf8::valid(text) ? Json(text) : Json(utf8::repaired(text));
}

// Compact JSON with only the escapes JSON requires. Broken texts are repaired
// by text/'s rule first, so the JSON library's own replacement never applies
// and both JSON forms of an event agree.
std::string dump(const Json& value) { return json_tree::dump(value); }

std::string dump(const std::string& text) { return clean_text(text).dump(); }

void append_member(std::string& out, const char* key, const std::string& json_text) {
  if (out.size() > 1) out += ',';
  out += '"';
  out += key;
  out += "\":";
  out += json_text;
}

}  // namespace

Json to_json(const Actor& actor) {
  if (!actor.is_ai()) return Json{{"kind", "user"}};
  return Json{{"kind", "ai"}, {"model", clean_text(actor.model())}};
}

Json to_json(const EventRecord& event) {
  Json out = Json::object();
  out["id"] = clean_text(event.id);
  out["workId"] = clean_text(event.work_id);
  out["context"] = clean_text(event.context);
  out["type"] = clean_text(event.type);
  out["schemaVersion"] = event.schema_version;
  out["at"] = clean_text(event.at);
  if (event.causation_id) out["causationId"] = clean_text(*event.causation_id);
  out["actor"] = to_json(event.actor);
  out["payload"] = clean(event.payload);
  return out;
}

Json to_json(const std::vector<EventRecord>& events) {
  Json out = Json::array();
  for (const EventRecord& event : events) out.push_back(to_json(event));
  return out;
}

std::string payload_text(const Json& payload) { return dump(payload); }

std::string to_json_text(const EventRecord& event) {
  std::string out = "{";
  append_member(out, "id", dump(event.id));
  append_member(out, "workId", dump(event.work_id));
  append_member(out, "context", dump(event.context));
  append_member(out, "type", dump(event.type));
  append_member(out, "schemaVersion", std::to_string(event.schema_version));
  append_member(out, "at", dump(event.at));
  if (event.causation_id) append_member(out, "causationId", dump(*event.causation_id));
  // The actor's own members are in declared order too: kind, then model.
  std::string actor = "{\"kind\":\"user\"}";
  if (event.actor.is_ai()) actor = "{\"kind\":\"ai\",\"model\":" + dump(event.actor.model()) + "}";
  append_member(out, "actor", actor);
  append_member(out, "payload", dump(event.payload));
  out += '}';
  return out;
}

std::string to_json_text(const std::vector<EventRecord>& events) {
  std::string out = "[";
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i > 0) out += ',';
    out += to_json_text(events[i]);
  }
  out += ']';
  return out;
}

}  // namespace morv
