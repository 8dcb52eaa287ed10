#include "server/server_core.h"

#include <algorithm>
#include <cstring>

#include "server/dict_list.h"
#include "server/peer_path.h"
#include "server/server_core_internal.h"

using server_core_internal::Capacity;
using server_core_internal::CopyBytes;

ServerCore::ServerCore(Engine& engine, CompletionSink& sink, ServerOptions options)
    : sink_(sink), clock_(options.clock), layer_(engine), control_(options.clock) {
  for (int i = 0; i < kMaxSessions; ++i) sessions_[i].id = i + 1;
  request_.Allocate();
  InstallServerHooks(&control_);
  if (options.start_worker) CreateTranThread();
}

ServerCore::~ServerCore() {
  for (int32_t id = 1; id <= kMaxSessions; ++id) End(id);
  {
    std::lock_guard<std::mutex> lock(mu_);
    shutdown_ = true;
  }
  worker_cv_.notify_all();
  if (worker_.joinable()) worker_.join();
  InstallServerHooks(nullptr);
}

bool ServerCore::IsOpen(int32_t id) const {
  return id >= 1 && id <= kMaxSessions && sessions_[id - 1].in_use;
}

bool ServerCore::IsLive(int32_t id, uint64_t serial) const {
  return IsOpen(id) && sessions_[id - 1].serial == serial;
}

void ServerCore::CloseSlot(ClientSession& session) {
  int32_t id = session.id;
  uint64_t serial = session.serial;
  session = ClientSession();
  session.id = id;
  session.serial = serial;  // stays, so that notices for this opening are dropped
  --in_use_count_;
}

void ServerCore::NoClientCurrent() {
  current_client_ = 0;
  layer_.set_current_session(kNoSession);
}

int32_t ServerCore::EngineFree() const {
  return request_.pending() || HasRunning() ||
                 (current_client_ != 0 && HasQueued(current_client_))
             ? status::kEngineBusy
             : status::kOk;
}

int32_t ServerCore::Switch(int32_t id) {
  if (!IsOpen(id)) return status::kBadArgument;
  const int64_t now = clock_();
  // A busy engine is given up once its owner's time-out and the grace have
  // passed since the last activity, and a lock whose holder has made no call
  // for as long keeps nobody out (it is set aside); for any other client
  // also once an answer of the queue has waited too long to be fetched,
  // however active its owner.
  const bool gone_quiet = HolderGoneQuiet();
  if (gone_quiet) control_.SetRunning(false);
  if (id != current_client_ && QueuedAnswerOverdue()) control_.SetRunning(false);

  if (id == current_client_) {
    // Its turn is over: the client first in line comes first.
    if (TurnDue(now)) return Refuse(id, now);
    // A request given up after the time-out may still have the worker inside
    // the engine: nobody enters until it has left.
    if (control_.running() || InFlight(false)) return status::kEngineBusy;
    // Served: it no longer waits (a turn that was due lapsed).
    Slot(id).place = 0;
    MarkRun(now);
    return status::kOk;
  }
  // Another client waited before this one.
  const int32_t first = FirstInLine(now);
  if (first != 0 && first != id) return Refuse(id, now);
  const bool due = current_client_ != 0 && first == id && now >= TurnDueAt(Slot(id));
  if (InFlight(due)) return Refuse(id, now);
  if (current_client_ != 0) {
    const bool holds = (layer_.lock_flag() && !gone_quiet) || control_.running();
    if (holds && !due) return Refuse(id, now);
    // The one answer of TranslateSimple has no other place than the
    // request: it keeps the engine until fetched or given up.
    if (control_.running() && !QueueHolds(current_client_)) return Refuse(id, now);
  }
  const int32_t result = PassEngineTo(id, now, due);
  if (result < 0) return result;
  MarkRun(now);
  return status::kOk;
}

int32_t ServerCore::PassEngineTo(int32_t id, int64_t now, bool keep_answers) {
  if (current_client_ != 0) {
    ClientSession& out = Slot(current_client_);
    // Answers that the client going out left unfetched past the time-out:
    // nobody fetches them now.
    if (!keep_answers) DropAnswersOf(out.id);
    if (layer_.lock_flag()) out.lock_set_aside = true;
    SaveState(out);
    // What it queued waits in line for the engine.
    if (HasQueued(out.id) && out.place == 0) StartWaiting(out, now);
  }
  layer_.clear_lock_flag();
  control_.SetRunning(false);
  current_client_ = id;
  layer_.set_current_session(id);
  ClientSession& in = Slot(id);
  // A client that comes back for the requests it left queued runs them
  // first; its hold still counts from when it took the engine before.
  const bool returning = HasQueued(id);
  if (!returning) in.holding_since = now;
  in.place = 0;
  in.last_refused = 0;
  if (returning) {
    for (QueuedTranslation& slot : QueueOf(id)) {
      if (OwnedBy(slot, id) && slot.request.state == TranState::kQueued)
        slot.granted = true;
    }
    control_.SetRunning(true);
  }
  control_.SetTimeout(in.busy_timeout_ms);
  const int32_t result = RestoreState(in);
  if (result >= 0 && in.lock_set_aside) {
    in.lock_set_aside = false;
    layer_.TS_lock(id);
  }
  return result;
}

void ServerCore::SaveState(ClientSession& session) {
  int32_t size = kTranBufferBytes;
  save_text_[0] = '\0';
  int32_t result = layer_.TS_gettrntxt(session.id, &size, save_text_.get());
  if (result >= 0) {
    session.saved_translation.assign(save_text_.get());
    session.saved_info_length = kUnitInfoBytes;
    SetSegmentCount(session.saved_segments.data(), SegmentCount(session.segments.data()));
    result = layer_.TS_getinfo(session.id, &session.saved_info_length,
                               session.saved_info.get(), session.saved_segments.data());
  } else {
    session.saved_translation.clear();
  }
  if (result < 0) {
    session.saved_info_length = 0;
    std::memset(session.saved_info.get(), 0, kUnitInfoBytes);
    SetSegmentCount(session.segments.data(), 0);
    SetSegmentCount(session.saved_segments.data(), 0);
  }
}

int32_t ServerCore::RestoreState(ClientSession& session) {
  int32_t dict_result = status::kOk;
  if (!session.dict_names.empty()) {
    DictNameRecord records[kMaxDictNames];
    int count = 0;
    if (ParseDictList(session.dict_names.c_str(), records, &count) != status::kOk) {
      // Refused before the engine saw it: the engine still holds the
      // dictionaries of the client that went out.
      int32_t result = layer_.TS_setdicname(session.id, session.dict_names.c_str());
      NoClientCurrent();
      return result < 0 ? result : status::kBadArgument;
    }
    dict_result = layer_.TS_setdicname(session.id, session.dict_names.c_str());
  }
  // The mode goes in even when a dictionary could not be opened, so that the
  // client never works under the mode of the client that went out.
  int32_t result = layer_.TS_setmode(session.id, session.mode_string.c_str());
  if (result < 0) {
    NoClientCurrent();
    return result;
  }
  if (dict_result < 0) {
    layer_.RecordError(dict_result);
    return dict_result;
  }
  if (session.dirty && session.saved_info_length != 0 &&
      !session.saved_translation.empty()) {
    return layer_.TS_setinfo(session.id, session.source_text.c_str(),
                             session.saved_translation.c_str(), session.saved_info_length,
                             session.saved_info.get(), session.segments.data(),
                             restore_learn_out_.data());
  }
  return result;
}

int32_t ServerCore::Init(const char* dict_folder, int32_t busy_timeout_ms,
                         int32_t* window_in_id_out) {
  Call call(*this);
  ClientSession* free_slot = nullptr;
  for (ClientSession& session : sessions_) {
    if (!session.in_use) {
      free_slot = &session;
      break;
    }
  }
  if (free_slot == nullptr) return kNoFreeSession;

  ClientSession& session = *free_slot;
  int32_t window = *window_in_id_out;
  session.in_use = true;
  session.dirty = false;
  session.client_window = window;
  session.saved_info_length = 0;
  session.saved_info = std::make_unique<uint8_t[]>(kUnitInfoBytes);
  session.serial = ++next_serial_;
  session.last_command_id = 0;
  session.busy_timeout_ms =
      std::clamp(busy_timeout_ms, kMinBusyTimeoutMs, kMaxBusyTimeoutMs);
  session.holding_since = clock_();
  ++in_use_count_;
  *window_in_id_out = session.id;

  if (in_use_count_ > 1) {
    // The engine runs already, on its files as they were when it started:
    // one cut since then would lose words silently, so a later client is
    // refused as a first one would be.  (Not while the worker is in the
    // engine: the look waits for the next client.)
    const int32_t files = EngineFree() < 0 ? status::kOk : layer_.TS_checksysfiles();
    if (files < 0) {
      CloseSlot(session);
      *window_in_id_out = window;
      return files;
    }
    return status::kOk;
  }
  // No folder means the engine's own; a relative one names nothing a client
  // can mean, and one cut to fit the session layer's copy would name another.
  bool usable_folder = dict_folder == nullptr || dict_folder[0] == '\0' ||
                       (IsPeerPath(dict_folder) &&
                        strnlen(dict_folder, kDictFolderBytes) < kDictFolderBytes);
  int32_t result =
      usable_folder ? layer_.TS_init(dict_folder) : status::kEngineInitFailed;
  if (result < 0) {
    CloseSlot(session);
    *window_in_id_out = window;
    return result;
  }
  current_client_ = session.id;
  layer_.set_current_session(session.id);
  control_.SetTimeout(session.busy_timeout_ms);
  return result;
}

int32_t ServerCore::End(int32_t id) {
  Call call(*this);
  if (!IsOpen(id)) return status::kBadArgument;
  if (id == current_client_) {
    current_client_ = 0;
    // A request still to run or running is reported as stopped; its notice
    // is dropped with the session.
    if (request_.pending() || HasRunning()) control_.RequestStop();
    control_.SetRunning(false);
    layer_.clear_lock_flag();
    layer_.set_current_session(kNoSession);
  }
  // What it queued never starts, its answers go; what runs ends as stopped.
  FreeQueueOf(id);
  CloseSlot(Slot(id));
  if (in_use_count_ == 0) {
    if (request_.pending() || HasRunning()) {
      control_.RequestStop();
      idle_cv_.wait(call.lock(), [this] { return !request_.pending() && !HasRunning(); });
    }
    layer_.TS_term();
  }
  return status::kOk;
}

int32_t ServerCore::Lock(int32_t id) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_lock(id); });
}

int32_t ServerCore::UnLock(int32_t id) {
  Call call(*this);
  if (!IsOpen(id)) return status::kBadArgument;
  if (id != current_client_) {
    // A lock set aside for another client's turn is let go of all the same.
    if (!Slot(id).lock_set_aside) return status::kEngineBusy;
    Slot(id).lock_set_aside = false;
    return status::kOk;
  }
  return layer_.TS_unlock();
}

int32_t ServerCore::Error() {
  Call call(*this);
  return layer_.last_error();
}

int32_t ServerCore::SetDictName(int32_t id, const char* list, int32_t switch_now) {
  Call call(*this);
  if (!IsOpen(id)) return status::kBadArgument;
  ClientSession& session = Slot(id);
  if (id == current_client_) {
    if (EngineFree() < 0) return status::kEngineBusy;
    session.dict_names = list != nullptr ? list : "";
    return layer_.TS_setdicname(id, list);
  }
  session.dict_names = list != nullptr ? list : "";
  return switch_now != 0 ? Switch(id) : status::kOk;
}

int32_t ServerCore::SetMode(int32_t id, const char* modes) {
  Call call(*this);
  if (!IsOpen(id)) return status::kBadArgument;
  int32_t result = status::kOk;
  if (id == current_client_) {
    if (EngineFree() < 0) return status::kEngineBusy;
    result = layer_.TS_setmode(id, modes);
  }
  Slot(id).mode_string = modes != nullptr ? modes : "";
  return result;
}

int32_t ServerCore::GetInfo(int32_t id, int32_t* size, std::span<uint8_t> info,
                            SegmentBytes& segments) {
  Call call(*this);
  if (!IsOpen(id)) return status::kBadArgument;
  ClientSession& session = Slot(id);
  bool current = id == current_client_;
  if (current && EngineFree() < 0) return status::kEngineBusy;

  if (info.size() <= static_cast<size_t>(kGetInfoInlineLimit)) {
    int32_t result = status::kOk;
    if (current) {
      int32_t length = std::clamp<int32_t>(*size, 0, kUnitInfoBytes);
      result = layer_.TS_getinfo(id, &length, session.saved_info.get(), segments.data());
      if (result >= 0) *size = length;
    } else {
      *size = session.saved_info_length;
      segments = session.saved_segments;
    }
    // A caller whose string is too short learns the length and asks again.
    if (result >= 0 && *size >= 0 && *size <= kUnitInfoBytes &&
        info.size() >= static_cast<size_t>(*size)) {
      CopyBytes(info.data(), session.saved_info.get(), *size);
    }
    return result;
  }

  if (current) {
    int32_t length = Capacity(*size, info.size());
    int32_t result = layer_.TS_getinfo(id, &length, info.data(), segments.data());
    if (result >= 0) *size = length;
    return result;
  }
  segments = session.saved_segments;
  if (static_cast<size_t>(session.saved_info_length) > info.size()) {
    *size = session.saved_info_length;
    return status::kNoRoom;
  }
  CopyBytes(info.data(), session.saved_info.get(), session.saved_info_length);
  // The size stays as it came, so the caller may read past the record: that
  // part reads as zeros (the bus adaptor does not clear the buffer first).
  const int64_t read = std::clamp<int64_t>(*size, 0, static_cast<int64_t>(info.size()));
  if (read > session.saved_info_length)
    std::memset(info.data() + session.saved_info_length, 0,
                static_cast<size_t>(read - session.saved_info_length));
  return status::kOk;
}

int32_t ServerCore::SetClientWnd(int32_t id, int32_t* window) {
  Call call(*this);
  if (!IsOpen(id)) return status::kBadArgument;
  std::swap(Slot(id).client_window, *window);
  return status::kOk;
}

int32_t ServerCore::Version(int32_t* size, std::span<char> out) {
  Call call(*this);
  if (EngineFree() < 0) return status::kEngineBusy;
  int32_t length = Capacity(*size, out.size());
  int32_t result = layer_.TS_version(&length, out.data());
  *size = length;
  return result;
}

void ServerCore::DeliverCompletions() {
  std::lock_guard<std::mutex> in_order(deliver_mu_);
  std::deque<CompletionNotice> ready;
  {
    // Not call_mu_: the worker delivers too, and End holds that while it
    // waits for the worker.
    std::lock_guard<std::mutex> lock(mu_);
    for (const QueuedNotice& notice : notices_) {
      if (!IsLive(notice.id, notice.serial)) continue;
      int32_t window = sessions_[notice.id - 1].client_window;
      if (window == 0) continue;
      ready.push_back(CompletionNotice{notice.id, window, notice.command_id});
    }
    notices_.clear();
  }
  for (const CompletionNotice& notice : ready) sink_.DeliverCompletion(notice);
}
