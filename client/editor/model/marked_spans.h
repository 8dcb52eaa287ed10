// Marked spans: phrases that the user (or the HTML reader) marks within a
// sentence, each a run of source cells with a kind (0 to 7) and optionally a
// word (for an HTML document, the inline tag that the run carried).
//
// The marks live on the cells of the TextStore.  Two layers can overlap:
// layer 1 (outer) and layer 2 (inside a layer-1 span).
//
//   attribute 0x0400 / 0x0800   the cell belongs to a layer-1 / layer-2 span
//   attribute 0x1000 / 0x2000   that span has kind 1 ("no translation")
//   attribute 0x4000 / 0x8000   that span has a word
//   user bits 0-2 and 3-7       layer-1 kind and number (1 to 31)
//   user bits 8-10 and 11-15    layer-2 kind and number
//
// On translation cells a number is that of the source span they translate.
// MarkedSpanList turns the marks of one sentence into a list of spans and
// back, packs the list with the sentence's word list (PackedSpans, kept in
// the work file and the document file), builds the span tables that go to
// the translation server, and merges word lists when sentences are joined.
//
// PackedSpans, little-endian: size u16 (the whole block), count u16 (0 to
// 31), wordList u16 (nonzero when a list follows), count MarkedSpan records
// of six u16, then the list: u16 wordCount, u16 length of each word, then
// the words, each NUL-terminated after its length and beginning with one
// flag character.  Everything read from a block is checked before use.

#ifndef VELL_CLIENT_EDITOR_MODEL_MARKED_SPANS_H_
#define VELL_CLIENT_EDITOR_MODEL_MARKED_SPANS_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/editor/model/cell_string.h"

class TextStore;

struct MarkedSpan {
  uint16_t kind = 0;
  uint16_t word = 0;  // number of the span's word in the word list; 0 none
  uint16_t sourceFirst = 0;
  uint16_t sourceLast = 0;
  uint16_t translationFirst = 0;  // 0xFFFF not known, 0 not found
  uint16_t translationLast = 0;
};
static_assert(sizeof(MarkedSpan) == 12);

// Span numbers have five bits: at most 31 spans, and 31 words, a sentence.
inline constexpr int kMaxSpans = 31;
inline constexpr int kSpanPlaces = 32;
inline constexpr uint16_t kSpanNotKnown = 0xFFFF;
inline constexpr uint32_t kPackedHeadBytes = 6;
inline constexpr uint32_t kPackedSpanBytes = 12;
inline constexpr uint32_t kMaxPackedBytes = 0xFFFF;
// A span table: count, then phrase code, first and last byte offset of each.
inline constexpr int kSpanTableWords = 1 + 3 * kSpanPlaces;

// The attribute and user bits of the marks.
inline constexpr uint16_t kMarkLayer1 = 0x0400;
inline constexpr uint16_t kMarkLayer2 = 0x0800;
inline constexpr uint16_t kMarkLayers = kMarkLayer1 | kMarkLayer2;
inline constexpr uint16_t kMarkLayer1Kind1 = 0x1000;
inline constexpr uint16_t kMarkLayer2Kind1 = 0x2000;
inline constexpr uint16_t kMarkLayer1Word = 0x4000;
inline constexpr uint16_t kMarkLayer2Word = 0x8000;

// The phrase code that the translation server knows a span kind by.
uint16_t SpanKindToPhraseCode(uint16_t kind);

// The size in bytes of the word list at |bytes| when it is well formed and
// exactly |size| bytes long, else -1.
int CheckWordList(const uint8_t* bytes, uint32_t size);

// The word lists of all sentences of one window, addressed by number (from
// 1).  Lists are never removed while the window lives.
class WordListStore {
 public:
  WordListStore() = default;
  ~WordListStore();
  WordListStore(const WordListStore&) = delete;
  WordListStore& operator=(const WordListStore&) = delete;

  // The new list's number; -1 for a malformed list, -1000 without memory.
  int StoreWordList(const uint8_t* bytes, uint32_t size);
  const uint8_t* List(uint16_t number, uint32_t* size) const;
  int WordCount(uint16_t number) const;
  // Word k (from 1) of the list: its bytes (the flag character first) and
  // length; nullptr when there is no such word.
  const char* Word(uint16_t number, int k, uint16_t* length) const;
  uint16_t count() const { return count_; }

 private:
  uint16_t count_ = 0;
  uint16_t indexCapacity_ = 0;
  uint32_t* offsets_ = nullptr;
  uint32_t poolUsed_ = 0;
  uint32_t poolCapacity_ = 0;
  uint8_t* pool_ = nullptr;
};

// An inline tag of an HTML sentence, as the page text library takes it out
// of the text: the byte range of the plain text that it encloses (|first|
// up to but without |end|) and its text (the kind character first).
struct InlineTag {
  uint32_t first = 0;
  uint32_t end = 0;
  const char* text = nullptr;
};

class MarkedSpanList {
 public:
  MarkedSpanList(TextStore* store, uint16_t flags, void* window = nullptr);
  ~MarkedSpanList();
  MarkedSpanList(const MarkedSpanList&) = delete;
  MarkedSpanList& operator=(const MarkedSpanList&) = delete;

  // Forgets the window and the store and frees the word store.
  void Clear();
  void Reset();
  // Sentence n's source marks into the list: the count, or -999 when there
  // are more than 31 spans (the first 31 are kept).
  int CollectSpans(uint32_t n);
  int FindTranslationSpans(uint32_t n);
  // PackedSpans into |buffer| of |capacity| bytes; *size 0 for no spans and
  // no list.  -1 when the list is not sentence n's; kBufferTooSmall when the
  // block would not fit (or pass 65535 bytes).
  int Pack(uint32_t n, uint16_t* size, uint8_t* buffer, uint32_t capacity);
  // The count of spans, 0 for a block below 6 bytes, -1 for a block that
  // does not hold together, -1000 when its list cannot be stored.
  int Unpack(uint32_t n, uint32_t size, const uint8_t* buffer);
  int ApplySpans(uint32_t n);
  // Collect, find, pack; -999 (the first 31 packed) when there were more.
  int SaveSentence(uint32_t n, uint16_t* size, uint8_t* buffer, uint32_t capacity);
  int LoadSentence(uint32_t n, uint32_t size, const uint8_t* buffer);
  // Tables of kSpanTableWords words; either may be null.
  int GetSourceSpans(uint32_t n, uint16_t* table);
  int GetSpanTable(uint32_t n, uint16_t* sourceTable, uint16_t* translationTable);
  int SetSpanTable(uint32_t n, const uint16_t* table);
  int LoadSpanTable(uint32_t n, const uint16_t* table, uint16_t* size, uint8_t* buffer,
                    uint32_t capacity);
  int LoadPackedAndTable(uint32_t n, uint32_t size, const uint8_t* buffer,
                         uint16_t* sourceTable, uint16_t* translationTable);
  // Fills |cells| from |plainText| and marks a span for each tag (a tag
  // inside another's range becomes a layer-2 span), storing the tags' texts
  // as a new word list (wordList()).  0; -1 for tags nested three deep;
  // -999 for more than 31 tags, of which the first 31 are kept.
  int LoadHtmlSentence(const char* plainText, const InlineTag* tags, int tagCount,
                       CellString* cells);
  // The tags to put back when sentence n's side is written as HTML: for each
  // span with a word, its text and the byte range it covers on that side.
  // The texts point into the word store.  The count, 0 without a word list.
  int CollectHtmlTags(uint32_t n, uint16_t side, InlineTag* tags, int capacity);
  // Word k of sentence n's list: 1 when it begins with '*', else 0; the text
  // after that character up to a tab into |word|, after the tab into
  // |second|.  0 without a list or such a word; kBufferTooSmall (nothing
  // written) when a text does not fit its buffer.
  int GetSpanWord(uint32_t n, int k, char* word, size_t wordCapacity, char* second,
                  size_t secondCapacity);
  int GetSpanValue(uint32_t n, int k);
  int Repack(uint32_t n, uint16_t* size, uint8_t* buffer, uint32_t capacity);
  // A new list of listA's words then listB's, with the span numbers in
  // |cells| (the second sentence's translation) moved past listA's; listB
  // or listA when the other has no words; -1 for more than 31 words.
  int JoinWordLists(uint16_t listA, uint16_t listB, CellString* cells);
  int StoreWordList(const uint8_t* bytes, uint32_t size);
  int WordCount(uint16_t list) const;
  // Adds |by| to every span number of |cells| (numbers that would pass 31
  // stay as they are).
  static void RenumberSpans(CellString* cells, int by);

  uint16_t flags() const { return flags_; }
  void* window() const { return window_; }
  uint32_t sentence() const { return sentence_; }
  uint16_t count() const { return count_; }
  uint16_t wordList() const { return wordList_; }
  const MarkedSpan* spans() const { return spans_; }
  const WordListStore* words() const { return words_.get(); }

 private:
  bool AddSpan(const MarkedSpan& span);
  WordListStore* Words();

  uint16_t flags_;
  uint32_t sentence_ = 0;
  void* window_;
  TextStore* store_;
  uint16_t count_ = 0;
  uint16_t wordList_ = 0;
  MarkedSpan spans_[kSpanPlaces];
  std::unique_ptr<WordListStore> words_;
};

#endif  // VELL_CLIENT_EDITOR_MODEL_MARKED_SPANS_H_
