#include "client/web/page_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/web/html_lexer.h"
#include "client/web/html_tags.h"
#include "client/web/inline_tags.h"
#include "client/web/page_splitter.h"
#include "platform/dbcs.h"
#include "platform/named_file.h"
#include "platform/page_encoding.h"

using namespace page_writer;
using page_scan::kBackslashReference;

namespace {

PageTranslateHooks g_hooks;
bool g_bilingual = false;
uint32_t g_bilingual_colour = 0x0000FF;

// Where a page's own markup takes the written page's header (the charset
// declaration and the base address): right after the head's start tag, else
// after the document type declaration, else at the start.  Anything before a
// DOCTYPE would put a browser into quirks mode.  '<' and '>' are never the
// second byte of a CP949 character, so the markup is searched as ASCII.
size_t HeaderPlace(std::string_view markup) {
  std::string lower(markup);
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (size_t at = lower.find("<head"); at != std::string::npos;
       at = lower.find("<head", at + 1)) {
    const char next = at + 5 < lower.size() ? lower[at + 5] : '\0';
    if (next != '>' && next != '/' && !std::isspace(static_cast<unsigned char>(next)))
      continue;  // <header> and the like
    const size_t end = lower.find('>', at);
    return end == std::string::npos ? 0 : end + 1;
  }
  const size_t doctype = lower.find("<!doctype");
  if (doctype == std::string::npos) return 0;
  const size_t end = lower.find('>', doctype);
  return end == std::string::npos ? 0 : end + 1;
}

// A file written under a new name in the target's folder and renamed onto
// the target when it is complete; removed when it is abandoned.
class AtomicFile {
 public:
  // |mode|: the permission bits of the file it replaces, 0 for a new one.
  AtomicFile(const std::string& target, mode_t mode) : target_(target), mode_(mode) {}
  ~AtomicFile() { Abandon(); }

  bool Open() {
    int fd = named_file::CreateTemporaryBeside(target_, mode_, &temp_);
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "wb");
    if (file_) return true;
    ::close(fd);
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }

  bool Write(std::string_view bytes) {
    if (!file_ || failed_) return false;
    if (!bytes.empty() &&
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      failed_ = true;
    }
    return !failed_;
  }

  bool failed() const { return failed_; }

  bool Commit() {
    if (!file_) return false;
    bool ok = !failed_ && std::fflush(file_) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (ok && std::rename(temp_.c_str(), target_.c_str()) == 0) {
      temp_.clear();
      return true;
    }
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }

  void Abandon() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
  }

 private:
  std::string target_;
  mode_t mode_ = 0;
  std::string temp_;
  FILE* file_ = nullptr;
  bool failed_ = false;
};

std::string EscapeAttribute(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '"':
        out += "&quot;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// True when |text| holds nothing but groups and blanks: nothing to translate.
bool IsOnlyMarkup(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t group = GroupLength(text.substr(i));
    if (group == 0) return false;
    i += group;
  }
  return true;
}

// The length of |text|'s first |length| bytes cut back to whole characters.
size_t WholeCharacters(const char* text, size_t length) {
  size_t i = 0;
  while (i < length) {
    size_t n = dbcs::IsLeadByte(text[i]) ? 2 : 1;
    if (i + n > length) break;
    i += n;
  }
  return i;
}

class PageJob {
 public:
  PageJob(const SegmentOptions& options, PageProgressFn progress, void* data,
          uint32_t flags, const char* base_url)
      : options_(options), progress_(progress), data_(data), flags_(flags) {
    options_.detect_page_kind = 1;
    has_base_url_ = base_url != nullptr && base_url[0] != '\0';
    if (has_base_url_) base_url_ = base_url;
  }

  int32_t Run(const char* input, const char* output) {
    scanner_ = NewPageScanner(&options_);
    queue_ = NewSegmentQueue(&options_);
    if (!scanner_ || !queue_) return kNoMemory;
    SetPageScanOptions(scanner_.get(), flags_ & kScanOptionMask, base_url_.c_str());

    // Both names come from another program: absolute, no links, and only a
    // regular file read (a pipe or a device never blocks the run) or
    // replaced.
    named_file::Error error = named_file::Error::kNone;
    mode_t mode = 0;
    if (named_file::CheckWriteTarget(output, named_file::Origin::kCaller, &mode) !=
        named_file::Error::kNone)
      return kOpenFailed;
    FILE* in =
        named_file::OpenStreamForReading(input, named_file::Origin::kCaller, &error);
    if (!in) return kOpenFailed;
    struct Closer {
      FILE* f;
      ~Closer() { std::fclose(f); }
    } closer{in};
    char head[kChunkBytes];
    size_t head_length = std::fread(head, 1, sizeof head, in);
    struct stat info;
    if (head_length == 0 || !IsTextBuffer(head, head_length) ||
        ::fstat(::fileno(in), &info) != 0 || info.st_size <= 0) {
      return kNotText;
    }
    input_length_ = static_cast<uint64_t>(info.st_size);
    std::rewind(in);

    out_ = std::make_unique<AtomicFile>(output, mode);
    if (!out_->Open()) return kOpenFailed;
    if (flags_ & kDebugTrace) {
      std::filesystem::path folder = std::filesystem::path(output).parent_path();
      debug_ = std::fopen((folder / "QrDbg.out").c_str(), "w");
    }

    std::vector<char> chunk(kChunkBytes);
    for (;;) {
      size_t n = std::fread(chunk.data(), 1, chunk.size(), in);
      if (n == 0) break;
      bytes_read_ += n;
      if (FeedPageScanner(scanner_.get(), chunk.data(), n)) WriteReleased();
      if (stopped_) break;
      // A long stretch that releases no segment (a huge attribute or
      // comment) still lets the program answer and stop the run.
      if (++chunks_quiet_ >= kQuietChunks && !Progress(last_percent_)) break;
    }
    if (!stopped_) {
      FeedPageScanner(scanner_.get(), nullptr, 0);
      WriteReleased();
      if (!stopped_) WriteCp949(queue_->markup);
    }
    if (debug_) std::fclose(debug_);
    if (out_->failed() || !out_->Commit()) return kWriteFailed;
    return 1;
  }

 private:
  bool Html() const { return IsHtmlPage(*scanner_); }

  // The header of an HTML page waits for the page's first markup, which
  // says where it goes; anything written before that writes it first.
  void WriteCp949(std::string_view text) {
    if (!header_pending_.empty()) {
      const size_t at = HeaderPlace(text);
      if (at > 0) out_->Write(page_encoding::Cp949ToUtf8Replacing(text.substr(0, at)));
      out_->Write(header_pending_);
      header_pending_.clear();
      text.remove_prefix(at);
    }
    if (!text.empty()) out_->Write(page_encoding::Cp949ToUtf8Replacing(text));
  }

  void WriteHeader() {
    if (header_written_) return;
    header_written_ = true;
    std::string header = "<meta charset=\"utf-8\">\n";
    if (!Html()) {
      out_->Write(header + "<PLAINTEXT>\n");
      return;
    }
    if (has_base_url_) {
      header += "<BASE HREF=\"" +
                page_encoding::Cp949ToUtf8Replacing(EscapeAttribute(base_url_)) + "\">\n";
    }
    header_pending_ = header;
  }

  void Debug(const char* format, std::string_view text) {
    if (!debug_) return;
    std::fprintf(debug_, format, page_encoding::Cp949ToUtf8Replacing(text).c_str());
  }

  void WriteReleased() {
    WriteHeader();
    while (!stopped_ && SegmentPageText(scanner_.get(), queue_.get()) == 1) WriteQueue();
  }

  // One filled queue: its markup, then each of its sentences translated.
  void WriteQueue() {
    uint64_t cap = bytes_read_ - std::min<uint64_t>(bytes_read_, HeldRawBytes(*scanner_));
    WriteCp949(queue_->markup);
    bytes_done_ += queue_->markup.size();
    queue_->markup.clear();
    bool has_lines = queue_->read_position < queue_->lines.size();
    if (has_lines && g_bilingual) {
      std::string source;
      RewriteTagText(queue_->lines, &source,
                     {.drop_class_characters = true, .groups = GroupMode::kRemove});
      WriteCp949(source);
      if (Html()) {
        char font[64];
        std::snprintf(font, sizeof font, "\n<BR><FONT COLOR=\"#%06x\">\n",
                      g_bilingual_colour & 0xFFFFFF);
        out_->Write(font);
      }
    }
    if (has_lines) PrepareSegmentLines();
    AnnounceQueue();
    std::string segment;
    SegmentKind kind;
    while (GetNextSegment(queue_.get(), kSegmentBytes, &segment, &kind)) {
      if (!WriteSegment(segment, kind, cap)) return;
    }
    if (has_lines && g_bilingual) {
      out_->Write(Html() ? "</FONT>\n" : "\n");
    } else if (has_lines && !Html()) {
      out_->Write("\n");
    }
  }

  // Re-breaks the queue's lines into one sentence a line.
  void PrepareSegmentLines() {
    std::string text;
    if (g_bilingual) {
      RewriteTagText(
          queue_->lines, &text,
          {.groups = GroupMode::kKeepUnits, .drop_anchors = true, .drop_images = true});
    } else {
      text = queue_->lines;
    }
    std::string sentences;
    // Without sentences the lines are read as they stand.
    ReplaceQueueLines(queue_.get(), vorn_split::SplitSentenceLines(text, &sentences)
                                        ? sentences
                                        : RewriteLinesAsText(text));
  }

  // Queue lines ("0text") as sentence lines ("  text") for the reader.
  static std::string RewriteLinesAsText(std::string_view lines) {
    std::string out;
    size_t i = 0;
    while (i < lines.size()) {
      size_t eol = lines.find('\n', i);
      std::string_view line =
          lines.substr(i, eol == std::string_view::npos ? lines.npos : eol - i);
      if (line.size() > 1) out += "  " + std::string(line.substr(1)) + "\n";
      i += line.size() + 1;
    }
    return out;
  }

  // A segment made ready for translation: its text as read, its plain text
  // with the table of its inline tags, and its mode.
  struct Prepared {
    std::string segment;
    // False when its groups do not close or it is too long for the
    // table's positions: it stays English, whole.
    bool separated = true;
    InlineTagTable table;
    SentenceMarkup markup;
    std::string plain;
    int32_t mode = 0;
  };

  Prepared PrepareSegment(std::string segment, const SegmentKind& kind) const {
    Prepared p;
    while (!segment.empty() && (segment.back() == '\n' || segment.back() == '\r')) {
      segment.pop_back();
    }
    if (kind.kind >= segment_kind::kMarkup && segment.substr(0, 2) != "\\[" &&
        segment.size() + 4 < kSegmentBytes) {
      segment = "\\[" + segment + "\\]";
    }
    p.segment = std::move(segment);
    if (kind.kind >= segment_kind::kMarkup) {
      std::memset(&p.table, 0, sizeof p.table);
      p.plain = p.segment;
    } else if (ExtractInlineTags(p.segment, &p.plain, &p.table, &p.markup) !=
               inline_tags::kOk) {
      p.separated = false;
    }
    p.mode = IsHeadingSegment(*scanner_) || kind.kind == segment_kind::kHeading ? 1 : 0;
    return p;
  }

  // Tells the program which sentences of the queue come next, when it
  // listens.
  void AnnounceQueue() {
    if (!g_hooks.announce) return;
    SegmentQueue ahead = *queue_;
    std::vector<PageSentence> sentences;
    std::string segment;
    SegmentKind kind;
    while (GetNextSegment(&ahead, kSegmentBytes, &segment, &kind)) {
      Prepared p = PrepareSegment(segment, kind);
      if (!p.separated || IsOnlyMarkup(p.plain)) continue;
      PageSentence& sentence = sentences.emplace_back();
      sentence.mode = p.mode;
      sentence.text = std::move(p.plain);
      InlineTagsToSegments(p.table, sentence.text, sentence.segments.data());
    }
    if (!sentences.empty()) g_hooks.announce(std::move(sentences));
  }

  // Translates and writes one segment; false when the run was stopped.
  bool WriteSegment(std::string segment, const SegmentKind& kind, uint64_t cap) {
    Prepared p = PrepareSegment(std::move(segment), kind);
    bytes_done_ += p.segment.size();
    const auto percent =
        static_cast<int32_t>(std::min(bytes_done_, cap) * 100 / input_length_);
    if (!Progress(std::clamp(percent, 0, 100))) return false;
    Debug("--\nS:%s\n", p.segment);
    if (!p.separated) {
      // A sentence the table cannot hold stays in English, whole.
      WriteLine(RemoveGroupMarks(p.segment));
      return true;
    }
    Debug("P:%s\n", p.plain);

    std::string translation;
    if (IsOnlyMarkup(p.plain)) {
      translation = p.plain;  // nothing to translate: markup and blanks
    } else if (!Translate(p.plain, p.mode, &p.table, &translation)) {
      WriteLine(RemoveGroupMarks(p.segment));
      return true;
    }
    Debug("A:%s\n", translation);
    if (g_bilingual) p.markup = SentenceMarkup();
    WriteLine(RestoreInlineTags(translation, p.table, p.markup));
    return true;
  }

  // A plain page shows no references: its backslashes come back as such.
  void WriteLine(std::string line) {
    if (!Html()) {
      for (size_t at = line.find(kBackslashReference); at != std::string::npos;
           at = line.find(kBackslashReference, at + 1)) {
        line.replace(at, std::strlen(kBackslashReference), "\\");
      }
    }
    WriteOutputLine(line);
  }

  bool Translate(const std::string& plain, int32_t mode, InlineTagTable* table,
                 std::string* translation) {
    if (!g_hooks.translate || !g_hooks.fetch_positions) return false;
    uint8_t segments[inline_tags::kSegmentTableBytes];
    InlineTagsToSegments(*table, plain, segments);
    char out[kTranslationBytes + 1] = {};
    int32_t length = kTranslationBytes;
    int32_t status = g_hooks.translate(mode, plain.c_str(), &length, out, segments);
    if (status < 0) return false;
    // The translation ends at its NUL or its length, whichever comes first,
    // and never inside a character.
    size_t end = std::min<size_t>(std::clamp(length, 0, kTranslationBytes),
                                  strnlen(out, kTranslationBytes));
    translation->assign(out, WholeCharacters(out, end));
    work_.assign(kWorkBytes, '\0');
    int32_t info_length = kWorkBytes;
    status = g_hooks.fetch_positions(&info_length, work_.data(), segments);
    if (status < 0) return false;
    // A sentence given back as it came keeps its tags where they were.
    if (*translation != plain) ReadInlineTagPositions(segments, table);
    return true;
  }

  void WriteOutputLine(const std::string& line) {
    Debug("O:%s\n", line);
    if (debug_) std::fflush(debug_);
    WriteCp949(line);
    out_->Write("\n");
  }

  // Tells the progress call-back |percent|; false when it stopped the run.
  bool Progress(int32_t percent) {
    chunks_quiet_ = 0;
    last_percent_ = percent;
    if (progress_ == nullptr || progress_(percent, data_) == 0) return true;
    Stop();
    return false;
  }

  void Stop() {
    stopped_ = true;
    WriteCp949({});
    if (Html()) out_->Write("<hr>\n<blink>");
    out_->Write(kStopLineUtf8);
    if (Html()) out_->Write("</blink>\n");
  }

  SegmentOptions options_;
  PageProgressFn progress_;
  void* data_;
  uint32_t flags_;
  bool has_base_url_ = false;
  std::string base_url_;

  std::unique_ptr<PageScanner> scanner_;
  std::unique_ptr<SegmentQueue> queue_;
  std::unique_ptr<AtomicFile> out_;
  FILE* debug_ = nullptr;
  std::vector<char> work_;
  uint64_t input_length_ = 1;
  uint64_t bytes_read_ = 0;
  uint64_t bytes_done_ = 0;
  // Chunks read since the call-back was last called, and what it was told.
  int chunks_quiet_ = 0;
  int32_t last_percent_ = 0;
  bool header_written_ = false;
  std::string header_pending_;
  bool stopped_ = false;
};

}  // namespace

void SetPageTranslateHooks(PageTranslateHooks hooks) { g_hooks = std::move(hooks); }

const PageTranslateHooks& CurrentPageTranslateHooks() { return g_hooks; }

void SetPageBilingual(bool on, uint32_t rgb_colour) {
  g_bilingual = on;
  g_bilingual_colour = rgb_colour;
}

int32_t WritePageOutput(const char* input, const char* output, const char* base_url,
                        const SegmentOptions& options, PageProgressFn progress,
                        void* data, uint32_t flags) {
  if (!input || !output) return kOpenFailed;
  PageJob job(options, progress, data, flags, base_url);
  return job.Run(input, output);
}
