// The texts vellsrv shows.

#ifndef VELL_SERVER_APP_SERVER_TEXTS_H_
#define VELL_SERVER_APP_SERVER_TEXTS_H_

namespace server_texts {

inline constexpr char kAppName[] = "vellsrv";
inline constexpr char kCreateTranThreadFailed[] = "CreateTranThread Failed!";
inline constexpr char kInitError[] = "TS_init error!";
inline constexpr char kSetDicNameError[] = "TS_setdicname error!";
inline constexpr char kSetModeError[] = "TS_setmode error!";
inline constexpr char kTranslateSimpleError[] = "TS_translatesimple error!";
// What the test command puts between a text and its translation.
inline constexpr char kTestSeparator[] = "------";
// The dictionary list and the mode of the test command: the user
// dictionary for %1 and the learning dictionary for %2, both in the folder
// DICT of the dictionary folder under the names below.  Dictionaries kept
// under the names of earlier versions are read where they are.
inline constexpr char kTestDictList[] = "\tW%1\tS\tL%2";
inline constexpr char kTestUserDict[] = "user";
inline constexpr char kTestLearnDict[] = "learn";
inline constexpr char kOldTestUserDict[] = "ユーザ";
inline constexpr char kOldTestLearnDict[] = "学習";
inline constexpr char kTestMode[] = "WPIK/0000000000000000000000060";
// In place of the failed start of the automation library.
inline constexpr char kNoSessionBus[] = "세션 버스에 연결할 수 없습니다.";
inline constexpr char kNameTaken[] =
    "다른 vellsrv가 이미 VavOvaZA.Document.k를 제공하고 있습니다.";
inline constexpr char kNotCp949[] = "이 글자들은 번역할 수 없습니다 (CP949에 없는 글자).";
inline constexpr char kReady[] = "준비";
inline constexpr char kUntitled[] = "제목 없음";

}  // namespace server_texts

#endif  // VELL_SERVER_APP_SERVER_TEXTS_H_
