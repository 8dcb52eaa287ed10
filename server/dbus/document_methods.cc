#include "server/dbus/document_methods.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>

#include "server/dbus/session_owners.h"

namespace {

// Methods of the session alone: (id) -> ().
template <int32_t (ServerCore::*method)(int32_t)>
int32_t SessionOnly(DocumentCall& c) {
  int32_t id = c.in.Int();
  return (c.core.*method)(id);
}

// (id, a) -> () and (id, a, b) -> () and (id, a, b, c) -> () over numbers.
template <int32_t (ServerCore::*method)(int32_t, int32_t)>
int32_t OneNumber(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t a = c.in.Int();
  return (c.core.*method)(id, a);
}

template <int32_t (ServerCore::*method)(int32_t, int32_t, int32_t)>
int32_t TwoNumbers(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t a = c.in.Int();
  int32_t b = c.in.Int();
  return (c.core.*method)(id, a, b);
}

template <int32_t (ServerCore::*method)(int32_t, int32_t, int32_t, int32_t)>
int32_t ThreeNumbers(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t a = c.in.Int();
  int32_t b = c.in.Int();
  int32_t d = c.in.Int();
  return (c.core.*method)(id, a, b, d);
}

// (id, text) -> ().
template <int32_t (ServerCore::*method)(int32_t, const char*)>
int32_t OneText(DocumentCall& c) {
  int32_t id = c.in.Int();
  QByteArray text = c.in.Bytes();
  return (c.core.*method)(id, text.constData());
}

// (id, number in/out) -> (number).
template <int32_t (ServerCore::*method)(int32_t, int32_t*)>
int32_t NumberOut(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t value = c.in.Int();
  int32_t result = (c.core.*method)(id, &value);
  c.out.Int(value);
  return result;
}

// (id, [word,] value, size, capacity) -> (value, size, out text).
template <int32_t (ServerCore::*method)(int32_t, int32_t, int32_t*, int32_t*,
                                        std::span<char>)>
int32_t WordList(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t word = c.in.Int();
  int32_t value = c.in.Int();
  int32_t size = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = (c.core.*method)(id, word, &value, &size, out);
  c.out.Int(value);
  c.out.Int(size);
  // The list is a run of NUL-terminated texts: all |size| bytes of it go out.
  c.out.Bytes(size > 0 ? BytesOf(out, static_cast<size_t>(size)) : TextOf(out));
  return result;
}

// (id, size, capacity) -> (size, out text).
template <int32_t (ServerCore::*method)(int32_t, int32_t*, std::span<char>)>
int32_t SizedText(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t size = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = (c.core.*method)(id, &size, out);
  c.out.Int(size);
  c.out.Bytes(TextOf(out));
  return result;
}

// (id, word text, size, capacity) -> (size, out text).
template <int32_t (ServerCore::*method)(int32_t, const char*, int32_t*, std::span<char>)>
int32_t LookUp(DocumentCall& c) {
  int32_t id = c.in.Int();
  QByteArray word = c.in.Bytes();
  int32_t size = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = (c.core.*method)(id, word.constData(), &size, out);
  c.out.Int(size);
  c.out.Bytes(TextOf(out));
  return result;
}

// (id, order in/out, size, capacity) -> (order, size, out text).
template <int32_t (ServerCore::*method)(int32_t, std::span<char>, int32_t*,
                                        std::span<char>)>
int32_t Listing(DocumentCall& c) {
  int32_t id = c.in.Int();
  std::vector<char> order = InOutBuffer(c.in.Bytes());
  int32_t size = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = (c.core.*method)(id, order, &size, out);
  c.out.Bytes(TextOf(order));
  c.out.Int(size);
  c.out.Bytes(TextOf(out));
  return result;
}

// The equivalents list of a word: 44 bytes at most.
QByteArray EquivList(const std::vector<char>& list) {
  return BytesOf(list, static_cast<size_t>(kEquivListBytes));
}

// (id, a, b, c, value, d, capacity) -> (value, d, out text): GetWordPart and
// its kin.
template <int32_t (ServerCore::*method)(int32_t, int32_t, int32_t, int32_t*, int32_t*,
                                        std::span<char>)>
int32_t PartWord(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t a = c.in.Int();
  int32_t b = c.in.Int();
  int32_t value = c.in.Int();
  int32_t d = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = (c.core.*method)(id, a, b, &value, &d, out);
  c.out.Int(value);
  c.out.Int(d);
  c.out.Bytes(TextOf(out));
  return result;
}

// (id, a, value, b, capacity) -> (value, b, out text): GetWordBlock and kin.
template <int32_t (ServerCore::*method)(int32_t, int32_t, int32_t*, int32_t*,
                                        std::span<char>)>
int32_t BlockWord(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t a = c.in.Int();
  int32_t value = c.in.Int();
  int32_t b = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = (c.core.*method)(id, a, &value, &b, out);
  c.out.Int(value);
  c.out.Int(b);
  c.out.Bytes(TextOf(out));
  return result;
}

int32_t Error(DocumentCall& c) { return c.core.Error(); }

int32_t SetTemplate(DocumentCall& c) {
  int32_t id = c.in.Int();
  QByteArray a = c.in.Bytes();
  QByteArray b = c.in.Bytes();
  return c.core.SetTemplate(id, a.constData(), b.constData());
}

int32_t TranslateSimple(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t unit_type = c.in.Int();
  QByteArray text = c.in.Bytes();
  int32_t size = c.in.Int();
  // Only the text up to its NUL goes back, and the engine writes the text and
  // its NUL from the start of the buffer: the buffer (64 KB in vorn's calls)
  // is not cleared first, only its first byte, for the refusals that write
  // nothing.
  auto out = RawOutBuffer(c.in.Int());
  if (!out.empty()) out[0] = '\0';
  QByteArray segments_in = c.in.Bytes();
  int32_t command_id = c.in.Int();
  SegmentBytes segments = SegmentsIn(segments_in);
  int32_t result = c.core.TranslateSimple(id, unit_type, text.constData(), &size, out,
                                          segments, command_id);
  c.out.Int(size);
  c.out.Bytes(TextOf(out));
  c.out.Bytes(SegmentsOut(segments, segments_in.size()));
  return result;
}

int32_t Translate(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t count = c.in.Int();
  int32_t unit_type = c.in.Int();
  QByteArray text = c.in.Bytes();
  int32_t segment_count = c.in.Int();
  int32_t size = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  QByteArray segments_in = c.in.Bytes();
  SegmentBytes segments = SegmentsIn(segments_in);
  int32_t result = c.core.Translate(id, count, unit_type, text.constData(),
                                    &segment_count, &size, out, segments);
  c.out.Int(segment_count);
  c.out.Int(size);
  // The texts one after another, each with its NUL, and the empty text that
  // ends the list.
  c.out.Bytes(BytesOf(out, static_cast<size_t>(std::max(size, 0)) + 1));
  c.out.Bytes(SegmentsOut(segments, segments_in.size()));
  return result;
}

int32_t SetInfo(DocumentCall& c) {
  int32_t id = c.in.Int();
  QByteArray source = c.in.Bytes();
  QByteArray translation = c.in.Bytes();
  int32_t info_length = c.in.Int();
  QByteArray info = c.in.Bytes();
  QByteArray segments_in = c.in.Bytes();
  std::vector<char> learn_buffer = OutBuffer(c.in.Int());
  SegmentBytes segments = SegmentsIn(segments_in);
  LearnOutBytes learn_out{};
  int32_t result = c.core.SetInfo(
      id, source.constData(), translation.constData(), info_length,
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(info.constData()),
                               static_cast<size_t>(info.size())),
      segments, learn_out);
  std::copy_n(learn_out.begin(), std::min(learn_buffer.size(), learn_out.size()),
              learn_buffer.begin());
  c.out.Bytes(SegmentsOut(segments, segments_in.size()));
  c.out.Bytes(BytesOf(learn_buffer, learn_out.size()));
  return result;
}

int32_t GetInfo(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t size = c.in.Int();
  // Not cleared (64 KB in vorn's calls): every byte of the |size| that goes
  // back was written by the engine or copied from the saved record, and the
  // rest of a size left as it came is cleared by the core.
  auto info = RawOutBuffer(c.in.Int());
  QByteArray segments_in = c.in.Bytes();
  SegmentBytes segments = SegmentsIn(segments_in);
  int32_t result = c.core.GetInfo(id, &size, AsBytes(info), segments);
  c.out.Int(size);
  // An opaque record of |size| bytes: only what was written goes back, not
  // the rest of the caller's capacity (nothing when it did not fit).
  bool written = result >= 0 && size >= 0 && static_cast<size_t>(size) <= info.size();
  c.out.Bytes(written ? BytesOf(info, static_cast<size_t>(size)) : QByteArray());
  c.out.Bytes(SegmentsOut(segments, segments_in.size()));
  return result;
}

int32_t GetEquiv(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t selector = c.in.Int();
  int32_t position = c.in.Int();
  int32_t count = c.in.Int();
  int32_t list_size = c.in.Int();
  std::vector<char> list = OutBuffer(c.in.Int());
  int32_t result =
      c.core.GetEquiv(id, selector, position, &count, &list_size, AsBytes(list));
  c.out.Int(count);
  c.out.Int(list_size);
  c.out.Bytes(EquivList(list));
  return result;
}

int32_t GetInfl(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t a = c.in.Int();
  int32_t b = c.in.Int();
  int32_t d = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = c.core.GetInfl(id, a, &b, &d, out);
  c.out.Int(b);
  c.out.Int(d);
  c.out.Bytes(TextOf(out));
  return result;
}

int32_t SetDictName(DocumentCall& c) {
  int32_t id = c.in.Int();
  QByteArray list = c.in.Bytes();
  int32_t switch_now = c.in.Int();
  return c.core.SetDictName(id, list.constData(), switch_now);
}

int32_t SearchUnreg(DocumentCall& c) {
  int32_t id = c.in.Int();
  QByteArray text = c.in.Bytes();
  int32_t position = c.in.Int();
  int32_t length = c.in.Int();
  int32_t result = c.core.SearchUnreg(id, text.constData(), &position, &length);
  c.out.Int(position);
  c.out.Int(length);
  return result;
}

int32_t GetPart(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t index = c.in.Int();
  int32_t size = c.in.Int();
  std::vector<char> text = InOutBuffer(c.in.Bytes());
  int32_t result = c.core.GetPart(id, index, &size, text);
  c.out.Int(size);
  c.out.Bytes(TextOf(text));
  return result;
}

int32_t ChangePart(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t index = c.in.Int();
  QByteArray text = c.in.Bytes();
  return c.core.ChangePart(id, index, text.constData());
}

int32_t GetEquivPart(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t a = c.in.Int();
  int32_t b = c.in.Int();
  int32_t d = c.in.Int();
  int32_t count = c.in.Int();
  int32_t list_size = c.in.Int();
  std::vector<char> list = OutBuffer(c.in.Int());
  int32_t result = c.core.GetEquivPart(id, a, b, d, &count, &list_size, AsBytes(list));
  c.out.Int(count);
  c.out.Int(list_size);
  c.out.Bytes(EquivList(list));
  return result;
}

int32_t InitBlock(DocumentCall& c) {
  int32_t id = c.in.Int();
  QByteArray text = c.in.Bytes();
  int16_t a = c.in.Short();
  int32_t b = c.in.Int();
  int32_t result = c.core.InitBlock(id, text.constData(), &a, b);
  c.out.Short(a);
  return result;
}

int32_t TranBlock(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t a = c.in.Int();
  int32_t size = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = c.core.TranBlock(id, a, &size, out);
  c.out.Int(size);
  c.out.Bytes(TextOf(out));
  return result;
}

int32_t GetEquivBlock(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t a = c.in.Int();
  int32_t b = c.in.Int();
  int32_t count = c.in.Int();
  int32_t list_size = c.in.Int();
  std::vector<char> list = OutBuffer(c.in.Int());
  int32_t result = c.core.GetEquivBlock(id, a, b, &count, &list_size, AsBytes(list));
  c.out.Int(count);
  c.out.Int(list_size);
  c.out.Bytes(EquivList(list));
  return result;
}

int32_t TranslateHTML(DocumentCall& c) {
  int32_t id = c.in.Int();
  QByteArray a = c.in.Bytes();
  QByteArray b = c.in.Bytes();
  QByteArray d = c.in.Bytes();
  int32_t e = c.in.Int();
  return c.core.TranslateHTML(id, a.constData(), b.constData(), d.constData(), e);
}

int32_t Version(DocumentCall& c) {
  int32_t size = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = c.core.Version(&size, out);
  c.out.Int(size);
  c.out.Bytes(TextOf(out));
  return result;
}

int32_t AddPart(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t a = c.in.Int();
  int32_t b = c.in.Int();
  int32_t value = c.in.Int();
  int32_t result = c.core.AddPart(id, a, b, &value);
  c.out.Int(value);
  return result;
}

int32_t GetSegAndOrg(DocumentCall& c) {
  int32_t id = c.in.Int();
  QByteArray text = c.in.Bytes();
  int32_t b = c.in.Int();
  int32_t d = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = c.core.GetSegAndOrg(id, text.constData(), &b, &d, out);
  c.out.Int(b);
  c.out.Int(d);
  c.out.Bytes(TextOf(out));
  return result;
}

int32_t GetSegKeys(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t a = c.in.Int();
  QByteArray text = c.in.Bytes();
  int32_t b = c.in.Int();
  int32_t d = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = c.core.GetSegKeys(id, a, text.constData(), &b, &d, out);
  c.out.Int(b);
  c.out.Int(d);
  c.out.Bytes(TextOf(out));
  return result;
}

int32_t GetConjList(DocumentCall& c) {
  int32_t id = c.in.Int();
  QByteArray a = c.in.Bytes();
  QByteArray b = c.in.Bytes();
  int32_t d = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = c.core.GetConjList(id, a.constData(), b.constData(), &d, out);
  c.out.Int(d);
  c.out.Bytes(TextOf(out));
  return result;
}

// Opens a session for the caller, which owns it from now on.  An empty folder
// is the server's own dictionary folder.
int32_t Init(DocumentCall& c) {
  QByteArray folder = c.in.Bytes();
  int32_t busy_timeout_ms = c.in.Int();
  int32_t window_in_id_out = c.in.Int();
  if (folder.isEmpty() || folder.front() == '\0') folder = c.default_dict_folder;
  int32_t before = c.core.open_sessions();
  int32_t result = c.core.Init(folder.constData(), busy_timeout_ms, &window_in_id_out);
  if (c.core.open_sessions() > before) c.owners.Add(window_in_id_out, c.caller);
  c.out.Int(window_in_id_out);
  return result;
}

int32_t GetDictCode(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t a = c.in.Int();
  std::vector<char> out = OutBuffer(c.in.Int());
  int32_t result = c.core.GetDictCode(id, &a, out);
  c.out.Int(a);
  c.out.Bytes(TextOf(out));
  return result;
}

int32_t SetDict(DocumentCall& c) {
  int32_t id = c.in.Int();
  QByteArray headword = c.in.Bytes();
  QByteArray entry = c.in.Bytes();
  int32_t number = c.in.Int();
  int32_t result = c.core.SetDict(id, headword.constData(), entry.constData(), &number);
  c.out.Int(number);
  return result;
}

int32_t End(DocumentCall& c) {
  int32_t id = c.in.Int();
  // Forgotten before the slot is freed, so that an owner the program's own
  // thread records for the id it may reuse at once is not the one removed.
  c.owners.Remove(id);
  return c.core.End(id);
}

int32_t IsBusy(DocumentCall& c) { return c.core.IsBusy(); }

int32_t SeparateSentence(DocumentCall& c) {
  int32_t id = c.in.Int();
  std::vector<char> text = InOutBuffer(c.in.Bytes());
  int32_t options = c.in.Int();
  int32_t length = c.in.Int();
  int32_t result = c.core.SeparateSentence(id, text, options, &length);
  c.out.Bytes(TextOf(text));
  c.out.Int(length);
  return result;
}

int32_t SetClientWnd(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t window = c.in.Int();
  int32_t result = c.core.SetClientWnd(id, &window);
  c.out.Int(window);
  return result;
}

// The text file is written with the server's rights on the caller's behalf,
// so both names must say where they are: a relative name would be taken from
// the server's working folder, not the caller's.
int32_t EdtToText(DocumentCall& c) {
  QByteArray edit_file = c.in.Bytes();
  QByteArray text_file = c.in.Bytes();
  if (!QDir::isAbsolutePath(QFile::decodeName(edit_file.constData())) ||
      !QDir::isAbsolutePath(QFile::decodeName(text_file.constData()))) {
    return status::kCannotOpen;
  }
  return c.core.EdtToText(edit_file.constData(), text_file.constData());
}

int32_t QueueTranslation(DocumentCall& c) {
  int32_t id = c.in.Int();
  int32_t unit_type = c.in.Int();
  QByteArray text = c.in.Bytes();
  QByteArray segments_in = c.in.Bytes();
  int32_t info_room = c.in.Int();
  int32_t command_id = c.in.Int();
  return c.core.QueueTranslation(id, unit_type, text.constData(), SegmentsIn(segments_in),
                                 info_room, command_id);
}

// Only what was written goes back: the text with its NUL and the record.  The
// core writes exactly those bytes, so the caller's room is not cleared first.
int32_t GetTranResult(DocumentCall& c) {
  int32_t id = c.in.Int();
  auto out = RawOutBuffer(c.in.Int());
  auto info = RawOutBuffer(c.in.Int());
  int32_t size = 0;
  int32_t info_result = 0;
  int32_t info_size = 0;
  SegmentBytes segments{};
  bool taken = false;
  int32_t result = c.core.GetTranResult(
      id, &size, out, &info_result, &info_size,
      std::span<uint8_t>(reinterpret_cast<uint8_t*>(info.data()), info.size()), segments,
      &taken);
  // The target table comes back with every answer taken, and only then: a
  // caller tells a refused fetch (the answer stays) from a translation that
  // failed with a code a refusal also has.
  auto written = [](const auto& buffer, int32_t count) {
    size_t length = std::min(static_cast<size_t>(std::max(count, 0)), buffer.size());
    return QByteArray(buffer.data(), static_cast<qsizetype>(length));
  };
  c.out.Int(size);
  c.out.Bytes(taken ? written(out, size) : QByteArray());
  c.out.Int(info_result);
  c.out.Int(info_size);
  c.out.Bytes(taken ? written(info, info_size) : QByteArray());
  c.out.Bytes(taken ? SegmentsOut(segments, kSegmentTableBytes) : QByteArray());
  return result;
}

// The address of the direct road, which the caller may use in place of the
// bus; status::kSocketBind when the server has none.
int32_t GetPeerAddress(DocumentCall& c) {
  c.out.Bytes(c.peer_address);
  return c.peer_address.isEmpty() ? status::kSocketBind : status::kOk;
}

constexpr std::array<DocumentMethod, kDocumentMethodCount> kMethods = {{
    {1, "Lock", SessionOnly<&ServerCore::Lock>},
    {2, "UnLock", SessionOnly<&ServerCore::UnLock>},
    {3, "End", End},
    {4, "Error", Error},
    {5, "SetTemplate", SetTemplate},
    {6, "TranslateSimple", TranslateSimple},
    {7, "Translate", Translate},
    {8, "SetTran", OneNumber<&ServerCore::SetTran>},
    {9, "SetInfo", SetInfo},
    {10, "GetInfo", GetInfo},
    {11, "GetEquiv", GetEquiv},
    {12, "GetWord", WordList<&ServerCore::GetWord>},
    {13, "SetWord", TwoNumbers<&ServerCore::SetWord>},
    {14, "GetHinShi", WordList<&ServerCore::GetHinShi>},
    {15, "SetHinShi", TwoNumbers<&ServerCore::SetHinShi>},
    {16, "GetInfl", GetInfl},
    {17, "SetInfl", TwoNumbers<&ServerCore::SetInfl>},
    {18, "GetTrnTxt", SizedText<&ServerCore::GetTrnTxt>},
    {19, "CanLearn", NumberOut<&ServerCore::CanLearn>},
    {20, "SetLearn", OneNumber<&ServerCore::SetLearn>},
    {21, "SetDictName", SetDictName},
    {22, "DelLearn", OneText<&ServerCore::DelLearn>},
    {23, "LearnDicReady", NumberOut<&ServerCore::LearnDicReady>},
    {24, "SearchUnreg", SearchUnreg},
    {25, "ClearCache", SessionOnly<&ServerCore::ClearCache>},
    {26, "StartPart", OneText<&ServerCore::StartPart>},
    {27, "EndPart", SessionOnly<&ServerCore::EndPart>},
    {28, "TranPart", TwoNumbers<&ServerCore::TranPart>},
    {29, "GetPart", GetPart},
    {30, "ChangePart", ChangePart},
    {31, "GetEquivPart", GetEquivPart},
    {32, "GetWordPart", PartWord<&ServerCore::GetWordPart>},
    {33, "SetWordPart", ThreeNumbers<&ServerCore::SetWordPart>},
    {34, "GetHinShiPart", PartWord<&ServerCore::GetHinShiPart>},
    {35, "SetHinShiPart", ThreeNumbers<&ServerCore::SetHinShiPart>},
    {36, "SetInflPart", ThreeNumbers<&ServerCore::SetInflPart>},
    {37, "DeletePart", OneNumber<&ServerCore::DeletePart>},
    {38, "IgnorePart", OneNumber<&ServerCore::IgnorePart>},
    {39, "UsePart", OneNumber<&ServerCore::UsePart>},
    {40, "InitBlock", InitBlock},
    {41, "TermBlock", SessionOnly<&ServerCore::TermBlock>},
    {42, "TranBlock", TranBlock},
    {43, "GetEquivBlock", GetEquivBlock},
    {44, "GetWordBlock", BlockWord<&ServerCore::GetWordBlock>},
    {45, "SetWordBlock", TwoNumbers<&ServerCore::SetWordBlock>},
    {46, "GetTextBlock", SizedText<&ServerCore::GetTextBlock>},
    {47, "GetHinShiBlock", BlockWord<&ServerCore::GetHinShiBlock>},
    {48, "SetHinShiBlock", TwoNumbers<&ServerCore::SetHinShiBlock>},
    {49, "DelDict", OneText<&ServerCore::DelDict>},
    {50, "ReferDict", LookUp<&ServerCore::ReferDict>},
    {51, "GetDict", LookUp<&ServerCore::GetDict>},
    {52, "GetDictTop", Listing<&ServerCore::GetDictTop>},
    {53, "GetDictNext", Listing<&ServerCore::GetDictNext>},
    {54, "TranslateHTML", TranslateHTML},
    {55, "SetMode", OneText<&ServerCore::SetMode>},
    {56, "Version", Version},
    {57, "GetUserDicFD", NumberOut<&ServerCore::GetUserDicFD>},
    {58, "AddPart", AddPart},
    {59, "GetInflPart", PartWord<&ServerCore::GetInflPart>},
    {60, "GetSegAndOrg", GetSegAndOrg},
    {61, "GetSegKeys", GetSegKeys},
    {62, "GetConjList", GetConjList},
    {63, "Init", Init},
    {64, "GetDictCode", GetDictCode},
    {65, "SetDict", SetDict},
    {66, "TranStop", SessionOnly<&ServerCore::TranStop>},
    {67, "GetTranData", SizedText<&ServerCore::GetTranData>},
    {68, "IsBusy", IsBusy},
    {69, "GetDicKind", OneText<&ServerCore::GetDicKind>},
    {70, "SeparateSentence", SeparateSentence},
    {71, "ChgSysFt", OneText<&ServerCore::ChgSysFt>},
    {72, "SetClientWnd", SetClientWnd},
    {73, "EdtToText", EdtToText},
    {74, "QueueTranslation", QueueTranslation},
    {75, "GetTranResult", GetTranResult},
    {76, "GetPeerAddress", GetPeerAddress},
}};

}  // namespace

std::span<const DocumentMethod> DocumentMethods() { return kMethods; }
