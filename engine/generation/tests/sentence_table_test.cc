// English sentences through the whole engine (EngTranslateSimple on the built
// dictionary folder), with the Korean the team expects of each: statements,
// questions and imperatives, tense, aspect, modals and negation, questions
// with wh-words, numbers and proper nouns.  Every row must come out as
// written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "platform/text_encoding.h"

namespace {

struct Row {
  const char* english;
  const char* korean;
};

const Row kTable[] = {
    // Statements, objects and complements.
    {"I love you.", "나는 너를 사랑한다."},
    {"She gave the boy a book.", "그녀는 소년에게 책을 줬다."},
    {"He is a teacher.", "그는 선생님이다."},
    {"He showed me the way.", "그는 나에게 길을 보여 줬다."},
    {"She became a teacher.", "그녀는 선생님이 되었다."},
    {"The big dog is happy.", "큰 개는 행복하다."},
    {"Korea is a beautiful country.", "한국은 아름다운 나라이다."},
    {"Seoul is the capital of Korea.", "서울은 한국의 수도이다."},
    {"The sun rises in the east.", "해는 동쪽에서 뜬다."},
    {"He runs fast.", "그는 빨리 달린다."},
    {"Birds fly.", "새는 난다."},
    {"The weather is very cold today.", "날씨는 오늘 매우 춥다."},
    {"My father works in a bank.", "내 아버지는 은행에서 일한다."},
    {"I bought a new car.", "나는 새 자동차를 샀다."},
    {"We went to the beach by bus.", "우리는 버스로 해변에 갔다."},
    // An indefinite subject brings something new: 이/가, after the place it
    // is in; there is: 있다.
    {"A dog is in the garden.", "정원에 개가 있다."},
    {"The dog is in the garden.", "개는 정원에 있다."},
    {"There was a village.", "마을이 있었다."},
    // A kind that a noun defines is the topic of its definition.
    {"A dog is an animal.", "개는 동물이다."},
    {"A file is a collection of data.", "파일은 데이터의 모음이다."},
    // A thing or creature seen doing something now is news: 이/가; a
    // pronoun, a name, and a doer with an object stay the topic.
    {"The dog is barking.", "개가 짖고 있다."},
    {"The water is boiling.", "물이 끓고 있다."},
    {"The birds are singing in the tree.", "새가 나무에서 노래하고 있다."},
    {"The boy is reading a book.", "소년은 책을 읽고 있다."},
    {"He is sleeping.", "그는 자고 있다."},
    {"Mina is sleeping.", "미나는 자고 있다."},
    // Questions.
    {"Did you see him?", "너는 그를 보았는가?"},
    {"Is he happy?", "그는 행복한가?"},
    {"Can you help me?", "나를 도와 줄 수 있는가?"},
    {"What do you want?", "너는 무엇을 원하는가?"},
    {"Where do you live?", "너는 어디에 사는가?"},
    {"Why are you sad?", "너는 왜 슬픈가?"},
    {"Who is that man?", "저 남자는 누구인가?"},
    {"Who wrote this letter?", "누가 이 편지를 썼는가?"},
    {"Which book do you want?", "너는 어느 책을 원하는가?"},
    // "when" that opens a question asks the time (언제); opening a clause it
    // stays the conjunction.
    {"When did you arrive?", "너는 언제 도착했는가?"},
    {"When does the train leave?", "기차는 언제 떠나는가?"},
    {"When the program exits, the cache is cleared.",
     "프로그램이 종료하면 캐시가 지워진다."},
    // An adverb of manner or repetition said after the object stays after
    // it, right before the verb; one said before the verb keeps its place.
    {"Read the license carefully.", "라이선스를 주의 깊게 읽어라."},
    {"The central bank raised interest rates again.", "중앙은행은 금리를 다시 올렸다."},
    {"They played soccer yesterday.", "그들은 어제 축구를 했다."},
    // Imperatives.
    {"Open the door.", "문을 열어라."},
    {"Do not open the window.", "창문을 열지 마라."},
    {"Please close the door.", "문을 닫아라."},
    // Tense and aspect.
    {"I ate an apple.", "나는 사과를 먹었다."},
    {"I am eating an apple.", "나는 사과를 먹고 있다."},
    {"I was eating an apple.", "나는 사과를 먹고 있었다."},
    {"I have eaten the apple.", "나는 사과를 먹었다."},
    {"He has finished his work.", "그는 일을 끝냈다."},
    {"She is reading a book.", "그녀는 책을 읽고 있다."},
    {"She will come tomorrow.", "그녀는 내일 올 것이다."},
    // "used to" is a habit of the past, "be going to" what is about to
    // happen; "used" of a passive and "going" to a place stay verbs.
    {"He used to live in Seoul.", "그는 서울에 살곤 했다."},
    {"I am going to buy a car.", "나는 자동차를 살 것이다."},
    {"We were going to leave.", "우리는 떠날 것이었다."},
    {"The tool was used to compress the files.",
     "도구는 파일을 압축하기 위해 사용되었다."},
    {"He is going to school.", "그는 학교에 가고 있다."},
    {"The window was broken by the boy.", "창문은 소년에 의해 깨졌다."},
    {"He reads a newspaper every morning.", "그는 매일 아침 신문을 읽는다."},
    // A passive whose entry names no passive suffix takes the productive one.
    {"The meeting was postponed.", "회의는 연기되었다."},
    // A passive's subject keeps its own particle where the verb's frame
    // gives its second object 에게.
    {"The letter was sent to him.", "편지는 그에게 보내졌다."},
    // A participle of an intransitive sense has no passive to make.
    {"The door was closed.", "문은 닫혔다."},
    {"She was tired.", "그녀는 피곤했다."},
    // A passive keeps its verb before the complement of what it was done
    // to: a state said with -게, a participle's state with 채로, a noun or a
    // colour with 으로.
    {"The wall was painted white.", "벽은 하얗게 칠해졌다."},
    {"The fence was painted green.", "울타리는 초록색으로 칠해졌다."},
    {"The car was kept clean.", "자동차는 깨끗하게 유지되었다."},
    {"She was elected mayor.", "그녀는 시장으로 선출되었다."},
    {"She was elected mayor in 2019.", "그녀는 2019년에 시장으로 선출되었다."},
    {"The cup was found broken.", "컵은 깨진 채로 발견되었다."},
    // What is made so becomes so.
    {"The file is made available.", "파일은 이용할 수 있다."},
    // The passive of giving or telling that keeps its object says what its
    // subject received.
    {"The girl was given a doll.", "소녀는 인형을 받았다."},
    {"He was told a story.", "그는 이야기를 들었다."},
    {"We were offered a discount.", "우리는 할인을 제공받았다."},
    {"The students were taught English.", "학생들은 영어를 배웠다."},
    {"The book was given to her.", "책은 그녀에게 주어졌다."},
    // The passive takes a transitive sense: what was done to the thing.
    {"The chair was moved.", "의자는 옮겨졌다."},
    {"The old factory will be turned into a hotel.", "오래된 공장은 호텔로 바뀔 것이다."},
    {"They turned the garage into a studio.", "그들은 차고를 작업실로 바꿨다."},
    // The doer named after initials keeps 에 의해, whatever the last
    // word reads as alone.
    {"The fix was sent by A.B. Ma.", "수정은 A.B. Ma에 의해 보내졌다."},
    // Data recovered is restored (복구되다); what does not dissolve is
    // 녹지 않는, a verb of action negated.
    {"The lost files were recovered.", "사라진 파일은 복구되었다."},
    {"An insoluble salt is used.", "녹지 않는 소금이 사용된다."},
    // Damage leaves a lasting state: said of a thing in the present with no
    // doer, it is that state (손상되어 있다); a doer makes it the change.
    {"The file is corrupted.", "파일은 손상되어 있다."},
    {"The files were damaged by the fire.", "파일은 불에 의해 손상되었다."},
    // Doers counted or named by a quantity keep 에 의해; a bare noun after
    // "by" is a means.
    {"The library is used by many programs.",
     "라이브러리는 많은 프로그램에 의해 사용된다."},
    {"The letter was written by hand.", "편지는 손으로 쓰였다."},
    // Verbs whose passive is a verb of its own: one hurt (다치다), a thing
    // based on another (기반하다).
    {"Nobody was injured in the fire.", "아무도 불에 다치지 않았다."},
    {"The design is based on an old idea.", "설계는 오래된 생각에 기반한다."},
    // A person is set free, memory is freed, a product brought out.
    {"The hostages were released.", "인질들은 석방되었다."},
    {"The police released the suspect.", "경찰은 용의자를 석방했다."},
    {"The memory is released.", "메모리는 해제된다."},
    {"The company released a new phone.", "회사는 새 전화를 출시했다."},
    // What one is made, one becomes; a time kept after the passive is when
    // it was done.
    {"She was made a partner.", "그녀는 동반자가 되었다."},
    {"The logs are rotated every day.", "로그는 매일 회전된다."},
    {"The logs were deleted last week.", "로그는 지난주에 삭제되었다."},
    // A 하다 verb whose noun ends in 지 or 되 makes its passive with 되다.
    {"The settings are maintained by the server.", "설정은 서버에 의해 유지된다."},
    {"The old value is kept.", "오래된 값은 유지된다."},
    // Modals.
    {"I can swim.", "나는 수영할 수 있다."},
    {"You must study.", "너는 공부해야 한다."},
    {"He may come.", "그는 올 수 있다."},
    {"You may not copy this book.", "너는 이 책을 복사할 수 없다."},
    {"You should read this book.", "너는 이 책을 읽어야 한다."},
    {"We will stay home.", "우리는 집에 머무를 것이다."},
    // Negation.
    {"I do not like coffee.", "나는 커피를 좋아하지 않는다."},
    {"He did not go to school.", "그는 학교에 가지 않았다."},
    {"She is not a doctor.", "그녀는 의사가 아니다."},
    {"She never eats meat.", "그녀는 결코 고기를 먹지 않는다."},
    {"They cannot come.", "그들은 올 수 없다."},
    {"He does not eat meat.", "그는 고기를 먹지 않는다."},
    // Clauses.
    {"The man who came is my friend.", "온 남자는 나의 친구이다."},
    // A relative clause with its own subject whose verb is spelt alike in the
    // present and the past tells of something done; "reads" is present.
    {"The book that I read was good.", "내가 읽은 책은 좋았다."},
    {"The files that you put in the folder are deleted.",
     "네가 폴더에 넣은 파일은 삭제된다."},
    {"The book that he reads is long.", "그가 읽는 책은 길다."},
    // From a person is 에게서, from a place or a machine 에서.
    {"The recipient receives a license from the author.",
     "수령자는 저작자에게서 라이선스를 받는다."},
    {"The students learn from the teacher.", "학생들은 선생님에게서 배운다."},
    {"Download the file from the server.", "서버에서 파일을 내려받아라."},
    {"He came from Seoul.", "그는 서울에서 왔다."},
    // The hearer as the subject of a clause, 네가 as 내가 (not 너가).
    {"The book that you bought is red.", "네가 산 책은 빨갛다."},
    {"I want to go home.", "나는 집에 가고 싶다."},
    {"He went to school to buy milk.", "그는 우유를 사러 학교에 갔다."},
    {"I know that he came.", "나는 그가 왔다는 것을 안다."},
    {"If it rains, we will stay home.", "비가 오면 우리는 집에 머무를 것이다."},
    {"There is a book on the table.", "탁자 위에 책이 있다."},
    {"The book on the table is red.", "탁자 위의 책은 빨갛다."},
    {"If the file does not exist, the program creates it.",
     "파일이 존재하지 않으면 프로그램이 그것을 만든다."},
    // Coordination.
    {"The cat and the dog are friends.", "고양이와 개는 친구이다."},
    {"I like apples and oranges.", "나는 사과와 오렌지를 좋아한다."},
    {"She sings and dances.", "그녀는 노래하고 춤춘다."},
    {"The children are playing in the park.", "아이들이 공원에서 놀고 있다."},
    {"The students listened to the teacher.", "학생들은 선생님의 말을 들었다."},
    // A comma keeps a blank after it.
    {"Yesterday, I met him.", "어제, 나는 그를 만났다."},
    // A game or a sport is played with 하다, an instrument by its own verb,
    // a recording is played back.
    {"He plays the piano.", "그는 피아노를 친다."},
    {"She played the violin at the concert.", "그녀는 음악회에서 바이올린을 연주했다."},
    {"The program plays the video.", "프로그램은 비디오를 재생한다."},
    // Numbers.
    {"The police arrested two men.", "경찰은 두 남자를 체포했다."},
    {"She speaks three languages.", "그녀는 세 언어를 한다."},
    {"I have three books.", "나는 책 세 권이 있다."},
    {"She bought five apples.", "그녀는 사과 다섯 개를 샀다."},
    {"He is twenty years old.", "그는 스무 살이다."},
    // Proper nouns.
    {"John lives in London.", "John은 London에 산다."},
    {"Mary met Tom in Seoul.", "Mary는 서울에서 Tom을 만났다."},
    {"I visited Paris last year.", "나는 작년에 파리를 방문했다."},
    // A place or time noun after its noun is written apart; the passive of
    // 주다 keeps its 어; first as an adverb.
    {"We went home after the meeting.", "우리는 회의 후에 집에 갔다."},
    {"The answer is given in the manual.", "대답은 설명서에 주어진다."},
    {"The options are interpreted first.", "옵션은 먼저 해석된다."},
    // A verb whose Korean holds its object says that object as the
    // passive's subject: 설정이 해제되다, never 설정을 해제되다.
    {"The variable was unset.", "변수는 설정이 해제되었다."},
    {"He was acquitted.", "그는 무죄가 선고되었다."},
    {"The duplicates were removed and the memory was deallocated.",
     "사본은 제거되었고 메모리는 할당이 해제되었다."},
    // What one is aware of is the object of 알다.
    {"He is aware of the problem.", "그는 문제를 알고 있다."},
    {"Users are aware of the limits of the program.",
     "사용자들은 프로그램의 한계를 알고 있다."},
    // What fills a thing is said with 으로/로, never 와 함께.
    {"The buffer is filled with zeros.", "버퍼는 0으로 채워진다."},
    {"He filled the cup with water.", "그는 컵을 물로 채웠다."},
    {"The box was filled with gold.", "상자는 금으로 채워졌다."},
    // What a program or its user sets up is changed with 변경하다; other
    // things with 바꾸다.
    {"Change the owner of the file.", "파일의 소유자를 변경하라."},
    {"She changed her clothes.", "그녀는 옷을 바꿨다."},
    // In the terms of a licence a work is what is written (저작물);
    // elsewhere it is what one does (일).
    {"The work is distributed under this license.",
     "저작물은 이 라이선스에 따라 배포된다."},
    {"He has finished his work.", "그는 일을 끝냈다."},
    // "any" before the subject of a statement speaks of every one; in a
    // condition it stays 어떤.
    {"Any user can read the file.", "모든 사용자는 파일을 읽을 수 있다."},
    {"If any option is invalid, the program stops.",
     "어떤 옵션이 유효하지 않으면 프로그램이 멈춘다."},
    // What one speaks or talks of is said with 에 대해.
    {"He talked of his childhood.", "그는 어린 시절에 대해 이야기했다."},
    // Terms are broken by going against them, a cost is borne, a market
    // grows larger.
    {"You break the terms of the license.", "너는 라이선스의 조건을 위반한다."},
    {"He broke the window.", "그는 창문을 깼다."},
    {"You assume the cost of the repair.", "너는 수리의 비용을 부담한다."},
    // A right, a licence or an agreement ends by lapsing (종료되다); a
    // meeting just ends.
    {"The license ends automatically.", "라이선스는 자동으로 종료된다."},
    {"The meeting ended at noon.", "회의는 정오에 끝났다."},
    // Without any of a thing, not even some: 도 없이.
    {"The software is provided without any warranty.",
     "소프트웨어는 어떤 보증도 없이 제공된다."},
    {"The program is provided without warranty of any kind.",
     "프로그램은 어떤 종류의 보증도 없이 제공된다."},
    {"The program runs without errors.", "프로그램은 오류 없이 실행된다."},
    // A program one does it with is a tool (sudo로); a partner one links or
    // works with is not.
    {"Run the command with sudo.", "sudo로 명령을 실행하라."},
    {"The library can be linked with other programs.",
     "다른 프로그램과 함께 라이브러리를 연결할 수 있다."},
    // A verb spelt alike in the present and the past, after he, she, it or
    // a singular noun, is the past: the present would end in -s.
    {"She put the book on the table.", "그녀는 탁자 위에 책을 놓았다."},
    {"They put the books on the table.", "그들은 탁자 위에 책을 놓는다."},
    // "be" with a comparative and "than" compares: the comparative is the
    // adjective (보다 더 좋다); after another verb it stays the adverb.
    {"This book is better than that book.", "이 책은 저 책보다 더 좋다."},
    {"The new version is faster than the old one.", "새 버전은 예전 버전보다 더 빠르다."},
    {"He runs faster than me.", "그는 나보다 더 빨리 달린다."},
    // What a thing starts with, the language a program is written in and
    // where a road leads take 으로/로 after a consonant.
    {"The name starts with a dot.", "이름은 점으로 시작한다."},
    {"The program is written in C.", "프로그램은 C로 작성되어 있다."},
    {"The road leads to the station.", "길은 역으로 이어진다."},
    // What is given is received: 영향을 주다 -> 영향을 받다.
    {"The output is affected by the locale.", "출력은 로캘에 의해 영향을 받는다."},
    // A past verb after "and" is the verb, however many readings it has:
    // an interjection said is quoted (안녕하세요라고 말하고), "early" after
    // the verb is its adverb (일찍 떠났다), a verb after "and" takes only
    // the complements its frames take (집에 갔다, not 집이 갔다), and a
    // pronoun takes no adverb after it ("are you late" is no "you late").
    {"He said hello and left.", "그는 안녕하세요라고 말하고 떠났다."},
    {"He said no and left.", "그는 아니요라고 말하고 떠났다."},
    {"She opened the door and left.", "그녀는 문을 열고 떠났다."},
    {"They ate and left early.", "그들은 먹고 일찍 떠났다."},
    {"He ate and went home.", "그는 먹고 집에 갔다."},
    // A verb spelt alike in the present and the past, joined to a past verb
    // or after he, she or it, is the past; after "they" it may be either.
    {"He opened the box and put the key inside.", "그는 상자를 열고 안에 열쇠를 놓았다."},
    {"He read the manual and set up the printer.",
     "그는 설명서를 읽고 프린터를 설정했다."},
    {"He reads the manual and sets up the printer.",
     "그는 설명서를 읽고 프린터를 설정한다."},
    // "found" after "and" is the past of "find"; "founded" keeps its verb.
    {"He opened the box and found a key.", "그는 상자를 열고 열쇠를 찾았다."},
    {"They founded the company in 1998.", "그들은 1998년에 회사를 설립했다."},
    {"The function takes two arguments and returns a pointer.",
     "함수는 두 인수를 받고 포인터를 반환한다."},
    {"The program exits early.", "프로그램은 일찍 종료한다."},
    {"Why are you late?", "너는 왜 늦었는가?"},
};

std::string Translate(const char* english) {
  char out[4096];
  Status s = EngTranslateSimple(0, english, nullptr, sizeof out, out, nullptr, nullptr);
  if (s < 0) return "(status " + std::to_string(s) + ")";
  return text_encoding::Utf8(out);
}

// Each row's English translates into its Korean in |mode| ("" the plain
// register, "CDI" the polite one of software, ...).
template <size_t N>
void ExpectRowsInMode(const char* mode, const Row (&rows)[N]) {
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  EngSetMode(mode);
  for (const Row& row : rows)
    EXPECT_EQ(row.korean, Translate(row.english)) << row.english;
  EngEnd();
}

TEST(SentenceTable, TranslatesAsWritten) {
  ASSERT_GE(std::size(kTable), 60u);
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  for (const Row& row : kTable)
    EXPECT_EQ(row.korean, Translate(row.english)) << row.english;
  EngEnd();
}

// The hearer takes the subject particle as 네가 however the particle came to
// it: in a fragment's relative clause the particle is chosen after the
// hearer was named, and it came out 너가.
TEST(SentenceTable, HearerBeforeTheSubjectParticleIsNe) {
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  std::string korean = Translate("of pages 4 and 5, provided that you also send the");
  EngEnd();
  EXPECT_NE(std::string::npos, korean.find("네가")) << korean;
  EXPECT_EQ(std::string::npos, korean.find("너가")) << korean;
}

// A heading or a label (a few words, no final punctuation) is a noun phrase,
// and its verb phrase names the action with -기, neither an order nor a
// statement; one in capitals reads as its lower-case words without the
// capitals mode, acronyms kept.  A sentence with its period stays a sentence.
TEST(SentenceTable, HeadingsAreNounPhrases) {
  const Row rows[] = {
      {"Transition plan", "전환 계획"},
      {"TRANSITION PLAN", "전환 계획"},
      {"Installing ccache", "ccache를 설치하기"},
      {"Save the document", "문서를 저장하기"},
      {"Trigger names", "트리거 이름"},
      {"Getting Started", "시작하기"},
      {"Thread Safety", "스레드 안전성"},
      {"Known Problems", "알려진 문제"},
      {"GNU GENERAL PUBLIC LICENSE", "GNU 일반 공중 사용 허가서"},
      {"Open the door.", "문을 열어라."},
  };
  ExpectRowsInMode("", rows);
}

// Words of software take their senses of computing (git blame, the bin
// account, a dpkg trigger), and the same words elsewhere keep their everyday
// ones.
TEST(SentenceTable, SoftwareWordsTakeTheirComputingSenses) {
  struct Sense {
    const char* english;
    const char* said;
    const char* not_said;
  };
  const Sense rows[] = {
      {"Use git blame to see who changed the line.", "git blame", "비난"},
      {"The file is owned by root and bin.", "bin", "통"},
      {"This might defeat dpkg's trigger cycle detection.", "트리거", "계기"},
      {"Put the bottle in the bin.", "통", "bin"},
      {"Do not blame the user.", "탓하", "blame"},
      {"This library is free software.", "라이브러리", "도서관"},
      {"The library opens at nine.", "도서관", "라이브러리"},
      {"Press Enter to continue.", "Enter 키를", "언론"},
      {"Enter the name of the file.", "입력", "Enter 키"},
  };
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  for (const Sense& row : rows) {
    std::string korean = Translate(row.english);
    EXPECT_NE(std::string::npos, korean.find(row.said)) << row.english << ": " << korean;
    EXPECT_EQ(std::string::npos, korean.find(row.not_said))
        << row.english << ": " << korean;
  }
  EngEnd();
}

// In the polite register a passive is never an order (정의되어 주세요,
// 경고되어 주세요): it says what is done; "besides" inside a sentence is the
// preposition of what else there is.
TEST(SentenceTable, PoliteRegisterNeverOrdersAPassive) {
  const Row rows[] = {
      {"Currently none are defined besides file triggers.",
       "현재 아무것도 파일 트리거 외에 정의되지 않습니다."},
      {"Be warned that this is slow.", "이것이 느리다고 경고됩니다."},
      {"Besides, it is slow.", "게다가, 그것은 느립니다."},
      {"Please open the door.", "문을 여십시오."},
  };
  ExpectRowsInMode("D", rows);
}

// A description that opens with "whether" and says nothing else (the help of
// an option or a property) names what it asks, its subject no topic; a
// "whether" clause under a verb stays its object.
TEST(SentenceTable, WhetherDescriptionsNameWhatTheyAsk) {
  const Row rows[] = {
      {"Whether the file exists.", "파일이 존재하는지 여부."},
      {"Whether the user is logged in.", "사용자가 로그인하는지 여부."},
      {"Check whether the file exists.", "파일이 존재하는지 확인합니다."},
      // "or not" names the other case; "whether to V" asks what to do.
      {"Check whether the file exists or not.", "파일이 존재하는지 아닌지 확인합니다."},
      {"Decide whether to install the package.", "패키지를 설치할지 결정합니다."},
      {"Choose whether to keep or delete the file.",
       "파일을 유지하거나 삭제할지 고릅니다."},
      // The "it" of "it does not matter" stands for the question, the topic.
      {"It does not matter whether the file exists or not.",
       "파일이 존재하는지 아닌지는 문제가 되지 않습니다."},
      {"It does not matter whether you use it.",
       "당신이 그것을 사용하는지는 문제가 되지 않습니다."},
  };
  ExpectRowsInMode("CDI", rows);
}

// A bracketed piece that is a whole sentence is read as one: its label stays
// in front (the piece's fragments put it last, with 에: "... : NB에").
TEST(SentenceTable, ABracketedSentenceKeepsItsLabelInFront) {
  const Row rows[] = {
      {"(NB: Triggers are intended for events.)",
       "(NB: 트리거는 사건에 대해 의도됩니다.)"},
      {"(Note: this is slow.)", "(메모: 이것은 느립니다.)"},
  };
  ExpectRowsInMode("CDI", rows);
}

// A list's label of two or three words is a heading when a noun phrase reads
// it, and the sentence it says otherwise.
TEST(SentenceTable, AListLabelIsANounPhraseWhereOneReadsIt) {
  const Row rows[] = {
      {"* File triggers.", "* 파일 트리거."},
      {"* Explicit triggers.", "* 명시적인 트리거."},
      {"* Build the package.", "* 패키지를 빌드합니다."},
  };
  ExpectRowsInMode("CDI", rows);
}

// A message of what there is none of, with what the program does for want of
// it after a comma: the lack is the reason (없어서) and the participle the
// predicate; "more" after "no" is 더 이상 whatever its reading, and a past
// participle after the noun says which ones there are none of.
TEST(SentenceTable, AMessageSaysWhatItDoesForWantOfSomething) {
  const Row rows[] = {
      {"No more files to clean, exiting.", "더 이상 정리할 파일이 없어서 종료합니다."},
      {"Nothing to do, exiting.", "할 것이 없어서 종료합니다."},
      {"No input files, exiting.", "입력 파일이 없어서 종료합니다."},
      {"Nothing to commit, exiting.", "커밋할 것이 없어서 종료합니다."},
      {"Nothing to install.", "설치할 것이 없습니다."},
      {"No packages found.", "발견된 패키지가 없습니다."},
      {"No files created by the build.", "빌드가 만든 파일이 없습니다."},
      {"No errors occurred.", "어떤 오류도 일어나지 않았습니다."},
      // What the program does is its own doing (중단합니다, not 중단됩니다).
      {"No packages found, aborting.", "발견된 패키지가 없어서 중단합니다."},
      // So does a message clause of what happened: the reason takes no
      // tense and its subject is no topic.
      {"File not found, exiting.", "파일을 찾을 수 없어서 종료합니다."},
      {"Operation not supported, skipping.", "작업이 지원되지 않아서 건너뜁니다."},
  };
  ExpectRowsInMode("CDI", rows);
}

// A key named alone after "press" is that key, by the name it has before
// "key" (Return 키, Esc 키, Page Down 키), and what it is pressed for comes
// first as a condition (계속하려면); the same words elsewhere keep their
// senses.
TEST(SentenceTable, KeysPressedKeepTheirNames) {
  const Row rows[] = {
      {"Press Return to continue.", "계속하려면 Return 키를 누릅니다."},
      {"Press Escape to cancel.", "취소하려면 Esc 키를 누릅니다."},
      {"Press Space to select the item.", "항목을 선택하려면 스페이스 키를 누릅니다."},
      {"Press Backspace to delete the character.",
       "문자를 삭제하려면 Backspace 키를 누릅니다."},
      {"Press Page Down to scroll.", "스크롤하려면 Page Down 키를 누릅니다."},
      {"Insert the disk and press Return.", "디스크를 삽입하고 Return 키를 누릅니다."},
      // A letter pressed is a key too; a key hit is pressed, a ball struck.
      {"Press Y to accept.", "받아들이려면 Y를 누릅니다."},
      {"Hit Enter to confirm.", "확인하려면 Enter 키를 누릅니다."},
      {"Hit the ball.", "공을 칩니다."},
      {"Space is limited.", "공간은 제한됩니다."},
      {"Return Values", "반환 값"},
      {"Go Home.", "집에 갑니다."},
  };
  ExpectRowsInMode("CDI", rows);
}

// A gerund with a subject of its own after a preposition is a clause with
// that subject, joined by the ending the preposition says; a reason or a
// concession comes first (파일이 잠기기 때문에 명령이 ...), "without" stays
// where it is.  "being" is the gerund, not the noun 존재.
TEST(SentenceTable, AGerundKeepsItsOwnSubject) {
  const Row rows[] = {
      {"The command failed because of the file being locked.",
       "파일이 잠기기 때문에 명령이 실패했습니다."},
      {"The file was skipped due to it being empty.",
       "그것이 비어 있기 때문에 파일이 건너뛰어졌습니다."},
      {"The directory could not be removed, perhaps due to it being a mount point.",
       "그것이 마운트 지점이기 때문에 아마 디렉터리를 제거할 수 없습니다."},
      {"The build failed because of the disk being full.",
       "디스크가 가득 찼기 때문에 빌드가 실패했습니다."},
      {"The build failed despite the file being present.",
       "파일이 있지만 빌드가 실패했습니다."},
      {"The tool works despite it being old.", "그것이 오래되었지만 도구는 작동합니다."},
      {"The program runs without it being installed.",
       "프로그램은 그것이 설치되지 않고 실행됩니다."},
      {"The program runs without installing it.",
       "프로그램은 그것을 설치하지 않고 실행됩니다."},
  };
  ExpectRowsInMode("CDI", rows);
}

// "on a X basis" says how it is done: the basis is not spoken, an adverb
// stays as it is and an adjective in -적인 is said in -적으로; a basis that
// is something keeps its noun.
TEST(SentenceTable, ABasisSaysHowItIsDone) {
  const Row rows[] = {
      {"The software is provided on an \"as is\" basis.",
       "소프트웨어는 “있는 그대로” 제공됩니다."},
      {"The software is provided on an as is basis.",
       "소프트웨어는 있는 그대로 제공됩니다."},
      {"Members work on a voluntary basis.", "회원은 자발적으로 일합니다."},
      {"The service is offered on a temporary basis.", "서비스는 일시적으로 제공됩니다."},
      {"This is the basis of the theory.", "이것은 이론의 기초입니다."},
  };
  ExpectRowsInMode("CDI", rows);
}

// "allow X to be done" makes the doing possible, X its object (파일을 복사할
// 수 있게 하다), in a relative clause too; a past participle after its noun
// that names its doer says what the doer did (빌드가 만든 파일), and one with
// its own "be" stays passive.
TEST(SentenceTable, WhatIsAllowedToBeDoneAndWhoDidIt) {
  const Row rows[] = {
      {"This is a tool that allows files to be copied.",
       "이것은 파일을 복사할 수 있게 하는 도구입니다."},
      {"The option allows the file to be overwritten.",
       "옵션은 파일을 덮어쓸 수 있게 합니다."},
      {"Remove the files created by the build.", "빌드가 만든 파일을 제거합니다."},
      {"The files created by the build are large.", "빌드가 만든 파일은 큽니다."},
      {"The log lists the events caused by one package.",
       "로그는 패키지 한 개가 일으킨 사건을 나열합니다."},
      {"Files that are created by the build are removed.",
       "빌드에 의해 만들어지는 파일은 제거됩니다."},
      {"The option used for the backup is set here.",
       "백업을 위해 사용된 옵션은 여기에 설정됩니다."},
      // "being" before the participle: what is being done to the noun.
      {"The packages being installed are listed.", "설치되고 있는 패키지는 나열됩니다."},
      // Participles joined after their noun are the predicates of one
      // relative clause, each with its doer.
      {"Files created by the user but owned by root are removed.",
       "사용자가 만들었지만 루트가 소유한 파일은 제거됩니다."},
      {"Remove the files created by the build and copied to the disk.",
       "빌드가 만들고 디스크에 복사된 파일을 제거합니다."},
      {"Files created and owned by root are removed.",
       "루트에 의해 만들어지고 소유된 파일은 제거됩니다."},
  };
  ExpectRowsInMode("CDI", rows);
}

// A field's label and its value are names, said bare on either side of the
// colon: no particle on the label or on a value that is a noun.
TEST(SentenceTable, AFieldLabelAndItsValueTakeNoParticle) {
  const Row rows[] = {
      {"Version: 2.1", "버전: 2.1"},
      {"Author: John Smith", "저작자: John Smith"},
      {"License: GPL-2+", "라이선스: GPL-2+"},
      {"Warning: the disk is full.", "경고: 디스크가 가득 찼습니다."},
  };
  ExpectRowsInMode("CDI", rows);
  // A value that is an adjective, or several, is said as the value itself;
  // none of the words of a list is lost.
  const Row adjectives[] = {
      {"Priority: optional", "우선순위: 선택적"},
      {"Status: stable", "상태: 안정적"},
      {"Status: experimental, stable", "상태: 실험적, 안정적"},
      {"Status: recommended", "상태: 추천"},
      {"Status: recommended, stable", "상태: 추천, 안정적"},
      {"Status: experimental, unstable", "상태: 실험적, 불안정"},
  };
  ExpectRowsInMode("CDI", adjectives);
  // A value that is no noun leaves its label bare all the same.
  const Row labels[] = {{"Priority: optional", "우선순위: "},
                        {"Status: recommended", "상태: "}};
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  EngSetMode("CDI");
  for (const Row& row : labels)
    EXPECT_EQ(0u, Translate(row.english).rfind(row.korean, 0)) << Translate(row.english);
  EngEnd();
}

// Orders joined: "and then" does the next once the first is done (연 다음),
// the polite ending on the last alone; an "it" or "them" of the next that
// takes up the first one's object is not said again.
TEST(SentenceTable, OrdersJoinedInTurn) {
  const Row rows[] = {
      {"Open the file and then save it.", "파일을 연 다음 저장합니다."},
      {"Run the script and then reboot.", "스크립트를 실행한 다음 재부팅합니다."},
      {"Close the window and then restart the program.",
       "창을 닫은 다음 프로그램을 다시 시작합니다."},
      {"Open the file and save it.", "파일을 열고 저장합니다."},
      {"Select the files and copy them to the folder.",
       "파일을 선택하고 폴더에 복사합니다."},
      // ", then" joins as "and then" does; "then" inside a clause is the
      // next step too, said at the clause's head.
      {"Unpack the archive, then run the installer.",
       "압축 파일을 푼 다음 설치 프로그램을 실행합니다."},
      {"Save the file, then close the editor.", "파일을 저장한 다음 편집기를 닫습니다."},
      {"The file was then removed.", "그런 다음 파일이 제거되었습니다."},
      // An order that opens with "Then" is the next step.
      {"Then restart the program.", "그런 다음 프로그램을 다시 시작합니다."},
      {"Then type make install.", "그런 다음 make install을 입력합니다."},
      {"Run the configure script and then run the tests.",
       "configure 스크립트를 실행한 다음 테스트를 실행합니다."},
  };
  ExpectRowsInMode("CDI", rows);
  const Row plain[] = {
      {"Open the file and then save it.", "파일을 연 다음 저장하라."},
  };
  ExpectRowsInMode("", plain);
}

// Adjectives joined by a comma alone describe one thing, as with "and": each
// is said, before the noun, joined to the next with 고.
TEST(SentenceTable, AdjectivesJoinedByACommaAreAllSaid) {
  const Row rows[] = {
      {"Use a short, clear name.", "짧고 분명한 이름을 사용합니다."},
      {"A fast, reliable server is needed.", "빠르고 믿을 수 있는 서버가 필요합니다."},
      {"Debian is a free, stable system.",
       "데비안은 자유로우면서 안정적인 시스템입니다."},
  };
  ExpectRowsInMode("CDI", rows);
}

// A that-clause that opens with an adverbial of its own keeps its frame: the
// adverbial belongs to the clause's verb (일반적으로 ... 처리되지 않는다는 것),
// "that" stays the silent complementizer, never the pronoun 저것.
TEST(SentenceTable, ThatClauseOpeningWithAnAdverbial) {
  const Row rows[] = {
      {"Note that in general a trigger will not be processed immediately when it is "
       "activated.",
       "일반적으로 트리거가 활성화되면 즉시 처리되지 않을 것이라는 점에 유의하십시오."},
      {"Note that by default the file is not removed.",
       "기본적으로 파일이 제거되지 않는다는 점에 유의하십시오."},
      {"Note that, in general, a trigger is not processed.",
       "일반적으로 트리거가 처리되지 않는다는 점에 유의하십시오."},
      {"It says that usually the file is removed.",
       "그것은 보통 파일이 제거된다고 말합니다."},
      {"He knows that in the file the name is stored.",
       "그는 파일에 이름이 저장된다는 것을 압니다."},
      {"Note that if the file exists, it is removed.",
       "파일이 존재하면 그것이 제거된다는 점에 유의하십시오."},
      // A subject that denies the verb denies it in the clause as well.
      {"This means that in most cases no action is needed.",
       "이것은 대부분의 경우에 어떤 행동도 필요하지 않다는 것을 의미합니다."},
      {"Note that nothing is removed.", "아무것도 제거되지 않는다는 점에 유의하십시오."},
      // A clause after its conjunction opens with an adverbial alike.
      {"Close the file so that in most cases the data is kept.",
       "대부분의 경우에 데이터가 유지되도록 파일을 닫습니다."},
      {"Because in most cases the file is small, it is kept.",
       "대부분의 경우에 파일이 작기 때문에 그것은 유지됩니다."},
  };
  ExpectRowsInMode("CDI", rows);
}

// A bare verb after "type", "enter" or "run" is the command typed: it stays
// as written and is the verb's object (make를 입력합니다), also as the first
// word of an order and when an order before it is joined in turn.
TEST(SentenceTable, ACommandTypedStaysAsWritten) {
  const Row rows[] = {
      {"Run the configure script and then type make.",
       "configure 스크립트를 실행한 다음 make를 입력합니다."},
      {"Type quit.", "quit를 입력합니다."},
      {"Type make to build the program.", "프로그램을 빌드하려면 make를 입력합니다."},
      {"Run make install as root.", "루트로 make install을 실행합니다."},
      {"You can type help at the prompt.", "프롬프트에 help를 입력할 수 있습니다."},
      {"Type exit and press Enter.", "exit을 입력하고 Enter 키를 누릅니다."},
  };
  ExpectRowsInMode("CDI", rows);
}

// A table of data or of a document is 테이블 in a technical sentence: one
// with a word of computing (hash, overview) or a compound of two nouns that
// both have a computing sense (partition table, routing table).  A table
// that nothing marks as technical stays furniture (탁자).
TEST(SentenceTable, ATableInComputingTextIsNoFurniture) {
  const Row rows[] = {
      {"See the overview table.", "개요 테이블을 보십시오."},
      {"The hash table is full.", "해시 테이블이 가득 찼습니다."},
      {"Read the partition table.", "파티션 테이블을 읽습니다."},
      {"The partition table was damaged.", "파티션 테이블이 손상되었습니다."},
      {"The routing table lists the routes.", "라우팅 테이블은 경로를 나열합니다."},
      {"The record key is unique.", "레코드 키가 유일합니다."},
      {"The book is on the table.", "책은 탁자 위에 있습니다."},
      {"Put the cup on the kitchen table.", "부엌 탁자 위에 컵을 놓습니다."},
      {"We sat at the table.", "우리는 탁자에 앉았습니다."},
  };
  ExpectRowsInMode("CDI", rows);
}

}  // namespace
