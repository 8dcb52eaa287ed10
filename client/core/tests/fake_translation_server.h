// A translation server in memory for tests of Transrv and of what sends
// settings to the server: it records every call by name and answers from
// what the test set.  A lost server answers status::kCannotConnect.

#ifndef VELL_CLIENT_CORE_TESTS_FAKE_TRANSLATION_SERVER_H_
#define VELL_CLIENT_CORE_TESTS_FAKE_TRANSLATION_SERVER_H_

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

#include "client/core/translation_server.h"

class FakeTranslationServer : public TranslationServer {
 public:
  // Every call, as "Name" or "Name(argument)".
  QStringList calls;
  bool lost = false;
  int32_t next_id = 1;

  // Answers of SetDictName, one per call, then 0; the lists it was sent.
  std::deque<Status> dict_answers;
  QList<QByteArray> dict_lists;
  QList<QByteArray> modes;
  Status mode_answer = 0;
  Status dic_kind_answer = 2;
  // EdtToText writes |edt_text| to the text file, or answers |edt_status|
  // when it is negative.
  QByteArray edt_text;
  Status edt_status = 0;
  QByteArray version = "SWGUDJ-DAAAA-RAAAA";

  // What TranslateSimple, GetTranData and GetInfo answer: the text or record
  // (its length is the size given back) and the capacities they were asked
  // with.
  QByteArray text = QByteArray("번역", 6) + '\0';
  QByteArray info;
  // The value GetWord gives with its texts; GetHinShi gives one more.
  int32_t word_value = 0;
  QByteArray info_segments = QByteArray(200, '\0');
  QList<int32_t> capacities;
  // GetInfo sizes the record by the length it is asked for, as the real
  // server does.
  bool info_sized_by_length = false;
  QList<QByteArray> segments_sent;
  QList<QByteArray> texts_sent;

  Status Init(const QByteArray& dict_folder, int32_t busy_timeout_ms,
              int32_t* window_in_id_out) override {
    if (lost) return status::kCannotConnect;
    calls << QStringLiteral("Init(%1,%2)")
                 .arg(QString::fromUtf8(dict_folder))
                 .arg(busy_timeout_ms);
    *window_in_id_out = next_id;
    return 0;
  }
  Status End(int32_t id) override { return Record(QStringLiteral("End(%1)").arg(id)); }
  Status Lock(int32_t id) override { return Record("Lock"); }
  Status UnLock(int32_t id) override { return Record("UnLock"); }
  Status SetClientWnd(int32_t id, int32_t* window) override {
    Status result = Record(QStringLiteral("SetClientWnd(%1)").arg(*window));
    *window = 0;
    return result;
  }
  Status SetMode(int32_t id, const QByteArray& m) override {
    modes << m;
    Status result = Record("SetMode");
    return result < 0 ? result : mode_answer;
  }
  Status SetDictName(int32_t id, const QByteArray& list, int32_t switch_now) override {
    Status result = Record("SetDictName");
    if (result < 0) return result;
    dict_lists << list;
    if (dict_answers.empty()) return 0;
    Status answer = dict_answers.front();
    dict_answers.pop_front();
    return answer;
  }
  Status Version(int32_t* size, int32_t out_capacity, QByteArray* out) override {
    return Answer("Version", version + '\0', size, out_capacity, out);
  }
  Status TranslateSimple(int32_t id, int32_t unit_type, const QByteArray& t,
                         int32_t* size, int32_t out_capacity, QByteArray* segments,
                         int32_t command_id, QByteArray* out) override {
    segments_sent << *segments;
    texts_sent << t;
    if (command_id != 0) {
      Status result = Record(QStringLiteral("TranslateSimple(%1)").arg(command_id));
      capacities << out_capacity;
      *out = QByteArray(out_capacity, '\0');
      return result;
    }
    return Answer("TranslateSimple", text, size, out_capacity, out);
  }
  Status Translate(int32_t id, int32_t count, int32_t unit_type, const QByteArray& t,
                   int32_t* segment_count, int32_t* size, int32_t out_capacity,
                   QByteArray* segments, QByteArray* out) override {
    segments_sent << *segments;
    texts_sent << t;
    return Answer("Translate", text, size, out_capacity, out);
  }
  Status TranStop(int32_t id) override { return Record("TranStop"); }
  Status GetTranData(int32_t id, int32_t* size, int32_t out_capacity,
                     QByteArray* out) override {
    // As the server: the length, and the text only when it fits.
    Status result = Record("GetTranData");
    capacities << out_capacity;
    if (result < 0) return result;
    *size = static_cast<int32_t>(text.size());
    *out = text.size() <= out_capacity ? text : QByteArray();
    return 0;
  }
  Status SetTran(int32_t id, int32_t choice) override { return Record("SetTran"); }
  Status SetInfo(int32_t id, const QByteArray& source, const QByteArray& translation,
                 int32_t info_length, const QByteArray& i, QByteArray* segments,
                 int32_t learn_out_capacity, QByteArray* learn_out) override {
    segments_sent << *segments;
    *learn_out = info_segments;
    return Record(QStringLiteral("SetInfo(%1)").arg(info_length));
  }
  Status GetInfo(int32_t id, int32_t* size, int32_t info_capacity, QByteArray* segments,
                 QByteArray* out) override {
    Status result = Record("GetInfo");
    capacities << info_capacity;
    segments_sent << *segments;
    if (result < 0) return result;
    // As the engine: a record longer than the length asked for is refused.
    if (info_sized_by_length && *size < info.size()) {
      *size = static_cast<int32_t>(info.size());
      return status::kNoRoom;
    }
    // The whole capacity comes back, the record at its head.
    *size = static_cast<int32_t>(info.size());
    *out = info.left(info_capacity);
    out->resize(info_capacity, '\0');
    *segments = info_segments;
    return 0;
  }
  Status GetEquiv(int32_t id, int32_t selector, int32_t position, int32_t* count,
                  int32_t* list_size, int32_t list_capacity, QByteArray* list) override {
    *count = 3;
    return Answer("GetEquiv", QByteArray(44, '\1'), list_size, list_capacity, list);
  }
  Status GetWord(int32_t id, int32_t word, int32_t* value, int32_t* size,
                 int32_t out_capacity, QByteArray* out) override {
    *value = word_value;
    return Answer("GetWord", text, size, out_capacity, out);
  }
  Status SetWord(int32_t id, int32_t word, int32_t choice) override {
    return Record("SetWord");
  }
  Status GetHinShi(int32_t id, int32_t word, int32_t* value, int32_t* size,
                   int32_t out_capacity, QByteArray* out) override {
    *value = word_value + 1;
    return Answer("GetHinShi", text, size, out_capacity, out);
  }
  Status SetHinShi(int32_t id, int32_t word, int32_t pos) override {
    return Record("SetHinShi");
  }
  Status GetTrnTxt(int32_t id, int32_t* size, int32_t out_capacity,
                   QByteArray* out) override {
    return Answer("GetTrnTxt", text, size, out_capacity, out);
  }
  Status CanLearn(int32_t id, int32_t* answer) override {
    *answer = 1;
    return Record("CanLearn");
  }
  Status SetLearn(int32_t id, int32_t mode) override { return Record("SetLearn"); }
  Status DelLearn(int32_t id, const QByteArray& word) override {
    return Record("DelLearn");
  }
  Status SearchUnreg(int32_t id, const QByteArray& t, int32_t* position,
                     int32_t* length) override {
    return Record("SearchUnreg");
  }
  Status SetDict(int32_t id, const QByteArray& headword, const QByteArray& entry,
                 int32_t* number) override {
    return Record("SetDict(" + QString::fromUtf8(entry) + ")");
  }
  Status DelDict(int32_t id, const QByteArray& headword) override {
    return Record("DelDict");
  }
  Status ReferDict(int32_t id, const QByteArray& word, int32_t* size,
                   int32_t out_capacity, QByteArray* out) override {
    return Answer("ReferDict", text, size, out_capacity, out);
  }
  Status GetDict(int32_t id, const QByteArray& headword, int32_t* size,
                 int32_t out_capacity, QByteArray* out) override {
    return Answer("GetDict", text, size, out_capacity, out);
  }
  Status GetDicKind(int32_t id, const QByteArray& file) override {
    Status result = Record("GetDicKind");
    return result < 0 ? result : dic_kind_answer;
  }
  Status EdtToText(const QByteArray& edit_file, const QByteArray& text_file) override {
    const Status result = Record("EdtToText");
    if (result < 0) return result;
    if (edt_status < 0) return edt_status;
    QFile file(QFile::decodeName(text_file));
    if (!file.open(QIODevice::WriteOnly)) return -1;
    file.write(edt_text);
    return 0;
  }

 private:
  Status Record(const QString& call) {
    if (lost) return status::kCannotConnect;
    calls << call;
    return 0;
  }
  // Answers |answer| within the capacity, as the server does.
  Status Answer(const char* name, const QByteArray& answer, int32_t* size,
                int32_t out_capacity, QByteArray* out) {
    Status result = Record(QLatin1String(name));
    capacities << out_capacity;
    if (result < 0) return result;
    *out = answer.left(out_capacity);
    *size = static_cast<int32_t>(out->size());
    return 0;
  }
};

#endif  // VELL_CLIENT_CORE_TESTS_FAKE_TRANSLATION_SERVER_H_
