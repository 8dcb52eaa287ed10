/*
 * Adapts a caller-buffer interface onto a TranslationServer whose methods take and return
 * QByteArrays, for one session whose id Init stores in client_id_. Each answer is staged in the
 * fixed work buffer by FillWork and then copied out by CopyWork, but only when its length fits
 * both that buffer and the caller's *size; otherwise *size gets the length needed and the status
 * is kNoRoom. Sentences cross as EngineText and segment tables as TableString, coming back through
 * CopyTableBack. A translation sent with a session and a nonzero command id is queued: its id goes
 * into waiting_, which OnCompletion drains and OnServerLost turns into completed signals.
 * FetchAndQueue, TranslateAllWithInfo and the SendFetch/FinishFetchQueued pair each send several
 * calls as one batch; a BeginFetchQueued must be followed by FinishFetchQueued, which consumes
 * fetch_.
 */
#include "client/core/transrv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/text_encoding.h"
#include "server/segment_table.h"

namespace {

// A null pointer becomes an empty array; otherwise the bytes up to the first NUL are copied.
QByteArray Text(const char* text) {
  return text == nullptr ? QByteArray() : QByteArray(text);
}

// A sentence as the engine reads it: its typographic punctuation in ASCII,
// at the same length, so that span tables and positions stay valid.
QByteArray EngineText(const char* text) {
  // The caller's buffer is only read: the folded copy is what crosses, so the caller's text keeps
  // its curly quotes.
  return text == nullptr
             ? QByteArray()
             : QByteArray::fromStdString(text_encoding::FoldPunctuationForEngine(text));
}

// The bytes of a caller's segment table that travel: count x 6 + 2 of them,
// when that lies between 1 and 199.  0 otherwise.
int TableBytes(const uint8_t* table) {
  // The count is read from the table's first bytes. For example, 2 entries give 14 bytes and 32
  // give 194, while 33 give 200 and -1 gives -4; both of those fall outside 1 to 199 and yield 0.
  if (table == nullptr) return 0;
  int bytes = SegmentCount(table) * 6 + 2;
  return bytes >= 1 && bytes <= kSegmentTableBytes - 1 ? bytes : 0;
}

// A caller's table as the 200-byte string that crosses to the server.
QByteArray TableString(const uint8_t* table) {
  // A null or out-of-range table crosses as all zeros, and the bytes after count x 6 + 2 are
  // always zero.
  QByteArray string(kSegmentTableBytes, '\0');
  int bytes = TableBytes(table);
  if (bytes > 0) std::memcpy(string.data(), table, static_cast<size_t>(bytes));
  return string;
}

// Copies a table that came back into the caller's table.
void CopyTableBack(const QByteArray& string, uint8_t* table) {
  // The count is read from the returned string itself. Only count x 6 + 2 bytes are written, so
  // the caller's bytes beyond them stay; a returned count out of range, or a string shorter than
  // it claims, leaves the table untouched.
  if (table == nullptr || string.size() < 2) return;
  int bytes = TableBytes(reinterpret_cast<const uint8_t*>(string.constData()));
  if (bytes > 0 && bytes <= string.size()) std::memcpy(table, string.constData(), bytes);
}

}  // namespace

// Borrows the server, so the server must outlive this object; the work buffer starts as kWorkBytes
// zeros.
Transrv::Transrv(TranslationServer& server, QObject* parent)
    : QObject(parent), server_(server), work_(kWorkBytes, '\0') {}

// Binding server_ to *owned_ here needs owned_ declared ahead of server_ in the class, since
// members are initialized in declaration order.
Transrv::Transrv(std::unique_ptr<TranslationServer> server, QObject* parent)
    : QObject(parent),
      owned_(std::move(server)),
      server_(*owned_),
      work_(kWorkBytes, '\0') {}

Transrv::~Transrv() {
  // Ends the session only when Init gave an id and the server was not lost; a lost server is not
  // called.
  if (client_id_ != 0 && connected_) server_.End(client_id_);
}

Status Transrv::NotConnected() const { return status::kCannotConnect; }

// queued is kOk when there is no next sentence, because nothing was attempted for it.
Transrv::Exchange Transrv::NotConnectedExchange(const QueuedText* next) const {
  Exchange answer;
  answer.data = answer.info = NotConnected();
  answer.queued = next != nullptr ? NotConnected() : status::kOk;
  return answer;
}

void Transrv::FillWork(const QByteArray& answer) {
  // Zero-filling first means a short answer is followed by NULs. An answer longer than kWorkBytes
  // is cut at the buffer's end.
  work_.fill('\0');
  std::memcpy(work_.data(), answer.constData(),
              static_cast<size_t>(std::min<qsizetype>(answer.size(), kWorkBytes)));
}

// *size is the caller's room going in and the length coming out. If the length is 3001 and the
// room is 100, *size becomes 3001, kNoRoom is returned and no byte of out is written. Bytes are
// copied from work_, so FillWork must run first; a negative length counts as 0.
Status Transrv::CopyWork(int32_t length, int32_t* size, void* out) const {
  int32_t capacity = *size;
  if (length < 0) length = 0;
  if (length > kWorkBytes || length > capacity) {
    *size = length;
    return status::kNoRoom;
  }
  if (length > 0) std::memcpy(out, work_.constData(), static_cast<size_t>(length));
  *size = length;
  return status::kOk;
}

Status Transrv::Deliver(Status result, const QByteArray& answer, int32_t length,
                        int32_t* size, void* out) {
  // On failure neither the work buffer nor *size changes. A copy failure replaces the server's
  // status; on success the server's value, which may be a count, is returned.
  if (result < 0) return result;
  FillWork(answer);
  Status copied = CopyWork(length, size, out);
  return copied < 0 ? copied : result;
}

// The id is kept only on success. A client_id_ of 0 keeps TranslateSimple from queueing and the
// destructor from calling End.
Status Transrv::Init(const QByteArray& folder, int32_t timeout_ms) {
  if (!connected_) return NotConnected();
  int32_t id = 0;  // the window value goes in as 0 and the id comes back
  Status result = server_.Init(folder, timeout_ms, &id);
  if (result == status::kOk) client_id_ = id;
  return result;
}

Status Transrv::Lock() { return server_.Lock(client_id_); }
Status Transrv::UnLock() { return server_.UnLock(client_id_); }

// The value goes in as the new window and comes back as the server's previous one. client_window_
// is kept for the completed signals that OnServerLost emits.
Status Transrv::SetClientWnd(int32_t window, int32_t* previous) {
  int32_t value = window;
  Status result = server_.SetClientWnd(client_id_, &value);
  if (result == status::kOk) {
    client_window_ = window;
    if (previous != nullptr) *previous = value;
  }
  return result;
}

Status Transrv::SetMode(const QByteArray& modes) {
  return server_.SetMode(client_id_, modes);
}

Status Transrv::SetDictName(const QByteArray& list, int32_t switch_now) {
  return server_.SetDictName(client_id_, list, switch_now);
}

// The server is always asked for the whole work buffer; the caller's *size bounds only the copy,
// so a room of 4 gives kNoRoom.
Status Transrv::Version(int32_t* size, char* out) {
  int32_t length = kWorkBytes;
  QByteArray answer;
  Status result = server_.Version(&length, kWorkBytes, &answer);
  return Deliver(result, answer, length, size, out);
}

Status Transrv::TranslateSimple(int32_t unit_type, const char* text, int32_t* size,
                                char* out, const uint8_t* segments, int32_t command_id) {
  // Command id 0, or no session, always means an immediate answer.
  bool queued = client_id_ != 0 && command_id != 0;
  // The caller's room, capped at the work buffer, is the length passed in.
  int32_t length = std::min(*size, kWorkBytes);
  QByteArray table = TableString(segments);
  QByteArray answer;
  // A queued translation's answer comes later through GetTranData: the
  // output string is a short dummy.
  int32_t capacity = queued ? static_cast<int32_t>(sizeof kDummyOutput) : kWorkBytes;
  Status result = server_.TranslateSimple(client_id_, unit_type, EngineText(text),
                                          &length, capacity, &table, command_id, &answer);
  if (result < 0) return result;
  // A queued call leaves out untouched and reports *size as 0; its id waits until OnCompletion or
  // OnServerLost.
  if (queued) {
    waiting_.append(command_id);
    *size = 0;
    return result;
  }
  return Deliver(result, answer, length, size, out);
}

Status Transrv::Translate(int32_t count, int32_t unit_type, const char* text,
                          int32_t* segment_count, int32_t* size, char* out,
                          const uint8_t* segments) {
  // segment_count passes straight through to the server and back.
  int32_t length = std::min(*size, kWorkBytes);
  QByteArray table = TableString(segments);
  QByteArray answer;
  Status result = server_.Translate(client_id_, count, unit_type, EngineText(text),
                                    segment_count, &length, kWorkBytes, &table, &answer);
  return Deliver(result, answer, length, size, out);
}

Status Transrv::TranStop() { return server_.TranStop(client_id_); }

// The first read asks kShortReadBytes, and the read callback must update *length with the length
// the server told. Only when that is longer is a second read made, and it replaces the first
// answer whole. With exact, a 1025-byte record is read as 1024 and then 1025; without it the
// second read asks for all kWorkBytes. The work buffer is filled only on success.
template <typename Read>
Status Transrv::ReadTwice(int32_t* length, Read read, bool exact) {
  QByteArray answer;
  Status result = read(kShortReadBytes, &answer);
  if (result >= 0 && *length > kShortReadBytes) {
    answer.clear();
    // The whole string crosses the bus: with |exact| only the length that
    // the first read told.
    result = read(exact ? std::min(*length, kWorkBytes) : kWorkBytes, &answer);
    if (result < 0) return result;
    FillWork(answer);
    return result;
  }
  if (result >= 0) FillWork(answer);
  return result;
}

// Not exact, so a long answer's second read takes the whole work buffer. length is reset before
// each read because the server overwrites it.
Status Transrv::GetTranData(int32_t* size, char* out) {
  if (!connected_) return NotConnected();
  int32_t length = kWorkBytes;
  Status result = ReadTwice(&length, [&](int32_t capacity, QByteArray* answer) {
    length = kWorkBytes;
    return server_.GetTranData(client_id_, &length, capacity, answer);
  });
  if (result < 0) return result;
  Status copied = CopyWork(length, size, out);
  return copied < 0 ? copied : result;
}

Status Transrv::SetTran(int32_t choice) { return server_.SetTran(client_id_, choice); }

Status Transrv::SetInfo(const char* source, const char* translation, int32_t info_length,
                        const uint8_t* info, const uint8_t* segments,
                        uint8_t* learn_segments) {
  // The record holds info_length bytes from info; a null info sends an empty record.
  if (info_length < 0 || info_length > kWorkBytes) return status::kBadArgument;
  QByteArray record(reinterpret_cast<const char*>(info),
                    info == nullptr ? 0 : info_length);
  QByteArray table = TableString(segments);
  QByteArray learnt;
  Status result =
      server_.SetInfo(client_id_, Text(source), Text(translation), info_length, record,
                      &table, kSegmentTableBytes, &learnt);
  // The learnt table reaches learn_segments only on success; a null learn_segments takes nothing.
  if (result >= 0) CopyTableBack(learnt, learn_segments);
  return result;
}

Status Transrv::GetInfo(int32_t* size, uint8_t* info, uint8_t* segments) {
  QByteArray table(kSegmentTableBytes, '\0');
  // Only the caller's count goes to the server.
  if (segments != nullptr) std::memcpy(table.data(), segments, 2);
  QByteArray returned_table;
  // The server sizes the record by the length asked for: the caller's room.
  const int32_t asked = std::clamp(*size, 0, kWorkBytes);
  int32_t length = 0;
  // Holds the capacity of the last read, so the length can be checked against what that string
  // could hold.
  int32_t used = kShortReadBytes;
  Status result = ReadTwice(
      &length,
      [&](int32_t capacity, QByteArray* answer) {
        used = capacity;
        // Both values are reset before each read, so a second read sends the caller's room and
        // outgoing table, not what the first read returned.
        length = asked;
        returned_table = table;
        return server_.GetInfo(client_id_, &length, capacity, &returned_table, answer);
      },
      true);
  // With a room of 64000 and a 64001-byte record, *size becomes 64001.
  if (result < 0) {
    // Too long for the room asked: the caller learns the length needed.
    if (result == status::kNoRoom && length > asked) *size = length;
    return result;
  }
  // Longer than the string that received it.
  if (length > used) return status::kNoMemory;
  Status copied = CopyWork(length, size, info);
  if (copied < 0) return copied;
  // The table is copied back only after the record fits.
  CopyTableBack(returned_table, segments);
  return result;
}

// Builds the single-read GetInfo call used in batches. The capacity is never 0: a room of 0 still
// carries a capacity of 1.
BatchedCall Transrv::InfoCall(int32_t asked, const uint8_t* segments) {
  BatchedCall call;
  call.method = BatchedCall::Method::kGetInfo;
  call.segments = QByteArray(kSegmentTableBytes, '\0');
  // Only the caller's count goes to the server.
  if (segments != nullptr) std::memcpy(call.segments.data(), segments, 2);
  // One read: the server sizes the record by the room asked and sends back
  // only the bytes written.
  call.size = asked;
  call.capacity = std::max(asked, 1);
  return call;
}

// Does for a batched call what GetInfo does after its reads: it passes on the needed length when
// the record is too long, refuses a size over the capacity, then copies the record and then the
// table.
Status Transrv::TakeInfo(const BatchedCall& call, int32_t asked, int32_t* size,
                         uint8_t* info, uint8_t* segments) {
  if (call.result < 0) {
    if (call.result == status::kNoRoom && call.size > asked) *size = call.size;
    return call.result;
  }
  if (call.size > call.capacity) return status::kNoMemory;
  FillWork(call.out);
  Status copied = CopyWork(call.size, size, info);
  if (copied < 0) return copied;
  CopyTableBack(call.segments, segments);
  return call.result;
}

// Batch order: GetTranData, then GetInfo, then the optional queued sentence. GetTranData asks for
// the whole work buffer so the server keeps nothing back. Each result is judged on its own, so a
// text that does not fit still lets the information and the queue succeed.
Transrv::Exchange Transrv::FetchAndQueue(int32_t* size, char* out, int32_t* info_size,
                                         uint8_t* info, uint8_t* info_segments,
                                         const QueuedText* next) {
  if (!connected_) return NotConnectedExchange(next);
  Exchange answer;
  const int32_t asked = std::clamp(*info_size, 0, kWorkBytes);
  std::array<BatchedCall, 3> calls;
  calls[0].method = BatchedCall::Method::kGetTranData;
  calls[0].size = kWorkBytes;
  calls[0].capacity = kWorkBytes;
  calls[1] = InfoCall(asked, info_segments);
  size_t count = 2;
  if (next != nullptr) {
    BatchedCall& queue = calls[count++];
    queue.method = BatchedCall::Method::kTranslateSimple;
    queue.unit_type = next->unit_type;
    queue.text = EngineText(next->text);
    queue.size = std::min(next->size, kWorkBytes);
    queue.capacity = static_cast<int32_t>(sizeof kDummyOutput);
    queue.segments = TableString(next->segments);
    queue.command_id = next->command_id;
  }
  server_.CallInOrder(client_id_, std::span<BatchedCall>(calls.data(), count));

  answer.data = calls[0].result;
  if (answer.data >= 0) {
    FillWork(calls[0].out);
    Status copied = CopyWork(calls[0].size, size, out);
    if (copied < 0) answer.data = copied;
  }
  answer.info = TakeInfo(calls[1], asked, info_size, info, info_segments);
  if (next != nullptr) {
    answer.queued = calls[2].result;
    // The id is waited for only when the queue succeeded, a session exists and the id is nonzero,
    // as in TranslateSimple.
    if (answer.queued >= 0 && client_id_ != 0 && next->command_id != 0)
      waiting_.append(next->command_id);
  }
  return answer;
}

BatchedCall Transrv::QueueCall(const QueuedText& text, int32_t info_room) {
  BatchedCall call;
  call.method = BatchedCall::Method::kQueueTranslation;
  call.unit_type = text.unit_type;
  call.text = EngineText(text.text);
  call.segments = TableString(text.segments);
  // The information room is clamped to 0 to kWorkBytes.
  call.info_room = std::clamp(info_room, 0, kWorkBytes);
  call.command_id = text.command_id;
  return call;
}

Status Transrv::QueueTranslation(const QueuedText& text, int32_t info_room) {
  if (!connected_) return NotConnected();
  BatchedCall call = QueueCall(text, info_room);
  server_.CallInOrder(client_id_, std::span<BatchedCall>(&call, 1));
  // On success the id waits for OnCompletion or OnServerLost.
  if (call.result >= 0) waiting_.append(text.command_id);
  return call.result;
}

Transrv::Exchange Transrv::FetchQueuedAndQueue(int32_t* size, char* out,
                                               int32_t* info_size, uint8_t* info,
                                               uint8_t* info_segments,
                                               const QueuedText* next) {
  // The blocking form: the batch is sent without notification and finished at once, so Take waits
  // for the answers.
  SendFetch(next, *info_size, false);
  return FinishFetchQueued(size, out, info_size, info, info_segments);
}

void Transrv::BeginFetchQueued(const QueuedText* next, int32_t info_room) {
  SendFetch(next, info_room, true);
}

void Transrv::SendFetch(const QueuedText* next, int32_t info_room, bool notify) {
  // A previous fetch still pending is dropped without its answers being taken.
  fetch_.reset();
  auto fetch = std::make_unique<Fetch>();
  fetch->asked = std::clamp(info_room, 0, kWorkBytes);
  fetch->connected = connected_;
  if (next != nullptr) fetch->next_command = next->command_id;
  // With no connection nothing is sent; the count is still recorded so that FinishFetchQueued
  // reports not-connected for each part.
  if (!connected_) {
    fetch->count = next != nullptr ? 2 : 1;
    fetch_ = std::move(fetch);
    return;
  }
  BatchedCall& get = fetch->calls[0];
  get.method = BatchedCall::Method::kGetTranResult;
  // The whole answer in one read: the server keeps nothing of it.
  get.capacity = kWorkBytes;
  get.info_capacity = kWorkBytes;
  fetch->count = 1;
  if (next != nullptr) {
    // The queued call is second, so it is answered after GetTranResult.
    fetch->calls[fetch->count++] = QueueCall(*next, fetch->asked);
    // Its completion may come before the answer is taken: it is waited for
    // from now on, and no longer if the server refuses it.
    waiting_.append(next->command_id);
  }
  // The batch and its calls live in the Fetch held by fetch_, so the calls stay alive until Take.
  fetch->batch = server_.SendInOrder(
      client_id_, std::span<BatchedCall>(fetch->calls.data(), fetch->count));
  // Whoever waits hears of the answer from the event loop, where the batch
  // may be finished and destroyed.
  if (notify && !fetch->batch->ready())
    fetch->batch->WhenAnswered([this] { emit fetchAnswered(); });
  fetch_ = std::move(fetch);
}

bool Transrv::FetchReady() const {
  // A fetch without a batch (not connected) counts as ready, so finishing it never waits.
  return fetch_ != nullptr && (fetch_->batch == nullptr || fetch_->batch->ready());
}

Transrv::Exchange Transrv::FinishFetchQueued(int32_t* size, char* out, int32_t* info_size,
                                             uint8_t* info, uint8_t* info_segments) {
  // Moving the fetch out makes it single-use: a second finish gets kBadArgument.
  std::unique_ptr<Fetch> fetch = std::move(fetch_);
  if (fetch == nullptr) {
    Exchange none;
    none.data = none.info = status::kBadArgument;
    return none;
  }
  const bool has_next = fetch->count > 1;
  if (!fetch->connected) {
    Exchange refused;
    refused.data = refused.info = NotConnected();
    refused.queued = has_next ? NotConnected() : status::kOk;
    return refused;
  }
  fetch->batch->Take(std::span<BatchedCall>(fetch->calls.data(), fetch->count));
  Exchange answer;
  const int32_t asked = fetch->asked;
  const BatchedCall& fetched = fetch->calls[0];
  answer.data = fetched.result;
  if (answer.data >= 0) {
    FillWork(fetched.out);
    // The copy is limited to the bytes actually received, even when the reported size is larger.
    Status copied =
        CopyWork(std::min<int32_t>(fetched.size, fetched.out.size()), size, out);
    if (copied < 0) answer.data = copied;
    answer.info = fetched.info_result;
    if (answer.info >= 0) {
      FillWork(fetched.info);
      const int32_t length = std::min<int32_t>(fetched.info_size, fetched.info.size());
      // The room is the clamped value asked when the batch was sent; *info_size then gets the
      // copied length, or the length needed.
      int32_t room = asked;
      answer.info = CopyWork(length, &room, info);
      *info_size = room;
      if (answer.info >= 0) {
        // On success the server's information status replaces CopyWork's kOk.
        answer.info = fetched.info_result;
        CopyTableBack(fetched.segments, info_segments);
      }
    }
  } else {
    // When the text failed, the information reports the same status.
    answer.info = answer.data;
  }
  if (has_next) {
    answer.queued = fetch->calls[1].result;
    // Undoes the wait that SendFetch added for a queue the server refused.
    if (answer.queued < 0) waiting_.removeOne(fetch->next_command);
  }
  return answer;
}

// Runs a batch of one sentence: the return value is the translation's status, and *info_result
// carries the information's.
Status Transrv::TranslateWithInfo(int32_t unit_type, const char* text, int32_t* size,
                                  char* out, const uint8_t* segments, int32_t* info_size,
                                  uint8_t* info, uint8_t* info_segments,
                                  Status* info_result) {
  SentenceWithInfo sentence{unit_type, text,       segments, *size,
                            out,       *info_size, info,     info_segments};
  TranslateAllWithInfo(std::span<SentenceWithInfo>(&sentence, 1));
  *size = sentence.size;
  *info_size = sentence.info_size;
  *info_result = sentence.info_result;
  return sentence.result;
}

// Each sentence adds two calls, a translation and then its GetInfo, so sentence i reads calls 2i
// and 2i+1. command_id stays 0, so nothing is queued.
void Transrv::TranslateAllWithInfo(std::span<SentenceWithInfo> sentences) {
  std::vector<BatchedCall> calls;
  calls.reserve(sentences.size() * 2);
  std::vector<int32_t> asked;
  asked.reserve(sentences.size());
  for (const SentenceWithInfo& sentence : sentences) {
    asked.push_back(std::clamp(sentence.info_size, 0, kWorkBytes));
    BatchedCall& translate = calls.emplace_back();
    translate.method = BatchedCall::Method::kTranslateSimple;
    translate.unit_type = sentence.unit_type;
    translate.text = EngineText(sentence.text);
    translate.size = std::min(sentence.size, kWorkBytes);
    translate.capacity = kWorkBytes;
    translate.segments = TableString(sentence.segments);
    calls.push_back(InfoCall(asked.back(), sentence.info_segments));
  }
  server_.CallInOrder(client_id_, calls);
  for (size_t i = 0; i < sentences.size(); ++i) {
    SentenceWithInfo& sentence = sentences[i];
    const BatchedCall& translated = calls[2 * i];
    sentence.result = Deliver(translated.result, translated.out, translated.size,
                              &sentence.size, sentence.out);
    sentence.info_result = TakeInfo(calls[2 * i + 1], asked[i], &sentence.info_size,
                                    sentence.info, sentence.info_segments);
  }
}

Status Transrv::GetEquiv(int32_t selector, int32_t position, int32_t* list_size,
                         uint8_t* out) {
  int32_t count = 0;
  int32_t length = *list_size;
  QByteArray answer;
  Status result = server_.GetEquiv(client_id_, selector, position, &count, &length,
                                   kWorkBytes, &answer);
  result = Deliver(result, answer, length, list_size, out);
  // On success the count of equivalents is returned, not the status.
  return result < 0 ? result : count;
}

Status Transrv::GetWord(int32_t word, int32_t* size, char* out) {
  int32_t value = 0;
  int32_t length = std::min(*size, kWorkBytes);
  QByteArray answer;
  Status result = server_.GetWord(client_id_, word, &value, &length, kWorkBytes, &answer);
  result = Deliver(result, answer, length, size, out);
  // On success the server's value is returned (3 in the test); failures stay negative.
  return result < 0 ? result : value;
}

Status Transrv::SetWord(int32_t word, int32_t choice) {
  return server_.SetWord(client_id_, word, choice);
}

Status Transrv::GetHinShi(int32_t word, int32_t* size, char* out) {
  int32_t value = 0;
  int32_t length = std::min(*size, kWorkBytes);
  QByteArray answer;
  Status result =
      server_.GetHinShi(client_id_, word, &value, &length, kWorkBytes, &answer);
  result = Deliver(result, answer, length, size, out);
  return result < 0 ? result : value;
}

Status Transrv::SetHinShi(int32_t word, int32_t part_of_speech) {
  return server_.SetHinShi(client_id_, word, part_of_speech);
}

Status Transrv::GetTrnTxt(int32_t* size, char* out) {
  int32_t length = std::min(*size, kWorkBytes);
  QByteArray answer;
  Status result = server_.GetTrnTxt(client_id_, &length, kWorkBytes, &answer);
  return Deliver(result, answer, length, size, out);
}

Status Transrv::CanLearn() {
  int32_t answer = 0;
  Status result = server_.CanLearn(client_id_, &answer);
  // On success the server's answer is returned, not the status.
  return result < 0 ? result : answer;
}

Status Transrv::SetLearn(int32_t mode) { return server_.SetLearn(client_id_, mode); }
Status Transrv::DelLearn(const char* word) {
  return server_.DelLearn(client_id_, Text(word));
}

Status Transrv::SearchUnreg(const char* text, int32_t* position, int32_t* length) {
  return server_.SearchUnreg(client_id_, Text(text), position, length);
}

Status Transrv::SetDict(const char* headword, int32_t length, const char* entry_text,
                        int32_t* number) {
  // A length of -1, one over kWorkBytes, or a null entry with a positive length is refused before
  // any call.
  if (length < 0 || length > kWorkBytes || (entry_text == nullptr && length > 0))
    return status::kBadArgument;
  QByteArray entry(entry_text, length);
  // The entry is a text: it ends at its first NUL, if it has one.
  qsizetype end = entry.indexOf('\0');
  // "dog(n,*):개\0tail" is sent as "dog(n,*):개".
  if (end >= 0) entry.truncate(end);
  return server_.SetDict(client_id_, Text(headword), entry, number);
}

Status Transrv::DelDict(const char* headword) {
  return server_.DelDict(client_id_, Text(headword));
}

Status Transrv::ReferDict(const char* word, int32_t* size, char* out) {
  int32_t length = std::min(*size, kWorkBytes);
  QByteArray answer;
  Status result = server_.ReferDict(client_id_, Text(word), &length, kWorkBytes, &answer);
  return Deliver(result, answer, length, size, out);
}

Status Transrv::GetDict(const char* headword, int32_t* size, char* out) {
  int32_t length = std::min(*size, kWorkBytes);
  QByteArray answer;
  Status result =
      server_.GetDict(client_id_, Text(headword), &length, kWorkBytes, &answer);
  // The text is copied whatever the status, when it fits.
  FillWork(answer);
  Status copied = CopyWork(length, size, out);
  // A server failure still wins over the copy status, even though out may already be filled.
  return result < 0 ? result : (copied < 0 ? copied : result);
}

Status Transrv::GetDicKind(const QByteArray& file) {
  return server_.GetDicKind(client_id_, file);
}

Status Transrv::EdtToText(const QByteArray& edit_file, const QByteArray& text_file) {
  return server_.EdtToText(edit_file, text_file);
}

void Transrv::OnCompletion(int window, int command_id) {
  // Removes one occurrence of the id; the signal is emitted even when the id was not waited for.
  waiting_.removeOne(command_id);
  emit completed(window, command_id);
}

void Transrv::OnServerLost() {
  // Runs once: a second loss emits nothing.
  if (!connected_) return;
  connected_ = false;
  QList<int> waiting;
  // The swap empties waiting_ before any signal, so handlers cannot change the list being walked.
  // serverLost comes first, then one completed per waiting id.
  waiting.swap(waiting_);
  emit serverLost();
  for (int command_id : waiting) emit completed(client_window_, command_id);
}
