// Runs sequences of server method calls, with the arguments a client could
// send (any session id, number, size and capacity, texts and byte arrays of
// any content, and a set of paths that includes pipes, devices, folders,
// links, relative and overlong names), against ServerCore over the real
// engine and its dictionaries.  Nothing may read or write outside a buffer,
// trip the undefined-behaviour checks, hang, or write through the link to the
// file outside the scratch folder.
//
// The engine runs over a copy of the dictionary folder in the scratch folder,
// since a client may have the server write wherever it can (a text over the
// symbol file, a dictionary beside it).  One session of the fuzzer's own
// keeps the engine running from input to input; each input starts from the
// same state (the scratch folder's files as they were laid out, no user or
// learning dictionary, the feature symbols of the dictionary folder, learning
// off, a fresh translation) and ends every session it opened.  The server runs
// its worker, and each call waits until the worker has finished what it was
// given, so that every run of an input takes the same course; the fuzzer's own
// session never gets a window, so it never leaves a queued answer behind.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "lexicon/store/keyed_store.h"
#include "lexicon/store/keyed_store_keys.h"
#include "platform/file_bytes.h"
#include "platform/process_scratch.h"
#include "server/edit_file_dump.h"
#include "server/engine_binding.h"
#include "server/fuzz/server_call_input.h"
#include "server/server_core.h"

namespace {

using server_call_input::PathChoice;
using server_call_input::Reader;

// Caps the calls taken from one input so that a long input still ends in bounded time; the loop
// stops earlier once the reader has no bytes left.
constexpr int kMaxCallsPerInput = 64;
// The timeout the keeper session is opened with; inputs that call Init choose their own.
constexpr int32_t kTimeoutMs = 30000;
// The only content the file behind the link may ever hold; RunInput compares it byte for byte
// after every input.
constexpr char kOutsideText[] = "the file outside";

// Drops every completion: the fuzzer looks for memory errors, hangs and writes through the link,
// not at answers.
class NullSink : public CompletionSink {
 public:
  void CompletionQueued() override {}
  void DeliverCompletion(const CompletionNotice&) override {}
};

// A clock that never moves, so nothing the server reads from it differs between two runs of one
// input.
int64_t StoppedClock() { return 0; }

// Built once and kept for the whole process. The constructor lays out the scratch folder,
// snapshots its regular files and opens the keeper session. Each RunInput then resets the engine
// and the files, plays the calls, ends what the input opened and checks the outside file.
class Harness {
 public:
  Harness() {
    folder_ = process_scratch::Folder("fuzz_server_methods");
    std::string work = folder_ + "/work";
    std::filesystem::create_directories(work);
    paths_[server_call_input::kUserDict] = work + "/u.udc";
    paths_[server_call_input::kLearnDict] = work + "/l.ldc";
    paths_[server_call_input::kEditFile] = work + "/doc.edt";
    paths_[server_call_input::kTextFile] = work + "/out.txt";
    std::string dict = folder_ + "/dict";
    // Copied before TakeSnapshot, so any dictionary or symbol file an input rewrites is put back
    // before the next input.
    std::filesystem::copy(VELL_DATA_DIR, dict, std::filesystem::copy_options::recursive);
    paths_[server_call_input::kSymbolFile] = dict + "/sys/sys.ft";
    paths_[server_call_input::kDictFolder] = dict;
    // Names that are not regular files: pipes with and without a dictionary extension, a device
    // whose reading never ends, and a folder named like a dictionary.
    paths_[server_call_input::kFifo] = work + "/pipe";
    paths_[server_call_input::kFifoDict] = work + "/pipe.udc";
    paths_[server_call_input::kDevZero] = "/dev/zero";
    paths_[server_call_input::kFolder] = work + "/folder.udc";
    // A link to the outside file; anything written through it changes kOutsideText and aborts the
    // run.
    paths_[server_call_input::kLinkOut] = work + "/link.udc";
    // Resolved against the process's working folder rather than the scratch folder; the dictionary
    // list drops such a path.
    paths_[server_call_input::kRelative] = "relative.udc";
    // A 5000-byte name, longer than the 4096-byte buffer the edit-file dump splits names into, so
    // such a name is refused rather than cut.
    paths_[server_call_input::kOverlong] = "/" + std::string(5000, 'p') + ".udc";
    // Empty: the edit-file dump refuses it, for either file, before opening anything.
    paths_[server_call_input::kEmpty] = "";
    // Beside the work folder. As a regular file it is snapshotted too, but RunInput checks it
    // before the next Reset could restore it.
    outside_ = folder_ + "/outside";
    if (!file_bytes::Write(outside_, kOutsideText)) std::abort();
    ::mkfifo(paths_[server_call_input::kFifo].c_str(), 0600);
    ::mkfifo(paths_[server_call_input::kFifoDict].c_str(), 0600);
    std::filesystem::create_directories(paths_[server_call_input::kFolder]);
    std::filesystem::create_symlink(outside_, paths_[server_call_input::kLinkOut]);
    // Made before the snapshot, so EdtToText has two records to dump and both files are restored
    // if an input overwrites them.
    MakeEditFile(work + "/doc");
    // Records regular files only; the pipes, the link and the folders made above are neither
    // snapshotted nor removed later.
    TakeSnapshot();

    ServerOptions options;
    options.clock = &StoppedClock;
    server_ = new ServerCore(engine_, sink_, options);
    int32_t window = 0;
    // window comes back as the new session's id. Every input depends on this session, so a failure
    // here stops the fuzzer.
    if (server_->Init(dict.c_str(), kTimeoutMs, &window) != 0) std::abort();
    keeper_ = window;
  }

  void RunInput(const uint8_t* data, size_t size) {
    // Reset comes first, so each input starts from the same state whatever the input before it
    // left.
    Reset();
    Reader in(data, size);
    for (int calls = 0; calls < kMaxCallsPerInput && !in.done(); ++calls) {
      Call(in);
      // Waiting after each call keeps the worker from running one call alongside the next, so
      // every run of an input follows one course.
      server_->WaitForWorker();
    }
    // The keeper is never in opened_, so it outlives every input.
    for (int32_t id : opened_) server_->End(id);
    opened_.clear();
    // Hands what the ends above queued to the null sink before the file check and the next input.
    server_->DeliverCompletions();
    std::string outside;
    // A missing file fails the check just as changed content does.
    if (!file_bytes::Read(outside_, &outside) || outside != kOutsideText) {
      std::fprintf(stderr, "the file outside the scratch folder was written\n");
      std::abort();
    }
  }

 private:
  // Every input starts from the same engine state and no dictionary files.
  void Reset() {
    // "\tS" parses to one record of the system kind with no path, so the list names no user or
    // learning dictionary.
    server_->SetDictName(keeper_, "\tS", 1);
    // Points the engine back at the copied folder's symbol file, whatever file an input switched
    // it to.
    server_->ChgSysFt(keeper_, paths_[server_call_input::kSymbolFile].c_str());
    server_->SetMode(keeper_, "");
    server_->SetLearn(keeper_, 0);
    // Translating a short text into a 256-byte buffer replaces whatever translation an input left
    // behind.
    int32_t size = 256;
    std::vector<char> out(256);
    SegmentBytes segments{};
    server_->TranslateSimple(keeper_, 1, "A.", &size, out, segments, 0);
    // Undoes any Lock an input took with the keeper's id.
    server_->UnLock(keeper_);
    // Files come last: the engine calls above may themselves write files, and restoring after them
    // leaves the folder as it was laid out.
    RestoreSnapshot();
  }

  // What tells a file changed: a rename gives another inode, a write in
  // place another size or time.
  struct FileStamp {
    ino_t inode = 0;
    off_t size = 0;
    // Modification time in nanoseconds, so two writes within one second still differ.
    int64_t written_ns = 0;
    bool operator==(const FileStamp&) const = default;
  };

  // lstat stamps a link as itself, not its target; a path that cannot be stat'ed gets the all-zero
  // stamp.
  static FileStamp StampOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_size,
            int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
  }

  // The regular files of the scratch folder, links and pipes aside.
  std::map<std::string, FileStamp> RegularFiles() const {
    std::map<std::string, FileStamp> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      // is_regular_file follows links, so the link test comes first; otherwise the link would be
      // listed, and RestoreSnapshot would write through it to the outside file.
      if (!entry.is_symlink() && entry.is_regular_file())
        files[entry.path().string()] = StampOf(entry.path().string());
    }
    return files;
  }

  void TakeSnapshot() {
    for (const auto& [path, stamp] : RegularFiles()) {
      SnapshotFile& file = snapshot_[path];
      // A file that cannot be read leaves nothing to restore it from, so the fuzzer stops.
      if (!file_bytes::Read(path, &file.bytes)) std::abort();
      file.stamp = stamp;
    }
  }

  // Removes the files an input made and writes back those it changed.
  void RestoreSnapshot() {
    std::map<std::string, FileStamp> now = RegularFiles();
    for (const auto& [path, stamp] : now) {
      // Any regular file absent from the snapshot was made by the input and is removed.
      if (snapshot_.count(path) == 0) std::filesystem::remove(path);
    }
    for (auto& [path, file] : snapshot_) {
      auto found = now.find(path);
      // Equal stamps mean no rename happened and no write changed the size or time, so the file is
      // left alone.
      if (found != now.end() && found->second == file.stamp) continue;
      if (!file_bytes::Write(path, file.bytes)) std::abort();
      // The rewrite gives the file a new time, so the stored stamp is renewed; otherwise the next
      // restore would rewrite it again.
      file.stamp = StampOf(path);
    }
  }

  // A small edit file for EdtToText: two records, numbered 0 and 1, each a
  // 14-byte header with the offsets of its two texts at bytes 10 and 12.
  static void MakeEditFile(const std::string& base) {
    KeyedFile store =
        OpenKeyedFile(kKeyedCreate | kKeyedMarker | kKeyedTwoFiles | kKeyedUniqueKeys,
                      (base + ".edt").c_str(), (base + ".edx").c_str(), kEditFilePageSize,
                      keyed_keys::NumberKeyLength, keyed_keys::CompareNumberKeys,
                      kEditFileTopCapacity, kEditFileHeapCapacity, 0);
    if (store < 0) std::abort();
    // A 28-byte record: 14 header bytes, all zero so byte 0 carries no deleted flag, then "source"
    // and "target", each with its NUL.
    std::string record = std::string(14, '\0') + "source" + '\0' + "target" + '\0';
    record[10] = 14;
    // The second text starts after the first text's 6 letters and its NUL: 14 + 7 = 21.
    record[12] = 21;
    for (int32_t number = 0; number < 2; ++number) {
      // The same record goes under both 0 and 1, so a dump writes two identical blocks.
      if (InsertKeyedRecord(store, &number, static_cast<int32_t>(record.size()),
                            record.data(), nullptr) < 0)
        std::abort();
    }
    CloseKeyedFile(store);
  }

  const char* PathOf(uint8_t choice) const {
    // kNone stands for no path at all, so the method gets nullptr; kEmpty gives an empty string
    // instead.
    return choice == server_call_input::kNone ? nullptr : paths_[choice].c_str();
  }

  // Choices 1 to 4 pick the input's own sessions in opening order and fall back to the keeper when
  // fewer are open; e.g. choice 3 with two sessions opened gives the keeper. Choices 5 and 6 give
  // 0 and kMaxSessions + 1; any other choice takes a raw number from the input.
  int32_t Id(Reader& in) {
    uint8_t choice = in.Session();
    switch (choice) {
      case server_call_input::kKeeperSession:
        return keeper_;
      case 1:
      case 2:
      case 3:
      case 4:
        return opened_.size() >= choice ? opened_[choice - 1] : keeper_;
      case 5:
        return 0;
      case 6:
        return kMaxSessions + 1;
      default:
        return in.Number();
    }
  }

  // A dictionary list of up to four items, each a kind letter (one of them
  // wrong) and one of the paths.
  std::string DictList(Reader& in) {
    // The lowercase w is a letter ParseDictList refuses, which fails the whole list.
    static constexpr char kLetters[] = "SWUOLw";
    std::string list;
    // Zero to four items; zero gives an empty list, which ParseDictList also refuses.
    int items = in.Byte() % 5;
    for (int i = 0; i < items; ++i) {
      list += '\t';
      list += kLetters[in.Byte() % 6];
      const char* path = PathOf(in.Path());
      // For kNone the item is its letter alone, which ParseDictList keeps as a record with no
      // path.
      if (path != nullptr) list += path;
    }
    return list;
  }

  void Call(Reader& in) {
    ServerCore& sv = *server_;
    int method = in.Method();
    // These methods take no session id, so none is read for them and the bytes that follow stay
    // aligned with their own arguments.
    int32_t id =
        method == 63 || method == 56 || method == 68 || method == 73 || method == 4
            ? 0
            : Id(in);
    int32_t a = 0, b = 0, c = 0, d = 0;
    SegmentBytes segments{};
    // The buffer is exactly the capacity the input asked for, so a size claiming more room than
    // that is caught by the memory checks.
    auto sized = [&](int32_t capacity) {
      return std::vector<char>(static_cast<size_t>(capacity));
    };
    auto bytes_of = [](std::vector<char>& v) {
      return std::span<uint8_t>(reinterpret_cast<uint8_t*>(v.data()), v.size());
    };
    // Input bytes beyond the table's size are dropped, and a short input leaves the rest of the
    // table zero.
    auto table = [&] {
      std::string bytes = in.Bytes();
      std::copy_n(bytes.begin(), std::min(bytes.size(), segments.size()),
                  segments.begin());
    };
    switch (method) {
      case 1:
        sv.Lock(id);
        break;
      case 2:
        sv.UnLock(id);
        break;
      case 3: {
        // With no session opened, no byte is read.
        if (opened_.empty()) break;
        size_t which = in.Byte() % opened_.size();
        sv.End(opened_[which]);
        // Removing it keeps RunInput's ending loop from ending the same session twice.
        opened_.erase(opened_.begin() + static_cast<std::ptrdiff_t>(which));
        break;
      }
      case 4:
        sv.Error();
        break;
      case 5: {
        std::string first = in.Text();
        std::string second = in.Text();
        sv.SetTemplate(id, first.c_str(), second.c_str());
        break;
      }
      case 6: {
        int32_t unit_type = in.Number();
        std::string text = in.Text();
        a = in.Number();
        std::vector<char> out = sized(in.Capacity());
        table();
        sv.TranslateSimple(id, unit_type, text.c_str(), &a, out, segments, in.Number());
        break;
      }
      case 7: {
        int32_t count = in.Number();
        int32_t unit_type = in.Number();
        std::string text = in.Text();
        a = in.Number();
        b = in.Number();
        std::vector<char> out = sized(in.Capacity());
        table();
        sv.Translate(id, count, unit_type, text.c_str(), &a, &b, out, segments);
        break;
      }
      case 8:
        sv.SetTran(id, in.Number());
        break;
      case 9: {
        std::string source = in.Text();
        std::string translation = in.Text();
        int32_t length = in.Number();
        std::string info = in.Bytes();
        table();
        LearnOutBytes learn_out{};
        sv.SetInfo(id, source.c_str(), translation.c_str(), length,
                   std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(info.data()),
                                            info.size()),
                   segments, learn_out);
        break;
      }
      case 10: {
        a = in.Number();
        std::vector<char> info = sized(in.Capacity());
        table();
        sv.GetInfo(id, &a, bytes_of(info), segments);
        break;
      }
      case 11: {
        int32_t selector = in.Number();
        int32_t position = in.Number();
        a = in.Number();
        b = in.Number();
        std::vector<char> list = sized(in.Capacity());
        sv.GetEquiv(id, selector, position, &a, &b, bytes_of(list));
        break;
      }
      case 12:
      case 14: {
        int32_t word = in.Number();
        a = in.Number();
        b = in.Number();
        std::vector<char> out = sized(in.Capacity());
        if (method == 12) {
          sv.GetWord(id, word, &a, &b, out);
        } else {
          sv.GetHinShi(id, word, &a, &b, out);
        }
        break;
      }
      case 13:
        a = in.Number();
        b = in.Number();
        sv.SetWord(id, a, b);
        break;
      case 15:
        a = in.Number();
        b = in.Number();
        sv.SetHinShi(id, a, b);
        break;
      case 16: {
        a = in.Number();
        b = in.Number();
        c = in.Number();
        std::vector<char> out = sized(in.Capacity());
        sv.GetInfl(id, a, &b, &c, out);
        break;
      }
      case 17:
        a = in.Number();
        b = in.Number();
        sv.SetInfl(id, a, b);
        break;
      case 18: {
        a = in.Number();
        std::vector<char> out = sized(in.Capacity());
        sv.GetTrnTxt(id, &a, out);
        break;
      }
      case 19:
        sv.CanLearn(id, &a);
        break;
      case 20:
        sv.SetLearn(id, in.Number());
        break;
      case 21: {
        std::string list = DictList(in);
        sv.SetDictName(id, list.c_str(), in.Number());
        break;
      }
      case 22:
        sv.DelLearn(id, in.Text().c_str());
        break;
      case 23:
        sv.LearnDicReady(id, &a);
        break;
      case 24: {
        std::string text = in.Text();
        a = in.Number();
        b = in.Number();
        sv.SearchUnreg(id, text.c_str(), &a, &b);
        break;
      }
      case 25:
        sv.ClearCache(id);
        break;
      case 26:
        sv.StartPart(id, in.Text().c_str());
        break;
      case 27:
        sv.EndPart(id);
        break;
      case 28:
        a = in.Number();
        b = in.Number();
        sv.TranPart(id, a, b);
        break;
      case 29: {
        int32_t index = in.Number();
        a = in.Number();
        std::vector<char> text = sized(in.Capacity());
        sv.GetPart(id, index, &a, text);
        break;
      }
      case 30: {
        a = in.Number();
        std::string text = in.Text();
        sv.ChangePart(id, a, text.c_str());
        break;
      }
      case 31: {
        a = in.Number();
        b = in.Number();
        c = in.Number();
        std::vector<char> list = sized(in.Capacity());
        sv.GetEquivPart(id, a, b, c, &d, &a, bytes_of(list));
        break;
      }
      case 32:
      case 34:
      case 59: {
        a = in.Number();
        b = in.Number();
        std::vector<char> out = sized(in.Capacity());
        if (method == 32) sv.GetWordPart(id, a, b, &c, &d, out);
        if (method == 34) sv.GetHinShiPart(id, a, b, &c, &d, out);
        if (method == 59) sv.GetInflPart(id, a, b, &c, &d, out);
        break;
      }
      case 33:
      case 35:
      case 36:
        a = in.Number();
        b = in.Number();
        c = in.Number();
        if (method == 33) sv.SetWordPart(id, a, b, c);
        if (method == 35) sv.SetHinShiPart(id, a, b, c);
        if (method == 36) sv.SetInflPart(id, a, b, c);
        break;
      case 37:
        sv.DeletePart(id, in.Number());
        break;
      case 38:
        sv.IgnorePart(id, in.Number());
        break;
      case 39:
        sv.UsePart(id, in.Number());
        break;
      case 40: {
        std::string text = in.Text();
        // Only the low 16 bits of the number reach InitBlock.
        auto short_value = static_cast<int16_t>(in.Number());
        a = in.Number();
        sv.InitBlock(id, text.c_str(), &short_value, a);
        break;
      }
      case 41:
        sv.TermBlock(id);
        break;
      case 42: {
        a = in.Number();
        b = in.Number();
        std::vector<char> out = sized(in.Capacity());
        sv.TranBlock(id, a, &b, out);
        break;
      }
      case 43: {
        a = in.Number();
        b = in.Number();
        std::vector<char> list = sized(in.Capacity());
        sv.GetEquivBlock(id, a, b, &c, &d, bytes_of(list));
        break;
      }
      case 44:
      case 47: {
        a = in.Number();
        std::vector<char> out = sized(in.Capacity());
        if (method == 44) {
          sv.GetWordBlock(id, a, &b, &c, out);
        } else {
          sv.GetHinShiBlock(id, a, &b, &c, out);
        }
        break;
      }
      case 45:
      case 48:
        a = in.Number();
        b = in.Number();
        if (method == 45) {
          sv.SetWordBlock(id, a, b);
        } else {
          sv.SetHinShiBlock(id, a, b);
        }
        break;
      case 46: {
        a = in.Number();
        std::vector<char> text = sized(in.Capacity());
        sv.GetTextBlock(id, &a, text);
        break;
      }
      case 49:
        sv.DelDict(id, in.Text().c_str());
        break;
      case 50:
      case 51: {
        std::string word = in.Text();
        a = in.Number();
        std::vector<char> out = sized(in.Capacity());
        if (method == 50) {
          sv.ReferDict(id, word.c_str(), &a, out);
        } else {
          sv.GetDict(id, word.c_str(), &a, out);
        }
        break;
      }
      case 52:
      case 53: {
        std::string order_bytes = in.Bytes();
        // Takes whatever length the input gives, which need not be the kDictOrderBytes of the
        // engine's order buffer.
        std::vector<char> order(order_bytes.begin(), order_bytes.end());
        a = in.Number();
        std::vector<char> out = sized(in.Capacity());
        if (method == 52) {
          sv.GetDictTop(id, order, &a, out);
        } else {
          sv.GetDictNext(id, order, &a, out);
        }
        break;
      }
      case 54: {
        std::string first = in.Text();
        std::string second = in.Text();
        std::string third = in.Text();
        sv.TranslateHTML(id, first.c_str(), second.c_str(), third.c_str(), in.Number());
        break;
      }
      case 55:
        sv.SetMode(id, in.Text().c_str());
        break;
      case 56: {
        a = in.Number();
        std::vector<char> out = sized(in.Capacity());
        sv.Version(&a, out);
        break;
      }
      case 57:
        sv.GetUserDicFD(id, &a);
        break;
      case 58:
        b = in.Number();
        c = in.Number();
        sv.AddPart(id, b, c, &a);
        break;
      case 60:
      case 62: {
        std::string text = in.Text();
        std::string second = in.Text();
        std::vector<char> out = sized(in.Capacity());
        if (method == 60) {
          sv.GetSegAndOrg(id, text.c_str(), &a, &b, out);
        } else {
          sv.GetConjList(id, text.c_str(), second.c_str(), &a, out);
        }
        break;
      }
      case 61: {
        a = in.Number();
        std::string text = in.Text();
        std::vector<char> out = sized(in.Capacity());
        sv.GetSegKeys(id, a, text.c_str(), &b, &c, out);
        break;
      }
      case 63: {
        const char* folder = PathOf(in.Path());
        int32_t timeout = in.Number();
        // 0 to 2, the same range SetClientWnd gets.
        int32_t window = in.Byte() % 3;
        // Init gives back an id in window, but only a rise in open sessions shows that it opened
        // one that must later be ended.
        int32_t before = sv.open_sessions();
        sv.Init(folder, timeout, &window);
        if (sv.open_sessions() > before) opened_.push_back(window);
        break;
      }
      case 64: {
        std::vector<char> out = sized(in.Capacity());
        sv.GetDictCode(id, &a, out);
        break;
      }
      case 65: {
        std::string headword = in.Text();
        std::string entry = in.Text();
        a = in.Number();
        sv.SetDict(id, headword.c_str(), entry.c_str(), &a);
        break;
      }
      case 66:
        sv.TranStop(id);
        break;
      case 67: {
        a = in.Number();
        std::vector<char> out = sized(in.Capacity());
        sv.GetTranData(id, &a, out);
        break;
      }
      case 68:
        sv.IsBusy();
        break;
      case 69:
        sv.GetDicKind(id, PathOf(in.Path()));
        break;
      case 70: {
        std::string text_bytes = in.Bytes();
        // The bytes exactly as given, with no NUL added.
        std::vector<char> text(text_bytes.begin(), text_bytes.end());
        a = in.Number();
        sv.SeparateSentence(id, text, a, &b);
        break;
      }
      case 71:
        sv.ChgSysFt(id, PathOf(in.Path()));
        break;
      case 72: {
        a = in.Byte() % 3;
        // The keeper never gets a window, so it never queues an answer that would carry over into
        // the next input.
        if (id != keeper_) sv.SetClientWnd(id, &a);
        break;
      }
      case 73: {
        // Read into its own variable first: the order in which a call's arguments are evaluated is
        // unspecified, and this fixes which path comes first from the input.
        const char* edit_file = PathOf(in.Path());
        sv.EdtToText(edit_file, PathOf(in.Path()));
        break;
      }
      case 74: {
        int32_t unit_type = in.Number();
        std::string text = in.Text();
        table();
        int32_t info_room = in.Number();
        sv.QueueTranslation(id, unit_type, text.c_str(), segments, info_room,
                            in.Number());
        break;
      }
      case 75: {
        std::vector<char> out = sized(in.Capacity());
        std::vector<char> info = sized(in.Capacity());
        SegmentBytes info_segments{};
        bool taken = false;
        sv.GetTranResult(id, &a, out, &b, &c, bytes_of(info), info_segments, &taken);
        break;
      }
      default:
        break;
    }
  }

  std::string folder_;
  std::string outside_;
  struct SnapshotFile {
    std::string bytes;
    FileStamp stamp;
  };
  // Each regular file's bytes and stamp as laid out, before any input ran.
  std::map<std::string, SnapshotFile> snapshot_;
  // Indexed by path choice; PathOf turns kNone into nullptr before any indexing.
  std::string paths_[server_call_input::kPathCount];
  EngineBinding engine_;
  NullSink sink_;
  ServerCore* server_ = nullptr;  // lives as long as the process
  // The fuzzer's own session, opened in the constructor and kept across inputs.
  int32_t keeper_ = 0;
  // Sessions the current input opened through Init, in order; the session choices 1 to 4 index
  // into it.
  std::vector<int32_t> opened_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One harness, and so one engine, for the whole process; it is never destroyed.
  static Harness* harness = new Harness;
  harness->RunInput(data, size);
  return 0;
}
