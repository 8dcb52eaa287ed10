// The edition of the installation: the standard edition, or the school
// edition, chosen by the key "School" of the section SYSTEM in the standard
// edition's settings file ("Orvane EK.ini", the user's or the system-wide
// /etc/xdg/Orvane one); 1 makes the school edition.
//
// The school edition's name is "Orvane EK School", which is also the name
// of its own settings file ("Orvane EK School.ini") and data folders, so
// that the two editions keep their settings apart.  Its about box and main
// window carry the name, and its text pane's popup menu offers the
// dictionary browser (32801).

#ifndef VELL_CLIENT_APP_EDITION_H_
#define VELL_CLIENT_APP_EDITION_H_

#include <QString>

class SettingsStore;

namespace edition {

inline constexpr char kSchoolKey[] = "School";
inline constexpr char kSchoolSuffix[] = " School";

// Whether |standard| (the standard edition's settings) asks for the school
// edition.
bool ReadSchoolEdition(const SettingsStore& standard);

// The edition of this process (standard until set).
void SetSchoolEdition(bool school);
bool SchoolEdition();

// "Orvane EK", or "Orvane EK School": the settings' application name.
QString ApplicationName();
// The program's title (string 57344), with " School" in the school edition.
QString AppTitle();

}  // namespace edition

#endif  // VELL_CLIENT_APP_EDITION_H_
