// The methods that switch the engine to their caller and then call the
// session layer, and the few that answer without the engine.

#include <algorithm>
#include <cstring>

#include "server/server_core.h"
#include "server/server_core_internal.h"

using server_core_internal::Capacity;

namespace {

// Calls |call| with the room that both the caller's size and its buffer
// allow, and gives the caller the length the call reports.
template <class Call>
int32_t WithOut(int32_t* size, std::span<char> out, Call call) {
  // The callee reads length as its capacity and overwrites it with the length it reports. That
  // reported value, not the caller's original request, is what reaches *size, whatever the call
  // returns.
  int32_t length = Capacity(*size, out.size());
  int32_t result = call(&length, out.data());
  *size = length;
  return result;
}

// GetEquiv's list as the client reads it: 16-bit values, little-endian, as
// much as the caller's string holds.
void CopyEquivList(const int16_t (&values)[kEquivListValues], std::span<uint8_t> list) {
  // Each value takes two bytes, so bytes is capped at kEquivListBytes. A shorter list string gets
  // only the leading bytes, which may stop halfway through a value.
  size_t bytes = std::min<size_t>(list.size(), kEquivListBytes);
  for (size_t i = 0; i < bytes; ++i) {
    // The value is cast to 16 bits unsigned first, so a negative entry keeps its bit pattern: -1
    // gives 0xFF and 0xFF. An even byte takes the low half and an odd byte the high half, so
    // values[0] = 0x0102 gives list[0] = 0x02 and list[1] = 0x01.
    uint16_t value = static_cast<uint16_t>(values[i / 2]);
    list[i] = static_cast<uint8_t>(i % 2 == 0 ? value & 0xFF : value >> 8);
  }
}

}  // namespace

// Both strings are ignored; only the id reaches the layer.
int32_t ServerCore::SetTemplate(int32_t id, const char*, const char*) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_settemplate(id); });
}

int32_t ServerCore::Translate(int32_t id, int32_t count, int32_t unit_type,
                              const char* text, int32_t* segment_count, int32_t* size,
                              std::span<char> out, SegmentBytes& segments) {
  return Switched(id, [&](ClientSession& session) {
    // The session is marked dirty and given the source text (empty for null) and the segment bytes
    // before the layer runs, so these are set even when the translation then fails.
    session.dirty = true;
    session.source_text = text != nullptr ? text : "";
    session.segments = segments;
    // TS_translate sets *length to 0 before its session test, so a refused id also sends the
    // client a size of 0 through WithOut.
    return WithOut(size, out, [&](int32_t* length, char* translation) {
      return layer_.TS_translate(id, count, unit_type, text, segment_count, length,
                                 translation, segments.data());
    });
  });
}

int32_t ServerCore::SetTran(int32_t id, int32_t choice) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_settran(id, choice); });
}

int32_t ServerCore::SetInfo(int32_t id, const char* source, const char* translation,
                            int32_t info_length, std::span<const uint8_t> info,
                            SegmentBytes& segments, LearnOutBytes& learn_out) {
  return Switched(id, [&](ClientSession& session) {
    // The length must lie in 0..kUnitInfoBytes and must not exceed the bytes the client sent,
    // because info_length goes on beside info.data() as that buffer's length. A bad length is
    // refused before the session is marked dirty.
    if (info_length < 0 || info_length > kUnitInfoBytes ||
        static_cast<size_t>(info_length) > info.size()) {
      return status::kBadArgument;
    }
    session.dirty = true;
    session.source_text = source != nullptr ? source : "";
    session.segments = segments;
    return layer_.TS_setinfo(id, source, translation, info_length, info.data(),
                             segments.data(), learn_out.data());
  });
}

int32_t ServerCore::GetEquiv(int32_t id, int32_t selector, int32_t position,
                             int32_t* count, int32_t* list_size,
                             std::span<uint8_t> list) {
  // No text is longer than the request buffer; beyond it no word is found.
  position = std::clamp<int32_t>(position, -1, kTranBufferBytes);
  // GetEquiv clamps position before the switch, so -1 through kTranBufferBytes reach the engine
  // unchanged and anything outside is pulled to the nearer end; for example, a position of -7
  // reaches the engine as -1.
  return Switched(id, [&](ClientSession&) {
    // values starts zeroed, so any entry the engine leaves unwritten goes to the client as zeros.
    int16_t values[kEquivListValues] = {};
    int32_t result = layer_.TS_getequiv(id, selector, position, count, list_size, values);
    // The list is copied whatever result is, so a failed lookup still sends the zeroed or partly
    // filled values.
    CopyEquivList(values, list);
    return result;
  });
}

int32_t ServerCore::GetWord(int32_t id, int32_t word, int32_t* value, int32_t* size,
                            std::span<char> out) {
  return Switched(id, [&](ClientSession&) {
    // The layer sets *value only when the engine's result is positive; otherwise the client's
    // value comes back as it was sent.
    return WithOut(size, out, [&](int32_t* length, char* text) {
      return layer_.TS_getword(id, word, value, length, text);
    });
  });
}

int32_t ServerCore::SetWord(int32_t id, int32_t word, int32_t choice) {
  return Switched(id,
                  [&](ClientSession&) { return layer_.TS_setword(id, word, choice); });
}

int32_t ServerCore::GetHinShi(int32_t id, int32_t word, int32_t* value, int32_t* size,
                              std::span<char> out) {
  return Switched(id, [&](ClientSession&) {
    return WithOut(size, out, [&](int32_t* length, char* text) {
      return layer_.TS_gethinshi(id, word, value, length, text);
    });
  });
}

int32_t ServerCore::SetHinShi(int32_t id, int32_t word, int32_t part_of_speech) {
  // The switch has already refused a busy engine, so the busy flag cleared
  // here is never set: SetHinShi cannot end a translation's busy state.
  return Switched(id, [&](ClientSession&) {
    // Both control_ calls run before the layer's session test, so they take effect even when
    // TS_sethinshi then refuses the id.
    control_.ClearStop();
    control_.SetRunning(false);
    return layer_.TS_sethinshi(id, word, part_of_speech);
  });
}

// The inflection arguments are ignored, and the size and out buffer are never written; the answer
// is only the layer's status.
int32_t ServerCore::GetInfl(int32_t id, int32_t, int32_t*, int32_t*, std::span<char>) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_getinfl(id); });
}

int32_t ServerCore::SetInfl(int32_t id, int32_t, int32_t) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_setinfl(id); });
}

int32_t ServerCore::GetTrnTxt(int32_t id, int32_t* size, std::span<char> out) {
  return Switched(id, [&](ClientSession&) {
    return WithOut(size, out, [&](int32_t* length, char* text) {
      return layer_.TS_gettrntxt(id, length, text);
    });
  });
}

int32_t ServerCore::CanLearn(int32_t id, int32_t* answer) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_canlearn(id, answer); });
}

int32_t ServerCore::SetLearn(int32_t id, int32_t mode) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_setlearn(id, mode); });
}

int32_t ServerCore::DelLearn(int32_t id, const char* word) {
  // The layer call takes no id, so after the switch TS_dellearn does no session test of its own.
  // LearnDicReady, DelDict, ReferDict, GetDict and the dictionary listings work the same way.
  return Switched(id, [&](ClientSession&) { return layer_.TS_dellearn(word); });
}

int32_t ServerCore::LearnDicReady(int32_t id, int32_t* ready) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_learndicready(ready); });
}

int32_t ServerCore::SearchUnreg(int32_t id, const char* text, int32_t* position,
                                int32_t* length) {
  return Switched(id, [&](ClientSession&) {
    return layer_.TS_searchunreg(id, text, position, length);
  });
}

int32_t ServerCore::ClearCache(int32_t id) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_clearcache(id); });
}

int32_t ServerCore::StartPart(int32_t id, const char*) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_startpart(id); });
}

int32_t ServerCore::EndPart(int32_t id) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_endpart(id); });
}

// The third argument is dropped; the layer checks only that index is in the part table's range.
int32_t ServerCore::TranPart(int32_t id, int32_t index, int32_t) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_tranpart(id, index); });
}

int32_t ServerCore::GetPart(int32_t id, int32_t index, int32_t* size,
                            std::span<char> text) {
  return Switched(id, [&](ClientSession&) {
    // The client's text buffer is passed only so the layer can measure the string already in it.
    // The capacity taken from text.size() keeps that scan inside the buffer.
    return layer_.TS_getpart(id, index, size, text.data(),
                             Capacity(INT32_MAX, text.size()));
  });
}

int32_t ServerCore::ChangePart(int32_t id, int32_t index, const char*) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_changepart(id, index); });
}

// Every argument except the two counters is dropped. The layer sets count to the id and list_size
// to kEquivListBytes, and the list bytes are never written.
int32_t ServerCore::GetEquivPart(int32_t id, int32_t, int32_t, int32_t, int32_t* count,
                                 int32_t* list_size, std::span<uint8_t>) {
  return Switched(
      id, [&](ClientSession&) { return layer_.TS_getequivpart(id, count, list_size); });
}

int32_t ServerCore::GetWordPart(int32_t id, int32_t, int32_t, int32_t* value, int32_t*,
                                std::span<char>) {
  // value receives the session id from the layer; the word arguments and the text buffer are
  // unused.
  return Switched(id, [&](ClientSession&) { return layer_.TS_getwordpart(id, value); });
}

int32_t ServerCore::SetWordPart(int32_t id, int32_t, int32_t, int32_t) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_setwordpart(id); });
}

int32_t ServerCore::GetHinShiPart(int32_t id, int32_t a, int32_t b, int32_t* value,
                                  int32_t* c, std::span<char> d) {
  // This call follows GetWordPart's path entirely, so it gives the same answer; SetHinShiPart and
  // SetInflPart likewise forward to SetWordPart.
  return GetWordPart(id, a, b, value, c, d);
}

int32_t ServerCore::SetHinShiPart(int32_t id, int32_t a, int32_t b, int32_t c) {
  return SetWordPart(id, a, b, c);
}

int32_t ServerCore::SetInflPart(int32_t id, int32_t a, int32_t b, int32_t c) {
  return SetWordPart(id, a, b, c);
}

int32_t ServerCore::DeletePart(int32_t id, int32_t index) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_deletepart(id, index); });
}

int32_t ServerCore::IgnorePart(int32_t id, int32_t index) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_ignorepart(id, index); });
}

int32_t ServerCore::UsePart(int32_t id, int32_t index) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_usepart(id, index); });
}

// The name, the int16 array and the count are ignored. Unlike StartPart, the layer takes the lock
// without clearing the part states.
int32_t ServerCore::InitBlock(int32_t id, const char*, int16_t*, int32_t) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_initblock(id); });
}

// TermBlock and EndPart are one call, which releases the layer's lock.
int32_t ServerCore::TermBlock(int32_t id) { return EndPart(id); }

int32_t ServerCore::TranBlock(int32_t id, int32_t, int32_t* size, std::span<char> out) {
  return Switched(id, [&](ClientSession&) {
    // TranBlock only writes a NUL at out[*size - 1]. *size is checked against the capacity taken
    // from out, so a 10-byte out accepts a size of 10 (NUL at index 9) and refuses 11.
    return layer_.TS_tranblock(id, size, out.data(), Capacity(INT32_MAX, out.size()));
  });
}

int32_t ServerCore::GetEquivBlock(int32_t id, int32_t, int32_t, int32_t* count,
                                  int32_t* list_size, std::span<uint8_t>) {
  return Switched(
      id, [&](ClientSession&) { return layer_.TS_getequivpart(id, count, list_size); });
}

int32_t ServerCore::GetWordBlock(int32_t id, int32_t, int32_t* value, int32_t*,
                                 std::span<char>) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_getwordpart(id, value); });
}

int32_t ServerCore::SetWordBlock(int32_t id, int32_t, int32_t) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_setwordpart(id); });
}

int32_t ServerCore::GetTextBlock(int32_t id, int32_t*, std::span<char>) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_setwordpart(id); });
}

int32_t ServerCore::GetHinShiBlock(int32_t id, int32_t a, int32_t* value, int32_t* b,
                                   std::span<char> c) {
  return GetWordBlock(id, a, value, b, c);
}

int32_t ServerCore::SetHinShiBlock(int32_t id, int32_t a, int32_t b) {
  return SetWordBlock(id, a, b);
}

int32_t ServerCore::DelDict(int32_t id, const char* headword) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_deldict(headword); });
}

int32_t ServerCore::ReferDict(int32_t id, const char* word, int32_t* size,
                              std::span<char> out) {
  // ReferDict can answer 1 rather than 0 when the engine wrote a listing, so callers must treat
  // any non-negative result as success.
  return Switched(id, [&](ClientSession&) {
    return WithOut(size, out, [&](int32_t* length, char* text) {
      return layer_.TS_referdict(word, length, text);
    });
  });
}

int32_t ServerCore::GetDict(int32_t id, const char* headword, int32_t* size,
                            std::span<char> out) {
  return Switched(id, [&](ClientSession&) {
    return WithOut(size, out, [&](int32_t* length, char* text) {
      return layer_.TS_getdict(headword, length, text);
    });
  });
}

int32_t ServerCore::GetDictTop(int32_t id, std::span<char> order, int32_t* size,
                               std::span<char> out) {
  return Switched(id, [&](ClientSession&) {
    return WithOut(size, out, [&](int32_t* length, char* text) {
      // order is both read and written. The layer copies the client's order into its own buffer,
      // lets the engine work on it, and writes the result back, cut to the span's size.
      return layer_.TS_getdicttop(order.data(), Capacity(INT32_MAX, order.size()), length,
                                  text);
    });
  });
}

int32_t ServerCore::GetDictNext(int32_t id, std::span<char> order, int32_t* size,
                                std::span<char> out) {
  return Switched(id, [&](ClientSession&) {
    return WithOut(size, out, [&](int32_t* length, char* text) {
      return layer_.TS_getdictnext(order.data(), Capacity(INT32_MAX, order.size()),
                                   length, text);
    });
  });
}

int32_t ServerCore::TranslateHTML(int32_t id, const char*, const char*, const char*,
                                  int32_t) {
  // The arguments are ignored and status::kOk is returned without the engine; the switch still
  // runs first, so a busy engine is still refused. GetSegAndOrg, GetSegKeys, GetConjList and
  // GetDictCode behave the same way and leave every output untouched.
  return Switched(id, [](ClientSession&) { return status::kOk; });
}

int32_t ServerCore::GetUserDicFD(int32_t id, int32_t* value) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_getuserdicfd(id, value); });
}

int32_t ServerCore::AddPart(int32_t id, int32_t, int32_t, int32_t* value) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_addpart(id, value); });
}

int32_t ServerCore::GetInflPart(int32_t id, int32_t a, int32_t b, int32_t* value,
                                int32_t* c, std::span<char> d) {
  return GetWordPart(id, a, b, value, c, d);
}

int32_t ServerCore::GetSegAndOrg(int32_t id, const char*, int32_t*, int32_t*,
                                 std::span<char>) {
  return Switched(id, [](ClientSession&) { return status::kOk; });
}

int32_t ServerCore::GetSegKeys(int32_t id, int32_t, const char*, int32_t*, int32_t*,
                               std::span<char>) {
  return Switched(id, [](ClientSession&) { return status::kOk; });
}

int32_t ServerCore::GetConjList(int32_t id, const char*, const char*, int32_t*,
                                std::span<char>) {
  return Switched(id, [](ClientSession&) { return status::kOk; });
}

int32_t ServerCore::GetDictCode(int32_t id, int32_t*, std::span<char>) {
  return Switched(id, [](ClientSession&) { return status::kOk; });
}

int32_t ServerCore::SetDict(int32_t id, const char* headword, const char* entry,
                            int32_t* number) {
  return Switched(
      id, [&](ClientSession&) { return layer_.TS_setdict(headword, entry, number); });
}

int32_t ServerCore::GetDicKind(int32_t id, const char* path) {
  Call call(*this);
  // GetDicKind does not switch the engine. The id only has to be open, a negative EngineFree() is
  // reported as status::kEngineBusy, and the layer call does no session test.
  if (!IsOpen(id)) return status::kBadArgument;
  if (EngineFree() < 0) return status::kEngineBusy;
  return layer_.TS_getdickind(path);
}

int32_t ServerCore::SeparateSentence(int32_t id, std::span<char> text, int32_t options,
                                     int32_t* length) {
  return Switched(id, [&](ClientSession&) {
    // An empty span goes on as null with capacity 0 instead of being refused, and it skips the NUL
    // check below.
    if (text.empty()) return layer_.TS_separatesentence(id, nullptr, 0, length);
    // The engine reads the text up to its NUL and writes back within capacity.
    if (std::memchr(text.data(), '\0', text.size()) == nullptr)
      return status::kBadArgument;
    // options is passed as the size beside text.size(), so the engine gets the room both allow.
    // With options 100 and a 64-byte text, it gets at most 64.
    return layer_.TS_separatesentence(id, text.data(), Capacity(options, text.size()),
                                      length);
  });
}

int32_t ServerCore::ChgSysFt(int32_t id, const char* path) {
  return Switched(id, [&](ClientSession&) { return layer_.TS_chgsysft(id, path); });
}

// EdtToText takes no id, so no session is involved. It needs only a free engine, and the layer
// accepts only paths that IsPeerPath approves.
int32_t ServerCore::EdtToText(const char* edit_file, const char* text_file) {
  Call call(*this);
  if (EngineFree() < 0) return status::kEngineBusy;
  return layer_.TS_edttotext(edit_file, text_file);
}

int32_t ServerCore::open_sessions() {
  Call call(*this);
  // in_use_count_ is read while a Call is held, as in the other methods that bypass the switch.
  return in_use_count_;
}
