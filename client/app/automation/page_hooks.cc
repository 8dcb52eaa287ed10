#include "client/app/automation/page_hooks.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <vector>

#include "client/core/transrv.h"
#include "client/web/page_writer.h"
#include "server/segment_table.h"

namespace {

PageHookFailures g_failures;

// The information of the sentence just translated, fetched in the same
// batch as its translation; the fetch hook hands it over once.
struct FetchedInfo {
  bool ready = false;
  Status status = 0;
  int32_t length = 0;
  std::vector<uint8_t> record = std::vector<uint8_t>(page_writer::kWorkBytes);
  uint8_t table[kSegmentTableBytes] = {};
};
FetchedInfo g_fetched;

// How many announced sentences go to the server in one exchange: enough to
// spare the round trips, few enough that progress and a stop come through.
constexpr size_t kAheadSentences = 16;

// A sentence translated ahead, with its answers.
struct Translated {
  PageSentence sentence;
  Status result = 0;
  int32_t length = 0;
  std::vector<char> text = std::vector<char>(page_writer::kTranslationBytes + 1);
  FetchedInfo info;
};
// Announced and not translated yet; translated and not asked for yet.
std::deque<PageSentence> g_announced;
std::deque<Translated> g_translated;

bool Names(const PageSentence& sentence, int32_t mode, const char* text,
           const uint8_t* segments) {
  return sentence.mode == mode && sentence.text == text &&
         std::memcmp(sentence.segments.data(), segments, sentence.segments.size()) == 0;
}

// Translates the next few announced sentences in one exchange.
void TranslateAhead(Transrv* server) {
  const size_t count = std::min(kAheadSentences, g_announced.size());
  std::vector<Transrv::SentenceWithInfo> batch(count);
  for (size_t i = 0; i < count; ++i) {
    Translated& t = g_translated.emplace_back();
    t.sentence = std::move(g_announced.front());
    g_announced.pop_front();
    std::memcpy(t.info.table, t.sentence.segments.data(), sizeof t.info.table);
    Transrv::SentenceWithInfo& s = batch[i];
    s.unit_type = t.sentence.mode;
    s.text = t.sentence.text.c_str();
    s.segments = t.sentence.segments.data();
    s.size = page_writer::kTranslationBytes;
    s.out = t.text.data();
    s.info_size = page_writer::kWorkBytes;
    s.info = t.info.record.data();
    s.info_segments = t.info.table;
  }
  server->TranslateAllWithInfo(batch);
  for (size_t i = 0; i < count; ++i) {
    Translated& t = g_translated[g_translated.size() - count + i];
    t.result = batch[i].result;
    t.length = batch[i].size;
    t.info.status = batch[i].info_result;
    t.info.length = batch[i].info_size;
    t.info.ready = t.result >= 0;
  }
}

// Counts a failed call; the status as it came.
int32_t Counted(int32_t status) {
  if (status < 0) {
    if (g_failures.count++ == 0) g_failures.first_status = status;
  }
  return status;
}

}  // namespace

PageHookFailures TakePageHookFailures() {
  PageHookFailures taken = g_failures;
  g_failures = {};
  return taken;
}

void InstallPageTranslateHooks(Transrv* server, bool ahead) {
  g_announced.clear();
  g_translated.clear();
  if (server == nullptr) {
    SetPageTranslateHooks({});
    return;
  }
  PageTranslateHooks hooks;
  if (ahead) {
    hooks.announce = [](std::vector<PageSentence> sentences) {
      g_translated.clear();
      g_announced.assign(std::make_move_iterator(sentences.begin()),
                         std::make_move_iterator(sentences.end()));
    };
  }
  hooks.translate = [server](int32_t mode, const char* text, int32_t* length, char* out,
                             uint8_t* segments) -> int32_t {
    if (g_translated.empty() && !g_announced.empty() &&
        Names(g_announced.front(), mode, text, segments)) {
      TranslateAhead(server);
    }
    if (!g_translated.empty() &&
        Names(g_translated.front().sentence, mode, text, segments)) {
      Translated& t = g_translated.front();
      Status result = t.result;
      if (result >= 0) {
        // As Transrv answers: a text longer than the room is refused.
        if (t.length > *length) {
          result = status::kNoRoom;
        } else {
          std::memcpy(out, t.text.data(), static_cast<size_t>(std::max(t.length, 0)));
        }
        *length = t.length;
      }
      std::swap(g_fetched, t.info);
      g_fetched.ready = result >= 0;
      g_translated.pop_front();
      return Counted(result);
    }
    // Not what was announced: the sentence goes alone.
    g_announced.clear();
    g_translated.clear();
    // The page writer asks for the information right after a translation
    // that worked: both go to the server in one batch.
    g_fetched.ready = false;
    g_fetched.length = page_writer::kWorkBytes;
    std::memcpy(g_fetched.table, segments, sizeof g_fetched.table);
    const Status result = server->TranslateWithInfo(
        mode, text, length, out, segments, &g_fetched.length, g_fetched.record.data(),
        g_fetched.table, &g_fetched.status);
    g_fetched.ready = result >= 0;
    return Counted(result);
  };
  hooks.fetch_positions = [server](int32_t* length, char* out,
                                   uint8_t* segments) -> int32_t {
    if (g_fetched.ready && *length == page_writer::kWorkBytes) {
      g_fetched.ready = false;
      if (g_fetched.status >= 0) {
        std::memcpy(out, g_fetched.record.data(),
                    static_cast<size_t>(std::clamp(g_fetched.length, 0, *length)));
        std::memcpy(segments, g_fetched.table, sizeof g_fetched.table);
      }
      *length = g_fetched.length;
      return Counted(g_fetched.status);
    }
    return Counted(server->GetInfo(length, reinterpret_cast<uint8_t*>(out), segments));
  };
  SetPageTranslateHooks(hooks);
}
