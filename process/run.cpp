#include "process/run.hpp"

#include "base/fd.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string_view>

namespace morv::process {
namespace {

using Clock = std::chrono::steady_clock;

// How long what is left of a run has after SIGTERM before SIGKILL.
constexpr auto kTermGrace = std::chrono::seconds(2);
// What is read of each stream once the program has exited: what it left in
// the pipe, not what a grandchild goes on writing.
constexpr std::size_t kLeftInPipe = std::size_t{1} << 20;

bool make_pipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  read_end = Fd(fds[0]);
  write_end = Fd(fds[1]);
  return true;
}

bool failed_exit(int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }

// Blocks SIGPIPE on this thread for one run and discards one that a failed
// write raised, so a closed pipe is an EPIPE error even in a process that
// does not ignore the signal.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeBlock() {
    if (!was_pending_) {
      const timespec zero{};
      while (sigtimedwait(&pipe_, nullptr, &zero) > 0) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;

 private:
  sigset_t pipe_{}, old_{};
  bool was_pending_ = false;
};

// The last `capacity` bytes appended.
class Tail {
 public:
  explicit Tail(std::size_t capacity) : capacity_(capacity) {}
  void append(const char* data, std::size_t size) {
    if (size >= capacity_) {
      bytes_.assign(data + size - capacity_, capacity_);
      return;
    }
    const std::size_t keep = std::min(bytes_.size(), capacity_ - size);
    bytes_.erase(0, bytes_.size() - keep);
    bytes_.append(data, size);
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::size_t capacity_;
  std::string bytes_;
};

// One output of the child: read without blocking, kept in `keep` or dropped.
struct Output {
  Fd fd;
  Tail* keep = nullptr;

  // Reads one chunk and closes the pipe at its end; the bytes read, or -1 on
  // a read error.
  ssize_t read_chunk() {
    char buf[65536];
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n > 0 && keep != nullptr) keep->append(buf, static_cast<std::size_t>(n));
    if (n == 0) fd.reset();
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    return n;
  }

  // Takes what is already in the pipe, up to `limit` bytes, without waiting.
  void take_what_is_there(std::size_t limit) {
    for (std::size_t taken = 0; fd.valid() && taken < limit;) {
      const ssize_t n = read_chunk();
      if (n < 0) fd.reset();
      if (n <= 0) return;
      taken += static_cast<std::size_t>(n);
    }
  }
};

int poll_ms(Clock::duration wait) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(wait, Clock::duration::zero())).count();
  return static_cast<int>(std::min<decltype(ms)>(ms, INT_MAX));
}

// TERM to every process of the run, a grace for them to end (seen as both
// pipes closing once every holder is gone), then KILL to whatever is left.
void end_run(Child& child, Output& out, Output& err) {
  child.terminate();
  const auto until = Clock::now() + kTermGrace;
  while ((out.fd.valid() || err.fd.valid()) && Clock::now() < until) {
    pollfd fds[2] = {{out.fd.get(), POLLIN, 0}, {err.fd.get(), POLLIN, 0}};
    if (::poll(fds, 2, poll_ms(until - Clock::now())) < 0 && errno != EINTR) break;
    for (int k = 0; k < 2; ++k) {
      Output& stream = k == 0 ? out : err;
      if (fds[k].revents != 0 && stream.read_chunk() < 0) stream.fd.reset();
    }
  }
  child.end_rest();
}

}  // namespace

Result<ProcessEnd, RunFailure> run_piped(const Launch& launch, std::string_view input) {
  const SigpipeBlock no_sigpipe;
  const auto failure = [](RunFailure::Step step) { return RunFailure{step, errno}; };
  Fd in_r, in_w, out_w, err_w;
  Tail out_tail(launch.out_keep), err_tail(launch.err_keep);
  Output out{Fd(), &out_tail}, err{Fd(), &err_tail};
  if (!make_pipe(in_r, in_w) || !make_pipe(out.fd, out_w) || !make_pipe(err.fd, err_w)) {
    return failure(RunFailure::no_pipe);
  }
  // A program found nowhere fails here, as does a failed exec.
  const auto child = Child::start(launch.program, launch.args, launch.cwd, launch.env,
                                  {in_r.get(), out_w.get(), err_w.get()});
  if (!child) {
    return ProcessEnd{.started = false, .start_error = errno, .failed = false, .timed_out = false, .status = 0,
                      .err_tail = {}, .out_tail = {}};
  }
  const auto deadline = Clock::now() + launch.time_limit;
  in_r.reset();
  out_w.reset();
  err_w.reset();

  if (input.empty()) in_w.reset();
  for (Fd* fd : {&in_w, &out.fd, &err.fd}) {
    if (fd->valid() && ::fcntl(fd->get(), F_SETFL, O_NONBLOCK) != 0) {
      return failure(RunFailure::pipe_not_ready);
    }
  }
  ProcessEnd done;
  while (!child->exited()) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) {
      done.timed_out = true;
      break;
    }
    child->wake();
    pollfd fds[4] = {{in_w.get(), POLLOUT, 0}, {out.fd.get(), POLLIN, 0}, {err.fd.get(), POLLIN, 0},
                     {child->exit_fd(), POLLIN, 0}};
    if (::poll(fds, 4, poll_ms(std::min<Clock::duration>(left, Child::kTick))) < 0) {
      if (errno == EINTR) continue;
      return failure(RunFailure::cannot_wait);
    }
    if (fds[0].revents != 0) {
      const ssize_t n = ::write(in_w.get(), input.data(), input.size());
      if (n < 0 && errno != EINTR && errno != EAGAIN) {
        // The child is ended and reaped by `child` on the way out.
        return failure(RunFailure::cannot_write_input);
      }
      if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
      if (input.empty()) in_w.reset();
    }
    for (int k = 1; k <= 2; ++k) {
      if (fds[k].revents != 0 && (k == 1 ? out : err).read_chunk() < 0) {
        return failure(RunFailure::cannot_read);
      }
    }
  }
  if (!done.timed_out && in_w.valid()) {
    // It ended without taking its whole input: the write can never finish.
    return RunFailure{RunFailure::cannot_write_input, EPIPE};
  }
  in_w.reset();
  out.take_what_is_there(kLeftInPipe);
  err.take_what_is_there(kLeftInPipe);
  // Once the program has ended, what comes after is its leftovers' and no
  // word of its own (a self-check's answer must be the program's): drained,
  // not kept.
  if (!done.timed_out) out.keep = err.keep = nullptr;
  end_run(*child, out, err);
  int status = 0;
  // A run ended at its time limit needs no status, which a keeper kept
  // stopped never gave.
  if (!child->wait(status) && !done.timed_out) return failure(RunFailure::cannot_wait_for_end);
  done.failed = done.timed_out || failed_exit(status);
  done.status = status;
  done.err_tail = err_tail.take();
  done.out_tail = out_tail.take();
  return done;
}

std::vector<std::string> own_environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

}  // namespace morv::process
