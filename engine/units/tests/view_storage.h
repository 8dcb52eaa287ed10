// Storage for a hand-built SentenceResult in tests: its output text, words,
// items, case slots and byte area, with the view's rooms set to the arrays'
// sizes.

#ifndef VELL_ENGINE_UNITS_TESTS_VIEW_STORAGE_H_
#define VELL_ENGINE_UNITS_TESTS_VIEW_STORAGE_H_

#include <cstdint>

#include "engine/units/sentence_result.h"

template <int Words, int Items, int Entries, int Bytes>
struct ViewStorage {
  // Empties the arrays and the view, and points the view at them.
  void Reset() {
    *this = ViewStorage{};
    view.output = output;
    view.words = words;
    view.items = items;
    view.entries = entries;
    view.bytes = bytes;
    view.word_room = Words;
    view.item_room = Items;
    view.entry_room = Entries;
    view.byte_room = Bytes;
  }

  char output[kTextBufferSize] = {};
  TranWord words[Words] = {};
  OutputItem items[Items] = {};
  CaseSlot entries[Entries] = {};
  uint8_t bytes[Bytes] = {};
  SentenceResult view = {};
};

#endif  // VELL_ENGINE_UNITS_TESTS_VIEW_STORAGE_H_
