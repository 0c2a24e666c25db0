// Our stand-in for the outside agent `codex`, for tests only. It takes the same
// command line, reads the prompt from stdin to its end and writes a session
// record (JSON lines) below $CODEX_HOME/sessions (else $HOME/.codex/sessions),
// nested by date, as the agent does. MORV_CODEX_SCENARIO picks what happens;
// MORV_CODEX_DUMP names a folder that receives the arguments, environment,
// working directory and prompt it saw.
#include "testing/leaving.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Needed by dump, which walks every environment entry.
extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string env_or(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value ? value : fallback;
}

// Exit status 2 marks a bad command line, apart from the scenario statuses 1, 3, 4 and 101 used
// below.
[[noreturn]] void usage(const std::string& why) {
  std::cerr << "error: " << why << "\nUsage: codex exec --sandbox workspace-write --skip-git-repo-check [-m MODEL] "
               "[-i FILE]... -\n";
  std::exit(2);
}

std::string json_escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out;
}

// Padded Base64: each whole 3-byte group gives 4 characters. A 1-byte tail gives 2 characters plus
// "==", and a 2-byte tail gives 3 plus "=", so 4 bytes give 8 characters.
std::string base64(const std::string& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += abc[v >> 18];
    out += abc[(v >> 12) & 63];
    out += abc[(v >> 6) & 63];
    out += abc[v & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += abc[v >> 18];
    out += abc[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? abc[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// A PNG-looking image that depends on the prompt, so each request draws its own.
std::string make_image(const std::string& prompt) {
  // The size comes from MORV_CODEX_IMAGE_BYTES, 600 by default, and a non-number there makes stoul
  // throw. A xor-and-multiply hash of the prompt seeds the generator, so equal prompts give equal
  // bytes.
  const std::size_t size = std::stoul(env_or("MORV_CODEX_IMAGE_BYTES", "600"));
  std::uint32_t h = 2166136261u;
  for (const char c : prompt) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  std::string image = "\x89PNG\r\n\x1a\n";
  while (image.size() < size) {
    h = h * 1103515245u + 12345u;
    image += static_cast<char>(h >> 24);
  }
  image.resize(size);
  return image;
}

std::string read_all(std::istream& in) { return std::string(std::istreambuf_iterator<char>(in), {}); }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return read_all(in);
}

struct Request {
  std::optional<std::string> model;
  std::vector<std::string> images;
};

// argv[2..4] must be the fixed options, then options come in pairs up to the last argument, which
// must be "-". A -m is taken only once and only before any -i; anything else is a usage error. For
// example, "exec --sandbox workspace-write --skip-git-repo-check -m M -i a.png -" gives model M
// and one image.
Request parse_exec(int argc, char** argv) {
  if (argc < 5 || std::string(argv[2]) != "--sandbox" || std::string(argv[3]) != "workspace-write" ||
      std::string(argv[4]) != "--skip-git-repo-check") {
    usage("the fixed options are missing");
  }
  Request request;
  int i = 5;
  for (; i < argc - 1; i += 2) {
    const std::string option = argv[i];
    if (option == "-m" && !request.model && request.images.empty()) {
      request.model = argv[i + 1];
    } else if (option == "-i") {
      request.images.emplace_back(argv[i + 1]);
    } else {
      usage("unexpected argument '" + option + "'");
    }
  }
  if (i != argc - 1 || std::string(argv[i]) != "-") usage("the prompt must come from stdin ('-')");
  return request;
}

// The constructor creates <home>/sessions/YYYY/MM/DD from UTC time and opens a new file there. It
// writes the session meta line and the user prompt line. Every later line is flushed at once, so a
// reader sees it even if the process then hangs or is killed.
class Record {
 public:
  explicit Record(const std::string& prompt) {
    const fs::path home = std::getenv("CODEX_HOME") ? fs::path(std::getenv("CODEX_HOME"))
                                                    : fs::path(env_or("HOME", ".")) / ".codex";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char day[32], stamp[32];
    std::strftime(day, sizeof day, "%Y/%m/%d", &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &utc);
    const fs::path dir = home / "sessions" / day;
    fs::create_directories(dir);
    // The pid in the name keeps two runs that start in the same second from sharing a file.
    path_ = dir / ("rollout-" + std::string(stamp) + "-" + std::to_string(getpid()) + ".jsonl");
    out_.open(path_, std::ios::binary);
    line(R"({"timestamp":"now","type":"session_meta","payload":{"id":"stand-in","cwd":")" +
         json_escape(fs::current_path().string()) + R"(","originator":"codex_exec"}})");
    line(R"({"timestamp":"now","type":"response_item","payload":{"type":"message","role":"user","content":[{"type":"input_text","text":")" +
         json_escape(prompt) + R"("}]}})");
  }
  void line(const std::string& text) { out_ << text << '\n' << std::flush; }
  // These write the shapes the scanner looks for: an image_gen call with a call_id, an
  // image_generation_call result, and a function_call_output data URL with the same call_id.
  void image_call(const std::string& call_id) {
    line(R"({"type":"response_item","payload":{"type":"function_call","name":"image_gen","arguments":"{\"size\":\"1024x1024\"}","call_id":")" +
         call_id + R"("}})");
  }
  void image_result(const std::string& bytes) { result_text(base64(bytes)); }
  // The text goes into the result value unescaped.
  void result_text(const std::string& text) {
    line(R"({"type":"response_item","payload":{"type":"image_generation_call","id":"ig_1","status":"completed","result":")" +
         text + R"("}})");
  }
  void image_data_url(const std::string& call_id, const std::string& bytes) {
    line(R"({"type":"response_item","payload":{"type":"function_call_output","call_id":")" + call_id +
         R"(","output":[{"type":"input_image","image_url":"data:image/png;base64,)" + base64(bytes) + R"("}]}})");
  }
  void assistant(const std::string& text) {
    line(R"({"type":"response_item","payload":{"type":"message","role":"assistant","content":[{"type":"output_text","text":")" +
         json_escape(text) + R"("}]}})");
  }
  const fs::path& path() const { return path_; }
  void close() { out_.close(); }

 private:
  fs::path path_;
  std::ofstream out_;
};

// Arguments after argv[0] and environment entries are each ended by a NUL byte, so values
// containing newlines stay apart. The working directory and the prompt are written raw.
void dump(int argc, char** argv, const std::string& prompt) {
  const char* dir = std::getenv("MORV_CODEX_DUMP");
  if (!dir) return;
  std::ofstream args(fs::path(dir) / "args", std::ios::binary);
  for (int i = 1; i < argc; ++i) args << argv[i] << '\0';
  std::ofstream env(fs::path(dir) / "env", std::ios::binary);
  for (char** e = environ; *e; ++e) env << *e << '\0';
  std::ofstream(fs::path(dir) / "cwd", std::ios::binary) << fs::current_path().string();
  std::ofstream(fs::path(dir) / "prompt", std::ios::binary) << prompt;
}

// MORV_CODEX_FLOOD_OUT and MORV_CODEX_FLOOD_ERR bytes (2 MiB each unless
// given) on the two streams, in turns, before the prompt is read.
void flood() {
  // Each turn writes up to 64 KiB to stdout, then to stderr; the defaults take 32 turns. If both
  // streams are pipes and only one is drained, the other fills and this process blocks before it
  // ever reads stdin.
  const std::string chunk(64 * 1024, 'x');
  std::uint64_t out = std::stoull(env_or("MORV_CODEX_FLOOD_OUT", "2097152"));
  std::uint64_t err = std::stoull(env_or("MORV_CODEX_FLOOD_ERR", "2097152"));
  while (out > 0 || err > 0) {
    const std::size_t to_out = static_cast<std::size_t>(std::min<std::uint64_t>(out, chunk.size()));
    const std::size_t to_err = static_cast<std::size_t>(std::min<std::uint64_t>(err, chunk.size()));
    std::fwrite(chunk.data(), 1, to_out, stdout);
    std::fflush(stdout);
    std::fwrite(chunk.data(), 1, to_err, stderr);
    out -= to_out;
    err -= to_err;
  }
}

// Starts a grandchild that keeps the standard streams open and outlives us;
// both of us ignore SIGTERM when `deaf`. Our own pid and the grandchild's go
// to the dump folder's "pids", one a line.
void leave_grandchild(bool deaf, unsigned seconds) {
  // SIGTERM is ignored before the fork so the child inherits the ignored disposition. cout is
  // flushed first so its buffer is not written twice by both processes.
  if (deaf) std::signal(SIGTERM, SIG_IGN);
  std::cout.flush();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::sleep(seconds);
    ::_exit(0);
  }
  if (const char* dir = std::getenv("MORV_CODEX_DUMP")) {
    // This opens "pids" fresh, so this process and its grandchild lead the file; stop_parent
    // appends after them.
    std::ofstream(fs::path(dir) / "pids") << ::getpid() << '\n' << pid << '\n';
  }
}

// Stops the process that started us, which for a run of the host is its
// keeper, and adds its pid to the dump folder's "pids".
void stop_parent() {
  // The parent's pid is appended, so entries already written stay ahead of it.
  const pid_t parent = ::getppid();
  if (const char* dir = std::getenv("MORV_CODEX_DUMP")) {
    std::ofstream(fs::path(dir) / "pids", std::ios::app) << parent << '\n';
  }
  ::kill(parent, SIGSTOP);
}

// Adds a line to the dump folder's file `name`: the numbers of our open
// descriptors, separated by spaces.
void list_descriptors(const char* name) {
  const char* dir = std::getenv("MORV_CODEX_DUMP");
  if (!dir) return;
  std::vector<int> open;
  // Each entry name in /proc/self/fd is a descriptor number, sorted so the line is comparable
  // between runs.
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) open.push_back(std::stoi(entry.path().filename()));
  std::sort(open.begin(), open.end());
  std::string line;
  // The iterator's own descriptor is closed by now and no longer listed.
  for (const int fd : open) {
    // fcntl fails on a descriptor that is no longer open, which drops it from the line.
    if (::fcntl(fd, F_GETFD) >= 0) line += (line.empty() ? "" : " ") + std::to_string(fd);
  }
  std::ofstream(fs::path(dir) / name, std::ios::app) << line << '\n';
}

// The order is fixed. Arguments are checked first, then both key variables must be absent. Next
// come the scenarios that act before stdin is read: early-close, flood and list-fds. Then the
// whole prompt is read and dumped, and only after that are the remaining scenarios run.
int run_exec(int argc, char** argv) {
  const Request request = parse_exec(argc, argv);
  // Exit 3 shows that either key variable reached this process. prepare_process sets both in the
  // test process, so one that is passed through is caught here.
  if (std::getenv("OPENAI_API_KEY") || std::getenv("CODEX_API_KEY")) {
    std::cerr << "stand-in codex: an API key reached the agent's environment\n";
    return 3;
  }
  const std::string scenario = env_or("MORV_CODEX_SCENARIO", "image-result");
  if (scenario == "early-close") {
    ::close(0);
    ::sleep(30);
    return 0;
  }
  if (scenario == "flood") flood();
  if (scenario == "list-fds") list_descriptors("fds");
  // Reads until end of input, so nothing below runs until the sender closes its end.
  const std::string prompt = read_all(std::cin);
  dump(argc, argv, prompt);
  if (scenario == "slow") {  // a long run: says its pid in the dump folder, then sleeps
    if (const char* dir = std::getenv("MORV_CODEX_DUMP")) std::ofstream(fs::path(dir) / "pid") << ::getpid();
    ::sleep(120);
    return 0;
  }
  // A run as long as a real one, for the window's tests of work done meanwhile.
  if (const char* seconds = std::getenv("MORV_CODEX_SECONDS")) ::sleep(static_cast<unsigned>(std::atoi(seconds)));
  // A picture the page can decode, when a test that prints or shows the art names one.
  const char* image_file = std::getenv("MORV_CODEX_IMAGE_FILE");
  const std::string image = image_file ? read_file(image_file) : make_image(prompt);
  std::cout << "stand-in codex: " << scenario << "\n";

  // Ends before any record exists; fail-with-stderr and crash below also leave none.
  if (scenario == "no-record") return 0;
  if (scenario == "fail-with-stderr") {  // no record; stderr is MORV_CODEX_STDERR as given
    std::cerr << env_or("MORV_CODEX_STDERR", "");
    return 1;
  }
  if (scenario == "crash") {
    std::cerr << "thread 'main' panicked at stand-in: crashed on purpose\n";
    return 101;
  }
  // From here a record file exists in every case, even for an unknown scenario, which leaves only
  // the two header lines.
  Record record(prompt);
  if (scenario == "image-result" || scenario == "flood" || scenario == "image-exit-1" || scenario == "list-fds") {
    record.image_call("call_img_1");
    record.image_result(image);
    if (scenario == "image-exit-1") {
      std::cerr << "error: the session ended badly after the image\n";
      return 1;
    }
  } else if (scenario == "text-result" || scenario == "image-then-text") {
    // A text where the image should be: 504 bytes of Japanese, a multiple of 4.
    std::string text;
    while (text.size() < 504) text += "画像を描きました";
    record.image_call("call_img_1");
    if (scenario == "image-then-text") record.image_result(image);
    record.result_text(text);
  } else if (scenario == "noise-result") {  // valid Base64 of bytes that are no image
    record.image_call("call_img_1");
    // substr(8) drops the 8-byte signature.
    record.image_result(image.substr(8));
  } else if (scenario == "image-data-url") {
    record.image_call("call_img_2");
    // The data URL is tied to call_img_2 by the call just above it, which the scanner needs before
    // it counts an input image.
    record.image_data_url("call_img_2", image);
  } else if (scenario == "refusal") {
    record.assistant("申し訳ありませんが、このご依頼の画像はお作りできません。");
    // A failed exit with something said: the message stands, stderr is not used.
    std::cerr << "error: the agent declined the request\n";
    return 1;
  } else if (scenario == "assistant") {
    record.assistant("I sketched the layout in words instead of drawing it.");
  } else if (scenario == "rate-limit") {
    record.line(R"({"type":"event_msg","payload":{"type":"token_count","rate_limits":{"primary":{"used_percent":12.5,"window_minutes":300}}}})");
    // The second event puts a space after the colon, which JSON allows.
    record.line(R"({"type":"event_msg","payload":{"type":"token_count","rate_limits":{"primary":{"used_percent": 97,"window_minutes":300}}}})");
    record.assistant("You have reached your usage limit for now.");
    std::cerr << "error: rate limited\n";
    return 1;
  } else if (scenario == "signal") {
    std::cerr << "stand-in codex: about to be killed\n";
    record.close();
    // SIGKILL cannot be caught or ignored, so the process ends here with that signal as its
    // status.
    std::raise(SIGKILL);
  } else if (scenario == "linger" || scenario == "linger-deaf" || scenario == "stop-keeper") {
    record.image_call("call_img_1");
    record.image_result(image);
    record.close();
    // Leaves a 60 s grandchild; stop-keeper then also stops this process's parent.
    leave_grandchild(scenario == "linger-deaf", 60);
    if (scenario == "stop-keeper") stop_parent();
  } else if (scenario == "leave-session" || scenario == "leave-session-hang") {
    record.image_call("call_img_1");
    if (scenario == "leave-session") record.image_result(image);
    record.close();
    // This process's pid goes first, then the child and grandchild that leave_session returns.
    const auto [child, grandchild] = morv::testing::leave_session(false);
    if (const char* dir = std::getenv("MORV_CODEX_DUMP")) {
      std::ofstream(fs::path(dir) / "pids") << ::getpid() << '\n' << child << '\n' << grandchild << '\n';
    }
    if (scenario != "leave-session") {
      std::cerr << "stand-in codex: stream disconnected, retrying\n";
      // pause in an endless loop never returns; it waits through any signal that is ignored or
      // caught.
      for (;;) ::pause();
    }
  } else if (scenario == "escape-env" || scenario == "escape-mark" || scenario == "escape-hang") {
    record.image_call("call_img_1");
    if (scenario != "escape-hang") record.image_result(image);
    record.close();
    std::string pids = std::to_string(::getpid()) + "\n";
    // escape-env and escape-hang start the leave_unmarked(true) child, and escape-mark and
    // escape-hang start the leave_unmarked(false) child. All pids are then written to "pids" in
    // one go.
    if (scenario != "escape-mark") pids += std::to_string(morv::testing::leave_unmarked(true)) + "\n";
    if (scenario != "escape-env") pids += std::to_string(morv::testing::leave_unmarked(false)) + "\n";
    if (const char* dir = std::getenv("MORV_CODEX_DUMP")) std::ofstream(fs::path(dir) / "pids") << pids;
    if (scenario == "escape-hang") {
      std::cerr << "stand-in codex: stream disconnected, retrying\n";
      for (;;) ::pause();
    }
  } else if (scenario == "hang" || scenario == "hang-deaf") {
    record.image_call("call_img_1");
    record.close();
    // The stderr text is MORV_CODEX_STDERR if given, else a retry message; the record holds a call
    // but no result.
    std::cerr << env_or("MORV_CODEX_STDERR", "stand-in codex: stream disconnected, retrying\n");
    leave_grandchild(scenario == "hang-deaf", 3600);
    for (;;) ::pause();
  } else if (scenario == "bad-utf8") {
    record.image_call("call_img_1");
    record.image_result(image);
    // A non-UTF-8 line after a good image leaves a record that is not valid text; the same bytes
    // also go to stderr.
    record.line("\xff\xfe not text");
    std::cerr << "bad bytes: \xff\xfe\n";
    return 1;
  } else if (scenario == "stale") {
    record.image_call("call_img_1");
    record.image_result(image);
    record.close();
    // Both times of the finished record are set 60 s back.
    const timespec old[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
    ::utimensat(AT_FDCWD, record.path().c_str(), old, 0);
  } else if (scenario == "echo-ref" || scenario == "echo-ref-only") {
    // The first -i file's bytes are echoed as a data URL, which is empty when no -i was given.
    // echo-ref writes a freshly made image first, while echo-ref-only writes just the echo.
    const std::string ref = request.images.empty() ? std::string() : read_file(request.images.front());
    record.image_call("call_img_3");
    if (scenario == "echo-ref") record.image_result(image);
    record.image_data_url("call_img_3", ref);
  } else {
    // Exits 4 after leaving a record with only the two header lines.
    std::cerr << "stand-in codex: unknown scenario " << scenario << "\n";
    return 4;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // When is_idle accepts the arguments, the process only waits forever. Otherwise "--version"
  // answers with its own scenario hooks, "exec" runs a session, and anything else is a usage
  // error.
  if (morv::testing::is_idle(argc, argv)) {
    for (;;) ::pause();
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    const std::string scenario = env_or("MORV_CODEX_SCENARIO", "");
    if (scenario == "version-fails") return 1;
    if (scenario == "version-hangs") {  // says its pid in the dump folder, then never returns
      if (const char* dir = std::getenv("MORV_CODEX_DUMP")) std::ofstream(fs::path(dir) / "pids") << ::getpid() << '\n';
      for (;;) ::pause();
    }
    if (scenario == "version-late-once") {  // the first start takes 8 s, later ones answer at once
      const char* dir = std::getenv("MORV_CODEX_DUMP");
      if (!dir) usage("version-late-once keeps its starts in MORV_CODEX_DUMP");
      const fs::path starts = fs::path(dir) / "version-starts";
      // The version-starts file tells the first start from later ones across separate processes;
      // each start appends its pid.
      const bool first = !fs::exists(starts);
      std::ofstream(starts, std::ios::app) << ::getpid() << '\n';
      if (first) ::sleep(8);
    }
    if (scenario == "list-fds") list_descriptors("version-fds");
    // This is the reverse of run_exec: the answer fails unless both key variables are present.
    if (scenario == "version-needs-keys" && !(std::getenv("OPENAI_API_KEY") && std::getenv("CODEX_API_KEY"))) return 1;
    std::cout << "codex-cli 0.0.0 (stand-in)\n";
    return 0;
  }
  if (argc >= 2 && std::string(argv[1]) == "exec") return run_exec(argc, argv);
  // usage exits, so control never leaves main without a status.
  usage("unknown command");
}
