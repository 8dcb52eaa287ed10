// Word choice through the whole engine on the built dictionary folder: the
// sense a verb takes by its object or subject, a frame by its preposition or
// its second object, verbs and nouns of several words, adjectives that
// modify as a bare noun, the word forms of adjectives that are adnominal
// phrases of 있다 and 없다, and the computing senses of technical sentences.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/tests/sentence_rows.h"

namespace {

using Row = SentenceRow;

class WordChoiceTable : public SentenceRowsTest {};

TEST_F(WordChoiceTable, AVerbTakesTheSenseItsFillerAsksFor) {
  const Row rows[] = {
      {"We took a taxi to the station.", "우리는 역에 택시를 탔다."},
      {"He took the money.", "그는 돈을 가지고 갔다."},
      // A coordinated object is judged by its first part.
      {"You can take the bus or the subway.", "너는 버스 또는 지하철을 탈 수 있다."},
      {"He wears glasses.", "그는 안경을 쓴다."},
      {"She wore a red dress.", "그녀는 빨간 드레스를 입었다."},
      {"You must fasten your seat belt.", "너는 안전벨트를 매야 한다."},
      {"The moon rose.", "달이 떴다."},
      {"Prices rose.", "가격이 올랐다."},
      {"The script runs.", "스크립트는 실행된다."},
      {"Run the script.", "스크립트를 실행하라."},
      {"You should see a dentist.", "너는 치과 의사에게 진찰을 받아야 한다."},
      {"I saw a bird.", "나는 새를 보았다."},
      {"They built a new bridge.", "그들은 새 다리를 지었다."},
      {"We built the package.", "우리는 패키지를 빌드했다."},
      {"They held a meeting.", "그들은 회의를 개최했다."},
      {"He held the cup.", "그는 컵을 잡았다."},
      {"We won the game.", "우리는 게임을 이겼다."},
      {"She won a prize.", "그녀는 상을 받았다."},
      {"Call this function.", "이 함수를 호출하라."},
      {"Save the file.", "파일을 저장하라."},
      {"This saves space.", "이것은 공간을 절약한다."},
      // 이르다 "reach" is a 러-irregular verb (이르렀다), not 르 (일렀다).
      {"They reached an agreement.", "그들은 합의에 이르렀다."},
      {"The licensor reserves all rights.", "라이선스 허락자는 모든 권리를 보유한다."},
      {"The old version is slow.", "오래된 버전은 느리다."},
      {"The conditions are met.", "조건은 충족된다."},
      {"We met our friends.", "우리는 친구들을 만났다."},
      {"The printer is not working.", "프린터가 작동하지 않는다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(WordChoiceTable, FramesTakeTheirPrepositionAndSecondObject) {
  const Row rows[] = {
      {"I looked for the file.", "나는 파일을 찾았다."},
      {"I looked at the screen.", "나는 화면을 보았다."},
      {"He told his friend the news.", "그는 친구에게 소식을 말했다."},
      {"She is afraid of dogs.", "그녀는 개를 무서워한다."},
      // A noun takes the sense whose frame has a place for its "of" phrase.
      {"The rest of the license remains valid.", "라이선스의 나머지는 유효하다."},
      {"She needs a rest.", "그녀는 휴식이 필요하다."},
      // A preposition takes its sense by its object too.
      {"It is distributed under this license.", "그것은 이 라이선스에 따라 배포된다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(WordChoiceTable, WordsOfSeveralWords) {
  const Row rows[] = {
      {"She gave up her job.", "그녀는 일자리를 포기했다."},
      {"He turned off the computer.", "그는 컴퓨터를 껐다."},
      {"The meeting took place yesterday.", "회의가 어제 열렸다."},
      {"The plane took off.", "비행기가 이륙했다."},
      {"We met for the first time.", "우리는 처음으로 만났다."},
      {"The option is disabled by default.", "옵션은 기본적으로 비활성화되어 있다."},
      {"The central bank raised the interest rate.", "중앙은행은 금리를 올렸다."},
      {"The license binds both parties.", "라이선스는 양쪽의 당사자를 묶는다."},
      {"We went to a party.", "우리는 파티에 갔다."},
      {"Copy the source code to your home directory.",
       "홈 디렉터리에 소스 코드를 복사하라."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(WordChoiceTable, AdjectivesThatModifyAsANoun) {
  const Row rows[] = {
      {"The economic situation is bad.", "경제 상황은 나쁘다."},
      {"Open the current directory.", "현재 디렉터리를 열어라."},
      // "default value" is one noun of the lexicon (기본값): the size shows
      // the adjective.
      {"The default size is zero.", "기본 크기는 영이다."},
      {"The default value is zero.", "기본값은 영이다."},
  };
  ExpectRows(rows, std::size(rows));
}

TEST_F(WordChoiceTable, AdnominalPhrasesOfExistence) {
  const Row rows[] = {
      {"This option is not available.", "이 옵션은 이용할 수 없다."},
      {"They were not responsible.", "그들은 책임이 없었다."},
      {"The driver is responsible.", "운전자는 책임이 있다."},
      {"She sent the file.", "그녀는 파일을 보냈다."},
      // 하다 by itself.
      {"What do you do?", "너는 무엇을 하는가?"},
      {"I did it.", "나는 그것을 했다."},
      {"Do you speak Korean?", "너는 한국어를 하는가?"},
  };
  ExpectRows(rows, std::size(rows));
}

// A word of computing only (stdout, filesystem, daemon: every sense marked
// COMPUTING) makes the sentence technical, and there the other words take
// their computing senses (레코드, 루트, 잠금); elsewhere their first ones.
TEST_F(WordChoiceTable, ComputingSensesInTechnicalSentences) {
  const Row rows[] = {
      {"Copy the record to stdout.", "표준 출력에 레코드를 복사하라."},
      {"The daemon writes every record to the log file.",
       "데몬은 로그 파일에 모든 레코드를 쓴다."},
      {"We keep a record of every meeting.", "우리는 모든 회의의 기록을 유지한다."},
      {"Change the root of the filesystem.", "파일 시스템의 루트를 바꿔라."},
      {"The root of the tree is deep.", "나무의 뿌리는 깊다."},
      {"Set a lock on the file system.", "파일 시스템에 잠금을 설정하라."},
      {"She bought a new lock.", "그녀는 새 자물쇠를 샀다."},
      {"Remove the archive from the mountpoint.",
       "마운트 지점에서 압축 파일을 제거하라."},
      {"Open a new terminal in the home directory.",
       "홈 디렉터리에서 새 터미널을 열어라."},
      {"Cut the branch of the tree.", "나무의 가지를 자르라."},
      {"Copy the table to stdout.", "표준 출력에 테이블을 복사하라."},
      {"She put the key on the table.", "그녀는 탁자 위에 열쇠를 놓았다."},
      // A class of a program, a tree of files, a job of a machine.
      {"Each class writes its record to stdout.",
       "각 클래스는 표준 출력에 레코드를 쓴다."},
      {"The class was interesting.", "수업은 재미있었다."},
      {"Print the tree of the filesystem.", "파일 시스템의 트리를 출력하라."},
      {"The birds sat in the tree.", "새는 나무에 앉았다."},
      {"The job reads every record from stdin.",
       "작업은 표준 입력에서 모든 레코드를 읽는다."},
      // Verbs take their computing senses too (출력하다 beside 인쇄하다).
      {"Print the directory.", "디렉터리를 출력하라."},
      {"He printed the letter.", "그는 편지를 인쇄했다."},
      // A word whose computing sense comes first and is chosen (file: 파일)
      // makes the sentence technical as well.
      {"Print the record of each file.", "각 파일의 레코드를 출력하라."},
      {"She sent the file.", "그녀는 파일을 보냈다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Senses of computing that the entries mark: running a program (실행하다,
// 실행되다; whatever runs in a technical sentence runs as a program), a test
// and a bug of software, words of computing only (byte, cache, boot), and the
// words of program messages (saved changes, a permission, a denied request,
// an error that occurs, a server that listens, a program's action); each
// beside its everyday sense in an everyday sentence.
TEST_F(WordChoiceTable, ComputingSensesOfSoftwareWords) {
  const Row rows[] = {
      {"The new release fixes many bugs.", "새 릴리스는 많은 버그를 고친다."},
      {"Run the test again.", "테스트를 다시 실행하라."},
      {"The compiler is running.", "컴파일러가 실행되고 있다."},
      {"The dog is running.", "개가 달리고 있다."},
      {"Print the size in bytes.", "바이트에 크기를 출력하라."},
      {"Print the value of the cache.", "캐시의 값을 출력하라."},
      {"The machine boots from the disk.", "기계는 디스크에서 부팅된다."},
      {"Save your changes.", "변경 사항을 저장하라."},
      {"The changes in the city were large.", "도시에 있는 변화는 컸다."},
      {"The files are saved in the folder.", "파일은 폴더에 저장된다."},
      {"The nurse saved the child.", "간호사는 아이를 구했다."},
      {"An error occurred in the kernel.", "오류가 커널에서 발생했다."},
      {"An accident occurred yesterday.", "사고가 어제 일어났다."},
      {"The user does not have permission to read the directory.",
       "사용자는 디렉터리를 읽을 권한이 없다."},
      {"The kernel denies the request.", "커널은 요청을 거부한다."},
      {"He denied the story.", "그는 이야기를 부인했다."},
      {"The children listen to the teacher.", "아이들은 선생님의 말을 듣는다."},
      {"The action of the button is to close the window.",
       "버튼의 동작은 창을 닫는 것이다."},
      {"His action was brave.", "그의 행동은 용감했다."},
      // A table with rows or columns is a program's (테이블); one that holds
      // a book stays 탁자.
      {"The table has many rows.", "테이블은 많은 행이 있다."},
      {"Each column of the table has a name.", "테이블의 각 열은 이름이 있다."},
      {"He put the book on the table.", "그는 탁자 위에 책을 놓았다."},
  };
  ExpectRows(rows, std::size(rows));
  EXPECT_NE(std::string::npos,
            Translate("The daemon listens on the port.").find("수신 대기"));
}

// The parts of a program's window (a menu, a tab, a button, a dialog) make a
// sentence technical as a file does: its window is 창 and its record 레코드;
// a window alone keeps its everyday sense.
TEST_F(WordChoiceTable, PartsOfAProgramsWindowAreComputing) {
  const Row rows[] = {
      {"Open the menu and close the window.", "메뉴를 열고 창을 닫아라."},
      {"Select the tab and close the window.", "탭을 선택하고 창을 닫아라."},
      {"Click the button and close the window.", "버튼을 클릭하고 창을 닫아라."},
      {"Open the menu and lock the record.", "메뉴를 열고 레코드를 잠그라."},
      {"She opened the window.", "그녀는 창문을 열었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Software is installed, so installing makes a sentence technical and the
// driver there is a device's (드라이버); a driver of a vehicle stays 운전자.
// A view is an opinion, the scenery seen from a place, or in a technical
// sentence a program's view (보기).
TEST_F(WordChoiceTable, DriverAndViewBySentence) {
  const Row rows[] = {
      {"Install the driver.", "드라이버를 설치하라."},
      {"The kernel loads a new driver.", "커널은 새 드라이버를 불러온다."},
      {"The taxi driver was kind.", "택시 운전자는 친절했다."},
      {"The driver of the truck was tired.", "트럭의 운전자는 피곤했다."},
      {"His view of the plan is different.", "계획의 그의 견해는 다르다."},
      {"Click the view menu.", "보기 메뉴를 클릭하라."},
      {"Open the view of the file.", "파일의 보기를 열어라."},
  };
  ExpectRows(rows, std::size(rows));
  EXPECT_NE(std::string::npos,
            Translate("The view from the tower is wonderful.").find("경치"));
}

// A shell's history is its record of commands, a program's facility one of
// its features, its compilation a build, its arithmetic a calculation; a
// country has a history, a hotel a facility, a school child arithmetic.
// Jobs and builds run in parallel (병렬로), a command as root (루트로).
TEST_F(WordChoiceTable, HistoryFacilityCompilationArithmeticBySentence) {
  const Row rows[] = {
      {"The shell keeps a history of the commands.", "셸은 명령의 기록을 유지한다."},
      {"The program has a help facility.", "프로그램은 도움말 기능이 있다."},
      {"The compilation of the source files failed.", "소스 파일의 컴파일이 실패했다."},
      {"The shell supports integer arithmetic.", "셸은 정수 산술을 지원한다."},
      {"The history of Korea is long.", "한국의 역사는 길다."},
      {"The hotel has a new sports facility.", "호텔은 새 운동 시설이 있다."},
      {"The children learn arithmetic at school.", "아이들은 학교에서 산수를 배운다."},
      // Builds run in parallel at the same time, not in a likeness.
      {"Run the builds in parallel.", "병렬로 빌드를 실행하라."},
      // A command runs as root with the superuser's rights.
      {"Log in as root and restart the server.",
       "루트로 로그인하고 서버를 다시 시작하라."},
      {"The program must not run as root.", "프로그램은 루트로 실행되어서는 안 된다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Words whose everyday sense comes first take it outside technical
// sentences (a library of books, a mouse in the kitchen) and their computing
// sense inside them; a program, a package, a keyboard or a click makes a
// sentence technical.
TEST_F(WordChoiceTable, EverydaySensesOutsideTechnicalSentences) {
  const Row rows[] = {
      {"We borrowed two books from the library.", "우리는 도서관에서 책 두 권을 빌렸다."},
      {"The library exports three functions to the program.",
       "라이브러리는 프로그램에 함수 세 개를 내보낸다."},
      {"Install the library with the package manager.",
       "패키지 관리자로 라이브러리를 설치하라."},
      {"The keyboard and the mouse are on the desk.",
       "키보드와 마우스는 책상 위에 있다."},
      {"Click the left button of the mouse.", "마우스의 왼쪽의 버튼을 클릭하라."},
      {"Click OK.", "확인을 클릭하라."},
      // A daemon runs in the background of the machine, a picture has one
      // of its own; a copy goes to its destination directory (대상).
      {"The daemon runs in the background.", "데몬은 백그라운드에서 실행된다."},
      {"The background of the picture is blue.", "그림의 배경은 파랗다."},
      {"Copy the file to the destination directory.", "대상 디렉터리에 파일을 복사하라."},
      {"Print the word counts.", "단어 수를 인쇄하라."},
      {"The destination of the trip is Busan.", "여행의 목적지는 부산이다."},
      {"The value must be a positive integer.", "값은 양의 정수여야 한다."},
      // News and everyday senses.
      {"Students gathered in the square.", "학생들은 광장에 모였다."},
      {"We visited several cities.", "우리는 여러 도시를 방문했다."},
      {"Wait a few seconds.", "몇 초 기다려라."},
      {"She drives an electric car.", "그녀는 전기 자동차를 운전한다."},
      // An exam is gone through, a lawsuit dismissed.
      {"The exam will be held next week.", "시험은 다음 주에 치러질 것이다."},
      {"The court rejected the lawsuit.", "법원은 소송을 기각했다."},
      {"She rejected the offer.", "그녀는 제안을 거부했다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Participles that English uses as adjectives of a state of mind are the
// adjectives, not passives: 피곤하다, 관심이 있다, 지루하다, 들떠 있다.
TEST_F(WordChoiceTable, ParticipialAdjectivesAreStates) {
  const Row rows[] = {
      {"I am tired.", "나는 피곤하다."},
      {"He said that he was tired.", "그는 피곤하다고 말했다."},
      {"My son is interested in music.", "내 아들은 음악에 관심이 있다."},
      {"The students were bored.", "학생들은 지루했다."},
      {"The children are excited.", "아이들은 들떠 있다."},
      {"We were excited about the trip.", "우리는 여행에 대해 들떠 있었다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The verbs of those states, in the present and the past with the one they
// move as the object, say what causes them; their participles stay the
// states above, in a clause of their own too.
TEST_F(WordChoiceTable, VerbsOfStatesOfMind) {
  const Row rows[] = {
      {"This book interests me.", "이 책은 나에게 흥미를 준다."},
      {"Long meetings tire me.", "긴 회의는 나를 지치게 한다."},
      {"The game bores him.", "게임은 그를 지루하게 한다."},
      {"Music excites the children.", "음악은 아이들을 흥분시킨다."},
      {"He slept because he was bored.", "그는 지루했기 때문에 잤다."},
      {"The movie was boring.", "영화는 지루했다."},
      {"The long speech bored everyone.", "긴 연설은 모든 사람을 지루하게 했다."},
      {"The long walk tired the children.", "긴 산책은 아이들을 지치게 했다."},
      {"The idea interested her.", "생각은 그녀에게 흥미를 줬다."},
      {"We knew that they were interested.",
       "우리는 그들이 관심이 있다는 것을 알고 있었다."},
      {"She was tired and went to bed.", "그녀는 피곤하고 자러 갔다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Nouns that English writes apart and Korean says as one word or a fixed
// pair: 폭우, 대기 오염, 협정, 안보, 분기.
TEST_F(WordChoiceTable, CompoundsOfNewsProse) {
  const Row rows[] = {
      {"Heavy rain closed the roads.", "폭우는 길을 닫았다."},
      {"Air pollution is a serious problem.", "대기 오염은 심각한 문제이다."},
      {"The two countries signed a peace agreement.", "두 나라가 평화 협정에 서명했다."},
      {"The government talked about national security.",
       "정부는 국가 안보에 대해 이야기했다."},
      {"Sales fell in the second quarter.", "매출은 2분기에 떨어졌다."},
      {"Prices are rising around the world.", "가격이 전 세계에서 오르고 있다."},
  };
  ExpectRows(rows, std::size(rows));
}

// Words that the dictionary derives by rule (-ly adverbs, -ion nouns), its
// compounds (hyphenated, or nouns written apart) and an acronym's plural.
TEST_F(WordChoiceTable, DerivedWordsAndCompounds) {
  const Row rows[] = {
      {"The children played happily.", "아이들은 행복하게 놀았다."},
      {"She spoke confidently.", "그녀는 자신 있게 말했다."},
      {"The normalization of the data takes time.", "데이터의 정규화는 시간이 걸린다."},
      {"The file is read-only.", "파일은 읽기 전용이다."},
      {"This is a built-in command.", "이것은 내장 명령이다."},
      {"The system call returns an error code.", "시스템 호출은 오류 코드를 반환한다."},
      {"Check the URLs.", "URL을 확인하라."},
      // An adjective of several words.
      {"The list is up to date.", "목록은 최신이다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The small-letter code words of the documentation: a term that Korean says
// in Korean takes its Korean (toc, loglevel, mic); a name keeps its
// project's writing (lto: LTO) and takes the particle of its last sound
// (soname을, MTU를); the small plural of a name reads as the name.
TEST_F(WordChoiceTable, SmallLetterWordsOfTheDocumentation) {
  const Row rows[] = {
      {"The pid file is removed.", "PID 파일은 제거된다."},
      {"Fix the toc of the manual.", "설명서의 목차를 고쳐라."},
      {"The loglevel is too high.", "로그 수준은 너무 높다."},
      {"The mic is muted.", "마이크는 음소거된다."},
      {"The build changed the soname.", "빌드는 soname을 바꿨다."},
      {"The kernel reads the fiemap of the file.", "커널은 파일의 FIEMAP을 읽는다."},
      {"The kernel sets the mtu.", "커널은 MTU를 설정한다."},
      {"The program prints the urls.", "프로그램은 URL을 출력한다."},
  };
  ExpectRows(rows, std::size(rows));
}

// The words of changelogs and manuals: "free" releases memory in a technical
// sentence and sets people free elsewhere, with a passive of its own
// (풀려나다, not 풀어 주어지다); the documentation's nouns and verbs.
TEST_F(WordChoiceTable, WordsOfTheDocumentation) {
  const Row rows[] = {
      {"The program frees the memory.", "프로그램은 메모리를 해제한다."},
      {"The buffer is freed after use.", "버퍼는 사용 후에 해제된다."},
      {"The pointer is freed twice.", "포인터는 두 번 해제된다."},
      {"The soldiers freed the prisoners.", "군인들은 죄수들을 풀어 줬다."},
      {"The prisoners were freed.", "죄수들은 풀려났다."},
      // "remains" is the verb of a state here, not the plural noun (유적)
      // before the verb "free".
      {"The software remains free.", "소프트웨어는 자유롭다."},
      {"This package was debianized by the maintainer.",
       "이 패키지는 관리자에 의해 데비안 패키지로 만들어졌다."},
  };
  ExpectRows(rows, std::size(rows));
}

}  // namespace
