// For the tests of the failure messages: a text shown to a user is Korean,
// only the names and addresses in it may be Latin.  LatinLeft gives the
// Latin letters of |text| once every one of |names| is taken out of it.

#ifndef VELL_CLIENT_WEB_NET_TESTING_LATIN_LETTERS_H_
#define VELL_CLIENT_WEB_NET_TESTING_LATIN_LETTERS_H_

#include <QString>
#include <initializer_list>

inline QString LatinLeft(QString text, std::initializer_list<QString> names = {}) {
  for (const QString& name : names) {
    if (!name.isEmpty()) text.remove(name);
  }
  QString left;
  for (QChar c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) left += c;
  }
  return left;
}

#endif  // VELL_CLIENT_WEB_NET_TESTING_LATIN_LETTERS_H_
