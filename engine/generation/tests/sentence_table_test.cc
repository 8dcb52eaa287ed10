// English sentences through the whole engine (EngTranslateSimple on the built
// dictionary folder), with the Korean the team expects of each: statements,
// questions and imperatives, tense, aspect, modals and negation, questions
// with wh-words, numbers and proper nouns.
//
// A row whose Korean still depends on dictionary entries that are not there
// yet names the gap; those rows are translated and their difference is shown,
// and every other row must come out as written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/engine_entry.h"
#include "platform/text_encoding.h"

namespace {

struct Row {
  const char* english;
  const char* korean;
  const char* gap;  // null: the row must translate as written
};

const Row kTable[] = {
    // Statements, objects and complements.
    {"I love you.", "나는 너를 사랑한다.", nullptr},
    {"She gave the boy a book.", "그녀는 소년에게 책을 줬다.", nullptr},
    {"He is a teacher.", "그는 선생님이다.", nullptr},
    {"He showed me the way.", "그는 나에게 길을 보여 줬다.", nullptr},
    {"She became a teacher.", "그녀는 선생님이 되었다.", nullptr},
    {"The big dog is happy.", "큰 개는 행복하다.", nullptr},
    {"Korea is a beautiful country.", "한국은 아름다운 나라이다.", nullptr},
    {"Seoul is the capital of Korea.", "서울은 한국의 수도이다.", nullptr},
    {"The sun rises in the east.", "해는 동쪽에서 뜬다.", nullptr},
    {"He runs fast.", "그는 빨리 달린다.", nullptr},
    {"Birds fly.", "새는 난다.", nullptr},
    {"The weather is very cold today.", "날씨는 오늘 매우 춥다.", "data: a/an/the empty"},
    {"My father works in a bank.", "내 아버지는 은행에서 일한다.", nullptr},
    {"I bought a new car.", "나는 새 자동차를 샀다.", nullptr},
    {"We went to the beach by bus.", "우리는 버스로 해변에 갔다.", nullptr},
    // An indefinite subject brings something new: 이/가, after the place it
    // is in; there is: 있다.
    {"A dog is in the garden.", "정원에 개가 있다.", nullptr},
    {"The dog is in the garden.", "개는 정원에 있다.", nullptr},
    {"There was a village.", "마을이 있었다.", nullptr},
    // A kind that a noun defines is the topic of its definition.
    {"A dog is an animal.", "개는 동물이다.", nullptr},
    {"A file is a collection of data.", "파일은 데이터의 모음이다.", nullptr},
    // A thing or creature seen doing something now is news: 이/가; a
    // pronoun, a name, and a doer with an object stay the topic.
    {"The dog is barking.", "개가 짖고 있다.", nullptr},
    {"The water is boiling.", "물이 끓고 있다.", nullptr},
    {"The birds are singing in the tree.", "새가 나무에서 노래하고 있다.", nullptr},
    {"The boy is reading a book.", "소년은 책을 읽고 있다.", nullptr},
    {"He is sleeping.", "그는 자고 있다.", nullptr},
    {"Mina is sleeping.", "미나는 자고 있다.", nullptr},
    // Questions.
    {"Did you see him?", "너는 그를 보았는가?", nullptr},
    {"Is he happy?", "그는 행복한가?", nullptr},
    {"Can you help me?", "나를 도와 줄 수 있는가?", nullptr},
    {"What do you want?", "너는 무엇을 원하는가?", nullptr},
    {"Where do you live?", "너는 어디에 사는가?", nullptr},
    {"When did you arrive?", "당신은 언제 도착했는가?", "data: when (adv: rad) 언제"},
    {"Why are you sad?", "너는 왜 슬픈가?", nullptr},
    {"Who is that man?", "저 남자는 누구인가?", nullptr},
    {"Who wrote this letter?", "누가 이 편지를 썼는가?", nullptr},
    {"Which book do you want?", "당신은 어느 책을 원하는가?",
     "data: which as determiner"},
    // Imperatives.
    {"Open the door.", "문을 열어라.", nullptr},
    {"Do not open the window.", "창문을 열지 마라.", nullptr},
    {"Please close the door.", "문을 닫아라.", nullptr},
    // Tense and aspect.
    {"I ate an apple.", "나는 사과를 먹었다.", nullptr},
    {"I am eating an apple.", "나는 사과를 먹고 있다.", nullptr},
    {"I was eating an apple.", "나는 사과를 먹고 있었다.", nullptr},
    {"I have eaten the apple.", "나는 사과를 먹었다.", nullptr},
    {"He has finished his work.", "그는 일을 끝냈다.", nullptr},
    {"She is reading a book.", "그녀는 책을 읽고 있다.", nullptr},
    {"She will come tomorrow.", "그녀는 내일 올 것이다.", nullptr},
    // "used to" is a habit of the past, "be going to" what is about to
    // happen; "used" of a passive and "going" to a place stay verbs.
    {"He used to live in Seoul.", "그는 서울에 살곤 했다.", nullptr},
    {"I am going to buy a car.", "나는 자동차를 살 것이다.", nullptr},
    {"We were going to leave.", "우리는 떠날 것이었다.", nullptr},
    {"The tool was used to compress the files.",
     "도구는 파일을 압축하기 위해 사용되었다.", nullptr},
    {"He is going to school.", "그는 학교에 가고 있다.", nullptr},
    {"They played soccer yesterday.", "그들은 어제 축구를 했다.",
     "data: play (a game) -> 하다"},
    {"The window was broken by the boy.", "창문은 소년에 의하여 깨졌다.", nullptr},
    {"He reads a newspaper every morning.", "그는 매일 아침 신문을 읽는다.", nullptr},
    // A passive whose entry names no passive suffix takes the productive one.
    {"The meeting was postponed.", "회의는 연기되었다.", nullptr},
    // A passive's subject keeps its own particle where the verb's frame
    // gives its second object 에게.
    {"The letter was sent to him.", "편지는 그에게 보내졌다.", nullptr},
    // A participle of an intransitive sense has no passive to make.
    {"The door was closed.", "문은 닫혔다.", nullptr},
    {"She was tired.", "그녀는 피곤했다.", nullptr},
    // A passive keeps its verb before the complement of what it was done
    // to: a state said with -게, a participle's state with 채로, a noun or a
    // colour with 으로.
    {"The wall was painted white.", "벽은 하얗게 칠해졌다.", nullptr},
    {"The fence was painted green.", "울타리는 초록색으로 칠해졌다.", nullptr},
    {"The car was kept clean.", "자동차는 깨끗하게 유지되었다.", nullptr},
    {"She was elected mayor.", "그녀는 시장으로 선출되었다.", nullptr},
    {"She was elected mayor in 2019.", "그녀는 2019년에 시장으로 선출되었다.", nullptr},
    {"The cup was found broken.", "컵은 깨진 채로 발견되었다.", nullptr},
    // What is made so becomes so.
    {"The file is made available.", "파일은 이용할 수 있다.", nullptr},
    // The passive of giving or telling that keeps its object says what its
    // subject received.
    {"The girl was given a doll.", "소녀는 인형을 받았다.", nullptr},
    {"He was told a story.", "그는 이야기를 들었다.", nullptr},
    {"We were offered a discount.", "우리는 할인을 제공받았다.", nullptr},
    {"The students were taught English.", "학생들은 영어를 배웠다.", nullptr},
    {"The book was given to her.", "책은 그녀에게 주어졌다.", nullptr},
    // The passive takes a transitive sense: what was done to the thing.
    {"The chair was moved.", "의자는 옮겨졌다.", nullptr},
    {"The old factory will be turned into a hotel.", "오래된 공장은 호텔로 바뀔 것이다.",
     nullptr},
    {"They turned the garage into a studio.", "그들은 차고를 작업실로 바꿨다.", nullptr},
    // The doer named after initials keeps 에 의하여, whatever the last
    // word reads as alone.
    {"The fix was sent by A.B. Ma.", "수정은 A.B. Ma에 의하여 보내졌다.", nullptr},
    // Data recovered is restored (복구되다); what does not dissolve is
    // 녹지 않는, a verb of action negated.
    {"The lost files were recovered.", "사라진 파일은 복구되었다.", nullptr},
    {"An insoluble salt is used.", "녹지 않는 소금이 사용된다.", nullptr},
    // Damage leaves a lasting state: said of a thing in the present with no
    // doer, it is that state (손상되어 있다); a doer makes it the change.
    {"The file is corrupted.", "파일은 손상되어 있다.", nullptr},
    {"The files were damaged by the fire.", "파일은 불에 의하여 손상되었다.", nullptr},
    // Doers counted or named by a quantity keep 에 의하여; a bare noun after
    // "by" is a means.
    {"The library is used by many programs.",
     "라이브러리는 많은 프로그램에 의하여 사용된다.", nullptr},
    {"The letter was written by hand.", "편지는 손으로 쓰였다.", nullptr},
    // Verbs whose passive is a verb of its own: one hurt (다치다), a thing
    // based on another (기반하다).
    {"Nobody was injured in the fire.", "아무도 불에 다치지 않았다.", nullptr},
    {"The design is based on an old idea.", "설계는 오래된 생각에 기반한다.", nullptr},
    // A person is set free, memory is freed, a product brought out.
    {"The hostages were released.", "인질들은 석방되었다.", nullptr},
    {"The police released the suspect.", "경찰은 용의자를 석방했다.", nullptr},
    {"The memory is released.", "메모리는 해제된다.", nullptr},
    {"The company released a new phone.", "회사는 새 전화를 출시했다.", nullptr},
    // What one is made, one becomes; a time kept after the passive is when
    // it was done.
    {"She was made a partner.", "그녀는 동반자가 되었다.", nullptr},
    {"The logs are rotated every day.", "로그는 매일 회전된다.", nullptr},
    {"The logs were deleted last week.", "로그는 지난주에 삭제되었다.", nullptr},
    // A 하다 verb whose noun ends in 지 or 되 makes its passive with 되다.
    {"The settings are maintained by the server.", "설정은 서버에 의하여 유지된다.",
     nullptr},
    {"The old value is kept.", "오래된 값은 유지된다.", nullptr},
    // Modals.
    {"I can swim.", "나는 수영할 수 있다.", nullptr},
    {"You must study.", "너는 공부해야 한다.", nullptr},
    {"He may come.", "그는 올 수 있다.", nullptr},
    {"You may not copy this book.", "너는 이 책을 복사할 수 없다.", nullptr},
    {"You should read this book.", "너는 이 책을 읽어야 한다.", nullptr},
    {"We will stay home.", "우리는 집에 머무를 것이다.", nullptr},
    // Negation.
    {"I do not like coffee.", "나는 커피를 좋아하지 않는다.", nullptr},
    {"He did not go to school.", "그는 학교에 가지 않았다.", nullptr},
    {"She is not a doctor.", "그녀는 의사가 아니다.", nullptr},
    {"She never eats meat.", "그녀는 결코 고기를 먹지 않는다.", nullptr},
    {"They cannot come.", "그들은 올 수 없다.", nullptr},
    {"He does not eat meat.", "그는 고기를 먹지 않는다.", nullptr},
    // Clauses.
    {"The book that I read was good.", "내가 읽은 책은 좋았다.",
     "grammar: read taken as present"},
    {"The man who came is my friend.", "온 남자는 나의 친구이다.", nullptr},
    // From a person is 에게서, from a place or a machine 에서.
    {"The recipient receives a license from the author.",
     "수령인은 저작자에게서 라이선스를 받는다.", nullptr},
    {"The students learn from the teacher.", "학생들은 선생님에게서 배운다.", nullptr},
    {"Download the file from the server.", "서버에서 파일을 내려받아라.", nullptr},
    {"He came from Seoul.", "그는 서울에서 왔다.", nullptr},
    // The hearer as the subject of a clause, 네가 as 내가 (not 너가).
    {"The book that you bought is red.", "네가 산 책은 빨갛다.", nullptr},
    {"I want to go home.", "나는 집에 가고 싶다.", nullptr},
    {"He went to school to buy milk.", "그는 우유를 사러 학교에 갔다.", nullptr},
    {"I know that he came.", "나는 그가 왔다는 것을 안다.", nullptr},
    {"If it rains, we will stay home.", "비가 오면 우리는 집에 머무를 것이다.", nullptr},
    {"There is a book on the table.", "탁자 위에 책이 있다.",
     "data: there (adv: avt); on with a blank"},
    {"The book on the table is red.", "탁자 위의 책은 빨갛다.", nullptr},
    {"This book is better than that book.", "이 책은 저 책보다 더 좋다.",
     "data: better -> 좋다"},
    {"If the file does not exist, the program creates it.",
     "파일이 존재하지 않으면 프로그램이 그것을 만든다.", nullptr},
    // Coordination.
    {"The cat and the dog are friends.", "고양이와 개는 친구이다.", nullptr},
    {"I like apples and oranges.", "나는 사과와 오렌지를 좋아한다.", nullptr},
    {"She sings and dances.", "그녀는 노래하고 춤춘다.", nullptr},
    {"The children are playing in the park.", "아이들이 공원에서 놀고 있다.", nullptr},
    {"The students listened to the teacher.", "학생들은 선생님의 말을 들었다.", nullptr},
    // A comma keeps a blank after it.
    {"Yesterday, I met him.", "어제, 나는 그를 만났다.", nullptr},
    // Numbers.
    {"The police arrested two men.", "경찰은 두 남자를 체포했다.", nullptr},
    {"She speaks three languages.", "그녀는 세 언어를 한다.", nullptr},
    {"I have three books.", "나는 책 세 권을 가지고 있다.", "data: number units"},
    {"She bought five apples.", "그녀는 사과 다섯 개를 샀다.", nullptr},
    {"He is twenty years old.", "그는 스무 살이다.", nullptr},
    // Proper nouns.
    {"John lives in London.", "존은 런던에 산다.", "data: names"},
    {"Mary met Tom in Seoul.", "메리는 서울에서 톰을 만났다.", "data: names"},
    {"I visited Paris last year.", "나는 작년에 파리를 방문했다.", nullptr},
    // A place or time noun after its noun is written apart; the passive of
    // 주다 keeps its 어; first as an adverb.
    {"We went home after the meeting.", "우리는 회의 후에 집에 갔다.", nullptr},
    {"The answer is given in the manual.", "대답은 설명서에 주어진다.", nullptr},
    {"The options are interpreted first.", "옵션은 먼저 해석된다.", nullptr},
    // A verb whose Korean holds its object says that object as the
    // passive's subject: 설정이 해제되다, never 설정을 해제되다.
    {"The variable was unset.", "변수는 설정이 해제되었다.", nullptr},
    {"He was acquitted.", "그는 무죄가 선고되었다.", nullptr},
    {"The duplicates were removed and the memory was deallocated.",
     "사본은 제거되었고 메모리는 할당이 해제되었다.", nullptr},
    // What one is aware of is the object of 알다.
    {"He is aware of the problem.", "그는 문제를 알고 있다.", nullptr},
    {"Users are aware of the limits of the program.",
     "사용자들은 프로그램의 한계를 알고 있다.", nullptr},
    // What fills a thing is said with 으로/로, never 와 함께.
    {"The buffer is filled with zeros.", "버퍼는 0으로 채워진다.", nullptr},
    {"He filled the cup with water.", "그는 컵을 물로 채웠다.", nullptr},
    {"The box was filled with gold.", "상자는 금으로 채워졌다.", nullptr},
    // What is given is received: 영향을 주다 -> 영향을 받다.
    {"The output is affected by the locale.", "출력은 로캘에 의하여 영향을 받는다.",
     nullptr},
};

std::string Translate(const char* english) {
  char out[4096];
  Status s = EngTranslateSimple(0, english, nullptr, sizeof out, out, nullptr, nullptr);
  if (s < 0) return "(status " + std::to_string(s) + ")";
  return text_encoding::Utf8(out);
}

TEST(SentenceTable, TranslatesAsWritten) {
  ASSERT_GE(std::size(kTable), 60u);
  ASSERT_EQ(0, EngInit(VELL_DATA_DIR));
  int gaps = 0;
  int closed = 0;
  std::string report;
  for (const Row& row : kTable) {
    std::string korean = Translate(row.english);
    if (row.gap == nullptr) {
      EXPECT_EQ(row.korean, korean) << row.english;
    } else if (korean == row.korean) {
      ++closed;
      report += std::string("  now as written: ") + row.english + "\n";
    } else {
      ++gaps;
      report += std::string("  ") + row.english + "  " + korean + "  (expected " +
                row.korean + "; " + row.gap + ")\n";
    }
  }
  EngEnd();
  RecordProperty("gaps", gaps);
  if (gaps + closed > 0) {
    std::printf("Rows waiting for dictionary or grammar entries (%d), closed (%d):\n%s",
                gaps, closed, report.c_str());
  }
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

}  // namespace
