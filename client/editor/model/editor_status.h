// Status codes of the editor's text model and its files.
//
// 0 or a count means success, a negative value names the failure.  The
// containers answer -1 for "missing member, out of range or nothing to do"
// and the document limits with -100 to -102; the files use the main
// program's file codes, which the message table turns into texts.

#ifndef VELL_CLIENT_EDITOR_MODEL_EDITOR_STATUS_H_
#define VELL_CLIENT_EDITOR_MODEL_EDITOR_STATUS_H_

namespace editor_status {

inline constexpr int kOk = 0;
inline constexpr int kFailed = -1;

// Document limits of the bilingual kinds.
inline constexpr int kSideTooLong = -100;       // a side over 1024 bytes
inline constexpr int kTooManySentences = -101;  // over 9999 sentences
inline constexpr int kSideStorageFull = -102;   // a side's cell storage full
// More marked spans, or more words, than a sentence can number.
inline constexpr int kSpanLimit = -999;

inline constexpr int kNoMemory = -1000;
inline constexpr int kBadArgument = -1001;
inline constexpr int kBufferTooSmall = -1002;

inline constexpr int kOpenFailed = -2000;
inline constexpr int kCloseFailed = -2001;
inline constexpr int kReadFailed = -2002;  // also a bad header or a bad record
inline constexpr int kSeekFailed = -2003;
inline constexpr int kWriteFailed = -2004;

// A document file of a format version this program does not know.
inline constexpr int kBadVersion = -9998;

}  // namespace editor_status

#endif  // VELL_CLIENT_EDITOR_MODEL_EDITOR_STATUS_H_
