// Bringing the translation state into line with a translation (or a source
// text) that the user corrected, and learning the words the user corrected.
//
// SetInfo restores a sentence's state; when the texts given with it differ
// from the state's, the stored and the given texts are aligned (source by
// words, translation by syllables) and the spans of the stored words and
// output items become edit scripts.  The scripts are then replayed on the
// unit tree when the words survived the edit, or a one-unit state is rebuilt
// from them (with the words that could be placed, or with none), so that the
// next GetInfo and the word operations work on the corrected text.
//
// While the scripts are replayed, the words whose translation the user
// rewrote (and whose source stayed) are noted; LearnCorrectedWords then
// writes each of them to the learning dictionary with the new translation,
// when translations are learnt, so that the next sentence with the word uses
// it.

#ifndef VELL_ENGINE_LEARNING_CORRECTION_H_
#define VELL_ENGINE_LEARNING_CORRECTION_H_

#include <cstdint>

#include "engine/learning/text_alignment.h"
#include "engine/text/segment_table.h"
#include "engine/units/unit_walks.h"
#include "lexicon/base/status.h"

// The spans of the stored words or items, sorted and without repeats.
struct LearnSpanList {
  int32_t count;
  UnitSpan spans[kMaxWalkSpans];
};

// An edit script over one of the lists.
struct LearnEditScript {
  int32_t count;
  EditRecord records[kMaxEditRecords];
};

// The largest state a rebuild may make.
inline constexpr int32_t kMaxRebuiltState = 308494;

// Aligns the state with |source| and the corrected |translation| (the
// segment table is the one SetInfo received; |reserved| is not read).
// 0, or: -1 when memory is short or the spans of the state overlap;
// status::kBadArgument without a text; the status of the rebuild that runs
// when nothing better can be done.
Status LearnFromCorrection(const char* source, const char* translation,
                           const SegmentTable* table, void* reserved);

// The current unit's stored source and whole output text, and the sorted
// spans of its words (source side) and items (output side).  The header's
// edit flag, or -1 when the spans cannot be collected or overlap.
Status BuildSpanLists(const char** source, const char** output,
                      LearnSpanList* source_spans, LearnSpanList* output_spans);
// The edit script of |spans| from |stored| to |given|, in place of the spans;
// the alignment's difference count or -1.
Status BuildSourceScript(const char* stored, const char* given,
                         const LearnSpanList& spans, LearnEditScript* script);
Status BuildOutputScript(const char* stored, const char* edited,
                         const LearnSpanList& spans, LearnEditScript* script);

// Replay (0), rebuild with the scripts (1) or rebuild without them (-1).
int32_t ClassifyEditScripts(const LearnEditScript& source_script,
                            const LearnEditScript& output_script,
                            const SegmentTable* table, const char* translation);

// Brings the state into line by the scripts: |sum| is the edit flag plus the
// two difference counts (0 replays at once).  0 or the status of the rebuild
// that stands in for a failed replay.
Status ReplayLearnEdits(int32_t sum, const char* source, const char* translation,
                        const SegmentTable* table, const LearnEditScript* source_script,
                        const LearnEditScript* output_script, void* reserved);
Status ReplaySourceScript(const LearnEditScript& script);
Status ReplayOutputScript(const LearnEditScript& script, const char* translation);
// A state of one unit over |source| and |translation|, with a word per kept
// source record and an item per kept output record (none without scripts).
// 0; status::kNoRoom when it would pass kMaxRebuiltState.
Status RebuildFromScripts(const char* source, const char* translation,
                          const LearnEditScript* source_script,
                          const LearnEditScript* output_script);

// Writes the corrections noted by the last replay to the learning dictionary
// (when translations are learnt) and forgets them.  The number of words
// learnt, or a negative status of the learning dictionary.
Status LearnCorrectedWords();
// The number of corrections noted and not yet learnt.
int32_t PendingCorrections();

#endif  // VELL_ENGINE_LEARNING_CORRECTION_H_
