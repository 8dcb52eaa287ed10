// Status codes of the engine, the lexicon and the translation server.
//
// 0 or a count means success; a negative value names the failure.  The values
// cross the automation boundary and the client maps them to messages, so they
// never change.  Families:
//   -100s    sessions and communication with the server
//   -1000s   memory, arguments, capacities
//   -2000s   files
//   -3000s   translation stopped or timed out, records that disagree with tables
//   -4000s   units, buffers and dictionaries
//   -10000s  dictionary entry text

#ifndef VELL_LEXICON_BASE_STATUS_H_
#define VELL_LEXICON_BASE_STATUS_H_

#include <cstdint>

using Status = int32_t;

namespace status {

inline constexpr Status kOk = 0;

// Sessions and communication.
inline constexpr Status kEngineInitFailed = -101;
inline constexpr Status kCommBufferTooSmall = -102;
inline constexpr Status kCommArgumentMismatch = -103;
inline constexpr Status kEngineBusy = -104;
inline constexpr Status kCommFunctionMismatch = -105;
inline constexpr Status kCommNoMemory = -106;
inline constexpr Status kCommBadFunction = -107;
inline constexpr Status kCommOther = -110;
inline constexpr Status kCannotConnect = -111;
inline constexpr Status kConnectFailed = -112;
inline constexpr Status kCommUnknownExtension = -113;

// Memory, arguments and capacities.
inline constexpr Status kNoMemory = -1000;
inline constexpr Status kBadArgument = -1001;  // also a bad position or session id
inline constexpr Status kNoRoom = -1002;
inline constexpr Status kNoProgress = -1003;      // no progress, or a broken structure
inline constexpr Status kNotInitialized = -1004;  // also a keyed-file slot not open
inline constexpr Status kNoHandle = -1005;
inline constexpr Status kUnknownHost = -1006;
inline constexpr Status kBadPlug = -1007;
inline constexpr Status kCannotFork = -1008;
inline constexpr Status kCannotDuplicate = -1009;
inline constexpr Status kDiskFull = -1010;
inline constexpr Status kBadHandle = -1011;
inline constexpr Status kNoEquivalent = -1012;

// Files.
inline constexpr Status kCannotOpen = -2000;
inline constexpr Status kCloseFailed = -2001;
inline constexpr Status kShortRead = -2002;
inline constexpr Status kSeekFailed = -2003;
inline constexpr Status kShortWrite = -2004;
inline constexpr Status kFileLocked = -2005;
inline constexpr Status kLockFailed = -2006;
inline constexpr Status kSocketBind = -2007;
inline constexpr Status kSocketConnect = -2008;
inline constexpr Status kSocketConnectError = -2009;
inline constexpr Status kSocketName = -2010;
inline constexpr Status kCannotOpenPipe = -2011;
inline constexpr Status kTempFile = -2012;
inline constexpr Status kNameTooLong = -2013;
inline constexpr Status kNoDictResource = -2014;
inline constexpr Status kRenameFailed = -2015;
inline constexpr Status kDeleteFailed = -2016;
inline constexpr Status kWrongFileKind = -2017;

// Translation stopped or timed out; data that disagrees with its tables.
inline constexpr Status kBusyTimeout = -3000;
inline constexpr Status kStopped = -3001;
inline constexpr Status kBadRecord = -3002;  // record or state disagrees with its tables
inline constexpr Status kBadVersion = -3003;

// The dictionary record of a reading is missing or does not pass validation.
inline constexpr Status kRecordMissing = -9998;

// Units, buffers and dictionaries.
inline constexpr Status kTextTooLong = -4000;  // also an output buffer too small
inline constexpr Status kBadRange = -4001;
inline constexpr Status kResultMismatch = -4002;
inline constexpr Status kInfoMismatch = -4003;
inline constexpr Status kNotTranslated = -4004;  // no current unit
inline constexpr Status kTemplateUnmatched = -4005;
inline constexpr Status kTemplateSyntax = -4006;
inline constexpr Status kWordTooLong = -4007;
inline constexpr Status kTooManyTemplateTags = -4008;
inline constexpr Status kSystemDictError = -4010;
inline constexpr Status kUserDictError = -4011;
inline constexpr Status kLearnDictError = -4012;
inline constexpr Status kTermDictError = -4013;
inline constexpr Status kTermDictAsUser = -4014;
inline constexpr Status kOldUserDict = -4015;
inline constexpr Status kEntryAbsent = -4016;
// The dictionary record of a chosen equivalent cannot be read.
inline constexpr Status kWordRecordMissing = -4017;
// Words are to be stored and no writable user dictionary is open.
inline constexpr Status kNoWritableDict = -4018;
// The n-th record of a SetDictName list (from 0) that could not be opened.
inline constexpr Status kDictListFailedBase = -4020;
inline constexpr Status DictListFailed(int n) { return kDictListFailedBase - n; }
// A queued translation that could not start.
inline constexpr Status kTranNotStarted = -4040;

// Dictionary entry text.
inline constexpr Status kEntryBadPos = -10000;
inline constexpr Status kEntryBadKoreanForm = -10001;
inline constexpr Status kEntryBadKoreanFormText = -10002;
inline constexpr Status kEntryBadSituation = -10003;
inline constexpr Status kEntryBadFeature = -10004;
inline constexpr Status kEntryNotPreposition = -10005;
inline constexpr Status kEntryBadFlag = -10006;
inline constexpr Status kEntryBadIrregular = -10007;
inline constexpr Status kEntryBadFormat = -10008;
inline constexpr Status kEntryEmpty = -10009;  // an empty or comment line
// The irregular forms do not match the inflection codes that take them.
inline constexpr Status kEntryIrregularCount = -10012;
// Particle words missing where the frame needs them, empty, or unknown.
inline constexpr Status kEntryBadParticle = -10013;
// An empty headword, or one that is a lone quote character.
inline constexpr Status kEntryBadHeadword = -10014;
// An added line with no translation, no flag letters and no case translation.
inline constexpr Status kEntryNoTranslation = -10015;
// The sense is already in the entry.
inline constexpr Status kEntryDuplicate = -10016;
// A keyed store's record directory entry that no key refers to any more.
inline constexpr Status kDirEntryUnused = -10100;

}  // namespace status

#endif  // VELL_LEXICON_BASE_STATUS_H_
