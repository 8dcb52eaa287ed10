// Saving a bilingual document to a translation document file and loading one,
// in the order of blocks that the file fixes: the two settings records, the
// work file's chunk index and chunk text, then every sentence with its
// texts, its SentenceInfo, its packed spans and its translation data.
//
// The settings records belong to the program's settings; here they are bytes
// that the caller packs before saving and applies after loading.  A saved
// word list carries the number that reading the document back gives it (its
// place among the document's lists), so that a document saved, loaded and
// saved again is the same file byte for byte.

#ifndef VELL_CLIENT_EDITOR_MODEL_TRAN_DOCUMENT_H_
#define VELL_CLIENT_EDITOR_MODEL_TRAN_DOCUMENT_H_

#include <cstdint>
#include <string>

class MarkedSpanList;
class TextStore;

struct TranDocSettings {
  std::string translation;  // the translation settings record
  std::string dictionary;   // the dictionary settings record
};

// Saves the sentences |first| (0 = 1) to |last| (capped at the last one) of
// |store| (its work file, when attached, gives the
// chunks and each sentence's data and packed spans; a sentence flagged as
// changed has its spans packed afresh from |spans|).  0, or the negative
// status of the failure, in which case the file at |path| is as it was.
// |spansDropped| (may be null) counts the sentences whose spans could not
// all be packed and were written without the rest.
int SaveTranDocument(const char* path, TextStore* store, MarkedSpanList* spans,
                     uint8_t mode, const TranDocSettings& settings, int* spansDropped,
                     uint32_t first = 0, uint32_t last = UINT32_MAX);

// Loads the document's sentences after sentence |at| of |store|, its chunks
// into the store's work file and its spans through |spans|.  The number of
// sentences read, or the negative status of the failure, in which case the
// sentences read so far are taken out again and the work file's chunks,
// |mode| and |settings| are left as they were.
int LoadTranDocument(const char* path, TextStore* store, MarkedSpanList* spans,
                     uint32_t at, uint8_t* mode, TranDocSettings* settings);

// Reads the whole document at |path| as LoadTranDocument would into an empty
// store made with |flags|, and keeps nothing: the number of sentences it
// holds, or the status its loading would fail with (the page markup's blocks
// aside, which only a work file takes).  A program checks a document this
// way before it lets go of the one that is open.
int CheckTranDocument(const char* path, uint16_t flags);

#endif  // VELL_CLIENT_EDITOR_MODEL_TRAN_DOCUMENT_H_
