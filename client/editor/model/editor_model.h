// The text model of one edit window, wired together: its TextStore, the
// work file that keeps each sentence's extra data and the page markup, and
// the span list that works on the store's marks.

#ifndef VELL_CLIENT_EDITOR_MODEL_EDITOR_MODEL_H_
#define VELL_CLIENT_EDITOR_MODEL_EDITOR_MODEL_H_

#include <cstdint>

#include "client/editor/model/marked_spans.h"
#include "client/editor/model/text_store.h"
#include "client/editor/model/work_file.h"

struct EditorModel {
  // |flags| is the window's creation flags word; |number| names the work
  // file (the window passes its server client id).  Without a work file
  // (work null) the store keeps no extra data.
  EditorModel(uint16_t flags, uint32_t number, bool withChunkIndex = true)
      : store(flags), spans(&store, flags), work(WorkFileCreate(number, withChunkIndex)) {
    store.AttachWorkFile(work);
    store.AttachSpanList(&spans);
  }
  ~EditorModel() { WorkFileClose(work); }
  EditorModel(const EditorModel&) = delete;
  EditorModel& operator=(const EditorModel&) = delete;

  TextStore store;
  MarkedSpanList spans;
  WorkFile* work;
};

#endif  // VELL_CLIENT_EDITOR_MODEL_EDITOR_MODEL_H_
