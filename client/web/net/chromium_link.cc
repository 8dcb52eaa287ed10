/*
 * Starts Chromium with posix_spawn so that its descriptors 3 and 4 are pipes to this object, then
 * speaks the DevTools protocol over them. Call writes one NUL-ended JSON command and pumps until
 * the answer with its id arrives. Pump splits what was read at each NUL, and HandleMessage queues
 * the answers and turns the session's page events into load_fired_. Each page command first checks
 * the process, then EnsureTarget attaches to a page so that session commands have a session id.
 * EndProcess drops the pipes and the protocol state once the process is gone.
 */
#include "client/web/net/chromium_link.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <cerrno>
#include <vector>

extern char** environ;

namespace {

// Moves |fd| to a descriptor above the ones the child is given, close-on-exec.
int MoveHigh(int fd) {
  // F_DUPFD_CLOEXEC with 10 gives the lowest free descriptor from 10 up, so no pipe end can sit on
  // 0 to 4, which the spawn actions overwrite in the child. The copy reaches the browser only
  // through those actions' dup2.
  int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return high;
}

constexpr int kPumpSliceMs = 20;
constexpr int kExitWaitMs = 5000;
// How long a browser that closed its pipe at the start is given to end, so
// that its exit status can be told.
constexpr int kEndedWaitMs = 500;

}  // namespace

ChromiumLink::ChromiumLink(ChromiumOptions options) : options_(std::move(options)) {}

ChromiumLink::~ChromiumLink() { Close(); }

// Reaps the child without blocking. When waitpid returns its pid, the browser has ended: pid_
// becomes -1, EndProcess drops the pipes and the target, and later calls give false at once. Any
// other result of waitpid counts as running.
bool ChromiumLink::IsRunning() {
  if (pid_ <= 0) return false;
  int status = 0;
  pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == pid_) {
    pid_ = -1;
    EndProcess();
    return false;
  }
  return true;
}

bool ChromiumLink::StartFailed(int code) {
  failed_program_ = options_.program;
  failure_code_ = code;
  return false;
}

bool ChromiumLink::Start() {
  // The failure fields are reset on every call, so a success never reports an earlier failure. A
  // browser that already runs keeps started_now_ false, since it may already show a page.
  started_now_ = false;
  failed_program_.clear();
  failure_code_ = 0;
  if (IsRunning()) return true;
  // errno is cleared so that an empty profile_dir, or a mkpath failure that sets no errno, reports
  // EINVAL instead of a stale number.
  errno = 0;
  if (options_.profile_dir.isEmpty() || !QDir().mkpath(options_.profile_dir))
    return StartFailed(errno != 0 ? errno : EINVAL);
  int down[2];  // we write, the browser reads on 3
  int up[2];    // the browser writes on 4, we read
  if (pipe2(down, O_CLOEXEC) != 0) return StartFailed(errno);
  if (pipe2(up, O_CLOEXEC) != 0) {
    const int error = errno;
    close(down[0]);
    close(down[1]);
    return StartFailed(error);
  }
  int child_in = MoveHigh(down[0]);
  int child_out = MoveHigh(up[1]);
  to_browser_ = MoveHigh(down[1]);
  from_browser_ = MoveHigh(up[0]);
  fcntl(from_browser_, F_SETFL, fcntl(from_browser_, F_GETFL) | O_NONBLOCK);
  // A write to a browser that has gone gives EPIPE, never a signal.
  signal(SIGPIPE, SIG_IGN);

  // --remote-debugging-pipe makes the browser talk over descriptors 3 and 4, and its own profile
  // folder keeps it apart from any other Chromium. argv[0] is also the path posix_spawn runs, with
  // no PATH search.
  QStringList args = {options_.program, "--remote-debugging-pipe",
                      "--user-data-dir=" + options_.profile_dir, "--no-first-run",
                      "--no-default-browser-check"};
  if (options_.headless) {
    args << "--headless"
         << "--disable-gpu"
         << "--disable-background-networking"
         << "--disable-component-update"
         << "--disable-sync"
         << "--hide-scrollbars";
  }
  args << options_.extra_args << "about:blank";
  std::vector<QByteArray> bytes;
  for (const QString& arg : args) bytes.push_back(arg.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& arg : bytes) argv.push_back(arg.data());
  argv.push_back(nullptr);
  QByteArray log = QDir(options_.profile_dir).filePath("chromium.log").toLocal8Bit();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, in this order: stdin from /dev/null, stdout truncating chromium.log in the
  // profile folder, stderr a copy of it, then the pipe ends on 3 and 4. Descriptor 1 must be open
  // before it is copied to 2.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.constData(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_adddup2(&actions, child_in, 3);
  posix_spawn_file_actions_adddup2(&actions, child_out, 4);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Our copies of the browser's ends are closed so that, once the browser exits, a read sees end
  // of file and a write gets EPIPE instead of waiting on a pipe this process still holds open.
  close(child_in);
  close(child_out);
  if (spawned != 0) {
    last_error_ = QString::fromLocal8Bit(strerror(spawned));
    EndProcess();
    return StartFailed(spawned);
  }
  pid_ = pid;
  // The browser answers once it reads its pipe.
  QJsonObject version;
  // The first command waits start_ms, since a browser just started may be slower than a command;
  // command_ms is restored at once. No page is attached yet, so it goes without a session.
  int command_ms = options_.command_ms;
  options_.command_ms = options_.start_ms;
  bool answered = Call("Browser.getVersion", {}, false, &version);
  options_.command_ms = command_ms;
  if (!answered) {
    // A program that ended gives its exit status; one that runs on without
    // answering, -1.
    int status = 0;
    // Trace: a browser that exits with status 1 within the 500 ms gives 1. One ended by signal 9
    // gives 128 + 9 = 137. One still running gives -1 and is ended by Close.
    int code = -1;
    QElapsedTimer clock;
    clock.start();
    do {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
        break;
      }
      QThread::msleep(kPumpSliceMs);
    } while (clock.elapsed() < kEndedWaitMs);
    Close();
    return StartFailed(code);
  }
  started_now_ = true;
  return true;
}

// Waits up to |ms| for data, then drains the non-blocking pipe into pending_ until EAGAIN; a read
// of 0 means the browser closed its end and gives false at once. Each NUL-ended message is cut
// from the front of pending_ and handled in order, while a partial one waits for the next read. A
// timeout or a poll error still gives true.
bool ChromiumLink::Pump(int ms) {
  struct pollfd poll_fd = {from_browser_, POLLIN, 0};
  int ready = poll(&poll_fd, 1, ms);
  if (ready > 0) {
    char buffer[65536];
    for (;;) {
      ssize_t n = read(from_browser_, buffer, sizeof buffer);
      if (n > 0) {
        pending_.append(buffer, n);
        continue;
      }
      if (n == 0) return false;
      if (errno == EINTR) continue;
      break;  // EAGAIN: all read
    }
    for (qsizetype end = pending_.indexOf('\0'); end >= 0; end = pending_.indexOf('\0')) {
      HandleMessage(pending_.left(end));
      pending_.remove(0, end + 1);
    }
  }
  // The pages that the browser loads may come from this program's own
  // servers (tests): they answer between reads.
  QCoreApplication::processEvents();
  return true;
}

// Messages with an id are answers to Call; events count only for the current session. A frame that
// starts loading clears load_fired_ and the load event sets it, so WaitForLoad ends on the load
// that follows. Text that is not JSON gives an empty object, which changes nothing.
void ChromiumLink::HandleMessage(const QByteArray& json) {
  QJsonObject message = QJsonDocument::fromJson(json).object();
  if (message.contains("id")) {
    answers_.append(message);
    return;
  }
  QString method = message.value("method").toString();
  if (message.value("sessionId").toString() != session_id_) return;
  if (method == "Page.frameStartedLoading") load_fired_ = false;
  if (method == "Page.loadEventFired") load_fired_ = true;
}

bool ChromiumLink::Call(const QString& method, const QJsonObject& params, bool session,
                        QJsonObject* result) {
  if (to_browser_ < 0) return false;
  // Each command takes the next id, which is how its answer is told apart. For example,
  // Browser.getVersion sent third is written as {"id":3,"method":"Browser.getVersion","params":{}}
  // and one NUL byte.
  int id = next_id_++;
  QJsonObject command{{"id", id}, {"method", method}, {"params", params}};
  if (session) command.insert("sessionId", session_id_);
  QByteArray bytes = QJsonDocument(command).toJson(QJsonDocument::Compact);
  bytes.append('\0');
  // The loop resumes after short writes and EINTR; with SIGPIPE ignored, a browser that has gone
  // gives EPIPE here.
  for (qsizetype sent = 0; sent < bytes.size();) {
    ssize_t n = write(to_browser_, bytes.constData() + sent,
                      static_cast<size_t>(bytes.size() - sent));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      last_error_ = QStringLiteral("the browser's pipe is closed");
      return false;
    }
    sent += n;
  }
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < options_.command_ms) {
    for (qsizetype i = 0; i < answers_.size(); ++i) {
      if (answers_[i].value("id").toInt() != id) continue;
      QJsonObject answer = answers_.takeAt(i);
      if (answer.contains("error")) {
        last_error_ = answer.value("error").toObject().value("message").toString();
        return false;
      }
      if (result != nullptr) *result = answer.value("result").toObject();
      return true;
    }
    if (!Pump(kPumpSliceMs)) {
      last_error_ = QStringLiteral("the browser ended");
      return false;
    }
  }
  last_error_ = QStringLiteral("no answer to ") + method;
  return false;
}

bool ChromiumLink::Attach(const QString& target_id) {
  // flatten makes the session's messages travel on this same pipe, tagged with the sessionId that
  // Call adds and HandleMessage filters on. The ids are stored before Page.enable so that it
  // already goes to the new session, and it starts the events WaitForLoad needs.
  QJsonObject attached;
  if (!Call("Target.attachToTarget", {{"targetId", target_id}, {"flatten", true}}, false,
            &attached)) {
    return false;
  }
  target_id_ = target_id;
  session_id_ = attached.value("sessionId").toString();
  return Call("Page.enable", {}, true, nullptr);
}

// Keeps the attached target while it is still listed as a page and a session exists. Otherwise it
// attaches to the first listed page, or to a new about:blank one when none is left, so a closed
// tab moves commands to another.
bool ChromiumLink::EnsureTarget() {
  QJsonObject targets;
  if (!Call("Target.getTargets", {}, false, &targets)) return false;
  QString first;
  for (const QJsonValue& value : targets.value("targetInfos").toArray()) {
    QJsonObject info = value.toObject();
    if (info.value("type").toString() != "page") continue;
    if (info.value("targetId").toString() == target_id_ && !session_id_.isEmpty()) {
      return true;
    }
    if (first.isEmpty()) first = info.value("targetId").toString();
  }
  if (first.isEmpty()) {
    QJsonObject created;
    if (!Call("Target.createTarget", {{"url", "about:blank"}}, false, &created))
      return false;
    first = created.value("targetId").toString();
  }
  return Attach(first);
}

bool ChromiumLink::Activate() {
  if (!IsRunning() || !EnsureTarget()) return false;
  return Call("Target.activateTarget", {{"targetId", target_id_}}, false, nullptr);
}

bool ChromiumLink::PageArea(QRect* area) {
  if (!IsRunning() || !EnsureTarget()) return false;
  QJsonObject window;
  if (!Call("Browser.getWindowForTarget", {{"targetId", target_id_}}, false, &window))
    return false;
  const QJsonObject bounds = window.value("bounds").toObject();
  const QRect outer(bounds.value("left").toInt(), bounds.value("top").toInt(),
                    bounds.value("width").toInt(), bounds.value("height").toInt());
  if (outer.isEmpty()) return false;
  // Trace: bounds left 100, top 50, width 800, height 600 and a clientHeight of 520 give bottom
  // 649, so the area is x 100, y 130, 800 by 520, with the 80 rows above it being tabs and tool
  // bar. A missing, zero or too large height takes the whole window.
  int page_height = 0;
  QJsonObject metrics;
  if (Call("Page.getLayoutMetrics", {}, true, &metrics)) {
    page_height =
        metrics.value("cssLayoutViewport").toObject().value("clientHeight").toInt();
  }
  if (page_height <= 0 || page_height > outer.height()) page_height = outer.height();
  *area =
      QRect(outer.left(), outer.bottom() + 1 - page_height, outer.width(), page_height);
  return true;
}

bool ChromiumLink::CurrentPage(BrowserPage* page) {
  if (!IsRunning() || !EnsureTarget()) return false;
  QJsonObject info;
  if (!Call("Target.getTargetInfo", {{"targetId", target_id_}}, false, &info))
    return false;
  QJsonObject target = info.value("targetInfo").toObject();
  page->url = target.value("url").toString();
  page->title = target.value("title").toString();
  return !page->url.isEmpty() && page->url != "about:blank";
}

bool ChromiumLink::WaitForLoad() {
  QElapsedTimer clock;
  clock.start();
  while (!load_fired_) {
    if (clock.elapsed() >= options_.load_ms) {
      last_error_ = QStringLiteral("the page did not load in time");
      return false;
    }
    if (!Pump(kPumpSliceMs)) return false;
  }
  return true;
}

bool ChromiumLink::OpenUrl(const QString& url, bool new_window) {
  if (!IsRunning()) return false;
  if (new_window) {
    QJsonObject created;
    if (!Call("Target.createTarget", {{"url", "about:blank"}}, false, &created) ||
        !Attach(created.value("targetId").toString())) {
      return false;
    }
  } else if (!EnsureTarget()) {
    return false;
  }
  // Cleared before navigating so that a load event of the earlier page cannot end the wait. The
  // new page's events that arrive while Call waits for its answer still count.
  load_fired_ = false;
  QJsonObject navigated;
  if (!Call("Page.navigate", {{"url", url}}, true, &navigated)) return false;
  if (navigated.contains("errorText")) {
    last_error_ = navigated.value("errorText").toString();
    return false;
  }
  return WaitForLoad();
}

bool ChromiumLink::RunScript(const QString& expression, bool wait_for_load) {
  if (!IsRunning() || !EnsureTarget()) return false;
  // Cleared before the script runs so that a load it starts counts even when its event arrives
  // before the evaluate answer. Without |wait_for_load|, a script that ran without an exception is
  // enough.
  load_fired_ = false;
  QJsonObject result;
  if (!Call("Runtime.evaluate", {{"expression", expression}}, true, &result))
    return false;
  if (result.contains("exceptionDetails")) {
    last_error_ = result.value("exceptionDetails").toObject().value("text").toString();
    return false;
  }
  return !wait_for_load || WaitForLoad();
}

QByteArray ChromiumLink::CaptureScreenshot() {
  QJsonObject shot;
  if (!IsRunning() || !EnsureTarget() ||
      !Call("Page.captureScreenshot", {{"format", "png"}}, true, &shot)) {
    return QByteArray();
  }
  return QByteArray::fromBase64(shot.value("data").toString().toLatin1());
}

void ChromiumLink::Close() {
  if (pid_ > 0 && IsRunning()) {
    // Ask first; a browser that does not end in time is ended.
    QJsonObject params;
    // Browser.close waits at most 2 s for its answer. The exit is then polled every 20 ms for up
    // to 5 s, after which SIGKILL and a blocking waitpid reap the browser; a waitpid error also
    // ends the loop.
    int command_ms = options_.command_ms;
    options_.command_ms = 2000;
    Call("Browser.close", params, false, nullptr);
    options_.command_ms = command_ms;
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (clock.elapsed() > kExitWaitMs) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      QThread::msleep(kPumpSliceMs);
    }
    pid_ = -1;
  }
  EndProcess();
}

// Drops the pipes and all protocol state but leaves pid_ and next_id_, so ids keep growing across
// restarts.
void ChromiumLink::EndProcess() {
  if (to_browser_ >= 0) close(to_browser_);
  if (from_browser_ >= 0) close(from_browser_);
  to_browser_ = from_browser_ = -1;
  pending_.clear();
  answers_.clear();
  target_id_.clear();
  session_id_.clear();
}
